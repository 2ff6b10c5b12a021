// Shared set-up of the walk-through tests: a temporary working directory
// holding the shipped list files, the headless screen, an area read from a
// text as "Load an Area" reads it, and a runner that types command lines at
// the walk-through prompt and hands back the transcript as the screen shows it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>

#include "area/area.h"
#include "editors/area_files.h"
#include "format/primitives.h"
#include "editors/area_files.h"
#include "editors/load_save.h"
#include "walk/walk.h"
#include "platform/screen.h"
#include "support/list_dir_fixture.h"
#include "support/screen_expect.h"

// The prompt as a screen row shows it after the mode has echoed a line.
inline const std::string walk_prompt = "<1000hp 1000ma 1000mv > ";

// A key script token that types `text` byte for byte.
inline std::string typed(const std::string& text) {
    std::string token = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') token += '\\';
        token += c;
    }
    return token + "\"";
}

// Row y (from 1) of a screen text as headless_screen / headless_snapshot
// give it (rows joined with "\n").
inline std::string screen_row(const std::string& screen, int y) {
    size_t pos = 0;
    for (int i = 1; i < y; ++i) {
        pos = screen.find('\n', pos);
        if (pos == std::string::npos) return {};
        ++pos;
    }
    return screen.substr(pos, screen.find('\n', pos) - pos);
}

class walk_test : public list_dir_test {
protected:
    // Reads an area text the way loading a file does (number guessed, lists
    // sorted).
    void load(const std::string& text) {
        text_input in(text);
        read_result r = read_area_contents(area, in);
        ASSERT_TRUE(r.ok) << r.message << " at line " << r.line;
    }

    // Replaces a list file of the working directory.
    static void put_list_file(const std::string& name, const std::string& content) {
        std::filesystem::remove(name);
        std::ofstream(name, std::ios::binary) << content;
    }

    // Runs the walk-through, typing each line and Enter, and returns the
    // screen as it stood at the prompt after the last line (trailing empty
    // rows dropped). The mode then meets the end of input and leaves.
    std::string walk_screen(const std::vector<std::string>& lines) {
        std::string script;
        for (const std::string& l : lines) script += typed(l) + " Enter ";
        headless_start(script + "Snap EOF");
        walk_through(area);
        EXPECT_EQ(headless_keys_left(), 0);
        std::string screen = headless_snapshot(0);
        while (!screen.empty() && screen.back() == '\n') screen.pop_back();
        return screen;
    }

