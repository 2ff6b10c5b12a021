/*
 * Gathers the problems found in area and list files and prints them as text, a JSON array or
 * GitHub workflow commands, and keeps the table of problem kinds. A problem passes through add,
 * which filters and queues it, then flush, which sorts the queue and prints it, and finish, which
 * flushes what is left and closes the JSON array. The error and warning counts rise only at
 * printing, so they are complete only after a flush. File names and messages are escaped for the
 * chosen form on their way out.
 */
#include "shell/problems.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/printable.h"

// The direction -1 makes json_record leave that key out, and the letter 0 is not read for any kind
// but a reset.
problem_record mobile_record(int vnum) { return {"mobile", vnum, -1, 0}; }
problem_record object_record(int vnum) { return {"object", vnum, -1, 0}; }
problem_record room_record(int vnum) { return {"room", vnum, -1, 0}; }
// An exit has no vnum of its own, so the vnum slot holds its room: exit_record(3001, 2) comes out
// in JSON with vnum 3001 and direction "south".
problem_record exit_record(int room, int direction) { return {"exit", room, direction, 0}; }
// The vnum 0 only fills the slot: for a reset json_record writes the letter in its place.
problem_record reset_record(char letter, int position) { return {"reset", 0, -1, letter, position}; }

// The table is built once, on the first call, and lives to the end of the program, so references
// and pointers into it stay valid. The severity here is the kind's usual one; the printed level
// comes from the problem itself, as with the reset kinds that --refs lowers to warnings. The
// closing true stands on the entries under the --refs and --world headings; the rest leave that
// field at its default.
const std::vector<problem_kind>& problem_kinds() {
    static const std::vector<problem_kind> kinds = {
        // Files and list files.
        {"file-unreadable", severity::error, "check",
         "the file cannot be read: it is missing, a folder, not an ordinary file, or reading it failed"},
        {"read-fault", severity::error, "check",
         "the reader stopped at this line with the message shown; nothing after it was read"},
        {"spell-list-needed", severity::error, "check",
         "the file names spells by name and cannot be read while the spell list is faulty"},
        {"list-missing", severity::error, "check",
         "a list file is neither in the list directory nor in the program's data directory"},
        {"list-bad-value", severity::error, "check",
         "a value in a list file is not a plain number: the editor refuses to start"},
        {"list-truncated", severity::error, "check",
         "a list file ends inside a name or before its end mark (END~, or X in the spell list)"},
        {"list-name-newline", severity::warning, "check",
         "a name in a list file runs over a line end: a '~' is missing"},
        // What a load keeps or notices.
        {"orphan-shop", severity::warning, "check",
         "a #SHOPS line for a mobile the file lacks (kept as it is)"},
        {"orphan-special", severity::warning, "check",
         "a #SPECIALS line for a mobile the file lacks (kept as it is)"},
        {"orphan-game", severity::warning, "check",
         "a #GAMES line for a mobile the file lacks (kept as it is)"},
        {"mobile-line-repeated", severity::warning, "check",
         "a mobile has a later #SHOPS, #SPECIALS or #GAMES line of the same kind: the last one counts, a save "
         "drops this one"},
        {"unknown-spell", severity::warning, "check",
         "an object value names a spell the spell list lacks (the text is kept)"},
        {"duplicate-vnum", severity::warning, "check", "two or more records of one kind have the same vnum"},
        // With --refs, and with --world.
        {"reset-missing-mob", severity::error, "check",
         "a reset names a mobile no area defines: the game stops (with --refs: a warning, for a mobile none of "
         "the files checked has)", true},
        {"reset-missing-obj", severity::error, "check",
         "a reset names an object (or a container) no area defines: the game stops (--refs: a warning, as above)",
         true},
        {"reset-missing-room", severity::error, "check",
         "a reset names a room no area defines: the game stops (--refs: a warning, as above)", true},
        {"exit-missing-room", severity::error, "check",
         "an exit leads to a room no area defines: the game stops (--refs: a warning, for an exit into the "
         "vnum blocks of the files checked)", true},
        {"exit-missing-key", severity::warning, "check",
         "an exit's key is an object no area defines (--refs: none of the files checked, in their vnum blocks)",
         true},
        {"container-missing-key", severity::warning, "check",
         "a container's key is an object no area defines (--refs: as above)", true},
        // With --world: what stops the game's boot.
        {"list-missing-file", severity::error, "check", "(--world) AREA.LST names a file that cannot be opened",
         true},
        {"list-missing-end", severity::error, "check",
         "(--world) AREA.LST ends without its '$' line, or without a line end after the '$'", true},
        {"section-missing-hash", severity::error, "check",
         "(--world) something other than a '#' section name where the next section belongs", true},
        {"file-missing-end", severity::error, "check",
         "(--world) the file ends without '#$' (and the game hangs when it has no final line end)", true},
        {"file-end-no-newline", severity::error, "check",
         "(--world) the file ends right after '#$' without a line end: the game hangs", true},
        {"section-unknown", severity::error, "check",
         "(--world) a section this game does not know, such as #GAMES (which the editor keeps)", true},
        {"area-header-missing", severity::error, "check",
         "(--world) #ROOMS or #RESETS before any #AREA in the world (a later file without #AREA adds to the area "
         "before it)",
         true},
        {"recall-before-area", severity::error, "check", "(--world) #RECALL before any #AREA in the world: the game "
                                                         "crashes",
         true},
        {"mob-missing-hash", severity::error, "check", "(--world) something other than '#vnum' after a mobile", true},
        {"obj-missing-hash", severity::error, "check",
         "(--world) something other than 'A', 'E' or '#vnum' after an object", true},
        {"room-missing-hash", severity::error, "check", "(--world) something other than '#vnum' after a room's 'S'",
         true},
        {"vnum-duplicate", severity::error, "check",
         "(--world) a mobile, object or room vnum defined twice, in one file or in two", true},
        {"mob-not-s", severity::error, "check", "(--world) a mobile without the 'S' after its alignment", true},
        {"room-bad-door-number", severity::error, "check", "(--world) an exit 'D' with a direction outside 0 to 5",
         true},
        {"room-bad-letter", severity::error, "check", "(--world) a letter other than 'D', 'E' or 'S' in a room", true},
        {"number-bad-format", severity::error, "check", "(--world) a number expected and something else found", true},
        {"string-missing-tilde", severity::error, "check",
         "(--world) a text without its closing '~' runs to the end of the file", true},
        {"word-too-long", severity::error, "check",
         "(--world) a section or special function name of 160 characters or more", true},
        {"string-space-exceeded", severity::error, "check",
         "(--world) the texts of the world do not fit the game's string space (1600000 bytes)", true},
        {"reset-bad-command", severity::error, "check", "(--world) a reset letter other than M, O, P, G, E, D, R",
         true},
        {"ref-defined-later", severity::error, "check",
         "(--world) a reset, shop or special names a record that only a later file of AREA.LST, or a later "
         "section of its own file, defines",
         true},
        {"door-reset-no-door", severity::error, "check", "(--world) a 'D' reset on an exit that has no door", true},
        {"door-reset-no-exit", severity::error, "check",
         "(--world) a 'D' reset on a direction where the room has no exit", true},
        {"door-reset-bad-direction", severity::error, "check",
         "(--world) a 'D' reset with a direction outside 0 to 5", true},
        {"door-reset-bad-state", severity::error, "check",
         "(--world) a 'D' reset with a door state other than 0, 1, 2", true},
        {"rand-reset-bad-count", severity::error, "check",
         "(--world) an 'R' reset with an exit count outside 0 to 6", true},
        {"shop-missing-keeper", severity::error, "check", "(--world) a shop whose keeper no area defines", true},
        {"special-missing-mob", severity::error, "check", "(--world) a special for a mobile no area defines", true},
        {"special-unknown-function", severity::error, "check",
         "(--world) a special function the game does not have", true},
        {"special-bad-letter", severity::error, "check",
         "(--world) a #SPECIALS line that starts with a letter other than M, * or S", true},
        // With --world: what the game logs and boots anyway.
        {"mob-bad-race", severity::warning, "check",
         "(--world) a race that starts no race name of the game; it becomes the first race", true},
        {"obj-light-invisible", severity::warning, "check",
         "(--world) an invisible light; the game takes the flag off", true},
        {"room-lowercase-s", severity::warning, "check",
         "(--world) a room ended by 's'; the game takes it, the editor opens the file once it is 'S'", true},
        {"recall-invalid", severity::warning, "check", "(--world) #RECALL below 1; the game recalls to the temple",
         true},
        {"exit-way-back-elsewhere", severity::warning, "check",
         "(--world) the exit back from where an exit leads goes to another room", true},
        {"exit-way-back-nowhere", severity::warning, "check",
         "(--world) the exit back from where an exit leads goes nowhere", true},
        {"reset-give-without-mob", severity::warning, "check",
         "(--world) a 'G' or 'E' while its area has made no mobile: given to no one", true},
        {"equip-slot-taken", severity::warning, "check",
         "(--world) an 'E' reset for a wear location its mobile already fills", true},
        {"equip-no-location", severity::warning, "check", "(--world) an 'E' reset with wear location -1", true},
        {"object-bad-type", severity::warning, "check",
         "(--world) a reset makes an object of an item type the game does not have", true},
        {"affect-bad-location", severity::warning, "check",
         "(--world) an 'E' reset equips an object with an apply location the game does not have", true},
        // With --world: the builder's traps, about which the game says nothing.
        {"section-lowercase", severity::warning, "check",
         "(--world) a section name not in capitals; the game takes it, the editor opens the file once it is", true},
        {"exit-one-way", severity::warning, "check", "(--world) an exit whose room has no exit back", true},
        {"equip-wrong-location", severity::warning, "check",
         "(--world) an 'E' reset on a wear location the object cannot be worn on", true},
        {"put-into-non-container", severity::warning, "check",
         "(--world) a 'P' reset into an object that is not a container", true},
        {"reset-level-other-room", severity::warning, "check",
         "(--world) an 'O' or 'P' whose object level comes from the mobile of an 'M' in another room", true},
        {"vnum-outside-area", severity::warning, "check",
         "(--world) records in a vnum block outside their area's own blocks (or in another area's)", true},
        // Writing.
        {"not-saved", severity::error, "fmt",
         "fmt, renumber or map could not write the file; it keeps its old text"},
        {"renumber-refused", severity::error, "renumber",
         "the re-numbering would mix blocks or end a block; nothing is written"},
        {"map-no-room", severity::error, "map",
         "map --room names a vnum that is no room of the file; nothing is written"},
    };
    return kinds;
}

