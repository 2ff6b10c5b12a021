// The main program: start-up, the main menu, leaving and shutdown.
#pragma once

// Runs the whole program on the real terminal and returns its exit status.
int run_quillmark();
