// The atlas as SVG: panels of levels, components packed in rows inside
// them, exits under the rooms.
#include "area/map_svg.h"

#include <algorithm>
#include <functional>
#include <map>
#include <unordered_map>

#include "text/cp437.h"

namespace {

// ---- text ----

// The characters of `s` when it is valid UTF-8 holding at least one
// multi-byte character; false otherwise.
bool decode_utf8(std::string_view s, std::u32string& out) {
    // Pure ASCII leaves this false although it decodes well: the caller then goes through the
    // CP437 path, where bytes below 0x80 give the same characters.
    bool multi = false;
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out += b;
            ++i;
            continue;
        }
        // `n` is the number of continuation bytes and `c` starts with the payload bits of the lead
        // byte. E2 80 A6 gives n = 2 and c = 2, then 0x80, then 0x2026. A continuation byte in
        // lead position, such as a lone 0x82, matches no pattern and rejects the whole string.
        int n;
        char32_t c;
        if ((b & 0xE0) == 0xC0) {
            n = 1;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            n = 2;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            n = 3;
            c = b & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the string is rejected before its continuation bytes
        // are read. `out` may already hold characters on this and every other failure, so a caller
        // must clear it.
        if (i + n >= s.size()) return false;
        for (int k = 1; k <= n; ++k) {
            const unsigned char t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            c = (c << 6) | (t & 0x3F);
        }
        // The smallest code point that needs n continuation bytes, indexed by n. Overlong forms
        // fall below it: C0 80 decodes to 0, less than 0x80. Surrogates and values past U+10FFFF
        // are rejected too, so only real code points reach the output.
        static constexpr char32_t least[4] = {0, 0x80, 0x800, 0x10000};
        if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        out += c;
        multi = true;
        i += n + 1;
    }
    return multi;
}

// C0, DEL and C1 controls plus two noncharacters. XML 1.0 forbids most of the C0 controls and
// U+FFFE and U+FFFF even when escaped, so they have to be replaced; tab and line breaks count as
// controls here as well.
bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF; }

// Expects a code point up to U+10FFFF and does no checking of its own. U+2026 takes the three-byte
// branch and becomes E2 80 A6.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

// Works on whole code points from decoding to escaping, so `max_chars` counts characters: a cut
// can't split a multi-byte sequence or an entity such as &amp;. A `max_chars` of 0 means no limit.
// The encoding is judged for the string as a whole, so one malformed sequence makes all of it
// CP437.
std::string map_xml_text(std::string_view bytes, size_t max_chars) {
    std::u32string chars;
    if (!decode_utf8(bytes, chars)) {
        // Drops what the failed decoding left behind, which would otherwise appear twice.
        chars.clear();
        for (char ch : bytes) {
            const unsigned char b = static_cast<unsigned char>(ch);
            chars += b < 0x80 ? char32_t{b} : cp437_to_unicode(b);
        }
    }
    // Runs before the cut, so a control character at the cut point is trimmed like any other
    // blank.
    for (char32_t& c : chars)
        if (is_control(c)) c = ' ';
    // The ellipsis counts towards the limit: with 19 allowed, a 25-character title keeps 18 and
    // gains the ellipsis, less the blanks trimmed in front of it. Testing `max_chars` first also
    // keeps `max_chars - 1` from wrapping round at 0.
    if (max_chars && chars.size() > max_chars) {
        chars.resize(max_chars - 1);
        while (!chars.empty() && chars.back() == ' ') chars.pop_back();
        chars += U'\u2026';
    }
    std::string out;
    for (char32_t c : chars) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // Both quote characters are escaped, so the result fits attribute values as well as
        // element text.
        case '\'': out += "&apos;"; break;
        default: append_utf8(out, c);
        }
    }
    return out;
}

