#include "ui/edit.h"

#include <algorithm>
#include <array>

#include "platform/keys.h"
#include "ui/glyphs.h"
#include "ui/palette.h"
#include "ui/textwin.h"

namespace {

constexpr int panel_top = 7;
constexpr int lowest_rule = 21;
constexpr int frame_attr = color_magenta;
constexpr int title_attr = color_light_magenta;
constexpr int text_attr = body_text_color;
constexpr int line_width = 79;  // longest line the wrap leaves
constexpr int page_lines = 10;  // PgUp and PgDn

void put_rule(int row, unsigned char first, unsigned char last)
{
    std::array<screen_cell, screen_cols> cells;
    cells.fill(screen_cell{glyph_horizontal, frame_attr});
    cells.front().ch = first;
    cells.back().ch = last;
    con_put_rect(1, row, screen_cols, row, cells.data());
}

} // namespace

edit_class::edit_class(opt_string old, int max_lines_, const char* title_)
    : title(title_), max_lines(std::max(1, max_lines_))
{
    rule_row = std::min(first_row + max_lines, lowest_rule);
    saved_screen = con_save_rect(1, panel_top, screen_cols, rule_row);
    draw_frame();
    if (old)
        text_ = std::move(*old);
    old.reset();
    // A one-line field holds one line: an old text ends at its first line
    // end, and every line end after this is one the wrap put in.
    if (max_lines == 1) {
        const auto nl = text_.find('\n');
        if (nl != std::string::npos)
            text_.resize(nl);
    }
    // Room for the whole limit up front: typing never allocates.
    text_.reserve(std::max<std::size_t>(text_.size(), max_text) + 1);
    cursor_row = row_of(cursor_pos);
}

edit_class::~edit_class()
{
    con_put_rect(1, panel_top, screen_cols, rule_row, saved_screen.data());
}

void edit_class::draw_frame()
{
    put_rule(panel_top, glyph_top_left, glyph_top_right);
    const screen_cell side{glyph_vertical, frame_attr};
    con_put_rect(1, panel_top + 1, 1, panel_top + 1, &side);
    con_put_rect(screen_cols, panel_top + 1, screen_cols, panel_top + 1, &side);
    show_field(title, 2, panel_top + 1, screen_cols - 1, title_attr);
    put_rule(panel_top + 2, glyph_bottom_left, glyph_bottom_right);
    put_rule(rule_row, glyph_horizontal, glyph_horizontal);
}

std::string edit_class::run()
{
    con_cursor(true);
    for (;;) {
        const int lines_ends = reflow();
        keep_cursor_in_view();
        draw_area();
        cursor_col = column_of(cursor_pos);
        cursor_row = row_of(cursor_pos);
        con_goto(cursor_col, cursor_row);

        const int k = key_read();
        if (k < 0 || k == key_esc)
            break;
        if (k == 0) {
            const int e = key_read();
            if (e < 0)
                break;
            switch (e) {
            case key_code_home: line_start(); break;
            case key_code_up: cursor_up(); break;
            case key_code_page_up:
                for (int i = 0; i < page_lines; ++i)
                    cursor_up();
                break;
            case key_code_left: cursor_left(); break;
            case key_code_right: cursor_right(); break;
            case key_code_end: line_end(); break;
            case key_code_down: cursor_down(); break;
            case key_code_page_down:
                for (int i = 0; i < page_lines; ++i)
                    cursor_down();
                break;
            case key_code_delete: delete_char(); break;
            default: break;
            }
            continue;
        }
        if (k == key_enter) {
            if (lines_ends < max_lines - 1)
                insert_char('\n');
        } else if (k == key_backspace) {
            backspace();
        } else if (k >= key_space && k <= 126 && k != '~') {
            // "~" ends a string in an area file: it can never be typed.
            insert_char(static_cast<char>(k));
        }
    }
    con_cursor(false);
    return text_;
}

