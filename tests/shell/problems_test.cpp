// The problem reporter of the batch commands: its three formats with their
// escaping of any byte, the filters (--quiet, --werror, --ignore), the order
// of the lines, and the suggestions for mistyped words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/problems.h"
#include "shell/suggest.h"

namespace {

// What a reporter printed: it writes to a temporary file.
class captured {
public:
    // tmpfile() gives a file without a name that vanishes once closed, so the tests leave nothing
    // on disk.
    captured() : file_(std::tmpfile()) {}
    ~captured() {
        // tmpfile() returns null when it cannot create the file, and fclose() must not be given
        // null.
        if (file_) std::fclose(file_);
    }
    std::FILE* file() const { return file_; }
    // Reads from the start of the file on every call, so the result is all the output so far, not
    // only what came since the last call.
    std::string text() const {
        std::fflush(file_);
        std::string s;
        std::rewind(file_);
        // c is an int so that a byte 0xff stays distinct from EOF; a nul byte is kept as well.
        for (int c; (c = std::fgetc(file_)) != EOF;) s += char(c);
        return s;
    }

private:
    std::FILE* file_;
};

problem warning_at(const std::string& file, long line, const char* id, const std::string& message) {
    return problem{file, line, severity::warning, id, message, {}};
}

problem error_at(const std::string& file, long line, const char* id, const std::string& message) {
    return problem{file, line, severity::error, id, message, {}};
}

}  // namespace

