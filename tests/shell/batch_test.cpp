// The batch commands of the built program, run as a subprocess in a
// directory of its own: the command line, fmt and renumber (check has a file
// of its own), exit statuses, the exact lines printed, what is left on disk,
// and a pass over the corpus of real area files.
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
#include "batch_fixture.h"

// ---- the command line ----

TEST(BatchCommandLine, BadUsageSaysWhatWasMeantAndWritesNothing) {
    temp_dir dir;
    copy_lists(dir.path());
    // The area file is valid, so a refusal can only come from the command line. The command lines
    // that name it are refused all the same, and the last assertion of the test compares its bytes
    // to show that none of them touched it.
    write_file(dir / "tiny.are", tiny_area);
    // Second line of a complaint made once `check` has been recognised. The cases where no command
    // was recognised have no such line, because there is no particular help page to point to.
    const std::string see_check = "quillmark: see 'quillmark help check'\n";
    const struct {
        std::vector<std::string> args;
        // The whole of standard error, compared for equality: a change in the program's wording,
        // in the order of the command list or in a suggested spelling has to be made here as well.
        std::string err;
    } cases[] = {
        // A command after a file name is not silently dropped.
        {{"tiny.are", "check", "tiny.are"}, "quillmark: the command comes first: quillmark check tiny.are tiny.are\n"},
        {{"tiny.are", "check"}, "quillmark: the command comes first: quillmark check tiny.are\n"},
        {{"tiny.are", "more.are"},
         "quillmark: the editor opens one file; a command comes first: quillmark COMMAND [OPTIONS] FILE... "
         "(the commands: check, fmt, renumber, map, help)\n"},
        // A mistyped command.
        {{"chekc", "tiny.are"}, "quillmark: unknown command 'chekc'; did you mean 'check'?\n"},
        {{"frmat"}, "quillmark: unknown command 'frmat'; did you mean 'fmt'?\n"},
        {{"lint", "tiny.are"}, "quillmark: unknown command 'lint'; did you mean 'check'?\n"},
        {{"help", "renumbr"}, "quillmark: unknown command 'renumbr'; did you mean 'renumber'?\n"},
        {{"help", "zap"}, "quillmark: unknown command 'zap'; did you mean 'map'?\n"},
        {{"help", "xyzzy"}, "quillmark: unknown command 'xyzzy' (the commands: check, fmt, renumber, map, help)\n"},
        {{"midgaard"}, "quillmark: 'midgaard' is neither a command nor a file (the commands: check, fmt, renumber, map, help)\n"},
        // Options.
        {{"--frob"}, "quillmark: unknown option '--frob' (quillmark --help lists the commands and options)\n"},
        {{"--verison"},
         "quillmark: unknown option '--verison'; did you mean '--version'? (quillmark --help lists the commands and "
         "options)\n"},
        {{"check", "--frob", "tiny.are"}, "quillmark: check: unknown option '--frob'\n" + see_check},
        {{"check", "--ref", "tiny.are"}, "quillmark: check: unknown option '--ref'; did you mean '--refs'?\n" + see_check},
        {{"check", "--format", "xml", "tiny.are"},
         "quillmark: check: --format takes text, json or github, not 'xml'\n" + see_check},
        {{"check", "--ignore", "unknwon-spell", "tiny.are"},
         "quillmark: check: --ignore: 'unknwon-spell' is no problem id of check; did you mean 'unknown-spell'?\n" +
             see_check},
        {{"check", "--ignore", "not-saved", "tiny.are"},
         "quillmark: check: --ignore: 'not-saved' is no problem id of check (quillmark help check lists them)\n" + see_check},
        {{"check", "--lists", "no-such-dir", "tiny.are"},
         "quillmark: check: --lists: Directory does not exist: no-such-dir\n" + see_check},
        {{"fmt", "--check"}, "quillmark: fmt: FILE.are | DIR is required\nquillmark: see 'quillmark help fmt'\n"},
        {{"renumber", "tiny.are"}, "quillmark: renumber: OLD=NEW is required\nquillmark: see 'quillmark help renumber'\n"},
        {{"help", "check", "fmt"}, "quillmark: help: unexpected argument 'fmt'\nquillmark: see 'quillmark help help'\n"},
    };
    for (const auto& c : cases) {
        run_result r = run(c.args, dir.path());
        // Joined arguments, printed when an assertion fails. The cases run through the same
        // assertions, so without this label a failure would not tell which command line caused it.
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        // Status 2 stands for a request the program does not accept. Status 1 is what other tests
        // expect for a well-formed request that meets a bad or missing file, so the two must not
        // be merged.
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_EQ(r.err, c.err) << shown;
    }
    EXPECT_EQ(read_file(dir / "tiny.are"), tiny_area);
}

