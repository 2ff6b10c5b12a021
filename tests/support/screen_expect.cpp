// Rectangle assertions on the headless screen.
#include "support/screen_expect.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "platform/screen.h"

namespace {

// Reads a rectangle of the headless screen as lines of glyphs or of colour digits and compares it
// row by row with an expected grid. Both assertions work alike: they refuse a rectangle that is
// off the screen, split the expected and the actual text into lines, compare the rows the expected
// text has, and pass both grids with their bad-row flags to one report. Columns and rows count
// from 1 throughout. Nothing is cached, so the result reflects the screen at the moment of the
// call.
std::vector<std::string> split_lines(const std::string& s)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t nl = s.find('\n', start);
        // The rest after the last newline is always a line, even an empty one: "" gives one line
        // and "ab\n" gives two, so a closing newline in an expected text counts as one more row.
        if (nl == std::string::npos) {
            lines.push_back(s.substr(start));
            return lines;
        }
        lines.push_back(s.substr(start, nl - start));
        start = nl + 1;
    }
}

// Columns taken by a UTF-8 string: one per code point.
int columns_of(const std::string& s)
{
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. "║" is the three bytes E2
    // 95 91, of which only E2 counts, giving one column.
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string row_label(int y)
{
    char buf[16];
    // Row 7 becomes "  7|". The leading blank is the place where mismatch puts its '>', and the
    // four characters match the indent of the ruler.
    std::snprintf(buf, sizeof buf, " %2d|", y);
    return buf;
}

std::string ruler(int left, int right)
{
    std::string tens = "    ", ones = "    ";
    for (int x = left; x <= right; ++x) {
        // A tens digit stands only over columns divisible by ten: columns 8 to 11 give "  1 "
        // above "8901".
        tens += x % 10 == 0 ? static_cast<char>('0' + (x / 10) % 10) : ' ';
        ones += static_cast<char>('0' + x % 10);
    }
    return tens + "\n" + ones + "\n";
}

std::string attr_text(int left, int top, int right, int bottom)
{
    std::string out;
    for (int y = top; y <= bottom; ++y) {
        if (y > top)
            out += '\n';
        const std::string row = headless_attr_row(y);
        // Columns count from 1 and string positions from 0, hence left - 1. The test keeps substr
        // within the row; a bad column range yields empty rows.
        if (left >= 1 && right <= screen_cols && left <= right)
            out += row.substr(static_cast<size_t>(left - 1), static_cast<size_t>(right - left + 1));
    }
    return out;
}

testing::AssertionResult mismatch(const char* what, int left, int top, int right,
                                  const std::vector<std::string>& want,
                                  const std::vector<std::string>& got,
                                  const std::vector<bool>& bad)
{
    std::string msg = std::string(what) + " of columns " + std::to_string(left) + "-" +
                      std::to_string(right) + " differs (rows marked '>'):\n";
    msg += "expected:\n" + ruler(left, right);
    for (size_t i = 0; i < want.size(); ++i)
        msg += row_label(top + static_cast<int>(i)) + want[i] + "|\n";
    msg += "actual:\n" + ruler(left, right);
    for (size_t i = 0; i < got.size(); ++i) {
        std::string label = row_label(top + static_cast<int>(i));
        // Both grids start at the same top row, so one flag index serves both, but only the actual
        // grid is marked.
        if (i < bad.size() && bad[i])
            label[0] = '>';
        msg += label + got[i] + "|\n";
    }
    return testing::AssertionFailure() << msg;
}

bool valid_rect(int left, int top, int right, int bottom)
{
    return left >= 1 && right <= screen_cols && top >= 1 && bottom <= screen_rows &&
           left <= right && top <= bottom;
}

}  // namespace

std::string screen_text(int left, int top, int right, int bottom)
{
    std::string out;
    for (int y = top; y <= bottom; ++y) {
        if (y > top)
            out += '\n';
        // Coordinates go to con_cell as given, so the rectangle must already be on the screen;
        // screen_text_is checks that before it calls here.
        for (int x = left; x <= right; ++x)
            out += cp437_to_utf8(con_cell(x, y).ch);
    }
    return out;
}

testing::AssertionResult screen_text_is(int left, int top, int right, int bottom,
                                        const std::string& expected)
{
    if (!valid_rect(left, top, right, bottom))
        return testing::AssertionFailure() << "rectangle " << left << "," << top << "-" << right
                                           << "," << bottom << " is not on the screen";
    const int width = right - left + 1;
    std::vector<std::string> want = split_lines(expected);
    if (static_cast<int>(want.size()) > bottom - top + 1)
        return testing::AssertionFailure() << "expected text has " << want.size()
                                           << " lines for " << bottom - top + 1 << " rows";
    std::vector<std::string> got = split_lines(screen_text(left, top, right, bottom));
    // Drops the rows below the last expected line, so they are neither compared nor printed. The
    // line count was checked above, so this can only shrink the list.
    got.resize(want.size());
    std::vector<bool> bad(want.size(), false);
    bool any_bad = false;
    for (size_t i = 0; i < want.size(); ++i) {
        // Width is measured in columns because size() would count a box-drawing glyph as several
        // bytes and pad too little. With width 4, "║a" gets two blanks. A line that is too wide
        // stays as it is and fails the comparison.
        const int cols = columns_of(want[i]);
        if (cols < width)
            want[i] += std::string(static_cast<size_t>(width - cols), ' ');
        bad[i] = want[i] != got[i];
        any_bad = any_bad || bad[i];
    }
    if (any_bad)
        return mismatch("screen text", left, top, right, want, got, bad);
    return testing::AssertionSuccess();
}

testing::AssertionResult screen_attrs_are(int left, int top, int right, int bottom,
                                          const std::string& expected)
{
    if (!valid_rect(left, top, right, bottom))
        return testing::AssertionFailure() << "rectangle " << left << "," << top << "-" << right
                                           << "," << bottom << " is not on the screen";
    const size_t width = static_cast<size_t>(right - left + 1);
    const std::vector<std::string> want = split_lines(expected);
    if (static_cast<int>(want.size()) > bottom - top + 1)
        return testing::AssertionFailure() << "expected colours have " << want.size()
                                           << " lines for " << bottom - top + 1 << " rows";
    std::vector<std::string> got = split_lines(attr_text(left, top, right, bottom));
    got.resize(want.size());
    std::vector<bool> bad(want.size(), false);
    bool any_bad = false;
    for (size_t i = 0; i < want.size(); ++i) {
        // This test comes first because the loop below indexes the actual row with positions of
        // the expected one.
        if (want[i].size() > width) {
            bad[i] = true;
        } else {
            // Only the expected digit is lowered, so the actual row has to hold lowercase hex
            // digits. "3.F" matches a row starting "37f".
            for (size_t c = 0; c < want[i].size(); ++c)
                if (want[i][c] != '.' && std::tolower(static_cast<unsigned char>(want[i][c])) != got[i][c])
                    bad[i] = true;
        }
        any_bad = any_bad || bad[i];
    }
    if (any_bad)
        return mismatch("screen colours", left, top, right, want, got, bad);
    return testing::AssertionSuccess();
}

std::string screen_dump()
{
    std::string out = ruler(1, screen_cols);
    for (int y = 1; y <= screen_rows; ++y)
        out += row_label(y) + headless_row(y) + "|\n";
    return out;
}
