// The record pickers and the record references.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "records_fixture.h"
#include "editors/record_lists.h"
#include "editors/record_pickers.h"

namespace {

using records_pickers = records_test;

// Adds vnums 3000 to 3002 titled "Room 3000" to "Room 3002" and sorts at the end, because "Down"
// in the picker cases below counts on 3002 standing right after 3001.
void three_rooms(area_class& area) {
    for (int v : {3000, 3001, 3002}) (&area.add_room(v))->title = "Room " + std::to_string(v);
    area.sort_rooms();
}

}  // namespace

// A reference has three shapes: "#vnum: text" for a record that exists, with nothing after the
// blank when it has no text, "(Unknown)" when no record of that kind has the vnum, and "(None)"
// for 0 and -1.
TEST_F(records_pickers, ReferenceTexts) {
    (&area.add_mob(3000))->short_desc = "the mayor";
    area.add_mob(3001);   // no short description
    (&area.add_room(3005))->title = "Main Street\nsecond line";
    (&area.add_obj(3010))->short_desc = "a key";
    struct ref_case {
        std::string text, expected;
    };
    const ref_case cases[] = {
        {mob_ref_text(area, 3000), "#3000: the mayor"},
        {mob_ref_text(area, 3001), "#3001: "},
        {mob_ref_text(area, 3002), "#3002: (Unknown)"},
        {mob_ref_text(area, 0), "(None)"},
        {mob_ref_text(area, -1), "(None)"},
        {room_ref_text(area, 3005), "#3005: Main Street"},   // one row: the first line only
        {room_ref_text(area, 3000), "#3000: (Unknown)"},      // kinds do not mix
        {obj_ref_text(area, 3010), "#3010: a key"},
        {obj_ref_text(area, 3000), "#3000: (Unknown)"},
    };
    for (const ref_case& c : cases) EXPECT_EQ(c.text, c.expected);

    // Columns 5 to 12 hold eight characters, so "#3010: a key" is cut to "#3010: a". The next call
    // has columns 20 to 29 for the six characters of "(None)", and its colour e also covers the
    // four blanks of padding.
    show_obj_ref(area, 3010, 5, 3, 12, 15);   // cut at the right column, padded
    show_mob_ref(area, 0, 20, 3, 29, 14);
    EXPECT_EQ(headless_row(3).substr(0, 30), "    #3010: a       (None)     ");
    EXPECT_EQ(headless_attr_row(3).substr(0, 30), "7777ffffffff7777777eeeeeeeeee7");
}

TEST_F(records_pickers, PickerResults) {
    three_rooms(area);
    struct pick_case {
        const char* what;
        int current;
        bool none;
        const char* keys;
        int expected;
    };
    // An unknown vnum matters twice: Enter takes the entry the bar opened on, while Esc hands back
    // the 4444 that was passed in, though no room has it.
    const pick_case cases[] = {
        {"opens on the current room", 3001, false, "Enter", 3001},
        {"moves from it", 3001, false, "Down Enter", 3002},
        {"unknown vnum opens on the first entry", 4444, false, "Enter", 3000},
        {"Esc returns the current vnum unchanged", 4444, false, "Esc", 4444},
        {"C without footer is Esc", 3001, false, "C", 3001},
        {"(None) comes first", 3000, true, "Up Enter", -1},
        {"with (None) the rooms follow it", 3000, true, "Enter", 3000},
        {"unknown vnum with (None) opens on (None)", 77, true, "Enter", -1},
    };
    for (const pick_case& c : cases) {
        // No case expects 0, so a picker that never set the result fails here.
        int r = 0;
        run_keys(c.keys, [&] { r = pick_room(area, c.current, c.none); });
        EXPECT_EQ(r, c.expected) << c.what;
    }
}