namespace {

// ---- geometry, in pixels ----

constexpr int pitch_x = 190;
// The pitches run from one box's corner to the next, so boxes are 190 - 130 = 60 pixels apart
// sideways and 90 - 46 = 44 up and down. Lines, doors and stubs have to fit into those gaps.
constexpr int pitch_y = 90;
constexpr int box_w = 130;
constexpr int box_h = 46;
constexpr int pad = 60;          // around a panel's cells: room for stubs and their labels
constexpr int heading_h = 28;    // a panel's heading
constexpr int margin = 16;       // around the panels
constexpr int panel_gap = 20;
constexpr int top_h = 70;        // the picture's heading and legend
constexpr int min_row_cells = 12;   // components share rows at least this wide
// Two stubs facing each other across the 44-pixel vertical gap leave 44 - 2 * 18 = 8 pixels
// between their ends; a longer stub or a smaller pitch could make them meet.
constexpr int stub_len = 18;
constexpr int title_chars = 19;
// The shorter limit for a title that shares its row with the down mark.
constexpr int title_chars_beside_mark = 12;

// Gives the CSS classes matched by the `.door` rules in the style block of write(); the two must
// change together. door() returns before calling this for `none`.
const char* door_class(map_door d) {
    switch (d) {
    case map_door::open: return "door open";
    case map_door::closed: return "door closed";
    case map_door::locked: return "door locked";
    case map_door::none: break;
    }
    return "door";
}

const char* const dir_names[map_dir_count] = {"north", "east", "south", "west", "up", "down"};

// Collects the document in one string. The overloads cover strings, characters and int only: a
// size_t would be ambiguous between int and char, so the room count goes through std::to_string
// first.
class svg_out {
public:
    std::string s;

    svg_out& operator<<(const std::string& t) {
        s += t;
        return *this;
    }
    svg_out& operator<<(const char* t) {
        s += t;
        return *this;
    }
    svg_out& operator<<(char c) {
        s += c;
        return *this;
    }
    svg_out& operator<<(int v) {
        s += std::to_string(v);
        return *this;
    }
};

// A component placed in its panel: grid cell (x,y) of its layout is drawn
// at panel cell (x + dx, y + dy).
struct part {
    // Points into the atlas's component vector, which must stay unchanged while parts exist. The
    // offsets are 0 until pack() sets them.
    const map_component* component;
    int dx, dy;
};

// Filled in stages: write() sets the level and collects the parts, pack() works out offsets,
// `cols`, `rows` and `rooms`, then write() sets `top`. box_of() gives right positions only after
// all of these.
struct panel {
    int level = 0;
    std::vector<part> parts;
    int cols = 0, rows = 0;   // cells used
    int rooms = 0;
    int top = 0;              // pixel row of the panel
};

// The last row needs only its box, not a full pitch, hence rows - 1. A panel of one row is 28 +
// 120 + 0 + 46 = 194 pixels high.
int panel_height(const panel& p) { return heading_h + 2 * pad + (p.rows - 1) * pitch_y + box_h; }
int panel_width(const panel& p) { return 2 * pad + (p.cols - 1) * pitch_x + box_w; }

// Components of one level in rows, left to right in the order laid out.
void pack(panel& p) {
    // The row width in cells is 12 or the widest component, whichever is larger, so each component
    // fits a row of its own at least.
    int limit = min_row_cells;
    for (const part& t : p.parts)
        limit = std::max(limit, t.component->layout.max_x() - t.component->layout.min_x() + 1);
    int x = 0, row_top = 0, row_h = 0;
    for (part& t : p.parts) {
        const map_layout& l = t.component->layout;
        const int w = l.max_x() - l.min_x() + 1, h = l.max_y() - l.min_y() + 1;
        // Testing x > 0 keeps the first component of a row from opening an empty row. With limit
        // 12, widths 5, 6 and 3 go like this: 5 at x = 0, 6 at x = 6 (6 + 6 = 12 still fits), and
        // 3 at x = 13 would pass the limit, so it starts the next row, one free cell below the
        // tallest of this one.
        if (x > 0 && x + w > limit) {
            row_top += row_h + 1;
            x = 0;
            row_h = 0;
        }
        // Layout coordinates can be negative, as the start room is at (0,0). Subtracting the
        // minimum moves the leftmost column to `x` and the top row to `row_top`: with min_x -3 and
        // x = 6, dx is 9 and column -3 lands on 6.
        t.dx = x - l.min_x();
        t.dy = row_top - l.min_y();
        x += w + 1;
        row_h = std::max(row_h, h);
        // `x` already includes the free cell after this component, which is not part of the
        // panel's width.
        p.cols = std::max(p.cols, x - 1);
        p.rooms += static_cast<int>(l.rooms().size());
    }
    p.rows = row_top + row_h;
}

std::string level_name(int level) {
    if (level == 0) return "Level 0";
    return "Level " + std::string(level > 0 ? "+" : "") + std::to_string(level) + (level > 0 ? " (up)" : " (down)");
}

// The sign is spelled out as a word, giving ids such as "level-up-2" and "level-down-1".
std::string level_id(int level) {
    if (level == 0) return "level-0";
    return (level > 0 ? "level-up-" : "level-down-") + std::to_string(std::abs(level));
}

// Turns a finished atlas into the SVG text. It keeps references to the atlas and the options, so
// both must outlive it, and one object serves for one write(): that call moves the text out and
// leaves the id counts used up.
class atlas_writer {
public:
    atlas_writer(const map_atlas& atlas, const map_svg_options& options, size_t room_count)
        : atlas_(atlas), options_(options), room_count_(room_count) {}

