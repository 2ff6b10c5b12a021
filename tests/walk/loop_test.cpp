// The walk-through's command loop: entering and leaving the mode, the
// command words and their abbreviations, the split of a line into word and
// argument, help, targets, keyword matching and the placement finders.
#include <optional>

#include "walk/walk.h"
#include "walk_fixture.h"

namespace {

// The complete output of one step north from the gate. Cases that spell the command differently
// all expect this text, which proves that each spelling ran the same move.
const std::string hall_from_gate =
    "* You just passed through a door of type Door.\n"
    "* It had been reset to Closed.\n" + hall_room;

// The 21 command words as help prints them. Their order here is not the order in which
// abbreviations are tried: map is listed before medit, but it is tried last, at index 20.
const std::string general_help =
    "Help is available for non-obvious commands, the commands are:\n"
    " down\n east\n goto\n help\n kill\n look\n map\n medit\n mload\n mpurge\n north\n"
    " oedit\n oload\n opurge\n poke\n quit\n rcreate\n redit\n south\n up\n west";

// The same text stands again in the table of help_texts_of_the_commands, so a change of wording
// has to be made in both places.
const std::string goto_help =
    "GOTO <room vnum>, GOTO <mob name>\n"
    "Takes you to either the room with the specified vnum or the room with the\n"
    "specified mob in it.";

// A plain search in the snapshot, where rows are joined by newlines. A phrase that wraps over two
// rows would not be found, so it suits short messages that stay on one row.
bool screen_has(const std::string& screen, const std::string& text) {
    return screen.find(text) != std::string::npos;
}

}  // namespace

// ---- entering and leaving ----

TEST_F(walk_test, without_an_area_the_mode_says_so_and_returns) {
    // Snap records the screen while the mode waits with its message up, and x is the key that lets
    // it return. The check that no keys are left proves the mode did wait for that key.
    headless_start("Snap x");
    walk_through(area);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_TRUE(screen_has(headless_snapshot(0), "No Area Created or Loaded."));
    EXPECT_TRUE(area.rooms.empty());
}

TEST_F(walk_test, an_area_without_rooms_asks_and_any_answer_but_yes_makes_nothing) {
    // A number is all it takes here for the mode to accept that there is an area. Without one, the
    // test above gets the "No Area" message; with one and no rooms, the mode goes on to the
    // question.
    area.number = 30;
    for (const char* answer : {"n", "Esc", "Enter", "x"}) {
        // Snap comes ahead of the answer so that the question is still on the screen when it is
        // recorded.
        headless_start(std::string("Snap ") + answer);
        walk_through(area);
        EXPECT_EQ(headless_keys_left(), 0) << answer;
        const std::string shown = headless_snapshot(0);
        EXPECT_TRUE(screen_has(shown, "No Rooms have been Created yet.")) << shown;
        EXPECT_TRUE(screen_has(shown, "Create one(Y/N)?")) << shown;
        EXPECT_TRUE(area.rooms.empty()) << answer;
    }
}

TEST_F(walk_test, yes_makes_the_first_room_with_its_defaults_and_stands_in_it) {
    area.number = 30;
    for (const char* answer : {"y", "Y"}) {
        // The answer is followed by a snapshot at the first prompt, and EOF then ends the walk.
        // Without EOF the prompt would still be waiting for a line.
        headless_start(std::string(answer) + " Snap EOF");
        walk_through(area);
        // This has to be an ASSERT, since front() on an empty list is undefined.
        ASSERT_FALSE(area.rooms.empty());
        EXPECT_EQ(area.rooms.size(), 1u);
        EXPECT_EQ(area.rooms.front()->vnum, 3000);
        EXPECT_EQ(area.rooms.front()->title, std::string("A Room"));
        EXPECT_EQ(area.rooms.front()->description, std::string("You see an empty room."));
        // The snapshot is 25 rows joined by 24 newlines: 4 between the five rows of text and 20
        // for the empty rows below. The blank that ends the prompt is missing because the snapshot
        // drops blanks at the end of a row.
        EXPECT_EQ(headless_snapshot(0),
                  " [3000] A Room <city>\n"
                  "[Exits: none]\n"
                  "You see an empty room.\n"
                  "\n"
                  "<1000hp 1000ma 1000mv >" +
                      std::string(20, '\n'));
        // The question appears only while the area has no rooms, so the room must go before the
        // second answer is tried.
        area.remove(*area.rooms.front());
    }
}

