// Looking and moving in the walk-through: the room display, looking at
// mobiles, objects, containers, extra descriptions and directions, walking
// through exits and going to a room or a mobile.
#include <climits>
#include <cstring>
#include <vector>

#include "lists/list_files.h"
#include "platform/screen.h"
#include "walk/walk.h"

namespace {

// The index is the exit number, in the order direction_index returns it. The leading blank parts
// the words, so exits north and up show as "[Exits: north up]".
const char* const exit_words[6] = {" north", " east", " south", " west", " up", " down"};

// Column at which a worn object's text starts.
constexpr int worn_column = 25;

// 0 and 1 have words of their own; whatever other value a door reset holds reads as "Locked".
const char* door_state_word(int state) {
    if (state == 0) return "Open";
    if (state == 1) return "Closed";
    return "Locked";
}

// `absent` stands in for a missing string. A string that is present but empty prints as a bare
// newline instead.
void print_text_or(const file_string& s, const char* absent) {
    transcript_printf("%s\n", s ? s.c_str() : absent);
}

// The first extra description whose keywords hold the keyword.
const extra_desc_rec* find_extra(const extra_desc_list& extras, const std::string& keyword) {
    for (const extra_desc_rec& e : extras)
        if (names_hold(e.keywords, keyword)) return &e;
    // Null sends the caller on to its next kind of match, so nothing is printed here.
    return nullptr;
}

bool equal_ignoring_case(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    // With the lengths known to be equal, the loop can index both strings up to n, and a longer
    // word such as "inn" does not pass for "in".
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// The marks pile up in front of the text, each with its own trailing blank, and the description
// ends the line. Red and blue exclude each other: alignment -350 and below is red, 350 and above
// is blue, and -349 to 349 gets neither.
void walk_session::show_mobile_line(const mob_class* mob) {
    const uint32_t a = mob->affect_flags;
    if (a & 0x2) transcript_printf("(Invis) ");
    if (a & 0x10000) transcript_printf("(Hide) ");
    if (a & 0x100000) transcript_printf("(Translucent) ");
    if (a & 0x100) transcript_printf("(Pink Aura) ");
    if (mob->alignment <= -350)
        transcript_printf("(Red Aura) ");
    else if (mob->alignment >= 350)
        transcript_printf("(Blue Aura) ");
    if (a & 0x80) transcript_printf("(White Aura) ");
    if (a & 0x8000000) transcript_printf("(Black Aura) ");
    print_text_or(mob->long_desc, "*No Long Description*");
}

void walk_session::show_object_line(const obj_class* obj, bool long_form) {
    // Object bits have meanings of their own: 0x2 is "(Humming)" here but "(Invis)" in
    // show_mobile_line, so the two sets of tests cannot be merged.
    const uint32_t f = obj->flags;
    if (f & 0x20) transcript_printf("(Invis) ");
    if (f & 0x10) transcript_printf("(Red Aura) ");
    if (f & 0x40) transcript_printf("(Magical) ");
    if (f & 0x1) transcript_printf("(Glowing) ");
    if (f & 0x2) transcript_printf("(Humming) ");
    if (f & 0x4000) transcript_printf("(Poisoned) ");
    if (long_form)
        print_text_or(obj->long_desc, "*No Long Description*");
    else
        print_text_or(obj->short_desc, "*No Short Description");
}

// The contents are worked out from the area's resets: arg3 is matched with the room's vnum and
// arg1 names the object or mobile, so two resets of one object give two lines. The argument is not
// read, which lets cmd_move and cmd_goto show a room directly.
void walk_session::show_room(room_class* room) {
    transcript_printf(" [%i] %s", room->vnum, room->title ? room->title.c_str() : "*No Title*");
    print_flag_names(room->flags, "rflags.lst", 1);
    print_value_name(room->sector, "sectors.lst", 1);
    transcript_printf("\n[Exits:");
    bool any = false;
    for (int d = 0; d < 6; ++d) {
        // A destination of 0 or less is no exit, as in cmd_move. The destination is not looked up
        // here, so an exit leading out of the area is listed although cmd_move refuses to take it.
        if (room->exits.at(d).to_room > 0) {
            transcript_printf("%s", exit_words[d]);
            any = true;
        }
    }
    if (!any) transcript_printf(" none");
    transcript_printf("]\n%s\n", c_or_empty(room->description));

    for (const reset_class* r : area.obj_resets()) {
        if (r->arg3 != room->vnum) continue;
        if (const obj_class* o = area.find_obj(r->arg1))
            show_object_line(o, true);
        else
            transcript_printf("(Object #%i - Not in Area)\n", r->arg1);
    }
    for (const reset_class* r : area.mob_resets()) {
        // The letter is tested because arg3 is not a room vnum in other kinds of reset: in an 'E'
        // reset it is the wear location that cmd_look prints.
        if (r->letter != 'M' || r->arg3 != room->vnum) continue;
        if (const mob_class* m = area.find_mob(r->arg1))
            show_mobile_line(m);
        else
            transcript_printf("(Mobile #%i - Not in Area)\n", r->arg1);
    }
}

// The order of the searches decides what a keyword means: mobiles, then for each placed object its
// extra descriptions and names, then the room's extra descriptions, and directions last. An extra
// description with the keyword "north" therefore hides the text of the north exit.
void walk_session::cmd_look(room_class* room) {
    if (argument.empty()) {
        show_room(room);
        return;
    }
    std::optional<target_spec> target = parse_target();
    if (!target) {
        // The argument was only whitespace: nothing names anything.
        transcript_printf("You do not see that here.\n");
        return;
    }

    if (equal_ignoring_case(target->keyword, "in") || equal_ignoring_case(target->keyword, "i")) {
        // The first parse took "in" off the argument, so this one reads the container, with a
        // count of its own: "in 2.bag" picks the second match for "bag" in the room.
        target = parse_target();
        if (!target) {
            transcript_printf("Look in what?\n");
            return;
        }
        obj_class* box = find_room_object(*target, room);
        if (!box) {
            transcript_printf("You do not see that here.\n");
            return;
        }
        transcript_printf("%s contains: ", capitalised(box->short_desc, "*No Short Description*").c_str());
        if (box->item_type == 15) {
            // The bits are read one by one: a value of 5 (1 + 4) prints "(Closeable, Not
            // Pickproof, Closed, Not Locked)".
            const int v = box->values[1];
            transcript_printf("(%s, %s, %s, %s)", (v & 1) ? "Closeable" : "Not Closeable",
                       (v & 2) ? "Pickproof" : "Not Pickproof", (v & 4) ? "Closed" : "Open",
                       (v & 8) ? "Locked" : "Not Locked");
        }
        transcript_printf("\n");
        bool any = false;
        for (const reset_class* r : area.put_resets()) {
            // Contents are tied to the container's vnum, not to one placement of it, so two copies
            // of a box in the area list the same things.
            if (r->arg3 != box->vnum) continue;
            any = true;
            if (const obj_class* o = area.find_obj(r->arg1))
                show_object_line(o, false);
            else
                transcript_printf("(Object #%i - Not in Area)\n", r->arg1);
        }
        if (!any) transcript_printf("     Nothing.\n");
        return;
    }

    // Mobiles first, then the objects, with the count running on.
    if (reset_class* m = find_room_mob_reset(*target, room)) {
        // This needs no null test, because find_room_mob_reset passes over resets whose mobile is
        // not in the area.
        const mob_class* mob = area.find_mob(m->arg1);
        print_text_or(mob->look_desc, "*No Mob Look Description*");
        const std::string who = speaker_text(mob);
        transcript_printf("%s is in perfect health.\n", who.c_str());
        // The group is asked for by the reset and not by the mobile, since equipment hangs on a
        // placement. Its 'E' entries are worn and its 'G' entries are carried.
        const std::vector<reset_class*> group = area.reset_group(*m);
        bool worn = false;
        for (const reset_class* r : group)
            if (r->letter == 'E') worn = true;
        // The heading is left out when nothing is worn, so the group is scanned once before
        // printing. The inventory heading below shows even when it is followed by "Nothing."
        if (worn) transcript_printf("\n%s is using:\n", who.c_str());
        for (const reset_class* r : group) {
            if (r->letter != 'E') continue;
            transcript_printf("<Worn - ");
            print_value_name(r->arg3, "wearloc.lst", 0);
            transcript_printf(">");
            // Line the objects up at column 25, but never over the text
            // already printed: a longer location keeps one blank.
            if (con_x() <= worn_column)
                con_goto(worn_column, con_y());
            else
                con_put_char(' ');
            if (const obj_class* o = area.find_obj(r->arg1))
                show_object_line(o, false);
            else
                transcript_printf("(Object #%i - Not in Area)\n", r->arg1);
        }
        transcript_printf("\nYou peek at the inventory:\n");
        bool carried = false;
        for (const reset_class* r : group) {
            if (r->letter != 'G') continue;
            carried = true;
            if (const obj_class* o = area.find_obj(r->arg1))
                show_object_line(o, false);
            else
                transcript_printf("(Object #%i - Not in Area)\n", r->arg1);
        }
        if (!carried) transcript_printf("     Nothing.\n");
        return;
    }

    // This walk does more than find_room_obj_reset, which tests names alone: the extra
    // descriptions of each object are tried before its names.
    for (const reset_class* r : area.obj_resets()) {
        if (r->letter != 'O' || r->arg3 != room->vnum) continue;
        const obj_class* o = area.find_obj(r->arg1);
        if (!o) continue;
        // A matching extra description ends the search at once, whatever the count.
        if (const extra_desc_rec* e = find_extra(o->extra_descs, target->keyword)) {
            print_text_or(e->description, "*No Description*");
            return;
        }
        // The count carries on from the mobile search: with two mobiles and one object named
        // "guard", "3.guard" has 1 left on arrival and selects the object. The name is tested
        // first so that other objects do not use up the count.
        if (names_hold(o->names, target->keyword) && --target->count <= 0) {
            print_text_or(o->long_desc, "*No Long Description*");
            return;
        }
    }

    if (const extra_desc_rec* e = find_extra(room->extra_descs, target->keyword)) {
        print_text_or(e->description, "*No Description*");
        return;
    }

    // The keyword must be a lower-case direction word here, long or short; -1 falls through to the
    // final message.
    int d = direction_index(target->keyword.c_str());
    if (d >= 0) {
        // An exit read from a file always has a description string; an
        // empty one is no description either.
        const file_string& text = room->exits.at(d).description;
        if (text && !text.empty())
            transcript_printf("%s\n", text.c_str());
        else
            transcript_printf("Nothing special there.\n");
        return;
    }
    transcript_printf("You do not see that here.\n");
}

// Returns the room to stand in afterwards, which is the old one when the move fails, so that run
// can assign the result without a test.
room_class* walk_session::cmd_move(room_class* room, int d) {
    const exit_rec& x = room->exits.at(d);
    if (x.to_room <= 0) {
        transcript_printf("Alas, you cannot go that way.\n");
        return room;
    }
    room_class* to = area.find_room(x.to_room);
    if (!to) {
        transcript_printf("Can't go there, Room #%i not in area.\n", x.to_room);
        return room;
    }
    // A door does not stop the builder, whatever its state; its type and its reset are just
    // reported. The reset is looked up from the side being left.
    if (x.door_type > 0) {
        transcript_printf("* You just passed through a door of type ");
        print_value_name(x.door_type, "doors.lst", 0);
        transcript_printf(".\n* It had ");
        const reset_class* door = area.find_door_reset(room->vnum, d);
        if (door)
            transcript_printf("been reset to %s.\n", door_state_word(door->arg3));
        else
            transcript_printf("not been reset to anything.\n");
    }
    argument.clear();
    show_room(to);
    return to;
}

// Takes either a vnum or a mobile's name and, like cmd_move, returns the old room on failure. An
// argument made up of digits is treated as a vnum; "3.guard" holds a dot and goes to the name
// search.
room_class* walk_session::cmd_goto(room_class* room) {
    if (argument.empty()) {
        transcript_printf("Goto where?\n");
        return room;
    }
    const char* arg = argument.c_str();
    bool digits = true;
    for (const char* p = arg; *p; ++p)
        if (!walk_digit(static_cast<unsigned char>(*p))) digits = false;
    if (digits) {
        // A number too large for a vnum names no room (it must not wrap
        // round to some other vnum).
        long long v = 0;
        // The loop stops once v passes INT_MAX, so v itself cannot overflow: "99999999999" stops
        // after ten digits at 9999999999, and the lookup is then skipped.
        for (const char* p = arg; *p && v <= INT_MAX; ++p) v = v * 10 + (*p - '0');
        // `arg` points into the argument, so clearing has to wait until the digits have been read.
        argument.clear();
        room_class* to = v <= INT_MAX ? area.find_room(int(v)) : nullptr;
        if (!to) {
            transcript_printf("No such location.\n");
            return room;
        }
        show_room(to);
        return to;
    }

    std::optional<target_spec> target = parse_target();
    const reset_class* found = nullptr;
    if (target) {
        // The search covers the whole area, unlike find_room_mob_reset, which is held to one room.
        // "2.guard" means the second matching placement in reset order.
        for (const reset_class* r : area.mob_resets()) {
            if (r->letter != 'M') continue;
            const mob_class* m = area.find_mob(r->arg1);
            if (m && names_hold(m->names, target->keyword) && --target->count <= 0) {
                found = r;
                break;
            }
        }
    }
    target.reset();
    // This also catches an argument without a first word, where the search did not run.
    if (!found) {
        transcript_printf("No such location.\n");
        return room;
    }
    // The reset can name a room that is not in the area, so the result is tested before the
    // builder is moved.
    room_class* to = area.find_room(found->arg3);
    if (!to) {
        transcript_printf("Room #%i is not in this area.\n", found->arg3);
        return room;
    }
    argument.clear();
    show_room(to);
    return to;
}
