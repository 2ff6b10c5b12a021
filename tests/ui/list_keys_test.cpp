// The keys every scrolling list has beyond the bar's: Home and End, digits
// that go to a vnum, "/" that finds a text; what the footer row shows while
// they are typed, and that the keys the lists had keep their work.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/screen.h"
#include "support/screen_expect.h"
#include "ui/list_find.h"
#include "ui/textwin.h"
#include "cells.h"

namespace {

// The list window of the list tests: columns 10..40, rows 3..12, page of 6
// items on rows 5..10; a footer panel takes rows 13 and 14.
constexpr int L = 10, T = 3, R = 40, B = 12;
constexpr int hot = 14;

struct key_case {
    const char* keys;
    int start;
    int result;
};

// Runs each case on a fresh list of `items` (with or without a footer) and
// checks what select returns.
void run_cases(const char* items, const char* footer, const key_case* cases, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const key_case& c = cases[i];
        headless_start(c.keys);
        std::string text = items;
        s_menu m(text.data(), L, T, R, B, 3, 7, hot, footer, 2);
        m.show();
        EXPECT_EQ(m.select(c.start), c.result) << "keys " << c.keys << ", start " << c.start;
        EXPECT_EQ(headless_keys_left(), 0) << c.keys;
    }
}

class list_keys : public ::testing::Test {
protected:
    void SetUp() override { headless_start(); }
};

TEST_F(list_keys, home_and_end_go_to_the_first_and_last_entry)
{
    const struct {
        const char* keys;
        int start;
        int current, first;
    } cases[] = {
        {"End Enter", 0, 99, 94},          // the last entry on the bottom row
        {"End Home Enter", 0, 0, 0},
        {"PgDn PgDn Home Enter", 0, 0, 0},
        {"End Up Enter", 0, 98, 94},
        {"End End Down Enter", 40, 99, 94},
        {"Home Home Up Enter", 40, 0, 0},
    };
    for (const auto& c : cases) {
        headless_start(c.keys);
        std::string items = numbered_items(100);
        s_menu m(items.data(), L, T, R, B, 3, 7, hot);
        m.show();
        EXPECT_EQ(m.select(c.start), c.current) << c.keys;
        EXPECT_EQ(m.first, c.first) << c.keys;
        const std::string item = "item " + std::to_string(c.current);
        EXPECT_EQ(cells_text(L + 2, L + 1 + static_cast<int>(item.size()), T + 2 + c.current - c.first), item);
    }
    // The indicators follow: at the end only the upper one shows.
    headless_start("End Snap Esc");
    std::string items = numbered_items(100);
    s_menu m(items.data(), L, T, R, B, 3, 7, hot);
    m.show();
    EXPECT_EQ(m.select(0), -1);
    const std::string attrs = headless_snapshot_attrs(0);
    EXPECT_EQ(attrs[(T + 1 - 1) * 81 + 21], 'e');   // row T+1, column 22
    EXPECT_EQ(attrs[(B - 1 - 1) * 81 + 21], '0');

    const key_case empty[] = {{"Home End Enter", 0, -1}, {"End C", 0, -2}};
    run_cases("", "'C' to Create", empty, std::size(empty));
}

TEST_F(list_keys, digits_go_to_the_vnum_or_the_next_higher_one)
{
    const char* items = "#1: one\n#5: five\n#30: thirty\n#305: three-o-five\n#3005: a fido\n#3010: a bag\n";
    const key_case cases[] = {
        {"3 0 5 Enter", 0, 3},
        {"3 0 0 Enter", 0, 3},                 // no 300: the next higher, 305
        {"3 0 0 5 Enter", 0, 4},
        {"0 Enter", 5, 0},
        {"9 Enter", 0, 2},
        {"9 9 9 9 Enter", 0, 5},               // nothing that high: the highest
        {"1 2 3 4 5 6 7 8 9 0 1 Enter", 0, 5}, // at most nine digits
        {"3 0 0 9 Bksp Enter", 0, 3},          // Backspace takes a digit back
        {"3 Bksp Enter", 2, 2},                // ... all of them: the bar is back
        {"3 0 0 5 Esc Enter", 1, 1},           // Esc ends the number, not the list
        {"3 0 5 Esc Esc", 1, -1},
        {"3 0 Idle 5 Enter", 0, 1},            // a pause: "5" is a number of its own
        {"3 0 0 5 Down Enter", 0, 5},          // another key ends the number and acts
        {"3 0 0 5 Up Up Enter", 0, 2},
        {"3 0 5 C", 0, -2},                    // the create key still creates
        {"3 0 5 / f i d o Enter Enter", 0, 4}, // "/" ends the number and finds
    };
    run_cases(items, "'C' to Create", cases, std::size(cases));
}

