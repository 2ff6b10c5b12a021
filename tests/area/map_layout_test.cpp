// The area map: where the walk puts rooms and which it marks as conflicts,
// the pictures it draws, moving through it, its speed on a 30,000-room
// area, and the atlas of a whole area.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <unordered_map>

#include "area/map_layout.h"
#include "area/map_fixture.h"

namespace {

// ---- where rooms go ----

struct placed {
    // Cell coordinates count from the start room at (0, 0), x growing east and y south: a room one
    // step south is at (0, 1).
    int vnum, x, y;
    bool conflict;
    // An empty string means the summary is not compared, which spares long rows from spelling out
    // every exit. The reasons below are compared even when empty.
    const char* exits;     // map_exit_summary
    const char* reasons;   // map_conflict_text
};

// The graph is held by value, so a case keeps its own rooms even if the graph it was made from is
// extended afterwards.
struct layout_case {
    const char* name;
    map_graph graph;
    int start;
    std::vector<placed> rooms;   // in walk order
    std::vector<int> crowded_out = {};
};

std::vector<layout_case> layout_cases() {
    std::vector<layout_case> cases;
    {
        map_graph g;
        // Pins the door signs of the summary: # is closed and = is locked. Since two() puts the
        // door on both sides, each sign shows up in both rooms' exits.
        g.two(100, map_east, 101, map_door::closed).two(100, map_south, 102).two(101, map_south, 103);
        g.two(102, map_east, 103, map_door::locked);
        cases.push_back({"square of four",
                         g,
                         100,
                         {{100, 0, 0, false, "e 101#  s 102", ""},
                          {101, 1, 0, false, "s 103  w 100#", ""},
                          {102, 0, 1, false, "n 100  e 103=", ""},
                          {103, 1, 1, false, "n 101  w 102=", ""}}});
    }
    {
        map_graph g;
        // one() creates only the room the exit leaves from, so room(101) is needed to make the
        // target exist; otherwise 101 would count as a room of another area. The conflict falls on
        // 100, which owns the unanswered exit, and not on 101.
        g.one(100, map_east, 101).room(101);
        cases.push_back({"one-way exit", g, 100, {{100, 0, 0, true, "e 101!", "one-way e"}, {101, 1, 0, false, "no exits", ""}}});
    }
    {
        // 102 -> 104 wants 103's cell: 104 is pushed on east and marked;
        // 103's way west leads to 102, whose way east leads to 104.
        map_graph g;
        // The walk places 101 and 102 first, then 103 from 101 at (1, 1). When 102's turn comes
        // its east cell is taken, so 104 goes one further to (2, 1). Both ends of the 102-104 link
        // are then misplaced, while 103 is itself in its proper cell.
        g.two(100, map_east, 101).two(100, map_south, 102).two(101, map_south, 103);
        g.one(102, map_east, 104).one(104, map_west, 102).one(103, map_west, 102);
        cases.push_back({"two rooms for one cell",
                         g,
                         100,
                         {{100, 0, 0, false, "e 101  s 102", ""},
                          {101, 1, 0, false, "s 103  w 100", ""},
                          {102, 0, 1, true, "n 100  e [104]!", "misplaced e"},
                          {103, 1, 1, true, "n 101  w 102!", "back elsewhere w"},
                          {104, 2, 1, true, "w [102]!", "displaced; misplaced w"}}});
    }
    {
        // Both 2 (east) and 3 (north) lead to (1,-1): the walk takes 1's
        // exits north, east, south, west, so 2's neighbour gets the cell.
        map_graph g;
        // A displaced room is pushed on in the direction of the exit that led to it: 5 wants (1,
        // -1), finds 4 there and ends up at (1, -2).
        g.two(1, map_north, 2).two(1, map_east, 3).two(2, map_east, 4).two(3, map_north, 5);
        cases.push_back({"first come in walk order",
                         g,
                         1,
                         {{1, 0, 0, false, "n 2  e 3", ""},
                          {2, 0, -1, false, "e 4  s 1", ""},
                          {3, 1, 0, true, "n [5]!  w 1", "misplaced n"},
                          {4, 1, -1, false, "w 2", ""},
                          {5, 1, -2, true, "s [3]!", "displaced; misplaced s"}}});
    }
    {
        // A row of twelve; the last one's way west leads to 99, whose cell
        // and the eight beyond it are taken: 99 is not placed from there.
        map_graph g;
        // Room v stands at x = v - 1. From 12 at x = 11, the way west wants x = 10 and finds rooms
        // 11 down to 3 in the nine cells tried.
        for (int v = 1; v < 12; ++v) g.two(v, map_east, v + 1);
        g.one(12, map_west, 99).room(99);
        // 11's way east leads to 12, whose way back leads to 99.
        auto reasons = [](int v) { return v == 12 ? "one-way w; misplaced w" : v == 11 ? "back elsewhere e" : ""; };
        // The case copies g as it is now, so the exit added to g further down belongs to the
        // second case only.
        layout_case c{"no free cell within reach", g, 1, {}, {99}};
        // Only the last two rooms are conflicts: 12 for its exit to 99, and 11 because its
        // neighbour doesn't lead back to it. The middle rooms leave the summary empty and so
        // unchecked.
        for (int v = 1; v <= 12; ++v)
            c.rooms.push_back({v, v - 1, 0, v >= 11, v == 1 ? "e 2" : v == 12 ? "w [99]!" : "", reasons(v)});
        cases.push_back(c);
        // Reached another way, it is placed after all.
        g.two(1, map_south, 99);
        // Now 99 is a neighbour of the start room and gets (0, 1) long before 12 is reached, so
        // nothing is crowded out. The reasons for 11 and 12 stay the same, since 99 still isn't in
        // the cell west of 12.
        layout_case d{"crowded out, then reached", g, 1, {{1, 0, 0, false, "e 2  s 99", ""}}, {}};
        for (int v = 2; v <= 12; ++v) d.rooms.push_back({v, v - 1, 0, v >= 11, "", reasons(v)});
        // The walk goes breadth first: 1 reaches 2 and then 99 before 2 reaches 3, so 99 is third
        // in the list.
        d.rooms.insert(d.rooms.begin() + 2, {99, 0, 1, false, "n 1", ""});
        cases.push_back(d);
    }
    {
        map_graph g;
        // Up and down exits place no room in the layout, so 100 stands alone. Its way up is
        // one-way because 200 has no exit down, while 300 answers the way down. The self loop is
        // both one-way and misplaced, and one-way directions are joined as "nu".
        g.one(100, map_north, 100).one(100, map_up, 200).one(100, map_down, 300).two(300, map_up, 100).room(200);
        // 3054 isn't in the graph, so it is shown in round brackets and is no conflict. The +
        // stands for an open door.
        g.one(100, map_west, 3054, map_door::open);
        cases.push_back({"self loop, up and down, another area",
                         g,
                         100,
                         {{100, 0, 0, true, "n [100]!  w (3054)+  u 200!  d 300", "one-way nu; misplaced n"}}});
    }
    return cases;
}

TEST(map_layout, places_and_marks_rooms_by_the_walk_rules) {
    // The graph's source points into the case, which stays alive because the loop keeps the
    // returned vector until it ends.
    for (const layout_case& c : layout_cases()) {
        SCOPED_TRACE(c.name);
        // Sixteen cells each way are enough for the longest row here, which reaches x = 11, so no
        // case is cut off by the window.
        const map_layout l = lay_out_map(c.graph.source(), c.start, {16, 16});
        // Fatal, because the loop below indexes the layout by the expected list's positions.
        ASSERT_EQ(l.rooms().size(), c.rooms.size());
        for (size_t i = 0; i < c.rooms.size(); ++i) {
            const placed& want = c.rooms[i];
            const map_cell& got = l.rooms()[i];
            SCOPED_TRACE(want.vnum);
            EXPECT_EQ(got.vnum, want.vnum);
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
            EXPECT_EQ(got.conflict(), want.conflict);
            if (*want.exits) {
                EXPECT_EQ(map_exit_summary(got), want.exits);
            }
            EXPECT_EQ(map_conflict_text(got), want.reasons);
            // Compares addresses: find() and at() must both return the cell stored in rooms(). For
            // a displaced room this also shows that at() knows it by the cell it was pushed to.
            EXPECT_EQ(l.find(want.vnum), &got);
            EXPECT_EQ(l.at(want.x, want.y), &got);
        }
        EXPECT_EQ(l.crowded_out(), c.crowded_out);
    }
}

TEST(map_layout, a_room_the_area_lacks_gives_an_empty_layout) {
    map_graph g;
    g.room(1);
    // Room 5 is not in the graph, so the walk has nothing to start from. Drawing such a layout
    // must still work and show no rooms.
    const map_layout l = lay_out_map(g.source(), 5, {6, 6});
    EXPECT_TRUE(l.empty());
    EXPECT_EQ(l.find(5), nullptr);
    EXPECT_TRUE(draw_map(l, map_frame{}).drawn.empty());
}

// A corridor longer than the window: rooms beyond it are never asked for,
// and the last exit inside is not a conflict, only cut off.
TEST(map_layout, the_window_bounds_the_rooms_asked_for) {
    map_graph g;
    for (int v = 1; v < 40; ++v) g.two(v, map_east, v + 1);
    long lookups = 0;
    // With five cells each way and the start at x = 0, rooms 1-6 fill x = 0 to 5. Room 7 would be
    // at x = 6, so it is looked up once but never placed, and 8-40 are not touched.
    const map_layout l = lay_out_map(g.source(&lookups), 1, {5, 5});
    ASSERT_EQ(l.rooms().size(), 6u);
    EXPECT_EQ(l.max_x(), 5);
    const map_cell& last = l.rooms().back();
    EXPECT_EQ(last.vnum, 6);
    // The link is still recorded as leading elsewhere, so conflict() has to tell a target beyond
    // the window from one that is really misplaced.
    EXPECT_EQ(last.exits[map_east].link, map_link::elsewhere);
    EXPECT_FALSE(last.conflict());
    EXPECT_EQ(lookups, 7);   // rooms 1-6, and 7 to see whether its way back agrees
}

// ---- golden pictures ----

struct picture_case {
    const char* name;
    map_graph graph;
    int start;
    int move_first;   // a direction to move before drawing, or -1
    // Both strings have the form map_rows gives: eleven lines with trailing blanks removed, so an
    // empty row is a bare newline.
    const char* chars;
    const char* roles;
};

// Five cells by three (63 x 11 characters), centred on the start room.
std::vector<picture_case> picture_cases() {
    // A room takes 8 columns by 2 rows, and the next one starts 11 columns or 3 rows on. The start
    // room's corner is at column (63 - 8) / 2 = 27 and row (11 - 2) / 2 = 4, and its east
    // neighbour begins at column 38.
    std::vector<picture_case> cases;
    {
        map_graph g;
        // Titles are cut to the 8 columns of a cell, so "Temple Square" shows as "Temple S". An
        // east link fills the 3 columns between two cells with the door sign in the middle; a
        // south link stands at the cell's fourth column.
        g.room(100, "Temple Square").room(101, "Market").room(102, "Inn").room(103, "Dark Alley");
        g.two(100, map_east, 101, map_door::closed).two(100, map_south, 102).two(101, map_south, 103);
        g.two(102, map_east, 103, map_door::locked);
        cases.push_back({"square", g, 100, -1,
                         "\n\n\n\n"
                         "                           100     -#-101\n"
                         "                           Temple S   Market\n"
                         "                              |          |\n"
                         "                           102     -=-103\n"
                         "                           Inn        Dark All\n"
                         "\n\n",
                         "\n\n\n\n"
                         "                           CCCCCCCCldlrrrrrrrr\n"
                         "                           CCCCCCCC   tttttttt\n"
                         "                              l          l\n"
                         "                           rrrrrrrrldlrrrrrrrr\n"
                         "                           tttttttt   tttttttt\n"
                         "\n\n"});
    }
    {
        map_graph g;
        // A one-way exit ends in an arrowhead at the target's side, and only the arrowhead takes
        // the conflict role. The ! before the title marks the room that owns the exit; the rest of
        // that room keeps the highlight because it is the current one.
        g.room(100, "A").room(101, "B").room(102, "C").one(100, map_east, 101).one(100, map_south, 102);
        cases.push_back({"one-way exits", g, 100, -1,
                         "\n\n\n\n"
                         "                           100     -->101\n"
                         "                           !A         B\n"
                         "                              v\n"
                         "                           102\n"
                         "                           C\n"
                         "\n\n",
                         "\n\n\n\n"
                         "                           CCCCCCCCll!rrrrrrrr\n"
                         "                           !CCCCCCC   tttttttt\n"
                         "                              !\n"
                         "                           rrrrrrrr\n"
                         "                           tttttttt\n"
                         "\n\n"});
    }
    {
        map_graph g;
        g.room(100, "Start").room(101, "East").room(102, "South").room(103, "Corner").room(104, "Other");
        g.two(100, map_east, 101).two(100, map_south, 102).two(101, map_south, 103);
        // A conflicting room that isn't current takes the conflict role over its whole cell. 104
        // is pushed two cells from 102, so its way back is only a one-column stub, while the gap
        // between 102 and 103 shows 103's arrow west.
        g.one(102, map_east, 104).one(104, map_west, 102).one(103, map_west, 102);
        cases.push_back({"conflict", g, 100, -1,
                         "\n\n\n\n"
                         "                           100     ---101\n"
                         "                           Start      East\n"
                         "                              |          |\n"
                         "                           102     <--103       -104\n"
                         "                           !South     !Corner    !Other\n"
                         "\n\n",
                         "\n\n\n\n"
                         "                           CCCCCCCClllrrrrrrrr\n"
                         "                           CCCCCCCC   tttttttt\n"
                         "                              l          l\n"
                         "                           !!!!!!!!!ll!!!!!!!!  !!!!!!!!!\n"
                         "                           !!!!!!!!   !!!!!!!!   !!!!!!!!\n"
                         "\n\n"});
    }
    // Shared by the next two cases, which draw the same graph from two levels.
    map_graph stairs;
    stairs.room(100, "Stairs").room(101, "Hall").room(200, "Tower").room(201, "Tower East");
    // 9000 isn't in the graph, so this way down gets the stub role in the picture, unlike the way
    // up to 200.
    stairs.two(100, map_up, 200).two(200, map_east, 201).two(100, map_east, 101).one(100, map_down, 9000);
    // 201 has no exit down, so this is one-way and makes 101 a conflict. Seen from the level
    // above, 201 stays unmarked, because the mark belongs to the room with the exit.
    stairs.one(101, map_up, 201);
    cases.push_back({"up and down", stairs, 100, -1,
                     "\n\n\n\n"
                     "                           100   ^v---101   ^\n"
                     "                           Stairs     !Hall\n"
                     "\n\n\n\n\n",
                     "\n\n\n\n"
                     "                           CCCCCCuslll!!!!!!!!\n"
                     "                           CCCCCCCC   !!!!!!!!\n"
                     "\n\n\n\n\n"});
    // PgUp: the level above, laid out from the room reached.
    cases.push_back({"up and down, one level up", stairs, 100, map_up,
                     "\n\n\n\n"
                     "                           200    v---201\n"
                     "                           Tower      Tower Ea\n"
                     "\n\n\n\n\n",
                     "\n\n\n\n"
                     "                           CCCCCCCulllrrrrrrrr\n"
                     "                           CCCCCCCC   tttttttt\n"
                     "\n\n\n\n\n"});
    {
        map_graph g;
        // Exits out of the area get a label beside the line instead of a room. Line and label take
        // the stub role, but the door on the way keeps the door role, and neither room is marked
        // as a conflict.
        g.room(100, "Gate").room(101, "Road").two(100, map_east, 101).one(100, map_west, 3054, map_door::open);
        g.one(100, map_north, 3055).one(101, map_south, 12);
        cases.push_back({"exits to another area", g, 100, -1,
                         "\n\n"
                         "                           (3055)\n"
                         "                              |\n"
                         "                  (3054)-+-100     ---101\n"
                         "                           Gate       Road\n"
                         "                                         |\n"
                         "                                      (12)\n"
                         "\n\n\n",
                         "\n\n"
                         "                           ssssss\n"
                         "                              s\n"
                         "                  sssssssdsCCCCCCCClllrrrrrrrr\n"
                         "                           CCCCCCCC   tttttttt\n"
                         "                                         s\n"
                         "                                      ssss\n"
                         "\n\n\n"});
    }
    return cases;
}

TEST(map_picture, golden_pictures) {
    for (const picture_case& c : picture_cases()) {
        SCOPED_TRACE(c.name);
        // The view starts with its start room highlighted and in the centre, which is why the
        // expected pictures have it at column 27, row 4.
        map_view view(c.graph.source(), c.start, 63, 11);
        if (c.move_first >= 0) {
            // Fatal, since a failed move would leave the wrong room in the centre and make both
            // comparisons below meaningless.
            ASSERT_TRUE(view.move(c.move_first));
        }
        const map_picture p = view.picture();
        EXPECT_EQ(map_rows(p, false), c.chars);
        EXPECT_EQ(map_rows(p, true), c.roles);
    }
}

// A room of the area drawn elsewhere gets a "[vnum]" label in a free cell,
// or a dotted stub when there is none; a title's control bytes show as
// blanks.
TEST(map_picture, a_misplaced_exit_is_labelled_where_a_cell_is_free) {
    map_graph g;
    // Places 1 at (0, 0), 2 at (1, 0), 3 at (1, -1) and 4 at (0, -1), a square in which 4 and 1
    // have no exit between them. The two exits added next both lead to 2 from a side where it
    // doesn't stand.
    g.room(1, "A\tB\x01").two(1, map_east, 2).two(2, map_north, 3).one(3, map_west, 4).room(4);
    g.one(1, map_south, 2);   // 2 is east, not south
    g.one(4, map_south, 2);   // 1's cell is taken: no room for a label
    const map_picture p = map_view(g.source(), 1, 63, 11).picture();
    EXPECT_EQ(map_rows(p, false),
              "\n"
              "                           4       <--3\n"
              "                           !          !\n"
              "                              :          |\n"
              "                           1       ---2\n"
              "                           !A B\n"
              "                              |\n"
              "                           [2]\n"
              "\n\n\n");
    EXPECT_EQ(p.role(30, 6), map_role::conflict);   // the stub
    EXPECT_EQ(p.role(27, 7), map_role::conflict);   // its label
    EXPECT_EQ(p.role(35, 1), map_role::conflict);   // 3's way west is one-way
    EXPECT_EQ(p.role(30, 3), map_role::conflict);   // 4's way south
}

TEST(map_picture, a_screen_shows_seven_cells_by_eight_around_the_centre) {
    const map_graph g = grid_area(30);
    // Column 15, row 15 of the grid, which is room 466: far enough from every side that only the
    // screen limits what is drawn.
    const int centre = 1 + 15 + 15 * 30;
    const map_picture p = map_view(g.source(), centre, 80, 25).picture();
    ASSERT_EQ(p.cols, 80);
    ASSERT_EQ(p.rows, 25);
    // The centre cell starts at column 36 and row 11. Three cells of 11 columns fit on either
    // side; above there is room for 11 / 3 = 3 and below for (25 - 13) / 3 = 4. That makes 7 x 8 =
    // 56 rooms.
    const map_reach r = map_visible_reach(80, 25);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(r.up, 3);
    EXPECT_EQ(r.down, 4);
    EXPECT_EQ(p.drawn.size(), 56u);
    ASSERT_FALSE(p.drawn.empty());
    // The centre room comes first in the list of drawn rooms; a later test relies on this too.
    EXPECT_EQ(p.drawn.front().vnum, centre);
    EXPECT_EQ(p.drawn.front().col, 36);
    EXPECT_EQ(p.drawn.front().row, 11);
    EXPECT_EQ(p.row_text(11).substr(36, 3), std::to_string(centre));
    // Lines run off every edge towards the rooms beyond.
    EXPECT_EQ(p.ch(0, 11), '-');
    EXPECT_EQ(p.ch(79, 11), '-');
    // The topmost cells start at row 11 - 3 * 3 = 2, so row 1 holds the line leading up out of the
    // picture. Column 39 is the centre cell's fourth.
    EXPECT_EQ(p.ch(39, 1), '|');
}

TEST(map_picture, any_size_stays_inside_its_grid) {
    const map_graph g = rough_area(20, 7);
    const map_layout l = lay_out_map(g.source(), g.rooms.begin()->first, {8, 8});
    // The sizes run from nothing, through one too small for a cell and one that is exactly a cell,
    // to a frame far larger than a screen. The layout is the same for each, so only the drawing
    // has to adapt.
    for (auto [cols, rows] : std::vector<std::pair<int, int>>{{0, 0}, {7, 1}, {8, 2}, {9, 3}, {19, 5}, {20, 7}, {200, 60}}) {
        map_frame f;
        f.cols = cols;
        f.rows = rows;
        f.highlight = l.start();
        const map_picture p = draw_map(l, f);
        ASSERT_EQ(p.chars.size(), static_cast<size_t>(cols * rows));
        ASSERT_EQ(p.roles.size(), p.chars.size());
        for (const map_drawn_room& d : p.drawn) {
            EXPECT_GE(d.col, 0);
            EXPECT_GE(d.row, 0);
            EXPECT_LE(d.col + map_cell_cols, cols);
            EXPECT_LE(d.row + map_cell_rows, rows);
        }
        // Rooms are drawn whole or not at all: the list is empty exactly when one cell doesn't fit
        // in the width or the height.
        EXPECT_EQ(p.drawn.empty(), cols < map_cell_cols || rows < map_cell_rows) << cols << "x" << rows;
    }
}

// ---- moving ----

TEST(map_view, arrows_follow_exits_then_neighbouring_cells) {
    map_graph g;
    // 1 - 2 - 3 in a row; 1's way north is one-way to 4; 5 lies south of 2
    // without an exit; 1's way west leaves the area.
    g.two(1, map_east, 2).two(2, map_east, 3).one(1, map_north, 4).room(4).one(1, map_west, 777);
    // 5 gets its cell by way of 3 and 7: (2, 0), then (2, 1), then (1, 1), right below 2. Its own
    // way north leads to 6, so 2 and 5 are neighbours on the map only.
    g.two(5, map_north, 6).two(3, map_south, 7).two(7, map_west, 5);
    map_view v(g.source(), 1, 80, 25);
    EXPECT_FALSE(v.move(map_west));   // another area
    EXPECT_FALSE(v.move(map_south));  // no exit, empty cell
    EXPECT_FALSE(v.move(map_up));
    EXPECT_EQ(v.current(), 1);
    EXPECT_TRUE(v.move(map_north));
    EXPECT_EQ(v.current(), 4);
    // This works because the move north kept the layout that starts at 1. Laid out again from 4,
    // which has no exits, the map would hold 4 alone and there would be nothing to the south.
    EXPECT_TRUE(v.move(map_south));   // one-way, no way back: but 1 is drawn there
    EXPECT_EQ(v.current(), 1);
    v.go_to(2);
    EXPECT_TRUE(v.move(map_south));   // no exit, but 5 is drawn there
    EXPECT_EQ(v.current(), 5);
    // A jump to an unknown room is refused and leaves the highlight where it was.
    EXPECT_FALSE(v.go_to(999));
    EXPECT_EQ(v.current(), 5);
}

// An exit to a room pushed off its cell still leads there.
TEST(map_view, an_arrow_reaches_a_displaced_room) {
    map_graph g;
    g.two(100, map_east, 101).two(100, map_south, 102).two(101, map_south, 103).two(102, map_east, 104);
    map_view v(g.source(), 100, 80, 25);
    // 103 is the room drawn east of 102, yet the step gives 104: an exit takes precedence over the
    // neighbouring cell.
    EXPECT_EQ(map_step(v.layout(), 102, map_east), 104);
    EXPECT_EQ(v.layout().find(104)->x, 2);
    ASSERT_TRUE(v.move(map_south));
    ASSERT_TRUE(v.move(map_east));
    EXPECT_EQ(v.current(), 104);
    EXPECT_EQ(v.layout().start(), 100);   // the same layout, 104 two cells on
    // map_step gives 0 when there is nowhere to go, and also when the room it is asked about isn't
    // in the layout.
    EXPECT_EQ(map_step(v.layout(), 104, map_up), 0);
    EXPECT_EQ(map_step(v.layout(), 999, map_east), 0);
}

TEST(map_view, the_layout_stays_while_the_highlight_keeps_off_the_edge) {
    const map_graph g = grid_area(40);
    // Column 20, row 20 of the grid, room 821, so the moves below never meet the edge of the area.
    const int centre = 1 + 20 + 20 * 40;
    map_view v(g.source(), centre, 80, 25);
    EXPECT_TRUE(v.move(map_east));
    EXPECT_TRUE(v.move(map_east));
    EXPECT_EQ(v.layout().start(), centre);   // two cells right: still inside
    EXPECT_EQ(v.current(), centre + 2);
    // Three cells is as far right as the screen shows, so a step into that column lays the map out
    // again from the room reached.
    EXPECT_TRUE(v.move(map_east));           // the outer column: centred again
    EXPECT_EQ(v.layout().start(), centre + 3);
    EXPECT_EQ(v.picture().drawn.front().vnum, centre + 3);
    // Room 410 is a multiple of 41 and 1410 is still within the 1600 rooms, so grid_area gives it
    // an exit up.
    EXPECT_TRUE(v.go_to(41 * 10));
    EXPECT_TRUE(v.move(map_up));             // another level: always centred
    EXPECT_EQ(v.current(), 41 * 10 + 1000);
    EXPECT_EQ(v.layout().start(), v.current());
}

TEST(map_view, a_random_walk_never_loses_the_highlight) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        const map_graph g = rough_area(50, seed);
        std::vector<int> vnums;
        // Only rooms that exist are collected, because the walk expects each of its jumps to
        // succeed.
        for (const auto& [vnum, r] : g.rooms) vnums.push_back(vnum);
        // The size must be 80 x 25, which expect_highlight asserts.
        map_view v(g.source(), vnums.front(), 80, 25);
        // More than a third of the keys must move the highlight; a view that refused them all
        // would otherwise pass without testing anything.
        EXPECT_GT(walk_randomly(v, vnums, seed, 3000), 1000);
        if (HasFailure()) return;
    }
}

