// State and types that every subsystem shares.
#pragma once

#include "text/opt_string.h"

// The shared scratch text: at most 11999 characters and a NUL. Window
// construction, field painting, list building, the text editor and the
// area reader all use it; its content lasts only until the next such use.
constexpr int text_buffer_size = 12000;
extern char text_buffer[text_buffer_size];


// The empty common base of the record classes and the area. The shared
// operations (painters, inputs, pickers, reader primitives) are free
// functions, so every record and the area call them unqualified.
class util_class {};
