// The item value forms: which form each item type opens, each form's
// layout, and the rules of its fields; the spell picker and spell names.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "records_fixture.h"

namespace {

using obj_values = records_test;

// Adds object 3020 to the area and hands back a pointer to the object the area holds, so callers
// stop using it once area.remove has taken it. The loop reads four numbers without a check, so
// `values` must hold at least four. The tests that loop remove the object after each case;
// otherwise 3020 would be added twice.
obj_class* make_obj(area_class& area, int type, std::vector<int> values) {
    auto* o = &area.add_obj(3020);
    o->item_type = type;
    for (int i = 0; i < 4; ++i) o->values[i] = values[static_cast<std::size_t>(i)];
    return o;
}

}  // namespace

TEST_F(obj_values, EachItemTypeOpensItsForm) {
    struct type_case {
        int type;
        const char* first_line;   // what row 2 of the window (its first body line) shows
    };
    // Types 3 and 4 are looked for by their second line, because their first, "1. Level:", is also
    // the first line of the spell form and could not tell the two apart. The plain form with "1.
    // Value 1:" is the fallback: it also opens for a number that is no type, such as -3.
    const type_case cases[] = {
        {1, "1. Enter number of hours:"}, {2, "1. Level:"},          {10, "1. Level:"},
        {26, "1. Level:"},                {3, "2. Maximum Charges:"}, {4, "2. Maximum Charges:"},
        {5, "1. Minimum Damage:"},        {9, "1. Armor Rating:"},   {15, "1. Maximum Weight:"},
        {17, "1. Maximum Drink Units:"},  {19, "1. Number of Hours:"}, {20, "1. Number of Coins:"},
        {0, "1. Value 1:"},               {-3, "1. Value 1:"},       {6, "1. Value 1:"},
        {7, "1. Value 1:"},               {11, "1. Value 1:"},       {14, "1. Value 1:"},
        {16, "1. Value 1:"},              {21, "1. Value 1:"},       {24, "1. Value 1:"},
        {27, "1. Value 1:"},
    };
    for (const type_case& c : cases) {
        obj_class* o = make_obj(area, c.type, {0, 0, 0, 0});
        run_keys("Snap Esc", [&] { edit_values(area, *o); });
        // The text is looked for anywhere on the screen, so this tells which form opened but not
        // where it stands; GoldenScreens checks the places.
        EXPECT_NE(headless_snapshot(0).find(c.first_line), std::string::npos)
            << "type " << c.type << "\n" << headless_snapshot(0);
        EXPECT_EQ(headless_screen(), blank_text) << "type " << c.type;   // the window is gone
        area.remove(*o);
    }
    // These types get a message instead of a form, and the key after Snap closes it. With the
    // cases above, each type from 0 to 27 is tried once.
    for (int type : {8, 12, 13, 18, 22, 23, 25}) {
        obj_class* o = make_obj(area, type, {1, 2, 3, 4});
        run_keys("Snap x", [&] { edit_values(area, *o); });
        EXPECT_NE(headless_snapshot(0).find("No Values necessary for this Item Type"), std::string::npos)
            << "type " << type;
        area.remove(*o);
    }
}

