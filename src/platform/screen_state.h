// State shared by the screen, the headless backend and the terminal backend.
// Private to src/platform/.
#pragma once

#include <string>

#include "platform/screen.h"

enum class backend_kind { none, headless, terminal };

struct screen_state {
    screen_cell cells[screen_rows][screen_cols];
    int cursor_x = 1;
    int cursor_y = 1;
    int color = 7;
    bool cursor_visible = true;
    backend_kind backend = backend_kind::none;
};

// The one screen of the process.
screen_state& the_screen();

// Resets cells, cursor, colour and cursor visibility to the start state.
void screen_reset();

// ---- headless backend (headless.cpp) ----
int headless_key_read();
bool headless_key_wait();
void headless_append_output(const std::string& s);
void headless_add_pause(int seconds);

// ---- terminal backend (terminal.cpp) ----
int terminal_key_read();
bool terminal_key_wait(int ms);
void terminal_flush();
// True when the terminal description that TERM names can be had
// (terminal_type.cpp).
bool terminal_type_known();
// Text written to standard output while the terminal runs is held here and
// written once the terminal is restored, so that it is not lost with the
// alternate screen.
void terminal_hold_output(const std::string& s);
