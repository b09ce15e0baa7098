// The account's undo journal and the editing actions that need no dialog.
#include "account/VUVCompteActions.h"

#include "account/VUVCompteWindows.h"
#include "account/VUVDocumentHooks.h"
#include "account/VUVOperationEditors.h"
#include "core/CPClipboard.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPImExStructure.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserPreferences.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

enum : short { kAlertList = 351, kLockedAdd = 35, kLockedModify = 36, kLockedDelete = 37 };
enum : short { kInvitesList = 353, kScheduledAmountIndex = 94, kScheduledOpsIndex = 95 };
enum : short { kActionsList = 408, kAdjustDatesAskIndex = 9, kAdjustPrevuesAskIndex = 14 };
enum : short { kFacturesList = 606, kFacturePaidAskIndex = 48 };
enum : short { kSaisieQuestionsList = 629, kSousOpsTVAAskIndex = 22 };
enum : uint16_t { kOptionKey = 0x0800 };
constexpr double kNull = 0.0001;
constexpr uint32_t kOneDay = 86400;

PlatformMessage Message(short list, short index, const unsigned char* p1) {
    return CPListMessage(list, index, p1);
}

bool Refused(bool allowed, bool alert, short index, const Operation& op) {
    if (!allowed && alert) PlatformUI().Alert(Message(kAlertList, index, op.libelle));
    return allowed;
}

// Asks for confirmation unless the option key is held.
bool Confirmed(short index) {
    if (CPGetKeyModifiers() & kOptionKey) return true;
    return PlatformUI().YesNo(Message(kActionsList, index, nullptr));
}

// The live operations of the account with their ids, read before any change.
std::vector<std::pair<int32_t, Operation>> LiveOperations(VUVCompte& compte) {
    std::vector<std::pair<int32_t, Operation>> ops;
    Operation op;
    int32_t id = 0;
    for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
        ops.emplace_back(id, op);
    return ops;
}

// An invoice of the group rewritten by an operation's change; undo puts back the
// invoice as it was.
class VUVCompteFactureChange : public VUVCompteActionExtra {
public:
    VUVCompteFactureChange(VUVCompte& compte, VUVUserPreferences& group, int32_t key, const Facture& old,
                           const Facture& facture)
        : VUVCompteActionExtra(compte), mGroup(group), mKey(key), mOld(old), mNew(facture) {
        Write(mOld, mNew);
    }
    void UndoAction() override { Write(mNew, mOld); }
    void RedoAction() override { Write(mOld, mNew); }

private:
    void Write(const Facture& stored, const Facture& record) {
        Facture copy = record;
        mGroup.ModifyFacture(mKey, stored, copy);
    }
    VUVUserPreferences& mGroup;
    int32_t mKey;
    Facture mOld, mNew;
};

// An operation that stops being planned may pay its invoice: the balance due is lowered
// by its amount, through the journal so that undo restores the invoice.
void SettleFacture(VUVCompteAction& action, const Operation& op) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    int32_t key = 0;
    if (!group || !group->FindFacture(op.facture, &key)) return;
    Facture old;
    group->GetFacture(key, &old);
    if (!PlatformUI().YesNo(Message(kFacturesList, kFacturePaidAskIndex, old.header.libelle))) return;
    Facture facture = old;
    facture.header.solde -= op.montant;
    if (std::fabs(facture.header.solde) < kNull) {
        facture.header.solde = 0;
        facture.header.soldee = true;
    }
    action.AddExtraAction(new VUVCompteFactureChange(action.GetCompte(), *group, key, old, facture));
    group->FactureToAddressBook(facture, false, true, facture.header.soldee != 0, op.montant);
}

} // namespace

// ---- custom changes

VUVCompteRemiseChange::VUVCompteRemiseChange(VUVCompte& compte, const RemiseInfos& infos)
    : VUVCompteActionExtra(compte), mNew(infos) {
    compte.GetRemiseInfos(mOld);
    compte.SetRemiseInfos(mNew);
}

