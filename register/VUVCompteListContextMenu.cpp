#include "register/VUVCompteListContextMenu.h"

#include "account/VUVCompte.h"
#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "platform/toolbox/PlatformMenus.h"
#include "records/ApplyRecord.h"
#include "register/VUVCompteListView.h"
#include "ui/CPDialogs.h"

#include <algorithm>
#include <cstring>

namespace {

// The titles of the register's columns name a submenu without a set (the months, or a
// set the account does not have).
enum : short {
    kColumnTitles = 362,
    kCategorieTitle = 8,
    kAffectationTitle = 9,
    kMoisTitle = 10,
    kTiersTitle = 11,
    kAffaireTitle = 12,
    kModeTitle = 13,
    kTvaTitle = 17,
};
// The register's Operations and Edit menus: they name the commands no menu of the bar
// carries at the moment (the register shown in the main window, or no bar at all).
constexpr short kCommandMenus[] = {132, 131};
// What an item of the menu itself stands for when it is no command.
constexpr uint32_t kSeparator = 0, kSubMenu = 0xFFFFFFFFu;

// The records' order in their submenu is the set's own.
short PositionOf(CPResourceSet* set, CPResID id) {
    if (!set || id == 0 || !set->ResourceExists(id)) return 0;
    try {
        return set->GetResourceIndex(id);
    } catch (short) {
        return 0;
    }
}

// The command's text in the menu resource or in its sub-menus (one level down, as the
// bar builds them).
bool CommandNameIn(short menu, uint32_t command, bool deep, unsigned char* name) {
    const std::optional<PlatformMenuResource> resource = PlatformReadMenuResource(menu);
    if (!resource) return false;
    for (const PlatformClassicMenuItem& item : resource->items) {
        if (item.key == kPlatformHierarchicalKey) {
            if (deep && CommandNameIn(short(item.mark), command, false, name)) return true;
            continue;
        }
        if (item.command != command) continue;
        name[0] = uint8_t(std::min<size_t>(item.text.size(), 255));
        std::memcpy(name + 1, item.text.data(), name[0]);
        return true;
    }
    return false;
}

void CommandName(VUVCompteList& list, uint32_t command, unsigned char* name) {
    name[0] = 0;
    list.GetCommandName(command, name);
    if (name[0]) return;
    for (short menu : kCommandMenus)
        if (CommandNameIn(menu, command, true, name)) return;
}

} // namespace

VUVCompteListContextMenu::VUVCompteListContextMenu(VUVCompteList& list) : mList(list) {
    VUVCompte& compte = list.GetCompte();
    // The values every selected line shares, for the checks of the submenus.
    CPArray_T<ListDataItem> items;
    if (VUVCompteListView* view = list.GetListView()) view->GetUserSelection(items);
    ApplyRecord shared;
    const bool lines = items.GetNumItems() > 0 && list.GetApplyRecord(items, shared);

    for (uint32_t command : {3000u, 3001u, 3016u, 3015u}) AddCommand(command);
    AddSeparator();
    AddCommand(15);
    AddSeparator();
    for (uint32_t command : {13u, 501u, 3018u}) AddCommand(command);
    AddSeparator();
    for (uint32_t command : {3006u, 3017u}) AddCommand(command);
    AddSeparator();
    AddSubMenu(kVUVContextModesMenu, compte.GetModes(), lines, shared);
    AddSubMenu(kVUVContextCategoriesMenu, compte.GetCategories(), lines, shared);
    AddSubMenu(kVUVContextAffectationsMenu, compte.GetAffectations(), lines, shared);
    AddSubMenu(kVUVContextMoisMenu, nullptr, lines, shared);
    AddSubMenu(kVUVContextTiersMenu, compte.GetTiers(), lines, shared);
    AddSubMenu(kVUVContextAffairesMenu, compte.GetAffaires(), lines, shared);
    AddSubMenu(kVUVContextTvaMenu, compte.GetTVAs(), lines, shared);
    AddSeparator();
    for (uint32_t command : {3008u, 3021u}) AddCommand(command);
    AddSeparator();
    for (uint32_t command : {3009u, 3010u}) AddCommand(command);
    AddSeparator();
    for (uint32_t command : {3002u, 3003u}) AddCommand(command);
    AddSeparator();
    for (uint32_t command : {3004u, 3005u}) AddCommand(command);
    AddSeparator();
    for (uint32_t command : {3122u, 3107u}) AddCommand(command);
    // No separator ends the menu.
    if (!mCommands.empty() && mCommands.back() == kSeparator) {
        mMenu.RemoveItem(mMenu.GetNbOfItems());
        mCommands.pop_back();
    }
}

VUVCompteListContextMenu::~VUVCompteListContextMenu() = default;

void VUVCompteListContextMenu::AddCommand(uint32_t command) {
    bool enabled = false, checked = false;
    // Only the commands the register knows.
    if (!mList.GetCommandState(command, &enabled, &checked)) return;
    Str255 name = {};
    CommandName(mList, command, name);
    if (mMenu.AddItem(name, enabled, checked, false) == 0) return;
    mCommands.push_back(command);
}

void VUVCompteListContextMenu::AddSeparator() {
    // Never two in a row, nor one at the top.
    if (mCommands.empty() || mCommands.back() == kSeparator) return;
    if (mMenu.AddSeparator(false) == 0) return;
    mCommands.push_back(kSeparator);
}

