// Resets: the commands with which the game populates the area.
//
//   letter  arg1          arg2            arg3
//   'M'     mobile vnum   count (limit)   room vnum
//   'E'     object vnum   count           wear location code
//   'G'     object vnum   count           -1 when read
//   'O'     object vnum   count           room vnum
//   'P'     object vnum   count           container object vnum
//   'D'     room vnum     direction 0-5   0 open, 1 closed, 2 locked
//   'R'     room vnum     kept as read    -1 when read
//
// The area holds every reset of every letter in one sequence, in the order
// the game runs them: the order of the file, with new resets where they
// were made. It also holds the builder's whole-line comments of the
// "#RESETS" block (letter '*'), so that they stay where they stood. The
// lists the editors show are that sequence's resets of one kind: 'M', 'E'
// and 'G' (the mobile resets, each 'M' with the 'E' and 'G' after it as its
// group), 'O', 'P', 'D' and 'R'.
#pragma once

#include <string>

#include "area/boxed.h"

class reset_class {
public:
    char letter = 0;
    int arg1 = 0;
    int arg2 = 1;
    int arg3 = 0;
    int line = 0;   // its line in the file read; 0 when made here
    // A comment line ('*'): what followed the '*' on its line (null for a
    // reset, so that the many resets do not each carry a text).
    boxed<std::string> comment;
};

// The list a reset letter belongs to: 'M' for 'M', 'E' and 'G', the letter
// itself for 'O', 'P', 'D' and 'R', 0 for any other letter (comments).
inline char reset_list_letter(char letter) {
    switch (letter) {
    case 'M':
    case 'E':
    case 'G':
        return 'M';
    case 'O':
    case 'P':
    case 'D':
    case 'R':
        return letter;
    default:
        return 0;
    }
}
