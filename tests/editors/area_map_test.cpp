// The area map screen: golden screens of small areas (text and colours), the
// keys, the room form and back, the edit menu's item, a random walk over
// midgaard on the screen, and the time a 30,000-room area takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "area/map_layout.h"
#include "format/reader.h"
#include "format/writer.h"
#include "editors/area_map.h"
#include "records_fixture.h"
#include "support/game_server.h"
#include "support/screen_expect.h"
#include "support/timing.h"

namespace {

// An exit from `from` to `to` in direction d, and with `back` the exit back.
void join(room_class* from, int d, room_class* to, bool back = true) {
    static const int opposite[6] = {dir_south, dir_west, dir_north, dir_east, dir_down, dir_up};
    from->exits[d].to_room = to->vnum;
    if (back) to->exits[opposite[d]].to_room = from->vnum;
}

const std::string keys_line = " Arrows Move   PgUp/PgDn Up/Down   Enter Edit Room   W Walk Here   Esc Leave";
const std::string keys_attrs = "7aaaaaa72222777aaaaaaaaa72222222777aaaaa7222222222777a7222222222777aaa722222";

class area_map_screen : public records_test {
protected:
    room_class* make_room(int vnum, const char* title) {
        room_class& r = area.add_room(vnum);
        r.title = title;
        return &r;
    }
    reset_class* door_reset(int room, int d, int state) {
        reset_class& r = area.add_reset('D');
        r.arg1 = room;
        r.arg2 = d;
        r.arg3 = state;
        return &r;
    }
    // Runs the map from `start` over `keys`; Snap 0 is taken on the first
    // screen, and the script must end by leaving the map.
    area_map_choice run_map(int start, const std::string& keys, bool offer_walk = true) {
        area_map_choice choice;
        run_keys("Snap " + keys, [&] { choice = show_area_map(area, start, offer_walk); });
        return choice;
    }
};

// Rows 1-25 of a golden screen: picture rows as given (row 1 first), then
// the three status rows.
std::string golden(const std::vector<std::string>& picture, const std::string& room, const std::string& exits) {
    std::string out;
    for (int y = 1; y <= 22; ++y) out += (y <= int(picture.size()) ? picture[size_t(y - 1)] : "") + "\n";
    out += room + "\n" + exits + "\n" + keys_line;
    return out;
}

std::string attrs_golden(const std::vector<std::string>& picture, const std::string& room, const std::string& exits) {
    std::string out;
    auto pad = [](std::string s) {
        s.resize(80, '7');
        return s;
    };
    for (int y = 1; y <= 22; ++y) out += pad(y <= int(picture.size()) ? picture[size_t(y - 1)] : "") + "\n";
    out += pad(room) + "\n" + pad(exits) + "\n" + pad(keys_attrs);
    return out;
}

}  // namespace

// Four rooms joined both ways, one door between them closed by its reset:
// lines, the door mark, the highlight, and the status rows.
TEST_F(area_map_screen, a_square_of_rooms_golden) {
    room_class* a = make_room(3001, "Northwest Corner");
    room_class* b = make_room(3002, "Northeast");
    room_class* c = make_room(3003, "Southwest");
    room_class* d = make_room(3004, "Southeast");
    join(a, dir_east, b);
    join(a, dir_south, c);
    join(b, dir_south, d);
    join(c, dir_east, d);
    a->exits[dir_east].door_type = 1;
    b->exits[dir_west].door_type = 1;
    door_reset(3001, dir_east, 0);
    door_reset(3001, dir_east, 1);   // the last one counts, as in the game
    run_map(3001, "Esc");
    EXPECT_EQ(headless_snapshot(0),
              golden({"", "", "", "", "", "", "", "", "", "",
                      "                                    3001    -#-3002",
                      "                                    Northwes   Northeas",
                      "                                       |          |",
                      "                                    3003    ---3004",
                      "                                    Southwes   Southeas"},
                     "#3001: Northwest Corner", "Exits: e 3002#  s 3003"));
    EXPECT_EQ(headless_snapshot_attrs(0),
              attrs_golden({"", "", "", "", "", "", "", "", "", "",
                            "777777777777777777777777777777777777ffffffff2e2aaaaaaaa",
                            "777777777777777777777777777777777777ffffffff777777777",
                            "7777777777777777777777777777777777777772777777777727",
                            "777777777777777777777777777777777777aaaaaaaa222aaaaaaaa",
                            "777777777777777777777777777777777777777777777777777"},
                           "aaaaaaaffffffffffffffff", "3333333ffffffeffffffff"));
}

