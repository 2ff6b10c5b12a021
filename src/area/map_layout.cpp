// The area map: the layout walk, the character picture, moving through the
// map and the atlas. The rules are in map_layout.h.
#include "area/map_layout.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <unordered_set>
#include <utility>

namespace {

// Both tables are indexed by direction in the order of dir_letters. y grows southwards, so north
// is -1, and up and down have no step because they leave the plane.
constexpr int step_x[map_dir_count] = {0, 1, 0, -1, 0, 0};
constexpr int step_y[map_dir_count] = {-1, 0, 1, 0, 0, 0};
constexpr char dir_letters[map_dir_count + 1] = "neswud";

uint64_t cell_key(int x, int y) {
    // Both halves go through uint32_t first, or a negative y would sign-extend over the x half.
    // Cell (-1, 2) becomes 0xFFFFFFFF00000002.
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

// Every room a layout asks for, fetched from the source once.
class room_cache {
public:
    // Only a reference is kept, so the source must outlive the cache.
    explicit room_cache(const map_source& source) : source_(source) {}

    // Null for a vnum the source does not have.
    const map_room* get(int vnum) {
        if (vnum <= 0) return nullptr;
        // The null entry goes in before the source is asked, so a vnum that turns out to be absent
        // is remembered as well and not asked for again.
        auto [it, fresh] = index_.try_emplace(vnum, nullptr);
        if (fresh) {
            map_room r;
            if (source_(vnum, r)) {
                // The vnum asked for overrides whatever the source wrote, so that a room's vnum
                // agrees with its key here and in the layout's indexes.
                r.vnum = vnum;
                rooms_.push_back(std::move(r));
                // The index holds pointers into rooms_, which is why that is a deque: push_back
                // leaves its existing elements where they are, while a vector could move them.
                it->second = &rooms_.back();
            }
        }
        return it->second;
    }

private:
    const map_source& source_;
    std::unordered_map<int, const map_room*> index_;
    std::deque<map_room> rooms_;   // stable addresses
};

}  // namespace

int map_opposite(int dir) {
    static constexpr int opposite[map_dir_count] = {map_south, map_west, map_north, map_east, map_down, map_up};
    // A direction out of range comes back unchanged instead of indexing past the table.
    return dir >= 0 && dir < map_dir_count ? opposite[dir] : dir;
}
int map_dx(int dir) { return dir >= 0 && dir < map_dir_count ? step_x[dir] : 0; }
int map_dy(int dir) { return dir >= 0 && dir < map_dir_count ? step_y[dir] : 0; }

map_window map_window::unbounded() {
    // Far beyond any area, and far from overflowing a coordinate.
    return {1 << 28, 1 << 28};
}

bool map_cell::conflict() const {
    // These two concern the room's own place. The loop below also covers the up and down exits,
    // which can be one-way too.
    if (displaced || duplicate) return true;
    for (const map_link_info& e : exits)
        if (e.flags) return true;
    return false;
}

const map_cell* map_layout::find(int vnum) const {
    auto it = by_vnum_.find(vnum);
    return it == by_vnum_.end() ? nullptr : &rooms_[it->second];
}

const map_cell* map_layout::at(int x, int y) const {
    auto it = by_cell_.find(cell_key(x, y));
    return it == by_cell_.end() ? nullptr : &rooms_[it->second];
}

// ---- the layout walk ----

class map_layout_builder {
public:
    // `taken`, when set, names rooms placed elsewhere already (the atlas's
    // earlier components): they are not placed again.
    map_layout_builder(room_cache& cache, const map_window& window, std::function<bool(int)> taken = {})
        : cache_(cache), window_(window), taken_(std::move(taken)) {}

