// A seeded random-key driver for whole-program runs on the headless screen.
//
// The driver feeds the headless backend through its refill hook: each time
// the program reads a key and none is queued, it looks at the screen and
// queues the next random key press (or a short burst: a typed word, a
// walk-through command line). The mix is biased towards the keys that open
// and leave screens (arrows, Enter, Esc, "C", digits and the form hot keys),
// so that a run reaches the edit menu, every record list and form, the
// pickers and the walk-through again and again.
//
// A run has two phases. While exploring, the driver never chooses "Exit" of
// the main menu. Once the budget of key presses is spent it brings the
// program to its end: Esc out of every screen, "quit" at the walk-through
// prompt, "Exit" on the main menu and "N" at the leaving question. A program
// that has not left after `leave_limit` more presses is stuck, and the
// driver stops feeding it (the backend then reports the screen it stuck on).
//
// The same seed gives the same keys on the same screens, so a seed that
// finds a fault reproduces it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <set>
#include <string>

class monkey_driver {
public:
    // A moody driver draws, from its seed, how much more or less often than
    // usual it presses each group of keys (moving, Enter, Esc, typing, the
    // create, copy and delete keys, command lines), so that runs differ in
    // kind as well as in detail.
    //
    // With `undo_keys`, one press in 25 is Ctrl-Z (two in three) or Ctrl-Y.
    monkey_driver(uint32_t seed, long budget, bool moody = false, bool undo_keys = false);
    ~monkey_driver();
    monkey_driver(const monkey_driver&) = delete;
    monkey_driver& operator=(const monkey_driver&) = delete;

    // Makes this driver the headless backend's key source (after
    // headless_start, which removes any earlier source).
    void attach();
    // From now on only the keys that leave (also when the budget is not
    // spent yet).
    void start_leaving() { leaving_ = true; }
    // Runs `f` each time the program asks for a key, before the driver
    // chooses it (it draws no random number, so the keys stay the same).
    void before_each_key(std::function<void()> f) { before_key_ = std::move(f); }
    bool leaving() const { return leaving_; }

    uint32_t seed() const { return seed_; }
    long random_presses() const { return random_presses_; }
    long leave_presses() const { return leave_presses_; }
    // Names of the screens seen while the program waited for a key.
    const std::set<std::string>& screens() const { return screens_; }

    // Seed, key counts, the last keys sent in key-script notation and the
    // screen: what a failure report needs to reproduce and read the run.
    std::string report() const;

    static constexpr long leave_limit = 3000;
    // No key asked for this long means the program hangs: the process
    // reports the seed and ends.
    static constexpr unsigned hang_seconds = 30;

private:
    bool refill();
    void explore();
    void leave();
    void note_screen();
    // Down from the bar on `from` to item `to` of a menu of `items`, then Enter.
    void choose(int from, int to, int items);

    // Queue one key press; `token` is its key-script form for the report.
    void press(int key, const std::string& token);
    void press_extended(int code, const std::string& token);
    void type(const std::string& text);

    int pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
    std::string random_word(int min_len, int max_len);
    std::string walk_command_line();

    // Weights of the key groups in the general mix, in halves (2 = as usual).
    struct mix_weights {
        int nav = 2, enter = 2, esc = 2, text = 2, build = 2, walk = 2;
    };

    uint32_t seed_;
    long budget_;
    std::mt19937 rng_;
    mix_weights mix_;
    int mix_total_ = 1000;
    bool leaving_ = false;
    bool undo_keys_ = false;
    std::function<void()> before_key_;
    long random_presses_ = 0;
    long leave_presses_ = 0;
    std::set<std::string> screens_;
    std::deque<std::string> last_tokens_;

    // The screen as the program left it before asking for a key.
    std::string text_;                 // 25 rows of 80 raw bytes, each followed by '\n'
    bool main_menu_ = false;           // the main menu is the top window
    int main_bar_ = -1;                // ... with its bar on this item (0..6)
    bool bar_on_exit_ = false;         // ... on "Exit"
    int edit_bar_ = -1;                // the edit menu is on top, its bar on this item
    bool question_ = false;            // a message box asks "(Y/N)?"
    bool walk_prompt_ = false;         // the walk-through waits for a command line
    bool prompt_empty_ = false;        // ... and nothing is typed on it yet
    bool leave_question_ = false;      // "Save Current Area First(Y/N)?"
};
