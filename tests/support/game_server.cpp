// Finding, building, booting and asking the game server.
#include "support/game_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <system_error>
#include <thread>

#include "support/tmux_session.h"   // shell_quoted

#ifndef QM_DEFAULT_GAMESERVER
#error "game_server.cpp needs QM_DEFAULT_GAMESERVER, the game server's folder beside the source tree"
#endif
#ifndef QM_GAMESERVER_BUILD
#error "game_server.cpp needs QM_GAMESERVER_BUILD, where the server is built in the build tree"
#endif
#ifndef QM_DEFAULT_CORPUS
#error "game_server.cpp needs QM_DEFAULT_CORPUS, the area corpus beside the source tree"
#endif

// POSIX leaves declaring this to the program. start_server copies it to build the child's
// environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// A variable that is set but empty counts as unset, so the fallback applies to both.
std::string from_env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

bool write_file(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
    // The flush pushes the buffered bytes out, so a failed write shows in the result. A file that
    // did not open also gives false, since the stream has already failed.
    return bool(out.flush());
}

// Holds an exclusive lock on a file for as long as it lives.
class file_lock {
public:
    explicit file_lock(const std::string& path) : fd_(::open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644)) {
        // A failed flock is folded into the same state as a failed open, fd_ at -1, so held()
        // answers for both.
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~file_lock() {
        if (fd_ >= 0) ::close(fd_);  // releases the lock
    }
    file_lock(const file_lock&) = delete;
    file_lock& operator=(const file_lock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_;
};

// Exactly one half is filled: a binary with an empty why, or no binary and the reason.
struct built {
    std::optional<std::string> binary;
    std::string why;
};

built build_server() {
    const std::optional<fs::path> dir = game_server_dir();
    if (!dir) return {std::nullopt, no_game_server()};
    const std::string out = QM_GAMESERVER_BUILD;
    // Test programs run side by side; build.sh starts by removing a stale
    // build, so only one of them may run it at a time, and the others then
    // find its build new enough to keep.
    file_lock lock(out + ".lock");
    if (!lock.held()) return {std::nullopt, "cannot lock " + out + ".lock"};
    std::string said;
    const int status = run_shell("bash " + shell_quoted((*dir / "build.sh").string()) + " " + shell_quoted(out), &said);
    // The script prints the binary's path last.
    std::string last;
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) last = line;
    // A zero status is not enough: the last non-empty line printed must also name a file this
    // process may execute. Otherwise the script's whole output goes into the reason.
    if (status != 0 || last.empty() || ::access(last.c_str(), X_OK) != 0)
        return {std::nullopt, "the game server did not build (it needs gcc, libcrypt-dev and python3; status " +
                                  std::to_string(status) + "):\n" + said};
    // Absolute, because the server is later started from another folder, where a relative path
    // would lead elsewhere.
    return {fs::absolute(last).string(), ""};
}

// The log without the time stamp the game puts before each line
// ("Sat Aug 10 01:45:15 1991 :: "), as boot.sh cuts it.
std::string cut_time_stamps(const std::string& log) {
    // Static, so the pattern is compiled once and not at each call.
    static const std::regex stamp("^[A-Z][a-z]{2} [A-Z][a-z]{2} +[0-9]+ [0-9:]+ [0-9]+ :: ");
    std::string out;
    out.reserve(log.size());
    size_t at = 0;
    while (at < log.size()) {
        size_t end = log.find('\n', at);
        // end lies just past the newline, so each piece keeps its own line break. For "a\nb" the
        // pieces are "a\n" (0 to 2) and "b" (2 to 3), the last one ending at the log's size.
        end = end == std::string::npos ? log.size() : end + 1;
        const std::string line = log.substr(at, end - at);
        std::smatch m;
        // match_continuous ties the match to the start of the line, so a stamp quoted later in a
        // message stays. "Sat Aug 10 01:45:15 1991 :: Booting" leaves "Booting".
        if (std::regex_search(line, m, stamp, std::regex_constants::match_continuous))
            out.append(line, m.length(0), std::string::npos);
        else
            out += line;
        at = end;
    }
    return out;
}

