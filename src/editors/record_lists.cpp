// The record lists: mobiles, objects, rooms and the three reset lists. Each
// is a scrolling list of every record of its kind from which the builder
// opens a record's form (Enter) or creates a record ("C"); the list carries
// out the form's delete and copy requests and then shows itself anew.
#include "editors/record_lists.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "area/area.h"
#include "area/vnum_index.h"
#include "editors/forms.h"
#include "editors/record_text.h"
#include "editors/undo.h"
#include "ui/input.h"
#include "ui/list_screen.h"
#include "ui/palette.h"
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
std::string reset_entry(const reset_class& r, const vnum_index<L>& left, const vnum_index<R>& right) {
    return ref_from(left, r.arg1) + " -> " + ref_from(right, r.arg3);
}

template <class L, class R>
std::string reset_list_text(const reset_list_view& resets, bool m_only, const vnum_index<L>& left,
                            const vnum_index<R>& right) {
    std::string list;
    int index = 0;
    for (const reset_class* r : resets) {
        if (m_only && r->letter != 'M') continue;
        append_line(list, index++, reset_entry(*r, left, right).c_str());
    }
    return list;
}

// The window and colours of each list screen.
// clang-format off
constexpr list_screen_look mob_look{21, 6, 59, 20, color_red, color_light_red, "Press 'C' to Create a Mobile", 5};
constexpr list_screen_look obj_look{21, 6, 59, 20, color_dark_grey, color_white, "Press 'C' to Create a Object", 5};
constexpr list_screen_look room_look{21, 6, 59, 20, color_green, color_light_green, "Press 'C' to Create a Room", 6};
constexpr list_screen_look mob_reset_look{11, 6, 70, 20, color_blue, color_light_blue, "Press 'C' to Create a Mob Reset", 14};
constexpr list_screen_look obj_reset_look{11, 6, 70, 20, color_blue, color_light_blue, "Press 'C' to Create an Object Reset", 12};
constexpr list_screen_look put_reset_look{11, 6, 70, 20, color_blue, color_light_blue, "Press 'C' to Create a Put Reset", 14};
// clang-format on

// The order of a list as its rows were made from it. Comparing it with the
// list is one memcmp of its pointers, far less than making the rows again.
template <class R>
class order_seen {
public:
    bool same_as(const record_list<R>& list) const {
        const std::span<R* const> now = list.records();
        return now.size() == seen_.size() &&
               (now.empty() || std::memcmp(now.data(), seen_.data(), now.size_bytes()) == 0);
    }
    void take(const record_list<R>& list) { seen_.assign(list.begin(), list.end()); }

private:
    std::vector<R*> seen_;
};

constexpr size_t no_entry = static_cast<size_t>(-1);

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

// The rows of a list of mobiles, objects or rooms, kept while the screen is
// open. They are made again, after a sort, when the list's order is no
// longer the one they were made from (a create, a copy, a delete, or any
// other change of the list) or an undo or redo may have changed any record;
// otherwise only the row of the record whose form was open is made again,
// and the list is sorted again only when that record's vnum now stands out
// of order.
template <class R>
class kept_record_rows {
public:
    kept_record_rows(area_class& a, record_list<R>& list, void (area_class::*sort)(),
                     std::string (*text)(const area_class&))
        : area(a), list_(list), sort_(sort), text_(text) {}

    void fill(list_rows& rows) {
        const size_t edited = std::exchange(edited_, no_entry);
        if (seen_.same_as(list_) && turns_ == area.history.turns() &&
            (edited == no_entry || !rows.replace(edited, entry(*list_[edited])) || in_order(edited)))
            return;
        (area.*sort_)();
        rows.assign(text_(area));
        seen_.take(list_);
        turns_ = area.history.turns();
    }
    R* nth(int i) {
        R* r = list_.nth(i);
        if (r) edited_ = static_cast<size_t>(std::clamp<long>(i, 0, long(list_.size()) - 1));
        return r;
    }

protected:
    area_class& area;

private:
    static std::string entry(const R& r) {
        std::string s;
        add_list_item(s, r.vnum, name_of(r));
        return s;
    }
    bool in_order(size_t i) const {
        const int v = list_[i]->vnum;
        return (i == 0 || list_[i - 1]->vnum <= v) && (i + 1 == list_.size() || v <= list_[i + 1]->vnum);
    }

    record_list<R>& list_;
    void (area_class::*sort_)();
    std::string (*text_)(const area_class&);
    order_seen<R> seen_;
    uint64_t turns_ = 0;   // the history's undos and redos when the rows were made
    size_t edited_ = no_entry;
};

struct mob_ops : kept_record_rows<mob_class> {
    explicit mob_ops(area_class& a) : kept_record_rows(a, a.mobs, &area_class::sort_mobs, mob_list_text) {}
    mob_class* create() { return made(area, area.create_mob(area.number)); }
    int edit(mob_class& m) { return edit_mobile(area, m); }
    void copy(mob_class& m) { copied(area, m, area.create_mob(area.number)); }
    void destroy(mob_class& m) { area.history.removed(m, area.remove(m)); }
};

struct obj_ops : kept_record_rows<obj_class> {  // objects have no copy
    explicit obj_ops(area_class& a) : kept_record_rows(a, a.objs, &area_class::sort_objs, obj_list_text) {}
    obj_class* create() { return made(area, area.create_obj(area.number)); }
    int edit(obj_class& o) { return edit_object(area, o); }
    void destroy(obj_class& o) { area.history.removed(o, area.remove(o)); }
};

