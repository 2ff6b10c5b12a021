// The room form, the exit window with its door reset, and the room copy.
#include <cctype>
#include <string>

#include "area/area.h"
#include "editors/area_forms.h"
#include "editors/extra_descs.h"
#include "editors/record_pickers.h"
#include "editors/record_text.h"
#include "lists/pickers.h"
#include "platform/screen.h"
#include "ui/edit.h"
#include "ui/input.h"
#include "ui/textwin.h"

const char* const exit_window_names[6] = {"NORTH", "EAST", "SOUTH", "WEST", "UP", "DOWN"};

int read_form_key() {
    int k = key_read();
    if (k < 0) return key_ended;
    if (k == 0) {
        int code = key_read();
        if (code < 0) return key_ended;
        return key_extended + code;
    }
    return k;
}

std::string exit_line_text(const exit_rec& exit) {
    if (exit.to_room > 0) {
        std::string line = "#" + std::to_string(exit.to_room) + ": ";
        if (const room_class* to = find_room(exit.to_room)) {
            if (to->title) line += *to->title;
        } else {
            line += "(Unknown)";
        }
        return line;
    }
    return exit.description ? "(Nowhere)" : "(None)";
}

const char* door_state_text(const reset_class* door_reset) {
    if (!door_reset) return "Don't Set";
    switch (door_reset->arg3) {
    case 0: return "Open";
    case 1: return "Closed";
    case 2: return "Locked";
    default: return "(Unknown)";
    }
}

namespace {

// A text that holds nothing but white space counts as absent.
void drop_if_blank(file_string& s) {
    if (!s) return;
    for (unsigned char c : *s)
        if (!std::isspace(c)) return;
    s.reset();
}

extra_desc_rec* copy_extra_descs(const extra_desc_rec* from) {
    extra_desc_rec* head = nullptr;
    extra_desc_rec** tail = &head;
    for (; from; from = from->next) {
        auto* e = new extra_desc_rec;
        e->keywords = from->keywords;
        e->description = from->description;
        *tail = e;
        tail = &e->next;
    }
    return head;
}

int exit_index_of_key(int key) {
    switch (key) {
    case 'N': case 'n': return dir_north;
    case 'E': case 'e': return dir_east;
    case 'S': case 's': return dir_south;
    case 'W': case 'w': return dir_west;
    case 'U': case 'u': return dir_up;
    case 'D': case 'd': return dir_down;
    default: return -1;
    }
}

const char* const exit_labels[6] = {
    "~N~. North ->", "~E~.  East ->", "~S~. South ->",
    "~W~.  West ->", "~U~.    Up ->", "~D~.  Down ->",
};

constexpr int extra_first_row = 14;

}  // namespace

reset_class* room_class::find_door_reset(int d) {
    for (reset_class* r = door_resets; r; r = r->next)
        if (r->arg1 == vnum && r->arg2 == d) return r;
    return nullptr;
}

void room_class::copy_from(const room_class& source) {
    title = source.title;
    description = source.description;
    flags = source.flags;
    sector = source.sector;
    free_extra_descs(extra_descs);
    extra_descs = copy_extra_descs(source.extra_descs);
}

int room_class::edit() {
    blank_screen();
    show_field("'~!' to Copy, '~*' to Delete", 50, 1, 80, 3);
    show_field("Vnum:", 1, 2, 5, 3);
    show_number(vnum, 7, 2, 13, 15);
    show_field("~1~. Room Title:", 1, 4, 16, 3);
    show_field("~2~. Room Description:", 1, 6, 22, 3);
    show_field("~3~. Sector Type:", 1, 13, 16, 3);
    show_field("~4~. Flags", 38, 13, 45, 3);
    show_field("~5~. Extra Descriptions", 56, 13, 76, 3);
    show_field("Exits:", 1, 15, 6, 3);
    for (int d = 0; d < 6; ++d) show_field(exit_labels[d], 1, 16 + d, 11, 3);

    for (;;) {
        show_field(c_or_null(title), 16, 4, 80, 15);
        show_rows(c_or_null(description), 7, 11, 15);
        show_value_name(sector, "sectors.lst", 17, 13, 36, 15);
        // One keywords line per extra description; the rows below the last
        // are blanked, so a deleted one leaves nothing behind.
        const extra_desc_rec* e = extra_descs;
        for (int row = extra_first_row; row <= screen_rows; ++row) {
            show_field(e ? c_or_null(e->keywords) : nullptr, 56, row, 80, 15);
            if (e) e = e->next;
        }
        for (int d = 0; d < 6; ++d) show_field(exit_line_text(exits[d]).c_str(), 13, 16 + d, 54, 15);

        int key = read_form_key();
        switch (key) {
        case 27:
        case key_ended: blank_screen(); return 0;
        case '!': blank_screen(); return 1;
        case '*': blank_screen(); return -1;
        case '1': edit_one_line_field(title, "Room Title"); break;
        case '2': description = edit_text(description.value(), 100, "Room Description"); break;
        case '3': sector = pick_value(sector, "sectors.lst", 2, 10, false); break;
        case '4': flags = pick_flags(flags, "rflags.lst", 2, 10); break;
        case '5': extra_descs = edit_extra_descs(extra_descs, 2, 10); break;
        default: {
            int d = exit_index_of_key(key);
            if (d >= 0) edit_exit(d);
            break;
        }
        }
    }
}

void room_class::edit_exit(int d) {
    if (d < 0 || d > 5) return;
    exit_rec& x = exits[d];
    std::string body =
        "~1~. To Room:\n~2~. Door Type:\n~3~. Door Keywords:\n~4~. Door Reset:\n~5~. Key:\n"
        "~6~. Direction Description";
    {
        textwin win(body.data(), 16, 8, 65, 17, 2, 2, 10);
        win.show();
        const char* name = exit_window_names[d];
        int len = static_cast<int>(std::string(name).size());
        show_field(name, 41 - len / 2 - len % 2, 8, 40 + len / 2, 14);

        for (bool done = false; !done;) {
            show_room_ref(x.to_room, 30, 10, 63, 15);
            show_value_name(x.door_type, "doors.lst", 32, 11, 63, 15);
            show_field(c_or_null(x.keywords), 36, 12, 63, 15);
            reset_class* g = find_door_reset(d);
            show_field(door_state_text(g), 33, 13, 63, 15);
            show_obj_ref(x.key, 26, 14, 63, 15);

            switch (read_form_key()) {
            case '1': x.to_room = pick_room(x.to_room, true); break;
            case '2':
                x.door_type = pick_value(x.door_type, "doors.lst", 2, 10, false);
                if (x.door_type == 0 && g) delete g;
                break;
            case '3': x.keywords = input_string(36, 12, x.keywords.value(), 27); break;
            case '4':
                if (g) {
                    if (g->arg3 == 0 || g->arg3 == 1)
                        ++g->arg3;
                    else
                        delete g;
                } else if (x.door_type <= 0) {
                    message_box("\n  No Door, cannot create Door Reset.");
                } else {
                    auto* r = new reset_class('D');
                    r->arg1 = vnum;
                    r->arg2 = d;
                    r->arg3 = 0;
                }
                break;
            case '5': x.key = pick_obj(x.key, true); break;
            case '6': x.description = edit_text(x.description.value(), 100, "Exit Description"); break;
            case 27:
            case key_ended: done = true; break;
            default: break;
            }
        }
    }
    drop_if_blank(x.keywords);
    drop_if_blank(x.description);
}
