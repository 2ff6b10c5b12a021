// Finding an entry of a list text (the item rule of textwin.h: one entry a
// line, "~" marks not shown) by its vnum or by a piece of its text. Each
// search is one pass over the text, so a list of tens of thousands of
// entries answers a key at once.
#pragma once

#include <string>

// The vnum an entry starts with: "#3001: ..." gives 3001; a record list, a
// picker and a reset list ("#3000: the mayor -> #3001: The Temple", the
// first one counts) all start their entries so. -1 for an entry without.
long long entry_vnum(const char* line);

// True when some entry of the text starts with a vnum.
bool text_has_vnums(const char* text);

// The entry (0..last) with the smallest vnum at or above `vnum`, the first
// of equals in list order; when every vnum is lower, the entry with the
// highest vnum. -1 when no entry starts with a vnum. The lists need not be
// sorted (the reset lists keep the order of the resets).
int entry_for_vnum(const char* text, int last, long long vnum);

// The first entry after `after` whose text as shown holds `needle`, without
// regard to the case of the letters A to Z; past the last entry the search
// goes on from the first, up to `after` itself. -1 when none holds it (or
// the needle is empty).
int entry_holding(const char* text, int last, const std::string& needle, int after);
