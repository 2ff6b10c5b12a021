// `quillmark check` as a subprocess: the problems of area files and list
// files with their lines and ids, the output formats, the filters, the
// summary, colour, and folders.
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <regex>

#include "batch_fixture.h"

namespace {

// The area with one of each thing the load keeps or notices: a spell the
// spell list lacks (object 1202), a shop, a special and a game for mobile
// 1299, which the file lacks, second special and game lines for mobiles of
// the file, and room 1201 twice.
std::string noticing_area() {
    // Each edit anchors on a piece of tiny_area's own text, so changing that sample can stop an
    // anchor from matching here, and noticed() must follow whatever is inserted.
    std::string text = tiny_area;
    text = replaced(text, "8~ cure light~ ~ ~", "8~ frobnicate~ ~ ~");
    // The new lines go directly under the #SPECIALS heading, ahead of the area's own "M 1200
    // spec_guard". The order matters: the last line for a mobile counts, so spec_thief becomes the
    // replaced line and carries the warning, while spec_guard is the one its message points to.
    text = replaced(text, "0\n\n\n#SPECIALS\n",
                    "1299  10 0 0 0 0  120 80  0 23\n0\n\n\n#SPECIALS\nM 1299 spec_fido\nM 1200 spec_thief\n");
    // The anchor runs from the last room's "S" through the closing "#0" to "#RESETS", which ties
    // it to the end of the rooms and not to another block's "#0". The second room 1201 thus
    // follows the first one.
    text = replaced(text, "S\n#0\n\n\n#RESETS", "S\n#1201\nThe Hall Again~\nA hall.\n~\n12 8 0\nS\n#0\n\n\n#RESETS");
    // Two lines for mobile 1201 stand in order here, game_seven and then game_high_dice, so the
    // first is the replaced one. The line for 1299 names a mobile without a record.
    text = replaced(text, "#$\n",
                    "#GAMES\nM 1299 game_u_l_t~ 0 0 0\nM 1201 game_seven~ 1 2 3\nM 1201 game_high_dice~ 1 2 3\nS\n\n#$\n");
    return text;
}

// The warnings of noticing_area() in warn.are, in the order printed: by line.
std::vector<std::string> noticed(const std::string& text) {
    const std::string f = "warn.are";
    // These two are the lines that win. They appear inside the messages, while the warnings
    // themselves sit at the earlier lines that lose.
    const long special = line_of(text, "M 1200 spec_guard");
    const long game = line_of(text, "M 1201 game_high_dice");
    // Seven entries, and the tests below count on that number: one each of unknown-spell,
    // duplicate-vnum, orphan-shop, orphan-special and orphan-game, and two of
    // mobile-line-repeated. The duplicate room is reported once, at its second record, with both
    // lines named in the message.
    return {
        at_line(f, line_of(text, "#1202\n")) +
            "warning: object 1202 value 1 names spell 'frobnicate', which the spell list lacks (the text is "
            "kept) [unknown-spell]",
        at_line(f, line_of(text, "#1201\nThe Hall Again")) + "warning: room vnum 1201 is used by 2 records (lines " +
            std::to_string(line_of(text, "#1201\nThe Hall~")) + " and " +
            std::to_string(line_of(text, "#1201\nThe Hall Again")) + ") [duplicate-vnum]",
        at_line(f, line_of(text, "1299  10")) +
            "warning: #SHOPS line for mobile 1299, which the file lacks (kept as it is) [orphan-shop]",
        at_line(f, line_of(text, "M 1299 spec_fido")) +
            "warning: #SPECIALS line for mobile 1299, which the file lacks (kept as it is) [orphan-special]",
        at_line(f, line_of(text, "M 1200 spec_thief")) + "warning: #SPECIALS line for mobile 1200 (a guard), which line " +
            std::to_string(special) + " replaces (the last one counts) [mobile-line-repeated]",
        at_line(f, line_of(text, "M 1299 game_u_l_t")) +
            "warning: #GAMES line for mobile 1299, which the file lacks (kept as it is) [orphan-game]",
        at_line(f, line_of(text, "M 1201 game_seven")) + "warning: #GAMES line for mobile 1201 (a clerk), which line " +
            std::to_string(game) + " replaces (the last one counts) [mobile-line-repeated]",
    };
}

// The area with dangling references for --refs: an exit and an exit key
// into the file's own block that lead nowhere, a container key likewise,
// resets naming records the file lacks, and an exit to room 3001 of another
// area, which is no warning.
std::string dangling_area() {
    std::string text = tiny_area;
    // On this exit line the second number is the key and the third the room: key 1200 becomes 1210
    // and room 1201 becomes 1205. One edited line therefore gives two warnings, exit-missing-key
    // and exit-missing-room.
    text = replaced(text, "1 1200 1201\n", "1 1210 1205\n");
    text = replaced(text, "50~ 5~ 1200~ 0~", "50~ 5~ 1211~ 0~");
    // The M line lacks both its mobile 1250 and its room 1298, so it gives two warnings at the
    // same line. Object 3005 is reported although the exit to room 3001 is not: a reset gets no
    // allowance for numbers of another area.
    text = replaced(text, "E 0 1200 1 0  * a brass key\n",
                    "E 0 1200 1 0  * a brass key\nG 0 1299 1\nM 0 1250 1 1298\nG 0 3005 1\n");
    text = replaced(text, "D 0 1200 0 1  * The Gate\n", "D 0 1200 0 1  * The Gate\nR 0 1207 2\n");
    return text;
}

std::vector<std::string> dangling(const std::string& text) {
    const std::string f = "refs.are";
    // Both exit warnings use the line of the "D0" heading, not the line further down that holds
    // the numbers.
    const long exit = line_of(text, "D0\n");
    // Eight warnings ordered by line. Where two share a line, the order is fixed too: an exit's
    // room comes before its key, and a reset's mobile before its room.
    return {
        at_line(f, line_of(text, "#1201\nchest")) +
            "warning: object 1201 has key 1211, which the file lacks [container-missing-key]",
        at_line(f, exit) + "warning: room 1200 north exit leads to room 1205, which the file lacks [exit-missing-room]",
        at_line(f, exit) + "warning: room 1200 north exit has key 1210, which the file lacks [exit-missing-key]",
        at_line(f, line_of(text, "G 0 1299")) + "warning: reset 'G' names object 1299, which the file lacks [reset-missing-obj]",
        at_line(f, line_of(text, "M 0 1250")) + "warning: reset 'M' names mobile 1250, which the file lacks [reset-missing-mob]",
        at_line(f, line_of(text, "M 0 1250")) + "warning: reset 'M' names room 1298, which the file lacks [reset-missing-room]",
        at_line(f, line_of(text, "G 0 3005")) + "warning: reset 'G' names object 3005, which the file lacks [reset-missing-obj]",
        at_line(f, line_of(text, "R 0 1207")) + "warning: reset 'R' names room 1207, which the file lacks [reset-missing-room]",
    };
}

}  // namespace

