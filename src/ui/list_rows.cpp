// The rows of a list screen, kept and changed one at a time.
#include "ui/list_rows.h"

#include <algorithm>

#include "ui/list_find.h"

void list_rows::clear() {
    text_.clear();
    starts_.clear();
    vnum_rows_ = 0;
}

void list_rows::assign(std::string text) {
    clear();
    text_ = std::move(text);
    if (text_.empty()) return;
    // The cut is made in place, in one pass: the kept text is never longer.
    size_t out = 0;
    size_t column = 0;
    starts_.push_back(0);
    for (size_t in = 0; in < text_.size(); ++in) {
        const char c = text_[in];
        if (c == '\n') {
            text_[out++] = '\n';
            column = 0;
            starts_.push_back(out);
        } else if (++column <= width_) {
            text_[out++] = c;
        }
    }
    text_.resize(out);
    for (size_t i = 0; i < starts_.size(); ++i) vnum_rows_ += starts_with_vnum(row(i));
}

void list_rows::add(std::string_view entry) {
    if (!starts_.empty()) text_ += '\n';
    const std::string_view shown = cut(entry);
    starts_.push_back(text_.size());
    text_.append(shown);
    vnum_rows_ += starts_with_vnum(shown);
}

bool list_rows::replace(size_t i, std::string_view entry) {
    const std::string_view shown = cut(entry);
    const std::string_view old = row(i);
    if (shown == old) return false;
    vnum_rows_ -= starts_with_vnum(old);
    vnum_rows_ += starts_with_vnum(shown);
    const size_t at = starts_[i];
    const size_t old_size = old.size();
    text_.replace(at, old_size, shown);
    if (shown.size() != old_size) {
        const size_t grown = shown.size() - old_size;  // wraps when it shrank; the sums come out right
        for (size_t k = i + 1; k < starts_.size(); ++k) starts_[k] += grown;
    }
    return true;
}

std::string_view list_rows::row(size_t i) const {
    const size_t begin = starts_[i];
    const size_t end = i + 1 < starts_.size() ? starts_[i + 1] - 1 : text_.size();
    return std::string_view(text_).substr(begin, end - begin);
}

int list_rows::last() const {
    if (text_.empty()) return -1;
    const int lines = static_cast<int>(starts_.size());
    return text_.back() == '\n' ? lines - 2 : lines - 1;
}

std::string_view list_rows::cut(std::string_view entry) const {
    const size_t end = entry.find_first_of(std::string_view("\r\n\0", 3));
    if (end != std::string_view::npos) entry = entry.substr(0, end);
    return entry.substr(0, std::min(entry.size(), width_));
}

bool list_rows::starts_with_vnum(std::string_view row) {
    // entry_vnum reads up to the first character after the digits; a
    // row's own copy keeps it from running on into the next row.
    const std::string line(row.substr(0, std::min<size_t>(row.size(), 16)));
    return entry_vnum(line.c_str()) >= 0;
}
