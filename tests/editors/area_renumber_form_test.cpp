// The re-numbering form: its window for 1, 9 and 16 blocks, its keys, and
// a real area re-numbered, saved and loaded again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editors/area_files.h"
#include "format/primitives.h"
#include "area_test_fixture.h"
#include "editors/renumber.h"

namespace {

// Rooms b*100+1 for each block b, made so that the table lists the blocks
// in the given order (rooms are visited from the head of their list).
void make_blocks(area_class& area, const std::vector<int>& blocks) {
    // Inserting from the last block to the first leaves the first one at the head of the room
    // list. For {5, 12}, room 1201 goes in before room 501, so 501 is visited first and block 5
    // gets entry 1. Block 0 yields room 1, not room 0.
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) area.add_room(*it * 100 + 1);
}

}  // namespace

TEST_F(world_test, RenumberWindowWithOneEntry) {
    area.number = 12;
    make_blocks(area, {12});
    // Snap records the screen while the form is waiting for a key, and Esc then closes the form.
    // The checks below read that recording by its index, 0.
    headless_start("Snap Esc");
    renumber_area(area);
    EXPECT_EQ(headless_keys_left(), 0);
    const std::string s = headless_snapshot(0);
    const char* golden[] = {
        "                   ╔════════════════════════════════════════╗",
        "                   ║                                        ║",
        "                   ║ 1. Change Area Number \"12\" to: 12      ║",
        "                   ║ V. Do Re-Vnum                          ║",
        "                   ║                                        ║",
        "                   ╚════════════════════════════════════════╝",
    };
    for (int i = 0; i < 6; ++i) EXPECT_EQ(row_of(s, 3 + i), golden[i]) << "row " << 3 + i;
    const std::string a = headless_snapshot_attrs(0);
    // One attribute digit per screen cell, for columns 20 to 61 inclusive: frame, 40 inner cells,
    // frame. The "bb" lies on "1." and the run of seven f begins at the cell where the number
    // starts, so the entry field is seven cells wide.
    EXPECT_EQ(cols(row_of(a, 5), 20, 61), "37bb77777777777777777777777777777fffffff73");
    EXPECT_EQ(cols(row_of(a, 6), 20, 25), "37bb77");
    // Once the form has returned, all 24 rows must be blank: it has to take its window off the
    // screen.
    EXPECT_EQ(headless_screen(), std::string(24, '\n'));
}

// The top row of entries stays at row 5 and the window grows downwards, so the row numbers below
// are written as offsets from n.
TEST_F(world_test, RenumberWindowHotKeysAndFieldColumnsFor9And16Entries) {
    // Deliberately unsorted, with one, two and three digit numbers and a 0: entries must appear in
    // the order the blocks are found, and the text after the number must shift with its width. The
    // run with 9 takes the first nine of these.
    const std::vector<int> blocks = {5, 12, 100, 7, 30, 310, 0, 99, 250, 1, 2, 3, 4, 6, 8, 9};
    for (int n : {9, 16}) {
        SCOPED_TRACE(n);
        area.clear_area();
        area.number = 12;
        make_blocks(area, std::vector<int>(blocks.begin(), blocks.begin() + n));
        headless_start("Snap Esc");
        renumber_area(area);
        const std::string s = headless_snapshot(0);
        // The hot key of entry j is the character '1' + j, which runs on past '9' in ASCII: entry
        // 10 is ':' and entry 16 is '@'.
        const std::string keys = "123456789:;<=>?@";
        for (int j = 0; j < n; ++j) {
            const std::string old = std::to_string(blocks[j]);
            // The window is 40 columns wide inside its frame.
            const std::string inside = std::string(" ") + keys[j] + ". Change Area Number \"" + old + "\" to: " + old;
            // The left margin is 19 plain spaces, so the byte offset equals the column even though
            // the frame characters take several bytes. The inner text is ASCII, so its size is its
            // width: block 310 gives 36 characters and is padded with 4 spaces.
            EXPECT_EQ(row_of(s, 5 + j).substr(19), "║" + inside + std::string(40 - inside.size(), ' ') + "║") << j;
        }
        EXPECT_EQ(row_of(s, 5 + n).substr(19), "║ V. Do Re-Vnum                          ║");
        EXPECT_EQ(row_of(s, 7 + n).substr(19, 3), "╚");
        // Nothing may be drawn below the bottom border. With 16 entries the border is in row 23
        // and this is row 24, the last one.
        EXPECT_EQ(row_of(s, 8 + n), "");
    }
}

