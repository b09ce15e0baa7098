#include "register/VUVCompteListEditActions.h"

#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "records/Titre.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListPlacard.h"
#include "register/VUVCompteListPointer.h"
#include "register/VUVOperationDialog.h"
#include "register/VUVSousOperationDialog.h"
#include "ui/CPDialogs.h"
#include "ui/CPResourceChooser.h"

#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr double kTolerance = 0.0001;
enum : short { kRegistreActions = 406, kCompteActions = 408, kSelectionActions = 409 };
enum : short {
    kInvitesList = 353,
    kReconciledNoDeleteIndex = 52,
    kConfirmDeleteIndex = 53,
    kTitreCounterpartIndex = 85,
    kTitrePricesIndex = 86,
    kChooseDeviseIndex = 88,
    kShiftMonthsIndex = 99,
};
enum : short { kRegistreList = 438, kCashSuffixIndex = 9, kNoChequeModeIndex = 14, kChooseModeIndex = 15 };
enum : short { kAlertesList = 351, kModeWithoutChequierIndex = 28, kTitrePriceNotSavedIndex = 87 };
enum : short { kSaisieList = 375, kChequeAnnuleLabelIndex = 76 };

// A text of the lists with "^1" replaced.
PlatformMessage Message(short list, short index, const unsigned char* p1 = nullptr) {
    return CPListMessage(list, index, p1);
}

Point& ChooserPlace(Point& own) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    PlatformPoint* place = group ? group->GetEnumerationPos() : nullptr;
    return place ? *place : own;
}

// The operation a line belongs to: its own for an operation line, its operation's for
// a split or remainder line, 0 for a header.
OpRefnum OperationOf(const ListDataItem& item) {
    switch (item.type) {
    case kVUVListOperationItem: return item.data.op.op;
    case kVUVListSousOperationItem:
    case kVUVListRemainderItem: return item.data.sousOp.op;
    default: return 0;
    }
}

// The account's record numbers of its live operations by number, in one walk: the
// actions look up each selected line without walking the account again.
class OperationIds {
public:
    explicit OperationIds(VUVCompte& compte) : mCompte(compte) {}
    bool Find(OpRefnum number, Operation* op, int32_t* id) {
        if (!mLoaded) Load();
        auto it = mIds.find(number);
        if (it == mIds.end()) return false;
        *id = it->second;
        mCompte.GetOperation(*id, op);
        return !op->header.deleted;
    }

private:
    void Load() {
        mLoaded = true;
        Operation op;
        int32_t id = 0;
        for (bool more = mCompte.GetFirstOperation(op, id); more; more = mCompte.GetNextOperation(op, id))
            mIds.emplace(OpRefnum(op.header.dataID), id); // a copy: the record is packed
    }
    VUVCompte& mCompte;
    bool mLoaded = false;
    std::unordered_map<OpRefnum, int32_t> mIds;
};

// A split line's split and record number within the operation of record opId.
bool FindSplit(VUVCompte& compte, const Operation& op, DataID number, SousOperation* sousOp, int32_t* id) {
    for (bool more = compte.GetFirstSousOperation(op, sousOp, id); more;
         more = compte.GetNextSousOperation(op, sousOp, id))
        if (sousOp->header.dataID == number) return true;
    return false;
}

std::vector<std::pair<int32_t, SousOperation>> Splits(VUVCompte& compte, const Operation& op) {
    std::vector<std::pair<int32_t, SousOperation>> splits;
    if (op.sousOpsNbr <= 0) return splits;
    SousOperation sousOp;
    int32_t id = 0;
    for (bool more = compte.GetFirstSousOperation(op, &sousOp, &id); more;
         more = compte.GetNextSousOperation(op, &sousOp, &id))
        splits.emplace_back(id, sousOp);
    return splits;
}

// The label cut to what a record holds.
void StoreLabel(const unsigned char* text, Libelle& libelle) {
    const uint8_t length = std::min<uint8_t>(text[0], sizeof(Libelle) - 1);
    libelle[0] = length;
    std::memcpy(libelle + 1, text + 1, length);
}

// A month moved by delta, kept in 1 to 12.
CPMonth ShiftMonth(int month, int delta) {
    return CPMonth(((month - 1 + delta) % 12 + 12) % 12 + 1);
}

