// Ctrl-Z and Ctrl-Y in a real terminal (tmux at 80x25): the terminal is
// read raw, so Ctrl-Z reaches the editor as a key and undoes, and never
// suspends it; Ctrl-Y redoes. Undone back to the area as loaded, leaving
// asks nothing and the file stays as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

struct work_dir {
    fs::path path;
    work_dir() {
        char tmpl[] = "/tmp/qm_undo_term_XXXXXX";
        path = ::mkdtemp(tmpl);
        for (const auto& e : fs::directory_iterator(QM_DATA_DIR))
            if (e.path().extension() == ".LST" || e.path().filename() == "demo.are")
                fs::copy_file(e.path(), path / e.path().filename());
    }
    ~work_dir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

TEST(undo_real_terminal, ctrl_z_undoes_without_suspending_and_ctrl_y_redoes) {
    if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
    work_dir dir;
    const std::string original = slurp(dir.path / "demo.are");
    tmux_session t(std::string(QM_BINARY) + " demo.are", dir.path.string());
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.wait_for("Walk-Through Mode", 10000)) << t.capture();
    // Edit Current Area, Edit Mobiles, the first mobile's form, "*".
    t.send_keys("Down Down Enter");
    ASSERT_TRUE(t.wait_for("Edit Mobiles")) << t.capture();
    t.send_keys("Down Enter");
    ASSERT_TRUE(t.wait_for("#4200: the old gatekeeper")) << t.capture();
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("'*' to Delete")) << t.capture();
    t.send_literal("*");
    ASSERT_TRUE(t.wait_gone("#4200: the old gatekeeper")) << t.capture();

    t.send_keys("C-z");
    ASSERT_TRUE(t.wait_for("Undone: delete of mobile #4200")) << t.capture();
    EXPECT_NE(t.capture().find("#4200: the old gatekeeper"), std::string::npos) << t.capture();
    EXPECT_EQ(t.exit_status(), -1) << "the editor is no longer running";
    t.send_keys("C-y");
    ASSERT_TRUE(t.wait_for("Redone: delete of mobile #4200")) << t.capture();
    EXPECT_EQ(t.capture().find("#4200: the old gatekeeper"), std::string::npos) << t.capture();
    t.send_keys("C-z");
    ASSERT_TRUE(t.wait_for("Undone: delete of mobile #4200")) << t.capture();
    // The note goes with the next key.
    t.send_keys("Down");
    ASSERT_TRUE(t.wait_gone("Undone:")) << t.capture();

    // Out to the main menu and Exit: nothing is unsaved, nothing is asked.
    t.send_keys("Escape");
    ASSERT_TRUE(t.wait_for("Edit Mobiles")) << t.capture();
    t.send_keys("Escape");
    ASSERT_TRUE(t.wait_gone("Edit Mobiles")) << t.capture();
    t.send_keys("Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_exit(10000)) << t.capture();
    EXPECT_EQ(t.exit_status(), 0);
    EXPECT_EQ(slurp(dir.path / "demo.are"), original);
}
