// The area: its header, the nine global record lists and the operations on
// the whole model (lookups, n-th record, sorting, the area-number guess,
// clearing). One area_class object exists for the whole run.
//
// Every record lives in one of the nine lists below. The lists own their
// records: records are made with new (their constructors link them) and
// destroyed with delete (their destructors unlink them). Records never point
// at one another; references are vnums, looked up on demand, and a vnum that
// no record has is legal everywhere.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/shared.h"
#include "area/mob.h"
#include "area/obj.h"
#include "area/room.h"
#include "area/reset.h"
#include "area/help.h"

class text_input;     // area/reader.h
struct read_context;  // area/reader.h

// The recall value that means "the area has no #RECALL block". The file
// format writes it as -105 or 65431 (its 16-bit pattern); both read as this.
constexpr int no_recall = 65431;

// ---- the nine list heads ----
extern mob_class* mob_list;      // new records at the head
extern obj_class* obj_list;      // new records at the head
extern room_class* room_list;    // new records at the head
extern help_class* help_list;    // file order: new entries at the tail
extern reset_class* mob_resets;  // 'M' with its 'E' and 'G'; at the tail or after a given reset
extern reset_class* obj_resets;  // 'O', at the tail
extern reset_class* put_resets;  // 'P', at the tail
extern reset_class* door_resets; // 'D', at the tail
extern reset_class* r_resets;    // 'R', at the tail

// ---- lookups (first match in list order, or null) ----
mob_class* find_mob(int vnum);
obj_class* find_obj(int vnum);
room_class* find_room(int vnum);

// The record at position n (from 0); past the end the last record, null for
// an empty list.
mob_class* nth_mob(int n);
obj_class* nth_obj(int n);
room_class* nth_room(int n);
reset_class* nth_obj_reset(int n);
reset_class* nth_put_reset(int n);
// The n-th 'M' reset of mob_resets (the 'E' and 'G' between them are not
// counted); with fewer, the last reset of the list.
reset_class* nth_mob_reset(int n);

// Stable sort into ascending vnum order (merge sort, O(n log n)).
void sort_mobs();
void sort_objs();
void sort_rooms();

// The most common vnum/100 among mobiles, then objects, then rooms (at most
// ten groups are counted; ties go to the group seen first); -1 with no records.
int guess_area_number();

// The first vnum from area_number*100 upwards that no record of the list
// has; one pass and a sort, no rescans.
int first_free_mob_vnum(int area_number);
int first_free_obj_vnum(int area_number);
int first_free_room_vnum(int area_number);

// Values by vnum, for the many lookups of one load or save; given in list
// order, the first value of a vnum counts, as find_mob and its kin find the
// first record. A table indexed by vnum when the vnums lie close together
// (as in any real area), else a sorted array searched by halves; either way
// no allocation per entry.
template <class V>
class vnum_table {
public:
    vnum_table() = default;
    explicit vnum_table(std::vector<std::pair<int, V>> entries) : entries_(std::move(entries)) {
        if (entries_.empty()) return;
        auto by_vnum = [](const std::pair<int, V>& a, const std::pair<int, V>& b) { return a.first < b.first; };
        // Stable, so that the first of equal vnums stays the first.
        if (!std::is_sorted(entries_.begin(), entries_.end(), by_vnum))
            std::stable_sort(entries_.begin(), entries_.end(), by_vnum);
        entries_.erase(std::unique(entries_.begin(), entries_.end(),
                                   [](const std::pair<int, V>& a, const std::pair<int, V>& b) {
                                       return a.first == b.first;
                                   }),
                       entries_.end());
        low_ = entries_.front().first;
        const long long span = (long long)entries_.back().first - low_ + 1;
        if (span <= 4 * (long long)entries_.size() + 256) {
            slot_.assign(size_t(span), 0);
            for (size_t i = 0; i < entries_.size(); ++i)
                slot_[size_t((long long)entries_[i].first - low_)] = uint32_t(i + 1);
        }
    }
    // The value of `vnum`; null when the list has no such vnum.
    const V* find(int vnum) const {
        if (!slot_.empty()) {
            const long long i = (long long)vnum - low_;
            if (i < 0 || i >= (long long)slot_.size() || slot_[size_t(i)] == 0) return nullptr;
            return &entries_[slot_[size_t(i)] - 1].second;
        }
        auto it = std::lower_bound(entries_.begin(), entries_.end(), vnum,
                                   [](const std::pair<int, V>& a, int v) { return a.first < v; });
        return it != entries_.end() && it->first == vnum ? &it->second : nullptr;
    }

private:
    std::vector<std::pair<int, V>> entries_;   // by vnum, one per vnum
    long long low_ = 0;
    std::vector<uint32_t> slot_;               // vnum - low_ -> entry + 1, 0 for none
};

