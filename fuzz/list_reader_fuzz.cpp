// Arbitrary bytes into the list-file reader. The first byte picks the kind
// of list and a limit, the rest is the file. Whatever the content, reading
// ends in order and the entries obey the reader's promises.
#include <cstddef>
#include <cstdint>
#include <string>

#include "format/input.h"
#include "lists/list_files.h"
#include "lists/list_reader.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void check_entries(const list_contents& c, int limit) {
    check(limit <= 0 || int(c.entries.size()) <= limit);
    for (const list_entry& e : c.entries) {
        check(int(e.name.size()) <= list_name_max);
        check(e.name.find('\n') == std::string::npos);
    }
    if (c.status != list_status::ok) check(c.error_line >= 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const list_kind kinds[] = {list_kind::flags, list_kind::values, list_kind::names, list_kind::spells};
    list_kind kind = kinds[data[0] & 3];
    int limit = (data[0] >> 2) & 1 ? 32 : 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    list_contents c = parse_list_text(text, kind, limit);
    check_entries(c, limit);

    // The start-up check's way of reading: every value as a flag value.
    text_input in(text);
    list_contents checked = parse_list(in, kind == list_kind::spells,
                                       kind == list_kind::names ? value_read::none : value_read::flags, 0);
    check_entries(checked, 0);
    check((checked.status == list_status::ok) == !in.failed());

    if (kind == list_kind::spells) {
        spell_table t;
        for (const list_entry& e : c.entries) t.entries.push_back({e.kind, e.name, e.value});
        t.build_index();
        for (const spell_entry& e : t.entries) {
            // Every entry is found by its number, and its name finds an
            // entry of the same name (the first one).
            check(t.name_of(e.value) != nullptr);
            int n = t.number_of(e.name);
            if (n != 0) check(t.name_of(n) != nullptr);
        }
    }
    return 0;
}
