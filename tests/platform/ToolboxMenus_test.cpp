#include "platform/kit/PlatformMenu.h"
#include "platform/toolbox/PlatformMenus.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MenuResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr char32_t kUpKey = 0xF700, kDownKey = 0xF701, kLeftKey = 0xF702, kRightKey = 0xF703;
const unsigned char kPlaceholder[] = {1, 'X'};

std::string Text(MenuHandle menu, int16_t item) {
    unsigned char text[256];
    PlatformGetMenuItemText(menu, item, text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

struct MenuDeleter {
    void operator()(PlatformClassicMenu* m) const { PlatformDisposeMenu(m); }
};
using OwnedMenu = std::unique_ptr<PlatformClassicMenu, MenuDeleter>;

class ToolboxMenus : public HeadlessFixture {
protected:
    PlatformEvent KeyPress(char32_t ch) { return Key(0, ch, 0); }
};

} // namespace

TEST_F(ToolboxMenus, MenuResourceBecomesAClassicMenuWithCommandsModifiersAndFlags) {
    TestMenuResources res;
    // Items 1..4; item 2 disabled by its flag; "\xA5" is a bullet in Mac Roman.
    res.Add(CPFourCC("MENU"), 300,
            MenuResourceBytes(300, "Edition",
                              {{"Couper", 'X'}, {"-"}, {"Coller", 'V', 0, 1}, {"Police", 27, 200}},
                              0xFFFFFFFF & ~(1u << 2)));
    res.Add(CPFourCC("Mcmd"), 300, McmdResourceBytes({12, 0}));
    res.Add(CPFourCC("xmnu"), 300, XmnuResourceBytes({1 | 2, -1, 4}));

    const auto resource = PlatformReadMenuResource(300);
    ASSERT_TRUE(resource);
    EXPECT_TRUE(resource->hasCommands);
    ASSERT_EQ(resource->items.size(), 4u);
    EXPECT_EQ(resource->items[0].command, 12u);
    EXPECT_EQ(resource->items[2].command, 0u); // past the count of commands
    EXPECT_EQ(resource->items[0].modifiers, 0xB00);
    EXPECT_EQ(resource->items[1].modifiers, 0x100);
    EXPECT_EQ(resource->items[2].modifiers, 0x1100);
    EXPECT_EQ(resource->items[3].modifiers, 0x100); // no entry: command alone

    OwnedMenu menu(PlatformGetMenu(300));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->id, 300);
    EXPECT_EQ(menu->title, "Edition");
    EXPECT_EQ(PlatformCountMenuItems(menu.get()), 4);
    EXPECT_TRUE(PlatformIsMenuItemEnabled(menu.get(), 1));
    EXPECT_FALSE(PlatformIsMenuItemEnabled(menu.get(), 2));
    uint8_t style = 0, key = 0, mark = 0;
    ASSERT_TRUE(PlatformGetItemStyle(menu.get(), 3, &style));
    EXPECT_EQ(style, 1);
    ASSERT_TRUE(PlatformGetItemCmd(menu.get(), 4, &key));
    ASSERT_TRUE(PlatformGetItemMark(menu.get(), 4, &mark));
    EXPECT_EQ(key, kPlatformHierarchicalKey);
    EXPECT_EQ(mark, 200);

    // Without 'MENU' nothing is made and the resource error says so; 'Mcmd' is optional.
    EXPECT_EQ(PlatformGetMenu(301), nullptr);
    EXPECT_EQ(PlatformResError(), kResNotFound);
    res.Add(CPFourCC("MENU"), 302, MenuResourceBytes(302, "Sans", {{"Seul"}}));
    OwnedMenu plain(PlatformGetMenu(302));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(PlatformReadMenuResource(302)->hasCommands);
}

