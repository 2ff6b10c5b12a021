// The edit menu: the entrance to every form and record list of the area.
#include <string>

#include "area/area.h"
#include "editors/area_map.h"
#include "ui/textwin.h"

void area_class::edit_area() {
    if (number == -1) {
        message_box("\n      No Area Created or Loaded.");
        return;
    }
    int choice = 0;
    for (;;) {
        {
            std::string items =
                "Edit Area Header\nEdit Mobiles\nEdit Objects\nEdit Rooms\nEdit Mob Resets\n"
                "Edit Object Resets\nEdit Put Resets\nEdit Shops\nOther Options\nArea Map";
            menu m(items.data(), 29, 7, 50, 20, 5, 7, 15);
            m.show();
            choice = m.select(choice);
        }   // the menu is gone while the chosen screen runs
        switch (choice) {
        case 0: edit_header(); break;
        case 1: edit_mobiles(); break;
        case 2: edit_objects(); break;
        case 3: edit_rooms(); break;
        case 4: edit_mob_resets(); break;
        case 5: edit_obj_resets(); break;
        case 6: edit_put_resets(); break;
        case 7: edit_shops(); break;
        case 8: other_options(); break;
        case 9: edit_area_map(*this); break;
        default: return;
        }
    }
}
