// The sixteen console colours of a cell's attribute (its low four bits;
// platform/screen.h) and the colours the screens give to the same roles.
#pragma once

constexpr int color_black = 0;  // on the black background: not shown
constexpr int color_blue = 1;
constexpr int color_green = 2;
constexpr int color_cyan = 3;
constexpr int color_red = 4;
constexpr int color_magenta = 5;
constexpr int color_brown = 6;
constexpr int color_light_grey = 7;
constexpr int color_dark_grey = 8;
constexpr int color_light_blue = 9;
constexpr int color_light_green = 10;
constexpr int color_light_cyan = 11;
constexpr int color_light_red = 12;
constexpr int color_light_magenta = 13;
constexpr int color_yellow = 14;
constexpr int color_white = 15;

// ---- the same role on every screen ----
constexpr int form_label_color = color_cyan;       // a form's field names
constexpr int form_value_color = color_white;      // a form's values, and what is typed into a field
constexpr int body_text_color = color_light_grey;  // body text and blank cells of a window
constexpr int list_bar_color = color_white;        // the bar of a list
constexpr int field_hot_color = color_light_cyan;  // a "~"-marked character of a one-row field
