// The area-wide forms: the file-name rule and probe, creating an area, the
// area header and the "Other Options" menu.
#include <gtest/gtest.h>

#include <string>

#include "area_test_fixture.h"
#include "editors/area_forms.h"

namespace {

// One row of the file-name table. Whether `expected` is null picks both the key script and the
// branch of checks in the test, so a refused row needs a `message`: that branch hands it straight
// to std::string::find, which may not take a null pointer.
struct name_case {
    const char* typed;
    const char* expected;   // nullptr: refused
    const char* message;    // the message box's text when refused
};

// The accepted rows show the rule: the name is cut at its first dot, put in capitals and given
// .ARE, so "a.b.c" becomes A.ARE. Eight characters before the dot pass and nine are too long.
// ".are" has nothing before its dot, and "sub/x" would leave the directory.
const name_case name_cases[] = {
    {"myarea", "MYAREA.ARE", nullptr},
    {"my.txt", "MY.ARE", nullptr},
    {"a.b.c", "A.ARE", nullptr},
    {"abcdefgh", "ABCDEFGH.ARE", nullptr},
    {"abcdefghi", nullptr, "Illegal Filename.  Too Long."},
    {"", nullptr, "Illegal Filename."},
    {".are", nullptr, "Illegal Filename."},
    {"../up", nullptr, "Illegal Filename."},
    {"sub/x", nullptr, "Illegal Filename."},
};

}  // namespace

TEST_F(world_test, FileNamesAreNormalisedProbedAndLeaveNoFileBehind) {
    for (const name_case& c : name_cases) {
        SCOPED_TRACE(c.typed);
        // An accepted name must come back without a box, so its script is empty. A refused one
        // opens a message box: Snap records it as snapshot 0 and Enter closes it.
        headless_start(c.expected ? "" : "Snap Enter");
        opt_string result = check_file_name(std::string(c.typed));
        if (c.expected) {
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(*result, c.expected);
        } else {
            EXPECT_FALSE(result.has_value());
            EXPECT_NE(headless_snapshot(0).find(c.message), std::string::npos) << headless_snapshot(0);
        }
        // Zero keys left means the script was used up; a refusal that opened no box would leave
        // its keys over.
        EXPECT_EQ(headless_keys_left(), 0);
        // The streamed text is evaluated only when the check fails, so front() is not reached on
        // an empty list.
        EXPECT_TRUE(own_files().empty()) << own_files().front();
    }
}

TEST_F(world_test, NoNameAtAllIsRefused) {
    headless_start("Snap Enter");
    EXPECT_FALSE(check_file_name(std::nullopt).has_value());
    EXPECT_NE(headless_snapshot(0).find("Illegal Filename."), std::string::npos);
}

TEST_F(world_test, AnExistingFileIsMatchedWithoutCaseAndNeverTouched) {
    // Lower case on disk, while the typed "MyArea" would normalise to MYAREA.ARE. On a file system
    // that tells case apart those are two files, so the probe has to compare names without case to
    // find this one.
    write_file("myarea.are", "#AREA old~\n#$\n");
    struct answer_case {
        const char* key;
        const char* expected;
    } cases[] = {{"n", nullptr}, {"Esc", nullptr}, {"y", "myarea.are"}, {"Y", "myarea.are"}};
    for (const answer_case& c : cases) {
        SCOPED_TRACE(c.key);
        // One key answers the question: n and Esc refuse the name, y and Y take it. The accepted
        // result is the spelling found on disk, not the capitals a new name gets.
        headless_start(std::string("Snap ") + c.key);
        opt_string result = check_file_name(std::string("MyArea"));
        EXPECT_NE(headless_snapshot(0).find("A File with the Name Already Exsists."), std::string::npos);
        EXPECT_NE(headless_snapshot(0).find("Use Anyway(Y/N)?"), std::string::npos);
        EXPECT_EQ(result.has_value(), c.expected != nullptr);
        // A failed EXPECT does not end the test, so `result` is tested again here before it is
        // dereferenced.
        if (c.expected && result) {
            EXPECT_EQ(*result, c.expected);
        }
        EXPECT_EQ(read_file("myarea.are"), "#AREA old~\n#$\n");
        // Exactly one file: the probe made no MYAREA.ARE beside the old one, whichever way the
        // question was answered.
        EXPECT_EQ(own_files(), std::vector<std::string>{"myarea.are"});
    }
}