    map_layout build(int start) {
        // Walks breadth first from the start room at (0,0), then links all exits in a second pass.
        // The result is moved out of the builder, so a builder serves for one build only.
        map_layout& l = layout_;
        l.start_ = start;
        const map_room* first = cache_.get(start);
        // An unknown or already taken start gives a layout without rooms, though its start is
        // still set.
        if (!first || is_taken(start)) return std::move(l);
        place(*first, 0, 0, false);
        std::unordered_set<int> crowded;
        // The placed rooms are the walk's queue.
        for (size_t i = 0; i < l.rooms_.size(); ++i) {
            // Copied, not referenced: place() appends to rooms_ and may move its elements while
            // this room's exits are still being walked.
            const int x = l.rooms_[i].x, y = l.rooms_[i].y;
            const map_room& from = *cache_.get(l.rooms_[i].vnum);
            // Up and down are not followed, as they have no cell in this plane; link() marks them
            // as level.
            for (int d = 0; d < map_compass_count; ++d) {
                const int to = from.exits[d].to_room;
                // The first exit to reach a room decides its cell; later exits to it are only
                // judged in link().
                if (to <= 0 || l.by_vnum_.count(to) || is_taken(to)) continue;
                const map_room* room = cache_.get(to);
                if (!room) continue;
                int wx = x + step_x[d], wy = y + step_y[d];
                // A room whose natural cell is beyond the window is skipped without being listed
                // as crowded out.
                if (!inside(wx, wy)) continue;
                bool placed = false;
                // k = 0 tries the natural cell, and each further try moves one cell on in the same
                // direction. Going east from (2,0) with (3,0) occupied, the next try is (4,0), and
                // a room put there counts as displaced. The search ends at the push limit or the
                // window's edge.
                for (int k = 0; k <= map_push_limit && inside(wx, wy); ++k) {
                    if (!l.by_cell_.count(cell_key(wx, wy))) {
                        place(*room, wx, wy, k > 0);
                        placed = true;
                        break;
                    }
                    wx += step_x[d];
                    wy += step_y[d];
                }
                // The set keeps a room that several exits fail to place from being listed twice.
                if (!placed && crowded.insert(to).second) l.crowded_out_.push_back(to);
            }
        }
        // A crowded-out room that a later room placed is no longer listed.
        std::erase_if(l.crowded_out_, [&](int v) { return l.by_vnum_.count(v) != 0; });
        // Linking has to wait until here, since an exit's kind depends on where its target ended
        // up, and the target may have been placed long after this room.
        for (map_cell& c : l.rooms_) link(c, *cache_.get(c.vnum));
        return std::move(l);
    }

    // A layout of this one room alone at (0,0), whatever the source holds
    // under its vnum.
    map_layout build_lone(const map_room& room, bool duplicate) {
        layout_.start_ = room.vnum;
        // The room is passed straight to place() and link(), because the cache would return the
        // first room of that vnum instead of this one. With no other room in the layout, a compass
        // exit to a known room can never become adjacent.
        place(room, 0, 0, false);
        layout_.rooms_[0].duplicate = duplicate;
        link(layout_.rooms_[0], room);
        return std::move(layout_);
    }

private:
    // The reach is inclusive on both sides: a reach_x of 2 allows columns -2 to 2, five in all.
    bool inside(int x, int y) const { return std::abs(x) <= window_.reach_x && std::abs(y) <= window_.reach_y; }
    bool is_taken(int vnum) const { return taken_ && taken_(vnum); }

    void place(const map_room& r, int x, int y, bool displaced) {
        map_layout& l = layout_;
        map_cell c;
        c.vnum = r.vnum;
        c.title = r.title;
        c.x = x;
        c.y = y;
        c.displaced = displaced;
        const int index = static_cast<int>(l.rooms_.size());
        // The first room sets the bounds, so they hold only cells really used.
        if (index == 0) {
            l.min_x_ = l.max_x_ = x;
            l.min_y_ = l.max_y_ = y;
        } else {
            l.min_x_ = std::min(l.min_x_, x);
            l.max_x_ = std::max(l.max_x_, x);
            l.min_y_ = std::min(l.min_y_, y);
            l.max_y_ = std::max(l.max_y_, y);
        }
        l.rooms_.push_back(std::move(c));
        // The position in rooms_ is what both indexes store, so rooms must not be removed or
        // reordered after this. Neither call replaces an existing entry.
        l.by_vnum_.try_emplace(r.vnum, index);
        l.by_cell_.emplace(cell_key(x, y), index);
    }