// One golden screen per value form, each opened on a blank screen.
TEST_F(obj_values, GoldenScreens) {
    (&area.add_obj(3010))->short_desc = "a key";
    struct value_at {
        // Places on the whole screen, not within the form: the first body line of a form whose top
        // is 9 is row 11.
        int row, column;
        const char* text;
    };
    struct golden {
        const char* name;
        int type;
        std::vector<int> values;
        // Calls the form directly rather than through edit_values, so a golden screen does not
        // depend on which form the item type picks.
        std::function<void(area_class&, obj_class&)> open;
        int left, top, right, bottom;
        // The ~ signs mark the hot key and do not appear on the screen, where "~1~. Level:" reads
        // "1. Level:".
        std::vector<std::string> body;
        std::vector<value_at> shown;
        // Both columns belong to the field: {11, 51, 56} is six cells, 56 - 51 + 1, of attribute
        // 'f'.
        std::vector<std::vector<int>> fields;   // {row, first column, last column}
    };
    // The values are chosen to show how each slot is read. The container's 5 is bits 1 and 4,
    // which gives Yes for Closeable and Closed and No for the other two. The damage form starts at
    // values[1] and the hours form uses values[2]. A drink's poison of 5 reads Yes as 1 would.
    // Spell -1 is "(None)", while 999, which no spell has, is shown with its number.
    const golden cases[] = {
        {"hours", 1, {0, 0, -1, 0}, [](area_class&, obj_class& o) { hours_form(o); }, 23, 9, 57, 15,
         {"~1~. Enter number of hours:", "", "(Use -1 for Infinite)"},
         {{11, 51, "-1"}}, {{11, 51, 56}}},
        {"spell", 2, {12, 2, 4, -1}, [](area_class&, obj_class& o) { spell_form(o, 1); }, 24, 8, 57, 15,
         {"~1~. Level:", "~2~. Spell:", "~3~. Spell:", "~4~. Spell:"},
         {{10, 36, "12"}, {11, 36, "armor"}, {12, 36, "blindness"}, {13, 36, "(None)"}},
         {{10, 36, 56}, {11, 36, 56}, {12, 36, 56}, {13, 36, 56}}},
        {"charges", 3, {10, 5, 3, 999}, [](area_class&, obj_class& o) { charges_form(o, 1); }, 24, 8, 57, 15,
         {"~1~. Level:", "~2~. Maximum Charges:", "~3~. Current Charges:", "~4~. Spell:"},
         {{10, 36, "10"}, {11, 46, "5"}, {12, 46, "3"}, {13, 36, "(Unknown - 999)"}},
         {{10, 36, 56}, {11, 46, 56}, {12, 46, 56}, {13, 36, 56}}},
        {"damage", 5, {0, 2, 8, 3}, [](area_class&, obj_class& o) { damage_form(o); }, 26, 9, 55, 15,
         {"~1~. Minimum Damage:", "~2~. Maximum Damage:", "~3~. Damage Type:"},
         {{11, 47, "2"}, {12, 47, "8"}, {13, 44, "slash"}},
         {{11, 47, 54}, {12, 47, 54}, {13, 44, 54}}},
        {"armor", 9, {7, 0, 0, 0}, [](area_class&, obj_class& o) { armor_form(o); }, 28, 10, 53, 14,
         {"~1~. Armor Rating:"}, {{12, 47, "7"}}, {{12, 47, 52}}},
        {"container", 15, {100, 5, 3010, 0}, [](area_class& a, obj_class& o) { container_form(a, o); }, 21, 8, 60, 17,
         {"~1~. Maximum Weight:", "~2~. Closeable?", "~3~. Closed?", "~4~. Locked?", "~5~. Pickproof?",
          "~6~. Key:"},
         {{10, 42, "100"}, {11, 37, "Yes"}, {12, 34, "Yes"}, {13, 34, "No"}, {14, 37, "No"},
          {15, 31, "#3010: a key"}},
         {{10, 42, 59}, {11, 37, 59}, {12, 34, 59}, {13, 34, 59}, {14, 37, 59}, {15, 31, 59}}},
        {"drink", 17, {20, 10, 1, 5}, [](area_class&, obj_class& o) { drink_form(o); }, 22, 9, 59, 16,
         {"~1~. Maximum Drink Units:", "~2~. Current Drink Units:", "~3~. Type of Liquid:",
          "~4~. Poison?"},
         {{11, 48, "20"}, {12, 48, "10"}, {13, 43, "beer"}, {14, 35, "Yes"}},
         {{11, 48, 58}, {12, 48, 58}, {13, 43, 58}, {14, 35, 58}}},
        {"hours and poison", 19, {24, 0, 0, 0}, [](area_class&, obj_class& o) { hours_poison_form(o); }, 27, 10,
         54, 15, {"~1~. Number of Hours:", "~2~. Poison?"}, {{12, 49, "24"}, {13, 40, "No"}},
         {{12, 49, 53}, {13, 40, 53}}},
        {"coins", 20, {1500, 0, 0, 0}, [](area_class&, obj_class& o) { coins_form(o); }, 25, 10, 55, 14,
         {"~1~. Number of Coins:"}, {{12, 47, "1500"}}, {{12, 47, 54}}},
        {"values", 0, {1, -2, 3, -4}, [](area_class&, obj_class& o) { values_form(o); }, 29, 9, 52, 16,
         {"~1~. Value 1:", "~2~. Value 2:", "~3~. Value 3:", "~4~. Value 4:"},
         {{11, 43, "1"}, {12, 43, "-2"}, {13, 43, "3"}, {14, 43, "-4"}},
         {{11, 43, 51}, {12, 43, 51}, {13, 43, 51}, {14, 43, 51}}},
    };
    for (const golden& g : cases) {
        SCOPED_TRACE(g.name);
        obj_class* o = make_obj(area, g.type, g.values);
        run_keys("Snap Esc", [&] { g.open(area, *o); });
        screen_layout text, attrs;
        add_frame(text, attrs, g.left, g.top, g.right, g.bottom, '8');
        // The body starts two cells right of the frame's left edge and two rows below its top. The
        // hours form, at 23 and 9, thus has its first line at column 25, row 11, and its third at
        // row 13.
        add_body(text, attrs, g.left + 2, g.top + 2, g.body);
        for (const value_at& v : g.shown) text[v.row].push_back({v.column, v.text});
        for (const auto& f : g.fields)
            attrs[f[0]].push_back({f[1], std::string(static_cast<std::size_t>(f[2] - f[1] + 1), 'f')});
        // Whole screens are compared, so a stray character outside the form fails the case as
        // well; the attributes are compared apart from the text, since a wrong colour leaves the
        // text the same.
        EXPECT_EQ(headless_snapshot(0), text_screen(text));
        EXPECT_EQ(headless_snapshot_attrs(0), attr_screen(attrs));
        area.remove(*o);
    }
}

