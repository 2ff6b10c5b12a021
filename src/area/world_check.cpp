// The world check's boot: the game's load of every file (db.c's boot_db and
// load_* functions), Fix_exits, the first reset (reset_area, create_object,
// equip_char), then the builder's traps. Each step follows the game's code
// closely, in its order, since the order decides which fault the game names.
#include "area/world_check.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>

// These makers fill world_ref by position: kind, vnum, direction, position, letter. An exit
// carries its room's vnum in the vnum place, and a reset, which has neither vnum nor direction,
// puts 0 and -1 there to reach its position and letter.
world_ref mobile_ref(int vnum) { return {world_ref_kind::mobile, vnum}; }
world_ref object_ref(int vnum) { return {world_ref_kind::object, vnum}; }
world_ref room_ref(int vnum) { return {world_ref_kind::room, vnum}; }
world_ref exit_ref(int room, int direction) { return {world_ref_kind::exit, room, direction}; }
world_ref reset_ref(char letter, int position) { return {world_ref_kind::reset, 0, -1, position, letter}; }

// ---- strings ----

namespace {

// A hash of a byte string fed in runs, the same however the string is cut:
// eight bytes at a time where the runs allow.
class run_hasher {
public:
    // Works in three steps: bytes first complete a word left unfinished by an earlier run, then
    // whole words of eight go straight to mix, then the tail is kept for the next run. After
    // "abc", a run of "defghijk" gives five bytes to the open word and leaves three in a new one,
    // just as one run of eleven would.
    void put(const char* p, size_t n) {
        length_ += n;
        while (fill_ && n) {
            put_byte(static_cast<unsigned char>(*p++));
            --n;
        }
        for (; n >= 8; p += 8, n -= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            // put_byte places the first byte lowest, so a word loaded in one go on a big-endian
            // machine has to be turned round to give the same hash.
            if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
            mix(w);
        }
        while (n--) put_byte(static_cast<unsigned char>(*p++));
    }
    void put(char c) { put(&c, 1); }
    uint64_t finish() {
        // An unfinished word holds at most 7 bytes, bits 0 to 55, so its byte count fits above
        // them from bit 59 without touching the text. The count keeps a tail that ends in zero
        // bytes apart from a shorter one.
        if (fill_) mix(word_ ^ (uint64_t(fill_) << 59));
        return h_ ^ (length_ * 0x9e3779b97f4a7c15ull);
    }
    size_t length() const { return length_; }

private:
    // Bytes fill the word from its low end. word_ must go back to 0 after each mix, because the
    // next bytes are added with OR.
    void put_byte(unsigned char c) {
        word_ |= uint64_t(c) << (8 * fill_);
        if (++fill_ == 8) {
            mix(word_);
            word_ = 0;
            fill_ = 0;
        }
    }
    // The product depends on all that was mixed before, so the order of the words counts. The
    // shift brings high bits down again, as a multiplication only carries upwards.
    void mix(uint64_t w) {
        h_ = (h_ ^ w) * 0xff51afd7ed558ccdull;
        h_ ^= h_ >> 31;
    }
    uint64_t h_ = 0xcbf29ce484222325ull;
    uint64_t word_ = 0;
    unsigned fill_ = 0;
    size_t length_ = 0;
};

// Feeds the game's form of `bytes` (CR dropped, LF as LF CR) to `out`.
void put_game_form(run_hasher& out, std::string_view bytes) {
    // Looked up once for the whole text, so that a text without CR is not searched for one again
    // at every line.
    const bool has_cr = bytes.find('\r') != std::string_view::npos;
    while (!bytes.empty()) {
        size_t stop = bytes.find('\n');
        // npos is the largest size_t, so the minimum picks whichever of the two characters is
        // found, or npos when neither is left.
        if (has_cr) stop = std::min(stop, bytes.find('\r'));
        if (stop == std::string_view::npos) {
            out.put(bytes.data(), bytes.size());
            return;
        }
        out.put(bytes.data(), stop);
        // A CR is passed over and an LF gets a CR after it: "ab\r\ncd" is fed as "ab", LF CR,
        // "cd", six bytes in all.
        if (bytes[stop] == '\n') out.put("\n\r", 2);
        bytes.remove_prefix(stop + 1);
    }
}

// Feeds the game's form of `bytes` to `put`, byte by byte.
template <class Put>
void game_bytes(std::string_view bytes, Put put) {
    // Must give the same bytes as put_game_form, which does the work in runs for the hash;
    // otherwise game_text would show a text other than the one game_string measured.
    for (char c : bytes) {
        if (c == '\r') continue;
        put(c);
        if (c == '\n') put('\r');
    }
}

}  // namespace

world_string game_string(std::string_view text, std::string_view ending) {
    world_string s;
    // The first byte apart: the game's loaders change it in place.
    while (!text.empty() && text.front() == '\r') text.remove_prefix(1);
    // A text that is empty or holds nothing but CRs yields the default world_string, whatever its
    // ending. game_text drops the ending in the same case.
    if (text.empty()) return s;
    s.first = static_cast<unsigned char>(text.front());
    run_hasher rest;
    // The LF kept as the first byte still gets its CR, which then belongs to the rest.
    if (text.front() == '\n') rest.put('\r');
    put_game_form(rest, text.substr(1));
    put_game_form(rest, ending);
    // The 1 is the first byte, which the hasher never saw. "Hi" with the ending "\n" has H apart
    // and i, LF, CR in the rest: length 4.
    s.length = uint32_t(1 + rest.length());
    s.rest_hash = rest.finish();
    return s;
}

std::string game_text(std::string_view text, std::string_view ending) {
    std::string out;
    out.reserve(text.size() + ending.size());
    auto put = [&](char c) { out.push_back(c); };
    game_bytes(text, put);
    if (!out.empty()) game_bytes(ending, put);
    return out;
}

// ---- the game's tables ----

world_vocabulary envy_vocabulary() {
    // The first race must stay first: load_mobile names it as the race the game falls back to. The
    // other lists are only searched, so their order has no effect.
    world_vocabulary v;
    v.races = {"Human",     "Elf",      "Halfelf",   "Drow",       "Dwarf",  "Halfdwarf", "Hobbit",
               "Giant",     "Ogre",     "Orc",       "Kobold",     "Minotaur", "Troll",   "Hobgoblin",
               "Insect",    "Dragon",   "Animal",    "God",        "Undead", "Harpy",     "Bear",
               "Githyanki", "Elemental", "Bat",      "Plant",      "Rat",    "Vampire",   "Werewolf",
               "Goblin",    "Faerie",   "Arachnid",  "Mindflayer", "Object", "Mist",      "Snake",
               "Worm",      "Fish",     "Hydra",     "Lizard",     "Gnome",  "Halfkobold"};
    v.special_functions = {"spec_breath_any",   "spec_breath_acid",   "spec_breath_fire",     "spec_breath_frost",
                           "spec_breath_gas",   "spec_breath_lightning", "spec_cast_adept",   "spec_cast_cleric",
                           "spec_cast_ghost",   "spec_cast_judge",    "spec_cast_mage",       "spec_cast_psionicist",
                           "spec_cast_undead",  "spec_executioner",   "spec_fido",            "spec_guard",
                           "spec_janitor",      "spec_mayor",         "spec_poison",          "spec_repairman",
                           "spec_thief"};
    v.item_types = {1, 2, 3, 4, 5, 8, 9, 10, 12, 13, 15, 17, 18, 19, 20, 22, 23, 24, 25, 26};
    for (int i = 0; i <= 25; ++i) v.apply_locations.push_back(i);
    return v;
}

// The pointers lead into result.problems and hold only as long as that vector lives and is not
// changed. The name must match exactly, case and folder included, and the order of the problems is
// kept.
std::vector<const world_problem*> problems_of(const world_check_result& result, std::string_view file) {
    std::vector<const world_problem*> out;
    for (const world_problem& p : result.problems)
        if (p.file == file) out.push_back(&p);
    return out;
}

