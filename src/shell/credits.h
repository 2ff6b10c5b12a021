// The credits screen of the main menu.
#pragma once

// Shows the credits in a window and waits for one key.
void show_credits();
