// Code-page 437 glyph tables beyond the two lookups in screen.h. Private to
// src/platform/.
#pragma once

// The plain ASCII character a CP437 byte is drawn as on a terminal that
// cannot show Unicode: frames as + = - |, arrows as ^ v < >, the check mark
// as *, accented letters as their base letter, anything else as '?'.
char cp437_to_ascii(unsigned char b);

// The CP437 byte whose glyph is the code point `c`, or -1 when there is
// none. Printable ASCII maps to itself.
int unicode_to_cp437(char32_t c);
