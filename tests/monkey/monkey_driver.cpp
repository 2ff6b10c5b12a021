#include "monkey/monkey_driver.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <unistd.h>

#include "platform/screen.h"

namespace {

// ---- the hang watchdog ----

// What the alarm handler writes: prepared outside it, since a signal handler
// may only call async-signal-safe functions.
volatile std::sig_atomic_t watched_seed = 0;
volatile std::sig_atomic_t watched_presses = 0;

void write_number(long n) {
    char digits[24];
    int i = sizeof digits;
    do {
        digits[--i] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0 && i > 0);
    ssize_t ignored = ::write(2, digits + i, sizeof digits - static_cast<size_t>(i));
    (void)ignored;
}

void on_hang(int) {
    const char a[] = "\nmonkey: the program hangs (no key read for a long time); seed ";
    const char b[] = ", key presses sent ";
    const char c[] = "\n";
    ssize_t ignored = ::write(2, a, sizeof a - 1);
    write_number(static_cast<long>(watched_seed));
    ignored = ::write(2, b, sizeof b - 1);
    write_number(static_cast<long>(watched_presses));
    ignored = ::write(2, c, sizeof c - 1);
    (void)ignored;
    _exit(3);
}

// The prompt of the walk-through's command line.
constexpr const char walk_prompt[] = "<1000hp 1000ma 1000mv > ";

// Screens by a text that only they show. Each is counted when the program
// waits for a key with that text on the screen (a window underneath counts
// too, which does no harm: it was seen when it was on top).
struct screen_mark {
    const char* name;
    const char* text;
};

constexpr screen_mark screen_marks[] = {
    {"main menu", "Walk-Through Mode"},
    {"credits", "TOLWEN'S QUILLMARK"},
    {"load list", "Choose Area File to Load"},
    {"create area", "1. Area Number:"},
    {"edit menu", "Edit Area Header"},
    {"area header", "Area Number(For Creates):"},
    {"other options", "Re-Vnum Area"},
    {"re-numbering", "Do Re-Vnum"},
    {"problems screen", "Enter Opens the Record's Form"},
    {"refused save", "Saved. The game would refuse this area:"},
    {"mobile list", "Press 'C' to Create a Mobile"},
    {"object list", "Press 'C' to Create a Object"},
    {"room list", "Press 'C' to Create a Room"},
    {"mob reset list", "Press 'C' to Create a Mob Reset"},
    {"object reset list", "Press 'C' to Create an Object Reset"},
    {"put reset list", "Press 'C' to Create a Put Reset"},
    {"shop list", "Press 'C' to Create a Shop"},
    {"mobile form", "Special Function:"},
    {"object form", "4. Item Type:"},
    {"room form", "1. Room Title:"},
    {"exit window", "1. To Room:"},
    {"area map", "Enter Edit Room"},
    {"apply list", "Press 'C' to Add a New Apply"},
    {"apply window", "1. Apply:"},
    {"extra description list", "Press 'C' to Add an Extra Description"},
    {"extra description window", "1. Edit Keywords:"},
    {"equipment list", "Press 'C' to Add an Equipment Reset"},
    {"give list", "Press 'C' to Add a Give Reset"},
    {"equipment window", "Delete this Equipment Reset"},
    {"give window", "Delete this Give Reset"},
    {"mob reset form", "1. Mobile:"},
    {"shop form", "Delete this Shop"},
    {"shopkeeper picker", "Pick a Shopkeeper"},
    {"text editor", " Editting "},
    {"plain values", "1. Value 1:"},
    {"spell values", "2. Spell:"},
    {"wand values", "2. Maximum Charges:"},
    {"weapon values", "1. Minimum Damage:"},
    {"armour values", "1. Armor Rating:"},
    {"container values", "1. Maximum Weight:"},
    {"drink values", "1. Maximum Drink Units:"},
    {"food values", "1. Number of Hours:"},
    {"light values", "1. Enter number of hours:"},
    {"money values", "1. Number of Coins:"},
    {"walk-through", walk_prompt},
    {"leaving question", "Save Current Area First(Y/N)?"},
    {"message box", "No Area Created or Loaded."},
    {"failed save", "Area Not Saved."},
    {"failed save", "Not Saved."},
};

// Lines for the walk-through prompt: every command, with the arguments that
// take the commands down their different roads.
const char* const walk_words[] = {
    "down", "east", "goto", "help", "kill", "look", "medit", "mload", "mpurge", "north",
    "oedit", "oload", "opurge", "poke", "quit", "rcreate", "redit", "south", "up", "west",
    "map",
};
const char* const walk_arguments[] = {
    "", "", "", "n", "e", "s", "w", "u", "d", "all", "1", "2.", "2.guard", "guard",
    "self", "north", "3001", "0", "-1", "99999", "x", "1.x y", "32768", "  spaced  ",
};

// Bytes typed into fields and texts. No '/' or '\\': a file name field must
// not lead the run out of its own directory. '~', '#' and '|' mean something
// in an area file, and the high bytes are code-page glyphs.
constexpr const char word_bytes[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789     .,'-!?*~#|";

enum : int {
    code_up = 72, code_down = 80, code_left = 75, code_right = 77, code_page_up = 73,
    code_page_down = 81, code_home = 71, code_end = 79, code_insert = 82, code_delete = 83,
};

monkey_driver* attached = nullptr;

// The program may end the process itself (the fatal report of a faulty area
// file does): then the run has failed, whatever the exit status, and the
// report says where.
void on_exit_during_run() {
    if (!attached) return;
    std::fprintf(stderr, "\nmonkey: the program ended the process during the run\n%s",
                 attached->report().c_str());
    std::fflush(stderr);
    _exit(4);
}

}  // namespace

monkey_driver::monkey_driver(uint32_t seed, long budget, bool moody, bool undo_keys)
    : seed_(seed), budget_(budget), rng_(seed), undo_keys_(undo_keys) {
    if (moody) {
        // Each group of keys a half, once or twice as often as usual (in
        // halves, so that the weights stay whole numbers).
        auto mood = [this] { return 1 << pick(3); };
        mix_ = {mood(), mood(), mood(), mood(), mood(), mood()};
    }
    // The weights of explore()'s general mix by group add up to these; the
    // usual mix draws from 1000. What the groups leave goes to the hot-key
    // digits and letters.
    const mix_weights& w = mix_;
    if (moody)
        mix_total_ = (w.nav * 355 + w.enter * 140 + w.esc * 70 + w.text * 323 + w.build * 59 +
                      w.walk * 60) / 2 + 60;
}

monkey_driver::~monkey_driver() {
    if (attached == this) {
        ::alarm(0);
        attached = nullptr;
    }
}

void monkey_driver::attach() {
    attached = this;
    watched_seed = static_cast<std::sig_atomic_t>(seed_);
    watched_presses = 0;
    std::signal(SIGALRM, on_hang);
    static const bool exit_watched = std::atexit(on_exit_during_run) == 0;
    (void)exit_watched;
    headless_on_dry([this] { return refill(); });
}

bool monkey_driver::refill() {
    if (before_key_) before_key_();
    note_screen();
    const long before = random_presses_ + leave_presses_;
    if (!leaving_ && random_presses_ >= budget_) leaving_ = true;
    if (leaving_) {
        if (leave_presses_ >= leave_limit) {
            ::alarm(0);
            std::fprintf(stderr, "monkey: the program did not leave after %ld keys\n%s",
                         leave_limit, report().c_str());
            return false;   // the backend reports the screen and ends the run
        }
        leave();
    } else {
        explore();
    }
    watched_presses = static_cast<std::sig_atomic_t>(random_presses_ + leave_presses_);
    ::alarm(hang_seconds);
    return random_presses_ + leave_presses_ > before;
}

void monkey_driver::note_screen() {
    text_.clear();
    text_.reserve(screen_rows * (screen_cols + 1));
    for (int y = 1; y <= screen_rows; ++y) {
        for (int x = 1; x <= screen_cols; ++x) text_ += static_cast<char>(con_cell(x, y).ch);
        text_ += '\n';
    }
    for (const screen_mark& m : screen_marks)
        if (text_.find(m.text) != std::string::npos) screens_.insert(m.name);

    auto row = [this](int y) { return text_.substr(size_t(y - 1) * (screen_cols + 1), screen_cols); };
    // The main menu is on top when its first and last items both show (every
    // window opened from it covers one of them).
    main_menu_ = row(10).compare(31, 17, "Create a New Area") == 0 &&
                 row(16).compare(31, 4, "Exit") == 0;
    // A menu's bar is its one row in the hot-key colour (white).
    auto bar_row = [](int first_row, int items, int x) {
        for (int i = 0; i < items; ++i)
            if ((headless_attr(x, first_row + i) & 0x0f) == 15) return i;
        return -1;
    };
    main_bar_ = main_menu_ ? bar_row(10, 7, 32) : -1;
    bar_on_exit_ = main_bar_ == 6;
    const bool edit_menu = row(9).compare(30, 16, "Edit Area Header") == 0 &&
                           row(18).compare(30, 8, "Area Map") == 0;
    edit_bar_ = edit_menu ? bar_row(9, 10, 31) : -1;
    question_ = text_.find("(Y/N)?") != std::string::npos;
    leave_question_ = text_.find("Save Current Area First(Y/N)?") != std::string::npos;

    // The command line starts on the last row that begins with the prompt; the
    // cursor stands on it or on a row it has wrapped to, each row before the
    // cursor's filled to its end. (A window over the transcript puts the
    // cursor in its fields instead.)
    walk_prompt_ = false;
    prompt_empty_ = false;
    for (int y = screen_rows; y >= 1; --y) {
        const std::string r = row(y);
        if (r.compare(0, sizeof walk_prompt - 1, walk_prompt) != 0) continue;
        walk_prompt_ = con_y() >= y;
        for (int w = y; w < con_y() && walk_prompt_; ++w) walk_prompt_ = row(w).back() != ' ';
        prompt_empty_ = walk_prompt_ && con_y() == y &&
                        r.find_first_not_of(' ', sizeof walk_prompt - 1) == std::string::npos;
        break;
    }
}

// ---- queueing keys ----

void monkey_driver::press(int key, const std::string& token) {
    headless_push_key(key, token);
    if (leaving_)
        ++leave_presses_;
    else
        ++random_presses_;
    last_tokens_.push_back(token);
    if (last_tokens_.size() > 60) last_tokens_.pop_front();
}

void monkey_driver::press_extended(int code, const std::string& token) {
    press(0, token);
    headless_push_key(code, "");
}

void monkey_driver::type(const std::string& text) {
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        std::string token;
        if (b == ' ')
            token = "Space";
        else if (b == '"' || b == '\\')
            token = std::string("\"\\") + c + "\"";
        else if (b < 32 || b >= 127) {
            char hex[12];
            std::snprintf(hex, sizeof hex, "\"\\x%02x\"", b);
            token = hex;
        } else
            token = std::string(1, c);
        press(b, token);
    }
}

