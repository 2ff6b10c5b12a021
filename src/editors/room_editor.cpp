// The room form and the exit window with its door reset.
#include <cctype>
#include <string>

#include "area/area.h"
#include "area/history.h"
#include "editors/area_forms.h"
#include "editors/forms.h"
#include "editors/record_pickers.h"
#include "editors/record_text.h"
#include "editors/undo.h"
#include "lists/pickers.h"
#include "platform/screen.h"
#include "ui/edit.h"
#include "ui/input.h"
#include "ui/textwin.h"

const char* const exit_window_names[6] = {"NORTH", "EAST", "SOUTH", "WEST", "UP", "DOWN"};

int read_form_key() {
    // Before each key the watched records are compared (a field left with
    // another value is a step), and the undo and redo keys act here.
    if (const int early = form_key_before()) return early;
    int k = key_read();
    if (k < 0) return key_ended;
    if (k == 0) {
        int code = key_read();
        if (code < 0) return key_ended;
        return key_extended + code;
    }
    return form_key_after(k);
}

std::string exit_line_text(const area_class& area, const exit_rec& exit) {
    if (exit.to_room > 0) {
        std::string line = "#" + std::to_string(exit.to_room) + ": ";
        if (const room_class* to = area.find_room(exit.to_room)) {
            if (to->title) line += to->title.view();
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
    for (unsigned char c : s.view())
        if (!std::isspace(c)) return;
    s.reset();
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

const char* direction_word(int d) {
    static const char* const words[6] = {"north", "east", "south", "west", "up", "down"};
    return d >= 0 && d < 6 ? words[d] : "";
}

}  // namespace

int edit_room(area_class& area, room_class& room) {
    form_scope editing(area, room);
    blank_screen();
    show_field("'~!' to Copy, '~*' to Delete", 50, 1, 80, 3);
    show_field("Vnum:", 1, 2, 5, 3);
    show_number(room.vnum, 7, 2, 13, 15);
    show_field("~1~. Room Title:", 1, 4, 16, 3);
    show_field("~2~. Room Description:", 1, 6, 22, 3);
    show_field("~3~. Sector Type:", 1, 13, 16, 3);
    show_field("~4~. Flags", 38, 13, 45, 3);
    show_field("~5~. Extra Descriptions", 56, 13, 76, 3);
    show_field("Flags:", 1, 14, 6, 3);
    show_field("Exits:", 1, 15, 6, 3);
    for (int d = 0; d < 6; ++d) show_field(exit_labels[d], 1, 16 + d, 11, 3);

    for (;;) {
        show_line_field(c_or_null(room.title), 16, 4, 80, 15);
        show_rows(c_or_null(room.description), 7, 11, 15);
        show_value_name(room.sector, "sectors.lst", 17, 13, 36, 15);
        show_cut_field(flag_names_text(room.flags, "rflags.lst"), 8, 14, 54, 15);
        // One keywords line per extra description, those that do not fit
        // counted on the last row; the rows below the last are blanked, so
        // a deleted one leaves nothing behind.
        const int extras = static_cast<int>(room.extra_descs.size());
        const int extras_shown = entries_shown(extras, extra_first_row, screen_rows);
        for (int row = extra_first_row, e = 0; row <= screen_rows; ++row, ++e) {
            if (e < extras_shown)
                show_line_field(c_or_null(room.extra_descs[size_t(e)].keywords), 56, row, 80, 15);
            else if (e == extras_shown && extras_shown < extras)
                show_more_row(extras - extras_shown, 56, row, 80);
            else
                show_field(nullptr, 56, row, 80, 15);
        }
        for (int d = 0; d < 6; ++d)
            show_line_field(exit_line_text(area, room.exits.at(d)).c_str(), 13, 16 + d, 54, 15);

        int key = read_form_key();
        switch (key) {
        case key_esc:
        case key_ended: blank_screen(); return 0;
        case '!': blank_screen(); return 1;
        case '*': blank_screen(); return -1;
        case '1': edit_one_line_field(room.title, "Room Title"); break;
        case '2': room.description = edit_text(room.description.value(), 100, "Room Description"); break;
        case '3': room.sector = pick_value(room.sector, "sectors.lst", 2, 10, false); break;
        case '4': room.flags = pick_flags(room.flags, "rflags.lst", 2, 10); break;
        case '5': edit_extra_descs(room.extra_descs, 2, 10); break;
        default: {
            int d = exit_index_of_key(key);
            if (d >= 0) edit_exit(area, room, d);
            break;
        }
        }
    }
}

void edit_exit(area_class& area, room_class& room, int d) {
    if (d < 0 || d > 5) return;
    // The window holds one exit of the room: the undo keys close it first.
    form_scope editing(area, room);
    part_scope part;
    exit_rec& x = room.exits[d];
    // The exit as the window found it. Blank keywords and descriptions go
    // when the window is left; once the exit changed they go before the
    // next key already, so that they go in the same undo step as the change.
    const exit_rec opened = x;
    auto drop_blanks_if_changed = [&] {
        const bool changed = x.to_room != opened.to_room || x.key != opened.key || x.door_type != opened.door_type ||
                             !same_text(x.keywords, opened.keywords) || !same_text(x.description, opened.description);
        if (!changed) return;
        drop_if_blank(x.keywords);
        drop_if_blank(x.description);
    };
    const std::string door_step = "change of door state of room #" + std::to_string(room.vnum) + " " +
                                  direction_word(d);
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
            drop_blanks_if_changed();
            show_room_ref(area, x.to_room, 30, 10, 63, 15);
            show_value_name(x.door_type, "doors.lst", 32, 11, 63, 15);
            show_line_field(c_or_null(x.keywords), 36, 12, 63, 15);
            reset_class* g = area.find_door_reset(room.vnum, d);
            show_field(door_state_text(g), 33, 13, 63, 15);
            show_obj_ref(area, x.key, 26, 14, 63, 15);

            switch (read_form_key()) {
            case '1': x.to_room = pick_room(area, x.to_room, true); break;
            case '2': {
                undo_group step(area, "change of door type of room #" + std::to_string(room.vnum) + " " +
                                          direction_word(d));
                x.door_type = pick_value(x.door_type, "doors.lst", 2, 10, false);
                if (x.door_type == 0 && g) area.history.removed(*g, area.remove(*g));
                break;
            }
            case '3': x.keywords = input_string(36, 12, x.keywords.value(), 27); break;
            case '4':
                if (g) {
                    if (g->arg3 == 0 || g->arg3 == 1) {
                        const reset_class before = *g;
                        ++g->arg3;
                        area.history.changed(*g, before, door_step);
                    } else {
                        area.history.removed(*g, area.remove(*g), door_step);
                    }
                } else if (x.door_type <= 0) {
                    message_box("\n  No Door, cannot create Door Reset.");
                } else {
                    reset_class& r = area.add_reset('D');
                    r.arg1 = room.vnum;
                    r.arg2 = d;
                    r.arg3 = 0;
                    area.history.created(r, door_step);
                }
                break;
            case '5': x.key = pick_obj(area, x.key, true); break;
            case '6': x.description = edit_text(x.description.value(), 100, "Exit Description"); break;
            case key_esc:
            case key_ended: done = true; break;
            default: break;
            }
        }
    }
    // Leaving the window drops blank keywords and descriptions, but for
    // the empty ones of an exit left as it was (as a file gives an empty
    // line before the '~'): an empty text and none are saved alike, so
    // dropping them would change nothing and make an empty undo step.
    auto drop_unless_as_read = [](file_string& t, const file_string& was) {
        if (t.has_value() && t.empty() && same_text(t, was)) return;
        drop_if_blank(t);
    };
    drop_unless_as_read(x.keywords, opened.keywords);
    drop_unless_as_read(x.description, opened.description);
}