TEST(BatchCommandLine, HelpAndVersion) {
    temp_dir dir;
    run_result version = run({"--version"}, dir.path());
    EXPECT_EQ(version.status, 0);
    // QM_VERSION is joined to the text around it by adjacent literals, so it has to expand to a
    // string literal. The equality also rules out further lines in the version output.
    EXPECT_EQ(version.out, "quillmark " QM_VERSION "\n");

    run_result help = run({"--help"}, dir.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // The command comes first in the usage line.
    EXPECT_EQ(help.out.rfind("Usage: quillmark COMMAND [OPTIONS] FILE...\n       quillmark [FILE.are]\n", 0), 0u)
        << help.out;
    // Apart from the two usage lines that open the help, its text is checked by pieces: wording
    // around these may change freely, but a command or example dropped from the top-level help
    // fails here.
    for (const char* s : {"check", "fmt", "renumber", "map", "help", "--version",
                          "quillmark renumber castle.are 12=40 13=41", "quillmark map castle.are -o castle.svg"})
        EXPECT_NE(help.out.find(s), std::string::npos) << s << "\n" << help.out;
    // The three spellings must give identical bytes, so `help` without an argument has to take the
    // same path as the option and not print a variant.
    for (const std::vector<std::string>& same : {std::vector<std::string>{"help"}, std::vector<std::string>{"-h"}})
        EXPECT_EQ(run(same, dir.path()).out, help.out) << same[0];

    // Each command's help: its usage, its options, its own examples and
    // none of the others'.
    const struct {
        const char* command;
        // Pieces that must be in the command's help and pieces that must not. The second list
        // catches text leaking from another command's page. For `check` it also holds `not-saved`,
        // the id that `--ignore` refuses as no problem of check, so the help must not list it
        // among those it accepts.
        std::vector<const char*> has, lacks;
    } commands[] = {
        {"check",
         {"Usage: quillmark check [OPTIONS] [FILE.are | DIR]...", "--refs", "--quiet", "--werror", "--ignore ID",
          "--format FORMAT", "--lists DIR", "quillmark check --format github", "unknown-spell", "reset-missing-mob"},
         {"renumber castle.are", "fmt --check", "not-saved"}},
        {"fmt",
         {"Usage: quillmark fmt [OPTIONS] FILE.are | DIR...", "--check", "--diff", "quillmark fmt --diff castle.are",
          "patch -p0"},
         {"renumber castle.are", "check --refs", "--werror"}},
        {"renumber", {"Usage: quillmark renumber [OPTIONS] FILE.are OLD=NEW...", "12=13 13=12", "--lists DIR"},
         {"fmt --check", "check --refs"}},
        {"map",
         {"Usage: quillmark map [OPTIONS] FILE.are", "-o,--output OUT.svg", "--room VNUM", "--lists DIR",
          "quillmark map castle.are -o castle.svg", "--room 3001 > midgaard.svg"},
         {"fmt --check", "renumber castle.are", "check --refs"}},
    };
    for (const auto& c : commands) {
        run_result own = run({c.command, "--help"}, dir.path());
        EXPECT_EQ(own.status, 0) << c.command;
        EXPECT_EQ(own.err, "") << c.command;
        // `rfind(text, 0)` can match at position 0 alone, which makes it a test of how the output
        // starts. The same idiom is used for prefixes throughout these tests.
        EXPECT_EQ(own.out.rfind("Usage: quillmark ", 0), 0u) << own.out;
        for (const char* s : c.has) EXPECT_NE(own.out.find(s), std::string::npos) << c.command << ": " << s << "\n" << own.out;
        for (const char* s : c.lacks) EXPECT_EQ(own.out.find(s), std::string::npos) << c.command << ": " << s << "\n" << own.out;
        // `help NAME` and `NAME --help` are compared byte for byte, so the piece checks above hold
        // for both routes.
        run_result via_help = run({"help", c.command}, dir.path());
        EXPECT_EQ(via_help.status, 0);
        EXPECT_EQ(via_help.out, own.out) << c.command;
    }
}

TEST(BatchCommandLine, AFileTheEditorCannotOpenIsRefusedBeforeTheScreenStarts) {
    temp_dir dir;
    // A directory with the ending of an area file: the name looks right and the path exists, so
    // the refusal has to come from looking at what kind of file it is.
    fs::create_directory(dir / "folder.are");
    run_result missing = run({"missing.are"}, dir.path());
    // The request is well formed and the file is at fault, hence 1 and not the 2 of bad usage.
    // `run` gives the program no terminal, and the exact text of standard error shows that nothing
    // but this one line was written there.
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "quillmark: cannot open missing.are: No such file or directory\n");
    run_result folder = run({"folder.are"}, dir.path());
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(folder.err, "quillmark: cannot open folder.are: not an ordinary file\n");
    // "--" ends the options: a file name that starts with a dash.
    run_result dashed = run({"--", "-x.are"}, dir.path());
    EXPECT_EQ(dashed.status, 1);
    EXPECT_EQ(dashed.err, "quillmark: cannot open -x.are: No such file or directory\n");
}