namespace {

// ---- words of the game and for the builder ----

constexpr int max_key_hash = 1024;
// The string space refuses every string once less than this, plus a pointer, is left, however
// short the string is.
constexpr long max_string_length = 4096;
// Words and section names of this length or more are refused, so the longest one accepted has 159
// characters.
constexpr int max_input_length = 160;
// The opposite of each direction: north 0 and south 2 swap, as do east 1 and west 3, and up 4 and
// down 5. fix_exits uses it to find the exit that should lead back.
constexpr int rev_dir[6] = {2, 3, 0, 1, 5, 4};
const char* const direction_names[6] = {"north", "east", "south", "west", "up", "down"};

// Game constants the boot depends on.
constexpr int item_light = 1;
constexpr int item_container = 15;
constexpr int item_corpse_npc = 23;
constexpr int item_corpse_pc = 24;
constexpr uint32_t item_invis = 32;
constexpr uint32_t item_anti_good = 512;
constexpr uint32_t item_anti_evil = 1024;
constexpr uint32_t item_anti_neutral = 2048;
constexpr uint32_t act_sentinel = 2;
// The one sentinel whose limit is counted over the whole world and not just in its room; see the
// 'M' case of reset_area.
constexpr int mob_vnum_midgaard_mayor = 3143;
constexpr int room_vnum_temple = 3001;

std::string num(long v) { return std::to_string(v); }

// Changes the letters A to Z and nothing else, whatever the locale, so bytes above 127 stay as
// they are. The string space relies on this when it folds first letters.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool same_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

// The game's race_lookup: the first race whose name starts with `race`.
bool race_known(std::string_view race, const std::vector<std::string>& races) {
    // The name in the file may be cut short: "Half" is found through "Halfelf", while "Humans" is
    // longer than "Human" and matches nothing. An empty race matches the first name, and nothing
    // matches an empty list.
    for (const std::string& name : races)
        if (race.size() <= name.size() && same_nocase(race, std::string_view(name).substr(0, race.size())))
            return true;
    return false;
}

// A word as the game's fread_word takes it: a quoted one without its quotes.
std::string_view game_word(std::string_view w) {
    // Both ends must be the same kind of quote, and the length test keeps a lone quote from
    // counting as its own partner. 'spec_fido' in quotes becomes spec_fido; a word with an opening
    // quote only is left whole.
    if (w.size() >= 2 && (w.front() == '\'' || w.front() == '"') && w.back() == w.front())
        return w.substr(1, w.size() - 2);
    return w;
}

const char* kind_word(world_ref_kind k) {
    switch (k) {
    case world_ref_kind::mobile: return "mobile";
    case world_ref_kind::object: return "object";
    default: return "room";
    }
}

// The name goes into the quoted log line, so it must stay as the game spells it. Whatever is
// neither mobile nor object counts as a room, as in kind_word.
const char* game_index_name(world_ref_kind k) {
    switch (k) {
    case world_ref_kind::mobile: return "Get_mob_index";
    case world_ref_kind::object: return "Get_obj_index";
    default: return "Get_room_index";
    }
}

// What the game's log adds to a builder's message.
std::string stops_with(const std::string& says) { return ": the game stops (" + says + ")"; }
std::string logs(const std::string& says) { return " (the game logs: " + says + ")"; }

// The wear location names, by code.
const char* const wear_location_names[19] = {
    "light",      "left finger", "right finger", "neck 1",     "neck 2",      "body",     "head",
    "legs",       "feet",        "hands",        "arms",       "shield",      "about body", "waist",
    "left wrist", "right wrist", "wielded",      "held",       "second weapon"};
// The wear flag a location needs (0 for the light, which goes by item type).
constexpr uint32_t wear_flag_for[19] = {0,    2,    2,    4,    4,    8,     16,    32,   64,  128,
                                        256,  512,  1024, 2048, 4096, 4096, 8192, 16384, 8192};

// ---- the string space ----

struct string_key {
    // The first byte stands apart from the hash of the rest, so that a changed first letter gives
    // the new key without hashing the text again. Texts count as equal when hash, length and first
    // byte agree; the bytes themselves are not compared.
    uint64_t rest_hash;
    uint32_t length;
    unsigned char first;
    bool operator==(const string_key&) const = default;
};
struct string_key_hash {
    size_t operator()(const string_key& k) const {
        return size_t(k.rest_hash ^ (uint64_t(k.length) << 8) ^ k.first);
    }
};

// How a loader alters the first letter of a string after storing it; none leaves the string shared
// as it was read.
enum class fold : uint8_t { none, upper, lower };

// The game's string space: each distinct text stored once, after a pointer;
// a string is refused before it is read when the space left is less than
// the longest string the game allows.
class string_space {
public:
    explicit string_space(long size) : size_(size) {}
    // False when the game refuses to read the string.
    bool read(const world_string& s, fold f) {
        // The test comes before anything else, even for an empty string or one already stored,
        // which would take no room. With a space of 10000 and pointers of 8 bytes, reading ends as
        // soon as more than 5896 bytes are in use.
        if (top_ + long(sizeof(char*)) > size_ - max_string_length) return false;
        if (s.length == 0) return true;
        string_key key{s.rest_hash, s.length, s.first};
        auto it = stored_.find(key);
        if (it == stored_.end()) {
            // A new text costs a pointer, its bytes and a closing zero: five characters take 14
            // bytes with 8-byte pointers. A text found in the table costs nothing.
            top_ += long(sizeof(char*)) + long(s.length) + 1;
            it = stored_.emplace(key, 0).first;
            // The value counts the stored copies that now read as this key, not the strings that
            // use them. Only a new copy raises it; a read that finds one shares it.
            ++it->second;
        }
        // The loaders change the first letter of some strings in place,
        // shared or not: later reads compare with the changed text.
        const char changed = f == fold::upper ? ascii_upper(char(key.first))
                             : f == fold::lower ? ascii_lower(char(key.first))
                                                : char(key.first);
        if (static_cast<unsigned char>(changed) != key.first) {
            // The copy moves from its old text to the changed one. After "a sword" is folded to "A
            // sword", the next "a sword" finds no match and pays for a copy of its own, which then
            // makes the count of "A sword" 2.
            if (--it->second == 0) stored_.erase(it);
            key.first = static_cast<unsigned char>(changed);
            ++stored_[key];
        }
        return true;
    }
    long used() const { return top_; }

private:
    long size_;
    long top_ = 0;
    std::unordered_map<string_key, uint32_t, string_key_hash> stored_;
};

// ---- the boot ----

// The records of one kind in the whole world, the first of each vnum (in
// boot order), found by vnum in a table of open addressing: one entry per
// vnum, and no allocation per record.
template <class E>
class record_table {
public:
    // The capacity is a power of two, at least twice n, because spot wraps with a mask. The keys
    // and slots are wiped but the entries are not, so this may only be called while there are
    // none; grow moves them out first.
    void reserve(size_t n) {
        entries_.reserve(n);
        size_t cap = 16;
        while (cap < 2 * n) cap *= 2;
        keys_.assign(cap, 0);
        slots_.assign(cap, 0);
        mask_ = cap - 1;
    }
    // The first definition of a vnum counts; later ones are left out.
    void define(int vnum, E e) {
        // Keeps the table at most half full, so that a probe meets an empty slot and ends. It also
        // gives a table that was never reserved its first slots. It must run before spot, since
        // growing moves every key.
        if (entries_.size() * 2 >= slots_.size()) grow();
        size_t i = spot(vnum);
        if (slots_[i]) return;
        entries_.push_back(std::move(e));
        keys_[i] = vnum;
        // The size after the push is the entry's index plus 1, which leaves 0 free to mark an
        // empty slot.
        slots_[i] = uint32_t(entries_.size());
    }
    E* find(int vnum) {
        // Without slots there is nothing for spot to look at. The pointer returned leads into a
        // vector, so a later define can make it invalid; in the boot every define happens in
        // note_definitions, before any pointer is taken.
        if (slots_.empty()) return nullptr;
        const size_t i = spot(vnum);
        return slots_[i] ? &entries_[slots_[i] - 1] : nullptr;
    }
    const E* find(int vnum) const { return const_cast<record_table*>(this)->find(vnum); }
    std::vector<E>& entries() { return entries_; }
    const std::vector<E>& entries() const { return entries_; }

private:
    // Yields the slot of the vnum or the empty slot where it would go; the caller tells them apart
    // by slots_. The slot is tested before the key, because an empty slot's key is 0 and would
    // look like vnum 0.
    size_t spot(int vnum) const {
        size_t i = (uint32_t(vnum) * 0x9e3779b1u) & mask_;
        while (slots_[i] && keys_[i] != vnum) i = (i + 1) & mask_;
        return i;
    }
    void grow() {
        // The old entries are defined again in their old order, so they keep their indexes. The
        // new table has at least four times as many slots as old entries, so this loop cannot set
        // off another grow.
        std::vector<E> old = std::move(entries_);
        reserve(std::max<size_t>(16, old.size() * 2));
        for (E& e : old) define(e.vnum(), std::move(e));
    }
    std::vector<E> entries_;
    std::vector<int> keys_;
    std::vector<uint32_t> slots_;   // entry + 1; 0 for an empty slot
    size_t mask_ = 0;
};

// The entry exists from note_definitions on, with loaded false; load_mobile sets it when the boot
// reaches the record. count runs over all areas and is what an 'M' compares with its limit.
struct mob_entry {
    const world_mobile* m = nullptr;
    size_t file = 0;
    bool loaded = false;   // the boot has read it
    bool shop = false;
    int count = 0;   // made by the first reset so far
    int vnum() const { return m->vnum; }
};
// extra_flags is a copy, so taking a flag off does not alter the facts. newest is an index into
// objects_, -1 until the first reset makes one, and tells a 'P' which container to fill.
struct obj_entry {
    const world_object* o = nullptr;
    size_t file = 0;
    bool loaded = false;
    uint32_t extra_flags = 0;   // as the game keeps them
    long newest = -1;           // the object of it the first reset made last
    int vnum() const { return o->vnum; }
};
// people holds indexes into mobiles_, while contents holds vnums, since for objects on the floor
// the first reset only asks whether one of that vnum lies there. seq decides the order within a
// hash slot.
struct room_entry {
    const world_room* r = nullptr;
    size_t file = 0;
    bool loaded = false;
    long seq = 0;                // order of loading
    std::vector<long> people;    // the mobiles the first reset put here
    std::vector<int> contents;   // vnums of the objects on its floor
    int vnum() const { return r->vnum; }
};

// An area of the game: an #AREA and the resets read while it was the last.
struct area_run {
    size_t file = 0;
    struct reset_at {
        // Points into the facts of the file, which must therefore outlive the boot.
        const world_reset* r;
        size_t file;
        int position;
        bool resolved;   // every record it names exists in the world
    };
    std::vector<reset_at> resets;
};

// Runs the whole check once. note_definitions collects what the world defines, load_file walks
// each file and marks records as loaded, then fix_exits, first_reset and static_traps work on the
// loaded world. Problems go through emit in that order. After a fault that stops the game the
// check still goes on, so one run shows the later faults too; first_stop tells where the game
// itself would end.
class boot {
public:
    // The list, the files and the vocabulary are kept as references and must live until run
    // returns.
    boot(const world_list& list, const std::vector<const area_facts*>& files, const world_vocabulary& vocabulary)
        : list_(list), files_(files), vocabulary_(vocabulary), strings_(vocabulary.string_space) {}

    world_check_result run() {
        // Must come first: with every definition known, a failed reference can be told apart as
        // defined further on or defined nowhere, and the loaders can count on finding an entry for
        // each record.
        note_definitions();
        for (size_t f = 0; f < list_.entries.size(); ++f) load_file(f);
        if (!list_.ended) {
            world_problem p = problem("list-missing-end", world_verdict::stops, list_.file, list_.last_line);
            p.game_says = "Fread_word: word too long.";
            p.message = list_.file + " ends without its '$' line, or without a line end after it" +
                        stops_with(p.game_says);
            // The position is one past the last entry, the place where the closing '$' belongs.
            p.records.push_back({world_ref_kind::list_entry, 0, -1, int(list_.entries.size())});
            emit(std::move(p));
        }
        fix_exits();
        first_reset();
        static_traps();
        result_.strings_used = strings_.used();
        // The result is moved out, so a boot object can be run only once.
        return std::move(result_);
    }

private:
    // ---- problems ----

