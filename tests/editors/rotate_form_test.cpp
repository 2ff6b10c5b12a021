// The rotation window of Other Options: its golden screen with the links of
// other areas counted, Enter turning the area, Esc and an area without
// rooms changing nothing, and Other Options opening it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "area/rotate.h"
#include "area_test_fixture.h"
#include "editors/world_source.h"

namespace {

// A hall with a door north to a second room, and its door reset.
const char* const hall_area =
    "#AREA {1 5} Tester Turn Test~\n#ROOMS\n#100\nHall~\n~\n1 0 1\nD0\nA door.\n~\ndoor~\n1 150 101\n"
    "D1\n~\n~\n0 0 3000\nS\n#101\nNorth~\n~\n1 0 1\nD2\n~\ndoor~\n1 150 100\nS\n#0\n"
    "#RESETS\nD 0 100 0 2\nR 0 101 2\nS\n#$\n";

world_room room_with_exit(int vnum, int d, int to) {
    world_room r;
    r.vnum = vnum;
    r.exits[size_t(d)] = world_exit{true, to, 0, 0, 3};
    return r;
}

// Another area of the folder: two exits west into the hall, one down into
// it (which a turn leaves right), a door reset on the hall's door and one
// on a side of the north room that never had a door.
std::vector<area_facts> neighbour_world() {
    area_facts other;
    other.file = "other.are";
    other.rooms.push_back(room_with_exit(3000, dir_west, 100));
    other.rooms.push_back(room_with_exit(3001, dir_west, 100));
    other.rooms.push_back(room_with_exit(3002, dir_down, 101));
    other.resets.push_back({'D', 100, dir_north, 1, 9, 0});
    other.resets.push_back({'D', 101, dir_west, 1, 10, 0});
    area_facts own;   // the file of the area itself, as it stands on disk
    own.file = "TURN.ARE";
    own.rooms.push_back(room_with_exit(100, dir_north, 101));
    return {own, other};
}

class rotate_window : public world_test {
protected:
    void SetUp() override {
        world_test::SetUp();
        write_file("TURN.ARE", hall_area);
        text_input in(read_file("TURN.ARE"));
        ASSERT_TRUE(read_area_contents(area, in).ok);
        area.number = 1;
        area.file_name = "TURN.ARE";
        set_world_reader(neighbour_world);
    }
    void TearDown() override {
        set_world_reader(nullptr);
        world_test::TearDown();
    }
};

}  // namespace

TEST_F(rotate_window, GoldenScreenThenEnterTurnsTheArea) {
    const std::string before = area_text(area);
    // The bar moves down to the half turn; Enter turns, a box says so, and
    // another that the other area's door reset on the hall now names no
    // door (the one on the north room named none before either).
    headless_start("Snap Down Snap Enter Snap Enter Snap Enter");
    rotate_area(area);
    EXPECT_EQ(headless_keys_left(), 0);
    const std::string s = headless_snapshot(0);
    const char* golden[] = {
        "                   ╔══════════════ ROTATE AREA ═════════════╗",
        "                   ║                                        ║",
        "                   ║  90° Clockwise                         ║",
        "                   ║ 180°                                   ║",
        "                   ║  90° Counter-Clockwise                 ║",
        "                   ║ Mirror East-West                       ║",
        "                   ║                                        ║",
        "                   ║ Exits from other areas into it:      2 ║",
        "                   ║ Door resets of theirs on its rooms:  2 ║",
        "                   ║ Neither is turned here.                ║",
        "                   ║ 'R' resets shuffling 2 or 3 exits:   1 ║",
        "                   ║                                        ║",
        "                   ╚════════════════════════════════════════╝",
    };
    for (int i = 0; i < 13; ++i) EXPECT_EQ(row_of(s, 7 + i), golden[i]) << "row " << 7 + i;
    const std::string attrs = headless_snapshot_attrs(0);
    // The title in yellow on the frame; the bar (white) on the first turn;
    // the notes in light magenta.
    EXPECT_EQ(cols(row_of(attrs, 7), 34, 48), "5eeeeeeeeeeeee5");
    EXPECT_EQ(cols(row_of(attrs, 9), 20, 61), "5" + std::string(40, 'f') + "5");
    EXPECT_EQ(cols(row_of(attrs, 10), 20, 61), "5" + std::string(40, '7') + "5");
    EXPECT_EQ(cols(row_of(attrs, 14), 22, 59), std::string(38, 'd'));
    EXPECT_EQ(cols(row_of(headless_snapshot_attrs(1), 10), 21, 60), std::string(40, 'f'));

    const std::string told = headless_snapshot(2);
    EXPECT_NE(told.find("Turned 180°."), std::string::npos) << told;
    EXPECT_NE(told.find("3 exits of 2 rooms,"), std::string::npos) << told;
    EXPECT_NE(told.find("1 door reset with them."), std::string::npos) << told;
    const std::string warned = headless_snapshot(3);
    EXPECT_EQ(row_of(warned, 10), "                  ║  Now the game will refuse the world:    ║") << warned;
    EXPECT_EQ(row_of(warned, 11), "                  ║  other.are:9 has a door reset           ║") << warned;
    EXPECT_EQ(row_of(warned, 12), "                  ║  on 100 north, where no door is.        ║") << warned;

    const room_class* hall = area.find_room(100);
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->exits.at(dir_south).to_room, 101);
    EXPECT_EQ(hall->exits.at(dir_south).key, 150);
    EXPECT_EQ(hall->exits.at(dir_west).to_room, 3000);
    EXPECT_FALSE(hall->exits.at(dir_north).present());
    EXPECT_EQ(area.find_room(101)->exits.at(dir_north).to_room, 100);
    EXPECT_NE(area.find_door_reset(100, dir_south), nullptr);
    EXPECT_NE(area_text(area), before);
    const std::string turned = area_text(area);
    // One step of the history takes the whole rotation back, to the byte,
    // and does it again.
    ASSERT_EQ(area.history.undo_steps(), 1u);
    EXPECT_EQ(area.history.undo(), "rotation of the area");
    EXPECT_EQ(area_text(area), before);
    EXPECT_EQ(area.history.redo(), "rotation of the area");
    EXPECT_EQ(area_text(area), turned);
}

