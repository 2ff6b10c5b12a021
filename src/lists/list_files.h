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

// Longest name kept from a list file; longer names are cut to this length.
constexpr int list_name_max = 59;

// ---- the start-up check ----

// Checks all fifteen list files in their fixed order, printing progress and
// problems on standard output; sets check_phase 0, 1, 2 on the way and -1 at
// the end. A missing file or a name that swallowed line ends costs a 2-second
// pause each; a malformed value ends the program through parse_error.
void check_list_files();
// Checks one list file according to the current check_phase.
void check_list_file(const std::string& name);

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
// fault are returned with a status saying what stopped the reading. The
// global line counter is left as it was.
list_contents read_list_file(const std::string& file, list_kind kind, int limit = 0);
// Same over text already in memory (used by tests and the fuzz target).
list_contents parse_list_text(const std::string& text, list_kind kind, int limit = 0);

// ---- the spell list, for the area reader and writer ----

// The spell list "SPELLS.LST" as read at one moment. A missing file gives an
// empty table (every lookup fails), which the reader and writer treat as
// "no spell" without a message.
struct spell_table {
    std::vector<list_entry> entries;   // file order, up to the "X"
    bool opened = false;

    // Number of the first entry whose name equals `name`, ASCII letters
    // compared without regard to case; 0 when there is none.
    int number_of(const std::string& name) const;
    // Name of the first entry numbered `n`; nullptr when there is none.
    const std::string* name_of(int n) const;

    // Lookup indexes built by load_spell_table / build_index.
    void build_index();
private:
    std::vector<std::pair<std::string, int>> by_name_;   // lower-case name -> number
    std::vector<std::pair<int, int>> by_number_;          // number -> entry index
};

// Reads "SPELLS.LST" afresh (case-insensitive file lookup). Never ends the
// program: a malformed spell list gives the entries before the fault. The
// global line counter is left as it was.
spell_table load_spell_table();
