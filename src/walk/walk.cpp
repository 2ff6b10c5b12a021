// The walk-through mode: entry, the prompt and command loop, the command
// words, help, targets and the placement finders.
#include "walk/walk.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "editors/undo.h"
#include "platform/screen.h"
#include "ui/textwin.h"

namespace {

// The command words; a word's position is its index. An abbreviation takes
// the first word it starts, so the words stand in alphabetical order, except
// that "map" comes last: "m" stays medit, as it always was.
const char* const command_words[] = {
    "down", "east",   "goto", "help",    "kill",  "look",  "medit",
    "mload", "mpurge", "north", "oedit",  "oload", "opurge", "poke",
    "quit", "rcreate", "redit", "south", "up",    "west",  "map",
};
// Has to equal the number of command words, since match_command uses it as the bound of its loop.
constexpr int command_count = 21;
// These values are positions in command_words, so a word added, dropped or moved there needs the
// same change here; otherwise run starts the wrong command.
enum {
    c_down = 0, c_east, c_goto, c_help, c_kill, c_look, c_medit, c_mload, c_mpurge,
    c_north, c_oedit, c_oload, c_opurge, c_poke, c_quit, c_rcreate, c_redit, c_south,
    c_up, c_west, c_map,
};

// The length of the longest command word, "rcreate". A higher limit is needed if a longer word is
// added, because split_line would cut it short.
constexpr int command_word_max = 7;

struct help_entry {
    const char* word;
    const char* text;
};

// Looked up by the whole word, so the order is free and abbreviations find nothing. Words without
// an entry, such as "north" or "quit", get "No help on that."
const help_entry help_entries[] = {
    {"goto", "GOTO <room vnum>, GOTO <mob name>\nTakes you to either the room with the specified vnum or the room with the\nspecified mob in it.\n"},
    {"kill", "KILL <mob name>\nShows a short battle with a mob, for testing short descriptions.\n"},
    {"look", "LOOK, LOOK IN <object name>, LOOK <anything>\nJust looks at stuff.\n"},
    {"map", "MAP\nShows a map of the rooms around you, laid out by their exits.  The arrows move\nto the next room, PgUp and PgDn go up and down, Enter edits the room, W walks\nyou to it and Esc leaves the map.\n"},
    {"medit", "MEDIT <mob name>\nTakes you to the mob edit screen for specified mob in your room.\n"},
    {"mload", "MLOAD\nCreates a mob reset and takes you to mob reset edit screen.\n"},
    {"mpurge", "MPURGE <mob name>, MPURGE ALL\nDeletes a mob reset, not the mob though.\n"},
    {"oedit", "OEDIT <object name>\nTakes you to object edit screen for a specified object in your room.\n"},
    {"oload", "OLOAD\nCreates an object reset and takes you to object reset edit screen.\n"},
    {"opurge", "OPURGE <object name>, OPURGE ALL\nDeletes an object reset, not the object or the put resets into the object.\n"},
    {"poke", "POKE <mob name>\nMakes the mob tell you some stuff about itself.\n"},
    {"redit", "REDIT, REDIT <direction>\nWithout an argument, it takes you to the room edit screen for the room you're\nin.  With a direction it takes you to the exit edit screen for the specified\ndirection.\n"},
    {"rcreate", "RCREATE <direction>\nCreates a new room in the specified direction and creates exits to and from it.\n"},
};

// Folds A to Z and leaves other values alone, whatever the locale. Callers pass an unsigned char
// value, so bytes above 127 stay positive.
int ascii_lower(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

bool equal_ignoring_case(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (ascii_lower(static_cast<unsigned char>(*a)) != ascii_lower(static_cast<unsigned char>(*b)))
            return false;
    // The loop ends when either string does, so they are equal only if both ended together: "loo"
    // is not "look".
    return *a == *b;
}

// Splits a command line into the command word (at most 7 characters) and the
// argument, which goes to the session's argument.
std::string split_line(walk_session& walk, const std::string& line) {
    size_t i = 0;
    while (i < line.size() && walk_space(static_cast<unsigned char>(line[i]))) ++i;
    std::string word;
    while (i < line.size() && !walk_space(static_cast<unsigned char>(line[i])) &&
           word.size() < size_t(command_word_max))
        word.push_back(line[i++]);
    // The word ended at whitespace, so what follows the gap is the argument: "look  in bag" gives
    // "look" and "in bag". If the word stopped at the length limit, the next character is not
    // whitespace and the other branch runs: "rcreated east" gives "rcreate" with no argument.
    if (i < line.size() && walk_space(static_cast<unsigned char>(line[i]))) {
        while (i < line.size() && walk_space(static_cast<unsigned char>(line[i]))) ++i;
        walk.set_argument(line.substr(i));
    } else {
        // A word of 8 or more characters drops the rest of the line.
        walk.argument.clear();
    }
    return word;
}

}  // namespace

// The index returned is the exit number used with room->exits. The comparison is exact, so "nor"
// and "North" both give -1, as does a null word.
int direction_index(const char* word) {
    static const char* const shorts[] = {"n", "e", "s", "w", "u", "d"};
    static const char* const longs[] = {"north", "east", "south", "west", "up", "down"};
    if (!word) return -1;
    for (int d = 0; d < 6; ++d)
        if (std::strcmp(word, shorts[d]) == 0 || std::strcmp(word, longs[d]) == 0) return d;
    return -1;
}

// The text is formatted in full first and then sent out character by character, because a tab's
// width depends on the column the cursor has reached by then.
void transcript_printf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    const std::string text = format_text(fmt, ap);
    va_end(ap);
    constexpr int tab_width = 8;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c != '\t') {
            con_put_char(c);
            continue;
        }
        // Columns count from 1, hence the -1 and +1: from column 10, 9 / 8 is 1 and the stop is 2
        // * 8 + 1 = 17. From column 73 the sum gives 81, which is held to the last column.
        const int stop = ((con_x() - 1) / tab_width + 1) * tab_width + 1;
        con_goto(std::min(stop, screen_cols), con_y());
    }
}

