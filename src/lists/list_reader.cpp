// The list-file reader. List files are small, so each is read whole into
// memory and parsed there; the parse never ends the program: whatever the
// content, it returns the entries before a fault and says what stopped it.
// The start-up check turns those outcomes into its messages and the fatal
// report.

#include "lists/list_reader.h"

#include <algorithm>
#include <cstdio>

#include "format/primitives.h"
#include "lists/list_lookup.h"


list_contents parse_list(text_input& in, bool spell_layout, value_read values, int limit) {
    list_contents out;
    // The start-up check (which reads values as flags) also stops a spell
    // list at an entry named "END"; the spell users stop only at "X".
    bool end_entry = !spell_layout || values == value_read::flags;
    std::string name;
    while (limit <= 0 || int(out.entries.size()) < limit) {
        list_entry e;
        if (spell_layout) {
            int letter = read_letter(in);
            if (letter == 'X') break;
            e.kind = letter == end_of_file ? 0 : char(letter);
        }
        bool closed = read_string(in, name);
        // Line ends inside the name (trailing ones were trimmed off): a "~"
        // is missing and the name swallowed the lines after it.
        long inner = long(std::count(name.begin(), name.end(), '\n'));
        for (long i = 0; i < inner; ++i) out.swallowed_line_ends.push_back(int(in.line()));
        if (!closed || in.failed()) {
            out.status = list_status::truncated;
            out.error_line = int(in.line());
            break;
        }
        if (end_entry && name == "END") break;
        if (values == value_read::number) {
            e.value = read_number(in);
            e.flags = uint32_t(e.value);
        } else if (values == value_read::flags) {
            e.flags = read_flags(in);
            e.value = int32_t(e.flags);
        }
        if (in.failed()) {
            out.status = list_status::bad_value;
            out.error_line = int(in.line());
            break;
        }
        std::replace(name.begin(), name.end(), '\n', ' ');
        if (int(name.size()) > list_name_max) name.resize(list_name_max);
        e.name = name;
        out.entries.push_back(std::move(e));
    }
    return out;
}

bool open_list_file(const std::string& file, text_input& in) {
    return in.open(locate_list_file(file).path);
}

namespace {

value_read reading_of(list_kind kind) {
    switch (kind) {
    case list_kind::flags: return value_read::flags;
    case list_kind::names: return value_read::none;
    case list_kind::values:
    case list_kind::spells: break;
    }
    return value_read::number;
}

}  // namespace

list_contents parse_list_text(const std::string& text, list_kind kind, int limit) {
    text_input in(text);
    return parse_list(in, kind == list_kind::spells, reading_of(kind), limit);
}

list_contents read_list_file(const std::string& file, list_kind kind, int limit) {
    text_input in;
    if (!open_list_file(file, in)) {
        list_contents out;
        out.status = list_status::cannot_open;
        return out;
    }
    return parse_list(in, kind == list_kind::spells, reading_of(kind), limit);
}

// ---- the spell list ----

namespace {

spell_table table_of(list_contents& c) {
    spell_table table;
    table.opened = c.status != list_status::cannot_open;
    for (list_entry& e : c.entries) table.entries.push_back({e.kind, std::move(e.name), e.value});
    table.build_index();
    return table;
}

}  // namespace

spell_table load_spell_table() {
    list_contents c = read_list_file("SPELLS.LST", list_kind::spells);
    return table_of(c);
}

const spell_table* spell_list_file::table(std::string& fault, long& fault_line) {
    if (!read_) {
        read_ = true;
        list_contents list = read_list_file("SPELLS.LST", list_kind::spells);
        switch (list.status) {
        case list_status::ok:
        case list_status::cannot_open:
            break;
        case list_status::truncated:
            faulty_ = true;
            fault_ = msg_spells_truncated;
            fault_line_ = list.error_line;
            break;
        case list_status::bad_value:
            faulty_ = true;
            fault_ = msg_spells_bad_value;
            fault_line_ = list.error_line;
            break;
        }
        table_ = table_of(list);
    }
    if (faulty_) {
        fault = fault_;
        fault_line = fault_line_;
        return nullptr;
    }
    return &table_;
}
