/*
 * Finds the lines of an area text on which its mobiles, objects, rooms, exits, resets, shops,
 * specials and games stand. One pass splits the text into lines and collects the "#NAME" headers;
 * a second walks the lines with the current block as its state. Records and exits are recognised
 * there from the line alone, while a block of resets, shops, specials or games goes whole to a
 * scan built on the area reader's own functions. That scan works through the reader's global
 * line_number, which is put back afterwards.
 */
#include "shell/area_lines.h"

#include <string_view>

#include "area/reader.h"

namespace {

// "none" serves twice: for a word that names no block, and as the state outside any block, before
// the first header or after "#0".
enum class block { none, records_mobiles, records_objects, records_rooms, resets, shops, specials, games, other };

block block_named(std::string_view word) {
    if (word == "MOBILES") return block::records_mobiles;
    if (word == "OBJECTS") return block::records_objects;
    if (word == "ROOMS") return block::records_rooms;
    if (word == "RESETS") return block::resets;
    if (word == "SHOPS") return block::shops;
    if (word == "SPECIALS") return block::specials;
    if (word == "GAMES") return block::games;
    // Nothing is collected from these, but they must be known: as headers they end the block
    // before them.
    if (word == "AREA" || word == "HELPS" || word == "RECALL" || word == "$") return block::other;
    return block::none;
}

bool blank(char c) { return is_space_char(static_cast<unsigned char>(c)); }

// The result is a view into the same characters, not a copy; scan_area_lines relies on that to
// compute offsets.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The vnum of a line that holds only "#" and digits; -1 otherwise.
long header_vnum(std::string_view line) {
    // At most nine digits, so the largest value is 999999999 and the later casts to int cannot
    // overflow.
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
    // "D 3" leaves "3" and gives 3; "D10" leaves two characters and gives -1.
    std::string_view rest = trimmed(line.substr(1));
    if (rest.size() != 1 || rest[0] < '0' || rest[0] > '5') return -1;
    return rest[0] - '0';
}

// Reads a line block from just after its "#NAME" (on line `line`), as the
// reader reads it; false when it does not end as the reader's does.
bool scan_line_block(block kind, std::string text, long line, area_lines& out) {
    reader_line_kept kept;
    // The text starts on the header's own line, so counting starts there too. The guard above has
    // already saved the old value and restores it on every return.
    line_number = line;
    text_input in(std::move(text));
    std::string s;
    for (;;) {
        switch (kind) {
        case block::resets: {
            const int letter = read_letter(in);
            if (letter == 'S') return true;
            // This break leaves only the switch; the common tail below the switch then skips the
            // rest of the line.
            if (letter == '*') break;
            if (letter != 'D' && letter != 'E' && letter != 'G' && letter != 'M' && letter != 'O' && letter != 'P' &&
                letter != 'R')
                return false;
            line_of_reset r;
            r.letter = char(letter);
            // Taken before the numbers are read, so it stays the letter's line wherever those
            // reads leave line_number.
            r.line = line_number;
            read_number(in);
            r.arg1 = read_number(in);
            r.arg2 = read_number(in);
            // G and R have no third argument: reading one would take a number that is not theirs,
            // so -1 stands in its place.
            r.arg3 = (letter == 'G' || letter == 'R') ? -1 : read_number(in);
            out.resets.push_back(r);
            break;
        }
        case block::shops: {
            const int keeper = read_number(in);
            // Asked before the test for 0, so that a failed read cannot pass for the 0 that closes
            // the block.
            if (in.failed()) return false;
            if (keeper == 0) return true;
            out.shops.push_back({keeper, line_number});
            for (int i = 0; i < 9; ++i) read_number(in);
            break;
        }
        case block::specials: {
            const int letter = read_letter(in);
            if (letter == 'S') return true;
            if (letter != '*') {
                const long at = line_number;
                const int vnum = read_number(in);
                // The word is read only to check that it is there; its text is not kept.
                if (in.failed() || !read_word(in, s)) return false;
                out.specials.push_back({vnum, at});
            }
            break;
        }
        case block::games: {
            const int letter = read_letter(in);
            if (letter == 'S') return true;
            const long at = line_number;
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
        // Entries stored before a failure stay in out; the false result tells the caller that the
        // list may be short.
        if (in.failed() || !skip_to_eol(in)) return false;
    }
}

}  // namespace

reader_line_kept::reader_line_kept() : saved_(line_number) {}
reader_line_kept::~reader_line_kept() { line_number = saved_; }

area_lines scan_area_lines(const std::string& bytes) {
    area_lines out;
    // The block headers first, so that each line block is read over its
    // own text only.
    struct header {
        block kind;
        size_t after_name;   // offset just after "#NAME"
        size_t line_start;
        long line;
    };
    std::vector<header> headers;
    std::vector<std::pair<size_t, size_t>> lines;   // [start, end) without the LF
    // A final LF adds no empty line: "a\nb\n" gives [0,1) and [2,3).
    for (size_t start = 0; start < bytes.size();) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back({start, end});
        start = end + 1;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line(bytes.data() + lines[i].first, lines[i].second - lines[i].first);
        const std::string_view t = trimmed(line);
        if (t.size() < 2 || t[0] != '#') continue;
        size_t word_end = 1;
        while (word_end < t.size() && !blank(t[word_end])) ++word_end;
        const block kind = block_named(t.substr(1, word_end - 1));
        // A record header such as "#3001" also falls out here and is left to the second walk.
        if (kind == block::none) continue;
        // For "  #SHOPS" at offset 0 this is 2 + 6 = 8.
        const size_t after = size_t(t.data() - bytes.data()) + word_end;
        headers.push_back({kind, after, lines[i].first, long(i + 1)});
    }

    block current = block::none;
    size_t next_header = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const long number = long(i + 1);
        if (next_header < headers.size() && headers[next_header].line == number) {
            const header& h = headers[next_header++];
            current = h.kind;
            if (h.kind == block::resets || h.kind == block::shops || h.kind == block::specials ||
                h.kind == block::games) {
                // next_header has already moved on, so it names the following header, whose line
                // start bounds this block.
                const size_t end = next_header < headers.size() ? headers[next_header].line_start : bytes.size();
                if (!scan_line_block(h.kind, bytes.substr(h.after_name, end - h.after_name), h.line, out))
                    out.line_blocks_complete = false;
            }
            continue;
        }
        if (current != block::records_mobiles && current != block::records_objects &&
            current != block::records_rooms)
            continue;
        const std::string_view t =
            trimmed(std::string_view(bytes.data() + lines[i].first, lines[i].second - lines[i].first));
        const long vnum = header_vnum(t);
        if (vnum == 0) {
            current = block::none;   // "#0" ends the records
        } else if (vnum > 0) {
            if (current == block::records_mobiles)
                out.mobiles.push_back({int(vnum), number});
            else if (current == block::records_objects)
                out.objects.push_back({int(vnum), number});
            else
                out.rooms.push_back({{int(vnum), number}, {}});
        } else if (current == block::records_rooms && !out.rooms.empty()) {
            const int d = exit_direction(t);
            if (d >= 0) out.rooms.back().exits[size_t(d)] = number;
        }
    }
    return out;
}