TEST(BatchCommandLine, AFileNameOpensTheEditorWithThatAreaLoaded) {
    if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
    temp_dir dir;
    for (const auto& e : fs::directory_iterator(QM_DATA_DIR))
        if (e.path().extension() == ".LST") fs::copy_file(e.path(), dir / e.path().filename().string());
    write_file(dir / "tiny.are", tiny_area);
    tmux_session t(std::string(QM_BINARY) + " tiny.are", dir.path().string());
    ASSERT_TRUE(t.started());
    // Keys go to whichever screen is up at that moment, so each group of keys is sent after text
    // of the screen that takes it has appeared. Sending them earlier would make the test depend on
    // how fast the program starts and redraws.
    ASSERT_TRUE(t.wait_for("Walk-Through Mode", 10000)) << t.capture();
    // The walk-through starts in the first room of the loaded area.
    t.send_keys("Down Down Down Down Enter");
    ASSERT_TRUE(t.wait_for("[1200] The Gate", 5000)) << t.capture();
    EXPECT_NE(t.capture().find("A guard stands here."), std::string::npos) << t.capture();
    t.send_literal("quit");
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("Create a New Area", 5000)) << t.capture();
    t.send_keys("Escape");
    // Escape is also the first byte of the sequences terminals send for other keys. If Enter
    // followed at once, the two could be read as a single Alt key press, so the pause lets Escape
    // be taken by itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("Save Current Area First", 5000)) << t.capture();
    t.send_keys("n");
    ASSERT_TRUE(t.wait_exit(10000)) << t.capture();
    EXPECT_EQ(t.exit_status(), 0);
    // The answer to the save question was no, so opening the area, walking through it and leaving
    // must not have changed a byte of the file.
    EXPECT_EQ(read_file(dir / "tiny.are"), tiny_area);
}

// ---- fmt ----

TEST(BatchFormat, RewritesInCanonicalFormOnceAndThenLeavesTheFileAlone) {
    temp_dir dir;
    const std::string hand = hand_written_tiny();
    write_file(dir / "tiny.are", hand);
    ::chmod((dir / "tiny.are").c_str(), 0640);

    // `--check` runs first, while the file is still in its hand-written form: it has to report the
    // file with status 1 and leave it unwritten. The plain `fmt` below then has the same work
    // still to do.
    run_result would = run({"fmt", "--check", "tiny.are"}, dir.path());
    EXPECT_EQ(would.status, 1);
    EXPECT_EQ(would.out, "tiny.are: would be reformatted\n");
    EXPECT_EQ(read_file(dir / "tiny.are"), hand);

    run_result done = run({"fmt", "tiny.are"}, dir.path());
    EXPECT_EQ(done.status, 0);
    EXPECT_EQ(done.out, "tiny.are: reformatted\n");
    EXPECT_EQ(done.err, "");
    EXPECT_EQ(read_file(dir / "tiny.are"), tiny_area);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "tiny.are").c_str(), &st), 0);
    // A save that renames a new file into place gives it the mode of the new file unless the old
    // one is carried over, so 0640 has to survive. The mask drops the file type bits of `st_mode`
    // and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"tiny.are"});   // no temporary file left

    // A file in canonical form is not written again.
    const ino_t inode = st.st_ino;
    run_result again = run({"fmt", "tiny.are"}, dir.path());
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "");
    ASSERT_EQ(::stat((dir / "tiny.are").c_str(), &st), 0);
    // A rename into place would give the name another inode. An unchanged number therefore shows
    // that no such save took place, which comparing the text alone could not tell, as a rewrite
    // would produce the same bytes.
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
    // The expected text is the canonical form with a CR before each LF. Both the layout and the
    // line ends are compared: a save that turned the file to LF, or left a single line without its
    // CR, would fail.
    EXPECT_EQ(read_file(dir / "crlf.are"), with_crlf(tiny_area));
    EXPECT_EQ(run({"fmt", "--check", "crlf.are"}, dir.path()).status, 0);
}

TEST(BatchFormat, AFaultyFileIsLeftAsItIsAndTheOthersAreStillFormatted) {
    temp_dir dir;
    const std::string bad = "#AREA {1 5} X  Y~\n#MOBILES\n#1200\nguard~\n";
    write_file(dir / "bad.are", bad);
    write_file(dir / "tiny.are", hand_written_tiny());
    // The faulty file is named first, so the rewritten second file proves that the run went on
    // past the error. One failure is enough for status 1, even though the other file was saved.
    run_result r = run({"fmt", "bad.are", "tiny.are"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "bad.are:5: error: End of File inside a String (missing '~') [read-fault]\n"
                     "tiny.are: reformatted\n");
    EXPECT_EQ(read_file(dir / "bad.are"), bad);
    EXPECT_EQ(read_file(dir / "tiny.are"), tiny_area);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"bad.are", "tiny.are"}));
}

