// The history of an area's changes: the steps, their groups, the watched
// records and the saved state; what the record steps compare and say.
#include "area/history.h"

#include <algorithm>
#include <utility>

#include "area/area.h"

namespace {

// ---- the kinds of step ----

template <class R>
class change_step : public history_step {
public:
    // Takes the value after the change from the record as it now stands, so the step must be made
    // once the change is in place; the value before comes from the caller.
    change_step(R& record, const R& before) : record_(&record), before_(before), after_(record) {}
    // Undo and redo assign the whole value into the same object. Its address stays the same, so
    // other steps and watches that point at the record keep working.
    void undo(area_class&) override { *record_ = before_; }
    void redo(area_class&) override { *record_ = after_; }

private:
    R* record_;
    R before_, after_;
};

// Writes the four header fields back. A field added to header_state needs a line here, in
// header_of and in same_header, or undo would leave it as it was.
void set_header(area_class& area, const header_state& s) {
    area.area_string = s.area_string;
    area.number = s.number;
    area.file_name = s.file_name;
    area.recall = s.recall;
}

// The values are given by position, so their order must follow the members of header_state.
header_state header_of(const area_class& area) {
    return header_state{area.area_string, area.number, area.file_name, area.recall};
}

// Compares the area string with same_text, so a change of its ending alone counts as a change of
// the header.
bool same_header(const header_state& a, const header_state& b) {
    return same_text(a.area_string, b.area_string) && a.number == b.number && a.file_name == b.file_name &&
           a.recall == b.recall;
}

class header_step : public history_step {
public:
    // Holds both states by value and no pointer to the area; the area comes in with each undo and
    // redo.
    header_step(const header_state& before, const header_state& after) : before_(before), after_(after) {}
    void undo(area_class& area) override { set_header(area, before_); }
    void redo(area_class& area) override { set_header(area, after_); }

private:
    header_state before_, after_;
};

// Taking a record out of its list and putting it back where it stood.
size_t take_out(area_class& area, mob_class& m) { return area.remove(m); }
// The take_out, put_back and list_of overloads let the step templates below work on the four
// record types without knowing which list a record belongs to.
size_t take_out(area_class& area, obj_class& o) { return area.remove(o); }
size_t take_out(area_class& area, room_class& r) { return area.remove(r); }
size_t take_out(area_class& area, reset_class& r) { return area.remove(r); }
void put_back(area_class& area, mob_class& m, size_t at) { area.restore(m, at); }
void put_back(area_class& area, obj_class& o, size_t at) { area.restore(o, at); }
void put_back(area_class& area, room_class& r, size_t at) { area.restore(r, at); }
// Resets go back through the call that takes a list of removed resets, here a list of one made of
// the place and the reset.
void put_back(area_class& area, reset_class& r, size_t at) { area.restore(std::vector<removed_reset>{{at, &r}}); }

// The pointer argument serves to pick the overload and is not read, so a null pointer of the right
// type will do.
const record_list<mob_class>& list_of(const area_class& area, const mob_class*) { return area.mobs; }
const record_list<obj_class>& list_of(const area_class& area, const obj_class*) { return area.objs; }
const record_list<room_class>& list_of(const area_class& area, const room_class*) { return area.rooms; }
const record_list<reset_class>& list_of(const area_class& area, const reset_class*) { return area.resets; }

// The record now at `at` of the list of R: the one that followed a record
// taken out from there; null past the end.
template <class R>
const R* record_at(const area_class& area, size_t at) {
    const record_list<R>& list = list_of(area, static_cast<const R*>(nullptr));
    // A record taken from the end leaves `at` equal to the new size, which gives null: there was
    // no follower.
    return at < list.size() ? list[at] : nullptr;
}

// Puts a record back before the record that followed it when it was taken
// out, or at its old place when that one is gone. The mobile, object and
// room lists are sorted by vnum whenever a list screen shows them, so a
// place by number alone would not last; the record beside it does.
template <class R>
void put_back_before(area_class& area, R& record, size_t at, const R* follower) {
    if (follower) {
        // Example: 3001 is taken out of 3000, 3001, 3002 at place 1, with 3002 as follower. If
        // 2999 has since been sorted in front, 3002 stands at place 2, and 3001 goes in there,
        // between 3000 and 3002, where place 1 would put it before 3000.
        const size_t p = list_of(area, follower).position(follower);
        // npos means the follower is no longer listed; `at` then keeps the old place.
        if (p != record_list<R>::npos) at = p;
    }
    put_back(area, record, at);
}

// A record made: undone, it leaves its list; redone, it comes back to the
// place it left.
template <class R>
class made_step : public history_step {
public:
    // The place and follower stay unset here, since redo comes after an undo, and undo fills them
    // in.
    explicit made_step(R& record) : record_(&record) {}
    void undo(area_class& area) override {
        // The follower must be read after the record is out: at that moment the record that came
        // after it stands at at_.
        at_ = take_out(area, *record_);
        follower_ = record_at<R>(area, at_);
    }
    // Uses the place noted by the last undo, not the one where the record was first made.
    void redo(area_class& area) override { put_back_before(area, *record_, at_, follower_); }

private:
    R* record_;
    size_t at_ = 0;
    const R* follower_ = nullptr;
};

// The mirror of made_step: here undo puts the record back and redo takes it out.
template <class R>
class removed_step : public history_step {
public:
    // Expects the record to be out of its list already, since it reads the follower from place
    // `at`. Made before the removal, it would note the record itself as its follower.
    removed_step(area_class& area, R& record, size_t at)
        : record_(&record), at_(at), follower_(record_at<R>(area, at)) {}
    void undo(area_class& area) override { put_back_before(area, *record_, at_, follower_); }
    void redo(area_class& area) override {
        // Place and follower are noted anew at each redo, so the next undo works from the list as
        // it stood at this removal.
        at_ = take_out(area, *record_);
        follower_ = record_at<R>(area, at_);
    }

private:
    R* record_;
    size_t at_;
    const R* follower_;
};

// Many resets taken out together are one step, put back in one restore call with their places, and
// taken out again by address in one pass.
class resets_removed_step : public history_step {
public:
    explicit resets_removed_step(std::vector<removed_reset> removed) : removed_(std::move(removed)) {
        // The addresses are kept apart from removed_ and sorted once, so that redo can test each
        // reset with a binary search instead of a walk through the whole set.
        for (const removed_reset& r : removed_) doomed_.push_back(r.reset);
        std::sort(doomed_.begin(), doomed_.end());
    }
    void undo(area_class& area) override { area.restore(removed_); }
    void redo(area_class& area) override {
        // removed_ is replaced by what this removal returns, so the next undo restores from the
        // places of this time; doomed_ stays the same for the life of the step.
        removed_ = area.remove_resets_if(
            [this](const reset_class* r) { return std::binary_search(doomed_.begin(), doomed_.end(), r); });
    }

private:
    std::vector<removed_reset> removed_;
    std::vector<const reset_class*> doomed_;   // sorted, for the search
};

// Wraps the two functions given to add(). An empty function is skipped, because calling an empty
// std::function throws.
class action_step : public history_step {
public:
    action_step(std::function<void(area_class&)> undo, std::function<void(area_class&)> redo)
        : undo_(std::move(undo)), redo_(std::move(redo)) {}
    void undo(area_class& area) override {
        if (undo_) undo_(area);
    }
    void redo(area_class& area) override {
        if (redo_) redo_(area);
    }

private:
    std::function<void(area_class&)> undo_, redo_;
};

// Owns the steps of a group and runs them as one.
class group_step : public history_step {
public:
    explicit group_step(std::vector<std::unique_ptr<history_step>> steps) : steps_(std::move(steps)) {}
    void undo(area_class& area) override {
        // Backwards, so that each part finds the area as it left it. If a group made a mobile and
        // then its reset, the reset goes first and the mobile after it.
        for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) (*it)->undo(area);
    }
    void redo(area_class& area) override {
        for (auto& s : steps_) s->redo(area);
    }

private:
    std::vector<std::unique_ptr<history_step>> steps_;
};