// Makes the boot's own folder as boot.sh does: the .are and .ARE files of
// `from` and its AREA.LST, or a list of those files, sorted, when it has
// none. "" when done, else what went wrong.
std::string prepare_world(const fs::path& from, const fs::path& work) {
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(from, ec)) {
        const std::string name = e.path().filename().string();
        const std::string ext = e.path().extension().string();
        // The shell's "*.are" passes over hidden files; cp follows links.
        if (name.starts_with(".") || (ext != ".are" && ext != ".ARE") || !fs::is_regular_file(e.path(), ec)) continue;
        // No overwrite option is given: boot_world passes a newly made folder, so a name that
        // already exists there is an error.
        if (!fs::copy_file(e.path(), work / name, ec)) return "cannot copy " + e.path().string();
        names.push_back(name);
    }
    // A folder that cannot be opened gives an empty loop with ec set, so the failure has to be
    // picked up after it.
    if (ec) return "cannot read " + from.string() + ": " + ec.message();
    if (fs::is_regular_file(from / "AREA.LST", ec)) {
        if (!fs::copy_file(from / "AREA.LST", work / "AREA.LST", ec)) return "cannot copy its AREA.LST";
        return "";
    }
    // Directory iteration has no fixed order, so sorting makes the boot order repeatable. Files
    // b.are and a.are give the list "a.are\nb.are\n$\n", with "$" as its closing line.
    std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& n : names) list += n + "\n";
    return write_file(work / "AREA.LST", list + "$\n") ? "" : "cannot write AREA.LST";
}

// Starts the server in `work`, its output going to `log`, with
// ENVY_WORLD_DUMP set to `dump`; -1 when it could not be started.
pid_t start_server(const std::string& server, const fs::path& work, const fs::path& log, const fs::path& dump) {
    // The strings own the text that the pointer array refers to. An inherited ENVY_WORLD_DUMP is
    // dropped (16 is the length of the name with its "="), so the child sees a single value, the
    // one added below.
    std::vector<std::string> env_text;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "ENVY_WORLD_DUMP=", 16) != 0) env_text.emplace_back(*e);
    env_text.push_back("ENVY_WORLD_DUMP=" + dump.string());
    std::vector<char*> env;
    // Pointers are taken only once env_text is complete, because a growing vector may move its
    // strings and leave earlier pointers dangling.
    for (std::string& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    // The port it is given is never opened: the dump ends the program.
    std::string program = server, port = "4998";
    char* argv[] = {program.data(), port.data(), nullptr};

    // The child carries these out in the order they are added, before the program starts. Standard
    // output must be opened on the log before it is duplicated onto standard error, or error
    // messages would miss the log.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno, and pid has no dependable
    // value after a failure, hence the explicit -1 below.
    const int failed = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

}  // namespace

// ---- where things are ----

fs::path game_server_place() { return from_env("QM_GAMESERVER", QM_DEFAULT_GAMESERVER); }

// Both scripts must be there for the folder to count. The checks use error_code, so an absent
// folder gives nullopt and does not throw.
std::optional<fs::path> game_server_dir() {
    const fs::path dir = game_server_place();
    std::error_code ec;
    if (!fs::is_regular_file(dir / "build.sh", ec) || !fs::is_regular_file(dir / "boot.sh", ec)) return std::nullopt;
    return fs::absolute(dir, ec);
}

fs::path stock_area_dir() {
    // With /c as corpus the result is /c/envy when that exists, /c when only /c exists, and
    // /c/envy again when neither does, so a message about missing areas names the usual place.
    const fs::path corpus = from_env("QM_CORPUS", QM_DEFAULT_CORPUS);
    std::error_code ec;
    // A corpus of several games keeps these under envy/; a folder of only
    // the stock areas will do too.
    if (fs::is_directory(corpus / "envy", ec) || !fs::is_directory(corpus, ec)) return corpus / "envy";
    return corpus;
}

std::vector<std::string> stock_area_files() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(stock_area_dir(), ec))
        if (e.is_regular_file() && e.path().extension() == ".are") out.push_back(e.path().string());
    // Sorted because the directory is read in no fixed order; tests get the same sequence on each
    // run.
    std::sort(out.begin(), out.end());
    return out;
}

std::string no_game_server() {
    if (game_server_dir()) return "";
    return "no game server at " + game_server_place().string() + " (set QM_GAMESERVER): the game was not asked";
}

std::string no_stock_areas() {
    std::error_code ec;
    // midgaard.are stands for the whole set: its presence alone decides whether the stock areas
    // count as found.
    if (fs::is_regular_file(stock_area_dir() / "midgaard.are", ec)) return "";
    return "no stock areas at " + stock_area_dir().string() + " (set QM_CORPUS): the game was not asked";
}

// ---- building ----

std::optional<std::string> game_server_binary(std::string* why) {
    // Built at the first call and kept until the program ends, a failure included, so a failed
    // build is not tried again and a later change of QM_GAMESERVER has no effect here. Threads
    // calling at the same moment wait for the one that builds.
    static const built once = build_server();
    if (why) *why = once.why;
    return once.binary;
}

