// The edit menu and the record lists: creating, opening, deleting and
// copying records, the highlight after each, and the reset lists.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "records_fixture.h"
#include "editors/record_lists.h"
#include "support/screen_expect.h"

namespace {

mob_class* make_mob(area_class& area, int vnum, const char* short_desc) {
    auto* m = &area.add_mob(vnum);
    if (short_desc) m->short_desc = short_desc;
    return m;
}

reset_class* make_reset(area_class& area, char letter, int arg1, int arg3) {
    auto* r = &area.add_reset(letter);
    r->arg1 = arg1;
    r->arg3 = arg3;
    return r;
}

std::vector<int> mob_vnums(const area_class& area) {
    std::vector<int> v;
    for (mob_class* m : area.mobs) v.push_back(m->vnum);
    return v;
}

std::string reset_letters(const reset_list_view& list) {
    std::string s;
    for (const reset_class* r : list) s += std::string(1, r->letter) + std::to_string(r->arg1) + " ";
    return s;
}

using records_lists = records_test;

}  // namespace

TEST_F(records_lists, EditMenuWithoutAreaShowsOnlyItsNotice) {
    area.number = -1;
    run_keys("Snap x", [&] { edit_area(area); });
    std::string screen = headless_snapshot(0);
    EXPECT_NE(screen_row(screen, 11).find("No Area Created or Loaded."), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Edit Mobiles"), std::string::npos);
    EXPECT_EQ(headless_screen(), blank_text);   // the notice is gone again
}

TEST_F(records_lists, EditMenuShowsTenItemsAndComesBackOnTheItemUsed) {
    // Down to "Edit Mobiles", open the (empty) list, leave it: the menu
    // comes back with its bar on "Edit Mobiles".
    run_keys("Snap Down Enter Esc Snap Esc", [&] { edit_area(area); });
    std::string first = headless_snapshot(0);
    const char* items[] = {"Edit Area Header", "Edit Mobiles", "Edit Objects", "Edit Rooms",
                           "Edit Mob Resets", "Edit Object Resets", "Edit Put Resets", "Edit Shops",
                           "Other Options", "Area Map"};
    for (int i = 0; i < 10; ++i)
        EXPECT_NE(screen_row(first, 9 + i).find(std::string("║ ") + items[i]), std::string::npos)
            << screen_row(first, 9 + i);
    std::string attrs = headless_snapshot_attrs(1);
    EXPECT_EQ(screen_row(attrs, 10).substr(29, 20), std::string(20, 'f'));   // bar on item 1
    EXPECT_EQ(screen_row(attrs, 9).substr(29, 20), std::string(20, '7'));
}

TEST_F(records_lists, MobileListGoldenScreen) {
    make_mob(area, 3001, "a fido");
    make_mob(area, 3000, "the mayor");
    make_mob(area, 3002, nullptr);
    run_keys("Snap Esc", [&] { edit_mobiles(area); });
    screen_layout text, attrs;
    add_list_frame(text, attrs, 21, 6, 59, 20, '4', "Press 'C' to Create a Mobile", 26, 'c', vnum_list_keys);
    text[8].push_back({23, "#3000: the mayor"});
    text[9].push_back({23, "#3001: a fido"});
    text[10].push_back({23, "#3002:"});
    attrs[8].push_back({23, std::string(36, 'f')});   // the bar, list_x to right-1
    EXPECT_EQ(headless_snapshot(0), text_screen(text));
    EXPECT_EQ(headless_snapshot_attrs(0), attr_screen(attrs));
    EXPECT_EQ(mob_vnums(area), (std::vector<int>{3000, 3001, 3002}));                   // sorted
}

TEST_F(records_lists, CreateOpensTheNewMobileAndDeleteThereRemovesIt) {
    for (int v = 3000; v <= 3002; ++v) make_mob(area, v, "m");
    // "C" creates 3003 and opens its form; "*" deletes it; the list is back.
    run_keys("C Snap * Snap Esc", [&] { edit_mobiles(area); });
    EXPECT_NE(screen_row(headless_snapshot(0), 2).find("3003"), std::string::npos);
    EXPECT_EQ(headless_snapshot(1).find("#3003"), std::string::npos);
    EXPECT_EQ(mob_vnums(area), (std::vector<int>{3000, 3001, 3002}));
}

TEST_F(records_lists, EmptyListLeavesOnEnterAndCreatesOnC) {
    run_keys("Snap Enter", [&] { edit_objects(area); });
    EXPECT_TRUE(area.objs.empty());
    // The empty window with its footer; the bar lies on the empty first row.
    screen_layout text, attrs;
    add_list_frame(text, attrs, 21, 6, 59, 20, '8', "Press 'C' to Create a Object", 26, 'f', plain_list_keys);
    attrs[8].push_back({23, std::string(36, 'f')});
    EXPECT_EQ(headless_snapshot(0), text_screen(text));
    EXPECT_EQ(headless_snapshot_attrs(0), attr_screen(attrs));
    run_keys("c Esc Esc", [&] { edit_objects(area); });
    ASSERT_FALSE(area.objs.empty());
    EXPECT_EQ(area.objs.front()->vnum, 3000);
}

// The highlight decides which record Enter opens next; each case ends by
// setting the level of whatever record the highlight then stands on.
TEST_F(records_lists, HighlightAfterDeleteCreateAndCopy) {
    struct step_case {
        const char* what;
        std::vector<int> start;   // vnums present before
        const char* keys;         // up to the last Enter, which opens the record to mark
        int marked;               // vnum that must get level 77
    };
    const step_case cases[] = {
        {"delete moves one up", {3000, 3001, 3002}, "Down Down Enter * Enter", 3001},
        {"delete of the first stays on the first", {3000, 3001, 3002}, "Enter * Enter", 3001},
        {"create puts it on the last entry", {3000, 3005}, "C Esc Enter", 3005},
        {"copy keeps it", {3000, 3001}, "Down Enter ! Enter", 3001},
    };
    for (const step_case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int v : c.start) make_mob(area, v, "x");
        run_keys(std::string(c.keys) + " 4 \"77\" Enter Esc Esc", [&] { edit_mobiles(area); });
        mob_class* m = area.find_mob(c.marked);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->level, 77);
        for (mob_class* o : area.mobs)
            if (o != m) {
                EXPECT_EQ(o->level, 1) << o->vnum;
            }
        area.clear_area();
        area.number = 30;
    }
}

