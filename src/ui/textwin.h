// Framed windows on the 80x25 text screen, the short pick menu, the scrolling
// list and the flag menu, and the small painters that forms use.
//
// Coordinates are 1-based and rectangles inclusive (see platform/screen.h).
// A window saves the cells under its whole rectangle (frame included) when it
// is constructed and puts them back when it is destroyed, so windows must be
// destroyed in the reverse order of their construction; declaring them as
// locals in nested scopes does exactly that.
//
// Body and list texts are one string, lines separated by "\n". In them a "~"
// is not drawn: the character after it takes the hot-key attribute and one
// column. Item i of a menu or list is the i-th line counted from 0; a "\n" at
// the very end starts no further item, two in a row make an empty item.
//
// Menus and lists return the chosen item's index, -1 when nothing was chosen
// (Esc, Enter on an empty list, or the create key of a list without footer)
// and -2 for the create key "C" of a list that has a footer. A list whose
// refresh_on_undo is set returns list_refresh (-3) after an undo or redo
// changed the area, so that its caller builds it anew.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "ui/glyphs.h"
#include "ui/palette.h"
#include "ui/shared.h"

// A framed window with a body text. The window does not own `text`; the
// constructor shortens its lines in place (see fit_text), so it must be a
// modifiable buffer that outlives the window.
class textwin {
public:
    int left;
    int right;
    int top;
    int bottom;
    char* text;
    int frame_color;   // console colour of the frame
    int text_attr;     // attribute of body text and blank body cells
    int hot_attr;      // attribute of "~"-marked characters; the menu bar
    std::vector<screen_cell> saved_screen;  // cells under the whole rectangle

    // Stores the fields, saves the screen under the rectangle and cuts the
    // text's lines to the text area's width. Draws nothing.
    textwin(char* text, int left, int top, int right, int bottom,
            int frame_color, int text_attr, int hot_attr);
    // Puts the saved cells back.
    ~textwin();
    textwin(const textwin&) = delete;
    textwin& operator=(const textwin&) = delete;

    // Frame, blank inside, body text from (left+2, top+2): a window shows at
    // most bottom-top-3 lines of right-left-3 characters.
    void show();
    // The double-line frame on the rectangle's edge, in frame_color; the
    // console colour stays frame_color afterwards.
    void draw_frame();
    // Paints `s` (null counts as "") into columns x1..x2 of rows y1..y2 in one
    // block: "\n" blanks the rest of a row the line has not filled, the end
    // of the text blanks all remaining cells, "~c" draws c in hot_attr,
    // others in text_attr. A line as wide as the block or wider gets no
    // blanks at its "\n": a wider one runs on into the next row and the next
    // line follows right after it. Text left over after the last cell is not
    // shown.
    void draw_block(const char* s, int x1, int y1, int x2, int y2);
    // Drops the characters of each line beyond right-left-3 ("~" counted).
    void fit_text();
    void save_screen();

protected:
    // For a text already cut to the width: saves the screen, cuts nothing.
    struct already_fitted {};
    textwin(already_fitted, char* text, int left, int top, int right, int bottom,
            int frame_color, int text_attr, int hot_attr);
};

// A short fixed pick menu: one item a line, the bar on row top+2+current
// across columns left+1..right-1. Up on the first item wraps to the last,
// Down on the last wraps to the first.
class menu : public textwin {
public:
    int current;
    int last;   // item count minus 1; -1 for an empty text

    menu(char* text, int left, int top, int right, int bottom,
         int frame_color, int text_attr, int hot_attr);

    void count_items();

protected:
    // Over a text already cut to the width whose last item is known.
    menu(already_fitted, char* text, int last, int left, int top, int right, int bottom,
         int frame_color, int text_attr, int hot_attr);

public:
    // Key loop from item `start`: Enter returns the index, Esc -1.
    int select(int start);
    void move_up();
    void move_down();
    // Sets the attribute of the cells x1..x2 of row y, keeping characters.
    void paint_row(int x1, int x2, int y, int attr);
};

// A list text already cut to the width of its list's window (every line at
// most right-left-3 characters), with the index of its last item, whether
// some entry starts with a vnum, and where each line starts (at least last+1
// offsets; may be null): a list made from it shows, on any entry, without a
// pass over the text, whatever its length (see list_rows.h).
struct fitted_list {
    char* text;
    int last;
    bool has_vnums;
    const size_t* starts = nullptr;
};

// What select returns when the area changed under a list (see above).
constexpr int list_refresh = -3;

// A list of any length that scrolls inside its window, with "*MORE*"
// indicators and an optional footer panel under the frame (two rows, saved
// at construction and put back by the destructor) that also enables the
// create key. The page holds P = bottom-top-3 items, rows top+2..bottom-2.
class s_menu : public menu {
public:
    char* view;          // start of the first visible line, inside text
    int first;           // index of the first visible item
    const char* footer;  // null: no footer panel, no create key
    int footer_x;        // column where the footer text starts
    std::vector<screen_cell> footer_saved;  // rows bottom+1..bottom+2
    int list_x;          // column where the item texts start
    bool has_vnums;      // some entry starts with a vnum ("#3001: ...")
    const size_t* starts = nullptr;   // where each line starts, when known
    bool refresh_on_undo = false;   // see list_refresh
    // Called with the bar's item whenever select is about to wait for a key
    // and the bar stands on another item than at the last call (a screen
    // that shows more of the highlighted entry elsewhere); none by default.
    std::function<void(int current)> on_current;

