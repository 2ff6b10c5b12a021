// The shared test helpers: screen grid assertions and the tmux driver.
#include <gtest/gtest.h>

#include "platform/screen.h"
#include "support/screen_expect.h"
#include "support/tmux_session.h"

namespace {

// Checks the rectangle assertions against a small painted screen, and the tmux driver against a
// shell command. The sample has a frame in colour 3 on row 2 and "abc" in colour 15 on row 3, both
// in columns 3 to 5, so a rectangle over columns 2 to 6 takes in one grey blank on each side.
void paint_sample()
{
    headless_start();
    con_goto(3, 2);
    con_set_color(3);
    con_put_char(0xC9);
    con_put_char(0xCD);
    con_put_char(0xBB);
    con_goto(3, 3);
    con_set_color(15);
    con_write("abc");
}

TEST(screen_expect, matching_grids_pass_and_short_lines_are_padded)
{
    paint_sample();
    EXPECT_TRUE(screen_text_is(2, 2, 6, 3, " ╔═╗\n abc"));
    EXPECT_TRUE(screen_text_is(2, 2, 6, 3, " ╔═╗ \n abc "));
    EXPECT_TRUE(screen_text_is(2, 2, 6, 4, " ╔═╗"));  // later rows unchecked
    EXPECT_TRUE(screen_attrs_are(2, 2, 6, 3, "7333\n7fff7"));
    // A '.' accepts any colour, and hex digits match in either case.
    EXPECT_TRUE(screen_attrs_are(2, 2, 6, 3, ".3.3\n.FfF"));
    EXPECT_EQ(screen_text(3, 2, 5, 3), "╔═╗\nabc");
}

TEST(screen_expect, mismatches_fail_and_show_both_grids)
{
    paint_sample();
    const auto text = screen_text_is(2, 2, 6, 3, " ╔═╗\n abd");
    ASSERT_FALSE(text);
    const std::string msg = text.message();
    EXPECT_NE(msg.find("expected:"), std::string::npos) << msg;
    EXPECT_NE(msg.find(" 3| abd |"), std::string::npos) << msg;
    // The '>' marks a row that differs; row 2 matches and is shown without it.
    EXPECT_NE(msg.find("> 3| abc |"), std::string::npos) << msg;
    EXPECT_NE(msg.find("  2| ╔═╗ |"), std::string::npos) << msg;

    EXPECT_FALSE(screen_text_is(2, 2, 6, 3, " ╔═╗  x"));          // longer than the rectangle
    EXPECT_FALSE(screen_text_is(2, 2, 6, 3, "a\nb\nc"));          // more lines than rows
    EXPECT_FALSE(screen_text_is(0, 2, 6, 3, ""));                 // off the screen
    EXPECT_FALSE(screen_attrs_are(2, 2, 6, 3, "7333\n7ff77"));
    // Six digits for a rectangle five columns wide.
    EXPECT_FALSE(screen_attrs_are(2, 2, 6, 3, "733333"));
}

TEST(tmux_session, runs_a_command_and_records_its_end)
{
    if (!tmux_session::available())
        GTEST_SKIP() << "tmux is not installed";
    // The read holds the shell until Enter arrives, which leaves time to check that no status (-1)
    // and no terminal modes are reported while it runs.
    tmux_session t("printf 'size %s\\n' \"$(stty size)\"; read line; echo \"got $line\"; exit 3");
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.wait_for("size 25 80")) << t.capture();
    EXPECT_EQ(t.exit_status(), -1);
    EXPECT_EQ(t.stty_after(), "");
    t.send_literal("hello 'there'");
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_exit()) << t.capture();
    EXPECT_EQ(t.exit_status(), 3);
    EXPECT_TRUE(t.wait_for("got hello 'there'")) << t.capture();
    // The leading space matters: stty prints a disabled mode as "-icanon", which contains the bare
    // word.
    EXPECT_NE(t.stty_after().find(" icanon"), std::string::npos) << t.stty_after();
}

}  // namespace
