// The shipped spell list against the real area files: every spell that the
// stock areas name is in it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "area/area.h"
#include "area/reader.h"
#include "area/writer.h"
#include "list_fixture.h"

TEST(corpus_spells, every_stock_spell_name_resolves) {
    const char* env = std::getenv("QM_CORPUS");
    std::filesystem::path corpus = std::filesystem::path(env ? env : QM_DEFAULT_CORPUS) / "envy";
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;

    temp_dir dir;
    std::filesystem::copy_file(std::filesystem::path(QM_DATA_DIR) / "SPELLS.LST", dir.path() / "SPELLS.LST");
    // The slots that name no spell of the game: "pass wall", "invisibility"
    // and a "0" in castle.are, two "0" in limbo.are, "38" and "67" in
    // gods.are.
    const std::map<std::string, int> expected = {{"castle.are", 3}, {"limbo.are", 2}, {"gods.are", 2}};
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (entry.path().extension() != ".are") continue;
        ++files;
        text_input in;
        ASSERT_TRUE(in.open(entry.path().string()));
        area_class area;
        area.clear_area();
        read_result r = read_area_contents(area, in);
        std::string name = entry.path().filename().string();
        ASSERT_TRUE(r.ok) << name << ": " << r.message << " at line " << r.line;
        auto it = expected.find(name);
        EXPECT_EQ(r.report.unresolved_spells, it == expected.end() ? 0 : it->second) << name;
        area.clear_area();
    }
    EXPECT_GT(files, 0);
}
