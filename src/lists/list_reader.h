// Inside the list-file reader: the parse that the start-up check runs, which
// reads every value of the value lists and the spell list as a flag value.
#pragma once

#include "format/input.h"
#include "lists/list_files.h"

// How the values of a list are read.
enum class value_read {
    none,     // name lists: no value
    number,   // optional sign per group, 32-bit signed ("Integer Expected")
    flags,    // digits only, 32-bit unsigned ("Flag Value Expected")
};

// Reads a list from `in`, counting line ends on it as the area reader does. `spell_layout` puts a kind letter before each name and ends
// the list at the letter "X"; otherwise the entry named "END" ends it.
// `limit` > 0 stops after that many entries. Faults are returned in the
// status, never reported.
list_contents parse_list(text_input& in, bool spell_layout, value_read values, int limit);

// Opens a list file, found as locate_list_file finds it.
bool open_list_file(const std::string& file, text_input& in);