TEST_F(ToolboxMenus, DamagedMenuResourcesGiveWhatCouldBeRead) {
    TestMenuResources res;
    std::vector<uint8_t> bytes = MenuResourceBytes(310, "Titre", {{"Un"}, {"Deux"}});
    struct Case {
        const char* name;
        size_t keep;
        size_t items;
    };
    // 14 header bytes, the title (6), "Un" (7), "Deux" (9), the end byte.
    for (const Case& c : {Case{"header only", 10, 0}, Case{"cut title", 17, 0}, Case{"cut first item", 22, 0},
                          Case{"cut second item", 30, 1}, Case{"no end byte", bytes.size() - 1, 2}}) {
        SCOPED_TRACE(c.name);
        res.Add(CPFourCC("MENU"), int16_t(311 + c.keep),
                std::vector<uint8_t>(bytes.begin(), bytes.begin() + c.keep));
        const auto resource = PlatformReadMenuResource(int16_t(311 + c.keep));
        ASSERT_TRUE(resource);
        EXPECT_EQ(resource->items.size(), c.items);
    }
    // A command count larger than the entries, an 'xmnu' cut inside an entry.
    res.Add(CPFourCC("MENU"), 350, bytes);
    res.Add(CPFourCC("Mcmd"), 350, {0x7F, 0xFF, 0, 0, 0, 9});
    std::vector<uint8_t> x = XmnuResourceBytes({1, 1});
    x.resize(x.size() - 3);
    res.Add(CPFourCC("xmnu"), 350, x);
    const auto resource = PlatformReadMenuResource(350);
    ASSERT_TRUE(resource);
    EXPECT_EQ(resource->items[0].command, 9u);
    EXPECT_EQ(resource->items[1].command, 0u);
    EXPECT_EQ(resource->items[0].modifiers, 0x300);
    EXPECT_EQ(resource->items[1].modifiers, 0x100);
}

TEST_F(ToolboxMenus, ItemOperationsRefuseNumbersPastTheList) {
    OwnedMenu menu(PlatformNewMenu(40, "Essai"));
    ASSERT_TRUE(PlatformInsertMenuItem(menu.get(), kPlaceholder, 0));
    const unsigned char un[] = {2, 'U', 'n'};
    const unsigned char zero[] = {4, 'Z', 'e', 'r', 'o'};
    ASSERT_TRUE(PlatformSetMenuItemText(menu.get(), 1, un));
    ASSERT_TRUE(PlatformInsertMenuItem(menu.get(), zero, 0));         // first
    ASSERT_TRUE(PlatformInsertMenuItem(menu.get(), kPlaceholder, 2)); // appended
    EXPECT_EQ(Text(menu.get(), 1), "Zero");
    EXPECT_EQ(Text(menu.get(), 2), "Un");
    EXPECT_EQ(Text(menu.get(), 3), "X");

    // Every call names an item from 1 to 3 (or 0 to 3 for inserting after).
    uint8_t value = 0;
    uint32_t command = 0;
    for (int16_t bad : {int16_t(-1), int16_t(4), int16_t(32767)}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(PlatformInsertMenuItem(menu.get(), kPlaceholder, bad));
        EXPECT_FALSE(PlatformDeleteMenuItem(menu.get(), bad));
        EXPECT_FALSE(PlatformSetMenuItemText(menu.get(), bad, un));
        EXPECT_FALSE(PlatformEnableMenuItem(menu.get(), bad, false));
        EXPECT_FALSE(PlatformIsMenuItemEnabled(menu.get(), bad));
        EXPECT_FALSE(PlatformSetItemMark(menu.get(), bad, kPlatformBulletMark));
        EXPECT_FALSE(PlatformGetItemMark(menu.get(), bad, &value));
        EXPECT_FALSE(PlatformSetItemStyle(menu.get(), bad, 1));
        EXPECT_FALSE(PlatformSetItemCmd(menu.get(), bad, 'A'));
        EXPECT_FALSE(PlatformSetMenuItemCommand(menu.get(), bad, 7));
        EXPECT_FALSE(PlatformGetMenuItemCommand(menu.get(), bad, &command));
    }
    EXPECT_FALSE(PlatformDeleteMenuItem(menu.get(), 0));
    EXPECT_FALSE(PlatformDeleteMenuItem(nullptr, 1));
    EXPECT_EQ(PlatformCountMenuItems(menu.get()), 3);

    // Item 0 is the menu: disabled, every item reads disabled.
    ASSERT_TRUE(PlatformEnableMenuItem(menu.get(), 0, false));
    EXPECT_FALSE(PlatformIsMenuItemEnabled(menu.get(), 1));
    ASSERT_TRUE(PlatformEnableMenuItem(menu.get(), 0, true));
    ASSERT_TRUE(PlatformDeleteMenuItem(menu.get(), 1));
    EXPECT_EQ(Text(menu.get(), 1), "Un");
}

