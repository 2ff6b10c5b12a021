// The forms that deal with the area as a whole: creating a new area, the
// file-name rule and probe, the area header and the "Other Options" menu.
#include <cctype>
#include <cstdio>
#include <string>

#include "area/area.h"
#include "editors/area_forms.h"
#include "editors/load_save.h"
#include "editors/problems_screen.h"
#include "editors/undo.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "ui/input.h"
#include "ui/textwin.h"

namespace {

constexpr std::size_t max_file_name = 12;   // an 8.3 name

// Names that would leave the current directory, or that hold bytes no
// builder types into a file name, are not file names of this directory.
bool usable_name(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;   // nothing before the extension
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 32 || c == 127) return false;
    return true;
}

// Creates the file to see that the name is usable and deletes it again.
// The file must not exist: "x" refuses to open one that does, so nothing a
// builder has is ever truncated or removed here.
bool probe_new_file(const std::string& name) {
    std::FILE* f = std::fopen(name.c_str(), "wx");
    if (!f) return false;
    std::fclose(f);
    std::remove(name.c_str());
    return true;
}

}  // namespace

std::string normalise_area_file_name(const std::string& typed, bool& too_long) {
    std::string name;
    name.reserve(typed.size() + 4);
    for (unsigned char c : typed) name += static_cast<char>(std::toupper(c));
    std::size_t dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot + 1).append("ARE");
    else
        name.append(".ARE");
    too_long = name.size() > max_file_name;
    return name;
}

opt_string check_file_name(opt_string typed) {
    if (!typed) {
        message_box("\n        Illegal Filename.");
        return std::nullopt;
    }
    bool too_long = false;
    std::string name = normalise_area_file_name(*typed, too_long);
    typed.reset();
    if (too_long) {
        message_box("\n     Illegal Filename.  Too Long.");
        return std::nullopt;
    }
    if (!usable_name(name)) {
        message_box("\n          Illegal Filename.");
        return std::nullopt;
    }
    if (file_exists_nocase(name)) {
        if (!is_yes_key(message_box(" A File with the Name Already Exsists.\n           Use Anyway(Y/N)?")))
            return std::nullopt;
        // The area is saved over the file that is there, whatever the case
        // of its name on disk, rather than beside it.
        return find_file_nocase(name);
    }
    if (!probe_new_file(name)) {
        message_box("\n          Illegal Filename.");
        return std::nullopt;
    }
    return name;
}

void create_area(area_class& area) {
    if (area.number != -1) {
        int key = message_box("    Area already Created or Loaded.\n            Save First(Y/N)?");
        if (is_yes_key(key)) {
            // A failed save has said why; the area stays, since clearing it
            // now would lose what the builder asked to keep.
            if (!save_area(area)) return;
            area.clear_area();
        } else if (is_no_key(key)) {
            area.clear_area();
        } else {
            return;
        }
    }

    std::string body = "~1~. Area Number:\n~2~. Filename:";
    {
        textwin win(body.data(), 26, 10, 55, 15, 5, 7, 13);
        win.show();
        for (;;) {
            if (area.number >= 0) show_number(area.number, 44, 12, 53, 15);
            show_field(c_or_null(area.file_name), 41, 13, 53, 15);
            int key = read_form_key();
            if (key == key_esc || key == key_ended) break;
            if (key == '1') {
                area.number = input_number(44, 12, area.number, 3);
                if (area.number < 0 || area.number > area_number_max_create) {
                    message_box("\n Area Number must be between 0 and 326");
                    area.number = -1;
                }
            } else if (key == '2') {
                area.file_name = input_string(41, 13, std::move(area.file_name), 12);
                area.file_name = check_file_name(std::move(area.file_name));
            }
        }
        if (area.number < 0 || area.number > area_number_max_create) {
            area.number = -1;
            area.file_name.reset();
            message_box("\nIllegal Area Number. Area not Created.");
        } else if (!area.file_name) {
            area.number = -1;
            message_box("\n Illegal Filename. Area not Created.");
        } else {
            // A new area: nothing before it to take back, and not saved yet.
            area.history.clear();
        }
    }
}

void edit_header(area_class& area) {
    form_scope editing(area);
    std::string body = "~1~. Area String:\n~2~. Area Number(For Creates):";
    textwin win(body.data(), 9, 10, 72, 15, 5, 13, 11);
    win.show();
    for (;;) {
        show_field(c_or_null(area.area_string), 27, 12, 70, 15);
        show_number(area.number, 40, 13, 57, 15);
        int key = read_form_key();
        if (key == key_esc || key == key_ended) return;
        if (key == '1') {
            area.area_string = input_string(27, 12, area.area_string.value(), 40);
        } else if (key == '2') {
            area.number = input_number(40, 13, area.number, 3);
            if (area.number < 0 || area.number > area_number_max_header) area.number = area_number_max_header;
        }
    }
}

void other_options(area_class& area) {
    std::string text = "~1~. Change Filename:\n~2~. Re-Vnum Area\n~3~. Rotate Area\n~4~. Check Area";
    for (;;) {
        int key;
        {
            std::string body = text;
            textwin win(body.data(), 22, 10, 59, 17, 5, 13, 15);
            win.show();
            show_field(c_or_null(area.file_name), 44, 12, 57, 15);
            key = read_form_key();
            if (key == '1') {
                form_scope editing(area);
                area.file_name = input_string(44, 12, std::move(area.file_name), 12);
                area.file_name = check_file_name(std::move(area.file_name));
            }
        }
        if (key == '2') renumber_area(area);
        if (key == '3') rotate_area(area);
        if (key == '4') show_area_problems(area);
        if (key == key_esc || key == key_ended) {
            if (area.file_name) return;
            message_box("\n   You Must Choose a Valid Filename.");
            // With input gone there is no way to give a name; leave rather
            // than ask for ever.
            if (key == key_ended) return;
        }
    }
}
