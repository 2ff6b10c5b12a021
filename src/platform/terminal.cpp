// The terminal backend on ncursesw: shows the cell screen, reads keys, and
// keeps the terminal usable whatever way the program ends.
#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "text/cp437.h"
#include "platform/key_map.h"
#include "platform/printable.h"
#include "platform/screen.h"
#include "platform/screen_state.h"

namespace {

// How long one wait for a key lasts before the signal flag is looked at.
constexpr int key_poll_ms = 100;

struct terminal_state {
    SCREEN* term = nullptr;
    bool running = false;
    bool utf8 = true;
    bool colors = false;
    bool colors16 = false;
    bool default_background = false;  // DOS black shows as the terminal's own background
    screen_cell shown[screen_rows][screen_cols];
    bool shown_valid = false;
    bool notice_shown = false;
    int notice_rows = 0;
    int notice_cols = 0;
    int cursor_shown = -1;  // the curs_set state last asked for
    short pair_of[128] = {};  // colour pair per attribute (blink bit dropped), 0 = none yet
    short next_pair = 1;
    std::deque<int> pending;  // bytes decoded but not yet read
    std::string held_output;
    int fast_errors = 0;
    bool alternate_screen = false;  // the terminal has one (smcup)
    struct sigaction old_actions[NSIG];
};

terminal_state& ts()
{
    static terminal_state state;
    return state;
}

// ---- what the signal handlers may touch ----

volatile sig_atomic_t pending_signal = 0;
volatile sig_atomic_t restore_armed = 0;
int tty_fd = -1;
struct termios saved_tio;
bool have_saved_tio = false;
char restore_seq[256];
size_t restore_len = 0;

const int stop_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
const int crash_signals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

void on_stop_signal(int sig) { pending_signal = sig; }

void on_crash_signal(int sig)
{
    if (restore_armed) {
        restore_armed = 0;
        if (restore_len > 0) {
            ssize_t ignored = write(tty_fd >= 0 ? tty_fd : STDOUT_FILENO, restore_seq, restore_len);
            (void)ignored;
        }
        if (have_saved_tio)
            tcsetattr(tty_fd, TCSANOW, &saved_tio);
    }
    // The handler was reset on entry: the signal now does what it would have.
    raise(sig);
}

void append_capability(const char* name)
{
    char* s = tigetstr(name);
    if (!s || s == reinterpret_cast<char*>(-1))
        return;
    const size_t n = std::strlen(s);
    if (restore_len + n >= sizeof restore_seq)
        return;
    std::memcpy(restore_seq + restore_len, s, n);
    restore_len += n;
}

void install_handlers()
{
    terminal_state& t = ts();
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = on_stop_signal;
    for (int sig : stop_signals)
        sigaction(sig, &sa, &t.old_actions[sig]);
    // A mask inherited from the parent would hold the stop signals back for
    // good, and the program would never learn that it is to stop.
    sigset_t stops;
    sigemptyset(&stops);
    for (int sig : stop_signals)
        sigaddset(&stops, sig);
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
    sa.sa_handler = on_crash_signal;
    sa.sa_flags = SA_RESETHAND;
    for (int sig : crash_signals)
        sigaction(sig, &sa, &t.old_actions[sig]);
}

void remove_handlers()
{
    terminal_state& t = ts();
    for (int sig : stop_signals)
        sigaction(sig, &t.old_actions[sig], nullptr);
    for (int sig : crash_signals)
        sigaction(sig, &t.old_actions[sig], nullptr);
}

void stop_at_exit()
{
    if (ts().running)
        terminal_stop();
}

// ---- colours and glyphs ----

// The two colour numberings differ in the order of red and blue.
short curses_color(int dos)
{
    return static_cast<short>(((dos & 1) << 2) | (dos & 2) | ((dos & 4) >> 2));
}

void cell_look(unsigned char attr, attr_t& attrs, short& pair)
{
    terminal_state& t = ts();
    const int fg = attr & 0x0f;
    const int bg = (attr >> 4) & 0x07;
    attrs = (attr & 0x80) ? A_BLINK : A_NORMAL;
    pair = 0;
    if (!t.colors) {
        if (fg & 8)
            attrs |= A_BOLD;
        if (bg != 0)
            attrs |= A_REVERSE;
        return;
    }
    const int key = attr & 0x7f;
    if (t.pair_of[key] == 0 && t.next_pair < COLOR_PAIRS && t.next_pair < 32767) {
        short f = curses_color(fg & 7);
        if ((fg & 8) && t.colors16)
            f = static_cast<short>(f + 8);
        const short b = bg == 0 && t.default_background ? short(-1) : curses_color(bg);
        if (init_pair(t.next_pair, f, b) == OK)
            t.pair_of[key] = t.next_pair++;
    }
    pair = t.pair_of[key];
    if ((fg & 8) && !t.colors16)
        attrs |= A_BOLD;
}

// A cell written in the colour of its own background (the hidden scroll
// marks of the lists, black on black) is meant not to be seen. It shows as a
// blank: a terminal without colours would show the character plainly, and
// the terminal's own background, which stands for black, need not be black.
bool invisible(unsigned char attr)
{
    return (attr & 0x0f) == ((attr >> 4) & 0x07);
}

// Shows as nothing but the black background.
bool blank_on_black(const screen_cell& c)
{
    return (c.attr & 0xf0) == 0 && (c.ch == ' ' || c.ch == 0 || invisible(c.attr));
}

wchar_t glyph_of(unsigned char ch)
{
    if (ts().utf8)
        return static_cast<wchar_t>(cp437_to_unicode(ch));
    return static_cast<wchar_t>(static_cast<unsigned char>(cp437_to_ascii(ch)));
}

// ---- drawing ----

void show_notice(int rows, int cols)
{
    terminal_state& t = ts();
    if (t.notice_shown && t.notice_rows == rows && t.notice_cols == cols)
        return;
    erase();
    const std::string lines[] = {
        "The window is too small for Quillmark.",
        "It needs 80 columns and 25 rows;",
        "this one has " + std::to_string(cols) + " columns and " + std::to_string(rows) + " rows.",
        "Please make the window larger.",
    };
    const int n = static_cast<int>(std::size(lines));
    const int top = rows > n ? (rows - n) / 2 : 0;
    for (int i = 0; i < n && top + i < rows; ++i) {
        const int len = static_cast<int>(lines[i].size());
        const int x = cols > len ? (cols - len) / 2 : 0;
        mvaddnstr(top + i, x, lines[i].c_str(), cols - x);
    }
    if (t.cursor_shown != 0) {
        curs_set(0);
        t.cursor_shown = 0;
    }
    refresh();
    t.notice_shown = true;
    t.notice_rows = rows;
    t.notice_cols = cols;
    t.shown_valid = false;
}

void draw_screen()
{
    terminal_state& t = ts();
    int rows = 0, cols = 0;
    getmaxyx(stdscr, rows, cols);
    if (rows < screen_rows || cols < screen_cols) {
        show_notice(rows, cols);
        return;
    }
    if (t.notice_shown || !t.shown_valid) {
        erase();
        t.notice_shown = false;
    }
    const screen_state& s = the_screen();
    cchar_t line[screen_cols];
    for (int y = 0; y < screen_rows; ++y) {
        int first = 0, last = screen_cols - 1;
        if (t.shown_valid) {
            while (first < screen_cols && s.cells[y][first] == t.shown[y][first])
                ++first;
            if (first == screen_cols)
                continue;
            while (s.cells[y][last] == t.shown[y][last])
                --last;
        }
        int text_end = screen_cols - 1;
        while (text_end >= 0 && blank_on_black(s.cells[y][text_end]))
            --text_end;
        for (int x = first; x <= last; ++x) {
            const screen_cell c = s.cells[y][x];
            wchar_t text[2] = {invisible(c.attr) ? L' ' : glyph_of(c.ch), 0};
            attr_t attrs = A_NORMAL;
            short pair = 0;
            // The blanks on black that end a row have no colour to show: in
            // the terminal's own colours curses clears them with one erase
            // to the end of the line, also where the terminal cannot erase
            // in a colour (screen, tmux).
            if (x <= text_end)
                cell_look(c.attr, attrs, pair);
            setcchar(&line[x - first], text, attrs, pair, nullptr);
            t.shown[y][x] = c;
        }
        // One call per row: no wrapping, no scrolling, and the bottom-right
        // cell is as safe as any other.
        mvadd_wchnstr(y, first, line, last - first + 1);
    }
    t.shown_valid = true;
    const int want_cursor = s.cursor_visible ? 1 : 0;
    if (t.cursor_shown != want_cursor) {
        curs_set(want_cursor);
        t.cursor_shown = want_cursor;
    }
    move(s.cursor_y - 1, s.cursor_x - 1);
    refresh();
}

// True when every cell is a blank on black, as a cleared console leaves it.
bool screen_is_blank()
{
    const screen_state& s = the_screen();
    for (const auto& row : s.cells)
        for (const screen_cell& c : row)
            if (c.ch != ' ' || (c.attr & 0x70) != 0)
                return false;
    return true;
}

terminal_stop_hook stop_hook = nullptr;

// The stop that a signal (or the end of input) asked for. The hook runs
// first, while the screen is still up and further stop signals only set the
// flag again: its work (saving what would be lost) is not cut short by a
// second signal that comes after a hang-up.
[[noreturn]] void exit_on_signal(int sig)
{
    std::string note;
    if (stop_hook) {
        const terminal_stop_hook hook = stop_hook;
        stop_hook = nullptr;  // once, whatever it does
        note = hook(sig);
    }
    terminal_stop();
    std::fflush(stdout);
    if (!note.empty())
        std::fprintf(stderr, "%s\n", note.c_str());
    std::exit(128 + sig);
}

// A stop with a hook set first lets every screen wind down: from then on each
// key read answers -1 (input ended), which every screen takes as Esc, so an
// open field or form hands what the builder typed to its record before the
// hook writes the rescue. The main menu finishes the stop (terminal_finish_
// stop). A screen that would not let go within a few seconds or many reads
// is cut short: the stop then goes ahead with the model as it stands.
int stopping_signal = 0;
std::chrono::steady_clock::time_point stopping_since;
long stopping_reads = 0;
constexpr long stopping_max_reads = 20000;
constexpr auto stopping_max_time = std::chrono::seconds(5);

void begin_stop(int sig)
{
    pending_signal = 0;
    if (!stop_hook)
        exit_on_signal(sig);
    if (stopping_signal)
        return;
    stopping_signal = sig;
    stopping_since = std::chrono::steady_clock::now();
    stopping_reads = 0;
}

// True when a failed read means there will be no more input: the terminal
// hung up, or standard input is at its end. A wait that merely timed out
// takes the whole timeout (wait_ms) and leaves nothing readable.
bool input_ended(long waited_ms, int wait_ms)
{
    terminal_state& t = ts();
    struct pollfd p = {STDIN_FILENO, POLLIN, 0};
    const int rc = poll(&p, 1, 0);
    if (rc < 0)
        return false;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL))
        return true;
    if (rc > 0 && waited_ms < wait_ms / 2 + 1) {
        // Readable yet nothing read, at once: a read at end of file. Twice in
        // a row rules out a key that arrived just after the wait ended.
        return ++t.fast_errors >= 2;
    }
    t.fast_errors = 0;
    return false;
}