TEST_F(rotate_window, EscChangesNothing) {
    const std::string before = area_text(area);
    for (const char* keys : {"Esc", "Down Down Esc"}) {
        SCOPED_TRACE(keys);
        headless_start(keys);
        rotate_area(area);
        EXPECT_EQ(headless_keys_left(), 0);
        EXPECT_EQ(area_text(area), before);
        EXPECT_EQ(area.history.undo_steps(), 0u);
    }
}

TEST_F(rotate_window, WithNoOtherAreaTheWindowSaysSoAndEachTurnApplies) {
    set_world_reader(nullptr);
    area.remove(*area.resets.back());   // the 'R' reset
    const std::string before = area_text(area);
    struct choice_case {
        const char* keys;        // Snap 0: the window; Snap 1: the box that tells what was done
        area_turn turn;
        int door_back;           // where room 101's door back to the hall goes
        const char* told;
    } cases[] = {
        {"Snap Enter Snap Enter", area_turn::clockwise, dir_west, "Turned 90° Clockwise."},
        {"Snap Down Down Enter Snap Enter", area_turn::counter_clockwise, dir_east, "Turned 90° Counter-Clockwise."},
        // Up on the first turn wraps to the last.
        {"Snap Up Enter Snap Enter", area_turn::mirror_east_west, dir_south, "Mirrored East-West."},
    };
    for (const choice_case& c : cases) {
        SCOPED_TRACE(c.keys);
        headless_start(c.keys);
        rotate_area(area);
        EXPECT_EQ(headless_keys_left(), 0);
        EXPECT_EQ(row_of(headless_snapshot(0), 14), "                   ║ No other area leads into this one.     ║");
        EXPECT_EQ(row_of(headless_snapshot(0), 15), "                   ║                                        ║");
        EXPECT_NE(headless_snapshot(1).find(c.told), std::string::npos) << headless_snapshot(1);
        EXPECT_EQ(area.find_room(101)->exits.at(c.door_back).to_room, 100);
        EXPECT_EQ(area.history.undo(),
                  c.turn == area_turn::mirror_east_west ? "mirroring of the area" : "rotation of the area");
        EXPECT_EQ(area_text(area), before);
    }
}

TEST_F(rotate_window, AnAreaWithoutRoomsHasNothingToTurn) {
    area.clear_area();
    area.number = 1;
    area.file_name = "TURN.ARE";
    headless_start("Snap Enter");
    rotate_area(area);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_NE(headless_snapshot(0).find("No Rooms to Turn."), std::string::npos) << headless_snapshot(0);
}

TEST_F(rotate_window, OtherOptionsThreeOpensTheWindow) {
    const std::string before = area_text(area);
    headless_start("3 Snap Esc Esc");
    other_options(area);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_NE(row_of(headless_snapshot(0), 7).find("ROTATE AREA"), std::string::npos) << headless_snapshot(0);
    EXPECT_EQ(area_text(area), before);
}