VUVCompteReportChange::VUVCompteReportChange(VUVCompte& compte, const MontantSet& values)
    : VUVCompteActionExtra(compte), mNew(values) {
    compte.GetReportValues(&mOld);
    compte.SetReportValues(mNew);
}

VUVCompteOpAutoChange::VUVCompteOpAutoChange(VUVCompte& compte, short id, const OperationAuto& newAuto)
    : VUVCompteActionExtra(compte), mId(id), mNew(newAuto) {
    if (!compte.GetOpAutomatiques()->ReadResource(id, &mOld)) throw CPException(kParamErr);
    Write(mNew);
}

void VUVCompteOpAutoChange::Write(const OperationAuto& record) {
    Str255 name = {};
    mCompte.GetOpAutomatiques()->GetResourceName(mId, name);
    mCompte.GetOpAutomatiques()->WriteResource(mId, name, record);
}

// ---- items

VUVCompteActionItem::VUVCompteActionItem(VUVCompte* compte)
    : operation(compte ? Operation(compte, false) : Operation()), sousOp(SousOperation()) {}

// ---- journal

VUVCompteAction::VUVCompteAction(VUVCompte& compte, short undoList, short undoIndex, short redoList,
                                 short redoIndex)
    : CPAction(undoList, undoIndex, redoList, redoIndex), mCompte(compte) {}

VUVCompteAction::~VUVCompteAction() {
    for (uint32_t n = 1; n <= mItems.GetNumItems(); ++n) {
        VUVCompteActionItem item;
        mItems.GetArrayItem(n, item);
        delete item.extra;
    }
}

VUVCompteActionItem VUVCompteAction::GetItem(uint32_t n) const {
    VUVCompteActionItem item;
    mItems.GetArrayItem(n, item);
    return item;
}

bool VUVCompteAction::CanAddOperation(const Operation& op, bool alert) {
    return Refused(mCompte.CanAddOperation(op), alert, kLockedAdd, op);
}

bool VUVCompteAction::CanModifyOperation(const Operation& oldOp, const Operation& newOp, bool alert) {
    return Refused(mCompte.CanModifyOperation(oldOp, newOp), alert, kLockedModify, oldOp);
}

bool VUVCompteAction::CanDeleteOperation(const Operation& op, bool alert) {
    return Refused(mCompte.CanDeleteOperation(op), alert, kLockedDelete, op);
}

void VUVCompteAction::AddOperation(Operation& op, int32_t* id) {
    if (!CanAddOperation(op, false)) VUVCompte::ThrowLocked(kLockedAdd, op);
    mCompte.AddOperation(op, id, false);
    // The stored image carries the number the account gave, so a redo keeps it.
    VUVCompteActionItem item(&mCompte);
    item.kind = kVUVActionAddOperation;
    item.operationId = *id;
    mCompte.GetOperation(*id, &item.operation);
    Append(item);
}

void VUVCompteAction::ModifyOperation(int32_t id, Operation& op, bool askScheduled) {
    Operation oldOp;
    mCompte.GetOperation(id, &oldOp);
    if (!CanModifyOperation(oldOp, op, false)) VUVCompte::ThrowLocked(kLockedModify, op);
    mCompte.ModifyOperation(id, op);
    VUVCompteActionItem item(&mCompte);
    item.kind = kVUVActionModifyOperation;
    item.operationId = id;
    item.operation = oldOp;
    Append(item);
    if (askScheduled) AskScheduled(id, op, oldOp);
    if (oldOp.status == kOpPrevu && op.status != kOpPrevu && op.facture != 0) SettleFacture(*this, op);
}

