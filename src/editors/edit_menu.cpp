// The edit menu: the entrance to every form and record list of the area.
#include <string>

#include "area/area.h"
#include "editors/area_forms.h"
#include "editors/area_map.h"
#include "editors/forms.h"
#include "editors/record_lists.h"
#include "editors/undo.h"
#include "ui/textwin.h"

// Shows the menu and runs the chosen screen in turn until a choice falls outside 0 to 9. A number
// of -1 marks an area not yet created or loaded.
void edit_area(area_class& area) {
    if (area.number == -1) {
        message_box("\n      No Area Created or Loaded.");
        return;
    }
    // Stays alive until the menu returns, so it spans every screen opened below.
    undo_area_scope keys(area);
    int choice = 0;
    for (;;) {
        {
            // The order of these lines fixes the case numbers: "Edit Shops" is the eighth line, so
            // select gives 7. Passing choice back reopens the menu on the last item used.
            std::string items =
                "Edit Area Header\nEdit Mobiles\nEdit Objects\nEdit Rooms\nEdit Mob Resets\n"
                "Edit Object Resets\nEdit Put Resets\nEdit Shops\nOther Options\nArea Map";
            menu m(items.data(), 29, 7, 50, 20, 5, 7, 15);
            m.show();
            choice = m.select(choice);
        }   // the menu is gone while the chosen screen runs
        switch (choice) {
        case 0: edit_header(area); break;
        case 1: edit_mobiles(area); break;
        case 2: edit_objects(area); break;
        case 3: edit_rooms(area); break;
        case 4: edit_mob_resets(area); break;
        case 5: edit_obj_resets(area); break;
        case 6: edit_put_resets(area); break;
        case 7: edit_shops(area); break;
        case 8: other_options(area); break;
        case 9: edit_area_map(area); break;
        default: return;
        }
    }
}
