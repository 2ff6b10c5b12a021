// A builder's whole session in a real terminal (tmux, 80x25): a new area is
// created, given a header, three objects (a key; a sword with its damage
// values, wear flags and an apply; a chest), two mobiles (a gate guard and a
// soldier), two rooms joined by a door (closed on one side, locked on the
// other) and one with an extra description, and a shop. In the walk-through
// a room is dug, the guard is placed wielding the sword and carrying the
// key, the soldier likewise in the dug room, and the chest beside him; a put
// reset then puts a key into the chest, which the walk-through shows.
//
// The file saved from the main menu must equal the one kept with the tests,
// which was checked by hand against what the run typed. And the game server
// boots it together with the stock areas: its first reset must put into the
// world what the builder made, at the levels the game gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "area/area.h"
#include "editors/area_files.h"
#include "editors/load_save.h"
#include "e2e/e2e_run.h"
#include "support/game_server.h"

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

// The levels typed for the two mobiles; the game's object levels follow
// from them.
constexpr int guard_level = 10;
constexpr int soldier_level = 20;

// A number typed into the field of hot key `field`: the key, the digits,
// Enter.
std::string typed(char field, int n) {
    std::string keys(1, field);
    for (char c : std::to_string(n)) keys += std::string(" ") + c;
    return keys + " Enter";
}

// In the walk-through, "mload": the mobile that `pick` chooses in the
// picker (its entry `entry`) is placed in the room wielding the sword and
// carrying the key. Back in the room its `long_desc` shows, and a look at
// it (by `keyword`) shows what it wears and carries.
void place_with_sword_and_key(e2e::run& r, const std::string& pick, const std::string& entry,
                              const std::string& long_desc, const std::string& keyword) {
    r.term().send_literal("mload");
    ASSERT_TRUE(r.keys("Enter", "1. Mobile:", "(None)"));
    ASSERT_TRUE(r.keys("1", entry));
    ASSERT_TRUE(r.keys(pick, "1. Mobile:", entry));
    ASSERT_TRUE(r.keys("4", "Press 'C' to Add an Equipment Reset"));
    ASSERT_TRUE(r.keys("C", "Delete this Equipment Reset"));
    ASSERT_TRUE(r.keys("1", "#4202: a wooden chest"));
    ASSERT_TRUE(r.keys("Down Enter", "1. Object:", "#4201: a long sword"));
    ASSERT_TRUE(r.keys("2", "Left Finger"));
    ASSERT_TRUE(r.keys("Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down "
                       "Down Enter",
                       "2. Wear Location:", "Wielded"));
    ASSERT_TRUE(r.keys("Escape", "Press 'C' to Add an Equipment Reset"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "Press 'C' to Add an Equipment Reset"));
    ASSERT_TRUE(r.keys("5", "Press 'C' to Add a Give Reset"));
    ASSERT_TRUE(r.keys("C", "Delete this Give Reset"));
    ASSERT_TRUE(r.keys("1", "#4202: a wooden chest"));
    ASSERT_TRUE(r.keys("Enter", "1. Object:", "#4200: a brass key"));
    ASSERT_TRUE(r.keys("Escape", "Press 'C' to Add a Give Reset"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "Press 'C' to Add a Give Reset"));
    ASSERT_TRUE(r.keys("", "#4201: a long sword", "#4200: a brass key"));
    ASSERT_TRUE(r.keys("Escape", long_desc));
    r.term().send_literal("look " + keyword);
    ASSERT_TRUE(r.keys("Enter", "<Worn - Wielded>", "a long sword"));
    ASSERT_TRUE(r.keys("", "You peek at the inventory:\na brass key"));
}

