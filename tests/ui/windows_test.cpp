// Framed windows, the pick menu, the message box and the field painters,
// checked on the headless screen as text plus colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen.h"
#include "support/screen_expect.h"
#include "ui/textwin.h"
#include "cells.h"

namespace {

// Checks the windows, the wrapping pick menu, the message box and the functions that paint fields
// and rows by comparing screen cells and colours with exact pictures. Window tests build an object
// from a writable string, call show, and let the destructor put the old cells back, so the order
// of nested blocks matters. Tests with input queue their keys before the call that waits for them.
// Many begin with a patterned screen, because only then does a blank cell prove that something was
// painted over.
std::vector<screen_cell> whole_screen() { return con_save_rect(1, 1, screen_cols, screen_rows); }

// Seven items, so the last index is 6. The array is const while menu takes a writable pointer,
// which is why the tests copy it into a std::string first.
const char main_menu_items[] =
    "Create a New Area\nLoad an Area\nSave Area\nEdit Current Area\n"
    "Walk-Through Mode\nCredits\nExit";

class windows : public ::testing::Test {
protected:
    void SetUp() override { headless_start(); }
};

TEST_F(windows, shown_window_frames_blanks_and_paints_body_with_markup)
{
    fill_screen_pattern();
    // Two of the six rows are frame and two more are blank margins, so only two text rows remain
    // and "third" is not shown. The second line is cut to 25 - 10 - 3 = 12 characters, the twelfth
    // being a blank.
    std::string body = "~1~. Names:\nsecond line is long\nthird";
    textwin w(body.data(), 10, 3, 25, 8, 3, 7, 14);
    w.show();
    EXPECT_TRUE(screen_text_is(10, 3, 25, 8,
                               "╔══════════════╗\n"
                               "║              ║\n"
                               "║ 1. Names:    ║\n"
                               "║ second line  ║\n"
                               "║              ║\n"
                               "╚══════════════╝"));
    EXPECT_TRUE(screen_attrs_are(10, 3, 25, 8,
                                 "3333333333333333\n"
                                 "3777777777777773\n"
                                 "37ee777777777773\n"
                                 "3777777777777773\n"
                                 "3777777777777773\n"
                                 "3333333333333333"));
    // Console colour stays the frame colour.
    EXPECT_EQ(con_color(), 3);
}

TEST_F(windows, construction_draws_nothing_and_destruction_restores)
{
    fill_screen_pattern();
    const auto before = whole_screen();
    {
        std::string body = "hello";
        textwin w(body.data(), 5, 5, 30, 12, 2, 7, 11);
        // Only show may paint. A window can thus be prepared ahead of time without disturbing what
        // is on the screen.
        EXPECT_EQ(whole_screen(), before);
        w.show();
        EXPECT_NE(whole_screen(), before);
    }
    EXPECT_EQ(whole_screen(), before);
}

TEST_F(windows, nested_windows_restore_in_reverse_order)
{
    fill_screen_pattern();
    const auto original = whole_screen();
    {
        std::string a_text = "lower window";
        textwin a(a_text.data(), 5, 3, 40, 15, 4, 7, 11);
        a.show();
        // The two windows share columns 20 to 40 of rows 8 to 15. When the upper one goes, that
        // area must show the lower window again and not the pattern beneath both.
        const auto with_a = whole_screen();
        {
            std::string b_text = "upper window\nover the first";
            textwin b(b_text.data(), 20, 8, 70, 20, 2, 12, 3);
            b.show();
            EXPECT_EQ(cells_text(22, 33, 10), "upper window");
        }
        EXPECT_EQ(whole_screen(), with_a);
    }
    EXPECT_EQ(whole_screen(), original);
}

TEST_F(windows, frame_in_the_bottom_right_corner_does_not_scroll_the_screen)
{
    fill_screen_pattern();
    // Writing a character in the last column of the last row normally moves a console's cursor on
    // and scrolls everything up by one. The top row would change then, so it is kept for
    // comparison.
    const std::string top_row = cells_text(1, 80, 1);
    std::string body = "corner";
    textwin w(body.data(), 60, 20, 80, 25, 6, 7, 11);
    w.show();
    EXPECT_EQ(cells_text(1, 80, 1), top_row);
    EXPECT_EQ(cells_text(80, 80, 25), "╝");
    EXPECT_EQ(cells_text(60, 80, 20), "╔═══════════════════╗");
    EXPECT_EQ(cells_text(62, 67, 22), "corner");
}

// The body's lines are cut to right-left-3 characters, "~" counted.
TEST_F(windows, fit_text_cuts_lines_counting_markup)
{
    // The kept text is compared, not the screen, so the markup is still in it. With right 16 the
    // width is 12, and "~a~b~c~d~e~f" uses all of it although only six letters would show.
    struct fit_case {
        const char* body;
        int right;   // with left 1: width right-4
        const char* kept;
    };
    const fit_case cases[] = {
        {"abcdefghijklmno", 16, "abcdefghijkl"},
        {"~a~b~c~d~e~fghij", 16, "~a~b~c~d~e~f"},
        {"short\nmuch longer line here\n", 14, "short\nmuch longe\n"},
        {"\n\nexactly10!", 14, "\n\nexactly10!"},
        {"", 14, ""},
    };
    for (const auto& c : cases) {
        std::string body = c.body;
        textwin w(body.data(), 1, 1, c.right, 10, 7, 7, 15);
        EXPECT_STREQ(w.text, c.kept) << "body \"" << c.body << "\"";
    }
}

TEST_F(windows, marked_line_shows_fewer_characters_than_an_unmarked_one)
{
    // The cut leaves the twelve characters "~a~b~cdefghi", three of them tildes, so nine letters
    // appear and three blanks fill the row. The second line has no markup and shows all twelve.
    std::string body = "~a~b~cdefghijklmn\nabcdefghijklmnop";
    textwin w(body.data(), 1, 1, 16, 6, 7, 7, 14);   // 12 columns
    w.show();
    EXPECT_EQ(cells_text(3, 14, 3), "abcdefghi   ");
    EXPECT_EQ(cells_attr(3, 14, 3), "eee777777777");
    EXPECT_EQ(cells_text(3, 14, 4), "abcdefghijkl");
}

TEST_F(windows, double_tilde_shows_one_tilde_in_hot_colour)
{
    // A tilde marks the character after it, whatever that is. Here it marks the second tilde,
    // which is shown as text in the hot colour.
    std::string body = "a~~b";
    textwin w(body.data(), 1, 1, 20, 5, 7, 7, 14);
    w.show();
    EXPECT_EQ(cells_text(3, 6, 3), "a~b ");
    EXPECT_EQ(cells_attr(3, 6, 3), "7e77");
}

TEST_F(windows, empty_body_blanks_the_whole_inside)
{
    fill_screen_pattern();
    std::string body;
    textwin w(body.data(), 10, 5, 30, 12, 7, 2, 14);
    w.show();
    for (int y = 6; y <= 11; ++y) {
        EXPECT_EQ(cells_text(11, 29, y), std::string(19, ' ')) << "row " << y;
        EXPECT_EQ(cells_attr(11, 29, y), std::string(19, '2')) << "row " << y;
    }
}

TEST_F(windows, body_with_more_lines_than_rows_shows_the_first_ones)
{
    fill_screen_pattern();
    std::string body = "one\ntwo\nthree\nfour\nfive";
    // Rows 6 and 9 are the blank margins inside the frame, which leaves rows 7 and 8 for text. The
    // third line must not spill onto row 9 or over the bottom edge.
    textwin w(body.data(), 10, 5, 30, 10, 7, 7, 14);   // 2 text rows
    w.show();
    EXPECT_EQ(cells_text(12, 16, 7), "one  ");
    EXPECT_EQ(cells_text(12, 16, 8), "two  ");
    EXPECT_EQ(cells_text(11, 29, 9), std::string(19, ' '));
    EXPECT_EQ(cells_text(10, 30, 10), "╚═══════════════════╝");
}

TEST_F(windows, draw_block_runs_long_lines_on_without_extra_blank_rows)
{
    std::string body;
    // The window is never shown and only lends its colours and draw_block, which paints straight
    // into the rectangle it is given.
    textwin w(body.data(), 1, 1, 20, 10, 7, 7, 14);
    // Width 4: a line of exactly 4 ends its row; one of 6 runs on, and as it
    // has reached the width its line end writes no blanks: the next line
    // goes on right after it on the same row. From there each line end
    // writes the width less that line's own length, so the lines after a
    // run-on stay shifted by it ("k" + 3 blanks, 4 blanks, then "l").
    w.draw_block("abcd\nefghij\nk\n\nl", 30, 2, 33, 7);
    // The three blanks after "k" end at column 31 of row 5 and the four of the empty line at
    // column 31 of row 6. So "l" lands at column 32, two cells in.
    EXPECT_TRUE(screen_text_is(30, 2, 33, 7,
                               "abcd\n"
                               "efgh\n"
                               "ijk\n"
                               "\n"
                               "  l\n"
                               ""));
}

TEST_F(windows, message_box_returns_the_key_and_restores_the_screen)
{
    fill_screen_pattern();
    const auto before = whole_screen();
    headless_keys("y");
    // The key comes back as typed, in lower case, so a caller that asks Y/N has to accept both
    // cases itself.
    EXPECT_EQ(message_box("\n   Save Current Area First(Y/N)?"), 'y');
    EXPECT_EQ(whole_screen(), before);
}

// Rows first..last (from 1) of a snapshot's lines.
std::vector<std::string> snapshot_rows(const std::string& shot, int first, int last)
{
    // Goes through the lines from the top, because rows that hold frame characters take more bytes
    // than columns and their starts cannot be computed.
    std::vector<std::string> rows;
    size_t at = 0;
    for (int y = 1; y <= last; ++y) {
        const size_t end = shot.find('\n', at);
        const std::string row = shot.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (y >= first)
            rows.push_back(row);
        // After the last line the position rests at the end of the string, where substr gives an
        // empty string instead of throwing. Asking for more rows than the snapshot has thus yields
        // empty ones.
        at = end == std::string::npos ? shot.size() : end + 1;
    }
    return rows;
}

TEST_F(windows, message_box_shows_its_first_three_lines_in_red)
{
    // The box is gone once message_box returns, so the picture has to be taken by a key while it
    // waits. Enter then closes it and is returned as 13.
    headless_keys("Snap Enter");
    EXPECT_EQ(message_box("line one\nline two\nline three\nline four"), 13);
    ASSERT_EQ(headless_snapshot_count(), 1);
    std::string edge;
    // The frame character takes several bytes in UTF-8, so it cannot be repeated with the
    // count-and-char constructor used for the blanks.
    for (int i = 0; i < 41; ++i)
        edge += "═";
    const std::string blank41(41, ' ');
    const std::vector<std::string> text = {
        std::string(18, ' ') + "╔" + edge + "╗",
        std::string(18, ' ') + "║" + blank41 + "║",
        std::string(18, ' ') + "║ line one" + std::string(32, ' ') + "║",
        std::string(18, ' ') + "║ line two" + std::string(32, ' ') + "║",
        std::string(18, ' ') + "║ line three" + std::string(30, ' ') + "║",
        std::string(18, ' ') + "║" + blank41 + "║",
        std::string(18, ' ') + "╚" + edge + "╝",
    };
    EXPECT_EQ(snapshot_rows(headless_snapshot(0), 8, 14), text);
    // The box is 43 columns wide: 18 columns to its left and 19 to its right make up the 80.
    // Colour rows are compared at full width, while the text rows above end at the frame.
    const std::string left(18, '7'), right(19, '7');
    const std::string inside = left + "4" + std::string(41, 'c') + "4" + right;
    const std::vector<std::string> colours = {
        left + std::string(43, '4') + right, inside, inside, inside, inside, inside,
        left + std::string(43, '4') + right,
    };
    EXPECT_EQ(snapshot_rows(headless_snapshot_attrs(0), 8, 14), colours);
}

// An extended key answers 0 and is taken whole: its code byte (72 for Up,
// the code of "H") must not reach the screen that asked as a key of its own.
TEST_F(windows, message_box_gives_zero_for_an_extended_key_and_takes_its_code)
{
    headless_keys("Up x F1 y");
    EXPECT_EQ(message_box("\n   Up?"), 0);
    // If the code byte of Up were still waiting, this read would give 'H' and not the next
    // scripted key.
    EXPECT_EQ(key_read(), 'x');
    EXPECT_EQ(message_box("\n   F1?"), 0);
    EXPECT_EQ(key_read(), 'y');
}

TEST_F(windows, message_box_body_is_the_callers_unchanged)
{
    // Sixty characters do not fit the 41 columns inside the box, so the line has to be cut for
    // display. The cut must not reach the string of the caller, which is passed as const.
    const std::string long_line(60, 'x');
    headless_keys("n");
    EXPECT_EQ(message_box(long_line.c_str()), 'n');
    EXPECT_EQ(long_line, std::string(60, 'x'));
}

// ---- menu ----

struct menu_case {
    int start;
    const char* keys;
    int result;
};

TEST_F(windows, main_menu_bar_wraps_both_ways)
{
    const menu_case cases[] = {
        {0, "Up Enter", 6},             // first item up to "Exit"
        {6, "Down Enter", 0},           // "Exit" down to the first
        {0, "Up Down Enter", 0},
        {0, "Down Down Enter", 2},
        {3, "Up Enter", 2},
        {6, "Enter", 6},
        {2, "Esc", -1},
        {0, "x Left Right PgDn Enter", 0},   // other keys are ignored
        {0, "Down EOF", -1},                 // input ended
        {40, "Enter", 6},                    // start past the end: last item
    };
    for (const auto& c : cases) {
        headless_start(c.keys);
        std::string items = main_menu_items;
        menu m(items.data(), 30, 8, 50, 18, 3, 7, 15);
        m.show();
        // Unlike the scrolling list, this menu goes round at both ends: up from 0 gives 6 and down
        // from 6 gives 0. A start of 40 is brought back to the last item before the keys count.
        EXPECT_EQ(m.select(c.start), c.result) << "start " << c.start << ", keys " << c.keys;
    }
}

TEST_F(windows, menu_bar_is_an_attribute_change_across_the_interior_row)
{
    headless_start("Down Up Up");
    std::string items = "~First\nSecond\nExit";
    menu m(items.data(), 30, 8, 50, 14, 3, 7, 15);
    m.show();
    EXPECT_EQ(cells_attr(31, 34, 10), "7f77");   // hot key before any bar
    // Enter is added behind the three keys given at the start, so the bar goes from 0 to 1, back
    // to 0, and then round to 2.
    headless_keys("Enter");
    EXPECT_EQ(m.select(0), 2);
    // Item 0 was barred and left again: its hot key is plain now.
    EXPECT_EQ(cells_attr(31, 49, 10), std::string(19, '7'));
    EXPECT_EQ(cells_attr(31, 49, 11), std::string(19, '7'));
    // The bar covers all 19 columns between the frames, including the blank one before the text,
    // where the bar of a scrolling list leaves that column out.
    EXPECT_EQ(cells_attr(31, 49, 12), std::string(19, 'f'));
    EXPECT_EQ(cells_text(32, 37, 12), "Exit  ");
    EXPECT_EQ(cells_attr(30, 30, 12), "3");   // frame untouched
}

TEST_F(windows, count_items_follows_the_line_rule)
{
    struct count_case {
        const char* text;
        int last;
    };
    const count_case cases[] = {
        {"", -1},
        {"one", 0},
        {"one\n", 0},       // a final line end makes no empty item
        {"one\ntwo", 1},
        {"one\ntwo\n", 1},
        {"\n", 0},          // one empty item
        {"a\n\nb", 2},      // an empty item in the middle
        {"a\n\n", 1},
    };
    for (const auto& c : cases) {
        std::string items = c.text;
        menu m(items.data(), 1, 1, 30, 15, 7, 7, 15);
        // The value is the highest index, not the number of items, so an empty text gives -1. Any
        // line end closes an item, and text after the last one counts as a further item.
        EXPECT_EQ(m.last, c.last) << "text \"" << c.text << "\"";
    }
}

TEST_F(windows, empty_menu_enter_returns_minus_one)
{
    headless_start("Up Down Enter");
    std::string items;
    menu m(items.data(), 30, 8, 50, 14, 3, 7, 15);
    m.show();
    EXPECT_EQ(m.select(0), -1);
}

// ---- field painters ----

TEST_F(windows, show_field_cases)
{
    struct field_case {
        const char* text;   // may be null
        const char* shown;
        const char* colours;
    };
    // The field is ten cells wide. Tildes take no room here, unlike in a window's body, so ten
    // marked letters fit; a tilde with nothing after it shows nothing. A line end does not break
    // the row but appears as the code page 437 glyph of byte 10.
    const field_case cases[] = {
        {nullptr, "          ", "2222222222"},
        {"", "          ", "2222222222"},
        {"abc", "abc       ", "2222222222"},
        {"0123456789ABCDEF", "0123456789", "2222222222"},
        {"~V~. Do Re-Vnum", "V. Do Re-V", "bb22222222"},
        {"~a~b~c~d~e~f~g~h~i~j~k", "abcdefghij", "bbbbbbbbbb"},
        {"a\nb", "a◙b       ", "2222222222"},
        {"ab~", "ab        ", "2222222222"},
    };
    for (const auto& c : cases) {
        fill_screen_pattern();
        show_field(c.text, 11, 4, 20, 2);
        const char* name = c.text ? c.text : "(null)";
        EXPECT_EQ(cells_text(11, 20, 4), c.shown) << name;
        EXPECT_EQ(cells_attr(11, 20, 4), c.colours) << name;
        // Works only because the pattern was drawn again for this case: short texts are padded
        // with blanks, and padding one cell too far would blank a neighbour.
        EXPECT_NE(cells_text(10, 10, 4), " ") << name;   // neighbours untouched
        EXPECT_NE(cells_text(21, 21, 4), " ") << name;
    }
}

TEST_F(windows, show_field_in_hot_colour_still_marks_in_light_cyan)
{
    // The field's own colour is 14 here, yet the marked characters come out in 11, so the mark
    // colour does not depend on the colour passed in.
    show_field("~V~. Do Re-Vnum", 1, 1, 15, 14);
    EXPECT_EQ(cells_attr(1, 15, 1), "bbeeeeeeeeeeeee");
}

TEST_F(windows, show_number_prints_whole_values)
{
    struct number_case {
        int value;
        const char* shown;
    };
    // The smallest int is written as a subtraction because 2147483648 alone does not fit an int.
    // Its eleven characters are cut to the eight cells of the field.
    const number_case cases[] = {
        {0, "0       "},
        {-5, "-5      "},
        {133904, "133904  "},
        {-2147483647 - 1, "-2147483"},   // cut by the field, not by the value
        {100000, "100000  "},
    };
    // The screen is not cleared between cases, so each number is painted over the one before.
    // After "-2147483", the value 100000 has to blank the last two cells, or "83" would stay
    // behind.
    for (const auto& c : cases) {
        show_number(c.value, 5, 2, 12, 7);
        EXPECT_EQ(cells_text(5, 12, 2), c.shown) << c.value;
    }
}

TEST_F(windows, show_rows_fills_full_rows_and_shows_tildes_literally)
{
    fill_screen_pattern();
    show_rows("~1~. one\nsecond", 3, 6, 6);
    EXPECT_EQ(cells_text(1, 10, 3), "~1~. one  ");
    EXPECT_EQ(cells_text(1, 80, 4), "second" + std::string(74, ' '));
    EXPECT_EQ(cells_text(1, 80, 5), std::string(80, ' '));
    EXPECT_EQ(cells_text(1, 80, 6), std::string(80, ' '));
    for (int y = 3; y <= 6; ++y)
        EXPECT_EQ(headless_attr_row(y), std::string(80, '6')) << "row " << y;
    EXPECT_NE(cells_text(1, 1, 2), " ");
    EXPECT_NE(cells_text(1, 1, 7), " ");
}

TEST_F(windows, show_rows_runs_long_lines_on_and_cuts_at_the_last_row)
{
    const std::string exact(80, 'e');
    const std::string longer = std::string(80, 'l') + "tail";
    // The line of exactly 80 ends with its row, and the one of 84 runs on with "tail" on row 3.
    // "next" takes row 4, the last one allowed, so "beyond" must not appear on row 5.
    show_rows((exact + "\n" + longer + "\nnext\nbeyond").c_str(), 1, 4, 7);
    EXPECT_EQ(cells_text(1, 80, 1), exact);
    EXPECT_EQ(cells_text(1, 80, 2), std::string(80, 'l'));   // no blank row after an 80-wide line
    EXPECT_EQ(cells_text(1, 6, 3), "tail  ");
    EXPECT_EQ(cells_text(1, 6, 4), "next  ");
    EXPECT_EQ(cells_text(1, 6, 5), "      ");
}

TEST_F(windows, show_rows_of_null_and_blank_screen_blank_everything)
{
    fill_screen_pattern();
    // A null text is accepted and treated as having no lines, so the given rows are still painted
    // blank.
    show_rows(nullptr, 10, 12, 7);
    EXPECT_EQ(cells_text(1, 80, 11), std::string(80, ' '));
    fill_screen_pattern();
    blank_screen();
    const std::string blank_row(80, ' ');
    for (int y = 1; y <= screen_rows; ++y) {
        EXPECT_EQ(cells_text(1, 80, y), blank_row) << "row " << y;
        EXPECT_EQ(headless_attr_row(y), std::string(80, '7')) << "row " << y;
    }
}

}  // namespace
