// The batch commands of the built program, run as a subprocess in a
// directory of its own: exit statuses, the exact lines printed, what is
// left on disk, and a pass over the corpus of real area files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "editors/area_files.h"
#include "shell/batch.h"
#include "shell/version.h"
#include "support/tmux_session.h"

namespace fs = std::filesystem;

namespace {

struct run_result {
    int status = -1;  // -1 when it did not exit
    int signal = 0;   // the signal that ended it
    std::string out;
    std::string err;
};

std::string read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void write_file(const fs::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
}

// A fresh directory, removed with everything in it at the end.
class temp_dir {
public:
    temp_dir() {
        std::string pattern = (fs::temp_directory_path() / "qm-batch-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~temp_dir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }
    // The names in the directory, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(path_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    fs::path path_;
};

// Runs the program with `args` in `dir`, standard input from /dev/null;
// `in_child` (when given) runs in the child just before the program starts.
run_result run(const std::vector<std::string>& args, const fs::path& dir,
               const std::function<void()>& in_child = nullptr) {
    const fs::path out_file = dir / ".out", err_file = dir / ".err";
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        int in = ::open("/dev/null", O_RDONLY);
        int out = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (in_child) in_child();
        std::vector<char*> argv;
        std::string program = QM_BINARY;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    run_result r;
    int wstatus = 0;
    if (pid > 0 && ::waitpid(pid, &wstatus, 0) == pid) {
        if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
        if (WIFSIGNALED(wstatus)) r.signal = WTERMSIG(wstatus);
    }
    r.out = read_file(out_file);
    r.err = read_file(err_file);
    fs::remove(out_file);
    fs::remove(err_file);
    return r;
}

std::string lines(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& i : items) s += i + "\n";
    return s;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A small area in the writer's canonical form (LF line ends): vnum block 12,
// a container whose key is object 1200, a potion with a spell, an exit to
// room 3001 of another area, a shop and a special; resets of every kind in
// the order the game runs them, with a builder's comment among them.
const std::string tiny_area = R"(
#AREA { 1 5} Tester  Tiny Tower~


#MOBILES
#1200
guard~
a guard~
A guard stands here.
~
He looks bored.
~
3 0 0 S
5 0 0 0d0+0 0d0+0
0 0
8 human~ 1
#1201
clerk~
a clerk~
A clerk sorts papers.
~
Ink on her fingers.
~
3 0 0 S
4 0 0 0d0+0 0d0+0
0 0
8 human~ 2
#0


#OBJECTS
#1200
key brass~
a brass key~
A brass key lies here.~
~
18 0 1
0~ 0~ 0~ 0~
1 1000 0
#1201
chest~
a chest~
A chest stands here.~
~
15 0 0
50~ 5~ 1200~ 0~
40 1000 0
#1202
potion red~
a red potion~
A red potion is here.~
~
10 0 16385
8~ cure light~ ~ ~
1 1000 0
#0


#ROOMS
#1200
The Gate~
A gate.
~
12 0 1
D0

~
~
1 1200 1201
D2

~
~
0 0 3001
S
#1201
The Hall~
A hall.
~
12 8 0
D2

~
~
1 1200 1200
S
#0


#RESETS
* The guard first, with his key
M 0 1200 1 1200  * a guard -> The Gate
E 0 1200 1 0  * a brass key
O 0 1201 1 1201  * a chest -> The Hall
P 0 1202 1 1201  * a red potion -> a chest
D 0 1200 0 1  * The Gate
M 0 1201 1 1201  * a clerk -> The Hall
S


#SHOPS
1201  10 0 0 0 0  120 80  0 23  * a clerk
0


#SPECIALS
M 1200 spec_guard  * a guard
S

#$

)";

// The same area as a builder might have typed it: a tab in the header, no
// blank lines between blocks, no reset comments.
std::string hand_written_tiny() {
    std::string t = tiny_area.substr(1);
    t = replaced(t, "#AREA { 1 5}", "#AREA\t{ 1 5}");
    for (const char* c : {"  * The Gate", "  * a chest -> The Hall", "  * a red potion -> a chest",
                          "  * a guard -> The Gate", "  * a brass key", "  * a clerk -> The Hall", "  * a clerk",
                          "  * a guard"})
        t = replaced(t, c, "");
    size_t at;
    while ((at = t.find("\n\n\n#")) != std::string::npos) t.erase(at, 2);
    return t;
}

std::string with_crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

// ---- the command line ----

TEST(BatchCommandLine, HelpVersionAndBadUsage) {
    temp_dir dir;
    write_file(dir / "tiny.are", tiny_area);
    struct case_t {
        std::vector<std::string> args;
        int status;
    };
    const case_t cases[] = {
        {{"check"}, 2},                                      // no file
        {{"fmt", "--check"}, 2},                             // no file
        {{"renumber", "tiny.are"}, 2},                       // no mapping
        {{"--frob"}, 2},                                     // unknown option
        {{"check", "--frob", "tiny.are"}, 2},                // unknown option of a command
        {{"check", "--lists", "no-such-dir", "tiny.are"}, 2},
        {{"tiny.are", "more.are"}, 2},                       // the editor opens one file
    };
    for (const case_t& c : cases) {
        run_result r = run(c.args, dir.path());
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        EXPECT_EQ(r.status, c.status) << shown << "\n" << r.err;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_NE(r.err, "") << shown;
    }
    EXPECT_EQ(read_file(dir / "tiny.are"), tiny_area);

    run_result version = run({"--version"}, dir.path());
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "quillmark " QM_VERSION "\n");

