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
int pick_record(const record_list<R>& records, int vnum, bool allow_none, picker_colours colours,
                const char* footer, int footer_offset) {
    std::string list;
    int start = -1;
    int index = 0;
    if (allow_none) {
        list = "(None)";
        index = 1;
    }
    for (const R* r : records) {
        if (start < 0 && r->vnum == vnum) start = index;
        add_list_item(list, r->vnum, name_of(*r));
        ++index;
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
    return choice < int(records.size()) ? records[size_t(choice)]->vnum : vnum;
}

}  // namespace

int pick_room(const area_class& area, int vnum, bool allow_none) {
    return pick_record(area.rooms, vnum, allow_none, {2, 10}, nullptr, 0);
}

int pick_obj(const area_class& area, int vnum, bool allow_none) {
    return pick_record(area.objs, vnum, allow_none, {8, 15}, nullptr, 0);
}

int pick_mob(const area_class& area, int vnum, bool allow_none, const char* footer, int footer_offset) {
    return pick_record(area.mobs, vnum, allow_none, {4, 12}, footer, footer_offset);
}

std::string room_ref_text(const area_class& area, int vnum) {
    return ref_text(vnum, vnum > 0 ? area.find_room(vnum) : nullptr);
}
std::string obj_ref_text(const area_class& area, int vnum) {
    return ref_text(vnum, vnum > 0 ? area.find_obj(vnum) : nullptr);
}
std::string mob_ref_text(const area_class& area, int vnum) {
    return ref_text(vnum, vnum > 0 ? area.find_mob(vnum) : nullptr);
}

void show_room_ref(const area_class& area, int vnum, int x, int y, int right, int attr) {
    show_field(room_ref_text(area, vnum).c_str(), x, y, right, attr);
}

void show_obj_ref(const area_class& area, int vnum, int x, int y, int right, int attr) {
    show_field(obj_ref_text(area, vnum).c_str(), x, y, right, attr);
}

void show_mob_ref(const area_class& area, int vnum, int x, int y, int right, int attr) {
    show_field(mob_ref_text(area, vnum).c_str(), x, y, right, attr);
}
