// The batch commands: checking, formatting, re-numbering and mapping area
// files from the command line, without the full screen, for scripts and CI.
//
// Each file is read with the editor's own reader and written with its own
// writer. Problems go through the problem reporter (shell/problems.h), one
// line each, "FILE:LINE: error|warning: MESSAGE [id]" as text. A folder
// named instead of a file stands for its area files (*.are, sorted).
// The commands return the program's exit status: 0 when all is well, 1 when
// a file has a problem, 2 for a request that cannot be carried out as given.
#pragma once

#include <string>
#include <vector>

#include "shell/problems.h"

// Exit statuses of the batch commands.
constexpr int batch_ok = 0;
constexpr int batch_problems = 1;
constexpr int batch_bad_usage = 2;

// Where the list files are read from: "" for the current directory.
struct batch_options {
    std::string lists_dir;
};

struct check_options : batch_options {
    bool refs = false;
    bool world = false;   // the one argument (default ".") is a folder or its AREA.LST
    report_options report;
};

// Checks the list files as the editor's start-up does (a note on standard
// error names those that came from the program's data directory), then
// loads each file and reports its faults and what the load kept or
// noticed; with `refs`, also resets that name a mobile, object or room the
// file lacks, and exits and keys into the file's own vnum blocks that lead
// nowhere. With more than one file, a reference that another of the files
// defines is no warning. A summary line goes to standard error ("2 files,
// 0 errors, 1 warning"), unless only errors are wanted. Status 1 when an
// error was reported.
//
// With `world`, the one argument (the current folder when none) is a folder
// of area files or its AREA.LST: the files the list names, or every area
// file of the folder sorted when it has none, are checked as the game boots
// them (area/world_check.h): what stops the boot is an error, what the game
// logs and the builder's traps are warnings, and a note says where the game
// would stop first.
int batch_check(const std::vector<std::string>& files, const check_options& options);

struct format_options : batch_options {
    bool check_only = false;   // write nothing; name the files that would change
    bool diff = false;         // write nothing; print a unified diff of each change
};

// Rewrites each file in the writer's canonical form, in place and
// atomically, naming each file rewritten ("FILE: reformatted"); a file
// already in that form is not touched. With `check_only`, names the files
// that would change ("FILE: would be reformatted"), status 1 when there is
// one. With `diff`, as `check_only`, but standard output gets the diff of
// each such file and every other line goes to standard error.
int batch_format(const std::vector<std::string>& files, const format_options& options);

// Moves whole hundred-blocks of vnums, each mapping "OLD=NEW", as the
// editor's re-numbering does, and saves the file atomically. Refuses with
// status 2, writing nothing, when a mapping is malformed, names a block the
// file does not use, or a new block is already in use or taken twice.
int batch_renumber(const std::string& file, const std::vector<std::string>& mappings,
                   const batch_options& options);

struct map_options : batch_options {
    std::string output;        // the SVG file; "" or "-": standard output
    bool room_given = false;   // --room
    int room = 0;              // the room the layout starts from
};

// Writes the atlas of the file's rooms as SVG (area/map_svg.h): laid out as
// the editor's map lays them out, from `room` or the lowest vnum, one panel
// per level. To standard output, or atomically to `output` as a save writes
// a file, naming it ("OUT.svg: the atlas of FILE.are, N rooms"). Refuses
// with status 2, writing nothing, when `room` is no room of the file or
// `output` is the area file itself.
int batch_map(const std::string& file, const map_options& options);
