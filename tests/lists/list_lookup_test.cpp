// Where list files are found: the current directory, or a chosen list
// directory in its place. (The data directory beside an installed binary is
// covered by the install tests; programs in the build tree's tests folder
// have none, so what these tests see does not depend on where they run.)

#include <gtest/gtest.h>

#include "editors/area_files.h"
#include "format/primitives.h"
#include "list_fixture.h"
#include "lists/list_files.h"
#include "lists/list_lookup.h"

namespace {

// Sets the list directory for one test and puts the current one back.
struct chosen_lists {
    explicit chosen_lists(const std::string& dir) { set_list_directory(dir); }
    ~chosen_lists() { set_list_directory(""); }
};

std::string first_name(const std::string& file) {
    list_contents c = read_list_file(file, list_kind::values);
    return c.entries.empty() ? "(none)" : c.entries[0].name;
}

}  // namespace

TEST(list_lookup, the_current_directory_matches_names_without_regard_to_case) {
    temp_dir here;
    here.write("Itypes.Lst", "light~ 1\nEND~\n");
    ASSERT_EQ(list_data_directory(), "");
    const struct {
        const char* name;
        const char* path;
        bool found;
    } cases[] = {
        {"ITYPES.LST", "Itypes.Lst", true},
        {"itypes.lst", "Itypes.Lst", true},
        {"DOORS.LST", "DOORS.LST", false},  // found nowhere: the name as given
        {"./Itypes.Lst", "./Itypes.Lst", true},  // a path is taken as it is
        {"./itypes.lst", "./itypes.lst", false},
    };
    for (const auto& c : cases) {
        list_file_location where = locate_list_file(c.name);
        EXPECT_EQ(where.path, c.path) << c.name;
        EXPECT_EQ(where.found, c.found) << c.name;
        EXPECT_EQ(where.directory, "") << c.name;
    }
}

// With a list directory chosen, every reader takes its files from there,
// names matched without regard to case; the current directory is not
// consulted, and the check says where each file came from.
TEST(list_lookup, a_chosen_directory_takes_the_place_of_the_current_one) {
    temp_dir lists;
    lists.write("sectors.lst", "city~ 1\nEND~\n");
    temp_dir here;  // the current directory from now on
    here.write("SECTORS.LST", "swamp~ 1\nEND~\n");
    here.write("RACES.LST", "human~\nEND~\n");
    const std::string dir = lists.path().string();
    {
        chosen_lists chosen(dir);
        EXPECT_EQ(first_name("SECTORS.LST"), "city");
        EXPECT_EQ(locate_list_file("SECTORS.LST").path, dir + "/sectors.lst");

        headless_start();
        check_list_file("SECTORS.LST", check_phase::values);
        check_list_file("RACES.LST", check_phase::names);
        EXPECT_EQ(headless_output(), "Checking file: SECTORS.LST from " + dir +
                                         "\nChecking file: RACES.LST\n Could not open file.\n");
        EXPECT_EQ(headless_paused_seconds(), 2);
        // A picker's "file missing" still opens nothing from the current
        // directory, even under the file's exact name.
        EXPECT_EQ(read_list_file("RACES.LST", list_kind::names).status, list_status::cannot_open);
    }
    // Back to the current directory.
    EXPECT_EQ(first_name("sectors.lst"), "swamp");
    headless_start();
    check_list_file("SECTORS.LST", check_phase::values);
    EXPECT_EQ(headless_output(), "Checking file: SECTORS.LST\n");
}
