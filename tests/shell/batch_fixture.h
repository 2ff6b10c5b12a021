// What the tests of the batch commands share: running the built program as
// a subprocess in a directory of its own (or on a terminal of its own),
// reading and writing files, and a small area file in canonical form.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;


struct run_result {
    int status = -1;  // -1 when it did not exit
    int signal = 0;   // the signal that ended it
    std::string out;
    std::string err;
};

inline std::string read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void write_file(const fs::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
}

// A fresh directory, removed with everything in it at the end.
class temp_dir {
public:
    temp_dir() {
        std::string pattern = (fs::temp_directory_path() / "qm-batch-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~temp_dir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }
    // The names in the directory, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(path_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    fs::path path_;
};

// In a child process: becomes the program with `args`.
[[noreturn]] inline void exec_program(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string program = QM_BINARY;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

// Runs the program with `args` in `dir`, standard input from /dev/null;
// `in_child` (when given) runs in the child just before the program starts.
inline run_result run(const std::vector<std::string>& args, const fs::path& dir,
                      const std::function<void()>& in_child = nullptr) {
    const fs::path out_file = dir / ".out", err_file = dir / ".err";
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        int in = ::open("/dev/null", O_RDONLY);
        int out = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (in_child) in_child();
        exec_program(args);
    }
    run_result r;
    int wstatus = 0;
    if (pid > 0 && ::waitpid(pid, &wstatus, 0) == pid) {
        if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
        if (WIFSIGNALED(wstatus)) r.signal = WTERMSIG(wstatus);
    }
    r.out = read_file(out_file);
    r.err = read_file(err_file);
    fs::remove(out_file);
    fs::remove(err_file);
    return r;
}

inline std::string lines(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& i : items) s += i + "\n";
    return s;
}

inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A small area in the writer's canonical form (LF line ends): vnum block 12,
// a container whose key is object 1200, a potion with a spell, an exit to
// room 3001 of another area, a shop and a special; resets of every kind in
// the order the game runs them, with a builder's comment among them.
inline const std::string tiny_area = R"(
#AREA { 1 5} Tester  Tiny Tower~


#MOBILES
#1200
guard~
a guard~
A guard stands here.
~
He looks bored.
~
3 0 0 S
5 0 0 0d0+0 0d0+0
0 0
8 human~ 1
#1201
clerk~
a clerk~
A clerk sorts papers.
~
Ink on her fingers.
~
3 0 0 S
4 0 0 0d0+0 0d0+0
0 0
8 human~ 2
#0


#OBJECTS
#1200
key brass~
a brass key~
A brass key lies here.~
~
18 0 1
0~ 0~ 0~ 0~
1 1000 0
#1201
chest~
a chest~
A chest stands here.~
~
15 0 0
50~ 5~ 1200~ 0~
40 1000 0
#1202
potion red~
a red potion~
A red potion is here.~
~
10 0 16385
8~ cure light~ ~ ~
1 1000 0
#0


#ROOMS
#1200
The Gate~
A gate.
~
12 0 1
D0

~
~
1 1200 1201
D2

~
~
0 0 3001
S
#1201
The Hall~
A hall.
~
12 8 0
D2

~
~
1 1200 1200
S
#0


#RESETS
* The guard first, with his key
M 0 1200 1 1200  * a guard -> The Gate
E 0 1200 1 0  * a brass key
O 0 1201 1 1201  * a chest -> The Hall
P 0 1202 1 1201  * a red potion -> a chest
D 0 1200 0 1  * The Gate
M 0 1201 1 1201  * a clerk -> The Hall
S


#SHOPS
1201  10 0 0 0 0  120 80  0 23  * a clerk
0


#SPECIALS
M 1200 spec_guard  * a guard
S

#$

)";

// The same area as a builder might have typed it: a tab in the header, no
// blank lines between blocks, no reset comments.
inline std::string hand_written_tiny() {
    std::string t = tiny_area.substr(1);
    t = replaced(t, "#AREA { 1 5}", "#AREA\t{ 1 5}");
    for (const char* c : {"  * The Gate", "  * a chest -> The Hall", "  * a red potion -> a chest",
                          "  * a guard -> The Gate", "  * a brass key", "  * a clerk -> The Hall", "  * a clerk",
                          "  * a guard"})
        t = replaced(t, c, "");
    size_t at;
    while ((at = t.find("\n\n\n#")) != std::string::npos) t.erase(at, 2);
    return t;
}

inline std::string with_crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}


// Runs the program with `args` in `dir` on a terminal of its own (a pty;
// TERM=xterm), with the environment changes `env` ("NAME=value", or "NAME"
// to remove it). Standard output and error both go to the terminal, which
// turns each LF into CR LF.
inline run_result run_on_terminal(const std::vector<std::string>& args, const fs::path& dir,
                                  const std::vector<std::string>& env = {}) {
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        ::setenv("TERM", "xterm", 1);
        for (const std::string& e : env) {
            const size_t eq = e.find('=');
            if (eq == std::string::npos)
                ::unsetenv(e.c_str());
            else
                ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        exec_program(args);
    }
    run_result r;
    if (pid < 0) return r;
    char piece[4096];
    for (;;) {
        const ssize_t n = ::read(master, piece, sizeof piece);
        if (n > 0) {
            r.out.append(piece, size_t(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;   // EIO once the program has ended and closed the terminal
        }
    }
    ::close(master);
    int wstatus = 0;
    if (::waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
    return r;
}

// Copies the fifteen list files of the data folder into `dir`, so that the
// program finds every one of them there.
inline void copy_lists(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(QM_DATA_DIR))
        if (e.path().extension() == ".LST")
            fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing);
}

// The line (from 1) on which the `nth` (from 1) occurrence of `needle`
// starts in `text`; 0 when there is none.
inline long line_of(const std::string& text, const std::string& needle, int nth = 1) {
    size_t at = std::string::npos;
    for (int i = 0; i < nth; ++i) {
        at = text.find(needle, at == std::string::npos ? 0 : at + 1);
        if (at == std::string::npos) return 0;
    }
    return long(std::count(text.begin(), text.begin() + long(at), '\n')) + 1;
}

inline std::string at_line(const std::string& file, long line) { return file + ":" + std::to_string(line) + ": "; }

// The note of a check run in a folder without list files.
inline const std::string lists_from_data =
    "quillmark: note: the list files come from " QM_DATA_DIR " (the current directory has none)\n";

// The lines of an output.
inline std::vector<std::string> output_lines(const std::string& out) {
    std::vector<std::string> v;
    std::stringstream s(out);
    for (std::string l; std::getline(s, l);) v.push_back(l);
    return v;
}
