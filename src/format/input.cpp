// The text input: a file read piece by piece, or a text in memory.
#include "format/input.h"

#include <cstdio>
#include <cstring>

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
        ++line_;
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

void text_input::fail_at(const char* message, long line) {
    if (failed_) return;
    failed_ = true;
    message_ = message;
    error_line_ = line;
}