TEST(ProblemFormats, JsonStringsEscapeEveryByteThatIsNoPrintableUtf8) {
    // The members are std::string so that a nul inside the bytes survives: that case gives its
    // length, 12, by hand. Literals are split after some escapes because "\x1bde" would read the
    // letters d and e as further hex digits.
    const struct {
        std::string bytes, json;
    } cases[] = {
        {"plain text", "\"plain text\""},
        {"", "\"\""},
        {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
        {"tab\tnl\ncr\rff\fbs\b", "\"tab\\tnl\\ncr\\rff\\fbs\\b\""},
        {std::string("nul\0esc\x1b" "del\x7f", 12), "\"nul\\u0000esc\\u001bdel\\u007f\""},
        {"caf\xc3\xa9 \xe2\x80\x9c", "\"caf\xc3\xa9 \xe2\x80\x9c\""},         // UTF-8 stays
        {"\xc2\x9b" "C1", "\"\\u009bC1\""},                                 // a C1 control as UTF-8
        {"caf\xe9", "\"caf\\u00e9\""},                                      // Latin-1 e acute
        {"\xb0\xb1\xdb", "\"\\u00b0\\u00b1\\u00db\""},                      // CP437 blocks
        // CP437 or Latin-1 bytes that happen to form UTF-8 read as UTF-8.
        {"\xdb\xb0", "\"\xdb\xb0\""},
        {"\x9b" "31m", "\"\\u009b31m\""},                                   // a lone C1 byte
        {"\xc0\xaf", "\"\\u00c0\\u00af\""},                                 // an over-long '/'
        {"cut \xe2\x80", "\"cut \\u00e2\\u0080\""},                         // a character cut short
        {"\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},                      // a surrogate
        {"\xf0\x9f\x90\x89", "\"\xf0\x9f\x90\x89\""},                       // four bytes
    };
    for (const auto& c : cases) EXPECT_EQ(json_string(c.bytes), c.json) << c.json;
}

TEST(ProblemFormats, GithubCommandsEncodeWhatWouldEndAPropertyOrTheLine) {
    // A message keeps its ':' and ',' and encodes only '%', CR and LF; a raw line end would cut
    // the command short.
    EXPECT_EQ(github_message("100% sure\r\nnext: a, b"), "100%25 sure%0D%0Anext: a, b");
    // A property also encodes ',' and ':', which separate properties and end their list. '%' has
    // to be encoded too, or a file name holding "%2C" would be decoded to a comma.
    EXPECT_EQ(github_property("dir,x/a:b%c.are"), "dir%2Cx/a%3Ab%25c.are");
    EXPECT_EQ(github_message("esc\x1b[2J caf\xe9 caf\xc3\xa9 \xc2\x9b"), "esc\\x1b[2J caf\\xe9 caf\xc3\xa9 \\xc2\\x9b");
}

TEST(ProblemReporter, TextLinesWithAndWithoutALineAndInColour) {
    captured out;
    {
        // The reporter's scope ends before the text is read, so anything printed on its
        // destruction would be compared too.
        problem_reporter r({}, out.file());
        r.add(warning_at("a.are", 12, "unknown-spell", "object 1 names spell 'x'"));
        r.add(error_at("e\x1b.are", 0, "file-unreadable", "cannot read: No such file or directory"));
        r.finish();
        EXPECT_EQ(r.errors(), 1);
        EXPECT_EQ(r.warnings(), 1);
    }
    EXPECT_EQ(out.text(), "a.are:12: warning: object 1 names spell 'x' [unknown-spell]\n"
                          "e\\x1b.are: error: cannot read: No such file or directory [file-unreadable]\n");

    captured coloured;
    report_options colour;
    // Bold covers the place with its colons, then the severity is magenta for a warning and red
    // for an error; message and id stay plain.
    colour.colour = true;
    problem_reporter r(colour, coloured.file());
    r.add(warning_at("a.are", 3, "duplicate-vnum", "m"));
    r.add(error_at("a.are", 4, "read-fault", "f"));
    r.finish();
    EXPECT_EQ(coloured.text(), "\x1b[1ma.are:3:\x1b[0m \x1b[1;35mwarning:\x1b[0m m [duplicate-vnum]\n"
                               "\x1b[1ma.are:4:\x1b[0m \x1b[1;31merror:\x1b[0m f [read-fault]\n");
}

TEST(ProblemReporter, EachFlushSortsByLineWithinAFileAndKeepsTheFilesInOrder) {
    captured out;
    problem_reporter r({}, out.file());
    r.add(warning_at("b.are", 30, "orphan-shop", "3"));
    r.add(warning_at("a.are", 20, "orphan-shop", "2"));
    r.add(warning_at("b.are", 0, "orphan-shop", "0"));
    r.add(warning_at("b.are", 10, "orphan-shop", "1"));
    // Same file and line as the earlier "2": the two keep the order they were added in, although
    // this id sorts before orphan-shop.
    r.add(warning_at("a.are", 20, "orphan-game", "2 again"));
    // What is flushed is final: a.are:1 is added later and so comes after a.are:20, since sorting
    // covers only the problems since the last flush.
    r.flush();
    r.add(warning_at("a.are", 1, "orphan-shop", "after the flush"));
    r.finish();
    EXPECT_EQ(out.text(), "b.are: warning: 0 [orphan-shop]\n"
                          "b.are:10: warning: 1 [orphan-shop]\n"
                          "b.are:30: warning: 3 [orphan-shop]\n"
                          "a.are:20: warning: 2 [orphan-shop]\n"
                          "a.are:20: warning: 2 again [orphan-game]\n"
                          "a.are:1: warning: after the flush [orphan-shop]\n");
}

TEST(ProblemReporter, QuietWerrorAndIgnore) {
    const struct {
        const char* what;
        bool quiet, werror;
        std::vector<std::string> ignored;
        std::string out;
        int errors, warnings;
    } cases[] = {
        {"all", false, false, {}, "f:1: error: e [read-fault]\nf:2: warning: w [unknown-spell]\nf:3: warning: o [orphan-shop]\n", 1, 2},
        {"quiet", true, false, {}, "f:1: error: e [read-fault]\n", 1, 0},
        {"werror", false, true, {}, "f:1: error: e [read-fault]\nf:2: error: w [unknown-spell]\nf:3: error: o [orphan-shop]\n", 3, 0},
        {"quiet and werror", true, true, {"orphan-shop"}, "f:1: error: e [read-fault]\nf:2: error: w [unknown-spell]\n", 2, 0},
        {"ignore two", false, false, {"orphan-shop", "read-fault"}, "f:2: warning: w [unknown-spell]\n", 0, 1},
    };
    for (const auto& c : cases) {
        captured out;
        report_options o;
        o.quiet = c.quiet;
        // Warnings are raised to errors before quiet drops warnings: with both set, "w" is still
        // printed, as an error, and the counts are 2 and 0.
        o.warnings_are_errors = c.werror;
        // Ignoring works on errors as well: "ignore two" drops read-fault, and the error count
        // falls to 0.
        o.ignored = c.ignored;
        problem_reporter r(o, out.file());
        r.add(error_at("f", 1, "read-fault", "e"));
        r.add(warning_at("f", 2, "unknown-spell", "w"));
        r.add(warning_at("f", 3, "orphan-shop", "o"));
        r.finish();
        EXPECT_EQ(out.text(), c.out) << c.what;
        // The counts follow the filters: a problem that is not printed is not counted, and a
        // raised warning counts as an error.
        EXPECT_EQ(r.errors(), c.errors) << c.what;
        EXPECT_EQ(r.warnings(), c.warnings) << c.what;
    }
}

TEST(ProblemReporter, JsonAndGithub) {
    captured json;
    report_options as_json;
    as_json.format = output_format::json;
    as_json.colour = true;   // never in JSON
    {
        problem_reporter r(as_json, json.file());
        // Even without a problem the output must be a complete JSON document, here an empty array.
        r.finish();
    }
    EXPECT_EQ(json.text(), "[]\n");

    captured filled;
    {
        problem_reporter r(as_json, filled.file());
        problem p = warning_at("t\xe9.are", 7, "exit-missing-room", "room 1 north exit leads to room 9");
        // The second argument of exit_record is the direction as a number: 0 is written as
        // "north".
        p.records = {exit_record(1, 0), room_record(9)};
        r.add(p);
        problem q = error_at("x.are", 0, "read-fault", "\"bad\"");
        // A reset is told by its letter where the other records have a vnum.
        q.records = {reset_record('G'), mobile_record(3), object_record(4)};
        r.add(q);
        r.finish();
    }
    EXPECT_EQ(filled.text(),
              "[\n"
              "{\"file\":\"t\\u00e9.are\",\"line\":7,\"severity\":\"warning\",\"id\":\"exit-missing-room\","
              "\"message\":\"room 1 north exit leads to room 9\",\"records\":[{\"kind\":\"exit\",\"vnum\":1,"
              "\"direction\":\"north\"},{\"kind\":\"room\",\"vnum\":9}]},\n"
              "{\"file\":\"x.are\",\"line\":null,\"severity\":\"error\",\"id\":\"read-fault\","
              "\"message\":\"\\\"bad\\\"\",\"records\":[{\"kind\":\"reset\",\"letter\":\"G\"},"
              "{\"kind\":\"mobile\",\"vnum\":3},{\"kind\":\"object\",\"vnum\":4}]}\n"
              "]\n");

    captured github;
    report_options as_github;
    as_github.format = output_format::github;
    problem_reporter r(as_github, github.file());
    // The same characters are treated differently by place: ',' and ':' are encoded in the file
    // property, while in the message '%' is, giving 50%25.
    r.add(warning_at("a,b:c.are", 5, "unknown-spell", "spell '50%'"));
    // Without a line the whole ",line=" property is left out.
    r.add(error_at("d.are", 0, "file-unreadable", "cannot read"));
    r.finish();
    EXPECT_EQ(github.text(), "::warning file=a%2Cb%3Ac.are,line=5::spell '50%25' [unknown-spell]\n"
                             "::error file=d.are::cannot read [file-unreadable]\n");
}

TEST(ProblemKinds, IdsAreUniqueAndTheirSeverityIsTheOneReported) {
    std::vector<std::string> seen;
    // k has to be a reference: its address is compared below, so find_problem_kind must return the
    // very entry of this table, not an equal copy.
    for (const problem_kind& k : problem_kinds()) {
        EXPECT_EQ(std::find(seen.begin(), seen.end(), k.id), seen.end()) << k.id;
        seen.push_back(k.id);
        EXPECT_EQ(find_problem_kind(k.id), &k);
        // Lower-case letters and '-' only; the manual check below relies on '-' being the one
        // character of an id that needs a roff escape.
        for (const char* c = k.id; *c; ++c) EXPECT_TRUE((*c >= 'a' && *c <= 'z') || *c == '-') << k.id;
    }
    EXPECT_EQ(find_problem_kind("no-such-id"), nullptr);
}

TEST(Suggestions, NearestWordWithinAThirdOfItsLetters) {
    const std::vector<std::string> commands = {"check", "fmt", "renumber", "help"};
    // An empty "meant" says that no word is near enough. "format" is 3 edits from "fmt", more than
    // a third of the letters of either word.
    const struct {
        const char* typed;
        const char* meant;
    } cases[] = {
        {"chekc", "check"},    // two letters swapped
        {"chck", "check"},     // one left out
        {"checks", "check"},   // one too many
        {"CHECK", "check"},    // case
        {"fmtt", "fmt"},
        {"renumbr", "renumber"},
        {"hlep", "help"},
        {"format", ""},        // too far from fmt
        {"xyz", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(nearest_word(c.typed, commands), c.meant) << c.typed;
    // Two edits, a swap and a missing letter, are allowed here because the word is long: a third
    // of its 12 letters is 4.
    EXPECT_EQ(nearest_word("unknwon-spel", {"unknown-spell", "orphan-shop"}), "unknown-spell");
    // k to s, e to i, and a g added.
    EXPECT_EQ(edit_distance("kitten", "sitting"), 3);
    // Swapping two neighbouring letters counts as one edit; with single-letter edits alone it
    // would be 2.
    EXPECT_EQ(edit_distance("ab", "ba"), 1);
    EXPECT_EQ(edit_distance("", "abc"), 3);
}

// The README and the manual page list every id with its meaning.
TEST(ProblemKinds, TheReadmeAndTheManualListEveryId) {
    // A file that cannot be opened gives an empty string, not an error.
    auto text_of = [](const char* name) {
        std::ifstream f(std::string(QM_SOURCE_DIR) + "/" + name, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    };
    const std::string readme = text_of("README.md"), manual = text_of("doc/quillmark.1");
    // Stops here on an unreadable file, which would otherwise be reported once for every id.
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(manual.empty());
    for (const problem_kind& k : problem_kinds()) {
        const std::string id = k.id;
        // Looks for the start of a table row, such as "| `read-fault` | error | ", so an id listed
        // with the wrong severity fails too.
        EXPECT_NE(readme.find("| `" + id + "` | " + (k.level == severity::error ? "error" : "warning") + " | "),
                  std::string::npos)
            << id << " is not in the README's tables";
        // In the manual a '-' the reader types is "\-".
        std::string roff;
        // read-fault becomes read\-fault, as the manual's source has it.
        for (char c : id) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        // The severity must open the line right after the .B line; what follows it is not checked.
        EXPECT_NE(manual.find(".B " + roff + "\n" + (k.level == severity::error ? "error" : "warning")),
                  std::string::npos)
            << id << " is not in the manual's list";
    }
}
