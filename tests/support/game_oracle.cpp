/*
 * Lets tests ask a real game server, through its shell and Python scripts, what it makes of a set
 * of area files. Constructing a game_oracle does the finding and the building: it settles the two
 * folders, runs build.sh under a lock file, and leaves the outcome in present_, server_ and why_.
 * A test can then lay out a world folder, boot it to get a dump, and compare two dumps. The
 * scripts go through run_shell, whose exit status decides the answer.
 */
#include "support/game_oracle.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/tmux_session.h"   // shell_quoted

#ifndef QM_DEFAULT_GAMESERVER
#error "game_oracle.cpp needs QM_DEFAULT_GAMESERVER, the game server folder beside the repository"
#endif
#ifndef QM_GAMESERVER_BUILD
#error "game_oracle.cpp needs QM_GAMESERVER_BUILD, where the server is built in the build tree"
#endif
#ifndef QM_DEFAULT_CORPUS
#error "game_oracle.cpp needs QM_DEFAULT_CORPUS, the area corpus beside the repository"
#endif

namespace fs = std::filesystem;

namespace {

std::string from_env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Holds an exclusive lock on a file while it lives: test processes running
// side by side build the server one after the other, and the later ones
// find it built.
class file_lock {
public:
    explicit file_lock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~file_lock() {
        if (fd_ >= 0) ::close(fd_);   // releases the lock
    }
    file_lock(const file_lock&) = delete;
    file_lock& operator=(const file_lock&) = delete;

private:
    int fd_;
};

}  // namespace

int run_shell(const std::string& command, std::string* out) {
    std::FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::string text;
    char piece[4096];
    size_t n;
    while ((n = std::fread(piece, 1, sizeof piece, p)) > 0) text.append(piece, n);
    const int status = ::pclose(p);
    if (out) *out = std::move(text);
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

game_oracle::game_oracle() {
    std::error_code ec;
    folder_ = from_env("QM_GAMESERVER", QM_DEFAULT_GAMESERVER);
    const fs::path corpus = from_env("QM_CORPUS", QM_DEFAULT_CORPUS);
    // The corpus may keep the stock areas in an envy folder or be that folder itself: with /c/envy
    // present stock_ is /c/envy, otherwise /c. The error_code overloads make a missing path answer
    // false instead of throwing.
    stock_ = fs::is_directory(corpus / "envy", ec) ? (corpus / "envy").string() : corpus.string();
    if (!fs::is_regular_file(fs::path(folder_) / "build.sh", ec)) {
        why_ = "no game server at " + folder_ + " (set QM_GAMESERVER): the game oracle did not run";
        return;
    }
    if (!fs::is_regular_file(fs::path(stock_) / "midgaard.are", ec)) {
        why_ = "no stock areas at " + stock_ + " (set QM_CORPUS): the game oracle did not run";
        return;
    }
    // Set before the build, so a failed build leaves present() true and ready() false, and a test
    // can tell it from an absent server.
    present_ = true;

    const std::string out = QM_GAMESERVER_BUILD;
    file_lock lock(out + ".lock");
    std::string log;
    const int status = run_shell("bash " + shell_quoted(folder_ + "/build.sh") + " " + shell_quoted(out), &log);
    const std::string binary = out + "/src/envy";
    // ready() goes by server_ alone, so it is filled only after the script reported success and
    // the program proved executable. The lock lasts until the constructor returns and covers this
    // check too.
    if (status != 0 || ::access(binary.c_str(), X_OK) != 0) {
        why_ = "the game server did not build (it needs gcc and libcrypt-dev):\n" + log;
        return;
    }
    server_ = binary;
}

bool game_oracle::copy_stock_world(const std::string& dir) const {
    std::error_code ec;
    fs::create_directories(dir, ec);
    int files = 0;
    for (const auto& e : fs::directory_iterator(stock_, ec)) {
        if (e.path().extension() != ".are") continue;
        fs::copy_file(e.path(), fs::path(dir) / e.path().filename(), fs::copy_options::overwrite_existing, ec);
        if (ec) return false;
        ++files;
    }
    fs::copy_file(fs::path(folder_) / "AREA.LST", fs::path(dir) / "AREA.LST", fs::copy_options::overwrite_existing,
                  ec);
    // An unreadable stock folder gives an empty loop, and copying AREA.LST then overwrites ec, so
    // the file count is what reveals it.
    return files > 0 && !ec;
}

bool game_oracle::boot(const std::string& dir, const std::string& prefix, std::string* log) const {
    if (!ready()) return false;
    // Made absolute here, so the paths keep their meaning whatever folder the script works in.
    const std::string absolute_dir = fs::absolute(dir).string();
    const std::string absolute_prefix = fs::absolute(prefix).string();
    const int status = run_shell("bash " + shell_quoted(folder_ + "/boot.sh") + " " + shell_quoted(server_) + " " +
                                 shell_quoted(absolute_dir) + " " + shell_quoted(absolute_prefix));
    // Read whatever the status was, so a failed boot still shows its log; an absent file gives an
    // empty string.
    if (log) *log = slurp(absolute_prefix + ".log");
    return status == 0;
}

world_diff game_oracle::diff(const std::string& a, const std::string& b) const {
    world_diff d;
    d.status = run_shell("python3 " + shell_quoted(folder_ + "/worlddiff.py") + " " + shell_quoted(a) + " " +
                             shell_quoted(b) + " --examples 3",
                         &d.summary);
    return d;
}
