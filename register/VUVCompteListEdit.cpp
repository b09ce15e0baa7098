// The register's editing commands: edit, duplicate, delete, adjust the total, the
// amount in a foreign currency, new operations and splits, a cancelled cheque, split
// lines moved onto another operation, and the account's due events and date fixes.
#include "register/VUVCompteList.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteActions.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "platform/Clock.h"
#include "register/VUVCompteListApply.h"
#include "register/VUVCompteListEditActions.h"
#include "register/VUVCompteListView.h"
#include "ui/CPControl.h"
#include "ui/CPDialogs.h"
#include "register/VUVCompteListCommandIds.h"

#include <vector>

namespace {

// The edit command's menu text: one line, or the apply dialog for several.
enum : short { kEditOneList = 406, kEditOneIndex = 1, kEditSeveralList = 409, kEditSeveralIndex = 1 };
enum : short { kInvitesList = 353, kEventsDateIndex = 51 };
enum : short { kErrorsList = 258, kBadDateIndex = 9 };

} // namespace

bool VUVCompteList::GetEditCommandState(uint32_t command, bool* enabled, bool* checked) {
    const auto selected = [this] {
        return mListView ? mListView->GetSelectedLines() : std::vector<uint32_t>{};
    };
    switch (command) {
    case kCmdEdit: {
        const std::vector<uint32_t> lines = selected();
        *enabled = !lines.empty();
        SetCommandName(command, lines.size() > 1 ? CPString(kEditSeveralList, kEditSeveralIndex)
                                                 : CPString(kEditOneList, kEditOneIndex));
        break;
    }
    case kCmdClear:
    case kCmdDuplicate:
    case kCmdFindOriginalMontant: *enabled = !selected().empty(); break;
    case kCmdAdjustTotal: {
        const std::vector<uint32_t> lines = selected();
        *enabled = !lines.empty() && GetListItemType(lines.front()) == kVUVListOperationItem;
        break;
    }
    case kCmdNewSousOperation: *enabled = selected().size() == 1; break;
    case kCmdNewTitresOperation: *enabled = GetCompte().HasTitres(); break;
    case kCmdNewOperation:
    case kCmdHandleEvents:
    case kCmdAdjustDatesPointe:
    case kCmdChequeAnnule:
    case kCmdAdjustOpPrevues: *enabled = true; break;
    default: return false;
    }
    *checked = false;
    return true;
}

bool VUVCompteList::DoEditCommand(uint32_t command) {
    switch (command) {
    case kCmdEdit: DoUserEdit(); return true;
    case kCmdClear: DoUserDelete(); return true;
    case kCmdDuplicate: DoUserDuplicate(); return true;
    case kCmdAdjustTotal: DoUserAdjustTotal(); return true;
    case kCmdFindOriginalMontant: DoUserFindOriginalMontant(); return true;
    case kCmdNewOperation: DoUserAddOperations(0); return true;
    case kCmdNewTitresOperation: DoUserAddTitresOperations(); return true;
    case kCmdNewSousOperation: DoUserAddSousOperations(0); return true;
    case kCmdChequeAnnule: DoUserChequeAnnule(); return true;
    case kCmdHandleEvents: DoUserHandleEvents(); return true;
    case kCmdAdjustDatesPointe: DoUserAdjustDatesPointe(); return true;
    case kCmdAdjustOpPrevues: DoUserAdjustOpPrevues(); return true;
    default: return false;
    }
}

