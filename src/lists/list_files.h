// The vocabulary list files: fifteen text files in the current directory that
// give the coded values, flag bits and names of the game their display names.
// They belong to the user and are read afresh at every use, so a file changed
// while the program runs takes effect the next time it is needed.
//
// File layout: entries separated by white space, each a name ended by "~"
// followed (except in the name lists "SPECFUNS.LST" and "RACES.LST") by a
// value: decimal digit groups joined by "|" and summed. The spell list puts a
// kind letter before every name and ends with the letter "X"; every other
// list ends with the entry named "END". File names match without regard to
// case.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format/spells.h"

// Longest name kept from a list file; longer names are cut to this length.
constexpr int list_name_max = 59;

// ---- the start-up check ----

// A fault that ends the program: its message and the line it stands on.
struct list_fault {
    bool found = false;
    std::string message;
    long line = 0;
};

// The phases of the check, by the kind of the files checked: 0 the flag and
// value lists, 1 the name lists, 2 the spell list.
enum class check_phase { values = 0, names = 1, spells = 2 };

// Checks all fifteen list files in their fixed order, printing progress and
// problems on standard output. A missing file or a name that swallowed line
// ends costs a 2-second pause each. A malformed value stops the check: its
// fault is returned (the caller reports it and ends the program).
list_fault check_list_files();
// Checks one list file as the check of `phase` does.
list_fault check_list_file(const std::string& name, check_phase phase);

// ---- printing names for the walk-through transcript (standard output) ----

// Names of the entries whose bits are set in `flags`. Mode 0 finishes a
// quoted sentence ("are A, B, and C'.\n"), mode 1 prints " [NAME]" tags.
void print_flag_names(uint32_t flags, const std::string& file, int mode);
// Name of the first entry whose value equals `value`: mode 0 as written
// (or "unknown"), mode 1 as " <name>" in lower case (or " <UNKNOWN>").
void print_value_name(int value, const std::string& file, int mode);

// ---- reading a whole list file ----

enum class list_kind {
    flags,   // names with 32-bit flag values, ended by "END"
    values,  // names with signed numbers, ended by "END"
    names,   // names only, ended by "END"
    spells,  // kind letter, name, number; ended by the letter "X"
};

struct list_entry {
    char kind = 0;          // the spell list's kind letter; 0 elsewhere
    std::string name;       // at most list_name_max characters; a line end
                            // swallowed into a name reads as a blank
    int value = 0;          // the number (values, spells) ...
    uint32_t flags = 0;     // ... or the flag word (flags)
};

enum class list_status {
    ok,              // read up to the terminator
    cannot_open,     // no such file (matched without regard to case)
    truncated,       // the file ended before its terminator or inside a name
    bad_value,       // a value that is not a digit group; entries before it kept
};

struct list_contents {
    list_status status = list_status::ok;
    std::vector<list_entry> entries;   // in file order, terminator excluded
    int error_line = 0;                // line of the fault (truncated /
                                       // bad_value), counted from 1
    // One element per line end found inside a name (a missing "~"): the
    // line on which that name ended.
    std::vector<int> swallowed_line_ends;
};

// Reads a list file completely (up to `limit` entries; 0 = no limit) without
// ever ending the program: whatever the content, the entries read before a
// fault are returned with a status saying what stopped the reading.
list_contents read_list_file(const std::string& file, list_kind kind, int limit = 0);
// Same over text already in memory (used by tests and the fuzz target).
list_contents parse_list_text(const std::string& text, list_kind kind, int limit = 0);

// ---- the spell list, for the area reader and writer ----

// Reads "SPELLS.LST" afresh (case-insensitive file lookup). Never ends the
// program: a malformed spell list gives the entries before the fault.
spell_table load_spell_table();

// The spell list for one read of an area file: "SPELLS.LST", read the first
// time the reader asks (an area without spells reads without the list). A
// missing list is an empty table; a malformed one is the reader's fault,
// with the spell list's own line.
class spell_list_file : public spell_source {
public:
    const spell_table* table(std::string& fault, long& fault_line) override;

private:
    bool read_ = false;
    bool faulty_ = false;
    spell_table table_;
    std::string fault_;
    long fault_line_ = 0;
};