TEST(BatchFormat, DiffShowsWhatWouldChangeAndWritesNothing) {
    temp_dir dir;
    copy_lists(dir.path());
    // One reset line without its comment: one hunk with three lines of
    // context on each side.
    const std::string plain = "M 0 1200 1 1200  * a guard -> The Gate\n";
    const std::string bare = replaced(tiny_area, plain, "M 0 1200 1 1200\n");
    const long at = line_of(tiny_area, plain);
    const std::string hunk = "@@ -" + std::to_string(at - 3) + ",7 +" + std::to_string(at - 3) +
                             ",7 @@\n \n #RESETS\n * The guard first, with his key\n-M 0 1200 1 1200\n+M 0 1200 1 "
                             "1200  * a guard -> The Gate\n E 0 1200 1 0  * a brass key\n O 0 1201 1 1201  * a chest "
                             "-> The Hall\n P 0 1202 1 1201  * a red potion -> a chest\n";
    // With `--diff` the diff has standard output to itself and the "would be reformatted" lines
    // move to standard error, so the output can be piped to patch. In the CR LF case the CRs
    // belong to the quoted file lines and not to the diff: its `---`, `+++` and `@@` lines end in
    // a plain LF, which is why `replaced` takes the CR off the hunk header again.
    const struct {
        const char* what;
        std::string text, diff, err;
    } cases[] = {
        {"LF", bare, "--- tiny.are\n+++ tiny.are\n" + hunk, "tiny.are: would be reformatted\n"},
        // Each line keeps its CR.
        {"CR LF", with_crlf(bare), "--- tiny.are\n+++ tiny.are\n" + replaced(with_crlf(hunk), "@@\r\n", "@@\n"),
         "tiny.are: would be reformatted\n"},
        // A file that mixes line ends gets those of its first line.
        {"mixed", replaced(with_crlf(tiny_area), "#ROOMS\r\n", "#ROOMS\n"),
         "--- tiny.are\n+++ tiny.are\n@@ -" + std::to_string(line_of(tiny_area, "#ROOMS") - 3) + ",7 +" +
             std::to_string(line_of(tiny_area, "#ROOMS") - 3) + ",7 @@\n #0\r\n \r\n \r\n-#ROOMS\n+#ROOMS\r\n #1200\r\n "
             "The Gate~\r\n A gate.\r\n",
         "tiny.are: would be reformatted (every line end becomes CR LF)\n"},
    };
    for (const auto& c : cases) {
        write_file(dir / "tiny.are", c.text);
        // Adding `--check` to `--diff` must change nothing: both forms report, exit with 1 when a
        // file differs and leave the file alone.
        for (const std::vector<std::string>& args : {std::vector<std::string>{"fmt", "--diff", "tiny.are"},
                                                     std::vector<std::string>{"fmt", "--check", "--diff", "tiny.are"}}) {
            run_result r = run(args, dir.path());
            EXPECT_EQ(r.status, 1) << c.what;
            EXPECT_EQ(r.out, c.diff) << c.what;
            EXPECT_EQ(r.err, c.err) << c.what;
            EXPECT_EQ(read_file(dir / "tiny.are"), c.text) << c.what;
        }
    }

    // A whole reformatting applies with patch and gives what fmt writes.
    write_file(dir / "tiny.are", hand_written_tiny());
    write_file(dir / "crlf.are", with_crlf(hand_written_tiny()));
    write_file(dir / "clean.are", tiny_area);
    write_file(dir / "bad.are", "#AREA {1 5} X  Y~\n\n#BOGUS\n");
    // Four files in one run: two that differ, one that cannot be read and one already in canonical
    // form. The canonical one appears on neither stream, and the read error joins the names on
    // standard error in the order of the arguments instead of going into the diff.
    run_result all = run({"fmt", "--diff", "tiny.are", "bad.are", "clean.are", "crlf.are"}, dir.path());
    EXPECT_EQ(all.status, 1);
    EXPECT_EQ(all.err, "tiny.are: would be reformatted\nbad.are:3: error: Unknown Block Type [read-fault]\n"
                       "crlf.are: would be reformatted\n");
    EXPECT_EQ(all.out.rfind("--- tiny.are\n+++ tiny.are\n@@ -1,", 0), 0u) << all.out;
    EXPECT_NE(all.out.find("\n--- crlf.are\n+++ crlf.are\n@@ -1,"), std::string::npos) << all.out;
    // The skip comes after the checks that need nothing but the program, so those still run on a
    // machine without patch.
    if (std::system("command -v patch >/dev/null 2>&1") != 0) GTEST_SKIP() << "GNU patch is not installed";
    write_file(dir / "fmt.diff", all.out);
    // The diff headers carry the plain file names without a leading folder, so patch needs `-p0`
    // and has to run in the directory of the files. `--binary` stops it from treating CRs
    // specially, without which the CR LF file might not come out byte for byte.
    const std::string apply = "cd '" + dir.path().string() + "' && patch -s -p0 --binary < fmt.diff";
    ASSERT_EQ(std::system(apply.c_str()), 0);
    EXPECT_EQ(read_file(dir / "tiny.are"), tiny_area);
    EXPECT_EQ(read_file(dir / "crlf.are"), with_crlf(tiny_area));
}

