#include "shell/unified_diff.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/printable.h"

namespace {

// The lines of a text, each with its line end; the last one may lack it.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t nl = text.find('\n', start);
        const size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

// The shortest edit script between two sequences of line numbers (equal
// lines have equal numbers): which lines of `a` go and which of `b` come.
// Myers' "middle snake" bisection: each step finds a point on a shortest
// path halfway through its edits and recurses on both sides, in space
// linear in the lengths.
class edit_script {
public:
    edit_script(const std::vector<int>& a, const std::vector<int>& b, int cost_limit)
        : a_(a), b_(b), removed(a.size(), false), added(b.size(), false) {
        limit_ = cost_limit;
        if (limit_ <= 0) {
            // As GNU diff: about the square root of the lines, at least 4096.
            limit_ = 1;
            for (size_t n = a.size() + b.size() + 3; n != 0; n >>= 2) limit_ <<= 1;
            limit_ = std::max(limit_, 4096);
        }
        compare(0, int(a.size()), 0, int(b.size()));
    }

private:
    const std::vector<int>& a_;
    const std::vector<int>& b_;
    int limit_ = 4096;

public:
    std::vector<bool> removed;   // by line of a
    std::vector<bool> added;     // by line of b

private:
    void compare(int a0, int a1, int b0, int b1) {
        while (a0 < a1 && b0 < b1 && a_[size_t(a0)] == b_[size_t(b0)]) ++a0, ++b0;
        while (a0 < a1 && b0 < b1 && a_[size_t(a1 - 1)] == b_[size_t(b1 - 1)]) --a1, --b1;
        if (a0 == a1) {
            for (int j = b0; j < b1; ++j) added[size_t(j)] = true;
            return;
        }
        if (b0 == b1) {
            for (int i = a0; i < a1; ++i) removed[size_t(i)] = true;
            return;
        }
        int x = 0, y = 0;
        if (!bisect(a0, a1, b0, b1, x, y) && x == 0 && y == 0) {
            // Nothing in common: every line goes and every line comes.
            for (int i = a0; i < a1; ++i) removed[size_t(i)] = true;
            for (int j = b0; j < b1; ++j) added[size_t(j)] = true;
            return;
        }
        // With the common ends stripped, the split point (a meeting point or
        // the furthest one reached) lies strictly inside, so both halves are
        // smaller problems.
        compare(a0, a0 + x, b0, b0 + y);
        compare(a0 + x, a1, b0 + y, b1);
    }

    // A point (x, y), relative to (a0, b0), on a shortest path through the
    // grid of a[a0, a1) against b[b0, b1), where the paths searched from
    // both corners meet; false when the sequences have nothing in common.
    // Diagonals that leave the grid are dropped from the search. After
    // limit_ edits without a meeting, false with (x, y) the point either
    // search got furthest to, strictly inside the grid.
    bool bisect(int a0, int a1, int b0, int b1, int& split_x, int& split_y) const {
        split_x = split_y = 0;
        const int n = a1 - a0, m = b1 - b0;
        const int max_d = (n + m + 1) / 2;
        const int offset = max_d;
        const int length = 2 * max_d + 2;
        std::vector<int> forward(size_t(length), -1), backward(size_t(length), -1);
        forward[size_t(offset + 1)] = 0;
        backward[size_t(offset + 1)] = 0;
        const int delta = n - m;
        // With an odd delta the forward search meets the backward one.
        const bool front = (delta & 1) != 0;
        int k1_start = 0, k1_end = 0, k2_start = 0, k2_end = 0;
        const auto at = [&](const std::vector<int>& v, int k) { return v[size_t(offset + k)]; };
        for (int d = 0; d < max_d; ++d) {
            for (int k = -d + k1_start; k <= d - k1_end; k += 2) {
                int x = (k == -d || (k != d && at(forward, k - 1) < at(forward, k + 1))) ? at(forward, k + 1)
                                                                                      : at(forward, k - 1) + 1;
                int y = x - k;
                while (x < n && y < m && a_[size_t(a0 + x)] == b_[size_t(b0 + y)]) ++x, ++y;
                forward[size_t(offset + k)] = x;
                if (x > n) {
                    k1_end += 2;   // off the right edge
                } else if (y > m) {
                    k1_start += 2;   // off the bottom edge
                } else if (front) {
                    const int k2 = delta - k;
                    if (offset + k2 >= 0 && offset + k2 < length && at(backward, k2) != -1 &&
                        x >= n - at(backward, k2)) {
                        split_x = x;
                        split_y = y;
                        return true;
                    }
                }
            }
            for (int k = -d + k2_start; k <= d - k2_end; k += 2) {
                int x = (k == -d || (k != d && at(backward, k - 1) < at(backward, k + 1))) ? at(backward, k + 1)
                                                                                        : at(backward, k - 1) + 1;
                int y = x - k;
                while (x < n && y < m && a_[size_t(a1 - 1 - x)] == b_[size_t(b1 - 1 - y)]) ++x, ++y;
                backward[size_t(offset + k)] = x;
                if (x > n) {
                    k2_end += 2;
                } else if (y > m) {
                    k2_start += 2;
                } else if (!front) {
                    const int k1 = delta - k;
                    if (offset + k1 >= 0 && offset + k1 < length && at(forward, k1) != -1) {
                        const int x1 = at(forward, k1);
                        if (x1 >= n - x) {
                            split_x = x1;
                            split_y = x1 - k1;
                            return true;
                        }
                    }
                }
            }
            if (d + 1 >= limit_ && d + 1 < max_d) {
                // Too costly: the forward point with the largest x + y, or
                // the backward one nearest the start, whichever has come
                // further from its corner.
                int forward_best = -1, forward_x = 0;
                for (int k = -d + k1_start; k <= d - k1_end; k += 2) {
                    int x = std::min(at(forward, k), n);
                    int y = x - k;
                    if (y > m) x = m + k, y = m;
                    if (x < 0 || y < 0 || x > n) continue;
                    if (x + y > forward_best) forward_best = x + y, forward_x = x;
                }
                int backward_best = -1, backward_x = 0;   // as x + y from the far corner
                for (int k = -d + k2_start; k <= d - k2_end; k += 2) {
                    int x = std::min(at(backward, k), n);
                    int y = x - k;
                    if (y > m) x = m + k, y = m;
                    if (x < 0 || y < 0 || x > n) continue;
                    if (x + y > backward_best) backward_best = x + y, backward_x = x;
                }
                if (forward_best >= backward_best) {
                    split_x = forward_x;
                    split_y = forward_best - forward_x;
                } else {
                    split_x = n - backward_x;
                    split_y = m - (backward_best - backward_x);
                }
                if (split_x + split_y <= 0 || split_x + split_y >= n + m) split_x = split_y = 0;
                return false;
            }
        }
        return false;
    }
};

// One line of the diff output: its mark, the line without its LF, a LF, and
// the note after a last line that has no line end.
void put_line(std::string& out, char mark, std::string_view line, bool escape) {
    out += mark;
    const bool has_end = !line.empty() && line.back() == '\n';
    if (has_end) line.remove_suffix(1);
    if (escape) {
        // TABs and the CR of a CR LF line end stay as they are.
        const bool cr_end = has_end && !line.empty() && line.back() == '\r';
        std::string_view body = cr_end ? line.substr(0, line.size() - 1) : line;
        for (size_t start = 0;;) {
            const size_t tab = body.find('\t', start);
            out += escape_controls(body.substr(start, tab == std::string_view::npos ? body.npos : tab - start));
            if (tab == std::string_view::npos) break;
            out += '\t';
            start = tab + 1;
        }
        if (cr_end) out += '\r';
    } else {
        out += line;
    }
    out += '\n';
    if (!has_end) out += "\\ No newline at end of file\n";
}

// "start,count" of a hunk's side, as diff -u writes it: a side of one line
// is its number alone, an empty side is named after the line before it.
std::string range(int first, int count) {
    if (count == 1) return std::to_string(first + 1);
    return std::to_string(count == 0 ? first : first + 1) + "," + std::to_string(count);
}

}  // namespace

