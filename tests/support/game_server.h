// The Envy 2.0 game server as a test oracle: found in its shared folder,
// built once per build tree, booted on a folder of area files, its boot log
// read back as the problems the game named, and two of its world dumps
// compared.
//
//   if (std::string why = no_game_server(); !why.empty()) GTEST_SKIP() << why;
//   std::string why;
//   const auto server = game_server_binary(&why);   // or: a game_server_test
//   ASSERT_TRUE(server) << why;
//   scratch_folder world;
//   ASSERT_TRUE(copy_stock_world(world.dir()));   // the stock areas, AREA.LST
//   const game_boot b = boot_world(*server, world.dir());
//   ASSERT_TRUE(b.ok) << b.log;                   // b.world: the dump
//   const game_log log = parse_game_log(b.log, b.ok);
//   const world_diff d = diff_worlds(a.world, b.world);
//   EXPECT_TRUE(d.alike()) << d.summary;
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// ---- where things are ----

// Where the server's folder (build.sh, boot.sh, worlddiff.py, AREA.LST,
// envy/) is looked for: $QM_GAMESERVER when set, else ../shared/gameserver
// beside the source tree.
std::filesystem::path game_server_place();
// That folder, absolute, when it holds the server's scripts.
std::optional<std::filesystem::path> game_server_dir();

// The stock area files: $QM_CORPUS (else ../shared/corpus beside the source
// tree), its envy/ folder when it has one.
std::filesystem::path stock_area_dir();
// The area files (".are") of stock_area_dir(), full paths sorted; none
// when it is absent.
std::vector<std::string> stock_area_files();

// Why the game cannot be asked here, for a GTEST_SKIP(); "" when it can.
// no_game_server() names the missing server folder, no_stock_areas() the
// missing stock areas, each with the variable that sets it.
std::string no_game_server();
std::string no_stock_areas();

// ---- building ----

// The server program. The first call in a test program builds it with
// build.sh into the build tree; build.sh reuses a build newer than its
// sources, so later test programs find it built, and a lock keeps test
// programs running side by side from building at once. Later calls give the
// same answer. Nothing when the folder is absent or the build failed; `why`
// then says which, with the build's output.
std::optional<std::string> game_server_binary(std::string* why = nullptr);

// A fixture for tests that ask the game: skipped when the server's folder is
// absent, failed when the server does not build; else `server` is the
// program. A fixture that overrides SetUp() calls this one first and returns
// when it skipped or failed.
class game_server_test : public ::testing::Test {
protected:
    void SetUp() override;
    std::string server;
};

// ---- a world to boot ----

// A scratch folder under the temporary folder, removed with what it holds.
class scratch_folder {
public:
    scratch_folder();
    ~scratch_folder();
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;

    // Empty when it could not be made.
    const std::filesystem::path& dir() const { return dir_; }
    std::string operator/(const std::string& name) const { return (dir_ / name).string(); }
    // Copies in the files of `from` (those ending in `extension` when it is
    // not empty), over any of the same name; false when one did not copy.
    bool add_files_of(const std::filesystem::path& from, const std::string& extension = "") const;

private:
    std::filesystem::path dir_;
};

// Copies the stock area files into `dir` (made when missing), and with
// copy_stock_world also the game's AREA.LST, which names all 65 of them in
// the game's boot order. False when nothing or not everything was copied.
bool copy_stock_areas(const std::filesystem::path& dir);
bool copy_stock_world(const std::filesystem::path& dir);

// ---- booting ----

// How a boot ended.
enum class boot_end {
    booted,     // the server ended with 0 after writing its world dump
    refused,    // it ended with another status (bug() then exit)
    crashed,    // a signal ended it
    timed_out,  // still running at the time limit, so stopped
    not_run,    // it could not be started (the log says why)
};
std::ostream& operator<<(std::ostream& os, boot_end end);

// One boot of the server on a folder of area files.
struct game_boot {
    bool ok = false;  // booted
    boot_end end = boot_end::not_run;
    std::chrono::milliseconds took{0};
    std::string world;  // the world dump; empty unless booted
    std::string log;    // the boot log, time stamps cut
};

// The time limit the shared boot.sh gives a boot.
inline constexpr std::chrono::seconds boot_time_limit{60};

// Boots `server` on the .are and .ARE files of `area_dir`, in the order of
// its AREA.LST (all of them, sorted, when it has none), as boot.sh does: in
// a scratch copy of them, with ENVY_WORLD_DUMP naming where the dump goes,
// and the time stamps cut from the log. The server is run directly, so that
// a boot that hangs can be stopped after `limit` and how it ended is known
// (boot.sh answers only booted or not).
game_boot boot_world(const std::string& server, const std::filesystem::path& area_dir,
                     std::chrono::milliseconds limit = boot_time_limit);

// ---- the log ----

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
    // nothing logged (a crash, or a hang stopped at the time limit).
    std::optional<game_problem> fatal;
    // Every other message, in the order the game logged them.
    std::vector<game_problem> bugs;
};

game_log parse_game_log(const std::string& log, bool booted);

// ---- comparing ----

// What worlddiff.py says about two world dumps.
struct world_diff {
    int status = -1;      // 0 when the game sees both alike
    std::string summary;  // its report: the kinds of difference, with examples
    bool alike() const { return status == 0; }
};

// Compares two world dumps (the texts of game_boot::world).
world_diff diff_worlds(const std::string& a_world, const std::string& b_world);

// ---- files and commands ----

// The bytes of a file; "" when it cannot be read.
std::string file_text(const std::filesystem::path& p);

// Runs a shell command line with no input; its exit status (-1 when it did
// not run or a signal ended it), and what it wrote on standard output and
// error together in `out` when given.
int run_shell(const std::string& command, std::string* out = nullptr);
