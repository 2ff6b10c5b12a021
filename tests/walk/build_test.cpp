// The building commands of the walk-through, run through the command loop on
// the headless screen: what they print, what they change in the model, and
// how the screen looks around the forms they open.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <stdlib.h>

#include "area/area.h"
#include "editors/area_files.h"
#include "editors/load_save.h"
#include "walk/walk.h"
#include "platform/screen.h"
#include "support/list_dir_fixture.h"
#include "support/screen_expect.h"

namespace {

const std::string prompt = "<1000hp 1000ma 1000mv >";

// The walk's rows as the screen shows them: each text line cut into rows of
// 80 columns (a line of exactly 80 leaves the cursor on a fresh row, which a
// line end then leaves blank), trailing blanks dropped.
std::string as_rows(const std::string& text) {
    std::string out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        bool last = end == std::string::npos;
        std::string line = text.substr(start, last ? std::string::npos : end - start);
        std::vector<std::string> rows;
        for (size_t i = 0; i < line.size(); i += screen_cols) rows.push_back(line.substr(i, screen_cols));
        if (line.empty() || (line.size() % screen_cols == 0 && !last)) rows.push_back("");
        for (size_t i = 0; i < rows.size(); ++i) {
            std::string r = rows[i];
            while (!r.empty() && r.back() == ' ') r.pop_back();
            out += r;
            if (i + 1 < rows.size()) out += "\n";
        }
        if (last) break;
        out += "\n";
        start = end + 1;
    }
    return out;
}

// "M3000@3000 E3000 G3003 ..." for a reset list: the letter, arg1, and for
// 'M', 'O' and 'P' where it goes.
std::string resets_text(const reset_list_view& list) {
    std::string s;
    for (const reset_class* r : list) {
        if (!s.empty()) s += ' ';
        s += r->letter + std::to_string(r->arg1);
        if (r->letter == 'M' || r->letter == 'O') s += "@" + std::to_string(r->arg3);
        if (r->letter == 'P') s += ">" + std::to_string(r->arg3);
    }
    return s;
}

class walk_build_test : public list_dir_test {
protected:
    void SetUp() override {
        list_dir_test::SetUp();
        make_fixture();
    }

    // Area 30. The hall (3000) leads north through a door to the tower
    // (3010), which leads back; the yard (3001) has no exits. In the hall
    // stand a guard wearing a sword and a helmet, a captain (also a guard)
    // carrying a gem, an imp and a hag without a short description; another
    // guard stands in the yard. A chest holding a gem and the sword lie in
    // the hall, a helmet in the yard.
    void make_fixture() {
        area.number = 30;
        room(3000, "The Hall", "A plain hall.", 0, 8);
        room(3001, "The Yard", "A muddy yard.", 2, 0);
        room(3010, "The Tower", "A cold tower.", 0, 0);
        exit_rec& door = area.find_room(3000)->exits[dir_north];
        door.to_room = 3010;
        door.door_type = 1;
        door.keywords = std::string("door oak");
        door.description = std::string("An oak door.");
        door.key = 3003;
        area.find_room(3010)->exits[dir_south].to_room = 3000;

        mob_class* m = mob(3000, "guard town", "a guard", "A guard stands here.", 1);
        m->level = 10;
        m->alignment = -350;
        m->action_flags = 2 | 4;   // Sentinel, Scavenger
        m = mob(3001, "guard captain", "the captain", "The captain stands here.", 2);
        m->alignment = 350;
        m->affect_flags = 128;     // Sanctuary
        m->spec_fun = std::string("spec_guard");
        mob(3002, "imp", "an imp", "An imp grins here.", 0);
        m = mob(3003, "hag", nullptr, "A hag cackles here.", 5);
        m->race = std::string("Hag");
        m->action_flags = 2;       // Sentinel
        m->affect_flags = 1;       // Blind

        obj(3000, "sword long", "a sword", "A sword lies here.");
        obj(3001, "helmet", "a helmet", "A helmet lies here.");
        obj(3002, "chest", "a chest", "A chest stands here.")->item_type = 15;
        obj(3003, "gem", "a gem", "A gem glitters here.");

        reset('M', 3000, 3000);
        reset('E', 3000, 16);
        reset('E', 3001, 6);
        reset('M', 3001, 3000);
        reset('G', 3003, -1);
        reset('M', 3000, 3001);
        reset('M', 3002, 3000);
        reset('M', 3003, 3000);
        reset('O', 3002, 3000);
        reset('O', 3000, 3000);
        reset('O', 3001, 3001);
        reset('P', 3003, 3002);
        area.sort_rooms();
        area.sort_mobs();
        area.sort_objs();
    }