// A change of amount of an operation made by a scheduled operation may be carried to
// the schedule and to its other pending operations; every change is journaled.
void VUVCompteAction::AskScheduled(int32_t id, Operation& op, const Operation& oldOp) {
    if (op.automatique == 0 || std::fabs(op.montant - oldOp.montant) <= kNull) return;
    OperationAuto autoOp;
    VUVCompteOpAutosSet* autos = mCompte.GetOpAutomatiques();
    if (!autos->ReadResource(op.automatique, &autoOp)) {
        op.automatique = 0;
        return;
    }
    Str255 name = {};
    autos->GetResourceName(op.automatique, name);
    if (PlatformUI().YesNo(Message(kInvitesList, kScheduledAmountIndex, name))) {
        autoOp.debCred = op.montant >= 0 ? kMontantCredit : kMontantDebit;
        VUVUserPreferences* group = VUVGetUserPreferences();
        MacNumToStr(std::fabs(op.montant), autoOp.montant, group ? group->GetDecimals() : 2, true);
        AddExtraAction(new VUVCompteOpAutoChange(mCompte, op.automatique, autoOp));
    }
    if (!PlatformUI().YesNo(Message(kInvitesList, kScheduledOpsIndex, name))) return;
    for (auto& [otherId, other] : LiveOperations(mCompte)) {
        if (other.automatique != op.automatique || other.status == kOpPointe) continue;
        if (otherId == id && std::fabs(other.montant - op.montant) <= kNull) continue;
        other.montant = op.montant;
        if (other.tva != 0) other.montantTva = mCompte.CalculateTVA(other.montant, other.tva, false);
        ModifyOperation(otherId, other, false);
    }
}

void VUVCompteAction::DeleteOperation(int32_t id) {
    Operation op;
    mCompte.GetOperation(id, &op);
    if (!CanDeleteOperation(op, false)) VUVCompte::ThrowLocked(kLockedDelete, op);
    const uint32_t n = mItems.GetNumItems() + 1;
    KeepAttachments(n, id, 0);
    mCompte.DeleteOperation(id);
    VUVCompteActionItem item(&mCompte);
    item.kind = kVUVActionDeleteOperation;
    item.operationId = id;
    item.operation = op;
    Append(item);
}

void VUVCompteAction::AddSousOperation(int32_t opId, SousOperation& sousOp, int32_t* sousOpId,
                                       bool withOperation) {
    mCompte.AddSousOperation(opId, sousOp, sousOpId);
    VUVCompteActionItem item(&mCompte);
    item.kind = kVUVActionAddSousOperation;
    item.operationId = opId;
    item.withOperation = withOperation;
    item.sousOpId = *sousOpId;
    item.sousOp = sousOp;
    Append(item);
}

void VUVCompteAction::ModifySousOperation(int32_t opId, SousOperation& sousOp, int32_t sousOpId,
                                          bool withOperation) {
    SousOperation old;
    mCompte.GetSousOperation(sousOpId, &old);
    mCompte.ModifySousOperation(opId, sousOp, sousOpId);
    VUVCompteActionItem item(&mCompte);
    item.kind = kVUVActionModifySousOperation;
    item.operationId = opId;
    item.withOperation = withOperation;
    item.sousOpId = sousOpId;
    item.sousOp = old;
    Append(item);
}

void VUVCompteAction::DeleteSousOperation(int32_t opId, int32_t sousOpId, bool withOperation) {
    SousOperation old;
    mCompte.GetSousOperation(sousOpId, &old);
    const uint32_t n = mItems.GetNumItems() + 1;
    KeepAttachments(n, opId, sousOpId);
    mCompte.DeleteSousOperation(opId, sousOpId);
    VUVCompteActionItem item(&mCompte);
    item.kind = kVUVActionDeleteSousOperation;
    item.operationId = opId;
    item.withOperation = withOperation;
    item.sousOpId = sousOpId;
    item.sousOp = old;
    Append(item);
}

void VUVCompteAction::AddExtraAction(VUVCompteActionExtra* extra) {
    VUVCompteActionItem item(&mCompte);
    item.kind = kVUVActionExtra;
    item.extra = extra;
    try {
        Append(item);
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        delete extra;
        throw;
    }
}

void VUVCompteAction::SetRemiseInfos(RemiseInfos& infos) {
    AddExtraAction(new VUVCompteRemiseChange(mCompte, infos));
}

void VUVCompteAction::KeepAttachments(uint32_t n, int32_t opId, int32_t sousOpId) {
    auto kept = std::make_unique<VUVCompteAttachments>();
    mCompte.KeepAttachments(opId, sousOpId, *kept);
    mAttachments[n] = std::move(kept);
}

