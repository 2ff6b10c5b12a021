// The lookups of the spell list.
#include "format/spells.h"

#include <algorithm>

namespace {

// Folds only A to Z and leaves other bytes alone. The index and the lookups both use it, so their
// keys agree.
std::string lower_copy(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

}  // namespace

// Until this runs, lookups search empty or stale indexes, whatever `entries` holds.
void spell_table::build_index() {
    by_name_.clear();
    by_number_.clear();
    for (int i = 0; i < int(entries.size()); ++i) {
        by_name_.emplace_back(lower_copy(entries[i].name), entries[i].value);
        // Keeps a position, not a pointer, so a copied table refers to its own entries.
        by_number_.emplace_back(entries[i].value, i);
    }
    // Stable sorts keep file order among equal keys, so the first entry wins.
    std::stable_sort(by_name_.begin(), by_name_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::stable_sort(by_number_.begin(), by_number_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

int spell_table::number_of(std::string_view name) const {
    std::string key = lower_copy(name);
    auto it = std::lower_bound(by_name_.begin(), by_name_.end(), key,
                               [](const auto& e, const std::string& k) { return e.first < k; });
    // lower_bound stops at the first key not less than `key`, which may be a different name, hence
    // the equality test.
    return it != by_name_.end() && it->first == key ? it->second : 0;
}

const std::string* spell_table::name_of(int n) const {
    auto it = std::lower_bound(by_number_.begin(), by_number_.end(), n,
                               [](const auto& e, int k) { return e.first < k; });
    // The pointer leads into `entries`, so it lasts only until that vector changes.
    return it != by_number_.end() && it->first == n ? &entries[it->second].name : nullptr;
}
