#include "shell/batch.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "area/area.h"
#include "area/map_area.h"
#include "area/map_svg.h"
#include "format/reader.h"
#include "format/writer.h"
#include "editors/area_files.h"
#include "editors/area_forms.h"
#include "editors/renumber.h"
#include "lists/list_lookup.h"
#include "lists/list_reader.h"
#include "platform/files.h"
#include "platform/printable.h"
#include "format/area_lines.h"
#include "shell/unified_diff.h"
#include "editors/world_facts.h"

namespace {

// One line on `out`. File names and area text (names, spell texts) may
// hold control bytes, which would act on the terminal that shows the
// line: they are shown as escapes.
void print_line(std::FILE* out, const std::string& line) {
    std::fprintf(out, "%s\n", escape_controls(line).c_str());
}

void note(const std::string& text) { print_line(stderr, "quillmark: note: " + text); }

// Problems held before they go to the reporter, so that what one file
// reports can depend on the others.
struct problem_list {
    std::vector<problem> items;
    void add(problem p) { items.push_back(std::move(p)); }
    void move_to(problem_reporter& out) {
        for (problem& p : items) out.add(std::move(p));
        items.clear();
    }
};

// A problem of the kind `id`, with that kind's severity.
problem issue(const std::string& file, long line, const char* id, std::string message,
              std::vector<problem_record> records = {}) {
    const problem_kind* kind = find_problem_kind(id);
    return problem{file, line, kind ? kind->level : severity::error, id, std::move(message), std::move(records)};
}

// The list files come from the current directory unless a list directory
// is given.
void use_lists(const batch_options& options) {
    if (!options.lists_dir.empty()) set_list_directory(options.lists_dir);
}

bool is_directory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool has_area_suffix(const std::string& name) {
    if (name.size() < 5) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return tail == ".are";
}

// The files the arguments name: a folder stands for the area files in it
// (ordinary files whose names end in ".are" in any case), sorted by name; a
// folder without any gets a note.
std::vector<std::string> area_files_of(const std::vector<std::string>& arguments, bool notes) {
    std::vector<std::string> files;
    for (const std::string& arg : arguments) {
        if (!is_directory(arg)) {
            files.push_back(arg);
            continue;
        }
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(arg, ec)) {
            const std::string name = e.path().filename().string();
            std::error_code type_ec;
            if (has_area_suffix(name) && e.is_regular_file(type_ec)) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        if (names.empty() && notes) note("no area files (*.are) in " + arg);
        // The current folder's files go by their bare names.
        const std::string prefix = arg == "." ? "" : arg.back() == '/' ? arg : arg + "/";
        for (const std::string& n : names) files.push_back(prefix + n);
    }
    return files;
}

// Reads the file into the model (cleared first) with the editor's reader.
// Reports the fault and returns false when the file cannot be read or
// loaded.
bool read_into(area_class& area, const std::string& name, text_input& in, read_result& result, problem_list& out);

bool load(area_class& area, const std::string& name, std::string& bytes, read_result& result,
          problem_list& out) {
    std::string why;
    if (!read_ordinary_file(name, bytes, why)) {
        out.add(issue(name, 0, "file-unreadable", "cannot read: " + why));
        return false;
    }
    text_input in(bytes);
    return read_into(area, name, in, result, out);
}

// The same without the file's bytes beside the model: the file is read
// once, straight into the reader's input, so that a check of a large area
// holds one copy of its text, not two.
bool load(area_class& area, const std::string& name, read_result& result, problem_list& out) {
    std::string why;
    text_input in;
    int error = 0;
    if (!is_ordinary_file(name, why) || !in.open_whole(name, error)) {
        if (error != 0) why = std::strerror(error);
        out.add(issue(name, 0, "file-unreadable", "cannot read: " + why));
        return false;
    }
    return read_into(area, name, in, result, out);
}

// Reads the input into the model (cleared first); reports the fault.
bool read_into(area_class& area, const std::string& name, text_input& in, read_result& result, problem_list& out) {
    area.clear_area();
    area.file_name = name;
    result = read_area_contents(area, in);
    if (result.ok) return true;
    // The reader reports a faulty spell list with the list's own line; the
    // area file is not at fault there.
    if (result.message.find("Spell List") != std::string::npos)
        out.add(issue(name, 0, "spell-list-needed",
                      "its objects name spells, and the spell list is faulty (" + result.message + " at its line " +
                          std::to_string(result.line) + ")"));
    else
        out.add(issue(name, result.line, "read-fault", result.message));
    return false;
}

// ---- the lines of the records ----

template <class R>
std::vector<int> vnums_of(const record_list<R>& list) {
    std::vector<int> v;
    v.reserve(list.size());
    for (const R* r : list) v.push_back(r->vnum);
    std::sort(v.begin(), v.end());
    return v;
}

// The scanned start lines of the records of one kind, by vnum in file
// order; every line is unknown (0) when the scan did not find the very
// vnums the load has.
template <class T>
class vnum_lines {
public:
    vnum_lines(const std::vector<T>& scanned, const std::vector<int>& loaded_vnums) {
        std::vector<int> found;
        found.reserve(scanned.size());
        for (const T& e : scanned) found.push_back(e.vnum);
        std::sort(found.begin(), found.end());
        if (found != loaded_vnums) return;
        for (const T& e : scanned) by_vnum_[e.vnum].push_back(&e);
    }
    // The `nth` record (from 0) of `vnum`; null when not known.
    const T* find(int vnum, size_t nth = 0) const {
        auto it = by_vnum_.find(vnum);
        return it != by_vnum_.end() && nth < it->second.size() ? it->second[nth] : nullptr;
    }
    long line(int vnum, size_t nth = 0) const {
        const T* e = find(vnum, nth);
        return e ? e->line : 0;
    }
    // Every record of `vnum`, in file order.
    std::vector<long> lines(int vnum) const {
        std::vector<long> out;
        auto it = by_vnum_.find(vnum);
        if (it != by_vnum_.end())
            for (const T* e : it->second) out.push_back(e->line);
        return out;
    }

private:
    std::unordered_map<int, std::vector<const T*>> by_vnum_;
};

// Counts the records of a sorted list that share a vnum with the one
// before: the `nth` (from 0) of its vnum.
class nth_of_vnum {
public:
    size_t next(int vnum) {
        nth_ = started_ && vnum == last_ ? nth_ + 1 : 0;
        started_ = true;
        last_ = vnum;
        return nth_;
    }

private:
    bool started_ = false;
    int last_ = 0;
    size_t nth_ = 0;
};

struct file_lines {
    file_lines(const std::string& bytes, const area_class& area) : file_lines(scan_area_lines(bytes), area) {}
    file_lines(area_lines scanned, const area_class& area)
        : scan(std::move(scanned)),
          mobiles(scan.mobiles, vnums_of(area.mobs)),
          objects(scan.objects, vnums_of(area.objs)),
          rooms(scan.rooms, vnums_of(area.rooms)) {}
    area_lines scan;
    vnum_lines<line_of_mobile> mobiles;
    vnum_lines<line_of_object> objects;
    vnum_lines<line_of_room> rooms;
};

std::string lines_list(const std::vector<long>& lines) {
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) s += i + 1 == lines.size() ? " and " : ", ";
        s += std::to_string(lines[i]);
    }
    return s;
}

