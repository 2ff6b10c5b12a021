// The command line at the walk-through prompt: echo and editing in the cell
// screen, recalling earlier lines, wrapping and scrolling at the bottom row,
// and the end of input.
#include <string>

#include "platform/screen.h"
#include "support/screen_expect.h"
#include "walk/walk.h"

namespace {

const char* const prompt = "<1000hp 1000ma 1000mv > ";   // 24 columns

// Clears the screen and writes the prompt on row y, leaving the cursor
// after it (column 25).
void prompt_on_row(int y) {
    con_clear();
    con_goto(1, y);
    con_write(prompt);
}

// Runs one read over a key script that must be used up exactly.
bool read_with(command_line_reader& reader, const std::string& keys, std::string& line) {
    headless_keys(keys);
    bool ok = reader.read(line);
    EXPECT_EQ(headless_keys_left(), 0) << keys;
    return ok;
}

}  // namespace

TEST(walk_command_line, editing_keys) {
    struct edit_case {
        const char* name;
        const char* keys;       // Enter is added
        const char* line;
    };
    const edit_case cases[] = {
        {"typing", "\"look guard\"", "look guard"},
        {"insert after Left", "\"abc\" Left Left X", "aXbc"},
        {"Home and End", "\"bc\" Home a End d", "abcd"},
        {"Backspace", "\"abcd\" Bksp Bksp x", "abx"},
        {"Backspace at the start", "\"ab\" Home Bksp", "ab"},
        {"Delete under the cursor", "\"abcd\" Home Del Right Del", "bd"},
        {"Delete at the end", "\"ab\" Del", "ab"},
        {"Left at the start, Right at the end", "\"ab\" Home Left x End Right y", "xaby"},
        {"keys that are no text", "a Esc F1 PgUp PgDn Ins b", "ab"},
        {"Tab is a blank", "l Tab Tab \"guard\"", "l  guard"},
        {"Ctrl-U clears the line", "\"look guard\" Left Left \"\x15\" n", "n"},
        {"Ctrl-U on an empty line", "\"\x15\" \"\x15\" x", "x"},
        {"blanks are kept as typed", "\"  a  b  \"", "  a  b  "},
    };
    for (const edit_case& c : cases) {
        SCOPED_TRACE(c.name);
        headless_start();
        prompt_on_row(3);
        command_line_reader reader;
        std::string line;
        ASSERT_TRUE(read_with(reader, std::string(c.keys) + " Enter", line));
        EXPECT_EQ(line, c.line);
        // The screen shows the line after the prompt and nothing of what was
        // edited away; Enter leaves the cursor at the start of the next row.
        EXPECT_TRUE(screen_text_is(1, 3, 80, 3, prompt + std::string(c.line)));
        EXPECT_EQ(con_x(), 1);
        EXPECT_EQ(con_y(), 4);
    }
}

TEST(walk_command_line, the_cursor_stands_where_the_next_character_goes) {
    struct cursor_case {
        const char* keys;   // the input then ends
        int x;
    };
    const cursor_case cases[] = {
        {"\"abc\"", 28}, {"\"abc\" Left", 27}, {"\"abc\" Home", 25}, {"\"abc\" Home End", 28},
        {"\"abc\" Left Left Del", 26}, {"\"abc\" Bksp", 27},
    };
    for (const cursor_case& c : cases) {
        headless_start();
        prompt_on_row(10);
        command_line_reader reader;
        std::string line;
        EXPECT_FALSE(read_with(reader, std::string(c.keys) + " EOF", line)) << c.keys;
        EXPECT_EQ(con_x(), c.x) << c.keys;
        EXPECT_EQ(con_y(), 10) << c.keys;
    }
}

TEST(walk_command_line, up_and_down_walk_through_the_earlier_lines) {
    struct recall_case {
        const char* keys;   // typed after "look" and "north" were entered
        const char* line;
    };
    const recall_case cases[] = {
        {"Up", "north"},
        {"Up Up", "look"},
        {"Up Up Up", "look"},                 // the oldest line stays
        {"Up Up Down", "north"},
        {"x Up Up Down Down", "x"},           // back to the line being typed
        {"\"ab\" Down", "ab"},                    // nothing below the line being typed
        {"Up s", "norths"},                   // a recalled line can be edited
        {"Up Home Del", "orth"},
    };
    for (const recall_case& c : cases) {
        SCOPED_TRACE(c.keys);
        headless_start();
        prompt_on_row(1);
        command_line_reader reader;
        std::string line;
        ASSERT_TRUE(read_with(reader, "\"look\" Enter", line));
        con_write(prompt);
        ASSERT_TRUE(read_with(reader, "\"north\" Enter", line));
        con_write(prompt);
        ASSERT_TRUE(read_with(reader, std::string(c.keys) + " Enter", line));
        EXPECT_EQ(line, c.line);
        EXPECT_TRUE(screen_text_is(1, 3, 80, 3, prompt + std::string(c.line)));
    }
}