TEST_F(records_lists, CopyMakesANewMobileWithTheSameContentButNoShop) {
    mob_class* m = make_mob(area, 3000, "the baker");
    m->names = "baker";
    m->long_desc = "The baker is here.\n";
    m->race = "Dwarf";
    m->spec_fun = "spec_fido";
    m->level = 12;
    m->alignment = -350;
    m->sex = 2;
    m->affect_flags = 0x21;
    m->action_flags = 0x40;
    m->shop = std::make_unique<shop_rec>();
    m->game = std::make_unique<game_rec>();
    run_keys("Enter ! Esc", [&] { edit_mobiles(area); });
    mob_class* c = area.find_mob(3001);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->names, "baker");
    EXPECT_EQ(c->short_desc, "the baker");
    EXPECT_EQ(c->long_desc, "The baker is here.\n");
    EXPECT_EQ(c->look_desc, std::nullopt);   // null stays null
    EXPECT_EQ(c->race, "Dwarf");
    EXPECT_EQ(c->spec_fun, "spec_fido");
    EXPECT_EQ(c->level, 12);
    EXPECT_EQ(c->alignment, -350);
    EXPECT_EQ(c->sex, 2);
    EXPECT_EQ(c->affect_flags, 0x21u);
    EXPECT_EQ(c->action_flags, 0x40u);
    EXPECT_EQ(c->shop, nullptr);
    EXPECT_EQ(c->game, nullptr);
    EXPECT_NE(m->shop, nullptr);   // the source keeps its own
}

TEST_F(records_lists, ObjectFormHasNoCopy) {
    area.add_obj(3000);
    run_keys("Enter ! Esc Esc", [&] { edit_objects(area); });
    EXPECT_EQ(area.objs.size(), 1u);
}

TEST_F(records_lists, ResetEntriesShowReferencesAndMobResetsOnlyTheirM) {
    make_mob(area, 3000, "the mayor");
    (&area.add_room(3001))->title = "The Temple";
    (&area.add_obj(3010))->short_desc = "a bag";
    make_reset(area, 'M', 3000, 3001);
    make_reset(area, 'E', 3010, 16);
    make_reset(area, 'G', 3010, -1);
    make_reset(area, 'M', 3099, -1);
    make_reset(area, 'O', 3010, 3001);
    make_reset(area, 'O', 0, 0);
    make_reset(area, 'P', 3010, 3010);
    make_reset(area, 'P', 3011, 0);
    EXPECT_EQ(mob_reset_list_text(area), "#3000: the mayor -> #3001: The Temple\n#3099: (Unknown) -> (None)");
    EXPECT_EQ(obj_reset_list_text(area), "#3010: a bag -> #3001: The Temple\n(None) -> (None)");
    EXPECT_EQ(put_reset_list_text(area), "#3010: a bag -> #3010: a bag\n#3011: (Unknown) -> (None)");
}

TEST_F(records_lists, MultiLineNamesTakeOneListLine) {
    make_mob(area, 3000, "first line\nsecond line");
    make_mob(area, 3001, "next");
    area.sort_mobs();
    EXPECT_EQ(mob_list_text(area), "#3000: first line\n#3001: next");
}