// "mobile 1200 (a guard)", or "mobile 1299 (which the file lacks)".
std::string mobile_named(int vnum, const vnum_index<mob_class>& mobiles) {
    const mob_class* m = mobiles.find(vnum);
    std::string s = "mobile " + std::to_string(vnum);
    if (!m) return s + " (which the file lacks)";
    if (m->short_desc && !m->short_desc.empty()) s += " (" + m->short_desc.str() + ")";
    return s;
}

// The #SHOPS, #SPECIALS and #GAMES lines of a mobile that a later line of
// the same kind replaces: each at its line, when the scan finds as many as
// the load counted; otherwise the load's count.
void warn_repeated_lines(const std::string& name, const area_class& area, const file_lines& at,
                         const load_report& report, problem_list& out) {
    if (report.duplicates_last_wins == 0) return;
    const vnum_index<mob_class> mobiles(area.mobs);
    std::vector<problem> found;
    const std::vector<line_of_vnum> specials(at.scan.specials.begin(), at.scan.specials.end());
    const struct {
        const std::vector<line_of_vnum>& lines;
        const char* block;
        const char* kind;
    } kinds[] = {{at.scan.shops, "#SHOPS", "shop"},
                 {specials, "#SPECIALS", "special"},
                 {at.scan.games, "#GAMES", "game"}};
    for (const auto& k : kinds) {
        std::unordered_map<int, long> last;
        for (const line_of_vnum& l : k.lines) last[l.vnum] = l.line;
        for (const line_of_vnum& l : k.lines)
            if (last[l.vnum] != l.line)
                found.push_back(issue(name, l.line, "mobile-line-repeated",
                                      std::string(k.block) + " line for " + mobile_named(l.vnum, mobiles) +
                                          ", which line " + std::to_string(last[l.vnum]) +
                                          " replaces (the last one counts)",
                                      {problem_record{k.kind, l.vnum, -1, 0}}));
    }
    if (at.scan.line_blocks_complete && int(found.size()) == report.duplicates_last_wins) {
        for (problem& p : found) out.add(std::move(p));
        return;
    }
    out.add(issue(name, 0, "mobile-line-repeated",
                  count_of(report.duplicates_last_wins, "#SHOPS, #SPECIALS or #GAMES line",
                           "#SHOPS, #SPECIALS or #GAMES lines") +
                      " for a mobile that already had one of its kind (the last one counts)"));
}

