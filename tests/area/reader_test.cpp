// The area file reader: primitives, block dispatch, the record readers,
// the kept data (profits, action descriptions, lines for absent mobiles,
// unresolved spell texts), errors with their lines, CR LF input, the corpus
// and the fuzz regressions.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "area/area.h"
#include "editors/area_files.h"
#include "ui/fatal.h"
#include "format/primitives.h"
#include "lists/list_files.h"

namespace {

// Puts a CR before every LF, so "a\nb" becomes "a\r\nb". A text that already has CR LF would end
// up with CR CR LF, so pass plain LF text.
std::string crlf(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Each test runs in a fresh temporary directory (the reader looks for the
// spell list in the current directory).
class reader : public testing::Test {
protected:
    area_class area;
    std::string old_dir, dir;

    void SetUp() override {
        // The old directory is remembered before the change, because TearDown has to leave the
        // temporary one before removing it.
        char buf[4096];
        old_dir = getcwd(buf, sizeof buf);
        // mkdtemp replaces the six X characters in place, so this must be a writable array and not
        // a pointer to a literal. The finished name is then copied into dir.
        char tmpl[] = "/tmp/qm_reader_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // From here on relative file names, here and in the reader, resolve inside the temporary
        // directory. A fatal failure in SetUp makes gtest skip the test body but still run
        // TearDown.
        ASSERT_EQ(chdir(dir.c_str()), 0);
        area.clear_area();
    }
    void TearDown() override {
        area.clear_area();
        ASSERT_EQ(chdir(old_dir.c_str()), 0);
        std::filesystem::remove_all(dir);
    }

    // Binary mode keeps CR and LF bytes exactly as given, which the line end tests depend on. The
    // stream is a temporary, so the file is flushed and closed when the statement ends and can be
    // read right after.
    static void write_file(const std::string& name, const std::string& text) {
        std::ofstream(name, std::ios::binary) << text;
    }
    // Lists bless as 3, Sanctuary as 68 and acid blast as 1. The X line ends the list; without it
    // an area with spell slots fails to load.
    static void write_spells() {
        write_file("spells.lst", "S bless~ 3\nS Sanctuary~ 68\nN acid blast~ 1\nX\n");
    }

    // The input of the last read(), which keeps its line count.
    text_input last;

    // Clears the area first, so nothing from an earlier read in the same test is carried over. The
    // input is kept in last rather than in a local, so a test can still ask for last.line() when
    // the reader has finished. Look records up again after each call.
    read_result read(const std::string& text) {
        area.clear_area();
        last = text_input(text);
        return read_area_file(area, last);
    }
};

// A file holding one block between a header and the end block.
std::string file_with(const std::string& blocks) { return "#AREA {5 10} Someone Somewhere~\n" + blocks + "#$\n"; }

const char* one_mob =
    "#MOBILES\n"
    "#1200\nguard~\nthe guard~\nA guard stands here.\n~\nHe looks bored.\n~\n"
    "1|2 64 -350 S\n12 0 0 0d0+0 0d0+0\n0 0\n8 Elf~ 2\n"
    "#0\n";

// ---- primitives ----

TEST_F(reader, numbers) {
    // The parts joined by '|' are added, not or-ed: "5|3" gives 8, where a bitwise or would give
    // 7. A sign belongs to its own part, so "-2|7" is 5, and white space with newlines may follow
    // the bar, so "1|\n 2" is 3.
    struct row {
        const char* text;
        int value;
        const char* rest;   // the next word after the number
    } rows[] = {
        {"5|3 x", 8, "x"},           {"-2|7 x", 5, "x"},
        {"+7 x", 7, "x"},            {"12abc", 12, "abc"},
        {"1|\n 2 x", 3, "x"},        {"  \n\t 42 x", 42, "x"},
        {"100000 x", 100000, "x"},   {"133904 x", 133904, "x"},
        {"-2147483648 x", INT_MIN, "x"},
        {"4294967296 x", 0, "x"},    // 32-bit arithmetic wraps
    };
    for (const row& r : rows) {
        text_input in(r.text);
        EXPECT_EQ(read_number(in), r.value) << r.text;
        std::string w;
        // Reading a word next shows that the character which ended the number was put back:
        // "12abc" must leave the whole of "abc".
        EXPECT_TRUE(read_word(in, w)) << r.text;
        EXPECT_EQ(w, r.rest) << r.text;
        EXPECT_FALSE(in.failed()) << r.text;
    }
    // A sign must touch its digit and a bar needs a number on both sides. The result is 0 even
    // when a first part was good, as in "5|x", so a caller can't tell a fault from a real 0 by the
    // value and has to ask failed().
    for (const char* bad : {"abc", "-", "- 5", "", "|5", "5|x", "--5"}) {
        text_input in(bad);
        EXPECT_EQ(read_number(in), 0) << bad;
        EXPECT_TRUE(in.failed()) << bad;
        EXPECT_EQ(in.error_message(), "Integer Expected") << bad;
    }
}

// Flags are unsigned, so 4294967295 is kept whole, and unlike read_number() a leading sign, even
// '+', is a fault. The parts are added here as well: "8|8" is 16, not 8.
TEST_F(reader, flag_values) {
    struct row {
        const char* text;
        uint32_t value;
    } rows[] = {{"1|2|4", 7}, {"4294967295", 4294967295u}, {"0", 0}, {"8|8", 16}};
    for (const row& r : rows) {
        text_input in(r.text);
        EXPECT_EQ(read_flags(in), r.value) << r.text;
        EXPECT_FALSE(in.failed()) << r.text;
    }
    for (const char* bad : {"-5", "+5", "x", ""}) {
        text_input in(bad);
        read_flags(in);
        EXPECT_EQ(in.error_message(), "Flag Value Expected") << bad;
    }
}

TEST_F(reader, strings_and_their_lines) {
    struct row {
        const char* text;
        const char* value;
        long lines_after;   // the input's line after reading, from 1
    } rows[] = {
        {"word\n~", "word", 2},
        {"   ~", "", 1},
        {"\n\n  first\nsecond\nthird  \n~", "first\nsecond\nthird", 6},
        {"a b~c", "a b", 1},
        {"\r\n  crlf\r\nline\r\n~", "crlf\nline", 4},
        {"x \t\v\f\r~", "x", 1},
        {"\x80\xff~", "\x80\xff", 1},   // high bytes are ordinary characters
    };
    for (const row& r : rows) {
        text_input in(r.text);
        std::string s;
        EXPECT_TRUE(read_string(in, s)) << r.text;
        EXPECT_EQ(s, r.value);
        EXPECT_EQ(in.line(), r.lines_after) << r.text;
    }
}

// The faults are checked one per block, each with its own input.
TEST_F(reader, faults_of_long_and_unterminated_items) {
    std::string longest(max_text_length, 'a');
    std::string too_long(max_text_length + 1, 'a');
    std::string s;
    {
        // The limit counts the characters before the tilde: exactly max_text_length of them pass,
        // and one more is a fault.
        text_input in(longest + "~");
        EXPECT_TRUE(read_string(in, s));
        EXPECT_EQ(s.size(), size_t(max_text_length));
    }
    {
        text_input in(too_long + "~");
        EXPECT_FALSE(read_string(in, s));
        EXPECT_EQ(in.error_message(), msg_string_too_long);
    }
    {
        // Words obey the same limit as strings but report it with their own message.
        text_input in(too_long + " ");
        EXPECT_FALSE(read_word(in, s));
        EXPECT_EQ(in.error_message(), msg_word_too_long);
    }
    {
        text_input in("no tilde\nat all\n");
        EXPECT_FALSE(read_string(in, s));
        EXPECT_EQ(in.error_message(), msg_eof_string);
        EXPECT_EQ(in.error_line(), 3);
    }
    {
        text_input in("  \n ");
        EXPECT_FALSE(read_word(in, s));
        EXPECT_EQ(in.error_message(), msg_eof_word);
    }
    {
        // A line needs its newline here, unlike a word, which may stop at the end of the input.
        text_input in("rest of a line");
        EXPECT_FALSE(skip_to_eol(in));
        EXPECT_EQ(in.error_message(), msg_eof_line);
    }
    {
        text_input in("word");   // a word may end at the end of the input
        EXPECT_TRUE(read_word(in, s));
        EXPECT_EQ(s, "word");
    }
}

// A reader has to take one character too many to see that a number or word is over, and puts it
// back. If that character is a newline, the line count must step back with it, or the next read
// would count the same newline a second time.
TEST_F(reader, a_newline_put_back_is_counted_once) {
    text_input in("7\nnext\r\nlast");
    EXPECT_EQ(read_number(in), 7);
    EXPECT_EQ(in.line(), 1);   // the newline after 7 was put back
    std::string w;
    read_word(in, w);
    EXPECT_EQ(in.line(), 2);
    EXPECT_TRUE(skip_to_eol(in));
    EXPECT_EQ(in.line(), 3);
    // A letter takes exactly one character, so the word after it starts at once with "ast".
    EXPECT_EQ(read_letter(in), 'l');
    EXPECT_EQ(read_word(in, w), true);
    EXPECT_EQ(w, "ast");
    EXPECT_EQ(read_letter(in), end_of_file);
}

TEST_F(reader, the_fatal_report_prints_and_exits_with_status_1) {
    // EXPECT_EXIT runs the call in a child process, so the exit doesn't end the test program. The
    // empty pattern matches whatever is written to stderr, so this checks the exit status and not
    // the printed text.
    EXPECT_EXIT(fatal_file_error("Unknown Block Type", 9, true), testing::ExitedWithCode(1), "");
}

// ---- whole files ----

TEST_F(reader, every_error_message_with_its_line) {
    struct row {
        std::string text;
        const char* message;
        long line;
    } rows[] = {
        {"#AREA x~\n", "'#' Expected(Looking for Block)", 2},
        {"AREA x~\n#$\n", "'#' Expected(Looking for Block)", 1},
        {"#AREA x~\n\n#area\n", "Unknown Block Type", 3},
        {"#RECALL\n#$\n", "Integer Expected", 2},
        {"#MOBILES\n1200\n", "'#' Expected(Looking for Mob Vnum)", 2},
        {"#MOBILES\n#1200\na~\nb~\nc~\nd~\n0 0 0\nA 1\n", "'S' Expected in Mob", 8},
        {"#MOBILES\n#1200\na~\nb~\nc~\nd~\n-1 0 0 S\n", "Flag Value Expected", 7},
        {"#OBJECTS\nx\n", "'#' Expected(Looking for Object Vnum)", 2},
        {"#OBJECTS\n#1\na~\nb~\nc~\n~\n5 0 1\n1~ 2~ 3~ 4~\n1 0 0\nS\n",
         "Unknown Obj Letter(Looking for 'E' or 'A')", 10},
        {"#ROOMS\n3001\n", "'#' Expected(Looking for Room Vnum)", 2},
        {"#ROOMS\n#1\nt~\nd~\n0 0 1\nD6\n", "Door Number Out of Range", 6},
        {"#ROOMS\n#1\nt~\nd~\n0 0 1\nX\n", "Unknown Room Letter(Looking for 'D' or 'E')", 6},
        {"#RESETS\nQ 0 1 2 3\n", "Unknown Reset Type", 2},
        {"#RESETS\nM 0 1 2\nS\n", "Integer Expected", 3},
        {"#GAMES\n* a comment\nS\n", "Integer Expected", 2},
        {"#HELPS\n0 keys~\nno end", msg_eof_string, 3},
        {"#SPECIALS\nM 3001 spec_x", msg_eof_line, 2},
        {"#AREA\n\nunterminated", msg_eof_string, 3},
    };
    for (const row& r : rows) {
        // Each text runs a second time with CR LF line ends. The message and the line must be the
        // same, so a CR may neither count as a line nor show up as an unexpected character.
        for (bool cr : {false, true}) {
            read_result res = read(cr ? crlf(r.text) : r.text);
            EXPECT_FALSE(res.ok) << r.text;
            EXPECT_EQ(res.message, r.message) << r.text;
            EXPECT_EQ(res.line, r.line) << r.text << (cr ? " (CR LF)" : "");
        }
    }
}

TEST_F(reader, end_of_file_without_end_block) {
    std::string text = file_with(one_mob);
    text.resize(text.size() - 3);   // drop "#$\n"
    read_result r = read(text);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "'#' Expected(Looking for Block)");
    EXPECT_EQ(r.line, 15);   // the last line, where the file ends
}

// Both -105 and 65431 are read as no_recall, while 0 is an ordinary value and is kept.
TEST_F(reader, header_recall_and_end_block) {
    struct row {
        const char* recall;
        int expected;
    } rows[] = {{"-105", no_recall}, {"65431", no_recall}, {"3001", 3001}, {"0", 0}};
    for (const row& r : rows) {
        // A second "#AREA" replaces the first, and reading stops at "#$", so the words after it
        // cause no fault.
        read_result res = read(std::string("#AREA first~\n#RECALL ") + r.recall + "\n#AREA second~\n#$ junk after");
        ASSERT_TRUE(res.ok) << res.message;
        EXPECT_EQ(area.recall, r.expected) << r.recall;
        EXPECT_EQ(area.area_string, "second");
    }
    // The end block alone is a complete file. The loop above left a recall of 0 and a header
    // behind, so this also shows that clearing resets both. A header that was not read has no
    // value, which differs from an empty one.
    ASSERT_TRUE(read("#$").ok);
    EXPECT_EQ(area.recall, no_recall);
    EXPECT_FALSE(area.area_string.has_value());
}

// Follows the numbers of one_mob into their fields. The flags "1|2" add up to 3, and the
// descriptions lose the newline that stood before their tilde.
TEST_F(reader, mobile_body) {
    read_result r = read(file_with(one_mob));
    ASSERT_TRUE(r.ok) << r.message << " line " << r.line;
    mob_class* m = area.find_mob(1200);
    // A fatal check, because the lines below dereference the pointer.
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->names, "guard");
    EXPECT_EQ(m->short_desc, "the guard");
    EXPECT_EQ(m->long_desc, "A guard stands here.");
    EXPECT_EQ(m->look_desc, "He looks bored.");
    EXPECT_EQ(m->action_flags, 3u);
    EXPECT_EQ(m->affect_flags, 64u);
    EXPECT_EQ(m->alignment, -350);
    EXPECT_EQ(m->level, 12);
    EXPECT_EQ(m->race, "Elf");
    EXPECT_EQ(m->sex, 2);
    EXPECT_EQ(last.line(), 15);   // the line of "#$"
}

// Five objects that differ in how their four value strings are read. The types 2, 3 and 26 have
// spell slots, in places that depend on the type: slots 1 to 3 for the scroll and the pill, slot 3
// for the wand. Types 5 and 20 hold plain numbers in all four. The expected counts of unresolved
// spells below depend on these names.
const char* objects_block =
    "#OBJECTS\n"
    "#1\nscroll~\na scroll~\nA scroll lies here.~\nYou read the scroll.~\n2 0 1\n"
    "12~ SANCTUARY~ ~ bless~\n1 0 0\n"
    "#2\nwand~\na wand~\nA wand.~\n~\n3 0 1\n"
    "5~ 10~ 9~ 38~\n1 0 0\n"
    "E\nwand~\nIt hums.\n~\nA\n18 2\nE\nrune~\nA rune.\n~\nA\n19 -1\n"
    "#3\nsword~\na sword~\nA sword.~\n~\n5 0 8193\n"
    "1~ 2~ abc~ -4x~\n50000 0 0\n"
    "#4\ncoins~\ncoins~\nCoins.~\n~\n20 0 1\n"
    "100000~ 0~ 0~ 0~\n1 0 0\n"
    "#5\npill~\na pill~\nA pill.~\n~\n26 0 1\n"
    "3~ pass wall~ 0~ -1~\n1 0 0\n"
    "#0\n";

TEST_F(reader, object_bodies_with_a_spell_list) {
    write_spells();
    std::string text = file_with(objects_block);
    read_result r = read(text);
    ASSERT_TRUE(r.ok) << r.message << " line " << r.line;
    obj_class* scroll = area.find_obj(1);
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->action_desc, "You read the scroll.");
    // The name is matched without regard to case: "SANCTUARY" finds "Sanctuary" and gives 68,
    // "bless" gives 3, and the empty slot gives 0. A resolved or empty slot keeps no text, as the
    // next check shows.
    EXPECT_EQ(std::vector<int>(scroll->values, scroll->values + 4), (std::vector<int>{12, 68, 0, 3}));
    for (const opt_string& t : scroll->spell_texts) EXPECT_FALSE(t.has_value());

