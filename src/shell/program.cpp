// The command line: `quillmark COMMAND [OPTIONS] FILE...` runs a batch
// command, no arguments open the editor, and a file name opens it with that
// area loaded. Every message starts with "quillmark:" (or the name of the
// file it is about) and goes to standard error; help and version go to
// standard output.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "platform/printable.h"
#include "shell/batch.h"
#include "shell/problems.h"
#include "shell/shell.h"
#include "shell/suggest.h"
#include "shell/version.h"

namespace {

// QM_VERSION has to expand to a string literal, since the two are joined at compile time; the
// newline is added where --version prints it.
constexpr const char* version_text = "quillmark " QM_VERSION;

// A summary serves twice: as the line in the general help and, with a full stop added by
// command_parser, as the description in the command's own help. That is why the summaries end
// without one.
struct command_info {
    const char* name;
    const char* summary;
};
// The order here is the order in the general help. A new entry also needs a branch in
// command_parser and one in run_command: without them it would get the parser of help and then run
// as check. command_list needs the name as well.
constexpr command_info commands[] = {
    {"check", "Load each file as the editor does; report its faults and warnings"},
    {"fmt", "Rewrite each file in canonical form, in place"},
    {"renumber", "Move whole vnum blocks (OLD=NEW, e.g. 12=40) and save"},
    {"map", "Draw the rooms of an area, laid out by their exits, as an SVG atlas"},
    {"help", "Show the help of a command"},
};

// The match is exact and case counts, so "Check" gives null. The pointer leads into the static
// table and stays valid for the whole run.
const command_info* find_command(const std::string& name) {
    for (const command_info& c : commands)
        if (name == c.name) return &c;
    return nullptr;
}

std::vector<std::string> command_names() {
    std::vector<std::string> names;
    for (const command_info& c : commands) names.push_back(c.name);
    return names;
}

// Written out by hand and not built from `commands`, so a change to the table must be repeated
// here or the messages and the help of help will list the wrong commands.
const std::string command_list = "check, fmt, renumber, map, help";

// The whole message is escaped because callers quote words from the command line in it. The
// newline stands in the format string, outside the escaped text, so it still ends the line.
void complain(const std::string& message) {
    std::fprintf(stderr, "%s\n", escape_controls("quillmark: " + message).c_str());
}

std::string global_help() {
    std::string s =
        "Usage: quillmark COMMAND [OPTIONS] FILE...\n"
        "       quillmark [FILE.are]\n"
        "\n"
        "Quillmark: the full-screen editor for Envy 2.0 area files, and batch commands\n"
        "for scripts and CI. Without a command it opens the editor, with FILE.are loaded.\n"
        "\n"
        "Commands:\n";
    for (const command_info& c : commands) {
        std::string name = c.name;
        // Pads the name to a fixed column: "check" gets six spaces, "renumber" three. resize also
        // cuts, so a name longer than 11 characters would lose its end here and the number would
        // have to grow.
        name.resize(11, ' ');
        s += "  " + name + c.summary + "\n";
    }
    s += "\n"
         "Options:\n"
         "  -h,--help    Print this help and exit\n"
         "  --version    Print the version and exit\n"
         "\n"
         "Examples:\n"
         "  quillmark                          open the editor\n"
         "  quillmark midgaard.are             open the editor with midgaard.are loaded\n"
         "  quillmark check                    check the area files of this folder\n"
         "  quillmark check --refs *.are       also warn about references the files lack\n"
         "  quillmark check --world            check this folder's areas as the game boots them\n"
         "  quillmark fmt --check *.are        name the files not in canonical form\n"
         "  quillmark fmt *.are                rewrite them in canonical form\n"
         "  quillmark renumber castle.are 12=40 13=41\n"
         "  quillmark map castle.are -o castle.svg\n"
         "                                     the atlas of castle.are, for a browser\n"
         "  quillmark help check               the options and examples of check\n"
         "\n"
         "Exit status: 0 all well, 1 a file has a problem, 2 bad usage (nothing written).\n";
    return s;
}

// Help of one command: its usage line first, then what CLI11 lists, then
// its own examples.
class command_formatter : public CLI::Formatter {
public:
    // `usage` comes without the leading "Usage: ", which make_help puts in front. A second usage
    // line must bring its own indentation, as the one of check does.
    explicit command_formatter(std::string usage) : usage_(std::move(usage)) { column_width(24); }
    // The unnamed string is the name CLI11 passes in; it is not needed, as usage_ already spells
    // out the command.
    std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode mode) const override {
        std::string out = "Usage: " + usage_ + "\n\n" + make_description(app);
        out += make_positionals(app);
        out += make_groups(app, mode);
        out += "\n" + make_footer(app);
        return out;
    }

private:
    std::string usage_;
};