    room_class* room(int vnum, const char* title, const char* desc, int sector, uint32_t flags) {
        auto* r = &area.add_room(vnum);
        r->title = std::string(title);
        r->description = std::string(desc);
        r->sector = sector;
        r->flags = flags;
        return r;
    }
    mob_class* mob(int vnum, const char* names, const char* short_desc, const char* long_desc, int sex) {
        auto* m = &area.add_mob(vnum);
        m->names = std::string(names);
        if (short_desc) m->short_desc = std::string(short_desc);
        m->long_desc = std::string(long_desc);
        m->sex = sex;
        return m;
    }
    obj_class* obj(int vnum, const char* names, const char* short_desc, const char* long_desc) {
        auto* o = &area.add_obj(vnum);
        o->names = std::string(names);
        o->short_desc = std::string(short_desc);
        o->long_desc = std::string(long_desc);
        return o;
    }
    void reset(char letter, int arg1, int arg3) {
        auto* r = &area.add_reset(letter);
        r->arg1 = arg1;
        r->arg3 = arg3;
    }

    // The key script that types each command line and Enter.
    static std::string typed(const std::vector<std::string>& lines) {
        std::string script;
        for (const std::string& l : lines) {
            std::string quoted;
            for (char c : l) {
                if (c == '"' || c == '\\') quoted += '\\';
                quoted += c;
            }
            script += "\"" + quoted + "\" Enter ";
        }
        return script;
    }

    // Runs the walk over `script` (which must leave the walk at a prompt),
    // records the screen there and quits; the screen text with the prompt
    // written as ">".
    std::string walk(const std::string& script) {
        headless_start(script + " Snap q Enter");
        walk_through(area);
        EXPECT_EQ(headless_keys_left(), 0);
        return shorten(headless_snapshot(0));
    }

    static std::string shorten(std::string screen) {
        for (size_t at; (at = screen.find(prompt)) != std::string::npos;) screen.replace(at, prompt.size(), ">");
        while (!screen.empty() && screen.back() == '\n') screen.pop_back();
        return screen;
    }

    // True when the screen ends with the transcript `expected` (whole rows)
    // followed by the waiting prompt.
    static testing::AssertionResult ends_with_transcript(const std::string& screen, const std::string& expected) {
        std::string want = as_rows(expected) + "\n>";
        if (screen.size() >= want.size() && screen.compare(screen.size() - want.size(), want.size(), want) == 0 &&
            (screen.size() == want.size() || screen[screen.size() - want.size() - 1] == '\n'))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "screen:\n" << screen << "\n---- does not end with:\n" << want;
    }
};

const char* const hall =
    " [3000] The Hall [INDOORS] <inside>\n"
    "[Exits: north]\n"
    "A plain hall.\n"
    "A chest stands here.\n"
    "A sword lies here.\n"
    "(Red Aura) A guard stands here.\n"
    "(Blue Aura) (White Aura) The captain stands here.\n"
    "An imp grins here.\n"
    "A hag cackles here.\n";

const std::string untouched_resets =
    "M3000@3000 E3000 E3001 M3001@3000 G3003 M3000@3001 M3002@3000 M3003@3000 | O3002@3000 O3000@3000 "
    "O3001@3001 | P3003>3002";

struct transcript_case {
    const char* name;
    std::vector<std::string> lines;
    std::string transcript;   // what the lines print, each after its prompt
    std::string resets;       // mob, obj and put resets afterwards
};
void PrintTo(const transcript_case& c, std::ostream* os) { *os << c.name; }