// ---- comparing ----

bool same_shop(const shop_rec& a, const shop_rec& b) {
    // The source line counts too, so two shops that differ in nothing but `line` are different.
    return a.keeper == b.keeper && std::equal(std::begin(a.buy_types), std::end(a.buy_types), std::begin(b.buy_types)) &&
           a.profit_buy == b.profit_buy && a.profit_sell == b.profit_sell && a.open_hour == b.open_hour &&
           a.close_hour == b.close_hour && a.line == b.line;
}

bool same_game(const game_rec& a, const game_rec& b) {
    return a.owner == b.owner && a.game_fun == b.game_fun && a.value0 == b.value0 && a.value1 == b.value1 &&
           a.value2 == b.value2 && a.line == b.line;
}

// Compares two optional parts: both absent is equal, one absent is a difference, and `same` is
// called when both are there, so it may dereference them.
template <class T, class Same>
bool same_boxed(const boxed<T>& a, const boxed<T>& b, Same same) {
    if (!a || !b) return !a == !b;
    return same(*a, *b);
}

// Compares entry by entry, so the same descriptions in another order count as a change. The size
// test first also keeps b[i] within range.
bool same_extras(const extra_desc_list& a, const extra_desc_list& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!same_text(a[i].keywords, b[i].keywords) || !same_text(a[i].description, b[i].description)) return false;
    return true;
}

