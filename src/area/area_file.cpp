// Reading an area file into the model and writing the model out.
#include "area/area_file.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "format/reader.h"
#include "format/vnum_table.h"

namespace {

// The area as the reader's builder.
class area_loader : public area_builder {
public:
    explicit area_loader(area_class& area) : area_(area) {}
    area_header& header() override { return area_; }
    help_class& add_help(int level) override { return area_.add_help(level); }
    // Mobiles, objects and rooms go through the load_ calls, which leave their final placing to
    // end_load, while helps and resets go straight to the end of their lists.
    mob_class& add_mob(int vnum) override { return area_.load_mob(vnum); }
    obj_class& add_obj(int vnum) override { return area_.load_obj(vnum); }
    room_class& add_room(int vnum) override { return area_.load_room(vnum); }
    reset_class& add_reset(char letter) override { return area_.add_reset(letter); }
    mob_class* earlier_mob(int vnum) override {
        // The mobiles read so far stand after those from before the read;
        // the index of those is made the first time a line asks.
        if (!earlier_) {
            std::vector<std::pair<int, mob_class*>> entries;
            // Until end_load runs, mobs_loaded() is the size the list had before the read, so this
            // covers just the older mobiles. The table is built once and needs no refresh while
            // the read adds mobiles behind them.
            for (size_t i = 0; i < area_.mobs_loaded(); ++i) entries.push_back({area_.mobs[i]->vnum, area_.mobs[i]});
            earlier_ = std::make_unique<vnum_table<mob_class*>>(std::move(entries));
        }
        mob_class* const* m = earlier_->find(vnum);
        return m ? *m : nullptr;
    }

private:
    area_class& area_;
    std::unique_ptr<vnum_table<mob_class*>> earlier_;
};

// Duplicate vnums of one kind of record, lowest first; `count` grows by one
// for every record after the first of its vnum.
template <class R>
void note_duplicates(const record_list<R>& list, size_t read, char kind, std::vector<duplicate_vnum>& found,
                     int& count) {
    // The vnums are copied so that sorting leaves the list's own order alone. The first `read`
    // records are the ones just read only once end_load has placed them.
    std::vector<int> vnums;
    vnums.reserve(read);
    for (size_t i = 0; i < read; ++i) vnums.push_back(list[i]->vnum);
    if (!std::is_sorted(vnums.begin(), vnums.end())) std::sort(vnums.begin(), vnums.end());
    for (size_t i = 1; i < vnums.size(); ++i) {
        if (vnums[i] != vnums[i - 1]) continue;
        ++count;
        // Equal vnums are adjacent, so looking at the last entry is enough: 5, 7, 5, 5 sorts to 5,
        // 5, 5, 7, which adds 2 to `count` but names vnum 5 once. The kind is compared too, as a
        // mobile and an object may share a vnum.
        if (found.empty() || found.back().kind != kind || found.back().vnum != vnums[i])
            found.push_back({kind, vnums[i]});
    }
}

}  // namespace

read_result read_area_file(area_class& area, text_input& in, spell_source& spells) {
    area.begin_load();
    area_loader loader(area);
    const read_outcome outcome = ::read_area_file(in, loader, spells);
    // Runs after a failed read as well, so the records made before the fault get their places.
    area.end_load();
    // Must come before the return on failure: the texts of a partly read area are views into these
    // bytes too.
    area.keep_bytes(in.take_bytes());
    read_result r;
    r.ok = outcome.ok;
    r.message = outcome.message;
    r.line = outcome.line;
    if (!r.ok) return r;
    load_report& report = r.report;
    report.duplicates_last_wins = outcome.duplicates_last_wins;
    report.unresolved_spells = outcome.unresolved_spells;
    report.orphans_kept = int(area.orphan_shops.size() + area.orphan_specials.size() + area.orphan_games.size());
    std::vector<duplicate_vnum> dups;
    note_duplicates(area.mobs, area.mobs_loaded(), 'M', dups, report.duplicate_vnums);
    note_duplicates(area.objs, area.objs_loaded(), 'O', dups, report.duplicate_vnums);
    note_duplicates(area.rooms, area.rooms_loaded(), 'R', dups, report.duplicate_vnums);
    // Only the named list is cut; the count in the report stays complete. Mobiles come first, so
    // rooms are the first to be dropped.
    if (dups.size() > size_t(load_report::duplicates_named)) dups.resize(load_report::duplicates_named);
    report.first_duplicates = std::move(dups);
    return r;
}

read_result read_area_contents(area_class& area, text_input& in, spell_source& spells) {
    read_result result = read_area_file(area, in, spells);
    area.line_ends = in.first_line_end_is_crlf() ? line_end_style::crlf : line_end_style::lf;
    if (!result.ok) return result;
    area.number = area.settle_loaded_lists();
    // A file without records gives -1, which in the model means that no area is loaded.
    if (area.number == -1) area.number = 0;
    return result;
}

area_records records_of(const area_class& area) {
    return {area.helps.records(), area.mobs.records(), area.objs.records(), area.rooms.records(),
            area.resets.records()};
}

std::string area_text(const area_class& area, const spell_table& spells) {
    return area_text(area, records_of(area), spells);
}

save_outcome write_area_file(const area_class& area, const std::string& path, const spell_table& spells) {
    // The lambda holds this by reference while the file is written.
    const area_records records = records_of(area);
    return write_file_safely(path, [&](const text_sink& sink) { return write_area_text(area, records, spells, sink); });
}