    obj_class* wand = area.find_obj(2);
    // Slots 1 and 2 of a wand are plain numbers, so 10 and 9 arrive unchanged. Slot 3 is a spell
    // slot, and "38" names nothing in the list, so the value is 0 and the text is kept.
    EXPECT_EQ(std::vector<int>(wand->values, wand->values + 4), (std::vector<int>{5, 10, 9, 0}));
    EXPECT_EQ(wand->spell_texts[3], "38");   // a number in a spell slot is kept as text
    EXPECT_FALSE(wand->spell_texts[1].has_value());
    // Applies and extra descriptions in file order, each in its own list.
    ASSERT_EQ(wand->applies.size(), 2u);
    EXPECT_EQ(wand->applies[0].location, 18);
    EXPECT_EQ(wand->applies[1].modifier, -1);
    ASSERT_EQ(wand->extra_descs.size(), 2u);
    EXPECT_EQ(wand->extra_descs[0].keywords, "wand");
    EXPECT_EQ(wand->extra_descs[1].description, "A rune.");

    obj_class* sword = area.find_obj(3);
    // Outside the spell slots a value string is read up to its first character that is no digit:
    // "-4x" gives -4 and "abc" gives 0, neither of them a fault.
    EXPECT_EQ(std::vector<int>(sword->values, sword->values + 4), (std::vector<int>{1, 2, 0, -4}));
    // 50000 and the vnum-sized numbers in this file don't fit a signed 16-bit field, so such a
    // field would fail here.
    EXPECT_EQ(sword->weight, 50000);
    EXPECT_EQ(sword->wear_flags, 8193u);
    EXPECT_EQ(area.find_obj(4)->values[0], 100000);

