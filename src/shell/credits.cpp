// The credits screen of the main menu.
#include <string>

#include "shell/credits.h"

#include "platform/screen.h"
#include "shell/version.h"
#include "ui/textwin.h"

// Draws the window first and then each line of text over it, so show() must stay ahead of the
// show_field calls.
void show_credits() {
    // Declared before the window that is given its buffer, so the string is destroyed after the
    // window.
    std::string body = " ";
    textwin w(body.data(), 7, 3, 73, 22, 4, 15, 15);
    w.show();

    show_field("TOLWEN'S QUILLMARK", 33, 5, 61, 11);
    show_field("For Envy2.0 Areas", 32, 6, 62, 3);
    show_field("Version " QM_VERSION, 35, 7, 61, 3);
    show_field("Written by the Quillmark builders", 27, 9, 66, 15);

    const char* thanks[] = {
        "Thanks to every builder who tried the forms on real areas and",
        "told us where a field was missing, a list was slow, or a save",
        "lost something: each of those reports made the editor safer.",
        "Thanks also to the players who walked the areas it produced.",
    };
    // The bound 4 must match the array's length; i from 0 to 3 gives rows 11 to 14.
    for (int i = 0; i < 4; ++i) show_field(thanks[i], 9, 11 + i, 72, 7);

    const char* origins[] = {
        "The area file format comes from the Envy 2.0 game server,",
        "which grew out of Merc 2.1 by Furey, Hatchet and Kahn,",
        "itself built on DikuMUD by Sebastian Hammer, Michael Seifert,",
        "Hans Henrik Staerfeldt, Tom Madsen and Katja Nyboe.",
    };
    for (int i = 0; i < 4; ++i) show_field(origins[i], 11, 16 + i, 72, 7);

    // The key itself is dropped.
    key_read();
}
