/*
 * Fills in the spell data that the area reader and writer need: each read passes in a
 * spell_list_file of its own, while area_text and write_area_file load the spell table anew.
 */
#include "editors/area_files.h"

#include "lists/list_files.h"
#include "platform/files.h"

read_result read_area_file(area_class& area, text_input& in) {
    spell_list_file spells;
    return read_area_file(area, in, spells);
}

read_result read_area_contents(area_class& area, text_input& in) {
    spell_list_file spells;
    return read_area_contents(area, in, spells);
}

std::string area_text(const area_class& area) { return area_text(area, load_spell_table()); }

save_outcome write_area_file(const area_class& area, const std::string& name) {
    return write_area_file(area, find_file_nocase(name), load_spell_table());
}
