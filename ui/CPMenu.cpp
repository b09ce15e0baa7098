#include "ui/CPMenu.h"

#include "cocoa/CocoaMenuBar.h"
#include "core/CPException.h"
#include "core/CPResourceSet.h"

#include <cstring>

CPMenu::CPMenu(bool, bool titleItem) : fFixedItems(titleItem ? 1 : 0), fTitleItem(titleItem) {}

CPMenu::CPMenu(PlatformMenu* menu, bool titleItem)
    : fFixedItems(titleItem ? 1 : 0), fController(std::make_unique<CocoaMenuController>(menu, this)),
      fTitleItem(titleItem) {}

CPMenu::CPMenu(short menuId, bool noHandle, bool titleItem)
    : fMenuId(menuId), fFixedItems(titleItem ? 1 : 0), fTitleItem(titleItem) {
    // Menus loaded from 'MENU' resources live in the old toolkit, which is not here yet:
    // fail rather than hand out an empty menu that claims to be the resource's.
    if (!noHandle) throw CPException(short(-192));  // resource not found
}

CPMenu::~CPMenu() {
    if (fController) fController->setCPMenu(nullptr);
}

void CPMenu::SetCocoaMenu(PlatformMenu* menu) {
    if (fController)
        fController->setMenu(menu);
    else
        fController = std::make_unique<CocoaMenuController>(menu, this);
}

short CPMenu::GetNbOfItems() {
    if (!fController) return 0;
    return short(fController->nbOfItems() - Shift());
}

short CPMenu::AddItem(const unsigned char* name, bool enabled, bool checked, bool fixed) {
    return AddItem(name, enabled, checked, false, false, false, fixed);
}

short CPMenu::AddItem(const unsigned char* name, bool enabled, bool checked, bool bold, bool italic, bool underline,
                      bool fixed) {
    if (!fController) return 0;
    fController->addItem(stringWithPString(name), enabled, checked, bold, italic, underline);
    if (fixed) ++fFixedItems;
    return GetNbOfItems();
}

short CPMenu::AddSeparator(bool fixed) {
    if (!fController) return 0;
    fController->addSeperator();
    if (fixed) ++fFixedItems;
    return GetNbOfItems();
}

short CPMenu::AddResources(CPResourceSet& set, bool fixed) {
    const short count = set.GetResourcesCount();
    if (!fController) return 0;
    for (short n = 1; n <= count; ++n) {
        Str255 name;
        set.GetNthResource(n, name);
        AddItem(name, true, false, fixed);
    }
    return count;
}

short CPMenu::InsertItem(short position, const unsigned char* name, bool enabled, bool checked) {
    if (!fController) return 0;
    fController->insertItem(stringWithPString(name), position, enabled, checked, false, false, false);
    return position;
}

short CPMenu::InsertResources(short position, CPResourceSet& set) {
    const short count = set.GetResourcesCount();
    if (!fController) return position;
    for (short n = 1; n <= count; ++n) {
        Str255 name;
        set.GetNthResource(n, name);
        InsertItem(position++, name, true, false);
    }
    return position;
}

short CPMenu::InsertSeparator(short position) {
    if (!fController) return 0;
    fController->insertSeperatorAtPosition(position);
    return position;
}

void CPMenu::RemoveItems() {
    if (fController) fController->removeItems(fFixedItems);
}

void CPMenu::RemoveItem(short item) {
    if (fController) fController->removeItemAtPosition(item);
}

void CPMenu::CheckItem(short item) {
    if (fController) fController->checkItem(item + Shift(), true);
}

void CPMenu::UnCheckItem(short item) {
    if (fController) fController->checkItem(item + Shift(), false);
}

void CPMenu::UnCheckAllItems() {
    if (fController) fController->unCheckAllItems();
}

void CPMenu::EnableItem(short item, bool enabled) {
    if (fController) fController->enableItem(item + Shift(), enabled);
}

short CPMenu::AddSubMenuItem(const unsigned char*, bool, CPSubMenu& subMenu) {
    // Through the controller no item is made: the sub-menu is only recorded.
    fSubMenus.push_back(&subMenu);
    return short(GetNbOfItems() + 1);
}

short CPMenu::InsertSubMenuItem(short position, const unsigned char*, bool, CPSubMenu& subMenu) {
    fSubMenus.push_back(&subMenu);
    return position;
}

short CPMenu::ChooseItem(short, CPPane&, Point, short* menuId, short* item) {
    // Popping up works through the old-toolkit menu, which is not here yet: nothing is chosen.
    if (menuId) *menuId = 0;
    if (item) *item = 0;
    return 0;
}

bool CPMenu::GetMenuItemState(short, bool*, bool*) { return false; }

bool CPMenu::DoMenuItemAction(short) { return false; }

void CPMenu::SetItem(short item, const unsigned char* name) {
    if (fController) fController->setItemText(item + Shift(), stringWithPString(name));
}

void CPMenu::GetItem(short item, unsigned char* name) {
    name[0] = 0;
    if (fController) stringToPString(fController->itemText(item + Shift()), name);
}

bool CPMenu::FindMenuItem(const unsigned char* name, short* item) {
    const short count = GetNbOfItems();
    for (short i = 1; i <= count; ++i) {
        Str255 text;
        GetItem(i, text);
        if (text[0] == name[0] && std::memcmp(text + 1, name + 1, name[0]) == 0) {
            if (item) *item = i;
            return true;
        }
    }
    return false;
}
