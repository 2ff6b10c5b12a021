// Text on its way to a terminal line: control bytes become escapes, all
// other text stays as it is.
#include <gtest/gtest.h>

#include <string>

#include "platform/printable.h"

TEST(EscapeControls, ShowsEveryControlByteAndKeepsOtherText) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"midgaard.are", "midgaard.are"},
        {"", ""},
        {"a\x1b[2Jb", "a\\x1b[2Jb"},              // Esc: clear the screen
        {std::string("n\0l", 3), "n\\x00l"},        // NUL
        {"tab\there\r\n", "tab\\x09here\\x0d\\x0a"},
        {"del\x7f", "del\\x7f"},
        {"\x9b" "31m", "\\x9b31m"},                 // a lone C1 byte: CSI
        {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},        // CSI as a UTF-8 character
        {"\xc2\x85", "\\xc2\\x85"},                 // NEL
        // UTF-8 characters whose later bytes lie in 0x80..0x9f stay whole.
        {"\xc4\x81 \xd0\x90 \xe2\x80\x9c", "\xc4\x81 \xd0\x90 \xe2\x80\x9c"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"caf\xe9", "caf\xe9"},                     // Latin-1 text is no control
        {"\xc0\x9b", "\xc0\\x9b"},                  // an over-long form is no character
        {"cut \xe2\x80", "cut \xe2\\x80"},          // nor is a character cut short
        {"back\\slash", "back\\slash"},
    };
    for (const auto& c : cases) EXPECT_EQ(escape_controls(c.text), c.shown) << c.shown;
}
