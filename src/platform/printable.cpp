/*
 * Makes text fit for a terminal line by walking it one UTF-8 character at a time. For a byte
 * outside ASCII, escape_controls asks utf8_char_length for a length and a code point, then copies
 * the whole character, escapes its bytes, or judges the byte alone when the length is 0. Nothing
 * is kept between calls.
 */
#include "platform/printable.h"

// `code` may already hold a partial value when 0 is returned, so test the length before using it.
size_t utf8_char_length(std::string_view s, size_t at, unsigned& code) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    if (at >= s.size()) return 0;
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // Lead byte ranges of 2, 3 and 4 byte characters, the lowest code each
    // may give (anything lower is an over-long form).
    size_t n = 0;
    unsigned min = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        n = 2;
        code = lead & 0x1fu;
        min = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        n = 3;
        code = lead & 0x0fu;
        min = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        n = 4;
        code = lead & 0x07u;
        min = 0x10000;
    } else {
        return 0;
    }
    // A character cut off by the end of the text counts as malformed, and the loop below never
    // reads past the end.
    if (at + n > s.size()) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return 0;
        // Each following byte adds six bits: c3 a9 starts as 3 and becomes 3 * 64 + 0x29 = 0xe9.
        code = (code << 6) | (byte(at + i) & 0x3fu);
    }
    if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return n;
}

namespace {

void put_escape(std::string& out, unsigned char c) {
    static const char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[c >> 4];
    out += digits[c & 15];
}

}  // namespace

std::string escape_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f)
                put_escape(out, c);
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        unsigned code = 0;
        const size_t n = utf8_char_length(text, i, code);
        if (n == 0) {
            // A byte of some other 8-bit text: only the C1 range acts.
            if (c <= 0x9f)
                put_escape(out, c);
            else
                out += static_cast<char>(c);
            // Moving on by one byte lets the next one be examined as a possible start of its own.
            ++i;
            continue;
        }
        if (code <= 0x9f) {
            // Both bytes of a C1 character are escaped: U+009B comes out as \xc2\x9b.
            for (size_t k = 0; k < n; ++k) put_escape(out, static_cast<unsigned char>(text[i + k]));
        } else {
            out.append(text.substr(i, n));
        }
        i += n;
    }
    return out;
}