// The whole builder run: the editor is started in `dir`, the area is made
// and saved there as KEEP.ARE, and the editor is left.
void build_keep(const e2e::scratch_dir& dir) {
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

    // A chest: a container that holds 50 pounds and can be closed.
    ASSERT_TRUE(r.keys("C", "Vnum:", "4202"));
    ASSERT_TRUE(r.edit_text("1", "Names", "chest wooden", "1. Names:"));
    ASSERT_TRUE(r.edit_text("2", "Short Description", "a wooden chest", "2. Short Description:"));
    ASSERT_TRUE(r.edit_text("3", "Long Description", "A wooden chest stands against the wall.", ""));
    ASSERT_TRUE(r.keys("4", "Container"));
    ASSERT_TRUE(r.keys("Down Down Down Down Down Down Enter", "4. Item Type:", "Container"));
    ASSERT_TRUE(r.keys("5 2 0 Enter", "5. Weight:", "20"));
    ASSERT_TRUE(r.keys("8", "1. Maximum Weight:"));
    ASSERT_TRUE(r.keys("1 5 0 Enter", "1. Maximum Weight:", "50"));
    ASSERT_TRUE(r.keys("2", "2. Closeable?", "Yes"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "Maximum Weight:"));
    ASSERT_TRUE(r.keys("Escape", "#4202: a wooden chest"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "Press 'C' to Create a Object"));

    // Edit Mobiles: a guard.
    ASSERT_TRUE(r.keys("Up Enter", "Press 'C' to Create a Mobile"));
    ASSERT_TRUE(r.keys("C", "Vnum:", "4200"));
    ASSERT_TRUE(r.edit_text("1", "Names", "guard gate", "1. Names:"));
    ASSERT_TRUE(r.edit_text("2", "Short Description", "the gate guard", "2. Short Description:"));
    ASSERT_TRUE(r.edit_text("3", "Long Description", "A gate guard watches the road.", ""));
    ASSERT_TRUE(r.keys(typed('4', guard_level), "4. Level:", std::to_string(guard_level)));
    ASSERT_TRUE(r.keys("5 - 3 5 0 Enter", "5. Alignment:", "-350"));
    ASSERT_TRUE(r.keys("6", "6. Sex:", "Female"));
    ASSERT_TRUE(r.keys("8", "Sentinel"));
    ASSERT_TRUE(r.keys("Down Enter", "\u221a", "Sentinel"));
    // The form names the set flag where the picker stood.
    ASSERT_TRUE(r.keys_until_gone("Escape", "Scavenger"));
    ASSERT_TRUE(r.keys("", "Actions:", "Sentinel"));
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

    // A soldier: no shop, so the game gives what he wears and carries the
    // plain object level.
    ASSERT_TRUE(r.keys("C", "Vnum:", "4201"));
    ASSERT_TRUE(r.edit_text("1", "Names", "soldier", "1. Names:"));
    ASSERT_TRUE(r.edit_text("2", "Short Description", "a soldier", "2. Short Description:"));
    ASSERT_TRUE(r.edit_text("3", "Long Description", "A soldier stands at attention.", ""));
    ASSERT_TRUE(r.keys(typed('4', soldier_level), "4. Level:", std::to_string(soldier_level)));
    ASSERT_TRUE(r.keys("R", "halfelf"));
    ASSERT_TRUE(r.keys("Enter", "R. Race:", "human"));
    ASSERT_TRUE(r.keys("Escape", "#4201: a soldier"));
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
    ASSERT_NO_FATAL_FAILURE(place_with_sword_and_key(r, "Enter", "#4200: the gate guard",
                                                     "A gate guard watches the road.", "guard"));
    // Through the door and back: each side reports its own door reset.
    r.term().send_literal("north");
    ASSERT_TRUE(r.keys("Enter", "* You just passed through a door of type Door.\n"
                                "* It had been reset to Locked."));
    ASSERT_TRUE(r.keys("", "[4201] The Courtyard"));
    r.term().send_literal("south");
    ASSERT_TRUE(r.keys("Enter", "* It had been reset to Closed."));
    r.term().send_literal("east");
    ASSERT_TRUE(r.keys("Enter", "[4202] A Room"));

    // In the dug room: the soldier wielding the sword and carrying the key,
    // then the chest.
    ASSERT_NO_FATAL_FAILURE(place_with_sword_and_key(r, "Down Enter", "#4201: a soldier",
                                                     "A soldier stands at attention.", "soldier"));
    r.term().send_literal("oload");
    ASSERT_TRUE(r.keys("Enter", "1. Object:", "(None)"));
    ASSERT_TRUE(r.keys("1", "#4202: a wooden chest"));
    ASSERT_TRUE(r.keys("Down Down Enter", "1. Object:", "#4202: a wooden chest"));
    ASSERT_TRUE(r.keys("", "2. To Room:", "#4202: A Room"));
    ASSERT_TRUE(r.keys("Escape", "A wooden chest stands against the wall."));
    r.term().send_literal("quit");
    ASSERT_TRUE(r.keys("Enter", "Create a New Area"));

    // Edit Put Resets: a brass key into the chest.
    ASSERT_TRUE(r.keys("Up Up Enter", "Edit Put Resets"));
    ASSERT_TRUE(r.keys("Down Down Down Down Down Down Enter", "Press 'C' to Create a Put Reset"));
    ASSERT_TRUE(r.keys("C", "2. To Object:", "(None)"));
    ASSERT_TRUE(r.keys("1", "#4202: a wooden chest"));
    ASSERT_TRUE(r.keys("Enter", "1. Object:", "#4200: a brass key"));
    ASSERT_TRUE(r.keys("2", "#4201: a long sword"));
    ASSERT_TRUE(r.keys("Down Down Enter", "2. To Object:", "#4202: a wooden chest"));
    ASSERT_TRUE(r.keys("Escape", "#4200: a brass key -> #4202: a wooden chest"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "Press 'C' to Create a Put Reset"));
    ASSERT_TRUE(r.keys_until_gone("Escape", "Edit Put Resets"));
    ASSERT_TRUE(r.keys("", "Walk-Through Mode"));

    // Back in the walk-through, the chest holds the key. (The walk-through
    // starts in the first room of the room list, which is the dug room: a
    // new room heads the list until the list is sorted.)
    ASSERT_TRUE(r.keys("Down Down Enter", "[4202] A Room"));
    r.term().send_literal("look in chest");
    ASSERT_TRUE(r.keys("Enter", "A wooden chest contains: (Closeable, Not Pickproof, Open, Not Locked)\n"
                                "a brass key"));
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
}