TEST(BatchFormat, AFolderStandsForItsAreaFiles) {
    temp_dir dir;
    copy_lists(dir.path());
    fs::create_directories(dir / "areas");
    write_file(dir / "areas" / "one.are", hand_written_tiny());
    write_file(dir / "areas" / "two.are", tiny_area);
    run_result r = run({"fmt", "areas"}, dir.path());
    EXPECT_EQ(r.status, 0);
    // The file is named with the folder as given on the command line in front. The second file was
    // canonical already, so it gets no line.
    EXPECT_EQ(r.out, "areas/one.are: reformatted\n");
    EXPECT_EQ(read_file(dir / "areas" / "one.are"), tiny_area);
    fs::create_directories(dir / "empty");
    run_result empty = run({"fmt", "empty"}, dir.path());
    // A folder without area files is not a failure: the user gets a note on standard error and
    // status 0.
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.err, "quillmark: note: no area files (*.are) in empty\n");
}

// Names and mappings given on the command line reach the terminal too.
TEST(BatchCommandLine, ControlBytesInArgumentsAreShownAsEscapes) {
    temp_dir dir;
    copy_lists(dir.path());
    // A file name holding a terminal sequence that sets the window title, from ESC `]` up to the
    // BEL byte. A hex escape in a C++ literal swallows as many hex digits as follow it, so the
    // character after `\x07` must not be one of 0-9 or a-f; `v` ends it.
    const std::string name = "e\x1b]0;owned\x07vil.are";
    write_file(dir / name, hand_written_tiny());
    run_result would = run({"fmt", "--check", name}, dir.path());
    EXPECT_EQ(would.out, "e\\x1b]0;owned\\x07vil.are: would be reformatted\n");
    run_result mapping = run({"renumber", name, "12=\x1b[4"}, dir.path());
    EXPECT_EQ(mapping.status, 2);
    EXPECT_EQ(mapping.err, "quillmark: renumber: '12=\\x1b[4' is not a block mapping OLD=NEW (for example 12=40)\n");
    run_result open = run({"\x1b[2Jgone.are"}, dir.path());
    EXPECT_EQ(open.err, "quillmark: cannot open \\x1b[2Jgone.are: No such file or directory\n");
    // The command line parser's complaints repeat what was given.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"check", "--lists", "\x1b[2Jx", name},
                                                 std::vector<std::string>{"--fr\x1b[2Job"},
                                                 std::vector<std::string>{"check", "--fr\x1b[2Job"},
                                                 std::vector<std::string>{"chec\x1b[2J"}}) {
        run_result bad = run(args, dir.path());
        EXPECT_EQ(bad.status, 2) << bad.err;
        // Only the treatment of the bytes is checked here, not the wording: the ESC has to show up
        // as the four characters `\x1b`, and no raw ESC may be left anywhere in the message,
        // wherever the parser repeats the argument.
        EXPECT_NE(bad.err.find("\\x1b[2J"), std::string::npos) << bad.err;
        EXPECT_EQ(bad.err.find('\x1b'), std::string::npos) << bad.err;
        EXPECT_EQ(bad.err.rfind("quillmark: ", 0), 0u) << bad.err;
    }
}