TEST(map_view, the_same_rooms_give_the_same_picture) {
    const map_graph g = rough_area(40, 11);
    // The same rooms, kept in another container filled in another order.
    std::unordered_map<int, map_room> shuffled;
    std::vector<int> order;
    for (const auto& [vnum, r] : g.rooms) order.push_back(vnum);
    // The order std::shuffle gives may differ between standard libraries even with a fixed seed.
    // That is harmless, as the pictures must agree for every order.
    std::shuffle(order.begin(), order.end(), std::mt19937(5));
    for (int vnum : order) shuffled[vnum] = g.rooms.at(vnum);
    const map_source other = [&](int vnum, map_room& out) {
        auto it = shuffled.find(vnum);
        if (it == shuffled.end()) return false;
        out = it->second;
        return true;
    };
    int compared = 0;
    // Every 37th room of the shuffled order is enough to sample starts all over the area without
    // drawing it from each one.
    for (size_t i = 0; i < order.size(); i += 37) {
        const map_picture a = map_view(g.source(), order[i], 80, 25).picture();
        const map_picture b = map_view(other, order[i], 80, 25).picture();
        ASSERT_EQ(a.chars, b.chars) << order[i];
        ASSERT_EQ(a.roles, b.roles) << order[i];
        ++compared;
    }
    // Guards against an area so small that the loop compared next to nothing.
    EXPECT_GT(compared, 20);
}