// Order matters here as well: two applies that swap places are a difference.
bool same_applies(const apply_list& a, const apply_list& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].location != b[i].location || a[i].modifier != b[i].modifier) return false;
    return true;
}

bool same_exit(const exit_rec& a, const exit_rec& b) {
    return a.to_room == b.to_room && a.key == b.key && a.door_type == b.door_type && a.line == b.line &&
           same_text(a.keywords, b.keywords) && same_text(a.description, b.description);
}

// Indexed by exit number, 0 to 5; callers must keep their index in that range.
const char* const direction_names[6] = {"north", "east", "south", "west", "up", "down"};

std::string vnum_text(int v) { return "#" + std::to_string(v); }

}  // namespace

bool same_text(const file_string& a, const file_string& b) { return a == b && a.kept_ending() == b.kept_ending(); }

// Equality rests on changed_field, so the two cannot disagree: records are the same exactly when
// no field is named.
bool same_record(const mob_class& a, const mob_class& b) { return changed_field(a, b).empty(); }
bool same_record(const obj_class& a, const obj_class& b) { return changed_field(a, b).empty(); }
bool same_record(const room_class& a, const room_class& b) { return changed_field(a, b).empty(); }
bool same_record(const reset_class& a, const reset_class& b) { return changed_field(a, b).empty(); }

// The tests run in a fixed order and the first difference gives the name: if both names and level
// changed, the answer is "names". A field of the record without a test here could be edited
// without a step being made and without the area counting as unsaved.
std::string changed_field(const mob_class& a, const mob_class& b) {
    if (a.vnum != b.vnum) return "vnum";
    if (!same_text(a.names, b.names)) return "names";
    if (!same_text(a.short_desc, b.short_desc)) return "short description";
    if (!same_text(a.long_desc, b.long_desc)) return "long description";
    if (!same_text(a.look_desc, b.look_desc)) return "look description";
    if (a.level != b.level) return "level";
    if (a.alignment != b.alignment) return "alignment";
    if (a.sex != b.sex) return "sex";
    if (a.affect_flags != b.affect_flags) return "affect flags";
    if (a.action_flags != b.action_flags) return "action flags";
    if (!same_text(a.race, b.race)) return "race";
    if (!same_text(a.spec_fun, b.spec_fun)) return "special function";
    if (!same_boxed(a.shop, b.shop, same_shop)) return "shop";
    if (!same_boxed(a.game, b.game, same_game)) return "game";
    // Tested last, so a line number gives the name when nothing before it differs.
    if (a.line != b.line || a.spec_line != b.spec_line) return "line";
    return "";
}

std::string changed_field(const obj_class& a, const obj_class& b) {
    if (a.vnum != b.vnum) return "vnum";
    if (!same_text(a.names, b.names)) return "names";
    if (!same_text(a.short_desc, b.short_desc)) return "short description";
    if (!same_text(a.long_desc, b.long_desc)) return "long description";
    if (!same_text(a.action_desc, b.action_desc)) return "action description";
    if (a.item_type != b.item_type) return "item type";
    if (a.weight != b.weight) return "weight";
    if (a.flags != b.flags) return "flags";
    if (a.wear_flags != b.wear_flags) return "wear flags";
    if (!std::equal(std::begin(a.values), std::end(a.values), std::begin(b.values))) return "values";
    // The spell texts are reported under the same name as the numbers in `values`.
    for (int i = 0; i < 4; ++i)
        if (a.spell_texts[i] != b.spell_texts[i]) return "values";
    if (!same_applies(a.applies, b.applies)) return "applies";
    if (!same_extras(a.extra_descs, b.extra_descs)) return "extra descriptions";
    if (a.line != b.line) return "line";
    return "";
}

