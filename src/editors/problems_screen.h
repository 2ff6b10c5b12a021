// The Problems screen ("Other Options", "4. Check Area") and the message a
// save gives when the game would refuse the area it wrote.
//
//   rows 1-16   the list of problems, errors first (title on the top edge)
//   rows 17-18  its footer panel
//   rows 19-24  the highlighted problem in full: file, line, severity, id,
//               the message
//   row 25      free, for the note of an undo or redo
#pragma once

#include <string>
#include <vector>

class area_class;
struct area_problems;
struct world_ref;

// Lists the problems of the area within the world of the current
// directory; Enter opens the form of the record a problem names, and the
// list is checked and built anew when the form returns. An area without
// problems gets a message box instead.
void show_area_problems(area_class& area);

// Opens the form of the record a problem names (world_ref, as
// area_problem::opens holds it): the mobile form (also for a special), the
// object and room forms, the exit window, the shop window, the form of a
// reset by its letter (the exit window of a door reset, the room form of an
// 'R'); then carries out what the builder asked for on leaving it, as the
// record lists do. False when the area has no such record.
bool open_problem_record(area_class& area, const world_ref& ref);

// The entries of the list, one per problem ("\n" between them): "#vnum: "
// where the problem names a record with a vnum, the severity, the message
// (of another area's problem, its file first, in brackets).
std::string problem_list_text(const area_problems& problems);

// The message box text after a save when the area has a problem that
// stops the game's boot; "" when it has none.
std::string refused_save_text(const area_problems& problems);
// After a save of the area: that message box, when there is one to show.
void tell_if_refused(const area_class& area);

// `text` in lines of at most `width` characters, broken at blanks (a word
// longer than a line is cut); at most `max_lines`, the last ending in "..."
// when the text goes on.
std::vector<std::string> wrap_words(const std::string& text, size_t width, size_t max_lines);
