// The list-file reader. List files are small, so each is read whole into
// memory and parsed there; the parse never ends the program: whatever the
// content, it returns the entries before a fault and says what stopped it.
// The start-up check turns those outcomes into its messages and the fatal
// report.

#include "lists/list_reader.h"

#include <algorithm>
#include <cstdio>

#include "lists/list_lookup.h"

namespace {

char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string lower_copy(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = lower_ascii(c);
    return out;
}

// Keeps the shared line counter as the caller had it: the primitives count
// into it, and a list read in the middle of an area load must not move the
// line that a later fault of the area file reports.
class line_counter_guard {
public:
    line_counter_guard() : saved_(line_number) {}
    ~line_counter_guard() { line_number = saved_; }
    line_counter_guard(const line_counter_guard&) = delete;
    line_counter_guard& operator=(const line_counter_guard&) = delete;
private:
    long saved_;
};

}  // namespace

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
        for (long i = 0; i < inner; ++i) out.swallowed_line_ends.push_back(int(line_number));
        if (!closed || in.failed()) {
            out.status = list_status::truncated;
            out.error_line = int(line_number);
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
            out.error_line = int(line_number);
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
    line_counter_guard keep;
    line_number = 1;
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
    line_counter_guard keep;
    line_number = 1;
    return parse_list(in, kind == list_kind::spells, reading_of(kind), limit);
}

// ---- the spell table ----

void spell_table::build_index() {
    by_name_.clear();
    by_number_.clear();
    for (int i = 0; i < int(entries.size()); ++i) {
        by_name_.emplace_back(lower_copy(entries[i].name), entries[i].value);
        by_number_.emplace_back(entries[i].value, i);
    }
    // Stable sorts keep file order among equal keys, so the first entry wins.
    std::stable_sort(by_name_.begin(), by_name_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::stable_sort(by_number_.begin(), by_number_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

int spell_table::number_of(const std::string& name) const {
    std::string key = lower_copy(name);
    auto it = std::lower_bound(by_name_.begin(), by_name_.end(), key,
                               [](const auto& e, const std::string& k) { return e.first < k; });
    return it != by_name_.end() && it->first == key ? it->second : 0;
}

const std::string* spell_table::name_of(int n) const {
    auto it = std::lower_bound(by_number_.begin(), by_number_.end(), n,
                               [](const auto& e, int k) { return e.first < k; });
    return it != by_number_.end() && it->first == n ? &entries[it->second].name : nullptr;
}

spell_table load_spell_table() {
    spell_table table;
    list_contents c = read_list_file("SPELLS.LST", list_kind::spells);
    table.opened = c.status != list_status::cannot_open;
    table.entries = std::move(c.entries);
    table.build_index();
    return table;
}
