#include "mainwindow/VUVWindowCommands.h"

#include "mainwindow/VUVSmallNote.h"
#include "ui/CPMenuBar.h"

bool VUVGetLineCommandState(const VUVLineCommands& c, uint32_t command, bool selected, bool* enabled, bool* checked) {
    if (command == 0) return false;
    bool on = false;
    if (command == c.showNote || command == c.removeNote || command == c.notePopUp)
        on = selected && VUVSmallNotesAvailable();
    else if (command == c.setEnclosure || command == c.showEnclosure || command == c.openEnclosure ||
             command == c.removeEnclosure || command == c.enclosurePopUp)
        on = selected;
    else
        return false;
    *enabled = on;
    if (checked) *checked = false;
    return true;
}

namespace {

enum : short { kEditMenu = 131 };

} // namespace

void VUVInstallWindowMenus(short position, short menuId, int32_t* editRef, int32_t* menuRef) {
    if (*menuRef > 0) return;
    CPMenuBar bar;
    // The application's Edit menu serves when the bar holds it: the window's menu then
    // goes after it.
    int32_t shared = 0;
    const bool hasEdit = bar.GetMenuByID(kEditMenu, &shared);
    int32_t at = 0;
    int32_t before = bar.GetNthMenu(position, &at) ? bar.GetMenuID(at) : 0;
    if (hasEdit && at == shared) before = bar.GetNthMenu(short(position + 1), &at) ? bar.GetMenuID(at) : 0;
    if (before == 0) return;
    const int32_t edit = hasEdit ? 0 : bar.InsertMenu(kEditMenu, int32_t(kEditMenu), before);
    const int32_t menu = bar.InsertMenu(menuId, int32_t(menuId), before);
    *editRef = edit > 0 ? edit : 0;
    *menuRef = menu > 0 ? menu : 0;
}

void VUVRemoveWindowMenus(int32_t* editRef, int32_t* menuRef) {
    CPMenuBar bar;
    if (*menuRef > 0) bar.RemoveMenu(*menuRef);
    if (*editRef > 0) bar.RemoveMenu(*editRef);
    *editRef = *menuRef = 0;
}