// Built at run time, unlike the constant footers of the other commands, because the list of ids is
// read from problem_kinds(); a new check id shows up in the help without an edit here.
std::string check_footer() {
    std::string s =
        "Examples:\n"
        "  quillmark check castle.are         the faults and warnings of one file\n"
        "  quillmark check                    every area file of this folder\n"
        "  quillmark check --refs areas/      also references the files lack\n"
        "  quillmark check --world            the area set of this folder as the game boots it:\n"
        "                                     the files of its AREA.LST, in its order\n"
        "  quillmark check --world ../area/AREA.LST\n"
        "  quillmark check --quiet --werror *.are\n"
        "                                     errors only; a warning fails too\n"
        "  quillmark check --format github --ignore unknown-spell .\n"
        "                                     annotations for a GitHub workflow\n"
        "  quillmark check --format json . > problems.json\n"
        "\n"
        "Each problem is a line FILE:LINE: error|warning: MESSAGE [ID] (FILE: when the\n"
        "line is not known). A summary line goes to standard error. With --world, what\n"
        "stops the game's boot is an error, what it logs and the builder's traps are\n"
        "warnings, and a note says where the game stops first. The ids:\n";
    // One more than the longest id, so at least one space follows every id. The ids of other
    // commands are measured too, so the column can be wider than the listed ones need: with a
    // longest id of 16 the width is 17, and "unknown-spell" (13) gets four spaces.
    size_t width = 0;
    for (const problem_kind& k : problem_kinds()) width = std::max(width, std::strlen(k.id) + 1);
    for (const problem_kind& k : problem_kinds()) {
        // run_command applies the same test to decide what --ignore accepts, so the ids listed
        // here and the ids accepted there agree. Change both together.
        if (std::strcmp(k.command, "check") != 0) continue;
        std::string id = k.id;
        id.resize(width, ' ');
        // Both severity words are padded to nine characters, which keeps the meanings in one
        // column.
        s += "  " + id + (k.level == severity::error ? "error    " : "warning  ") + k.meaning + "\n";
    }
    s += "\nExit status: 0 no error (warnings alone included), 1 an error (a warning too\n"
         "with --werror), 2 bad usage.\n";
    return s;
}

constexpr const char* fmt_footer =
    "Examples:\n"
    "  quillmark fmt castle.are           rewrite castle.are in canonical form\n"
    "  quillmark fmt --check *.are        name the files not in canonical form\n"
    "  quillmark fmt --diff castle.are    show what fmt would change\n"
    "  quillmark fmt --diff *.are > fmt.patch && patch -p0 < fmt.patch\n"
    "\n"
    "Each file rewritten is named (FILE: reformatted); a file already in canonical\n"
    "form is not touched. With --diff, standard output gets only the diff.\n"
    "\n"
    "Exit status: 0 all well, 1 a file cannot be read or saved, or with --check or\n"
    "--diff would change, 2 bad usage.\n";

constexpr const char* renumber_footer =
    "Examples:\n"
    "  quillmark renumber castle.are 82=120    vnums 8200-8299 become 12000-12099\n"
    "  quillmark renumber tower.are 12=13 13=12\n"
    "                                          two blocks trade places\n"
    "\n"
    "Every vnum of a block and every reference to one moves with it.\n"
    "\n"
    "Exit status: 0 saved, 1 the file cannot be read or saved, 2 bad usage or a\n"
    "refused re-numbering (nothing written).\n";

