// The names of set flags and of a value as the forms show them.

#include <gtest/gtest.h>

#include "lists/pickers.h"
#include "list_fixture.h"

TEST(flag_names_text, names_the_entries_the_picker_marks) {
    temp_dir dir;
    dir.write("FLAGS.LST", "Alpha~ 1\nBeta~ 2\nStay in Area~ 4\nPair~ 8|16\nEND~\nLate~ 32\n");
    struct row {
        uint32_t flags;
        const char* text;
    } rows[] = {
        {0, "(None)"},
        {2, "Beta"},
        {4 | 1, "Alpha, Stay in Area"},   // file order, names as written
        {16, "Pair"},                     // one bit of a two-bit entry counts
        {8 | 16, "Pair"},
        {32, "(Unknown - 32)"},           // after END: no entry names it
        {1 | 64 | 128, "Alpha, (Unknown - 192)"},
        {0x80000000u, "(Unknown - 2147483648)"},
    };
    for (const row& r : rows) EXPECT_EQ(flag_names_text(r.flags, "flags.lst"), r.text) << r.flags;
    // Without the file nothing is named, but the bits still show.
    EXPECT_EQ(flag_names_text(5, "missing.lst"), "(Unknown - 5)");
    EXPECT_EQ(flag_names_text(0, "missing.lst"), "(None)");
}

TEST(flag_names_text, takes_only_the_entries_the_picker_holds) {
    temp_dir dir;
    std::string text;
    for (int i = 0; i < 33; ++i) text += "F" + std::to_string(i) + "~ " + std::to_string(1u << (i % 32)) + "\n";
    text += "END~\n";
    dir.write("MANY.LST", text);
    // The 33rd entry repeats bit 0; the picker stops at 32 entries.
    EXPECT_EQ(flag_names_text(1, "many.lst"), "F0");
}

TEST(value_name, names_a_value_or_says_unknown) {
    temp_dir dir;
    dir.write("TYPES.LST", "Light~ 1\nScroll~ 2\nEND~\n");
    EXPECT_EQ(value_name(2, "types.lst"), "Scroll");
    EXPECT_EQ(value_name(3, "types.lst"), "(Unknown)");
    EXPECT_EQ(value_name(1, "missing.lst"), "(Unknown)");
}