VUVCompteAttachments* VUVCompteAction::KeptAttachments(uint32_t n) {
    auto it = mAttachments.find(n);
    return it == mAttachments.end() ? nullptr : it->second.get();
}

bool VUVCompteAction::FindLiveOperation(const SousOperation& sousOp, int32_t* id) {
    Operation op;
    return mCompte.FindOperation(sousOp.operation, &op, id);
}

namespace {

// The moves undo and redo are made of: an operation or a split line put back (under its
// own number; a split line of an operation put back in the same walk follows it), taken
// out, or swapped with what the item holds.
void PutBackOperation(VUVCompte& compte, VUVCompteActionItem& item, int32_t& recreated) {
    compte.AddOperation(item.operation, &item.operationId, true);
    recreated = item.operationId;
}

void SwapOperation(VUVCompte& compte, VUVCompteActionItem& item) {
    Operation current;
    compte.GetOperation(item.operationId, &current);
    compte.ModifyOperation(item.operationId, item.operation);
    item.operation = current;
}

// A split put back takes its own number again when no other split of its operation
// took it meanwhile, so that its line, its notes' keys and a redo find it as before.
void PutBackSousOperation(VUVCompte& compte, VUVCompteActionItem& item, int32_t recreated) {
    item.operationId = item.withOperation && recreated != 0 ? recreated : item.operationId;
    const DataID number = item.sousOp.header.dataID;
    compte.AddSousOperation(item.operationId, item.sousOp, &item.sousOpId);
    if (number == 0 || item.sousOp.header.dataID == number) return;
    SousOperation other;
    int32_t otherId = 0;
    if (compte.FindSousOperation(item.operationId, number, &other, &otherId)) return;
    item.sousOp.header.dataID = number;
    compte.ModifySousOperation(item.operationId, item.sousOp, item.sousOpId);
}

} // namespace

bool VUVCompteAction::Replay(bool undo) {
    VUVStackCompteLoad bracket(mCompte);
    int32_t recreated = 0;
    const uint32_t count = mItems.GetNumItems();
    // Undone last first, redone first first; but split lines deleted one after another
    // are put back first to last, since each goes back after its operation's others:
    // walking them backwards would turn their order round.
    std::vector<uint32_t> order;
    order.reserve(count);
    if (!undo) {
        for (uint32_t n = 1; n <= count; ++n)
            order.push_back(n);
    } else {
        auto isSplitDelete = [this](uint32_t n) {
            VUVCompteActionItem item;
            mItems.GetArrayItem(n, item);
            return item.kind == kVUVActionDeleteSousOperation;
        };
        for (uint32_t n = count; n >= 1;) {
            uint32_t first = n;
            if (isSplitDelete(n))
                while (first > 1 && isSplitDelete(first - 1))
                    --first;
            for (uint32_t m = first; m <= n; ++m)
                order.push_back(m);
            n = first - 1;
        }
    }
    // An operation put back gets a new record number: the items that name its old one
    // (changes made to it in the same action, its splits) follow it there.
    std::unordered_map<int32_t, int32_t> putBackAt;
    auto follow = [&putBackAt](int32_t id) {
        const auto it = putBackAt.find(id);
        return it == putBackAt.end() ? id : it->second;
    };
    for (const uint32_t n : order) {
        VUVCompteActionItem item;
        mItems.GetArrayItem(n, item);
        if (item.kind != kVUVActionExtra) item.operationId = follow(item.operationId);
        int32_t opId = 0;
        VUVCompteAttachments* kept = KeptAttachments(n);
        const bool putBack =
            undo ? (item.kind == kVUVActionDeleteOperation || item.kind == kVUVActionDeleteSousOperation)
                 : (item.kind == kVUVActionAddOperation || item.kind == kVUVActionAddSousOperation);
        switch (item.kind) {
        case kVUVActionAddOperation:
        case kVUVActionDeleteOperation:
            if (putBack) {
                if (kept) mCompte.PutBackAttachments(*kept, item.operation.libelle, item.operation.note, item.operation.pj);
                const int32_t before = item.operationId;
                PutBackOperation(mCompte, item, recreated);
                putBackAt[before] = item.operationId;
                if (kept && kept->windowOpen) mCompte.EditNote(item.operationId);
            } else {
                KeepAttachments(n, item.operationId, 0);
                mCompte.DeleteOperation(item.operationId);
            }
            break;
        case kVUVActionModifyOperation:
            SwapOperation(mCompte, item);
            break;
        case kVUVActionAddSousOperation:
        case kVUVActionDeleteSousOperation:
            if (putBack) {
                if (kept) mCompte.PutBackAttachments(*kept, item.sousOp.libelle, item.sousOp.note, item.sousOp.pj);
                PutBackSousOperation(mCompte, item, recreated);
                if (kept && kept->windowOpen) mCompte.EditNote(item.operationId, item.sousOpId);
            } else if (FindLiveOperation(item.sousOp, &opId)) {
                KeepAttachments(n, opId, item.sousOpId);
                mCompte.DeleteSousOperation(opId, item.sousOpId);
                item.operationId = opId;
            }
            break;
        case kVUVActionModifySousOperation:
            if (FindLiveOperation(item.sousOp, &opId)) {
                SousOperation current;
                mCompte.GetSousOperation(item.sousOpId, &current);
                mCompte.ModifySousOperation(opId, item.sousOp, item.sousOpId);
                item.sousOp = current;
                item.operationId = opId;
            }
            break;
        case kVUVActionExtra:
            if (undo)
                item.extra->UndoAction();
            else
                item.extra->RedoAction();
            break;
        }
        mItems.SetArrayItem(n, item);
    }
    return true;
}

