// A stock area re-numbered in a real terminal (tmux, 80x25): loaded from the
// main menu, its own hundred-block moved to a free one through Edit Current
// Area, Other Options, Re-Vnum Area, and saved. The saved file must load, and
// what it holds must be the loaded area with exactly the vnums of that block
// moved: every record of the block and every reference to one (exits, keys,
// resets, shops) moved by the same amount, the rest as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "area/area.h"
#include "editors/area_files.h"
#include "editors/load_save.h"
#include "e2e/e2e_run.h"

namespace {

namespace fs = std::filesystem;

// What a re-numbering may touch, and enough around it (the names) to see
// that each record kept its own content.
struct area_snapshot {
    bool ok = false;
    std::string message;   // the reader's fault, when not ok
    int number = -1;
    std::string report;    // the load report box text ("" when none)
    struct record {
        int vnum;
        std::string name;
        std::vector<int> refs;   // exits' destinations and keys, a container's key
        bool operator==(const record&) const = default;
    };
    struct reset_line {
        char letter;
        int arg1, arg2, arg3;
        bool operator==(const reset_line&) const = default;
    };
    std::vector<record> mobs, objs, rooms;
    std::vector<int> shop_keepers;
    std::vector<reset_line> resets;
};

std::string text_of(const file_string& s) { return s.value_or(std::string()); }

// Reads an area file as the program does, in `dir` (where its spell list is).
area_snapshot read_snapshot(const std::string& dir, const std::string& path) {
    area_snapshot snap;
    const fs::path here = fs::current_path();
    fs::current_path(dir);
    area_class area;
    area.clear_area();
    text_input in(e2e::slurp(path));
    read_result r = read_area_contents(area, in);
    snap.ok = r.ok;
    snap.message = r.message + " at line " + std::to_string(r.line);
    snap.number = area.number;
    snap.report = load_report_text(r.report);
    for (mob_class* m : area.mobs) {
        snap.mobs.push_back({m->vnum, text_of(m->short_desc), {}});
        if (m->shop) snap.shop_keepers.push_back(m->vnum);
    }
    for (obj_class* o : area.objs) {
        area_snapshot::record rec{o->vnum, text_of(o->short_desc), {}};
        if (o->item_type == 15) rec.refs.push_back(o->values[2]);
        snap.objs.push_back(rec);
    }
    for (room_class* rm : area.rooms) {
        area_snapshot::record rec{rm->vnum, text_of(rm->title), {}};
        for (int d = 0; d < exit_count; ++d) {
            rec.refs.push_back(rm->exits.at(d).to_room);
            rec.refs.push_back(rm->exits.at(d).key);
        }
        snap.rooms.push_back(rec);
    }
    for (char list : {'D', 'R', 'O', 'P', 'M'})
        for (const reset_class* s : reset_list_view(area.resets, list))
            snap.resets.push_back({s->letter, s->arg1, s->arg2, s->arg3});
    area.clear_area();
    fs::current_path(here);
    return snap;
}

// The snapshot with block `from` moved to block `to`: what the program must
// have made of it.
area_snapshot moved(area_snapshot snap, int from, int to) {
    auto map = [&](int& v) {
        if (v > 0 && v / 100 == from) v += (to - from) * 100;
    };
    snap.number = snap.number == from ? to : snap.number;
    for (auto* kind : {&snap.mobs, &snap.objs, &snap.rooms})
        for (auto& rec : *kind) {
            map(rec.vnum);
            for (int& v : rec.refs) map(v);
        }
    for (int& k : snap.shop_keepers) map(k);
    for (auto& s : snap.resets) {
        map(s.arg1);   // the mobile or object; the room of a door or 'R' reset
        if (s.letter == 'M' || s.letter == 'O' || s.letter == 'P') map(s.arg3);
    }
    return snap;
}

// How many vnums of records and references lie in block b.
int vnums_in_block(const area_snapshot& snap, int b) {
    int n = 0;
    auto count = [&](int v) { n += v > 0 && v / 100 == b; };
    for (const auto* kind : {&snap.mobs, &snap.objs, &snap.rooms})
        for (const auto& rec : *kind) {
            count(rec.vnum);
            for (int v : rec.refs) count(v);
        }
    for (const auto& s : snap.resets) count(s.arg1);
    return n;
}

}  // namespace

