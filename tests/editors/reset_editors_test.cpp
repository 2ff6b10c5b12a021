// The mobile, object and put reset forms and the equipment and give lists
// and windows of a mobile reset.
#include <gtest/gtest.h>

#include <string>

#include "area_test_fixture.h"

namespace {

// Appends the reset, so the order of calls decides which mobile an E or G belongs to: the last M
// before it. Tests keep the returned pointer while adding more resets, so add_reset must leave
// earlier resets at their addresses.
reset_class* make_reset(area_class& area, char letter, int arg1, int arg2, int arg3) {
    auto* r = &area.add_reset(letter);
    r->arg1 = arg1;
    r->arg2 = arg2;
    r->arg3 = arg3;
    return r;
}

// The reset after `r` in the mobile resets, as that list runs; null at its end.
reset_class* next_in_mob_list(const area_class& area, const reset_class* r) {
    bool seen = false;
    for (reset_class* x : area.mob_resets()) {
        if (seen) return x;
        // Set after the check above, so the loop returns the element behind `r` and not `r`
        // itself. A reset that is not in the list also ends in null.
        seen = x == r;
    }
    return nullptr;
}

// The letters and first operands of mob_resets, in list order.
std::string mob_reset_sequence(area_class& area) {
    // Each reset gives its letter, its first operand and a blank, as in "M1200 E1201 ", so an
    // expected string ends with a blank too.
    std::string s;
    for (const reset_class* r : area.mob_resets()) s += std::string(1, r->letter) + std::to_string(r->arg1) + " ";
    return s;
}

// The area holds two M resets for the same mobile and room. The first, `m`, is followed by sword,
// bread and shield, with the give reset between the two equipment resets, so a list must filter by
// letter and also stop at the next M.
class reset_form_test : public world_test {
protected:
    reset_class* m = nullptr;

    void SetUp() override {
        world_test::SetUp();
        area.number = 12;
        (&area.add_mob(1200))->short_desc = "the guard";
        (&area.add_obj(1201))->short_desc = "a sword";
        (&area.add_obj(1202))->short_desc = "a shield";
        (&area.add_obj(1203))->short_desc = "a loaf of bread";
        (&area.add_obj(1204))->short_desc = "a chest";
        (&area.add_room(1200))->title = "The Gate";
        // For an M reset arg1 is the mobile, arg2 the count and arg3 the room; the form shows them
        // as "#1200: the guard", 2 and "#1200: The Gate".
        m = make_reset(area, 'M', 1200, 2, 1200);
        // For an E reset arg3 is the wear location; 16 is shown as "Wielded" in the equipment
        // window.
        make_reset(area, 'E', 1201, 1, 16);
        // A G reset has no wear location; its arg3 stays at -1, and the give window must not
        // change that.
        make_reset(area, 'G', 1203, 1, -1);
        make_reset(area, 'E', 1202, 1, 11);
        make_reset(area, 'M', 1200, 1, 1200);
        make_reset(area, 'E', 9999, 1, 5);   // the next mobile's: never shown for m
        // In vnum order, as a load leaves them: the pickers list them so.
        area.sort_mobs();
        // The put form test moves one entry down from 1203 and expects 1204, which holds only in
        // sorted order.
        area.sort_objs();
        area.sort_rooms();
    }
};

}  // namespace

