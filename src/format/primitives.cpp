// The reading primitives, on the input's cursor.
#include "format/primitives.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

inline bool blank(unsigned char c) { return c == ' ' || static_cast<unsigned>(c - '\t') < 5u; }

// Moves the cursor past whitespace, counting the newlines; returns it. The
// NUL after the input's bytes ends the scan.
inline char* skip_space(text_input& in) {
    char* p = in.cursor();
    long lines = 0;
    for (;; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\n')
            ++lines;
        else if (!blank(c))
            break;
    }
    if (p > in.limit()) p = in.limit();   // (a NUL is no blank)
    if (lines) in.count_lines(lines);
    in.advance_to(p);
    if (p == in.limit()) in.at_end();
    return p;
}

// The set bits of a mask with few of them (line ends in 16 bytes), without
// a library call on a processor without a popcount instruction.
inline int bits(unsigned m) {
    int n = 0;
    for (; m; m &= m - 1) ++n;
    return n;
}

// The first '~' in [p, end), or null; `newlines` gets the LFs before it (or
// before the end without one), `cr` whether a CR stands among them (the
// text may then need its line ends cleaned). Reads in 16-byte pieces, which
// may run into the slack after the input's bytes.
inline char* scan_string(char* p, char* end, long& newlines, bool& cr) {
    long n = 0;
    bool any_cr = false;
#if defined(__SSE2__)
    const __m128i tilde = _mm_set1_epi8('~');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i carriage = _mm_set1_epi8('\r');
    while (p < end) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        unsigned t = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, tilde)));
        unsigned l = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
        unsigned c = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, carriage)));
        const size_t left = size_t(end - p);
        if (left < 16) {
            const unsigned in_range = (1u << left) - 1;
            t &= in_range;
            l &= in_range;
            c &= in_range;
        }
        if (t) {
            const unsigned before = (t & (0u - t)) - 1;   // the bytes before the first '~'
            newlines = n + bits(l & before);
            cr = any_cr || (c & before);
            return p + __builtin_ctz(t);
        }
        n += bits(l);
        any_cr = any_cr || c;
        p += 16;
    }
#else
    for (; p < end; ++p) {
        if (*p == '~') {
            newlines = n;
            cr = any_cr;
            return p;
        }
        n += *p == '\n';
        any_cr = any_cr || *p == '\r';
    }
#endif
    newlines = n;
    cr = any_cr;
    return nullptr;
}

// Drops the CRs that stand right before an LF in [p, end), moving the rest
// down; returns the new end.
char* drop_crs_before_lf(char* p, char* end) {
    char* out = p;
    while (p < end) {
        if (*p == '\r') {
            char* q = p;
            while (q < end && *q == '\r') ++q;
            if (q < end && *q == '\n') {
                p = q;   // the CRs belong to the line end
                continue;
            }
            while (p < q) *out++ = *p++;
            continue;
        }
        *out++ = *p++;
    }
    return out;
}

// Digits with an optional sign, joined by '|' into a sum; 32-bit wrapping.
// The cursor and the line count stay local until the end; the NUL after the
// input's bytes ends every scan.
uint32_t read_sum(text_input& in, bool signed_ok, const char* message) {
    char* p = in.cursor();
    char* const end = in.limit();
    long lines = 0;
    uint32_t total = 0;
    for (;;) {
        for (;; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (c == '\n')
                ++lines;
            else if (!blank(c))
                break;
        }
        bool negative = false;
        if (signed_ok && (*p == '-' || *p == '+') && p < end) {
            negative = *p == '-';
            ++p;
            // The character after the sign is consumed even when it is no
            // digit: a line end there counts before the fault.
            if (!is_digit_char(static_cast<unsigned char>(*p)) || p >= end) {
                if (p < end && *p == '\n') {
                    ++lines;
                    ++p;
                } else if (p + 1 < end && p[0] == '\r' && p[1] == '\n') {
                    ++lines;
                    p += 2;
                } else if (p < end) {
                    ++p;
                }
                in.count_lines(lines);
                in.advance_to(p > end ? end : p);
                if (p >= end) in.at_end();
                in.fail(message);
                return 0;
            }
        }
        if (p >= end || !is_digit_char(static_cast<unsigned char>(*p))) {
            if (p > end) p = end;
            in.count_lines(lines);
            in.advance_to(p < end ? p + 1 : p);
            if (p == end) in.at_end();
            in.fail(message);
            return 0;
        }
        uint32_t value = 0;
        for (; is_digit_char(static_cast<unsigned char>(*p)); ++p) value = value * 10u + uint32_t(*p - '0');
        total += negative ? 0u - value : value;
        if (*p == '|' && p < end) {
            ++p;
            continue;
        }
        break;
    }
    if (p > end) p = end;
    if (lines) in.count_lines(lines);
    in.advance_to(p);
    if (p == end) in.at_end();
    return total;
}

}  // namespace

