// The terminal backend on ncursesw (being written).
#include <cstdio>
#include <string>

#include "platform/screen.h"
#include "platform/screen_state.h"

bool terminal_start()
{
    std::fprintf(stderr, "quillmark: the terminal backend is not built yet\n");
    return false;
}
void terminal_stop() {}
bool terminal_running() { return false; }
int terminal_key_read() { return -1; }
void terminal_flush() {}
void terminal_hold_output(const std::string& s) { std::fwrite(s.data(), 1, s.size(), stdout); }
