// What the Envy game server does with a world of area files, as test data:
// every way its boot stops or logs a BUG line while it loads the areas of
// AREA.LST, fixes the exits and runs the first reset (world_faults), the
// small broken worlds under tests/world/cases that show each of them, with
// what the game logs for each (world_cases), and the BUG lines of the stock
// world (stock_world_bugs). tests/world/game_world_test.cpp boots every one of
// them on the real server and checks that the game logs exactly this.
//
// How the game's boot goes (the order matters for "the first problem"):
//  1. Each file of AREA.LST in turn, each section in file order. Anything
//     wrong here stops the boot at once, with "[*****] FILE: x.are LINE: n"
//     before the BUG line. A reset, shop or special is checked when its line
//     is read, so it must name a record of a file before it in AREA.LST, or
//     of an earlier section of its own file. The few faults it only logs
//     (a bad race, a lowercase 's', ...) also carry FILE and LINE.
//  2. Fix_exits, once every file is in: an exit to a missing room stops the
//     boot, and an exit whose way back leads elsewhere is logged; neither
//     names a file or line. The rooms are visited in the order of the game's
//     hash table (vnum % 1024, rooms of one slot latest read first), doors 0
//     to 5: that order decides which missing room is named.
//  3. The first reset of every area, in AREA.LST order, resets in file
//     order. Nothing here stops the boot; what it logs names no file or line.
//
// The LINE the game names is the line of the last character it read: a
// reset, shop or special line is read to its end and on through any blank
// lines after it (so a reset followed by a blank line is logged at the
// blank line); a fault after the last line of a file that does not end in a
// newline makes the game count lines forever (it hangs).
#pragma once

#include <vector>

// error: the game refuses to boot. warning: the game boots and logs a BUG.
enum class world_severity { error, warning };

// One way the boot fails or logs a BUG line.
struct world_fault {
    const char* id;            // stable, e.g. "reset-missing-mob"
    world_severity severity;
    // The game's message as its source prints it (after "[*****] BUG: "):
    // %d a number, %c a letter, %s text. "" when the game says nothing.
    const char* game_says;
    bool game_names_line;      // a "[*****] FILE: x LINE: n" comes before it
    // Our area reader already refuses every file with this fault (so the
    // world check meets it as a reader error, not a world problem).
    bool reader_refuses;
    const char* meaning;       // for a builder, one line
};

// A problem of a broken world: what the game logs, and where check --world
// should report it.
struct expected_problem {
    const char* id = "";       // a world_fault id; "" for none
    // The message exactly as the game logs it ("" when it logs nothing).
    const char* message = "";
    // Where the problem is: the file and line a builder should go to. When
    // the game names a line, the same file; when it names none (exits,
    // resets), the line of the record the message names: an exit's "Dn"
    // line, or the reset that made the mobile or object.
    const char* file = "";
    int line = 0;
    const char* line_holds = "";   // text on that line, which proves the number
    int game_line = 0;             // the LINE the game logs; 0 when it logs none
};

// How a boot ends.
enum class game_end { boots, refuses, crashes, hangs };

struct world_case {
    const char* name;          // folder under tests/world/cases
    const char* what;
    game_end end;
    // The case's AREA.LST also names the stock areas, which the harness
    // copies in from the corpus.
    bool with_stock_areas;
    // What stopped the boot (id "" when it boots). For a crash or a hang the
    // message is "" and game_line 0: the game names nothing.
    expected_problem fatal;
    std::vector<expected_problem> bugs;   // in the order the game logs them
    const char* reader_refuses;           // the file our reader refuses, "" none
};

