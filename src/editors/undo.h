// Undo and redo on the screens: Ctrl-Z takes back the last step of the
// area's history (area/history.h), Ctrl-Y does again the last one taken
// back, in every list, menu, form and window, and a one-line note on row 25
// (a message box where that row is in use) says what was done.
//
// The keys act where a screen waits for its next command key: the forms'
// read_form_key, the lists and menus of the window kit (ui/undo_keys.h),
// and the walk-through prompt (which prints the note in its transcript).
// A text being typed into a field keeps the keys out: the field is left
// first.
//
// Screens open scopes that tell the keys what they hold:
//   - form_scope: a form editing a record in place. The record is watched,
//     so that each field left with a changed value is a step. When an undo
//     or redo takes the record out of the area (the step that made it), the
//     form closes, as on Esc.
//   - part_scope: a window holding a part of a record (an exit, an extra
//     description, an apply, a shop) or a change under way. An undo there
//     could replace the part under it, so the keys first close the window
//     (and every one nested in it), then act on the screen below.
//   - undo_group: the steps recorded while it is open make one step.
#pragma once

#include <string>

#include "platform/keys.h"
#include "ui/undo_keys.h"

class area_class;
class mob_class;
class obj_class;
class room_class;
class reset_class;

// The keys act on this area while the scope lives (the main menu, a record
// list, the walk-through; forms open one of their own).
class undo_area_scope {
public:
    explicit undo_area_scope(area_class& area);
    ~undo_area_scope();
    undo_area_scope(const undo_area_scope&) = delete;
    undo_area_scope& operator=(const undo_area_scope&) = delete;

private:
    area_class* previous_;
};

class form_scope {
public:
    form_scope(area_class& area, mob_class& m);
    form_scope(area_class& area, obj_class& o);
    form_scope(area_class& area, room_class& r);
    form_scope(area_class& area, reset_class& r);
    // The header form (the area string, number and file name).
    explicit form_scope(area_class& area);
    ~form_scope();
    form_scope(const form_scope&) = delete;
    form_scope& operator=(const form_scope&) = delete;

private:
    void open(const void* record);
    area_class& area_;
    area_class* previous_;
    const void* record_;
};

class part_scope {
public:
    part_scope();
    ~part_scope();
    part_scope(const part_scope&) = delete;
    part_scope& operator=(const part_scope&) = delete;
};

class undo_group {
public:
    undo_group(area_class& area, std::string what = "");
    ~undo_group();
    undo_group(const undo_group&) = delete;
    undo_group& operator=(const undo_group&) = delete;

private:
    area_class& area_;
    part_scope part_;
};

// The key a form gets after an undo or redo is key_redraw (platform/keys.h).

// What read_form_key asks before a key (0: read one; else the key to hand
// the form without reading: key_ended to close it, key_redraw after an undo
// that waited for windows to close) and what it does with the key read (the
// key to hand the form).
int form_key_before();
int form_key_after(int key);

// Takes back (redo false) or does again the last step of the area now, and
// returns the note ("Undone: delete of mobile #3045", "Nothing to undo").
// For the walk-through prompt, which shows the note itself.
std::string undo_or_redo(area_class& area, bool redo);
// The note of an undo or redo that a screen above the prompt did (or that
// was waiting for the screens to close), performed now when it waited;
// "" for none. Taking it clears it.
std::string take_undo_note();
