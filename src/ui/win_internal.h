// Helpers shared by the window classes' sources; not for other code.
#pragma once

namespace win_internal {

// Console-writes one glyph at (x, y) in the console colour; cells off the
// screen are skipped, and the bottom-right cell is written without the
// console's scroll.
void put_glyph(int x, int y, int ch);
// Console-writes `s` from (x, y), stopping at its end, at a line end or
// after column last_x.
void put_text(int x, int y, const char* s, int last_x);
// Reads a key: the byte, and for an extended key 0 with its code in `code`.
// Input that has ended reads as Esc, so no key loop can spin on it.
int next_key(int& code);
// Drops, in place, the characters of each line beyond `width`.
void fit_lines(char* s, int width);
// A start index brought into 0..last (0 for an empty list).
int clamp_start(int start, int last);

}  // namespace win_internal
