// The area model: making, placing, taking out and sorting records, the
// lookups of the reset lists, the area-number guess and clearing.
#include "area/area.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// The first vnum from area_number*100 on that no record of `list` has; one
// pass and a sort, no rescans.
template <class R>
int first_free(const record_list<R>& list, int area_number) {
    // Vnum 0 can never be a record: "#0" ends a block in the file, so a
    // record numbered 0 would cut off everything after it on the next load.
    // Area 0 therefore starts its records at 1.
    const int64_t base = std::max<int64_t>(int64_t(area_number) * 100, 1);
    std::vector<int64_t> taken;
    for (const R* r : list)
        if (r->vnum >= base) taken.push_back(r->vnum);
    std::sort(taken.begin(), taken.end());
    int64_t v = base;
    for (int64_t t : taken) {
        if (t == v) ++v;
        else if (t > v) break;
    }
    return int(v);
}

// Stable sort by vnum: among equal vnums the earlier record stays first.
template <class R>
void sort_by_vnum(std::vector<R*>& order) {
    auto by_vnum = [](const R* a, const R* b) { return a->vnum < b->vnum; };
    if (!std::is_sorted(order.begin(), order.end(), by_vnum)) std::stable_sort(order.begin(), order.end(), by_vnum);
}

// Counts records per group of 100 vnums; the first ten groups met are kept.
class group_count {
public:
    void add(int vnum) {
        int g = vnum / 100;
        for (int i = 0; i < used_; ++i) {
            if (slots_[i].group == g) {
                ++slots_[i].count;
                return;
            }
        }
        if (used_ < 10) slots_[used_++] = {g, 1};
    }
    // The group with most records (the first met among equals); -1 for none.
    int best() const {
        if (used_ == 0) return -1;
        int best = 0;
        for (int i = 1; i < used_; ++i)
            if (slots_[i].count > slots_[best].count) best = i;
        return slots_[best].group;
    }

private:
    struct slot {
        int group;
        int count;
    };
    slot slots_[10];
    int used_ = 0;
};

}  // namespace

// ---- making and placing ----

template <class R>
R& area_class::make_at_head(record_list<R>& list, int vnum) {
    R* r = list.store_.make();
    r->vnum = vnum;
    list.order_.insert(list.order_.begin(), r);
    return *r;
}

template <class R>
R& area_class::make_at_end(record_list<R>& list, int vnum) {
    R* r = list.store_.make();
    r->vnum = vnum;
    list.order_.push_back(r);
    return *r;
}

mob_class& area_class::create_mob(int area_number) { return make_at_head(mobs, first_free(mobs, area_number)); }
obj_class& area_class::create_obj(int area_number) { return make_at_head(objs, first_free(objs, area_number)); }
room_class& area_class::create_room(int area_number) { return make_at_head(rooms, first_free(rooms, area_number)); }
mob_class& area_class::add_mob(int vnum) { return make_at_head(mobs, vnum); }
obj_class& area_class::add_obj(int vnum) { return make_at_head(objs, vnum); }
room_class& area_class::add_room(int vnum) { return make_at_head(rooms, vnum); }

help_class& area_class::add_help(int level) {
    help_class* h = helps.store_.make();
    h->level = level;
    helps.order_.push_back(h);
    return *h;
}

reset_class& area_class::add_reset(char letter) {
    reset_class* r = resets.store_.make();
    r->letter = letter;
    resets.order_.push_back(r);
    return *r;
}

reset_class& area_class::insert_reset_after(const reset_class& after, char letter) {
    reset_class* r = resets.store_.make();
    r->letter = letter;
    const size_t at = resets.position(&after);
    if (at == record_list<reset_class>::npos)
        resets.order_.push_back(r);
    else
        resets.order_.insert(resets.order_.begin() + std::ptrdiff_t(at + 1), r);
    return *r;
}

namespace {

template <class R>
size_t take_out(std::vector<R*>& order, const R* r) {
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == r) {
            order.erase(order.begin() + std::ptrdiff_t(i));
            return i;
        }
    }
    return record_list<R>::npos;
}

template <class R>
void put_back(std::vector<R*>& order, R* r, size_t position) {
    order.insert(order.begin() + std::ptrdiff_t(std::min(position, order.size())), r);
}

}  // namespace

size_t area_class::remove(mob_class& m) { return take_out(mobs.order_, &m); }
size_t area_class::remove(obj_class& o) { return take_out(objs.order_, &o); }
size_t area_class::remove(room_class& r) { return take_out(rooms.order_, &r); }
size_t area_class::remove(reset_class& r) { return take_out(resets.order_, &r); }
void area_class::restore(mob_class& m, size_t position) { put_back(mobs.order_, &m, position); }
void area_class::restore(obj_class& o, size_t position) { put_back(objs.order_, &o, position); }
void area_class::restore(room_class& r, size_t position) { put_back(rooms.order_, &r, position); }

std::vector<removed_reset> area_class::remove_reset_group(reset_class& m) {
    const size_t at = resets.position(&m);
    if (at == record_list<reset_class>::npos) return {};
    // The group ends at the next 'M'; resets of other lists in between stay.
    size_t end = at + 1;
    while (end < resets.order_.size() && resets.order_[end]->letter != 'M') ++end;
    size_t index = 0;
    return remove_resets_if([&](const reset_class* r) {
        const size_t i = index++;
        return i == at || (i > at && i < end && reset_list_letter(r->letter) == 'M');
    });
}

