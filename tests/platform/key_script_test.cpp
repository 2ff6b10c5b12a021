// The key-script notation of the headless backend.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/key_script.h"
#include "platform/screen.h"

namespace {

// Checks how key scripts are parsed and how the headless key_read() uses them up. headless_start()
// queues a script and headless_keys() adds to its end; key_read() takes from the front and records
// the screen for each Snap it passes. A malformed script, or a read with nothing left, ends the
// process, so those cases run as death tests. keys_of keeps just the key values of a script that
// is expected to parse.
std::vector<int> keys_of(const std::string& script)
{
    std::vector<script_key> parsed;
    std::string error;
    EXPECT_TRUE(parse_key_script(script, parsed, error)) << script << ": " << error;
    std::vector<int> out;
    for (const auto& k : parsed)
        out.push_back(k.key);
    return out;
}

TEST(key_script, tokens_give_the_bytes_key_read_returns)
{
    using v = std::vector<int>;
    // One token can stand for several reads: an arrow gives 0 and then its code, and quoted text
    // gives one key per byte. EOF is -1, which no byte can be, and Snap yields the marker key_snap
    // in the parsed list.
    const struct {
        const char* script;
        v keys;
    } cases[] = {
        {"Up Down Left Right", {0, 72, 0, 80, 0, 75, 0, 77}},
        {"PgUp PgDn Home End Ins Del", {0, 73, 0, 81, 0, 71, 0, 79, 0, 82, 0, 83}},
        {"F1 F2 F9 F10", {0, 59, 0, 60, 0, 67, 0, 68}},
        {"Enter Esc Bksp Tab Space", {13, 27, 8, 9, 32}},
        {"EOF", {-1}},
        {"a ~ 1 \\ q", {'a', '~', '1', '\\', 'q'}},
        {"\"ab c\"", {'a', 'b', ' ', 'c'}},
        {R"("say \"hi\" \\")", {'s', 'a', 'y', ' ', '"', 'h', 'i', '"', ' ', '\\'}},
        {R"("\x03\xfB")", {3, 0xFB}},
        {"\"\"", {}},
        {"  \t Enter\n\nEsc  ", {13, 27}},
        {"", {}},
        {"\"\xc9\"", {0xC9}},
        {"Snap Enter", {key_snap, 13}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keys_of(c.script), c.keys) << "script: " << c.script;
}

TEST(key_script, malformed_scripts_are_refused_with_the_place)
{
    // Offsets count from 0, so "Dwn" after "Down " is at 5. Names are case-sensitive: "enter" is
    // refused.
    const struct {
        const char* script;
        const char* error_part;
    } cases[] = {
        {"Down Dwn Enter", "unknown token 'Dwn' at offset 5"},
        {"enter", "unknown token 'enter'"},
        {"F11", "unknown token 'F11'"},
        {"\"abc", "not closed"},
        {"\"a\\q\"", "bad escape \\q"},
        {"\"a\\x4\"", "bad escape \\x"},
        {"\"ab\"c", "blank expected"},
    };
    for (const auto& c : cases) {
        // The list starts with one entry, so a parser that stored the valid "Down" before failing
        // on "Dwn" would leave two.
        std::vector<script_key> parsed{{7, "kept"}};
        std::string error;
        EXPECT_FALSE(parse_key_script(c.script, parsed, error)) << c.script;
        EXPECT_NE(error.find(c.error_part), std::string::npos) << c.script << " gave: " << error;
        EXPECT_EQ(parsed.size(), 1u) << "a refused script must add nothing";
    }
}

TEST(key_script, headless_reads_the_queue_in_order)
{
    headless_start("Down \"ab\"");
    headless_keys("EOF Esc");
    // Reads are counted, not tokens: Down is 2, "ab" is 2, EOF and Esc are 1 each.
    EXPECT_EQ(headless_keys_left(), 6);
    const int expected[] = {0, 80, 'a', 'b', -1, 27};
    for (int k : expected)
        EXPECT_EQ(key_read(), k);
    EXPECT_EQ(headless_keys_left(), 0);
    // A new start drops what was left.
    headless_start("x y z");
    headless_start("Enter");
    EXPECT_EQ(headless_keys_left(), 1);
}

TEST(key_script, snap_records_the_screen_when_it_is_reached)
{
    headless_start("Snap a Snap Snap");
    con_write("first");
    EXPECT_EQ(key_read(), 'a');  // the first Snap is taken on the way
    // Later changes do not reach the snapshot.
    con_set_color(14);
    con_goto(1, 1);
    con_write("later");
    EXPECT_EQ(headless_snapshot_count(), 1);
    EXPECT_EQ(headless_snapshot(0), "first" + std::string(24, '\n'));
    const std::string attrs0 = headless_snapshot_attrs(0);
    // 25 rows of 80 digits and a line end, less the one missing after the last row.
    EXPECT_EQ(attrs0.size(), 25u * 81u - 1u);
    EXPECT_EQ(attrs0.substr(0, 81), std::string(80, '7') + "\n");
    EXPECT_EQ(headless_snapshot(1), "");  // not reached yet
    // Only the two Snaps are left, with no key behind them, so this read passes both and then
    // fails with status 1. If it returned, the block would end without an exit and the check would
    // fail.
    EXPECT_EXIT(
        {
            key_read();
            std::fprintf(stderr, "never here\n");
        },
        testing::ExitedWithCode(1), "last tokens read: Snap a Snap Snap");
}

TEST(key_script, snaps_taken_before_the_last_key)
{
    headless_start("x Snap y");
    EXPECT_EQ(key_read(), 'x');
    con_goto(1, 25);
    con_set_color(12);
    con_write("bottom");
    // The Snap is taken during this read, not when 'x' was returned, so it already holds "bottom".
    EXPECT_EQ(key_read(), 'y');
    ASSERT_EQ(headless_snapshot_count(), 1);
    EXPECT_EQ(headless_snapshot(0), std::string(24, '\n') + "bottom");
    // 24 rows of 81 characters come before row 25; its six letters are in colour 12, 'c', and the
    // rest is still grey.
    EXPECT_EQ(headless_snapshot_attrs(0).substr(24 * 81, 8), "cccccc77");
    // A new start forgets the snapshots.
    headless_start();
    EXPECT_EQ(headless_snapshot_count(), 0);
}

TEST(key_script_death, running_dry_fails_with_the_screen)
{
    // The second read finds the queue empty. The pattern wants the message, the tokens read and
    // the screen in that order; the bar after the row number is escaped because it would otherwise
    // mean "or".
    EXPECT_EXIT(
        {
            headless_start("Enter");
            con_write("Main menu here");
            key_read();
            key_read();
        },
        testing::ExitedWithCode(1),
        "key script ran dry(.|\n)*last tokens read: Enter(.|\n)* 1\\|Main menu here");
}

TEST(key_script_death, a_malformed_script_fails_the_test)
{
    // The script is parsed at the start, so the failure comes before any read, with status 2 where
    // running dry gives 1.
    EXPECT_EXIT(headless_start("Down Sideways"), testing::ExitedWithCode(2),
                "key script: unknown token 'Sideways'");
}

}  // namespace