TEST_F(walk_test, the_mode_starts_in_the_first_room_of_the_room_list) {
    load(walk_area_text);
    // After a load that is the smallest vnum.
    EXPECT_EQ(walk_screen({}), gate_room + "\n\n" + walk_prompt.substr(0, walk_prompt.size() - 1));
    // A room made since then stands at the head of the list.
    set_room_defaults(area.create_room(area.number));
    // The loaded rooms run from 3000 to 3003, so the new one gets 3004. Starting there although
    // 3000 is smaller shows that the mode takes the head of the list and does not search for the
    // lowest vnum.
    EXPECT_EQ(screen_row(walk_screen({}), 1), " [3004] A Room <city>");
}

TEST_F(walk_test, the_transcript_is_light_grey_whatever_colour_came_before) {
    load(walk_area_text);
    headless_start(typed("look") + " Enter Snap EOF");
    // A different colour is set just before entering, so the test fails if the mode merely carries
    // on with the colour it finds.
    con_set_color(14);
    walk_through(area);
    // The snapshot was taken while the prompt waited for the next line.
    const std::string attrs = headless_snapshot_attrs(0);
    // The attribute snapshot has one character per cell and a newline between rows. Finding
    // nothing other than 7 and newline means that no cell on the screen, blank ones included, kept
    // colour 14.
    EXPECT_EQ(attrs.find_first_not_of("7\n"), std::string::npos) << attrs;
}

TEST_F(walk_test, q_quits_at_once_and_leaves_a_blank_screen_with_the_cursor_hidden) {
    load(walk_area_text);
    headless_start(typed("q") + " Enter");
    walk_through(area);
    EXPECT_EQ(headless_keys_left(), 0);
    // 24 newlines and nothing else are 25 empty rows.
    EXPECT_EQ(headless_screen(), std::string(24, '\n'));
    EXPECT_FALSE(con_cursor_visible());
}

TEST_F(walk_test, the_end_of_input_ends_the_mode_as_quit_does) {
    load(walk_area_text);
    // The input ends in the middle of a word. The unfinished line is dropped and not run as an
    // abbreviation of look, and the screen is left just as q leaves it.
    headless_start(typed("loo") + " EOF");
    walk_through(area);
    EXPECT_EQ(headless_screen(), std::string(24, '\n'));
    EXPECT_FALSE(con_cursor_visible());
}

// ---- command words ----

TEST_F(walk_test, command_words_match_the_first_command_they_abbreviate) {
    // index is the position in the command table, or -1 for no match, and lowered is what the word
    // has become after the call.
    struct word_case {
        const char* typed;
        int index;
        const char* lowered;
    };
    // The first entry that begins with the typed word wins, so table order decides between
    // commands. "m" gives medit at 6, "ma" is needed to reach map at 20, "r" gives rcreate at 15
    // and "re" gives redit at 16. The word may not run past its command, as "lookx" does, and an
    // empty word matches nothing although every command begins with it.
    const word_case cases[] = {
        {"d", 0, "d"},        {"e", 1, "e"},        {"g", 2, "g"},       {"h", 3, "h"},
        {"hel", 3, "hel"},    {"k", 4, "k"},        {"l", 5, "l"},       {"m", 6, "m"},
        {"ml", 7, "ml"},      {"mp", 8, "mp"},      {"n", 9, "n"},       {"NORTH", 9, "north"},
        {"North", 9, "north"}, {"o", 10, "o"},      {"ol", 11, "ol"},    {"op", 12, "op"},
        {"p", 13, "p"},       {"q", 14, "q"},       {"r", 15, "r"},      {"re", 16, "re"},
        {"rcreate", 15, "rcreate"}, {"s", 17, "s"}, {"u", 18, "u"},      {"w", 19, "w"},
        {"west", 19, "west"}, {"lookx", -1, "lookx"}, {"northwe", -1, "northwe"},
        {"ma", 20, "ma"},     {"MAP", 20, "map"},   {"mapx", -1, "mapx"},
        {"a", -1, "a"},       {"x", -1, "x"},       {"", -1, ""},        {"mz", -1, "mz"},
    };
    for (const word_case& c : cases) {
        // A string of its own is needed because match_command changes the word in place to lower
        // case.
        std::string word = c.typed;
        EXPECT_EQ(walk_session::match_command(word), c.index) << c.typed;
        EXPECT_EQ(word, c.lowered) << c.typed;
    }
}

