// The room form, the exit window and its door reset, and the room copy.
#include <gtest/gtest.h>

#include <string>

#include "area_test_fixture.h"
#include "editors/area_forms.h"

namespace {

extra_desc_rec extra(const char* keywords, const char* description) {
    extra_desc_rec e;
    e.keywords = keywords;
    e.description = description;
    return e;
}

// Walks the range and counts, because only the number matters; the loop variable is never read,
// hence the attribute.
int count_door_resets(area_class& area) {
    int n = 0;
    for ([[maybe_unused]] const reset_class* r : area.door_resets()) ++n;
    return n;
}

// Room 1200 with one exit of every kind the exit line tells apart.
class room_form_test : public world_test {
protected:
    // Stays valid while further rooms are created: the copy test still reads through it after
    // create_room, so rooms must not move in memory.
    room_class* room = nullptr;

    void SetUp() override {
        world_test::SetUp();
        // The area number sets the vnum range: create_room(12) gives 1203 in the copy test, the
        // first one free after 1200 to 1202.
        area.number = 12;
        (&area.add_room(1201))->title = "The Hall";
        area.add_room(1202);   // no title
        obj_class* key = &area.add_obj(1210);
        key->short_desc = "a brass key";
        room = &area.add_room(1200);
        room->title = "A Dusty Study";
        room->description = "Books line every wall.\nA desk stands by the window.";
        // Shown as "Field" on the form.
        room->sector = 2;
        room->extra_descs = {extra("books shelf", "Old books."), extra("desk", "A heavy desk.")};
        // North leads to a titled room, east to a vnum without a room, south to a room without a
        // title, and west has a description but no destination. Up and down stay untouched and
        // read "(None)".
        room->exits[dir_north].to_room = 1201;
        room->exits[dir_east].to_room = 9999;
        room->exits[dir_south].to_room = 1202;
        room->exits[dir_west].description = "A painted wall.";
    }
};

}  // namespace

TEST_F(room_form_test, RoomFormGoldenScreen) {
    headless_start("Snap Esc");
    EXPECT_EQ(edit_room(area, *room), 0);
    EXPECT_EQ(headless_keys_left(), 0);
    // Trailing blanks are dropped from the rows, so the south exit ends in "#1202:" although its
    // text has a blank behind the colon. Extra descriptions show only their keywords, from column
    // 56 on, beside the flags and exits.
    EXPECT_EQ(headless_snapshot(0),
              "                                                 '!' to Copy, '*' to Delete\n"
              "Vnum: 1200\n"
              "\n"
              "1. Room Title: A Dusty Study\n"
              "\n"
              "2. Room Description:\n"
              "Books line every wall.\n"
              "A desk stands by the window.\n"
              "\n"
              "\n"
              "\n"
              "\n"
              "3. Sector Type: Field                4. Flags          5. Extra Descriptions\n"
              "Flags: (None)                                          books shelf\n"
              "Exits:                                                 desk\n"
              "N. North -> #1201: The Hall\n"
              "E.  East -> #9999: (Unknown)\n"
              "S. South -> #1202:\n"
              "W.  West -> (Nowhere)\n"
              "U.    Up -> (None)\n"
              "D.  Down -> (None)\n"
              "\n"
              "\n"
              "\n");
    const std::string a = headless_snapshot_attrs(0);
    // Only the character after each "~" takes the hot-key colour.
    EXPECT_EQ(cols(row_of(a, 1), 50, 76), "3b333333333333b333333333333");
    // The title's value field starts on the label's last (blank) column.
    EXPECT_EQ(cols(row_of(a, 4), 1, 20), "bb3333333333333fffff");
    EXPECT_EQ(cols(row_of(a, 7), 1, 4), "ffff");
    // The hot key "3." is in b, the label runs to column 16 in 3, and the value "Field" starts at
    // column 17 in f.
    EXPECT_EQ(cols(row_of(a, 13), 1, 22), "bb33333333333333ffffff");
    EXPECT_EQ(cols(row_of(a, 14), 56, 60), "fffff");
    // Column 12, between an exit's label and its line, is never painted.
    EXPECT_EQ(cols(row_of(a, 16), 1, 17), "bb3333333337fffff");
    // A form leaves a blank screen behind.
    EXPECT_EQ(headless_screen(), std::string(24, '\n'));
}

