// What the records do themselves: the copies a builder asks for, and the
// shared endings of the record texts.
#include "format/records.h"

#include <string>
#include <unordered_set>

const std::string* shared_ending(const std::string& ending) {
    static const std::string none, line_end = "\n";
    if (ending.empty()) return &none;
    if (ending == line_end) return &line_end;
    static std::unordered_set<std::string> others;   // its nodes never move
    return &*others.insert(ending).first;
}

void mob_class::copy_from(const mob_class& source) {
    auto take = [](auto& to, const auto& from) {
        if (from) to = from;
    };
    take(names, source.names);
    take(short_desc, source.short_desc);
    take(long_desc, source.long_desc);
    take(look_desc, source.look_desc);
    take(race, source.race);
    take(spec_fun, source.spec_fun);
    affect_flags = source.affect_flags;
    action_flags = source.action_flags;
    level = source.level;
    alignment = source.alignment;
    sex = source.sex;
}

void room_class::copy_from(const room_class& source) {
    title = source.title;
    description = source.description;
    flags = source.flags;
    sector = source.sector;
    extra_descs = source.extra_descs;
}