TEST_F(records_lists, DeletingAMobResetDeletesItsGroupOnly) {
    make_reset(area, 'E', 1, 0);   // ahead of the first 'M': not part of any group
    make_reset(area, 'M', 10, 3001);
    make_reset(area, 'E', 11, 16);
    make_reset(area, 'G', 12, -1);
    make_reset(area, 'M', 20, 3001);
    make_reset(area, 'E', 21, 5);
    // Enter opens the first mob reset; "*" in its form asks for deletion.
    run_keys("Enter * Esc", [&] { edit_mob_resets(area); });
    EXPECT_EQ(reset_letters(area.mob_resets()), "E1 M20 E21 ");
}

TEST_F(records_lists, NewResetsGoToTheEndAndShowNoneOnBothSides) {
    make_reset(area, 'O', 3010, 3001);
    run_keys("C Esc Snap Esc", [&] { edit_obj_resets(area); });
    EXPECT_EQ(reset_letters(area.obj_resets()), "O3010 O0 ");
    std::string screen = headless_snapshot(0);
    EXPECT_NE(screen_row(screen, 9).find("(None) -> (None)"), std::string::npos) << screen;
    EXPECT_EQ(screen_row(headless_snapshot_attrs(0), 9).substr(13, 20), std::string(20, 'f'));
}

// The other list screens (the mobiles list has its own test above), each
// opened on one record: window, colours, footer and entry.
TEST_F(records_lists, ListWindowsGoldenScreens) {
    make_mob(area, 3000, "the mayor");
    (&area.add_obj(3010))->short_desc = "a bag";
    (&area.add_room(3001))->title = "The Temple";
    make_reset(area, 'M', 3000, 3001);
    make_reset(area, 'O', 3010, 3001);
    make_reset(area, 'P', 3010, 3010);
    auto* bag = area.find_obj(3010);
    bag->applies.push_back({1, 2});
    struct look_case {
        const char* what;
        std::function<void()> open;
        int left, right;
        char frame, hot;
        const char* footer;
        int footer_column;
        const char* entry;
        const char* keys;
    };
    const look_case cases[] = {
        {"objects", [&] { edit_objects(area); }, 21, 59, '8', 'f', "Press 'C' to Create a Object", 26,
         "#3010: a bag", vnum_list_keys},
        {"rooms", [&] { edit_rooms(area); }, 21, 59, '2', 'a', "Press 'C' to Create a Room", 27,
         "#3001: The Temple", vnum_list_keys},
        {"mob resets", [&] { edit_mob_resets(area); }, 11, 70, '1', '9',
         "Press 'C' to Create a Mob Reset", 25, "#3000: the mayor -> #3001: The Temple", vnum_list_keys},
        {"object resets", [&] { edit_obj_resets(area); }, 11, 70, '1', '9',
         "Press 'C' to Create an Object Reset", 23, "#3010: a bag -> #3001: The Temple", vnum_list_keys},
        {"put resets", [&] { edit_put_resets(area); }, 11, 70, '1', '9',
         "Press 'C' to Create a Put Reset", 25, "#3010: a bag -> #3010: a bag", vnum_list_keys},
        {"applies", [&] { edit_applies(*bag); }, 21, 59, '8', 'f', "Press 'C' to Add a New Apply", 26,
         "Strength by 2", plain_list_keys},
    };
    for (const look_case& c : cases) {
        SCOPED_TRACE(c.what);
        run_keys("Snap Esc", c.open);
        screen_layout text, attrs;
        add_list_frame(text, attrs, c.left, 6, c.right, 20, c.frame, c.footer, c.footer_column, c.hot,
                       c.keys);
        text[8].push_back({c.left + 2, c.entry});
        attrs[8].push_back({c.left + 2, std::string(static_cast<std::size_t>(c.right - c.left - 2), 'f')});
        EXPECT_EQ(headless_snapshot(0), text_screen(text));
        EXPECT_EQ(headless_snapshot_attrs(0), attr_screen(attrs));
    }
}

namespace {

// Opens a list, Down then Enter opens the second entry's form; while the
// form waits for its key `change` runs (as the form's own edits, or any
// other change of the area, would), then Esc leaves the form. Returns the
// list as it shows itself again.
std::string list_after_form(const std::function<void()>& list, const std::function<void()>& change) {
    std::string shown;
    int step = 0;
    headless_start("Down Enter");
    headless_on_dry([&] {
        if (step++ == 0) {
            change();
        } else {
            shown = headless_screen();
            headless_on_dry({});
        }
        headless_push_key(27, "Esc");
        return true;
    });
    list();
    return shown;
}

// The entries on rows first_row.. of the screen: the text between the
// list's frame lines, without the blanks around it.
std::vector<std::string> list_rows_shown(const std::string& screen, int first_row, int count) {
    const std::string bar = "\u2551";   // the frame's vertical line
    std::vector<std::string> rows;
    for (int y = first_row; y < first_row + count; ++y) {
        std::string row = screen_row(screen, y);
        const size_t open = row.find(bar);
        const size_t close = open == std::string::npos ? open : row.find(bar, open + bar.size());
        std::string inside = close == std::string::npos ? "" : row.substr(open + bar.size(), close - open - bar.size());
        const size_t from = inside.find_first_not_of(' ');
        inside = from == std::string::npos ? "" : inside.substr(from, inside.find_last_not_of(' ') - from + 1);
        rows.push_back(inside);
    }
    return rows;
}

}  // namespace

