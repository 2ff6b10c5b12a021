// Values by vnum, for the many look-ups of one read, one write or one list
// text, built once instead of walking a list per look-up.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

// Values by vnum; given in list order, the first value of a vnum counts, as
// find_mob and its kin find the first record. A table indexed by vnum when
// the vnums lie close together (as in any real area), else a sorted array
// searched by halves; either way no allocation per entry.
template <class V>
class vnum_table {
public:
    vnum_table() = default;
    explicit vnum_table(std::vector<std::pair<int, V>> entries) : entries_(std::move(entries)) {
        if (entries_.empty()) return;
        auto by_vnum = [](const std::pair<int, V>& a, const std::pair<int, V>& b) { return a.first < b.first; };
        // Stable, so that the first of equal vnums stays the first.
        if (!std::is_sorted(entries_.begin(), entries_.end(), by_vnum))
            std::stable_sort(entries_.begin(), entries_.end(), by_vnum);
        entries_.erase(std::unique(entries_.begin(), entries_.end(),
                                   [](const std::pair<int, V>& a, const std::pair<int, V>& b) {
                                       return a.first == b.first;
                                   }),
                       entries_.end());
        low_ = entries_.front().first;
        const long long span = (long long)entries_.back().first - low_ + 1;
        if (span <= 4 * (long long)entries_.size() + 256) {
            slot_.assign(size_t(span), 0);
            for (size_t i = 0; i < entries_.size(); ++i)
                slot_[size_t((long long)entries_[i].first - low_)] = uint32_t(i + 1);
        }
    }
    // The value of `vnum`; null when the list has no such vnum.
    const V* find(int vnum) const {
        if (!slot_.empty()) {
            const long long i = (long long)vnum - low_;
            if (i < 0 || i >= (long long)slot_.size() || slot_[size_t(i)] == 0) return nullptr;
            return &entries_[slot_[size_t(i)] - 1].second;
        }
        auto it = std::lower_bound(entries_.begin(), entries_.end(), vnum,
                                   [](const std::pair<int, V>& a, int v) { return a.first < v; });
        return it != entries_.end() && it->first == vnum ? &it->second : nullptr;
    }

private:
    std::vector<std::pair<int, V>> entries_;   // by vnum, one per vnum
    long long low_ = 0;
    std::vector<uint32_t> slot_;               // vnum - low_ -> entry + 1, 0 for none
};