bool VUVCompteAction::UndoAction() {
    return Replay(true);
}

bool VUVCompteAction::RedoAction() {
    return Replay(false);
}

void VUVCompteAction::SetTVAMultiples(int32_t opId, CPArray_T<KMBTVAMultipleItem>& items) {
    Operation op;
    mCompte.GetOperation(opId, &op);
    const bool negate = op.montant < -kNull;
    auto fill = [&](const KMBTVAMultipleItem& rate, SousOperation& sousOp) {
        if (rate.tva != sousOp.tva) {
            sousOp.tva = rate.tva;
            if (rate.tva == 0)
                mCompte.GetTVAs()->GetUndefinedName(sousOp.libelle);
            else
                mCompte.GetTVAs()->GetResourceName(rate.tva, sousOp.libelle);
            sousOp.libelle[0] = std::min<uint8_t>(sousOp.libelle[0], sizeof(sousOp.libelle) - 1);
        }
        sousOp.montant = negate ? -(rate.base + rate.taxe) : rate.base + rate.taxe;
        sousOp.montantTva = negate ? -rate.taxe : rate.taxe;
    };
    // The existing splits first, read before any change.
    std::vector<std::pair<int32_t, SousOperation>> splits;
    SousOperation sousOp;
    int32_t sousOpId = 0;
    for (bool more = mCompte.GetFirstSousOperation(op, &sousOp, &sousOpId); more;
         more = mCompte.GetNextSousOperation(op, &sousOp, &sousOpId))
        splits.emplace_back(sousOpId, sousOp);
    uint32_t i = 1;
    for (auto& [id, split] : splits) {
        KMBTVAMultipleItem rate;
        if (i <= items.GetNumItems()) items.GetArrayItem(i, rate);
        ++i;
        fill(rate, split);
        ModifySousOperation(opId, split, id, false);
    }
    for (; i <= items.GetNumItems(); ++i) {
        KMBTVAMultipleItem rate;
        items.GetArrayItem(i, rate);
        mCompte.GetOperation(opId, &op);
        SousOperation split(op);
        split.tva = -1; // forces the rate's name as label
        fill(rate, split);
        int32_t newId = 0;
        AddSousOperation(opId, split, &newId, false);
    }
}

