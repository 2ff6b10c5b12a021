// The text input of the area and list file readers: the bytes of a file or
// of a text in memory, in one block read at once, with its own line counter
// and its first fault.
//
// The format is free-form text: any run of whitespace (space, tab, newline,
// vertical tab, form feed, carriage return) separates items. A CR LF pair
// reads as one newline, and so does a lone LF; inside a string, any CRs
// right before an LF are part of its line end.
//
// The block is the text's one copy. The string reader rewrites it in place
// (format/primitives.h): each string read ends with a NUL there, its line
// ends without their CRs, so that a record's text can stay a view into the
// block (format/file_string.h). Whoever keeps such views keeps the block:
// take_bytes() hands it over.
//
// Errors are values: a primitive that meets a fault records the message and
// the line on the input (the first fault wins) and returns a neutral value;
// the readers check failed() and return.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "format/facts.h"

// What get() yields at the end of the input.
constexpr int end_of_file = -1;

// Bytes in one block that never moves, with a NUL after the last one.
class byte_block {
public:
    byte_block() = default;
    // A block of `size` bytes (their content undefined) and the NUL after them.
    explicit byte_block(size_t size);
    ~byte_block();
    byte_block(byte_block&& other) noexcept { *this = std::move(other); }
    byte_block& operator=(byte_block&& other) noexcept;
    byte_block(const byte_block&) = delete;
    byte_block& operator=(const byte_block&) = delete;

    char* data() const { return data_; }
    size_t size() const { return size_; }
    // Gives the block a smaller size (the bytes beyond are dropped from view).
    void shrink(size_t size) {
        size_ = size;
        if (data_) data_[size] = '\0';
    }

private:
    void release();
    char* data_ = nullptr;
    size_t size_ = 0;
    size_t mapped_ = 0;   // bytes mapped for a large block; 0 for the heap
};

class text_input {
public:
    text_input() = default;
    explicit text_input(const std::string& bytes);
    text_input(text_input&&) noexcept = default;
    text_input& operator=(text_input&&) noexcept = default;

    // Reads the file (its name matched as given) into the input; false when
    // it cannot be opened or nothing of it can be read. A read error after
    // the first bytes ends the input there with a fault (msg_read_error).
    bool open(const std::string& path);
    // The same, false (with the errno value in `error`) on any read error.
    bool open_whole(const std::string& path, int& error);

    // The next character ('\n' for CR LF and for LF), or end_of_file.
    // Consuming a newline adds 1 to the line count.
    int get() {
        if (p_ == end_) {
            at_end();
            last_len_ = 0;
            last_newline_ = false;
            return end_of_file;
        }
        unsigned char c = static_cast<unsigned char>(*p_);
        if (c == '\r' && p_ + 1 < end_ && p_[1] == '\n') {
            p_ += 2;
            last_len_ = 2;
            c = '\n';
        } else {
            p_ += 1;
            last_len_ = 1;
        }
        last_newline_ = c == '\n';
        if (last_newline_) ++line_;
        return c;
    }
    // Puts the character just read back (one level); a newline put back is
    // taken off the line count again. After end_of_file it does nothing.
    void unget() {
        p_ -= last_len_;
        if (last_newline_) --line_;
        last_len_ = 0;
        last_newline_ = false;
    }

    // Everything that is left, byte for byte (no line ends changed, no
    // lines counted), into `out`.
    void take_rest(std::string& out);

    // True when the first line end of the input is CR LF.
    bool first_line_end_is_crlf() const { return crlf_; }

    // The number of the line the input stands on (from 1 unless set). Every
    // primitive counts the newlines it consumes; a newline it only looks at
    // and puts back is counted by the primitive that consumes it later.
    long line() const { return line_; }
    void set_line(long line) { line_ = line; }

    // ---- error state ----
    bool failed() const { return failed_; }
    // Records a fault at the current line; later faults are ignored.
    void fail(const char* message) { fail_at(message, line_); }
    // Records a fault at another line (a fault of the spell list, say).
    void fail_at(const char* message, long line);
    const std::string& error_message() const { return message_; }
    long error_line() const { return error_line_; }

    // ---- the cursor, for the primitives ----
    // The bytes not read yet: [cursor(), limit()). The primitives move the
    // cursor with advance() and count the newlines they pass with
    // count_lines(); a string may rewrite the bytes it has passed.
    char* cursor() const { return p_; }
    char* limit() const { return end_; }
    void advance_to(char* at) {
        p_ = at;
        last_len_ = 0;
        last_newline_ = false;
    }
    void count_lines(long n) { line_ += n; }
    // At the end of the input: records the read error that cut the file
    // short, if one did.
    void at_end() {
        if (read_error_) fail(msg_read_error);
    }

    // The bytes not read yet, as they stand.
    std::string_view remaining() const { return {p_, size_t(end_ - p_)}; }

    // Hands the block over to whoever keeps views into it.
    byte_block take_bytes() {
        byte_block out = std::move(bytes_);
        p_ = end_ = nullptr;
        return out;
    }

private:
    // Reads the file; false with the errno value when it cannot be opened,
    // or when `strict` and a read fails (else a read error after the first
    // bytes is kept for at_end).
    bool read_file(const std::string& path, bool strict, int& error);
    void start();

    byte_block bytes_;
    char* p_ = nullptr;         // next byte to read
    char* end_ = nullptr;       // end of the bytes
    size_t last_len_ = 0;       // bytes the last get() consumed
    bool last_newline_ = false;
    bool crlf_ = false;
    bool read_error_ = false;   // the file could not be read to its end
    bool failed_ = false;
    long line_ = 1;
    std::string message_;
    long error_line_ = 0;
};
