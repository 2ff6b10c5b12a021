// The forms that deal with the area as a whole (creation, the edit menu,
// the header, other options, re-numbering) and the pieces of the record
// forms that other screens and the tests use (editors/forms.h has the
// record forms).
#pragma once

#include <string>

#include "area/rotate.h"
#include "platform/keys.h"
#include "text/opt_string.h"

class area_class;
class reset_class;
struct exit_rec;

// ---- the area forms ----
// "Create a New Area": asks to save an area being edited first, then takes
// the area number and file name.
void create_area(area_class& area);
// The edit menu ("Edit Current Area").
void edit_area(area_class& area);
void edit_header(area_class& area);
// "Other Options": the file name, re-numbering, rotation, the area's
// problems within the world of the current directory.
void other_options(area_class& area);
// The re-numbering form (editors/renumber.cpp).
void renumber_area(area_class& area);
// "Rotate Area": asks for the turn and turns the area (editors/rotate_form.cpp).
void rotate_area(area_class& area);
// Turns the area as the rotation window does when the builder chooses `t`.
turn_report apply_area_turn(area_class& area, area_turn t);
// The file-name rule and probe of new areas: the name to use, or nullopt
// after a message box saying why not.
opt_string check_file_name(opt_string typed);

// Limits of the area number: creation and re-numbering accept 0..326, the
// header form 0..310 (out-of-range input there becomes 310, in re-numbering
// 326).
constexpr int area_number_max_create = 326;
constexpr int area_number_max_header = 310;

// The file-name rule of new areas, without the probe: upper case, the
// extension replaced by "ARE" (cut after the first "."), at most 12
// characters. Returns the normalised name; `too_long` is set when it has
// more than 12 characters.
std::string normalise_area_file_name(const std::string& typed, bool& too_long);

// The exit line of the room form: "#vnum: title", "#vnum: (Unknown)",
// "(Nowhere)" (no destination but a description) or "(None)".
std::string exit_line_text(const area_class& area, const exit_rec& exit);

// The door state of a door reset ("Open", "Closed", "Locked"), "Don't Set"
// for none.
const char* door_state_text(const reset_class* door_reset);

// One key of a form's key loop (the vocabulary of platform/keys.h): a
// character code, key_extended + code for a key that sends an extended code
// (read as one key), key_ended when input has ended (forms treat it as Esc).
int read_form_key();

// The answers of a yes/no message box.
inline bool is_yes_key(int key) { return key == 'Y' || key == 'y'; }
inline bool is_no_key(int key) { return key == 'N' || key == 'n'; }

// Direction names as the exit window shows them ("NORTH" .. "DOWN").
extern const char* const exit_window_names[6];
