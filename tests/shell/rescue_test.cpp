// Rescue files: the area's unsaved work written beside the area file when
// the program is stopped from outside, never over the area file, and told of
// at the next start.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "area/area.h"
#include "editors/area_files.h"
#include "format/primitives.h"
#include "editors/load_save.h"
#include "platform/screen.h"
#include "shell/main_menu.h"
#include "shell/rescue.h"
#include "support/tmux_session.h"

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_file(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A temporary directory that is the current one while the object lives;
// with `data`, the shipped list files and the demo area are copied in.
class scratch_dir {
public:
    explicit scratch_dir(bool data) {
        char pattern[] = "/tmp/qm_rescue_XXXXXX";
        if (!mkdtemp(pattern)) return;
        path_ = pattern;
        if (data)
            for (const auto& entry : fs::directory_iterator(QM_DATA_DIR))
                fs::copy_file(entry.path(), path_ / entry.path().filename());
        old_ = fs::current_path();
        fs::current_path(path_);
    }
    ~scratch_dir() {
        if (path_.empty()) return;
        fs::current_path(old_);
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    fs::path old_;
};

// Loads an area file's text into `area` (cleared first); false on a fault.
bool load_text(area_class& area, const std::string& text) {
    area.clear_area();
    text_input in(text);
    return read_area_contents(area, in).ok;
}

std::string row_of(const std::string& screen, int y) {
    size_t pos = 0;
    for (int i = 1; i < y; ++i) pos = screen.find('\n', pos) + 1;
    return screen.substr(pos, screen.find('\n', pos) - pos);
}

// Room 4200 of the demo area, the walk-through's first room, has no exit
// east; "rcreate east" there makes one to a new room.
constexpr int gatehouse = 4200;
constexpr int east = 1;

// The room that the gatehouse's east exit leads to, or null.
room_class* room_east_of_gatehouse(area_class& area) {
    room_class* gate = area.find_room(gatehouse);
    if (!gate || gate->exits[east].to_room <= 0) return nullptr;
    return area.find_room(gate->exits[east].to_room);
}

}  // namespace

TEST(RescueFile, IsNamedBesideTheAreaFileAndNeverReplacesAnEarlierOne) {
    const struct {
        std::optional<std::string> file_name;
        std::vector<std::string> existing;
        std::string expected;
    } cases[] = {
        {"MYAREA.ARE", {"MYAREA.ARE"}, "MYAREA.ARE.save"},
        // The name the file has on disk, as a save would find it.
        {"myarea.are", {"MYAREA.ARE"}, "MYAREA.ARE.save"},
        {std::nullopt, {}, "UNTITLED.ARE.save"},
        {"", {}, "UNTITLED.ARE.save"},
        {"A.ARE", {"A.ARE", "A.ARE.save"}, "A.ARE.2.save"},
        {"A.ARE", {"A.ARE", "A.ARE.save", "A.ARE.2.save"}, "A.ARE.3.save"},
        {std::nullopt, {"UNTITLED.ARE.save"}, "UNTITLED.ARE.2.save"},
        {"sub/B.ARE", {"sub/B.ARE"}, "sub/B.ARE.save"},
    };
    for (const auto& c : cases) {
        scratch_dir dir(false);
        fs::create_directory("sub");
        for (const std::string& name : c.existing) write_file(name, "x");
        area_class area;
        area.number = 5;
        area.file_name = c.file_name;
        EXPECT_EQ(rescue_file_name(area), c.expected) << c.file_name.value_or("(none)");
    }
}

TEST(RescueFile, HoldsTheWorkAndLeavesTheAreaFileAsItWas) {
    scratch_dir dir(true);
    const std::string original = read_file("demo.are");
    area_class area;
    ASSERT_TRUE(load_text(area, original));
    area.file_name = std::string("demo.are");
    // The unsaved work: a new room east of the gatehouse.
    room_class* added = &area.create_room(area.number);
    added->title = std::string("Rescued Room");
    area.find_room(gatehouse)->exits[east].to_room = added->vnum;
    const std::string expected = area_text(area);
    const auto files_here = [] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(".")) n += entry.is_regular_file() ? 1 : 0;
        return n;
    };
    const int files_before = files_here();

    rescue_result first = write_rescue_file(area);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.path, "demo.are.save");
    EXPECT_EQ(read_file("demo.are.save"), expected);
    EXPECT_EQ(read_file("demo.are"), original);

    // A second rescue keeps the first.
    added->title = std::string("Renamed Room");
    rescue_result second = write_rescue_file(area);
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(second.path, "demo.are.2.save");
    EXPECT_EQ(read_file("demo.are.save"), expected);

    // Both load back, with the work in them.
    ASSERT_TRUE(load_text(area, read_file("demo.are.save")));
    ASSERT_NE(room_east_of_gatehouse(area), nullptr);
    EXPECT_EQ(room_east_of_gatehouse(area)->title.value_or(""), "Rescued Room");
    ASSERT_TRUE(load_text(area, read_file("demo.are.2.save")));
    ASSERT_NE(room_east_of_gatehouse(area), nullptr);
    EXPECT_EQ(room_east_of_gatehouse(area)->title.value_or(""), "Renamed Room");
    area.clear_area();
    // The two rescues and no temporary file of the safe write left behind.
    EXPECT_EQ(files_here(), files_before + 2);
}

