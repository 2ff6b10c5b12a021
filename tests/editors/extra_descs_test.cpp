// The extra description list and window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records_fixture.h"

namespace {

using extra_descs = records_test;

// The tests play scripted keys into the extra description list and its window, then compare the
// stored screens, the colours and the records left behind. A Snap among the keys stores the screen
// at that moment, and headless_snapshot reads it back by its index from 0. The closing Esc keys
// matter, since the window, the list and a text editor each take one. make_list builds the
// starting list, with a null pointer leaving the keywords unset, and keywords_of turns the result
// back into plain strings.
extra_desc_list make_list(const std::vector<const char*>& keywords) {
    extra_desc_list list;
    for (const char* k : keywords) {
        extra_desc_rec& e = list.emplace_back();
        if (k) e.keywords = k;
    }
    return list;
}

// Unset keywords come out as "<null>", so a comparison can tell them from keywords that hold text.
std::vector<std::string> keywords_of(const extra_desc_list& list) {
    std::vector<std::string> v;
    for (const extra_desc_rec& e : list) v.push_back(e.keywords.value_or("<null>"));
    return v;
}

}  // namespace

TEST_F(extra_descs, ListAndWindowGoldenScreens) {
    extra_desc_list list = make_list({"altar stone", "runes"});
    // The numbers 2 and 10 are the frame and hot key colours, which the colour screens show as the
    // hex digits '2' and 'a'.
    run_keys("Snap Down Enter Snap Esc Esc", [&] { edit_extra_descs(list, 2, 10); });

    screen_layout text, attrs;
    add_list_frame(text, attrs, 21, 6, 59, 20, '2', "Press 'C' to Add an Extra Description", 22, 'a',
                   plain_list_keys);
    text[8].push_back({23, "altar stone"});
    text[9].push_back({23, "runes"});
    // The selection bar is 36 columns wide, from 23 to 58, whatever the length of the entry.
    attrs[8].push_back({23, std::string(36, 'f')});
    EXPECT_EQ(headless_snapshot(0), text_screen(text));
    EXPECT_EQ(headless_snapshot_attrs(0), attr_screen(attrs));

    // The window stands over the list (the list's bar on "runes").
    std::string screen = headless_snapshot(1);
    std::string colours = headless_snapshot_attrs(1);
    EXPECT_EQ(screen_row(screen, 9), std::string(17, ' ') + "╔" + rep("═", 44) + "╗");
    EXPECT_EQ(framed_text(screen_row(screen, 11)), "1. Edit Keywords: runes");
    EXPECT_EQ(framed_text(screen_row(screen, 12)), "2. Edit Description");
    EXPECT_EQ(framed_text(screen_row(screen, 14)), "*. Delete this Extra Desciption");
    // Columns 18 to 63 of the row: frame, blank, two hot cells for "1.", 16 cells of label, the
    // 25-column value field and the frame again.
    EXPECT_EQ(screen_row(colours, 11).substr(17, 46),
              "27aa" + std::string(16, '7') + std::string(25, 'f') + "2");
    EXPECT_EQ(screen_row(colours, 14).substr(19, 2), "aa");   // "*." in the hot colour
}

// Each case ends by comparing the whole list, so a wrong deletion and a lost neighbour both show.
TEST_F(extra_descs, LeavingWithoutKeywordsAsksBeforeDeleting) {
    struct ask_case {
        const char* what;
        std::vector<const char*> start;
        const char* keys;   // in the list
        std::vector<std::string> after;
    };
    // In the first case C adds an entry and opens its window, Esc asks, n returns to the window,
    // Esc asks again, y deletes, and the last Esc leaves the list. Answers count in either letter
    // case.
    const ask_case cases[] = {
        {"new one, Esc then N keeps the window, Y deletes", {"altar"}, "C Esc n Esc y Esc", {"altar"}},
        {"keywords given after N keep it", {"altar"}, "C Esc N 1 \"rune\" Esc Esc Esc", {"altar", "rune"}},
        {"three blanks are no keywords", {"   "}, "Enter Esc Y Esc", {}},
        {"empty keywords", {"altar", "", "runes"}, "Down Enter Esc Y Esc", {"altar", "runes"}},
        {"null keywords of the first", {nullptr, "altar"}, "Enter Esc Y Esc", {"altar"}},
        // The list text then ends in "\n", which starts no further entry:
        // the last record is not offered, and nothing deletes it.
        {"empty keywords of the last are no entry", {"altar", ""}, "Down Enter Esc Esc",
         {"altar", ""}},
        {"star deletes without a question", {"altar", "runes"}, "Enter * Esc", {"runes"}},
    };
    for (const ask_case& c : cases) {
        extra_desc_list list = make_list(c.start);
        run_keys(c.keys, [&] { edit_extra_descs(list, 8, 15); });
        EXPECT_EQ(keywords_of(list), c.after) << c.what;
    }
}

