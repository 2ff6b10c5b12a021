// The applies of an object: the apply text, the list and the apply window.
#include <gtest/gtest.h>

#include <string>

#include "records_fixture.h"

namespace {

using obj_applies = records_test;

}  // namespace

TEST_F(obj_applies, ApplyText) {
    struct text_case {
        int location, modifier;
        const char* list_file;   // APPLIES.LST content; nullptr keeps the shipped one
        const char* expected;
    };
    const text_case cases[] = {
        {1, 2, nullptr, "Strength by 2"},
        {18, -3, nullptr, "Hit Roll by -3"},
        {0, 1, nullptr, "None by 1"},
        {99, 1, nullptr, "(Unknown) by 1"},
        {5, 1, "A~ 5\nB~ 5\nEND~\n", "A by 1"},        // the first entry with the code
        {5, 1, "A~ 4\nEND~\nB~ 5\n", "(Unknown) by 1"},  // nothing after END
        {5, 1, "", "(Unknown) by 1"},                   // no file
    };
    for (const text_case& c : cases) {
        if (c.list_file) put_list_file("APPLIES.LST", c.list_file);
        apply_rec a;
        a.location = c.location;
        a.modifier = c.modifier;
        EXPECT_EQ(apply_text(a), c.expected);
    }
}

TEST_F(obj_applies, NewApplyLeftAtOnceStaysWithLocation0Modifier1) {
    obj_class* o = &area.create_obj(3000);
    run_keys("C Esc Snap Esc", [&] { edit_applies(*o); });
    ASSERT_FALSE(o->applies.empty());
    EXPECT_EQ(o->applies[0].location, 0);
    EXPECT_EQ(o->applies[0].modifier, 1);
    EXPECT_EQ(o->applies.size(), 1u);
    // The list shows it as the first entry, with the bar (every reopening
    // starts on the first entry).
    std::string screen = headless_snapshot(0);
    EXPECT_EQ(framed_text(screen_row(screen, 8)), "None by 1") << screen;
}

TEST_F(obj_applies, ApplyWindowGoldenScreenAndKeys) {
    obj_class* o = &area.create_obj(3000);
    o->applies.push_back({18, -2});
    apply_rec* a = &o->applies[0];
    int result = 9;
    run_keys("Snap Up F2 x Esc", [&] { result = edit_apply(*a); });
    EXPECT_EQ(result, 0);
    screen_layout text, attrs;
    add_frame(text, attrs, 22, 9, 59, 16, '8');
    add_body(text, attrs, 24, 11, {"~1~. Apply:", "~2~. By:", "", "~*~. Delete this Apply"});
    text[11].push_back({34, "Hit Roll"});
    attrs[11].push_back({34, std::string(25, 'f')});
    text[12].push_back({31, "-2"});
    attrs[12].push_back({31, std::string(28, 'f')});
    EXPECT_EQ(headless_snapshot(0), text_screen(text));
    EXPECT_EQ(headless_snapshot_attrs(0), attr_screen(attrs));

    run_keys("2 \"-150\" Enter 1 PgUp PgUp Down Enter *", [&] { result = edit_apply(*a); });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(a->modifier, -150);
    EXPECT_EQ(a->location, 1);

    // Extended keys whose codes are the window's hot keys do nothing.
    run_keys(extended_keys_with_codes("12*\x1b") + "Snap Esc", [&] { result = edit_apply(*a); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(a->modifier, -150);
    EXPECT_EQ(a->location, 1);
    EXPECT_EQ(framed_text(screen_row(headless_snapshot(0), 11)), "1. Apply: Strength");
}

TEST_F(obj_applies, DeletingAppliesUnlinksThemIncludingTheHead) {
    obj_class* o = &area.create_obj(3000);
    for (int i = 0; i < 3; ++i) {   // three applies, modifiers 1, 2, 3
        run_keys("C 2 \"" + std::to_string(i + 1) + "\" Enter Esc Esc", [&] { edit_applies(*o); });
    }
    run_keys("Down Enter * Enter * Esc", [&] { edit_applies(*o); });
    ASSERT_FALSE(o->applies.empty());
    EXPECT_EQ(o->applies[0].modifier, 3);
    EXPECT_EQ(o->applies.size(), 1u);
}
