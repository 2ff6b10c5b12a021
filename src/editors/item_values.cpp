// The item values of an object: one small form per kind of item type, the
// spell picker and the spell name over the spell list "spells.lst".
#include <optional>
#include <string>
#include <vector>

#include "area/area.h"
#include "editors/area_forms.h"
#include "editors/forms.h"
#include "editors/record_pickers.h"
#include "lists/list_files.h"
#include "lists/pickers.h"
#include "ui/input.h"
#include "ui/palette.h"
#include "ui/textwin.h"

namespace {

constexpr int value_attr = form_value_color;
// The spell picker's most entries after its "(None)" line.
constexpr int spell_picker_max = 269;

// Runs one value form: a window over `body` that repaints the values with
// `paint` and hands every key but Esc to `act`, until Esc.
template <class Paint, class Act>
void run_value_form(const char* body, int left, int top, int right, int bottom, Paint paint,
                    Act act) {
    // A modifiable copy of the literal, declared before the window so that it outlives it.
    std::string text = body;
    textwin win(text.data(), left, top, right, bottom, 8, 7, 15);
    win.show();
    for (;;) {
        // Painting before every key shows what the last act stored.
        paint();
        int key = read_form_key();
        // Leaving undoes nothing, because act has already written each change into the object.
        // Ended input leaves too, or the loop would never stop.
        if (key == key_esc || key == key_ended) return;
        act(key);
    }
}

const char* yes_no(bool yes) { return yes ? "Yes" : "No"; }

// The spell chosen in the picker, or nothing on Esc or without a spell list.
std::optional<int> choose_spell(int current, int with_n) {
    // The list is read again on every call. Only a file that cannot be opened stops the picker;
    // any other status goes on with the entries that were read, even if that leaves just "(None)".
    list_contents spells = read_list_file("spells.lst", list_kind::spells);
    if (spells.status == list_status::cannot_open) {
        message_box("\n   Couldn't open file: spells.lst");
        return std::nullopt;
    }
    std::string list = "(None)";
    std::vector<int> numbers{-1};
    int start = 0;
    for (const list_entry& e : spells.entries) {
        // The skip comes before both the text and the numbers grow; skipping between them would
        // shift every later line onto the wrong spell.
        if (e.kind == 'N' && !with_n) continue;
        list += '\n';
        list += e.name;
        // The size before the push is the line this entry is getting: 1 for the first spell, as
        // "(None)" holds 0. A current number that is not listed leaves the bar on "(None)".
        if (e.value == current) start = static_cast<int>(numbers.size());
        numbers.push_back(e.value);
        // Tested after the push, so the loop ends at 270 numbers: "(None)" and 269 spells.
        if (static_cast<int>(numbers.size()) > spell_picker_max) break;
    }
    int r;
    {
        // The inner block takes the picker down before the result is used.
        s_menu picker(list.data(), 21, 6, 59, 20, 8, 7, 15);
        picker.show();
        r = picker.select(start);
    }
    if (r < 0 || r >= static_cast<int>(numbers.size())) return std::nullopt;
    return numbers[r];
}

}  // namespace

namespace {

// The name of spell `number` among the spell list's entries: "(None)" for 0
// or less, "(Unknown - N)" for a number the list lacks.
std::string spell_name(const list_contents& spells, int number) {
    // Covers both the 0 of an empty slot and the picker's -1, and answers without looking at the
    // entries.
    if (number <= 0) return "(None)";
    for (const list_entry& e : spells.entries)
        if (e.value == number) return e.name;
    return "(Unknown - " + std::to_string(number) + ")";
}

list_contents read_spells() { return read_list_file("spells.lst", list_kind::spells); }

// A spell slot as it will be saved: a text from the file that the spell
// list does not name is written back as it stands (its number is 0), so it
// shows as that unknown text rather than as "(None)".
std::string spell_slot_text(const obj_class& o, int slot, const list_contents& spells) {
    // The kept text must be tested before the number, since the number 0 beside it would give
    // "(None)".
    if (const opt_string& kept = o.spell_texts[slot]) return "(Unknown - " + *kept + ")";
    return spell_name(spells, o.values[slot]);
}

}  // namespace

