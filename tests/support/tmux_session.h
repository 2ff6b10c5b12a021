// A command running in a real terminal: a detached tmux session on a socket
// of its own, driven and read from a test.
//
//   if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
//   tmux_session t(std::string(QM_BINARY), QM_DATA_DIR);
//   ASSERT_TRUE(t.wait_for("Load an Area"));
//   t.send_keys("Up Enter");
//   ASSERT_TRUE(t.wait_exit());
//   EXPECT_EQ(t.exit_status(), 0);
//   EXPECT_NE(t.stty_after().find(" icanon"), std::string::npos);
#pragma once

#include <functional>
#include <string>
#include <vector>

// A shell word that stays one word whatever it holds (single quotes, with
// each quote inside written as '\'').
std::string shell_quoted(const std::string& s);

class tmux_session {
public:
    // True when a tmux program can be run.
    static bool available();

    // Starts `command` (a shell command line) in directory `dir` (the
    // current one when empty) in a terminal of cols x rows. After the command
    // ends, its exit status and the terminal settings it left (`stty -a`) are
    // recorded and the pane stays open, so it can still be captured.
    explicit tmux_session(const std::string& command, const std::string& dir = "",
                          int cols = 80, int rows = 25);
    ~tmux_session();
    tmux_session(const tmux_session&) = delete;
    tmux_session& operator=(const tmux_session&) = delete;

    bool started() const { return started_; }

    // Named keys as tmux knows them, separated by blanks: "Up Down Enter
    // Escape PageUp DC F1 C-c".
    void send_keys(const std::string& names);
    // Text sent as it is, byte by byte.
    void send_literal(const std::string& text);
    // The pane's contents; with `escapes`, including colour sequences.
    std::string capture(bool escapes = false);
    // Polls the pane until `text` shows (true) or the time runs out (false).
    bool wait_for(const std::string& text, int timeout_ms = 5000);
    // Polls the pane until `done` is true of its text.
    bool wait_until(const std::function<bool(const std::string& pane)>& done,
                    int timeout_ms = 5000);
    // Polls until `text` is no longer shown.
    bool wait_gone(const std::string& text, int timeout_ms = 5000);
    // Polls until the command has ended.
    bool wait_exit(int timeout_ms = 5000);
    // The command's exit status, -1 while it runs.
    int exit_status();
    // `stty -a` as it was right after the command ended ("" while it runs).
    std::string stty_after();
    void resize(int cols, int rows);

    // Runs tmux on this session's socket with the arguments; returns its
    // standard output and sets `status` to its exit status.
    std::string tmux(const std::vector<std::string>& args, int* status = nullptr);

private:
    std::string socket_;
    std::string socket_path_;
    std::string work_dir_;  // private directory for the status files
    bool started_ = false;
};
