// The word a mistyped one most likely meant: for unknown commands, options
// and problem ids.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The number of single-character insertions, deletions, substitutions and
// swaps of two neighbours that turn `a` into `b` (ASCII letters compared
// without regard to case).
int edit_distance(std::string_view a, std::string_view b);

// The candidate nearest to `word`, when it is near enough to be the one
// meant (at most a third of the word's letters changed, and at least one
// allowed); empty otherwise. The first of equally near candidates wins.
std::string nearest_word(std::string_view word, const std::vector<std::string>& candidates);
