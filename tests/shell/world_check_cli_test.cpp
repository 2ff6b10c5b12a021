// `quillmark check --world` as a subprocess: every output option on the
// problems of a world, the note on where the game stops, the summary, the
// ways to name the world; AREA.LST read as the game reads it; and `check`
// of several files, whose references among them are no warnings.
#include <cstdlib>

#include "batch_fixture.h"
#include "editors/world_facts.h"

namespace {

// `text` with every `from` made `to`.
std::string replaced_all(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, since `to` may itself contain `from`: turning
    // "keep.are:" into "../keep.are:" would otherwise find the same name again without end. `from`
    // must not be empty, as an empty string matches at each position and the loop would not
    // finish.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// rfind with position 0 can match only at the start, so the rest of a long line is not searched.
// An `s` shorter than `prefix` gives npos, hence false.
bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// This folder lies in the source tree and is shared by the tests, so they read or copy from it and
// make their changes in a temp_dir.
fs::path clean_world() { return fs::path(QM_SOURCE_DIR) / "tests" / "world" / "cases" / "clean"; }

// The clean world of the game's tests with three faults: wood.are's wolf
// of a race the game lacks (logged), a reset of mobile 1199, which no area
// has (the boot stops), besides keep.are's two objects that take their
// level from the mobile of another room (traps).
struct faulty_world {
    faulty_world() {
        copy_lists(dir.path());
        // wood.are is left out of this copy because it is written below, once both of its faults
        // are in the text.
        for (const char* f : {"keep.are", "AREA.LST"}) fs::copy_file(clean_world() / f, dir / f);
        keep = read_file(dir / "keep.are");
        wood = replaced(read_file(clean_world() / "wood.are"), "8 animal~ 0", "8 dragonfly~ 0");
        // The new reset goes in as a line of its own and moves the lines after it down by one.
        // `wood` must therefore hold the text after both edits, exactly as written to disk, or the
        // line numbers worked out from it would not match the command's output.
        wood = replaced(wood, "R 0 1100 2\n", "R 0 1100 2\nM 0 1199 1 1101\n");
        write_file(dir / "wood.are", wood);
    }
    temp_dir dir;
    std::string keep, wood;

    // The four expected lines, without line ends, in the order the command prints them: keep.are
    // before wood.are, and by line within each file. Tests pick them by index, so the order
    // matters: 0 and 1 are the level traps, 2 is the race, 3 is the error that stops the game.
    // Line numbers are looked up in the texts, so an edit to the clean world that only shifts
    // lines needs no change here.
    std::vector<std::string> problems() const {
        return {
            at_line("keep.are", line_of(keep, "O 0 1001 0 1001")) +
                "warning: reset 'O' of object 1001 in room 1001 takes its level from mobile 1001 of the 'M' before "
                "it (line " + std::to_string(line_of(keep, "M 0 1001 1 1002")) +
                "), which stands in room 1002 [reset-level-other-room]",
            at_line("keep.are", line_of(keep, "P 0 1003 0 1001")) +
                "warning: reset 'P' of object 1003 into object 1001 takes its container's level, which came from a "
                "mobile in another room [reset-level-other-room]",
            at_line("wood.are", line_of(wood, "8 dragonfly~")) +
                "warning: mobile 1100 has race 'dragonfly', which no race of the game starts with: the game makes it "
                "a human (the game logs: Load_mobiles: vnum 1100 bad race.) [mob-bad-race]",
            at_line("wood.are", line_of(wood, "M 0 1199")) +
                "error: reset 'M' names mobile 1199, which no area defines: the game stops (Get_mob_index: bad vnum "
                "1199.) [reset-missing-mob]",
        };
    }
    // Unlike the entries of problems(), this text carries its own line end, so that a summary can
    // be appended to it directly. It is expected on the error stream, apart from the problems
    // themselves.
    std::string stops_note() const {
        return "quillmark: note: the game stops first at wood.are:" + std::to_string(line_of(wood, "M 0 1199")) +
               " [reset-missing-mob]\n";
    }
};

}  // namespace

TEST(WorldCheck, ReportsEachProblemOfTheWorldWithTheNoteAndTheSummary) {
    faulty_world w;
    const run_result r = run({"check", "--world"}, w.dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, lines(w.problems()));
    EXPECT_EQ(r.err, w.stops_note() + "2 files, 1 error, 3 warnings\n");
    // The folder named, or its AREA.LST: the files go by their paths.
    fs::create_directory(w.dir / "elsewhere");
    // The first ".." belongs to --lists, the second names the world. Run from a subfolder, the
    // command has to find both through its arguments and not through the current directory.
    const run_result named = run({"check", "--world", "--lists", "..", ".."}, w.dir / "elsewhere");
    EXPECT_EQ(named.status, 1);
    // The colon in the search text limits the change to the file name that opens each line,
    // leaving the messages as they were.
    EXPECT_EQ(named.out, replaced_all(replaced_all(r.out, "keep.are:", "../keep.are:"), "wood.are:", "../wood.are:"));
    const run_result list = run({"check", "--world", "--lists", "..", "../AREA.LST"}, w.dir / "elsewhere");
    EXPECT_EQ(list.out, named.out);
}

TEST(WorldCheck, QuietWerrorAndIgnore) {
    faulty_world w;
    const std::vector<std::string> all = w.problems();
    const struct {
        std::vector<std::string> options;
        // The exit status follows the errors that are left after the options: 1 with at least one,
        // 0 with warnings alone. --werror turns the three warnings into errors, so one error
        // becomes four, while --ignore takes its problems out of the summary's counts too.
        int status;
        // With --quiet the warnings, the note and the summary all go, yet the status stays 1.
        std::string out, err;
    } cases[] = {
        {{"--quiet"}, 1, all[3] + "\n", ""},
        {{"--werror"}, 1, replaced_all(lines(all), ": warning: ", ": error: "),
         w.stops_note() + "2 files, 4 errors, 0 warnings\n"},
        {{"--ignore", "reset-level-other-room"}, 1, lines({all[2], all[3]}),
         w.stops_note() + "2 files, 1 error, 1 warning\n"},
        // The game still stops there; the check, told to leave it out, passes.
        {{"--ignore", "reset-missing-mob,mob-bad-race"}, 0, lines({all[0], all[1]}),
         w.stops_note() + "2 files, 0 errors, 2 warnings\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"check", "--world"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const run_result r = run(args, w.dir.path());
        EXPECT_EQ(r.status, c.status) << c.options[0];
        EXPECT_EQ(r.out, c.out) << c.options[0];
        EXPECT_EQ(r.err, c.err) << c.options[0];
    }
    // An id of the world check is one --ignore knows.
    const run_result typo = run({"check", "--world", "--ignore", "reset-level-other-rom"}, w.dir.path());
    // Status 2 marks a command line that was refused, as against 1 for problems found in the
    // files.
    EXPECT_EQ(typo.status, 2);
    EXPECT_NE(typo.err.find("did you mean 'reset-level-other-room'?"), std::string::npos) << typo.err;
}

TEST(WorldCheck, JsonAndGithub) {
    faulty_world w;
    const run_result json = run({"check", "--world", "--format", "json"}, w.dir.path());
    EXPECT_EQ(json.status, 1);
    const std::vector<std::string> got = output_lines(json.out);
    // Four problems make six lines, one object a line with a line before and after them, so an
    // object's index here is one more than in problems(): got[4] is all[3]. This is an ASSERT
    // because the indexing below would run past the end of a shorter output.
    ASSERT_EQ(got.size(), 6u) << json.out;
    const long m = line_of(w.wood, "M 0 1199");
    EXPECT_EQ(got[4], "{\"file\":\"wood.are\",\"line\":" + std::to_string(m) +
                          ",\"severity\":\"error\",\"id\":\"reset-missing-mob\",\"message\":\"reset 'M' names mobile "
                          "1199, which no area defines: the game stops (Get_mob_index: bad vnum 1199.)\",\"records\":"
                          "[{\"kind\":\"reset\",\"letter\":\"M\",\"position\":3},{\"kind\":\"mobile\",\"vnum\":1199}]}");
    EXPECT_TRUE(starts_with(got[3], "{\"file\":\"wood.are\",\"line\":" + std::to_string(line_of(w.wood, "8 dragonfly~")) +
                                        ",\"severity\":\"warning\",\"id\":\"mob-bad-race\",\"message\":\"mobile 1100"))
        << got[3];
    // The line checks above cannot show that the whole output parses as one array, so python3
    // reads it where it is installed; elsewhere this step is passed over. The script stands in
    // single quotes for the shell and so uses only double quotes inside.
    if (std::system("command -v python3 >/dev/null 2>&1") == 0) {
        write_file(w.dir / "out.json", json.out);
        const std::string probe = "cd '" + w.dir.path().string() +
                                  "' && python3 -c 'import json; p = json.load(open(\"out.json\")); "
                                  "assert [o[\"id\"] for o in p] == [\"reset-level-other-room\", "
                                  "\"reset-level-other-room\", \"mob-bad-race\", \"reset-missing-mob\"]'";
        EXPECT_EQ(std::system(probe.c_str()), 0) << json.out;
    }

    const run_result github = run({"check", "--world", "--format", "github"}, w.dir.path());
    const std::vector<std::string> annotations = output_lines(github.out);
    // This format has no lines around the problems, so the indexes are those of problems() again.
    ASSERT_EQ(annotations.size(), 4u) << github.out;
    EXPECT_EQ(annotations[3], "::error file=wood.are,line=" + std::to_string(m) +
                                  "::reset 'M' names mobile 1199, which no area defines: the game stops "
                                  "(Get_mob_index: bad vnum 1199.) [reset-missing-mob]");
    EXPECT_TRUE(starts_with(annotations[2],
                            "::warning file=wood.are,line=" + std::to_string(line_of(w.wood, "8 dragonfly~")) + "::"))
        << annotations[2];
}

TEST(WorldCheck, AFolderWithoutAreaListBootsItsFilesSortedAndBadUsageIsRefused) {
    faulty_world w;
    const std::vector<std::string> all = w.problems();
    fs::remove(w.dir / "AREA.LST");
    // Sorted, keep.are is first, as in the list: the same problems.
    const run_result r = run({"check", "--world"}, w.dir.path());
    EXPECT_EQ(r.out, lines(w.problems()));
    // The note on the missing list comes before the one on where the game stops, and the summary
    // stays last.
    EXPECT_EQ(r.err, "quillmark: note: no AREA.LST in the current directory: the area files boot in the order of their "
                     "names, as the game's boot script lists them\n" +
                         w.stops_note() + "2 files, 1 error, 3 warnings\n");
    // A file the list names twice: the game reads it twice, and stops at
    // its first mobile, which it has then read before.
    write_file(w.dir / "AREA.LST", "keep.are\nwood.are\nkeep.are\n$\n");
    // --quiet drops the warnings, which leaves the nine duplicates and the reset of mobile 1199.
    const run_result twice = run({"check", "--world", "--quiet"}, w.dir.path());
    const std::vector<std::string> got = output_lines(twice.out);
    // Each record of keep.are once: two mobiles, four objects, three rooms.
    EXPECT_EQ(std::count_if(got.begin(), got.end(),
                            [](const std::string& l) { return l.find("[vnum-duplicate]") != std::string::npos; }),
              9)
        << twice.out;
    // "#1000" alone could also match the heading of room 1000, so the search takes in the mobile's
    // next line. Both line numbers in the message are the same, as the one file is read twice.
    EXPECT_EQ(got.front(), at_line("keep.are", line_of(w.keep, "#1000\nguard")) +
                               "error: mobile 1000 is defined a second time (first in keep.are line " +
                               std::to_string(line_of(w.keep, "#1000\nguard")) +
                               ", as AREA.LST names the file more than once): the game stops (Load_mobiles: vnum "
                               "1000 duplicated.) [vnum-duplicate]");
    // The error of wood.are is expected after the nine of keep.are, although the list names
    // keep.are again after wood.are.
    EXPECT_EQ(got.back(), all[3]);
    fs::remove(w.dir / "AREA.LST");
    // A list file that is not there, named as the world.
    const run_result missing = run({"check", "--world", "NOLIST.LST"}, w.dir.path());
    // A list that cannot be read counts as a problem, reported on the output with status 1, not as
    // bad usage.
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "NOLIST.LST: error: cannot read: No such file or directory [file-unreadable]\n");
    // Two worlds at once, and --world together with --refs, are refused before anything is
    // checked: status 2 and nothing on the output.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"check", "--world", ".", "."}, {"check", "--world", "--refs"}}) {
        const run_result bad = run(args, w.dir.path());
        EXPECT_EQ(bad.status, 2) << args.back();
        EXPECT_EQ(bad.out, "");
    }
}

