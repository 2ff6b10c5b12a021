// An area's file: reading it into the model and writing the model out,
// through the file format's reader and writer. The spell list comes from the
// caller (the list files are a layer above).
#pragma once

#include <string>

#include "area/area.h"
#include "area/load_report.h"
#include "format/input.h"
#include "format/save_file.h"
#include "format/spells.h"
#include "format/writer.h"

// Reads a whole area file into the model up to "#$": the mobiles, objects
// and rooms at the head of their lists in the reverse of reading order (as
// if each went to the head), helps and resets at the end, the header and
// the kept lines. On a fault the model holds what was read before it.
read_result read_area_file(area_class& area, text_input& in, spell_source& spells);

// Reads an area file's content into the model, which the caller has
// cleared: read_area_file, then the area number guessed from the vnums (0
// without records) and the record lists sorted by vnum (records that share
// a vnum in the order of the file).
read_result read_area_contents(area_class& area, text_input& in, spell_source& spells);

// The records of the area in the order the writer writes them.
area_records records_of(const area_class& area);

// The whole area as its file holds it, in the line ends of area.line_ends.
std::string area_text(const area_class& area, const spell_table& spells);

// Writes the whole area to the file at `path` (taken as it is) as
// write_file_safely does; on failure the old file is unchanged and the
// outcome says why.
save_outcome write_area_file(const area_class& area, const std::string& path, const spell_table& spells);
