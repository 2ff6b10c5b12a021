// The history of an area's changes, for undo and redo.
//
// A step is one builder action: a field left with another value, a record
// made, copied or deleted (with what it took along), a door state set, a
// re-numbering, a header change, a building command of the walk-through.
// Each step keeps what it needs to take the change back and to make it
// again, and nothing more: a record's step holds the record's address (a
// record never moves, and one taken out stays alive in its store until the
// area is cleared) and a copy of the record before and after, whose texts
// read from the file are views into the file's bytes. So the memory a step
// costs follows what it changed, never the size of the area.
//
// Steps are undone and redone in order (the last step done is the first
// undone), so a step always finds the area as it left it.
//
// How a change becomes a step:
//   - Forms watch the record they edit (watch/unwatch, usually through a
//     scope of the editors): checkpoint() compares each watched record with
//     its copy and makes a step of each difference. Forms call it before
//     each key, so a field left with a changed value is one step.
//   - Code that makes or takes out records tells the history afterwards
//     (created, removed), or hands it a record's value before a change
//     (changed).
//   - Any other change (a whole-area operation, say) is a generic step: a
//     description and the two actions, given with add() after the change
//     was made:
//
//         apply_rotation(area);
//         area.history.add("rotation of the area",
//                          [](area_class& a) { unrotate(a); },
//                          [](area_class& a) { apply_rotation(a); });
//
//     undo() calls the first, redo() the second; each must leave the area
//     exactly as it was before, resp. after, the change (same values, same
//     list order), since the steps before it rely on that.
//   - begin_group/end_group make every step recorded in between one step
//     (a change that touches several records).
//
// The history also knows whether the area holds work not yet saved: a save
// or load marks the state (mark_saved), and the area is unsaved whenever it
// stands at another step than that one or a watched record has changed.
// Loading or creating an area clears the history.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "format/records.h"
#include "text/opt_string.h"

class area_class;
struct removed_reset;

// One step's two directions.
class history_step {
public:
    virtual ~history_step() = default;
    virtual void undo(area_class& area) = 0;
    virtual void redo(area_class& area) = 0;
};

// The header fields that a form edits: the area string, the area number,
// the file name and the recall room.
struct header_state {
    file_string area_string;
    int number = -1;
    opt_string file_name;
    int recall = 0;
};

class area_history {
public:
    // Far more than a builder's session takes back; the oldest step goes
    // first when there are more.
    static constexpr size_t default_max_steps = 1000;

    explicit area_history(area_class& area);
    ~area_history();
    area_history(const area_history&) = delete;
    area_history& operator=(const area_history&) = delete;

    // ---- recording ----
    // The generic entry (see above): a step named `what`, after the change.
    void add(std::string what, std::function<void(area_class&)> undo, std::function<void(area_class&)> redo);
    void add(std::string what, std::unique_ptr<history_step> step);
    // A record just made and placed in its list (a new one or a copy); the
    // step takes it out again and puts it back where it stood.
    void created(mob_class& m, std::string what = "");
    void created(obj_class& o, std::string what = "");
    void created(room_class& r, std::string what = "");
    void created(reset_class& r, std::string what = "");
    // A record just taken out of its list at `position` (as area.remove
    // returned it; npos records nothing).
    void removed(mob_class& m, size_t position, std::string what = "");
    void removed(obj_class& o, size_t position, std::string what = "");
    void removed(room_class& r, size_t position, std::string what = "");
    void removed(reset_class& r, size_t position, std::string what = "");
    // Resets just taken out together (as remove_reset_group and
    // remove_resets_if returned them); nothing when the list is empty.
    void removed(const std::vector<removed_reset>& resets, std::string what);
    // A record just changed, given its value before; nothing when it is
    // the same. `what` names the step, else the first field that differs.
    void changed(mob_class& m, const mob_class& before, std::string what = "");
    void changed(obj_class& o, const obj_class& before, std::string what = "");
    void changed(room_class& r, const room_class& before, std::string what = "");
    void changed(reset_class& r, const reset_class& before, std::string what = "");
    void changed_header(const header_state& before, std::string what = "");

