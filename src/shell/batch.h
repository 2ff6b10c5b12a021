// The batch commands: checking, formatting and re-numbering area files from
// the command line, without the full screen, for scripts and CI.
//
// Each file is read with the editor's own reader and written with its own
// writer. Problems are printed on standard output, one line each:
//   FILE:LINE: error: MESSAGE     the reader's fault (MESSAGE as it reports it)
//   FILE: error: MESSAGE          a file that cannot be read or written
//   FILE: warning: MESSAGE        what the load kept or noticed
// The commands return the program's exit status: 0 when all is well, 1 when
// a file has a problem, 2 for a request that cannot be carried out as given.
#pragma once

#include <string>
#include <vector>

// Exit statuses of the batch commands.
constexpr int batch_ok = 0;
constexpr int batch_problems = 1;
constexpr int batch_bad_usage = 2;

// Where the list files are read from: "" for the current directory.
struct batch_options {
    std::string lists_dir;
};

// Loads each file and reports its faults and what the load report counts;
// with `refs`, also resets that name a mobile, object or room the file
// lacks, and exits and keys into the file's own vnum blocks that lead
// nowhere. Warnings alone leave the status 0.
int batch_check(const std::vector<std::string>& files, bool refs, const batch_options& options);

// Rewrites each file in the writer's canonical form, in place and
// atomically (a file already in that form is not touched). With
// `check_only`, writes nothing and names the files that would change
// ("FILE: would be reformatted"), status 1 when there is one.
int batch_format(const std::vector<std::string>& files, bool check_only,
                 const batch_options& options);

// Moves whole hundred-blocks of vnums, each mapping "OLD=NEW", as the
// editor's re-numbering does, and saves the file atomically. Refuses with
// status 2, writing nothing, when a mapping is malformed, names a block the
// file does not use, or a new block is already in use or taken twice.
int batch_renumber(const std::string& file, const std::vector<std::string>& mappings,
                   const batch_options& options);
