// The area model: record construction and destruction, the list heads,
// lookups, sorting, the area-number guess and clearing.
#include "area/area.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "area/reader.h"

mob_class* mob_list = nullptr;
obj_class* obj_list = nullptr;
room_class* room_list = nullptr;
help_class* help_list = nullptr;
reset_class* mob_resets = nullptr;
reset_class* obj_resets = nullptr;
reset_class* put_resets = nullptr;
reset_class* door_resets = nullptr;
reset_class* r_resets = nullptr;
reset_class* reset_sequence = nullptr;

namespace {

// ---- generic singly linked list helpers ----

// Unlinks r from the list at head; false when r is not in it. *pred gets
// the record before r (null when r was the head).
template <class R>
bool unlink(R*& head, R* r, R** pred = nullptr) {
    R* prev = nullptr;
    for (R* p = head; p; prev = p, p = p->next) {
        if (p == r) {
            (prev ? prev->next : head) = r->next;
            r->next = nullptr;
            if (pred) *pred = prev;
            return true;
        }
    }
    return false;
}

// The whole list is taken off its head first: each destructor then finds an
// empty list and returns at once, instead of scanning the records still to
// go (which made clearing a large area quadratic).
template <class R>
void destroy_all(R*& head) {
    R* r = head;
    head = nullptr;
    while (r) {
        R* next = r->next;
        r->next = nullptr;
        delete r;
        r = next;
    }
}

template <class R>
R* nth(R* head, int n) {
    R* r = head;
    for (int i = 0; r && r->next && i < n; ++i) r = r->next;
    return r;
}

template <class R>
R* find_vnum(R* head, int vnum) {
    for (R* r = head; r; r = r->next)
        if (r->vnum == vnum) return r;
    return nullptr;
}

// Stable sort by vnum of records given in list order: among equal vnums the
// earlier record stays first. The keys and links are sorted in one array and
// the list relinked in one pass, instead of chasing the links of tens of
// thousands of records once for every level of a merge sort.
template <class R>
void relink_sorted(R*& head, std::vector<std::pair<int, R*>>& records) {
    std::stable_sort(records.begin(), records.end(),
                     [](const std::pair<int, R*>& a, const std::pair<int, R*>& b) { return a.first < b.first; });
    R** link = &head;
    for (const auto& entry : records) {
        *link = entry.second;
        link = &entry.second->next;
    }
    *link = nullptr;
}

template <class R>
void sort_list(R*& head) {
    std::vector<std::pair<int, R*>> records;
    for (R* r = head; r; r = r->next) records.push_back({r->vnum, r});
    relink_sorted(head, records);
}

// True when the records a load made (in reading order) are all of the list.
// They are then sorted in reading order, so records that share a vnum keep
// the order of the file: sorting them in list order (the reverse, as each
// record read went to the head) would swap them on every load and save, and
// the first of them, the one a lookup finds, would change each time.
template <class R>
bool loaded_records_are_the_list(R* head, const std::vector<std::pair<int, R*>>& read) {
    // Each record read went to the head, so the first one read is the last
    // of the list exactly when the list held nothing before.
    if (read.empty()) return head == nullptr;
    return head == read.back().second && read.front().second->next == nullptr;
}

template <class R>
int first_free(R* head, int area_number) {
    // Vnum 0 can never be a record: "#0" ends a block in the file, so a
    // record numbered 0 would cut off everything after it on the next load.
    // Area 0 therefore starts its records at 1.
    const int64_t base = std::max<int64_t>(int64_t(area_number) * 100, 1);
    std::vector<int64_t> taken;
    for (R* r = head; r; r = r->next)
        if (r->vnum >= base) taken.push_back(r->vnum);
    std::sort(taken.begin(), taken.end());
    int64_t v = base;
    for (int64_t t : taken) {
        if (t == v) ++v;
        else if (t > v) break;
    }
    return int(v);
}

// ---- remembered tails of the lists that grow at the tail ----

reset_class* reset_tails[5] = {};
help_class* help_tail = nullptr;
reset_class* sequence_tail = nullptr;

reset_class*& tail_of(reset_class** head) {
    if (head == &mob_resets) return reset_tails[0];
    if (head == &obj_resets) return reset_tails[1];
    if (head == &put_resets) return reset_tails[2];
    if (head == &door_resets) return reset_tails[3];
    return reset_tails[4];
}

// Appends r at the tail of the list; the remembered tail saves the walk,
// and the walk from it covers records linked after it by other means.
template <class R>
void append(R*& head, R*& tail, R* r) {
    if (!head) {
        head = r;
        tail = r;
        return;
    }
    R* p = tail ? tail : head;
    while (p->next) p = p->next;
    p->next = r;
    tail = r;
}

// ---- the reset sequence (doubly linked, so that a reset leaves it at once) ----

void sequence_append(reset_class* r) {
    r->seq_prev = sequence_tail;
    r->seq_next = nullptr;
    (sequence_tail ? sequence_tail->seq_next : reset_sequence) = r;
    sequence_tail = r;
}

void sequence_insert_after(reset_class* after, reset_class* r) {
    r->seq_prev = after;
    r->seq_next = after->seq_next;
    (after->seq_next ? after->seq_next->seq_prev : sequence_tail) = r;
    after->seq_next = r;
}

bool in_sequence(const reset_class* r) { return r->seq_prev || r->seq_next || reset_sequence == r; }

void sequence_remove(reset_class* r) {
    if (r->seq_prev)
        r->seq_prev->seq_next = r->seq_next;
    else if (reset_sequence == r)
        reset_sequence = r->seq_next;
    if (r->seq_next)
        r->seq_next->seq_prev = r->seq_prev;
    else if (sequence_tail == r)
        sequence_tail = r->seq_prev;
    r->seq_prev = r->seq_next = nullptr;
}

}  // namespace

