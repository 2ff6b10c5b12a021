// Reading single rows of the headless screen, and a busy background, for the
// window and list tests.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/screen.h"

// The glyphs of columns x1..x2 of row y, as UTF-8.
inline std::string cells_text(int x1, int x2, int y)
{
    std::string s;
    for (int x = x1; x <= x2; ++x)
        s += cp437_to_utf8(con_cell(x, y).ch);
    return s;
}

// The foreground colours of columns x1..x2 of row y, one hex digit a cell.
inline std::string cells_attr(int x1, int x2, int y)
{
    return headless_attr_row(y).substr(static_cast<size_t>(x1 - 1), static_cast<size_t>(x2 - x1 + 1));
}

// Covers the screen with a pattern of characters and colours, so that any
// cell a window fails to restore shows.
inline void fill_screen_pattern()
{
    std::vector<screen_cell> cells;
    for (int y = 1; y <= screen_rows; ++y)
        for (int x = 1; x <= screen_cols; ++x)
            cells.push_back(screen_cell{static_cast<unsigned char>('A' + (x + y) % 26),
                                        static_cast<unsigned char>(1 + (x * 3 + y) % 15)});
    con_put_rect(1, 1, screen_cols, screen_rows, cells.data());
}

// "item 0\nitem 1\n..." with n items and a final line end; `format` takes
// the item's number.
inline std::string numbered_items(int n, const char* format = "item %d")
{
    std::string s;
    char line[64];
    for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, format, i);
        s += line;
        s += '\n';
    }
    return s;
}

// A key script of `key` n times.
inline std::string repeat(const char* key, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += key;
        s += ' ';
    }
    return s;
}
