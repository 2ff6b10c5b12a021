/*
 * Looks up ordinary files in the current directory by name and reads whole files into memory. The
 * case-blind lookups scan the directory anew at each call, so nothing is cached and a file added
 * meanwhile is seen. Failures to read come back as a reason string for the caller to show.
 */
#include "platform/files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// stat follows symbolic links, so a link to an ordinary file counts as one.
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
    // readdir promises no order; sorting makes the first match repeatable. With AREA.LST and
    // area.lst both present, a request for Area.lst gets AREA.LST, as capitals sort first.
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
    // An unmatched name comes back unchanged, so this second check is what turns "no match" into
    // false.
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

bool is_ordinary_file(const std::string& path, std::string& why, long long* size) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        why = std::strerror(EISDIR);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not an ordinary file";
        return false;
    }
    if (size) *size = static_cast<long long>(st.st_size);
    return true;
}

bool read_ordinary_file(const std::string& path, std::string& bytes, std::string& why) {
    long long size = 0;
    if (!is_ordinary_file(path, why, &size)) return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) {
        why = std::strerror(errno);
        return false;
    }
    bytes.clear();
    // The size is only a reservation; the loop reads until the data ends, even if the file's
    // length changed after the check.
    bytes.reserve(size_t(size));
    char piece[65536];
    for (;;) {
        size_t n = std::fread(piece, 1, sizeof piece, f.get());
        bytes.append(piece, n);
        // A short count means end of file or an error, which ferror then tells apart. A file of
        // exactly 65536 bytes needs a second read that returns 0.
        if (n < sizeof piece) break;
    }
    if (std::ferror(f.get())) {
        why = std::strerror(errno ? errno : EIO);
        return false;
    }
    return true;
}