// Each case plays a key script on a fresh area and checks the resulting vnums and area number. In
// the case that swaps 12 and 13, both changes must be taken from the old numbers at once: handling
// one block after the other would move room 1201 to 1301 and then back again.
TEST_F(world_test, RenumberKeys) {
    struct key_case {
        const char* what;
        std::vector<int> blocks;
        const char* keys;
        // Needs one value per block, since it is indexed in step with the rooms. A typed 15 turns
        // room 1201 into 1501; a typed 999 is cut to 326 and gives 32601.
        std::vector<int> vnums_after;   // of the rooms, in table order
        // The number changes only with the block it names: in the last case blocks 1 and 9 move to
        // 40 and 41, and the area stays 12.
        int number_after;
    } cases[] = {
        {"one entry applies without a question", {12}, "1 \"15\" Enter V", {1501}, 15},
        {"a number above 326 becomes 326", {12}, "1 \"999\" Enter v", {32601}, 326},
        {"Esc in the form changes nothing", {12, 13}, "1 \"15\" Enter 2 \"16\" Enter Esc", {1201, 1301}, 12},
        {"Esc in a number field keeps its number", {12}, "1 Esc V", {1201}, 12},
        {"two entries ask, and no goes back", {12, 13}, "1 \"20\" Enter V Snap n Esc", {1201, 1301}, 12},
        {"two entries ask, and yes applies", {12, 13}, "1 \"13\" Enter 2 \"12\" Enter V Snap y", {1301, 1201}, 13},
        {"a key beyond the last entry does nothing", {12, 13}, "3 \"5\" Esc", {1201, 1301}, 12},
        {"entries 10 and 16 answer to \":\" and \"@\"",
         {5, 12, 100, 7, 30, 310, 0, 99, 250, 1, 2, 3, 4, 6, 8, 9},
         ": \"40\" Enter @ \"41\" Enter V Snap y",
         {501, 1201, 10001, 701, 3001, 31001, 1, 9901, 25001, 4001, 201, 301, 401, 601, 801, 4101},
         12},
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.what);
        area.clear_area();
        area.number = 12;
        make_blocks(area, c.blocks);
        // The rooms are held by pointer from before the run, because their vnums are about to
        // change. After a swap, looking up 1201 would find the other room.
        std::vector<room_class*> rooms;
        for (int b : c.blocks) rooms.push_back(area.find_room(b * 100 + 1));
        headless_start(c.keys);
        renumber_area(area);
        EXPECT_EQ(headless_keys_left(), 0);
        for (std::size_t i = 0; i < rooms.size(); ++i) EXPECT_EQ(rooms[i]->vnum, c.vnums_after[i]) << i;
        EXPECT_EQ(area.number, c.number_after);
        // In the scripts that contain Snap it follows V, so recording 0 shows the question about
        // unique numbers. The scripts without it make no recording to look at.
        if (std::string(c.keys).find("Snap") != std::string::npos) {
            const std::string s = headless_snapshot(0);
            EXPECT_NE(s.find("*WARNING*: The Area Numbers you are"), std::string::npos) << s;
            EXPECT_NE(s.find("Re-Vnumming to must be Unique or Bad"), std::string::npos);
            EXPECT_NE(s.find("Things may happen. Continue(Y/N)?"), std::string::npos);
        }
    }
}

