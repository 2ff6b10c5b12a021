// The extra descriptions of an object or a room: their list and the window
// of one extra description.
#include "editors/forms.h"

#include <cctype>
#include <string>

#include "area/area.h"
#include "editors/area_forms.h"
#include "editors/record_text.h"
#include "editors/undo.h"
#include "ui/edit.h"
#include "ui/list_screen.h"
#include "ui/textwin.h"

namespace {

// Keywords that are absent, empty or only white space count as none.
bool has_keywords(const file_string& k) {
    if (!k) return false;
    for (unsigned char c : k.view())
        if (!std::isspace(c)) return true;
    return false;
}

}  // namespace

int edit_extra_desc(extra_desc_rec& e, int frame_color, int hot_attr) {
    // The window holds the extra description itself: the undo keys close it first.
    part_scope part;
    std::string body =
        "~1~. Edit Keywords:\n~2~. Edit Description\n\n~*~. Delete this Extra Desciption";
    textwin win(body.data(), 18, 9, 63, 16, frame_color, 7, hot_attr);
    win.show();
    for (;;) {
        show_line_field(c_or_null(e.keywords), 38, 11, 62, 15);
        int key = read_form_key();
        switch (key) {
        case '1': edit_one_line_field(e.keywords, "Keywords"); break;
        case '2': e.description = edit_text(e.description.value(), 100, "Description"); break;
        case '*': return -1;
        case key_ended:
        case key_esc:
            if (has_keywords(e.keywords)) return 0;
            {
                int answer = message_box(
                    " Extra Description has no Keywords and\n will be Deleted.  Continue(Y/N)?");
                // With no input left there is nobody to give keywords:
                // the record cannot be kept, as on "Y".
                if (is_yes_key(answer) || key == key_ended || answer < 0) return -1;
            }
            break;
        default: break;
        }
    }
}

namespace {

// The list screen of extra descriptions: their keywords, in file order.
struct extra_desc_list_ops {
    extra_desc_list& extras;
    int frame_color, hot_attr;
    void fill(list_rows& rows) {
        rows.clear();
        for (const extra_desc_rec& e : extras) rows.add(c_or_empty(e.keywords));
    }
    extra_desc_rec* create() {
        extras.emplace_back();
        return &extras[extras.size() - 1];
    }
    extra_desc_rec* nth(int i) { return i >= 0 && size_t(i) < extras.size() ? &extras[size_t(i)] : nullptr; }
    int edit(extra_desc_rec& e) { return edit_extra_desc(e, frame_color, hot_attr); }
    void destroy(extra_desc_rec& e) { extras.erase(extras.begin() + (&e - extras.data())); }
};

}  // namespace

void edit_extra_descs(extra_desc_list& extras, int frame_color, int hot_attr) {
    const char* footer = "Press 'C' to Add an Extra Description";
    const list_screen_look look{21, 6, 59, 20, frame_color, hot_attr, footer, 1, false};
    run_list_screen(look, extra_desc_list_ops{extras, frame_color, hot_attr});
}