const std::vector<transcript_case> transcript_cases = {
    {"rcreate_east_makes_exits_both_ways_and_stays",
     {"rcreate east", "look", "e"},
     "> rcreate east\nOk.\n\n"
     "> look\n [3000] The Hall [INDOORS] <inside>\n[Exits: north east]\nA plain hall.\n"
     "A chest stands here.\nA sword lies here.\n(Red Aura) A guard stands here.\n"
     "(Blue Aura) (White Aura) The captain stands here.\nAn imp grins here.\nA hag cackles here.\n\n"
     "> e\n [3002] A Room <city>\n[Exits: west]\nYou see an empty room.\n",
     untouched_resets},
    // The north exit led to the tower through a door: it now leads to the
    // new room and keeps its door and description; the tower keeps its way
    // back to the hall.
    {"rcreate_over_an_exit_repoints_it",
     {"rcreate n", "look north", "north", "goto 3010"},
     "> rcreate n\nOk.\n\n"
     "> look north\nAn oak door.\n\n"
     "> north\n* You just passed through a door of type Door.\n* It had not been reset to anything.\n"
     " [3002] A Room <city>\n[Exits: south]\nYou see an empty room.\n\n"
     "> goto 3010\n [3010] The Tower <inside>\n[Exits: south]\nA cold tower.\n",
     untouched_resets},
    {"rcreate_and_redit_want_an_exact_lower_case_direction",
     {"rcreate", "rcreate North", "rcreate north ", "rcreate northeast", "redit sideways", "redit Up",
      "goto 3002"},
     "> rcreate\nRcreate in which direction?\n\n"
     "> rcreate North\nRcreate argument must be a direction.\n\n"
     "> rcreate north\nRcreate argument must be a direction.\n\n"
     "> rcreate northeast\nRcreate argument must be a direction.\n\n"
     "> redit sideways\nRedit argument(if any) must be a direction.\n\n"
     "> redit Up\nRedit argument(if any) must be a direction.\n\n"
     "> goto 3002\nNo such location.\n",
     untouched_resets},
    // Both groups of the hall go with their equipment and inventory; the
    // guard in the yard stays.
    {"mpurge_all_removes_the_rooms_groups_only",
     {"mpurge all", "look"},
     "> mpurge all\nOk.\n\n"
     "> look\n [3000] The Hall [INDOORS] <inside>\n[Exits: north]\nA plain hall.\n"
     "A chest stands here.\nA sword lies here.\n",
     "M3000@3001 | O3002@3000 O3000@3000 O3001@3001 | P3003>3002"},
    {"mpurge_all_in_any_case_and_in_an_empty_room",
     {"mpurge ALL", "goto 3010", "mpurge All"},
     "> mpurge ALL\nOk.\n\n"
     "> goto 3010\n [3010] The Tower <inside>\n[Exits: south]\nA cold tower.\n\n"
     "> mpurge All\nOk.\n",
     "M3000@3001 | O3002@3000 O3000@3000 O3001@3001 | P3003>3002"},
    {"mpurge_count_takes_the_second_guard_and_its_group",
     {"mpurge 2.guard", "look"},
     "> mpurge 2.guard\nOk.\n\n"
     "> look\n [3000] The Hall [INDOORS] <inside>\n[Exits: north]\nA plain hall.\n"
     "A chest stands here.\nA sword lies here.\n(Red Aura) A guard stands here.\n"
     "An imp grins here.\nA hag cackles here.\n",
     "M3000@3000 E3000 E3001 M3000@3001 M3002@3000 M3003@3000 | O3002@3000 O3000@3000 O3001@3001 | "
     "P3003>3002"},
    {"mpurge_by_name_takes_the_first_match",
     {"mpurge guard"},
     "> mpurge guard\nOk.\n",
     "M3001@3000 G3003 M3000@3001 M3002@3000 M3003@3000 | O3002@3000 O3000@3000 O3001@3001 | P3003>3002"},
    // "all " with a blank, a capitalised keyword, a third guard (the yard's
    // guard stands elsewhere) and an object's name find nobody.
    {"mpurge_finds_nobody",
     {"mpurge", "mpurge 3.guard", "mpurge Guard", "mpurge all ", "mpurge sword"},
     "> mpurge\nMpurge whom?\n\n"
     "> mpurge 3.guard\nThey aren't here.\n\n"
     "> mpurge Guard\nThey aren't here.\n\n"
     "> mpurge all\nThey aren't here.\n\n"
     "> mpurge sword\nThey aren't here.\n",
     untouched_resets},
    // The chest's 'P' reset stays although the chest no longer stands here;
    // the yard's helmet stays too.
    {"opurge_ALL_keeps_put_resets_and_other_rooms",
     {"opurge ALL", "look"},
     "> opurge ALL\nOk.\n\n"
     "> look\n [3000] The Hall [INDOORS] <inside>\n[Exits: north]\nA plain hall.\n"
     "(Red Aura) A guard stands here.\n(Blue Aura) (White Aura) The captain stands here.\n"
     "An imp grins here.\nA hag cackles here.\n",
     "M3000@3000 E3000 E3001 M3001@3000 G3003 M3000@3001 M3002@3000 M3003@3000 | O3001@3001 | P3003>3002"},
    {"opurge_by_name",
     {"opurge sword"},
     "> opurge sword\nOk.\n",
     "M3000@3000 E3000 E3001 M3001@3000 G3003 M3000@3001 M3002@3000 M3003@3000 | O3002@3000 O3001@3001 | "
     "P3003>3002"},
    // The gem lies in the chest and the helmet in the yard: neither is
    // placed in this room.
    {"opurge_finds_nothing",
     {"opurge", "opurge all ", "opurge gem", "opurge helmet", "opurge guard"},
     "> opurge\nOpurge what?\n\n"
     "> opurge all\nThat isn't here.\n\n"
     "> opurge gem\nThat isn't here.\n\n"
     "> opurge helmet\nThat isn't here.\n\n"
     "> opurge guard\nThat isn't here.\n",
     untouched_resets},
    {"kill_capitalises_only_before_is_dead",
     {"kill guard"},
     "> kill guard\nYou *** ANNIHILATE *** a guard!\nA guard is DEAD!!\nYou receive 0 experience points.\n"
     "You hear a guard's death cry.\n\nLord Varro resurrects a guard.\n",
     untouched_resets},
    {"kill_without_short_description_and_failures",
     {"kill hag", "kill", "kill dragon"},
     "> kill hag\nYou *** ANNIHILATE *** *No Short Description*!\n*No Short Description* is DEAD!!\n"
     "You receive 0 experience points.\nYou hear *No Short Description*'s death cry.\n\n"
     "Lord Varro resurrects *No Short Description*.\n\n"
     "> kill\nKill whom?\n\n"
     "> kill dragon\nThey aren't here.\n",
     untouched_resets},
    {"poke_him_two_flags_no_affects_no_special",
     {"poke guard"},
     "> poke guard\nYou poke him in the ribs.\n\n"
     "A guard says 'Hello, let me tell you about myself'.\n\n"
     "A guard says 'My race is Human, I'm level 10, and my alignment is -350'.\n"
     "A guard says 'My action flags are Sentinel, and Scavenger'.\n"
     "A guard says 'My affect flags are... oh, I don't have any of those. *sniff*'.\n",
     untouched_resets},
    {"poke_her_one_flag_and_a_special",
     {"poke 2.guard"},
     "> poke 2.guard\nYou poke her in the ribs.\n\n"
     "The captain says 'Hello, let me tell you about myself'.\n\n"
     "The captain says 'My race is Human, I'm level 1, and my alignment is 350'.\n"
     "The captain says 'My action flags are... oh, I don't have any of those. *sniff*'.\n"
     "The captain says 'My affect flags consist of only Sanctuary'.\n"
     "The captain says 'I have the special function spec_guard'.\n",
     untouched_resets},
    {"poke_it",
     {"poke imp"},
     "> poke imp\nYou poke it in the ribs.\n\n"
     "An imp says 'Hello, let me tell you about myself'.\n\n"
     "An imp says 'My race is Human, I'm level 1, and my alignment is 0'.\n"
     "An imp says 'My action flags are... oh, I don't have any of those. *sniff*'.\n"
     "An imp says 'My affect flags are... oh, I don't have any of those. *sniff*'.\n",
     untouched_resets},
    // Sex 5 is neither 0 nor 1: "her".
    {"poke_sex_five_without_short_description",
     {"poke hag"},
     "> poke hag\nYou poke her in the ribs.\n\n"
     "*No Short Description* says 'Hello, let me tell you about myself'.\n\n"
     "*No Short Description* says 'My race is Hag, I'm level 1, and my alignment is 0'.\n"
     "*No Short Description* says 'My action flags consist of only Sentinel'.\n"
     "*No Short Description* says 'My affect flags consist of only Blind'.\n",
     untouched_resets},
    {"forms_and_pokes_need_a_target_placed_here",
     {"poke", "poke 3.guard", "medit", "medit dragon", "medit 3.guard", "oedit", "oedit gem", "oedit imp"},
     "> poke\nPoke whom?\n\n"
     "> poke 3.guard\nThey aren't here.\n\n"
     "> medit\nMedit whom?\n\n"
     "> medit dragon\nThey aren't here.\n\n"
     "> medit 3.guard\nThey aren't here.\n\n"
     "> oedit\nOedit what?\n\n"
     "> oedit gem\nThat isn't here.\n\n"
     "> oedit imp\nThat isn't here.\n",
     untouched_resets},
};