// ---- speed ----

TEST(map_speed, a_screenful_of_a_30000_room_area_in_well_under_50_ms) {
    const map_graph g = grid_area(173);
    // 173 x 173 rooms. The number is checked because the printed line and the look-up bound below
    // are written for this grid.
    ASSERT_EQ(g.rooms.size(), 29929u);
    std::mt19937 rng(17);
    std::vector<double> ms;
    long most_lookups = 0;
    for (int i = 0; i < 300; ++i) {
        // The grid's vnums run from 1 to its size without gaps, so every number drawn is a room to
        // start from.
        const int start = 1 + static_cast<int>(rng() % g.rooms.size());
        long lookups = 0;
        const auto t0 = std::chrono::steady_clock::now();
        // The clock covers laying out and drawing, with a new view each time so that no layout is
        // carried over. Building the grid is left out.
        map_view v(g.source(&lookups), start, 80, 25);
        const map_picture p = v.picture();
        const auto t1 = std::chrono::steady_clock::now();
        ASSERT_FALSE(p.drawn.empty());
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        most_lookups = std::max(most_lookups, lookups);
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2], worst = ms.back();
    std::printf("map of a 29929-room area, new room: median %.3f ms, worst %.3f ms, at most %ld look-ups\n", median,
                worst, most_lookups);
    // Recorded in microseconds because the property is a whole number: a median of 0.25 ms would
    // be cut to 0, but is kept as 250.
    RecordProperty("median_us", static_cast<int>(median * 1000));
    RecordProperty("worst_us", static_cast<int>(worst * 1000));
    EXPECT_LT(worst, 50.0);
    // The window (5 cells left and right, 6 up and down: 11 x 13 rooms),
    // the ring of rooms beyond it, and one up or down exit per room.
    EXPECT_LE(most_lookups, 11 * 13 + 2 * 11 + 2 * 13 + 11 * 13);
}

