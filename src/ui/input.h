// Typed input in place on a form: a one-line text field, an unsigned and a
// signed number field, and the numbered lines of record lists.
#pragma once

#include <string>

#include "ui/shared.h"

// Edits a one-line text at (x, y) in white with the cursor shown. The old
// text is taken over (nullopt starts from ""); typing inserts, Left/Right
// move, Backspace/Delete remove, Enter or Esc ends. Typing stops at max_len
// characters; "~" is never accepted (it ends strings in area files).
// Returns the text with trailing white space removed, except that its first
// character always stays; never nullopt.
opt_string input_string(int x, int y, opt_string old, int max_len);

// Number fields at (x, y): the field is blanked, and Enter or Esc as the
// first key returns `old` unchanged. Otherwise the typed digits (at most
// `digits`, 1..5) overwrite from the left; a number starting with 0 cannot
// be extended. The result is the typed decimal value ("" gives 0), held to
// -32768..32767; callers correct their own ranges.
int input_number(int x, int y, int old, int digits);
// As input_number, but the first character may be "-" and the field holds
// digits + 1 characters (so "-" and `digits` digits, or digits + 1 digits);
// `digits` is 1..7.
int input_signed(int x, int y, int old, int digits);

// Appends "#<number>: " and the text up to its first line end (nullptr adds
// nothing after the blank) to `list`, with a "\n" first unless the list is
// empty.
void add_list_item(std::string& list, int number, const char* text);