void VUVCompteAction::AskSousOpsTVA(int32_t opId) {
    Operation op;
    mCompte.GetOperation(opId, &op);
    if (op.tva != 0 || op.sousOpsNbr == 0) return;
    if (std::fabs(op.montant - op.montantSousOp) >= kNull) return;
    if (std::fabs(op.montantTva - op.montantTvaSousOp) < kNull) return;
    if (!PlatformUI().YesNo(Message(kSaisieQuestionsList, kSousOpsTVAAskIndex, op.libelle))) return;
    op.montantTva = op.montantTvaSousOp;
    mCompte.ModifyOperation(opId, op);
}

namespace {

PlatformPoint* SousOperationPos() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? group->GetSousOperationPos() : nullptr;
}

// The split dialog, at the group's place; null when the register's dialogs are not installed.
std::unique_ptr<VUVSousOperationEditor> SousOperationEditor(VUVCompte& compte) {
    const auto make = gDocumentHooks.compte.sousOperationEditor;
    return make ? make(compte, SousOperationPos()) : nullptr;
}

} // namespace

bool VUVCompteAction::EnterSousOperations(int32_t opId, bool withOperation) {
    bool added = false;
    const std::unique_ptr<VUVSousOperationEditor> dialog = SousOperationEditor(mCompte);
    if (!dialog) return false;
    for (;;) {
        Operation op;
        mCompte.GetOperation(opId, &op);
        // Proposed with the amount and VAT the operation's splits do not cover yet.
        SousOperation sousOp(op);
        sousOp.montant = op.montant - op.montantSousOp;
        sousOp.montantTva = op.montantTva - op.montantTvaSousOp;
        if (!dialog->EditSousOperation(true, false, op, 0, sousOp)) break;
        int32_t id = 0;
        AddSousOperation(opId, sousOp, &id, withOperation);
        added = true;
    }
    return added;
}

void VUVCompteAction::ContinueWithSplits(int32_t opId, bool splitButton, short predefinedId, bool withOperation,
                                         bool predefinedMarked) {
    if (splitButton) {
        if (EnterSousOperations(opId, withOperation)) AskSousOpsTVA(opId);
        return;
    }
    if (predefinedId == 0 || !mCompte.GetOpPredefinies()) return;
    OpPredefinie pred;
    if (!mCompte.GetOpPredefinies()->ReadResource(predefinedId, &pred) || pred.sousOpsID == 0) return;
    CPArray_T<short> ids;
    if (!mCompte.GetOpPredSousOpsArray(pred.sousOpsID, ids)) return;
    if (mCompte.CreateListOfSousOps(*this, opId, ids, predefinedMarked) && predefinedMarked) AskSousOpsTVA(opId);
}

bool VUVCompteAddSsOperationAction::DoAction() {
    const bool added = EnterSousOperations(mOpId, false);
    if (added) AskSousOpsTVA(mOpId);
    return added;
}

bool VUVCompteEditSsOperationAction::DoAction() {
    Operation op;
    mCompte.GetOperation(mOpId, &op);
    SousOperation sousOp;
    mCompte.GetSousOperation(mSousOpId, &sousOp);
    const std::unique_ptr<VUVSousOperationEditor> dialog = SousOperationEditor(mCompte);
    if (!dialog || !dialog->EditSousOperation(false, false, op, 0, sousOp)) return false;
    ModifySousOperation(mOpId, sousOp, mSousOpId, false);
    return true;
}

// ---- editing actions without a dialog

VUVCompteAddOperationsAction::VUVCompteAddOperationsAction(VUVCompte& compte, bool isATitre)
    : VUVCompteAction(compte, kActionsList, 2, kActionsList, 1), mIsATitre(isATitre) {}

VUVCompteAddSsOperationAction::VUVCompteAddSsOperationAction(VUVCompte& compte, int32_t opId)
    : VUVCompteAction(compte, kActionsList, 4, kActionsList, 3), mOpId(opId) {}

VUVCompteEditOperationAction::VUVCompteEditOperationAction(VUVCompte& compte, int32_t opId,
                                                           const void* firstItem, short* result)
    : VUVCompteAction(compte, kActionsList, 6, kActionsList, 5), mOpId(opId), mFirstItem(firstItem),
      mResult(result) {}