TEST(RenumberRun, AStockAreaMovedToAnotherBlockSavesAFileThatLoadsWithEveryVnumMoved) {
    if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
    // A stock area with shops, doors with keys, equipment and exits into
    // another area's block.
    const std::string source = e2e::corpus_dir() + "/dwarven.are";
    if (!fs::exists(source)) GTEST_SKIP() << "corpus area not found: " << source;

    e2e::scratch_dir dir;
    const std::string name = "dwarven.are";
    const std::string path = dir.file(name);
    fs::copy_file(source, path);
    const area_snapshot before = read_snapshot(dir.str(), path);
    ASSERT_TRUE(before.ok) << before.message;
    const int own = before.number;
    ASSERT_GT(vnums_in_block(before, own), 0);

    e2e::run r(dir.str());
    ASSERT_TRUE(r.term().started());
    ASSERT_TRUE(r.wait("start-up", [](const std::string& p) {
        return p.find("Create a New Area") != std::string::npos;
    }));

    // Load an Area: the only file of the directory.
    ASSERT_TRUE(r.keys("Down Enter", name));
    ASSERT_TRUE(r.keys_until_gone("Enter", name));
    if (!before.report.empty()) {
        const std::string first = before.report.substr(1, before.report.find('\n') - 1);
        ASSERT_TRUE(r.keys("", first));
        ASSERT_TRUE(r.keys_until_gone("Enter", first));
    }
    ASSERT_TRUE(r.keys("", "Walk-Through Mode"));

    // Edit Current Area -> Other Options (the menu wraps from its first item
    // to its last, Area Map, the one before that) -> Re-Vnum Area.
    ASSERT_TRUE(r.keys("Down Enter", "Edit Area Header"));
    ASSERT_TRUE(r.keys("Up Up Enter", "2. Re-Vnum Area"));
    ASSERT_TRUE(r.keys("2", "V. Do Re-Vnum"));

    // The table as the form shows it: which key stands for the area's own
    // block, and a block that no entry names to move it to.
    std::vector<std::pair<char, int>> entries;
    const std::regex entry_line(R"re((.)\. Change Area Number "(\d+)" to:)re");
    const std::string pane = r.term().capture();
    for (std::sregex_iterator it(pane.begin(), pane.end(), entry_line), end; it != end; ++it)
        entries.push_back({(*it)[1].str()[0], std::stoi((*it)[2].str())});
    ASSERT_FALSE(entries.empty()) << pane;
    char key = 0;
    int target = 250;
    for (const auto& [k, block] : entries)
        if (block == own) key = k;
    ASSERT_NE(key, 0) << "the area's own block " << own << " is not in the table:\n" << pane;
    auto in_table = [&](int block) {
        for (const auto& e : entries)
            if (e.second == block) return true;
        return false;
    };
    while (in_table(target)) ++target;
    ASSERT_EQ(vnums_in_block(before, target), 0);
    std::cout << "[ note ] " << name << ": block " << own << " of the table";
    for (const auto& e : entries) std::cout << " " << e.second;
    std::cout << " moved to " << target << "\n";
    const std::string target_text = std::to_string(target);

    r.term().send_keys(std::string(1, key));
    r.term().send_literal(target_text);
    ASSERT_TRUE(r.keys("Enter", "Change Area Number \"" + std::to_string(own) + "\" to:", target_text));
    if (entries.size() > 1) {
        ASSERT_TRUE(r.keys("V", "Things may happen. Continue(Y/N)?"));
        ASSERT_TRUE(r.keys_until_gone("Y", "V. Do Re-Vnum"));
    } else {
        ASSERT_TRUE(r.keys_until_gone("V", "V. Do Re-Vnum"));
    }
    ASSERT_TRUE(r.keys("", "2. Re-Vnum Area"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "2. Re-Vnum Area"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "Edit Area Header"));

    // Save Area (one below Edit Current Area), then Exit without a question.
    const std::string original = e2e::slurp(path);
    r.term().send_keys("Down Enter");
    ASSERT_TRUE(r.wait("Save Area", [&](const std::string&) { return e2e::slurp(path) != original; }));
    // A stock area alone in its folder names records of the other areas:
    // the save then says that the game would refuse it.
    if (e2e::world_has_error(dir.str())) {
        ASSERT_TRUE(r.keys("", "(Other Options, 4 lists all)"));
        ASSERT_TRUE(r.keys_until_gone("Enter", "(Other Options, 4 lists all)"));
    }
    ASSERT_TRUE(r.keys("", "Walk-Through Mode"));
    r.term().send_keys("Down Down Down Enter");
    ASSERT_TRUE(r.term().wait_exit(e2e::run::step_ms)) << r.term().capture();
    EXPECT_EQ(r.term().exit_status(), 0);

    const area_snapshot after = read_snapshot(dir.str(), path);
    ASSERT_TRUE(after.ok) << "the saved file does not load: " << after.message;
    EXPECT_EQ(vnums_in_block(after, own), 0);
    EXPECT_EQ(vnums_in_block(after, target), vnums_in_block(before, own));
    const area_snapshot want = moved(before, own, target);
    EXPECT_EQ(after.number, target);
    EXPECT_TRUE(after.mobs == want.mobs);
    EXPECT_TRUE(after.objs == want.objs);
    EXPECT_TRUE(after.rooms == want.rooms);
    EXPECT_TRUE(after.shop_keepers == want.shop_keepers);
    EXPECT_TRUE(after.resets == want.resets);
}
