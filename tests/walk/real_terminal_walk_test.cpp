// The walk-through in a real terminal (tmux): the demo area is loaded from the
// main menu, lines are typed and edited with the terminal's own keys, the
// transcript scrolls at the bottom row, and "quit" brings the menu back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <stdlib.h>

#include "support/tmux_session.h"

namespace {

// Row y (from 1) of a captured pane.
std::string pane_row(const std::string& pane, int y) {
    size_t pos = 0;
    for (int i = 1; i < y; ++i) {
        pos = pane.find('\n', pos);
        if (pos == std::string::npos) return "";
        ++pos;
    }
    return pane.substr(pos, pane.find('\n', pos) - pos);
}

// The last row of the pane that holds anything.
std::string last_row(const std::string& pane) {
    std::string p = pane;
    while (!p.empty() && (p.back() == '\n' || p.back() == ' ')) p.pop_back();
    size_t nl = p.rfind('\n');
    return nl == std::string::npos ? p : p.substr(nl + 1);
}

// A working directory with copies of the shipped files.
class scratch_dir {
public:
    scratch_dir() {
        char pattern[] = "/tmp/qm_walk_tty_XXXXXX";
        if (mkdtemp(pattern)) path_ = pattern;
        for (const auto& e : std::filesystem::directory_iterator(QM_DATA_DIR))
            std::filesystem::copy_file(e.path(), path_ / e.path().filename());
    }
    ~scratch_dir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

const std::string prompt = "<1000hp 1000ma 1000mv > ";

}  // namespace

TEST(RealTerminalWalk, TypedLinesAreEditedWithTheTerminalKeysAndTheTranscriptScrolls) {
    if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
    scratch_dir dir;
    tmux_session t(std::string(QM_BINARY), dir.str());
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.wait_for("Walk-Through Mode", 10000)) << t.capture();

    // Load the demo area (the first file of the list), then walk.
    t.send_keys("Down Enter");
    ASSERT_TRUE(t.wait_for("demo.are")) << t.capture();
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_gone("demo.are")) << t.capture();
    ASSERT_TRUE(t.wait_for("Walk-Through Mode")) << t.capture();
    t.send_keys("Down Down Down Enter");
    ASSERT_TRUE(t.wait_for(" [4200] The Gatehouse")) << t.capture();
    EXPECT_EQ(pane_row(t.capture(), 1), " [4200] The Gatehouse [INDOORS] <inside>");

    // "lk kxxx" edited into "look keeper" with Home, Right, Backspace, End.
    t.send_literal("lk kxxx");
    t.send_keys("Home Right");
    t.send_literal("oo");
    t.send_keys("End BSpace BSpace BSpace");
    t.send_literal("eeper");
    ASSERT_TRUE(t.wait_for(prompt + "look keeper")) << t.capture();
    // The cursor stands after the line (tmux counts from 0).
    EXPECT_EQ(t.tmux({"display", "-p", "-t", "qm", "#{cursor_x}"}), "35\n");
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("The old gatekeeper is in perfect health.")) << t.capture();
    ASSERT_TRUE(t.wait_for("<Worn - Light>          a brass lantern")) << t.capture();

    // Up recalls it; Left and Delete turn it into "look keeper" -> "goto keeper".
    ASSERT_TRUE(t.wait_until([](const std::string& p) { return last_row(p) == prompt.substr(0, 23); }))
        << t.capture();
    t.send_keys("Up");
    ASSERT_TRUE(t.wait_until([](const std::string& p) { return last_row(p) == prompt + "look keeper"; }))
        << t.capture();
    t.send_keys("Home DC DC DC DC");
    t.send_literal("goto");
    ASSERT_TRUE(t.wait_until([](const std::string& p) { return last_row(p) == prompt + "goto keeper"; }))
        << t.capture();
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_until([](const std::string& p) {
        return p.find(prompt + "goto keeper\n [4200] The Gatehouse") != std::string::npos;
    })) << t.capture();

    // Enough lines to fill the screen: the transcript scrolls and the prompt
    // stays on the bottom row.
    for (int i = 0; i < 4; ++i) {
        t.send_literal("look");
        t.send_keys("Enter");
    }
    ASSERT_TRUE(t.wait_until([](const std::string& p) {
        return pane_row(p, 25) == prompt.substr(0, 23) &&
               pane_row(p, 24).empty() &&
               pane_row(p, 23).find("An old gatekeeper leans on the gate") == 0;
    })) << t.capture();
    EXPECT_EQ(t.tmux({"display", "-p", "-t", "qm", "#{cursor_x},#{cursor_y}"}), "24,24\n");

    // PgUp pages back through what scrolled off, with a mark in the
    // bottom-right corner; PgDn gives the screen back as it was.
    const std::string live = t.capture();
    t.send_keys("PageUp");
    ASSERT_TRUE(t.wait_for("Scrolled back 24 lines")) << t.capture();
    EXPECT_NE(pane_row(t.capture(), 25).find(" Scrolled back 24 lines"), std::string::npos) << t.capture();
    EXPECT_NE(t.capture(), live);
    t.send_keys("PageDown");
    ASSERT_TRUE(t.wait_gone("Scrolled back")) << t.capture();
    EXPECT_EQ(t.capture(), live);
    EXPECT_EQ(t.tmux({"display", "-p", "-t", "qm", "#{cursor_x},#{cursor_y}"}), "24,24\n");
    // Any other key goes back to the bottom first and then types.
    t.send_keys("PageUp");
    ASSERT_TRUE(t.wait_for("Scrolled back")) << t.capture();
    t.send_literal("q");
    ASSERT_TRUE(t.wait_until([](const std::string& p) { return last_row(p) == prompt + "q"; })) << t.capture();
    EXPECT_EQ(t.capture().find("Scrolled back"), std::string::npos) << t.capture();
    t.send_keys("BSpace");

    // quit: back to the main menu.
    t.send_literal("quit");
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("Create a New Area")) << t.capture();
    EXPECT_EQ(t.capture().find("1000hp"), std::string::npos) << t.capture();
}