// The label's first mention of the old month's name becomes the new month's.
void RenameMonth(Libelle& libelle, int oldMonth, int newMonth) {
    Str255 oldName = {}, newName = {};
    CPGetMonthName(int16_t(oldMonth), oldName);
    CPGetMonthName(int16_t(newMonth), newName);
    if (oldName[0] == 0) return;
    Str255 text;
    CPStrCopy(libelle, text);
    const short at = CPStrPos(text, oldName, false);
    if (at <= 0) return;
    CPStrDelete(text, at, oldName[0]);
    if (text[0] + newName[0] > 255) newName[0] = uint8_t(255 - text[0]);
    CPStrInsert(text, at, newName);
    StoreLabel(text, libelle);
}

// The split dialog shown again and again on what the operation's splits leave, the
// first time with a predefined split; true when one was added.
bool EnterSplits(VUVCompteAction& action, VUVCompte& compte, int32_t opId, short predefinedId, bool withOperation) {
    Point own{-1, -1};
    VUVCompteSsOperationDialog dialog(compte, VUVSousOperationPlace(own));
    bool added = false;
    for (;;) {
        Operation op;
        compte.GetOperation(opId, &op);
        SousOperation sousOp(op);
        sousOp.montant = op.montant - op.montantSousOp;
        sousOp.montantTva = op.montantTva - op.montantTvaSousOp;
        if (!dialog.EditSousOperation(true, false, op, predefinedId, sousOp)) break;
        predefinedId = 0;
        int32_t id = 0;
        action.AddSousOperation(opId, sousOp, &id, withOperation);
        added = true;
    }
    return added;
}

} // namespace

// ---------------------------------------------------------------- new operations

VUVCompteListAddOperationsAction::VUVCompteListAddOperationsAction(VUVCompteList& list, bool isATitre,
                                                                   short predefinedId)
    : VUVCompteListAction(kCompteActions, 2, kCompteActions, 1, list), mIsATitre(isATitre),
      mPredefinedId(predefinedId) {}

bool VUVCompteListAddOperationsAction::DoAction() {
    Point own{-1, -1};
    VUVCompteOperationDialog dialog(&mCompte, VUVOperationPlace(own));
    bool entered = false;
    for (;;) {
        Operation op(&mCompte, mIsATitre);
        bool severalRates = false;
        CPArray_T<KMBTVAMultipleItem> rates;
        VUVOperationDialogResult result;
        VUVOperationDialogMode mode;
        mode.add = true;
        // A refused operation (locked period) opens the dialog again on what was typed.
        for (bool accepted = false; !accepted;) {
            result = VUVOperationDialogResult{};
            result.splitsWanted = true;
            if (!dialog.EditOperation(mode, mPredefinedId, 0, op, result, &severalRates, &rates)) return entered;
            accepted = CanAddOperation(op, true);
        }
        mPredefinedId = 0;
        int32_t id = 0;
        AddOperation(op, &id);
        entered = true;
        const bool more = FinishEntry(dialog, id, op, result, severalRates, rates);
        if (op.isATitre) FinishTitre(op);
        if (!more) return entered;
    }
}

void VUVCompteListAddOperationsAction::FinishTitre(Operation& op) {
    if (op.virementId == 0 && mCompte.HasLiquidites() &&
        PlatformUI().YesNo(Message(kInvitesList, kTitreCounterpartIndex))) {
        Operation cash = op;
        Str255 label;
        CPStrCopy(op.libelle, label);
        CPStrConcat(label, CPString(kRegistreList, kCashSuffixIndex));
        StoreLabel(label, cash.libelle);
        cash.isATitre = false;
        cash.titre = 0;
        cash.quantity = 0;
        cash.montant = -op.montant;
        cash.montantTva = -op.montantTva;
        cash.note = 0;
        cash.pj = 0;
        int32_t cashId = 0;
        AddOperation(cash, &cashId);
        return;
    }
    VUVOfferTitrePrices(mCompte, op);
}

