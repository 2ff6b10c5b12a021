// gtest assertions on the headless screen: compare a rectangle's text or
// colours with a literal grid, and show both grids when they differ.
//
//   EXPECT_TRUE(screen_text_is(30, 8, 50, 10,
//                              "╔═══════════════════╗\n"
//                              "║ Create a New Area ║\n"
//                              "║ Load an Area      ║"));
//   EXPECT_TRUE(screen_attrs_are(30, 9, 50, 9, "3ffffffffffffffffff33"));
#pragma once

#include <gtest/gtest.h>

#include <string>

// The text of the rectangle (columns left..right, rows top..bottom) as
// UTF-8 glyphs, one line per row, joined with "\n", trailing blanks kept.
std::string screen_text(int left, int top, int right, int bottom);

// Compares the rectangle's text with `expected`: one line per row, "\n"
// between rows. Each expected line is padded with blanks to the width of
// the rectangle (a glyph counts as one column), so trailing blanks may be
// left out; a line longer than the rectangle is a mismatch. An expected text
// with fewer lines than rows leaves the remaining rows unchecked.
testing::AssertionResult screen_text_is(int left, int top, int right, int bottom,
                                        const std::string& expected);

// Compares the foreground colours of the rectangle (hex digits, one a cell,
// as headless_attr_row) with `expected`, laid out like screen_text_is. A '.'
// in `expected` matches any colour; an expected line shorter than the
// rectangle leaves the rest of its row unchecked.
testing::AssertionResult screen_attrs_are(int left, int top, int right, int bottom,
                                          const std::string& expected);

// The whole screen with row numbers and a column ruler, for messages.
std::string screen_dump();
