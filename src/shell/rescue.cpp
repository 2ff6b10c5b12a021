#include "shell/rescue.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "area/area.h"
#include "area/writer.h"
#include "platform/files.h"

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

std::string last_part(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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
    const std::string text = area.area_text();
    rescue_result result;
    result.path = rescue_file_name(area);
    save_outcome outcome = write_file_safely(result.path, text);
    if (outcome.ok) {
        result.ok = true;
        return result;
    }
    result.reason = outcome.reason;
    // The area file's directory may not take a new file (read-only, full, or
    // gone): the work is worth more than where it lands.
    const char* home = std::getenv("HOME");
    if (home && *home) {
        const std::string other =
            free_rescue_name(std::string(home) + "/" + last_part(rescue_base(area)));
        if (write_file_safely(other, text).ok) {
            result.ok = true;
            result.path = other;
            result.reason.clear();
        }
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
    rescue_result r = write_rescue_file(*watch.area);
    std::string where = r.path;
    if (!where.empty() && where[0] != '/') {
        const std::string dir = current_directory();
        if (!dir.empty()) where = dir + "/" + where;
    }
    const std::string why = signal == SIGHUP ? "the terminal went away"
                                             : std::string("stopped (") + ::strsignal(signal) + ")";
    if (r.ok) return "quillmark: " + why + "; the unsaved work was written to " + where;
    return "quillmark: " + why + "; the unsaved work could not be written to " + where + " (" +
           r.reason + ")";
}
