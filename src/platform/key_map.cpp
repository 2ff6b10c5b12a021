// Key decoding for the terminal backend.
#include "platform/key_map.h"

#include <curses.h>

#include "text/cp437.h"

namespace {

struct key_entry {
    int code;
    int scan;  // scan code of an extended key, or -1 for a plain byte
    int byte;
};

const key_entry function_keys[] = {
    {KEY_UP, 72, 0},    {KEY_DOWN, 80, 0},  {KEY_LEFT, 75, 0}, {KEY_RIGHT, 77, 0},
    {KEY_PPAGE, 73, 0}, {KEY_A3, 73, 0},    {KEY_NPAGE, 81, 0}, {KEY_C3, 81, 0},
    {KEY_HOME, 71, 0},  {KEY_A1, 71, 0},    {KEY_END, 79, 0},  {KEY_C1, 79, 0},
    {KEY_IC, 82, 0},    {KEY_DC, 83, 0},
    {KEY_F(1), 59, 0},  {KEY_F(2), 60, 0},  {KEY_F(3), 61, 0}, {KEY_F(4), 62, 0},
    {KEY_F(5), 63, 0},  {KEY_F(6), 64, 0},  {KEY_F(7), 65, 0}, {KEY_F(8), 66, 0},
    {KEY_F(9), 67, 0},  {KEY_F(10), 68, 0},
    {KEY_ENTER, -1, 13}, {KEY_BACKSPACE, -1, 8},
};

}  // namespace

int map_terminal_key(bool function_key, int code, unsigned char out[2])
{
    if (function_key) {
        for (const auto& k : function_keys) {
            if (k.code != code)
                continue;
            if (k.scan < 0) {
                out[0] = static_cast<unsigned char>(k.byte);
                return 1;
            }
            out[0] = 0;
            out[1] = static_cast<unsigned char>(k.scan);
            return 2;
        }
        return 0;
    }
    switch (code) {
    case 0:
        // A 0 byte would be taken for the start of an extended key.
        return 0;
    case 10:
    case 13:
        out[0] = 13;
        return 1;
    case 8:
    case 127:
        out[0] = 8;
        return 1;
    default:
        break;
    }
    if (code > 0 && code < 127) {
        out[0] = static_cast<unsigned char>(code);
        return 1;
    }
    // A typed character beyond ASCII is the CP437 byte that shows it.
    const int b = code > 127 ? unicode_to_cp437(static_cast<char32_t>(code)) : -1;
    if (b < 128)
        return 0;
    out[0] = static_cast<unsigned char>(b);
    return 1;
}
