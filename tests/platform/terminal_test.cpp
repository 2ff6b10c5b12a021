// The terminal backend in a real terminal (tmux), driven through a small
// probe program that paints a framed box and shows the bytes of each key.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "support/tmux_session.h"

namespace {

#ifdef QM_PROBE
const std::string probe = QM_PROBE;
#else
const std::string probe;
#endif

#define NEED_TMUX()                                              \
    do {                                                         \
        if (probe.empty())                                       \
            GTEST_SKIP() << "the probe program was not built";   \
        if (!tmux_session::available())                          \
            GTEST_SKIP() << "tmux is not installed";             \
    } while (0)

std::string line_of(const std::string& capture, int row)
{
    std::istringstream in(capture);
    std::string line;
    for (int i = 1; std::getline(in, line); ++i)
        if (i == row)
            return line;
    return "";
}

// The terminal is back in line mode: canonical input, echo, signals from
// the keyboard, CR to NL on input, output processing.
void expect_line_mode(const std::string& stty)
{
    std::set<std::string> words;
    std::istringstream in(stty);
    for (std::string w; in >> w;)
        words.insert(w);
    for (const char* mode : {"icanon", "echo", "isig", "icrnl", "opost"})
        EXPECT_TRUE(words.count(mode)) << mode << " is not set:\n" << stty;
}

const char* const frame_rows[] = {
    "                             ╔═══════════════════╗",
    "                             ║                   ║",
    "                             ║ probe ready       ║",
    "                             ║                   ║",
    "                             ║ ↑↓√╠╣             ║",
};

TEST(terminal, paints_glyphs_and_colours_and_restores_line_mode)
{
    NEED_TMUX();
    tmux_session t("TERM=xterm-256color " + probe);
    ASSERT_TRUE(t.wait_for("probe ready")) << t.capture();
    const std::string text = t.capture();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(line_of(text, 8 + i), frame_rows[i]) << text;
    EXPECT_EQ(line_of(text, 18), "                             ╚═══════════════════╝");
    // Black on black is meant to be hidden: it shows as a blank.
    EXPECT_EQ(line_of(text, 20), " BCDEFGHIJKLMNOPQ");
    // The bottom-right cell is painted and nothing scrolled.
    EXPECT_EQ(line_of(text, 25), std::string(79, ' ') + "Z");

    const std::string colours = t.capture(true);
    EXPECT_NE(colours.find("\x1b[36m║"), std::string::npos) << "frame in cyan";
    EXPECT_NE(colours.find("\x1b[93mprobe ready"), std::string::npos) << "yellow is bright";
    // Black is the terminal's own background: no cell asks for black behind it.
    EXPECT_EQ(colours.find("\x1b[40m"), std::string::npos) << "no explicit black background";
    // DOS colour order on row 20: (black), blue, green, cyan, red, magenta,
    // brown, grey; then black on grey.
    EXPECT_NE(line_of(colours, 20).find("\x1b[34mB\x1b[32mC\x1b[36mD\x1b[31mE\x1b[35mF"
                                        "\x1b[33mG\x1b[37mH\x1b[90mI\x1b[94mJ"),
              std::string::npos)
        << line_of(colours, 20);
    EXPECT_NE(line_of(colours, 20).find("\x1b[30m\x1b[47mQ"), std::string::npos) << line_of(colours, 20);

    t.send_keys("o q");
    ASSERT_TRUE(t.wait_exit()) << t.capture();
    EXPECT_EQ(t.exit_status(), 0);
    expect_line_mode(t.stty_after());
    // Output written while the screen was up shows once it is gone.
    EXPECT_TRUE(t.wait_for("held line\nprobe says goodbye")) << t.capture();
}

TEST(terminal, keys_decode_to_the_bytes_the_program_reads)
{
    NEED_TMUX();
    const struct {
        const char* keys;  // tmux key names
        const char* bytes;
    } cases[] = {
        {"Up Down Left Right", "0 72 0 80 0 75 0 77"},
        {"PageUp PageDown Home End", "0 73 0 81 0 71 0 79"},
        {"IC DC F1 F2 F10", "0 82 0 83 0 59 0 60 0 68"},
        {"Enter C-m C-j Tab", "13 13 13 9"},
        {"BSpace C-h", "8 8"},
        {"a Z ~ C-c C-s", "97 90 126 3 19"},
        {"F11 F12 a", "97"},  // keys with no byte of their own are dropped
        // The numeric keypad gives what it shows, not escape sequences.
        {"KP0 KP5 KP9 KPEnter", "48 53 57 13"},
        {"KP* KP+ KP- KP/ KP.", "42 43 45 47 46"},
    };
    // The terminal descriptions differ in which keypad keys they name.
    for (const char* term : {"", "TERM=xterm-256color "}) {
        SCOPED_TRACE(term);
        tmux_session t(term + probe);
        ASSERT_TRUE(t.wait_for("probe ready")) << t.capture();
        for (const auto& c : cases) {
            // Full stops around each case mark where it starts and ends.
            t.send_keys(". .");
            t.send_keys(c.keys);
            t.send_keys(". .");
            const std::string want = "46 46 " + std::string(c.bytes) + " 46 46";
            EXPECT_TRUE(t.wait_for(want, 3000)) << c.keys << "\n" << line_of(t.capture(), 22);
        }
        // What other terminals send for the same keys, whatever TERM says.
        const struct {
            const char* sent;
            const char* bytes;
        } foreign[] = {
            {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~", "0 71 0 79 0 71 0 79"},
            {"\x1b[H\x1b[F\x1bOH\x1bOF", "0 71 0 79 0 71 0 79"},
            {"\x1b[A\x1bOB\x1b[5~\x1b[6~\x1b[3~", "0 72 0 80 0 73 0 81 0 83"},
            {"\x1bOP\x1b[11~\x1b[[A\x1b[21~\x1bOM", "0 59 0 59 0 59 0 68 13"},
        };
        for (const auto& f : foreign) {
            t.send_keys(". .");
            t.send_literal(f.sent);
            t.send_keys(". .");
            const std::string want = "46 46 " + std::string(f.bytes) + " 46 46";
            EXPECT_TRUE(t.wait_for(want, 3000)) << f.bytes << "\n" << line_of(t.capture(), 22);
        }
        // Typed characters beyond ASCII arrive as their CP437 bytes.
        t.send_literal("é╔");
        EXPECT_TRUE(t.wait_for("46 46 130 201")) << line_of(t.capture(), 22);
        t.send_keys("q");
        ASSERT_TRUE(t.wait_exit());
        EXPECT_EQ(t.exit_status(), 0);
    }
}

std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(terminal, a_repaint_sends_only_the_cells_that_changed)
{
    NEED_TMUX();
    tmux_session t("TERM=xterm-256color " + probe);
    ASSERT_TRUE(t.wait_for("probe ready")) << t.capture();
    char dir[] = "/tmp/qm-pipe-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string sent = std::string(dir) + "/sent";
    // Everything the program writes to the terminal from now on.
    t.tmux({"pipe-pane", "-t", "qm", "cat > " + sent});
    const auto wait_sent = [&](const std::string& text) {
        for (int i = 0; i < 150; ++i) {
            if (file_text(sent).find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    };
    // The first key fills the start of an empty row; the second adds three
    // cells to it, of which two change. A whole screen would be some two
    // thousand cells.
    t.send_keys("a");
    ASSERT_TRUE(wait_sent("keys: 97")) << file_text(sent);
    const size_t first = file_text(sent).size();
    t.send_keys("b");
    ASSERT_TRUE(wait_sent("98")) << file_text(sent);
    ASSERT_TRUE(t.wait_for("keys: 97 98"));
    const std::string all = file_text(sent);
    const std::string second = all.substr(first);
    EXPECT_LT(first, 120u) << all;
    EXPECT_LT(second.size(), 80u) << second;
    EXPECT_EQ(second.find("keys"), std::string::npos) << second;
    EXPECT_EQ(all.find("probe ready"), std::string::npos) << all;
    t.tmux({"pipe-pane", "-t", "qm"});
    t.send_keys("q");
    ASSERT_TRUE(t.wait_exit());
    std::filesystem::remove_all(dir);
}

TEST(terminal, the_cursor_is_hidden_or_shown_where_the_console_has_it)
{
    NEED_TMUX();
    tmux_session t(probe);
    ASSERT_TRUE(t.wait_for("probe ready")) << t.capture();
    const auto cursor = [&] {
        // Visibility, then the column and row counted from 1.
        std::istringstream in(t.tmux({"display-message", "-p", "-t", "qm",
                                      "#{cursor_flag} #{cursor_x} #{cursor_y}"}));
        int flag = -1, x = -1, y = -1;
        in >> flag >> x >> y;
        return std::to_string(flag) + " " + std::to_string(x + 1) + "," + std::to_string(y + 1);
    };
    const auto wait_cursor = [&](const std::string& want) {
        for (int i = 0; i < 150 && cursor() != want; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return cursor();
    };
    // The probe hides it and leaves it on column 32 of row 14.
    EXPECT_EQ(wait_cursor("0 32,14"), "0 32,14");
    t.send_keys("c");
    EXPECT_EQ(wait_cursor("1 32,14"), "1 32,14");
    t.send_keys("c");
    EXPECT_EQ(wait_cursor("0 32,14"), "0 32,14");
    t.send_keys("q");
    ASSERT_TRUE(t.wait_exit());
    // Shown again once the program has ended.
    EXPECT_EQ(cursor().substr(0, 1), "1");
}

TEST(terminal, a_lone_escape_arrives_quickly)
{
    NEED_TMUX();
    tmux_session t(probe);
    ASSERT_TRUE(t.wait_for("probe ready")) << t.capture();
    t.tmux({"set-option", "-s", "escape-time", "0"});
    const auto start = std::chrono::steady_clock::now();
    t.send_keys("Escape");
    ASSERT_TRUE(t.wait_for("keys: 27", 3000)) << line_of(t.capture(), 22);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    // The curses default would hold it for a whole second.
    EXPECT_LT(ms, 400) << "Esc took " << ms << " ms";
    t.send_keys("q");
    ASSERT_TRUE(t.wait_exit());
}

TEST(terminal, resizing_shows_a_notice_when_too_small_and_redraws)
{
    NEED_TMUX();
    tmux_session t(probe);
    ASSERT_TRUE(t.wait_for("probe ready")) << t.capture();

    // Larger: the screen stays at the top left, the rest stays blank.
    t.resize(100, 30);
    ASSERT_TRUE(t.wait_until([](const std::string& pane) {
        return std::count(pane.begin(), pane.end(), '\n') == 30 && line_of(pane, 8) == frame_rows[0];
    })) << t.capture();
    const std::string text = t.capture();
    EXPECT_EQ(line_of(text, 8), frame_rows[0]) << text;
    EXPECT_EQ(line_of(text, 25), std::string(79, ' ') + "Z") << text;
    EXPECT_EQ(line_of(text, 26), "") << text;

    t.resize(60, 20);
    ASSERT_TRUE(t.wait_for("this one has 60 columns and 20 rows.")) << t.capture();
    EXPECT_TRUE(t.wait_for("It needs 80 columns and 25 rows;"));
    EXPECT_EQ(t.capture().find("probe ready"), std::string::npos);
    t.send_keys("x");  // not seen while the screen cannot be shown

    t.resize(80, 25);
    ASSERT_TRUE(t.wait_for("probe ready")) << t.capture();
    EXPECT_TRUE(t.wait_gone("too small"));
    t.send_keys("y");
    ASSERT_TRUE(t.wait_for("keys: 121")) << line_of(t.capture(), 22);
    t.send_keys("q");
    ASSERT_TRUE(t.wait_exit());
    EXPECT_EQ(t.exit_status(), 0);
}

TEST(terminal, eight_colour_terminal_shows_bright_as_bold)
{
    NEED_TMUX();
    tmux_session t("TERM=screen " + probe);
    ASSERT_TRUE(t.wait_for("probe ready")) << t.capture();
    EXPECT_EQ(line_of(t.capture(), 8), frame_rows[0]);
    const std::string colours = t.capture(true);
    EXPECT_NE(colours.find("\x1b[1m\x1b[33mprobe ready"), std::string::npos) << colours;
    EXPECT_EQ(colours.find("\x1b[93m"), std::string::npos) << "no bright colour codes";
    t.send_keys("q");
    ASSERT_TRUE(t.wait_exit());
    EXPECT_EQ(t.exit_status(), 0);
    expect_line_mode(t.stty_after());
}

TEST(terminal, terminal_without_colours_hides_black_on_black)
{
    NEED_TMUX();
    tmux_session t("TERM=vt100 " + probe);
    ASSERT_TRUE(t.wait_for("probe ready")) << t.capture();
    // The hidden cell would show as a plain "A" on a terminal without colours.
    EXPECT_EQ(line_of(t.capture(), 20), " BCDEFGHIJKLMNOPQ") << t.capture();
    const std::string row = line_of(t.capture(true), 20);
    for (char c = '0'; c <= '7'; ++c)
        EXPECT_EQ(row.find(std::string("\x1b[3") + c + "m"), std::string::npos) << "no colours: " << row;
    EXPECT_NE(row.find("7m"), std::string::npos) << "a background shows as reverse video: " << row;
    t.send_keys("q");
    ASSERT_TRUE(t.wait_exit());
    EXPECT_EQ(t.exit_status(), 0);
}

TEST(terminal, plain_ascii_frames_without_a_utf8_locale)
{
    NEED_TMUX();
    tmux_session t("LC_ALL=C " + probe);
    ASSERT_TRUE(t.wait_for("probe ready")) << t.capture();
    const std::string text = t.capture();
    EXPECT_EQ(line_of(text, 8), "                             +===================+");
    EXPECT_EQ(line_of(text, 10), "                             | probe ready       |");
    EXPECT_EQ(line_of(text, 12), "                             | ^v*++             |");
    t.send_keys("q");
    ASSERT_TRUE(t.wait_exit());
}

TEST(terminal, signals_and_crashes_restore_the_terminal)
{
    NEED_TMUX();
    const struct {
        const char* how;     // shell words run after the probe is up, or "" for the key
        const char* key;
        int status;
    } cases[] = {
        {"TERM", nullptr, 128 + 15},
        {"HUP", nullptr, 128 + 1},
        {"INT", nullptr, 128 + 2},
        {"QUIT", nullptr, 128 + 3},
        {nullptr, "!", 128 + 6},  // abort(): the crash path
    };
    for (const auto& c : cases) {
        tmux_session t(probe);
        ASSERT_TRUE(t.wait_for("probe ready")) << t.capture();
        if (c.how) {
            const std::string pid = line_of(t.capture(), 1).substr(4);
            ASSERT_FALSE(pid.empty());
            std::string cmd = "kill -" + std::string(c.how) + " " + pid;
            ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        } else {
            t.send_keys(c.key);
        }
        ASSERT_TRUE(t.wait_exit()) << (c.how ? c.how : c.key) << "\n" << t.capture();
        EXPECT_EQ(t.exit_status(), c.status) << (c.how ? c.how : c.key);
        expect_line_mode(t.stty_after());
        // Back on the normal screen, with the cursor shown.
        EXPECT_EQ(t.capture().find("probe ready"), std::string::npos) << t.capture();
    }
}

TEST(terminal, a_fatal_report_shows_on_the_restored_terminal)
{
    NEED_TMUX();
    // The program itself, loading an area file with a fault while its
    // screen is up: the report must not vanish with the alternate screen.
    char dir[] = "/tmp/qm-fatal-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    for (const auto& entry : std::filesystem::directory_iterator(QM_DATA_DIR))
        if (entry.path().extension() == ".LST")
            std::filesystem::copy_file(entry.path(), std::filesystem::path(dir) / entry.path().filename());
    std::ofstream(std::string(dir) + "/broken.are")
        << "#AREA {1 5} Someone Broken~\n\n#MOBILES\n#100\nname~\nshort~\nlong\n~\ndesc\n~\n"
           "NOTANUMBER\n#0\n\n#$\n";
    {
        tmux_session t(QM_BINARY, dir);
        ASSERT_TRUE(t.wait_for("Load an Area")) << t.capture();
        t.send_keys("Down Enter");
        ASSERT_TRUE(t.wait_for("broken.are")) << t.capture();
        t.send_keys("Enter");
        ASSERT_TRUE(t.wait_exit()) << t.capture();
        EXPECT_EQ(t.exit_status(), 1);
        expect_line_mode(t.stty_after());
        EXPECT_TRUE(t.wait_for("Checking file: SPELLS.LST\nFlag Value Expected\nLine #11\n"))
            << t.capture();
        EXPECT_EQ(t.capture().find("Load an Area"), std::string::npos) << t.capture();
    }
    std::filesystem::remove_all(dir);
}

TEST(terminal, no_terminal_is_refused_with_a_message)
{
    NEED_TMUX();
    const struct {
        const char* command;
        const char* message;
    } cases[] = {
        {"TERM=no-such-terminal-type", "cannot use the terminal type \"no-such-terminal-type\""},
        {"TERM=", "TERM is not set"},
    };
    for (const auto& c : cases) {
        tmux_session t(std::string(c.command) + " " + probe);
        ASSERT_TRUE(t.wait_exit()) << t.capture();
        EXPECT_EQ(t.exit_status(), 2);
        EXPECT_TRUE(t.wait_for(c.message)) << t.capture();
    }
    tmux_session piped(probe + " | cat");
    ASSERT_TRUE(piped.wait_exit()) << piped.capture();
    EXPECT_TRUE(piped.wait_for("standard output is not a terminal")) << piped.capture();
    // Keys from a file would run out, and the program is left waiting on
    // nothing: refused at the start instead.
    tmux_session redirected(probe + " < /dev/null");
    ASSERT_TRUE(redirected.wait_exit(3000)) << redirected.capture();
    EXPECT_EQ(redirected.exit_status(), 2);
    EXPECT_TRUE(redirected.wait_for("standard input is not a terminal")) << redirected.capture();
    expect_line_mode(redirected.stty_after());
}

}  // namespace