// An exit east without one back: an arrowhead at the room it leads to, and
// the room it leaves marked as a conflict.
TEST_F(area_map_screen, a_one_way_exit_golden) {
    room_class* a = make_room(3001, "Gate");
    room_class* b = make_room(3002, "Yard");
    join(a, dir_east, b, false);
    run_map(3001, "Right Snap Left Snap Esc");
    EXPECT_EQ(headless_snapshot(0),
              golden({"", "", "", "", "", "", "", "", "", "",
                      "                                    3001    -->3002",
                      "                                    !Gate      Yard"},
                     "#3001: Gate" + std::string(50, ' ') + "Conflict: one-way e",
                     "Exits: e 3002!"));
    EXPECT_EQ(headless_snapshot(2), headless_snapshot(0));
    EXPECT_EQ(headless_snapshot_attrs(0),
              attrs_golden({"", "", "", "", "", "", "", "", "", "",
                            "777777777777777777777777777777777777ffffffff22caaaaaaaa",
                            "777777777777777777777777777777777777ffffffff777777777"},
                           "aaaaaaaffff" + std::string(50, '7') + std::string(19, 'c'),
                           "3333333ffffffc"));
    // The yard has no exit; Right still goes there, as the room drawn east,
    // and Left back again.
    EXPECT_EQ(screen_row(headless_snapshot(1), 23), "#3002: Yard");
    EXPECT_EQ(screen_row(headless_snapshot(1), 24), "Exits: no exits");
    EXPECT_EQ(screen_row(headless_snapshot_attrs(1), 11).substr(36, 19), "cccccccc22cffffffff");
}

// Two rooms that want one cell: the later one is pushed on, drawn and
// marked, never left out.
TEST_F(area_map_screen, a_conflict_golden) {
    room_class* hall = make_room(3001, "Hall");
    room_class* east = make_room(3002, "East Wing");
    room_class* south = make_room(3003, "South Wing");
    room_class* court = make_room(3004, "Court");
    room_class* well = make_room(3005, "Well");
    join(hall, dir_east, east);
    join(hall, dir_south, south);
    join(east, dir_south, court);
    join(south, dir_east, well);   // the cell south of East Wing is Court's
    // Down to South Wing; its east exit leads to Well, drawn a cell further.
    run_map(3001, "Down Right Snap Esc");
    EXPECT_EQ(headless_snapshot(1),
              golden({"", "", "", "", "", "", "", "", "", "",
                      "                                    3001    ---3002",
                      "                                    Hall       East Win",
                      "                                       |          |",
                      "                                    3003    -  3004      -3005",
                      "                                    !South W   Court      !Well"},
                     "#3005: Well                                     Conflict: displaced; misplaced w",
                     "Exits: w [3003]!"));
    // The conflict in red: the rooms, the stubs beside them, the status.
    const std::string attrs = headless_snapshot_attrs(1);
    EXPECT_EQ(screen_row(attrs, 14).substr(36, 30), "ccccccccc77aaaaaaaa77cffffffff");
    EXPECT_EQ(screen_row(attrs, 15).substr(36, 30), "cccccccc77777777777777ffffffff");
    EXPECT_EQ(screen_row(attrs, 23).substr(48), std::string(32, 'c'));
}