inline const std::vector<world_fault>& world_faults() {
    using enum world_severity;
    static const std::vector<world_fault> faults = {
        // ---- the list of areas ----
        {"list-missing-file", error, "%s: No such file or directory", false, false,
         "AREA.LST names a file that is not there (the game's message is the system's, not a BUG line)"},
        {"list-missing-end", error, "Fread_word: word too long.", false, false,
         "AREA.LST ends without its '$' line, or with no line end after the '$' (the game reads on for the "
         "end of the word)"},
        // ---- sections ----
        {"section-missing-hash", error, "Boot_db: # not found.", true, true,
         "something other than a '#' section name after a section"},
        {"file-missing-end", error, "Boot_db: # not found.", true, true,
         "the file ends without '#$' (without a final newline too, the game hangs)"},
        {"file-end-no-newline", error, "", false, false,
         "the file ends right after '#$', with no line end: the game reads on for the end of the word, and hangs "
         "while it reports that"},
        {"section-unknown", error, "Boot_db: bad section name.", true, false,
         "a section this game does not know, such as #GAMES (our reader takes #GAMES)"},
        {"area-header-missing", error, "Load_resets: no #AREA seen yet.", true, false,
         "#ROOMS or #RESETS before any #AREA in the world (a later file without #AREA "
         "boots, its rooms and resets going to the area before it)"},
        {"recall-before-area", error, "", false, false,
         "#RECALL before any #AREA in the world: the game crashes"},
        // ---- records ----
        {"mob-missing-hash", error, "Load_mobiles: # not found.", true, true,
         "something other than '#vnum' after a mobile"},
        {"obj-missing-hash", error, "Load_objects: # not found.", true, true,
         "something other than 'A', 'E' or '#vnum' after an object"},
        {"room-missing-hash", error, "Load_rooms: # not found.", true, true,
         "something other than '#vnum' after a room's 'S'"},
        {"vnum-duplicate", error, "Load_%s: vnum %d duplicated.", true, false,
         "a mobile, object or room vnum defined twice, in one file or in two"},
        {"mob-not-s", error, "Load_mobiles: vnum %d non-S.", true, true,
         "a mobile without the 'S' after its alignment (logged at the mobile's last line)"},
        {"room-bad-door-number", error, "Fread_rooms: vnum %d has bad door number.", true, true,
         "an exit 'D' with a direction outside 0 to 5"},
        {"room-bad-letter", error, "Load_rooms: vnum %d has flag not 'DES'.", true, true,
         "a letter other than 'D', 'E' or 'S' in a room"},
        {"number-bad-format", error, "Fread_number: bad format.", true, true,
         "a number expected and something else found (a second, indented BUG line follows)"},
        {"string-missing-tilde", error, "Fread_string: EOF", true, true,
         "a string without its closing '~' runs to the end of the file"},
        {"word-too-long", error, "Fread_word: word too long.", true, false,
         "a section or special function name of 160 characters or more"},
        {"string-space-exceeded", error, "Fread_string: MAX_STRING %d exceeded.", true, false,
         "the world's strings do not fit the game's 1600000 bytes of string space "
         "(the stock areas use 1579616 of them)"},
        // ---- resets, shops and specials ----
        {"reset-bad-command", error, "Load_resets: bad command '%c'.", true, true,
         "a reset letter other than M, O, P, G, E, D, R"},
        {"reset-missing-mob", error, "Get_mob_index: bad vnum %d.", true, false,
         "a reset names a mobile no area defines"},
        {"reset-missing-obj", error, "Get_obj_index: bad vnum %d.", true, false,
         "a reset names an object (or a container) no area defines"},
        {"reset-missing-room", error, "Get_room_index: bad vnum %d.", true, false,
         "a reset names a room no area defines"},
        {"ref-defined-later", error, "Get_%s_index: bad vnum %d.", true, false,
         "a reset, shop or special names a record that only a later file of AREA.LST, "
         "or a later section of its own file, defines"},
        {"door-reset-no-door", error, "Load_resets: 'D': exit %d not door.", true, false,
         "a 'D' reset on an exit that has no door"},
        {"door-reset-no-exit", error, "Load_resets: 'D': exit %d not door.", true, false,
         "a 'D' reset on a direction where the room has no exit"},
        {"door-reset-bad-direction", error, "Load_resets: 'D': exit %d not door.", true, false,
         "a 'D' reset with a direction outside 0 to 5"},
        {"door-reset-bad-state", error, "Load_resets: 'D': bad 'locks': %d.", true, false,
         "a 'D' reset with a door state other than 0, 1, 2"},
        {"rand-reset-bad-count", error, "Load_resets: 'R': bad exit %d.", true, false,
         "an 'R' reset with an exit count outside 0 to 6"},
        {"shop-missing-keeper", error, "Get_mob_index: bad vnum %d.", true, false,
         "a shop whose keeper no area defines"},
        {"special-missing-mob", error, "Get_mob_index: bad vnum %d.", true, false,
         "a special for a mobile no area defines"},
        {"special-unknown-function", error, "Load_specials: 'M': vnum %d.", true, false,
         "a special function the game does not have"},
        {"special-bad-letter", error, "Load_specials: letter '%c' not *MS.", true, false,
         "a #SPECIALS line that starts with a letter other than M, * or S"},
        // ---- exits ----
        {"exit-missing-room", error, "Get_room_index: bad vnum %d.", false, false,
         "an exit to a room no area defines (the game names the room only)"},
        // ---- what the game logs and boots anyway ----
        {"mob-bad-race", warning, "Load_mobiles: vnum %d bad race.", true, false,
         "a race that starts no race name of the game; it becomes the first race"},
        {"obj-light-invisible", warning, "Vnum %d : light source with ITEM_INVIS set", true, false,
         "an invisible light; the game takes the flag off"},
        {"room-lowercase-s", warning, "Load_rooms: vnum %d has lowercase 's'", true, true,
         "a room ended by 's' (our reader refuses what the game takes)"},
        {"recall-invalid", warning, "Load_recall:  %s invalid recall point", true, false,
         "#RECALL below 1; the game recalls to the temple"},
        {"exit-way-back-elsewhere", warning, "Fix_exits: %d:%d -> %d:%d -> %d.", false, false,
         "the exit back from where an exit leads goes to another room"},
        {"exit-way-back-nowhere", warning, "Fix_exits: %d:%d -> %d:%d -> 0.", false, false,
         "the exit back from where an exit leads goes nowhere (vnum 0 or below)"},
        {"reset-give-without-mob", warning, "Reset_area: 'E' or 'G': null mob for vnum %d.", false, false,
         "a 'G' or 'E' before the area's first 'M'"},
        {"equip-slot-taken", warning, "Equip_char: %s already equipped at %d.", false, false,
         "two 'E' resets for one wear location of a mobile"},
        {"equip-no-location", warning, "Equip_char: %s already equipped at -1.", false, false,
         "an 'E' reset with wear location -1"},
        {"object-bad-type", warning, "Read_object: vnum %d bad type.", false, false,
         "a reset makes an object of an item type the game does not have (logged each time)"},
        {"affect-bad-location", warning, "Affect_modify: unknown location %d on %s.", false, false,
         "an 'E' reset equips an object with an apply location the game does not have"},
    };
    return faults;
}