void game_server_test::SetUp() {
    // Absence is tested before the build, so it skips the test, while a server that is there but
    // does not build fails it below. Both macros return from SetUp() at once, leaving server
    // empty.
    if (std::string why = no_game_server(); !why.empty()) GTEST_SKIP() << why;
    std::string why;
    const std::optional<std::string> built = game_server_binary(&why);
    ASSERT_TRUE(built) << why;
    server = *built;
}

// ---- a world to boot ----

scratch_folder::scratch_folder() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "qm-game-XXXXXX").string();
    // mkdtemp replaces the six X characters in the string's own buffer, so afterwards pattern
    // holds the real name. On failure dir_ stays empty, which is how callers learn of it.
    if (::mkdtemp(pattern.data())) dir_ = pattern;
}

scratch_folder::~scratch_folder() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
}

bool scratch_folder::add_files_of(const fs::path& from, const std::string& extension) const {
    if (dir_.empty()) return false;
    std::error_code ec;
    // Stops at the first file that does not copy and leaves the earlier ones in place. With an
    // empty extension a subfolder is tried too, and since copy_file takes only regular files the
    // answer is then false.
    for (const auto& e : fs::directory_iterator(from, ec))
        if (extension.empty() || e.path().extension() == extension)
            if (!fs::copy_file(e.path(), dir_ / e.path().filename(), fs::copy_options::overwrite_existing, ec))
                return false;
    return !ec;
}

bool copy_stock_areas(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Counted because a folder without any .are file raises no error, yet must not pass for a
    // copied world.
    int files = 0;
    for (const auto& e : fs::directory_iterator(stock_area_dir(), ec)) {
        if (e.path().extension() != ".are") continue;
        if (!fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing, ec)) return false;
        ++files;
    }
    return files > 0 && !ec;
}

bool copy_stock_world(const fs::path& dir) {
    const std::optional<fs::path> server = game_server_dir();
    if (!server || !copy_stock_areas(dir)) return false;
    std::error_code ec;
    // The list comes from the server's folder and not from the corpus, and replaces one already in
    // dir.
    return fs::copy_file(*server / "AREA.LST", dir / "AREA.LST", fs::copy_options::overwrite_existing, ec);
}

// ---- booting ----

