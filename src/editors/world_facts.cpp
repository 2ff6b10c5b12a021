/*
 * Turns area files into flat facts: records with their vnums, lines, sections and strings, and the
 * problems met while reading. read_world gets the area list first, which sizes the result, then
 * runs one file at a time through a scratch model; the reader fills that model, and a separate
 * scan of the same bytes supplies line numbers. Where the reader refuses a place that
 * make_readable can mend, the bytes are changed and read again. facts_of then joins model and
 * scan, and falls back on the model without lines where the two disagree. A remaining fault is
 * translated from the reader's message into what the game does at boot.
 */
#include "editors/world_facts.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "area/area.h"
#include "editors/area_files.h"
#include "format/primitives.h"
#include "format/reader.h"
#include "format/writer.h"
#include "lists/list_files.h"
#include "platform/files.h"

namespace {

// The cast keeps bytes from 128 up from arriving as negative numbers where char is signed.
bool blank(char c) { return is_space_char(static_cast<unsigned char>(c)); }

// The lines of a text, by number (from 1), without their line ends.
class text_lines {
public:
    // Records the offset at which each line begins. The text "a\nb\n" gives the starts 0, 2 and 4,
    // so it counts three lines, the last one empty.
    explicit text_lines(const std::string& text) : text_(text) {
        starts_.push_back(0);
        for (size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1)) starts_.push_back(i + 1);
    }
    long count() const { return long(starts_.size()); }
    // A line number outside the text gives the text's size, an offset one past the last byte, so
    // callers that write there must have checked the line first.
    size_t start(long n) const { return n >= 1 && n <= count() ? starts_[size_t(n - 1)] : text_.size(); }
    std::string_view line(long n) const {
        if (n < 1 || n > count()) return {};
        const size_t from = starts_[size_t(n - 1)];
        size_t to = n < count() ? starts_[size_t(n)] - 1 : text_.size();
        if (to > from && text_[to - 1] == '\r') --to;
        return std::string_view(text_).substr(from, to - from);
    }
    // The last line that holds more than blanks; 0 for none.
    long last_with_text() const {
        for (long n = count(); n >= 1; --n)
            for (char c : line(n))
                if (!blank(c)) return n;
        return 0;
    }

private:
    // Only a reference is kept: the text must outlive this object, and the offsets hold only while
    // no line end in it moves. Overwriting bytes in place with others of the same length, as
    // make_readable does, keeps them valid.
    const std::string& text_;
    std::vector<size_t> starts_;
};

// The first blank-separated word of a line.
std::string_view first_word(std::string_view line) {
    // A line of nothing but blanks leaves both ends at its size and gives an empty view.
    size_t from = 0;
    while (from < line.size() && blank(line[from])) ++from;
    size_t to = from;
    while (to < line.size() && !blank(line[to])) ++to;
    // The result shares the bytes of `line`; make_readable relies on this when it subtracts the
    // two data pointers to find the word's offset.
    return line.substr(from, to - from);
}

// The last blank-separated word of a line.
std::string_view last_word(std::string_view line) {
    // Works backwards from the end, so trailing blanks do not count: "0 0 X  " gives "X".
    size_t to = line.size();
    while (to > 0 && blank(line[to - 1])) --to;
    size_t from = to;
    while (from > 0 && !blank(line[from - 1])) --from;
    return line.substr(from, to - from);
}

// The offset in `line` of the first blank-separated word equal to `word`;
// npos when none.
size_t word_at(std::string_view line, std::string_view word) {
    // Whole words are compared, not parts of them. Looking for "s" in "DS s", the first round
    // takes "DS" (0 to 2) and rejects it, the second skips the blank and returns 3.
    for (size_t i = 0; i < line.size();) {
        while (i < line.size() && blank(line[i])) ++i;
        size_t j = i;
        while (j < line.size() && !blank(line[j])) ++j;
        if (j > i && line.substr(i, j - i) == word) return i;
        i = j;
    }
    return std::string_view::npos;
}

// The vnum of the last record of `records` (scanned, in file order) that
// starts at or before `line`; 0 for none.
template <class T>
int record_at(const std::vector<T>& records, long line) {
    int vnum = 0;
    for (const T& r : records) {
        if (r.line > line) break;
        vnum = r.vnum;
    }
    return vnum;
}

// Builds a problem without its records, which the caller adds. The game's own words go to the end
// of the message only when there are some and the verdict is one that stops the boot; otherwise
// they are kept in game_says alone.
world_problem problem_at(const std::string& file, const char* id, world_verdict verdict, long line, std::string message,
                    std::string says = "") {
    world_problem p;
    p.id = id;
    p.verdict = verdict;
    p.file = file;
    p.line = line;
    p.game_says = std::move(says);
    p.message = std::move(message);
    if (!p.game_says.empty() && stops_boot(verdict)) p.message += ": the game stops (" + p.game_says + ")";
    return p;
}

// Expects the name already in capitals and without its '#'. The end mark "$" is not among these
// names, so it counts as unknown here.
bool known_section(const std::string& upper) {
    static const char* const names[] = {"AREA",  "HELPS", "MOBILES",  "OBJECTS", "ROOMS",
                                        "RESETS", "SHOPS", "SPECIALS", "RECALL"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return upper == n; });
}

// Changes the letters a to z only, whatever the locale, and keeps the length. make_readable needs
// the equal length to write a section name back over the old one.
std::string upper_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

