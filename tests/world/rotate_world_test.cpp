// A turned area in the game: each stock area in turn, turned (the four turns
// taken in rotation) and saved among the other stock areas, is booted by the
// game server. The game holds every room of the turned area with each exit,
// as it reads it (destination, door, key, keywords, description), in the
// turned direction, every other room as before, and the area's door resets
// turned with their exits. The game refuses the world exactly when another
// file's door reset names a direction of a turned room that no longer holds
// a door, and those resets are what the rotation's list of links it cannot
// turn names.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "area/area.h"
#include "area/rotate.h"
#include "area/world_check.h"
#include "editors/area_files.h"
#include "lists/list_lookup.h"
#include "editors/world_facts.h"
#include "editors/world_source.h"
#include "support/game_server.h"

namespace fs = std::filesystem;

namespace {

// What the game's world dump says of the rooms and the areas' resets.
struct dumped_world {
    // Room vnum -> its exits by direction, each as the dump writes it after
    // "exit D " ("" for no exit).
    std::map<int, std::array<std::string, exit_count>> rooms;
    // The reset lines of each area, in load order.
    std::vector<std::vector<std::string>> area_resets;
};

dumped_world parse_dump(const std::string& dump) {
    dumped_world w;
    std::istringstream in(dump);
    std::string line;
    std::array<std::string, exit_count>* room = nullptr;
    while (std::getline(in, line)) {
        if (line.rfind("ROOM ", 0) == 0) {
            room = &w.rooms[std::stoi(line.substr(5))];
        } else if (line.rfind("AREA ", 0) == 0) {
            w.area_resets.emplace_back();
            room = nullptr;
        } else if (line.rfind("  reset ", 0) == 0 && !w.area_resets.empty()) {
            w.area_resets.back().push_back(line.substr(8));
        } else if (line.rfind("  exit ", 0) == 0 && room) {
            const int d = line[7] - '0';
            if (d >= 0 && d < exit_count) (*room)[size_t(d)] = line.substr(9);
        } else if (line.rfind("  ", 0) != 0) {
            room = nullptr;
        }
    }
    return w;
}

// A reset line of the dump ("D 3001 0 1") with the direction of a door
// reset of one of `rooms` turned.
std::string turned_reset(const std::string& line, area_turn t, const area_class& rooms) {
    std::istringstream in(line);
    char letter = 0;
    int arg1 = 0, arg2 = 0, arg3 = 0;
    in >> letter >> arg1 >> arg2 >> arg3;
    if (letter != 'D' || !rooms.find_room(arg1)) return line;
    return "D " + std::to_string(arg1) + " " + std::to_string(turned_direction(t, arg2)) + " " + std::to_string(arg3);
}

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

const area_turn all_turns[] = {area_turn::clockwise, area_turn::half, area_turn::counter_clockwise,
                               area_turn::mirror_east_west};

class rotated_world_test : public game_server_test {
protected:
    void SetUp() override {
        game_server_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (std::string why = no_stock_areas(); !why.empty()) GTEST_SKIP() << why;
        set_list_directory(QM_DATA_DIR);
    }
    void TearDown() override { set_list_directory(""); }
};

}  // namespace

