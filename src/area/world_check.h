// The world check: a world of area files as the game boots it.
//
// The game does not read one area file: it boots a world, the files its
// AREA.LST names, in that order, and stops the whole game for a fault in any
// of them. This engine takes each file as the game sees it (area_facts: its
// sections, records, resets, shops, specials and strings, in file order,
// with the line of each) and reproduces that boot:
//
//  1. The files in AREA.LST order, each section in file order. A vnum
//     defined twice, a reset, shop or special that names a record no file
//     before it (or no earlier section of its own file) defines, a 'D'
//     reset on an exit without a door, and the rest of what the game's
//     loaders refuse stop the boot; a bad race, an invisible light or a
//     #RECALL below 1 are logged as BUG lines. The strings are counted into
//     the game's fixed string space as the game shares them.
//  2. Fix_exits, in the order of the game's room hash table: an exit to a
//     missing room stops the boot; an exit whose way back leads elsewhere
//     is logged.
//  3. The first reset of every area, run as the game runs it (mobile
//     counts, sentinels, what each mobile carries and wears, what lies in
//     each room and container): what it logs.
//
// Beside what the game does, it reports the builder's traps: what the game
// takes without a word but that does not play as meant (one-way exits, an
// 'E' on a wear location the object does not fit, a 'P' into something that
// is not a container, ...).
//
// Every problem names the file and line a builder should go to, and the
// records it is about, so that a screen can open the form of the record.
// The engine knows nothing of the editor's model or of files: the facts are
// filled by whoever read the files (an adapter over the model), and a file
// that was not read at all is simply absent from the list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// ---- what the game makes of a problem ----

enum class world_verdict : uint8_t {
    stops,     // the game refuses to boot, and names the fault in its log
    crashes,   // the game crashes, naming nothing
    hangs,     // the game hangs while it reports the fault
    logged,    // the game boots, and logs a BUG line
    trap,      // the game says nothing, but the area does not play as meant
};

// True for the verdicts that end the boot.
constexpr bool stops_boot(world_verdict v) {
    return v == world_verdict::stops || v == world_verdict::crashes || v == world_verdict::hangs;
}

// A record a problem is about.
enum class world_ref_kind : uint8_t { mobile, object, room, exit, reset, shop, special, section, list_entry };

struct world_ref {
    world_ref_kind kind = world_ref_kind::mobile;
    int vnum = 0;          // mobile, object, room; the room of an exit; the keeper of a shop; a special's mobile
    int direction = -1;    // exit: 0 north ... 5 down
    int position = -1;     // reset: its place among the resets of its file (from 0, comments not counted);
                           // list_entry: its place in AREA.LST (from 0)
    char letter = 0;       // reset: its letter
};

world_ref mobile_ref(int vnum);
world_ref object_ref(int vnum);
world_ref room_ref(int vnum);
world_ref exit_ref(int room, int direction);
world_ref reset_ref(char letter, int position);

struct world_problem {
    std::string id;            // stable, e.g. "reset-missing-mob"
    world_verdict verdict = world_verdict::stops;
    std::string file;          // the area file (its area_facts::file), or the list file
    long line = 0;             // where a builder should go; 0 when not known
    std::string message;       // for a builder: what is wrong and what the game makes of it
    std::string game_says;     // the game's own log message ("" when it says nothing)
    std::vector<world_ref> records;
};

// ---- one area file as the game sees it ----

enum class world_section_kind : uint8_t {
    area, helps, recall, mobiles, objects, rooms, resets, shops, specials,
    end,       // "#$"
    unknown,   // any other name (the game stops at it; #GAMES is one)
};

// A '~'-ended string as the game keeps it: in its string space, once for
// every distinct text. `length` counts the bytes of the game's text (every
// line end made "\n\r", no other CR); 0 is the empty string, which costs
// nothing. Two strings are the same text when all three fields agree.
struct world_string {
    uint64_t rest_hash = 0;    // of the game's text after its first byte
    uint32_t length = 0;
    unsigned char first = 0;   // the first byte of the game's text
};

// The string the game makes of a field: `text` from its first non-blank
// byte, then `ending`, the blanks and line ends that stood between it and
// the '~' (line ends given as '\n', CRs before them already dropped).
world_string game_string(std::string_view text, std::string_view ending = {});
// The same string's text as the game holds it.
std::string game_text(std::string_view text, std::string_view ending = {});

// The strings of a record: [begin, end) of area_facts::strings.
struct world_strings {
    uint32_t begin = 0, end = 0;
};

struct world_section {
    world_section_kind kind = world_section_kind::unknown;
    std::string name;          // the word after '#', as the file has it
    long line = 0;
    int recall = 0;            // #RECALL: its number
    std::string area_name;     // #AREA: the name as the game holds it (for its log)
    world_strings strings;     // #AREA: its name
};

