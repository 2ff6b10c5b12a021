// Key scripts against the typed fields on the headless screen.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "platform/screen.h"
#include "ui/input.h"
#include "ui/textwin.h"

namespace {

// One row of the text field table. The old text is offered to input_string with the length limit,
// the key script is played, and the returned text must equal the expected one. In a script, blanks
// separate the keys and a quoted run is typed character by character.
struct string_case {
    const char* what;
    const char* old;  // nullptr: no old text
    // Limits typing only: an old text of eight characters with a limit of 4 comes back whole, and
    // the typed x is dropped.
    int max_len;
    const char* keys;
    const char* expected;
};

// Editing starts on the first character, so "x Esc" on "abc" gives "xabc". In the full field of
// 12, x and y are dropped, Del removes the a, and the next x takes the free place. The expected
// "a\t\x01" "b" is split because \x01b would be read as one hex escape.
const string_case string_cases[] = {
    {"null old text and Enter gives an empty text", nullptr, 20, "Enter", ""},
    {"null old text and Esc gives an empty text", nullptr, 20, "Esc", ""},
    {"typing inserts at the cursor", "ac", 20, "Right b Enter", "abc"},
    {"typing at the start pushes the text right", "bc", 20, "a Enter", "abc"},
    {"Left at the start and Right past the end do nothing", "ab", 20,
     "Left x Right Right Right y Enter", "xaby"},
    {"Backspace removes before the cursor, not at the start", "abc", 20,
     "Bksp Right Right Bksp Enter", "ac"},
    {"Delete removes under the cursor, not at the end", "abc", 20,
     "Right Del Right Right Del Enter", "ac"},
    {"a full field ignores typing until a character goes", "abcdefghijkl", 12,
     "x y Del x Enter", "xbcdefghijkl"},
    {"typing stops at the maximum length", nullptr, 5, "\"abcdefg\" Enter", "abcde"},
    {"a text of blanks keeps its first blank", "    ", 20, "Enter", " "},
    {"trailing blanks and tabs are removed", "ab", 20, "End Right Right Space Tab Space Enter", "ab"},
    {"inner blanks stay", nullptr, 20, "\"a b  \" Enter", "a b"},
    {"a tilde is never accepted", nullptr, 20, "\"a~b~\" Enter", "ab"},
    {"control bytes other than 8, 13, 27 are taken like letters", nullptr, 20,
     "a Tab \"\\x01\" b Enter", "a\t\x01" "b"},
    {"Ctrl-Z and Ctrl-Y (undo and redo) are never typed", nullptr, 20, "a \"\\x1a\\x19\" b Enter", "ab"},
    {"extended keys other than Left, Right, Delete are ignored", "ab", 20,
     "Up Down Home End PgUp PgDn F1 Ins x Enter", "xab"},
    {"Esc keeps the edits like Enter", "abc", 20, "x Esc", "xabc"},
    {"the end of input keeps the edits", "abc", 20, "x EOF", "xabc"},
    {"an old text longer than the maximum is kept", "abcdefgh", 4, "x Enter", "abcdefgh"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Failures then name the case instead of dumping its bytes.
void PrintTo(const string_case& c, std::ostream* os) { *os << c.what; }

class input_string_cases : public ::testing::TestWithParam<string_case> {};

TEST_P(input_string_cases, result)
{
    const string_case& c = GetParam();
    headless_start(c.keys);
    // Left unset when the row has no old text; assigning a null pointer to a std::string would be
    // undefined.
    opt_string old;
    if (c.old)
        old = c.old;
    const opt_string got = input_string(10, 5, old, c.max_len);
    // ASSERT, not EXPECT: the next check dereferences the optional.
    ASSERT_TRUE(got.has_value()) << c.what;
    EXPECT_EQ(*got, c.expected) << c.what;
    // Keys left over would mean that the field ended before its script did.
    EXPECT_EQ(headless_keys_left(), 0) << c.what;
    EXPECT_FALSE(con_cursor_visible()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(table, input_string_cases, ::testing::ValuesIn(string_cases));

TEST(input_string, rewrites_the_field_in_white_and_wipes_freed_cells)
{
    headless_start("Del Del Right z Enter");
    show_field("abcdef", 10, 5, 30, 3);
    // Two Del leave "cdef", Right moves to the d, and z goes in before it: "czdef".
    const opt_string got = input_string(10, 5, std::string("abcdef"), 20);
    EXPECT_EQ(*got, "czdef");
    // The form's own colour stays beyond what the field rewrote.
    EXPECT_EQ(headless_row(5).substr(9, 8), "czdef   ");
    // The old text covered columns 10 to 15. The sixth cell is blank now but was rewritten in
    // white, while column 16 keeps colour 3.
    EXPECT_EQ(headless_attr_row(5).substr(9, 7), "fffff" "f3");
}

TEST(input_string, writes_the_first_character_in_white_and_waits_at_the_start)
{
    // A script that ends right after the first key shows the state while
    // the field waits: the cursor on the field's first column.
    headless_start("EOF");
    show_field("name", 10, 5, 30, 3);
    // The result does not matter here, only the screen that the call leaves behind.
    input_string(10, 5, std::string("name"), 20);
    EXPECT_EQ(headless_row(5).substr(9, 4), "name");
    EXPECT_EQ(headless_attr_row(5).substr(9, 4), "f333");
    EXPECT_EQ(con_y(), 5);
    EXPECT_EQ(con_x(), 10);
}

TEST(input_string, shows_a_typed_line_feed_as_its_glyph_on_the_field_row)
{
    // The backslash is doubled so that the script reader, not the compiler, turns \x0a into the
    // key.
    headless_start("a \"\\x0a\" b Enter");
    const opt_string got = input_string(10, 5, std::nullopt, 20);
    EXPECT_EQ(*got, "a\nb");
    EXPECT_EQ(con_cell(10, 5).ch, 'a');
    EXPECT_EQ(con_cell(11, 5).ch, '\n');
    EXPECT_EQ(con_cell(12, 5).ch, 'b');
    // A line feed acted upon, rather than drawn, would have carried the b down to this row.
    EXPECT_EQ(headless_row(6), std::string(80, ' '));
}

struct number_case {
    const char* what;
    bool is_signed;
    // A signed field holds one character more than this, for the minus: with 4 it takes "-1234",
    // or "12345" without a sign.
    int digits;
    // Comes back only if the field ends before a character is accepted. Digits typed and all
    // removed again give 0, and so does a lone minus.
    int old;
    const char* keys;
    int expected;
};

// Typing overwrites here, unlike in the text field: "1 2 Left Left 9" gives 92. The length limit
// applies before the range: an unsigned field asked for 9 digits keeps 12345 of 1234567, while
// 99999 fits in five digits and is then held to 32767.
const number_case number_cases[] = {
    {"Enter first returns the old value", false, 3, 42, "Enter", 42},
    {"Esc first returns the old value", false, 3, 42, "Esc", 42},
    {"the end of input first returns the old value", false, 3, 42, "EOF", 42},
    {"an old value wider than the field comes back whole", false, 3, 133904, "Enter", 133904},
    {"keys before the first digit are passed over", false, 3, 42, "x Up Bksp - 7 Enter", 7},
    {"n = 3 takes three digits", false, 3, 0, "1 2 3 4 Enter", 123},
    {"Esc after a digit returns the new number", false, 3, 42, "7 Esc", 7},
    {"a leading 0 cannot be extended", false, 3, 42, "0 5 Enter", 0},
    {"a leading 0 cannot be overwritten either", false, 3, 42, "0 Left 5 Enter", 0},
    {"removing the leading 0 frees the field", false, 3, 42, "0 Bksp 5 Enter", 5},
    {"typing overwrites at the cursor", false, 3, 0, "1 2 Left Left 9 Enter", 92},
    {"Delete removes under the cursor", false, 3, 0, "1 2 3 Left Left Del Enter", 13},
    {"Backspace to nothing gives 0", false, 3, 42, "1 2 Bksp Bksp Enter", 0},
    {"Right stops at the end of the text", false, 3, 0, "1 Left Right Right 2 Enter", 12},
    {"unsigned fields refuse a minus", false, 3, 0, "1 - 2 Enter", 12},
    {"signed n = 4 takes a minus and four digits", true, 4, 0, "- 1 2 3 4 5 Enter", -1234},
    {"signed n = 4 takes five digits without a sign", true, 4, 0, "1 2 3 4 5 6 Enter", 12345},
    {"a minus only at the start", true, 4, 0, "1 - 2 Enter", 12},
    {"a minus replaces the first digit", true, 4, 0, "5 Left - 3 Enter", -3},
    {"a second minus is refused", true, 4, 0, "- - 5 Enter", -5},
    {"a digit overwrites the minus", true, 4, 0, "- Left - 5 Enter", 5},
    {"a lone minus gives 0", true, 4, 9, "- Enter", 0},
    {"minus then 0 still takes digits", true, 4, 0, "- 0 5 Enter", -5},
    {"five digits above the 16-bit range are held to its top", false, 5, 0, "9 9 9 9 9 Enter", 32767},
    {"40000 in a five-digit field", false, 5, 0, "4 0 0 0 0 Enter", 32767},
    {"below the 16-bit range is held to its bottom", true, 7, 0, "- 9 9 9 9 9 9 9 Enter", -32768},
    {"32767 and -32768 themselves pass", true, 5, 0, "- 3 2 7 6 8 Enter", -32768},
    {"unsigned digit counts above 5 act as 5", false, 9, 0, "1 2 3 4 5 6 7 Enter", 12345},
    {"signed digit counts above 7 act as 7", true, 12, 0, "1 2 3 4 5 6 7 8 9 Enter", 32767},
};

void PrintTo(const number_case& c, std::ostream* os) { *os << c.what; }

// A fixture of its own, since a parameterised suite has a single parameter type.
class number_cases_test : public ::testing::TestWithParam<number_case> {};

TEST_P(number_cases_test, result)
{
    const number_case& c = GetParam();
    headless_start(c.keys);
    const int got = c.is_signed ? input_signed(20, 11, c.old, c.digits)
                                : input_number(20, 11, c.old, c.digits);
    EXPECT_EQ(got, c.expected) << c.what;
    EXPECT_EQ(headless_keys_left(), 0) << c.what;
    EXPECT_FALSE(con_cursor_visible()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(table, number_cases_test, ::testing::ValuesIn(number_cases));

TEST(number_fields, blank_their_width_and_leave_the_rest_of_the_form)
{
    struct {
        bool is_signed;
        // The unsigned field blanks n + 2 columns, 11 to 15, and the signed one n + 3, up to 16.
        int blank_to;  // last blanked column for x = 11, n = 3
    } cases[] = {{false, 15}, {true, 16}};
    for (const auto& c : cases) {
        headless_start("Enter");
        // Ten X fill columns 11 to 20, so a field that blanks too much or too little shows.
        show_field("XXXXXXXXXX", 11, 11, 20, 15);
        const int got = c.is_signed ? input_signed(11, 11, 999, 3) : input_number(11, 11, 999, 3);
        EXPECT_EQ(got, 999);
        const std::string row = headless_row(11);
        EXPECT_EQ(row.substr(10, c.blank_to - 10), std::string(c.blank_to - 10, ' ')) << c.is_signed;
        // Columns count from 1 and the string from 0, so index blank_to is the first column after
        // the blanks.
        EXPECT_EQ(row.substr(c.blank_to, 20 - c.blank_to), std::string(20 - c.blank_to, 'X'))
            << c.is_signed;
    }
}

TEST(number_fields, show_the_typed_digits_in_white_and_wipe_removed_ones)
{
    headless_start("1 2 3 Left Left Del Enter");
    const int got = input_number(11, 11, 0, 3);
    EXPECT_EQ(got, 13);
    // The cursor stood on the 2 when Del came. The 3 moved left, and its old cell must be blank
    // again.
    EXPECT_EQ(headless_row(11).substr(10, 5), "13   ");
    EXPECT_EQ(headless_attr_row(11).substr(10, 2), "ff");
}

// ---- list lines ----

TEST(add_list_item, first_line_has_no_line_end_and_later_ones_do)
{
    struct item {
        int number;
        const char* text;
    };
    // A null text and an empty one give the same line, a negative number keeps its sign, and a
    // tilde goes in unchanged.
    const item items[] = {{3001, nullptr}, {3002, "the cityguard"}, {-5, ""}, {7, "a~b"}};
    // The whole list after each call: the line end is put before a new line, so the list never
    // ends in one.
    const char* after[] = {"#3001: ", "#3001: \n#3002: the cityguard",
                           "#3001: \n#3002: the cityguard\n#-5: ",
                           "#3001: \n#3002: the cityguard\n#-5: \n#7: a~b"};
    std::string list;
    for (std::size_t i = 0; i < std::size(items); ++i) {
        add_list_item(list, items[i].number, items[i].text);
        EXPECT_EQ(list, after[i]);
    }
}

TEST(add_list_item, a_string_list_holds_more_than_the_buffer)
{
    std::string list;
    for (int v = 0; v < 30000; ++v)
        add_list_item(list, v, "a record name of some length");
    // The lines come to over a million characters, well above this bound of 600,000.
    EXPECT_GT(list.size(), 12000u * 50);
    const std::string head = "#0: a record name of some length\n#1: ";
    const std::string tail = "\n#29999: a record name of some length";
    EXPECT_EQ(list.substr(0, head.size()), head);
    // The tail begins with a line end and has none after it, so the last entry is whole and closes
    // the list.
    EXPECT_EQ(list.substr(list.size() - tail.size()), tail);
}

} // namespace