// A write past the file-size limit (ulimit -f) fails like any other: the
// command says so, the file keeps its old text and no temporary file stays.
TEST(BatchFormat, AFileSizeLimitFailsTheSaveLikeAnyOtherWriteFault) {
    const std::string hand = hand_written_tiny();
    // Guards the premise of the test. If the area text fitted into 512 bytes, the save would stay
    // below the limit and succeed, and nothing about a failing write would be tested.
    ASSERT_GT(tiny_area.size(), 512u);
    const auto limited = [] {
        // Soft and hard limit, in bytes. `run` calls this in the child after redirecting its
        // output, and resource limits survive exec, so the test process itself stays unlimited.
        // The limit covers the captured output files too: the message the program prints has to
        // stay under 512 bytes to be seen whole.
        const struct rlimit limit = {512, 512};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"fmt", "tiny.are"}, std::vector<std::string>{"renumber", "tiny.are", "12=40"}}) {
        temp_dir dir;
        write_file(dir / "tiny.are", hand);
        run_result r = run(args, dir.path(), limited);
        // Crossing the limit raises SIGXFSZ, which by default ends the process. No signal here
        // means the program got past it and saw the failed write as an error, which it then
        // reports as "File too large".
        EXPECT_EQ(r.signal, 0) << args[0];
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_EQ(r.out, "tiny.are: error: not saved: File too large [not-saved]\n") << args[0];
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
        // Whether the file gets a second hard link before the save, which decides between the two
        // ways of saving named above.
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
        // The batch functions are called directly in a forked child instead of running the
        // program: the injected signal is state of this process, and exec would start with fresh
        // memory. The fork keeps the signal from ending the test itself. `_exit` leaves without
        // running the exit handlers inherited from the test; its status 0 marks a child that
        // outlived the signal, and the check after `waitpid` rejects that.
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
            inject_save_signal(save_step::write, c.signal);
            format_options options;
            options.lists_dir = QM_DATA_DIR;
            if (c.renumber)
                batch_renumber("tiny.are", {"12=40"}, options);
            else
                batch_format({"tiny.are"}, options);
            ::_exit(0);
        }
        int wstatus = 0;
        ASSERT_EQ(::waitpid(pid, &wstatus, 0), pid);
        // The process has to die of the signal itself and not turn it into an exit status, so that
        // a shell or script that started it can tell it was interrupted.
        EXPECT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == c.signal) << c.what << " " << wstatus;
        const std::vector<std::string> expected =
            c.linked ? std::vector<std::string>{"other.are", "tiny.are"} : std::vector<std::string>{"tiny.are"};
        EXPECT_EQ(dir.names(), expected) << c.what;
        // The whole new text is there.
        const std::string saved = read_file(dir / "tiny.are");
        // For renumber the full expected text is not spelled out. A changed vnum near the start
        // and the closing `#$` at the end are looked for instead, so an unsaved or a cut-off file
        // would both fail.
        if (c.renumber) {
            EXPECT_NE(saved.find("#4000\nguard~"), std::string::npos) << c.what << "\n" << saved;
            EXPECT_NE(saved.find("\n#$\n"), std::string::npos) << c.what << "\n" << saved;
        } else {
            EXPECT_EQ(saved, tiny_area) << c.what;
        }
        if (c.linked) {
            // Both names must still lead to the same new text. A rename would have replaced one
            // name and left the old text under the other.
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
    // A piece for each kind of place that holds a vnum: the mobile and room headings, the key of
    // the chest, the key and target of a door, the resets, the shop keeper and the special. `0 0
    // 3001` has to stay as it is, since it leads into block 30, which was not mapped. `40 8 0`
    // shows the first number of a room's line following the block.
    for (const char* s : {"#4000\nguard~", "#4001\nThe Hall~", "50~ 5~ 4000~ 0~", "1 4000 4001\n", "0 0 3001\n",
                          "40 8 0\n", "M 0 4000 1 4000  * a guard -> The Gate\n", "P 0 4002 1 4001",
                          "4001  10 0 0 0 0  120 80  0 23  * a clerk\n", "M 4000 spec_guard"})
        EXPECT_NE(moved.find(s), std::string::npos) << s << "\n" << moved;
    // Finds four-digit numbers from 1200 to 1299 that were left behind. The word boundaries let
    // other numbers that begin with 12 pass, such as the 120 in the shop line.
    EXPECT_FALSE(std::regex_search(moved, std::regex("\\b12[0-9][0-9]\\b"))) << moved;
    EXPECT_EQ(run({"fmt", "--check", "tiny.are"}, dir.path()).status, 0);

    // Going back must restore the starting bytes, so a reference that was missed or moved twice on
    // the way out would show here as well.
    ASSERT_EQ(run({"renumber", "tiny.are", "40=12"}, dir.path()).status, 0);
    EXPECT_EQ(read_file(dir / "tiny.are"), tiny_area);

    // Two blocks may trade places: neither stays where the other goes.
    ASSERT_EQ(run({"renumber", "tiny.are", "12=30", "30=12"}, dir.path()).status, 0);
    // The mappings must apply at the same time. One after the other, 1200 would become 3000 and
    // then 1200 again. Together, guard 1200 becomes 3000 while the exit to 3001 becomes 1201. The
    // same swap a second time is its own inverse.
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
    // A block is a vnum divided by 100, and the last two digits are kept. That explains the
    // refusals: with 12 and 30 both going to 40, rooms 1201 and 3001 would both become 4001, and
    // with 12=0 vnum 1200 would become 0, the number that closes a block as `#0`.
    const case_t cases[] = {
        // Block 30 holds room 3001, which an exit of the file leads to.
        {{"12=30"}, "tiny.are: error: block 30 is already in use [renumber-refused]\n"},
        {{"13=40"}, "tiny.are: error: block 13 holds no vnum of the file [renumber-refused]\n"},
        {{"12=40", "30=40"}, "tiny.are: error: blocks 12 and 30 would both become block 40 [renumber-refused]\n"},
        {{"12=0"}, "tiny.are: error: vnum 1200 would become 0, which ends its block in the file [renumber-refused]\n"},
    };
    // One directory serves all the cases, so each refusal also has to leave the file fit for the
    // next one.
    temp_dir dir;
    write_file(dir / "tiny.are", tiny_area);
    for (const case_t& c : cases) {
        std::vector<std::string> args = {"renumber", "tiny.are"};
        args.insert(args.end(), c.mappings.begin(), c.mappings.end());
        run_result r = run(args, dir.path());
        // These mappings are well formed and fail against the content of the file. They still
        // count as a bad request, status 2, but the message goes to standard output in the form of
        // a file problem.
        EXPECT_EQ(r.status, 2) << c.out;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(read_file(dir / "tiny.are"), tiny_area) << c.out;
        EXPECT_EQ(dir.names(), std::vector<std::string>{"tiny.are"});
    }
}

