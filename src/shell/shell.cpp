#include "shell/shell.h"

#include <clocale>
#include <string>
#include <vector>

#include "area/area.h"
#include "area/reader.h"
#include "lists/list_files.h"
#include "platform/screen.h"
#include "shell/main_menu.h"
#include "ui/textwin.h"

namespace {

const char main_menu_items[] =
    "Create a New Area\nLoad an Area\nEdit Current Area\nSave Area\n"
    "Walk-Through Mode\nCredits\nExit";

constexpr int item_exit = 6;

// Shows the main menu with the bar on `start` and returns the choice.
int choose_main_item(int start) {
    std::vector<char> items(std::begin(main_menu_items), std::end(main_menu_items));
    menu m(items.data(), 30, 8, 50, 18, 3, 7, 15);
    m.show();
    return m.select(start);
}

// The leaving question; true when the program is to end. A save that fails
// keeps the program running (back to the menu, bar on "Exit"): ending it
// would throw away the work the builder just asked to keep.
bool confirm_leaving(area_class& area, bool area_changed) {
    if (!area_changed) return true;
    int key = message_box("\n   Save Current Area First(Y/N)?");
    if (key == 'Y' || key == 'y') return area.number == -1 || area.save_area();
    return key == 'N' || key == 'n';
}

}  // namespace

int run_main_menu(area_class& area) {
    bool area_changed = false;
    con_clear();
    line_number = 1;
    con_cursor(false);

    int choice = 0;
    for (;;) {
        int c = choose_main_item(choice);
        switch (c) {
        case -1:
            choice = item_exit;
            continue;
        case 0:
            area.create_area();
            if (area.number != -1) area_changed = true;
            break;
        case 1:
            area.load_area();
            break;
        case 2:
            area.edit_area();
            area_changed = true;
            break;
        case 3:
            // Only a save that was written clears the flag, so that leaving
            // after a failed save still asks about the unsaved work.
            if (area.number == -1 || area.save_area()) area_changed = false;
            break;
        case 4:
            area.walk_through();
            area_changed = true;
            break;
        case 5:
            area.show_credits();
            break;
        case item_exit:
            if (confirm_leaving(area, area_changed)) {
                con_set_color(7);
                con_cursor(true);
                blank_screen();
                con_clear();
                return 0;
            }
            break;
        default:
            break;
        }
        choice = c;
    }
}

int run_quillmark(const std::string& initial_file) {
    std::setlocale(LC_ALL, "");
    area_class area;
    check_list_files();
    if (!terminal_start()) return 1;
    if (!initial_file.empty()) area.load_file(initial_file);
    int status = run_main_menu(area);
    terminal_stop();
    return status;
}
