#include "shell/batch.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "area/area.h"
#include "editors/area_files.h"
#include "editors/area_forms.h"
#include "editors/renumber.h"
#include "lists/list_files.h"
#include "lists/list_lookup.h"
#include "platform/printable.h"

namespace {

// One line of the report on `out`. File names and area text (names, spell
// texts) may hold control bytes, which would act on the terminal that
// shows the line: they are shown as escapes.
void print_line(std::FILE* out, const std::string& line) {
    std::fprintf(out, "%s\n", escape_controls(line).c_str());
}

void print_error(const std::string& name, const std::string& message) {
    print_line(stdout, name + ": error: " + message);
}

void print_warning(const std::string& name, const std::string& message) {
    print_line(stdout, name + ": warning: " + message);
}

// The list files come from the current directory unless a list directory
// is given.
void use_lists(const batch_options& options) {
    if (!options.lists_dir.empty()) set_list_directory(options.lists_dir);
}

// Opens an ordinary file for the reader, whole; false with the reason when
// it cannot be read. (A FIFO or a device would block or never end.)
bool open_area_file(const std::string& path, text_input& in, std::string& why) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        why = std::strerror(EISDIR);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not an ordinary file";
        return false;
    }
    int error = 0;
    if (!in.open_whole(path, error)) {
        why = std::strerror(error ? error : EIO);
        return false;
    }
    return true;
}

// Reads the file into the model (cleared first) with the editor's reader;
// with `original`, keeps a copy of its bytes there (the reader uses the
// file's one copy for the model). Prints the fault and returns false when
// the file cannot be read or loaded.
bool load(area_class& area, const std::string& name, std::string* original, read_result& result) {
    std::string why;
    text_input in;
    if (!open_area_file(name, in, why)) {
        print_error(name, "cannot read: " + why);
        return false;
    }
    if (original) original->assign(in.remaining());
    area.clear_area();
    area.file_name = name;
    result = read_area_contents(area, in);
    if (!result.ok) {
        print_line(stdout, name + ":" + std::to_string(result.line) + ": error: " + result.message);
        return false;
    }
    return true;
}

std::string plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Vnums used by more than one record of a list (sorted by the load).
template <class R>
void warn_duplicates(const std::string& name, const record_list<R>& list, const char* kind) {
    for (size_t i = 0; i < list.size();) {
        const int vnum = list[i]->vnum;
        size_t next = i + 1;
        while (next < list.size() && list[next]->vnum == vnum) ++next;
        const size_t count = next - i;
        if (count > 1)
            print_warning(name, std::string(kind) + " vnum " + std::to_string(vnum) + " is used by " +
                                    std::to_string(count) + " records");
        i = next;
    }
}

// What the load kept or resolved, as the editor's load report counts it.
void warn_report(const std::string& name, const area_class& area, const read_result& result) {
    const load_report& report = result.report;
    for (const shop_rec& s : area.orphan_shops)
        print_warning(name, "#SHOPS line for mobile " + std::to_string(s.keeper) +
                                ", which the file lacks (kept as it is)");
    for (const special_line& s : area.orphan_specials)
        print_warning(name, "#SPECIALS line for mobile " + std::to_string(s.vnum) +
                                ", which the file lacks (kept as it is)");
    for (const game_rec& g : area.orphan_games)
        print_warning(name, "#GAMES line for mobile " + std::to_string(g.owner) +
                                ", which the file lacks (kept as it is)");
    if (report.duplicates_last_wins > 0)
        print_warning(name, plural(report.duplicates_last_wins, "#SHOPS, #SPECIALS or #GAMES line",
                                   "#SHOPS, #SPECIALS or #GAMES lines") +
                                " for a mobile that already had one of its kind (the last one counts)");
    if (report.unresolved_spells > 0)
        for (const obj_class* o : area.objs)
            for (int slot = 0; slot < 4; ++slot)
                if (o->spell_texts[slot])
                    print_warning(name, "object " + std::to_string(o->vnum) + " value " + std::to_string(slot) +
                                            " names spell '" + *o->spell_texts[slot] +
                                            "', which the spell list lacks (the text is kept)");
    if (report.duplicate_vnums > 0) {
        warn_duplicates(name, area.mobs, "mobile");
        warn_duplicates(name, area.objs, "object");
        warn_duplicates(name, area.rooms, "room");
    }
}

