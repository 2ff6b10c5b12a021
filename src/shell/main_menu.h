// The main menu loop, on whichever screen backend is running.
#pragma once

class area_class;

// From the cleared screen to the end of the program: runs the main menu
// until the builder leaves, asks about saving when the area may have
// changed, and blanks the screen. Returns the exit status.
int run_main_menu(area_class& area);
