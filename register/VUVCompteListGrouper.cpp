#include "register/VUVCompteListGrouper.h"

#include "account/VUVCompte.h"
#include "core/CPBroadcastArray.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "records/Schedules.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListPointer.h"
#include "register/VUVCompteListView.h"
#include "register/VUVDialogLoop.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPDialogs.h"
#include "ui/CPResourceSetDialogItems.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr double kTolerance = 0.0001;
enum : short {
    kSelectionActions = 409,
    kGrouperUndoIndex = 39,
    kGrouperRedoIndex = 38,
    kAcompteUndoIndex = 47,
    kAcompteRedoIndex = 46,
    kEchelonnementUndoIndex = 49,
    kEchelonnementRedoIndex = 48,
};
enum : short { kInvitesList = 353, kMixedReconciledIndex = 49, kGroupLabelIndex = 50 };
enum : short {
    kRegistreList = 438,
    kSplitLabelSeparatorIndex = 13,
    kAcomptePromptIndex = 16,
    kCannotSplitIndex = 17,
    kAcompteTooLargeIndex = 36,
    kTooManyInstalmentsIndex = 37,
};
enum : short { kErrorsList = 258, kBadAmountIndex = 11 };
enum : short { kModesMenu = 15, kPeriodUnitsMenu = 19 };
enum : uint32_t { kCmdGrouper = 3003, kCmdAcompte = 3014, kCmdEchelonnement = 3022 };
constexpr long kMaxPeriods = 32000;

// The text cut to what a label holds.
void StoreLabel(const unsigned char* text, Libelle& libelle) {
    const uint8_t length = std::min<uint8_t>(text[0], sizeof(Libelle) - 1);
    libelle[0] = length;
    std::memcpy(libelle + 1, text + 1, length);
}

// The value date of an operation of that date, mode and sign; the date when the mode
// gives none.
CPDate ValueDate(VUVCompte& compte, CPDate date, short mode, double total) {
    uint32_t out = date;
    compte.DateToDatePointe(date, mode, total >= 0 ? kMontantCredit : kMontantDebit, &out);
    return out != 0 ? out : date;
}

} // namespace

bool VUVCanSplitOperation(const Operation& op) {
    return op.status != kOpPointe && !op.fictive && !op.isATitre && std::fabs(op.montant) >= kTolerance;
}

// ---------------------------------------------------------------- grouping dialog

VUVCompteListGrouperDialog::VUVCompteListGrouperDialog(VUVCompte& compte, uint32_t count, double total,
                                                       const unsigned char* label, CPDate date, short mode)
    : CPDialog(kVUVGrouperDialogId, CPUpdateFilter) {
    (void)count, (void)total; // the title names the group by its label alone
    if (!GetDialog()) return;
    SetTitle(label);
    mLabel = std::make_unique<CPDialogTextItem>(this, kGrouperLabel, label, true, true, 255);
    mDate = std::make_unique<CPDialogDateTextItem>(this, kGrouperDate, date, true, false);
    mDate->SetNotEmpty(true);
    mMode = std::make_unique<CPResourceSetComboItem>(this, kGrouperModeText, kGrouperModePopUp, kModesMenu,
                                                     compte.GetModes(), mode, false, false, false, false,
                                                     VUVEntryDialogPlace(mChooserPlace), false);
    SetFocusItem(kGrouperLabel);
}

VUVCompteListGrouperDialog::~VUVCompteListGrouperDialog() = default;

bool VUVCompteListGrouperDialog::Store(unsigned char* label, CPDate* date, short* mode) {
    if (!IsValidDialog()) return false;
    mLabel->GetText(label);
    *date = CPDate(mDate->GetDate());
    *mode = mMode->GetValue();
    return true;
}

bool VUVCompteListGrouperDialog::Run(unsigned char* label, CPDate* date, short* mode) {
    if (!GetDialog()) return false;
    VUVOperationDialogPlace position(*this);
    return VUVRunDialog(
        *this, [&] { return Store(label, date, mode); },
        [&](short item) { return VUVDefaultAction(*this, item); });
}

bool VUVCompteListGrouperDialogRun(VUVCompte& compte, uint32_t count, double total, unsigned char* label,
                                   CPDate* date, short* mode) {
    VUVCompteListGrouperDialog dialog(compte, count, total, label, *date, *mode);
    return dialog.Run(label, date, mode);
}