    obj_class* pill = area.find_obj(5);
    EXPECT_EQ(pill->spell_texts[1], "pass wall");
    // A number of 0 or less names no spell, for the game neither (earlier
    // saves wrote "-1" for "(None)"): nothing to keep.
    EXPECT_FALSE(pill->spell_texts[2].has_value());
    EXPECT_EQ(pill->values[2], 0);
    EXPECT_FALSE(pill->spell_texts[3].has_value());
    EXPECT_EQ(pill->values[3], 0);
    // The two are the wand's "38" and the pill's "pass wall".
    EXPECT_EQ(r.report.unresolved_spells, 2);
    // The spell lookups do not disturb the count: it stands on "#$".
    EXPECT_EQ(last.line(), long(std::count(text.begin(), text.end(), '\n')));
}

// A missing list is no error: the area loads, and each spell name is kept as text beside a value
// of 0, so it isn't lost. The four are SANCTUARY, bless, 38 and pass wall. The empty slot of the
// scroll has nothing to keep and isn't counted.
TEST_F(reader, object_spell_slots_without_a_spell_list) {
    read_result r = read(file_with(objects_block));
    ASSERT_TRUE(r.ok) << r.message;
    obj_class* scroll = area.find_obj(1);
    EXPECT_EQ(std::vector<int>(scroll->values, scroll->values + 4), (std::vector<int>{12, 0, 0, 0}));
    EXPECT_EQ(scroll->spell_texts[1], "SANCTUARY");
    EXPECT_FALSE(scroll->spell_texts[2].has_value());
    EXPECT_EQ(scroll->spell_texts[3], "bless");
    EXPECT_EQ(r.report.unresolved_spells, 4);
}

