#include "cocoa/CocoaMenuBar.h"
#include "core/CPCommandHandler.h"
#include "core/CPString.h"
#include "platform/Files.h"
#include "platform/ResourceFile.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/CPMenu.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"
#include "ui/CPWindowOwner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Text(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

class MenuBarTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformMenuBar::Shared().Reset();
    }
    void TearDown() override {
        PlatformMenuBar::Shared().Reset();
        HeadlessFixture::TearDown();
    }
    CocoaMenuBar& bar() { return CocoaMenuBar::sharedManager(); }
};

// A command handler that knows a few commands.
class Owner : public CPWindowOwner {
public:
    using CPWindowOwner::CPWindowOwner;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        if (command != 2005 && command != 2006) return CPWindowOwner::GetCommandState(command, enabled, checked);
        *enabled = command == 2005;
        *checked = command == 2006;
        return true;
    }
    bool DoCommand(uint32_t command) override {
        done.push_back(command);
        return true;
    }
    std::vector<uint32_t> done;
};

class Supervisor : public CPPlateformWindowOwnerSupervisor {};

}  // namespace

TEST_F(MenuBarTest, ReferencesAndRegistry) {
    // Four menus are there from the start.
    EXPECT_EQ(bar().numberOfMenus(), 4);
    EXPECT_EQ(bar().addMenu("Comptes", 140), 5);
    EXPECT_EQ(bar().addMenu("Rapports", 7), 6);
    EXPECT_EQ(bar().insertMenu("Outils", 141, 9999), 0);  // unknown id: nothing added
    EXPECT_EQ(bar().numberOfMenus(), 6);
    EXPECT_EQ(bar().insertMenu("Outils", 141, 7), 7);
    EXPECT_EQ(bar().getMenuIndex(141), 5);
    EXPECT_EQ(bar().menuAtIndex(6), 6);
    EXPECT_EQ(bar().menuAtIndex(7), 0);
    // The registry and the main menu agree: entry i is main-menu item i + 1.
    PlatformMenu& main = PlatformMenuBar::Shared().MainMenu();
    EXPECT_EQ(main.ItemAt(6)->Title(), "Outils");
    EXPECT_EQ(main.ItemAt(7)->Title(), "Rapports");

    EXPECT_EQ(bar().addSubMenu(7, "Récents"), 701);
    EXPECT_EQ(bar().addSubMenu(7, "Modèles"), 702);
    const CocoaString item = "Dernier";
    EXPECT_EQ(bar().addMenuItem(&item, 702, 33, "", 0x100), 0);  // sub-menus are found by reference
    // The first four menus keep their sub-menus too.
    EXPECT_EQ(bar().addSubMenu(2, "Presse-papiers"), 201);
    EXPECT_EQ(bar().numberOfMenuItems(201), 0);
    EXPECT_EQ(bar().numberOfMenuItems(999), -1);

    EXPECT_TRUE(bar().removeMenu(7));
    EXPECT_FALSE(bar().removeMenu(7));
    EXPECT_EQ(main.ItemAt(6)->Title(), "Rapports");
    EXPECT_EQ(bar().getMenuRef(141), 0);
}

TEST_F(MenuBarTest, ItemsKeysAndModifiers) {
    const int32_t ref = bar().addMenu("Fichier", 129);
    const CocoaString save = "Enregistrer";
    EXPECT_EQ(bar().addMenuItem(&save, ref, 2005, "S", 0x0100 | 0x0400), 0);
    EXPECT_EQ(bar().addMenuItem(nullptr, ref, 0, "", 0), 1);  // separator
    EXPECT_EQ(bar().addMenuItem(&save, 999, 1, "", 0), -1);
    CocoaString key;
    ASSERT_TRUE(bar().getMenuShortCut(ref, 0, key));
    EXPECT_EQ(key, "s");                                // shift comes only from the bits
    EXPECT_EQ(bar().getMenuModifier(ref, 0), 0x0100);   // caps lock dropped
    ASSERT_TRUE(bar().setMenuModifier(ref, 0, 0x0100 | 0x0800));
    EXPECT_EQ(bar().getMenuModifier(ref, 0), 0x0900);
    bar().setMenuItem(0, ref, 2006, "T", 0x0100);
    ASSERT_TRUE(bar().getMenuShortCut(ref, 0, key));
    EXPECT_EQ(key, "T");  // as given
    EXPECT_EQ(bar().findMenuItem(ref, 2006), 0);
    EXPECT_EQ(bar().findMenuItem(ref, 2005), -1);
    EXPECT_EQ(bar().getMenuCommand(999, 0), -1);
    EXPECT_FALSE(bar().getMenuName(ref, 5, key));
    EXPECT_EQ(key, "");
}

