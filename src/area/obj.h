// Objects (item templates) with their extra descriptions and applies.
#pragma once

#include <cstdint>
#include <vector>

#include "area/file_string.h"
#include "text/opt_string.h"

// An extra description of an object or a room.
struct extra_desc_rec {
    file_string keywords;
    file_string description;
};

// An apply of an object.
struct apply_rec {
    int location = 0;
    int modifier = 0;
};

class obj_class {
public:
    int vnum = 0;
    int line = 0;   // the line of its "#vnum" in the file read; 0 when made here
    file_string names;
    file_string short_desc;
    file_string long_desc;
    // The fourth string of an object in the file (the action description);
    // kept and written back.
    file_string action_desc;
    std::vector<extra_desc_rec> extra_descs;   // file order
    uint32_t flags = 0;
    uint32_t wear_flags = 1;
    int item_type = 5;
    int values[4] = {0, 0, 0, 0};
    // A spell slot's text from the file that the spell list did not name
    // (the slot's number is then 0). The writer writes it back in place of
    // the spell name while it is set; whoever sets values[i] clears
    // spell_texts[i] (set_value does both).
    opt_string spell_texts[4];
    int weight = 5;
    std::vector<apply_rec> applies;            // file order

    // Sets values[slot] and drops the slot's kept spell text.
    void set_value(int slot, int value) {
        values[slot] = value;
        spell_texts[slot].reset();
    }
    // True when values[slot] holds a spell number for this item type
    // (types 2, 10, 26: slots 1-3; types 3, 4: slot 3).
    bool is_spell_slot(int slot) const;
};
