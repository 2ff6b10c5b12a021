// The command line of the walk-through prompt: echo and editing in the cell
// screen, with the lines typed earlier in this walk recalled by Up and Down.
#include <algorithm>

#include "platform/keys.h"
#include "platform/screen.h"
#include "walk/walk.h"

namespace {

constexpr int screen_cells = screen_cols * screen_rows;

// The line as it stands on the screen: it starts at cell `origin` (counted
// from 0 at column 1, row 1) and wraps at column 80.
struct line_view {
    int origin = 0;
    size_t shown = 0;   // cells painted last time (blanked when the line shrinks)

    // Scrolls the screen up until the cells up to `end` (inclusive) fit.
    void make_room(int end) {
        while (end >= screen_cells && origin >= screen_cols) {
            con_goto(1, screen_rows);
            con_put_char('\n');
            origin -= screen_cols;
            end -= screen_cols;
        }
    }

    void paint(const std::string& text, size_t cursor) {
        make_room(origin + int(text.size()));
        const auto attr = static_cast<unsigned char>(con_color());
        size_t cells = std::max(text.size(), shown);
        for (size_t i = 0; i < cells; ++i) {
            int at = origin + int(i);
            if (at >= screen_cells) break;
            screen_cell c{static_cast<unsigned char>(i < text.size() ? text[i] : ' '), attr};
            int x = at % screen_cols + 1, y = at / screen_cols + 1;
            con_put_rect(x, y, x, y, &c);
        }
        shown = text.size();
        place_cursor(cursor);
    }

    void place_cursor(size_t cursor) {
        int at = std::min(origin + int(cursor), screen_cells - 1);
        con_goto(at % screen_cols + 1, at / screen_cols + 1);
    }
};

bool typable(int key) { return (key >= 32 && key <= 126) || key >= 128; }

}  // namespace

bool command_line_reader::read(std::string& line) {
    line.clear();
    line_view view;
    view.origin = (con_y() - 1) * screen_cols + (con_x() - 1);
    // The whole line must stay on the screen with the cursor after it, and
    // fit the argument buffer.
    const size_t limit = std::min<size_t>(walk_session::max_argument,
                                          size_t(screen_cells - 1 - view.origin % screen_cols));
    size_t cursor = 0;
    size_t recalled = history_.size();   // history_.size() = the line being typed
    std::string draft;

    for (;;) {
        int key = key_read();
        if (key == 0) {
            key = key_read();
            if (key == key_code_page_up) {
                scrollback_.page_up();
                continue;
            }
            if (key == key_code_page_down) {
                scrollback_.page_down();
                continue;
            }
            // Any other key is for the line as the screen stands at the bottom.
            scrollback_.to_bottom();
            if (key == -1) return false;
            switch (key) {
            case key_code_left: if (cursor > 0) --cursor; break;
            case key_code_right: if (cursor < line.size()) ++cursor; break;
            case key_code_home: cursor = 0; break;
            case key_code_end: cursor = line.size(); break;
            case key_code_delete:
                if (cursor < line.size()) line.erase(cursor, 1);
                break;
            case key_code_up:
                if (recalled > 0) {
                    if (recalled == history_.size()) draft = line;
                    line = history_[--recalled];
                    cursor = line.size();
                }
                break;
            case key_code_down:
                if (recalled < history_.size()) {
                    ++recalled;
                    line = recalled == history_.size() ? draft : history_[recalled];
                    cursor = line.size();
                }
                break;
            default: continue;   // other extended keys do nothing
            }
            if (line.size() > limit) line.resize(limit);
            cursor = std::min(cursor, line.size());
            view.paint(line, cursor);
            continue;
        }
        scrollback_.to_bottom();
        if (key == -1) return false;
        if (key == key_enter || key == key_line_feed) {
            view.place_cursor(line.size());
            con_put_char('\n');
            bool blank = std::all_of(line.begin(), line.end(),
                                     [](char c) { return walk_space(static_cast<unsigned char>(c)); });
            if (!blank && (history_.empty() || history_.back() != line)) history_.push_back(line);
            return true;
        }
        if (key == key_ctrl_z || key == key_ctrl_y) {
            // Undo and redo act on the area at once; the line typed so far goes.
            view.paint("", 0);
            con_put_char('\n');
            line.clear();
            undo_key_ = key;
            return true;
        }
        if (key == key_tab) key = ' ';   // a tab is a blank between words
        if (key == key_backspace || key == key_del_byte) {
            if (cursor > 0) line.erase(--cursor, 1);
        } else if (key == key_ctrl_u) {
            line.clear();
            cursor = 0;
        } else if (typable(key)) {
            if (line.size() >= limit) continue;
            line.insert(cursor++, 1, char(key));
        } else {
            continue;   // Esc and other control keys are not part of a command line
        }
        view.paint(line, cursor);
    }
}