TEST_F(room_form_test, EachFieldKeyOpensItsEditorOrPicker) {
    // Room pickers are green and object pickers dark grey whoever opens them;
    // the value pickers and the extra descriptions take the room's green.
    const sub_screen_case form_cases[] = {
        {"1", "Editting Room Title...", 0, 0},
        {"2", "Editting Room Description...", 0, 0},
        {"3", " Inside ", 28, 2},   // no "(None)" line
        {"4", " Dark ", 29, 2},
        {"5", " books shelf ", 21, 2},
    };
    for (const sub_screen_case& c : form_cases) {
        SCOPED_TRACE(c.keys);
        // The first Esc closes what the key opened, the second the form. The title and description
        // open a text editor instead of a window, so their cases carry zeros for place and colour.
        headless_start(std::string(c.keys) + " Snap Esc Esc");
        edit_room(area, *room);
        EXPECT_EQ(headless_keys_left(), 0);
        expect_sub_screen(c, headless_snapshot(0), headless_snapshot_attrs(0));
    }
    const sub_screen_case exit_cases[] = {
        {"1", " (None) ", 21, 2},
        {"2", " No Door ", 28, 2},   // no "(None)" line
        {"5", " (None) ", 21, 8},
        {"6", "Editting Exit Description...", 0, 0},
    };
    for (const sub_screen_case& c : exit_cases) {
        SCOPED_TRACE(std::string("exit ") + c.keys);
        headless_start(std::string(c.keys) + " Snap Esc Esc");
        // The exit window is opened directly, without the room form under it, so the second Esc
        // ends the window itself.
        edit_exit(area, *room, dir_north);
        EXPECT_EQ(headless_keys_left(), 0);
        expect_sub_screen(c, headless_snapshot(0), headless_snapshot_attrs(0));
    }
}

TEST_F(room_form_test, RequestsAreReturnedAndNothingIsCopiedOrDeleted) {
    struct request_case {
        const char* key;
        // What the form asks of its caller: 1 to copy the room, -1 to delete it, 0 for nothing.
        // Keys without a meaning, such as Right and x, are passed over and the form stays open.
        int result;
    } cases[] = {{"!", 1}, {"*", -1}, {"Esc", 0}, {"Right x Esc", 0}};
    for (const request_case& c : cases) {
        SCOPED_TRACE(c.key);
        headless_start(c.key);
        EXPECT_EQ(edit_room(area, *room), c.result);
        EXPECT_EQ(headless_keys_left(), 0);
        EXPECT_EQ(area.find_room(1200), room);
        // The form only reports the request: after "!" there is no fourth room, and after "*" the
        // three are still there.
        EXPECT_EQ(area.rooms.size(), 3u);
    }
}

TEST_F(room_form_test, EachDirectionKeyOpensItsExitWindowWithTheNameCentred) {
    struct dir_case {
        const char* key;
        const char* row8;   // columns 16..65 of the window's top edge
    } cases[] = {
        {"n", "╔═════════════════════NORTH══════════════════════╗"},
        {"E", "╔══════════════════════EAST══════════════════════╗"},
        {"s", "╔═════════════════════SOUTH══════════════════════╗"},
        {"W", "╔══════════════════════WEST══════════════════════╗"},
        {"u", "╔═══════════════════════UP═══════════════════════╗"},
        {"D", "╔══════════════════════DOWN══════════════════════╗"},
    };
    // Upper and lower case letters are mixed in the table, since either must open the window.
    for (const dir_case& c : cases) {
        SCOPED_TRACE(c.key);
        headless_start(std::string(c.key) + " Snap Esc Esc");
        edit_room(area, *room);
        EXPECT_EQ(headless_keys_left(), 0);
        // The first 15 columns are blanks of one byte each, so byte 15 is where the frame starts.
        // Behind it the frame characters take several bytes, and offsets no longer match columns.
        EXPECT_EQ(row_of(headless_snapshot(0), 8).substr(15), c.row8);
    }
    headless_start("n Snap Esc Esc");
    edit_room(area, *room);
    // Of the 48 columns inside the frame NORTH takes 5, leaving 21 on its left and 22 on its
    // right: it stands in columns 38 to 42, in e between frame cells in 2.
    EXPECT_EQ(cols(row_of(headless_snapshot_attrs(0), 8), 37, 43), "2eeeee2");
}

