// Mobiles (creature templates) with their shop and game.
#pragma once

#include <cstdint>
#include <string>

#include "area/boxed.h"
#include "area/file_string.h"
#include "text/opt_string.h"

// A mobile's shop: a line of the "#SHOPS" block.
struct shop_rec {
    int keeper = 0;                     // informational: the writer uses the owner's vnum
    int buy_types[5] = {0, 0, 0, 0, 0}; // item type codes bought; 0 or less is an empty slot
    int profit_buy = 100;               // percentages the game applies when it sells/buys
    int profit_sell = 100;
    int open_hour = 0;
    int close_hour = 0;
    int line = 0;                       // its line in the file read; 0 when made here
};

// A mobile's game: a line of the "#GAMES" block (read and written, never
// edited).
struct game_rec {
    int owner = 0;
    opt_string game_fun;
    uint32_t value0 = 0;
    int value1 = 0;
    int value2 = 0;
    int line = 0;
};

// A line of the "#SPECIALS" block: a mobile's special function.
struct special_line {
    int vnum = 0;
    opt_string spec_fun;
    int line = 0;
};

class mob_class {
public:
    int vnum = 0;
    int line = 0;   // the line of its "#vnum" in the file read; 0 when made here
    file_string names;
    file_string short_desc;
    file_string long_desc;
    file_string look_desc;
    file_string race = std::string("Human");
    uint32_t affect_flags = 0;
    uint32_t action_flags = 0;
    int level = 1;
    int alignment = 0;
    int sex = 1;
    opt_string spec_fun;
    int spec_line = 0;   // the line of its "#SPECIALS" entry; 0 when made here
    boxed<shop_rec> shop;
    boxed<game_rec> game;

    // The copy a builder asks for in the mobile list: the texts (with the
    // endings they were read with, so the copy reads in the game as the
    // original does), the flags, level, alignment, sex, race and special
    // function. The vnum, shop and game stay this mobile's own.
    void copy_from(const mob_class& source);
};
