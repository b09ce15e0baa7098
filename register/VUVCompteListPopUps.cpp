// The register's side of the pop-up buttons that the main window's display puts
// above it: the menus it fills (saved selections, predefined operations and splits),
// the colour mode it checks, the values it reads when the display sends a pop-up's
// command, and those commands' states. The register's own window has no pop-up, so
// there each command is off and answers that it did nothing.
#include "register/VUVCompteList.h"

#include "account/VUVCompte.h"
#include "core/CPResourceSet.h"
#include "mainwindow/VUVSmallNote.h"
#include "records/Identifiers.h"
#include "records/VUVOperationAutoSets.h"
#include "register/VUVCompteListView.h"
#include "ui/CPControl.h"
#include "ui/CPMenu.h"
#include "register/VUVCompteListCommandIds.h"

#include <vector>

namespace {


// The actions pop-up's items.
enum : short { kActionAdjustDatesPointe = 1, kActionAdjustOpPrevues = 2 };
// The notes and enclosures pop-ups' items.
enum : short { kNoteShow = 1, kNoteRemove = 2 };
enum : short { kEnclosureSet = 1, kEnclosureShow = 2, kEnclosureOpen = 3, kEnclosureRemove = 4 };
// The colours pop-up lists the seven colour modes.
constexpr short kColorItems = 7;
// The new-operation and new-split pop-ups: their own item, a separator, then the
// records; item n names the record at position n − 2.
constexpr short kPredefinieItemOffset = 2;

// The item chosen in a pop-up, the pop-up set to noChoice so that a command that
// comes later without a new choice does not repeat this one.
short TakeChoice(CPControl* control, long noChoice) {
    if (!control) return 0;
    const short value = short(control->GetValue());
    control->SetValue(noChoice);
    return value;
}

// The record a new-operation or new-split pop-up names; 0 for its own item.
short PredefinieChoice(CPControl* control, CPResourceSet* set) {
    if (!control || control->GetValue() < kPredefinieItemOffset) return 0;
    const short position = short(TakeChoice(control, 0) - kPredefinieItemOffset);
    if (!set || position < 1 || position > set->GetResourcesCount()) return 0;
    return set->GetNthResource(position, true);
}

// A menu's variable items: after a separator, one item per record of the set.
void FillWithRecords(CPMenu* menu, CPResourceSet* set) {
    if (!menu) return;
    menu->RemoveItems();
    if (!set || set->GetResourcesCount() < 1) return;
    menu->AddSeparator(false);
    menu->AddResources(*set, false);
}

} // namespace

// ---------------------------------------------------------------- the sets listed

void VUVCompteList::ListenToPopUpSets() {
    VUVCompte& compte = GetCompte();
    for (CPBroadcaster* set : std::vector<CPBroadcaster*>{compte.GetSelections(), compte.GetOpPredefinies(),
                                                         compte.GetSousOpPredefinies()})
        if (set) set->AddListener(&mPopUpSets, true);
}

void VUVCompteList::PopUpSets::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t, void*) {
    if (broadcastClass != kCPResourceSetMessage || !sender) return;
    VUVCompte& compte = mList.GetCompte();
    if (sender == static_cast<CPBroadcaster*>(compte.GetSelections()))
        mList.SelectionsChanged();
    else if (sender == static_cast<CPBroadcaster*>(compte.GetOpPredefinies()))
        mList.OpPredefiniesChanged();
    else if (sender == static_cast<CPBroadcaster*>(compte.GetSousOpPredefinies()))
        mList.SousOpPredefiniesChanged();
}

void VUVCompteList::OpPredefiniesChanged() { FillWithRecords(GetNewOpMenu(), GetCompte().GetOpPredefinies()); }

void VUVCompteList::SousOpPredefiniesChanged() {
    FillWithRecords(GetNewSousOpMenu(), GetCompte().GetSousOpPredefinies());
}

// ---------------------------------------------------------------- values read

short VUVCompteList::GetOpPredefinie() {
    return PredefinieChoice(GetNewOpMenuControl(), GetCompte().GetOpPredefinies());
}

short VUVCompteList::GetSousOpPredefinie() {
    return PredefinieChoice(GetNewSousOpMenuControl(), GetCompte().GetSousOpPredefinies());
}

short VUVCompteList::GetNotesPopUpAction() { return TakeChoice(GetNotesPopUpMenuControl(), -1); }

short VUVCompteList::GetEnclosuresPopUpAction() { return TakeChoice(GetEnclosuresPopUpMenuControl(), -1); }