    static world_problem problem(const char* id, world_verdict verdict, const std::string& file, long line) {
        world_problem p;
        p.id = id;
        p.verdict = verdict;
        p.file = file;
        p.line = line;
        return p;
    }
    void emit(world_problem p) {
        // The index stays right because problems are only ever added at the end. Later stops do
        // not change it.
        if (stops_boot(p.verdict) && result_.first_stop == world_check_result::npos)
            result_.first_stop = result_.problems.size();
        result_.problems.push_back(std::move(p));
    }
    // For files that have facts only; load_file returns before asking when there are none.
    const std::string& file_name(size_t f) const { return files_[f]->file; }

    // ---- what the whole world defines ----

    void note_definitions() {
        size_t mobiles = 0, objects = 0, rooms = 0;
        // Duplicates are counted too, so the totals are upper bounds and the tables do not have to
        // grow while they are filled.
        for (const area_facts* a : files_)
            if (a) mobiles += a->mobiles.size(), objects += a->objects.size(), rooms += a->rooms.size();
        mobs_.reserve(mobiles);
        objs_.reserve(objects);
        rooms_.reserve(rooms);
        // A file without an entry in the list is never loaded, so its records are not defined
        // here. Going in list order makes the first definition of a vnum the one that counts.
        for (size_t f = 0; f < files_.size() && f < list_.entries.size(); ++f) {
            const area_facts* a = files_[f];
            if (!a) continue;
            for (const world_mobile& m : a->mobiles) mobs_.define(m.vnum, {&m, f});
            for (const world_object& o : a->objects) objs_.define(o.vnum, {&o, f});
            for (const world_room& r : a->rooms) {
                room_entry e;
                e.r = &r;
                e.file = f;
                rooms_.define(r.vnum, std::move(e));
            }
            if (a->complete) continue;
            // A file not read to its end leaves its vnum blocks in doubt. Blocks are hundreds:
            // vnum 3143 marks block 31, which covers 3100 to 3199.
            for (const world_mobile& m : a->mobiles) unread_blocks_.insert(m.vnum / 100);
            for (const world_object& o : a->objects) unread_blocks_.insert(o.vnum / 100);
            for (const world_room& r : a->rooms) unread_blocks_.insert(r.vnum / 100);
        }
    }
    // Where a record of the world is first defined: its file and line;
    // false when no file defines it.
    bool defined(world_ref_kind k, int vnum, size_t& file, long& line) const {
        switch (k) {
        case world_ref_kind::mobile:
            // The comma chain sets both outputs and then yields true. When nothing is found file
            // and line stay untouched, so callers that use them give them a value first.
            if (const mob_entry* e = mobs_.find(vnum)) return file = e->file, line = e->m->line, true;
            return false;
        case world_ref_kind::object:
            if (const obj_entry* e = objs_.find(vnum)) return file = e->file, line = e->o->line, true;
            return false;
        default:
            if (const room_entry* e = rooms_.find(vnum)) return file = e->file, line = e->r->line, true;
            return false;
        }
    }
    // Differs from defined: it asks whether the boot has read the record by now, not whether some
    // file holds it. Its answer for a vnum can therefore change from one section to the next.
    bool loaded(world_ref_kind k, int vnum) const {
        switch (k) {
        case world_ref_kind::mobile: {
            const mob_entry* e = mobs_.find(vnum);
            return e && e->loaded;
        }
        case world_ref_kind::object: {
            const obj_entry* e = objs_.find(vnum);
            return e && e->loaded;
        }
        default: return room_loaded(vnum);
        }
    }
    bool room_loaded(int vnum) const {
        const room_entry* e = rooms_.find(vnum);
        return e && e->loaded;
    }
    bool anywhere(world_ref_kind k, int vnum) const {
        size_t file;
        long line;
        return defined(k, vnum, file, line);
    }
    // A record no file defines, in a vnum block of a file that could not be
    // read to its end: it may stand in the part not read, and the reader's
    // fault comes first anyway.
    bool unknowable(world_ref_kind k, int vnum) const {
        // Negative vnums are ruled out because division rounds towards zero: -50 / 100 is 0 and
        // would fall into block 0.
        return !anywhere(k, vnum) && vnum >= 0 && unread_blocks_.count(vnum / 100) > 0;
    }

    // A reference to a record, checked when the game reads it: it must be
    // loaded already. `what` names the referrer ("reset 'M'", "the shop").
    bool need(world_ref_kind k, int vnum, size_t f, long line, const char* what, const world_ref& referrer,
              const char* missing_id, const char* role = "") {
        // There are three outcomes. A loaded record passes, a missing one that may stand in an
        // unread part fails without a report, and the rest are reported. True also promises the
        // caller that a find of the vnum will not be null.
        if (loaded(k, vnum)) return true;
        if (unknowable(k, vnum)) return false;
        const std::string word = kind_word(k);
        std::vector<world_ref> records = {referrer, {k, vnum}};
        size_t def_file = 0;
        long def_line = 0;
        const bool somewhere = defined(k, vnum, def_file, def_line);
        const std::string says = std::string(game_index_name(k)) + ": bad vnum " + num(vnum) + ".";
        // The caller's id is used only when no file defines the record. A record that merely comes
        // too late has an id of its own, since the cure is another order and not a new record.
        world_problem p = problem(somewhere ? "ref-defined-later" : missing_id, world_verdict::stops, file_name(f), line);
        p.game_says = says;
        p.records = std::move(records);
        const std::string named = std::string(what) + " names " + word + " " + num(vnum) + role;
        if (!somewhere) {
            p.message = named + ", which no area defines" + stops_with(says);
        } else if (def_file == f) {
            // The same file means the section order is to blame; a different file, the order of
            // the list.
            p.message = named + ", which this file defines only further on (line " + num(def_line) +
                        "), and the game reads it before that" + stops_with(says);
        } else {
            p.message = named + ", which only " + file_name(def_file) + " defines, and " + list_.file +
                        " names that file after this one" + stops_with(says);
        }
        emit(std::move(p));
        return false;
    }

    // ---- step 1: the files, in list order ----

    // Reads one string; false (after reporting it) when the string space
    // runs out before it. After that the game has stopped, and nothing more
    // is counted.
    bool read_string(const world_string& text, fold how, size_t f, long line, world_ref what) {
        // Once the space has run out each later string passes unread, so the fault is reported
        // once for the whole boot and the usage stays as it was at that point.
        if (strings_full_) return true;
        if (strings_.read(text, how)) return true;
        strings_full_ = true;
        world_problem p = problem("string-space-exceeded", world_verdict::stops, file_name(f), line);
        p.game_says = "Fread_string: MAX_STRING " + num(vocabulary_.string_space) + " exceeded.";
        p.message = "the texts of the world outgrow the game's string space here: the areas before use " +
                    num(strings_.used()) + " of its " + num(vocabulary_.string_space) +
                    " bytes, and it takes no string once fewer than " +
                    num(max_string_length + long(sizeof(char*))) + " are left" + stops_with(p.game_says);
        // A section has no vnum to point to, so its strings are reported by file and line alone.
        if (what.kind != world_ref_kind::section) p.records.push_back(what);
        emit(std::move(p));
        return false;
    }
    // The strings of a record, the n-th changed as `folds` says.
    void read_strings(const area_facts& a, world_strings range, size_t f, long line, world_ref what,
                      std::initializer_list<std::pair<uint32_t, fold>> folds = {}) {
        // The second bound guards against a range that reaches beyond the strings the file holds.
        for (uint32_t i = range.begin; i < range.end && i < a.strings.size(); ++i) {
            fold how = fold::none;
            // The number in each pair counts from the record's own first string: {2, fold::upper}
            // changes the third one.
            for (const auto& [at, fl] : folds)
                if (i - range.begin == at) how = fl;
            // The record's other strings are skipped after the refusal; strings of later records
            // go through read_string and return at once.
            if (!read_string(a.strings[i], how, f, line, what)) return;
        }
    }