TEST_F(list_keys, a_reset_list_goes_by_its_first_vnum_in_list_order)
{
    // Reset lists keep the order of the resets: the entry found is the one
    // with the smallest first vnum at or above the number, the first of
    // equals; the room's vnum after the arrow does not count.
    const char* items =
        "#3010: a bag -> #3001: The Temple\n"
        "#3001: the mayor -> #3050: The Gate\n"
        "(None) -> #3099: The Hall\n"
        "#3005: a fido -> #3001: The Temple\n"
        "#3001: the mayor -> #3002: The Inn\n";
    const key_case cases[] = {
        {"3 0 0 2 Enter", 0, 3},
        {"3 0 0 1 Enter", 4, 1},
        {"3 0 5 0 Enter", 4, 0},   // 3050 is only a room here: the highest, 3010
        {"3 0 9 9 Enter", 2, 0},
    };
    run_cases(items, "'C' to Create", cases, std::size(cases));
    EXPECT_EQ(entry_vnum("#3001: the mayor"), 3001);
    EXPECT_EQ(entry_vnum("(None) -> #3099: x"), -1);
    EXPECT_EQ(entry_vnum("#12a: x"), -1);
    EXPECT_EQ(entry_vnum("#: x"), -1);
    EXPECT_EQ(entry_vnum("#12345678901: x"), -1);
}

TEST_F(list_keys, lists_without_vnums_keep_digits_and_letters_meaningless)
{
    // Pickers of names and flags have no vnums: digits do nothing there, as
    // before; "C" without a footer still leaves.
    const key_case cases[] = {
        {"Down 1 2 Enter", 0, 1},
        {"x 7 Enter", 2, 2},
        {"c", 0, -1},
        {"\"\x1a\x19\" Enter", 1, 1},   // Ctrl-Z and Ctrl-Y are keys of no meaning here
    };
    run_cases("alpha\nbeta\n3 gamma\n", nullptr, cases, std::size(cases));
}

TEST_F(list_keys, slash_finds_the_next_entry_holding_the_text)
{
    const char* items = "Temple\nMarket Square\nthe ~Guard house\nTemple Square\ncity gate\n";
    const key_case cases[] = {
        {"/ \"square\" Enter Enter", 0, 1},
        {"/ \"SQUARE\" Enter / Enter Enter", 0, 3},            // "/" Enter repeats
        {"/ \"square\" Enter / Enter / Enter Enter", 0, 1},    // and wraps round
        {"/ \"temple\" Enter Enter", 0, 3},                    // from after the bar
        {"/ \"guard\" Enter Enter", 4, 2},                     // as shown: "~" marks nothing
        {"/ \"gua\" Esc Enter", 1, 1},                         // Esc drops the search
        {"/ \"gua\" Esc Esc", 1, -1},
        {"/ \"xyz\" Enter Enter", 1, 1},                       // not found: the bar stays
        {"/ \"c\" Enter Enter", 0, 4},                         // "c" is text, not create
        {"/ Bksp Enter", 3, 3},                                // Backspace on nothing ends it
        {"/ \"gatx\" Bksp Enter Enter", 0, 4},
        {"/ \"tem\" Down Enter", 0, 1},                        // another key ends it unrun
        {"/ \"square\" Enter C", 0, -2},
    };
    run_cases(items, "'C' to Create", cases, std::size(cases));

    // One pass, from after the given entry and round again.
    EXPECT_EQ(entry_holding(items, 4, "SQUARE", 3), 1);
    EXPECT_EQ(entry_holding(items, 4, "square", 1), 3);
    EXPECT_EQ(entry_holding(items, 4, "temple", 0), 3);
    EXPECT_EQ(entry_holding(items, 4, "temple", 3), 0);
    EXPECT_EQ(entry_holding(items, 4, "nothing", 0), -1);
    EXPECT_EQ(entry_holding(items, 4, "", 0), -1);
    EXPECT_EQ(entry_holding("a~~b\n", 0, "~b", -1), 0);   // "~~" shows one "~"
}