TEST_F(world_test, CreateWindowGoldenScreen) {
    // Snapshots count from 0 in the order of the Snap words: 0 is the empty window, 1 the window
    // with both fields filled.
    headless_start("Snap 1 \"12\" Enter 2 \"myarea\" Enter Snap Esc");
    create_area(area);
    EXPECT_EQ(headless_keys_left(), 0);
    const std::string empty = headless_snapshot(0);
    const std::string filled = headless_snapshot(1);
    const char* frame[] = {
        "                         ╔════════════════════════════╗",
        "                         ║                            ║",
        "                         ║ 1. Area Number:            ║",
        "                         ║ 2. Filename:               ║",
        "                         ║                            ║",
        "                         ╚════════════════════════════╝",
    };
    for (int i = 0; i < 6; ++i) EXPECT_EQ(row_of(empty, 10 + i), frame[i]) << "row " << 10 + i;
    EXPECT_EQ(row_of(filled, 12), "                         ║ 1. Area Number: 12         ║");
    EXPECT_EQ(row_of(filled, 13), "                         ║ 2. Filename: MYAREA.ARE    ║");
    // Frame, margin, hot key, label, then the white number field to column 53.
    const std::string attrs = headless_snapshot_attrs(1);
    // One digit a column, from the frame at 26 to the frame at 55: 5 frame, 7 margin, dd the hot
    // key "1.", fourteen 7s for the label, then ten f's for the field in columns 44 to 53.
    EXPECT_EQ(cols(row_of(attrs, 12), 26, 55), "57dd77777777777777ffffffffff75");
    EXPECT_EQ(area.number, 12);
    ASSERT_TRUE(area.file_name.has_value());
    EXPECT_EQ(*area.file_name, "MYAREA.ARE");
    // Creating sets the number and the file name; the area string and the recall stay unset.
    EXPECT_TRUE(area.area_string == std::nullopt);
    EXPECT_EQ(area.recall, no_recall);
}

TEST_F(world_test, CreateAcceptsAreaNumbersUpTo326) {
    // The limit from both sides: 326 and 0 pass, 327 gets a box and leaves -1. In the rows that
    // end at -1 the last Enter closes the notice that follows Esc. The final row shows that a
    // refused number can be typed again: 327, then 300.
    struct number_case {
        const char* keys;
        int number;
        const char* message;   // nullptr: none
    } cases[] = {
        {"1 \"326\" Enter 2 \"a\" Enter Esc", 326, nullptr},
        {"1 \"0\" Enter 2 \"a\" Enter Esc", 0, nullptr},
        {"1 \"327\" Enter Snap Enter 2 \"a\" Enter Esc Enter", -1, "Area Number must be between 0 and 326"},
        // Leaving the number field at once keeps the old "no number", which
        // is out of range as well.
        {"1 Enter Snap Enter 2 \"a\" Enter Esc Enter", -1, "Area Number must be between 0 and 326"},
        {"1 \"327\" Enter Enter 1 \"300\" Enter 2 \"a\" Enter Esc", 300, nullptr},
    };
    for (const number_case& c : cases) {
        SCOPED_TRACE(c.keys);
        // An area left over from the row before would make create_area ask whether to save it
        // first, and that question would take the row's first key.
        area.clear_area();
        headless_start(c.keys);
        create_area(area);
        EXPECT_EQ(headless_keys_left(), 0);
        EXPECT_EQ(area.number, c.number);
        if (c.message) {
            EXPECT_NE(headless_snapshot(0).find(c.message), std::string::npos);
        }
        // Number and name stand or fall together: with the number refused, the name "a" that was
        // typed is dropped as well.
        EXPECT_EQ(area.file_name.has_value(), c.number >= 0);
    }
}

TEST_F(world_test, LeavingCreateWithoutANumberOrNameCreatesNothing) {
    // Each script leaves one of the two fields without a valid value. In the third row the
    // nine-letter name is refused, the second Enter closes that box, and Esc then brings the
    // notice about the area.
    struct leave_case {
        const char* keys;
        const char* message;
    } cases[] = {
        {"2 \"a\" Enter Esc Snap Enter", "Illegal Area Number. Area not Created."},
        {"1 \"12\" Enter Esc Snap Enter", "Illegal Filename. Area not Created."},
        {"1 \"12\" Enter 2 \"abcdefghi\" Enter Enter Esc Snap Enter", "Illegal Filename. Area not Created."},
    };
    for (const leave_case& c : cases) {
        SCOPED_TRACE(c.keys);
        area.clear_area();
        headless_start(c.keys);
        create_area(area);
        EXPECT_EQ(headless_keys_left(), 0);
        // Back at -1 even where 12 had been typed: a half-filled window leaves no trace in the
        // area.
        EXPECT_EQ(area.number, -1);
        EXPECT_FALSE(area.file_name.has_value());
        EXPECT_NE(headless_snapshot(0).find(c.message), std::string::npos) << headless_snapshot(0);
    }
}

