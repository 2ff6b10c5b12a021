// Key decoding for the terminal backend.
#include "platform/key_map.h"

#include <curses.h>

#include "platform/keys.h"
#include "text/cp437.h"

namespace {

struct key_entry {
    int code;
    int scan;  // scan code of an extended key, or -1 for a plain byte
    int byte;
};

// clang-format off
const key_entry function_keys[] = {
    {KEY_UP, key_code_up, 0},          {KEY_DOWN, key_code_down, 0},
    {KEY_LEFT, key_code_left, 0},      {KEY_RIGHT, key_code_right, 0},
    {KEY_PPAGE, key_code_page_up, 0},  {KEY_A3, key_code_page_up, 0},
    {KEY_NPAGE, key_code_page_down, 0}, {KEY_C3, key_code_page_down, 0},
    {KEY_HOME, key_code_home, 0},      {KEY_A1, key_code_home, 0},
    {KEY_END, key_code_end, 0},        {KEY_C1, key_code_end, 0},
    {KEY_IC, key_code_insert, 0},      {KEY_DC, key_code_delete, 0},
    {KEY_F(1), key_code_f1, 0},        {KEY_F(2), key_code_f1 + 1, 0},
    {KEY_F(3), key_code_f1 + 2, 0},    {KEY_F(4), key_code_f1 + 3, 0},
    {KEY_F(5), key_code_f1 + 4, 0},    {KEY_F(6), key_code_f1 + 5, 0},
    {KEY_F(7), key_code_f1 + 6, 0},    {KEY_F(8), key_code_f1 + 7, 0},
    {KEY_F(9), key_code_f1 + 8, 0},    {KEY_F(10), key_code_f10, 0},
    {KEY_ENTER, -1, key_enter},        {KEY_BACKSPACE, -1, key_backspace},
};
// clang-format on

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
    case key_line_feed:
    case key_enter:
        out[0] = key_enter;
        return 1;
    case key_backspace:
    case key_del_byte:
        out[0] = key_backspace;
        return 1;
    default:
        break;
    }
    if (code > 0 && code < key_del_byte) {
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
