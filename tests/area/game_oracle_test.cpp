// The game server decides: the stock areas, after the editor's own load and
// save ("quillmark fmt") and after a re-numbering there and back, give the
// game the world the stock files give it: every record as the game holds it,
// strings to the byte, and what the first reset puts in every room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>

#include "support/game_oracle.h"
#include "support/tmux_session.h"   // shell_quoted

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class scratch_dir {
public:
    scratch_dir() {
        std::string pattern = (fs::temp_directory_path() / "qm-oracle-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~scratch_dir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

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

class game_oracle_test : public ::testing::Test {
protected:
    game_oracle game;
    scratch_dir scratch;
    std::string stock;

    void SetUp() override {
        if (!game.present()) GTEST_SKIP() << game.why();
        ASSERT_TRUE(game.ready()) << game.why();
        stock = scratch / "stock";
        ASSERT_TRUE(game.copy_stock_world(stock));
        std::string log;
        ASSERT_TRUE(game.boot(stock, stock + "/w", &log)) << "the stock areas do not boot:\n" << log;
    }

    // Boots `dir` and compares its world with the stock one.
    void expect_stock_world(const std::string& dir) {
        std::string log;
        ASSERT_TRUE(game.boot(dir, dir + "/w", &log)) << "the game refuses the areas:\n" << log;
        world_diff d = game.diff(stock + "/w.world", dir + "/w.world");
        EXPECT_TRUE(d.alike()) << d.summary;
        std::printf("worlddiff: %s", d.summary.c_str());
    }
};

}  // namespace

TEST_F(game_oracle_test, TheStockAreasPlayAlikeAfterFmtAndASecondFmtChangesNothing) {
    const std::string once = scratch / "once";
    ASSERT_TRUE(game.copy_stock_world(once));
    std::string out;
    ASSERT_EQ(quillmark(once, "fmt --lists " + shell_quoted(QM_DATA_DIR) + " *.are", &out), 0) << out;
    // fmt rewrote the files (the stock ones are not in the writer's form).
    EXPECT_NE(slurp(once + "/midgaard.are"), slurp(stock + "/midgaard.are"));
    expect_stock_world(once);

    const std::string twice = scratch / "twice";
    fs::copy(once, twice);
    ASSERT_EQ(quillmark(twice, "fmt --lists " + shell_quoted(QM_DATA_DIR) + " *.are", &out), 0) << out;
    const std::vector<std::string> names = area_files(once);
    EXPECT_EQ(names.size(), 65u);
    for (const std::string& name : names)
        EXPECT_TRUE(slurp(twice + "/" + name) == slurp(once + "/" + name)) << name << " changed in a second fmt";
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
        ASSERT_TRUE(game.copy_stock_world(dir));
        const std::string lists = "--lists " + shell_quoted(QM_DATA_DIR) + " ";
        std::string out;
        ASSERT_EQ(quillmark(dir, "renumber " + lists + c.file + " " + c.there, &out), 0) << out;
        EXPECT_NE(slurp(dir + "/" + c.file).find(c.moved), std::string::npos) << c.moved;
        ASSERT_EQ(quillmark(dir, "renumber " + lists + c.file + " " + c.back, &out), 0) << out;
        expect_stock_world(dir);
    }
}