// Up and down: the marks in the cell, PgUp to the level above and PgDn back.
TEST_F(area_map_screen, up_and_down_golden) {
    room_class* hall = make_room(3001, "Stair Hall");
    room_class* attic = make_room(3101, "Attic");
    room_class* cellar = make_room(2901, "Cellar");
    room_class* loft = make_room(3102, "Loft");
    join(hall, dir_up, attic);
    join(hall, dir_down, cellar);
    join(attic, dir_east, loft);
    run_map(3001, "PgUp Right Snap Left PgDn PgDn Snap PgDn Snap Esc");
    const std::string picture_row = "                                    3001  ^v";
    EXPECT_EQ(headless_snapshot(0), golden({"", "", "", "", "", "", "", "", "", "", picture_row,
                                            "                                    Stair Ha"},
                                           "#3001: Stair Hall", "Exits: u 3101  d 2901"));
    EXPECT_EQ(screen_row(headless_snapshot_attrs(0), 11).substr(36, 8), "ffffffff");
    EXPECT_EQ(headless_snapshot(1), golden({"", "", "", "", "", "", "", "", "", "",
                                            "                                    3101   v---3102",
                                            "                                    Attic      Loft"},
                                           "#3102: Loft", "Exits: w 3101"));
    EXPECT_EQ(headless_snapshot(2), golden({"", "", "", "", "", "", "", "", "", "",
                                            "                                    2901  ^",
                                            "                                    Cellar"},
                                           "#2901: Cellar", "Exits: u 3001"));
    // Nothing below the cellar: PgDn leaves the highlight where it is.
    EXPECT_EQ(headless_snapshot(3), headless_snapshot(2));
    // The marks' own colour, outside the highlight.
    EXPECT_EQ(screen_row(headless_snapshot_attrs(1), 11).substr(36, 19), "aaaaaaad222ffffffff");
}

// Enter opens the room form of the highlighted room; an exit made there
// shows on the map it comes back to.
TEST_F(area_map_screen, enter_opens_the_room_form_and_the_map_comes_back_laid_out_anew) {
    make_room(3001, "Gate");
    make_room(3003, "Tower");
    // The form, the exit window east, its room picker: vnum 3003, chosen.
    const area_map_choice choice = run_map(3001, "Enter Snap E 1 \"3003\" Enter Esc Esc Snap Esc");
    EXPECT_FALSE(choice.walk);
    EXPECT_EQ(choice.room, 3001);
    EXPECT_EQ(screen_row(headless_snapshot(0), 11), "                                    3001");
    EXPECT_EQ(screen_row(headless_snapshot(0), 24), "Exits: no exits");
    EXPECT_EQ(screen_row(headless_snapshot(1), 2).substr(0, 10), "Vnum: 3001");
    EXPECT_EQ(screen_row(headless_snapshot(1), 4), "1. Room Title: Gate");
    EXPECT_EQ(screen_row(headless_snapshot(2), 11), "                                    3001    -->3003");
    EXPECT_EQ(screen_row(headless_snapshot(2), 24), "Exits: e 3003!");
    EXPECT_EQ(area.find_room(3001)->exits[dir_east].to_room, 3003);
    EXPECT_EQ(headless_screen(), blank_text);   // left blank
}

// "w" chooses the highlighted room for the walk-through where the map
// offers it; elsewhere the key does nothing and the key line leaves it out.
TEST_F(area_map_screen, w_chooses_the_room_only_where_offered) {
    room_class* a = make_room(3001, "Gate");
    room_class* b = make_room(3002, "Yard");
    join(a, dir_south, b);
    area_map_choice choice = run_map(3001, "Down w");
    EXPECT_TRUE(choice.walk);
    EXPECT_EQ(choice.room, 3002);
    EXPECT_EQ(headless_screen(), blank_text);

    choice = run_map(3001, "Down w W Snap Esc", false);
    EXPECT_FALSE(choice.walk);
    EXPECT_EQ(choice.room, 3002);
    EXPECT_EQ(screen_row(headless_snapshot(1), 25),
              " Arrows Move   PgUp/PgDn Up/Down   Enter Edit Room   Esc Leave");
    EXPECT_EQ(screen_row(headless_snapshot(1), 23), "#3002: Yard");
}

// A start that is no room of the area opens on the lowest vnum; an area
// without rooms shows nothing.
TEST_F(area_map_screen, a_start_that_is_no_room_opens_on_the_lowest_vnum) {
    make_room(3002, "Second");
    make_room(3005, "Fifth");   // the head of the room list
    EXPECT_EQ(run_map(9999, "Esc").room, 3002);
    EXPECT_EQ(run_map(0, "Esc").room, 3002);
    area.clear_area();
    headless_start();
    EXPECT_EQ(show_area_map(area, 3001, true).room, 0);
    EXPECT_EQ(headless_screen(), blank_text);
}

