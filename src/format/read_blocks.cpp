// The block dispatcher and the blocks that hold no records of their own:
// "#AREA", "#RECALL", "#SHOPS", "#SPECIALS", "#GAMES".
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "format/read_blocks.h"

// ---- spell list ----

const spell_table* spell_cache::get(text_input& in) {
    if (!asked_) {
        asked_ = true;
        table_ = source_.table(fault_, fault_line_);
    }
    if (!table_ && !in.failed()) in.fail_at(fault_.c_str(), fault_line_);   // the spell list's own line
    return table_;
}

namespace {

// The mobiles of the file by vnum, each vnum's in file order. Sorts the
// list it is given (the reading order is not needed after it).
class mobiles_by_vnum {
public:
    explicit mobiles_by_vnum(std::vector<mob_class*>& read) : entries_(read) {
        auto by_vnum = [](const mob_class* a, const mob_class* b) { return a->vnum < b->vnum; };
        if (!std::is_sorted(entries_.begin(), entries_.end(), by_vnum))
            std::stable_sort(entries_.begin(), entries_.end(), by_vnum);
    }
    // The k-th mobile (from 0) of `vnum`; past the last, the last one; null
    // when the file has none.
    mob_class* nth(int vnum, size_t k) const {
        auto first = std::lower_bound(entries_.begin(), entries_.end(), vnum,
                                      [](const mob_class* m, int v) { return m->vnum < v; });
        auto last = std::upper_bound(first, entries_.end(), vnum,
                                     [](int v, const mob_class* m) { return v < m->vnum; });
        if (first == last) return nullptr;
        return *(first + std::ptrdiff_t(std::min<size_t>(k, size_t(last - first) - 1)));
    }

private:
    std::vector<mob_class*>& entries_;
};

// Gives each line of one kind (shop, special or game) to its mobile: the
// k-th line of a vnum to the k-th mobile of that vnum in the file, so that
// two mobiles that share a vnum keep their own lines through a save and a
// load. A line beyond the mobiles of its vnum replaces the line of the last
// of them, as the game keeps the last line of a mobile. A vnum the file has
// no mobile for goes to the model's first mobile of it, or else the line is
// kept for the writer (one per vnum, the last one read counts).
template <class Line, class VnumOf, class Has, class Attach>
void deliver_lines(std::vector<Line>& lines, std::vector<Line>& orphans, const mobiles_by_vnum& mobs,
                   area_builder& out, int& duplicates_last_wins, VnumOf vnum_of, Has has, Attach attach) {
    std::unordered_map<int, size_t> seen;        // lines met so far, by vnum
    std::unordered_map<int, size_t> orphan_at;   // kept lines, by vnum
    for (Line& line : lines) {
        const int vnum = vnum_of(line);
        mob_class* m = mobs.nth(vnum, seen[vnum]++);
        if (!m) m = out.earlier_mob(vnum);
        if (m) {
            if (has(m)) ++duplicates_last_wins;
            attach(m, line);
            continue;
        }
        auto [it, fresh] = orphan_at.emplace(vnum, orphans.size());
        if (fresh) {
            orphans.push_back(std::move(line));
        } else {
            orphans[it->second] = std::move(line);
            ++duplicates_last_wins;
        }
    }
    lines.clear();
}

}  // namespace

// ---- the whole file ----

