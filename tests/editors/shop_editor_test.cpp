// The shops list and the shop window.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "area_test_fixture.h"

namespace {

// Drives the shop screens with scripted keys. Each test builds mobiles in an otherwise bare area,
// queues keys with headless_start, runs edit_shop (one shop's window) or edit_shops (the list),
// then checks the records and the snapshots. The queue must be filled before the call, and a count
// of 0 keys left shows that the script was used up.
class shop_test : public world_test {
protected:
    // The shop hangs on the mobile itself, so a null shop pointer is what marks a mobile as no
    // shopkeeper.
    mob_class* add_mob(int vnum, const char* name, bool with_shop) {
        mob_class* m = &area.add_mob(vnum);
        m->short_desc = name;
        if (with_shop) {
            m->shop = std::make_unique<shop_rec>();
            m->shop->keeper = vnum;
            // Differs from the 23 a newly created shop shows, so a test can tell a replaced shop
            // from this one.
            m->shop->close_hour = 20;
        }
        return m;
    }
    void SetUp() override {
        world_test::SetUp();
        area.number = 30;
    }
    // Mobiles 3000..3004 in vnum order, shops at 3001, 3002 and 3004.
    void build_three_shops() {
        // Added from 3004 down to 3000, so a list in vnum order can't merely be echoing the order
        // of insertion.
        for (int v = 3004; v >= 3000; --v) add_mob(v, ("keeper " + std::to_string(v)).c_str(), v != 3000 && v != 3003);
    }
};

}  // namespace

TEST_F(shop_test, ShopWindowGoldenScreen) {
    mob_class* k = add_mob(3001, "the baker", true);
    k->shop->buy_types[0] = 19;
    k->shop->buy_types[2] = 10;
    k->shop->open_hour = 6;
    headless_start("Snap Esc");
    EXPECT_EQ(edit_shop(area, *k), 0);
    EXPECT_EQ(headless_keys_left(), 0);
    const std::string s = headless_snapshot(0);
    const char* golden[] = {
        "               ╔════════════════════════════════════════════════╗",
        "               ║                                                ║",
        "               ║ Shopkeeper: #3001: the baker                   ║",
        "               ║ 1. Buy Type: Food                              ║",
        "               ║ 2. Buy Type: (None)                            ║",
        "               ║ 3. Buy Type: Potion                            ║",
        "               ║ 4. Buy Type: (None)                            ║",
        "               ║ 5. Buy Type: (None)                            ║",
        "               ║ 6. Open Hour: 6                                ║",
        "               ║ 7. Close Hour: 20                              ║",
        "               ║ *. Delete this Shop                            ║",
        "               ║ 8. Buy Profit: 100     9. Sell Profit: 100     ║",
        "               ╚════════════════════════════════════════════════╝",
    };
    for (int i = 0; i < 13; ++i) EXPECT_EQ(row_of(s, 7 + i), golden[i]) << "row " << 7 + i;
    // Row 10 is the fourth line of the window, "1. Buy Type: Food". From column 16: frame f, blank
    // 7, the key "1." cc, eleven 7s for the label with its blanks, then six f for "Food" and two
    // blanks.
    const std::string a = headless_snapshot_attrs(0);
    // A value field is white to its right end, blanks included.
    EXPECT_EQ(cols(row_of(a, 10), 16, 36), "f7cc77777777777ffffff");
    // Twenty-four empty rows: the window must clear itself from the screen before it returns.
    EXPECT_EQ(headless_screen(), std::string(24, '\n'));
}

