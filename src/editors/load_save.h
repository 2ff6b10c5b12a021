// Loading and saving the area as the builder asks for it: "Load an Area",
// "Save Area", and the questions and messages around them.
#pragma once

#include <string>

class area_class;
struct load_report;
struct save_outcome;

// The message of a save whose file could not be opened (created).
inline constexpr const char* msg_not_opened = "\n File Couldn't be Opened.  Not Saved.";

// "Load an Area": the list of the current directory's ".are" files; loads
// the chosen one as load_file does. 1 when loaded, -1 when nothing was.
int load_area(area_class& area);
// Loads the named file as "Load an Area" loads the file chosen in its
// list: asks first whether to save an area being edited, then reads the
// file into the cleared area and tells what the load kept (the load
// report). A fault in the file is fatal: its message and line are printed
// and the program ends with status 1. 1 when loaded, -1 when nothing was
// loaded (the file cannot be opened, the question was not answered, or the
// save asked for failed).
int load_file(area_class& area, const std::string& name);
// "Save Area": writes the area to its file; false when nothing was saved
// (a message box has said why and the old file is unchanged). A save that
// leaves the area with a problem that stops the game's boot, within the
// world of the current directory, says so in a message box after writing.
bool save_area(area_class& area);
// Writes the area to the file `name` (matched without regard to case) as
// "Save Area" does, with its message box on failure.
bool save_area_to(const area_class& area, const std::string& name);
// The message box text for a failed save (three lines of at most 39
// characters).
std::string save_failure_text(const save_outcome& outcome);

// The message box text that tells what a load kept or resolved (three lines
// of at most 39 characters); "" when the report is empty.
std::string load_report_text(const load_report& report);