TEST_F(reader, a_spell_list_without_its_end_fails_the_load) {
    // The file has no X line, and its name is in capitals: the list is found under that spelling
    // too, while the message names it in small letters.
    write_file("SPELLS.LST", "S bless~ 3\nS armor~ 2\n");
    read_result r = read(file_with(objects_block));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("spells.lst"), std::string::npos) << r.message;
    // An area without spell slots does not need the list.
    r = read(file_with(one_mob));
    EXPECT_TRUE(r.ok) << r.message;
}

TEST_F(reader, object_ended_by_the_end_of_the_block) {
    // With no 'E' or 'A' after the body, the next character is the '#' of "#0". It must end the
    // object without being lost, and the vnum 0 must end the block without making a second object.
    ASSERT_TRUE(read(file_with("#OBJECTS\n#7\na~\nb~\nc~\n~\n9 0 1\n1~ 2~ 3~ 4~\n1 0 0\n#0\n")).ok);
    EXPECT_NE(area.find_obj(7), nullptr);
    EXPECT_EQ(area.objs.size(), 1u);
}

TEST_F(reader, rooms_and_exits) {
    // The door number may follow the D directly or after a space. Door 5 is given twice to show
    // that the later entry replaces the earlier one, even with door 0 and an extra description
    // between them.
    read_result r = read(file_with(
        "#ROOMS\n#3001\nThe Temple~\nA big temple.\n~\n30 8|4 0\n"
        "D5\nDown.\n~\n~\n0 0 3000\n"
        "D 0\n~\ndoor gate~\n1 3005 133904\n"
        "E\naltar~\nAn altar.\n~\n"
        "D5\nDown again.\n~\n~\n0 0 3002\n"
        "S\n#0\n"));
    ASSERT_TRUE(r.ok) << r.message;
    room_class* room = area.find_room(3001);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->title, "The Temple");
    EXPECT_EQ(room->flags, 12u);
    EXPECT_EQ(room->sector, 0);
    EXPECT_EQ(room->exits[0].keywords, "door gate");
    // A lone tilde gives an empty description on an exit that exists; a door the file doesn't
    // mention is told apart by present(), checked below for door 1.
    EXPECT_EQ(room->exits[0].description, "");
    EXPECT_EQ(room->exits[0].door_type, 1);
    EXPECT_EQ(room->exits[0].key, 3005);
    EXPECT_EQ(room->exits[0].to_room, 133904);
    EXPECT_EQ(room->exits[5].description, "Down again.");   // the second entry replaces the first
    EXPECT_EQ(room->exits[5].to_room, 3002);
    EXPECT_FALSE(room->exits[1].present());
    ASSERT_EQ(room->extra_descs.size(), 1u);
    EXPECT_EQ(room->extra_descs[0].keywords, "altar");
}

