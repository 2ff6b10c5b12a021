// The mobile, object and put reset forms and the equipment and give lists
// and windows of a mobile reset.
#include <gtest/gtest.h>

#include <string>

#include "area_test_fixture.h"

namespace {

reset_class* make_reset(char letter, int arg1, int arg2, int arg3) {
    auto* r = new reset_class(letter);
    r->arg1 = arg1;
    r->arg2 = arg2;
    r->arg3 = arg3;
    return r;
}

// The letters and first operands of mob_resets, in list order.
std::string mob_reset_sequence() {
    std::string s;
    for (const reset_class* r = mob_resets; r; r = r->next) s += std::string(1, r->letter) + std::to_string(r->arg1) + " ";
    return s;
}

class reset_form_test : public world_test {
protected:
    reset_class* m = nullptr;

    void SetUp() override {
        world_test::SetUp();
        area.number = 12;
        (new mob_class(1200, loaded))->short_desc = "the guard";
        (new obj_class(1201, loaded))->short_desc = "a sword";
        (new obj_class(1202, loaded))->short_desc = "a shield";
        (new obj_class(1203, loaded))->short_desc = "a loaf of bread";
        (new obj_class(1204, loaded))->short_desc = "a chest";
        (new room_class(1200, loaded))->title = "The Gate";
        m = make_reset('M', 1200, 2, 1200);
        make_reset('E', 1201, 1, 16);
        make_reset('G', 1203, 1, -1);
        make_reset('E', 1202, 1, 11);
        make_reset('M', 1200, 1, 1200);
        make_reset('E', 9999, 1, 5);   // the next mobile's: never shown for m
        // In vnum order, as a load leaves them: the pickers list them so.
        sort_mobs();
        sort_objs();
        sort_rooms();
    }
};

}  // namespace

TEST_F(reset_form_test, MobResetFormGoldenScreen) {
    headless_start("Snap Esc");
    EXPECT_EQ(m->edit_mob_reset(), 0);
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
    EXPECT_EQ(cols(row_of(a, 1), 62, 76), "73b333333333333");
    // Column 11, between the label and the reference, is never painted.
    EXPECT_EQ(cols(row_of(a, 2), 1, 14), "bb333333337fff");
    EXPECT_EQ(cols(row_of(a, 8), 41, 45), "bb333");
    EXPECT_EQ(cols(row_of(a, 9), 1, 6), "ffffff");
    EXPECT_EQ(headless_screen(), std::string(24, '\n'));
}

TEST_F(reset_form_test, ObjectAndPutResetFormsGoldenScreens) {
    reset_class* o = make_reset('O', 1204, 1, 1200);
    headless_start("Snap Esc");
    EXPECT_EQ(o->edit_obj_reset(), 0);
    EXPECT_EQ(headless_snapshot(0),
              "                                                              '*' to Delete\n"
              "1. Object: #1204: a chest\n"
              "\n"
              "2. To Room: #1200: The Gate\n"
              "\n"
              "3. Count: 1\n" +
                  std::string(18, '\n'));

    reset_class* p = make_reset('P', 1203, 3, 1204);
    headless_start("Snap *");
    EXPECT_EQ(p->edit_put_reset(), -1);
    EXPECT_EQ(headless_snapshot(0),
              "                                                              '*' to Delete\n"
              "1. Object: #1203: a loaf of bread\n"
              "\n"
              "2. To Object: #1204: a chest\n"
              "\n"
              "3. Count: 3\n" +
                  std::string(18, '\n'));
    EXPECT_EQ(put_resets, p);   // the list carries the delete out, not the form
}

TEST_F(reset_form_test, ANewMobResetShowsNoneAndCount1) {
    reset_class* fresh = new reset_class('M');
    headless_start("Snap Esc");
    fresh->edit_mob_reset();
    const std::string s = headless_snapshot(0);
    EXPECT_EQ(row_of(s, 2), "1. Mobile: (None)");
    EXPECT_EQ(row_of(s, 4), "2. To Room: (None)");
    EXPECT_EQ(row_of(s, 6), "3. Count: 1");
    for (int row = 9; row <= 25; ++row) EXPECT_EQ(row_of(s, row), "") << row;
}

