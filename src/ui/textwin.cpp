// Framed windows, the pick menu and the field painters.
#include "ui/textwin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/keys.h"
#include "ui/glyphs.h"
#include "ui/palette.h"
#include "ui/undo_keys.h"
#include "ui/win_internal.h"

using namespace win_internal;

namespace {

constexpr int field_hot_attr = field_hot_color;

screen_cell make_cell(unsigned char ch, int attr)
{
    return screen_cell{ch, static_cast<unsigned char>(attr)};
}

}  // namespace

// ---- shared by the window classes ----

namespace win_internal {

void put_glyph(int x, int y, int ch)
{
    if (x < 1 || x > screen_cols || y < 1 || y > screen_rows)
        return;
    if (x == screen_cols && y == screen_rows) {
        // Console writing into the last cell would scroll the whole screen
        // up; a frame corner there must simply stand.
        const screen_cell cell = make_cell(static_cast<unsigned char>(ch), con_color() & 0x0f);
        con_put_rect(x, y, x, y, &cell);
        return;
    }
    con_goto(x, y);
    con_put_char(ch);
}

void put_text(int x, int y, const char* s, int last_x)
{
    if (!s)
        return;
    for (; *s && *s != '\n' && x <= last_x; ++s, ++x)
        put_glyph(x, y, static_cast<unsigned char>(*s));
}

int next_key(int& code)
{
    code = 0;
    const int key = key_read();
    if (key < 0)
        return key_esc;
    if (key == 0) {
        code = key_read();
        if (code < 0)
            return key_esc;
    }
    return key;
}

void fit_lines(char* s, int width)
{
    if (!s)
        return;
    // The kept text is never longer than the original, so the cut is done
    // in place; a list text may be far longer than any scratch buffer.
    char* out = s;
    int position = 0;
    for (const char* in = s; *in; ++in) {
        if (*in == '\n') {
            *out++ = '\n';
            position = 0;
        } else if (++position <= width) {
            *out++ = *in;
        }
    }
    *out = '\0';
}

int clamp_start(int start, int last)
{
    return std::clamp(start, 0, std::max(last, 0));
}

}  // namespace win_internal

// ---- textwin ----

textwin::textwin(char* text_, int left_, int top_, int right_, int bottom_,
                 int frame_color_, int text_attr_, int hot_attr_)
    : left(left_), right(right_), top(top_), bottom(bottom_), text(text_),
      frame_color(frame_color_), text_attr(text_attr_), hot_attr(hot_attr_)
{
    save_screen();
    fit_text();
}

textwin::textwin(already_fitted, char* text_, int left_, int top_, int right_, int bottom_,
                 int frame_color_, int text_attr_, int hot_attr_)
    : left(left_), right(right_), top(top_), bottom(bottom_), text(text_),
      frame_color(frame_color_), text_attr(text_attr_), hot_attr(hot_attr_)
{
    save_screen();
}

textwin::~textwin()
{
    const size_t expected = right < left || bottom < top
        ? 0
        : static_cast<size_t>(right - left + 1) * static_cast<size_t>(bottom - top + 1);
    if (expected != 0 && saved_screen.size() == expected)
        con_put_rect(left, top, right, bottom, saved_screen.data());
}

void textwin::save_screen()
{
    saved_screen = con_save_rect(left, top, right, bottom);
}

void textwin::fit_text()
{
    fit_lines(text, right - left - 3);
}

void textwin::show()
{
    draw_frame();
    draw_block(" ", left + 1, top + 1, right - 1, bottom - 1);
    draw_block(text, left + 2, top + 2, right - 2, bottom - 2);
}

void textwin::draw_frame()
{
    con_set_color(frame_color);
    for (int x = left + 1; x <= right - 1; ++x) {
        put_glyph(x, top, glyph_horizontal);
        put_glyph(x, bottom, glyph_horizontal);
    }
    put_glyph(left, top, glyph_top_left);
    put_glyph(right, bottom, glyph_bottom_right);
    for (int y = top + 1; y <= bottom - 1; ++y) {
        put_glyph(left, y, glyph_vertical);
        put_glyph(right, y, glyph_vertical);
    }
    put_glyph(left, bottom, glyph_bottom_left);
    put_glyph(right, top, glyph_top_right);
}