    // footer_offset is counted from `left` and used only with a footer.
    s_menu(char* text, int left, int top, int right, int bottom,
           int frame_color, int text_attr, int hot_attr,
           const char* footer = nullptr, int footer_offset = 0);
    // The same over a list already cut to the window's width.
    s_menu(const fitted_list& list, int left, int top, int right, int bottom,
           int frame_color, int text_attr, int hot_attr,
           const char* footer = nullptr, int footer_offset = 0);
    ~s_menu();

    void show();
    // The window frame and, with a footer, the panel under it.
    void draw_frame();
    // The visible page of items, from `view`.
    void draw_list();
    // The up and down indicators; black (invisible) when there is nothing
    // more that way.
    void draw_more();
    // Move the view by up to n lines; neither repaints.
    void scroll_up(int n);
    void scroll_down(int n);
    // The bar on the current item; when that item is off the page the view
    // is first moved so that it shows.
    void paint_current(int attr);
    // Key loop: Up, Down, PgUp, PgDn move the bar (no wrap), Home and End
    // to the first and last entry; Enter returns the index (-1 on an empty
    // list), Esc -1, "C"/"c" -2 with a footer.
    //
    // Typing (the footer row shows it, or the bottom edge of a list without
    // a footer): digits, in a list whose entries start with vnums, move the
    // bar as they are typed to the entry of that vnum or the next higher
    // one; Backspace takes a digit back, Esc goes back to where the bar
    // was, Enter chooses the entry, and a pause of a second and a half or
    // any other key ends the number (that key then does its own work). "/"
    // then a text and Enter moves to the next entry holding it (case
    // ignored, from the top again after the last); "/" and Enter alone
    // repeats the last search of any list. Esc, or Backspace on the empty
    // text, drops the search, not the list. With a footer, the panel's
    // divider names these keys where it has room.
    int select(int start);

private:
    // With a footer: its column, and the cells under its panel saved.
    void keep_footer(int footer_offset);
};

// A scrolling list with a column of check marks, for choosing several
// entries. The window is fixed at columns 29..52, rows 6..20, text attribute
// 7, no footer. `marks` is the caller's: two bytes an item, the mark (0xFB
// chosen, a blank not) and a "\n". Enter toggles the current item's mark and
// returns its index; the new mark shows on the next select.
class flag_menu : public s_menu {
public:
    char* marks;

    flag_menu(char* text, int frame_color, int hot_attr, char* marks);

    void show();
    void draw_list();
    void paint_current(int attr);
    int select(int start);

private:
    int marks_length;   // strlen(marks) at construction
};

// A notice or question in a red window (columns 19..61, rows 8..14, three
// lines of 39 characters); waits for one key and returns its first byte: a
// character code, 0 for an extended key (its code byte is read and dropped,
// so it cannot act as a further key), -1 when input has ended.
int message_box(const char* text);
// The same box with room for `lines` lines (3 to 15), as many rows taller
// as it needs, centred on the usual one.
int message_box_lines(const char* text, int lines);
// Paints `text` (null shows as blank) into columns x1..x2 of row y in `attr`,
// padding with blanks; "~c" shows c in light cyan whatever `attr` is.
void show_field(const char* text, int x1, int y, int x2, int attr);
// show_field of the value in decimal.
void show_number(int value, int x1, int y, int x2, int attr);
// The mark a one-line field shows in its last column when its text goes on
// beyond it ("»", in yellow).
constexpr unsigned char field_more_glyph = glyph_more;
constexpr int field_more_attr = color_yellow;
// A one-line text value (null shows as blank) as show_field paints it, up to
// its first line end. When more of it is hidden (the line is wider than the
// field, or further lines follow) the field's last column shows the mark.
void show_line_field(const char* text, int x1, int y, int x2, int attr);
// Lists shown one entry a row over rows first..last of a form: how many of
// `count` entries to paint. All when they fit; otherwise one row fewer, and
// the last row shows show_more_row with the rest.
int entries_shown(int count, int first_row, int last_row);
// "+N more" (N = hidden) in columns x1..x2 of row y, in the mark's colour.
void show_more_row(int hidden, int x1, int y, int x2);
// A value as show_field paints it, but a text wider than the field is cut
// so that it ends in "..." within the field.
void show_cut_field(const std::string& text, int x1, int y, int x2, int attr);
// Paints `text` (null counts as "") over the full width of rows first..last
// in `attr`, one line a row; a line longer than 80 runs on into the next
// row; no mark-up.
void show_rows(const char* text, int first_row, int last_row, int attr);
// show_rows of a text that is one line (a long description): when the text
// does not fit into the rows, the last column of the last row shows the
// mark of show_line_field. Line ends at its end hide nothing.
void show_line_rows(const char* text, int first_row, int last_row, int attr);
// The whole screen blank in light grey.
void blank_screen();
