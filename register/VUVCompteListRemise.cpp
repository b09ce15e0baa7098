#include "register/VUVCompteListRemise.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPFiles.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "graphics/CPDocVariablesProvider.h"
#include "group/VUVUserPreferences.h"
#include "platform/Files.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListPointer.h"
#include "register/VUVDialogLoop.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPDialogs.h"
#include "ui/CPFileDialogs.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

enum : short { kUndoList = 409, kUndoIndex = 7, kRedoIndex = 6 };
enum : short { kInvites = 353, kReconciledIndex = 39, kExpensesIndex = 40, kLabelIndex = 41 };
enum : short { kRegistre = 438, kChequePrefixIndex = 10, kChequeSuffixIndex = 11 };
enum : short {
    kVariables = 401,
    kVarDate = 1,
    kVarNumber,
    kVarNextLine,
    kVarCheque,
    kVarLabel,
    kVarAmount,
    kVarLineCount,
    kVarTotal
};
constexpr short kNumberLength = sizeof(NoCheque) - 1;
constexpr short kModelsKind = 7;
constexpr size_t kLabelLength = sizeof(Libelle) - 1;

void SetValue(const std::string& text, unsigned char* value) {
    const size_t n = std::min<size_t>(text.size(), 255);
    value[0] = uint8_t(n);
    std::memcpy(value + 1, text.data(), n);
}

// The dialog's choices from the account's last deposit: its number moved on, today's
// date and label.
VUVRemiseChoices ChoicesFrom(const RemiseInfos& infos, CPDate today) {
    VUVRemiseChoices choices;
    CPGetFieldText(infos.no, sizeof infos.no, choices.number);
    // A number that cannot grow within its field is left for the user to type.
    if (!VUVNextRemiseNumber(choices.number, kNumberLength)) choices.number[0] = 0;
    choices.group = infos.group != 0;
    choices.copyNoRemise = infos.copyNoRemise != 0;
    choices.copyNoPiece = infos.copyNoPiece != 0;
    choices.edit = infos.edit != 0;
    CPStrCopy(CPString(kInvites, kLabelIndex), choices.label);
    Str255 day;
    CPStrInsertVar(choices.label, 1, CPDateToShortString(today, day));
    choices.date = today;
    return choices;
}

// What the account keeps of this deposit for the next.
RemiseInfos InfosFrom(const RemiseInfos& infos, const VUVRemiseChoices& choices) {
    RemiseInfos kept = infos;
    CPSetFieldText(kept.no, sizeof kept.no, choices.number);
    kept.group = choices.group;
    kept.copyNoRemise = choices.copyNoRemise;
    kept.copyNoPiece = choices.copyNoPiece;
    kept.edit = choices.edit;
    return kept;
}

// The slip's model and the document to write from it, as the user chooses them.
bool ChooseSlipFiles(const VUVRemiseChoices& choices, FSSpec* model, FSSpec* document) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!group || !group->ChooseModelFile(kModelsKind, model, true, false)) return false;
    PlatformItemInfo info;
    if (PlatformGetItemInfo(*model, &info) != kNoErr) return false;
    bool replacing = false;
    return CPStandardSaveFile(choices.label, choices.label, nullptr, 0, document, &replacing);
}

} // namespace

bool VUVNextRemiseNumber(unsigned char* number, short maxLength) {
    std::string text(reinterpret_cast<const char*>(number + 1), number[0]);
    size_t start = text.size();
    while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9')
        --start;
    if (start == text.size()) return true;
    // Plus one with carry; a carry out of the run's first digit lengthens it.
    size_t i = text.size();
    for (;;) {
        if (i == start) {
            text.insert(start, 1, '1');
            break;
        }
        --i;
        if (text[i] != '9') {
            ++text[i];
            break;
        }
        text[i] = '0';
    }
    if (text.size() > size_t(maxLength)) return false;
    SetValue(text, number);
    return true;
}

// ---- the dialog

