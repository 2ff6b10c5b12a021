#include "shell/shell.h"

#include <cstdint>
#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "area/area.h"
#include "editors/area_forms.h"
#include "editors/load_save.h"
#include "editors/undo.h"
#include "editors/world_source.h"
#include "lists/list_files.h"
#include "platform/screen.h"
#include "shell/credits.h"
#include "shell/main_menu.h"
#include "shell/rescue.h"
#include "editors/world_facts.h"
#include "ui/fatal.h"
#include "ui/textwin.h"
#include "walk/walk.h"

namespace {

const char main_menu_items[] =
    "Create a New Area\nLoad an Area\nEdit Current Area\nSave Area\n"
    "Walk-Through Mode\nCredits\nExit";

constexpr int item_exit = 6;

// Shows the main menu with the bar on `start` and returns the choice. A
// notice (when not "") is shown over the menu first.
int choose_main_item(int start, const std::string& notice = "") {
    std::vector<char> items(std::begin(main_menu_items), std::end(main_menu_items));
    menu m(items.data(), 30, 8, 50, 18, 3, 7, 15);
    m.show();
    if (!notice.empty()) message_box(notice.c_str());
    return m.select(start);
}

// Ends the watch over the area when the menu loop is left in any way.
struct watch_scope {
    explicit watch_scope(area_class& area) {
        the_rescue_watch() = rescue_watch{};
        the_rescue_watch().area = &area;
    }
    ~watch_scope() { the_rescue_watch() = rescue_watch{}; }
};

// Refuses, with a message on standard error, a current directory that
// cannot be read: the list files, the area files and the list of them all
// come from it, and without it every start-up check would fail one by one.
bool current_directory_usable() {
    char* here = ::getcwd(nullptr, 0);
    if (!here && errno == ENOENT) {
        std::fprintf(stderr, "quillmark: the current directory no longer exists\n");
        return false;
    }
    std::free(here);
    DIR* dir = ::opendir(".");
    if (!dir) {
        std::fprintf(stderr, "quillmark: cannot read the current directory (%s)\n",
                     std::strerror(errno));
        return false;
    }
    ::closedir(dir);
    return true;
}

// The leaving question; true when the program is to end. A save that fails
// keeps the program running (back to the menu, bar on "Exit"): ending it
// would throw away the work the builder just asked to keep.
bool confirm_leaving(area_class& area, bool area_changed) {
    if (!area_changed) return true;
    int key = message_box("\n   Save Current Area First(Y/N)?");
    if (key == 'Y' || key == 'y') return area.number == -1 || save_area(area);
    return key == 'N' || key == 'n';
}

}  // namespace

int run_main_menu(area_class& area) {
    // The flag is the watch's, so that a stop from outside sees it.
    watch_scope watching(area);
    // Ctrl-Z and Ctrl-Y act on the area on every screen from here down.
    undo_area_scope keys(area);
    bool& area_changed = the_rescue_watch().changed;
    con_clear();
    con_cursor(false);

    // Work rescued by an earlier run that was stopped is told of first.
    std::string notice = rescue_notice_text(rescue_files_here(), current_directory());
    int choice = 0;
    for (;;) {
        // The flag follows undo: after steps taken back or done again (in
        // the menu or in a command), the history says whether the area
        // stands where it was saved last (or loaded). Without undo the flag
        // is set by every command that may change the area, as always.
        const uint64_t turns_before = area.history.turns();
        auto follow_undo = [&] {
            if (area.history.turns() != turns_before) area_changed = area.number != -1 && area.history.unsaved();
        };
        int c = choose_main_item(choice, notice);
        notice.clear();
        switch (c) {
        case -1:
            // A stop from outside has wound every screen down to here: the
            // work is in the model, so the rescue can be written now.
            if (terminal_stopping()) terminal_finish_stop();
            choice = item_exit;
            continue;
        case 0: {
            changing_command running;
            create_area(area);
            if (area.number != -1) area_changed = true;
            break;
        }
        case 1:
            load_area(area);
            break;
        case 2: {
            changing_command running;
            edit_area(area);
            area_changed = true;
            break;
        }
        case 3:
            // Only a save that was written clears the flag, so that leaving
            // after a failed save still asks about the unsaved work.
            if (area.number == -1 || save_area(area)) area_changed = false;
            break;
        case 4: {
            changing_command running;
            walk_through(area);
            area_changed = true;
            break;
        }
        case 5:
            show_credits();
            break;
        case item_exit:
            follow_undo();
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
        follow_undo();
        choice = c;
    }
}

int run_quillmark(const std::string& initial_file) {
    std::setlocale(LC_ALL, "");
    if (!current_directory_usable()) return 1;
    area_class area;
    // A malformed value in a list file ends the program, as a faulty area
    // file does, before the screen opens.
    const list_fault fault = check_list_files();
    if (fault.found) fatal_file_error(fault.message, fault.line, false);
    // Before the screen starts, so that no stop finds the hook missing.
    terminal_set_stop_hook(rescue_on_stop);
    if (!terminal_start()) {
        terminal_set_stop_hook(nullptr);
        return 1;
    }
    // The screens that look past the edited area read the world of the
    // current directory as the world check does.
    set_world_reader(facts_of_current_world);
    if (!initial_file.empty()) load_file(area, initial_file);
    int status = run_main_menu(area);
    set_world_reader(nullptr);
    terminal_stop();
    terminal_set_stop_hook(nullptr);
    return status;
}
