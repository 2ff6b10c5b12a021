// Arbitrary bytes as one area file of a world, through the world check's
// reading and its boot: the line scan, the reader with the game's own
// readings of what it refuses (a room ended by 's', a section name not in
// capitals), the facts of the file and of the model, the boot of a world of
// that file (twice, as a file AREA.LST names twice), and the references of
// files checked one by one. Nothing may crash; every problem names the
// records it is about and a line of the file or none; what stops the boot
// first is a problem that stops it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "area/area.h"
#include "editors/area_files.h"
#include "area/world_check.h"
#include "editors/world_facts.h"
#include "format/area_lines.h"

namespace {

void check(const world_check_result& r, long lines) {
    for (const world_problem& p : r.problems) {
        if (p.records.empty() || p.id.empty() || p.message.empty()) __builtin_trap();
        if (p.file == "fuzz.are" && (p.line < 0 || p.line > lines + 1)) __builtin_trap();
    }
    if (r.first_stop != world_check_result::npos &&
        (r.first_stop >= r.problems.size() || !stops_boot(r.problems[r.first_stop].verdict)))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static area_class area;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    const long lines = 1 + long(std::count(bytes.begin(), bytes.end(), '\n'));
    read_result result;
    std::vector<world_problem> noted;
    for (int pass = 0; pass < 50; ++pass) {
        area.clear_area();
        text_input in(bytes);
        result = read_area_contents(area, in);
        world_problem found;
        if (result.ok || !make_readable(bytes, result.line, result.message, "fuzz.are", scan_area_lines(bytes), found))
            break;
        if (bytes.size() != size) __builtin_trap();   // mended in place, never longer or shorter
        noted.push_back(found);
    }
    const area_lines scan = scan_area_lines(bytes);
    area_facts file = area_facts_of("fuzz.are", area, bytes, scan, result);
    file.read_problems.insert(file.read_problems.begin(), noted.begin(), noted.end());
    const area_facts model = area_facts_of_model("model.are", area);
    area.clear_area();

    world_list list;
    list.entries = {{"fuzz.are", 1, ""}, {"model.are", 2, ""}, {"fuzz.are", 3, ""}};
    check(check_world(list, {&file, &model, &file}), lines);
    for (const world_problem& p : check_references({&file, &model}))
        if (p.records.empty()) __builtin_trap();
    return 0;
}