TEST(WorldCheck, FilesCheckedTogetherResolveTheirReferencesAmongThem) {
    temp_dir dir;
    copy_lists(dir.path());
    // The shop, the special and the reset of keep.are's mobile 1001 stand
    // in another file.
    std::string keep = read_file(clean_world() / "keep.are");
    std::string shop = "#AREA {1 5} X  Shops~\n\n#RESETS\nM 0 1001 1 1000\nS\n\n#SHOPS\n"
                       " 1001  19 0 0 0 0  120 80  0 23\n0\n\n#SPECIALS\nM 1001 spec_thief\nS\n\n#$\n";
    write_file(dir / "keep.are", keep);
    write_file(dir / "shop.are", shop);
    // keep.are lies in the same folder but is not named, so its records do not count. The single
    // reset gives two warnings, one for its mobile and one for its room.
    const run_result alone = run({"check", "--refs", "shop.are"}, dir.path());
    EXPECT_EQ(alone.out, lines({at_line("shop.are", 4) + "warning: reset 'M' names mobile 1001, which the file lacks "
                                                         "[reset-missing-mob]",
                                at_line("shop.are", 4) + "warning: reset 'M' names room 1000, which the file lacks "
                                                         "[reset-missing-room]",
                                at_line("shop.are", 8) + "warning: #SHOPS line for mobile 1001, which the file lacks "
                                                         "(kept as it is) [orphan-shop]",
                                at_line("shop.are", 12) + "warning: #SPECIALS line for mobile 1001, which the file "
                                                          "lacks (kept as it is) [orphan-special]"}));
    // shop.are comes first on purpose of the check: its references point into a file named after
    // it, so they can be resolved only once both files are known.
    const run_result together = run({"check", "--refs", "shop.are", "keep.are"}, dir.path());
    EXPECT_EQ(together.status, 0);
    EXPECT_EQ(together.out, "");
    EXPECT_EQ(together.err, "2 files, 0 errors, 0 warnings\n");
}