class walk_build_transcript : public walk_build_test, public ::testing::WithParamInterface<transcript_case> {};

TEST_P(walk_build_transcript, prints_and_changes) {
    const transcript_case& c = GetParam();
    std::string screen = walk(typed(c.lines));
    EXPECT_TRUE(ends_with_transcript(screen, c.transcript));
    EXPECT_EQ(resets_text(area.mob_resets()) + " | " + resets_text(area.obj_resets()) + " | " + resets_text(area.put_resets()),
              c.resets);
}

INSTANTIATE_TEST_SUITE_P(cases, walk_build_transcript, ::testing::ValuesIn(transcript_cases),
                         [](const ::testing::TestParamInfo<transcript_case>& p) { return p.param.name; });

// ---- the model behind rcreate ----

TEST_F(walk_build_test, rcreate_links_the_new_room_and_keeps_the_exits_other_fields) {
    walk(typed({"rcreate n", "rcreate down"}));
    room_class* hall_room = area.find_room(3000);
    room_class* first = area.find_room(3002);
    room_class* second = area.find_room(3003);
    ASSERT_TRUE(first && second);
    // New rooms stand at the head of the list, so the latest comes first.
    EXPECT_EQ(area.rooms.front(), second);
    EXPECT_EQ(area.rooms[1], first);

    const exit_rec& north = hall_room->exits[dir_north];
    EXPECT_EQ(north.to_room, 3002);
    EXPECT_EQ(north.door_type, 1);
    EXPECT_EQ(north.key, 3003);
    EXPECT_EQ(north.keywords, std::string("door oak"));
    EXPECT_EQ(north.description, std::string("An oak door."));
    EXPECT_EQ(hall_room->exits[dir_down].to_room, 3003);
    EXPECT_EQ(area.find_room(3010)->exits[dir_south].to_room, 3000);

    for (room_class* made : {first, second}) {
        EXPECT_EQ(made->title, std::string("A Room"));
        EXPECT_EQ(made->description, std::string("You see an empty room."));
        EXPECT_EQ(made->sector, 1);
        int leading = 0;
        for (int d = 0; d < exit_count; ++d)
            if (made->exits.at(d).to_room > 0) ++leading;
        EXPECT_EQ(leading, 1) << made->vnum;
    }
    EXPECT_EQ(first->exits[dir_south].to_room, 3000);
    EXPECT_EQ(second->exits[dir_up].to_room, 3000);
}

