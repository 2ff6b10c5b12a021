// The installed program: `cmake --install` into a temporary prefix, the
// binary run from a folder that holds nothing but an area file, and the
// Debian package that cpack makes of the same files, checked by lintian.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/version.h"
#include "support/tmux_session.h"

namespace fs = std::filesystem;

namespace {

// The list files in the order the start-up check reads them.
const std::vector<std::string> list_files = {
    "ACTIONS.LST",  "AFFECTS.LST",  "APPLIES.LST",  "DOORS.LST",  "DAMTYPES.LST",
    "ITYPES.LST",   "LIQTYPES.LST", "OBJFLAGS.LST", "RFLAGS.LST", "SECTORS.LST",
    "WEARLOC.LST",  "WEARFLAG.LST", "SPECFUNS.LST", "RACES.LST",  "SPELLS.LST",
};

struct command_result {
    int status = -1;  // exit status; -1 when it did not exit normally
    std::string out;  // standard output
};

// Runs a shell command line, standard input from /dev/null.
command_result run(const std::string& command) {
    command_result r;
    FILE* p = ::popen((command + " </dev/null").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int status = ::pclose(p);
    if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
    return r;
}

struct temp_dir {
    fs::path path;
    temp_dir() {
        char tmpl[] = "/tmp/qm_install_XXXXXX";
        if (::mkdtemp(tmpl)) path = fs::canonical(tmpl);
    }
    ~temp_dir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name, std::ios::binary) << text;
    }
};

// The documentation files under share/, the same in the prefix and the package.
const std::vector<std::string> doc_files = {
    "share/man/man1/quillmark.1.gz",
    "share/doc/quillmark/changelog.gz",
    "share/doc/quillmark/copyright",
};

// The text of a gzipped file, or "" when it cannot be read.
std::string gunzipped(const fs::path& file) { return run("gzip -dc " + shell_quoted(file.string())).out; }

// Installs the build tree into a fresh prefix.
struct installed {
    temp_dir prefix;
    command_result result;
    installed() {
        result = run(shell_quoted(QM_CMAKE) + " --install " + shell_quoted(QM_BUILD_DIR) + " --prefix " +
                     shell_quoted(prefix.path.string()) + " 2>&1");
    }
    fs::path binary() const { return prefix.path / "bin" / "quillmark"; }
    fs::path data() const { return prefix.path / "share" / "quillmark"; }
};

// An area folder as a builder has it: the demo area and nothing else.
struct area_folder : temp_dir {
    explicit area_folder(const installed& from) {
        fs::copy_file(from.data() / "demo.are", path / "demo.are");
    }
};

// The installed binary run in `dir` without a terminal: it checks its list
// files, then refuses to start the screen. `timeout` keeps a program that
// did start from holding the test up.
command_result run_installed(const installed& inst, const fs::path& dir) {
    return run("cd " + shell_quoted(dir.string()) + " && timeout 20 " + shell_quoted(inst.binary().string()) +
               " 2>/dev/null");
}

}  // namespace

TEST(install, puts_the_program_its_data_and_its_manual_under_the_prefix) {
    installed inst;
    ASSERT_EQ(inst.result.status, 0) << inst.result.out;
    EXPECT_EQ(::access(inst.binary().c_str(), X_OK), 0) << inst.binary();
    for (const auto& f : list_files) EXPECT_TRUE(fs::is_regular_file(inst.data() / f)) << f;
    EXPECT_TRUE(fs::is_regular_file(inst.data() / "demo.are"));
    for (const auto& f : doc_files) EXPECT_TRUE(fs::is_regular_file(inst.prefix.path / f)) << f;
    // The manual page carries the version the program reports.
    EXPECT_NE(gunzipped(inst.prefix.path / "share/man/man1/quillmark.1.gz").find("\"quillmark " QM_VERSION "\""),
              std::string::npos);
    command_result version = run(shell_quoted(inst.binary().string()) + " --version");
    EXPECT_EQ(version.out, "quillmark " QM_VERSION "\n");
    // The shipped list files arrive as they are in the source tree.
    for (const auto& f : list_files) {
        std::ifstream a(inst.data() / f, std::ios::binary), b(fs::path(QM_DATA_DIR) / f, std::ios::binary);
        std::stringstream sa, sb;
        sa << a.rdbuf();
        sb << b.rdbuf();
        EXPECT_EQ(sa.str(), sb.str()) << f;
    }
}

TEST(install, an_area_folder_without_list_files_uses_the_installed_ones) {
    installed inst;
    ASSERT_EQ(inst.result.status, 0) << inst.result.out;
    area_folder dir(inst);
    std::string expected;
    for (const auto& f : list_files)
        expected += "Checking file: " + f + " from " + inst.data().string() + "\n";
    command_result r = run_installed(inst, dir.path);
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.out.find("Could not open file"), std::string::npos);
}