void show_spell(int number, int x, int y, int right, int attr) {
    list_contents spells;
    // For 0 or less the file is not read, because spell_name needs no entries then.
    if (number > 0) spells = read_spells();
    show_field(spell_name(spells, number).c_str(), x, y, right, attr);
}

// Typed values go through set_value, which also drops a spell text the
// spell list did not name; a field left without typing leaves the slot as
// it was.
namespace {
// An equal value is taken as untouched, so typing the same number again changes nothing either.
void store_typed(obj_class& o, int slot, int value) {
    if (value != o.values[slot]) o.set_value(slot, value);
}
// Unlike store_typed this does not compare: any line chosen, "(None)" included, goes through
// set_value and so drops a kept text. Leaving the picker without a choice stores nothing.
void store_spell(obj_class& o, int slot, int with_n) {
    if (std::optional<int> sn = choose_spell(o.values[slot], with_n)) o.set_value(slot, *sn);
}
// Reads the spell list for each slot painted, so spell_form reads it three times before every key.
void paint_spell_slot(obj_class& o, int slot, int x, int y, int right) {
    show_field(spell_slot_text(o, slot, read_spells()).c_str(), x, y, right, value_attr);
}
}  // namespace

// The hours are in slot 2. The field takes a signed number because -1 is a valid entry.
void hours_form(obj_class& o) {
    run_value_form(
        "~1~. Enter number of hours:\n\n(Use -1 for Infinite)", 23, 9, 57, 15,
        [&] { show_number(o.values[2], 51, 11, 56, value_attr); },
        [&](int key) {
            if (key == '1') store_typed(o, 2, input_signed(51, 11, o.values[2], 3));
        });
}

void spell_form(obj_class& o, int with_n) {
    run_value_form(
        "~1~. Level:\n~2~. Spell:\n~3~. Spell:\n~4~. Spell:\n", 24, 8, 57, 15,
        [&] {
            show_number(o.values[0], 36, 10, 56, value_attr);
            for (int i = 1; i <= 3; ++i) paint_spell_slot(o, i, 36, 10 + i, 56);
        },
        [&](int key) {
            if (key == '1')
                store_typed(o, 0, input_number(36, 10, o.values[0], 2));
            else if (key >= '2' && key <= '4')
                store_spell(o, key - '1', with_n);
        });
}

// Slot 1 is the maximum and slot 2 the current count, the reverse of the order item_values_text
// prints them in: 10 and 3 there read "charges 3 of 10".
void charges_form(obj_class& o, int with_n) {
    run_value_form(
        "~1~. Level:\n~2~. Maximum Charges:\n~3~. Current Charges:\n~4~. Spell:", 24, 8, 57, 15,
        [&] {
            show_number(o.values[0], 36, 10, 56, value_attr);
            show_number(o.values[1], 46, 11, 56, value_attr);
            show_number(o.values[2], 46, 12, 56, value_attr);
            paint_spell_slot(o, 3, 36, 13, 56);
        },
        [&](int key) {
            switch (key) {
            case '1': store_typed(o, 0, input_number(36, 10, o.values[0], 2)); break;
            case '2': store_typed(o, 1, input_number(46, 11, o.values[1], 2)); break;
            case '3': store_typed(o, 2, input_number(46, 12, o.values[2], 2)); break;
            case '4': store_spell(o, 3, with_n); break;
            default: break;
            }
        });
}

// Uses slots 1 to 3; slot 0 is neither shown nor changed.
void damage_form(obj_class& o) {
    run_value_form(
        "~1~. Minimum Damage:\n~2~. Maximum Damage:\n~3~. Damage Type:", 26, 9, 55, 15,
        [&] {
            show_number(o.values[1], 47, 11, 54, value_attr);
            show_number(o.values[2], 47, 12, 54, value_attr);
            show_value_name(o.values[3], "damtypes.lst", 44, 13, 54, value_attr);
        },
        [&](int key) {
            switch (key) {
            case '1': store_typed(o, 1, input_number(47, 11, o.values[1], 2)); break;
            case '2': store_typed(o, 2, input_number(47, 12, o.values[2], 2)); break;
            case '3':
                store_typed(o, 3, pick_value(o.values[3], "damtypes.lst", 8, 15, false));
                break;
            default: break;
            }
        });
}

