// The object form: its layout with applies and extra descriptions, and what
// its keys do to the object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "records_fixture.h"
#include "editors/area_files.h"
#include "format/primitives.h"
#include "editors/record_text.h"

namespace {

using obj_form = records_test;

obj_class* sample_obj(area_class& area) {
    auto* o = &area.add_obj(3010);
    o->names = "bag";
    o->short_desc = "a bag";
    o->long_desc = "A bag lies here.";
    o->item_type = 15;
    o->weight = 12;
    o->applies.push_back({1, 2});
    o->applies.push_back({18, -1});
    o->extra_descs.emplace_back().keywords = "bag leather";
    o->extra_descs.emplace_back().keywords = "seam";
    return o;
}

}  // namespace

TEST_F(obj_form, GoldenScreen) {
    obj_class* o = sample_obj(area);
    int result = 9;
    run_keys("Snap Esc", [&] { result = edit_object(area, *o); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(headless_screen(), blank_text);

    screen_layout text{
        {1, {{63, "'*' to Delete"}}},
        {2, {{1, "Vnum: 3010"}}},
        {4, {{1, "1. Names: bag"}}},
        {6, {{1, "2. Short Description: a bag"}}},
        {8, {{1, "3. Long Description:"}}},
        {9, {{1, "A bag lies here."}}},
        {11, {{1, "4. Item Type: Container"}, {41, "5. Weight: 12"}}},
        {12, {{1, "Values: capacity 0"}}},
        {13, {{1, "6. Flags"}, {27, "7. Wear Flags"}, {54, "8. Values"}}},
        {14, {{1, "Flags:  (None)"}}},
        {15, {{1, "Wear:   Take"}}},
        {16, {{1, "9. Applies"}, {41, "0. Extra Descriptions"}}},
        {17, {{1, "Strength by 2"}, {41, "bag leather"}}},
        {18, {{1, "Hit Roll by -1"}, {41, "seam"}}},
    };
    EXPECT_EQ(headless_snapshot(0), text_screen(text));

    screen_layout attrs{
        {1, {{63, "3b" + std::string(16, '3')}}},
        {2, {{1, "33333"}, {7, "fffffff"}}},
        {4, {{1, "bb3333333"}, {11, std::string(70, 'f')}}},
        {6, {{1, "bb" + std::string(19, '3')}, {23, std::string(58, 'f')}}},
        {8, {{1, "bb" + std::string(18, '3')}}},
        {9, {{1, std::string(80, 'f')}}},
        {10, {{1, std::string(80, 'f')}}},
        {11, {{1, "bb" + std::string(11, '3')}, {15, std::string(25, 'f')}, {41, "bb33333333"},
              {52, "ffffff"}}},
        {12, {{1, "3333333"}, {9, std::string(72, 'f')}}},
        {13, {{1, "bb333333"}, {27, "bb" + std::string(11, '3')}, {54, "bb3333333"}}},
        {14, {{1, "333333"}, {9, std::string(72, 'f')}}},
        {15, {{1, "33333"}, {9, std::string(72, 'f')}}},
        {16, {{1, "bb" + std::string(38, '3')}, {41, "bb" + std::string(38, '3')}}},
        {17, {{1, std::string(39, 'f')}, {41, std::string(40, 'f')}}},
        {18, {{1, std::string(39, 'f')}, {41, std::string(40, 'f')}}},
    };
    EXPECT_EQ(headless_snapshot_attrs(0), attr_screen(attrs));
}

TEST_F(obj_form, KeysEditTheirFields) {
    obj_class* o = sample_obj(area);
    int result = 9;
    // Type picker (Esc keeps it), weight, the two flag pickers, then "*".
    run_keys("4 Esc 5 \"250\" Enter 6 Enter Esc 7 Enter Esc *", [&] { result = edit_object(area, *o); });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(area.objs.front(), o);   // the list deletes, not the form
    EXPECT_EQ(o->item_type, 15);
    EXPECT_EQ(o->weight, 250);
    EXPECT_EQ(o->flags, 1u);
    EXPECT_EQ(o->wear_flags, 0u);   // the default Take bit toggled off
    run_keys("4 PgUp PgUp Enter 5 \"12345\" Enter Esc", [&] { edit_object(area, *o); });
    EXPECT_EQ(o->item_type, 1);   // first entry of itypes.lst: Light
    EXPECT_EQ(o->weight, 1234);   // four digits at most
}

TEST_F(obj_form, DeletedAppliesAndDescriptionsLeaveTheirRows) {
    obj_class* o = sample_obj(area);
    // "9" opens the applies list; Down Enter opens the second apply, "*"
    // deletes it; Esc leaves the list. The rows below are repainted.
    run_keys("9 Down Enter * Esc Snap Esc", [&] { edit_object(area, *o); });
    ASSERT_FALSE(o->applies.empty());
    EXPECT_EQ(o->applies.size(), 1u);
    std::string screen = headless_snapshot(0);
    EXPECT_EQ(screen_row(screen, 17).substr(0, 13), "Strength by 2");
    EXPECT_EQ(screen_row(screen, 18), std::string(40, ' ') + "seam");
}

TEST_F(obj_form, ChangingTheItemTypeKeepsTheValues) {
    auto* key = &area.add_obj(3011);
    key->short_desc = "a brass key";
    obj_class* o = &area.add_obj(3012);   // a new weapon, values 0
    o->values[1] = 5;      // minimum damage
    o->values[2] = 3011;   // maximum damage
    // Type 5 -> 15 (Weapon is entry 4 of itypes.lst, Container entry 10).
    run_keys("4 Down Down Down Down Down Down Enter 8 Snap Esc Esc",
             [&] { edit_object(area, *o); });
    EXPECT_EQ(o->item_type, 15);
    std::string screen = headless_snapshot(0);
    EXPECT_NE(screen_row(screen, 11).find("2. Closeable? Yes"), std::string::npos) << screen;
    EXPECT_NE(screen_row(screen, 12).find("3. Closed? Yes"), std::string::npos);
    EXPECT_NE(screen_row(screen, 15).find("6. Key: #3011: a brass key"), std::string::npos);
    EXPECT_EQ(o->values[1], 5);
    EXPECT_EQ(o->values[2], 3011);
}

TEST_F(obj_form, TextKeysEditTheirFieldsOnOneLine) {
    struct text_case {
        const char* key;
        const char* title;
        file_string obj_class::*field;
    };
    const text_case cases[] = {
        {"1", "Editting Names...", &obj_class::names},
        {"2", "Editting Short Description...", &obj_class::short_desc},
        {"3", "Editting Long Description...", &obj_class::long_desc},
    };
    for (const text_case& c : cases) {
        auto* o = &area.add_obj(3011);
        run_keys(std::string(c.key) + " \"a\" Enter \"b\" Snap Esc Snap Esc", [&] { edit_object(area, *o); });
        EXPECT_EQ(o->*c.field, "ab") << c.key;
        EXPECT_NE(headless_snapshot(0).find(c.title), std::string::npos) << headless_snapshot(0);
        EXPECT_NE(headless_snapshot(1).find("ab"), std::string::npos) << headless_snapshot(1);
        area.remove(*o);
    }
}

// The code byte of an extended key is not a key of its own, even when it
// equals a hot key of the form (Alt-N sends 49, the "1" of the names).
TEST_F(obj_form, ExtendedKeysWithTheCodesOfHotKeysDoNothing) {
    obj_class* o = sample_obj(area);
    int result = 9;
    run_keys(extended_keys_with_codes("*1234567890\x1b") + "Snap Esc", [&] { result = edit_object(area, *o); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(o->names, "bag");
    EXPECT_EQ(o->short_desc, "a bag");
    EXPECT_EQ(o->long_desc, "A bag lies here.");
    EXPECT_EQ(o->item_type, 15);
    EXPECT_EQ(o->weight, 12);
    EXPECT_EQ(o->flags, 0u);
    EXPECT_EQ(o->wear_flags, 1u);
    ASSERT_FALSE(o->applies.empty());
    EXPECT_EQ(o->applies.size(), 2u);
    ASSERT_FALSE(o->extra_descs.empty());
    EXPECT_EQ(o->extra_descs.size(), 2u);
    EXPECT_EQ(headless_snapshot(0).find("╔"), std::string::npos);   // no sub-window
}

// The keys that open each number field and picker of the value form of an
// item type and leave it at once, ending with the key that closes the form
// or the notice. Left out: the toggles. The coins field is in: a file's
// count below 0 (redferne.are has -100) must survive being opened.
std::string value_form_fields(int type) {
    switch (type) {
    case 20: return "1 Esc 1 Enter Esc";
    case 1: case 9: case 19: return "1 Esc Esc";
    case 5: case 17: return "1 Esc 2 Esc 3 Esc Esc";
    case 15: return "1 Esc 6 Esc Esc";
    case 8: case 12: case 13: case 18: case 22: case 23: case 25: return "x";
    default: return "1 Esc 2 Esc 3 Esc 4 Esc Esc";   // spells, charges, plain values
    }
}

// Every mobile and object of every corpus area, opened in its form, each
// of its text fields opened and left at once, and the form left with Esc
// (objects through every field of their value form, applies and extra
// descriptions on the way), leaves the area as it was: the saved text is
// byte for byte the same. Real files hold what no fixture does (unresolved spell texts,
// numbers beyond the field widths, long descriptions of two lines).
TEST_F(obj_form, EveryCorpusFormLeftWithEscChangesNothing) {
    namespace fs = std::filesystem;
    const char* env = std::getenv("QM_CORPUS");
    fs::path corpus = fs::path(env && *env ? env : QM_DEFAULT_CORPUS) / "envy";
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(corpus, ec))
        if (e.path().extension() == ".are") files.push_back(e.path());
    if (files.empty()) GTEST_SKIP() << "no area corpus at " << corpus;
    std::sort(files.begin(), files.end());
    int forms = 0;
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.filename().string());
        area.clear_area();
        text_input in;
        ASSERT_TRUE(in.open(f.string()));
        ASSERT_TRUE(read_area_file(area, in).ok);
        const std::string before = area_text(area);
        for (mob_class* m : area.mobs) {
            ++forms;
            int result = 9;
            run_keys("1 Esc 2 Esc 3 Esc 0 Esc Esc", [&] { result = edit_mobile(area, *m); });
            EXPECT_EQ(result, 0);
        }
        for (obj_class* o : area.objs) {
            ++forms;
            int result = 9;
            run_keys("1 Esc 2 Esc 3 Esc 8 " + value_form_fields(o->item_type) + " 9 Esc 0 Esc Esc",
                     [&] { result = edit_object(area, *o); });
            EXPECT_EQ(result, 0);
        }
        EXPECT_EQ(area_text(area), before);
    }
    EXPECT_GT(forms, 1000);
}

// A long description of two lines (loaded files hold them) opens in an
// editor of two lines and comes back whole; Enter there adds no third line.
// A one-line text keeps the one-line field.
TEST_F(obj_form, ALongDescriptionOfSeveralLinesKeepsThemWhenItsFieldIsOpened) {
    struct field_case {
        const char* what;
        const char* old_text;
        const char* keys;   // in the text editor
        const char* stored;
        int rule_row;       // where the editor's lower rule stands
    };
    const field_case cases[] = {
        {"two lines left at once", "The wasp is here,\nthinking.", "", "The wasp is here,\nthinking.", 12},
        {"Enter adds no line", "The wasp is here,\nthinking.", "End Enter \"!\"", "The wasp is here,!\nthinking.", 12},
        {"lines may be joined", "The wasp is here,\nthinking.", "End Del", "The wasp is here,thinking.", 12},
        {"one line stays a one-line field", "A bag lies here.", "Enter \"!\"", "!A bag lies here.", 11},
    };
    for (const field_case& c : cases) {
        SCOPED_TRACE(c.what);
        obj_class* o = sample_obj(area);
        o->long_desc = c.old_text;
        run_keys(std::string("3 Snap ") + c.keys + " Esc Esc", [&] { edit_object(area, *o); });
        EXPECT_EQ(o->long_desc, c.stored);
        std::string screen = headless_snapshot(0);
        EXPECT_EQ(screen_row(screen, c.rule_row), rep("═", 80)) << screen;
        EXPECT_EQ(screen_row(screen, 10), first_line(c.old_text));
        area.remove(*o);
    }
    // The mobile form does the same.
    mob_class* m = &area.add_mob(3000);
    m->long_desc = "Lord Gith forms from a cloud.\nHe stares at you.";
    run_keys("3 Esc Esc", [&] { edit_mobile(area, *m); });
    EXPECT_EQ(m->long_desc, "Lord Gith forms from a cloud.\nHe stares at you.");
}
