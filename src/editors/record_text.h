// Small text helpers shared by the record lists, pickers and forms.
#pragma once

#include <cstring>
#include <string>

#include "ui/shared.h"

// The part of a name up to its first line end. A name of several lines (a
// loaded file may hold one) would otherwise take more than one line of a
// list and shift every later entry against its record.
inline std::string first_line(const char* s) {
    if (!s) return {};
    return std::string(s, std::strcspn(s, "\r\n"));
}

// Appends "#vnum: name" to a list text, with a "\n" before it unless the
// text is still empty; a null name gives the "#vnum: " part alone.
inline void append_record_entry(std::string& list, int vnum, const char* name) {
    if (!list.empty()) list += '\n';
    list += '#';
    list += std::to_string(vnum);
    list += ": ";
    if (name) list.append(name, std::strcspn(name, "\r\n"));
}

// Appends entry number `index` (from 0) to a list text, a "\n" before every
// entry but the first (an entry may be empty, so the text's length cannot
// tell). Only the first line of `line` is taken.
inline void append_line(std::string& list, int index, const char* line) {
    if (index > 0) list += '\n';
    if (line) list.append(line, std::strcspn(line, "\r\n"));
}

// The reference text of a vnum: "#%i: name" when a record has it (only the
// name's first line), "#%i: (Unknown)" when none has, "(None)" for 0 or less.
inline std::string reference_text(int vnum, bool exists, const char* name) {
    if (vnum <= 0) return "(None)";
    std::string s = "#" + std::to_string(vnum) + ": ";
    if (!exists)
        s += "(Unknown)";
    else
        s += first_line(name);
    return s;
}