// ---------------------------------------------------------------- instalment dialog

VUVCompteEchelonnementDialog::VUVCompteEchelonnementDialog(const VUVEchelonnementChoices& choices)
    : CPDialog(kVUVEchelonnementDialogId, CPUpdateFilter) {
    if (!GetDialog()) return;
    mDate = std::make_unique<CPDialogDateTextItem>(this, kEchelonnementDate, choices.first, true, true);
    mDate->SetNotEmpty(true);
    mCount = std::make_unique<CPDialogMinMaxLongTextItem>(this, kEchelonnementCount, choices.count, 1,
                                                          kMaxPeriods, false);
    // The menu lists days to years: entry = unit - 2.
    mUnit = std::make_unique<CPDialogPopUpItem>(this, kEchelonnementUnit, kPeriodUnitsMenu,
                                                short(std::clamp<int>(choices.unit - 2, 1, 5)));
    mNumber = std::make_unique<CPDialogMinMaxLongTextItem>(this, kEchelonnementNumber, choices.number, 0,
                                                           kMaxPeriods, false);
    UpdateStates();
    SetFocusItem(kEchelonnementDate);
}

VUVCompteEchelonnementDialog::~VUVCompteEchelonnementDialog() = default;

void VUVCompteEchelonnementDialog::UpdateStates() {
    SetButtonState(1, mDate->GetDate() != 0 && mCount->GetLong() > 0 && mNumber->GetLong() >= 2);
}

bool VUVCompteEchelonnementDialog::Store(VUVEchelonnementChoices& choices) {
    UpdateStates();
    if (!GetButtonState(1) || !IsValidDialog()) return false;
    choices.first = CPDate(mDate->GetDate());
    choices.count = short(mCount->GetLong());
    choices.unit = TimeUnit(mUnit->GetValue() + 2);
    choices.number = short(mNumber->GetLong());
    return true;
}

bool VUVCompteEchelonnementDialog::Run(VUVEchelonnementChoices& choices) {
    if (!GetDialog()) return false;
    VUVOperationDialogPlace position(*this);
    return VUVRunDialog(
        *this, [&] { return Store(choices); },
        [&](short item) {
            const bool ends = VUVDefaultAction(*this, item);
            if (!ends) UpdateStates();
            return ends;
        });
}

// ---------------------------------------------------------------- grouping

VUVCompteListGrouperAction::VUVCompteListGrouperAction(VUVCompteList& list)
    : VUVCompteListAction(kSelectionActions, kGrouperUndoIndex, kSelectionActions, kGrouperRedoIndex, list) {}

struct VUVCompteListGrouperAction::Grouping {
    struct Selected {
        int32_t id;
        Operation op;
    };
    std::vector<Selected> ops;
    // The group takes the label, mode and date of an operation that already has splits
    // (container); with none or several, a new operation is made.
    Str255 label;
    CPDate date = CPGetDate();
    short mode = 0;
    size_t withSplits = 0, container = 0;
    double total = 0, totalTva = 0;
    int64_t monthSum = 0;
    bool reconciled = false;

    bool GroupIsNew() const { return withSplits != 1; }
    // Whether the operation at index i is the group itself.
    bool IsGroup(size_t i) const { return !GroupIsNew() && i == container; }

    // The mode they share, 0 when they differ; then the label, mode and date of the
    // operation that already has splits, if any.
    void ChooseHeader() {
        mode = ops.front().op.mode;
        for (const Selected& s : ops)
            if (s.op.mode != mode) {
                mode = 0;
                break;
            }
        CPStrCopy(CPString(kInvitesList, kGroupLabelIndex), label);
        for (size_t i = 0; i < ops.size(); ++i) {
            const Operation& op = ops[i].op;
            if (op.sousOpsNbr <= 0) continue;
            CPStrCopy(op.libelle, label);
            mode = op.mode;
            date = op.date;
            ++withSplits;
            container = i;
        }
    }
};

void VUVCompteListGrouperAction::ReadSelection(Grouping& grouping) {
    // The operation lines only, in selection order.
    const VUVSelectedOperations records(mCompte, mSelection);
    CPArray_T<ListDataItem> lines;
    for (uint32_t n = 1; n <= mSelection.GetNumItems(); ++n) {
        ListDataItem item;
        mSelection.GetArrayItem(n, &item);
        if (item.type != kVUVListOperationItem) continue;
        lines.AddItem(item);
        Grouping::Selected selected{0, Operation()};
        if (records.Read(item, &selected.op, &selected.id) && !selected.op.header.deleted)
            grouping.ops.push_back(selected);
    }
    mSelection = lines;
}

