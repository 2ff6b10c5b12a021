// The record writers: each appends its record in the exact text the readers
// take back. Items the readers drop are written as constants.
#include <algorithm>
#include <charconv>
#include <cstring>

#include "format/writer.h"
#include "format/primitives.h"

area_writer::area_writer(const area_records& records, const spell_table& spells, line_end_style style)
    : spells_(spells),
      crlf_(style == line_end_style::crlf),
      mobs_(records.mobs, [](const mob_class& m) -> const file_string& { return m.short_desc; }),
      objs_(records.objs, [](const obj_class& o) -> const file_string& { return o.short_desc; }),
      rooms_(records.rooms, [](const room_class& r) -> const file_string& { return r.title; }) {
    out_ = end_ = buf_.data();
}

void area_writer::grow(size_t n) {
    const size_t used = size_t(out_ - buf_.data());
    size_t size = std::max(buf_.size() * 2, piece_size + piece_size / 4);
    while (size < used + n) size *= 2;
    buf_.resize(size);
    out_ = buf_.data() + used;
    end_ = buf_.data() + buf_.size();
}

void area_writer::put_crlf(std::string_view s) {
    // Each line end takes one byte more.
    room(s.size() * 2);
    const char* p = s.data();
    const char* const end = p + s.size();
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* stop = nl ? nl : end;
        std::memcpy(out_, p, size_t(stop - p));
        out_ += stop - p;
        if (!nl) break;
        *out_++ = '\r';
        *out_++ = '\n';
        p = nl + 1;
    }
}

bool area_writer::flush() {
    if (!sink_) return true;
    const size_t used = size_t(out_ - buf_.data());
    if (!sink_failed_ && used > 0) sink_failed_ = !(*sink_)(std::string_view(buf_.data(), used));
    out_ = buf_.data();
    return !sink_failed_;
}

std::string area_writer::take_text() {
    buf_.resize(size_t(out_ - buf_.data()));
    out_ = end_ = nullptr;
    return std::move(buf_);
}

void area_writer::num(int v) {
    room(12);
    // Most numbers of an area file are a digit or two (counts, flags,
    // sectors, door states).
    if (uint32_t(v) < 10) {
        *out_++ = char('0' + v);
    } else if (uint32_t(v) < 100) {
        *out_++ = char('0' + v / 10);
        *out_++ = char('0' + v % 10);
    } else {
        out_ = std::to_chars(out_, end_, v).ptr;
    }
}

void area_writer::flags(uint32_t v) {
    room(12);
    if (v < 10)
        *out_++ = char('0' + v);
    else
        out_ = std::to_chars(out_, end_, v).ptr;
}

