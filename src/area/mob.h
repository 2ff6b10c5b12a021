// Mobiles (creature templates) with their shop and game.
#pragma once

#include <cstdint>
#include <memory>

#include "area/file_string.h"
#include "ui/shared.h"

class text_input;   // area/reader.h
class room_class;

// A mobile's shop.
struct shop_rec {
    int keeper = 0;                     // informational: the writer uses the owner's vnum
    int buy_types[5] = {0, 0, 0, 0, 0}; // item type codes bought; 0 or less is an empty slot
    int profit_buy = 100;               // percentages the game applies when it sells/buys
    int profit_sell = 100;
    int open_hour = 0;
    int close_hour = 0;
};

// A mobile's game (read and written, never edited).
struct game_rec {
    int owner = 0;
    opt_string game_fun;
    uint32_t value0 = 0;
    int value1 = 0;
    int value2 = 0;
};

// Tag of the loading constructors: the vnum is taken as given.
struct loaded_t {
    explicit loaded_t() = default;
};
inline constexpr loaded_t loaded{};

class mob_class : public util_class {
public:
    mob_class* next = nullptr;
    int vnum = 0;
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
    std::unique_ptr<shop_rec> shop;
    std::unique_ptr<game_rec> game;

    // Creating constructor: the first free vnum from area_number*100 on,
    // linked at the head of mob_list.
    explicit mob_class(int area_number);
    // Loading constructor: the given vnum, linked at the head of mob_list.
    mob_class(int vnum, loaded_t);
    // Frees what the mobile owns and unlinks it from mob_list.
    ~mob_class();
    mob_class(const mob_class&) = delete;
    mob_class& operator=(const mob_class&) = delete;

    // Reads the body after "#vnum" (src/area/read_records.cpp).
    bool read(text_input& in);

    // ---- forms, defined in src/editors/ ----
    int edit();
    void copy_from(const mob_class& source);
    int edit_shop();
    // -- end of forms block --

    // ---- writer, defined in src/area/write_*.cpp; its helper adds here ----
    // The mobile, its "#SHOPS" line (for a mobile with a shop), its
    // "#SPECIALS" line (with a special function) and its "#GAMES" line (with
    // a game), appended to `out`.
    void write(class area_writer& out) const;
    void write_shop(class area_writer& out) const;
    void write_special(class area_writer& out) const;
    void write_game(class area_writer& out) const;
    // -- end of writer block --
};