// Searches the table from the top and returns a pointer into it, which the caller must not free,
// or null for an unknown id.
const problem_kind* find_problem_kind(std::string_view id) {
    for (const problem_kind& k : problem_kinds())
        if (id == k.id) return &k;
    return nullptr;
}

// Three tests in turn, each able to rule colour out: the stream must be a terminal, NO_COLOR must
// not be set to something, and TERM must name a terminal other than "dumb".
bool colour_wanted(std::FILE* out) {
    // Output sent to a file or a pipe stays free of escape sequences.
    if (!::isatty(::fileno(out))) return false;
    const char* no_colour = std::getenv("NO_COLOR");
    // An empty NO_COLOR counts as not set.
    if (no_colour && *no_colour) return false;
    const char* term = std::getenv("TERM");
    // The null test must come before strcmp, which cannot take a null pointer; an unset or empty
    // TERM means no colour.
    return term && *term && std::strcmp(term, "dumb") != 0;
}

// ---- escaping ----

namespace {

void put_hex(std::string& out, const char* prefix, unsigned char c) {
    static const char digits[] = "0123456789abcdef";
    out += prefix;
    // The byte is unsigned, so the shift gives 0 to 15 and the index stays inside the digits.
    out += digits[c >> 4];
    out += digits[c & 15];
}

// `text` with '%', CR and LF as GitHub's workflow commands encode them (and
// ':' and ',' too for a property), other control bytes and bytes outside
// UTF-8 as "\xNN".
std::string github_escaped(std::string_view text, bool property) {
    std::string out;
    // The loop head does not advance i; each branch must do so, by one byte or by a whole
    // character.
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned code = 0;
        const size_t n = utf8_char_length(text, i, code);
        // The percent sign has to be encoded as well, or text that already holds "%0A" would be
        // decoded as a line end; it becomes "%250A".
        if (c == '%') {
            out += "%25";
        } else if (c == '\r') {
            out += "%0D";
        } else if (c == '\n') {
            // A raw line end would cut the workflow command short, and the rest of the message
            // would be lost from it.
            out += "%0A";
        } else if (property && c == ':') {
            // In a property a colon or comma could be taken for the end of the value; in a message
            // both are left as they are.
            out += "%3A";
        } else if (property && c == ',') {
            out += "%2C";
        } else if (n == 0 || code < 0x20 || (code >= 0x7f && code < 0xa0)) {
            // A byte outside UTF-8 has length 0 but must still use up one byte, or the loop would
            // never end. A control character of two bytes is written byte by byte: U+0085 gives
            // "\xc2\x85".
            for (size_t k = 0; k < std::max<size_t>(n, 1); ++k)
                put_hex(out, "\\x", static_cast<unsigned char>(text[i + k]));
            i += std::max<size_t>(n, 1);
            continue;
        } else {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        // Reached only from the four single-byte escapes above; the other branches have moved i
        // already.
        ++i;
    }
    return out;
}

}  // namespace

