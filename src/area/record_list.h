// The containers of the area model.
//
// A record_store owns the records of one kind. It makes them in blocks of
// many records, so that an area of tens of thousands of records costs a few
// large allocations, and a record never moves: a form, a list screen or a
// later step that holds a record keeps holding the same one. A record taken
// out of its list stays in the store, unchanged, until the store is
// emptied, so that it can be put back (in its old place, with the same
// address).
//
// A record_list is the order of the records of one kind, as the editors
// show it and the writer writes it. Its changes go through the area
// (area/area.h), the one place where records are made, placed, taken out
// and sorted.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

template <class R>
class record_store {
public:
    record_store() = default;
    ~record_store() { clear(); }
    record_store(const record_store&) = delete;
    record_store& operator=(const record_store&) = delete;

    // A new record, made from `args` (a default record without any).
    template <class... Args>
    R* make(Args&&... args) {
        if (blocks_.empty() || used_ == blocks_.back().size) add_block();
        R* r = new (&blocks_.back().cells[used_]) R(std::forward<Args>(args)...);
        ++used_;
        ++count_;
        return r;
    }

    // Destroys every record.
    void clear() {
        for (size_t i = 0; i < blocks_.size(); ++i) {
            const size_t n = i + 1 == blocks_.size() ? used_ : blocks_[i].size;
            for (size_t k = 0; k < n; ++k) std::launder(reinterpret_cast<R*>(&blocks_[i].cells[k]))->~R();
        }
        blocks_.clear();
        used_ = 0;
        count_ = 0;
    }

    // Records made since the last clear (those taken out of a list among them).
    size_t count() const { return count_; }

private:
    struct alignas(R) cell {
        unsigned char bytes[sizeof(R)];
    };
    struct block {
        std::unique_ptr<cell[]> cells;
        size_t size = 0;
    };
    void add_block() {
        // Blocks grow with the store: few allocations for a large area, a
        // small one for a small area.
        const size_t size = blocks_.empty() ? 16 : std::min<size_t>(blocks_.back().size * 2, 4096);
        blocks_.push_back(block{std::unique_ptr<cell[]>(new cell[size]), size});
        used_ = 0;
    }

    std::vector<block> blocks_;
    size_t used_ = 0;    // cells in use in the last block
    size_t count_ = 0;
};

template <class R>
class record_list {
public:
    using const_iterator = typename std::vector<R*>::const_iterator;
    static constexpr size_t npos = static_cast<size_t>(-1);

    const_iterator begin() const { return order_.begin(); }
    const_iterator end() const { return order_.end(); }
    size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    R* operator[](size_t i) const { return order_[i]; }
    R* front() const { return order_.empty() ? nullptr : order_.front(); }
    R* back() const { return order_.empty() ? nullptr : order_.back(); }

    // The record at position n (from 0); past the end the last record, null
    // for an empty list.
    R* nth(long n) const {
        if (order_.empty()) return nullptr;
        if (n < 0) n = 0;
        return order_[std::min<size_t>(size_t(n), order_.size() - 1)];
    }
    // The position of `r` in the list, npos when it is not in it.
    size_t position(const R* r) const {
        for (size_t i = 0; i < order_.size(); ++i)
            if (order_[i] == r) return i;
        return npos;
    }
    bool contains(const R* r) const { return position(r) != npos; }
    // The list as it stands, for the writer.
    std::span<R* const> records() const { return order_; }

    // The first record of the list whose vnum is `vnum`, or null.
    R* find(int vnum) const {
        for (R* r : order_)
            if (r->vnum == vnum) return r;
        return nullptr;
    }

private:
    friend class area_class;

    std::vector<R*> order_;
    record_store<R> store_;
};
