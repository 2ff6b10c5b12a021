// The reading primitives of the area and list file format, the line counter
// and the fatal error report.
//
// The format is free-form text: any run of whitespace (space, tab, newline,
// vertical tab, form feed, carriage return) separates items. A CR LF pair
// reads as one newline, and so does a lone LF; inside a string, any CRs
// right before an LF are part of its line end.
//
// Errors are values: a primitive that meets a fault records the message and
// the line on the text_input (the first fault wins) and returns a neutral
// value; the readers check in.failed() and return. Only the program's load
// path and the list-file check print the report and end (parse_error).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "area/area.h"
#include "area/load_report.h"

// Number of the line the reader stands on (from 1). Every primitive counts
// the newlines it consumes; a newline it only looks at and puts back is
// counted by the primitive that consumes it later. Shared with the list
// file check.
extern long line_number;

// 0, 1 or 2 while the start-up check of the list files runs, -1 otherwise;
// parse_error clears the screen only when it is -1.
extern int check_phase;

// What read_letter and get() yield at the end of the input.
constexpr int end_of_file = -1;

// Longest string or word the reader takes; longer ones are a fault.
constexpr int max_text_length = 11999;

// Messages of the primitives and the block dispatcher.
inline constexpr const char* msg_integer_expected = "Integer Expected";
inline constexpr const char* msg_flag_expected = "Flag Value Expected";
inline constexpr const char* msg_hash_block = "'#' Expected(Looking for Block)";
inline constexpr const char* msg_unknown_block = "Unknown Block Type";
inline constexpr const char* msg_eof_string = "End of File inside a String (missing '~')";
inline constexpr const char* msg_eof_word = "End of File inside a Word";
inline constexpr const char* msg_eof_line = "End of File inside a Line";
inline constexpr const char* msg_string_too_long = "String Longer than 11999 Characters";
inline constexpr const char* msg_word_too_long = "Word Longer than 11999 Characters";

inline constexpr const char* msg_read_error = "The File could not be Read to its End";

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
    // Consuming a newline adds 1 to line_number.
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
        if (last_newline_) ++line_number;
        return c;
    }
    // Puts the character just read back (one level); a newline put back is
    // taken off line_number again. After end_of_file it does nothing.
    void unget() {
        pos_ -= last_len_;
        if (last_newline_) --line_number;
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

    // ---- error state ----
    bool failed() const { return failed_; }
    // Records a fault at the current line_number; later faults are ignored.
    void fail(const char* message);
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
    bool failed_ = false;
    std::string message_;
    long error_line_ = 0;
};

inline bool is_space_char(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
inline bool is_digit_char(int c) { return c >= '0' && c <= '9'; }

// Skips whitespace and yields the next character (end_of_file at the end).
int read_letter(text_input& in);
// Skips whitespace and reads up to and including the next '~'; `out` gets
// the characters before it without trailing whitespace, and `ending` (when
// given) that trailing whitespace, line ends as '\n'. False on a fault.
bool read_string(text_input& in, std::string& out);
bool read_string(text_input& in, std::string& out, std::string* ending);
// The same into a record's text field, which keeps the ending for the
// writer (file_string).
bool read_string(text_input& in, file_string& field);
// Skips whitespace and reads up to the next whitespace (put back). False on
// a fault.
bool read_word(text_input& in, std::string& out);
// Skips whitespace, reads an optional sign and digits (32-bit, wrapping),
// and one more character, put back unless it is '|', which adds a further
// number: "1|2|4" is 7. 0 and a fault ("Integer Expected") when no digit.
int read_number(text_input& in);
// As read_number without a sign, 32-bit unsigned ("Flag Value Expected").
uint32_t read_flags(text_input& in);
// Consumes everything up to and including the next newline. False (a
// fault) when the input ends first.
bool skip_to_eol(text_input& in);
// The same, with what stood before the newline (its CRs left out) in `out`.
bool read_to_eol(text_input& in, std::string& out);

// The fatal report: light grey, normal cursor, the screen cleared when the
// list check is over, "%s\nLine #%i\n\n" on standard output, exit status 1
// (through platform_exit, which restores the terminal). The first form
// reports the current line_number.
[[noreturn]] void parse_error(const char* message);
[[noreturn]] void parse_error(const std::string& message, long line);

// ---- reading an area file ----

struct spell_table;   // lists/list_files.h

// The spell list "SPELLS.LST", read the first time a load needs a spell
// number and then kept for the rest of that load.
class spell_cache {
public:
    spell_cache();
    ~spell_cache();
    // The table; null after recording a fault on `in` when the spell list
    // is malformed (a missing list is an empty table, not a fault).
    const spell_table* get(text_input& in);
private:
    std::unique_ptr<spell_table> table_;
    bool loaded_ = false;
    bool faulty_ = false;
    std::string message_;
    long line_ = 0;
};

// What the block readers share during one read of an area file.
struct read_context {
    read_context(area_class& a, text_input& input) : area(a), in(input) {}
    area_class& area;
    text_input& in;
    read_result result;
    spell_cache spells;
    // The lines of the "#SHOPS", "#SPECIALS" and "#GAMES" blocks in file
    // order. They go to their mobiles once the whole file is read: the k-th
    // line of a kind for a vnum to the k-th mobile of that vnum in the file.
    std::vector<shop_rec> shop_lines;
    std::vector<special_line> special_lines;
    std::vector<game_rec> game_lines;
};

// The block readers, each called right after its block name; false on a
// fault (recorded on the input).
bool read_helps(read_context& cx);
bool read_mobiles(read_context& cx);
bool read_objects(read_context& cx);
bool read_rooms(read_context& cx);
bool read_resets(read_context& cx);
bool read_shops(read_context& cx);
bool read_specials(read_context& cx);
bool read_games(read_context& cx);

// Reads a whole area file into the model up to "#$": the records at the
// head of their lists in the reverse of reading order, helps and resets at
// the end (area_class::end_load), the header, the kept lines. Errors are
// returned, never printed; on a fault the model holds what was read before
// it.
read_result read_area_file(area_class& area, text_input& in);