// Vnums used by more than one record of a list (sorted by the load).
template <class R, class T>
void warn_duplicates(const std::string& name, const record_list<R>& list, const char* kind,
                     const vnum_lines<T>& at, problem_list& out) {
    for (size_t i = 0; i < list.size();) {
        const R* r = list[i];
        size_t next = i + 1;
        while (next < list.size() && list[next]->vnum == r->vnum) ++next;
        const size_t count = next - i;
        if (count > 1) {
            const std::vector<long> lines = at.lines(r->vnum);
            std::string message = std::string(kind) + " vnum " + std::to_string(r->vnum) + " is used by " +
                                  std::to_string(count) + " records";
            if (lines.size() > 1) message += " (lines " + lines_list(lines) + ")";
            out.add(issue(name, lines.size() > 1 ? lines[1] : 0, "duplicate-vnum", message,
                          {problem_record{kind, r->vnum, -1, 0}}));
        }
        i = next;
    }
}

// Whether warn_report finds anything to tell.
bool report_has_problems(const area_class& area, const load_report& report) {
    return !area.orphan_shops.empty() || !area.orphan_specials.empty() || !area.orphan_games.empty() ||
           report.duplicates_last_wins > 0 || report.unresolved_spells > 0 || report.duplicate_vnums > 0;
}