TEST_F(MenuBarTest, FacadeNumbersItemsFromOneAndClearsTheBar) {
    CPMenuBar facade;
    const int32_t app = facade.AddMenu(CPString("Pomme"), 100);
    const int32_t doc = facade.AddMenu(CPString("Opération"), 128);
    facade.AddMenuItem(doc, CPString("Nouvelle"), 3001, 'N', 0x100);
    facade.AddMenuItem(doc, CPString(""), 0);
    facade.AddMenuItem(doc, CPString("Supprimer"), 3002, 'k', 0x300);
    EXPECT_EQ(facade.GetNbOfMenuItems(doc), 3);
    int32_t menu = 0;
    short item = 0;
    ASSERT_TRUE(facade.FindMenuItem(3002, menu, item));
    EXPECT_EQ(menu, doc);
    EXPECT_EQ(item, 3);
    uint32_t command = 0;
    unsigned char key = 0;
    short modifiers = 0;
    ASSERT_TRUE(facade.GetMenuItem(doc, 1, &command, &key, &modifiers));
    EXPECT_EQ(command, 3001u);
    EXPECT_EQ(key, 'n');
    EXPECT_EQ(modifiers, 0x100);
    Str255 name;
    ASSERT_TRUE(facade.GetMenuItemName(doc, 1, name));
    EXPECT_EQ(Text(name), "Nouvelle");
    EXPECT_FALSE(facade.GetMenuItemName(doc, 9, name));

    facade.ClearMenuBar();
    EXPECT_TRUE(facade.GetMenuByID(100, &menu));
    EXPECT_EQ(menu, app);
    EXPECT_FALSE(facade.GetMenuByID(128, &menu));
    EXPECT_EQ(facade.GetNbOfMenus(), 5);  // the four start menus and the application's
}

TEST_F(MenuBarTest, MenusFromResources) {
    TempFolder dir;
    const FSSpec spec = dir.Spec("menus");
    ASSERT_EQ(PlatformCreate(spec, CPFourCC("KMBR"), CPFourCC("rsrc")), kNoErr);
    PlatformCreateResFile(spec);
    const int16_t saved = PlatformCurResFile();
    const int16_t ref = PlatformOpenResFile(spec, kPlatformRdWrPerm);
    ASSERT_GT(ref, 0);
    auto add = [](const char* type, int16_t id, const std::vector<uint8_t>& bytes) {
        Handle h = PlatformNewHandle(bytes.size());
        std::memcpy(*h, bytes.data(), bytes.size());
        PlatformAddResource(h, CPFourCC(type[0], type[1], type[2], type[3]), id, nullptr);
    };
    auto item = [](std::vector<uint8_t>& m, const std::string& name, uint8_t key, uint8_t mark) {
        m.push_back(uint8_t(name.size()));
        m.insert(m.end(), name.begin(), name.end());
        m.insert(m.end(), {0, key, mark, 0});
    };
    std::vector<uint8_t> menu(14, 0);
    menu.push_back(7);
    for (char c : std::string("Edition")) menu.push_back(uint8_t(c));
    item(menu, "Couper", 'X', 0);
    item(menu, "-", 0, 0);
    item(menu, "Coller", 'V', 0);
    item(menu, "Police", 27, 200);
    menu.push_back(0);
    add("MENU", 130, menu);
    add("Mcmd", 130, {0, 2, 0, 0, 0, 12, 0, 0, 0, 0});  // two commands: 12, 0; "Coller" gets 0
    // xmnu: Couper shift+option, the separator no entry data, Coller control alone.
    std::vector<uint8_t> x = {0, 0, 0, 3, 0, 1};
    std::vector<uint8_t> data(28, 0);
    data[4] = 1 | 2;
    x.insert(x.end(), data.begin(), data.end());
    x.insert(x.end(), {0, 0, 0, 1});
    data[4] = 4;
    x.insert(x.end(), data.begin(), data.end());
    add("xmnu", 130, x);
    std::vector<uint8_t> sub(14, 0);
    sub.push_back(0);
    item(sub, "Courier", 27, 9);  // not followed one level deeper
    sub.push_back(0);
    add("MENU", 200, sub);
    add("Mcmd", 200, {0, 1, 0, 0, 0, 50});

    CPMenuBar facade;
    EXPECT_EQ(facade.InsertMenu(short(199), 199, 0), -1);  // no resources
    const int32_t edit = facade.InsertMenu(short(130), 130, 0);
    ASSERT_GT(edit, 0);
    EXPECT_EQ(facade.GetNbOfMenuItems(edit), 4);
    uint32_t command = 0;
    short modifiers = 0;
    unsigned char key = 0;
    ASSERT_TRUE(facade.GetMenuItem(edit, 1, &command, &key, &modifiers));
    EXPECT_EQ(command, 12u);
    EXPECT_EQ(modifiers, 0xB00);
    EXPECT_TRUE(PlatformMenuBar::Shared().MainMenu().ItemAtPath("Edition/-") == nullptr);
    EXPECT_TRUE(CocoaMenuBar::sharedManager().menuOfRef(edit)->ItemAt(1)->IsSeparator());
    ASSERT_TRUE(facade.GetMenuItem(edit, 3, &command, &key, &modifiers));
    EXPECT_EQ(command, 0u);  // beyond the count of commands
    EXPECT_EQ(modifiers, 0x1100);
    // The sub-menu, filled from its own resource without going deeper.
    PlatformMenuItem* police = PlatformMenuBar::Shared().MainMenu().ItemAtPath("Edition/Police");
    ASSERT_TRUE(police && police->Submenu());
    ASSERT_EQ(police->Submenu()->Count(), 1);
    EXPECT_EQ(police->Submenu()->ItemAt(0)->Tag(), 50);
    EXPECT_FALSE(police->Submenu()->ItemAt(0)->Submenu());

    PlatformCloseResFile(ref);
    PlatformUseResFile(saved);
}

