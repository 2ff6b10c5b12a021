// Arbitrary bytes into the area reader. The reader returns its faults as
// values, so every input either loads or fails in order; the model is
// cleared after each input, so the leak check sees nothing left behind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "area/area.h"
#include "area/reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static area_class area;
    area.clear_area();
    text_input in(std::string(reinterpret_cast<const char*>(data), size));
    read_result r = area.read_area_file(in);
    if (!r.ok && (r.message.empty() || r.line < 1)) __builtin_trap();
    area.clear_area();
    return 0;
}