// The fault that stopped the reader at `line` (`text` that line, `word`
// its first word), as the game sees it.
world_problem fault_kind(const std::string& file, const std::string& bytes, const text_lines& lines,
                         const area_lines& scan, const std::string& message, long line, const std::string& word,
                         std::string_view text);

// What the game makes of the fault that stopped the reader at `line`, with
// the record it is about: the one being read, or else its section.
world_problem fault_problem(const std::string& file, const std::string& bytes, const text_lines& lines,
                            const area_lines& scan, const std::string& message, long line) {
    // A line outside the text gives an empty view and thus an empty word, which the reset case
    // below turns into '?'.
    const std::string_view text = lines.line(line);
    const std::string word(first_word(text));
    world_problem p = fault_kind(file, bytes, lines, scan, message, line, word, text);
    if (p.id == "mob-missing-hash" || p.id == "mob-not-s")
        p.records.push_back(mobile_ref(record_at(scan.mobiles, line)));
    else if (p.id == "obj-missing-hash")
        p.records.push_back(object_ref(record_at(scan.objects, line)));
    else if (p.id == "room-missing-hash" || p.id == "room-bad-door-number" || p.id == "room-bad-letter")
        p.records.push_back(room_ref(record_at(scan.rooms, line)));
    else if (p.id == "reset-bad-command")
        p.records.push_back(reset_ref(word.empty() ? '?' : word[0],
                                      int(std::count_if(scan.resets.begin(), scan.resets.end(),
                                                        [&](const line_of_reset& r) { return r.line < line; }))));
    else
        p.records.push_back({world_ref_kind::section});
    return p;
}

world_problem fault_kind(const std::string& file, const std::string& bytes, const text_lines& lines,
                         const area_lines& scan, const std::string& message, long line, const std::string& word,
                         std::string_view text) {
    // Both are "0" when no record of that kind starts at or before the line. They are worked out
    // up front but used only by the messages about mobiles and rooms.
    const std::string at_mob = std::to_string(record_at(scan.mobiles, line));
    const std::string at_room = std::to_string(record_at(scan.rooms, line));
    // The branches below compare the reader's message as a whole. If a message is reworded in the
    // reader and not here, its fault falls through to the general "read-fault" at the end.
    auto is = [&](const char* m) { return message == m; };
    if (is(msg_hash_block)) {
        // At the end of a file that has no "#$": the reader, as the game,
        // looked for the next section and found the end.
        const long last = lines.last_with_text();
        const bool has_end = std::any_of(scan.sections.begin(), scan.sections.end(),
                                         [](const line_of_section& sec) { return sec.name == "$"; });
        if (line >= last && !has_end) {
            if (!bytes.empty() && bytes.back() != '\n')
                return problem_at(file, "file-missing-end", world_verdict::hangs, last,
                             "the file ends without '#$', and without a line end at its end: the game hangs while it "
                             "reports the missing '#'");
            return problem_at(file, "file-missing-end", world_verdict::stops, last, "the file ends without '#$'",
                         "Boot_db: # not found.");
        }
        return problem_at(file, "section-missing-hash", world_verdict::stops, line,
                     "'" + word + "' where a '#' and a section name belong", "Boot_db: # not found.");
    }
    if (is("'#' Expected(Looking for Mob Vnum)"))
        return problem_at(file, "mob-missing-hash", world_verdict::stops, line,
                     "'" + word + "' where the '#vnum' of the next mobile (or '#0') belongs", "Load_mobiles: # not found.");
    // Two messages of the reader share one outcome, because after an object's fixed part the game
    // accepts an 'A', an 'E' or the next '#' at the same place.
    if (is("Unknown Obj Letter(Looking for 'E' or 'A')") || is("'#' Expected(Looking for Object Vnum)"))
        return problem_at(file, "obj-missing-hash", world_verdict::stops, line,
                     "'" + word + "' where an 'A', an 'E' or the '#vnum' of the next object belongs",
                     "Load_objects: # not found.");
    if (is("'#' Expected(Looking for Room Vnum)"))
        return problem_at(file, "room-missing-hash", world_verdict::stops, line,
                     "'" + word + "' where the '#vnum' of the next room (or '#0') belongs", "Load_rooms: # not found.");
    // The 'S' belongs at the end of its line, after the numbers, so the message quotes the last
    // word of the line and not the first, as the other branches do.
    if (is("'S' Expected in Mob"))
        return problem_at(file, "mob-not-s", world_verdict::stops, line,
                     "mobile " + at_mob + " has '" + std::string(last_word(text)) +
                         "' where the 'S' after its alignment belongs",
                     "Load_mobiles: vnum " + at_mob + " non-S.");
    if (is("Door Number Out of Range"))
        return problem_at(file, "room-bad-door-number", world_verdict::stops, line,
                     "room " + at_room + " has an exit '" + word + "'; the directions go from D0 (north) to D5 (down)",
                     "Fread_rooms: vnum " + at_room + " has bad door number.");
    if (is("Unknown Room Letter(Looking for 'D' or 'E')"))
        return problem_at(file, "room-bad-letter", world_verdict::stops, line,
                     "room " + at_room + " has '" + word + "' where a 'D', an 'E' or its closing 'S' belongs",
                     "Load_rooms: vnum " + at_room + " has flag not 'DES'.");
    // The hint about '~' is there because a text without its closing mark runs on to the next one,
    // after which the reader meets words where it wants a number.
    if (is(msg_integer_expected) || is(msg_flag_expected))
        return problem_at(file, "number-bad-format", world_verdict::stops, line,
                     "a number expected, '" + word + "' found (or a '~' missing before it)", "Fread_number: bad format.");
    if (is(msg_eof_string)) {
        // The string starts after the last '~'.
        const size_t tilde = bytes.rfind('~');
        // An unclosed text has no '~' after its start, so it begins at the first non-blank byte
        // after the last one, or at the start of the file when there is none.
        size_t from = tilde == std::string::npos ? 0 : tilde + 1;
        while (from < bytes.size() && blank(bytes[from])) ++from;
        const long start = 1 + long(std::count(bytes.begin(), bytes.begin() + long(std::min(from, bytes.size())), '\n'));
        return problem_at(file, "string-missing-tilde", world_verdict::stops, start,
                     "the text that starts here has no closing '~': it runs to the end of the file",
                     "Fread_string: EOF");
    }
    // Only the first character is quoted, since the letter may run together with what follows it.
    // On an empty word substr gives an empty string.
    if (is("Unknown Reset Type"))
        return problem_at(file, "reset-bad-command", world_verdict::stops, line,
                     "reset letter '" + word.substr(0, 1) + "'; the game knows M, O, P, G, E, D and R",
                     "Load_resets: bad command '" + word.substr(0, 1) + "'.");
    if ((is(msg_unknown_block) || is(msg_word_too_long)) && !word.empty() && word[0] == '#') {
        // The length without the '#' decides, whichever of the two messages the reader gave. A
        // name of 159 characters is reported as an unknown section, one of 160 as too long.
        if (word.size() - 1 >= 160)
            return problem_at(file, "word-too-long", world_verdict::stops, line,
                         "a section name of " + std::to_string(word.size() - 1) + " characters; the game reads at most 159",
                         "Fread_word: word too long.");
        return problem_at(file, "section-unknown", world_verdict::stops, line,
                     word + " is a section this game does not know", "Boot_db: bad section name.");
    }
    // The catch-all for faults that have no counterpart above: the reader's own message is passed
    // on, with no words of the game.
    return problem_at(file, "read-fault", world_verdict::stops, line,
                 "Quillmark's reader stops here: " + message + " (nothing after this line was checked)");
}

