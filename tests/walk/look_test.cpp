// Looking and moving in the walk-through: the room display, looking at
// mobiles, objects, containers, extra descriptions and directions, walking
// through exits with the door report, and goto by vnum or by mobile.
#include "walk/walk.h"
#include "walk_fixture.h"

namespace {

// The whole text the screen shows for room 3002, without a newline at the end because the tests
// compare complete strings. The order matters as much as the words: title row, exits, description,
// then one row for each thing in the room with its prefixes ahead of it. The moving cases put a
// door report straight in front of this text.
const std::string loft_room =
    " [3002] The Loft <forest>\n"
    "[Exits: up down]\n"
    "A dusty loft.\n"
    "(Red Aura) A fiend lurks.\n"
    "A rogue lurks.\n"
    "A friar prays.\n"
    "(Blue Aura) A saint glows.\n"
    "(Invis) (Hide) (Translucent) (Pink Aura) A ghost drifts.\n"
    "(Blue Aura) (White Aura) (Black Aura) A wraith hovers.";

// Room 3003 holds one object and one mobile whose records the area lacks. Their rows stand where
// the real rows would, so the missing object 3998 comes ahead of the trinket and the missing
// mobile 3999 comes after the sentry.
const std::string roof_room =
    " [3003] The Roof [SAFE] <air>\n"
    "[Exits: none]\n"
    "Open sky above.\n"
    "(Object #3998 - Not in Area)\n"
    "(Invis) (Red Aura) (Magical) (Glowing) (Humming) (Poisoned) A trinket is here.\n"
    "A smith hammers away.\n"
    "A sentry keeps watch.\n"
    "(Mobile #3999 - Not in Area)";

// The common start of the report on passing a door. It ends in a blank so that a case can append
// the type name, then the row about the reset, then the display of the room that was entered.
const std::string door = "* You just passed through a door of type ";

// Gives each test here an area that is already loaded. Tests that need an empty area use walk_test
// directly and call load themselves when they want one.
class look_test : public walk_test {
protected:
    void SetUp() override {
        // Overriding SetUp replaces the base version, so it has to be called by hand, and before
        // load, which relies on the fixture being ready.
        walk_test::SetUp();
        load(walk_area_text);
    }
};

// The lines are typed one after another in the same walk, and expected holds only what the last
// one prints. The earlier ones just bring the walk to the right place: {"n", "look"} checks the
// hall's display and leaves out the door report of the move.
struct transcript_case {
    const char* name;
    std::vector<std::string> lines;   // the last one is checked
    std::string expected;
};

}  // namespace

TEST_F(look_test, room_display) {
    // The display is reached in two ways, by look and by arriving through goto, and both must give
    // the same kind of text. The last case shows that look describes the room moved to and not the
    // one the walk began in.
    const transcript_case cases[] = {
        {"flags, sector, exits, objects then mobiles", {"look"}, gate_room},
        {"up and down only, auras at the thresholds, affect prefixes", {"goto 3002"}, loft_room},
        {"no exit, records the area lacks, object prefixes", {"goto 3003"}, roof_room},
        {"the room shown after a move", {"n", "look"}, hall_room},
    };
    // A walk begins in the gate room again for each case, so what one case does to the current
    // room cannot reach the next. Here the case after "goto 3003" starts with "n", which would
    // fail from the roof because it has no exits.
    for (const transcript_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(walk_output(c.lines), c.expected);
    }
}

