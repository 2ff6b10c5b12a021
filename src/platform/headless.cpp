// The headless backend: keys come from a script, the screen is only kept in
// memory, standard output is captured and pauses are only counted.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/key_script.h"
#include "platform/screen.h"
#include "platform/screen_state.h"

namespace {

// State of one scripted run. The queue mixes real keys with the markers key_snap and key_idle,
// which are consumed on the way and never handed out as keys. snap_text and snap_attrs grow
// together, so one index names the same snapshot in both.
struct headless_state {
    std::deque<script_key> queue;
    std::deque<std::string> recent;  // the last tokens read, for the ran-dry report
    long keys_read = 0;
    std::string output;
    int paused = 0;
    std::vector<std::string> snap_text;
    std::vector<std::string> snap_attrs;
    std::function<bool()> on_dry;
};

// Built at the first call, so it is ready even when used during the start-up of other static
// objects.
headless_state& hs()
{
    static headless_state state;
    return state;
}

constexpr size_t recent_kept = 12;

void queue_script(const std::string& script)
{
    std::vector<script_key> keys;
    std::string error;
    // The whole script is parsed before anything is queued, so a bad one adds no keys. It ends the
    // program with status 2, while a script that runs dry ends it with 1.
    if (!parse_key_script(script, keys, error)) {
        std::fprintf(stderr, "key script: %s\n  script: %s\n", error.c_str(), script.c_str());
        std::fflush(stderr);
        std::_Exit(2);
    }
    for (auto& k : keys)
        hs().queue.push_back(std::move(k));
}

// Reports the last tokens, the cursor and the screen on standard error, enough to see where the
// script and the program parted ways.
[[noreturn]] void ran_dry()
{
    headless_state& h = hs();
    std::string report = "key script ran dry: a key was read after all " +
                         std::to_string(h.keys_read) + " scripted keys were used\n";
    report += "  last tokens read:";
    if (h.recent.empty())
        report += " (none)";
    for (const auto& t : h.recent)
        report += " " + t;
    report += "\n  cursor at column " + std::to_string(con_x()) + ", row " +
              std::to_string(con_y()) + "\n  screen:\n";
    for (int y = 1; y <= screen_rows; ++y) {
        std::string row = headless_row(y);
        while (!row.empty() && row.back() == ' ')
            row.pop_back();
        char label[8];
        std::snprintf(label, sizeof label, "%2d|", y);
        report += label + row + "\n";
    }
    std::fwrite(report.data(), 1, report.size(), stderr);
    std::fflush(stderr);
    // _Exit runs no destructors or exit handlers and need not flush streams, so buffered output is
    // pushed out by hand first.
    std::fflush(stdout);
    std::_Exit(1);
}

}  // namespace

void headless_start(const std::string& script)
{
    screen_state& s = the_screen();
    // The terminal has to be stopped before the backend field is overwritten, since that field is
    // the only sign here that it was running.
    if (s.backend == backend_kind::terminal)
        terminal_stop();
    screen_reset();
    s.backend = backend_kind::headless;
    // Everything from an earlier run goes, the refill hook included, so a hook must be set after
    // this call. The new script is queued last, onto the emptied queue.
    headless_state& h = hs();
    h.queue.clear();
    h.recent.clear();
    h.keys_read = 0;
    h.output.clear();
    h.paused = 0;
    h.snap_text.clear();
    h.snap_attrs.clear();
    h.on_dry = nullptr;
    queue_script(script);
}

// New keys go behind those still waiting; counters and snapshots carry on.
void headless_keys(const std::string& script) { queue_script(script); }

int headless_keys_left() { return static_cast<int>(hs().queue.size()); }

void headless_push_key(int key, const std::string& token)
{
    // Bypasses the script parser. A key pushed with an empty token works normally but is left out
    // of the ran-dry report.
    hs().queue.push_back(script_key{key, token});
}

long headless_keys_read() { return hs().keys_read; }

void headless_on_dry(std::function<bool()> refill) { hs().on_dry = std::move(refill); }

