#include "register/VUVCompteListPointer.h"

#include "account/VUVCompte.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "records/Categorie.h"
#include "records/VUVCompteReferenceSets.h"
#include "register/VUVCompteList.h"
#include "register/VUVDialogLoop.h"
#include "ui/CPDialogTextItem.h"

#include <cmath>
#include <string>
#include <unordered_set>

namespace {

constexpr double kTolerance = 0.0001;
enum : short { kUndoList = 409, kUndoIndex = 30, kRedoIndex = 29 };
constexpr short kReleveLength = 5;

enum : short { kSaisieStrings = 444, kTotalTitleIndex = 17 };

} // namespace

void VUVTitleWithTotal(CPDialog& dialog, double total) {
    Str255 title, figure;
    dialog.GetTitle(title);
    CPStrConcat(title, CPString(kSaisieStrings, kTotalTitleIndex));
    CPStrConcat(title, MacNumToStr(total, figure, VUVGroupDecimals(), true));
    CPStrConcat(title, CPString(")"));
    dialog.SetTitle(title);
}

VUVOperationDialogPlace::VUVOperationDialogPlace(CPDialog& dialog) : mPosition(&dialog, VUVOperationPlace(mOwn)) {}

std::unordered_map<OpRefnum, int32_t> VUVIndexSelectedOperations(VUVCompte& compte,
                                                                 const CPArray_T<ListDataItem>& lines) {
    std::unordered_set<OpRefnum> wanted;
    for (uint32_t n = 1; n <= lines.GetNumItems(); ++n) {
        ListDataItem item;
        lines.GetArrayItem(n, &item);
        if (item.type == kVUVListOperationItem) wanted.insert(OpRefnum(item.data.op.op));
    }
    std::unordered_map<OpRefnum, int32_t> ids;
    if (wanted.empty()) return ids;
    ids.reserve(wanted.size());
    Operation op;
    int32_t id = 0;
    for (bool more = compte.GetFirstOperation(op, id); more && ids.size() < wanted.size();
         more = compte.GetNextOperation(op, id))
        if (wanted.count(OpRefnum(op.header.dataID))) ids.emplace(OpRefnum(op.header.dataID), id);
    return ids;
}

bool VUVSelectedOperations::Read(const ListDataItem& item, Operation* op, int32_t* id) const {
    if (item.type != kVUVListOperationItem) return false;
    const auto found = mIds.find(OpRefnum(item.data.op.op));
    if (found == mIds.end()) return false;
    *id = found->second;
    mCompte.GetOperation(*id, op);
    return true;
}

// ---- the dialog

VUVCompteListPointageDialog::VUVCompteListPointageDialog(VUVCompteList& list, CPDate date, double total,
                                                         uint32_t count)
    : CPDialog(kVUVPointageDialogId, CPUpdateFilter), mList(list), mTotal(total) {
    if (!GetDialog()) return;
    const VUVCompteListPrefs& prefs = *list.GetPrefs();
    const uint16_t decimals = VUVGroupDecimals();
    // "Pointage (total : -1 234,50)".
    VUVTitleWithTotal(*this, total);
    Str255 figure;

    mDate = std::make_unique<CPDialogDateTextItem>(
        this, kPointageDate, prefs.pointageKeepDate ? CPDate(prefs.pointageDate) : date, true, true);
    Str255 releve;
    CPGetFieldText(prefs.pointageReleve, sizeof prefs.pointageReleve, releve);
    mReleve = std::make_unique<CPDialogTextItem>(this, kPointageReleve, releve, false, kReleveLength);
    ShowHideItem(kPointageDebitLabel, total < 0);
    ShowHideItem(kPointageCreditLabel, total >= 0);
    // One operation may take the statement's figure; several only show their total.
    mMontant = std::make_unique<CPDialogNumTextItem>(this, kPointageMontant, std::fabs(total), decimals,
                                                     false, false);
    MacNumToStr(std::fabs(total), figure, decimals, true);
    PlatformSetDialogItemText(GetDialog(), kPointageTotal,
                              std::string(reinterpret_cast<const char*>(figure + 1), figure[0]));
    ShowHideItem(kPointageMontant, count == 1);
    ShowHideItem(kPointageTotal, count > 1);
    mKeepDate = std::make_unique<CPDialogCheckBox>(this, kPointageKeepDate, prefs.pointageKeepDate != 0);
    mRemoveOp = std::make_unique<CPDialogCheckBox>(this, kPointageRemoveOp, prefs.pointageRemoveOp != 0);
    SetFocusItem(kPointageDate);
}