// What the load kept or resolved, as the editor's load report counts it.
void warn_report(const std::string& name, const area_class& area, const read_result& result,
                 const file_lines& at, problem_list& out) {
    const load_report& report = result.report;
    // An orphan's kept line is the last one of its vnum.
    const bool blocks = at.scan.line_blocks_complete;
    auto last_lines = [&](const auto& lines) {
        std::unordered_map<int, long> last;
        if (blocks)
            for (const line_of_vnum& l : lines) last[l.vnum] = l.line;
        return last;
    };
    std::unordered_map<int, long> shops = last_lines(at.scan.shops), specials = last_lines(at.scan.specials),
                                  games = last_lines(at.scan.games);
    for (const shop_rec& s : area.orphan_shops)
        out.add(issue(name, shops[s.keeper], "orphan-shop",
                      "#SHOPS line for mobile " + std::to_string(s.keeper) + ", which the file lacks (kept as it is)",
                      {problem_record{"shop", s.keeper, -1, 0}}));
    for (const special_line& s : area.orphan_specials)
        out.add(issue(name, specials[s.vnum], "orphan-special",
                      "#SPECIALS line for mobile " + std::to_string(s.vnum) +
                          ", which the file lacks (kept as it is)",
                      {problem_record{"special", s.vnum, -1, 0}}));
    for (const game_rec& g : area.orphan_games)
        out.add(issue(name, games[g.owner], "orphan-game",
                      "#GAMES line for mobile " + std::to_string(g.owner) + ", which the file lacks (kept as it is)",
                      {problem_record{"game", g.owner, -1, 0}}));
    warn_repeated_lines(name, area, at, report, out);
    if (report.unresolved_spells > 0) {
        nth_of_vnum nth;
        for (const obj_class* o : area.objs) {
            const long line = at.objects.line(o->vnum, nth.next(o->vnum));
            for (int slot = 0; slot < 4; ++slot)
                if (o->spell_texts[slot])
                    out.add(issue(name, line, "unknown-spell",
                                  "object " + std::to_string(o->vnum) + " value " + std::to_string(slot) +
                                      " names spell '" + *o->spell_texts[slot] +
                                      "', which the spell list lacks (the text is kept)",
                                  {object_record(o->vnum)}));
        }
    }
    if (report.duplicate_vnums > 0) {
        warn_duplicates(name, area.mobs, "mobile", at.mobiles, out);
        warn_duplicates(name, area.objs, "object", at.objects, out);
        warn_duplicates(name, area.rooms, "room", at.rooms, out);
    }
}

// ---- the list files ----

// The list files in the order of the editor's start-up check, with the
// way that check reads each: 0 values as flags, 1 names only, 2 the spell
// layout with values as flags.
struct list_file_check {
    const char* name;
    int phase;
};
constexpr list_file_check list_files_checked[] = {
    {"ACTIONS.LST", 0},  {"AFFECTS.LST", 0}, {"APPLIES.LST", 0},  {"DOORS.LST", 0},    {"DAMTYPES.LST", 0},
    {"ITYPES.LST", 0},   {"LIQTYPES.LST", 0}, {"OBJFLAGS.LST", 0}, {"RFLAGS.LST", 0},   {"SECTORS.LST", 0},
    {"WEARLOC.LST", 0},  {"WEARFLAG.LST", 0}, {"SPECFUNS.LST", 1}, {"RACES.LST", 1},    {"SPELLS.LST", 2},
};

std::string list_directory_named() {
    return list_directory().empty() ? std::string("the current directory") : list_directory();
}

// Checks the list files as the editor's start-up does; a note names the
// files that came from the program's data directory.
void check_list_files(problem_reporter& out, bool notes) {
    const std::string data = list_data_directory();
    std::vector<std::string> from_data;
    for (const list_file_check& f : list_files_checked) {
        const list_file_location where = locate_list_file(f.name);
        if (!where.found) {
            out.add(issue(where.path, 0, "list-missing",
                          "not found in " + list_directory_named() +
                              (data.empty() ? std::string(", and the program has no data directory")
                                            : " nor in the program's data directory " + data)));
            continue;
        }
        if (!data.empty() && where.directory == data && data != list_directory()) from_data.push_back(f.name);
        text_input in;
        if (!in.open(where.path)) {
            out.add(issue(where.path, 0, "file-unreadable", std::string("cannot read: ") + std::strerror(errno)));
            continue;
        }
        const list_contents c = f.phase == 1 ? parse_list(in, false, value_read::none, 0)
                                             : parse_list(in, f.phase == 2, value_read::flags, 0);
        for (int line : c.swallowed_line_ends)
            out.add(issue(where.path, line, "list-name-newline", "a name runs over a line end: missing '~'?"));
        if (c.status == list_status::truncated)
            out.add(issue(where.path, c.error_line, "list-truncated",
                          f.phase == 2 ? "the list ends inside a name or before its closing 'X'"
                                       : "the list ends inside a name or before its END~ entry"));
        else if (c.status == list_status::bad_value)
            out.add(issue(where.path, c.error_line, "list-bad-value",
                          in.error_message() + ": the editor does not start with this list"));
    }
    if (!notes || from_data.empty()) return;
    const size_t all = sizeof list_files_checked / sizeof list_files_checked[0];
    if (from_data.size() == all) {
        note("the list files come from " + data + " (" + list_directory_named() + " has none)");
        return;
    }
    std::string names;
    for (const std::string& n : from_data) names += (names.empty() ? "" : ", ") + n;
    note(names + (from_data.size() == 1 ? " comes from " : " come from ") + data + " (" + list_directory_named() +
         " lacks " + (from_data.size() == 1 ? "it)" : "them)"));
}