TEST_F(shop_test, ShopWindowKeys) {
    mob_class* k = add_mob(3001, "the baker", true);
    k->shop->buy_types[1] = 19;
    // "(None)" for type 2 (the picker's first line), Potion for type 1
    // (Light, Scroll, Wand, Staff, Weapon, Treasure, Armor, Potion), hours
    // of two digits with no check against the day.
    headless_start("2 Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Enter "
                   "1 Down Down Down Down Down Down Down Down Enter "
                   "6 \"99\" Enter 7 \"123\" Enter 0 Esc");
    EXPECT_EQ(edit_shop(area, *k), 0);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(k->shop->buy_types[1], 0);
    // The picker stores the type's value, not its place in the list: eight lines down gives 10.
    EXPECT_EQ(k->shop->buy_types[0], 10);
    EXPECT_EQ(k->shop->open_hour, 99);
    // The field takes two digits, so of "123" the 3 is dropped and 12 stays.
    EXPECT_EQ(k->shop->close_hour, 12);
    EXPECT_EQ(k->shop->keeper, 3001);

    headless_start("*");
    // -1 asks the caller to delete the shop, 0 means it stays. The window must not free the record
    // itself.
    EXPECT_EQ(edit_shop(area, *k), -1);
    EXPECT_NE(k->shop, nullptr);   // the list frees it
}

TEST_F(shop_test, EachBuyTypeKeyOpensTheTypePickerWithNone) {
    mob_class* k = add_mob(3001, "the baker", true);
    for (const char* key : {"1", "2", "3", "4", "5"}) {
        SCOPED_TRACE(key);
        // The first Esc closes the picker, the second the shop window. Nothing is chosen, so the
        // same shop serves all five keys.
        headless_start(std::string(key) + " Snap Esc Esc");
        EXPECT_EQ(edit_shop(area, *k), 0);
        EXPECT_EQ(headless_keys_left(), 0);
        expect_sub_screen({key, " (None) ", 28, 15}, headless_snapshot(0), headless_snapshot_attrs(0));
    }
}

TEST_F(shop_test, AnAreaWithoutShopsShowsAnEmptyListWithItsFooter) {
    add_mob(3000, "a clerk", false);
    // No Esc is queued: with no entry to open, Enter is expected to leave the list.
    headless_start("Snap Enter");
    edit_shops(area);
    EXPECT_EQ(headless_keys_left(), 0);
    const std::string s = headless_snapshot(0);
    EXPECT_EQ(row_of(s, 8), "                    ║                                     ║");
    EXPECT_EQ(row_of(s, 21), "                    ║     Press 'C' to Create a Shop      ║");
    // The footer text is 26 characters long, columns 27 to 52.
    EXPECT_EQ(cols(row_of(headless_snapshot_attrs(0), 21), 27, 52), std::string(26, 'c'));
}

TEST_F(shop_test, EscInThePickerChangesNothing) {
    mob_class* clerk = add_mob(3000, "a clerk", false);
    headless_start("C Snap Esc Snap Esc");
    edit_shops(area);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_NE(row_of(headless_snapshot(0), 21).find("Pick a Shopkeeper"), std::string::npos);
    // Both footers are centred: 17 characters against 26 leave 9 over, so "Pick" starts 4 columns
    // further right. The second snapshot also shows that Esc in the picker leads back to the list.
    EXPECT_EQ(row_of(headless_snapshot(0), 21).find("Pick"), row_of(headless_snapshot(1), 21).find("Press") + 4);
    EXPECT_EQ(clerk->shop, nullptr);
}

TEST_F(shop_test, ChoosingAKeeperWithAShopGivesItANewEmptyShop) {
    build_three_shops();
    mob_class* k = area.find_mob(3002);
    k->shop->buy_types[0] = 19;
    k->shop->buy_types[4] = 5;
    k->shop->open_hour = 7;
    // The picker lists 3000..3004 and opens on the first: 3002 is two down.
    headless_start("C Down Down Enter Snap Esc Esc");
    edit_shops(area);
    EXPECT_EQ(headless_keys_left(), 0);
    const std::string s = headless_snapshot(0);
    // Rows 10 to 14 are the five buy types; the 19 and 5 set above must be gone.
    for (int row = 10; row <= 14; ++row) EXPECT_NE(row_of(s, row).find("Buy Type: (None)"), std::string::npos) << row;
    EXPECT_NE(row_of(s, 15).find("Open Hour: 0"), std::string::npos);
    EXPECT_NE(row_of(s, 16).find("Close Hour: 23"), std::string::npos);
    // Read through the mobile again, since the old record may have been replaced; a pointer saved
    // earlier could dangle.
    ASSERT_NE(k->shop, nullptr);
    for (int t : k->shop->buy_types) EXPECT_EQ(t, 0);
    EXPECT_EQ(k->shop->keeper, 3002);
    EXPECT_EQ(k->shop->profit_buy, 100);
    EXPECT_EQ(k->shop->profit_sell, 100);

    // A mobile without a shop gets one and joins the list.
    headless_start("C Enter Esc Snap Esc");
    edit_shops(area);
    EXPECT_NE(area.find_mob(3000)->shop, nullptr);
    // Snapshot numbers start again at 0 with each headless_start. 3000 has the lowest vnum, so it
    // takes the first row, 8.
    EXPECT_NE(row_of(headless_snapshot(0), 8).find("#3000: keeper 3000"), std::string::npos);
}