// ---- the line: command word and argument ----

TEST_F(walk_test, transcript_of_the_command_loop) {
    load(walk_area_text);
    struct line_case {
        const char* name;
        std::vector<std::string> lines;   // the last one is checked
        std::string expected;
    };
    // The command word holds seven characters at most. "northwest" becomes "northwe", which begins
    // no command. "rcreatex north" becomes "rcreate", and from the eighth character on everything
    // is lost, the direction included, so the command asks for one. Blanks before the argument are
    // skipped but those after it stay, which is why help does not know "goto ".
    const line_case cases[] = {
        {"upper case word", {"NORTH"}, hall_from_gate},
        {"mixed case word", {"North"}, hall_from_gate},
        {"one letter", {"n"}, hall_from_gate},
        {"unknown word", {"fly"}, "Huh?"},
        {"word cut to seven characters", {"northwest"}, "Huh?"},
        {"longer than its command", {"lookx"}, "Huh?"},
        {"eighth character drops the rest", {"rcreatex north"}, "Rcreate in which direction?"},
        {"empty line", {""}, ""},
        {"blank line", {"     "}, ""},
        {"help", {"help"}, general_help},
        {"help abbreviated", {"hel"}, general_help},
        {"help as h", {"h"}, general_help},
        {"help word in capitals", {"help GOTO"}, goto_help},
        {"leading and inner blanks go", {"   help    goto"}, goto_help},
        {"trailing blanks stay in the argument", {"help goto "}, "No help on that."},
        {"no abbreviations in help", {"help g"}, "No help on that."},
        {"directions have no help", {"help north"}, "No help on that."},
        {"help has no help", {"help help"}, "No help on that."},
        {"the argument keeps its case", {"   look    Guard  "}, "You do not see that here."},
        {"the room stays after a failed command", {"fly", "look"}, gate_room},
        {"the room follows moves and goto", {"north", "south", "north", "goto 3000", "look"}, gate_room},
    };
    for (const line_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(walk_output(c.lines), c.expected);
    }
}

