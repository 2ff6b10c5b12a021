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
#include "editors/undo.h"
#include "ui/input.h"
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

// The window and colours of one list screen.
struct list_look {
    int left, top, right, bottom;
    int frame, hot;
    const char* footer;
    int footer_column;
};

constexpr list_look mob_look{21, 6, 59, 20, 4, 12, "Press 'C' to Create a Mobile", 26};
constexpr list_look obj_look{21, 6, 59, 20, 8, 15, "Press 'C' to Create a Object", 26};
constexpr list_look room_look{21, 6, 59, 20, 2, 10, "Press 'C' to Create a Room", 27};
constexpr list_look mob_reset_look{11, 6, 70, 20, 1, 9, "Press 'C' to Create a Mob Reset", 25};
constexpr list_look obj_reset_look{11, 6, 70, 20, 1, 9, "Press 'C' to Create an Object Reset", 23};
constexpr list_look put_reset_look{11, 6, 70, 20, 1, 9, "Press 'C' to Create a Put Reset", 25};

// Shows the list text once and returns the choice: an entry index, -1, -2.
int choose(std::string text, const list_look& look, int start) {
    s_menu list(text.data(), look.left, look.top, look.right, look.bottom, look.frame, 7, look.hot,
                look.footer, look.footer_column - look.left);
    list.show();
    list.refresh_on_undo = true;
    return list.select(start);
}

int count_entries(const std::string& text) {
    if (text.empty()) return 0;
    int n = 1;
    for (char c : text) n += c == '\n';
    return n;
}

// A record just made in a list, as a step of the history.
template <class R>
R* made(area_class& area, R& record) {
    area.history.created(record);
    return &record;
}

// The copy a builder asks for: the new record's making and filling are one step.
template <class R>
void copied(area_class& area, const R& from, R& to) {
    to.copy_from(from);
    area.history.created(to, "copy of " + record_name(from) + " to #" + std::to_string(to.vnum));
}

// The loop shared by all six lists. `ops` provides:
//   text()            the list text (sorting first where the list is sorted)
//   create()          a new record, linked into its list
//   nth(i)            the record of entry i
//   edit(r)           its form: 0, 1 (copy) or -1 (delete)
//   copy(r)           carries out a copy request (a no-op where there is none)
//   destroy(r)        carries out a delete request
template <class Ops>
void run_list(const list_look& look, Ops ops) {
    undo_area_scope keys(ops.area);
    int highlight = 0;
    for (;;) {
        std::string text = ops.text();
        int entries = count_entries(text);
        int r = choose(std::move(text), look, highlight);
        if (r == -1) return;
        if (r == list_refresh) continue;   // an undo or redo changed the area
        typename Ops::record* record;
        if (r == -2) {
            record = ops.create();
            highlight = entries;   // the last entry, counting the new record
        } else {
            highlight = r;
            record = ops.nth(r);
        }
        if (!record) continue;
        int request = ops.edit(record);
        if (request == -1) {
            ops.destroy(record);
            if (highlight > 0) --highlight;
        } else if (request == 1) {
            ops.copy(record);
        }
    }
}

struct mob_ops {
    using record = mob_class;
    area_class& area;
    std::string text() {
        area.sort_mobs();
        return mob_list_text(area);
    }
    record* create() { return made(area, area.create_mob(area.number)); }
    record* nth(int i) { return area.mobs.nth(i); }
    int edit(record* m) { return edit_mobile(area, *m); }
    void copy(record* m) { copied(area, *m, area.create_mob(area.number)); }
    void destroy(record* m) { area.history.removed(*m, area.remove(*m)); }
};

struct obj_ops {
    using record = obj_class;
    area_class& area;
    std::string text() {
        area.sort_objs();
        return obj_list_text(area);
    }
    record* create() { return made(area, area.create_obj(area.number)); }
    record* nth(int i) { return area.objs.nth(i); }
    int edit(record* o) { return edit_object(area, *o); }
    void copy(record*) {}   // objects have no copy
    void destroy(record* o) { area.history.removed(*o, area.remove(*o)); }
};

struct room_ops {
    using record = room_class;
    area_class& area;
    std::string text() {
        area.sort_rooms();
        return room_list_text(area);
    }
    record* create() { return made(area, area.create_room(area.number)); }
    record* nth(int i) { return area.rooms.nth(i); }
    int edit(record* r) { return edit_room(area, *r); }
    void copy(record* r) { copied(area, *r, area.create_room(area.number)); }
    void destroy(record* r) { area.history.removed(*r, area.remove(*r)); }
};

struct mob_reset_ops {
    using record = reset_class;
    area_class& area;
    std::string text() { return mob_reset_list_text(area); }
    record* create() { return made(area, area.add_reset('M')); }
    record* nth(int i) { return area.nth_mob_reset(i); }
    int edit(record* r) { return edit_mob_reset(area, *r); }
    void copy(record*) {}
    void destroy(record* r) {
        std::string what = "delete of " + record_name(*r);
        area.history.removed(area.remove_reset_group(*r), std::move(what));
    }
};

struct obj_reset_ops {
    using record = reset_class;
    area_class& area;
    std::string text() { return obj_reset_list_text(area); }
    record* create() { return made(area, area.add_reset('O')); }
    record* nth(int i) { return area.nth_obj_reset(i); }
    int edit(record* r) { return edit_obj_reset(area, *r); }
    void copy(record*) {}
    void destroy(record* r) { area.history.removed(*r, area.remove(*r)); }
};

struct put_reset_ops {
    using record = reset_class;
    area_class& area;
    std::string text() { return put_reset_list_text(area); }
    record* create() { return made(area, area.add_reset('P')); }
    record* nth(int i) { return area.nth_put_reset(i); }
    int edit(record* r) { return edit_put_reset(area, *r); }
    void copy(record*) {}
    void destroy(record* r) { area.history.removed(*r, area.remove(*r)); }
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

namespace {

template <class Ops>
void carry_out(Ops ops, typename Ops::record& r, int request) {
    if (request == -1)
        ops.destroy(&r);
    else if (request == 1)
        ops.copy(&r);
}

}  // namespace

void carry_out_request(area_class& area, mob_class& m, int request) { carry_out(mob_ops{area}, m, request); }
void carry_out_request(area_class& area, obj_class& o, int request) { carry_out(obj_ops{area}, o, request); }
void carry_out_request(area_class& area, room_class& r, int request) { carry_out(room_ops{area}, r, request); }
void carry_out_request(area_class& area, reset_class& r, int request) {
    // Only a mobile reset takes others with it; every other reset goes alone.
    if (r.letter == 'M')
        carry_out(mob_reset_ops{area}, r, request);
    else
        carry_out(obj_reset_ops{area}, r, request);
}

void edit_mobiles(area_class& area) { run_list(mob_look, mob_ops{area}); }
void edit_objects(area_class& area) { run_list(obj_look, obj_ops{area}); }
void edit_rooms(area_class& area) { run_list(room_look, room_ops{area}); }
void edit_mob_resets(area_class& area) { run_list(mob_reset_look, mob_reset_ops{area}); }
void edit_obj_resets(area_class& area) { run_list(obj_reset_look, obj_reset_ops{area}); }
void edit_put_resets(area_class& area) { run_list(put_reset_look, put_reset_ops{area}); }
