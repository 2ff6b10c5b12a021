// Driving a command in a detached tmux session.
#include "support/tmux_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// Runs a shell command in a tmux server of its own and controls it through short-lived tmux client
// processes, each started and waited for by run_program. The constructor wraps the command in a
// script that leaves the exit status and terminal settings as files in a private directory.
// Waiting is done by polling, either the captured pane or the status file. The destructor ends the
// server before it deletes that directory.
extern char** environ;

namespace {

std::string run_program(const std::vector<std::string>& argv, int* status)
{
    int out_pipe[2];
    if (pipe(out_pipe) != 0) {
        if (status)
            *status = -1;
        return "";
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child performs these actions in the order they are added, so the pipe must become
    // standard output before its original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out_pipe[0]);
    posix_spawn_file_actions_addclose(&actions, out_pipe[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns an error number instead of setting errno, and pid names a child only
    // when that number is 0.
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end before reading, or read would never see the end of the
    // output.
    close(out_pipe[1]);
    std::string out;
    if (rc == 0) {
        char buf[4096];
        ssize_t n;
        // The pipe is drained before waitpid, since a child blocked on a full pipe would never
        // exit.
        while ((n = read(out_pipe[0], buf, sizeof buf)) > 0)
            out.append(buf, static_cast<size_t>(n));
    }
    close(out_pipe[0]);
    int wstatus = 0;
    // The test of rc comes first so that waitpid is not called when no child was started.
    if (rc != 0 || waitpid(pid, &wstatus, 0) < 0) {
        if (status)
            *status = -1;
        return out;
    }
    // Death by a signal is reported as -1, which keeps it apart from every normal exit status.
    if (status)
        *status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return out;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "";
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

template <class F>
bool poll_until(int timeout_ms, F done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        // The condition is tested before the clock, so a timeout of 0 still gives it one try. The
        // limit does not interrupt a test that is already running.
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::vector<std::string> words(const std::string& s)
{
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

}  // namespace

std::string shell_quoted(const std::string& s)
{
    std::string out = "'";
    for (char c : s) {
        // Closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

bool tmux_session::available()
{
    int status = -1;
    run_program({"tmux", "-V"}, &status);
    return status == 0;
}

tmux_session::tmux_session(const std::string& command, const std::string& dir, int cols, int rows)
{
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once, and the counter separates the
    // sessions within one program.
    socket_ = "qm-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    std::string tmpl = (std::filesystem::temp_directory_path() / "qm-tmux-XXXXXX").string();
    // mkdtemp replaces the X's in place. On failure started_ stays false and work_dir_ empty, so
    // the destructor has nothing to undo.
    if (!mkdtemp(tmpl.data()))
        return;
    work_dir_ = tmpl;
    const std::string status_file = work_dir_ + "/status";
    const std::string stty_file = work_dir_ + "/stty";
    // The command runs in a subshell, so that an "exit" in it ends only the
    // command and the status is still recorded.
    std::string script = "(";
    // A failed cd ends the subshell, and 99 is then recorded as if it were the command's own
    // status.
    if (!dir.empty())
        script += "cd " + shell_quoted(dir) + " || exit 99\n";
    // The newline before the parenthesis keeps a trailing shell comment in the command from
    // swallowing it.
    script += command + "\n)\n";
    // The status is written to a temporary name first so that a reader never
    // sees half of it.
    script += "echo $? > " + shell_quoted(status_file + ".tmp") + "; stty -a > " + shell_quoted(stty_file) +
              " 2>&1; mv " + shell_quoted(status_file + ".tmp") + " " + shell_quoted(status_file) +
              "; exec sleep 3600";
    int status = -1;
    // A detached new-session returns once the session exists, so this status tells whether tmux
    // started, not how the command fared.
    tmux({"new-session", "-d", "-s", "qm", "-x", std::to_string(cols), "-y", std::to_string(rows),
          "sh", "-c", script},
         &status);
    started_ = status == 0;
    if (started_) {
        // The -L option takes only a socket name, so the server is asked for the full path, which
        // the destructor needs for unlink. The newline tmux prints after it has to go.
        socket_path_ = tmux({"display-message", "-p", "#{socket_path}"});
        while (!socket_path_.empty() && socket_path_.back() == '\n')
            socket_path_.pop_back();
    }
}

tmux_session::~tmux_session()
{
    if (started_) {
        tmux({"kill-server"});
        // The server leaves its socket file behind.
        if (!socket_path_.empty())
            unlink(socket_path_.c_str());
    }
    if (!work_dir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(work_dir_, ec);
    }
}

std::string tmux_session::tmux(const std::vector<std::string>& args, int* status)
{
    // These options belong to tmux itself and must precede the subcommand. The empty configuration
    // keeps the user's own settings from changing the test.
    std::vector<std::string> argv = {"tmux", "-L", socket_, "-f", "/dev/null"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, status);
}

void tmux_session::send_keys(const std::string& names)
{
    std::vector<std::string> args = {"send-keys", "-t", "qm"};
    for (auto& w : words(names))
        args.push_back(w);
    tmux(args);
}

void tmux_session::send_literal(const std::string& text)
{
    // With -l tmux does not look up key names, so "Enter" is typed as five letters.
    tmux({"send-keys", "-t", "qm", "-l", text});
}

std::string tmux_session::capture(bool escapes)
{
    std::vector<std::string> args = {"capture-pane", "-p", "-t", "qm"};
    if (escapes)
        args.push_back("-e");
    return tmux(args);
}

bool tmux_session::wait_for(const std::string& text, int timeout_ms)
{
    // Captured rows are separated by newlines, so text that runs across two rows is not found as
    // one piece.
    return poll_until(timeout_ms, [&] { return capture().find(text) != std::string::npos; });
}

bool tmux_session::wait_until(const std::function<bool(const std::string& pane)>& done,
                              int timeout_ms)
{
    return poll_until(timeout_ms, [&] { return done(capture()); });
}

bool tmux_session::wait_gone(const std::string& text, int timeout_ms)
{
    return poll_until(timeout_ms, [&] { return capture().find(text) == std::string::npos; });
}

bool tmux_session::wait_exit(int timeout_ms)
{
    return poll_until(timeout_ms, [&] { return exit_status() >= 0; });
}

int tmux_session::exit_status()
{
    const std::string s = read_file(work_dir_ + "/status");
    // The file appears by a rename when it is already complete, so an empty result means the
    // command has not ended. "0\n" gives 0.
    if (s.empty())
        return -1;
    return std::atoi(s.c_str());
}

std::string tmux_session::stty_after()
{
    // The script writes the settings before it renames the status file, so a known status means
    // the settings are complete.
    if (exit_status() < 0)
        return "";
    return read_file(work_dir_ + "/stty");
}

void tmux_session::resize(int cols, int rows)
{
    tmux({"resize-window", "-t", "qm", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}
