// The scrolling list and the flag menu. A list may hold tens of thousands of
// items: construction scans the text once, and after that a key moves the
// view line by line from where it stands and repaints only the visible page.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "ui/glyphs.h"
#include "ui/list_find.h"
#include "ui/palette.h"
#include "ui/textwin.h"
#include "ui/undo_keys.h"
#include "ui/win_internal.h"

using namespace win_internal;

namespace {

// The bar's attributes are the same in every list, whatever the window's.
constexpr int bar_attr = list_bar_color;
constexpr int row_attr = body_text_color;
constexpr int mark_attr = color_light_green;

// Digits typed with no longer pause between them make one number.
constexpr int number_pause_ms = 1500;
constexpr std::size_t number_digits_max = 9;

// The text last searched for in any list: a list is built anew each time it
// is shown, and "/" with Enter goes on with the search there.
std::string last_search;

bool is_text_key(int key) { return (key >= 32 && key <= 126) || key >= 128; }

// The row that shows what is being typed: the footer row inside the panel,
// or the bottom edge of a list without one. Its cells are kept while it is
// in use and put back afterwards, the cursor's state too.
class prompt_row {
public:
    explicit prompt_row(const s_menu& m)
        : m_(m), y_(m.footer ? m.bottom + 1 : m.bottom), x0_(m.footer ? m.left + 1 : m.left + 2)
    {
    }
    ~prompt_row() { hide(); }
    prompt_row(const prompt_row&) = delete;
    prompt_row& operator=(const prompt_row&) = delete;

    // Shows `text` after a blank, its tail when it is too long; with
    // `cursor` the console cursor stands after it.
    void show(const std::string& text, bool cursor)
    {
        const int first = m_.left + 1, last = m_.right - 1;
        if (last < x0_ + 2)
            return;
        if (!active_) {
            saved_ = con_save_rect(first, y_, last, y_);
            cursor_was_ = con_cursor_visible();
            cursor_x_ = con_x();
            cursor_y_ = con_y();
            active_ = true;
        }
        std::vector<screen_cell> cells = saved_;
        const auto blank = screen_cell{' ', static_cast<unsigned char>(m_.text_attr)};
        if (m_.footer)
            std::fill(cells.begin(), cells.end(), blank);
        const std::size_t room = static_cast<std::size_t>(last - x0_ - 1);
        const std::string shown = text.size() > room ? text.substr(text.size() - room) : text;
        std::size_t i = static_cast<std::size_t>(x0_ - first);
        cells[i++] = blank;
        for (char c : shown)
            cells[i++] = screen_cell{static_cast<unsigned char>(c), static_cast<unsigned char>(m_.hot_attr)};
        cursor_at_ = cursor ? first + static_cast<int>(i) : 0;
        if (i < cells.size())
            cells[i] = blank;
        con_put_rect(first, y_, last, y_, cells.data());
        place_cursor();
    }

    // Puts the cursor back after the typed text (console writing elsewhere,
    // such as the scroll indicators, moves it).
    void place_cursor()
    {
        if (!active_)
            return;
        if (cursor_at_ > 0)
            con_goto(cursor_at_, y_);
        con_cursor(cursor_at_ > 0);
    }

    void hide()
    {
        if (!active_)
            return;
        con_put_rect(m_.left + 1, y_, m_.right - 1, y_, saved_.data());
        con_goto(cursor_x_, cursor_y_);
        con_cursor(cursor_was_);
        active_ = false;
    }