TEST(BatchCheck, ASoundFilePrintsOnlyTheSummary) {
    temp_dir dir;
    copy_lists(dir.path());
    write_file(dir / "tiny.are", tiny_area);
    write_file(dir / "hand.are", hand_written_tiny());
    run_result r = run({"check", "--refs", "tiny.are", "hand.are"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    // Problems go to standard output and the summary to standard error, so a run without problems
    // leaves the output empty while the counts still appear.
    EXPECT_EQ(r.err, "2 files, 0 errors, 0 warnings\n");
    // --quiet: not even that.
    run_result quiet = run({"check", "-q", "tiny.are"}, dir.path());
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out + quiet.err, "");
}

TEST(BatchCheck, ReaderFaultsNameTheFileAndLine) {
    struct case_t {
        const char* text;
        const char* line;
    };
    const case_t cases[] = {
        {"#AREA {1 5} X  Y~\n\n#BOGUS\n", "bad.are:3: error: Unknown Block Type [read-fault]"},
        {"#AREA {1 5} X  Y~\n#MOBILES\n#1200\nguard~\na guard~\nA guard.\n~\nDesc\n~\n3 0 0 S\n"
         "five 0 0 0d0+0 0d0+0\n",
         "bad.are:11: error: Integer Expected [read-fault]"},
        {"#AREA {1 5} X  Y~\n#HELPS\n0 FOO~\nsome text\nwith no end\n",
         "bad.are:6: error: End of File inside a String (missing '~') [read-fault]"},
        {"#AREA {1 5} X  Y~\r\n\r\nstray\r\n", "bad.are:3: error: '#' Expected(Looking for Block) [read-fault]"},
        {"", "bad.are:1: error: '#' Expected(Looking for Block) [read-fault]"},
    };
    temp_dir dir;
    copy_lists(dir.path());
    for (const case_t& c : cases) {
        // The same file is overwritten for each case, so every expectation can name bad.are.
        write_file(dir / "bad.are", c.text);
        run_result r = run({"check", "bad.are"}, dir.path());
        EXPECT_EQ(r.status, 1) << c.line;
        EXPECT_EQ(r.out, std::string(c.line) + "\n");
        EXPECT_EQ(r.err, "1 file, 1 error, 0 warnings\n");
    }
}

TEST(BatchCheck, EveryFileIsCheckedAndAnyErrorGivesStatus1) {
    temp_dir dir;
    copy_lists(dir.path());
    write_file(dir / "tiny.are", tiny_area);
    write_file(dir / "bad.are", "#AREA {1 5} X  Y~\n\n#BOGUS\n");
    // Opening a pipe that has no writer normally blocks, so a check that simply opened it for
    // reading could hang the test. The expected message shows that it is turned down for its file
    // type instead.
    ASSERT_EQ(::mkfifo((dir / "pipe.are").c_str(), 0600), 0);
    // Problems come in the order of the arguments, and a file that cannot be read does not stop
    // those after it. tiny.are is given twice and counted twice, which makes 5 files. The two
    // unreadable files have no line number in their messages.
    run_result r = run({"check", "bad.are", "missing.are", "tiny.are", "pipe.are", "tiny.are"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, lines({"bad.are:3: error: Unknown Block Type [read-fault]",
                            "missing.are: error: cannot read: No such file or directory [file-unreadable]",
                            "pipe.are: error: cannot read: not an ordinary file [file-unreadable]"}));
    EXPECT_EQ(r.err, "5 files, 3 errors, 0 warnings\n");
}

TEST(BatchCheck, WarnsAboutWhatTheLoadKeptOrNoticedAtTheLinesConcerned) {
    const std::string text = noticing_area();
    temp_dir dir;
    copy_lists(dir.path());
    write_file(dir / "warn.are", text);
    run_result r = run({"check", "warn.are"}, dir.path());
    // Warnings alone leave the status at 0; it takes an error, or --werror, to make it 1.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, lines(noticed(text)));
    EXPECT_EQ(r.err, "1 file, 0 errors, 7 warnings\n");
    // The same lines in a CR LF file.
    write_file(dir / "warn.are", with_crlf(text));
    // Equal output means equal line numbers as well, so a CR must not be counted as a line of its
    // own.
    EXPECT_EQ(run({"check", "warn.are"}, dir.path()).out, r.out);
    write_file(dir / "warn.are", text);

    // The spell list of --lists DIR is the one the reader asks, before the
    // current directory's.
    fs::create_directory(dir / "lists");
    copy_lists(dir / "lists");
    // Only this list knows frobnicate; the one in the current directory still lacks it. If the
    // wrong list were asked, the unknown-spell warning would come back and the count would be 7
    // instead of 6.
    write_file(dir / "lists" / "SPELLS.LST", "S frobnicate~ 7\nX\n");
    run_result with_lists = run({"check", "--lists", "lists", "warn.are"}, dir.path());
    EXPECT_EQ(with_lists.status, 0);
    EXPECT_EQ(with_lists.out.find("frobnicate"), std::string::npos) << with_lists.out;
    EXPECT_NE(with_lists.out.find("[duplicate-vnum]"), std::string::npos) << with_lists.out;
    EXPECT_EQ(with_lists.err, "1 file, 0 errors, 6 warnings\n");
}

// A file laid out so that the scan for lines cannot pair its records with
// what the reader loaded (here an object whose "#vnum" shares its line with
// its names): the problem keeps no line rather than a wrong one.
TEST(BatchCheck, AProblemWhoseLineCannotBeFoundIsReportedWithoutOne) {
    std::string text = replaced(tiny_area, "8~ cure light~ ~ ~", "8~ frobnicate~ ~ ~");
    // Joining the two lines still leaves an object the reader loads as 1202, as the message shows,
    // but no line that consists of "#1202" alone. The expected text therefore goes from the file
    // name straight to "warning".
    text = replaced(text, "#1202\npotion red~", "#1202 potion red~");
    temp_dir dir;
    copy_lists(dir.path());
    write_file(dir / "odd.are", text);
    run_result r = run({"check", "odd.are"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "odd.are: warning: object 1202 value 1 names spell 'frobnicate', which the spell list lacks "
                     "(the text is kept) [unknown-spell]\n");
}

TEST(BatchCheck, RefsWarnAboutResetsExitsAndKeysThatLeadNowhere) {
    const std::string text = dangling_area();
    temp_dir dir;
    copy_lists(dir.path());
    write_file(dir / "refs.are", text);

    // Without --refs the same file prints nothing, so the reference checks have to be asked for
    // and a plain check stays silent about them.
    run_result plain = run({"check", "refs.are"}, dir.path());
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, "");

    run_result r = run({"check", "--refs", "refs.are"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, lines(dangling(text)));
    EXPECT_EQ(r.err, "1 file, 0 errors, 8 warnings\n");
}

TEST(BatchCheck, QuietWerrorAndIgnore) {
    const std::string text = noticing_area();
    temp_dir dir;
    copy_lists(dir.path());
    write_file(dir / "warn.are", text);
    write_file(dir / "bad.are", "#AREA {1 5} X  Y~\n\n#BOGUS\n");
    const std::string fault = "bad.are:3: error: Unknown Block Type [read-fault]\n";
    const std::vector<std::string> all = noticed(text);
    // Builds the expected output with some ids left out. The id is compared together with its
    // brackets, so an id that is only part of a longer one does not match.
    auto without = [&](const std::vector<std::string>& ids) {
        std::string out;
        for (const std::string& l : all)
            if (std::none_of(ids.begin(), ids.end(), [&](const std::string& id) { return l.find("[" + id + "]") != std::string::npos; }))
                out += l + "\n";
        return out;
    };
    auto as_errors = [](std::string s) {
        // 11 is the length of ": warning: ", with both colons and both spaces. The loop ends
        // because the replacement never contains the text searched for.
        for (size_t at; (at = s.find(": warning: ")) != std::string::npos;) s.replace(at, 11, ": error: ");
        return s;
    };
    // The counts follow from the seven warnings and the one read fault. --werror turns 7 + 1 into
    // 8 errors. Ignoring orphan-shop and mobile-line-repeated removes 1 + 2 and leaves 4. Ignoring
    // orphan-game and duplicate-vnum leaves 5, and read-fault in the same list removes the error
    // too, so the status drops to 0. --quiet hides warnings and the summary, but not warnings that
    // --werror has made errors.
    const struct {
        std::vector<std::string> options;
        int status;
        std::string out, err;
    } cases[] = {
        {{}, 1, lines(all) + fault, "2 files, 1 error, 7 warnings\n"},
        {{"--quiet"}, 1, fault, ""},
        {{"--werror"}, 1, as_errors(lines(all)) + fault, "2 files, 8 errors, 0 warnings\n"},
        {{"--quiet", "--werror"}, 1, as_errors(lines(all)) + fault, ""},
        {{"--ignore", "orphan-shop", "--ignore", "mobile-line-repeated"}, 1,
         without({"orphan-shop", "mobile-line-repeated"}) + fault, "2 files, 1 error, 4 warnings\n"},
        {{"--ignore", "orphan-game,duplicate-vnum,read-fault"}, 0, without({"orphan-game", "duplicate-vnum"}),
         "2 files, 0 errors, 5 warnings\n"},
        {{"--werror", "--ignore", "unknown-spell,orphan-shop,orphan-special,orphan-game,mobile-line-repeated,"
                                  "duplicate-vnum,read-fault"},
         0, "", "2 files, 0 errors, 0 warnings\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"check"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("warn.are");
        args.push_back("bad.are");
        run_result r = run(args, dir.path());
        std::string shown;
        for (const std::string& o : c.options) shown += o + " ";
        EXPECT_EQ(r.status, c.status) << shown;
        EXPECT_EQ(r.out, c.out) << shown;
        EXPECT_EQ(r.err, c.err) << shown;
    }
}

TEST(BatchCheck, JsonHasOneObjectPerProblemWithItsRecords) {
    const std::string text = dangling_area();
    temp_dir dir;
    copy_lists(dir.path());
    write_file(dir / "refs.are", text);
    // A file name and a spell text with bytes of every sort: a quote, a
    // control byte, Latin-1 and UTF-8.
    const std::string odd_name = "caf\xe9 \"\x1b\".are";
    // This file is tiny_area again, so it has the same vnums as refs.are. The total of 9 warnings,
    // 8 for references and 1 for the spell, shows that a vnum used in two files is not reported as
    // a duplicate.
    write_file(dir / odd_name, replaced(tiny_area, "8~ cure light~ ~ ~", "8~ na\xefve \xc3\xa9t\xc3\xa9\\~ ~ ~"));
    // With two files read, a reference is checked against both.
    run_result r = run({"check", "--refs", "--format", "json", "refs.are", odd_name, "missing.are"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "3 files, 1 error, 9 warnings\n");
    const std::vector<std::string> got = output_lines(r.out);
    // Twelve lines are the two brackets and ten problems: eight dangling references, one unknown
    // spell and one unreadable file. Each problem takes one line, so got[n] is the nth problem.
    ASSERT_EQ(got.size(), 12u) << r.out;
    EXPECT_EQ(got.front(), "[");
    EXPECT_EQ(got.back(), "]");
    // With more than one file read the message ends in "which no file checked has" instead of
    // "which the file lacks". The records list first the one that holds the reference and then the
    // one it names.
    EXPECT_EQ(got[1], "{\"file\":\"refs.are\",\"line\":" + std::to_string(line_of(text, "#1201\nchest")) +
                          ",\"severity\":\"warning\",\"id\":\"container-missing-key\",\"message\":\"object 1201 has "
                          "key 1211, which no file checked has\",\"records\":[{\"kind\":\"object\",\"vnum\":1201},"
                          "{\"kind\":\"object\",\"vnum\":1211}]},");
    // An exit has no vnum of its own: its record gives the vnum of the room it leaves and the
    // direction.
    EXPECT_EQ(got[2], "{\"file\":\"refs.are\",\"line\":" + std::to_string(line_of(text, "D0\n")) +
                          ",\"severity\":\"warning\",\"id\":\"exit-missing-room\",\"message\":\"room 1200 north exit "
                          "leads to room 1205, which no file checked has\",\"records\":[{\"kind\":\"exit\",\"vnum\":1200,"
                          "\"direction\":\"north\"},{\"kind\":\"room\",\"vnum\":1205}]},");
    // A reset is identified by its letter and its position, since it has no vnum either.
    EXPECT_EQ(got[5], "{\"file\":\"refs.are\",\"line\":" + std::to_string(line_of(text, "M 0 1250")) +
                          ",\"severity\":\"warning\",\"id\":\"reset-missing-mob\",\"message\":\"reset 'M' names mobile "
                          "1250, which no file checked has\",\"records\":[{\"kind\":\"reset\",\"letter\":\"M\","
                          "\"position\":3},"
                          "{\"kind\":\"mobile\",\"vnum\":1250}]},");
    EXPECT_EQ(got[9], "{\"file\":\"caf\\u00e9 \\\"\\u001b\\\".are\",\"line\":" +
                          std::to_string(line_of(tiny_area, "#1202\n")) +
                          ",\"severity\":\"warning\",\"id\":\"unknown-spell\",\"message\":\"object 1202 value 1 names "
                          "spell 'na\\u00efve \xc3\xa9t\xc3\xa9\\\\', which the spell list lacks (the text is kept)\","
                          "\"records\":[{\"kind\":\"object\",\"vnum\":1202}]},");
    // A problem without a line keeps the "line" key with null, and one without records has an
    // empty array, so every object has the same six keys. This last object has no comma after it.
    EXPECT_EQ(got[10], "{\"file\":\"missing.are\",\"line\":null,\"severity\":\"error\",\"id\":\"file-unreadable\","
                       "\"message\":\"cannot read: No such file or directory\",\"records\":[]}");
    // Any JSON reader takes it, where one is at hand.
    if (std::system("command -v python3 >/dev/null 2>&1") == 0) {
        write_file(dir / "out.json", r.out);
        // The Python code sits inside single quotes for the shell, so it may only use double
        // quotes itself. Reading the file as UTF-8 also fails if a stray Latin-1 byte was written
        // out unescaped.
        const std::string probe = "cd '" + dir.path().string() +
                                  "' && python3 -c 'import json; p = json.load(open(\"out.json\", encoding=\"utf-8\")); "
                                  "assert len(p) == 10 and all(set(o) == {\"file\", \"line\", \"severity\", \"id\", "
                                  "\"message\", \"records\"} for o in p)'";
        EXPECT_EQ(std::system(probe.c_str()), 0) << r.out;
    }

    // No problem: an empty array.
    write_file(dir / "tiny.are", tiny_area);
    run_result clean = run({"check", "--format", "json", "tiny.are"}, dir.path());
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out, "[]\n");
}

TEST(BatchCheck, GithubAnnotations) {
    const std::string text = noticing_area();
    temp_dir dir;
    copy_lists(dir.path());
    // Comma and colon separate the parts of an annotation and the percent sign starts an escape,
    // so in the file name they must come out as %2C, %3A and %25.
    const std::string name = "a,b:100%.are";
    write_file(dir / name, text);
    run_result r = run({"check", "--format", "github", name, "gone.are"}, dir.path());
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> got = output_lines(r.out);
    ASSERT_EQ(got.size(), 8u) << r.out;
    const std::vector<std::string> want = noticed(text);
    for (size_t i = 0; i < want.size(); ++i) {
        // "warn.are:LINE: warning: MESSAGE [id]" as an annotation.
        const std::smatch m = [&] {
            std::smatch found;
            // The match keeps iterators into want[i], which outlives it; a temporary string here
            // would leave them dangling. The pattern has warn.are in it because noticed() writes
            // that name, whatever the checked file is called.
            std::regex_match(want[i], found, std::regex("warn\\.are:([0-9]+): warning: (.*)"));
            return found;
        }();
        // A failed match has size 0, so this stops the test before the groups are used. The size
        // is 3 on success: the whole line, the line number, and the message with its id.
        ASSERT_EQ(m.size(), 3u) << want[i];
        EXPECT_EQ(got[i], "::warning file=a%2Cb%3A100%25.are,line=" + m[1].str() + "::" + m[2].str());
    }
    // Without a line number the annotation leaves out the "line=" part altogether.
    EXPECT_EQ(got[7], "::error file=gone.are::cannot read: No such file or directory [file-unreadable]");
    EXPECT_EQ(r.err, "2 files, 1 error, 7 warnings\n");
}

TEST(BatchCheck, ColourOnATerminalOnly) {
    temp_dir dir;
    copy_lists(dir.path());
    write_file(dir / "warn.are", noticing_area());
    write_file(dir / "bad.are", "#AREA {1 5} X  Y~\n\n#BOGUS\n");
    // The file and line are in bold and the word "error:" in bold red, each followed by a reset,
    // so the message itself stays plain. The line ends in CR LF because a terminal normally puts a
    // CR before each line feed it is sent.
    const std::string error = "\x1b[1mbad.are:3:\x1b[0m \x1b[1;31merror:\x1b[0m Unknown Block Type [read-fault]\r\n";
    run_result terminal = run_on_terminal({"check", "warn.are", "bad.are"}, dir.path(), {"NO_COLOR"});
    EXPECT_EQ(terminal.status, 1);
    EXPECT_NE(terminal.out.find(error), std::string::npos) << terminal.out;
    EXPECT_NE(terminal.out.find("\x1b[1;35mwarning:\x1b[0m"), std::string::npos) << terminal.out;
    // Each entry changes one thing that must switch colour off although the output is a terminal.
    // The other entries keep the plain "NO_COLOR" of the coloured run above, so that the variable
    // cannot be the reason.
    const struct {
        const char* what;
        std::vector<std::string> env;
        std::vector<std::string> options;
    } plain[] = {
        {"NO_COLOR", {"NO_COLOR=1"}, {}},
        {"TERM=dumb", {"NO_COLOR", "TERM=dumb"}, {}},
        {"json", {"NO_COLOR"}, {"--format", "json"}},
        {"github", {"NO_COLOR"}, {"--format", "github"}},
    };
    for (const auto& c : plain) {
        std::vector<std::string> args = {"check"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("bad.are");
        run_result r = run_on_terminal(args, dir.path(), c.env);
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << c.what << "\n" << r.out;
        // Without this an empty output would pass the test for no escapes.
        EXPECT_NE(r.out.find("read-fault"), std::string::npos) << c.what << "\n" << r.out;
    }
    // Piped: none.
    run_result piped = run({"check", "bad.are"}, dir.path(), [] { ::unsetenv("NO_COLOR"); });
    EXPECT_EQ(piped.out, "bad.are:3: error: Unknown Block Type [read-fault]\n");
}

TEST(BatchCheck, AFolderStandsForItsAreaFiles) {
    temp_dir dir;
    copy_lists(dir.path());
    // A folder whose own name ends in .are. It must be neither read as an area file nor searched:
    // deeper.are inside it holds a fault that would appear in the output and raise the count above
    // 2.
    fs::create_directories(dir / "areas" / "sub.are");
    fs::create_directory(dir / "empty");
    write_file(dir / "areas" / "b.are", "#AREA {1 5} X  Y~\n\n#BOGUS\n");
    // The extension counts in capitals too. This file is written after b.are but reported before
    // it, so the order does not depend on when the files were made.
    write_file(dir / "areas" / "A.ARE", "#AREA {1 5} X  Y~\n\n#WHAT\n");
    write_file(dir / "areas" / "notes.txt", "not an area\n");
    write_file(dir / "areas" / "sub.are" / "deeper.are", "#AREA {1 5} X  Y~\n\n#BOGUS\n");
    run_result r = run({"check", "areas"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, lines({"areas/A.ARE:3: error: Unknown Block Type [read-fault]",
                            "areas/b.are:3: error: Unknown Block Type [read-fault]"}));
    EXPECT_EQ(r.err, "2 files, 2 errors, 0 warnings\n");
    // The same with a slash, and the current folder by default, its files by
    // their bare names.
    EXPECT_EQ(run({"check", "areas/"}, dir.path()).out, r.out);
    // Run from inside the folder without a file argument, so the names lose their "areas/" prefix.
    run_result here = run({"check"}, dir / "areas");
    EXPECT_EQ(here.out, lines({"A.ARE:3: error: Unknown Block Type [read-fault]",
                               "b.are:3: error: Unknown Block Type [read-fault]"}));
    // A folder without area files: a note, and all is well.
    run_result empty = run({"check", "empty"}, dir.path());
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.err, "quillmark: note: no area files (*.are) in empty\n0 files, 0 errors, 0 warnings\n");
}

TEST(BatchCheck, ListFilesAreCheckedAsTheEditorStartsWithThem) {
    // Each case puts one list file in place of the good one, with the complete expected output.
    // Line numbers include blank lines, and a list without its end is reported at the line after
    // its last entry. When the reader cannot use the spell list either, tiny.are gets a second
    // error; a negative number stops only the editor, so there the area passes. The swallowed line
    // end joins "elf" and "halfelf" into one name, which is only a warning with status 0.
    const struct {
        const char* what;
        const char* file;
        std::string text;
        int status;
        std::vector<std::string> out;
    } cases[] = {
        // The area reader cannot read the potion's spell with this list.
        {"a spell value that is no number", "SPELLS.LST", "N acid blast~ 1\nS armor~ 2\nS cure light~ x23\nX\n", 1,
         {"SPELLS.LST:3: error: Flag Value Expected: the editor does not start with this list [list-bad-value]",
          "tiny.are: error: its objects name spells, and the spell list is faulty (Integer Expected in Spell List "
          "spells.lst at its line 3) [spell-list-needed]"}},
        // The editor's start-up takes values as flags, the reader as numbers.
        {"a negative spell number", "SPELLS.LST", "S armor~ 2\n\nS cure light~ -23\nX\n", 1,
         {"SPELLS.LST:3: error: Flag Value Expected: the editor does not start with this list [list-bad-value]"}},
        {"a spell list without its X", "SPELLS.LST", "S armor~ 2\nS cure light~ 23\n", 1,
         {"SPELLS.LST:3: error: the list ends inside a name or before its closing 'X' [list-truncated]",
          "tiny.are: error: its objects name spells, and the spell list is faulty (Spell List spells.lst Ends "
          "without its Closing 'X' at its line 3) [spell-list-needed]"}},
        {"a list without END", "itypes.lst", "Light~ 1\nScroll~ 2\n", 1,
         {"itypes.lst:3: error: the list ends inside a name or before its END~ entry [list-truncated]"}},
        {"a name that swallowed a line end", "RACES.LST", "human~\nelf\nhalfelf~\nEND~\n", 0,
         {"RACES.LST:3: warning: a name runs over a line end: missing '~'? [list-name-newline]"}},
        {"a flag value that is no number", "ACTIONS.LST", "npc~ 1\n\nsentinel~ 2|x\nEND~\n", 1,
         {"ACTIONS.LST:3: error: Flag Value Expected: the editor does not start with this list [list-bad-value]"}},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps one case's faulty list from reaching the next.
        temp_dir dir;
        copy_lists(dir.path());
        // A list file of another case stands in for the one of that name.
        std::string upper = c.file;
        // toupper is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast.
        for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        // Where file names are case-sensitive, writing itypes.lst would leave ITYPES.LST beside
        // it, and the good list could be the one that is read.
        fs::remove(dir / upper);
        write_file(dir / c.file, c.text);
        write_file(dir / "tiny.are", tiny_area);
        run_result r = run({"check", "tiny.are"}, dir.path());
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.out, lines(c.out)) << c.what;
    }
}

TEST(BatchCheck, SaysWhichListFilesCameFromTheDataFolderAndWhichAreMissing) {
    temp_dir dir;
    write_file(dir / "tiny.are", tiny_area);
    run_result none = run({"check", "tiny.are"}, dir.path());
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.err, lists_from_data + "1 file, 0 errors, 0 warnings\n");

    copy_lists(dir.path());
    fs::remove(dir / "SPELLS.LST");
    fs::remove(dir / "DOORS.LST");
    run_result some = run({"check", "tiny.are"}, dir.path());
    // QM_DATA_DIR is joined to its neighbours as a string literal, so it must be defined as a
    // quoted string. The lists are named in alphabetical order, not in the order they were removed
    // above.
    EXPECT_EQ(some.err, "quillmark: note: DOORS.LST, SPELLS.LST come from " QM_DATA_DIR
                        " (the current directory lacks them)\n1 file, 0 errors, 0 warnings\n");
    fs::create_directory(dir / "lists");
    copy_lists(dir / "lists");
    // The folder given by --lists is complete, so no note appears even though the current
    // directory still lacks two lists.
    EXPECT_EQ(run({"check", "--lists", "lists", "tiny.are"}, dir.path()).err, "1 file, 0 errors, 0 warnings\n");

    // A program without a data folder (a copy of the binary) finds no
    // fallback: each missing list file is an error (and without a spell
    // list, the potion's spell is unknown).
    fs::create_directory(dir / "bin");
    fs::copy_file(QM_BINARY, dir / "bin" / "quillmark");
    const std::string copy = (dir / "bin" / "quillmark").string();
    // The exit status goes to a file because system() returns that of the last command, the echo.
    // The assertion below therefore only shows that the shell ran, and status.txt holds the result
    // of the check itself.
    const std::string command = "cd '" + dir.path().string() + "' && '" + copy +
                                "' check tiny.are > out.txt 2> err.txt; echo $? > status.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(read_file(dir / "status.txt"), "1\n");
    // A missing spell list is treated differently from a faulty one: the area is still read, and
    // its spell gets a warning at the object's line instead of a spell-list-needed error for the
    // file.
    EXPECT_EQ(read_file(dir / "out.txt"),
              lines({"DOORS.LST: error: not found in the current directory, and the program has no data directory "
                     "[list-missing]",
                     "SPELLS.LST: error: not found in the current directory, and the program has no data directory "
                     "[list-missing]",
                     "tiny.are:" + std::to_string(line_of(tiny_area, "#1202\n")) +
                         ": warning: object 1202 value 1 names spell 'cure light', which the spell list lacks (the "
                         "text is kept) [unknown-spell]"}));
    EXPECT_EQ(read_file(dir / "err.txt"), "1 file, 2 errors, 1 warning\n");
}

// File names and area text reach the terminal that shows the report: a
// control byte in them (here ones that would set the window title, clear
// the screen and ring the bell) is shown as an escape.
TEST(BatchCheck, ControlBytesInNamesAndTextsAreShownAsEscapes) {
    temp_dir dir;
    copy_lists(dir.path());
    // A \x escape in a literal takes every hex digit that follows it. "\x07vil" works because v is
    // not one; a letter from a to f there would become part of the number.
    const std::string name = "e\x1b]0;owned\x07vil.are";
    const std::string text = replaced(hand_written_tiny(), "8~ cure light~ ~ ~", "8~ frob\x1b[2Jnicate~ ~ ~");
    write_file(dir / name, text);
    // Byte 9b alone is a control code in the eight-bit sets, where it opens a sequence just as ESC
    // and "[" do. It lies above the ASCII control range, so a test for bytes below 32 would let it
    // through.
    write_file(dir / "bad\x9b.are", "#AREA {1 5} X  Y~\n\n#BOGUS\n");
    run_result r = run({"check", name, "bad\x9b.are"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, lines({"e\\x1b]0;owned\\x07vil.are:" + std::to_string(line_of(text, "#1202\n")) +
                                ": warning: object 1202 value 1 names spell 'frob\\x1b[2Jnicate', which the spell list "
                                "lacks (the text is kept) [unknown-spell]",
                            "bad\\x9b.are:3: error: Unknown Block Type [read-fault]"}));
}