    // What the last of `lines` printed: the rows after its echo up to the
    // blank row and prompt that follow. The earlier lines only set the scene.
    std::string walk_output(const std::vector<std::string>& lines) {
        // The screen with a row end before its first row, so that an echo on
        // the top row is found like any other.
        std::string screen = "\n" + walk_screen(lines);
        std::string echo = "\n" + walk_prompt + lines.back();
        while (!echo.empty() && echo.back() == ' ') echo.pop_back();   // rows lose trailing blanks
        size_t at = screen.rfind(echo + "\n");
        if (at == std::string::npos) {
            ADD_FAILURE() << "no echo of \"" << lines.back() << "\" on the screen:\n" << screen;
            return screen;
        }
        std::string out = screen.substr(at + echo.size() + 1);
        std::string tail = "\n" + walk_prompt.substr(0, walk_prompt.size() - 1);
        if (out.size() >= tail.size() && out.compare(out.size() - tail.size(), tail.size(), tail) == 0)
            out.erase(out.size() - tail.size());
        else
            ADD_FAILURE() << "the output does not end at a prompt:\n" << screen;
        if (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }
};

// A small area for the transcript tests.
//   3000 The Gate: exits north (a door, reset closed on this side) and east
//        (to a room the area lacks); a west exit with a description only; a
//        room extra description "mural"; the objects badge, sign (extra
//        description "plaque brass") and plaque; the mobiles town guard and
//        guard captain.
//   3001 The Hall: exits east (door reset locked), south (a door whose only
//        reset is on the other side) and down (door reset open); a north
//        exit with a description only; a chest (two put resets, one for an
//        object the area lacks), a strongbox, a sack holding the trinket;
//        the porter, who carries a coin and an object the area lacks.
//   3002 The Loft: exits up and down; mobiles of alignment -350, -349, 349,
//        350 and two with affect flags.
//   3003 The Roof: no exits; an object and a mobile the area lacks, the
//        trinket with every object prefix, the smith with two worn objects,
//        the sentry named "3001x".
//   The pedlar is placed in room 3098, which the area lacks.
inline const std::string walk_area_text = R"(#AREA Walk Fixture~

#MOBILES
#3000
guard town~
a town guard~
A town guard stands here.
~
He looks bored.
~
3 0 0 S
10 0 0 0d0+0 0d0+0
0 0
8 human~ 1
#3001
guard captain~
the captain of the guard~
The captain of the guard glares at you.
~
A scar crosses his face.
~
3 0 0 S
10 0 0 0d0+0 0d0+0
0 0
8 human~ 1
#3002
fiend~
a fiend~
A fiend lurks.
~
~
3 0 -350 S
10 0 0 0d0+0 0d0+0
0 0
8 human~ 1
#3003
rogue~
a rogue~
A rogue lurks.
~
~
3 0 -349 S
10 0 0 0d0+0 0d0+0
0 0
8 human~ 1
#3004
friar~
a friar~
A friar prays.
~
~
3 0 349 S
10 0 0 0d0+0 0d0+0
0 0
8 human~ 1
#3005
saint~
a saint~
A saint glows.
~
~
3 0 350 S
10 0 0 0d0+0 0d0+0
0 0
8 human~ 1
#3006
ghost~
a ghost~
A ghost drifts.
~
~
3 1114370 0 S
10 0 0 0d0+0 0d0+0
0 0
8 human~ 1
#3007
wraith~
a wraith~
A wraith hovers.
~
~
3 134217856 1000 S
10 0 0 0d0+0 0d0+0
0 0
8 human~ 1
#3008
smith~
the smith~
A smith hammers away.
~
Soot covers his apron.
~
3 0 0 S
10 0 0 0d0+0 0d0+0
0 0
8 human~ 1
#3009
3001x sentry~
a sentry~
A sentry keeps watch.
~
~
3 0 0 S
10 0 0 0d0+0 0d0+0
0 0
8 human~ 1
#3011
pedlar~
a pedlar~
A pedlar hawks his wares.
~
~
3 0 0 S
10 0 0 0d0+0 0d0+0
0 0
8 human~ 1
#3012
porter~
the porter~
A porter waits by the door.
~
He carries what he is given.
~
3 0 0 S
10 0 0 0d0+0 0d0+0
0 0
8 human~ 1
#0

#OBJECTS
#3000
badge guard~
a guard badge~
A guard badge glints here.~
~
13 0 1
0~ 0~ 0~ 0~
1 0 0
#3001
chest~
a wooden chest~
A wooden chest sits in a corner.~
~
15 0 1
0~ 5~ 0~ 0~
1 0 0
#3002
coin gold~
a gold coin~
A gold coin lies here.~
~
13 0 1
0~ 0~ 0~ 0~
1 0 0
#3003
sign~
a wooden sign~
A wooden sign hangs here.~
~
13 0 1
0~ 0~ 0~ 0~
1 0 0
E
plaque brass~
The plaque reads: WELCOME.
~
#3004
plaque~
a stone plaque~
A stone plaque is set in the floor.~
~
13 0 1
0~ 0~ 0~ 0~
1 0 0
#3005
hammer~
a heavy hammer~
A heavy hammer lies here.~
~
13 0 1
0~ 0~ 0~ 0~
1 0 0
#3006
apron leather~
a leather apron~
A leather apron lies here.~
~
13 0 1
0~ 0~ 0~ 0~
1 0 0
#3007
trinket~
a cursed trinket~
A trinket is here.~
~
13 16499 1
0~ 0~ 0~ 0~
1 0 0
#3008
strongbox~
a strongbox~
A strongbox squats here.~
~
15 0 1
0~ 10~ 0~ 0~
1 0 0
#3009
sack~
a sack~
A sack lies here.~
~
13 0 1
0~ 0~ 0~ 0~
1 0 0
#0

#ROOMS
#3000
The Gate~
A gate stands here.
~
30 9 1
D0
~
~
1 0 3001
D1
~
~
0 0 3099
D3
A wall of ivy.
~
~
0 0 0
E
mural~
A faded mural of the founders.
~
S
#3001
The Hall~
A long hall.
~
30 0 0
D0
A dark corridor.
~
~
0 0 0
D1
~
~
1 0 3002
D2
~
~
2 0 3000
D5
~
~
1 0 3002
S
#3002
The Loft~
A dusty loft.
~
30 0 3
D4
~
~
0 0 3003
D5
~
~
0 0 3001
S
#3003
The Roof~
Open sky above.
~
30 1024 9
S
#0

#RESETS
D 0 3000 0 1
D 0 3001 1 2
D 0 3001 5 0
O 0 3000 1 3000
O 0 3003 1 3000
O 0 3004 1 3000
O 0 3001 1 3001
O 0 3008 1 3001
O 0 3009 1 3001
O 0 3998 1 3003
O 0 3007 1 3003
P 0 3002 1 3001
P 0 3997 1 3001
P 0 3007 1 3009
M 0 3000 1 3000
M 0 3001 1 3000
M 0 3012 1 3001
G 0 3002 1
G 0 3997 1
M 0 3002 1 3002
M 0 3003 1 3002
M 0 3004 1 3002
M 0 3005 1 3002
M 0 3006 1 3002
M 0 3007 1 3002
M 0 3008 1 3003
E 0 3005 1 16
E 0 3006 1 5
M 0 3009 1 3003
M 0 3999 1 3003
M 0 3011 1 3098
S

#$
)";

// How the mode shows the fixture's first two rooms.
inline const std::string gate_room =
    " [3000] The Gate [DARK] [INDOORS] <city>\n"
    "[Exits: north east]\n"
    "A gate stands here.\n"
    "A guard badge glints here.\n"
    "A wooden sign hangs here.\n"
    "A stone plaque is set in the floor.\n"
    "A town guard stands here.\n"
    "The captain of the guard glares at you.";

inline const std::string hall_room =
    " [3001] The Hall <inside>\n"
    "[Exits: east south down]\n"
    "A long hall.\n"
    "A wooden chest sits in a corner.\n"
    "A strongbox squats here.\n"
    "A sack lies here.\n"
    "A porter waits by the door.";
