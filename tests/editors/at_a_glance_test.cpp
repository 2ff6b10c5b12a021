// What the forms show of a record without opening anything: the set flags
// by name, the item values with their meaning, the shop's profits, "+N more"
// under lists that do not fit and the mark of one-line texts that go on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "records_fixture.h"
#include "area_test_fixture.h"
#include "editors/area_files.h"

namespace {

using glance = records_test;

const std::string mark = "»";

// The item values of an object of `type` as the object form shows them.
std::string values_text(area_class& area, int type, std::vector<int> values) {
    obj_class& o = area.add_obj(3020);
    o.item_type = type;
    for (int i = 0; i < 4; ++i) o.values[i] = values[static_cast<std::size_t>(i)];
    std::string text = item_values_text(o);
    area.remove(o);
    return text;
}

}  // namespace

TEST_F(glance, ItemValuesReadWithTheMeaningOfTheItemType) {
    // Spells of the shipped list: 2 armor, 41 fireball, 49 identify.
    struct values_case {
        int type;
        std::vector<int> values;
        const char* text;
    };
    const values_case cases[] = {
        {1, {0, 0, 24, 0}, "hours 24"},
        {1, {7, 7, -1, 7}, "hours infinite"},
        {1, {0, 0, -2, 0}, "hours -2"},
        {2, {12, 49, 0, -1}, "level 12, spells: identify, (None), (None)"},
        {10, {3, 2, 41, 999}, "level 3, spells: armor, fireball, (Unknown - 999)"},
        {26, {1, 0, 0, 2}, "level 1, spells: (None), (None), armor"},
        {3, {10, 5, 3, 41}, "level 10, charges 3 of 5, spell: fireball"},
        {4, {20, 8, 8, 0}, "level 20, charges 8 of 8, spell: (None)"},
        {5, {0, 3, 6, 3}, "damage 3 to 6, slash"},
        {5, {9, 1, 2, 77}, "damage 1 to 2, (Unknown)"},
        {9, {5, 1, 2, 3}, "armor 5"},
        {15, {50, 1, 3123, 0}, "capacity 50, closeable, key #3123"},
        {15, {50, 15, -1, 0}, "capacity 50, closeable, closed, locked, pickproof"},
        {15, {0, 4 | 16, 0, 0}, "capacity 0, closed"},
        {17, {20, 10, 1, 0}, "units 10 of 20, beer"},
        {17, {20, 0, 0, 5}, "units 0 of 20, water, poisoned"},
        {19, {5, 0, 0, 0}, "hours 5"},
        {19, {5, 0, 0, 1}, "hours 5, poisoned"},
        {20, {500, 0, 0, 0}, "coins 500"},
        {20, {-100, 0, 0, 0}, "coins -100"},
        {0, {1, 2, 3, 4}, "values 1, 2, 3, 4"},
        {24, {-1, 0, 0, 0}, "values -1, 0, 0, 0"},
        {27, {0, 0, 0, 0}, "values 0, 0, 0, 0"},
        {-3, {0, 0, 0, 9}, "values 0, 0, 0, 9"},
    };
    for (const values_case& c : cases)
        EXPECT_EQ(values_text(area, c.type, c.values), c.text) << "type " << c.type;
    for (int type : {8, 12, 13, 18, 22, 23, 25})
        EXPECT_EQ(values_text(area, type, {1, 2, 3, 4}), "(not used)") << "type " << type;

    // A spell text from the file that the spell list does not name shows as
    // it will be saved.
    obj_class& o = area.add_obj(3021);
    o.item_type = 10;
    o.values[0] = 5;
    o.spell_texts[1] = "pass wall";
    EXPECT_EQ(item_values_text(o), "level 5, spells: (Unknown - pass wall), (None), (None)");
    // Without a spell list the numbers still show.
    put_list_file("SPELLS.LST", "");
    o.spell_texts.reset(1);
    o.values[1] = 49;
    EXPECT_EQ(item_values_text(o), "level 5, spells: (Unknown - 49), (None), (None)");
}