void textwin::draw_block(const char* s, int x1, int y1, int x2, int y2)
{
    if (x2 < x1 || y2 < y1)
        return;
    const size_t width = static_cast<size_t>(x2 - x1 + 1);
    const size_t cells_total = width * static_cast<size_t>(y2 - y1 + 1);
    std::vector<screen_cell> cells(cells_total, make_cell(' ', text_attr));
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s ? s : "");
    size_t i = 0;        // next cell to write
    size_t column = 0;   // cells written on the current line
    while (i < cells_total && *p) {
        if (*p == '\n') {
            // Blanks for the rest of a row the line did not fill. A line
            // that reached the width (and ran on into the next row) gets
            // none, so the next line follows right after its last character.
            if (column < width)
                i += width - column;
            column = 0;
            ++p;
            continue;
        }
        if (*p == '~') {
            if (p[1] == '\0' || p[1] == '\n') {
                // A mark with nothing to mark (a cut line can end so).
                ++p;
                continue;
            }
            cells[i++] = make_cell(p[1], hot_attr);
            p += 2;
        } else {
            cells[i++] = make_cell(*p, text_attr);
            ++p;
        }
        ++column;
    }
    con_put_rect(x1, y1, x2, y2, cells.data());
}

// ---- menu ----

menu::menu(char* text_, int left_, int top_, int right_, int bottom_,
           int frame_color_, int text_attr_, int hot_attr_)
    : textwin(text_, left_, top_, right_, bottom_, frame_color_, text_attr_, hot_attr_),
      current(0), last(-1)
{
    count_items();
}

menu::menu(already_fitted, char* text_, int last_, int left_, int top_, int right_, int bottom_,
           int frame_color_, int text_attr_, int hot_attr_)
    : textwin(already_fitted{}, text_, left_, top_, right_, bottom_, frame_color_, text_attr_, hot_attr_),
      current(0), last(last_)
{
}

void menu::count_items()
{
    if (!text || !*text) {
        last = -1;
        return;
    }
    int lines = 1;
    const char* p = text;
    for (; *p; ++p)
        if (*p == '\n')
            ++lines;
    // A line end at the very end starts no further item.
    if (p[-1] == '\n')
        --lines;
    last = lines - 1;
}

void menu::paint_row(int x1, int x2, int y, int attr)
{
    if (x2 < x1)
        return;
    std::vector<screen_cell> cells = con_save_rect(x1, y, x2, y);
    for (screen_cell& cell : cells)
        cell.attr = static_cast<unsigned char>(attr);
    con_put_rect(x1, y, x2, y, cells.data());
}

void menu::move_up()
{
    paint_row(left + 1, right - 1, top + 2 + current, text_attr);
    --current;
    paint_row(left + 1, right - 1, top + 2 + current, hot_attr);
}

void menu::move_down()
{
    paint_row(left + 1, right - 1, top + 2 + current, text_attr);
    ++current;
    paint_row(left + 1, right - 1, top + 2 + current, hot_attr);
}

int menu::select(int start)
{
    paint_row(left + 1, right - 1, top + 2 + current, text_attr);
    current = clamp_start(start, last);
    paint_row(left + 1, right - 1, top + 2 + current, hot_attr);
    for (;;) {
        const key_verdict early = undo_key_before();
        if (early == key_verdict::ended)
            return -1;
        if (early == key_verdict::redraw)
            continue;
        int code = 0;
        const int key = next_key(code);
        const key_verdict verdict = undo_key_after(key);
        if (verdict == key_verdict::ended)
            return -1;
        if (verdict == key_verdict::redraw)
            continue;
        if (key == key_enter)
            return current <= last ? current : -1;
        if (key == key_esc)
            return -1;
        if (key != 0 || last < 0)
            continue;
        if (code == key_code_up) {
            if (current == 0) {
                paint_row(left + 1, right - 1, top + 2 + current, text_attr);
                current = last;
                paint_row(left + 1, right - 1, top + 2 + current, hot_attr);
            } else {
                move_up();
            }
        } else if (code == key_code_down) {
            if (current == last) {
                paint_row(left + 1, right - 1, top + 2 + current, text_attr);
                current = 0;
                paint_row(left + 1, right - 1, top + 2, hot_attr);
            } else {
                move_down();
            }
        }
    }
}

// ---- screen services and field painters ----

int message_box(const char* text)
{
    return message_box_lines(text, 3);
}

int message_box_lines(const char* text, int lines)
{
    lines = std::clamp(lines, 3, 15);
    // The box grows up and down from the usual one, rows 8 to 14.
    const int top = 8 - (lines - 2) / 2;
    // The window cuts its text in place: give it a copy of its own.
    std::string body = text ? text : "";
    textwin box(body.data(), 19, top, 61, top + lines + 3, 4, 12, 3);
    box.show();
    // An extended key answers 0; its code byte is taken too, so that it is
    // not read afterwards as a key of its own by the screen that asked (an
    // arrow pressed at a question would otherwise arrive there as "H" or "P").
    const int key = key_read();
    if (key == 0) key_read();
    return key;
}

