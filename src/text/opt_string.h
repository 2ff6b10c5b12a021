// A record's text field that may be absent. An absent text (nullopt)
// differs from an empty one: the area file writer prints both as "", but,
// for example, an exit with an absent description and no destination is not
// written at all.
#pragma once

#include <optional>
#include <string>

using opt_string = std::optional<std::string>;

inline const char* c_or_null(const opt_string& s) { return s ? s->c_str() : nullptr; }
inline const char* c_or_empty(const opt_string& s) { return s ? s->c_str() : ""; }