// ---- from the model ----

template <class R>
std::vector<const R*> records_in_file_order(const record_list<R>& list, bool loaded_whole) {
    // Copies pointers only, so the order of the model's own list is left alone. If the records 1,
    // 2, 3 were read before a refusal, the list holds 3, 2, 1 and is turned round here.
    std::vector<const R*> out(list.begin(), list.end());
    // A whole load sorts the lists by vnum, records of one vnum in file
    // order; a refused one leaves them as read, each at the head.
    if (!loaded_whole) std::reverse(out.begin(), out.end());
    return out;
}

// The model's records of one kind in the order and with the lines of the
// scanned ones: pairs (record, scanned entry), or the model's own order
// without lines when the two do not hold the same vnums.
template <class R, class S>
std::vector<std::pair<const R*, const S*>> pair_with_scan(const std::vector<const R*>& model,
                                                          const std::vector<S>& scanned, long limit) {
    std::vector<std::pair<const R*, const S*>> out;
    out.reserve(model.size());
    if (scanned.empty()) {
        for (const R* r : model) out.push_back({r, nullptr});
        return out;
    }
    // Records may share a vnum, so they are matched by occurrence: the second scanned entry with
    // vnum 3001 takes the second model record with that vnum. This works only if `model` is
    // already in file order.
    std::unordered_map<int, std::vector<const R*>> by_vnum;
    for (const R* r : model) by_vnum[r->vnum].push_back(r);
    std::unordered_map<int, size_t> used;
    size_t taken = 0;
    for (const S& s : scanned) {
        // A limit of 0 means no limit. Otherwise entries from the fault's line on are left out, as
        // the reader did not get to them; the scan's ascending lines allow the loop to stop here.
        if (limit && s.line >= limit) break;
        auto it = by_vnum.find(s.vnum);
        const size_t nth = used[s.vnum]++;
        // The scan found a record that the model lacks. Setting `taken` to the largest size makes
        // the comparison after the loop fail, so the pairs made so far are thrown away.
        if (it == by_vnum.end() || nth >= it->second.size()) {
            taken = size_t(-1);
            break;
        }
        out.push_back({it->second[nth], &s});
        ++taken;
    }
    // All or nothing: the pairs count only if every model record found its entry. A model with a
    // record more than the scan also fails here, and then no record gets a line, rather than some
    // getting a wrong one.
    if (taken == model.size()) return out;
    out.clear();
    for (const R* r : model) out.push_back({r, nullptr});
    return out;
}

// Adds to the facts' single list of strings, in which each record owns a range from begin to end.
// Since add just moves the range's end to the list's current size, a record must take begin() and
// add all its strings before the next record starts; mixed calls would make ranges overlap. When
// strings are not wanted, nothing is added and the ranges stay empty.
class facts_builder {
public:
    facts_builder(area_facts& f, bool with_strings) : f_(f), with_strings_(with_strings) {}