TEST(BatchRenumber, MalformedMappingsAreBadUsage) {
    temp_dir dir;
    write_file(dir / "tiny.are", tiny_area);
    // The last case differs from the others: each of its mappings is fine alone, but block 12
    // cannot go to two places.
    const std::vector<std::vector<std::string>> cases = {
        {"12-40"}, {"12="}, {"=40"}, {"12=4x"}, {"12=327"}, {"12=40", "12=41"},
    };
    for (const auto& mappings : cases) {
        std::vector<std::string> args = {"renumber", "tiny.are"};
        args.insert(args.end(), mappings.begin(), mappings.end());
        run_result r = run(args, dir.path());
        EXPECT_EQ(r.status, 2) << mappings.front();
        EXPECT_EQ(r.out, "") << mappings.front();
        // Which complaint is made is left open; it has to come from renumber and go to standard
        // error, with standard output empty.
        EXPECT_EQ(r.err.rfind("quillmark: renumber: ", 0), 0u) << r.err;
        EXPECT_EQ(read_file(dir / "tiny.are"), tiny_area);
    }
    // A file the reader rejects is a problem with the file, not with the request.
    write_file(dir / "bad.are", "#AREA {1 5} X  Y~\n\n#BOGUS\n");
    run_result bad = run({"renumber", "bad.are", "12=40"}, dir.path());
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "bad.are:3: error: Unknown Block Type [read-fault]\n");
}

// ---- the corpus ----

namespace {

// Every .are file under the corpus, sorted; empty when there is no corpus.
std::vector<fs::path> corpus_files() {
    // A QM_CORPUS that is set but empty counts as unset, and the built-in location is used.
    const char* env = std::getenv("QM_CORPUS");
    const fs::path root = env && *env ? env : QM_DEFAULT_CORPUS;
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code argument a missing folder gives false instead of an exception, so a
    // machine without the corpus gets an empty list, which the test turns into a skip.
    if (!fs::is_directory(root, ec)) return files;
    for (const auto& e : fs::recursive_directory_iterator(root, ec))
        if (e.is_regular_file() && e.path().extension() == ".are") files.push_back(e.path());
    // Directory order is unspecified. Sorting gives the copies the same numbers from run to run,
    // so a failure names the same file again.
    std::sort(files.begin(), files.end());
    return files;
}


}  // namespace

