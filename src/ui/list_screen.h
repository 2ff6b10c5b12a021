// The list-edit screen that every list of records uses: the list is shown,
// the builder picks an entry (Enter) or asks for a new one ("C"), the
// entry's form opens, and its delete ("*") or copy request is carried out;
// then the list shows itself again, until Esc. An undo or redo in the list
// (Ctrl-Z, Ctrl-Y) shows it again at once.
#pragma once

#include <type_traits>

#include "ui/list_rows.h"
#include "ui/palette.h"
#include "ui/textwin.h"

// The window of a list screen and where its bar stands.
struct list_screen_look {
    int left, top, right, bottom;
    int frame_color, hot_attr;
    const char* footer;  // the create line under the list ("Press 'C' to ...")
    int footer_offset;   // its column, counted from `left`
    // Each showing after the first starts on the entry chosen last (else on
    // the first entry).
    bool keeps_place = true;
    // After "C" the bar stands on the new last entry (else on the first).
    bool new_goes_last = true;
    // After a delete the bar goes one entry up (else it stays where it was).
    bool delete_steps_up = true;
};

// The rows of a list screen are cut to the width its list shows.
inline int list_screen_width(const list_screen_look& look) { return look.right - look.left - 3; }

// Runs a list screen. `ops` gives:
//   void fill(list_rows& rows)  brings the rows up to date before each
//                               showing (the same rows object every time)
//   R* create()                 a new entry's record, or null when none was made
//   R* nth(int i)               the record of entry i, or null
//   int edit(R& r)              its form: 0, -1 to delete it, 1 to copy it
//   void destroy(R& r)          carries out a delete
//   void copy(R& r)             (where the list has copies) carries out a copy
template <class Ops>
void run_list_screen(const list_screen_look& look, Ops&& ops) {
    list_rows rows(list_screen_width(look));
    int bar = 0;
    for (;;) {
        ops.fill(rows);
        const int entries = static_cast<int>(rows.rows());
        int choice;
        {
            s_menu list(rows.fitted(), look.left, look.top, look.right, look.bottom, look.frame_color, body_text_color,
                        look.hot_attr, look.footer, look.footer_offset);
            list.show();
            list.refresh_on_undo = true;
            choice = list.select(look.keeps_place ? bar : 0);
        }
        if (choice == -1) return;
        if (choice == list_refresh) continue;   // an undo or redo changed the area: fill anew
        decltype(ops.nth(0)) record;
        if (choice == -2) {
            bar = look.new_goes_last ? entries : 0;
            record = ops.create();
        } else {
            bar = choice;
            record = ops.nth(choice);
        }
        if (!record) continue;
        const int request = ops.edit(*record);
        if (request == -1) {
            ops.destroy(*record);
            if (look.delete_steps_up && bar > 0) --bar;
        } else if (request == 1) {
            if constexpr (requires { ops.copy(*record); }) ops.copy(*record);
        }
    }
}
