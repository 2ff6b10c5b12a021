// Area files read and written with the list files: the spell list the
// reader and the writer need is "SPELLS.LST" as the list lookup finds it.
#pragma once

#include <string>

#include "area/area_file.h"

// read_area_file and read_area_contents with the list files' spell list
// (read when the file first names a spell).
read_result read_area_file(area_class& area, text_input& in);
read_result read_area_contents(area_class& area, text_input& in);
// The area's whole text as a save writes it, with the spell list read
// afresh.
std::string area_text(const area_class& area);
// Writes the area to the file `name` as a save does; the name is matched
// without regard to case in the current directory, as the area's file may
// stand there in another case.
save_outcome write_area_file(const area_class& area, const std::string& name);