constexpr const char* map_footer =
    "Examples:\n"
    "  quillmark map castle.are -o castle.svg\n"
    "                                     the atlas of castle.are, for a browser\n"
    "  quillmark map midgaard.are --room 3001 > midgaard.svg\n"
    "                                     laid out from the temple\n"
    "\n"
    "The atlas lays the rooms out as the editor's map does: one panel per level,\n"
    "each room with its vnum and title, lines for exits, marks for doors (+ open,\n"
    "# closed, = locked), exits to other areas as stubs labelled (VNUM), and rooms\n"
    "whose exits disagree (one-way, back elsewhere, misplaced) in red. With -o the\n"
    "file is written as a save writes it: whole, or not at all.\n"
    "\n"
    "Exit status: 0 written, 1 the file cannot be read or the atlas not written,\n"
    "2 bad usage, or a --room that is no room of the file (nothing written).\n";

constexpr const char* help_footer =
    "Examples:\n"
    "  quillmark help                     the commands\n"
    "  quillmark help check               the options, examples and problem ids of check\n";

// The options a command takes, filled in by its parser.
struct command_request {
    // Only the members that belong to the parsed command are filled; the rest keep their defaults.
    // Command and report options that CLI11 can store directly are bound straight into these
    // structs.
    check_options check;
    format_options format;
    batch_options renumber;
    map_options map;
    std::vector<std::string> files;
    // For the commands that take exactly one area file, renumber and map; check and fmt collect
    // theirs in `files`.
    std::string file;
    std::vector<std::string> mappings;
    // Kept as the word given and turned into an output_format by run_command, which also refuses
    // unknown words. The default makes a check without --format print text.
    std::string output = "text";
    // Held apart from the report options until run_command has compared each id with the known
    // ones.
    std::vector<std::string> ignored;
    std::string topic;
};

// Binds each option to a field of `r` by reference: parsing writes there, so `r` must outlive the
// parser and stay where it is. `name` must be in the table, since the result of find_command is
// used without a test for null.
std::unique_ptr<CLI::App> command_parser(const std::string& name, command_request& r) {
    const command_info* info = find_command(name);
    auto app = std::make_unique<CLI::App>(std::string(info->summary) + ".", "quillmark " + name);
    app->set_help_flag("-h,--help", "Print this help and exit");
    // Words that fit no option or positional are kept for remaining() instead of ending the parse
    // with CLI11's own error. run_command depends on this to suggest the nearest option.
    app->allow_extras();
    // Shared by check, fmt, renumber and map, each passing the field of its own options. A DIR
    // that is not an existing directory fails in the parse, so the command never starts.
    auto lists_option = [&](std::string& dir) {
        app->add_option("--lists", dir, "Read the list files from DIR instead of the current directory")
            ->option_text("DIR")
            ->check(CLI::ExistingDirectory);
    };
    if (name == "check") {
        app->formatter(std::make_shared<command_formatter>(
            "quillmark check [OPTIONS] [FILE.are | DIR]...\n       quillmark check --world [OPTIONS] [DIR | AREA.LST]"));
        app->footer(check_footer());
        // Not required, unlike the files of fmt: when none is given the list stays empty and
        // run_command puts in the current folder.
        app->add_option("FILE.are | DIR", r.files,
                        "Area files, and folders whose area files to check (default: the current folder)")
            ->type_name("");
        app->add_flag("--refs", r.check.refs,
                      "Also warn about resets naming records the files lack, and exits and keys into the "
                      "files' own vnum blocks that lead nowhere");
        app->add_flag("--world", r.check.world,
                      "Check the area set of a folder (default: this one) or of its AREA.LST as the game boots it: "
                      "what stops the boot, what it logs, and the builder's traps");
        app->add_flag("-q,--quiet", r.check.report.quiet, "Print errors only: no warning, note or summary");
        app->add_flag("--werror", r.check.report.warnings_are_errors, "Report every warning as an error");
        // The comma delimiter splits ID,ID into two entries. allow_extra_args(false) limits each
        // --ignore to one argument; otherwise a list option goes on taking words, and in `--ignore
        // unknown-spell .` the folder "." would be read as a second id.
        app->add_option("--ignore", r.ignored, "Leave out the problems of this id (repeatable, or ID,ID)")
            ->option_text("ID")
            ->delimiter(',')
            ->allow_extra_args(false);
        app->add_option("--format", r.output,
                        "text (FILE:LINE: ...), json (an array of objects) or github (workflow annotations)")
            ->option_text("FORMAT");
        lists_option(r.check.lists_dir);
    } else if (name == "fmt") {
        app->formatter(std::make_shared<command_formatter>("quillmark fmt [OPTIONS] FILE.are | DIR..."));
        app->footer(fmt_footer);
        app->add_option("FILE.are | DIR", r.files, "Area files, and folders whose area files to format")
            ->type_name("")
            ->required();
        app->add_flag("--check", r.format.check_only, "Write nothing; name the files that would change");
        app->add_flag("--diff", r.format.diff, "Write nothing; print a unified diff of each change");
        lists_option(r.format.lists_dir);
    } else if (name == "renumber") {
        app->formatter(std::make_shared<command_formatter>("quillmark renumber [OPTIONS] FILE.are OLD=NEW..."));
        app->footer(renumber_footer);
        // CLI11 fills positionals in the order they are added, so the file must come before the
        // mappings. In `renumber castle.are 12=40 13=41` the first word goes to r.file and the
        // other two to r.mappings.
        app->add_option("FILE.are", r.file, "Area file")->type_name("")->required();
        app->add_option("OLD=NEW", r.mappings, "Block mappings: block OLD becomes block NEW")
            ->type_name("")
            ->required();
        lists_option(r.renumber.lists_dir);
    } else if (name == "map") {
        app->formatter(std::make_shared<command_formatter>("quillmark map [OPTIONS] FILE.are"));
        app->footer(map_footer);
        app->add_option("FILE.are", r.file, "Area file")->type_name("")->required();
        app->add_option("-o,--output", r.map.output,
                        "Write the SVG to this file (atomically) instead of standard output")
            ->option_text("OUT.svg");
        // The number alone does not show whether the option was given; run_command asks the parser
        // for that and sets room_given.
        app->add_option("--room", r.map.room, "Lay the atlas out from this room (default: the lowest vnum)")
            ->option_text("VNUM");
        lists_option(r.map.lists_dir);
    } else {
        // Reached for help, and for any name that has no branch above.
        app->formatter(std::make_shared<command_formatter>("quillmark help [COMMAND]"));
        app->footer(help_footer);
        app->add_option("COMMAND", r.topic, "The command to tell about (" + command_list + ")")->type_name("");
    }
    return app;
}