    bool active() const { return active_; }

private:
    const s_menu& m_;
    int y_;
    int x0_;  // the blank before the text
    bool active_ = false;
    std::vector<screen_cell> saved_;
    int cursor_at_ = 0;   // column of the cursor while typing, 0 hidden
    bool cursor_was_ = false;
    int cursor_x_ = 1, cursor_y_ = 1;
};

// Moves the bar to item i; the view follows when i is off the page.
template <class M>
void bar_to(M& m, int i)
{
    if (m.last < 0 || i < 0 || i > m.last || i == m.current)
        return;
    m.paint_current(row_attr);
    m.current = i;
    m.paint_current(bar_attr);
}

// What the builder is typing into a list: nothing, a vnum to go to, or a
// text to find.
enum class typing { none, vnum, find };

// The key loop of both list kinds; M's own paint_current and draw_list are
// the ones called.
template <class M>
int list_select(M& m, int start)
{
    const int page = m.bottom - m.top - 3;
    m.paint_current(row_attr);
    m.current = clamp_start(start, m.last);
    m.paint_current(bar_attr);
    prompt_row prompt(m);
    typing mode = typing::none;
    std::string typed;
    int typing_from = 0;  // the bar's item when typing began
    bool notice = false;  // the prompt row shows a note until the next key
    int told = -1;        // the item on_current was last called with

    auto end_typing = [&] {
        mode = typing::none;
        typed.clear();
        prompt.hide();
    };
    auto show_find = [&] {
        if (typed.empty() && !last_search.empty())
            prompt.show("Find (" + last_search + "): ", true);
        else
            prompt.show("Find: " + typed, true);
    };
    auto go_to_typed_vnum = [&] {
        if (typed.empty()) {
            bar_to(m, typing_from);
            return;
        }
        bar_to(m, entry_for_vnum(m.text, m.last, std::stoll(typed)));
    };

    for (;;) {
        if (m.on_current && m.current != told) {
            told = m.current;
            m.on_current(m.current);
        }
        m.draw_more();
        prompt.place_cursor();
        if (mode == typing::vnum && !key_wait(number_pause_ms)) {
            end_typing();
            continue;
        }
        // The undo and redo keys: the area may have changed under the list
        // (a list that rebuilds itself then returns list_refresh).
        const key_verdict early = undo_key_before();
        if (early == key_verdict::ended)
            return -1;
        if (early == key_verdict::redraw) {
            if (m.refresh_on_undo)
                return list_refresh;
            continue;
        }
        int code = 0;
        const int key = next_key(code);
        const key_verdict verdict = undo_key_after(key);
        if (verdict == key_verdict::ended)
            return -1;
        if (verdict == key_verdict::redraw) {
            if (m.refresh_on_undo)
                return list_refresh;
            continue;
        }
        if (notice) {
            notice = false;
            prompt.hide();
        }

        if (mode == typing::find) {
            const std::size_t room = static_cast<std::size_t>(std::max(m.right - m.left - 3, 1));
            if (key == key_esc) {
                end_typing();
                continue;
            }
            if (key == key_enter) {
                const std::string wanted = typed.empty() ? last_search : typed;
                end_typing();
                if (wanted.empty())
                    continue;
                last_search = wanted;
                const int found = entry_holding(m.text, m.last, wanted, m.current);
                if (found < 0) {
                    prompt.show("Not found: " + wanted, false);
                    notice = true;
                } else {
                    bar_to(m, found);
                }
                continue;
            }
            if (key == key_backspace || key == key_del_byte) {
                if (typed.empty()) {
                    end_typing();
                } else {
                    typed.pop_back();
                    show_find();
                }
                continue;
            }
            if (key != 0 && is_text_key(key)) {
                if (typed.size() < room)
                    typed += static_cast<char>(key);
                show_find();
                continue;
            }
            // Any other key ends the search unfinished and does its own work.
            end_typing();
        } else if (mode == typing::vnum) {
            if (key >= '0' && key <= '9') {
                if (typed.size() < number_digits_max) {
                    typed += static_cast<char>(key);
                    go_to_typed_vnum();
                }
                prompt.show("Vnum: " + typed, true);
                continue;
            }
            if (key == key_backspace || key == key_del_byte) {
                typed.pop_back();
                go_to_typed_vnum();
                if (typed.empty())
                    end_typing();
                else
                    prompt.show("Vnum: " + typed, true);
                continue;
            }
            if (key == key_esc) {
                bar_to(m, typing_from);
                end_typing();
                continue;
            }
            // Enter chooses the entry the number went to; any other key
            // ends the number and does its own work.
            end_typing();
        }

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
            } else if (code == key_code_home) {
                bar_to(m, 0);
            } else if (code == key_code_end) {
                bar_to(m, m.last);
            }
            continue;
        }
        if (key == key_enter)
            return m.last == -1 ? -1 : m.current;
        if (key == key_esc)
            return -1;
        if (key == 'C' || key == 'c')
            return m.footer ? -2 : -1;
        if (key >= '0' && key <= '9' && m.has_vnums) {
            mode = typing::vnum;
            typing_from = m.current;
            typed = std::string(1, static_cast<char>(key));
            go_to_typed_vnum();
            prompt.show("Vnum: " + typed, true);
        } else if (key == '/') {
            mode = typing::find;
            typed.clear();
            show_find();
        }
    }
}

// The keys a list has beyond the bar's, as its footer panel names them.
const char* key_hint(bool vnums)
{
    return vnums ? "Home End, 0-9 vnum, / find" : "Home End, / find";
}

}  // namespace

// ---- s_menu ----

s_menu::s_menu(char* text_, int left_, int top_, int right_, int bottom_,
               int frame_color_, int text_attr_, int hot_attr_,
               const char* footer_, int footer_offset)
    : menu(text_, left_, top_, right_, bottom_, frame_color_, text_attr_, hot_attr_),
      view(text_), first(0), footer(footer_), footer_x(0), list_x(left_ + 2),
      has_vnums(text_has_vnums(text_))
{
    keep_footer(footer_offset);
}

s_menu::s_menu(const fitted_list& list, int left_, int top_, int right_, int bottom_,
               int frame_color_, int text_attr_, int hot_attr_,
               const char* footer_, int footer_offset)
    : menu(already_fitted{}, list.text, list.last, left_, top_, right_, bottom_, frame_color_, text_attr_,
           hot_attr_),
      view(list.text), first(0), footer(footer_), footer_x(0), list_x(left_ + 2),
      has_vnums(list.has_vnums), starts(list.starts)
{
    keep_footer(footer_offset);
}

void s_menu::keep_footer(int footer_offset)
{
    if (!footer)
        return;
    footer_x = left + footer_offset;
    footer_saved = con_save_rect(left, bottom + 1, right, bottom + 2);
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
    // The divider names the list's own keys, between blanks, where it has
    // room for them with some of the line on each side.
    const std::string hint = std::string(" ") + key_hint(has_vnums) + " ";
    const int inner = right - left - 1;
    if (static_cast<int>(hint.size()) + 4 <= inner) {
        con_set_color(text_attr);
        put_text(left + 1 + (inner - static_cast<int>(hint.size())) / 2, bottom, hint.c_str(), right - 1);
    }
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
    // the first visible item or the last item stands on the bottom row (at
    // once where the lines' starts are known).
    if (starts && current >= 0 && current <= last) {
        first = std::min(current, std::max(last - page + 1, 0));
        view = text + starts[first];
    } else {
        view = text;
        first = 0;
        while (first != current && first + page - 1 < last) {
            const int before = first;
            scroll_down(1);
            if (first == before)
                break;
        }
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
