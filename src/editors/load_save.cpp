// The "Load an Area" and "Save Area" commands.
#include "editors/load_save.h"

#include <string>
#include <vector>

#include "editors/area_files.h"
#include "editors/problems_screen.h"
#include "platform/files.h"
#include "ui/fatal.h"
#include "ui/textwin.h"

namespace {

// One line of the report box, cut to the box's width.
std::string box_line(std::string s) {
    if (s.size() > 39) s.resize(39);
    return s;
}

}  // namespace

std::string load_report_text(const load_report& r) {
    if (r.empty()) return "";
    // Built by appending: GCC 12 warns falsely about "literal" + to_string().
    std::string kept = " Kept ";
    kept += std::to_string(r.orphans_kept);
    kept += " lines for absent mobiles";
    std::string resolved = " ";
    resolved += std::to_string(r.duplicates_last_wins);
    resolved += " last-wins, ";
    resolved += std::to_string(r.unresolved_spells);
    resolved += " unknown spells kept";
    std::string dups = " ";
    dups += std::to_string(r.duplicate_vnums);
    dups += " duplicate vnums";
    if (!r.first_duplicates.empty()) {
        dups += ":";
        for (const duplicate_vnum& d : r.first_duplicates) {
            std::string item = " ";
            item += d.kind;
            item += std::to_string(d.vnum);
            if (dups.size() + item.size() > 39) break;
            dups += item;
        }
    }
    std::string text = box_line(kept);
    text += '\n';
    text += box_line(resolved);
    text += '\n';
    text += box_line(dups);
    return text;
}

int load_area(area_class& area) {
    std::vector<std::string> files;
    for (std::string& name : list_files_with_suffix(".are"))
        // A name with a line end in it cannot stand as one item of the list.
        if (name.find('\n') == std::string::npos) files.push_back(std::move(name));
    if (files.empty()) {
        message_box("\nNo Area(.are) File in Current Directory");
        return -1;
    }

    // The menu's own copy of its text, as long as the directory needs.
    std::string joined;
    for (const std::string& name : files) {
        if (!joined.empty()) joined += '\n';
        joined += name;
    }
    std::vector<char> list(joined.begin(), joined.end());
    list.push_back('\0');
    int choice;
    {
        s_menu chooser(list.data(), 21, 6, 59, 20, 5, 7, 13, "Choose Area File to Load", 7);
        chooser.show();
        choice = chooser.select(0);
    }
    if (choice < 0) return choice;
    return load_file(area, files[static_cast<size_t>(choice)]);
}

int load_file(area_class& area, const std::string& name) {
    text_input in;
    if (!in.open(name)) {
        message_box("\n        Couldn't open File.");
        return -1;
    }
    if (area.number != -1) {
        int key = message_box("    Area already Created or Loaded.\n           Save First(Y/N)?");
        if (key == 'Y' || key == 'y') {
            // The area in memory is about to be replaced: when it could not
            // be saved, keep it and load nothing.
            if (!save_area(area)) return -1;
            // The chosen file may be the one just saved: read what is there now.
            text_input again;
            if (!again.open(name)) {
                message_box("\n        Couldn't open File.");
                return -1;
            }
            in = std::move(again);
        } else if (key != 'N' && key != 'n') {
            return -1;
        }
    }
    area.clear_area();
    area.file_name = name;

    read_result result = read_area_contents(area, in);
    if (!result.ok) fatal_file_error(result.message, result.line, true);
    area.history.mark_saved();
    if (!result.report.empty()) message_box(load_report_text(result.report).c_str());
    return 1;
}

bool save_area(area_class& area) {
    if (!area.file_name || area.file_name->empty()) {
        message_box((std::string(msg_not_opened) + "\n (No File Name)").c_str());
        return false;
    }
    if (!save_area_to(area, *area.file_name)) return false;
    // The history stays: a save can be undone past, the area is then
    // unsaved again.
    area.history.mark_saved();
    // Written: now is the time to say what the game would make of it.
    tell_if_refused(area);
    return true;
}

bool save_area_to(const area_class& area, const std::string& name) {
    const save_outcome outcome = write_area_file(area, name);
    if (outcome.ok) return true;
    message_box(save_failure_text(outcome).c_str());
    return false;
}

std::string save_failure_text(const save_outcome& outcome) {
    std::string reason = outcome.reason.substr(0, 36);
    if (!outcome.kept_copy.empty()) {
        // The old text could not be put back: where it is matters most.
        std::string where = outcome.kept_copy;
        if (where.size() > 26) where = "..." + where.substr(where.size() - 23);
        return "   Write Failed.  Area Not Saved.\n (" + reason + ")\n Old text in " + where;
    }
    if (outcome.open_failure) return std::string(msg_not_opened) + "\n (" + reason + ")";
    return "\n   Write Failed.  Area Not Saved.\n (" + reason + ")";
}