TEST_F(world_test, NoVnumIsMovedTo0) {
    // Vnum 0 would end its block in the saved file, and a reference of 0
    // means none: a block that holds its x00 vnum cannot take the number 0.
    struct zero_case {
        const char* what;
        int room;          // a room of block 13
        // No room needs to exist at this vnum: in the second case 1300 appears only as an exit's
        // destination, and that alone must cause the refusal.
        int exit_to;       // its exit's destination
        bool refused;
    } cases[] = {
        {"a room x00", 1300, 1201, true},
        {"a reference to x00", 1301, 1300, true},
        {"nothing at x00", 1301, 1302, false},
    };
    for (const zero_case& c : cases) {
        SCOPED_TRACE(c.what);
        area.clear_area();
        area.number = 12;
        area.add_room(1200);
        room_class* r = &area.add_room(c.room);
        r->exits[dir_north].to_room = c.exit_to;
        // Table 13, 12 (the newest room first); block 13 is given 0.
        headless_start("1 \"0\" Enter V Snap Enter Esc");
        // Starting again replaces the script above. With two blocks in the table an accepted V
        // still asks about unique numbers, hence the y. The refused script has no such answer,
        // because the refusal comes before the question; its Enter dismisses the message and Esc
        // leaves the form.
        if (!c.refused) headless_start("1 \"0\" Enter V y");
        renumber_area(area);
        EXPECT_EQ(headless_keys_left(), 0);
        if (c.refused) {
            EXPECT_NE(headless_snapshot(0).find("A Vnum cannot be Re-Vnummed to 0."), std::string::npos)
                << headless_snapshot(0);
            // A refusal must leave everything as it was, both the room's vnum and its exit.
            EXPECT_EQ(r->vnum, c.room);
            EXPECT_EQ(r->exits[dir_north].to_room, c.exit_to);
        } else {
            // With block 13 renumbered to 0, room 1301 becomes 1 and its exit to 1302 becomes 2,
            // neither of which is the reserved 0.
            EXPECT_EQ(r->vnum, c.room - 1300);
            EXPECT_EQ(r->exits[dir_north].to_room, c.exit_to - 1300);
        }
        // Block 12 was given no new number, so room 1200 and the area number stay put whether or
        // not the other block moved.
        EXPECT_NE(area.find_room(1200), nullptr);
        EXPECT_EQ(area.number, 12);
    }

    // Refused, then given another number: the builder is back in the form.
    area.clear_area();
    area.number = 12;
    area.add_room(1200);
    // There is a single block here, so the second V applies without a question and ends the form.
    // Room 1200 may become 700: an x00 vnum is refused only for the number 0.
    headless_start("1 \"0\" Enter V Enter 1 \"7\" Enter V");
    renumber_area(area);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_NE(area.find_room(700), nullptr);
    EXPECT_EQ(area.number, 7);
}

TEST_F(world_test, RenumberWithNoVnumsSaysSo) {
    area.number = 12;
    // An area without vnums gets a message in place of the form, and one Enter dismisses it.
    headless_start("Snap Enter");
    renumber_area(area);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_NE(headless_snapshot(0).find("No Vnums to Change."), std::string::npos);
}

TEST_F(world_test, OtherOptionsOpensTheRenumberForm) {
    area.number = 12;
    area.file_name = "A.ARE";
    make_blocks(area, {12});
    // The 2 picks the form from the options menu. Applying with V returns to that menu, which the
    // final Esc closes.
    headless_start("2 1 \"40\" Enter V Esc");
    other_options(area);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_NE(area.find_room(4001), nullptr);
    EXPECT_EQ(area.number, 40);
}

// ---- a real area ----