// ---- the atlas ----

TEST(map_atlas, every_room_once_component_by_component) {
    map_graph g;
    // Level 0: 10 - 11; 11 up to 20 (level +1), 10 down to 30 (-1);
    // 40 - 41 unreachable; 20 - 21 one level up; 50 alone.
    g.two(10, map_east, 11).two(11, map_up, 20).two(20, map_east, 21).two(10, map_down, 30);
    g.two(40, map_east, 41).room(50).one(41, map_north, 10);
    std::vector<map_room> rooms = g.list();
    // The list is sorted by vnum, so its front is room 10.
    rooms.push_back(rooms.front());   // a second room 10
    const map_atlas a = lay_out_atlas(rooms, 11);
    std::vector<std::pair<int, std::vector<int>>> got;
    // A multiset, so that both rooms numbered 10 count and the total can be compared with the nine
    // rooms given.
    std::multiset<int> seen;
    for (const map_component& c : a.components) {
        std::vector<int> v;
        for (const map_cell& r : c.layout.rooms()) {
            v.push_back(r.vnum);
            seen.insert(r.vnum);
        }
        got.push_back({c.level, v});
    }
    // The walk from 11 comes first, followed by the levels it reaches through up and down exits.
    // Then the lowest room left starts a new component at level 0, which gives 40 and 50. The
    // second room 10 comes last, in a component of its own.
    const std::vector<std::pair<int, std::vector<int>>> want = {
        {0, {11, 10}}, {1, {20, 21}}, {-1, {30}}, {0, {40, 41}}, {0, {50}}, {0, {10}}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(seen.size(), rooms.size());
    EXPECT_TRUE(a.components.back().layout.rooms().front().duplicate);
    EXPECT_TRUE(a.components.back().layout.rooms().front().conflict());
    // 41's way north leads into the first component: a conflict there.
    const map_cell* r41 = a.components[3].layout.find(41);
    ASSERT_NE(r41, nullptr);
    EXPECT_EQ(r41->exits[map_north].link, map_link::elsewhere);
    EXPECT_EQ(map_conflict_text(*r41), "one-way n; misplaced n");
    // Without a start room given, the lowest vnum starts.
    EXPECT_EQ(lay_out_atlas(rooms).components.front().layout.start(), 10);
}

TEST(map_atlas, a_whole_30000_room_area) {
    const map_graph g = grid_area(173);
    const std::vector<map_room> rooms = g.list();
    const auto t0 = std::chrono::steady_clock::now();
    const map_atlas a = lay_out_atlas(rooms);
    const auto t1 = std::chrono::steady_clock::now();
    size_t placed = 0;
    for (const map_component& c : a.components) placed += c.layout.rooms().size();
    // Every room must be placed somewhere, so here, unlike in a layout with a window, none may be
    // dropped.
    EXPECT_EQ(placed, rooms.size());
    // One grid: one component, every room where the grid puts it.
    ASSERT_EQ(a.components.size(), 1u);
    const map_layout& l = a.components.front().layout;
    // 173 columns span a distance of 172. Together with the same check on y this shows that no
    // room was pushed outside the square.
    EXPECT_EQ(l.max_x() - l.min_x(), 172);
    EXPECT_EQ(l.max_y() - l.min_y(), 172);
    // The time is only printed; no limit is set on it.
    std::printf("atlas layout of %zu rooms: %.1f ms\n", rooms.size(),
                std::chrono::duration<double, std::milli>(t1 - t0).count());
}

}  // namespace