void armor_form(obj_class& o) {
    run_value_form(
        "~1~. Armor Rating:", 28, 10, 53, 14,
        [&] { show_number(o.values[0], 47, 12, 52, value_attr); },
        [&](int key) {
            if (key == '1') store_typed(o, 0, input_number(47, 12, o.values[0], 2));
        });
}

void container_form(area_class& area, obj_class& o) {
    // Keys 2 to 5 toggle these bits of o.values[1], shown on rows 11 to 14.
    struct bit_row {
        int bit;
        int column;
    };
    // The order is that of the labels, not of the bit values: pickproof is bit 2 but comes last.
    // item_values_text tests the same bits, so a change here must be made there too.
    static constexpr bit_row bits[4] = {{1, 37}, {4, 34}, {8, 34}, {2, 37}};
    run_value_form(
        "~1~. Maximum Weight:\n~2~. Closeable?\n~3~. Closed?\n~4~. Locked?\n~5~. Pickproof?\n"
        "~6~. Key:",
        21, 8, 60, 17,
        [&] {
            show_number(o.values[0], 42, 10, 59, value_attr);
            for (int i = 0; i < 4; ++i)
                show_field(yes_no(o.values[1] & bits[i].bit), bits[i].column, 11 + i, 59, value_attr);
            show_obj_ref(area, o.values[2], 31, 15, 59, value_attr);
        },
        [&](int key) {
            if (key == '1') {
                store_typed(o, 0, input_number(42, 10, o.values[0], 3));
            } else if (key >= '2' && key <= '5') {
                // Flips one bit and keeps the rest, those without a row included: key '3' turns 1
                // (closeable) into 5 (closeable and closed), and pressed again gives 1.
                o.set_value(1, o.values[1] ^ bits[key - '2'].bit);
            } else if (key == '6') {
                store_typed(o, 2, pick_obj(area, o.values[2], true));
            }
        });
}

// Slot 0 holds the maximum, slot 1 the current units, slot 2 the liquid and slot 3 the poison
// flag.
void drink_form(obj_class& o) {
    run_value_form(
        "~1~. Maximum Drink Units:\n~2~. Current Drink Units:\n~3~. Type of Liquid:\n~4~. Poison?",
        22, 9, 59, 16,
        [&] {
            show_number(o.values[0], 48, 11, 58, value_attr);
            show_number(o.values[1], 48, 12, 58, value_attr);
            show_value_name(o.values[2], "liqtypes.lst", 43, 13, 58, value_attr);
            show_field(yes_no(o.values[3] != 0), 35, 14, 58, value_attr);
        },
        [&](int key) {
            switch (key) {
            case '1': store_typed(o, 0, input_number(48, 11, o.values[0], 3)); break;
            case '2': store_typed(o, 1, input_number(48, 12, o.values[1], 3)); break;
            case '3':
                store_typed(o, 2, pick_value(o.values[2], "liqtypes.lst", 8, 15, false));
                break;
            // Any non-zero value counts as poisoned, but only 1 is ever written: a 7 from the file
            // becomes 0, then 1.
            case '4': o.set_value(3, o.values[3] == 0 ? 1 : 0); break;
            default: break;
            }
        });
}

// Uses slots 0 and 3 only; what slots 1 and 2 hold is left alone.
void hours_poison_form(obj_class& o) {
    run_value_form(
        "~1~. Number of Hours:\n~2~. Poison?", 27, 10, 54, 15,
        [&] {
            show_number(o.values[0], 49, 12, 53, value_attr);
            show_field(yes_no(o.values[3] != 0), 40, 13, 53, value_attr);
        },
        [&](int key) {
            if (key == '1')
                store_typed(o, 0, input_number(49, 12, o.values[0], 2));
            else if (key == '2')
                o.set_value(3, o.values[3] == 0 ? 1 : 0);
        });
}

void coins_form(obj_class& o) {
    run_value_form(
        "~1~. Number of Coins:", 25, 10, 55, 14,
        [&] { show_number(o.values[0], 47, 12, 54, value_attr); },
        [&](int key) {
            if (key != '1') return;
            // A count below 0 becomes 32000, but only a new one: a file's own
            // negative count, handed back untouched on Enter or Esc, stays as
            // it is (opening the field must not change the object).
            int coins = input_number(47, 12, o.values[0], 5);
            if (coins < 0 && coins != o.values[0]) coins = 32000;
            store_typed(o, 0, coins);
        });
}

