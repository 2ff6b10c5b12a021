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
        case 27:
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

void edit_extra_descs(extra_desc_list& extras, int frame_color, int hot_attr) {
    for (;;) {
        std::string list;
        int count = 0;
        for (const extra_desc_rec& e : extras) append_line(list, count++, c_or_null(e.keywords));
        int r;
        {
            s_menu win(list.data(), 21, 6, 59, 20, frame_color, 7, hot_attr,
                       "Press 'C' to Add an Extra Description", 1);
            win.show();
            win.refresh_on_undo = true;
            r = win.select(0);
        }
        if (r == -1) return;
        if (r == list_refresh) continue;

        size_t at;
        if (r == -2) {
            extras.emplace_back();
            at = extras.size() - 1;
        } else {
            if (r < 0 || size_t(r) >= extras.size()) continue;
            at = size_t(r);
        }
        if (edit_extra_desc(extras[at], frame_color, hot_attr) == -1)
            extras.erase(extras.begin() + at);
    }
}
