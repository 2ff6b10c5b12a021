// Shared set-up of the record editor tests: a temporary working directory
// with copies of the shipped list files, the headless screen, and an empty
// model that is cleared again afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <stdlib.h>

#include "area/area.h"
#include "editors/area_forms.h"
#include "editors/forms.h"
#include "editors/area_files.h"
#include "editors/load_save.h"
#include "editors/record_lists.h"
#include "platform/screen.h"
#include "support/list_dir_fixture.h"

class records_test : public list_dir_test {
protected:
    void SetUp() override {
        list_dir_test::SetUp();
        area.number = 30;
    }

    // Replaces (or, with an empty text, removes) a list file of the
    // working directory.
    static void put_list_file(const std::string& name, const std::string& content) {
        std::filesystem::remove(name);
        if (!content.empty()) std::ofstream(name, std::ios::binary) << content;
    }

    // Runs `f` over a key script that must be used up exactly.
    template <class F>
    static void run_keys(const std::string& script, F f) {
        headless_start(script);
        f();
        EXPECT_EQ(headless_keys_left(), 0) << "keys left over in: " << script;
    }
};

// A key script of extended keys (a 0 byte, then the code) whose codes are
// the given bytes, e.g. "!" gives the key that sends 0, 33.
inline std::string extended_keys_with_codes(const std::string& codes) {
    const char* hex = "0123456789abcdef";
    std::string script;
    for (unsigned char c : codes) {
        script += "\"\\x00\\x";
        script += hex[c >> 4];
        script += hex[c & 15];
        script += "\" ";
    }
    return script;
}

// headless_screen() of a blank screen.
inline const std::string blank_text(24, '\n');

// Row y (from 1) of a screen text as headless_screen / headless_snapshot
// give it (rows joined with "\n").
inline std::string screen_row(const std::string& screen, int y) {
    std::size_t pos = 0;
    for (int i = 1; i < y; ++i) {
        pos = screen.find('\n', pos);
        if (pos == std::string::npos) return {};
        ++pos;
    }
    return screen.substr(pos, screen.find('\n', pos) - pos);
}

// A golden screen written as pieces: for each row (from 1), texts placed at
// their columns (from 1; a UTF-8 glyph takes one column). text_screen gives
// the form of headless_screen / headless_snapshot (trailing blanks of each
// row removed, 25 rows joined by "\n"); attr_screen the form of
// headless_snapshot_attrs (80 colour digits a row, `base` where no piece is).
struct piece {
    int column;
    std::string text;
};
using screen_layout = std::map<int, std::vector<piece>>;

inline std::vector<std::string> split_glyphs(const std::string& s) {
    std::vector<std::string> glyphs;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        glyphs.push_back(s.substr(i, n));
        i += n;
    }
    return glyphs;
}

inline std::string compose_row(const std::vector<piece>& pieces, const std::string& base) {
    std::vector<std::string> cells(80, base);
    for (const piece& p : pieces) {
        std::vector<std::string> g = split_glyphs(p.text);
        for (std::size_t i = 0; i < g.size() && p.column - 1 + i < cells.size(); ++i)
            cells[p.column - 1 + i] = g[i];
    }
    std::string row;
    for (const std::string& c : cells) row += c;
    return row;
}

inline std::string text_screen(const screen_layout& layout) {
    std::string out;
    for (int y = 1; y <= 25; ++y) {
        auto it = layout.find(y);
        std::string row = it == layout.end() ? "" : compose_row(it->second, " ");
        row.erase(row.find_last_not_of(' ') + 1);
        out += row;
        if (y < 25) out += '\n';
    }
    return out;
}

inline std::string attr_screen(const screen_layout& layout, char base = '7') {
    std::string out;
    for (int y = 1; y <= 25; ++y) {
        auto it = layout.find(y);
        out += it == layout.end() ? std::string(80, base) : compose_row(it->second, std::string(1, base));
        if (y < 25) out += '\n';
    }
    return out;
}