void forget_list_tails() {
    for (auto& t : reset_tails) t = nullptr;
    help_tail = nullptr;
}

// ---- records ----

const std::string* shared_ending(const std::string& ending) {
    static const std::string none, line_end = "\n";
    if (ending.empty()) return &none;
    if (ending == line_end) return &line_end;
    static std::unordered_set<std::string> others;   // its nodes never move
    return &*others.insert(ending).first;
}

void free_extra_descs(extra_desc_rec* head) {
    while (head) {
        extra_desc_rec* next = head->next;
        delete head;
        head = next;
    }
}

void free_applies(apply_rec* head) {
    while (head) {
        apply_rec* next = head->next;
        delete head;
        head = next;
    }
}

mob_class::mob_class(int area_number) : vnum(first_free(mob_list, area_number)) {
    next = mob_list;
    mob_list = this;
}

mob_class::mob_class(int vnum_, loaded_t) : vnum(vnum_) {
    next = mob_list;
    mob_list = this;
}

mob_class::~mob_class() { unlink(mob_list, this); }

obj_class::obj_class(int area_number) : vnum(first_free(obj_list, area_number)) {
    next = obj_list;
    obj_list = this;
}

obj_class::obj_class(int vnum_, loaded_t) : vnum(vnum_) {
    next = obj_list;
    obj_list = this;
}

obj_class::~obj_class() {
    free_extra_descs(extra_descs);
    free_applies(applies);
    unlink(obj_list, this);
}

bool obj_class::is_spell_slot(int slot) const {
    switch (item_type) {
    case 2:
    case 10:
    case 26:
        return slot >= 1 && slot <= 3;
    case 3:
    case 4:
        return slot == 3;
    default:
        return false;
    }
}

room_class::room_class(int area_number) : vnum(first_free(room_list, area_number)) {
    next = room_list;
    room_list = this;
}

room_class::room_class(int vnum_, loaded_t) : vnum(vnum_) {
    next = room_list;
    room_list = this;
}

room_class::~room_class() {
    free_extra_descs(extra_descs);
    unlink(room_list, this);
}

reset_class** reset_list_for(char letter) {
    switch (letter) {
    case 'M':
    case 'E':
    case 'G':
        return &mob_resets;
    case 'O':
        return &obj_resets;
    case 'P':
        return &put_resets;
    case 'D':
        return &door_resets;
    case 'R':
        return &r_resets;
    default:
        return nullptr;
    }
}

reset_class::reset_class(char letter_) : letter(letter_) {
    reset_class** head = reset_list_for(letter);
    if (head) append(*head, tail_of(head), this);
    if (head || letter == '*') sequence_append(this);
}

reset_class::reset_class(char letter_, reset_class* after) : letter(letter_) {
    next = after->next;
    after->next = this;
    for (auto& t : reset_tails)
        if (t == after) t = this;
    if (in_sequence(after)) sequence_insert_after(after, this);
}

reset_class::~reset_class() {
    sequence_remove(this);
    if (letter == '*') return;   // a comment is in no list of a letter
    reset_class** head = reset_list_for(letter);
    if (!head) head = &put_resets;
    reset_class*& tail = tail_of(head);
    reset_class* pred = nullptr;
    bool was_tail = tail == this;
    bool was_last = next == nullptr;
    if (unlink(*head, this, &pred)) {
        if (was_tail || was_last) tail = pred;
    } else if (was_tail) {
        tail = nullptr;
    }
}

help_class::help_class(int level_) : level(level_) { append(help_list, help_tail, this); }

help_class::~help_class() {
    help_class* pred = nullptr;
    bool was_tail = help_tail == this;
    if (unlink(help_list, this, &pred)) {
        if (was_tail) help_tail = pred;
    } else if (was_tail) {
        help_tail = nullptr;
    }
}

