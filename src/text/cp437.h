// Code-page 437, the character set of the screen cells: the glyph of every
// byte as a Unicode code point, and the way back. Plain tables, used by the
// terminal backend and by the area atlas, which writes room titles as SVG.
#pragma once

#include <string>

// CP437 byte -> Unicode code point of its glyph (0 shows as a blank).
char32_t cp437_to_unicode(unsigned char b);
// Same, encoded as UTF-8.
std::string cp437_to_utf8(unsigned char b);

// The plain ASCII character a CP437 byte is drawn as on a terminal that
// cannot show Unicode: frames as + = - |, arrows as ^ v < >, the check mark
// as *, accented letters as their base letter, anything else as '?'.
char cp437_to_ascii(unsigned char b);

// The CP437 byte whose glyph is the code point `c`, or -1 when there is
// none. Printable ASCII maps to itself.
int unicode_to_cp437(char32_t c);