TEST_F(obj_values, NumberFieldRules) {
    struct field_case {
        const char* what;
        int type;
        std::vector<int> values;
        std::string keys;   // inside the value form, before its Esc
        std::vector<int> expected;
    };
    // What is typed replaces the old number: "7" over -5 gives 7. A digit beyond the field's
    // length is dropped, so 123 as a level gives 12. Container keys flip one bit and keep the bits
    // the form does not show: 0x30 with 2 pressed twice and 3 once gives 0x34. Poison goes from
    // any other number to 0 and from 0 to 1, so a 5 that is toggled twice comes back as 1.
    const field_case cases[] = {
        {"a file's coins below 0 stay when not retyped", 20, {-5, 0, 0, 0}, "1 Enter", {-5, 0, 0, 0}},
        {"coins below 0 retyped", 20, {-5, 0, 0, 0}, "1 \"7\" Enter", {7, 0, 0, 0}},
        {"coins 32767 stay", 20, {0, 0, 0, 0}, "1 \"32767\" Enter", {32767, 0, 0, 0}},
        {"coins from a file keep their size", 20, {100000, 0, 0, 0}, "1 Esc", {100000, 0, 0, 0}},
        {"hours take -1", 1, {0, 0, 5, 0}, "1 \"-1\" Enter", {0, 0, -1, 0}},
        {"damage form leaves value 0 alone", 5, {9, 1, 2, 3}, "1 \"4\" Enter 2 \"12\" Enter",
         {9, 4, 12, 3}},
        {"level takes two digits", 2, {0, 2, 3, 4}, "1 \"123\" Enter", {12, 2, 3, 4}},
        {"plain values are signed", 0, {0, 0, 0, 0}, "1 \"-12\" Enter 4 \"9999\" Enter",
         {-12, 0, 0, 9999}},
        {"container: 2 twice leaves bit 1, others untouched", 15, {0, 0x30, 0, 0}, "2 2 3",
         {0, 0x34, 0, 0}},
        {"container bits 1 4 8 2", 15, {0, 0, 0, 0}, "2 3 4 5", {0, 15, 0, 0}},
        {"drink poison 5 -> 0 -> 1", 17, {0, 0, 0, 5}, "4", {0, 0, 0, 0}},
        {"drink poison twice", 17, {0, 0, 0, 5}, "4 4", {0, 0, 0, 1}},
        {"food poison toggles", 19, {0, 0, 0, 0}, "2", {0, 0, 0, 1}},
        {"container key none", 15, {0, 0, 77, 0}, "6 PgUp Enter", {0, 0, -1, 0}},
        {"extended keys do nothing", 15, {0, 0, 0, 0}, "Up F1 Del", {0, 0, 0, 0}},
        // Their code bytes are no keys, even those equal to the hot keys.
        {"extended keys with hot-key codes", 15, {0, 0, 0, 0}, extended_keys_with_codes("12345"),
         {0, 0, 0, 0}},
        {"extended keys with hot-key codes, drink", 17, {0, 0, 0, 0}, extended_keys_with_codes("4"),
         {0, 0, 0, 0}},
    };
    for (const field_case& c : cases) {
        obj_class* o = make_obj(area, c.type, c.values);
        // The added Esc leaves the form, so a case's keys must end with the form itself open; a
        // field or picker left open would take that Esc.
        run_keys(c.keys + " Esc", [&] { edit_values(area, *o); });
        // The four values are compared together, so a field that writes into a neighbour's slot is
        // caught too.
        EXPECT_EQ(std::vector<int>(o->values, o->values + 4), c.expected) << c.what;
        area.remove(*o);
    }
}

