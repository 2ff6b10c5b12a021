// The start-up check of the list files.

#include <filesystem>

#include <gtest/gtest.h>

#include "editors/area_files.h"
#include "format/primitives.h"
#include "lists/list_files.h"
#include "ui/fatal.h"
#include "list_fixture.h"

namespace {

const char* const all_files[] = {
    "ACTIONS.LST",  "AFFECTS.LST", "APPLIES.LST",  "DOORS.LST",    "DAMTYPES.LST",
    "ITYPES.LST",   "LIQTYPES.LST", "OBJFLAGS.LST", "RFLAGS.LST",   "SECTORS.LST",
    "WEARLOC.LST",  "WEARFLAG.LST", "SPECFUNS.LST", "RACES.LST",    "SPELLS.LST",
};

std::string checking_lines() {
    std::string s;
    for (const char* f : all_files) s += std::string("Checking file: ") + f + "\n";
    return s;
}

// Writes every list file as a minimal valid one, so a test can replace one.
void write_valid_set(const temp_dir& dir) {
    for (const char* f : all_files) dir.write(f, "Only~ 1\nEND~\n");
    dir.write("SPECFUNS.LST", "spec_fido~\nEND~\n");
    dir.write("RACES.LST", "human~\nEND~\n");
    dir.write("SPELLS.LST", "S bless~ 3\nX\n");
}

}  // namespace

TEST(list_check, shipped_list_files_pass_without_a_message) {
    std::filesystem::current_path(QM_DATA_DIR);
    headless_start();
    EXPECT_FALSE(check_list_files().found);
    EXPECT_EQ(headless_output(), checking_lines());
    EXPECT_EQ(headless_paused_seconds(), 0);
}

TEST(list_check, shipped_files_have_unix_line_ends_and_names_that_fit_their_pickers) {
    const std::string flag_lists = " ACTIONS.LST AFFECTS.LST OBJFLAGS.LST RFLAGS.LST WEARFLAG.LST ";
    const std::string name_lists = " SPECFUNS.LST RACES.LST ";
    for (const char* f : all_files) {
        std::string file = f;
        std::ifstream in(std::string(QM_DATA_DIR) + "/" + file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find('\r'), std::string::npos) << file;
        bool flags = flag_lists.find(" " + file + " ") != std::string::npos;
        bool names = name_lists.find(" " + file + " ") != std::string::npos;
        bool spells = file == "SPELLS.LST";
        list_kind kind = spells ? list_kind::spells
                         : names ? list_kind::names
                         : flags ? list_kind::flags
                                 : list_kind::values;
        list_contents c = parse_list_text(text, kind);
        EXPECT_EQ(c.status, list_status::ok) << file;
        EXPECT_FALSE(c.entries.empty()) << file;
        // Capacity and visible width of the picker that shows the list: flag
        // picker 32 entries of 18 columns, value picker 79 (with "(None)")
        // of 21, name picker 25 columns, spell picker 269 of 35.
        size_t most = flags ? 32 : spells ? 269 : names ? 1000 : 79;
        size_t width = flags ? 18 : spells ? 35 : names ? 25 : 21;
        EXPECT_LE(c.entries.size(), most) << file;
        for (const auto& e : c.entries) EXPECT_LE(e.name.size(), width) << file << ": " << e.name;
        if (flags) {
            for (const auto& e : c.entries) EXPECT_NE(e.flags, 0u) << file << ": " << e.name;
        }
    }
}

TEST(list_check, missing_files_cost_two_seconds_each_and_the_check_goes_on) {
    temp_dir dir;
    write_valid_set(dir);
    std::filesystem::remove(dir.path() / "DOORS.LST");
    std::filesystem::remove(dir.path() / "SPELLS.LST");
    headless_start();
    check_list_files();
    std::string expected = checking_lines();
    auto after = [&](const std::string& line, const std::string& add) {
        expected.insert(expected.find(line) + line.size(), add);
    };
    after("Checking file: DOORS.LST\n", " Could not open file.\n");
    after("Checking file: SPELLS.LST\n", " Could not open file.\n");
    EXPECT_EQ(headless_output(), expected);
    EXPECT_EQ(headless_paused_seconds(), 4);
}

TEST(list_check, file_names_match_whatever_their_case_on_disk) {
    temp_dir dir;
    write_valid_set(dir);
    std::filesystem::rename(dir.path() / "ITYPES.LST", dir.path() / "itypes.lst");
    std::filesystem::rename(dir.path() / "SPELLS.LST", dir.path() / "Spells.Lst");
    headless_start();
    check_list_files();
    EXPECT_EQ(headless_output(), checking_lines());
    EXPECT_EQ(headless_paused_seconds(), 0);
}

