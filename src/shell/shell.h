// The main program: start-up, the main menu, leaving and shutdown.
#pragma once

#include <string>

// Runs the full-screen editor on the real terminal and returns its exit
// status. With a file name, that area file is loaded before the main menu
// opens, as "Load an Area" would load it.
int run_quillmark(const std::string& initial_file = "");

// The program's entry: the command line decides between the editor and the
// batch commands.
int run_program(int argc, char** argv);