namespace {

// Refills an empty queue from the hook, or reports that the script ran dry.
void need_keys()
{
    headless_state& h = hs();
    if (!h.queue.empty())
        return;
    // Copied: the hook may replace itself while it runs.
    std::function<bool()> refill = h.on_dry;
    // The hook's true is not enough by itself: if it queued nothing, the script still counts as
    // dry. On return the queue holds at least one entry, which take_front relies on.
    if (!refill || !refill() || h.queue.empty())
        ran_dry();
}

// Takes the front entry of the queue, noting its token for the report.
script_key take_front()
{
    headless_state& h = hs();
    script_key k = std::move(h.queue.front());
    h.queue.pop_front();
    if (!k.token.empty()) {
        h.recent.push_back(k.token);
        // Keeps a sliding window: the 13th token pushes out the first.
        if (h.recent.size() > recent_kept)
            h.recent.pop_front();
    }
    return k;
}

// Captures text and attributes at the same moment, one row per line. The text loses trailing
// blanks, while attribute rows keep their full width.
void record_snapshot()
{
    headless_state& h = hs();
    h.snap_text.push_back(headless_screen());
    std::string attrs;
    for (int y = 1; y <= screen_rows; ++y) {
        if (y > 1)
            attrs += '\n';
        attrs += headless_attr_row(y);
    }
    h.snap_attrs.push_back(std::move(attrs));
}

}  // namespace

int headless_key_read()
{
    headless_state& h = hs();
    // Loops until a real key turns up. With snapshot, idle and "a" queued, one call records the
    // screen, drops the idle, returns "a" and raises keys_read by 1. need_keys runs on each pass
    // because a marker may have been the last entry.
    for (;;) {
        need_keys();
        const script_key k = take_front();
        if (k.key == key_snap) {
            record_snapshot();
            continue;
        }
        if (k.key == key_idle)
            continue;  // a pause nothing waited on
        ++h.keys_read;
        return k.key;
    }
}

// Tells whether a key is waiting, leaving a real key in the queue for headless_key_read. An idle
// marker is used up by one false answer: with idle and "a" queued, the first call gives false and
// the second true.
bool headless_key_wait()
{
    headless_state& h = hs();
    for (;;) {
        // With nothing queued a key would have to come: key_read reports
        // the script running dry (or the hook refills it).
        if (h.queue.empty())
            return true;
        const int front = h.queue.front().key;
        if (front == key_snap) {
            take_front();
            record_snapshot();
            continue;
        }
        if (front == key_idle) {
            take_front();
            return false;
        }
        return true;
    }
}

void headless_append_output(const std::string& s) { hs().output += s; }
// Nothing sleeps; the seconds are only added up, so scripted runs do not wait.
void headless_add_pause(int seconds) { hs().paused += seconds; }

std::string headless_row(int y)
{
    std::string row;
    if (y < 1 || y > screen_rows)
        return row;
    for (int x = 1; x <= screen_cols; ++x)
        row += cp437_to_utf8(con_cell(x, y).ch);
    return row;
}

std::string headless_screen()
{
    std::string out;
    for (int y = 1; y <= screen_rows; ++y) {
        std::string row = headless_row(y);
        while (!row.empty() && row.back() == ' ')
            row.pop_back();
        if (y > 1)
            out += '\n';
        out += row;
    }
    return out;
}

std::string headless_attr_row(int y)
{
    static const char digits[] = "0123456789abcdef";
    std::string row;
    if (y < 1 || y > screen_rows)
        return row;
    for (int x = 1; x <= screen_cols; ++x)
        row += digits[con_cell(x, y).attr & 0x0f];
    return row;
}

int headless_attr(int x, int y) { return con_cell(x, y).attr; }

std::string headless_output() { return hs().output; }
void headless_clear_output() { hs().output.clear(); }
int headless_paused_seconds() { return hs().paused; }

std::string headless_snapshot(int i)
{
    const auto& v = hs().snap_text;
    // Snapshots count from 0 in the order taken; an index outside the range gives an empty string.
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : std::string();
}

std::string headless_snapshot_attrs(int i)
{
    const auto& v = hs().snap_attrs;
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : std::string();
}

int headless_snapshot_count() { return static_cast<int>(hs().snap_text.size()); }
