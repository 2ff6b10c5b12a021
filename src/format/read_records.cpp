// The record blocks: "#HELPS", "#MOBILES", "#OBJECTS", "#ROOMS", "#RESETS".
// Their readers are called by the block dispatcher (read_blocks.cpp).
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "format/read_blocks.h"

namespace {

// Reads the records of "#MOBILES", "#OBJECTS" or "#ROOMS": each a "#vnum"
// line and its body, until "#0". `make` makes the record of a vnum (the
// area notes it in reading order), `read_body` reads its body.
template <class Make, class ReadBody>
bool read_vnum_records(text_input& in, const char* no_hash_message, Make make, ReadBody read_body) {
    for (;;) {
        if (read_letter(in) != '#') {
            in.fail(no_hash_message);
            return false;
        }
        const int line = int(in.line());
        int vnum = read_number(in);
        if (in.failed()) return false;
        if (vnum == 0) return true;
        auto& r = make(vnum);
        r.line = line;
        if (!read_body(r)) return false;
    }
}

// Reads "~"-ended strings into the fields, in order; false at a fault.
bool read_strings(text_input& in, std::initializer_list<file_string*> fields) {
    for (file_string* field : fields)
        if (!read_string(in, *field)) return false;
    return true;
}

// ---- "#MOBILES" ----

bool read_mobile(text_input& in, mob_class& m) {
    if (!read_strings(in, {&m.names, &m.short_desc, &m.long_desc, &m.look_desc})) return false;
    std::string_view s;
    m.action_flags = read_flags(in);
    m.affect_flags = read_flags(in);
    m.alignment = read_number(in);
    if (in.failed()) return false;
    if (read_letter(in) != 'S') {
        in.fail(msg_mob_s);
        return false;
    }
    m.level = read_number(in);
    read_number(in);   // hitroll and armour: the game ignores them
    read_number(in);
    if (in.failed() || !read_word(in, s) || !read_word(in, s)) return false;   // the dice
    read_number(in);   // gold, experience, position
    read_number(in);
    read_number(in);
    if (in.failed() || !read_string(in, m.race)) return false;
    m.sex = read_number(in);
    return !in.failed();
}

// The leading decimal integer of a value text: whitespace, one sign, digits
// (32-bit, wrapping); no digits give 0.
int leading_number(std::string_view s) {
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
bool names_no_spell(std::string_view s) {
    size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
    if (i == s.size()) return false;
    for (size_t j = i; j < s.size(); ++j)
        if (!is_digit_char(s[j])) return false;
    return s[0] == '-' || leading_number(s) == 0;
}

bool read_object(text_input& in, obj_class& o, spell_cache& spells, int& unresolved_spells) {
    if (!read_strings(in, {&o.names, &o.short_desc, &o.long_desc, &o.action_desc})) return false;
    read_text value;
    o.item_type = read_number(in);
    o.flags = read_flags(in);
    o.wear_flags = read_flags(in);
    if (in.failed()) return false;
    for (int slot = 0; slot < 4; ++slot) {
        if (!read_string(in, value)) return false;
        const std::string_view s = value.view();
        if (!o.is_spell_slot(slot)) {
            o.values[slot] = leading_number(s);
        } else if (s.empty() || names_no_spell(s)) {
            o.values[slot] = 0;
        } else {
            const spell_table* table = spells.get(in);
            if (!table) return false;
            o.values[slot] = table->number_of(s);
            if (o.values[slot] == 0) {
                // Kept so that the writer gives the game the same text back.
                o.spell_texts[slot] = std::string(s);
                ++unresolved_spells;
            }
        }
    }
    o.weight = read_number(in);
    read_number(in);   // cost and a level the game does not use
    read_number(in);
    if (in.failed()) return false;

    for (;;) {
        // The next record's '#' stays for the block reader.
        if (peek_letter(in) == '#') return true;
        int letter = read_letter(in);
        if (letter == 'A') {
            apply_rec& a = o.applies.emplace_back();
            a.location = read_number(in);
            a.modifier = read_number(in);
            if (in.failed()) return false;
        } else if (letter == 'E') {
            extra_desc_rec& e = o.extra_descs.emplace_back();
            if (!read_strings(in, {&e.keywords, &e.description})) return false;
        } else {
            in.fail(msg_obj_letter);
            return false;
        }
    }
}

// ---- "#ROOMS" ----

bool read_room(text_input& in, room_class& r) {
    if (!read_strings(in, {&r.title, &r.description})) return false;
    read_number(in);   // the area number, written afresh from the vnum
    r.flags = read_flags(in);
    r.sector = read_number(in);
    if (in.failed()) return false;
    for (;;) {
        int letter = read_letter(in);
        if (letter == 'D') {
            const int line = int(in.line());
            int d = read_number(in);
            if (in.failed()) return false;
            if (d < 0 || d > 5) {
                in.fail(msg_door_range);
                return false;
            }
            exit_rec& x = r.exits[d];
            x.line = line;
            if (!read_strings(in, {&x.description, &x.keywords})) return false;
            x.door_type = read_number(in);
            x.key = read_number(in);
            x.to_room = read_number(in);
            if (in.failed()) return false;
        } else if (letter == 'E') {
            extra_desc_rec& e = r.extra_descs.emplace_back();
            if (!read_strings(in, {&e.keywords, &e.description})) return false;
        } else if (letter == 'S') {
            return true;
        } else {
            in.fail(msg_room_letter);
            return false;
        }
    }
}

// ---- "#RESETS" ----

// The rest of a reset line after its letter.
bool read_reset(text_input& in, reset_class& r) {
    read_number(in);   // the if-flag, which the game ignores
    r.arg1 = read_number(in);
    r.arg2 = read_number(in);
    if (r.letter == 'G' || r.letter == 'R') r.arg3 = -1;
    else r.arg3 = read_number(in);
    return !in.failed() && skip_to_eol(in);
}

}  // namespace

// ---- the block readers ----

bool read_helps(read_context& cx) {
    // "#HELPS": level, keywords~, text~; the keywords "$" end it.
    text_input& in = cx.in;
    read_text keywords;
    for (;;) {
        int level = read_number(in);
        const int line = int(in.line());
        if (in.failed() || !read_string(in, keywords)) return false;
        if (keywords.view() == "$") return true;
        help_class& h = cx.out.add_help(level);
        h.line = line;
        h.keywords.set_read(keywords.text, keywords.size, keywords.ending);
        if (!read_string(in, h.text)) return false;
    }
}

bool read_mobiles(read_context& cx) {
    return read_vnum_records(
        cx.in, msg_mob_vnum,
        [&](int vnum) -> mob_class& {
            mob_class& m = cx.out.add_mob(vnum);
            cx.mobs_read.push_back(&m);
            return m;
        },
        [&](mob_class& m) { return read_mobile(cx.in, m); });
}

bool read_objects(read_context& cx) {
    return read_vnum_records(
        cx.in, msg_obj_vnum, [&](int vnum) -> obj_class& { return cx.out.add_obj(vnum); },
        [&](obj_class& o) { return read_object(cx.in, o, cx.spells, cx.outcome.unresolved_spells); });
}

bool read_rooms(read_context& cx) {
    return read_vnum_records(
        cx.in, msg_room_vnum, [&](int vnum) -> room_class& { return cx.out.add_room(vnum); },
        [&](room_class& r) { return read_room(cx.in, r); });
}

bool read_resets(read_context& cx) {
    text_input& in = cx.in;
    for (;;) {
        int letter = read_letter(in);
        const int line = int(in.line());
        switch (letter) {
        case '*': {
            // A builder's comment line keeps its place among the resets.
            std::string text;
            if (!read_to_eol(in, text)) return false;
            reset_class& c = cx.out.add_reset(comment_letter);
            c.line = line;
            std::vector<std::string>& comments = cx.out.header().comments;
            c.arg1 = int(comments.size());
            comments.push_back(std::move(text));
            break;
        }
        case 'D':
        case 'E':
        case 'G':
        case 'M':
        case 'O':
        case 'P':
        case 'R': {
            reset_class& r = cx.out.add_reset(char(letter));
            r.line = line;
            if (!read_reset(in, r)) return false;
            break;
        }
        case 'S':
            return true;
        default:
            in.fail(msg_reset_type);
            return false;
        }
    }
}