// `absent` is returned as it stands when the string is missing. An empty string stays empty, and a
// first character outside a to z is left alone.
std::string capitalised(const file_string& s, const char* absent) {
    if (!s) return absent;
    std::string out = s.str();
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = char(out[0] - 'a' + 'A');
    return out;
}

std::string speaker_text(const mob_class* mob) {
    return capitalised(mob->short_desc, "*No Short Description*");
}

// ---- the mode ----

void walk_through(area_class& area) {
    if (area.number == -1) {
        message_box("\n      No Area Created or Loaded.");
        return;
    }
    // run starts in area.rooms.front(), so the mode must not be entered without a room. A reply
    // other than Y leaves before anything is created.
    if (area.rooms.empty()) {
        int key = message_box("\n   No Rooms have been Created yet.\n          Create one(Y/N)?");
        if (key != 'Y' && key != 'y') return;
        room_class& made = area.create_room(area.number);
        set_room_defaults(made);
        area.history.created(made);
    }
    walk_session walk(area);
    walk.run();
}

// Each turn settles a pending undo, prompts, reads a line, splits it and runs the command. The
// moving commands and the map return the room to stand in, which becomes `current`; the others
// work on `current` and leave it as it is.
void walk_session::run() {
    blank_screen();
    con_set_color(7);
    con_cursor(true);
    con_clear();

    // Made first: the transcript's scroll-back starts with the mode.
    command_line_reader reader;
    undo_area_scope keys(area);
    current = area.rooms.front();
    // With no argument cmd_look shows the whole room, which opens the transcript.
    argument.clear();
    cmd_look(current);

    for (;;) {
        // An undo that a form or window opened from here did, or that waited
        // for it to close.
        const std::string note = take_undo_note();
        // `current` is a plain pointer, so it is checked against the area before each prompt; a
        // command must not run on a room that has left the area.
        if ((!note.empty() || !area.rooms.contains(current)) && !after_undo(note)) break;
        transcript_printf("\n<1000hp 1000ma 1000mv > ");
        std::string line;
        if (!reader.read(line)) break;   // input ended: leave as "quit" does
        // An undo key ends the read with an empty line, so it is asked for before the line is
        // split; otherwise it would pass for a blank command. The comparison is true for redo and
        // false for undo.
        if (const int key = reader.take_undo_key()) {
            if (!after_undo(undo_or_redo(area, key == key_ctrl_y))) break;
            continue;
        }
        std::string word = split_line(*this, line);
        // match_command also lower-cases `word`. The default case tests it again, because -1
        // stands both for an unknown word, answered with "Huh?", and for a blank line, which just
        // prompts again.
        int index = match_command(word);
        switch (index) {
        case c_down: current = cmd_move(current, dir_down); break;
        case c_east: current = cmd_move(current, dir_east); break;
        case c_goto: current = cmd_goto(current); break;
        case c_help: cmd_help(); break;
        case c_kill: cmd_kill(current); break;
        case c_look: cmd_look(current); break;
        case c_medit: cmd_medit(current); break;
        case c_mload: cmd_mload(current); break;
        case c_mpurge: cmd_mpurge(current); break;
        case c_north: current = cmd_move(current, dir_north); break;
        case c_oedit: cmd_oedit(current); break;
        case c_oload: cmd_oload(current); break;
        case c_opurge: cmd_opurge(current); break;
        case c_poke: cmd_poke(current); break;
        case c_quit:
            con_cursor(false);
            blank_screen();
            return;
        case c_rcreate: cmd_rcreate(current); break;
        case c_redit: cmd_redit(current); break;
        case c_south: current = cmd_move(current, dir_south); break;
        case c_up: current = cmd_move(current, dir_up); break;
        case c_west: current = cmd_move(current, dir_west); break;
        case c_map: current = walk_map(*this, current); break;
        default:
            if (!word.empty()) transcript_printf("Huh?\n");
            break;
        }
    }
    con_cursor(false);
    blank_screen();
}