    // The section a line stands in: the last one that starts before it.
    int section_of(long line) const {
        if (line <= 0) return -1;
        int s = -1;
        for (size_t i = 0; i < f_.sections.size() && f_.sections[i].line > 0 && f_.sections[i].line <= line; ++i)
            s = int(i);
        return s;
    }
    world_strings begin() const { return {uint32_t(f_.strings.size()), uint32_t(f_.strings.size())}; }
    void add(world_strings& range, const file_string& s) {
        if (!with_strings_) return;
        const std::optional<std::string_view> ending = s.kept_ending();
        // A missing string still takes a place, as an empty entry, so the position of each string
        // within its record's range does not depend on which ones are set.
        f_.strings.push_back(s ? game_string(s.view(), ending ? *ending : std::string_view()) : world_string{});
        range.end = uint32_t(f_.strings.size());
    }
    // A text as the file has it, from its first non-blank byte to the '~'.
    void add(world_strings& range, std::string_view raw) {
        if (!with_strings_) return;
        f_.strings.push_back(game_string(raw));
        range.end = uint32_t(f_.strings.size());
    }

private:
    area_facts& f_;
    bool with_strings_;
};

// Chooses the ending as the builder's add does, but gives plain text for fields that are kept by
// value. A missing string gives an empty one.
std::string text_of(const file_string& s) {
    const std::optional<std::string_view> ending = s.kept_ending();
    return s ? game_text(s.view(), ending ? *ending : std::string_view()) : std::string();
}

// The match is exact, so a name in small letters is unknown. read_world_file scans the bytes after
// make_readable has raised the known names to capitals.
world_section_kind section_kind(const std::string& name) {
    if (name == "AREA") return world_section_kind::area;
    if (name == "HELPS") return world_section_kind::helps;
    if (name == "RECALL") return world_section_kind::recall;
    if (name == "MOBILES") return world_section_kind::mobiles;
    if (name == "OBJECTS") return world_section_kind::objects;
    if (name == "ROOMS") return world_section_kind::rooms;
    if (name == "RESETS") return world_section_kind::resets;
    if (name == "SHOPS") return world_section_kind::shops;
    if (name == "SPECIALS") return world_section_kind::specials;
    if (name == "$") return world_section_kind::end;
    return world_section_kind::unknown;
}

// The record the reader was reading when it stopped at `line` is not one
// the game would have: the boot stops inside it.
void drop_record_at_fault(area_facts& f, long line) {
    // A fault without a line cannot be tied to a record, so nothing is dropped.
    if (line <= 0) return;
    long start = 0;
    int kind = -1;
    auto last_before = [&](const auto& records, int k) {
        for (auto it = records.rbegin(); it != records.rend(); ++it)
            if (it->line > 0 && it->line <= line) {
                if (it->line > start) start = it->line, kind = k;
                return;
            }
    };
    last_before(f.mobiles, 0);
    last_before(f.objects, 1);
    last_before(f.rooms, 2);
    // Not when a section starts between the record and the fault.
    for (const world_section& s : f.sections)
        if (s.line > start && s.line <= line) return;
    // Only the last record of the list can go, and only if it starts at the line found. When that
    // record never reached the facts, the list stays as it is.
    auto drop = [&](auto& records) {
        if (!records.empty() && records.back().line == start) records.pop_back();
    };
    if (kind == 0) drop(f.mobiles);
    if (kind == 1) drop(f.objects);
    if (kind == 2) drop(f.rooms);
}

}  // namespace

