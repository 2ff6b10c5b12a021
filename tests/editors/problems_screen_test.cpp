// The Problems screen of Other Options: a golden screen on a broken world,
// Enter on each kind of record opening its form, the check made anew when
// the form returns, problems of other areas that lead into this one, the
// files of the world read once while they do not change, the message of a
// save the game would refuse, and the time a 30,000-record area takes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "editors/problems_screen.h"
#include "editors/world_problems.h"
#include "records_fixture.h"
#include "support/screen_expect.h"
#include "support/timing.h"

namespace {

namespace fs = std::filesystem;

reset_class& make_reset(area_class& area, char letter, int arg1, int arg2, int arg3) {
    reset_class& r = area.add_reset(letter);
    r.arg1 = arg1;
    r.arg2 = arg2;
    r.arg3 = arg3;
    return r;
}

class problems_screen : public records_test {
protected:
    void SetUp() override {
        records_test::SetUp();
        area.file_name = "ZONE.ARE";
    }
    // Copies a broken world of tests/world/cases into the working directory
    // and loads `file` of it into the model, as "Load an Area" does.
    void load_case(const std::string& name, const std::string& file) {
        const fs::path from = fs::path(QM_SOURCE_DIR) / "tests" / "world" / "cases" / name;
        for (const auto& e : fs::directory_iterator(from)) fs::copy_file(e.path(), e.path().filename());
        text_input in;
        ASSERT_TRUE(in.open(file));
        area.clear_area();
        area.file_name = file;
        ASSERT_TRUE(read_area_contents(area, in).ok);
    }
    static void put_file(const std::string& name, const std::string& text) {
        std::ofstream(name, std::ios::binary) << text;
    }
    static std::string read_file_text(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A clean room of the area's own block, for cases to build on.
    room_class& hall() {
        room_class& r = area.add_room(3000);
        r.title = "The Hall";
        return r;
    }
};

// The broken world where an exit leads to a room no area defines: an error
// and, below it, the warning of an object reset whose level comes from a
// mobile in another room. The bar's problem in full below the list.
TEST_F(problems_screen, golden_screen_of_a_broken_world) {
    load_case("exit-missing-room", "tower.are");
    run_keys("Snap Down Snap Esc", [&] { show_area_problems(area); });
    const std::string frame = rep("═", 78);
    EXPECT_EQ(headless_snapshot(0),
              "╔═══════ Problems of tower.are in a World of 1 Area: 1 Error, 1 Warning ═══════╗\n"
              "║↑                                  *MORE*                                    ↑║\n"
              "║ #2002: error    room 2002 east exit leads to room 2099, which no area define ║\n"
              "║ #2001: warning  reset 'O' of object 2001 in room 2002 takes its level from m ║\n" +
                  rep("║                                                                              ║\n", 10) +
                  "║↓                                  *MORE*                                    ↓║\n"
                  "╠═════════════════════════ Home End, 0-9 vnum, / find ═════════════════════════╣\n"
                  "║                        Enter Opens the Record's Form                         ║\n"
                  "╚" + frame + "╝\n"
                  "╔" + frame + "╗\n"
                  "║ tower.are  error  [exit-missing-room]                                        ║\n"
                  "║ room 2002 east exit leads to room 2099, which no area defines: the game      ║\n"
                  "║ stops (Get_room_index: bad vnum 2099.)                                       ║\n"
                  "║                                                                              ║\n"
                  "╚" + frame + "╝\n");
    const std::string attrs = headless_snapshot_attrs(0);
    // The frame red, the title light red, the bar white, the rest grey;
    // the "*MORE*" marks black, as there is no more.
    EXPECT_EQ(screen_row(attrs, 1).substr(0, 11), "44444444ccc");
    EXPECT_EQ(screen_row(attrs, 2).substr(0, 2), "40");
    EXPECT_EQ(screen_row(attrs, 3).substr(0, 12), "47ffffffffff");
    EXPECT_EQ(screen_row(attrs, 4).substr(0, 12), "477777777777");
    // Where, severity (light red for an error, yellow for a warning), id.
    EXPECT_EQ(screen_row(attrs, 20).substr(0, 40), "47" + std::string(11, 'f') + std::string(5, 'c') + std::string(21, '3') + "7");
    EXPECT_EQ(screen_row(headless_snapshot(1), 20), "║ tower.are  warning  [reset-level-other-room]" + std::string(33, ' ') + "║");
    EXPECT_EQ(screen_row(headless_snapshot_attrs(1), 20).substr(13, 8), "eeeeeee3");
    EXPECT_EQ(headless_screen(), blank_text) << "the screen puts back what it covered";
}

// Enter on a problem opens the form of the record it names, by kind: the
// mobile, object and room forms, the exit window, the reset forms and
// windows, the mobile form of a special.
TEST_F(problems_screen, enter_opens_the_form_of_the_record_of_each_kind) {
    struct form_case {
        const char* what;
        std::function<void(area_class&)> make;
        const char* find;     // a piece of the problem's entry
        const char* shows;    // on the screen Enter opens
        const char* leave;    // keys that leave that screen
    };
    const std::vector<form_case> cases = {
        {"mobile (a race the game lacks)",
         [](area_class& a) {
             mob_class& m = a.add_mob(3005);
             m.short_desc = "a martian";
             m.race = std::string("Martian");
         },
         "race", "R. Race: Martian", "Esc"},
        {"object (an invisible light)",
         [](area_class& a) {
             obj_class& o = a.add_obj(3006);
             o.short_desc = "a dark lamp";
             o.item_type = 1;
             o.flags = 32;
         },
         "light", "4. Item Type: Light", "Esc"},
        {"room (defined twice)",
         [](area_class& a) {
             a.add_room(3007).title = "One";
             a.add_room(3007).title = "Two";
         },
         "3007", "1. Room Title: Two", "Esc"},
        {"exit (to a missing room)", [](area_class& a) { a.find_room(3000)->exits[0].to_room = 3099; },
         "3099", "NORTH", "Esc"},
        {"mobile reset (a missing mobile)", [](area_class& a) { make_reset(a, 'M', 3098, 1, 3000); },
         "3098", "1. Mobile: #3098: (Unknown)", "Esc"},
        {"object reset (a missing object)", [](area_class& a) { make_reset(a, 'O', 3097, 0, 3000); },
         "3097", "1. Object: #3097: (Unknown)", "Esc"},
        {"put reset (into no container)",
         [](area_class& a) {
             a.add_obj(3001).short_desc = "a rock";
             make_reset(a, 'O', 3001, 0, 3000);
             make_reset(a, 'P', 3001, 0, 3001);
         },
         "container", "2. To Object: #3001: a rock", "Esc"},
        {"equipment reset (a wear location the object lacks)",
         [](area_class& a) {
             a.add_mob(3002).short_desc = "the smith";
             a.add_obj(3003).short_desc = "an anvil";
             make_reset(a, 'M', 3002, 1, 3000);
             make_reset(a, 'E', 3003, 0, 16);
         },
         "wielded", "Delete this Equipment Reset", "Esc"},
        {"give reset (no mobile before it)",
         [](area_class& a) {
             a.add_obj(3004).short_desc = "a coin";
             make_reset(a, 'G', 3004, 0, 0);
         },
         "before any 'M'", "Delete this Give Reset", "Esc"},
        {"door reset (no exit that way)", [](area_class& a) { make_reset(a, 'D', 3000, 1, 1); },
         "'D'", "EAST", "Esc"},
        {"special (a function the game lacks)",
         [](area_class& a) {
             mob_class& m = a.add_mob(3008);
             m.short_desc = "a wizard";
             m.spec_fun = std::string("spec_nonsense");
         },
         "spec_nonsense", "9. Special Function: spec_nonsense", "Esc"},
    };
    for (const form_case& c : cases) {
        SCOPED_TRACE(c.what);
        area.clear_area();
        area.number = 30;
        area.file_name = "ZONE.ARE";
        hall();
        c.make(area);
        run_keys(std::string("Snap / \"") + c.find + "\" Enter Enter Snap " + c.leave + " Esc",
                 [&] { show_area_problems(area); });
        EXPECT_NE(headless_snapshot(1).find(c.shows), std::string::npos)
            << "the list:\n" << headless_snapshot(0) << "\nEnter opened:\n" << headless_snapshot(1);
    }
}

// The shop window, for a problem about a shop whose keeper the area has.
TEST_F(problems_screen, a_shop_opens_the_shop_window) {
    mob_class& keeper = area.add_mob(3010);
    keeper.short_desc = "the baker";
    keeper.shop.ensure();
    world_ref shop{world_ref_kind::shop, 3010};
    run_keys("Snap Esc", [&] { EXPECT_TRUE(open_problem_record(area, shop)); });
    EXPECT_NE(headless_snapshot(0).find("Delete this Shop"), std::string::npos) << headless_snapshot(0);
    keeper.shop.reset();
    EXPECT_FALSE(open_problem_record(area, shop));
}

// Coming back from the form checks again: the mended error is gone and the
// warning that takes its place shows; when the last problem is mended the
// screen says so and ends.
TEST_F(problems_screen, the_list_is_checked_anew_when_the_form_returns) {
    load_case("exit-missing-room", "tower.are");
    // The exit window of room 2002 east, its room picker: room 2000.
    run_keys("Enter 1 Down Enter Snap Esc Snap Esc", [&] { show_area_problems(area); });
    EXPECT_EQ(area.find_room(2002)->exits[1].to_room, 2000);
    const std::string back = headless_snapshot(1);
    EXPECT_NE(screen_row(back, 1).find("0 Errors, 2 Warnings"), std::string::npos) << back;
    EXPECT_EQ(screen_row(back, 3).rfind("║ #2002: warning  room 2002 east exit leads to room 2000, which has no ", 0), 0u)
        << back;

    area.clear_area();
    area.number = 30;
    area.file_name = "ZONE.ARE";
    hall().exits[0].to_room = 3099;
    // North to "(None)": nothing is left, and a box says so.
    run_keys("Enter 1 Enter Esc Snap Esc", [&] { show_area_problems(area); });
    EXPECT_NE(headless_snapshot(0).find("No Problems Found in this Area."), std::string::npos) << headless_snapshot(0);
    // An area without problems gets the box at once.
    run_keys("Snap Esc", [&] { show_area_problems(area); });
    EXPECT_NE(headless_snapshot(0).find("No Problems Found in this Area."), std::string::npos);
}

// What a form opened from the list asks for on leaving is carried out as
// a step of the history: a mobile deleted there comes back with Ctrl-Z in
// the list, which checks the area again.
TEST_F(problems_screen, a_delete_from_a_form_it_opened_can_be_undone_there) {
    hall().exits[0].to_room = 3099;
    mob_class& m = area.add_mob(3005);
    m.short_desc = "a martian";
    m.race = std::string("Martian");
    run_keys("Down Enter * Snap \"\\x1a\" Snap Esc", [&] { show_area_problems(area); });
    EXPECT_EQ(screen_row(headless_snapshot(1), 25), "Undone: delete of mobile #3005");
    EXPECT_NE(screen_row(headless_snapshot(0), 1).find("1 Error, 0 Warnings"), std::string::npos) << headless_snapshot(0);
    EXPECT_NE(screen_row(headless_snapshot(1), 1).find("1 Error, 1 Warning"), std::string::npos) << headless_snapshot(1);
    ASSERT_NE(area.find_mob(3005), nullptr);
    EXPECT_EQ(area.find_mob(3005)->short_desc, "a martian");
    EXPECT_EQ(area.history.redo_steps(), 1u);
}

// Problems of another file that this area brings about stand in the list
// too, with their file: an exit of another area that leads into this one
// (Enter opens the room it leads into), and one into a room of this area's
// block that the area lacks (nothing to open).
TEST_F(problems_screen, problems_of_other_areas_that_lead_into_this_one) {
    put_file("AREA.LST", "other.are\nZONE.ARE\n$\n");
    put_file("other.are",
             "#AREA {1 5} Nobody Other~\n\n#ROOMS\n#5000\nYard~\nA yard.\n~\n0 0 0\n"
             "D0\n~\n~\n0 0 3000\nD1\n~\n~\n0 0 3050\nS\n#0\n\n#$\n");
    hall();
    const area_problems p = current_world().problems_of_area(area);
    ASSERT_EQ(p.entries.size(), 2u);
    EXPECT_EQ(p.errors, 1u);
    EXPECT_FALSE(p.entries[0].own);
    EXPECT_EQ(p.entries[0].problem.id, "exit-missing-room");
    EXPECT_EQ(p.entries[0].opens.kind, world_ref_kind::section);
    EXPECT_EQ(p.entries[1].problem.id, "exit-one-way");
    EXPECT_EQ(p.entries[1].opens.kind, world_ref_kind::room);
    EXPECT_EQ(p.entries[1].opens.vnum, 3000);
    EXPECT_EQ(problem_list_text(p),
              "#3050: error    (other.are) room 5000 east exit leads to room 3050, which no area defines\n"
              "#3000: warning  (other.are) room 5000 north exit leads to room 3000, which has no south exit back");

    run_keys("Enter Snap Enter Down Enter Snap Esc Esc", [&] { show_area_problems(area); });
    EXPECT_NE(headless_snapshot(0).find("No Record of this Area to Open Here."), std::string::npos);
    EXPECT_NE(headless_snapshot(1).find("1. Room Title: The Hall"), std::string::npos) << headless_snapshot(1);
}

// The exits of other areas' rooms into this area, which a rotation of it
// cannot turn, are listed by the room they lead into, also when nothing is
// wrong with them; an exit that a problem names already is not listed again.
TEST_F(problems_screen, other_areas_exits_into_this_one_are_listed_for_a_rotation) {
    put_file("AREA.LST", "other.are\nZONE.ARE\n$\n");
    put_file("other.are",
             "#AREA {1 5} Nobody Other~\n\n#ROOMS\n#5000\nYard~\nA yard.\n~\n0 0 0\n"
             "D0\n~\n~\n0 0 3000\nD4\n~\n~\n0 0 3000\nS\n#0\n\n#$\n");
    hall().exits[dir_south].to_room = 5000;   // the way back of the north exit
    const area_problems p = current_world().problems_of_area(area);
    ASSERT_EQ(p.errors, 0u);
    std::vector<std::string> ids;
    for (const area_problem& e : p.entries) ids.push_back(e.problem.id);
    // The up exit has no way back (a problem); the north exit is sound.
    ASSERT_EQ(ids, (std::vector<std::string>{"exit-one-way", "exit-from-other-area"})) << problem_list_text(p);
    const area_problem& north = p.entries[1];
    EXPECT_FALSE(north.own);
    EXPECT_EQ(north.concerns, 3000);
    EXPECT_EQ(north.opens.kind, world_ref_kind::room);
    EXPECT_EQ(north.opens.vnum, 3000);
    EXPECT_NE(north.problem.message.find("room 5000 of other.are: its north exit leads into room 3000"),
              std::string::npos)
        << north.problem.message;
}

// An area that AREA.LST does not name is checked as if it stood last, and
// the footer says so.
TEST_F(problems_screen, an_area_the_list_does_not_name_is_checked_last) {
    put_file("AREA.LST", "other.are\n$\n");
    put_file("other.are", "#AREA {1 5} Nobody Other~\n\n#ROOMS\n#3000\nYard~\nA yard.\n~\n0 0 0\nS\n#0\n\n#$\n");
    hall();
    const area_problems p = current_world().problems_of_area(area);
    EXPECT_FALSE(p.listed);
    EXPECT_EQ(p.areas, 2u);
    ASSERT_EQ(p.errors, 1u);
    EXPECT_EQ(p.entries[0].problem.id, "vnum-duplicate");
    EXPECT_TRUE(p.entries[0].own) << "the area's room is the second one";
    run_keys("Snap Esc", [&] { show_area_problems(area); });
    EXPECT_EQ(screen_row(headless_snapshot(0), 17),
              "║       Enter Opens the Record's Form   (Not in AREA.LST: Checked Last)        ║");
}

// The other files are read once and again only when they change; the
// edited area is never read from its file, whatever is in it.
TEST_F(problems_screen, the_other_files_are_read_again_only_when_they_change) {
    put_file("ZONE.ARE", "not an area file at all");
    put_file("other.are", "#AREA {1 5} Nobody Other~\n\n#ROOMS\n#5000\nYard~\nA yard.\n~\n0 0 0\nS\n#0\n\n#$\n");
    hall();
    world_watch watch;
    EXPECT_TRUE(watch.problems_of_area(area).entries.empty());
    EXPECT_EQ(watch.files_read(), 1u);
    EXPECT_TRUE(watch.problems_of_area(area).entries.empty());
    EXPECT_EQ(watch.files_read(), 1u);
    // A room of the other file now defines this area's vnum too.
    put_file("other.are", "#AREA {1 5} Nobody Other~\n\n#ROOMS\n#3000\nYard~\nA yard.\n~\n0 0 0\nS\n#0\n\n#$\n");
    fs::last_write_time("other.are", fs::last_write_time("other.are") + std::chrono::seconds(2));
    const area_problems p = watch.problems_of_area(area);
    EXPECT_EQ(watch.files_read(), 2u);
    ASSERT_EQ(p.errors, 1u);
    EXPECT_EQ(p.entries[0].problem.id, "vnum-duplicate");
    // By name ZONE.ARE boots first: other.are's room is the second one,
    // and Enter opens this area's.
    EXPECT_FALSE(p.entries[0].own);
    EXPECT_EQ(p.entries[0].problem.file, "other.are");
    EXPECT_EQ(p.entries[0].opens.kind, world_ref_kind::room);
    EXPECT_EQ(p.entries[0].opens.vnum, 3000);
}

// A save that leaves a boot-stopping problem says so once the file is
// written, in one box; a save without one shows nothing.
TEST_F(problems_screen, a_save_the_game_would_refuse_says_so_after_writing) {
    hall();
    // Nothing to say: a box would read a key the script does not have.
    run_keys("", [&] { EXPECT_TRUE(save_area(area)); });

    area.find_room(3000)->exits[2].to_room = 3099;
    run_keys("Snap Esc", [&] { EXPECT_TRUE(save_area(area)); });
    EXPECT_NE(read_file_text("ZONE.ARE").find("0 0 3099"), std::string::npos);
    const std::string box = headless_snapshot(0);
    const char* rows[] = {
        "╔═════════════════════════════════════════╗",
        "║                                         ║",
        "║ Saved. The game would refuse this area: ║",
        "║ room 3000 south exit leads to room      ║",
        "║ 3099, which no area defines             ║",
        "║ (Other Options, 4 lists all)            ║",
        "║                                         ║",
        "╚═════════════════════════════════════════╝",
    };
    for (int i = 0; i < 8; ++i) EXPECT_EQ(screen_row(box, 7 + i), std::string(18, ' ') + rows[i]) << box;
    EXPECT_EQ(screen_row(headless_snapshot_attrs(0), 9).substr(18, 43), "4" + std::string(41, 'c') + "4");
}

// The box's problem is broken at blanks into lines of the box's width; a
// long one is cut after three lines, with "..." at the end.
TEST(refused_save_text, wraps_and_cuts_the_problem_to_the_box) {
    area_problems p;
    area_problem e;
    e.problem.verdict = world_verdict::stops;
    e.problem.message = "reset 'M' names mobile 3099, which no area defines: the game stops (Get_mob_index: bad vnum 3099.)";
    e.problem.game_says = "Get_mob_index: bad vnum 3099.";
    p.entries.push_back(e);
    p.errors = 1;
    EXPECT_EQ(refused_save_text(p),
              "Saved. The game would refuse this area:\nreset 'M' names mobile 3099, which no\narea defines\n"
              "(Other Options, 4 lists all)");
    p.entries[0].problem.message = std::string(30, 'x') + " " + std::string(200, 'y');
    p.entries[0].problem.game_says.clear();
    EXPECT_EQ(refused_save_text(p), "Saved. The game would refuse this area:\n" + std::string(30, 'x') + "\n" +
                                        std::string(39, 'y') + "\n" + std::string(36, 'y') +
                                        "...\n(Other Options, 4 lists all)");
    // Another area's problem names its file.
    p.entries[0].own = false;
    p.entries[0].problem.file = "shire.are";
    p.entries[0].problem.message = "room 1150 up exit leads to room 3001, which no area defines";
    EXPECT_EQ(refused_save_text(p), "Saved. The game would refuse this area:\n(shire.are) room 1150 up exit leads to\n"
                                    "room 3001, which no area defines\n(Other Options, 4 lists all)");
    // Warnings alone: nothing to say.
    p.entries[0].problem.verdict = world_verdict::trap;
    p.errors = 0;
    EXPECT_EQ(refused_save_text(p), "");
}

// In a 30,000-record area the screen opens in under 100 ms: the model's
// facts, the boot of the world with the other files kept, the list built
// and shown. The sanitizer build is unoptimised as well as instrumented,
// and this work runs some twenty times slower there than in an optimised
// build: beside its widened limit, the time of 30,000 records against that
// of 3,000 shows in every build that the cost grows with the area, not
// with its square.
class problems_screen_time : public problems_screen {
protected:
    // n mobiles, objects and rooms in a ring of exits, a mobile reset in
    // every room with an equipment reset that wields its object; every
    // tenth object cannot be wielded, and every tenth room has an object
    // reset into a room no area has instead: n / 10 problems of each kind.
    void fill(int n) {
        area.clear_area();
        area.number = 30;
        area.file_name = "ZONE.ARE";
        area.begin_load();
        for (int v = 1; v <= n; ++v) {
            room_class& r = area.load_room(v);
            r.title = "Room";
            r.exits[0].to_room = v < n ? v + 1 : 1;
            r.exits[2].to_room = v > 1 ? v - 1 : n;
            area.load_mob(v).short_desc = "a mobile";
            obj_class& o = area.load_obj(v);
            o.short_desc = "an object";
            o.wear_flags = v % 10 == 5 ? 1 : 1 | 8192;
        }
        area.end_load();
        area.sort_mobs();
        area.sort_objs();
        area.sort_rooms();
        for (int v = 1; v <= n; ++v) {
            make_reset(area, 'M', v, 1, v);
            make_reset(area, v % 10 ? 'E' : 'O', v, 0, v % 10 ? 16 : n + v);
        }
    }
    // The best of three openings (the first one, which reads the world,
    // not counted), in ms.
    double open_time() {
        run_keys("Esc", [&] { show_area_problems(area); });
        double best = 1e9;
        for (int i = 0; i < 3; ++i) {
            const auto start = std::chrono::steady_clock::now();
            run_keys("Esc", [&] { show_area_problems(area); });
            best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        return best;
    }
};

TEST_F(problems_screen_time, opens_in_a_large_area_within_its_time) {
    // Unoptimised and instrumented: see above.
    const double allowance = timing_allowance > 1.0 ? 6 * timing_allowance : 1.0;
    fill(3000);
    const double small = open_time();
    fill(30000);
    EXPECT_GE(current_world().problems_of_area(area).entries.size(), 6000u);
    const double large = open_time();
    std::cout << "[ note ] the Problems screen opens in " << large << " ms with 30,000 records, " << small
              << " ms with 3,000\n";
    EXPECT_LT(large, 100.0 * allowance) << "ms to open the Problems screen of 30,000 records";
    EXPECT_LT(large, 30 * std::max(small, 0.2)) << "ten times the records should cost about ten times the time";
}

}  // namespace