// A builder's own list file, whatever the case of its name, is read in
// place of the installed one; only the files the folder lacks come from the
// data directory.
TEST(install, a_list_file_in_the_area_folder_wins) {
    installed inst;
    ASSERT_EQ(inst.result.status, 0) << inst.result.out;
    const std::string from = " from " + inst.data().string() + "\n";
    {
        area_folder dir(inst);
        dir.write("sectors.lst", "inside~ 0\ncity~ 1\nswamp~ 2\nEND~\n");
        std::string expected;
        for (const auto& f : list_files)
            expected += "Checking file: " + f + (f == "SECTORS.LST" ? "\n" : from);
        EXPECT_EQ(run_installed(inst, dir.path).out, expected);
    }
    {
        // A faulty file of the folder is not passed over for the good
        // installed one: the check stops on it.
        area_folder dir(inst);
        dir.write("Actions.Lst", "Sentinel~ 2\nWimpy~ lots\nEND~\n");
        command_result r = run_installed(inst, dir.path);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "Checking file: ACTIONS.LST\nFlag Value Expected\nLine #1\n\n");
    }
}

// In a real terminal: the walk-through of the demo area, loaded from a
// folder without list files, names the room's flags and sector from the
// installed lists.
TEST(install, the_installed_editor_shows_names_from_the_installed_lists) {
    if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
    installed inst;
    ASSERT_EQ(inst.result.status, 0) << inst.result.out;
    area_folder dir(inst);
    tmux_session t(shell_quoted(inst.binary().string()), dir.path.string());
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.wait_for("Load an Area")) << t.capture();
    t.send_keys("Down Enter");
    ASSERT_TRUE(t.wait_for("demo.are")) << t.capture();
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("Walk-Through Mode")) << t.capture();
    t.send_keys("Down Down Down Enter");
    ASSERT_TRUE(t.wait_for("[4200] The Gatehouse [INDOORS] <inside>")) << t.capture();
    EXPECT_EQ(t.capture().find("couldn't be opened"), std::string::npos) << t.capture();
    t.send_literal("quit\r");
    ASSERT_TRUE(t.wait_for("Load an Area")) << t.capture();
    t.send_keys("Down Down Enter");  // from Walk-Through Mode to Exit
    ASSERT_TRUE(t.wait_for("Save Current Area First")) << t.capture();
    t.send_keys("n");
    ASSERT_TRUE(t.wait_exit()) << t.capture();
    EXPECT_EQ(t.exit_status(), 0);
}

namespace {

// The Debian package of the build tree, made by cpack in a folder of its own.
struct debian_package {
    temp_dir out;
    std::string deb;  // its path; "" when cpack failed
    command_result made;
    debian_package() {
        made = run("cd " + shell_quoted(QM_BUILD_DIR) + " && " + shell_quoted(QM_CPACK) + " -G DEB -B " +
                   shell_quoted(out.path.string()) + " 2>&1");
        if (made.status != 0) return;
        for (const auto& e : fs::directory_iterator(out.path))
            if (e.path().extension() == ".deb") deb = e.path().string();
    }
};

}  // namespace

TEST(install, the_debian_package_holds_the_same_files_and_names_its_libraries) {
    if (run("command -v dpkg-deb >/dev/null").status != 0) GTEST_SKIP() << "dpkg-deb is missing";
    debian_package package;
    ASSERT_FALSE(package.deb.empty()) << package.made.out;
    const std::string& deb = package.deb;

    // File list: "./usr/bin/quillmark" and so on, one per line, as the
    // last field of `dpkg-deb -c`.
    command_result listing = run("dpkg-deb -c " + shell_quoted(deb));
    ASSERT_EQ(listing.status, 0);
    std::set<std::string> files;
    std::istringstream lines(listing.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == 'd') continue;  // directories
        files.insert(line.substr(line.rfind(' ') + 1));
    }
    std::set<std::string> expected = {"./usr/bin/quillmark", "./usr/share/quillmark/demo.are"};
    for (const auto& f : list_files) expected.insert("./usr/share/quillmark/" + f);
    for (const auto& f : doc_files) expected.insert("./usr/" + f);
    EXPECT_EQ(files, expected) << listing.out;

    // One version: the package's is the program's, and the changelog's
    // newest entry is for it.
    EXPECT_EQ(run("dpkg-deb -f " + shell_quoted(deb) + " Version").out, QM_VERSION "\n");
    EXPECT_EQ(run("dpkg-deb -f " + shell_quoted(deb) + " Section").out, "editors\n");

    command_result depends = run("dpkg-deb -f " + shell_quoted(deb) + " Depends");
    ASSERT_EQ(depends.status, 0);
    for (const char* lib : {"libncursesw6", "libc6", "libstdc++6"})
        EXPECT_NE(depends.out.find(lib), std::string::npos) << lib << " in: " << depends.out;

    // The packaged program, unpacked as it would be under /, finds the
    // packaged list files from an area folder.
    temp_dir root;
    ASSERT_EQ(run("dpkg-deb -x " + shell_quoted(deb) + " " + shell_quoted(root.path.string())).status, 0);
    temp_dir folder;
    fs::copy_file(root.path / "usr/share/quillmark/demo.are", folder.path / "demo.are");
    command_result r = run("cd " + shell_quoted(folder.path.string()) + " && timeout 20 " +
                           shell_quoted((root.path / "usr/bin/quillmark").string()) + " 2>/dev/null");
    std::string check;
    for (const auto& f : list_files)
        check += "Checking file: " + f + " from " + (root.path / "usr/share/quillmark").string() + "\n";
    EXPECT_EQ(r.out, check);
    EXPECT_EQ(gunzipped(root.path / "usr/share/doc/quillmark/changelog.gz").rfind("quillmark (" QM_VERSION ") ", 0),
              0u);
    EXPECT_EQ(run(shell_quoted((root.path / "usr/bin/quillmark").string()) + " --version").out,
              "quillmark " QM_VERSION "\n");
}