    // What each exit of a placed room leads to, once every room is placed.
    void link(map_cell& c, const map_room& r) {
        for (int d = 0; d < map_dir_count; ++d) {
            const map_exit& e = r.exits[d];
            map_link_info& info = c.exits[d];
            if (e.to_room <= 0) continue;
            info.to_room = e.to_room;
            info.door = e.door;
            const map_room* to = cache_.get(e.to_room);
            // Without the target's record there is no way back to check, so a foreign exit never
            // gets a flag.
            if (!to) {
                info.link = map_link::foreign;
                continue;
            }
            // If room 10 leads east to 11, the west exit of 11 is looked at: none makes the exit
            // one-way, and one leading to 12 makes it back elsewhere.
            const int back = to->exits[map_opposite(d)].to_room;
            if (back <= 0)
                info.flags |= map_one_way;
            else if (back != c.vnum)
                info.flags |= map_back_elsewhere;
            // Tested after the way back, so that stairs can carry those two flags, but before the
            // cell test, which makes no sense for them.
            if (d >= map_compass_count) {
                info.link = map_link::level;
                continue;
            }
            const int nx = c.x + step_x[d], ny = c.y + step_y[d];
            const map_cell* placed = layout_.find(e.to_room);
            // Being placed is not enough: a target that was pushed on, or first reached by another
            // path, stands in some other cell.
            if (placed && placed->x == nx && placed->y == ny) {
                info.link = map_link::adjacent;
            } else {
                // In the atlas a room of an earlier component comes here as well. It is not in
                // this layout, and the unbounded window contains the cell, so the exit is marked
                // misplaced.
                info.link = map_link::elsewhere;
                // Beyond the window the room was not looked at; inside, the
                // neighbouring cell went to another room.
                if (placed || inside(nx, ny)) info.flags |= map_misplaced;
            }
        }
    }

    // Shared by reference, so that the atlas's many builders fetch each room only once between
    // them.
    room_cache& cache_;
    map_window window_;
    std::function<bool(int)> taken_;
    map_layout layout_;
};

map_layout lay_out_map(const map_source& source, int start, const map_window& window) {
    // A fresh cache for each layout means that the rooms are read from the source again every
    // time.
    room_cache cache(source);
    return map_layout_builder(cache, window).build(start);
}

// ---- texts about a room ----

namespace {

char door_char(map_door d) {
    switch (d) {
    case map_door::open: return '+';
    case map_door::closed: return '#';
    case map_door::locked: return '=';
    case map_door::none: break;
    }
    return ' ';
}

// "(3054)" for a room of another area, "[3054]" for one drawn elsewhere.
std::string stub_label(const map_link_info& e) {
    const std::string v = std::to_string(e.to_room);
    return e.link == map_link::foreign ? "(" + v + ")" : "[" + v + "]";
}

// A stub with a label: an exit that is not a line to its neighbour and not
// one running out of the window.
bool labelled_stub(const map_link_info& e) {
    // An elsewhere exit without the misplaced flag leads beyond the window; it is drawn as a line
    // running out and needs no label.
    return e.link == map_link::foreign || (e.link == map_link::elsewhere && (e.flags & map_misplaced));
}

}  // namespace

std::string map_exit_summary(const map_cell& room) {
    // Builds text such as "n 3054  e (3100)#  s [3060]!": a plain neighbour, a closed door to a
    // foreign room, and a misplaced exit with its conflict mark.
    std::string out;
    for (int d = 0; d < map_dir_count; ++d) {
        const map_link_info& e = room.exits[d];
        if (!e.present()) continue;
        if (!out.empty()) out += "  ";
        out += dir_letters[d];
        out += ' ';
        out += labelled_stub(e) ? stub_label(e) : std::to_string(e.to_room);
        if (e.door != map_door::none) out += door_char(e.door);
        if (e.flags) out += '!';
    }
    return out.empty() ? "no exits" : out;
}

std::string map_conflict_text(const map_cell& room) {
    // Joins the parts found, as in "displaced; one-way ne; misplaced s". The text is empty when
    // there is no conflict.
    std::string out;
    auto add = [&](const std::string& s) {
        if (!out.empty()) out += "; ";
        out += s;
    };
    if (room.duplicate) add("duplicate vnum");
    if (room.displaced) add("displaced");
    const std::pair<uint8_t, const char*> kinds[] = {
        {map_one_way, "one-way"}, {map_back_elsewhere, "back elsewhere"}, {map_misplaced, "misplaced"}};
    // One pass for each kind, so the directions sharing a conflict are gathered behind a single
    // name. An exit with two flags shows up under both.
    for (const auto& [flag, name] : kinds) {
        std::string dirs;
        for (int d = 0; d < map_dir_count; ++d)
            if (room.exits[d].flags & flag) dirs += dir_letters[d];
        if (!dirs.empty()) add(std::string(name) + ' ' + dirs);
    }
    return out;
}

// ---- the character picture ----

std::string map_picture::row_text(int row) const {
    // The row must lie within 0 to rows - 1; the offset is computed without a check.
    const auto* start = chars.data() + static_cast<size_t>(row) * cols;
    return std::string(start, start + cols);
}

std::string map_picture::text() const {
    std::string out;
    for (int r = 0; r < rows; ++r) {
        out += row_text(r);
        out += '\n';
    }
    return out;
}

namespace {

// Where the centre cell's first character goes.
int centre_col(int cols) { return (cols - map_cell_cols) / 2; }
int centre_row(int rows) { return (rows - map_cell_rows) / 2; }

}  // namespace

map_reach map_visible_reach(int cols, int rows) {
    const int c0 = centre_col(cols), r0 = centre_row(rows);
    if (c0 < 0 || r0 < 0) return {0, 0, 0, 0};
    // The centre cell is left out of all four counts. An odd number of spare columns or rows
    // leaves the extra one to the right or below, so those reaches can be one greater than their
    // opposites.
    return {c0 / map_pitch_x, (cols - map_cell_cols - c0) / map_pitch_x, r0 / map_pitch_y,
            (rows - map_cell_rows - r0) / map_pitch_y};
}

namespace {

// Paints in passes whose order matters: cells first, then labels, then the gaps, because a gap's
// stub is drawn differently once its label has found a place. The picture is moved out at the end,
// so a painter paints once.
class painter {
public:
    painter(const map_layout& layout, const map_frame& frame) : l_(layout), f_(frame) {
        // Negative sizes become 0, so that the buffer's size cannot wrap to a huge unsigned
        // number.
        p_.cols = std::max(0, frame.cols);
        p_.rows = std::max(0, frame.rows);
        p_.chars.assign(static_cast<size_t>(p_.cols) * p_.rows, ' ');
        p_.roles.assign(p_.chars.size(), map_role::blank);
        reach_ = map_visible_reach(p_.cols, p_.rows);
    }

