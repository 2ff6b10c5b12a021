// The record lists of the edit menu: the texts they show. The list screens
// themselves are members of area_class (edit_mobiles ... edit_put_resets).
#pragma once

#include <string>

class reset_class;

// One "#vnum: name" entry per record, in list order ("\n" between entries).
std::string mob_list_text();
std::string obj_list_text();
std::string room_list_text();

// One "left -> right" entry per reset: the 'M' resets of mob_resets (mobile
// -> room), the object resets (object -> room), the put resets (object ->
// container). Each half is a reference text ("#vnum: name", "#vnum:
// (Unknown)" or "(None)"). Lookups go through one index per kind, so the
// cost grows with the number of resets and records, not their product.
std::string mob_reset_list_text();
std::string obj_reset_list_text();
std::string put_reset_list_text();

