// The built program in a real terminal (tmux at 80x25): it checks the list
// files, shows the framed main menu, and leaves through "Exit" with the
// terminal back in line mode.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/tmux_session.h"

namespace {

std::string pane_row(const std::string& pane, int y) {
    size_t pos = 0;
    for (int i = 1; i < y && pos != std::string::npos; ++i) {
        pos = pane.find('\n', pos);
        if (pos != std::string::npos) ++pos;
    }
    if (pos == std::string::npos) return "";
    return pane.substr(pos, pane.find('\n', pos) - pos);
}

}  // namespace

TEST(RealTerminal, MainMenuShowsFramedAndExitRestoresTheTerminal) {
    if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
    tmux_session t(std::string(QM_BINARY), QM_DATA_DIR);
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.wait_for("Walk-Through Mode", 10000)) << t.capture();
    const std::string pane = t.capture();
    EXPECT_EQ(pane_row(pane, 8), std::string(29, ' ') + "╔═══════════════════╗");
    EXPECT_EQ(pane_row(pane, 10), std::string(29, ' ') + "║ Create a New Area ║");
    EXPECT_EQ(pane_row(pane, 16), std::string(29, ' ') + "║ Exit              ║");
    EXPECT_EQ(pane_row(pane, 18), std::string(29, ' ') + "╚═══════════════════╝");
    // The frame is drawn in cyan.
    EXPECT_NE(t.capture(true).find("36m"), std::string::npos);

    // Esc puts the bar on "Exit", Enter leaves without a question.
    // A pause after Esc, so that it is not taken as the start of a sequence.
    t.send_keys("Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_exit(10000)) << t.capture();
    EXPECT_EQ(t.exit_status(), 0);
    const std::string stty = t.stty_after();
    EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
    EXPECT_NE(stty.find(" echo"), std::string::npos) << stty;
    EXPECT_EQ(stty.find("-icanon"), std::string::npos) << stty;
}

// A terminal without an alternate screen (the Linux console, a VT100) keeps
// what was shown last: after Exit that is the shutdown's blank screen, with
// the cursor at the top left as a cleared console has it, not the menu.
TEST(RealTerminal, WithoutAnAlternateScreenTheScreenIsBlankAtExit) {
    if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
    for (const std::string term : {"vt100", "linux"}) {
        tmux_session t("TERM=" + term + " " + QM_BINARY, QM_DATA_DIR);
        ASSERT_TRUE(t.started());
        if (!t.wait_for("Walk-Through Mode", 10000)) {
            if (t.capture().find("cannot use the terminal type") != std::string::npos)
                GTEST_SKIP() << "the terminfo database lacks " << term;
            FAIL() << term << "\n" << t.capture();
        }
        t.send_keys("Escape");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        t.send_keys("Enter");
        ASSERT_TRUE(t.wait_exit(10000)) << term << "\n" << t.capture();
        EXPECT_EQ(t.exit_status(), 0) << term;
        const std::string pane = t.capture();
        EXPECT_EQ(pane.find_first_not_of(" \n"), std::string::npos) << term << "\n" << pane;
        EXPECT_EQ(t.tmux({"display-message", "-p", "-t", "qm", "#{cursor_x},#{cursor_y}"}), "0,0\n") << term;
    }
}
