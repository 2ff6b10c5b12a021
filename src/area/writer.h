// The area file writer: the whole model in its canonical file form, and the
// safe save that replaces an area file without ever destroying the old one.
//
// The text is built in memory first ("\n" line ends), then the line ends of
// the area's style are applied, then it goes to disk: into a temporary file
// beside the target, flushed and synced, and renamed over the target with
// the old file's owner, group, mode and extended attributes. Where the new
// file could not have all of them, or the old file has other hard links, or
// the directory takes no new file, the text is written into the old file
// itself, with a synced copy of the old text aside until it is done. A
// failure at any step leaves the old file as it was.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "area/area.h"
#include "area/load_report.h"
#include "area/reader.h"
#include "area/vnum_index.h"
#include "lists/list_files.h"

// Text shown in a reset, shop, special or game comment when no record has
// the vnum the line refers to.
inline constexpr const char* unknown_name = "??????";
// The message of a save whose file could not be opened (created).
inline constexpr const char* msg_not_opened = "\n File Couldn't be Opened.  Not Saved.";

// The names that reset, shop, special and game comments give, by vnum, for
// one list: the first line of each record's name (the first record of a
// vnum counts, as with find_mob), copied once into one buffer. A comment
// then costs no visit to a record, which in an area of tens of thousands of
// records lies anywhere in memory.
class comment_names {
public:
    template <class R, class Name>
    comment_names(const record_list<R>& list, Name name_of) {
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
    using sink_type = std::function<bool(const std::string& piece)>;

    area_writer(const area_class& area, const spell_table& spells);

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

// The whole area as its file holds it, in the line ends of area.line_ends.
std::string area_text(const area_class& area, const spell_table& spells);

// The same text, handed to `sink` in pieces as it is built; false when the
// sink failed.
bool write_area_text(const area_class& area, const spell_table& spells, const area_writer::sink_type& sink);



// "\n" -> "\r\n" for CR LF style; the text unchanged for LF.
std::string apply_line_ends(const std::string& text, line_end_style style);

// ---- the safe save ----

// Steps of a save, for the fault seam below. `copy` is the copy of the old
// text that a save in place makes first (every place for it fails),
// `restore` the putting back of the old text after a save in place failed.
enum class save_step { none, create, write, sync, rename, copy, restore };

struct save_outcome {
    bool ok = true;
    // The file could not be created (or the target may not be written): the
    // message box then starts with the open-failure text.
    bool open_failure = false;
    int error = 0;        // the errno value of the failure
    std::string reason;   // strerror() of the failure, e.g. "Permission denied"
    // A save in place that failed and could not put the old text back
    // either: the file that holds the old text.
    std::string kept_copy;
};

// Writes to `path` what `produce` hands to the sink it is given, as the
// content version below does with its text.
save_outcome write_file_safely(const std::string& path,
                               const std::function<bool(const area_writer::sink_type&)>& produce);

// Writes `content` to `path` through a temporary file in the same directory
// (flushed and synced, then renamed over the target); a new file gets 0666
// less the umask. The renamed file keeps the old one's owner, group, mode
// and extended attributes; when it could not (the owner or the group is
// another's), or the old file has other hard links, or the directory takes
// no new file, the text is written into the old file instead: first a
// synced copy of the old text, "NAME.bak-XXXXXX" beside it (or in $TMPDIR or
// /tmp when its directory takes no new file; with no place for it the save
// is refused), then the new text over the old, synced, then the copy is
// removed. When that writing fails, the old text is put back from memory
// and the copy removed; when even that fails, the copy stays and
// `kept_copy` names it. So on failure the old file holds its old text (or
// the copy does) and no temporary file is left. The stop signals are held back while a save runs,
// so that none leaves a temporary file or half a text behind. A symbolic
// link is followed: the file it names is replaced and the link stays. A
// target that exists but may not be written is refused.
save_outcome write_file_safely(const std::string& path, const std::string& content);

// Writes `content`, with mode `mode`, to the new file `path` through a
// synced temporary file in the same directory, which takes the name only if
// nothing has it yet: an existing file, or a symbolic link put there (in a
// directory others may write to, such as /tmp), makes it fail with EEXIST
// and is left as it is. Never leaves a temporary file.
save_outcome write_new_file(const std::string& path, const std::string& content, mode_t mode);

// Writes the whole area to the file `name` (matched without regard to case
// in the current directory) as write_file_safely does; on failure the old
// file is unchanged and the outcome says why.
save_outcome write_area_file(const area_class& area, const std::string& name, const spell_table& spells);

// The message box text for a failed save (three lines of at most 39
// characters).
std::string save_failure_text(const save_outcome& outcome);

// Test seam: the next saves fail at `step` with `error` (an errno value), as
// a full disk or an I/O error would; save_step::none turns it off.
void inject_save_fault(save_step step, int error);
// Test seam: the next save that reaches `step` raises `signal` there, once,
// as a Ctrl-C or a kill arriving in the middle of the save would.
void inject_save_signal(save_step step, int signal);

// ---- loading (src/area/load.cpp) ----

// Reads an area file's content into the model, which the caller has
// cleared: the blocks up to "#$", the line-end style of the file, the area
// number guessed from the vnums (0 without records), the record lists sorted
// by vnum. A fault is returned in the result; the model then holds what was
// read before it.
read_result read_area_contents(area_class& area, text_input& in);
