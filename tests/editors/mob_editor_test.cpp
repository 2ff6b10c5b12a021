// The mobile form: its layout, and what each key does to the mobile.
#include <gtest/gtest.h>

#include <string>

#include "editors/area_files.h"
#include "records_fixture.h"

namespace {

using mob_form = records_test;

mob_class* sample_mob(area_class& area) {
    auto* m = &area.add_mob(3000);
    m->names = "mayor";
    m->short_desc = "the mayor";
    m->long_desc = "The mayor walks here.\n";
    m->look_desc = "He looks busy.\nVery busy.";
    m->level = 20;
    m->alignment = -500;
    return m;
}

}  // namespace

TEST_F(mob_form, GoldenScreen) {
    mob_class* m = sample_mob(area);
    int result = 9;
    run_keys("Snap Esc", [&] { result = edit_mobile(area, *m); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(headless_screen(), blank_text);   // blanked on return

    screen_layout text{
        {1, {{50, "'!' to Copy, '*' to Delete"}}},
        {2, {{1, "Vnum: 3000"}}},
        {4, {{1, "1. Names: mayor"}}},
        {6, {{1, "2. Short Description: the mayor"}}},
        {8, {{1, "3. Long Description:"}}},
        {9, {{1, "The mayor walks here."}}},
        {11, {{1, "4. Level: 20"}, {30, "5. Alignment: -500"}, {61, "6. Sex: Male"}}},
        {13, {{1, "7. Affect Flags"}, {25, "8. Action Flags"}, {47, "R. Race: Human"}}},
        {14, {{1, "Affects: (None)"}}},
        {15, {{1, "9. Special Function: (None)"}}},
        {16, {{1, "Actions: (None)"}}},
        {17, {{1, "0. Look Description:"}}},
        {18, {{1, "He looks busy."}}},
        {19, {{1, "Very busy."}}},
    };
    EXPECT_EQ(headless_snapshot(0), text_screen(text));

    // Labels cyan with their hot keys light cyan, values white over their
    // whole fields; what no field covers keeps the blank screen's grey.
    screen_layout attrs{
        {1, {{50, "3b333333333333b33333333333" + std::string(5, '3')}}},
        {2, {{1, "33333"}, {7, "fffffff"}}},
        {4, {{1, "bb3333333"}, {11, std::string(70, 'f')}}},
        {6, {{1, "bb" + std::string(19, '3')}, {23, std::string(58, 'f')}}},
        {8, {{1, "bb" + std::string(18, '3')}}},
        {9, {{1, std::string(80, 'f')}}},
        {10, {{1, std::string(80, 'f')}}},
        {11, {{1, "bb3333333"}, {11, "ffff"}, {30, "bb33333333333"}, {44, "fffff"},
              {61, "bb33333"}, {69, "fffffff"}}},
        {13, {{1, "bb" + std::string(13, '3')}, {25, "bb" + std::string(20, '3')},
              {47, "bb333333"}, {55, "3"}, {56, std::string(25, 'f')}}},
        {14, {{1, "33333333"}, {10, std::string(71, 'f')}}},
        {15, {{1, "bb" + std::string(18, '3')}, {22, std::string(59, 'f')}}},
        {16, {{1, "33333333"}, {10, std::string(71, 'f')}}},
        {17, {{1, "bb" + std::string(18, '3')}}},
    };
    for (int y = 18; y <= 25; ++y) attrs[y].push_back({1, std::string(80, 'f')});
    EXPECT_EQ(headless_snapshot_attrs(0), attr_screen(attrs));
}

TEST_F(mob_form, RequestsAreReturnedAndNothingIsCopiedOrDeletedHere) {
    const std::pair<const char*, int> cases[] = {{"Esc", 0}, {"!", 1}, {"*", -1}, {"EOF", 0}};
    mob_class* m = sample_mob(area);
    for (const auto& [key, expected] : cases) {
        int result = 9;
        run_keys(key, [&] { result = edit_mobile(area, *m); });
        EXPECT_EQ(result, expected) << key;
        EXPECT_EQ(area.mobs.front(), m);
        EXPECT_EQ(area.mobs.size(), 1u);
    }
}

TEST_F(mob_form, AlignmentIsHeldToPlusMinus1000) {
    struct alignment_case {
        int loaded;
        const char* typed;   // key script after "5"
        int stored;
    };
    const alignment_case cases[] = {
        {0, "\"2500\" Enter", 1000},
        {0, "\"-2500\" Enter", -1000},
        {0, "\"-999\" Enter", -999},
        {0, "\"1000\" Enter", 1000},
        {1500, "Esc", 1000},     // the limit applies to what the field returns
        {-1500, "Enter", -1000},
    };
    for (const alignment_case& c : cases) {
        mob_class* m = sample_mob(area);
        m->alignment = c.loaded;
        run_keys(std::string("5 ") + c.typed + " Esc", [&] { edit_mobile(area, *m); });
        EXPECT_EQ(m->alignment, c.stored) << c.typed;
        area.remove(*m);
    }
    mob_class* m = sample_mob(area);
    m->alignment = 1500;
    run_keys("4 Enter Esc", [&] { edit_mobile(area, *m); });   // untouched until "5"
    EXPECT_EQ(m->alignment, 1500);
}

TEST_F(mob_form, SexSteppingWrapsOnlyFromTwo) {
    struct sex_case {
        int loaded;
        int presses;
        int stored;
        const char* shown;
    };
    const sex_case cases[] = {
        {1, 1, 2, "Female"}, {1, 2, 0, "None"}, {1, 3, 1, "Male"},
        {5, 1, 6, "None"},   {5, 2, 7, "None"}, {0, 1, 1, "Male"},
    };
    for (const sex_case& c : cases) {
        mob_class* m = sample_mob(area);
        m->sex = c.loaded;
        std::string keys;
        for (int i = 0; i < c.presses; ++i) keys += "6 ";
        run_keys(keys + "Snap Esc", [&] { edit_mobile(area, *m); });
        EXPECT_EQ(m->sex, c.stored) << c.loaded << " x" << c.presses;
        EXPECT_EQ(screen_row(headless_snapshot(0), 11).substr(68), c.shown);
        area.remove(*m);
    }
}

TEST_F(mob_form, SpecialFunctionNoneClearsItAndTheFormShowsNone) {
    mob_class* m = sample_mob(area);
    m->spec_fun = "spec_fido";
    // The picker opens on the current name; PgUp takes the bar to "(None)".
    run_keys("9 PgUp PgUp PgUp Enter Snap Esc", [&] { edit_mobile(area, *m); });
    EXPECT_EQ(m->spec_fun, std::nullopt);
    EXPECT_EQ(screen_row(headless_snapshot(0), 15), "9. Special Function: (None)");
}

TEST_F(mob_form, PickersAndFieldsStoreTheirResults) {
    mob_class* m = sample_mob(area);
    // Race picker has no "(None)": Esc keeps the race, Enter on the first
    // entry takes the file's first race.
    run_keys("r Esc Esc", [&] { edit_mobile(area, *m); });
    EXPECT_EQ(m->race, "Human");
    run_keys("R PgUp PgUp PgUp PgUp PgUp Enter Esc", [&] { edit_mobile(area, *m); });
    EXPECT_EQ(m->race, "human");
    // Level then Esc at once keeps the new level; flags toggle in their pickers.
    run_keys("4 \"35\" Enter 7 Enter Esc 8 Down Enter Esc Esc", [&] { edit_mobile(area, *m); });
    EXPECT_EQ(m->level, 35);
    EXPECT_EQ(m->affect_flags, 1u);
    EXPECT_EQ(m->action_flags, 2u);
    // Text fields go through the text editor.
    run_keys("1 End Bksp Bksp Bksp Bksp Bksp \"baker\" Esc 0 \"!\" Esc Esc", [&] { edit_mobile(area, *m); });
    EXPECT_EQ(m->names, "baker");
    EXPECT_EQ(m->look_desc, "!He looks busy.\nVery busy.");
}

// The text keys open the text editor under their titles, with one line for
// the names and descriptions (Enter there makes no line end) and many for
// the look description.
TEST_F(mob_form, TextKeysEditTheirFieldsWithTheirLineLimits) {
    struct text_case {
        const char* key;
        const char* title;
        file_string mob_class::*field;
        const char* stored;
    };
    const text_case cases[] = {
        {"1", "Editting Names...", &mob_class::names, "ab"},
        {"2", "Editting Short Description...", &mob_class::short_desc, "ab"},
        {"3", "Editting Long Description...", &mob_class::long_desc, "ab"},
        {"0", "Editting Look...", &mob_class::look_desc, "a\nb"},
    };
    for (const text_case& c : cases) {
        auto* m = &area.add_mob(3001);
        run_keys(std::string(c.key) + " \"a\" Enter \"b\" Snap Esc Snap Esc", [&] { edit_mobile(area, *m); });
        EXPECT_EQ(m->*c.field, c.stored) << c.key;
        EXPECT_NE(headless_snapshot(0).find(c.title), std::string::npos) << headless_snapshot(0);
        // The form shows the new text at once.
        EXPECT_NE(headless_snapshot(1).find(c.key[0] == '0' ? "\na\nb" : "ab"), std::string::npos)
            << headless_snapshot(1);
        area.remove(*m);
    }
}

// An extended key arrives as a 0 byte and its code; the code is never read
// as a key of its own, even when it equals one of the form's hot keys
// (Alt-F sends code 33, the "!" of the copy request; Ins sends 82, "R").
TEST_F(mob_form, ExtendedKeysWithTheCodesOfHotKeysDoNothing) {
    mob_class* m = sample_mob(area);
    m->spec_fun = "spec_fido";
    int result = 9;
    run_keys(extended_keys_with_codes("!*1234567890Rr\x1b") + "Snap Esc", [&] { result = edit_mobile(area, *m); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(m->names, "mayor");
    EXPECT_EQ(m->short_desc, "the mayor");
    EXPECT_EQ(m->long_desc, "The mayor walks here.\n");
    EXPECT_EQ(m->look_desc, "He looks busy.\nVery busy.");
    EXPECT_EQ(m->level, 20);
    EXPECT_EQ(m->alignment, -500);
    EXPECT_EQ(m->sex, 1);
    EXPECT_EQ(m->affect_flags, 0u);
    EXPECT_EQ(m->action_flags, 0u);
    EXPECT_EQ(m->race, "Human");
    EXPECT_EQ(m->spec_fun, "spec_fido");
    // No sub-window opened on the way: the form stands alone on the screen.
    EXPECT_EQ(screen_row(headless_snapshot(0), 15), "9. Special Function: spec_fido");
    EXPECT_EQ(headless_snapshot(0).find("╔"), std::string::npos);
}

// Opening a text field and leaving it with Esc keeps the blanks and line ends
// the file had before each '~', so the game reads the same text again.
TEST_F(mob_form, TextFieldsLeftWithEscKeepTheirEndingsFromTheFile) {
    const std::string file =
        "#AREA A~\n#MOBILES\n#3000\nmayor ~\nthe mayor  ~\nThe mayor walks here. \n\n~\n"
        "He looks busy.\nVery busy.\n\n\n~\n0 0 0 S\n20 0 0 0d0+0 0d0+0\n0 0\n8 Human~ 1\n#0\n#$\n";
    text_input in(file);
    ASSERT_TRUE(read_area_contents(area, in).ok);
    mob_class* m = area.mobs.front();
    run_keys("1 Esc 2 Esc 3 Esc 0 Esc Esc", [&] { edit_mobile(area, *m); });
    EXPECT_EQ(m->short_desc, "the mayor");
    const std::string t = area_text(area);
    EXPECT_NE(t.find("#3000\nmayor ~\nthe mayor  ~\nThe mayor walks here. \n\n~\nHe looks busy.\nVery busy.\n\n\n~\n"),
              std::string::npos)
        << t;
}
