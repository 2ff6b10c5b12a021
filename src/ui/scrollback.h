// Paging back through what has scrolled off the top of the screen (the rows
// that con_keep_scrolled keeps), for a screen that is a running transcript.
#pragma once

#include <string>
#include <vector>

#include "platform/screen.h"

// While the view is scrolled back it stands over the whole screen, with a
// mark in the bottom-right corner that says how far back it is; going back
// to the bottom puts the screen, the cursor and its shape back exactly as
// they were. Nothing may write to the screen while the view is scrolled
// back.
class scrollback_view {
public:
    scrollback_view() = default;
    ~scrollback_view() { to_bottom(); }
    scrollback_view(const scrollback_view&) = delete;
    scrollback_view& operator=(const scrollback_view&) = delete;

    // Rows the view stands above the bottom; 0 when it shows the screen.
    int back() const { return back_; }
    // A page further back (a screen's height less one row, so that one row
    // of the page before stays in sight), at most to the oldest row kept.
    // Nothing happens when no row has scrolled off.
    void page_up();
    // A page nearer the bottom; reaching it puts the screen back.
    void page_down();
    // Puts the screen back, when the view is scrolled back.
    void to_bottom();

    // The mark's text for a view `back` rows above the bottom.
    static std::string mark_text(int back);

private:
    void draw();

    int back_ = 0;
    std::vector<screen_cell> screen_;  // the screen as it was, while scrolled back
    int cursor_x_ = 1, cursor_y_ = 1;
    bool cursor_visible_ = false;
};