read_outcome read_area_file(text_input& in, area_builder& out, spell_source& spells) {
    read_context cx(in, out, spells);
    area_header& header = out.header();
    header.line_ends = in.first_line_end_is_crlf() ? line_end_style::crlf : line_end_style::lf;
    std::string_view word;
    bool done = false;
    while (!done && !in.failed()) {
        if (read_letter(in) != '#') {
            in.fail(msg_hash_block);
            break;
        }
        if (!read_word(in, word)) break;
        if (word == block_area) {
            read_string(in, header.area_string);
        } else if (word == block_helps) {
            read_helps(cx);
        } else if (word == block_mobiles) {
            read_mobiles(cx);
        } else if (word == block_objects) {
            read_objects(cx);
        } else if (word == block_rooms) {
            read_rooms(cx);
        } else if (word == block_resets) {
            read_resets(cx);
        } else if (word == block_shops) {
            read_shops(cx);
        } else if (word == block_specials) {
            read_specials(cx);
        } else if (word == block_recall) {
            int v = read_number(in);
            if (!in.failed()) header.recall = (v == no_recall_signed || v == no_recall) ? no_recall : v;
        } else if (word == block_games) {
            read_games(cx);
        } else if (word == block_end) {
            // Builders leave notes after the end: they go back as they were.
            header.text_after_end.emplace();
            in.take_rest(*header.text_after_end);
            done = true;
        } else {
            in.fail(msg_unknown_block);
        }
    }
    read_outcome& r = cx.outcome;
    if (in.failed()) {
        r.ok = false;
        r.message = in.error_message();
        r.line = in.error_line();
        return r;
    }

    mobiles_by_vnum mobs(cx.mobs_read);
    deliver_lines(
        cx.shop_lines, header.orphan_shops, mobs, out, r.duplicates_last_wins,
        [](const shop_rec& s) { return s.keeper; }, [](mob_class* m) { return bool(m->shop); },
        [](mob_class* m, shop_rec& s) { m->shop = std::make_unique<shop_rec>(s); });
    deliver_lines(
        cx.special_lines, header.orphan_specials, mobs, out, r.duplicates_last_wins,
        [](const special_line& s) { return s.vnum; }, [](mob_class* m) { return m->spec_fun.has_value(); },
        [](mob_class* m, special_line& s) {
            m->spec_fun = std::move(s.spec_fun);
            m->spec_line = s.line;
        });
    deliver_lines(
        cx.game_lines, header.orphan_games, mobs, out, r.duplicates_last_wins,
        [](const game_rec& g) { return g.owner; }, [](mob_class* m) { return bool(m->game); },
        [](mob_class* m, game_rec& g) { m->game = std::make_unique<game_rec>(std::move(g)); });
    return r;
}

// ---- "#SHOPS": keeper, five buy types, two profits, two hours, comment ----

bool read_shops(read_context& cx) {
    text_input& in = cx.in;
    for (;;) {
        int keeper = read_number(in);
        const int line = int(in.line());
        if (in.failed()) return false;
        if (keeper == 0) return true;
        shop_rec s;
        s.keeper = keeper;
        s.line = line;
        for (int& t : s.buy_types) t = read_number(in);
        s.profit_buy = read_number(in);
        s.profit_sell = read_number(in);
        s.open_hour = read_number(in);
        s.close_hour = read_number(in);
        if (in.failed() || !skip_to_eol(in)) return false;
        cx.shop_lines.push_back(s);
    }
}

// ---- "#SPECIALS": letter, vnum, function name, comment; 'S' ends ----

bool read_specials(read_context& cx) {
    text_input& in = cx.in;
    std::string name;
    for (;;) {
        int letter = read_letter(in);
        if (letter == 'S') return true;
        if (letter != '*') {
            const int line = int(in.line());
            int vnum = read_number(in);
            if (in.failed() || !read_word(in, name)) return false;
            cx.special_lines.push_back(special_line{vnum, name, line});
        }
        if (!skip_to_eol(in)) return false;
    }
}

// ---- "#GAMES": letter, vnum, function name~, three numbers; 'S' ends ----

bool read_games(read_context& cx) {
    text_input& in = cx.in;
    std::string name;
    for (;;) {
        int letter = read_letter(in);
        if (letter == 'S') return true;
        const int line = int(in.line());
        int vnum = read_number(in);
        if (in.failed() || !read_string(in, name)) return false;
        game_rec g;
        g.owner = vnum;
        g.game_fun = name;
        g.line = line;
        g.value0 = read_flags(in);
        g.value1 = read_number(in);
        g.value2 = read_number(in);
        if (in.failed() || !skip_to_eol(in)) return false;
        cx.game_lines.push_back(std::move(g));
    }
}
