// The headless backend's key source for generated runs: it is asked for
// keys only when the script is used up, and a source that gives none, or
// none at all, leaves the script to run dry as before.
#include <gtest/gtest.h>

#include "platform/screen.h"

namespace {

TEST(HeadlessRefill, TheSourceFeedsReadsOnceTheScriptIsUsedUp) {
    headless_start("a Up");
    int calls = 0;
    headless_on_dry([&calls] {
        ++calls;
        if (calls == 1) headless_push_key('x', "x");
        if (calls == 2) headless_keys("Enter EOF");
        return calls <= 2;
    });
    EXPECT_EQ(key_read(), 'a');
    EXPECT_EQ(key_read(), 0);
    EXPECT_EQ(key_read(), 72);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(key_read(), 'x');
    EXPECT_EQ(key_read(), 13);
    EXPECT_EQ(key_read(), -1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(headless_keys_read(), 6);
    // The source says it has no more: the script has run dry.
    EXPECT_EXIT(key_read(), ::testing::ExitedWithCode(1), "ran dry: a key was read after all 6");
}

TEST(HeadlessRefill, ASourceThatQueuesNothingOrIsRemovedRunsDry) {
    headless_start("");
    headless_on_dry([] { return true; });
    EXPECT_EXIT(key_read(), ::testing::ExitedWithCode(1), "ran dry");

    headless_on_dry([] {
        headless_push_key('z');
        return true;
    });
    headless_start("b");
    EXPECT_EQ(key_read(), 'b');
    EXPECT_EXIT(key_read(), ::testing::ExitedWithCode(1), "ran dry");
}

}  // namespace
