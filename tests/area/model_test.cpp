// The area model: vnum allocation, sorting, the area-number guess, the n-th
// operations, destruction and clearing.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "area/area.h"
#include "area/reader.h"

namespace {

class model : public testing::Test {
protected:
    area_class area;
    void SetUp() override { area.clear_area(); }
    void TearDown() override { area.clear_area(); }

    static std::vector<int> mob_vnums() {
        std::vector<int> v;
        for (mob_class* m = mob_list; m; m = m->next) v.push_back(m->vnum);
        return v;
    }
    static std::vector<char> letters(reset_class* head) {
        std::vector<char> v;
        for (reset_class* r = head; r; r = r->next) v.push_back(r->letter);
        return v;
    }
};

TEST_F(model, creating_constructor_takes_the_first_free_vnum_of_its_own_list) {
    for (int v : {1200, 1201, 1203}) new mob_class(v, loaded);
    EXPECT_EQ((new mob_class(12))->vnum, 1202);
    EXPECT_EQ((new mob_class(12))->vnum, 1204);
    EXPECT_EQ(mob_list->vnum, 1204);   // new records go to the head

    // Other lists do not count: a new object may take 1200.
    EXPECT_EQ((new obj_class(12))->vnum, 1200);
    EXPECT_EQ((new room_class(12))->vnum, 1200);
    EXPECT_EQ((new room_class(12))->vnum, 1201);
}

TEST_F(model, a_full_area_spills_into_the_next_hundred) {
    for (int v = 500; v < 600; ++v) new room_class(v, loaded);
    new room_class(600, loaded);
    new room_class(499, loaded);   // below the area: irrelevant
    EXPECT_EQ((new room_class(5))->vnum, 601);
    EXPECT_EQ(first_free_room_vnum(5), 602);
    EXPECT_EQ(first_free_room_vnum(7), 700);
}

// "#0" ends a block, so no record may ever be numbered 0: area 0 (a file
// of helps alone loads as area 0) starts its records at 1.
TEST_F(model, area_zero_never_hands_out_vnum_zero) {
    EXPECT_EQ((new room_class(0))->vnum, 1);
    EXPECT_EQ((new mob_class(0))->vnum, 1);
    EXPECT_EQ((new obj_class(0))->vnum, 1);
    EXPECT_EQ((new room_class(0))->vnum, 2);
    EXPECT_EQ(first_free_room_vnum(0), 3);
}

TEST_F(model, sort_is_ascending_and_stable) {
    // Built so that the list runs 1205, 1201 (a), 1203, 1201 (b).
    mob_class* b = new mob_class(1201, loaded);
    new mob_class(1203, loaded);
    mob_class* a = new mob_class(1201, loaded);
    new mob_class(1205, loaded);
    ASSERT_EQ(mob_vnums(), (std::vector<int>{1205, 1201, 1203, 1201}));
    sort_mobs();
    EXPECT_EQ(mob_vnums(), (std::vector<int>{1201, 1201, 1203, 1205}));
    EXPECT_EQ(mob_list, a);
    EXPECT_EQ(mob_list->next, b);
    EXPECT_EQ(find_mob(1201), a);   // first match in list order
}

TEST_F(model, sort_matches_a_stable_sort_on_many_records) {
    std::mt19937 rng(7);
    std::vector<obj_class*> made;
    for (int i = 0; i < 5000; ++i) made.push_back(new obj_class(int(rng() % 700) - 50, loaded));
    std::vector<obj_class*> expected;
    for (obj_class* o = obj_list; o; o = o->next) expected.push_back(o);
    std::stable_sort(expected.begin(), expected.end(),
                     [](obj_class* x, obj_class* y) { return x->vnum < y->vnum; });
    sort_objs();
    std::vector<obj_class*> got;
    for (obj_class* o = obj_list; o; o = o->next) got.push_back(o);
    EXPECT_EQ(got, expected);

    sort_rooms();   // empty list
    EXPECT_EQ(room_list, nullptr);
    new room_class(9, loaded);
    sort_rooms();   // one record
    EXPECT_EQ(room_list->vnum, 9);
    EXPECT_EQ(room_list->next, nullptr);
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
        for (int v : r.mobs) new mob_class(v, loaded);
        for (int v : r.objs) new obj_class(v, loaded);
        for (int v : r.rooms) new room_class(v, loaded);
        EXPECT_EQ(guess_area_number(), r.expected) << "first room " << (r.rooms.empty() ? 0 : r.rooms[0]);
    }
}

