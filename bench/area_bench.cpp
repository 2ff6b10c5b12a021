// Load and save times of generated areas, the peak memory of a check and
// the instructions of leaving a form, against yardsticks measured over the
// same files in the same run.
//
//   quillmark_bench [--runs N] [--tiny] [directory]
//
// Generates valid areas in the directory (default: a fresh one under /tmp,
// removed at the end): a large one, the same with CR LF line ends, one a
// tenth of its size and one of 100 records of a kind. For each of the first
// three it reports the median of N runs (7 by default) of
//   - the fast word count: read() the whole file into one buffer, count its
//     words in a loop the compiler vectorises (no branch on the bytes);
//   - the blocked word count: the same, counted in blocks of 64 bytes with
//     byte-wide counters, about as fast as the bytes can be read;
//   - read()+memchr: the same read, then count the line ends with memchr;
//   - the token scan of earlier versions of this bench (fread in pieces, a
//     branching loop), kept so that old ratios stay comparable;
//   - load: read the file into the model and sort it;
//   - save: build the text and write it safely (temporary file, sync,
//     rename), to a file beside the area so every run loads the same bytes;
//   - text: the part of the save that builds the text.
// Then the four targets on the large area, each with its value:
//   - load within 2.5x the fast word count, save within 3x;
//   - the peak resident memory of `quillmark check` on the large area (a
//     child process, its maximum resident set size) within 2 bytes per byte
//     of file;
//   - leaving a form of the mobile list (Esc, until the list waits for the
//     next key again) on 30,000 mobiles within 2x the instructions of the
//     same on 100 mobiles. The instructions come from the hardware counter
//     (perf_event_open) where the machine offers it, else from callgrind
//     running this program as a driver (--leave-form), else they cannot be
//     measured and the target says so.
// Then the world check's two targets:
//   - `quillmark check --world` on the 65 stock areas and their AREA.LST
//     (from ../shared beside the source tree) within 2x the time of
//     `quillmark check` on the same files, which checks them one by one,
//     each the median of N runs of the program;
//   - the Problems screen of the large area within the world of the stock
//     areas, opened and left on the headless screen as the editor opens it
//     (the facts of the model, the world booted with the other files kept
//     from the first opening, the list built and shown); under 100 ms.
// Every measured step starts with the file in the page cache and the CPU
// caches holding none of it, so that no step gains from the one before it
// having read the same bytes. Exits 1 when a measurement that this machine
// can make failed.
// --tiny makes small areas and few runs: a quick check that the bench still
// runs, whose targets mean nothing.
#include <fcntl.h>
#include <malloc.h>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define QM_HAVE_CALLGRIND 1
#else
#define QM_HAVE_CALLGRIND 0
#endif

#include "area/world_check.h"
#include "editors/area_files.h"
#include "editors/load_save.h"
#include "editors/record_lists.h"
#include "lists/list_files.h"
#include "lists/list_lookup.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "editors/problems_screen.h"
#include "editors/world_problems.h"

