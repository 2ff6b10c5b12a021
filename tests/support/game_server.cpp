#include "support/game_server.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/tmux_session.h"   // shell_quoted

#ifndef QM_DEFAULT_GAMESERVER
#error "game_server.cpp needs QM_DEFAULT_GAMESERVER, the game server's folder"
#endif
#ifndef QM_GAMESERVER_BUILD
#error "game_server.cpp needs QM_GAMESERVER_BUILD, where the server is built"
#endif

namespace fs = std::filesystem;

namespace {

std::string file_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Holds an exclusive lock on a file for as long as it lives.
class file_lock {
public:
    explicit file_lock(const fs::path& p) : fd_(::open(p.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~file_lock() {
        if (fd_ >= 0) ::close(fd_);
    }
    file_lock(const file_lock&) = delete;
    file_lock& operator=(const file_lock&) = delete;

private:
    int fd_;
};

std::optional<std::string> build_server() {
    std::optional<fs::path> dir = game_server_dir();
    if (!dir) return std::nullopt;
    const fs::path out = QM_GAMESERVER_BUILD;
    const fs::path build_log = out.string() + ".log";
    file_lock lock(out.string() + ".lock");
    // build.sh prints the binary's path on standard output and the
    // compiler's words on standard error.
    const std::string command = shell_quoted((*dir / "build.sh").string()) + " " + shell_quoted(out.string()) +
                                " 2>" + shell_quoted(build_log.string());
    std::string printed;
    int status = -1;
    if (std::FILE* p = ::popen(command.c_str(), "r")) {
        char buf[512];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) printed.append(buf, n);
        status = ::pclose(p);
    }
    while (!printed.empty() && (printed.back() == '\n' || printed.back() == '\r')) printed.pop_back();
    if (status != 0 || printed.empty() || ::access(printed.c_str(), X_OK) != 0) {
        ADD_FAILURE() << "the game server did not build (" << command << "):\n" << file_text(build_log);
        return std::nullopt;
    }
    return fs::absolute(printed).string();
}

}  // namespace

std::optional<fs::path> game_server_dir() {
    const char* env = std::getenv("QM_GAMESERVER");
    fs::path dir = env && *env ? fs::path(env) : fs::path(QM_DEFAULT_GAMESERVER);
    std::error_code ec;
    if (!fs::is_regular_file(dir / "build.sh", ec) || !fs::is_regular_file(dir / "boot.sh", ec)) return std::nullopt;
    return fs::absolute(dir, ec);
}

std::optional<std::string> game_server_binary() {
    static const std::optional<std::string> binary = build_server();
    return binary;
}

game_boot boot_world(const std::string& server, const fs::path& area_dir) {
    game_boot b;
    std::optional<fs::path> dir = game_server_dir();
    if (!dir) return b;
    char pattern[] = "/tmp/qm_boot_XXXXXX";
    if (!::mkdtemp(pattern)) return b;
    const fs::path scratch = pattern;
    const fs::path prefix = scratch / "boot";
    // boot.sh runs the server in a folder of its own: both paths absolute.
    const std::string command = shell_quoted((*dir / "boot.sh").string()) + " " +
                                shell_quoted(fs::absolute(server).string()) + " " +
                                shell_quoted(fs::absolute(area_dir).string()) + " " +
                                shell_quoted(prefix.string()) + " </dev/null >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    b.ok = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    b.log = file_text(prefix.string() + ".log");
    if (b.ok) b.world = file_text(prefix.string() + ".world");
    std::error_code ec;
    fs::remove_all(scratch, ec);
    return b;
}

game_log parse_game_log(const std::string& log, bool booted) {
    static const std::string file_tag = "[*****] FILE: ";
    static const std::string line_tag = " LINE: ";
    static const std::string bug_tag = "[*****] BUG: ";
    game_log out;
    std::vector<game_problem> all;
    std::string pending_file;
    int pending_line = 0;
    std::istringstream in(log);
    for (std::string text; std::getline(in, text);) {
        if (text.empty()) continue;
        if (text.starts_with(file_tag)) {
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
            game_problem& last = all.back();
            if (!last.more.empty()) last.more += '\n';
            last.more += p.message;
            continue;
        }
        all.push_back(std::move(p));
    }
    if (!booted && !all.empty()) {
        out.fatal = std::move(all.back());
        all.pop_back();
    }
    out.bugs = std::move(all);
    return out;
}
