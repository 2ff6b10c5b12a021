// The text of a list screen kept between its showings: one row per entry,
// each cut to the width of the list's window as the list shows it, and
// where each row starts. A list of tens of thousands of entries is built
// once; after that one entry's row is replaced in place, and a showing
// costs no pass over the text (textwin.h's fitted_list).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ui/textwin.h"

class list_rows {
public:
    // Rows of at most `width` characters ("~" counted, as a list cuts them).
    explicit list_rows(int width) : width_(width < 0 ? 0 : static_cast<size_t>(width)) {}

    // No rows.
    void clear();
    // Takes a whole list text (one entry a line, textwin.h's item rule) and
    // cuts each line to the width.
    void assign(std::string text);
    // Adds an entry after the last one: the first line of `entry`, cut.
    void add(std::string_view entry);
    // Replaces the row of entry i (0 <= i < rows()) by the first line of
    // `entry`, cut; returns whether the row changed.
    bool replace(size_t i, std::string_view entry);

    // Lines of the text, an empty one after a final line end among them.
    size_t rows() const { return starts_.size(); }
    // The row of entry i as the list shows it.
    std::string_view row(size_t i) const;
    // The last item as a list counts them (menu::count_items): -1 for no
    // text, and a line end at the very end starts no further item.
    int last() const;
    // The text for an s_menu; valid until the rows next change.
    fitted_list fitted() { return {text_.data(), last(), vnum_rows_ > 0, starts_.data()}; }

private:
    // The first line of `entry`, cut to the width.
    std::string_view cut(std::string_view entry) const;
    static bool starts_with_vnum(std::string_view row);

    size_t width_;
    std::string text_;            // the rows, "\n" between them
    std::vector<size_t> starts_;  // where each row starts in text_
    size_t vnum_rows_ = 0;        // rows that start with a vnum ("#3001: ...")
};