TEST_F(room_form_test, ExitWindowGoldenScreen) {
    // With door type, keywords and key all set, each line of the window has a value to show,
    // except the door reset, which has not been made yet.
    exit_rec& x = room->exits[dir_north];
    x.door_type = 1;
    x.keywords = "door oak";
    x.key = 1210;
    headless_start("Snap Esc");
    edit_exit(area, *room, dir_north);
    EXPECT_EQ(headless_keys_left(), 0);
    const std::string s = headless_snapshot(0);
    const char* golden[] = {
        "               ╔═════════════════════NORTH══════════════════════╗",
        "               ║                                                ║",
        "               ║ 1. To Room: #1201: The Hall                    ║",
        "               ║ 2. Door Type: Door                             ║",
        "               ║ 3. Door Keywords: door oak                     ║",
        "               ║ 4. Door Reset: Don't Set                       ║",
        "               ║ 5. Key: #1210: a brass key                     ║",
        "               ║ 6. Direction Description                       ║",
        "               ║                                                ║",
        "               ╚════════════════════════════════════════════════╝",
    };
    for (int i = 0; i < 10; ++i) EXPECT_EQ(row_of(s, 8 + i), golden[i]) << "row " << 8 + i;
    const std::string a = headless_snapshot_attrs(0);
    // The hot key "1." is in a, at columns 18 and 19, and the label runs to column 29. The value's
    // f goes on past the end of "#1201: The Hall" because the rest of the field is painted too.
    EXPECT_EQ(cols(row_of(a, 10), 16, 44), "22aa2222222222fffffffffffffff");
    // The window puts the screen back as it found it.
    EXPECT_EQ(headless_screen(), std::string(24, '\n'));
}

TEST_F(room_form_test, DoorResetStepsThroughItsStatesAndGoesAway) {
    // Without a door the window refuses to make a door reset, so the type has to be set first.
    room->exits[dir_east].door_type = 1;
    headless_start("4 Snap 4 Snap 4 Snap 4 Snap Esc");
    edit_exit(area, *room, dir_east);
    EXPECT_EQ(headless_keys_left(), 0);
    const char* states[] = {
        "               ║ 4. Door Reset: Open                            ║",
        "               ║ 4. Door Reset: Closed                          ║",
        "               ║ 4. Door Reset: Locked                          ║",
        "               ║ 4. Door Reset: Don't Set                       ║",
    };
    // The first press creates the reset as Open, the next two change it to Closed and Locked, and
    // the fourth takes it away, which leaves the area without door resets.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(row_of(headless_snapshot(i), 13), states[i]) << i;
    EXPECT_TRUE(area.door_resets().empty());

    // One press leaves one door reset behind, for this room and direction.
    headless_start("4 4 Esc");
    edit_exit(area, *room, dir_east);
    // Two presses still leave a single reset: the second one changes arg3 from 0 (Open) to 1
    // (Closed) and adds nothing. The later front() calls need the list not to be empty, hence
    // ASSERT.
    ASSERT_EQ(count_door_resets(area), 1);
    EXPECT_EQ(area.door_resets().front()->letter, 'D');
    EXPECT_EQ(area.door_resets().front()->arg1, 1200);
    EXPECT_EQ(area.door_resets().front()->arg2, dir_east);
    EXPECT_EQ(area.door_resets().front()->arg3, 1);
    EXPECT_EQ(area.find_door_reset(room->vnum, dir_east), area.door_resets().front());
    // The lookup needs both the room and the direction to match; the same room with another
    // direction gives null.
    EXPECT_EQ(area.find_door_reset(room->vnum, dir_west), nullptr);
}

// The door reset made in the exit window is the last reset of the file, after
// the resets that were there before.
TEST_F(room_form_test, ANewDoorResetIsSavedAfterTheResetsBeforeIt) {
    // A reset that exists before the door reset is made, so the saved text can show which of the
    // two comes first.
    auto* m = &area.add_reset('M');
    m->arg1 = 1200;
    m->arg3 = 1200;
    room->exits[dir_east].door_type = 1;
    headless_start("4 Esc");
    edit_exit(area, *room, dir_east);
    EXPECT_EQ(headless_keys_left(), 0);
    area.line_ends = line_end_style::lf;
    const std::string t = area_text(area);
    EXPECT_NE(t.find("\nM 0 1200 1 1200  * ?????? -> A Dusty Study\nD 0 1200 1 0  * A Dusty Study\nS\n"),
              std::string::npos)
        << t;
}

TEST_F(room_form_test, NoDoorNoDoorReset) {
    // The exit north has door type 0, so 4 brings up a message instead of a reset. Enter answers
    // the message and Esc then closes the window.
    headless_start("4 Snap Enter Esc");
    edit_exit(area, *room, dir_north);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_NE(headless_snapshot(0).find("No Door, cannot create Door Reset."), std::string::npos);
    EXPECT_TRUE(area.door_resets().empty());
}