TEST(WorldList, IsReadAsTheGameReadsIt) {
    const struct {
        std::string text;
        // A name counts only when some character follows it: "keep.are\n" gives one name,
        // "keep.are" at the very end of the text gives none. Quotes of either kind let a name hold
        // spaces.
        std::vector<std::string> names;
        // True only when a '$' was read with something after it; whatever follows it is ignored.
        bool ended;
        // Counted from 1, the line where reading ended, with 0 for an empty text. A final line end
        // does not open another line: "keep.are\n" gives 1.
        long last_line;
    } cases[] = {
        {"keep.are\nwood.are\n$\n", {"keep.are", "wood.are"}, true, 3},
        {"  keep.are wood.are\n\n$ ignored.are\n", {"keep.are", "wood.are"}, true, 3},
        {"'my keep.are'\n\"wood.are\"\n$\n", {"my keep.are", "wood.are"}, true, 3},
        {"keep.are\n$", {"keep.are"}, false, 2},   // the '$' runs into the end of the text
        {"keep.are\n", {"keep.are"}, false, 1},
        {"keep.are", {}, false, 1},
        {"", {}, false, 0},
        {std::string(160, 'x') + "\n$\n", {}, false, 1},   // a word too long for the game
    };
    for (const auto& c : cases) {
        const world_list l = read_area_list(c.text, "AREA.LST");
        std::vector<std::string> names;
        for (const world_list_entry& e : l.entries) names.push_back(e.name);
        EXPECT_EQ(names, c.names) << c.text;
        EXPECT_EQ(l.ended, c.ended) << c.text;
        EXPECT_EQ(l.last_line, c.last_line) << c.text;
    }
}