// A vnum -> record map built once over a list, for callers that look up many
// vnums in one go (the record lists, the writer's comments, the load report,
// the reader's shop and special lines). Keeps the first record of each vnum,
// as the find_ operations do. Valid until the list changes.
template <class R>
class vnum_index {
public:
    explicit vnum_index(R* head) : table_(entries(head)) {}
    R* find(int vnum) const {
        R* const* r = table_.find(vnum);
        return r ? *r : nullptr;
    }

private:
    static std::vector<std::pair<int, R*>> entries(R* head) {
        std::vector<std::pair<int, R*>> out;
        for (R* r = head; r; r = r->next) out.push_back({r->vnum, r});
        return out;
    }
    vnum_table<R*> table_;
};

// Forgets the remembered tail of the reset and help lists. Only needed by
// code that relinks those lists by hand instead of through the constructors
// and destructors (which keep the tails right).
void forget_list_tails();

// ---- what a load kept, resolved or noticed (shown after a load) ----

// A special-function line for a mobile the file does not define.
struct special_line {
    int vnum = 0;
    opt_string spec_fun;
};

struct duplicate_vnum {
    char kind = 'M';   // 'M' mobile, 'O' object, 'R' room
    int vnum = 0;
};

struct load_report {
    int orphans_kept = 0;          // shop, special and game lines for absent mobiles
    int duplicates_last_wins = 0;  // second (third...) lines of a kind for one mobile
    int unresolved_spells = 0;     // spell slots whose text the spell list does not name
    int duplicate_vnums = 0;       // records whose vnum an earlier record of the kind has
    std::vector<duplicate_vnum> first_duplicates;   // the first few of them, in list order
    static constexpr int duplicates_named = 5;
    bool empty() const {
        return orphans_kept == 0 && duplicates_last_wins == 0 && unresolved_spells == 0 &&
               duplicate_vnums == 0;
    }
};

// The outcome of reading an area file. On failure the model holds what was
// read before the fault; the program then reports and ends (parse_error).
struct read_result {
    bool ok = true;
    std::string message;   // the error message, e.g. "Integer Expected"
    long line = 0;         // the line the reader stood on
    load_report report;
};

enum class line_end_style { crlf, lf };

class area_class : public util_class {
public:
    file_string area_string;
    int number = -1;
    opt_string file_name;
    int recall = no_recall;

    // Line ends the writer uses: those of the loaded file, CR LF for a new area.
    line_end_style line_ends = line_end_style::crlf;
    // What stood after the end block "#$" of the loaded file, byte for byte;
    // nullopt for an area not read from a file (the writer then ends the
    // file with two line ends).
    std::optional<std::string> text_after_end;

    // Lines of the "#SHOPS", "#SPECIALS" and "#GAMES" blocks whose mobile the
    // file does not define, kept in file order (one per vnum, the last line
    // read counts) and written back in their blocks.
    std::vector<shop_rec> orphan_shops;
    std::vector<special_line> orphan_specials;
    std::vector<game_rec> orphan_games;

    area_class() = default;
    ~area_class();
    area_class(const area_class&) = delete;
    area_class& operator=(const area_class&) = delete;

    // Empties the model: line_number 1, number -1, recall no_recall, the
    // strings and kept lines cleared, every list destroyed.
    void clear_area();