void VUVCompteList::ColorChoiceChanged() {
    CPMenu* menu = GetColorsMenu();
    if (!menu) return;
    menu->UnCheckAllItems();
    menu->CheckItem(VUVOperationColor2MenuItem(mPrefs.colorMode));
}

void VUVCompteList::DoUserColorsPopUp() {
    CPControl* control = GetColorsMenuControl();
    const long item = control ? control->GetValue() : 0;
    // Only the seven items name a mode.
    if (item < 1 || item > kColorItems) return;
    SetListDisplay(VUVMenuItem2OperationColor(int16_t(item)));
}

void VUVCompteList::DoUserActionsPopUp() {
    CPControl* control = GetActionsMenuControl();
    switch (control ? control->GetValue() : 0) {
    case kActionAdjustDatesPointe: DoCommand(kCmdAdjustDatesPointe); break;
    case kActionAdjustOpPrevues: DoCommand(kCmdAdjustOpPrevues); break;
    default: break;
    }
}

bool VUVCompteList::DoUserNoteAction() {
    if (!GetNotesPopUpMenuControl()) return false;
    switch (GetNotesPopUpAction()) {
    case kNoteShow: DoUserShowNote(); break;
    case kNoteRemove: DoUserRemoveNote(); break;
    default: break;
    }
    return true;
}

bool VUVCompteList::DoUserEnclosureAction() {
    if (!GetEnclosuresPopUpMenuControl()) return false;
    switch (GetEnclosuresPopUpAction()) {
    case kEnclosureSet: DoUserSetEnclosure(); break;
    case kEnclosureShow: DoUserShowEnclosure(); break;
    case kEnclosureOpen: DoUserOpenEnclosure(); break;
    case kEnclosureRemove: DoUserRemoveEnclosure(); break;
    default: break;
    }
    return true;
}

// ---------------------------------------------------------------- commands

bool VUVCompteList::GetPopUpCommandState(uint32_t command, bool* enabled, bool* checked) {
    CPControl* control = nullptr;
    switch (command) {
    case kCmdNewOperationPopUp: control = GetNewOpMenuControl(); break;
    case kCmdNewSousOperationPopUp: control = GetNewSousOpMenuControl(); break;
    case kCmdEnclosurePopUp: control = GetEnclosuresPopUpMenuControl(); break;
    case kCmdNotePopUp: control = GetNotesPopUpMenuControl(); break;
    case kCmdSelectionsPopUp: control = GetSelectionsMenuControl(); break;
    case kCmdColorsPopUp: control = GetColorsMenuControl(); break;
    case kCmdActionsPopUp: control = GetActionsMenuControl(); break;
    case kCmdDevisePopUp: control = GetDeviseMenuControl(); break;
    default: return false;
    }
    *checked = false;
    bool on = control != nullptr;
    // New operations and splits need no pop-up: without one (or no choice in it) they
    // are plain new operations and splits.
    if (command == kCmdNewOperationPopUp) on = true;
    if (command == kCmdNewSousOperationPopUp) on = mListView && mListView->GetSelectedLines().size() == 1;
    if (on) {
        switch (command) {
        case kCmdEnclosurePopUp: on = mListView && !mListView->GetSelectedLines().empty(); break;
        case kCmdNotePopUp:
            on = mListView && !mListView->GetSelectedLines().empty() && VUVSmallNotesAvailable();
            break;
        default: break;
        }
    }
    *enabled = on;
    return true;
}

bool VUVCompteList::DoPopUpCommand(uint32_t command) {
    switch (command) {
    case kCmdNewOperationPopUp: {
        const short id = GetOpPredefinie();
        if (id == 0 && GetCompte().HasTitres())
            DoUserAddTitresOperations();
        else
            DoUserAddOperations(id);
        return true;
    }
    case kCmdNewSousOperationPopUp:
        DoUserAddSousOperations(GetSousOpPredefinie());
        return true;
    case kCmdEnclosurePopUp: return DoUserEnclosureAction();
    case kCmdNotePopUp: return DoUserNoteAction();
    case kCmdSelectionsPopUp:
        if (CPControl* control = GetSelectionsMenuControl()) {
            DoUserSelectionsPopUp(short(control->GetValue()));
            return true;
        }
        return false;
    case kCmdColorsPopUp:
        if (!GetColorsMenuControl()) return false;
        DoUserColorsPopUp();
        return true;
    case kCmdActionsPopUp:
        if (!GetActionsMenuControl()) return false;
        DoUserActionsPopUp();
        return true;
    case kCmdDevisePopUp:
        if (!GetDeviseMenuControl()) return false;
        SetDeviseCode(GetMenuDevise());
        return true;
    default: return false;
    }
}
