// The records of an area file, as values: what the reader makes, the model
// keeps and the writer writes. They hold data only; references between them
// are vnums, and a vnum that no record has is legal everywhere. Each record
// knows the line of the file it was read from (0 when made in the editor),
// so that a problem can be reported as FILE:LINE.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "format/boxed.h"
#include "format/compact_list.h"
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
    int line = 0;        // the line of its "#vnum"
    int spec_line = 0;   // the line of its "#SPECIALS" entry
    int level = 1;
    int alignment = 0;
    int sex = 1;
    uint32_t affect_flags = 0;
    uint32_t action_flags = 0;
    file_string names;
    file_string short_desc;
    file_string long_desc;
    file_string look_desc;
    file_string race = std::string("Human");
    file_string spec_fun;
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

using extra_desc_list = compact_list<extra_desc_rec>;
using apply_list = compact_list<apply_rec>;

// The texts of an object's spell slots that the spell list did not name,
// kept for the writer. Few objects have one, so the four slots are made
// only when the first is set; reading a slot never makes them.
class kept_spell_texts {
public:
    const opt_string& operator[](int slot) const { return texts_ ? (*texts_)[slot] : none(slot); }
    // The slot, for setting it (makes the four slots).
    opt_string& operator[](int slot) { return texts_.ensure()[slot]; }
    const opt_string* begin() const { return texts_ ? texts_->data() : nones().data(); }
    const opt_string* end() const { return begin() + 4; }
    // Drops a slot's text.
    void reset(int slot) {
        if (texts_) (*texts_)[slot].reset();
    }

private:
    static const std::array<opt_string, 4>& nones() {
        static const std::array<opt_string, 4> empty;
        return empty;
    }
    static const opt_string& none(int slot) { return nones()[slot]; }
    boxed<std::array<opt_string, 4>> texts_;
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
    extra_desc_list extra_descs;   // file order
    uint32_t flags = 0;
    uint32_t wear_flags = 1;
    int item_type = 5;
    int weight = 5;
    int values[4] = {0, 0, 0, 0};
    // A spell slot's text from the file that the spell list did not name
    // (the slot's number is then 0). The writer writes it back in place of
    // the spell name while it is set; whoever sets values[i] clears
    // spell_texts[i] (set_value does both).
    kept_spell_texts spell_texts;
    apply_list applies;            // file order

    // Sets values[slot] and drops the slot's kept spell text.
    void set_value(int slot, int value) {
        values[slot] = value;
        spell_texts.reset(slot);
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

// The six exits of a room, by direction (dir_north .. dir_down). Only the
// exits that were read or set are stored (most rooms have two to four): an
// exit never touched reads as an empty one.
class exit_set {
public:
    exit_set() = default;
    exit_set(const exit_set& other) { *this = other; }
    exit_set& operator=(const exit_set& other) {
        if (this != &other) {
            exits_ = copy_of(other.exits_.get(), other.count_);
            count_ = other.count_;
            std::copy(std::begin(other.dirs_), std::end(other.dirs_), std::begin(dirs_));
        }
        return *this;
    }
    exit_set(exit_set&&) noexcept = default;
    exit_set& operator=(exit_set&&) noexcept = default;

    // The exit of direction `d`; an empty one when it was never set.
    const exit_rec& at(int d) const {
        const exit_rec* x = find(d);
        return x ? *x : empty();
    }
    const exit_rec& operator[](int d) const { return at(d); }
    // The exit of direction `d`, for setting it (stored from now on). A
    // reference stays valid until an exit of another direction is stored.
    exit_rec& operator[](int d) {
        if (exit_rec* x = find(d)) return *x;
        return add(d);
    }
    // The stored exit of direction `d`, or null.
    const exit_rec* find(int d) const {
        for (int i = 0; i < count_; ++i)
            if (dirs_[i] == d) return &exits_[i];
        return nullptr;
    }
    exit_rec* find(int d) {
        for (int i = 0; i < count_; ++i)
            if (dirs_[i] == d) return &exits_[i];
        return nullptr;
    }
    // Exits stored, and the direction and exit of the i-th of them.
    int stored() const { return count_; }
    int direction(int i) const { return dirs_[i]; }
    exit_rec& stored_exit(int i) { return exits_[i]; }
    const exit_rec& stored_exit(int i) const { return exits_[i]; }
    // Moves each stored exit, with all it holds, from direction d to
    // direction to[d]. `to` must map the directions one to one; the exits
    // stay where they are stored (references to them stay valid).
    void move_directions(const std::array<uint8_t, exit_count>& to) {
        for (int i = 0; i < count_; ++i) dirs_[i] = to[dirs_[i]];
    }

private:
    static const exit_rec& empty() {
        static const exit_rec none;
        return none;
    }
    static std::unique_ptr<exit_rec[]> copy_of(const exit_rec* from, int n) {
        if (n == 0) return nullptr;
        std::unique_ptr<exit_rec[]> out(new exit_rec[size_t(n)]);
        std::copy(from, from + n, out.get());
        return out;
    }
    exit_rec& add(int d) {
        std::unique_ptr<exit_rec[]> bigger(new exit_rec[size_t(count_ + 1)]);
        std::move(exits_.get(), exits_.get() + count_, bigger.get());
        exits_ = std::move(bigger);
        dirs_[count_] = uint8_t(d);
        return exits_[count_++];
    }

    std::unique_ptr<exit_rec[]> exits_;
    uint8_t dirs_[exit_count] = {};
    uint8_t count_ = 0;
};

class room_class {
public:
    int vnum = 0;
    int line = 0;   // the line of its "#vnum"
    file_string title;
    file_string description;
    uint32_t flags = 0;
    int sector = 1;
    extra_desc_list extra_descs;   // file order
    exit_set exits;

    // The copy a builder asks for in the room list: title, description,
    // flags, sector and extra descriptions. The vnum and exits stay.
    void copy_from(const room_class& source);
};

// ---- resets (format/facts.h has the letters and their operands) ----

class reset_class {
public:
    char letter = 0;
    // For a comment line ('*'), arg1 is the number of its text in the area
    // header's comments (so that the many resets do not each carry a text).
    int arg1 = 0;
    int arg2 = 1;
    int arg3 = 0;
    int line = 0;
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
    // The builder's whole-line comments of the "#RESETS" block: what followed
    // each '*' on its line. A comment line of the reset sequence names its
    // text here by number.
    std::vector<std::string> comments;
};
