// "Rotate Area": the window that asks for the turn, says what lies beyond
// the area's reach, and turns the area.
#include <algorithm>
#include <string>
#include <vector>

#include "area/area.h"
#include "area/rotate.h"
#include "editors/area_forms.h"
#include "editors/undo.h"
#include "editors/world_source.h"
#include "ui/textwin.h"

namespace {

constexpr area_turn turns[] = {area_turn::clockwise, area_turn::half, area_turn::counter_clockwise,
                               area_turn::mirror_east_west};

// The window: the four turns as a pick menu, a blank row, then up to four
// rows of notes.
constexpr int win_left = 20, win_top = 7, win_right = 61, win_bottom = 19;
constexpr int note_row = win_top + 7;
constexpr int note_left = win_left + 2, note_right = win_right - 2;

std::string plural(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A label with a count at the right end of a note row.
std::string counted(const char* label, size_t n) {
    const std::string number = std::to_string(n);
    const size_t width = note_right - note_left + 1;
    std::string line = label;
    line.append(line.size() + 1 + number.size() < width ? width - line.size() - number.size() : 1, ' ');
    return line + number;
}

// What the window says about what a turn leaves as it was, one line a row.
std::vector<std::string> note_lines(const std::vector<incoming_link>& links, size_t partial) {
    size_t exits = 0, doors = 0;
    for (const incoming_link& l : links) (l.what == incoming_link::kind::exit ? exits : doors)++;
    std::vector<std::string> lines;
    if (exits == 0 && doors == 0) {
        lines.push_back("No other area leads into this one.");
    } else {
        lines.push_back(counted("Exits from other areas into it:", exits));
        lines.push_back(counted("Door resets of theirs on its rooms:", doors));
        lines.push_back("Neither is turned here.");
    }
    if (partial > 0) lines.push_back(counted("'R' resets shuffling 2 or 3 exits:", partial));
    return lines;
}

}  // namespace

turn_report apply_area_turn(area_class& area, area_turn t) {
    // One step of the history for the whole rotation: the inverse turn takes
    // it back exactly (the exits keep their places, only their directions
    // change), and the turn does it again.
    const turn_report done = turn_area(area, t);
    area.history.add(t == area_turn::mirror_east_west ? "mirroring of the area" : "rotation of the area",
                     [t](area_class& a) { turn_area(a, inverse_turn(t)); },
                     [t](area_class& a) { turn_area(a, t); });
    return done;
}

void rotate_area(area_class& area) {
    if (area.rooms.empty()) {
        message_box("\n            No Rooms to Turn.");
        return;
    }
    const std::vector<incoming_link> links = incoming_links_here(area, true);
    const std::vector<std::string> notes = note_lines(links, partial_shuffles(area));

    std::string items;
    // The degrees right-aligned: " 90\xF8", "180\xF8".
    for (area_turn t : turns) items += std::string(turn_name(t)[0] == '9' ? " " : "") + turn_name(t) + "\n";
    items.pop_back();
    int choice;
    {
        // The counts are the area's as it stands: an undo or redo asked for
        // here closes the window first.
        part_scope window;
        menu win(items.data(), win_left, win_top, win_right, win_bottom, 5, 7, 15);
        win.show();
        show_field(" ROTATE AREA ", 35, win_top, 47, 14);
        for (size_t i = 0; i < notes.size(); ++i)
            show_field(notes[i].c_str(), note_left, note_row + int(i), note_right, 13);
        choice = win.select(0);
    }
    if (choice < 0) return;
    const area_turn t = turns[choice];
    const std::vector<incoming_link> doorless_before = door_resets_without_door(area, links);
    const turn_report done = apply_area_turn(area, t);
    // The door resets of other files that the turn left without a door
    // (one that had none before is no fault of the turn).
    std::vector<incoming_link> doorless;
    for (const incoming_link& l : door_resets_without_door(area, links))
        if (std::none_of(doorless_before.begin(), doorless_before.end(), [&](const incoming_link& b) {
                return b.file == l.file && b.position == l.position;
            }))
            doorless.push_back(l);
    const std::string what =
        t == area_turn::mirror_east_west ? std::string("Mirrored East-West") : std::string("Turned ") + turn_name(t);
    const std::string told = "  " + what + ".\n  " + plural(done.exits, "exit", "exits") + " of " +
                             plural(done.rooms, "room", "rooms") + ",\n  " +
                             plural(done.door_resets, "door reset", "door resets") + " with them.";
    message_box(told.c_str());
    if (!doorless.empty()) {
        // The game stops its boot at such a reset: say which, before the
        // builder saves.
        static const char* const names[] = {"north", "east", "south", "west", "up", "down"};
        const incoming_link& l = doorless.front();
        std::string where = " on " + std::to_string(l.room) + " " + names[l.direction];
        where += doorless.size() == 1 ? ", where no door is."
                                      : " and " + std::to_string(doorless.size() - 1) + " more: no doors.";
        const std::string warning =
            " Now the game will refuse the world:\n " + l.file + ":" + std::to_string(l.line) + " has a door reset\n" + where;
        message_box(warning.c_str());
    }
}