TEST_F(reset_form_test, FormKeysSetTheOperandsAndEscInAPickerKeepsThem) {
    // Esc in each picker keeps the operand; the count takes three digits.
    headless_start("1 Esc 2 Esc 3 \"1234\" Enter Esc");
    m->edit_mob_reset();
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(m->arg1, 1200);
    EXPECT_EQ(m->arg3, 1200);
    EXPECT_EQ(m->arg2, 123);

    // The put form's second picker chooses among the objects: from "a loaf
    // of bread" (1203) one down to "a chest" (1204).
    reset_class* p = make_reset('P', 1201, 1, 1203);
    headless_start("2 Down Enter 1 Down Enter Esc");
    p->edit_put_reset();
    EXPECT_EQ(p->arg3, 1204);
    EXPECT_EQ(p->arg1, 1202);
}

TEST_F(reset_form_test, EachOperandKeyOpensItsPickerWithoutNone) {
    reset_class* p = make_reset('P', 1203, 1, 1204);
    reset_class* e = m->next;
    reset_class* g = m->next->next;
    // Worn as a light: the wear picker opens on its first page.
    reset_class* light = make_reset('E', 1201, 1, 0);
    struct picker_case {
        reset_class* r;
        int (reset_class::*form)();
        sub_screen_case screen;
    } cases[] = {
        {m, &reset_class::edit_mob_reset, {"1", " #1200: the guard ", 21, 4}},
        {m, &reset_class::edit_mob_reset, {"2", " #1200: The Gate ", 21, 2}},
        {p, &reset_class::edit_put_reset, {"1", " #1201: a sword ", 21, 8}},
        {p, &reset_class::edit_put_reset, {"2", " #1201: a sword ", 21, 8}},
        {e, &reset_class::edit_equip, {"1", " #1201: a sword ", 21, 8}},
        {light, &reset_class::edit_equip, {"2", " Light ", 28, 1}},
        {g, &reset_class::edit_give, {"1", " #1201: a sword ", 21, 8}},
    };
    for (const picker_case& c : cases) {
        SCOPED_TRACE(c.screen.keys);
        SCOPED_TRACE(c.r->letter);
        headless_start(std::string(c.screen.keys) + " Snap Esc Esc");
        EXPECT_EQ((c.r->*c.form)(), 0);
        EXPECT_EQ(headless_keys_left(), 0);
        expect_sub_screen(c.screen, headless_snapshot(0), headless_snapshot_attrs(0));
    }
}

TEST_F(reset_form_test, TheEquipmentListShowsThisMobilesEquipmentOnly) {
    headless_start("4 Snap Esc Snap 5 Snap Esc Esc");
    m->edit_mob_reset();
    EXPECT_EQ(headless_keys_left(), 0);
    const std::string s = headless_snapshot(0);
    EXPECT_NE(row_of(s, 8).find("#1201: a sword"), std::string::npos);
    EXPECT_NE(row_of(s, 9).find("#1202: a shield"), std::string::npos);
    EXPECT_EQ(s.find("#9999"), std::string::npos);
    // The footer stands at column 23 for equipment and 26 for the give list.
    EXPECT_EQ(row_of(s, 21), "                    ║ Press 'C' to Add an Equipment Reset ║");
    const std::string g = headless_snapshot(2);
    EXPECT_NE(row_of(g, 8).find("#1203: a loaf of bread"), std::string::npos);
    EXPECT_EQ(row_of(g, 21), "                    ║    Press 'C' to Add a Give Reset    ║");
}

TEST_F(reset_form_test, TheNewestEquipmentResetComesFirst) {
    reset_class* lone = make_reset('M', 1200, 1, 1200);
    // The first new reset gets the sword; the second stays empty.
    headless_start("C 1 Snap Enter Esc C Esc Snap Esc");
    lone->edit_group('E');
    EXPECT_EQ(headless_keys_left(), 0);
    const std::string list = headless_snapshot(1);
    EXPECT_NE(row_of(list, 8).find("#0: (Unknown)"), std::string::npos) << list;
    EXPECT_NE(row_of(list, 9).find("#1201: a sword"), std::string::npos) << list;
    const reset_class* first = lone->next;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->letter, 'E');
    EXPECT_EQ(first->arg1, 0);
    EXPECT_EQ(first->arg2, 1);
    EXPECT_EQ(first->arg3, 0);
    ASSERT_NE(first->next, nullptr);
    EXPECT_EQ(first->next->arg1, 1201);
    EXPECT_EQ(first->next->next, nullptr);
}

