// A load and a save give the game back what it read: strings to the byte,
// the resets in their order with the builder's comments among them, what
// stood after the end block, and the lines of mobiles that share a vnum.
#include <gtest/gtest.h>

#include <string>

#include "area/reader.h"
#include "area/writer.h"

namespace {

std::string crlf(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

class fidelity : public ::testing::Test {
protected:
    area_class area;
    spell_table spells;   // none: no spell slots below

    void SetUp() override { area.clear_area(); }
    void TearDown() override { area.clear_area(); }

    void load(const std::string& text) {
        area.clear_area();
        text_input in(text);
        read_result r = read_area_contents(area, in);
        ASSERT_TRUE(r.ok) << r.message << " at line " << r.line;
    }
    std::string saved() const { return area.area_text(spells); }
};

// Strings whose blanks and line ends before the '~' differ from what the
// writer gives each field, in a file otherwise in the writer's own form.
const std::string odd_strings =
    "\n#AREA {5 10} Someone  The Gate ~\n"
    "\n\n#MOBILES\n"
    "#1200\nguard ~\nthe guard~\nA guard stands here.  \n\n~\nHe looks bored.\n\n\n~\n"
    "0 0 0 S\n1 0 0 0d0+0 0d0+0\n0 0\n8 Human~ 1\n"
    "#0\n\n\n#OBJECTS\n"
    "#1201\nsword~\na sword \n~\nA sword lies here.\n~\n~\n5 0 1\n0~ 0~ 0~ 0~\n1 1000 0\n"
    "E\nsword \t~\nSharp.~\n"
    "#0\n\n\n#ROOMS\n"
    "#1200\nThe Gate ~\nA gate.\n   \n~\n12 0 1\n"
    "D0\nNorth.~\ndoor ~\n1 0 1201\nD2\n\n~\n~\n0 0 1202\n"
    "E\nsign~\nRead me.\n\n~\nS\n"
    "#0\n\n\n#RESETS\nS\n\n\n#SHOPS\n0\n\n\n#SPECIALS\nS\n\n#$\n\n";

TEST_F(fidelity, UneditedStringsKeepTheirBlanksAndLineEndsAndShowWithoutThem) {
    for (const std::string& file : {odd_strings, crlf(odd_strings)}) {
        load(file);
        EXPECT_EQ(saved(), file);
        // The editors see the texts without what stood before the '~'.
        const mob_class* m = find_mob(1200);
        EXPECT_EQ(m->names, "guard");
        EXPECT_EQ(m->long_desc, "A guard stands here.");
        EXPECT_EQ(m->look_desc, "He looks bored.");
        const obj_class* o = find_obj(1201);
        EXPECT_EQ(o->short_desc, "a sword");
        EXPECT_EQ(o->extra_descs->keywords, "sword");
        const room_class* r = find_room(1200);
        EXPECT_EQ(r->title, "The Gate");
        EXPECT_EQ(r->description, "A gate.");
        EXPECT_EQ(r->exits[0].keywords, "door");
        EXPECT_EQ(r->extra_descs->description, "Read me.");
        EXPECT_EQ(area.area_string, "{5 10} Someone  The Gate");
    }
}

TEST_F(fidelity, AnEditedStringTakesTheFieldsUsualEndingAndTheSameTextKeepsItsOwn) {
    load(odd_strings);
    mob_class* m = find_mob(1200);
    m->look_desc = std::string("He looks awake.");   // edited
    m->names = std::string("guard");                 // set to the text it showed
    room_class* r = find_room(1200);
    r->title = std::string("The Old Gate");
    r->exits[0].keywords = opt_string(*r->exits[0].keywords);
    const std::string t = saved();
    EXPECT_NE(t.find("#1200\nguard ~\n"), std::string::npos) << t;
    EXPECT_NE(t.find("\nHe looks awake.\n~\n"), std::string::npos) << t;
    EXPECT_NE(t.find("#1200\nThe Old Gate~\nA gate.\n   \n~\n"), std::string::npos) << t;
    EXPECT_NE(t.find("North.~\ndoor ~\n"), std::string::npos) << t;
}

}  // namespace