// The lines of the dump's "IN vnum" block: what the first reset put into
// room `vnum` ("" when nothing).
std::string first_reset_in(const std::string& world, int vnum) {
    const std::string head = "IN " + std::to_string(vnum) + "\n";
    size_t at = world.rfind("\n" + head);
    if (at == std::string::npos) return "";
    at += 1 + head.size();
    size_t end = at;
    while (end < world.size() && world[end] == ' ') {
        const size_t eol = world.find('\n', end);
        end = eol == std::string::npos ? world.size() : eol + 1;
    }
    return world.substr(at, end - at);
}

// The reset lines the game holds for the area named `name`.
std::string resets_of_area(const std::string& world, const std::string& name) {
    const std::string head = "AREA name=\"" + name + "\"";
    size_t at = world.find(head);
    if (at == std::string::npos) return "";
    at = world.find('\n', at) + 1;
    size_t end = at;
    while (world.compare(end, 8, "  reset ") == 0) {
        const size_t eol = world.find('\n', end);
        end = eol == std::string::npos ? world.size() : eol + 1;
    }
    return world.substr(at, end - at);
}

}  // namespace

TEST(BuilderRun, ANewAreaBuiltThroughTheFormsAndTheWalkThroughSavesAsExpected) {
    if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
    e2e::scratch_dir dir;
    ASSERT_NO_FATAL_FAILURE(build_keep(dir));
    const std::string saved_path = dir.file("KEEP.ARE");

    // The expected file holds the resets in the order the builder made
    // them, the order in which the game runs them.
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
                                     count(area.mob_resets()), count(area.door_resets()), count(area.obj_resets()),
                                     count(area.put_resets())};
    area.clear_area();
    std::filesystem::current_path(here);
    ASSERT_TRUE(result.ok) << result.message << " at line " << result.line;
    EXPECT_EQ(number, 42);
    EXPECT_EQ(counts, (std::vector<int>{2, 3, 3, 6, 2, 1, 1}));
}