TEST_F(model, nth_operations) {
    EXPECT_EQ(nth_mob(0), nullptr);
    EXPECT_EQ(nth_mob_reset(0), nullptr);
    for (char c : {'M', 'G', 'E', 'M', 'E'}) new reset_class(c);
    reset_class* second_m = mob_resets->next->next->next;
    EXPECT_EQ(nth_mob_reset(0), mob_resets);
    EXPECT_EQ(nth_mob_reset(1), second_m);
    EXPECT_EQ(nth_mob_reset(2), second_m->next);   // fewer 'M': the last reset

    for (int v : {3, 2, 1}) new room_class(v, loaded);
    EXPECT_EQ(nth_room(0)->vnum, 1);
    EXPECT_EQ(nth_room(2)->vnum, 3);
    EXPECT_EQ(nth_room(9)->vnum, 3);
    reset_class* o1 = new reset_class('O');
    reset_class* o2 = new reset_class('O');
    EXPECT_EQ(nth_obj_reset(1), o2);
    EXPECT_EQ(nth_obj_reset(5), o2);
    EXPECT_EQ(nth_obj_reset(0), o1);
    EXPECT_EQ(nth_put_reset(0), nullptr);
}

TEST_F(model, resets_go_to_the_list_of_their_letter_in_order) {
    const char order[] = "MOEPDGRM";
    for (const char* p = order; *p; ++p) new reset_class(*p);
    EXPECT_EQ(letters(mob_resets), (std::vector<char>{'M', 'E', 'G', 'M'}));
    EXPECT_EQ(letters(obj_resets), std::vector<char>{'O'});
    EXPECT_EQ(letters(put_resets), std::vector<char>{'P'});
    EXPECT_EQ(letters(door_resets), std::vector<char>{'D'});
    EXPECT_EQ(letters(r_resets), std::vector<char>{'R'});

    reset_class* loose = new reset_class('X');   // linked nowhere
    EXPECT_EQ(loose->next, nullptr);
    delete loose;   // not in put_resets: left alone
    EXPECT_EQ(letters(put_resets), std::vector<char>{'P'});
}

TEST_F(model, appending_after_deletions_and_insertions_keeps_the_tail_right) {
    reset_class* m1 = new reset_class('M');
    reset_class* e1 = new reset_class('E');
    reset_class* m2 = new reset_class('M');
    delete m2;                               // the tail goes
    reset_class* g = new reset_class('G');   // must follow e1
    EXPECT_EQ(e1->next, g);
    reset_class* e2 = new reset_class('E', g);   // inserted after the tail
    reset_class* m3 = new reset_class('M');
    EXPECT_EQ(e2->next, m3);
    new reset_class('E', m1);   // inserted in the middle
    EXPECT_EQ(letters(mob_resets), (std::vector<char>{'M', 'E', 'E', 'G', 'E', 'M'}));
    delete e1;   // a middle record: the tail stays
    reset_class* last = new reset_class('G');
    EXPECT_EQ(m3->next, last);

    // A list emptied record by record starts afresh.
    while (mob_resets) delete mob_resets;
    reset_class* only = new reset_class('M');
    EXPECT_EQ(mob_resets, only);
    EXPECT_EQ(only->next, nullptr);
}

// The one sequence of every reset, in the order they were made, with the
// inserted ones after their predecessor; each letter's list is that
// sequence's part of its letters.
TEST_F(model, the_reset_sequence_holds_every_letter_and_comment_in_order) {
    auto sequence = [] {
        std::string s;
        for (const reset_class* r = reset_sequence; r; r = r->seq_next) {
            s += r->letter;
            // Walking back gives the same neighbours.
            if (r->seq_next) {
                EXPECT_EQ(r->seq_next->seq_prev, r);
            }
        }
        return s;
    };
    reset_class* m = nullptr;
    for (char c : std::string("OM*EPDRM")) {
        reset_class* r = new reset_class(c);
        if (c == 'M' && !m) m = r;
    }
    EXPECT_EQ(sequence(), "OM*EPDRM");
    EXPECT_EQ(letters(mob_resets), (std::vector<char>{'M', 'E', 'M'}));
    new reset_class('G', m);   // right after its 'M', ahead of the comment
    EXPECT_EQ(sequence(), "OMG*EPDRM");
    EXPECT_EQ(letters(mob_resets), (std::vector<char>{'M', 'G', 'E', 'M'}));
    delete put_resets;
    delete new reset_class('X');   // linked nowhere, not in the sequence either
    EXPECT_EQ(sequence(), "OMG*EDRM");
    destroy_reset_group(m);   // the 'M' with its 'G' and 'E'; the comment stays
    EXPECT_EQ(sequence(), "O*DRM");
    EXPECT_EQ(letters(mob_resets), std::vector<char>{'M'});
    new reset_class('O');
    EXPECT_EQ(sequence(), "O*DRMO");
    area.clear_area();
    EXPECT_EQ(reset_sequence, nullptr);
    new reset_class('D');
    EXPECT_EQ(sequence(), "D");
}

