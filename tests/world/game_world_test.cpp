// The broken worlds of tests/world/cases against the real game server: each
// boots, or fails, exactly as support/world_cases.h says, with the same
// messages at the same files and lines; the stock world boots with its
// recorded BUG lines; the boot of the test helper gives what the server's
// boot.sh gives; and our own reader refuses exactly the files the table says
// it does.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "case_folder.h"
#include "editors/area_files.h"
#include "format/primitives.h"
#include "support/game_server.h"
#include "support/list_dir_fixture.h"
#include "support/tmux_session.h"  // shell_quoted
#include "support/world_cases.h"

namespace fs = std::filesystem;

namespace {

const world_fault* fault_named(const std::string& id) {
    for (const world_fault& f : world_faults())
        if (id == f.id) return &f;
    return nullptr;
}

// The game's message pattern (printf words) as a regular expression.
std::regex pattern_of(const std::string& says) {
    std::string re;
    for (size_t i = 0; i < says.size(); ++i) {
        const char c = says[i];
        if (c == '%' && i + 1 < says.size()) {
            const char k = says[++i];
            re += k == 'd' ? "-?[0-9]+" : k == 'c' ? "." : ".*";
        } else if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) {
            re += '\\';
            re += c;
        } else {
            re += c;
        }
    }
    return std::regex(re);
}

// Line `n` (from 1) of a file, without its line end; "" past the end.
std::string line_of(const fs::path& file, int n) {
    std::ifstream in(file, std::ios::binary);
    std::string text;
    for (int i = 1; std::getline(in, text); ++i)
        if (i == n) return text;
    return "";
}

std::string describe(const expected_problem& p) {
    std::ostringstream s;
    s << p.file << ":" << p.line << " [" << p.id << "] \"" << p.message << "\" (game line " << p.game_line << ")";
    return s.str();
}

}  // namespace

// ---- the table itself ----

TEST(world_catalogue, cases_speak_the_game_words_of_their_faults) {
    std::set<std::string> ids, shown;
    for (const world_fault& f : world_faults()) EXPECT_TRUE(ids.insert(f.id).second) << "two faults " << f.id;
    std::set<std::string> names;
    for (const world_case& c : world_cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(names.insert(c.name).second) << "two cases of one name";
        EXPECT_TRUE(fs::is_regular_file(cases_dir() / c.name / "AREA.LST"));
        const bool boots = c.end == game_end::boots;
        EXPECT_EQ(std::string(c.fatal.id).empty(), boots) << "a world that does not boot names its fatal fault";
        std::vector<std::pair<const expected_problem*, world_severity>> all;
        if (!boots) all.push_back({&c.fatal, world_severity::error});
        for (const expected_problem& b : c.bugs) all.push_back({&b, world_severity::warning});
        bool refused_file_has_the_fault = false;
        for (auto [p, severity] : all) {
            const world_fault* f = fault_named(p->id);
            ASSERT_NE(f, nullptr) << "unknown fault " << p->id;
            shown.insert(f->id);
            EXPECT_EQ(f->severity, severity) << p->id;
            if (f->reader_refuses) {
                EXPECT_STREQ(c.reader_refuses, p->file) << p->id << ": our reader refuses every file with it";
                refused_file_has_the_fault = true;
            }
            const bool silent = c.end == game_end::crashes || c.end == game_end::hangs;
            if (silent && p == &c.fatal) {
                EXPECT_STREQ(p->message, "") << p->id;
                EXPECT_EQ(p->game_line, 0) << p->id;
                continue;
            }
            EXPECT_TRUE(std::regex_match(std::string(p->message), pattern_of(f->game_says)))
                << "\"" << p->message << "\" is not what " << f->id << " says: \"" << f->game_says << "\"";
            EXPECT_EQ(p->game_line != 0, f->game_names_line) << p->id;
        }
        // A file our reader refuses shows a fault that the table marks as
        // one our reader refuses.
        if (*c.reader_refuses) {
            EXPECT_TRUE(refused_file_has_the_fault) << c.reader_refuses;
        }
    }
    for (const std::string& id : ids) EXPECT_TRUE(shown.count(id)) << "no broken world shows " << id;
    for (const auto& e : fs::directory_iterator(cases_dir()))
        EXPECT_TRUE(names.count(e.path().filename().string())) << "the table has no case " << e.path().filename();
}