// Columns x1..x2 of row y (from 1) of a snapshot, text (UTF-8 glyphs, one a
// column; trailing blanks the snapshot dropped come back) or colours.
std::string snap_cells(const std::string& snap, int y, int x1, int x2)
{
    std::size_t pos = 0;
    for (int i = 1; i < y; ++i)
        pos = snap.find('\n', pos) + 1;
    const std::string row = snap.substr(pos, snap.find('\n', pos) - pos);
    std::string out;
    int column = 1;
    for (std::size_t i = 0; i < row.size() && column <= x2; ++column) {
        const auto c = static_cast<unsigned char>(row[i]);
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (column >= x1)
            out += row.substr(i, n);
        i += n;
    }
    for (; column <= x2; ++column)
        out += ' ';
    return out;
}

TEST_F(list_keys, typed_digits_show_on_the_footer_row_and_it_comes_back)
{
    fill_screen_pattern();
    std::string items = "#3000: the mayor\n#3001: a fido\n#3005: a cat\n";
    s_menu m(items.data(), L, T, R, B, 3, 7, hot, "'C' to Create", 2);
    m.show();
    const auto footer_before = con_save_rect(L, B + 1, R, B + 1);
    con_cursor(false);   // as every list waits
    // Midway, when the script runs out: the cursor stands after the number.
    bool cursor_seen = false;
    headless_keys("3 0 0 2 Snap");
    headless_on_dry([&] {
        cursor_seen = con_cursor_visible() && con_x() == L + 12 && con_y() == B + 1;
        headless_on_dry(nullptr);
        headless_keys("Esc Snap Esc");
        return true;
    });
    EXPECT_EQ(m.select(0), -1);
    EXPECT_TRUE(cursor_seen);
    // While typing: "Vnum: " and the digits after a blank, in the footer's
    // colour, the rest of the row blank; the bar on #3005, the next higher.
    const std::string text = headless_snapshot(0), attrs = headless_snapshot_attrs(0);
    EXPECT_EQ(snap_cells(text, B + 1, L, R), "║ Vnum: 3002                  ║");
    EXPECT_EQ(snap_cells(attrs, B + 1, L, R), "37eeeeeeeeee777777777777777777" + std::string(1, snap_cells(attrs, B + 1, R, R)[0]));
    EXPECT_EQ(snap_cells(text, T + 4, L + 2, L + 13), "#3005: a cat");
    EXPECT_EQ(snap_cells(attrs, T + 4, L + 2, L + 5), "ffff");
    // Esc: the footer row as it was, the bar back on the first entry, the
    // cursor hidden again.
    EXPECT_EQ(snap_cells(headless_snapshot_attrs(1), T + 2, L + 2, L + 5), "ffff");
    EXPECT_EQ(con_save_rect(L, B + 1, R, B + 1), footer_before);
    EXPECT_FALSE(con_cursor_visible());
}

TEST_F(list_keys, a_list_without_footer_shows_the_search_on_its_bottom_edge)
{
    fill_screen_pattern();
    std::string items = "Temple\nMarket Square\nGuard house\n";
    s_menu m(items.data(), L, T, R, B, 3, 7, hot);
    m.show();
    const auto edge = con_save_rect(L, B, R, B + 1);
    headless_keys("/ g u Snap Enter / Snap \"xq\" Enter Snap Down Snap Esc");
    EXPECT_EQ(m.select(0), -1);
    EXPECT_EQ(snap_cells(headless_snapshot(0), B, L, R), "╚═ Find: gu ══════════════════╝");
    EXPECT_EQ(snap_cells(headless_snapshot_attrs(0), B, L, R), "337eeeeeeee73333333333333333333");
    // "/" again offers the last search; one that finds nothing says so until
    // the next key.
    EXPECT_EQ(snap_cells(headless_snapshot(1), B, L, R), "╚═ Find (gu):  ═══════════════╝");
    EXPECT_EQ(snap_cells(headless_snapshot(2), B, L, R), "╚═ Not found: xq ═════════════╝");
    EXPECT_EQ(snap_cells(headless_snapshot(3), B, L, R), "╚═════════════════════════════╝");
    EXPECT_EQ(con_save_rect(L, B, R, B + 1), edge);
    // A long text shows its end; it takes no more than a list line holds.
    headless_keys("/ \"abcdefghijklmnopqrstuvwxyz0123\" Snap Esc Esc");
    EXPECT_EQ(m.select(0), -1);
    EXPECT_EQ(snap_cells(headless_snapshot(4), B, L, R), "╚═ bcdefghijklmnopqrstuvwxyz0 ╝");
}

