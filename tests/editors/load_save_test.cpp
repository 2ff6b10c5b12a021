// The load and save commands, headless: the file list, the save question,
// the load report, and saves that fail without touching the old file.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "editors/area_files.h"
#include "editors/load_save.h"
#include "lists/list_files.h"
#include "platform/screen.h"

namespace {

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void spit(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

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

mode_t mode_of(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

std::string mob(int vnum) {
    return "#" + std::to_string(vnum) +
           "\nm~\nshort~\nlong\n~\nlook\n~\n0 0 0 S\n1 0 0 0d0+0 0d0+0\n0 0\n8 Human~ 1\n";
}

// A small valid area with its records out of vnum order.
std::string area_file(const std::string& name, const char* nl = "\n") {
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

class load_save_test : public ::testing::Test {
protected:
    area_class area;
    std::string dir, old_cwd;

    void SetUp() override {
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
        inject_save_fault(save_step::none, 0);
        ASSERT_EQ(::chdir(old_cwd.c_str()), 0);
        ::chmod(dir.c_str(), 0700);
        std::string cmd = "chmod -R u+rwx '" + dir + "' && rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    // An area in memory, as if loaded from `name`.
    void have_area(const std::string& name, const std::string& area_string) {
        area.number = 7;
        area.file_name = name;
        area.area_string = area_string;
        area.line_ends = line_end_style::lf;
        area.add_mob(700);
    }
};

TEST_F(load_save_test, NoAreaFileLeavesTheAreaAlone) {
    spit("notes.txt", "x");
    ::mkdir("folder.are", 0700);   // a directory is no area file
    have_area("mine.are", "Mine");
    headless_start("Snap x");
    EXPECT_EQ(load_area(area), -1);
    EXPECT_NE(headless_snapshot(0).find("No Area(.are) File in Current Directory"), std::string::npos)
        << headless_snapshot(0);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(area.file_name, "mine.are");
    EXPECT_NE(area.find_mob(700), nullptr);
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
        EXPECT_EQ(load_area(area), result) << keys;
        EXPECT_EQ(area.file_name, "mine.are");
        EXPECT_NE(area.find_mob(700), nullptr);
    }
    headless_start("Snap Esc");
    load_area(area);
    std::istringstream rows(headless_snapshot(0));
    std::vector<std::string> row;
    for (std::string line; std::getline(rows, line);) row.push_back(line);
    ASSERT_GE(row.size(), 21u);
    // The list window: columns 21..59, rows 6..20, the footer panel below.
    // Rows are UTF-8: the frame glyph stands in column 21, the names from 23.
    EXPECT_EQ(row[7].find("                    \u2551 A.ARE "), 0u) << row[7];
    EXPECT_EQ(row[8].find("                    \u2551 b.are "), 0u) << row[8];
    EXPECT_EQ(row[9].find(".are"), std::string::npos);
    EXPECT_EQ(row[20].find("                    \u2551      Choose Area File to Load"), 0u) << row[20];
    // After the list closes, the screen under it is back.
    EXPECT_EQ(headless_screen().find("A.ARE"), std::string::npos);
}

TEST_F(load_save_test, LoadReadsGuessesTheNumberAndSorts) {
    spit("zone.are", area_file("Zone"));
    headless_start("Enter");
    EXPECT_EQ(load_area(area), 1);
    EXPECT_EQ(headless_keys_left(), 0);   // nothing to report: no box
    EXPECT_EQ(area.file_name, "zone.are");
    EXPECT_EQ(area.area_string, "Zone");
    EXPECT_EQ(area.number, 12);
    std::vector<int> vnums;
    for (mob_class* m : area.mobs) vnums.push_back(m->vnum);
    EXPECT_EQ(vnums, (std::vector<int>{1201, 1203, 1205}));
}

TEST_F(load_save_test, ReadingIntoAModelThatHoldsRecordsSortsThemAll) {
    // Loading always clears first; reading on top of records still leaves
    // every list sorted and counts every record for the area number.
    for (int v : {9950, 502, 9951}) area.add_mob(v);
    text_input in(area_file("More"));
    read_result r = read_area_contents(area, in);
    ASSERT_TRUE(r.ok) << r.message;
    std::vector<int> vnums;
    for (mob_class* m : area.mobs) vnums.push_back(m->vnum);
    EXPECT_EQ(vnums, (std::vector<int>{502, 1201, 1203, 1205, 9950, 9951}));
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
    for (const row& r : {row{"y", 1, true, true}, row{"Y", 1, true, true}, row{"n", 1, false, true},
                         row{"N", 1, false, true}, row{"Esc", -1, false, false},
                         row{"q", -1, false, false}, row{"Down", -1, false, false}}) {
        area.clear_area();
        spit("new.are", area_file("New"));
        spit("old.are", "untouched");
        have_area("old.are", "Old");
        headless_start(std::string("Enter Snap ") + r.key);
        EXPECT_EQ(load_area(area), r.result) << r.key;
        EXPECT_NE(headless_snapshot(0).find("Area already Created or Loaded."), std::string::npos);
        EXPECT_NE(headless_snapshot(0).find("Save First(Y/N)?"), std::string::npos);
        EXPECT_EQ(slurp("old.are") != "untouched", r.old_saved) << r.key;
        if (r.old_saved) {
            EXPECT_EQ(slurp("old.are").rfind("\n#AREA Old~\n", 0), 0u);
        }
        EXPECT_EQ(area.file_name, r.new_loaded ? "new.are" : "old.are") << r.key;
        EXPECT_EQ(area.find_mob(700) == nullptr, r.new_loaded) << r.key;
        EXPECT_EQ(area.find_mob(1201) != nullptr, r.new_loaded) << r.key;
    }
}

TEST_F(load_save_test, ASaveFirstThatFailsLoadsNothing) {
    // Answering "y" asks to keep the old area: when it cannot be written,
    // it stays in memory rather than being thrown away.
    spit("new.are", area_file("New"));
    spit("old.are", "the old file");
    have_area("old.are", "Old");
    inject_save_fault(save_step::write, ENOSPC);
    headless_start("Enter y Snap x");
    EXPECT_EQ(load_area(area), -1);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_NE(headless_snapshot(0).find("Area Not Saved."), std::string::npos) << headless_snapshot(0);
    EXPECT_EQ(slurp("old.are"), "the old file");
    EXPECT_EQ(area.file_name, "old.are");
    EXPECT_NE(area.find_mob(700), nullptr);
    EXPECT_EQ(area.find_mob(1201), nullptr);
}

TEST_F(load_save_test, AFileListLongerThanTheTextBufferReachesItsLastFile) {
    // 1200 names of 40 characters and more: four times the text buffer.
    const int files = 1200;
    auto name_of = [](int i) {
        std::string n = std::to_string(i);
        return "zone_" + std::string(4 - n.size(), '0') + n + "_of_a_builder_with_long_names.are";
    };
    for (int i = 1; i < files; ++i) spit(name_of(i), "");
    spit(name_of(files), area_file("Last"));
    std::string keys;
    for (int i = 0; i < files / 11 + 2; ++i) keys += "PgDn ";   // 11 items a page
    headless_start(keys + "Snap Enter");
    EXPECT_EQ(load_area(area), 1);
    EXPECT_NE(headless_snapshot(0).find(name_of(files).substr(0, 35)), std::string::npos)
        << headless_snapshot(0);
    EXPECT_EQ(area.file_name, name_of(files));
    EXPECT_EQ(area.area_string, "Last");
}

TEST_F(load_save_test, ReloadingTheCurrentFileAfterSavingReadsWhatWasSaved) {
    spit("cur.are", area_file("Cur"));
    headless_start("Enter");
    ASSERT_EQ(load_area(area), 1);
    auto* added = &area.add_mob(12);
    added->short_desc = "added since";
    headless_start("Enter y");
    ASSERT_EQ(load_area(area), 1);
    ASSERT_NE(area.find_mob(12), nullptr);
    EXPECT_EQ(area.find_mob(12)->short_desc, "added since");
}

TEST_F(load_save_test, LoadReportSaysWhatWasKept) {
    spit("kept.are", "#AREA K~\n#MOBILES\n" + mob(1201) +
                         "#0\n#SHOPS\n306 1 0 0 0 0 150 50 0 23\n0\n#$\n");
    headless_start("Enter Snap x");
    EXPECT_EQ(load_area(area), 1);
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
        ASSERT_EQ(load_area(area), 1);
        save_area(area);
        std::string saved = slurp("style.are");
        bool crlf = std::string(nl) == "\r\n";
        EXPECT_EQ(saved.find('\r') != std::string::npos, crlf);
        if (crlf) {
            EXPECT_NE(saved.find("\r\n#MOBILES\r\n#1201\r\n"), std::string::npos);
        }
        // Every line end is of the one style.
        size_t lf = std::count(saved.begin(), saved.end(), '\n');
        size_t cr = std::count(saved.begin(), saved.end(), '\r');
        EXPECT_EQ(cr, crlf ? lf : 0u);
    }
}

TEST_F(load_save_test, SaveKeepsThePermissionsOfTheOldFile) {
    spit("perm.are", "old");
    ::chmod("perm.are", 0640);
    have_area("perm.are", "P");
    headless_start("");
    save_area(area);
    EXPECT_EQ(mode_of("perm.are"), 0640u);
    EXPECT_EQ(slurp("perm.are").rfind("\n#AREA P~\n", 0), 0u);
    EXPECT_EQ(dir_entries(), std::vector<std::string>{"perm.are"});   // no temporary file left

    // A new file gets the usual mode under the umask. It repeats the
    // records of perm.are beside it, which the game refuses, and the save
    // says so once it is written.
    mode_t old_mask = ::umask(027);
    area.file_name = "fresh.are";
    headless_keys("Snap Esc");
    save_area(area);
    EXPECT_NE(headless_snapshot(0).find("Saved. The game would refuse this area:"), std::string::npos)
        << headless_snapshot(0);
    ::umask(old_mask);
    EXPECT_EQ(mode_of("fresh.are"), 0640u);
}

TEST_F(load_save_test, ALargeAreaIsSavedInPiecesAsItsWholeText) {
    // Some megabytes of text go to the file piece by piece; the file must
    // hold the whole text, in either line-end style.
    have_area("large.are", "Large");
    const std::string description(700, 'd');
    for (int v = 1; v <= 6000; ++v) {
        auto* r = &area.add_room(v);
        r->title = "Room " + std::to_string(v);
        r->description = description + "\n" + std::to_string(v);
        r->exits[0].to_room = v + 1;
        auto* reset = &area.add_reset('R');
        reset->arg1 = v;
    }
    area.sort_rooms();
    for (line_end_style style : {line_end_style::lf, line_end_style::crlf}) {
        area.line_ends = style;
        const std::string expected = area_text(area);
        ASSERT_GT(expected.size(), 3u << 20);
        headless_start("");
        ASSERT_TRUE(save_area_to(area, "large.are"));
        EXPECT_TRUE(slurp("large.are") == expected) << (style == line_end_style::lf ? "LF" : "CR LF");
    }
}

TEST_F(load_save_test, SaveFindsTheFileInAnotherCase) {
    spit("upper.are", "old");
    have_area("UPPER.ARE", "U");
    headless_start("");
    save_area(area);
    EXPECT_EQ(dir_entries(), std::vector<std::string>{"upper.are"});
    EXPECT_EQ(slurp("upper.are").rfind("\n#AREA U~\n", 0), 0u);
}

TEST_F(load_save_test, SaveThroughASymbolicLinkReplacesItsTarget) {
    ::mkdir("real", 0700);
    spit("real/target.are", "old");
    ASSERT_EQ(::symlink("real/target.are", "link.are"), 0);
    have_area("link.are", "L");
    headless_start("");
    save_area(area);
    struct stat st {};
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
        save_area(area);
        EXPECT_EQ(headless_keys_left(), 1) << r.reason;
        std::string box = headless_snapshot(0);
        EXPECT_NE(box.find(r.first_line), std::string::npos) << box;
        EXPECT_NE(box.find(r.reason), std::string::npos) << box;
        EXPECT_EQ(slurp("keep.are"), "the old file");
        EXPECT_EQ(dir_entries(), std::vector<std::string>{"keep.are"}) << r.reason;
        EXPECT_FALSE(save_area_to(area, "keep.are"));
        EXPECT_EQ(headless_keys_left(), 0) << r.reason;
        inject_save_fault(save_step::none, 0);
    }
    // Without the fault the same save goes through.
    headless_start("");
    EXPECT_TRUE(save_area_to(area, "keep.are"));
    EXPECT_EQ(slurp("keep.are").rfind("\n#AREA New~\n", 0), 0u);
}

// Runs `fn` in a child process (as user `uid` of group `gid` with the
// further groups `groups` when `uid` is not -1, which needs root) and
// returns what it returns.
std::string run_in_child(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
                         const std::function<std::string()>& fn) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const bool become = uid == static_cast<uid_t>(-1) ||
                            (::setgroups(groups.size(), groups.data()) == 0 && ::setgid(gid) == 0 &&
                             ::setuid(uid) == 0);
        std::string out = become ? fn() : "setuid failed";
        ssize_t n = ::write(fds[1], out.data(), out.size());
        ::_exit(n == static_cast<ssize_t>(out.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " [child failed]";
    return out;
}

// Runs `fn` as an unprivileged user (when the tests run as root, whom file
// permissions do not stop) and returns what it returns.
std::string run_unprivileged(const std::string& dir, const std::function<std::string()>& fn) {
    if (::geteuid() != 0) return fn();
    const uid_t nobody = 65534;
    std::string cmd = "chown -R 65534:65534 '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) return "chown failed";
    return run_in_child(nobody, nobody, {nobody}, fn);
}

TEST_F(load_save_test, AReadOnlyFileIsRefusedAndStays) {
    spit("ro.are", "the old file");
    ASSERT_EQ(::chmod("ro.are", 0444), 0);
    have_area("ro.are", "New");
    std::string shown = run_unprivileged(dir, [&] {
        headless_start("Snap x");
        save_area(area);
        return headless_snapshot(0) + (headless_keys_left() == 0 ? "" : " [key left]");
    });
    EXPECT_NE(shown.find("File Couldn't be Opened.  Not Saved."), std::string::npos) << shown;
    EXPECT_NE(shown.find("(Permission denied)"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("[key left]"), std::string::npos);
    EXPECT_EQ(shown.find("[child failed]"), std::string::npos);
    EXPECT_EQ(slurp("ro.are"), "the old file");
    EXPECT_EQ(mode_of("ro.are"), 0444u);
    EXPECT_EQ(dir_entries(), std::vector<std::string>{"ro.are"});
}

// ---- what a save keeps of the file ----

struct file_facts {
    ino_t inode;
    uid_t uid;
    gid_t gid;
    mode_t mode;
    nlink_t links;
};

file_facts facts_of(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return {st.st_ino, st.st_uid, st.st_gid, st.st_mode & 07777, st.st_nlink};
}

// "" when the save went through, else its failure as the message box says it.
std::string save_text(const std::string& path, const std::string& text) {
    save_outcome o = write_file_safely(path, text);
    return o.ok ? "" : save_failure_text(o);
}

// What the old file was: the save must keep all of it, and whether it did
// so by a rename (a new inode) or in place.
void expect_kept(const file_facts& before, const std::string& path, bool in_place, const std::string& what) {
    const file_facts after = facts_of(path);
    EXPECT_EQ(after.uid, before.uid) << what;
    EXPECT_EQ(after.gid, before.gid) << what;
    EXPECT_EQ(after.mode, before.mode) << what;
    EXPECT_EQ(after.links, before.links) << what;
    EXPECT_EQ(after.inode == before.inode, in_place) << what;
}

const std::string new_text = "#AREA New~\n" + std::string(4000, 'n') + "\n#$\n";

TEST_F(load_save_test, ASaveKeepsItsOwnFileByARenameAndAFileWithOtherLinksInPlace) {
    ::mkdir("tmp", 0700);
    ASSERT_EQ(::setenv("TMPDIR", (dir + "/tmp").c_str(), 1), 0);
    spit("own.are", "the old file");
    ::chmod("own.are", 0640);
    spit("linked.are", "the old file");
    ::chmod("linked.are", 0604);
    ASSERT_EQ(::link("linked.are", "second.are"), 0);
    const file_facts own = facts_of("own.are"), linked = facts_of("linked.are");

    EXPECT_EQ(save_text("own.are", new_text), "");
    expect_kept(own, "own.are", false, "own file");
    EXPECT_EQ(slurp("own.are"), new_text);

    EXPECT_EQ(save_text("linked.are", new_text), "");
    expect_kept(linked, "linked.are", true, "linked file");
    EXPECT_EQ(slurp("second.are"), new_text);
    // A shorter text leaves nothing of the longer one after it.
    EXPECT_EQ(save_text("second.are", "short"), "");
    EXPECT_EQ(slurp("linked.are"), "short");
    EXPECT_EQ(dir_entries(), (std::vector<std::string>{"linked.are", "own.are", "second.are", "tmp"}));
    EXPECT_EQ(dir_entries("tmp"), std::vector<std::string>{});
    ::unsetenv("TMPDIR");
}

// A shared area directory: builder A's file, writable by their group, is
// saved by builder B of that group. A rename would give the file B's
// owner and group, and A could no longer write it.
TEST_F(load_save_test, AGroupWritableFileSavedByAnotherBuilderKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two builders of one group";
    const uid_t builder_a = 64001, builder_b = 64002;
    const gid_t shared = 64100;
    for (const bool setgid_dir : {false, true}) {
        const std::string what = setgid_dir ? "set-group-ID directory" : "plain directory";
        ASSERT_EQ(::chown(dir.c_str(), builder_a, shared), 0);
        ASSERT_EQ(::chmod(dir.c_str(), setgid_dir ? 02775 : 0775), 0);
        ::unlink("shared.are");
        spit("shared.are", "the old file");
        ASSERT_EQ(::chown("shared.are", builder_a, shared), 0);
        ASSERT_EQ(::chmod("shared.are", 0664), 0);
        const file_facts before = facts_of("shared.are");
        const std::string shown = run_in_child(builder_b, builder_b, {builder_b, shared},
                                               [&] { return save_text(dir + "/shared.are", new_text); });
        EXPECT_EQ(shown, "") << what;
        expect_kept(before, "shared.are", true, what);
        EXPECT_EQ(slurp("shared.are"), new_text) << what;
        EXPECT_EQ(dir_entries(), std::vector<std::string>{"shared.are"}) << what;
    }
    // Root may give the new file any owner: the rename keeps everything.
    const file_facts before = facts_of("shared.are");
    EXPECT_EQ(save_text("shared.are", "by root"), "");
    expect_kept(before, "shared.are", false, "root");
    EXPECT_EQ(slurp("shared.are"), "by root");
}

TEST_F(load_save_test, AWritableFileInAReadOnlyDirectoryIsSavedInPlace) {
    const std::string tmp = dir + "/tmp";
    ::mkdir(tmp.c_str(), 0700);
    ::mkdir("ro", 0755);
    spit("ro/file.are", "the old file");
    const std::string shown = run_unprivileged(dir, [&] {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        ::chmod((dir + "/ro").c_str(), 0555);
        const file_facts before = facts_of(dir + "/ro/file.are");
        std::string r = save_text(dir + "/ro/file.are", new_text);
        const file_facts after = facts_of(dir + "/ro/file.are");
        if (after.inode != before.inode || after.mode != before.mode) r += " [not in place]";
        return r;
    });
    ::chmod("ro", 0755);
    EXPECT_EQ(shown, "");
    EXPECT_EQ(slurp("ro/file.are"), new_text);
    EXPECT_EQ(dir_entries("ro"), std::vector<std::string>{"file.are"});
    // The copy of the old text went to $TMPDIR and is gone again.
    EXPECT_EQ(dir_entries("tmp"), std::vector<std::string>{});
}

// A save in place that fails half way puts the old text back, and when it
// cannot, keeps the copy and says where it is; with no place for a copy it
// does not begin.
TEST_F(load_save_test, AFailedSaveInPlaceLeavesTheOldTextOrItsCopy) {
    ::mkdir("tmp", 0700);
    const std::string old_text = "#AREA Old~\nthe old file\n#$\n";
    const struct {
        const char* what;
        bool read_only_dir;
        save_step step;  // a fault besides the file-size limit
        std::string copy_dir;  // where the kept copy is; "" when none is kept
        std::string shown;
    } cases[] = {
        {"past the size limit", false, save_step::none, "",
         "\n   Write Failed.  Area Not Saved.\n (File too large)"},
        {"and the old text cannot be put back", false, save_step::restore, "./",
         "   Write Failed.  Area Not Saved.\n (File too large)\n Old text in ./file.are.bak-"},
        {"and in a read-only directory", true, save_step::restore, dir + "/tmp/", ""},
        {"no place for a copy", true, save_step::copy, "",
         "\n   Write Failed.  Area Not Saved.\n (No place for a copy of the old file)"},
    };
    for (const auto& c : cases) {
        ::chmod(dir.c_str(), 0755);
        ::chmod("ro", 0755);
        ASSERT_EQ(std::system("rm -rf ro tmp/* file.are link.are"), 0);
        const std::string where = c.read_only_dir ? "ro/file.are" : "file.are";
        ::mkdir("ro", 0755);
        spit(where, old_text);
        ::chmod(where.c_str(), 0666);
        // A second name puts the save in place wherever the file is.
        ASSERT_EQ(::link(where.c_str(), "link.are"), 0);
        const std::string shown = run_unprivileged(dir, [&] {
            if (::chdir(dir.c_str()) != 0) return std::string("cannot enter ") + dir;
            ::setenv("TMPDIR", (dir + "/tmp").c_str(), 1);
            if (c.read_only_dir) ::chmod("ro", 0555);
            ::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit = {1024, 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            inject_save_fault(c.step, EIO);
            save_outcome o = write_file_safely(where, new_text);
            return o.ok ? std::string("saved") : save_failure_text(o) + "|" + o.kept_copy;
        });
        ::chmod("ro", 0755);
        const std::string box = shown.substr(0, shown.find('|'));
        const std::string kept = shown.find('|') == std::string::npos ? "" : shown.substr(shown.find('|') + 1);
        if (c.copy_dir.empty()) {
            EXPECT_EQ(box, c.shown) << c.what;
            EXPECT_EQ(kept, "") << c.what;
            EXPECT_EQ(slurp(where), old_text) << c.what;
        } else {
            // The file is half written; its old text is in the copy, which
            // the box names.
            EXPECT_EQ(kept.rfind(c.copy_dir + "file.are.bak-", 0), 0u) << c.what << ": " << kept;
            EXPECT_EQ(slurp(kept), old_text) << c.what;
            EXPECT_NE(slurp(where), old_text) << c.what;
            if (!c.shown.empty()) {
                EXPECT_EQ(box.rfind(c.shown, 0), 0u) << c.what << "\n" << box;
            }
            ::unlink(kept.c_str());
        }
        const std::vector<std::string> left = c.read_only_dir ? std::vector<std::string>{"file.are"}
                                                               : std::vector<std::string>{"file.are", "link.are", "ro", "tmp"};
        EXPECT_EQ(dir_entries(c.read_only_dir ? "ro" : "."), left) << c.what;
        EXPECT_EQ(dir_entries("tmp"), std::vector<std::string>{}) << c.what;
    }
}

// A text handed on in many pieces is written whole and in order; a write
// that fails at a later piece (here past a file-size limit, in the middle
// of the text) fails the save, and the old file stays with no temporary
// file beside it.
TEST_F(load_save_test, ATextInManyPiecesIsWrittenInOrderAndALateFailureKeepsTheOldFile) {
    const std::string old_text = "#AREA Old~\nthe old file\n#$\n";
    auto piece = [](int i) { return std::string(150000 + i, char('a' + i % 26)) + "\n"; };
    auto produce = [&](const text_sink& sink) {
        for (int i = 0; i < 40; ++i)
            if (!sink(piece(i))) return false;
        return true;
    };
    std::string expected;
    for (int i = 0; i < 40; ++i) expected += piece(i);
    spit("many.are", old_text);
    ASSERT_TRUE(write_file_safely("many.are", produce).ok);
    EXPECT_TRUE(slurp("many.are") == expected);
    EXPECT_EQ(dir_entries(), std::vector<std::string>{"many.are"});

    spit("many.are", old_text);
    const std::string shown = run_unprivileged(dir, [&] {
        if (::chdir(dir.c_str()) != 0) std::_Exit(3);
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = {3u << 20, 3u << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const save_outcome o = write_file_safely("many.are", produce);
        return o.ok ? std::string("saved") : o.reason;
    });
    EXPECT_EQ(shown, std::strerror(EFBIG));
    EXPECT_EQ(slurp("many.are"), old_text);
    EXPECT_EQ(dir_entries(), std::vector<std::string>{"many.are"});
}

// A file the program makes anew (a rescue) takes a name only while nothing
// has it: in a directory others may write to, a link put there in the
// meantime must not lead the text over someone's file.
TEST_F(load_save_test, ANewFileIsNeverWrittenOverAFileOrThroughALink) {
    spit("victim.are", "someone's file");
    ASSERT_EQ(::symlink("victim.are", "link.save"), 0);
    spit("taken.save", "an earlier rescue");
    for (const char* name : {"link.save", "taken.save"}) {
        save_outcome o = write_new_file(name, "the work", 0600);
        EXPECT_FALSE(o.ok) << name;
        EXPECT_EQ(o.error, EEXIST) << name;
    }
    EXPECT_EQ(slurp("victim.are"), "someone's file");
    EXPECT_EQ(slurp("taken.save"), "an earlier rescue");
    struct stat st {};
    ASSERT_EQ(::lstat("link.save", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    const mode_t old_mask = ::umask(0);
    EXPECT_TRUE(write_new_file("free.save", "the work", 0600).ok);
    ::umask(old_mask);
    EXPECT_EQ(slurp("free.save"), "the work");
    EXPECT_EQ(mode_of("free.save"), 0600u);
    EXPECT_EQ(dir_entries(), (std::vector<std::string>{"free.save", "link.save", "taken.save", "victim.are"}));
}

// Extended attributes (ACLs, security labels, a builder's own notes) go
// with the file through a rename.
TEST_F(load_save_test, ASaveKeepsTheExtendedAttributesOfTheFile) {
    spit("x.are", "the old file");
    const char value[] = "reviewed by the head builder";
    if (::setxattr("x.are", "user.qm_note", value, sizeof value - 1, 0) != 0)
        GTEST_SKIP() << "this file system takes no user attributes (" << std::strerror(errno) << ")";
    const file_facts before = facts_of("x.are");
    EXPECT_EQ(save_text("x.are", new_text), "");
    expect_kept(before, "x.are", false, "attribute");
    char got[100] = {};
    const ssize_t n = ::getxattr("x.are", "user.qm_note", got, sizeof got);
    EXPECT_EQ(std::string(got, n > 0 ? size_t(n) : 0), value);
}

}  // namespace
