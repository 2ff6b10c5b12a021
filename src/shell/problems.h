// The problems the batch commands find, and the one reporter that prints
// them in every output format.
//
// A problem belongs to a file (an area file or a list file) and, where it
// is known, a line; it has a severity, a stable id, a message and the
// records it is about. The formats:
//   text    FILE:LINE: error: MESSAGE [id]     (FILE: ... when the line is
//           not known), coloured on a terminal
//   json    one JSON array, one object per problem and line:
//           {"file", "line" (null when not known), "severity", "id",
//           "message", "records": [{"kind", "vnum", ...}]}
//   github  workflow commands: ::error file=FILE,line=LINE::MESSAGE [id]
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

enum class severity { error, warning };

// A record a problem is about: a mobile, object or room by vnum, an exit
// (its room's vnum and the direction), a reset (its letter and its place
// among the file's resets; the problem's line is the reset's), a mobile's
// shop, special or game line, a section of the file, or a name of the list
// of areas (its place in it).
struct problem_record {
    std::string kind;        // "mobile", "object", "room", "exit", "reset", "shop", "special", "game",
                             // "section", "list-entry"
    int vnum = 0;            // not used by a reset, a section or a list entry
    int direction = -1;      // exit: 0 north ... 5 down
    char letter = 0;         // reset: its letter
    int position = -1;       // reset: from 0, comments not counted; list entry: from 0; -1 when not known
};

problem_record mobile_record(int vnum);
problem_record object_record(int vnum);
problem_record room_record(int vnum);
problem_record exit_record(int room, int direction);
problem_record reset_record(char letter, int position = -1);

struct problem {
    std::string file;
    long line = 0;   // from 1; 0 when the line is not known
    severity level = severity::error;
    std::string id;
    std::string message;
    std::vector<problem_record> records;
};

// ---- the ids ----

struct problem_kind {
    const char* id;
    severity level;
    const char* command;   // "check", "fmt", "renumber" or "map"; "fmt" also covers the others' saves
    const char* meaning;   // one line, for the help, the README and the manual page
    bool world = false;    // reported by check --world (some by both)
};

// Every id, in the order the documentation lists them.
const std::vector<problem_kind>& problem_kinds();
// The kind of `id`; null for an id no command reports.
const problem_kind* find_problem_kind(std::string_view id);

// ---- the reporter ----

enum class output_format { text, json, github };

struct report_options {
    output_format format = output_format::text;
    bool colour = false;                 // text only
    bool quiet = false;                  // print errors only
    bool warnings_are_errors = false;    // --werror
    std::vector<std::string> ignored;    // ids left out altogether
};

// True when text on `out` may be coloured: a terminal, NO_COLOR unset or
// empty, and a TERM other than "dumb".
bool colour_wanted(std::FILE* out);

class problem_reporter {
public:
    explicit problem_reporter(report_options options, std::FILE* out = stdout);
    problem_reporter(const problem_reporter&) = delete;
    problem_reporter& operator=(const problem_reporter&) = delete;

    // Takes a problem, unless its id is ignored or it is a warning and only
    // errors are wanted; held until flush().
    void add(problem p);
    // Prints the problems taken since the last flush, by line within each
    // file (problems without a line first), in the order taken otherwise.
    void flush();
    // Flushes and ends the output (the JSON array is closed; an empty one
    // is "[]").
    void finish();

    // What was printed so far, by the severity it was printed with.
    int errors() const { return errors_; }
    int warnings() const { return warnings_; }

private:
    void print(const problem& p);

    report_options options_;
    std::FILE* out_;
    std::vector<problem> pending_;
    int errors_ = 0;
    int warnings_ = 0;
    bool json_open_ = false;
    bool finished_ = false;
};

// ---- escaping ----

// A JSON string literal of `bytes`: UTF-8 characters stay as they are, but
// for the controls (C0, DEL, C1), which are written \u00XX (or \n, \t, ...);
// a byte that is no part of a UTF-8 character (Latin-1 or CP437 area text)
// is written \u00XX with its own value, as if it were Latin-1.
std::string json_string(std::string_view bytes);
// The message of a workflow command: '%', CR and LF as %25, %0D and %0A;
// other control bytes and bytes that are no part of a UTF-8 character as
// "\xNN" escapes.
std::string github_message(std::string_view text);
// A property value of a workflow command: as a message, and ':' and ','
// as %3A and %2C.
std::string github_property(std::string_view text);

// "1 file", "2 files".
std::string count_of(long n, const char* one, const char* many);
