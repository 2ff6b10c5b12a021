// The key vocabulary of the whole program: the bytes key_read gives
// (platform/screen.h), the scan codes of the extended keys (key_read gives
// 0, then the code), and the keys of a form's key loop.
#pragma once

// ---- plain keys: one byte ----
constexpr int key_backspace = 8;
constexpr int key_tab = 9;
constexpr int key_line_feed = 10;  // Ctrl-J; some terminals send it for Enter
constexpr int key_enter = 13;
constexpr int key_ctrl_u = 21;
constexpr int key_ctrl_y = 25;   // redo (the terminal is read raw, so Ctrl-Z never suspends the program)
constexpr int key_ctrl_z = 26;   // undo
constexpr int key_esc = 27;
constexpr int key_space = 32;
constexpr int key_del_byte = 127;  // DEL, which many terminals send for Backspace

// ---- extended keys: 0, then one of these codes ----
constexpr int key_code_f1 = 59;  // F1..F10 are 59..68
constexpr int key_code_f10 = 68;
constexpr int key_code_home = 71;
constexpr int key_code_up = 72;
constexpr int key_code_page_up = 73;
constexpr int key_code_left = 75;
constexpr int key_code_right = 77;
constexpr int key_code_end = 79;
constexpr int key_code_down = 80;
constexpr int key_code_page_down = 81;
constexpr int key_code_insert = 82;
constexpr int key_code_delete = 83;

// ---- a form's key loop (read_form_key) ----
// A character code, key_extended + code for an extended key (read as one
// key), key_ended when input has ended (forms take it as Esc).
constexpr int key_extended = 0x100;
constexpr int key_ended = -1;
// After an undo or redo: no key of any form, so the form just paints its
// values anew.
constexpr int key_redraw = 0x1ff;
