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
bool terminal_type_known()
{
    int lookup = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &lookup) != OK)
        return false;
    del_curterm(cur_term);
    return true;
}
