// Driving the built program in a real terminal as a builder would: a private
// tmux server at 80x25, a scratch directory with the shipped list files, and
// steps that send keys and then wait until the screen shows what the step
// should lead to. Waiting for the screen instead of sleeping keeps a run fast
// on a quick machine and sound on a slow one.
#pragma once

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/tmux_session.h"

namespace e2e {

inline std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// True when `quillmark check --world` finds an error in the world of the
// folder: then a save in the editor there ends with the message box that
// says the game would refuse the area.
inline bool world_has_error(const std::string& dir) {
    const std::string command = "cd '" + dir + "' && '" + std::string(QM_BINARY) + "' check --world -q . 2>/dev/null";
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return false;
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
    ::pclose(out);
    return text.find(": error: ") != std::string::npos;
}

inline std::vector<std::string> rows_of(const std::string& pane) {
    std::vector<std::string> rows;
    std::istringstream in(pane);
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
}

// True when one row of the pane holds `label` and, after it, `value`.
inline bool row_shows(const std::string& pane, const std::string& label, const std::string& value) {
    for (const std::string& row : rows_of(pane)) {
        const size_t at = row.find(label);
        if (at != std::string::npos && row.find(value, at + label.size()) != std::string::npos)
            return true;
    }
    return false;
}

// A fresh directory holding the shipped list files, as a builder's would.
class scratch_dir {
public:
    scratch_dir() {
        char pattern[] = "/tmp/qm_e2e_XXXXXX";
        if (::mkdtemp(pattern)) path_ = pattern;
        for (const auto& e : std::filesystem::directory_iterator(QM_DATA_DIR))
            if (e.path().extension() == ".LST")
                std::filesystem::copy_file(e.path(), path_ / e.path().filename());
    }
    ~scratch_dir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;
    std::string str() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// One run of the program. Each step sends its keys and waits for its sign on
// the screen; a step that does not come out names itself and shows the pane.
class run {
public:
    explicit run(const std::string& dir) : t_(std::string(QM_BINARY), dir) {}

    tmux_session& term() { return t_; }

    // How long one step may take before it counts as failed.
    static constexpr int step_ms = 10000;

    // tmux key names ("Down Enter"; none to only wait), then `shown` must
    // appear.
    ::testing::AssertionResult keys(const std::string& names, const std::string& shown) {
        send(names);
        return wait(names + " -> " + shown,
                    [&](const std::string& p) { return p.find(shown) != std::string::npos; });
    }
    // tmux key names, then a row must show `label` followed by `value`.
    ::testing::AssertionResult keys(const std::string& names, const std::string& label,
                                    const std::string& value) {
        send(names);
        return wait(names + " -> " + label + value,
                    [&](const std::string& p) { return row_shows(p, label, value); });
    }
    // tmux key names, then `text` must be gone from the screen.
    ::testing::AssertionResult keys_until_gone(const std::string& names, const std::string& text) {
        send(names);
        return wait(names + " (until '" + text + "' is gone)",
                    [&](const std::string& p) { return p.find(text) == std::string::npos; });
    }
    // A field's hot key, the text typed into the editor it opens, and Esc:
    // the form must then show `label` followed by the text.
    ::testing::AssertionResult edit_text(const std::string& key, const std::string& editor_title,
                                         const std::string& text, const std::string& label) {
        ::testing::AssertionResult opened = keys(key, "Editting " + editor_title + "...");
        if (!opened) return opened;
        t_.send_literal(text);
        t_.send_keys("Escape");
        return wait("editing " + editor_title, [&](const std::string& p) {
            return p.find("Editting " + editor_title) == std::string::npos && row_shows(p, label, text);
        });
    }
    ::testing::AssertionResult wait(const std::string& step,
                                    const std::function<bool(const std::string&)>& done) {
        if (t_.wait_until(done, step_ms)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "step '" << step << "' did not come out; the screen:\n"
                                             << t_.capture();
    }

private:
    // No keys at all only waits.
    void send(const std::string& names) {
        if (!names.empty()) t_.send_keys(names);
    }

    tmux_session t_;
};

inline std::string corpus_dir() {
    const char* env = ::getenv("QM_CORPUS");
    return std::string(env && *env ? env : QM_DEFAULT_CORPUS) + "/envy";
}

}  // namespace e2e
