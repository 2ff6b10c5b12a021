// The applies of an object: their list, the window of one apply and the
// apply text that the object form shows.
#include <string>

#include "area/area.h"
#include "editors/area_forms.h"
#include "editors/record_text.h"
#include "lists/list_files.h"
#include "lists/pickers.h"
#include "ui/input.h"
#include "ui/textwin.h"

std::string obj_class::apply_name(int location) {
    list_contents list = read_list_file("applies.lst", list_kind::values);
    for (const list_entry& e : list.entries)
        if (e.value == location) return e.name.empty() ? "(Unknown)" : e.name;
    return "(Unknown)";
}

std::string obj_class::apply_text(const apply_rec* apply) {
    return apply_name(apply->location) + " by " + std::to_string(apply->modifier);
}

int obj_class::edit_apply(apply_rec* apply) {
    std::string body = "~1~. Apply:\n~2~. By:\n\n~*~. Delete this Apply";
    textwin win(body.data(), 22, 9, 59, 16, 8, 7, 15);
    win.show();
    for (;;) {
        show_field(apply_name(apply->location).c_str(), 34, 11, 58, 15);
        show_number(apply->modifier, 31, 12, 58, 15);
        switch (read_form_key()) {
        case key_ended:
        case 27: return 0;
        case '*': return -1;
        case '1': apply->location = pick_value(apply->location, "applies.lst", 8, 15, false); break;
        case '2': apply->modifier = input_signed(31, 12, apply->modifier, 3); break;
        default: break;
        }
    }
}

void obj_class::edit_applies() {
    for (;;) {
        std::string list;
        int count = 0;
        for (const apply_rec* a = applies; a; a = a->next)
            append_line(list, count++, apply_text(a).c_str());
        int r;
        {
            s_menu win(list.data(), 21, 6, 59, 20, 8, 7, 15, "Press 'C' to Add a New Apply", 5);
            win.show();
            r = win.select(0);
        }
        if (r == -1) return;

        apply_rec* apply;
        if (r == -2) {
            apply = new apply_rec;
            apply->location = 0;
            apply->modifier = 1;
            apply_rec** tail = &applies;
            while (*tail) tail = &(*tail)->next;
            *tail = apply;
        } else {
            apply = applies;
            for (int i = 0; apply && i < r; ++i) apply = apply->next;
            if (!apply) continue;
        }
        if (edit_apply(apply) == -1) {
            apply_rec** link = &applies;
            while (*link && *link != apply) link = &(*link)->next;
            if (*link) *link = apply->next;
            delete apply;
        }
    }
}
