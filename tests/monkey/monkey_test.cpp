// Seeded random-key runs of the whole program on the headless screen: from
// the main menu, with an area loaded, through every screen, until the keys
// are spent and the program is led out. No run may crash, hang, leak (the
// sanitizer build checks that at exit) or leave an area file behind that does
// not load again; the area of the run is saved and must come back whole.
//
// Every seed below is a regression test: the same seed sends the same keys.
// A seed that finds a fault is added with a note of what it found.
//
// Longer hunts: QM_MONKEY_SEEDS=100-199 QM_MONKEY_KEYS=20000
// [QM_MONKEY_AREA=path/to/file.are or none] [QM_MONKEY_MOODY=0]
// [QM_MONKEY_WHOLE_CORPUS=1] [QM_MONKEY_FAILING_SAVES=1] [QM_MONKEY_UNDO=0]
// [QM_MONKEY_STEPWISE=1]
// test_monkey --gtest_filter='*Hunt*'
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <ostream>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>

#include "area/area.h"
#include "editors/area_files.h"
#include "format/primitives.h"
#include "editors/load_save.h"
#include "monkey/monkey_driver.h"
#include "platform/screen.h"
#include "shell/main_menu.h"

namespace fs = std::filesystem;

namespace {

std::string corpus_dir() {
    const char* env = std::getenv("QM_CORPUS");
    return env && *env ? env : QM_DEFAULT_CORPUS;
}

// The corpus file of that name, in the corpus directory or one below it;
// "" when there is none.
std::string corpus_file(const std::string& name) {
    std::error_code ec;
    const fs::path top = corpus_dir();
    if (fs::is_regular_file(top / name, ec)) return (top / name).string();
    for (const auto& e : fs::directory_iterator(top, ec))
        if (e.is_directory(ec) && fs::is_regular_file(e.path() / name, ec))
            return (e.path() / name).string();
    return "";
}

std::string file_text(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The text as far as a save and a load keep it: a string loses the blanks
// and line ends at its two ends (the reader skips them), so every run of
// whitespace before a '~' goes, and every other run becomes one line end
// when it holds one and else one blank. Words and lines joined or split
// still show.
std::string without_string_margins(const std::string& text) {
    std::string out;
    bool blank = false, line_end = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            blank = true;
            line_end = line_end || c == '\n';
            continue;
        }
        if (blank && c != '~' && !out.empty()) out += line_end ? '\n' : ' ';
        blank = line_end = false;
        out += c;
    }
    return out;
}

// Where two texts first differ: the line number and a few lines of each
// from there ("" when they are equal).
std::string first_difference(const std::string& a, const std::string& b) {
    if (a == b) return "";
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const size_t line_start = a.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t from = line_start == std::string::npos ? 0 : line_start + 1;
    const long line = 1 + std::count(a.begin(), a.begin() + std::ptrdiff_t(from), '\n');
    auto excerpt = [from](const std::string& s) { return s.substr(from, 240); };
    return "first difference at line " + std::to_string(line) + ":\n--- got\n" + excerpt(a) + "\n--- wanted\n" +
           excerpt(b) + "\n";
}

bool has_are_suffix(const fs::path& p) {
    std::string ext = p.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".are";
}

