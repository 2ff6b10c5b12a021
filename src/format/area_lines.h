// Where the records of an area file stand: a light scan of the text of a
// file that the reader has accepted, so that the batch check can give each
// problem its line.
//
// The scan goes by lines for the blocks of records with texts ("#MOBILES",
// "#OBJECTS", "#ROOMS"): a record starts at a line that holds only
// "#vnum", and in a room an exit at a line that holds only "D0" to "D5".
// The line blocks ("#RESETS", "#SHOPS", "#SPECIALS", "#GAMES") are read
// with the reader's own primitives, item by item as the reader takes them.
// A block starts at a line whose first word is "#" and its name. A file
// laid out otherwise (several records on a line, a text line that looks
// like a record's start) can mislead the scan; callers compare what it
// found with what the reader loaded and use a line only when they agree.
// Within a record, the race of a mobile and the item type and values of an
// object are found by its '~'s, which in a record end its texts only.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct line_of_vnum {
    int vnum = 0;
    long line = 0;
};

struct line_of_mobile : line_of_vnum {
    long race_line = 0;   // the line of its race (its fifth '~'); 0 when not found
};

struct line_of_object : line_of_vnum {
    long type_line = 0;   // the line of its item type, the first number after its four texts
    // Its four values, the bytes from the first non-blank one to the '~',
    // as the game reads them (strings); only when `values_read`.
    std::array<std::string, 4> values;
    bool values_read = false;
};

struct line_of_room : line_of_vnum {
    std::array<long, 6> exits{};   // the line of each "D<n>"; 0 for none (the last one counts)
};

struct line_of_special : line_of_vnum {
    char letter = 'M';
    std::string function;
};

// A block: "#NAME" at the start of a line, with what follows it on that
// line for "#RECALL" (its number).
struct line_of_section {
    std::string name;   // as the file has it: "AREA", "MOBILES", "$", ...
    long line = 0;
    int recall = 0;
};

struct line_of_reset {
    char letter = 0;
    int arg1 = 0, arg2 = 0, arg3 = 0;
    long line = 0;
};

struct area_lines {
    // In file order, up to "#$".
    std::vector<line_of_section> sections;
    std::vector<line_of_mobile> mobiles;
    std::vector<line_of_object> objects;
    std::vector<line_of_room> rooms;
    std::vector<line_of_reset> resets;
    std::vector<line_of_vnum> shops, games;   // by the mobile's vnum
    std::vector<line_of_special> specials;
    bool line_blocks_complete = true;   // every line block ended as the reader ends it
};

area_lines scan_area_lines(std::string_view bytes);
