// The area file writer: an area's header and records in the canonical file
// form, exactly the text the reader takes back. Items the reader drops are
// written as constants.
//
// The text goes into one output buffer in the file's line ends as it is
// written (a "\n" of the text becomes "\r\n" for a CR LF file right there),
// so no second copy is made: the whole text for area_text, or pieces of
// about a megabyte handed to a sink (the safe save) as they fill.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "format/records.h"
#include "format/save_file.h"
#include "format/spells.h"
#include "format/vnum_table.h"

// The records of an area in the order the writer writes them: mobiles,
// objects and rooms as their lists stand, helps in their order, and the one
// reset sequence (comments included).
struct area_records {
    std::span<help_class* const> helps;
    std::span<mob_class* const> mobs;
    std::span<obj_class* const> objs;
    std::span<room_class* const> rooms;
    std::span<reset_class* const> resets;
};

// The names that reset, shop, special and game comments give, by vnum, for
// one list: the first line of each record's name (the first record of a
// vnum counts, as with find_mob), a view of the record's own text.
class comment_names {
public:
    template <class R, class Name>
    comment_names(std::span<R* const> list, Name name_of) {
        std::vector<std::pair<int, std::string_view>> entries;
        entries.reserve(list.size());
        for (const R* r : list) {
            // A name of several lines would put its later lines where the
            // reader expects data.
            const std::string_view name = name_of(*r).view();
            size_t n = 0;
            while (n < name.size() && name[n] != '\n' && name[n] != '\r') ++n;
            entries.push_back({r->vnum, name.substr(0, n)});
        }
        table_ = vnum_table<std::string_view>(std::move(entries));
    }
    // The name of record `vnum` ("" for a record without one), or null when
    // no record has the vnum.
    const std::string_view* find(int vnum) const { return table_.find(vnum); }

private:
    vnum_table<std::string_view> table_;
};

class area_writer {
public:
    area_writer(const area_records& records, const spell_table& spells, line_end_style style);

    // With a sink, the text goes out in pieces of about a megabyte as it is
    // built instead of growing to the size of the whole file.
    void send_to(const text_sink& sink) { sink_ = &sink; }
    // After each record: hands the text on once it has grown to a piece.
    void record_done() {
        if (sink_ && size_t(out_ - buf_.data()) >= piece_size) flush();
    }
    // Hands the rest of the text on; false when the sink failed, now or
    // before (what follows a failure is dropped).
    bool flush();
    // The whole text (without a sink).
    std::string take_text();
    // Makes room for `n` bytes in all.
    void reserve(size_t n) { room(n); }

    // Text in the file's line ends.
    void put(std::string_view s) {
        if (!crlf_) {
            room(s.size());
            copy(s);
        } else {
            put_crlf(s);
        }
    }
    void put(const char* s) { put(std::string_view(s)); }
    void put(const std::string& s) { put(std::string_view(s)); }
    // An absent text prints as "".
    void put(const opt_string& s) {
        if (s) put(std::string_view(*s));
    }
    void put(char c) {
        room(2);
        if (c == '\n' && crlf_) *out_++ = '\r';
        *out_++ = c;
    }
    // Bytes as they are, untouched by the line ends (what a file had after
    // its end block "#$").
    void put_raw(std::string_view s) {
        room(s.size());
        copy(s);
    }
    // A record's text field and its '~': the text, then the ending it was
    // read with while the text is unchanged, else the field's usual ending
    // (`usual_ending`, "" or "\n").
    void put_string(const file_string& s, std::string_view usual_ending) {
        if (!s.empty()) put(s.view());
        if (const std::optional<std::string_view> kept = s.kept_ending()) {
            if (!kept->empty()) put(*kept);
        } else if (!usual_ending.empty()) {
            put(usual_ending);
        }
        put('~');
    }
    void num(int v);
    void flags(uint32_t v);

    // The comment names of mobile, object and room `vnum`: the name's first
    // line, "??????" when no record has the vnum.
    void mob_name(int vnum) { put_name(mobs_.find(vnum)); }
    void obj_name(int vnum) { put_name(objs_.find(vnum)); }
    void room_name(int vnum) { put_name(rooms_.find(vnum)); }
    const spell_table& spells() const { return spells_; }

private:
    static constexpr size_t piece_size = 1 << 20;

    // Copies `s` to the output, which has room for it.
    void copy(std::string_view s) {
        std::memcpy(out_, s.data(), s.size());
        out_ += s.size();
    }
    // Makes room for `n` more bytes.
    void room(size_t n) {
        if (size_t(end_ - out_) < n) grow(n);
    }
    void grow(size_t n);
    void put_crlf(std::string_view s);
    void put_name(const std::string_view* name) { put(name ? *name : std::string_view(unknown_name)); }

    const spell_table& spells_;
    const bool crlf_;
    const text_sink* sink_ = nullptr;
    bool sink_failed_ = false;
    std::string buf_;         // the output; its size is the room in it
    char* out_ = nullptr;     // the next byte to write, in buf_
    char* end_ = nullptr;     // the end of buf_
    comment_names mobs_;
    comment_names objs_;
    comment_names rooms_;
};

// The whole area as its file holds it, in the line ends of header.line_ends.
std::string area_text(const area_header& header, const area_records& records, const spell_table& spells);

// The same text, handed to `sink` in pieces as it is built; false when the
// sink failed.
bool write_area_text(const area_header& header, const area_records& records, const spell_table& spells,
                     const text_sink& sink);