    run_result help = run({"--help"}, dir.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* s : {"Usage: quillmark", "check", "fmt", "renumber", "--version",
                          "quillmark renumber castle.are 12=40 13=41"})
        EXPECT_NE(help.out.find(s), std::string::npos) << s << "\n" << help.out;
    // Each command has its own help.
    run_result check_help = run({"check", "--help"}, dir.path());
    EXPECT_EQ(check_help.status, 0);
    EXPECT_NE(check_help.out.find("--refs"), std::string::npos) << check_help.out;
    EXPECT_NE(check_help.out.find("--lists"), std::string::npos) << check_help.out;
}

TEST(BatchCommandLine, AFileTheEditorCannotOpenIsRefusedBeforeTheScreenStarts) {
    temp_dir dir;
    fs::create_directory(dir / "folder.are");
    run_result missing = run({"missing.are"}, dir.path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "quillmark: cannot open missing.are: No such file or directory\n");
    run_result folder = run({"folder.are"}, dir.path());
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(folder.err, "quillmark: cannot open folder.are: not an ordinary file\n");
}

TEST(BatchCommandLine, AFileNameOpensTheEditorWithThatAreaLoaded) {
    if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
    temp_dir dir;
    for (const auto& e : fs::directory_iterator(QM_DATA_DIR))
        if (e.path().extension() == ".LST") fs::copy_file(e.path(), dir / e.path().filename().string());
    write_file(dir / "tiny.are", tiny_area);
    tmux_session t(std::string(QM_BINARY) + " tiny.are", dir.path().string());
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.wait_for("Walk-Through Mode", 10000)) << t.capture();
    // The walk-through starts in the first room of the loaded area.
    t.send_keys("Down Down Down Down Enter");
    ASSERT_TRUE(t.wait_for("[1200] The Gate", 5000)) << t.capture();
    EXPECT_NE(t.capture().find("A guard stands here."), std::string::npos) << t.capture();
    t.send_literal("quit");
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("Create a New Area", 5000)) << t.capture();
    t.send_keys("Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("Save Current Area First", 5000)) << t.capture();
    t.send_keys("n");
    ASSERT_TRUE(t.wait_exit(10000)) << t.capture();
    EXPECT_EQ(t.exit_status(), 0);
    EXPECT_EQ(read_file(dir / "tiny.are"), tiny_area);
}

// ---- check ----

