// Turning an area: each turn of a small area with doors, keys, exit texts
// and door resets, written out to the byte; the turns and their inverses;
// four quarter turns, two half turns and two mirrors giving every corpus
// area back to the byte of its save; and the links of other files that a
// turn cannot reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "area/area.h"
#include "area/rotate.h"
#include "area/world_check.h"
#include "editors/area_files.h"
#include "support/game_server.h"
#include "support/list_dir_fixture.h"
#include "support/timing.h"

namespace {

read_result load_text(area_class& area, const std::string& text) {
    area.clear_area();
    text_input in(text);
    return read_area_contents(area, in);
}

const area_turn all_turns[] = {area_turn::clockwise, area_turn::half, area_turn::counter_clockwise,
                               area_turn::mirror_east_west};

// ---- a small area, in the writer's own form ----

// The exits of room 100 by what they hold, written for direction d.
std::string oak_door(int d) {   // a locked door with a key, keywords and a description
    return "D" + std::to_string(d) + "\nA door north.\n~\ndoor oak~\n1 150 101\n";
}
std::string plain_way(int d) { return "D" + std::to_string(d) + "\n\n~\n~\n0 0 102\n"; }
std::string painted_way(int d) {   // a description and no destination
    return "D" + std::to_string(d) + "\nYou see a wall painted as a way west.\n~\n~\n0 0 -1\n";
}
const std::string loft = "D4\n\n~\n~\n0 0 103\n";
std::string oak_door_back(int d) { return "D" + std::to_string(d) + "\n\n~\ndoor oak~\n1 150 100\n"; }

const std::string head = "\n#AREA {1 5} Tester Turn Test~\n\n\n#MOBILES\n#0\n\n\n#OBJECTS\n#0\n\n\n#ROOMS\n";
const std::string tail = "R 0 100 4  * Hall\nR 0 101 2  * North room\nS\n\n\n#SHOPS\n0\n\n\n#SPECIALS\nS\n\n#$\n";

// The area with room 100's exits in the given order (direction order, as
// the writer writes them), room 101's door back in direction `back`, and the
// door resets of the two rooms in directions `hall_door` and `back`. The
// door reset of room 3001, which is no room of the area, never turns.
std::string small_area(const std::string& hall_exits, int back, int hall_door) {
    return head + "#100\nHall~\nA hall with an oak door to the north.\n~\n1 0 1\n" + hall_exits + "S\n" +
           "#101\nNorth room~\n\n~\n1 0 1\n" + oak_door_back(back) + "S\n#0\n\n\n#RESETS\n" +
           "* the oak door, locked\n" + "D 0 100 " + std::to_string(hall_door) + " 2  * Hall\n" + "D 0 101 " +
           std::to_string(back) + " 1  * North room\n" + "D 0 3001 1 1  * ??????\n" + tail;
}

const std::string untouched = small_area(oak_door(0) + plain_way(1) + painted_way(3) + loft, 2, 0);

struct turn_case {
    area_turn turn;
    std::string expected;
};

const turn_case turn_cases[] = {
    {area_turn::clockwise, small_area(painted_way(0) + oak_door(1) + plain_way(2) + loft, 3, 1)},
    {area_turn::half, small_area(painted_way(1) + oak_door(2) + plain_way(3) + loft, 0, 2)},
    {area_turn::counter_clockwise, small_area(plain_way(0) + painted_way(2) + oak_door(3) + loft, 1, 3)},
    {area_turn::mirror_east_west, small_area(oak_door(0) + painted_way(1) + plain_way(3) + loft, 2, 0)},
};

// In a folder with the shipped list files.
class turn_test : public list_dir_test {};

}  // namespace

TEST(turn_directions, TurnsComposeAndEachInverseTakesItBack) {
    const int cw[] = {dir_east, dir_south, dir_west, dir_north, dir_up, dir_down};
    for (int d = 0; d < exit_count; ++d) EXPECT_EQ(turned_direction(area_turn::clockwise, d), cw[d]) << d;
    for (int d = 0; d < exit_count; ++d) {
        SCOPED_TRACE(d);
        const int once = turned_direction(area_turn::clockwise, d);
        EXPECT_EQ(turned_direction(area_turn::clockwise, once), turned_direction(area_turn::half, d));
        EXPECT_EQ(turned_direction(area_turn::half, once), turned_direction(area_turn::counter_clockwise, d));
        const int mirrored = turned_direction(area_turn::mirror_east_west, d);
        EXPECT_EQ(mirrored, d == dir_east ? dir_west : d == dir_west ? dir_east : d);
        for (area_turn t : all_turns) EXPECT_EQ(turned_direction(inverse_turn(t), turned_direction(t, d)), d);
    }
    // What is no direction stays: a door reset's direction may hold anything.
    for (area_turn t : all_turns) {
        EXPECT_EQ(turned_direction(t, -1), -1);
        EXPECT_EQ(turned_direction(t, 6), 6);
        EXPECT_EQ(turned_direction(t, 99), 99);
    }
}

