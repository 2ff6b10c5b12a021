// The area file writer: an area's header and records in the canonical
// file form, exactly the text the reader takes back. Items the reader drops
// are written as constants.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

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
// vnum counts, as with find_mob), copied once into one buffer. A comment
// then costs no visit to a record, which in an area of tens of thousands of
// records lies anywhere in memory.
class comment_names {
public:
    template <class R, class Name>
    comment_names(std::span<R* const> list, Name name_of) {
        std::vector<std::pair<int, span>> entries;
        entries.reserve(list.size());
        for (const R* r : list) {
            const file_string& name = name_of(*r);
            span at{pool_.size(), 0};
            if (name) {
                // A name of several lines would put its later lines where
                // the reader expects data.
                const std::string_view text = name.view();
                pool_.append(text.substr(0, text.find_first_of("\r\n")));
                at.length = pool_.size() - at.offset;
            }
            entries.push_back({r->vnum, at});
        }
        table_ = vnum_table<span>(std::move(entries));
    }
    // Appends the name of record `vnum` to `text`: "" for a record without
    // one, "??????" when there is no such record.
    void put(std::string& text, int vnum) const;

private:
    struct span {
        size_t offset;
        size_t length;
    };
    std::string pool_;
    vnum_table<span> table_;
};

// Where a record writer appends its text. Holds the lookups one save needs,
// built once: the comment names of each record list (reset comments name up
// to two records each, over lists of tens of thousands) and the spell list.
class area_writer {
public:
    std::string text;   // "\n" line ends

    // Takes a piece of the file's text, in its line ends; false when it
    // could not be written.
    using sink_type = text_sink;

    area_writer(const area_records& records, const spell_table& spells);

    // With a sink, the text goes out in pieces of about a megabyte as it is
    // built, in the line ends of `style`, instead of growing to the size of
    // the whole file.
    void send_to(sink_type sink, line_end_style style);
    // After each record: hands the text on once it has grown to a piece.
    void record_done() {
        if (sink_ && text.size() >= piece_size) flush();
    }
    // Hands the rest of the text on; false when the sink failed, now or
    // before (what follows a failure is dropped).
    bool flush();

    void put(const char* s) { text += s; }
    void put(const std::string& s) { text += s; }
    // A string field; an absent one prints as "".
    void put(const opt_string& s) {
        if (s) text += *s;
    }
    void put(char c) { text += c; }
    // A record's text field and its '~': the text, then the ending it was
    // read with while the text is unchanged, else the field's usual ending
    // (`usual_ending`, "" or "\n").
    void put_string(const file_string& s, const char* usual_ending) {
        if (s) text += *s;
        if (const std::string* kept = s.kept_ending()) {
            if (!kept->empty()) text += *kept;
        } else if (*usual_ending) {
            text += usual_ending;
        }
        text.push_back('~');
    }
    void num(int v);
    void flags(uint32_t v);
    // Bytes that end the file as they are, after the text and untouched by
    // its line ends (what a loaded file had after "#$").
    void end_with_raw(std::string bytes) { raw_end_ = std::move(bytes); }
    const std::string& raw_end() const { return raw_end_; }

    // The comment names of mobile, object and room `vnum`.
    void mob_name(int vnum) { mobs_.put(text, vnum); }
    void obj_name(int vnum) { objs_.put(text, vnum); }
    void room_name(int vnum) { rooms_.put(text, vnum); }
    const spell_table& spells() const { return spells_; }

private:
    static constexpr size_t piece_size = 1 << 20;
    const spell_table& spells_;
    sink_type sink_;
    line_end_style style_ = line_end_style::lf;
    bool sink_failed_ = false;
    std::string raw_end_;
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



// "\n" -> "\r\n" for CR LF style; the text unchanged for LF.
std::string apply_line_ends(const std::string& text, line_end_style style);
