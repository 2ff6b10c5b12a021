// Undo and redo on the screens: the keys, the screens' scopes, the closing
// of the windows an undo cannot act under, and the note.
#include "editors/undo.h"

#include <optional>
#include <string>
#include <vector>

#include "area/area.h"
#include "editors/area_forms.h"
#include "platform/screen.h"
#include "ui/textwin.h"

namespace {

constexpr size_t no_frame = static_cast<size_t>(-1);
// Screens that do not close on "input ended" within this many keys are
// left as they are, and the waiting undo is dropped.
constexpr int unwind_limit = 1000;
constexpr int note_attr = 14;
constexpr int note_row = screen_rows;

struct frame {
    const void* record;   // a form's record (the area for the header), or null
    bool part;            // a part window or a group
};

enum class action { nothing, undo, redo };

struct undo_state {
    area_class* area = nullptr;
    std::vector<frame> frames;   // the open forms and windows, innermost last
    action pending = action::nothing;
    size_t unwind_to = no_frame;     // screens close until there are no more than this many
    int unwind_reads = 0;
    std::string note;            // to show before the next key
    bool note_shown = false;
    std::vector<screen_cell> under_note;
};

undo_state& state() {
    static undo_state s;
    return s;
}

bool unwinding() {
    const undo_state& s = state();
    return s.unwind_to != no_frame && s.frames.size() > s.unwind_to;
}

size_t first_part() {
    const undo_state& s = state();
    for (size_t i = 0; i < s.frames.size(); ++i)
        if (s.frames[i].part) return i;
    return no_frame;
}

std::string perform(area_class& area, bool redo) {
    undo_state& s = state();
    const std::optional<std::string> what = redo ? area.history.redo() : area.history.undo();
    if (!what) return redo ? "Nothing to redo" : "Nothing to undo";
    // A form whose record the step took out of the area closes, with every
    // screen above it.
    for (size_t i = 0; i < s.frames.size(); ++i) {
        if (s.frames[i].record && !area.history.watched_in_area(s.frames[i].record)) {
            s.unwind_to = i;
            s.unwind_reads = 0;
            break;
        }
    }
    return (redo ? "Redone: " : "Undone: ") + *what;
}

bool row_blank(int y) {
    for (int x = 1; x <= screen_cols; ++x)
        if (con_cell(x, y).ch != ' ') return false;
    return true;
}

// Two lines of at most 39 characters, broken at a blank, for a message box.
std::string box_text(const std::string& note) {
    constexpr size_t width = 38;
    if (note.size() <= width) return "\n " + note;
    size_t cut = note.rfind(' ', width);
    if (cut == std::string::npos || cut == 0) cut = width;
    std::string second = note.substr(cut);
    if (!second.empty() && second[0] == ' ') second.erase(0, 1);
    if (second.size() > width) second.resize(width);
    return "\n " + note.substr(0, cut) + "\n " + second;
}

void show_note() {
    undo_state& s = state();
    if (s.note.empty()) return;
    const std::string note = s.note;
    s.note.clear();
    if (!row_blank(note_row)) {
        message_box(box_text(note).c_str());
        return;
    }
    s.under_note = con_save_rect(1, note_row, screen_cols, note_row);
    std::vector<screen_cell> cells = s.under_note;
    for (size_t i = 0; i < note.size() && i < cells.size(); ++i)
        cells[i] = screen_cell{static_cast<unsigned char>(note[i]), static_cast<unsigned char>(note_attr)};
    con_put_rect(1, note_row, screen_cols, note_row, cells.data());
    s.note_shown = true;
}

void hide_note() {
    undo_state& s = state();
    if (!s.note_shown) return;
    con_put_rect(1, note_row, screen_cols, note_row, s.under_note.data());
    s.note_shown = false;
}

key_verdict before_key() {
    undo_state& s = state();
    if (!s.area) return key_verdict::pass;
    if (s.unwind_to != no_frame) {
        if (s.frames.size() > s.unwind_to) {
            if (++s.unwind_reads <= unwind_limit) return key_verdict::ended;
            s.pending = action::nothing;   // a screen that does not close: leave it be
        }
        s.unwind_to = no_frame;
        s.unwind_reads = 0;
    }
    if (s.pending != action::nothing && first_part() == no_frame) {
        const bool redo = s.pending == action::redo;
        s.pending = action::nothing;
        s.note = perform(*s.area, redo);
        // The screen below the windows closed shows the area anew first.
        return unwinding() ? key_verdict::ended : key_verdict::redraw;
    }
    s.area->history.checkpoint();
    show_note();
    return key_verdict::pass;
}

key_verdict after_key(int key) {
    hide_note();
    undo_state& s = state();
    if (!s.area || (key != key_ctrl_z && key != key_ctrl_y)) return key_verdict::pass;
    const bool redo = key == key_ctrl_y;
    const size_t part = first_part();
    if (part != no_frame) {
        // Close the windows that hold parts of records first.
        s.pending = redo ? action::redo : action::undo;
        s.unwind_to = part;
        s.unwind_reads = 0;
        return key_verdict::ended;
    }
    s.note = perform(*s.area, redo);
    return unwinding() ? key_verdict::ended : key_verdict::redraw;
}

void install_handler() {
    static const bool installed = [] {
        set_undo_key_handler(undo_key_handler{before_key, after_key});
        return true;
    }();
    (void)installed;
}

}  // namespace

