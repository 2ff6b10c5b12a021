/*
 * Scores every candidate by a case-blind edit distance and keeps the closest one within a limit
 * that grows with the word's length.
 */
#include "shell/suggest.h"

#include <algorithm>

namespace {

char folded(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

int edit_distance(std::string_view a, std::string_view b) {
    // Three rows of the table of distances between prefixes: two back for
    // a swap of neighbours.
    const size_t n = b.size();
    std::vector<int> before(n + 1), previous(n + 1), current(n + 1);
    for (size_t j = 0; j <= n; ++j) previous[j] = int(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        for (size_t j = 1; j <= n; ++j) {
            const int cost = folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1;
            int d = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            // For "laod" against "load", the swap at i = 3, j = 3 costs before[1] + 1 = 1, where
            // two substitutions would cost 2.
            if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) && folded(a[i - 2]) == folded(b[j - 1]))
                d = std::min(d, before[j - 2] + 1);
            current[j] = d;
        }
        // The finished row ends up in previous, so an empty `a` correctly yields n; current gets
        // the oldest row, which the next pass overwrites.
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[n];
}

std::string nearest_word(std::string_view word, const std::vector<std::string>& candidates) {
    const int allowed = std::max<int>(1, int(word.size()) / 3);
    std::string best;
    // Starting one past the limit lets the strict comparison below reject distant candidates too.
    int best_distance = allowed + 1;
    for (const std::string& c : candidates) {
        const int d = edit_distance(word, c);
        if (d < best_distance) {
            best_distance = d;
            best = c;
        }
    }
    return best;
}