void show_field(const char* text, int x1, int y, int x2, int attr)
{
    if (x2 < x1)
        return;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : " ");
    std::vector<screen_cell> cells;
    cells.reserve(static_cast<size_t>(x2 - x1 + 1));
    for (int x = x1; x <= x2; ++x) {
        if (*p == '~' && p[1] != '\0') {
            cells.push_back(make_cell(p[1], field_hot_attr));
            p += 2;
        } else if (*p == '\0' || *p == '~') {
            // The end of the text, or a final mark with nothing after it.
            cells.push_back(make_cell(' ', attr));
            if (*p)
                ++p;
        } else {
            cells.push_back(make_cell(*p, attr));
            ++p;
        }
    }
    con_put_rect(x1, y, x2, y, cells.data());
}

void show_number(int value, int x1, int y, int x2, int attr)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%i", value);
    show_field(digits, x1, y, x2, attr);
}

namespace {

// The cells show_field gives the first n bytes of a text: a "~" and the
// character after it take one.
int field_cells(const char* s, size_t n)
{
    int cells = 0;
    for (size_t i = 0; i < n; ++i, ++cells)
        if (s[i] == '~' && i + 1 < n)
            ++i;
    return cells;
}

void put_more_mark(int x, int y)
{
    const screen_cell mark = make_cell(field_more_glyph, field_more_attr);
    con_put_rect(x, y, x, y, &mark);
}

// Whether anything but line ends is left from p on.
bool text_follows(const char* p)
{
    return p[std::strspn(p, "\r\n")] != '\0';
}

}  // namespace

void show_line_field(const char* text, int x1, int y, int x2, int attr)
{
    if (x2 < x1)
        return;
    if (!text) {
        show_field(nullptr, x1, y, x2, attr);
        return;
    }
    const size_t line = std::strcspn(text, "\r\n");
    const std::string first(text, line);
    show_field(first.c_str(), x1, y, x2, attr);
    if (field_cells(text, line) > x2 - x1 + 1 || text_follows(text + line))
        put_more_mark(x2, y);
}

int entries_shown(int count, int first_row, int last_row)
{
    const int rows = std::max(last_row - first_row + 1, 0);
    if (count <= rows)
        return count;
    return std::max(rows - 1, 0);
}

void show_more_row(int hidden, int x1, int y, int x2)
{
    const std::string text = "+" + std::to_string(hidden) + " more";
    show_field(text.c_str(), x1, y, x2, field_more_attr);
}

void show_cut_field(const std::string& text, int x1, int y, int x2, int attr)
{
    const int width = x2 - x1 + 1;
    if (width <= 0)
        return;
    if (field_cells(text.c_str(), text.size()) <= width) {
        show_field(text.c_str(), x1, y, x2, attr);
        return;
    }
    std::string cut = text.substr(0, static_cast<size_t>(std::max(width - 3, 0)));
    // "Glow, Hum..." rather than "Glow, Hum, ...".
    while (!cut.empty() && (cut.back() == ' ' || cut.back() == ','))
        cut.pop_back();
    cut += "...";
    show_field(cut.c_str(), x1, y, x2, attr);
}

void show_line_rows(const char* text, int first_row, int last_row, int attr)
{
    show_rows(text, first_row, last_row, attr);
    last_row = std::min(last_row, screen_rows);
    if (!text || last_row < first_row)
        return;
    // Walk the text as show_rows lays it out and see what is left over.
    const char* p = text;
    for (int y = first_row; y <= last_row; ++y) {
        for (int x = 1; x <= screen_cols && *p != '\0' && *p != '\n'; ++x)
            ++p;
        if (*p == '\n')
            ++p;
    }
    if (text_follows(p))
        put_more_mark(screen_cols, last_row);
}

void show_rows(const char* text, int first_row, int last_row, int attr)
{
    // Rows below the screen can not show and take nothing from rows above.
    last_row = std::min(last_row, screen_rows);
    if (last_row < first_row)
        return;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    std::vector<screen_cell> cells;
    const int shown_first = std::max(first_row, 1);
    cells.reserve(static_cast<size_t>(screen_cols) * static_cast<size_t>(last_row - shown_first + 1));
    for (int y = first_row; y <= last_row; ++y) {
        for (int x = 1; x <= screen_cols; ++x) {
            unsigned char ch = ' ';
            if (*p != '\0' && *p != '\n')
                ch = *p++;
            if (y >= shown_first)
                cells.push_back(make_cell(ch, attr));
        }
        if (*p == '\n')
            ++p;
    }
    con_put_rect(1, shown_first, screen_cols, last_row, cells.data());
}

void blank_screen()
{
    show_rows("", 1, screen_rows, 7);
}
