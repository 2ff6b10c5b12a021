// The safe save: a file replaced without ever destroying the old one.
//
// The text goes into a temporary file beside the target, flushed and
// synced, and renamed over the target with the old file's owner, group,
// mode and extended attributes. Where the new file could not have all of
// them, or the old file has other hard links, or the directory takes no new
// file, the text is written into the old file itself, with a synced copy of
// the old text aside until it is done. A failure at any step leaves the old
// file as it was.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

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

// Takes a piece of a file's text; false when it could not be written.
using text_sink = std::function<bool(std::string_view piece)>;
// Hands the whole text of a file to the sink it is given, in pieces; false
// when the sink failed.
using text_producer = std::function<bool(const text_sink&)>;

// Writes to `path` what `produce` hands to the sink it is given, as the
// content version below does with its text.
save_outcome write_file_safely(const std::string& path, const text_producer& produce);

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

// Test seam: the next saves fail at `step` with `error` (an errno value), as
// a full disk or an I/O error would; save_step::none turns it off.
void inject_save_fault(save_step step, int error);
// Test seam: the next save that reaches `step` raises `signal` there, once,
// as a Ctrl-C or a kill arriving in the middle of the save would.
void inject_save_signal(save_step step, int signal);


// The directory part of a path: "." for a bare name, "/" for a name in the
// root.
std::string directory_of(const std::string& path);
// The last part of a path, after its last '/'.
std::string base_of(const std::string& path);
