// The record lists of the edit menu and the texts they show.
#pragma once

#include <string>

class area_class;
class mob_class;
class obj_class;
class room_class;
class reset_class;

// The list screens: mobiles, objects, rooms and the three reset lists. Each
// is a scrolling list of every record of its kind from which the builder
// opens a record's form (Enter) or creates a record ("C"); the list carries
// out the form's delete and copy requests and then shows itself anew.
void edit_mobiles(area_class& area);
void edit_objects(area_class& area);
void edit_rooms(area_class& area);
void edit_mob_resets(area_class& area);
void edit_obj_resets(area_class& area);
void edit_put_resets(area_class& area);

// What a form asked for on leaving (-1 delete, 1 copy, 0 nothing), carried
// out as the lists carry it out, each a step of the history: for a screen
// that opens a record's form outside the lists. A mobile reset goes with
// its group; objects have no copy, resets neither.
void carry_out_request(area_class& area, mob_class& m, int request);
void carry_out_request(area_class& area, obj_class& o, int request);
void carry_out_request(area_class& area, room_class& r, int request);
void carry_out_request(area_class& area, reset_class& r, int request);

// One "#vnum: name" entry per record, in list order ("\n" between entries).
std::string mob_list_text(const area_class& area);
std::string obj_list_text(const area_class& area);
std::string room_list_text(const area_class& area);

// One "left -> right" entry per reset: the 'M' resets of mob_resets (mobile
// -> room), the object resets (object -> room), the put resets (object ->
// container). Each half is a reference text ("#vnum: name", "#vnum:
// (Unknown)" or "(None)"). Lookups go through one index per kind, so the
// cost grows with the number of resets and records, not their product.
std::string mob_reset_list_text(const area_class& area);
std::string obj_reset_list_text(const area_class& area);
std::string put_reset_list_text(const area_class& area);

