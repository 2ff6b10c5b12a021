#include "editors/world_problems.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <unordered_set>
#include <utility>

#include "area/area.h"
#include "area/rotate.h"
#include "area/vnum_index.h"
#include "editors/world_facts.h"

namespace {

std::string upper_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

// Whether the area has the record a reference names (a reset by its place
// among the resets, comments not counted), looked up through indexes built
// once for all the problems of a check.
class area_lookup {
public:
    explicit area_lookup(const area_class& area) : mobs_(area.mobs), objs_(area.objs), rooms_(area.rooms) {
        for (const reset_class* x : area.resets)
            if (x->letter != '*') ++resets_;
    }
    bool has(const world_ref& r) const {
        switch (r.kind) {
        case world_ref_kind::mobile:
        case world_ref_kind::special: return mobs_.find(r.vnum) != nullptr;
        case world_ref_kind::shop: {
            const mob_class* m = mobs_.find(r.vnum);
            return m && m->shop;
        }
        case world_ref_kind::object: return objs_.find(r.vnum) != nullptr;
        case world_ref_kind::room: return rooms_.find(r.vnum) != nullptr;
        case world_ref_kind::exit: return rooms_.find(r.vnum) != nullptr && r.direction >= 0 && r.direction < 6;
        case world_ref_kind::reset: return r.position >= 0 && size_t(r.position) < resets_;
        case world_ref_kind::section:
        case world_ref_kind::list_entry: return false;
        }
        return false;
    }

private:
    vnum_index<mob_class> mobs_;
    vnum_index<obj_class> objs_;
    vnum_index<room_class> rooms_;
    size_t resets_ = 0;
};

// The vnum blocks (vnum / 100) of the area's mobiles, objects and rooms.
std::unordered_set<int> blocks_of(const area_class& area) {
    std::unordered_set<int> blocks;
    for (const mob_class* m : area.mobs) blocks.insert(m->vnum / 100);
    for (const obj_class* o : area.objs) blocks.insert(o->vnum / 100);
    for (const room_class* r : area.rooms) blocks.insert(r->vnum / 100);
    return blocks;
}

}  // namespace

const world_watch::kept_file& world_watch::file_facts(const std::string& path) {
    // Kept by the file's full name; the same file when its device, inode,
    // size and time of change are the same (a save puts a new inode in place).
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    kept_file& k = kept_[ec ? path : full.string()];
    struct stat st {};
    const bool there = ::stat(path.c_str(), &st) == 0;
    const file_stamp stamp{there ? std::int64_t(st.st_dev) : -1, there ? std::int64_t(st.st_ino) : -1,
                           there ? std::int64_t(st.st_size) : -1,
                           there ? std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : 0};
    if (there && k.stamp == stamp && k.path == path) return k;
    k = kept_file();
    k.path = there ? path : std::string();   // a file that is not there is asked about again
    k.stamp = stamp;
    area_class scratch;
    k.read = read_world_file(path, scratch, k.facts, k.open_error);
    ++files_read_;
    for (size_t i = 0; i < k.facts.rooms.size(); ++i) k.room_at.emplace(k.facts.rooms[i].vnum, i);
    return k;
}

