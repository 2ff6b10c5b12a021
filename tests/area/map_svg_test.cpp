// The atlas as SVG: area text made into valid UTF-8 XML, a picture that an
// XML parser reads with one element per room, its levels, stubs and
// conflicts, and the same bytes for the same rooms.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "area/map_fixture.h"
#include "area/map_svg.h"
#include "area/map_svg_check.h"

namespace {

// Each row goes through map_xml_text alone, with no SVG around it, so a wrong byte shows up here
// by the name of its case.
TEST(map_svg_text, area_bytes_become_valid_utf8_xml_text) {
    struct text_case {
        const char* why;
        std::string in;
        // Limit in characters, not bytes; with 0 the rows expect their text uncut. The ellipsis
        // counts towards it: 10 leaves nine characters of the temple's name plus the ellipsis. At
        // 12 the eleventh character is a space, which is dropped, so the result is one shorter
        // than the limit.
        size_t max;
        std::string out;
    };
    // The control-byte row gives its length of 8 because a NUL inside the literal would otherwise
    // end the string. Its literal is split after \x01 since the following b would be read as
    // another hex digit.
    const std::vector<text_case> cases = {
        {"markup escaped", "Temple & <Shrine> \"q\" 'a'", 0, "Temple &amp; &lt;Shrine&gt; &quot;q&quot; &apos;a&apos;"},
        {"CP437 letter", "Caf\x82", 0, "Caf\xC3\xA9"},
        {"CP437 frame", "\xC9\xCD\xBB", 0, "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},
        {"UTF-8 kept", "Caf\xC3\xA9 \xE2\x82\xAC", 0, "Caf\xC3\xA9 \xE2\x82\xAC"},
        {"cut UTF-8 is CP437", "Caf\xC3", 0, "Caf\xE2\x94\x9C"},
        {"overlong is CP437", "\xC0\xAF", 0, "\xE2\x94\x94\xC2\xBB"},
        {"surrogate is CP437", "\xED\xA0\x80", 0, "\xCF\x86\xC3\xA1\xC3\x87"},
        {"control bytes blank", std::string("a\x01" "b\x7f\tc\0d", 8), 0, "a b  c d"},
        {"C1 and non-characters blank", "x\xC2\x85y\xEF\xBF\xBFz", 0, "x y z"},
        {"cut to length", "The Temple Of Midgaard", 10, "The Templ\xE2\x80\xA6"},
        {"cut after a word", "The Temple Of Midgaard", 12, "The Temple\xE2\x80\xA6"},
        {"cut counts characters", "\x82\x82\x82\x82", 3, "\xC3\xA9\xC3\xA9\xE2\x80\xA6"},
        {"short enough", "Inn", 3, "Inn"},
    };
    for (const text_case& c : cases) EXPECT_EQ(map_xml_text(c.in, c.max), c.out) << c.why;
}

class map_svg_file : public testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("qm_map_svg_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Returns the path to hand to parse_svgs, which also uses it as the key of its result. The
    // stream is a temporary, so the file is flushed and closed before the parser opens it; binary
    // mode keeps the bytes as map_svg made them.
    std::string write(const std::string& name, const std::string& svg) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << svg;
        return path;
    }
};

// Three levels, a door, a one-way exit, a crowded cell, an exit to another
// area, awkward titles and a duplicate vnum.
map_graph sample_area() {
    map_graph g;
    g.room(3001, "The Temple Of Midgaard").room(3002, "Caf\x82 & <Bar>").room(3003, "Ctl\x01\x02").room(3004, "Yard");
    g.room(3005, "Corner").room(3006, "Shed").room(3100, "Tower").room(3101, "Roof").room(2990, "Cellar");
    g.two(3001, map_east, 3002, map_door::locked).two(3001, map_south, 3003).two(3002, map_south, 3004);
    // With 3001 at column 0, row 0, room 3004 lies east then south of it and 3005 south then east:
    // both ask for column 1, row 1.
    g.one(3003, map_east, 3005).two(3005, map_north, 3006);   // 3005 wants 3004's cell
    g.two(3001, map_up, 3100).two(3100, map_east, 3101).two(3001, map_down, 2990);
    g.one(3002, map_north, 3054);                              // another area
    g.one(3004, map_east, 3002);                               // one-way, and misplaced
    g.one(3006, map_west, 3002);                               // one-way to its neighbour
    return g;
}

TEST_F(map_svg_file, a_parser_reads_one_element_per_room) {
    if (!have_python3()) GTEST_SKIP() << "python3 is not installed: no XML parser to read the SVG back";
    std::vector<map_room> rooms = sample_area().list();
    // The nine sample rooms become ten, and two of them now share a vnum.
    rooms.push_back(rooms.back());   // a second room 3101
    const std::string svg = map_svg(rooms, {"Midgaard \x82", 3001});
    const std::string path = write("sample.svg", svg);
    // If the parser reported nothing, the lookup adds an entry with parsed false, so the assertion
    // below stops the test before any at() can throw.
    const svg_seen s = parse_svgs({path})[path];
    ASSERT_TRUE(s.parsed) << s.error;
    EXPECT_EQ(s.rooms, static_cast<int>(rooms.size()));
    // Ids must differ even for equal vnums, hence the -2 suffix looked up further down.
    EXPECT_EQ(s.unique_ids, s.rooms);
    EXPECT_EQ(s.levels, "level-up-1 level-0 level-down-1");
    // The parser has already undone the XML escapes, so names compare as plain text.
    EXPECT_EQ(s.names.at("room-3002"), "Caf\xC3\xA9 & <Bar>");
    EXPECT_EQ(s.names.at("room-3003"), "Ctl  ");
    EXPECT_EQ(s.names.at("room-3001"), "The Temple\xE2\x80\xA6");   // beside its down mark
    EXPECT_EQ(s.names.at("room-3100"), "Tower");
    EXPECT_EQ(s.boxes.at("room-3001"), "box start");
    EXPECT_EQ(s.boxes.at("room-3004"), "box conflict");   // its way east is one-way
    EXPECT_EQ(s.boxes.at("room-3005"), "box conflict");   // pushed off 3004's cell
    EXPECT_EQ(s.boxes.at("room-3101"), "box");
    EXPECT_EQ(s.boxes.at("room-3101-2"), "box conflict");   // the duplicate
    EXPECT_EQ(s.boxes.at("room-2990"), "box");
    const std::vector<std::string> stubs = s.stub_labels;
    // 3054 is not among the rooms while 3002 is, and the brackets of the label tell the two apart.
    EXPECT_NE(std::find(stubs.begin(), stubs.end(), "(3054)"), stubs.end());
    EXPECT_NE(std::find(stubs.begin(), stubs.end(), "[3002]"), stubs.end());
    // parse_svgs does not collect markers, doors or the title, so these are searched for in the
    // raw text.
    EXPECT_NE(svg.find("marker-end=\"url(#arrow)\""), std::string::npos);   // 3006 -> 3002 one-way
    EXPECT_NE(svg.find("class=\"door locked\""), std::string::npos);
    EXPECT_NE(svg.find("<title>Midgaard \xC3\xA9</title>"), std::string::npos);
}

TEST(map_svg, the_same_rooms_give_the_same_bytes) {
    const map_graph g = rough_area(30, 4);
    std::vector<map_room> rooms = g.list();
    const std::string first = map_svg(rooms, {"Rough", 0});
    EXPECT_EQ(map_svg(rooms, {"Rough", 0}), first);
    // The order the rooms come in does not matter.
    std::shuffle(rooms.begin(), rooms.end(), std::mt19937(9));
    // Comparing inside EXPECT_TRUE keeps a failure from printing both whole pictures.
    EXPECT_TRUE(map_svg(rooms, {"Rough", 0}) == first);
    // A start room does.
    EXPECT_FALSE(map_svg(rooms, {"Rough", rooms.front().vnum}) == first);
}

TEST_F(map_svg_file, an_atlas_of_30000_rooms) {
    // 173 x 173 makes the 29929 rooms expected below.
    const std::vector<map_room> rooms = grid_area(173).list();
    const auto t0 = std::chrono::steady_clock::now();
    const std::string svg = map_svg(rooms, {"Grid", 0});
    const auto t1 = std::chrono::steady_clock::now();
    // The time is only reported, never checked, and comes before the skip so that it appears
    // without python3 too.
    std::printf("SVG atlas of %zu rooms: %.0f ms, %zu bytes\n", rooms.size(),
                std::chrono::duration<double, std::milli>(t1 - t0).count(), svg.size());
    if (!have_python3()) GTEST_SKIP() << "python3 is not installed: no XML parser to read the SVG back";
    const std::string path = write("grid.svg", svg);
    const svg_seen s = parse_svgs({path})[path];
    ASSERT_TRUE(s.parsed) << s.error;
    EXPECT_EQ(s.rooms, 29929);
    EXPECT_EQ(s.unique_ids, 29929);
}

TEST_F(map_svg_file, an_empty_area_is_still_a_picture) {
    if (!have_python3()) GTEST_SKIP() << "python3 is not installed: no XML parser to read the SVG back";
    const std::string path = write("empty.svg", map_svg({}, {"", 0}));
    const svg_seen s = parse_svgs({path})[path];
    // This is the check that counts: rooms is 0 by default, even for a file that failed to parse.
    ASSERT_TRUE(s.parsed) << s.error;
    EXPECT_EQ(s.rooms, 0);
}

}  // namespace
