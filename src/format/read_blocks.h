// Inside the area file reader: what its block readers share during one
// read, and the block readers themselves (format/read_records.cpp,
// format/read_blocks.cpp).
#pragma once

#include <string>
#include <vector>

#include "format/primitives.h"
#include "format/reader.h"

// The spell list, asked for the first time a spell name is read and then
// kept for the rest of the read.
class spell_cache {
public:
    explicit spell_cache(spell_source& source) : source_(source) {}
    // The table; null after recording the spell list's fault (with its own
    // line) on `in` when the list is malformed.
    const spell_table* get(text_input& in);

private:
    spell_source& source_;
    const spell_table* table_ = nullptr;
    bool asked_ = false;
    std::string fault_;
    long fault_line_ = 0;
};

struct read_context {
    read_context(text_input& input, area_builder& builder, spell_source& source)
        : in(input), out(builder), spells(source) {}
    text_input& in;
    area_builder& out;
    spell_cache spells;
    read_outcome outcome;
    // The mobiles made, in reading order: the shop, special and game lines
    // go to them at the end.
    std::vector<mob_class*> mobs_read;
    // The lines of the "#SHOPS", "#SPECIALS" and "#GAMES" blocks in file
    // order.
    std::vector<shop_rec> shop_lines;
    std::vector<special_line> special_lines;
    std::vector<game_rec> game_lines;
};

// The block readers, each called right after its block name; false on a
// fault (recorded on the input).
bool read_helps(read_context& cx);
bool read_mobiles(read_context& cx);
bool read_objects(read_context& cx);
bool read_rooms(read_context& cx);
bool read_resets(read_context& cx);
bool read_shops(read_context& cx);
bool read_specials(read_context& cx);
bool read_games(read_context& cx);
