// Pickers over the list files. Each reads its file afresh, builds its item
// text in an allocation of its own (lines in file order) and runs a list
// window over it. Entries beyond a picker's capacity are left out; names are
// at most list_name_max characters and never hold a line end (the reader
// turns swallowed line ends into blanks), so item i always is entry i.

#include "lists/pickers.h"

#include <string>
#include <vector>

#include "lists/list_files.h"
#include "ui/glyphs.h"
#include "ui/textwin.h"

namespace {

void report_missing(const std::string& file) {
    std::string text = "\n   Couldn't open file: " + file;
    message_box(text.c_str());
}

// A modifiable, NUL-terminated copy of the item text (the window cuts its
// lines in place).
std::vector<char> item_text(const std::string& s) {
    std::vector<char> t(s.begin(), s.end());
    t.push_back('\0');
    return t;
}

}  // namespace

int pick_value(int value, const std::string& file, int frame_colour, int hot_attr, bool with_none) {
    int first = with_none ? 1 : 0;
    list_contents c = read_list_file(file, list_kind::values, pick_value_max - first);
    if (c.status == list_status::cannot_open) {
        report_missing(file);
        return value;
    }
    std::vector<int> table;
    std::string items;
    if (with_none) {
        table.push_back(0);
        items = "(None)\n";
    }
    int chosen = 0;
    for (const list_entry& e : c.entries) {
        if (e.value == value) chosen = int(table.size());  // a later equal entry wins
        table.push_back(e.value);
        items += e.name + "\n";
    }
    if (!items.empty()) items.pop_back();
    std::vector<char> text = item_text(items);
    int s;
    {
        s_menu m(text.data(), 28, 6, 52, 20, frame_colour, 7, hot_attr);
        m.show();
        s = m.select(chosen);
    }
    return s >= 0 && s < int(table.size()) ? table[s] : value;
}

std::string value_name(int value, const std::string& file) {
    list_contents c = read_list_file(file, list_kind::values);
    for (const list_entry& e : c.entries)
        if (e.value == value) return e.name;
    return "(Unknown)";
}

void show_value_name(int value, const std::string& file, int left, int row, int right, int attr) {
    show_field(value_name(value, file).c_str(), left, row, right, attr);
}

std::string flag_names_text(uint32_t flags, const std::string& file) {
    if (flags == 0) return "(None)";
    // The entries the picker offers, so that the names are the ones it marks.
    list_contents c = read_list_file(file, list_kind::flags, pick_flags_max);
    std::string text;
    uint32_t named = 0;
    for (const list_entry& e : c.entries) {
        named |= e.flags;
        if (!(e.flags & flags)) continue;
        if (!text.empty()) text += ", ";
        text += e.name;
    }
    if (uint32_t rest = flags & ~named) {
        if (!text.empty()) text += ", ";
        text += "(Unknown - " + std::to_string(rest) + ")";
    }
    return text;
}

opt_string pick_name(opt_string current, const std::string& file, int frame_colour, int hot_attr,
                     bool with_none) {
    list_contents c = read_list_file(file, list_kind::names);
    if (c.status == list_status::cannot_open) {
        report_missing(file);
        return current;
    }
    int first = with_none ? 1 : 0;
    std::string items = with_none ? "(None)" : "";
    int chosen = 0;
    for (int k = 0; k < int(c.entries.size()); ++k) {
        const std::string& name = c.entries[k].name;
        if (current && name == *current) chosen = k + first;
        if (!items.empty() || k + first > 0) items += "\n";
        items += name;
    }
    std::vector<char> text = item_text(items);
    int s;
    {
        s_menu m(text.data(), 26, 6, 54, 20, frame_colour, 7, hot_attr);
        m.show();
        s = m.select(chosen);
    }
    if (s < 0 || s >= int(c.entries.size()) + first) return current;
    if (with_none && s == 0) return std::nullopt;
    return c.entries[s - first].name;
}

uint32_t pick_flags(uint32_t flags, const std::string& file, int frame_colour, int hot_attr) {
    list_contents c = read_list_file(file, list_kind::flags, pick_flags_max);
    if (c.status == list_status::cannot_open) {
        report_missing(file);
        return flags;
    }
    std::string items, marks;
    for (size_t i = 0; i < c.entries.size(); ++i) {
        if (i > 0) items += "\n";
        items += c.entries[i].name;
        marks += (c.entries[i].flags & flags) ? static_cast<char>(glyph_check) : ' ';
        marks += '\n';
    }
    if (!marks.empty()) marks.pop_back();
    std::vector<char> text = item_text(items);
    std::vector<char> mark_text = item_text(marks);
    flag_menu m(text.data(), frame_colour, hot_attr, mark_text.data());
    m.show();
    int t = 0;
    for (;;) {
        t = m.select(t);
        if (t < 0 || t >= int(c.entries.size())) break;
        uint32_t bits = c.entries[t].flags;
        if (flags & bits)
            flags &= ~bits;
        else
            flags |= bits;
    }
    return flags;
}
