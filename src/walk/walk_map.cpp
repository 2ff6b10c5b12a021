// The walk-through's "map" command: the area map opened on the current room,
// and the room the builder chose there with "w".
#include "editors/area_map.h"
#include "platform/screen.h"
#include "ui/textwin.h"
#include "walk/walk.h"

room_class* walk_map(walk_session& walk, room_class* room) {
    // The frame of a form opened from the walk (the transcript goes to the
    // scroll-back, the room comes back from row 2), with the room chosen on
    // the map shown as goto shows it.
    con_keep_screen();
    blank_screen();
    con_cursor(false);
    const area_map_choice choice = show_area_map(walk.area, room->vnum, true);
    room_class* to = choice.walk ? walk.area.find_room(choice.room) : nullptr;
    con_set_color(7);
    con_goto(1, 2);
    con_cursor(true);
    walk.argument.clear();
    walk.show_room(to ? to : room);
    return to ? to : room;
}
