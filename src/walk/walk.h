// The walk-through mode: a play-like transcript in which game-like commands
// show the rooms with what the resets put into them, move through the
// exits, and create rooms and resets or open the forms from where the
// builder stands.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "area/area.h"
#include "platform/screen.h"
#include "ui/scrollback.h"

// Runs the mode on the area: a scrolling transcript on the console, one
// command line at a time, until "quit" (or the end of input).
void walk_through(area_class& area);

// Title "A Room", description "You see an empty room.".
void set_room_defaults(room_class& room);

// One walk through an area: where the builder stands and the argument of
// the command being run.
class walk_session {
public:
    explicit walk_session(area_class& walked) : area(walked) {}

    // The mode itself (walk_through runs it).
    void run();

    area_class& area;
    room_class* current = nullptr;
    // The rest of the command line after the command word (at most
    // max_argument characters); commands take words off it.
    std::string argument;
    static constexpr size_t max_argument = 11999;

    // Puts `s` (cut to max_argument characters) in the argument.
    void set_argument(const std::string& s) { argument.assign(s, 0, std::min(s.size(), max_argument)); }

    // A "count.keyword" target: the keyword to look for and which match to
    // take (1 = the first); the finders count `count` down in place.
    struct target_spec {
        std::string keyword;
        int count = 1;
    };

    // Index (0..20) of the first command word that `word` abbreviates, or -1;
    // lower-cases `word` in place.
    static int match_command(std::string& word);
    // Takes the first word off the argument; nullopt when the argument has
    // no first word.
    std::optional<target_spec> parse_target();
    // True when `keyword` is one whole blank-separated word of `names`
    // (names compared in lower case, the keyword as given).
    // The 'M' reset placing in `room` the mobile that the target selects
    // (its mobile exists); counts target.count down.
    reset_class* find_room_mob_reset(target_spec& target, const room_class* room) const;
    // The same for the 'O' resets and their objects.
    reset_class* find_room_obj_reset(target_spec& target, const room_class* room) const;
    // The mobile / object placed in `room` that the target selects.
    mob_class* find_room_mobile(target_spec& target, const room_class* room) const;
    obj_class* find_room_object(target_spec& target, const room_class* room) const;

    // ---- the commands ----
    void cmd_help();
    // Looking and moving (walk/look.cpp).
    void cmd_look(room_class* room);
    void show_room(room_class* room);
    room_class* cmd_move(room_class* room, int d);
    room_class* cmd_goto(room_class* room);
    void show_mobile_line(const mob_class* mob);
    // long_form: true for the long description, false for the short one.
    void show_object_line(const obj_class* obj, bool long_form);
    // Building (walk/build.cpp).
    void cmd_rcreate(room_class* room);
    void cmd_mload(room_class* room);
    void cmd_oload(room_class* room);
    void cmd_mpurge(room_class* room);
    void cmd_opurge(room_class* room);
    void cmd_redit(room_class* room);
    void cmd_medit(room_class* room);
    void cmd_oedit(room_class* room);
    void cmd_kill(room_class* room);
    void cmd_poke(room_class* room);
    // After an undo or redo: prints the note, and when the room the builder
    // stood in has left the area, goes to the first room; false when no
    // room is left to stand in.
    bool after_undo(const std::string& note);
};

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
//
// Ctrl-Z and Ctrl-Y end the line at once, without it: read returns true
// with an empty line, and take_undo_key tells which of the two it was.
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
    // The undo key (Ctrl-Z, 26) or redo key (Ctrl-Y, 25) that ended the
    // last line, 0 for none; taking it clears it.
    int take_undo_key() {
        const int k = undo_key_;
        undo_key_ = 0;
        return k;
    }

private:
    std::vector<std::string> history_;
    scrollback_view scrollback_;
    int undo_key_ = 0;
};

// `keyword` is one whole blank-separated word of `names`
// (names lower-cased, the keyword as given); false for a null string.
bool names_hold(const char* names, const char* keyword);
bool names_hold(const file_string& names, const std::string& keyword);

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
room_class* walk_map(walk_session& walk, room_class* room);
