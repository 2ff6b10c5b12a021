// The world check's facts of an area file, from what the editor's reader
// loaded into the model and the lines the scan of the file's text finds
// (format/area_lines.h); and the game's AREA.LST, read as the game reads it.
//
// The model holds one area at a time: load a file, take its facts, clear
// the model, take the next. The facts own everything they hold.
//
// The problems of the area being edited, within the world of its folder,
// are editors/world_problems.h: the facts of the other files read once
// (read_world_list, read_world_file, kept while their files do not
// change), the facts of the edited area from the model
// (area_facts_of_model) in place of its file's, check_world, and the
// problems of its file. Each problem names its records (kind and vnum, an
// exit's direction, a reset's letter and place among the area's resets),
// which is what opening the right form needs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "area/world_check.h"
#include "format/area_lines.h"

class area_class;
struct read_result;

// The facts of the area in the model, as the reader loaded it from `bytes`
// (`scan` is scan_area_lines(bytes)). When the reader refused the file,
// `result` says where: the facts then hold what stood before that line and
// the fault mapped to what the game makes of it, and the file counts as
// not read to its end. `with_strings` false leaves out the strings (what
// only the string space needs).
area_facts area_facts_of(const std::string& file, const area_class& area, const std::string& bytes,
                         const area_lines& scan, const read_result& result, bool with_strings = true);

// The facts of the area in the model as a save would write it (its records
// in the model's order, its sections in the writer's), without lines: for
// an area being edited, whose problems name their records.
area_facts area_facts_of_model(const std::string& file, const area_class& area);

// A file the reader refuses for what the game takes: a room ended by a
// lowercase 's', a section name not in capitals. `bytes` becomes the text
// the game reads the same way, with the problem the game (or the editor)
// has with it in `noted`; false when the fault at `line` is no such one.
bool make_readable(std::string& bytes, long line, const std::string& message, const std::string& file,
                   const area_lines& scan, world_problem& noted);

// AREA.LST as the game reads it: names, each ended by blanks, until a
// name that starts with '$'. The list has no end when the text ends first
// (also right after the "$", with no line end behind it).
world_list read_area_list(const std::string& text, const std::string& list_file);

// The game's races, special functions, item types and apply locations as
// the list files give them (a builder's game may have more); the game's own
// (envy_vocabulary) where a list cannot be read.
world_vocabulary vocabulary_of_lists();

// A world read from its folder: the list and the facts of each file it
// names.
struct world_files {
    world_list list;
    std::vector<area_facts> facts;   // parallel to list.entries
    std::vector<bool> read;          // facts[i] holds the file (false: it could not be opened)
    std::string folder;              // "" for the current one, else ending in '/'
    std::vector<const area_facts*> given() const;
};

// Called for each file the reader loaded whole, while the model holds it.
using world_file_loaded = std::function<void(size_t index, const std::string& file, const area_class& area,
                                             const read_result& result, const std::string& bytes,
                                             const area_lines& scan)>;

// The list of the world of `target`, a folder or its AREA.LST (every area
// file of the folder, sorted, when it has none: list.made), with `facts`
// and `read` sized to it and empty. False, with the reason, when `target`
// is a list file that cannot be read.
bool read_world_list(const std::string& target, world_files& out, std::string& why);
// Reads the area file `name` as the game would read it (make_readable) into
// `area`, takes its facts and clears the model again; `on_loaded` (given
// `index`) sees the model while it holds the file. False, with the reason
// in `open_error`, when the file cannot be opened.
bool read_world_file(const std::string& name, area_class& area, area_facts& facts, std::string& open_error,
                     size_t index = 0, const world_file_loaded& on_loaded = {});

// Reads the world of `target`, a folder or its AREA.LST: the list (every
// area file of the folder, sorted, when it has none: list.made), then each
// file it names, loaded into `area` as the game would read it
// (make_readable), its facts taken and the model cleared. False, with the
// reason, when `target` is a list file that cannot be read.
bool read_world(const std::string& target, area_class& area, world_files& out, std::string& why,
                const world_file_loaded& on_loaded = {});

// The facts of every file of the current directory's world that could be
// read (read_world on "."), read with a model of their own: the editor's
// world reader (editors/world_source.h).
std::vector<area_facts> facts_of_current_world();
