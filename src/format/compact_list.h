// A list of values that costs one pointer in its owner: most records have
// no applies and no extra descriptions, and a std::vector would cost three
// pointers in each of them. Its elements live in one heap block with the
// list's size and capacity in front; the empty list has no block.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <new>
#include <utility>
#include <vector>

// The block is raw memory: only its first `size` slots hold constructed elements, and those
// beyond, up to `capacity`, must not be read or destroyed. Growing moves the elements to another
// block, so pointers, references and iterators taken before an insertion may dangle after it.
template <class T>
class compact_list {
public:
    compact_list() = default;
    compact_list(std::initializer_list<T> values) { append(values.begin(), values.end()); }
    compact_list(const std::vector<T>& values) { append(values.data(), values.data() + values.size()); }
    compact_list(const compact_list& other) { append(other.begin(), other.end()); }
    // Takes over the block without touching the elements; the source becomes an ordinary empty
    // list.
    compact_list(compact_list&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    ~compact_list() { release(); }
    // Keeps the block when it is large enough: a list of capacity 6 that takes 3 values allocates
    // nothing.
    compact_list& operator=(const compact_list& other) {
        if (this != &other) {
            clear();
            append(other.begin(), other.end());
        }
        return *this;
    }
    compact_list& operator=(compact_list&& other) noexcept {
        if (this != &other) {
            release();
            block_ = other.block_;
            other.block_ = nullptr;
        }
        return *this;
    }

    size_t size() const { return block_ ? block_->size : 0; }
    bool empty() const { return size() == 0; }
    // Null for the list without a block, where `begin()` and `end()` are then both null and a loop
    // over them does not run.
    T* data() { return block_ ? elements() : nullptr; }
    const T* data() const { return block_ ? elements() : nullptr; }
    T* begin() { return data(); }
    T* end() { return data() + size(); }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }
    // Unchecked: `i` must be below `size()`, and `front()` and `back()` need a list that is not
    // empty.
    T& operator[](size_t i) { return elements()[i]; }
    const T& operator[](size_t i) const { return elements()[i]; }
    T& front() { return elements()[0]; }
    T& back() { return elements()[size() - 1]; }
    const T& front() const { return elements()[0]; }
    const T& back() const { return elements()[size() - 1]; }

    template <class... Args>
    T& emplace_back(Args&&... args) {
        reserve(size() + 1);
        T* slot = elements() + block_->size;
        new (slot) T(std::forward<Args>(args)...);
        // Counted only once constructed, so a constructor that throws leaves the size as it was.
        ++block_->size;
        return *slot;
    }
    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }
    // Removes the element at `at`; the later ones move down.
    T* erase(T* at) {
        // `at` must point to an existing element. Moving down leaves the last slot surplus, so
        // that one is destroyed; the result points to the element that followed, or equals `end()`
        // when the last was erased.
        T* last = end() - 1;
        for (T* p = at; p < last; ++p) *p = std::move(p[1]);
        last->~T();
        --block_->size;
        return at;
    }
    // Destroys the elements but keeps the block and its capacity for reuse; `release()` also frees
    // it.
    void clear() {
        if (!block_) return;
        for (T* p = begin(); p < end(); ++p) p->~T();
        block_->size = 0;
    }

    friend bool operator==(const compact_list& a, const compact_list& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i])) return false;
        return true;
    }

private:
    struct header {
        size_t size;
        size_t capacity;
    };
    // The elements follow the header, aligned for T.
    static constexpr size_t offset = (sizeof(header) + alignof(T) - 1) / alignof(T) * alignof(T);

    // The offset is the header's size rounded up to T's alignment: a header of 16 bytes gives 16
    // for an alignment of 8, and 32 for one of 32.
    T* elements() const { return reinterpret_cast<T*>(reinterpret_cast<char*>(block_) + offset); }

    void reserve(size_t n) {
        const size_t have = block_ ? block_->capacity : 0;
        if (n <= have) return;
        // Doubles, or takes `n` when that is more: single insertions give capacities 1, 2, 4, 8,
        // while a list copied from 3 values has exactly 3 and goes to 6 at the fourth.
        const size_t capacity = have ? have * 2 > n ? have * 2 : n : n;
        auto* bigger = static_cast<header*>(::operator new(offset + capacity * sizeof(T)));
        bigger->size = 0;
        bigger->capacity = capacity;
        if (block_) {
            T* from = elements();
            T* to = reinterpret_cast<T*>(reinterpret_cast<char*>(bigger) + offset);
            for (size_t i = 0; i < block_->size; ++i) {
                new (to + i) T(std::move(from[i]));
                // Freeing the old block runs no destructors, so each moved-from element is
                // destroyed here.
                from[i].~T();
            }
            bigger->size = block_->size;
            ::operator delete(block_);
        }
        block_ = bigger;
    }
    template <class It>
    void append(It first, It last) {
        const size_t n = size_t(last - first);
        // Returns before reserving, so copying an empty list allocates no block.
        if (n == 0) return;
        // One allocation for the whole range; the reserve inside `emplace_back` then finds room
        // each time.
        reserve(size() + n);
        for (; first != last; ++first) emplace_back(*first);
    }
    void release() {
        if (!block_) return;
        clear();
        ::operator delete(block_);
        block_ = nullptr;
    }

    header* block_ = nullptr;
};