std::string changed_field(const room_class& a, const room_class& b) {
    if (a.vnum != b.vnum) return "vnum";
    if (!same_text(a.title, b.title)) return "title";
    if (!same_text(a.description, b.description)) return "description";
    if (a.sector != b.sector) return "sector type";
    if (a.flags != b.flags) return "flags";
    // Names the first exit that differs: with d = 2 the result is "south exit".
    for (int d = 0; d < 6; ++d)
        if (!same_exit(a.exits.at(d), b.exits.at(d))) return std::string(direction_names[d]) + " exit";
    if (!same_extras(a.extra_descs, b.extra_descs)) return "extra descriptions";
    if (a.line != b.line) return "line";
    return "";
}

std::string changed_field(const reset_class& a, const reset_class& b) {
    if (a.letter != b.letter) return "kind";
    // The arguments mean different things for each kind, so the name depends on the letter. The
    // letters are equal from here on, and either record's would do.
    const char l = a.letter;
    if (a.arg1 != b.arg1) return l == 'M' ? "mobile" : l == 'D' || l == 'R' ? "room" : "object";
    if (a.arg2 != b.arg2) return l == 'D' ? "direction" : l == 'R' ? "exits" : "count";
    if (a.arg3 != b.arg3)
        return l == 'P' ? "container" : l == 'E' ? "wear location" : l == 'D' ? "door state" : "room";
    if (a.line != b.line) return "line";
    return "";
}

std::string record_name(const mob_class& m) { return "mobile " + vnum_text(m.vnum); }
std::string record_name(const obj_class& o) { return "object " + vnum_text(o.vnum); }
std::string record_name(const room_class& r) { return "room " + vnum_text(r.vnum); }

std::string record_name(const reset_class& r) {
    // Names a reset by its letter and arguments: 'M' with arg1 3000 and arg3 3001 gives "mob reset
    // of #3000 in #3001".
    switch (r.letter) {
    case 'M': return "mob reset of " + vnum_text(r.arg1) + " in " + vnum_text(r.arg3);
    case 'O': return "object reset of " + vnum_text(r.arg1) + " in " + vnum_text(r.arg3);
    case 'P': return "put reset of " + vnum_text(r.arg1) + " into " + vnum_text(r.arg3);
    case 'E': return "equipment reset of " + vnum_text(r.arg1);
    case 'G': return "give reset of " + vnum_text(r.arg1);
    case 'D':
        // The direction is added when arg2 is 0 to 5, which keeps the index inside
        // direction_names. For room 3001, arg2 = 2 gives "door reset of room #3001 south" and arg2
        // = 7 gives "door reset of room #3001".
        return "door reset of room " + vnum_text(r.arg1) +
               (r.arg2 >= 0 && r.arg2 < 6 ? std::string(" ") + direction_names[r.arg2] : std::string());
    case 'R': return "exit reset of room " + vnum_text(r.arg1);
    case '*': return "reset comment";
    default: return "reset";
    }
}

// ---- the watches ----

struct area_history::watch_base {
    // The key is the address under which watch and unwatch find the entry: the record's, or the
    // area's for the header.
    explicit watch_base(const void* k) : key(k) {}
    virtual ~watch_base() = default;
    // Tells whether the watched value has moved away from the copy, without making a step, so
    // unsaved() can ask it too.
    virtual bool differs() const = 0;
    // Makes a step of the difference and takes the record's value anew.
    virtual void record(area_history& history) = 0;
    // Takes the present value as the new copy without making a step, for changes that the history
    // made itself.
    virtual void resnap() = 0;
    virtual bool in_area(const area_class& area) const = 0;
    const void* key;
    // The number of unwatch calls still owed; it starts at 1 for the watch that made the entry.
    int count = 1;
};

namespace {
// Tells whether a record stands in its list now; a watched record may have been taken out while
// its watch goes on.
bool listed(const area_class& area, const mob_class* m) { return area.mobs.contains(m); }
bool listed(const area_class& area, const obj_class* o) { return area.objs.contains(o); }
bool listed(const area_class& area, const room_class* r) { return area.rooms.contains(r); }
bool listed(const area_class& area, const reset_class* r) { return area.resets.contains(r); }
}  // namespace

