// The text input of the area and list file readers: the bytes of a file or
// of a text in memory, with its own line counter and its first fault.
//
// The format is free-form text: any run of whitespace (space, tab, newline,
// vertical tab, form feed, carriage return) separates items. A CR LF pair
// reads as one newline, and so does a lone LF; inside a string, any CRs
// right before an LF are part of its line end.
//
// Errors are values: a primitive that meets a fault records the message and
// the line on the input (the first fault wins) and returns a neutral value;
// the readers check failed() and return.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "format/facts.h"

// What get() yields at the end of the input.
constexpr int end_of_file = -1;

// Bytes to read from: a file, read piece by piece through a buffer of a
// fixed size (so that a file of any length costs no more memory than the
// records it holds), or a text held in memory.
class text_input {
public:
    text_input() = default;
    explicit text_input(std::string bytes);
    text_input(text_input&&) noexcept = default;
    text_input& operator=(text_input&&) noexcept = default;

    // Opens the file (its name matched as given) for reading; false when it
    // cannot be opened or read. A read error later ends the input with a
    // fault (msg_read_error).
    bool open(const std::string& path);

    // The next character ('\n' for CR LF and for LF), or end_of_file.
    // Consuming a newline adds 1 to the line count.
    int get() {
        if (pos_ >= end_ && !refill()) {
            last_len_ = 0;
            last_newline_ = false;
            return end_of_file;
        }
        unsigned char c = static_cast<unsigned char>(buf_[pos_]);
        if (c == '\r') {
            // The LF of a CR LF pair may be in the next piece of the file.
            if (pos_ + 1 >= end_) refill();
            if (pos_ + 1 < end_ && buf_[pos_ + 1] == '\n') {
                pos_ += 2;
                last_len_ = 2;
                c = '\n';
            } else {
                pos_ += 1;
                last_len_ = 1;
            }
        } else {
            pos_ += 1;
            last_len_ = 1;
        }
        last_newline_ = c == '\n';
        if (last_newline_) ++line_;
        return c;
    }
    // Puts the character just read back (one level); a newline put back is
    // taken off the line count again. After end_of_file it does nothing.
    void unget() {
        pos_ -= last_len_;
        if (last_newline_) --line_;
        last_len_ = 0;
        last_newline_ = false;
    }

    // Consumes everything up to and including the next `stop` byte and
    // appends what stood before it to `out`, counting the newlines. A line
    // end is LF with any CRs right before it, and goes to `out` as '\n'.
    // False, with everything consumed, when the input ends first. Nothing
    // is put back by a following unget().
    bool take_through(char stop, std::string& out);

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
    // Counts `n` newlines consumed outside get() (by the string primitives).
    void count_lines(long n) { line_ += n; }

    // ---- error state ----
    bool failed() const { return failed_; }
    // Records a fault at the current line; later faults are ignored.
    void fail(const char* message) { fail_at(message, line_); }
    // Records a fault at another line (a fault of the spell list, say).
    void fail_at(const char* message, long line);
    const std::string& error_message() const { return message_; }
    long error_line() const { return error_line_; }

private:
    struct file_closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    // Moves the unread bytes, and the two read before them (for unget), to
    // the front of the buffer and reads the next piece of the file behind
    // them; false when no byte was added (end of file, a read error or no
    // file).
    bool refill();
    // Appends buf_[from, to) to `out` with CR LF as '\n', counting newlines.
    void append_text(size_t from, size_t to, std::string& out);

    std::unique_ptr<std::FILE, file_closer> file_;
    std::string buf_;
    size_t pos_ = 0;          // next byte to read in buf_
    size_t end_ = 0;          // bytes of buf_ in use
    size_t last_len_ = 0;     // bytes the last get() consumed
    bool last_newline_ = false;
    bool crlf_ = false;
    long line_ = 1;
    bool failed_ = false;
    std::string message_;
    long error_line_ = 0;
};
