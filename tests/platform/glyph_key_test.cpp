// The CP437 glyph tables and the decoding of terminal keys.
#include <gtest/gtest.h>

#include <curses.h>

#include <set>
#include <string>

#include "text/cp437.h"
#include "platform/key_map.h"
#include "platform/screen.h"

namespace {

// Checks the CP437 tables from byte to glyph, from glyph back to byte and from byte to plain
// ASCII, then the decoding of curses input into the bytes the program reads. The two halves meet
// at typed characters: U+00E9 must come back as byte 0x82 both from the reverse table and from
// map_terminal_key.
TEST(cp437, glyphs_the_program_draws)
{
    const struct {
        unsigned char byte;
        char32_t code;
        const char* utf8;
    } cases[] = {
        {0xC9, 0x2554, "╔"}, {0xBB, 0x2557, "╗"}, {0xC8, 0x255A, "╚"}, {0xBC, 0x255D, "╝"},
        {0xCD, 0x2550, "═"}, {0xBA, 0x2551, "║"}, {0xCC, 0x2560, "╠"}, {0xB9, 0x2563, "╣"},
        {0x18, 0x2191, "↑"}, {0x19, 0x2193, "↓"}, {0xFB, 0x221A, "√"},
        // Beyond the frames: the ends of each range and a few letters.
        {0x00, 0x0020, " "}, {0x01, 0x263A, "☺"}, {0x1F, 0x25BC, "▼"}, {0x20, 0x0020, " "},
        {'~', '~', "~"},     {0x7F, 0x2302, "⌂"}, {0x80, 0x00C7, "Ç"}, {0x82, 0x00E9, "é"},
        {0xE1, 0x00DF, "ß"}, {0xFF, 0x00A0, "\u00A0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp437_to_unicode(c.byte), c.code) << "byte " << int(c.byte);
        EXPECT_EQ(cp437_to_utf8(c.byte), c.utf8) << "byte " << int(c.byte);
    }
}

TEST(cp437, every_byte_has_its_own_printable_glyph)
{
    std::set<char32_t> seen;
    // Byte 0 is left out because it draws the same blank as 0x20 and would count as a repeat.
    for (int b = 1; b < 256; ++b) {
        const char32_t c = cp437_to_unicode(static_cast<unsigned char>(b));
        EXPECT_GE(c, 0x20u) << "byte " << b << " would reach the terminal as a control code";
        // 0x7F and the range 0x80 to 0x9F are control codes in Unicode too, so the check against
        // 0x20 alone would let them through.
        EXPECT_FALSE(c >= 0x7F && c < 0xA0) << "byte " << b;
        // insert() reports false in second when the code point is already in the set, which
        // exposes two bytes sharing a glyph.
        EXPECT_TRUE(seen.insert(c).second) << "byte " << b << " repeats a glyph";
        // Typed back, the glyph gives its byte again (control bytes excepted:
        // their pictures are typed as nothing).
        if (b >= 32) {
            EXPECT_EQ(unicode_to_cp437(c), b) << "byte " << b;
        }
    }
    EXPECT_EQ(unicode_to_cp437(0x4E2D), -1);  // a glyph CP437 does not have
}

TEST(cp437, ascii_stand_ins)
{
    // Corners and tees all become '+', while straight lines keep their direction. 0x7F becomes '?'
    // although it is below 0x80, since as plain ASCII it is the DEL control code.
    const struct {
        unsigned char byte;
        char ascii;
    } cases[] = {
        {0xC9, '+'}, {0xBB, '+'}, {0xC8, '+'}, {0xBC, '+'}, {0xCC, '+'}, {0xB9, '+'},
        {0xCD, '='}, {0xC4, '-'}, {0xBA, '|'}, {0xB3, '|'}, {0x18, '^'}, {0x19, 'v'},
        {0xFB, '*'}, {0x82, 'e'}, {0x00, ' '}, {'A', 'A'},   {0xDB, '#'}, {0x7F, '?'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cp437_to_ascii(c.byte), c.ascii) << "byte " << int(c.byte);
    // Bytes absent from the list above must still give one printable character, 32 to 126.
    for (int b = 0; b < 256; ++b) {
        const char a = cp437_to_ascii(static_cast<unsigned char>(b));
        EXPECT_TRUE(a >= 32 && a < 127) << "byte " << b;
    }
}

TEST(key_map, terminal_keys_to_bytes)
{
    const struct {
        // Curses key codes and typed characters overlap as numbers, so the code alone cannot tell
        // which one arrived.
        bool function_key;
        int code;
        // Cursor, editing and function keys give two bytes, a NUL and then a scan code, with F1 to
        // F10 as 59 to 68. They are spelled as character lists because a string literal would end
        // at its leading NUL. The typed arrow U+2191 gives nothing, although byte 0x18 draws it:
        // that byte would read as a control key.
        std::string bytes;  // empty: ignored
    } cases[] = {
        {true, KEY_UP, {'\0', 72}},     {true, KEY_DOWN, {'\0', 80}},
        {true, KEY_LEFT, {'\0', 75}},   {true, KEY_RIGHT, {'\0', 77}},
        {true, KEY_PPAGE, {'\0', 73}},  {true, KEY_A3, {'\0', 73}},
        {true, KEY_NPAGE, {'\0', 81}},  {true, KEY_C3, {'\0', 81}},
        {true, KEY_HOME, {'\0', 71}},   {true, KEY_A1, {'\0', 71}},
        {true, KEY_END, {'\0', 79}},    {true, KEY_C1, {'\0', 79}},
        {true, KEY_IC, {'\0', 82}},     {true, KEY_DC, {'\0', 83}},
        {true, KEY_F(1), {'\0', 59}},   {true, KEY_F(5), {'\0', 63}},
        {true, KEY_F(10), {'\0', 68}},  {true, KEY_F(11), ""},
        {true, KEY_ENTER, "\r"},        {true, KEY_BACKSPACE, "\b"},
        {true, KEY_MOUSE, ""},          {true, KEY_BTAB, ""},
        {false, 13, "\r"},              {false, 10, "\r"},
        {false, 127, "\b"},             {false, 8, "\b"},
        {false, 27, "\x1b"},            {false, 9, "\t"},
        {false, 3, "\x03"},             {false, 'a', "a"},
        {false, '~', "~"},              {false, 0, ""},
        {false, 0x00E9, "\x82"},        {false, 0x2554, "\xC9"},
        {false, 0x2191, ""},            {false, 0x4E2D, ""},
    };
    for (const auto& c : cases) {
        // The filler 0xEE is in none of the expected results, so a byte that is counted but not
        // written shows up as a mismatch.
        unsigned char out[2] = {0xEE, 0xEE};
        const int n = map_terminal_key(c.function_key, c.code, out);
        // The returned count sets the length, which keeps the leading NUL in the comparison and
        // makes an ignored key an empty string.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n)), c.bytes)
            << (c.function_key ? "key code " : "character ") << c.code;
    }
}

}  // namespace