template <class R>
struct area_history::record_watch : watch_base {
    explicit record_watch(R& r) : watch_base(&r), record_(&r), snap_(r) {}
    bool differs() const override { return !same_record(*record_, snap_); }
    void record(area_history& history) override {
        // The step is built from the old copy, so this must come before snap_ is renewed. Without
        // the renewal the next checkpoint would record the same difference again.
        history.changed(*record_, snap_);
        snap_ = *record_;
    }
    void resnap() override { snap_ = *record_; }
    bool in_area(const area_class& area) const override { return listed(area, record_); }
    R* record_;
    R snap_;
};

struct area_history::header_watch : watch_base {
    explicit header_watch(area_class& area) : watch_base(&area), area_(area), snap_(header_of(area)) {}
    bool differs() const override { return !same_header(header_of(area_), snap_); }
    void record(area_history& history) override {
        history.changed_header(snap_);
        snap_ = header_of(area_);
    }
    void resnap() override { snap_ = header_of(area_); }
    bool in_area(const area_class&) const override { return true; }
    area_class& area_;
    header_state snap_;
};

// ---- the history ----

area_history::area_history(area_class& area) : area_(area) {}
area_history::~area_history() = default;

// The single way into the history. Inside a group the step is put aside with id 0; its real id
// comes when end_group pushes the whole.
void area_history::push(std::string what, std::unique_ptr<history_step> step) {
    if (group_depth_ > 0) {
        group_.push_back(entry{std::move(what), std::move(step), 0});
        return;
    }
    // The undone steps expect the area as it was before this change, so they can't be redone on
    // top of it.
    undone_.clear();
    done_.push_back(entry{std::move(what), std::move(step), next_id_++});
    if (done_.size() > max_steps_) {
        // Usually 1, but more after set_max_steps was lowered: with 1000 steps kept and a new
        // limit of 10, the next push makes 1001 and drops 991.
        const size_t drop = done_.size() - max_steps_;
        // With the oldest steps gone, undoing all the rest ends at the state the last dropped step
        // left, so its id becomes the base. If the area was saved at that state, it is still
        // recognized as saved.
        base_id_ = done_[drop - 1].id;
        done_.erase(done_.begin(), done_.begin() + std::ptrdiff_t(drop));
    }
}

void area_history::add(std::string what, std::function<void(area_class&)> undo,
                       std::function<void(area_class&)> redo) {
    // Nothing is compared here: each call makes a step, even when the two functions change
    // nothing.
    push(std::move(what), std::make_unique<action_step>(std::move(undo), std::move(redo)));
}

void area_history::add(std::string what, std::unique_ptr<history_step> step) {
    // A null step is ignored, so undo and redo can call a step without testing it.
    if (step) push(std::move(what), std::move(step));
}

namespace {
template <class R>
std::string or_default(std::string what, const char* verb, const R& r) {
    // A given name wins; else, for example, "creation of mobile #3045".
    return what.empty() ? std::string(verb) + " of " + record_name(r) : what;
}
}  // namespace

void area_history::created(mob_class& m, std::string what) {
    push(or_default(std::move(what), "creation", m), std::make_unique<made_step<mob_class>>(m));
}
void area_history::created(obj_class& o, std::string what) {
    push(or_default(std::move(what), "creation", o), std::make_unique<made_step<obj_class>>(o));
}
void area_history::created(room_class& r, std::string what) {
    push(or_default(std::move(what), "creation", r), std::make_unique<made_step<room_class>>(r));
}
void area_history::created(reset_class& r, std::string what) {
    push(or_default(std::move(what), "creation", r), std::make_unique<made_step<reset_class>>(r));
}

