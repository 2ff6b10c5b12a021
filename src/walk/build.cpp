// Building in the walk-through: digging rooms, placing and removing mobiles
// and objects, opening the forms of the room, an exit, a mobile or an object
// from where the builder stands, and the two commands that show how a mobile
// reads in play (kill and poke).
#include <optional>

#include "editors/forms.h"
#include "editors/undo.h"
#include "lists/list_files.h"
#include "platform/screen.h"
#include "ui/palette.h"
#include "ui/textwin.h"
#include "walk/walk.h"

namespace {

// The exit that leads back through an exit of index d.
constexpr int reverse_exit[6] = {dir_south, dir_west, dir_north, dir_east, dir_down, dir_up};

const char* const no_short = "*No Short Description*";

// "all" as the whole argument, in any case.
bool argument_is_all(const std::string& argument) {
    const char* a = argument.c_str();
    return (a[0] == 'a' || a[0] == 'A') && (a[1] == 'l' || a[1] == 'L') &&
           (a[2] == 'l' || a[2] == 'L') && a[3] == '\0';
}

const char* pronoun(int sex) {
    if (sex == 0) return "it";
    if (sex == 1) return "him";
    return "her";
}

// The colour of the transcript. Windows, fields and pickers set the console
// colour for their own writing, so it is set again after each of them.
constexpr int transcript_color = body_text_color;

// The frame around a full-screen form opened from the walk: the transcript is
// blanked (what it showed stays in the scroll-back), the form runs with the cursor hidden, and afterwards the room is
// shown again from row 2 of a fresh screen. What the form returns (a copy or
// delete request, meant for a record list) is not acted on here.
template <class Form>
void run_in_form_frame(walk_session& walk, room_class* room, Form form) {
    con_keep_screen();
    blank_screen();
    con_cursor(false);
    form();
    con_set_color(transcript_color);
    con_goto(1, 2);
    con_cursor(true);
    walk.argument.clear();
    walk.show_room(room);
}

}  // namespace

void walk_session::cmd_rcreate(room_class* room) {
    if (argument.empty()) {
        transcript_printf("Rcreate in which direction?\n");
        return;
    }
    int d = direction_index(argument.c_str());
    if (d < 0) {
        transcript_printf("Rcreate argument must be a direction.\n");
        return;
    }
    // The new room and the exits both ways are one step.
    static const char* const words[6] = {"north", "east", "south", "west", "up", "down"};
    undo_group step(area, std::string("rcreate ") + words[d] + " from " + record_name(*room));
    const room_class before = *room;
    room_class& made = area.create_room(area.number);
    set_room_defaults(made);
    // An exit that led elsewhere keeps its door, key, keywords and
    // description; only its destination changes.
    room->exits[d].to_room = made.vnum;
    made.exits[reverse_exit[d]].to_room = room->vnum;
    area.history.created(made);
    area.history.changed(*room, before);
    transcript_printf("Ok.\n");
}

void walk_session::cmd_mload(room_class* room) {
    reset_class& r = area.add_reset('M');
    r.arg3 = room->vnum;
    area.history.created(r, "mload in " + record_name(*room));
    // The reset stays whatever the form returns: a placement left without a
    // mobile keeps arg1 0 and shows as a mobile not in the area.
    run_in_form_frame(*this, room, [&] { edit_mob_reset(area, r); });
}

void walk_session::cmd_oload(room_class* room) {
    reset_class& r = area.add_reset('O');
    r.arg3 = room->vnum;
    area.history.created(r, "oload in " + record_name(*room));
    run_in_form_frame(*this, room, [&] { edit_obj_reset(area, r); });
}

void walk_session::cmd_mpurge(room_class* room) {
    if (argument.empty()) {
        transcript_printf("Mpurge whom?\n");
        return;
    }
    if (argument_is_all(argument)) {
        // Every group whose 'M' reset places its mobile here: the 'M' reset
        // and the 'E' and 'G' resets that follow it up to the next 'M'.
        bool in_group = false;
        area.history.removed(area.remove_resets_if([&](const reset_class* r) {
            if (reset_list_letter(r->letter) != 'M') return false;
            if (r->letter == 'M') in_group = r->arg3 == room->vnum;
            return in_group;
        }), "mpurge all in " + record_name(*room));
        transcript_printf("Ok.\n");
        return;
    }
    std::optional<target_spec> target = parse_target();
    reset_class* m = target ? find_room_mob_reset(*target, room) : nullptr;
    if (!m) {
        transcript_printf("They aren't here.\n");
        return;
    }
    std::string what = "mpurge of " + record_name(*m);
    area.history.removed(area.remove_reset_group(*m), std::move(what));
    transcript_printf("Ok.\n");
}

