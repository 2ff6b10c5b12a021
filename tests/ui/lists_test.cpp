// The scrolling list and the flag menu on the headless screen: scrolling,
// indicators, the footer panel, return values and check marks.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "support/screen_expect.h"
#include "ui/textwin.h"
#include "cells.h"

namespace {

// Drives s_menu and flag_menu with scripted keys on a headless screen and compares the resulting
// cells, colours, indices and mark bytes with exact expectations. A test keeps the items in a
// std::string, makes the list from its data, calls show, queues keys and then calls select, which
// reads keys until one ends it. The keys must therefore be queued before select runs. The window
// stays on the screen after select returns, so its cells can still be read; tests of the restored
// screen put the list in an inner block and look again after its destructor.
std::vector<screen_cell> whole_screen() { return con_save_rect(1, 1, screen_cols, screen_rows); }

// The list window used below: columns 10..40, rows 3..12, so the page is
// rows 5..10 (P = 6) and "*MORE*" stands at column 22 of rows 4 and 11.
constexpr int L = 10, T = 3, R = 40, B = 12, P = 6;
// Attributes are compared as one hex digit per cell, so this colour reads 'e' in the expected
// strings, next to '3' for the frame, '7' for plain text and 'f' for the bar.
constexpr int hot = 14;

// The string comes in by reference so that the pointer given to s_menu points into the caller's
// string and not into a parameter that is gone on return. The menu is returned as an unnamed
// value, so it is built directly in the caller's variable.
s_menu make_list(std::string& items, const char* footer = nullptr, int offset = 0)
{
    return s_menu(items.data(), L, T, R, B, 3, 7, hot, footer, offset);
}

// Colour of the upper and lower indicators ('0' when not visible).
char upper_more() { return cells_attr(22, 22, T + 1)[0]; }
// The characters of "*MORE*" are in the cells whether or not there is more to see; only the colour
// tells, with black on black as the hidden state. That is why the tests compare colours here and
// not text.
char lower_more() { return cells_attr(22, 22, B - 1)[0]; }

class lists : public ::testing::Test {
protected:
    void SetUp() override { headless_start(); }
};

TEST_F(lists, shown_list_is_framed_with_items_and_dark_indicators)
{
    // With the pattern underneath, a blank in the expected picture proves that the window wrote
    // that cell. On an empty screen a forgotten cell would pass unnoticed.
    fill_screen_pattern();
    std::string items = "alpha\n~beta\ngamma\n";
    s_menu m(items.data(), L, T, R, B, 3, 7, hot);
    m.show();
    headless_keys("Esc");
    EXPECT_EQ(m.select(0), -1);
    EXPECT_TRUE(screen_text_is(L, T, R, B,
                               "╔═════════════════════════════╗\n"
                               "║↑          *MORE*           ↑║\n"
                               "║ alpha                       ║\n"
                               "║ beta                        ║\n"
                               "║ gamma                       ║\n"
                               "║                             ║\n"
                               "║                             ║\n"
                               "║                             ║\n"
                               "║↓          *MORE*           ↓║\n"
                               "╚═════════════════════════════╝"));
    // Bar on item 0 in white from the text column to the frame; the hot key
    // of item 1 in the window's hot colour; indicators black.
    EXPECT_TRUE(screen_attrs_are(L, T, R, B,
                                 "3333333333333333333333333333333\n"
                                 "3077777777770000007777777777703\n"
                                 "37ffffffffffffffffffffffffffff3\n"
                                 "37e7777777777777777777777777773\n"
                                 "3777777777777777777777777777773\n"
                                 "3777777777777777777777777777773\n"
                                 "3777777777777777777777777777773\n"
                                 "3777777777777777777777777777773\n"
                                 "3077777777770000007777777777703\n"
                                 "3333333333333333333333333333333"));
}

TEST_F(lists, fewer_items_than_page_pgdn_goes_to_last_without_scrolling)
{
    std::string items = "one\ntwo\nthree";
    s_menu m = make_list(items);
    m.show();
    // A page down would move the bar from 0 to 6, but the last item is 2, so it stops there. All
    // three items already fit the page of 6, so first has to stay 0.
    headless_keys("PgDn Esc");
    EXPECT_EQ(m.select(0), -1);
    EXPECT_EQ(m.current, 2);
    EXPECT_EQ(m.first, 0);
    EXPECT_EQ(cells_text(L + 2, L + 6, T + 2), "one  ");
    EXPECT_EQ(cells_attr(L + 2, R - 1, T + 4), std::string(28, 'f'));
    EXPECT_EQ(cells_attr(L + 2, R - 1, T + 2), std::string(28, '7'));
    EXPECT_EQ(upper_more(), '0');
    EXPECT_EQ(lower_more(), '0');
}

TEST_F(lists, start_off_the_page_scrolls_until_last_item_is_on_the_bottom_row)
{
    std::string items = numbered_items(P + 5);
    s_menu m = make_list(items);
    m.show();
    headless_keys("Esc");
    // With 11 items and a page of 6 the view can start no later than 11 - 6 = 5. Item 8 is
    // therefore not on top but on the page's fourth row, 8 - 5 = 3 rows below the first.
    m.select(P + 2);
    EXPECT_EQ(m.first, 5);
    EXPECT_EQ(m.current, P + 2);
    EXPECT_EQ(cells_text(L + 2, L + 7, T + 2), "item 5");
    EXPECT_EQ(cells_text(L + 2, L + 8, B - 2), "item 10");
    EXPECT_EQ(cells_attr(L + 2, R - 1, T + 2 + 3), std::string(28, 'f'));   // item 8
    EXPECT_EQ(upper_more(), 'e');
    EXPECT_EQ(lower_more(), '0');
}

TEST_F(lists, start_off_the_page_puts_its_item_on_top_when_it_can)
{
    std::string items = numbered_items(40);
    s_menu m = make_list(items);
    m.show();
    headless_keys("Enter");
    // The latest possible first is 40 - 6 = 34, so item 17 can stand on the top row with items
    // left in both directions, and both indicators light up.
    EXPECT_EQ(m.select(17), 17);
    EXPECT_EQ(m.first, 17);
    EXPECT_EQ(cells_text(L + 2, L + 8, T + 2), "item 17");
    EXPECT_EQ(cells_attr(L + 2, R - 1, T + 2), std::string(28, 'f'));
    EXPECT_EQ(upper_more(), 'e');
    EXPECT_EQ(lower_more(), 'e');
}

TEST_F(lists, return_values)
{
    // An index means a chosen item, -1 that nothing was chosen and -2 that the create key was
    // pressed. The create key counts only when the list has a footer; without one it ends the list
    // with -1, as Esc does.
    struct result_case {
        int items;
        const char* footer;
        int start;
        const char* keys;
        int result;
    };
    const result_case cases[] = {
        {0, nullptr, 0, "Enter", -1},        // empty list
        {0, nullptr, 0, "C", -1},
        {0, "'C' to Create", 0, "C", -2},    // create works on an empty list too
        {3, "'C' to Create", 0, "c", -2},
        {3, nullptr, 0, "c", -1},
        {3, nullptr, 0, "Esc", -1},
        {3, nullptr, 0, "Down Down Enter", 2},
        {3, nullptr, 0, "Up Enter", 0},                      // no wrap upwards
        {3, nullptr, 0, "Down Down Down Down Enter", 2},     // nor downwards
        {3, nullptr, 1, "Left Right x Ins Del F1 \"\x1a\x19\" Enter", 1},   // ignored keys, Ctrl-Z, Ctrl-Y
        {3, nullptr, 1, "1 2 Enter", 1},      // no vnums: digits do nothing
        {3, nullptr, 0, "Down EOF", -1},                     // input ended
        {11, nullptr, 50, "Enter", 10},   // a start past the end means the last item
        {11, nullptr, -3, "Enter", 0},
        {0, nullptr, 0, "Down PgDn Up PgUp Enter", -1},
    };
    for (const auto& c : cases) {
        // The keys go in with a new start for each case, because most of the scripts end select at
        // a different point and the cases must not depend on their order.
        headless_start(c.keys);
        std::string items = numbered_items(c.items);
        s_menu m = make_list(items, c.footer, 2);
        m.show();
        EXPECT_EQ(m.select(c.start), c.result)
            << c.items << " items, footer " << (c.footer ? "yes" : "no") << ", keys " << c.keys;
    }
}

TEST_F(lists, keys_scroll_the_page_and_stop_at_both_ends)
{
    // The expected values pair the item under the bar with the first item shown. With 20 items and
    // a page of 6, first can be at most 14 and current at most 19, and paging limits the two
    // separately.
    struct scroll_case {
        const char* keys;
        int current;
        int first;
        char upper, lower;
    };
    // 20 items, page of 6.
    const scroll_case cases[] = {
        {"Down Down Down Down Down", 5, 0, '0', 'e'},
        {"Down Down Down Down Down Down", 6, 1, 'e', 'e'},   // one line down
        {"Down Down Down Down Down Down Up Up Up Up Up", 1, 1, 'e', 'e'},
        {"Down Down Down Down Down Down Up Up Up Up Up Up", 0, 0, '0', 'e'},
        {"PgDn", 6, 6, 'e', 'e'},
        {"PgDn PgDn", 12, 12, 'e', 'e'},
        {"PgDn PgDn PgDn", 18, 14, 'e', '0'},   // the view stops at the end
        {"PgDn PgDn PgDn PgDn", 19, 14, 'e', '0'},
        {"PgDn PgDn PgDn PgDn Down", 19, 14, 'e', '0'},
        {"PgDn PgDn PgDn PgDn PgUp", 13, 8, 'e', 'e'},
        {"Down Down PgUp", 0, 0, '0', 'e'},
        {"PgDn Down Down PgUp", 2, 0, '0', 'e'},
    };
    // Three page downs take current through 6 and 12 to 18, while first goes through 6 and 12 and
    // stops at 14. The fourth takes current to 19 and leaves first alone. A page up from there
    // subtracts 6 from both, giving 13 and 8.
    for (const auto& c : cases) {
        headless_start(std::string(c.keys) + " Esc");
        std::string items = numbered_items(20);
        s_menu m = make_list(items);
        m.show();
        m.select(0);
        EXPECT_EQ(m.current, c.current) << c.keys;
        EXPECT_EQ(m.first, c.first) << c.keys;
        EXPECT_EQ(upper_more(), c.upper) << c.keys;
        EXPECT_EQ(lower_more(), c.lower) << c.keys;
        // The page shows the items from first on, the bar on current only.
        for (int row = 0; row < P; ++row) {
            char expected[16];
            // The number is padded to two places so that the text is seven characters for every
            // item and matches the seven cells read: item 5 becomes "item 5" and one blank. This
            // also catches a digit left over from a longer item.
            std::snprintf(expected, sizeof expected, "item %-2d", c.first + row);
            EXPECT_EQ(cells_text(L + 2, L + 8, T + 2 + row), expected) << c.keys << ", row " << row;
            const char bar = c.first + row == c.current ? 'f' : '7';
            EXPECT_EQ(cells_attr(L + 2, R - 1, T + 2 + row), std::string(28, bar)) << c.keys << ", row " << row;
        }
    }
}

TEST_F(lists, scrolling_up_over_empty_items_keeps_the_lines_in_step)
{
    std::string items = "a\n\n\nb\n\nc\nd\ne\nf\ng\n";   // 10 items, three empty
    s_menu m = make_list(items);
    m.show();
    // Nine times down brings the bar to item 9 and first to 4; nine times up moves first back
    // through 3, 2, 1 and 0. Items 1 and 2 are empty, so the way back meets several line ends in a
    // row and must count each as one item.
    headless_keys(repeat("Down", 9) + repeat("Up", 9) + "Esc");
    m.select(0);
    EXPECT_EQ(m.first, 0);
    // Compares addresses, not characters: after the way back, view must point at the very start of
    // the text again. If a step skipped an empty line, first could be right while view was not.
    EXPECT_EQ(m.view, m.text);
    const char* rows[] = {"a", "", "", "b", "", "c"};
    // One cell at the text column is enough to tell the rows apart. An empty item has no character
    // to compare, so a blank is expected in its place.
    for (int row = 0; row < P; ++row)
        EXPECT_EQ(cells_text(L + 2, L + 2, T + 2 + row), rows[row][0] ? rows[row] : " ") << "row " << row;
}

TEST_F(lists, long_items_are_cut_to_the_list_width)
{
    const std::string long_item(40, 'x');
    std::string items = long_item + "\nshort\n";
    s_menu m = make_list(items);
    m.show();
    // The width is R - L - 3 = 27, which fills columns 12 to 38. Column 39 stays blank between the
    // text and the frame, as the last check of this test confirms.
    EXPECT_EQ(cells_text(L + 2, R - 2, T + 2), std::string(27, 'x'));
    EXPECT_EQ(cells_text(L + 2, L + 6, T + 3), "short");
    EXPECT_EQ(cells_text(R - 1, R, T + 2), " ║");
}

TEST_F(lists, footer_panel_is_drawn_under_the_frame_and_put_back)
{
    fill_screen_pattern();
    // Taken after the pattern is drawn and before the list exists, so the comparison after the
    // block covers the rows of the footer panel as well as the window itself.
    const auto before = whole_screen();
    {
        std::string items = numbered_items(3);
        s_menu m(items.data(), L, T, R, B, 3, 7, hot, "'C' to Create", 3);
        m.show();
        // With a footer the bottom edge of the list turns into a divider on row 12, followed by
        // the hint on row 13 and the closing edge on row 14. The last argument is the hint's
        // distance from the left frame: 10 + 3 = column 13.
        EXPECT_EQ(cells_text(L, L, B), "╠");
        EXPECT_EQ(cells_text(R, R, B), "╣");
        EXPECT_EQ(cells_text(L, L, B + 1), "║");
        EXPECT_EQ(cells_text(R, R, B + 1), "║");
        EXPECT_EQ(cells_text(L + 3, L + 15, B + 1), "'C' to Create");
        EXPECT_EQ(cells_attr(L + 3, L + 15, B + 1), std::string(13, 'e'));
        EXPECT_EQ(cells_text(L, R, B + 2), "╚═════════════════════════════╝");
        EXPECT_EQ(cells_attr(L, R, B + 2), std::string(31, '3'));
        headless_keys("C");
        EXPECT_EQ(m.select(0), -2);
    }
    EXPECT_EQ(whole_screen(), before);
}

TEST_F(lists, long_footer_stays_inside_its_panel)
{
    std::string items = "one\n";
    s_menu m(items.data(), L, T, R, B, 3, 7, hot,
             "a hint far too long for the panel under this list", 2);
    m.show();
    EXPECT_EQ(cells_text(R, R, B + 1), "║");
    EXPECT_EQ(cells_text(R + 1, R + 3, B + 1), "   ");
    // The hint starts at column 12 and may run up to the frame, so 28 characters fit, one more
    // than in an item. The last four of those are "the" and a blank.
    EXPECT_EQ(cells_text(R - 4, R - 1, B + 1), "the ");
}

TEST_F(lists, list_without_footer_leaves_rows_below_alone)
{
    fill_screen_pattern();
    const std::string below = cells_text(L, R, B + 1);
    {
        std::string items = "one\n";
        s_menu m = make_list(items);
        m.show();
        // A plain corner shows that no panel was joined on, since a list with a footer has a
        // divider piece in this cell.
        EXPECT_EQ(cells_text(L, L, B), "╚");
        EXPECT_EQ(cells_text(L, R, B + 1), below);
    }
    EXPECT_EQ(cells_text(L, R, B + 1), below);
}

TEST_F(lists, large_list_pages_through_quickly)
{
    // A light sanity check that a key does not rescan or repaint the whole
    // list: 30,000 items paged through end to end and back.
    std::string items = numbered_items(30000, "record %05d");
    s_menu m(items.data(), 1, 1, 80, 22, 3, 7, hot, "'C' to Create", 2);   // page of 18
    m.show();
    // The integer division gives 1666 pages, which reach only item 29,988. The extra five reach
    // the last item and also press the key a few times with nothing left to scroll.
    const int to_end = 30000 / 18 + 5;
    headless_keys(repeat("PgDn", to_end) + repeat("Up", 40) + repeat("Down", 40) +
                  repeat("PgUp", to_end) + repeat("PgDn", 100) + "Enter");
    const auto start = std::chrono::steady_clock::now();
    const int chosen = m.select(0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The forty steps up and forty down cancel out at the far end, and the page ups return to item
    // 0. From there 100 pages of 18 lead to item 1,800, which also stands on top.
    EXPECT_EQ(chosen, 1800);
    EXPECT_EQ(m.first, 1800);
    EXPECT_EQ(cells_text(3, 14, 3), "record 01800");
    EXPECT_LT(seconds, 5.0) << "paging a 30,000 item list took " << seconds << " s";

    // Opening it again at the far end, as a list rebuilt after an edit is.
    headless_keys("Down Enter");
    s_menu again(items.data(), 1, 1, 80, 22, 3, 7, hot);
    again.show();
    // Starting at 29,998, one step down gives 29,999. The view is already at its limit of 30,000 -
    // 18 = 29,982, so the last item appears on the bottom row, 20.
    EXPECT_EQ(again.select(29998), 29999);
    EXPECT_EQ(again.first, 30000 - 18);
    EXPECT_EQ(cells_text(3, 14, 20), "record 29999");
}

// ---- flag_menu: columns 29..52, rows 6..20, page rows 8..18 (11 items) ----

constexpr int FL = 29, FT = 6, FR = 52;

TEST_F(lists, flag_menu_shows_marks_in_green_before_cut_items)
{
    std::string items = "first flag\na name longer than eighteen\nthird\n";
    // Marks take two bytes for each item, the mark character and a line end, so the mark of item i
    // is at index 2 * i. Byte 0xFB is the check mark of code page 437, and a blank means unset.
    std::string marks = "\xFB\n \n\xFB\n";
    flag_menu m(items.data(), 3, hot, marks.data());
    EXPECT_EQ(m.list_x, FL + 4);
    // Two columns go to the mark and the gap after it, which leaves 18 characters for the name,
    // and "a name longer than" is exactly that long.
    EXPECT_STREQ(m.text, "first flag\na name longer than\nthird\n");
    m.show();
    headless_keys("Esc");
    EXPECT_EQ(m.select(0), -1);
    EXPECT_EQ(cells_text(FL, FR, FT + 2), "║ √ first flag         ║");
    EXPECT_EQ(cells_text(FL, FR, FT + 3), "║   a name longer than ║");
    EXPECT_EQ(cells_text(FL, FR, FT + 4), "║ √ third              ║");
    // The bar begins at list_x, column 33. The mark and the gap at columns 31 and 32 keep their
    // green even on the current item.
    EXPECT_EQ(cells_attr(FL, FR, FT + 2), "37aa" + std::string(19, 'f') + "3");
    EXPECT_EQ(cells_attr(FL, FR, FT + 4), "37aa" + std::string(19, '7') + "3");
}

TEST_F(lists, flag_menu_enter_turns_the_mark_and_twice_restores_it)
{
    std::string items = "one\ntwo\nthree\n";
    std::string marks = " \n\xFB\n \n";
    const std::string original = marks;
    flag_menu m(items.data(), 3, hot, marks.data());
    m.show();
    headless_keys("Down Enter");
    // Enter returns the index and also turns the mark in the caller's string, here marks[2] for
    // item 1. Callers read the result from that string, not from the menu.
    EXPECT_EQ(m.select(0), 1);
    EXPECT_EQ(marks, std::string(" \n \n \n"));
    EXPECT_EQ(cells_text(FL + 2, FL + 2, FT + 3), "√");   // shown on the next select
    headless_keys("Enter");
    EXPECT_EQ(m.select(1), 1);
    // This select first painted the mark as the previous one had left it, blank, and then turned
    // it on again. The screen is thus one step behind the string until the next select.
    EXPECT_EQ(cells_text(FL + 2, FL + 2, FT + 3), " ");
    EXPECT_EQ(marks, original);
    headless_keys("Down Enter");
    EXPECT_EQ(m.select(1), 2);
    EXPECT_EQ(marks, std::string(" \n\xFB\n\xFB\n"));
    headless_keys("Esc");
    EXPECT_EQ(m.select(2), -1);   // Esc changes nothing
    EXPECT_EQ(marks, std::string(" \n\xFB\n\xFB\n"));
    EXPECT_EQ(cells_text(FL + 2, FL + 2, FT + 4), "√");
}

TEST_F(lists, flag_menu_marks_scroll_with_their_items)
{
    std::string items = numbered_items(20, "flag %d");
    std::string marks;
    for (int i = 0; i < 20; ++i)
        marks += i % 3 == 0 ? "\xFB\n" : " \n";
    flag_menu m(items.data(), 3, hot, marks.data());
    m.show();
    headless_keys("PgDn Enter");
    // A page here has 11 rows, so one page down reaches item 11, while first stops at 20 - 11 = 9.
    // Item 11 is therefore on the third row of the page.
    EXPECT_EQ(m.select(0), 11);
    EXPECT_EQ(m.first, 9);
    for (int row = 0; row < 11; ++row) {
        const int item = 9 + row;
        // Item 11 was turned on by Enter, yet it still shows a blank, because marks are repainted
        // only when select runs again. The pattern of every third item thus holds for all rows.
        EXPECT_EQ(cells_text(FL + 2, FL + 2, FT + 2 + row), item % 3 == 0 ? "√" : " ") << "item " << item;
        EXPECT_EQ(cells_text(FL + 4, FL + 10, FT + 2 + row), "flag " + std::to_string(item) + (item < 10 ? " " : ""));
        EXPECT_EQ(cells_attr(FL + 2, FL + 2, FT + 2 + row), "a");
    }
    EXPECT_EQ(marks[22], '\xFB');   // item 11 was chosen: its mark turned
}

TEST_F(lists, flag_menu_empty_and_short_marks_are_safe)
{
    headless_start("Enter C Esc");
    std::string items;
    std::string marks;
    flag_menu empty(items.data(), 3, hot, marks.data());
    empty.show();
    EXPECT_EQ(empty.select(0), -1);
    // Each select uses up one key of the three queued at the start, so this one reads the C.
    EXPECT_EQ(empty.select(0), -1);   // no footer: the create key is Esc
    EXPECT_EQ(empty.select(0), -1);

    // Fewer marks than items: the items past them show and toggle nothing.
    headless_keys("Down Down Enter");
    std::string three = "a\nb\nc\n";
    // The mark of item 2 would be at index 4, but this string holds only two bytes. The menu has
    // to notice the end of the marks before it reads or writes there, and still return the item's
    // index.
    std::string one_mark = "\xFB\n";
    flag_menu m(three.data(), 3, hot, one_mark.data());
    m.show();
    EXPECT_EQ(m.select(0), 2);
    EXPECT_EQ(one_mark, std::string("\xFB\n"));
    EXPECT_EQ(cells_text(FL + 2, FL + 4, FT + 4), "  c");
}

}  // namespace