    // Works in two passes: all panels are packed and stacked first, because the svg element at the
    // top needs the final size, and only then is anything written.
    std::string write() {
        std::map<int, panel, std::greater<int>> levels;   // highest level first
        for (const map_component& c : atlas_.components) {
            panel& p = levels[c.level];
            p.level = c.level;
            p.parts.push_back({&c, 0, 0});
        }
        // `y` is the top of the next panel, starting at 16 + 70 = 86 below the heading and legend.
        int width = 0, y = margin + top_h;
        for (auto& [level, p] : levels) {
            pack(p);
            p.top = y;
            y += panel_height(p) + panel_gap;
            width = std::max(width, panel_width(p));
        }
        width = std::max(width, 800) + 2 * margin;
        // Takes back the gap added after the last panel. A single panel of one row runs from 86 to
        // 280, `y` ends at 300, and the height is 300 - 20 + 16 = 296.
        const int height = y - panel_gap + margin;

        o_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << width << "\" height=\""
           << height << "\" viewBox=\"0 0 " << width << ' ' << height << "\">\n";
        const std::string name = map_xml_text(options_.area_name);
        o_ << "<title>" << (name.empty() ? std::string("Area map") : name) << "</title>\n";
        // Where two rules match with equal weight the later one wins, so the order counts: a start
        // room that is also a conflict gets the red outline. The arrow marker has its reference
        // point at its tip, which makes the tip touch the end of the line.
        o_ << "<style>\n"
              "text { font-family: 'DejaVu Sans Mono', Menlo, Consolas, monospace; fill: #222; }\n"
              ".heading { font-size: 18px; font-weight: bold; }\n"
              ".legend { font-size: 11px; fill: #555; }\n"
              ".level-box { fill: #f6f6f1; stroke: #bbb; }\n"
              ".level-title { font-size: 14px; font-weight: bold; }\n"
              ".box { fill: #fff; stroke: #333; stroke-width: 1.2; }\n"
              ".box.start { stroke: #1565c0; stroke-width: 3; }\n"
              ".box.conflict { fill: #ffe4e0; stroke: #c62828; stroke-width: 2; }\n"
              ".vnum { font-size: 12px; font-weight: bold; }\n"
              ".name { font-size: 10px; }\n"
              ".mark { font-size: 9px; fill: #1565c0; }\n"
              ".mark.foreign { fill: #777; }\n"
              ".mark.conflict { fill: #c62828; }\n"
              ".exit { stroke: #333; stroke-width: 1.5; }\n"
              ".exit.oneway { stroke: #c62828; }\n"
              ".door { stroke: #6d4c41; stroke-width: 1.2; }\n"
              ".door.open { fill: #fff; }\n"
              ".door.closed { fill: #a1887f; }\n"
              ".door.locked { fill: #4e342e; }\n"
              ".stub line { stroke: #888; stroke-width: 1.5; stroke-dasharray: 4 2; }\n"
              ".stub text { font-size: 9px; fill: #666; }\n"
              ".stub.conflict line { stroke: #c62828; }\n"
              ".stub.conflict text { fill: #c62828; }\n"
              "</style>\n"
              "<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" markerWidth=\"8\" "
              "markerHeight=\"8\" orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" fill=\"#c62828\"/></marker></defs>\n";
        o_ << "<text class=\"heading\" x=\"" << margin << "\" y=\"" << margin + 20 << "\">"
           << (name.empty() ? std::string("Area map") : name) << "</text>\n";
        std::string count = std::to_string(room_count_) + (room_count_ == 1 ? " room" : " rooms");
        if (!atlas_.components.empty() && !atlas_.components.front().layout.empty())
            count += ", laid out from room " + std::to_string(atlas_.components.front().layout.start());
        o_ << "<text class=\"legend\" x=\"" << margin << "\" y=\"" << margin + 40 << "\">" << count << "</text>\n";
        o_ << "<text class=\"legend\" x=\"" << margin << "\" y=\"" << margin + 56
           << "\">red: conflict (room pushed off its cell, one-way or disagreeing exit) \u00b7 (VNUM): exit to "
              "another area \u00b7 [VNUM]: room drawn elsewhere \u00b7 \u2191 \u2193: up and down</text>\n";
        // Every panel gets the same width, that of the widest one or 800 pixels, whatever its own
        // `cols`.
        for (const auto& [level, p] : levels) write_panel(p, width - 2 * margin);
        o_ << "</svg>\n";
        return std::move(o_.s);
    }

private:
    struct box {
        int x, y;   // top left
        int left() const { return x; }
        int right() const { return x + box_w; }
        int top() const { return y; }
        int bottom() const { return y + box_h; }
        int mid_x() const { return x + box_w / 2; }
        int mid_y() const { return y + box_h / 2; }
    };