int edit_class::line_begin(int pos) const
{
    if (pos <= 0)
        return 0;
    const auto nl = text_.rfind('\n', static_cast<std::size_t>(pos - 1));
    return nl == std::string::npos ? 0 : static_cast<int>(nl) + 1;
}

int edit_class::line_finish(int pos) const
{
    const auto nl = text_.find('\n', static_cast<std::size_t>(pos));
    return nl == std::string::npos ? static_cast<int>(text_.size()) : static_cast<int>(nl);
}

int edit_class::column_of(int pos) const
{
    return 1 + pos - line_begin(pos);
}

int edit_class::row_of(int pos) const
{
    if (pos >= view_start)
        return first_row + static_cast<int>(std::count(text_.begin() + view_start,
                                                       text_.begin() + pos, '\n'));
    return first_row - static_cast<int>(std::count(text_.begin() + pos,
                                                   text_.begin() + view_start, '\n'));
}

// The steps keep the cursor on the text rows; only an old text that wraps
// into several lines in a one-row field can move the view away from it, and
// then the view follows the cursor.
void edit_class::keep_cursor_in_view()
{
    while (cursor_pos < view_start)
        view_up();
    while (row_of(cursor_pos) >= rule_row)
        view_down();
}

void edit_class::insert_char(char c)
{
    const auto size = text_.size();
    if (size >= static_cast<std::size_t>(max_text))
        return;
    if (max_lines == 1 && size >= static_cast<std::size_t>(line_width))
        return;
    text_.insert(text_.begin() + cursor_pos, c);
    edited_ = true;
    shift_breaks(cursor_pos, 1);
    cursor_right();
}

void edit_class::delete_char()
{
    if (cursor_pos >= static_cast<int>(text_.size()))
        return;
    // A line end the wrap put in goes with the character.
    const auto put_in = std::find(inserted_breaks.begin(), inserted_breaks.end(), cursor_pos);
    if (put_in != inserted_breaks.end())
        inserted_breaks.erase(put_in);
    text_.erase(text_.begin() + cursor_pos);
    edited_ = true;
    shift_breaks(cursor_pos + 1, -1);
}

void edit_class::shift_breaks(int from, int delta)
{
    for (int& b : inserted_breaks)
        if (b >= from)
            b += delta;
}

std::string edit_class::one_line() const
{
    // The wrap's line ends go again: one that took a blank's place gives the
    // blank back, one that was put in between two characters is dropped.
    std::string out;
    out.reserve(text_.size());
    for (std::size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] != '\n')
            out += text_[i];
        else if (std::find(inserted_breaks.begin(), inserted_breaks.end(), static_cast<int>(i)) ==
                 inserted_breaks.end())
            out += ' ';
    }
    return out;
}

void edit_class::backspace()
{
    if (cursor_pos == 0)
        return;
    cursor_left();
    delete_char();
}

void edit_class::cursor_left()
{
    if (cursor_pos == 0)
        return;
    if (column_of(cursor_pos) == 1) {
        cursor_up();
        line_end();
    } else {
        --cursor_pos;
    }
}

void edit_class::cursor_right()
{
    if (cursor_pos >= static_cast<int>(text_.size()))
        return;
    if (text_[cursor_pos] == '\n') {
        line_start();
        cursor_down();
    } else {
        ++cursor_pos;
    }
}

void edit_class::line_start()
{
    cursor_pos = line_begin(cursor_pos);
    cursor_col = 1;
}

void edit_class::line_end()
{
    cursor_pos = line_finish(cursor_pos);
}

void edit_class::cursor_down()
{
    const int end = line_finish(cursor_pos);
    if (end >= static_cast<int>(text_.size()))
        return;
    const int col = column_of(cursor_pos);
    const int next = end + 1;
    cursor_pos = std::min(next + col - 1, line_finish(next));
    cursor_col = column_of(cursor_pos);
    if (++cursor_row >= rule_row) {
        view_down();
        --cursor_row;
    }
}