TEST_F(model, destroying_records_unlinks_them) {
    for (int v : {1, 2, 3}) new mob_class(v, loaded);
    mob_class* two = find_mob(2);
    two->shop = std::make_unique<shop_rec>();
    two->game = std::make_unique<game_rec>();
    two->game->game_fun = "game_u_l_t";
    delete two;
    EXPECT_EQ(find_mob(2), nullptr);
    EXPECT_EQ(mob_vnums(), (std::vector<int>{3, 1}));
    delete find_mob(3);   // the head
    EXPECT_EQ(mob_vnums(), std::vector<int>{1});

    obj_class* o = new obj_class(7, loaded);
    o->applies = new apply_rec{nullptr, 1, 2};
    o->extra_descs = new extra_desc_rec{nullptr, "k", "d"};
    delete o;
    EXPECT_EQ(obj_list, nullptr);
}

TEST_F(model, help_entries_keep_the_order_of_creation) {
    help_class* a = new help_class(1);
    help_class* b = new help_class(2);
    delete b;
    help_class* c = new help_class(3);
    EXPECT_EQ(help_list, a);
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(c->next, nullptr);
}

TEST_F(model, defaults_of_new_records) {
    mob_class* m = new mob_class(0);
    EXPECT_EQ(m->race, "Human");
    EXPECT_EQ(m->level, 1);
    EXPECT_EQ(m->sex, 1);
    EXPECT_FALSE(m->names.has_value());
    obj_class* o = new obj_class(0);
    EXPECT_EQ(o->item_type, 5);
    EXPECT_EQ(o->wear_flags, 1u);
    EXPECT_EQ(o->weight, 5);
    room_class* r = new room_class(0);
    EXPECT_EQ(r->sector, 1);
    for (const exit_rec& x : r->exits) EXPECT_FALSE(x.present());
    reset_class* z = new reset_class('O');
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
    line_number = 77;
    new mob_class(1, loaded);
    new obj_class(1, loaded);
    new room_class(1, loaded);
    new help_class(1);
    for (char c : {'M', 'O', 'P', 'D', 'R'}) new reset_class(c);
    // A reset whose letter no longer matches its list must not stall clearing.
    mob_resets->letter = 'O';
    area.clear_area();
    EXPECT_EQ(area.number, -1);
    EXPECT_EQ(area.recall, no_recall);
    EXPECT_EQ(line_number, 1);
    EXPECT_FALSE(area.area_string || area.file_name);
    EXPECT_EQ(area.line_ends, line_end_style::crlf);
    EXPECT_TRUE(area.orphan_shops.empty());
    EXPECT_TRUE(!mob_list && !obj_list && !room_list && !help_list && !mob_resets && !obj_resets &&
                !put_resets && !door_resets && !r_resets);
    // Lists start afresh after clearing.
    reset_class* r = new reset_class('O');
    EXPECT_EQ(obj_resets, r);
}

TEST_F(model, vnum_index_keeps_the_first_match) {
    room_class* later = new room_class(5, loaded);
    room_class* first = new room_class(5, loaded);
    vnum_index<room_class> index(room_list);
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
        for (int v : vnums) new room_class(v, loaded);   // each new room at the head
        vnum_index<room_class> index(room_list);
        for (int v : vnums) EXPECT_EQ(index.find(v), find_room(v)) << v;
        for (int v : {0, 3003, 3008, 2999, -8, 13, 39999999, 40000001})
            EXPECT_EQ(index.find(v), nullptr) << v;
    }
}

TEST_F(model, spell_slots_by_item_type) {
    obj_class* o = new obj_class(1, loaded);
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

}  // namespace