void VUVOfferTitrePrices(VUVCompte& compte, const Operation& op) {
    VUVCompteTitresSet* titres = compte.GetTitres();
    Titre titre;
    if (!titres || op.titre == 0 || std::fabs(op.quantity) < kTolerance || !titres->ReadResource(op.titre, &titre))
        return;
    const double price = std::fabs(op.montant / op.quantity);
    if (std::fabs(price - titre.coursAchat) < kTolerance) return;
    Str255 name = {};
    titres->GetResourceName(op.titre, name);
    const bool same = std::fabs(titre.coursAchat - titre.coursVente) < kTolerance;
    if (op.montant > 0) {
        if (!PlatformUI().YesNo(Message(kInvitesList, kTitrePricesIndex, name))) return;
        titre.coursVente = same || std::fabs(titre.coursAchat) < kTolerance
                               ? price
                               : titre.coursVente * price / titre.coursAchat;
        titre.coursAchat = price;
    } else if (op.montant < 0) {
        if (!PlatformUI().YesNo(Message(kInvitesList, kTitrePricesIndex, name))) return;
        titre.coursAchat = same || std::fabs(titre.coursVente) < kTolerance
                               ? price
                               : titre.coursAchat * price / titre.coursVente;
        titre.coursVente = price;
    } else {
        return;
    }
    // A refused write leaves the record whole, with the prices it had.
    if (!titres->WriteResource(op.titre, name, titre))
        PlatformUI().Alert(Message(kAlertesList, kTitrePriceNotSavedIndex, name));
}

// ---------------------------------------------------------------- new splits

VUVCompteListAddSsOperationAction::VUVCompteListAddSsOperationAction(VUVCompteList& list, short predefinedId)
    : VUVCompteListAction(kCompteActions, 4, kCompteActions, 3, list), mPredefinedId(predefinedId) {}

bool VUVCompteListAddSsOperationAction::DoAction() {
    if (mSelection.GetNumItems() == 0) return false;
    ListDataItem first;
    mSelection.GetArrayItem(1, first);
    const OpRefnum number = OperationOf(first);
    Operation op;
    int32_t opId = 0;
    if (number == 0 || !mCompte.FindOperation(number, &op, &opId)) return false;
    const bool added = EnterSplits(*this, mCompte, opId, mPredefinedId, false);
    mPredefinedId = 0;
    // Undoing removes the splits; the VAT taken from them stays as it was set.
    if (added) AskSousOpsTVA(opId);
    return added;
}

// ---------------------------------------------------------------- duplicate

VUVCompteListDuplicateAction::VUVCompteListDuplicateAction(VUVCompteList& list)
    : VUVCompteListAction(kRegistreActions, 9, kRegistreActions, 8, list) {}

bool VUVCompteListDuplicateAction::DoAction() {
    OperationIds ids(mCompte);
    bool added = false;
    OpRefnum lastOperation = 0;
    for (uint32_t n = 1; n <= mSelection.GetNumItems(); ++n) {
        ListDataItem item;
        mSelection.GetArrayItem(n, item);
        Operation op;
        int32_t opId = 0;
        if (item.type == kVUVListOperationItem) {
            lastOperation = item.data.op.op;
            if (ids.Find(item.data.op.op, &op, &opId) && !DuplicateOperation(op, opId, &added)) return added;
        } else if (item.type == kVUVListSousOperationItem && item.data.sousOp.op != lastOperation) {
            // A split line whose operation is copied goes with that copy.
            if (ids.Find(item.data.sousOp.op, &op, &opId) && !DuplicateSousOperation(op, opId, item, &added))
                return added;
        }
    }
    return added;
}