void edit_class::cursor_up()
{
    const int start = line_begin(cursor_pos);
    if (start == 0)
        return;
    const int col = column_of(cursor_pos);
    const int above = line_begin(start - 1);
    cursor_pos = std::min(above + col - 1, start - 1);
    cursor_col = column_of(cursor_pos);
    if (cursor_row <= first_row)
        view_up();
    else
        --cursor_row;
}

void edit_class::view_down()
{
    const auto nl = text_.find('\n', static_cast<std::size_t>(view_start));
    if (nl != std::string::npos)
        view_start = static_cast<int>(nl) + 1;
}

void edit_class::view_up()
{
    if (view_start > 0)
        view_start = line_begin(view_start - 1);
}

int edit_class::reflow()
{
    std::size_t line = 0;  // offset of the current line's first character
    for (std::size_t p = 0; p < text_.size(); ++p) {
        if (text_[p] == '\n') {
            line = p + 1;
            continue;
        }
        if (p - line + 1 <= static_cast<std::size_t>(line_width))
            continue;
        // The line has reached an 80th character: break it at its last
        // blank among characters 79 down to 2.
        std::size_t cut = 0;
        for (std::size_t q = line + line_width - 1; q > line; --q) {
            if (text_[q] == ' ') {
                cut = q;
                break;
            }
        }
        if (cut) {
            text_[cut] = '\n';
        } else if (text_.size() < static_cast<std::size_t>(max_text)) {
            // No blank to break at: a line end goes in after character 79,
            // so the line keeps all its characters and the next one starts
            // with the 80th. Offsets behind it move up by one.
            cut = line + line_width;
            text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(cut), '\n');
            shift_breaks(static_cast<int>(cut), 1);
            if (max_lines == 1)
                inserted_breaks.push_back(static_cast<int>(cut));
            if (cursor_pos >= static_cast<int>(cut))
                ++cursor_pos;
            if (view_start > static_cast<int>(cut))
                ++view_start;
        } else {
            // A full text has no room for a line end: the line stays whole
            // rather than lose a character, and only its first 80 show.
            p = static_cast<std::size_t>(line_finish(static_cast<int>(p)));
            line = p + 1;
            continue;
        }
        if (cursor_row == rule_row - 1)
            view_down();
        line = cut + 1;
        p = cut;
    }
    return static_cast<int>(std::count(text_.begin(), text_.end(), '\n'));
}

void edit_class::draw_area()
{
    std::array<screen_cell, screen_cols * (lowest_rule - first_row)> cells;
    cells.fill(screen_cell{' ', text_attr});
    const int rows = rule_row - first_row;
    std::size_t p = static_cast<std::size_t>(view_start);
    for (int r = 0; r < rows && p < text_.size(); ++r) {
        int c = 0;
        while (p < text_.size() && text_[p] != '\n') {
            if (c < screen_cols)
                cells[r * screen_cols + c++].ch = static_cast<unsigned char>(text_[p]);
            ++p;
        }
        if (p < text_.size())
            ++p;  // the line end
    }
    con_put_rect(1, first_row, screen_cols, rule_row - 1, cells.data());
}

opt_string edit_text(opt_string old, int max_lines, const char* title_word)
{
    // The title is cut to the 59 characters of the panel's title buffer.
    std::string title = " Editting ";
    title += title_word ? title_word : "";
    title += "...";
    if (title.size() > 59)
        title.resize(59);

    // Opening a text and leaving it without typing gives it back exactly as
    // it was: the wrap that shows it (lines of 80 or more characters broken
    // at a blank, a one-line field cut at its first line end) must not change
    // a text the builder only looked at.
    const std::string original = old.value_or("");
    std::string result;
    {
        edit_class editor(std::move(old), max_lines, title.c_str());
        result = editor.run();
        if (!editor.edited())
            return original;
        // A one-line field gives its line back whole, without the line ends
        // that only served to show a long old text.
        if (max_lines <= 1)
            result = editor.one_line();
    }
    return result;
}