namespace {

struct sizes {
    int mobs, objs, rooms, resets;
};

// A valid area with realistic record sizes: every reference names a record
// of the area, a third of the rooms have doors, shops and specials sit on
// some mobiles.
std::string generate_area(const sizes& n) {
    std::string t;
    t.reserve(static_cast<size_t>(n.rooms) * 700 + static_cast<size_t>(n.mobs) * 400 +
              static_cast<size_t>(n.objs) * 300 + static_cast<size_t>(n.resets) * 50);
    const int base = 100000;   // vnums 100000 upwards: area 1000
    auto num = [&](long v) { t += std::to_string(v); };
    t += "#AREA {10 40} Bench  A Very Large Area~\n\n#RECALL 100000\n\n";
    t += "#HELPS\n1 BENCH~\nA help entry of the generated area.\nIt has two lines.\n~\n0 $~\n\n";

    t += "#MOBILES\n";
    for (int i = 0; i < n.mobs; ++i) {
        t += '#';
        num(base + i);
        t += "\nguard soldier g";
        num(i);
        t += "~\na city guard~\nA city guard stands here, watching the street.\n~\n"
             "The guard wears the colours of the city. He looks tired but alert,\n"
             "and his hand never strays far from the hilt of his sword.\n~\n";
        num(1 | (i % 7 == 0 ? 64 : 0));
        t += ' ';
        num(i % 5 == 0 ? 8 : 0);
        t += ' ';
        num(i % 2000 - 1000);
        t += " S\n";
        num(1 + i % 50);
        t += " 0 0 0d0+0 0d0+0\n0 0\n8 Human~ ";
        num(i % 3);
        t += '\n';
    }
    t += "#0\n\n#OBJECTS\n";
    static const int types[] = {5, 9, 2, 10, 20, 15, 19};
    for (int i = 0; i < n.objs; ++i) {
        int type = types[i % 7];
        t += '#';
        num(base + i);
        t += "\nsword blade s";
        num(i);
        t += "~\na long sword~\nA long sword lies here, gleaming.~\n~\n";
        num(type);
        t += ' ';
        num(i % 4 == 0 ? 64 : 0);
        t += ' ';
        num(type == 5 ? 8193 : 1);
        t += '\n';
        if (type == 2 || type == 10)
            t += "12~ bless~ armor~ ~\n";
        else if (type == 15)
            t += "100~ 0~ ";
        else {
            num(i % 10);
            t += "~ ";
            num(i % 6);
            t += "~ ";
            num(i % 4 + 1);
            t += "~ ";
            num(i % 3);
            t += "~\n";
        }
        if (type == 15) t += "0~ 0~\n";
        num(1 + i % 40);
        t += " 1000 0\n";
        if (i % 3 == 0) t += "A\n18 2\nA\n19 1\n";
        if (i % 5 == 0) t += "E\nsword blade~\nThe blade bears the mark of its smith.\n~\n";
    }
    t += "#0\n\n#ROOMS\n";
    for (int i = 0; i < n.rooms; ++i) {
        t += '#';
        num(base + i);
        t += "\nA Street in the City~\n"
             "The street runs on between tall houses of grey stone. Shutters hang\n"
             "open above, and the smell of bread drifts from a bakery nearby. The\n"
             "cobbles are worn smooth by countless feet.\n~\n";
        num((base + i) / 100);
        t += ' ';
        num(i % 9 == 0 ? 8 : 0);
        t += ' ';
        num(1 + i % 5);
        t += '\n';
        int east = base + (i + 1) % n.rooms, west = base + (i + n.rooms - 1) % n.rooms;
        bool door = i % 3 == 0;
        t += "D1\nThe street goes on to the east.\n~\n";
        t += door ? "door~\n1 " : "~\n0 ";
        num(door ? base + i % n.objs : -1);
        t += ' ';
        num(east);
        t += "\nD3\nThe street goes on to the west.\n~\n~\n0 -1 ";
        num(west);
        t += '\n';
        if (i % 5 == 0) t += "E\nbakery bread~\nWarm loaves are stacked in the window.\n~\n";
        t += "S\n";
    }
    t += "#0\n\n#RESETS\n";
    // Groups of an 'M' with an 'E' and a 'G', then 'O', 'P' and 'D' lines.
    for (int r = 0, i = 0; r < n.resets; ++i) {
        auto line = [&](char c, int a1, int a2, int a3, bool third) {
            if (r >= n.resets) return;
            t += c;
            t += " 0 ";
            num(a1);
            t += ' ';
            num(a2);
            if (third) {
                t += ' ';
                num(a3);
            }
            t += "  * comment\n";
            ++r;
        };
        int room = base + i % n.rooms, mob = base + i % n.mobs, obj = base + i % n.objs;
        line('M', mob, 2, room, true);
        line('E', obj, 1, 16, true);
        line('G', base + (i + 1) % n.objs, 1, 0, false);
        line('O', base + (i + 2) % n.objs, 1, room, true);
        line('P', base + (i + 3) % n.objs, 1, base + (i + 2) % n.objs, true);
        if (i % 3 == 0) line('D', room, 1, 1, true);
    }
    t += "S\n\n#SHOPS\n";
    for (int i = 0; i < n.mobs; i += 100) {
        num(base + i);
        t += "  5 9 0 0 0  120 80  6 22  * a city guard\n";
    }
    t += "0\n\n#SPECIALS\n";
    for (int i = 0; i < n.mobs; i += 10) {
        t += "M ";
        num(base + i);
        t += " spec_guard  * a city guard\n";
    }
    t += "S\n\n#$\n";
    return t;
}

std::string with_crlf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

bool write_text(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point start) {
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

// ---- the yardsticks ----

// The whole file in one buffer, read with read(): what any loader that keeps
// the bytes must do at least.
struct file_bytes {
    std::unique_ptr<unsigned char[]> data;
    size_t size = 0;
};

file_bytes read_whole(const std::string& path) {
    file_bytes f;
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return f;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        const size_t want = static_cast<size_t>(st.st_size);
        f.data.reset(new unsigned char[want]);   // left uninitialised: read() fills it
        while (f.size < want) {
            ssize_t got = ::read(fd, f.data.get() + f.size, want - f.size);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            f.size += static_cast<size_t>(got);
        }
    }
    ::close(fd);
    return f;
}

// 1 for the bytes isspace() takes as blanks in the C locale: ' ' and
// '\t' '\n' '\v' '\f' '\r' (9 to 13).
inline unsigned char blank(unsigned char c) {
    return static_cast<unsigned char>((c == ' ') | (static_cast<unsigned char>(c - 9) < 5));
}

// Words: a word starts at each non-blank byte that follows a blank (or
// starts the file). The fast word count is the plain loop without a branch
// on the bytes, which the compiler turns into vector compares and adds (at
// -O3; this file is built at -O3 whatever the build type). It reproduces
// the yardstick the load and save targets were set against.
long fast_word_count(const unsigned char* p, size_t n) {
    if (n == 0) return 0;
    long words = !blank(p[0]);
    for (size_t i = 1; i < n; ++i) words += blank(p[i - 1]) & (blank(p[i]) ^ 1);
    return words;
}

// The same count in blocks of 64 bytes, each counted in one byte: the
// vectors then stay 16 lanes wide instead of widening to the long, which
// makes it about as fast as the machine reads the bytes. Shown beside the
// targets, for how far they are from that.
long blocked_word_count(const unsigned char* p, size_t n) {
    if (n == 0) return 0;
    long words = !blank(p[0]);
    constexpr size_t block = 64;   // at most 64 starts: one byte counts them
    size_t i = 1;
    for (; i + block <= n; i += block) {
        unsigned char starts = 0;
        for (size_t k = 0; k < block; ++k)
            starts = static_cast<unsigned char>(starts + (blank(p[i + k - 1]) & (blank(p[i + k]) ^ 1)));
        words += starts;
    }
    for (; i < n; ++i) words += blank(p[i - 1]) & (blank(p[i]) ^ 1);
    return words;
}

long word_count_file(const std::string& path, long (*count)(const unsigned char*, size_t)) {
    file_bytes f = read_whole(path);
    return f.data ? count(f.data.get(), f.size) : -1;
}

long memchr_lines_file(const std::string& path) {
    file_bytes f = read_whole(path);
    if (!f.data) return -1;
    long lines = 0;
    const unsigned char* p = f.data.get();
    const unsigned char* end = p + f.size;
    while (const void* hit = std::memchr(p, '\n', static_cast<size_t>(end - p))) {
        ++lines;
        p = static_cast<const unsigned char*>(hit) + 1;
    }
    return lines;
}

// The token scan of earlier versions of this bench: fread in pieces into a
// string sized once, then a branching loop over the bytes.
long token_scan(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    std::string data;
    struct stat st {};
    if (::fstat(::fileno(f), &st) == 0 && st.st_size > 0) data.reserve(size_t(st.st_size));
    char buf[1 << 16];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, got);
    std::fclose(f);
    long words = 0;
    bool in_word = false;
    for (unsigned char c : data) {
        bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
        if (!space && !in_word) ++words;
        in_word = !space;
    }
    return words;
}