area_problems world_watch::problems_of_area(const area_class& area) {
    area_problems out;
    const std::string own_name = area.file_name && !area.file_name->empty() ? *area.file_name : "UNTITLED.ARE";
    const std::string own_upper = upper_ascii(own_name);

    world_files w;
    std::string why;
    if (!read_world_list(folder_.empty() ? std::string(".") : folder_, w, why)) w.list.made = true;
    world_list list = w.list;
    out.list_file = list.file;
    out.list_made = list.made;

    // The entries that stand for the edited area; when the list has none,
    // the area is checked as if it stood at its place in a made list, or
    // last in AREA.LST.
    std::vector<bool> own(list.entries.size(), false);
    for (size_t i = 0; i < list.entries.size(); ++i)
        if (upper_ascii(list.entries[i].name) == own_upper) {
            own[i] = true;
            if (out.file.empty()) out.file = w.folder + list.entries[i].name;
        }
    if (out.file.empty()) {
        out.listed = false;
        size_t at = list.entries.size();
        if (list.made)
            at = size_t(std::lower_bound(list.entries.begin(), list.entries.end(), own_name,
                                         [](const world_list_entry& e, const std::string& n) { return e.name < n; }) -
                        list.entries.begin());
        list.entries.insert(list.entries.begin() + long(at), {own_name, 0, ""});
        own.insert(own.begin() + long(at), true);
        out.file = w.folder + own_name;
    }
    out.areas = list.entries.size();

    const area_facts mine = area_facts_of_model(out.file, area);
    std::vector<const area_facts*> files(list.entries.size(), nullptr);
    std::vector<const kept_file*> others(list.entries.size(), nullptr);
    for (size_t i = 0; i < list.entries.size(); ++i) {
        if (own[i]) {
            files[i] = &mine;
            continue;
        }
        const kept_file& k = file_facts(w.folder + list.entries[i].name);
        others[i] = &k;
        if (k.read)
            files[i] = &k.facts;
        else
            list.entries[i].open_error = k.open_error;
    }
    world_check_result result = check_world(list, files, vocabulary_of_lists());

    // Where a problem of another file stands, by its file name.
    std::unordered_map<std::string, const kept_file*> other_by_file;
    for (const kept_file* k : others)
        if (k && k->read) other_by_file.emplace(k->facts.file, k);
    const std::unordered_set<int> blocks = blocks_of(area);
    const area_lookup lookup(area);
    auto ours = [&](int vnum) { return vnum > 0 && blocks.count(vnum / 100) > 0; };

    for (world_problem& p : result.problems) {
        area_problem e;
        if (p.file == out.file) {
            for (const world_ref& r : p.records)
                if (lookup.has(r)) {
                    e.opens = r;
                    break;
                }
            e.problem = std::move(p);
            out.entries.push_back(std::move(e));
            continue;
        }
        // A problem of another file that this area's records bring about:
        // an exit of its rooms that leads into this area, or a record of
        // this area's vnum blocks that it names (and this area may lack).
        // Entries of other kinds about other areas belong here too, each
        // with the record of this area that Enter opens in `opens` and the
        // vnum it concerns in `concerns`.
        auto other = other_by_file.find(p.file);
        if (other == other_by_file.end()) continue;
        bool concerns = false;
        for (const world_ref& r : p.records) {
            int vnum = 0;
            world_ref_kind kind = r.kind;
            if (r.kind == world_ref_kind::exit && r.direction >= 0 && r.direction < 6) {
                auto at = other->second->room_at.find(r.vnum);
                if (at == other->second->room_at.end()) continue;
                vnum = other->second->facts.rooms[at->second].exits[size_t(r.direction)].to_room;
                kind = world_ref_kind::room;
            } else if (r.kind == world_ref_kind::mobile || r.kind == world_ref_kind::object ||
                       r.kind == world_ref_kind::room) {
                vnum = r.vnum;
            }
            if (!ours(vnum)) continue;
            if (!concerns) e.concerns = vnum;
            concerns = true;
            world_ref opened{kind};
            opened.vnum = vnum;
            if (lookup.has(opened)) {
                e.opens = opened;
                break;
            }
        }
        if (!concerns) continue;
        e.problem = std::move(p);
        e.own = false;
        out.entries.push_back(std::move(e));
    }
    // The exits of other areas' rooms that lead into this area, and their
    // door resets on its rooms: a rotation of this area cannot turn them
    // (the Rotate Area window counts them), so they are listed by the room
    // of this area they concern.
    std::vector<const area_facts*> other_files;
    for (const kept_file* k : others)
        if (k && k->read) other_files.push_back(&k->facts);
    static const char* const direction_words[6] = {"north", "east", "south", "west", "up", "down"};
    // An exit that a problem above names already is not listed twice.
    auto listed = [&](const incoming_link& l) {
        for (const area_problem& e : out.entries)
            if (!e.own && e.problem.file == l.file)
                for (const world_ref& r : e.problem.records)
                    if (r.kind == world_ref_kind::exit && r.vnum == l.room && r.direction == l.direction) return true;
        return false;
    };
    for (const incoming_link& l : incoming_links(area, other_files, out.file, true)) {
        if (l.what == incoming_link::kind::exit && listed(l)) continue;
        area_problem e;
        e.own = false;
        const bool exit = l.what == incoming_link::kind::exit;
        e.concerns = exit ? l.to_room : l.room;
        const std::string dir = l.direction >= 0 && l.direction < 6 ? direction_words[l.direction] : "?";
        e.problem.id = exit ? "exit-from-other-area" : "door-reset-from-other-area";
        e.problem.verdict = world_verdict::trap;
        e.problem.file = l.file;
        e.problem.line = l.line;
        e.problem.message =
            exit ? "room " + std::to_string(l.room) + " of " + l.file + ": its " + dir + " exit leads into room " +
                       std::to_string(l.to_room) + " of this area (a rotation of this area does not turn it)"
                 : "a door reset of " + l.file + " names the " + dir + " exit of room " + std::to_string(l.room) +
                       " of this area (a rotation of this area does not turn it)";
        e.problem.records.push_back(exit ? exit_ref(l.room, l.direction) : room_ref(l.room));
        world_ref opened = room_ref(e.concerns);
        if (lookup.has(opened)) e.opens = opened;
        out.entries.push_back(std::move(e));
    }
    std::stable_partition(out.entries.begin(), out.entries.end(),
                          [](const area_problem& e) { return stops_boot(e.problem.verdict); });
    out.errors = size_t(std::count_if(out.entries.begin(), out.entries.end(),
                                      [](const area_problem& e) { return stops_boot(e.problem.verdict); }));
    return out;
}

world_watch& current_world() {
    static world_watch here;
    return here;
}

const area_problem* first_stop(const area_problems& problems) {
    return problems.errors > 0 ? &problems.entries.front() : nullptr;
}

std::string short_message(const world_problem& p) {
    if (p.game_says.empty()) return p.message;
    const std::string tail = ": the game stops (" + p.game_says + ")";
    if (p.message.size() > tail.size() && p.message.compare(p.message.size() - tail.size(), tail.size(), tail) == 0)
        return p.message.substr(0, p.message.size() - tail.size());
    return p.message;
}