bool VUVCompteListDuplicateAction::DuplicateOperation(const Operation& source, int32_t sourceId, bool* added) {
    Operation op = source;
    const CPMonth oldMonth = source.mois;
    const uint32_t today = PlatformNow();
    op.header.dataID = 0;
    op.date = today;
    op.mois = CPMonth(CPGetMonth(today));
    op.sousOpsNbr = 0;
    op.montantSousOp = 0;
    op.montantTvaSousOp = 0;
    op.virementId = 0;
    op.virementKey = 0;
    op.virementTargetKey = 0;
    op.note = 0;
    op.pj = 0;
    op.noPiece[0] = 0;
    op.noCheque[0] = 0;
    op.releve[0] = 0;
    if (op.status == kOpPointe) op.status = kOpEngage;
    Point own{-1, -1};
    VUVCompteOperationDialog dialog(&mCompte, VUVOperationPlace(own));
    VUVOperationDialogMode mode;
    mode.add = true;
    mode.duplicate = true;
    VUVOperationDialogResult result;
    if (!dialog.EditOperation(mode, 0, 0, op, result)) return false;
    int32_t id = 0;
    AddOperation(op, &id);
    *added = true;

    // The note and the enclosure go along as copies of their own.
    CPText text;
    VUVSmallNoteInfos infos;
    if (source.note != 0 && mCompte.GetNote(kVUVOperationNote, sourceId, 0, text, infos)) {
        mCompte.SetNote(kVUVOperationNote, id, 0, text, infos);
        mCompte.GetOperation(id, &op);
    }
    FSSpec file;
    if (source.pj != 0 && mCompte.GetEnclosure(sourceId, &file, false, nullptr, nullptr, 0)) {
        mCompte.SetEnclosure(id, file);
        mCompte.GetOperation(id, &op);
    }

    const auto splits = Splits(mCompte, source);
    bool shift = false;
    const int delta = int(op.mois) - int(oldMonth);
    if (!splits.empty() && delta != 0) shift = PlatformUI().YesNo(Message(kInvitesList, kShiftMonthsIndex));
    for (const auto& [splitId, split] : splits) {
        SousOperation copy = split;
        copy.note = 0;
        copy.pj = 0;
        if (shift) {
            const int from = copy.mois;
            copy.mois = ShiftMonth(from, delta);
            RenameMonth(copy.libelle, from, copy.mois);
        }
        int32_t copyId = 0;
        AddSousOperation(id, copy, &copyId, true);
    }
    mCompte.GetOperation(id, &op);
    if (mCompte.HandleOperationVirement(id, op, true, false, true, true)) ModifyOperation(id, op, false);
    return true;
}

bool VUVCompteListDuplicateAction::DuplicateSousOperation(const Operation& op, int32_t opId,
                                                          const ListDataItem& item, bool* added) {
    SousOperation source;
    int32_t sourceId = 0;
    if (!FindSplit(mCompte, op, item.data.sousOp.sousOp, &source, &sourceId)) return true;
    SousOperation sousOp = source;
    sousOp.note = 0;
    sousOp.pj = 0;
    Point own{-1, -1};
    VUVCompteSsOperationDialog dialog(mCompte, VUVSousOperationPlace(own));
    if (!dialog.EditSousOperation(true, true, op, 0, sousOp)) return false;
    int32_t id = 0;
    AddSousOperation(opId, sousOp, &id, false);
    *added = true;
    CPText text;
    VUVSmallNoteInfos infos;
    if (source.note != 0 && mCompte.GetNote(kVUVSousOperationNote, opId, sourceId, text, infos))
        mCompte.SetNote(kVUVSousOperationNote, opId, id, text, infos);
    return true;
}

// ---------------------------------------------------------------- delete

VUVCompteListDeleteAction::VUVCompteListDeleteAction(VUVCompteList& list)
    : VUVCompteListAction(kRegistreActions, 3, kRegistreActions, 2, list) {}