TEST_F(turn_test, EachTurnMovesExitsWithAllTheyHoldAndTheirDoorResets) {
    ASSERT_TRUE(load_text(area, untouched).ok);
    // The fixture is in the writer's form, so a save writes it back as it is.
    ASSERT_EQ(area_text(area), untouched);
    for (const turn_case& c : turn_cases) {
        SCOPED_TRACE(turn_name(c.turn));
        ASSERT_TRUE(load_text(area, untouched).ok);
        const turn_report report = turn_area(area, c.turn);
        EXPECT_EQ(report.rooms, 2u);
        EXPECT_EQ(report.exits, 4u);         // up does not count
        EXPECT_EQ(report.door_resets, 2u);   // not the one of room 3001
        EXPECT_EQ(area_text(area), c.expected);
        turn_area(area, inverse_turn(c.turn));
        EXPECT_EQ(area_text(area), untouched);
    }
}

TEST_F(turn_test, AFileWithCrLfAndOddDoorResetsTurnsAndComesBackToTheByte) {
    // Line ends of the file, a door reset on an up exit and one with a
    // direction that is none, and an exit stored after a later one: all
    // kept through a turn and back.
    std::string text = "#AREA {1 5} Tester Odd~\r\n\r\n#ROOMS\r\n#200\r\nRoom~\r\nIt is.\r\n~\r\n2 0 1\r\n"
                       "D2\r\n~\r\n~\r\n1 0 201\r\nD0\r\nNorth.  \r\n~\r\n~\r\n0 0 201\r\n"
                       "D4\r\n~\r\ntrap~\r\n1 0 201\r\nS\r\n#201\r\nUp~\r\n~\r\n2 0 1\r\nS\r\n#0\r\n\r\n"
                       "#RESETS\r\nD 0 200 2 1\r\nD 0 200 4 2\r\nD 0 200 9 0\r\n*  a comment\r\nS\r\n\r\n#$\r\n";
    ASSERT_TRUE(load_text(area, text).ok);
    const std::string saved = area_text(area);
    ASSERT_NE(saved.find("\r\n"), std::string::npos);
    turn_area(area, area_turn::clockwise);
    const std::string turned = area_text(area);
    EXPECT_NE(turned.find("D1\r\nNorth.  \r\n~\r\n"), std::string::npos) << turned;
    EXPECT_NE(turned.find("D 0 200 3 1"), std::string::npos) << turned;
    EXPECT_NE(turned.find("D 0 200 4 2"), std::string::npos) << turned;
    EXPECT_NE(turned.find("D 0 200 9 0"), std::string::npos) << turned;
    EXPECT_NE(turned.find("*  a comment\r\n"), std::string::npos) << turned;
    for (area_turn t : {area_turn::clockwise, area_turn::clockwise, area_turn::clockwise}) turn_area(area, t);
    EXPECT_EQ(area_text(area), saved);
}

TEST_F(turn_test, AnAreaWithoutRoomsOrExitsTurnsToItself) {
    ASSERT_TRUE(load_text(area, "#AREA {1 5} Tester Empty~\n#ROOMS\n#300\nAlone~\n~\n0 0 1\nS\n#0\n#$\n").ok);
    const std::string saved = area_text(area);
    for (area_turn t : all_turns) {
        const turn_report r = turn_area(area, t);
        EXPECT_EQ(r.rooms, 1u);
        EXPECT_EQ(r.exits, 0u);
        EXPECT_EQ(area_text(area), saved);
    }
    area.clear_area();
    EXPECT_EQ(turn_area(area, area_turn::half).rooms, 0u);
}