// The area the builder made boots in the game with the 65 stock areas, and
// the game's first reset puts into the world what the builder placed.
TEST(BuilderRun, TheGameBootsTheBuiltAreaWithTheStockAreasAndResetsItAsBuilt) {
    if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
    if (std::string why = no_game_server() + no_stock_areas(); !why.empty()) GTEST_SKIP() << why;
    std::string why;
    const auto server = game_server_binary(&why);
    ASSERT_TRUE(server) << why;

    e2e::scratch_dir dir;
    ASSERT_NO_FATAL_FAILURE(build_keep(dir));

    // The stock areas and the game's list of them, with KEEP.ARE added
    // last.
    scratch_folder world;
    ASSERT_TRUE(copy_stock_world(world.dir()));
    std::filesystem::copy_file(dir.file("KEEP.ARE"), world / "KEEP.ARE");
    std::string list = e2e::slurp(world / "AREA.LST");
    const size_t end = list.rfind("$");
    ASSERT_NE(end, std::string::npos) << "the game's AREA.LST has no closing '$'";
    list.insert(end, "KEEP.ARE\n");
    std::ofstream(world / "AREA.LST", std::ios::binary) << list;
    ASSERT_EQ(std::count(list.begin(), list.end(), '\n'), 67) << "65 stock areas, KEEP.ARE and '$'";

    const game_boot boot = boot_world(*server, world.dir());
    ASSERT_TRUE(boot.ok) << "the game refused to boot; the end of its log:\n"
                         << boot.log.substr(boot.log.size() > 2000 ? boot.log.size() - 2000 : 0);

    // The game runs the resets in the order the builder made them: the two
    // door resets of the exit windows, the guard and then the soldier of the
    // walk-through (each with the give reset made last standing first, right
    // after its 'M'), the chest's 'O', and last the put reset made in its
    // list.
    EXPECT_EQ(resets_of_area(boot.world, "Tolwen's Keep"),
              "  reset D 4201 2 1\n"
              "  reset D 4200 0 2\n"
              "  reset M 4200 1 4200\n"
              "  reset G 4200 1 0\n"
              "  reset E 4201 1 16\n"
              "  reset M 4201 1 4202\n"
              "  reset G 4200 1 0\n"
              "  reset E 4201 1 16\n"
              "  reset O 4202 1 4202\n"
              "  reset P 4200 1 4202\n");

    // The levels, by the game's rule for resets run in that order: an 'M'
    // sets the level of the objects after it to the mobile's level minus 2
    // (0 before the first 'M'; an object gets at least level 1), and a 'P'
    // object gets the level of its container. A shopkeeper's 'E' and 'G'
    // objects take their level by item type instead: a key is level 0, a
    // weapon he wears gets the level above.
    const int after_guard = guard_level - 2;
    const int after_soldier = soldier_level - 2;
    const int chest = after_soldier;  // its 'O' comes after the soldier's 'M'
    // The dump lists a room's mobiles, then its objects, each object's
    // contents below it, siblings in the order of their text (here: vnum).
    auto mob = [](int vnum, int level) {
        return "  mob " + std::to_string(vnum) + " level=" + std::to_string(level) + "\n";
    };
    auto obj = [](int depth, int vnum, int level, int wear) {
        return std::string(2 * depth, ' ') + "obj " + std::to_string(vnum) + " level=" + std::to_string(level) +
               " wear=" + std::to_string(wear) + "\n";
    };
    constexpr int carried = -1, wielded = 16;
    // The gatehouse: the guard wields the sword and carries the key.
    EXPECT_EQ(first_reset_in(boot.world, 4200),
              mob(4200, guard_level) + obj(2, 4200, 0, carried) + obj(2, 4201, after_guard, wielded));
    // The dug room: the soldier wields the sword and carries the key; the
    // chest stands there with the key put into it.
    EXPECT_EQ(first_reset_in(boot.world, 4202),
              mob(4201, soldier_level) + obj(2, 4200, after_soldier, carried) +
                  obj(2, 4201, after_soldier, wielded) + obj(1, 4202, chest, carried) +
                  obj(2, 4200, chest, carried));
    // Nothing was placed in the courtyard.
    EXPECT_EQ(first_reset_in(boot.world, 4201), "");
}
