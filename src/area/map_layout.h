// The area map: rooms placed on a grid by their exits, the character picture
// of the part around one room, moving through it, and the layout of a whole
// area (the atlas) component by component.
//
// The map reads rooms through a map_source callback and includes nothing but
// the standard library, so it knows nothing of how an area keeps its rooms.
// A layout asks the source only for the rooms it places and for their exits'
// destinations, which keeps a screenful of a 30,000-room area a few hundred
// look-ups.
//
// Layout rules
// - Grid: north is y-1, east x+1, south y+1, west x-1. A layout holds one
//   level: it walks compass exits only. Up and down exits are marked on
//   their room; the rooms they reach start layouts of their own.
// - Walk: breadth first from the start room at (0,0). Each room's exits are
//   taken north, east, south, west; a destination not yet placed goes into
//   the neighbouring cell in that direction.
// - Collision: when that cell is taken, the room goes into the first free
//   cell among the next `map_push_limit` cells further in the same direction
//   (inside the window), and is marked displaced. When none is free it is
//   not placed from this room (another room may still reach it); a layout
//   lists such rooms in crowded_out(). Same input, same layout.
// - Window: only cells within reach_x columns and reach_y rows of the start
//   room are used; rooms beyond are not asked for.
// - Conflicts: a room is a conflict when it was displaced, or when one of
//   its exits disagrees: one-way (the destination has no exit back in the
//   opposite direction), back elsewhere (the destination's opposite exit
//   leads to a third room), or misplaced (a compass exit whose destination
//   is not in the neighbouring cell although that cell is inside the
//   window). Conflicting rooms are drawn, and marked, never left out.
// - Exits to vnums the source does not have (rooms of other areas) are
//   stubs labelled with the destination vnum.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// Exit directions, in the order of the area file.
enum map_dir : int { map_north = 0, map_east = 1, map_south = 2, map_west = 3, map_up = 4, map_down = 5 };
inline constexpr int map_dir_count = 6;
inline constexpr int map_compass_count = 4;   // north, east, south, west

int map_opposite(int dir);
// The grid step of a compass direction (0 for up and down).
int map_dx(int dir);
int map_dy(int dir);

// A door on an exit, with the state its door reset gives it.
enum class map_door : uint8_t { none, open, closed, locked };

struct map_exit {
    int to_room = 0;   // destination vnum; 0 or less: no exit
    map_door door = map_door::none;
};

// A room as the map sees it.
struct map_room {
    int vnum = 0;
    std::string title;   // bytes as in the area file
    map_exit exits[map_dir_count];
};

// Fills `out` with room `vnum` and returns true, or returns false when the
// area has no such room.
using map_source = std::function<bool(int vnum, map_room& out)>;

// The cells a layout may use, around its start room.
struct map_window {
    int reach_x = 6;   // columns left and right of the start room
    int reach_y = 6;   // rows above and below
    static map_window unbounded();
};

// How far a colliding room may be pushed along the walk direction.
inline constexpr int map_push_limit = 8;

// What an exit of a placed room leads to.
enum class map_link : uint8_t {
    none,        // no exit
    adjacent,    // the room in the neighbouring cell: drawn as a line
    elsewhere,   // a room of the area not in the neighbouring cell
    foreign,     // a vnum the area does not have: a labelled stub
    level,       // up or down to a room of the area
};

// Exit flags: how an exit disagrees with its destination.
enum : uint8_t {
    map_one_way = 1,          // no exit back in the opposite direction
    map_back_elsewhere = 2,   // the exit back leads to a third room
    map_misplaced = 4,        // not in the neighbouring cell, though that cell is in the window
};

struct map_link_info {
    int to_room = 0;
    map_link link = map_link::none;
    uint8_t flags = 0;
    map_door door = map_door::none;
    bool present() const { return link != map_link::none; }
};

// A placed room.
struct map_cell {
    int vnum = 0;
    std::string title;
    int x = 0;
    int y = 0;
    bool displaced = false;   // pushed away from the cell its walk wanted
    bool duplicate = false;   // (atlas) a later room with a vnum an earlier one has
    map_link_info exits[map_dir_count];

    bool conflict() const;
};

class map_layout {
public:
    int start() const { return start_; }
    bool empty() const { return rooms_.empty(); }
    // In walk order, the start room first.
    const std::vector<map_cell>& rooms() const { return rooms_; }
    const map_cell* find(int vnum) const;
    const map_cell* at(int x, int y) const;
    // Rooms the walk reached that found no free cell, in the order met.
    const std::vector<int>& crowded_out() const { return crowded_out_; }
    // The cells used (all 0 for an empty layout).
    int min_x() const { return min_x_; }
    int max_x() const { return max_x_; }
    int min_y() const { return min_y_; }
    int max_y() const { return max_y_; }

private:
    friend class map_layout_builder;
    int start_ = 0;
    std::vector<map_cell> rooms_;
    std::unordered_map<int, int> by_vnum_;
    std::unordered_map<uint64_t, int> by_cell_;
    std::vector<int> crowded_out_;
    int min_x_ = 0, max_x_ = 0, min_y_ = 0, max_y_ = 0;
};

// The level of `start` around it. An empty layout when the source has no
// room `start`.
map_layout lay_out_map(const map_source& source, int start, const map_window& window);

