// The problems of the area being edited, within the world of the current
// directory, as the game would boot it: AREA.LST (or every area file,
// sorted, when there is none), with the edited area's file replaced by the
// model in memory, which may not be saved yet.
//
// The other files are read once and kept while they do not change (their
// size and time of change are looked at each time), so that asking again
// after an edit costs the facts of the model and one boot of the world.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "area/world_check.h"

class area_class;

// One entry of the area's problems: a problem of its file, or one of
// another file that its records bring about.
struct area_problem {
    world_problem problem;
    // The record of the edited area that Enter opens: the first of the
    // problem's records that the area has, for a problem of its own file;
    // for a problem of another file, the record of this area it concerns
    // (the room an exit of the other area leads into). Kind section when
    // there is none to open.
    world_ref opens{world_ref_kind::section};
    bool own = true;   // the problem is of the edited area's file
    // Of another file's problem: the vnum of this area it concerns (the
    // room an exit leads into, a record of this area's blocks it names).
    int concerns = 0;
};

struct area_problems {
    // Errors (what stops the boot) first, then warnings; each in the order
    // of the boot.
    std::vector<area_problem> entries;
    size_t errors = 0;
    std::string file;          // the edited area's file as the world names it
    std::string list_file;     // "AREA.LST", as found
    bool list_made = false;    // no AREA.LST: the area files in the order of their names
    bool listed = true;        // the list names the area's file (else it was checked as if last)
    size_t areas = 0;          // files in the world, the edited one included
    size_t warnings() const { return entries.size() - errors; }
};

// The world of one folder ("" the current directory), its files read once.
class world_watch {
public:
    explicit world_watch(std::string folder = "") : folder_(std::move(folder)) {}

    // The problems of `area`, whose file is area.file_name (matched with
    // the list's names without regard to case; an area without one is
    // "UNTITLED.ARE").
    area_problems problems_of_area(const area_class& area);

    // Files read from disk so far (a file that did not change is not read
    // again).
    size_t files_read() const { return files_read_; }

private:
    struct file_stamp {
        std::int64_t device = -1, inode = -1, size = -1;
        std::int64_t changed = 0;   // time of the last change, in ns
        bool operator==(const file_stamp&) const = default;
    };
    struct kept_file {
        std::string path;
        file_stamp stamp;
        bool read = false;
        std::string open_error;
        area_facts facts;
        std::unordered_map<int, size_t> room_at;   // facts.rooms by vnum (the first of equals)
    };
    // The facts of the file `path`, read again when it changed.
    const kept_file& file_facts(const std::string& path);

    std::string folder_;
    std::map<std::string, kept_file> kept_;   // by full path
    size_t files_read_ = 0;
};

// The world of the current directory, kept for the run.
world_watch& current_world();

// The first problem of the list that stops the boot, as a save's message
// box tells it (without the game's own words, which the list shows); null
// when the area has none.
const area_problem* first_stop(const area_problems& problems);

// A problem's message without the game's own words at its end
// (": the game stops (...)").
std::string short_message(const world_problem& p);