TEST(BatchCheck, ASoundFilePrintsNothing) {
    temp_dir dir;
    write_file(dir / "tiny.are", tiny_area);
    write_file(dir / "hand.are", hand_written_tiny());
    run_result r = run({"check", "--refs", "tiny.are", "hand.are"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST(BatchCheck, ReaderFaultsNameTheFileAndLine) {
    struct case_t {
        const char* text;
        const char* line;
    };
    const case_t cases[] = {
        {"#AREA {1 5} X  Y~\n\n#BOGUS\n", "bad.are:3: error: Unknown Block Type"},
        {"#AREA {1 5} X  Y~\n#MOBILES\n#1200\nguard~\na guard~\nA guard.\n~\nDesc\n~\n3 0 0 S\n"
         "five 0 0 0d0+0 0d0+0\n",
         "bad.are:11: error: Integer Expected"},
        {"#AREA {1 5} X  Y~\n#HELPS\n0 FOO~\nsome text\nwith no end\n",
         "bad.are:6: error: End of File inside a String (missing '~')"},
        {"#AREA {1 5} X  Y~\r\n\r\nstray\r\n", "bad.are:3: error: '#' Expected(Looking for Block)"},
        {"", "bad.are:1: error: '#' Expected(Looking for Block)"},
    };
    temp_dir dir;
    for (const case_t& c : cases) {
        write_file(dir / "bad.are", c.text);
        run_result r = run({"check", "bad.are"}, dir.path());
        EXPECT_EQ(r.status, 1) << c.line;
        EXPECT_EQ(r.out, std::string(c.line) + "\n");
        EXPECT_EQ(r.err, "");
    }
}

TEST(BatchCheck, EveryFileIsCheckedAndAnyProblemGivesStatus1) {
    temp_dir dir;
    write_file(dir / "tiny.are", tiny_area);
    write_file(dir / "bad.are", "#AREA {1 5} X  Y~\n\n#BOGUS\n");
    fs::create_directory(dir / "folder.are");
    ASSERT_EQ(::mkfifo((dir / "pipe.are").c_str(), 0600), 0);
    run_result r = run({"check", "bad.are", "missing.are", "tiny.are", "folder.are", "pipe.are", "tiny.are"},
                       dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, lines({"bad.are:3: error: Unknown Block Type",
                            "missing.are: error: cannot read: No such file or directory",
                            "folder.are: error: cannot read: Is a directory",
                            "pipe.are: error: cannot read: not an ordinary file"}));
}

TEST(BatchCheck, WarnsAboutWhatTheLoadKeptOrNoticed) {
    std::string text = tiny_area;
    text = replaced(text, "8~ cure light~ ~ ~", "8~ frobnicate~ ~ ~");
    // A shop and a special for a mobile the file lacks, a second special for
    // the guard, and room 1201 twice.
    text = replaced(text, "0\n\n\n#SPECIALS\n",
                    "1299  10 0 0 0 0  120 80  0 23\n0\n\n\n#SPECIALS\nM 1299 spec_fido\nM 1200 spec_thief\n");
    text = replaced(text, "S\n#0\n\n\n#RESETS", "S\n#1201\nThe Hall Again~\nA hall.\n~\n12 8 0\nS\n#0\n\n\n#RESETS");
    temp_dir dir;
    write_file(dir / "warn.are", text);
    run_result r = run({"check", "warn.are"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              lines({"warn.are: warning: #SHOPS line for mobile 1299, which the file lacks (kept as it is)",
                     "warn.are: warning: #SPECIALS line for mobile 1299, which the file lacks (kept as it is)",
                     "warn.are: warning: 1 #SHOPS, #SPECIALS or #GAMES line for a mobile that already had one "
                     "of its kind (the last one counts)",
                     "warn.are: warning: object 1202 value 1 names spell 'frobnicate', which the spell list "
                     "lacks (the text is kept)",
                     "warn.are: warning: room vnum 1201 is used by 2 records"}));

    // The spell list of --lists DIR is the one the reader asks, before the
    // current directory's.
    fs::create_directory(dir / "lists");
    write_file(dir / "lists" / "SPELLS.LST", "S frobnicate~ 7\nX\n");
    write_file(dir / "SPELLS.LST", "S cure light~ 23\nX\n");
    run_result with_lists = run({"check", "--lists", "lists", "warn.are"}, dir.path());
    EXPECT_EQ(with_lists.status, 0);
    EXPECT_EQ(with_lists.out.find("frobnicate"), std::string::npos) << with_lists.out;
    EXPECT_NE(with_lists.out.find("room vnum 1201 is used by 2 records"), std::string::npos);
}

TEST(BatchCheck, RefsWarnAboutResetsExitsAndKeysThatLeadNowhere) {
    std::string text = tiny_area;
    // An exit and a key into the area's own block that lead nowhere, a
    // container key likewise; the exit to room 3001 belongs to another area.
    text = replaced(text, "1 1200 1201\n", "1 1210 1205\n");
    text = replaced(text, "50~ 5~ 1200~ 0~", "50~ 5~ 1211~ 0~");
    text = replaced(text, "E 0 1200 1 0  * a brass key\n",
                    "E 0 1200 1 0  * a brass key\nG 0 1299 1\nM 0 1250 1 1298\nG 0 3005 1\n");
    text = replaced(text, "D 0 1200 0 1  * The Gate\n", "D 0 1200 0 1  * The Gate\nR 0 1207 2\n");
    temp_dir dir;
    write_file(dir / "refs.are", text);

    run_result plain = run({"check", "refs.are"}, dir.path());
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, "");

    run_result r = run({"check", "--refs", "refs.are"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, lines({"refs.are: warning: reset 'G' names object 1299, which the file lacks",
                            "refs.are: warning: reset 'M' names mobile 1250, which the file lacks",
                            "refs.are: warning: reset 'M' names room 1298, which the file lacks",
                            "refs.are: warning: reset 'G' names object 3005, which the file lacks",
                            "refs.are: warning: reset 'R' names room 1207, which the file lacks",
                            "refs.are: warning: object 1201 has key 1211, which the file lacks",
                            "refs.are: warning: room 1200 north exit leads to room 1205, which the file lacks",
                            "refs.are: warning: room 1200 north exit has key 1210, which the file lacks"}));
}

// File names and area text reach the terminal that shows the report: a
// control byte in them (here ones that would set the window title, clear
// the screen and ring the bell) is shown as an escape.
TEST(BatchCheck, ControlBytesInNamesAndTextsAreShownAsEscapes) {
    temp_dir dir;
    const std::string name = "e\x1b]0;owned\x07vil.are";
    write_file(dir / name, replaced(hand_written_tiny(), "8~ cure light~ ~ ~", "8~ frob\x1b[2Jnicate~ ~ ~"));
    write_file(dir / "bad\x9b.are", "#AREA {1 5} X  Y~\n\n#BOGUS\n");
    run_result r = run({"check", name, "bad\x9b.are"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, lines({"e\\x1b]0;owned\\x07vil.are: warning: object 1202 value 1 names spell "
                            "'frob\\x1b[2Jnicate', which the spell list lacks (the text is kept)",
                            "bad\\x9b.are:3: error: Unknown Block Type"}));

    run_result would = run({"fmt", "--check", name}, dir.path());
    EXPECT_EQ(would.out, "e\\x1b]0;owned\\x07vil.are: would be reformatted\n");
    run_result mapping = run({"renumber", name, "12=\x1b[4"}, dir.path());
    EXPECT_EQ(mapping.status, 2);
    EXPECT_EQ(mapping.err, "quillmark renumber: '12=\\x1b[4' is not a block mapping OLD=NEW (for example 12=40)\n");
    run_result open = run({"\x1b[2Jgone.are"}, dir.path());
    EXPECT_EQ(open.err, "quillmark: cannot open \\x1b[2Jgone.are: No such file or directory\n");
    // The command line parser's complaints repeat what was given.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"check", "--lists", "\x1b[2Jx", name},
                                                 std::vector<std::string>{"--fr\x1b[2Job"}}) {
        run_result bad = run(args, dir.path());
        EXPECT_EQ(bad.status, 2) << bad.err;
        EXPECT_NE(bad.err.find("\\x1b[2J"), std::string::npos) << bad.err;
        EXPECT_EQ(bad.err.find('\x1b'), std::string::npos) << bad.err;
        EXPECT_NE(bad.err.find("\nRun with --help for more information.\n"), std::string::npos) << bad.err;
    }
}

// ---- fmt ----

TEST(BatchFormat, RewritesInCanonicalFormOnceAndThenLeavesTheFileAlone) {
    temp_dir dir;
    const std::string hand = hand_written_tiny();
    write_file(dir / "tiny.are", hand);
    ::chmod((dir / "tiny.are").c_str(), 0640);

    run_result would = run({"fmt", "--check", "tiny.are"}, dir.path());
    EXPECT_EQ(would.status, 1);
    EXPECT_EQ(would.out, "tiny.are: would be reformatted\n");
    EXPECT_EQ(read_file(dir / "tiny.are"), hand);

    run_result done = run({"fmt", "tiny.are"}, dir.path());
    EXPECT_EQ(done.status, 0);
    EXPECT_EQ(done.out, "");
    EXPECT_EQ(done.err, "");
    EXPECT_EQ(read_file(dir / "tiny.are"), tiny_area);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "tiny.are").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"tiny.are"});   // no temporary file left

    // A file in canonical form is not written again.
    const ino_t inode = st.st_ino;
    run_result again = run({"fmt", "tiny.are"}, dir.path());
    EXPECT_EQ(again.status, 0);
    ASSERT_EQ(::stat((dir / "tiny.are").c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, inode);
    EXPECT_EQ(read_file(dir / "tiny.are"), tiny_area);
    run_result clean = run({"fmt", "--check", "tiny.are"}, dir.path());
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out, "");
}