TEST_F(room_form_test, SettingTheDoorTypeTo0RemovesTheDoorReset) {
    room->exits[dir_north].door_type = 1;
    // Closed, then the door picker: up from "Door" to "No Door".
    headless_start("4 4 2 Up Enter Snap Esc");
    edit_exit(area, *room, dir_north);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(room->exits[dir_north].door_type, 0);
    EXPECT_TRUE(area.door_resets().empty());
    // The snapshot is taken with the window still open, so the reset goes as soon as the type is
    // picked and not only on leaving.
    EXPECT_NE(row_of(headless_snapshot(0), 13).find("Don't Set"), std::string::npos);
}

TEST_F(room_form_test, AnotherRoomsDoorResetIsNotThisRooms) {
    room->exits[dir_north].door_type = 1;
    // Same direction but room 1201, and Locked. If the window matched by direction alone, it would
    // show this reset, and 4 would step or remove it.
    auto* other = &area.add_reset('D');
    other->arg1 = 1201;
    other->arg2 = dir_north;
    other->arg3 = 2;
    headless_start("Snap 4 Esc");
    edit_exit(area, *room, dir_north);
    EXPECT_NE(row_of(headless_snapshot(0), 13).find("Don't Set"), std::string::npos);
    // The press made a second reset, Open, for room 1200 and left the Locked one as it was.
    ASSERT_EQ(count_door_resets(area), 2);
    EXPECT_EQ(other->arg3, 2);
    EXPECT_EQ(area.find_door_reset(room->vnum, dir_north)->arg3, 0);
}

TEST_F(room_form_test, NoneInTheRoomPickerLeavesNowhereOrNone) {
    // West has a description: with no destination it reads "(Nowhere)";
    // North has none and reads "(None)". The picker opens on the current
    // destination; Up runs to its "(None)" entry at the top.
    room->exits[dir_west].to_room = 1201;
    // Four times Up is more than the entries above 1201, so the bar must stop at the top: if it
    // ran round to the bottom, Enter would take a room instead of "(None)".
    headless_start("w 1 Up Up Up Up Enter Esc n 1 Up Up Up Up Enter Esc Snap Esc");
    edit_room(area, *room);
    EXPECT_EQ(headless_keys_left(), 0);
    // Choosing "(None)" stores -1, while an exit that was never set holds 0; the exit line treats
    // both as no destination.
    EXPECT_EQ(room->exits[dir_west].to_room, -1);
    EXPECT_EQ(room->exits[dir_north].to_room, -1);
    EXPECT_EQ(row_of(headless_snapshot(0), 19), "W.  West -> (Nowhere)");
    EXPECT_EQ(row_of(headless_snapshot(0), 16), "N. North -> (None)");
}

TEST_F(room_form_test, BlankKeywordsAndDescriptionAreClearedOnLeaving) {
    exit_rec& x = room->exits[dir_north];
    x.keywords = "gate";
    x.description = "A gate.";
    // The cursor starts on the first character: Del removes "gate".
    headless_start("3 Del Del Del Del Space Space Enter Snap Esc");
    edit_exit(area, *room, dir_north);
    EXPECT_EQ(headless_keys_left(), 0);
    // Shown as a blank field while the window is open, dropped when it closes.
    EXPECT_EQ(row_of(headless_snapshot(0), 12), "               ║ 3. Door Keywords:                              ║");
    // Two blanks were typed in place of "gate". Leaving the window turns such a text into no value
    // at all, while the description, which has visible text, is kept.
    EXPECT_FALSE(x.keywords.has_value());
    EXPECT_EQ(x.description, "A gate.");

    // A line break counts as blank too. The keywords are set again because the first half of the
    // test removed them.
    x.description = " \n  ";
    x.keywords = "gate";
    // Nothing is edited this time: the blank description is dropped by leaving alone.
    headless_start("Esc");
    edit_exit(area, *room, dir_north);
    EXPECT_FALSE(x.description.has_value());
    EXPECT_EQ(x.keywords, "gate");
}

TEST_F(room_form_test, DoorKeywordsTakeAt27Characters) {
    headless_start("3 \"abcdefghijklmnopqrstuvwxyz0123\" Enter Snap Esc");
    edit_exit(area, *room, dir_north);
    EXPECT_EQ(headless_keys_left(), 0);
    // Of the 30 characters typed the field takes the 26 letters and the "0". They fill columns 36
    // to 62 and leave two blanks before the frame at column 65.
    EXPECT_EQ(room->exits[dir_north].keywords, "abcdefghijklmnopqrstuvwxyz0");
    EXPECT_EQ(row_of(headless_snapshot(0), 12), "               ║ 3. Door Keywords: abcdefghijklmnopqrstuvwxyz0  ║");
}