TEST_F(reset_form_test, MobResetFormGoldenScreen) {
    // Keys are queued before the form runs: "Snap" stores the screen for headless_snapshot, "Esc"
    // leaves the form. A later headless_keys_left of 0 shows that the form did not return before
    // it had read them all.
    headless_start("Snap Esc");
    EXPECT_EQ(edit_mob_reset(area, *m), 0);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(headless_snapshot(0),
              "                                                              '*' to Delete\n"
              "1. Mobile: #1200: the guard\n"
              "\n"
              "2. To Room: #1200: The Gate\n"
              "\n"
              "3. Count: 2\n"
              "\n"
              "4. Equipment                            5. Inventory\n"
              "#1201: a sword                          #1203: a loaf of bread\n"
              "#1202: a shield\n" +
                  std::string(14, '\n'));
    const std::string a = headless_snapshot_attrs(0);
    // Colours are one hex digit per column: column 62 is still the untouched 7, column 63 is the
    // quote in 3 and column 64 the star in the hot-key colour b.
    EXPECT_EQ(cols(row_of(a, 1), 62, 76), "73b333333333333");
    // Column 11, between the label and the reference, is never painted.
    EXPECT_EQ(cols(row_of(a, 2), 1, 14), "bb333333337fff");
    EXPECT_EQ(cols(row_of(a, 8), 41, 45), "bb333");
    EXPECT_EQ(cols(row_of(a, 9), 1, 6), "ffffff");
    // The form blanks the screen on leaving, so all 24 rows are empty.
    EXPECT_EQ(headless_screen(), std::string(24, '\n'));
}

// Both forms show arg1 and arg2 as object and count, but arg3 is a room for an O reset and a
// containing object for a P reset. Esc returns 0 and "*" returns -1.
TEST_F(reset_form_test, ObjectAndPutResetFormsGoldenScreens) {
    reset_class* o = make_reset(area, 'O', 1204, 1, 1200);
    headless_start("Snap Esc");
    EXPECT_EQ(edit_obj_reset(area, *o), 0);
    EXPECT_EQ(headless_snapshot(0),
              "                                                              '*' to Delete\n"
              "1. Object: #1204: a chest\n"
              "\n"
              "2. To Room: #1200: The Gate\n"
              "\n"
              "3. Count: 1\n" +
                  std::string(18, '\n'));

    reset_class* p = make_reset(area, 'P', 1203, 3, 1204);
    headless_start("Snap *");
    EXPECT_EQ(edit_put_reset(area, *p), -1);
    EXPECT_EQ(headless_snapshot(0),
              "                                                              '*' to Delete\n"
              "1. Object: #1203: a loaf of bread\n"
              "\n"
              "2. To Object: #1204: a chest\n"
              "\n"
              "3. Count: 3\n" +
                  std::string(18, '\n'));
    EXPECT_EQ(area.put_resets().front(), p);   // the list carries the delete out, not the form
}

TEST_F(reset_form_test, ANewMobResetShowsNoneAndCount1) {
    // Appended behind E9999, so nothing follows it in the list and both the equipment and the
    // inventory columns must stay empty.
    reset_class* fresh = &area.add_reset('M');
    headless_start("Snap Esc");
    edit_mob_reset(area, *fresh);
    const std::string s = headless_snapshot(0);
    EXPECT_EQ(row_of(s, 2), "1. Mobile: (None)");
    EXPECT_EQ(row_of(s, 4), "2. To Room: (None)");
    // The count of 1 comes with the new reset; no key was pressed to set it.
    EXPECT_EQ(row_of(s, 6), "3. Count: 1");
    for (int row = 9; row <= 25; ++row) EXPECT_EQ(row_of(s, row), "") << row;
}

TEST_F(reset_form_test, FormKeysSetTheOperandsAndEscInAPickerKeepsThem) {
    // Esc in each picker keeps the operand; the count takes three digits.
    headless_start("1 Esc 2 Esc 3 \"1234\" Enter Esc");
    edit_mob_reset(area, *m);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(m->arg1, 1200);
    EXPECT_EQ(m->arg3, 1200);
    // The fourth digit of "1234" is dropped, and nothing of the old count 2 is left in the field.
    EXPECT_EQ(m->arg2, 123);

    // The put form's second picker chooses among the objects: from "a loaf
    // of bread" (1203) one down to "a chest" (1204).
    reset_class* p = make_reset(area, 'P', 1201, 1, 1203);
    headless_start("2 Down Enter 1 Down Enter Esc");
    edit_put_reset(area, *p);
    EXPECT_EQ(p->arg3, 1204);
    // The first picker opens on 1201, the sword, so one Down reaches 1202, the shield.
    EXPECT_EQ(p->arg1, 1202);
}