// Returns the text with its quotes included, ready to put into a JSON line. Every input gives
// valid UTF-8, even one that is not UTF-8 itself, because stray bytes are turned into escapes.
std::string json_string(std::string_view bytes) {
    std::string out = "\"";
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        unsigned code = 0;
        const size_t n = utf8_char_length(bytes, i, code);
        if (n == 0) {
            // Not UTF-8: the byte read as a Latin-1 character.
            put_hex(out, "\\u00", c);
            ++i;
            continue;
        }
        // Switches on the decoded character and not on its first byte, so characters of several
        // bytes are judged whole.
        switch (code) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // JSON demands the escape only below 0x20; DEL and the controls up to 0x9f get it too.
            // Every code that passes the test is below 0xa0, so the cast to one byte loses
            // nothing.
            if (code < 0x20 || (code >= 0x7f && code < 0xa0))
                put_hex(out, "\\u00", static_cast<unsigned char>(code));
            else
                out.append(bytes.substr(i, n));
        }
        // The length is at least 1 here, as 0 was dealt with above.
        i += n;
    }
    out += '"';
    return out;
}

std::string github_message(std::string_view text) { return github_escaped(text, false); }
std::string github_property(std::string_view text) { return github_escaped(text, true); }

// Only 1 takes the singular: 0 gives "0 errors" and 1 gives "1 error".
std::string count_of(long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// ---- the reporter ----

namespace {

// Indexed by the direction number of an exit, 0 to 5, so the order must not change.
const char* const direction_names[6] = {"north", "east", "south", "west", "up", "down"};

const char* severity_name(severity s) { return s == severity::error ? "error" : "warning"; }

// Builds one JSON object whose keys depend on the record: a reset is known by its letter, a
// section or list entry has no number, and other kinds show their vnum.
std::string json_record(const problem_record& r) {
    std::string out = "{\"kind\":" + json_string(r.kind);
    if (r.kind == "reset") {
        out += ",\"letter\":" + json_string(std::string(1, r.letter));
    } else if (r.kind != "section" && r.kind != "list-entry") {
        out += ",\"vnum\":" + std::to_string(r.vnum);
    }
    // A negative position means there is none, and the key is left out; 0 is a real position and
    // is written.
    if (r.position >= 0) out += ",\"position\":" + std::to_string(r.position);
    // The range test keeps the index inside the six names; a direction of -1 or 6 is left out
    // instead of being read from beyond the array.
    if (r.direction >= 0 && r.direction < 6) out += ",\"direction\":" + json_string(direction_names[r.direction]);
    return out + "}";
}

}  // namespace

problem_reporter::problem_reporter(report_options options, std::FILE* out)
    : options_(std::move(options)), out_(out) {
    // Tests the member because the parameter has been moved from. Colour belongs to the text form
    // alone, so a caller's wish for it is dropped for the other two.
    if (options_.format != output_format::text) options_.colour = false;
}

// Filters a problem and queues it without printing. One that is dropped here is never counted
// either, so it cannot affect the totals.
void problem_reporter::add(problem p) {
    // Must come before the quiet test, so that a warning raised to an error is still reported when
    // only errors are wanted.
    if (options_.warnings_are_errors) p.level = severity::error;
    if (options_.quiet && p.level != severity::error) return;
    // An ignored id is dropped whatever its level, errors included.
    if (std::find(options_.ignored.begin(), options_.ignored.end(), p.id) != options_.ignored.end()) return;
    pending_.push_back(std::move(p));
}

// Prints the queue and empties it. The order holds within one flush only: a file that gets more
// problems later appears again further down.
void problem_reporter::flush() {
    // By file in the order first seen, then by line.
    std::vector<std::string> files;
    // The names are copied out before the sort, because the sort moves the problems about while
    // the comparison still needs the first-seen order.
    for (const problem& p : pending_)
        if (std::find(files.begin(), files.end(), p.file) == files.end()) files.push_back(p.file);
    std::stable_sort(pending_.begin(), pending_.end(), [&](const problem& a, const problem& b) {
        if (a.file != b.file)
            return std::find(files.begin(), files.end(), a.file) < std::find(files.begin(), files.end(), b.file);
        return a.line < b.line;
    });
    for (const problem& p : pending_) print(p);
    // Without this the next flush would print and count the same problems again.
    pending_.clear();
    std::fflush(out_);
}

// Ends the report; a second call does nothing, so the JSON array is not closed twice.
void problem_reporter::finish() {
    if (finished_) return;
    // Must run before the closing bracket is chosen, since printing what is left may be what opens
    // the array.
    flush();
    finished_ = true;
    // With no problem printed the array was never opened, so a whole empty one is written and the
    // output is still valid JSON.
    if (options_.format == output_format::json) std::fputs(json_open_ ? "\n]\n" : "[]\n", out_);
    std::fflush(out_);
}

void problem_reporter::print(const problem& p) {
    (p.level == severity::error ? errors_ : warnings_) += 1;
    // Text and GitHub lines carry the id in brackets after the message; JSON has a key of its own
    // for it and uses the bare message.
    const std::string tagged = p.message + " [" + p.id + "]";
    std::string line;
    switch (options_.format) {
    case output_format::text: {
        // The name is escaped before the colour sequences are put round it, so that the escaping
        // never touches those sequences.
        std::string where = escape_controls(p.file) + ":";
        // A line of 0 or less means the problem belongs to the whole file, and the number is left
        // out: "a.are: error: ...".
        if (p.line > 0) where += std::to_string(p.line) + ":";
        std::string label = std::string(severity_name(p.level)) + ":";
        // The place is bold, an error label bold red and a warning label bold magenta; each piece
        // resets the colour itself, so the message stays plain.
        if (options_.colour) {
            where = "\x1b[1m" + where + "\x1b[0m";
            label = (p.level == severity::error ? "\x1b[1;31m" : "\x1b[1;35m") + label + "\x1b[0m";
        }
        line = where + " " + label + " " + escape_controls(tagged);
        break;
    }
    case output_format::json: {
        // The separator goes before each problem, not after it, so no comma is left hanging after
        // the last: the first gets "[" and the later ones ",".
        line = json_open_ ? ",\n" : "[\n";
        json_open_ = true;
        line += "{\"file\":" + json_string(p.file) +
                ",\"line\":" + (p.line > 0 ? std::to_string(p.line) : std::string("null")) +
                ",\"severity\":\"" + severity_name(p.level) + "\",\"id\":" + json_string(p.id) +
                ",\"message\":" + json_string(p.message) + ",\"records\":[";
        // The comma goes before every record but the first; with no records the list is written as
        // "[]".
        for (size_t i = 0; i < p.records.size(); ++i) line += (i ? "," : "") + json_record(p.records[i]);
        line += "]}";
        std::fputs(line.c_str(), out_);
        // Skips the line end added below, because the next separator or the closing bracket from
        // finish brings its own.
        return;
    }
    // Gives a line such as "::warning file=a.are,line=12::message [id]". The name is escaped as a
    // property, since a comma or colon in it would break the list, and the message by the looser
    // rule.
    case output_format::github:
        line = std::string("::") + severity_name(p.level) + " file=" + github_property(p.file);
        if (p.line > 0) line += ",line=" + std::to_string(p.line);
        line += "::" + github_message(tagged);
        break;
    }
    // Shared by the text and GitHub forms, which print one problem to a line.
    line += '\n';
    std::fputs(line.c_str(), out_);
}