// Debian's package checker finds no error and no warning (informational
// and pedantic notes may stay). The manual page, the changelog and the
// copyright file, the section and the hardening of the binary are among
// what it looks at.
TEST(install, lintian_finds_no_error_or_warning_in_the_debian_package) {
    if (run("command -v lintian >/dev/null").status != 0) GTEST_SKIP() << "lintian is not installed";
    debian_package package;
    ASSERT_FALSE(package.deb.empty()) << package.made.out;
    // One line per finding, "E: quillmark: tag [where]"; lintian itself
    // may add a line about running as root, which is no finding.
    command_result r =
        run("lintian --fail-on error,warning --display-level '>=warning' " + shell_quoted(package.deb) + " 2>&1");
    std::string findings;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0) findings += line + "\n";
    EXPECT_EQ(findings, "") << r.out;
    EXPECT_EQ(r.status, 0) << r.out;
}

namespace {

// The installed manual's source with roff's escaped hyphens as plain ones.
std::string manual_text(const installed& inst) {
    std::string text = gunzipped(inst.prefix.path / "share/man/man1/quillmark.1.gz"), out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '-') continue;
        out += text[i];
    }
    return out;
}

// The options ("--refs") and command names that a usage text offers: the
// first word of each line under "Options:" and "Commands:" (or "Subcommands:").
std::vector<std::string> offered(const std::string& usage) {
    std::vector<std::string> words;
    std::istringstream lines(usage);
    bool in_list = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == "Options:" || line == "Commands:" || line == "Subcommands:") {
            in_list = true;
            continue;
        }
        if (line.empty() || line[0] != ' ') {
            in_list = false;
            continue;
        }
        if (!in_list) continue;
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        // "-h,--help" names one option twice.
        std::istringstream names(first);
        for (std::string name; std::getline(names, name, ',');) words.push_back(name);
    }
    return words;
}

}  // namespace

TEST(install, the_manual_formats_cleanly) {
    if (run("command -v groff >/dev/null").status != 0) GTEST_SKIP() << "groff is missing";
    installed inst;
    ASSERT_EQ(inst.result.status, 0) << inst.result.out;
    fs::path page = inst.prefix.path / "share/man/man1/quillmark.1.gz";
    ASSERT_NE(gunzipped(page), "");
    command_result r = run("gzip -dc " + shell_quoted(page.string()) + " | groff -man -ww -z -Tutf8 2>&1");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

// Every command and option the program's usage offers is in its manual.
TEST(install, the_manual_covers_every_command_and_option) {
    installed inst;
    ASSERT_EQ(inst.result.status, 0) << inst.result.out;
    const std::string manual = manual_text(inst);
    const std::string binary = shell_quoted(inst.binary().string());
    command_result top = run(binary + " --help");
    ASSERT_EQ(top.status, 0) << top.out;
    std::vector<std::string> words = offered(top.out);
    std::vector<std::string> commands;
    for (const auto& w : words)
        if (w[0] != '-') commands.push_back(w);
    ASSERT_FALSE(commands.empty()) << top.out;
    for (const auto& c : commands) {
        command_result usage = run(binary + " " + c + " --help");
        ASSERT_EQ(usage.status, 0) << c << ":\n" << usage.out;
        for (const auto& w : offered(usage.out)) words.push_back(w);
    }
    for (const auto& w : words)
        EXPECT_NE(manual.find(w), std::string::npos) << w << " is not in the manual";
}
