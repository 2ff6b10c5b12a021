// The area file reader: the blocks of a file up to "#$", record by record,
// into whatever the caller builds from them (the area model). It returns its
// outcome and its fault (message and line) and never shows anything.
#pragma once

#include <string>
#include <vector>

#include "format/input.h"
#include "format/records.h"
#include "format/spells.h"

// Where the reader puts what it reads. Records are asked for in reading
// order; the builder decides where they go.
class area_builder {
public:
    virtual ~area_builder() = default;
    // The header, the kept lines and the text after the end.
    virtual area_header& header() = 0;
    virtual help_class& add_help(int level) = 0;
    virtual mob_class& add_mob(int vnum) = 0;
    virtual obj_class& add_obj(int vnum) = 0;
    virtual room_class& add_room(int vnum) = 0;
    // A reset of the letter, or a comment line ('*'), at the end of the
    // reset sequence.
    virtual reset_class& add_reset(char letter) = 0;
    // The first mobile of `vnum` that the builder held before this read, or
    // null; a shop, special or game line whose mobile the file lacks goes
    // to it.
    virtual mob_class* earlier_mob(int vnum) = 0;
};

struct read_outcome {
    bool ok = true;
    std::string message;   // the fault, e.g. "Integer Expected"
    long line = 0;         // the line of the fault
    int duplicates_last_wins = 0;  // second (third...) shop, special or game lines of one mobile
    int unresolved_spells = 0;     // spell slots whose text the spell list does not name
};

// Reads the blocks of an area file up to "#$" into `out`. The line ends of
// the header are those of the input's first line end. The shop, special
// and game lines go to their mobiles once the whole file is read: the k-th
// line of a kind for a vnum to the k-th mobile of that vnum in the file, so
// that mobiles sharing a vnum keep their own lines; lines for a vnum the
// file has no mobile for are kept in the header (one per vnum, the last one
// read counts). On a fault the builder holds what was read before it.
read_outcome read_area_file(text_input& in, area_builder& out, spell_source& spells);