TEST_F(glance, MobileFormNamesItsFlags) {
    mob_class* m = &area.add_mob(3000);
    m->names = "mayor major of midgaard town hall and keeper of the keys of the city gate";
    m->short_desc = "the mayor";
    // A long description of more than its two rows.
    m->long_desc = std::string(100, 'a') + " " + std::string(100, 'b') + "\n";
    m->level = 20;
    m->affect_flags = 8 | 128 | (1u << 30);
    m->action_flags = 1 | 2 | 4 | 32 | 64 | 128 | 256 | 512 | 1024 | 2048;
    run_keys("Snap Esc", [&] { edit_mobile(area, *m); });

    screen_layout text{
        {1, {{50, "'!' to Copy, '*' to Delete"}}},
        {2, {{1, "Vnum: 3000"}}},
        {4, {{1, "1. Names: mayor major of midgaard town hall and keeper of the keys of the city " + mark}}},
        {6, {{1, "2. Short Description: the mayor"}}},
        {8, {{1, "3. Long Description:"}}},
        {9, {{1, std::string(80, 'a')}}},
        {10, {{1, std::string(20, 'a') + " " + std::string(58, 'b') + mark}}},
        {11, {{1, "4. Level: 20"}, {30, "5. Alignment: 0"}, {61, "6. Sex: Male"}}},
        {13, {{1, "7. Affect Flags"}, {25, "8. Action Flags"}, {47, "R. Race: Human"}}},
        {14, {{1, "Affects: Detect Invisible, Sanctuary, (Unknown - 1073741824)"}}},
        {15, {{1, "9. Special Function: (None)"}}},
        {16, {{1, "Actions: Is NPC, Sentinel, Scavenger, Aggressive, Stay in Area, Wimpy, Pet, T..."}}},
        {17, {{1, "0. Look Description:"}}},
    };
    EXPECT_EQ(headless_snapshot(0), text_screen(text));
    const std::string attrs = headless_snapshot_attrs(0);
    // The marks in yellow, the captions in the labels' cyan.
    EXPECT_EQ(cols(screen_row(attrs, 4), 79, 80), "fe");
    EXPECT_EQ(cols(screen_row(attrs, 10), 79, 80), "fe");
    EXPECT_EQ(cols(screen_row(attrs, 14), 1, 12), "33333333" "7fff");
    EXPECT_EQ(cols(screen_row(attrs, 16), 1, 80), "333333337" + std::string(71, 'f'));
}

TEST_F(glance, MobileFlagsFollowThePicker) {
    mob_class* m = &area.add_mob(3000);
    // "7" opens the affects picker: Enter on "Blind" sets it, Esc leaves.
    run_keys("Snap 7 Enter Esc Snap Esc", [&] { edit_mobile(area, *m); });
    EXPECT_EQ(m->affect_flags, 1u);
    EXPECT_EQ(screen_row(headless_snapshot(0), 14), "Affects: (None)");
    EXPECT_EQ(screen_row(headless_snapshot(1), 14), "Affects: Blind");
}