TEST_F(room_form_test, CopyTakesTextsFlagsSectorAndExtrasButNoExits) {
    room->flags = 0x48;
    room->exits[dir_north].door_type = 1;
    // Gives the original a door reset, so the count at the end can show that copying the room does
    // not copy it.
    headless_start("4 Esc");
    edit_exit(area, *room, dir_north);
    ASSERT_EQ(count_door_resets(area), 1);

    room_class* copy = &area.create_room(area.number);
    copy->copy_from(*room);
    // copy_from runs after the vnum was assigned and must leave it alone, or two rooms would share
    // 1200.
    EXPECT_EQ(copy->vnum, 1203);
    EXPECT_EQ(copy->title, room->title);
    EXPECT_EQ(copy->description, room->description);
    EXPECT_EQ(copy->flags, 0x48u);
    EXPECT_EQ(copy->sector, 2);
    ASSERT_FALSE(copy->extra_descs.empty());
    ASSERT_GE(copy->extra_descs.size(), 2u);
    EXPECT_EQ(copy->extra_descs.size(), 2u);
    // The extra descriptions must be separate records: changing a keyword of the copy below may
    // not show up in the original.
    EXPECT_NE(copy->extra_descs.data(), room->extra_descs.data());
    EXPECT_EQ(copy->extra_descs[0].keywords, "books shelf");
    EXPECT_EQ(copy->extra_descs[1].description, "A heavy desk.");
    copy->extra_descs[0].keywords = "changed";
    EXPECT_EQ(room->extra_descs[0].keywords, "books shelf");
    for (int d = 0; d < exit_count; ++d) {
        // The exits keep the state of a new room, destination 0 and not present, although the
        // original has four that are set.
        EXPECT_EQ(copy->exits.at(d).to_room, 0);
        EXPECT_FALSE(copy->exits.at(d).present());
    }
    EXPECT_EQ(count_door_resets(area), 1);
}

TEST_F(room_form_test, TheKeywordsColumnShowsExactlyTheCurrentExtraDescriptions) {
    // Delete the second extra description ("desk"): its row goes blank.
    headless_start("Snap 5 Down Enter * Esc Snap Esc");
    edit_room(area, *room);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(cols(row_of(headless_snapshot(0), 15), 56, 80), "desk");
    EXPECT_EQ(cols(row_of(headless_snapshot(1), 14), 56, 80), "books shelf");
    // The whole row is compared, so a "desk" left over on the right would fail; the exits label on
    // the same row has to stay.
    EXPECT_EQ(row_of(headless_snapshot(1), 15), "Exits:");
    ASSERT_FALSE(room->extra_descs.empty());
    EXPECT_EQ(room->extra_descs.size(), 1u);
}

TEST_F(room_form_test, ANewRoomShowsNoneForEveryExit) {
    room_class* fresh = &area.create_room(area.number);
    headless_start("Snap Esc");
    edit_room(area, *fresh);
    // Offset 12 is column 13, behind the 11 columns of the label and the unpainted column 12.
    for (int row = 16; row <= 21; ++row) EXPECT_EQ(row_of(headless_snapshot(0), row).substr(12), "(None)");
}

TEST(exit_line, TextsOfTheExitLine) {
    area_class area;
    (&area.add_room(1201))->title = "The Hall";
    area.add_room(1202);
    // A destination above 0 gives the room reference, whatever the description. At 0 or below the
    // description decides: with one the line reads "(Nowhere)", without one "(None)".
    struct line_case {
        int to_room;
        const char* description;
        const char* expected;
    } cases[] = {
        {1201, nullptr, "#1201: The Hall"}, {1202, nullptr, "#1202: "},  {9999, nullptr, "#9999: (Unknown)"},
        {0, "seen", "(Nowhere)"},            {-1, "seen", "(Nowhere)"},   {0, nullptr, "(None)"},
        {-1, nullptr, "(None)"},
    };
    for (const line_case& c : cases) {
        exit_rec x;
        x.to_room = c.to_room;
        // A null in the table leaves the description without a value, which is not the same as an
        // empty text.
        if (c.description) x.description = c.description;
        EXPECT_EQ(exit_line_text(area, x), c.expected) << c.to_room;
    }
    area.clear_area();
}

// A loaded file may hold a title of several lines; opening the title field
// and leaving it at once must give all of it back.
TEST_F(room_form_test, OpeningAMultiLineTitleAndLeavingKeepsEveryLine) {
    room->title = "A Dusty Study\nof the Old Abbot";
    // 1 opens the title field, the first Esc leaves it unedited and the second leaves the form.
    // The field must not write back only the line it was showing.
    headless_start("1 Esc Esc");
    EXPECT_EQ(edit_room(area, *room), 0);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(room->title, opt_string("A Dusty Study\nof the Old Abbot"));
}
