// The area map screen.
//
//   rows 1-22  the picture: 7 x 7 cells around the room the layout starts
//              from, a blank row above and below for lines that leave it
//   row 23     the highlighted room: "#vnum: title", its conflict at the right
//   row 24     its exits
//   row 25     the keys
//
// Colours follow the room form's green: lines green, vnums light green,
// titles grey, the highlighted room white on green; doors yellow, up and
// down marks light magenta, exits to other areas cyan, and conflicts light
// red wherever they show.
#include "editors/area_map.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "area/area.h"
#include "area/map_area.h"
#include "area/map_layout.h"
#include "editors/area_forms.h"
#include "editors/forms.h"
#include "editors/undo.h"
#include "platform/screen.h"
#include "ui/palette.h"
#include "ui/textwin.h"

namespace {

constexpr int picture_rows = 22;
constexpr int room_row = 23;
constexpr int exits_row = 24;
constexpr int keys_row = 25;

constexpr unsigned char attr_blank = body_text_color;
constexpr unsigned char attr_line = color_green;
constexpr unsigned char attr_vnum = color_light_green;
constexpr unsigned char attr_title = body_text_color;
constexpr unsigned char attr_current = color_green << 4 | color_white;   // white on green
constexpr unsigned char attr_door = color_yellow;
constexpr unsigned char attr_updown = color_light_magenta;
constexpr unsigned char attr_stub = color_cyan;
constexpr unsigned char attr_conflict = color_light_red;
constexpr unsigned char attr_label = form_label_color;
constexpr unsigned char attr_value = form_value_color;
constexpr unsigned char attr_key = color_light_green;

unsigned char role_attr(map_role role) {
    switch (role) {
    case map_role::blank: return attr_blank;
    case map_role::room: return attr_vnum;
    case map_role::title: return attr_title;
    case map_role::current: return attr_current;
    case map_role::exit_line: return attr_line;
    case map_role::door: return attr_door;
    case map_role::conflict: return attr_conflict;
    case map_role::updown: return attr_updown;
    case map_role::stub: return attr_stub;
    }
    return attr_blank;
}

// The picture in rows 1 to picture_rows; the highlighted room's whole box
// is white on green, its up, down and conflict marks included (the status
// rows tell what they mean).
void paint_picture(const map_picture& p, int highlight) {
    std::vector<screen_cell> cells(p.chars.size());
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = {p.chars[i], role_attr(p.roles[i])};
    for (const map_drawn_room& d : p.drawn) {
        if (d.vnum != highlight) continue;
        for (int r = d.row; r < d.row + map_cell_rows; ++r)
            for (int c = d.col; c < d.col + map_cell_cols; ++c) {
                cells[static_cast<size_t>(r) * p.cols + c].attr = attr_current;
            }
    }
    con_put_rect(1, 1, p.cols, p.rows, cells.data());
}

// One screen row built from pieces of text, each in its colour; control
// bytes show as blanks, and what does not fit is cut.
class status_row {
public:
    void add(std::string_view text, unsigned char attr) {
        for (unsigned char c : text) {
            if (at_ >= screen_cols) return;
            cells_[at_++] = {c < ' ' || c == 127 ? static_cast<unsigned char>(' ') : c, attr};
        }
    }
    int used() const { return at_; }
    void skip_to(int col) { at_ = std::max(at_, std::min(col, screen_cols)); }
    void paint(int y) const { con_put_rect(1, y, screen_cols, y, cells_.data()); }

private:
    std::vector<screen_cell> cells_ = std::vector<screen_cell>(screen_cols, screen_cell{' ', attr_blank});
    int at_ = 0;
};

// "#3001: The Temple Of Midgaard", with "Conflict: ..." at the right end;
// the title gives way to the conflict, which is never hidden.
void paint_room_row(int vnum, const map_cell* cell) {
    status_row row;
    const std::string ref = "#" + std::to_string(vnum) + ": ";
    std::string conflict = cell ? map_conflict_text(*cell) : "";
    if (!conflict.empty()) conflict = "Conflict: " + conflict;
    const int room_for_conflict = static_cast<int>(std::min<size_t>(conflict.size(), screen_cols - ref.size() - 2));
    std::string title = cell ? cell->title : "";
    const size_t title_room = screen_cols - ref.size() - (conflict.empty() ? 0 : room_for_conflict + 2);
    if (title.size() > title_room) title.resize(title_room);
    row.add(ref, attr_vnum);
    row.add(title, attr_value);
    if (!conflict.empty()) {
        row.skip_to(screen_cols - room_for_conflict);
        row.add(conflict, attr_conflict);
    }
    row.paint(room_row);
}

// "Exits: n 3005  e [3012]!  s (4012)  w 3003+  u 3100": door marks in the
// doors' colour and the '!' of a disagreeing exit in the conflicts'.
void paint_exits_row(const map_cell* cell) {
    status_row row;
    row.add("Exits: ", attr_label);
    const std::string summary = cell ? map_exit_summary(*cell) : "";
    for (char c : summary) {
        const unsigned char attr = c == '!'                           ? attr_conflict
                                   : c == '+' || c == '#' || c == '=' ? attr_door
                                                                      : attr_value;
        row.add(std::string_view(&c, 1), attr);
    }
    row.paint(exits_row);
}

void paint_keys_row(bool offer_walk) {
    struct key_help {
        const char* key;
        const char* what;
    };
    const key_help keys[] = {
        {"Arrows", "Move"}, {"PgUp/PgDn", "Up/Down"}, {"Enter", "Edit Room"}, {"W", "Walk Here"}, {"Esc", "Leave"}};
    status_row row;
    row.add(" ", attr_blank);
    for (const key_help& k : keys) {
        if (!offer_walk && k.key[0] == 'W') continue;
        if (row.used() > 1) row.add("   ", attr_blank);
        row.add(k.key, attr_key);
        row.add(" ", attr_blank);
        row.add(k.what, attr_line);
    }
    row.paint(keys_row);
}

// The room form of room `vnum`, as the walk-through's redit opens it; what
// it returns (a copy or delete request, meant for the rooms list) is not
// acted on here.
void open_room_form(area_class& area, int vnum) {
    if (room_class* r = area.find_room(vnum)) edit_room(area, *r);
}

int step_of_key(int key) {
    switch (key) {
    case key_extended + key_code_up: return map_north;
    case key_extended + key_code_right: return map_east;
    case key_extended + key_code_down: return map_south;
    case key_extended + key_code_left: return map_west;
    case key_extended + key_code_page_up: return map_up;
    case key_extended + key_code_page_down: return map_down;
    default: return -1;
    }
}

area_map_choice run_map(area_class& area, area_map_source& rooms, int start, bool offer_walk) {
    map_room probe;
    if (!rooms.room(start, probe)) start = rooms.first_room();
    if (!start) return {false, 0};
    map_view view(rooms.source(), start, screen_cols, picture_rows);
    for (;;) {
        const map_cell* here = view.layout().find(view.current());
        paint_picture(view.picture(), view.current());
        paint_room_row(view.current(), here);
        paint_exits_row(here);
        paint_keys_row(offer_walk);

        const int key = read_form_key();
        const int step = step_of_key(key);
        if (step >= 0) {
            view.move(step);   // nowhere to go: the highlight stays
            continue;
        }
        switch (key) {
        case key_enter:
        case key_redraw:
            if (key == key_enter) open_room_form(area, view.current());
            // The form, or an undo or redo, may have changed rooms, exits
            // and door resets.
            rooms = area_map_source(area);
            if (!view.refresh() && !(rooms.first_room() && view.go_to(rooms.first_room()))) {
                blank_screen();
                return {false, 0};
            }
            break;
        case 'w':
        case 'W':
            if (!offer_walk) break;
            blank_screen();
            return {true, view.current()};
        case key_esc:
        case key_ended: blank_screen(); return {false, view.current()};
        default: break;
        }
    }
}

}  // namespace

area_map_choice show_area_map(area_class& area, int start, bool offer_walk) {
    area_map_source rooms(area);
    return run_map(area, rooms, start, offer_walk);
}

void edit_area_map(area_class& area) {
    area_map_source rooms(area);
    if (!rooms.first_room()) {
        message_box("\n   No Rooms have been Created yet.");
        return;
    }
    run_map(area, rooms, rooms.first_room(), false);
}
