// The scroll-back view of a transcript screen.
#include "ui/scrollback.h"

#include <algorithm>

#include "ui/palette.h"

namespace {

constexpr int page_rows = screen_rows - 1;
constexpr unsigned char mark_attr = color_light_grey << 4 | color_black;  // black on light grey

}  // namespace

std::string scrollback_view::mark_text(int back)
{
    return " Scrolled back " + std::to_string(back) + (back == 1 ? " line " : " lines ");
}

void scrollback_view::page_up()
{
    const int kept = con_scrolled_count();
    if (kept == 0 || back_ == kept)
        return;
    // Saved only on leaving the bottom; a later page would otherwise capture the view and its mark
    // instead of the real screen.
    if (back_ == 0) {
        screen_ = con_save_rect(1, 1, screen_cols, screen_rows);
        cursor_x_ = con_x();
        cursor_y_ = con_y();
        cursor_visible_ = con_cursor_visible();
    }
    // With 30 rows kept and 25 on screen, back_ goes to 24, then 30, and a third call returns
    // early.
    back_ = std::min(back_ + page_rows, kept);
    draw();
}

void scrollback_view::page_down()
{
    if (back_ == 0)
        return;
    // Within one page of the bottom the saved screen and cursor return, so the subtraction below
    // leaves back_ above 0.
    if (back_ <= page_rows) {
        to_bottom();
        return;
    }
    back_ -= page_rows;
    draw();
}

void scrollback_view::to_bottom()
{
    // The destructor also comes here; at the bottom there are no saved cells to paint.
    if (back_ == 0)
        return;
    back_ = 0;
    con_put_rect(1, 1, screen_cols, screen_rows, screen_.data());
    screen_.clear();
    con_goto(cursor_x_, cursor_y_);
    con_cursor(cursor_visible_);
}

void scrollback_view::draw()
{
    // The transcript is the kept rows followed by the screen as it was; the
    // view shows screen_rows of it, ending back_ rows above its last row.
    const int kept = con_scrolled_count();
    // Not negative, since page_up caps back_ at the kept count. With kept 30 and back_ 24, rows 6
    // to 29 are kept rows and row 30 is the saved screen's first.
    const int top = kept - back_;
    std::vector<screen_cell> cells;
    cells.reserve(static_cast<size_t>(screen_cols) * screen_rows);
    for (int r = top; r < top + screen_rows; ++r) {
        const screen_cell* row = r < kept
            ? con_scrolled_row(r)
            : screen_.data() + static_cast<size_t>(r - kept) * screen_cols;
        cells.insert(cells.end(), row, row + screen_cols);
    }
    const std::string mark = mark_text(back_);
    const size_t at = cells.size() - mark.size();
    for (size_t i = 0; i < mark.size(); ++i)
        cells[at + i] = screen_cell{static_cast<unsigned char>(mark[i]), mark_attr};
    con_put_rect(1, 1, screen_cols, screen_rows, cells.data());
    con_cursor(false);
}