void destroy_reset_group(reset_class* m) {
    while (m->next && m->next->letter != 'M') delete m->next;   // unlinks it, so m->next moves on
    delete m;
}

// ---- lookups and list operations ----

mob_class* find_mob(int vnum) { return find_vnum(mob_list, vnum); }
obj_class* find_obj(int vnum) { return find_vnum(obj_list, vnum); }
room_class* find_room(int vnum) { return find_vnum(room_list, vnum); }

mob_class* nth_mob(int n) { return nth(mob_list, n); }
obj_class* nth_obj(int n) { return nth(obj_list, n); }
room_class* nth_room(int n) { return nth(room_list, n); }
reset_class* nth_obj_reset(int n) { return nth(obj_resets, n); }
reset_class* nth_put_reset(int n) { return nth(put_resets, n); }

reset_class* nth_mob_reset(int n) {
    int seen = -1;
    reset_class* last = nullptr;
    for (reset_class* r = mob_resets; r; r = r->next) {
        last = r;
        if (r->letter == 'M' && ++seen >= n) return r;
    }
    return last;
}

void sort_mobs() { sort_list(mob_list); }
void sort_objs() { sort_list(obj_list); }
void sort_rooms() { sort_list(room_list); }

int first_free_mob_vnum(int area_number) { return first_free(mob_list, area_number); }
int first_free_obj_vnum(int area_number) { return first_free(obj_list, area_number); }
int first_free_room_vnum(int area_number) { return first_free(room_list, area_number); }

namespace {

// Counts records per group of 100 vnums; the first ten groups met are kept.
class group_count {
public:
    void add(int vnum) {
        int g = vnum / 100;
        for (int i = 0; i < used_; ++i) {
            if (slots_[i].group == g) {
                ++slots_[i].count;
                return;
            }
        }
        if (used_ < 10) slots_[used_++] = {g, 1};
    }
    // The group with most records (the first met among equals); -1 for none.
    int best() const {
        if (used_ == 0) return -1;
        int best = 0;
        for (int i = 1; i < used_; ++i)
            if (slots_[i].count > slots_[best].count) best = i;
        return slots_[best].group;
    }

private:
    struct slot {
        int group;
        int count;
    };
    slot slots_[10];
    int used_ = 0;
};

}  // namespace

int guess_area_number() {
    group_count groups;
    for (mob_class* m = mob_list; m; m = m->next) groups.add(m->vnum);
    for (obj_class* o = obj_list; o; o = o->next) groups.add(o->vnum);
    for (room_class* r = room_list; r; r = r->next) groups.add(r->vnum);
    return groups.best();
}

int settle_loaded_lists(read_context& cx) {
    if (!loaded_records_are_the_list(mob_list, cx.mobs_read) ||
        !loaded_records_are_the_list(obj_list, cx.objs_read) ||
        !loaded_records_are_the_list(room_list, cx.rooms_read)) {
        // Records from before the load: the lists themselves are walked.
        int number = guess_area_number();
        sort_mobs();
        sort_objs();
        sort_rooms();
        return number;
    }
    // The guess walks each list from its head, and each record read went to
    // the head: the lists run in the reverse of reading order, which decides
    // ties and which ten groups are counted.
    group_count groups;
    for (auto m = cx.mobs_read.rbegin(); m != cx.mobs_read.rend(); ++m) groups.add(m->first);
    for (auto o = cx.objs_read.rbegin(); o != cx.objs_read.rend(); ++o) groups.add(o->first);
    for (auto r = cx.rooms_read.rbegin(); r != cx.rooms_read.rend(); ++r) groups.add(r->first);
    relink_sorted(mob_list, cx.mobs_read);
    relink_sorted(obj_list, cx.objs_read);
    relink_sorted(room_list, cx.rooms_read);
    return groups.best();
}

// ---- the area ----

area_class::~area_class() { clear_area(); }

void area_class::clear_area() {
    line_number = 1;
    number = -1;
    recall = no_recall;
    area_string.reset();
    file_name.reset();
    line_ends = line_end_style::crlf;
    text_after_end.reset();
    orphan_shops.clear();
    orphan_specials.clear();
    orphan_games.clear();
    // Each list is taken off its head before its records are destroyed, so
    // a record whose destructor would look in another list (a reset whose
    // letter was changed) cannot stall the loop.
    destroy_all(mob_list);
    destroy_all(obj_list);
    destroy_all(room_list);
    destroy_all(help_list);
    // Every reset stands in the sequence: it is taken off first, and the
    // lists of the letters with it, so that no destructor searches a list.
    reset_class* r = reset_sequence;
    reset_sequence = sequence_tail = nullptr;
    mob_resets = obj_resets = put_resets = door_resets = r_resets = nullptr;
    while (r) {
        reset_class* following = r->seq_next;
        r->seq_prev = r->seq_next = r->next = nullptr;
        delete r;
        r = following;
    }
    forget_list_tails();
}