    map_picture paint() {
        // When not even the centre cell fits, the picture stays blank at its full size, with
        // nothing listed as drawn.
        if (!whole(f_.centre_x, f_.centre_y)) return std::move(p_);
        const int x0 = f_.centre_x - reach_.left, x1 = f_.centre_x + reach_.right;
        const int y0 = f_.centre_y - reach_.up, y1 = f_.centre_y + reach_.down;
        // The pointers all lead into the layout's one vector of rooms, so sorting them by address
        // puts the rooms in the order they were placed.
        std::vector<const map_cell*> shown;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (const map_cell* c = l_.at(x, y)) shown.push_back(c);
        // Walk order decides which stub label gets a free cell.
        std::sort(shown.begin(), shown.end());
        for (const map_cell* c : shown) {
            cell(*c);
            p_.drawn.push_back({c->vnum, left(c->x), top(c->y)});
        }
        // All labels are settled before any gap is drawn, since spans_gap() reads what label()
        // records.
        for (const map_cell* c : shown)
            for (int d = 0; d < map_compass_count; ++d) label(*c, d);
        // Starts one column early, to cover the gap left of the first whole cell. Lines leaving
        // the picture on that side are drawn there, and put() clips them.
        for (int y = y0; y <= y1; ++y)
            for (int x = x0 - 1; x <= x1; ++x) across(x, y);
        // Starts one row early for the same reason, for the gap above the top row of cells.
        for (int y = y0 - 1; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) down(x, y);
        return std::move(p_);
    }

private:
    int left(int x) const { return centre_col(p_.cols) + (x - f_.centre_x) * map_pitch_x; }
    int top(int y) const { return centre_row(p_.rows) + (y - f_.centre_y) * map_pitch_y; }
    bool whole(int x, int y) const {
        const int c = left(x), r = top(y);
        return c >= 0 && r >= 0 && c + map_cell_cols <= p_.cols && r + map_cell_rows <= p_.rows;
    }
    const map_cell* shown_at(int x, int y) const {
        const map_cell* c = l_.at(x, y);
        return c && whole(x, y) ? c : nullptr;
    }

