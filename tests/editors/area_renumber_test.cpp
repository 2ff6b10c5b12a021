// Re-numbering: the block table, the mapping of every vnum and reference,
// and the form in which the builder gives the new numbers.
#include <gtest/gtest.h>

#include <string>

#include "area_test_fixture.h"
#include "editors/renumber.h"

namespace {

// Each test builds a small area in memory, asks collect_vnum_blocks for its table of
// hundred-blocks, gives entries a new_block and lets apply_renumber rewrite the area. A vnum's
// block is the vnum divided by 100, and the last two digits survive the move, so with 12->15 vnum
// 1205 becomes 1505. The table has to be collected before it is edited and applied; table_text
// prints it in order, so that one comparison pins both its contents and the entry that t[0]
// reaches.
std::string table_text(const renumber_table& t) {
    std::string s;
    for (const renumber_entry& e : t) s += std::to_string(e.old_block) + "->" + std::to_string(e.new_block) + " ";
    return s;
}

// Stores the operands as given, without checking that they name existing records. The tests use
// this to refer to objects the area does not hold, which must move by number alone.
reset_class* make_reset(area_class& area, char letter, int arg1, int arg2, int arg3) {
    auto* r = &area.add_reset(letter);
    r->arg1 = arg1;
    r->arg2 = arg2;
    r->arg3 = arg3;
    return r;
}

// Mobiles 1200..1210, rooms 1200..1230 with exits among them and one to room
// 3001 of another area, resets that name them.
class renumber_test : public world_test {
protected:
    void build_example() {
        area.number = 12;
        for (int v = 1200; v <= 1210; ++v) area.add_mob(v);
        for (int v = 1200; v <= 1230; ++v) area.add_room(v);
        room_class* r = area.find_room(1200);
        r->exits[dir_north].to_room = 1201;
        // The only use of block 30: a reference is enough to bring a block into the table, even
        // with no record of the area in it.
        r->exits[dir_east].to_room = 3001;
        r->exits[dir_south].to_room = 1230;
        r->exits[dir_south].key = 1205;
        make_reset(area, 'M', 1205, 3, 1210);
        // 16 is no vnum here. Were it, or the small operands of the other resets, collected as
        // one, block 0 would turn up in the table text.
        make_reset(area, 'E', 1207, 1, 16);
        make_reset(area, 'O', 1209, 1, 1220);
        make_reset(area, 'D', 1200, 2, 2);
        make_reset(area, 'R', 1201, 4, -1);
    }
};

}  // namespace

TEST_F(renumber_test, TheExampleAreaMovesBlock12AndKeepsTheExitToBlock30) {
    build_example();
    renumber_table t = collect_vnum_blocks(area);
    // A fatal assertion, because the next line indexes the table.
    ASSERT_EQ(table_text(t), "12->12 30->30 ");
    // Only block 12 gets a new number. Block 30 keeps its entry 30->30, so the exit to 3001 maps
    // to itself.
    t[0].new_block = 15;
    apply_renumber(area, t);

    for (int v = 1500; v <= 1510; ++v) EXPECT_NE(area.find_mob(v), nullptr) << v;
    for (int v = 1500; v <= 1530; ++v) EXPECT_NE(area.find_room(v), nullptr) << v;
    EXPECT_EQ(area.find_mob(1200), nullptr);
    EXPECT_EQ(area.find_room(1230), nullptr);
    const room_class* r = area.find_room(1500);
    EXPECT_EQ(r->exits[dir_north].to_room, 1501);
    EXPECT_EQ(r->exits[dir_east].to_room, 3001);
    EXPECT_EQ(r->exits[dir_south].to_room, 1530);
    EXPECT_EQ(r->exits[dir_south].key, 1505);
    EXPECT_EQ(area.number, 15);

    // Record operands move, counts, wear locations, directions and door
    // states do not.
    const reset_class* m = area.mob_resets().front();
    EXPECT_EQ(std::to_string(m->arg1) + " " + std::to_string(m->arg2) + " " + std::to_string(m->arg3), "1505 3 1510");
    // The E reset was added right after the M reset and is reached through that one's group, where
    // index 0 is the first follower, not the M reset itself.
    const reset_class* e = area.reset_group(*m).at(0);
    EXPECT_EQ(std::to_string(e->arg1) + " " + std::to_string(e->arg2) + " " + std::to_string(e->arg3), "1507 1 16");
    EXPECT_EQ(area.obj_resets().front()->arg1, 1509);
    EXPECT_EQ(area.obj_resets().front()->arg3, 1520);
    EXPECT_EQ(area.door_resets().front()->arg1, 1500);
    EXPECT_EQ(area.door_resets().front()->arg2, 2);
    EXPECT_EQ(area.door_resets().front()->arg3, 2);
    EXPECT_EQ(area.r_resets().front()->arg1, 1501);
    EXPECT_EQ(area.r_resets().front()->arg2, 4);
    EXPECT_EQ(area.r_resets().front()->arg3, -1);
}

