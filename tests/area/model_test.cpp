// The area model: vnum allocation, sorting, the area-number guess, the n-th
// operations, the reset sequence and its groups, taking records out and
// putting them back, clearing, and two areas side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "area/area.h"
#include "editors/area_files.h"
#include "format/primitives.h"
#include "area/vnum_index.h"
#include "lists/list_files.h"

namespace {

class model : public testing::Test {
protected:
    area_class area;

    std::vector<int> mob_vnums() const {
        std::vector<int> v;
        for (const mob_class* m : area.mobs) v.push_back(m->vnum);
        return v;
    }
    static std::vector<char> letters(const reset_list_view& list) {
        std::vector<char> v;
        for (const reset_class* r : list) v.push_back(r->letter);
        return v;
    }
    std::string sequence() const {
        std::string s;
        for (const reset_class* r : area.resets) s += r->letter;
        return s;
    }
};

TEST_F(model, creating_takes_the_first_free_vnum_of_its_own_list) {
    for (int v : {1200, 1201, 1203}) area.add_mob(v);
    EXPECT_EQ(area.create_mob(12).vnum, 1202);
    EXPECT_EQ(area.create_mob(12).vnum, 1204);
    EXPECT_EQ(area.mobs.front()->vnum, 1204);   // new records go to the head

    // Other lists do not count: a new object may take 1200.
    EXPECT_EQ(area.create_obj(12).vnum, 1200);
    EXPECT_EQ(area.create_room(12).vnum, 1200);
    EXPECT_EQ(area.create_room(12).vnum, 1201);
}

TEST_F(model, a_full_area_spills_into_the_next_hundred) {
    for (int v = 500; v < 600; ++v) area.add_room(v);
    area.add_room(600);
    area.add_room(499);   // below the area: irrelevant
    EXPECT_EQ(area.create_room(5).vnum, 601);
    EXPECT_EQ(area.create_room(5).vnum, 602);
    EXPECT_EQ(area.create_room(7).vnum, 700);
}

// "#0" ends a block, so no record may ever be numbered 0: area 0 (a file
// of helps alone loads as area 0) starts its records at 1.
TEST_F(model, area_zero_never_hands_out_vnum_zero) {
    EXPECT_EQ(area.create_room(0).vnum, 1);
    EXPECT_EQ(area.create_mob(0).vnum, 1);
    EXPECT_EQ(area.create_obj(0).vnum, 1);
    EXPECT_EQ(area.create_room(0).vnum, 2);
    EXPECT_EQ(area.create_room(0).vnum, 3);
}

TEST_F(model, sort_is_ascending_and_stable) {
    // Built so that the list runs 1205, 1201 (a), 1203, 1201 (b).
    mob_class* b = &area.add_mob(1201);
    area.add_mob(1203);
    mob_class* a = &area.add_mob(1201);
    area.add_mob(1205);
    ASSERT_EQ(mob_vnums(), (std::vector<int>{1205, 1201, 1203, 1201}));
    area.sort_mobs();
    EXPECT_EQ(mob_vnums(), (std::vector<int>{1201, 1201, 1203, 1205}));
    EXPECT_EQ(area.mobs[0], a);
    EXPECT_EQ(area.mobs[1], b);
    EXPECT_EQ(area.find_mob(1201), a);   // first match in list order
}

TEST_F(model, sort_matches_a_stable_sort_on_many_records) {
    std::mt19937 rng(7);
    for (int i = 0; i < 5000; ++i) area.add_obj(int(rng() % 700) - 50);
    std::vector<obj_class*> expected(area.objs.begin(), area.objs.end());
    std::stable_sort(expected.begin(), expected.end(),
                     [](obj_class* x, obj_class* y) { return x->vnum < y->vnum; });
    area.sort_objs();
    EXPECT_EQ(std::vector<obj_class*>(area.objs.begin(), area.objs.end()), expected);

    area.sort_rooms();   // empty list
    EXPECT_TRUE(area.rooms.empty());
    area.add_room(9);
    area.sort_rooms();   // one record
    EXPECT_EQ(area.rooms.size(), 1u);
    EXPECT_EQ(area.rooms.front()->vnum, 9);
}

TEST_F(model, guess_area_number) {
    struct row {
        std::vector<int> mobs, objs, rooms;
        int expected;
    } rows[] = {
        {{1200, 1201}, {}, {3000, 3001, 3002}, 30},
        {{500}, {}, {700}, 5},   // a tie goes to the group seen first
        {{}, {}, {}, -1},
        {{}, {99}, {}, 0},
        {{-250}, {}, {}, -2},    // division truncates towards zero
        // Ten groups fill the slots (the list runs 900 down to 0, so 9 is
        // filled first); the eleventh group is not counted.
        {{0, 100, 200, 300, 400, 500, 600, 700, 800, 900}, {}, {1000, 1001}, 9},
    };
    for (const row& r : rows) {
        area.clear_area();
        for (int v : r.mobs) area.add_mob(v);
        for (int v : r.objs) area.add_obj(v);
        for (int v : r.rooms) area.add_room(v);
        EXPECT_EQ(area.guess_area_number(), r.expected) << "first room " << (r.rooms.empty() ? 0 : r.rooms[0]);
    }
}

TEST_F(model, nth_operations) {
    EXPECT_EQ(area.mobs.nth(0), nullptr);
    EXPECT_EQ(area.nth_mob_reset(0), nullptr);
    std::vector<reset_class*> made;
    for (char c : {'M', 'G', 'E', 'M', 'E'}) made.push_back(&area.add_reset(c));
    EXPECT_EQ(area.nth_mob_reset(0), made[0]);
    EXPECT_EQ(area.nth_mob_reset(1), made[3]);
    EXPECT_EQ(area.nth_mob_reset(2), made[4]);   // fewer 'M': the last reset

    for (int v : {3, 2, 1}) area.add_room(v);
    EXPECT_EQ(area.rooms.nth(0)->vnum, 1);
    EXPECT_EQ(area.rooms.nth(2)->vnum, 3);
    EXPECT_EQ(area.rooms.nth(9)->vnum, 3);
    reset_class* o1 = &area.add_reset('O');
    reset_class* o2 = &area.add_reset('O');
    EXPECT_EQ(area.nth_obj_reset(1), o2);
    EXPECT_EQ(area.nth_obj_reset(5), o2);
    EXPECT_EQ(area.nth_obj_reset(0), o1);
    EXPECT_EQ(area.nth_put_reset(0), nullptr);
}

TEST_F(model, resets_go_to_the_list_of_their_letter_in_order) {
    const char order[] = "MOEPDGRM";
    for (const char* p = order; *p; ++p) area.add_reset(*p);
    EXPECT_EQ(letters(area.mob_resets()), (std::vector<char>{'M', 'E', 'G', 'M'}));
    EXPECT_EQ(letters(area.obj_resets()), std::vector<char>{'O'});
    EXPECT_EQ(letters(area.put_resets()), std::vector<char>{'P'});
    EXPECT_EQ(letters(area.door_resets()), std::vector<char>{'D'});
    EXPECT_EQ(letters(area.r_resets()), std::vector<char>{'R'});

    // A comment stands in the sequence and in no list of a letter.
    area.add_reset('*');
    EXPECT_EQ(sequence(), "MOEPDGRM*");
    for (char list : {'M', 'O', 'P', 'D', 'R'})
        for (const reset_class* r : reset_list_view(area.resets, list)) EXPECT_NE(r->letter, '*');
}

TEST_F(model, inserting_and_taking_out_keeps_the_lists_in_sequence_order) {
    reset_class& m1 = area.add_reset('M');
    reset_class& e1 = area.add_reset('E');
    reset_class& m2 = area.add_reset('M');
    area.remove(m2);
    reset_class& g = area.add_reset('G');   // follows e1
    area.insert_reset_after(g, 'E');         // after the last one
    area.add_reset('M');
    area.insert_reset_after(m1, 'E');        // in the middle
    EXPECT_EQ(letters(area.mob_resets()), (std::vector<char>{'M', 'E', 'E', 'G', 'E', 'M'}));
    area.remove(e1);
    area.add_reset('G');
    EXPECT_EQ(sequence(), "MEGEMG");

    // A list emptied record by record starts afresh.
    while (!area.resets.empty()) area.remove(*area.resets.front());
    reset_class& only = area.add_reset('M');
    EXPECT_EQ(area.resets.front(), &only);
    EXPECT_EQ(area.resets.size(), 1u);
}

// The one sequence of every reset, in the order they were made, with the
// inserted ones after their predecessor; each letter's list is that
// sequence's part of its letters.
TEST_F(model, the_reset_sequence_holds_every_letter_and_comment_in_order) {
    reset_class* m = nullptr;
    for (char c : std::string("OM*EPDRM")) {
        reset_class* r = &area.add_reset(c);
        if (c == 'M' && !m) m = r;
    }
    EXPECT_EQ(sequence(), "OM*EPDRM");
    EXPECT_EQ(letters(area.mob_resets()), (std::vector<char>{'M', 'E', 'M'}));
    area.insert_reset_after(*m, 'G');   // right after its 'M', ahead of the comment
    EXPECT_EQ(sequence(), "OMG*EPDRM");
    EXPECT_EQ(letters(area.mob_resets()), (std::vector<char>{'M', 'G', 'E', 'M'}));
    EXPECT_EQ(area.reset_group(*m).size(), 2u);
    area.remove(*area.put_resets().front());
    EXPECT_EQ(sequence(), "OMG*EDRM");
    area.remove_reset_group(*m);   // the 'M' with its 'G' and 'E'; the comment stays
    EXPECT_EQ(sequence(), "O*DRM");
    EXPECT_EQ(letters(area.mob_resets()), std::vector<char>{'M'});
    area.add_reset('O');
    EXPECT_EQ(sequence(), "O*DRMO");
    area.clear_area();
    EXPECT_TRUE(area.resets.empty());
    area.add_reset('D');
    EXPECT_EQ(sequence(), "D");
}

// A record or a reset group taken out can be put back where it stood, the
// same object with the same value: what a later undo needs.
TEST_F(model, records_taken_out_keep_their_value_and_go_back_to_their_place) {
    for (int v : {3, 2, 1}) area.add_mob(v);
    mob_class* two = area.find_mob(2);
    two->shop = std::make_unique<shop_rec>();
    two->game = std::make_unique<game_rec>();
    two->game->game_fun = "game_u_l_t";
    const size_t at = area.remove(*two);
    EXPECT_EQ(at, 1u);
    EXPECT_EQ(area.find_mob(2), nullptr);
    EXPECT_EQ(mob_vnums(), (std::vector<int>{1, 3}));
    EXPECT_EQ(area.remove(*two), record_list<mob_class>::npos);   // not in the list any more
    area.restore(*two, at);
    EXPECT_EQ(mob_vnums(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(area.find_mob(2), two);
    ASSERT_TRUE(two->game);
    EXPECT_EQ(two->game->game_fun, "game_u_l_t");

    // A mobile reset's group goes with it, and comes back in its places
    // among the resets of other letters.
    for (char c : std::string("MOEG*MEP")) area.add_reset(c);
    const std::string before = sequence();
    std::vector<removed_reset> removed = area.remove_reset_group(*area.nth_mob_reset(0));
    EXPECT_EQ(removed.size(), 3u);
    EXPECT_EQ(sequence(), "O*MEP");
    area.restore(removed);
    EXPECT_EQ(sequence(), before);
}

TEST_F(model, copies_of_records_are_whole_values) {
    obj_class& o = area.add_obj(7);
    o.applies.push_back({1, 2});
    o.extra_descs.push_back({"k", "d"});
    o.spell_texts[1] = "pass wall";
    obj_class copy = o;
    o.applies[0].modifier = 9;
    o.extra_descs[0].keywords = "changed";
    EXPECT_EQ(copy.applies[0].modifier, 2);
    EXPECT_EQ(copy.extra_descs[0].keywords, "k");
    EXPECT_EQ(copy.spell_texts[1], "pass wall");

    mob_class& m = area.add_mob(1);
    m.shop = std::make_unique<shop_rec>();
    mob_class mcopy = m;
    m.shop->open_hour = 5;
    ASSERT_TRUE(mcopy.shop);
    EXPECT_EQ(mcopy.shop->open_hour, 0);
}

TEST_F(model, help_entries_keep_the_order_of_creation) {
    help_class* a = &area.add_help(1);
    help_class* b = &area.add_help(2);
    help_class* c = &area.add_help(3);
    ASSERT_EQ(area.helps.size(), 3u);
    EXPECT_EQ(area.helps[0], a);
    EXPECT_EQ(area.helps[1], b);
    EXPECT_EQ(area.helps[2], c);
}

TEST_F(model, defaults_of_new_records) {
    mob_class* m = &area.create_mob(0);
    EXPECT_EQ(m->race, "Human");
    EXPECT_EQ(m->level, 1);
    EXPECT_EQ(m->sex, 1);
    EXPECT_FALSE(m->names.has_value());
    obj_class* o = &area.create_obj(0);
    EXPECT_EQ(o->item_type, 5);
    EXPECT_EQ(o->wear_flags, 1u);
    EXPECT_EQ(o->weight, 5);
    room_class* r = &area.create_room(0);
    EXPECT_EQ(r->sector, 1);
    for (int d = 0; d < exit_count; ++d) EXPECT_FALSE(r->exits.at(d).present());
    EXPECT_EQ(r->exits.stored(), 0);   // no exit is stored until one is set
    reset_class* z = &area.add_reset('O');
    EXPECT_EQ(z->arg1, 0);
    EXPECT_EQ(z->arg2, 1);
    EXPECT_EQ(z->arg3, 0);
    shop_rec s;
    EXPECT_EQ(s.profit_buy, 100);
    EXPECT_EQ(s.profit_sell, 100);
}

TEST_F(model, clear_area_empties_everything) {
    area.number = 12;
    area.recall = 3001;
    area.area_string = "x";
    area.file_name = "x.are";
    area.line_ends = line_end_style::lf;
    area.orphan_shops.push_back(shop_rec{});
    area.add_mob(1);
    area.add_obj(1);
    area.add_room(1);
    area.add_help(1);
    for (char c : {'M', 'O', 'P', 'D', 'R'}) area.add_reset(c);
    // A reset whose letter no longer matches its list must not stall clearing.
    area.resets.front()->letter = 'O';
    area.clear_area();
    EXPECT_EQ(area.number, -1);
    EXPECT_EQ(area.recall, no_recall);
    EXPECT_FALSE(area.area_string || area.file_name);
    EXPECT_EQ(area.line_ends, line_end_style::crlf);
    EXPECT_TRUE(area.orphan_shops.empty());
    EXPECT_TRUE(area.mobs.empty() && area.objs.empty() && area.rooms.empty() && area.helps.empty() &&
                area.resets.empty());
    // Lists start afresh after clearing.
    reset_class* r = &area.add_reset('O');
    EXPECT_EQ(area.obj_resets().front(), r);
}

TEST_F(model, vnum_index_keeps_the_first_match) {
    room_class* later = &area.add_room(5);
    room_class* first = &area.add_room(5);
    vnum_index<room_class> index(area.rooms);
    EXPECT_EQ(index.find(5), first);
    EXPECT_NE(index.find(5), later);
    EXPECT_EQ(index.find(6), nullptr);
}

TEST_F(model, vnum_index_finds_the_first_record_of_a_vnum_near_or_far_apart) {
    // Close vnums use a table, far-flung ones (and a list out of order) a
    // sorted array; both must answer as find_room does.
    for (const std::vector<int>& vnums : {std::vector<int>{3005, 3001, 3001, 3002, 3007},
                                          std::vector<int>{40000000, -7, 12, -7, 40000000, 65535}}) {
        area.clear_area();
        for (int v : vnums) area.add_room(v);   // each new room at the head
        vnum_index<room_class> index(area.rooms);
        for (int v : vnums) EXPECT_EQ(index.find(v), area.find_room(v)) << v;
        for (int v : {0, 3003, 3008, 2999, -8, 13, 39999999, 40000001})
            EXPECT_EQ(index.find(v), nullptr) << v;
    }
}

TEST_F(model, spell_slots_by_item_type) {
    obj_class* o = &area.add_obj(1);
    struct row {
        int type;
        bool slots[4];
    } rows[] = {{2, {false, true, true, true}},   {10, {false, true, true, true}},
                {26, {false, true, true, true}},  {3, {false, false, false, true}},
                {4, {false, false, false, true}}, {5, {false, false, false, false}}};
    for (const row& r : rows) {
        o->item_type = r.type;
        for (int s = 0; s < 4; ++s) EXPECT_EQ(o->is_spell_slot(s), r.slots[s]) << r.type << " " << s;
    }
    o->spell_texts[2] = "38";
    o->set_value(2, 4);
    EXPECT_EQ(o->values[2], 4);
    EXPECT_FALSE(o->spell_texts[2].has_value());
}

// Each area owns its records: a second area, even a temporary one, is a
// world of its own, and destroying it leaves the first as it was.
TEST_F(model, two_areas_live_side_by_side) {
    const char* text =
        "#AREA {5 10} Someone Somewhere~\n"
        "#MOBILES\n#1200\nguard~\nthe guard~\nA guard stands here.\n~\nHe looks bored.\n~\n"
        "1 0 0 S\n12 0 0 0d0+0 0d0+0\n0 0\n8 Elf~ 2\n#0\n"
        "#ROOMS\n#1200\nA Hall~\nA big hall.\n~\n12 0 1\nD0\n~\n~\n0 0 1201\nS\n#0\n"
        "#RESETS\nM 0 1200 1 1200\nS\n#$\n";
    const spell_table spells;
    text_input in(text);
    ASSERT_TRUE(read_area_contents(area, in).ok);
    const std::string first_text = area_text(area, spells);

    {
        area_class other;
        text_input again(text);
        ASSERT_TRUE(read_area_contents(other, again).ok);
        EXPECT_EQ(area_text(other, spells), first_text);
        // Editing the second changes nothing in the first.
        other.find_mob(1200)->short_desc = "a changed guard";
        other.find_room(1200)->exits[dir_north].to_room = 9999;
        other.create_room(other.number);
        other.remove_reset_group(*other.nth_mob_reset(0));
        EXPECT_NE(area_text(other, spells), first_text);
        EXPECT_EQ(area_text(area, spells), first_text);
        // And the other way round.
        area.find_mob(1200)->level = 30;
        EXPECT_EQ(other.find_mob(1200)->level, 12);
        area.find_mob(1200)->level = 12;
    }
    // The temporary area is gone; the first is intact.
    EXPECT_EQ(area_text(area, spells), first_text);
    ASSERT_NE(area.find_mob(1200), nullptr);
    EXPECT_EQ(area.find_mob(1200)->short_desc, "the guard");
    EXPECT_EQ(area.mob_resets().front()->arg3, 1200);
}

}  // namespace