// The whole screen in light grey (the transcript has no colours).
bool all_light_grey(const std::string& attrs) {
    return attrs.find_first_not_of("7\n") == std::string::npos;
}

// ---- placing through the reset forms ----

// After the form the screen starts afresh: row 1 blank, the room from row 2.
testing::AssertionResult room_from_row_2(const std::string& screen, const std::string& room_text) {
    std::string want = "\n" + as_rows(room_text) + "\n>";
    if (screen.rfind(want, 0) == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "screen:\n" << screen << "\n---- does not start with:\n" << want;
}

TEST_F(walk_build_test, mload_places_the_chosen_mobile_in_this_room) {
    // The mobile picker opens on the first mobile; the third is the imp.
    std::string screen = walk(typed({"look", "mload"}) + "1 Down Down Enter Esc");
    std::string room_text = std::string(hall) + "An imp grins here.\n";
    EXPECT_TRUE(room_from_row_2(screen, room_text));
    EXPECT_EQ(resets_text(area.mob_resets()),
              "M3000@3000 E3000 E3001 M3001@3000 G3003 M3000@3001 M3002@3000 M3003@3000 M3002@3000");
    reset_class* last = nullptr;
    for (reset_class* r : area.mob_resets()) last = r;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->arg2, 1);
}

TEST_F(walk_build_test, mload_left_at_once_keeps_a_reset_without_mobile) {
    std::string screen = walk(typed({"mload"}) + "Esc");
    EXPECT_TRUE(room_from_row_2(screen, std::string(hall) + "(Mobile #0 - Not in Area)\n"));
    EXPECT_EQ(resets_text(area.mob_resets()),
              "M3000@3000 E3000 E3001 M3001@3000 G3003 M3000@3001 M3002@3000 M3003@3000 M0@3000");
}

