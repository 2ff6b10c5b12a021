// The start-up check of the list files and the name prints of the
// walk-through transcript.

#include <cstdio>

#include "format/input.h"
#include "lists/list_lookup.h"
#include "lists/list_reader.h"
#include "platform/printable.h"
#include "platform/screen.h"

namespace {

constexpr const char* list_files_phase0[] = {
    "ACTIONS.LST",  "AFFECTS.LST",  "APPLIES.LST", "DOORS.LST",   "DAMTYPES.LST", "ITYPES.LST",
    "LIQTYPES.LST", "OBJFLAGS.LST", "RFLAGS.LST",  "SECTORS.LST", "WEARLOC.LST",  "WEARFLAG.LST",
};
constexpr const char* list_files_phase1[] = {"SPECFUNS.LST", "RACES.LST"};

std::string upper_ascii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}
std::string lower_ascii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

}  // namespace

list_fault check_list_file(const std::string& name, check_phase phase) {
    // A file taken from elsewhere than the current directory says where from,
    // so a builder can tell the program's own tables from theirs.
    list_file_location where = locate_list_file(name);
    if (where.directory.empty())
        out_printf("Checking file: %s\n", name.c_str());
    else
        out_printf("Checking file: %s from %s\n", name.c_str(), escape_controls(where.directory).c_str());
    text_input in;
    if (!in.open(where.path)) {
        out_printf(" Could not open file.\n");
        pause_seconds(2);
        return {};
    }
    // The check counts the lines of a list file from 0.
    in.set_line(0);
    // Name lists hold names only; the value lists and the spell list read
    // every value as a flag value, which takes digits only.
    list_contents c = phase == check_phase::names ? parse_list(in, false, value_read::none, 0)
                                                  : parse_list(in, phase == check_phase::spells, value_read::flags, 0);
    for (int line : c.swallowed_line_ends) {
        out_printf(" Newline detected(line %u): Missing '~'?\n", unsigned(line));
        pause_seconds(2);
    }
    if (c.status == list_status::truncated) {
        // The file ended inside a name or before its terminator: the
        // entries before it are still usable, as with a missing file.
        out_printf(" End of file inside a name(line %u): Missing '~' or end mark?\n",
                   unsigned(c.error_line));
        pause_seconds(2);
    } else if (c.status == list_status::bad_value) {
        return {true, in.error_message(), in.error_line()};
    }
    return {};
}

list_fault check_list_files() {
    for (const char* f : list_files_phase0)
        if (list_fault fault = check_list_file(f, check_phase::values); fault.found) return fault;
    for (const char* f : list_files_phase1)
        if (list_fault fault = check_list_file(f, check_phase::names); fault.found) return fault;
    return check_list_file("SPELLS.LST", check_phase::spells);
}

// The prints continue a line of the walk-through transcript, which goes
// through console writing like the rest of that transcript.

void print_flag_names(uint32_t flags, const std::string& file, int mode) {
    list_contents c = read_list_file(file, list_kind::flags);
    if (c.status == list_status::cannot_open) {
        con_printf(" *File '%s' couldn't be opened*", file.c_str());
        return;
    }
    std::string names;
    for (const list_entry& e : c.entries) {
        if ((e.flags & flags) == 0) continue;
        if (mode == 1)
            con_printf(" [%s]", upper_ascii(e.name).c_str());
        else
            names += e.name + ", ";
    }
    if (mode == 1) return;
    if (names.empty()) {
        con_printf("are... oh, I don't have any of those. *sniff*'.\n");
        return;
    }
    names.resize(names.size() - 2);
    size_t comma = names.rfind(',');
    if (comma != std::string::npos) {
        names.insert(comma + 1, " and");
        con_printf("are %s'.\n", names.c_str());
    } else {
        con_printf("consist of only %s'.\n", names.c_str());
    }
}

void print_value_name(int value, const std::string& file, int mode) {
    list_contents c = read_list_file(file, list_kind::values);
    if (c.status == list_status::cannot_open) {
        con_printf(" *File '%s' couldn't be opened*", file.c_str());
        return;
    }
    for (const list_entry& e : c.entries) {
        if (e.value != value) continue;
        if (mode == 1)
            con_printf(" <%s>", lower_ascii(e.name).c_str());
        else
            con_printf("%s", e.name.c_str());
        return;
    }
    con_printf(mode == 1 ? " <UNKNOWN>" : "unknown");
}
