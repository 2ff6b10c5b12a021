// The atlas of an area as an SVG picture: every room, laid out as the map
// lays it out, one panel per level.
//
// Each room is one element <g class="room" id="room-VNUM"> (a later room
// with a vnum already used gets "room-VNUM-2", "-3", ...), holding its box,
// vnum, title, up and down marks and a tooltip with its exits. Exits between
// neighbours are lines, doors marks on them, one-way exits arrows; exits to
// other areas end in a grey stub labelled "(VNUM)", exits to a room of the
// area drawn elsewhere in a red stub labelled "[VNUM]"; conflicting rooms
// are red. Coordinates are whole numbers and everything is written in walk
// order, so the same rooms always give the same bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "area/map_layout.h"

struct map_svg_options {
    std::string area_name;   // the picture's heading; bytes as in the area file
    int start = 0;           // the room the layout starts from; 0: the lowest vnum
};

std::string map_svg(const std::vector<map_room>& rooms, const map_svg_options& options);

// Area text as XML character data in UTF-8. Area files hold CP437 bytes, so
// each byte becomes the character the editor shows for it; a text that is
// valid UTF-8 with at least one multi-byte character is taken as UTF-8 (a
// builder who wrote it that way). Control characters, which XML does not
// allow or which mean nothing in a title, become blanks; & < > " ' are
// escaped. At most `max_chars` characters are kept, the last of them "…"
// (after the last word kept) when the text was cut (0: no limit).
std::string map_xml_text(std::string_view bytes, size_t max_chars = 0);