    // ---- reading (src/area/read_*.cpp) ----
    // Reads a whole area file into the model up to "#$". Errors are returned,
    // never printed.
    read_result read_area_file(text_input& in);
    // Block readers, each called right after its block name; false on a
    // fault (recorded on the input).
    bool read_helps(read_context& cx);
    bool read_mobiles(read_context& cx);
    bool read_objects(read_context& cx);
    bool read_rooms(read_context& cx);
    bool read_resets(read_context& cx);
    bool read_shops(read_context& cx);
    bool read_specials(read_context& cx);
    bool read_games(read_context& cx);

    // ---- load and save commands (src/area/load_save.cpp) ----
    int load_area();
    // Loads the named file as "Load an Area" loads the file chosen in its
    // list (the same questions, messages and load report): 1 when loaded,
    // -1 when nothing was loaded.
    int load_file(const std::string& name);
    // true when the area file was written; a failure has been shown to the
    // builder in a message box and the old file is untouched.
    bool save_area();

    // ---- writer (src/area/write_*.cpp); its helper adds to this block ----
    // Writes the whole area to the file; false when nothing was saved (the
    // old file is then unchanged and a message box has said why).
    bool write_area_file(const std::string& file_name);
    // The whole area as its file holds it, in the line ends of `line_ends`.
    // The first form reads the spell list itself, once.
    std::string area_text() const;
    std::string area_text(const struct spell_table& spells) const;
    // -- end of writer block --

    // ---- forms, defined in src/editors/ ----
    void create_area();
    void edit_area();
    void edit_mobiles();
    void edit_objects();
    void edit_rooms();
    void edit_mob_resets();
    void edit_obj_resets();
    void edit_put_resets();
    void edit_shops();
    void edit_header();
    void other_options();
    void renumber_area();
    opt_string check_file_name(opt_string name);
    // -- end of forms block --

    // ---- walk-through, defined in src/walk/; its helper adds to this block ----
    // The play-like mode: a scrolling transcript on the console, one command
    // line at a time, until "quit" (or the end of input).
    void walk_through();

    // A "count.keyword" target: the keyword to look for and which match to
    // take (1 = the first); the finders count `count` down in place.
    struct target_spec {
        std::string keyword;
        int count = 1;
    };

    // Index (0..20) of the first command word that `word` abbreviates, or -1;
    // lower-cases `word` in place.
    int match_command(std::string& word);
    // Takes the first word off the argument (the start of text_buffer);
    // nullopt when the argument has no first word.
    std::optional<target_spec> parse_target();
    // True when `keyword` is one whole blank-separated word of `names`
    // (names compared in lower case, the keyword as given).
    bool keyword_match(const char* names, const char* keyword);
    // The mobile / object placed in `room` that the target selects.
    mob_class* find_room_mobile(target_spec& target, room_class* room);
    obj_class* find_room_object(target_spec& target, room_class* room);
    // Title "A Room", description "You see an empty room.".
    void set_room_defaults(room_class* room);

    void cmd_help();
    // Looking and moving (src/walk/look.cpp).
    void cmd_look(room_class* room);
    void show_room(room_class* room);
    room_class* cmd_move(room_class* room, int d);
    room_class* cmd_goto(room_class* room);
    void show_mobile_line(mob_class* mob);
    // form: true for the long description, false for the short one.
    void show_object_line(obj_class* obj, bool long_form);
    // Building (src/walk/build.cpp).
    void cmd_rcreate(room_class* room);
    void cmd_mload(room_class* room);
    void cmd_oload(room_class* room);
    void cmd_mpurge(room_class* room);
    void cmd_opurge(room_class* room);
    void cmd_redit(room_class* room);
    void cmd_medit(room_class* room);
    void cmd_oedit(room_class* room);
    void cmd_kill(room_class* room);
    void cmd_poke(room_class* room);
    // -- end of walk-through block --

    // ---- credits, defined in src/shell/ ----
    void show_credits();
};