int read_letter(text_input& in) {
    char* p = skip_space(in);
    if (p == in.limit()) return end_of_file;
    in.advance_to(p + 1);
    return static_cast<unsigned char>(*p);
}

int peek_letter(text_input& in) {
    char* p = skip_space(in);
    return p == in.limit() ? end_of_file : static_cast<unsigned char>(*p);
}

bool read_string(text_input& in, read_text& out) {
    out = read_text{};
    char* p = skip_space(in);
    char* const end = in.limit();
    if (p == end) {
        in.fail(msg_eof_string);
        return false;
    }
    if (*p == '~') {
        in.advance_to(p + 1);
        return true;
    }
    long newlines = 0;
    bool cr = false;
    char* tilde = scan_string(p, end, newlines, cr);
    in.count_lines(newlines);
    if (!tilde) {
        in.advance_to(end);
        in.at_end();
        in.fail(msg_eof_string);
        return false;
    }
    in.advance_to(tilde + 1);
    char* text_end = cr ? drop_crs_before_lf(p, tilde) : tilde;
    char* t = text_end;
    while (t > p && blank(static_cast<unsigned char>(t[-1]))) --t;
    if (t - p > max_text_length) {
        in.fail(msg_string_too_long);
        return false;
    }
    // The text, a NUL, then its ending: the ending moves up one byte, into
    // room the '~' (and any CRs dropped) made.
    const size_t ending = size_t(text_end - t);
    if (ending <= 8) {
        for (size_t i = ending; i > 0; --i) t[i] = t[i - 1];
    } else {
        std::memmove(t + 1, t, ending);
    }
    *t = '\0';
    out.text = p;
    out.size = size_t(t - p);
    out.ending = ending;
    return true;
}

bool read_string(text_input& in, std::string& out) {
    read_text text;
    const bool ok = read_string(in, text);
    out.assign(text.text, text.size);
    return ok;
}

bool read_string(text_input& in, file_string& field) {
    read_text text;
    if (!read_string(in, text)) return false;
    field.set_read(text.text, text.size, text.ending);
    return true;
}

bool read_word(text_input& in, std::string_view& out) {
    out = {};
    char* p = skip_space(in);
    char* const end = in.limit();
    if (p == end) {
        in.fail(msg_eof_word);
        return false;
    }
    char* start = p;
    while (p < end && !blank(static_cast<unsigned char>(*p))) ++p;
    in.advance_to(p);
    if (p == end) in.at_end();
    if (p - start > max_text_length) {
        in.fail(msg_word_too_long);
        return false;
    }
    out = std::string_view(start, size_t(p - start));
    return true;
}

bool read_word(text_input& in, std::string& out) {
    std::string_view word;
    const bool ok = read_word(in, word);
    out.assign(word);
    return ok;
}

int read_number_in_full(text_input& in) { return int(read_sum(in, true, msg_integer_expected)); }

uint32_t read_flags(text_input& in) { return read_sum(in, false, msg_flag_expected); }

namespace {

// The line end that ends the line the input stands on; at the end of the
// input without one, the input is used up and fails.
char* line_end(text_input& in) {
    char* const end = in.limit();
    char* nl = static_cast<char*>(std::memchr(in.cursor(), '\n', size_t(end - in.cursor())));
    if (!nl) {
        in.advance_to(end);
        in.at_end();
        in.fail(msg_eof_line);
    }
    return nl;
}

}  // namespace

bool skip_to_eol(text_input& in) {
    char* nl = line_end(in);
    if (!nl) return false;
    in.count_lines(1);
    in.advance_to(nl + 1);
    return true;
}

bool read_to_eol(text_input& in, std::string& out) {
    out.clear();
    char* p = in.cursor();
    char* nl = line_end(in);
    if (!nl) return false;
    char* t = nl;
    while (t > p && t[-1] == '\r') --t;
    out.assign(p, size_t(t - p));
    in.count_lines(1);
    in.advance_to(nl + 1);
    return true;
}
