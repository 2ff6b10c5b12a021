// The world check (check --world) on the broken worlds of tests/world/cases
// and on the stock world: it names the fault the game stops at first, at
// the file and line a builder should go to, and every BUG line the game
// logs before, in the game's order. Once against the table of
// support/world_cases.h, once against the real server booting the same
// world, and once through the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "area/area.h"
#include "area/world_check.h"
#include "lists/list_lookup.h"
#include "case_folder.h"
#include "editors/world_facts.h"
#include "support/game_server.h"
#include "support/tmux_session.h"  // shell_quoted
#include "support/world_cases.h"

namespace fs = std::filesystem;

namespace {

struct checked_world {
    world_files files;
    world_check_result result;
};

// The world in `dir` as check --world reads and boots it, with the list
// files of the program's data folder; the file names are made relative to
// `dir`, as the table has them.
checked_world check_folder(const fs::path& dir) {
    set_list_directory(QM_DATA_DIR);
    checked_world w;
    {
        area_class area;
        std::string why;
        EXPECT_TRUE(read_world(dir.string(), area, w.files, why)) << why;
    }
    w.result = check_world(w.files.list, w.files.given(), vocabulary_of_lists());
    set_list_directory("");
    const std::string& folder = w.files.folder;
    for (world_problem& p : w.result.problems)
        if (!folder.empty() && p.file.rfind(folder, 0) == 0) p.file = p.file.substr(folder.size());
    return w;
}

// What the game logs before it stops (all it logs when it boots), in the
// order it logs them.
std::vector<const world_problem*> logged_before_stop(const world_check_result& r) {
    std::vector<const world_problem*> out;
    for (size_t i = 0; i < r.problems.size() && i < r.first_stop; ++i)
        if (r.problems[i].verdict == world_verdict::logged) out.push_back(&r.problems[i]);
    return out;
}

std::string described(const world_problem& p) {
    return p.file + ":" + std::to_string(p.line) + " [" + p.id + "] " + p.message;
}

std::string all_problems(const world_check_result& r) {
    std::string s;
    for (const world_problem& p : r.problems) s += "  " + described(p) + "\n";
    return s;
}

world_verdict verdict_of(game_end end) {
    switch (end) {
    case game_end::crashes: return world_verdict::crashes;
    case game_end::hangs: return world_verdict::hangs;
    default: return world_verdict::stops;
    }
}

std::string case_name(const ::testing::TestParamInfo<world_case>& param) {
    std::string n = param.param.name;
    std::replace(n.begin(), n.end(), '-', '_');
    return n;
}


}  // namespace

void PrintTo(const world_case& c, std::ostream* os);

// A case of the table, in its folder or, with the stock areas, in a copy.
class world_of_case : public ::testing::TestWithParam<world_case> {
protected:
    void SetUp() override {
        if (std::string why = case_folder(GetParam(), scratch, dir); !why.empty()) GTEST_SKIP() << why;
    }
    scratch_folder scratch;
    fs::path dir;
};

// ---- against the table ----

class world_check_table : public world_of_case {};

TEST_P(world_check_table, names_the_first_fault_and_the_bug_lines_of_the_game) {
    const world_case& c = GetParam();
    const checked_world w = check_folder(dir);
    SCOPED_TRACE("the world check's problems:\n" + all_problems(w.result));
    if (c.end == game_end::boots) {
        EXPECT_EQ(w.result.first_stop, world_check_result::npos) << "the game boots this world";
    } else {
        ASSERT_NE(w.result.first_stop, world_check_result::npos) << "the game does not boot this world";
        const world_problem& first = w.result.problems[w.result.first_stop];
        EXPECT_EQ(first.id, c.fatal.id);
        EXPECT_EQ(first.file, c.fatal.file);
        EXPECT_EQ(first.line, c.fatal.line);
        EXPECT_EQ(first.game_says, c.fatal.message);
        EXPECT_EQ(first.verdict, verdict_of(c.end));
    }
    const std::vector<const world_problem*> logged = logged_before_stop(w.result);
    ASSERT_EQ(logged.size(), c.bugs.size());
    for (size_t i = 0; i < logged.size(); ++i) {
        EXPECT_EQ(logged[i]->id, c.bugs[i].id) << i;
        EXPECT_EQ(logged[i]->game_says, c.bugs[i].message) << i;
        EXPECT_EQ(logged[i]->file, c.bugs[i].file) << i;
        EXPECT_EQ(logged[i]->line, c.bugs[i].line) << i;
    }
    // Every problem names the records it is about, or the section or list
    // entry it stands at.
    for (const world_problem& p : w.result.problems) EXPECT_FALSE(p.records.empty()) << described(p);
}