TEST_F(obj_values, DrinkPoisonShowsYesNo) {
    obj_class* o = make_obj(area, 17, {0, 0, 0, 5});
    // The snapshots are numbered from 0: before the first toggle, after it, and after the second,
    // with poison at 5, 0 and 1.
    run_keys("Snap 4 Snap 4 Snap Esc", [&] { edit_values(area, *o); });
    // The blank after each word is part of the check: "No" drawn over "Yes" without clearing the
    // field would leave "Nos" and not match.
    const char* shown[] = {"4. Poison? Yes ", "4. Poison? No ", "4. Poison? Yes "};
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(screen_row(headless_snapshot(i), 14).find(shown[i]), std::string::npos) << i;
}

TEST_F(obj_values, SpellPickerLeavesOutNEntriesOnlyForPotionsPillsAndWands) {
    put_list_file("SPELLS.LST", "N acid blast~ 1\nS armor~ 2\nN blindness~ 4\nS bless~ 3\nX\n");
    struct picker_case {
        int type;
        const char* keys;    // in the value form; "4" picks values[3] for types 3 and 4
        std::vector<std::string> entries;
    };
    // Types 10 and 26 are offered just the S entries, the others both kinds. The entries keep the
    // order of the list file, so bless, number 3, comes after blindness, number 4.
    const picker_case cases[] = {
        {10, "2", {"(None)", "armor", "bless"}},
        {26, "2", {"(None)", "armor", "bless"}},
        {2, "2", {"(None)", "acid blast", "armor", "blindness", "bless"}},
        {3, "4", {"(None)", "acid blast", "armor", "blindness", "bless"}},
        {4, "4", {"(None)", "acid blast", "armor", "blindness", "bless"}},
    };
    for (const picker_case& c : cases) {
        obj_class* o = make_obj(area, c.type, {0, 0, 0, 0});
        // The first Esc closes the picker without a choice, the second leaves the value form.
        run_keys(std::string(c.keys) + " Snap Esc Esc", [&] { edit_values(area, *o); });
        std::string screen = headless_snapshot(0);
        // Runs one step past the entries to see that the list ends there: for type 10 the entries
        // fill rows 8 to 10 and row 11 must be empty.
        for (std::size_t i = 0; i <= c.entries.size(); ++i) {
            std::string expected = i < c.entries.size() ? c.entries[i] : "";
            EXPECT_EQ(framed_text(screen_row(screen, 8 + static_cast<int>(i))), expected)
                << "type " << c.type << "\n" << screen;
        }
        area.remove(*o);
    }
}

TEST_F(obj_values, SpellPickerStoresTheChoiceAndOpensOnTheCurrentSpell) {
    put_list_file("SPELLS.LST", "N acid blast~ 1\nS armor~ 2\nN blindness~ 4\nS bless~ 3\nX\n");
    // Slot 2 holds 0, which would show as "(None)" by itself; the text "38" set below is what
    // makes it show as unknown.
    obj_class* o = make_obj(area, 2, {0, 4, 0, 77});
    o->spell_texts[1] = "old text";
    o->spell_texts[2] = "38";
    // Slot 1: opens on blindness, Down takes bless. Slot 2: Esc keeps it and
    // its kept text. Slot 3 (unknown 77): opens on "(None)"; Enter stores -1.
    run_keys("2 Down Enter 3 Esc 4 Snap Enter Snap Esc", [&] { edit_values(area, *o); });
    // Slot 1 gets the number the list gives bless, 3, and not its place in the picker. Slot 2
    // stays 0, as a picker left with Esc does not turn it into -1.
    EXPECT_EQ(std::vector<int>(o->values, o->values + 4), (std::vector<int>{0, 3, 0, -1}));
    EXPECT_EQ(o->spell_texts[1], std::nullopt);   // set by the builder: the file's text goes
    EXPECT_EQ(o->spell_texts[2], "38");           // left alone: kept
    // Row 8 is the picker's first entry, "(None)", and 'f' is the colour of the bar.
    EXPECT_EQ(screen_row(headless_snapshot_attrs(0), 8).substr(22, 10), std::string(10, 'f'));
    // The kept text is what the slot will save, and the form says so.
    std::string form = headless_snapshot(1);
    EXPECT_EQ(framed_text(screen_row(form, 11)), "2. Spell: bless");
    EXPECT_EQ(framed_text(screen_row(form, 12)), "3. Spell: (Unknown - 38)");
    EXPECT_EQ(framed_text(screen_row(form, 13)), "4. Spell: (None)");
    // "(None)" saves as an empty slot, which reads back as no spell.
    area.line_ends = line_end_style::lf;
    // The fields are the level and then the three spell slots: a name for the chosen spell, the
    // kept text as it was, and a blank for none. The line ends are set to lf first so that the
    // "\n" on both sides can match.
    EXPECT_NE(area_text(area).find("\n0~ bless~ 38~ ~\n"), std::string::npos) << area_text(area);
}

