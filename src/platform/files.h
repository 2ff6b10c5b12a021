// File names in the current directory. Area and list files are named in
// upper case in one place and lower case in another, so names are matched
// without regard to case.
#pragma once

#include <string>
#include <vector>

// The name of the ordinary file in the current directory whose name equals
// `name` without regard to case: the exact name when that file exists, else
// the first match in sorted order; `name` itself when nothing matches (so
// that opening it fails as it would have). Names with a '/' are returned as
// they are.
std::string find_file_nocase(const std::string& name);

// True when an ordinary file of that name (matched without regard to case)
// exists in the current directory.
bool file_exists_nocase(const std::string& name);

// The ordinary files of the current directory whose names end in `suffix`
// (compared without regard to case), sorted by name.
std::vector<std::string> list_files_with_suffix(const std::string& suffix);

// The whole content of an ordinary file; false with the system's reason
// when it cannot be read (a FIFO or a device, which would block or never
// end, is no ordinary file).
bool read_ordinary_file(const std::string& path, std::string& bytes, std::string& why);
// Whether `path` names an ordinary file (with its size in `size` when not
// null); false with the reason read_ordinary_file would give.
bool is_ordinary_file(const std::string& path, std::string& why, long long* size = nullptr);
