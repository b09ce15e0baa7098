// The menus the program fills its menu bar with at start-up, read from the built
// resource file through the menu-bar facade.
#include "cocoa/CocoaMenuBar.h"
#include "tests/support/HeadlessFixture.h"
#include "ui/CPMenuBar.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

class ApplicationMenus : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformMenuBar::Shared().Reset();
    }
    void TearDown() override {
        PlatformMenuBar::Shared().Reset();
        HeadlessFixture::TearDown();
    }

    // Command, key and modifiers of every item of the menu built from resource id.
    struct Item {
        uint32_t command;
        unsigned char key;
        short modifiers;
    };
    std::vector<Item> Items(short id) {
        CPMenuBar facade;
        const int32_t menu = facade.InsertMenu(id, id, 0);
        EXPECT_GT(menu, 0) << "menu " << id;
        std::vector<Item> items;
        for (short i = 1; i <= facade.GetNbOfMenuItems(menu); ++i) {
            Item item{};
            EXPECT_TRUE(facade.GetMenuItem(menu, i, &item.command, &item.key, &item.modifiers));
            items.push_back(item);
        }
        return items;
    }
};

// The commands the document container answers as enabled, at least at times.
const std::set<uint32_t> kContainerCommands = {1,    2,    3,    10,   1024, 1025, 1026, 1030, 1031, 1032, 1035,
                                               1036, 2900, 2901, 2902, 9301, 9302, 9310, 9391, 9500, 9501, 9502,
                                               9600, 9601, 9602, 9603, 9605, 9606, 9800, 9901, 99999};


}  // namespace

TEST_F(ApplicationMenus, CarryTheContainersCommands) {
    const struct {
        short id;
        std::vector<uint32_t> commands;  // 0: a separator or a sub-menu
    } menus[] = {
        {129, {1024, 1025, 2900, 2902, 9310, 0, 2, 3, 1030, 1036, 1035, 0, 9391, 0, 8, 9, 0}},
        {160, {1026, 1031, 1032, 0, 9800}},
        {130, {9603, 9602, 9605, 9606, 0, 9500, 9501, 0, 9901, 1}},
    };
    for (const auto& m : menus) {
        SCOPED_TRACE(m.id);
        const auto items = Items(m.id);
        std::vector<uint32_t> commands;
        for (const auto& item : items) {
            commands.push_back(item.command);
            // Page setup and printing are the front window's.
            if (item.command && item.command != 8 && item.command != 9) {
                EXPECT_TRUE(kContainerCommands.count(item.command)) << item.command;
            }
        }
        EXPECT_EQ(commands, m.commands);
    }
    // Keys and modifier keys: new group is command-shift-N, new account command-N.
    const auto file = Items(129);
    ASSERT_GE(file.size(), 7u);
    EXPECT_EQ(file[0].key, 'n');
    EXPECT_EQ(file[0].modifiers, 0x300);
    EXPECT_EQ(file[6].key, 'n');
    EXPECT_EQ(file[6].modifiers, 0x100);
    // Printing the window in front is command-P.
    EXPECT_EQ(file[15].command, 9u);
    EXPECT_EQ(file[15].key, 'p');
    EXPECT_EQ(file[15].modifiers, 0x100);
}

TEST_F(ApplicationMenus, FillMenusOneAndTwoAsAtStartUp) {
    CPMenuBar facade;
    const unsigned char fichier[] = "\x07" "Fichier";
    const unsigned char aide[] = "\x04" "Aide";
    facade.AddMenu(fichier, 1);
    facade.AddMenu(aide, 2);
    int32_t first = 0, second = 0;
    ASSERT_TRUE(facade.GetMenuByID(1, &first));
    ASSERT_TRUE(facade.SetMenuItems(first, 129));
    ASSERT_TRUE(facade.GetMenuByID(2, &second));
    ASSERT_TRUE(facade.SetMenuItems(second, 130));
    int32_t menu = 0;
    short item = 0;
    ASSERT_TRUE(facade.FindMenuItem(1024, menu, item));
    EXPECT_EQ(menu, first);
    EXPECT_EQ(item, 1);
    ASSERT_TRUE(facade.FindMenuItem(9901, menu, item));
    EXPECT_EQ(menu, second);
    EXPECT_EQ(item, 9);
}
