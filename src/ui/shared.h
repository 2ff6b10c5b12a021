// State and types that every subsystem shares.
#pragma once

#include "text/opt_string.h"

// The shared scratch text of the window kit: at most 11999 characters and a
// NUL. Window construction, field painting, list building and the text
// editor use it; its content lasts only until the next such use.
constexpr int text_buffer_size = 12000;
extern char text_buffer[text_buffer_size];