TEST_F(world_test, CreatingOverAnAreaAsksFirst) {
    // Rebuilds the same old area before each part, since create_area may have cleared or replaced
    // it. Room 3001 is the mark by which the checks tell whether the old area is still there.
    auto load_old = [&] {
        area.clear_area();
        area.number = 30;
        area.file_name = "OLD.ARE";
        area.add_room(3001);
    };
    // Another key: nothing changes.
    load_old();
    headless_start("Snap x");
    create_area(area);
    EXPECT_NE(headless_snapshot(0).find("Area already Created or Loaded."), std::string::npos);
    EXPECT_NE(headless_snapshot(0).find("Save First(Y/N)?"), std::string::npos);
    EXPECT_EQ(area.number, 30);
    EXPECT_NE(area.find_room(3001), nullptr);

    // "n" and Esc before a number: the old area is gone and no new one made.
    load_old();
    // n drops the old area, Esc leaves the window empty, and Enter closes the notice that no area
    // was created.
    headless_start("n Esc Enter");
    create_area(area);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(area.number, -1);
    EXPECT_EQ(area.find_room(3001), nullptr);
    EXPECT_TRUE(own_files().empty());

    // "y": saved under its own name first, then a new area.
    load_old();
    headless_start("y 1 \"5\" Enter 2 \"new\" Enter Esc");
    create_area(area);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(area.number, 5);
    EXPECT_TRUE(area.rooms.empty());
    // The room's record in OLD.ARE shows that the save ran before the area was cleared; the other
    // order would write a file without it.
    EXPECT_NE(read_file("OLD.ARE").find("#3001"), std::string::npos);

    // "y" when the old area cannot be written: the notice, and the old area
    // stays, since the builder asked to keep it.
    load_old();
    area.file_name = "SUBDIR.ARE";
    // A directory under the file's name makes opening it for writing fail whatever the user's
    // permissions are, which a read-only file would not do for root.
    std::filesystem::create_directory("SUBDIR.ARE");
    headless_start("y Snap Enter");
    create_area(area);
    // The script holds no key for the create window, so control must return right after the
    // notice.
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_NE(headless_snapshot(0).find("File Couldn't be Opened.  Not Saved."), std::string::npos)
        << headless_snapshot(0);
    EXPECT_EQ(area.number, 30);
    EXPECT_NE(area.find_room(3001), nullptr);
}

TEST_F(world_test, AProbeThatCannotCreateTheFileRefusesTheNameAndTouchesNothing) {
    // A directory of that name is no file to ask about, and the probe cannot
    // make one there.
    std::filesystem::create_directory("BUSY.ARE");
    headless_start("Snap Enter");
    EXPECT_FALSE(check_file_name(std::string("busy")).has_value());
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_NE(headless_snapshot(0).find("Illegal Filename."), std::string::npos);
    EXPECT_EQ(headless_snapshot(0).find("Already Exsists"), std::string::npos);
    // A clean-up that removes by name could take this directory too, since it is empty.
    EXPECT_TRUE(std::filesystem::is_directory("BUSY.ARE"));
}