// The steps build on one another and their order matters. Warnings are taken from the originals,
// `--check` and `--diff` run on copies still unformatted, then `fmt` rewrites the copies, and the
// last part compares the result with what was seen before. The originals are only read.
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
    // Takes the names by value, so the lists stay as they are for later runs. Calls nest from the
    // inside out: `with("check", with("--refs", originals))` gives check, --refs and then the
    // files.
    auto with = [](const char* command, std::vector<std::string> names) {
        names.insert(names.begin(), command);
        return names;
    };

    // Every file loads: the only lines are warnings about what was kept,
    // each with its line and id, with or without --refs.
    const std::regex warning_line("([^:]+):([0-9]+): warning: (.*) \\[[a-z-]+\\]");
    run_result check = run(with("check", originals), dir.path());
    EXPECT_EQ(check.status, 0) << check.out;
    const std::vector<std::string> warnings = output_lines(check.out);
    // The summary is derived from the output: one line per warning, so its count must equal the
    // number of lines. The note about the lists comes first because this directory has no list
    // files.
    EXPECT_EQ(check.err, lists_from_data + std::to_string(files.size()) + " files, 0 errors, " +
                             std::to_string(warnings.size()) + " warnings\n");
    for (const std::string& l : warnings) EXPECT_TRUE(std::regex_match(l, warning_line)) << l;
    run_result refs = run(with("check", with("--refs", originals)), dir.path());
    EXPECT_EQ(refs.status, 0);
    // Strictly more, so the corpus must hold at least one finding that `--refs` alone brings up.
    EXPECT_GT(output_lines(refs.out).size(), warnings.size());
    for (const std::string& l : output_lines(refs.out)) EXPECT_TRUE(std::regex_match(l, warning_line)) << l;

    // fmt --check names exactly the files that fmt then rewrites.
    std::vector<std::string> check_copies = copies;
    check_copies.insert(check_copies.begin(), "--check");
    run_result before = run(with("fmt", check_copies), dir.path());
    std::vector<std::string> differ;
    for (const std::string& l : output_lines(before.out)) {
        const std::string tail = ": would be reformatted";
        // Cuts the fixed ending off the line to get the file name. The length is compared first
        // because the subtraction is unsigned and would wrap for a shorter line; such a line gives
        // an empty name, which the check below rejects.
        const std::string name = l.size() > tail.size() ? l.substr(0, l.size() - tail.size()) : "";
        EXPECT_TRUE(l.size() > tail.size() && l.compare(name.size(), tail.size(), tail) == 0 &&
                    std::find(copies.begin(), copies.end(), name) != copies.end())
            << l;
        differ.push_back(name);
    }
    EXPECT_EQ(before.status, differ.empty() ? 0 : 1);
    EXPECT_EQ(before.err, "");

    // fmt --diff names the same files on standard error and gives the diff
    // on standard output, which patch applies to copies of the originals.
    run_result diff = run(with("fmt", with("--diff", copies)), dir.path());
    EXPECT_EQ(diff.status, before.status);
    // The lines that `--check` printed to standard output, in the same order, now on standard
    // error.
    EXPECT_EQ(diff.err, before.out);
    // A missing patch leaves out the comparisons that need it instead of skipping the test, since
    // the rest does not depend on it.
    const bool have_patch = std::system("command -v patch >/dev/null 2>&1") == 0;
    if (have_patch) {
        fs::create_directory(dir / "patched");
        // Copied from the originals under the numbered names, because those are the names in the
        // diff headers. The folder stays apart from the copies that `fmt` rewrites next, so the
        // two results can be compared.
        for (size_t i = 0; i < files.size(); ++i) fs::copy_file(files[i], dir / "patched" / copies[i]);
        write_file(dir / "patched" / "fmt.diff", diff.out);
        const std::string apply = "cd '" + (dir / "patched").string() + "' && patch -s -p0 --binary < fmt.diff";
        EXPECT_EQ(std::system(apply.c_str()), 0);
    }

    run_result formatted = run(with("fmt", copies), dir.path());
    EXPECT_EQ(formatted.status, 0) << formatted.out;
    std::string rewritten;
    for (const std::string& name : differ) rewritten += name + ": reformatted\n";
    EXPECT_EQ(formatted.out, rewritten);
    // Checks the report in both directions: a file that changed must have been named, and a named
    // file must have changed. Where patch ran, its result has to equal what `fmt` wrote.
    for (size_t i = 0; i < files.size(); ++i) {
        const bool changed = read_file(dir / copies[i]) != read_file(files[i]);
        const bool named = std::find(differ.begin(), differ.end(), copies[i]) != differ.end();
        EXPECT_EQ(changed, named) << copies[i];
        if (have_patch) {
            EXPECT_EQ(read_file(dir / "patched" / copies[i]), read_file(dir / copies[i])) << copies[i];
        }
    }

    // Formatted, every file is clean, and check sees what it saw before
    // (at other lines), except the second lines of a kind for one mobile:
    // the save kept the line that counts and dropped the others.
    run_result after = run(with("fmt", check_copies), dir.path());
    EXPECT_EQ(after.status, 0) << after.out;
    EXPECT_EQ(after.out, "");
    run_result check_after = run(with("check", copies), dir.path());
    EXPECT_EQ(check_after.status, 0);
    // Reduces a warning to file and message, as formatting moves lines: `0-a.are:12: warning: text
    // [some-id]` becomes `0-a.are: text`. A line of another form is kept whole, so it shows up as
    // a difference instead of vanishing.
    auto without_line = [&](const std::string& l) {
        std::smatch m;
        return std::regex_match(l, m, warning_line) ? m[1].str() + ": " + m[3].str() : l;
    };
    // The first check ran on the originals and the last on the copies, so the path at the start of
    // each old warning is exchanged for the name of its copy. The colon in the search keeps a path
    // from matching a longer one that begins with it. Both runs got the files in the same order,
    // so the lists are compared in order too.
    std::vector<std::string> expected, got;
    for (const std::string& l : warnings)
        if (l.find("[mobile-line-repeated]") == std::string::npos)
            for (size_t i = 0; i < files.size(); ++i)
                if (l.rfind(originals[i] + ":", 0) == 0)
                    expected.push_back(without_line(copies[i] + l.substr(originals[i].size())));
    for (const std::string& l : output_lines(check_after.out)) got.push_back(without_line(l));
    EXPECT_EQ(got, expected);
}