namespace {

// The environment variable overrides the default built into the program. Either one names the
// parent directory, since "/envy" is added to both.
std::string corpus_envy() {
    const char* env = std::getenv("QM_CORPUS");
    return std::string(env ? env : QM_DEFAULT_CORPUS) + "/envy";
}

// An absent string prints as null without quotes and an empty one as "", so a save that turns one
// into the other shows up as a difference.
std::string str(const opt_string& s) { return s ? "\"" + *s + "\"" : "null"; }
std::string str(const file_string& s) { return str(s.value()); }
std::string num(int v) { return std::to_string(v); }

std::string extras(const extra_desc_list& list) {
    std::string s;
    for (const extra_desc_rec& e : list) s += " x(" + str(e.keywords) + "," + str(e.description) + ")";
    return s;
}

// Every field of the model as text, one line a record; `ref` is applied to
// each field that holds a vnum or a reference to one. Mobiles, objects and
// rooms are sorted by their (mapped) vnum, as a load sorts them.
std::vector<std::string> model_lines(const area_class& area, const std::function<int(int)>& ref) {
    // The area line must stay first, because expect_block_moves rewrites element 0.
    std::vector<std::string> out;
    // For fields where 0 or a negative value is not a reference. Without this guard, mapping block
    // 0 would turn an exit to 0 into a real destination.
    auto positive = [&](int v) { return v > 0 ? ref(v) : v; };
    out.push_back("area " + str(area.area_string) + " number " + num(area.number) + " recall " +
                  num(area.recall > 0 && area.recall != no_recall ? ref(area.recall) : area.recall));

    // Each record carries a sort key: the mapped vnum, plus 1000000 for objects and 2000000 for
    // rooms. The three kinds therefore stay in separate groups; a room moved to 20001 sorts at
    // 2020001.
    std::vector<std::pair<int, std::string>> recs;
    for (const mob_class* m : area.mobs) {
        std::string s = "mob " + num(ref(m->vnum)) + " " + str(m->names) + str(m->short_desc) + str(m->long_desc) +
                        str(m->look_desc) + str(m->race) + " " + num(m->affect_flags) + " " + num(m->action_flags) +
                        " " + num(m->level) + " " + num(m->alignment) + " " + num(m->sex) + " " + str(m->spec_fun);
        // Shop and game text is added only when present, so one that is lost or gained in saving
        // changes the line.
        if (m->shop) {
            s += " shop " + num(ref(m->shop->keeper));
            for (int t : m->shop->buy_types) s += " " + num(t);
            s += " " + num(m->shop->profit_buy) + " " + num(m->shop->profit_sell) + " " + num(m->shop->open_hour) +
                 " " + num(m->shop->close_hour);
        }
        if (m->game)
            s += " game " + num(ref(m->game->owner)) + str(m->game->game_fun) + num(m->game->value0) + " " +
                 num(m->game->value1) + " " + num(m->game->value2);
        recs.emplace_back(ref(m->vnum), s);
    }
    for (const obj_class* o : area.objs) {
        std::string s = "obj " + num(ref(o->vnum)) + " " + str(o->names) + str(o->short_desc) + str(o->long_desc) +
                        str(o->action_desc) + extras(o->extra_descs) + " " + num(o->flags) + " " +
                        num(o->wear_flags) + " " + num(o->item_type) + " " + num(o->weight);
        for (int i = 0; i < 4; ++i) {
            int v = o->values[i];
            // Value 2 of item type 15 is the one object value treated as a reference. The others
            // are printed as they are, even when they happen to fall in the moved block's range.
            if (i == 2 && o->item_type == 15) v = positive(v);
            s += " v" + num(v) + str(o->spell_texts[i]);
        }
        for (const apply_rec& a : o->applies) s += " a" + num(a.location) + "," + num(a.modifier);
        recs.emplace_back(1000000 + ref(o->vnum), s);
    }
    for (const room_class* r : area.rooms) {
        std::string s = "room " + num(ref(r->vnum)) + " " + str(r->title) + str(r->description) + " " +
                        num(r->flags) + " " + num(r->sector) + extras(r->extra_descs);
        // Every direction is printed, used or not, so an exit that appears in the wrong direction
        // is noticed too.
        for (int d = 0; d < exit_count; ++d) {
            const exit_rec& x = r->exits.at(d);
            s += " e(" + num(positive(x.to_room)) + "," + num(positive(x.key)) + "," + num(x.door_type) + "," +
                 str(x.keywords) + "," + str(x.description) + ")";
        }
        recs.emplace_back(2000000 + ref(r->vnum), s);
    }
    // Only the key is compared, and the stable sort keeps records with equal vnums in list order.
    std::stable_sort(recs.begin(), recs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [k, s] : recs) out.push_back(s);

    // The first argument is mapped in each kind of reset and the second in none. Whether the third
    // is a vnum depends on the list, so the caller says so.
    auto reset_line = [&](const reset_class* r, bool map3) {
        return std::string(1, r->letter) + " " + num(ref(r->arg1)) + " " + num(r->arg2) + " " +
               num(map3 ? ref(r->arg3) : r->arg3);
    };
    // Resets are written in list order without sorting, so a change of order counts as a
    // difference. In this list the third argument is mapped for letter M alone.
    for (const reset_class* r : area.mob_resets()) out.push_back(reset_line(r, r->letter == 'M'));
    for (const reset_class* r : area.obj_resets()) out.push_back(reset_line(r, true));
    for (const reset_class* r : area.put_resets()) out.push_back(reset_line(r, true));
    for (const reset_class* r : area.door_resets()) out.push_back(reset_line(r, false));
    for (const reset_class* r : area.r_resets()) out.push_back(reset_line(r, false));
    for (const help_class* h : area.helps)
        out.push_back("help " + num(h->level) + str(h->keywords) + str(h->text));
    for (const shop_rec& s : area.orphan_shops) out.push_back("orphan shop " + num(ref(s.keeper)));
    for (const special_line& s : area.orphan_specials) out.push_back("orphan special " + num(ref(s.vnum)));
    for (const game_rec& g : area.orphan_games) out.push_back("orphan game " + num(ref(g.owner)));
    return out;
}

// The area is emptied before the file is opened, so a failed load does not bring back the earlier
// contents. The file name is set even when the reader reports failure.
bool load(area_class& area, const std::string& path) {
    area.clear_area();
    text_input in;
    if (!in.open(path)) return false;
    read_result r = read_area_contents(area, in);
    area.file_name = std::filesystem::path(path).filename().string();
    return r.ok;
}

// Maps block `from` of the loaded area to `to` through the form, saves the
// area, loads the saved file and checks that every vnum and reference of
// that block moved by the mapping and that nothing else changed.
void expect_block_moves(area_class& area, int from, int to) {
    renumber_table t = collect_vnum_blocks(area);
    int j = -1;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i].old_block == from) j = static_cast<int>(i);
    // A failed ASSERT leaves this function only; the calling test carries on with its next
    // statement.
    ASSERT_GE(j, 0) << "block " << from << " is not in the table";

    // With 30 moved to 200, 3054 becomes 20054 and 3154 stays. The test for v >= 0 matters for
    // block 0: division truncates towards zero, so -1 / 100 is 0 and -1 would otherwise count as a
    // member.
    auto moved = [&](int v) { return v >= 0 && v / 100 == from ? v - from * 100 + to * 100 : v; };
    // Must be built before the form runs, while the area still holds its old vnums. The lines come
    // out sorted by the new vnums, the order a reload gives.
    std::vector<std::string> expected = model_lines(area, moved);
    // The area number follows its block only when it lies in that block.
    const int number_after = area.number == from ? to : area.number;
    // model_lines printed the old area number, so the front of the line is rebuilt and the rest,
    // from " recall" on, is kept with its mapped value.
    expected[0] = "area " + str(area.area_string) + " number " + num(number_after) +
                  expected[0].substr(expected[0].find(" recall"));

    std::string keys = std::string(1, static_cast<char>('1' + j)) + " \"" + num(to) + "\" Enter V";
    if (t.size() > 1) keys += " y";   // the warning about unique numbers
    headless_start(keys);
    renumber_area(area);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(area.number, number_after);
    ASSERT_TRUE(save_area_to(area, "MOVED.ARE"));

    // Loading into the same area discards the model in memory, so the comparison below tests what
    // was really written to the file.
    ASSERT_TRUE(load(area, "MOVED.ARE"));
    // A load guesses the number from the vnums; `from` holds most of them
    // in every area these tests move.
    const std::vector<std::string> after = model_lines(area, [](int v) { return v; });
    // Has to stop here on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(after.size(), expected.size());
    int differences = 0;
    // The count goes up only for lines that differ, thanks to the order of the two conditions. The
    // first five are shown in full and the rest are just counted.
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i] != expected[i] && ++differences <= 5)
            ADD_FAILURE() << "expected " << expected[i] << "\n got " << after[i];
    EXPECT_EQ(differences, 0);
}

}  // namespace