bool VUVCompteList::DoUserEdit() {
    if (!mListView) return false;
    const std::vector<uint32_t> lines = mListView->GetSelectedLines();
    if (lines.size() > 1) {
        GetActionHandler().PostToDoAction(new VUVCompteListApplyDialogAction(*this));
        return true;
    }
    if (lines.empty()) return false;
    ListDataItem item;
    if (!GetListItem(lines.front(), &item)) return false;
    VUVCompte& compte = GetCompte();
    if (item.type == kVUVListOperationItem) {
        // Edited one after another while the dialog asks for the next or previous
        // operation line; the last line, or the first, ends it.
        bool edited = false;
        for (;;) {
            Operation op;
            int32_t id = 0;
            if (!compte.FindOperation(item.data.op.op, &op, &id)) return edited;
            short result = 0;
            if (GetActionHandler().PostToDoAction(new VUVCompteEditOperationAction(compte, id, nullptr, &result)))
                edited = true;
            uint32_t line = 0;
            if (result == 0 || !FindOperation(item.data.op.op, &line)) return edited;
            // Another operation's line (the one found may be its group's header).
            const OpRefnum current = item.data.op.op;
            const auto other = [&](uint32_t n) {
                ListDataItem candidate;
                return GetListItem(n, &candidate) && candidate.type == kVUVListOperationItem &&
                       candidate.data.op.op != current;
            };
            uint32_t next = 0;
            if (result > 0) {
                for (uint32_t n = line + 1; n <= GetNumLines() && next == 0; ++n)
                    if (other(n)) next = n;
            } else {
                for (uint32_t n = line; n > 1 && next == 0; --n)
                    if (other(n - 1)) next = n - 1;
            }
            if (next == 0 || !GetListItem(next, &item)) return edited;
            mListView->SelectOneLine32(next);
        }
    }
    if (item.type == kVUVListSousOperationItem) {
        Operation op;
        int32_t opId = 0;
        SousOperation sousOp;
        int32_t sousOpId = 0;
        if (!compte.FindOperation(item.data.sousOp.op, &op, &opId) ||
            !compte.FindSousOperation(opId, item.data.sousOp.sousOp, &sousOp, &sousOpId))
            return false;
        return GetActionHandler().PostToDoAction(new VUVCompteEditSsOperationAction(compte, opId, sousOpId));
    }
    CPBeep();
    return false;
}

bool VUVCompteList::DoUserDuplicate() {
    return GetActionHandler().PostToDoAction(new VUVCompteListDuplicateAction(*this));
}

bool VUVCompteList::DoUserDelete() {
    return GetActionHandler().PostToDoAction(new VUVCompteListDeleteAction(*this));
}

bool VUVCompteList::DoUserAdjustTotal() {
    return GetActionHandler().PostToDoAction(new VUVCompteListAjustTotalAction(*this));
}

bool VUVCompteList::DoUserFindOriginalMontant() {
    return GetActionHandler().PostToDoAction(new VUVCompteListFindOriginalMontantAction(*this));
}

bool VUVCompteList::DoUserChequeAnnule() {
    return GetActionHandler().PostToDoAction(new VUVCompteListChequeAnnuleAction(*this));
}

bool VUVCompteList::DoUserAddOperations(short predefinedId) {
    return GetActionHandler().PostToDoAction(new VUVCompteListAddOperationsAction(*this, false, predefinedId));
}

bool VUVCompteList::DoUserAddTitresOperations() {
    return GetActionHandler().PostToDoAction(new VUVCompteListAddOperationsAction(*this, true, 0));
}

bool VUVCompteList::DoUserAddSousOperations(short predefinedId) {
    return GetActionHandler().PostToDoAction(new VUVCompteListAddSsOperationAction(*this, predefinedId));
}

bool VUVCompteList::DoUserMoveSousOps(const CPArray_T<ListDataItem>& moved, OpRefnum target) {
    return GetActionHandler().PostToDoAction(new VUVCompteListMoveSousOpsAction(*this, moved, target));
}

void VUVCompteList::DoUserHandleEvents() {
    Str255 text = {};
    CPDateToStr(PlatformNow(), text);
    if (!CPAskDialog(kInvitesList, kEventsDateIndex, text)) return;
    uint32_t date = 0;
    if (!CPStrToDate(text, date, false)) {
        CPAlertDialog(kErrorsList, kBadDateIndex);
        return;
    }
    // The events change the account outside any action: what was undoable no longer is.
    GetActionHandler().PostToDoAction(nullptr);
    GetCompte().HandleOpenEvents(false, date);
}

void VUVCompteList::DoUserHandleTodayEvents(bool checkSetting) {
    GetActionHandler().PostToDoAction(nullptr);
    GetCompte().HandleOpenEvents(checkSetting, PlatformNow());
}

bool VUVCompteList::DoUserAdjustOpPrevues() {
    return GetActionHandler().PostToDoAction(new VUVCompteAdjustOpPrevuesAction(GetCompte()));
}

bool VUVCompteList::DoUserAdjustDatesPointe() {
    return GetActionHandler().PostToDoAction(new VUVCompteAdjustDatesPointageAction(GetCompte()));
}
