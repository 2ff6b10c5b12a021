// The game server decides: the stock areas, after the editor's own load and
// save ("quillmark fmt") and after a re-numbering there and back, give the
// game the world the stock files give it: every record as the game holds it,
// strings to the byte, and what the first reset puts in every room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/game_server.h"
#include "support/tmux_session.h"   // shell_quoted

namespace fs = std::filesystem;

namespace {

// Runs the program's batch command `args` in `dir` with the shipped list files.
int quillmark(const std::string& dir, const std::string& args, std::string* out = nullptr) {
    return run_shell("cd " + shell_quoted(dir) + " && " + shell_quoted(QM_BINARY) + " " + args, out);
}

std::vector<std::string> area_files(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".are") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class game_oracle_test : public game_server_test {
protected:
    scratch_folder scratch;
    std::string stock;
    std::string stock_world;  // the dump of the stock areas as they are

    void SetUp() override {
        game_server_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (std::string why = no_stock_areas(); !why.empty()) GTEST_SKIP() << why;
        stock = scratch / "stock";
        ASSERT_TRUE(copy_stock_world(stock));
        const game_boot b = boot_world(server, stock);
        ASSERT_TRUE(b.ok) << "the stock areas do not boot:\n" << b.log;
        stock_world = b.world;
    }

    // Boots `dir` and compares its world with the stock one.
    void expect_stock_world(const std::string& dir) {
        const game_boot b = boot_world(server, dir);
        ASSERT_TRUE(b.ok) << "the game refuses the areas:\n" << b.log;
        world_diff d = diff_worlds(stock_world, b.world);
        EXPECT_TRUE(d.alike()) << d.summary;
        std::printf("worlddiff: %s", d.summary.c_str());
    }
};

}  // namespace

TEST_F(game_oracle_test, TheStockAreasPlayAlikeAfterFmtAndASecondFmtChangesNothing) {
    const std::string once = scratch / "once";
    ASSERT_TRUE(copy_stock_world(once));
    std::string out;
    ASSERT_EQ(quillmark(once, "fmt --lists " + shell_quoted(QM_DATA_DIR) + " *.are", &out), 0) << out;
    // fmt rewrote the files (the stock ones are not in the writer's form).
    EXPECT_NE(file_text(once + "/midgaard.are"), file_text(stock + "/midgaard.are"));
    expect_stock_world(once);

    const std::string twice = scratch / "twice";
    fs::copy(once, twice);
    ASSERT_EQ(quillmark(twice, "fmt --lists " + shell_quoted(QM_DATA_DIR) + " *.are", &out), 0) << out;
    const std::vector<std::string> names = area_files(once);
    EXPECT_EQ(names.size(), 65u);
    for (const std::string& name : names)
        EXPECT_TRUE(file_text(twice + "/" + name) == file_text(once + "/" + name))
            << name << " changed in a second fmt";
}

TEST_F(game_oracle_test, ABlockRenumberedAndBackPlaysAsBefore) {
    struct renumber_case {
        const char* file;
        const char* there;   // the mappings, then the way back
        const char* back;
        const char* moved;   // a record line the first re-numbering makes
    };
    const renumber_case cases[] = {
        {"midgaard.are", "31=250", "250=31", "\n#25001\n"},
        {"rats.are", "38=251", "251=38", "\n#25101\n"},
        {"hitower.are", "13=252 14=253", "252=13 253=14", "\n#25300\n"},
        {"castle.are", "82=254", "254=82", "\n#25401\n"},
    };
    for (const renumber_case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string dir = scratch / (std::string("renumber-") + c.file);
        ASSERT_TRUE(copy_stock_world(dir));
        const std::string lists = "--lists " + shell_quoted(QM_DATA_DIR) + " ";
        std::string out;
        ASSERT_EQ(quillmark(dir, "renumber " + lists + c.file + " " + c.there, &out), 0) << out;
        EXPECT_NE(file_text(dir + "/" + c.file).find(c.moved), std::string::npos) << c.moved;
        ASSERT_EQ(quillmark(dir, "renumber " + lists + c.file + " " + c.back, &out), 0) << out;
        expect_stock_world(dir);
    }
}
