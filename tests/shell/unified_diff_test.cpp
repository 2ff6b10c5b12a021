// The unified diff of fmt --diff: exact output on the cases where line ends
// matter, agreement with GNU diff where the shortest script is unique, and
// on random texts a diff that GNU patch applies and that changes no more
// lines than the longest common subsequence allows.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "batch_fixture.h"
#include "shell/unified_diff.h"

namespace {

// Runs a shell command in `dir`; its exit status.
int shell(const std::string& command, const fs::path& dir) {
    const std::string line = "cd '" + dir.string() + "' && " + command;
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool have(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The body of a diff: its hunks, without the two header lines.
std::string hunks(const std::string& diff) {
    size_t at = 0;
    for (int i = 0; i < 2 && at != std::string::npos; ++i) {
        at = diff.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    return at == std::string::npos ? "" : diff.substr(at);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        size_t end = nl == std::string::npos ? text.size() : nl + 1;
        out.push_back(text.substr(start, end - start));
        start = end;
    }
    return out;
}

// The fewest lines removed and added: both lengths less twice the longest
// common subsequence.
int fewest_changes(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::vector<int>> t(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j)
            t[i][j] = a[i - 1] == b[j - 1] ? t[i - 1][j - 1] + 1 : std::max(t[i - 1][j], t[i][j - 1]);
    return int(a.size() + b.size()) - 2 * t[a.size()][b.size()];
}

int changed_lines(const std::string& diff) {
    int n = 0;
    for (const std::string& l : lines_of(hunks(diff)))
        if (!l.empty() && (l[0] == '-' || l[0] == '+')) ++n;
    return n;
}

}  // namespace

TEST(UnifiedDiff, LineEndsEmptyTextsAndTheHeaders) {
    const struct {
        const char* what;
        std::string before, after, diff;
    } cases[] = {
        {"equal texts", "a\nb\n", "a\nb\n", ""},
        {"both empty", "", "", ""},
        {"from nothing", "", "a\nb\n", "--- f\n+++ f\n@@ -0,0 +1,2 @@\n+a\n+b\n"},
        {"to nothing", "a\n", "", "--- f\n+++ f\n@@ -1 +0,0 @@\n-a\n"},
        {"a last line loses its line end", "a\nb\n", "a\nb",
         "--- f\n+++ f\n@@ -1,2 +1,2 @@\n a\n-b\n+b\n\\ No newline at end of file\n"},
        {"a last line gains one", "a", "a\n", "--- f\n+++ f\n@@ -1 +1 @@\n-a\n\\ No newline at end of file\n+a\n"},
        {"no line end on either side", "x\ny", "x\nz",
         "--- f\n+++ f\n@@ -1,2 +1,2 @@\n x\n-y\n\\ No newline at end of file\n+z\n\\ No newline at end of file\n"},
        // A CR LF file gives CR LF lines, the CR kept before each LF.
        {"CR LF lines", "a\r\nb\r\nc\r\n", "a\r\nB\r\nc\r\n", "--- f\n+++ f\n@@ -1,3 +1,3 @@\n a\r\n-b\r\n+B\r\n c\r\n"},
        // A line that gains a CR has changed, though it looks the same.
        {"a CR gained", "a\nb\n", "a\r\nb\n", "--- f\n+++ f\n@@ -1,2 +1,2 @@\n-a\n+a\r\n b\n"},
        {"a lone CR inside a line", "a\rb\n", "a\rc\n", "--- f\n+++ f\n@@ -1 +1 @@\n-a\rb\n+a\rc\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(unified_diff(c.before, c.after, "f", "f"), c.diff) << c.what;
    EXPECT_EQ(unified_diff("a\n", "b\n", "old name", "new name"), "--- old name\n+++ new name\n@@ -1 +1 @@\n-a\n+b\n");
}

TEST(UnifiedDiff, EscapesControlBytesButTabsAndTheCrOfALineEnd) {
    diff_options escaped;
    escaped.escape_controls = true;
    EXPECT_EQ(unified_diff("a\tb\r\n", "a\tb\x1b[2J\r\n", "e\x1b.are", "e\x1b.are", escaped),
              "--- e\\x1b.are\n+++ e\\x1b.are\n@@ -1 +1 @@\n-a\tb\r\n+a\tb\\x1b[2J\r\n");
    EXPECT_EQ(unified_diff("a\rb\n", "c\n", "f", "f", escaped), "--- f\n+++ f\n@@ -1 +1 @@\n-a\\x0db\n+c\n");
}

TEST(UnifiedDiff, HunksMergeWhenTheirContextsMeet) {
    std::string base;
    for (int i = 1; i <= 20; ++i) base += std::to_string(i) + "\n";
    auto changed = [&](std::vector<std::pair<std::string, std::string>> edits) {
        std::string t = base;
        for (const auto& [from, to] : edits) t.replace(t.find("\n" + from + "\n") + 1, from.size(), to);
        return t;
    };
    // Changes at 3 and 10 leave six lines between: one hunk. At 3 and 11,
    // seven: two hunks.
    EXPECT_EQ(hunks(unified_diff(base, changed({{"3", "x"}, {"10", "y"}}), "f", "f")).substr(0, 17),
              "@@ -1,13 +1,13 @@");
    const std::string two = hunks(unified_diff(base, changed({{"3", "x"}, {"11", "y"}}), "f", "f"));
    EXPECT_EQ(two.substr(0, 15), "@@ -1,6 +1,6 @@");
    EXPECT_NE(two.find("@@ -8,7 +8,7 @@"), std::string::npos) << two;
    diff_options none;
    none.context = 0;
    EXPECT_EQ(hunks(unified_diff(base, changed({{"3", "x"}, {"4", "y"}}), "f", "f", none)),
              "@@ -3,2 +3,2 @@\n-3\n-4\n+x\n+y\n");
}

// Cases whose shortest edit script is unique: the output is GNU diff's.
TEST(UnifiedDiff, AgreesWithGnuDiff) {
    if (!have("diff")) GTEST_SKIP() << "GNU diff is not installed";
    const struct {
        std::string before, after;
    } cases[] = {
        {"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\n", "a\nb\nc\nD\ne\nf\ng\nh\ni\nj\nk\n"},
        {"one\ntwo\nthree\n", "zero\none\ntwo\nthree\n"},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n", "1\n2\n3\n4\n5\n6\n7\n9\n10\n11\n12\n13\n14\n15\n"},
        {"#AREA x~\r\n#MOBILES\r\n#0\r\n", "#AREA x~\r\n\r\n#MOBILES\r\n#0\r\n#$\r\n"},
        {"only\n", "other\n"},
        {"", "new\n"},
        {"x\ny", "x\ny\n"},
    };
    temp_dir dir;
    for (const auto& c : cases) {
        write_file(dir / "a", c.before);
        write_file(dir / "b", c.after);
        shell("diff -u a b > gnu.diff", dir.path());
        EXPECT_EQ(hunks(unified_diff(c.before, c.after, "a", "b")), hunks(read_file(dir / "gnu.diff")))
            << c.before << "\n--\n" << c.after;
    }
}

TEST(UnifiedDiff, RandomTextsGiveAShortestDiffThatPatchApplies) {
    const bool patch = have("patch");
    std::mt19937 random(20261224);
    temp_dir dir;
    for (int round = 0; round < 300; ++round) {
        // Short lines from a small alphabet, so that lines repeat and the
        // search has choices to make; sometimes CR LF, sometimes no last
        // line end.
        auto text = [&]() {
            std::string t;
            const int n = int(random() % 30);
            for (int i = 0; i < n; ++i) {
                t += char('a' + random() % 4);
                if (random() % 3 == 0) t += char('a' + random() % 3);
                t += random() % 8 == 0 ? "\r\n" : "\n";
            }
            if (!t.empty() && random() % 5 == 0) t.pop_back();
            return t;
        };
        const std::string before = text();
        std::string after = before;
        // Edits of the first text, or a text of its own.
        if (random() % 4 == 0) {
            after = text();
        } else {
            std::vector<std::string> lines = lines_of(before);
            const int edits = int(random() % 6);
            for (int e = 0; e < edits; ++e) {
                const size_t at = lines.empty() ? 0 : random() % (lines.size() + 1);
                switch (random() % 3) {
                case 0: lines.insert(lines.begin() + long(at), std::string(1, char('a' + random() % 5)) + "\n"); break;
                case 1: if (at < lines.size()) lines.erase(lines.begin() + long(at)); break;
                default: if (at < lines.size()) lines[at] = "z\n"; break;
                }
            }
            after.clear();
            for (const std::string& l : lines) after += l;
        }
        const std::string diff = unified_diff(before, after, "t", "t");
        if (before == after) {
            EXPECT_EQ(diff, "");
            continue;
        }
        EXPECT_EQ(changed_lines(diff), fewest_changes(lines_of(before), lines_of(after)))
            << "round " << round << "\n" << diff;
        // A search cut short after a single edit settles for a longer diff,
        // which must still be right.
        diff_options hasty;
        hasty.cost_limit = 1;
        const std::string rough = unified_diff(before, after, "t", "t", hasty);
        EXPECT_GE(changed_lines(rough), changed_lines(diff));
        if (!patch) continue;
        for (const std::string* d : {&diff, &rough}) {
            write_file(dir / "t", before);
            write_file(dir / "t.diff", *d);
            ASSERT_EQ(shell("patch -s -p0 --binary < t.diff", dir.path()), 0) << "round " << round << "\n" << *d;
            EXPECT_EQ(read_file(dir / "t"), after) << "round " << round << "\n" << *d;
        }
    }
    if (!patch) GTEST_SKIP() << "GNU patch is not installed: the diffs were checked, not applied";
}