TEST_F(reader, resets_form_groups_in_file_order) {
    // The kinds of reset are mixed on purpose, with O and D lines between the mobile's own E and
    // G, to tell the file order from the order within one kind. The number right after the letter
    // is not among the stored arguments.
    read_result r = read(file_with(
        "#RESETS\n"
        "* a comment line\n"
        "M 0 3000 1 3001  * the guard\n"
        "O 1 3010 2 3001\n"
        "E 0 3020 1 16\n"
        "D 0 3001 0 1\n"
        "G 0 3005 1 trailing words\n"
        "R 0 3001 6\n"
        "P 0 3011 1 3010\n"
        "S\n"));
    ASSERT_TRUE(r.ok) << r.message;
    std::string letters, sequence;
    for (const reset_class* x : area.mob_resets()) letters += x->letter;
    // The mobile view holds M, E and G alone, while area.resets holds all eight lines in the order
    // of the file, the comment included.
    EXPECT_EQ(letters, "MEG");
    for (const reset_class* x : area.resets) sequence += x->letter;
    EXPECT_EQ(sequence, "*MOEDGRP");
    // A comment is a reset with the letter '*' whose arg1 is the index of its text in
    // area.comments. The text starts right after the '*', so its leading space is kept.
    EXPECT_EQ(area.comments.at(size_t(area.resets.front()->arg1)), " a comment line");
    const std::vector<reset_class*> group = area.reset_group(*area.nth_mob_reset(0));
    // The group of the guard has two members, E and then G; the O and D lines between them do not
    // break it.
    ASSERT_EQ(group.size(), 2u);
    const reset_class* g = group[1];
    EXPECT_EQ(g->arg1, 3005);
    EXPECT_EQ(g->arg2, 1);
    // G and R lines have one number fewer than the others, so arg3 is set to -1 and the rest of
    // the line is skipped, here "trailing words". Reading a fourth number would be a fault on such
    // a line.
    EXPECT_EQ(g->arg3, -1);
    EXPECT_EQ(area.r_resets().front()->arg2, 6);
    EXPECT_EQ(area.r_resets().front()->arg3, -1);
    EXPECT_EQ(area.obj_resets().front()->arg3, 3001);
    EXPECT_EQ(area.put_resets().front()->arg3, 3010);
    EXPECT_EQ(area.door_resets().front()->arg2, 0);
    EXPECT_EQ(area.door_resets().front()->arg3, 1);
    // Each reset knows its line, for problems reported as FILE:LINE.
    EXPECT_EQ(area.resets.front()->line, 3);
    EXPECT_EQ(area.put_resets().front()->line, 10);
}

TEST_F(reader, help_entries_keep_file_order) {
    read_result r = read("#HELPS\n1 FIRST~\nOne.\n~\n-1 SECOND TWO~\nTwo.\n~\n5 $~\n#$\n");
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(area.helps.size(), 2u);
    EXPECT_EQ(area.helps[0]->keywords, "FIRST");
    EXPECT_EQ(area.helps[0]->level, 1);
    EXPECT_EQ(area.helps[1]->keywords, "SECOND TWO");
    EXPECT_EQ(area.helps[1]->text, "Two.");
    EXPECT_EQ(area.helps[1]->line, 5);
}

// ---- shops, specials, games ----

TEST_F(reader, shop_lines_keep_profits_orphans_and_the_last_duplicate) {
    // Both keepers have two lines, one keeper present as a mobile and one not, so the same rule is
    // tested for attached and for orphan shops.
    read_result r = read(file_with(std::string(one_mob) +
                                   "#SHOPS\n"
                                   "1200  2 3 0 0 0  105 15  6 22  * first line\n"
                                   "306   5 0 0 0 0  150 50  0 23  * keeper of another area\n"
                                   "1200  9 8 7 6 5  120 80  1 2   * second line for 1200\n"
                                   "306   1 0 0 0 0  90 60  3 4\n"
                                   "0\n"));
    ASSERT_TRUE(r.ok) << r.message;
    shop_rec* s = area.find_mob(1200)->shop.get();
    ASSERT_NE(s, nullptr);
    // The later line replaces the whole record, not single fields: none of the first line's types
    // 2 and 3, profits or hours remain.
    EXPECT_EQ(std::vector<int>(s->buy_types, s->buy_types + 5), (std::vector<int>{9, 8, 7, 6, 5}));
    EXPECT_EQ(s->profit_buy, 120);
    EXPECT_EQ(s->profit_sell, 80);
    EXPECT_EQ(s->open_hour, 1);
    EXPECT_EQ(s->close_hour, 2);
    EXPECT_EQ(s->keeper, 1200);
    ASSERT_EQ(area.orphan_shops.size(), 1u);
    EXPECT_EQ(area.orphan_shops[0].keeper, 306);
    EXPECT_EQ(area.orphan_shops[0].profit_buy, 90);
    EXPECT_EQ(area.orphan_shops[0].open_hour, 3);
    // Two lines named keeper 306 but one record is kept, so one orphan is counted. The two
    // duplicates are the second lines of 1200 and of 306.
    EXPECT_EQ(r.report.orphans_kept, 1);
    EXPECT_EQ(r.report.duplicates_last_wins, 2);
}