TEST(world_catalogue, each_problem_line_holds_what_the_table_says) {
    for (const world_case& c : world_cases()) {
        std::vector<const expected_problem*> all;
        if (*c.fatal.id) all.push_back(&c.fatal);
        for (const expected_problem& b : c.bugs) all.push_back(&b);
        for (const expected_problem* p : all) {
            const std::string text = line_of(cases_dir() / c.name / p->file, p->line);
            EXPECT_NE(text.find(p->line_holds), std::string::npos)
                << c.name << ": " << describe(*p) << " is on the line \"" << text << "\"";
        }
    }
}

TEST(world_catalogue, the_stock_bug_lines_point_at_exits) {
    if (std::string why = no_stock_areas(); !why.empty()) GTEST_SKIP() << why;
    for (const expected_problem& p : stock_world_bugs()) {
        const std::string text = line_of(stock_area_dir() / p.file, p.line);
        EXPECT_EQ(text, p.line_holds) << describe(p);
    }
}

// ---- our reader on the same files ----

class world_reader : public list_dir_test {};

TEST_F(world_reader, refuses_exactly_the_files_the_table_names) {
    for (const world_case& c : world_cases()) {
        for (const auto& e : fs::directory_iterator(cases_dir() / c.name)) {
            if (e.path().extension() != ".are") continue;
            const std::string file = e.path().filename().string();
            area.clear_area();
            text_input in;
            ASSERT_TRUE(in.open(e.path().string())) << e.path();
            read_result r = read_area_file(area, in);
            EXPECT_EQ(r.ok, file != c.reader_refuses)
                << c.name << "/" << file << (r.ok ? ": our reader takes it" : ": our reader refuses it: ")
                << r.message << " (line " << r.line << ")";
        }
    }
}

// ---- the game's own word ----

// A failing case names itself, not its bytes.
void PrintTo(const world_case& c, std::ostream* os) { *os << c.name; }

namespace {

// How a boot that ends as the case says is seen from outside.
boot_end seen_end(game_end end) {
    switch (end) {
    case game_end::boots: return boot_end::booted;
    case game_end::refuses: return boot_end::refused;
    case game_end::crashes: return boot_end::crashed;
    case game_end::hangs: return boot_end::timed_out;
    }
    return boot_end::not_run;
}

// A case that hangs gets this long. The game reads the small worlds of the
// cases to their end in a few milliseconds, and one that hangs loops for
// ever at the end of its file (it looks for a line end that never comes):
// one still running after this long will not end. boot.sh would wait 60 s.
constexpr std::chrono::seconds hang_limit{3};

std::string case_name(const ::testing::TestParamInfo<world_case>& param) {
    std::string n = param.param.name;
    for (char& ch : n)
        if (ch == '-') ch = '_';
    return n;
}

// A broken world of the table, ready to boot in `dir`: the case's own
// folder, or for a case on the stock world a scratch copy with the stock
// areas added.
class game_case : public game_server_test, public ::testing::WithParamInterface<world_case> {
protected:
    void SetUp() override {
        game_server_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (std::string why = case_folder(GetParam(), scratch, dir); !why.empty()) GTEST_SKIP() << why;
    }
    scratch_folder scratch;
    fs::path dir;
};

}  // namespace

class game_world : public game_case {};

TEST_P(game_world, boots_as_the_case_says) {
    const world_case& c = GetParam();
    const game_boot b = boot_world(server, dir, c.end == game_end::hangs ? hang_limit : boot_time_limit);
    SCOPED_TRACE("the game's log:\n" + b.log);
    EXPECT_EQ(b.ok, c.end == game_end::boots);
    // A crash is a signal, a hang a program still running at its time
    // limit, a refusal an exit with a status other than 0.
    EXPECT_EQ(b.end, seen_end(c.end));
    if (b.ok) {
        EXPECT_NE(b.world.find("\nROOM "), std::string::npos) << "the world dump holds rooms";
    }

    game_log log = parse_game_log(b.log, b.ok);
    if (c.end == game_end::refuses) {
        ASSERT_TRUE(log.fatal) << "the game names what stopped it";
        EXPECT_EQ(log.fatal->message, c.fatal.message);
        EXPECT_EQ(log.fatal->line, c.fatal.game_line);
        EXPECT_EQ(log.fatal->file, c.fatal.game_line ? c.fatal.file : "");
    } else {
        EXPECT_FALSE(log.fatal) << log.fatal->message;
    }
    // A hang lasts until its time limit; every other boot is over at once.
    if (c.end == game_end::hangs) {
        EXPECT_GE(b.took, hang_limit);
    } else {
        EXPECT_LT(b.took, std::chrono::seconds(30));
    }

    ASSERT_EQ(log.bugs.size(), c.bugs.size());
    for (size_t i = 0; i < c.bugs.size(); ++i) {
        EXPECT_EQ(log.bugs[i].message, c.bugs[i].message) << i;
        EXPECT_EQ(log.bugs[i].line, c.bugs[i].game_line) << i;
        EXPECT_EQ(log.bugs[i].file, c.bugs[i].game_line ? c.bugs[i].file : "") << i;
    }
}

