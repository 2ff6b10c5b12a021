#include "shell/rescue.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "area/area.h"
#include "editors/area_files.h"
#include "format/save_file.h"
#include "platform/files.h"
#include "platform/printable.h"

bool rescue_watch::may_be_unsaved() const {
    if (commands_running > 0) return !area || area->history.unsaved();
    return changed;
}

namespace {

// Numbered names go this far; past it the last one is used again rather
// than writing nothing.
constexpr int most_rescue_names = 999;

bool name_taken(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The first rescue name for `base` (an area file's path) that no file has.
std::string free_rescue_name(const std::string& base) {
    std::string name = base + rescue_suffix;
    for (int n = 2; name_taken(name) && n <= most_rescue_names; ++n)
        name = base + "." + std::to_string(n) + rescue_suffix;
    return name;
}

// The area file the rescue stands beside.
std::string rescue_base(const area_class& area) {
    if (!area.file_name || area.file_name->empty()) return rescue_untitled;
    return find_file_nocase(*area.file_name);
}

// A directory's path as the system resolves it, so that one directory named
// in two ways is tried once; the name itself when it does not resolve.
std::string same_directory_as(const std::string& dir) {
    char* real = ::realpath(dir.c_str(), nullptr);
    if (!real) return dir;
    std::string path(real);
    std::free(real);
    return path;
}

// `path` from the root, for a line read elsewhere than here.
std::string absolute(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    const std::string dir = current_directory();
    return dir.empty() ? path : dir + "/" + path;
}

// A name as one line of a message box: control bytes would break the box.
std::string printable(std::string s) {
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return s;
}

// `s` cut to `width` characters, its end replaced by "..." when cut.
std::string cut_end(const std::string& s, size_t width) {
    if (s.size() <= width) return s;
    return s.substr(0, width - 3) + "...";
}

// `s` cut to `width` characters, its start replaced by "..." when cut (the
// end of a directory path says the most).
std::string cut_start(const std::string& s, size_t width) {
    if (s.size() <= width) return s;
    return "..." + s.substr(s.size() - (width - 3));
}

constexpr size_t box_width = 39;

}  // namespace

std::string rescue_file_name(const area_class& area) {
    return free_rescue_name(rescue_base(area));
}

rescue_result write_rescue_file(const area_class& area) {
    const std::string text = area_text(area);
    // The area file's directory first; when it cannot take the file (it is
    // read-only, full, or gone), the work is worth more than where it lands.
    const std::string beside = rescue_base(area);
    std::vector<std::string> places{directory_of(beside)};
    for (const char* variable : {"HOME", "TMPDIR"}) {
        const char* dir = std::getenv(variable);
        if (dir && *dir) places.push_back(dir);
    }
    places.push_back("/tmp");
    mode_t mask = ::umask(0);
    ::umask(mask);
    std::vector<std::string> tried;
    rescue_result result;
    for (size_t i = 0; i < places.size(); ++i) {
        const std::string dir = same_directory_as(places[i]);
        if (std::find(tried.begin(), tried.end(), dir) != tried.end()) continue;
        tried.push_back(dir);
        const std::string base = i == 0 ? beside : places[i] + "/" + base_of(beside);
        // Away from the area's own directory the work is the builder's
        // alone: others may read /tmp.
        const mode_t mode = i == 0 ? 0666 & ~mask : 0600;
        std::string path;
        save_outcome outcome;
        // A name taken since it was found free (a file or a link that
        // someone put there) is never written through: the next one is.
        for (int attempt = 0; attempt < 10; ++attempt) {
            path = free_rescue_name(base);
            outcome = write_new_file(path, text, mode);
            if (outcome.ok || outcome.error != EEXIST) break;
        }
        if (outcome.ok) {
            result.ok = true;
            result.path = path;
            return result;
        }
        result.refused.push_back({path, outcome.reason});
    }
    return result;
}

std::string current_directory() {
    char* dir = ::getcwd(nullptr, 0);
    if (!dir) return "";
    std::string path(dir);
    std::free(dir);
    return path;
}

std::vector<std::string> rescue_files_here() { return list_files_with_suffix(rescue_suffix); }

std::string rescue_notice_text(const std::vector<std::string>& names, const std::string& dir) {
    if (names.empty()) return "";
    std::string text;
    std::string shown;
    if (names.size() == 1) {
        text = " Unsaved work was rescued to the file";
        shown = " " + printable(names[0]);
    } else {
        text = " Unsaved work was rescued to " + std::to_string(names.size()) + " files:";
        for (const std::string& name : names) {
            shown += shown.empty() ? " " : ", ";
            shown += printable(name);
            if (shown.size() > box_width) break;
        }
    }
    text = cut_end(text, box_width);
    text += "\n" + cut_end(shown, box_width);
    text += "\n in " + cut_start(printable(dir), box_width - 4);
    return text;
}

rescue_watch& the_rescue_watch() {
    static rescue_watch watch;
    return watch;
}

std::string rescue_on_stop(int signal) {
    const rescue_watch& watch = the_rescue_watch();
    if (!watch.area || !watch.may_be_unsaved() || watch.area->number == -1) return "";
    const rescue_result r = write_rescue_file(*watch.area);
    std::string refused;
    for (const rescue_refusal& place : r.refused) {
        if (!refused.empty()) refused += r.ok ? "; " : ", ";
        refused += absolute(place.path) + (r.ok ? ": " : " (") + place.reason + (r.ok ? "" : ")");
    }
    const std::string why = signal == SIGHUP ? "the terminal went away"
                                             : std::string("stopped (") + ::strsignal(signal) + ")";
    std::string line = "quillmark: " + why + "; the unsaved work ";
    if (r.ok) {
        line += "was written to " + absolute(r.path);
        if (!refused.empty()) line += " (tried first: " + refused + ")";
    } else {
        line += "could not be written to " + refused;
    }
    // File names and the environment may hold bytes a terminal acts on.
    return escape_controls(line);
}
