// The reading primitives.
#include "format/primitives.h"

namespace {

int skip_space(text_input& in) {
    int c;
    do c = in.get();
    while (is_space_char(c));
    return c;
}

// Digits with an optional sign, joined by '|' into a sum; 32-bit wrapping.
uint32_t read_sum(text_input& in, bool signed_ok, const char* message) {
    uint32_t total = 0;
    for (;;) {
        int c = skip_space(in);
        bool negative = false;
        if (signed_ok && (c == '-' || c == '+')) {
            negative = c == '-';
            c = in.get();
        }
        if (!is_digit_char(c)) {
            in.fail(message);
            return 0;
        }
        uint32_t value = 0;
        while (is_digit_char(c)) {
            value = value * 10u + uint32_t(c - '0');
            c = in.get();
        }
        total += negative ? 0u - value : value;
        if (c != '|') {
            in.unget();
            return total;
        }
    }
}

}  // namespace

int read_letter(text_input& in) { return skip_space(in); }

bool read_string(text_input& in, std::string& out) { return read_string(in, out, nullptr); }

bool read_string(text_input& in, std::string& out, std::string* ending) {
    out.clear();
    if (ending) ending->clear();
    int c = skip_space(in);
    if (c == end_of_file) {
        in.fail(msg_eof_string);
        return false;
    }
    if (c != '~') {
        out.push_back(char(c));
        if (!in.take_through('~', out)) {
            in.fail(msg_eof_string);
            return false;
        }
    }
    size_t end = out.size();
    while (end > 0 && is_space_char(static_cast<unsigned char>(out[end - 1]))) --end;
    if (ending) ending->assign(out, end, std::string::npos);
    out.resize(end);
    if (out.size() > size_t(max_text_length)) {
        in.fail(msg_string_too_long);
        out.clear();
        return false;
    }
    return true;
}

bool read_string(text_input& in, file_string& field) {
    // Read into buffers that keep their size from string to string; the
    // field gets a copy of exactly the text's length.
    static std::string text, ending;
    if (!read_string(in, text, &ending)) return false;
    field.set_read(text, ending);
    return true;
}

bool read_word(text_input& in, std::string& out) {
    out.clear();
    int c = skip_space(in);
    if (c == end_of_file) {
        in.fail(msg_eof_word);
        return false;
    }
    for (; c != end_of_file && !is_space_char(c); c = in.get()) out.push_back(char(c));
    in.unget();
    if (out.size() > size_t(max_text_length)) {
        in.fail(msg_word_too_long);
        out.clear();
        return false;
    }
    return true;
}

int read_number(text_input& in) { return int(read_sum(in, true, msg_integer_expected)); }

uint32_t read_flags(text_input& in) { return read_sum(in, false, msg_flag_expected); }

bool skip_to_eol(text_input& in) {
    for (;;) {
        int c = in.get();
        if (c == '\n') return true;
        if (c == end_of_file) {
            in.fail(msg_eof_line);
            return false;
        }
    }
}

bool read_to_eol(text_input& in, std::string& out) {
    out.clear();
    if (!in.take_through('\n', out)) {
        in.fail(msg_eof_line);
        return false;
    }
    in.count_lines(1);   // the newline that ended the line
    while (!out.empty() && out.back() == '\r') out.pop_back();
    return true;
}
