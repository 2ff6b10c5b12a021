// The Envy game server as a test oracle: built once per build tree from
// ../shared/gameserver, booted on a folder of area files, and its boot log
// read back as the problems the game named.
//
//   auto server = game_server_binary();
//   if (!server) GTEST_SKIP() << "no game server";
//   game_boot b = boot_world(*server, dir);
//   game_log log = parse_game_log(b.log, b.ok);
//   if (log.fatal) ... log.fatal->message, log.fatal->file, log.fatal->line
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The server's folder (build.sh, boot.sh, envy/): $QM_GAMESERVER when set,
// else ../shared/gameserver beside the source tree; nullopt when it is not
// there.
std::optional<std::filesystem::path> game_server_dir();

// The server program. The first call in a test program builds it with
// build.sh into the build tree, which later calls and later test programs
// reuse (build.sh keeps a build newer than its sources; a lock file keeps
// tests that run at once from building together). nullopt when the server's
// folder is absent, or when the build failed, which is then recorded as a
// test failure with the build's output.
std::optional<std::string> game_server_binary();

// One boot of the server on a folder of area files.
struct game_boot {
    bool ok = false;     // the game booted: boot.sh ended with 0 and a world dump
    std::string world;   // the world dump; empty when it did not boot
    std::string log;     // the boot log, times cut
};

// Boots the server on the .are files of `area_dir`, in the order of its
// AREA.LST (all of them, sorted, when it has none), with boot.sh.
game_boot boot_world(const std::string& server, const std::filesystem::path& area_dir);

// A problem the game logged. The game's bug() writes "[*****] BUG: MESSAGE",
// and while it reads an area file it writes "[*****] FILE: NAME LINE: N"
// before it; other lines (a file the list names that cannot be opened) are
// messages of their own.
struct game_problem {
    std::string message;   // after "[*****] BUG: ", or the whole line
    std::string file;      // the FILE named before it; "" when none
    int line = 0;          // the LINE named before it; 0 when none
    std::string more;      // indented BUG lines that follow it, one a line
};

struct game_log {
    // What stopped a boot that failed: the last message of its log (bug()
    // then exit). nullopt when the boot went through, or when it failed with
    // nothing logged (a crash, or a hang ended by boot.sh's time limit).
    std::optional<game_problem> fatal;
    // Every other message, in the order the game logged them.
    std::vector<game_problem> bugs;
};

game_log parse_game_log(const std::string& log, bool booted);