TEST_F(walk_build_test, mload_delete_request_is_ignored) {
    walk(typed({"mload"}) + "*");
    EXPECT_EQ(resets_text(area.mob_resets()),
              "M3000@3000 E3000 E3001 M3001@3000 G3003 M3000@3001 M3002@3000 M3003@3000 M0@3000");
}

// Choosing another room in the form places the mobile there: the current
// room's display does not show it, the yard's does.
TEST_F(walk_build_test, mload_into_another_room) {
    // Rooms in the picker: 3000, 3001, 3010 (the bar opens on the hall).
    std::string screen = walk(typed({"mload"}) + "1 Down Down Enter 2 Down Enter Esc \"goto 3001\" Enter");
    EXPECT_TRUE(room_from_row_2(screen, hall));
    EXPECT_TRUE(ends_with_transcript(screen,
                                     "> goto 3001\n [3001] The Yard <field>\n[Exits: none]\nA muddy yard.\n"
                                     "A helmet lies here.\n(Red Aura) A guard stands here.\nAn imp grins here.\n"));
}

TEST_F(walk_build_test, oload_places_the_chosen_object_in_this_room) {
    // Objects in the picker: 3000 sword, 3001 helmet, 3002 chest, 3003 gem.
    std::string screen = walk(typed({"oload"}) + "1 Down Down Down Enter Esc");
    const std::string room_text =
        " [3000] The Hall [INDOORS] <inside>\n[Exits: north]\nA plain hall.\n"
        "A chest stands here.\nA sword lies here.\nA gem glitters here.\n(Red Aura) A guard stands here.\n"
        "(Blue Aura) (White Aura) The captain stands here.\nAn imp grins here.\nA hag cackles here.\n";
    EXPECT_TRUE(room_from_row_2(screen, room_text));
    EXPECT_EQ(resets_text(area.obj_resets()), "O3002@3000 O3000@3000 O3001@3001 O3003@3000");
}

TEST_F(walk_build_test, oload_left_at_once) {
    std::string screen = walk(typed({"oload"}) + "Esc");
    EXPECT_EQ(resets_text(area.obj_resets()), "O3002@3000 O3000@3000 O3001@3001 O0@3000");
    EXPECT_NE(screen.find("(Object #0 - Not in Area)"), std::string::npos) << screen;
}

// The purges took the last resets of both lists: the next placements go to
// the new ends.
TEST_F(walk_build_test, placing_after_purging_all_appends_at_the_new_tail) {
    walk(typed({"mpurge all", "opurge all", "mload"}) + "Esc " + typed({"oload"}) + "Esc");
    EXPECT_EQ(resets_text(area.mob_resets()), "M3000@3001 M0@3000");
    EXPECT_EQ(resets_text(area.obj_resets()), "O3001@3001 O0@3000");
    EXPECT_EQ(resets_text(area.put_resets()), "P3003>3002");
}

// The building commands take resets out of the file's order and put new ones
// at its end; the others keep their places.
TEST_F(walk_build_test, purges_and_placements_keep_the_order_of_the_other_resets) {
    walk(typed({"mpurge all", "opurge all", "mload"}) + "Esc " + typed({"oload"}) + "Esc");
    area.line_ends = line_end_style::lf;
    const std::string t = area_text(area);
    EXPECT_NE(t.find("#RESETS\n"
                     "M 0 3000 1 3001  * a guard -> The Yard\n"
                     "O 0 3001 1 3001  * a helmet -> The Yard\n"
                     "P 0 3003 1 3002  * a gem -> a chest\n"
                     "M 0 0 1 3000  * ?????? -> The Hall\n"
                     "O 0 0 1 3000  * ?????? -> The Hall\n"
                     "S\n"),
              std::string::npos)
        << t;
}

// ---- the forms of the room, the mobiles and the objects ----