TEST_F(glance, ObjectFormShowsValuesFlagsAndCountsWhatDoesNotFit) {
    obj_class* o = &area.add_obj(3010);
    o->names = "chest";
    o->short_desc = "a heavy chest";
    o->long_desc = "A chest stands here.";
    o->item_type = 15;
    o->values[0] = 50;
    o->values[1] = 1 | 8;
    o->values[2] = 3123;
    o->flags = 1 | 2 | 64 | 512 | 1024 | 2048 | 4096 | 32768 | 65536;
    o->wear_flags = 1 | 16384;
    // Ten applies and nine extra descriptions for the nine rows 17 to 25.
    for (int i = 0; i < 10; ++i) o->applies.push_back({1, i + 1});
    o->applies.back().modifier = -5;
    for (int i = 1; i <= 9; ++i) o->extra_descs.emplace_back().keywords = "chest" + std::to_string(i);
    // Keywords too long for columns 41 to 80, and keywords of two lines.
    o->extra_descs[0].keywords = "chest oak iron-bound heavy old dusty locked box";
    o->extra_descs[1].keywords = "lid\nhinge";
    run_keys("Snap Esc", [&] { edit_object(area, *o); });

    screen_layout text{
        {1, {{63, "'*' to Delete"}}},
        {2, {{1, "Vnum: 3010"}}},
        {4, {{1, "1. Names: chest"}}},
        {6, {{1, "2. Short Description: a heavy chest"}}},
        {8, {{1, "3. Long Description:"}}},
        {9, {{1, "A chest stands here."}}},
        {11, {{1, "4. Item Type: Container"}, {41, "5. Weight: 5"}}},
        {12, {{1, "Values: capacity 50, closeable, locked, key #3123"}}},
        {13, {{1, "6. Flags"}, {27, "7. Wear Flags"}, {54, "8. Values"}}},
        {14, {{1, "Flags:  Glow, Hum, Magic, Anti-Good, Anti-Evil, Anti-Neutral, No Remove, Vamp..."}}},
        {15, {{1, "Wear:   Take, Hold"}}},
        {16, {{1, "9. Applies"}, {41, "0. Extra Descriptions"}}},
        {17, {{1, "Strength by 1"}, {41, "chest oak iron-bound heavy old dusty lo" + mark}}},
        {18, {{1, "Strength by 2"}, {41, "lid" + std::string(36, ' ') + mark}}},
    };
    for (int i = 3; i <= 8; ++i)
        text[16 + i] = {{1, "Strength by " + std::to_string(i)}, {41, "chest" + std::to_string(i)}};
    // Nine extra descriptions fit; of ten applies the last row counts two.
    text[25] = {{1, "+2 more"}, {41, "chest9"}};
    EXPECT_EQ(headless_snapshot(0), text_screen(text));
    const std::string attrs = headless_snapshot_attrs(0);
    EXPECT_EQ(cols(screen_row(attrs, 12), 1, 9), "33333337f");
    EXPECT_EQ(cols(screen_row(attrs, 25), 1, 40), std::string(39, 'e') + "7");
    EXPECT_EQ(cols(screen_row(attrs, 17), 80, 80), "e");

    // One more extra description: now that column counts too.
    o->extra_descs.emplace_back().keywords = "chest10";
    run_keys("Snap Esc", [&] { edit_object(area, *o); });
    EXPECT_EQ(screen_row(headless_snapshot(0), 24), "Strength by 8                           chest8");
    EXPECT_EQ(screen_row(headless_snapshot(0), 25), "+2 more                                 +2 more");
}

TEST_F(glance, ObjectValuesFollowTheValueFormAndTheItemType) {
    obj_class* o = &area.add_obj(3010);   // a new object: a weapon, values 0
    // "8" opens the damage form: minimum 3, maximum 6, type "slash" (the
    // fourth entry); then "4" makes it a container (the eleventh type).
    run_keys("Snap 8 1 \"3\" Enter 2 \"6\" Enter 3 Down Down Down Enter Esc Snap "
             "4 PgUp PgUp Down Down Down Down Down Down Down Down Down Down Enter Snap Esc",
             [&] { edit_object(area, *o); });
    EXPECT_EQ(screen_row(headless_snapshot(0), 12), "Values: damage 0 to 0, hit");
    EXPECT_EQ(screen_row(headless_snapshot(1), 12), "Values: damage 3 to 6, slash");
    // The numbers stay and are read as a container's.
    EXPECT_EQ(screen_row(headless_snapshot(2), 12), "Values: capacity 0, closeable, pickproof, key #6");
}