    // Plays the load of one file: its sections in order, each taking its own records, with the
    // faults the reader met slipped in by line number. The order matters throughout, because a
    // reference may only name what has been loaded before it.
    void load_file(size_t f) {
        const world_list_entry& entry = list_.entries[f];
        // The files may be fewer than the list entries; one beyond their end is treated like one
        // that could not be opened.
        const area_facts* facts = f < files_.size() ? files_[f] : nullptr;
        if (!facts) {
            world_problem p = problem("list-missing-file", world_verdict::stops, list_.file, entry.line);
            const std::string why = entry.open_error.empty() ? std::string("it cannot be read") : entry.open_error;
            p.game_says = entry.name + ": " + why;
            p.message = list_.file + " names " + entry.name + ", which cannot be opened" + stops_with(p.game_says);
            p.records.push_back({world_ref_kind::list_entry, 0, -1, int(f)});
            emit(std::move(p));
            return;
        }
        const area_facts& a = *facts;
        size_t next_problem = 0;
        // The reader's own problems, in their places.
        auto problems_before = [&](long line) {
            while (next_problem < a.read_problems.size() && line > 0 &&
                   a.read_problems[next_problem].line > 0 && a.read_problems[next_problem].line < line &&
                   !stops_boot(a.read_problems[next_problem].verdict))
                emit(a.read_problems[next_problem++]);
        };
        // One cursor for each kind. They only move forward over the whole file, so no record is
        // loaded twice, even when a kind has several sections.
        size_t mob = 0, obj = 0, room = 0, reset = 0, shop = 0, special = 0, help = 0;
        // The items of section `s` of a kind: theirs, and those that know
        // no section, in the first section of the kind.
        auto first_of = [&](world_section_kind k) {
            for (size_t i = 0; i < a.sections.size(); ++i)
                if (a.sections[i].kind == k) return int(i);
            return -1;
        };
        // Hands act the items from the cursor on, up to the first that belongs to a later section.
        // With items of sections 2, 2 and 5, section 2 takes two and the third waits for section
        // 5. Items left over from an earlier section are taken along, so one stray item does not
        // block those behind it.
        auto take = [&](auto& items, size_t& at, int s, world_section_kind k, auto act) {
            const int first = first_of(k);
            while (at < items.size() && (items[at].section == s || (items[at].section < 0 && s == first) ||
                                         (items[at].section >= 0 && items[at].section < s))) {
                // The index is passed on so that a reset can be named by its place in the file's
                // resets.
                act(items[at], at);
                ++at;
            }
        };

        for (size_t si = 0; si < a.sections.size(); ++si) {
            const world_section& sec = a.sections[si];
            const int s = int(si);
            problems_before(sec.line);
            switch (sec.kind) {
            case world_section_kind::area:
                area_seen_ = true;
                // Resets go to the area opened last, so those of a file without an #AREA of its
                // own join the run of the area before it, even one from another file.
                areas_.push_back({f, {}});
                area_names_.push_back(sec.area_name);
                read_strings(a, sec.strings, f, sec.line, {world_ref_kind::section});
                break;
            case world_section_kind::helps:
                take(a.helps, help, s, sec.kind, [&](const world_help& h, size_t) {
                    read_strings(a, h.strings, f, sec.line, {world_ref_kind::section});
                });
                // The "$" that ends the section is a string too.
                read_string(game_string("$"), fold::none, f, sec.line, {world_ref_kind::section});
                break;
            case world_section_kind::recall:
                load_recall(sec, f);
                break;
            case world_section_kind::mobiles:
                take(a.mobiles, mob, s, sec.kind, [&](const world_mobile& m, size_t) {
                    problems_before(m.line);
                    load_mobile(a, m, f);
                });
                break;
            case world_section_kind::objects:
                take(a.objects, obj, s, sec.kind, [&](const world_object& o, size_t) {
                    problems_before(o.line);
                    load_object(a, o, f);
                });
                break;
            case world_section_kind::rooms:
                // The missing header is reported but the rooms are still loaded, so that
                // references to them do not raise false faults later on.
                if (!area_seen_) no_area(sec, f);
                take(a.rooms, room, s, sec.kind, [&](const world_room& r, size_t) {
                    problems_before(r.line);
                    load_room(a, r, f);
                });
                break;
            case world_section_kind::resets:
                if (!area_seen_) no_area(sec, f);
                take(a.resets, reset, s, sec.kind, [&](const world_reset& r, size_t at) {
                    problems_before(r.line);
                    load_reset(r, f, int(at));
                });
                break;
            case world_section_kind::shops:
                take(a.shops, shop, s, sec.kind, [&](const world_shop& sh, size_t) {
                    problems_before(sh.line);
                    if (need(world_ref_kind::mobile, sh.keeper, f, sh.line, "the shop", {world_ref_kind::shop, sh.keeper},
                             "shop-missing-keeper"))
                        mobs_.find(sh.keeper)->shop = true;
                });
                break;
            case world_section_kind::specials:
                take(a.specials, special, s, sec.kind, [&](const world_special& sp, size_t) {
                    problems_before(sp.line);
                    load_special(sp, f);
                });
                break;
            case world_section_kind::end:
                break;
            case world_section_kind::unknown: {
                // The length is tested before the name counts as unknown, because the game would
                // fail while still reading the word.
                if (sec.name.size() >= size_t(max_input_length)) {
                    world_problem p = problem("word-too-long", world_verdict::stops, file_name(f), sec.line);
                    p.game_says = "Fread_word: word too long.";
                    p.message = "a section name of " + num(long(sec.name.size())) + " characters; the game reads at most " +
                                num(max_input_length - 1) + stops_with(p.game_says);
                    emit(std::move(p));
                    break;
                }
                world_problem p = problem("section-unknown", world_verdict::stops, file_name(f), sec.line);
                p.game_says = "Boot_db: bad section name.";
                p.message = "#" + sec.name + " is a section this game does not know" + stops_with(p.game_says);
                p.records.push_back({world_ref_kind::section});
                emit(std::move(p));
                break;
            }
            }
        }
        // Items of no section of theirs (a file read without its sections).
        take(a.mobiles, mob, int(a.sections.size()), world_section_kind::mobiles,
             [&](const world_mobile& m, size_t) { load_mobile(a, m, f); });
        take(a.objects, obj, int(a.sections.size()), world_section_kind::objects,
             [&](const world_object& o, size_t) { load_object(a, o, f); });
        take(a.rooms, room, int(a.sections.size()), world_section_kind::rooms,
             [&](const world_room& r, size_t) { load_room(a, r, f); });
        while (next_problem < a.read_problems.size()) emit(a.read_problems[next_problem++]);
    }

    void no_area(const world_section& sec, size_t f) {
        world_problem p = problem("area-header-missing", world_verdict::stops, file_name(f), sec.line);
        p.game_says = "Load_resets: no #AREA seen yet.";
        p.message = "#" + sec.name + " before any #AREA in the world" + stops_with(p.game_says);
        p.records.push_back({world_ref_kind::section});
        emit(std::move(p));
    }

    void load_recall(const world_section& sec, size_t f) {
        // The return is also needed for the code below, which takes the last area name and
        // requires one to be there.
        if (!area_seen_) {
            world_problem p = problem("recall-before-area", world_verdict::crashes, file_name(f), sec.line);
            p.message = "#RECALL before any #AREA in the world: the game crashes";
            p.records.push_back({world_ref_kind::section});
            emit(std::move(p));
            return;
        }
        // Only the sign of the number is looked at here; whether such a room exists is not
        // checked.
        if (sec.recall >= 1) return;
        world_problem p = problem("recall-invalid", world_verdict::logged, file_name(f), sec.line);
        p.game_says = "Load_recall:  " + area_names_.back() + " invalid recall point";
        p.message = "#RECALL " + num(sec.recall) + " is below 1: the game recalls to the temple (room " +
                    num(room_vnum_temple) + ") instead" + logs(p.game_says);
        p.records.push_back({world_ref_kind::section});
        emit(std::move(p));
    }

    bool duplicated(world_ref_kind k, int vnum, size_t f, long line) {
        // Asks for loaded and not defined, since note_definitions has entered every vnum
        // beforehand. True tells the loader to drop this record, so the first one read stays in
        // force.
        if (!loaded(k, vnum)) return false;
        const char* loader = k == world_ref_kind::mobile ? "mobiles" : k == world_ref_kind::object ? "objects" : "rooms";
        size_t first_file = 0;
        long first_line = 0;
        defined(k, vnum, first_file, first_line);
        world_problem p = problem("vnum-duplicate", world_verdict::stops, file_name(f), line);
        p.game_says = std::string("Load_") + loader + ": vnum " + num(vnum) + " duplicated.";
        // Names the first definition as closely as is known: file, then line. A file listed twice
        // repeats all its records, and the message says so, as the two file names would otherwise
        // look the same.
        std::string first = first_file == f ? "this file" : file_name(first_file);
        if (first_line > 0) first += " line " + num(first_line);
        if (first_file != f && file_name(first_file) == file_name(f))
            first += ", as " + list_.file + " names the file more than once";
        p.message = std::string(kind_word(k)) + " " + num(vnum) + " is defined a second time (first in " + first + ")" +
                    stops_with(p.game_says);
        p.records.push_back({k, vnum});
        emit(std::move(p));
        return true;
    }

    void load_mobile(const area_facts& a, const world_mobile& m, size_t f) {
        // Comes before the strings, so a record that is turned away uses none of the string space.
        if (duplicated(world_ref_kind::mobile, m.vnum, f, m.line)) return;
        // The long and the look description get a capital first letter.
        read_strings(a, m.strings, f, m.line, mobile_ref(m.vnum), {{2, fold::upper}, {3, fold::upper}});
        if (!race_known(m.race, vocabulary_.races)) {
            // The race's own line is used when the reader noted it, and otherwise the line of the
            // mobile.
            world_problem p = problem("mob-bad-race", world_verdict::logged, file_name(f), m.race_line ? m.race_line : m.line);
            p.game_says = "Load_mobiles: vnum " + num(m.vnum) + " bad race.";
            p.message = "mobile " + num(m.vnum) + " has race '" + m.race + "', which no race of the game starts with: " +
                        "the game makes it " + (vocabulary_.races.empty() ? std::string("the first race")
                                                                          : "a " + vocabulary_.races.front()) +
                        logs(p.game_says);
            p.records.push_back(mobile_ref(m.vnum));
            emit(std::move(p));
        }
        // note_definitions has entered every record of every listed file, so the entry is there.
        mob_entry& e = *mobs_.find(m.vnum);
        e.m = &m;
        e.file = f;
        // From here on need accepts the mobile, and a second one with its vnum counts as a
        // duplicate.
        e.loaded = true;
    }

    void load_object(const area_facts& a, const world_object& o, size_t f) {
        if (duplicated(world_ref_kind::object, o.vnum, f, o.line)) return;
        // The short description gets a small first letter, the long one a
        // capital.
        read_strings(a, o.strings, f, o.line, object_ref(o.vnum), {{1, fold::lower}, {2, fold::upper}});
        obj_entry& e = *objs_.find(o.vnum);
        e.o = &o;
        e.file = f;
        e.loaded = true;
        // equip tests this copy. It starts as the file has it, and the light check below may take
        // a flag off.
        e.extra_flags = o.extra_flags;
        if (o.item_type == item_light && (o.extra_flags & item_invis)) {
            // With flags 33 (1 and 32) the game keeps 1. The fault is logged and does not stop the
            // boot, so the object stays loaded.
            e.extra_flags &= ~item_invis;
            world_problem p = problem("obj-light-invisible", world_verdict::logged, file_name(f),
                                      o.type_line ? o.type_line : o.line);
            p.game_says = "Vnum " + num(o.vnum) + " : light source with ITEM_INVIS set";
            p.message = "object " + num(o.vnum) + " is a light with the invisible flag (32): the game takes the flag off" +
                        logs(p.game_says);
            p.records.push_back(object_ref(o.vnum));
            emit(std::move(p));
        }
    }

    void load_room(const area_facts& a, const world_room& r, size_t f) {
        if (duplicated(world_ref_kind::room, r.vnum, f, r.line)) return;
        read_strings(a, r.strings, f, r.line, room_ref(r.vnum));
        room_entry& e = *rooms_.find(r.vnum);
        e.r = &r;
        e.file = f;
        e.loaded = true;
        // Rises by one per room read; rooms_in_hash_order turns it round to put the newest first.
        e.seq = room_seq_++;
    }

