// From a key the terminal reports to the bytes key_read gives. Private to
// src/platform/ and its tests.
#pragma once

// `code` is an ncurses KEY_ code when `function_key` is true (get_wch said
// KEY_CODE_YES), else the Unicode code point of a typed character. Writes the
// bytes for it to `out` and returns how many there are: 2 for an extended key
// (0 and the scan code), 1 for a plain byte, 0 for a key that is ignored.
int map_terminal_key(bool function_key, int code, unsigned char out[2]);
