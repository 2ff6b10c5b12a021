// The full-screen forms of the records and the small windows inside them.
// Each form edits its record in place, field by field, and returns what the
// builder asked for on leaving: 0 for Esc, 1 for a copy request ("!") and -1
// for a delete request ("*"); the list that opened the form carries the
// request out. The area is the one the record belongs to: the forms look
// records up in it (references, pickers) and make and take out the records
// that hang on the edited one (door resets, equipment and give resets).
#pragma once

#include <string>
#include <vector>

class area_class;
class mob_class;
class obj_class;
class room_class;
class reset_class;
struct apply_rec;
struct extra_desc_rec;
template <class T>
class compact_list;
using extra_desc_list = compact_list<extra_desc_rec>;

// ---- mobiles (editors/mob_editor.cpp) ----
int edit_mobile(area_class& area, mob_class& mob);

// ---- objects (editors/obj_editor.cpp, applies.cpp, item_values.cpp) ----
int edit_object(area_class& area, obj_class& obj);
// The applies list of an object and the window of one apply (0, or -1 to
// delete it).
void edit_applies(obj_class& obj);
int edit_apply(apply_rec& apply);
// The name of an apply location from "applies.lst", "(Unknown)" without one.
std::string apply_name(int location);
// "<location name> by <modifier>".
std::string apply_text(const apply_rec& apply);
// The value form of the object's item type.
void edit_values(area_class& area, obj_class& obj);
// The item values as one line, read with the meaning of the item type as
// its value form reads them: "damage 3 to 6, slash", "level 12, spells:
// identify, (None), (None)", "capacity 50, closeable, key #3123".
std::string item_values_text(const obj_class& obj);
// The value forms of the item types.
void hours_form(obj_class& obj);
void spell_form(obj_class& obj, int with_n);
void charges_form(obj_class& obj, int with_n);
void damage_form(obj_class& obj);
void armor_form(obj_class& obj);
void container_form(area_class& area, obj_class& obj);
void drink_form(obj_class& obj);
void hours_poison_form(obj_class& obj);
void coins_form(obj_class& obj);
void values_form(obj_class& obj);
// Paints the name of spell `number` ("(None)" for 0 or less, "(Unknown -
// N)" for a number the spell list lacks) as a field.
void show_spell(int number, int x, int y, int right, int attr);

// ---- extra descriptions of objects and rooms (editors/extra_descs.cpp) ----
// Runs the list of extra descriptions: "C" appends a new one, Enter opens
// one, and the window's delete request is carried out here. frame_color
// frames the windows, hot_attr colours their hot keys.
void edit_extra_descs(extra_desc_list& extras, int frame_color, int hot_attr);
// The window of one extra description: "1" keywords, "2" description, "*"
// delete. Returns 0 when left normally and -1 when the record is to be
// deleted (asked for with "*", or confirmed on leaving it without keywords).
int edit_extra_desc(extra_desc_rec& e, int frame_color, int hot_attr);

// ---- rooms (editors/room_editor.cpp) ----
int edit_room(area_class& area, room_class& room);
// The window of exit `d` (0..5) of the room, with its door reset.
void edit_exit(area_class& area, room_class& room, int d);

// ---- resets (editors/reset_editors.cpp) ----
int edit_mob_reset(area_class& area, reset_class& reset);
int edit_obj_reset(area_class& area, reset_class& reset);
int edit_put_reset(area_class& area, reset_class& reset);
// The equipment ('E') or inventory ('G') list of a mobile reset's group.
void edit_reset_group(area_class& area, reset_class& mob_reset, char letter);
// The windows of one equipment and one give reset: 0, or -1 to delete it.
int edit_equip(area_class& area, reset_class& reset);
int edit_give(area_class& area, reset_class& reset);

// ---- shops (editors/shop_editor.cpp) ----
// The shops list: every mobile with a shop; "C" picks a shopkeeper.
void edit_shops(area_class& area);
// The shop window of a shopkeeper: 0, or -1 to delete the shop.
int edit_shop(area_class& area, mob_class& keeper);
// Takes the keeper's shop away, as a step of the history (the shop window's
// delete request).
void delete_shop(area_class& area, mob_class& keeper);