TEST(BatchFormat, KeepsTheLineEndsOfTheFile) {
    temp_dir dir;
    write_file(dir / "crlf.are", with_crlf(hand_written_tiny()));
    run_result r = run({"fmt", "crlf.are"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(dir / "crlf.are"), with_crlf(tiny_area));
    EXPECT_EQ(run({"fmt", "--check", "crlf.are"}, dir.path()).status, 0);
}

TEST(BatchFormat, AFaultyFileIsLeftAsItIsAndTheOthersAreStillFormatted) {
    temp_dir dir;
    const std::string bad = "#AREA {1 5} X  Y~\n#MOBILES\n#1200\nguard~\n";
    write_file(dir / "bad.are", bad);
    write_file(dir / "tiny.are", hand_written_tiny());
    run_result r = run({"fmt", "bad.are", "tiny.are"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "bad.are:5: error: End of File inside a String (missing '~')\n");
    EXPECT_EQ(read_file(dir / "bad.are"), bad);
    EXPECT_EQ(read_file(dir / "tiny.are"), tiny_area);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"bad.are", "tiny.are"}));
}

// A write past the file-size limit (ulimit -f) fails like any other: the
// command says so, the file keeps its old text and no temporary file stays.
TEST(BatchFormat, AFileSizeLimitFailsTheSaveLikeAnyOtherWriteFault) {
    const std::string hand = hand_written_tiny();
    ASSERT_GT(tiny_area.size(), 512u);
    const auto limited = [] {
        const struct rlimit limit = {512, 512};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"fmt", "tiny.are"}, std::vector<std::string>{"renumber", "tiny.are", "12=40"}}) {
        temp_dir dir;
        write_file(dir / "tiny.are", hand);
        run_result r = run(args, dir.path(), limited);
        EXPECT_EQ(r.signal, 0) << args[0];
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_EQ(r.out, "tiny.are: error: not saved: File too large\n") << args[0];
        EXPECT_EQ(read_file(dir / "tiny.are"), hand) << args[0];
        EXPECT_EQ(dir.names(), std::vector<std::string>{"tiny.are"}) << args[0];
    }
}