struct form_case {
    const char* name;
    std::string line;
    std::string form_marker;   // a text the open form shows
    std::string keys;          // typed in the form, Esc included
    std::function<bool(const area_class&)> changed;
};
void PrintTo(const form_case& c, std::ostream* os) { *os << c.name; }

const std::vector<form_case> form_cases = {
    {"redit_opens_the_room_form", "redit", "Room Title:", "3 Down Enter Esc",
     [](const area_class& area) { return area.find_room(3000)->sector == 1; }},
    {"medit_opens_the_second_guards_form", "medit 2.guard", "guard captain", "4 \"25\" Enter Esc",
     [](const area_class& area) { return area.find_mob(3001)->level == 25 && area.find_mob(3000)->level == 10; }},
    {"oedit_opens_the_objects_form", "oedit chest", "a chest", "*",
     [](const area_class& area) { return area.find_obj(3002) != nullptr; }},
};

class walk_build_form : public walk_build_test, public ::testing::WithParamInterface<form_case> {};

TEST_P(walk_build_form, opens_in_the_frame) {
    const form_case& c = GetParam();
    std::string screen = walk(typed({"look", "look", c.line}) + "Snap " + c.keys);
    // Snapshot 0 is the open form over a blank screen: no transcript left.
    std::string form = headless_snapshot(0);
    EXPECT_NE(form.find(c.form_marker), std::string::npos) << form;
    EXPECT_EQ(form.find(prompt), std::string::npos) << form;
    // The walk's own snapshot is the second one.
    screen = shorten(headless_snapshot(1));
    std::string room_text = hall;
    if (std::string(c.name).find("redit") != std::string::npos)
        room_text = " [3000] The Hall [INDOORS] <city>" + room_text.substr(room_text.find('\n'));
    EXPECT_TRUE(room_from_row_2(screen, room_text));
    // The fields and pickers of the form write in their own colours; the
    // transcript goes on in light grey.
    EXPECT_TRUE(all_light_grey(headless_snapshot_attrs(1))) << headless_snapshot_attrs(1);
    EXPECT_TRUE(c.changed(area));
    EXPECT_EQ(resets_text(area.mob_resets()) + " | " + resets_text(area.obj_resets()) + " | " + resets_text(area.put_resets()),
              untouched_resets);
}

INSTANTIATE_TEST_SUITE_P(cases, walk_build_form, ::testing::ValuesIn(form_cases),
                         [](const ::testing::TestParamInfo<form_case>& p) { return p.param.name; });

// ---- the exit window over the transcript ----

TEST_F(walk_build_test, redit_with_a_direction_restores_the_transcript_under_the_window) {
    // The hall fills rows 1 to 9 and the prompt stands on row 11; the exit
    // window (rows 8 to 17) covers the end of the room and the prompt.
    // Snap 0: the prompt before "redit north"; Snap 1: the window open; then
    // its To Room goes to the yard (the picker lists (None), 3000, 3001,
    // 3010 with the bar on the tower); Snap 2: back at the prompt.
    headless_start("Snap \"redit north\" Enter Snap 1 Up Enter Esc Snap q Enter");
    walk_through(area);
    EXPECT_EQ(headless_keys_left(), 0);
    const std::string before = headless_snapshot(0);
    const std::string window = headless_snapshot(1);
    const std::string after = headless_snapshot(2);
    auto row = [](const std::string& s, int y) {
        size_t pos = 0;
        for (int i = 1; i < y; ++i) pos = s.find('\n', pos) + 1;
        return s.substr(pos, s.find('\n', pos) - pos);
    };
    ASSERT_EQ(row(before, 11), prompt);
    EXPECT_NE(row(window, 10).find("To Room:"), std::string::npos) << window;
    EXPECT_EQ(row(window, 1), row(before, 1));

    // Every row the window covered is back, and the room follows the command
    // line below the transcript.
    for (int y = 1; y <= 10; ++y) EXPECT_EQ(row(after, y), row(before, y)) << "row " << y;
    EXPECT_EQ(row(after, 11), prompt + " redit north");
    EXPECT_EQ(shorten(after),
              shorten(before.substr(0, before.find(prompt))) + "\n\n> redit north\n" + as_rows(hall) + "\n>");
    EXPECT_EQ(area.find_room(3000)->exits[dir_north].to_room, 3001);
    EXPECT_TRUE(all_light_grey(headless_snapshot_attrs(2))) << headless_snapshot_attrs(2);
}

}  // namespace
