// The command line: no arguments open the editor.
#include "shell/shell.h"

#include <cstdio>

int run_program(int argc, char** argv) {
    if (argc <= 1) return run_quillmark();
    std::fprintf(stderr, "%s: takes no arguments\n", argv[0]);
    return 2;
}