INSTANTIATE_TEST_SUITE_P(cases, world_check_table, ::testing::ValuesIn(world_cases()), case_name);

// ---- against the game itself ----

class world_check_game : public world_of_case {
protected:
    void SetUp() override {
        if (std::string why = no_game_server(); !why.empty()) GTEST_SKIP() << why;
        std::string why;
        const auto built = game_server_binary(&why);
        ASSERT_TRUE(built) << why;
        server = *built;
        world_of_case::SetUp();
    }
    std::string server;
};

TEST_P(world_check_game, says_what_the_game_says_booting_the_same_world) {
    const world_case& c = GetParam();
    const game_boot b = boot_world(server, dir, c.end == game_end::hangs ? std::chrono::seconds(3) : boot_time_limit);
    const game_log log = parse_game_log(b.log, b.ok);
    const checked_world w = check_folder(dir);
    SCOPED_TRACE("the game's log:\n" + b.log + "\nthe world check's problems:\n" + all_problems(w.result));

    EXPECT_EQ(w.result.first_stop == world_check_result::npos, b.ok);
    if (log.fatal) {
        ASSERT_NE(w.result.first_stop, world_check_result::npos);
        const world_problem& first = w.result.problems[w.result.first_stop];
        EXPECT_EQ(first.game_says, log.fatal->message);
        if (!log.fatal->file.empty()) {
            EXPECT_EQ(first.file, log.fatal->file);
        }
    } else if (!b.ok) {
        // A crash or a hang: the game names nothing, and neither does the
        // check in the game's words.
        ASSERT_NE(w.result.first_stop, world_check_result::npos);
        const world_problem& first = w.result.problems[w.result.first_stop];
        EXPECT_EQ(first.verdict, b.end == boot_end::crashed ? world_verdict::crashes : world_verdict::hangs);
        EXPECT_EQ(first.game_says, "");
    }
    const std::vector<const world_problem*> logged = logged_before_stop(w.result);
    ASSERT_EQ(logged.size(), log.bugs.size());
    for (size_t i = 0; i < logged.size(); ++i) {
        EXPECT_EQ(logged[i]->game_says, log.bugs[i].message) << i;
        if (!log.bugs[i].file.empty()) {
            EXPECT_EQ(logged[i]->file, log.bugs[i].file) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(cases, world_check_game, ::testing::ValuesIn(world_cases()), case_name);

// ---- through the command line ----

class world_check_command : public world_of_case {};

TEST_P(world_check_command, reports_the_fault_and_the_bug_lines_at_their_lines) {
    const world_case& c = GetParam();
    scratch_folder out;
    const std::string command = "cd " + shell_quoted(dir.string()) + " && " + shell_quoted(QM_BINARY) +
                                " check --world --lists " + shell_quoted(QM_DATA_DIR) + " > " +
                                shell_quoted(out / "out") + " 2> " + shell_quoted(out / "err");
    const int status = run_shell(command);
    const std::string text = file_text(out / "out"), err = file_text(out / "err");
    SCOPED_TRACE("standard output:\n" + text + "standard error:\n" + err);
    EXPECT_EQ(status, c.end == game_end::boots ? 0 : 1);
    auto has_line = [&](const std::string& start, const std::string& inside, const std::string& end) {
        std::istringstream lines(text);
        for (std::string l; std::getline(lines, l);)
            if (l.rfind(start, 0) == 0 && l.find(inside) != std::string::npos && l.size() >= end.size() &&
                l.compare(l.size() - end.size(), end.size(), end) == 0)
                return true;
        return false;
    };
    if (c.end == game_end::boots) {
        EXPECT_NE(err.find("quillmark: note: the game boots this world\n"), std::string::npos);
        EXPECT_EQ(text.find(": error: "), std::string::npos);
    } else {
        const std::string at = std::string(c.fatal.file) + ":" + std::to_string(c.fatal.line);
        const char* how = c.end == game_end::crashes ? "crashes" : c.end == game_end::hangs ? "hangs" : "stops";
        EXPECT_NE(err.find(std::string("quillmark: note: the game ") + how + " first at " + at + " [" +
                           c.fatal.id + "]\n"),
                  std::string::npos);
        EXPECT_TRUE(has_line(at + ": error: ", c.fatal.message, std::string("[") + c.fatal.id + "]"));
    }
    for (const expected_problem& b : c.bugs)
        EXPECT_TRUE(has_line(std::string(b.file) + ":" + std::to_string(b.line) + ": warning: ",
                             std::string("(the game logs: ") + b.message + ")", std::string("[") + b.id + "]"))
            << b.id << " at " << b.file << ":" << b.line;
}

INSTANTIATE_TEST_SUITE_P(cases, world_check_command, ::testing::ValuesIn(world_cases()), case_name);

// ---- the stock world ----

class world_check_stock : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string why = no_stock_areas(); !why.empty()) GTEST_SKIP() << why;
        if (std::string why = no_game_server(); !why.empty()) GTEST_SKIP() << why << " (its AREA.LST)";
        ASSERT_TRUE(copy_stock_world(world.dir()));
    }
    scratch_folder world;
};

