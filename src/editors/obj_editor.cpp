// The object form.
#include <string>

#include "area/area.h"
#include "editors/area_forms.h"
#include "editors/forms.h"
#include "editors/record_text.h"
#include "lists/pickers.h"
#include "ui/edit.h"
#include "ui/input.h"
#include "ui/palette.h"
#include "ui/textwin.h"

namespace {

constexpr int label_attr = form_label_color;
constexpr int value_attr = form_value_color;
constexpr int list_first_row = 17;

void paint_labels(const obj_class& o) {
    show_field("'~*' to Delete", 63, 1, 80, label_attr);
    show_field("Vnum:", 1, 2, 5, label_attr);
    show_number(o.vnum, 7, 2, 13, value_attr);
    show_field("~1~. Names:", 1, 4, 9, label_attr);
    show_field("~2~. Short Description:", 1, 6, 21, label_attr);
    show_field("~3~. Long Description:", 1, 8, 20, label_attr);
    show_field("~4~. Item Type:", 1, 11, 13, label_attr);
    show_field("~5~. Weight:", 41, 11, 50, label_attr);
    show_field("~6~. Flags", 1, 13, 8, label_attr);
    show_field("~7~. Wear Flags", 27, 13, 39, label_attr);
    show_field("~8~. Values", 54, 13, 62, label_attr);
    show_field("~9~. Applies", 1, 16, 40, label_attr);
    show_field("~0~. Extra Descriptions", 41, 16, 80, label_attr);
}

}  // namespace

int edit_object(area_class& area, obj_class& o) {
    blank_screen();
    paint_labels(o);
    for (;;) {
        show_field(c_or_null(o.names), 11, 4, 80, value_attr);
        show_field(c_or_null(o.short_desc), 23, 6, 80, value_attr);
        show_rows(c_or_null(o.long_desc), 9, 10, value_attr);
        show_value_name(o.item_type, "itypes.lst", 15, 11, 39, value_attr);
        show_number(o.weight, 52, 11, 57, value_attr);
        // Rows 17 on hold one apply (left) and one extra description's
        // keywords (right) a row; blanked first so that deleted ones go.
        show_rows(" ", list_first_row, screen_rows, 7);
        int row = list_first_row;
        for (const apply_rec& a : o.applies) {
            if (row > screen_rows) break;
            show_field(apply_text(a).c_str(), 1, row++, 39, value_attr);
        }
        row = list_first_row;
        for (const extra_desc_rec& e : o.extra_descs) {
            if (row > screen_rows) break;
            show_field(first_line(c_or_null(e.keywords)).c_str(), 41, row++, 80, value_attr);
        }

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
        case '8': edit_values(area, o); break;
        case '9': edit_applies(o); break;
        case '0': edit_extra_descs(o.extra_descs, 8, 15); break;
        default: break;
        }
    }
}