VUVCompteListPointageDialog::~VUVCompteListPointageDialog() = default;

bool VUVCompteListPointageDialog::Store(double* montant) {
    if (!IsValidDialog()) return false;
    Str255 releve;
    mReleve->GetText(releve);
    mList.SetPointageInfos(mRemoveOp->GetValue(), mKeepDate->GetValue(), uint32_t(mDate->GetDate()), releve);
    const double magnitude = std::fabs(mMontant->GetNum());
    if (montant) *montant = mTotal > 0 ? magnitude : -magnitude;
    return true;
}

bool VUVCompteListPointageDialog::Run(double* montant) {
    if (!GetDialog()) return false;
    VUVOperationDialogPlace place(*this);
    return VUVRunDialog(
        *this, [&] { return Store(montant); }, [&](short item) { return VUVDefaultAction(*this, item); });
}

void VUVSetMontantWithTVA(VUVCompte& compte, Operation& op, double montant, uint16_t decimals) {
    op.montant = montant;
    TauxTVA taux;
    VUVCompteTauxTVASet* rates = compte.GetTVAs();
    if (op.tva != 0 && rates && rates->ReadResource(op.tva, &taux, sizeof taux)) {
        const double net = CPArrondi(montant * 100 / (100 + taux.GetTaux()), decimals);
        op.montantTva = CPArrondi(montant - net, decimals);
    }
}

// ---- the action

VUVCompteListPointerAction::VUVCompteListPointerAction(VUVCompteList& list)
    : VUVCompteListAction(kUndoList, kUndoIndex, kUndoList, kRedoIndex, list) {}

bool VUVCompteListPointerAction::DoAction() {
    const VUVSelectedOperations selected(mCompte, mSelection);
    // What is to be reconciled: the operations not reconciled yet.
    uint32_t count = 0;
    CPDate proposed = 0;
    const double total = selected.SumUnreconciled(mSelection, &count, [&](const Operation& op) {
        if (count == 0) proposed = op.GetDatePointe();
    });
    if (count == 0) return false;

    double montant = total;
    {
        VUVCompteListPointageDialog dialog(mList, proposed, total, count);
        if (!dialog.Run(&montant)) return false;
    }
    const VUVCompteListPrefs prefs = *mList.GetPrefs();
    const bool newAmount = count == 1 && std::fabs(montant - total) > kTolerance;
    const uint16_t decimals = VUVGroupDecimals();

    bool changed = false;
    VUVStackCompteLoad load(mCompte);
    selected.ForEachUnreconciled(mSelection, [&](const ListDataItem& item, const Operation& old, int32_t id) {
        Operation op = old;
        if (newAmount) VUVSetMontantWithTVA(mCompte, op, montant, decimals);
        op.datePointe = prefs.pointageDate != 0 ? prefs.pointageDate : op.date;
        op.status = kOpPointe;
        CPSetFieldText(op.releve, sizeof op.releve, prefs.pointageReleve);
        if (!CanModifyOperation(old, op, true)) return true;
        ModifyOperation(id, op, true);
        changed = true;
        if (prefs.pointageRemoveOp) mList.Hide(item.data.op.op, id, op);
        return true;
    });
    return changed;
}
