#include "cocoa/CocoaMenuBar.h"

#include "ui/CPMenu.h"

#include <algorithm>

namespace {

// The classic bits map one to one onto the kit's modifier mask; others are dropped.
constexpr uint16_t kMenuModifierBits = 0x0100 | 0x0200 | 0x0800 | 0x1000;

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// The first four menus after the application menu, when the main menu lacks them.
const char* const kStartMenus[] = {"Kambrio", "Fichier", "Édition", "Affichage", "Fenêtre"};

CocoaMenuBarEntry* FindIn(std::vector<CocoaMenuBarEntry>& list, int32_t menuRef) {
    for (CocoaMenuBarEntry& entry : list) {
        if (!entry.MenuBarNSMenuItems.empty())
            if (CocoaMenuBarEntry* found = FindIn(entry.MenuBarNSMenuItems, menuRef)) return found;
        if (entry.MenuBarMenuRef == menuRef) return &entry;
    }
    return nullptr;
}

}  // namespace

// The menu bar

CocoaMenuBar& CocoaMenuBar::sharedManager() {
    static CocoaMenuBar* gCocoaMenuBar = new CocoaMenuBar;
    // A reset of the kit's bar (between tests) starts the registry again.
    if (gCocoaMenuBar->_generation != PlatformMenuBar::Shared().Generation()) gCocoaMenuBar->registerStartMenus();
    return *gCocoaMenuBar;
}

CocoaMenuBar::CocoaMenuBar() { registerStartMenus(); }

void CocoaMenuBar::registerStartMenus() {
    PlatformMenuBar& bar = PlatformMenuBar::Shared();
    _generation = bar.Generation();
    _menuBar.clear();
    _menuRef = 0;
    PlatformMenu& main = bar.MainMenu();
    for (int i = main.Count(); i < 5; ++i) {
        auto item = std::make_unique<PlatformMenuItem>(kStartMenus[i]);
        item->SetSubmenu(std::make_unique<PlatformMenu>(kStartMenus[i]));
        main.AddItem(std::move(item));
    }
    for (int i = 1; i <= 4; ++i) {
        PlatformMenuItem* holder = main.ItemAt(i);
        CocoaMenuBarEntry entry;
        entry.MenuBarMenuID = i;
        entry.MenuBarMenuRef = ++_menuRef;
        entry.MenuBarNSMenu = holder->Submenu();
        // These also get the item that holds them and a sub-menu list, so that they can be
        // disabled and their sub-menus found like those of menus added later.
        entry.MenuBarNSMenuItem = holder;
        entry.hasSubMenuList = true;
        _menuBar.push_back(std::move(entry));
    }
}

CocoaMenuBarEntry* CocoaMenuBar::_objectMenu(int32_t menuRef) { return FindIn(_menuBar, menuRef); }

const CocoaMenuBarEntry* CocoaMenuBar::_objectMenu(int32_t menuRef) const {
    return FindIn(const_cast<std::vector<CocoaMenuBarEntry>&>(_menuBar), menuRef);
}

int CocoaMenuBar::_indexOfMenu(int32_t menuRef) const {
    for (size_t i = 0; i < _menuBar.size(); ++i)
        if (_menuBar[i].MenuBarMenuRef == menuRef) return int(i);
    return -1;
}

std::unique_ptr<PlatformMenuItem> CocoaMenuBar::newTopLevel(const CocoaString& title, PlatformMenu*& menu) {
    auto item = std::make_unique<PlatformMenuItem>(title);
    auto submenu = std::make_unique<PlatformMenu>(title);
    submenu->SetAutoenablesItems(true);
    menu = submenu.get();
    item->SetSubmenu(std::move(submenu));
    return item;
}

int32_t CocoaMenuBar::addTopLevel(const CocoaString& title, int32_t menuID, int at) {
    CocoaMenuBarEntry entry;
    PlatformMenu* menu = nullptr;
    auto item = newTopLevel(title, menu);
    entry.MenuBarMenuID = menuID;
    entry.MenuBarMenuRef = ++_menuRef;
    entry.MenuBarNSMenu = menu;
    PlatformMenu& bar = PlatformMenuBar::Shared().MainMenu();
    entry.MenuBarNSMenuItem = at < 0 ? bar.AddItem(std::move(item)) : bar.InsertItem(std::move(item), at + 1);
    entry.hasSubMenuList = true;
    _menuBar.insert(at < 0 ? _menuBar.end() : _menuBar.begin() + at, std::move(entry));
    return _menuRef;
}

int32_t CocoaMenuBar::addMenu(const CocoaString& title, int32_t menuID) { return addTopLevel(title, menuID, -1); }

