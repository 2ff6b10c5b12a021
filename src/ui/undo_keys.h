// The undo and redo keys (Ctrl-Z and Ctrl-Y) in the lists and menus of the
// window kit. What they do belongs to the layers above, which set a
// handler; a list or menu asks it before each key it reads and hands it
// each key read. Without a handler the keys do nothing.
#pragma once

// The two keys are key_ctrl_z and key_ctrl_y of platform/keys.h.
#include "platform/keys.h"

// What the screen does with a key after the handler saw it.
enum class key_verdict {
    pass,     // the key as read
    redraw,   // the handler changed the area: a list built from it is out of date
    ended,    // leave as if input had ended (the handler winds screens down)
};

struct undo_key_handler {
    // Before a key is read: `ended` to read none and leave, `redraw` when
    // the area changed (an undo that waited for windows to close), else
    // `pass`.
    key_verdict (*before)() = nullptr;
    // The key read (a byte, 0 for an extended key, -1 for input ended).
    key_verdict (*after)(int key) = nullptr;
};

void set_undo_key_handler(undo_key_handler handler);
key_verdict undo_key_before();
key_verdict undo_key_after(int key);
