// The loaded area as the map sees it: the one place where the map, its
// screen and the atlas read the area's records.
//
// Doors: an exit whose door type is 1 to 8 has a door (the game loads any
// other code as none); its state is that of the last door reset of the
// room and direction, since the game runs them in order and the last one
// sets the door; a door without one counts as open.
#pragma once

#include <unordered_map>
#include <vector>

#include "area/area.h"
#include "area/map_layout.h"
#include "area/vnum_index.h"

class area_map_source {
public:
    // Indexes the area's rooms (the first room of a vnum counts, as
    // find_room finds it) and its door resets. Valid until the area changes;
    // build it again after a form has run.
    explicit area_map_source(const area_class& area);

    // Room `vnum` as the map sees it; false when the area has no such room.
    bool room(int vnum, map_room& out) const;
    // A map_source over room(); this object must outlive it (assigning a
    // new index to the same object keeps the source valid).
    map_source source() const;
    // The lowest room vnum; 0 when the area has no room.
    int first_room() const { return first_room_; }

private:
    vnum_index<room_class> rooms_;
    std::unordered_map<long long, map_door> doors_;   // room vnum * 8 + direction
    int first_room_ = 0;
};

// Every room of the area in list order, for the atlas.
std::vector<map_room> area_map_rooms(const area_class& area);