TEST_F(records_pickers, RoomPickerWithNoneOnAnEmptyArea) {
    int r = 0;
    // With no rooms the list still has its "(None)" row, so Enter has an entry to take and gives
    // -1 rather than the 3000 passed in.
    run_keys("Snap Enter", [&] { r = pick_room(area, 3000, true); });
    EXPECT_EQ(r, -1);
    std::string screen = headless_snapshot(0);
    EXPECT_EQ(framed_text(screen_row(screen, 8)), "(None)");
    EXPECT_EQ(framed_text(screen_row(screen, 9)), "");
    EXPECT_EQ(screen_row(headless_snapshot_attrs(0), 6).substr(20, 39), std::string(39, '2'));
}

// With a footer text the picker answers Esc and C with -1 instead of the current vnum, so a caller
// can tell leaving from choosing the same mobile again.
TEST_F(records_pickers, ShopkeeperPickerGivesMinusOneOnEscAndC) {
    (&area.add_mob(3000))->short_desc = "the baker";
    int r = 0;
    for (const char* key : {"Esc", "C", "c"}) {
        run_keys(key, [&] { r = pick_mob(area, 3000, false, "Pick a Shopkeeper", 9); });
        EXPECT_EQ(r, -1) << key;
    }
    run_keys("Snap Enter", [&] { r = pick_mob(area, 0, false, "Pick a Shopkeeper", 9); });
    EXPECT_EQ(r, 3000);
    std::string screen = headless_snapshot(0);
    EXPECT_EQ(screen_row(screen, 21), std::string(20, ' ') + "║         Pick a Shopkeeper           ║");
    // The attribute row has one character per column, so offset 30 is column 31, where the 17
    // characters of the footer text start.
    EXPECT_EQ(screen_row(headless_snapshot_attrs(0), 21).substr(30, 17), std::string(17, 'c'));
    EXPECT_EQ(framed_text(screen_row(screen, 8)), "#3000: the baker");
    // Without a footer Esc keeps the vnum.
    run_keys("Esc", [&] { r = pick_mob(area, 3000, false); });
    EXPECT_EQ(r, 3000);
}

// An area of 30,000 mobiles and rooms and as many mobile resets: the lists
// are built in one pass each, scroll to their end and the area clears; a
// quadratic lookup, a rebuild per key or a quadratic clear would take many
// seconds here.
TEST_F(records_pickers, LargeListsBuildAndScrollQuickly) {
    constexpr int n = 30000;
    for (int i = 0; i < n; ++i) {
        (&area.add_mob(100000 + i))->short_desc = "mob";
        (&area.add_room(100000 + i))->title = "room";
        auto* r = &area.add_reset('M');
        r->arg1 = 100000 + i;
        // Rooms run against the mobiles: the last reset, i = 29999, pairs mobile 129999 with room
        // 100000, which is the last line expected below.
        r->arg3 = 100000 + (n - 1 - i);
    }
    // The clock starts after the records are made, so only the lists, the keys, the sorting and
    // the clearing count.
    auto start = std::chrono::steady_clock::now();
    std::string resets = mob_reset_list_text(area);
    EXPECT_EQ(resets.substr(resets.rfind('\n') + 1), "#129999: mob -> #100000: room");
    std::string keys;
    // From the first of 30,000 entries 3,000 presses reach the last one only if each moves about
    // ten rows or more.
    for (int i = 0; i < 3000; ++i) keys += "PgDn ";
    area.sort_mobs();
    int picked = 0;
    run_keys(keys + "Enter", [&] { picked = pick_mob(area, 100000, false); });
    EXPECT_EQ(picked, 100000 + n - 1);
    // The mobiles list: sorted on every showing, the last one opened.
    run_keys(keys + "Enter Esc Esc", [&] { edit_mobiles(area); });
    EXPECT_EQ(area.mobs.front()->vnum, 100000);
    // Loading another area clears this one first.
    area.clear_area();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 5.0);
    EXPECT_TRUE(area.mobs.empty());
    EXPECT_TRUE(area.mob_resets().empty());
}