void VUVCompteListContextMenu::AddSubMenu(short menuId, CPResourceSet* set, bool enabled, const ApplyRecord& shared) {
    std::unique_ptr<CPSubMenu> sub;
    try {
        sub = std::make_unique<CPSubMenu>(menuId);
    } catch (const CPException&) {
        return; // without its resource, no submenu
    }
    Str255 title = {};
    if (set) {
        set->GetResourceSetName(title);
        sub->AddResources(*set, false);
    } else {
        const short index = menuId == kVUVContextModesMenu          ? kModeTitle
                            : menuId == kVUVContextCategoriesMenu   ? kCategorieTitle
                            : menuId == kVUVContextAffectationsMenu ? kAffectationTitle
                            : menuId == kVUVContextTiersMenu        ? kTiersTitle
                            : menuId == kVUVContextAffairesMenu     ? kAffaireTitle
                            : menuId == kVUVContextTvaMenu          ? kTvaTitle
                                                                    : kMoisTitle;
        CPString(kColumnTitles, index).GetString(title);
    }
    // The value the lines share, checked: the first item stands for no record, a
    // record that is gone for nothing.
    bool has = false;
    CPResID id = 0;
    switch (menuId) {
    case kVUVContextModesMenu: has = shared.hasMode, id = shared.mode; break;
    case kVUVContextCategoriesMenu: has = shared.hasCategorie, id = shared.categorie; break;
    case kVUVContextAffectationsMenu: has = shared.hasAffectation, id = shared.affectation; break;
    case kVUVContextTiersMenu: has = shared.hasTiers, id = shared.tiers; break;
    case kVUVContextAffairesMenu: has = shared.hasAffaire, id = shared.affaire; break;
    case kVUVContextTvaMenu: has = shared.hasTva, id = shared.tva; break;
    case kVUVContextMoisMenu: has = shared.hasMois, id = CPResID(shared.mois); break;
    default: break;
    }
    short checked = 0;
    if (has && !set)
        checked = id >= 1 && id <= 12 ? short(id) : 0;
    else if (has)
        checked = id == 0 ? 1 : (PositionOf(set, id) > 0 ? short(PositionOf(set, id) + 1) : 0);
    if (checked >= 1 && checked <= sub->GetNbOfItems()) sub->CheckItem(checked);
    if (mMenu.AddSubMenuItem(title, enabled, *sub) == 0) return;
    mCommands.push_back(kSubMenu);
    mSubs.push_back(Sub{menuId, set, std::move(sub)});
}

CPSubMenu* VUVCompteListContextMenu::GetSubMenu(short menuId) {
    for (Sub& s : mSubs)
        if (s.menuId == menuId) return s.menu.get();
    return nullptr;
}

uint32_t VUVCompteListContextMenu::GetCommand(short item) const {
    if (item < 1 || size_t(item) > mCommands.size()) return 0;
    const uint32_t command = mCommands[size_t(item - 1)];
    return command == kSeparator || command == kSubMenu ? 0 : command;
}

bool VUVCompteListContextMenu::Choose(short chosen, short menuId, short item) {
    if (chosen <= 0 || item <= 0) return false;
    for (const Sub& s : mSubs) {
        if (s.menuId != menuId) continue;
        ApplyRecord record;
        CPResID id = 0;
        if (s.set && item > 1) {
            if (item - 1 > s.set->GetResourcesCount()) return false;
            id = s.set->GetNthResource(short(item - 1), true);
        }
        switch (menuId) {
        case kVUVContextModesMenu: record.hasMode = 1; record.mode = id; break;
        case kVUVContextCategoriesMenu: record.hasCategorie = 1; record.categorie = id; break;
        case kVUVContextAffectationsMenu: record.hasAffectation = 1; record.affectation = id; break;
        case kVUVContextTiersMenu: record.hasTiers = 1; record.tiers = id; break;
        case kVUVContextAffairesMenu: record.hasAffaire = 1; record.affaire = id; break;
        case kVUVContextTvaMenu: record.hasTva = 1; record.tva = id; break;
        case kVUVContextMoisMenu:
            if (item > 12) return false;
            record.hasMois = 1;
            record.mois = CPMonth(item);
            break;
        default: return false;
        }
        mList.DoApplyRecordAction(record);
        return true;
    }
    if (menuId != mMenu.GetMenuID()) return false;
    const uint32_t command = GetCommand(chosen);
    bool enabled = false, checked = false;
    if (command == 0 || !mList.GetCommandState(command, &enabled, &checked) || !enabled) return false;
    return mList.DoCommand(command);
}

bool VUVCompteListContextMenu::Show(CPPane& pane, Point where) {
    short menuId = 0, item = 0;
    const short chosen = mMenu.ChooseItem(0, pane, where, &menuId, &item);
    // The menu is where the user acted: a failure is told here.
    try {
        return Choose(chosen, menuId, item);
    } catch (const CPException& e) {
        CPErrorDialog(e.GetError(), e.GetErrorStr());
    } catch (short code) {
        CPErrorDialog(code, kCPErrorStrings, kCPGenericErrorIndex);
    }
    return false;
}
