// The mobile, object and put reset forms, and the equipment and inventory
// sub-lists (with their small windows) of a mobile reset.
#include <string>

#include "area/area.h"
#include "editors/area_forms.h"
#include "editors/record_pickers.h"
#include "lists/pickers.h"
#include "platform/screen.h"
#include "ui/input.h"
#include "ui/textwin.h"

namespace {

enum class reset_form { mob, obj, put };

constexpr int group_first_row = 9;

// The 'E' and 'G' resets of a mobile reset are those that follow it up to
// the next 'M' reset.
template <class F>
void for_each_in_group(const reset_class* m, F&& f) {
    for (reset_class* r = m->next; r && r->letter != 'M'; r = r->next) f(r);
}

// The full-screen form shared by the three reset letters; only the mobile
// reset form has the equipment and inventory part.
int run_reset_form(reset_class& r, reset_form kind) {
    blank_screen();
    show_field("'~*' to Delete", 63, 1, 80, 3);
    show_field(kind == reset_form::mob ? "~1~. Mobile:" : "~1~. Object:", 1, 2, 10, 3);
    if (kind == reset_form::put)
        show_field("~2~. To Object:", 1, 4, 13, 3);
    else
        show_field("~2~. To Room:", 1, 4, 11, 3);
    show_field("~3~. Count:", 1, 6, 9, 3);
    if (kind == reset_form::mob) {
        show_field("~4~. Equipment", 1, 8, 12, 3);
        show_field("~5~. Inventory", 41, 8, 80, 3);
    }

    for (;;) {
        if (kind == reset_form::mob)
            show_mob_ref(r.arg1, 12, 2, 80, 15);
        else
            show_obj_ref(r.arg1, 12, 2, 80, 15);
        if (kind == reset_form::put)
            show_obj_ref(r.arg3, 15, 4, 80, 15);
        else
            show_room_ref(r.arg3, 13, 4, 80, 15);
        show_number(r.arg2, 11, 6, 80, 15);
        if (kind == reset_form::mob) {
            show_rows("", group_first_row, screen_rows, 7);
            int equip_row = group_first_row;
            int give_row = group_first_row;
            for_each_in_group(&r, [&](reset_class* e) {
                if (e->letter == 'E' && equip_row <= screen_rows)
                    show_obj_ref(e->arg1, 1, equip_row++, 39, 15);
                else if (e->letter == 'G' && give_row <= screen_rows)
                    show_obj_ref(e->arg1, 41, give_row++, 80, 15);
            });
        }

        switch (read_form_key()) {
        case 27:
        case key_ended: blank_screen(); return 0;
        case '*': blank_screen(); return -1;
        case '1':
            r.arg1 = kind == reset_form::mob ? pick_mob(r.arg1, false) : pick_obj(r.arg1, false);
            break;
        case '2':
            r.arg3 = kind == reset_form::put ? pick_obj(r.arg3, false) : pick_room(r.arg3, false);
            break;
        case '3': r.arg2 = input_number(11, 6, r.arg2, 3); break;
        case '4':
            if (kind == reset_form::mob) r.edit_group('E');
            break;
        case '5':
            if (kind == reset_form::mob) r.edit_group('G');
            break;
        default: break;
        }
    }
}

}  // namespace

int reset_class::edit_mob_reset() { return run_reset_form(*this, reset_form::mob); }
int reset_class::edit_obj_reset() { return run_reset_form(*this, reset_form::obj); }
int reset_class::edit_put_reset() { return run_reset_form(*this, reset_form::put); }

void reset_class::edit_group(char wanted) {
    int h = 0;
    for (;;) {
        std::string list;
        for_each_in_group(this, [&](reset_class* r) {
            if (r->letter != wanted) return;
            const obj_class* o = find_obj(r->arg1);
            add_list_item(list, r->arg1, o ? c_or_empty(o->short_desc) : "(Unknown)");
        });

        int choice;
        {
            s_menu win(list.data(), 21, 6, 59, 20, 8, 7, 15,
                       wanted == 'E' ? "Press 'C' to Add an Equipment Reset" : "Press 'C' to Add a Give Reset",
                       wanted == 'E' ? 2 : 5);
            win.show();
            choice = win.select(h);
        }
        if (choice == -1) return;

        reset_class* target = nullptr;
        if (choice == -2) {
            target = new reset_class(wanted, this);
            h = 0;
        } else {
            h = choice;
            int n = 0;
            for_each_in_group(this, [&](reset_class* r) {
                if (r->letter == wanted && n++ == choice && !target) target = r;
            });
        }
        if (!target) continue;

        int result = wanted == 'E' ? target->edit_equip() : target->edit_give();
        if (result == -1) {
            delete target;
            if (h > 0) --h;
        }
    }
}

int reset_class::edit_equip() {
    std::string body = "~1~. Object:\n~2~. Wear Location:\n~3~. Count:\n\n~*~. Delete this Equipment Reset";
    textwin win(body.data(), 21, 8, 60, 16, 8, 7, 9);
    win.show();
    for (;;) {
        show_obj_ref(arg1, 34, 10, 58, 15);
        show_value_name(arg3, "wearloc.lst", 41, 11, 58, 15);
        show_number(arg2, 33, 12, 58, 15);
        switch (read_form_key()) {
        case '1': arg1 = pick_obj(arg1, false); break;
        case '2': arg3 = pick_value(arg3, "wearloc.lst", 1, 15, false); break;
        case '3': arg2 = input_number(33, 12, arg2, 3); break;
        case '*': return -1;
        case 27:
        case key_ended: return 0;
        default: break;
        }
    }
}

int reset_class::edit_give() {
    std::string body = "~1~. Object:\n~2~. Count:\n\n~*~. Delete this Give Reset";
    textwin win(body.data(), 21, 9, 60, 16, 8, 7, 9);
    win.show();
    for (;;) {
        show_obj_ref(arg1, 34, 11, 58, 15);
        show_number(arg2, 33, 12, 58, 15);
        switch (read_form_key()) {
        case '1': arg1 = pick_obj(arg1, false); break;
        case '2': arg2 = input_number(33, 12, arg2, 3); break;
        case '*': return -1;
        case 27:
        case key_ended: return 0;
        default: break;
        }
    }
}
