// The record lists: mobiles, objects, rooms and the three reset lists. Each
// is a scrolling list of every record of its kind from which the builder
// opens a record's form (Enter) or creates a record ("C"); the list carries
// out the form's delete and copy requests and then shows itself anew.
#include "editors/record_lists.h"

#include <string>

#include "area/area.h"
#include "area/vnum_index.h"
#include "editors/forms.h"
#include "editors/record_text.h"
#include "ui/input.h"
#include "ui/list_screen.h"
#include "ui/textwin.h"

namespace {

const char* name_of(const mob_class& m) { return c_or_null(m.short_desc); }
const char* name_of(const obj_class& o) { return c_or_null(o.short_desc); }
const char* name_of(const room_class& r) { return c_or_null(r.title); }

template <class R>
std::string record_list_text(const record_list<R>& records) {
    std::string list;
    for (const R* r : records) add_list_item(list, r->vnum, name_of(*r));
    return list;
}

template <class R>
std::string ref_from(const vnum_index<R>& index, int vnum) {
    if (vnum <= 0) return "(None)";
    R* r = index.find(vnum);
    return reference_text(vnum, r != nullptr, r ? name_of(*r) : nullptr);
}

template <class L, class R>
std::string reset_list_text(const reset_list_view& resets, bool m_only, const vnum_index<L>& left,
                            const vnum_index<R>& right) {
    std::string list;
    int index = 0;
    for (const reset_class* r : resets) {
        if (m_only && r->letter != 'M') continue;
        std::string entry = ref_from(left, r->arg1) + " -> " + ref_from(right, r->arg3);
        append_line(list, index++, entry.c_str());
    }
    return list;
}

// The window and colours of each list screen.
constexpr list_screen_look mob_look{21, 6, 59, 20, 4, 12, "Press 'C' to Create a Mobile", 5};
constexpr list_screen_look obj_look{21, 6, 59, 20, 8, 15, "Press 'C' to Create a Object", 5};
constexpr list_screen_look room_look{21, 6, 59, 20, 2, 10, "Press 'C' to Create a Room", 6};
constexpr list_screen_look mob_reset_look{11, 6, 70, 20, 1, 9, "Press 'C' to Create a Mob Reset", 14};
constexpr list_screen_look obj_reset_look{11, 6, 70, 20, 1, 9, "Press 'C' to Create an Object Reset", 12};
constexpr list_screen_look put_reset_look{11, 6, 70, 20, 1, 9, "Press 'C' to Create a Put Reset", 14};

struct mob_ops {
    area_class& area;
    void fill(list_rows& rows) {
        area.sort_mobs();
        rows.assign(mob_list_text(area));
    }
    mob_class* create() { return &area.create_mob(area.number); }
    mob_class* nth(int i) { return area.mobs.nth(i); }
    int edit(mob_class& m) { return edit_mobile(area, m); }
    void copy(mob_class& m) { area.create_mob(area.number).copy_from(m); }
    void destroy(mob_class& m) { area.remove(m); }
};

struct obj_ops {   // objects have no copy
    area_class& area;
    void fill(list_rows& rows) {
        area.sort_objs();
        rows.assign(obj_list_text(area));
    }
    obj_class* create() { return &area.create_obj(area.number); }
    obj_class* nth(int i) { return area.objs.nth(i); }
    int edit(obj_class& o) { return edit_object(area, o); }
    void destroy(obj_class& o) { area.remove(o); }
};

struct room_ops {
    area_class& area;
    void fill(list_rows& rows) {
        area.sort_rooms();
        rows.assign(room_list_text(area));
    }
    room_class* create() { return &area.create_room(area.number); }
    room_class* nth(int i) { return area.rooms.nth(i); }
    int edit(room_class& r) { return edit_room(area, r); }
    void copy(room_class& r) { area.create_room(area.number).copy_from(r); }
    void destroy(room_class& r) { area.remove(r); }
};

struct mob_reset_ops {
    area_class& area;
    void fill(list_rows& rows) { rows.assign(mob_reset_list_text(area)); }
    reset_class* create() { return &area.add_reset('M'); }
    reset_class* nth(int i) { return area.nth_mob_reset(i); }
    int edit(reset_class& r) { return edit_mob_reset(area, r); }
    void destroy(reset_class& r) { area.remove_reset_group(r); }
};

struct obj_reset_ops {
    area_class& area;
    void fill(list_rows& rows) { rows.assign(obj_reset_list_text(area)); }
    reset_class* create() { return &area.add_reset('O'); }
    reset_class* nth(int i) { return area.nth_obj_reset(i); }
    int edit(reset_class& r) { return edit_obj_reset(area, r); }
    void destroy(reset_class& r) { area.remove(r); }
};

struct put_reset_ops {
    area_class& area;
    void fill(list_rows& rows) { rows.assign(put_reset_list_text(area)); }
    reset_class* create() { return &area.add_reset('P'); }
    reset_class* nth(int i) { return area.nth_put_reset(i); }
    int edit(reset_class& r) { return edit_put_reset(area, r); }
    void destroy(reset_class& r) { area.remove(r); }
};

}  // namespace

std::string mob_list_text(const area_class& area) { return record_list_text(area.mobs); }
std::string obj_list_text(const area_class& area) { return record_list_text(area.objs); }
std::string room_list_text(const area_class& area) { return record_list_text(area.rooms); }

std::string mob_reset_list_text(const area_class& area) {
    return reset_list_text(area.mob_resets(), true, vnum_index<mob_class>(area.mobs), vnum_index<room_class>(area.rooms));
}

std::string obj_reset_list_text(const area_class& area) {
    return reset_list_text(area.obj_resets(), false, vnum_index<obj_class>(area.objs),
                           vnum_index<room_class>(area.rooms));
}

std::string put_reset_list_text(const area_class& area) {
    vnum_index<obj_class> objects(area.objs);
    return reset_list_text(area.put_resets(), false, objects, objects);
}

void edit_mobiles(area_class& area) { run_list_screen(mob_look, mob_ops{area}); }
void edit_objects(area_class& area) { run_list_screen(obj_look, obj_ops{area}); }
void edit_rooms(area_class& area) { run_list_screen(room_look, room_ops{area}); }
void edit_mob_resets(area_class& area) { run_list_screen(mob_reset_look, mob_reset_ops{area}); }
void edit_obj_resets(area_class& area) { run_list_screen(obj_reset_look, obj_reset_ops{area}); }
void edit_put_resets(area_class& area) { run_list_screen(put_reset_look, put_reset_ops{area}); }