// A false result makes run end the mode. The note is printed before the room is checked, so it
// shows even when no room is left.
bool walk_session::after_undo(const std::string& note) {
    if (!note.empty()) transcript_printf("%s\n", note.c_str());
    if (!area.rooms.contains(current)) {
        if (area.rooms.empty()) {
            message_box("\n     No Room is Left to Walk in.");
            return false;
        }
        current = area.rooms.front();
    }
    // The argument may still hold words from the last command, and cmd_look would take them for a
    // target instead of showing the room.
    argument.clear();
    cmd_look(current);
    return true;
}

int walk_session::match_command(std::string& word) {
    for (char& c : word) c = char(ascii_lower(static_cast<unsigned char>(c)));
    if (word.empty()) return -1;
    // The first word that starts with the typed letters wins, so order matters: "m" gives "medit",
    // "ml" gives "mload" and "ma" reaches "map". "r" gives "rcreate", and "redit" needs at least
    // "re".
    for (int i = 0; i < command_count; ++i)
        if (std::strncmp(command_words[i], word.c_str(), word.size()) == 0 &&
            std::strlen(command_words[i]) >= word.size())
            return i;
    return -1;
}

void walk_session::cmd_help() {
    if (argument.empty()) {
        transcript_printf("Help is available for non-obvious commands, the commands are:\n");
        // A copy is sorted for display, which moves "map" in front of "medit". The table itself
        // must keep its order, because positions in it are the command indexes.
        std::vector<std::string> words(std::begin(command_words), std::end(command_words));
        std::sort(words.begin(), words.end());
        for (const std::string& w : words) transcript_printf(" %s\n", w.c_str());
        return;
    }
    for (const help_entry& h : help_entries) {
        if (equal_ignoring_case(argument.c_str(), h.word)) {
            transcript_printf("%s", h.text);
            return;
        }
    }
    transcript_printf("No help on that.\n");
}

