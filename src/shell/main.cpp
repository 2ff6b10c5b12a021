/*
 * Hands control to run_quillmark and returns its result as exit status.
 */
#include "shell/shell.h"

int main() { return run_quillmark(); }
