// The area file writer: the whole model in its canonical file form, and the
// safe save that replaces an area file without ever destroying the old one.
//
// The text is built in memory first ("\n" line ends), then the line ends of
// the area's style are applied, then it goes to disk in one piece: into a
// temporary file beside the target, flushed and synced, and renamed over the
// target with the old file's permissions. A failure at any step leaves the
// old file as it was.
#pragma once

#include <cstdint>
#include <string>

#include "area/area.h"
#include "area/reader.h"
#include "lists/list_files.h"

// Text shown in a reset, shop, special or game comment when no record has
// the vnum the line refers to.
inline constexpr const char* unknown_name = "??????";
// The message of a save whose file could not be opened (created).
inline constexpr const char* msg_not_opened = "\n File Couldn't be Opened.  Not Saved.";

// Where a record writer appends its text. Holds the lookups one save needs,
// built once: a vnum index per record list (reset comments name up to two
// records each, over lists of tens of thousands) and the spell list.
class area_writer {
public:
    std::string text;   // "\n" line ends

    area_writer(const spell_table& spells);

    void put(const char* s) { text += s; }
    void put(const std::string& s) { text += s; }
    // A string field; an absent one prints as "".
    void put(const opt_string& s) {
        if (s) text += *s;
    }
    void put(char c) { text += c; }
    void num(int v);
    void flags(uint32_t v);
    // A name for a comment: cut at its first line end, so that the comment
    // stays on its line; "??????" when `known` is false.
    void comment_name(const opt_string& s, bool known = true);

    const mob_class* mob(int vnum) const { return mobs_.find(vnum); }
    const obj_class* obj(int vnum) const { return objs_.find(vnum); }
    const room_class* room(int vnum) const { return rooms_.find(vnum); }
    const spell_table& spells() const { return spells_; }

private:
    const spell_table& spells_;
    vnum_index<mob_class> mobs_;
    vnum_index<obj_class> objs_;
    vnum_index<room_class> rooms_;
};

// "\n" -> "\r\n" for CR LF style; the text unchanged for LF.
std::string apply_line_ends(const std::string& text, line_end_style style);

// ---- the safe save ----

// Steps of a save, for the fault seam below.
enum class save_step { none, create, write, sync, rename };

struct save_outcome {
    bool ok = true;
    // The file could not be created (or the target may not be written): the
    // message box then starts with the open-failure text.
    bool open_failure = false;
    std::string reason;   // strerror() of the failure, e.g. "Permission denied"
};

// Writes `content` to `path` through a temporary file in the same directory
// (flushed and synced, then renamed over the target, keeping the old file's
// permissions; a new file gets 0666 less the umask). A symbolic link is
// followed: the file it names is replaced and the link stays. A target that
// exists but may not be written is refused. On failure nothing at `path`
// has changed and the temporary file is gone.
save_outcome write_file_safely(const std::string& path, const std::string& content);

// The message box text for a failed save (three lines of at most 39
// characters).
std::string save_failure_text(const save_outcome& outcome);

// Test seam: the next saves fail at `step` with `error` (an errno value), as
// a full disk or an I/O error would; save_step::none turns it off.
void inject_save_fault(save_step step, int error);

// ---- loading (src/area/load_save.cpp) ----

// Reads an area file's content into the model, which the caller has
// cleared: the blocks up to "#$", the line-end style of the file, the area
// number guessed from the vnums (0 without records), the record lists sorted
// by vnum. A fault is returned in the result; the model then holds what was
// read before it.
read_result read_area_contents(area_class& area, text_input& in);

// The message box text that tells what a load kept or resolved (three lines
// of at most 39 characters); "" when the report is empty.
std::string load_report_text(const load_report& report);