TEST_F(rotated_world_test, EachStockAreaTurnedPlaysTurnedAmongTheOthers) {
    scratch_folder scratch;
    const fs::path dir = scratch.dir() / "world";
    ASSERT_TRUE(copy_stock_world(dir));
    const game_boot stock_boot = boot_world(server, dir);
    ASSERT_TRUE(stock_boot.ok) << "the stock areas do not boot:\n" << stock_boot.log;
    const dumped_world stock = parse_dump(stock_boot.world);

    world_files files;
    {
        area_class reading;
        std::string why;
        ASSERT_TRUE(read_world(dir.string(), reading, files, why)) << why;
    }
    const std::vector<const area_facts*> facts = files.given();
    ASSERT_EQ(files.list.entries.size(), 65u);
    // The game makes an area of each "#AREA" (help files have none), and
    // the resets of a file go to the area made last.
    std::vector<size_t> area_of_file;
    size_t areas = 0;
    for (size_t i = 0; i < facts.size(); ++i) {
        ASSERT_NE(facts[i], nullptr) << files.list.entries[i].name;
        for (const world_section& s : facts[i]->sections) areas += s.kind == world_section_kind::area;
        area_of_file.push_back(areas - 1);
    }
    ASSERT_EQ(stock.area_resets.size(), areas);

    int booted = 0;
    std::string refused;
    for (size_t i = 0; i < files.list.entries.size(); ++i) {
        const std::string name = files.list.entries[i].name;
        const area_turn turn = all_turns[i % 4];
        SCOPED_TRACE(name + " turned " + turn_name(turn));
        const fs::path path = dir / name;
        const std::string original = slurp(path);

        area_class area;
        text_input in(original);
        ASSERT_TRUE(read_area_contents(area, in).ok);
        turn_area(area, turn);
        std::ofstream(path, std::ios::binary) << area_text(area);

        // Another file's door reset on a turned room that now names no door
        // makes the game refuse the world.
        const std::vector<incoming_link> breaking =
            door_resets_without_door(area, incoming_links(area, facts, name, true));

        const game_boot b = boot_world(server, dir);
        std::ofstream(path, std::ios::binary) << original;
        if (!breaking.empty()) {
            refused += " " + name;
            EXPECT_FALSE(b.ok) << "a door reset of " << breaking.front().file << " names no door";
            const game_log log = parse_game_log(b.log, b.ok);
            ASSERT_TRUE(log.fatal.has_value()) << b.log;
            EXPECT_NE(log.fatal->message.find("Load_resets: 'D': exit"), std::string::npos) << b.log;
            EXPECT_EQ(files.folder + log.fatal->file, breaking.front().file) << b.log;
            continue;
        }
        ASSERT_TRUE(b.ok) << b.log;
        ++booted;
        const dumped_world turned = parse_dump(b.world);

        // Every room: the area's own with its exits turned, the others' as they were.
        ASSERT_EQ(turned.rooms.size(), stock.rooms.size());
        for (const auto& [vnum, exits] : stock.rooms) {
            const auto it = turned.rooms.find(vnum);
            ASSERT_NE(it, turned.rooms.end()) << vnum;
            const bool own = area.find_room(vnum) != nullptr;
            for (int d = 0; d < exit_count; ++d) {
                const int to = own ? turned_direction(turn, d) : d;
                EXPECT_EQ(it->second[size_t(to)], exits[size_t(d)]) << "room " << vnum << " exit " << d;
            }
        }
        // The resets: the area's door resets turned, everything else as it was.
        for (size_t a = 0; a < stock.area_resets.size(); ++a) {
            const std::vector<std::string>& was = stock.area_resets[a];
            const std::vector<std::string>& now = turned.area_resets[a];
            ASSERT_EQ(now.size(), was.size()) << "area " << a;
            for (size_t r = 0; r < was.size(); ++r)
                EXPECT_EQ(now[r], a == area_of_file[i] ? turned_reset(was[r], turn, area) : was[r]) << "area " << a << " reset " << r;
        }
    }
    std::printf("turned stock areas the game boots: %d; it refuses, as the links predicted:%s\n", booted,
                refused.c_str());
    EXPECT_GT(booted, 60);
}

TEST(rotation_links_here, TheEditorsWorldIsTheFolderWithTheEditedFileLeftOut) {
    if (std::string why = no_stock_areas(); !why.empty()) GTEST_SKIP() << why;
    scratch_folder scratch;
    const fs::path dir = scratch.dir() / "world";
    ASSERT_TRUE(copy_stock_world(dir));
    set_list_directory(QM_DATA_DIR);
    const fs::path was = fs::current_path();
    fs::current_path(dir);
    set_world_reader(facts_of_current_world);

    area_class area;
    text_input in(slurp("midgaard.are"));
    ASSERT_TRUE(read_area_contents(area, in).ok);
    area.file_name = "MIDGAARD.ARE";   // as a builder may have typed it
    const std::vector<incoming_link> here = incoming_links_here(area);

    world_files files;
    {
        area_class reading;
        std::string why;
        ASSERT_TRUE(read_world(".", reading, files, why)) << why;
    }
    const std::vector<incoming_link> expected = incoming_links(area, files.given(), "midgaard.are");
    ASSERT_EQ(here.size(), expected.size());
    for (size_t i = 0; i < here.size(); ++i) {
        EXPECT_EQ(here[i].file, expected[i].file);
        EXPECT_EQ(here[i].room, expected[i].room);
        EXPECT_EQ(here[i].direction, expected[i].direction);
        EXPECT_NE(here[i].file, "midgaard.are");
    }
    // Midgaard is the town every stock area leads to; grave.are's door
    // reset on its room 3129 is among the links.
    EXPECT_GT(here.size(), 10u);
    bool grave_door = false;
    for (const incoming_link& l : here)
        grave_door |= l.what == incoming_link::kind::door_reset && l.file == "grave.are" && l.room == 3129;
    EXPECT_TRUE(grave_door);

    set_world_reader(nullptr);
    fs::current_path(was);
    set_list_directory("");
}