    // Nothing lands outside the picture.
    void put(int col, int row, unsigned char ch, map_role role) {
        if (col < 0 || row < 0 || col >= p_.cols || row >= p_.rows) return;
        const size_t i = static_cast<size_t>(row) * p_.cols + col;
        p_.chars[i] = ch;
        p_.roles[i] = role;
    }
    void put_text(int col, int row, const std::string& s, map_role role) {
        for (size_t i = 0; i < s.size(); ++i) put(col + static_cast<int>(i), row, static_cast<unsigned char>(s[i]), role);
    }

    static map_role mark_role(const map_link_info& e) {
        // A flag outranks the foreign colour, so that a conflict on a stair shows at its mark.
        if (e.flags) return map_role::conflict;
        return e.link == map_link::foreign ? map_role::stub : map_role::updown;
    }

    void cell(const map_cell& c) {
        const int col = left(c.x), row = top(c.y);
        const bool current = c.vnum == f_.highlight, conflict = c.conflict();
        // The current room's colour hides a conflict, but the '!' below is still drawn for it.
        const map_role body = current ? map_role::current : conflict ? map_role::conflict : map_role::room;
        const map_role title_role = current ? map_role::current : conflict ? map_role::conflict : map_role::title;
        // Both rows are filled before any text, so the whole cell takes its role even where the
        // vnum or title is short, and old characters never show through.
        for (int i = 0; i < map_cell_cols; ++i) {
            put(col + i, row, ' ', body);
            put(col + i, row + 1, ' ', title_role);
        }
        std::string v = std::to_string(c.vnum);
        // Keeps the vnum to six columns, leaving the next two for the stair marks: 1234567 becomes
        // "12345~".
        if (v.size() > 6) v = v.substr(0, 5) + "~";
        put_text(col, row, v, body);
        if (c.exits[map_up].present()) put(col + 6, row, '^', mark_role(c.exits[map_up]));
        if (c.exits[map_down].present()) put(col + 7, row, 'v', mark_role(c.exits[map_down]));
        int at = col;
        // The mark takes the title's first column and moves the title on by one, which leaves it
        // one character less.
        if (conflict) put(at++, row + 1, '!', map_role::conflict);
        size_t i = 0;
        while (i < c.title.size() && (static_cast<unsigned char>(c.title[i]) <= ' ' || c.title[i] == 127)) ++i;
        // Leading blanks and control characters were skipped above; those inside the title become
        // spaces so that the columns stay aligned. Bytes above 127 pass unchanged.
        for (; i < c.title.size() && at < col + map_cell_cols; ++i, ++at) {
            const unsigned char b = static_cast<unsigned char>(c.title[i]);
            put(at, row + 1, b < ' ' || b == 127 ? ' ' : b, title_role);
        }
    }

    bool spans_gap(const map_cell& c, int d) const {
        const map_link_info& e = c.exits[d];
        // Valid only after the label pass; before it, a labelled stub would look like a short one.
        return (e.link == map_link::elsewhere && !(e.flags & map_misplaced)) || with_label_.count(label_key(c, d));
    }
    // A horizontal stub across the gap, its door in the middle.
    void gap_stub(const map_link_info& e, int col, int row) {
        const map_role role = e.link == map_link::foreign                                   ? map_role::stub
                              : e.link == map_link::elsewhere && (e.flags & map_misplaced) ? map_role::conflict
                                                                                           : map_role::exit_line;
        // The line is laid first, and the door then replaces its middle character.
        for (int i = 0; i < 3; ++i) put(col + i, row, '-', role);
        if (e.door != map_door::none) put(col + 1, row, door_char(e.door), map_role::door);
    }
    uint64_t label_key(const map_cell& c, int d) const {
        // The room's index comes from its address, so c must be an element of the layout's rooms
        // and not a copy. With four compass directions, room 3 and direction 2 give 14.
        return static_cast<uint64_t>(&c - l_.rooms().data()) * map_compass_count + static_cast<uint64_t>(d);
    }

    // The two sides of a door can have different states but share one character. The greater
    // enumerator wins, so the order of map_door's values matters here.
    static map_door worse(map_door a, map_door b) { return std::max(a, b); }

