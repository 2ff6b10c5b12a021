// An optional part of a record that the record owns, held on the heap so
// that records without it stay small: a mobile's shop or game, a reset's
// comment. Unlike std::unique_ptr it copies what it holds, so a record with
// such a part is a plain value that can be copied (a snapshot of it).
#pragma once

#include <memory>
#include <utility>

template <class T>
class boxed {
public:
    boxed() = default;
    boxed(std::nullptr_t) {}
    boxed(std::unique_ptr<T> p) : p_(std::move(p)) {}
    boxed(const boxed& other) : p_(other.p_ ? std::make_unique<T>(*other.p_) : nullptr) {}
    boxed(boxed&&) noexcept = default;
    boxed& operator=(const boxed& other) {
        if (this != &other) p_ = other.p_ ? std::make_unique<T>(*other.p_) : nullptr;
        return *this;
    }
    boxed& operator=(boxed&&) noexcept = default;
    boxed& operator=(std::unique_ptr<T> p) {
        p_ = std::move(p);
        return *this;
    }
    boxed& operator=(std::nullptr_t) {
        p_.reset();
        return *this;
    }

    T* get() const { return p_.get(); }
    T& operator*() const { return *p_; }
    T* operator->() const { return p_.get(); }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { p_.reset(); }
    // Makes the part (default-valued) when there is none; returns it.
    T& ensure() {
        if (!p_) p_ = std::make_unique<T>();
        return *p_;
    }

    friend bool operator==(const boxed& a, std::nullptr_t) { return !a.p_; }

private:
    std::unique_ptr<T> p_;
};
