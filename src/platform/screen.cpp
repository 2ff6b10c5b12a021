// The cell screen, console writing, block painting and the process services,
// dispatched to the active backend.
#include "platform/screen.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <thread>

#include "platform/screen_state.h"

screen_state& the_screen()
{
    // Built on the first call and shared by the functions below, so they all see the same cells,
    // cursor, colour and backend.
    static screen_state state;
    return state;
}

void screen_reset()
{
    screen_state& s = the_screen();
    for (auto& row : s.cells)
        for (auto& cell : row)
            cell = screen_cell{};
    s.cursor_x = 1;
    s.cursor_y = 1;
    s.color = 7;
    s.cursor_visible = true;
    // A reset also forgets the kept rows and turns keeping off until con_keep_scrolled is called
    // again.
    con_keep_scrolled(0);
}

namespace {

using screen_row = std::array<screen_cell, screen_cols>;

// The rows console scrolling moved off the top, while they are kept.
struct scrolled_rows {
    std::deque<screen_row> rows;
    std::size_t limit = 0;

    void keep(const screen_cell* row)
    {
        if (limit == 0)
            return;
        // Testing for equality is enough because con_keep_scrolled trims the list whenever it
        // lowers the limit, so the size never exceeds it.
        if (rows.size() == limit)
            rows.pop_front();
        screen_row r;
        std::copy(row, row + screen_cols, r.begin());
        rows.push_back(r);
    }
};

scrolled_rows& scrolled()
{
    static scrolled_rows kept;
    return kept;
}

unsigned char console_attr()
{
    return static_cast<unsigned char>(the_screen().color & 0x0f);
}

// Moves every row up by one and blanks the bottom row in the console colour.
void scroll_up()
{
    screen_state& s = the_screen();
    // The top row must be saved before the move below overwrites it.
    scrolled().keep(s.cells[0]);
    // The source and target overlap by 23 rows, which memmove allows and memcpy would not.
    std::memmove(&s.cells[0][0], &s.cells[1][0], sizeof(s.cells[0]) * (screen_rows - 1));
    for (auto& cell : s.cells[screen_rows - 1])
        cell = screen_cell{' ', console_attr()};
}

void next_line()
{
    screen_state& s = the_screen();
    s.cursor_x = 1;
    // On the bottom row the cursor stays put and the contents move up instead.
    if (s.cursor_y >= screen_rows) {
        s.cursor_y = screen_rows;
        scroll_up();
    } else {
        ++s.cursor_y;
    }
}

bool on_screen(int x, int y)
{
    return x >= 1 && x <= screen_cols && y >= 1 && y <= screen_rows;
}

}  // namespace

void con_clear()
{
    // Clearing does not save the old rows. Callers who want them in the scroll-back call
    // con_keep_screen first.
    screen_state& s = the_screen();
    for (auto& row : s.cells)
        for (auto& cell : row)
            cell = screen_cell{' ', console_attr()};
    s.cursor_x = 1;
    s.cursor_y = 1;
}

void con_goto(int x, int y)
{
    screen_state& s = the_screen();
    // An off-screen position is ignored as a whole: con_goto(81, 5) moves neither the column nor
    // the row.
    if (!on_screen(x, y))
        return;
    s.cursor_x = x;
    s.cursor_y = y;
}

int con_x() { return the_screen().cursor_x; }
int con_y() { return the_screen().cursor_y; }

void con_set_color(int fg) { the_screen().color = fg & 0x0f; }
int con_color() { return the_screen().color; }

void con_put_char(int ch)
{
    screen_state& s = the_screen();
    const auto byte = static_cast<unsigned char>(ch);
    switch (byte) {
    case '\n':
        next_line();
        return;
    case '\r':
        s.cursor_x = 1;
        return;
    case '\b':
        // Backspace moves the cursor without erasing the cell.
        if (s.cursor_x > 1)
            --s.cursor_x;
        return;
    default:
        break;
    }
    // The cursor is kept within the screen by con_goto and the moves here, so the indexes need no
    // check.
    s.cells[s.cursor_y - 1][s.cursor_x - 1] = screen_cell{byte, console_attr()};
    // The wrap happens at once, not at the next character: writing to column 80 of row 25 scrolls
    // the screen immediately.
    if (++s.cursor_x > screen_cols)
        next_line();
}

void con_write(const char* s)
{
    if (!s)
        return;
    for (; *s; ++s)
        con_put_char(static_cast<unsigned char>(*s));
}

std::string format_text(const char* fmt, va_list ap)
{
    va_list copy;
    // Measuring consumes an argument list, so it works on a copy and leaves `ap` for the real
    // formatting.
    va_copy(copy, ap);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // A negative count is a formatting error and gives empty text, just as an empty result does.
    if (n <= 0)
        return {};
    // The extra byte is room for the terminator vsnprintf writes: for "42" the count is 2, the
    // buffer 3, and the resize cuts it back to 2.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), fmt, ap);
    text.resize(static_cast<size_t>(n));
    return text;
}

