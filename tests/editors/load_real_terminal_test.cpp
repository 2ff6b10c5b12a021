// The built program in a real terminal (tmux at 80x25) with area files: a
// faulty file ends it with the reader's report on the restored terminal and
// exit status 1; a loaded area saved from the main menu comes out as the
// writer's text of what was loaded, through the safe save.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "editors/area_files.h"
#include "editors/load_save.h"
#include "lists/list_files.h"
#include "e2e/e2e_run.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// A fresh directory holding the shipped list files, as a builder's would.
struct work_dir {
    std::string path;
    work_dir() {
        char tmpl[] = "/tmp/qm_area_term_XXXXXX";
        path = ::mkdtemp(tmpl);
        for (const auto& e : fs::directory_iterator(QM_DATA_DIR))
            if (e.path().extension() == ".LST") fs::copy_file(e.path(), path + "/" + e.path().filename().string());
    }
    ~work_dir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    void put(const std::string& name, const std::string& text) const {
        std::ofstream(path + "/" + name, std::ios::binary) << text;
    }
};

std::vector<std::string> rows_of(const std::string& pane) {
    std::vector<std::string> rows;
    std::istringstream in(pane);
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
}

ino_t inode_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

TEST(area_real_terminal, faulty_file_ends_the_program_with_the_report_and_status_1) {
    if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
    work_dir dir;
    // The letter after the alignment (line 11) is not 'S'.
    dir.put("broken.are",
            "#AREA Broken~\n\n#MOBILES\n#1200\nguard~\nthe guard~\nA guard.\n~\nBored.\n~\n"
            "0 0 0 A\n1 0 0 0d0+0 0d0+0\n0 0\n8 Human~ 1\n#0\n#$\n");
    tmux_session t(std::string(QM_BINARY), dir.path);
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.wait_for("Walk-Through Mode", 10000)) << t.capture();
    t.send_keys("Down Enter");
    ASSERT_TRUE(t.wait_for("Choose Area File to Load")) << t.capture();
    ASSERT_TRUE(t.wait_for("broken.are")) << t.capture();
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_exit(10000)) << t.capture();
    EXPECT_EQ(t.exit_status(), 1);

    // The full screen is gone; the report follows the start-up check's
    // output on the ordinary terminal, and its second newline leaves an
    // empty line on which the cursor stands.
    const std::string pane = t.capture();
    EXPECT_EQ(pane.find("Choose Area File"), std::string::npos) << pane;
    EXPECT_EQ(pane.find("Walk-Through Mode"), std::string::npos) << pane;
    std::vector<std::string> rows = rows_of(pane);
    size_t at = 0;
    while (at < rows.size() && rows[at] != "'S' Expected in Mob") ++at;
    ASSERT_LT(at + 2, rows.size()) << pane;
    EXPECT_EQ(rows[at - 1], "Checking file: SPELLS.LST");
    EXPECT_EQ(rows[at + 1], "Line #11");
    EXPECT_EQ(rows[at + 2], "");
    const std::string cursor = t.tmux({"display-message", "-p", "-t", "qm", "#{cursor_x} #{cursor_y}"});
    EXPECT_EQ(cursor, "0 " + std::to_string(at + 3) + "\n");

    const std::string stty = t.stty_after();
    EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
    EXPECT_NE(stty.find(" echo"), std::string::npos) << stty;
    EXPECT_EQ(stty.find("-icanon"), std::string::npos) << stty;
}

TEST(area_real_terminal, load_then_save_writes_what_was_loaded) {
    if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
    struct row {
        std::string source;
        bool canonical;   // already the writer's form: saved byte for byte
    };
    std::vector<row> rows = {{std::string(QM_DATA_DIR) + "/demo.are", true}};
    const char* env = std::getenv("QM_CORPUS");
    const std::string stock = std::string(env && *env ? env : QM_DEFAULT_CORPUS) + "/envy/midgaard.are";
    if (fs::exists(stock))
        rows.push_back({stock, false});
    else
        std::cout << "[ note ] no " << stock << ": only the demo area goes through the terminal\n";

    for (const row& r : rows) {
        SCOPED_TRACE(r.source);
        work_dir dir;
        const std::string name = fs::path(r.source).filename().string();
        const std::string original = slurp(r.source);
        dir.put(name, original);
        const std::string path = dir.path + "/" + name;

        // What the writer makes of the file, and what a load reports.
        std::string expected, report;
        {
            const std::string here = fs::current_path().string();
            fs::current_path(dir.path);   // the spell list of the directory
            area_class area;
            area.clear_area();
            text_input in(original);
            read_result first_load = read_area_contents(area, in);
            ASSERT_TRUE(first_load.ok) << first_load.message;
            expected = area_text(area, load_spell_table());
            report = load_report_text(first_load.report);
            area.clear_area();
            fs::current_path(here);
        }
        if (r.canonical) {
            EXPECT_EQ(expected, original);
        }

        const ino_t before = inode_of(path);
        tmux_session t(std::string(QM_BINARY), dir.path);
        ASSERT_TRUE(t.started());
        ASSERT_TRUE(t.wait_for("Walk-Through Mode", 10000)) << t.capture();
        t.send_keys("Down Enter");
        ASSERT_TRUE(t.wait_for(name)) << t.capture();
        t.send_keys("Enter");
        ASSERT_TRUE(t.wait_gone("Choose Area File to Load")) << t.capture();
        if (!report.empty()) {
            // The load report box waits for a key.
            const std::string first = report.substr(1, report.find('\n') - 1);
            ASSERT_TRUE(t.wait_for(first)) << t.capture();
            t.send_keys("Enter");
            ASSERT_TRUE(t.wait_gone(first)) << t.capture();
        }
        // The bar stands on "Load an Area"; two down is "Save Area".
        t.send_keys("Down Down Enter");
        // The safe save puts a new file in the old one's place.
        ASSERT_TRUE(t.wait_until([&](const std::string&) { return inode_of(path) != before; }))
            << t.capture();
        // midgaard alone in its folder names records of the other areas:
        // the save then says that the game would refuse it; the demo area
        // stands on its own.
        if (e2e::world_has_error(dir.path)) {
            EXPECT_FALSE(r.canonical) << "the demo area alone should boot";
            ASSERT_TRUE(t.wait_for("(Other Options, 4 lists all)")) << t.capture();
            t.send_keys("Enter");
            ASSERT_TRUE(t.wait_gone("(Other Options, 4 lists all)")) << t.capture();
        }
        ASSERT_TRUE(t.wait_for("Walk-Through Mode")) << t.capture();
        t.send_keys("Escape");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        t.send_keys("Enter");
        ASSERT_TRUE(t.wait_exit(10000)) << t.capture();
        EXPECT_EQ(t.exit_status(), 0);

        const std::string saved = slurp(path);
        EXPECT_TRUE(saved == expected) << "the saved file is not the writer's text of the loaded one";
        if (r.canonical) {
            EXPECT_TRUE(saved == original);
        }
        EXPECT_EQ(saved.find('\r'), std::string::npos);   // LF files stay LF
        // Nothing but the area file and the list files is left behind.
        for (const auto& e : fs::directory_iterator(dir.path)) {
            const std::string n = e.path().filename().string();
            EXPECT_TRUE(n == name || e.path().extension() == ".LST") << n;
        }
    }
}
