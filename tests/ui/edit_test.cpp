// Key scripts against the text editor on the headless screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "platform/screen.h"
#include "ui/edit.h"
#include "ui/textwin.h"

namespace {

// The script that types `s` byte for byte.
std::string typed(const std::string& s)
{
    // The script is one quoted string, and the blank after its closing quote lets callers append
    // the next key name directly, as in typed("a~b") + "Esc".
    std::string out = "\"";
    for (char c : s) {
        // A bare quote would end the quoted string early and a bare backslash would start an
        // escape such as the \x01 used in the table below, so both get a backslash in front.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\" ";
}

// Puts nothing between the copies, so a caller repeating a key name has to bring the blank itself,
// as in "Right ".
std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Eighty characters without a blank, each position telling itself apart.
std::string eighty()
{
    std::string s;
    // The characters run from '0' to 'Z' and start again after 43, so the text holds no blank to
    // break at and no quote, backslash or tilde. Index 78 gives 'S' and index 79 gives 'T', which
    // shows exactly which character moved to the next line.
    for (int i = 0; i < 80; ++i)
        s += static_cast<char>('0' + i % 43);
    return s;
}

// Each line is three characters and the lines are joined without a final line end, so line k
// starts at offset 4 * k; the page key cases cut their expected text by that sum. Two digits are
// enough for n up to 100.
std::string numbered_lines(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i)
            s += '\n';
        s += 'L';
        s += static_cast<char>('0' + i / 10);
        s += static_cast<char>('0' + i % 10);
    }
    return s;
}