// The area number by itself puts no block in the table: number 12 has no record or reference here,
// and only 13 is listed.
TEST_F(renumber_test, TheAreaNumberFollowsItsBlockOnlyWhenTheBlockIsInTheTable) {
    area.number = 12;
    area.add_room(1300);
    renumber_table t = collect_vnum_blocks(area);
    ASSERT_EQ(table_text(t), "13->13 ");
    t[0].new_block = 20;
    apply_renumber(area, t);
    EXPECT_EQ(area.number, 12);
    EXPECT_NE(area.find_room(2000), nullptr);
}

TEST_F(renumber_test, ShopKeeperContainerKeyAndRecallFollowTheirBlocks) {
    area.number = 12;
    area.recall = 1201;
    // The pointers taken here are read again after apply_renumber, so the test relies on records
    // being renumbered in place.
    mob_class* keeper = &area.add_mob(1205);
    keeper->shop = std::make_unique<shop_rec>();
    keeper->shop->keeper = 1205;
    keeper->shop->buy_types[0] = 15;
    obj_class* box = &area.add_obj(1210);
    box->item_type = 15;
    box->values[0] = 1250;
    // For item type 15 the third value is a key vnum, so 1299 becomes 1599. The staff below holds
    // the same number in the same slot, where it is no reference and must stay.
    box->values[2] = 1299;
    obj_class* staff = &area.add_obj(1211);
    staff->item_type = 4;
    staff->values[2] = 1299;

    renumber_table t = collect_vnum_blocks(area);
    ASSERT_EQ(table_text(t), "12->12 ");
    t[0].new_block = 15;
    apply_renumber(area, t);
    EXPECT_EQ(keeper->vnum, 1505);
    EXPECT_EQ(keeper->shop->keeper, 1505);
    EXPECT_EQ(keeper->shop->buy_types[0], 15);
    EXPECT_EQ(box->values[2], 1599);
    EXPECT_EQ(box->values[0], 1250);
    EXPECT_EQ(staff->vnum, 1511);
    EXPECT_EQ(staff->values[2], 1299);
    EXPECT_EQ(area.recall, 1501);
}

// Vnums below 100 form block 0. Room 42 becomes 542 and the reference to 7 becomes 507, so small
// numbers other than 0 are real vnums.
TEST_F(renumber_test, Block0MapsLikeAnyOtherBlock) {
    area.number = 0;
    area.add_room(42);
    make_reset(area, 'O', 7, 1, 42);
    renumber_table t = collect_vnum_blocks(area);
    ASSERT_EQ(table_text(t), "0->0 ");
    t[0].new_block = 5;
    apply_renumber(area, t);
    EXPECT_NE(area.find_room(542), nullptr);
    EXPECT_EQ(area.obj_resets().front()->arg1, 507);
    EXPECT_EQ(area.obj_resets().front()->arg3, 542);
    EXPECT_EQ(area.number, 5);
}