// Returns the first word as a target and leaves the rest in the argument, so a second call reads
// the next word; cmd_look does this for "in". Leading whitespace is not skipped here and gives
// nullopt.
std::optional<walk_session::target_spec> walk_session::parse_target() {
    const char* arg = argument.c_str();
    size_t len = 0;
    while (arg[len] && !walk_space(static_cast<unsigned char>(arg[len]))) ++len;
    if (len == 0) return std::nullopt;
    // The word is copied out before the argument changes, because `arg` points into the argument's
    // own buffer.
    std::string word(arg, len);
    if (arg[len])
        set_argument(std::string(arg + len + 1));   // one whitespace character goes
    else
        argument.clear();

    // Leading digits, held to 32767 (a count is a 16-bit number; a longer
    // digit run must not wrap round to "the first match").
    size_t i = 0;
    int n = 0;
    for (; i < word.size() && walk_digit(static_cast<unsigned char>(word[i])); ++i)
        n = std::min(32767, n * 10 + (word[i] - '0'));
    target_spec t;
    // Digits count as a number only when a dot follows: "2.guard" is the second "guard", while
    // "2guard" is searched for as a whole. "0.guard" and ".guard" both select the first match.
    if (i < word.size() && word[i] == '.') {
        t.count = n == 0 ? 1 : n;
        t.keyword = word.substr(i + 1);
    } else {
        t.count = 1;
        t.keyword = word;
    }
    return t;
}

bool names_hold(const char* names, const char* keyword) {
    if (!names || !keyword) return false;
    // A blank at both ends of the names and of the keyword makes a substring search match whole
    // words: " city guard " holds " guard " but not " gua ". The first and last names need no
    // special case.
    std::string hay = " ";
    hay += names;
    hay += " ";
    for (char& c : hay) c = char(ascii_lower(static_cast<unsigned char>(c)));
    std::string needle = " ";
    needle += keyword;
    needle += " ";
    return hay.find(needle) != std::string::npos;
}

bool names_hold(const file_string& names, const std::string& keyword) {
    return names_hold(c_or_null(names), keyword.c_str());
}

reset_class* walk_session::find_room_mob_reset(target_spec& target, const room_class* room) const {
    for (reset_class* r : area.mob_resets()) {
        if (r->letter != 'M' || r->arg3 != room->vnum) continue;
        mob_class* m = area.find_mob(r->arg1);
        if (!m) continue;
        // The count drops only on a name match, thanks to the short circuit: for "2.guard" the
        // first match leaves 1 and the second leaves 0 and is returned. When too few match, the
        // remainder stays in `target`, and cmd_look goes on counting with it among the objects.
        if (names_hold(m->names, target.keyword) && --target.count <= 0) return r;
    }
    return nullptr;
}

reset_class* walk_session::find_room_obj_reset(target_spec& target, const room_class* room) const {
    for (reset_class* r : area.obj_resets()) {
        if (r->letter != 'O' || r->arg3 != room->vnum) continue;
        obj_class* o = area.find_obj(r->arg1);
        // An object that is not in the area has no names to test, so its reset is passed over and
        // does not use up the count.
        if (!o) continue;
        if (names_hold(o->names, target.keyword) && --target.count <= 0) return r;
    }
    return nullptr;
}

// Goes through the reset finder, so the same count and room rules hold. Callers that need the
// placement itself, as cmd_look does for the equipment, use the reset instead.
mob_class* walk_session::find_room_mobile(target_spec& target, const room_class* room) const {
    reset_class* r = find_room_mob_reset(target, room);
    return r ? area.find_mob(r->arg1) : nullptr;
}

obj_class* walk_session::find_room_object(target_spec& target, const room_class* room) const {
    reset_class* r = find_room_obj_reset(target, room);
    // Null here means that nothing matched, since a reset that was found has its object in the
    // area.
    return r ? area.find_obj(r->arg1) : nullptr;
}

// Replaces the title and description and touches nothing else in the room.
void set_room_defaults(room_class& room) {
    room.title = std::string("A Room");
    room.description = std::string("You see an empty room.");
}
