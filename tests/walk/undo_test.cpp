// Undo and redo over every kind of step, on the shipped demo area: each
// action is done through the screens, then Ctrl-Z, Ctrl-Y and Ctrl-Z again;
// the note says what was undone or redone, the screen shows the state, and
// the model comes back to the area as loaded, to the byte.
#include <gtest/gtest.h>

#include <malloc.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "area/area.h"
#include "editors/area_files.h"
#include "editors/area_forms.h"
#include "editors/forms.h"
#include "editors/load_save.h"
#include "editors/record_lists.h"
#include "editors/undo.h"
#include "platform/screen.h"
#include "support/list_dir_fixture.h"
#include "walk/walk.h"

namespace {

std::string demo_text() {
    std::ifstream in(std::string(QM_DATA_DIR) + "/demo.are", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Loads `text` as "Load an Area" does: the history starts at the load.
void load_text(area_class& area, const std::string& text) {
    area.clear_area();
    text_input in(text);
    ASSERT_TRUE(read_area_contents(area, in).ok);
    area.file_name = std::string("DEMO.ARE");
    area.history.mark_saved();
}

// After the script, every key read says "input ended", which each screen
// takes as Esc: the screens close whatever the script left open.
void keys_then_end(const std::string& script) {
    headless_start(script);
    headless_on_dry([] {
        headless_push_key(-1, "EOF");
        return true;
    });
}

// Row y (from 1) of a screen text as headless_snapshot gives it.
std::string row_of(const std::string& screen, int y) {
    size_t pos = 0;
    for (int i = 1; i < y; ++i) pos = screen.find('\n', pos) + 1;
    return screen.substr(pos, screen.find('\n', pos) - pos);
}

std::string down(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "Down ";
    return s;
}

enum class runner { edit_menu, walk };

struct undo_case {
    const char* name;
    runner run;
    std::string keys;      // from the edit menu (or the walk-through prompt) to the action done
    const char* what;      // the step's name in the notes
    std::string look;      // after each of the three keys: Snaps, and keys that show the state
    const char* done;      // a text the last Snap of a look shows when the step is done ("": none)
    const char* undone;    // ... and when it is undone
};

class undo_steps : public list_dir_test {
protected:
    void SetUp() override {
        list_dir_test::SetUp();
        original = demo_text();
        load_text(area, original);
        loaded = area_text(area);
    }
    std::string original, loaded;
};

TEST_F(undo_steps, EachKindOfStepIsUndoneRedoneAndUndoneAgain) {
    const std::string mobiles = "Down Enter ", rooms = down(3) + "Enter ", mob_resets = down(4) + "Enter ";
    const undo_case cases[] = {
        {"a field left with another value", runner::edit_menu, mobiles + "Enter 4 \"55\" Enter",
         "change of level of mobile #4200", "Snap", "Level: 55", "Level: 10"},
        {"a create", runner::edit_menu, mobiles + "C Esc", "creation of mobile #4205", "Snap", "#4205:", ""},
        {"a copy", runner::edit_menu, mobiles + "Enter !", "copy of mobile #4200 to #4205", "Snap", "#4205:", ""},
        {"a delete", runner::edit_menu, mobiles + "Enter *", "delete of mobile #4200", "Snap", "", "#4200:"},
        {"a delete that takes resets along", runner::edit_menu, mob_resets + "Enter *",
         "delete of mob reset of #4200 in #4200", "Snap", "", "#4200: the old gatekeeper"},
        {"a delete of a shop", runner::edit_menu, down(7) + "Enter Enter *", "delete of shop of mobile #4201", "Snap",
         "", "#4201: the ink seller"},
        // The first Ctrl-Z comes in the exit window: it closes first.
        {"a door state, from the exit window", runner::edit_menu, rooms + down(5) + "Enter E 4",
         "change of door state of room #4205 east", "Snap E Snap Esc", "Door Reset: Don't Set",
         "Door Reset: Locked"},
        {"a new exit, from the exit window", runner::edit_menu, rooms + "Enter E 1 \"4203\" Enter",
         "change of east exit of room #4200", "Snap E Snap Esc", "", ""},
        {"an exit's destination, from the exit window", runner::edit_menu, rooms + "Down Enter E 1 \"4205\" Enter",
         "change of east exit of room #4201", "Snap E Snap Esc", "", ""},
        {"a re-numbering", runner::edit_menu, down(8) + "Enter 2 1 \"43\" Enter V y", "re-numbering of block 42 to 43",
         "Snap Esc Up Up Up Up Up Up Up Enter Snap Esc Down Down Down Down Down Down Down Enter", "#4300:",
         "#4200:"},
        {"a rotation", runner::edit_menu, down(8) + "Enter 3 Down Enter Enter", "rotation of the area", "Snap", "",
         ""},
        {"a header change", runner::edit_menu, "Enter 1 \"X\" Enter", "change of area string of the area", "Snap", "",
         ""},
        // The form of the record made is open when Ctrl-Z takes it back: it closes.
        {"the creation of the record whose form is open", runner::edit_menu, mobiles + "C",
         "creation of mobile #4205", "Snap", "#4205:", ""},
        {"rcreate", runner::walk, "\"rcreate north\" Enter", "rcreate north from room #4200", "Snap", "", ""},
        {"mload", runner::walk, "\"mload\" Enter Esc", "mload in room #4200", "Snap", "", ""},
        {"oload", runner::walk, "\"oload\" Enter Esc", "oload in room #4200", "Snap", "", ""},
        {"mpurge", runner::walk, "\"mpurge gatekeeper\" Enter", "mpurge of mob reset of #4200 in #4200", "Snap",
         "", ""},
        {"opurge", runner::walk, "\"goto 4201\" Enter \"opurge all\" Enter", "opurge all in room #4201", "Snap", "",
         ""},
    };
    for (const undo_case& c : cases) {
        SCOPED_TRACE(c.name);
        load_text(area, original);
        const std::string look = " " + c.look + " ";
        keys_then_end(c.keys + " \"\\x1a\"" + look + "\"\\x19\"" + look + "\"\\x1a\"" + look);
        if (c.run == runner::walk)
            walk_through(area);
        else
            edit_area(area);

        // Three looks, each of the same number of Snaps.
        const int per_look = headless_snapshot_count() / 3;
        ASSERT_GE(per_look, 1);
        ASSERT_EQ(headless_snapshot_count(), 3 * per_look);
        const char* const notes[3] = {"Undone: ", "Redone: ", "Undone: "};
        for (int k = 0; k < 3; ++k) {
            const std::string note = notes[k] + std::string(c.what);
            bool noted = false;
            for (int i = 0; i < per_look; ++i)
                noted = noted || headless_snapshot(k * per_look + i).find(note) != std::string::npos;
            EXPECT_TRUE(noted) << "no note \"" << note << "\" in\n" << headless_snapshot(k * per_look);
            const std::string state = headless_snapshot(k * per_look + per_look - 1);
            const bool done = k == 1;
            if (*c.done) {
                EXPECT_EQ(state.find(c.done) != std::string::npos, done) << c.done << " in\n" << state;
            }
            if (*c.undone) {
                EXPECT_EQ(state.find(c.undone) != std::string::npos, !done) << c.undone << " in\n" << state;
            }
        }

        // The model: as loaded, not unsaved; the step waits to be redone.
        EXPECT_EQ(area_text(area), loaded);
        EXPECT_FALSE(area.history.unsaved());
        EXPECT_EQ(area.history.undo_steps(), 0u);
        ASSERT_EQ(area.history.redo_steps(), 1u);
        EXPECT_EQ(area.history.redo(), std::string(c.what));
        EXPECT_NE(area_text(area), loaded);
        EXPECT_TRUE(area.history.unsaved());
        EXPECT_EQ(area.history.undo(), std::string(c.what));
        EXPECT_EQ(area_text(area), loaded);
    }
}

// The note stands on row 25 while that row is free, and goes with the next
// key; a form that uses row 25 gets a message box instead.
TEST_F(undo_steps, TheNoteStandsOnRow25OrInAMessageBox) {
    keys_then_end("Down Enter Enter * \"\\x1a\" Snap Down Snap");
    edit_area(area);
    EXPECT_EQ(row_of(headless_snapshot(0), 25), "Undone: delete of mobile #4200");
    EXPECT_EQ(row_of(headless_snapshot_attrs(0), 25).substr(0, 6), "eeeeee");   // yellow
    EXPECT_EQ(row_of(headless_snapshot(1), 25), "");

    // A look description long enough to reach row 25.
    load_text(area, original);
    area.find_mob(4200)->look_desc = std::string(8 * 80, 'x');
    area.history.mark_saved();
    keys_then_end("Down Enter Enter 4 \"7\" Enter \"\\x1a\" Snap Enter Snap");
    edit_area(area);
    EXPECT_NE(headless_snapshot(0).find("Undone: change of level of"), std::string::npos) << headless_snapshot(0);
    EXPECT_NE(row_of(headless_snapshot(0), 25).find("xxxx"), std::string::npos);
    EXPECT_NE(headless_snapshot(1).find("Level: 10"), std::string::npos);
    EXPECT_EQ(headless_snapshot(1).find("Undone:"), std::string::npos);
}

// Nothing to take back, or nothing to do again, says so; a new step drops
// what was undone.
TEST_F(undo_steps, NothingLeftAndANewStepAfterAnUndo) {
    keys_then_end("Down Enter \"\\x1a\" Snap \"\\x19\" Snap Enter * \"\\x1a\" C Esc \"\\x19\" Snap");
    edit_area(area);
    EXPECT_EQ(row_of(headless_snapshot(0), 25), "Nothing to undo");
    EXPECT_EQ(row_of(headless_snapshot(1), 25), "Nothing to redo");
    // Deleted, undone, then a mobile created: the delete cannot come back.
    EXPECT_EQ(row_of(headless_snapshot(2), 25), "Nothing to redo");
    EXPECT_NE(area.find_mob(4200), nullptr);
    EXPECT_NE(area.find_mob(4205), nullptr);
}

// The saved state: undoing back to it leaves nothing unsaved, a save is a
// new saved state that the history goes on past, and loading clears it.
TEST_F(undo_steps, TheUnsavedFlagFollowsUndoAndSave) {
    mob_class& m = *area.find_mob(4200);
    EXPECT_FALSE(area.history.unsaved());
    area.history.watch(m);
    m.level = 20;
    EXPECT_TRUE(area.history.unsaved());   // a watched record changed, not yet a step
    area.history.unwatch(&m);
    EXPECT_EQ(area.history.undo_steps(), 1u);
    area.history.undo();
    EXPECT_FALSE(area.history.unsaved());
    area.history.redo();
    ASSERT_TRUE(save_area(area));
    EXPECT_FALSE(area.history.unsaved());
    EXPECT_EQ(area.history.undo_steps(), 1u);   // the save keeps the history
    area.history.undo();
    EXPECT_TRUE(area.history.unsaved());
    EXPECT_EQ(m.level, 10);
    // Setting the same text again keeps the ending read with it: no step.
    const mob_class before = m;
    m.names = std::string(m.names.view());
    area.history.changed(m, before);
    EXPECT_EQ(area.history.undo_steps(), 0u);
    // Load: the history starts again.
    headless_start("n");   // "Save First?"
    ASSERT_EQ(load_file(area, "DEMO.ARE"), 1);
    EXPECT_EQ(area.history.undo_steps(), 0u);
    EXPECT_EQ(area.history.redo_steps(), 0u);
    EXPECT_FALSE(area.history.unsaved());
}

// The generic entry: a description and two actions; groups make one step
// of several.
TEST_F(undo_steps, AGenericStepAndAGroup) {
    room_class& r = *area.find_room(4200);
    const int old_sector = r.sector;
    r.sector = 5;
    area.history.add(
        "rotation of the area", [&](area_class& a) { a.find_room(4200)->sector = old_sector; },
        [](area_class& a) { a.find_room(4200)->sector = 5; });
    EXPECT_EQ(area.history.undo(), std::string("rotation of the area"));
    EXPECT_EQ(r.sector, old_sector);
    EXPECT_EQ(area.history.redo(), std::string("rotation of the area"));
    EXPECT_EQ(r.sector, 5);

    {
        undo_group group(area, "two rooms");
        room_class& a = area.create_room(area.number);
        area.history.created(a);
        room_class& b = area.create_room(area.number);
        area.history.created(b);
    }
    EXPECT_EQ(area.history.undo_steps(), 2u);
    EXPECT_EQ(area.rooms.size(), 15u);
    EXPECT_EQ(area.history.undo(), std::string("two rooms"));
    EXPECT_EQ(area.rooms.size(), 13u);
    EXPECT_EQ(area.history.undo(), std::string("rotation of the area"));
    EXPECT_EQ(area_text(area), loaded);
}

// Ctrl-Z in a window that holds a part of the record (here an extra
// description) closes the window first; the undo then acts on the list
// below it, which shows itself anew with the note.
TEST_F(undo_steps, AWindowHoldingAPartOfTheRecordClosesFirst) {
    const std::string names = area.find_obj(4203)->names.str();
    keys_then_end("Down Down Enter " + down(3) + "Enter 1 \"X\" Esc 0 Enter Snap \"\\x1a\" Snap");
    edit_area(area);
    ASSERT_EQ(headless_snapshot_count(), 2);
    EXPECT_NE(headless_snapshot(0).find("Edit Keywords"), std::string::npos) << headless_snapshot(0);
    const std::string after = headless_snapshot(1);
    EXPECT_EQ(after.find("Edit Keywords"), std::string::npos) << after;
    EXPECT_NE(after.find("Press 'C' to Add an Extra Description"), std::string::npos) << after;
    EXPECT_EQ(row_of(after, 25), "Undone: change of names of object #4203");
    EXPECT_EQ(area.find_obj(4203)->names.str(), names);
    EXPECT_EQ(area_text(area), loaded);
}

// A list screen sorts its records by vnum, which moves a record made at the
// head: a record deleted before such a sort comes back beside the record
// that followed it, not at its old place by number.
TEST_F(undo_steps, ADeleteUndoneAfterASortGoesBackBesideItsNeighbour) {
    obj_class& made = area.create_obj(area.number);   // at the head, unsorted
    area.history.created(made);
    obj_class& gone = *area.find_obj(4200);
    area.history.removed(gone, area.remove(gone));   // from place 1, before #4201
    area.sort_objs();                                // the new object goes to the end
    area.history.undo();
    ASSERT_GE(area.objs.size(), 2u);
    EXPECT_EQ(area.objs[0], &gone);
    EXPECT_EQ(area.objs[1]->vnum, 4201);
    area.history.undo();
    EXPECT_EQ(area_text(area), loaded);
    // And redone, the new object comes back beside its neighbour too.
    area.history.redo();
    area.sort_objs();
    area.history.undo();
    area.history.redo();
    EXPECT_EQ(area.objs.back(), &made);
}

// The oldest steps go past the limit; the rest still undo in order.
TEST_F(undo_steps, AtLeastTwoHundredStepsAndTheOldestGoFirst) {
    EXPECT_GE(area_history::default_max_steps, 200u);
    area.history.set_max_steps(250);
    mob_class& m = *area.find_mob(4200);
    for (int i = 0; i < 300; ++i) {
        const mob_class before = m;
        m.level = 100 + i;
        area.history.changed(m, before);
    }
    EXPECT_EQ(area.history.undo_steps(), 250u);
    int undone = 0;
    while (area.history.undo()) ++undone;
    EXPECT_EQ(undone, 250);
    EXPECT_EQ(m.level, 149);   // the 50 oldest are gone
    EXPECT_TRUE(area.history.unsaved());
}

// 200 single-field steps on an area of 30,000 mobiles add far less than
// 1 MB: a step keeps its record's address and two copies of the record,
// whose texts are views into the file's bytes.
TEST_F(undo_steps, TwoHundredFieldStepsOnThirtyThousandMobilesAddLessThanOneMegabyte) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator is not what mallinfo2 counts";
#endif
    std::string text = "#AREA {1 50} Test Big~\n\n#MOBILES\n";
    for (int v = 1; v <= 30000; ++v)
        text += "#" + std::to_string(v) +
                "\nguard~\na guard~\nA guard stands here.\n~\nHe looks strong and bored.\n~\n1 0 0 S\n10 0 0 "
                "0d0+0 0d0+0\n0 0\n8 human~ 1\n";
    text += "#0\n\n#$\n";
    load_text(area, text);
    ASSERT_EQ(area.mobs.size(), 30000u);
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 200; ++i) {
        mob_class& m = *area.mobs[size_t(i) * 150];
        area.history.watch(m);
        m.level = 20;
        area.history.unwatch(&m);
    }
    const size_t used = mallinfo2().uordblks - before;
    EXPECT_EQ(area.history.undo_steps(), 200u);
    EXPECT_LT(used, 1000000u) << used << " bytes";
    std::printf("200 single-field steps on 30,000 mobiles: %zu bytes\n", used);
}

}  // namespace

// An exit window opened and left with Esc changes nothing, the blank texts
// the file gave the exit included (room 4201's east exit has an empty
// description line), and makes no step, so a redo waiting stays.
TEST_F(undo_steps, AnExitWindowLeftUnchangedMakesNoStep) {
    load_text(area, original);
    keys_then_end("Down Down Down Enter Down Enter E Esc Esc");
    edit_area(area);
    EXPECT_EQ(area_text(area), loaded);
    EXPECT_EQ(area.history.undo_steps(), 0u);
    EXPECT_FALSE(area.history.unsaved());
}
