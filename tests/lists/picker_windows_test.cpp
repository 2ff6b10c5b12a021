// What the pickers show while they wait: window, lines, bar, marks, colours.

#include <gtest/gtest.h>

#include "lists/pickers.h"
#include "list_fixture.h"

namespace {

std::string line_of(const std::string& grid, int y) {
    size_t pos = 0;
    for (int i = 1; i < y && pos != std::string::npos; ++i) {
        pos = grid.find('\n', pos);
        if (pos != std::string::npos) ++pos;
    }
    if (pos == std::string::npos) return "";
    return grid.substr(pos, grid.find('\n', pos) - pos);
}

// Columns left..right of row y of a snapshot (text rows have their trailing
// blanks removed, so they are padded back first). Text is UTF-8, so the
// columns are counted in glyphs.
std::string text_cols(int snap, int y, int left, int right) {
    std::string row = line_of(headless_snapshot(snap), y);
    std::string out;
    int col = 1;
    for (size_t i = 0; i < row.size();) {
        size_t len = 1;
        unsigned char c = (unsigned char)row[i];
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
        if (col >= left && col <= right) out += row.substr(i, len);
        i += len;
        ++col;
    }
    for (; col <= right; ++col)
        if (col >= left) out += ' ';
    return out;
}

std::string attr_cols(int snap, int y, int left, int right) {
    return line_of(headless_snapshot_attrs(snap), y).substr(size_t(left - 1), size_t(right - left + 1));
}

std::string padded(const std::string& s, size_t width) { return s + std::string(width - s.size(), ' '); }

std::string frame_top(int width) {
    std::string s = "╔";
    for (int i = 0; i < width - 2; ++i) s += "═";
    return s + "╗";
}

}  // namespace

TEST(picker_windows, value_picker) {
    temp_dir dir;
    std::string long_name(59, 'w');
    dir.write("V.LST", "Zero~ 0\nFive~ 5\n" + long_name + "~ 6\nEND~\n");
    headless_start("Snap Esc");
    EXPECT_EQ(pick_value(5, "v.lst", 3, 11, true), 5);
    ASSERT_EQ(headless_snapshot_count(), 1);
    // Window 28,6 - 52,20: items from column 30, at most 21 columns of them.
    EXPECT_EQ(text_cols(0, 6, 28, 52), frame_top(25));
    EXPECT_EQ(text_cols(0, 8, 28, 52), "║ " + padded("(None)", 21) + " ║");
    EXPECT_EQ(text_cols(0, 9, 28, 52), "║ " + padded("Zero", 21) + " ║");
    EXPECT_EQ(text_cols(0, 10, 28, 52), "║ " + padded("Five", 21) + " ║");
    EXPECT_EQ(text_cols(0, 11, 28, 52), "║ " + std::string(21, 'w') + " ║");
    EXPECT_EQ(text_cols(0, 11, 53, 60), std::string(8, ' '));   // nothing beyond the window
    EXPECT_EQ(text_cols(0, 20, 28, 28), "╚");
    // The frame in the caller's colour, the bar (white) on the current value.
    EXPECT_EQ(attr_cols(0, 9, 28, 52), "3" + std::string(23, '7') + "3");
    EXPECT_EQ(attr_cols(0, 10, 28, 52), "37" + std::string(22, 'f') + "3");
}

TEST(picker_windows, name_picker) {
    temp_dir dir;
    dir.write("RACES.LST", "human~\nelf~\na name wider than the window can show~\nEND~\n");
    headless_start("Snap Esc");
    EXPECT_EQ(pick_name(opt_string("elf"), "races.lst", 4, 12, false), opt_string("elf"));
    // Window 26,6 - 54,20, 25 columns of item text.
    EXPECT_EQ(text_cols(0, 6, 26, 54), frame_top(29));
    EXPECT_EQ(text_cols(0, 8, 26, 54), "║ " + padded("human", 25) + " ║");
    EXPECT_EQ(text_cols(0, 10, 26, 54), "║ " + std::string("a name wider than the win") + " ║");
    EXPECT_EQ(attr_cols(0, 9, 26, 54), "47" + std::string(26, 'f') + "4");
}

TEST(picker_windows, flag_picker_marks_and_toggles) {
    temp_dir dir;
    dir.write("F.LST", "Glow~ 1\nA name of twenty-five ch~ 2\nPair~ 4|8\nEND~\n");
    headless_start("Snap Down Down Enter Snap Esc");
    EXPECT_EQ(pick_flags(1 | 8, "f.lst", 2, 10), 1u);
    ASSERT_EQ(headless_snapshot_count(), 2);
    // Window 29,6 - 52,20; marks in column 31, names from column 33 cut to 18.
    EXPECT_EQ(text_cols(0, 6, 29, 52), frame_top(24));
    EXPECT_EQ(text_cols(0, 8, 29, 52), "║ √ " + padded("Glow", 18) + " ║");
    EXPECT_EQ(text_cols(0, 9, 29, 52), "║   " + std::string("A name of twenty-f") + " ║");
    EXPECT_EQ(text_cols(0, 10, 29, 52), "║ √ " + padded("Pair", 18) + " ║");
    // Marks (and the blank column after them) in light green, the bar on
    // the first entry.
    EXPECT_EQ(attr_cols(0, 8, 31, 31), "a");
    EXPECT_EQ(attr_cols(0, 9, 29, 52), "27aa" + std::string(19, '7') + "2");
    // After Enter on "Pair" (one of its two bits was set) both bits went and
    // the bar stayed on it.
    EXPECT_EQ(text_cols(1, 10, 29, 52), "║   " + padded("Pair", 18) + " ║");
    EXPECT_EQ(attr_cols(1, 10, 33, 51), std::string(19, 'f'));
}

TEST(picker_windows, missing_file_message) {
    temp_dir dir;
    headless_start("Snap x");
    EXPECT_EQ(pick_flags(3, "rflags.lst", 2, 10), 3u);
    EXPECT_EQ(text_cols(0, 11, 21, 59), padded("   Couldn't open file: rflags.lst", 39));
    EXPECT_EQ(attr_cols(0, 11, 24, 24), "c");   // the message box's light red
}