namespace {

void mob_name(area_writer& out, int vnum) { out.mob_name(vnum); }
void obj_name(area_writer& out, int vnum) { out.obj_name(vnum); }
void room_name(area_writer& out, int vnum) { out.room_name(vnum); }

void write_extra_descs(area_writer& out, const extra_desc_list& extras) {
    for (const extra_desc_rec& e : extras) {
        out.put("E\n");
        out.put_string(e.keywords, "");
        out.put('\n');
        out.put_string(e.description, "\n");
        out.put('\n');
    }
}

void write_help(area_writer& out, const help_class& h) {
    out.num(h.level);
    out.put(' ');
    out.put_string(h.keywords, "");
    out.put('\n');
    out.put_string(h.text, "\n");
    out.put('\n');
}

void write_mobile(area_writer& out, const mob_class& m) {
    out.put('#');
    out.num(m.vnum);
    out.put('\n');
    out.put_string(m.names, "");
    out.put('\n');
    out.put_string(m.short_desc, "");
    out.put('\n');
    out.put_string(m.long_desc, "\n");
    out.put('\n');
    out.put_string(m.look_desc, "\n");
    out.put('\n');
    out.flags(m.action_flags);
    out.put(' ');
    out.flags(m.affect_flags);
    out.put(' ');
    out.num(m.alignment);
    out.put(" S\n");
    out.num(m.level);
    out.put(" 0 0 0d0+0 0d0+0\n0 0\n8 ");
    if (m.race)
        out.put_string(m.race, "");
    else
        out.put("Human~");
    out.put(' ');
    out.num(m.sex);
    out.put('\n');
}

// The comment name of a mobile's own shop, special or game line: its own
// short description up to its first line end, even when an earlier mobile
// has the same vnum. A line kept for an absent mobile (`own` null) names
// whatever mobile has the vnum now.
void owner_name(area_writer& out, int vnum, const file_string* own) {
    if (!own) {
        mob_name(out, vnum);
    } else if (*own) {
        const std::string_view text = own->view();
        out.put(text.substr(0, text.find_first_of("\r\n")));
    }
}

// "%i  %i %i %i %i %i  %i %i  %i %i  * %s\n"
void shop_line(area_writer& out, int vnum, const shop_rec& s, const file_string* own) {
    out.num(vnum);
    out.put(' ');
    for (int t : s.buy_types) {
        out.put(' ');
        out.num(t);
    }
    out.put("  ");
    out.num(s.profit_buy);
    out.put(' ');
    out.num(s.profit_sell);
    out.put("  ");
    out.num(s.open_hour);
    out.put(' ');
    out.num(s.close_hour);
    out.put("  * ");
    owner_name(out, vnum, own);
    out.put('\n');
}

// "M %i %s  * %s\n"
void special_line_text(area_writer& out, int vnum, std::string_view spec_fun, const file_string* own) {
    out.put("M ");
    out.num(vnum);
    out.put(' ');
    out.put(spec_fun);
    out.put("  * ");
    owner_name(out, vnum, own);
    out.put('\n');
}

// "M %i %s~  %lu %i %i  * %s\n"
void game_line(area_writer& out, int vnum, const game_rec& g, const file_string* own) {
    out.put("M ");
    out.num(vnum);
    out.put(' ');
    out.put(g.game_fun);
    out.put("~  ");
    out.flags(g.value0);
    out.put(' ');
    out.num(g.value1);
    out.put(' ');
    out.num(g.value2);
    out.put("  * ");
    owner_name(out, vnum, own);
    out.put('\n');
}

void write_shop(area_writer& out, const mob_class& m) {
    if (m.shop) shop_line(out, m.vnum, *m.shop, &m.short_desc);
}

void write_special(area_writer& out, const mob_class& m) {
    if (m.spec_fun) special_line_text(out, m.vnum, m.spec_fun.view(), &m.short_desc);
}

void write_game(area_writer& out, const mob_class& m) {
    if (m.game) game_line(out, m.vnum, *m.game, &m.short_desc);
}

// What a spell slot holds in the file. A number of 0 or less is no spell
// (the picker's "(None)" gives -1): an empty slot. A number the spell list
// does not name (a plain value left in place when the item type changed, or
// a list that lacks the spell) is written as its digits rather than as an
// empty name: the game knows neither, but the digits come back on the next
// load as the slot's kept text, so the builder's value is not thrown away in
// silence.
std::string spell_slot_text(int number, const spell_table& spells) {
    if (number <= 0) return {};
    const std::string* name = spells.name_of(number);
    return name && !name->empty() ? *name : std::to_string(number);
}

void write_object(area_writer& out, const obj_class& o) {
    const int vnum = o.vnum;
    out.put('#');
    out.num(vnum);
    out.put('\n');
    out.put_string(o.names, "");
    out.put('\n');
    out.put_string(o.short_desc, "");
    out.put('\n');
    out.put_string(o.long_desc, "");
    out.put('\n');
    out.put_string(o.action_desc, "");
    out.put('\n');
    out.num(o.item_type);
    out.put(' ');
    out.flags(o.flags);
    out.put(' ');
    out.flags(o.wear_flags);
    out.put('\n');
    for (int i = 0; i < 4; ++i) {
        if (o.is_spell_slot(i)) {
            if (o.spell_texts[i])
                out.put(*o.spell_texts[i]);
            else
                out.put(spell_slot_text(o.values[i], out.spells()));
        } else {
            out.num(o.values[i]);
        }
        out.put(i < 3 ? "~ " : "~\n");
    }
    out.num(o.weight);
    out.put(" 1000 0\n");
    for (const apply_rec& a : o.applies) {
        out.put("A\n");
        out.num(a.location);
        out.put(' ');
        out.num(a.modifier);
        out.put('\n');
    }
    write_extra_descs(out, o.extra_descs);
}

void write_room(area_writer& out, const room_class& r) {
    out.put('#');
    out.num(r.vnum);
    out.put('\n');
    out.put_string(r.title, "");
    out.put('\n');
    out.put_string(r.description, "\n");
    out.put('\n');
    out.num(r.vnum / 100);
    out.put(' ');
    out.flags(r.flags);
    out.put(' ');
    out.num(r.sector);
    out.put('\n');
    for (int d = 0; d < 6; ++d) {
        const exit_rec& e = r.exits[d];
        if (!e.present()) continue;
        out.put('D');
        out.num(d);
        out.put('\n');
        out.put_string(e.description, "\n");
        out.put('\n');
        out.put_string(e.keywords, "");
        out.put('\n');
        out.num(e.door_type);
        out.put(' ');
        out.num(e.key);
        out.put(' ');
        out.num(e.to_room);
        out.put('\n');
    }
    write_extra_descs(out, r.extra_descs);
    out.put("S\n");
}

void write_reset(area_writer& out, const reset_class& reset, const std::vector<std::string>& comments) {
    const char letter = reset.letter;
    const int arg1 = reset.arg1, arg2 = reset.arg2, arg3 = reset.arg3;
    if (letter == '*') {
        out.put('*');
        if (reset.arg1 >= 0 && size_t(reset.arg1) < comments.size()) out.put(comments[size_t(reset.arg1)]);
        out.put('\n');
        return;
    }
    out.put(letter);
    out.put(" 0 ");
    out.num(arg1);
    out.put(' ');
    out.num(arg2);
    out.put(' ');
    switch (letter) {
    case 'G':
    case 'R':
        out.put(" * ");
        if (letter == 'G')
            obj_name(out, arg1);
        else
            room_name(out, arg1);
        break;
    default:
        out.num(arg3);
        out.put("  * ");
        switch (letter) {
        case 'M':
            mob_name(out, arg1);
            out.put(" -> ");
            room_name(out, arg3);
            break;
        case 'O':
            obj_name(out, arg1);
            out.put(" -> ");
            room_name(out, arg3);
            break;
        case 'P':
            obj_name(out, arg1);
            out.put(" -> ");
            obj_name(out, arg3);
            break;
        case 'E':
            obj_name(out, arg1);
            break;
        default:   // 'D'
            room_name(out, arg1);
            break;
        }
    }
    out.put('\n');
}

// ---- the whole area ----

size_t length(const opt_string& s) { return s ? s->size() : 0; }
size_t length(const file_string& s) { return s.size(); }

size_t extras_length(const extra_desc_list& extras) {
    size_t n = 0;
    for (const extra_desc_rec& e : extras) n += 8 + length(e.keywords) + length(e.description);
    return n;
}

// About the length of the area's text, a little more rather than less.
size_t text_size_hint(const area_header& header, const area_records& area) {
    size_t n = 256;
    for (const help_class* h : area.helps) n += 16 + length(h->keywords) + length(h->text);
    for (const mob_class* m : area.mobs) {
        const size_t name = length(m->short_desc);
        n += 96 + length(m->names) + name + length(m->long_desc) + length(m->look_desc) +
             length(m->race);
        if (m->shop) n += 64 + name;
        if (m->spec_fun) n += 32 + length(m->spec_fun) + name;
        if (m->game) n += 64 + length(m->game->game_fun) + name;
    }
    for (const obj_class* o : area.objs) {
        n += 128 + length(o->names) + length(o->short_desc) + length(o->long_desc) +
             length(o->action_desc) + extras_length(o->extra_descs) + 16 * o->applies.size();
    }
    for (const room_class* r : area.rooms) {
        n += 48 + length(r->title) + length(r->description) + extras_length(r->extra_descs);
        for (int i = 0; i < r->exits.stored(); ++i)
            n += 48 + length(r->exits.stored_exit(i).description) + length(r->exits.stored_exit(i).keywords);
    }
    // A reset line with the names of up to two records in its comment.
    n += 96 * area.resets.size();
    for (const std::string& c : header.comments) n += 8 + c.size();
    return n;
}

// The end block, and what followed it in the file that was read. The game
// reads the "$" as a word, which only a blank ends: with nothing after it
// but more of the word (the file ended right after "#$", say) the boot
// hangs at the end of the file. Such a file gets a line end after "#$",
// before what followed it.
void write_end(const area_header& area, area_writer& out) {
    if (!area.text_after_end) {
        out.put("#$\n\n");
        return;
    }
    const std::string& after = *area.text_after_end;
    const bool word_ends = std::any_of(after.begin(), after.end(), [](char c) { return is_space_char(c); });
    out.put(word_ends ? "#$" : "#$\n");
    out.put_raw(after);
}

// The whole area, block by block, into `out`.
void write_whole_area(const area_header& area, const area_records& records, area_writer& out) {
    // A file of help entries alone (the game's help files) is written as it
    // came: its "#HELPS" block and the end, nothing else. An "#AREA" line
    // would make the game list a further, empty area; and without one the
    // other blocks may not stand there at all, for the game refuses a
    // "#RESETS" block (even an empty one) before it has seen an "#AREA".
    const bool help_file = !records.helps.empty() && !area.area_string && records.mobs.empty() && records.objs.empty() &&
                           records.rooms.empty() && records.resets.empty() &&
                           area.orphan_shops.empty() && area.orphan_specials.empty() &&
                           area.orphan_games.empty() && (area.recall == no_recall || area.recall == no_recall_signed);
    if (help_file) {
        out.put("\n\n#HELPS\n");
        for (const help_class* h : records.helps) {
            write_help(out, *h);
            out.record_done();
        }
        out.put("0 $~\n\n\n");
        write_end(area, out);
        return;
    }
    out.put("\n#AREA ");
    out.put_string(area.area_string, "");
    out.put('\n');
    // -105 is no_recall's 16-bit pattern read as signed: no recall either.
    if (area.recall != no_recall && area.recall != no_recall_signed) {
        out.put("\n\n#RECALL  ");
        out.num(area.recall);
        out.put('\n');
    }
    if (!records.helps.empty()) {
        out.put("\n\n#HELPS\n");
        for (const help_class* h : records.helps) {
            write_help(out, *h);
            out.record_done();
        }
        out.put("0 $~\n");
    }
    out.put("\n\n#MOBILES\n");
    for (const mob_class* m : records.mobs) {
        write_mobile(out, *m);
        out.record_done();
    }
    out.put("#0\n\n\n#OBJECTS\n");
    for (const obj_class* o : records.objs) {
        write_object(out, *o);
        out.record_done();
    }
    out.put("#0\n\n\n#ROOMS\n");
    for (const room_class* r : records.rooms) {
        write_room(out, *r);
        out.record_done();
    }
    out.put("#0\n\n\n#RESETS\n");
    // In the order the game runs them, the builder's comments among them.
    for (const reset_class* r : records.resets) {
        write_reset(out, *r, area.comments);
        out.record_done();
    }

    // Lines kept for mobiles that the area does not define go first: when the
    // area later gains such a mobile with a line of its own, that line comes
    // last and counts, for the game as for our reader.
    out.put("S\n\n\n#SHOPS\n");
    for (const shop_rec& s : area.orphan_shops) shop_line(out, s.keeper, s, nullptr);
    for (const mob_class* m : records.mobs) {
        write_shop(out, *m);
        out.record_done();
    }
    out.put("0\n\n\n#SPECIALS\n");
    for (const special_line& s : area.orphan_specials) special_line_text(out, s.vnum, s.spec_fun ? std::string_view(*s.spec_fun) : std::string_view(), nullptr);
    for (const mob_class* m : records.mobs) {
        write_special(out, *m);
        out.record_done();
    }

    bool games = !area.orphan_games.empty();
    for (const mob_class* m : records.mobs) games = games || m->game;
    if (games) {
        out.put("S\n\n#GAMES\n");
        for (const game_rec& g : area.orphan_games) game_line(out, g.owner, g, nullptr);
        for (const mob_class* m : records.mobs) {
            write_game(out, *m);
            out.record_done();
        }
    }
    out.put("S\n\n");
    write_end(area, out);
}

}  // namespace

std::string area_text(const area_header& header, const area_records& records, const spell_table& spells) {
    area_writer out(records, spells, header.line_ends);
    // One allocation of about the text's size, a little more rather than
    // less: a text of tens of megabytes that doubles as it grows is copied
    // over and over.
    const size_t hint = text_size_hint(header, records);
    out.reserve(header.line_ends == line_end_style::crlf ? hint + hint / 16 : hint);
    write_whole_area(header, records, out);
    return out.take_text();
}

bool write_area_text(const area_header& header, const area_records& records, const spell_table& spells,
                     const text_sink& sink) {
    area_writer out(records, spells, header.line_ends);
    out.send_to(sink);
    write_whole_area(header, records, out);
    return out.flush();
}
