// The rows console scrolling moves off the top, kept and paged through: how
// far back a page goes, the mark, the limit of the rows kept, and the screen
// put back exactly.
#include <gtest/gtest.h>

#include <string>

#include "platform/screen.h"
#include "support/screen_expect.h"
#include "ui/scrollback.h"
#include "cells.h"

namespace {

class scrollback : public ::testing::Test {
protected:
    void SetUp() override { headless_start(); }

    // Writes "line 0" ... "line n-1", each with its line end, in light grey,
    // from a cleared screen: the cursor ends at the start of the bottom row.
    static void print_lines(int n)
    {
        con_set_color(7);
        con_clear();
        for (int i = 0; i < n; ++i)
            con_printf("line %d\n", i);
    }

    static std::string row_text(int y)
    {
        std::string s = headless_row(y);
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    }
};

TEST_F(scrollback, pages_back_a_screen_less_one_row_and_comes_back_exactly)
{
    con_keep_scrolled(100);
    print_lines(60);   // 36 rows scrolled off: line 0 .. line 35
    EXPECT_EQ(con_scrolled_count(), 36);
    con_goto(7, 25);
    con_cursor(true);
    con_set_color(11);
    const auto screen = con_save_rect(1, 1, screen_cols, screen_rows);

    scrollback_view view;
    view.page_up();
    EXPECT_EQ(view.back(), 24);
    EXPECT_EQ(row_text(1), "line 12");
    // The bottom row: the screen's first row, and the mark at its right end.
    const std::string mark = " Scrolled back 24 lines ";
    EXPECT_EQ(mark, scrollback_view::mark_text(24));
    EXPECT_EQ(row_text(25), "line 36" + std::string(80 - 7 - mark.size(), ' ') + mark.substr(0, mark.size() - 1));
    for (int x = 80 - static_cast<int>(mark.size()) + 1; x <= 80; ++x)
        EXPECT_EQ(headless_attr(x, 25), 0x70) << "column " << x;   // black on light grey
    EXPECT_EQ(headless_attr(1, 25), 7);
    EXPECT_FALSE(con_cursor_visible());

    view.page_up();   // only 12 more rows: the oldest row kept stands on top
    EXPECT_EQ(view.back(), 36);
    EXPECT_EQ(row_text(1), "line 0");
    EXPECT_EQ(row_text(24), "line 23");
    view.page_up();
    EXPECT_EQ(view.back(), 36);
    EXPECT_EQ(row_text(1), "line 0");

    view.page_down();
    EXPECT_EQ(view.back(), 12);
    EXPECT_EQ(row_text(1), "line 24");
    EXPECT_EQ(row_text(13), "line 36");   // the screen's rows follow the kept ones
    EXPECT_TRUE(screen_text_is(57, 25, 80, 25, " Scrolled back 12 lines "));

    view.page_down();
    EXPECT_EQ(view.back(), 0);
    EXPECT_EQ(con_save_rect(1, 1, screen_cols, screen_rows), screen);
    EXPECT_EQ(con_x(), 7);
    EXPECT_EQ(con_y(), 25);
    EXPECT_TRUE(con_cursor_visible());
    EXPECT_EQ(con_color(), 11);
    view.page_down();   // at the bottom: nothing
    EXPECT_EQ(con_save_rect(1, 1, screen_cols, screen_rows), screen);
}

TEST_F(scrollback, going_to_the_bottom_or_dropping_the_view_puts_the_screen_back)
{
    con_keep_scrolled(100);
    print_lines(80);
    const auto screen = con_save_rect(1, 1, screen_cols, screen_rows);
    {
        scrollback_view view;
        view.page_up();
        view.page_up();
        view.to_bottom();
        EXPECT_EQ(view.back(), 0);
        EXPECT_EQ(con_save_rect(1, 1, screen_cols, screen_rows), screen);
        view.page_up();
        EXPECT_NE(con_save_rect(1, 1, screen_cols, screen_rows), screen);
    }
    EXPECT_EQ(con_save_rect(1, 1, screen_cols, screen_rows), screen);
}

TEST_F(scrollback, nothing_scrolled_off_nothing_to_page)
{
    print_lines(60);   // not kept: keeping was never asked for
    EXPECT_EQ(con_scrolled_count(), 0);
    con_keep_scrolled(100);
    print_lines(10);   // kept, but nothing has left the screen
    const auto screen = con_save_rect(1, 1, screen_cols, screen_rows);
    scrollback_view view;
    view.page_up();
    EXPECT_EQ(view.back(), 0);
    EXPECT_EQ(con_save_rect(1, 1, screen_cols, screen_rows), screen);
}

TEST_F(scrollback, keeps_the_last_rows_up_to_its_limit)
{
    const struct {
        int limit, lines;
        int kept;
        const char* oldest;
    } cases[] = {
        {10, 60, 10, "line 26"},
        {5000, 6000, 5000, "line 976"},    // 5,976 rows scrolled off
        {5000, 2100, 2076, "line 0"},
    };
    for (const auto& c : cases) {
        headless_start();
        con_keep_scrolled(c.limit);
        print_lines(c.lines);
        EXPECT_EQ(con_scrolled_count(), c.kept);
        scrollback_view view;
        int pages = 0;
        for (int last = -1; view.back() != last; ++pages) {
            last = view.back();
            view.page_up();
        }
        EXPECT_EQ(view.back(), c.kept);
        EXPECT_EQ(pages - 1, (c.kept + 23) / 24);
        EXPECT_EQ(row_text(1), c.oldest);
    }
    // Keeping stops and forgets.
    con_keep_scrolled(0);
    EXPECT_EQ(con_scrolled_count(), 0);
    EXPECT_EQ(con_scrolled_row(0), nullptr);
}

TEST_F(scrollback, a_screen_about_to_be_cleared_keeps_its_rows)
{
    con_keep_scrolled(100);
    con_clear();
    con_write("first\n\nthird\n");   // rows 1-3; the cursor on row 4
    con_keep_screen();
    ASSERT_EQ(con_scrolled_count(), 3);
    EXPECT_EQ(con_scrolled_row(0)[0].ch, 'f');
    EXPECT_EQ(con_scrolled_row(1)[0].ch, ' ');
    EXPECT_EQ(con_scrolled_row(2)[0].ch, 't');
    con_clear();
    con_keep_screen();   // a blank screen adds nothing
    EXPECT_EQ(con_scrolled_count(), 3);
}

}  // namespace
