// The program started where it cannot work: no usable terminal type, input
// or output that is not a terminal, a current directory that cannot be
// read. Each is refused with a message, status 1 and the terminal left as it
// was, before any screen is drawn.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/tmux_session.h"

namespace fs = std::filesystem;

namespace {

bool have_setpriv() { return std::system("setpriv --version >/dev/null 2>&1") == 0; }

}  // namespace

TEST(HostileEnvironment, IsRefusedWithAMessageAndTheTerminalLeftUsable) {
    if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
    // The list files are there: without the fault the program would start.
    char pattern[] = "/tmp/qm_hostile_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    // Removed however the test ends (the locked directory opened up first).
    struct remover {
        fs::path path;
        ~remover() {
            std::error_code ec;
            fs::permissions(path / "locked", fs::perms::owner_all, ec);
            fs::remove_all(path, ec);
        }
    } cleanup{dir};
    for (const auto& entry : fs::directory_iterator(QM_DATA_DIR))
        fs::copy_file(entry.path(), dir / entry.path().filename());
    // The program by its path, as a shell word.
    const std::string qm = std::string("'") + QM_BINARY + "'";

    // An unreadable directory: as root, permissions do not stop the reading,
    // so the program runs as "nobody" there.
    const bool root = geteuid() == 0;
    const std::string as_reader = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const bool can_lock = !root || have_setpriv();

    const struct {
        const char* what;
        std::string command;
        const char* message;
        bool runnable;
    } cases[] = {
        {"TERM unset", "env -u TERM " + qm, "TERM is not set, so the terminal cannot be used", true},
        {"TERM empty", "TERM= " + qm, "TERM is not set, so the terminal cannot be used", true},
        {"TERM unknown", "TERM=no-such-terminal " + qm,
         "cannot use the terminal type \"no-such-terminal\"", true},
        // Known, but it cannot place the cursor: every screen would come out
        // as one run of text.
        {"TERM dumb", "TERM=dumb " + qm, "cannot use the terminal type \"dumb\"", true},
        {"input from a file", qm + " < /dev/null", "standard input is not a terminal", true},
        {"output to a file", qm + " > /dev/null", "standard output is not a terminal", true},
        {"directory removed", "mkdir gone && cd gone && rmdir ../gone && " + qm,
         "the current directory no longer exists", true},
        {"directory unreadable",
         "mkdir locked && cp *.LST locked/ && chmod 0311 locked && cd locked && " + as_reader + qm,
         "cannot read the current directory (Permission denied)", can_lock},
    };
    for (const auto& c : cases) {
        if (!c.runnable) {
            std::printf("skipped: %s (running as root without setpriv)\n", c.what);
            continue;
        }
        tmux_session t(c.command, dir.string());
        ASSERT_TRUE(t.started());
        ASSERT_TRUE(t.wait_exit(10000)) << c.what << "\n" << t.capture();
        EXPECT_EQ(t.exit_status(), 1) << c.what << "\n" << t.capture();
        const std::string pane = t.capture();
        EXPECT_NE(pane.find(std::string("quillmark: ") + c.message), std::string::npos)
            << c.what << "\n" << pane;
        // No screen was drawn, and the terminal is in line mode.
        EXPECT_EQ(pane.find("Create a New Area"), std::string::npos) << c.what << "\n" << pane;
        EXPECT_EQ(t.capture(true).find("\x1b[3"), std::string::npos) << c.what << ": colours left";
        const std::string stty = t.stty_after();
        EXPECT_NE(stty.find(" icanon"), std::string::npos) << c.what << "\n" << stty;
        EXPECT_NE(stty.find(" echo"), std::string::npos) << c.what << "\n" << stty;
        EXPECT_EQ(stty.find("-icanon"), std::string::npos) << c.what << "\n" << stty;
    }
}