namespace {

// The facts of the model; with the scan of the file it was read from
// (`bytes`), in the file's order with its lines, else in the order the
// writer would give the file, without lines.
area_facts facts_of(const std::string& file, const area_class& area, const std::string& bytes,
                    const area_lines* scanned, const read_result& result, bool with_strings) {
    // Stands in for a missing scan, so that the loops below run over empty lists instead of
    // testing for null. It must live as long as `scan`, which may refer to it.
    const area_lines none;
    const area_lines& scan = scanned ? *scanned : none;
    area_facts f;
    f.file = file;
    f.complete = result.ok;
    // The fault's line bounds what is taken from the scan. It is 0, and so no bound, after a whole
    // read and also when the fault's line is not known, as read_world_file arranges for a faulty
    // spell list.
    const long limit = result.ok ? 0 : result.line;
    auto before_limit = [&](long line) { return !limit || line < limit; };
    facts_builder b(f, with_strings);

    if (!scanned) {
        // The sections as the writer writes them.
        world_section sec;
        sec.kind = world_section_kind::area;
        sec.name = "AREA";
        sec.area_name = text_of(area.area_string);
        sec.strings = b.begin();
        b.add(sec.strings, area.area_string);
        f.sections.push_back(sec);
        // The writer's view has a RECALL section only for a recall other than no_recall and -105.
        if (area.recall != no_recall && area.recall != -105) {
            world_section recall;
            recall.kind = world_section_kind::recall;
            recall.name = "RECALL";
            recall.recall = area.recall;
            f.sections.push_back(recall);
        }
    }
    // The sections, and any the scan did not find that the model shows.
    for (const line_of_section& s : scan.sections) {
        if (!before_limit(s.line)) break;
        world_section sec;
        sec.kind = section_kind(s.name);
        sec.name = s.name;
        sec.line = s.line;
        sec.recall = s.recall;
        // The scan gives a section's name and line only; the area's name and its string come from
        // the model.
        if (sec.kind == world_section_kind::area) {
            sec.area_name = text_of(area.area_string);
            sec.strings = b.begin();
            b.add(sec.strings, area.area_string);
        }
        f.sections.push_back(std::move(sec));
    }
    // Adds a section that the model's records call for and the list lacks, without a line. It goes
    // before a closing "$", so the indexes already given out for the sections ahead of it stay
    // right. Without a scan there is no "$" yet and the order of the calls sets the order of the
    // sections.
    auto ensure = [&](world_section_kind k, const char* name, bool needed) {
        if (!needed) return;
        for (const world_section& s : f.sections)
            if (s.kind == k) return;
        world_section sec;
        sec.kind = k;
        sec.name = name;
        const bool ends = !f.sections.empty() && f.sections.back().kind == world_section_kind::end;
        f.sections.insert(ends ? f.sections.end() - 1 : f.sections.end(), std::move(sec));
    };
    ensure(world_section_kind::helps, "HELPS", !area.helps.empty());
    ensure(world_section_kind::mobiles, "MOBILES", !area.mobs.empty());
    ensure(world_section_kind::objects, "OBJECTS", !area.objs.empty());
    ensure(world_section_kind::rooms, "ROOMS", !area.rooms.empty());
    ensure(world_section_kind::resets, "RESETS", !area.resets.empty());

    for (const help_class* h : area.helps) {
        world_help help;
        help.strings = b.begin();
        b.add(help.strings, h->keywords);
        b.add(help.strings, h->text);
        f.helps.push_back(help);
    }

    for (const auto& [m, at] : pair_with_scan(records_in_file_order(area.mobs, result.ok), scan.mobiles, limit)) {
        world_mobile w;
        w.vnum = m->vnum;
        w.line = at ? at->line : 0;
        w.race_line = at ? at->race_line : 0;
        w.section = b.section_of(w.line);
        w.keywords = text_of(m->names);
        w.race = text_of(m->race);
        w.act = m->action_flags;
        w.alignment = m->alignment;
        w.strings = b.begin();
        for (const file_string* s : {&m->names, &m->short_desc, &m->long_desc, &m->look_desc, &m->race})
            b.add(w.strings, *s);
        f.mobiles.push_back(std::move(w));
    }

    // The spell table is loaded at most once for each call and only when some object needs it:
    // `spells` stays null until the first spell slot that has neither the file's own value nor a
    // kept text.
    const spell_table* spells = nullptr;
    spell_table spell_list;
    for (const auto& [o, at] : pair_with_scan(records_in_file_order(area.objs, result.ok), scan.objects, limit)) {
        world_object w;
        w.vnum = o->vnum;
        w.line = at ? at->line : 0;
        w.type_line = at ? at->type_line : 0;
        w.section = b.section_of(w.line);
        w.item_type = o->item_type;
        w.extra_flags = o->flags;
        w.wear_flags = o->wear_flags;
        for (int i = 0; i < 4; ++i) w.values[size_t(i)] = o->values[i];
        for (const apply_rec& a : o->applies) w.apply_locations.push_back(a.location);
        w.strings = b.begin();
        for (const file_string* s : {&o->names, &o->short_desc, &o->long_desc, &o->action_desc}) b.add(w.strings, *s);
        for (int i = 0; i < 4; ++i) {
            // The file's own bytes are preferred, since the model's number may not tell how the
            // value was written. Either way an object adds four value strings, between its texts
            // and its extra descriptions.
            if (at && at->values_read) {
                b.add(w.strings, std::string_view(at->values[size_t(i)]));
                continue;
            }
            // The value as the writer gives it back, the scan not having
            // found the file's own.
            std::string v;
            // The order matters: a kept spell text wins, then a spell slot is turned from number
            // to name, and other slots give the number, so 5 becomes "5". A spell number of 0 or
            // less, or one with no name in the table, leaves the string empty.
            if (o->spell_texts[i]) {
                v = *o->spell_texts[i];
            } else if (o->is_spell_slot(i)) {
                if (!spells) spells = &(spell_list = load_spell_table());
                if (o->values[i] > 0) {
                    const std::string* spell = spells->name_of(o->values[i]);
                    if (spell) v = *spell;
                }
            } else {
                v = std::to_string(o->values[i]);
            }
            b.add(w.strings, std::string_view(v));
        }
        for (const extra_desc_rec& e : o->extra_descs) {
            b.add(w.strings, e.keywords);
            b.add(w.strings, e.description);
        }
        f.objects.push_back(std::move(w));
    }

    for (const auto& [r, at] : pair_with_scan(records_in_file_order(area.rooms, result.ok), scan.rooms, limit)) {
        world_room w;
        w.vnum = r->vnum;
        w.line = at ? at->line : 0;
        w.section = b.section_of(w.line);
        std::vector<int> order;
        for (int d = 0; d < 6; ++d) {
            world_exit& x = w.exits[size_t(d)];
            // With a scanned entry the file decides: an exit is present if a line was found for
            // it. Without one the model is asked.
            x.present = at ? at->exits[size_t(d)] != 0 : r->exits[d].present();
            x.line = at ? at->exits[size_t(d)] : 0;
            x.to_room = r->exits[d].to_room;
            x.key = r->exits[d].key;
            x.locks = r->exits[d].door_type;
            if (x.present) order.push_back(d);
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int c) { return w.exits[size_t(a)].line < w.exits[size_t(c)].line; });
        w.strings = b.begin();
        b.add(w.strings, r->title);
        b.add(w.strings, r->description);
        for (int d : order) {
            b.add(w.strings, r->exits[d].description);
            b.add(w.strings, r->exits[d].keywords);
        }
        for (const extra_desc_rec& e : r->extra_descs) {
            b.add(w.strings, e.keywords);
            b.add(w.strings, e.description);
        }
        f.rooms.push_back(std::move(w));
    }

