// Small text helpers shared by the record lists, pickers and forms.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "format/file_string.h"
#include "ui/edit.h"
#include "ui/shared.h"

// The part of a name up to its first line end. A name of several lines (a
// loaded file may hold one) would otherwise take more than one line of a
// list and shift every later entry against its record.
inline std::string first_line(const char* s) {
    if (!s) return {};
    return std::string(s, std::strcspn(s, "\r\n"));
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

// The line limit under which a record's one-line field (a name, a short or
// long description, keywords) is given to the text editor: 1, or, when the
// text already runs over several lines (loaded files hold such long
// descriptions), that many lines. The editor cuts a one-line field at its
// first line end, so opening such a field and leaving it at once would
// otherwise lose every line after the first. Enter still adds no line.
inline int one_line_field_limit(const file_string& text) {
    if (!text) return 1;
    const std::string_view t = text.view();
    return 1 + static_cast<int>(std::count(t.begin(), t.end(), '\n'));
}

// Edits a one-line field in place through the text editor under the title
// word `title`, with the line limit above.
inline void edit_one_line_field(file_string& field, const char* title) {
    int lines = one_line_field_limit(field);
    field = edit_text(field.value(), lines, title);
}