// Writes `text` to the file as a save does; false, with the reason
// reported, when it could not.
bool save(const std::string& name, const std::string& text, problem_list& out) {
    const save_outcome saved = write_file_safely(name, text);
    if (saved.ok) return true;
    std::string message = "not saved: " + saved.reason;
    if (!saved.kept_copy.empty()) message += "; its old text is in " + saved.kept_copy;
    out.add(issue(name, 0, "not-saved", message));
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

// The reporter of fmt and renumber: text, coloured on a terminal.
report_options plain_text(std::FILE* out) {
    report_options r;
    r.colour = colour_wanted(out);
    return r;
}

// What a rewrite does to a file's line ends, when the file mixes them: the
// writer gives every line the line end of the first.
std::string line_end_change(const std::string& before, const area_class& area) {
    bool crlf = false, lf = false;
    for (size_t i = before.find('\n'); i != std::string::npos; i = before.find('\n', i + 1))
        (i > 0 && before[i - 1] == '\r' ? crlf : lf) = true;
    if (!crlf || !lf) return "";
    return area.line_ends == line_end_style::crlf ? " (every line end becomes CR LF)"
                                                  : " (every line end becomes LF)";
}

// ---- the world ----

const char* record_kind_name(world_ref_kind k) {
    switch (k) {
    case world_ref_kind::mobile: return "mobile";
    case world_ref_kind::object: return "object";
    case world_ref_kind::room: return "room";
    case world_ref_kind::exit: return "exit";
    case world_ref_kind::reset: return "reset";
    case world_ref_kind::shop: return "shop";
    case world_ref_kind::special: return "special";
    case world_ref_kind::section: return "section";
    case world_ref_kind::list_entry: return "list-entry";
    }
    return "";
}

// A problem of the world check, for the reporter: what stops the boot is
// an error, what the game logs and the traps are warnings.
problem problem_of(const world_problem& w) {
    problem p;
    p.file = w.file;
    p.line = w.line;
    p.level = stops_boot(w.verdict) ? severity::error : severity::warning;
    p.id = w.id;
    p.message = w.message;
    for (const world_ref& r : w.records)
        p.records.push_back({record_kind_name(r.kind), r.vnum, r.direction, r.letter, r.position});
    return p;
}

// check --world: the files of AREA.LST (or every area file, sorted) in
// `target`, a folder or the list itself, booted as the game boots them.
int check_world_set(const std::string& target, problem_reporter& out, bool notes) {
    world_files files;
    std::vector<problem_list> problems;
    area_class area;
    std::string why;
    const bool ok = read_world(target, area, files, why,
                               [&](size_t i, const std::string& name, const area_class& a, const read_result& result,
                                   const std::string&, const area_lines& scan) {
                                   if (problems.size() <= i) problems.resize(i + 1);
                                   warn_report(name, a, result, file_lines(scan, a), problems[i]);
                               });
    if (!ok) {
        out.add(issue(target, 0, "file-unreadable", "cannot read: " + why));
        out.finish();
        if (notes) print_line(stderr, "0 files, 1 error, 0 warnings");
        return batch_problems;
    }
    const world_list& list = files.list;
    problems.resize(list.entries.size());
    if (list.made && notes)
        note("no AREA.LST in " + (files.folder.empty() ? std::string("the current directory") : files.folder) +
             ": the area files boot in the order of their names, as the game's boot script lists them");
    for (size_t i = 0; i < list.entries.size(); ++i) {
        auto& items = problems[i].items;
        // What the world check reports itself, among all the files.
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [](const problem& p) {
                                       return p.id == "orphan-shop" || p.id == "orphan-special" ||
                                              p.id == "orphan-game" || p.id == "duplicate-vnum";
                                   }),
                    items.end());
    }
    const std::vector<const area_facts*> given = files.given();
    const world_check_result world = ::check_world(list, given, vocabulary_of_lists());
    // The list first, then each file with what its load noticed.
    for (const world_problem& w : world.problems)
        if (w.file == list.file) out.add(problem_of(w));
    out.flush();
    // A file the list names twice is read twice, and its problems are those
    // of both readings: they are printed once, with its first.
    std::unordered_set<std::string> printed;
    for (size_t i = 0; i < list.entries.size(); ++i) {
        problems[i].move_to(out);
        if (given[i] && printed.insert(given[i]->file).second)
            for (const world_problem* w : problems_of(world, given[i]->file)) out.add(problem_of(*w));
        out.flush();
    }
    out.finish();
    if (notes) {
        if (world.first_stop == world_check_result::npos) {
            note("the game boots this world");
        } else {
            const world_problem& first = world.problems[world.first_stop];
            note(std::string("the game ") +
                 (first.verdict == world_verdict::crashes ? "crashes" : first.verdict == world_verdict::hangs ? "hangs" : "stops") +
                 " first at " + first.file + (first.line > 0 ? ":" + std::to_string(first.line) : std::string()) +
                 " [" + first.id + "]");
        }
        print_line(stderr, count_of(long(list.entries.size()), "file", "files") + ", " +
                               count_of(out.errors(), "error", "errors") + ", " +
                               count_of(out.warnings(), "warning", "warnings"));
    }
    return out.errors() > 0 ? batch_problems : batch_ok;
}

}  // namespace

