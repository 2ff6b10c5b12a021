/*
 * Keeps one process-wide reader of the world and joins the facts it gives, read anew at each call,
 * with the edited area's model to find links.
 */
#include "editors/world_source.h"

#include <utility>

#include "area/area.h"

namespace {

// Built at first use, so a reader can be installed even during static initialisation.
world_reader& installed_reader() {
    static world_reader reader;
    return reader;
}

}  // namespace

void set_world_reader(world_reader reader) { installed_reader() = std::move(reader); }

std::vector<area_facts> read_current_world() {
    const world_reader& reader = installed_reader();
    return reader ? reader() : std::vector<area_facts>();
}

std::vector<incoming_link> incoming_links_here(const area_class& area, bool compass_only) {
    const std::vector<area_facts> world = read_current_world();
    // These point into `world`, which must stay alive and unchanged until the search returns.
    std::vector<const area_facts*> files;
    files.reserve(world.size());
    for (const area_facts& f : world) files.push_back(&f);
    return incoming_links(area, files, area.file_name ? std::string_view(*area.file_name) : std::string_view(),
                          compass_only);
}