// A stop signal (Ctrl-C, a kill) that comes in the middle of a save acts
// once the save is done: no temporary file and no half-written file stays
// behind, whether the save renames a new file into place or, for a file
// with a second name, writes into the file itself.
TEST(BatchFormat, AStopSignalDuringASaveLeavesNoTemporaryOrHalfWrittenFile) {
    const struct {
        const char* what;
        bool renumber;
        bool linked;
        int signal;
    } cases[] = {
        {"fmt, Ctrl-C", false, false, SIGINT},
        {"fmt of a linked file, kill", false, true, SIGTERM},
        {"renumber, Ctrl-C", true, false, SIGINT},
        {"renumber of a linked file, hang-up", true, true, SIGHUP},
    };
    for (const auto& c : cases) {
        temp_dir dir;
        write_file(dir / "tiny.are", hand_written_tiny());
        if (c.linked) {
            ASSERT_EQ(::link((dir / "tiny.are").c_str(), (dir / "other.are").c_str()), 0);
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
            inject_save_signal(save_step::write, c.signal);
            batch_options options;
            options.lists_dir = QM_DATA_DIR;
            if (c.renumber)
                batch_renumber("tiny.are", {"12=40"}, options);
            else
                batch_format({"tiny.are"}, false, options);
            ::_exit(0);
        }
        int wstatus = 0;
        ASSERT_EQ(::waitpid(pid, &wstatus, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == c.signal) << c.what << " " << wstatus;
        const std::vector<std::string> expected =
            c.linked ? std::vector<std::string>{"other.are", "tiny.are"} : std::vector<std::string>{"tiny.are"};
        EXPECT_EQ(dir.names(), expected) << c.what;
        // The whole new text is there.
        const std::string saved = read_file(dir / "tiny.are");
        if (c.renumber) {
            EXPECT_NE(saved.find("#4000\nguard~"), std::string::npos) << c.what << "\n" << saved;
            EXPECT_NE(saved.find("\n#$\n"), std::string::npos) << c.what << "\n" << saved;
        } else {
            EXPECT_EQ(saved, tiny_area) << c.what;
        }
        if (c.linked) {
            EXPECT_EQ(read_file(dir / "other.are"), saved) << c.what;
        }
    }
}

// ---- renumber ----

TEST(BatchRenumber, MovesABlockWithEveryReferenceAndBack) {
    temp_dir dir;
    write_file(dir / "tiny.are", tiny_area);
    run_result r = run({"renumber", "tiny.are", "12=40"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    const std::string moved = read_file(dir / "tiny.are");
    for (const char* s : {"#4000\nguard~", "#4001\nThe Hall~", "50~ 5~ 4000~ 0~", "1 4000 4001\n", "0 0 3001\n",
                          "40 8 0\n", "M 0 4000 1 4000  * a guard -> The Gate\n", "P 0 4002 1 4001",
                          "4001  10 0 0 0 0  120 80  0 23  * a clerk\n", "M 4000 spec_guard"})
        EXPECT_NE(moved.find(s), std::string::npos) << s << "\n" << moved;
    EXPECT_FALSE(std::regex_search(moved, std::regex("\\b12[0-9][0-9]\\b"))) << moved;
    EXPECT_EQ(run({"fmt", "--check", "tiny.are"}, dir.path()).status, 0);

    ASSERT_EQ(run({"renumber", "tiny.are", "40=12"}, dir.path()).status, 0);
    EXPECT_EQ(read_file(dir / "tiny.are"), tiny_area);

    // Two blocks may trade places: neither stays where the other goes.
    ASSERT_EQ(run({"renumber", "tiny.are", "12=30", "30=12"}, dir.path()).status, 0);
    const std::string swapped = read_file(dir / "tiny.are");
    EXPECT_NE(swapped.find("#3000\nguard~"), std::string::npos) << swapped;
    EXPECT_NE(swapped.find("0 0 1201\n"), std::string::npos) << swapped;
    ASSERT_EQ(run({"renumber", "tiny.are", "12=30", "30=12"}, dir.path()).status, 0);
    EXPECT_EQ(read_file(dir / "tiny.are"), tiny_area);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"tiny.are"});
}

TEST(BatchRenumber, CollisionsAreRefusedAndNothingIsWritten) {
    struct case_t {
        std::vector<std::string> mappings;
        std::string out;
    };
    const case_t cases[] = {
        // Block 30 holds room 3001, which an exit of the file leads to.
        {{"12=30"}, "tiny.are: error: block 30 is already in use\n"},
        {{"13=40"}, "tiny.are: error: block 13 holds no vnum of the file\n"},
        {{"12=40", "30=40"}, "tiny.are: error: blocks 12 and 30 would both become block 40\n"},
        {{"12=0"}, "tiny.are: error: vnum 1200 would become 0, which ends its block in the file\n"},
    };
    temp_dir dir;
    write_file(dir / "tiny.are", tiny_area);
    for (const case_t& c : cases) {
        std::vector<std::string> args = {"renumber", "tiny.are"};
        args.insert(args.end(), c.mappings.begin(), c.mappings.end());
        run_result r = run(args, dir.path());
        EXPECT_EQ(r.status, 2) << c.out;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(read_file(dir / "tiny.are"), tiny_area) << c.out;
        EXPECT_EQ(dir.names(), std::vector<std::string>{"tiny.are"});
    }
}

TEST(BatchRenumber, MalformedMappingsAreBadUsage) {
    temp_dir dir;
    write_file(dir / "tiny.are", tiny_area);
    const std::vector<std::vector<std::string>> cases = {
        {"12-40"}, {"12="}, {"=40"}, {"12=4x"}, {"12=327"}, {"12=40", "12=41"},
    };
    for (const auto& mappings : cases) {
        std::vector<std::string> args = {"renumber", "tiny.are"};
        args.insert(args.end(), mappings.begin(), mappings.end());
        run_result r = run(args, dir.path());
        EXPECT_EQ(r.status, 2) << mappings.front();
        EXPECT_EQ(r.out, "") << mappings.front();
        EXPECT_NE(r.err.find("quillmark renumber: "), std::string::npos) << r.err;
        EXPECT_EQ(read_file(dir / "tiny.are"), tiny_area);
    }
    // A file the reader rejects is a problem with the file, not with the request.
    write_file(dir / "bad.are", "#AREA {1 5} X  Y~\n\n#BOGUS\n");
    run_result bad = run({"renumber", "bad.are", "12=40"}, dir.path());
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "bad.are:3: error: Unknown Block Type\n");
}