const char* const direction_names[6] = {"north", "east", "south", "west", "up", "down"};
constexpr int container_type = 15;

// References to records the file lacks: every reset, and the exits, exit
// keys and container keys that point into a block holding the file's own
// records (a reference into another block belongs to another area file).
void warn_references(const std::string& name, const area_class& area) {
    std::unordered_set<int> mobs, objs, rooms, own_blocks;
    for (const mob_class* m : area.mobs) {
        mobs.insert(m->vnum);
        own_blocks.insert(m->vnum / 100);
    }
    for (const obj_class* o : area.objs) {
        objs.insert(o->vnum);
        own_blocks.insert(o->vnum / 100);
    }
    for (const room_class* r : area.rooms) {
        rooms.insert(r->vnum);
        own_blocks.insert(r->vnum / 100);
    }
    auto lacks = [&](const reset_class* r, const char* kind, int vnum, const std::unordered_set<int>& set) {
        if (set.count(vnum)) return;
        print_warning(name, std::string("reset '") + r->letter + "' names " + kind + " " + std::to_string(vnum) +
                                ", which the file lacks");
    };
    for (const reset_class* r : area.mob_resets()) {
        if (r->letter == 'M') {
            lacks(r, "mobile", r->arg1, mobs);
            lacks(r, "room", r->arg3, rooms);
        } else {
            lacks(r, "object", r->arg1, objs);
        }
    }
    for (const reset_class* r : area.obj_resets()) {
        lacks(r, "object", r->arg1, objs);
        lacks(r, "room", r->arg3, rooms);
    }
    for (const reset_class* r : area.put_resets()) {
        lacks(r, "object", r->arg1, objs);
        lacks(r, "object", r->arg3, objs);
    }
    for (char list : {'D', 'R'})
        for (const reset_class* r : reset_list_view(area.resets, list)) lacks(r, "room", r->arg1, rooms);

    auto own = [&](int vnum) { return vnum > 0 && own_blocks.count(vnum / 100); };
    for (const obj_class* o : area.objs)
        if (o->item_type == container_type && own(o->values[2]) && !objs.count(o->values[2]))
            print_warning(name, "object " + std::to_string(o->vnum) + " has key " + std::to_string(o->values[2]) +
                                    ", which the file lacks");
    for (const room_class* r : area.rooms)
        for (int d = 0; d < 6; ++d) {
            const exit_rec& x = r->exits[d];
            const std::string exit = "room " + std::to_string(r->vnum) + " " + direction_names[d] + " exit ";
            if (own(x.to_room) && !rooms.count(x.to_room))
                print_warning(name, exit + "leads to room " + std::to_string(x.to_room) + ", which the file lacks");
            if (own(x.key) && !objs.count(x.key))
                print_warning(name, exit + "has key " + std::to_string(x.key) + ", which the file lacks");
        }
}

// Writes `text` to the file as a save does; false, with the reason printed,
// when it could not.
bool save(const std::string& name, const std::string& text) {
    const save_outcome saved = write_file_safely(name, text);
    if (saved.ok) return true;
    std::string message = "not saved: " + saved.reason;
    if (!saved.kept_copy.empty()) message += "; its old text is in " + saved.kept_copy;
    print_error(name, message);
    return false;
}

// "OLD=NEW" with two block numbers; false when it is not that.
bool parse_mapping(const std::string& text, renumber_entry& entry) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos) return false;
    auto number = [](const char* first, const char* last, int& out) {
        if (first == last || *first < '0' || *first > '9') return false;
        auto [end, ec] = std::from_chars(first, last, out);
        return ec == std::errc() && end == last;
    };
    const char* s = text.data();
    return number(s, s + eq, entry.old_block) && number(s + eq + 1, s + text.size(), entry.new_block);
}

}  // namespace

