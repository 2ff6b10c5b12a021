// Shared set-up of the room, reset, shop and area form tests: a temporary
// working directory holding the shipped list files, the headless screen, and
// an empty model that is cleared again afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "area/area.h"
#include "editors/area_forms.h"
#include "editors/forms.h"
#include "editors/area_files.h"
#include "editors/load_save.h"
#include "editors/record_lists.h"
#include "platform/screen.h"
#include "support/list_dir_fixture.h"

class world_test : public list_dir_test {
protected:
    // Names of the files in the working directory other than the list files.
    std::vector<std::string> own_files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir())) {
            std::string ext = entry.path().extension().string();
            if (ext != ".LST") names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static void write_file(const std::string& name, const std::string& content) {
        std::ofstream(name, std::ios::binary) << content;
    }
    static std::string read_file(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// Row y (from 1) of a screen text as headless_screen / headless_snapshot
// give it (rows joined with "\n").
inline std::string row_of(const std::string& screen, int y) {
    std::size_t pos = 0;
    for (int i = 1; i < y; ++i) pos = screen.find('\n', pos) + 1;
    return screen.substr(pos, screen.find('\n', pos) - pos);
}

// A window or editor that a form opens over itself, as one Snap shows it:
// the text on row 8 (a picker's first line, the editor's title) and, when
// `left` is set, the frame colour of the window's top-left corner on row 6.
struct sub_screen_case {
    const char* keys;       // from the form, up to the Snap
    const char* row8_text;
    int left;               // 0: no frame to check
    int frame_color;
};

inline void expect_sub_screen(const sub_screen_case& c, const std::string& screen, const std::string& attrs) {
    EXPECT_NE(row_of(screen, 8).find(c.row8_text), std::string::npos) << row_of(screen, 8);
    if (c.left > 0) {
        // The cells left of the corner are plain text, one byte each.
        EXPECT_EQ(row_of(screen, 6).substr(static_cast<std::size_t>(c.left - 1), 3), "╔") << row_of(screen, 6);
        EXPECT_EQ(row_of(attrs, 6)[static_cast<std::size_t>(c.left - 1)], "0123456789abcdef"[c.frame_color]);
    }
}

// Columns x1..x2 (from 1) of a row of colour digits.
inline std::string cols(const std::string& row, int x1, int x2) {
    if (static_cast<int>(row.size()) < x2) return row.substr(static_cast<std::size_t>(x1 - 1));
    return row.substr(static_cast<std::size_t>(x1 - 1), static_cast<std::size_t>(x2 - x1 + 1));
}
