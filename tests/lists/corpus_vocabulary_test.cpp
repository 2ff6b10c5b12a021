// The shipped lists against the real area files: every spell, race, special
// function and item type that the stock areas use is in them.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "area/area.h"
#include "editors/area_files.h"
#include "format/primitives.h"
#include "list_fixture.h"
#include "lists/list_files.h"

namespace {

std::filesystem::path corpus_dir() {
    const char* env = std::getenv("QM_CORPUS");
    return std::filesystem::path(env ? env : QM_DEFAULT_CORPUS) / "envy";
}

std::set<std::string> names_in(const char* file, list_kind kind) {
    std::set<std::string> out;
    for (const auto& e : read_list_file(std::string(QM_DATA_DIR) + "/" + file, kind).entries)
        out.insert(e.name);
    return out;
}

}  // namespace

TEST(corpus_vocabulary, every_stock_spell_name_resolves) {
    std::filesystem::path corpus = corpus_dir();
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;

    temp_dir dir;
    std::filesystem::copy_file(std::filesystem::path(QM_DATA_DIR) / "SPELLS.LST", dir.path() / "SPELLS.LST");
    // The slots that name no spell of the game: "pass wall" and
    // "invisibility" in castle.are, "38" and "67" in gods.are. (A "0", as
    // castle.are and limbo.are hold, is no spell: nothing to keep.)
    const std::map<std::string, int> expected = {{"castle.are", 2}, {"gods.are", 2}};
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

// The name pickers match a mobile's race and special function exactly, so
// the shipped lists spell them as the stock areas do.
TEST(corpus_vocabulary, stock_races_and_special_functions_are_listed_as_written) {
    std::filesystem::path corpus = corpus_dir();
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
    std::set<std::string> races = names_in("RACES.LST", list_kind::names);
    std::set<std::string> specials = names_in("SPECFUNS.LST", list_kind::names);
    std::set<int> item_types;
    for (const auto& e : read_list_file(std::string(QM_DATA_DIR) + "/ITYPES.LST", list_kind::values).entries)
        item_types.insert(e.value);
    ASSERT_FALSE(races.empty());
    temp_dir dir;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (entry.path().extension() != ".are") continue;
        std::string name = entry.path().filename().string();
        text_input in;
        ASSERT_TRUE(in.open(entry.path().string()));
        area_class area;
        area.clear_area();
        read_result r = read_area_contents(area, in);
        ASSERT_TRUE(r.ok) << name;
        for (mob_class* m : area.mobs) {
            if (m->race) {
                EXPECT_TRUE(races.count(m->race.str())) << name << ": race " << m->race.str();
            }
            if (m->spec_fun) {
                EXPECT_TRUE(specials.count(m->spec_fun.str())) << name << ": " << m->spec_fun.str();
            }
        }
        for (obj_class* o : area.objs)
            EXPECT_TRUE(item_types.count(o->item_type)) << name << ": item type " << o->item_type;
        area.clear_area();
    }
}
