// Saving an area file without ever destroying the old one.
//
// The usual way is a temporary file beside the target, synced and renamed
// over it: the old file stays whole until the new one is complete. A rename
// gives the file a new inode, though, and with it the saver's owner and
// group. When the new file cannot have everything the old one had (the
// owner or group of another builder, the mode, extended attributes such as
// ACLs, its other hard links), or the directory takes no new file, the new
// text is written into the old file itself, after a synced copy of the old
// text has been made. The copy is removed once the new text is synced; when
// the writing fails, the old text is put back first.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "format/save_file.h"

namespace {

save_step fault_step = save_step::none;
int fault_error = 0;
save_step signal_step = save_step::none;
int signal_number = 0;

// True (and errno set) when the seam asks this step to fail. A signal the
// seam asks for at this step is raised first (once).
bool faulted(save_step step) {
    if (signal_step != save_step::none && signal_step == step) {
        signal_step = save_step::none;
        ::raise(signal_number);
    }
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
    o.error = error;
    o.reason = std::strerror(error);
    return o;
}

// Writes all of `content` at the file's offset, again after an
// interrupted or partial write; `stop` is asked before each write. False,
// errno set, when a write failed (or `stop` said so).
template <class Stop>
bool write_fully(int fd, std::string_view content, Stop stop) {
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        if (stop()) return false;
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Writes all of `content` at the file's offset; `step` is the seam's name
// for this write.
bool write_all(int fd, std::string_view content, save_step step) {
    return write_fully(fd, content, [step] { return faulted(step); }) && !faulted(step);
}

// The whole content of an open file, read from its start.
bool read_all(int fd, std::string& content) {
    content.clear();
    char piece[65536];
    for (off_t at = 0;;) {
        ssize_t n = ::pread(fd, piece, sizeof piece, at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        content.append(piece, static_cast<size_t>(n));
        at += n;
    }
}

// Starts writing the piece at `offset` out to the disk while the next one
// is made, so that the sync at the end has little left to wait for. Only a
// start: the sync still decides that the file is on the disk.
void start_writeback(int fd, off_t offset, size_t size) {
#ifdef SYNC_FILE_RANGE_WRITE
    ::sync_file_range(fd, offset, off_t(size), SYNC_FILE_RANGE_WRITE);
#else
    (void)fd, (void)offset, (void)size;
#endif
}

// Starts `work` on a thread of its own that takes no signal: they stay with
// the thread that has handlers and a screen for them. False when no thread
// is to be had.
template <class Work>
bool start_quiet_thread(std::thread& thread, Work work) {
    sigset_t all, old;
    sigfillset(&all);
    const bool masked = ::pthread_sigmask(SIG_SETMASK, &all, &old) == 0;
    bool started = false;
    try {
        thread = std::thread(std::move(work));
        started = true;
    } catch (...) {
    }
    if (masked) ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return started;
}

// Writes all of `piece` at the file's offset and starts its writeback; the
// seam is asked by the caller. False, errno set, when the write failed.
bool write_piece(int fd, std::string_view piece, off_t offset) {
    if (!write_fully(fd, piece, [] { return false; })) return false;
    start_writeback(fd, offset, piece.size());
    return true;
}

// Writes the pieces of a text into a file in their order: the first at
// once, the others on a thread of its own while the producer makes the
// next one, so that copying the text into the file and making it are done
// side by side. Two pieces at most wait for the thread.
class piece_writer {
public:
    explicit piece_writer(int fd) : fd_(fd) {}
    ~piece_writer() { finish(); }
    piece_writer(const piece_writer&) = delete;
    piece_writer& operator=(const piece_writer&) = delete;

    // Writes `piece` after those before it; false, errno set, once a write
    // failed.
    bool put(std::string_view piece) {
        if (faulted(save_step::write)) return false;
        if (piece.empty()) return true;
        if (!started_ && size_ == 0) {
            // The only piece of most texts: no thread for it.
            if (!write_piece(fd_, piece, 0)) return false;
            size_ = static_cast<off_t>(piece.size());
            return true;
        }
        if (!started_ && !(started_ = start_quiet_thread(thread_, [this] { run(); }))) {
            if (!write_piece(fd_, piece, size_)) return false;
            size_ += static_cast<off_t>(piece.size());
            return true;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return error_ != 0 || waiting_.size() < 2; });
        if (error_ != 0) {
            errno = error_;
            return false;
        }
        std::string buffer;
        if (!spare_.empty()) {
            buffer = std::move(spare_.back());
            spare_.pop_back();
        }
        lock.unlock();
        buffer.assign(piece);
        lock.lock();
        waiting_.push_back(std::move(buffer));
        changed_.notify_all();
        return true;
    }
    // Waits for the pieces still to be written; false, errno set, when a
    // write failed.
    bool finish() {
        if (started_) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ended_ = true;
            }
            changed_.notify_all();
            thread_.join();
            started_ = false;
        }
        if (error_ != 0) {
            errno = error_;
            return false;
        }
        return true;
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return ended_ || !waiting_.empty(); });
            if (waiting_.empty()) return;
            std::string piece = std::move(waiting_.front());
            waiting_.pop_front();
            lock.unlock();
            const bool ok = error_ == 0 && write_piece(fd_, piece, size_);
            const int error = ok ? 0 : errno;
            size_ += static_cast<off_t>(piece.size());
            lock.lock();
            if (!ok && error_ == 0) error_ = error != 0 ? error : EIO;
            spare_.push_back(std::move(piece));
            changed_.notify_all();
        }
    }

    const int fd_;
    off_t size_ = 0;           // written so far; the thread's once it runs
    bool started_ = false;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> waiting_;   // pieces for the thread, in order
    std::vector<std::string> spare_;    // written pieces' buffers, for reuse
    bool ended_ = false;
    int error_ = 0;
};

