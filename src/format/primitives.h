// The reading primitives of the area and list file format. Each reads from a
// text_input, counts the newlines it consumes on it, and records a fault on
// it (format/facts.h has the messages).
#pragma once

#include <cstdint>
#include <string>

#include "format/file_string.h"
#include "format/input.h"

inline bool is_space_char(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
inline bool is_digit_char(int c) { return c >= '0' && c <= '9'; }

// Skips whitespace and yields the next character (end_of_file at the end).
int read_letter(text_input& in);
// Skips whitespace and reads up to and including the next '~'; `out` gets
// the characters before it without trailing whitespace, and `ending` (when
// given) that trailing whitespace, line ends as '\n'. False on a fault.
bool read_string(text_input& in, std::string& out);
bool read_string(text_input& in, std::string& out, std::string* ending);
// The same into a record's text field, which keeps the ending for the
// writer (file_string).
bool read_string(text_input& in, file_string& field);
// Skips whitespace and reads up to the next whitespace (put back). False on
// a fault.
bool read_word(text_input& in, std::string& out);
// Skips whitespace, reads an optional sign and digits (32-bit, wrapping),
// and one more character, put back unless it is '|', which adds a further
// number: "1|2|4" is 7. 0 and a fault ("Integer Expected") when no digit.
int read_number(text_input& in);
// As read_number without a sign, 32-bit unsigned ("Flag Value Expected").
uint32_t read_flags(text_input& in);
// Consumes everything up to and including the next newline. False (a
// fault) when the input ends first.
bool skip_to_eol(text_input& in);
// The same, with what stood before the newline (its CRs left out) in `out`.
bool read_to_eol(text_input& in, std::string& out);
