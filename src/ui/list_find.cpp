// Vnum and text search over a list text, each in one pass.
#include "ui/list_find.h"

#include <cstring>

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Calls visit(index, line) for each entry 0..last; stops early when visit
// returns false.
template <class Visit>
void for_each_entry(const char* text, int last, Visit visit)
{
    if (!text || last < 0)
        return;
    const char* p = text;
    for (int index = 0; index <= last; ++index) {
        if (!visit(index, p))
            return;
        const char* end = std::strchr(p, '\n');
        if (!end)
            return;
        p = end + 1;
    }
}

}  // namespace

long long entry_vnum(const char* line)
{
    if (!line || line[0] != '#' || line[1] < '0' || line[1] > '9')
        return -1;
    long long v = 0;
    const char* p = line + 1;
    // Ten digits are more than any vnum; a longer run is no vnum at all.
    for (int digits = 0; *p >= '0' && *p <= '9'; ++p, ++digits) {
        if (digits == 10)
            return -1;
        v = v * 10 + (*p - '0');
    }
    return *p == ':' ? v : -1;
}

bool text_has_vnums(const char* text)
{
    if (!text)
        return false;
    for (const char* p = text;;) {
        if (entry_vnum(p) >= 0)
            return true;
        p = std::strchr(p, '\n');
        if (!p)
            return false;
        ++p;
    }
}

int entry_for_vnum(const char* text, int last, long long vnum)
{
    int best = -1, top = -1;
    long long best_vnum = 0, top_vnum = 0;
    for_each_entry(text, last, [&](int index, const char* line) {
        const long long v = entry_vnum(line);
        if (v < 0)
            return true;
        if (v >= vnum && (best < 0 || v < best_vnum)) {
            best = index;
            best_vnum = v;
        }
        if (top < 0 || v > top_vnum) {
            top = index;
            top_vnum = v;
        }
        return true;
    });
    return best >= 0 ? best : top;
}

int entry_holding(const char* text, int last, const std::string& needle, int after)
{
    if (needle.empty())
        return -1;
    std::string wanted;
    for (char c : needle)
        wanted += lower(c);
    int found_after = -1, found_before = -1;
    std::string shown;
    for_each_entry(text, last, [&](int index, const char* line) {
        if (index <= after && found_before >= 0)
            return true;  // an earlier match already answers the wrap-around
        shown.clear();
        for (const char* p = line; *p && *p != '\n'; ++p) {
            if (*p == '~') {
                // The mark is not shown; the character after it is.
                if (p[1] == '\0' || p[1] == '\n')
                    continue;
                ++p;
            }
            shown += lower(*p);
        }
        if (shown.find(wanted) == std::string::npos)
            return true;
        if (index > after) {
            found_after = index;
            return false;
        }
        found_before = index;
        return true;
    });
    return found_after >= 0 ? found_after : found_before;
}
