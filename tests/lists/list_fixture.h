// A temporary working directory for list-file tests: created and entered on
// construction, left and removed on destruction.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/screen.h"

class temp_dir {
public:
    temp_dir() {
        char pattern[] = "/tmp/qm_lists_XXXXXX";
        char* made = ::mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        path_ = made ? made : "";
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~temp_dir() {
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;

    // Writes `content` byte for byte.
    void write(const std::string& name, const std::string& content) const {
        std::ofstream f(path_ / name, std::ios::binary);
        f << content;
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path old_;
};

// Result of running code in a child process on the headless backend.
struct child_result {
    int exit_status = -1;   // -1 when the child did not exit normally
    std::string output;     // what the child wrote to standard output
    int paused = 0;         // seconds it paused
};

namespace child_detail {
inline int pipe_fd = -1;
inline void report() {
    std::string text = std::to_string(headless_paused_seconds()) + "\n" + headless_output();
    ssize_t ignored = ::write(pipe_fd, text.data(), text.size());
    (void)ignored;
}
}  // namespace child_detail

// Runs `body` in a forked child with a fresh headless screen. Whether the
// child returns or the program ends it (exit status 1 of a fatal report),
// its captured output and pause count come back to the parent.
inline child_result run_in_child(const std::function<void()>& body) {
    int fds[2];
    child_result r;
    if (::pipe(fds) != 0) return r;
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        child_detail::pipe_fd = fds[1];
        headless_start();
        std::atexit(child_detail::report);
        body();
        std::exit(0);
    }
    ::close(fds[1]);
    std::string all;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) all.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) r.exit_status = WEXITSTATUS(status);
    size_t nl = all.find('\n');
    if (nl != std::string::npos) {
        r.paused = std::atoi(all.substr(0, nl).c_str());
        r.output = all.substr(nl + 1);
    }
    return r;
}
