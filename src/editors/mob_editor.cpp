// The mobile form and the mobile copy.
#include <string>

#include "area/area.h"
#include "editors/area_forms.h"
#include "editors/record_text.h"
#include "lists/pickers.h"
#include "ui/edit.h"
#include "ui/input.h"
#include "ui/textwin.h"

namespace {

constexpr int label_attr = 3;
constexpr int value_attr = 15;

const char* sex_name(int sex) {
    switch (sex) {
    case 1: return "Male";
    case 2: return "Female";
    default: return "None";
    }
}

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
    show_field("~9~. Special Function:", 1, 15, 20, label_attr);
    show_field("~0~. Look Description:", 1, 17, 20, label_attr);
}

void paint_values(const mob_class& m) {
    show_field(c_or_null(m.names), 11, 4, 80, value_attr);
    show_field(c_or_null(m.short_desc), 23, 6, 80, value_attr);
    show_rows(c_or_null(m.long_desc), 9, 10, value_attr);
    show_number(m.level, 11, 11, 14, value_attr);
    show_number(m.alignment, 44, 11, 48, value_attr);
    show_field(sex_name(m.sex), 69, 11, 75, value_attr);
    show_field(c_or_null(m.race), 56, 13, 80, value_attr);
    show_field(m.spec_fun ? m.spec_fun->c_str() : "(None)", 22, 15, 80, value_attr);
    show_rows(c_or_null(m.look_desc), 18, 25, value_attr);
}

}  // namespace

int mob_class::edit() {
    blank_screen();
    paint_labels(*this);
    for (;;) {
        paint_values(*this);
        switch (read_form_key()) {
        case key_ended:
        case 27: blank_screen(); return 0;
        case '!': blank_screen(); return 1;
        case '*': blank_screen(); return -1;
        case '1': edit_one_line_field(names, "Names"); break;
        case '2': edit_one_line_field(short_desc, "Short Description"); break;
        case '3': edit_one_line_field(long_desc, "Long Description"); break;
        case '0': look_desc = edit_text(look_desc.value(), 100, "Look"); break;
        case '4': level = input_number(11, 11, level, 3); break;
        case '5': {
            int a = input_signed(44, 11, alignment, 4);
            alignment = a > 1000 ? 1000 : a < -1000 ? -1000 : a;
            break;
        }
        case '6':
            if (++sex == 3) sex = 0;
            break;
        case '7': affect_flags = pick_flags(affect_flags, "affects.lst", 4, 12); break;
        case '8': action_flags = pick_flags(action_flags, "actions.lst", 4, 12); break;
        case '9': spec_fun = pick_name(std::move(spec_fun), "specfuns.lst", 4, 12, true); break;
        case 'R':
        case 'r': race = pick_name(race.value(), "races.lst", 4, 12, false); break;
        default: break;
        }
    }
}

void mob_class::copy_from(const mob_class& source) {
    // A text goes over with the ending it was read with, so the copy reads
    // in the game as the original does.
    auto take = [](auto& to, const auto& from) {
        if (from) to = from;
    };
    take(names, source.names);
    take(short_desc, source.short_desc);
    take(long_desc, source.long_desc);
    take(look_desc, source.look_desc);
    take(race, source.race);
    take(spec_fun, source.spec_fun);
    affect_flags = source.affect_flags;
    action_flags = source.action_flags;
    level = source.level;
    alignment = source.alignment;
    sex = source.sex;
    // vnum, shop and game stay this mobile's own.
}