undo_area_scope::undo_area_scope(area_class& area) : previous_(state().area) {
    install_handler();
    state().area = &area;
}

undo_area_scope::~undo_area_scope() {
    undo_state& s = state();
    s.area = previous_;
    if (!previous_) {
        hide_note();
        s = undo_state{};
    }
}

form_scope::form_scope(area_class& area, mob_class& m) : area_(area), previous_(state().area), record_(&m) {
    area.history.watch(m);
    open(&m);
}
form_scope::form_scope(area_class& area, obj_class& o) : area_(area), previous_(state().area), record_(&o) {
    area.history.watch(o);
    open(&o);
}
form_scope::form_scope(area_class& area, room_class& r) : area_(area), previous_(state().area), record_(&r) {
    area.history.watch(r);
    open(&r);
}
form_scope::form_scope(area_class& area, reset_class& r) : area_(area), previous_(state().area), record_(&r) {
    area.history.watch(r);
    open(&r);
}
form_scope::form_scope(area_class& area) : area_(area), previous_(state().area), record_(&area) {
    area.history.watch_header();
    open(&area);
}

void form_scope::open(const void* record) {
    install_handler();
    state().area = &area_;
    state().frames.push_back(frame{record, false});
}

form_scope::~form_scope() {
    area_.history.unwatch(record_);
    undo_state& s = state();
    if (!s.frames.empty()) s.frames.pop_back();
    s.area = previous_;
    if (!previous_) {
        hide_note();
        s = undo_state{};
    }
}

part_scope::part_scope() { state().frames.push_back(frame{nullptr, true}); }

part_scope::~part_scope() {
    undo_state& s = state();
    if (!s.frames.empty()) s.frames.pop_back();
}

undo_group::undo_group(area_class& area, std::string what) : area_(area) {
    area.history.begin_group(std::move(what));
}

undo_group::~undo_group() { area_.history.end_group(); }

int form_key_before() {
    switch (before_key()) {
    case key_verdict::ended: return key_ended;
    case key_verdict::redraw: return key_redraw;
    case key_verdict::pass: break;
    }
    return 0;
}

int form_key_after(int key) {
    switch (after_key(key)) {
    case key_verdict::ended: return key_ended;
    case key_verdict::redraw: return key_redraw;
    case key_verdict::pass: break;
    }
    return key;
}

std::string undo_or_redo(area_class& area, bool redo) {
    state().note.clear();
    return perform(area, redo);
}

std::string take_undo_note() {
    undo_state& s = state();
    if (s.area && s.pending != action::nothing && first_part() == no_frame && !unwinding()) {
        const bool redo = s.pending == action::redo;
        s.pending = action::nothing;
        s.unwind_to = no_frame;
        s.note = perform(*s.area, redo);
    }
    std::string note = s.note;
    s.note.clear();
    return note;
}
