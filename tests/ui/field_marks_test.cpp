// The painters that show that a value goes on beyond its field: the mark of
// a one-line field, the "..." of a cut text, the mark of a one-line text over
// two rows, and the "+N more" row of a list that does not fit.
#include <gtest/gtest.h>

#include <string>

#include "platform/screen.h"
#include "support/screen_expect.h"
#include "ui/textwin.h"
#include "cells.h"

namespace {

class field_marks : public ::testing::Test {
protected:
    void SetUp() override { headless_start(); }
};

TEST_F(field_marks, one_line_field_marks_its_last_column_when_text_is_hidden)
{
    struct line_case {
        const char* text;   // may be null
        const char* shown;  // columns 11..20
        const char* colours;
    };
    const line_case cases[] = {
        {nullptr, "          ", "2222222222"},
        {"", "          ", "2222222222"},
        {"abc", "abc       ", "2222222222"},
        {"0123456789", "0123456789", "2222222222"},       // exactly fits: no mark
        {"0123456789A", "012345678»", "222222222e"},      // one more: marked
        {"a much longer text than ten", "a much lo»", "222222222e"},
        {"first\nsecond", "first    »", "222222222e"},    // a hidden second line
        {"first\r\n", "first     ", "2222222222"},        // a line end alone hides nothing
        {"first\n\n", "first     ", "2222222222"},
        {"0123456789\nx", "012345678»", "222222222e"},
        {"~a~b~c~d~e~f~g~h~i~j", "abcdefghij", "bbbbbbbbbb"},   // mark-up counts one cell
    };
    for (const auto& c : cases) {
        fill_screen_pattern();
        show_line_field(c.text, 11, 4, 20, 2);
        const char* name = c.text ? c.text : "(null)";
        EXPECT_EQ(cells_text(11, 20, 4), c.shown) << name;
        EXPECT_EQ(cells_attr(11, 20, 4), c.colours) << name;
        EXPECT_NE(cells_text(10, 10, 4), " ") << name;   // neighbours untouched
        EXPECT_NE(cells_text(21, 21, 4), " ") << name;
    }
}

TEST_F(field_marks, cut_field_ends_in_dots_within_the_field)
{
    struct cut_case {
        const char* text;
        const char* shown;   // columns 11..20
    };
    const cut_case cases[] = {
        {"", "          "},
        {"Glow, Hum", "Glow, Hum "},
        {"Glow, Hum!", "Glow, Hum!"},          // exactly fits
        {"Glow, Hum, Dark", "Glow, H..."},
        {"Sleep, Hide, Dark", "Sleep..."},     // not "Sleep, ..."
        {"Sanctuary, Hide", "Sanctua..."},
        {"A B C D E F G", "A B C D..."},
    };
    for (const auto& c : cases) {
        fill_screen_pattern();
        show_cut_field(c.text, 11, 4, 20, 15);
        // Shorter expectations are padded to the field's width.
        std::string want = c.shown;
        want.resize(10, ' ');
        EXPECT_EQ(cells_text(11, 20, 4), want) << c.text;
        EXPECT_EQ(cells_attr(11, 20, 4), "ffffffffff") << c.text;
        EXPECT_NE(cells_text(21, 21, 4), " ") << c.text;
    }
    // A field too narrow for more than the dots.
    show_cut_field("abcdef", 11, 5, 13, 15);
    EXPECT_EQ(cells_text(11, 13, 5), "...");
}

TEST_F(field_marks, one_line_text_over_rows_is_marked_when_it_does_not_fit)
{
    const std::string eighty(80, 'x');
    struct rows_case {
        std::string text;
        bool marked;
    };
    const rows_case cases[] = {
        {"A guard stands here.\n", false},
        {eighty + eighty, false},                 // fills both rows exactly
        {eighty + eighty + "\n", false},
        {eighty + eighty + "y", true},            // one character beyond
        {eighty + "\n" + eighty + "\nmore", true},
        {"one\ntwo\nthree", true},                 // a third line
    };
    for (const auto& c : cases) {
        fill_screen_pattern();
        show_line_rows(c.text.c_str(), 9, 10, 15);
        const bool marked = cells_text(80, 80, 10) == "»";
        EXPECT_EQ(marked, c.marked) << c.text;
        EXPECT_EQ(headless_attr(80, 10), c.marked ? 14 : 15) << c.text;
        EXPECT_NE(cells_text(1, 1, 11), " ") << c.text;   // the row below untouched
    }
}

TEST_F(field_marks, lists_that_do_not_fit_count_the_rest_on_their_last_row)
{
    struct count_case {
        int count, first, last, shown;
    };
    const count_case cases[] = {
        {0, 17, 25, 0}, {8, 17, 25, 8}, {9, 17, 25, 9}, {10, 17, 25, 8}, {30, 17, 25, 8},
        {13, 14, 25, 11}, {1, 25, 25, 1}, {2, 25, 25, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entries_shown(c.count, c.first, c.last), c.shown)
            << c.count << " entries on rows " << c.first << ".." << c.last;

    fill_screen_pattern();
    show_more_row(12, 41, 25, 80);
    EXPECT_TRUE(screen_text_is(41, 25, 80, 25, "+12 more"));
    EXPECT_EQ(cells_attr(41, 48, 25), "eeeeeeee");
}

}  // namespace