TEST_F(walk_test, help_texts_of_the_commands) {
    struct help_case {
        const char* word;
        const char* text;
    };
    // The words are given in full because help accepts no abbreviations. OEDIT and Poke show that
    // upper case is accepted here, unlike in the keywords that look searches for.
    const help_case cases[] = {
        {"goto", "GOTO <room vnum>, GOTO <mob name>\nTakes you to either the room with the specified vnum or the room with the\nspecified mob in it."},
        {"kill", "KILL <mob name>\nShows a short battle with a mob, for testing short descriptions."},
        {"look", "LOOK, LOOK IN <object name>, LOOK <anything>\nJust looks at stuff."},
        {"medit", "MEDIT <mob name>\nTakes you to the mob edit screen for specified mob in your room."},
        {"mload", "MLOAD\nCreates a mob reset and takes you to mob reset edit screen."},
        {"mpurge", "MPURGE <mob name>, MPURGE ALL\nDeletes a mob reset, not the mob though."},
        {"OEDIT", "OEDIT <object name>\nTakes you to object edit screen for a specified object in your room."},
        {"oload", "OLOAD\nCreates an object reset and takes you to object reset edit screen."},
        {"opurge", "OPURGE <object name>, OPURGE ALL\nDeletes an object reset, not the object or the put resets into the object."},
        {"Poke", "POKE <mob name>\nMakes the mob tell you some stuff about itself."},
        {"redit", "REDIT, REDIT <direction>\nWithout an argument, it takes you to the room edit screen for the room you're\nin.  With a direction it takes you to the exit edit screen for the specified\ndirection."},
        {"rcreate", "RCREATE <direction>\nCreates a new room in the specified direction and creates exits to and from it."},
    };
    load(walk_area_text);
    for (const help_case& c : cases) {
        // The help text goes through the console one row at a time; compare
        // the rows as the screen shows them (the opurge line is wider than
        // the screen and wraps).
        std::string expected = c.text;
        std::string wrapped;
        size_t start = 0;
        // Takes the text apart at its newlines and breaks each piece the way the console would.
        // For the last piece end is npos, and substr then simply stops at the end of the text.
        for (;;) {
            size_t end = expected.find('\n', start);
            std::string line = expected.substr(start, end - start);
            // A piece of exactly 80 characters stays whole; one of 81 becomes a row of 80 and a
            // row of 1.
            while (line.size() > 80) {
                wrapped += line.substr(0, 80) + "\n";
                line.erase(0, 80);
            }
            wrapped += line;
            // Leaving before the newline is added keeps the result free of a newline at the end,
            // as walk_output returns it.
            if (end == std::string::npos) break;
            wrapped += "\n";
            start = end + 1;
        }
        EXPECT_EQ(walk_output({std::string("help ") + c.word}), wrapped) << c.word;
    }
}

// ---- targets ----

TEST_F(walk_test, parse_target_takes_the_first_word_as_count_and_keyword) {
    struct target_case {
        const char* argument;
        bool found;
        const char* keyword;
        int count;
        const char* rest;
    };
    // Only digits in front of a dot make a count. "12" has no dot and "12x.guard" has a letter
    // before it, so both are keywords as they stand. A count of 0 or a missing one becomes 1, and
    // "2." is accepted with an empty keyword.
    const target_case cases[] = {
        {"2.guard", true, "guard", 2, ""},
        {"3.sword rest", true, "sword", 3, "rest"},
        {"sword", true, "sword", 1, ""},
        {"0.guard", true, "guard", 1, ""},
        {".guard", true, "guard", 1, ""},
        {"12", true, "12", 1, ""},
        {"12x.guard", true, "12x.guard", 1, ""},
        {"2.Guard", true, "Guard", 2, ""},
        {"2.", true, "", 2, ""},
        {"a  b", true, "a", 1, " b"},       // one separator goes, the others stay
        {"in\tchest", true, "in", 1, "chest"},
        // A count beyond 16 bits must not wrap round to a small one.
        {"65537.guard", true, "guard", 32767, ""},
        {"", false, "", 0, ""},
        {" x", false, "", 0, " x"},        // no first word: the argument stays
    };
    // One session serves all the cases, since set_argument replaces whatever the case before left
    // over.
    walk_session walk(area);
    for (const target_case& c : cases) {
        walk.set_argument(c.argument);
        std::optional<walk_session::target_spec> t = walk.parse_target();
        ASSERT_EQ(t.has_value(), c.found) << c.argument;
        if (t) {
            EXPECT_EQ(t->keyword, c.keyword) << c.argument;
            EXPECT_EQ(t->count, c.count) << c.argument;
        }
        // Checked whether or not a target was found, because parsing consumes the argument: after
        // "3.sword rest" only "rest" may remain for the command, while " x" must be left
        // untouched.
        EXPECT_EQ(walk.argument, c.rest) << c.argument;
    }
}

TEST_F(walk_test, keyword_match_wants_a_whole_word_and_lower_case_keywords) {
    struct match_case {
        const char* names;
        const char* keyword;
        bool match;
    };
    // Only the names are lowered before comparing, so "Town Guard" holds "guard" but "town guard"
    // does not hold "Guard". Either side may be null, which counts as no match.
    const match_case cases[] = {
        {"Town Guard", "guard", true},
        {"town guard", "town", true},
        {"town guard", "Guard", false},
        {"townguard", "guard", false},
        {"guardian", "guard", false},
        {"town  guard", "guard", true},
        {nullptr, "guard", false},
        {"town guard", nullptr, false},
    };
    for (const match_case& c : cases)
        EXPECT_EQ(names_hold(c.names, c.keyword), c.match)
            << (c.names ? c.names : "(null)") << " / " << (c.keyword ? c.keyword : "(null)");
}

