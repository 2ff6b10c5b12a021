// The applies of an object: their list, the window of one apply and the
// apply text that the object form shows.
#include <string>

#include "area/area.h"
#include "editors/area_forms.h"
#include "editors/forms.h"
#include "editors/record_text.h"
#include "editors/undo.h"
#include "lists/list_files.h"
#include "lists/pickers.h"
#include "ui/input.h"
#include "ui/textwin.h"

std::string apply_name(int location) {
    list_contents list = read_list_file("applies.lst", list_kind::values);
    for (const list_entry& e : list.entries)
        if (e.value == location) return e.name.empty() ? "(Unknown)" : e.name;
    return "(Unknown)";
}

std::string apply_text(const apply_rec& apply) {
    return apply_name(apply.location) + " by " + std::to_string(apply.modifier);
}

int edit_apply(apply_rec& apply) {
    // The window holds the apply itself: the undo keys close it first.
    part_scope part;
    std::string body = "~1~. Apply:\n~2~. By:\n\n~*~. Delete this Apply";
    textwin win(body.data(), 22, 9, 59, 16, 8, 7, 15);
    win.show();
    for (;;) {
        show_field(apply_name(apply.location).c_str(), 34, 11, 58, 15);
        show_number(apply.modifier, 31, 12, 58, 15);
        switch (read_form_key()) {
        case key_ended:
        case 27: return 0;
        case '*': return -1;
        case '1': apply.location = pick_value(apply.location, "applies.lst", 8, 15, false); break;
        case '2': apply.modifier = input_signed(31, 12, apply.modifier, 3); break;
        default: break;
        }
    }
}

void edit_applies(obj_class& o) {
    for (;;) {
        std::string list;
        int count = 0;
        for (const apply_rec& a : o.applies) append_line(list, count++, apply_text(a).c_str());
        int r;
        {
            s_menu win(list.data(), 21, 6, 59, 20, 8, 7, 15, "Press 'C' to Add a New Apply", 5);
            win.show();
            win.refresh_on_undo = true;
            r = win.select(0);
        }
        if (r == -1) return;
        if (r == list_refresh) continue;

        size_t at;
        if (r == -2) {
            apply_rec fresh;
            fresh.location = 0;
            fresh.modifier = 1;
            o.applies.push_back(fresh);
            at = o.applies.size() - 1;
        } else {
            if (r < 0 || size_t(r) >= o.applies.size()) continue;
            at = size_t(r);
        }
        if (edit_apply(o.applies[at]) == -1) o.applies.erase(o.applies.begin() + at);
    }
}
