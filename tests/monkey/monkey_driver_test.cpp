// The driver's own failure reports: a program that ends the process during
// a run, or that cannot be led out, fails the run instead of passing it by.
#include <gtest/gtest.h>

#include "monkey/monkey_driver.h"
#include "platform/screen.h"

namespace {

TEST(MonkeyDriver, AProgramThatEndsTheProcessFailsTheRunWhateverItsStatus) {
    EXPECT_EXIT(
        {
            monkey_driver monkey(42, 100);
            headless_start();
            monkey.attach();
            for (int i = 0; i < 10; ++i) key_read();
            platform_exit(0);
        },
        ::testing::ExitedWithCode(4), "program ended the process during the run\nmonkey seed 42: [0-9]+ random");
}

TEST(MonkeyDriver, AScreenThatNeverLetsGoIsReportedWithItsSeed) {
    EXPECT_EXIT(
        {
            monkey_driver monkey(7, 50);
            headless_start();
            monkey.attach();
            con_write("a screen that ignores every key");
            for (;;) key_read();
        },
        ::testing::ExitedWithCode(1),
        "did not leave after 3000 keys\nmonkey seed 7: 5[0-9] random key presses, 3000 to leave(.|\n)*"
        "a screen that ignores every key");
}

}  // namespace
