// The mobile, object and put reset forms, and the equipment and inventory
// sub-lists (with their small windows) of a mobile reset.
#include <string>
#include <vector>

#include "area/area.h"
#include "editors/area_forms.h"
#include "editors/forms.h"
#include "editors/record_pickers.h"
#include "editors/undo.h"
#include "lists/pickers.h"
#include "platform/screen.h"
#include "ui/input.h"
#include "ui/textwin.h"

namespace {

enum class reset_form { mob, obj, put };

constexpr int group_first_row = 9;

// The full-screen form shared by the three reset letters; only the mobile
// reset form has the equipment and inventory part.
int run_reset_form(area_class& area, reset_class& r, reset_form kind) {
    form_scope editing(area, r);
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
            show_mob_ref(area, r.arg1, 12, 2, 80, 15);
        else
            show_obj_ref(area, r.arg1, 12, 2, 80, 15);
        if (kind == reset_form::put)
            show_obj_ref(area, r.arg3, 15, 4, 80, 15);
        else
            show_room_ref(area, r.arg3, 13, 4, 80, 15);
        show_number(r.arg2, 11, 6, 80, 15);
        if (kind == reset_form::mob) {
            show_rows("", group_first_row, screen_rows, 7);
            int equip_row = group_first_row;
            int give_row = group_first_row;
            for (const reset_class* e : area.reset_group(r)) {
                if (e->letter == 'E' && equip_row <= screen_rows)
                    show_obj_ref(area, e->arg1, 1, equip_row++, 39, 15);
                else if (e->letter == 'G' && give_row <= screen_rows)
                    show_obj_ref(area, e->arg1, 41, give_row++, 80, 15);
            }
        }

        switch (read_form_key()) {
        case 27:
        case key_ended: blank_screen(); return 0;
        case '*': blank_screen(); return -1;
        case '1':
            r.arg1 = kind == reset_form::mob ? pick_mob(area, r.arg1, false) : pick_obj(area, r.arg1, false);
            break;
        case '2':
            r.arg3 = kind == reset_form::put ? pick_obj(area, r.arg3, false) : pick_room(area, r.arg3, false);
            break;
        case '3': r.arg2 = input_number(11, 6, r.arg2, 3); break;
        case '4':
            if (kind == reset_form::mob) edit_reset_group(area, r, 'E');
            break;
        case '5':
            if (kind == reset_form::mob) edit_reset_group(area, r, 'G');
            break;
        default: break;
        }
    }
}

}  // namespace

int edit_mob_reset(area_class& area, reset_class& reset) { return run_reset_form(area, reset, reset_form::mob); }
int edit_obj_reset(area_class& area, reset_class& reset) { return run_reset_form(area, reset, reset_form::obj); }
int edit_put_reset(area_class& area, reset_class& reset) { return run_reset_form(area, reset, reset_form::put); }

void edit_reset_group(area_class& area, reset_class& mob_reset, char wanted) {
    int h = 0;
    for (;;) {
        std::string list;
        std::vector<reset_class*> entries;
        for (reset_class* r : area.reset_group(mob_reset)) {
            if (r->letter != wanted) continue;
            entries.push_back(r);
            const obj_class* o = area.find_obj(r->arg1);
            add_list_item(list, r->arg1, o ? c_or_empty(o->short_desc) : "(Unknown)");
        }

        int choice;
        {
            s_menu win(list.data(), 21, 6, 59, 20, 8, 7, 15,
                       wanted == 'E' ? "Press 'C' to Add an Equipment Reset" : "Press 'C' to Add a Give Reset",
                       wanted == 'E' ? 2 : 5);
            win.show();
            win.refresh_on_undo = true;
            choice = win.select(h);
        }
        if (choice == -1) return;
        if (choice == list_refresh) continue;

        reset_class* target = nullptr;
        if (choice == -2) {
            target = &area.insert_reset_after(mob_reset, wanted);
            area.history.created(*target);
            h = 0;
        } else {
            h = choice;
            if (choice >= 0 && size_t(choice) < entries.size()) target = entries[size_t(choice)];
        }
        if (!target) continue;

        int result = wanted == 'E' ? edit_equip(area, *target) : edit_give(area, *target);
        if (result == -1) {
            area.history.removed(*target, area.remove(*target));
            if (h > 0) --h;
        }
    }
}

int edit_equip(area_class& area, reset_class& reset) {
    form_scope editing(area, reset);
    std::string body = "~1~. Object:\n~2~. Wear Location:\n~3~. Count:\n\n~*~. Delete this Equipment Reset";
    textwin win(body.data(), 21, 8, 60, 16, 8, 7, 9);
    win.show();
    for (;;) {
        show_obj_ref(area, reset.arg1, 34, 10, 58, 15);
        show_value_name(reset.arg3, "wearloc.lst", 41, 11, 58, 15);
        show_number(reset.arg2, 33, 12, 58, 15);
        switch (read_form_key()) {
        case '1': reset.arg1 = pick_obj(area, reset.arg1, false); break;
        case '2': reset.arg3 = pick_value(reset.arg3, "wearloc.lst", 1, 15, false); break;
        case '3': reset.arg2 = input_number(33, 12, reset.arg2, 3); break;
        case '*': return -1;
        case 27:
        case key_ended: return 0;
        default: break;
        }
    }
}

int edit_give(area_class& area, reset_class& reset) {
    form_scope editing(area, reset);
    std::string body = "~1~. Object:\n~2~. Count:\n\n~*~. Delete this Give Reset";
    textwin win(body.data(), 21, 9, 60, 16, 8, 7, 9);
    win.show();
    for (;;) {
        show_obj_ref(area, reset.arg1, 34, 11, 58, 15);
        show_number(reset.arg2, 33, 12, 58, 15);
        switch (read_form_key()) {
        case '1': reset.arg1 = pick_obj(area, reset.arg1, false); break;
        case '2': reset.arg2 = input_number(33, 12, reset.arg2, 3); break;
        case '*': return -1;
        case 27:
        case key_ended: return 0;
        default: break;
        }
    }
}