TEST_F(look_test, looking_at_things) {
    // One count is used up across mobiles and then objects. For "3.guard" the two guards in the
    // gate room use up two, leaving 1, and the badge takes it; "4.guard" still has 1 left after
    // the badge, so nothing is found. Extra descriptions and directions are matched without a
    // count.
    const transcript_case cases[] = {
        {"a mobile", {"look guard"},
         "He looks bored.\n"
         "A town guard is in perfect health.\n"
         "\n"
         "You peek at the inventory:\n"
         "     Nothing."},
        {"the second mobile", {"l 2.guard"},
         "A scar crosses his face.\n"
         "The captain of the guard is in perfect health.\n"
         "\n"
         "You peek at the inventory:\n"
         "     Nothing."},
        {"the count runs on from the mobiles into the objects", {"look 3.guard"},
         "A guard badge glints here."},
        {"past the last match", {"look 4.guard"}, "You do not see that here."},
        {"a keyword in capitals matches no name", {"look Guard"}, "You do not see that here."},
        {"N is neither a name nor a direction", {"look N"}, "You do not see that here."},
        {"an object", {"look sign"}, "A wooden sign hangs here."},
        {"extra description ahead of a later object's names", {"look plaque"},
         "The plaque reads: WELCOME."},
        {"the count plays no part in extra descriptions", {"look 2.plaque"},
         "The plaque reads: WELCOME."},
        {"the second keyword of an extra description", {"look brass"}, "The plaque reads: WELCOME."},
        {"room extra description", {"look mural"}, "A faded mural of the founders."},
        // The file gives the exit an empty description.
        {"direction without a description, leading somewhere", {"look north"},
         "Nothing special there."},
        {"no exit at all", {"look s"}, "Nothing special there."},
        {"exit with a description and no destination", {"look w"}, "A wall of ivy."},
        {"direction words are lower case only", {"look West"}, "You do not see that here."},
        {"exit description in another room", {"n", "look north"}, "A dark corridor."},
        {"mobile with worn objects and no inventory", {"goto 3003", "look smith"},
         "Soot covers his apron.\n"
         "The smith is in perfect health.\n"
         "\n"
         "The smith is using:\n"
         "<Worn - Wielded>        a heavy hammer\n"
         "<Worn - Body>           a leather apron\n"
         "\n"
         "You peek at the inventory:\n"
         "     Nothing."},
        {"inventory, one object the area lacks", {"n", "look porter"},
         "He carries what he is given.\n"
         "The porter is in perfect health.\n"
         "\n"
         "You peek at the inventory:\n"
         "a gold coin\n"
         "(Object #3997 - Not in Area)"},
        {"what the mobiles carry is not in the room", {"n", "look coin"},
         "You do not see that here."},
    };
    for (const transcript_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(walk_output(c.lines), c.expected);
    }
}

TEST_F(look_test, looking_into_things) {
    // Parsing the word "in" removes just one separator. After "in  chest" the argument is
    // therefore " chest", which has no first word, and the answer is the same as for "look in"
    // alone. The bracketed state words appear only for some objects: the badge and the sack print
    // none.
    const transcript_case cases[] = {
        {"in without a word", {"look in"}, "Look in what?"},
        {"in followed by two blanks: the next word is empty", {"look in  chest"}, "Look in what?"},
        {"nothing of that name", {"look in chest"}, "You do not see that here."},
        {"a non-container, empty", {"look in badge"}, "A guard badge contains:\n     Nothing."},
        {"a container with an object the area lacks", {"n", "look in chest"},
         "A wooden chest contains: (Closeable, Not Pickproof, Closed, Not Locked)\n"
         "a gold coin\n"
         "(Object #3997 - Not in Area)"},
        {"the other state words, through i", {"n", "look i strongbox"},
         "A strongbox contains: (Not Closeable, Pickproof, Open, Locked)\n"
         "     Nothing."},
        {"IN in capitals", {"n", "look IN sack"},
         "A sack contains:\n"
         "(Invis) (Red Aura) (Magical) (Glowing) (Humming) (Poisoned) a cursed trinket"},
        {"mobiles are not containers", {"n", "look in porter"}, "You do not see that here."},
    };
    for (const transcript_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(walk_output(c.lines), c.expected);
    }
    // The capital letter was printed, not stored.
    obj_class* chest = area.find_obj(3001);
    // The walks above worked on this same area object, so a capital written into the record while
    // printing would still be there. The pointer is checked with ASSERT because the next line
    // reads through it.
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->short_desc, std::string("a wooden chest"));
}