TEST_F(ToolboxMenus, PopUpAnswersMenuAndItemAndFollowsInstalledSubMenus) {
    OwnedMenu main(PlatformNewMenu(128, "Local"));
    OwnedMenu sub(PlatformNewMenu(200, "Tailles"));
    for (const char* t : {"Un", "Tailles", "-", "Trois"}) {
        const unsigned char text[] = {uint8_t(std::strlen(t))};
        unsigned char buffer[32];
        buffer[0] = text[0];
        std::memcpy(buffer + 1, t, text[0]);
        PlatformAppendMenuItem(main.get(), buffer);
    }
    PlatformSetItemCmd(main.get(), 2, kPlatformHierarchicalKey);
    PlatformSetItemMark(main.get(), 2, 200);
    for (const char* t : {"9", "10", "12"}) {
        unsigned char buffer[8] = {uint8_t(std::strlen(t))};
        std::memcpy(buffer + 1, t, buffer[0]);
        PlatformAppendMenuItem(sub.get(), buffer);
    }

    // Keys from the item under the point: Down skips the separator, Return chooses.
    input = {KeyPress(kDownKey), KeyPress(kDownKey), KeyPress(U'\r')};
    PlatformMenuChoice choice = PlatformPopUpMenuSelect(main.get(), 100, 100, 2);
    EXPECT_EQ(choice.menuId, 128);
    EXPECT_EQ(choice.item, 4);

    // Escape: nothing.
    input = {KeyPress(0x1B)};
    choice = PlatformPopUpMenuSelect(main.get(), 100, 100, 1);
    EXPECT_EQ(choice.menuId, 0);
    EXPECT_EQ(choice.item, 0);

    // The sub-menu is not installed: its item is an ordinary one.
    input = {KeyPress(kDownKey), KeyPress(kRightKey), KeyPress(U'\r')};
    choice = PlatformPopUpMenuSelect(main.get(), 100, 100, 1);
    EXPECT_EQ(choice.menuId, 128);
    EXPECT_EQ(choice.item, 2);

    // Installed: Right opens it, and the answer names the sub-menu and its own item.
    ASSERT_TRUE(PlatformInsertMenu(sub.get(), kPlatformHierarchical));
    EXPECT_FALSE(PlatformInsertMenu(sub.get(), 0)); // the menu bar is not the toolbox's
    EXPECT_EQ(PlatformGetMenuHandle(200), sub.get());
    input = {KeyPress(kDownKey), KeyPress(kRightKey), KeyPress(kDownKey), KeyPress(kDownKey),
             KeyPress(U'\r')};
    choice = PlatformPopUpMenuSelect(main.get(), 100, 100, 1);
    EXPECT_EQ(choice.menuId, 200);
    EXPECT_EQ(choice.item, 3);

    // Left goes back to the parent, on the item that led there.
    input = {KeyPress(kDownKey), KeyPress(U'\r'), KeyPress(kLeftKey), KeyPress(kUpKey), KeyPress(U'\r')};
    choice = PlatformPopUpMenuSelect(main.get(), 100, 100, 1);
    EXPECT_EQ(choice.menuId, 128);
    EXPECT_EQ(choice.item, 1);

    // A disabled item cannot be chosen, even under the point; nor can any of a disabled menu.
    PlatformEnableMenuItem(main.get(), 4, false);
    input = {KeyPress(U'\r'), KeyPress(0x1B)};
    choice = PlatformPopUpMenuSelect(main.get(), 100, 100, 4);
    EXPECT_EQ(choice.item, 0);
    PlatformEnableMenuItem(main.get(), 0, false);
    input = {KeyPress(U'\r'), KeyPress(kDownKey), KeyPress(U'\r'), KeyPress(0x1B)};
    choice = PlatformPopUpMenuSelect(main.get(), 100, 100, 1);
    EXPECT_EQ(choice.item, 0);

    // Disposed, a menu leaves the installed list.
    sub.reset();
    EXPECT_EQ(PlatformGetMenuHandle(200), nullptr);
}

