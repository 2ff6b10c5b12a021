// A load and a save give the game back what it read: strings to the byte,
// the resets in their order with the builder's comments among them, what
// stood after the end block, and the lines of mobiles that share a vnum.
#include <gtest/gtest.h>

#include <string>

#include "editors/area_files.h"
#include "format/primitives.h"

namespace {

std::string crlf(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

class fidelity : public ::testing::Test {
protected:
    area_class area;
    spell_table spells;   // none: no spell slots below

    void SetUp() override { area.clear_area(); }
    void TearDown() override { area.clear_area(); }

    void load(const std::string& text) {
        area.clear_area();
        text_input in(text);
        read_result r = read_area_contents(area, in);
        ASSERT_TRUE(r.ok) << r.message << " at line " << r.line;
    }
    std::string saved() const { return area_text(area, spells); }
};

// Strings whose blanks and line ends before the '~' differ from what the
// writer gives each field, in a file otherwise in the writer's own form.
const std::string odd_strings =
    "\n#AREA {5 10} Someone  The Gate ~\n"
    "\n\n#MOBILES\n"
    "#1200\nguard ~\nthe guard~\nA guard stands here.  \n\n~\nHe looks bored.\n\n\n~\n"
    "0 0 0 S\n1 0 0 0d0+0 0d0+0\n0 0\n8 Human~ 1\n"
    "#0\n\n\n#OBJECTS\n"
    "#1201\nsword~\na sword \n~\nA sword lies here.\n~\n~\n5 0 1\n0~ 0~ 0~ 0~\n1 1000 0\n"
    "E\nsword \t~\nSharp.~\n"
    "#0\n\n\n#ROOMS\n"
    "#1200\nThe Gate ~\nA gate.\n   \n~\n12 0 1\n"
    "D0\nNorth.~\ndoor ~\n1 0 1201\nD2\n\n~\n~\n0 0 1202\n"
    "E\nsign~\nRead me.\n\n~\nS\n"
    "#0\n\n\n#RESETS\nS\n\n\n#SHOPS\n0\n\n\n#SPECIALS\nS\n\n#$\n\n";

TEST_F(fidelity, UneditedStringsKeepTheirBlanksAndLineEndsAndShowWithoutThem) {
    for (const std::string& file : {odd_strings, crlf(odd_strings)}) {
        load(file);
        EXPECT_EQ(saved(), file);
        // The editors see the texts without what stood before the '~'.
        const mob_class* m = area.find_mob(1200);
        EXPECT_EQ(m->names, "guard");
        EXPECT_EQ(m->long_desc, "A guard stands here.");
        EXPECT_EQ(m->look_desc, "He looks bored.");
        const obj_class* o = area.find_obj(1201);
        EXPECT_EQ(o->short_desc, "a sword");
        EXPECT_EQ(o->extra_descs[0].keywords, "sword");
        const room_class* r = area.find_room(1200);
        EXPECT_EQ(r->title, "The Gate");
        EXPECT_EQ(r->description, "A gate.");
        EXPECT_EQ(r->exits[0].keywords, "door");
        EXPECT_EQ(r->extra_descs[0].description, "Read me.");
        EXPECT_EQ(area.area_string, "{5 10} Someone  The Gate");
    }
}

TEST_F(fidelity, AnEditedStringTakesTheFieldsUsualEndingAndTheSameTextKeepsItsOwn) {
    load(odd_strings);
    mob_class* m = area.find_mob(1200);
    m->look_desc = std::string("He looks awake.");   // edited
    m->names = std::string("guard");                 // set to the text it showed
    room_class* r = area.find_room(1200);
    r->title = std::string("The Old Gate");
    r->exits[0].keywords = opt_string(r->exits[0].keywords.str());
    const std::string t = saved();
    EXPECT_NE(t.find("#1200\nguard ~\n"), std::string::npos) << t;
    EXPECT_NE(t.find("\nHe looks awake.\n~\n"), std::string::npos) << t;
    EXPECT_NE(t.find("#1200\nThe Old Gate~\nA gate.\n   \n~\n"), std::string::npos) << t;
    EXPECT_NE(t.find("North.~\ndoor ~\n"), std::string::npos) << t;
}

// Resets of every letter in a mixed order, with whole-line comments among
// them; the comment after each reset line is the writer's own.
const std::string mixed_resets =
    "\n#AREA R~\n"
    "\n\n#MOBILES\n"
    "#1200\nguard~\nthe guard~\nA guard.\n~\nA guard.\n~\n0 0 0 S\n1 0 0 0d0+0 0d0+0\n0 0\n8 Human~ 1\n"
    "#0\n\n\n#OBJECTS\n"
    "#1201\nsword~\na sword~\nA sword.~\n~\n5 0 1\n0~ 0~ 0~ 0~\n1 1000 0\n"
    "#1202\nchest~\na chest~\nA chest.~\n~\n15 0 1\n10~ 0~ 0~ 0~\n1 1000 0\n"
    "#0\n\n\n#ROOMS\n"
    "#1200\nThe Gate~\nA gate.\n~\n12 0 1\nD0\n\n~\n~\n1 0 1200\nS\n"
    "#0\n\n\n#RESETS\n"
    "* The gate first\n"
    "O 0 1202 1 1200  * a chest -> The Gate\n"
    "M 0 1200 1 1200  * the guard -> The Gate\n"
    "*   and what he wears\n"
    "E 0 1201 1 16  * a sword\n"
    "P 0 1201 1 1202  * a sword -> a chest\n"
    "G 0 1201 1  * a sword\n"
    "D 0 1200 0 1  * The Gate\n"
    "O 0 1201 1 1200  * a sword -> The Gate\n"
    "R 0 1200 6  * The Gate\n"
    "*\n"
    "S\n\n\n#SHOPS\n0\n\n\n#SPECIALS\nS\n\n#$";

std::string letters_of(const reset_list_view& list) {
    std::string s;
    for (const reset_class* r : list) s += r->letter + std::to_string(r->arg1) + " ";
    return s;
}

TEST_F(fidelity, ResetsAndCommentsKeepTheirOrderAndTheTextAfterTheEndStays) {
    const std::string tail = "\nBuilt by Someone.\r\n  Ask before changing.\n\n";
    load(mixed_resets + tail);
    EXPECT_EQ(saved(), mixed_resets + tail);
    // Each letter's list runs in the order of the file.
    EXPECT_EQ(letters_of(area.mob_resets()), "M1200 E1201 G1201 ");
    EXPECT_EQ(letters_of(area.obj_resets()), "O1202 O1201 ");
    EXPECT_EQ(letters_of(area.put_resets()), "P1201 ");
    EXPECT_EQ(letters_of(area.door_resets()), "D1200 ");
    EXPECT_EQ(letters_of(area.r_resets()), "R1200 ");

    // A file that ends right at "#$" (whose boot the game never ends) gets
    // a line end there; a new area ends with two line ends (CR LF ones, a
    // new area's).
    load(mixed_resets);
    EXPECT_EQ(saved(), mixed_resets + "\n");
    area.clear_area();
    const std::string fresh = saved();
    EXPECT_EQ(fresh.substr(fresh.size() - 6), "#$\r\n\r\n");
}

TEST_F(fidelity, NewResetsGoToTheEndAndANewEquipmentResetRightAfterItsMobile) {
    load(mixed_resets);
    auto* o = &area.add_reset('O');
    o->arg1 = 1202;
    o->arg3 = 1200;
    // The give reset made in the mobile reset form comes first in its group,
    // before the put reset that stands between the mobile and its equipment.
    auto* g = &area.insert_reset_after(*area.mob_resets().front(), 'G');
    g->arg1 = 1202;
    area.remove(*area.put_resets().front());
    const std::string t = saved();
    const std::string expected =
        "#RESETS\n"
        "* The gate first\n"
        "O 0 1202 1 1200  * a chest -> The Gate\n"
        "M 0 1200 1 1200  * the guard -> The Gate\n"
        "G 0 1202 1  * a chest\n"
        "*   and what he wears\n"
        "E 0 1201 1 16  * a sword\n"
        "G 0 1201 1  * a sword\n"
        "D 0 1200 0 1  * The Gate\n"
        "O 0 1201 1 1200  * a sword -> The Gate\n"
        "R 0 1200 6  * The Gate\n"
        "*\n"
        "O 0 1202 1 1200  * a chest -> The Gate\n"
        "S\n";
    EXPECT_NE(t.find(expected), std::string::npos) << t;
    EXPECT_EQ(letters_of(area.mob_resets()), "M1200 G1202 E1201 G1201 ");
}

// Two mobiles with one vnum, each with its own shop, special and game line.
const std::string shared_vnum =
    "\n#AREA S~\n"
    "\n\n#MOBILES\n"
    "#10\nfirst~\nfirst~\nFirst.\n~\nFirst.\n~\n0 0 0 S\n1 0 0 0d0+0 0d0+0\n0 0\n8 Human~ 1\n"
    "#10\nsecond~\nsecond~\nSecond.\n~\nSecond.\n~\n0 0 0 S\n1 0 0 0d0+0 0d0+0\n0 0\n8 Human~ 1\n"
    "#0\n\n\n#OBJECTS\n#0\n\n\n#ROOMS\n#0\n\n\n#RESETS\n"
    "S\n\n\n#SHOPS\n"
    "10  1 0 0 0 0  100 100  0 23  * first\n"
    "10  2 0 0 0 0  100 100  0 23  * second\n"
    "0\n\n\n#SPECIALS\n"
    "M 10 spec_a  * first\n"
    "M 10 spec_b  * second\n"
    "S\n\n#GAMES\n"
    "M 10 game_a~  1 2 3  * first\n"
    "M 10 game_b~  4 5 6  * second\n"
    "S\n\n#$\n\n";

TEST_F(fidelity, MobilesSharingAVnumKeepTheirOwnShopSpecialAndGameLines) {
    load(shared_vnum);
    const mob_class* first = area.mobs[0];
    const mob_class* second = area.mobs[1];
    ASSERT_EQ(first->short_desc, "first");
    ASSERT_EQ(second->short_desc, "second");
    EXPECT_EQ(first->shop->buy_types[0], 1);
    EXPECT_EQ(second->shop->buy_types[0], 2);
    EXPECT_EQ(first->spec_fun, "spec_a");
    EXPECT_EQ(second->spec_fun, "spec_b");
    EXPECT_EQ(first->game->game_fun, "game_a");
    EXPECT_EQ(second->game->game_fun, "game_b");
    EXPECT_EQ(saved(), shared_vnum);

    // A line beyond the mobiles of its vnum replaces the last one's, as the
    // game keeps the last line of a mobile.
    std::string three = shared_vnum;
    three.insert(three.find("0\n\n\n#SPECIALS"), "10  3 0 0 0 0  100 100  0 23  * third\n");
    area.clear_area();
    text_input in(three);
    read_result r = read_area_contents(area, in);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(area.mobs[0]->shop->buy_types[0], 1);
    EXPECT_EQ(area.mobs[1]->shop->buy_types[0], 3);
    EXPECT_EQ(r.report.duplicates_last_wins, 1);
}

}  // namespace