bool VUVCompteListDeleteAction::DoAction() {
    const uint32_t count = mSelection.GetNumItems();
    if (count == 0) return false;
    std::vector<ListDataItem> lines(count);
    for (uint32_t n = 1; n <= count; ++n)
        mSelection.GetArrayItem(n, lines[n - 1]);
    OperationIds ids(mCompte);
    // A reconciled operation stops everything before anything goes.
    for (const ListDataItem& item : lines) {
        Operation op;
        int32_t id = 0;
        if (item.type == kVUVListOperationItem && ids.Find(item.data.op.op, &op, &id) && op.status == kOpPointe) {
            PlatformUI().Alert(Message(kInvitesList, kReconciledNoDeleteIndex, op.libelle));
            return false;
        }
    }
    if (!PlatformUI().YesNo(Message(kInvitesList, kConfirmDeleteIndex))) return false;

    VUVStackCompteLoad bracket(mCompte);
    bool deleted = false;
    std::vector<bool> done(count, false);
    for (size_t i = 0; i < count; ++i) {
        const ListDataItem& item = lines[i];
        if (item.type != kVUVListOperationItem) continue;
        Operation op;
        int32_t opId = 0;
        if (!ids.Find(item.data.op.op, &op, &opId) || !CanDeleteOperation(op, true)) continue;
        done[i] = true;
        // Its selected split lines first, as they come below it, then its other splits.
        for (size_t j = i + 1; j < count && OperationOf(lines[j]) == item.data.op.op &&
                               lines[j].type != kVUVListOperationItem;
             ++j) {
            done[j] = true;
            SousOperation sousOp;
            int32_t sousOpId = 0;
            if (lines[j].type == kVUVListSousOperationItem &&
                FindSplit(mCompte, op, lines[j].data.sousOp.sousOp, &sousOp, &sousOpId)) {
                DeleteSousOperation(opId, sousOpId, true);
                mCompte.GetOperation(opId, &op);
            }
        }
        for (const auto& [sousOpId, sousOp] : Splits(mCompte, op))
            DeleteSousOperation(opId, sousOpId, true);
        DeleteOperation(opId);
        deleted = true;
    }
    // Split lines left: selected without their operation, or their operation stayed.
    for (size_t i = 0; i < count; ++i) {
        if (done[i] || lines[i].type != kVUVListSousOperationItem) continue;
        Operation op;
        int32_t opId = 0;
        SousOperation sousOp;
        int32_t sousOpId = 0;
        if (!ids.Find(lines[i].data.sousOp.op, &op, &opId) ||
            !FindSplit(mCompte, op, lines[i].data.sousOp.sousOp, &sousOp, &sousOpId))
            continue;
        DeleteSousOperation(opId, sousOpId, false);
        deleted = true;
    }
    return deleted;
}

// ---------------------------------------------------------------- adjust total

VUVCompteListAjustTotalAction::VUVCompteListAjustTotalAction(VUVCompteList& list)
    : VUVCompteListAction(kSelectionActions, 41, kSelectionActions, 40, list) {}

bool VUVCompteListAjustTotalAction::DoAction() {
    OperationIds ids(mCompte);
    bool changed = false;
    for (uint32_t n = 1; n <= mSelection.GetNumItems(); ++n) {
        ListDataItem item;
        mSelection.GetArrayItem(n, item);
        Operation op;
        int32_t id = 0;
        if (item.type != kVUVListOperationItem || !ids.Find(item.data.op.op, &op, &id) || op.sousOpsNbr <= 0)
            continue;
        op.montant = op.montantSousOp;
        op.montantTva = op.montantTvaSousOp;
        op.deviseOrigine = 0;
        op.montantOrigine = 0;
        ModifyOperation(id, op, true);
        changed = true;
    }
    return changed;
}

// ---------------------------------------------------------------- move splits

// Its redo text is the register list's own, beside its undo text.
VUVCompteListMoveSousOpsAction::VUVCompteListMoveSousOpsAction(VUVCompteList& list,
                                                               const CPArray_T<ListDataItem>& moved, OpRefnum target)
    : VUVCompteListAction(kRegistreActions, 13, kRegistreActions, 12, list), mMoved(moved), mTarget(target) {}

bool VUVCompteListMoveSousOpsAction::DoAction() {
    OperationIds ids(mCompte);
    Operation target;
    int32_t targetId = 0;
    if (!ids.Find(mTarget, &target, &targetId)) return false;
    bool moved = false;
    for (uint32_t n = 1; n <= mMoved.GetNumItems(); ++n) {
        ListDataItem item;
        mMoved.GetArrayItem(n, item);
        if (item.type != kVUVListSousOperationItem || item.data.sousOp.op == mTarget) continue;
        Operation op;
        int32_t opId = 0;
        SousOperation sousOp;
        int32_t sousOpId = 0;
        if (!ids.Find(item.data.sousOp.op, &op, &opId) ||
            !FindSplit(mCompte, op, item.data.sousOp.sousOp, &sousOp, &sousOpId))
            continue;
        // Its note and enclosure move with it: deleting the line would drop them.
        VUVCompteAttachments kept;
        mCompte.KeepAttachments(opId, sousOpId, kept);
        DeleteSousOperation(opId, sousOpId, false);
        sousOp.note = 0;
        sousOp.pj = 0;
        mCompte.PutBackAttachments(kept, sousOp.libelle, sousOp.note, sousOp.pj);
        int32_t newId = 0;
        AddSousOperation(targetId, sousOp, &newId, false);
        moved = true;
    }
    return moved;
}

// ---------------------------------------------------------------- amount in a foreign currency

