// Lookups by vnum for the many look-ups of one load, one save or one list
// text, built once over a list instead of walking it per look-up.
#pragma once

#include <utility>
#include <vector>

#include "area/record_list.h"
#include "format/vnum_table.h"

// A vnum -> record map built once over a list. Keeps the first record of
// each vnum, as the find_ operations do. Valid until the list changes.
template <class R>
class vnum_index {
public:
    explicit vnum_index(const record_list<R>& list) : table_(entries(list)) {}
    R* find(int vnum) const {
        R* const* r = table_.find(vnum);
        return r ? *r : nullptr;
    }

private:
    static std::vector<std::pair<int, R*>> entries(const record_list<R>& list) {
        std::vector<std::pair<int, R*>> out;
        out.reserve(list.size());
        for (R* r : list) out.push_back({r->vnum, r});
        return out;
    }
    vnum_table<R*> table_;
};