TEST(walk_command_line, the_history_keeps_what_was_entered_once) {
    headless_start();
    prompt_on_row(1);
    command_line_reader reader;
    std::string line;
    ASSERT_TRUE(read_with(reader, "\"look\" Enter", line));
    ASSERT_TRUE(read_with(reader, "\"north\" Enter", line));
    ASSERT_TRUE(read_with(reader, "\"north\" Enter", line));       // the same again
    ASSERT_TRUE(read_with(reader, "\"   \" Enter", line));     // blank
    ASSERT_TRUE(read_with(reader, "Up Bksp Enter", line));      // recalled and changed
    EXPECT_EQ(line, "nort");
    EXPECT_EQ(reader.history(), (std::vector<std::string>{"look", "north", "nort"}));
}

TEST(walk_command_line, a_long_line_wraps_and_scrolls_the_screen_at_the_bottom_row) {
    headless_start();
    prompt_on_row(25);
    con_goto(1, 24);
    con_write("the row above");
    con_goto(25, 25);
    command_line_reader reader;
    std::string line;
    const std::string sixty(60, 'a');
    ASSERT_FALSE(read_with(reader, "\"" + sixty + "\" EOF", line));
    // The prompt moved up one row; the line goes on at column 1 of the new
    // bottom row, and the cursor stands after it.
    EXPECT_TRUE(screen_text_is(1, 23, 80, 25,
                               "the row above\n" + std::string(prompt) + std::string(56, 'a') +
                                   "\naaaa"));
    EXPECT_EQ(con_x(), 5);
    EXPECT_EQ(con_y(), 25);

    // Shortening it again blanks the cells it left; the screen stays scrolled.
    headless_start();
    prompt_on_row(25);
    ASSERT_TRUE(read_with(reader, "\"" + sixty + "\" Bksp Bksp Bksp Bksp Bksp Enter", line));
    EXPECT_EQ(line, std::string(55, 'a'));
    EXPECT_TRUE(screen_text_is(1, 23, 80, 25, "\n" + std::string(prompt) + std::string(55, 'a') + "\n"));
    EXPECT_EQ(con_x(), 1);
    EXPECT_EQ(con_y(), 25);
}

TEST(walk_command_line, the_line_stops_where_the_screen_ends) {
    headless_start();
    prompt_on_row(25);
    command_line_reader reader;
    std::string line;
    // 2000 characters cannot all stay on the screen with the cursor after
    // them: the line takes what fits after the prompt's 24 columns.
    ASSERT_TRUE(read_with(reader, "\"" + std::string(2000, 'z') + "\" Snap Enter", line));
    EXPECT_EQ(line, std::string(2000 - 25, 'z'));
    // Before Enter the prompt had scrolled up to the top row and the last
    // cell was left for the cursor.
    const std::string full = headless_snapshot(0);
    EXPECT_EQ(full.substr(0, 81), prompt + std::string(56, 'z') + "\n");
    EXPECT_EQ(full.substr(full.size() - 79), std::string(79, 'z'));
}

TEST(walk_command_line, the_end_of_input_drops_the_line) {
    headless_start();
    prompt_on_row(2);
    command_line_reader reader;
    std::string line = "old";
    EXPECT_FALSE(read_with(reader, "\"look\" EOF", line));
    EXPECT_TRUE(reader.history().empty());
    // An end of input in the middle of an extended key ends it too.
    headless_start("\"\\x00\" EOF");
    EXPECT_FALSE(reader.read(line));
}

// Ctrl-Z and Ctrl-Y end the line at once (the text typed goes) and say
// which of the two ended it; the walk-through then undoes or redoes.
TEST(walk_command_line, undo_and_redo_keys_end_the_line) {
    for (const auto& [keys, key] : {std::pair{"\"look\" \"\\x1a\"", 26}, std::pair{"\"\\x19\"", 25}}) {
        headless_start();
        prompt_on_row(3);
        command_line_reader reader;
        std::string line = "old";
        ASSERT_TRUE(read_with(reader, keys, line));
        EXPECT_EQ(line, "");
        EXPECT_EQ(reader.take_undo_key(), key);
        EXPECT_EQ(reader.take_undo_key(), 0);
        EXPECT_TRUE(screen_text_is(1, 3, 80, 3, prompt));
        EXPECT_EQ(con_y(), 4);
    }
}
