// The shops list and the shop window of a shopkeeper.
#include <memory>
#include <string>
#include <vector>

#include "area/area.h"
#include "editors/area_forms.h"
#include "editors/forms.h"
#include "editors/record_pickers.h"
#include "editors/undo.h"
#include "lists/pickers.h"
#include "platform/screen.h"
#include "ui/input.h"
#include "ui/list_screen.h"
#include "ui/palette.h"
#include "ui/textwin.h"

namespace {

// A new shop: buys nothing, open from hour 0 to 23.
std::unique_ptr<shop_rec> new_shop(int keeper) {
    auto shop = std::make_unique<shop_rec>();
    shop->keeper = keeper;
    shop->open_hour = 0;
    shop->close_hour = 23;
    return shop;
}

}  // namespace

namespace {

// The shops list: one line per shopkeeper, in mobile list order. "C" picks
// a mobile and gives it a new shop; after it, and after a delete, the bar
// stands on the first entry or on the shop that followed the deleted one
// (the list clamps the start to the new last entry).
struct shop_list_ops {
    area_class& area;
    std::vector<mob_class*> keepers;
    void fill(list_rows& rows) {
        rows.clear();
        keepers.clear();
        std::string entry;
        for (mob_class* m : area.mobs)
            if (m->shop) {
                keepers.push_back(m);
                entry.clear();
                add_list_item(entry, m->vnum, c_or_null(m->short_desc));
                rows.add(entry);
            }
    }
    mob_class* create() {
        int v = pick_mob(area, 0, false, "Pick a Shopkeeper", 9);
        if (v == -1) return nullptr;
        mob_class* keeper = area.find_mob(v);
        if (!keeper) return nullptr;
        const mob_class before = *keeper;
        keeper->shop = new_shop(keeper->vnum);
        area.history.changed(*keeper, before, "creation of shop of " + record_name(*keeper));
        return keeper;
    }
    mob_class* nth(int i) { return i >= 0 && size_t(i) < keepers.size() ? keepers[size_t(i)] : nullptr; }
    int edit(mob_class& keeper) { return edit_shop(area, keeper); }
    void destroy(mob_class& keeper) { delete_shop(area, keeper); }
};

constexpr list_screen_look shop_list_look{
    21, 6, 59, 20, color_white, color_light_red, "Press 'C' to Create a Shop", 6, true, false, false};

}  // namespace

void edit_shops(area_class& area) {
    undo_area_scope keys(area);
    run_list_screen(shop_list_look, shop_list_ops{area, {}});
}

void delete_shop(area_class& area, mob_class& keeper) {
    const mob_class before = keeper;
    keeper.shop.reset();
    area.history.changed(keeper, before, "delete of shop of " + record_name(keeper));
}

int edit_shop(area_class& area, mob_class& keeper) {
    if (!keeper.shop) return 0;
    // The window holds the shop itself: the undo keys close it first.
    form_scope editing(area, keeper);
    part_scope part;
    shop_rec* shop = keeper.shop.get();
    std::string body =
        "Shopkeeper:\n~1~. Buy Type:\n~2~. Buy Type:\n~3~. Buy Type:\n~4~. Buy Type:\n"
        "~5~. Buy Type:\n~6~. Open Hour:\n~7~. Close Hour:\n~*~. Delete this Shop";
    textwin win(body.data(), 16, 7, 65, 19, 15, 7, 12);
    win.show();
    // The profits take the free row under the body, labelled as its lines.
    win.draw_block("~8~. Buy Profit:", 18, 18, 31, 18);
    win.draw_block("~9~. Sell Profit:", 41, 18, 55, 18);
    for (;;) {
        show_mob_ref(area, keeper.vnum, 30, 9, 63, 15);
        for (int i = 0; i < 5; ++i) {
            if (shop->buy_types[i] > 0)
                show_value_name(shop->buy_types[i], "itypes.lst", 31, 10 + i, 63, 15);
            else
                show_field("(None)", 31, 10 + i, 63, 15);
        }
        show_number(shop->open_hour, 32, 15, 58, 15);
        show_number(shop->close_hour, 33, 16, 58, 15);
        show_number(shop->profit_buy, 33, 18, 39, 15);
        show_number(shop->profit_sell, 57, 18, 63, 15);

        int key = read_form_key();
        if (key >= '1' && key <= '5') {
            int& slot = shop->buy_types[key - '1'];
            slot = pick_value(slot, "itypes.lst", 15, 12, true);
        } else if (key == '6') {
            shop->open_hour = input_number(32, 15, shop->open_hour, 2);
        } else if (key == '7') {
            shop->close_hour = input_number(33, 16, shop->close_hour, 2);
        } else if (key == '8') {
            shop->profit_buy = input_number(33, 18, shop->profit_buy, 3);
        } else if (key == '9') {
            shop->profit_sell = input_number(57, 18, shop->profit_sell, 3);
        } else if (key == '*') {
            return -1;
        } else if (key == key_esc || key == key_ended) {
            return 0;
        }
    }
}
