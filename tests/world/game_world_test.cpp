// The broken worlds of tests/world/cases against the real game server: each
// boots, or fails, exactly as support/world_cases.h says, with the same
// messages at the same files and lines; the stock world boots with its
// recorded BUG lines; and our own reader refuses exactly the files the table
// says it does.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "editors/area_files.h"
#include "format/primitives.h"
#include "support/game_server.h"
#include "support/list_dir_fixture.h"
#include "support/world_cases.h"

namespace fs = std::filesystem;

namespace {

fs::path cases_dir() { return fs::path(QM_SOURCE_DIR) / "tests" / "world" / "cases"; }

fs::path corpus_dir() {
    const char* env = std::getenv("QM_CORPUS");
    return fs::path(env && *env ? env : QM_DEFAULT_CORPUS) / "envy";
}

bool have_corpus() {
    std::error_code ec;
    return fs::is_regular_file(corpus_dir() / "midgaard.are", ec);
}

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

// Why the game cannot be booted here; "" when it can.
std::string no_game_server() {
    if (game_server_dir()) return "";
    return std::string("no game server at ") + QM_DEFAULT_GAMESERVER + " (set QM_GAMESERVER)";
}

std::string no_corpus() {
    if (have_corpus()) return "";
    return "no area corpus at " + corpus_dir().string() + " (set QM_CORPUS)";
}

// A scratch folder, removed at the end.
class scratch_folder {
public:
    scratch_folder() {
        char pattern[] = "/tmp/qm_world_XXXXXX";
        if (::mkdtemp(pattern)) dir_ = pattern;
    }
    ~scratch_folder() {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;
    const fs::path& dir() const { return dir_; }

    // Copies in the files of `from` (those ending in `extension` when it is
    // not empty), over any of the same name.
    void add_files_of(const fs::path& from, const std::string& extension = "") {
        for (const auto& e : fs::directory_iterator(from))
            if (extension.empty() || e.path().extension() == extension)
                fs::copy_file(e.path(), dir_ / e.path().filename(), fs::copy_options::overwrite_existing);
    }

private:
    fs::path dir_;
};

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
    if (std::string why = no_corpus(); !why.empty()) GTEST_SKIP() << why;
    for (const expected_problem& p : stock_world_bugs()) {
        const std::string text = line_of(corpus_dir() / p.file, p.line);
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

class game_world : public ::testing::TestWithParam<world_case> {};

TEST_P(game_world, boots_as_the_case_says) {
    const world_case& c = GetParam();
    if (std::string why = no_game_server(); !why.empty()) GTEST_SKIP() << why;
    if (std::string why = no_corpus(); c.with_stock_areas && !why.empty()) GTEST_SKIP() << why;
    std::optional<std::string> server = game_server_binary();
    ASSERT_TRUE(server);
    // A case on the stock world boots in a scratch copy with the corpus's
    // areas added; the others in their own folder.
    scratch_folder scratch;
    fs::path dir = cases_dir() / c.name;
    if (c.with_stock_areas) {
        scratch.add_files_of(corpus_dir(), ".are");
        scratch.add_files_of(dir);
        dir = scratch.dir();
    }
    const auto start = std::chrono::steady_clock::now();
    game_boot b = boot_world(*server, dir);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    SCOPED_TRACE("the game's log:\n" + b.log);
    EXPECT_EQ(b.ok, c.end == game_end::boots);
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
    // A hang lasts until boot.sh's time limit of 60 seconds; a crash is over
    // at once.
    if (c.end == game_end::hangs) {
        EXPECT_GE(seconds.count(), 30);
    } else {
        EXPECT_LT(seconds.count(), 30);
    }

    ASSERT_EQ(log.bugs.size(), c.bugs.size());
    for (size_t i = 0; i < c.bugs.size(); ++i) {
        EXPECT_EQ(log.bugs[i].message, c.bugs[i].message) << i;
        EXPECT_EQ(log.bugs[i].line, c.bugs[i].game_line) << i;
        EXPECT_EQ(log.bugs[i].file, c.bugs[i].game_line ? c.bugs[i].file : "") << i;
    }
}

INSTANTIATE_TEST_SUITE_P(cases, game_world, ::testing::ValuesIn(world_cases()),
                         [](const ::testing::TestParamInfo<world_case>& param) {
                             std::string n = param.param.name;
                             for (char& ch : n)
                                 if (ch == '-') ch = '_';
                             return n;
                         });

TEST(game_stock_world, boots_and_logs_the_recorded_bug_lines) {
    if (std::string why = no_game_server() + no_corpus(); !why.empty()) GTEST_SKIP() << why;
    std::optional<std::string> server = game_server_binary();
    ASSERT_TRUE(server);
    scratch_folder world;
    world.add_files_of(corpus_dir(), ".are");
    fs::copy_file(*game_server_dir() / "AREA.LST", world.dir() / "AREA.LST");
    int areas = 0;
    {
        std::ifstream list(world.dir() / "AREA.LST");
        for (std::string name; list >> name && name != "$";) ++areas;
    }
    EXPECT_EQ(areas, 65);
    game_boot b = boot_world(*server, world.dir());
    ASSERT_TRUE(b.ok) << b.log;
    game_log log = parse_game_log(b.log, b.ok);
    std::vector<std::string> logged, recorded;
    for (const game_problem& p : log.bugs) logged.push_back(p.message + (p.file.empty() ? "" : " at " + p.file));
    for (const expected_problem& p : stock_world_bugs()) recorded.push_back(p.message);
    EXPECT_EQ(logged, recorded);
}

TEST(game_stock_world, the_annex_alone_fits_the_string_space) {
    // The annex that overflows the string space on top of the stock areas
    // boots on its own: the sum is too much, not the annex.
    if (std::string why = no_game_server(); !why.empty()) GTEST_SKIP() << why;
    std::optional<std::string> server = game_server_binary();
    ASSERT_TRUE(server);
    scratch_folder world;
    world.add_files_of(cases_dir() / "string-space-exceeded", ".are");
    game_boot b = boot_world(*server, world.dir());
    EXPECT_TRUE(b.ok) << b.log;
    EXPECT_EQ(b.log, "");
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
