// The main menu: its frame and place, the bar's wrap-around, Esc, the
// credits screen and the leaving question.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include <stdlib.h>

#include "area/area.h"
#include "editors/area_files.h"
#include "platform/screen.h"
#include "shell/main_menu.h"
#include "shell/version.h"

namespace {

// Runs the main menu on the headless screen with a key script.
int run_menu(area_class& area, const std::string& keys) {
    headless_start(keys);
    return run_main_menu(area);
}

std::string row_of(const std::string& screen, int y) {
    size_t pos = 0;
    for (int i = 1; i < y; ++i) pos = screen.find('\n', pos) + 1;
    return screen.substr(pos, screen.find('\n', pos) - pos);
}

}  // namespace

TEST(MainMenu, StandsFramedInCyanWithTheBarOnTheFirstItem) {
    area_class area;
    ASSERT_EQ(run_menu(area, "Snap Esc Enter"), 0);
    const std::string screen = headless_snapshot(0);
    const std::string attrs = headless_snapshot_attrs(0);
    EXPECT_EQ(row_of(screen, 8), std::string(29, ' ') + "╔" + [] {
        std::string s;
        for (int i = 0; i < 19; ++i) s += "═";
        return s;
    }() + "╗");
    EXPECT_EQ(row_of(screen, 10), std::string(29, ' ') + "║ Create a New Area ║");
    EXPECT_EQ(row_of(screen, 16), std::string(29, ' ') + "║ Exit              ║");
    EXPECT_EQ(row_of(screen, 18).substr(29), "╚═══════════════════╝");
    // Frame cyan, the bar (whole interior row) white, other items light grey.
    EXPECT_EQ(row_of(attrs, 8).substr(29, 21), std::string(21, '3'));
    EXPECT_EQ(row_of(attrs, 10).substr(29, 21), "3" + std::string(19, 'f') + "3");
    EXPECT_EQ(row_of(attrs, 11).substr(29, 21), "3" + std::string(19, '7') + "3");
}

TEST(MainMenu, BarWrapsAroundBothWays) {
    area_class area;
    // Up from the first item lands on "Exit"; Down from there is the first again.
    ASSERT_EQ(run_menu(area, "Up Snap Down Snap Up Enter"), 0);
    EXPECT_EQ(row_of(headless_snapshot_attrs(0), 16).substr(30, 19), std::string(19, 'f'));
    EXPECT_EQ(row_of(headless_snapshot_attrs(1), 10).substr(30, 19), std::string(19, 'f'));
    EXPECT_EQ(headless_keys_left(), 0);
}

TEST(MainMenu, EscReopensTheMenuOnExitInsteadOfLeaving) {
    area_class area;
    ASSERT_EQ(run_menu(area, "Down Down Esc Snap Enter"), 0);
    EXPECT_EQ(row_of(headless_snapshot_attrs(0), 16).substr(30, 19), std::string(19, 'f'));
    EXPECT_EQ(row_of(headless_snapshot(0), 16).substr(29), "║ Exit              ║");
}

TEST(MainMenu, LeavingStraightAwayAsksNothingAndBlanksTheScreen) {
    area_class area;
    ASSERT_EQ(run_menu(area, "Up Enter"), 0);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(headless_screen(), std::string(24, '\n'));
    EXPECT_EQ(con_color(), 7);
    EXPECT_TRUE(con_cursor_visible());
}

TEST(MainMenu, CreditsShowAndReturnToTheMenuOnCredits) {
    area_class area;
    ASSERT_EQ(run_menu(area, "Down Down Down Down Down Enter Snap x Snap Down Enter"), 0);
    const std::string credits = headless_snapshot(0);
    EXPECT_NE(row_of(credits, 5).find("TOLWEN'S QUILLMARK"), std::string::npos);
    EXPECT_NE(row_of(credits, 6).find("For Envy2.0 Areas"), std::string::npos);
    EXPECT_NE(row_of(credits, 7).find("Version " QM_VERSION), std::string::npos);
    EXPECT_EQ(row_of(headless_snapshot_attrs(0), 5).substr(32, 18), std::string(18, 'b'));
    EXPECT_EQ(row_of(headless_snapshot_attrs(0), 3).substr(6, 67), std::string(67, '4'));
    // After the key the menu is back with the bar on "Credits" (row 15).
    EXPECT_EQ(row_of(headless_snapshot_attrs(1), 15).substr(30, 19), std::string(19, 'f'));
}