void area_history::removed(mob_class& m, size_t at, std::string what) {
    if (at == record_list<mob_class>::npos) return;
    // The step reads the follower from area_ right here, so this call must come before anything
    // else changes the list.
    push(or_default(std::move(what), "delete", m), std::make_unique<removed_step<mob_class>>(area_, m, at));
}
void area_history::removed(obj_class& o, size_t at, std::string what) {
    if (at == record_list<obj_class>::npos) return;
    push(or_default(std::move(what), "delete", o), std::make_unique<removed_step<obj_class>>(area_, o, at));
}
void area_history::removed(room_class& r, size_t at, std::string what) {
    if (at == record_list<room_class>::npos) return;
    push(or_default(std::move(what), "delete", r), std::make_unique<removed_step<room_class>>(area_, r, at));
}
void area_history::removed(reset_class& r, size_t at, std::string what) {
    if (at == record_list<reset_class>::npos) return;
    push(or_default(std::move(what), "delete", r), std::make_unique<removed_step<reset_class>>(area_, r, at));
}

void area_history::removed(const std::vector<removed_reset>& resets, std::string what) {
    if (resets.empty()) return;
    // There is no default name for several resets; an empty `what` stays empty.
    push(std::move(what), std::make_unique<resets_removed_step>(resets));
}

namespace {
template <class R>
std::string change_name(std::string what, const R& now, const R& before) {
    if (!what.empty()) return what;
    // Named after the record before the change: a mobile renumbered from 3045 to 3050 gives
    // "change of vnum of mobile #3045".
    return "change of " + changed_field(before, now) + " of " + record_name(before);
}
}  // namespace

void area_history::changed(mob_class& m, const mob_class& before, std::string what) {
    // Without this test an edit that ends at the old value would make an empty step and clear the
    // redo steps.
    if (same_record(m, before)) return;
    push(change_name(std::move(what), m, before), std::make_unique<change_step<mob_class>>(m, before));
}
void area_history::changed(obj_class& o, const obj_class& before, std::string what) {
    if (same_record(o, before)) return;
    push(change_name(std::move(what), o, before), std::make_unique<change_step<obj_class>>(o, before));
}
void area_history::changed(room_class& r, const room_class& before, std::string what) {
    if (same_record(r, before)) return;
    push(change_name(std::move(what), r, before), std::make_unique<change_step<room_class>>(r, before));
}
void area_history::changed(reset_class& r, const reset_class& before, std::string what) {
    if (same_record(r, before)) return;
    push(change_name(std::move(what), r, before), std::make_unique<change_step<reset_class>>(r, before));
}

void area_history::changed_header(const header_state& before, std::string what) {
    const header_state now = header_of(area_);
    if (same_header(now, before)) return;
    if (what.empty()) {
        // same_header has already found a difference, so when the first three fields agree it must
        // be the recall room.
        const char* field = !same_text(now.area_string, before.area_string) ? "area string"
                            : now.number != before.number                   ? "area number"
                            : now.file_name != before.file_name             ? "file name"
                                                                            : "recall room";
        what = std::string("change of ") + field + " of the area";
    }
    push(std::move(what), std::make_unique<header_step>(before, now));
}

void area_history::begin_group(std::string what) {
    // An inner group just deepens the count; its name is dropped and its steps join the outer
    // group.
    if (group_depth_++ > 0) return;
    // What was changed before the group is not part of it.
    --group_depth_;
    // Runs at depth 0, so push() files the pending edits as steps of their own; at depth 1 they
    // would land in group_.
    checkpoint();
    ++group_depth_;
    group_what_ = std::move(what);
    group_.clear();
}

void area_history::end_group() {
    // An end without a begin does nothing, which also covers a group that clear() cut short.
    if (group_depth_ == 0) return;
    // Must run before the count drops, while push() still collects into group_.
    if (group_depth_ == 1) checkpoint();   // the watched records' share of the group
    if (--group_depth_ > 0) return;
    std::vector<entry> steps = std::move(group_);
    group_.clear();
    // A group in which nothing changed leaves no step, and the steps waiting to be redone stay.
    if (steps.empty()) return;
    std::string what = group_what_.empty() ? steps.front().what : group_what_;
    if (steps.size() == 1) {
        // A single step needs no wrapper; it goes in as it is, under the group's name if one was
        // given. The depth is 0 by now, so it reaches done_.
        push(std::move(what), std::move(steps.front().step));
        return;
    }
    std::vector<std::unique_ptr<history_step>> parts;
    for (entry& e : steps) parts.push_back(std::move(e.step));
    push(std::move(what), std::make_unique<group_step>(std::move(parts)));
}