TEST_F(list_keys, the_footer_divider_names_the_keys_where_they_fit)
{
    const struct {
        int left, right;
        const char* items;
        const char* divider;
    } cases[] = {
        {21, 59, "#3001: a fido\n", "╠════ Home End, 0-9 vnum, / find ═════╣"},
        {21, 59, "runes\n", "╠═════════ Home End, / find ══════════╣"},
        {21, 59, "", "╠═════════ Home End, / find ══════════╣"},
        {L, R, "#3001: a fido\n", "╠═════════════════════════════╣"},   // no room
        {L, R, "runes\n", "╠═════ Home End, / find ══════╣"},
        {30, 50, "runes\n", "╠═══════════════════╣"},
    };
    for (const auto& c : cases) {
        headless_start("Esc");
        std::string items = c.items;
        s_menu m(items.data(), c.left, T, c.right, B, 3, 7, hot, "'C'", 2);
        m.show();
        EXPECT_EQ(m.select(0), -1);
        EXPECT_EQ(screen_text(c.left, B, c.right, B), c.divider) << c.items;
    }
}

TEST_F(list_keys, flag_menu_finds_without_turning_a_mark)
{
    std::string items = "glow\nhum\ndark\nlock\nevil\n";
    std::string marks = " \n \n \n \n \n";
    flag_menu m(items.data(), 3, 11, marks.data());
    m.show();
    headless_keys("/ \"LOCK\" Enter 5 Enter");
    EXPECT_EQ(m.select(0), 3);   // Enter after the search turns the found mark
    EXPECT_EQ(marks, " \n \n \n\xFB\n \n");
    headless_keys("End Enter");
    EXPECT_EQ(m.select(3), 4);
    EXPECT_EQ(marks, " \n \n \n\xFB\n\xFB\n");
}

