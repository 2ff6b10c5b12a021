#include "format/area_lines.h"

#include <algorithm>
#include <string_view>

#include "format/input.h"
#include "format/primitives.h"

namespace {

enum class block { none, records_mobiles, records_objects, records_rooms, resets, shops, specials, games, other };

block block_named(std::string_view word) {
    if (word == "MOBILES") return block::records_mobiles;
    if (word == "OBJECTS") return block::records_objects;
    if (word == "ROOMS") return block::records_rooms;
    if (word == "RESETS") return block::resets;
    if (word == "SHOPS") return block::shops;
    if (word == "SPECIALS") return block::specials;
    if (word == "GAMES") return block::games;
    if (word == "AREA" || word == "HELPS" || word == "RECALL" || word == "$") return block::other;
    return block::none;
}

bool blank(char c) { return is_space_char(static_cast<unsigned char>(c)); }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The vnum of a line that holds only "#" and digits; -1 otherwise.
long header_vnum(std::string_view line) {
    if (line.size() < 2 || line.size() > 10 || line[0] != '#') return -1;
    long v = 0;
    for (char c : line.substr(1)) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// The direction of a line that holds only "D" and a digit 0 to 5 (blanks
// between allowed, as the reader skips them); -1 otherwise.
int exit_direction(std::string_view line) {
    if (line.size() < 2 || line[0] != 'D') return -1;
    std::string_view rest = trimmed(line.substr(1));
    if (rest.size() != 1 || rest[0] < '0' || rest[0] > '5') return -1;
    return rest[0] - '0';
}

// Reads a line block from just after its "#NAME" (on line `line`), as the
// reader reads it; false when it does not end as the reader's does.
bool scan_line_block(block kind, std::string_view text, long line, area_lines& out) {
    text_input in(text);
    in.set_line(line);
    std::string s;
    for (;;) {
        switch (kind) {
        case block::resets: {
            const int letter = read_letter(in);
            if (letter == 'S') return true;
            if (letter == '*') break;
            if (letter != 'D' && letter != 'E' && letter != 'G' && letter != 'M' && letter != 'O' && letter != 'P' &&
                letter != 'R')
                return false;
            line_of_reset r;
            r.letter = char(letter);
            r.line = in.line();
            read_number(in);
            r.arg1 = read_number(in);
            r.arg2 = read_number(in);
            r.arg3 = (letter == 'G' || letter == 'R') ? -1 : read_number(in);
            out.resets.push_back(r);
            break;
        }
        case block::shops: {
            const int keeper = read_number(in);
            if (in.failed()) return false;
            if (keeper == 0) return true;
            out.shops.push_back({keeper, in.line()});
            for (int i = 0; i < 9; ++i) read_number(in);
            break;
        }
        case block::specials: {
            const int letter = read_letter(in);
            if (letter == 'S') return true;
            if (letter != '*') {
                const long at = in.line();
                const int vnum = read_number(in);
                if (in.failed() || !read_word(in, s)) return false;
                line_of_special sp;
                sp.vnum = vnum;
                sp.line = at;
                sp.letter = char(letter);
                sp.function = s;
                out.specials.push_back(std::move(sp));
            }
            break;
        }
        case block::games: {
            const int letter = read_letter(in);
            if (letter == 'S') return true;
            const long at = in.line();
            const int vnum = read_number(in);
            if (in.failed() || !read_string(in, s)) return false;
            read_flags(in);
            read_number(in);
            read_number(in);
            out.games.push_back({vnum, at});
            break;
        }
        default:
            return true;
        }
        if (in.failed() || !skip_to_eol(in)) return false;
    }
}

// The offset of the n-th '~' in [from, to); npos when there are fewer.
size_t nth_tilde(std::string_view b, size_t from, size_t to, int n) {
    for (size_t i = b.find('~', from); i < to; i = b.find('~', i + 1))
        if (--n == 0) return i;
    return std::string::npos;
}

long line_ends_in(std::string_view b, size_t from, size_t to) {
    return long(std::count(b.begin() + long(from), b.begin() + long(to), '\n'));
}

// The body of a record: from just after its "#vnum" line (line `line`) to
// the start of what follows it.
struct record_body {
    size_t from = 0, to = 0;
    long line = 0;   // the line of its "#vnum"
};

// The line of the fifth '~' of a mobile: that of its race.
void find_race(std::string_view b, const record_body& r, line_of_mobile& m) {
    const size_t at = nth_tilde(b, r.from, r.to, 5);
    if (at != std::string::npos) m.race_line = r.line + 1 + line_ends_in(b, r.from, at);
}

// After the four texts of an object: its item type and two flag words (the
// game's numbers, "1|2" and all), then its four values.
void find_type_and_values(std::string_view b, const record_body& r, line_of_object& o) {
    const size_t fourth = nth_tilde(b, r.from, r.to, 4);
    if (fourth == std::string::npos) return;
    size_t c = fourth + 1;
    auto skip_blanks = [&] {
        while (c < r.to && blank(b[c])) ++c;
    };
    auto digit = [&] { return c < r.to && b[c] >= '0' && b[c] <= '9'; };
    auto number = [&]() -> bool {
        for (;;) {
            skip_blanks();
            if (c < r.to && (b[c] == '+' || b[c] == '-')) ++c;
            if (!digit()) return false;
            while (digit()) ++c;
            if (c >= r.to || b[c] != '|') return true;
            ++c;
        }
    };
    skip_blanks();
    if (c >= r.to) return;
    o.type_line = r.line + 1 + line_ends_in(b, r.from, c);
    for (int i = 0; i < 3; ++i)
        if (!number()) return;
    for (std::string& v : o.values) {
        skip_blanks();
        const size_t tilde = b.find('~', c);
        if (tilde == std::string::npos || tilde >= r.to) return;
        v = std::string(b.substr(c, tilde - c));
        c = tilde + 1;
    }
    o.values_read = true;
}

// The lines of a text one after another, each [start, end) without its LF
// (a final LF starts no further line): a scan of a file of millions of
// lines keeps no table of them.
struct line_cursor {
    explicit line_cursor(std::string_view text) : bytes(text) {}
    bool next() {
        if (number > 0) start = end + 1;
        if (start >= bytes.size()) return false;
        end = std::min(bytes.find('\n', start), bytes.size());
        ++number;
        return true;
    }
    std::string_view line() const { return bytes.substr(start, end - start); }

    std::string_view bytes;
    size_t start = 0, end = 0;
    long number = 0;   // of the current line, from 1; 0 before the first
};

}  // namespace

area_lines scan_area_lines(std::string_view bytes) {
    area_lines out;
    // The block headers first, so that each line block is read over its
    // own text only.
    struct header {
        block kind;
        std::string_view name;
        size_t after_name;   // offset just after "#NAME"
        size_t line_start;
        long line;
    };
    std::vector<header> headers;
    for (line_cursor at(bytes); at.next();) {
        const std::string_view t = trimmed(at.line());
        if (t.size() < 2 || t[0] != '#') continue;
        size_t word_end = 1;
        while (word_end < t.size() && !blank(t[word_end])) ++word_end;
        const std::string_view name = t.substr(1, word_end - 1);
        const block kind = block_named(name);
        if (kind == block::none) continue;
        const size_t after = size_t(t.data() - bytes.data()) + word_end;
        headers.push_back({kind, name, after, at.start, at.number});
        if (name == "$") break;   // the reader reads nothing after it
    }
    // The lines up to "#$" are scanned (all of them without it).
    const long last_scanned = headers.empty() || headers.back().name != "$" ? -1 : headers.back().line;
    for (const header& h : headers) {
        line_of_section sec;
        sec.name = std::string(h.name);
        sec.line = h.line;
        if (h.name == "RECALL") {
            // The number may stand on a line of its own.
            text_input in(bytes.substr(h.after_name, 256));
            sec.recall = read_number(in);
        }
        out.sections.push_back(std::move(sec));
    }

    // The bodies of the mobiles and objects, for what lies inside them.
    std::vector<record_body> mobile_bodies, object_bodies;
    std::vector<record_body>* open_bodies = nullptr;   // the last of which is still open
    auto close_body = [&](size_t at) {
        if (open_bodies) open_bodies->back().to = at;
        open_bodies = nullptr;
    };

    block current = block::none;
    size_t next_header = 0;
    size_t scanned_end = bytes.size();   // where the scanned lines end
    for (line_cursor at(bytes); at.next();) {
        const long number = at.number;
        if (last_scanned >= 0 && number > last_scanned) {
            scanned_end = at.start;
            break;
        }
        if (next_header < headers.size() && headers[next_header].line == number) {
            close_body(at.start);
            const header& h = headers[next_header++];
            current = h.kind;
            if (h.kind == block::resets || h.kind == block::shops || h.kind == block::specials ||
                h.kind == block::games) {
                const size_t end = next_header < headers.size() ? headers[next_header].line_start : bytes.size();
                if (!scan_line_block(h.kind, bytes.substr(h.after_name, end - h.after_name), h.line, out))
                    out.line_blocks_complete = false;
            }
            continue;
        }
        if (current != block::records_mobiles && current != block::records_objects &&
            current != block::records_rooms)
            continue;
        const std::string_view t = trimmed(at.line());
        const long vnum = header_vnum(t);
        if (vnum >= 0) close_body(at.start);
        const size_t body = at.end + 1;
        if (vnum == 0) {
            current = block::none;   // "#0" ends the records
        } else if (vnum > 0) {
            if (current == block::records_mobiles) {
                line_of_mobile m;
                m.vnum = int(vnum);
                m.line = number;
                out.mobiles.push_back(m);
                mobile_bodies.push_back({body, body, number});
                open_bodies = &mobile_bodies;
            } else if (current == block::records_objects) {
                line_of_object o;
                o.vnum = int(vnum);
                o.line = number;
                out.objects.push_back(std::move(o));
                object_bodies.push_back({body, body, number});
                open_bodies = &object_bodies;
            } else {
                out.rooms.push_back({{int(vnum), number}, {}});
            }
        } else if (current == block::records_rooms && !out.rooms.empty()) {
            const int d = exit_direction(t);
            if (d >= 0) out.rooms.back().exits[size_t(d)] = number;
        }
    }
    close_body(scanned_end);
    for (size_t k = 0; k < out.mobiles.size(); ++k) find_race(bytes, mobile_bodies[k], out.mobiles[k]);
    for (size_t k = 0; k < out.objects.size(); ++k) find_type_and_values(bytes, object_bodies[k], out.objects[k]);
    return out;
}
