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
#include <utility>

#include "ui/shared.h"

// The one copy of an ending: endings are few short runs of blanks and line
// ends (mostly "" and "\n"), so each record text holds a pointer, not a
// string of its own. The copies live as long as the program.
const std::string* shared_ending(const std::string& ending);

class file_string {
public:
    file_string() = default;
    file_string(std::nullopt_t) {}
    file_string(opt_string text) : text_(std::move(text)) {}
    file_string(std::string text) : text_(std::move(text)) {}
    file_string(const char* text) : text_(std::string(text)) {}

    file_string& operator=(opt_string text) {
        if (text != text_) {
            text_ = std::move(text);
            drop_ending();
        }
        return *this;
    }
    file_string& operator=(std::string text) { return *this = opt_string(std::move(text)); }
    file_string& operator=(const char* text) { return *this = opt_string(std::string(text)); }
    file_string& operator=(std::nullopt_t) { return *this = opt_string(); }

    // The text as the editors see it; nullopt when absent.
    const opt_string& value() const { return text_; }
    operator const opt_string&() const { return text_; }
    bool has_value() const { return text_.has_value(); }
    explicit operator bool() const { return text_.has_value(); }
    const std::string& operator*() const { return *text_; }
    const std::string* operator->() const { return &*text_; }
    std::string value_or(const std::string& fallback) const { return text_.value_or(fallback); }
    void reset() { *this = opt_string(); }

    // A text as read from a file, with what stood after it before the '~'.
    // An empty text keeps no ending: every blank before its '~' was a
    // leading one, which the game skips, so the usual ending reads the same.
    void set_read(std::string text, const std::string& ending) {
        text_ = std::move(text);
        ending_ = text_->empty() ? nullptr : shared_ending(ending);
    }
    // The ending read with the text, while the text is the one read; null
    // once another text was set.
    const std::string* kept_ending() const { return ending_; }

    friend bool operator==(const file_string& a, const file_string& b) { return a.text_ == b.text_; }
    friend bool operator==(const file_string& a, const opt_string& b) { return a.text_ == b; }
    friend bool operator==(const file_string& a, const std::string& b) { return a.text_ == b; }
    friend bool operator==(const file_string& a, const char* b) { return a.text_ && *a.text_ == b; }
    friend bool operator==(const file_string& a, std::nullopt_t) { return !a.text_; }

private:
    void drop_ending() { ending_ = nullptr; }

    opt_string text_;
    const std::string* ending_ = nullptr;   // a shared_ending, or null
};

inline const char* c_or_null(const file_string& s) { return c_or_null(s.value()); }
inline const char* c_or_empty(const file_string& s) { return c_or_empty(s.value()); }
