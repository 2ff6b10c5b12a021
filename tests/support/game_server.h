// The Envy 2.0 game server as a test oracle: built once from the shared
// folder (../shared/gameserver, or $QM_GAMESERVER) into the build tree,
// booted on a folder of area files, and its world dumps compared.
//
//   if (!game_server_dir()) GTEST_SKIP() << "no game server at " << game_server_default_dir();
//   std::string why;
//   const auto server = game_server_binary(&why);
//   ASSERT_TRUE(server) << why;
//   const boot_result boot = boot_world(*server, dir);
//   ASSERT_TRUE(boot.ok) << boot.log;
//   // boot.world holds the dump: "AREA", "MOB", "OBJ", "ROOM" and "IN" lines
#pragma once

#include <optional>
#include <string>

// The game server folder, when it is there.
std::optional<std::string> game_server_dir();
// Where it is looked for (for a skip message).
std::string game_server_default_dir();

// The path of the built server binary. The first call in a process builds
// it (build.sh reuses a build that is newer than its sources, and a lock
// keeps test processes running side by side from building at once); later
// calls return the same answer. Nothing when the folder is absent or the
// build failed; `why` then says which, with the build's output.
std::optional<std::string> game_server_binary(std::string* why = nullptr);

struct boot_result {
    bool ok = false;    // the game booted and wrote its dump
    std::string world;  // the dump (empty when it refused to boot)
    std::string log;    // the boot log, time stamps cut
};

// Boots `server` on the area files of `dir` (in the order of its AREA.LST).
boot_result boot_world(const std::string& server, const std::string& dir);

// Compares two dumps with worlddiff.py; `output` gets its report. Returns
// its exit status: 0 when the game sees both alike.
int world_diff(const std::string& a_world_path, const std::string& b_world_path, std::string& output);