    // The stub character of an exit that is not a line to its neighbour, or
    // the line of one that runs out of the window.
    void stub_char(const map_link_info& e, int col, int row, unsigned char line) {
        // An exit out of the window is no conflict, so its line keeps the ordinary exit colour.
        if (e.link == map_link::elsewhere && !(e.flags & map_misplaced)) {
            put(col, row, e.door != map_door::none ? door_char(e.door) : line,
                e.door != map_door::none ? map_role::door : map_role::exit_line);
            return;
        }
        // There is only one character to use, so a door replaces the line and its colour along
        // with it.
        if (e.door != map_door::none)
            put(col, row, door_char(e.door), map_role::door);
        else
            put(col, row, line, e.link == map_link::foreign ? map_role::stub : map_role::conflict);
    }

    // The gap between cell (x,y) and the one east of it.
    void across(int x, int y) {
        const map_cell* a = l_.at(x, y);
        const map_cell* b = l_.at(x + 1, y);
        const bool a_shown = a && whole(x, y), b_shown = b && whole(x + 1, y);
        const int col = left(x) + map_cell_cols, row = top(y);
        // Asked of both rooms even when one is not drawn whole, so that a line to a room beyond
        // the edge still appears.
        const bool a_to_b = a && a->exits[map_east].link == map_link::adjacent;
        const bool b_to_a = b && b->exits[map_west].link == map_link::adjacent;
        if (a_to_b || b_to_a) {
            if (!a_shown && !b_shown) return;
            for (int i = 0; i < 3; ++i) put(col + i, row, '-', map_role::exit_line);
            const map_door door = worse(a_to_b ? a->exits[map_east].door : map_door::none,
                                        b_to_a ? b->exits[map_west].door : map_door::none);
            if (door != map_door::none) put(col + 1, row, door_char(door), map_role::door);
            // The arrow overwrites one end after the door is set, so both remain visible: a
            // one-way exit east gives "-->", or "-#>" through a closed door.
            if (a_to_b && !b_to_a) put(col + 2, row, '>', map_role::conflict);
            if (b_to_a && !a_to_b) put(col, row, '<', map_role::conflict);
            return;
        }
        // A stub runs through the whole gap to its label, or to the edge of
        // the window; else it is one character beside its room.
        if (a_shown && a->exits[map_east].present()) {
            // A stub across the whole gap means that the cell to the east is empty, so it cannot
            // collide with a stub of b.
            const map_link_info& e = a->exits[map_east];
            if (spans_gap(*a, map_east))
                gap_stub(e, col, row);
            else
                stub_char(e, col, row, '-');
        }
        // The short form goes in the gap's last column, beside b, which leaves the first to a's
        // own stub.
        if (b_shown && b->exits[map_west].present()) {
            const map_link_info& e = b->exits[map_west];
            if (spans_gap(*b, map_west))
                gap_stub(e, col, row);
            else
                stub_char(e, col + 2, row, '-');
        }
    }

    // The gap between cell (x,y) and the one south of it.
    void down(int x, int y) {
        const map_cell* a = l_.at(x, y);
        const map_cell* b = l_.at(x, y + 1);
        const bool a_shown = a && whole(x, y), b_shown = b && whole(x, y + 1);
        // A vertical line has a single column, the fourth of the cell.
        const int col = left(x) + 3, row = top(y) + map_cell_rows;
        const bool a_to_b = a && a->exits[map_south].link == map_link::adjacent;
        const bool b_to_a = b && b->exits[map_north].link == map_link::adjacent;
        if (a_to_b || b_to_a) {
            if (!a_shown && !b_shown) return;
            const map_door door = worse(a_to_b ? a->exits[map_south].door : map_door::none,
                                        b_to_a ? b->exits[map_north].door : map_door::none);
            const bool one_way = a_to_b != b_to_a;
            unsigned char ch = one_way ? (a_to_b ? 'v' : '^') : '|';
            map_role role = one_way ? map_role::conflict : map_role::exit_line;
            if (door != map_door::none) {
                // With one character for both, the door wins over the arrow; a one-way passage
                // then shows only by its conflict colour.
                ch = door_char(door);
                if (!one_way) role = map_role::door;
            }
            put(col, row, ch, role);
            return;
        }
        // A stub with its label (or to the window's edge) is a line; one
        // without is dotted, for a line would seem to join the two rooms.
        bool a_stub = false;
        if (a_shown && a->exits[map_south].present()) {
            stub_char(a->exits[map_south], col, row, spans_gap(*a, map_south) ? '|' : ':');
            // If both rooms have a stub in this gap, the northern one's takes the usual column and
            // the southern one's moves one to the right, so neither overwrites the other.
            a_stub = true;
        }
        if (b_shown && b->exits[map_north].present())
            stub_char(b->exits[map_north], a_stub ? col + 1 : col, row, spans_gap(*b, map_north) ? '|' : ':');
    }