// n copies of a glyph or text.
inline std::string rep(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The pieces of a framed window on rows top..bottom, columns left..right, in
// frame colour digit `frame` (its inside left to the base colour).
inline void add_frame(screen_layout& text, screen_layout& attrs, int left, int top, int right, int bottom,
                      char frame) {
    int w = right - left - 1;
    text[top].push_back({left, "╔" + rep("═", w) + "╗"});
    text[bottom].push_back({left, "╚" + rep("═", w) + "╝"});
    std::string digits(static_cast<std::size_t>(w + 2), frame);
    attrs[top].push_back({left, digits});
    attrs[bottom].push_back({left, digits});
    for (int y = top + 1; y < bottom; ++y) {
        text[y].push_back({left, "║"});
        text[y].push_back({right, "║"});
        attrs[y].push_back({left, std::string(1, frame)});
        attrs[y].push_back({right, std::string(1, frame)});
    }
}

// A scrolling list's frame with its (invisible) "*MORE*" indicators at the
// start of the list and, when `footer` is given, the footer panel.
// The key hints that a list's footer panel shows on its divider: for a list
// whose entries start with vnums, and for any other.
inline const char* const vnum_list_keys = "Home End, 0-9 vnum, / find";
inline const char* const plain_list_keys = "Home End, / find";

inline void add_list_frame(screen_layout& text, screen_layout& attrs, int left, int top, int right,
                           int bottom, char frame, const char* footer = nullptr, int footer_column = 0,
                           char hot = 'f', const char* keys = nullptr) {
    add_frame(text, attrs, left, top, right, bottom, frame);
    int more = (left + right) / 2 - 3;
    for (int y : {top + 1, bottom - 1}) {
        const char* arrow = y == top + 1 ? "↑" : "↓";
        text[y].push_back({left + 1, arrow});
        text[y].push_back({right - 1, arrow});
        text[y].push_back({more, "*MORE*"});
        attrs[y].push_back({left + 1, "0"});
        attrs[y].push_back({right - 1, "0"});
        attrs[y].push_back({more, "000000"});
    }
    if (!footer) return;
    int w = right - left - 1;
    text[bottom].push_back({left, "╠" + rep("═", w) + "╣"});
    if (keys) {
        // Centred on the divider between blanks, in light grey.
        std::string hint = std::string(" ") + keys + " ";
        int at = left + 1 + (w - static_cast<int>(hint.size())) / 2;
        text[bottom].push_back({at, hint});
        attrs[bottom].push_back({at, std::string(hint.size(), '7')});
    }
    text[bottom + 1].push_back({left, "║"});
    text[bottom + 1].push_back({right, "║"});
    text[bottom + 1].push_back({footer_column, footer});
    text[bottom + 2].push_back({left, "╚" + rep("═", w) + "╝"});
    attrs[bottom + 1].push_back({left, std::string(1, frame)});
    attrs[bottom + 1].push_back({right, std::string(1, frame)});
    attrs[bottom + 1].push_back({footer_column, std::string(std::strlen(footer), hot)});
    attrs[bottom + 2].push_back({left, std::string(static_cast<std::size_t>(w + 2), frame)});
}

// Body lines of a window (with "~" mark-up) from column x, row y: the text
// without the tildes, the marked characters in `hot`, the rest in `body`.
inline void add_body(screen_layout& text, screen_layout& attrs, int x, int y,
                     const std::vector<std::string>& lines, char hot = 'f', char body = '7') {
    for (const std::string& line : lines) {
        std::string plain, colours;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '~' && i + 1 < line.size()) {
                plain += line[++i];
                colours += hot;
            } else {
                plain += line[i];
                colours += body;
            }
        }
        text[y].push_back({x, plain});
        attrs[y].push_back({x, colours});
        ++y;
    }
}

// The text between the first two "║" of a screen row, without the blanks
// around it: an entry of a list window.
inline std::string framed_text(const std::string& row) {
    const std::string bar = "║";
    std::size_t a = row.find(bar);
    if (a == std::string::npos) return {};
    a += bar.size();
    std::size_t b = row.find(bar, a);
    std::string s = row.substr(a, b == std::string::npos ? std::string::npos : b - a);
    std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}