TEST_F(turn_test, ShufflesOfTwoOrThreeExitsAreCounted) {
    ASSERT_TRUE(load_text(area, untouched).ok);
    // R 0 100 4 shuffles all four compass exits, a set every turn keeps;
    // R 0 101 2 shuffles north and east only.
    EXPECT_EQ(partial_shuffles(area), 1u);
    area.add_reset('R').arg1 = 100;
    area.resets.back()->arg2 = 3;
    area.add_reset('R').arg1 = 5000;   // no room of the area
    area.resets.back()->arg2 = 2;
    EXPECT_EQ(partial_shuffles(area), 2u);
}

TEST(turn_speed, A30000RoomAreaTurnsAndListsItsLinksInAFewMilliseconds) {
    // A grid of 174 x 174 rooms joined both ways, a door with its reset on
    // every 7th room's east exit; another file with an exit into each room
    // and a door reset on every 7th. A look-up of each reset's or exit's
    // room by walking the list would take seconds here.
    constexpr int side = 174, base = 10000;
    area_class area;
    area_facts other;
    other.file = "other.are";
    for (int i = 0; i < side * side; ++i) {
        room_class& r = area.add_room(base + i);
        const int x = i % side, y = i / side;
        if (x + 1 < side) r.exits[dir_east].to_room = base + i + 1;
        if (x > 0) r.exits[dir_west].to_room = base + i - 1;
        if (y + 1 < side) r.exits[dir_south].to_room = base + i + side;
        if (y > 0) r.exits[dir_north].to_room = base + i - side;
        if (i % 7 == 0 && x + 1 < side) {
            r.exits[dir_east].door_type = 1;
            reset_class& d = area.add_reset('D');
            d.arg1 = r.vnum;
            d.arg2 = dir_east;
            d.arg3 = 1;
            other.resets.push_back({'D', r.vnum, dir_east, 1, 0, 0});
        }
        world_room w;
        w.vnum = 50000 + i;
        w.exits[dir_north] = world_exit{true, base + i, 0, 0, 0};
        other.rooms.push_back(w);
    }
    ASSERT_EQ(area.rooms.size(), 30276u);
    using clock = std::chrono::steady_clock;
    const double limit_ms = 50 * timing_allowance;

    auto start = clock::now();
    const turn_report r = turn_area(area, area_turn::clockwise);
    const double turn_ms = std::chrono::duration<double, std::milli>(clock::now() - start).count();
    EXPECT_EQ(r.door_resets, other.resets.size());   // one of the area's own for each of the other file's
    EXPECT_EQ(r.exits, size_t(4 * side * (side - 1)));
    EXPECT_LT(turn_ms, limit_ms);

    start = clock::now();
    const std::vector<incoming_link> links = incoming_links(area, {&other}, "turn.are", true);
    const std::vector<incoming_link> doorless = door_resets_without_door(area, links);
    const double links_ms = std::chrono::duration<double, std::milli>(clock::now() - start).count();
    EXPECT_EQ(links.size(), other.rooms.size() + other.resets.size());
    // Every door now faces south, so every reset of the other file names
    // an east side without a door.
    EXPECT_EQ(doorless.size(), other.resets.size());
    EXPECT_LT(links_ms, limit_ms);
    std::printf("30,276 rooms: turned in %.1f ms; %zu links listed and checked in %.1f ms\n", turn_ms, links.size(),
                links_ms);
}

// ---- the corpus ----

// In a folder with the shipped list files: the spell list names the spell
// slots, as in a real session.
class corpus_turns : public list_dir_test, public ::testing::WithParamInterface<std::string> {};

TEST_P(corpus_turns, FourQuarterTurnsTwoHalfTurnsAndTwoMirrorsGiveTheSameSave) {
    const read_result read = load_text(area, file_text(GetParam()));
    ASSERT_TRUE(read.ok) << read.message << " line " << read.line;
    const std::string saved = area_text(area);
    size_t compass_exits = 0;
    for (const room_class* r : area.rooms)
        for (int d = dir_north; d <= dir_west; ++d) compass_exits += r->exits.at(d).present();

    const turn_report first = turn_area(area, area_turn::clockwise);
    EXPECT_EQ(first.exits, compass_exits);
    const std::string quarter = area_text(area);
    if (compass_exits > 0) {
        EXPECT_NE(quarter, saved) << "a quarter turn changed nothing";
    }
    // The turned area reads back as it was written.
    area_class again;
    ASSERT_TRUE(load_text(again, quarter).ok);
    EXPECT_EQ(area_text(again), quarter);

    for (int i = 0; i < 3; ++i) turn_area(area, area_turn::clockwise);
    EXPECT_TRUE(area_text(area) == saved) << "four quarter turns";
    turn_area(area, area_turn::half);
    turn_area(area, area_turn::half);
    EXPECT_TRUE(area_text(area) == saved) << "two half turns";
    turn_area(area, area_turn::mirror_east_west);
    turn_area(area, area_turn::mirror_east_west);
    EXPECT_TRUE(area_text(area) == saved) << "two mirrors";
    turn_area(area, area_turn::counter_clockwise);
    turn_area(area, inverse_turn(area_turn::counter_clockwise));
    EXPECT_TRUE(area_text(area) == saved) << "a quarter turn back";
}

