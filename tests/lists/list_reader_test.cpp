// Reading list files: the entry grammar, faults returned as values, limits,
// and the spell table.

#include <gtest/gtest.h>

#include "editors/area_files.h"
#include "format/primitives.h"
#include "lists/list_files.h"
#include "list_fixture.h"

namespace {

std::string names_of(const list_contents& c) {
    std::string s;
    for (const auto& e : c.entries) s += (s.empty() ? "" : ",") + e.name;
    return s;
}

}  // namespace

TEST(list_reader, entry_grammar) {
    struct row {
        list_kind kind;
        const char* text;
        list_status status;
        const char* names;
        std::vector<long long> values;   // flags for flag lists, numbers otherwise
    } rows[] = {
        {list_kind::flags, "A~ 1|2\nB~ 4\nEND~\n", list_status::ok, "A,B", {3, 4}},
        // "|" may be followed by white space, but a blank before it ends the value.
        {list_kind::flags, "A~ 1| 2 B~ 8 END~", list_status::ok, "A,B", {3, 8}},
        {list_kind::flags, "A~ 1 |2~ 5 END~", list_status::ok, "A,|2", {1, 5}},
        {list_kind::flags, "Top~ 4294967295 END~", list_status::ok, "Top", {4294967295LL}},
        // Names lose leading and trailing white space, keep inner blanks.
        {list_kind::values, "  dark ale  ~ 4\n\tEND~", list_status::ok, "dark ale", {4}},
        {list_kind::values, "Neg~ -1 Sum~ -2|7 Plus~ +7 END~", list_status::ok, "Neg,Sum,Plus", {-1, 5, 7}},
        {list_kind::values, "A~ 1\r\nB~ 2\r\nEND~\r\n", list_status::ok, "A,B", {1, 2}},
        // Nothing after the terminator is read.
        {list_kind::values, "A~ 1 END~ B~ x", list_status::ok, "A", {1}},
        {list_kind::names, "human~ elf~ END~ orc~", list_status::ok, "human,elf", {0, 0}},
        // A swallowed line end turns into a blank in the name.
        {list_kind::names, "human~ elf\ndwarf~ END~", list_status::ok, "human,elf dwarf", {0, 0}},
        {list_kind::spells, "S bless~ 3\nN harm~ 47\nX 99 junk~", list_status::ok, "bless,harm", {3, 47}},
        // Only "X" ends the spell list; an entry named END is a spell there.
        {list_kind::spells, "S END~ 5 X", list_status::ok, "END", {5}},
        // Faults: the entries before them are kept.
        {list_kind::values, "A~ 1\nB~ 2\n", list_status::truncated, "A,B", {1, 2}},
        {list_kind::values, "A~ 1\nB", list_status::truncated, "A", {1}},
        {list_kind::spells, "S bless~ 3", list_status::truncated, "bless", {3}},
        {list_kind::flags, "A~ 1\nB~ -1\nEND~", list_status::bad_value, "A", {1}},
        {list_kind::values, "A~ 1\nB~\nEND~", list_status::bad_value, "A", {1}},
        {list_kind::flags, "A~ 1\nB\nEND~", list_status::bad_value, "A", {1}},
        {list_kind::values, "", list_status::truncated, "", {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        list_contents c = parse_list_text(r.text, r.kind);
        EXPECT_EQ(c.status, r.status);
        EXPECT_EQ(names_of(c), r.names);
        ASSERT_EQ(c.entries.size(), r.values.size());
        for (size_t i = 0; i < r.values.size(); ++i) {
            if (r.kind == list_kind::flags) {
                EXPECT_EQ(c.entries[i].flags, uint32_t(r.values[i]));
            } else if (r.kind != list_kind::names) {
                EXPECT_EQ(c.entries[i].value, int(r.values[i]));
            }
        }
    }
}

TEST(list_reader, spell_kind_letters_may_stand_apart_from_the_name) {
    list_contents c = parse_list_text("N\n  acid blast~ 1\nS\tarmor~ 2\nX\n", list_kind::spells);
    ASSERT_EQ(c.entries.size(), 2u);
    EXPECT_EQ(c.entries[0].kind, 'N');
    EXPECT_EQ(c.entries[0].name, "acid blast");
    EXPECT_EQ(c.entries[1].kind, 'S');
}

TEST(list_reader, faults_carry_the_line_and_swallowed_line_ends_are_listed) {
    list_contents c = parse_list_text("A~ 1\nB\nC\nD~ 2\nE~ x\n", list_kind::values);
    EXPECT_EQ(c.status, list_status::bad_value);
    EXPECT_EQ(c.error_line, 5);
    EXPECT_EQ(c.swallowed_line_ends, (std::vector<int>{4, 4}));
    EXPECT_EQ(names_of(c), "A,B C D");
}

TEST(list_reader, long_names_are_cut_and_limits_stop_the_reading) {
    std::string long_name(200, 'n');
    list_contents c = parse_list_text(long_name + "~ 1 END~", list_kind::values);
    ASSERT_EQ(c.entries.size(), 1u);
    EXPECT_EQ(c.entries[0].name, std::string(59, 'n'));

    // A name longer than the shared text buffer is an orderly fault.
    c = parse_list_text("A~ 1 " + std::string(20000, 'x') + "~ 2 END~", list_kind::values);
    EXPECT_NE(c.status, list_status::ok);
    EXPECT_EQ(names_of(c), "A");

    std::string many;
    for (int i = 1; i <= 100; ++i) many += "E" + std::to_string(i) + "~ " + std::to_string(i) + "\n";
    // A fault after the limit is never reached.
    c = parse_list_text(many + "bad~ x\nEND~", list_kind::values, 80);
    EXPECT_EQ(c.status, list_status::ok);
    ASSERT_EQ(c.entries.size(), 80u);
    EXPECT_EQ(c.entries.back().value, 80);
}

TEST(list_reader, files_are_found_without_regard_to_case) {
    temp_dir dir;
    dir.write("itypes.lst", "Light~ 1\nScroll~ 2\nEND~\n");
    list_contents c = read_list_file("ITYPES.LST", list_kind::values);
    EXPECT_EQ(c.status, list_status::ok);
    EXPECT_EQ(names_of(c), "Light,Scroll");
    EXPECT_EQ(read_list_file("NOSUCH.LST", list_kind::values).status, list_status::cannot_open);
    dir.write("BROKEN.LST", "A~ 1\n\n\nB~ x");
    EXPECT_EQ(read_list_file("broken.lst", list_kind::values).error_line, 4);
}

TEST(spell_table, lookups_by_name_and_number) {
    temp_dir dir;
    dir.write("spells.lst",
              "S armor~ 2\nN Acid Blast~ 1\nS bless~ 3\nS armor~ 9\nS second bless~ 3\nX\nS late~ 50\n");
    spell_table t = load_spell_table();
    EXPECT_TRUE(t.opened);
    ASSERT_EQ(t.entries.size(), 5u);
    EXPECT_EQ(t.entries[1].kind, 'N');
    struct {
        const char* name;
        int number;
    } by_name[] = {{"armor", 2}, {"ARMOR", 2}, {"acid blast", 1}, {"ACID BLAST", 1},
                   {"bless", 3}, {"", 0},      {"late", 0},       {"acid", 0}};
    for (const auto& r : by_name) EXPECT_EQ(t.number_of(r.name), r.number) << r.name;
    ASSERT_NE(t.name_of(3), nullptr);
    EXPECT_EQ(*t.name_of(3), "bless");   // the first entry numbered 3
    ASSERT_NE(t.name_of(9), nullptr);
    EXPECT_EQ(*t.name_of(9), "armor");
    EXPECT_EQ(t.name_of(50), nullptr);
    EXPECT_EQ(t.name_of(0), nullptr);
}

TEST(spell_table, missing_or_broken_spell_list) {
    temp_dir dir;
    spell_table t = load_spell_table();
    EXPECT_FALSE(t.opened);
    EXPECT_EQ(t.number_of("bless"), 0);
    EXPECT_EQ(t.name_of(3), nullptr);
    // No closing "X": the lookup stops at the end of the file.
    dir.write("SPELLS.LST", "S bless~ 3\nS armor~ 2\n");
    t = load_spell_table();
    EXPECT_EQ(t.number_of("armor"), 2);
    EXPECT_EQ(t.number_of("X"), 0);
}

TEST(spell_table, shipped_spell_list_names_the_corpus_spells) {
    std::filesystem::current_path(QM_DATA_DIR);
    spell_table t = load_spell_table();
    ASSERT_TRUE(t.opened);
    EXPECT_LE(t.entries.size(), 269u);
    for (const char* s : {"sanctuary", "bless", "cure light", "detect invis", "word of recall"})
        EXPECT_GT(t.number_of(s), 0) << s;
    for (const auto& e : t.entries) {
        EXPECT_GT(e.value, 0) << e.name;  // 0 means "no spell" in an object's values
        ASSERT_NE(t.name_of(e.value), nullptr);
        EXPECT_EQ(*t.name_of(e.value), e.name);  // numbers are unique
    }
}