int32_t CocoaMenuBar::insertMenu(const CocoaString& title, int32_t menuID, int32_t beforeMenuID) {
    const int i = getMenuIndex(beforeMenuID);
    if (i < 0) return 0;
    return addTopLevel(title, menuID, i);
}

bool CocoaMenuBar::removeMenu(int32_t menuRef) {
    const int i = _indexOfMenu(menuRef);
    if (i < 0) return false;
    PlatformMenu& main = PlatformMenuBar::Shared().MainMenu();
    // The holder's place, looked up: the main menu may hold more than the registry knows.
    const int at = main.IndexOfItem(_menuBar[size_t(i)].MenuBarNSMenuItem);
    main.RemoveItemAt(at >= 0 ? at : i + 1);
    _menuBar.erase(_menuBar.begin() + i);
    return true;
}

bool CocoaMenuBar::clearMenu(int32_t menuRef) {
    const int i = _indexOfMenu(menuRef);
    if (i < 0) return false;
    _menuBar[size_t(i)].MenuBarNSMenu->RemoveAllItems();
    // Sub-menus went with their items.
    _menuBar[size_t(i)].MenuBarNSMenuItems.clear();
    return true;
}

bool CocoaMenuBar::setMenuTitle(const CocoaString& title, int32_t menuRef) {
    const int i = _indexOfMenu(menuRef);
    if (i < 0) return false;
    CocoaMenuBarEntry& entry = _menuBar[size_t(i)];
    entry.MenuBarNSMenu->SetTitle(title);
    if (entry.MenuBarNSMenuItem) entry.MenuBarNSMenuItem->SetTitle(title);
    return true;
}

void CocoaMenuBar::setMenuEnabled(bool flag, int32_t menuRef) {
    if (CocoaMenuBarEntry* entry = _objectMenu(menuRef); entry && entry->MenuBarNSMenuItem)
        entry->MenuBarNSMenuItem->SetEnabled(flag);
}

int32_t CocoaMenuBar::menuAtIndex(int index) const {
    return index >= 0 && index < numberOfMenus() ? _menuBar[size_t(index)].MenuBarMenuRef : 0;
}

int CocoaMenuBar::getMenuIndex(int32_t menuID) const {
    for (size_t i = 0; i < _menuBar.size(); ++i)
        if (_menuBar[i].MenuBarMenuID == menuID) return int(i);
    return -1;
}

int32_t CocoaMenuBar::getMenuRef(int32_t menuID) const {
    const int i = getMenuIndex(menuID);
    return i < 0 ? 0 : _menuBar[size_t(i)].MenuBarMenuRef;
}

int32_t CocoaMenuBar::getMenuID(int32_t menuRef) const {
    const int i = _indexOfMenu(menuRef);
    return i < 0 ? 0 : _menuBar[size_t(i)].MenuBarMenuID;
}

int32_t CocoaMenuBar::addSubMenu(int32_t parentRef, const CocoaString& title) {
    CocoaMenuBarEntry* parent = _objectMenu(parentRef);
    if (!parent) return 0;
    PlatformMenu* menu = nullptr;
    auto item = newTopLevel(title, menu);
    parent->MenuBarNSMenu->AddItem(std::move(item));
    CocoaMenuBarEntry entry;
    if (parent->MenuBarNSMenuItems.empty()) {
        entry.MenuBarMenuID = parentRef * 100 + 1;
        entry.MenuBarMenuRef = parentRef * 100 + 1;
    } else {
        entry.MenuBarMenuID = parent->MenuBarNSMenuItems.back().MenuBarMenuID + 1;
        entry.MenuBarMenuRef = parent->MenuBarNSMenuItems.back().MenuBarMenuRef + 1;
    }
    entry.MenuBarNSMenu = menu;
    const int32_t ref = entry.MenuBarMenuRef;
    // Only menus with a sub-menu list keep track of theirs (sub-menus have none).
    if (parent->hasSubMenuList) parent->MenuBarNSMenuItems.push_back(std::move(entry));
    return ref;
}

int32_t CocoaMenuBar::subMenuAtIndex(int32_t menuRef, int index) const {
    const int i = _indexOfMenu(menuRef);
    if (i < 0 || index < 0) return 0;
    const std::vector<CocoaMenuBarEntry>& subs = _menuBar[size_t(i)].MenuBarNSMenuItems;
    return size_t(index) < subs.size() ? subs[size_t(index)].MenuBarMenuRef : 0;
}

PlatformMenu* CocoaMenuBar::menuOfRef(int32_t menuRef) const {
    const CocoaMenuBarEntry* entry = _objectMenu(menuRef);
    return entry ? entry->MenuBarNSMenu : nullptr;
}

