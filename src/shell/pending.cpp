// The walk-through mode is still being built. This weak definition stands in
// for it until the mode's own source replaces it.
#include "area/area.h"
#include "ui/textwin.h"

__attribute__((weak)) void area_class::walk_through() {
    message_box("\n    This command is not built yet.");
}
