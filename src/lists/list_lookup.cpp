// Finding list files: the list directory first, the program's data
// directory for what it lacks.

#include "lists/list_lookup.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/files.h"

// The data directory as installed, relative to the binary's folder, and the
// build tree's binary folder with the source tree's data folder: set by the
// build; the defaults serve a build that does not set them.
#ifndef QM_DATA_FROM_BINARY
#define QM_DATA_FROM_BINARY "../share/quillmark"
#endif
#ifndef QM_BUILD_BINARY_DIR
#define QM_BUILD_BINARY_DIR ""
#endif
#ifndef QM_BUILD_DATA_DIR
#define QM_BUILD_DATA_DIR ""
#endif

namespace fs = std::filesystem;

namespace {

std::string chosen_list_directory;

bool is_regular(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_directory(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string joined(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// The ordinary file in `dir` named `name` without regard to case: the exact
// name first, else the first match in sorted order; empty when none.
std::string find_in_directory(const std::string& dir, const std::string& name) {
    std::string exact = joined(dir, name);
    if (is_regular(exact)) return exact;
    std::vector<std::string> matches;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (::strcasecmp(e->d_name, name.c_str()) == 0) matches.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(matches.begin(), matches.end());
    for (const auto& m : matches)
        if (is_regular(joined(dir, m))) return joined(dir, m);
    return "";
}

std::string find_data_directory() {
    std::error_code ec;
    fs::path binary = fs::read_symlink("/proc/self/exe", ec);
    if (ec || binary.empty()) return "";
    fs::path folder = binary.parent_path();
    fs::path installed = (folder / QM_DATA_FROM_BINARY).lexically_normal();
    if (is_directory(installed.string())) return installed.string();
    // A binary that still stands in its build tree uses the source tree's
    // data. Other programs built from the same tree (the tests) do not, so
    // what they see does not depend on where they were built.
    std::string build_folder = QM_BUILD_BINARY_DIR;
    if (!build_folder.empty() && fs::equivalent(folder, build_folder, ec) && !ec &&
        is_directory(QM_BUILD_DATA_DIR))
        return QM_BUILD_DATA_DIR;
    return "";
}

}  // namespace

std::string list_data_directory() {
    static const std::string dir = find_data_directory();
    return dir;
}

void set_list_directory(const std::string& dir) { chosen_list_directory = dir; }

const std::string& list_directory() { return chosen_list_directory; }

list_file_location locate_list_file(const std::string& name) {
    list_file_location where;
    // Found nowhere, the name opens (and fails) where it was looked for first.
    where.path = chosen_list_directory.empty() ? name : joined(chosen_list_directory, name);
    if (name.empty() || name.find('/') != std::string::npos) {
        where.path = name;
        where.found = is_regular(name);
        return where;
    }
    if (chosen_list_directory.empty()) {
        std::string here = find_file_nocase(name);
        if (is_regular(here)) {
            where.path = here;
            where.found = true;
            return where;
        }
    } else {
        std::string there = find_in_directory(chosen_list_directory, name);
        if (!there.empty()) {
            where.path = there;
            where.directory = chosen_list_directory;
            where.found = true;
            return where;
        }
    }
    std::string data = list_data_directory();
    if (data.empty()) return where;
    std::string there = find_in_directory(data, name);
    if (there.empty()) return where;
    where.path = there;
    where.directory = data;
    where.found = true;
    return where;
}
