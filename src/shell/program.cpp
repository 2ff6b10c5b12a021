// The command line: no arguments open the editor, a file name opens it with
// that area loaded, and the batch commands check, format and re-number area
// files without the full screen.
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "platform/printable.h"
#include "shell/batch.h"
#include "shell/shell.h"
#include "shell/version.h"

namespace {

constexpr const char* version_text = "quillmark " QM_VERSION;

constexpr const char* examples =
    "Examples:\n"
    "  quillmark                          open the editor\n"
    "  quillmark midgaard.are             open the editor with midgaard.are loaded\n"
    "  quillmark check *.are              report faults, exit 1 on any\n"
    "  quillmark check --refs --lists ../lists *.are\n"
    "  quillmark fmt --check *.are        name the files not in canonical form\n"
    "  quillmark fmt *.are                rewrite them in canonical form\n"
    "  quillmark renumber castle.are 12=40 13=41\n"
    "\nExit status: 0 all well, 1 a file has a problem, 2 bad usage (nothing written).\n";

// The area file the editor is to open must be one it can read; the reason
// is better told here than in a message box.
bool openable(const std::string& file) {
    struct stat st {};
    const char* why = nullptr;
    if (::stat(file.c_str(), &st) != 0)
        why = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        why = "not an ordinary file";
    if (!why) return true;
    std::fprintf(stderr, "quillmark: cannot open %s: %s\n", escape_controls(file).c_str(), why);
    return false;
}

}  // namespace

int run_program(int argc, char** argv) {
    // A write past the file-size limit (ulimit -f) would otherwise end the
    // program on the spot, with the work unsaved, a temporary file left and
    // the terminal in raw mode. Ignored, it makes the write fail with EFBIG,
    // which a save reports like any other failed write.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc <= 1) return run_quillmark();

    CLI::App app{"Quillmark: the full-screen editor for Envy 2.0 area files, and batch commands "
                 "for scripts and CI.",
                 "quillmark"};
    app.footer(examples);
    app.set_version_flag("--version", version_text, "Print the version and exit");
    app.require_subcommand(0, 1);

    std::string file;
    app.add_option("FILE.are", file, "Area file to open in the editor");

    batch_options options;
    std::vector<std::string> files;
    bool refs = false;
    bool check_only = false;
    std::string renumber_file;
    std::vector<std::string> mappings;

    auto lists_option = [&](CLI::App* command) {
        command->add_option("--lists", options.lists_dir,
                            "Read the list files from DIR instead of the current directory")
            ->option_text("DIR")
            ->check(CLI::ExistingDirectory);
    };

    CLI::App* check = app.add_subcommand(
        "check", "Load each file as the editor does; print its faults and warnings");
    check->add_option("FILE.are", files, "Area files")->required();
    check->add_flag("--refs", refs,
                    "Also warn about resets naming records the file lacks, and exits and keys "
                    "into the file's own vnum blocks that lead nowhere");
    lists_option(check);

    CLI::App* fmt = app.add_subcommand("fmt", "Rewrite each file in canonical form, in place");
    fmt->add_option("FILE.are", files, "Area files")->required();
    fmt->add_flag("--check", check_only, "Write nothing; name the files that would change");
    lists_option(fmt);

    CLI::App* renumber =
        app.add_subcommand("renumber", "Move whole vnum blocks (OLD=NEW, e.g. 12=40) and save");
    renumber->add_option("FILE.are", renumber_file, "Area file")->required();
    renumber->add_option("OLD=NEW", mappings, "Block mappings")->required();
    lists_option(renumber);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version end well; any other parse error is bad usage.
        // Its message repeats what was given, which may hold control bytes.
        std::ostringstream complaint;
        const int code = app.exit(e, std::cout, complaint);
        std::istringstream lines(complaint.str());
        for (std::string line; std::getline(lines, line);)
            std::fprintf(stderr, "%s\n", escape_controls(line).c_str());
        return code == 0 ? batch_ok : batch_bad_usage;
    }

    if (*check) return batch_check(files, refs, options);
    if (*fmt) return batch_format(files, check_only, options);
    if (*renumber) return batch_renumber(renumber_file, mappings, options);
    if (file.empty()) return run_quillmark();
    if (!openable(file)) return batch_problems;
    return run_quillmark(file);
}
