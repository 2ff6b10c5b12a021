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
#include "ui/list_screen.h"
#include "ui/palette.h"
#include "ui/textwin.h"

namespace {

enum class reset_form { mob, obj, put };

// One row below the Equipment and Inventory headings, which stand on row 8.
constexpr int group_first_row = 9;

// The full-screen form shared by the three reset letters; only the mobile
// reset form has the equipment and inventory part.
int run_reset_form(area_class& area, reset_class& r, reset_form kind) {
    // The edits below write straight into the reset without a history call. read_form_key compares
    // the watched records before it reads a key and turns a changed field into an undo step.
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
            // Blanks both columns before they are drawn again, so that an entry deleted in a
            // sub-list leaves no text behind.
            show_rows("", group_first_row, screen_rows, 7);
            // The two columns fill independently from one pass over the group: letters E, G, E
            // land on left row 9, right row 9 and left row 10. Entries beyond the last screen row
            // are skipped without a sign.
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
        case key_esc:
        // key_ended means that no more input will come; without this case the loop would spin
        // forever. The result 0 keeps the reset, while -1 reports the wish to delete it. The form
        // itself removes nothing.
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
            // The sub-list may add, change or remove resets of the group; the next pass of the
            // loop reads the group anew and shows the result.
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

namespace {

// The equipment ('E') or inventory ('G') list of a mobile reset: one line
// per reset of its group with that letter, in sequence order. A new one
// goes right after the mobile reset, so the bar then stands on the first
// entry.
struct reset_group_ops {
    area_class& area;
    reset_class& mob_reset;
    char wanted;
    // Runs parallel to the rows of the list, so a row index finds its reset. The pointers hold
    // until the next fill; a destroyed reset stays listed here until then.
    std::vector<reset_class*> entries;
    void fill(list_rows& rows) {
        rows.clear();
        entries.clear();
        std::string entry;
        // The group mixes both letters, so entries of the other sub-list are passed over and get
        // no row.
        for (reset_class* r : area.reset_group(mob_reset)) {
            if (r->letter != wanted) continue;
            entries.push_back(r);
            const obj_class* o = area.find_obj(r->arg1);
            entry.clear();
            add_list_item(entry, r->arg1, o ? c_or_empty(o->short_desc) : "(Unknown)");
            rows.add(entry);
        }
    }
    reset_class* create() {
        reset_class* r = &area.insert_reset_after(mob_reset, wanted);
        area.history.created(*r);
        return r;
    }
    reset_class* nth(int i) { return i >= 0 && size_t(i) < entries.size() ? entries[size_t(i)] : nullptr; }
    int edit(reset_class& r) { return wanted == 'E' ? edit_equip(area, r) : edit_give(area, r); }
    // The removal runs first, as an argument, and its result goes to the history together with the
    // reset.
    void destroy(reset_class& r) { area.history.removed(r, area.remove(r)); }
};

}  // namespace

void edit_reset_group(area_class& area, reset_class& mob_reset, char wanted) {
    const bool equipment = wanted == 'E';
    const char* footer = equipment ? "Press 'C' to Add an Equipment Reset" : "Press 'C' to Add a Give Reset";
    // Centres the footer between columns 21 and 59, which are 39 wide: 35 characters leave 2 on
    // either side, 29 leave 5.
    const int at = equipment ? 2 : 5;
    const list_screen_look look{21, 6, 59, 20, color_dark_grey, color_white, footer, at, true, false, true};
    run_list_screen(look, reset_group_ops{area, mob_reset, wanted, {}});
}

// Here arg1 is the object, arg3 the wear location and arg2 the count. The result is -1 for delete
// and 0 for leaving, as in the larger forms.
int edit_equip(area_class& area, reset_class& reset) {
    form_scope editing(area, reset);
    std::string body = "~1~. Object:\n~2~. Wear Location:\n~3~. Count:\n\n~*~. Delete this Equipment Reset";
    textwin win(body.data(), 21, 8, 60, 16, 8, 7, 9);
    win.show();
    for (;;) {
        // A value starts one blank after its label. Labels begin at column 23, so "1. Object:"
        // with 10 visible characters puts it at 34, and "2. Wear Location:" with 17 at 41.
        show_obj_ref(area, reset.arg1, 34, 10, 58, 15);
        show_value_name(reset.arg3, "wearloc.lst", 41, 11, 58, 15);
        show_number(reset.arg2, 33, 12, 58, 15);
        switch (read_form_key()) {
        case '1': reset.arg1 = pick_obj(area, reset.arg1, false); break;
        case '2': reset.arg3 = pick_value(reset.arg3, "wearloc.lst", 1, 15, false); break;
        case '3': reset.arg2 = input_number(33, 12, reset.arg2, 3); break;
        case '*': return -1;
        case key_esc:
        case key_ended: return 0;
        default: break;
        }
    }
}

// Works like edit_equip but without a wear location: arg3 is neither shown nor changed.
int edit_give(area_class& area, reset_class& reset) {
    form_scope editing(area, reset);
    std::string body = "~1~. Object:\n~2~. Count:\n\n~*~. Delete this Give Reset";
    textwin win(body.data(), 21, 9, 60, 16, 8, 7, 9);
    win.show();
    for (;;) {
        show_obj_ref(area, reset.arg1, 34, 11, 58, 15);
        // Count stays on row 12 as in the equipment window: this one opens a row lower and has one
        // label less above it.
        show_number(reset.arg2, 33, 12, 58, 15);
        switch (read_form_key()) {
        case '1': reset.arg1 = pick_obj(area, reset.arg1, false); break;
        case '2': reset.arg2 = input_number(33, 12, reset.arg2, 3); break;
        case '*': return -1;
        case key_esc:
        case key_ended: return 0;
        default: break;
        }
    }
}