TEST_F(obj_values, SpellNamesAndAMissingSpellList) {
    // One slot for each way a number can show: 2 is in the list, 999 is not, and 0 counts as no
    // spell, as -1 does.
    obj_class* o = make_obj(area, 2, {5, 2, 999, 0});
    run_keys("Snap Esc", [&] { edit_values(area, *o); });
    std::string screen = headless_snapshot(0);
    EXPECT_NE(screen_row(screen, 11).find("armor"), std::string::npos);
    EXPECT_NE(screen_row(screen, 12).find("(Unknown - 999)"), std::string::npos);
    EXPECT_NE(screen_row(screen, 13).find("(None)"), std::string::npos);

    put_list_file("SPELLS.LST", "");
    // The second Snap catches the message that key 2 brings in place of the picker; x closes it
    // and Esc leaves the form.
    run_keys("Snap 2 Snap x Esc", [&] { edit_values(area, *o); });
    EXPECT_NE(screen_row(headless_snapshot(0), 11).find("(Unknown - 2)"), std::string::npos);
    EXPECT_NE(headless_snapshot(1).find("Couldn't open file: spells.lst"), std::string::npos);
    // A picker that could not open must not touch the slot, or the spell would be lost along with
    // the list.
    EXPECT_EQ(o->values[1], 2);
}

// The picker takes the first 269 spells of a longer list: the bar stops on
// the 269th.
TEST_F(obj_values, SpellPickerHoldsAtMost269Spells) {
    std::string spells;
    // Each spell's number is its place in the list, so the number stored at the end tells which
    // entry the bar stopped on.
    for (int i = 1; i <= 300; ++i) spells += "S spell" + std::to_string(i) + "~ " + std::to_string(i) + "\n";
    put_list_file("SPELLS.LST", spells + "X\n");
    obj_class* o = make_obj(area, 3, {0, 0, 0, 0});
    std::string keys = "4 ";
    // Thirty pages pass the end of 300 spells if a page moves the bar by ten entries or more, so
    // it is the picker's limit that stops it.
    for (int i = 0; i < 30; ++i) keys += "PgDn ";
    run_keys(keys + "Enter Esc", [&] { edit_values(area, *o); });
    EXPECT_EQ(o->values[3], 269);
    area.remove(*o);
}

// Two spells with one number: the picker opens on the later one, while the
// name shown is the earlier one's.
TEST_F(obj_values, ASpellNumberListedTwiceOpensOnTheLaterAndShowsTheEarlier) {
    put_list_file("SPELLS.LST", "S armor~ 2\nS one~ 5\nS uno~ 5\nS bless~ 3\nX\n");
    obj_class* o = make_obj(area, 10, {0, 5, 0, 0});
    run_keys("2 Snap Enter Esc", [&] { edit_values(area, *o); });   // the picker of the first spell
    // Enter stores 5 from either of the two entries, so the value cannot tell which one the bar
    // was on; the colours of the rows below do.
    EXPECT_EQ(o->values[1], 5);
    std::string attrs = headless_snapshot_attrs(0);
    // With "(None)" at row 8 and armor at 9, the two spells numbered 5 stand at rows 10 and 11.
    EXPECT_EQ(screen_row(attrs, 11).substr(22, 36), std::string(36, 'f'));   // "uno"
    EXPECT_EQ(screen_row(attrs, 10).substr(22, 36), std::string(36, '7'));   // "one"
    run_keys("Snap Esc", [&] { edit_values(area, *o); });
    EXPECT_EQ(framed_text(screen_row(headless_snapshot(0), 11)), "2. Spell: one");
    area.remove(*o);
}