TEST_F(list_keys, a_large_list_answers_every_key_at_once)
{
    // 30,000 records with vnums 0, 3, 6, ...: End, Home, a vnum typed digit
    // by digit and searches each take one pass over the list.
    std::string items;
    for (int i = 0; i < 30000; ++i)
        items += "#" + std::to_string(i * 3) + ": record " + std::to_string(i) + "\n";
    s_menu m(items.data(), 1, 1, 80, 22, 3, 7, hot, "'C' to Create", 2);   // page of 18
    m.show();
    std::string keys;
    for (int i = 0; i < 50; ++i)
        keys += "End Home ";
    for (int i = 0; i < 20; ++i)
        keys += "8 9 9 9 8 Idle ";   // above the highest vnum (89997): the last entry
    for (int i = 0; i < 20; ++i)
        keys += "4 5 0 0 1 Idle ";   // 45001 lies between 45000 and 45003
    for (int i = 0; i < 10; ++i)
        keys += "/ \"record 29999\" Enter Home ";
    headless_keys(keys + "4 5 0 0 1 Enter");
    const auto start = std::chrono::steady_clock::now();
    const int chosen = m.select(0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(chosen, 15001);   // #45003
    EXPECT_EQ(m.first, 15001);
    EXPECT_EQ(cells_text(3, 22, 3), "#45003: record 15001");
    EXPECT_LT(seconds, 2.0) << "list keys on 30,000 entries took " << seconds << " s";
    std::printf("[ measured ] 200 End/Home, 200 digits, 10 searches on 30,000 entries: %.3f s\n", seconds);
}


const char* const mobiles =
    "#3000: the wizard\n#3001: the baker\n#3002: the grocer\n#3003: the weaponsmith\n"
    "#3004: the armourer\n#3005: the thief\n#3006: the captain\n#3007: the sailor\n"
    "#3008: the pet shop boy\n#3009: the jeweller\n#3010: the leather worker\n"
    "#3011: the cityguard\n#3020: the dragon\n#3021: the cityguard\n#3040: the mayor\n";

// A record list as the mobile list shows it: columns 21..59, rows 6..20,
// the footer panel on rows 21 and 22. `keys` are typed; when they are used
// up, `check` looks at the screen, and Esc Esc ends the list.
template <class Check>
void record_list_after(const std::string& keys, Check check)
{
    headless_start(keys);
    std::string items = mobiles;
    s_menu m(items.data(), 21, 6, 59, 20, 4, 7, 12, "Press 'C' to Create a Mobile", 5);
    m.show();
    bool checked = false;
    headless_on_dry([&] {
        check();
        checked = true;
        headless_on_dry(nullptr);
        headless_keys("Esc Esc");
        return true;
    });
    EXPECT_EQ(m.select(0), -1);
    EXPECT_TRUE(checked);
}

TEST(list_keys_golden, a_record_list_while_a_vnum_is_typed)
{
    record_list_after("End 3 0 1 0", [] {
        EXPECT_TRUE(screen_text_is(21, 6, 59, 22,
                                   "╔═════════════════════════════════════╗\n"
                                   "║↑              *MORE*               ↑║\n"
                                   "║ #3000: the wizard                   ║\n"
                                   "║ #3001: the baker                    ║\n"
                                   "║ #3002: the grocer                   ║\n"
                                   "║ #3003: the weaponsmith              ║\n"
                                   "║ #3004: the armourer                 ║\n"
                                   "║ #3005: the thief                    ║\n"
                                   "║ #3006: the captain                  ║\n"
                                   "║ #3007: the sailor                   ║\n"
                                   "║ #3008: the pet shop boy             ║\n"
                                   "║ #3009: the jeweller                 ║\n"
                                   "║ #3010: the leather worker           ║\n"
                                   "║↓              *MORE*               ↓║\n"
                                   "╠════ Home End, 0-9 vnum, / find ═════╣\n"
                                   "║ Vnum: 3010                          ║\n"
                                   "╚═════════════════════════════════════╝"));
        // "3" went to #3000 and so to the first page; "3010" puts the bar
        // on #3010. The number is in the footer's colour; the upper marks
        // are hidden (black), the divider's hint light grey.
        EXPECT_TRUE(screen_attrs_are(21, 7, 59, 7, "407777777777777700000077777777777777704"));
        EXPECT_TRUE(screen_attrs_are(21, 18, 59, 18, "47ffffffffffffffffffffffffffffffffffff4"));
        EXPECT_TRUE(screen_attrs_are(21, 17, 59, 17, "477777777777777777777777777777777777774"));
        EXPECT_TRUE(screen_attrs_are(21, 20, 59, 20, "444447777777777777777777777777777444444"));
        EXPECT_TRUE(screen_attrs_are(21, 21, 59, 21, "47cccccccccc777777777777777777777777774"));
    });
}

TEST(list_keys_golden, a_record_list_after_a_search_and_after_end)
{
    record_list_after("/ \"CITY\" Enter / Enter", [] {
        // The first cityguard, #3011, lay off the page: the view moved on
        // until the last entry stood on the bottom row. "/" Enter then found
        // the second, #3021, on that page.
        EXPECT_TRUE(screen_text_is(21, 6, 59, 22,
                                   "╔═════════════════════════════════════╗\n"
                                   "║↑              *MORE*               ↑║\n"
                                   "║ #3004: the armourer                 ║\n"
                                   "║ #3005: the thief                    ║\n"
                                   "║ #3006: the captain                  ║\n"
                                   "║ #3007: the sailor                   ║\n"
                                   "║ #3008: the pet shop boy             ║\n"
                                   "║ #3009: the jeweller                 ║\n"
                                   "║ #3010: the leather worker           ║\n"
                                   "║ #3011: the cityguard                ║\n"
                                   "║ #3020: the dragon                   ║\n"
                                   "║ #3021: the cityguard                ║\n"
                                   "║ #3040: the mayor                    ║\n"
                                   "║↓              *MORE*               ↓║\n"
                                   "╠════ Home End, 0-9 vnum, / find ═════╣\n"
                                   "║    Press 'C' to Create a Mobile     ║\n"
                                   "╚═════════════════════════════════════╝"));
        EXPECT_TRUE(screen_attrs_are(21, 17, 59, 17, "47ffffffffffffffffffffffffffffffffffff4"));
    });
    record_list_after("End", [] {
        EXPECT_TRUE(screen_text_is(21, 7, 59, 8, "║↑              *MORE*               ↑║\n"
                                                "║ #3004: the armourer                 ║"));
        EXPECT_TRUE(screen_attrs_are(21, 18, 59, 19, "47ffffffffffffffffffffffffffffffffffff4\n"
                                                     "407777777777777700000077777777777777704"));
    });
}

}  // namespace
