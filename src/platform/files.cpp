#include "platform/files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>

namespace {

bool is_regular(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> regular_files() {
    std::vector<std::string> names;
    DIR* dir = ::opendir(".");
    if (!dir) return names;
    while (dirent* e = ::readdir(dir)) {
        std::string n = e->d_name;
        if (n != "." && n != ".." && is_regular(n)) names.push_back(std::move(n));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::string find_file_nocase(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return name;
    if (is_regular(name)) return name;
    for (const auto& n : regular_files())
        if (::strcasecmp(n.c_str(), name.c_str()) == 0) return n;
    return name;
}

bool file_exists_nocase(const std::string& name) {
    return is_regular(find_file_nocase(name));
}

std::vector<std::string> list_files_with_suffix(const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& n : regular_files())
        if (n.size() >= suffix.size() &&
            ::strcasecmp(n.c_str() + n.size() - suffix.size(), suffix.c_str()) == 0)
            out.push_back(std::move(n));
    return out;
}