    // The one place where grid cells become pixels; boxes, lines and stubs all start from it.
    // Panel cell (0,0) of a panel at top 86 has its corner at x = 16 + 60 = 76 and y = 86 + 28 +
    // 60 = 174.
    box box_of(const panel& p, const part& t, const map_cell& c) const {
        return {margin + pad + (c.x + t.dx) * pitch_x, p.top + heading_h + pad + (c.y + t.dy) * pitch_y};
    }

    void write_panel(const panel& p, int width) {
        o_ << "<g class=\"level\" id=\"" << level_id(p.level) << "\">\n";
        o_ << "<rect class=\"level-box\" x=\"" << margin << "\" y=\"" << p.top << "\" width=\"" << width
           << "\" height=\"" << panel_height(p) << "\" rx=\"6\"/>\n";
        o_ << "<text class=\"level-title\" x=\"" << margin + 10 << "\" y=\"" << p.top + 20 << "\">"
           << level_name(p.level) << " \u00b7 " << p.rooms << (p.rooms == 1 ? " room" : " rooms") << "</text>\n";
        // SVG paints in document order, so the exits of the whole panel go out before its first
        // room; otherwise lines and labels could cover boxes already drawn.
        o_ << "<g class=\"exits\">\n";
        for (const part& t : p.parts)
            for (const map_cell& c : t.component->layout.rooms()) exits(p, t, c);
        o_ << "</g>\n";
        for (const part& t : p.parts)
            for (const map_cell& c : t.component->layout.rooms()) room(p, t, c);
        o_ << "</g>\n";
    }

    // The arrowhead sits at the second point, so callers pass the end it should point to last. An
    // empty `cls` leaves the attribute out, and the line takes its look from the enclosing stub
    // group.
    void line(const char* cls, int x1, int y1, int x2, int y2, bool arrow) {
        o_ << "<line";
        if (*cls) o_ << " class=\"" << cls << '"';
        o_ << " x1=\"" << x1 << "\" y1=\"" << y1 << "\" x2=\"" << x2 << "\" y2=\"" << y2
           << '"' << (arrow ? " marker-end=\"url(#arrow)\"" : "") << "/>\n";
    }
    // (x, y) is the centre of the 8-pixel square.
    void door(map_door d, int x, int y) {
        if (d == map_door::none) return;
        o_ << "<rect class=\"" << door_class(d) << "\" x=\"" << x - 4 << "\" y=\"" << y - 4
           << "\" width=\"8\" height=\"8\"/>\n";
    }

