// Small room graphs and generated areas for the map tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "area/map_layout.h"

// Rooms by vnum, built exit by exit.
struct map_graph {
    std::map<int, map_room> rooms;

    map_graph& room(int vnum, const std::string& title = "") {
        rooms[vnum].vnum = vnum;
        rooms[vnum].title = title;
        return *this;
    }
    // An exit from `from` in direction `dir` only.
    map_graph& one(int from, int dir, int to, map_door door = map_door::none) {
        rooms[from].vnum = from;
        rooms[from].exits[dir] = {to, door};
        return *this;
    }
    // An exit and the exit back.
    map_graph& two(int a, int dir, int b, map_door door = map_door::none) {
        one(a, dir, b, door);
        return one(b, map_opposite(dir), a, door);
    }

    // Counts the look-ups it answers; the graph must outlive the source.
    map_source source(long* lookups = nullptr) const {
        return [this, lookups](int vnum, map_room& out) {
            if (lookups) ++*lookups;
            auto it = rooms.find(vnum);
            if (it == rooms.end()) return false;
            out = it->second;
            return true;
        };
    }
    std::vector<map_room> list() const {
        std::vector<map_room> out;
        for (const auto& [v, r] : rooms) out.push_back(r);
        return out;
    }
};

// A side x side grid of rooms joined both ways, vnum 1 + x + y*side, with
// an up exit from every 41st room to the room 1000 vnums on and a down exit
// back, doors on every 7th east exit.
inline map_graph grid_area(int side) {
    map_graph g;
    const int count = side * side;
    for (int v = 1; v <= count; ++v) g.room(v, "Room " + std::to_string(v));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int v = 1 + x + y * side;
            if (x + 1 < side) g.two(v, map_east, v + 1, v % 7 == 0 ? map_door::closed : map_door::none);
            if (y + 1 < side) g.two(v, map_south, v + side);
            if (v % 41 == 0 && v + 1000 <= count) g.two(v, map_up, v + 1000);
        }
    return g;
}

// An area shaped like a builder's: a grid with holes, one-way exits, exits
// that lead back elsewhere, doors, exits to another area and up/down links,
// from a fixed seed.
inline map_graph rough_area(int side, uint32_t seed) {
    std::mt19937 rng(seed);
    auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
    map_graph g;
    const int count = side * side;
    std::vector<bool> there(count + 1);
    for (int v = 1; v <= count; ++v)
        if (!chance(15)) {
            there[v] = true;
            g.room(v, "Rough " + std::to_string(v));
        }
    const map_door doors[] = {map_door::none, map_door::open, map_door::closed, map_door::locked};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int v = 1 + x + y * side;
            if (!there[v]) continue;
            for (int d : {map_east, map_south}) {
                const int to = d == map_east ? (x + 1 < side ? v + 1 : 0) : (y + 1 < side ? v + side : 0);
                if (!to || !there[to] || chance(20)) continue;
                const map_door door = doors[rng() % 4];
                if (chance(10))
                    g.one(v, d, to, door);
                else if (chance(5))
                    g.one(v, d, 1 + static_cast<int>(rng() % count), door);   // anywhere, maybe nowhere
                else
                    g.two(v, d, to, door);
            }
            if (chance(3)) g.one(v, map_west, 90000 + v);   // another area
            if (chance(4)) {
                const int to = 1 + static_cast<int>(rng() % count);
                if (there[to]) chance(50) ? g.two(v, map_up, to) : g.one(v, map_down, to);
            }
        }
    return g;
}

// One letter per role, for golden pictures.
inline char map_role_letter(map_role r) {
    switch (r) {
    case map_role::blank: return ' ';
    case map_role::room: return 'r';
    case map_role::title: return 't';
    case map_role::current: return 'C';
    case map_role::exit_line: return 'l';
    case map_role::door: return 'd';
    case map_role::conflict: return '!';
    case map_role::updown: return 'u';
    case map_role::stub: return 's';
    }
    return '?';
}

// The picture's characters or roles, rows right-trimmed, one per line.
inline std::string map_rows(const map_picture& p, bool roles) {
    std::string out;
    for (int r = 0; r < p.rows; ++r) {
        std::string row;
        for (int c = 0; c < p.cols; ++c)
            row += roles ? map_role_letter(p.role(c, r)) : static_cast<char>(p.ch(c, r));
        row.erase(row.find_last_not_of(' ') + 1);
        out += row + "\n";
    }
    return out;
}

// The highlighted room is always drawn, whole, once, and nothing else is
// highlighted.
inline void expect_highlight(const map_view& v) {
    const map_picture p = v.picture();
    ASSERT_EQ(p.cols, 80);
    ASSERT_EQ(p.rows, 25);
    ASSERT_EQ(p.chars.size(), 2000u);
    int found = 0;
    for (const map_drawn_room& d : p.drawn) {
        ASSERT_GE(d.col, 0);
        ASSERT_GE(d.row, 0);
        ASSERT_LE(d.col + map_cell_cols, 80);
        ASSERT_LE(d.row + map_cell_rows, 25);
        if (d.vnum != v.current()) continue;
        ++found;
        const std::string vnum = std::to_string(d.vnum);
        EXPECT_EQ(p.row_text(d.row).substr(d.col, vnum.size()), vnum);
        EXPECT_EQ(p.role(d.col, d.row), map_role::current);
    }
    ASSERT_EQ(found, 1) << "room " << v.current();
    int current_cells = 0;
    for (map_role r : p.roles) current_cells += r == map_role::current;
    EXPECT_GT(current_cells, 8);
    EXPECT_LE(current_cells, map_cell_cols * map_cell_rows);
}

// Presses random arrows and PgUp/PgDn, now and then jumping to one of
// `vnums` as the walk-through does, and checks the highlight after every
// key. Returns the number of keys that moved it.
inline int walk_randomly(map_view& v, const std::vector<int>& vnums, uint32_t seed, int steps) {
    std::mt19937 rng(seed);
    int moved = 0;
    for (int step = 0; step < steps; ++step) {
        const int before = v.current();
        const bool ok = v.move(static_cast<int>(rng() % map_dir_count));
        moved += ok;
        if (!ok) {
            EXPECT_EQ(v.current(), before);
        }
        if (step % 500 == 499) {
            EXPECT_TRUE(v.go_to(vnums[rng() % vnums.size()]));
        }
        expect_highlight(v);
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "after step " << step << " (seed " << seed << ")";
            break;
        }
    }
    return moved;
}