inline const std::vector<world_case>& world_cases() {
    using enum game_end;
    static const std::vector<world_case> cases = {
        {"clean", "two areas that use everything once, with references across the files", boots, false,
         {}, {}, ""},
        {"area-header-missing-later", "the second file has no #AREA: it boots, its rooms belong to the first area",
         boots, false, {}, {}, ""},

        // ---- the list of areas ----
        {"list-missing-file", "AREA.LST names ghost.are, which is not there", refuses, false,
         {"list-missing-file", "ghost.are: No such file or directory", "AREA.LST", 2, "ghost.are", 0}, {}, ""},
        {"list-missing-end", "AREA.LST has no '$' line", refuses, false,
         {"list-missing-end", "Fread_word: word too long.", "AREA.LST", 1, "tower.are", 0}, {}, ""},
        {"list-end-no-newline", "AREA.LST ends with its '$' and no line end: every area loads, then the list fails",
         refuses, false, {"list-missing-end", "Fread_word: word too long.", "AREA.LST", 3, "$", 0}, {}, ""},

        // ---- sections ----
        {"section-missing-hash", "'OBJECTS' without its '#'", refuses, false,
         {"section-missing-hash", "Boot_db: # not found.", "tower.are", 17, "OBJECTS", 17}, {}, "tower.are"},
        {"file-missing-end", "the file ends after #SPECIALS, without '#$'", refuses, false,
         {"file-missing-end", "Boot_db: # not found.", "tower.are", 86, "S", 86}, {}, "tower.are"},
        {"file-missing-end-no-newline", "the file ends without '#$' and without a final newline: the game hangs",
         hangs, false, {"file-missing-end", "", "tower.are", 86, "S", 0}, {}, "tower.are"},
        {"file-end-no-newline", "wood.are ends with '#$' and no line end after it: the game hangs", hangs, false,
         {"file-end-no-newline", "", "wood.are", 50, "#$", 0}, {}, ""},
        {"section-unknown", "a #GAMES section", refuses, false,
         {"section-unknown", "Boot_db: bad section name.", "tower.are", 84, "#GAMES", 84}, {}, ""},
        {"area-header-missing", "the only file has no #AREA line", refuses, false,
         {"area-header-missing", "Load_resets: no #AREA seen yet.", "tower.are", 35, "#ROOMS", 35}, {}, ""},
        {"recall-before-area", "#RECALL on the first line, before #AREA: the game crashes", crashes, false,
         {"recall-before-area", "", "tower.are", 1, "#RECALL 2000", 0}, {}, ""},

        // ---- records ----
        {"mob-missing-hash", "a stray number after a mobile's sex", refuses, false,
         {"mob-missing-hash", "Load_mobiles: # not found.", "tower.are", 14, "8 human~ 1 0", 14}, {}, "tower.are"},
        {"obj-missing-hash", "a stray letter after an object", refuses, false,
         {"obj-missing-hash", "Load_objects: # not found.", "tower.are", 34, "X", 34}, {}, "tower.are"},
        {"room-missing-hash", "a second 'S' after a room", refuses, false,
         {"room-missing-hash", "Load_rooms: # not found.", "tower.are", 47, "S", 47}, {}, "tower.are"},
        {"vnum-duplicate-mob", "mobile 2000 in tower.are and in cellar.are", refuses, false,
         {"vnum-duplicate", "Load_mobiles: vnum 2000 duplicated.", "cellar.are", 4, "#2000", 4}, {}, ""},
        {"vnum-duplicate-obj", "object 2000 twice in tower.are", refuses, false,
         {"vnum-duplicate", "Load_objects: vnum 2000 duplicated.", "tower.are", 34, "#2000", 34}, {}, ""},
        {"vnum-duplicate-room", "room 2002 in tower.are and in cellar.are", refuses, false,
         {"vnum-duplicate", "Load_rooms: vnum 2002 duplicated.", "cellar.are", 18, "#2002", 18}, {}, ""},
        {"mob-not-s", "a mobile with 'Z' where the 'S' belongs", refuses, false,
         {"mob-not-s", "Load_mobiles: vnum 2000 non-S.", "tower.are", 11, "1|2 0 0 Z", 14}, {}, "tower.are"},
        {"room-bad-door-number", "an exit 'D6'", refuses, false,
         {"room-bad-door-number", "Fread_rooms: vnum 2001 has bad door number.", "tower.are", 56, "D6", 56}, {},
         "tower.are"},
        {"room-bad-letter", "an 'F' in a room", refuses, false,
         {"room-bad-letter", "Load_rooms: vnum 2002 has flag not 'DES'.", "tower.are", 66, "F", 66}, {},
         "tower.are"},
        {"number-bad-format", "a mobile's level written as 'five'", refuses, false,
         {"number-bad-format", "Fread_number: bad format.", "tower.are", 12, "five 0 0", 12}, {}, "tower.are"},
        {"string-missing-tilde", "the text of the last help has no '~'", refuses, false,
         {"string-missing-tilde", "Fread_string: EOF", "tower.are", 90, "The tower has no end", 92}, {},
         "tower.are"},
        {"word-too-long", "a special function name of 205 characters", refuses, false,
         {"word-too-long", "Fread_word: word too long.", "tower.are", 85, "M 2000 spec_guardguard", 85}, {}, ""},
        {"string-space-exceeded", "the stock areas and a small annex of twenty long rooms", refuses, true,
         {"string-space-exceeded", "Fread_string: MAX_STRING 1600000 exceeded.", "annex.are", 298, "#29014", 298},
         {}, ""},

        // ---- resets, shops and specials ----
        {"reset-bad-command", "a 'Q' reset", refuses, false,
         {"reset-bad-command", "Load_resets: bad command 'Q'.", "tower.are", 78, "Q 0 2001", 78}, {}, "tower.are"},
        {"reset-missing-mob", "'M' of mobile 2099", refuses, false,
         {"reset-missing-mob", "Get_mob_index: bad vnum 2099.", "tower.are", 74, "M 0 2099", 74}, {}, ""},
        {"reset-missing-obj", "'E' of object 2099", refuses, false,
         {"reset-missing-obj", "Get_obj_index: bad vnum 2099.", "tower.are", 76, "E 1 2099", 76}, {}, ""},
        {"reset-missing-container", "'P' into object 2098", refuses, false,
         {"reset-missing-obj", "Get_obj_index: bad vnum 2098.", "tower.are", 79, "P 0 2000 0 2098", 79}, {}, ""},
        {"reset-missing-room", "'O' into room 2097", refuses, false,
         {"reset-missing-room", "Get_room_index: bad vnum 2097.", "tower.are", 78, "O 0 2001 0 2097", 78}, {}, ""},
        {"reset-defined-later", "tower.are loads the rat of cellar.are, which AREA.LST names after it", refuses,
         false, {"ref-defined-later", "Get_mob_index: bad vnum 3000.", "tower.are", 79, "M 0 3000", 79}, {}, ""},
        {"reset-before-rooms", "a #RESETS section before the #ROOMS of its own file", refuses, false,
         {"ref-defined-later", "Get_room_index: bad vnum 2000.", "tower.are", 37, "D 0 2000 4 1", 37}, {}, ""},
        {"door-reset-no-door", "'D' on the arch north of 2001, which has no door", refuses, false,
         {"door-reset-no-door", "Load_resets: 'D': exit 0 not door.", "tower.are", 78, "D 0 2001 0 1", 78}, {},
         ""},
        {"door-reset-no-exit", "'D' west of 2002, where there is no exit", refuses, false,
         {"door-reset-no-exit", "Load_resets: 'D': exit 3 not door.", "tower.are", 78, "D 0 2002 3 1", 78}, {},
         ""},
        {"door-reset-bad-direction", "'D' in direction 6", refuses, false,
         {"door-reset-bad-direction", "Load_resets: 'D': exit 6 not door.", "tower.are", 77, "D 0 2000 6 1", 77},
         {}, ""},
        {"door-reset-bad-state", "'D' to state 3", refuses, false,
         {"door-reset-bad-state", "Load_resets: 'D': bad 'locks': 3.", "tower.are", 77, "D 0 2000 4 3", 77}, {},
         ""},
        {"rand-reset-bad-count", "'R' of seven exits", refuses, false,
         {"rand-reset-bad-count", "Load_resets: 'R': bad exit 7.", "tower.are", 79, "R 0 2001 7", 79}, {}, ""},
        {"shop-missing-keeper", "a shop of mobile 2099", refuses, false,
         {"shop-missing-keeper", "Get_mob_index: bad vnum 2099.", "tower.are", 82, " 2099  1 0", 82}, {}, ""},
        {"special-missing-mob", "a special of mobile 2099", refuses, false,
         {"special-missing-mob", "Get_mob_index: bad vnum 2099.", "tower.are", 85, "M 2099 spec_guard", 85}, {},
         ""},
        {"special-unknown-function", "spec_nonesuch", refuses, false,
         {"special-unknown-function", "Load_specials: 'M': vnum 2000.", "tower.are", 85, "spec_nonesuch", 85}, {},
         ""},
        {"special-bad-letter", "a special line starting with 'X'", refuses, false,
         {"special-bad-letter", "Load_specials: letter 'X' not *MS.", "tower.are", 85, "X 2000 spec_guard", 85},
         {}, ""},

        // ---- exits ----
        {"exit-missing-room", "an exit east from 2002 to room 2099", refuses, false,
         {"exit-missing-room", "Get_room_index: bad vnum 2099.", "tower.are", 70, "D1", 0}, {}, ""},
        {"order-load-before-exits",
         "tower.are has an exit to a missing room, and cellar.are, read after it, an 'M' of a missing mobile: "
         "the game names the reset, as it reads every file before it looks at an exit",
         refuses, false, {"reset-missing-mob", "Get_mob_index: bad vnum 3099.", "cellar.are", 27, "M 0 3099", 27},
         {}, ""},
        {"order-exits-by-hash",
         "exits to missing rooms from 2002 (tower.are, read first) and 3000 (cellar.are): the game names the "
         "one of 3000, whose slot (3000 % 1024 = 952) comes before that of 2002 (978)",
         refuses, false, {"exit-missing-room", "Get_room_index: bad vnum 3099.", "cellar.are", 23, "D3", 0}, {},
         ""},

        // ---- logged, and the game boots ----
        {"mob-bad-race", "race 'wolf'", boots, false, {},
         {{"mob-bad-race", "Load_mobiles: vnum 2000 bad race.", "tower.are", 14, "8 wolf~ 1", 14}}, ""},
        {"obj-light-invisible", "a lantern with the invisible flag (32)", boots, false, {},
         {{"obj-light-invisible", "Vnum 2000 : light source with ITEM_INVIS set", "tower.are", 23, "1 32 1|16384",
           25}},
         ""},
        {"room-lowercase-s", "room 2002 ends with 's'", boots, false, {},
         {{"room-lowercase-s", "Load_rooms: vnum 2002 has lowercase 's'", "tower.are", 70, "s", 70}}, "tower.are"},
        {"recall-invalid", "#RECALL 0", boots, false, {},
         {{"recall-invalid", "Load_recall:  { 1 10} Ward  The Tower of Faults invalid recall point", "tower.are",
           3, "#RECALL 0", 3}},
         ""},
        {"exit-way-back-elsewhere", "2001 leads north to 2002, whose way south leads to 2000", boots, false, {},
         {{"exit-way-back-elsewhere", "Fix_exits: 2001:0 -> 2002:2 -> 2000.", "tower.are", 56, "D0", 0}}, ""},
        {"exit-way-back-nowhere", "2001 leads north to 2002, whose way south leads to -1", boots, false, {},
         {{"exit-way-back-nowhere", "Fix_exits: 2001:0 -> 2002:2 -> 0.", "tower.are", 56, "D0", 0}}, ""},
        {"reset-give-without-mob", "a 'G' as the area's first reset", boots, false, {},
         {{"reset-give-without-mob", "Reset_area: 'E' or 'G': null mob for vnum 2000.", "tower.are", 74,
           "G 1 2000 0", 0}},
         ""},
        {"equip-slot-taken", "the lantern and the cloak both held (17)", boots, false, {},
         {{"equip-slot-taken", "Equip_char: watchman already equipped at 17.", "tower.are", 76, "E 1 2001 0 17",
           0}},
         ""},
        {"equip-no-location", "the cloak worn at -1", boots, false, {},
         {{"equip-no-location", "Equip_char: watchman already equipped at -1.", "tower.are", 76, "E 1 2001 0 -1",
           0}},
         ""},
        {"object-bad-type", "the cloak of item type 7, made by an 'E' and by an 'O'", boots, false, {},
         {{"object-bad-type", "Read_object: vnum 2001 bad type.", "tower.are", 76, "E 1 2001 0 12", 0},
          {"object-bad-type", "Read_object: vnum 2001 bad type.", "tower.are", 78, "O 0 2001 0 2002", 0}},
         ""},
        {"affect-bad-location", "the cloak, worn by an 'E', applies to location 99", boots, false, {},
         {{"affect-bad-location", "Affect_modify: unknown location 99 on watchman.", "tower.are", 78,
           "E 1 2001 0 12", 0}},
         ""},
    };
    return cases;
}