TEST_F(look_test, moving) {
    // The report names the type of the door and the state given by a reset on the side being left.
    // Going north from the gate finds Closed, while coming back south finds no reset. Neither
    // Closed nor Locked stops the move: in both cases the display of the next room follows.
    const transcript_case cases[] = {
        {"a door reset on this side", {"north"},
         door + "Door.\n* It had been reset to Closed.\n" + hall_room},
        {"the reset on the far side does not count", {"n", "south"},
         door + "Pickproof Door.\n* It had not been reset to anything.\n" + gate_room},
        {"locked", {"n", "e"}, door + "Door.\n* It had been reset to Locked.\n" + loft_room},
        {"open", {"n", "d"}, door + "Door.\n* It had been reset to Open.\n" + loft_room},
        {"no door", {"goto 3002", "u"}, roof_room},
        {"an exit to a room the area lacks", {"east"}, "Can't go there, Room #3099 not in area."},
        {"an exit with only a description", {"w"}, "Alas, you cannot go that way."},
        {"no exit", {"up"}, "Alas, you cannot go that way."},
        {"a failed move stays", {"e", "w", "s", "look"}, gate_room},
    };
    for (const transcript_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(walk_output(c.lines), c.expected);
    }
}

TEST_F(look_test, going_to_a_room_or_a_mobile) {
    // An argument made of digits alone is taken as a room vnum; one other character turns it into
    // a mobile's name, so "3001x" leads to the roof, where a mobile bears that name. The pedlar is
    // found by name, but his reset points to room 3098, which the area lacks, and that gives a
    // message of its own.
    const transcript_case cases[] = {
        {"digits: a room vnum", {"goto 3001"}, hall_room},
        {"letters after the digits: a mobile's name", {"goto 3001x"}, roof_room},
        {"a trailing blank makes it a name", {"goto 3001 "}, "No such location."},
        {"no argument", {"goto"}, "Goto where?"},
        {"a vnum no room has", {"goto 3050"}, "No such location."},
        // 68536 is 3000 in 16 bits; a vnum that large names no room.
        {"a number beyond 16 bits does not wrap", {"goto 68536"}, "No such location."},
        {"a mobile placed nowhere in the area", {"goto pedlar"}, "Room #3098 is not in this area."},
        {"a name no placement has", {"goto dragon"}, "No such location."},
        {"count over all placements", {"goto 2.guard"}, gate_room},
        {"the room stays after goto fails", {"n", "goto 3050", "look"}, hall_room},
        {"the new room stays current", {"g smith", "look"}, roof_room},
    };
    for (const transcript_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(walk_output(c.lines), c.expected);
    }
}

TEST_F(look_test, worn_objects_start_at_column_25_but_never_over_the_location) {
    // Location names that end the text in column 24 and in column 25.
    put_list_file("WEARLOC.LST", "Around The Neck~ 5\nLeft Ring Finger~ 16\nEND~\n");
    // The list file is replaced before the walk so that the new names are the ones printed. "<Worn
    // - Around The Neck>" is 8 + 15 + 1 = 24 characters, so the object follows at once in column
    // 25. "<Worn - Left Ring Finger>" is 25 long, already past that column, so a single blank
    // parts the two.
    EXPECT_EQ(walk_output({"goto 3003", "look smith"}),
              "Soot covers his apron.\n"
              "The smith is in perfect health.\n"
              "\n"
              "The smith is using:\n"
              "<Worn - Left Ring Finger> a heavy hammer\n"
              "<Worn - Around The Neck>a leather apron\n"
              "\n"
              "You peek at the inventory:\n"
              "     Nothing.");
}

