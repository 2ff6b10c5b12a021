// Saving an area file without ever destroying the old one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "area/writer.h"
#include "platform/files.h"
#include "ui/textwin.h"

namespace {

save_step fault_step = save_step::none;
int fault_error = 0;

// True (and errno set) when the seam asks this step to fail.
bool faulted(save_step step) {
    if (fault_step != save_step::none && fault_step == step) {
        errno = fault_error;
        return true;
    }
    return false;
}

save_outcome failure(bool open_failure, int error) {
    save_outcome o;
    o.ok = false;
    o.open_failure = open_failure;
    o.reason = std::strerror(error);
    return o;
}

std::string directory_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool write_all(int fd, const std::string& content) {
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        if (faulted(save_step::write)) return false;
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return !faulted(save_step::write);
}

}  // namespace

void inject_save_fault(save_step step, int error) {
    fault_step = step;
    fault_error = error;
}

save_outcome write_file_safely(const std::string& path, const std::string& content) {
    return write_file_safely(path, [&](const area_writer::sink_type& sink) { return sink(content); });
}

save_outcome write_file_safely(const std::string& path,
                               const std::function<bool(const area_writer::sink_type&)>& produce) {
    // The file a symbolic link names is the one to replace; the link stays.
    std::string target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char real[PATH_MAX];
        if (!::realpath(path.c_str(), real)) return failure(true, errno);
        target = real;
    }

    bool exists = ::stat(target.c_str(), &st) == 0;
    mode_t mode;
    if (exists) {
        if (!S_ISREG(st.st_mode)) return failure(true, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        // A file its owner made read-only stays protected, as it would be
        // against being opened for writing.
        if (::access(target.c_str(), W_OK) != 0) return failure(true, errno);
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    std::string temp = directory_of(target) + "/." + base_of(target) + ".XXXXXX";
    if (faulted(save_step::create)) return failure(true, errno);
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return failure(true, errno);

    auto give_up = [&](int error) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return failure(false, error);
    };

    int write_error = 0;
    const bool written = produce([&](const std::string& piece) {
        if (write_all(fd, piece)) return true;
        write_error = errno;
        return false;
    });
    if (!written) return give_up(write_error);
    ::fchmod(fd, mode);
    if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
        // Keeps the owner and group where we may; a builder saving someone
        // else's writable file keeps going without that.
        [[maybe_unused]] int r = ::fchown(fd, st.st_uid, st.st_gid);
    }
    if (faulted(save_step::sync) || ::fsync(fd) != 0) return give_up(errno);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return give_up(errno);
    if (faulted(save_step::rename) || ::rename(temp.c_str(), target.c_str()) != 0)
        return give_up(errno);

    // The rename itself is made durable by syncing the directory.
    int dir = ::open(directory_of(target).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

std::string save_failure_text(const save_outcome& outcome) {
    std::string reason = outcome.reason.substr(0, 36);
    if (outcome.open_failure) return std::string(msg_not_opened) + "\n (" + reason + ")";
    return "\n   Write Failed.  Area Not Saved.\n (" + reason + ")";
}

bool area_class::write_area_file(const std::string& name) {
    // The area's file may stand in the directory in another case.
    std::string path = find_file_nocase(name);
    const spell_table spells = load_spell_table();
    save_outcome outcome = write_file_safely(
        path, [&](const area_writer::sink_type& sink) { return write_area_text(*this, spells, sink); });
    if (outcome.ok) return true;
    message_box(save_failure_text(outcome).c_str());
    return false;
}
