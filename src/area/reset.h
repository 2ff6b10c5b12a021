// Resets: the commands with which the game populates the area.
//
//   letter  arg1          arg2            arg3
//   'M'     mobile vnum   count (limit)   room vnum
//   'E'     object vnum   count           wear location code
//   'G'     object vnum   count           -1 when read
//   'O'     object vnum   count           room vnum
//   'P'     object vnum   count           container object vnum
//   'D'     room vnum     direction 0-5   0 open, 1 closed, 2 locked
//   'R'     room vnum     kept as read    -1 when read
#pragma once

#include "ui/shared.h"

class text_input;   // area/reader.h

class reset_class : public util_class {
public:
    reset_class* next = nullptr;
    char letter = 0;
    int arg1 = 0;
    int arg2 = 1;
    int arg3 = 0;

    // Appending constructor: linked at the tail of the list its letter
    // selects ('M', 'E', 'G' mob_resets; 'O' obj_resets; 'P' put_resets;
    // 'D' door_resets; 'R' r_resets); any other letter is linked nowhere.
    explicit reset_class(char letter);
    // Inserting constructor: linked right after `after` in after's list.
    reset_class(char letter, reset_class* after);
    // Unlinks the reset from the list its letter selects (any other letter:
    // put_resets); a reset that is not in that list is left alone.
    ~reset_class();
    reset_class(const reset_class&) = delete;
    reset_class& operator=(const reset_class&) = delete;

    // Reads the rest of a reset line after its letter (src/area/read_records.cpp).
    bool read(text_input& in);

    // ---- forms, defined in src/editors/ ----
    int edit_mob_reset();
    int edit_obj_reset();
    int edit_put_reset();
    void edit_group(char letter);
    int edit_equip();
    int edit_give();
    // -- end of forms block --

    // ---- writer, defined in src/area/write_*.cpp; its helper adds here ----
    // The reset line with a comment naming the records it refers to.
    void write(class area_writer& out) const;
    // -- end of writer block --
};

// The list head that a letter selects; null for any other letter.
reset_class** reset_list_for(char letter);
