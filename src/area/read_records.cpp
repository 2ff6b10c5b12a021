// The record blocks: "#HELPS", "#MOBILES", "#OBJECTS", "#ROOMS", "#RESETS".
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "area/area.h"
#include "area/reader.h"
#include "lists/list_files.h"

// ---- "#HELPS": level, keywords~, text~; the keywords "$" end it ----

bool area_class::read_helps(read_context& cx) {
    text_input& in = cx.in;
    std::string keywords, ending;
    for (;;) {
        int level = read_number(in);
        if (in.failed() || !read_string(in, keywords, &ending)) return false;
        if (keywords == "$") return true;
        help_class* h = new help_class(level);
        h->keywords.set_read(keywords, ending);
        if (!read_string(in, h->text)) return false;
    }
}

namespace {

// Reads the records of "#MOBILES", "#OBJECTS" or "#ROOMS": each a "#vnum"
// line and its body, until "#0". Every record made is noted in `read`, in
// reading order; `read_body` reads one record's body.
template <class R, class ReadBody>
bool read_vnum_records(text_input& in, const char* no_hash_message,
                       std::vector<std::pair<int, R*>>& read, ReadBody read_body) {
    for (;;) {
        if (read_letter(in) != '#') {
            in.fail(no_hash_message);
            return false;
        }
        int vnum = read_number(in);
        if (in.failed()) return false;
        if (vnum == 0) return true;
        R* r = new R(vnum, loaded);
        read.push_back({vnum, r});
        if (!read_body(*r)) return false;
    }
}

// Reads "~"-ended strings into the fields, in order; false at a fault.
bool read_strings(text_input& in, std::initializer_list<file_string*> fields) {
    for (file_string* field : fields)
        if (!read_string(in, *field)) return false;
    return true;
}

}  // namespace

// ---- "#MOBILES" ----

bool area_class::read_mobiles(read_context& cx) {
    return read_vnum_records(cx.in, "'#' Expected(Looking for Mob Vnum)", cx.mobs_read,
                             [&](mob_class& m) { return m.read(cx.in); });
}

bool mob_class::read(text_input& in) {
    if (!read_strings(in, {&names, &short_desc, &long_desc, &look_desc})) return false;
    std::string s;
    action_flags = read_flags(in);
    affect_flags = read_flags(in);
    alignment = read_number(in);
    if (in.failed()) return false;
    if (read_letter(in) != 'S') {
        in.fail("'S' Expected in Mob");
        return false;
    }
    level = read_number(in);
    read_number(in);   // hitroll and armour: the game ignores them
    read_number(in);
    if (in.failed() || !read_word(in, s) || !read_word(in, s)) return false;   // the dice
    read_number(in);   // gold, experience, position
    read_number(in);
    read_number(in);
    if (in.failed() || !read_string(in, race)) return false;
    sex = read_number(in);
    return !in.failed();
}

// ---- "#OBJECTS" ----

bool area_class::read_objects(read_context& cx) {
    return read_vnum_records(cx.in, "'#' Expected(Looking for Object Vnum)", cx.objs_read, [&](obj_class& o) {
        return o.read(cx.in, cx.spells, cx.result.report.unresolved_spells);
    });
}

namespace {

// The leading decimal integer of a value text: whitespace, one sign, digits
// (32-bit, wrapping); no digits give 0.
int leading_number(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && is_space_char(static_cast<unsigned char>(s[i]))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    uint32_t v = 0;
    for (; i < s.size() && is_digit_char(s[i]); ++i) v = v * 10u + uint32_t(s[i] - '0');
    return int(negative ? 0u - v : v);
}

// True for a spell slot text that is a whole number of 0 or less, such as
// the "-1" that earlier saves wrote for "(None)": the game finds no spell
// for it, as for an empty slot.
bool names_no_spell(const std::string& s) {
    size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
    if (i == s.size()) return false;
    for (size_t j = i; j < s.size(); ++j)
        if (!is_digit_char(s[j])) return false;
    return s[0] == '-' || leading_number(s) == 0;
}

}  // namespace

int obj_class::spell_number(const std::string& name, const spell_table& spells) const {
    return spells.number_of(name);
}

int obj_class::spell_number(const std::string& name) const {
    return load_spell_table().number_of(name);
}