namespace {

// Sets (or, with nullptr, unsets) an environment variable for its lifetime.
class scoped_env {
public:
    scoped_env(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        if (old) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~scoped_env() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

// When the area file's directory cannot take the rescue, the home
// directory, $TMPDIR and /tmp are tried in turn, each directory once, and
// the line printed at exit names every place tried.
TEST(RescueFile, FurtherPlacesAreTriedAndTheLineNamesEveryOne) {
    scratch_dir dir(false);
    fs::create_directory("home");
    fs::create_directory("tmp");
    const std::string here = dir.path().string();
    // A name of its own, since one case ends in the real /tmp.
    const std::string base = "LOST-" + std::to_string(getpid()) + ".ARE";
    const std::string beside = here + "/removed/" + base + ".save";
    const std::string gone = here + "/gone";
    const struct {
        const char* what;
        std::string home, tmpdir;
        int fault;            // every write fails with this errno
        std::string written;  // "" when nothing could be written
        std::string tried;    // the places before it, as the line names them
    } cases[] = {
        {"home", here + "/home", here + "/tmp", 0, here + "/home/" + base + ".save",
         beside + ": No such file or directory"},
        {"TMPDIR", gone, here + "/tmp", 0, here + "/tmp/" + base + ".save",
         beside + ": No such file or directory; " + gone + "/" + base + ".save: No such file or directory"},
        // One directory named twice is tried once.
        {"/tmp", gone, gone, 0, "/tmp/" + base + ".save",
         beside + ": No such file or directory; " + gone + "/" + base + ".save: No such file or directory"},
        {"nowhere", here + "/home", here + "/tmp", EDQUOT, "",
         beside + " (Disk quota exceeded), " + here + "/home/" + base + ".save (Disk quota exceeded), " + here +
             "/tmp/" + base + ".save (Disk quota exceeded), /tmp/" + base + ".save (Disk quota exceeded)"},
    };
    for (const auto& c : cases) {
        scoped_env home("HOME", c.home.c_str());
        scoped_env tmpdir("TMPDIR", c.tmpdir.c_str());
        area_class area;
        area.number = 3;
        area.file_name = "removed/" + base;  // its directory is gone
        area.create_room(area.number);
        the_rescue_watch() = rescue_watch{&area, true, 0};
        inject_save_fault(c.fault ? save_step::create : save_step::none, c.fault);
        const std::string line = rescue_on_stop(SIGTERM);
        inject_save_fault(save_step::none, 0);
        the_rescue_watch() = rescue_watch{};

        const std::string start = "quillmark: stopped (Terminated); the unsaved work ";
        if (c.written.empty()) {
            EXPECT_EQ(line, start + "could not be written to " + c.tried) << c.what;
        } else {
            EXPECT_EQ(line, start + "was written to " + c.written + " (tried first: " + c.tried + ")") << c.what;
            EXPECT_EQ(read_file(c.written), area_text(area)) << c.what;
            // Away from the area's directory, for its builder's eyes only.
            EXPECT_EQ(fs::status(c.written).permissions(), fs::perms::owner_read | fs::perms::owner_write)
                << c.what;
            fs::remove(c.written);
        }
        area.clear_area();
    }
    EXPECT_FALSE(fs::exists("/tmp/" + base + ".save"));
}

TEST(RescueOnStop, WritesOnlyWhatMayBeUnsaved) {
    const struct {
        bool changed;
        int commands_running;
        int number;
        bool rescued;
    } cases[] = {
        {true, 0, 7, true},    // changed, back at the menu
        {false, 1, 7, true},   // inside a form or the walk-through
        {false, 0, 7, false},  // loaded or saved, nothing since
        {true, 0, -1, false},  // no area created or loaded
    };
    for (const auto& c : cases) {
        scratch_dir dir(false);
        area_class area;
        area.number = c.number;
        area.file_name = std::string("STOP.ARE");
        write_file("STOP.ARE", "the area file");
        the_rescue_watch() = rescue_watch{&area, c.changed, c.commands_running};
        const std::string note = rescue_on_stop(SIGTERM);
        the_rescue_watch() = rescue_watch{};

        EXPECT_EQ(fs::exists("STOP.ARE.save"), c.rescued) << note;
        EXPECT_EQ(read_file("STOP.ARE"), "the area file");
        if (c.rescued) {
            EXPECT_EQ(note, "quillmark: stopped (Terminated); the unsaved work was written to " +
                                (dir.path() / "STOP.ARE.save").string());
        } else {
            EXPECT_EQ(note, "");
        }
    }
}

// While a command runs, the history decides: a change means a rescue, and
// undone back to the state loaded or saved, nothing is left to rescue.
TEST(RescueOnStop, FollowsUndo) {
    scratch_dir dir(false);
    area_class area;
    area.number = 7;
    area.file_name = std::string("STOP.ARE");
    write_file("STOP.ARE", "the area file");
    area.history.mark_saved();
    the_rescue_watch() = rescue_watch{&area, false, 1};
    EXPECT_EQ(rescue_on_stop(SIGTERM), "");
    EXPECT_FALSE(fs::exists("STOP.ARE.save"));

    area.history.created(area.create_mob(7));
    EXPECT_NE(rescue_on_stop(SIGTERM), "");
    EXPECT_TRUE(fs::exists("STOP.ARE.save"));
    fs::remove("STOP.ARE.save");

    area.history.undo();
    EXPECT_EQ(rescue_on_stop(SIGTERM), "");
    EXPECT_FALSE(fs::exists("STOP.ARE.save"));
    the_rescue_watch() = rescue_watch{};
}

// The line goes to the terminal: a control byte in a file name (here one
// that would clear the screen) is shown as an escape.
TEST(RescueOnStop, TheLineShowsControlBytesAsEscapes) {
    scratch_dir dir(false);
    const std::string name = "e\x1b[2Jvil\x07.ARE";
    write_file(name, "the area file");
    area_class area;
    area.number = 7;
    area.file_name = name;
    the_rescue_watch() = rescue_watch{&area, true, 0};
    const std::string note = rescue_on_stop(SIGTERM);
    the_rescue_watch() = rescue_watch{};
    EXPECT_EQ(note, "quillmark: stopped (Terminated); the unsaved work was written to " + dir.path().string() +
                        "/e\\x1b[2Jvil\\x07.ARE.save");
    EXPECT_TRUE(fs::exists(name + ".save"));
}

TEST(RescueNotice, NamesTheFilesAndTheDirectoryInThreeBoxLines) {
    const std::string long_dir = "/home/builder/" + std::string(60, 'd') + "/areas";
    const struct {
        std::vector<std::string> names;
        std::string dir;
        std::string expected;
    } cases[] = {
        {{}, "/tmp", ""},
        {{"MYAREA.ARE.save"},
         "/srv/mud/area",
         " Unsaved work was rescued to the file\n MYAREA.ARE.save\n in /srv/mud/area"},
        {{"A.ARE.save", "B.ARE.2.save"},
         "/srv",
         " Unsaved work was rescued to 2 files:\n A.ARE.save, B.ARE.2.save\n in /srv"},
        // Too long for the box: names cut at their end, the directory at
        // its start, a line end in a name shown as '?'.
        {{"VERY_LONG_AREA_FILE_NAME_INDEED.ARE.save", "X.save"},
         long_dir,
         " Unsaved work was rescued to 2 files:\n VERY_LONG_AREA_FILE_NAME_INDEED.ARE...\n"
         " in ..." + std::string(26, 'd') + "/areas"},
        {{"odd\nname.save"}, "/srv", " Unsaved work was rescued to the file\n odd?name.save\n in /srv"},
    };
    for (const auto& c : cases) {
        const std::string text = rescue_notice_text(c.names, c.dir);
        EXPECT_EQ(text, c.expected);
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 39u) << line;
    }
}

TEST(RescueNotice, TheMainMenuShowsItFirstAndOnlyOnce) {
    scratch_dir dir(false);
    write_file("demo.are.save", "#AREA {1 5} x~\n");
    write_file("demo.are", "not a rescue");
    area_class area;
    // The box over the menu, any key, the menu; Esc and Enter leave, and the
    // menu comes back without the box.
    headless_start("Snap Space Snap Esc Snap Enter");
    ASSERT_EQ(run_main_menu(area), 0);
    EXPECT_EQ(headless_keys_left(), 0);
    const std::string first = headless_snapshot(0);
    EXPECT_NE(row_of(first, 10).find("║  Unsaved work was rescued to the file   ║"), std::string::npos)
        << first;
    EXPECT_NE(row_of(first, 11).find(" demo.are.save "), std::string::npos) << first;
    EXPECT_NE(row_of(first, 12).find(" in " + dir.path().string() + " "), std::string::npos) << first;
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(headless_snapshot(i).find("rescued"), std::string::npos) << headless_snapshot(i);
        EXPECT_EQ(row_of(headless_snapshot(i), 10).substr(29), "║ Create a New Area ║");
    }
}

TEST(RescueNotice, NothingIsShownWithoutARescueFile) {
    scratch_dir dir(false);
    write_file("demo.are", "an area, no rescue");
    area_class area;
    headless_start("Snap Esc Enter");
    ASSERT_EQ(run_main_menu(area), 0);
    EXPECT_EQ(headless_snapshot(0).find("rescued"), std::string::npos);
    EXPECT_EQ(row_of(headless_snapshot(0), 10).substr(29), "║ Create a New Area ║");
}

// ---- the program in a real terminal ----

namespace {

// Starts the program in `dir` (with `args`), with its process id in "qm.pid"
// there.
std::string program_command(const fs::path& dir, const std::string& args = "") {
    return "sh -c 'echo $$ > " + (dir / "qm.pid").string() + "; exec " + QM_BINARY +
           (args.empty() ? "" : " " + args) + "'";
}

pid_t program_pid(const fs::path& dir) {
    for (int i = 0; i < 100; ++i) {
        std::ifstream in(dir / "qm.pid");
        long pid = 0;
        if (in >> pid && pid > 0) return static_cast<pid_t>(pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

// Loads the demo area from the menu, enters the walk-through and makes a
// room east of the first room: unsaved work inside a running command.
::testing::AssertionResult make_unsaved_room(tmux_session& t) {
    if (!t.wait_for("Load an Area", 10000))
        return ::testing::AssertionFailure() << "no menu\n" << t.capture();
    t.send_keys("Down Enter");
    if (!t.wait_for("demo.are")) return ::testing::AssertionFailure() << "no list\n" << t.capture();
    t.send_keys("Enter");
    if (!t.wait_gone("Choose Area File to Load"))
        return ::testing::AssertionFailure() << "not loaded\n" << t.capture();
    t.send_keys("Down Down Down Enter");
    if (!t.wait_for("<1000hp"))
        return ::testing::AssertionFailure() << "no walk-through\n" << t.capture();
    t.send_literal("rcreate east");
    t.send_keys("Enter");
    if (!t.wait_for("Ok.")) return ::testing::AssertionFailure() << "no room\n" << t.capture();
    return ::testing::AssertionSuccess();
}

void expect_line_mode(const std::string& stty) {
    EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
    EXPECT_NE(stty.find(" echo"), std::string::npos) << stty;
    EXPECT_EQ(stty.find("-icanon"), std::string::npos) << stty;
}

// Sends SIGTERM to the program started in `dir` by program_command and
// checks that it ends with 128 + SIGTERM and leaves the terminal in line mode.
void expect_stopped_by_term(tmux_session& t, const fs::path& dir) {
    const pid_t pid = program_pid(dir);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    ASSERT_TRUE(t.wait_exit()) << t.capture();
    EXPECT_EQ(t.exit_status(), 128 + SIGTERM);
    expect_line_mode(t.stty_after());
}

// Polls until the file exists (a rescue appears whole, by a rename).
bool wait_for_file(const fs::path& path, int timeout_ms) {
    for (int waited = 0; waited < timeout_ms; waited += 20) {
        if (fs::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return fs::exists(path);
}

}  // namespace

TEST(RescueRealTerminal, AStopSignalRescuesTheWorkAndTheNextStartSaysSo) {
    if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
    const struct {
        const char* name;
        int signal;
        int status;
    } cases[] = {
        {"TERM", SIGTERM, 128 + SIGTERM},
        {"HUP", SIGHUP, 128 + SIGHUP},
    };
    for (const auto& c : cases) {
        scratch_dir dir(true);
        const std::string original = read_file("demo.are");
        {
            tmux_session t(program_command(dir.path()), dir.path().string());
            ASSERT_TRUE(make_unsaved_room(t)) << c.name;
            const pid_t pid = program_pid(dir.path());
            ASSERT_GT(pid, 0);
            ASSERT_EQ(kill(pid, c.signal), 0);
            ASSERT_TRUE(t.wait_exit()) << c.name << "\n" << t.capture();
            EXPECT_EQ(t.exit_status(), c.status) << c.name;
            expect_line_mode(t.stty_after());
            EXPECT_TRUE(t.wait_for("the unsaved work was written to")) << t.capture();
            EXPECT_EQ(t.capture().find("<1000hp"), std::string::npos) << t.capture();
        }
        EXPECT_EQ(read_file("demo.are"), original) << c.name;
        ASSERT_TRUE(fs::exists("demo.are.save")) << c.name;
        area_class area;
        ASSERT_TRUE(load_text(area, read_file("demo.are.save"))) << c.name;
        ASSERT_NE(room_east_of_gatehouse(area), nullptr) << c.name;
        EXPECT_EQ(room_east_of_gatehouse(area)->title.value_or(""), "A Room");
        area.clear_area();

        // The next start tells of it before anything else.
        tmux_session again(QM_BINARY, dir.path().string());
        ASSERT_TRUE(again.wait_for("Unsaved work was rescued to the file", 10000)) << again.capture();
        EXPECT_TRUE(again.wait_for("demo.are.save")) << again.capture();
        again.send_keys("Enter");
        ASSERT_TRUE(again.wait_gone("Unsaved work")) << again.capture();
        again.send_keys("Up Enter");
        ASSERT_TRUE(again.wait_exit()) << again.capture();
        EXPECT_EQ(again.exit_status(), 0);
    }
}

TEST(RescueRealTerminal, TheTerminalGoingAwayRescuesTheWork) {
    if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
    scratch_dir dir(true);
    const std::string original = read_file("demo.are");
    {
        tmux_session t(program_command(dir.path()), dir.path().string());
        ASSERT_TRUE(make_unsaved_room(t));
        // The whole terminal closes, as when its window or connection goes.
        t.tmux({"kill-server"});
        ASSERT_TRUE(wait_for_file(dir.path() / "demo.are.save", 5000));
    }
    EXPECT_EQ(read_file("demo.are"), original);
    area_class area;
    ASSERT_TRUE(load_text(area, read_file("demo.are.save")));
    EXPECT_NE(room_east_of_gatehouse(area), nullptr);
    area.clear_area();
}

TEST(RescueRealTerminal, NothingIsWrittenWhenNothingChanged) {
    if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
    scratch_dir dir(true);
    tmux_session t(program_command(dir.path()), dir.path().string());
    ASSERT_TRUE(t.wait_for("Load an Area", 10000)) << t.capture();
    t.send_keys("Down Enter");
    ASSERT_TRUE(t.wait_for("demo.are")) << t.capture();
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_gone("Choose Area File to Load")) << t.capture();
    expect_stopped_by_term(t, dir.path());
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_NE(entry.path().extension(), ".save") << entry.path();
}

namespace {

// The program on a pseudo-terminal that is not its controlling terminal:
// when the other end closes, no hang-up signal comes, only the end of input.
class loose_pty {
public:
    // With `blocked`, the program starts with the stop signals blocked, as
    // a parent may leave them.
    explicit loose_pty(const fs::path& dir, bool blocked = false) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        const std::string slave = ptsname(master_);
        pid_ = fork();
        if (pid_ == 0) {
            setsid();  // no controlling terminal, and the pty does not become one
            const int fd = open(slave.c_str(), O_RDWR | O_NOCTTY);
            struct winsize size = {25, 80, 0, 0};
            ioctl(fd, TIOCSWINSZ, &size);
            for (int i = 0; i < 3; ++i) dup2(fd, i);
            close(master_);
            if (chdir(dir.c_str()) != 0) _exit(99);
            setenv("TERM", "xterm", 1);
            if (blocked) {
                sigset_t stops;
                sigemptyset(&stops);
                for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) sigaddset(&stops, sig);
                sigprocmask(SIG_BLOCK, &stops, nullptr);
            }
            execl(QM_BINARY, QM_BINARY, static_cast<char*>(nullptr));
            _exit(98);
        }
    }
    ~loose_pty() {
        close_terminal();
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    void send(const std::string& bytes) {
        [[maybe_unused]] ssize_t n = write(master_, bytes.data(), bytes.size());
    }
    // Reads the output until `text` has come (true) or the time is out.
    bool wait_for(const std::string& text, int timeout_ms = 5000) {
        for (int waited = 0; waited < timeout_ms; waited += 50) {
            struct pollfd p = {master_, POLLIN, 0};
            if (poll(&p, 1, 50) > 0) {
                char buf[4096];
                const ssize_t n = read(master_, buf, sizeof buf);
                if (n <= 0) return false;
                seen_.append(buf, static_cast<size_t>(n));
                const size_t at = seen_.find(text);
                if (at != std::string::npos) {
                    seen_.erase(0, at + text.size());
                    return true;
                }
            }
        }
        return false;
    }
    void close_terminal() {
        if (master_ >= 0) close(master_);
        master_ = -1;
    }
    // The exit status once the program has ended within the time, else -1.
    int wait_exit(int timeout_ms) {
        for (int waited = 0; waited <= timeout_ms; waited += 20) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

private:
    int master_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    std::string seen_;
};

}  // namespace

// Without a signal the end of input is all the program learns: it must
// rescue and end, not go on reading an input that has ended. A stop signal
// that the parent left blocked must still reach it.
TEST(RescueRealTerminal, AClosedTerminalWithoutASignalOrABlockedSignalStillRescues) {
    const struct {
        const char* what;
        bool blocked;
        int signal;  // 0: the terminal is closed instead
        int status;
    } cases[] = {
        {"terminal closed", false, 0, 128 + SIGHUP},
        {"SIGTERM, blocked by the parent", true, SIGTERM, 128 + SIGTERM},
    };
    for (const auto& c : cases) {
        scratch_dir dir(true);
        const std::string original = read_file("demo.are");
        loose_pty pty(dir.path(), c.blocked);
        ASSERT_TRUE(pty.started());
        ASSERT_TRUE(pty.wait_for("Load an Area", 10000)) << c.what;
        pty.send("\x1b[B\r");
        ASSERT_TRUE(pty.wait_for("demo.are")) << c.what;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        pty.send("\r");
        ASSERT_TRUE(pty.wait_for("Walk-Through Mode")) << c.what;
        pty.send("\x1b[B\x1b[B\x1b[B\r");
        ASSERT_TRUE(pty.wait_for("1000hp")) << c.what;
        pty.send("rcreate east\r");
        ASSERT_TRUE(pty.wait_for("Ok.")) << c.what;
        if (c.signal)
            ASSERT_EQ(kill(pty.pid(), c.signal), 0);
        else
            pty.close_terminal();
        EXPECT_EQ(pty.wait_exit(5000), c.status) << c.what;
        EXPECT_EQ(read_file("demo.are"), original) << c.what;
        area_class area;
        ASSERT_TRUE(load_text(area, read_file("demo.are.save"))) << c.what;
        EXPECT_NE(room_east_of_gatehouse(area), nullptr) << c.what;
        area.clear_area();
    }
}

// A stop while a field is open: the screens wind down as on Esc first, so
// what the builder had typed into the open field is in the rescue.
TEST(RescueRealTerminal, TheTextOfAnOpenFieldIsInTheRescue) {
    if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
    scratch_dir dir(true);
    const std::string original = read_file("demo.are");
    {
        tmux_session t(program_command(dir.path(), "demo.are"), dir.path().string());
        ASSERT_TRUE(t.wait_for("Load an Area", 10000)) << t.capture();
        t.send_keys("Down Down Enter");
        ASSERT_TRUE(t.wait_for("Edit Mobiles")) << t.capture();
        t.send_keys("Down Enter");
        ASSERT_TRUE(t.wait_for("#4200")) << t.capture();
        t.send_keys("Enter");
        ASSERT_TRUE(t.wait_for("Short Description:")) << t.capture();
        t.send_keys("2");
        t.send_literal("XYZZY");
        ASSERT_TRUE(t.wait_for("XYZZY")) << t.capture();
        expect_stopped_by_term(t, dir.path());
    }
    EXPECT_EQ(read_file("demo.are"), original);
    ASSERT_TRUE(fs::exists("demo.are.save"));
    area_class area;
    ASSERT_TRUE(load_text(area, read_file("demo.are.save")));
    ASSERT_NE(area.find_mob(4200), nullptr);
    EXPECT_NE(area.find_mob(4200)->short_desc.value_or("").find("XYZZY"), std::string::npos)
        << area.find_mob(4200)->short_desc.value_or("");
    area.clear_area();
}

// Past the file-size limit (ulimit -f) a save fails like any other write:
// the message box says so and the editor goes on, where it used to be
// killed with the work lost and the terminal left raw. A stop then finds
// no place that takes the rescue either, and its line names every one.
TEST(RescueRealTerminal, PastTheFileSizeLimitTheSaveFailsAndTheRescueNamesEveryPlaceTried) {
    if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
    scratch_dir dir(true);
    fs::create_directory("home");
    fs::create_directory("tmp");
    const std::string here = dir.path().string();
    const std::string original = read_file("demo.are");
    ASSERT_GT(original.size(), 2048u);
    {
        // 4 blocks of 512 bytes.
        tmux_session t("ulimit -f 4; HOME=" + shell_quoted(here + "/home") + " TMPDIR=" +
                           shell_quoted(here + "/tmp") + " " + program_command(dir.path(), "demo.are"),
                       here);
        ASSERT_TRUE(t.wait_for("Load an Area", 10000)) << t.capture();
        // Edit Current Area: a letter more in the area string.
        t.send_keys("Down Down Enter");
        ASSERT_TRUE(t.wait_for("Edit Mobiles")) << t.capture();
        t.send_keys("Enter");
        ASSERT_TRUE(t.wait_for("Area String:")) << t.capture();
        t.send_literal("1X");
        t.send_keys("Enter");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        t.send_keys("Escape");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        t.send_keys("Escape");
        ASSERT_TRUE(t.wait_gone("Edit Mobiles")) << t.capture();
        t.send_keys("Down Enter");
        ASSERT_TRUE(t.wait_for("Write Failed.  Area Not Saved.")) << t.capture();
        EXPECT_NE(t.capture().find("(File too large)"), std::string::npos) << t.capture();
        t.send_keys("Enter");
        ASSERT_TRUE(t.wait_gone("Write Failed")) << t.capture();
        ASSERT_TRUE(t.wait_for("Walk-Through Mode")) << t.capture();

        expect_stopped_by_term(t, dir.path());
        const std::string pane = t.tmux({"capture-pane", "-p", "-J", "-t", "qm"});
        const std::string line = "quillmark: stopped (Terminated); the unsaved work could not be written to " +
                                 here + "/demo.are.save (File too large), " + here +
                                 "/home/demo.are.save (File too large), " + here +
                                 "/tmp/demo.are.save (File too large), /tmp/demo.are";
        EXPECT_NE(pane.find(line), std::string::npos) << pane;
    }
    EXPECT_EQ(read_file("demo.are"), original);
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_TRUE(entry.is_directory() || entry.path().extension() == ".LST" ||
                    entry.path().filename() == "demo.are" || entry.path().filename() == "qm.pid")
            << entry.path();
    EXPECT_TRUE(fs::is_empty("home"));
    EXPECT_TRUE(fs::is_empty("tmp"));
}