    // Works in two halves: first what the game checks on reading the reset, against the records
    // loaded so far, then keeping the reset for the first reset, judged against the whole world. A
    // reset that fails the first half can therefore still be run later.
    void load_reset(const world_reset& r, size_t f, int position) {
        // need takes a C string, so the array is closed with a 0; for letter 'M' it reads reset
        // 'M'.
        const char what[] = {'r', 'e', 's', 'e', 't', ' ', '\'', r.letter, '\'', 0};
        const world_ref self = reset_ref(r.letter, position);
        const std::string& file = file_name(f);
        bool ok = true;
        auto need_here = [&](world_ref_kind k, int vnum, const char* id, const char* role = "") {
            if (!need(k, vnum, f, r.line, what, self, id, role)) ok = false;
        };
        switch (r.letter) {
        case 'M':
            need_here(world_ref_kind::mobile, r.arg1, "reset-missing-mob");
            need_here(world_ref_kind::room, r.arg3, "reset-missing-room");
            break;
        case 'O':
            need_here(world_ref_kind::object, r.arg1, "reset-missing-obj");
            need_here(world_ref_kind::room, r.arg3, "reset-missing-room");
            break;
        case 'P':
            need_here(world_ref_kind::object, r.arg1, "reset-missing-obj");
            need_here(world_ref_kind::object, r.arg3, "reset-missing-obj", " (its container)");
            break;
        case 'G':
        case 'E':
            need_here(world_ref_kind::object, r.arg1, "reset-missing-obj");
            break;
        case 'D': {
            need_here(world_ref_kind::room, r.arg1, "reset-missing-room");
            // The exits can only be looked at in a room that has been loaded.
            if (!ok) break;
            const world_room& room = *rooms_.find(r.arg1)->r;
            const char* id = nullptr;
            std::string why;
            // The range test must come first, because the direction is the index into the exits in
            // the tests after it.
            if (r.arg2 < 0 || r.arg2 > 5) {
                id = "door-reset-bad-direction";
                why = "in direction " + num(r.arg2) + "; directions go from 0 (north) to 5 (down)";
            } else if (!room.exits[size_t(r.arg2)].present) {
                id = "door-reset-no-exit";
                why = "on the " + std::string(direction_names[r.arg2]) + " exit of room " + num(r.arg1) +
                      ", which the room does not have";
            } else if (room.exits[size_t(r.arg2)].locks < 1 || room.exits[size_t(r.arg2)].locks > 8) {
                id = "door-reset-no-door";
                why = "on the " + std::string(direction_names[r.arg2]) + " exit of room " + num(r.arg1) +
                      ", which has no door (its door word is " + num(room.exits[size_t(r.arg2)].locks) + ")";
            }
            if (id) {
                ok = false;
                world_problem p = problem(id, world_verdict::stops, file, r.line);
                p.game_says = "Load_resets: 'D': exit " + num(r.arg2) + " not door.";
                p.message = std::string(what) + " " + why + stops_with(p.game_says);
                p.records = {self};
                // An exit is named in the records only when the direction is one; the reset itself
                // is named either way.
                if (r.arg2 >= 0 && r.arg2 <= 5) p.records.push_back(exit_ref(r.arg1, r.arg2));
                emit(std::move(p));
            }
            // Tested apart from the door, so a reset with both a wrong exit and a wrong state
            // gives two problems.
            if (r.arg3 < 0 || r.arg3 > 2) {
                ok = false;
                world_problem p = problem("door-reset-bad-state", world_verdict::stops, file, r.line);
                p.game_says = "Load_resets: 'D': bad 'locks': " + num(r.arg3) + ".";
                p.message = std::string(what) + " sets the door to state " + num(r.arg3) +
                            "; the states are 0 open, 1 closed and 2 locked" + stops_with(p.game_says);
                p.records = {self};
                emit(std::move(p));
            }
            break;
        }
        case 'R':
            need_here(world_ref_kind::room, r.arg1, "reset-missing-room");
            // Here arg2 is a count of exits and not a direction, so 6 is allowed while 7 is not.
            if (r.arg2 < 0 || r.arg2 > 6) {
                ok = false;
                world_problem p = problem("rand-reset-bad-count", world_verdict::stops, file, r.line);
                p.game_says = "Load_resets: 'R': bad exit " + num(r.arg2) + ".";
                p.message = std::string(what) + " shuffles the first " + num(r.arg2) + " exits of room " + num(r.arg1) +
                            "; a room has 6 at most" + stops_with(p.game_says);
                p.records = {self};
                emit(std::move(p));
            }
            break;
        default: {
            ok = false;
            world_problem p = problem("reset-bad-command", world_verdict::stops, file, r.line);
            p.game_says = std::string("Load_resets: bad command '") + r.letter + "'.";
            p.message = std::string("reset letter '") + r.letter + "'; the game knows M, O, P, G, E, D and R" +
                        stops_with(p.game_says);
            p.records = {self};
            emit(std::move(p));
        }
        }
        // Before the first #AREA there is no run to hold the reset, and areas_.back() would have
        // nothing to return.
        if (areas_.empty()) return;
        // What it names may come later (that stopped the boot above); the
        // first reset runs on the whole world.
        bool resolved = true;
        // Covers only whether the records named exist. Directions and door states are not part of
        // it, so reset_area has to test a 'D' once more. An unresolved reset is kept as well,
        // because an 'M' that makes nothing still affects the 'G' and 'E' after it.
        switch (r.letter) {
        case 'M': resolved = anywhere(world_ref_kind::mobile, r.arg1) && anywhere(world_ref_kind::room, r.arg3); break;
        case 'O': resolved = anywhere(world_ref_kind::object, r.arg1) && anywhere(world_ref_kind::room, r.arg3); break;
        case 'P': resolved = anywhere(world_ref_kind::object, r.arg1) && anywhere(world_ref_kind::object, r.arg3); break;
        case 'G':
        case 'E': resolved = anywhere(world_ref_kind::object, r.arg1); break;
        case 'D':
        case 'R': resolved = anywhere(world_ref_kind::room, r.arg1); break;
        default: resolved = false;
        }
        areas_.back().resets.push_back({&r, f, position, resolved});
    }

    // Each fault ends the work on the line, in the order letter, mobile, length of the name, name.
    // So at most one problem is reported for each special.
    void load_special(const world_special& sp, size_t f) {
        const std::string& file = file_name(f);
        const world_ref self{world_ref_kind::special, sp.vnum};
        if (sp.letter != 'M') {
            world_problem p = problem("special-bad-letter", world_verdict::stops, file, sp.line);
            p.game_says = std::string("Load_specials: letter '") + sp.letter + "' not *MS.";
            p.message = std::string("a #SPECIALS line that starts with '") + sp.letter +
                        "'; the game takes only M, * and S" + stops_with(p.game_says);
            p.records = {self};
            emit(std::move(p));
            return;
        }
        if (!need(world_ref_kind::mobile, sp.vnum, f, sp.line, "the special", self, "special-missing-mob")) return;
        const std::string_view function = game_word(sp.function);
        // Measured without its quotes: 159 characters in quotes still pass.
        if (function.size() >= size_t(max_input_length)) {
            world_problem p = problem("word-too-long", world_verdict::stops, file, sp.line);
            p.game_says = "Fread_word: word too long.";
            p.message = "the special function name of mobile " + num(sp.vnum) + " has " + num(long(function.size())) +
                        " characters; the game reads at most " + num(max_input_length - 1) + stops_with(p.game_says);
            p.records = {self};
            emit(std::move(p));
            return;
        }
        // Case is ignored, but the whole name must match; unlike a race it cannot be cut short.
        const bool known = std::any_of(vocabulary_.special_functions.begin(), vocabulary_.special_functions.end(),
                                       [&](const std::string& s) { return same_nocase(s, function); });
        if (!known) {
            world_problem p = problem("special-unknown-function", world_verdict::stops, file, sp.line);
            p.game_says = "Load_specials: 'M': vnum " + num(sp.vnum) + ".";
            p.message = "mobile " + num(sp.vnum) + " has special function '" + std::string(function) +
                        "', which the game does not have" + stops_with(p.game_says);
            p.records = {self};
            emit(std::move(p));
            return;
        }
    }

    // ---- step 2: Fix_exits ----

