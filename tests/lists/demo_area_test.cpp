// The shipped demo area: it loads without a fault or a report, uses every
// kind of record and reset, resolves its spells from the shipped spell list,
// and comes back byte for byte from the writer.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "area/area.h"
#include "editors/area_files.h"
#include "format/primitives.h"
#include "lists/list_files.h"

namespace {

std::string demo_text() {
    std::ifstream in(std::string(QM_DATA_DIR) + "/demo.are", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(demo_area, loads_cleanly_and_survives_the_writer) {
    std::filesystem::current_path(QM_DATA_DIR);   // the spell list is looked up here
    std::string text = demo_text();
    ASSERT_FALSE(text.empty());

    area_class area;
    area.clear_area();
    text_input in(text);
    read_result r = read_area_contents(area, in);
    ASSERT_TRUE(r.ok) << r.message << " at line " << r.line;
    EXPECT_TRUE(r.report.empty()) << r.report.duplicate_vnums << " duplicate vnums, " << r.report.orphans_kept
                                   << " lines kept";
    EXPECT_EQ(area.number, 42);

    EXPECT_GE(area.rooms.size(), 12u);
    EXPECT_GE(area.mobs.size(), 3u);
    EXPECT_GE(area.objs.size(), 5u);
    EXPECT_GE(area.helps.size(), 1u);
    std::string letters;
    for (char list : {'M', 'O', 'P', 'D', 'R'})
        for (reset_class* x : reset_list_view(area.resets, list)) letters += x->letter;
    for (char c : std::string("MEGOPDR")) EXPECT_NE(letters.find(c), std::string::npos) << c;

    int shops = 0, specials = 0;
    for (mob_class* m : area.mobs) {
        shops += m->shop != nullptr;
        specials += m->spec_fun.has_value();
    }
    EXPECT_GE(shops, 1);
    EXPECT_GE(specials, 1);

    // Every door reset has a door on its exit, and the key exists.
    for (reset_class* d : area.door_resets()) {
        room_class* room = area.find_room(d->arg1);
        ASSERT_NE(room, nullptr);
        ASSERT_TRUE(d->arg2 >= 0 && d->arg2 <= 5);
        EXPECT_GT(room->exits[d->arg2].door_type, 0);
        EXPECT_NE(area.find_obj(room->exits[d->arg2].key), nullptr);
    }

    // The scroll's spells resolve through the shipped spell list.
    spell_table spells = load_spell_table();
    bool scroll = false, container = false;
    for (obj_class* o : area.objs) {
        if (o->item_type == 2) {
            scroll = true;
            EXPECT_EQ(o->values[1], spells.number_of("detect invis"));
            EXPECT_EQ(o->values[2], spells.number_of("detect hidden"));
            EXPECT_GT(o->values[1], 0);
        }
        container |= o->item_type == 15;
    }
    EXPECT_TRUE(scroll);
    EXPECT_TRUE(container);

    // The file is in the writer's canonical form.
    EXPECT_EQ(area_text(area, spells), text);
    area.clear_area();
}
