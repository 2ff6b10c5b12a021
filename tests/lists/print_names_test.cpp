// Printing flag and value names into the walk-through transcript.

#include <gtest/gtest.h>

#include "lists/list_files.h"
#include "list_fixture.h"

namespace {

// What a print leaves on the first console row, and where the cursor ends.
struct printed {
    std::string row1;
    int x, y;
};

// Runs one print from the top left corner and returns what it left. The key script is empty, so a
// print that waited for a key would run it dry and end the test process.
template <class F>
printed capture(F print) {
    headless_start();
    con_goto(1, 1);
    print();
    std::string row = headless_row(1);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
    // erased; the flags 0, mode 1 case relies on this. Trailing blanks a print writes go unseen.
    row.erase(row.find_last_not_of(' ') + 1);
    return {row, con_x(), con_y()};
}

}  // namespace

TEST(print_names, flag_names_in_sentence_and_tag_mode) {
    temp_dir dir;
    // "Late" stands after END, so flag 32 must count as no flag at all.
    dir.write("FLAGS.LST", "Alpha~ 1\nBeta~ 2\nGamma~ 4\nPair~ 8|16\nEND~\nLate~ 32\n");
    struct row {
        uint32_t flags;
        int mode;
        const char* text;
        bool line_end;
    } rows[] = {
        {0, 0, "are... oh, I don't have any of those. *sniff*'.", true},
        {32, 0, "are... oh, I don't have any of those. *sniff*'.", true},  // after END
        {2, 0, "consist of only Beta'.", true},
        {1 | 4, 0, "are Alpha, and Gamma'.", true},
        {1 | 2 | 4, 0, "are Alpha, Beta, and Gamma'.", true},
        {16, 0, "consist of only Pair'.", true},  // one bit of a two-bit entry counts
        {0, 1, "", false},
        {4 | 1 | 8, 1, " [ALPHA] [GAMMA] [PAIR]", false},  // file order, upper case
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        printed p = capture([&] { print_flag_names(r.flags, "flags.lst", r.mode); });
        EXPECT_EQ(p.row1, r.text);
        // Sentence mode ends its line, leaving the cursor at the start of row 2; tag mode stays on
        // row 1.
        if (r.line_end) {
            EXPECT_EQ(p.y, 2);
            EXPECT_EQ(p.x, 1);
        } else {
            EXPECT_EQ(p.y, 1);
        }
    }
}

TEST(print_names, value_names_in_plain_and_tag_mode) {
    temp_dir dir;
    // Two entries share the value 3 to fix which one wins, and -1 checks that values are read as
    // signed.
    dir.write("SECTORS.LST", "Inside~ 0\nDark Forest~ 3\nAgain~ 3\nBelow~ -1\nEND~\n");
    struct row {
        int value;
        int mode;
        const char* text;
    } rows[] = {
        {3, 0, "Dark Forest"},  // the first matching entry
        {3, 1, " <dark forest>"},
        {0, 0, "Inside"},
        {-1, 1, " <below>"},
        {7, 0, "unknown"},
        {7, 1, " <UNKNOWN>"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        printed p = capture([&] { print_value_name(r.value, "sectors.lst", r.mode); });
        EXPECT_EQ(p.row1, r.text);
        EXPECT_EQ(p.y, 1);
    }
}

TEST(print_names, missing_or_broken_files) {
    temp_dir dir;
    // The error goes into the transcript itself, in either mode, without waiting for a key.
    EXPECT_EQ(capture([] { print_flag_names(1, "rflags.lst", 0); }).row1,
              " *File 'rflags.lst' couldn't be opened*");
    EXPECT_EQ(capture([] { print_value_name(1, "doors.lst", 1); }).row1,
              " *File 'doors.lst' couldn't be opened*");
    // Broken files give what was read before the fault, and the program goes on.
    dir.write("DOORS.LST", "No Door~ 0\nDoor~ 1\nOdd~ x\nLate~ 2\nEND~\n");
    EXPECT_EQ(capture([] { print_value_name(1, "doors.lst", 0); }).row1, "Door");
    // "Late" has the value 2, but reading stopped at "Odd", whose value is no number.
    EXPECT_EQ(capture([] { print_value_name(2, "doors.lst", 0); }).row1, "unknown");
    // "Safe" has no closing "~" and is dropped; 9 is 1 + 8, so both complete entries print.
    dir.write("RFLAGS.LST", "Dark~ 1\nIndoors~ 8\nSafe");
    EXPECT_EQ(capture([] { print_flag_names(9, "rflags.lst", 0); }).row1, "are Dark, and Indoors'.");
}