TEST_F(reset_form_test, EachOperandKeyOpensItsPickerWithoutNone) {
    reset_class* p = make_reset(area, 'P', 1203, 1, 1204);
    // The reset right behind `m` is the sword's E reset; the one behind that, `g`, is the bread's
    // G reset.
    reset_class* e = next_in_mob_list(area, m);
    reset_class* g = next_in_mob_list(area, next_in_mob_list(area, m));
    // Worn as a light: the wear picker opens on its first page.
    reset_class* light = make_reset(area, 'E', 1201, 1, 0);
    // The put, equip and give forms share one signature with the mobile form, so a single loop can
    // drive them all through a function pointer.
    struct picker_case {
        reset_class* r;
        int (*form)(area_class&, reset_class&);
        // Holds the key to press, a text that must be on the screen it opens, and the place and
        // colour to look for; colour 8, for example, belongs to the object picker.
        sub_screen_case screen;
    } cases[] = {
        {m, edit_mob_reset, {"1", " #1200: the guard ", 21, 4}},
        {m, edit_mob_reset, {"2", " #1200: The Gate ", 21, 2}},
        {p, edit_put_reset, {"1", " #1201: a sword ", 21, 8}},
        {p, edit_put_reset, {"2", " #1201: a sword ", 21, 8}},
        {e, edit_equip, {"1", " #1201: a sword ", 21, 8}},
        {light, edit_equip, {"2", " Light ", 28, 1}},
        {g, edit_give, {"1", " #1201: a sword ", 21, 8}},
    };
    for (const picker_case& c : cases) {
        SCOPED_TRACE(c.screen.keys);
        SCOPED_TRACE(c.r->letter);
        // The first Esc closes the picker and the second the form. If the key opened nothing, the
        // first Esc would end the form and one key would be left over.
        headless_start(std::string(c.screen.keys) + " Snap Esc Esc");
        EXPECT_EQ(c.form(area, *c.r), 0);
        EXPECT_EQ(headless_keys_left(), 0);
        expect_sub_screen(c.screen, headless_snapshot(0), headless_snapshot_attrs(0));
    }
}

TEST_F(reset_form_test, TheEquipmentListShowsThisMobilesEquipmentOnly) {
    // The three snapshots are the equipment list (0), the form again (1) and the give list (2).
    headless_start("4 Snap Esc Snap 5 Snap Esc Esc");
    edit_mob_reset(area, *m);
    EXPECT_EQ(headless_keys_left(), 0);
    const std::string s = headless_snapshot(0);
    EXPECT_NE(row_of(s, 8).find("#1201: a sword"), std::string::npos);
    EXPECT_NE(row_of(s, 9).find("#1202: a shield"), std::string::npos);
    // E9999 stands behind the second M reset, so it belongs to that mobile even though both resets
    // load vnum 1200.
    EXPECT_EQ(s.find("#9999"), std::string::npos);
    // The footer stands at column 23 for equipment and 26 for the give list.
    EXPECT_EQ(row_of(s, 21), "                    ║ Press 'C' to Add an Equipment Reset ║");
    const std::string g = headless_snapshot(2);
    EXPECT_NE(row_of(g, 8).find("#1203: a loaf of bread"), std::string::npos);
    EXPECT_EQ(row_of(g, 21), "                    ║    Press 'C' to Add a Give Reset    ║");
}

