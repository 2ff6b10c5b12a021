// The map and the atlas of real areas: the rooms of a loaded area as the map
// sees them, a random walk over midgaard's map, and the atlas of every
// stock area read back by an XML parser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "area/area.h"
#include "area/map_fixture.h"
#include "area/map_svg.h"
#include "area/map_svg_check.h"
#include "editors/area_files.h"
#include "format/primitives.h"
#include "support/game_server.h"
#include "support/list_dir_fixture.h"

namespace {

// The loaded area's rooms as the map sees them: door types 1-8 are doors,
// and the last door reset of an exit gives its state.
std::vector<map_room> map_rooms_of_loaded_area(const area_class& area) {
    // Keyed by room vnum and direction, the reset's first two arguments. Assigning through [] lets
    // a later reset of the same exit overwrite an earlier one.
    std::map<std::pair<int, int>, int> door_states;
    for (const reset_class* r : area.door_resets()) door_states[{r->arg1, r->arg2}] = r->arg3;
    std::vector<map_room> rooms;
    for (const room_class* r : area.rooms) {
        map_room m;
        m.vnum = r->vnum;
        m.title = r->title.value_or("");
        for (int d = 0; d < map_dir_count; ++d) {
            m.exits[d].to_room = r->exits[d].to_room;
            // Without a door type of 1-8 the exit keeps map_room's default door, whatever a reset
            // says.
            if (r->exits[d].door_type < 1 || r->exits[d].door_type > 8) continue;
            auto it = door_states.find({r->vnum, d});
            // A door with no reset counts as state 0. State 2 gives locked, 1 gives closed, and
            // any other value gives open.
            const int state = it == door_states.end() ? 0 : it->second;
            m.exits[d].door = state == 2 ? map_door::locked : state == 1 ? map_door::closed : map_door::open;
        }
        rooms.push_back(std::move(m));
    }
    return rooms;
}

class map_corpus : public list_dir_test {
protected:
    // Loads `path` and returns its rooms.
    std::vector<map_room> load(const std::string& path) {
        // The atlas test loads one file after another into the same area, so the previous file's
        // rooms have to go first.
        area.clear_area();
        text_input in;
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which this function
        // can't do. After a failed read the caller still gets whatever rooms the area holds.
        EXPECT_TRUE(in.open(path)) << path;
        const read_result r = read_area_file(area, in);
        EXPECT_TRUE(r.ok) << path << ": " << r.message << " line " << r.line;
        return map_rooms_of_loaded_area(area);
    }
};

TEST_F(map_corpus, a_random_walk_over_midgaard_never_loses_the_highlight) {
    const std::string path = (stock_area_dir() / "midgaard.are").string();
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << path << " (set QM_CORPUS): the midgaard walk did not run";
    std::vector<map_room> rooms = load(path);
    ASSERT_GT(rooms.size(), 100u);
    std::map<int, map_room> by_vnum;
    // emplace keeps the first room when a vnum occurs twice.
    for (const map_room& r : rooms) by_vnum.emplace(r.vnum, r);
    // Refers to by_vnum without copying it, so the map must outlive the view built on this source.
    const map_source source = [&](int vnum, map_room& out) {
        auto it = by_vnum.find(vnum);
        if (it == by_vnum.end()) return false;
        out = it->second;
        return true;
    };
    std::vector<int> vnums;
    for (const auto& [v, r] : by_vnum) vnums.push_back(v);
    map_view v(source, 3001, 80, 25);
    ASSERT_EQ(v.current(), 3001);
    // The temple: the altar north of it, the market square south.
    const map_cell* temple = v.layout().find(3001);
    ASSERT_NE(temple, nullptr);
    // The start room is at (0, 0) and y grows southwards, so (0, -1) is the cell north of it.
    ASSERT_NE(v.layout().at(0, -1), nullptr);
    EXPECT_EQ(v.layout().at(0, -1)->vnum, temple->exits[map_north].to_room);
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        EXPECT_GT(walk_randomly(v, vnums, seed, 3000), 1000);
        // A fatal check inside a helper leaves only that helper, so the remaining seeds have to be
        // stopped here.
        if (HasFailure()) return;
    }
}

TEST_F(map_corpus, every_stock_atlas_is_well_formed_with_one_element_per_room) {
    const std::vector<std::string> files = stock_area_files();
    if (files.empty()) GTEST_SKIP() << "no area corpus at " << stock_area_dir().string() << " (set QM_CORPUS)";
    if (!have_python3()) GTEST_SKIP() << "python3 is not installed: no XML parser to read the SVG back";
    std::map<std::string, size_t> expected;
    std::vector<std::string> svgs;
    for (const std::string& f : files) {
        const std::vector<map_room> rooms = load(f);
        const std::string name = std::filesystem::path(f).stem().string();
        const std::string svg = map_svg(rooms, {name, 0});
        // Compared with == inside EXPECT_TRUE so that a mismatch doesn't print two whole drawings.
        EXPECT_TRUE(map_svg(rooms, {name, 0}) == svg) << f << ": a second atlas differs";
        const std::string out = (dir() / (name + ".svg")).string();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the parser opens it.
        std::ofstream(out, std::ios::binary) << svg;
        svgs.push_back(out);
        expected[out] = rooms.size();
    }
    const std::map<std::string, svg_seen> seen = parse_svgs(svgs);
    // Fatal, because seen.at() below throws for a drawing without a result.
    ASSERT_EQ(seen.size(), svgs.size());
    size_t total = 0;
    for (const auto& [out, count] : expected) {
        const svg_seen& s = seen.at(out);
        EXPECT_TRUE(s.parsed) << out << ": " << s.error;
        EXPECT_EQ(s.rooms, static_cast<int>(count)) << out;
        EXPECT_EQ(s.unique_ids, s.rooms) << out;
        total += count;
    }
    EXPECT_GT(total, 2000u);
}

}  // namespace