// Where a run stands: a fresh directory with the list files and, when
// given, a writable copy of the area file.
class monkey_dir {
public:
    monkey_dir() {
        old_ = fs::current_path();
        char pattern[] = "/tmp/qm_monkey_XXXXXX";
        if (!mkdtemp(pattern)) return;
        dir_ = pattern;
        for (const auto& e : fs::directory_iterator(QM_DATA_DIR))
            if (e.path().extension() == ".LST") fs::copy_file(e.path(), dir_ / e.path().filename());
        fs::current_path(dir_);
    }
    ~monkey_dir() {
        fs::current_path(old_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    bool ok() const { return !dir_.empty(); }
    const fs::path& path() const { return dir_; }
    // The copy is writable: the corpus may be read-only, and the run saves.
    std::string add(const std::string& source) {
        const fs::path to = dir_ / fs::path(source).filename();
        fs::copy_file(source, to);
        fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write);
        return to.filename().string();
    }

private:
    fs::path old_;
    fs::path dir_;
};

struct monkey_case {
    uint32_t seed;
    const char* area;   // a corpus file, "demo.are" (shipped) or "" for none
    long keys;
    bool moody = false; // see monkey_driver
    // Every corpus area beside it, for "Load an Area" to choose from.
    bool whole_corpus = false;
    // Every save of the run fails (at a step and with an error the seed
    // picks): the files must stay as they were, and no work may be lost.
    bool failing_saves = false;
    // Ctrl-Z and Ctrl-Y in the key mix (see monkey_driver).
    bool undo_keys = false;
};

// The files of a directory with their contents.
std::map<std::string, std::string> directory_files(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files[e.path().filename().string()] = file_text(e.path());
    return files;
}

// Drives one run and checks what it left. `area_path` is "" for a run that
// starts without an area; `check_reach` asks for the screens a run of the
// suite must have seen.
void run_monkey(const monkey_case& c, const std::string& area_path, bool check_reach = true) {
    monkey_dir dir;
    ASSERT_TRUE(dir.ok());
    area_class area;
    const auto started = std::chrono::steady_clock::now();
    std::fprintf(stderr, "monkey: seed %u%s, %ld keys, area %s\n", c.seed, c.moody ? " (moody)" : "",
                 c.keys, area_path.empty() ? "(none)" : area_path.c_str());

    monkey_driver monkey(c.seed, c.keys, c.moody, c.undo_keys);
    headless_start();
    monkey.attach();
    if (c.whole_corpus) {
        std::error_code ec;
        for (const auto& sub : fs::recursive_directory_iterator(corpus_dir(), ec))
            if (sub.is_regular_file() && has_are_suffix(sub.path()) &&
                !fs::exists(dir.path() / sub.path().filename()) &&
                sub.path().filename() != fs::path(area_path).filename())
                dir.add(sub.path().string());
    }
    // The area where its history begins: as loaded, in the form a save
    // right after the load writes (that of "quillmark fmt"), or as created;
    // and which area that is. An area the run loads or creates is taken
    // when the program next asks for a key, before any step.
    std::string loaded_text;
    uint64_t loaded_generation = 0;
    int areas_begun = 0;
    auto note_area = [&] {
        if (area.number == -1 || area.history.generation() == loaded_generation) return;
        if (area.history.undo_steps() + area.history.redo_steps() > 0) return;
        loaded_text = area_text(area);
        loaded_generation = area.history.generation();
        ++areas_begun;
    };
    if (!area_path.empty()) {
        ASSERT_EQ(load_file(area, dir.add(area_path)), 1);
        note_area();
    }
    // For hunts, QM_MONKEY_STEPWISE=1 checks the undo of all steps before
    // every key read outside the forms (slow): the first key after which it
    // fails is the one whose step is at fault.
    const bool stepwise = std::getenv("QM_MONKEY_STEPWISE") && *std::getenv("QM_MONKEY_STEPWISE") == '1';
    monkey.before_each_key([&] {
        note_area();
        if (!stepwise || area.number == -1 || !area.history.watched().empty()) return;
        const std::string now = area_text(area);
        size_t n = 0;
        while (area.history.undo()) ++n;
        const std::string undone = first_difference(area_text(area), loaded_text);
        for (size_t k = 0; k < n && area.history.redo(); ++k) {}
        const std::string redone = first_difference(area_text(area), now);
        if (undone.empty() && redone.empty()) return;
        std::fprintf(stderr, "monkey: after key %ld, undoing %zu steps: %s\nredoing them: %s\n%s", headless_keys_read(),
                     n, undone.c_str(), redone.c_str(), monkey.report().c_str());
        std::_Exit(5);
    });
    // Every step of the run is kept, so that all of them can be undone.
    area.history.set_max_steps(size_t(1) << 24);
    std::map<std::string, std::string> files_before;
    if (c.failing_saves) {
        files_before = directory_files(dir.path());
        static constexpr save_step steps[] = {save_step::create, save_step::write, save_step::sync,
                                              save_step::rename};
        static constexpr int errors[] = {ENOSPC, EIO, EACCES, EROFS};
        inject_save_fault(steps[c.seed % 4], errors[c.seed / 4 % 4]);
    }

    // A key burst may choose "Exit" before the keys are spent; the program
    // is then started again on the same area, as a builder would.
    int sessions = 0;
    for (;;) {
        const int status = run_main_menu(area);
        ++sessions;
        ASSERT_EQ(status, 0) << monkey.report();
        if (monkey.leaving()) break;
    }
    if (c.failing_saves) {
        inject_save_fault(save_step::none, 0);
        EXPECT_TRUE(directory_files(dir.path()) == files_before)
            << "a failed save changed, left or removed a file";
    }
    // Undoing every step since the load gives back the area as loaded, to
    // the byte; redoing them all gives back the area as the run left it.
    // (When the run loaded or created another area, the history began
    // there.)
    std::string undo_line = "  undo: no area, not checked\n";
    if (area.number == -1) {
        // No area at the end (a creation that was refused clears the one before).
    } else if (area.history.generation() != loaded_generation) {
        ADD_FAILURE() << "the area's history began where the run did not see it";
    } else if (!loaded_text.empty()) {
        const std::string final_text = area_text(area);
        size_t steps = 0;
        while (area.history.undo()) ++steps;
        EXPECT_EQ(first_difference(area_text(area), loaded_text), "")
            << "undoing all " << steps << " steps does not give back the area as loaded\n" << monkey.report();
        // (Steps undone in the run and not done again stay undone.)
        size_t again = 0;
        while (again < steps && area.history.redo()) ++again;
        EXPECT_EQ(again, steps);
        EXPECT_EQ(first_difference(area_text(area), final_text), "")
            << "redoing all steps does not give back the run's area\n" << monkey.report();
        undo_line = "  undo: " + std::to_string(steps) + " steps undone to where the history of the area began and redone (" +
                    std::to_string(areas_begun) + (areas_begun == 1 ? " area" : " areas") + " loaded or created)\n";
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const long bytes = headless_keys_read();

    std::string screens;
    for (const std::string& s : monkey.screens()) screens += " [" + s + "]";
    std::printf("monkey seed %u on %s: %ld random key presses + %ld to leave (%ld bytes), "
                "%d session(s), %.1f s\n  screens:%s\n%s",
                c.seed, *c.area ? c.area : "(no area)", monkey.random_presses(),
                monkey.leave_presses(), bytes, sessions, seconds, screens.c_str(), undo_line.c_str());
    std::fflush(stdout);
    EXPECT_GE(monkey.random_presses(), c.keys);

    // The area of the run is saved and comes back whole: the lists in vnum
    // order (as every list screen leaves them, and as a load sorts them), so
    // that the text of the reloaded area is the text that was written.
    if (area.number != -1) {
        if (!area.file_name || area.file_name->empty()) area.file_name = std::string("MONKEY.ARE");
        area.sort_mobs();
        area.sort_objs();
        area.sort_rooms();
        ASSERT_TRUE(save_area(area)) << monkey.report();
        const std::string name = *area.file_name;
        const std::string saved = file_text(name);
        area.clear_area();
        text_input in;
        ASSERT_TRUE(in.open(name)) << name;
        const read_result r = read_area_contents(area, in);
        ASSERT_TRUE(r.ok) << name << ": " << r.message << " at line " << r.line << "\n"
                          << monkey.report();
        // Only the blanks and line ends at the ends of strings may go.
        const std::string again = area_text(area);
        EXPECT_EQ(without_string_margins(again), without_string_margins(saved))
            << "the saved area " << name << " reads back otherwise";
        // And the second save is the text of the first load, to the byte.
        area.clear_area();
        text_input second(again);
        const read_result r2 = read_area_contents(area, second);
        ASSERT_TRUE(r2.ok) << r2.message << " at line " << r2.line;
        EXPECT_EQ(area_text(area), again);
    }

    // Every area file the run wrote (Save Area, new areas) loads again.
    for (const auto& e : fs::directory_iterator(dir.path())) {
        if (!e.is_regular_file() || !has_are_suffix(e.path())) continue;
        area.clear_area();
        text_input in;
        ASSERT_TRUE(in.open(e.path().filename().string()));
        const read_result r = read_area_contents(area, in);
        EXPECT_TRUE(r.ok) << e.path().filename() << ": " << r.message << " at line " << r.line;
    }

    // The key mix gets deep into the program: every run of the suite sees
    // the edit menu, the walk-through, record lists and the forms they open.
    // (A hunt only looks for faults.)
    if (!check_reach) return;
    const auto& seen = monkey.screens();
    for (const char* s : {"main menu", "edit menu", "walk-through"})
        EXPECT_EQ(seen.count(s), 1u) << "never reached: " << s;
    auto seen_any = [&seen](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (seen.count(n)) return true;
        return false;
    };
    EXPECT_TRUE(seen_any({"mobile list", "object list", "room list", "mob reset list",
                          "object reset list", "put reset list", "shop list"}))
        << "no record list reached";
    EXPECT_TRUE(seen_any({"mobile form", "object form", "room form", "mob reset form", "shop form"}))
        << "no form reached";
    if (c.failing_saves) {
        EXPECT_EQ(seen.count("failed save"), 1u) << "no save tried";
    }
}

// The runs of every build. Each seed has its own area; with the corpus the
// keys add up to 249,000, without it (the shipped area alone) to 92,000.
const monkey_case ci_runs[] = {
    {1, "midgaard.are", 20000},
    {2, "solace.are", 20000},
    {3, "help.are", 12000},     // helps only: an area numbered 0
    {4, "limbo.are", 20000},
    {5, "ofcol2.are", 20000},
    {6, "demo.are", 20000},
    {7, "demo.are", 20000},
    {8, "", 12000},             // no area: the run must create its own
    {12, "castle.are", 20000, true},
    {10, "demo.are", 20000, true},
    {13, "midgaard.are", 20000, false, true},
    {14, "demo.are", 20000, false, false, true},
    // The same areas with Ctrl-Z and Ctrl-Y in the mix.
    {101, "midgaard.are", 20000, false, false, false, true},
    {102, "solace.are", 20000, false, false, false, true},
    {103, "help.are", 12000, false, false, false, true},
    {104, "limbo.are", 20000, false, false, false, true},
    {105, "ofcol2.are", 20000, false, false, false, true},
    {106, "demo.are", 20000, false, false, false, true},
    {107, "demo.are", 20000, true, false, false, true},
    {110, "", 12000, false, false, false, true},
    {112, "castle.are", 20000, true, false, false, true},
    {113, "midgaard.are", 20000, false, true, false, true},
    {114, "demo.are", 20000, false, false, true, true},
    {115, "hitower.are", 25000, false, false, false, true},
    // Found faults, each kept with its seed:
    // re-numbering made two objects #100, and every load swapped them, so a
    // save of the loaded area differed from the file it came from.
    {3024, "hitower.are", 25000},
};

// How the test list names a run.
void PrintTo(const monkey_case& c, std::ostream* os) {
    *os << "seed " << c.seed << (c.moody ? " (moody)" : "") << (c.undo_keys ? " (undo keys)" : "") << ", "
        << c.keys << " keys, "
        << (*c.area ? c.area : "no area") << (c.whole_corpus ? " among the whole corpus" : "")
        << (c.failing_saves ? ", every save failing" : "");
}

class MonkeyRun : public ::testing::TestWithParam<monkey_case> {};

TEST_P(MonkeyRun, NoCrashHangOrLossAndTheSavedAreaLoadsAgain) {
    const monkey_case& c = GetParam();
    std::string path;
    if (std::string(c.area) == "demo.are") {
        path = std::string(QM_DATA_DIR) + "/demo.are";
    } else if (*c.area) {
        path = corpus_file(c.area);
        if (path.empty()) GTEST_SKIP() << "corpus file " << c.area << " not found under " << corpus_dir()
                                       << " (set QM_CORPUS)";
    }
    run_monkey(c, path);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRun, ::testing::ValuesIn(ci_runs),
                         [](const ::testing::TestParamInfo<monkey_case>& p) {
                             return "seed" + std::to_string(p.param.seed);
                         });

// Seeds from the environment, for hunting faults with many more keys than
// the test suite spends.
TEST(MonkeyHunt, SeedsFromTheEnvironment) {
    const char* seeds = std::getenv("QM_MONKEY_SEEDS");
    if (!seeds || !*seeds) GTEST_SKIP() << "set QM_MONKEY_SEEDS=first-last (and QM_MONKEY_KEYS, QM_MONKEY_AREA)";
    unsigned long first = 0, last = 0;
    const int n = std::sscanf(seeds, "%lu-%lu", &first, &last);
    if (n < 2) last = first;
    const char* keys = std::getenv("QM_MONKEY_KEYS");
    const char* area = std::getenv("QM_MONKEY_AREA");
    std::string path = area && *area ? fs::absolute(area).string() : std::string(QM_DATA_DIR) + "/demo.are";
    if (area && std::string(area) == "none") path.clear();
    const long count = keys && *keys ? std::atol(keys) : 10000;
    const char* moody = std::getenv("QM_MONKEY_MOODY");
    const char* whole = std::getenv("QM_MONKEY_WHOLE_CORPUS");
    const char* failing = std::getenv("QM_MONKEY_FAILING_SAVES");
    for (unsigned long s = first; s <= last && !HasFatalFailure(); ++s) {
        const char* undo = std::getenv("QM_MONKEY_UNDO");
        const monkey_case c{static_cast<uint32_t>(s), path.empty() ? "" : "hunt", count,
                            !(moody && std::string(moody) == "0"), whole && *whole == '1',
                            failing && *failing == '1', !(undo && std::string(undo) == "0")};
        run_monkey(c, path, false);
    }
}

}  // namespace
