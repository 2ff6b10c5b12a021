// Pickers over the list files: the forms never ask for a coded value, they
// show its name and, on the field's hot key, open one of these windows over
// the names of a list file, which is read afresh each time.
#pragma once

#include <cstdint>
#include <string>

#include "ui/shared.h"

// Most lines a value picker holds (with its "(None)" line, the file gives 79).
constexpr int pick_value_max = 80;
// Most entries a flag picker holds.
constexpr int pick_flags_max = 32;

// Value picker (window 28,6 - 52,20). Returns the value of the chosen line,
// 0 for "(None)", or `value` unchanged on Esc or when the file is missing
// (a message box says so).
int pick_value(int value, const std::string& file, int frame_colour, int hot_attr, bool with_none);

// Paints the name of `value` from the file, or "(Unknown)", as a field
// between columns `left` and `right` of row `row`.
void show_value_name(int value, const std::string& file, int left, int row, int right, int attr);

// The name of `value` in the file, "(Unknown)" when none has it.
std::string value_name(int value, const std::string& file);

// The names of the flag file's entries that the flag picker shows as set in
// `flags` (any of their bits set), in file order and joined by ", "; bits
// that no entry names follow as "(Unknown - N)" with their sum. "(None)" for
// no bit at all.
std::string flag_names_text(uint32_t flags, const std::string& file);

// Name picker (window 26,6 - 54,20). Takes the record's current name over
// and returns what the record holds from now on: the old name on Esc or a
// missing file, nullopt for "(None)", else the chosen name in full.
opt_string pick_name(opt_string current, const std::string& file, int frame_colour, int hot_attr,
                     bool with_none);

// Flag picker (window 29,6 - 52,20): Enter toggles all bits of the entry
// under the bar, Esc returns the flag word as it stands then.
uint32_t pick_flags(uint32_t flags, const std::string& file, int frame_colour, int hot_attr);