TEST_F(world_check_stock, boots_with_the_games_bug_lines_in_its_order) {
    const checked_world w = check_folder(world.dir());
    EXPECT_EQ(w.files.list.entries.size(), 65u);
    for (const world_problem& p : w.result.problems) EXPECT_FALSE(stops_boot(p.verdict)) << described(p);
    const std::vector<const world_problem*> logged = logged_before_stop(w.result);
    const std::vector<expected_problem>& bugs = stock_world_bugs();
    ASSERT_EQ(logged.size(), bugs.size()) << all_problems(w.result);
    for (size_t i = 0; i < bugs.size(); ++i) {
        EXPECT_EQ(logged[i]->id, bugs[i].id) << i;
        EXPECT_EQ(logged[i]->game_says, bugs[i].message) << i;
        EXPECT_EQ(logged[i]->file, bugs[i].file) << i;
        EXPECT_EQ(logged[i]->line, bugs[i].line) << i;
    }
    // The string space as the game fills it: 1579616 of its 1600000 bytes.
    EXPECT_EQ(w.result.strings_used, 1579616);
}

namespace {

// The fastest of three runs of a command, in seconds.
double fastest_of_three(const std::string& command) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_GE(run_shell(command), 0) << command;
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

}  // namespace

TEST_F(world_check_stock, costs_little_more_than_checking_the_files_one_by_one) {
    const std::string in = "cd " + shell_quoted(world.dir().string()) + " && " + shell_quoted(QM_BINARY) +
                           " check -q --lists " + shell_quoted(QM_DATA_DIR);
    // The same 65 files, once as a world and once file by file (each
    // alone, as before the check learnt of worlds: one run per file).
    const double world_time = fastest_of_three(in + " --world > /dev/null");
    std::string each = "true";
    for (const auto& e : fs::directory_iterator(world.dir()))
        if (e.path().extension() == ".are")
            each += "; " + shell_quoted(QM_BINARY) + " check -q --lists " + shell_quoted(QM_DATA_DIR) + " " +
                    shell_quoted(e.path().string()) + " > /dev/null";
    const double together = fastest_of_three(in + " *.are > /dev/null");
    const double one_by_one = fastest_of_three(each);
    std::printf("check --world: %.1f ms; check *.are: %.1f ms; 65 runs of check: %.1f ms\n", world_time * 1e3,
                together * 1e3, one_by_one * 1e3);
    // The target is twice the file-by-file check in one run; the bound here
    // is generous, for loaded machines and sanitizer builds.
    EXPECT_LE(world_time, 4 * together + 0.05);
}