// keypad() sends the terminal's keypad-transmit string, which on VT100-like
// terminals also switches the numeric keypad to its application mode: there
// the keypad's digits, operators and Enter send escape sequences that most
// terminal descriptions do not name, so they would arrive as an Esc followed
// by letters. The cursor keys keep their mode; the keypad goes back to
// sending the digits and the Enter it shows.
void numeric_keypad()
{
    const char* smkx = tigetstr("smkx");
    if (!smkx || smkx == reinterpret_cast<char*>(-1) || !std::strstr(smkx, "\033="))
        return;
    // putp writes through standard output, which curses does not flush.
    putp("\033>");
    std::fflush(stdout);
}

// The sequences that the common terminals send for the keys the program
// uses. The terminal description names only one set, and a terminal that is
// not quite what TERM says (a PuTTY or a console under TERM=xterm, a pane
// whose TERM came from elsewhere) sends another: unnamed, such a key would
// arrive as an Esc followed by letters that act as keys of their own. Those
// that the description leaves free are taken as well.
void define_common_keys()
{
    static const struct {
        const char* seq;
        int code;
    } common[] = {
        {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},
        {"\033[D", KEY_LEFT},   {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},
        {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},   {"\033[H", KEY_HOME},
        {"\033[F", KEY_END},    {"\033OH", KEY_HOME},   {"\033OF", KEY_END},
        {"\033[1~", KEY_HOME},  {"\033[4~", KEY_END},   {"\033[7~", KEY_HOME},
        {"\033[8~", KEY_END},   {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},
        {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE}, {"\033OM", KEY_ENTER},
        {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},   {"\033OR", KEY_F(3)},
        {"\033OS", KEY_F(4)},   {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)},
        {"\033[13~", KEY_F(3)}, {"\033[14~", KEY_F(4)}, {"\033[15~", KEY_F(5)},
        {"\033[17~", KEY_F(6)}, {"\033[18~", KEY_F(7)}, {"\033[19~", KEY_F(8)},
        {"\033[20~", KEY_F(9)}, {"\033[21~", KEY_F(10)}, {"\033[[A", KEY_F(1)},
        {"\033[[B", KEY_F(2)},  {"\033[[C", KEY_F(3)},  {"\033[[D", KEY_F(4)},
        {"\033[[E", KEY_F(5)},
    };
    for (const auto& k : common)
        if (key_defined(k.seq) == 0)
            define_key(k.seq, k.code);
}

}  // namespace

