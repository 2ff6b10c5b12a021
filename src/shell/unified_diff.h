// A unified diff of two texts, line by line, as `diff -u` writes it: the
// shortest edit script (Myers' algorithm in linear space, O((N+M)D) time
// for N and M lines and D changed ones), hunks with three lines of context
// and "\ No newline at end of file" after a last line without a line end.
// Like GNU diff, the search gives up on the shortest script where a stretch
// costs too many edits (thousands) and splits it at the point that got
// furthest: a large file rewritten throughout still diffs in moments, and
// the diff stays correct, only perhaps a little longer than it could be.
//
// A line is compared with its line end, so a line that only gains or loses
// a CR before its LF counts as changed. Each line is written as it is, its
// line end included: a diff of a CR LF file is itself made of CR LF lines,
// which shows on a terminal like the file and applies with `patch -p0`.
#pragma once

#include <string>
#include <string_view>

struct diff_options {
    int context = 3;
    // Shows the control bytes of the lines and names (but a TAB, and the CR
    // of a CR LF line end) as escapes ("\x1b"), so that the diff cannot act
    // on the terminal that shows it; a line with such a byte no longer
    // applies as it is.
    bool escape_controls = false;
    // The edits searched in one step before settling for the furthest point
    // reached; 0 for the default, which grows with the square root of the
    // lines and is at least 4096.
    int cost_limit = 0;
};

// The diff from `old_text` to `new_text`, headed "--- OLD_NAME" and
// "+++ NEW_NAME"; empty when the texts are equal.
std::string unified_diff(std::string_view old_text, std::string_view new_text, const std::string& old_name,
                         const std::string& new_name, const diff_options& options = {});