bool obj_class::read(text_input& in, spell_cache& spells, int& unresolved_spells) {
    if (!read_strings(in, {&names, &short_desc, &long_desc, &action_desc})) return false;
    std::string s;
    item_type = read_number(in);
    flags = read_flags(in);
    wear_flags = read_flags(in);
    if (in.failed()) return false;
    for (int slot = 0; slot < 4; ++slot) {
        if (!read_string(in, s)) return false;
        if (!is_spell_slot(slot)) {
            values[slot] = leading_number(s);
        } else if (s.empty() || names_no_spell(s)) {
            values[slot] = 0;
        } else {
            const spell_table* table = spells.get(in);
            if (!table) return false;
            values[slot] = spell_number(s, *table);
            if (values[slot] == 0) {
                // Kept so that the writer gives the game the same text back.
                spell_texts[slot] = s;
                ++unresolved_spells;
            }
        }
    }
    weight = read_number(in);
    read_number(in);   // cost and a level the game does not use
    read_number(in);
    if (in.failed()) return false;

    apply_rec** apply_tail = &applies;
    extra_desc_rec** extra_tail = &extra_descs;
    for (;;) {
        int letter = read_letter(in);
        if (letter == 'A') {
            auto* a = new apply_rec;
            *apply_tail = a;
            apply_tail = &a->next;
            a->location = read_number(in);
            a->modifier = read_number(in);
            if (in.failed()) return false;
        } else if (letter == 'E') {
            auto* e = new extra_desc_rec;
            *extra_tail = e;
            extra_tail = &e->next;
            if (!read_strings(in, {&e->keywords, &e->description})) return false;
        } else if (letter == '#') {
            in.unget();
            return true;
        } else {
            in.fail("Unknown Obj Letter(Looking for 'E' or 'A')");
            return false;
        }
    }
}

// ---- "#ROOMS" ----

bool area_class::read_rooms(read_context& cx) {
    return read_vnum_records(cx.in, "'#' Expected(Looking for Room Vnum)", cx.rooms_read,
                             [&](room_class& r) { return r.read(cx.in); });
}

bool room_class::read(text_input& in) {
    if (!read_strings(in, {&title, &description})) return false;
    read_number(in);   // the area number, written afresh from the vnum
    flags = read_flags(in);
    sector = read_number(in);
    if (in.failed()) return false;
    extra_desc_rec** extra_tail = &extra_descs;
    for (;;) {
        int letter = read_letter(in);
        if (letter == 'D') {
            int d = read_number(in);
            if (in.failed()) return false;
            if (d < 0 || d > 5) {
                in.fail("Door Number Out of Range");
                return false;
            }
            exit_rec& x = exits[d];
            if (!read_strings(in, {&x.description, &x.keywords})) return false;
            x.door_type = read_number(in);
            x.key = read_number(in);
            x.to_room = read_number(in);
            if (in.failed()) return false;
        } else if (letter == 'E') {
            auto* e = new extra_desc_rec;
            *extra_tail = e;
            extra_tail = &e->next;
            if (!read_strings(in, {&e->keywords, &e->description})) return false;
        } else if (letter == 'S') {
            return true;
        } else {
            in.fail("Unknown Room Letter(Looking for 'D' or 'E')");
            return false;
        }
    }
}

// ---- "#RESETS" ----

bool area_class::read_resets(read_context& cx) {
    text_input& in = cx.in;
    for (;;) {
        int letter = read_letter(in);
        switch (letter) {
        case '*': {
            // A builder's comment line keeps its place among the resets.
            std::string text;
            if (!read_to_eol(in, text)) return false;
            (new reset_class('*'))->comment = std::make_unique<std::string>(std::move(text));
            break;
        }
        case 'D':
        case 'E':
        case 'G':
        case 'M':
        case 'O':
        case 'P':
        case 'R':
            if (!(new reset_class(char(letter)))->read(in)) return false;
            break;
        case 'S':
            return true;
        default:
            in.fail("Unknown Reset Type");
            return false;
        }
    }
}

bool reset_class::read(text_input& in) {
    read_number(in);   // the if-flag, which the game ignores
    arg1 = read_number(in);
    arg2 = read_number(in);
    if (letter == 'G' || letter == 'R') arg3 = -1;
    else arg3 = read_number(in);
    return !in.failed() && skip_to_eol(in);
}
