// The reading primitives, the line counter and the fatal report.
#include "area/reader.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "platform/screen.h"
#include "ui/textwin.h"

long line_number = 1;
int check_phase = -1;

bool text_input::open(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string bytes;
    // One allocation of the file's size instead of a string that doubles.
    struct stat st {};
    if (::fstat(::fileno(f), &st) == 0 && st.st_size > 0) bytes.reserve(size_t(st.st_size));
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) return false;
    data_ = std::move(bytes);
    pos_ = last_len_ = 0;
    last_newline_ = failed_ = false;
    message_.clear();
    error_line_ = 0;
    return true;
}

bool text_input::take_through(char stop, std::string& out) {
    const char* base = data_.data();
    const size_t end = data_.size();
    const void* hit = std::memchr(base + pos_, stop, end - pos_);
    const size_t stop_at = hit ? size_t(static_cast<const char*>(hit) - base) : end;
    size_t i = pos_;
    while (i < stop_at) {
        const void* nl = std::memchr(base + i, '\n', stop_at - i);
        if (!nl) {
            out.append(base + i, stop_at - i);
            break;
        }
        const size_t at = size_t(static_cast<const char*>(nl) - base);
        // A CR right before the LF belongs to the line end.
        out.append(base + i, (at > i && base[at - 1] == '\r') ? at - 1 - i : at - i);
        out.push_back('\n');
        ++line_number;
        i = at + 1;
    }
    last_len_ = 0;
    last_newline_ = false;
    if (!hit) {
        pos_ = end;
        return false;
    }
    pos_ = stop_at + 1;
    return true;
}

bool text_input::first_line_end_is_crlf() const {
    size_t lf = data_.find('\n');
    return lf != std::string::npos && lf > 0 && data_[lf - 1] == '\r';
}

void text_input::fail(const char* message) {
    if (failed_) return;
    failed_ = true;
    message_ = message;
    error_line_ = line_number;
}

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

bool read_string(text_input& in, std::string& out) {
    out.clear();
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
    out.resize(end);
    if (out.size() > size_t(max_text_length)) {
        in.fail(msg_string_too_long);
        out.clear();
        return false;
    }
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

void parse_error(const std::string& message, long line) {
    con_set_color(7);
    con_cursor(true);
    if (check_phase == -1) {
        blank_screen();
        con_clear();
    }
    // The report goes to the restored terminal, not to the full screen.
    if (terminal_running()) terminal_stop();
    out_printf("%s\nLine #%li\n\n", message.c_str(), line);
    platform_exit(1);
}

void parse_error(const char* message) { parse_error(std::string(message ? message : ""), line_number); }
