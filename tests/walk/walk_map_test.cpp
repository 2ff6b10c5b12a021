// The walk-through's "map": the area map on the current room, "w" to walk to
// the room chosen there (shown as goto shows it), Esc to stay, the command
// word and its help.
#include "walk/walk.h"
#include "walk_fixture.h"

namespace {

class walk_map_test : public walk_test {
protected:
    void SetUp() override {
        walk_test::SetUp();
        load(walk_area_text);
    }
    // Runs the mode over `script` (ending with EOF) and returns Snap n.
    std::string run(const std::string& script, int snap) {
        headless_start(script);
        walk_through(area);
        EXPECT_EQ(headless_keys_left(), 0);
        return headless_snapshot(snap);
    }
};

// The screen from row 2 on holds `room` and then the prompt.
testing::AssertionResult room_from_row_2(const std::string& screen, const std::string& room) {
    const std::string expected = "\n" + room + "\n\n" + walk_prompt.substr(0, walk_prompt.size() - 1);
    std::string shown = screen;
    while (!shown.empty() && shown.back() == '\n') shown.pop_back();
    if (shown == expected) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "screen:\n" << shown << "\nexpected:\n" << expected;
}

}  // namespace

TEST_F(walk_map_test, w_puts_the_builder_in_the_room_chosen_on_the_map) {
    // The gate's north exit leads to the hall: Up, then "w".
    const std::string map = run(typed("map") + " Enter Snap Up w Snap " + typed("look") + " Enter Snap EOF", 0);
    EXPECT_EQ(screen_row(map, 23), "#3000: The Gate");
    EXPECT_EQ(screen_row(map, 25),
              " Arrows Move   PgUp/PgDn Up/Down   Enter Edit Room   W Walk Here   Esc Leave");
    // The hall, as goto shows it, on a fresh screen from row 2.
    const std::string goto_shows = walk_output({"goto 3001"});
    EXPECT_EQ(goto_shows, hall_room);
    headless_start(typed("map") + " Enter Up w Snap " + typed("look") + " Enter Snap EOF");
    walk_through(area);
    EXPECT_TRUE(room_from_row_2(headless_snapshot(0), goto_shows));
    // And the builder stands there.
    EXPECT_NE(headless_snapshot(1).find(walk_prompt + "look\n" + hall_room), std::string::npos)
        << headless_snapshot(1);
}

TEST_F(walk_map_test, esc_leaves_the_map_and_the_builder_where_they_were) {
    const std::string after = run(typed("goto 3002") + " Enter " + typed("map") + " Enter Snap Up Esc Snap " +
                                      typed("look") + " Enter Snap EOF",
                                  1);
    EXPECT_EQ(screen_row(headless_snapshot(0), 23).substr(0, 15), "#3002: The Loft");
    EXPECT_EQ(screen_row(after, 2).substr(0, 16), " [3002] The Loft");
    EXPECT_EQ(screen_row(after, 1), "");
    EXPECT_NE(headless_snapshot(2).find(walk_prompt + "look\n [3002] The Loft"), std::string::npos);
}

TEST_F(walk_map_test, the_command_word_and_its_help) {
    const struct {
        const char* line;
        const char* shows;   // on the screen afterwards (empty: the map opens)
    } cases[] = {
        {"map", ""},
        {"ma", ""},
        {"MAP", ""},
        {"m", "Medit whom?"},   // "m" stays medit
        {"mapx", "Huh?"},
        {"help map",
         "MAP\nShows a map of the rooms around you, laid out by their exits.  The arrows move\n"
         "to the next room, PgUp and PgDn go up and down, Enter edits the room, W walks\n"
         "you to it and Esc leaves the map."},
        {"help MAP", "MAP\nShows a map"},
        {"help ma", "No help on that."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string screen = run(typed(c.line) + " Enter Snap Esc Snap EOF", 0);
        if (*c.shows) {
            EXPECT_NE(screen.find(walk_prompt + c.line + "\n" + c.shows), std::string::npos) << screen;
            // The Esc after it was a key at the prompt, not the map's.
            continue;
        }
        EXPECT_EQ(screen_row(screen, 23), "#3000: The Gate") << screen;
        EXPECT_TRUE(room_from_row_2(headless_snapshot(1), gate_room));
    }
    // The list of commands holds it in its alphabetical place.
    EXPECT_EQ(walk_output({"help"}),
              "Help is available for non-obvious commands, the commands are:\n"
              " down\n east\n goto\n help\n kill\n look\n map\n medit\n mload\n mpurge\n north\n"
              " oedit\n oload\n opurge\n poke\n quit\n rcreate\n redit\n south\n up\n west");
}
