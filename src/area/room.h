// Rooms with their six exits and extra descriptions.
#pragma once

#include <cstdint>
#include <vector>

#include "area/file_string.h"
#include "area/obj.h"   // extra_desc_rec

// One exit of a room. Present when to_room > 0 or a description is set;
// only present exits are written.
struct exit_rec {
    int to_room = 0;     // destination vnum; 0 or less: no exit
    int key = 0;         // key object vnum
    int door_type = 0;   // door type code ("DOORS.LST")
    int line = 0;        // the line of its "D" in the file read; 0 when made here
    file_string keywords;
    file_string description;

    bool present() const { return to_room > 0 || description.has_value(); }
};

// Exit indexes.
enum { dir_north = 0, dir_east = 1, dir_south = 2, dir_west = 3, dir_up = 4, dir_down = 5 };

class room_class {
public:
    int vnum = 0;
    int line = 0;   // the line of its "#vnum" in the file read; 0 when made here
    file_string title;
    file_string description;
    uint32_t flags = 0;
    int sector = 1;
    std::vector<extra_desc_rec> extra_descs;   // file order
    exit_rec exits[6];

    // The copy a builder asks for in the room list: title, description,
    // flags, sector and extra descriptions. The vnum and exits stay.
    void copy_from(const room_class& source);
};
