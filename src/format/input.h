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

// What read_letter yields at the end of the input.
constexpr int end_of_file = -1;

// Bytes in one block that never moves, with a NUL after the last one (the
// readers' scans stop there) and room after it for the wide loads of a
// scan (format/primitives.cpp).
class byte_block {
public:
    static constexpr size_t slack = 64;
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
    explicit text_input(std::string_view bytes);
    text_input(text_input&&) noexcept = default;
    text_input& operator=(text_input&&) noexcept = default;

    // Reads the file (its name matched as given) into the input; false when
    // it cannot be opened or nothing of it can be read. A read error after
    // the first bytes ends the input there with a fault (msg_read_error).
    bool open(const std::string& path);
    // The same, false (with the errno value in `error`) on any read error.
    bool open_whole(const std::string& path, int& error);

    // Everything that is left, byte for byte (no line ends changed, no
    // lines counted), into `out`.
    void take_rest(std::string& out);

    // True when the first line end of the input is CR LF.
    bool first_line_end_is_crlf() const { return crlf_; }

    // The number of the line the input stands on (from 1 unless set). Every
    // primitive counts the newlines it consumes; a newline it only looks at
    // is counted by the primitive that consumes it later.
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
    void advance_to(char* at) { p_ = at; }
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
        p_ = end_ = nothing();
        return out;
    }

private:
    // Reads the file; false with the errno value when it cannot be opened,
    // or when `strict` and a read fails (else a read error after the first
    // bytes is kept for at_end).
    bool read_file(const std::string& path, bool strict, int& error);
    void start();

    // What an input without bytes reads: the NUL that ends every scan.
    static char* nothing() {
        static char none[byte_block::slack + 1] = {};
        return none;
    }

    byte_block bytes_;
    char* p_ = nothing();       // next byte to read
    char* end_ = nothing();     // end of the bytes
    bool crlf_ = false;
    bool read_error_ = false;   // the file could not be read to its end
    bool failed_ = false;
    long line_ = 1;
    std::string message_;
    long error_line_ = 0;
};