VUVCompteListRemiseDialog::VUVCompteListRemiseDialog(uint32_t lines, double total,
                                                     const VUVRemiseChoices& choices)
    : CPDialog(kVUVRemiseDialogId, CPUpdateFilter), mChoices(choices) {
    (void)lines;
    if (!GetDialog()) return;
    SetTitle(choices.label);
    mNumber =
        std::make_unique<CPDialogTextItem>(this, kRemiseNumber, choices.number, true, true, kNumberLength);
    Str255 figure;
    MacNumToStr(total, figure, VUVGroupDecimals(), true);
    PlatformSetDialogItemText(GetDialog(), kRemiseTotal,
                              std::string(reinterpret_cast<const char*>(figure + 1), figure[0]));
    mGroup = std::make_unique<CPDialogCheckBox>(this, kRemiseGroup, choices.group);
    mCopyNoRemise = std::make_unique<CPDialogCheckBox>(this, kRemiseCopyNoRemise, choices.copyNoRemise);
    mCopyNoPiece = std::make_unique<CPDialogCheckBox>(this, kRemiseCopyNoPiece, choices.copyNoPiece);
    mEdit = std::make_unique<CPDialogCheckBox>(this, kRemiseEdit, choices.edit);

    // The grouped-operation items stay hidden: what follows them moves up into their room.
    Rect group, copy;
    GetItemRect(kRemiseGroup, &group);
    GetItemRect(kRemiseCopyNoRemise, &copy);
    const short dv = short(copy.top - group.top);
    ShowHideItems(kRemiseGroup, kRemiseModeButton, false);
    for (short item :
         {short(1), short(2), short(kRemiseCopyNoRemise), short(kRemiseCopyNoPiece), short(kRemiseEdit)})
        MoveItem(item, 0, short(-dv));
    Resize(0, short(-dv));
    UpdateStates();
    SetFocusItem(kRemiseNumber);
}

VUVCompteListRemiseDialog::~VUVCompteListRemiseDialog() = default;

void VUVCompteListRemiseDialog::UpdateStates() {
    SetButtonState(1, mGroup->GetValue() || mEdit->GetValue());
    SetItemEnable(kRemiseCopyNoPiece, mCopyNoRemise->GetValue());
}

bool VUVCompteListRemiseDialog::Store(VUVRemiseChoices& choices) {
    if (!GetButtonState(1) || !IsValidDialog()) return false;
    choices = mChoices;
    mNumber->GetText(choices.number);
    choices.group = false;
    choices.copyNoRemise = mCopyNoRemise->GetValue();
    choices.copyNoPiece = mCopyNoPiece->GetValue();
    choices.edit = mEdit->GetValue();
    return true;
}

bool VUVCompteListRemiseDialog::Run(VUVRemiseChoices& choices) {
    if (!GetDialog()) return false;
    VUVOperationDialogPlace position(*this);
    return VUVRunDialog(
        *this, [&] { return Store(choices); },
        [&](short item) {
            const bool ends = VUVDefaultAction(*this, item);
            UpdateStates();
            return ends;
        });
}

// ---- the action

VUVCompteListRemiserAction::VUVCompteListRemiserAction(VUVCompteList& list)
    : VUVCompteListAction(kUndoList, kUndoIndex, kUndoList, kRedoIndex, list) {}

bool VUVCompteListRemiserAction::sListDocVariables(const unsigned char* name, unsigned char* value,
                                                   void* data, uint32_t kind) {
    auto* doc = static_cast<DocData*>(data);
    if (!doc) return false;
    short which = 0;
    for (short index = kVarDate; index <= kVarTotal && which == 0; ++index)
        if (CPEqualString(name, CPString(kVariables, index), false)) which = index;
    if (which == 0) return VUVCompte::sCompteDocVariables(name, value, doc->compte, kind);

    const uint32_t count = doc->selection->GetNumItems();
    const uint16_t decimals = VUVGroupDecimals();
    Str255 text;
    auto lineOperation = [&](Operation* op) {
        if (doc->line < 1 || uint32_t(doc->line) > count) return false;
        ListDataItem item;
        doc->selection->GetArrayItem(uint32_t(doc->line), &item);
        const auto found = doc->ids->find(OpRefnum(item.data.op.op));
        if (found == doc->ids->end()) return false;
        doc->compte->GetOperation(found->second, op);
        return true;
    };
    Operation op;
    value[0] = 0;
    switch (which) {
    case kVarDate:
        CPStrCopy(CPDateToStr(doc->date, text), value);
        break;
    case kVarNumber:
        CPGetFieldText(doc->infos->no, sizeof doc->infos->no, value);
        break;
    case kVarNextLine:
        ++doc->line;
        if (uint32_t(doc->line) <= count) SetValue(std::to_string(doc->line), value);
        break;
    case kVarCheque:
        if (lineOperation(&op)) CPGetFieldText(op.noCheque, sizeof op.noCheque, value);
        break;
    case kVarLabel:
        if (lineOperation(&op)) CPGetFieldText(op.libelle, sizeof op.libelle, value);
        break;
    case kVarAmount:
        if (lineOperation(&op)) MacNumToStr(op.montant, value, decimals, true);
        break;
    case kVarLineCount:
        SetValue(std::to_string(count), value);
        break;
    case kVarTotal:
        MacNumToStr(doc->total, value, decimals, true);
        break;
    default:
        break;
    }
    return true;
}