    // The resets: the model's sequence (comments left out) with the
    // scanned lines, when the two agree reset by reset.
    {
        std::vector<const reset_class*> model;
        for (const reset_class* r : area.resets)
            if (r->letter != '*') model.push_back(r);
        std::vector<const line_of_reset*> lines;
        for (const line_of_reset& l : scan.resets)
            if (before_limit(l.line)) lines.push_back(&l);
        // The resets have no key to match by, so the two lists must have the same length and the
        // same letter and first argument at each place. One difference leaves all the resets
        // without lines, as everything after it could be shifted.
        bool agree = lines.size() == model.size();
        for (size_t i = 0; agree && i < model.size(); ++i)
            agree = lines[i]->letter == model[i]->letter && lines[i]->arg1 == model[i]->arg1;
        for (size_t i = 0; i < model.size(); ++i) {
            world_reset w;
            w.letter = model[i]->letter;
            w.arg1 = model[i]->arg1;
            w.arg2 = model[i]->arg2;
            w.arg3 = model[i]->arg3;
            w.line = agree ? lines[i]->line : 0;
            w.section = b.section_of(w.line);
            f.resets.push_back(w);
        }
    }

    // Shops and specials: the lines as the file has them; the model's own
    // when the scan could not read them as the reader does.
    if (scanned && (scan.line_blocks_complete || !result.ok)) {
        // These come straight from the scan, so after a refused read they include the lines before
        // the fault, whether or not the model got them.
        for (const line_of_vnum& s : scan.shops)
            if (before_limit(s.line)) f.shops.push_back({s.vnum, s.line, b.section_of(s.line)});
        for (const line_of_special& s : scan.specials)
            if (before_limit(s.line)) f.specials.push_back({s.letter, s.vnum, s.function, s.line, b.section_of(s.line)});
    } else {
        for (const mob_class* m : area.mobs) {
            if (m->shop) f.shops.push_back({m->vnum, 0, -1});
            if (m->spec_fun) f.specials.push_back({'M', m->vnum, m->spec_fun.str(), 0, -1});
        }
        for (const shop_rec& s : area.orphan_shops) f.shops.push_back({s.keeper, 0, -1});
        for (const special_line& s : area.orphan_specials) f.specials.push_back({'M', s.vnum, s.spec_fun.value_or(""), 0, -1});
    }
    // Has to wait until the shops and specials are filled in, because their being empty or not
    // decides whether a section is needed.
    ensure(world_section_kind::shops, "SHOPS", !f.shops.empty());
    ensure(world_section_kind::specials, "SPECIALS", !f.specials.empty());
    if (!scanned) {
        // GAMES has no kind of its own, so it is listed as unknown with its name. It is added when
        // a mobile has a game or an orphan one exists, after the calls of `ensure` and before the
        // end mark.
        bool games = !area.orphan_games.empty();
        for (const mob_class* m : area.mobs)
            if (m->game) {
                games = true;
                break;
            }
        if (games) {
            world_section sec;
            sec.kind = world_section_kind::unknown;
            sec.name = "GAMES";
            f.sections.push_back(sec);
        }
        world_section end;
        end.kind = world_section_kind::end;
        end.name = "$";
        f.sections.push_back(end);
    }

    if (!result.ok) {
        const text_lines lines(bytes);
        // Comes last because dropping the unfinished record looks at the lines of the records and
        // sections gathered above. The problem is made from the scan and the bytes, so it can
        // still name the record that is then removed.
        f.read_problems.push_back(fault_problem(file, bytes, lines, scan, result.message, result.line));
        drop_record_at_fault(f, result.line);
    } else if (scanned && area.text_after_end && area.text_after_end->empty()) {
        // "#$" with nothing after it: the game reads on for the end of the
        // word and, at the end of the file, cannot tell the line.
        long line = 0;
        // Takes the line of the end section. If the scan gave none, the line stays 0, the mark for
        // unknown.
        for (const world_section& s : f.sections)
            if (s.kind == world_section_kind::end) line = s.line;
        f.read_problems.push_back(problem_at(file, "file-end-no-newline", world_verdict::hangs, line,
                                        "the file ends right after '#$', without a line end: the game hangs "
                                        "while it reads the '$'"));
        f.read_problems.back().records.push_back({world_ref_kind::section});
    }
    return f;
}

}  // namespace

area_facts area_facts_of(const std::string& file, const area_class& area, const std::string& bytes,
                         const area_lines& scan, const read_result& result, bool with_strings) {
    return facts_of(file, area, bytes, &scan, result, with_strings);
}

area_facts area_facts_of_model(const std::string& file, const area_class& area) {
    // With neither bytes nor a scan, the facts have no lines; the sections are those the writer
    // would give, and the strings are always included.
    return facts_of(file, area, std::string(), nullptr, read_result(), true);
}

