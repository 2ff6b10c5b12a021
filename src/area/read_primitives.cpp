// The reading primitives, the line counter and the fatal report.
#include "area/reader.h"

#include <cstdio>
#include <cstring>

#include "platform/screen.h"
#include "ui/textwin.h"

long line_number = 1;
int check_phase = -1;

namespace {

// A piece of the file: small enough to stay in the processor's cache.
constexpr size_t piece_size = 64 * 1024;

// True when the first line end in `bytes` is CR LF; `found` tells whether
// there was a line end at all.
bool crlf_at_first_line_end(const char* bytes, size_t size, bool& found) {
    const void* lf = std::memchr(bytes, '\n', size);
    found = lf != nullptr;
    if (!lf) return false;
    const size_t at = size_t(static_cast<const char*>(lf) - bytes);
    return at > 0 && bytes[at - 1] == '\r';
}

}  // namespace

text_input::text_input(std::string bytes) : buf_(std::move(bytes)), end_(buf_.size()) {
    bool found;
    crlf_ = crlf_at_first_line_end(buf_.data(), end_, found);
}

bool text_input::open(const std::string& path) {
    std::unique_ptr<std::FILE, file_closer> f(std::fopen(path.c_str(), "rb"));
    if (!f) return false;
    std::string bytes;
    // Read on to the first line end, which tells the file's line-end style.
    bool found = false;
    bool crlf = false;
    size_t used = 0;
    while (!found) {
        bytes.resize(used + piece_size);
        const size_t n = std::fread(bytes.data() + used, 1, piece_size, f.get());
        if (n == 0) {
            if (std::ferror(f.get())) return false;
            break;
        }
        used += n;
        crlf = crlf_at_first_line_end(bytes.data(), used, found);
    }
    if (!found) f.reset();   // the whole file is in the buffer
    file_ = std::move(f);
    buf_ = std::move(bytes);
    end_ = used;
    crlf_ = crlf;
    pos_ = last_len_ = 0;
    last_newline_ = failed_ = false;
    message_.clear();
    error_line_ = 0;
    return true;
}

bool text_input::refill() {
    if (!file_) return false;
    const size_t keep_from = pos_ >= 2 ? pos_ - 2 : 0;
    if (keep_from > 0) {
        std::memmove(buf_.data(), buf_.data() + keep_from, end_ - keep_from);
        pos_ -= keep_from;
        end_ -= keep_from;
    }
    if (buf_.size() < end_ + piece_size) buf_.resize(end_ + piece_size);
    const size_t n = std::fread(buf_.data() + end_, 1, piece_size, file_.get());
    if (n == 0) {
        if (std::ferror(file_.get())) fail(msg_read_error);
        file_.reset();
        return false;
    }
    end_ += n;
    return true;
}

void text_input::append_text(size_t from, size_t to, std::string& out) {
    const char* base = buf_.data();
    size_t i = from;
    while (i < to) {
        const void* nl = std::memchr(base + i, '\n', to - i);
        if (!nl) {
            out.append(base + i, to - i);
            return;
        }
        const size_t at = size_t(static_cast<const char*>(nl) - base);
        // The CRs right before the LF belong to the line end: a string that
        // kept one would end its line with CR LF in a saved file, which
        // reads back as a plain line end (the game drops CRs anyway).
        size_t text_end = at;
        while (text_end > i && base[text_end - 1] == '\r') --text_end;
        out.append(base + i, text_end - i);
        out.push_back('\n');
        ++line_number;
        i = at + 1;
    }
}

bool text_input::take_through(char stop, std::string& out) {
    last_len_ = 0;
    last_newline_ = false;
    for (;;) {
        const char* base = buf_.data();
        const void* hit = std::memchr(base + pos_, stop, end_ - pos_);
        if (hit) {
            const size_t at = size_t(static_cast<const char*>(hit) - base);
            append_text(pos_, at, out);
            pos_ = at + 1;
            return true;
        }
        // CRs at the end of the piece may belong to a line end: they wait
        // for the next piece.
        size_t upto = end_;
        while (upto > pos_ && base[upto - 1] == '\r') --upto;
        append_text(pos_, upto, out);
        pos_ = upto;
        if (!refill()) {
            out.append(buf_, pos_, end_ - pos_);   // CRs at the very end
            pos_ = end_;
            return false;
        }
    }
}

void text_input::take_rest(std::string& out) {
    last_len_ = 0;
    last_newline_ = false;
    do {
        out.append(buf_, pos_, end_ - pos_);
        pos_ = end_;
    } while (refill());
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
    ++line_number;   // the newline that ended the line
    while (!out.empty() && out.back() == '\r') out.pop_back();
    return true;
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
