// The mobile form.
#include <string>

#include "area/area.h"
#include "editors/area_forms.h"
#include "editors/forms.h"
#include "editors/record_text.h"
#include "editors/undo.h"
#include "lists/pickers.h"
#include "ui/edit.h"
#include "ui/input.h"
#include "ui/palette.h"
#include "ui/textwin.h"

namespace {

constexpr int label_attr = form_label_color;
constexpr int value_attr = form_value_color;

// Values other than 1 and 2 come out as "None", so an odd number still shows a word.
const char* sex_name(int sex) {
    switch (sex) {
    case 1: return "Male";
    case 2: return "Female";
    default: return "None";
    }
}

// Painted once, as no key of the form changes the vnum. The right-hand columns do not count the
// "~" marks: "1. Names:" is 9 characters and ends at column 9.
void paint_labels(const mob_class& m) {
    show_field("'~!' to Copy, '~*' to Delete", 50, 1, 80, label_attr);
    show_field("Vnum:", 1, 2, 5, label_attr);
    show_number(m.vnum, 7, 2, 13, value_attr);
    show_field("~1~. Names:", 1, 4, 9, label_attr);
    show_field("~2~. Short Description:", 1, 6, 21, label_attr);
    show_field("~3~. Long Description:", 1, 8, 20, label_attr);
    show_field("~4~. Level:", 1, 11, 9, label_attr);
    show_field("~5~. Alignment:", 30, 11, 42, label_attr);
    show_field("~6~. Sex:", 61, 11, 67, label_attr);
    show_field("~7~. Affect Flags", 1, 13, 15, label_attr);
    show_field("~8~. Action Flags", 25, 13, 54, label_attr);
    show_field("~R~. Race:", 47, 13, 55, label_attr);
    show_field("Affects:", 1, 14, 8, label_attr);
    show_field("~9~. Special Function:", 1, 15, 20, label_attr);
    show_field("Actions:", 1, 16, 8, label_attr);
    show_field("~0~. Look Description:", 1, 17, 20, label_attr);
}

// Run before each key is read, so a field just edited is redrawn from m and the key cases need no
// painting of their own.
void paint_values(const mob_class& m) {
    show_line_field(c_or_null(m.names), 11, 4, 80, value_attr);
    show_line_field(c_or_null(m.short_desc), 23, 6, 80, value_attr);
    show_line_rows(c_or_null(m.long_desc), 9, 10, value_attr);
    show_number(m.level, 11, 11, 14, value_attr);
    show_number(m.alignment, 44, 11, 48, value_attr);
    show_field(sex_name(m.sex), 69, 11, 75, value_attr);
    show_line_field(c_or_null(m.race), 56, 13, 80, value_attr);
    show_cut_field(flag_names_text(m.affect_flags, "affects.lst"), 10, 14, 80, value_attr);
    show_line_field(m.spec_fun ? m.spec_fun.c_str() : "(None)", 22, 15, 80, value_attr);
    show_cut_field(flag_names_text(m.action_flags, "actions.lst"), 10, 16, 80, value_attr);
    show_rows(c_or_null(m.look_desc), 18, 25, value_attr);
}

}  // namespace

// The result is a request to the caller: 0 for none, 1 to copy, -1 to delete. The form itself does
// neither; open_problem_record passes the number on to carry_out_request with the same record.
// Edits go straight into m, with no step to accept them.
int edit_mobile(area_class& area, mob_class& m) {
    // Stands ahead of any change to m and ends at the return, so before the caller acts on a
    // delete request.
    form_scope editing(area, m);
    blank_screen();
    paint_labels(m);
    for (;;) {
        paint_values(m);
        switch (read_form_key()) {
        // The end of input leaves as Esc does; under default the loop would go on reading.
        case key_ended:
        case key_esc: blank_screen(); return 0;
        case '!': blank_screen(); return 1;
        case '*': blank_screen(); return -1;
        case '1': edit_one_line_field(m.names, "Names"); break;
        case '2': edit_one_line_field(m.short_desc, "Short Description"); break;
        case '3': edit_one_line_field(m.long_desc, "Long Description"); break;
        case '0': m.look_desc = edit_text(m.look_desc.value(), 100, "Look"); break;
        case '4': m.level = input_number(11, 11, m.level, 3); break;
        case '5': {
            // Limited before it is stored: 1500 becomes 1000, -2500 becomes -1000, 350 stays.
            int a = input_signed(44, 11, m.alignment, 4);
            m.alignment = a > 1000 ? 1000 : a < -1000 ? -1000 : a;
            break;
        }
        case '6':
            // Steps through None, Male, Female and round again: 0 to 1, 1 to 2, and 2 becomes 3,
            // which is put back to 0.
            if (++m.sex == 3) m.sex = 0;
            break;
        case '7': m.affect_flags = pick_flags(m.affect_flags, "affects.lst", 4, 12); break;
        case '8': m.action_flags = pick_flags(m.action_flags, "actions.lst", 4, 12); break;
        case '9': m.spec_fun = pick_name(m.spec_fun.value(), "specfuns.lst", 4, 12, true); break;
        case 'R':
        case 'r': m.race = pick_name(m.race.value(), "races.lst", 4, 12, false); break;
        default: break;
        }
    }
}