// The form for types without one of their own: the four slots as plain signed numbers.
void values_form(obj_class& o) {
    run_value_form(
        "~1~. Value 1:\n~2~. Value 2:\n~3~. Value 3:\n~4~. Value 4:", 29, 9, 52, 16,
        [&] {
            for (int i = 0; i < 4; ++i) show_number(o.values[i], 43, 11 + i, 51, value_attr);
        },
        [&](int key) {
            if (key >= '1' && key <= '4') {
                int slot = key - '1';
                // The input row must match the painted one: key '3' is slot 2, and both 10 + 3 and
                // 11 + 2 give row 13.
                store_typed(o, slot, input_signed(43, 10 + (key - '0'), o.values[slot], 4));
            }
        });
}

// Reads each slot with the meaning the type's form gives it, so a change to a form's slots or to
// the cases of edit_values belongs here as well.
std::string item_values_text(const obj_class& o) {
    const int* v = o.values;
    auto n = [](int x) { return std::to_string(x); };
    auto poison = [](int x) { return x != 0 ? ", poisoned" : ""; };
    switch (o.item_type) {
    // Only exactly -1 is infinite; -2 would read "hours -2".
    case 1: return v[2] == -1 ? "hours infinite" : "hours " + n(v[2]);
    case 2:
    case 10:
    case 26: {
        // Read once and shared by the three slots.
        list_contents spells = read_spells();
        return "level " + n(v[0]) + ", spells: " + spell_slot_text(o, 1, spells) + ", " +
               spell_slot_text(o, 2, spells) + ", " + spell_slot_text(o, 3, spells);
    }
    case 3:
    case 4:
        return "level " + n(v[0]) + ", charges " + n(v[2]) + " of " + n(v[1]) +
               ", spell: " + spell_slot_text(o, 3, read_spells());
    case 5: return "damage " + n(v[1]) + " to " + n(v[2]) + ", " + value_name(v[3], "damtypes.lst");
    case 9: return "armor " + n(v[0]);
    case 15: {
        // The container form's order of the bits.
        std::string text = "capacity " + n(v[0]);
        if (v[1] & 1) text += ", closeable";
        if (v[1] & 4) text += ", closed";
        if (v[1] & 8) text += ", locked";
        if (v[1] & 2) text += ", pickproof";
        // A key number of 0 or less is left out of the line.
        if (v[2] > 0) text += ", key #" + n(v[2]);
        return text;
    }
    case 17:
        return "units " + n(v[1]) + " of " + n(v[0]) + ", " + value_name(v[2], "liqtypes.lst") +
               poison(v[3]);
    case 19: return "hours " + n(v[0]) + poison(v[3]);
    case 20: return "coins " + n(v[0]);
    case 8:
    case 12:
    case 13:
    case 18:
    case 22:
    case 23:
    case 25: return "(not used)";
    default: return "values " + n(v[0]) + ", " + n(v[1]) + ", " + n(v[2]) + ", " + n(v[3]);
    }
}

// Opens the form for the item type and returns when it is left. The area is needed only by the
// container form, which looks up and picks its key object there.
void edit_values(area_class& area, obj_class& o) {
    switch (o.item_type) {
    case 1: hours_form(o); break;
    // The second argument decides whether the picker offers the entries of kind 'N': types 2, 3
    // and 4 get them, 10 and 26 do not.
    case 2: spell_form(o, 1); break;
    case 10:
    case 26: spell_form(o, 0); break;
    case 3:
    case 4: charges_form(o, 1); break;
    case 5: damage_form(o); break;
    case 9: armor_form(o); break;
    case 15: container_form(area, o); break;
    case 17: drink_form(o); break;
    case 19: hours_poison_form(o); break;
    case 20: coins_form(o); break;
    case 8:
    case 12:
    case key_enter:
    case 18:
    case 22:
    case 23:
    case 25: message_box("\nNo Values necessary for this Item Type"); break;
    default: values_form(o); break;
    }
}
