// Objects (item templates) with their extra descriptions and applies.
#pragma once

#include <cstdint>
#include <string>

#include "area/file_string.h"
#include "ui/shared.h"
#include "area/mob.h"   // loaded_t

class text_input;    // area/reader.h
struct spell_table;  // lists/list_files.h
class spell_cache;   // area/reader.h

// An extra description of an object or a room; the owner frees the list.
struct extra_desc_rec {
    extra_desc_rec* next = nullptr;
    file_string keywords;
    file_string description;
};

// An apply of an object; the object frees the list.
struct apply_rec {
    apply_rec* next = nullptr;
    int location = 0;
    int modifier = 0;
};

// Frees a whole list (null is fine).
void free_extra_descs(extra_desc_rec* head);
void free_applies(apply_rec* head);

class obj_class : public util_class {
public:
    obj_class* next = nullptr;
    int vnum = 0;
    file_string names;
    file_string short_desc;
    file_string long_desc;
    // The fourth string of an object in the file (the action description);
    // kept and written back.
    file_string action_desc;
    extra_desc_rec* extra_descs = nullptr;   // file order
    uint32_t flags = 0;
    uint32_t wear_flags = 1;
    int item_type = 5;
    int values[4] = {0, 0, 0, 0};
    // A spell slot's text from the file that the spell list did not name
    // (the slot's number is then 0). The writer writes it back in place of
    // the spell name while it is set; whoever sets values[i] clears
    // spell_texts[i] (set_value does both).
    opt_string spell_texts[4];
    int weight = 5;
    apply_rec* applies = nullptr;            // file order

    // Creating constructor: the first free vnum from area_number*100 on,
    // linked at the head of obj_list.
    explicit obj_class(int area_number);
    // Loading constructor: the given vnum, linked at the head of obj_list.
    obj_class(int vnum, loaded_t);
    // Frees what the object owns and unlinks it from obj_list.
    ~obj_class();
    obj_class(const obj_class&) = delete;
    obj_class& operator=(const obj_class&) = delete;

    // Sets values[slot] and drops the slot's kept spell text.
    void set_value(int slot, int value) {
        values[slot] = value;
        spell_texts[slot].reset();
    }
    // True when values[slot] holds a spell number for this item type
    // (types 2, 10, 26: slots 1-3; types 3, 4: slot 3).
    bool is_spell_slot(int slot) const;

    // Reads the body after "#vnum" (src/area/read_records.cpp), looking
    // spell names up in the spell list; counts the spell texts it keeps.
    bool read(text_input& in, spell_cache& spells, int& unresolved_spells);

    // Number of the spell named `name` in the spell list (letters compared
    // without regard to case), 0 when it has none. The first form reads
    // "SPELLS.LST" itself; the second uses a table read once by the caller.
    int spell_number(const std::string& name) const;
    int spell_number(const std::string& name, const spell_table& spells) const;

    // ---- forms, defined in src/editors/ ----
    int edit();
    void edit_values();
    void edit_applies();
    int edit_apply(apply_rec* apply);
    std::string apply_name(int location);
    std::string apply_text(const apply_rec* apply);
    int pick_spell(int current, int with_n);
    void show_spell(int number, int x, int y, int right, int attr);
    // The value forms of the item types (src/editors/item_values.cpp).
    void hours_form();
    void spell_form(int with_n);
    void charges_form(int with_n);
    void damage_form();
    void armor_form();
    void container_form();
    void drink_form();
    void hours_poison_form();
    void coins_form();
    void values_form();
    // -- end of forms block --

    // ---- writer, defined in src/area/write_*.cpp; its helper adds here ----
    // The object, its values by item type (spell slots by name, or the kept
    // text of a slot the spell list did not name), applies, then extra
    // descriptions.
    void write(class area_writer& out) const;
    // Name of the first spell numbered `number`; "" when the list has none.
    static std::string spell_name(int number, const spell_table& spells);
    // -- end of writer block --
};
