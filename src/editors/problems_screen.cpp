// The Problems screen: the problems of the edited area within the world of
// the current directory, in a scrolling list like the record lists, with
// the highlighted one shown in full below it.
#include "editors/problems_screen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "area/area.h"
#include "editors/forms.h"
#include "editors/record_lists.h"
#include "editors/undo.h"
#include "editors/world_problems.h"
#include "platform/screen.h"
#include "ui/palette.h"
#include "ui/textwin.h"

namespace {

// The list and its panel, red as the problems of the message boxes. Row
// 25 stays free for the note of an undo or redo.
constexpr int list_left = 1, list_top = 1, list_right = 80, list_bottom = 16;
constexpr int frame_attr = color_red, text_attr = body_text_color, hot_attr = color_light_red;
constexpr const char* footer_text = "Enter Opens the Record's Form";
// The highlighted problem in full.
constexpr int detail_top = 19, detail_bottom = 24;
constexpr int detail_width = 76;          // columns 3 to 78
constexpr int detail_message_rows = 3;    // rows 21 to 23
constexpr unsigned char attr_where = color_white, attr_error = color_light_red, attr_warning = color_yellow,
                        attr_id = color_cyan, attr_message = body_text_color;

const char* severity_word(const world_problem& p) { return stops_boot(p.verdict) ? "error" : "warning"; }

// The vnum an entry goes by: the vnum of this area that another area's
// problem concerns, the record it opens, else the first record of the
// problem that has one; 0 for none.
int entry_vnum_of(const area_problem& e) {
    if (!e.own && e.concerns > 0) return e.concerns;
    auto vnum_of = [](const world_ref& r) {
        switch (r.kind) {
        case world_ref_kind::mobile:
        case world_ref_kind::object:
        case world_ref_kind::room:
        case world_ref_kind::exit:
        case world_ref_kind::shop:
        case world_ref_kind::special: return r.vnum > 0 ? r.vnum : 0;
        default: return 0;
        }
    };
    if (int v = vnum_of(e.opens)) return v;
    for (const world_ref& r : e.problem.records)
        if (int v = vnum_of(r)) return v;
    return 0;
}

// A text as one entry of a list: no line end in it, and a "~" shown as
// itself (the list takes "~c" as c marked).
void append_plain(std::string& out, const std::string& text) {
    for (char c : text) {
        if (c == '\n' || c == '\r')
            out += ' ';
        else if (c == '~')
            out += "~~";
        else
            out += c;
    }
}

// The file as the problem names it, without the folder of the world.
std::string shown_file(const std::string& file) {
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

// One row of cells, control bytes as blanks, cut at the right end.
class cell_row {
public:
    cell_row(int left, int right) : left_(left), cells_(size_t(right - left + 1), screen_cell{' ', attr_message}) {}
    void add(const std::string& text, unsigned char attr) {
        for (unsigned char c : text) {
            if (at_ >= cells_.size()) return;
            cells_[at_++] = {c < ' ' || c == 127 ? static_cast<unsigned char>(' ') : c, attr};
        }
    }
    void paint(int y) const { con_put_rect(left_, y, left_ + int(cells_.size()) - 1, y, cells_.data()); }

private:
    int left_;
    std::vector<screen_cell> cells_;
    size_t at_ = 0;
};

// The highlighted problem in full, inside the lower window.
void paint_detail(const area_problem& e) {
    const world_problem& p = e.problem;
    cell_row where(3, 78);
    std::string place = shown_file(p.file);
    if (p.line > 0) place += ":" + std::to_string(p.line);
    where.add(place + "  ", attr_where);
    where.add(severity_word(p), stops_boot(p.verdict) ? attr_error : attr_warning);
    where.add("  [" + p.id + "]", attr_id);
    if (!e.own) where.add("  (another area)", attr_id);
    where.paint(detail_top + 1);
    const std::vector<std::string> lines = wrap_words(p.message, detail_width, detail_message_rows);
    for (int i = 0; i < detail_message_rows; ++i) {
        cell_row row(3, 78);
        if (size_t(i) < lines.size()) row.add(lines[size_t(i)], attr_message);
        row.paint(detail_top + 2 + i);
    }
}

// " Problems of CASTLE.ARE in a World of 3 Areas: 1 Error, 2 Warnings ".
std::string title_text(const area_problems& problems) {
    std::string t = " Problems of " + shown_file(problems.file) + " in a World of " + std::to_string(problems.areas) +
                    (problems.areas == 1 ? " Area" : " Areas");
    t += ": " + std::to_string(problems.errors) + (problems.errors == 1 ? " Error, " : " Errors, ") +
         std::to_string(problems.warnings()) + (problems.warnings() == 1 ? " Warning " : " Warnings ");
    return t;
}

// The n-th reset of the area, comments not counted; null past the end.
reset_class* nth_reset(const area_class& area, int n) {
    for (reset_class* r : area.resets) {
        if (r->letter == '*') continue;
        if (n-- == 0) return r;
    }
    return nullptr;
}

// The exit window of a room's exit, when the area has the room.
bool open_exit(area_class& area, int room_vnum, int direction) {
    room_class* room = area.find_room(room_vnum);
    if (!room || direction < 0 || direction > 5) return false;
    edit_exit(area, *room, direction);
    return true;
}

bool open_room(area_class& area, int vnum) {
    room_class* r = area.find_room(vnum);
    if (!r) return false;
    carry_out_request(area, *r, edit_room(area, *r));
    return true;
}

// The form of a reset, by its letter: the reset lists' forms, the
// equipment and give windows, the exit window of a door reset, the room
// form of an 'R'.
bool open_reset(area_class& area, reset_class& r) {
    switch (r.letter) {
    case 'M': carry_out_request(area, r, edit_mob_reset(area, r)); return true;
    case 'O': carry_out_request(area, r, edit_obj_reset(area, r)); return true;
    case 'P': carry_out_request(area, r, edit_put_reset(area, r)); return true;
    case 'E': carry_out_request(area, r, edit_equip(area, r)); return true;
    case 'G': carry_out_request(area, r, edit_give(area, r)); return true;
    case 'D': return open_exit(area, r.arg1, r.arg2);
    case 'R': return open_room(area, r.arg1);
    default: return false;
    }
}

}  // namespace

bool open_problem_record(area_class& area, const world_ref& ref) {
    switch (ref.kind) {
    case world_ref_kind::mobile:
    case world_ref_kind::special: {
        mob_class* m = area.find_mob(ref.vnum);
        if (!m) return false;
        carry_out_request(area, *m, edit_mobile(area, *m));
        return true;
    }
    case world_ref_kind::object: {
        obj_class* o = area.find_obj(ref.vnum);
        if (!o) return false;
        carry_out_request(area, *o, edit_object(area, *o));
        return true;
    }
    case world_ref_kind::room: return open_room(area, ref.vnum);
    case world_ref_kind::exit: return open_exit(area, ref.vnum, ref.direction);
    case world_ref_kind::shop: {
        mob_class* m = area.find_mob(ref.vnum);
        if (!m || !m->shop) return false;
        if (edit_shop(area, *m) == -1) delete_shop(area, *m);
        return true;
    }
    case world_ref_kind::reset: {
        reset_class* r = ref.position >= 0 ? nth_reset(area, ref.position) : nullptr;
        return r && open_reset(area, *r);
    }
    case world_ref_kind::section:
    case world_ref_kind::list_entry: return false;
    }
    return false;
}

std::vector<std::string> wrap_words(const std::string& text, size_t width, size_t max_lines) {
    std::vector<std::string> lines;
    if (width == 0 || max_lines == 0) return lines;
    size_t at = 0;
    auto blank = [&](size_t i) { return text[i] == ' ' || text[i] == '\n' || text[i] == '\r' || text[i] == '\t'; };
    while (at < text.size() && blank(at)) ++at;
    while (at < text.size()) {
        size_t end = std::min(text.size(), at + width);
        if (end < text.size() && !blank(end)) {
            // Back to the last blank of the line; a word longer than a line
            // is cut.
            size_t b = end;
            while (b > at && !blank(b - 1)) --b;
            if (b > at) end = b;
        }
        std::string line = text.substr(at, end - at);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
        for (char& c : line)
            if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        at = end;
        while (at < text.size() && blank(at)) ++at;
        if (lines.size() + 1 == max_lines && at < text.size()) {
            // The last line there is room for: it ends in "..." and says
            // the text goes on.
            if (line.size() + 3 > width) line.resize(width > 3 ? width - 3 : 0);
            while (!line.empty() && line.back() == ' ') line.pop_back();
            lines.push_back(line + "...");
            return lines;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string problem_list_text(const area_problems& problems) {
    std::string text;
    text.reserve(problems.entries.size() * 100);
    for (const area_problem& e : problems.entries) {
        if (!text.empty()) text += '\n';
        if (int v = entry_vnum_of(e)) {
            text += '#';
            text += std::to_string(v);
            text += ": ";
        }
        text += stops_boot(e.problem.verdict) ? "error    " : "warning  ";
        if (!e.own) text += "(" + shown_file(e.problem.file) + ") ";
        append_plain(text, short_message(e.problem));
    }
    return text;
}

std::string refused_save_text(const area_problems& problems) {
    const area_problem* first = first_stop(problems);
    if (!first) return "";
    // The box has lines of 39 characters.
    std::string text = "Saved. The game would refuse this area:";
    const std::string problem =
        (first->own ? std::string() : "(" + shown_file(first->problem.file) + ") ") + short_message(first->problem);
    for (const std::string& line : wrap_words(problem, 39, 3)) text += "\n" + line;
    text += "\n(Other Options, 4 lists all)";
    return text;
}

void tell_if_refused(const area_class& area) {
    const std::string text = refused_save_text(current_world().problems_of_area(area));
    if (text.empty()) return;
    message_box_lines(text.c_str(), int(std::count(text.begin(), text.end(), '\n')) + 1);
}

void show_area_problems(area_class& area) {
    undo_area_scope keys(area);
    area_problems problems = current_world().problems_of_area(area);
    int highlight = 0;
    for (;;) {
        if (problems.entries.empty()) {
            message_box("\n      No Problems Found in this Area.");
            return;
        }
        highlight = std::min(highlight, int(problems.entries.size()) - 1);
        int choice;
        {
            std::string detail_body;
            textwin detail(detail_body.data(), 1, detail_top, 80, detail_bottom, frame_attr, text_attr, hot_attr);
            detail.show();
            std::string text = problem_list_text(problems);
            // An area that AREA.LST does not name was checked as if it stood last.
            const std::string footer = !problems.listed && !problems.list_made
                                           ? std::string(footer_text) + "   (Not in AREA.LST: Checked Last)"
                                           : std::string(footer_text);
            s_menu list(text.data(), list_left, list_top, list_right, list_bottom, frame_attr, text_attr, hot_attr,
                        footer.c_str(), (list_right - list_left + 1 - int(footer.size())) / 2);
            list.show();
            // The title on the top edge of the frame.
            const std::string title = title_text(problems).substr(0, size_t(list_right - list_left - 1));
            const int title_x = std::max(list_left + 1, (list_left + list_right + 1 - int(title.size())) / 2);
            cell_row title_row(title_x, title_x + int(title.size()) - 1);
            title_row.add(title, hot_attr);
            title_row.paint(list_top);
            list.refresh_on_undo = true;
            list.on_current = [&](int current) {
                if (current >= 0 && size_t(current) < problems.entries.size())
                    paint_detail(problems.entries[size_t(current)]);
            };
            choice = list.select(highlight);
        }
        if (choice == -1) return;
        if (choice == list_refresh) {
            // An undo or redo changed the area.
            problems = current_world().problems_of_area(area);
            continue;
        }
        if (choice < 0) continue;   // "C": nothing to create here
        highlight = choice;
        const area_problem chosen = problems.entries[size_t(choice)];
        if (!open_problem_record(area, chosen.opens)) {
            message_box("\n  No Record of this Area to Open Here.");
            continue;
        }
        // The form may have mended the problem, or made others.
        problems = current_world().problems_of_area(area);
    }
}
