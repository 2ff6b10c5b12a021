// Turning an area's exits, and the links of other files that a turn cannot
// reach.
#include "area/rotate.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "area/area.h"
#include "area/vnum_index.h"
#include "area/world_check.h"

namespace {

// Each turn as where every direction goes (north, east, south, west, up,
// down).
using direction_map = std::array<uint8_t, exit_count>;

// The array is read by the old direction and yields the new one: clockwise has dir_north at index
// 3, so a west exit becomes the north exit. Each row must name every direction once, or two exits
// of a room would end up in the same place.
direction_map map_of(area_turn t) {
    switch (t) {
    case area_turn::clockwise: return {dir_east, dir_south, dir_west, dir_north, dir_up, dir_down};
    case area_turn::half: return {dir_south, dir_west, dir_north, dir_east, dir_up, dir_down};
    case area_turn::counter_clockwise: return {dir_west, dir_north, dir_east, dir_south, dir_up, dir_down};
    case area_turn::mirror_east_west: return {dir_north, dir_west, dir_south, dir_east, dir_up, dir_down};
    }
    return {dir_north, dir_east, dir_south, dir_west, dir_up, dir_down};
}

// Counts on north, east, south and west being 0 to 3 with up and down after them, as the enum in
// room.h has it.
bool is_compass(int d) { return d >= dir_north && d <= dir_west; }

// The room vnums of the area, sorted, for the look-ups of one pass.
std::vector<int> room_vnums(const area_class& area) {
    std::vector<int> vnums;
    vnums.reserve(area.rooms.size());
    for (const room_class* r : area.rooms) vnums.push_back(r->vnum);
    // has() searches by halves, so the vnums must be in ascending order before any look-up.
    std::sort(vnums.begin(), vnums.end());
    return vnums;
}

bool has(const std::vector<int>& sorted, int v) { return std::binary_search(sorted.begin(), sorted.end(), v); }

// The last part of a path, for comparing a file's name with a list's.
std::string_view base_name(std::string_view path) {
    // A path without a slash is a bare name already and is returned whole, so "area/foo.are" and
    // "foo.are" give the same result.
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool same_file(std::string_view a, std::string_view b) {
    a = base_name(a);
    b = base_name(b);
    // std::equal reads b as far as a goes, so the sizes must be compared first. The lambda takes
    // unsigned char because std::tolower is undefined for negative values, which bytes above 127
    // can be as plain char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

// The two quarter turns undo each other, while a half turn and a mirror undo themselves when done
// twice.
area_turn inverse_turn(area_turn t) {
    switch (t) {
    case area_turn::clockwise: return area_turn::counter_clockwise;
    case area_turn::counter_clockwise: return area_turn::clockwise;
    case area_turn::half:
    case area_turn::mirror_east_west: return t;
    }
    return t;
}

int turned_direction(area_turn t, int d) {
    // The range check comes before the map is indexed, so a bad direction comes back as it went
    // in. Clockwise turns 3 into 0 and leaves 4 at 4.
    if (d < 0 || d >= exit_count) return d;
    return map_of(t)[size_t(d)];
}

const char* turn_name(area_turn t) {
    switch (t) {
    // The space after \xF8 also ends the hex escape; a hex digit right behind it would be read as
    // part of the character code.
    case area_turn::clockwise: return "90\xF8 Clockwise";
    case area_turn::half: return "180\xF8";
    case area_turn::counter_clockwise: return "90\xF8 Counter-Clockwise";
    case area_turn::mirror_east_west: return "Mirror East-West";
    }
    return "";
}

// Exits and door resets are turned with the same map in one call, since a reset left behind would
// name the wrong exit of its room. The report counts what was moved on the way.
turn_report turn_area(area_class& area, area_turn t) {
    const direction_map to = map_of(t);
    turn_report report;
    for (room_class* r : area.rooms) {
        ++report.rooms;
        for (int i = 0; i < r->exits.stored(); ++i)
            if (is_compass(r->exits.direction(i)) && r->exits.stored_exit(i).present()) ++report.exits;
        // The whole map is handed over in one step. Moving one direction after another would
        // overwrite an exit that has still to move.
        r->exits.move_directions(to);
    }
    // A door reset belongs to the exit of its room and direction: it turns
    // with the exit when the room is one of the area's.
    const std::vector<int> vnums = room_vnums(area);
    for (reset_class* reset : area.resets) {
        // is_compass also guards the index into the map, as a reset can hold any number in arg2. A
        // clockwise turn makes arg2 0 into 1; up and down would map to themselves and are not
        // counted.
        if (reset->letter == 'D' && is_compass(reset->arg2) && has(vnums, reset->arg1)) {
            reset->arg2 = to[size_t(reset->arg2)];
            ++report.door_resets;
        }
    }
    return report;
}

size_t partial_shuffles(const area_class& area) {
    // The game shuffles exits 0 .. arg2-1 of the room.
    const std::vector<int> vnums = room_vnums(area);
    size_t n = 0;
    // Only 2 and 3 matter: with 4 or more, all four compass exits are in the shuffle, and a turn
    // maps those four onto themselves.
    for (const reset_class* r : area.r_resets())
        if ((r->arg2 == 2 || r->arg2 == 3) && has(vnums, r->arg1)) ++n;
    return n;
}

std::vector<incoming_link> incoming_links(const area_class& area, const std::vector<const area_facts*>& world,
                                          std::string_view own_file, bool compass_only) {
    std::vector<incoming_link> links;
    const std::vector<int> vnums = room_vnums(area);
    // With no rooms nothing can lead here, so the walk over the world's files is spared.
    if (vnums.empty()) return links;
    for (const area_facts* f : world) {
        if (!f || same_file(f->file, own_file)) continue;
        for (const world_room& r : f->rooms)
            for (int d = 0; d < exit_count; ++d) {
                const world_exit& x = r.exits[size_t(d)];
                if (!x.present || x.to_room <= 0 || !has(vnums, x.to_room)) continue;
                if (compass_only && !is_compass(d)) continue;
                incoming_link l;
                l.what = incoming_link::kind::exit;
                l.file = f->file;
                l.line = x.line;
                l.room = r.vnum;
                l.direction = d;
                l.to_room = x.to_room;
                links.push_back(std::move(l));
            }
        int position = 0;
        for (const world_reset& reset : f->resets) {
            if (reset.letter == '*') continue;
            // The place is counted before the letter and room are tested, so it is the place among
            // all resets of the file, not among its door resets. In the order 'M', '*', 'D' the
            // 'D' gets position 1.
            const int at = position++;
            if (reset.letter != 'D' || !has(vnums, reset.arg1)) continue;
            if (compass_only && !is_compass(reset.arg2)) continue;
            incoming_link l;
            l.what = incoming_link::kind::door_reset;
            l.file = f->file;
            l.line = reset.line;
            l.room = reset.arg1;
            l.direction = reset.arg2;
            l.position = at;
            links.push_back(std::move(l));
        }
    }
    return links;
}

std::vector<incoming_link> door_resets_without_door(const area_class& area, const std::vector<incoming_link>& links) {
    std::vector<incoming_link> out;
    const vnum_index<room_class> rooms(area.rooms);
    for (const incoming_link& l : links) {
        if (l.what != incoming_link::kind::door_reset) continue;
        const room_class* room = rooms.find(l.room);
        // A missing room or a direction outside 0 to 5 counts as door word 0, so such a link is
        // listed like one to an exit without a door.
        const int locks = room && l.direction >= 0 && l.direction < exit_count ? room->exits.at(l.direction).door_type : 0;
        if (locks < 1 || locks > 8) out.push_back(l);
    }
    return out;
}