// ---- the corpus ----

namespace {

// Every .are file under the corpus, sorted; empty when there is no corpus.
std::vector<fs::path> corpus_files() {
    const char* env = std::getenv("QM_CORPUS");
    const fs::path root = env && *env ? env : QM_DEFAULT_CORPUS;
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return files;
    for (const auto& e : fs::recursive_directory_iterator(root, ec))
        if (e.is_regular_file() && e.path().extension() == ".are") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> output_lines(const std::string& out) {
    std::vector<std::string> v;
    std::stringstream s(out);
    for (std::string l; std::getline(s, l);) v.push_back(l);
    return v;
}

}  // namespace

TEST(BatchCorpus, EveryCorpusFileLoadsAndFormattingSettlesInOnePass) {
    const std::vector<fs::path> files = corpus_files();
    if (files.empty()) GTEST_SKIP() << "no corpus (set QM_CORPUS or put it at " << QM_DEFAULT_CORPUS << ")";

    temp_dir dir;
    std::vector<std::string> originals, copies;
    for (size_t i = 0; i < files.size(); ++i) {
        // Numbered, as files of the same name may lie in different folders.
        const std::string copy = std::to_string(i) + "-" + files[i].filename().string();
        fs::copy_file(files[i], dir / copy);
        originals.push_back(files[i].string());
        copies.push_back(copy);
    }
    auto with = [](const char* command, std::vector<std::string> names) {
        names.insert(names.begin(), command);
        return names;
    };

    // Every file loads: the only lines are warnings about what was kept.
    run_result check = run(with("check", originals), dir.path());
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_EQ(check.err, "");
    const std::vector<std::string> warnings = output_lines(check.out);
    for (const std::string& l : warnings) EXPECT_NE(l.find(": warning: "), std::string::npos) << l;

    // fmt --check names exactly the files that fmt then rewrites.
    std::vector<std::string> check_copies = copies;
    check_copies.insert(check_copies.begin(), "--check");
    run_result before = run(with("fmt", check_copies), dir.path());
    std::vector<std::string> differ;
    for (const std::string& l : output_lines(before.out)) {
        const std::string tail = ": would be reformatted";
        const std::string name = l.size() > tail.size() ? l.substr(0, l.size() - tail.size()) : "";
        EXPECT_TRUE(l.size() > tail.size() && l.compare(name.size(), tail.size(), tail) == 0 &&
                    std::find(copies.begin(), copies.end(), name) != copies.end())
            << l;
        differ.push_back(name);
    }
    EXPECT_EQ(before.status, differ.empty() ? 0 : 1);
    EXPECT_EQ(before.err, "");

    run_result formatted = run(with("fmt", copies), dir.path());
    EXPECT_EQ(formatted.status, 0) << formatted.out;
    EXPECT_EQ(formatted.out, "");
    for (size_t i = 0; i < files.size(); ++i) {
        const bool changed = read_file(dir / copies[i]) != read_file(files[i]);
        const bool named = std::find(differ.begin(), differ.end(), copies[i]) != differ.end();
        EXPECT_EQ(changed, named) << copies[i];
    }

    // Formatted, every file is clean, and check sees what it saw before,
    // except the second lines of a kind for one mobile: the save kept the
    // line that counts and dropped the others.
    run_result after = run(with("fmt", check_copies), dir.path());
    EXPECT_EQ(after.status, 0) << after.out;
    EXPECT_EQ(after.out, "");
    run_result check_after = run(with("check", copies), dir.path());
    EXPECT_EQ(check_after.status, 0);
    std::vector<std::string> expected;
    for (const std::string& l : warnings)
        if (l.find("(the last one counts)") == std::string::npos)
            for (size_t i = 0; i < files.size(); ++i)
                if (l.rfind(originals[i] + ": ", 0) == 0)
                    expected.push_back(copies[i] + l.substr(originals[i].size()));
    EXPECT_EQ(output_lines(check_after.out), expected);
}
