// Shared pieces of the walk-through mode: the argument of the command being
// run, the command line reader, the placement finders that also hand back the
// reset, and the small text helpers of the transcript.
#pragma once

#include <string>
#include <vector>

#include "area/area.h"
#include "platform/screen.h"
#include "ui/scrollback.h"

// ---- the argument: the rest of the command line, at the start of text_buffer ----

inline const char* walk_argument() { return text_buffer; }
inline bool argument_empty() { return text_buffer[0] == '\0'; }
inline void clear_argument() { text_buffer[0] = '\0'; }
// Puts `s` (cut to the buffer's 11999 characters) at the start of text_buffer.
void set_argument(const std::string& s);

// Space, tab, line feed, vertical tab, form feed, carriage return.
inline bool walk_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool walk_digit(int c) { return c >= '0' && c <= '9'; }

// ---- the command line at the prompt ----

// Reads command lines at the console cursor with echo and line editing:
// printable characters insert, Tab types a blank, Backspace and Delete
// remove, Ctrl-U clears the line, Left/Right, Home/End move, Up/Down recall
// earlier lines of this reader. The line is shown in the cell screen from
// where the cursor stood, wrapping at column 80 and scrolling the screen up
// when it reaches the bottom row. Enter ends the line (the cursor goes to
// the start of the next row).
//
// While a reader exists, the rows the transcript scrolls off the top are
// kept (the last walk_scrollback_rows of them), and PgUp and PgDn at the
// prompt page back through them; any other key first returns to the bottom
// and then does its work.
class command_line_reader {
public:
    static constexpr int walk_scrollback_rows = 5000;

    command_line_reader() { con_keep_scrolled(walk_scrollback_rows); }
    ~command_line_reader() { con_keep_scrolled(0); }
    command_line_reader(const command_line_reader&) = delete;
    command_line_reader& operator=(const command_line_reader&) = delete;

    // false when input ended (the line typed so far is dropped).
    bool read(std::string& line);
    const std::vector<std::string>& history() const { return history_; }

private:
    std::vector<std::string> history_;
    scrollback_view scrollback_;
};

// ---- placements ----

// keyword_match: `keyword` is one whole blank-separated word of `names`
// (names lower-cased, the keyword as given); false for a null string.
bool names_hold(const char* names, const char* keyword);
bool names_hold(const file_string& names, const std::string& keyword);

// The 'M' reset placing in `room` the mobile that the target selects (its
// mobile exists); counts target.count down as find_room_mobile does.
reset_class* find_room_mob_reset(area_class::target_spec& target, room_class* room);
// The same for the 'O' resets and their objects.
reset_class* find_room_obj_reset(area_class::target_spec& target, room_class* room);

// ---- texts ----

// Formatted printing into the transcript, as a terminal shows it: a tab moves
// the cursor to the next stop of eight columns (9, 17, ... 73; past that to
// column 80) instead of showing as a character. Area texts hold tabs (maps,
// signs), and the builder should see them laid out as a player would.
void transcript_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The short description with its first character in upper case, or
// "*No Short Description*".
std::string speaker_text(const mob_class* mob);
std::string capitalised(const file_string& s, const char* absent);
// Exit index of a direction word ("n"/"north" ... "d"/"down", exactly, in
// lower case), or -1.
int direction_index(const char* word);

// ---- the map ----

// The "map" command (src/walk/walk_map.cpp): the area map on `room`, full
// screen; afterwards the room shows again from row 2 of a fresh screen, as
// after a form. "w" on the map puts the builder in the room chosen there,
// shown as goto shows it. Returns the room that becomes current.
room_class* walk_map(area_class& area, room_class* room);