void walk_session::cmd_opurge(room_class* room) {
    if (argument.empty()) {
        transcript_printf("Opurge what?\n");
        return;
    }
    if (argument_is_all(argument)) {
        area.history.removed(
            area.remove_resets_if([&](const reset_class* r) { return r->letter == 'O' && r->arg3 == room->vnum; }),
            "opurge all in " + record_name(*room));
        transcript_printf("Ok.\n");
        return;
    }
    std::optional<target_spec> target = parse_target();
    reset_class* o = target ? find_room_obj_reset(*target, room) : nullptr;
    if (!o) {
        transcript_printf("That isn't here.\n");
        return;
    }
    std::string what = "opurge of " + record_name(*o);
    area.history.removed(*o, area.remove(*o), std::move(what));
    transcript_printf("Ok.\n");
}

void walk_session::cmd_redit(room_class* room) {
    if (argument.empty()) {
        run_in_form_frame(*this, room, [&] { edit_room(area, *room); });
        return;
    }
    int d = direction_index(argument.c_str());
    if (d < 0) {
        transcript_printf("Redit argument(if any) must be a direction.\n");
        return;
    }
    // The exit window stands over the transcript and puts back what it
    // covered; the room then follows below the transcript.
    con_cursor(false);
    int x = con_x(), y = con_y();
    edit_exit(area, *room, d);
    con_set_color(transcript_color);
    con_goto(x, y);
    con_cursor(true);
    argument.clear();
    show_room(room);
}

void walk_session::cmd_medit(room_class* room) {
    std::optional<target_spec> target = parse_target();
    if (!target) {
        transcript_printf("Medit whom?\n");
        return;
    }
    mob_class* mob = find_room_mobile(*target, room);
    if (!mob) {
        transcript_printf("They aren't here.\n");
        return;
    }
    run_in_form_frame(*this, room, [&] { edit_mobile(area, *mob); });
}

void walk_session::cmd_oedit(room_class* room) {
    std::optional<target_spec> target = parse_target();
    if (!target) {
        transcript_printf("Oedit what?\n");
        return;
    }
    obj_class* obj = find_room_object(*target, room);
    if (!obj) {
        transcript_printf("That isn't here.\n");
        return;
    }
    run_in_form_frame(*this, room, [&] { edit_object(area, *obj); });
}

void walk_session::cmd_kill(room_class* room) {
    std::optional<target_spec> target = parse_target();
    if (!target) {
        transcript_printf("Kill whom?\n");
        return;
    }
    mob_class* mob = find_room_mobile(*target, room);
    if (!mob) {
        transcript_printf("They aren't here.\n");
        return;
    }
    const char* desc = mob->short_desc ? mob->short_desc.c_str() : no_short;
    transcript_printf("You *** ANNIHILATE *** %s!\n", desc);
    transcript_printf("%s", speaker_text(mob).c_str());
    transcript_printf(" is DEAD!!\nYou receive 0 experience points.\nYou hear %s's death cry.\n\n"
               "Lord Varro resurrects %s.\n",
               desc, desc);
}

void walk_session::cmd_poke(room_class* room) {
    std::optional<target_spec> target = parse_target();
    if (!target) {
        transcript_printf("Poke whom?\n");
        return;
    }
    mob_class* mob = find_room_mobile(*target, room);
    if (!mob) {
        transcript_printf("They aren't here.\n");
        return;
    }
    const std::string speaker = speaker_text(mob);
    transcript_printf("You poke %s in the ribs.\n\n", pronoun(mob->sex));
    transcript_printf("%s says 'Hello, let me tell you about myself'.\n\n", speaker.c_str());
    transcript_printf("%s says 'My race is %s, I'm level %i, and my alignment is %i'.\n", speaker.c_str(),
               c_or_empty(mob->race), mob->level, mob->alignment);
    transcript_printf("%s says 'My action flags ", speaker.c_str());
    print_flag_names(mob->action_flags, "ACTIONS.LST", 0);
    transcript_printf("%s says 'My affect flags ", speaker.c_str());
    print_flag_names(mob->affect_flags, "AFFECTS.LST", 0);
    if (mob->spec_fun)
        transcript_printf("%s says 'I have the special function %s'.\n", speaker.c_str(),
                   mob->spec_fun.c_str());
}