int batch_check(const std::vector<std::string>& arguments, const check_options& options) {
    use_lists(options);
    const bool notes = !options.report.quiet;
    problem_reporter out(options.report);
    check_list_files(out, notes);
    out.flush();
    if (options.world) return check_world_set(arguments.empty() ? std::string(".") : arguments.front(), out, notes);

    const std::vector<std::string> names = area_files_of(arguments, notes);
    // With more than one file, or references to check, each file's facts
    // are kept until all are read: a reference that another file on the
    // command line defines is no warning.
    const bool across = options.refs || names.size() > 1;
    std::vector<problem_list> problems(names.size());
    std::vector<area_facts> facts;
    facts.reserve(names.size());
    area_class area;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        std::string bytes;
        read_result result;
        // Only the problems of the load report have lines, and only the
        // facts across files need the text: without either the text is
        // read once, for the reader alone.
        if (!across) {
            if (!load(area, name, result, problems[i]) || !report_has_problems(area, result.report)) continue;
            std::string why;
            read_ordinary_file(name, bytes, why);   // no text, no lines: the problems are still told
        } else if (!load(area, name, bytes, result, problems[i])) {
            continue;
        }
        const file_lines at(bytes, area);
        warn_report(name, area, result, at, problems[i]);
        if (across) facts.push_back(area_facts_of(name, area, bytes, at.scan, result, false));
    }
    if (across) {
        std::unordered_map<int, std::vector<const std::string*>> mobile_files;
        for (const area_facts& f : facts)
            for (const world_mobile& m : f.mobiles) mobile_files[m.vnum].push_back(&f.file);
        auto defined_elsewhere = [&](const problem& p) {
            if (p.records.empty()) return false;
            const auto it = mobile_files.find(p.records.front().vnum);
            return it != mobile_files.end() &&
                   std::any_of(it->second.begin(), it->second.end(), [&](const std::string* f) { return *f != p.file; });
        };
        for (problem_list& l : problems)
            l.items.erase(std::remove_if(l.items.begin(), l.items.end(),
                                         [&](const problem& p) {
                                             return (p.id == "orphan-shop" || p.id == "orphan-special" ||
                                                     p.id == "orphan-game") &&
                                                    defined_elsewhere(p);
                                         }),
                          l.items.end());
        if (options.refs) {
            std::vector<const area_facts*> given;
            for (const area_facts& f : facts) given.push_back(&f);
            for (const world_problem& w : check_references(given))
                for (size_t i = 0; i < names.size(); ++i)
                    if (names[i] == w.file) {
                        problems[i].add(problem_of(w));
                        break;
                    }
        }
    }
    for (problem_list& l : problems) {
        l.move_to(out);
        out.flush();
    }
    out.finish();
    if (notes)
        print_line(stderr, count_of(long(names.size()), "file", "files") + ", " +
                               count_of(out.errors(), "error", "errors") + ", " +
                               count_of(out.warnings(), "warning", "warnings"));
    return out.errors() > 0 ? batch_problems : batch_ok;
}