TEST_F(world_test, HeaderGoldenScreenAndNumberLimit) {
    area.number = 12;
    area.area_string = "{ 5 35} Somebody  A Test Area";
    // 327 becomes 310; the area string takes at most 40 characters, typed
    // in front of the old text where the cursor starts.
    headless_start("Snap 2 \"327\" Enter Snap 1 \"ABCDEFGHIJKLMNO\" Enter Esc");
    edit_header(area);
    EXPECT_EQ(headless_keys_left(), 0);
    const std::string s = headless_snapshot(0);
    const char* golden[] = {
        "        ╔══════════════════════════════════════════════════════════════╗",
        "        ║                                                              ║",
        "        ║ 1. Area String: { 5 35} Somebody  A Test Area                ║",
        "        ║ 2. Area Number(For Creates): 12                              ║",
        "        ║                                                              ║",
        "        ╚══════════════════════════════════════════════════════════════╝",
    };
    for (int i = 0; i < 6; ++i) EXPECT_EQ(row_of(s, 10 + i), golden[i]) << "row " << 10 + i;
    // Columns 9 to 40 of the number row: frame, margin, bb for the hot key, the label, and at
    // column 40 the first digit of the number in white.
    EXPECT_EQ(cols(row_of(headless_snapshot_attrs(0), 13), 9, 40), "5dbbdddddddddddddddddddddddddddf");
    EXPECT_EQ(row_of(headless_snapshot(1), 13),
              "        ║ 2. Area Number(For Creates): 310                             ║");
    EXPECT_EQ(area.number, 310);
    // The old string has 29 characters, which leaves room for 11 of the 15 typed: A to K go in and
    // LMNO is dropped.
    EXPECT_EQ(area.area_string, "ABCDEFGHIJK{ 5 35} Somebody  A Test Area");

    // The header accepts 0 to 310; above that the number becomes 310.
    struct number_case {
        const char* typed;
        int number;
    } cases[] = {{"311", 310}, {"310", 310}, {"309", 309}, {"0", 0}, {"999", 310}};
    for (const number_case& c : cases) {
        SCOPED_TRACE(c.typed);
        area.number = 12;
        // No Enter for a message box: unlike the create window, which refuses a number over its
        // limit, the header lowers it without a word.
        headless_start(std::string("2 \"") + c.typed + "\" Enter Esc");
        edit_header(area);
        EXPECT_EQ(headless_keys_left(), 0);
        EXPECT_EQ(area.number, c.number);
    }
}

TEST_F(world_test, HeaderNumberFieldLeftAtOnceHoldsTheOldNumberToTheLimit) {
    // 320 is a number the create window accepts but the header does not. Opening the field and
    // leaving it at once is enough to bring it down to 310.
    area.number = 320;
    headless_start("2 Enter Esc");
    edit_header(area);
    EXPECT_EQ(area.number, 310);
}

TEST_F(world_test, OtherOptionsGoldenScreenAndItsKeys) {
    area.number = 12;
    area.file_name = "OLD.ARE";
    area.add_room(1200);
    // Rotate opens its window (and Esc there turns nothing); a new name
    // replaces the old; Esc leaves.
    headless_start("Snap 3 Snap Esc 1 Del Del Del Del Del Del Del \"fresh\" Enter Snap Esc");
    other_options(area);
    EXPECT_EQ(headless_keys_left(), 0);
    const std::string s = headless_snapshot(0);
    const char* golden[] = {
        "                     ╔════════════════════════════════════╗",
        "                     ║                                    ║",
        "                     ║ 1. Change Filename: OLD.ARE        ║",
        "                     ║ 2. Re-Vnum Area                    ║",
        "                     ║ 3. Rotate Area                     ║",
        "                     ║ 4. Check Area                      ║",
        "                     ║                                    ║",
        "                     ╚════════════════════════════════════╝",
    };
    for (int i = 0; i < 8; ++i) EXPECT_EQ(row_of(s, 10 + i), golden[i]) << "row " << 10 + i;
    // The white field runs on to column 57, past the end of the name.
    EXPECT_EQ(cols(row_of(headless_snapshot_attrs(0), 12), 22, 59), "5dffddddddddddddddddddffffffffffffffd5");
    EXPECT_NE(headless_snapshot(1).find("ROTATE AREA"), std::string::npos);
    EXPECT_NE(headless_snapshot(2).find("FRESH.ARE"), std::string::npos);
    EXPECT_EQ(area.file_name, "FRESH.ARE");
    EXPECT_EQ(area.number, 12);
}

TEST_F(world_test, OtherOptionsWillNotBeLeftWithoutAFileName) {
    area.number = 12;
    area.file_name = "OLD.ARE";
    // A refused name leaves none; Esc then asks for one and the menu stays.
    headless_start("1 Del Del Del Del Del Del Del \"abcdefghi\" Enter Enter Esc Snap Enter "
                   "1 \"ok\" Enter Esc");
    other_options(area);
    // Had Esc left the menu, the keys for "ok" would still be waiting here.
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_NE(headless_snapshot(0).find("You Must Choose a Valid Filename."), std::string::npos);
    EXPECT_EQ(area.file_name, "OK.ARE");
}