struct world_help {
    int section = -1;          // index into area_facts::sections
    world_strings strings;     // keywords, text
};

struct world_mobile {
    int vnum = 0;
    long line = 0;             // its "#vnum"
    long race_line = 0;        // the line of its race; 0: its "#vnum" line
    int section = -1;
    std::string keywords;      // the game names a mobile by them in its log
    std::string race;
    uint32_t act = 0;          // action flags
    int alignment = 0;
    world_strings strings;     // keywords, short, long, look, race: as the game reads them
};

struct world_object {
    int vnum = 0;
    long line = 0;
    long type_line = 0;        // the line of its item type and flags; 0: its "#vnum" line
    int section = -1;
    int item_type = 0;
    uint32_t extra_flags = 0;
    uint32_t wear_flags = 0;
    std::array<int, 4> values{};
    std::vector<int> apply_locations;   // in file order
    world_strings strings;     // keywords, short, long, action, the four values, extra descriptions
};

struct world_exit {
    bool present = false;      // a "Dn" in the room
    int to_room = 0;           // 0 or less: leads nowhere
    int locks = 0;             // the door word: 1 to 8 make a door
    int key = 0;
    long line = 0;             // its "Dn"
};

struct world_room {
    int vnum = 0;
    long line = 0;
    int section = -1;
    std::array<world_exit, 6> exits{};
    world_strings strings;     // name, description, each exit's description and keywords, extra descriptions
};

struct world_reset {
    char letter = 0;
    int arg1 = 0, arg2 = 0, arg3 = 0;
    long line = 0;
    int section = -1;
};

struct world_shop {
    int keeper = 0;
    long line = 0;
    int section = -1;
};

struct world_special {
    char letter = 'M';
    int vnum = 0;
    std::string function;
    long line = 0;
    int section = -1;
};

struct area_facts {
    std::string file;          // as problems name it
    std::vector<world_section> sections;   // in file order, up to "#$"
    std::vector<world_string> strings;
    // Each in file order, each with the section it stands in.
    std::vector<world_help> helps;
    std::vector<world_mobile> mobiles;
    std::vector<world_object> objects;
    std::vector<world_room> rooms;
    std::vector<world_reset> resets;
    std::vector<world_shop> shops;
    std::vector<world_special> specials;
    // What reading the file met that the facts above cannot show (a fault
    // that stopped the reader, mapped to what the game makes of it), in
    // file order. A problem that stops the boot ends the facts: the file
    // was read up to its line only.
    std::vector<world_problem> read_problems;
    // The file was read to its end ("#$"); false after a reader fault.
    bool complete = true;
};

// ---- the world ----

// One name of AREA.LST.
struct world_list_entry {
    std::string name;
    long line = 0;
    std::string open_error;    // why the file cannot be opened ("" when it can)
};

struct world_list {
    std::string file = "AREA.LST";   // as problems name it
    bool made = false;               // no AREA.LST: every area file, sorted, as a boot script makes one
    std::vector<world_list_entry> entries;
    bool ended = true;               // a '$' ends the list
    long last_line = 0;              // the last line that holds a name
};

// What the game knows, by name or code.
struct world_vocabulary {
    std::vector<std::string> races;               // in the game's order (a race is found by its start)
    std::vector<std::string> special_functions;   // compared without regard to case
    std::vector<int> item_types;                  // those the game makes objects of
    std::vector<int> apply_locations;
    long string_space = 1600000;                  // MAX_STRING
};

// The Envy 2.0 game's own tables.
world_vocabulary envy_vocabulary();

struct world_check_result {
    // In the order of the boot: the first that stops it is what the game
    // names when it refuses the world.
    std::vector<world_problem> problems;
    static constexpr size_t npos = size_t(-1);
    size_t first_stop = npos;          // index into problems; npos when the world boots
    long strings_used = 0;             // bytes of the game's string space the world uses
};

// Boots the world: `files` parallel to list.entries, each null when it
// could not be opened or read at all.
world_check_result check_world(const world_list& list, const std::vector<const area_facts*>& files,
                               const world_vocabulary& vocabulary = envy_vocabulary());

// The problems of one file (area or list file), in boot order.
std::vector<const world_problem*> problems_of(const world_check_result& result, std::string_view file);

// ---- references among files that are not a world ----

// For files checked one by one (not as a world): the resets that name a
// mobile, object or room, and the exits and keys into the files' own vnum
// blocks that lead to a record, that none of `files` defines. Traps, each
// with the file's own id (reset-missing-mob, exit-missing-room, ...). With
// one file the message says "the file lacks"; with more, "no file checked
// has".
std::vector<world_problem> check_references(const std::vector<const area_facts*>& files);