// Mends the one place where the reader stopped, and returns false when the fault is not of a kind
// that can be mended. The bytes change in place and their number stays the same, so line numbers
// found before and after a mend agree. `found` is set only when the result is true.
bool make_readable(std::string& bytes, long line, const std::string& message, const std::string& file,
                   const area_lines& scan, world_problem& found) {
    const text_lines lines(bytes);
    const std::string_view text = lines.line(line);
    if (message == "Unknown Room Letter(Looking for 'D' or 'E')") {
        // The letter must stand as a word of its own; an 's' inside another word is left alone,
        // and the fault stays.
        const size_t at = word_at(text, "s");
        if (at == std::string_view::npos) return false;
        bytes[lines.start(line) + at] = 'S';
        const std::string room = std::to_string(record_at(scan.rooms, line));
        found = problem_at(file, "room-lowercase-s", world_verdict::logged, line,
                      "room " + room + " ends with a lowercase 's': the game takes it as 'S' (the game logs: "
                      "Load_rooms: vnum " + room + " has lowercase 's'); Quillmark's editor opens the file once it "
                      "is 'S'",
                      "Load_rooms: vnum " + room + " has lowercase 's'");
        found.records.push_back(room_ref(record_at(scan.rooms, line)));
        return true;
    }
    if (message == msg_unknown_block) {
        const std::string_view word = first_word(text);
        if (word.size() < 2 || word[0] != '#') return false;
        const std::string name = upper_ascii(word.substr(1));
        // A name already in capitals has nothing to mend. Returning false here also ends the
        // passes in read_world_file, which would otherwise read the same bytes again with the same
        // result.
        if (!known_section(name) || name == word.substr(1)) return false;
        // The offset of the name within its line, past the '#'. In "  #mobiles" the word begins at
        // 2, so this is 3.
        const size_t at = size_t(word.data() - text.data()) + 1;
        std::copy(name.begin(), name.end(), bytes.begin() + long(lines.start(line) + at));
        found = problem_at(file, "section-lowercase", world_verdict::trap, line,
                      "section name '" + std::string(word) + "' not in capitals: the game takes it, Quillmark's "
                      "editor opens the file once it is '#" + name + "'");
        found.records.push_back({world_ref_kind::section});
        return true;
    }
    return false;
}

world_list read_area_list(const std::string& text, const std::string& list_file) {
    world_list list;
    list.file = list_file;
    list.ended = false;
    long line = 1;
    size_t i = 0;
    for (;;) {
        while (i < text.size() && blank(text[i])) {
            if (text[i] == '\n') ++line;
            ++i;
        }
        if (i >= text.size()) return list;   // the text ends where a name belongs
        list.last_line = line;
        const long word_line = line;
        std::string word;
        // A name that opens with a quote runs to the same quote and may hold blanks. The quotes
        // themselves are not part of the name.
        const char quote = text[i] == '\'' || text[i] == '"' ? text[i] : 0;
        if (quote) ++i;
        bool ended = false;
        // A name of 159 characters still gets one more round, in which its closing blank is seen.
        // One of 160 leaves the loop without that round, so it counts as unended and is not
        // entered.
        while (i < text.size() && word.size() < 160) {
            const char c = text[i];
            // The closing quote is skipped, but a closing blank is left for the outer loop, which
            // must see it to count a line end.
            if (quote ? c == quote : blank(c)) {
                ended = true;
                if (quote) ++i;
                break;
            }
            word.push_back(c);
            ++i;
        }
        // A name that runs into the end of the text (or past 159
        // characters) is a word the game cannot end.
        if (!ended) return list;
        if (!word.empty() && word[0] == '$') {
            list.ended = true;
            return list;
        }
        // The last field is the entry's open_error, which read_world fills in if the file cannot
        // be read.
        list.entries.push_back({word, word_line, ""});
    }
}

world_vocabulary vocabulary_of_lists() {
    // Starts from the built-in vocabulary. Each list file then replaces its part as a whole, but
    // only when it reads without fault and has entries; a missing, faulty or empty list leaves the
    // built-in part in place.
    world_vocabulary v = envy_vocabulary();
    auto names = [](const char* file, std::vector<std::string>& into) {
        const list_contents c = read_list_file(file, list_kind::names);
        if (c.status != list_status::ok || c.entries.empty()) return;
        into.clear();
        for (const list_entry& e : c.entries) into.push_back(e.name);
    };
    auto codes = [](const char* file, std::vector<int>& into) {
        const list_contents c = read_list_file(file, list_kind::values);
        if (c.status != list_status::ok || c.entries.empty()) return;
        into.clear();
        for (const list_entry& e : c.entries) into.push_back(e.value);
    };
    names("RACES.LST", v.races);
    names("SPECFUNS.LST", v.special_functions);
    codes("ITYPES.LST", v.item_types);
    codes("APPLIES.LST", v.apply_locations);
    return v;
}

std::vector<const area_facts*> world_files::given() const {
    std::vector<const area_facts*> out;
    // Files that were not read give null instead of being skipped, so the positions still match
    // the list's entries. The pointers go into `facts` and hold only while that vector is not
    // resized.
    for (size_t i = 0; i < facts.size(); ++i) out.push_back(i < read.size() && read[i] ? &facts[i] : nullptr);
    return out;
}

namespace {

bool area_suffix(const std::string& name) {
    // Any mix of capitals counts, but there must be something before the suffix: ".are" alone is
    // not an area file.
    return name.size() > 4 && upper_ascii(std::string_view(name).substr(name.size() - 4)) == ".ARE";
}

}  // namespace

