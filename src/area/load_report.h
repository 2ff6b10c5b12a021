// What a load kept, resolved or noticed, for the builder to be told after
// the load, and the outcome of reading an area file.
#pragma once

#include <string>
#include <vector>

struct duplicate_vnum {
    char kind = 'M';   // 'M' mobile, 'O' object, 'R' room
    int vnum = 0;
};

struct load_report {
    int orphans_kept = 0;          // shop, special and game lines for absent mobiles
    int duplicates_last_wins = 0;  // second (third...) lines of a kind for one mobile
    int unresolved_spells = 0;     // spell slots whose text the spell list does not name
    int duplicate_vnums = 0;       // records whose vnum an earlier record of the kind has
    std::vector<duplicate_vnum> first_duplicates;   // the first few of them, lowest first
    static constexpr int duplicates_named = 5;
    bool empty() const {
        return orphans_kept == 0 && duplicates_last_wins == 0 && unresolved_spells == 0 &&
               duplicate_vnums == 0;
    }
};

// The outcome of reading an area file. On failure the model holds what was
// read before the fault.
struct read_result {
    bool ok = true;
    std::string message;   // the error message, e.g. "Integer Expected"
    long line = 0;         // the line the reader stood on
    load_report report;
};
