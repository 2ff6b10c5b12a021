// Help entries (read and written, never edited).
#pragma once

#include "area/file_string.h"

class help_class {
public:
    int level = 0;
    int line = 0;   // the line of its level in the file read
    file_string keywords;
    file_string text;
};