bool terminal_start()
{
    terminal_state& t = ts();
    if (t.running)
        return true;
    std::setlocale(LC_CTYPE, "");
    t.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    if (!isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "quillmark: standard output is not a terminal\n");
        return false;
    }
    // Keys come from the terminal only: a file or a pipe would end, and the
    // menus, which take the end of input for Esc, would wait on it for ever.
    if (!isatty(STDIN_FILENO)) {
        std::fprintf(stderr, "quillmark: standard input is not a terminal\n");
        return false;
    }
    const char* term_name = std::getenv("TERM");
    if (!term_name || !*term_name) {
        std::fprintf(stderr, "quillmark: TERM is not set, so the terminal cannot be used\n");
        return false;
    }
    std::fflush(stdout);
    tty_fd = STDOUT_FILENO;
    have_saved_tio = tcgetattr(tty_fd, &saved_tio) == 0;

    if (!terminal_type_known()) {
        std::fprintf(stderr, "quillmark: cannot use the terminal type \"%s\"\n",
                     escape_controls(term_name).c_str());
        return false;
    }
    // Our handlers go in before the screen starts: curses puts its own on
    // SIGINT and SIGTERM where it finds none, and those end the program at
    // once, with no chance to save anything.
    pending_signal = 0;
    install_handlers();
    t.term = newterm(nullptr, stdout, stdin);
    if (!t.term) {
        remove_handlers();
        std::fprintf(stderr, "quillmark: cannot use the terminal type \"%s\"\n",
                     escape_controls(term_name).c_str());
        return false;
    }
    set_term(t.term);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    numeric_keypad();
    define_common_keys();
    meta(stdscr, TRUE);
    if (!std::getenv("ESCDELAY"))
        set_escdelay(25);
    t.colors = has_colors();
    if (t.colors) {
        start_color();
        t.colors16 = COLORS >= 16;
        // Black, the background of nearly every cell, is the terminal's own
        // background: blank rows and scrolled-in lines then need no colour
        // of their own, so clearing and scrolling send far fewer bytes.
        t.default_background = use_default_colors() == OK;
    }
    std::memset(t.pair_of, 0, sizeof t.pair_of);
    t.next_pair = 1;

    const char* smcup = tigetstr("smcup");
    t.alternate_screen = smcup && smcup != reinterpret_cast<char*>(-1) && *smcup;
    restore_len = 0;
    append_capability("sgr0");
    append_capability("cnorm");
    append_capability("rmcup");

    static bool at_exit_registered = false;
    if (!at_exit_registered) {
        std::atexit(stop_at_exit);
        at_exit_registered = true;
    }
    restore_armed = 1;

    t.running = true;
    t.shown_valid = false;
    t.notice_shown = false;
    t.cursor_shown = -1;
    t.pending.clear();
    t.fast_errors = 0;
    the_screen().backend = backend_kind::terminal;
    return true;
}

