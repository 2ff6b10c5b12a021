// The room, object and mobile pickers and the one-line record references.
#include "editors/record_pickers.h"

#include <string>

#include "area/area.h"
#include "editors/record_text.h"
#include "ui/input.h"
#include "ui/textwin.h"

namespace {

// Colours of a picker window, per kind of record.
struct picker_colours {
    int frame;
    int hot;
};

const char* name_of(const mob_class& m) { return c_or_null(m.short_desc); }
const char* name_of(const obj_class& o) { return c_or_null(o.short_desc); }
const char* name_of(const room_class& r) { return c_or_null(r.title); }

template <class R>
std::string ref_text(int vnum, R* record) {
    return reference_text(vnum, record != nullptr, record ? name_of(*record) : nullptr);
}

// The list of all records of one kind, optionally headed by "(None)"; the
// bar opens on the record whose vnum is `vnum` (the first one that has it),
// or on the first entry.
template <class R>
int pick_record(R* head, int vnum, bool allow_none, picker_colours colours, const char* footer,
                int footer_offset) {
    std::string list;
    int start = -1;
    int index = 0;
    if (allow_none) {
        list = "(None)";
        index = 1;
    }
    for (R* r = head; r; r = r->next, ++index) {
        if (start < 0 && r->vnum == vnum) start = index;
        add_list_item(list, r->vnum, name_of(*r));
    }
    if (start < 0) start = 0;

    int choice;
    {
        // The footer stands at column left + offset + 1.
        s_menu picker(list.data(), 21, 6, 59, 20, colours.frame, 7, colours.hot, footer,
                      footer ? footer_offset + 1 : 0);
        picker.show();
        choice = picker.select(start);
    }
    if (choice < 0) return footer ? -1 : vnum;
    if (allow_none) {
        if (choice == 0) return -1;
        --choice;
    }
    R* r = head;
    for (int i = 0; r && i < choice; ++i) r = r->next;
    return r ? r->vnum : vnum;
}

}  // namespace

int pick_room(int vnum, bool allow_none) {
    return pick_record(room_list, vnum, allow_none, {2, 10}, nullptr, 0);
}

int pick_obj(int vnum, bool allow_none) {
    return pick_record(obj_list, vnum, allow_none, {8, 15}, nullptr, 0);
}

int pick_mob(int vnum, bool allow_none, const char* footer, int footer_offset) {
    return pick_record(mob_list, vnum, allow_none, {4, 12}, footer, footer_offset);
}

std::string room_ref_text(int vnum) { return ref_text(vnum, vnum > 0 ? find_room(vnum) : nullptr); }
std::string obj_ref_text(int vnum) { return ref_text(vnum, vnum > 0 ? find_obj(vnum) : nullptr); }
std::string mob_ref_text(int vnum) { return ref_text(vnum, vnum > 0 ? find_mob(vnum) : nullptr); }

void show_room_ref(int vnum, int x, int y, int right, int attr) {
    show_field(room_ref_text(vnum).c_str(), x, y, right, attr);
}

void show_obj_ref(int vnum, int x, int y, int right, int attr) {
    show_field(obj_ref_text(vnum).c_str(), x, y, right, attr);
}

void show_mob_ref(int vnum, int x, int y, int right, int attr) {
    show_field(mob_ref_text(vnum).c_str(), x, y, right, attr);
}
