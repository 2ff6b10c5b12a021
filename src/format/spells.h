// The spell list as the area reader and writer use it: an object of a
// scroll, potion, pill, wand or staff names its spells in the file, and the
// model keeps their numbers. The list itself is a list file ("SPELLS.LST"),
// which the layer above reads and hands in.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct spell_entry {
    char kind = 0;       // the spell list's kind letter
    std::string name;
    int value = 0;       // the spell's number
};

// The spell list as read at one moment. An empty table (a missing list)
// makes every lookup fail, which the reader and writer take as "no spell"
// without a message.
struct spell_table {
    std::vector<spell_entry> entries;   // file order, up to the "X"
    bool opened = false;

    // Number of the first entry whose name equals `name`, ASCII letters
    // compared without regard to case; 0 when there is none.
    int number_of(std::string_view name) const;
    // Name of the first entry numbered `n`; nullptr when there is none.
    const std::string* name_of(int n) const;

    // Builds the lookup indexes (after `entries` changed).
    void build_index();

private:
    std::vector<std::pair<std::string, int>> by_name_;   // lower-case name -> number
    std::vector<std::pair<int, int>> by_number_;          // number -> entry index
};

// Where a read gets its spell list: asked the first time the file holds a
// spell name, so that an area without spells reads without the list.
class spell_source {
public:
    virtual ~spell_source() = default;
    // The table; null when the spell list is malformed, with the fault's
    // message and its line in the spell list.
    virtual const spell_table* table(std::string& fault, long& fault_line) = 0;
};

// A spell list read before (or none: an empty table).
class fixed_spells : public spell_source {
public:
    fixed_spells() = default;
    explicit fixed_spells(spell_table table) : table_(std::move(table)) {}
    const spell_table* table(std::string&, long&) override { return &table_; }

private:
    spell_table table_;
};
