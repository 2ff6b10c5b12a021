// The area map screen: the rooms around one room on a grid laid out by their
// exits, full screen, with the highlighted room's exits and conflicts below.
//
// Keys: the arrows move the highlight to the neighbouring room, PgUp and
// PgDn up and down; Enter opens the room form of the highlighted room and
// lays the map out again afterwards (its exits may have changed); "w" (when
// offered) chooses the highlighted room for the walk-through; Esc leaves.
#pragma once

class area_class;

struct area_map_choice {
    bool walk = false;   // "w": put the walk-through in `room`
    int room = 0;        // the room highlighted when the map was left
};

// Shows the map with room `start` highlighted (the lowest vnum when `start`
// is 0 or no room of the area) and returns what the builder chose; the
// screen is blank afterwards. Returns at once, showing nothing, when the
// area has no room.
area_map_choice show_area_map(area_class& area, int start, bool offer_walk);

// The edit menu's "Area Map": the map from the room with the lowest vnum,
// or a notice when the area has no room.
void edit_area_map(area_class& area);