void con_vprintf(const char* fmt, va_list ap)
{
    // Written byte by byte, so a NUL produced by %c is shown as a blank cell
    // instead of ending the text.
    for (char c : format_text(fmt, ap))
        con_put_char(static_cast<unsigned char>(c));
}

void con_printf(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    con_vprintf(fmt, ap);
    va_end(ap);
}

std::vector<screen_cell> con_save_rect(int left, int top, int right, int bottom)
{
    std::vector<screen_cell> out;
    if (right < left || bottom < top)
        return out;
    out.reserve(static_cast<size_t>(right - left + 1) * static_cast<size_t>(bottom - top + 1));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            out.push_back(con_cell(x, y));
    return out;
}

void con_put_rect(int left, int top, int right, int bottom, const screen_cell* cells)
{
    if (!cells || right < left || bottom < top)
        return;
    screen_state& s = the_screen();
    const screen_cell* p = cells;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x, ++p)
            if (on_screen(x, y))
                s.cells[y - 1][x - 1] = *p;
}

screen_cell con_cell(int x, int y)
{
    if (!on_screen(x, y))
        return screen_cell{};
    return the_screen().cells[y - 1][x - 1];
}

void con_keep_scrolled(int rows)
{
    scrolled_rows& kept = scrolled();
    kept.limit = rows > 0 ? static_cast<std::size_t>(rows) : 0;
    if (kept.limit == 0)
        kept.rows = {};  // the memory goes too
    // Lowering the limit drops the oldest rows: going from 10 kept rows to a limit of 4 leaves the
    // newest 4.
    while (kept.rows.size() > kept.limit)
        kept.rows.pop_front();
}

int con_scrolled_count() { return static_cast<int>(scrolled().rows.size()); }

const screen_cell* con_scrolled_row(int i)
{
    const scrolled_rows& kept = scrolled();
    if (i < 0 || static_cast<std::size_t>(i) >= kept.rows.size())
        return nullptr;
    // The pointer refers to the kept row itself, so it must not be used after that row has been
    // dropped or the list emptied.
    return kept.rows[static_cast<std::size_t>(i)].data();
}

void con_keep_screen()
{
    const screen_state& s = the_screen();
    // This ends as the last row with visible content. Blank rows above it are kept too: text in
    // rows 1 and 5 keeps all of 1 to 5. Colour alone doesn't count, and an empty screen keeps
    // nothing.
    int last = 0;
    for (int y = 1; y <= screen_rows; ++y)
        for (const screen_cell& c : s.cells[y - 1])
            if (c.ch != ' ' && c.ch != 0)
                last = y;
    for (int y = 1; y <= last; ++y)
        scrolled().keep(s.cells[y - 1]);
}

void con_cursor(bool visible) { the_screen().cursor_visible = visible; }
bool con_cursor_visible() { return the_screen().cursor_visible; }

int key_read()
{
    switch (the_screen().backend) {
    case backend_kind::headless:
        return headless_key_read();
    case backend_kind::terminal:
        return terminal_key_read();
    case backend_kind::none:
        break;
    }
    // Without a backend the answer is end of input, so a key loop can finish instead of waiting
    // forever.
    return -1;
}

bool key_wait(int ms)
{
    switch (the_screen().backend) {
    case backend_kind::headless:
        return headless_key_wait();
    case backend_kind::terminal:
        return terminal_key_wait(ms);
    case backend_kind::none:
        break;
    }
    // With no backend key_read answers -1 at once, which counts as ready.
    return true;
}

void con_flush()
{
    if (the_screen().backend == backend_kind::terminal)
        terminal_flush();
}

void out_write(const std::string& s)
{
    switch (the_screen().backend) {
    case backend_kind::headless:
        headless_append_output(s);
        return;
    case backend_kind::terminal:
        terminal_hold_output(s);
        return;
    case backend_kind::none:
        break;
    }
    // Writing by length keeps NUL bytes that a format produced.
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fflush(stdout);
}

void out_printf(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const std::string text = format_text(fmt, ap);
    va_end(ap);
    if (!text.empty())
        out_write(text);
}

void pause_seconds(int seconds)
{
    if (seconds <= 0)
        return;
    if (the_screen().backend == backend_kind::headless) {
        headless_add_pause(seconds);
        return;
    }
    // Pending changes are shown first, so the user sees the current screen during the pause.
    con_flush();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
}

void platform_exit(int status)
{
    // The terminal is restored before the streams are flushed and the process ends. std::exit does
    // not unwind the callers, so destructors of their local objects don't run.
    if (the_screen().backend == backend_kind::terminal)
        terminal_stop();
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(status);
}
