// The register's commands that post no action of their own: its Edit and Operations
// menus while its window is in front, select all, the reconciliation and settlement
// click modes, the transfer's counterpart shown in the other account, the edit
// command's text by selection size, and the register's keys.
#include "account/VUVCompte.h"
#include "app/VUVContainer.h"
#include "core/CPString.h"
#include "mainwindow/VUVWindowCommands.h"
#include "platform/UserInteraction.h"
#include "platform/event/PlatformEvent.h"
#include "records/VUVCompteReferenceSets.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListView.h"
#include "cocoa/CocoaListViewController.h"
#include "ui/CPWindow.h"
#include "ui/CPDialogs.h"
#include "ui/CPListView.h"
#include "ui/CPMenuBar.h"
#include "register/VUVCompteListCommandIds.h"

#include <string>

namespace {

enum : short {
    kOperationsMenu = 132,
    kMenusBefore = 3, // in front of the bar's third menu, as the detail menu
    kRegistreList = 438,
    kCounterpartMissingIndex = 31,
    kOtherCompteIndex = 32,
    kNoVirementIndex = 33,
};
constexpr unsigned char kBackspace = 8, kReturn = 13, kEnter = 3;

void Alert(short index) {
    PlatformUI().Alert(CPListMessage(kRegistreList, index));
}

} // namespace

// ---- menus

void VUVCompteList::InstallMenus() {
    VUVCompteModule::InstallMenus();
    VUVInstallWindowMenus(kMenusBefore, kOperationsMenu, &mEditMenu, &mOperationsMenu);
}

void VUVCompteList::CleanUpMenus() {
    RemoveOwnMenus();
    VUVCompteModule::CleanUpMenus();
}

void VUVCompteList::RemoveOwnMenus() { VUVRemoveWindowMenus(&mEditMenu, &mOperationsMenu); }

// ---- commands

bool VUVCompteList::GetOtherCommandState(uint32_t command, bool* enabled, bool* checked) {
    const auto selected = [this] {
        return mListView ? mListView->GetSelectedLines() : std::vector<uint32_t>{};
    };
    switch (command) {
    case kCPSelectAllCommand:
    case kCmdSwitchGroups:
        *enabled = true;
        *checked = command == kCmdSwitchGroups && GroupsShown();
        return true;
    case kCmdPointage:
    case kCmdReglement:
        *enabled = true;
        *checked = GetListClickMode() == (command == kCmdPointage ? kListClickPointage : kListClickReglement);
        return true;
    case kCmdShowVirement: {
        const std::vector<uint32_t> lines = selected();
        *enabled = lines.size() == 1 && GetListItemType(lines.front()) == kVUVListOperationItem;
        *checked = false;
        return true;
    }
    default: return false;
    }
}

bool VUVCompteList::DoOtherCommand(uint32_t command) {
    switch (command) {
    case kCPSelectAllCommand: DoUserSelectAll(); return true;
    case kCmdPointage: DoUserPointage(); return true;
    case kCmdReglement: DoUserReglement(); return true;
    case kCmdSwitchGroups: DoUserSwitchGroups(); return true;
    case kCmdShowVirement: DoUserShowVirement(); return true;
    default: return false;
    }
}

void VUVCompteList::DoUserSelectAll() {
    if (!mListView) return;
    if (CocoaListViewController* c = mListView->GetListController()) c->selectAllLines(true);
    mListView->SelectionChanged();
}

bool VUVCompteList::DoUserShowVirement() {
    const std::vector<uint32_t> lines = mListView ? mListView->GetSelectedLines() : std::vector<uint32_t>{};
    ListDataItem item;
    Operation op;
    int32_t id = 0;
    VUVCompte& compte = GetCompte();
    VUVCompteTargetsSet* targets = compte.GetTargets();
    if (lines.size() != 1 || !GetListItem(lines.front(), &item) || item.type != kVUVListOperationItem ||
        !compte.FindOperation(item.data.op.op, &op, &id) || op.virementId == 0 || op.virementKey == 0 ||
        !targets || !targets->ResourceExists(op.virementId)) {
        Alert(kNoVirementIndex);
        return false;
    }
    CompteTarget target;
    targets->GetResource(op.virementId, &target);
    Str255 name;
    targets->GetResourceName(op.virementId, name);
    FSSpec file;
    if (!compte.CompteTargetToCompteId(target, name, &file, false)) return false;
    VUVUserCompteServices* services = nullptr;
    if (!gContainer ||
        (!gContainer->GetCompte(file, &services) && !gContainer->OpenCompte(file, &services, true, false))) {
        Alert(kOtherCompteIndex);
        return false;
    }
    VUVCompte* other = dynamic_cast<VUVCompte*>(services);
    if (!other) {
        Alert(kOtherCompteIndex);
        return false;
    }
    int32_t counterpart = 0;
    Operation counterpartOp;
    if (!other->FindTargetOperation(op.virementKey, &counterpart, &counterpartOp)) {
        Alert(kCounterpartMissingIndex);
        return false;
    }
    return DoUserShowVirement(*other, counterpartOp.header.dataID);
}

bool VUVCompteList::DoUserShowVirement(VUVCompte& compte, int32_t number) {
    if (!compte.GetCompteList()) compte.DoUserShowListe(0);
    auto* list = dynamic_cast<VUVCompteList*>(compte.GetCompteList());
    if (!list) return false;
    if (CPWindow* window = list->GetWindow()) window->MoveToFront();
    list->ShowOperation(OpRefnum(number), false);
    return true;
}

// ---- keys

bool VUVCompteList::HandleKeyDown(unsigned char character, short modifiers) {
    const bool commandKey = (modifiers & kPlatformCmdKey) != 0;
    const bool option = (modifiers & kPlatformOptionKey) != 0;
    const bool shift = (modifiers & kPlatformShiftKey) != 0;
    uint32_t command = 0;
    if (character == kBackspace) {
        command = kCmdClear;
    } else if (character == kReturn || character == kEnter) {
        if (commandKey) {
            if (shift && option) return false;
            command = shift ? kCmdNewTitresOperation : option ? kCmdNewSousOperation : kCmdNewOperation;
        } else if (GetListClickMode() == kListClickReglement) {
            command = option ? kCmdEdit : kCmdSettle;
        } else if (GetListClickMode() == kListClickPointage) {
            command = option ? kCmdEdit : kCmdReconcile;
        } else {
            command = option ? kCmdReconcile : kCmdEdit;
        }
    } else {
        return false;
    }
    bool enabled = false, checked = false;
    if (GetCommandState(command, &enabled, &checked) && enabled) DoCommand(command);
    return true;
}
