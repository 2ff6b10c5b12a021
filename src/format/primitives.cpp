// The reading primitives, on the input's cursor.
#include "format/primitives.h"

#include <cstring>

namespace {

// Moves the cursor past whitespace, counting the newlines; returns it.
inline char* skip_space(text_input& in) {
    char* p = in.cursor();
    char* const end = in.limit();
    long lines = 0;
    while (p < end) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\n')
            ++lines;
        else if (c != ' ' && static_cast<unsigned>(c - '\t') >= 5u)
            break;
        ++p;
    }
    in.count_lines(lines);
    in.advance_to(p);
    if (p == end) in.at_end();
    return p;
}

// Newlines in [p, end), and whether one of them has a CR before it inside
// the range (the text then needs its line ends cleaned).
inline long count_newlines(const char* p, const char* end, bool& cr_before) {
    long n = 0;
    const char* const start = p;
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!nl) break;
        ++n;
        if (nl > start && nl[-1] == '\r') cr_before = true;
        p = nl + 1;
    }
    return n;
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
uint32_t read_sum(text_input& in, bool signed_ok, const char* message) {
    uint32_t total = 0;
    for (;;) {
        char* p = skip_space(in);
        char* const end = in.limit();
        bool negative = false;
        if (signed_ok && p < end && (*p == '-' || *p == '+')) {
            negative = *p == '-';
            ++p;
            // The character after the sign is consumed even when it is no
            // digit: a line end there counts before the fault.
            if (p < end && *p == '\n') {
                in.count_lines(1);
                in.advance_to(p + 1);
                in.fail(message);
                return 0;
            }
            if (p + 1 < end && p[0] == '\r' && p[1] == '\n') {
                in.count_lines(1);
                in.advance_to(p + 2);
                in.fail(message);
                return 0;
            }
        }
        if (p == end || !is_digit_char(static_cast<unsigned char>(*p))) {
            in.advance_to(p < end ? p + 1 : p);
            if (p == end) in.at_end();
            in.fail(message);
            return 0;
        }
        uint32_t value = 0;
        while (p < end && is_digit_char(static_cast<unsigned char>(*p))) value = value * 10u + uint32_t(*p++ - '0');
        total += negative ? 0u - value : value;
        if (p < end && *p == '|') {
            in.advance_to(p + 1);
            continue;
        }
        in.advance_to(p);
        if (p == end) in.at_end();
        return total;
    }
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
    char* tilde = static_cast<char*>(std::memchr(p, '~', size_t(end - p)));
    bool cr_before = false;
    if (!tilde) {
        in.count_lines(count_newlines(p, end, cr_before));
        in.advance_to(end);
        in.at_end();
        in.fail(msg_eof_string);
        return false;
    }
    in.count_lines(count_newlines(p, tilde, cr_before));
    in.advance_to(tilde + 1);
    char* text_end = cr_before ? drop_crs_before_lf(p, tilde) : tilde;
    char* t = text_end;
    while (t > p && is_space_char(static_cast<unsigned char>(t[-1]))) --t;
    if (t - p > max_text_length) {
        in.fail(msg_string_too_long);
        return false;
    }
    // The text, a NUL, then its ending: the ending moves up one byte, into
    // room the '~' (and any CRs dropped) made.
    const size_t ending = size_t(text_end - t);
    if (ending) std::memmove(t + 1, t, ending);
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
    while (p < end && !is_space_char(static_cast<unsigned char>(*p))) ++p;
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

int read_number(text_input& in) { return int(read_sum(in, true, msg_integer_expected)); }

uint32_t read_flags(text_input& in) { return read_sum(in, false, msg_flag_expected); }

bool skip_to_eol(text_input& in) {
    char* p = in.cursor();
    char* const end = in.limit();
    char* nl = static_cast<char*>(std::memchr(p, '\n', size_t(end - p)));
    if (!nl) {
        in.advance_to(end);
        in.at_end();
        in.fail(msg_eof_line);
        return false;
    }
    in.count_lines(1);
    in.advance_to(nl + 1);
    return true;
}

bool read_to_eol(text_input& in, std::string& out) {
    out.clear();
    char* p = in.cursor();
    char* const end = in.limit();
    char* nl = static_cast<char*>(std::memchr(p, '\n', size_t(end - p)));
    if (!nl) {
        in.advance_to(end);
        in.at_end();
        in.fail(msg_eof_line);
        return false;
    }
    char* t = nl;
    while (t > p && t[-1] == '\r') --t;
    out.assign(p, size_t(t - p));
    in.count_lines(1);
    in.advance_to(nl + 1);
    return true;
}