// A missing "~" and a missing end mark: reported, paused for, survived.
TEST(list_check, swallowed_line_ends_and_missing_end_marks_are_reported) {
    struct row {
        const char* file;
        const char* content;
        const char* messages;
        int pause;
    } rows[] = {
        // "elf" lacks its "~": the name runs on to dwarf's "~" over one line end.
        {"RACES.LST", "human~\nelf\ndwarf~\nEND~\n",
         " Newline detected(line 2): Missing '~'?\n", 2},
        // Two line ends inside one name: one message each, with the same line.
        {"SPECFUNS.LST", "spec_fido\nspec_guard\nspec_thief~\nEND~\n",
         " Newline detected(line 2): Missing '~'?\n Newline detected(line 2): Missing '~'?\n", 4},
        // A name list without its END.
        {"RACES.LST", "human~\nelf~\n",
         " End of file inside a name(line 2): Missing '~' or end mark?\n", 2},
        // A spell list without its "X".
        {"SPELLS.LST", "S bless~ 3\n",
         " End of file inside a name(line 1): Missing '~' or end mark?\n", 2},
        // A value after the "X" is not read.
        {"SPELLS.LST", "S bless~ 3\nX 12 not~ a list\n", "", 0},
        // CR LF line ends read as one line end each.
        {"RACES.LST", "human~\r\nelf\r\ndwarf~\r\nEND~\r\n",
         " Newline detected(line 2): Missing '~'?\n", 2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.content);
        temp_dir dir;
        write_valid_set(dir);
        dir.write(r.file, r.content);
        headless_start();
        check_list_files();
        std::string expected = checking_lines();
        std::string line = std::string("Checking file: ") + r.file + "\n";
        expected.insert(expected.find(line) + line.size(), r.messages);
        EXPECT_EQ(headless_output(), expected);
        EXPECT_EQ(headless_paused_seconds(), r.pause);
    }
}

// A malformed value ends the program with the fatal report, before the
// screen is set up (nothing is cleared: the check's lines stay).
TEST(list_check, malformed_value_ends_the_program_with_status_1) {
    struct row {
        const char* file;
        const char* content;
        const char* tail;   // output after "Checking file: <file>\n"
        int pause;
    } rows[] = {
        {"AFFECTS.LST", "Blind~ 1\nOdd~ x\nEND~\n", "Flag Value Expected\nLine #1\n\n", 0},
        // Flag lists take no sign, even for a value list that a picker
        // would read as a signed number.
        {"WEARLOC.LST", "None~ -1\nEND~\n", "Flag Value Expected\nLine #0\n\n", 0},
        // The spell list's numbers are checked as flag values too.
        {"SPELLS.LST", "S bless~ 3\nS armor~ +1\nX\n", "Flag Value Expected\nLine #1\n\n", 0},
        // A missing "~" after the last name swallows the END line and leaves
        // no value before the end of the file.
        {"ACTIONS.LST", "Sentinel~ 2\nWimpy\nEND~\n",
         " Newline detected(line 2): Missing '~'?\nFlag Value Expected\nLine #3\n\n", 2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.content);
        temp_dir dir;
        write_valid_set(dir);
        dir.write(r.file, r.content);
        // The check returns the fault; the program reports it and ends.
        child_result c = run_in_child([] {
            const list_fault f = check_list_files();
            if (f.found) fatal_file_error(f.message, f.line, false);
        });
        EXPECT_EQ(c.exit_status, 1);
        std::string expected = checking_lines();
        std::string line = std::string("Checking file: ") + r.file + "\n";
        expected = expected.substr(0, expected.find(line) + line.size()) + r.tail;
        EXPECT_EQ(c.output, expected);
        EXPECT_EQ(c.paused, r.pause);
    }
}

TEST(list_check, phases_steer_what_is_read) {
    temp_dir dir;
    // Read in phase 1 (names only) this is a valid list; in phase 0 the
    // second name would be taken for a value.
    dir.write("NAMES.LST", "alpha~ beta~ END~\n");
    headless_start();
    EXPECT_FALSE(check_list_file("NAMES.LST", check_phase::names).found);
    EXPECT_EQ(headless_output(), "Checking file: NAMES.LST\n");
    const list_fault fault = check_list_file("NAMES.LST", check_phase::values);
    EXPECT_TRUE(fault.found);
    EXPECT_EQ(fault.message, "Flag Value Expected");
    EXPECT_EQ(fault.line, 0);
    // The fault ends the program with its report, before the screen opens.
    child_result c = run_in_child([] {
        const list_fault f = check_list_file("NAMES.LST", check_phase::values);
        if (f.found) fatal_file_error(f.message, f.line, false);
    });
    EXPECT_EQ(c.exit_status, 1);
    EXPECT_EQ(c.output, "Checking file: NAMES.LST\nFlag Value Expected\nLine #0\n\n");
}

// The program itself checks its list files first and stops on a malformed
// value before it takes over the terminal.
TEST(list_check, the_program_stops_before_the_screen_on_a_malformed_value) {
    temp_dir dir;
    dir.write("actions.lst", "Sentinel~ 2\nWimpy~ lots\nEND~\n");
    std::string command = std::string("'") + QM_BINARY + "' </dev/null 2>/dev/null";
    FILE* p = ::popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = ::pclose(p);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(out, "Checking file: ACTIONS.LST\nFlag Value Expected\nLine #1\n\n");
}