TEST_F(reset_form_test, TheNewestEquipmentResetComesFirst) {
    // Placed last in the area, this mobile has no equipment yet, so what follows it afterwards was
    // made by the keys.
    reset_class* lone = make_reset(area, 'M', 1200, 1, 1200);
    // The first new reset gets the sword; the second stays empty.
    headless_start("C 1 Snap Enter Esc C Esc Snap Esc");
    edit_reset_group(area, *lone, 'E');
    EXPECT_EQ(headless_keys_left(), 0);
    const std::string list = headless_snapshot(1);
    // In this list vnum 0 reads "#0: (Unknown)", not the "(None)" of the form's fields.
    EXPECT_NE(row_of(list, 8).find("#0: (Unknown)"), std::string::npos) << list;
    EXPECT_NE(row_of(list, 9).find("#1201: a sword"), std::string::npos) << list;
    const reset_class* first = next_in_mob_list(area, lone);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->letter, 'E');
    EXPECT_EQ(first->arg1, 0);
    EXPECT_EQ(first->arg2, 1);
    EXPECT_EQ(first->arg3, 0);
    // A new reset goes in directly behind its mobile, so the second one pushes the first down: the
    // M, then object 0, then object 1201, then the end. The guard assertion is needed because the
    // next line follows the pointer.
    ASSERT_NE(next_in_mob_list(area, first), nullptr);
    EXPECT_EQ(next_in_mob_list(area, first)->arg1, 1201);
    EXPECT_EQ(next_in_mob_list(area, next_in_mob_list(area, first)), nullptr);
}

TEST_F(reset_form_test, DeletingTheOnlyEquipmentResetLeavesAnEmptyList) {
    reset_class* lone = make_reset(area, 'M', 1200, 1, 1200);
    make_reset(area, 'E', 1201, 1, 16);
    // 4 opens the list, Enter the window of its only entry, and "*" deletes it. Snapshot 0 is the
    // emptied list, still open, and snapshot 1 the form after leaving it.
    headless_start("4 Enter * Snap Esc Snap Esc");
    edit_mob_reset(area, *lone);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(next_in_mob_list(area, lone), nullptr);
    const std::string list = headless_snapshot(0);
    // The list covers the form from column 21 on, so the form's own "4. Equipment" still shows to
    // the left of the empty row.
    EXPECT_EQ(row_of(list, 8), "4. Equipment        ║                                     ║");
    EXPECT_NE(row_of(list, 21).find("Press 'C' to Add an Equipment Reset"), std::string::npos);
    // The form reads the resets again when the list closes, so the sword's row is gone.
    EXPECT_EQ(row_of(headless_snapshot(1), 9), "");
    // Only the E reset of `lone` is gone; the sword reset of the first mobile, with the same
    // object, stays where it was.
    EXPECT_EQ(mob_reset_sequence(area), "M1200 E1201 G1203 E1202 M1200 E9999 M1200 ");
}

TEST_F(reset_form_test, DeletingAnEntryMovesTheHighlightUp) {
    // Three equipment resets; open the second and delete it: the list comes
    // back with the bar on the first.
    reset_class* lone = make_reset(area, 'M', 1200, 1, 1200);
    make_reset(area, 'E', 1201, 1, 16);
    make_reset(area, 'E', 1202, 1, 11);
    make_reset(area, 'E', 1204, 1, 5);
    headless_start("Down Enter * Snap Esc");
    edit_reset_group(area, *lone, 'E');
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(cols(row_of(headless_snapshot_attrs(0), 8), 23, 30), "ffffffff");
    EXPECT_EQ(cols(row_of(headless_snapshot_attrs(0), 9), 23, 30), "77777777");
    // The third entry has moved up into the row of the deleted one.
    EXPECT_NE(row_of(headless_snapshot(0), 9).find("#1204"), std::string::npos);
}

TEST_F(reset_form_test, EquipmentWindowGoldenScreenAndKeys) {
    reset_class* e = next_in_mob_list(area, m);
    // The wear picker opens on the current location, so one Down goes from "Wielded" (16) to
    // "Held" (17). Snapshot 0 is the window before the changes, snapshot 1 after them.
    headless_start("Snap 2 Down Enter 3 \"4\" Enter Snap Esc");
    EXPECT_EQ(edit_equip(area, *e), 0);
    EXPECT_EQ(headless_keys_left(), 0);
    const std::string s = headless_snapshot(0);
    const char* golden[] = {
        "                    ╔══════════════════════════════════════╗",
        "                    ║                                      ║",
        "                    ║ 1. Object: #1201: a sword            ║",
        "                    ║ 2. Wear Location: Wielded            ║",
        "                    ║ 3. Count: 1                          ║",
        "                    ║                                      ║",
        "                    ║ *. Delete this Equipment Reset       ║",
        "                    ║                                      ║",
        "                    ╚══════════════════════════════════════╝",
    };
    for (int i = 0; i < 9; ++i) EXPECT_EQ(row_of(s, 8 + i), golden[i]) << "row " << 8 + i;
    // Column 21 is the frame in 8, columns 23 and 24 the hot key "1." in 9, the label runs to
    // column 33 in 7, and the reference starts at column 34 in f.
    EXPECT_EQ(cols(row_of(headless_snapshot_attrs(0), 10), 21, 40), "8799777777777fffffff");
    EXPECT_EQ(e->arg3, 17);
    EXPECT_EQ(e->arg2, 4);
    EXPECT_NE(row_of(headless_snapshot(1), 11).find("Held"), std::string::npos);

    headless_start("*");
    // As with the forms, "*" only returns -1; the list that opened the window does the deleting.
    EXPECT_EQ(edit_equip(area, *e), -1);
}

