// A builder's whole session in a real terminal (tmux, 80x25): a new area is
// created, given a header, two objects (a key, and a sword with its damage
// values, wear flags and an apply), a mobile, two rooms joined by a door
// (closed on one side, locked on the other) and one with an extra
// description, a shop, and in the walk-through a dug room and a placed mobile
// wielding the sword and carrying the key. The file saved from the main menu must equal the one kept with the
// tests, which was checked by hand against what the run typed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "area/area.h"
#include "editors/area_files.h"
#include "editors/load_save.h"
#include "e2e/e2e_run.h"

namespace {

// The first line where two texts differ, for a readable failure.
std::string first_difference(const std::string& got, const std::string& want) {
    const auto a = e2e::rows_of(got);
    const auto b = e2e::rows_of(want);
    for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
        const std::string x = i < a.size() ? a[i] : "<end of file>";
        const std::string y = i < b.size() ? b[i] : "<end of file>";
        if (x != y)
            return "line " + std::to_string(i + 1) + ": saved '" + x + "', expected '" + y + "'";
    }
    return "the texts differ only in their line ends";
}

}  // namespace

TEST(BuilderRun, ANewAreaBuiltThroughTheFormsAndTheWalkThroughSavesAsExpected) {
    if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
    e2e::scratch_dir dir;
    e2e::run r(dir.str());
    ASSERT_TRUE(r.term().started());
    ASSERT_TRUE(r.wait("start-up", [](const std::string& p) {
        return p.find("Create a New Area") != std::string::npos;
    }));

    // Create a New Area: number 42, file name "keep".
    ASSERT_TRUE(r.keys("Enter", "1. Area Number:"));
    ASSERT_TRUE(r.keys("1 4 2 Enter", "Area Number:", "42"));
    r.term().send_keys("2");
    r.term().send_literal("keep");
    ASSERT_TRUE(r.keys("Enter", "Filename:", "KEEP.ARE"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "Filename:"));
    ASSERT_TRUE(r.keys("", "Walk-Through Mode"));

    // Edit Current Area -> Edit Area Header.
    ASSERT_TRUE(r.keys("Down Down Enter", "Edit Area Header"));
    ASSERT_TRUE(r.keys("Enter", "1. Area String:"));
    r.term().send_keys("1");
    r.term().send_literal("Tolwen's Keep");
    ASSERT_TRUE(r.keys("Enter", "Area String:", "Tolwen's Keep"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "Area String:"));

    // Edit Objects: a key.
    ASSERT_TRUE(r.keys("Down Down Enter", "Press 'C' to Create a Object"));
    ASSERT_TRUE(r.keys("C", "Vnum:", "4200"));
    ASSERT_TRUE(r.edit_text("1", "Names", "key brass", "1. Names:"));
    ASSERT_TRUE(r.edit_text("2", "Short Description", "a brass key", "2. Short Description:"));
    ASSERT_TRUE(r.edit_text("3", "Long Description", "A small brass key lies here.", ""));
    // Item types: the bar opens on Weapon (a new object's type); Key is 8 below.
    ASSERT_TRUE(r.keys("4", "Container"));
    ASSERT_TRUE(r.keys("Down Down Down Down Down Down Down Down Enter", "4. Item Type:", "Key"));
    ASSERT_TRUE(r.keys("5 1 Enter", "5. Weight:", "1"));
    // A new object can be taken: its wear flags start as Take.
    ASSERT_TRUE(r.keys("7", "\u221a", "Take"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "Neck"));
    ASSERT_TRUE(r.keys("Escape", "#4200: a brass key"));

    // A sword: damage values, wear flags, an apply.
    ASSERT_TRUE(r.keys("C", "Vnum:", "4201"));
    ASSERT_TRUE(r.edit_text("1", "Names", "sword long", "1. Names:"));
    ASSERT_TRUE(r.edit_text("2", "Short Description", "a long sword", "2. Short Description:"));
    ASSERT_TRUE(r.edit_text("3", "Long Description", "A long sword lies here.", ""));
    ASSERT_TRUE(r.keys("5 8 Enter", "5. Weight:", "8"));
    ASSERT_TRUE(r.keys("7", "\u221a", "Take"));
    ASSERT_TRUE(r.keys("Down Down Down Down Down Down Down Down Down Down Down Down Down Enter",
                       "\u221a", "Wield"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "Neck"));
    ASSERT_TRUE(r.keys("8", "1. Minimum Damage:"));
    ASSERT_TRUE(r.keys("1 2 Enter", "Minimum Damage:", "2"));
    ASSERT_TRUE(r.keys("2 9 Enter", "Maximum Damage:", "9"));
    ASSERT_TRUE(r.keys("3", "bite"));
    ASSERT_TRUE(r.keys("Down Down Down Enter", "Damage Type:", "slash"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "Minimum Damage:"));
    ASSERT_TRUE(r.keys("9", "Press 'C' to Add a New Apply"));
    ASSERT_TRUE(r.keys("C", "Delete this Apply"));
    ASSERT_TRUE(r.keys("1", "Intelligence"));
    ASSERT_TRUE(r.keys("Down Enter", "1. Apply:", "Strength"));
    ASSERT_TRUE(r.keys("2 2 Enter", "2. By:", "2"));
    ASSERT_TRUE(r.keys("Escape", "Strength by 2"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "Press 'C' to Add a New Apply"));
    ASSERT_TRUE(r.keys("", "9. Applies"));
    ASSERT_TRUE(r.keys("Escape", "#4201: a long sword"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "Press 'C' to Create a Object"));

    // Edit Mobiles: a guard.
    ASSERT_TRUE(r.keys("Up Enter", "Press 'C' to Create a Mobile"));
    ASSERT_TRUE(r.keys("C", "Vnum:", "4200"));
    ASSERT_TRUE(r.edit_text("1", "Names", "guard gate", "1. Names:"));
    ASSERT_TRUE(r.edit_text("2", "Short Description", "the gate guard", "2. Short Description:"));
    ASSERT_TRUE(r.edit_text("3", "Long Description", "A gate guard watches the road.", ""));
    ASSERT_TRUE(r.keys("4 1 0 Enter", "4. Level:", "10"));
    ASSERT_TRUE(r.keys("5 - 3 5 0 Enter", "5. Alignment:", "-350"));
    ASSERT_TRUE(r.keys("6", "6. Sex:", "Female"));
    ASSERT_TRUE(r.keys("8", "Sentinel"));
    ASSERT_TRUE(r.keys("Down Enter", "\u221a", "Sentinel"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "Sentinel"));
    // The default race "Human" is not in the list (which has "human"), so
    // the bar opens on its first entry.
    ASSERT_TRUE(r.keys("R", "halfelf"));
    ASSERT_TRUE(r.keys("Enter", "R. Race:", "human"));
    ASSERT_TRUE(r.keys("9", "spec_breath_any"));
    ASSERT_TRUE(r.keys("Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down "
                       "Down Enter",
                       "9. Special Function:", "spec_guard"));
    ASSERT_TRUE(r.edit_text("0", "Look", "He looks bored.", ""));
    ASSERT_TRUE(r.keys("Escape", "#4200: the gate guard"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "Press 'C' to Create a Mobile"));

    // Edit Rooms: the gatehouse with an extra description, then the courtyard.
    ASSERT_TRUE(r.keys("Down Down Enter", "Press 'C' to Create a Room"));
    ASSERT_TRUE(r.keys("C", "Vnum:", "4200"));
    ASSERT_TRUE(r.edit_text("1", "Room Title", "The Gatehouse", "1. Room Title:"));
    ASSERT_TRUE(r.edit_text("2", "Room Description", "A stone arch opens to the north.", ""));
    ASSERT_TRUE(r.keys("3", "Underwater"));
    ASSERT_TRUE(r.keys("Up Enter", "3. Sector Type:", "Inside"));
    ASSERT_TRUE(r.keys("4", "No Mobiles"));
    ASSERT_TRUE(r.keys("Down Down Enter", "\u221a", "Indoors"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "No Mobiles"));
    ASSERT_TRUE(r.keys("5", "Press 'C' to Add an Extra Description"));
    ASSERT_TRUE(r.keys("C", "Delete this Extra Desciption"));
    ASSERT_TRUE(r.edit_text("1", "Keywords", "arch stone", "1. Edit Keywords:"));
    ASSERT_TRUE(r.keys("2", "Editting Description..."));
    r.term().send_literal("The arch is old and worn.");
    ASSERT_TRUE(r.keys_until_gone("Escape", "Editting Description..."));
    ASSERT_TRUE(r.keys("Escape", "Press 'C' to Add an Extra Description"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "Press 'C' to Add an Extra Description"));
    ASSERT_TRUE(r.keys("", "5. Extra Descriptions"));
    ASSERT_TRUE(r.keys("Escape", "#4200: The Gatehouse"));
    ASSERT_TRUE(r.keys("C", "Vnum:", "4201"));
    ASSERT_TRUE(r.edit_text("1", "Room Title", "The Courtyard", "1. Room Title:"));
    ASSERT_TRUE(r.edit_text("2", "Room Description", "Grass grows between the flagstones.", ""));
    ASSERT_TRUE(r.keys("Escape", "#4201: The Courtyard"));

    // The courtyard's south exit: a closed door back to the gatehouse, with
    // the brass key. (The list's bar stands on the courtyard, made last.)
    ASSERT_TRUE(r.keys("Enter", "Vnum:", "4201"));
    ASSERT_TRUE(r.keys("S", "SOUTH"));
    ASSERT_TRUE(r.keys("1", "#4201: The Courtyard"));
    ASSERT_TRUE(r.keys("Down Enter", "1. To Room:", "#4200: The Gatehouse"));
    ASSERT_TRUE(r.keys("2", "Pickproof Door"));
    ASSERT_TRUE(r.keys("Down Enter", "2. Door Type:", "Door"));
    r.term().send_keys("3");
    r.term().send_literal("gate");
    ASSERT_TRUE(r.keys("Enter", "3. Door Keywords:", "gate"));
    ASSERT_TRUE(r.keys("4", "4. Door Reset:", "Open"));
    ASSERT_TRUE(r.keys("4", "4. Door Reset:", "Closed"));
    ASSERT_TRUE(r.keys("5", "#4201: a long sword"));
    ASSERT_TRUE(r.keys("Down Enter", "5. Key:", "#4200: a brass key"));
    ASSERT_TRUE(r.keys("Escape", "S. South ->", "#4200: The Gatehouse"));
    ASSERT_TRUE(r.keys("Escape", "#4201: The Courtyard"));

    // The gatehouse's north exit: the same door from the other side, locked,
    // with a description.
    ASSERT_TRUE(r.keys("Up Enter", "Vnum:", "4200"));
    ASSERT_TRUE(r.keys("N", "NORTH"));
    ASSERT_TRUE(r.keys("1", "#4201: The Courtyard"));
    ASSERT_TRUE(r.keys("Down Down Enter", "1. To Room:", "#4201: The Courtyard"));
    ASSERT_TRUE(r.keys("2", "Pickproof Door"));
    ASSERT_TRUE(r.keys("Down Enter", "2. Door Type:", "Door"));
    r.term().send_keys("3");
    r.term().send_literal("gate");
    ASSERT_TRUE(r.keys("Enter", "3. Door Keywords:", "gate"));
    ASSERT_TRUE(r.keys("4", "4. Door Reset:", "Open"));
    ASSERT_TRUE(r.keys("4", "4. Door Reset:", "Closed"));
    ASSERT_TRUE(r.keys("4", "4. Door Reset:", "Locked"));
    ASSERT_TRUE(r.keys("5", "#4201: a long sword"));
    ASSERT_TRUE(r.keys("Down Enter", "5. Key:", "#4200: a brass key"));
    ASSERT_TRUE(r.keys("6", "Editting Exit Description..."));
    r.term().send_literal("A heavy oak gate.");
    ASSERT_TRUE(r.keys_until_gone("Escape", "Editting Exit Description..."));
    ASSERT_TRUE(r.keys("Escape", "N. North ->", "#4201: The Courtyard"));
    ASSERT_TRUE(r.keys("Escape", "#4200: The Gatehouse"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "Press 'C' to Create a Room"));

    // Edit Shops: the guard keeps a shop that buys weapons, open 6 to 20.
    ASSERT_TRUE(r.keys("Down Down Down Down Enter", "Press 'C' to Create a Shop"));
    ASSERT_TRUE(r.keys("C", "Pick a Shopkeeper"));
    ASSERT_TRUE(r.keys("Enter", "Shopkeeper:", "#4200: the gate guard"));
    ASSERT_TRUE(r.keys("1", "Trash"));
    ASSERT_TRUE(r.keys("Down Down Down Down Down Enter", "1. Buy Type:", "Weapon"));
    ASSERT_TRUE(r.keys("6 6 Enter", "6. Open Hour:", "6"));
    ASSERT_TRUE(r.keys("7 2 0 Enter", "7. Close Hour:", "20"));
    // (The window itself names the keeper, so the list's footer is the sign.)
    ASSERT_TRUE(r.keys("Escape", "Press 'C' to Create a Shop"));
    ASSERT_TRUE(r.keys("", "#4200: the gate guard"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "Press 'C' to Create a Shop"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "Edit Area Header"));

    // Walk-Through Mode: dig a room to the east, place the guard with the
    // sword wielded and the key in his inventory, walk into the new room.
    ASSERT_TRUE(r.keys("Down Down Enter", "[4200] The Gatehouse"));
    r.term().send_literal("rcreate east");
    ASSERT_TRUE(r.keys("Enter", "Ok."));
    r.term().send_literal("mload");
    ASSERT_TRUE(r.keys("Enter", "1. Mobile:", "(None)"));
    ASSERT_TRUE(r.keys("1", "#4200: the gate guard"));
    ASSERT_TRUE(r.keys("Enter", "1. Mobile:", "#4200: the gate guard"));
    ASSERT_TRUE(r.keys("4", "Press 'C' to Add an Equipment Reset"));
    ASSERT_TRUE(r.keys("C", "Delete this Equipment Reset"));
    ASSERT_TRUE(r.keys("1", "#4201: a long sword"));
    ASSERT_TRUE(r.keys("Down Enter", "1. Object:", "#4201: a long sword"));
    ASSERT_TRUE(r.keys("2", "Left Finger"));
    ASSERT_TRUE(r.keys("Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down "
                       "Down Enter",
                       "2. Wear Location:", "Wielded"));
    ASSERT_TRUE(r.keys("Escape", "Press 'C' to Add an Equipment Reset"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "Press 'C' to Add an Equipment Reset"));
    ASSERT_TRUE(r.keys("5", "Press 'C' to Add a Give Reset"));
    ASSERT_TRUE(r.keys("C", "Delete this Give Reset"));
    ASSERT_TRUE(r.keys("1", "#4201: a long sword"));
    ASSERT_TRUE(r.keys("Enter", "1. Object:", "#4200: a brass key"));
    ASSERT_TRUE(r.keys("Escape", "Press 'C' to Add a Give Reset"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "Press 'C' to Add a Give Reset"));
    ASSERT_TRUE(r.keys("", "#4201: a long sword", "#4200: a brass key"));
    ASSERT_TRUE(r.keys("Escape", "A gate guard watches the road."));
    r.term().send_literal("look guard");
    ASSERT_TRUE(r.keys("Enter", "<Worn - Wielded>", "a long sword"));
    ASSERT_TRUE(r.keys("", "You peek at the inventory:\na brass key"));
    // Through the door and back: each side reports its own door reset.
    r.term().send_literal("north");
    ASSERT_TRUE(r.keys("Enter", "* You just passed through a door of type Door.\n"
                                "* It had been reset to Locked."));
    ASSERT_TRUE(r.keys("", "[4201] The Courtyard"));
    r.term().send_literal("south");
    ASSERT_TRUE(r.keys("Enter", "* It had been reset to Closed."));
    r.term().send_literal("east");
    ASSERT_TRUE(r.keys("Enter", "[4202] A Room"));
    r.term().send_literal("quit");
    ASSERT_TRUE(r.keys("Enter", "Create a New Area"));

    // Save Area (the bar stands on Walk-Through Mode), then Exit.
    const std::string saved_path = dir.file("KEEP.ARE");
    r.term().send_keys("Up Enter");
    ASSERT_TRUE(r.wait("Save Area", [&](const std::string&) {
        return e2e::slurp(saved_path).find("#$") != std::string::npos;
    }));
    ASSERT_TRUE(r.keys("", "Walk-Through Mode"));
    r.term().send_keys("Down Down Down Enter");
    ASSERT_TRUE(r.term().wait_exit(e2e::run::step_ms)) << r.term().capture();
    EXPECT_EQ(r.term().exit_status(), 0);

    const std::string saved = e2e::slurp(saved_path);
    const std::string expected = e2e::slurp(std::string(QM_SOURCE_DIR) + "/tests/e2e/expected/KEEP.ARE");
    if (saved != expected) {
        // Kept for a look (and, after a deliberate change, to replace the
        // expected file once it has been checked by hand).
        const std::string kept = std::filesystem::absolute("builder_run_KEEP.ARE").string();
        std::ofstream(kept, std::ios::binary) << saved;
        ADD_FAILURE() << (expected.empty() ? "the expected file is missing"
                                           : first_difference(saved, expected))
                      << "\nthe saved file is kept as " << kept;
    }

    // The saved file loads again, with every record made in the run.
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(dir.str());   // the directory's spell list
    area_class area;
    area.clear_area();
    text_input in(saved);
    const read_result result = read_area_contents(area, in);
    const int number = area.number;
    auto count = [](const reset_list_view& list) {
        int n = 0;
        for ([[maybe_unused]] const reset_class* x : list) ++n;
        return n;
    };
    const std::vector<int> counts = {int(area.mobs.size()), int(area.objs.size()), int(area.rooms.size()),
                                     count(area.mob_resets()), count(area.door_resets())};
    area.clear_area();
    std::filesystem::current_path(here);
    ASSERT_TRUE(result.ok) << result.message << " at line " << result.line;
    EXPECT_EQ(number, 42);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 3, 2}));
}