// ---- worlds the game takes and the editor's reader does not ----

TEST(world_check_reading, a_section_name_not_in_capitals_is_read_as_the_game_reads_it) {
    scratch_folder world;
    ASSERT_TRUE(world.add_files_of(cases_dir() / "clean"));
    std::string keep = file_text(world.dir() / "keep.are");
    const size_t at = keep.find("#ROOMS");
    ASSERT_NE(at, std::string::npos);
    keep.replace(at, 6, "#rooms");
    {
        std::ofstream(world.dir() / "keep.are", std::ios::binary) << keep;
    }
    const checked_world w = check_folder(world.dir());
    EXPECT_EQ(w.result.first_stop, world_check_result::npos) << all_problems(w.result);
    const long line = 1 + long(std::count(keep.begin(), keep.begin() + long(at), '\n'));
    const auto found = std::find_if(w.result.problems.begin(), w.result.problems.end(),
                                    [](const world_problem& p) { return p.id == "section-lowercase"; });
    ASSERT_NE(found, w.result.problems.end()) << all_problems(w.result);
    EXPECT_EQ(found->file, "keep.are");
    EXPECT_EQ(found->line, line);
    EXPECT_EQ(found->verdict, world_verdict::trap);
    // The rooms of the section were read: the exits into them lead somewhere.
    for (const world_problem& p : w.result.problems) EXPECT_NE(p.id, "exit-missing-room") << described(p);

    // The game agrees.
    if (std::string why = no_game_server(); !why.empty()) GTEST_SKIP() << why;
    std::string why;
    const auto server = game_server_binary(&why);
    ASSERT_TRUE(server) << why;
    const game_boot b = boot_world(*server, world.dir());
    EXPECT_TRUE(b.ok) << b.log;
    EXPECT_EQ(b.log, "");
}

TEST_F(world_check_stock, the_areas_as_the_editor_holds_them_say_the_same) {
    // The facts of each area taken from the model alone, as a screen of the
    // editor takes them of the area it edits: no lines, the records in the
    // model's order, the sections in the writer's.
    set_list_directory(QM_DATA_DIR);
    world_files files;
    std::vector<area_facts> held;
    {
        area_class area;
        std::string why;
        ASSERT_TRUE(read_world(world.dir().string(), area, files, why,
                               [&](size_t i, const std::string& name, const area_class& a, const read_result&,
                                   const std::string&, const area_lines&) {
                                   held.resize(std::max(held.size(), i + 1));
                                   held[i] = area_facts_of_model(name, a);
                               }))
            << why;
    }
    const world_vocabulary vocabulary = vocabulary_of_lists();
    set_list_directory("");
    ASSERT_EQ(held.size(), files.facts.size());
    std::vector<const area_facts*> given;
    for (const area_facts& f : held) given.push_back(&f);
    const world_check_result model = check_world(files.list, given, vocabulary);
    const world_check_result file = check_world(files.list, files.given(), vocabulary);
    EXPECT_EQ(model.first_stop, world_check_result::npos) << all_problems(model);
    // The same problems, by id, message and records (the order of the
    // rooms within a slot of the game's hash table follows the order of
    // loading, which the model's sorting changes).
    auto key = [](const world_problem& p) {
        std::string k = p.id + "|" + p.file + "|" + p.message;
        for (const world_ref& r : p.records)
            k += "|" + std::to_string(int(r.kind)) + ":" + std::to_string(r.vnum) + ":" + std::to_string(r.direction);
        return k;
    };
    std::vector<std::string> a, b;
    for (const world_problem& p : model.problems)
        if (p.id != "reset-level-other-room" && p.id != "equip-wrong-location") a.push_back(key(p));
    for (const world_problem& p : file.problems)
        if (p.id != "reset-level-other-room" && p.id != "equip-wrong-location") b.push_back(key(p));
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
    // The reset traps name the line of an 'M' in their message: the same
    // number of them.
    EXPECT_EQ(model.problems.size(), file.problems.size());
    // The value texts as the writer gives them back are those of the stock
    // files, so the string space comes out the same.
    EXPECT_EQ(model.strings_used, file.strings_used);
}