// Finds a watch by address and counts it up, or makes a new one whose copy is the record's value
// at this moment.
template <class R>
void area_history::watch_record(R& r) {
    for (auto& w : watches_) {
        if (w->key == &r) {
            // A window of the form: what the form changed before it opened
            // is the form's step, not the window's.
            if (w->differs()) w->record(*this);
            ++w->count;
            return;
        }
    }
    watches_.push_back(std::make_unique<record_watch<R>>(r));
}

void area_history::watch(mob_class& m) { watch_record(m); }
void area_history::watch(obj_class& o) { watch_record(o); }
void area_history::watch(room_class& r) { watch_record(r); }
void area_history::watch(reset_class& r) { watch_record(r); }

void area_history::watch_header() {
    for (auto& w : watches_) {
        if (w->key == &area_) {
            if (w->differs()) w->record(*this);
            ++w->count;
            return;
        }
    }
    watches_.push_back(std::make_unique<header_watch>(area_));
}

// Takes the address that was watched; one that is not in the list is ignored.
void area_history::unwatch(const void* record) {
    for (auto it = watches_.begin(); it != watches_.end(); ++it) {
        if ((*it)->key != record) continue;
        // Compares before counting down, since the last edit would be lost with the erased entry.
        if ((*it)->differs()) (*it)->record(*this);
        // Erasing makes the iterator invalid, so the loop must end here.
        if (--(*it)->count == 0) watches_.erase(it);
        return;
    }
}

void area_history::checkpoint() {
    for (auto& w : watches_)
        if (w->differs()) w->record(*this);
}

std::vector<const void*> area_history::watched() const {
    std::vector<const void*> keys;
    for (const auto& w : watches_) keys.push_back(w->key);
    return keys;
}

bool area_history::watched_in_area(const void* record) const {
    for (const auto& w : watches_)
        if (w->key == record) return w->in_area(area_);
    return false;
}

void area_history::resnap_watches() {
    for (auto& w : watches_) w->resnap();
}

std::optional<std::string> area_history::undo() {
    // Refused inside a group: its steps so far are not in done_, and undoing an older step beneath
    // them would break the order.
    if (group_depth_ > 0) return std::nullopt;
    // An edit still pending becomes a step first, and is then the one taken back.
    checkpoint();
    if (done_.empty()) return std::nullopt;
    entry e = std::move(done_.back());
    done_.pop_back();
    e.step->undo(area_);
    ++turns_;
    // Copied before the entry moves on to undone_, as the name is returned at the end.
    std::string what = e.what;
    undone_.push_back(std::move(e));
    // The undo may have changed watched records. Without new copies the next checkpoint would take
    // that for an edit, push it as a step and so clear the redo steps.
    resnap_watches();
    return what;
}

std::optional<std::string> area_history::redo() {
    if (group_depth_ > 0) return std::nullopt;
    // If this finds a pending edit, its push clears undone_ and there is nothing left to redo: the
    // new edit wins.
    checkpoint();
    if (undone_.empty()) return std::nullopt;
    entry e = std::move(undone_.back());
    undone_.pop_back();
    e.step->redo(area_);
    ++turns_;
    std::string what = e.what;
    // Goes straight back into done_ with its old id, not through push(), which would clear the
    // other undone steps and give a new id. So redoing up to the saved step makes the area count
    // as saved again.
    done_.push_back(std::move(e));
    resnap_watches();
    return what;
}

void area_history::mark_saved() {
    // Pending edits must become a step first, so that the id noted next stands for the area with
    // them in it.
    checkpoint();
    saved_id_ = state_id();
}

bool area_history::unsaved() const {
    // Example: saved at step 5, one undo leaves id 4, unsaved; a redo returns to 5, saved. A new
    // step after the undo gets id 6 or higher, since ids are not used again, and can't pass for
    // the saved one.
    if (state_id() != saved_id_) return true;
    // Edits not yet made into steps count too. They are just compared here, so asking leaves the
    // history unchanged.
    for (const auto& w : watches_)
        if (w->differs()) return true;
    return false;
}

void area_history::clear() {
    done_.clear();
    undone_.clear();
    group_.clear();
    group_depth_ = 0;
    // The records the watches point at may be about to go with the area.
    watches_.clear();
    // A fresh id for the empty history, so that it matches no state from before the clear.
    base_id_ = next_id_++;
    // Matches no id in use, so the area counts as unsaved until mark_saved() is called.
    saved_id_ = UINT64_MAX;
    ++generation_;
}
