// The scrolling list and the flag menu. A list may hold tens of thousands of
// items: construction scans the text once, and after that a key moves the
// view line by line from where it stands and repaints only the visible page.
#include <algorithm>
#include <cstring>

#include "ui/textwin.h"
#include "ui/win_internal.h"

using namespace win_internal;

namespace {

constexpr unsigned char glyph_horizontal = 0xCD;
constexpr unsigned char glyph_vertical = 0xBA;
constexpr unsigned char glyph_bottom_left = 0xC8;
constexpr unsigned char glyph_bottom_right = 0xBC;
constexpr unsigned char glyph_tee_left = 0xCC;
constexpr unsigned char glyph_tee_right = 0xB9;
constexpr unsigned char glyph_arrow_up = 0x18;
constexpr unsigned char glyph_arrow_down = 0x19;
constexpr unsigned char glyph_check = 0xFB;

// The bar's attributes are the same in every list, whatever the window's.
constexpr int bar_attr = 15;
constexpr int row_attr = 7;
constexpr int mark_attr = 10;

// The key loop of both list kinds; M's own paint_current and draw_list are
// the ones called.
template <class M>
int list_select(M& m, int start)
{
    const int page = m.bottom - m.top - 3;
    m.paint_current(row_attr);
    m.current = clamp_start(start, m.last);
    m.paint_current(bar_attr);
    for (;;) {
        m.draw_more();
        int code = 0;
        const int key = next_key(code);
        if (key == 0) {
            if (code == key_code_up) {
                if (m.current == 0)
                    continue;
                m.paint_current(row_attr);
                if (m.current == m.first) {
                    m.scroll_up(1);
                    m.draw_list();
                }
                --m.current;
                m.paint_current(bar_attr);
            } else if (code == key_code_page_up) {
                m.paint_current(row_attr);
                m.scroll_up(page);
                m.current = std::max(m.current - page, 0);
                m.draw_list();
                m.paint_current(bar_attr);
            } else if (code == key_code_down) {
                if (m.current >= m.last)
                    continue;
                m.paint_current(row_attr);
                if (m.current == m.first + page - 1) {
                    m.scroll_down(1);
                    m.draw_list();
                }
                ++m.current;
                m.paint_current(bar_attr);
            } else if (code == key_code_page_down) {
                m.paint_current(row_attr);
                m.scroll_down(page);
                m.current = std::max(std::min(m.current + page, m.last), 0);
                m.draw_list();
                m.paint_current(bar_attr);
            }
            continue;
        }
        if (key == 13)
            return m.last == -1 ? -1 : m.current;
        if (key == 27)
            return -1;
        if (key == 'C' || key == 'c')
            return m.footer ? -2 : -1;
    }
}

}  // namespace

// ---- s_menu ----

s_menu::s_menu(char* text_, int left_, int top_, int right_, int bottom_,
               int frame_color_, int text_attr_, int hot_attr_,
               const char* footer_, int footer_offset)
    : menu(text_, left_, top_, right_, bottom_, frame_color_, text_attr_, hot_attr_),
      view(text_), first(0), footer(footer_), footer_x(0), list_x(left_ + 2)
{
    if (footer) {
        footer_x = left + footer_offset;
        footer_saved = con_save_rect(left, bottom + 1, right, bottom + 2);
    }
}

s_menu::~s_menu()
{
    if (footer && right >= left
        && footer_saved.size() == static_cast<size_t>(right - left + 1) * 2)
        con_put_rect(left, bottom + 1, right, bottom + 2, footer_saved.data());
}

void s_menu::show()
{
    draw_frame();
    draw_block("", left + 1, top + 1, right - 1, bottom - 1);
    draw_list();
}

