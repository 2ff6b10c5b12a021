// The rows a list screen keeps between showings give the list the same
// text, last item and vnum typing as the list's own pass over the text, and
// a row replaced in place leaves the text as if it were built anew.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen.h"
#include "ui/list_rows.h"
#include "ui/textwin.h"

namespace {

constexpr int L = 10, T = 3, R = 40, B = 12;  // rows of at most 27 characters

class list_rows_test : public ::testing::Test {
protected:
    void SetUp() override { headless_start(); }
};

// What an s_menu made from the text itself shows.
struct scanned {
    std::string text;
    int last;
    bool has_vnums;
};
scanned scan(std::string text) {
    s_menu list(text.data(), L, T, R, B, 3, 7, 14);
    return {list.text, list.last, list.has_vnums};
}

void expect_same_as_scan(list_rows& rows, const std::string& text) {
    const scanned want = scan(text);
    const fitted_list got = rows.fitted();
    EXPECT_EQ(std::string(got.text), want.text) << "text " << testing::PrintToString(text);
    EXPECT_EQ(got.last, want.last) << "text " << testing::PrintToString(text);
    EXPECT_EQ(got.has_vnums, want.has_vnums) << "text " << testing::PrintToString(text);
}

TEST_F(list_rows_test, a_text_taken_whole_is_what_the_list_makes_of_it) {
    const std::vector<std::string> texts = {
        "",
        "\n",
        "a\n",
        "a\n\nb",
        "#3001: the mayor\n#3002: a guard",
        "no vnum\n#12: late vnum",
        "#3001 no colon\n#x: no digits",
        "a name far longer than the window has room for, cut\n#7: ~short",
        "#3000: the mayor -> #3001: The Temple Of Midgaard, a long title\n(None) -> (None)\n",
    };
    for (const std::string& text : texts) {
        list_rows rows(R - L - 3);
        rows.assign(text);
        expect_same_as_scan(rows, text);
    }
}

TEST_F(list_rows_test, entries_added_one_by_one_take_their_first_line) {
    list_rows rows(R - L - 3);
    rows.add("#1: first line\r\nsecond line");
    rows.add("");
    rows.add("#3: a name far longer than the window has room for");
    expect_same_as_scan(rows, "#1: first line\n\n#3: a name far longer than the window has room for");
    EXPECT_EQ(rows.rows(), 3u);
}

TEST_F(list_rows_test, a_replaced_row_leaves_the_text_as_if_built_anew) {
    list_rows rows(R - L - 3);
    rows.assign("#1: one\n#2: two\n#3: three");
    EXPECT_FALSE(rows.replace(1, "#2: two"));
    EXPECT_TRUE(rows.replace(1, "#2: a much longer second name, cut at the edge"));
    expect_same_as_scan(rows, "#1: one\n#2: a much longer second name, cut at the edge\n#3: three");
    EXPECT_TRUE(rows.replace(0, "x"));
    EXPECT_TRUE(rows.replace(2, "#3: 3\nhidden"));
    expect_same_as_scan(rows, "x\n#2: a much longer second name, cut at the edge\n#3: 3");
    EXPECT_EQ(rows.row(2), "#3: 3");
    // The last row that starts with a vnum replaced: no vnum typing then.
    rows.assign("plain\n#5: five");
    rows.replace(1, "plain too");
    expect_same_as_scan(rows, "plain\nplain too");
}

// A list that opens on an entry far down shows the same page whether it
// finds the entry's line itself or is given where the lines start.
TEST_F(list_rows_test, a_list_opened_far_down_shows_the_same_page_either_way) {
    std::string text;
    for (int v = 0; v < 300; ++v) text += (v ? "\n#" : "#") + std::to_string(1000 + v) + ": entry " + std::to_string(v);
    for (int start : {0, 5, 6, 150, 294, 295, 299, 400}) {
        std::string scanned_text = text;
        headless_start("Snap Esc");
        {
            s_menu list(scanned_text.data(), L, T, R, B, 3, 7, 14, "footer", 2);
            list.show();
            list.select(start);
        }
        list_rows rows(R - L - 3);
        rows.assign(text);
        headless_keys("Snap Esc");
        {
            s_menu list(rows.fitted(), L, T, R, B, 3, 7, 14, "footer", 2);
            list.show();
            list.select(start);
        }
        EXPECT_EQ(headless_snapshot(1), headless_snapshot(0)) << "start " << start;
        EXPECT_EQ(headless_snapshot_attrs(1), headless_snapshot_attrs(0)) << "start " << start;
    }
}

}  // namespace
