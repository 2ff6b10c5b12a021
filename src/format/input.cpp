// The text input: a whole file or a text in one block.
#include "format/input.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace {

// Blocks of this size and more are mapped, in huge pages where the system
// gives them: a large file then costs a few page faults instead of one for
// every 4 KiB.
constexpr size_t map_from = size_t(2) << 20;
constexpr size_t huge_page = size_t(2) << 20;

}  // namespace

byte_block::byte_block(size_t size) {
    const size_t need = size + 1 + slack;
    if (need >= map_from) {
        const size_t mapped = (need + huge_page - 1) / huge_page * huge_page;
        void* p = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        ::madvise(p, mapped, MADV_HUGEPAGE);
        data_ = static_cast<char*>(p);
        mapped_ = mapped;
    } else {
        data_ = new char[need];
    }
    size_ = size;
    data_[size] = '\0';
}

byte_block::~byte_block() { release(); }

byte_block& byte_block::operator=(byte_block&& other) noexcept {
    if (this != &other) {
        release();
        data_ = other.data_;
        size_ = other.size_;
        mapped_ = other.mapped_;
        other.data_ = nullptr;
        other.size_ = other.mapped_ = 0;
    }
    return *this;
}

void byte_block::release() {
    if (!data_) return;
    if (mapped_)
        ::munmap(data_, mapped_);
    else
        delete[] data_;
    data_ = nullptr;
    size_ = mapped_ = 0;
}

text_input::text_input(std::string_view bytes) : bytes_(bytes.size()) {
    if (!bytes.empty()) std::memcpy(bytes_.data(), bytes.data(), bytes.size());
    start();
}

bool text_input::open(const std::string& path) {
    int error = 0;
    return read_file(path, false, error);
}

bool text_input::open_whole(const std::string& path, int& error) { return read_file(path, true, error); }

bool text_input::read_file(const std::string& path, bool strict, int& error_number) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error_number = errno;
        return false;
    }
    struct stat st {};
    size_t expected = ::fstat(fd, &st) == 0 && st.st_size > 0 ? size_t(st.st_size) : 0;
    // One read of the whole file, with room for the read that finds its end;
    // a file that grows while it is read gets a larger block.
    byte_block block(expected + 4096);
    size_t used = 0;
    bool error = false;
    for (;;) {
        if (used == block.size()) {
            byte_block bigger(block.size() * 2);
            std::memcpy(bigger.data(), block.data(), used);
            block = std::move(bigger);
        }
        const ssize_t n = ::read(fd, block.data() + used, block.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = true;
            error_number = errno;
            break;
        }
        if (n == 0) break;
        used += size_t(n);
    }
    ::close(fd);
    if (error && (strict || used == 0)) return false;
    block.shrink(used);
    *this = text_input();
    bytes_ = std::move(block);
    read_error_ = error;
    start();
    return true;
}

void text_input::start() {
    p_ = bytes_.data() ? bytes_.data() : nothing();
    end_ = p_ + bytes_.size();
    line_ = 1;
    const void* lf = std::memchr(p_, '\n', bytes_.size());
    crlf_ = lf && lf != p_ && static_cast<const char*>(lf)[-1] == '\r';
}

void text_input::take_rest(std::string& out) {
    out.append(p_, size_t(end_ - p_));
    advance_to(end_);
    at_end();
}

void text_input::fail_at(const char* message, long line) {
    if (failed_) return;
    failed_ = true;
    message_ = message;
    error_line_ = line;
}
