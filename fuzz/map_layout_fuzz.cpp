// Arbitrary room graphs into the area map: the layout, the picture, moving
// through it, the atlas and its SVG. Area data can hold any exits (to the
// room itself, to missing rooms, one-way, to shared vnums), so none of them
// may crash the map, lose the highlight, draw outside the picture or drop a
// room from the atlas.
//
// Input: a first byte for the picture's size, then records of 9 bytes: the
// room's vnum (1-64), its six exits (0: none, 1-80: a vnum, above 64 rooms
// that do not exist), a door byte (two bits per compass exit) and a title
// byte; any bytes left over are keys to press.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "area/map_layout.h"
#include "area/map_svg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int cols = 8 + data[0] % 90, rows = 2 + (data[0] / 3) % 40;
    size_t at = 1;
    std::vector<map_room> rooms;
    while (at + 9 <= size && rooms.size() < 200) {
        const uint8_t* r = data + at;
        map_room m;
        m.vnum = 1 + r[0] % 64;
        for (int d = 0; d < map_dir_count; ++d) m.exits[d].to_room = r[1 + d] % 81;
        for (int d = 0; d < map_compass_count; ++d) m.exits[d].door = static_cast<map_door>((r[7] >> (2 * d)) & 3);
        m.title = std::string("T\x82<&\x01", 5).substr(0, r[8] % 6) + std::string(1, static_cast<char>(r[8]));
        rooms.push_back(m);
        at += 9;
    }
    if (rooms.empty()) return 0;

    std::map<int, map_room> by_vnum;
    for (const map_room& r : rooms) by_vnum.emplace(r.vnum, r);
    const map_source source = [&](int vnum, map_room& out) {
        auto it = by_vnum.find(vnum);
        if (it == by_vnum.end()) return false;
        out = it->second;
        return true;
    };

    map_view view(source, rooms.front().vnum, cols, rows, 1);
    for (; at < size; ++at) {
        const int before = view.current();
        if (!view.move(data[at] % map_dir_count) && view.current() != before) __builtin_trap();
        const map_picture p = view.picture();
        if (p.chars.size() != static_cast<size_t>(cols) * rows || p.roles.size() != p.chars.size()) __builtin_trap();
        int highlighted = 0;
        for (const map_drawn_room& d : p.drawn) {
            if (d.col < 0 || d.row < 0 || d.col + map_cell_cols > cols || d.row + map_cell_rows > rows) __builtin_trap();
            highlighted += d.vnum == view.current();
        }
        if (highlighted != 1) __builtin_trap();
    }

    const map_atlas atlas = lay_out_atlas(rooms);
    size_t placed = 0;
    for (const map_component& c : atlas.components) placed += c.layout.rooms().size();
    if (placed != rooms.size()) __builtin_trap();
    const std::string svg = map_svg(rooms, {"fuzz", 0});
    if (svg.empty() || svg != map_svg(rooms, {"fuzz", 0})) __builtin_trap();
    return 0;
}