TEST_F(reader, lines_read_before_their_mobile_find_it_at_the_end) {
    // The shop and the first special come before the mobile exists, the second special after it.
    // Lines are matched to mobiles at the end of the load, and that has to respect the file order:
    // otherwise the early special, held back until then, would overwrite the late one.
    read_result r = read(file_with(std::string("#SHOPS\n1200 1 0 0 0 0 100 100 0 23\n0\n"
                                               "#SPECIALS\nM 1200 spec_early\nS\n") +
                                   one_mob + "#SPECIALS\nM 1200 spec_late\nS\n"));
    ASSERT_TRUE(r.ok) << r.message;
    mob_class* m = area.find_mob(1200);
    ASSERT_NE(m->shop, nullptr);
    EXPECT_EQ(m->shop->buy_types[0], 1);
    EXPECT_EQ(m->spec_fun, "spec_late");   // the later line wins
    EXPECT_TRUE(area.orphan_shops.empty());
    EXPECT_TRUE(area.orphan_specials.empty());
    EXPECT_EQ(r.report.orphans_kept, 0);
    EXPECT_EQ(r.report.duplicates_last_wins, 1);
}

TEST_F(reader, special_lines) {
    // A '*' line is skipped even when its text looks like a special. The letter of the other lines
    // isn't limited to M, since the Q line counts as a second line for 9999. With the second line
    // for 1200 that makes two duplicates.
    read_result r = read(file_with(std::string(one_mob) +
                                   "#SPECIALS\n"
                                   "* comment line M 1200 spec_none\n"
                                   "M 1200 spec_first  * a comment\n"
                                   "M 1200 spec_second\n"
                                   "M 9999 spec_orphan\n"
                                   "Q 9999 spec_orphan_again\n"
                                   "S\n"));
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(area.find_mob(1200)->spec_fun, "spec_second");
    ASSERT_EQ(area.orphan_specials.size(), 1u);
    EXPECT_EQ(area.orphan_specials[0].vnum, 9999);
    EXPECT_EQ(area.orphan_specials[0].spec_fun, "spec_orphan_again");
    EXPECT_EQ(r.report.duplicates_last_wins, 2);
    EXPECT_EQ(r.report.orphans_kept, 1);
}

TEST_F(reader, game_lines) {
    // The first value is read as flags, so it may be 4294967295 or "1|2", which gives 3; the other
    // two are signed numbers. The second line for 1200 replaces the whole first record, and 4444
    // has no mobile, so its game is kept as an orphan.
    read_result r = read(file_with(std::string(one_mob) +
                                   "#GAMES\n"
                                   "M 1200 game_u_l_t~ 4294967295 -3 7  * the guard\n"
                                   "M 1200 game_high_dice~ 1|2 5 6\n"
                                   "M 4444 game_seven~ 0 0 0\n"
                                   "S\n"));
    ASSERT_TRUE(r.ok) << r.message;
    game_rec* g = area.find_mob(1200)->game.get();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->game_fun, "game_high_dice");
    EXPECT_EQ(g->value0, 3u);
    EXPECT_EQ(g->value1, 5);
    EXPECT_EQ(g->value2, 6);
    EXPECT_EQ(g->owner, 1200);
    ASSERT_EQ(area.orphan_games.size(), 1u);
    EXPECT_EQ(area.orphan_games[0].owner, 4444);
    EXPECT_EQ(area.orphan_games[0].game_fun, "game_seven");
    EXPECT_EQ(r.report.duplicates_last_wins, 1);

    // A '*' line whose text begins with a number reads as a game line.
    r = read(file_with(std::string(one_mob) + "#GAMES\n* 1200 g~ 1 2 3\nS\n"));
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(area.find_mob(1200)->game->game_fun, "g");
}

TEST_F(reader, duplicate_vnums_are_reported_with_the_first_ones) {
    std::string rooms = "#ROOMS\n";
    // 10 appears three times and 11 twice, which makes 3 repeats, and 1 to 6 appear twice, which
    // makes 6 more. With the mobile given twice the total is 10.
    for (int v : {10, 11, 10, 12, 11, 10, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6})
        rooms += "#" + std::to_string(v) + "\nt~\nd~\n0 0 1\nS\n";
    rooms += "#0\n";
    read_result r = read(file_with(std::string(one_mob) + one_mob + rooms));
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.report.duplicate_vnums, 1 + 3 + 6);
    ASSERT_EQ(r.report.first_duplicates.size(), size_t(load_report::duplicates_named));
    EXPECT_EQ(r.report.first_duplicates[0].kind, 'M');
    EXPECT_EQ(r.report.first_duplicates[0].vnum, 1200);
    // The named rooms come in order of vnum, not of the file: 10 is the first to repeat in the
    // file, yet 1 is named first and 4 is at index 4.
    EXPECT_EQ(r.report.first_duplicates[1].kind, 'R');
    EXPECT_EQ(r.report.first_duplicates[1].vnum, 1);
    EXPECT_EQ(r.report.first_duplicates[4].vnum, 4);
    EXPECT_FALSE(r.report.empty());
    // A new read starts with a new report, so the duplicates above don't show in it.
    EXPECT_TRUE(read(file_with(one_mob)).report.empty());
}