std::string file_label(const ::testing::TestParamInfo<std::string>& info) {
    std::string n = info.param.substr(info.param.rfind('/') + 1);
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(corpus, corpus_turns, ::testing::ValuesIn(stock_area_files()), file_label);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(corpus_turns);

TEST(corpus_turns_presence, CorpusIsThere) {
    if (stock_area_files().empty())
        GTEST_SKIP() << "no area files under " << stock_area_dir().string() << " (set QM_CORPUS): the corpus turns did not run";
}

// ---- what a turn cannot reach ----

namespace {

world_room room_with_exit(int vnum, int d, int to, long line) {
    world_room r;
    r.vnum = vnum;
    r.exits[size_t(d)] = world_exit{true, to, 0, 0, line};
    return r;
}

}  // namespace

TEST(incoming_links_test, ExitsAndDoorResetsOfOtherFilesIntoTheAreaAreListed) {
    area_class area;
    area.add_room(100);
    area.add_room(101);

    area_facts own;   // the area's own file as it was read: the model stands for it
    own.file = "sub/TURN.are";
    own.rooms.push_back(room_with_exit(100, dir_north, 101, 5));
    area_facts other;
    other.file = "other.are";
    other.rooms.push_back(room_with_exit(3000, dir_east, 100, 12));
    other.rooms.push_back(room_with_exit(3001, dir_up, 101, 20));    // up and down need no turn
    other.rooms.push_back(room_with_exit(3002, dir_west, 3000, 25)); // within the other file
    other.rooms.push_back(room_with_exit(3003, dir_south, 0, 30));   // leads nowhere
    other.resets.push_back({'M', 3000, 1, 3000, 40, 0});
    other.resets.push_back({'D', 101, dir_south, 1, 41, 0});
    other.resets.push_back({'D', 100, dir_down, 1, 42, 0});
    other.resets.push_back({'D', 3000, dir_east, 1, 43, 0});
    area_facts third;
    third.file = "third.are";
    third.rooms.push_back(room_with_exit(4000, dir_west, 101, 7));

    const std::vector<const area_facts*> world{&own, &other, nullptr, &third};
    const std::vector<incoming_link> all = incoming_links(area, world, "turn.ARE");
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0].what, incoming_link::kind::exit);
    EXPECT_EQ(all[0].file, "other.are");
    EXPECT_EQ(all[0].room, 3000);
    EXPECT_EQ(all[0].direction, dir_east);
    EXPECT_EQ(all[0].to_room, 100);
    EXPECT_EQ(all[0].line, 12);
    EXPECT_EQ(all[1].room, 3001);
    EXPECT_EQ(all[1].direction, dir_up);
    EXPECT_EQ(all[2].what, incoming_link::kind::door_reset);
    EXPECT_EQ(all[2].room, 101);
    EXPECT_EQ(all[2].direction, dir_south);
    EXPECT_EQ(all[2].position, 1);
    EXPECT_EQ(all[2].line, 41);
    EXPECT_EQ(all[3].what, incoming_link::kind::door_reset);
    EXPECT_EQ(all[3].direction, dir_down);
    EXPECT_EQ(all[4].file, "third.are");
    EXPECT_EQ(all[4].room, 4000);

    const std::vector<incoming_link> compass = incoming_links(area, world, "turn.ARE", true);
    ASSERT_EQ(compass.size(), 3u);
    EXPECT_EQ(compass[0].room, 3000);
    EXPECT_EQ(compass[1].what, incoming_link::kind::door_reset);
    EXPECT_EQ(compass[2].room, 4000);

    // Without a name of its own, the area's old file counts as another.
    EXPECT_EQ(incoming_links(area, world, "", true).size(), 4u);
}