TEST_F(ToolboxMenus, PopUpIsAListAtThePointWithTheItemUnderIt) {
    OwnedMenu menu(PlatformNewMenu(128, "Local"));
    for (const char* t : {"Un", "Deux"}) {
        unsigned char buffer[8] = {uint8_t(std::strlen(t))};
        std::memcpy(buffer + 1, t, buffer[0]);
        PlatformAppendMenuItem(menu.get(), buffer);
    }
    // Rows are 22 px from 1 px down: item 2's row starts at the point, so item 1 is
    // above it; a click there chooses it.
    PlatformEvent click = Mouse(PlatformEventKind::MouseDown, 0, 0, 0);
    input = {};
    auto server = &PlatformWindowServer::Shared();
    backend->SetInputSource([&, server](uint32_t) {
        if (server->Windows().empty()) return false;
        PlatformWindow* list = server->Windows().front();
        EXPECT_EQ(list->Frame().origin.y, 200 - 22);
        EXPECT_EQ(list->Frame().origin.x, 50);
        click.window = list->Id();
        click.where = {10, 1 + 5};
        PlatformEventPump::Shared().Post(click);
        backend->SetInputSource([](uint32_t) { return false; });
        return true;
    });
    const PlatformMenuChoice choice = PlatformPopUpMenuSelect(menu.get(), 200, 50, 2);
    EXPECT_EQ(choice.item, 1);
}

TEST_F(ToolboxMenus, ClassicMenuConvertsIntoAKitMenu) {
    TestMenuResources res;
    res.Add(CPFourCC("MENU"), 210,
            MenuResourceBytes(210, "Fichier",
                              {{"Ouvrir\xC9", 'O'},
                               {"-"},
                               {"R\x8E"
                                "cents",
                                27, 201},
                               {"Fermer", 'W', kPlatformBulletMark}},
                              0xFFFFFFFF & ~(1u << 4)));
    res.Add(CPFourCC("Mcmd"), 210, McmdResourceBytes({2, 0, 0, 4}));
    res.Add(CPFourCC("xmnu"), 210, XmnuResourceBytes({1}));
    res.AddMenu(201,
                "R\x8E"
                "cents",
                {{"Groupe", 27, 210}}, {2900}); // leads back: not followed
    OwnedMenu menu(PlatformGetMenu(210));
    OwnedMenu recent(PlatformGetMenu(201));
    ASSERT_TRUE(menu && recent);
    ASSERT_TRUE(PlatformInsertMenu(recent.get(), kPlatformHierarchical));
    ASSERT_TRUE(PlatformInsertMenu(menu.get(), kPlatformHierarchical));

    const std::unique_ptr<PlatformMenu> kit = PlatformMakeKitMenu(menu.get());
    ASSERT_TRUE(kit);
    EXPECT_EQ(kit->Title(), "Fichier");
    ASSERT_EQ(kit->Count(), 4);
    EXPECT_EQ(kit->ItemAt(0)->Title(), "Ouvrir…");
    EXPECT_EQ(kit->ItemAt(0)->Tag(), 2);
    EXPECT_EQ(kit->ItemAt(0)->KeyEquivalent(), "O");
    EXPECT_EQ(kit->ItemAt(0)->KeyModifiers(), 0x300);
    EXPECT_TRUE(kit->ItemAt(1)->IsSeparator());
    ASSERT_NE(kit->ItemAt(2)->Submenu(), nullptr);
    EXPECT_EQ(kit->ItemAt(2)->Title(), "Récents");
    EXPECT_EQ(kit->ItemAt(2)->KeyEquivalent(), "");
    const PlatformMenu& sub = *kit->ItemAt(2)->Submenu();
    ASSERT_EQ(sub.Count(), 1);
    EXPECT_EQ(sub.ItemAt(0)->Tag(), 2900);
    EXPECT_EQ(sub.ItemAt(0)->Submenu(), nullptr); // a menu never holds itself
    EXPECT_EQ(kit->ItemAt(3)->State(), 1);
    EXPECT_FALSE(kit->ItemAt(3)->IsEnabled());
    EXPECT_TRUE(kit->ItemAt(0)->IsEnabled());
    PlatformDeleteMenu(210);
    PlatformDeleteMenu(201);
}
