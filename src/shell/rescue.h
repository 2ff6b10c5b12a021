// Rescue files: when the program is stopped from outside (its terminal hangs
// up, or it is sent a stop signal) while the area may hold unsaved work, the
// area is written to a file of its own beside the area file, never over the
// area file itself. The next start in that directory says that it is there.
#pragma once

#include <string>
#include <vector>

class area_class;

// What a rescue file is called: the area file's name with this after it.
inline constexpr const char* rescue_suffix = ".save";
// The area file name a rescue uses when the area has none yet (in the
// current directory).
inline constexpr const char* rescue_untitled = "UNTITLED.ARE";

// The file a rescue of `area` would write: "<area file>.save" beside the
// area file as it stands on disk (its name matched without regard to case,
// as a save matches it), or "UNTITLED.ARE.save" here when the area has no
// file name. A rescue never replaces an earlier one, which may hold work
// not yet taken back: when that name is taken, "<area file>.2.save",
// ".3.save" and so on.
std::string rescue_file_name(const area_class& area);

// A place a rescue was tried in that did not take it.
struct rescue_refusal {
    std::string path;    // the file that could not be written
    std::string reason;  // why not (strerror text)
};

struct rescue_result {
    bool ok = false;
    std::string path;                     // the file written ("" when none was)
    std::vector<rescue_refusal> refused;  // the places tried before it, in order
};

// Writes the whole area, as a save writes it, to its rescue file (through a
// temporary file and a rename, so a half-written rescue never shows, and
// never over a file or through a link that has the name). When the area
// file's directory cannot take it, the home directory is tried, then
// $TMPDIR, then /tmp (each directory once); a rescue there may be read by
// its owner only.
rescue_result write_rescue_file(const area_class& area);

// The current directory's path; "" when it has none (it was removed).
std::string current_directory();

// The rescue files in the current directory (ordinary files whose names end
// in ".save", compared without regard to case), sorted by name.
std::vector<std::string> rescue_files_here();

// The message box text that tells of the rescue files `names` found in
// directory `dir` (three lines of at most 39 characters); "" for none.
std::string rescue_notice_text(const std::vector<std::string>& names, const std::string& dir);

// ---- what the stop does ----

// The area the stop rescues and whether it may hold unsaved work: the main
// menu's "changed" flag, or, while a command that changes the area as it
// goes runs (the forms and the walk-through change the model in place),
// what the area's history says (so an undo back to the state saved or
// loaded leaves nothing to rescue).
struct rescue_watch {
    area_class* area = nullptr;
    bool changed = false;
    int commands_running = 0;
    bool may_be_unsaved() const;
};
rescue_watch& the_rescue_watch();

// Marks a command that changes the area as running for its lifetime.
class changing_command {
public:
    changing_command() { ++the_rescue_watch().commands_running; }
    ~changing_command() { --the_rescue_watch().commands_running; }
    changing_command(const changing_command&) = delete;
    changing_command& operator=(const changing_command&) = delete;
};

// What the terminal backend runs when the program is stopped, outside the
// signal handler: rescues the watched area when it may hold unsaved work and
// has been created or loaded. Returns the line for standard error that says
// where the work went and every place tried before it (or that it could not
// be written, and where it was tried), its control bytes shown as escapes;
// "" when there was nothing to rescue.
std::string rescue_on_stop(int signal);
