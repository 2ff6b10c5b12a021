// The reading primitives of the area and list file format. Each reads from a
// text_input, counts the newlines it consumes on it, and records a fault on
// it (format/facts.h has the messages).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "format/file_string.h"
#include "format/input.h"

inline bool is_space_char(int c) { return c == ' ' || static_cast<unsigned>(c - '\t') < 5u; }
inline bool is_digit_char(int c) { return static_cast<unsigned>(c - '0') < 10u; }

// Skips whitespace and yields the next character, consumed (end_of_file at
// the end).
int read_letter(text_input& in);
// Skips whitespace and yields the next character without consuming it.
int peek_letter(text_input& in);

// A string as the reader leaves it in the input's bytes: the text, line
// ends as '\n', followed by a NUL; the blanks and line ends that stood
// after it before the '~' (its ending) right after that NUL.
struct read_text {
    const char* text = "";
    size_t size = 0;
    size_t ending = 0;
    std::string_view view() const { return {text, size}; }
};

// Skips whitespace and reads up to and including the next '~'. The text is
// what stood before it without trailing whitespace; CRs right before an LF
// belong to the line end and are dropped. The input's bytes are rewritten
// in place to hold the text and its ending as read_text says. False on a
// fault.
bool read_string(text_input& in, read_text& out);
// The same into a string of its own.
bool read_string(text_input& in, std::string& out);
// The same into a record's text field, which keeps the ending for the
// writer and stays a view into the input's bytes (whoever keeps the field
// keeps the bytes).
bool read_string(text_input& in, file_string& field);
// Skips whitespace and reads up to the next whitespace (put back). False on
// a fault. The view points into the input's bytes.
bool read_word(text_input& in, std::string_view& out);
bool read_word(text_input& in, std::string& out);
// Skips whitespace, reads an optional sign and digits (32-bit, wrapping),
// and one more character, put back unless it is '|', which adds a further
// number: "1|2|4" is 7. 0 and a fault ("Integer Expected") when no digit.
int read_number_in_full(text_input& in);
// The same, with the common case inline: at most one blank, digits, and no
// '|' after them. (The NUL after the input's bytes ends the digits.)
inline int read_number(text_input& in) {
    char* p = in.cursor();
    long lines = 0;
    if (*p == ' ') {
        ++p;
    } else if (*p == '\n') {
        ++p;
        lines = 1;
    }
    unsigned d = static_cast<unsigned char>(*p) - unsigned('0');
    if (d < 10 && p < in.limit()) {
        uint32_t value = d;
        while ((d = static_cast<unsigned char>(*++p) - unsigned('0')) < 10) value = value * 10u + d;
        if (*p != '|' && p < in.limit()) {
            in.count_lines(lines);
            in.advance_to(p);
            return int(value);
        }
    }
    return read_number_in_full(in);
}
// As read_number without a sign, 32-bit unsigned ("Flag Value Expected").
uint32_t read_flags(text_input& in);
// Consumes everything up to and including the next newline. False (a
// fault) when the input ends first.
bool skip_to_eol(text_input& in);
// The same, with what stood before the newline (its CRs left out) in `out`.
bool read_to_eol(text_input& in, std::string& out);
