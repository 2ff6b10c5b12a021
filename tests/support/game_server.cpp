// Building, booting and comparing with the game server's own scripts.
#include "support/game_server.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/tmux_session.h"  // shell_quoted

namespace fs = std::filesystem;

namespace {

// Runs a shell command line; returns what it wrote on standard output and
// standard error together, and sets `status` to its exit status (-1 when it
// could not be run or was stopped by a signal).
std::string run_shell(const std::string& command, int& status)
{
    status = -1;
    FILE* p = ::popen((command + " 2>&1 </dev/null").c_str(), "r");
    if (!p)
        return "";
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    const int w = ::pclose(p);
    if (w != -1 && WIFEXITED(w))
        status = WEXITSTATUS(w);
    return out;
}

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct built {
    std::optional<std::string> binary;
    std::string why;
};

built build_server()
{
    const auto dir = game_server_dir();
    if (!dir)
        return {std::nullopt, "no game server at " + game_server_default_dir()};
    const std::string out = QM_GAMESERVER_BUILD;
    // Test programs run side by side; build.sh starts by removing a stale
    // build, so only one of them may run it at a time.
    const std::string lock_path = out + ".lock";
    const int lock = ::open(lock_path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        if (lock >= 0)
            ::close(lock);
        return {std::nullopt, "cannot lock " + lock_path};
    }
    int status = -1;
    const std::string log = run_shell(shell_quoted(*dir + "/build.sh") + " " + shell_quoted(out), status);
    ::close(lock);  // releases the lock
    // The script prints the binary's path last.
    std::string last;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            last = line;
    if (status != 0 || last.empty() || ::access(last.c_str(), X_OK) != 0)
        return {std::nullopt, "the game server did not build (status " + std::to_string(status) + "):\n" + log};
    return {last, ""};
}

}  // namespace

std::string game_server_default_dir()
{
    const char* env = std::getenv("QM_GAMESERVER");
    return env && *env ? env : QM_DEFAULT_GAMESERVER;
}

std::optional<std::string> game_server_dir()
{
    const std::string dir = game_server_default_dir();
    if (fs::exists(fs::path(dir) / "build.sh") && fs::exists(fs::path(dir) / "boot.sh"))
        return dir;
    return std::nullopt;
}

std::optional<std::string> game_server_binary(std::string* why)
{
    static const built once = build_server();
    if (why)
        *why = once.why;
    return once.binary;
}

boot_result boot_world(const std::string& server, const std::string& dir)
{
    boot_result r;
    const auto scripts = game_server_dir();
    std::string out = (fs::temp_directory_path() / "qm-boot-XXXXXX").string();
    if (!scripts || !::mkdtemp(out.data())) {
        r.log = scripts ? "cannot make a folder for the dump" : "no game server at " + game_server_default_dir();
        return r;
    }
    const std::string prefix = out + "/w";
    // boot.sh starts the server from a folder of its own.
    const std::string program = fs::absolute(server).string();
    int status = -1;
    const std::string said = run_shell(shell_quoted(*scripts + "/boot.sh") + " " + shell_quoted(program) + " " +
                                           shell_quoted(dir) + " " + shell_quoted(prefix),
                                       status);
    r.ok = status == 0;
    r.world = read_file(prefix + ".world");
    r.log = read_file(prefix + ".log") + said;
    std::error_code ec;
    fs::remove_all(out, ec);
    return r;
}

int world_diff(const std::string& a_world_path, const std::string& b_world_path, std::string& output)
{
    const auto scripts = game_server_dir();
    if (!scripts) {
        output = "no game server at " + game_server_default_dir();
        return -1;
    }
    int status = -1;
    output = run_shell("python3 " + shell_quoted(*scripts + "/worlddiff.py") + " " + shell_quoted(a_world_path) +
                           " " + shell_quoted(b_world_path),
                       status);
    return status;
}
