// The world around the edited area: the other area files of the current
// directory as the world check reads them (the files of AREA.LST in its
// order, or every area file when there is none), for the screens that look
// past the edited area.
//
// Reading a world makes the world check's facts of each file, which is the
// shell's work (it knows how the game reads a file the editor's reader
// refuses); the shell installs its reader when the editor starts. Without
// one, no other file is known and the edited area is the whole world.
#pragma once

#include <functional>
#include <vector>

#include "area/rotate.h"
#include "area/world_check.h"

class area_class;

// Gives the facts of every file of the current directory's world that
// could be read, the edited area's own file among them.
using world_reader = std::function<std::vector<area_facts>()>;

// Installs the reader (an empty one removes it).
void set_world_reader(world_reader reader);
// The facts as the installed reader gives them; none without a reader.
std::vector<area_facts> read_current_world();

// The links of other files of the current directory's world into `area`
// (exits from their rooms to its rooms, their door resets on its rooms),
// its own file left out (the model stands for it): incoming_links over
// read_current_world.
std::vector<incoming_link> incoming_links_here(const area_class& area, bool compass_only = false);