// ---- the character picture ----
//
// A room is a cell 8 characters wide and 2 rows high; cells are 11 columns
// and 3 rows apart, so exits run through a 3-column gap between cells beside
// each other and a 1-row gap between cells above each other.
//
//   row 1: the vnum (up to 6 digits; longer ones cut to 5 and '~'), then
//          '^' in column 7 for an up exit and 'v' in column 8 for a down exit;
//   row 2: the title's first 8 characters, or '!' and its first 7 when the
//          room is a conflict.
//
// Exit marks: '-' and '|' lines; a door in the middle of a line as '+' (open
// or no reset), '#' (closed), '=' (locked); a one-way exit as an arrowhead
// '>' '<' 'v' '^' on the side of the room it leads to (role conflict). An
// exit not drawn to its neighbour is a stub: when the next cell is free, a
// line to a label in it, "(3054)" for a room of another area, "[3054]" for a
// room of the area drawn elsewhere or not placed; else one character beside
// its room, '-' or ':'. Characters are CP437 bytes: the marks are ASCII,
// titles are the area's bytes with control bytes as blanks.
inline constexpr int map_cell_cols = 8;
inline constexpr int map_cell_rows = 2;
inline constexpr int map_pitch_x = 11;
inline constexpr int map_pitch_y = 3;

enum class map_role : uint8_t {
    blank,
    room,        // a room's vnum row
    title,       // a room's title row
    current,     // the highlighted room, both rows
    exit_line,
    door,
    conflict,    // a conflicting room, its '!', a one-way arrowhead, a misplaced stub
    updown,      // an up or down mark
    stub,        // an exit to another area: stub character and label
};

struct map_drawn_room {
    int vnum = 0;
    int col = 0;   // 0-based position of the cell's first character
    int row = 0;
};

struct map_picture {
    int cols = 0;
    int rows = 0;
    std::vector<unsigned char> chars;   // row by row
    std::vector<map_role> roles;
    std::vector<map_drawn_room> drawn;   // rooms drawn whole, in walk order

    unsigned char ch(int col, int row) const { return chars[static_cast<size_t>(row) * cols + col]; }
    map_role role(int col, int row) const { return roles[static_cast<size_t>(row) * cols + col]; }
    std::string row_text(int row) const;
    std::string text() const;   // all rows, each ended by "\n"
};

struct map_frame {
    int cols = 80;
    int rows = 25;
    int centre_x = 0;    // the grid cell drawn in the middle
    int centre_y = 0;
    int highlight = 0;   // vnum of the highlighted room (0: none)
};

map_picture draw_map(const map_layout& layout, const map_frame& frame);

// The cells drawn whole around the centre of a picture of this size, as
// offsets from the centre cell.
struct map_reach {
    int left, right, up, down;
};
map_reach map_visible_reach(int cols, int rows);

// One line about a placed room's exits, for a status line, e.g.
// "n 3005  e [3012]!  s (4012)  w 3003+  u 3100". A label as in the
// picture, then '+' '#' '=' for a door, '!' for a disagreeing exit.
std::string map_exit_summary(const map_cell& room);
// Why a placed room is a conflict, e.g. "displaced; one-way n; back elsewhere
// e; misplaced s"; "" for a room that is not.
std::string map_conflict_text(const map_cell& room);

// ---- moving through the map ----

// Where a key takes the highlight from placed room `from`: an arrow (north,
// east, south, west) to the room its exit that way leads to when the area
// has it (wherever it is drawn, or not drawn), else to the room drawn in the
// neighbouring cell; PgUp / PgDn (up, down) to the room its exit leads to.
// 0 when there is nowhere to go.
int map_step(const map_layout& layout, int from, int dir);

// The highlighted room and the layout around it. The layout stays while the
// highlight moves inside the picture's inner part; a move to a room near the
// edge, beyond it, or on another level lays the map out again around that
// room.
class map_view {
public:
    map_view(map_source source, int start, int cols = 80, int rows = 25, int margin = 2);

    int current() const { return current_; }
    const map_layout& layout() const { return layout_; }

    // An arrow or PgUp / PgDn, as map_step: false, and no change, when there
    // is nowhere to go.
    bool move(int dir);
    // Highlights room `vnum`, laid out around it; false when the area has no
    // such room (nothing changes).
    bool go_to(int vnum);
    // Lays the map out again around the highlighted room (the area changed);
    // false, and the old layout kept, when the area no longer has it.
    bool refresh();

    map_picture picture() const;

private:
    map_window window() const;
    bool comfortable(const map_cell& c) const;

    map_source source_;
    int cols_, rows_, margin_;
    int current_;
    map_layout layout_;
};

// ---- the atlas: every room of an area ----

struct map_component {
    int level = 0;   // 0 for the start room's level, +1 a level up, -1 down
    map_layout layout;
};

struct map_atlas {
    // In the order laid out: the start room's component, then those reached
    // from it by up and down, then those of rooms not yet placed, lowest
    // vnum first.
    std::vector<map_component> components;
};

// Lays out all `rooms`, starting at `start` (the lowest vnum when 0 or not
// among them). Every room appears exactly once: a room with a vnum an earlier
// room has gets a component of its own, marked duplicate.
map_atlas lay_out_atlas(const std::vector<map_room>& rooms, int start = 0);
