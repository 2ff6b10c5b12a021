// The load and save commands, headless: the file list, the save question,
// the load report, and saves that fail without touching the old file.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "area/writer.h"
#include "platform/screen.h"

namespace {

// Reads the bytes as stored, so CR LF survives for the line-end tests. A file that cannot be
// opened gives an empty string, which fails the comparisons with a saved or old text.
std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Replaces what the file held. The stream is a temporary that closes at the end of the statement,
// so the text is on disk before the next line runs.
void spit(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The names are sorted because readdir gives them in no fixed order. Tests compare the whole list
// with the one expected name, so a temporary file left by a save shows up as an extra entry.
std::vector<std::string> dir_entries(const std::string& dir = ".") {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    while (dirent* e = d ? ::readdir(d) : nullptr) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    if (d) ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// The mask drops the file type bits and keeps the permissions, with the set-id and sticky bits. It
// follows a symbolic link to its target.
mode_t mode_of(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// One mobile record in which only the vnum varies, so a test can tell records apart by vnum alone.
std::string mob(int vnum) {
    return "#" + std::to_string(vnum) +
           "\nm~\nshort~\nlong\n~\nlook\n~\n0 0 0 S\n1 0 0 0d0+0 0d0+0\n0 0\n8 Human~ 1\n";
}

// A small valid area with its records out of vnum order.
std::string area_file(const std::string& name, const char* nl = "\n") {
    // The text starts right at "#AREA", while a saved file starts with an empty line. Tests use
    // that difference to tell a file the writer made from one they put there themselves.
    std::string t = "#AREA " + name + "~\n#MOBILES\n" + mob(1205) + mob(1201) + mob(1203) +
                    "#0\n#ROOMS\n#3001\nA Room~\nIt is a room.\n~\n0 0 1\nS\n#0\n#$\n";
    if (std::string(nl) == "\n") return t;
    std::string out;
    for (char c : t) {
        if (c == '\n') out += nl;
        else out += c;
    }
    return out;
}

// Each test works in a fresh scratch directory made the current one, since the load command lists
// the current directory and the tests use relative names. The fixture clears the area and disarms
// the save fault before each test.
class load_save_test : public ::testing::Test {
protected:
    area_class area;
    std::string dir, old_cwd;

    void SetUp() override {
        // mkdtemp writes the final name over the six X's, so this must be a writable array and not
        // a pointer to a literal.
        char buf[] = "/tmp/qm_load_save_XXXXXX";
        ASSERT_NE(::mkdtemp(buf), nullptr);
        dir = buf;
        char cwd[4096];
        old_cwd = ::getcwd(cwd, sizeof cwd);
        ASSERT_EQ(::chdir(dir.c_str()), 0);
        area.clear_area();
        inject_save_fault(save_step::none, 0);
    }
    void TearDown() override {
        // The fault belongs to no area object and stays armed until it is cleared, so a test that
        // stops at a failed ASSERT would otherwise pass it on to the next one.
        inject_save_fault(save_step::none, 0);
        // Leaves the scratch directory before it is removed, so that the next test's getcwd does
        // not start from a deleted directory.
        ASSERT_EQ(::chdir(old_cwd.c_str()), 0);
        ::chmod(dir.c_str(), 0700);
        // Permissions come back first, because a test may have left a directory that rm could not
        // empty.
        std::string cmd = "chmod -R u+rwx '" + dir + "' && rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    // An area in memory, as if loaded from `name`.
    void have_area(const std::string& name, const std::string& area_string) {
        area.number = 7;
        area.file_name = name;
        area.area_string = area_string;
        // LF is set here because the saves are checked against texts such as "\n#AREA Old~\n",
        // which CR LF would not match.
        area.line_ends = line_end_style::lf;
        // The pointer is not kept: the new record puts itself in the mobile list, where
        // find_mob(700) meets it. Whether 700 is still found tells a test if the old area
        // survived.
        new mob_class(700, loaded);
    }
};

TEST_F(load_save_test, NoAreaFileLeavesTheAreaAlone) {
    spit("notes.txt", "x");
    ::mkdir("folder.are", 0700);   // a directory is no area file
    have_area("mine.are", "Mine");
    // "Snap" records the screen with the message on it, read back as snapshot 0, and "x" is the
    // key that closes the message. No keys left means the command waited for exactly that one.
    headless_start("Snap x");
    EXPECT_EQ(area.load_area(), -1);
    EXPECT_NE(headless_snapshot(0).find("No Area(.are) File in Current Directory"), std::string::npos)
        << headless_snapshot(0);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(area.file_name, "mine.are");
    EXPECT_NE(find_mob(700), nullptr);
}

TEST_F(load_save_test, FileListShowsAreaFilesOfAnyCase) {
    spit("b.are", "");
    spit("A.ARE", "");
    spit("c.are.bak", "");
    ::mkdir("d.are", 0700);
    ASSERT_EQ(::mkfifo("e.Are", 0600), 0);   // no ordinary file either
    have_area("mine.are", "Mine");
    // Esc and the create key leave the list without a change.
    for (auto [keys, result] : {std::pair{"Snap Esc", -1}, std::pair{"c", -2}}) {
        headless_start(keys);
        EXPECT_EQ(area.load_area(), result) << keys;
        EXPECT_EQ(area.file_name, "mine.are");
        EXPECT_NE(find_mob(700), nullptr);
    }
    headless_start("Snap Esc");
    area.load_area();
    std::istringstream rows(headless_snapshot(0));
    std::vector<std::string> row;
    for (std::string line; std::getline(rows, line);) row.push_back(line);
    // Row 20 is read below, so a shorter snapshot has to stop the test here.
    ASSERT_GE(row.size(), 21u);
    // The list window: columns 21..59, rows 6..20, the footer panel below.
    // Rows are UTF-8: the frame glyph stands in column 21, the names from 23.
    EXPECT_EQ(row[7].find("                    \u2551 A.ARE "), 0u) << row[7];
    EXPECT_EQ(row[8].find("                    \u2551 b.are "), 0u) << row[8];
    // The row after the two names is free of any area name: the backup, the directory and the fifo
    // were all left out.
    EXPECT_EQ(row[9].find(".are"), std::string::npos);
    EXPECT_EQ(row[20].find("                    \u2551      Choose Area File to Load"), 0u) << row[20];
    // After the list closes, the screen under it is back.
    EXPECT_EQ(headless_screen().find("A.ARE"), std::string::npos);
}

TEST_F(load_save_test, LoadReadsGuessesTheNumberAndSorts) {
    spit("zone.are", area_file("Zone"));
    headless_start("Enter");
    EXPECT_EQ(area.load_area(), 1);
    EXPECT_EQ(headless_keys_left(), 0);   // nothing to report: no box
    EXPECT_EQ(area.file_name, "zone.are");
    EXPECT_EQ(area.area_string, "Zone");
    // The number is the vnum divided by 100 that the most records share: 1201, 1203 and 1205 give
    // group 12 three records, room 3001 gives group 30 one.
    EXPECT_EQ(area.number, 12);
    std::vector<int> vnums;
    for (mob_class* m = mob_list; m; m = m->next) vnums.push_back(m->vnum);
    EXPECT_EQ(vnums, (std::vector<int>{1201, 1203, 1205}));
}

TEST_F(load_save_test, ReadingIntoAModelThatHoldsRecordsSortsThemAll) {
    // Loading always clears first; reading on top of records still leaves
    // every list sorted and counts every record for the area number.
    for (int v : {9950, 502, 9951}) new mob_class(v, loaded);
    text_input in(area_file("More"));
    read_result r = read_area_contents(area, in);
    ASSERT_TRUE(r.ok) << r.message;
    std::vector<int> vnums;
    for (mob_class* m = mob_list; m; m = m->next) vnums.push_back(m->vnum);
    EXPECT_EQ(vnums, (std::vector<int>{502, 1201, 1203, 1205, 9950, 9951}));
    // Group 12 has three records, group 99 two (9950 and 9951), groups 5 and 30 one each, so 12
    // wins with the earlier records counted in.
    EXPECT_EQ(area.number, 12);
}

TEST_F(load_save_test, TheNumberIsGuessedOverTheListsAsReadBeforeSorting) {
    // Each record read goes to the head of its list, so the guess meets the
    // records of a kind in the reverse of file order: that order breaks ties
    // and picks the ten groups that are counted.
    auto room = [](int v) { return "#" + std::to_string(v) + "\nR~\nD\n~\n0 0 1\nS\n"; };
    auto mobiles = [](std::initializer_list<int> vnums) {
        std::string t = "#MOBILES\n";
        for (int v : vnums) t += mob(v);
        return t + "#0\n";
    };
    // A row holds the blocks between the #AREA line and "#$", and the number expected from them.
    // For mobiles 500 and 700 the list reads 700, 500, and the tie at one record each goes to
    // group 7.
    struct row {
        std::string blocks;
        int expected;
    } rows[] = {
        {mobiles({500, 700}), 7},   // a tie: the later mobile heads the list
        {mobiles({700, 500}), 5},
        // Eleven groups: the first one of the file gets no slot, so the room
        // in group 1 does not make that group the largest.
        {mobiles({100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100}) + "#ROOMS\n" + room(150) + "#0\n",
         11},
        {mobiles({300}) + "#ROOMS\n" + room(400) + "#0\n", 3},   // mobiles come before rooms
        {"#HELPS\n0 a~\ntext~\n0 $~\n", 0},                      // no records
    };
    for (const row& r : rows) {
        // Without this the records of the row before would be counted too.
        area.clear_area();
        text_input in("#AREA G~\n" + r.blocks + "#$\n");
        read_result res = read_area_contents(area, in);
        ASSERT_TRUE(res.ok) << res.message;
        EXPECT_EQ(area.number, r.expected) << r.blocks.substr(0, 60);
    }
}

TEST_F(load_save_test, SaveQuestionBeforeLoading) {
    struct row {
        const char* key;
        int result;
        bool old_saved;
        bool new_loaded;
    };
    // "y" and "n" count in either case: the first saves and then loads, the second loads without
    // saving. Esc and the two unrelated keys call the load off, with nothing saved and nothing
    // replaced.
    for (const row& r : {row{"y", 1, true, true}, row{"Y", 1, true, true}, row{"n", 1, false, true},
                         row{"N", 1, false, true}, row{"Esc", -1, false, false},
                         row{"q", -1, false, false}, row{"Down", -1, false, false}}) {
        // Both files and the area are set up anew in each round, as the round before may have
        // overwritten old.are and loaded new.are.
        area.clear_area();
        spit("new.are", area_file("New"));
        spit("old.are", "untouched");
        have_area("old.are", "Old");
        // The list is sorted, so Enter takes new.are, which stands before old.are. The question
        // comes after that choice, and the snapshot catches it before the answer.
        headless_start(std::string("Enter Snap ") + r.key);
        EXPECT_EQ(area.load_area(), r.result) << r.key;
        EXPECT_NE(headless_snapshot(0).find("Area already Created or Loaded."), std::string::npos);
        EXPECT_NE(headless_snapshot(0).find("Save First(Y/N)?"), std::string::npos);
        EXPECT_EQ(slurp("old.are") != "untouched", r.old_saved) << r.key;
        if (r.old_saved) {
            EXPECT_EQ(slurp("old.are").rfind("\n#AREA Old~\n", 0), 0u);
        }
        EXPECT_EQ(area.file_name, r.new_loaded ? "new.are" : "old.are") << r.key;
        // Mobile 700 exists only in the old area and 1201 only in new.are, so these two checks
        // also catch a load that mixes both areas.
        EXPECT_EQ(find_mob(700) == nullptr, r.new_loaded) << r.key;
        EXPECT_EQ(find_mob(1201) != nullptr, r.new_loaded) << r.key;
    }
}

TEST_F(load_save_test, ASaveFirstThatFailsLoadsNothing) {
    // Answering "y" asks to keep the old area: when it cannot be written,
    // it stays in memory rather than being thrown away.
    spit("new.are", area_file("New"));
    spit("old.are", "the old file");
    have_area("old.are", "Old");
    // The save fails while writing, as on a full disk. The keys after "y" photograph the failure
    // message and close it.
    inject_save_fault(save_step::write, ENOSPC);
    headless_start("Enter y Snap x");
    EXPECT_EQ(area.load_area(), -1);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_NE(headless_snapshot(0).find("Area Not Saved."), std::string::npos) << headless_snapshot(0);
    EXPECT_EQ(slurp("old.are"), "the old file");
    EXPECT_EQ(area.file_name, "old.are");
    EXPECT_NE(find_mob(700), nullptr);
    EXPECT_EQ(find_mob(1201), nullptr);
}

TEST_F(load_save_test, AFileListLongerThanTheTextBufferReachesItsLastFile) {
    // 1200 names of 40 characters and more: four times the text buffer.
    const int files = 1200;
    auto name_of = [](int i) {
        std::string n = std::to_string(i);
        // The zero padding keeps the sorted order equal to the numeric one, so file 1200 comes
        // last: 7 gives "zone_0007_of_...". The padding length holds for numbers of up to four
        // digits.
        return "zone_" + std::string(4 - n.size(), '0') + n + "_of_a_builder_with_long_names.are";
    };
    // Only the last file has an area in it, so the area string "Last" proves that this file was
    // the one read.
    for (int i = 1; i < files; ++i) spit(name_of(i), "");
    spit(name_of(files), area_file("Last"));
    std::string keys;
    // 1200 / 11 + 2 is 111 presses, or 1221 items, more than the list has. The surplus relies on
    // PgDn resting on the last item.
    for (int i = 0; i < files / 11 + 2; ++i) keys += "PgDn ";   // 11 items a page
    headless_start(keys + "Snap Enter");
    EXPECT_EQ(area.load_area(), 1);
    // Only the first 35 characters are looked for, as the list window is narrower than the 42 of
    // the name. The file's number lies within them.
    EXPECT_NE(headless_snapshot(0).find(name_of(files).substr(0, 35)), std::string::npos)
        << headless_snapshot(0);
    EXPECT_EQ(area.file_name, name_of(files));
    EXPECT_EQ(area.area_string, "Last");
}

TEST_F(load_save_test, ReloadingTheCurrentFileAfterSavingReadsWhatWasSaved) {
    spit("cur.are", area_file("Cur"));
    headless_start("Enter");
    ASSERT_EQ(area.load_area(), 1);
    // Vnum 12 is not in the file on disk, so it can only come back if the save reached the file
    // before the load read it.
    auto* added = new mob_class(12, loaded);
    added->short_desc = "added since";
    headless_start("Enter y");
    ASSERT_EQ(area.load_area(), 1);
    ASSERT_NE(find_mob(12), nullptr);
    EXPECT_EQ(find_mob(12)->short_desc, "added since");
}

TEST_F(load_save_test, LoadReportSaysWhatWasKept) {
    // No mobile 306 exists in this file, so its shop line has no owner and must end up in
    // orphan_shops, to be reported and not dropped.
    spit("kept.are", "#AREA K~\n#MOBILES\n" + mob(1201) +
                         "#0\n#SHOPS\n306 1 0 0 0 0 150 50 0 23\n0\n#$\n");
    headless_start("Enter Snap x");
    EXPECT_EQ(area.load_area(), 1);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_NE(headless_snapshot(0).find("Kept 1 lines for absent mobiles"), std::string::npos)
        << headless_snapshot(0);
    ASSERT_EQ(area.orphan_shops.size(), 1u);
}

TEST(load_report_text, FitsTheBoxAndNamesTheFirstVnums) {
    load_report r;
    EXPECT_EQ(load_report_text(r), "");
    r.orphans_kept = 2;
    r.duplicates_last_wins = 13;
    r.unresolved_spells = 5;
    r.duplicate_vnums = 123456;
    // Five duplicates are given but two are named: the last line is 36 characters with M1200 and
    // M1201, and " M3001" would make it 42, over the limit of 39.
    for (int v : {1200, 1201, 3001, 3002, 100000}) r.first_duplicates.push_back({'M', v});
    std::string t = load_report_text(r);
    EXPECT_EQ(t, " Kept 2 lines for absent mobiles\n"
                 " 13 last-wins, 5 unknown spells kept\n"
                 " 123456 duplicate vnums: M1200 M1201");
    std::istringstream lines(t);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 39u) << line;
}

TEST_F(load_save_test, LineEndsOfTheLoadedFileAreKept) {
    for (const char* nl : {"\n", "\r\n"}) {
        area.clear_area();
        spit("style.are", area_file("Style", nl));
        headless_start("Enter");
        ASSERT_EQ(area.load_area(), 1);
        area.save_area();
        std::string saved = slurp("style.are");
        bool crlf = std::string(nl) == "\r\n";
        EXPECT_EQ(saved.find('\r') != std::string::npos, crlf);
        if (crlf) {
            // 1201 comes right after the heading although the file had 1205 first, so the text was
            // written from the sorted list and not copied.
            EXPECT_NE(saved.find("\r\n#MOBILES\r\n#1201\r\n"), std::string::npos);
        }
        // Every line end is of the one style.
        size_t lf = std::count(saved.begin(), saved.end(), '\n');
        size_t cr = std::count(saved.begin(), saved.end(), '\r');
        // As many CRs as LFs for a CR LF file, and none for an LF file. A single line end of the
        // wrong style breaks the count.
        EXPECT_EQ(cr, crlf ? lf : 0u);
    }
}

TEST_F(load_save_test, SaveKeepsThePermissionsOfTheOldFile) {
    spit("perm.are", "old");
    ::chmod("perm.are", 0640);
    have_area("perm.are", "P");
    // An empty key script: this save must go through without asking or showing anything.
    headless_start("");
    area.save_area();
    EXPECT_EQ(mode_of("perm.are"), 0640u);
    EXPECT_EQ(slurp("perm.are").rfind("\n#AREA P~\n", 0), 0u);
    EXPECT_EQ(dir_entries(), std::vector<std::string>{"perm.are"});   // no temporary file left

    // A new file gets the usual mode under the umask.
    mode_t old_mask = ::umask(027);
    area.file_name = "fresh.are";
    area.save_area();
    ::umask(old_mask);
    // The usual 0666 less the umask 027 gives 0640. The umask belongs to the whole process, so it
    // is put back before this check can fail.
    EXPECT_EQ(mode_of("fresh.are"), 0640u);
}

TEST_F(load_save_test, ALargeAreaIsSavedInPiecesAsItsWholeText) {
    // Some megabytes of text go to the file piece by piece; the file must
    // hold the whole text, in either line-end style.
    have_area("large.are", "Large");
    const std::string description(700, 'd');
    for (int v = 1; v <= 6000; ++v) {
        auto* r = new room_class(v, loaded);
        r->title = "Room " + std::to_string(v);
        r->description = description + "\n" + std::to_string(v);
        // Each room leads to the next, and the last one to 6001, which does not exist. The save
        // has to write that exit all the same.
        r->exits[0].to_room = v + 1;
        auto* reset = new reset_class('R');
        reset->arg1 = v;
    }
    // Loading sorts the lists itself, but records made by hand do not pass through it.
    sort_rooms();
    for (line_end_style style : {line_end_style::lf, line_end_style::crlf}) {
        area.line_ends = style;
        // Built again for each style, since the line ends are part of the text the file must
        // match.
        const std::string expected = area.area_text();
        // 6000 descriptions of over 700 characters make more than 4.2 million bytes, above the
        // 3145728 asked for here. A smaller text might not exercise the writing in pieces.
        ASSERT_GT(expected.size(), 3u << 20);
        headless_start("");
        ASSERT_TRUE(area.write_area_file("large.are"));
        // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of text.
        EXPECT_TRUE(slurp("large.are") == expected) << (style == line_end_style::lf ? "LF" : "CR LF");
    }
}

TEST_F(load_save_test, SaveFindsTheFileInAnotherCase) {
    spit("upper.are", "old");
    have_area("UPPER.ARE", "U");
    headless_start("");
    area.save_area();
    // One entry means the save wrote to the file already there and made no second one named
    // UPPER.ARE.
    EXPECT_EQ(dir_entries(), std::vector<std::string>{"upper.are"});
    EXPECT_EQ(slurp("upper.are").rfind("\n#AREA U~\n", 0), 0u);
}

TEST_F(load_save_test, SaveThroughASymbolicLinkReplacesItsTarget) {
    ::mkdir("real", 0700);
    spit("real/target.are", "old");
    ASSERT_EQ(::symlink("real/target.are", "link.are"), 0);
    have_area("link.are", "L");
    headless_start("");
    area.save_area();
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and could not show whether the link had
    // been replaced by an ordinary file.
    ASSERT_EQ(::lstat("link.are", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(slurp("real/target.are").rfind("\n#AREA L~\n", 0), 0u);
    EXPECT_EQ(dir_entries("real"), std::vector<std::string>{"target.are"});
}

TEST_F(load_save_test, FailedSaveLeavesTheOldFileAndSaysWhy) {
    struct row {
        save_step step;
        int error;
        const char* first_line;
        const char* reason;
    };
    // Each row breaks one step of the save with its own error. A failure to create has a different
    // first line from the later three, and the reason is the system's text for the error number.
    for (const row& r : {row{save_step::create, EMFILE, "File Couldn't be Opened.  Not Saved.",
                             "(Too many open files)"},
                         row{save_step::write, ENOSPC, "Write Failed.  Area Not Saved.",
                             "(No space left on device)"},
                         row{save_step::sync, EIO, "Write Failed.  Area Not Saved.",
                             "(Input/output error)"},
                         row{save_step::rename, EXDEV, "Write Failed.  Area Not Saved.",
                             "(Invalid cross-device link)"}}) {
        spit("keep.are", "the old file");
        area.clear_area();
        have_area("keep.are", "New");
        inject_save_fault(r.step, r.error);
        headless_start("Snap x x");   // a second box for the second try below
        area.save_area();
        // The first save uses up "Snap" and one "x", which leaves the second "x" for the box of
        // write_area_file below.
        EXPECT_EQ(headless_keys_left(), 1) << r.reason;
        std::string box = headless_snapshot(0);
        EXPECT_NE(box.find(r.first_line), std::string::npos) << box;
        EXPECT_NE(box.find(r.reason), std::string::npos) << box;
        EXPECT_EQ(slurp("keep.are"), "the old file");
        EXPECT_EQ(dir_entries(), std::vector<std::string>{"keep.are"}) << r.reason;
        // The fault is still armed, so the direct call fails as well, and it reports by its return
        // value besides the box.
        EXPECT_FALSE(area.write_area_file("keep.are"));
        EXPECT_EQ(headless_keys_left(), 0) << r.reason;
        inject_save_fault(save_step::none, 0);
    }
    // Without the fault the same save goes through.
    headless_start("");
    EXPECT_TRUE(area.write_area_file("keep.are"));
    EXPECT_EQ(slurp("keep.are").rfind("\n#AREA New~\n", 0), 0u);
}

// Runs `fn` as an unprivileged user (when the tests run as root, whom file
// permissions do not stop) and returns what it returns.
std::string run_unprivileged(const std::string& dir, const std::function<std::string()>& fn) {
    // An ordinary user is already bound by permissions, so the function runs in this process. As
    // root it runs in a forked child, whose changes to memory are lost: only the returned string
    // comes back, so checks belong in the caller.
    if (::geteuid() != 0) return fn();
    const uid_t nobody = 65534;
    // The scratch directory is handed over first, or the unprivileged child could neither write in
    // it nor change its modes.
    std::string cmd = "chown -R 65534:65534 '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) return "chown failed";
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The group is changed before the user, because after setuid the process no longer has the
        // right to change its group.
        std::string out = (::setgid(nobody) == 0 && ::setuid(nobody) == 0) ? fn() : "setuid failed";
        ssize_t n = ::write(fds[1], out.data(), out.size());
        ::_exit(n == static_cast<ssize_t>(out.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    // Reading ends once no write end is open, which is why the parent closed its own copy first.
    // It drains the pipe before waiting, since a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A crash or a short write in the child is marked in the text, where the caller looks for it.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " [child failed]";
    return out;
}

TEST_F(load_save_test, ReadOnlyPlacesAreRefusedAndTheOldFileStays) {
    // A directory without write permission, and a read-only file in a
    // writable one.
    struct row {
        const char* what;
        mode_t dir_mode;
        mode_t file_mode;
    };
    // The second row needs a check in the save itself: replacing a file by rename asks for write
    // permission on the directory only, so a read-only file would not stop it.
    for (const row& r : {row{"read-only directory", 0555, 0644}, row{"read-only file", 0755, 0444}}) {
        // Opens the directory and the file again after the round before, so that the old text can
        // be written anew.
        ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
        ::chmod("ro.are", 0644);
        spit("ro.are", "the old file");
        ASSERT_EQ(::chmod("ro.are", r.file_mode), 0);
        area.clear_area();
        have_area("ro.are", "New");
        std::string shown = run_unprivileged(dir, [&] {
            ::chmod(dir.c_str(), r.dir_mode);
            headless_start("Snap x");
            area.save_area();
            // The snapshot and the state of the keys travel back as text, because in a forked
            // child the parent's copies never change.
            return headless_snapshot(0) + (headless_keys_left() == 0 ? "" : " [key left]");
        });
        EXPECT_NE(shown.find("File Couldn't be Opened.  Not Saved."), std::string::npos)
            << r.what << "\n" << shown;
        EXPECT_NE(shown.find("(Permission denied)"), std::string::npos) << r.what << "\n" << shown;
        EXPECT_EQ(shown.find("[key left]"), std::string::npos);
        EXPECT_EQ(shown.find("[child failed]"), std::string::npos);
        ::chmod(dir.c_str(), 0755);
        EXPECT_EQ(slurp("ro.are"), "the old file") << r.what;
        // The mode is checked too: a refused save must not have loosened the file's permissions on
        // the way.
        EXPECT_EQ(mode_of("ro.are"), r.file_mode) << r.what;
        EXPECT_EQ(dir_entries(), std::vector<std::string>{"ro.are"}) << r.what;
    }
}

}  // namespace
