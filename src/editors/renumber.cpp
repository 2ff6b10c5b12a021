// Re-numbering: the block table, the mapping of values through it, and the
// form in which the builder gives each block its new number.
#include "editors/renumber.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "area/area.h"
#include "editors/area_forms.h"
#include "platform/screen.h"
#include "ui/input.h"
#include "ui/textwin.h"

namespace {

constexpr int container_type = 15;

int find_block(const renumber_table& table, int block) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].old_block == block) return static_cast<int>(i);
    return -1;
}

// Visits, in the order the table is built, every field that holds a vnum
// or a reference to one. `f` gets a reference to the field. Container keys,
// exit destinations, exit keys and the recall room count only when greater
// than 0 (0 or less there means "none"); the other fields always count.
template <class A, class F>
void visit_vnum_fields(A& area, F&& f) {
    for (mob_class* m : area.mobs) f(m->vnum);
    for (obj_class* o : area.objs) {
        f(o->vnum);
        if (o->item_type == container_type && o->values[2] > 0) f(o->values[2]);
    }
    for (room_class* r : area.rooms) {
        f(r->vnum);
        for (int d = 0; d < exit_count; ++d) {
            exit_rec* x = r->exits.find(d);
            if (!x) continue;
            if (x->to_room > 0) f(x->to_room);
            if (x->key > 0) f(x->key);
        }
    }
    for (reset_class* r : area.mob_resets()) {
        f(r->arg1);
        if (r->letter == 'M') f(r->arg3);
    }
    for (char list : {'O', 'P'})
        for (reset_class* r : reset_list_view(area.resets, list)) {
            f(r->arg1);
            f(r->arg3);
        }
    for (char list : {'D', 'R'})
        for (reset_class* r : reset_list_view(area.resets, list)) f(r->arg1);
    if (area.recall > 0 && area.recall != no_recall) f(area.recall);
}

// What a re-numbering changed, field by field, by the record that holds it
// (records never move, so the history may keep their addresses): the
// values themselves before and after.
class renumber_step : public history_step {
public:
    // A field of a record (vnum, reset operands, a container's key), the
    // area's number and recall room, a kept line's vnum.
    struct field {
        int* at;
        int before, after;
    };
    // An exit's destination or key (the exits of a room are found anew:
    // their storage goes with the room's value).
    struct exit_field {
        room_class* room;
        int dir;
        bool key;
        int before, after;
    };
    struct keeper_field {
        mob_class* mob;
        int before, after;
    };

    // Records the values before a re-numbering.
    explicit renumber_step(area_class& area) {
        auto note = [this](int& v) { fields_.push_back({&v, v, v}); };
        note(area.number);
        note(area.recall);
        for (mob_class* m : area.mobs) {
            note(m->vnum);
            if (m->shop) keepers_.push_back({m, m->shop->keeper, m->shop->keeper});
        }
        for (obj_class* o : area.objs) {
            note(o->vnum);
            note(o->values[2]);
        }
        for (room_class* r : area.rooms) {
            note(r->vnum);
            for (int i = 0; i < r->exits.stored(); ++i) {
                const exit_rec& x = r->exits.stored_exit(i);
                const int d = r->exits.direction(i);
                exits_.push_back({r, d, false, x.to_room, x.to_room});
                exits_.push_back({r, d, true, x.key, x.key});
            }
        }
        for (reset_class* r : area.resets) {
            note(r->arg1);
            note(r->arg3);
        }
        for (shop_rec& x : area.orphan_shops) note(x.keeper);
        for (special_line& x : area.orphan_specials) note(x.vnum);
        for (game_rec& x : area.orphan_games) note(x.owner);
    }
    // Takes the values after it, and keeps only those that changed.
    bool take_after() {
        for (field& f : fields_) f.after = *f.at;
        for (exit_field& e : exits_) e.after = exit_value(e);
        for (keeper_field& k : keepers_) k.after = k.mob->shop ? k.mob->shop->keeper : k.before;
        auto unchanged = [](const auto& f) { return f.before == f.after; };
        std::erase_if(fields_, unchanged);
        std::erase_if(exits_, unchanged);
        std::erase_if(keepers_, unchanged);
        fields_.shrink_to_fit();
        exits_.shrink_to_fit();
        keepers_.shrink_to_fit();
        return !fields_.empty() || !exits_.empty() || !keepers_.empty();
    }
    void undo(area_class& area) override {
        set(false);
        // Sorted by the old vnums, the lists stand as before (they were
        // sorted by vnum then, as every list screen leaves them).
        sort_lists(area);
    }
    static void sort_lists(area_class& area) {
        area.sort_mobs();
        area.sort_objs();
        area.sort_rooms();
    }
    void redo(area_class& area) override {
        set(true);
        sort_lists(area);
    }

private:
    static int exit_value(const exit_field& e) {
        const exit_rec* x = std::as_const(e.room->exits).find(e.dir);
        return x ? (e.key ? x->key : x->to_room) : 0;
    }
    void set(bool after) {
        for (const field& f : fields_) *f.at = after ? f.after : f.before;
        for (const exit_field& e : exits_)
            if (exit_rec* x = e.room->exits.find(e.dir)) (e.key ? x->key : x->to_room) = after ? e.after : e.before;
        for (const keeper_field& k : keepers_)
            if (k.mob->shop) k.mob->shop->keeper = after ? k.after : k.before;
    }
    std::vector<field> fields_;
    std::vector<exit_field> exits_;
    std::vector<keeper_field> keepers_;
};

}  // namespace