INSTANTIATE_TEST_SUITE_P(cases, game_world, ::testing::ValuesIn(world_cases()), case_name);

// ---- the boot as the shared boot.sh does it ----

namespace {

// boot_world runs the server itself, to stop a hang early and to tell a
// crash from a refusal; boot.sh is the way the server's folder documents.
// Both must give the same: booted or not, the same log, the same dump.
void expect_as_boot_sh(const std::string& server, const fs::path& dir) {
    const game_boot ours = boot_world(server, dir);
    ASSERT_NE(ours.end, boot_end::not_run) << ours.log;
    scratch_folder out;
    const std::string prefix = out / "w";
    const int status = run_shell("bash " + shell_quoted((*game_server_dir() / "boot.sh").string()) + " " +
                                 shell_quoted(fs::absolute(server).string()) + " " +
                                 shell_quoted(fs::absolute(dir).string()) + " " + shell_quoted(prefix));
    EXPECT_EQ(ours.ok, status == 0) << ours.end;
    EXPECT_EQ(ours.log, file_text(prefix + ".log"));
    EXPECT_TRUE(ours.world == (ours.ok ? file_text(prefix + ".world") : "")) << "the dumps differ";
}

// Every case but the one that hangs (boot.sh would wait 60 s for it).
std::vector<world_case> cases_that_end() {
    std::vector<world_case> out;
    for (const world_case& c : world_cases())
        if (c.end != game_end::hangs) out.push_back(c);
    return out;
}

}  // namespace

class game_boot_script : public game_case {};

TEST_P(game_boot_script, boots_the_case_as_boot_sh_does) { expect_as_boot_sh(server, dir); }

INSTANTIATE_TEST_SUITE_P(cases, game_boot_script, ::testing::ValuesIn(cases_that_end()), case_name);

class game_area_list : public game_server_test {};

TEST_F(game_area_list, a_world_without_one_boots_its_files_sorted) {
    // tower.are loads a mobile of cellar.are: the case's own AREA.LST names
    // tower.are first, and the game refuses; without it the files boot as
    // sorted, cellar.are first, and the game boots.
    scratch_folder world;
    ASSERT_TRUE(world.add_files_of(cases_dir() / "reset-defined-later", ".are"));
    const game_boot b = boot_world(server, world.dir());
    EXPECT_EQ(b.end, boot_end::booted) << b.log;
    expect_as_boot_sh(server, world.dir());
}

// ---- the stock world ----

class game_stock_world : public game_server_test {};

TEST_F(game_stock_world, boots_and_logs_the_recorded_bug_lines) {
    if (std::string why = no_stock_areas(); !why.empty()) GTEST_SKIP() << why;
    scratch_folder world;
    ASSERT_TRUE(copy_stock_world(world.dir()));
    int areas = 0;
    {
        std::ifstream list(world.dir() / "AREA.LST");
        for (std::string name; list >> name && name != "$";) ++areas;
    }
    EXPECT_EQ(areas, 65);
    game_boot b = boot_world(server, world.dir());
    ASSERT_TRUE(b.ok) << b.log;
    game_log log = parse_game_log(b.log, b.ok);
    std::vector<std::string> logged, recorded;
    for (const game_problem& p : log.bugs) logged.push_back(p.message + (p.file.empty() ? "" : " at " + p.file));
    for (const expected_problem& p : stock_world_bugs()) recorded.push_back(p.message);
    EXPECT_EQ(logged, recorded);
    // The world of 65 areas comes out as boot.sh gives it too.
    expect_as_boot_sh(server, world.dir());
}