void terminal_stop()
{
    terminal_state& t = ts();
    if (!t.running)
        return;
    restore_armed = 0;
    // A terminal without an alternate screen keeps what was shown last, so
    // that is the program's own last screen: blank after a normal shutdown.
    const bool blank = screen_is_blank();
    draw_screen();
    t.running = false;
    curs_set(1);
    attrset(A_NORMAL);
    refresh();
    endwin();
    if (!t.alternate_screen && blank) {
        // endwin leaves the cursor on the bottom line; a cleared console
        // has it at the top.
        const char* clear = tigetstr("clear");
        if (clear && clear != reinterpret_cast<char*>(-1)) {
            putp(clear);
            std::fflush(stdout);
        }
    }
    delscreen(t.term);
    t.term = nullptr;
    remove_handlers();
    if (the_screen().backend == backend_kind::terminal)
        the_screen().backend = backend_kind::none;
    std::fflush(stdout);
    if (!t.held_output.empty()) {
        std::fwrite(t.held_output.data(), 1, t.held_output.size(), stdout);
        t.held_output.clear();
    }
    std::fflush(stdout);
}

bool terminal_running() { return ts().running; }

void terminal_set_stop_hook(terminal_stop_hook hook) { stop_hook = hook; }

bool terminal_stopping() { return stopping_signal != 0; }

