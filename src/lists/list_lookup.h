// Where a list file is found. Builders keep their areas in folders of their
// own, most of which hold no list files; the program's own copies, installed
// next to it, stand in for the files such a folder lacks. Every reader of a
// list file (the start-up check, the pickers, the walk-through prints, the
// spell list of the area reader and writer) finds its file through here.
//
// The order, for each file on its own:
//   1. the list directory: the current directory, or the one given with
//      set_list_directory; names matched without regard to case;
//   2. the program's data directory: <binary's folder>/../share/quillmark
//      (as installed), or, for a binary still in its build tree, the source
//      tree's data/ folder.
// A file in the list directory always wins, so builders' own tables are kept.
#pragma once

#include <string>

struct list_file_location {
    std::string path;       // the name to open; the bare name when found nowhere
    std::string directory;  // the directory it was found in when that is not
                            // the current directory; empty otherwise
    bool found = false;     // an ordinary file of that name exists there
};

// Finds the list file `name` (e.g. "itypes.lst"). A name holding a '/' is
// taken as it is.
list_file_location locate_list_file(const std::string& name);

// Looks list files up in `dir` in place of the current directory (an empty
// `dir` returns to the current directory). The data directory still stands
// in for files that `dir` lacks.
void set_list_directory(const std::string& dir);
// The directory set with set_list_directory; empty for the current one.
const std::string& list_directory();

// The program's data directory as found from the running binary; empty when
// there is none.
std::string list_data_directory();