// The long options of a parser, for suggestions.
std::vector<std::string> option_names(const CLI::App& app) {
    std::vector<std::string> names;
    // CLI11 stores long names without their dashes, so they are put back to compare like with
    // like. Positionals have no long name and add nothing.
    for (const CLI::Option* o : app.get_options())
        for (const std::string& l : o->get_lnames()) names.push_back("--" + l);
    return names;
}

// Words a builder may try for a command, for the suggestion only.
constexpr std::pair<const char*, const char*> command_words[] = {
    {"format", "fmt"}, {"lint", "check"}, {"validate", "check"}, {"verify", "check"}};

// The command a mistyped word most likely meant; empty when none is near.
std::string meant_command(const std::string& word) {
    // The aliases compete with the real names. If "lint" is the nearest word, the loop below turns
    // it into "check", so an alias is never shown to the user.
    std::vector<std::string> candidates = command_names();
    for (const auto& [alias, command] : command_words) candidates.push_back(alias);
    const std::string near = nearest_word(word, candidates);
    for (const auto& [alias, command] : command_words)
        if (near == alias) return command;
    // Here `near` is a real command name, or empty when nothing came close; callers test for
    // empty.
    return near;
}

// Returns the text without the "quillmark:" prefix, which complain adds.
std::string unknown_command(const std::string& word) {
    const std::string near = meant_command(word);
    std::string message = "unknown command '" + word + "'";
    if (!near.empty()) return message + "; did you mean '" + near + "'?";
    return message + " (the commands: " + command_list + ")";
}

// Declared ahead because help_command and run_command call each other.
int run_command(const std::string& name, const std::vector<std::string>& args);

int help_command(const std::string& topic) {
    if (topic.empty()) {
        std::fputs(global_help().c_str(), stdout);
        return batch_ok;
    }
    if (!find_command(topic)) {
        complain(unknown_command(topic));
        return batch_bad_usage;
    }
    // `quillmark help check` thus prints the same text as `quillmark check --help`. The recursion
    // ends here, even for `help help`: --help makes the parse throw, and run_command returns
    // before it dispatches again.
    return run_command(topic, {"--help"});
}