void terminal_finish_stop()
{
    if (stopping_signal)
        exit_on_signal(stopping_signal);
}

void terminal_hold_output(const std::string& s) { ts().held_output += s; }

void terminal_flush()
{
    if (ts().running)
        draw_screen();
}

namespace {

enum class poll_result { queued, timed_out, ended, signalled };

// Waits up to `wait_ms` for one key and queues the bytes it stands for. The
// screen's changes are shown first; a resize redraws and keeps waiting, and
// a key that arrives while the window is too small is dropped (it would act
// blindly).
poll_result poll_key(int wait_ms)
{
    terminal_state& t = ts();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    for (;;) {
        draw_screen();
        const auto before = std::chrono::steady_clock::now();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - before);
        const int wait = static_cast<int>(std::max<long long>(0, left.count()));
        wtimeout(stdscr, wait);
        wint_t wch = 0;
        const int rc = wget_wch(stdscr, &wch);
        if (pending_signal)
            return poll_result::signalled;
        if (rc == ERR) {
            const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - before);
            if (input_ended(static_cast<long>(waited.count()), wait))
                return poll_result::ended;
            if (std::chrono::steady_clock::now() >= deadline)
                return poll_result::timed_out;
            continue;
        }
        t.fast_errors = 0;
        const bool function_key = rc == KEY_CODE_YES;
        if (function_key && wch == KEY_RESIZE) {
            clearok(curscr, TRUE);
            t.shown_valid = false;
            t.notice_shown = false;
            continue;
        }
        if (t.notice_shown)
            continue;
        unsigned char bytes[2];
        const int n = map_terminal_key(function_key, static_cast<int>(wch), bytes);
        for (int i = 0; i < n; ++i)
            t.pending.push_back(bytes[i]);
        if (n > 0)
            return poll_result::queued;
    }
}

}  // namespace

int terminal_key_read()
{
    terminal_state& t = ts();
    for (;;) {
        if (pending_signal)
            begin_stop(pending_signal);
        if (stopping_signal) {
            if (++stopping_reads > stopping_max_reads ||
                std::chrono::steady_clock::now() - stopping_since > stopping_max_time)
                exit_on_signal(stopping_signal);
            return -1;
        }
        if (!t.running)
            return -1;
        if (!t.pending.empty()) {
            const int k = t.pending.front();
            t.pending.pop_front();
            return k;
        }
        if (poll_key(key_poll_ms) == poll_result::ended) {
            if (stop_hook) {
                begin_stop(SIGHUP);
                continue;
            }
            return -1;
        }
    }
}

bool terminal_key_wait(int ms)
{
    terminal_state& t = ts();
    if (!t.running || pending_signal || stopping_signal || !t.pending.empty())
        return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // In slices, so that a signal is seen as soon as in key_read.
        if (poll_key(static_cast<int>(std::min<long long>(left.count(), key_poll_ms))) !=
            poll_result::timed_out)
            return true;
    }
}
