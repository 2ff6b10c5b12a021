// Console writing, block painting and the headless capture.
#include <gtest/gtest.h>

#include <string>

#include "platform/screen.h"

namespace {

// Drives the 80 by 25 console through the headless backend and reads back the cursor, the colour
// and the cells. The console is state shared by the whole process, so each test begins with
// headless_start(), without which it would inherit the screen of the test before. rtrim cuts the
// blanks that pad a row to 80 columns, so a row can be compared with just the text written to it.
std::string rtrim(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

TEST(console, start_state_is_blank_grey_with_cursor_home)
{
    headless_start();
    EXPECT_EQ(con_x(), 1);
    EXPECT_EQ(con_y(), 1);
    EXPECT_EQ(con_color(), 7);
    EXPECT_TRUE(con_cursor_visible());
    EXPECT_EQ(headless_row(25), std::string(80, ' '));
    EXPECT_EQ(headless_attr_row(1), std::string(80, '7'));
    // A blank screen is 24 line ends: trailing blanks are dropped from the 25 rows, and the last
    // row has no line end.
    EXPECT_EQ(headless_screen(), std::string(24, '\n'));
}

TEST(console, control_bytes_move_the_cursor)
{
    struct step {
        const char* text;
        int x, y;
    };
    // The steps share one screen, so each position follows from the one before. "xy\b" goes from
    // column 1 to 3 and back to 2, "\n" returns to column 1 as well as going down, and seven "\b"
    // from column 6 stop at column 1 instead of climbing to row 3. On row 1, "xy" replaces "ab"
    // and leaves the "c".
    const step steps[] = {
        {"abc", 4, 1},  {"\r", 1, 1},   {"\b", 1, 1},   {"xy\b", 2, 1},
        {"\n", 1, 2},   {"\n\n", 1, 4}, {"12345", 6, 4}, {"\b\b\b\b\b\b\b", 1, 4},
    };
    headless_start();
    for (const auto& s : steps) {
        con_write(s.text);
        EXPECT_EQ(con_x(), s.x) << "after " << testing::PrintToString(s.text);
        EXPECT_EQ(con_y(), s.y) << "after " << testing::PrintToString(s.text);
    }
    // "\b" moves only: it does not erase what it passes over.
    EXPECT_EQ(rtrim(headless_row(1)), "xyc");
    EXPECT_EQ(rtrim(headless_row(4)), "12345");
}

TEST(console, writes_in_current_colour_and_wraps_at_column_80)
{
    headless_start();
    con_goto(78, 3);
    con_set_color(14);
    // A, B and C fill columns 78 to 80; D wraps to column 1 of row 4 and leaves the cursor on
    // column 2.
    con_write("ABCD");
    EXPECT_EQ(con_x(), 2);
    EXPECT_EQ(con_y(), 4);
    // Columns count from 1 and string offsets from 0, so column 78 is offset 77.
    EXPECT_EQ(headless_row(3).substr(77), "ABC");
    EXPECT_EQ(rtrim(headless_row(4)), "D");
    EXPECT_EQ(headless_attr(80, 3), 14);
    EXPECT_EQ(headless_attr(1, 4), 14);
    EXPECT_EQ(headless_attr(2, 4), 7);
    // Attribute rows hold one hex digit per cell: colour 14 reads as 'e', and the untouched cells
    // stay 7.
    EXPECT_EQ(headless_attr_row(4).substr(0, 3), "e77");
    // Exactly 80 characters put the cursor on column 1 of the next row.
    con_goto(1, 10);
    con_write(std::string(80, '=').c_str());
    EXPECT_EQ(con_x(), 1);
    EXPECT_EQ(con_y(), 11);
}

TEST(console, scrolls_up_at_the_bottom_with_a_blank_row_in_current_colour)
{
    headless_start();
    for (int i = 1; i <= 25; ++i)
        con_printf("line %d\n", i);
    // 25 line ends from row 1 scroll once: "line 1" is gone.
    EXPECT_EQ(con_y(), 25);
    EXPECT_EQ(con_x(), 1);
    EXPECT_EQ(rtrim(headless_row(1)), "line 2");
    EXPECT_EQ(rtrim(headless_row(24)), "line 25");
    EXPECT_EQ(headless_row(25), std::string(80, ' '));

    // Wrapping off the last row scrolls as well, and the new row takes the
    // console colour (on black).
    con_set_color(12);
    con_goto(79, 25);
    con_write("xyz");
    EXPECT_EQ(rtrim(headless_row(23)), "line 25");
    EXPECT_EQ(headless_row(24).substr(78), "xy");
    EXPECT_EQ(rtrim(headless_row(25)), "z");
    EXPECT_EQ(headless_attr(1, 25), 12);
    // Nothing was written to this cell, so its colour can only come from the scroll's fill.
    EXPECT_EQ(headless_attr(80, 25), 12);
    EXPECT_EQ(con_x(), 2);
    EXPECT_EQ(con_y(), 25);
}

TEST(console, clear_uses_current_colour_and_homes)
{
    headless_start();
    con_write("junk");
    con_set_color(3);
    con_goto(40, 12);
    con_clear();
    EXPECT_EQ(con_x(), 1);
    EXPECT_EQ(con_y(), 1);
    EXPECT_EQ(headless_screen(), std::string(24, '\n'));
    EXPECT_EQ(headless_attr(80, 25), 3);
    // Only the foreground is taken; the background stays black.
    con_set_color(0x1f);
    // 0x1f is background 1 with foreground 15; the low four bits are what remains.
    EXPECT_EQ(con_color(), 15);
}

TEST(console, goto_off_screen_is_ignored)
{
    headless_start();
    con_goto(10, 5);
    // The first four pairs miss the screen by one cell on one side each, and the last is off on
    // both axes. A refused move must leave both coordinates alone, not clamp them or take the
    // valid half.
    for (auto [x, y] : {std::pair{0, 5}, {81, 5}, {10, 0}, {10, 26}, {-3, -3}}) {
        con_goto(x, y);
        EXPECT_EQ(con_x(), 10);
        EXPECT_EQ(con_y(), 5);
    }
    // The limits are inclusive: the last column and row are still accepted.
    con_goto(80, 25);
    EXPECT_EQ(con_x(), 80);
    EXPECT_EQ(con_y(), 25);
}

TEST(console, printf_output_longer_than_any_small_buffer)
{
    headless_start();
    const std::string long_text(1500, 'q');
    con_printf("%s|%d", long_text.c_str(), 42);
    // 1503 bytes from row 1: 18 full rows and 63 columns of row 19.
    EXPECT_EQ(con_y(), 19);
    EXPECT_EQ(con_x(), 64);
    EXPECT_EQ(headless_row(18), std::string(80, 'q'));
    EXPECT_EQ(rtrim(headless_row(19)), std::string(60, 'q') + "|42");
}

TEST(console, printf_of_a_nul_character_draws_a_blank_cell)
{
    headless_start();
    // The NUL lies inside the formatted text, so the output must run to its formatted length;
    // stopping at the NUL would lose the "b".
    con_printf("a%cb", 0);
    EXPECT_EQ(con_x(), 4);
    EXPECT_EQ(rtrim(headless_row(1)), "a b");
    // The cell keeps the byte 0 itself; only the row text shows it as a blank.
    EXPECT_EQ(con_cell(2, 1).ch, 0);
}

TEST(block, save_and_put_round_trip)
{
    headless_start();
    con_set_color(5);
    con_goto(10, 5);
    con_write("hello");
    con_goto(10, 6);
    con_write("world");
    // Both corners are included: columns 9 to 15 and rows 5 to 6 give 7 * 2 = 14 cells, stored row
    // by row. Index 0 is the blank at column 9, index 1 the 'h' at column 10.
    const auto saved = con_save_rect(9, 5, 15, 6);
    ASSERT_EQ(saved.size(), 14u);
    EXPECT_EQ(saved[1], (screen_cell{'h', 5}));
    EXPECT_EQ(saved[0], (screen_cell{' ', 7}));

    con_clear();
    con_put_rect(9, 5, 15, 6, saved.data());
    EXPECT_EQ(headless_row(5).substr(8, 7), " hello ");
    EXPECT_EQ(headless_row(6).substr(8, 7), " world ");
    // The clear filled the screen in colour 5, so the 7 at either end proves that the colours of
    // the saved blanks came back too.
    EXPECT_EQ(headless_attr_row(5).substr(8, 7), "7555557");
    // Put elsewhere: the same cells in the same order.
    con_put_rect(1, 20, 7, 21, saved.data());
    EXPECT_EQ(headless_row(20).substr(0, 7), " hello ");
    EXPECT_EQ(headless_row(21).substr(0, 7), " world ");
}

TEST(block, cells_outside_the_screen_are_skipped)
{
    headless_start();
    std::vector<screen_cell> cells;
    // Twelve cells in rows of four: "abcd", "efgh", "ijkl", with colours 0 to 11.
    for (int i = 0; i < 4 * 3; ++i)
        cells.push_back({static_cast<unsigned char>('a' + i), static_cast<unsigned char>(i % 16)});
    // Columns 78..81, rows 24..26: only 78..80 x 24..25 are on the screen.
    con_put_rect(78, 24, 81, 26, cells.data());
    EXPECT_EQ(headless_row(24).substr(77), "abc");
    // The 'd' for column 81 is not drawn but still uses up its place in the source, so this row
    // starts with 'e'.
    EXPECT_EQ(headless_row(25).substr(77), "efg");
    EXPECT_EQ(headless_attr(80, 25), 6);
    // Above and left of the screen: the first visible cell is the one that
    // falls on column 1, row 1.
    con_put_rect(0, 0, 1, 1, cells.data());
    // Of the 2 by 2 block, indexes 0 and 1 fall on row 0 and index 2 on column 0, which leaves
    // index 3.
    EXPECT_EQ(con_cell(1, 1), cells[3]);

    // Saving off-screen cells gives blank grey cells and keeps the shape.
    const auto saved = con_save_rect(79, 25, 81, 26);
    ASSERT_EQ(saved.size(), 6u);
    EXPECT_EQ(saved[0].ch, 'f');
    EXPECT_EQ(saved[2], screen_cell{});
    // A right edge left of the left edge makes an empty rectangle, not an error.
    EXPECT_TRUE(con_save_rect(5, 5, 4, 5).empty());
}

TEST(headless, output_and_pauses_are_captured)
{
    headless_start();
    out_printf("checking %s ... ", "ACTIONS.LST");
    out_write("ok\n");
    pause_seconds(2);
    pause_seconds(3);
    EXPECT_EQ(headless_output(), "checking ACTIONS.LST ... ok\n");
    EXPECT_EQ(headless_paused_seconds(), 5);
    headless_clear_output();
    EXPECT_EQ(headless_output(), "");
    // A new start resets everything.
    con_write("x");
    con_cursor(false);
    headless_start();
    EXPECT_EQ(headless_paused_seconds(), 0);
    EXPECT_TRUE(con_cursor_visible());
    EXPECT_EQ(headless_screen(), std::string(24, '\n'));
}

TEST(headless, screen_text_shows_cp437_glyphs)
{
    headless_start();
    const screen_cell frame[] = {{0xC9, 3}, {0xCD, 3}, {0xBB, 3}, {0x00, 3}, {0xFB, 10}};
    con_put_rect(1, 1, 5, 1, frame);
    // The 14 counts bytes, not columns: four glyphs of three UTF-8 bytes each, plus two blanks.
    EXPECT_EQ(headless_row(1).substr(0, 14), "╔═╗ √ ");
    EXPECT_EQ(headless_attr_row(1).substr(0, 6), "3333a7");
    EXPECT_EQ(headless_screen().substr(0, 14), "╔═╗ √\n");
}

TEST(headless, platform_exit_ends_with_the_status)
{
    // The statement runs in a child process, so the exit does not end the test program.
    EXPECT_EXIT(
        {
            headless_start();
            platform_exit(3);
        },
        testing::ExitedWithCode(3), "");
}

}  // namespace
