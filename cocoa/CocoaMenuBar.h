// The program's menus on the kit: the shared menu-bar manager, which keeps a registry of
// the application's menus (top-level menus and their sub-menus) by reference, and the
// controller that binds one CPMenu (the menu of a control) to its platform menu.
// Menu-bar items carry their command as tag and no target: their action and validation
// travel the responder chain (focused control, key window and its owner, application).
#pragma once

#include "core/CocoaStrings.h"
#include "platform/kit/PlatformMenu.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPMenu;

// One registered menu. Top-level menus added at run time, and the first four, hold the
// item that carries them and the list of their sub-menus; sub-menu entries hold neither.
struct CocoaMenuBarEntry {
    int32_t MenuBarMenuID = 0;
    int32_t MenuBarMenuRef = 0;
    PlatformMenu* MenuBarNSMenu = nullptr;
    PlatformMenuItem* MenuBarNSMenuItem = nullptr;
    bool hasSubMenuList = false;
    std::vector<CocoaMenuBarEntry> MenuBarNSMenuItems;
};

class CocoaMenuBar : public PlatformResponder {
public:
    static CocoaMenuBar& sharedManager();

    // Top-level menus; references from 1, the first four taken by the menus that the
    // main menu holds at start.
    int32_t addMenu(const CocoaString& title, int32_t menuID);
    int32_t insertMenu(const CocoaString& title, int32_t menuID, int32_t beforeMenuID);
    bool removeMenu(int32_t menuRef);
    bool clearMenu(int32_t menuRef);
    bool setMenuTitle(const CocoaString& title, int32_t menuRef);
    void setMenuEnabled(bool flag, int32_t menuRef);
    int numberOfMenus() const { return int(_menuBar.size()); }
    int32_t menuAtIndex(int index) const;
    int getMenuIndex(int32_t menuID) const;
    int32_t getMenuRef(int32_t menuID) const;
    int32_t getMenuID(int32_t menuRef) const;
    // 0 when the parent is unknown.
    int32_t addSubMenu(int32_t parentRef, const CocoaString& title);
    // The sub-menus a top-level menu keeps track of, by index from 0; 0 past the list.
    int32_t subMenuAtIndex(int32_t menuRef, int index) const;

    // Items, indexes from 0; a null title (no value) appends a separator.
    int addMenuItem(const CocoaString* title, int32_t menuRef, int32_t command, const CocoaString& key,
                    uint16_t modifiers);
    void setMenuItem(int index, int32_t menuRef, int32_t command, const CocoaString& key, uint16_t modifiers);
    void removeMenuItem(int32_t menuRef, int index);
    int numberOfMenuItems(int32_t menuRef) const;
    int findMenuItem(int32_t menuRef, int32_t command) const;
    bool setMenuName(int32_t menuRef, int index, const CocoaString& name);
    // False (and an empty name) when the menu or the item is unknown.
    bool getMenuName(int32_t menuRef, int index, CocoaString& name) const;
    bool setMenuCommand(int32_t menuRef, int index, int32_t command);
    int32_t getMenuCommand(int32_t menuRef, int index) const;
    bool setMenuShortCut(int32_t menuRef, int index, const CocoaString& key);
    bool getMenuShortCut(int32_t menuRef, int index, CocoaString& key) const;
    bool setMenuModifier(int32_t menuRef, int index, uint16_t modifiers);
    int32_t getMenuModifier(int32_t menuRef, int index) const;
    void setMenuItemEnabled(bool flag, int32_t menuRef, int index);
    void setMenuItemState(int state, int32_t menuRef, int index);
    // The item's target: null sends along the responder chain.
    void setMenuItemAction(PlatformResponder* target, int32_t menuRef, int index);

    // The platform menu of a reference (top-level or sub-menu), or null.
    PlatformMenu* menuOfRef(int32_t menuRef) const;

    // Commands never stop here: the manager takes no action and enables nothing.
    bool MenuAction(PlatformMenuItem&) override { return false; }
    std::optional<bool> Validate(PlatformMenuItem&) override { return false; }

private:
    CocoaMenuBar();
    void registerStartMenus();
    CocoaMenuBarEntry* _objectMenu(int32_t menuRef);
    const CocoaMenuBarEntry* _objectMenu(int32_t menuRef) const;
    int _indexOfMenu(int32_t menuRef) const;
    PlatformMenuItem* itemOf(int32_t menuRef, int index) const;
    std::unique_ptr<PlatformMenuItem> newTopLevel(const CocoaString& title, PlatformMenu*& menu);
    // A new top-level menu appended (at -1) or standing at index at of the bar's menus,
    // its item one further along the main menu; answers its ref.
    int32_t addTopLevel(const CocoaString& title, int32_t menuID, int at);

    std::vector<CocoaMenuBarEntry> _menuBar;
    int32_t _menuRef = 0;
    uint64_t _generation = 0;
};

// Binds a CPMenu to a platform menu: item positions from 1; the choice and the
// validation of an item go back to the CPMenu by position.
class CocoaMenuController : public PlatformResponder {
public:
    // Over an existing platform menu (not owned).
    CocoaMenuController(PlatformMenu* menu, CPMenu* cpMenu);
    // Over a new empty platform menu, owned.
    explicit CocoaMenuController(CPMenu* cpMenu);
    ~CocoaMenuController() override;
    CocoaMenuController(const CocoaMenuController&) = delete;
    CocoaMenuController& operator=(const CocoaMenuController&) = delete;

    void setMenu(PlatformMenu* menu);
    PlatformMenu* menu() const { return _menu; }
    // No further call reaches the CPMenu.
    void setCPMenu(CPMenu* cpMenu) { _cp_menu = cpMenu; }
    int nbOfItems() const;
    // The style flags are not applied. Answer the item count.
    int addItem(const CocoaString& title, bool enabled, bool checked, bool bold, bool italic, bool underline);
    int insertItem(const CocoaString& title, int position, bool enabled, bool checked, bool bold, bool italic,
                   bool underline);
    int addSeperator();
    int insertSeperatorAtPosition(int position);
    CocoaString itemText(int position) const;
    void setItemText(int position, const CocoaString& text);
    void checkItem(int position, bool flag);
    void unCheckAllItems();
    void enableItem(int position, bool flag);
    void removeItemAtPosition(int position);
    // Every item from index (from 0) to the end; nothing for a negative index.
    void removeItems(int index);
    void removeAllItems();
    int getSelectedItem() const { return 0; }

    bool MenuAction(PlatformMenuItem& item) override;
    std::optional<bool> Validate(PlatformMenuItem& item) override;

private:
    PlatformMenuItem* itemAt(int position) const;
    std::unique_ptr<PlatformMenuItem> newItem(const CocoaString& title, bool enabled, bool checked);

    CPMenu* _cp_menu;
    PlatformMenu* _menu = nullptr;
    std::unique_ptr<PlatformMenu> _ownedMenu;
};