TEST_F(reset_form_test, GiveWindowGoldenScreenAndItsThreeDoesNothing) {
    reset_class* g = next_in_mob_list(area, next_in_mob_list(area, m));
    // The give window has no wear location, so its count is on 2, not on 3 as in the equipment
    // window. The 3 is pressed first to show that it changes nothing.
    headless_start("Snap 3 2 \"7\" Enter Esc");
    EXPECT_EQ(edit_give(area, *g), 0);
    EXPECT_EQ(headless_keys_left(), 0);
    const std::string s = headless_snapshot(0);
    const char* golden[] = {
        "                    ╔══════════════════════════════════════╗",
        "                    ║                                      ║",
        "                    ║ 1. Object: #1203: a loaf of bread    ║",
        "                    ║ 2. Count: 1                          ║",
        "                    ║                                      ║",
        "                    ║ *. Delete this Give Reset            ║",
        "                    ║                                      ║",
        "                    ╚══════════════════════════════════════╝",
    };
    // One line shorter than the equipment window, this one starts a row lower, at row 9, and ends
    // on the same row 16.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(row_of(s, 9 + i), golden[i]) << "row " << 9 + i;
    EXPECT_EQ(g->arg2, 7);
    EXPECT_EQ(g->arg3, -1);
    EXPECT_EQ(g->arg1, 1203);
}

// An object name of two lines takes one line of the equipment list.
TEST_F(reset_form_test, AnObjectNameOfTwoLinesTakesOneEntry) {
    area.find_obj(1201)->short_desc = std::string("a sword\nof steel");
    headless_start("4 Snap Esc Esc");
    edit_mob_reset(area, *m);
    EXPECT_EQ(headless_keys_left(), 0);
    const std::string s = headless_snapshot(0);
    // The blank after "sword" matters: the name ends at its line break and the row is padded from
    // there. The shield must then follow on the very next row.
    EXPECT_NE(row_of(s, 8).find("#1201: a sword "), std::string::npos) << s;
    EXPECT_NE(row_of(s, 9).find("#1202: a shield"), std::string::npos) << s;
}

// A reset made in the give list stands right after its mobile in the file,
// ahead of the object reset that was made after the mobile.
TEST_F(reset_form_test, ANewGiveResetIsSavedRightAfterItsMobile) {
    reset_class* lone = make_reset(area, 'M', 1200, 1, 1200);
    make_reset(area, 'O', 1204, 1, 1200);
    // C adds the give reset and opens its window; the two Esc leave the window and then the list,
    // with the object still 0.
    headless_start("C Esc Esc");
    edit_reset_group(area, *lone, 'G');
    EXPECT_EQ(headless_keys_left(), 0);
    // The expected text below has bare "\n" line ends, so the area must be written with them as
    // well.
    area.line_ends = line_end_style::lf;
    const std::string t = area_text(area);
    EXPECT_NE(t.find("M 0 1200 1 1200  * the guard -> The Gate\n"
                     "G 0 0 1  * ??????\n"
                     "O 0 1204 1 1200  * a chest -> The Gate\nS\n"),
              std::string::npos)
        << t;
}
