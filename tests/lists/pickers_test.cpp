// The list pickers: results for every way out, capacity limits, missing and
// broken files.

#include <gtest/gtest.h>

#include "editors/area_files.h"
#include "format/primitives.h"
#include "lists/pickers.h"
#include "list_fixture.h"

namespace {

// A value list "E1~ 1 ... En~ n END~".
std::string numbered(int n, int first_value = 1) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "E" + std::to_string(i + 1) + "~ " + std::to_string(first_value + i) + "\n";
    return s + "END~\n";
}

std::string repeat(const std::string& key, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += key + " ";
    return s;
}

}  // namespace

TEST(pick_value, results) {
    temp_dir dir;
    dir.write("V.LST", "Zero~ 0\nFive~ 5\nAlso Five~ 5\nSix~ 6\nEND~\n");
    struct row {
        int current;
        bool with_none;
        const char* keys;
        int result;
    } rows[] = {
        {6, false, "Esc", 6},
        {6, true, "Esc", 6},
        {6, false, "Enter", 6},
        // A later equal entry wins: the bar starts on "Also Five".
        {5, false, "Down Enter", 6},
        {5, false, "Up Enter", 5},
        // "(None)" gives 0; with the current value 0 the bar would start on
        // "(None)", but the file's own 0 entry takes it.
        {0, true, "Down Enter", 5},
        {0, true, "Up Enter", 0},
        // A value not in the file: the bar starts on the first line.
        {99, true, "Enter", 0},
        {99, false, "Enter", 0},
        {99, false, "Down Down Down Enter", 6},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.keys);
        headless_start(r.keys);
        EXPECT_EQ(pick_value(r.current, "v.lst", 3, 11, r.with_none), r.result);
        EXPECT_EQ(headless_keys_left(), 0);
    }
}

TEST(pick_value, lists_at_most_eighty_lines) {
    temp_dir dir;
    dir.write("BIG.LST", numbered(100));
    headless_start(repeat("PgDn", 10) + "Enter");
    EXPECT_EQ(pick_value(1, "big.lst", 3, 11, false), 80);
    headless_start(repeat("PgDn", 10) + "Enter");
    EXPECT_EQ(pick_value(1, "big.lst", 3, 11, true), 79);
}

TEST(pick_value, missing_file_shows_a_message_and_keeps_the_value) {
    temp_dir dir;
    headless_start("x");
    EXPECT_EQ(pick_value(4, "nosuch.lst", 3, 11, true), 4);
    EXPECT_EQ(headless_keys_left(), 0);   // the message box took the key
}

TEST(pick_value, broken_file_offers_the_entries_before_the_fault) {
    temp_dir dir;
    dir.write("B.LST", "One~ 1\nTwo~ 2\nBad~ two\nEND~\n");
    headless_start("Down Down Down Enter");
    EXPECT_EQ(pick_value(0, "b.lst", 3, 11, false), 2);
}

TEST(show_value_name, name_or_unknown) {
    temp_dir dir;
    dir.write("ITYPES.LST", "Light~ 1\nScroll~ 2\nScroll Too~ 2\nEND~\nLate~ 3\n");
    struct row {
        const char* file;
        int value;
        const char* shown;
    } rows[] = {
        {"itypes.lst", 2, "Scroll    "},
        {"itypes.lst", 3, "(Unknown) "},
        {"missing.lst", 1, "(Unknown) "},   // no message box: the script has no key
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.shown);
        headless_start();
        show_value_name(r.value, r.file, 11, 5, 20, 14);
        EXPECT_EQ(headless_row(5).substr(10, 10), r.shown);
        EXPECT_EQ(headless_attr(11, 5), 14);
        EXPECT_EQ(headless_attr(20, 5), 14);
        EXPECT_EQ(headless_attr(21, 5), 7);
    }
}

