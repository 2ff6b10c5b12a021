// State and types that every subsystem shares.
#pragma once

#include "text/opt_string.h"

// The text editor takes texts of at most text_buffer_size - 1 characters
// (the size of the scratch buffer earlier versions edited in).
constexpr int text_buffer_size = 12000;

