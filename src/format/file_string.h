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
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "text/opt_string.h"

// The one copy of an ending: endings are few short runs of blanks and line
// ends (mostly "" and "\n"), so each record text holds a pointer, not a
// string of its own. The copies live as long as the program.
const std::string* shared_ending(const std::string& ending);

class file_string {
public:
    file_string() = default;
    file_string(std::nullopt_t) {}
    file_string(opt_string text) { *this = std::move(text); }
    file_string(std::string text) : text_(std::move(text)), ending_(nullptr) {}
    file_string(const char* text) : text_(text), ending_(nullptr) {}

    file_string& operator=(opt_string text) {
        if (!text) {
            text_.clear();
            ending_ = &absent_;
        } else if (!has_value() || *text != text_) {
            text_ = std::move(*text);
            ending_ = nullptr;
        }
        return *this;
    }
    file_string& operator=(std::string text) { return *this = opt_string(std::move(text)); }
    file_string& operator=(const char* text) { return *this = opt_string(std::string(text)); }
    file_string& operator=(std::nullopt_t) { return *this = opt_string(); }

    bool has_value() const { return ending_ != &absent_; }
    explicit operator bool() const { return has_value(); }
    const std::string& operator*() const { return text_; }
    const std::string* operator->() const { return &text_; }
    // The text as an optional string (a copy); nullopt when absent.
    opt_string value() const { return has_value() ? opt_string(text_) : std::nullopt; }
    std::string value_or(const std::string& fallback) const { return has_value() ? text_ : fallback; }
    void reset() { *this = std::nullopt; }
    // The text (empty when absent), as a view, a C string or a copy.
    std::string_view view() const { return text_; }
    const char* c_str() const { return text_.c_str(); }
    std::string str() const { return text_; }
    size_t size() const { return text_.size(); }
    bool empty() const { return text_.empty(); }
    // The text, null when absent (valid while the text is unchanged).
    const char* c_str_or_null() const { return has_value() ? text_.c_str() : nullptr; }

    // A text as read from a file, with what stood after it before the '~'.
    // An empty text keeps no ending: every blank before its '~' was a
    // leading one, which the game skips, so the usual ending reads the same.
    void set_read(std::string text, const std::string& ending) {
        text_ = std::move(text);
        ending_ = text_.empty() ? nullptr : shared_ending(ending);
    }
    // The ending read with the text, while the text is the one read; null
    // once another text was set.
    const std::string* kept_ending() const { return ending_ == &absent_ ? nullptr : ending_; }

    friend bool operator==(const file_string& a, const file_string& b) {
        return a.has_value() == b.has_value() && a.text_ == b.text_;
    }
    friend bool operator==(const file_string& a, const opt_string& b) {
        return b ? a.has_value() && a.text_ == *b : !a.has_value();
    }
    friend bool operator==(const file_string& a, const std::string& b) { return a.has_value() && a.text_ == b; }
    friend bool operator==(const file_string& a, const char* b) { return a.has_value() && a.text_ == b; }
    friend bool operator==(const file_string& a, std::nullopt_t) { return !a.has_value(); }

private:
    // The mark of an absent text; as big as an optional string, the text
    // then carries its ending without growing.
    inline static const std::string absent_{};

    std::string text_;
    const std::string* ending_ = &absent_;   // &absent_, a shared_ending, or null
};

inline const char* c_or_null(const file_string& s) { return s.c_str_or_null(); }
inline const char* c_or_empty(const file_string& s) { return s ? s->c_str() : ""; }