TEST_F(shop_test, AfterADeleteTheListOpensOnTheFollowingShopOrTheNewLast) {
    build_three_shops();
    // Delete the middle shop (3002): the bar comes back on 3004, now second.
    headless_start("Down Enter * Snap Esc");
    edit_shops(area);
    EXPECT_EQ(headless_keys_left(), 0);
    // Only the shop goes; the mobile must still be found.
    EXPECT_EQ(area.find_mob(3002)->shop, nullptr);
    std::string s = headless_snapshot(0);
    std::string a = headless_snapshot_attrs(0);
    EXPECT_NE(row_of(s, 8).find("#3001: keeper 3001"), std::string::npos);
    EXPECT_NE(row_of(s, 9).find("#3004: keeper 3004"), std::string::npos);
    // An entry such as "#3004: keeper 3004" is 18 characters, columns 23 to 40. The bar is f,
    // other entries 7.
    EXPECT_EQ(cols(row_of(a, 9), 23, 40), std::string(18, 'f'));
    EXPECT_EQ(cols(row_of(a, 8), 23, 40), std::string(18, '7'));

    // Delete the last (3004): the bar comes back on the shop above it.
    headless_start("Down Enter * Snap Esc");
    // A new call opens on the first entry, so one Down reaches 3004, whatever the bar was on
    // before.
    edit_shops(area);
    EXPECT_EQ(area.find_mob(3004)->shop, nullptr);
    s = headless_snapshot(0);
    a = headless_snapshot_attrs(0);
    EXPECT_NE(row_of(s, 8).find("#3001: keeper 3001"), std::string::npos);
    EXPECT_EQ(cols(row_of(a, 8), 23, 40), std::string(18, 'f'));
    EXPECT_EQ(row_of(s, 9), "                    ║                                     ║");

    // The last shop: the list comes back empty.
    headless_start("Enter * Snap Esc");
    edit_shops(area);
    EXPECT_EQ(area.find_mob(3001)->shop, nullptr);
    EXPECT_EQ(row_of(headless_snapshot(0), 8), "                    ║                                     ║");
}

// A short description of two lines takes one line of the list, so Enter on
// an entry opens that entry's shop.
TEST_F(shop_test, AShopkeeperNameOfTwoLinesTakesOneEntry) {
    build_three_shops();
    area.find_mob(3001)->short_desc = std::string("the baker\nof fine bread");
    headless_start("Snap Down Enter Snap Esc Esc");
    edit_shops(area);
    EXPECT_EQ(headless_keys_left(), 0);
    const std::string s = headless_snapshot(0);
    // The blank after "baker" matters: it shows the name was cut at the line break, with no stray
    // text after it.
    EXPECT_NE(row_of(s, 8).find("#3001: the baker "), std::string::npos) << s;
    EXPECT_NE(row_of(s, 9).find("#3002: keeper 3002"), std::string::npos) << s;
    // Row 9 of the shop window is its Shopkeeper line. Had 3001 filled two rows, the row under the
    // bar and the shop opened could disagree.
    EXPECT_NE(row_of(headless_snapshot(1), 9).find("Shopkeeper: #3002: keeper 3002"), std::string::npos)
        << headless_snapshot(1);
}
