// Menus that panes and controls own (pop-up, context and control menus), numbered from
// 1, with a count of fixed leading items that RemoveItems keeps. They work over the
// kit through a menu controller; the old-toolkit menu handle comes with the toolbox.
#pragma once

#include "core/CPModelObject.h"
#include "core/CPString.h"
#include "graphics/CPGraphicEnv.h"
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
    // With noHandle, a menu without back end that knows its id; the old-toolkit menu
    // loaded from the resource is not available yet and throws.
    CPMenu(short menuId, bool noHandle, bool titleItem);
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
    uint16_t GetFixedItems() const { return fFixedItems; }

protected:
    short fMenuId = 0;
    std::vector<CPSubMenu*> fSubMenus;  // not owned
    uint16_t fFixedItems = 0;
    std::unique_ptr<CocoaMenuController> fController;
    bool fTitleItem = false;

private:
    short Shift() const { return fTitleItem ? 1 : 0; }
};

class CPSubMenu : public CPMenu {
public:
    explicit CPSubMenu(short menuId) : CPMenu(menuId, false, false) {}
    CPSubMenu() : CPMenu(false, false) { fMenuId = 51; }
};