bool VUVCompteListGrouperAction::AddUp(Grouping& grouping) {
    bool notReconciled = false;
    for (const Grouping::Selected& s : grouping.ops) {
        grouping.total += s.op.montant;
        grouping.totalTva += s.op.montantTva;
        grouping.monthSum += 12 * int64_t(MonthDateToYear(s.op.mois, s.op.date)) + s.op.mois;
        (s.op.status == kOpPointe ? grouping.reconciled : notReconciled) = true;
    }
    if (grouping.reconciled && notReconciled) {
        CPAlertDialog(kInvitesList, kMixedReconciledIndex);
        return false;
    }
    const uint16_t decimals = VUVGroupDecimals();
    grouping.total = CPArrondi(grouping.total, decimals);
    grouping.totalTva = CPArrondi(grouping.totalTva, decimals);
    return true;
}

int32_t VUVCompteListGrouperAction::StoreGroup(const Grouping& grouping) {
    int32_t groupId = 0;
    Operation op;
    if (!grouping.GroupIsNew()) {
        groupId = grouping.ops[grouping.container].id;
        mCompte.GetOperation(groupId, &op);
    }
    StoreLabel(grouping.label, op.libelle);
    op.date = grouping.date;
    op.mode = grouping.mode;
    op.montant = grouping.total;
    op.montantTva = grouping.totalTva;
    if (grouping.GroupIsNew()) {
        op.status = grouping.reconciled ? kOpPointe : kOpEngage;
        const int64_t mean = grouping.monthSum / int64_t(grouping.ops.size());
        op.mois = CPMonth(((mean - 1) % 12 + 12) % 12 + 1);
        op.datePointe = ValueDate(mCompte, grouping.date, grouping.mode, grouping.total);
        AddOperation(op, &groupId);
    } else {
        if (op.status != kOpPointe) op.datePointe = ValueDate(mCompte, grouping.date, grouping.mode, grouping.total);
        ModifyOperation(groupId, op, true);
    }
    return groupId;
}

// Each split takes a copy of the note and enclosure of what it comes from (opId's split
// sousOpId, or the operation itself with 0): the originals go with the grouped operations.
void VUVCompteListGrouperAction::AddSplit(const Grouping& grouping, int32_t groupId, const SousOperation& from,
                                          const unsigned char* text, int32_t opId, int32_t sousOpId) {
    Operation group;
    mCompte.GetOperation(groupId, &group);
    SousOperation sousOp(group);
    StoreLabel(text, sousOp.libelle);
    sousOp.categorie = from.categorie;
    sousOp.affectation = from.affectation;
    sousOp.tiers = from.tiers;
    sousOp.affaire = from.affaire;
    sousOp.mois = from.mois;
    sousOp.tva = from.tva;
    sousOp.montant = from.montant;
    sousOp.montantTva = from.montantTva;
    sousOp.note = 0;
    sousOp.pj = 0;
    {
        VUVCompteAttachments kept;
        mCompte.KeepAttachments(opId, sousOpId, kept);
        mCompte.PutBackAttachments(kept, sousOp.libelle, sousOp.note, sousOp.pj);
    }
    int32_t newId = 0;
    AddSousOperation(groupId, sousOp, &newId, grouping.GroupIsNew());
}

