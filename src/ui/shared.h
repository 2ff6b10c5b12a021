// State and types that every subsystem shares.
#pragma once

#include <optional>
#include <string>

// The shared scratch text: at most 11999 characters and a NUL. Window
// construction, field painting, list building, the text editor and the
// area reader all use it; its content lasts only until the next such use.
constexpr int text_buffer_size = 12000;
extern char text_buffer[text_buffer_size];

// A record's text field. An absent text (nullopt) differs from an empty one:
// the writer prints both as "", but, for example, an exit with an absent
// description and no destination is not written at all.
using opt_string = std::optional<std::string>;

inline const char* c_or_null(const opt_string& s) { return s ? s->c_str() : nullptr; }
inline const char* c_or_empty(const opt_string& s) { return s ? s->c_str() : ""; }

// The empty common base of the record classes and the area. The shared
// operations (painters, inputs, pickers, reader primitives) are free
// functions, so every record and the area call them unqualified.
class util_class {};