TEST_F(MenuBarTest, OwnersValidateAndRunMenuBarCommands) {
    Supervisor supervisor;
    Owner owner(supervisor);
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    window.SetWindowOwner(&owner);
    window.GetCocoaWindow()->OrderFront();

    CPMenuBar facade;
    const int32_t ref = facade.AddMenu(CPString("Compte"), 140);
    facade.AddMenuItem(ref, CPString("Pointer"), 2005, 'p', 0x100);
    facade.AddMenuItem(ref, CPString("Rapprocher"), 2006, 'r', 0x100);
    facade.AddMenuItem(ref, CPString("Inconnu"), 2007, 0, 0x100);
    PlatformMenuBar::Shared().Update();
    PlatformMenu* menu = CocoaMenuBar::sharedManager().menuOfRef(ref);
    EXPECT_TRUE(menu->ItemAt(0)->IsEnabled());
    EXPECT_FALSE(menu->ItemAt(1)->IsEnabled());
    EXPECT_EQ(menu->ItemAt(1)->State(), 1);
    EXPECT_FALSE(menu->ItemAt(2)->IsEnabled());  // nobody knows it

    PlatformMenuBar::Shared().Install();
    PlatformEvent e;
    e.kind = PlatformEventKind::KeyDown;
    e.ch = 'p';
    e.modifiers = kPlatformCmdKey;
    PlatformWindowServer::Shared().Route(e);
    e.ch = 'r';
    PlatformWindowServer::Shared().Route(e);
    EXPECT_EQ(owner.done, std::vector<uint32_t>{2005});
    // A disabled menu keeps its items out of reach.
    CocoaMenuBar::sharedManager().setMenuEnabled(false, ref);
    PlatformMenuBar::Shared().Update();
    e.ch = 'p';
    PlatformWindowServer::Shared().Route(e);
    EXPECT_FALSE(menu->ItemAt(0)->Perform());
    EXPECT_EQ(owner.done, std::vector<uint32_t>{2005});
    CocoaMenuBar::sharedManager().setMenuEnabled(true, ref);

    // The facade's own refresh from a handler.
    facade.UpdateMenuItems(owner);
    EXPECT_FALSE(menu->ItemAt(1)->IsEnabled());
    window.SetWindowOwner(nullptr);
    owner.SetWindow(nullptr);
}

namespace {

class ChoiceMenu : public CPMenu {
public:
    using CPMenu::CPMenu;
    bool GetMenuItemState(short item, bool* enabled, bool* checked) override {
        *enabled = item != 2;
        *checked = false;
        return true;
    }
    bool DoMenuItemAction(short item) override {
        chosen.push_back(item);
        return true;
    }
    std::vector<short> chosen;
};

}  // namespace

TEST_F(MenuBarTest, ControlMenusNumberFromOneAndSkipTheirTitle) {
    PlatformMenu platform;
    ChoiceMenu menu(&platform, true);
    CocoaMenuController* controller = menu.GetMenuController();
    controller->addItem("Titre", true, false, false, false, false);
    for (const char* name : {"Janvier", "Février", "Mars"}) menu.AddItem(CPString(name), true, false, false);
    EXPECT_EQ(menu.GetNbOfItems(), 3);
    EXPECT_EQ(platform.Count(), 4);
    menu.CheckItem(1);
    EXPECT_EQ(platform.ItemAt(1)->State(), 1);
    EXPECT_EQ(platform.ItemAt(0)->State(), 0);
    short found = 0;
    EXPECT_TRUE(menu.FindMenuItem(CPString("Février"), &found));
    EXPECT_EQ(found, 2);
    EXPECT_FALSE(menu.FindMenuItem(CPString("février"), &found));

    // Choice and validation come back by platform position (the title counts there).
    EXPECT_FALSE(platform.ItemAt(1)->Perform());  // GetMenuItemState(2) disables it
    EXPECT_TRUE(platform.ItemAt(2)->Perform());
    EXPECT_EQ(menu.chosen, std::vector<short>{3});

    // RemoveItems keeps the fixed items (the title and the fixed ones).
    menu.AddItem(CPString("Fixe"), true, false, true);
    EXPECT_EQ(menu.GetFixedItems(), 2);
    controller->removeItems(2);
    EXPECT_EQ(platform.Count(), 2);
    controller->removeItems(-1);
    EXPECT_EQ(platform.Count(), 2);

    // A CPMenu from a missing menu resource throws; asked without a handle it loads nothing.
    EXPECT_ANY_THROW(CPMenu(short(4321), false, false));
    CPMenu bare(short(4321), true, false);
    EXPECT_EQ(bare.GetNbOfItems(), 0);
    EXPECT_EQ(bare.AddItem(CPString("x"), true, false, false), 0);
}
