// Pieces of the area-wide forms (creation, header, file name) and of the
// room and reset forms that other screens and the tests use. The forms
// themselves are members of the records they edit (area/area.h, room.h,
// reset.h).
#pragma once

#include <string>

#include "ui/shared.h"

class reset_class;
struct exit_rec;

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
std::string exit_line_text(const exit_rec& exit);

// The door state of a door reset ("Open", "Closed", "Locked"), "Don't Set"
// for none.
const char* door_state_text(const reset_class* door_reset);

// One key of a form's key loop: a character code, key_extended + code for a
// key that sends an extended code (read as one key), key_ended when input
// has ended (forms treat it as Esc).
constexpr int key_extended = 0x100;
constexpr int key_ended = -1;
int read_form_key();

// The answers of a yes/no message box.
inline bool is_yes_key(int key) { return key == 'Y' || key == 'y'; }
inline bool is_no_key(int key) { return key == 'N' || key == 'n'; }

// Direction names as the exit window shows them ("NORTH" .. "DOWN").
extern const char* const exit_window_names[6];