// Records that share a vnum keep the order of the file through a load and
// a save: the first in the file stays the one a lookup finds, and saving an
// unchanged area twice over gives the same file.
TEST_F(reader, records_sharing_a_vnum_keep_their_file_order) {
    const std::string objects =
        "#OBJECTS\n"
        "#100\nfirst~\na~\nA.~\n~\n13 0 1\n0~ 0~ 0~ 0~\n1 0 0\n"
        "#100\nsecond~\nb~\nB.~\n~\n13 0 1\n0~ 0~ 0~ 0~\n1 0 0\n"
        "#0\n";
    area.clear_area();
    text_input in(file_with(std::string(one_mob) + objects));
    ASSERT_TRUE(read_area_contents(area, in).ok);
    ASSERT_NE(area.find_obj(100), nullptr);
    EXPECT_EQ(area.find_obj(100)->names, opt_string("first"));
    // The saved text is what the second round must reproduce. It isn't compared with the input,
    // whose layout may differ from what a save writes.
    const std::string saved = area_text(area);
    EXPECT_LT(saved.find("first~"), saved.find("second~"));

    area.clear_area();
    text_input again(saved);
    ASSERT_TRUE(read_area_contents(area, again).ok);
    EXPECT_EQ(area.find_obj(100)->names, opt_string("first"));
    EXPECT_EQ(area_text(area), saved);
}

// ---- line ends ----

TEST_F(reader, crlf_and_lf_files_read_alike) {
    write_spells();
    // Holds the mobile and the objects, so strings, numbers, words and spell names all meet both
    // kinds of line end.
    std::string lf = file_with(std::string(one_mob) + objects_block);
    ASSERT_TRUE(read(lf).ok);
    EXPECT_EQ(area.line_ends, line_end_style::lf);
    long lf_lines = last.line();
    // Copies are taken, because the next read() clears the area these strings come from.
    std::string lf_look = area.find_mob(1200)->look_desc.str();
    std::string wand_extra = area.find_obj(2)->extra_descs[0].description.str();

    ASSERT_TRUE(read(crlf(lf)).ok);
    EXPECT_EQ(area.line_ends, line_end_style::crlf);
    EXPECT_EQ(last.line(), lf_lines);
    EXPECT_EQ(area.find_mob(1200)->look_desc.str(), lf_look);
    EXPECT_EQ(area.find_obj(2)->extra_descs[0].description.str(), wand_extra);

    // A string of several lines holds plain newlines either way.
    ASSERT_TRUE(read(crlf("#AREA one\ntwo~\n#$\n")).ok);
    EXPECT_EQ(area.area_string, "one\ntwo");

    // CRs right before an LF belong to the line end; a lone CR stays.
    ASSERT_TRUE(read("#AREA one\r\r\r\ntwo\rthree\r\n\r\n~\r\n#$\r\n").ok);
    EXPECT_EQ(area.area_string, "one\ntwo\rthree");
    EXPECT_EQ(last.line(), 5);   // the line of "#$"
}

// A file is read in pieces of 64 KiB. Wherever a piece ends (inside a CR
// LF pair, a string, a number, a word), reading the file must give what
// reading the same bytes from memory gives: the model, the line count, and
// the fault with its line for a file that ends too early.
TEST_F(reader, a_file_read_in_pieces_reads_as_the_same_bytes_in_memory) {
    std::ifstream demo_file(std::string(QM_DATA_DIR) + "/demo.are", std::ios::binary);
    std::string demo((std::istreambuf_iterator<char>(demo_file)), std::istreambuf_iterator<char>());
    // The loop below needs enough text after the first piece, both to move 400 bytes over the
    // boundary and to cut the file 40 bytes behind it.
    ASSERT_GT(demo.size(), 400u);
    const size_t piece = 64 * 1024;
    // The text opens with a reset comment, whose length is free. Filling it with 'x' moves
    // everything after it to any chosen place without changing what is read.
    const std::string head = "#RESETS\r\n* ";
    // CR LF line ends, every third one with an extra CR.
    std::string tail = "\r\nS\r\n";
    int lines = 0;
    for (char c : demo) {
        // The third, sixth and so on get two CRs, so a boundary also falls between two CRs of one
        // line end.
        if (c == '\n') tail += ++lines % 3 == 0 ? "\r\r" : "\r";
        tail += c;
    }
    // The first 400 bytes of the demo area fall on the end of the first piece
    // one after the other: its strings, numbers, words and line ends.
    for (size_t at = 0; at < 400; ++at) {
        // The tail starts at byte 65536 - at, so its first "at" bytes lie in the first piece and
        // the rest in the second. With at = 1 the CR that ends the comment is the last byte of the
        // first piece and its LF the first byte of the second.
        std::string text = head + std::string(piece - head.size() - at, 'x') + tail;
        for (bool cut : {false, true}) {
            // The cut version stops 40 bytes into the second piece, long before the end block, so
            // both ways of reading must report the same fault.
            const std::string bytes = cut ? text.substr(0, piece + 40) : text;
            write_file("piece.are", bytes);
            area.clear_area();
            text_input from_file;
            ASSERT_TRUE(from_file.open("piece.are"));
            // Asked before anything is read: the kind of line end is already known once the file
            // is open.
            EXPECT_TRUE(from_file.first_line_end_is_crlf());
            read_result f = read_area_file(area, from_file);
            const long f_lines = from_file.line();
            // The model is kept as saved text, because the same area is cleared and used again for
            // the reading from memory.
            const std::string f_model = f.ok ? area_text(area) : "";

            area.clear_area();
            text_input from_memory(bytes);
            read_result m = read_area_file(area, from_memory);
            ASSERT_EQ(f.ok, m.ok) << at << (cut ? " cut" : "");
            EXPECT_EQ(f.message, m.message) << at;
            EXPECT_EQ(f.line, m.line) << at;
            EXPECT_EQ(f_lines, from_memory.line()) << at;
            if (m.ok) {
                // Compared as a bool on purpose: EXPECT_EQ would print both whole areas on a
                // failure.
                EXPECT_TRUE(f_model == area_text(area)) << at;
            }
            // Equal results alone would also pass if both ways failed. This makes sure the full
            // text loads and the cut one doesn't.
            EXPECT_EQ(m.ok, !cut) << at << " " << m.message;
        }
    }
}

