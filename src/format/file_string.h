// A '~'-ended text field of a record, as the area file holds it.
//
// The game reads such a string from its first non-blank character up to the
// '~', with every blank and line end before the '~' included. The editors
// show and edit the text without those trailing blanks and line ends; the
// reader keeps them apart as the string's ending, and the writer writes the
// text with that ending while the text is still the one that was read, so
// the game reads back exactly the bytes it read before. Setting another text
// drops the ending (the writer then gives the field its usual one); setting
// the same text again, as a field opened and left unchanged does, keeps it.
//
// A text read from a file is a view into the file's bytes, which the area
// keeps (format/input.h): the text, a NUL, then its ending. It costs no
// allocation until it is set to another text, which the field then owns. A
// copy of a record copies the view: it stays valid while the area that read
// the file holds its bytes (until the area is cleared).
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "text/opt_string.h"

class file_string {
public:
    file_string() = default;
    file_string(std::nullopt_t) {}
    file_string(const opt_string& text) { *this = text; }
    file_string(const std::string& text) { own(text); }
    file_string(const char* text) { own(text); }
    file_string(const file_string& other) { copy(other); }
    file_string(file_string&& other) noexcept { take(other); }
    ~file_string() { release(); }

    file_string& operator=(const file_string& other) {
        if (this != &other) {
            release();
            copy(other);
        }
        return *this;
    }
    file_string& operator=(file_string&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    file_string& operator=(const opt_string& text) {
        if (!text) {
            release();
        } else if (!has_value() || view() != *text) {
            release();
            own(*text);
        }
        return *this;
    }
    file_string& operator=(const std::string& text) { return *this = opt_string(text); }
    file_string& operator=(const char* text) { return *this = opt_string(std::string(text)); }
    file_string& operator=(std::nullopt_t) {
        release();
        return *this;
    }

    bool has_value() const { return kind() != absent; }
    explicit operator bool() const { return has_value(); }
    // The text as an optional string (a copy); nullopt when absent.
    opt_string value() const { return has_value() ? opt_string(str()) : std::nullopt; }
    std::string value_or(const std::string& fallback) const { return has_value() ? str() : fallback; }
    void reset() { release(); }

    // The text (empty when absent), as a view, a C string or a copy.
    std::string_view view() const { return {c_str(), n_}; }
    const char* c_str() const { return p_ ? p_ : ""; }
    std::string str() const { return std::string(view()); }
    size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    // The text, null when absent (valid while the text is unchanged).
    const char* c_str_or_null() const { return has_value() ? c_str() : nullptr; }

    // A text as read from a file: `text` (n bytes followed by a NUL) and the
    // `ending` bytes right after that NUL, all in bytes kept elsewhere. An
    // empty text keeps no ending: every blank before its '~' was a leading
    // one, which the game skips, so the usual ending reads the same.
    void set_read(const char* text, size_t n, size_t ending) {
        release();
        if (n == 0 || ending > max_ending) {
            // (An ending longer than a text can be is no file anyone keeps;
            // it takes the usual ending.)
            if (n == 0) {
                meta_ = plain;
                return;
            }
            own(std::string_view(text, n));
            return;
        }
        p_ = text;
        n_ = uint32_t(n);
        meta_ = kept | uint32_t(ending);
    }
    // The ending read with the text, while the text is the one read; nullopt
    // once another text was set (the writer then gives the usual ending).
    std::optional<std::string_view> kept_ending() const {
        if (kind() != kept) return std::nullopt;
        return std::string_view(p_ + n_ + 1, meta_ & ending_mask);
    }

    friend bool operator==(const file_string& a, const file_string& b) {
        return a.has_value() == b.has_value() && a.view() == b.view();
    }
    friend bool operator==(const file_string& a, const opt_string& b) {
        return b ? a.has_value() && a.view() == *b : !a.has_value();
    }
    friend bool operator==(const file_string& a, const std::string& b) { return a.has_value() && a.view() == b; }
    friend bool operator==(const file_string& a, const char* b) { return a.has_value() && a.view() == b; }
    friend bool operator==(const file_string& a, std::nullopt_t) { return !a.has_value(); }

private:
    // The kind of text, in the top bits of meta_; the rest is the length of
    // a kept ending.
    static constexpr uint32_t absent = 0;
    static constexpr uint32_t plain = 1u << 30;   // no ending kept; p_ null (empty) or not owned
    static constexpr uint32_t owned = 2u << 30;   // p_ is this field's own copy
    static constexpr uint32_t kept = 3u << 30;    // a view with the ending read after it
    static constexpr uint32_t kind_mask = 3u << 30;
    static constexpr uint32_t ending_mask = ~kind_mask;
    static constexpr size_t max_ending = ending_mask;

    uint32_t kind() const { return meta_ & kind_mask; }

    void own(std::string_view text) {
        char* copy = new char[text.size() + 1];
        if (!text.empty()) std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
        p_ = copy;
        n_ = uint32_t(text.size());
        meta_ = owned;
    }
    void copy(const file_string& other) {
        if (other.kind() == owned) {
            own(other.view());
        } else {
            p_ = other.p_;
            n_ = other.n_;
            meta_ = other.meta_;
        }
    }
    void take(file_string& other) {
        p_ = other.p_;
        n_ = other.n_;
        meta_ = other.meta_;
        other.p_ = nullptr;
        other.n_ = 0;
        other.meta_ = absent;
    }
    void release() {
        if (kind() == owned) delete[] p_;
        p_ = nullptr;
        n_ = 0;
        meta_ = absent;
    }

    const char* p_ = nullptr;
    uint32_t n_ = 0;
    uint32_t meta_ = absent;
};

inline const char* c_or_null(const file_string& s) { return s.c_str_or_null(); }
inline const char* c_or_empty(const file_string& s) { return s.c_str(); }