TEST_F(glance, RoomFormNamesItsFlagsAndCountsExtraDescriptions) {
    room_class* r = &area.add_room(3001);
    r->title = "The Temple Of Midgaard, where the priests keep the great altar of the gods";
    r->sector = 0;
    r->flags = 4 | 8 | 1024 | 256;
    for (int i = 1; i <= 14; ++i) r->extra_descs.emplace_back().keywords = "plaque" + std::to_string(i);
    r->extra_descs[0].keywords = "plaque brass temple wall sign";
    r->exits[dir_north].to_room = 3001;   // an exit line too long for its row
    run_keys("Snap Esc", [&] { edit_room(area, *r); });

    const std::string s = headless_snapshot(0);
    EXPECT_EQ(screen_row(s, 4), "1. Room Title: The Temple Of Midgaard, where the priests keep the great altar o" + mark);
    EXPECT_EQ(screen_row(s, 13), "3. Sector Type: Inside               4. Flags          5. Extra Descriptions");
    EXPECT_EQ(screen_row(s, 14), "Flags: No Mobiles, Indoors, Safe, (Unknown - 256)      plaque brass temple wall" + mark);
    EXPECT_EQ(screen_row(s, 15), "Exits:                                                 plaque2");
    EXPECT_EQ(screen_row(s, 16), "N. North -> #3001: The Temple Of Midgaard, where the " + mark + " plaque3");
    EXPECT_EQ(screen_row(s, 17), "E.  East -> (None)                                     plaque4");
    EXPECT_EQ(screen_row(s, 24), "                                                       plaque11");
    // Twelve rows from 14 to 25: eleven keywords and a count of the rest.
    EXPECT_EQ(screen_row(s, 25), "                                                       +3 more");

    // Flags too long for columns 8 to 54 are cut there, clear of the
    // keywords column.
    r = &area.add_room(3002);
    r->flags = 1 | 4 | 8 | 16 | 512 | 1024 | 2048 | 4096;
    for (int i = 1; i <= 12; ++i) r->extra_descs.emplace_back().keywords = "plaque" + std::to_string(i);
    run_keys("Snap Esc", [&] { edit_room(area, *r); });
    const std::string t = headless_snapshot(0);
    EXPECT_EQ(screen_row(t, 14), "Flags: Dark, No Mobiles, Indoors, Underground, Priv... plaque1");
    EXPECT_EQ(screen_row(t, 25), "                                                       plaque12");
}

TEST_F(glance, ShopWindowShowsAndEditsTheProfits) {
    mob_class* k = &area.add_mob(3001);
    k->short_desc = "the baker";
    k->shop = std::make_unique<shop_rec>();
    k->shop->close_hour = 23;
    k->shop->profit_buy = 150;
    k->shop->profit_sell = 75;
    // "8": four digits typed, three taken; "9": a 0 cannot be extended; a
    // field left at once keeps its value.
    run_keys("Snap 8 \"1234\" Enter Snap 9 \"05\" Enter Snap 8 Enter 9 Esc Snap Esc",
             [&] { EXPECT_EQ(edit_shop(area, *k), 0); });
    EXPECT_EQ(k->shop->profit_buy, 123);
    EXPECT_EQ(k->shop->profit_sell, 0);
    const char* rows[] = {
        "               ║ 8. Buy Profit: 150     9. Sell Profit: 75      ║",
        "               ║ 8. Buy Profit: 123     9. Sell Profit: 75      ║",
        "               ║ 8. Buy Profit: 123     9. Sell Profit: 0       ║",
        "               ║ 8. Buy Profit: 123     9. Sell Profit: 0       ║",
    };
    for (int i = 0; i < 4; ++i) EXPECT_EQ(screen_row(headless_snapshot(i), 18), rows[i]) << "snap " << i;
    // The labels as the window's own lines: hot keys light red on grey,
    // values white over their fields.
    EXPECT_EQ(cols(screen_row(headless_snapshot_attrs(0), 18), 16, 64),
              "f7cc" + std::string(13, '7') + std::string(7, 'f') + "7cc" + std::string(14, '7') +
                  std::string(7, 'f') + "7");
    // The window puts back what it covered, and a save writes the profits.
    EXPECT_EQ(headless_screen(), blank_text);
    area.number = 30;
    EXPECT_NE(area_text(area).find("3001  0 0 0 0 0  123 0  0 23  * the baker"), std::string::npos) << area_text(area);
}