    // The label of a stub, in the neighbouring cell when it is free.
    void label(const map_cell& c, int d) {
        const map_link_info& e = c.exits[d];
        if (!labelled_stub(e)) return;
        const int nx = c.x + step_x[d], ny = c.y + step_y[d];
        // The insert comes last because it claims the cell, which must happen only when the cell
        // is empty and fully visible. When two stubs point at one free cell, the room placed first
        // gets the label and the other stub stays short.
        if (l_.at(nx, ny) || !whole(nx, ny) || !labelled_.insert(cell_key(nx, ny)).second) return;
        with_label_.insert(label_key(c, d));
        std::string text = stub_label(e);
        if (text.size() > static_cast<size_t>(map_cell_cols)) text.resize(map_cell_cols);
        const map_role role = e.link == map_link::foreign ? map_role::stub : map_role::conflict;
        const int col = left(nx), row = top(ny);
        switch (d) {
        // The lower row of the cell, so the label sits directly above its stub.
        case map_north: put_text(col, row + 1, text, role); break;
        case map_south: put_text(col, row, text, role); break;
        case map_east: put_text(col, row, text, role); break;
        // West: right-aligned, so that the label ends where the stub begins.
        default: put_text(col + map_cell_cols - static_cast<int>(text.size()), row, text, role); break;
        }
    }