PlatformMenuItem* CocoaMenuBar::itemOf(int32_t menuRef, int index) const {
    PlatformMenu* menu = menuOfRef(menuRef);
    return menu ? menu->ItemAt(index) : nullptr;
}

int CocoaMenuBar::addMenuItem(const CocoaString* title, int32_t menuRef, int32_t command, const CocoaString& key,
                              uint16_t modifiers) {
    PlatformMenu* menu = menuOfRef(menuRef);
    if (!menu) return -1;
    if (!title) {
        menu->AddItem(PlatformMenuItem::Separator());
    } else {
        // Stored in lower case: shift comes only from the modifiers.
        menu->AddItem(
            std::make_unique<PlatformMenuItem>(*title, command, Lower(key), uint16_t(modifiers & kMenuModifierBits)));
    }
    return menu->Count() - 1;
}

void CocoaMenuBar::setMenuItem(int index, int32_t menuRef, int32_t command, const CocoaString& key,
                               uint16_t modifiers) {
    if (PlatformMenuItem* item = itemOf(menuRef, index)) {
        item->SetTag(command);
        item->SetKeyModifiers(modifiers & kMenuModifierBits);
        item->SetKeyEquivalent(key);
    }
}

void CocoaMenuBar::removeMenuItem(int32_t menuRef, int index) {
    if (PlatformMenu* menu = menuOfRef(menuRef)) menu->RemoveItemAt(index);
}

int CocoaMenuBar::numberOfMenuItems(int32_t menuRef) const {
    PlatformMenu* menu = menuOfRef(menuRef);
    return menu ? menu->Count() : -1;
}

int CocoaMenuBar::findMenuItem(int32_t menuRef, int32_t command) const {
    PlatformMenu* menu = menuOfRef(menuRef);
    return menu ? menu->IndexOfItemWithTag(command) : -1;
}

namespace {

// A found item takes the change; false when there is none.
template <class F> bool ChangeItem(PlatformMenuItem* item, F change) {
    if (!item) return false;
    change(*item);
    return true;
}

// What a found item holds, or an empty value; false when there is none.
template <class F> bool ReadItem(PlatformMenuItem* item, CocoaString& out, F read) {
    out = item ? read(*item) : CocoaString();
    return item != nullptr;
}

} // namespace

bool CocoaMenuBar::setMenuName(int32_t menuRef, int index, const CocoaString& name) {
    return ChangeItem(itemOf(menuRef, index), [&](PlatformMenuItem& item) { item.SetTitle(name); });
}

bool CocoaMenuBar::getMenuName(int32_t menuRef, int index, CocoaString& name) const {
    return ReadItem(itemOf(menuRef, index), name, [](PlatformMenuItem& item) { return item.Title(); });
}

bool CocoaMenuBar::setMenuCommand(int32_t menuRef, int index, int32_t command) {
    return ChangeItem(itemOf(menuRef, index), [&](PlatformMenuItem& item) { item.SetTag(command); });
}

int32_t CocoaMenuBar::getMenuCommand(int32_t menuRef, int index) const {
    PlatformMenuItem* item = itemOf(menuRef, index);
    return item ? item->Tag() : -1;
}

bool CocoaMenuBar::setMenuShortCut(int32_t menuRef, int index, const CocoaString& key) {
    return ChangeItem(itemOf(menuRef, index), [&](PlatformMenuItem& item) { item.SetKeyEquivalent(key); });
}

bool CocoaMenuBar::getMenuShortCut(int32_t menuRef, int index, CocoaString& key) const {
    return ReadItem(itemOf(menuRef, index), key, [](PlatformMenuItem& item) { return item.KeyEquivalent(); });
}

bool CocoaMenuBar::setMenuModifier(int32_t menuRef, int index, uint16_t modifiers) {
    return ChangeItem(itemOf(menuRef, index),
                      [&](PlatformMenuItem& item) { item.SetKeyModifiers(modifiers & kMenuModifierBits); });
}

int32_t CocoaMenuBar::getMenuModifier(int32_t menuRef, int index) const {
    PlatformMenuItem* item = itemOf(menuRef, index);
    return item ? int32_t(item->KeyModifiers() & kMenuModifierBits) : -1;
}

void CocoaMenuBar::setMenuItemEnabled(bool flag, int32_t menuRef, int index) {
    if (PlatformMenuItem* item = itemOf(menuRef, index)) item->SetEnabled(flag);
}

void CocoaMenuBar::setMenuItemState(int state, int32_t menuRef, int index) {
    if (PlatformMenuItem* item = itemOf(menuRef, index)) item->SetState(state ? 1 : 0);
}