// The BUG lines of the 65 stock areas booted in the order of the stock
// AREA.LST, in the order the game logs them (its hash table's): all of them
// exits whose way back leads elsewhere. The game names no file or line; the
// file and line here are those of the exit's "Dn" line.
inline const std::vector<expected_problem>& stock_world_bugs() {
    static const std::vector<expected_problem> bugs = {
        {"exit-way-back-elsewhere", "Fix_exits: 10745:0 -> 10746:2 -> 10748.", "murky.are", 2302, "D0", 0},
        {"exit-way-back-elsewhere", "Fix_exits: 10746:2 -> 10748:0 -> 10749.", "murky.are", 2321, "D2", 0},
        {"exit-way-back-elsewhere", "Fix_exits: 10748:0 -> 10749:2 -> 10745.", "murky.are", 2342, "D0", 0},
        {"exit-way-back-elsewhere", "Fix_exits: 10748:2 -> 10743:0 -> 10745.", "murky.are", 2346, "D2", 0},
        {"exit-way-back-elsewhere", "Fix_exits: 10749:2 -> 10745:0 -> 10746.", "murky.are", 2361, "D2", 0},
        {"exit-way-back-elsewhere", "Fix_exits: 10758:0 -> 10766:2 -> 10767.", "murky.are", 2511, "D0", 0},
        {"exit-way-back-elsewhere", "Fix_exits: 10758:2 -> 10766:0 -> 10767.", "murky.are", 2519, "D2", 0},
        {"exit-way-back-elsewhere", "Fix_exits: 10758:4 -> 10766:5 -> 10771.", "murky.are", 2527, "D4", 0},
        {"exit-way-back-elsewhere", "Fix_exits: 10763:0 -> 10767:2 -> 10766.", "murky.are", 2602, "D0", 0},
        {"exit-way-back-elsewhere", "Fix_exits: 10763:2 -> 10767:0 -> 10766.", "murky.are", 2610, "D2", 0},
        {"exit-way-back-elsewhere", "Fix_exits: 10763:5 -> 10767:4 -> 10771.", "murky.are", 2622, "D5", 0},
        {"exit-way-back-elsewhere", "Fix_exits: 10770:1 -> 10771:3 -> 10766.", "murky.are", 2750, "D1", 0},
        {"exit-way-back-elsewhere", "Fix_exits: 10770:3 -> 10771:1 -> 10767.", "murky.are", 2758, "D3", 0},
        {"exit-way-back-elsewhere", "Fix_exits: 10770:4 -> 10771:5 -> 10767.", "murky.are", 2762, "D4", 0},
        {"exit-way-back-elsewhere", "Fix_exits: 10770:5 -> 10771:4 -> 10766.", "murky.are", 2766, "D5", 0},
        {"exit-way-back-elsewhere", "Fix_exits: 10771:0 -> 10770:2 -> 10769.", "murky.are", 2776, "D0", 0},
        {"exit-way-back-elsewhere", "Fix_exits: 2605:4 -> 2606:5 -> 2608.", "pyramid.are", 857, "D4", 0},
        {"exit-way-back-elsewhere", "Fix_exits: 2617:2 -> 2619:0 -> 2618.", "pyramid.are", 1146, "D2", 0},
    };
    return bugs;
}
