// Looking up the terminal description before the terminal backend starts.
// Kept apart from the backend: the terminfo header defines macros named like
// ordinary words ("lines", "columns").
// Our own header first, before the terminfo macros exist.
#include "platform/screen_state.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

// newterm keeps some memory for good when the description cannot be had;
// setupterm does not, and the description it loaded is given back at once.
// A type that cannot put the cursor anywhere (a "dumb" or printing terminal)
// counts as unknown: every screen would come out as one run of text.
bool terminal_type_known()
{
    int lookup = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &lookup) != OK)
        return false;
    const char* cup = tigetstr("cup");
    const bool addressable = cup && cup != reinterpret_cast<char*>(-1) && tigetflag("hc") <= 0 &&
                             tigetflag("gn") <= 0;
    del_curterm(cur_term);
    return addressable;
}