void VUVCompteListRemiserAction::KeepOperationLines() {
    std::vector<ListDataItem> kept;
    kept.reserve(mSelection.GetNumItems());
    for (uint32_t n = 1; n <= mSelection.GetNumItems(); ++n) {
        ListDataItem item;
        mSelection.GetArrayItem(n, &item);
        if (item.type == kVUVListOperationItem) kept.push_back(item);
    }
    mSelection.Clear();
    if (!kept.empty()) mSelection.LoadItems(uint32_t(kept.size()), kept.data());
}

template <class Visit>
void VUVCompteListRemiserAction::ForEachSelected(const SelectedIds& ids, Visit visit) {
    for (uint32_t n = 1; n <= mSelection.GetNumItems(); ++n) {
        ListDataItem item;
        mSelection.GetArrayItem(n, &item);
        const auto found = ids.find(OpRefnum(item.data.op.op));
        if (found == ids.end()) continue;
        Operation op;
        mCompte.GetOperation(found->second, &op);
        visit(found->second, op);
    }
}

bool VUVCompteListRemiserAction::AddUp(const SelectedIds& ids, double* total) {
    bool reconciled = false, expense = false;
    *total = 0;
    ForEachSelected(ids, [&](int32_t, const Operation& op) {
        *total += op.montant;
        reconciled = reconciled || op.status == kOpPointe;
        expense = expense || op.montant < 0;
    });
    if (reconciled) {
        CPAlertDialog(kInvites, kReconciledIndex);
        return false;
    }
    return !expense || CPYesOrNotDialog(kInvites, kExpensesIndex);
}

bool VUVCompteListRemiserAction::CommitPlanned(const SelectedIds& ids, CPDate today) {
    bool changed = false;
    ForEachSelected(ids, [&](int32_t id, Operation& op) {
        if (op.status != kOpPrevu) return;
        op.status = kOpEngage;
        if (op.datePointe == 0) op.datePointe = today;
        ModifyOperation(id, op, true);
        changed = true;
    });
    return changed;
}

bool VUVCompteListRemiserAction::CopyNumbers(const SelectedIds& ids, const VUVRemiseChoices& choices) {
    if (!choices.copyNoPiece && !choices.copyNoRemise) return false;
    bool changed = false;
    ForEachSelected(ids, [&](int32_t id, Operation& op) {
        Str255 cheque;
        CPGetFieldText(op.noCheque, sizeof op.noCheque, cheque);
        if (choices.copyNoPiece && cheque[0] != 0) {
            // The cheque number kept in front of the label.
            Str255 label, former;
            CPStrCopy(CPString(kRegistre, kChequePrefixIndex), label);
            CPStrConcat(label, cheque);
            CPStrConcat(label, CPString(kRegistre, kChequeSuffixIndex));
            CPGetFieldText(op.libelle, sizeof op.libelle, former);
            CPStrConcat(label, former);
            if (label[0] > kLabelLength) label[0] = uint8_t(kLabelLength);
            CPSetFieldText(op.libelle, sizeof op.libelle, label);
        }
        if (choices.copyNoRemise) CPSetFieldText(op.noCheque, sizeof op.noCheque, choices.number);
        ModifyOperation(id, op, true);
        changed = true;
    });
    return changed;
}

bool VUVCompteListRemiserAction::DoAction() {
    KeepOperationLines();
    const SelectedIds ids = VUVIndexSelectedOperations(mCompte, mSelection);
    double total = 0;
    if (!AddUp(ids, &total)) return false;

    RemiseInfos infos;
    mCompte.GetRemiseInfos(infos);
    const CPDate today = CPGetDate();
    VUVRemiseChoices choices = ChoicesFrom(infos, today);
    {
        VUVCompteListRemiseDialog dialog(mSelection.GetNumItems(), total, choices);
        if (!dialog.Run(choices)) return false;
    }
    RemiseInfos newInfos = InfosFrom(infos, choices);

    VUVStackCompteLoad load(mCompte);
    FSSpec model, document;
    bool produce = choices.edit;
    if (produce && !ChooseSlipFiles(choices, &model, &document)) return false;
    bool changed = CommitPlanned(ids, today);
    if (produce) {
        DocData data{&mCompte, &mList, &newInfos, choices.date, total, &mSelection, 0, &ids};
        produce = CPFindAndReplaceDocVariables(model, &document, sListDocVariables, &data);
    }
    changed = CopyNumbers(ids, choices) || changed;

    if (changed) SetRemiseInfos(newInfos);
    if (produce) CPOpenFile(document, false);
    return changed;
}