void CocoaMenuBar::setMenuItemAction(PlatformResponder* target, int32_t menuRef, int index) {
    if (PlatformMenuItem* item = itemOf(menuRef, index)) item->SetTarget(target);
}

// Menus of controls

CocoaMenuController::CocoaMenuController(PlatformMenu* menu, CPMenu* cpMenu) : _cp_menu(cpMenu), _menu(menu) {
    if (_menu) _menu->SetAutoenablesItems(true);
}

CocoaMenuController::CocoaMenuController(CPMenu* cpMenu)
    : _cp_menu(cpMenu), _ownedMenu(std::make_unique<PlatformMenu>()) {
    _menu = _ownedMenu.get();
    _menu->SetAutoenablesItems(true);
}

CocoaMenuController::~CocoaMenuController() {
    // Items of a menu that outlives the controller must not call back into it.
    if (_menu)
        for (int i = 0; i < _menu->Count(); ++i)
            if (_menu->ItemAt(i)->Target() == this) _menu->ItemAt(i)->SetTarget(nullptr);
}

void CocoaMenuController::setMenu(PlatformMenu* menu) {
    if (menu == _menu) return;
    _menu = menu;
    if (_ownedMenu && _ownedMenu.get() != menu) _ownedMenu.reset();
}

int CocoaMenuController::nbOfItems() const { return _menu ? _menu->Count() : 0; }

PlatformMenuItem* CocoaMenuController::itemAt(int position) const {
    return _menu ? _menu->ItemAt(position - 1) : nullptr;
}

std::unique_ptr<PlatformMenuItem> CocoaMenuController::newItem(const CocoaString& title, bool enabled, bool checked) {
    auto item = std::make_unique<PlatformMenuItem>(title);
    item->SetTarget(this);
    item->SetEnabled(enabled);
    item->SetState(checked ? 1 : 0);
    return item;
}

int CocoaMenuController::addItem(const CocoaString& title, bool enabled, bool checked, bool, bool, bool) {
    if (!_menu) return 0;
    _menu->AddItem(newItem(title, enabled, checked));
    return _menu->Count();
}

int CocoaMenuController::insertItem(const CocoaString& title, int position, bool enabled, bool checked, bool, bool,
                                    bool) {
    if (!_menu) return 0;
    _menu->InsertItem(newItem(title, enabled, checked), position - 1);
    return _menu->Count();
}

int CocoaMenuController::addSeperator() {
    if (!_menu) return 0;
    _menu->AddItem(PlatformMenuItem::Separator());
    return _menu->Count();
}

int CocoaMenuController::insertSeperatorAtPosition(int position) {
    if (!_menu) return 0;
    _menu->InsertItem(PlatformMenuItem::Separator(), position - 1);
    return _menu->Count();
}

CocoaString CocoaMenuController::itemText(int position) const {
    PlatformMenuItem* item = itemAt(position);
    return item ? item->Title() : CocoaString();
}

void CocoaMenuController::setItemText(int position, const CocoaString& text) {
    if (PlatformMenuItem* item = itemAt(position)) item->SetTitle(text);
}

void CocoaMenuController::checkItem(int position, bool flag) {
    if (PlatformMenuItem* item = itemAt(position)) item->SetState(flag ? 1 : 0);
}

void CocoaMenuController::unCheckAllItems() {
    for (int i = 0; _menu && i < _menu->Count(); ++i) _menu->ItemAt(i)->SetState(0);
}

void CocoaMenuController::enableItem(int position, bool flag) {
    if (PlatformMenuItem* item = itemAt(position)) item->SetEnabled(flag);
}

void CocoaMenuController::removeItemAtPosition(int position) {
    if (_menu) _menu->RemoveItemAt(position - 1);
}

void CocoaMenuController::removeItems(int index) {
    if (!_menu || index < 0) return;
    while (_menu->Count() > index) _menu->RemoveItemAt(_menu->Count() - 1);
}

void CocoaMenuController::removeAllItems() {
    if (_menu) _menu->RemoveAllItems();
}

bool CocoaMenuController::MenuAction(PlatformMenuItem& item) {
    if (!_cp_menu) return false;
    const int index = _menu ? _menu->IndexOfItem(&item) : -1;
    if (index < 0) return false;
    _cp_menu->DoMenuItemAction(short(index + 1));
    return true;
}

std::optional<bool> CocoaMenuController::Validate(PlatformMenuItem& item) {
    const int index = _menu ? _menu->IndexOfItem(&item) : -1;
    if (!_cp_menu || index < 0) return false;
    bool enabled = false, checked = false;
    if (!_cp_menu->GetMenuItemState(short(index + 1), &enabled, &checked)) return false;
    return enabled;
}