// One row of the table: edit_text gets `old` and `max_lines`, reads `keys`, and must return
// `expected`. An `old` of nullopt is a null text, distinct from an empty one, and a `max_lines` of
// 1 selects the one-line field.
struct edit_case {
    std::string what;
    opt_string old;
    int max_lines;
    std::string keys;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// edit_case; a failing row is then reported by its description instead of a dump of its bytes.
void PrintTo(const edit_case& c, std::ostream* os) { *os << c.what; }

std::vector<edit_case> edit_cases()
{
    const std::string s80 = eighty();
    // The blank at index 78, before "Guard.", is where the wrap breaks this sentence, leaving 78
    // characters on the first line. The Delete case removes exactly that character, hence
    // substr(0, 78) + substr(79).
    const std::string guard =
        "A foreign trade representative is waiting here to meet with the Captain of the Guard.";
    // Without a blank, 200 letters can only be cut at the width, giving lines of 79, 79 and 42;
    // hence the offsets 79 and 158 in the expected text.
    std::string long_run;
    for (int i = 0; i < 200; ++i)
        long_run += static_cast<char>('A' + i % 26);
    const std::string line40(40, 'a');
    const std::string three_lines = line40 + "\n" + "bbbbbbbbbb" + "\n" + std::string(40, 'c');
    // Fifteen words with the blanks between them make 74 characters. A sixteenth word fills the
    // line to column 79, and the blank typed after it reaches column 80 and sends that word down.
    std::string words15;
    for (int i = 0; i < 15; ++i)
        words15 += i ? " abcd" : "abcd";
    return {
        {"a null old text and Esc give an empty text", std::nullopt, 100, "Esc", ""},
        {"a null one-line field and Esc give an empty text", std::nullopt, 1, "Esc", ""},
        {"the end of input keeps the text", std::string("abc"), 100, "x EOF", "xabc"},
        {"a one-line field takes 79 characters and no more", std::nullopt, 1,
         typed(std::string(85, 'a')) + "Esc", std::string(79, 'a')},
        {"Enter does nothing in a one-line field", std::nullopt, 1, "a b Enter c Esc", "abc"},
        {"a one-line old text only looked at comes back as it was", std::string("first\nsecond"), 1,
         "Esc", "first\nsecond"},
        {"an edited one-line old text is cut at its line end", std::string("first\nsecond"), 1,
         "End x Esc", "firstx"},
        {"a one-line old text longer than the field comes back whole", guard, 1, "Esc", guard},
        {"so does one without a blank", long_run.substr(0, 100), 1, "Esc", long_run.substr(0, 100)},
        {"an edit in a long one-line old text keeps the rest of it", long_run.substr(0, 100), 1,
         "Right Bksp Esc", long_run.substr(1, 99)},
        {"Delete on the line end that stands for a blank removes the blank", guard, 1,
         "End Del Esc", guard.substr(0, 78) + guard.substr(79)},
        {"a tilde cannot be typed in a description", std::nullopt, 100, typed("a~b") + "Esc", "ab"},
        {"a tilde cannot be typed in a one-line field", std::nullopt, 1, typed("~a~") + "Esc", "a"},
        {"tab, control and high bytes and other extended keys are ignored", std::nullopt, 100,
         "a Tab \"\\x01\\x0a\\x80\\xff\" F1 Ins F10 b Esc", "ab"},
        {"Left at the start and Up on the first line do nothing", std::string("ab"), 100,
         "Left Up x Esc", "xab"},
        {"Right at the end and Down on the last line do nothing", std::string("ab"), 100,
         "End Right Down y Esc", "aby"},
        {"Backspace at the start and Delete at the end do nothing", std::string("ab"), 100,
         "Bksp End Del Esc", "ab"},
        {"Right on a line end goes to the next line's start", std::string("ab\ncd"), 100,
         "Right Right Right x Esc", "ab\nxcd"},
        {"Left in column 1 goes to the end of the line above", std::string("ab\ncd"), 100,
         "Down Left x Esc", "abx\ncd"},
        {"Backspace in column 1 joins the line with the one above", std::string("ab\ncd"), 100,
         "Down Bksp Esc", "abcd"},
        {"Delete at a line end joins the line with the one below", std::string("ab\ncd"), 100,
         "End Del Esc", "abcd"},
        {"Home and End go to the line's ends", std::string("xx\nabc\nyy"), 100,
         "Down Right End 1 Home 2 Esc", "xx\n2abc1\nyy"},
        {"Enter splits the line at the cursor", std::string("abcd"), 100, "Right Right Enter Esc",
         "ab\ncd"},
        {"Up onto a shorter line takes its end", std::string("ab\nabcdef"), 100,
         "Down End Up x Esc", "abx\nabcdef"},
        {"Up onto an empty line takes that line", std::string("\nabc"), 100, "Down End Up x Esc",
         "x\nabc"},
        {"Down from column 30 onto a 10-character line and on keeps column 11", three_lines, 100,
         repeat("Right ", 29) + "Down Down X Esc",
         line40 + "\nbbbbbbbbbb\n" + std::string(10, 'c') + "X" + std::string(30, 'c')},
        {"Up through the short line also keeps column 11", three_lines, 100,
         "Down Down " + repeat("Right ", 29) + "Up Up X Esc",
         std::string(10, 'a') + "X" + std::string(30, 'a') + "\nbbbbbbbbbb\n" +
             std::string(40, 'c')},
        {"eighty characters without a blank: 79 stay, the 80th starts the next line", std::nullopt,
         100, typed(s80) + "z Esc", s80.substr(0, 79) + "\n" + s80[79] + "z"},
        {"an unbroken old line of 200 characters only looked at comes back as it was", long_run, 100,
         "Down Esc", long_run},
        {"once edited it only gains line ends", long_run, 100, "PgDn End x Bksp Esc",
         long_run.substr(0, 79) + "\n" + long_run.substr(79, 79) + "\n" + long_run.substr(158)},
        {"typing behind a line end that the wrap put in stays behind it", std::string(100, 'a'),
         100, "End x y Esc", std::string(79, 'a') + "\nxy\n" + std::string(21, 'a')},
        {"a line reaching column 80 moves its last word down", std::nullopt, 100,
         typed(repeat("abcd ", 16)) + typed("xy") + "Esc", words15 + "\nabcd xy"},
        {"a blank in column 1 is no place to break", std::nullopt, 100,
         typed(" " + std::string(79, 'b')) + "Esc", " " + std::string(78, 'b') + "\nb"},
        {"Enter is taken while under the line cap", std::nullopt, 3,
         "a Enter b Enter c Enter d Esc", "a\nb\ncd"},
        {"at the cap Enter is ignored, typing goes on and wrapping still adds lines",
         std::string(99, '\n'), 100, "Enter " + typed(s80) + "z Enter Esc",
         s80.substr(0, 79) + "\n" + s80[79] + "z" + std::string(99, '\n')},
        {"one line end short of the cap Enter is taken once", std::string(98, '\n'), 100,
         "Enter Enter x Esc", "\nx" + std::string(98, '\n')},
        {"PgDn moves ten lines", numbered_lines(30), 100, "PgDn X Esc",
         numbered_lines(10) + "\nXL10" + numbered_lines(30).substr(10 * 4 + 3)},
        {"PgUp moves ten lines back", numbered_lines(30), 100, "PgDn PgDn PgUp X Esc",
         numbered_lines(10) + "\nXL10" + numbered_lines(30).substr(10 * 4 + 3)},
        {"PgDn stops at the last line", numbered_lines(30), 100, "Right PgDn PgDn PgDn PgDn X Esc",
         numbered_lines(30) .substr(0, 29 * 4) + "LX29"},
    };
}

// Adds nothing to the base class; it gives the parameterised suite its name and its parameter
// type.
class edit_text_cases : public ::testing::TestWithParam<edit_case> {};

TEST_P(edit_text_cases, result)
{
    const edit_case& c = GetParam();
    // The script has to be loaded before edit_text runs, since the editor takes its keys from it.
    headless_start(c.keys);
    const opt_string got = edit_text(c.old, c.max_lines, "Description");
    // An assertion that stops the test, because the next line dereferences the optional.
    ASSERT_TRUE(got.has_value()) << c.what;
    EXPECT_EQ(*got, c.expected) << c.what;
    // Leftover keys would mean the editor ended before the script did, which a matching text alone
    // might not reveal.
    EXPECT_EQ(headless_keys_left(), 0) << c.what;
    EXPECT_FALSE(con_cursor_visible()) << c.what;
}

// The table is built once, when the tests are registered. Instances are numbered by their
// position, so inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(table, edit_text_cases, ::testing::ValuesIn(edit_cases()));

// A text of words of exactly n characters.
std::string words_of_length(std::size_t n)
{
    std::string s;
    while (s.size() < n)
        s += "word ";
    // The loop overshoots by up to four characters and this cuts the text back to n.
    s.resize(n);
    // Keeps the text from ending in a blank, as it otherwise would for n = 12500, a multiple of
    // five. n must be at least 1, because back() needs a character.
    s.back() = 'x';
    return s;
}

TEST(edit_text, typing_stops_at_11999_characters)
{
    // 11998 characters leave room for one more: y is accepted at the start of the text, z and q
    // are dropped. Wrapping does not disturb the count, since a break at a blank puts a line end
    // in the blank's place.
    headless_start("y z q Esc");
    const opt_string got = edit_text(words_of_length(11998), 100, "Look");
    EXPECT_EQ(got->size(), 11999u);
    EXPECT_EQ(got->substr(0, 5), "yword");
}

TEST(edit_text, a_longer_old_text_is_kept_whole_but_takes_no_more)
{
    // The y is the key that tests the size limit. Enter would be refused by the line cap too,
    // because 12500 characters in lines of at most 79 make well over 100 lines.
    headless_start("y Enter Esc");
    const std::string old = words_of_length(12500);
    const opt_string got = edit_text(old, 100, "Look");
    EXPECT_EQ(got->size(), old.size());
}

TEST(edit_text, a_full_text_keeps_an_unbroken_long_line_whole)
{
    // No room for the line end the wrap would put in: nothing is lost.
    const std::string old = std::string(100, 'b') + "\n" + words_of_length(11898);
    // 100 + 1 + 11898. The case only means something when the text is exactly at the limit, so a
    // wrong sum stops the test here.
    ASSERT_EQ(old.size(), 11999u);
    headless_start("Esc");
    const opt_string got = edit_text(old, 100, "Look");
    EXPECT_EQ(got->size(), old.size());   // the words' lines broke at blanks
    // The 100 b's and their own line end, with no break after the 79th.
    EXPECT_EQ(got->substr(0, 101), old.substr(0, 101));
}

TEST(edit_text, leaves_the_screen_as_it_found_it)
{
    // The two kinds of field cover different rows, the one-line panel ending on row 11 and the
    // description panel on row 21, so each has to be restored separately.
    for (int max_lines : {1, 100}) {
        headless_start("a b Enter c Esc");
        std::string art;
        // The pattern repeats every 90 characters while a row holds 80, so neighbouring rows
        // differ and a row put back one line off would show.
        for (int i = 0; i < 25 * 80; ++i)
            art += static_cast<char>('!' + i % 90);
        show_rows(art.c_str(), 1, 25, 2);
        show_field("~X~ mark", 1, 21, 20, 14);
        // Taken before the editor opens, as text and colours apart, so that a cell restored with
        // the right glyph in the wrong colour still fails.
        std::vector<std::string> rows, attrs;
        for (int y = 1; y <= 25; ++y) {
            rows.push_back(headless_row(y));
            attrs.push_back(headless_attr_row(y));
        }
        edit_text(std::string("old"), max_lines, "Names");
        for (int y = 1; y <= 25; ++y) {
            EXPECT_EQ(headless_row(y), rows[y - 1]) << "row " << y << ", max_lines " << max_lines;
            EXPECT_EQ(headless_attr_row(y), attrs[y - 1]) << "row " << y;
        }
    }
}

// While the editor object lives after run() the last painted state stays
// on the screen, so these tests drive edit_class itself.

std::string frame_row(const char* first, const char* last)
{
    std::string s = first;
    // Appended one by one because the glyph takes several bytes in UTF-8, so the fill constructor
    // of std::string cannot repeat it. With a corner at each end the row is 80 columns wide.
    for (int i = 0; i < 78; ++i)
        s += "\u2550";
    return s + last;
}

TEST(edit_class, draws_the_panel_for_a_description)
{
    headless_start("Esc");
    show_rows("", 1, 25, 7);
    edit_class editor(std::string("line one\nline two"), 100, " Editting Look...");
    editor.run();
    EXPECT_EQ(headless_row(7), frame_row("\u2554", "\u2557"));
    // The title's 17 characters and 61 blanks fill the 78 columns between the borders.
    EXPECT_EQ(headless_row(8), "\u2551 Editting Look..." + std::string(61, ' ') + "\u2551");
    EXPECT_EQ(headless_row(9), frame_row("\u255a", "\u255d"));
    EXPECT_EQ(headless_row(10), "line one" + std::string(72, ' '));
    EXPECT_EQ(headless_row(11), "line two" + std::string(72, ' '));
    // Row 20 is the last of the eleven text rows, 10 to 20; the scrolling tests below depend on
    // that count.
    EXPECT_EQ(headless_row(20), std::string(80, ' '));
    EXPECT_EQ(headless_row(21), repeat("\u2550", 80));
    EXPECT_EQ(headless_attr_row(7), std::string(80, '5'));
    EXPECT_EQ(headless_attr_row(8), "5" + std::string(78, 'd') + "5");
    EXPECT_EQ(headless_attr_row(9), std::string(80, '5'));
    for (int y = 10; y <= 20; ++y)
        EXPECT_EQ(headless_attr_row(y), std::string(80, '7')) << y;
    EXPECT_EQ(headless_attr_row(21), std::string(80, '5'));
    EXPECT_FALSE(con_cursor_visible());
}

TEST(edit_class, a_one_line_field_has_one_text_row_and_its_rule_on_row_11)
{
    headless_start("Esc");
    show_rows("", 1, 25, 7);
    // Placed directly under the one-line panel's rule, so a panel drawn one row too tall would
    // overwrite it.
    show_field("below", 1, 12, 80, 3);
    edit_class editor(std::string("first\nsecond"), 1, " Editting Names...");
    editor.run();
    EXPECT_EQ(headless_row(10), "first" + std::string(75, ' '));
    EXPECT_EQ(headless_row(11), repeat("\u2550", 80));
    EXPECT_EQ(headless_row(12), "below" + std::string(75, ' '));
}

TEST(edit_class, the_cursor_follows_the_wrap_onto_the_next_row)
{
    headless_start(typed(eighty()) + "Esc");
    edit_class editor(std::nullopt, 100, "t");
    editor.run();
    // The 80th column stays blank, since a line holds at most 79 characters.
    EXPECT_EQ(headless_row(10), eighty().substr(0, 79) + " ");
    EXPECT_EQ(headless_row(11).substr(0, 2), eighty().substr(79) + " ");
    // One character was carried down to row 11, so the cursor stands behind it in column 2.
    EXPECT_EQ(con_x(), 2);
    EXPECT_EQ(con_y(), 11);
}

TEST(edit_class, down_onto_a_short_line_puts_the_cursor_after_it)
{
    // 29 steps from column 1 reach column 30. The line below has ten characters, so the cursor can
    // go no further than column 11.
    headless_start(repeat("Right ", 29) + "Down Esc");
    edit_class editor(std::string(40, 'a') + "\n" + std::string(10, 'b'), 100, "t");
    editor.run();
    EXPECT_EQ(con_x(), 11);
    EXPECT_EQ(con_y(), 11);
}

TEST(edit_class, the_view_scrolls_only_when_the_cursor_leaves_the_rows)
{
    struct {
        const char* keys;
        const char* top_row;   // text on screen row 10
        int cursor_row;
    } cases[] = {
        {"PgDn Esc", "L00", 20},        // ten lines down: row 20, no scroll yet
        {"PgDn Down Esc", "L01", 20},   // the eleventh scrolls by one
        {"PgDn PgDn Esc", "L10", 20},
        {"PgDn PgDn PgUp Esc", "L10", 10},
        {"PgDn PgDn PgUp Up Esc", "L09", 10},
    };
    for (const auto& c : cases) {
        headless_start(c.keys);
        edit_class editor(numbered_lines(30), 100, "t");
        editor.run();
        EXPECT_EQ(headless_row(10).substr(0, 3), c.top_row) << c.keys;
        EXPECT_EQ(con_y(), c.cursor_row) << c.keys;
    }
}

TEST(edit_class, enter_and_wrapping_on_the_last_row_scroll_the_view)
{
    // Eleven lines fill the view exactly, so one more line has to scroll it. In the second case
    // "L10" and fifteen times " word" take 78 columns; the sixteenth word does not fit and goes
    // down alone, leaving the cursor in column 5.
    struct {
        std::string keys;
        const char* top_row;
        int cursor_x;
        const char* bottom_row;
    } cases[] = {
        {"PgDn End Enter Esc", "L01", 1, ""},
        {"PgDn End " + typed(repeat(" word", 16)) + "Esc", "L01", 5, "word"},
    };
    for (const auto& c : cases) {
        headless_start(c.keys);
        edit_class editor(numbered_lines(11), 100, "t");
        editor.run();
        EXPECT_EQ(headless_row(10).substr(0, 3), c.top_row) << c.keys;
        EXPECT_EQ(con_y(), 20) << c.keys;
        EXPECT_EQ(con_x(), c.cursor_x) << c.keys;
        // Compares only as many bytes as `bottom_row` has, so for the Enter case, with its empty
        // text, the cursor checks carry the result.
        EXPECT_EQ(headless_row(20).substr(0, std::string(c.bottom_row).size()), c.bottom_row)
            << c.keys;
    }
}

TEST(edit_class, a_one_line_field_with_a_long_old_text_keeps_its_cursor_in_view)
{
    // An old text that wraps into three lines in a one-row field: the row
    // shows the cursor's line, the first, and the cursor stands on it.
    std::string old;
    // Forty items of four characters make 160, more than two lines of 79 can hold, so the wrap has
    // to make a third.
    for (int i = 0; i < 40; ++i)
        old += "w" + std::to_string(10 + i) + " ";
    headless_start("Esc");
    edit_class editor(old, 1, "t");
    const std::string got = editor.run();
    // run() returns the text with the two line ends the wrap put in, whereas edit_text hands an
    // old text that was only looked at back without them.
    EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), 2);
    EXPECT_EQ(headless_row(10).substr(0, 8), "w10 w11 ");
    EXPECT_EQ(con_x(), 1);
    EXPECT_EQ(con_y(), 10);
}

} // namespace