TEST_F(world_test, ARealAreaMovesEveryVnumAndReferenceOfItsBlockAndNothingElse) {
    const std::string source = corpus_envy() + "/midgaard.are";
    if (!std::filesystem::exists(source)) GTEST_SKIP() << "corpus area not found: " << source;
    ASSERT_TRUE(load(area, source));
    // The move below starts from block 30, so the number guessed by the load has to be 30.
    ASSERT_EQ(area.number, 30);
    const std::vector<std::string> before = model_lines(area, [](int v) { return v; });
    ASSERT_GT(collect_vnum_blocks(area).size(), 1u);   // so the warning is asked

    expect_block_moves(area, 30, 200);
    EXPECT_EQ(area.number, 200);
    // And the mapping did move something: block 30 is gone.
    EXPECT_NE(before, model_lines(area, [](int v) { return v; }));
    for (const room_class* r : area.rooms) EXPECT_NE(r->vnum / 100, 30) << r->vnum;
}

TEST_F(world_test, EveryCorpusAreaMovesItsOwnBlockToAFreeOne) {
    const std::string dir = corpus_envy();
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "corpus not found: " << dir;
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".are") files.push_back(e.path().string());
    // Directory iteration has no fixed order; sorting makes each run visit the areas in the same
    // sequence.
    std::sort(files.begin(), files.end());
    int moved_areas = 0;
    for (const std::string& source : files) {
        SCOPED_TRACE(source);
        // The corpus holds a file the reader refuses; that is the reader's
        // test, not this one.
        if (!load(area, source)) continue;
        renumber_table t = collect_vnum_blocks(area);
        if (t.empty()) continue;   // help entries only
        // Starts at the highest number the form accepts and goes down to the first block not in
        // use: with 326 and 325 taken, it picks 324. A free target keeps two blocks from merging,
        // which could make vnums collide.
        int to = 326;
        auto used = [&](int b) {
            for (const renumber_entry& e : t)
                if (e.old_block == b) return true;
            return false;
        };
        while (used(to)) --to;
        expect_block_moves(area, area.number, to);
        ++moved_areas;
    }
    // Files can be skipped above, so without this floor the test would pass even if hardly any
    // area had been moved.
    EXPECT_GT(moved_areas, 50);
}
