// A small program for the real-terminal test of the platform layer: paints a
// framed box in colours, shows the bytes of every key it reads, and ends on
// 'q' (status 0). 'o' queues a line for standard output, 'c' toggles the
// cursor, '!' aborts, and the end of input ends it with status 3.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace {

void frame(int left, int top, int right, int bottom, int color)
{
    con_set_color(color);
    con_goto(left, top);
    con_put_char(0xC9);
    for (int x = left + 1; x < right; ++x)
        con_put_char(0xCD);
    con_put_char(0xBB);
    for (int y = top + 1; y < bottom; ++y) {
        con_goto(left, y);
        con_put_char(0xBA);
        con_goto(right, y);
        con_put_char(0xBA);
    }
    con_goto(left, bottom);
    con_put_char(0xC8);
    for (int x = left + 1; x < right; ++x)
        con_put_char(0xCD);
    con_put_char(0xBC);
}

void show_keys(const std::vector<int>& keys)
{
    std::string line = "keys:";
    for (int k : keys)
        line += " " + std::to_string(k);
    line.resize(80, ' ');
    line.resize(80);
    std::vector<screen_cell> cells;
    for (char c : line)
        cells.push_back({static_cast<unsigned char>(c), 15});
    con_put_rect(1, 22, 80, 22, cells.data());
}

}  // namespace

int main()
{
    if (!terminal_start())
        return 2;
    con_clear();
    con_cursor(false);
    frame(30, 8, 50, 18, 3);
    con_set_color(14);
    con_goto(32, 10);
    con_write("probe ready");
    con_set_color(7);
    con_goto(32, 12);
    con_put_char(0x18);
    con_put_char(0x19);
    con_put_char(0xFB);
    con_put_char(0xCC);
    con_put_char(0xB9);
    con_goto(1, 1);
    con_printf("pid %d", static_cast<int>(getpid()));
    // Every colour on row 20 (black on black is hidden), then black on
    // grey, and a mark in the bottom-right cell.
    std::vector<screen_cell> colours;
    for (int c = 0; c < 16; ++c)
        colours.push_back({static_cast<unsigned char>('A' + c), static_cast<unsigned char>(c)});
    colours.push_back({'Q', 0x70});
    con_put_rect(1, 20, 17, 20, colours.data());
    const screen_cell corner{'Z', 10};
    con_put_rect(80, 25, 80, 25, &corner);
    con_goto(32, 14);

    std::vector<int> keys;
    for (;;) {
        const int k = key_read();
        if (k < 0)
            platform_exit(3);
        if (k == 'q') {
            out_printf("probe says goodbye\n");
            platform_exit(0);
        }
        if (k == 'o')
            out_printf("held line\n");
        if (k == 'c')
            con_cursor(!con_cursor_visible());
        if (k == '!')
            std::abort();
        keys.push_back(k);
        if (keys.size() > 24)
            keys.erase(keys.begin());
        show_keys(keys);
    }
}
