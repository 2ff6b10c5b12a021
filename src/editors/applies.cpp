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
#include "ui/list_screen.h"
#include "ui/palette.h"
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
        case key_esc: return 0;
        case '*': return -1;
        case '1': apply.location = pick_value(apply.location, "applies.lst", 8, 15, false); break;
        case '2': apply.modifier = input_signed(31, 12, apply.modifier, 3); break;
        default: break;
        }
    }
}

namespace {

// The list screen of an object's applies: one line per apply, in file order.
struct apply_list_ops {
    obj_class& o;
    void fill(list_rows& rows) {
        rows.clear();
        for (const apply_rec& a : o.applies) rows.add(apply_text(a));
    }
    apply_rec* create() {
        apply_rec fresh;
        fresh.location = 0;
        fresh.modifier = 1;
        o.applies.push_back(fresh);
        return &o.applies[o.applies.size() - 1];
    }
    apply_rec* nth(int i) { return i >= 0 && size_t(i) < o.applies.size() ? &o.applies[size_t(i)] : nullptr; }
    int edit(apply_rec& a) { return edit_apply(a); }
    void destroy(apply_rec& a) { o.applies.erase(o.applies.begin() + (&a - o.applies.data())); }
};

constexpr list_screen_look apply_list_look{
    21, 6, 59, 20, color_dark_grey, color_white, "Press 'C' to Add a New Apply", 5, false};

}  // namespace

void edit_applies(obj_class& o) { run_list_screen(apply_list_look, apply_list_ops{o}); }