TEST_F(look_test, absent_texts_have_their_stand_ins) {
    mob_class* mob = &area.create_mob(30);   // every text null
    obj_class* obj = &area.create_obj(30);
    room_class* room = &area.create_room(30);
    reset_class* m = &area.add_reset('M');   // at the tail of the mobile resets
    m->arg1 = mob->vnum;
    m->arg3 = room->vnum;
    // This reset names no mobile; it belongs to the M reset it follows. Adding another M in
    // between would hand the object to a different mobile. Here arg3 is the wear location, and 0
    // prints as Light, whereas in the M and O resets arg3 is the room.
    reset_class* e = &area.add_reset('E');   // right after it
    e->arg1 = obj->vnum;
    e->arg3 = 0;
    reset_class* o = &area.add_reset('O');
    o->arg1 = obj->vnum;
    o->arg3 = room->vnum;
    // Names are the only texts filled in, because look finds mobiles and objects by keyword and
    // could not reach these two without them.
    mob->names = std::string("blank");
    obj->names = std::string("thing");

    // create_room picks the vnum, so the typed lines and the expected texts are built from it
    // instead of holding a fixed number.
    const int room_vnum = room->vnum;
    // A missing room description leaves an empty row. The two equal rows after it are the object
    // and then the mobile, each without a long description.
    const transcript_case cases[] = {
        {"room", {"goto " + std::to_string(room_vnum)},
         " [" + std::to_string(room_vnum) + "] *No Title* <city>\n"
         "[Exits: none]\n"
         "\n"
         "*No Long Description*\n"
         "*No Long Description*"},
        {"mobile", {"goto " + std::to_string(room_vnum), "look blank"},
         "*No Mob Look Description*\n"
         "*No Short Description* is in perfect health.\n"
         "\n"
         "*No Short Description* is using:\n"
         "<Worn - Light>          *No Short Description\n"
         "\n"
         "You peek at the inventory:\n"
         "     Nothing."},
        {"object", {"goto " + std::to_string(room_vnum), "look thing"}, "*No Long Description*"},
        {"container", {"goto " + std::to_string(room_vnum), "look in thing"},
         "*No Short Description* contains:\n     Nothing."},
        {"direction", {"goto " + std::to_string(room_vnum), "look d"}, "Nothing special there."},
    };
    for (const transcript_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(walk_output(c.lines), c.expected);
    }
}

TEST_F(look_test, a_missing_list_file_is_named_in_place_of_the_names) {
    std::filesystem::remove("RFLAGS.LST");
    std::filesystem::remove("SECTORS.LST");
    // The messages take the places of the flag names and the sector name in the title row.
    // Together that makes 95 characters, so 80 stand on row 1 and 15 on row 2. The break falls
    // inside "couldn't", not at a blank, so joining the two rows gives the text back unchanged.
    const std::string first =
        " [3000] The Gate *File 'rflags.lst' couldn't be opened* *File 'sectors.lst' couldn't be opened*";
    const std::string out = walk_output({"look"});
    EXPECT_EQ(screen_row(out, 1) + screen_row(out, 2), first);   // wrapped at column 80
    EXPECT_EQ(screen_row(out, 3), "[Exits: north east]");
}

// Area texts hold tabs (maps, signs): the transcript moves to the next stop
// of eight columns as a terminal does, and near the right edge to column 80.
TEST_F(look_test, tabs_move_to_the_next_stop_of_eight_columns) {
    room_class* room = &area.create_room(30);
    room->title = std::string("Vista\tof Tabs");
    // Each row tries another distance to the stop: from column 1 the tab fills 8 cells, after 7
    // characters 1, and after 8 characters 8 again. After 76 dashes the next stop would be column
    // 81, so the tab ends at column 80; the first z goes there and the second wraps to the next
    // row.
    room->description = std::string("\tBEHOLD\n1234567\tx\n12345678\ty\n") + std::string(76, '-') + "\tzz";
    obj_class* obj = &area.create_obj(30);
    obj->names = std::string("sign");
    obj->long_desc = std::string("A\tsign.");
    reset_class* o = &area.add_reset('O');
    o->arg1 = obj->vnum;
    o->arg3 = room->vnum;
    const std::string goto_line = "goto " + std::to_string(room->vnum);
    // The title begins after the 8 columns of " [vnum] ", so Vista ends in column 13 and the tab
    // adds 3 blanks to reach column 17. Stops are counted from the left edge of the screen and not
    // from the start of the title.
    const transcript_case cases[] = {
        {"room display", {goto_line},
         " [" + std::to_string(room->vnum) + "] Vista   of Tabs <city>\n"
         "[Exits: none]\n"
         "        BEHOLD\n"
         "1234567 x\n"
         "12345678        y\n" +
             std::string(76, '-') + "   z\n"
             "z\n"
             "A       sign."},
        {"look at an object", {goto_line, "look sign"}, "A       sign."},
    };
    for (const transcript_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(walk_output(c.lines), c.expected);
    }
}
