// The full-width text editor: a titled panel across the middle of the
// screen (rows 7 to 10 + max_lines, at most 21) that edits a text with word
// wrap at 79 columns and returns it on Esc.
#pragma once

#include <string>
#include <vector>

#include "platform/screen.h"
#include "ui/shared.h"

// Edits `old` (taken over; nullopt starts from "") under the title
// " Editting <title_word>...". max_lines is the most lines Enter may make;
// 1 makes a one-line field: the old text is cut at its first line end,
// typing stops at 79 characters, and a longer old text comes back whole
// (what the wrap did to show it is undone). Left without a key that changes
// the text, the old text comes back exactly as it was. The screen under the
// panel comes back on return. Never returns nullopt.
opt_string edit_text(opt_string old, int max_lines, const char* title_word);

class edit_class {
public:
    // The most characters the editor holds; typing beyond it is ignored.
    static constexpr int max_text = text_buffer_size - 1;
    static constexpr int first_row = 10;  // screen row of the first text line

    // Saves the screen under the panel, draws the frame and title, and
    // loads the old text.
    edit_class(opt_string old, int max_lines, const char* title);
    ~edit_class();
    edit_class(const edit_class&) = delete;
    edit_class& operator=(const edit_class&) = delete;

    // The key loop: edits until Esc (or the end of input) and returns the
    // final text.
    std::string run();

    // Editing steps on the text and the cursor.
    void insert_char(char c);
    void backspace();
    void delete_char();
    void cursor_left();
    void cursor_right();
    void cursor_up();
    void cursor_down();
    void line_start();
    void line_end();
    // Moves the first shown line one line down or up.
    void view_down();
    void view_up();
    // Breaks every line longer than 79 characters (at its last blank among
    // characters 2..79, else by a line end put in after character 79, so
    // nothing is lost) and returns the number of line ends in the text.
    int reflow();
    // Paints the text rows from view_start.
    void draw_area();
    int column_of(int pos) const;
    int row_of(int pos) const;

    const std::string& text() const { return text_; }
    // The text of a one-line field as one line: the line ends that the wrap
    // made are undone.
    std::string one_line() const;
    int position() const { return cursor_pos; }
    // True once a key has changed the text (typed, deleted or a line end).
    bool edited() const { return edited_; }

private:
    void draw_frame();
    int line_begin(int pos) const;  // offset of the first character of pos's line
    int line_finish(int pos) const; // offset of the "\n" ending pos's line, or the text's end
    void keep_cursor_in_view();
    // Moves the recorded line ends at or after `from` by `delta`.
    void shift_breaks(int from, int delta);

    const char* title;
    int rule_row;
    int max_lines;
    int view_start = 0;
    int cursor_pos = 0;
    int cursor_col = 1;
    int cursor_row = first_row;
    std::vector<screen_cell> saved_screen;
    std::string text_;
    // One-line field: offsets of the line ends the wrap put in between two
    // characters (the others took a blank's place).
    std::vector<int> inserted_breaks;
    bool edited_ = false;
};
