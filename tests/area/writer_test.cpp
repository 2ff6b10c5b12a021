// The area writer: exact file text from small models.
#include <gtest/gtest.h>

#include <string>

#include "editors/area_files.h"

namespace {

spell_table test_spells() {
    spell_table t;
    t.opened = true;
    t.entries.push_back({'A', "sanctuary", 36});
    t.entries.push_back({'A', "bless", 3});
    t.entries.push_back({'A', "cure light", 16});
    t.build_index();
    return t;
}

class writer_test : public ::testing::Test {
protected:
    area_class area;
    spell_table spells = test_spells();
    void SetUp() override {
        area.clear_area();
        area.number = 30;
        area.line_ends = line_end_style::lf;
    }
    std::string text() const { return area_text(area, spells); }
};

// The blocks every area has, around a middle that differs by test.
std::string frame(const std::string& head, const std::string& rest) {
    return head + rest;
}

const char* const empty_tail =
    "\n\n#MOBILES\n#0\n\n\n#OBJECTS\n#0\n\n\n#ROOMS\n#0\n\n\n#RESETS\n"
    "S\n\n\n#SHOPS\n0\n\n\n#SPECIALS\nS\n\n#$\n\n";

TEST_F(writer_test, EmptyAreaHasShopsAndSpecialsButNoHelpsRecallOrGames) {
    area.area_string = "{ 5 35} Someone  The Plains";
    EXPECT_EQ(text(), frame("\n#AREA { 5 35} Someone  The Plains~\n", empty_tail));
}

TEST_F(writer_test, LineEndsFollowTheAreaStyle) {
    area.area_string = "X";
    area.line_ends = line_end_style::crlf;
    std::string expected = "\r\n#AREA X~\r\n";
    for (const char* p = empty_tail; *p; ++p) {
        if (*p == '\n') expected += '\r';
        expected += *p;
    }
    EXPECT_EQ(text(), expected);
    // A newly made area writes CR LF.
    area_class fresh;
    EXPECT_EQ(fresh.line_ends, line_end_style::crlf);
}

TEST_F(writer_test, RecallBlockOnlyWhenTheAreaHasOne) {
    area.area_string = "A";
    area.recall = 3001;
    EXPECT_EQ(text(), frame("\n#AREA A~\n\n\n#RECALL  3001\n", empty_tail));
    // -105 is the same 16-bit pattern as no_recall: no block for either.
    for (int none : {no_recall, -105}) {
        area.recall = none;
        EXPECT_EQ(text(), frame("\n#AREA A~\n", empty_tail)) << none;
    }
}

TEST_F(writer_test, HelpsKeepListOrder) {
    area.area_string = "H";
    auto* first = &area.add_help(-1);
    first->keywords = "SUMMARY";
    first->text = "First line.\nSecond line.";
    auto* second = &area.add_help(5);
    second->keywords = "'A B' C";
    second->text = "More.";
    ASSERT_EQ(area.helps.front(), first);
    EXPECT_EQ(text(), frame("\n#AREA H~\n\n\n#HELPS\n"
                            "-1 SUMMARY~\nFirst line.\nSecond line.\n~\n"
                            "5 'A B' C~\nMore.\n~\n"
                            "0 $~\n",
                            empty_tail));
}

TEST_F(writer_test, HelpFileIsWrittenAsHelpsAlone) {
    // A file of help entries only had no "#AREA", and the game refuses a
    // "#RESETS" block before one: the helps and the end mark, nothing else.
    auto* h = &area.add_help(0);
    h->keywords = "X";
    h->text = "Y";
    EXPECT_EQ(text(), "\n\n#HELPS\n0 X~\nY\n~\n0 $~\n\n\n#$\n\n");
    // With a record, a reset or a recall the game needs the line, empty or not,
    // and every block follows.
    area.add_room(5);
    EXPECT_EQ(text().rfind("\n#AREA ~\n", 0), 0u);
    EXPECT_NE(text().find("#RESETS"), std::string::npos);
    area.clear_area();
    area.line_ends = line_end_style::lf;
    (&area.add_help(0))->keywords = "X";
    area.add_reset('O');
    EXPECT_EQ(text().rfind("\n#AREA ~\n", 0), 0u);
    area.clear_area();
    area.line_ends = line_end_style::lf;
    (&area.add_help(0))->keywords = "X";
    area.recall = 3001;
    EXPECT_EQ(text().rfind("\n#AREA ~\n", 0), 0u);
}

TEST_F(writer_test, EveryRecordTemplate) {
    area.area_string = "Area";

    auto* mob = &area.add_mob(3000);
    mob->names = "wizard";
    mob->short_desc = "the wizard";
    mob->long_desc = "A wizard walks around.";
    mob->look_desc = "He looks old.\nVery old.";
    mob->race = "Elf";
    mob->action_flags = 4294967295u;
    mob->affect_flags = 40;
    mob->alignment = -350;
    mob->level = 133904;
    mob->sex = 2;
    mob->spec_fun = "spec_cast_mage";
    mob->shop = std::make_unique<shop_rec>();
    mob->shop->buy_types[0] = 2;
    mob->shop->buy_types[1] = 10;
    mob->shop->profit_buy = 105;
    mob->shop->profit_sell = 15;
    mob->shop->open_hour = 6;
    mob->shop->close_hour = 22;
    mob->game = std::make_unique<game_rec>();
    mob->game->owner = 3000;
    mob->game->game_fun = "game_u_l_t";
    mob->game->value0 = 3000000000u;
    mob->game->value1 = 100000;
    mob->game->value2 = -5;

    auto* scroll = &area.add_obj(3001);
    scroll->names = "scroll";
    scroll->short_desc = "a scroll";
    scroll->long_desc = "A scroll lies here.";
    scroll->action_desc = "You read the scroll.";
    scroll->item_type = 2;
    scroll->flags = 64;
    scroll->wear_flags = 16385;
    scroll->values[0] = 12;
    scroll->values[1] = 36;   // sanctuary
    scroll->values[2] = 0;    // kept text below
    scroll->spell_texts[2] = "38";
    scroll->values[3] = 99;   // no such spell: written as its digits
    scroll->weight = 50000;
    scroll->applies.push_back({18, -2});
    scroll->extra_descs.push_back({std::string("scroll runes"), std::string("Runes.")});

    auto* coins = &area.add_obj(3002);
    coins->item_type = 20;
    coins->values[0] = 100000;
    coins->values[3] = -1;
    auto* wand = &area.add_obj(3003);
    wand->item_type = 3;
    wand->values[0] = 10;
    wand->values[1] = 5;
    wand->values[2] = 5;
    wand->values[3] = 3;   // bless
    wand->spell_texts[0] = "ignored";   // slot 0 of a wand is a number

    auto* room = &area.add_room(3054);
    room->title = "The Temple";
    room->description = "A big temple.";
    room->flags = 1024;
    room->sector = 0;
    room->exits[0].to_room = 133904;
    room->exits[0].keywords = "door";
    room->exits[0].door_type = 1;
    room->exits[0].key = 3002;
    room->exits[0].description = "A door.";
    room->exits[2].keywords = "gate";   // no destination, no description: left out
    room->exits[2].door_type = 1;
    room->exits[5].description = "A pit.";   // no destination but a description

    auto add = [this](char letter, int a1, int a2, int a3) {
        auto* r = &area.add_reset(letter);
        r->arg1 = a1;
        r->arg2 = a2;
        r->arg3 = a3;
    };
    add('M', 3000, 5, 3054);
    add('E', 3001, 1, 16);
    add('G', 3002, 1, -1);
    add('M', 1200, 1, 3001);   // neither mobile nor room exist
    add('O', 3002, 1, 3054);
    add('P', 3002, 1, 3001);
    add('D', 3054, 0, 2);
    add('R', 3054, 6, -1);

    // Newest records sit at the head: order them as a load would.
    area.sort_objs();

    const std::string expected =
        "\n#AREA Area~\n"
        "\n\n#MOBILES\n"
        "#3000\nwizard~\nthe wizard~\nA wizard walks around.\n~\nHe looks old.\nVery old.\n~\n"
        "4294967295 40 -350 S\n133904 0 0 0d0+0 0d0+0\n0 0\n8 Elf~ 2\n"
        "#0\n\n\n#OBJECTS\n"
        "#3001\nscroll~\na scroll~\nA scroll lies here.~\nYou read the scroll.~\n2 64 16385\n"
        "12~ sanctuary~ 38~ 99~\n50000 1000 0\nA\n18 -2\nE\nscroll runes~\nRunes.\n~\n"
        "#3002\n~\n~\n~\n~\n20 0 1\n100000~ 0~ 0~ -1~\n5 1000 0\n"
        "#3003\n~\n~\n~\n~\n3 0 1\n10~ 5~ 5~ bless~\n5 1000 0\n"
        "#0\n\n\n#ROOMS\n"
        "#3054\nThe Temple~\nA big temple.\n~\n30 1024 0\n"
        "D0\nA door.\n~\ndoor~\n1 3002 133904\n"
        "D5\nA pit.\n~\n~\n0 0 0\n"
        "S\n"
        "#0\n\n\n#RESETS\n"
        "M 0 3000 5 3054  * the wizard -> The Temple\n"
        "E 0 3001 1 16  * a scroll\n"
        "G 0 3002 1  * \n"
        "M 0 1200 1 3001  * ?????? -> ??????\n"
        "O 0 3002 1 3054  *  -> The Temple\n"
        "P 0 3002 1 3001  *  -> a scroll\n"
        "D 0 3054 0 2  * The Temple\n"
        "R 0 3054 6  * The Temple\n"
        "S\n\n\n#SHOPS\n"
        "3000  2 10 0 0 0  105 15  6 22  * the wizard\n"
        "0\n\n\n#SPECIALS\n"
        "M 3000 spec_cast_mage  * the wizard\n"
        "S\n\n#GAMES\n"
        "M 3000 game_u_l_t~  3000000000 100000 -5  * the wizard\n"
        "S\n\n#$\n\n";
    EXPECT_EQ(text(), expected);
}

TEST_F(writer_test, AbsentTextsAndRace) {
    area.area_string = std::nullopt;
    auto* mob = &area.add_mob(100);
    mob->race = std::nullopt;
    std::string t = text();
    EXPECT_NE(t.find("\n#AREA ~\n"), std::string::npos);
    EXPECT_NE(t.find("#100\n~\n~\n\n~\n\n~\n0 0 0 S\n1 0 0 0d0+0 0d0+0\n0 0\n8 Human~ 1\n#0\n"),
              std::string::npos)
        << t;
}

TEST_F(writer_test, CommentNamesStopAtTheirFirstLineEnd) {
    area.area_string = "C";
    auto* room = &area.add_room(10);
    room->title = "Upper\nLower";
    auto* obj = &area.add_obj(11);
    obj->short_desc = "a box\r\nwith a lid";
    auto* mob = &area.add_mob(12);
    mob->short_desc = "\nhidden";
    mob->spec_fun = "spec_x";
    mob->shop = std::make_unique<shop_rec>();
    auto* r = &area.add_reset('P');
    r->arg1 = 11;
    r->arg3 = 11;
    r = &area.add_reset('R');
    r->arg1 = 10;
    r->arg2 = 2;
    std::string t = text();
    EXPECT_NE(t.find("P 0 11 1 11  * a box -> a box\nR 0 10 2  * Upper\nS\n"), std::string::npos)
        << t;
    EXPECT_NE(t.find("12  0 0 0 0 0  100 100  0 0  * \n0\n"), std::string::npos) << t;
    EXPECT_NE(t.find("M 12 spec_x  * \nS\n"), std::string::npos) << t;
}

TEST_F(writer_test, CommentsNameTheFirstRecordOfADuplicateVnum) {
    area.area_string = "D";
    auto* later = &area.add_room(20);
    later->title = "second";
    auto* earlier = &area.add_room(20);   // now at the head
    earlier->title = "first";
    auto* r = &area.add_reset('D');
    r->arg1 = 20;
    EXPECT_NE(text().find("D 0 20 1 0  * first\n"), std::string::npos);
}

TEST_F(writer_test, AMobilesOwnLinesNameItselfWhenAnotherSharesItsVnum) {
    // Resets name the first record of a vnum; a shop, special or game line
    // belongs to its mobile and names that one.
    area.area_string = "T";
    auto* later = &area.add_mob(30);
    later->short_desc = "the second\nof two";
    auto* earlier = &area.add_mob(30);   // now at the head
    earlier->short_desc = "the first";
    for (mob_class* m : {earlier, later}) {
        m->shop = std::make_unique<shop_rec>();
        m->spec_fun = "spec_x";
        m->game = std::make_unique<game_rec>();
        m->game->game_fun = "game_y";
    }
    auto* r = &area.add_reset('M');
    r->arg1 = 30;
    std::string t = text();
    EXPECT_NE(t.find("M 0 30 1 0  * the first -> ??????\n"), std::string::npos) << t;
    EXPECT_NE(t.find("#SHOPS\n30  0 0 0 0 0  100 100  0 0  * the first\n"
                     "30  0 0 0 0 0  100 100  0 0  * the second\n0\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("#SPECIALS\nM 30 spec_x  * the first\nM 30 spec_x  * the second\nS\n"), std::string::npos)
        << t;
    EXPECT_NE(t.find("#GAMES\nM 30 game_y~  0 0 0  * the first\nM 30 game_y~  0 0 0  * the second\nS\n"),
              std::string::npos)
        << t;
}

TEST_F(writer_test, KeptLinesOfAbsentMobilesGoBeforeTheAreasOwn) {
    area.area_string = "O";
    shop_rec kept;
    kept.keeper = 306;
    kept.buy_types[0] = 5;
    kept.profit_buy = 150;
    kept.profit_sell = 50;
    kept.close_hour = 23;
    area.orphan_shops.push_back(kept);
    area.orphan_specials.push_back({307, std::string("spec_fido")});
    game_rec game;
    game.owner = 308;
    game.game_fun = "game_seven";
    game.value0 = 7;
    area.orphan_games.push_back(game);
    auto* mob = &area.add_mob(400);
    mob->short_desc = "own";
    mob->spec_fun = "spec_thief";
    std::string t = text();
    EXPECT_NE(t.find("#SHOPS\n306  5 0 0 0 0  150 50  0 23  * ??????\n0\n"), std::string::npos) << t;
    EXPECT_NE(t.find("#SPECIALS\nM 307 spec_fido  * ??????\nM 400 spec_thief  * own\nS\n\n"
                     "#GAMES\nM 308 game_seven~  7 0 0  * ??????\nS\n\n#$\n\n"),
              std::string::npos)
        << t;
}

TEST_F(writer_test, ASpellSlotSetSinceLoadingIsWrittenByName) {
    area.area_string = "S";
    auto* potion = &area.add_obj(50);
    potion->item_type = 10;
    potion->spell_texts[1] = "unknown spell";
    potion->spell_texts[2] = "0";
    potion->set_value(1, 16);
    std::string t = text();
    EXPECT_NE(t.find("\n0~ cure light~ 0~ ~\n"), std::string::npos) << t;
}

// A spell number the list does not name keeps its digits in the file (they
// read back as the slot's kept text); 0 or less (the picker's "(None)" is
// -1) is no spell, the empty name.
TEST_F(writer_test, AnUnnamedSpellNumberIsWrittenAsItsDigitsAndNoSpellAsAnEmptySlot) {
    area.area_string = "S";
    auto* scroll = &area.add_obj(51);
    scroll->item_type = 2;
    scroll->values[0] = 12;
    scroll->values[1] = 77;
    scroll->values[2] = 3;
    scroll->values[3] = 0;
    auto* wand = &area.add_obj(52);
    wand->item_type = 3;
    wand->values[3] = -1;
    std::string t = text();
    EXPECT_NE(t.find("\n12~ 77~ bless~ ~\n"), std::string::npos) << t;
    EXPECT_NE(t.find("#52\n~\n~\n~\n~\n3 0 1\n0~ 0~ 0~ ~\n"), std::string::npos) << t;
}

// A CR LF area gets "\r\n" for every line end while it is written: those
// of the format and those inside texts and endings alike; what stood after
// the end block stays byte for byte.
TEST_F(writer_test, CrLfIsWrittenForEveryNewlineAsTheTextIsBuilt) {
    area.area_string = "A";
    auto* m = &area.add_mob(3000);
    m->long_desc = "Two\nlines.";
    m->look_desc = "Three\n\nlines.";
    auto* room = &area.add_room(3001);
    room->description = "Line\n";
    room->exits[0].description = "Down\n\n";
    area.text_after_end = std::string("\nnotes\r\nkept\n");
    const std::string lf = text();
    area.line_ends = line_end_style::crlf;
    const std::string crlf = text();
    const std::string tail = *area.text_after_end;
    std::string expected;
    for (char c : lf.substr(0, lf.size() - tail.size())) {
        if (c == '\n') expected += '\r';
        expected += c;
    }
    expected += tail;
    EXPECT_EQ(crlf, expected);
    // The same pieces handed to a sink, as a save writes them.
    std::string pieces;
    EXPECT_TRUE(write_area_text(area, records_of(area), spells, [&](std::string_view piece) {
        pieces.append(piece);
        return true;
    }));
    EXPECT_EQ(pieces, crlf);
}

// The game reads the "$" of "#$" as a word that only a blank ends. What
// followed "#$" in the file is written back byte for byte, after a line
// end when it holds no blank (a file that ended right after "#$" hangs the
// game's boot at its end).
TEST_F(writer_test, TheEndBlockGetsALineEndWhenNothingAfterItEndsTheWord) {
    const struct {
        const char* after;
        line_end_style ends;
        const char* tail;
    } cases[] = {
        {"", line_end_style::lf, "#$\n"},
        {"", line_end_style::crlf, "#$\r\n"},
        {"notes", line_end_style::lf, "#$\nnotes"},
        {"\n", line_end_style::lf, "#$\n"},
        {"\r\n\r\n", line_end_style::crlf, "#$\r\n\r\n"},
        {" notes", line_end_style::lf, "#$ notes"},
        {"notes\n", line_end_style::lf, "#$notes\n"},
    };
    area.area_string = "A";
    for (const auto& c : cases) {
        area.text_after_end = std::string(c.after);
        area.line_ends = c.ends;
        const std::string t = text();
        const std::string tail = c.tail;
        ASSERT_GE(t.size(), tail.size());
        EXPECT_EQ(t.substr(t.size() - tail.size()), tail) << "after '" << c.after << "'";
        EXPECT_EQ(t.find("#$"), t.size() - tail.size()) << t;
    }
}

}  // namespace