std::string unified_diff(std::string_view old_text, std::string_view new_text, const std::string& old_name,
                         const std::string& new_name, const diff_options& options) {
    if (old_text == new_text) return "";
    const std::vector<std::string_view> a = split_lines(old_text), b = split_lines(new_text);

    // Each distinct line gets a number, so the search compares integers.
    std::unordered_map<std::string_view, int> numbers;
    auto numbered = [&](const std::vector<std::string_view>& lines) {
        std::vector<int> out;
        out.reserve(lines.size());
        for (std::string_view l : lines) out.push_back(numbers.emplace(l, int(numbers.size())).first->second);
        return out;
    };
    const std::vector<int> na = numbered(a), nb = numbered(b);
    const edit_script script(na, nb, options.cost_limit);

    // The whole script in order: within a change, the removed lines come
    // before the added ones.
    struct step {
        char mark;   // ' ', '-' or '+'
        int i, j;    // the lines of a and b it stands before
    };
    std::vector<step> steps;
    steps.reserve(a.size() + b.size());
    for (int i = 0, j = 0; i < int(a.size()) || j < int(b.size());) {
        if (i < int(a.size()) && script.removed[size_t(i)]) {
            steps.push_back({'-', i, j});
            ++i;
        } else if (j < int(b.size()) && script.added[size_t(j)]) {
            steps.push_back({'+', i, j});
            ++j;
        } else {
            steps.push_back({' ', i, j});
            ++i;
            ++j;
        }
    }

    const int context = std::max(0, options.context);
    const bool escape = options.escape_controls;
    std::string out = "--- " + (escape ? escape_controls(old_name) : old_name) + "\n+++ " +
                      (escape ? escape_controls(new_name) : new_name) + "\n";
    const int total = int(steps.size());
    for (int s = 0; s < total;) {
        if (steps[size_t(s)].mark == ' ') {
            ++s;
            continue;
        }
        // A hunk: this change and every one that follows it with at most
        // twice the context between them, with the context around them.
        const int first = std::max(0, s - context);
        int last_change = s;
        for (int t = s + 1; t < total && t - last_change <= 2 * context + 1; ++t)
            if (steps[size_t(t)].mark != ' ') last_change = t;
        const int end = std::min(total, last_change + context + 1);
        int old_count = 0, new_count = 0;
        for (int t = first; t < end; ++t) {
            if (steps[size_t(t)].mark != '+') ++old_count;
            if (steps[size_t(t)].mark != '-') ++new_count;
        }
        out += "@@ -" + range(steps[size_t(first)].i, old_count) + " +" + range(steps[size_t(first)].j, new_count) +
               " @@\n";
        for (int t = first; t < end; ++t) {
            const step& st = steps[size_t(t)];
            put_line(out, st.mark, st.mark == '+' ? b[size_t(st.j)] : a[size_t(st.i)], escape);
        }
        s = end;
    }
    return out;
}