// The list keeps its rows while it is open: what changed while a form was
// open shows when the list comes back, an edit of the open record in its
// row, a vnum out of order with the list sorted again, a record made or
// taken out elsewhere in the list.
TEST_F(records_lists, ListShowsWhatChangedWhileAFormWasOpen) {
    struct change_case {
        const char* what;
        std::function<void(area_class&)> change;
        std::vector<std::string> rows;
    };
    const std::vector<change_case> cases = {
        {"nothing", [](area_class&) {}, {"#3000: the mayor", "#3001: a fido", "#3002: a guard", ""}},
        {"the open record's name",
         [](area_class& a) { a.mobs[1]->short_desc = "a hungry fido\nsecond line"; },
         {"#3000: the mayor", "#3001: a hungry fido", "#3002: a guard", ""}},
        {"the open record's vnum, in order",
         [](area_class& a) { a.mobs[1]->vnum = 3002; },
         {"#3000: the mayor", "#3002: a fido", "#3002: a guard", ""}},
        {"the open record's vnum, out of order",
         [](area_class& a) { a.mobs[1]->vnum = 3010; },
         {"#3000: the mayor", "#3002: a guard", "#3010: a fido", ""}},
        {"a record made elsewhere",
         [](area_class& a) { a.add_mob(2999).short_desc = "a cat"; },
         {"#2999: a cat", "#3000: the mayor", "#3001: a fido", "#3002: a guard"}},
        {"a record taken out elsewhere",
         [](area_class& a) { a.remove(*a.mobs[0]); },
         {"#3001: a fido", "#3002: a guard", "", ""}},
    };
    for (const change_case& c : cases) {
        area.clear_area();
        area.number = 30;
        make_mob(area, 3002, "a guard");
        make_mob(area, 3001, "a fido");
        make_mob(area, 3000, "the mayor");
        const std::string screen = list_after_form([&] { edit_mobiles(area); }, [&] { c.change(area); });
        EXPECT_EQ(list_rows_shown(screen, 8, 4), c.rows) << c.what << "\n" << screen;
    }
}

TEST_F(records_lists, ResetListShowsTheOpenResetAsItsFormLeftIt) {
    make_mob(area, 3000, "the mayor");
    area.add_room(3001).title = "The Temple";
    area.add_room(3002).title = "The Square";
    make_reset(area, 'M', 3000, 3001);
    make_reset(area, 'M', 3000, 3001);
    const std::string screen =
        list_after_form([&] { edit_mob_resets(area); }, [&] { area.nth_mob_reset(1)->arg3 = 3002; });
    EXPECT_EQ(list_rows_shown(screen, 8, 3),
              (std::vector<std::string>{"#3000: the mayor -> #3001: The Temple", "#3000: the mayor -> #3002: The Square",
                                        ""}))
        << screen;
}

// An undo in the list takes back what the form changed, and the list shows
// the row as it was again.
TEST_F(records_lists, AnUndoInTheListShowsTheRowAsItWas) {
    make_mob(area, 3001, "a fido");
    make_mob(area, 3000, "the mayor");
    std::vector<std::string> shown;
    int step = 0;
    headless_start("Down Enter");
    headless_on_dry([&] {
        switch (step++) {
        case 0:   // in the form: the name changes, then Esc leaves it
            area.mobs[1]->short_desc = "a hungry fido";
            headless_push_key(27, "Esc");
            break;
        case 1:   // the list again: Ctrl-Z
            shown.push_back(headless_screen());
            headless_push_key(key_ctrl_z, "Ctrl-Z");
            break;
        case 2:   // the list after the undo (a message may stand on row 25)
            shown.push_back(headless_screen());
            headless_on_dry({});
            headless_push_key(27, "Esc");
            break;
        }
        return true;
    });
    edit_mobiles(area);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(list_rows_shown(shown[0], 8, 2), (std::vector<std::string>{"#3000: the mayor", "#3001: a hungry fido"}))
        << shown[0];
    EXPECT_EQ(list_rows_shown(shown[1], 8, 2), (std::vector<std::string>{"#3000: the mayor", "#3001: a fido"}))
        << shown[1];
    EXPECT_EQ(area.mobs[1]->short_desc, "a fido");
}
