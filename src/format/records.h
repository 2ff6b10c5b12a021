// The records of an area file, as values: what the reader makes, the model
// keeps and the writer writes. They hold data only; references between them
// are vnums, and a vnum that no record has is legal everywhere. Each record
// knows the line of the file it was read from (0 when made in the editor),
// so that a problem can be reported as FILE:LINE.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "format/boxed.h"
#include "format/facts.h"
#include "format/file_string.h"
#include "text/opt_string.h"

// ---- mobiles ----

// A mobile's shop: a line of the "#SHOPS" block.
struct shop_rec {
    int keeper = 0;                     // informational: the writer uses the owner's vnum
    int buy_types[5] = {0, 0, 0, 0, 0}; // item type codes bought; 0 or less is an empty slot
    int profit_buy = 100;               // percentages the game applies when it sells/buys
    int profit_sell = 100;
    int open_hour = 0;
    int close_hour = 0;
    int line = 0;
};

// A mobile's game: a line of the "#GAMES" block (read and written, never
// edited).
struct game_rec {
    int owner = 0;
    opt_string game_fun;
    uint32_t value0 = 0;
    int value1 = 0;
    int value2 = 0;
    int line = 0;
};

// A line of the "#SPECIALS" block: a mobile's special function.
struct special_line {
    int vnum = 0;
    opt_string spec_fun;
    int line = 0;
};

class mob_class {
public:
    int vnum = 0;
    int line = 0;   // the line of its "#vnum"
    file_string names;
    file_string short_desc;
    file_string long_desc;
    file_string look_desc;
    file_string race = std::string("Human");
    uint32_t affect_flags = 0;
    uint32_t action_flags = 0;
    int level = 1;
    int alignment = 0;
    int sex = 1;
    opt_string spec_fun;
    int spec_line = 0;   // the line of its "#SPECIALS" entry
    boxed<shop_rec> shop;
    boxed<game_rec> game;

    // The copy a builder asks for in the mobile list: the texts (with the
    // endings they were read with, so the copy reads in the game as the
    // original does), the flags, level, alignment, sex, race and special
    // function. The vnum, shop and game stay this mobile's own.
    void copy_from(const mob_class& source);
};

// ---- objects ----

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
    int line = 0;   // the line of its "#vnum"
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
    // True when values[slot] holds a spell number for this item type.
    bool is_spell_slot(int slot) const { return ::is_spell_slot(item_type, slot); }
};

// ---- rooms ----

// One exit of a room. Present when to_room > 0 or a description is set;
// only present exits are written.
struct exit_rec {
    int to_room = 0;     // destination vnum; 0 or less: no exit
    int key = 0;         // key object vnum
    int door_type = 0;   // door type code ("DOORS.LST")
    int line = 0;        // the line of its "D"
    file_string keywords;
    file_string description;

    bool present() const { return to_room > 0 || description.has_value(); }
};

class room_class {
public:
    int vnum = 0;
    int line = 0;   // the line of its "#vnum"
    file_string title;
    file_string description;
    uint32_t flags = 0;
    int sector = 1;
    std::vector<extra_desc_rec> extra_descs;   // file order
    exit_rec exits[exit_count];                // index: dir_north .. dir_down

    // The copy a builder asks for in the room list: title, description,
    // flags, sector and extra descriptions. The vnum and exits stay.
    void copy_from(const room_class& source);
};

// ---- resets (format/facts.h has the letters and their operands) ----

class reset_class {
public:
    char letter = 0;
    int arg1 = 0;
    int arg2 = 1;
    int arg3 = 0;
    int line = 0;
    // A comment line ('*'): what followed the '*' on its line (null for a
    // reset, so that the many resets do not each carry a text).
    boxed<std::string> comment;
};

// ---- help entries (read and written, never edited) ----

class help_class {
public:
    int level = 0;
    int line = 0;   // the line of its level
    file_string keywords;
    file_string text;
};

// ---- what an area file holds besides its records ----

struct area_header {
    file_string area_string;
    int recall = no_recall;
    // Line ends the writer uses: those of the file read, CR LF for a new area.
    line_end_style line_ends = line_end_style::crlf;
    // What stood after the end block "#$" of the file read, byte for byte;
    // nullopt for an area not read from a file (the writer then ends the
    // file with two line ends).
    std::optional<std::string> text_after_end;
    // Lines of the "#SHOPS", "#SPECIALS" and "#GAMES" blocks whose mobile the
    // file does not define, kept in file order (one per vnum, the last line
    // read counts) and written back in their blocks.
    std::vector<shop_rec> orphan_shops;
    std::vector<special_line> orphan_specials;
    std::vector<game_rec> orphan_games;
};