TEST_F(walk_test, the_finders_count_through_the_placements_in_reset_order) {
    load(walk_area_text);
    room_class* gate = area.find_room(3000);
    room_class* roof = area.find_room(3003);
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(roof, nullptr);

    walk_session walk(area);
    struct find_case {
        const char* keyword;
        int count;
        int mob_vnum;   // 0: none
        int count_after;
    };
    // Each match takes one off the count, and the mobile that brings it to 0 is returned. Asking
    // for the third guard passes two and leaves 1, and that remainder is what lets a search go on
    // into the objects. A keyword that matches no mobile leaves the count as it was.
    const find_case mobs[] = {
        {"guard", 1, 3000, 0},
        {"guard", 2, 3001, 0},
        {"guard", 3, 0, 1},    // two matches counted, none left to take
        {"captain", 1, 3001, 0},
        {"badge", 1, 0, 1},    // objects are not mobiles
    };
    for (const find_case& c : mobs) {
        // Built anew for each case because the finder writes the remaining count back into it.
        walk_session::target_spec t{c.keyword, c.count};
        mob_class* m = walk.find_room_mobile(t, gate);
        EXPECT_EQ(m ? m->vnum : 0, c.mob_vnum) << c.keyword << " " << c.count;
        EXPECT_EQ(t.count, c.count_after) << c.keyword << " " << c.count;
    }

    // The badge answers to "guard" too. Starting at 1 here is the same as arriving with the
    // remainder of "3.guard" once the mobiles have been searched.
    walk_session::target_spec badge{"guard", 1};
    obj_class* o = walk.find_room_object(badge, gate);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->vnum, 3000);
    walk_session::target_spec second{"plaque", 2};
    EXPECT_EQ(walk.find_room_object(second, gate), nullptr);   // the sign's extra description is not a name

    // The placement of a mobile the area lacks is passed over.
    walk_session::target_spec sentry{"sentry", 1};
    mob_class* s = walk.find_room_mobile(sentry, roof);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->vnum, 3009);
}

TEST_F(walk_test, set_room_defaults_gives_title_and_description) {
    area.number = 30;
    room_class* r = &area.create_room(30);
    set_room_defaults(*r);
    EXPECT_EQ(r->title, std::string("A Room"));
    EXPECT_EQ(r->description, std::string("You see an empty room."));
    area.remove(*r);
}

// ---- the command line inside the mode ----

TEST_F(walk_test, up_recalls_the_lines_typed_earlier_in_this_walk) {
    load(walk_area_text);
    // Two lines are entered, so the first Up brings back "north" and the second "help goto", which
    // Enter then runs again. The snapshot is taken at the prompt that follows.
    headless_start(typed("help goto") + " Enter " + typed("north") + " Enter Up Up Enter Snap EOF");
    walk_through(area);
    EXPECT_EQ(headless_keys_left(), 0);
    const std::string screen = headless_snapshot(0);
    // The expected end of the screen: the prompt with the recalled line after it, its output, an
    // empty row and the next prompt. The newline in front makes sure that the first prompt starts
    // a row. The last prompt goes without its blank, which the snapshot does not keep.
    const std::string tail = "\n" + walk_prompt + "help goto\n" + goto_help + "\n\n" +
                             walk_prompt.substr(0, walk_prompt.size() - 1);
    ASSERT_GE(screen.size(), tail.size());
    std::string end = screen;
    while (!end.empty() && end.back() == '\n') end.pop_back();
    // Only the end is compared, so the test does not depend on how much of the earlier output is
    // still on the screen.
    EXPECT_EQ(end.substr(end.size() - tail.size()), tail) << end;
}