void VUVCompteListGrouperAction::MoveIntoGroup(const Grouping& grouping, int32_t groupId) {
    const CPString separator(kRegistreList, kSplitLabelSeparatorIndex);
    const auto& ops = grouping.ops;
    std::vector<std::vector<int32_t>> splitIds(ops.size());
    for (size_t i = 0; i < ops.size(); ++i) {
        if (grouping.IsGroup(i)) continue;
        const Operation& op = ops[i].op;
        // The operation's own note and enclosure go to what its splits leave, or else to
        // the first of its splits that has none.
        bool attachOp = op.note != 0 || op.pj != 0;
        // What its splits leave of it becomes a split of its own.
        if (std::fabs(op.montant - op.montantSousOp) > kTolerance ||
            std::fabs(op.montantTva - op.montantTvaSousOp) > kTolerance) {
            SousOperation rest;
            rest.categorie = op.categorie;
            rest.affectation = op.affectation;
            rest.tiers = op.tiers;
            rest.affaire = op.affaire;
            rest.mois = op.mois;
            rest.tva = op.tva;
            rest.montant = op.montant - op.montantSousOp;
            rest.montantTva = op.montantTva - op.montantTvaSousOp;
            AddSplit(grouping, groupId, rest, op.libelle, ops[i].id, 0);
            attachOp = false;
        }
        SousOperation split;
        int32_t splitId = 0;
        for (bool more = mCompte.GetFirstSousOperation(op, &split, &splitId); more;
             more = mCompte.GetNextSousOperation(op, &split, &splitId)) {
            Str255 text;
            CPStrCopy(op.libelle, text);
            CPStrConcat(text, separator);
            CPStrConcat(text, split.libelle);
            const bool bare = split.note == 0 && split.pj == 0;
            AddSplit(grouping, groupId, split, text, ops[i].id, attachOp && bare ? 0 : splitId);
            if (bare) attachOp = false;
            splitIds[i].push_back(splitId);
        }
    }
    // The grouped operations go, each split by split first so that an undo puts their
    // splits back in their order.
    for (size_t i = 0; i < ops.size(); ++i) {
        if (grouping.IsGroup(i)) continue;
        for (int32_t splitId : splitIds[i])
            DeleteSousOperation(ops[i].id, splitId, true);
        DeleteOperation(ops[i].id);
    }
}

void VUVCompteListGrouperAction::SelectGroupLine(int32_t groupId) {
    Operation group;
    mCompte.GetOperation(groupId, &group);
    const OpRefnum number = OpRefnum(group.header.dataID);
    uint32_t line = 0;
    VUVCompteListView* view = mList.GetListView();
    if (!view || !mList.FindOperation(number, &line)) return;
    ListDataItem item;
    mList.GetListItem(line, &item);
    // A group header stands for its first operation: its line is below when open.
    if (item.type == kVUVListGroupItem && item.data.group.extended)
        for (uint32_t n = line + 1; n <= mList.GetNumLines() && mList.GetListItemType(n) != kVUVListGroupItem; ++n) {
            mList.GetListItem(n, &item);
            if (item.type == kVUVListOperationItem && item.data.op.op == number) {
                line = n;
                break;
            }
        }
    if (item.type == kVUVListOperationItem && item.data.op.op == number) {
        view->SelectOneLine32(line);
        view->ScrollToLine(line);
    }
}

bool VUVCompteListGrouperAction::DoAction() {
    Grouping grouping;
    ReadSelection(grouping);
    // One operation is already whole: there is nothing to group.
    if (grouping.ops.size() < 2) return false;
    grouping.ChooseHeader();
    if (!AddUp(grouping)) return false;
    if (!VUVCompteListGrouperDialogRun(mCompte, uint32_t(grouping.ops.size()), grouping.total, grouping.label,
                                       &grouping.date, &grouping.mode))
        return false;
    int32_t groupId = 0;
    {
        VUVStackCompteLoad bracket(mCompte);
        groupId = StoreGroup(grouping);
        MoveIntoGroup(grouping, groupId);
    }
    SelectGroupLine(groupId);
    return true;
}

// ---------------------------------------------------------------- advance

VUVCompteListAcompteAction::VUVCompteListAcompteAction(VUVCompteList& list)
    : VUVCompteListAction(kSelectionActions, kAcompteUndoIndex, kSelectionActions, kAcompteRedoIndex, list) {}

