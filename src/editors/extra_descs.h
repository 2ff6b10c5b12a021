// The extra description list and window, used by the object and room forms.
#pragma once

struct extra_desc_rec;

// Runs the list of extra descriptions that starts at `head` (may be null):
// "C" appends a new one, Enter opens one, and the window's delete request is
// carried out here. Returns the new head, which the caller stores back.
// frame_color frames the windows, hot_attr colours their hot keys.
extra_desc_rec* edit_extra_descs(extra_desc_rec* head, int frame_color, int hot_attr);

// The window of one extra description: "1" keywords, "2" description, "*"
// delete. Returns 0 when left normally and -1 when the record is to be
// deleted (asked for with "*", or confirmed on leaving it without keywords).
int edit_extra_desc(extra_desc_rec* e, int frame_color, int hot_attr);
