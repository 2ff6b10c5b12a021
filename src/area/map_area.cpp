/*
 * Turns an area's room and reset records into the map_room values the map draws, either one vnum
 * at a time or for the whole room list. Both ways build the door table once with door_states and
 * pass each room through as_map_room, so they agree on every door.
 */
#include "area/map_area.h"

#include <climits>

namespace {

bool is_door(int door_type) { return door_type >= 1 && door_type <= 8; }

// Unique while directions stay below 8: room 3054, direction 2 gives 24434.
long long door_key(int room, int dir) { return (long long)room * 8 + dir; }

map_door door_of_state(int state) {
    switch (state) {
    case 1: return map_door::closed;
    case 2: return map_door::locked;
    default: return map_door::open;
    }
}

map_room as_map_room(const room_class& r, const std::unordered_map<long long, map_door>& doors) {
    map_room m;
    m.vnum = r.vnum;
    if (r.title) m.title = std::string(r.title.view());
    for (int d = 0; d < map_dir_count; ++d) {
        const exit_rec& x = r.exits[d];
        m.exits[d].to_room = x.to_room;
        // An exit without a door type keeps map_exit's default door, even if a reset names that
        // direction.
        if (!is_door(x.door_type)) continue;
        auto it = doors.find(door_key(r.vnum, d));
        m.exits[d].door = it == doors.end() ? map_door::open : it->second;
    }
    return m;
}

// The state of each door from the last door reset that sets it.
std::unordered_map<long long, map_door> door_states(const area_class& area) {
    std::unordered_map<long long, map_door> doors;
    // Resets are taken in list order and the assignment overwrites, so the last one wins.
    for (const reset_class* r : area.door_resets())
        if (r->arg2 >= 0 && r->arg2 < map_dir_count) doors[door_key(r->arg1, r->arg2)] = door_of_state(r->arg3);
    return doors;
}

}  // namespace

area_map_source::area_map_source(const area_class& area) : rooms_(area.rooms), doors_(door_states(area)) {
    int lowest = INT_MAX;
    for (const room_class* r : area.rooms)
        if (r->vnum < lowest) lowest = r->vnum;
    // Keeps INT_MAX from getting out as a vnum when there are no rooms.
    first_room_ = area.rooms.empty() ? 0 : lowest;
}

bool area_map_source::room(int vnum, map_room& out) const {
    const room_class* r = rooms_.find(vnum);
    if (!r) return false;
    out = as_map_room(*r, doors_);
    return true;
}

map_source area_map_source::source() const {
    // The function captures this object's address, not its tables.
    return [this](int vnum, map_room& out) { return room(vnum, out); };
}

std::vector<map_room> area_map_rooms(const area_class& area) {
    const std::unordered_map<long long, map_door> doors = door_states(area);
    std::vector<map_room> rooms;
    rooms.reserve(area.rooms.size());
    for (const room_class* r : area.rooms) rooms.push_back(as_map_room(*r, doors));
    return rooms;
}
