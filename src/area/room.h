// Rooms with their six exits and extra descriptions.
#pragma once

#include <cstdint>

#include "area/file_string.h"
#include "ui/shared.h"
#include "area/mob.h"   // loaded_t
#include "area/obj.h"   // extra_desc_rec

class text_input;   // area/reader.h
class reset_class;

// One exit of a room. Present when to_room > 0 or a description is set;
// only present exits are written.
struct exit_rec {
    int to_room = 0;     // destination vnum; 0 or less: no exit
    int key = 0;         // key object vnum
    int door_type = 0;   // door type code ("DOORS.LST")
    file_string keywords;
    file_string description;

    bool present() const { return to_room > 0 || description.has_value(); }
};

// Exit indexes.
enum { dir_north = 0, dir_east = 1, dir_south = 2, dir_west = 3, dir_up = 4, dir_down = 5 };

class room_class : public util_class {
public:
    room_class* next = nullptr;
    int vnum = 0;
    file_string title;
    file_string description;
    uint32_t flags = 0;
    int sector = 1;
    extra_desc_rec* extra_descs = nullptr;   // file order
    exit_rec exits[6];

    // Creating constructor: the first free vnum from area_number*100 on,
    // linked at the head of room_list.
    explicit room_class(int area_number);
    // Loading constructor: the given vnum, linked at the head of room_list.
    room_class(int vnum, loaded_t);
    // Frees what the room owns and unlinks it from room_list.
    ~room_class();
    room_class(const room_class&) = delete;
    room_class& operator=(const room_class&) = delete;

    // Reads the body after "#vnum" (src/area/read_records.cpp).
    bool read(text_input& in);

    // ---- forms, defined in src/editors/ ----
    int edit();
    void edit_exit(int d);
    void copy_from(const room_class& source);
    reset_class* find_door_reset(int d);
    // -- end of forms block --

    // ---- writer, defined in src/area/write_*.cpp; its helper adds here ----
    // The room, its present exits in index order, its extra descriptions.
    void write(class area_writer& out) const;
    // -- end of writer block --
};
