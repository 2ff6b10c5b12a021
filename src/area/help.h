// Help entries (read and written, never edited).
#pragma once

#include "area/file_string.h"
#include "ui/shared.h"

class help_class : public util_class {
public:
    help_class* next = nullptr;
    int level = 0;
    file_string keywords;
    file_string text;

    // Linked at the tail of help_list, so the list keeps the file's order.
    explicit help_class(int level);
    // Frees the strings and unlinks the entry from help_list.
    ~help_class();
    help_class(const help_class&) = delete;
    help_class& operator=(const help_class&) = delete;

    // ---- writer, defined in src/area/write_*.cpp; its helper adds here ----
    void write(class area_writer& out) const;
    // -- end of writer block --
};