// -1 and 0 both stand for "none" (0 is what a new reset holds until its
// object or room is chosen): neither puts block 0 in the table nor moves.
TEST_F(renumber_test, NoneValuesStayAsTheyAre) {
    for (int none : {-1, 0}) {
        SCOPED_TRACE(none);
        // Both passes share the fixture's area. Without clearing, room 542 of the first pass would
        // add block 5 to the second table, and front() would read the old resets.
        area.clear_area();
        area.number = 12;
        area.add_room(1242);
        make_reset(area, 'O', none, 1, 1242);
        make_reset(area, 'P', 1242, 1, none);
        renumber_table t = collect_vnum_blocks(area);
        // Integer division gives 0 for both 0 and -1, so a missing check for "none" would show up
        // here as an extra block 0.
        ASSERT_EQ(table_text(t), "12->12 ");
        t[0].new_block = 5;
        apply_renumber(area, t);
        EXPECT_EQ(area.obj_resets().front()->arg1, none);
        EXPECT_EQ(area.obj_resets().front()->arg3, 542);
        EXPECT_EQ(area.put_resets().front()->arg1, 542);
        EXPECT_EQ(area.put_resets().front()->arg3, none);
        EXPECT_EQ(area.number, 5);
    }
}

TEST_F(renumber_test, NoRecallIsNeitherCollectedNorMoved) {
    area.number = 655;
    area.add_room(100);
    // Pins the starting point: an area that was given no recall holds no_recall, not a room
    // number.
    ASSERT_EQ(area.recall, no_recall);
    renumber_table t = collect_vnum_blocks(area);
    ASSERT_EQ(table_text(t), "1->1 ");
    t[0].new_block = 2;
    apply_renumber(area, t);
    EXPECT_EQ(area.recall, no_recall);
}

TEST_F(renumber_test, The17thBlockAndAllItsVnumsAreLeftAlone) {
    area.number = 1;
    for (int b = 1; b <= 17; ++b) area.add_room(b * 100 + 5);
    // A reference into block 17 from a room of block 1.
    area.find_room(105)->exits[dir_up].to_room = 1706;
    // Rooms are visited from the head of the list: the newest room first.
    renumber_table t = collect_vnum_blocks(area);
    // The table stops at 16 entries. Rooms 1705 down to 205 fill it, so the block left out is
    // number 1, the last one found.
    ASSERT_EQ(t.size(), 16u);
    EXPECT_EQ(t.front().old_block, 17);
    EXPECT_EQ(t.back().old_block, 2);
    // The new blocks 102 to 117 overlap none of the old ones, so a room found there must have
    // moved: 205 becomes 10205.
    for (renumber_entry& e : t) e.new_block = e.old_block + 100;
    apply_renumber(area, t);
    for (int b = 2; b <= 17; ++b) EXPECT_NE(area.find_room((b + 100) * 100 + 5), nullptr) << b;
    EXPECT_NE(area.find_room(105), nullptr);
    // Room 105 keeps its own vnum, yet its exit still follows block 17 to 117, giving 11706.
    EXPECT_EQ(area.find_room(105)->exits[dir_up].to_room, 11706);
    EXPECT_EQ(area.number, 1);
}

TEST_F(renumber_test, KeptLinesOfMobilesFromOtherFilesFollowTheMapping) {
    area.number = 12;
    area.add_room(1200);
    shop_rec s;
    s.keeper = 1250;
    area.orphan_shops.push_back(s);
    shop_rec far;
    // Block 99 occurs only in this kept line. It must not enter the table, and without an entry
    // the keeper stays 9950.
    far.keeper = 9950;
    area.orphan_shops.push_back(far);
    renumber_table t = collect_vnum_blocks(area);
    ASSERT_EQ(table_text(t), "12->12 ");
    t[0].new_block = 15;
    apply_renumber(area, t);
    EXPECT_EQ(area.orphan_shops[0].keeper, 1550);
    EXPECT_EQ(area.orphan_shops[1].keeper, 9950);
}