std::string monkey_driver::random_word(int min_len, int max_len) {
    const int n = min_len + pick(max_len - min_len + 1);
    std::string w;
    for (int i = 0; i < n; ++i) {
        if (pick(40) == 0)
            w += static_cast<char>(128 + pick(127));   // a glyph byte (not 255)
        else
            w += word_bytes[pick(sizeof word_bytes - 1)];
    }
    return w;
}

std::string monkey_driver::walk_command_line() {
    std::string word = walk_words[pick(std::size(walk_words))];
    // Sometimes an abbreviation, as builders type them.
    if (word.size() > 2 && pick(4) == 0) word.resize(1 + size_t(pick(int(word.size()))));
    std::string line = word;
    const std::string arg = walk_arguments[pick(std::size(walk_arguments))];
    if (!arg.empty()) line += " " + arg;
    if (pick(6) == 0) line += " " + random_word(1, 8);
    return line;
}

void monkey_driver::choose(int from, int to, int items) {
    for (int i = 0; i < (to - from + items) % items; ++i) press_extended(code_down, "Down");
    press(13, "Enter");
}

// ---- the two phases ----

void monkey_driver::explore() {
    if (walk_prompt_ && pick(100) < 45) {
        type(walk_command_line());
        press(13, "Enter");
        return;
    }
    // In the two menus the builder mostly picks an item, any item alike
    // (a random walk of the bar would favour the first ones); never "Exit"
    // of the main menu, though: the run goes on.
    if (main_bar_ >= 0 && pick(10) < 7) {
        // Mostly the editing and the walk-through; "Create" and "Load"
        // replace the area, and the run would spend its keys on an empty one.
        static constexpr int items[] = {0, 1, 2, 2, 2, 2, 2, 2, 3, 4, 4, 4, 4, 5};
        return choose(main_bar_, items[pick(std::size(items))], 7);
    }
    if (edit_bar_ >= 0) {
        const int r = pick(20);
        if (r < 10) return choose(edit_bar_, pick(10), 10);
        if (r < 13) return press(27, "Esc");   // back to the main menu
    }
    // A question is answered yes or no more often than not.
    if (question_ && pick(10) < 7) return type(std::string(1, "yYnNy"[pick(5)]));

    // The undo and redo keys, on any screen (only drawn for when asked for,
    // so the keys of runs without them stay as they were).
    if (undo_keys_ && pick(25) == 0) return pick(3) ? press(26, "\"\\x1a\"") : press(25, "\"\\x19\"");

    // One draw from the general mix.
    int r = pick(mix_total_);
    auto take = [&r](int weight, int halves) {
        r -= weight * halves / 2;
        return r < 0;
    };
    const mix_weights& w = mix_;
    if (take(95, w.nav)) return press_extended(code_down, "Down");
    if (take(80, w.nav)) return press_extended(code_up, "Up");
    if (take(30, w.nav)) return press_extended(code_left, "Left");
    if (take(30, w.nav)) return press_extended(code_right, "Right");
    if (take(30, w.nav)) return press_extended(code_page_down, "PgDn");
    if (take(25, w.nav)) return press_extended(code_page_up, "PgUp");
    if (take(15, w.nav)) return press_extended(code_home, "Home");
    if (take(15, w.nav)) return press_extended(code_end, "End");
    if (take(15, w.nav)) return press_extended(code_delete, "Del");
    if (take(5, w.nav)) return press_extended(code_insert, "Ins");
    if (take(10, w.nav)) {
        const int f = pick(10);
        return press_extended(59 + f, "F" + std::to_string(f + 1));
    }
    if (take(140, w.enter)) {
        if (bar_on_exit_) return press_extended(code_up, "Up");
        return press(13, "Enter");
    }
    if (take(70, w.esc)) return press(27, "Esc");
    if (take(110, w.text)) return type(std::string(1, static_cast<char>('0' + pick(10))));
    if (take(60, w.text)) return type(std::string(1, static_cast<char>((pick(2) ? 'a' : 'A') + pick(26))));
    if (take(35, w.build)) return type(pick(2) ? "C" : "c");
    if (take(12, w.build)) return type("!");
    if (take(12, w.build)) return type("*");
    if (take(20, w.text)) return type(std::string(1, "yYnNrRvV"[pick(8)]));
    if (take(25, w.text)) return press(' ', "Space");
    if (take(10, w.text)) return press(9, "Tab");
    if (take(30, w.text)) return press(8, "Bksp");
    if (take(10, w.text)) {
        // Any byte but the extended-key prefix and the path separators.
        int b = 1 + pick(255);
        if (b == '/' || b == '\\') b = '.';
        if (b == '"') return type("\"");
        char hex[12];
        std::snprintf(hex, sizeof hex, "\"\\x%02x\"", b);
        return press(b, hex);
    }
    if (take(5, w.nav)) {
        // An extended key with a code no key sends.
        const int code = pick(256);
        char hex[24];
        std::snprintf(hex, sizeof hex, "\"\\x00\\x%02x\"", code);
        return press_extended(code, hex);
    }
    if (take(60, w.walk)) {
        // A command line, wherever the program is.
        type(walk_command_line());
        if (!bar_on_exit_) press(13, "Enter");
        return;
    }
    if (take(50, w.text)) return type(random_word(1, 12));
    if (take(8, w.text)) return type(random_word(60, 300));   // past every field's end
    // The rest: a letter or digit key that forms use as hot keys.
    return type(std::string(1, "0123456789RV"[pick(12)]));
}

