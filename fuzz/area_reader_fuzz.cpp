// Arbitrary bytes into the area reader. The reader returns its faults as
// values, so every input either loads or fails in order; the model is
// cleared after each input, so the leak check sees nothing left behind.
//
// An input that loads is also saved, and the saved text loaded and saved
// again: it must load, and the second save must equal the first, as the
// writer and the reader agree on every item. Records that share a vnum keep
// the order of the file, so files with duplicate vnums are checked too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "area/area_file.h"
#include "lists/list_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static area_class area;
    static const spell_table spells = load_spell_table();
    static fixed_spells source(spells);
    area.clear_area();
    text_input in(std::string(reinterpret_cast<const char*>(data), size));
    read_result r = read_area_contents(area, in, source);
    if (!r.ok && (r.message.empty() || r.line < 1)) __builtin_trap();
    if (r.ok) {
        const std::string first = area_text(area, spells);
        area.clear_area();
        text_input again(first);
        read_result r2 = read_area_contents(area, again, source);
        if (!r2.ok) __builtin_trap();
        if (area_text(area, spells) != first) __builtin_trap();
    }
    area.clear_area();
    return 0;
}
