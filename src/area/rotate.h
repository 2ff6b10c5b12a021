// Turning an area: its rooms' compass exits turned by a quarter, a half or
// three quarters, or mirrored east-west.
//
// A turn moves each compass exit of every room of the area, with all it
// holds (destination, key, door type, keywords, description, even the line
// it was read from), to the turned direction; up and down stay. The door
// resets ('D') of the area's rooms follow their exits. Nothing else
// changes: the order of the resets, comment lines, string endings and
// every other field stay as they are, so that turning back gives the area
// it was, to the byte of its file.
//
// What the area cannot turn lies in other areas' files: exits from their
// rooms into this area, and door resets of theirs that name a room of this
// area. incoming_links lists them, from the world check's facts of those
// files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class area_class;
struct area_facts;

enum class area_turn {
    clockwise,           // north -> east -> south -> west -> north
    half,                // north <-> south, east <-> west
    counter_clockwise,   // north -> west -> south -> east -> north
    mirror_east_west,    // east <-> west; north and south stay
};

// The turn that takes `t` back.
area_turn inverse_turn(area_turn t);
// Where an exit of direction `d` goes in the turn; up, down and anything
// that is no direction stay as they are.
int turned_direction(area_turn t, int d);
// The turn's name as the editor shows it ("90\xF8 Clockwise", "180\xF8",
// ...: code page 437 text).
const char* turn_name(area_turn t);

struct turn_report {
    size_t rooms = 0;          // rooms turned
    size_t exits = 0;          // compass exits moved
    size_t door_resets = 0;    // door resets whose direction changed
};

// Turns every room of the area and the door resets of its rooms. One pass
// over the rooms and one over the resets.
turn_report turn_area(area_class& area, area_turn t);

// The 'R' resets of the area's rooms that shuffle only the first two or
// three exits (north and east, and south): no turn keeps that set, so after
// one they shuffle other exits than before.
size_t partial_shuffles(const area_class& area);

// ---- what lies outside the area ----

// A link from another area's file to a room of this area.
struct incoming_link {
    enum class kind { exit, door_reset };
    kind what = kind::exit;
    std::string file;    // the other area's file, as its facts name it
    long line = 0;       // of its "D" line or its reset; 0 when not known
    int room = 0;        // exit: the room it belongs to (in the other file); door reset: its room (arg1)
    int direction = 0;   // 0 north ... 5 down
    int to_room = 0;     // exit: its destination, a room of this area; door reset: 0
    int position = -1;   // door reset: its place among its file's resets (from 0, comments not counted)
};

// The exits of other files' rooms that lead to a room of `area`, and the
// door resets of other files that name a room of it, in the order of
// `world` and, within a file, of its rooms and resets. The facts of the
// area's own file (`own_file`, its name compared without regard to case
// or folder) are left out: the model stands for it. With `compass_only`,
// only links of the four compass directions, the ones a turn makes wrong.
std::vector<incoming_link> incoming_links(const area_class& area, const std::vector<const area_facts*>& world,
                                          std::string_view own_file, bool compass_only = false);

// The door resets among `links` that name an exit of `area` holding no door
// (no exit there, or a door word other than 1 to 8): the game refuses to
// boot a world with one of them. After a turn, the door resets of other
// files that the turn made wrong.
std::vector<incoming_link> door_resets_without_door(const area_class& area, const std::vector<incoming_link>& links);