TEST_F(extra_descs, TheQuestionIsShownAndTheWindowStaysOnOtherKeys) {
    extra_desc_rec e;
    // 9 is neither of the results the tests expect, so a result that was never assigned would be
    // noticed.
    int result = 9;
    run_keys("Esc Snap x Esc Snap y", [&] { result = edit_extra_desc(e, 8, 15); });
    // -1 reports that the record is to be deleted. The window is given only the record, so taking
    // it out of a list is up to the caller.
    EXPECT_EQ(result, -1);
    std::string screen = headless_snapshot(0);
    EXPECT_NE(screen_row(screen, 10).find("Extra Description has no Keywords and"), std::string::npos)
        << screen;
    EXPECT_NE(screen_row(screen, 11).find("will be Deleted.  Continue(Y/N)?"), std::string::npos);
    // The second question proves that x only dismissed the first one and left the window open.
    EXPECT_NE(screen_row(headless_snapshot(1), 10).find("Extra Description has no Keywords"),
              std::string::npos);
}

TEST_F(extra_descs, DeletingTheFirstMakesTheSecondTheHead) {
    room_class* r = &area.add_room(3001);
    r->extra_descs = make_list({"altar", "runes", "floor"});
    // The description marks the second record, so the check below shows that the whole record
    // moved up, not just its keywords.
    r->extra_descs[1].description = "the second";
    run_keys("Enter * Esc", [&] { edit_extra_descs(r->extra_descs, 2, 10); });
    EXPECT_EQ(r->extra_descs[0].description, "the second");
    EXPECT_EQ(keywords_of(r->extra_descs), (std::vector<std::string>{"runes", "floor"}));
}

TEST_F(extra_descs, DescriptionIsEditedButNotShown) {
    extra_desc_list list = make_list({"altar"});
    // The first Esc ends the text editor, so the Snap catches the window with the new description
    // already entered.
    run_keys("Enter 2 \"An old altar.\" Esc Snap Esc Esc", [&] { edit_extra_descs(list, 8, 15); });
    EXPECT_EQ(list[0].description, "An old altar.");
    EXPECT_EQ(headless_snapshot(0).find("An old altar."), std::string::npos);
}

TEST_F(extra_descs, WindowGoldenScreenOnABlankScreen) {
    // Copies the record out of a temporary list that is gone after this statement.
    extra_desc_rec e = make_list({"altar stone"})[0];
    run_keys("Snap Esc", [&] { edit_extra_desc(e, 2, 10); });
    screen_layout text, attrs;
    add_frame(text, attrs, 18, 9, 63, 16, '2');
    add_body(text, attrs, 20, 11,
             {"~1~. Edit Keywords:", "~2~. Edit Description", "", "~*~. Delete this Extra Desciption"},
             'a');
    // The label starts in column 20 and takes 18 cells with its blank, which puts the value in
    // column 38. Its field runs 25 columns, up to the frame in column 63.
    text[11].push_back({38, "altar stone"});
    attrs[11].push_back({38, std::string(25, 'f')});
    EXPECT_EQ(headless_snapshot(0), text_screen(text));
    EXPECT_EQ(headless_snapshot_attrs(0), attr_screen(attrs));
    EXPECT_EQ(headless_screen(), blank_text);   // the window is gone again
}

// Extended keys whose codes are the window's hot keys do nothing: no
// editor opens, nothing is deleted, and the window stays until Esc.
TEST_F(extra_descs, ExtendedKeysWithTheCodesOfHotKeysDoNothing) {
    extra_desc_rec e = make_list({"altar"})[0];
    e.description = "An old altar.";
    int result = 9;
    // The extended keys come first and the plain Esc last. Had one of them closed the window, the
    // Snap and Esc would not have reached it.
    run_keys(extended_keys_with_codes("12*\x1b") + "Snap Esc", [&] { result = edit_extra_desc(e, 8, 15); });
    // 0 means the window closed and the record is kept, as opposed to -1 for a deletion.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(e.keywords, "altar");
    EXPECT_EQ(e.description, "An old altar.");
    EXPECT_EQ(headless_snapshot(0).find("Editting"), std::string::npos);
}
