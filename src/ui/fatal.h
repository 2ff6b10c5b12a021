// The fatal report of a faulty area or list file: the file cannot be used,
// and the program ends.
#pragma once

#include <string>

// Light grey, normal cursor, the screen blanked and cleared when
// `clear_screen` is set (the editor's screen is up; the start-up check runs
// before it), the terminal restored, "%s\nLine #%li\n\n" with the message
// and the line on standard output, exit status 1.
[[noreturn]] void fatal_file_error(const std::string& message, long line, bool clear_screen);
