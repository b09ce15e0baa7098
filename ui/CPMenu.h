// Menus that panes and controls own (pop-up, context and control menus), numbered from
// 1, with a count of fixed leading items that RemoveItems keeps. They work over the
// kit through a menu controller, or over a toolbox menu (a 'MENU' resource or a new
// one), which is what pops up at a point.
#pragma once

#include "core/CPModelObject.h"
#include "core/CPString.h"
#include "graphics/CPGraphicEnv.h"
#include "platform/Menus.h"
#include "platform/PlatformTypes.h"

#include <memory>
#include <vector>

class CocoaMenuController;
class CPPane;
class CPResourceSet;
class PlatformMenu;
class CPSubMenu;

class CPMenu : public CPNullObject {
public:
    // No back end yet: SetCocoaMenu gives one.
    CPMenu(bool, bool titleItem);
    // Over a platform menu (not owned).
    CPMenu(PlatformMenu* menu, bool titleItem);
    // Over a toolbox menu that stays its owner's; all its items are fixed.
    CPMenu(short menuId, MenuHandle handle);
    // The 'MENU' resource of that id, owned, all its items fixed; throws CPException
    // kResNotFound when there is none. With noHandle, a menu without back end that knows its id.
    CPMenu(short menuId, bool noHandle, bool titleItem);
    // A new, empty, owned toolbox menu of id 51.
    explicit CPMenu(bool titleItem);
    ~CPMenu() override;
    CPMenu(const CPMenu&) = delete;
    CPMenu& operator=(const CPMenu&) = delete;

    virtual short GetMenuID() { return fMenuId; }
    virtual short GetNbOfItems();
    virtual short AddItem(const unsigned char* name, bool enabled, bool checked, bool fixed);
    virtual short AddItem(const unsigned char* name, bool enabled, bool checked, bool bold, bool italic,
                          bool underline, bool fixed);
    virtual short AddSeparator(bool fixed);
    virtual short AddResources(CPResourceSet& set, bool fixed);
    virtual short InsertItem(short position, const unsigned char* name, bool enabled, bool checked);
    virtual short InsertResources(short position, CPResourceSet& set);
    virtual short InsertSeparator(short position);
    virtual void RemoveItems();
    virtual void RemoveItem(short item);
    virtual void CheckItem(short item);
    virtual void UnCheckItem(short item);
    virtual void UnCheckAllItems();
    virtual void EnableItem(short item, bool enabled);
    virtual short AddSubMenuItem(const unsigned char* name, bool enabled, CPSubMenu& subMenu);
    virtual short InsertSubMenuItem(short position, const unsigned char* name, bool enabled, CPSubMenu& subMenu);
    // Pops the menu up at a point of the pane: the chosen item, 0 when none.
    virtual short ChooseItem(short selected, CPPane& pane, Point where, short* menuId, short* item);
    // Asked when the platform validates or chooses an item (from 1): false in the base.
    virtual bool GetMenuItemState(short item, bool* enabled, bool* checked);
    virtual bool DoMenuItemAction(short item);

    void SetCocoaMenu(PlatformMenu* menu);
    void SetItem(short item, const unsigned char* name);
    void GetItem(short item, unsigned char* name);
    bool FindMenuItem(const unsigned char* name, short* item);

    CocoaMenuController* GetMenuController() const { return fController.get(); }
    MenuHandle GetMenuHandle() const { return fMenuHandle; }
    uint16_t GetFixedItems() const { return fFixedItems; }

protected:
    short fMenuId = 0;
    std::vector<CPSubMenu*> fSubMenus;  // not owned
    uint16_t fFixedItems = 0;
    std::unique_ptr<CocoaMenuController> fController;
    bool fTitleItem = false;
    MenuHandle fMenuHandle = nullptr;
    bool fOwnsMenuHandle = false;

private:
    short Shift() const { return fTitleItem ? 1 : 0; }
    // Through the toolbox menu: the item inserted so that it gets the number, 0 when refused.
    short InsertHandleItem(short position, const unsigned char* name, bool enabled, bool checked, uint8_t style);
};

class CPSubMenu : public CPMenu {
public:
    explicit CPSubMenu(short menuId) : CPMenu(menuId, false, false) {}
    CPSubMenu() : CPMenu(false) {}
};

// Sub-menus for choosing a font (menu 250 and the installed families), a text size
// (menu 251) and a text style (menu 252). Without their resource they throw as CPMenu.
class CPTextFontsMenu : public CPSubMenu {
public:
    CPTextFontsMenu();
    // The font number of the item's family; 0 for an empty item.
    short GetTextFont(short item);
    void GetTextFont(short item, unsigned char* name);
    // Unchecks every item and checks the one named as the font, if any.
    void SetTextFont(short font);
};

class CPTextSizesMenu : public CPSubMenu {
public:
    CPTextSizesMenu();
    // The item text read as a decimal number; 12 for an empty item.
    short GetTextSize(short item);
    // Unchecks every item and checks the one whose text is the size, if any.
    void SetTextSize(short size);
};

class CPTextStylesMenu : public CPSubMenu {
public:
    CPTextStylesMenu();
};
