// The area: its header and every record of it, in containers it owns.
//
// Each area_class object is a whole area of its own: two of them (an area
// being edited and one read for a check, say) live side by side, and
// destroying one leaves the other as it was. Records never point at one
// another; references are vnums, looked up on demand, and a vnum that no
// record has is legal everywhere.
//
// The lists keep the order the editors show and the writer writes:
//   - mobiles, objects, rooms: ascending by vnum after a load (records that
//     share a vnum in the order of the file) and whenever a record list
//     shows them (the lists sort before showing); a record made in the
//     editor stands at the head until then;
//   - help entries: the order of the file, new ones at the end;
//   - resets: one sequence of every letter, in the order the game runs them
//     (reset.h); a new reset at the end, a new 'E' or 'G' right after a
//     given reset of its group.
// Every change of a list goes through the operations below (make, place,
// take out, put back, sort), the one place a record enters or leaves the
// area. A record taken out keeps its address and its value until the area
// is cleared, so that it can be put back where it stood.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "area/history.h"
#include "area/record_list.h"
#include "format/input.h"
#include "format/records.h"
#include "text/opt_string.h"

// The resets of one list of the sequence, in sequence order: those whose
// reset_list_letter is `letter`.
class reset_list_view {
public:
    class iterator {
    public:
        using value_type = reset_class*;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        iterator(record_list<reset_class>::const_iterator at, record_list<reset_class>::const_iterator end,
                 char letter)
            : at_(at), end_(end), letter_(letter) {
            skip();
        }
        reset_class* operator*() const { return *at_; }
        iterator& operator++() {
            ++at_;
            skip();
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const iterator& o) const { return at_ == o.at_; }

    private:
        void skip() {
            while (at_ != end_ && reset_list_letter((*at_)->letter) != letter_) ++at_;
        }
        record_list<reset_class>::const_iterator at_, end_;
        char letter_ = 0;
    };

    reset_list_view(const record_list<reset_class>& sequence, char letter) : seq_(sequence), letter_(letter) {}
    iterator begin() const { return iterator(seq_.begin(), seq_.end(), letter_); }
    iterator end() const { return iterator(seq_.end(), seq_.end(), letter_); }
    bool empty() const { return begin() == end(); }
    reset_class* front() const { return empty() ? nullptr : *begin(); }

private:
    const record_list<reset_class>& seq_;
    char letter_;
};

// A reset taken out of the sequence and where it stood, for putting it back.
struct removed_reset {
    size_t position = 0;   // its index in the sequence before anything was taken out
    reset_class* reset = nullptr;
};

// The header fields (area_string, recall, line_ends, text_after_end, the
// kept lines of absent mobiles) are those of the file format's area_header.
class area_class : public area_header {
public:
    int number = -1;   // -1: no area created or loaded
    opt_string file_name;

    // ---- the records ----
    record_list<mob_class> mobs;
    record_list<obj_class> objs;
    record_list<room_class> rooms;
    record_list<help_class> helps;
    record_list<reset_class> resets;   // the sequence, comments included

    // The steps taken on the area, for undo and redo (area/history.h);
    // cleared with the area.
    area_history history{*this};

    area_class() = default;
    ~area_class() = default;
    area_class(const area_class&) = delete;
    area_class& operator=(const area_class&) = delete;

    // Empties the model: number -1, recall no_recall, the strings and kept
    // lines cleared, every record destroyed, the history forgotten.
    void clear_area();

    // ---- making records ----
    // A new record with the first free vnum from area_number*100 on (its own
    // list counts, the others not), at the head of its list.
    mob_class& create_mob(int area_number);
    obj_class& create_obj(int area_number);
    room_class& create_room(int area_number);
    // A new record with the given vnum (unchecked), at the head of its list.
    mob_class& add_mob(int vnum);
    obj_class& add_obj(int vnum);
    room_class& add_room(int vnum);
    // A new help entry at the end of the list.
    help_class& add_help(int level);
    // A new reset (arg1 0, arg2 1, arg3 0) or comment ('*') at the end of the
    // sequence.
    reset_class& add_reset(char letter);
    // A new reset right after `after` in the sequence (a new 'E' or 'G'
    // right after its 'M' or another reset of its group).
    reset_class& insert_reset_after(const reset_class& after, char letter);