// Writes over a buffer twice the size of the last-level cache (at least 64
// MiB), so that what the caches held before is gone.
void evict_caches() {
    static std::vector<unsigned char> scratch;
    if (scratch.empty()) {
        long l3 = ::sysconf(_SC_LEVEL3_CACHE_SIZE);
        scratch.assign(std::max<size_t>(size_t(64) << 20, l3 > 0 ? size_t(l3) * 2 : 0), 0);
    }
    for (size_t i = 0; i < scratch.size(); i += 64) scratch[i] = static_cast<unsigned char>(scratch[i] + 1);
    volatile unsigned char keep = scratch[scratch.size() / 2];
    (void)keep;
}

// ---- load and save ----

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "quillmark_bench: %s\n", what.c_str());
    std::exit(1);
}

// Reads the file into the model, which the caller has cleared.
void load(area_class& area, const std::string& path) {
    text_input in;
    if (!in.open(path)) fail("cannot read " + path);
    read_result r = read_area_contents(area, in);
    if (!r.ok) fail(path + ": " + r.message + ", line " + std::to_string(r.line));
    area.file_name = path;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct timing {
    std::string name;
    size_t bytes = 0;
    long words = 0, lines = 0;
    double wc = 0, blocked = 0, memchr = 0, scan = 0, load = 0, save = 0, text = 0;   // medians, s
};

timing measure(const std::string& name, const std::string& path, area_class& area, int runs) {
    std::vector<double> wc, bl, mc, scan, ld, sv, tx;
    timing t;
    t.name = name;
    const std::string saved = path.substr(0, path.size() - 4) + "-saved.are";
    const spell_table spells = load_spell_table();
    for (int run = 0; run < runs; ++run) {
        evict_caches();
        auto t0 = clock_type::now();
        t.words = word_count_file(path, fast_word_count);
        wc.push_back(seconds_since(t0));

        evict_caches();
        t0 = clock_type::now();
        const long blocked = word_count_file(path, blocked_word_count);
        bl.push_back(seconds_since(t0));

        evict_caches();
        t0 = clock_type::now();
        t.lines = memchr_lines_file(path);
        mc.push_back(seconds_since(t0));

        evict_caches();
        t0 = clock_type::now();
        const long scanned = token_scan(path);
        scan.push_back(seconds_since(t0));
        if (scanned != t.words || blocked != t.words)
            fail(path + ": the word counts (" + std::to_string(t.words) + ", " + std::to_string(blocked) +
                 ") and the token scan (" + std::to_string(scanned) + ") disagree");

        area.clear_area();
        evict_caches();
        t0 = clock_type::now();
        load(area, path);
        ld.push_back(seconds_since(t0));

        evict_caches();
        t0 = clock_type::now();
        if (!save_area_to(area, saved)) fail("cannot save " + saved);
        sv.push_back(seconds_since(t0));

        // The part of the save that builds the text, as the save does (in
        // pieces, in the area's line ends), the pieces going nowhere.
        evict_caches();
        t0 = clock_type::now();
        size_t built = 0;
        write_area_text(area, records_of(area), spells, [&](std::string_view piece) {
            built += piece.size();
            return true;
        });
        tx.push_back(seconds_since(t0));
    }
    area.clear_area();
    struct stat st {};
    ::stat(path.c_str(), &st);
    t.bytes = static_cast<size_t>(st.st_size);
    t.wc = median(wc);
    t.blocked = median(bl);
    t.memchr = median(mc);
    t.scan = median(scan);
    t.load = median(ld);
    t.save = median(sv);
    t.text = median(tx);
    return t;
}

// ---- peak memory of a child process ----

// Runs `args` (args[0] a path) in the current directory, its output thrown
// away, and gives its maximum resident set size in KiB (wait4); -1 when it
// could not run or did not end with status 0. Called while this process is
// still small: a forked child starts out with its parent's resident pages,
// and those count towards the child's peak.
long peak_rss_kib(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    struct rusage ru {};
    if (::wait4(pid, &status, 0, &ru) != pid) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return ru.ru_maxrss;   // KiB on Linux
}

// ---- instructions of leaving a form ----

// The hardware instruction counter of this process (user space only), where
// the machine and its settings offer one.
class instruction_counter {
public:
    instruction_counter() {
        perf_event_attr attr {};
        attr.size = sizeof attr;
        attr.type = PERF_TYPE_HARDWARE;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        fd_ = static_cast<int>(::syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
        if (fd_ < 0) {
            why_ = std::strerror(errno);
            return;
        }
        // Some virtual machines open the counter and never count.
        start();
        volatile long sink = 0;
        for (long i = 0; i < 10000; ++i) sink = sink + i;
        if (stop() <= 0) {
            why_ = "the counter counts nothing";
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~instruction_counter() {
        if (fd_ >= 0) ::close(fd_);
    }
    instruction_counter(const instruction_counter&) = delete;
    instruction_counter& operator=(const instruction_counter&) = delete;

    bool available() const { return fd_ >= 0; }
    const std::string& why_not() const { return why_; }
    void start() {
        ::ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
        ::ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
    }
    long long stop() {
        ::ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
        long long n = 0;
        return ::read(fd_, &n, sizeof n) == sizeof n ? n : -1;
    }

private:
    int fd_ = -1;
    std::string why_;
};

// Opens the mobile list on the headless screen, opens the first record's
// form (Enter) and leaves it (Esc) once to warm up, then opens and leaves it
// `times` times more: `begin` runs when the form waits for its key, just
// before Esc is handed to it, and `end` when the list waits for a key again.
void leave_form_runs(area_class& area, int times, const std::function<void()>& begin,
                     const std::function<void()>& end) {
    bool in_form = true;
    int left = times;
    headless_start("Enter Esc Enter");
    headless_on_dry([&] {
        if (in_form) {
            begin();
            headless_push_key(key_esc, "Esc");
        } else {
            end();
            if (--left > 0)
                headless_push_key(key_enter, "Enter");
            else
                headless_push_key(key_esc, "Esc");   // leaves the list
        }
        in_form = !in_form;
        return true;
    });
    edit_mobiles(area);
    headless_on_dry({});
    if (left != 0) fail("the mobile list ended before its form was left " + std::to_string(times) + " times");
}

constexpr int leave_times = 5;

// The driver run under callgrind: instruments only the runs, collects only
// from Esc until the list is back, and prints nothing (callgrind's file has
// the total).
int leave_form_driver(const std::string& path) {
#if QM_HAVE_CALLGRIND
    if (!RUNNING_ON_VALGRIND) fail("--leave-form runs under callgrind only");
    area_class area;
    load(area, path);
    CALLGRIND_START_INSTRUMENTATION;
    leave_form_runs(area, leave_times, [] { CALLGRIND_TOGGLE_COLLECT; }, [] { CALLGRIND_TOGGLE_COLLECT; });
    CALLGRIND_STOP_INSTRUMENTATION;
    area.clear_area();
    return 0;
#else
    fail("built without the callgrind header (valgrind/callgrind.h)");
#endif
}

// The memory the history of 200 single-field steps holds on the area at
// `path`: through the mobile list, 200 mobiles each opened, its level typed
// and the form left, with the heap in use measured before the first and
// after the last (the list opened and left once before, so that what the
// screens keep is there already).
struct undo_cost {
    size_t steps = 0;
    size_t mobiles = 0;
    long long bytes = -1;
};

undo_cost measure_undo_memory(area_class& area, const std::string& path) {
    area.clear_area();
    load(area, path);
    area.history.mark_saved();
    headless_start("Esc");
    edit_mobiles(area);
    std::string script;
    for (int i = 0; i < 200; ++i) script += "Down Enter 4 \"77\" Enter Esc ";
    script += "Esc";
    headless_start(script);
    const size_t before = mallinfo2().uordblks;
    edit_mobiles(area);
    const size_t after = mallinfo2().uordblks;
    undo_cost cost;
    cost.steps = area.history.undo_steps();
    cost.mobiles = area.mobs.size();
    cost.bytes = static_cast<long long>(after) - static_cast<long long>(before);
    area.clear_area();
    return cost;
}

std::string self_path() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

// The instructions of one leave of the form on the area at `path`; -1 with
// `how` saying why when they cannot be measured.
struct form_cost {
    long long instructions = -1;
    std::string how;
    bool failed = false;   // a way to measure was there and went wrong
};

form_cost leave_form_cost(area_class& area, const std::string& path, instruction_counter& counter) {
    form_cost cost;
    if (counter.available()) {
        area.clear_area();
        load(area, path);
        std::vector<double> counts;
        leave_form_runs(area, leave_times, [&] { counter.start(); },
                        [&] { counts.push_back(double(counter.stop())); });
        area.clear_area();
        cost.instructions = static_cast<long long>(median(counts));
        cost.how = "perf_event_open, median of " + std::to_string(leave_times);
        return cost;
    }
    if (!QM_HAVE_CALLGRIND) {
        cost.how = "cannot be measured here: no instruction counter (" + counter.why_not() +
                   ") and built without valgrind/callgrind.h";
        return cost;
    }
    const std::string out = path + ".callgrind";
    const std::string log = path + ".valgrind.log";
    std::remove(out.c_str());
    pid_t pid = ::fork();
    if (pid < 0) fail("fork");
    if (pid == 0) {
        const std::string out_arg = "--callgrind-out-file=" + out, log_arg = "--log-file=" + log;
        const std::string self = self_path();
        ::execlp("valgrind", "valgrind", "--tool=callgrind", "--instr-atstart=no", "--collect-atstart=no",
                 out_arg.c_str(), log_arg.c_str(), self.c_str(), "--leave-form", path.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        cost.how = WIFEXITED(status) && WEXITSTATUS(status) == 127
                       ? "cannot be measured here: no instruction counter (" + counter.why_not() +
                             ") and no valgrind"
                       : "callgrind run failed, see " + log;
        cost.failed = !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
        return cost;
    }
    // "totals: N" (or "summary: N"): the instructions collected in all runs.
    std::ifstream in(out);
    std::string line;
    long long total = -1;
    while (std::getline(in, line))
        if (line.rfind("totals:", 0) == 0 || (total < 0 && line.rfind("summary:", 0) == 0))
            total = std::atoll(line.c_str() + line.find(':') + 1);
    if (total < 0) {
        cost.how = "no total in " + out;
        cost.failed = true;
        return cost;
    }
    std::remove(out.c_str());
    std::remove(log.c_str());
    cost.instructions = total / leave_times;
    cost.how = "callgrind, mean of " + std::to_string(leave_times) + " (no hardware counter: " +
               counter.why_not() + ")";
    return cost;
}

// ---- the report ----

std::string with_commas(long long v) {
    std::string digits = std::to_string(v < 0 ? -v : v), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

void print_target(const char* what, const std::string& value, double measured, double target,
                  const char* unit, bool measurable = true) {
    char line[256];
    if (!measurable) {
        std::snprintf(line, sizeof line, "  %-28s %-42s target <= %.1f%s  NOT MEASURED\n", what,
                      value.c_str(), target, unit);
    } else {
        std::snprintf(line, sizeof line, "  %-28s %-42s target <= %.1f%s  %s\n", what, value.c_str(), target,
                      unit, measured <= target ? "met" : "NOT MET");
    }
    std::fputs(line, stdout);
}

std::string printed(const char* fmt, double a, double b = 0) {
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

// ---- the world check ----

// The median wall time of a shell command over `runs` runs, in seconds;
// negative when it did not run.
double command_seconds(const std::string& command, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = clock_type::now();
        const int status = std::system(command.c_str());
        if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
        times.push_back(seconds_since(start));
    }
    return median(times);
}

struct world_cost {
    bool stock = false;            // the stock world was there
    double world = -1, files = -1;   // check --world, check of the files one by one (s)
    double screen = -1;            // the problems of the large area in its world (s)
    size_t areas = 0;
    size_t problems = 0;
};

world_cost measure_world(area_class& area, int runs) {
    world_cost c;
    std::error_code ec;
    namespace fs = std::filesystem;
    c.stock = fs::is_directory(QM_STOCK_AREAS, ec) && fs::is_regular_file(QM_STOCK_LIST, ec);
    fs::create_directory("world", ec);
    if (c.stock) {
        for (const auto& e : fs::directory_iterator(QM_STOCK_AREAS, ec))
            if (e.path().extension() == ".are")
                fs::copy_file(e.path(), fs::path("world") / e.path().filename(), fs::copy_options::overwrite_existing, ec);
        fs::copy_file(QM_STOCK_LIST, "world/AREA.LST", fs::copy_options::overwrite_existing, ec);
        const std::string program = std::string("cd world && '") + QM_BINARY + "' check -q --lists .. ";
        c.world = command_seconds(program + "--world > /dev/null", runs);
        c.files = command_seconds(program + "*.are > /dev/null", runs);
    }
    // The large area as the editor holds it, its Problems screen opened in
    // the folder of the stock areas (large.are is not in their AREA.LST: it
    // is checked as if it were last), on the headless screen and left with
    // Esc: the screen's own path, from the facts of the model to the list
    // shown. The first opening reads the other files, which the screen then
    // keeps; it is not counted.
    load(area, "large.are");
    for (const auto& e : fs::directory_iterator(".", ec))
        if (e.path().extension() == ".LST")
            fs::copy_file(e.path(), fs::path("world") / e.path().filename(), fs::copy_options::overwrite_existing, ec);
    if (::chdir("world") != 0) fail("cannot enter the world folder");
    auto open_screen = [&] {
        headless_start("Esc");
        show_area_problems(area);
        if (headless_keys_left() != 0) fail("the Problems screen did not take its Esc");
    };
    open_screen();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = clock_type::now();
        open_screen();
        times.push_back(seconds_since(start));
    }
    const area_problems problems = current_world().problems_of_area(area);
    c.problems = problems.entries.size();
    c.areas = problems.areas;
    if (::chdir("..") != 0) fail("cannot leave the world folder");
    c.screen = median(times);
    area.clear_area();
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 7;
    bool tiny = false;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--leave-form" && i + 1 < argc) return leave_form_driver(argv[i + 1]);
        if (a == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--tiny") {
            tiny = true;
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "usage: quillmark_bench [--runs N] [--tiny] [directory]\n");
            return 2;
        } else {
            dir = a;
        }
    }
    if (tiny && runs == 7) runs = 3;

    bool own_dir = false;
    if (dir.empty()) {
        char tmpl[] = "/tmp/qm_bench_XXXXXX";
        if (!::mkdtemp(tmpl)) fail("cannot make a directory under /tmp");
        dir = tmpl;
        own_dir = true;
    }
    if (::chdir(dir.c_str()) != 0) fail("cannot enter " + dir);
    // The list files the reader, the writer, the forms and `check` read from
    // the current directory.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(QM_DATA_DIR, ec))
        if (entry.path().extension() == ".LST")
            std::filesystem::copy_file(entry.path(), entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing, ec);

    const int large_records = tiny ? 1000 : 30000;
    const sizes large{large_records, large_records, large_records, large_records * 10 / 3};
    const sizes small{large.mobs / 10, large.objs / 10, large.rooms / 10, large.resets / 10};
    const sizes hundred{100, 100, 100, 333};
    {
        const std::string large_text = generate_area(large);
        if (!write_text("small.are", generate_area(small)) || !write_text("large.are", large_text) ||
            !write_text("large-crlf.are", with_crlf(large_text)) ||
            !write_text("hundred.are", generate_area(hundred)))
            fail("cannot write the generated areas in " + dir);
    }

    // First, while this process holds no area: the peak memory of a check.
    const long check_kib = peak_rss_kib({QM_BINARY, "check", "large.are"});

    area_class area;
    std::vector<timing> rows;
    rows.push_back(measure("small", "small.are", area, runs));
    rows.push_back(measure("large", "large.are", area, runs));
    rows.push_back(measure("large CR LF", "large-crlf.are", area, runs));
    const timing& s = rows[0];
    const timing& l = rows[1];

    instruction_counter counter;
    const form_cost form_large = leave_form_cost(area, "large.are", counter);
    const form_cost form_hundred = leave_form_cost(area, "hundred.are", counter);
    const world_cost world = measure_world(area, runs);
    const undo_cost undo = measure_undo_memory(area, "large.are");

    std::printf("directory: %s%s; median of %d runs%s\n", dir.c_str(),
                own_dir ? " (removed at the end unless a measurement failed)" : "",
                runs, tiny ? "; TINY mode: small areas, the targets mean nothing" : "");
    std::printf("%-11s %9s %8s %8s %8s %8s %8s %8s %8s %8s\n", "times, ms", "bytes", "words", "wc", "blocked",
                "memchr", "scan", "load", "save", "(text)");
    for (const timing& t : rows)
        std::printf("%-11s %9zu %8ld %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f\n", t.name.c_str(), t.bytes,
                    t.words, t.wc * 1e3, t.blocked * 1e3, t.memchr * 1e3, t.scan * 1e3, t.load * 1e3,
                    t.save * 1e3, t.text * 1e3);
    std::printf("%-11s %9s %8s %8s %8s %8s %8s %8s\n", "ratios", "load/wc", "save/wc", "ld/scan", "sv/scan",
                "ld/blk", "sv/blk", "wc MB/s");
    for (const timing& t : rows)
        std::printf("%-11s %9.2f %8.2f %8.2f %8.2f %8.2f %8.2f %8.0f\n", t.name.c_str(), t.load / t.wc,
                    t.save / t.wc, t.load / t.scan, t.save / t.scan, t.load / t.blocked, t.save / t.blocked,
                    double(t.bytes) / t.wc / 1e6);
    std::printf("wc: read() the file, count its words (vectorised); blocked: the same count in blocks\n"
                "with byte-wide counters; memchr: read() the file, count its line ends; scan: the\n"
                "token scan of earlier versions (fread in pieces, branching loop); text: building\n"
                "the text of a save, part of save (the rest is writing, syncing, renaming the file)\n");
    std::printf("10x records: load %.2fx the time, save %.2fx the time (target: at most 12x)\n",
                l.load / s.load, l.save / s.save);
    const timing& c = rows[2];
    std::printf("CR LF: load %.2fx, save %.2fx the time of the LF area\n", c.load / l.load, c.save / l.save);

    std::printf("\ntargets on the large area (%s mobiles, objects and rooms, %s bytes):\n",
                with_commas(large.mobs).c_str(), with_commas(long(l.bytes)).c_str());
    print_target("load", printed("%.2f ms = %.2fx the word count", l.load * 1e3, l.load / l.wc), l.load / l.wc,
                 2.5, "x");
    print_target("save", printed("%.2f ms = %.2fx the word count", l.save * 1e3, l.save / l.wc), l.save / l.wc,
                 3.0, "x");
    const double per_byte = check_kib > 0 ? double(check_kib) * 1024 / double(l.bytes) : 0;
    print_target("peak memory of check",
                 check_kib > 0 ? printed("%.0f KiB = %.2f bytes per byte of file", double(check_kib), per_byte)
                               : std::string("quillmark check failed"),
                 per_byte, 2.0, " B/B", check_kib > 0);
    const bool form_known = form_large.instructions > 0 && form_hundred.instructions > 0;
    const double form_ratio = form_known ? double(form_large.instructions) / double(form_hundred.instructions) : 0;
    print_target("leaving a mobile form",
                 form_known ? with_commas(form_large.instructions) + " instr = " + printed("%.2fx", form_ratio) +
                                  " the 100 case"
                            : std::string("-"),
                 form_ratio, 2.0, "x", form_known);
    if (form_known)
        std::printf("    (%s mobiles: %s instructions, 100 mobiles: %s; %s)\n", with_commas(large.mobs).c_str(),
                    with_commas(form_large.instructions).c_str(), with_commas(form_hundred.instructions).c_str(),
                    form_large.how.c_str());
    else
        std::printf("    (%s)\n", form_large.how.c_str());

    print_target("200 field steps of undo",
                 printed("%.0f KiB for %.0f steps", double(undo.bytes) / 1024, double(undo.steps)),
                 double(undo.bytes) / 1e6, 1.0, " MB", undo.steps == 200);
    std::printf("    (the history on %s mobiles, heap in use after the steps less before them)\n",
                with_commas(long(undo.mobiles)).c_str());

    std::printf("\ntargets of the world check:\n");
    const bool world_known = world.stock && world.world > 0 && world.files > 0;
    print_target("check --world, stock areas",
                 world_known ? printed("%.1f ms = %.2fx checking the files", world.world * 1e3, world.world / world.files)
                             : std::string(world.stock ? "a check failed" : "no stock areas in ../shared"),
                 world_known ? world.world / world.files : 0, 2.0, "x", world_known);
    print_target("Problems screen, large area",
                 printed("%.1f ms in a world of %.0f areas", world.screen * 1e3, double(world.areas)),
                 world.screen * 1e3, 100, " ms");
    if (world_known)
        std::printf("    (check --world %.1f ms, check of the 65 files %.1f ms; the large area has %zu problems)\n",
                    world.world * 1e3, world.files * 1e3, world.problems);

    // A measurement that could be made and failed is an error; one this
    // machine cannot make is not.
    const bool failed = check_kib <= 0 || form_large.failed || form_hundred.failed || undo.steps != 200 ||
                        (world.stock && (world.world <= 0 || world.files <= 0));
    if (own_dir && !failed) {
        [[maybe_unused]] int r = ::chdir("/");
        std::filesystem::remove_all(dir, ec);
    }
    return failed ? 1 : 0;
}