// The edit menu's last item: its window grows by a row and the map opens on
// the lowest vnum; without rooms a notice says so.
TEST_F(area_map_screen, the_edit_menu_opens_the_map_on_the_lowest_vnum) {
    make_room(3002, "Second");
    make_room(3005, "Fifth");
    // Up wraps from the first item to the last.
    run_keys("Snap Up Snap Enter Snap Esc Snap Esc", [&] { edit_area(area); });
    const std::string menu = headless_snapshot(1);
    EXPECT_TRUE(screen_row(menu, 7) == "                            ╔" + rep("═", 20) + "╗") << menu;
    EXPECT_EQ(screen_row(menu, 17), "                            ║ Other Options      ║");
    EXPECT_EQ(screen_row(menu, 18), "                            ║ Area Map           ║");
    EXPECT_EQ(screen_row(menu, 19), "                            ║                    ║");
    EXPECT_EQ(screen_row(menu, 20), "                            ╚" + rep("═", 20) + "╝");
    EXPECT_EQ(screen_row(headless_snapshot_attrs(1), 18).substr(28, 22), "5" + std::string(20, 'f') + "5");
    EXPECT_EQ(screen_row(headless_snapshot(2), 11), "                                    3002");
    EXPECT_EQ(screen_row(headless_snapshot(2), 23), "#3002: Second");
    EXPECT_EQ(screen_row(headless_snapshot(2), 25), " Arrows Move   PgUp/PgDn Up/Down   Enter Edit Room   Esc Leave");
    // Back in the menu, its bar on "Area Map".
    EXPECT_EQ(headless_snapshot(3), menu);

    area.clear_area();
    area.number = 30;
    run_keys("Up Enter Snap x Snap Esc", [&] { edit_area(area); });
    EXPECT_NE(screen_row(headless_snapshot(0), 11).find("No Rooms have been Created yet."), std::string::npos)
        << headless_snapshot(0);
    EXPECT_EQ(screen_row(headless_snapshot(1), 18), "                            ║ Area Map           ║");
}

namespace {

// What the screen shows while the map waits for a key: the highlighted box
// (the only cells white on green) whole inside the picture's rows, holding
// the vnum that the room row names, and the status rows in their places.
// Returns the highlighted vnum, 0 after a failure.
int check_map_screen(const std::string& keys_expected) {
    int left = 0, top = 0, count = 0;
    for (int y = 1; y <= screen_rows; ++y)
        for (int x = 1; x <= screen_cols; ++x)
            if (headless_attr(x, y) == 0x2f) {
                if (!count) left = x, top = y;
                ++count;
            }
    EXPECT_EQ(count, map_cell_cols * map_cell_rows) << screen_dump();
    if (count != map_cell_cols * map_cell_rows) return 0;
    EXPECT_LE(top + map_cell_rows - 1, 22) << "the highlight runs into the status rows\n" << screen_dump();
    EXPECT_LE(left + map_cell_cols - 1, screen_cols);
    for (int y = top; y < top + map_cell_rows; ++y)
        for (int x = left; x < left + map_cell_cols; ++x) EXPECT_EQ(headless_attr(x, y), 0x2f) << x << "," << y;
    const std::string room = headless_row(23);
    EXPECT_EQ(room[0], '#') << room;
    const int vnum = std::atoi(room.c_str() + 1);
    EXPECT_EQ(headless_row(top).substr(size_t(left - 1), std::to_string(vnum).size()), std::to_string(vnum))
        << screen_dump();
    EXPECT_EQ(headless_row(24).substr(0, 7), "Exits: ");
    std::string keys = headless_row(25);
    keys.erase(keys.find_last_not_of(' ') + 1);
    EXPECT_EQ(keys, keys_expected);
    return testing::Test::HasFailure() ? 0 : vnum;
}

}  // namespace

