// The handler of the undo and redo keys.
#include "ui/undo_keys.h"

namespace {
undo_key_handler handler;
}  // namespace

void set_undo_key_handler(undo_key_handler h) { handler = h; }

key_verdict undo_key_before() { return handler.before ? handler.before() : key_verdict::pass; }

key_verdict undo_key_after(int key) { return handler.after ? handler.after(key) : key_verdict::pass; }