// ---- real files ----

std::string corpus_dir() {
    // An empty QM_CORPUS counts as unset. The directory is searched after SetUp has changed into
    // the temporary one, so a relative path would be looked up there; give an absolute one.
    const char* env = std::getenv("QM_CORPUS");
    return std::string(env && *env ? env : QM_DEFAULT_CORPUS) + "/envy";
}

// Lists the regular files whose names end in suffix, or all of them for an empty suffix. A name
// must be longer than the suffix, which also keeps the subtraction from wrapping below zero.
std::vector<std::string> files_in(const std::string& d, const std::string& suffix) {
    std::vector<std::string> out;
    std::error_code ec;
    // With an error code, a missing directory gives an empty list instead of an exception, and the
    // callers then skip their test.
    for (const auto& e : std::filesystem::directory_iterator(d, ec)) {
        std::string n = e.path().filename().string();
        if (e.is_regular_file() && (suffix.empty() || (n.size() > suffix.size() &&
                                                        n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)))
            out.push_back(e.path().string());
    }
    // The order of a directory listing isn't fixed; sorting makes runs comparable.
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(reader, every_corpus_file_loads) {
    std::vector<std::string> files = files_in(corpus_dir(), ".are");
    if (files.empty()) GTEST_SKIP() << "no area corpus at " << corpus_dir() << " (set QM_CORPUS)";
    // With the shipped spell list, as a builder would have it.
    std::filesystem::copy_file(std::string(QM_DATA_DIR) + "/SPELLS.LST", "SPELLS.LST");
    int shops = 0, orphans = 0;
    for (const std::string& f : files) {
        area.clear_area();
        text_input in;
        ASSERT_TRUE(in.open(f)) << f;
        read_result r = read_area_file(area, in);
        EXPECT_TRUE(r.ok) << f << ": " << r.message << " line " << r.line;
        EXPECT_EQ(area.line_ends, line_end_style::lf) << f;
        // Adds 1 for each mobile with a shop. The total is checked after the loop, so that shops
        // lost without any error would still be noticed.
        for (mob_class* m : area.mobs) shops += m->shop != nullptr;
        orphans += r.report.orphans_kept;
        if (f.ends_with("/gods.are")) {
            obj_class* heavy = nullptr;
            for (obj_class* o : area.objs)
                if (o->weight == 50000) heavy = o;
            EXPECT_NE(heavy, nullptr) << "the weight 50000 of gods.are";
        }
        if (f.ends_with("/ofcol.are")) {
            // Both shops belong to mobiles of another file.
            ASSERT_EQ(area.orphan_shops.size(), 2u);
            EXPECT_EQ(area.orphan_shops[0].keeper, 306);
            EXPECT_EQ(area.orphan_shops[0].profit_buy, 120);
            EXPECT_EQ(area.orphan_shops[1].keeper, 308);
        }
    }
    EXPECT_GT(shops, 50);
    EXPECT_GE(orphans, 1);
}

// What the fuzz target found: each input ends in order, and one that loads
// (without duplicate vnums) saves, loads and saves again to the same text.
TEST_F(reader, fuzz_regressions_end_in_order) {
    std::string d = std::string(QM_SOURCE_DIR) + "/fuzz/regressions/area";
    std::vector<std::string> files = files_in(d, "");
    if (files.empty()) GTEST_SKIP() << "no regression inputs in " << d;
    for (const std::string& f : files) {
        area.clear_area();
        text_input in;
        ASSERT_TRUE(in.open(f)) << f;
        // The fuzz inputs may hold anything, so a failed load is a good result here, provided it
        // has a message and a line of 1 or more.
        read_result r = read_area_contents(area, in);
        if (!r.ok) {
            EXPECT_FALSE(r.message.empty()) << f;
            EXPECT_GE(r.line, 1) << f;
            continue;
        }
        // Inputs that repeat a vnum are left out of the comparison; another test covers the order
        // of such records.
        if (r.report.duplicate_vnums > 0) continue;
        const std::string first = area_text(area);
        area.clear_area();
        text_input again(first);
        ASSERT_TRUE(read_area_contents(area, again).ok) << f;
        // The first save is compared with the second, not with the input, since a save need not
        // keep the input's layout. The bool keeps a failure from printing both texts.
        EXPECT_TRUE(area_text(area) == first) << f;
    }
}

}  // namespace
