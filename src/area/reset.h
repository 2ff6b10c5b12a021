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
//
// Every reset stands in two lists. The list of its letter (mob_resets for
// 'M', 'E' and 'G', obj_resets, put_resets, door_resets, r_resets; linked
// through `next`) is what the editors show and walk. The area's one reset
// sequence (reset_sequence, linked through seq_prev and seq_next) holds
// every reset of every letter in the order the game runs them: the order of
// the file, with new resets where they were made. It also holds the
// builder's whole-line comments of the "#RESETS" block (letter '*'), so
// that they stay where they stood. The writer writes the sequence; the list
// of a letter always runs in sequence order.
#pragma once

#include <memory>
#include <string>

#include "ui/shared.h"

class text_input;   // area/reader.h

class reset_class : public util_class {
public:
    reset_class* next = nullptr;       // next of the same letter's list
    reset_class* seq_prev = nullptr;   // neighbours in the reset sequence
    reset_class* seq_next = nullptr;
    char letter = 0;
    int arg1 = 0;
    int arg2 = 1;
    int arg3 = 0;
    // A comment line ('*'): what followed the '*' on its line (null for a
    // reset, so that the many resets do not each carry a text).
    std::unique_ptr<std::string> comment;

    // Appending constructor: linked at the tail of the list its letter
    // selects ('M', 'E', 'G' mob_resets; 'O' obj_resets; 'P' put_resets;
    // 'D' door_resets; 'R' r_resets) and at the end of the reset sequence;
    // a comment ('*') only at the end of the sequence; any other letter is
    // linked nowhere.
    explicit reset_class(char letter);
    // Inserting constructor: linked right after `after` in after's list and
    // in the reset sequence (a new 'E' or 'G' right after its 'M').
    reset_class(char letter, reset_class* after);
    // Unlinks the reset from the reset sequence and from the list its
    // letter selects (any other letter but '*': put_resets); a reset that is
    // not in that list is left alone.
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

// The first reset (or comment) of the area's reset sequence.
extern reset_class* reset_sequence;

// Destroys the 'E' and 'G' resets that follow the mobile reset `m` in
// mob_resets (up to the next 'M' reset or the end), then `m` itself.
void destroy_reset_group(reset_class* m);
