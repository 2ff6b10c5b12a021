// The text screen, the keyboard and the process services that everything
// above the platform layer uses. An 80x25 array of two-byte cells (a CP437
// character byte and an attribute byte) is the single truth: console writing
// and block painting change it, and the active backend shows it (a real
// terminal through ncursesw, or nothing at all for the headless test backend).
//
// Coordinates are 1-based: columns 1..80, rows 1..25, rectangles inclusive.
// Attribute byte: foreground in bits 0-3, background in bits 4-6, blink bit 7.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>
#include <vector>

#include "text/cp437.h"   // the glyphs of the cell bytes

constexpr int screen_cols = 80;
constexpr int screen_rows = 25;

struct screen_cell {
    unsigned char ch = ' ';
    unsigned char attr = 7;
    bool operator==(const screen_cell&) const = default;
};

// ---- console writing: characters at the cursor in the current colour ----

// Blanks the whole screen (blank, current colour on black) and homes the cursor.
void con_clear();
void con_goto(int x, int y);
int con_x();
int con_y();
// Sets the foreground colour (0..15) of console writing; background stays black.
void con_set_color(int fg);
int con_color();
// Writes one byte at the cursor and advances. "\n" goes to column 1 of the
// next row, "\r" to column 1, "\b" one column left (never past column 1).
// Past column 80 the cursor wraps to the next row; past row 25 the screen
// scrolls up one row and the new bottom row is blank.
void con_put_char(int ch);
void con_write(const char* s);
void con_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void con_vprintf(const char* fmt, va_list ap);
// The text a printf format gives, of any length (NUL bytes that %c makes
// are kept in it).
std::string format_text(const char* fmt, va_list ap);

// ---- block painting: whole rectangles of cells ----

// Cells of the rectangle, row by row.
std::vector<screen_cell> con_save_rect(int left, int top, int right, int bottom);
// Puts (right-left+1)*(bottom-top+1) cells, row by row; cells outside the
// screen are skipped.
void con_put_rect(int left, int top, int right, int bottom, const screen_cell* cells);
screen_cell con_cell(int x, int y);

// ---- scroll-back: the rows console scrolling moves off the top ----

// Keeps up to `rows` of the rows that console scrolling moves off the top of
// the screen, dropping the oldest first; 0 stops keeping and forgets them.
void con_keep_scrolled(int rows);
// Rows kept so far.
int con_scrolled_count();
// Kept row i (0 the oldest): screen_cols cells.
const screen_cell* con_scrolled_row(int i);
// While rows are kept: keeps the screen's rows down to the last one that
// holds anything but blanks, as if they had scrolled off, for a screen that
// is about to be cleared.
void con_keep_screen();

// Cursor shape: hidden while menus wait, normal while a field takes input.
void con_cursor(bool visible);
bool con_cursor_visible();

// ---- keyboard ----

// The next byte of keyboard input. Extended keys give 0 and then the scan
// code on the next read: Up 72, Down 80, Left 75, Right 77, PgUp 73, PgDn 81,
// Home 71, End 79, Insert 82, Delete 83, F1..F10 59..68. Enter is 13, Esc 27,
// Backspace 8. Returns -1 when input has ended (the terminal went away).
// The terminal backend shows the screen's changes before it waits.
int key_read();
// Waits at most `ms` milliseconds for keyboard input: true when key_read can
// answer at once (a key came, or one is already waiting, or input has ended,
// or a stop is under way), false when the time ran out with no key. For
// keys that mean something only in quick succession (digits typed as one
// number). The headless backend never waits: its script's Idle token stands
// for a pause that long, and key_read passes over it.
bool key_wait(int ms);

// Shows pending changes now (the terminal backend; a no-op headless).
void con_flush();

// ---- standard output and the process ----

// Standard output, for the start-up check and the fatal report; captured by
// the headless backend.
void out_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void out_write(const std::string& s);
// Sleeps whole seconds (the headless backend only counts them).
void pause_seconds(int seconds);
// Restores the terminal (when one is running) and ends the process.
[[noreturn]] void platform_exit(int status);

// ---- backends ----

// Takes over the real terminal: raw keys, no echo, alternate screen. Returns
// false, with a message on standard error, when there is no usable terminal.
// Restores it on terminal_stop(), on exit and on fatal signals.
bool terminal_start();
void terminal_stop();
bool terminal_running();

// A stop signal (SIGHUP, SIGTERM, SIGINT, SIGQUIT) only marks the stop; the
// key reading acts on it, outside the handler: it runs the stop hook (when
// one is set), restores the terminal, writes the hook's line (when not "")
// to standard error and ends the process with status 128 + signal. With a
// hook set, input that has ended (the terminal went away without a signal)
// stops the program as a hang-up would, instead of key_read giving -1.
//
// With a hook set, the stop first lets the screens wind down: every key read
// then answers -1, which each screen takes as Esc (an open field hands its
// text to the record), until the program's outermost loop calls
// terminal_finish_stop. A screen that does not let go within a few seconds
// is cut short and the stop goes ahead as it is.
using terminal_stop_hook = std::string (*)(int signal);
void terminal_set_stop_hook(terminal_stop_hook hook);
// True while a stop winds the screens down.
bool terminal_stopping();
// Runs the stop hook, restores the terminal and ends the process with status
// 128 + signal, when a stop is winding down; otherwise does nothing.
void terminal_finish_stop();

// Headless backend for tests. Resets the screen (blank, attribute 7, cursor at
// 1,1, colour 7, cursor visible), the captured output and the pause count,
// and queues a key script. Script notation, tokens separated by blanks:
//   Up Down Left Right PgUp PgDn Home End Ins Del F1..F10  extended keys
//   Enter Esc Bksp Tab Space                                 plain keys
//   "text"   each byte of the text (\" and \\ escape; \xHH is any byte)
//   x        a token of one character is that character
//   EOF      key_read returns -1
//   Snap     no key: when key_read reaches it, the screen is recorded (see
//            headless_snapshot) and the next key is read
//   Idle     no key: a pause of the builder's; key_wait answers false on it
// When the script runs out and a key is read, the test fails: the backend
// prints the screen and the point where it ran dry, and ends the process.
void headless_start(const std::string& script = "");
void headless_keys(const std::string& script);  // appends to the queue
int headless_keys_left();
// Queues one key without a script: a byte 0..255 or -1 (input ended);
// `token` names it in the ran-dry report.
void headless_push_key(int key, const std::string& token = "");
// Keys handed out by key_read since headless_start.
long headless_keys_read();
// For generated runs of any length: when the queue is empty and a key is
// read, `refill` is called first; it queues more keys and returns true, or
// returns false (or queues nothing) and the script has run dry as above.
// headless_start removes it; an empty function does too.
void headless_on_dry(std::function<bool()> refill);
// Screen rows as text: CP437 bytes as UTF-8 glyphs, trailing blanks kept.
std::string headless_row(int y);
// All 25 rows joined with "\n", trailing blanks of each row removed.
std::string headless_screen();
// Foreground colours as hex digits, one character a cell ("7" light grey,
// "f" white); background is not shown (the program never sets one).
std::string headless_attr_row(int y);
int headless_attr(int x, int y);
std::string headless_output();   // everything written to standard output
void headless_clear_output();
int headless_paused_seconds();   // sum of pause_seconds calls
// The screen as it was when the i-th Snap (from 0) was reached: text in the
// form of headless_screen, colours as 25 rows of 80 hex digits (the form of
// headless_attr_row) joined with "\n". "" for a Snap not reached.
std::string headless_snapshot(int i);
std::string headless_snapshot_attrs(int i);
int headless_snapshot_count();