void monkey_driver::leave() {
    if (leave_question_) return press('n', "n");
    // Other questions hold their window until answered yes (an extra
    // description without keywords is only left by deleting it).
    if (question_) return press('y', "y");
    if (main_menu_) {
        if (bar_on_exit_) return press(13, "Enter");
        return press(27, "Esc");   // reopens the menu with the bar on "Exit"
    }
    if (walk_prompt_) {
        if (!prompt_empty_) return press(13, "Enter");
        type("quit");
        return press(13, "Enter");
    }
    // "Other Options" keeps its menu on Esc until the area has a file name.
    if (text_.find("1. Change Filename:") != std::string::npos &&
        text_.find("You Must Choose a Valid Filename.") == std::string::npos &&
        text_.compare(size_t(11) * (screen_cols + 1) + 43, 14, std::string(14, ' ')) == 0) {
        type("1LEAVE");
        return press(13, "Enter");
    }
    // Esc leaves every other window; now and then Enter, for one that waits on it.
    if (leave_presses_ % 16 == 15) return press(13, "Enter");
    press(27, "Esc");
}

std::string monkey_driver::report() const {
    std::string s = "monkey seed " + std::to_string(seed_) + ": " +
                    std::to_string(random_presses_) + " random key presses, " +
                    std::to_string(leave_presses_) + " to leave\n  last keys:";
    for (const std::string& t : last_tokens_) s += " " + t;
    s += "\n  screens seen:";
    for (const std::string& n : screens_) s += " [" + n + "]";
    s += "\n  screen:\n";
    for (int y = 1; y <= screen_rows; ++y) {
        std::string row = headless_row(y);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        char label[8];
        std::snprintf(label, sizeof label, "%2d|", y);
        s += label + row + "\n";
    }
    return s;
}