// Parses a command's arguments and runs it.
int run_command(const std::string& name, const std::vector<std::string>& args) {
    command_request r;
    std::unique_ptr<CLI::App> app = command_parser(name, r);
    const std::string see = "quillmark: see 'quillmark help " + name + "'";
    // The first entry stands for the program name, which CLI11 skips; without it the first real
    // argument would be lost. The other pointers lead into `args`, which must stay unchanged until
    // the parse is over.
    std::vector<const char*> argv = {"quillmark"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    try {
        // Reports by exception, and a request for help arrives the same way, as a ParseError whose
        // exit code is 0.
        app->parse(int(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
        // Help ends well; any other parse error is bad usage. The message
        // repeats what was given, which may hold control bytes.
        if (e.get_exit_code() == 0) {
            // exit() writes the help to a C++ stream; collecting it first lets it go out through
            // stdio like the rest of the output.
            std::ostringstream help;
            app->exit(e, help, help);
            std::fputs(help.str().c_str(), stdout);
            return batch_ok;
        }
        complain(name + ": " + e.what());
        // Printed directly and not through complain, since `see` already carries the prefix.
        std::fprintf(stderr, "%s\n", see.c_str());
        return batch_bad_usage;
    }
    const std::vector<std::string> extras = app->remaining();
    // Leftover words stop the command before it touches a file, so `fmt --chek castle.are`
    // rewrites nothing. Only the first one is reported.
    if (!extras.empty()) {
        const std::string& extra = extras.front();
        if (!extra.empty() && extra[0] == '-') {
            const std::string near = nearest_word(extra, option_names(*app));
            complain(name + ": unknown option '" + extra + "'" +
                     (near.empty() ? std::string() : "; did you mean '" + near + "'?"));
        } else {
            complain(name + ": unexpected argument '" + extra + "'");
        }
        std::fprintf(stderr, "%s\n", see.c_str());
        return batch_bad_usage;
    }

    // From here the result of the chosen command is the exit status. Each branch returns, and what
    // is left below is check alone.
    if (name == "help") return help_command(r.topic);
    if (name == "fmt") return batch_format(r.files, r.format);
    if (name == "renumber") return batch_renumber(r.file, r.mappings, r.renumber);
    if (name == "map") {
        r.map.room_given = app->count("--room") > 0;
        return batch_map(r.file, r.map);
    }

    // check
    report_options& report = r.check.report;
    if (r.output == "text") {
        report.format = output_format::text;
    } else if (r.output == "json") {
        report.format = output_format::json;
    } else if (r.output == "github") {
        report.format = output_format::github;
    } else {
        complain("check: --format takes text, json or github, not '" + r.output + "'");
        std::fprintf(stderr, "%s\n", see.c_str());
        return batch_bad_usage;
    }
    // Only ids that check reports count, so an id belonging to another command is refused by
    // --ignore just like a misspelt one.
    std::vector<std::string> check_ids;
    for (const problem_kind& k : problem_kinds())
        if (std::strcmp(k.command, "check") == 0) check_ids.push_back(k.id);
    for (const std::string& id : r.ignored) {
        if (std::find(check_ids.begin(), check_ids.end(), id) != check_ids.end()) continue;
        const std::string near = nearest_word(id, check_ids);
        complain("check: --ignore: '" + id + "' is no problem id of check" +
                 (near.empty() ? std::string(" (quillmark help check lists them)")
                               : "; did you mean '" + near + "'?"));
        std::fprintf(stderr, "%s\n", see.c_str());
        return batch_bad_usage;
    }
    report.ignored = r.ignored;
    // Must follow the choice of format above, which it reads. Standard output is what is asked
    // about, so json and github stay plain even on a terminal.
    report.colour = report.format == output_format::text && colour_wanted(stdout);
    // No name at all is fine with --world: the list is still empty here and becomes the current
    // folder below.
    if (r.check.world && r.files.size() > 1) {
        complain("check: --world takes one folder or AREA.LST, not " + std::to_string(r.files.size()) +
                 " (the world is what its AREA.LST names)");
        std::fprintf(stderr, "%s\n", see.c_str());
        return batch_bad_usage;
    }
    if (r.check.world && r.check.refs) {
        complain("check: --world checks every reference already; --refs is for files checked one by one");
        std::fprintf(stderr, "%s\n", see.c_str());
        return batch_bad_usage;
    }
    if (r.files.empty()) r.files.push_back(".");
    return batch_check(r.files, r.check);
}

// The area file the editor is to open must be one it can read; the reason
// is better told here than in a message box.
bool openable(const std::string& file) {
    // stat follows symbolic links, so a link to an ordinary file passes while a folder or a device
    // is turned down. errno is read right after the failed call, before anything else can change
    // it.
    struct stat st {};
    const char* why = nullptr;
    if (::stat(file.c_str(), &st) != 0)
        why = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        why = "not an ordinary file";
    if (!why) return true;
    complain("cannot open " + file + ": " + why);
    return false;
}

// True for a folder as well as a file; a path that stat cannot reach for whatever reason counts as
// absent.
bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

// Sorts the command line in a fixed order: no arguments, then help and version, then a command
// name, then a file for the editor. The mistakes are told apart on the way, each with its own
// message, and the editor starts only after they are ruled out. The return value is the exit
// status.
int run_program(int argc, char** argv) {
    // A write past the file-size limit (ulimit -f) would otherwise end the
    // program on the spot, with the work unsaved, a temporary file left and
    // the terminal in raw mode. Ignored, it makes the write fail with EFBIG,
    // which a save reports like any other failed write.
    std::signal(SIGXFSZ, SIG_IGN);
    // Past this line there is at least one argument, which args.front() below needs.
    if (argc <= 1) return run_quillmark();

    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string first = args.front();
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // Looked at only in first place; in `quillmark fmt --help` the option goes to the parser of
    // fmt.
    if (first == "-h" || first == "--help") {
        std::fputs(global_help().c_str(), stdout);
        return batch_ok;
    }
    if (first == "--version") {
        std::printf("%s\n", version_text);
        return batch_ok;
    }
    // A command name wins over a file of the same name. A file called "check" can still be opened
    // as `quillmark ./check` or `quillmark -- check`.
    if (find_command(first)) return run_command(first, rest);

    // Otherwise the editor, with one file.
    std::vector<std::string> files = args;
    // Everything after "--" is taken as a file name, so a name that starts with '-' can be opened.
    // `first` keeps the "--", and the tests below use it to skip the guesses about commands.
    if (first == "--") files.erase(files.begin());
    else if (!first.empty() && first[0] == '-') {
        const std::string near = nearest_word(first, {"--help", "--version"});
        complain("unknown option '" + first + "'" +
                 (near.empty() ? std::string() : "; did you mean '" + near + "'?") +
                 " (quillmark --help lists the commands and options)");
        return batch_bad_usage;
    }
    // An existing file is opened even if its name resembles a command. This stands before the
    // count of files so that a mistyped command followed by files gets a suggestion and not the
    // message about one file.
    if (first != "--" && !exists(first) && !meant_command(first).empty()) {
        complain(unknown_command(first));
        return batch_bad_usage;
    }
    if (files.size() > 1) {
        // `quillmark castle.are check`: the command was meant to come first.
        for (size_t i = 1; i < files.size(); ++i)
            if (find_command(files[i])) {
                // Rebuilds the line with the command moved to the front and the other words in
                // their order: `castle.are 12=40 renumber` gives `quillmark renumber castle.are
                // 12=40`.
                std::string fixed = "quillmark " + files[i];
                for (size_t j = 0; j < files.size(); ++j)
                    if (j != i) fixed += " " + files[j];
                complain("the command comes first: " + fixed);
                return batch_bad_usage;
            }
        complain("the editor opens one file; a command comes first: quillmark COMMAND [OPTIONS] FILE... "
                 "(the commands: " + command_list + ")");
        return batch_bad_usage;
    }
    // Only a lone "--" leads here, and it opens the editor with nothing loaded.
    if (files.empty()) return run_quillmark();
    const std::string& file = files.front();
    // A missing name without a dot or slash looks more like a command than a path, so "foo" is bad
    // usage. A missing "foo.are" goes on to openable, which gives the system's reason.
    if (first != "--" && !exists(file) && file.find('.') == std::string::npos && file.find('/') == std::string::npos) {
        complain("'" + file + "' is neither a command nor a file (the commands: " + command_list + ")");
        return batch_bad_usage;
    }
    // The command line itself was well formed, so this returns the status for a file with a
    // problem and not the one for bad usage.
    if (!openable(file)) return batch_problems;
    return run_quillmark(file);
}