game_boot boot_world(const std::string& server, const fs::path& area_dir, std::chrono::milliseconds limit) {
    game_boot b;
    // Removed with its contents when this function returns, on any path, so the log and the dump
    // must be read into b before then. Until the server has run, b keeps its initial not_run and
    // the reason goes into b.log.
    const scratch_folder work;
    if (work.dir().empty()) {
        b.log = "cannot make a folder for the boot";
        return b;
    }
    if (std::string why = prepare_world(fs::absolute(area_dir), work.dir()); !why.empty()) {
        b.log = why;
        return b;
    }
    // Neither name has an extension, so they cannot collide with the copied area files or with
    // AREA.LST.
    const fs::path log = work.dir() / "log", dump = work.dir() / "world";
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = start_server(fs::absolute(server).string(), work.dir(), log, dump);
    if (pid < 0) {
        b.log = "cannot start " + server;
        return b;
    }
    int status = 0;
    bool stopped = false;
    for (;;) {
        // WNOHANG makes this answer 0 while the server still runs, so the loop can watch the
        // clock, pausing 5 ms a round. Asking before the limit is checked means a server that has
        // already ended is not reported as timed out.
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (r < 0 && errno != EINTR) {
            b.log = "lost the server: " + std::string(std::strerror(errno));
            return b;
        }
        if (std::chrono::steady_clock::now() - start >= limit) {
            ::kill(pid, SIGKILL);
            // Collects the killed child, so no zombie remains and it no longer writes into the
            // scratch folder when that is removed. An interrupted wait is repeated.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            stopped = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    b.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::error_code ec;
    // Status 0 alone does not count as booted: the dump must exist as well. A server that ends
    // with 0 and no dump comes out as refused.
    b.ok = !stopped && WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::is_regular_file(dump, ec);
    // stopped is tested first because the SIGKILL sent above also makes WIFSIGNALED true, and a
    // hang would otherwise read as a crash. An exit status of 1 gives refused, a segmentation
    // fault crashed.
    b.end = stopped               ? boot_end::timed_out
            : b.ok                ? boot_end::booted
            : WIFSIGNALED(status) ? boot_end::crashed
                                  : boot_end::refused;
    // Read for failed boots too, since parse_game_log finds the fatal message there.
    b.log = cut_time_stamps(file_text(log));
    if (b.ok) b.world = file_text(dump);
    return b;
}

std::ostream& operator<<(std::ostream& os, boot_end end) {
    switch (end) {
    case boot_end::booted: return os << "booted";
    case boot_end::refused: return os << "refused";
    case boot_end::crashed: return os << "crashed";
    case boot_end::timed_out: return os << "timed out";
    case boot_end::not_run: return os << "not run";
    }
    // Reached only by a value outside the enumerators; it is printed as its number.
    return os << "boot_end " << int(end);
}

// ---- the log ----

game_log parse_game_log(const std::string& log, bool booted) {
    static const std::string file_tag = "[*****] FILE: ";
    static const std::string line_tag = " LINE: ";
    static const std::string bug_tag = "[*****] BUG: ";
    game_log out;
    std::vector<game_problem> all;
    // The place named by a FILE line waits here for the next message, which takes it and clears
    // it, so one place is never given to two messages.
    std::string pending_file;
    int pending_line = 0;
    std::istringstream in(log);
    for (std::string text; std::getline(in, text);) {
        if (text.empty()) continue;
        if (text.starts_with(file_tag)) {
            // Searched from the end, so a file name that itself contains the tag is kept whole.
            // "[*****] FILE: midgaard.are LINE: 42" gives "midgaard.are" and 42. A FILE line
            // without a LINE part falls through and becomes a message.
            const size_t at = text.rfind(line_tag);
            if (at != std::string::npos && at >= file_tag.size()) {
                pending_file = text.substr(file_tag.size(), at - file_tag.size());
                pending_line = std::atoi(text.c_str() + at + line_tag.size());
                continue;
            }
        }
        game_problem p;
        p.message = text.starts_with(bug_tag) ? text.substr(bug_tag.size()) : text;
        p.file = pending_file;
        p.line = pending_line;
        pending_file.clear();
        pending_line = 0;
        // The game's hint after a number it could not read is a BUG line
        // of its own, indented: it belongs to the message before it.
        if (!all.empty() && !p.message.empty() && p.message[0] == ' ') {
            // The hint's own place, if it had one, is dropped with p, and the message before it
            // keeps its file and line. Several hints are joined with line breaks.
            game_problem& last = all.back();
            if (!last.more.empty()) last.more += '\n';
            last.more += p.message;
            continue;
        }
        all.push_back(std::move(p));
    }
    // On a failed boot the last message moves from the list to fatal, so it is not reported twice.
    // An empty log leaves fatal unset.
    if (!booted && !all.empty()) {
        out.fatal = std::move(all.back());
        all.pop_back();
    }
    out.bugs = std::move(all);
    return out;
}

// ---- comparing ----

world_diff diff_worlds(const std::string& a_world, const std::string& b_world) {
    // status starts at -1, so each early return below counts as not alike and carries its reason
    // in summary.
    world_diff d;
    const std::optional<fs::path> dir = game_server_dir();
    const scratch_folder scratch;
    if (!dir) {
        d.summary = no_game_server();
        return d;
    }
    // The script compares files, so both texts are written out first; the scratch folder takes
    // them away again on return.
    const std::string a = scratch / "a.world", b = scratch / "b.world";
    if (scratch.dir().empty() || !write_file(a, a_world) || !write_file(b, b_world)) {
        d.summary = "cannot write the dumps to compare";
        return d;
    }
    d.status = run_shell("python3 " + shell_quoted((*dir / "worlddiff.py").string()) + " " + shell_quoted(a) + " " +
                             shell_quoted(b) + " --examples 3",
                         &d.summary);
    return d;
}

// ---- files and commands ----

std::string file_text(const fs::path& p) {
    // Binary mode keeps the bytes as they are. When the file does not open, nothing is inserted
    // and the result is empty.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int run_shell(const std::string& command, std::string* out) {
    // In a subshell, so that what every part of a command list says is
    // caught, and none of it reads the test's input.
    std::FILE* p = ::popen(("(" + command + "\n) 2>&1 </dev/null").c_str(), "r");
    if (!p) return -1;
    std::string text;
    char piece[4096];
    size_t n;
    while ((n = std::fread(piece, 1, sizeof piece, p)) > 0) text.append(piece, n);
    // The loop above has read to the end of the output first; waiting earlier could hang on a
    // child blocked by a full pipe. A program the shell cannot find comes back as the shell's
    // status 127, not as -1.
    const int status = ::pclose(p);
    if (out) *out = std::move(text);
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