// Random arrows and PgUp/PgDn over midgaard, with now and then the room form
// and back: after every key the highlight is on the screen, whole, once,
// and the picture keeps to its rows.
TEST_F(area_map_screen, a_random_walk_over_midgaard_never_loses_the_highlight) {
    const std::string path = (stock_area_dir() / "midgaard.are").string();
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << path << " (set QM_CORPUS): the midgaard walk did not run";
    text_input in;
    ASSERT_TRUE(in.open(path));
    const read_result loaded_area = read_area_contents(area, in);
    ASSERT_TRUE(loaded_area.ok) << loaded_area.message;

    std::mt19937 rng(17);
    const char* const moves[] = {"Up", "Down", "Left", "Right", "PgUp", "PgDn"};
    int keys = 0, moved = 0, last = 0;
    std::vector<int> seen;
    headless_start();
    headless_on_dry([&] {
        const int vnum = check_map_screen(keys_line);
        if (!vnum) return false;   // the failure is reported; the run ends
        moved += vnum != last;
        last = vnum;
        seen.push_back(vnum);
        if (++keys == 4000) {
            headless_keys("Esc");
        } else if (keys % 400 == 0) {
            headless_keys("Enter Esc");   // the room form and back
        } else {
            headless_keys(moves[rng() % 6]);
        }
        return true;
    });
    const area_map_choice choice = show_area_map(area, 3001, true);
    headless_on_dry(nullptr);
    ASSERT_FALSE(HasFailure()) << "after " << keys << " keys";
    EXPECT_EQ(keys, 4000);
    EXPECT_EQ(choice.room, last);
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_GT(moved, 1500);
    EXPECT_GT(seen.size(), 60u) << "the walk saw few rooms";
}

// A 30,000-room area: a grid of 174 x 174 rooms joined both ways, every
// 41st with a way up into the grid's second half, doors with resets. The
// map of a new room must show within 50 ms: when it opens, on each key that
// lays it out anew, and after the room form.
TEST_F(area_map_screen, a_30000_room_area_shows_each_new_map_within_50_ms) {
    constexpr int side = 174;
    constexpr int base = 10000;
    std::vector<room_class*> rooms(side * side);
    for (int i = 0; i < side * side; ++i)
        rooms[size_t(i)] = make_room(base + i, ("Room " + std::to_string(i)).c_str());
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            room_class* r = rooms[size_t(y * side + x)];
            if (x + 1 < side) join(r, dir_east, rooms[size_t(y * side + x + 1)]);
            if (y + 1 < side) join(r, dir_south, rooms[size_t((y + 1) * side + x)]);
            if (r->vnum % 41 == 0 && y < side / 2) join(r, dir_up, rooms[size_t((y + side / 2) * side + x)]);
            if (r->vnum % 7 == 0 && x + 1 < side) {
                r->exits[dir_east].door_type = 1;
                door_reset(r->vnum, dir_east, r->vnum % 3);
            }
        }
    ASSERT_EQ(rooms.size(), 30276u);

    using clock = std::chrono::steady_clock;
    const char* const moves[] = {"Right", "Right", "Right", "Down", "Down", "PgUp", "PgDn", "Left", "Up"};
    std::vector<double> waits;   // ms from a key (or the start) to the next wait for a key
    clock::time_point since = clock::now();
    int keys = 0;
    headless_start();
    headless_on_dry([&] {
        waits.push_back(std::chrono::duration<double, std::milli>(clock::now() - since).count());
        ++keys;
        if (keys == 300) {
            headless_keys("Esc");
        } else if (keys % 50 == 0) {
            headless_keys("Enter Esc");
        } else {
            headless_keys(moves[size_t(keys) % (sizeof moves / sizeof moves[0])]);
        }
        since = clock::now();
        return true;
    });
    show_area_map(area, base + 5 * side + 5, true);
    headless_on_dry(nullptr);
    ASSERT_EQ(waits.size(), 300u);
    const double slowest = *std::max_element(waits.begin(), waits.end());
    std::vector<double> sorted = waits;
    std::sort(sorted.begin(), sorted.end());
    std::printf("map of 30,276 rooms: open %.2f ms, median key %.2f ms, slowest %.2f ms\n", waits[0],
                sorted[sorted.size() / 2], slowest);
    EXPECT_LT(waits[0], 50.0 * timing_allowance) << "opening the map";
    EXPECT_LT(slowest, 50.0 * timing_allowance);
}
