// Text from files, names and the environment on its way to a terminal line
// (standard output and standard error, outside the full screen).
#pragma once

#include <string>
#include <string_view>

// `text` with every control byte shown as an escape ("\x1b" for Esc): the
// C0 controls, DEL, and the C1 controls (U+0080 to U+009F in UTF-8, or a
// byte 0x80 to 0x9f that is no part of a UTF-8 character), which a
// terminal would otherwise act on (move the cursor, clear lines, set the
// title, ...). Everything else, UTF-8 and other 8-bit text included, is
// kept as it is.
std::string escape_controls(std::string_view text);

// The length of the UTF-8 character that starts at `text[at]`: 1 for an
// ASCII byte, 2 to 4 for a well-formed multi-byte character (no over-long
// form, no surrogate, nothing above U+10FFFF), 0 for a byte that starts
// none. `code` gets the character's code point when one starts there.
size_t utf8_char_length(std::string_view text, size_t at, unsigned& code);