// Makes a directory entry just made or renamed durable.
void sync_directory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Holds the stop signals back while it lives: Ctrl-C, a hang-up or a kill
// in the middle of a save would leave its temporary file behind, or half
// of the new text in the old file. The signal acts as soon as the save is
// done or undone. (The editor only notes a stop signal in its handler, so
// for it nothing changes but the moment.)
class stop_signals_held {
public:
    stop_signals_held() {
        sigset_t stops;
        sigemptyset(&stops);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&stops, sig);
        held_ = ::pthread_sigmask(SIG_BLOCK, &stops, &old_) == 0;
    }
    ~stop_signals_held() {
        if (held_) ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    stop_signals_held(const stop_signals_held&) = delete;
    stop_signals_held& operator=(const stop_signals_held&) = delete;

private:
    sigset_t old_;
    bool held_ = false;
};

// The extended attribute names of `path` ("" separated); false when they
// cannot be listed. A file system without them has none.
bool attribute_names(const std::string& path, std::vector<char>& names) {
    for (;;) {
        ssize_t n = ::listxattr(path.c_str(), nullptr, 0);
        if (n < 0) {
            names.clear();
            return errno == ENOTSUP;
        }
        names.resize(static_cast<size_t>(n));
        if (n == 0) return true;
        n = ::listxattr(path.c_str(), names.data(), names.size());
        if (n >= 0) {
            names.resize(static_cast<size_t>(n));
            return true;
        }
        if (errno != ERANGE) return false;   // ERANGE: it grew meanwhile
    }
}

// The value of attribute `name` of a path (fd < 0) or an open file.
bool attribute_value(const std::string& path, int fd, const char* name, std::string& value) {
    for (;;) {
        ssize_t n = fd < 0 ? ::getxattr(path.c_str(), name, nullptr, 0) : ::fgetxattr(fd, name, nullptr, 0);
        if (n < 0) return false;
        value.resize(static_cast<size_t>(n));
        n = fd < 0 ? ::getxattr(path.c_str(), name, value.data(), value.size())
                   : ::fgetxattr(fd, name, value.data(), value.size());
        if (n >= 0) {
            value.resize(static_cast<size_t>(n));
            return true;
        }
        if (errno != ERANGE) return false;
    }
}

// Gives the temporary file `fd` what the old file `old` at `path` has that
// a rename over it would otherwise lose: owner, group, mode and extended
// attributes (ACLs, security labels). True when it has them all now; false
// when one of them may not be given (a builder saving a group-writable file
// of another builder cannot give the new file that owner).
bool takes_over(int fd, const std::string& path, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return false;
    // The owner first: a change of owner clears the set-id bits of a mode.
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        [[maybe_unused]] int r = ::fchown(fd, old.st_uid, old.st_gid);
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) return false;
    std::vector<char> names;
    if (!attribute_names(path, names)) return false;
    for (size_t at = 0; at < names.size(); at += std::strlen(&names[at]) + 1) {
        const char* name = &names[at];
        std::string want, have;
        if (!attribute_value(path, -1, name, want)) return false;
        if (attribute_value(path, fd, name, have) && have == want) continue;
        if (::fsetxattr(fd, name, want.data(), want.size(), 0) != 0) return false;
    }
    if (::fstat(fd, &now) != 0) return false;
    return now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
           (now.st_mode & 07777) == (old.st_mode & 07777);
}