void area_class::restore(const std::vector<removed_reset>& removed) {
    // In ascending order of place, each goes back where it stood.
    for (const removed_reset& r : removed) put_back(resets.order_, r.reset, r.position);
}

// ---- lookups ----

namespace {

reset_class* nth_in(const reset_list_view& list, int n) {
    reset_class* last = nullptr;
    int i = 0;
    for (reset_class* r : list) {
        last = r;
        if (i++ >= n) return r;
    }
    return last;
}

}  // namespace

reset_class* area_class::nth_mob_reset(int n) const {
    int seen = -1;
    reset_class* last = nullptr;
    for (reset_class* r : mob_resets()) {
        last = r;
        if (r->letter == 'M' && ++seen >= n) return r;
    }
    return last;
}

reset_class* area_class::nth_obj_reset(int n) const { return nth_in(obj_resets(), n); }
reset_class* area_class::nth_put_reset(int n) const { return nth_in(put_resets(), n); }

std::vector<reset_class*> area_class::reset_group(const reset_class& m) const {
    std::vector<reset_class*> group;
    const size_t at = resets.position(&m);
    if (at == record_list<reset_class>::npos) return group;
    for (size_t i = at + 1; i < resets.size(); ++i) {
        reset_class* r = resets[i];
        if (r->letter == 'M') break;
        if (r->letter == 'E' || r->letter == 'G') group.push_back(r);
    }
    return group;
}

reset_class* area_class::find_door_reset(int room_vnum, int dir) const {
    for (reset_class* r : door_resets())
        if (r->arg1 == room_vnum && r->arg2 == dir) return r;
    return nullptr;
}

// ---- ordering ----

void area_class::sort_mobs() { sort_by_vnum(mobs.order_); }
void area_class::sort_objs() { sort_by_vnum(objs.order_); }
void area_class::sort_rooms() { sort_by_vnum(rooms.order_); }

int area_class::guess_area_number() const {
    group_count groups;
    for (const mob_class* m : mobs) groups.add(m->vnum);
    for (const obj_class* o : objs) groups.add(o->vnum);
    for (const room_class* r : rooms) groups.add(r->vnum);
    return groups.best();
}

// ---- loading ----

void area_class::begin_load() {
    // The records read are appended at the end of their lists while the read
    // runs, and moved to the head when it ends.
    mobs_loaded_ = mobs.size();
    objs_loaded_ = objs.size();
    rooms_loaded_ = rooms.size();
    empty_before_read_ = mobs.empty() && objs.empty() && rooms.empty();
}

mob_class& area_class::load_mob(int vnum) { return make_at_end(mobs, vnum); }
obj_class& area_class::load_obj(int vnum) { return make_at_end(objs, vnum); }
room_class& area_class::load_room(int vnum) { return make_at_end(rooms, vnum); }

template <class R>
size_t area_class::place_read(record_list<R>& list, size_t before) {
    // Each record read goes to the head: the list then starts with the
    // records read, the last one first. In place, without a second list.
    std::vector<R*>& order = list.order_;
    std::reverse(order.begin() + std::ptrdiff_t(before), order.end());
    std::rotate(order.begin(), order.begin() + std::ptrdiff_t(before), order.end());
    return order.size() - before;
}

bool area_class::end_load() {
    mobs_loaded_ = place_read(mobs, mobs_loaded_);
    objs_loaded_ = place_read(objs, objs_loaded_);
    rooms_loaded_ = place_read(rooms, rooms_loaded_);
    return empty_before_read_;
}

int area_class::settle_loaded_lists() {
    // The guess walks the lists from their heads. When the read made them
    // all, they run in the reverse of reading order, which decides the
    // guess's ties and which ten groups it counts; they are then turned
    // back into reading order, so that the sort keeps records that share a
    // vnum in the order of the file.
    const int guess = guess_area_number();
    if (empty_before_read_) {
        std::reverse(mobs.order_.begin(), mobs.order_.end());
        std::reverse(objs.order_.begin(), objs.order_.end());
        std::reverse(rooms.order_.begin(), rooms.order_.end());
    }
    sort_mobs();
    sort_objs();
    sort_rooms();
    return guess;
}

// ---- the area ----

void area_class::clear_area() {
    // First: its steps point at the records destroyed below.
    history.clear();
    number = -1;
    recall = no_recall;
    area_string.reset();
    file_name.reset();
    line_ends = line_end_style::crlf;
    text_after_end.reset();
    orphan_shops.clear();
    orphan_specials.clear();
    orphan_games.clear();
    comments.clear();
    mobs.order_.clear();
    objs.order_.clear();
    rooms.order_.clear();
    helps.order_.clear();
    resets.order_.clear();
    mobs.store_.clear();
    objs.store_.clear();
    rooms.store_.clear();
    helps.store_.clear();
    resets.store_.clear();
    mobs_loaded_ = objs_loaded_ = rooms_loaded_ = 0;
    empty_before_read_ = true;
    // Last, as the records destroyed above may view them.
    bytes_.clear();
}