void s_menu::draw_frame()
{
    textwin::draw_frame();
    if (!footer)
        return;
    put_glyph(left, bottom, glyph_tee_left);
    put_glyph(right, bottom, glyph_tee_right);
    put_glyph(left, bottom + 1, glyph_vertical);
    put_glyph(right, bottom + 1, glyph_vertical);
    put_glyph(left, bottom + 2, glyph_bottom_left);
    put_glyph(right, bottom + 2, glyph_bottom_right);
    for (int x = left + 1; x <= right - 1; ++x)
        put_glyph(x, bottom + 2, glyph_horizontal);
    con_set_color(hot_attr);
    // Kept inside the panel, so a long hint cannot overwrite its frame.
    put_text(footer_x, bottom + 1, footer, right - 1);
}

void s_menu::draw_list()
{
    draw_block(view, list_x, top + 2, right - 2, bottom - 2);
}

void s_menu::draw_more()
{
    const int page = bottom - top - 3;
    const int middle = (left + right) / 2 - 3;
    con_set_color(view == text ? 0 : hot_attr);
    put_glyph(left + 1, top + 1, glyph_arrow_up);
    put_glyph(right - 1, top + 1, glyph_arrow_up);
    put_text(middle, top + 1, "*MORE*", screen_cols);
    con_set_color(first + page - 1 < last ? hot_attr : 0);
    put_glyph(left + 1, bottom - 1, glyph_arrow_down);
    put_glyph(right - 1, bottom - 1, glyph_arrow_down);
    put_text(middle, bottom - 1, "*MORE*", screen_cols);
}

void s_menu::scroll_up(int n)
{
    for (; n > 0 && first > 0; --n) {
        // view stands just after the line end of the line before; the line
        // before starts after the line end before that one, or at the start.
        char* p = view - 1;
        while (p > text && p[-1] != '\n')
            --p;
        view = p;
        --first;
    }
}

void s_menu::scroll_down(int n)
{
    const int page = bottom - top - 3;
    for (; n > 0 && first + page - 1 < last; --n) {
        char* end = std::strchr(view, '\n');
        if (!end)
            break;
        view = end + 1;
        ++first;
    }
}

void s_menu::paint_current(int attr)
{
    const int page = bottom - top - 3;
    if (first <= current && current < first + page) {
        paint_row(list_x, right - 1, top + 2 + current - first, attr);
        return;
    }
    // The current item is off the page: page down from the top until it is
    // the first visible item or the last item stands on the bottom row.
    view = text;
    first = 0;
    while (first != current && first + page - 1 < last) {
        const int before = first;
        scroll_down(1);
        if (first == before)
            break;
    }
    draw_list();
    if (first <= current && current < first + page)
        paint_row(list_x, right - 1, top + 2 + current - first, bar_attr);
}

int s_menu::select(int start)
{
    return list_select(*this, start);
}

// ---- flag_menu ----

flag_menu::flag_menu(char* text_, int frame_color_, int hot_attr_, char* marks_)
    : s_menu(text_, 29, 6, 52, 20, frame_color_, 7, hot_attr_),
      marks(marks_), marks_length(marks_ ? static_cast<int>(std::strlen(marks_)) : 0)
{
    // Two columns of each row go to the mark.
    fit_lines(text, right - left - 5);
    list_x = left + 4;
}

void flag_menu::show()
{
    s_menu::draw_frame();
    draw_block("", left + 1, top + 1, right - 1, bottom - 1);
    draw_list();
}

void flag_menu::draw_list()
{
    draw_block("", left + 1, top + 2, right - 1, bottom - 2);
    s_menu::draw_list();
    const int saved_attr = text_attr;
    text_attr = mark_attr;
    const long offset = 2L * first;
    draw_block(marks && offset <= marks_length ? marks + offset : "",
               left + 2, top + 2, left + 3, bottom - 2);
    text_attr = saved_attr;
}

void flag_menu::paint_current(int attr)
{
    s_menu::paint_current(attr);
    draw_list();
    s_menu::paint_current(attr);
}

int flag_menu::select(int start)
{
    const int chosen = list_select(*this, start);
    // Only Enter on an item gives an index: it turns that item's mark.
    const long offset = 2L * chosen;
    if (chosen >= 0 && marks && offset < marks_length) {
        char& mark = marks[offset];
        mark = mark == ' ' ? static_cast<char>(glyph_check) : ' ';
    }
    return chosen;
}
