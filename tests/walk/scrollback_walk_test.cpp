// Paging back through the walk-through's transcript at the prompt: PgUp and
// PgDn, the mark, the screen given back exactly by any other key, what a
// form leaves behind, and midgaard's map read whole.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "support/game_server.h"
#include "walk/walk.h"
#include "walk_fixture.h"

namespace {

std::vector<std::string> rows_of(const std::string& screen) {
    std::vector<std::string> rows;
    std::istringstream in(screen);
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    return rows;
}

class walk_scrollback : public walk_test {
protected:
    void SetUp() override {
        walk_test::SetUp();
        load(walk_area_text);
    }
};

// Two "help"s: the transcript is 58 rows, so 33 have scrolled off.
const std::string two_helps = typed("help") + " Enter " + typed("help") + " Enter ";

// The general help: 22 rows.
const std::string help_rows =
    "Help is available for non-obvious commands, the commands are:\n"
    " down\n east\n goto\n help\n kill\n look\n map\n medit\n mload\n mpurge\n north\n oedit\n oload\n"
    " opurge\n poke\n quit\n rcreate\n redit\n south\n up\n west\n";

TEST_F(walk_scrollback, page_up_shows_the_rows_above_with_a_mark_golden) {
    headless_start(two_helps + "Snap PgUp Snap PgUp Snap PgUp Snap EOF");
    walk_through(area);
    // At the bottom: the second help and the prompt.
    EXPECT_EQ(headless_snapshot(0), walk_prompt + "help\n" + help_rows + "\n" + walk_prompt.substr(0, 23));
    // A page back: the screen's first row (the second "help") stands on the
    // bottom row, the mark at its right end, black on light grey.
    const std::string mark_row = walk_prompt + "help" + std::string(28, ' ') + " Scrolled back 24 lines";
    EXPECT_EQ(headless_snapshot(1), walk_prompt + "help\n" + help_rows + "\n" + mark_row);
    EXPECT_EQ(screen_row(headless_snapshot_attrs(1), 25), std::string(56, '7') + std::string(24, '0'));
    EXPECT_EQ(screen_row(headless_snapshot_attrs(1), 24), std::string(80, '7'));
    // The next page goes back to the oldest row kept, the room shown first
    // (33 rows have scrolled off); a further PgUp changes nothing.
    const std::string top =
        gate_room + "\n\n" +
        walk_prompt + "help\n"
        "Help is available for non-obvious commands, the commands are:\n"
        " down\n east\n goto\n help\n kill\n look\n map\n medit\n mload\n mpurge\n north\n oedit\n oload\n"
        " opurge                                                  Scrolled back 33 lines";
    EXPECT_EQ(headless_snapshot(2), top);
    EXPECT_EQ(headless_snapshot(3), top);
}

TEST_F(walk_scrollback, page_down_and_any_other_key_give_the_screen_back) {
    const struct {
        const char* name;
        std::string keys;   // after the two helps and Snap 0; Snap 1 is taken after them
        std::string typed;  // what the prompt then holds
    } cases[] = {
        {"page down to the bottom", "PgUp PgUp PgDn PgDn", ""},
        {"page down past the bottom", "PgUp PgDn PgDn PgDn", ""},
        {"a letter", "PgUp PgUp l", "l"},
        {"Backspace", "l PgUp Bksp", ""},
        {"an arrow", "PgUp Up", "help"},   // the recalled line
        {"Ctrl-B", "x PgUp \"\x02\"", "x"},   // no meaning of its own, but back first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        headless_start(two_helps + "Snap " + c.keys + " Snap EOF");
        walk_through(area);
        // The prompt row as it was (its trailing blank dropped) with the typing.
        std::string expected = headless_snapshot(0) + " " + c.typed;
        while (expected.back() == ' ') expected.pop_back();
        EXPECT_EQ(headless_snapshot(1), expected);
        EXPECT_EQ(headless_snapshot_attrs(1), headless_snapshot_attrs(0));
    }
}

TEST_F(walk_scrollback, a_form_blanks_the_screen_but_its_transcript_stays) {
    headless_start(typed("look") + " Enter " + typed("redit") + " Enter Esc Snap PgUp Snap EOF");
    walk_through(area);
    // After the room form the room is shown again on a fresh screen; a page
    // back shows the transcript from before the form, up to the line that
    // opened it, then the fresh screen.
    const std::vector<std::string> back = rows_of(headless_snapshot(1));
    const auto at = std::find(back.begin(), back.end(), walk_prompt + "redit");
    ASSERT_NE(at, back.end()) << headless_snapshot(1);
    EXPECT_NE(std::find(back.begin(), at, walk_prompt + "look"), at) << headless_snapshot(1);
    EXPECT_EQ(at[1], "");   // the fresh screen's blank first row
    EXPECT_EQ(at[2].substr(0, 17), " [3000] The Gate ");
}

class walk_scrollback_corpus : public walk_test {};

TEST_F(walk_scrollback_corpus, midgaards_map_reads_whole_by_paging_up) {
    const std::string path = (stock_area_dir() / "midgaard.are").string();
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << path << " (set QM_CORPUS): the map was not read";
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The map of the city (object 3373) lies in the temple, the first room.
    const std::string resets = "#RESETS\n";
    ASSERT_NE(text.find(resets), std::string::npos);
    text.insert(text.find(resets) + resets.size(), "O 0 3373 0 3001\n");
    const std::string start = "#3373\n";
    const size_t map_at = text.find("map~\n", text.find(start));
    const std::string map = text.substr(map_at + 5, text.find("~", map_at + 5) - map_at - 5);

    load(text);
    std::string keys = typed("look map") + " Enter Snap";
    for (int i = 0; i < 4; ++i) keys += " PgUp Snap";
    headless_start(keys + " PgDn PgDn PgDn PgDn Snap EOF");
    walk_through(area);

    // Every line of the map, laid out as the transcript lays out its tabs,
    // shows whole on some page.
    std::set<std::string> seen;
    for (int i = 0; i < headless_snapshot_count(); ++i)
        for (const std::string& row : rows_of(headless_snapshot(i))) seen.insert(row);
    int lines = 0;
    std::istringstream map_in(map);
    for (std::string line; std::getline(map_in, line); ++lines) {
        std::string shown;
        for (char c : line) {
            if (c == '\t')
                shown.append(8 - shown.size() % 8, ' ');
            else
                shown += c;
        }
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        EXPECT_TRUE(seen.count(shown)) << "map line " << lines + 1 << " never shown whole: " << shown;
    }
    EXPECT_EQ(lines, 36);
    // The live screen shows only the end of it; the pages show the rest.
    EXPECT_EQ(headless_snapshot(0).find("This map brought to you"), std::string::npos);
    // Paged back down, the screen is the one before.
    EXPECT_EQ(headless_snapshot(headless_snapshot_count() - 1), headless_snapshot(0));
}

}  // namespace