    // The lines to the neighbours east and south, then the stubs.
    void exits(const panel& p, const part& t, const map_cell& a) {
        const map_layout& l = t.component->layout;
        const box ba = box_of(p, t, a);
        // Noted for all four directions, though lines are drawn for two, because the stub loop
        // below needs to know for north and west as well.
        bool line_in_gap[map_compass_count] = {};
        for (int d = 0; d < map_compass_count; ++d) {
            // Looks only in this component's layout, so a room of another component packed next to
            // it is never joined by a line.
            const map_cell* b = l.at(a.x + map_dx(d), a.y + map_dy(d));
            line_in_gap[d] = b && (a.exits[d].link == map_link::adjacent ||
                                   b->exits[map_opposite(d)].link == map_link::adjacent);
            // Each pair of neighbours is drawn once, by its western or northern room. That room
            // also draws the line when only the other one has the exit, so no one-way exit is
            // lost.
            if (!line_in_gap[d] || (d != map_east && d != map_south)) continue;
            const box bb = box_of(p, t, *b);
            const map_link_info& ab = a.exits[d];
            const map_link_info& ba_ = b->exits[map_opposite(d)];
            const bool a_to_b = ab.link == map_link::adjacent, b_to_a = ba_.link == map_link::adjacent;
            const bool east = d == map_east;
            const int ax = east ? ba.right() : ba.mid_x(), ay = east ? ba.mid_y() : ba.bottom();
            const int bx = east ? bb.left() : bb.mid_x(), by = east ? bb.mid_y() : bb.top();
            if (a_to_b && b_to_a)
                line("exit", ax, ay, bx, by, false);
            else if (a_to_b)
                line("exit oneway", ax, ay, bx, by, true);
            else
                line("exit oneway", bx, by, ax, ay, true);
            // Both sides may state a door on the same line. The enum rises from none through open
            // and closed to locked, so the maximum shows the more restrictive one: open on one
            // side and locked on the other is drawn locked. A side whose exit doesn't run along
            // this line counts as none.
            door(std::max(a_to_b ? ab.door : map_door::none, b_to_a ? ba_.door : map_door::none), (ax + bx) / 2,
                 (ay + by) / 2);
        }
        // Handles the exits that no line shows. Adjacent ones were drawn above or by the
        // neighbour, and up and down exits are left to room().
        for (int d = 0; d < map_compass_count; ++d) {
            const map_link_info& e = a.exits[d];
            if (e.link != map_link::foreign && e.link != map_link::elsewhere) continue;
            // Beside the line when one runs through the same gap.
            const int shift = line_in_gap[d] ? 10 : 0;
            int x1, y1, x2, y2, tx, ty;
            const char* anchor = "start";
            // Labels of facing stubs are kept apart: left of a north stub and right of a south
            // one, above an east stub and below a west one. The default case is west, the only
            // direction left.
            switch (d) {
            case map_north:
                x1 = x2 = ba.mid_x() + shift;
                y1 = ba.top();
                y2 = y1 - stub_len;
                tx = x1 - 3;
                ty = y1 - 6;
                anchor = "end";
                break;
            case map_south:
                x1 = x2 = ba.mid_x() + shift;
                y1 = ba.bottom();
                y2 = y1 + stub_len;
                tx = x1 + 3;
                ty = y1 + 14;
                break;
            case map_east:
                y1 = y2 = ba.mid_y() + shift;
                x1 = ba.right();
                x2 = x1 + stub_len;
                tx = x2 + 2;
                ty = y1 - 3;
                break;
            default:
                y1 = y2 = ba.mid_y() + shift;
                x1 = ba.left();
                x2 = x1 - stub_len;
                tx = x2 - 2;
                ty = y1 + 10;
                anchor = "end";
                break;
            }
            const bool foreign = e.link == map_link::foreign;
            const std::string v = std::to_string(e.to_room);
            o_ << "<g class=\"stub" << (foreign ? " foreign" : " conflict") << "\"><title>exit " << dir_names[d]
               << " to room " << v << (foreign ? " of another area" : ", drawn elsewhere") << "</title>\n";
            line("", x1, y1, x2, y2, false);
            door(e.door, (x1 + x2) / 2, (y1 + y2) / 2);
            o_ << "<text x=\"" << tx << "\" y=\"" << ty << "\" text-anchor=\"" << anchor << "\">"
               << (foreign ? "(" + v + ")" : "[" + v + "]") << "</text></g>\n";
        }
    }

