// The object form.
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
// The row under the "Applies" and "Extra Descriptions" headings. Blanking, counting and drawing in
// edit_object all start from it, so the two lists move together.
constexpr int list_first_row = 17;

// Labels with a digit name the keys of the switch in edit_object; "Values:", "Flags:" and "Wear:"
// without one only head the rows where the current settings are shown.
void paint_labels(const obj_class& o) {
    show_field("'~*' to Delete", 63, 1, 80, label_attr);
    show_field("Vnum:", 1, 2, 5, label_attr);
    show_number(o.vnum, 7, 2, 13, value_attr);
    show_field("~1~. Names:", 1, 4, 9, label_attr);
    show_field("~2~. Short Description:", 1, 6, 21, label_attr);
    show_field("~3~. Long Description:", 1, 8, 20, label_attr);
    show_field("~4~. Item Type:", 1, 11, 13, label_attr);
    show_field("~5~. Weight:", 41, 11, 50, label_attr);
    show_field("Values:", 1, 12, 7, label_attr);
    show_field("~6~. Flags", 1, 13, 8, label_attr);
    show_field("~7~. Wear Flags", 27, 13, 39, label_attr);
    show_field("~8~. Values", 54, 13, 62, label_attr);
    show_field("Flags:", 1, 14, 6, label_attr);
    show_field("Wear:", 1, 15, 5, label_attr);
    show_field("~9~. Applies", 1, 16, 40, label_attr);
    show_field("~0~. Extra Descriptions", 41, 16, 80, label_attr);
}

}  // namespace

// Returns 0 when the form is left and -1 when the caller should delete the object; unlike the
// mobile form it has no copy request. Changes are made in o directly and show on the next pass of
// the loop.
int edit_object(area_class& area, obj_class& o) {
    form_scope editing(area, o);
    blank_screen();
    paint_labels(o);
    for (;;) {
        show_line_field(c_or_null(o.names), 11, 4, 80, value_attr);
        show_line_field(c_or_null(o.short_desc), 23, 6, 80, value_attr);
        show_line_rows(c_or_null(o.long_desc), 9, 10, value_attr);
        // The number is shown by its name from the same list that key '4' picks from, so both
        // places must use one file.
        show_value_name(o.item_type, "itypes.lst", 15, 11, 39, value_attr);
        show_number(o.weight, 52, 11, 57, value_attr);
        show_cut_field(item_values_text(o), 9, 12, 80, value_attr);
        show_cut_field(flag_names_text(o.flags, "objflags.lst"), 9, 14, 80, value_attr);
        show_cut_field(flag_names_text(o.wear_flags, "wearflag.lst"), 9, 15, 80, value_attr);
        // Rows 17 on hold one apply (left) and one extra description's
        // keywords (right) a row; blanked first so that deleted ones go.
        // What does not fit is counted on the last row.
        show_rows(" ", list_first_row, screen_rows, 7);
        const int applies = static_cast<int>(o.applies.size());
        // How many applies get a row of their own. If 8 of 12 are shown, they take rows 17 to 24
        // and row 25 tells of the other 4.
        const int applies_shown = entries_shown(applies, list_first_row, screen_rows);
        for (int i = 0; i < applies_shown; ++i)
            show_line_field(apply_text(o.applies[size_t(i)]).c_str(), 1, list_first_row + i, 39, value_attr);
        // Skipped when all are shown: the row after the last apply may then lie below the screen.
        if (applies_shown < applies)
            show_more_row(applies - applies_shown, 1, list_first_row + applies_shown, 39);
        const int extras = static_cast<int>(o.extra_descs.size());
        // Counted apart from the applies, so one half of the screen can end in a count while the
        // other shows its whole list.
        const int extras_shown = entries_shown(extras, list_first_row, screen_rows);
        for (int i = 0; i < extras_shown; ++i)
            show_line_field(c_or_null(o.extra_descs[size_t(i)].keywords), 41, list_first_row + i, 80, value_attr);
        if (extras_shown < extras)
            show_more_row(extras - extras_shown, 41, list_first_row + extras_shown, 80);

        switch (read_form_key()) {
        case key_ended:
        case key_esc: blank_screen(); return 0;
        case '*': blank_screen(); return -1;
        case '1': edit_one_line_field(o.names, "Names"); break;
        case '2': edit_one_line_field(o.short_desc, "Short Description"); break;
        case '3': edit_one_line_field(o.long_desc, "Long Description"); break;
        case '4': o.item_type = pick_value(o.item_type, "itypes.lst", 8, 15, false); break;
        case '5': o.weight = input_number(52, 11, o.weight, 4); break;
        case '6': o.flags = pick_flags(o.flags, "objflags.lst", 8, 15); break;
        case '7': o.wear_flags = pick_flags(o.wear_flags, "wearflag.lst", 8, 15); break;
        // This and the next two editors change the object in place, so there is no result to
        // assign as with the pickers above.
        case '8': edit_values(area, o); break;
        case '9': edit_applies(o); break;
        case '0': edit_extra_descs(o.extra_descs, 8, 15); break;
        default: break;
        }
    }
}
