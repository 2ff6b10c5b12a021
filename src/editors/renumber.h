// Re-numbering an area: moving every vnum, and every reference to one, from
// one hundred-block to another, for up to sixteen blocks at once.
//
// A value v lies in block v/100 (truncating towards zero). The table maps old
// blocks to new ones; a value whose block is in the table keeps its place in
// the block (new*100 + v - old*100), every other value stays as it is.
// Values of 0 or less are never vnums (they stand for "none": a new reset
// whose mobile, object or room is not chosen yet holds 0) and are neither
// collected nor moved; block 0 is still collected and moved through the
// vnums 1 to 99 that lie in it.
#pragma once

#include <vector>

class area_class;

constexpr int renumber_max_blocks = 16;

struct renumber_entry {
    int old_block = 0;
    int new_block = 0;
};

using renumber_table = std::vector<renumber_entry>;

// The blocks of every vnum and vnum reference of the model, in the order they
// are first met: mobiles, objects (with container keys), rooms (with exit
// destinations and keys), mobile resets, object and put resets, door and 'R'
// resets, the recall room. At most renumber_max_blocks entries; later blocks
// are left out (their values then stay as they are). Each entry's new block
// starts equal to its old one. One pass over the model.
renumber_table collect_vnum_blocks(const area_class& area);

// v mapped through the table (first entry with v's block).
int map_vnum(const renumber_table& table, int v);

// Every block that a vnum or vnum reference of the model lies in (the fields
// collect_vnum_blocks visits, without its cap), and the blocks of the kept
// shop, special and game lines of mobiles the file does not define; ascending,
// each once. A block in this list is taken: moving another block onto it
// would mix two blocks' vnums.
std::vector<int> vnum_blocks_in_use(const area_class& area);

// True when the mapping would turn a value above 0 into 0: vnum 0 ends its
// block in the area file (the records after it are lost on the next load),
// and a reference of 0 means "none", so the link would be lost. That happens
// exactly when a block holding its x00 vnum is given the new number 0.
bool renumber_makes_vnum_0(const area_class& area, const renumber_table& table);

// Moves the area number, the recall room, every record's vnum (a shop's
// keeper follows its mobile) and every reference the collection visits,
// plus the vnums of the kept shop, special and game lines of mobiles the
// file does not define. One pass over the model.
void apply_renumber(area_class& area, const renumber_table& table);
// apply_renumber as one step of the area's history: the values it moved
// are kept (their place in a fixed visiting order, the old and new value),
// so an undo puts them back and sorts the lists by vnum again.
void renumber_as_step(area_class& area, const renumber_table& table);