struct room_ops : kept_record_rows<room_class> {
    explicit room_ops(area_class& a) : kept_record_rows(a, a.rooms, &area_class::sort_rooms, room_list_text) {}
    room_class* create() { return made(area, area.create_room(area.number)); }
    int edit(room_class& r) { return edit_room(area, r); }
    void copy(room_class& r) { copied(area, r, area.create_room(area.number)); }
    void destroy(room_class& r) { area.history.removed(r, area.remove(r)); }
};

// The rows of a reset list, kept while the screen is open: "left -> right"
// for each reset of the list (the list's text function), and one index per
// kind for the lookups of a single row. They are made again when the reset
// sequence or a list the lookups go through has changed, or after an undo
// or redo; otherwise only the row of the reset whose form was open.
template <class L, class R>
class kept_reset_rows {
public:
    kept_reset_rows(area_class& a, std::string (*text)(const area_class&),
                    reset_class* (area_class::*nth_of)(int) const, const record_list<L>& left,
                    const record_list<R>& right)
        : area(a), text_(text), nth_(nth_of), left_list_(left), right_list_(right) {}

    void fill(list_rows& rows) {
        reset_class* const edited = std::exchange(edited_, nullptr);
        if (resets_seen_.same_as(area.resets) && left_seen_.same_as(left_list_) && right_seen_.same_as(right_list_) &&
            turns_ == area.history.turns() && left_ && right_) {
            if (edited) rows.replace(edited_entry_, reset_entry(*edited, *left_, *right_));
            return;
        }
        left_.emplace(left_list_);
        right_.emplace(right_list_);
        rows.assign(text_(area));
        entries_ = rows.rows();
        resets_seen_.take(area.resets);
        left_seen_.take(left_list_);
        right_seen_.take(right_list_);
        turns_ = area.history.turns();
    }
    reset_class* nth(int i) {
        reset_class* r = (area.*nth_)(i);
        if (r && entries_ > 0) {
            edited_ = r;
            edited_entry_ = std::min(static_cast<size_t>(std::max(i, 0)), entries_ - 1);
        }
        return r;
    }

protected:
    area_class& area;

private:
    std::string (*text_)(const area_class&);
    reset_class* (area_class::*nth_)(int) const;
    const record_list<L>& left_list_;
    const record_list<R>& right_list_;
    order_seen<reset_class> resets_seen_;
    order_seen<L> left_seen_;
    order_seen<R> right_seen_;
    std::optional<vnum_index<L>> left_;
    std::optional<vnum_index<R>> right_;
    uint64_t turns_ = 0;
    size_t entries_ = 0;
    reset_class* edited_ = nullptr;
    size_t edited_entry_ = 0;
};

struct mob_reset_ops : kept_reset_rows<mob_class, room_class> {
    explicit mob_reset_ops(area_class& a)
        : kept_reset_rows(a, mob_reset_list_text, &area_class::nth_mob_reset, a.mobs, a.rooms) {}
    reset_class* create() { return made(area, area.add_reset('M')); }
    int edit(reset_class& r) { return edit_mob_reset(area, r); }
    void destroy(reset_class& r) {
        std::string what = "delete of " + record_name(r);
        area.history.removed(area.remove_reset_group(r), std::move(what));
    }
};

struct obj_reset_ops : kept_reset_rows<obj_class, room_class> {
    explicit obj_reset_ops(area_class& a)
        : kept_reset_rows(a, obj_reset_list_text, &area_class::nth_obj_reset, a.objs, a.rooms) {}
    reset_class* create() { return made(area, area.add_reset('O')); }
    int edit(reset_class& r) { return edit_obj_reset(area, r); }
    void destroy(reset_class& r) { area.history.removed(r, area.remove(r)); }
};

struct put_reset_ops : kept_reset_rows<obj_class, obj_class> {
    explicit put_reset_ops(area_class& a)
        : kept_reset_rows(a, put_reset_list_text, &area_class::nth_put_reset, a.objs, a.objs) {}
    reset_class* create() { return made(area, area.add_reset('P')); }
    int edit(reset_class& r) { return edit_put_reset(area, r); }
    void destroy(reset_class& r) { area.history.removed(r, area.remove(r)); }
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

template <class Ops, class R>
void carry_out(Ops ops, R& r, int request) {
    if (request == -1) {
        ops.destroy(r);
    } else if (request == 1) {
        if constexpr (requires { ops.copy(r); }) ops.copy(r);
    }
}

}  // namespace

void carry_out_request(area_class& area, mob_class& m, int request) { carry_out(mob_ops(area), m, request); }
void carry_out_request(area_class& area, obj_class& o, int request) { carry_out(obj_ops(area), o, request); }
void carry_out_request(area_class& area, room_class& r, int request) { carry_out(room_ops(area), r, request); }
void carry_out_request(area_class& area, reset_class& r, int request) {
    // Only a mobile reset takes others with it; every other reset goes alone.
    if (r.letter == 'M')
        carry_out(mob_reset_ops(area), r, request);
    else
        carry_out(obj_reset_ops(area), r, request);
}

void edit_mobiles(area_class& area) {
    undo_area_scope keys(area);
    run_list_screen(mob_look, mob_ops(area));
}
void edit_objects(area_class& area) {
    undo_area_scope keys(area);
    run_list_screen(obj_look, obj_ops(area));
}
void edit_rooms(area_class& area) {
    undo_area_scope keys(area);
    run_list_screen(room_look, room_ops(area));
}
void edit_mob_resets(area_class& area) {
    undo_area_scope keys(area);
    run_list_screen(mob_reset_look, mob_reset_ops(area));
}
void edit_obj_resets(area_class& area) {
    undo_area_scope keys(area);
    run_list_screen(obj_reset_look, obj_reset_ops(area));
}
void edit_put_resets(area_class& area) {
    undo_area_scope keys(area);
    run_list_screen(put_reset_look, put_reset_ops(area));
}