VUVCompteListFindOriginalMontantAction::VUVCompteListFindOriginalMontantAction(VUVCompteList& list)
    : VUVCompteListAction(kSelectionActions, 44, kSelectionActions, 45, list) {}

bool VUVCompteListFindOriginalMontantAction::DoAction() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!group || !group->GetDevises()) return false;
    short deviseId = 0;
    Point own{-1, -1};
    if (!CPChooseResource(CPString(kInvitesList, kChooseDeviseIndex), group->GetDevises(), deviseId, false,
                          ChooserPlace(own)) ||
        deviseId == 0)
        return false;
    const uint32_t code = group->DeviseIdToCode(deviseId);
    const uint32_t compteDevise = mCompte.GetCompteDevise();
    const uint16_t decimals = VUVGroupDecimals();
    auto convert = [&](double montant, double* origin) {
        double amount = montant;
        return group->CalculateMontantOrigine(amount, code, compteDevise, origin);
    };
    OperationIds ids(mCompte);
    for (uint32_t n = 1; n <= mSelection.GetNumItems(); ++n) {
        ListDataItem item;
        mSelection.GetArrayItem(n, item);
        if (item.type != kVUVListOperationItem) continue;
        Operation op;
        int32_t id = 0;
        double origin = 0;
        if (!ids.Find(item.data.op.op, &op, &id) || !convert(op.montant, &origin)) continue;
        op.montantOrigine = CPArrondi(origin, decimals);
        op.deviseOrigine = code;
        ModifyOperation(id, op, true);
    }
    for (uint32_t n = 1; n <= mSelection.GetNumItems(); ++n) {
        ListDataItem item;
        mSelection.GetArrayItem(n, item);
        if (item.type != kVUVListSousOperationItem) continue;
        Operation op;
        int32_t opId = 0;
        SousOperation sousOp;
        int32_t sousOpId = 0;
        double origin = 0;
        if (!ids.Find(item.data.sousOp.op, &op, &opId) ||
            !FindSplit(mCompte, op, item.data.sousOp.sousOp, &sousOp, &sousOpId) || !convert(sousOp.montant, &origin))
            continue;
        sousOp.montantOrigine = CPArrondi(origin, decimals);
        sousOp.deviseOrigine = code;
        ModifySousOperation(opId, sousOp, sousOpId, false);
    }
    return false;
}

// ---------------------------------------------------------------- cancelled cheque

VUVCompteListChequeAnnuleAction::VUVCompteListChequeAnnuleAction(VUVCompteList& list)
    : VUVCompteAction(list.GetCompte(), kSelectionActions, 43, kSelectionActions, 42), mList(list) {}

bool VUVCompteListChequeAnnuleAction::DoAction() {
    if (!mCompte.GetModes()) return false;
    VUVModeWithChequierSet modes(mCompte);
    const short count = modes.GetResourcesCount();
    if (count <= 0) {
        PlatformUI().Alert(Message(kRegistreList, kNoChequeModeIndex));
        return false;
    }
    short modeId = modes.GetNthResource(1, false);
    if (count > 1) {
        Point own{-1, -1};
        if (!CPChooseResource(CPString(kRegistreList, kChooseModeIndex), &modes, modeId, false, ChooserPlace(own)) ||
            modeId == 0)
            return false;
    }
    Mode mode;
    if (!mCompte.GetModes()->ReadResource(modeId, &mode)) return false;
    if (!mode.askForChequier && mode.chequierID == 0) {
        PlatformUI().Alert(Message(kAlertesList, kModeWithoutChequierIndex));
        return false;
    }
    short chequierId = 0;
    NoCheque noCheque = {};
    if (!mCompte.GetNextNoCheque(modeId, &chequierId, noCheque, 0)) return false;
    mCompte.MarkNoCheque(chequierId, noCheque);

    Operation op(&mCompte, false);
    StoreLabel(CPString(kSaisieList, kChequeAnnuleLabelIndex), op.libelle);
    op.fictive = true;
    op.mode = modeId;
    std::memcpy(op.noCheque, noCheque, sizeof op.noCheque);
    op.status = kOpPointe;
    op.datePointe = op.date;
    op.categorie = 0;
    op.affectation = 0;
    op.montant = 0;
    op.montantTva = 0;
    int32_t id = 0;
    AddOperation(op, &id);
    return true;
}