bool read_world_list(const std::string& target, world_files& out, std::string& why) {
    namespace fs = std::filesystem;
    // With an error code the test reports trouble instead of throwing, so a target that does not
    // exist is simply not a folder and is tried as a list file.
    std::error_code ec;
    const bool folder = fs::is_directory(target, ec);
    std::string dir = folder ? target : fs::path(target).parent_path().string();
    // The folder is kept ready to be put before a file name: "world/area.lst" gives "world/",
    // while "." or a bare file name gives an empty string, so that names in the current folder
    // stay as they are.
    out.folder = dir.empty() || dir == "." ? std::string() : dir.back() == '/' ? dir : dir + "/";
    const std::string list_path = folder ? out.folder + "AREA.LST" : target;
    std::string text;
    if (read_ordinary_file(list_path, text, why)) {
        out.list = read_area_list(text, list_path);
    } else if (!folder) {
        // Only a list file named by the caller has to be readable. When a folder was given, the
        // list is made up from its files instead.
        return false;
    } else {
        // As the game's boot script makes a list: every area file, sorted.
        out.list = world_list();
        out.list.file = list_path;
        out.list.made = true;
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder ? target : ".", ec)) {
            const std::string name = e.path().filename().string();
            std::error_code type_ec;
            if (area_suffix(name) && e.is_regular_file(type_ec)) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        for (const std::string& n : names) out.list.entries.push_back({n, 0, ""});
    }
    const size_t n = out.list.entries.size();
    // One place for each entry, marked unread. read_world fills these by index and relies on the
    // sizes set here.
    out.facts.assign(n, area_facts());
    out.read.assign(n, false);
    return true;
}

bool read_world_file(const std::string& name, area_class& area, area_facts& f, std::string& open_error, size_t index,
                     const world_file_loaded& on_loaded) {
    std::string bytes;
    // If the file cannot be read, neither the model nor the facts are touched, and open_error has
    // the reason.
    if (!read_ordinary_file(name, bytes, open_error)) return false;
    std::vector<world_problem> noted;
    read_result result;
    // Each pass mends one place the game reads and the editor's reader
    // does not; a file with more than a thousand is left unread there.
    for (int pass = 0; pass < 1000; ++pass) {
        // Each pass starts from an empty model, because a refused read leaves behind the records
        // it got to.
        area.clear_area();
        area.file_name = name;
        text_input in(bytes);
        result = read_area_contents(area, in);
        world_problem found;
        // Ends the passes when the file reads whole or when nothing can be mended. The scan is
        // made anew for each refusal, from the bytes as mended so far.
        if (result.ok || !make_readable(bytes, result.line, result.message, name, scan_area_lines(bytes), found))
            break;
        noted.push_back(std::move(found));
    }
    const area_lines scan = scan_area_lines(bytes);
    // Called only for a file read whole, and before the model is cleared at the end of this
    // function, so the receiver has to copy what it wants to keep of the area.
    if (result.ok && on_loaded) on_loaded(index, name, area, result, bytes, scan);
    if (!result.ok && result.message.find("Spell List") != std::string::npos) {
        // The spell list is at fault, not the file, and the reader names
        // the list's line: what the model holds counts, the rest of the
        // file is unknown.
        read_result unknown_line = result;
        unknown_line.line = 0;
        f = area_facts_of(name, area, bytes, scan, unknown_line);
        // Removes the problem that facts_of made from the reader's message; the one about the
        // spell list takes its place.
        f.read_problems.clear();
        f.read_problems.push_back(problem_at(name, "spell-list-needed", world_verdict::stops, 0,
                                        "its objects name spells, and the spell list is faulty (" +
                                            result.message + " at its line " + std::to_string(result.line) +
                                            "): the rest of the file could not be read"));
        f.read_problems.back().records.push_back({world_ref_kind::section});
    } else {
        f = area_facts_of(name, area, bytes, scan, result);
    }
    // The mended places go in first, so that the stable sort keeps them ahead of a problem with
    // the same line and a like verdict.
    f.read_problems.insert(f.read_problems.begin(), noted.begin(), noted.end());
    // In file order, what ends the file last.
    std::stable_sort(f.read_problems.begin(), f.read_problems.end(),
                     [](const world_problem& a, const world_problem& b) {
                         if (stops_boot(a.verdict) != stops_boot(b.verdict)) return !stops_boot(a.verdict);
                         return a.line < b.line;
                     });
    area.clear_area();
    return true;
}

bool read_world(const std::string& target, area_class& area, world_files& out, std::string& why,
                const world_file_loaded& on_loaded) {
    // The only failure reported to the caller is that of the list. An area file that cannot be
    // read has its reason in its entry and its place in `read` left false, and the rest are still
    // read.
    if (!read_world_list(target, out, why)) return false;
    for (size_t i = 0; i < out.list.entries.size(); ++i) {
        world_list_entry& entry = out.list.entries[i];
        // The one model is used again for each file, so `area` holds no world afterwards; what
        // remains is in `out` and in whatever on_loaded kept.
        out.read[i] = read_world_file(out.folder + entry.name, area, out.facts[i], entry.open_error, i, on_loaded);
    }
    area.clear_area();
    return true;
}

std::vector<area_facts> facts_of_current_world() {
    area_class scratch;
    world_files files;
    std::string why;
    std::vector<area_facts> out;
    // Reads the current folder with a model of its own, so an area open in the editor is not
    // disturbed. Without a list the result is empty.
    if (!read_world(".", scratch, files, why)) return out;
    for (size_t i = 0; i < files.facts.size(); ++i)
        if (files.read[i]) out.push_back(std::move(files.facts[i]));
    // Files that could not be read were left out, so an index in this vector need not match one in
    // the area list.
    return out;
}