// Where a copy of the old text may go when its own directory takes no new
// file: $TMPDIR, then /tmp.
std::vector<std::string> copy_places(const std::string& target) {
    std::vector<std::string> places{directory_of(target)};
    const char* tmp = std::getenv("TMPDIR");
    if (tmp && *tmp && places[0] != tmp) places.push_back(tmp);
    if (places.back() != "/tmp" && places[0] != "/tmp") places.push_back("/tmp");
    return places;
}

// Writes `old` (the old text of `target`) to a new file "NAME.bak-XXXXXX",
// synced with its directory entry, in the first place that takes it. Its
// path, or "" when no place did.
std::string write_copy(const std::string& target, const std::string& old) {
    if (faulted(save_step::copy)) return "";
    for (const std::string& dir : copy_places(target)) {
        std::string copy = dir + "/" + base_of(target) + ".bak-XXXXXX";
        int fd = ::mkostemp(copy.data(), O_CLOEXEC);
        if (fd < 0) continue;
        const bool written = write_all(fd, old, save_step::copy) && ::fsync(fd) == 0;
        if (::close(fd) == 0 && written) {
            sync_directory(dir);
            return copy;
        }
        ::unlink(copy.c_str());
    }
    return "";
}

// The new text written into the old file itself, from its start, the rest
// cut off after it; the old text is first copied aside and put back when
// the writing fails.
save_outcome write_in_place(const std::string& target,
                            const text_producer& produce) {
    int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return failure(true, errno);
    std::string old;
    if (!read_all(fd, old)) {
        const int error = errno;
        ::close(fd);
        return failure(true, error);
    }
    const std::string copy = write_copy(target, old);
    if (copy.empty()) {
        ::close(fd);
        save_outcome o = failure(false, 0);
        o.reason = "No place for a copy of the old file";
        return o;
    }

    off_t size = 0;
    int error = 0;
    const bool written = produce([&](std::string_view piece) {
        if (write_all(fd, piece, save_step::write)) {
            start_writeback(fd, size, piece.size());
            size += static_cast<off_t>(piece.size());
            return true;
        }
        error = errno;
        return false;
    });
    bool ok = written;
    if (ok && ::ftruncate(fd, size) != 0) {
        ok = false;
        error = errno;
    }
    if (ok && (faulted(save_step::sync) || ::fsync(fd) != 0)) {
        ok = false;
        error = errno;
    }
    if (ok) {
        const int closed = ::close(fd);
        if (closed == 0) {
            ::unlink(copy.c_str());
            return {};
        }
        error = errno;
        fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    }

    // Puts the old text back. Only when that is done and synced does the
    // copy go; otherwise the builder is told where it is.
    save_outcome o = failure(false, error);
    const bool restored = fd >= 0 && ::lseek(fd, 0, SEEK_SET) == 0 &&
                          write_all(fd, old, save_step::restore) &&
                          ::ftruncate(fd, static_cast<off_t>(old.size())) == 0 && ::fsync(fd) == 0;
    if (fd >= 0 && ::close(fd) == 0 && restored)
        ::unlink(copy.c_str());
    else
        o.kept_copy = copy;
    return o;
}

// The temporary file of a save, ".NAME.XXXXXX" beside `target`, removed
// again unless it was moved into place.
class temp_file {
public:
    std::string path;
    int fd = -1;
    int error = 0;  // errno of the last failure

    explicit temp_file(const std::string& target)
        : path(directory_of(target) + "/." + base_of(target) + ".XXXXXX") {
        fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0) error = errno;
    }
    ~temp_file() { remove(); }
    temp_file(const temp_file&) = delete;
    temp_file& operator=(const temp_file&) = delete;

    // Writes what `produce` hands on, syncs and closes the file; false, with
    // the error, when one of these failed (the file is then removed).
    bool fill(const text_producer& produce) {
        piece_writer out(fd);
        bool written = produce([&](std::string_view piece) {
            if (out.put(piece)) return true;
            error = errno;
            return false;
        });
        if (!out.finish()) {
            if (error == 0) error = errno;
            written = false;
        }
        if (written && (faulted(save_step::sync) || ::fsync(fd) != 0)) error = errno;
        const bool synced = written && error == 0;
        const int closed = ::close(fd);
        fd = -1;
        if (synced && closed != 0) error = errno;
        if (synced && closed == 0) return true;
        remove();
        return false;
    }
    // The file now has its real name: nothing is left to remove.
    void moved() { path.clear(); }
    void remove() {
        if (fd >= 0) ::close(fd);
        fd = -1;
        if (!path.empty()) ::unlink(path.c_str());
        path.clear();
    }
};