namespace {

// The operation dialog; null when the register's dialogs are not installed.
std::unique_ptr<VUVOperationEditor> OperationEditor(VUVCompte& compte, PlatformPoint* place) {
    const auto make = gDocumentHooks.compte.operationEditor;
    return make ? make(compte, place) : nullptr;
}

} // namespace

bool VUVCompteAddOperationsAction::DoAction() {
    PlatformPoint own{-1, -1};
    const std::unique_ptr<VUVOperationEditor> dialog = OperationEditor(mCompte, VUVOperationPlace(own));
    if (!dialog) return false;
    bool entered = false;
    for (;;) {
        Operation op(&mCompte, mIsATitre);
        VUVOperationDialogResult result;
        result.splitsWanted = true;
        VUVOperationDialogMode mode;
        mode.add = true;
        bool severalRates = false;
        CPArray_T<KMBTVAMultipleItem> rates;
        // A refused operation (locked period) opens the dialog again on what was typed.
        bool accepted = false;
        while (!accepted) {
            if (!dialog->EditOperation(mode, 0, 0, op, result, &severalRates, &rates, nullptr, false))
                return entered;
            accepted = CanAddOperation(op, true);
        }
        int32_t id = 0;
        AddOperation(op, &id);
        entered = true;
        if (!FinishEntry(*dialog, id, op, result, severalRates, rates)) return entered;
    }
}

bool VUVCompteAction::FinishEntry(VUVOperationEditor& dialog, int32_t id, Operation& op,
                                  VUVOperationDialogResult& result, bool& severalRates,
                                  CPArray_T<KMBTVAMultipleItem>& rates) {
    bool more = true;
    // Splits asked for: entered, then the operation is shown again to go on with it.
    while (more && result.splitsWanted) {
        ContinueWithSplits(id, result.splitButton, result.predefinedOut, true, true);
        mCompte.GetOperation(id, &op);
        const Operation before = op;
        result = VUVOperationDialogResult{};
        result.splitsWanted = true;
        rates.Clear();
        more = dialog.EditOperation(VUVOperationDialogMode{}, 0, id, op, result, &severalRates, &rates, nullptr,
                                    false);
        if (more && CanModifyOperation(before, op, true))
            ModifyOperation(id, op, true);
        else if (more)
            op = before;
    }
    if (severalRates) {
        SetTVAMultiples(id, rates);
        mCompte.GetOperation(id, &op);
    }
    if (mCompte.HandleOperationVirement(id, op, true, false, true, true)) ModifyOperation(id, op, false);
    return more;
}

bool VUVCompteEditOperationAction::DoAction() {
    if (mResult) *mResult = 0;
    Operation first;
    mCompte.GetOperation(mOpId, &first);
    Operation op = first;
    PlatformPoint own{-1, -1};
    const std::unique_ptr<VUVOperationEditor> dialog = OperationEditor(mCompte, VUVOperationPlace(own));
    if (!dialog) return false;
    bool changed = false;
    for (;;) {
        VUVOperationDialogResult result;
        result.splitsWanted = true;
        bool validated = false;
        while (!validated) {
            if (!dialog->EditOperation(VUVOperationDialogMode{}, 0, mOpId, op, result, nullptr, nullptr, nullptr,
                                       mResult != nullptr))
                break;
            validated = CanModifyOperation(first, op, true);
        }
        if (!validated) break;
        ModifyOperation(mOpId, op, true);
        changed = true;
        if (mResult) *mResult = result.navigation;
        if (!result.splitsWanted || result.navigation != 0) break;
        ContinueWithSplits(mOpId, result.splitButton, result.predefinedOut, true, false);
        mCompte.GetOperation(mOpId, &op);
    }
    if (!changed) return false;
    mCompte.GetOperation(mOpId, &op);
    if (mCompte.HandleOperationVirement(mOpId, op, true, false, true, true)) ModifyOperation(mOpId, op, false);
    return true;
}