namespace {

// Loads each named file in turn (a file that does not load is reported and
// counts as a problem) and hands it to `act` with its text as read when
// `keep_text` (else ""); `act` returns false for a problem of its own. The
// exit status of the command.
template <class Act>
int each_loaded_file(const std::vector<std::string>& names, const batch_options& options, bool keep_text,
                     Act act) {
    use_lists(options);
    area_class area;
    int status = batch_ok;
    for (const std::string& name : names) {
        std::string bytes;
        read_result result;
        if (!load(area, name, keep_text ? &bytes : nullptr, result) || !act(area, name, bytes, result))
            status = batch_problems;
    }
    return status;
}

}  // namespace

int batch_check(const std::vector<std::string>& names, bool refs, const batch_options& options) {
    return each_loaded_file(names, options, false,
                            [&](area_class& area, const std::string& name, const std::string&,
                                const read_result& result) {
                                warn_report(name, area, result);
                                if (refs) warn_references(name, area);
                                return true;
                            });
}

int batch_format(const std::vector<std::string>& names, bool check_only, const batch_options& options) {
    use_lists(options);
    const spell_table spells = load_spell_table();
    return each_loaded_file(names, options, true,
                            [&](area_class& area, const std::string& name, const std::string& bytes,
                                const read_result&) {
                                const std::string canonical = area_text(area, spells);
                                if (canonical == bytes) return true;
                                if (check_only) {
                                    print_line(stdout, name + ": would be reformatted");
                                    return false;
                                }
                                return save(name, canonical);
                            });
}

int batch_renumber(const std::string& name, const std::vector<std::string>& mappings,
                   const batch_options& options) {
    renumber_table table;
    for (const std::string& m : mappings) {
        renumber_entry e;
        if (!parse_mapping(m, e)) {
            print_line(stderr, "quillmark renumber: '" + m + "' is not a block mapping OLD=NEW (for example 12=40)");
            return batch_bad_usage;
        }
        if (e.new_block > area_number_max_create) {
            std::fprintf(stderr, "quillmark renumber: new block %d is above %d, the highest area number\n",
                         e.new_block, area_number_max_create);
            return batch_bad_usage;
        }
        for (const renumber_entry& other : table)
            if (other.old_block == e.old_block) {
                std::fprintf(stderr, "quillmark renumber: block %d is given twice\n", e.old_block);
                return batch_bad_usage;
            }
        table.push_back(e);
    }

    use_lists(options);
    area_class area;
    read_result result;
    if (!load(area, name, nullptr, result)) return batch_problems;

    // Every block moves onto a number no other block of the file keeps, and
    // no two onto the same one; otherwise two blocks' vnums would mix.
    const std::vector<int> in_use = vnum_blocks_in_use(area);
    auto used = [&](int block) { return std::binary_search(in_use.begin(), in_use.end(), block); };
    auto moved = [&](int block) {
        return std::any_of(table.begin(), table.end(), [&](const renumber_entry& e) { return e.old_block == block; });
    };
    bool refused = false;
    for (size_t i = 0; i < table.size(); ++i) {
        const renumber_entry& e = table[i];
        if (!used(e.old_block)) {
            print_error(name, "block " + std::to_string(e.old_block) + " holds no vnum of the file");
            refused = true;
        }
        if (e.new_block != e.old_block && used(e.new_block) && !moved(e.new_block)) {
            print_error(name, "block " + std::to_string(e.new_block) + " is already in use");
            refused = true;
        }
        for (size_t j = 0; j < i; ++j)
            if (table[j].new_block == e.new_block) {
                print_error(name, "blocks " + std::to_string(table[j].old_block) + " and " +
                                        std::to_string(e.old_block) + " would both become block " +
                                        std::to_string(e.new_block));
                refused = true;
            }
    }
    if (!refused && renumber_makes_vnum_0(area, table)) {
        // Only a block holding its x00 vnum, given the number 0, does that.
        for (const renumber_entry& e : table)
            if (e.new_block == 0 && e.old_block != 0)
                print_error(name, "vnum " + std::to_string(e.old_block * 100) +
                                        " would become 0, which ends its block in the file");
        refused = true;
    }
    if (refused) return batch_bad_usage;

    apply_renumber(area, table);
    // In the order a load gives, so that the saved file is already in its
    // canonical form.
    area.sort_mobs();
    area.sort_objs();
    area.sort_rooms();
    return save(name, area_text(area, load_spell_table())) ? batch_ok : batch_problems;
}
