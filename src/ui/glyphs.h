// The CP437 glyphs the screens draw their frames and marks with. The
// terminal shows them as box-drawing characters where it can, as a plain
// ASCII frame where it cannot (platform/terminal.cpp).
#pragma once

// The double-line frame of every window.
constexpr unsigned char glyph_horizontal = 0xCD;    // ═
constexpr unsigned char glyph_vertical = 0xBA;      // ║
constexpr unsigned char glyph_top_left = 0xC9;      // ╔
constexpr unsigned char glyph_top_right = 0xBB;     // ╗
constexpr unsigned char glyph_bottom_left = 0xC8;   // ╚
constexpr unsigned char glyph_bottom_right = 0xBC;  // ╝
constexpr unsigned char glyph_tee_left = 0xCC;      // ╠, where a list's footer panel joins its frame
constexpr unsigned char glyph_tee_right = 0xB9;     // ╣

// A list's "*MORE*" arrows, the mark of a field whose text goes on beyond
// it, and a flag menu's check mark.
constexpr unsigned char glyph_arrow_up = 0x18;    // ↑
constexpr unsigned char glyph_arrow_down = 0x19;  // ↓
constexpr unsigned char glyph_more = 0xAF;        // »
constexpr unsigned char glyph_check = 0xFB;       // √