// Gives `from` the name `to` unless something (a file, a symbolic link) has
// that name already: the rename never replaces, nor follows a link.
bool move_without_replacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    // A file system without such a rename: a hard link is never made over
    // a name either.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

// The old file a rename replaces, held open across the rename so that its
// blocks are not given back inside the rename: the last close frees them,
// and on a file system that discards freed blocks at once that takes about
// as long as writing the new file. release() hands the close to a thread
// of its own, which nothing waits for; the old text has no name by then,
// and an exit in the meantime frees it just the same.
class replaced_file {
public:
    explicit replaced_file(const std::string& target)
        : fd_(::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)) {
        struct stat st {};
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) close_now();
    }
    ~replaced_file() { close_now(); }
    replaced_file(const replaced_file&) = delete;
    replaced_file& operator=(const replaced_file&) = delete;

    void release() {
        if (fd_ < 0) return;
        std::thread closer;
        if (start_quiet_thread(closer, [fd = fd_] { ::close(fd); })) {
            closer.detach();
            fd_ = -1;
        }
        // No thread to be had: the close waits here, as without one.
        close_now();
    }

private:
    void close_now() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
};

// Gives the synced temporary file its name `target`: over the old file, or
// (without `replace`) only while nothing has that name.
save_outcome move_into_place(temp_file& temp, const std::string& target, bool replace) {
    std::optional<replaced_file> old;
    if (replace) old.emplace(target);
    const bool moved = !faulted(save_step::rename) &&
                       (replace ? ::rename(temp.path.c_str(), target.c_str()) == 0
                                : move_without_replacing(temp.path, target));
    if (!moved) {
        const int error = errno;
        temp.remove();
        return failure(false, error);
    }
    temp.moved();
    // The new name itself is made durable by syncing the directory.
    sync_directory(directory_of(target));
    if (old) old->release();
    return {};
}

}  // namespace

void inject_save_fault(save_step step, int error) {
    fault_step = step;
    fault_error = error;
}

void inject_save_signal(save_step step, int signal) {
    signal_step = step;
    signal_number = signal;
}

save_outcome write_file_safely(const std::string& path, const std::string& content) {
    return write_file_safely(path, [&](const text_sink& sink) { return sink(content); });
}

save_outcome write_file_safely(const std::string& path,
                               const text_producer& produce) {
    // The file a symbolic link names is the one to replace; the link stays.
    std::string target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char real[PATH_MAX];
        if (!::realpath(path.c_str(), real)) return failure(true, errno);
        target = real;
    }

    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode)) return failure(true, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        // A file its owner made read-only stays protected, as it would be
        // against being opened for writing.
        if (::access(target.c_str(), W_OK) != 0) return failure(true, errno);
    }

    stop_signals_held held;
    if (faulted(save_step::create)) return failure(true, errno);
    // A rename would part the file from its other names.
    if (exists && st.st_nlink > 1) return write_in_place(target, produce);
    temp_file temp(target);
    if (temp.fd < 0) {
        // A directory that takes no new file may still hold a file that may
        // be written.
        if (exists && (temp.error == EACCES || temp.error == EPERM)) return write_in_place(target, produce);
        return failure(true, temp.error);
    }
    if (exists && !takes_over(temp.fd, target, st)) {
        temp.remove();
        return write_in_place(target, produce);
    }
    if (!exists) {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(temp.fd, 0666 & ~mask);
    }
    if (!temp.fill(produce)) return failure(false, temp.error);
    return move_into_place(temp, target, true);
}

save_outcome write_new_file(const std::string& path, const std::string& content, mode_t mode) {
    stop_signals_held held;
    if (faulted(save_step::create)) return failure(true, errno);
    temp_file temp(path);
    if (temp.fd < 0) return failure(true, temp.error);
    ::fchmod(temp.fd, mode);
    if (!temp.fill([&](const text_sink& sink) { return sink(content); }))
        return failure(false, temp.error);
    return move_into_place(temp, path, false);
}

std::string directory_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