TEST_F(reset_form_test, DeletingTheOnlyEquipmentResetLeavesAnEmptyList) {
    reset_class* lone = make_reset('M', 1200, 1, 1200);
    make_reset('E', 1201, 1, 16);
    headless_start("4 Enter * Snap Esc Snap Esc");
    lone->edit_mob_reset();
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(lone->next, nullptr);
    const std::string list = headless_snapshot(0);
    EXPECT_EQ(row_of(list, 8), "4. Equipment        ║                                     ║");
    EXPECT_NE(row_of(list, 21).find("Press 'C' to Add an Equipment Reset"), std::string::npos);
    EXPECT_EQ(row_of(headless_snapshot(1), 9), "");
    EXPECT_EQ(mob_reset_sequence(), "M1200 E1201 G1203 E1202 M1200 E9999 M1200 ");
}

TEST_F(reset_form_test, DeletingAnEntryMovesTheHighlightUp) {
    // Three equipment resets; open the second and delete it: the list comes
    // back with the bar on the first.
    reset_class* lone = make_reset('M', 1200, 1, 1200);
    make_reset('E', 1201, 1, 16);
    make_reset('E', 1202, 1, 11);
    make_reset('E', 1204, 1, 5);
    headless_start("Down Enter * Snap Esc");
    lone->edit_group('E');
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(cols(row_of(headless_snapshot_attrs(0), 8), 23, 30), "ffffffff");
    EXPECT_EQ(cols(row_of(headless_snapshot_attrs(0), 9), 23, 30), "77777777");
    EXPECT_NE(row_of(headless_snapshot(0), 9).find("#1204"), std::string::npos);
}

TEST_F(reset_form_test, EquipmentWindowGoldenScreenAndKeys) {
    reset_class* e = m->next;
    headless_start("Snap 2 Down Enter 3 \"4\" Enter Snap Esc");
    EXPECT_EQ(e->edit_equip(), 0);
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
    EXPECT_EQ(cols(row_of(headless_snapshot_attrs(0), 10), 21, 40), "8799777777777fffffff");
    EXPECT_EQ(e->arg3, 17);
    EXPECT_EQ(e->arg2, 4);
    EXPECT_NE(row_of(headless_snapshot(1), 11).find("Held"), std::string::npos);

    headless_start("*");
    EXPECT_EQ(e->edit_equip(), -1);
}

TEST_F(reset_form_test, GiveWindowGoldenScreenAndItsThreeDoesNothing) {
    reset_class* g = m->next->next;
    headless_start("Snap 3 2 \"7\" Enter Esc");
    EXPECT_EQ(g->edit_give(), 0);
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
    for (int i = 0; i < 8; ++i) EXPECT_EQ(row_of(s, 9 + i), golden[i]) << "row " << 9 + i;
    EXPECT_EQ(g->arg2, 7);
    EXPECT_EQ(g->arg3, -1);
    EXPECT_EQ(g->arg1, 1203);
}

// An object name of two lines takes one line of the equipment list.
TEST_F(reset_form_test, AnObjectNameOfTwoLinesTakesOneEntry) {
    find_obj(1201)->short_desc = std::string("a sword\nof steel");
    headless_start("4 Snap Esc Esc");
    m->edit_mob_reset();
    EXPECT_EQ(headless_keys_left(), 0);
    const std::string s = headless_snapshot(0);
    EXPECT_NE(row_of(s, 8).find("#1201: a sword "), std::string::npos) << s;
    EXPECT_NE(row_of(s, 9).find("#1202: a shield"), std::string::npos) << s;
}

// A reset made in the give list stands right after its mobile in the file,
// ahead of the object reset that was made after the mobile.
TEST_F(reset_form_test, ANewGiveResetIsSavedRightAfterItsMobile) {
    reset_class* lone = make_reset('M', 1200, 1, 1200);
    make_reset('O', 1204, 1, 1200);
    headless_start("C Esc Esc");
    lone->edit_group('G');
    EXPECT_EQ(headless_keys_left(), 0);
    area.line_ends = line_end_style::lf;
    const std::string t = area.area_text();
    EXPECT_NE(t.find("M 0 1200 1 1200  * the guard -> The Gate\n"
                     "G 0 0 1  * ??????\n"
                     "O 0 1204 1 1200  * a chest -> The Gate\nS\n"),
              std::string::npos)
        << t;
}