    // ---- groups ----
    // The steps recorded until the matching end_group make one step, named
    // `what` ("" takes the first one's name). Groups nest; the outermost
    // counts. The watched records are compared at both ends.
    void begin_group(std::string what = "");
    void end_group();
    bool in_group() const { return group_depth_ > 0; }

    // ---- watched records ----
    // A record that a form edits in place. Watching the same record again
    // (a window of the form) counts up; each watch has its unwatch, which
    // compares the record one last time.
    void watch(mob_class& m);
    void watch(obj_class& o);
    void watch(room_class& r);
    void watch(reset_class& r);
    void watch_header();
    void unwatch(const void* record);   // the record's address; the area's for the header
    // Makes a step of each watched record that changed since it was last
    // compared.
    void checkpoint();
    // The records being watched, innermost last (the area's address for the
    // header).
    std::vector<const void*> watched() const;
    // Whether the watched record is in its list (the header always is).
    bool watched_in_area(const void* record) const;

    // ---- undo and redo ----
    // Compares the watched records first, then takes back the last step (or
    // does again the last one taken back). Returns its name, nullopt when
    // there is none.
    std::optional<std::string> undo();
    std::optional<std::string> redo();
    size_t undo_steps() const { return done_.size(); }
    size_t redo_steps() const { return undone_.size(); }
    // Counts the steps undone and redone: a change of it means the area may
    // have changed anywhere (what a screen made from it is out of date).
    uint64_t turns() const { return turns_; }

    // ---- the saved state ----
    // The area as it stands is what its file holds (after a load or save).
    void mark_saved();
    // True when the area may differ from what it was at mark_saved: at
    // another step, a watched record changed, or never marked since the
    // history was cleared.
    bool unsaved() const;

    // Forgets every step (and the saved state); watches stay.
    void clear();
    // Counts the clears: a change of it means another area.
    uint64_t generation() const { return generation_; }
    // The most steps kept (at least 1).
    void set_max_steps(size_t n) { max_steps_ = n < 1 ? 1 : n; }
    size_t max_steps() const { return max_steps_; }

private:
    struct entry {
        std::string what;
        std::unique_ptr<history_step> step;
        uint64_t id = 0;
    };
    struct watch_base;
    template <class R>
    struct record_watch;
    struct header_watch;

    void push(std::string what, std::unique_ptr<history_step> step);
    void resnap_watches();
    template <class R>
    void watch_record(R& r);
    uint64_t state_id() const { return done_.empty() ? base_id_ : done_.back().id; }

    area_class& area_;
    std::vector<entry> done_;     // oldest first
    std::vector<entry> undone_;   // the next to redo last
    std::vector<std::unique_ptr<watch_base>> watches_;
    int group_depth_ = 0;
    std::string group_what_;
    std::vector<entry> group_;
    uint64_t next_id_ = 1;
    uint64_t base_id_ = 0;         // the state with no step done
    uint64_t saved_id_ = UINT64_MAX;   // none
    uint64_t generation_ = 0;
    uint64_t turns_ = 0;
    size_t max_steps_ = default_max_steps;
};

// ---- what the steps compare and say ----

// Two texts that a save writes alike: the same text with the same ending.
bool same_text(const file_string& a, const file_string& b);
// Records equal as a save writes them (exits that are stored but empty
// count as absent).
bool same_record(const mob_class& a, const mob_class& b);
bool same_record(const obj_class& a, const obj_class& b);
bool same_record(const room_class& a, const room_class& b);
bool same_record(const reset_class& a, const reset_class& b);
// "mobile #3045", "object #3045", "room #3001", "mob reset of #3000 in
// #3001", ...
std::string record_name(const mob_class& m);
std::string record_name(const obj_class& o);
std::string record_name(const room_class& r);
std::string record_name(const reset_class& r);
// The first field that differs ("names", "level", "shop", ...), "" for none.
std::string changed_field(const mob_class& a, const mob_class& b);
std::string changed_field(const obj_class& a, const obj_class& b);
std::string changed_field(const room_class& a, const room_class& b);
std::string changed_field(const reset_class& a, const reset_class& b);