TEST(pick_name, results) {
    temp_dir dir;
    std::string long_name = "a name that is much wider than the list window shows";
    dir.write("RACES.LST", "Elf~\nelf~\ndwarf~\n" + long_name + "~\nEND~\n");
    struct row {
        opt_string current;
        bool with_none;
        const char* keys;
        opt_string result;
    } rows[] = {
        {"dwarf", true, "Esc", "dwarf"},
        {std::nullopt, true, "Esc", std::nullopt},
        {"dwarf", true, "Enter", "dwarf"},
        // The match is exact: "elf" finds the second line, not "Elf".
        {"elf", false, "Enter", "elf"},
        {"elf", false, "Up Enter", "Elf"},
        {"ELF", false, "Enter", "Elf"},   // no match: the first line
        // "(None)" returns no name at all.
        {"dwarf", true, "Up Up Up Enter", std::nullopt},
        {std::nullopt, true, "Enter", std::nullopt},
        {std::nullopt, false, "Enter", "Elf"},
        // Names come back in full, whatever the window shows of them.
        {std::nullopt, true, "Down Down Down Down Enter", long_name},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.keys);
        headless_start(r.keys);
        EXPECT_EQ(pick_name(r.current, "races.lst", 3, 11, r.with_none), r.result);
        EXPECT_EQ(headless_keys_left(), 0);
    }
}

TEST(pick_name, missing_file_and_over_long_names) {
    temp_dir dir;
    headless_start("Esc");
    EXPECT_EQ(pick_name(opt_string("orc"), "races.lst", 3, 11, true), opt_string("orc"));
    dir.write("SPECFUNS.LST", std::string(90, 's') + "~\nEND~\n");
    headless_start("Enter");
    EXPECT_EQ(pick_name(std::nullopt, "specfuns.lst", 3, 11, false), std::string(59, 's'));
}

TEST(pick_name, reads_its_file_afresh_and_takes_one_without_its_end) {
    temp_dir dir;
    // No END and no "~" after the last name: the names before it are offered.
    dir.write("RACES.LST", "human~\nelf~\ngnome");
    headless_start("Down Down Down Enter");
    EXPECT_EQ(pick_name(std::nullopt, "races.lst", 3, 11, false), opt_string("elf"));
    // A file changed while the program runs counts from its next use.
    dir.write("RACES.LST", "orc~\nEND~\n");
    headless_start("Enter");
    EXPECT_EQ(pick_name(std::nullopt, "races.lst", 3, 11, false), opt_string("orc"));
}

TEST(pick_flags, toggling) {
    temp_dir dir;
    dir.write("F.LST", "One~ 1\nBoth~ 2|4\nEight~ 8\nEND~\n");
    struct row {
        uint32_t flags;
        const char* keys;
        uint32_t result;
    } rows[] = {
        {9, "Esc", 9},
        {0, "Enter Esc", 1},
        {1, "Enter Esc", 0},
        // Enter twice on one entry gives the word back.
        {9, "Enter Enter Esc", 9},
        // A two-bit entry with one bit set: both go.
        {2 | 8, "Down Enter Esc", 8},
        {0, "Down Enter Esc", 6},
        // The bar stays on the item just toggled.
        {0, "Down Enter Down Enter Esc", 14},
        // Bits that no entry names stay as they are.
        {0x80000000u, "Enter Esc", 0x80000001u},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.keys);
        headless_start(r.keys);
        EXPECT_EQ(pick_flags(r.flags, "f.lst", 3, 11), r.result);
        EXPECT_EQ(headless_keys_left(), 0);
    }
}

TEST(pick_flags, holds_thirty_two_entries) {
    temp_dir dir;
    std::string s;
    for (int i = 0; i < 40; ++i)
        s += "Bit" + std::to_string(i) + "~ " + std::to_string(1u << (i % 32)) + "\n";
    dir.write("F.LST", s + "END~\n");
    // The bar cannot go past the 32nd entry, bit 31.
    headless_start(repeat("PgDn", 5) + "Down Enter Esc");
    EXPECT_EQ(pick_flags(0, "f.lst", 3, 11), 0x80000000u);
}

TEST(pick_flags, missing_and_empty_files) {
    temp_dir dir;
    headless_start("x");
    EXPECT_EQ(pick_flags(5, "nosuch.lst", 3, 11), 5u);
    dir.write("E.LST", "END~\n");
    headless_start("Enter");
    EXPECT_EQ(pick_flags(5, "e.lst", 3, 11), 5u);
}