    // ---- taking records out and putting them back ----
    // Takes the record out of its list; returns the position it had (npos
    // when it was in none). The record stays as it is until the area is
    // cleared.
    size_t remove(mob_class& m);
    size_t remove(obj_class& o);
    size_t remove(room_class& r);
    size_t remove(reset_class& r);
    // Puts a record taken out back at `position` (clamped to the list).
    void restore(mob_class& m, size_t position);
    void restore(obj_class& o, size_t position);
    void restore(room_class& r, size_t position);
    // Takes out the mobile reset `m` with its group: the 'E' and 'G' resets
    // that follow it in the mobile resets, up to the next 'M' or the end.
    // Returns them in sequence order with the places they had.
    std::vector<removed_reset> remove_reset_group(reset_class& m);
    // Takes out, in one pass, every reset of the sequence that `doomed`
    // selects (called once per reset, in sequence order).
    template <class Doomed>
    std::vector<removed_reset> remove_resets_if(Doomed doomed);
    // Puts resets taken out back in their places (as remove_reset_group and
    // remove_resets_if returned them).
    void restore(const std::vector<removed_reset>& removed);

    // ---- lookups ----
    mob_class* find_mob(int vnum) const { return mobs.find(vnum); }
    obj_class* find_obj(int vnum) const { return objs.find(vnum); }
    room_class* find_room(int vnum) const { return rooms.find(vnum); }

    // The lists of the sequence: mobile resets ('M' with its 'E' and 'G'),
    // object, put, door and 'R' resets.
    reset_list_view mob_resets() const { return {resets, 'M'}; }
    reset_list_view obj_resets() const { return {resets, 'O'}; }
    reset_list_view put_resets() const { return {resets, 'P'}; }
    reset_list_view door_resets() const { return {resets, 'D'}; }
    reset_list_view r_resets() const { return {resets, 'R'}; }

    // The n-th (from 0) 'M' reset (the 'E' and 'G' between them are not
    // counted); with fewer, the last mobile reset; null when there is none.
    reset_class* nth_mob_reset(int n) const;
    // The n-th object / put reset; past the end the last; null for none.
    reset_class* nth_obj_reset(int n) const;
    reset_class* nth_put_reset(int n) const;
    // The 'E' and 'G' resets of the group of mobile reset `m`, in order.
    std::vector<reset_class*> reset_group(const reset_class& m) const;
    // The first door reset of exit `dir` of room `room_vnum`, or null.
    reset_class* find_door_reset(int room_vnum, int dir) const;

    // ---- ordering ----
    // Stable sort into ascending vnum order.
    void sort_mobs();
    void sort_objs();
    void sort_rooms();

    // The most common vnum/100 among mobiles, then objects, then rooms, each
    // list from its head (at most ten groups are counted; ties go to the
    // group seen first); -1 with no records.
    int guess_area_number() const;

    // ---- loading ----
    // Starts a read.
    void begin_load();
    // Records made by a read in reading order, and placed when it ends: the
    // mobiles, objects and rooms at the head of their lists in the reverse
    // of reading order (as each went to the head), helps and resets at the
    // end.
    mob_class& load_mob(int vnum);
    obj_class& load_obj(int vnum);
    room_class& load_room(int vnum);
    // Places what a read made (see load_mob). Returns whether the model held
    // no mobiles, objects or rooms before.
    bool end_load();
    // After a read into a cleared model: the area number guessed from the
    // vnums and the mobile, object and room lists sorted by vnum, records
    // that share a vnum in reading order. Returns the guess, -1 without records.
    int settle_loaded_lists();
    // Keeps the bytes of a file read: the texts read from it are views into
    // them, and stay valid until the area is cleared.
    void keep_bytes(byte_block bytes) { bytes_.push_back(std::move(bytes)); }
    // The mobiles, objects and rooms the last read made: after end_load the
    // first this many of each list (valid until the lists change).
    size_t mobs_loaded() const { return mobs_loaded_; }
    size_t objs_loaded() const { return objs_loaded_; }
    size_t rooms_loaded() const { return rooms_loaded_; }

private:
    template <class R>
    R& make_at_head(record_list<R>& list, int vnum);
    template <class R>
    R& make_at_end(record_list<R>& list, int vnum);
    template <class R>
    size_t place_read(record_list<R>& list, size_t before);

    std::vector<byte_block> bytes_;   // the files read, which record texts view
    // During a read: the list sizes before it; after it: the records it made.
    size_t mobs_loaded_ = 0, objs_loaded_ = 0, rooms_loaded_ = 0;
    bool empty_before_read_ = true;
};

template <class Doomed>
std::vector<removed_reset> area_class::remove_resets_if(Doomed doomed) {
    std::vector<removed_reset> removed;
    std::vector<reset_class*>& seq = resets.order_;
    size_t kept = 0;
    for (size_t i = 0; i < seq.size(); ++i) {
        reset_class* r = seq[i];
        if (doomed(static_cast<const reset_class*>(r)))
            removed.push_back({i, r});
        else
            seq[kept++] = r;
    }
    seq.resize(kept);
    return removed;
}