    // The rooms in the order of the game's hash table: by vnum % 1024, and
    // within a slot the room read last first.
    std::vector<const room_entry*> rooms_in_hash_order() const {
        std::vector<std::pair<uint64_t, const room_entry*>> keyed;
        keyed.reserve(rooms_.entries().size());
        for (const room_entry& e : rooms_.entries()) {
            if (!e.loaded) continue;
            const int vnum = e.r->vnum;
            // The game's slot (vnum % 1024, as C takes it of a negative
            // vnum too, though the game never reads one back); then the
            // last read first.
            const int slot = vnum % max_key_hash;
            // Taking the number from the largest 40-bit value makes a later room the smaller key,
            // so it sorts first within its slot.
            const uint64_t newest_first = ((uint64_t(1) << 40) - 1) - uint64_t(e.seq);
            // The slot goes above the 40 bits of the reading order. Adding 1024 keeps a negative
            // remainder from turning into a huge number. Rooms 3001 and 4025 share slot 953, so
            // the one read later comes first.
            keyed.push_back({(uint64_t(uint32_t(slot + max_key_hash)) << 40) | newest_first, &e});
        }
        // No two loaded rooms have the same seq, so no keys are equal and the order is fully
        // settled.
        std::sort(keyed.begin(), keyed.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<const room_entry*> order;
        order.reserve(keyed.size());
        for (const auto& k : keyed) order.push_back(k.second);
        return order;
    }

    static long exit_line(const world_room& r, int d) {
        return r.exits[size_t(d)].line ? r.exits[size_t(d)].line : r.line;
    }

    // Makes two passes over the rooms: the first reports exits to rooms that do not exist, the
    // second compares each exit with the one leading back. They stay apart because every missing
    // room stops the game before it looks at any way back.
    void fix_exits() {
        const std::vector<const room_entry*> order = rooms_in_hash_order();
        for (const room_entry* e : order) {
            const world_room& r = *e->r;
            for (int d = 0; d < 6; ++d) {
                const world_exit& x = r.exits[size_t(d)];
                if (!x.present || x.to_room <= 0 || room_loaded(x.to_room) ||
                    unknowable(world_ref_kind::room, x.to_room))
                    continue;
                world_problem p = problem("exit-missing-room", world_verdict::stops, file_name(e->file), exit_line(r, d));
                p.game_says = "Get_room_index: bad vnum " + num(x.to_room) + ".";
                p.message = "room " + num(r.vnum) + " " + direction_names[d] + " exit leads to room " + num(x.to_room) +
                            ", which no area defines" + stops_with(p.game_says);
                p.records = {exit_ref(r.vnum, d), room_ref(x.to_room)};
                emit(std::move(p));
            }
        }
        for (const room_entry* e : order) {
            const world_room& r = *e->r;
            for (int d = 0; d < 6; ++d) {
                const world_exit& x = r.exits[size_t(d)];
                if (!x.present || x.to_room <= 0) continue;
                const room_entry* to = rooms_.find(x.to_room);
                // Such exits were dealt with in the first pass, and there is no room here to look
                // back from.
                if (!to || !to->loaded) continue;
                const int back = rev_dir[d];
                const world_exit& rev = to->r->exits[size_t(back)];
                // A way back whose own target is not loaded counts as leading nowhere, 0. This is
                // also the number shown in the log line.
                const int back_to = rev.to_room > 0 && room_loaded(rev.to_room) ? rev.to_room : 0;
                // An exit with a proper way back is passed over. A present exit is asked for as
                // well, since an absent one may still carry a room number.
                if (rev.present && back_to == r.vnum) continue;
                const std::string exit = "room " + num(r.vnum) + " " + direction_names[d] + " exit leads to room " +
                                         num(x.to_room) + ", ";
                // No exit back is a trap for the builder only, without a log line. An exit back
                // that leads elsewhere is logged by the game: if 100 goes north to 101 and the
                // south exit of 101 leads to 102, the line reads 100:0 -> 101:2 -> 102.
                if (!rev.present) {
                    world_problem p = problem("exit-one-way", world_verdict::trap, file_name(e->file), exit_line(r, d));
                    p.message = exit + "which has no " + direction_names[back] + " exit back";
                    p.records = {exit_ref(r.vnum, d), room_ref(x.to_room)};
                    emit(std::move(p));
                    continue;
                }
                world_problem p = problem(back_to ? "exit-way-back-elsewhere" : "exit-way-back-nowhere",
                                          world_verdict::logged, file_name(e->file), exit_line(r, d));
                p.game_says = "Fix_exits: " + num(r.vnum) + ":" + num(d) + " -> " + num(x.to_room) + ":" + num(back) +
                              " -> " + num(back_to) + ".";
                p.message = exit + "whose " + direction_names[back] + " exit leads " +
                            (back_to ? "to room " + num(back_to) + ", not back here" : std::string("nowhere")) +
                            logs(p.game_says);
                p.records = {exit_ref(r.vnum, d), exit_ref(x.to_room, back)};
                emit(std::move(p));
            }
        }
    }

    // ---- step 3: the first reset ----

    struct object_made {
        // wear_loc stays -1 while the object is merely carried or lies somewhere; equip sets it
        // when the object is put on.
        int vnum = 0;
        int wear_loc = -1;
        std::vector<int> contents;   // vnums of what was put in it
        bool level_elsewhere = false;   // its level came from a mobile in another room
    };
    // carrying holds indexes into objects_, not vnums, so that equip can look up where each object
    // is worn.
    struct mobile_made {
        int vnum = 0;
        int room = 0;
        std::vector<size_t> carrying;   // objects made
    };

    // The game's ghosts (spec_cast_ghost) come only in the dark; the
    // first reset is run at night, as the game's own world dump runs it.
    void first_reset() {
        // The counts of mobiles, the floors of rooms and the newest objects carry over from one
        // area to the next, so the order of the areas has an effect on what is made.
        for (const area_run& area : areas_) reset_area(area);
    }

    // Makes an object, as create_object does: logged when the game does
    // not have its item type.
    size_t create_object(int vnum, const area_run::reset_at& at) {
        obj_entry& e = *objs_.find(vnum);
        // A type the game lacks is reported, but the object is made all the same, so the resets
        // that build on it still run.
        if (std::find(vocabulary_.item_types.begin(), vocabulary_.item_types.end(), e.o->item_type) ==
            vocabulary_.item_types.end()) {
            world_problem p = problem("object-bad-type", world_verdict::logged, file_name(at.file), at.r->line);
            p.game_says = "Read_object: vnum " + num(vnum) + " bad type.";
            p.message = "reset '" + std::string(1, at.r->letter) + "' makes object " + num(vnum) + ", of item type " +
                        num(e.o->item_type) + ", which the game does not have" + logs(p.game_says);
            p.records = {reset_ref(at.r->letter, at.position), object_ref(vnum)};
            emit(std::move(p));
        }
        // objects_ grows with each call, so callers hold indexes and not pointers or references to
        // its elements.
        objects_.push_back({vnum, -1, {}, false});
        // A later 'P' fills this object and no longer an earlier one of the same vnum.
        e.newest = long(objects_.size() - 1);
        return objects_.size() - 1;
    }

    // Runs the area's resets with three pieces of state. mob is the receiver for 'G' and 'E', last
    // says whether the reset before did its work, and last_m is the 'M' whose mobile sets object
    // levels. All three start afresh for each area, so an area cannot give objects to a mobile of
    // the one before.
    void reset_area(const area_run& area) {
        long mob = -1;   // the mobile made last, in mobiles_
        bool last = true;
        const area_run::reset_at* last_m = nullptr;   // the last 'M' read
        for (const area_run::reset_at& at : area.resets) {
            const world_reset& r = *at.r;
            if (!at.resolved) {
                // The game never comes here; what follows is run as if the
                // reset made nothing.
                if (r.letter == 'M') {
                    // The 'G' and 'E' behind this 'M' are passed over and do not go to the mobile
                    // made before it.
                    last = false;
                    last_m = &at;
                }
                continue;
            }
            switch (r.letter) {
            case 'M': {
                last_m = &at;
                // resolved promises that both records exist, so neither look-up can be null.
                mob_entry& m = *mobs_.find(r.arg1);
                room_entry& room = *rooms_.find(r.arg3);
                // A sentinel counts its own room, any other mobile the world.
                if ((m.m->act & act_sentinel) && r.arg1 != mob_vnum_midgaard_mayor) {
                    int count = 0;
                    for (long i : room.people)
                        if (mobiles_[size_t(i)].vnum == r.arg1) ++count;
                    // arg2 is the limit: with 1, the first mobile is made and a second 'M' for the
                    // same room makes none.
                    if (count >= r.arg2) {
                        last = false;
                        break;
                    }
                } else if (m.count >= r.arg2) {
                    last = false;
                    break;
                }
                mobiles_.push_back({r.arg1, r.arg3, {}});
                mob = long(mobiles_.size() - 1);
                room.people.push_back(mob);
                // Sentinels are counted here too, though their own limit looks at the room alone.
                ++m.count;
                last = true;
                break;
            }
            case 'O': {
                // Compares with the last 'M' even when it made no mobile. The trap is reported
                // before the floor is looked at, so also for an object that is not made again.
                const bool elsewhere = last_m && last_m->r->arg3 != r.arg3;
                if (elsewhere) level_from_other_room(at, *last_m);
                auto& here = rooms_.find(r.arg3)->contents;
                // One object of a vnum on the floor is enough; arg2 plays no part. Objects dropped
                // by equip count as well.
                if (std::find(here.begin(), here.end(), r.arg1) != here.end()) {
                    last = false;
                    break;
                }
                const size_t o = create_object(r.arg1, at);
                objects_[o].level_elsewhere = elsewhere;
                here.push_back(r.arg1);
                last = true;
                break;
            }
            case 'P': {
                // The container must have been made before, in this area or an earlier one; -1
                // means that none was, and nothing is put in. One object of each vnum goes into a
                // container.
                const long to = objs_.find(r.arg3)->newest;
                if (to < 0 || std::count(objects_[size_t(to)].contents.begin(), objects_[size_t(to)].contents.end(),
                                         r.arg1) > 0) {
                    last = false;
                    break;
                }
                const size_t container = size_t(to);
                const size_t o = create_object(r.arg1, at);
                // Handed on from container to content, so an object inside a bag inside a chest
                // still shows where its level came from.
                objects_[o].level_elsewhere = objects_[container].level_elsewhere;
                objects_[container].contents.push_back(r.arg1);
                if (objects_[o].level_elsewhere) container_level_from_other_room(at);
                last = true;
                break;
            }
            case 'G':
            case 'E': {
                // Catches objects with no mobile to take them. Of three 'G' before any 'M', the
                // first finds last true and is logged, and the next two are traps. When an 'M'
                // came but made nothing, last is false and they fall through to the plain skip
                // below.
                if (mob < 0 && (last || !last_m)) {
                    give_to_no_one(at, last ? world_verdict::logged : world_verdict::trap, last_m != nullptr);
                    last = false;
                    break;
                }
                // The 'M' or another reset before it made nothing, so this one is passed over too,
                // and last stays false for those that follow.
                if (!last) break;
                const size_t o = create_object(r.arg1, at);
                mobile_made& carrier = mobiles_[size_t(mob)];
                // Must come before equip, which counts on finding the new object in the list: with
                // its wear_loc still -1, it is what a wear location of -1 matches.
                carrier.carrying.push_back(o);
                if (r.letter == 'E') equip(carrier, o, at);
                last = true;
                break;
            }
            case 'D': {
                const world_room& room = *rooms_.find(r.arg1)->r;
                // The room is known to exist, but load_reset lets a bad direction or a missing
                // exit through, so both are tested again before last is touched.
                if (r.arg2 < 0 || r.arg2 > 5 || !room.exits[size_t(r.arg2)].present) break;
                // A door that is set makes last true even after an 'M' that made nothing, so a 'G'
                // behind it goes to the mobile made earlier.
                last = true;
                break;
            }
            default:
                break;
            }
        }
    }

    // A 'G' or 'E' while the area has made no mobile yet: the game logs the
    // first of a row of them and passes over the rest without a word.
    void give_to_no_one(const area_run::reset_at& at, world_verdict verdict, bool after_m) {
        const world_reset& r = *at.r;
        world_problem p = problem("reset-give-without-mob", verdict, file_name(at.file), r.line);
        p.message = "reset '" + std::string(1, r.letter) + "' of object " + num(r.arg1) +
                    (after_m ? " comes after an 'M' that made no mobile, and no other 'M' of its area made one before"
                             : " comes before any 'M' of its area") +
                    ": the game gives it to no one";
        // Only the logged case quotes the game; the other is a trap precisely because the game
        // says nothing.
        if (verdict == world_verdict::logged) {
            p.game_says = "Reset_area: 'E' or 'G': null mob for vnum " + num(r.arg1) + ".";
            p.message += logs(p.game_says);
        } else {
            p.message += ", without a word";
        }
        p.records = {reset_ref(r.letter, at.position), object_ref(r.arg1)};
        emit(std::move(p));
    }

    // An object whose level the game takes from the mobile of the last 'M',
    // which stands in another room.
    void level_from_other_room(const area_run::reset_at& at, const area_run::reset_at& m) {
        const world_reset& r = *at.r;
        world_problem p = problem("reset-level-other-room", world_verdict::trap, file_name(at.file), r.line);
        // The line of the 'M' is given only when it stands in the same file, since an area's
        // resets can come from several files and a bare number would mislead.
        p.message = "reset 'O' of object " + num(r.arg1) + " in room " + num(r.arg3) + " takes its level from mobile " +
                    num(m.r->arg1) + " of the 'M' before it" +
                    (m.file == at.file && m.r->line ? " (line " + num(m.r->line) + ")" : std::string()) +
                    ", which stands in room " + num(m.r->arg3);
        p.records = {reset_ref(r.letter, at.position), object_ref(r.arg1), mobile_ref(m.r->arg1)};
        emit(std::move(p));
    }

    // A 'P' whose object takes the level of its container, which took it
    // from the mobile of an 'M' in another room.
    void container_level_from_other_room(const area_run::reset_at& at) {
        world_problem p = problem("reset-level-other-room", world_verdict::trap, file_name(at.file), at.r->line);
        p.message = "reset 'P' of object " + num(at.r->arg1) + " into object " + num(at.r->arg3) +
                    " takes its container's level, which came from a mobile in another room";
        p.records = {reset_ref(at.r->letter, at.position), object_ref(at.r->arg1)};
        emit(std::move(p));
    }

    // There are three ways out: the place is taken and the object stays carried, the mobile's
    // alignment forbids it and the object drops, or it is worn. Applies are checked only for an
    // object that is worn.
    void equip(mobile_made& carrier, size_t o, const area_run::reset_at& at) {
        const world_reset& r = *at.r;
        const mob_entry& m = *mobs_.find(carrier.vnum);
        const std::string& name = m.m->keywords;
        for (size_t c : carrier.carrying)
            if (objects_[c].wear_loc == r.arg3) {
                // Location -1 matches the object itself, which is in the list but not yet worn. It
                // is told apart here because no place was taken by an earlier reset.
                const bool none = r.arg3 == -1;
                world_problem p = problem(none ? "equip-no-location" : "equip-slot-taken", world_verdict::logged,
                                          file_name(at.file), r.line);
                p.game_says = "Equip_char: " + name + " already equipped at " + num(r.arg3) + ".";
                p.message = none ? "reset 'E' of object " + num(r.arg1) + " has wear location -1: mobile " +
                                       num(carrier.vnum) + " only carries it" + logs(p.game_says)
                                 : "reset 'E' puts object " + num(r.arg1) + " on mobile " + num(carrier.vnum) +
                                       " at wear location " + num(r.arg3) + wear_name(r.arg3) +
                                       ", which an earlier reset filled: the mobile only carries it" +
                                       logs(p.game_says);
                p.records = {reset_ref(r.letter, at.position), object_ref(r.arg1), mobile_ref(carrier.vnum)};
                emit(std::move(p));
                return;
            }
        const obj_entry& obj = *objs_.find(r.arg1);
        // The bounds belong to evil and good: -350 and below is evil, 350 and above is good, and
        // -349 to 349 is neutral.
        const int align = m.m->alignment;
        if (((obj.extra_flags & item_anti_evil) && align <= -350) || ((obj.extra_flags & item_anti_good) && align >= 350) ||
            ((obj.extra_flags & item_anti_neutral) && align > -350 && align < 350)) {
            // Zapped: the object drops to the floor.
            carrier.carrying.erase(std::find(carrier.carrying.begin(), carrier.carrying.end(), o));
            // On the floor it counts for later resets: an 'O' of the same object in this room will
            // make none.
            rooms_.find(carrier.room)->contents.push_back(r.arg1);
            return;
        }
        objects_[o].wear_loc = r.arg3;
        // The game's list of applies is the file's, last first.
        for (auto it = obj.o->apply_locations.rbegin(); it != obj.o->apply_locations.rend(); ++it) {
            if (std::find(vocabulary_.apply_locations.begin(), vocabulary_.apply_locations.end(), *it) !=
                vocabulary_.apply_locations.end())
                continue;
            // One problem for each unknown location, so an object with two of them gives two for
            // every mobile that wears it.
            world_problem p = problem("affect-bad-location", world_verdict::logged, file_name(at.file), r.line);
            p.game_says = "Affect_modify: unknown location " + num(*it) + " on " + name + ".";
            p.message = "reset 'E' equips mobile " + num(carrier.vnum) + " with object " + num(r.arg1) +
                        ", which applies to location " + num(*it) + ", which the game does not have" + logs(p.game_says);
            p.records = {reset_ref(r.letter, at.position), object_ref(r.arg1)};
            emit(std::move(p));
        }
    }

    static std::string wear_name(int loc) {
        // The code is tested before the table is read; one with no name adds nothing to the
        // message. Code 16 gives " (wielded)".
        return loc >= 0 && loc < 19 ? std::string(" (") + wear_location_names[loc] + ")" : std::string();
    }

    // ---- the traps the game says nothing about ----

    void static_traps() {
        // Looks at every resolved reset, whether or not the first reset got to carry it out, so a
        // fault hidden behind an 'M' that reached its limit still shows.
        for (const area_run& area : areas_) {
            for (const area_run::reset_at& at : area.resets) {
                const world_reset& r = *at.r;
                if (!at.resolved) continue;
                const std::string& file = file_name(at.file);
                const world_ref self = reset_ref(r.letter, at.position);
                // -1 is left to equip, which reports it under an id of its own.
                if (r.letter == 'E' && r.arg3 != -1) wear_trap(at);
                if (r.letter == 'P') {
                    const world_object& to = *objs_.find(r.arg3)->o;
                    // Corpses hold things too, so both corpse types count as containers here.
                    if (to.item_type != item_container && to.item_type != item_corpse_npc &&
                        to.item_type != item_corpse_pc) {
                        world_problem p = problem("put-into-non-container", world_verdict::trap, file, r.line);
                        p.message = "reset 'P' puts object " + num(r.arg1) + " into object " + num(r.arg3) +
                                    ", which is not a container (item type " + num(to.item_type) + ")";
                        p.records = {self, object_ref(r.arg3)};
                        emit(std::move(p));
                    }
                }
            }
        }
        key_traps();
        block_traps();
    }

    void wear_trap(const area_run::reset_at& at) {
        const world_reset& r = *at.r;
        const world_object& o = *objs_.find(r.arg1)->o;
        std::string why;
        // Must be settled first, as the tests below read both tables with this location.
        if (r.arg3 < 0 || r.arg3 >= 19) {
            why = "wear location " + num(r.arg3) + ", which the game does not have";
        } else if (r.arg3 == 0 ? o.item_type != item_light : !(o.wear_flags & wear_flag_for[r.arg3])) {
            // The light is judged by item type and the rest by wear flag: location 16 needs 8192,
            // so an object with wear flags 16385 lacks it and is reported.
            why = std::string("the ") + wear_location_names[r.arg3] + " (" + num(r.arg3) + "), but " +
                  (r.arg3 == 0 ? "it is no light (item type " + num(o.item_type) + ")"
                               : "its wear flags (" + num(o.wear_flags) + ") lack " + num(wear_flag_for[r.arg3]));
        } else {
            return;
        }
        world_problem p = problem("equip-wrong-location", world_verdict::trap, file_name(at.file), r.line);
        p.message = "reset 'E' puts object " + num(r.arg1) + " on " + why;
        p.records = {reset_ref(r.letter, at.position), object_ref(r.arg1)};
        emit(std::move(p));
    }

    void key_traps() {
        for (size_t f = 0; f < files_.size(); ++f) {
            const area_facts* a = files_[f];
            if (!a) continue;
            for (const world_object& o : a->objects) {
                // The third value is read as a key only for containers, and the item type is
                // tested before it is used. Keys of 0 or below mean no key.
                const int key = o.values[2];
                // The key may be defined in any file, before or after this one, so no order is
                // checked here.
                if (o.item_type != item_container || key <= 0 || anywhere(world_ref_kind::object, key) ||
                    unknowable(world_ref_kind::object, key))
                    continue;
                world_problem p = problem("container-missing-key", world_verdict::trap, a->file, o.line);
                p.message = "object " + num(o.vnum) + " has key " + num(key) + ", which no area defines";
                p.records = {object_ref(o.vnum), object_ref(key)};
                emit(std::move(p));
            }
            for (const world_room& r : a->rooms)
                for (int d = 0; d < 6; ++d) {
                    const world_exit& x = r.exits[size_t(d)];
                    if (!x.present || x.key <= 0 || anywhere(world_ref_kind::object, x.key) ||
                        unknowable(world_ref_kind::object, x.key))
                        continue;
                    world_problem p = problem("exit-missing-key", world_verdict::trap, a->file, exit_line(r, d));
                    p.message = "room " + num(r.vnum) + " " + direction_names[d] + " exit has key " + num(x.key) +
                                ", which no area defines";
                    p.records = {exit_ref(r.vnum, d), object_ref(x.key)};
                    emit(std::move(p));
                }
        }
    }

    // Records in a vnum block outside their area's own: the blocks next to
    // the one where the file has most records, as long as it has records
    // in each, and no other file has more records in them.
    void block_traps() {
        std::unordered_map<int, std::vector<std::pair<size_t, int>>> per_block;   // block -> (file, count)
        std::vector<std::unordered_map<int, int>> blocks_of(files_.size());
        auto count = [&](size_t f, int vnum) {
            // Negative vnums are left out, since their division by 100 would put some of them into
            // block 0.
            if (vnum >= 0) ++blocks_of[f][vnum / 100];
        };
        for (size_t f = 0; f < files_.size(); ++f) {
            const area_facts* a = files_[f];
            if (!a) continue;
            for (const world_mobile& m : a->mobiles) count(f, m.vnum);
            for (const world_object& o : a->objects) count(f, o.vnum);
            for (const world_room& r : a->rooms) count(f, r.vnum);
            // Done only after all the file's records are counted, so each file enters a block
            // once, with its full number.
            for (const auto& [block, n] : blocks_of[f]) per_block[block].push_back({f, n});
        }
        // The other file with most records in a block (the first in the
        // list among equals), and how many; (f, 0) when there is none.
        auto top_other = [&](int block, size_t f) {
            std::pair<size_t, int> best{f, 0};
            // Files are told apart by index, and the lower index wins a tie, which gives the same
            // answer on every run.
            for (const auto& [g, n] : per_block[block])
                if (g != f && (n > best.second || (n == best.second && g < best.first))) best = {g, n};
            return best;
        };
        for (size_t f = 0; f < files_.size(); ++f) {
            const area_facts* a = files_[f];
            if (!a || blocks_of[f].empty()) continue;
            // The area's main block: where it has most rooms (most records,
            // when it has no room).
            std::unordered_map<int, int> rooms_in;
            for (const world_room& r : a->rooms)
                if (r.vnum >= 0) ++rooms_in[r.vnum / 100];
            const auto& weigh = rooms_in.empty() ? blocks_of[f] : rooms_in;
            int main_block = 0, most = -1;
            // On a tie the lowest block wins. Without that rule the choice would hang on the order
            // of the unordered map.
            for (const auto& [block, n] : weigh)
                if (n > most || (n == most && block < main_block)) main_block = block, most = n;
            // The area's own range grows from the main block while the next block holds a record
            // of the file. With the main block at 30 and records in 29, 31 and 35, it is 29 to 31
            // and 35 lies outside.
            int low = main_block, high = main_block;
            while (blocks_of[f].count(low - 1)) --low;
            while (blocks_of[f].count(high + 1)) ++high;
            struct first_record {
                long line = 0;
                world_ref ref;
                int count = 0;
            };
            std::unordered_map<int, first_record> outside;
            auto note = [&](int vnum, long line, world_ref ref) {
                const int block = vnum / 100;
                // A block in the range is still noted when another file has more records there;
                // with equal numbers it stays this file's own.
                if (vnum < 0 || ((block >= low && block <= high) && top_other(block, f).second <= blocks_of[f][block]))
                    return;
                first_record& fr = outside[block];
                // Keeps the record on the lowest line as the one to name, since mobiles, objects
                // and rooms come in turn and not by line. count goes up for every record of the
                // block, named or not.
                if (fr.count++ == 0 || (line > 0 && line < fr.line)) fr.line = line, fr.ref = ref;
            };
            for (const world_mobile& m : a->mobiles) note(m.vnum, m.line, mobile_ref(m.vnum));
            for (const world_object& o : a->objects) note(o.vnum, o.line, object_ref(o.vnum));
            for (const world_room& r : a->rooms) note(r.vnum, r.line, room_ref(r.vnum));
            std::vector<int> order;
            for (const auto& [block, fr] : outside) order.push_back(block);
            // The map has no fixed order, so sorting makes the reports come out by block number.
            std::sort(order.begin(), order.end());
            for (int block : order) {
                const first_record& fr = outside[block];
                world_problem p = problem("vnum-outside-area", world_verdict::trap, a->file, fr.line);
                // For a single block 30 this reads block 30 (3000-3099); for 30 to 31 it reads
                // blocks 30 to 31 (3000-3199).
                const std::string own = low == high ? "block " + num(low) + " (" + num(low * 100L) + "-" +
                                                          num(low * 100L + 99) + ")"
                                                    : "blocks " + num(low) + " to " + num(high) + " (" +
                                                          num(low * 100L) + "-" + num(high * 100L + 99) + ")";
                p.message = std::string(kind_word(fr.ref.kind)) + " " + num(fr.ref.vnum) +
                            (fr.count > 1 ? " and " + num(fr.count - 1) + " more of this file's records are"
                                          : " is") +
                            " in vnum block " + num(block);
                // Asked again for the message; when no other file uses the block, theirs is 0 and
                // o is this file itself, so o is named only after theirs or the range has been
                // tested.
                const auto [o, theirs] = top_other(block, f);
                if (block >= low && block <= high)
                    p.message += ", which " + file_name(o) + " uses more (" + num(theirs) + " records against " +
                                 num(blocks_of[f][block]) + ")";
                else
                    p.message += ", outside the area's own " + own +
                                 (theirs > 0 ? "; " + file_name(o) + " uses that block" : std::string());
                p.records = {fr.ref};
                emit(std::move(p));
            }
        }
    }

    const world_list& list_;
    const std::vector<const area_facts*>& files_;
    const world_vocabulary& vocabulary_;
    world_check_result result_;
    string_space strings_;
    bool strings_full_ = false;

    // Vnum blocks of files that were not read to their end; unknowable keeps references into them
    // from being reported.
    std::unordered_set<int> unread_blocks_;
    record_table<mob_entry> mobs_;
    record_table<obj_entry> objs_;
    record_table<room_entry> rooms_;
    long room_seq_ = 0;
    bool area_seen_ = false;
    std::vector<area_run> areas_;
    // Gets one name with each entry of areas_, so its last element belongs to the area now open;
    // load_recall quotes it.
    std::vector<std::string> area_names_;

    // The first reset.
    std::vector<object_made> objects_;
    // Only added to, like objects_, so the indexes kept in rooms and in reset_area stay valid
    // through the whole first reset.
    std::vector<mobile_made> mobiles_;
};

}  // namespace

world_check_result check_world(const world_list& list, const std::vector<const area_facts*>& files,
                               const world_vocabulary& vocabulary) {
    // A new boot for each call, so no state is left from one check to the next.
    return boot(list, files, vocabulary).run();
}

// ---- references among files checked one by one ----

std::vector<world_problem> check_references(const std::vector<const area_facts*>& files) {
    // Gathers all vnums before any reference is tested, so the order of files and sections does
    // not matter here, unlike in the boot. Duplicates vanish in the sets and are not reported.
    std::unordered_set<int> mobs, objs, rooms, own_blocks;
    for (const area_facts* a : files) {
        if (!a) continue;
        for (const world_mobile& m : a->mobiles) mobs.insert(m.vnum), own_blocks.insert(m.vnum / 100);
        for (const world_object& o : a->objects) objs.insert(o.vnum), own_blocks.insert(o.vnum / 100);
        for (const world_room& r : a->rooms) rooms.insert(r.vnum), own_blocks.insert(r.vnum / 100);
    }
    size_t given = 0;
    for (const area_facts* a : files) given += a ? 1 : 0;
    const std::string lacks = given > 1 ? ", which no file checked has" : ", which the file lacks";
    // For keys and exits a missing record counts only when its block is one the given files use;
    // otherwise it may belong to an area that was not handed in. With records only in block 30, an
    // exit to 3050 is checked and one to 4000 is not. Resets are checked without this test.
    auto own = [&](int vnum) { return vnum > 0 && own_blocks.count(vnum / 100); };
    std::vector<world_problem> out;
    auto add = [&](const area_facts& a, const char* id, long line, std::string message, std::vector<world_ref> records) {
        world_problem p;
        p.id = id;
        // Always a trap and never a stop: without the whole world it is not known whether the game
        // would fail.
        p.verdict = world_verdict::trap;
        p.file = a.file;
        p.line = line;
        p.message = std::move(message);
        p.records = std::move(records);
        out.push_back(std::move(p));
    };
    for (const area_facts* ap : files) {
        if (!ap) continue;
        const area_facts& a = *ap;
        for (size_t i = 0; i < a.resets.size(); ++i) {
            const world_reset& r = a.resets[i];
            const world_ref self = reset_ref(r.letter, int(i));
            // Tests one vnum of the reset against one set; the ids are those load_reset uses for
            // the same faults, so both checks name them alike.
            auto check = [&](const std::unordered_set<int>& set, const char* id, const char* word, int vnum,
                             world_ref record) {
                if (set.count(vnum)) return;
                add(a, id, r.line, std::string("reset '") + r.letter + "' names " + word + " " + num(vnum) + lacks,
                    {self, record});
            };
            switch (r.letter) {
            case 'M':
                check(mobs, "reset-missing-mob", "mobile", r.arg1, mobile_ref(r.arg1));
                check(rooms, "reset-missing-room", "room", r.arg3, room_ref(r.arg3));
                break;
            case 'O':
                check(objs, "reset-missing-obj", "object", r.arg1, object_ref(r.arg1));
                check(rooms, "reset-missing-room", "room", r.arg3, room_ref(r.arg3));
                break;
            case 'P':
                check(objs, "reset-missing-obj", "object", r.arg1, object_ref(r.arg1));
                check(objs, "reset-missing-obj", "object", r.arg3, object_ref(r.arg3));
                break;
            case 'G':
            case 'E': check(objs, "reset-missing-obj", "object", r.arg1, object_ref(r.arg1)); break;
            case 'D':
            case 'R': check(rooms, "reset-missing-room", "room", r.arg1, room_ref(r.arg1)); break;
            // Comment lines and unknown letters name no record and are passed over.
            default: break;
            }
        }
        for (const world_object& o : a.objects)
            if (o.item_type == item_container && own(o.values[2]) && !objs.count(o.values[2]))
                add(a, "container-missing-key", o.line, "object " + num(o.vnum) + " has key " + num(o.values[2]) + lacks,
                    {object_ref(o.vnum), object_ref(o.values[2])});
        for (const world_room& r : a.rooms)
            for (int d = 0; d < 6; ++d) {
                const world_exit& x = r.exits[size_t(d)];
                // Falls back to the line of the room when the exit's own line is not known.
                const long line = x.line ? x.line : r.line;
                const std::string exit = "room " + num(r.vnum) + " " + direction_names[d] + " exit ";
                if (own(x.to_room) && !rooms.count(x.to_room))
                    add(a, "exit-missing-room", line, exit + "leads to room " + num(x.to_room) + lacks,
                        {exit_ref(r.vnum, d), room_ref(x.to_room)});
                if (own(x.key) && !objs.count(x.key))
                    add(a, "exit-missing-key", line, exit + "has key " + num(x.key) + lacks,
                        {exit_ref(r.vnum, d), object_ref(x.key)});
            }
    }
    return out;
}