renumber_table collect_vnum_blocks(const area_class& area) {
    renumber_table table;
    bool full = false;
    visit_vnum_fields(area, [&](const int& v) {
        if (full || v <= 0) return;
        int block = v / 100;
        if (find_block(table, block) >= 0) return;
        table.push_back({block, block});
        full = table.size() == renumber_max_blocks;
    });
    return table;
}

std::vector<int> vnum_blocks_in_use(const area_class& area) {
    std::vector<int> blocks;
    auto add = [&](int v) {
        if (v > 0) blocks.push_back(v / 100);
    };
    visit_vnum_fields(area, [&](const int& v) { add(v); });
    for (const shop_rec& s : area.orphan_shops) add(s.keeper);
    for (const special_line& s : area.orphan_specials) add(s.vnum);
    for (const game_rec& g : area.orphan_games) add(g.owner);
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    return blocks;
}

int map_vnum(const renumber_table& table, int v) {
    if (v <= 0) return v;
    int i = find_block(table, v / 100);
    if (i < 0) return v;
    return table[i].new_block * 100 + (v - table[i].old_block * 100);
}

bool renumber_makes_vnum_0(const area_class& area, const renumber_table& table) {
    bool found = false;
    auto check = [&](int v) {
        if (v > 0 && map_vnum(table, v) == 0) found = true;
    };
    visit_vnum_fields(area, [&](const int& v) { check(v); });
    for (const shop_rec& s : area.orphan_shops) check(s.keeper);
    for (const special_line& s : area.orphan_specials) check(s.vnum);
    for (const game_rec& g : area.orphan_games) check(g.owner);
    return found;
}

void apply_renumber(area_class& area, const renumber_table& table) {
    // The area number follows its block (block 0 included, which map_vnum
    // leaves alone for the value 0 itself).
    if (area.number >= 0) {
        int i = find_block(table, area.number);
        if (i >= 0) area.number = table[i].new_block;
    }
    visit_vnum_fields(area, [&](int& v) { v = map_vnum(table, v); });
    for (mob_class* m : area.mobs)
        if (m->shop) m->shop->keeper = m->vnum;
    // Lines kept for mobiles of other files follow the same mapping, so a
    // block that moves takes every reference to it along.
    for (shop_rec& s : area.orphan_shops) s.keeper = map_vnum(table, s.keeper);
    for (special_line& s : area.orphan_specials) s.vnum = map_vnum(table, s.vnum);
    for (game_rec& g : area.orphan_games) g.owner = map_vnum(table, g.owner);
}

void renumber_as_step(area_class& area, const renumber_table& table) {
    auto step = std::make_unique<renumber_step>(area);
    apply_renumber(area, table);
    // In vnum order at once, as the lists show them, so that the step ends
    // in one order whether done or done again.
    renumber_step::sort_lists(area);
    if (!step->take_after()) return;
    std::string what = "re-numbering";
    for (const renumber_entry& e : table)
        if (e.old_block != e.new_block) {
            what += " of block " + std::to_string(e.old_block) + " to " + std::to_string(e.new_block);
            break;
        }
    area.history.add(std::move(what), std::move(step));
}

void renumber_area(area_class& area) {
    renumber_table table = collect_vnum_blocks(area);
    if (table.empty()) {
        message_box("\n           No Vnums to Change.");
        return;
    }

    std::string body;
    for (std::size_t j = 0; j < table.size(); ++j) {
        body += "~";
        body += static_cast<char>('1' + j);
        body += "~. Change Area Number \"" + std::to_string(table[j].old_block) + "\" to:\n";
    }
    body += "~V~. Do Re-Vnum";
    const int n = static_cast<int>(table.size());

    textwin win(body.data(), 20, 3, 61, 7 + n, 3, 7, 11);
    win.show();
    auto column_of = [&](int j) {
        int old = table[j].old_block;
        return old < 10 ? 52 : old >= 100 ? 54 : 53;
    };
    for (;;) {
        for (int j = 0; j < n; ++j) show_number(table[j].new_block, column_of(j), 5 + j, 59, 15);
        int key = read_form_key();
        if (key >= '1' && key < '1' + n) {
            int j = key - '1';
            int v = input_number(column_of(j), 5 + j, table[j].new_block, 3);
            table[j].new_block = v < 0 || v > area_number_max_create ? area_number_max_create : v;
        } else if (key == 'V' || key == 'v') {
            if (renumber_makes_vnum_0(area, table)) {
                // Nothing is moved; the builder may give that block another number.
                message_box("\n    A Vnum cannot be Re-Vnummed to 0.\n       Choose another Area Number.");
            } else if (n == 1 ||
                       is_yes_key(message_box(" *WARNING*: The Area Numbers you are\n Re-Vnumming to must be Unique or Bad\n"
                                              " Things may happen. Continue(Y/N)?"))) {
                renumber_as_step(area, table);
                return;
            }
        } else if (key == key_esc || key == key_ended) {
            return;
        }
    }
}
