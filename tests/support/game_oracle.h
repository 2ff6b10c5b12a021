// The game server that reads area files (../shared/gameserver, the Envy 2.0
// server with a world dump added) as a test oracle: what it loaded and what
// its first reset put in the world, compared between two area sets.
//
//   game_oracle game;
//   if (!game.present()) GTEST_SKIP() << game.why();
//   ASSERT_TRUE(game.ready()) << game.why();
//   game.copy_stock_world(dir);        // the stock areas and AREA.LST
//   game.boot(dir, dir + "/w");        // dir/w.world, dir/w.log
//   world_diff d = game.diff(a + "/w.world", b + "/w.world");
//
// The server is built once into the build tree (build.sh, gcc and
// libcrypt-dev) and reused by every later test, in any test process.
#pragma once

#include <string>

// What worlddiff.py said about two dumps.
struct world_diff {
    int status = -1;       // 0 when the game sees both alike
    std::string summary;   // its output: the kinds of difference with examples
    bool alike() const { return status == 0; }
};

class game_oracle {
public:
    // Finds the server folder (QM_GAMESERVER, else the one beside the
    // repository) and the stock areas (QM_CORPUS, else beside the
    // repository), and builds the server when both are there.
    game_oracle();

    // False when the server folder or the stock areas are absent: the
    // oracle tests skip then, naming why().
    bool present() const { return present_; }
    // True when present and the server is built.
    bool ready() const { return !server_.empty(); }
    // Why the oracle is absent or not ready (the build's output included).
    const std::string& why() const { return why_; }

    const std::string& folder() const { return folder_; }
    const std::string& server() const { return server_; }

    // Copies the stock area files and the game's AREA.LST into `dir`.
    bool copy_stock_world(const std::string& dir) const;
    // Boots the game on the area files of `dir` (in the order of its
    // AREA.LST) and leaves PREFIX.world and PREFIX.log; true when the game
    // booted. `log` (when given) gets the boot log.
    bool boot(const std::string& dir, const std::string& prefix, std::string* log = nullptr) const;
    // Compares two world dumps.
    world_diff diff(const std::string& a, const std::string& b) const;

private:
    bool present_ = false;
    std::string folder_;
    std::string stock_;   // the folder of the stock .are files
    std::string server_;
    std::string why_;
};

// Runs a shell command line; its exit status (-1 when it did not run), its
// standard output and error in `out` when given.
int run_shell(const std::string& command, std::string* out = nullptr);