VUVCompteEditSsOperationAction::VUVCompteEditSsOperationAction(VUVCompte& compte, int32_t opId,
                                                               int32_t sousOpId)
    : VUVCompteAction(compte, kActionsList, 8, kActionsList, 7), mOpId(opId), mSousOpId(sousOpId) {}

VUVCompteAdjustOpPrevuesAction::VUVCompteAdjustOpPrevuesAction(VUVCompte& compte)
    : VUVCompteAction(compte, kActionsList, 16, kActionsList, 15) {}

bool VUVCompteAdjustOpPrevuesAction::DoAction() {
    if (!Confirmed(kAdjustPrevuesAskIndex)) return false;
    VUVStackCompteLoad bracket(mCompte);
    const uint32_t now = PlatformNow();
    bool changed = false;
    for (auto& [id, op] : LiveOperations(mCompte)) {
        if (op.status != kOpPrevu || op.date > now) continue;
        op.date = now + kOneDay;
        ModifyOperation(id, op, true);
        changed = true;
    }
    return changed;
}

VUVCompteAdjustDatesPointageAction::VUVCompteAdjustDatesPointageAction(VUVCompte& compte)
    : VUVCompteAction(compte, kActionsList, 11, kActionsList, 10) {}

bool VUVCompteAdjustDatesPointageAction::DoAction() {
    if (!Confirmed(kAdjustDatesAskIndex)) return false;
    uint32_t last = 0;
    if (!mCompte.GetLastDatePointe(&last)) return false;
    VUVStackCompteLoad bracket(mCompte);
    const uint32_t now = PlatformNow();
    bool changed = false;
    for (auto& [id, op] : LiveOperations(mCompte)) {
        // Both steps look at the value date the operation had, not at the one the
        // first step gave it.
        const uint32_t datePointe = op.GetDatePointe();
        bool moved = false;
        if (op.status == kOpPrevu && datePointe <= now) {
            op.datePointe = now + kOneDay;
            moved = true;
        }
        bool adjusted = false;
        if (op.status != kOpPointe && datePointe <= last) {
            Mode mode;
            const ModeTypeInfo* rule = nullptr;
            if (op.mode != 0 && mCompte.GetModes()->ReadResource(op.mode, &mode)) {
                if (op.montant < 0) rule = &mode.debitModeType;
                if (op.montant > 0) rule = &mode.creditModeType;
            }
            if (rule && rule->Enabled && rule->ModeType == 2) {
                op.datePointe = mCompte.DateToDatePointe(last, *rule);
                adjusted = true;
            } else if (!moved) {
                op.datePointe = last + kOneDay;
                adjusted = true;
            }
        }
        if (moved || adjusted) {
            ModifyOperation(id, op, true);
            changed = true;
        }
    }
    return changed;
}

// ---- data actions

CompteDataType VUVCompteDataAction::GetNthData(short n, VUVCompteActionData& data) const {
    mData.GetArrayItem(uint32_t(n), data);
    return data.type;
}

CompteDataType VUVComptesDataAction::GetNthData(short n, VUVComptesActionData& data) const {
    mData.GetArrayItem(uint32_t(n), data);
    return data.type;
}

bool VUVComptesCopyAction::DoAction() {
    CPHandleStream stream;
    CPTabCrStream text(stream);
    for (uint32_t n = 1; n <= mData.GetNumItems(); ++n) {
        VUVComptesActionData data;
        mData.GetArrayItem(n, data);
        if (data.type != kCompteDataOperation || !data.compte) continue;
        Operation op;
        data.compte->GetOperation(data.operationId, &op);
        if (!data.compte->WriteOperation(op, mColumns, text)) continue;
        SousOperation sousOp;
        int32_t sousOpId = 0;
        for (bool more = data.compte->GetFirstSousOperation(op, &sousOp, &sousOpId); more;
             more = data.compte->GetNextSousOperation(op, &sousOp, &sousOpId))
            data.compte->WriteSousOperation(sousOp, mColumns, text);
    }
    CPPutToScrap(stream);
    return false;
}