TEST_F(game_stock_world, the_annex_alone_fits_the_string_space) {
    // The annex that overflows the string space on top of the stock areas
    // boots on its own: the sum is too much, not the annex. (Without an
    // AREA.LST, as here, the boot makes one of the files, sorted.)
    scratch_folder world;
    ASSERT_TRUE(world.add_files_of(cases_dir() / "string-space-exceeded", ".are"));
    game_boot b = boot_world(server, world.dir());
    EXPECT_TRUE(b.ok) << b.log;
    EXPECT_EQ(b.log, "");
    expect_as_boot_sh(server, world.dir());
}

// ---- reading the log ----

TEST(game_log_reader, pairs_each_message_with_the_file_and_line_before_it) {
    const std::string log =
        "[*****] FILE: tower.are LINE: 14\n"
        "[*****] BUG: Load_mobiles: vnum 2000 bad race.\n"
        "[*****] BUG: Fix_exits: 2001:0 -> 2002:2 -> 2000.\n"
        "[*****] FILE: my tower.are LINE: 12\n"
        "[*****] BUG: Fread_number: bad format.\n"
        "[*****] FILE: my tower.are LINE: 12\n"
        "[*****] BUG:    If bad object, check for missing '~' in value[] fields.\n";
    game_log failed = parse_game_log(log, false);
    ASSERT_TRUE(failed.fatal);
    EXPECT_EQ(failed.fatal->message, "Fread_number: bad format.");
    EXPECT_EQ(failed.fatal->file, "my tower.are");
    EXPECT_EQ(failed.fatal->line, 12);
    EXPECT_EQ(failed.fatal->more, "   If bad object, check for missing '~' in value[] fields.");
    ASSERT_EQ(failed.bugs.size(), 2u);
    EXPECT_EQ(failed.bugs[0].message, "Load_mobiles: vnum 2000 bad race.");
    EXPECT_EQ(failed.bugs[0].file, "tower.are");
    EXPECT_EQ(failed.bugs[0].line, 14);
    EXPECT_EQ(failed.bugs[1].message, "Fix_exits: 2001:0 -> 2002:2 -> 2000.");
    EXPECT_EQ(failed.bugs[1].file, "");
    EXPECT_EQ(failed.bugs[1].line, 0);

    // A boot that went through has no fatal problem; a line that is not the
    // game's bug() is a message of its own.
    game_log booted = parse_game_log("[*****] BUG: Equip_char: watchman already equipped at 17.\n", true);
    EXPECT_FALSE(booted.fatal);
    ASSERT_EQ(booted.bugs.size(), 1u);
    game_log missing = parse_game_log("ghost.are: No such file or directory\n", false);
    ASSERT_TRUE(missing.fatal);
    EXPECT_EQ(missing.fatal->message, "ghost.are: No such file or directory");
    EXPECT_TRUE(missing.bugs.empty());
    EXPECT_FALSE(parse_game_log("", false).fatal);
}

// A file that ends right after "#$" hangs the game's boot; the editor's save
// of it ends "#$" with a line end, and the game boots the same world.
class game_saved_end : public game_server_test {};

TEST_F(game_saved_end, a_file_ending_right_after_the_end_block_boots_once_saved) {
    scratch_folder world;
    ASSERT_TRUE(world.add_files_of(cases_dir() / "file-end-no-newline"));
    const std::string wood = world / "wood.are";
    ASSERT_EQ(file_text(wood).substr(file_text(wood).size() - 2), "#$");
    EXPECT_FALSE(boot_world(server, world.dir(), hang_limit).ok);

    std::string out;
    ASSERT_EQ(run_shell("cd " + shell_quoted(world.dir().string()) + " && " + shell_quoted(QM_BINARY) +
                            " fmt --lists " + shell_quoted(QM_DATA_DIR) + " wood.are",
                        &out),
              0)
        << out;
    const std::string saved = file_text(wood);
    EXPECT_TRUE(saved.ends_with("#$\n") || saved.ends_with("#$\r\n")) << saved.substr(saved.size() - 8);
    const game_boot b = boot_world(server, world.dir());
    EXPECT_TRUE(b.ok) << b.log;
}