int batch_format(const std::vector<std::string>& arguments, const format_options& options) {
    use_lists(options);
    // A diff on standard output is left for patch to read: every other line
    // goes to standard error.
    const bool diff = options.diff;
    std::FILE* const messages = diff ? stderr : stdout;
    problem_reporter out(plain_text(messages), messages);
    problem_list held;
    area_class area;
    int status = batch_ok;
    for (const std::string& name : area_files_of(arguments, true)) {
        std::string bytes;
        read_result result;
        if (!load(area, name, bytes, result, held)) {
            status = batch_problems;
        } else {
            const std::string canonical = area_text(area);
            if (canonical != bytes) {
                const std::string ends = line_end_change(bytes, area);
                if (diff || options.check_only) {
                    if (diff) {
                        diff_options how;
                        how.escape_controls = true;
                        const std::string text = unified_diff(bytes, canonical, name, name, how);
                        std::fwrite(text.data(), 1, text.size(), stdout);
                        std::fflush(stdout);
                    }
                    out.flush();
                    print_line(messages, name + ": would be reformatted" + ends);
                    status = batch_problems;
                } else if (save(name, canonical, held)) {
                    print_line(messages, name + ": reformatted" + ends);
                } else {
                    status = batch_problems;
                }
            }
        }
        held.move_to(out);
        out.flush();
    }
    out.finish();
    return status;
}