bool VUVCompteListAcompteAction::DoAction() {
    CPStackArrayLoad loading(mList.GetLines());
    if (mSelection.GetNumItems() == 0) return false;
    ListDataItem first;
    mSelection.GetArrayItem(1, &first);
    Operation op;
    int32_t id = 0;
    if (first.type != kVUVListOperationItem || !mCompte.FindOperation(first.data.op.op, &op, &id) ||
        !VUVCanSplitOperation(op)) {
        CPAlertDialog(kRegistreList, kCannotSplitIndex);
        return false;
    }
    const uint16_t decimals = VUVGroupDecimals();
    unsigned char text[256];
    MacNumToStr(0, text, decimals, true);
    if (!CPAskDialog(kRegistreList, kAcomptePromptIndex, text)) return false;
    double montant = 0;
    if (!MacStrToNum(text, montant) || CPArrondi(std::fabs(montant), decimals) == 0) {
        CPAlertDialog(kErrorsList, kBadAmountIndex);
        return false;
    }
    // An advance of the whole amount or more would leave a rest of nothing, or of the
    // other sign: an expense would turn into an income.
    if (CPArrondi(std::fabs(montant), decimals) >= CPArrondi(std::fabs(op.montant), decimals) - kTolerance) {
        CPAlertDialog(kRegistreList, kAcompteTooLargeIndex);
        return false;
    }
    return Acompte(id, montant, 0, nullptr, 0, 0, nullptr);
}

// ---------------------------------------------------------------- instalments

VUVCompteListEchelonnementAction::VUVCompteListEchelonnementAction(VUVCompteList& list)
    : VUVCompteListAction(kSelectionActions, kEchelonnementUndoIndex, kSelectionActions,
                          kEchelonnementRedoIndex, list) {
    mChoices.first = CPGetDate();
}

bool VUVCompteListEchelonnementAction::DoAction() {
    CPStackArrayLoad loading(mList.GetLines());
    if (mSelection.GetNumItems() == 0) return false;
    ListDataItem first;
    mSelection.GetArrayItem(1, &first);
    int32_t id = 0;
    if (first.type != kVUVListOperationItem || !mCompte.FindOperation(first.data.op.op, &mOperation, &id) ||
        !VUVCanSplitOperation(mOperation)) {
        CPAlertDialog(kRegistreList, kCannotSplitIndex);
        return false;
    }
    mNumber = first.data.op.op;
    {
        VUVCompteEchelonnementDialog dialog(mChoices);
        if (!dialog.Run(mChoices) || mChoices.number < 1) return false;
    }
    // The operation stays the first instalment at its own date; each later one is cut
    // from the rest, one period after the one before.
    const uint16_t decimals = VUVGroupDecimals();
    const double part = CPArrondi(mOperation.montant / mChoices.number, decimals);
    // Too many instalments for the amount: each would round to nothing, or the last
    // would be left with nothing or with the other sign.
    if (std::fabs(part) < kTolerance || std::fabs(part) * (mChoices.number - 1) >
                                            CPArrondi(std::fabs(mOperation.montant), decimals) - kTolerance) {
        CPAlertDialog(kRegistreList, kTooManyInstalmentsIndex);
        return false;
    }
    Libelle label;
    std::memcpy(label, mOperation.libelle, sizeof label);
    int32_t current = id;
    CPDate date = mChoices.first;
    for (short i = 2; i <= mChoices.number; ++i) {
        int32_t next = 0;
        if (!Acompte(current, part, date, label, i, mChoices.number, &next)) break;
        current = next;
        date = DateOffset(date, mChoices.count, mChoices.unit);
    }
    return true;
}

// ---------------------------------------------------------------- the register's commands

bool VUVCompteList::GetGrouperCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command != kCmdGrouper && command != kCmdAcompte && command != kCmdEchelonnement) return false;
    *checked = false;
    const std::vector<uint32_t> lines = mListView ? mListView->GetSelectedLines() : std::vector<uint32_t>{};
    if (lines.empty()) return true; // left as the caller set it
    if (command == kCmdGrouper)
        *enabled = lines.size() >= 2;
    else
        *enabled = lines.size() == 1 && GetListItemType(lines.front()) == kVUVListOperationItem;
    return true;
}

bool VUVCompteList::DoGrouperCommand(uint32_t command) {
    switch (command) {
    case kCmdGrouper:
        DoUserGrouper();
        return true;
    case kCmdAcompte:
        DoUserAcompte();
        return true;
    case kCmdEchelonnement:
        DoUserEchelonnement();
        return true;
    default:
        return false;
    }
}

void VUVCompteList::DoUserGrouper() {
    GetActionHandler().PostToDoAction(new VUVCompteListGrouperAction(*this));
}

void VUVCompteList::DoUserAcompte() {
    GetActionHandler().PostToDoAction(new VUVCompteListAcompteAction(*this));
}

void VUVCompteList::DoUserEchelonnement() {
    GetActionHandler().PostToDoAction(new VUVCompteListEchelonnementAction(*this));
}