// The leaving question after Edit with no area (the edit command refuses,
// but the area counts as possibly changed).
struct leave_case {
    const char* answer;
    bool ends;
};

class LeavingQuestion : public ::testing::TestWithParam<leave_case> {};

TEST_P(LeavingQuestion, AnswersDecideWhetherTheProgramEnds) {
    area_class area;
    const leave_case c = GetParam();
    // Edit (refused with a message box, any key), then Exit and the question.
    std::string keys = "Down Down Enter x Esc Enter Snap ";
    keys += c.answer;
    if (!c.ends) keys += " Snap Enter y";   // back on the menu: Exit again, then yes
    ASSERT_EQ(run_menu(area, keys), 0);
    EXPECT_NE(headless_snapshot(0).find("Save Current Area First(Y/N)?"), std::string::npos);
    if (!c.ends) {
        // Back in the menu with the bar on "Exit".
        EXPECT_EQ(row_of(headless_snapshot_attrs(1), 16).substr(30, 19), std::string(19, 'f'));
    }
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(area.number, -1);
}

INSTANTIATE_TEST_SUITE_P(Answers, LeavingQuestion,
                         ::testing::Values(leave_case{"Y", true}, leave_case{"y", true},
                                           leave_case{"N", true}, leave_case{"n", true},
                                           leave_case{"x", false}, leave_case{"Up", false},
                                           leave_case{"Esc", false}),
                         [](const ::testing::TestParamInfo<leave_case>& param_info) {
                             std::string name = param_info.param.answer;
                             if (name.size() == 1) name = (name[0] >= 'a' ? "small_" : "capital_") + name;
                             return name;
                         });

// A save that fails must not count as saved: the leaving question still
// comes, and a "Y" whose save fails keeps the program (and the work) alive.
TEST(MainMenu, AFailedSaveKeepsTheWorkAndTheQuestion) {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/qm_shell_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const fs::path old_dir = fs::current_path();
    fs::current_path(dir);

    area_class area;
    area.number = 12;
    area.file_name = std::string("saved.are");
    inject_save_fault(save_step::write, ENOSPC);
    // Edit (and leave its menu), Save (fails: box), Exit: the question still
    // comes; "y" fails again (box) and the menu is back with the bar on
    // "Exit"; leaving once more and answering "n" ends the program.
    headless_start("Down Down Enter Esc Down Enter Enter Down Down Down Enter y Enter Snap "
                   "Enter n");
    EXPECT_EQ(run_main_menu(area), 0);
    inject_save_fault(save_step::none, 0);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_FALSE(fs::exists(dir / "saved.are"));
    EXPECT_EQ(row_of(headless_snapshot(0), 16).substr(29), "║ Exit              ║");
    EXPECT_EQ(row_of(headless_snapshot_attrs(0), 16).substr(30, 19), std::string(19, 'f'));

    area.clear_area();
    fs::current_path(old_dir);
    fs::remove_all(dir);
}

// The unsaved-work flag follows undo: a change taken back in the edit menu
// leaves nothing to save, while a visit to the edit menu without an undo
// asks, as every visit does.
TEST(MainMenu, TheLeavingQuestionFollowsUndo) {
    const struct {
        const char* keys;
        bool asks;
    } cases[] = {
        {"Down Down Enter \"\\x1a\" Esc Esc Snap Enter", false},   // Ctrl-Z takes the new mobile back
        {"Down Down Enter Esc Esc Snap Enter Snap n", true},
        {"Down Down Enter \"\\x1a\" \"\\x19\" Esc Esc Snap Enter Snap n", true},   // and Ctrl-Y does it again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        area_class area;
        area.number = 7;
        area.file_name = std::string("LEAVE.ARE");
        area.history.mark_saved();
        area.history.created(area.add_mob(700));
        ASSERT_EQ(run_menu(area, c.keys), 0);
        EXPECT_EQ(headless_keys_left(), 0);
        const bool asked = headless_snapshot(c.asks ? 1 : 0).find("Save Current Area First(Y/N)?") != std::string::npos;
        EXPECT_EQ(asked, c.asks) << headless_snapshot(0);
        EXPECT_EQ(area.mobs.size(), c.asks ? 1u : 0u);   // only the undone case lacks the mobile
    }
}