int batch_renumber(const std::string& name, const std::vector<std::string>& mappings,
                   const batch_options& options) {
    renumber_table table;
    for (const std::string& m : mappings) {
        renumber_entry e;
        if (!parse_mapping(m, e)) {
            print_line(stderr, "quillmark: renumber: '" + m + "' is not a block mapping OLD=NEW (for example 12=40)");
            return batch_bad_usage;
        }
        if (e.new_block > area_number_max_create) {
            print_line(stderr, "quillmark: renumber: new block " + std::to_string(e.new_block) + " is above " +
                                   std::to_string(area_number_max_create) + ", the highest area number");
            return batch_bad_usage;
        }
        for (const renumber_entry& other : table)
            if (other.old_block == e.old_block) {
                print_line(stderr, "quillmark: renumber: block " + std::to_string(e.old_block) + " is given twice");
                return batch_bad_usage;
            }
        table.push_back(e);
    }

    use_lists(options);
    problem_reporter out(plain_text(stdout));
    problem_list held;
    area_class area;
    std::string bytes;
    read_result result;
    if (!load(area, name, bytes, result, held)) {
        held.move_to(out);
        out.finish();
        return batch_problems;
    }

    // Every block moves onto a number no other block of the file keeps, and
    // no two onto the same one; otherwise two blocks' vnums would mix.
    const std::vector<int> in_use = vnum_blocks_in_use(area);
    auto used = [&](int block) { return std::binary_search(in_use.begin(), in_use.end(), block); };
    auto moved = [&](int block) {
        return std::any_of(table.begin(), table.end(), [&](const renumber_entry& e) { return e.old_block == block; });
    };
    std::vector<std::string> refusals;
    for (size_t i = 0; i < table.size(); ++i) {
        const renumber_entry& e = table[i];
        if (!used(e.old_block)) refusals.push_back("block " + std::to_string(e.old_block) + " holds no vnum of the file");
        if (e.new_block != e.old_block && used(e.new_block) && !moved(e.new_block))
            refusals.push_back("block " + std::to_string(e.new_block) + " is already in use");
        for (size_t j = 0; j < i; ++j)
            if (table[j].new_block == e.new_block)
                refusals.push_back("blocks " + std::to_string(table[j].old_block) + " and " +
                                   std::to_string(e.old_block) + " would both become block " +
                                   std::to_string(e.new_block));
    }
    if (refusals.empty() && renumber_makes_vnum_0(area, table)) {
        // Only a block holding its x00 vnum, given the number 0, does that.
        for (const renumber_entry& e : table)
            if (e.new_block == 0 && e.old_block != 0)
                refusals.push_back("vnum " + std::to_string(e.old_block * 100) +
                                   " would become 0, which ends its block in the file");
        if (refusals.empty()) refusals.push_back("a vnum would become 0, which ends its block in the file");
    }
    if (!refusals.empty()) {
        for (std::string& r : refusals) out.add(issue(name, 0, "renumber-refused", std::move(r)));
        out.finish();
        return batch_bad_usage;
    }

    apply_renumber(area, table);
    // In the order a load gives, so that the saved file is already in its
    // canonical form.
    area.sort_mobs();
    area.sort_objs();
    area.sort_rooms();
    const bool saved = save(name, area_text(area), held);
    held.move_to(out);
    out.finish();
    return saved ? batch_ok : batch_problems;
}

int batch_map(const std::string& name, const map_options& options) {
    // The SVG alone goes to standard output; so does every other line when
    // it goes to a file instead, as fmt has it.
    const bool to_stdout = options.output.empty() || options.output == "-";
    std::FILE* const messages = to_stdout ? stderr : stdout;
    problem_reporter out(plain_text(messages), messages);
    if (!to_stdout) {
        std::error_code ec;
        if (std::filesystem::equivalent(options.output, name, ec)) {
            print_line(stderr, "quillmark: map: -o " + options.output +
                                   " is the area file itself; the atlas goes to a file of its own");
            return batch_bad_usage;
        }
    }

    use_lists(options);
    area_class area;
    std::string bytes;
    read_result result;
    problem_list held;
    const bool read_ok = load(area, name, bytes, result, held);
    held.move_to(out);
    if (!read_ok) {
        out.finish();
        return batch_problems;
    }
    const std::vector<map_room> rooms = area_map_rooms(area);
    if (options.room_given &&
        std::none_of(rooms.begin(), rooms.end(), [&](const map_room& r) { return r.vnum == options.room; })) {
        out.add(issue(name, 0, "map-no-room",
                      "--room " + std::to_string(options.room) + " is no room of the file" +
                          (rooms.empty() ? std::string(", which has none") : std::string()),
                      {problem_record{"room", options.room, -1, 0}}));
        out.finish();
        return batch_bad_usage;
    }
    if (rooms.empty()) note(name + " has no rooms: the atlas is empty");

    map_svg_options how;
    how.area_name = area.area_string && !area.area_string.empty() ? area.area_string.str() : name;
    how.start = options.room_given ? options.room : 0;
    const std::string svg = map_svg(rooms, how);
    if (to_stdout) {
        std::fwrite(svg.data(), 1, svg.size(), stdout);
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            print_line(stderr, std::string("quillmark: map: cannot write the atlas: ") + std::strerror(errno));
            return batch_problems;
        }
        out.finish();
        return batch_ok;
    }
    const bool saved = save(options.output, svg, held);
    held.move_to(out);
    out.finish();
    if (!saved) return batch_problems;
    print_line(messages, options.output + ": the atlas of " + name + ", " +
                             count_of(long(rooms.size()), "room", "rooms"));
    return batch_ok;
}