    const map_layout& l_;
    const map_frame& f_;
    map_picture p_;
    map_reach reach_{};
    std::unordered_set<uint64_t> labelled_;     // cells holding a label
    std::unordered_set<uint64_t> with_label_;   // (room cell, direction) of stubs with a label
};

}  // namespace

map_picture draw_map(const map_layout& layout, const map_frame& frame) { return painter(layout, frame).paint(); }

// ---- moving through the map ----

map_view::map_view(map_source source, int start, int cols, int rows, int margin)
    : source_(std::move(source)), cols_(cols), rows_(rows), margin_(std::max(1, margin)), current_(start) {
    // Uses the member, since the parameter has been moved from. window() reads the sizes and
    // margin, which are set by now. An unknown start leaves the layout empty while current_ still
    // holds it.
    layout_ = lay_out_map(source_, start, window());
}

// The cells drawn whole, and a margin, so that lines leave the picture
// towards the rooms beyond its edge.
map_window map_view::window() const {
    const map_reach r = map_visible_reach(cols_, rows_);
    // The window is symmetric about the start room, so the larger of two opposite reaches is used
    // for both sides.
    return {std::max(r.left, r.right) + margin_, std::max(r.up, r.down) + margin_};
}

// Inside the picture and off its outermost ring of cells.
bool map_view::comfortable(const map_cell& c) const {
    const map_reach r = map_visible_reach(cols_, rows_);
    // Coordinates count from the room the layout was built around. With a reach of 2 on each side,
    // columns -1 to 1 pass; with a reach of 0 nothing does, and each move lays the map out anew.
    return c.x > -r.left && c.x < r.right && c.y > -r.up && c.y < r.down;
}

int map_step(const map_layout& layout, int from, int dir) {
    const map_cell* here = layout.find(from);
    // 0 stands for no step, which is free to use because vnums of 0 or less are never placed from
    // an exit.
    if (!here || dir < 0 || dir >= map_dir_count) return 0;
    const map_link_info& e = here->exits[dir];
    if (dir >= map_compass_count) return e.link == map_link::level ? e.to_room : 0;
    if (e.link == map_link::adjacent || e.link == map_link::elsewhere) return e.to_room;
    // Reached for a missing or foreign exit: the step then goes to whatever room is drawn in the
    // next cell, so one can move across the picture where no passage exists.
    const map_cell* next = layout.at(here->x + step_x[dir], here->y + step_y[dir]);
    return next ? next->vnum : 0;
}

bool map_view::move(int dir) {
    const int target = map_step(layout_, current_, dir);
    if (!target) return false;
    const map_cell* there = layout_.find(target);
    // Near the centre only the highlight moves and the picture stands still. Stairs, targets not
    // in the layout and targets close to the edge get a new layout around them.
    if (dir < map_compass_count && there && comfortable(*there)) {
        current_ = target;
        return true;
    }
    return go_to(target);
}

bool map_view::go_to(int vnum) {
    map_layout l = lay_out_map(source_, vnum, window());
    // Checked before anything is replaced, so a failed move leaves the old map and current room in
    // place.
    if (l.empty()) return false;
    layout_ = std::move(l);
    current_ = vnum;
    return true;
}

// Lays out again around the current room, which recentres the map and picks up changes in the
// source. If the room is gone it returns false and keeps the old layout.
bool map_view::refresh() { return go_to(current_); }

map_picture map_view::picture() const {
    map_frame f;
    f.cols = cols_;
    f.rows = rows_;
    f.highlight = current_;
    return draw_map(layout_, f);
}

// ---- the atlas ----

map_atlas lay_out_atlas(const std::vector<map_room>& rooms, int start) {
    map_atlas atlas;
    // The first room of each vnum; later ones cannot be reached by vnum.
    std::unordered_map<int, size_t> first;
    std::vector<size_t> lone;
    std::vector<int> vnums;
    for (size_t i = 0; i < rooms.size(); ++i) {
        // A room with a vnum of 0 or less, or one already seen, goes to the lone list and gets a
        // component of its own at the end.
        if (rooms[i].vnum > 0 && first.try_emplace(rooms[i].vnum, i).second)
            vnums.push_back(rooms[i].vnum);
        else
            lone.push_back(i);
    }
    std::sort(vnums.begin(), vnums.end());
    const map_source source = [&](int vnum, map_room& out) {
        auto it = first.find(vnum);
        if (it == first.end()) return false;
        out = rooms[it->second];
        return true;
    };
    // The cache refers to the source, and the source to the rooms and the index above, so their
    // order of declaration matters.
    room_cache cache(source);
    std::unordered_set<int> placed;
    // Looks at the live set, so each new walk sees all rooms of the components before it.
    const auto taken = [&](int vnum) { return placed.count(vnum) != 0; };

    std::deque<std::pair<int, int>> seeds;   // vnum, level
    // An unknown start falls back to the lowest vnum, which is at the front after the sort.
    if (!vnums.empty()) seeds.push_back({first.count(start) ? start : vnums.front(), 0});
    size_t next_unplaced = 0;
    for (;;) {
        // With no seeds left, the lowest unplaced vnum starts an unconnected part at level 0. The
        // index only moves forward, because a placed room stays placed.
        if (seeds.empty()) {
            while (next_unplaced < vnums.size() && placed.count(vnums[next_unplaced])) ++next_unplaced;
            if (next_unplaced == vnums.size()) break;
            seeds.push_back({vnums[next_unplaced], 0});
        }
        const auto [seed, level] = seeds.front();
        seeds.pop_front();
        // A room can be queued several times, or be placed by another walk while it waits.
        if (placed.count(seed)) continue;
        map_layout l = map_layout_builder(cache, map_window::unbounded(), taken).build(seed);
        // The whole component is recorded before seeds are gathered, so stairs between two of its
        // own rooms do not queue anything.
        for (const map_cell& c : l.rooms()) placed.insert(c.vnum);
        for (const map_cell& c : l.rooms())
            for (int d : {map_up, map_down})
                if (c.exits[d].link == map_link::level && !placed.count(c.exits[d].to_room))
                    seeds.push_back({c.exits[d].to_room, level + (d == map_up ? 1 : -1)});
        // Rooms that found no free cell start a component of their own on the same level, so they
        // still appear in the atlas.
        for (int v : l.crowded_out())
            if (!placed.count(v)) seeds.push_back({v, level});
        // Moves the layout away, so it must follow both loops over it.
        atlas.components.push_back({level, std::move(l)});
    }
    // Only a positive vnum is marked as a duplicate; a room with 0 or less is here for having no
    // usable vnum.
    for (size_t i : lone)
        atlas.components.push_back({0, map_layout_builder(cache, map_window::unbounded())
                                           .build_lone(rooms[i], rooms[i].vnum > 0)});
    return atlas;
}
