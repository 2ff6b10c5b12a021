// Menu commands whose screens are still being built. Each is a weak
// definition: the subsystem that implements the command replaces it.
#include "area/area.h"
#include "ui/textwin.h"

namespace {
void not_built() { message_box("\n    This command is not built yet."); }
}  // namespace

__attribute__((weak)) void area_class::create_area() { not_built(); }
__attribute__((weak)) int area_class::load_area() { not_built(); return -1; }
__attribute__((weak)) void area_class::save_area() { not_built(); }
__attribute__((weak)) void area_class::edit_area() { not_built(); }
__attribute__((weak)) void area_class::walk_through() { not_built(); }