    // For up and down exits. `x` is the right end of the text, so longer vnums grow to the left
    // into the box. The conflict colour takes precedence over the one for other areas, while the
    // brackets still tell a foreign room.
    void mark(const map_link_info& e, const char* arrow, int x, int y) {
        if (!e.present()) return;
        const bool foreign = e.link == map_link::foreign;
        const std::string v = std::to_string(e.to_room);
        o_ << "<text class=\"mark" << (e.flags ? " conflict" : foreign ? " foreign" : "") << "\" x=\"" << x
           << "\" y=\"" << y << "\" text-anchor=\"end\">" << arrow << (foreign ? "(" + v + ")" : v) << "</text>\n";
    }

    void room(const panel& p, const part& t, const map_cell& c) {
        const box b = box_of(p, t, c);
        std::string id = "room-" + std::to_string(c.vnum);
        // Keeps ids unique when a vnum occurs more than once: the first one drawn is "room-3001",
        // the next "room-3001-2". The numbers follow drawing order, highest level first.
        const int seen = ++ids_[c.vnum];
        if (seen > 1) id += "-" + std::to_string(seen);
        // Compares addresses, not vnums, so a duplicate carrying the start room's vnum is not
        // marked as the start.
        const bool is_start = t.component == &atlas_.components.front() && &c == &t.component->layout.rooms().front();
        o_ << "<g class=\"room\" id=\"" << id << "\">\n";
        // Viewers usually show this as a tooltip, and it holds the title uncut. The line break is
        // written directly because map_xml_text() would turn it into a blank.
        o_ << "<title>" << std::to_string(c.vnum) << ' ' << map_xml_text(c.title) << '\n'
           << map_xml_text(map_exit_summary(c));
        if (c.conflict()) o_ << "\nconflict: " << map_conflict_text(c);
        o_ << "</title>\n";
        o_ << "<rect class=\"box" << (is_start ? " start" : "") << (c.conflict() ? " conflict" : "") << "\" x=\""
           << b.x << "\" y=\"" << b.y << "\" width=\"" << box_w << "\" height=\"" << box_h << "\" rx=\"4\"/>\n";
        o_ << "<text class=\"vnum\" x=\"" << b.x + 6 << "\" y=\"" << b.y + 16 << "\">" << std::to_string(c.vnum)
           << "</text>\n";
        mark(c.exits[map_up], "\u2191", b.right() - 5, b.y + 15);
        mark(c.exits[map_down], "\u2193", b.right() - 5, b.bottom() - 8);
        // The title's baseline is one pixel from the down mark's, so the title gives way to it.
        // The up mark sits on the vnum's row and doesn't affect the title.
        const size_t chars = c.exits[map_down].present() ? title_chars_beside_mark : title_chars;
        o_ << "<text class=\"name\" x=\"" << b.x + 6 << "\" y=\"" << b.bottom() - 9 << "\">"
           << map_xml_text(c.title, chars) << "</text>\n";
        o_ << "</g>\n";
    }

    const map_atlas& atlas_;
    const map_svg_options& options_;
    size_t room_count_;
    svg_out o_;
    std::unordered_map<int, int> ids_;
};

}  // namespace

// The atlas is a named local so that it outlives the writer that refers to it. The count passed is
// that of the input, duplicates included.
std::string map_svg(const std::vector<map_room>& rooms, const map_svg_options& options) {
    const map_atlas atlas = lay_out_atlas(rooms, options.start);
    return atlas_writer(atlas, options, rooms.size()).write();
}
