// Record pickers and record references, shared by every form.
//
// The pickers show a scrolling list of all rooms, objects or mobiles
// ("#vnum: name" per record, in list order) and return the chosen vnum.
// The reference painters show one vnum as "#vnum: name", "#vnum: (Unknown)"
// when no record has it, or "(None)" when it is 0 or less.
#pragma once

#include <string>

class area_class;

// Returns the chosen room's vnum, -1 for the "(None)" entry (offered only
// when allow_none is set), or `vnum` unchanged on Esc.
int pick_room(const area_class& area, int vnum, bool allow_none);
// As pick_room, over the objects.
int pick_obj(const area_class& area, int vnum, bool allow_none);
// As pick_room, over the mobiles. With a footer (shown at column
// 21 + footer_offset + 1, and enabling the create key) Esc and "C" return -1
// instead of `vnum`.
int pick_mob(const area_class& area, int vnum, bool allow_none, const char* footer = nullptr,
             int footer_offset = 0);

// The reference text of a vnum: "#%i: name", "#%i: (Unknown)" or "(None)".
std::string room_ref_text(const area_class& area, int vnum);
std::string obj_ref_text(const area_class& area, int vnum);
std::string mob_ref_text(const area_class& area, int vnum);

// Paint the reference text with show_field on row y from column x to column
// right in attribute attr (padded with blanks or cut at the right column).
void show_room_ref(const area_class& area, int vnum, int x, int y, int right, int attr);
void show_obj_ref(const area_class& area, int vnum, int x, int y, int right, int attr);
void show_mob_ref(const area_class& area, int vnum, int x, int y, int right, int attr);
