#include "accountmodules/detail/VUVOpSelectionMaskDialog.h"

#include "account/VUVCompte.h"
#include "core/CPResourceSet_T.h"
#include "core/CPString.h"
#include "core/CPVariables.h"
#include "group/VUVUserPreferences.h"
#include "records/VUVSelectionCriteria.h"
#include "ui/CPDialogs.h"
#include "ui/CPResourceChooser.h"

#include <algorithm>
#include <cstring>

namespace {

// Kind menus of the rows.
constexpr short kAmountKinds = 33, kDateKinds = 34, kNumberKinds = 35, kPointeKinds = 36, kReleveKinds = 37;

using MaskSet = CPResourceSet_T<VUVSelectionMask>;

MaskSet* Typed(CPResourceSet& set) {
    return dynamic_cast<MaskSet*>(&set);
}

// The place the group keeps for the operation dialog; the dialog's own without a group.
Point* OperationPosition(Point& own) {
    auto* group = dynamic_cast<VUVUserPreferences*>(gUserPrefs);
    return group ? group->GetOperationPos() : &own;
}

void Copy(const unsigned char* from, unsigned char* to, short capacity) {
    const short n = std::min<short>(from ? from[0] : 0, capacity);
    to[0] = uint8_t(n);
    if (n) std::memcpy(to + 1, from + 1, size_t(n));
}

// A list row loaded from the record's id list (null: no condition), and back.
void LoadIds(VUVSelMaskResItem* row, const VUVSelectionMask& mask, uint32_t field) {
    if (row) row->SetSelection(mask.GetList(field));
}

void ReadIds(VUVSelMaskResItem* row, VUVSelectionMask& mask, VUVSelectionMask::ListField field) {
    if (!row) return;
    if (row->GetIds().empty()) {
        mask.SetList(field, nullptr);
        return;
    }
    mask.SetList(field, NewIdList(row->GetIds().data(), int16_t(row->GetIds().size())));
}

} // namespace

VUVOpSelectionMaskDialog::VUVOpSelectionMaskDialog(VUVSelectionHandler& handler, CPResourceSet& selections,
                                                   bool rename, Point* position)
    : VUVSelectionMaskDialog_T<VUVSelectionMask>(selections, rename, position), mHandler(handler) {}

VUVOpSelectionMaskDialog::~VUVOpSelectionMaskDialog() = default;

void VUVOpSelectionMaskDialog::CreateRows(bool chequeFirst) {
    mLibelle = new VUVSelMaskLibelleItem(this, kSelMaskStrings, 2);
    mPiece = new VUVSelMaskNoPieceItem(this, kSelMaskStrings, 3, kNumberKinds);
    mMontant = new VUVSelMaskDepRecItem(this, kAmountKinds);
    mDate = new VUVSelMaskDateItem(this, kSelMaskStrings, 5, kDateKinds);
    if (chequeFirst) mCheque = new VUVSelMaskNoChequeItem(this, kSelMaskStrings, 7, kNumberKinds);
    mModes = new VUVSelMaskResItem(this, kSelMaskStrings, 6, mHandler.GetModes());
    if (!chequeFirst) mCheque = new VUVSelMaskNoChequeItem(this, kSelMaskStrings, 7, kNumberKinds);
    mCategories = new VUVSelMaskResItem(this, kSelMaskStrings, 8, mHandler.GetCategories());
    mAffectations = new VUVSelMaskResItem(this, kSelMaskStrings, 9, mHandler.GetAffectations());
    mTiers = new VUVSelMaskResItem(this, kSelMaskGroupStrings, 11, mHandler.GetTiers());
    mAffaires = new VUVSelMaskResItem(this, kSelMaskGroupStrings, 12, mHandler.GetAffaires());
    mMonths = new VUVSelMaskMonthItem(this, kSelMaskStrings, 10);
    mStatus = new VUVSelMaskStatusOpItem(this, kSelMaskStrings, 11);
    mDatePointe = new VUVSelMaskDateItem(this, kSelMaskStrings, 12, kPointeKinds);
    mReleve = new VUVSelMaskReleveItem(this, kSelMaskStrings, 13, kReleveKinds);
    mTauxTva = new VUVSelMaskResItem(this, kSelMaskGroupStrings, 10, mHandler.GetTauxTva());
    mMontantTva = new VUVSelMaskDepRecTvaItem(this, kAmountKinds);
    mSearch = new VUVSelMaskSearchItem(this, kSelMaskStrings, 14);
    RefreshCells();
}

void VUVOpSelectionMaskDialog::SetSelectionMask(VUVSelectionMask& mask, bool ssopDefault) {
    mLibelle->SetLibelle(mask.libM, mask.libO, mask.libl);
    mPiece->SetNumero(mask.pieM, mask.pieMin, mask.pieMax);
    mMontant->SetMontant(mask.mntT, mask.mntM, mask.mntMin, mask.mntMax);
    mDate->SetDate(mask.datM, mask.datMin, mask.datMax);
    mCheque->SetNumero(mask.chqM, mask.chqMin, mask.chqMax);
    LoadIds(mModes, mask, mask.mode);
    LoadIds(mCategories, mask, mask.cate);
    LoadIds(mAffectations, mask, mask.affe);
    LoadIds(mTiers, mask, mask.tier);
    LoadIds(mAffaires, mask, mask.affa);
    mMonths->SetMonths(mask.mois);
    mStatus->SetState(mask.prev, mask.enga, mask.poin);
    mDatePointe->SetDate(mask.daPM, mask.daPMin, mask.daPMax);
    mReleve->SetReleve(mask.relM, mask.relMin, mask.relMax);
    LoadIds(mTauxTva, mask, mask.tva);
    mMontantTva->SetMontant(mask.tvaT, mask.tvaM, mask.tvaMin, mask.tvaMax);
    mSearch->SetSearch(mask.selM, mask.ssop ? true : ssopDefault);
    RefreshCells();
}

void VUVOpSelectionMaskDialog::GetSelectionMask(VUVSelectionMask* mask) {
    short kind = 0;
    uint8_t listOperator = 0;
    CPVariablesProvider none(nullptr, int16_t(0));
    CPVariablesProvider* variables = GetVariables();
    mLibelle->GetLibelle(&mask->libM, &listOperator, mask->libl, variables ? *variables : none);
    mask->libO = listOperator;
    mPiece->GetNumero(&kind, mask->pieMin, mask->pieMax);
    mask->pieM = kind;
    short direction = 1;
    double min = 0, max = 0;
    mMontant->GetMontant(&direction, &kind, &min, &max);
    mask->mntT = direction, mask->mntM = kind, mask->mntMin = min, mask->mntMax = max;
    mDate->GetDate(&kind, mask->datMin, mask->datMax);
    mask->datM = kind;
    mCheque->GetNumero(&kind, mask->chqMin, mask->chqMax);
    mask->chqM = kind;
    ReadIds(mModes, *mask, &VUVSelectionMask::mode);
    ReadIds(mCategories, *mask, &VUVSelectionMask::cate);
    ReadIds(mAffectations, *mask, &VUVSelectionMask::affe);
    ReadIds(mTiers, *mask, &VUVSelectionMask::tier);
    ReadIds(mAffaires, *mask, &VUVSelectionMask::affa);
    mMonths->GetMonths(mask->mois);
    mStatus->GetState(&mask->prev, &mask->enga, &mask->poin);
    mDatePointe->GetDate(&kind, mask->daPMin, mask->daPMax);
    mask->daPM = kind;
    mReleve->GetReleve(&kind, mask->relMin, mask->relMax);
    mask->relM = kind;
    ReadIds(mTauxTva, *mask, &VUVSelectionMask::tva);
    mMontantTva->GetMontant(&direction, &kind, &min, &max);
    mask->tvaT = direction, mask->tvaM = kind, mask->tvaMin = min, mask->tvaMax = max;
    short scope = 1;
    bool split = true;
    mSearch->GetSearch(&scope, &split);
    mask->selM = scope;
    mask->ssop = split;
}

void VUVOpSelectionMaskDialog::GetCustomSelection() {
    if (!mCustom) mCustom = std::make_unique<VUVSelectionMask>();
    GetSelectionMask(mCustom.get());
}

void VUVOpSelectionMaskDialog::SetCustomSelection() {
    if (!mCustom) return;
    SetSelectionMask(*mCustom, false);
    mCustom.reset();
}

void VUVOpSelectionMaskDialog::SetTitleName(const unsigned char* name) {
    Copy(name, mName, 255);
    if (name[0]) SetTitle(name);
}

void VUVOpSelectionMaskDialog::ChooseSelection(short id) {
    MaskSet* set = Typed(mSelections);
    VUVSelectionMask mask;
    if (!set || !set->ReadResource(id, &mask)) return;
    unsigned char name[256] = {0};
    mSelections.GetResourceName(id, name);
    Copy(name, mName, 255);
    SetSelectionMask(mask, false);
}

bool VUVOpSelectionMaskDialog::SaveSelection(unsigned char* name) {
    MaskSet* set = Typed(mSelections);
    if (!set) return false;
    unsigned char proposed[256] = {0}, answer[256] = {0};
    Copy(name && name[0] ? name : mName, proposed, 255);
    if (proposed[0] == 0) mSelections.GetNewResourceName(proposed);
    if (!CPAskDialog(kSelMaskStrings, kSelMaskNameIndex, proposed, answer) || answer[0] == 0) return false;
    VUVSelectionMask mask;
    GetSelectionMask(&mask);
    short id = 0;
    if (mSelections.ResourceExists(answer) && CPYesOrNotDialog(kSelMaskStrings, kSelMaskReplaceIndex)) {
        id = mSelections.GetResourceID(answer);
        set->SetResource(id, mask);
    } else {
        // Declined, the new selection takes a name of its own.
        mSelections.MakeUniqueName(answer);
        id = mSelections.GetUniqueID();
        set->AddResource(id, answer, mask, nullptr);
    }
    GetPopUp().SetValue(id);
    GetPopUp().SetDirty(false);
    SetTitleName(answer);
    if (name) Copy(answer, name, 255);
    return true;
}

void VUVOpSelectionMaskDialog::DeleteSelections() {
    unsigned char title[256] = {0};
    mSelections.GetResourceSetName(title);
    std::vector<short> ids;
    Point* where = nullptr;
    if (auto* group = dynamic_cast<VUVUserPreferences*>(gUserPrefs)) where = group->GetEnumerationPos();
    Point place{-1, -1};
    if (CPChooseResources(title, &mSelections, ids, false, where ? *where : place))
        for (short id : ids)
            if (id != 0 && mSelections.ResourceExists(id)) mSelections.RemoveResource(id);
    SetPopUpEntry(kSelMaskEntryCustom);
}

void VUVOpSelectionMaskDialog::PopUpChanged() {
    const short entry = GetPopUpEntry();
    if (entry == kSelMaskEntryCustom) {
        SetCustomSelection();
    } else if (entry == kSelMaskEntryDelete) {
        DeleteSelections();
    } else if (entry == kSelMaskEntryEmpty) {
        GetCustomSelection();
        ClearRows();
        SetPopUpEntry(kSelMaskEntryEmpty);
    } else {
        const short id = GetPopUp().GetValue();
        // Browsing saved selections keeps the user's own search to come back to.
        if (!mCustom) GetCustomSelection();
        ChooseSelection(id);
    }
    GetPopUp().SetDirty(false);
    RefreshCells();
}

bool VUVOpSelectionMaskDialog::EditSelectionMask(unsigned char* name, VUVSelectionMask& mask, bool scope,
                                                 bool split, bool ssopDefault) {
    CPStackDialogPos place(this, mPosition ? mPosition : OperationPosition(mOwnPlace));
    if (name && name[0]) {
        SetTitleName(name);
        if (mSelections.ResourceExists(name)) GetPopUp().SetValue(mSelections.GetResourceID(name));
        else SetPopUpEntry(kSelMaskEntryCustom);
    } else {
        SetPopUpEntry(kSelMaskEntryCustom);
    }
    GetPopUp().SetDirty(false);
    mSearch->SetAllowed(scope, split);
    SetSelectionMask(mask, ssopDefault);
    SelectRow(0);
    Show();
    for (;;) {
        short item = 0;
        const short row = GetSelectedRow();
        if (VUVSelectionMaskItem* edited = GetRow(row)) {
            item = edited->HandleItemsAction();
            InvalDetailRect(GetGraphicContext());
        } else {
            item = WaitForAction();
            if (item == kSelMaskPopUp || item == kSelMaskList) {
                const short before = GetPopUpEntry();
                HandleDefaultAction(item);
                if (item == kSelMaskPopUp && GetPopUpEntry() == before) continue;
            }
        }
        switch (item) {
        case kSelMaskOK:
            if (!IsValidDialog()) break;
            GetSelectionMask(&mask);
            if (name) Copy(mName, name, 255);
            return true;
        case kSelMaskCancel:
            return false;
        case kSelMaskSave:
            SaveSelection(name);
            break;
        case kSelMaskRename:
            if (name) {
                unsigned char answer[256] = {0};
                if (CPAskDialog(kSelMaskStrings, kSelMaskNameIndex, name, answer) && answer[0]) {
                    Copy(answer, name, 255);
                    SetTitleName(answer);
                }
            }
            break;
        case kSelMaskPopUp:
            PopUpChanged();
            break;
        case kSelMaskClearAll:
            GetCustomSelection();
            ClearRows();
            SetPopUpEntry(kSelMaskEntryEmpty);
            break;
        case kSelMaskList:
            break;
        default:
            if (item > 0 && GetRow(GetSelectedRow()) == nullptr && HandleDefaultAction(item)) return false;
            break;
        }
    }
}

VUVCompteSelectionMaskDialog::VUVCompteSelectionMaskDialog(VUVSelectionHandler& handler, CPResourceSet& selections,
                                                           bool rename, Point* position)
    : VUVOpSelectionMaskDialog(handler, selections, rename, position) {
    CreateRows(true);
}

VUVUserSelectionMaskDialog::VUVUserSelectionMaskDialog(VUVSelectionHandler& handler, CPResourceSet& selections,
                                                       bool rename, Point* position)
    : VUVOpSelectionMaskDialog(handler, selections, rename, position) {
    CreateRows(false);
}

bool VUVCompteSelectionDialog(VUVCompte* compte, unsigned char* name, VUVSelectionMask* mask, bool rename,
                              bool scope, bool split, bool ssopDefault) {
    if (!compte || !mask) return false;
    VUVCompteSelectionHandler handler(*compte);
    CPResourceSet* selections = handler.GetSelections();
    if (!selections) return false;
    VUVCompteSelectionMaskDialog dialog(handler, *selections, rename, nullptr);
    if (!dialog.GetDialog()) return false;
    return dialog.EditSelectionMask(name, *mask, scope, split, ssopDefault);
}

bool VUVUserSelectionDialog(VUVUserPreferences& group, unsigned char* name, VUVSelectionMask* mask, bool rename,
                            bool scope, bool split, bool ssopDefault) {
    if (!mask) return false;
    VUVUserSelectionHandler handler(&group);
    CPResourceSet* selections = handler.GetSelections();
    if (!selections) return false;
    VUVUserSelectionMaskDialog dialog(handler, *selections, rename, nullptr);
    if (!dialog.GetDialog()) return false;
    return dialog.EditSelectionMask(name, *mask, scope, split, ssopDefault);
}

bool VUVEditSelection(VUVCompteServices* compte, unsigned char* name, VUVSelectionMask& mask, bool rename,
                      bool scope, bool split, bool ssopDefault) {
    if (compte) {
        auto* account = dynamic_cast<VUVCompte*>(compte);
        return account && VUVCompteSelectionDialog(account, name, &mask, rename, scope, split, ssopDefault);
    }
    auto* group = dynamic_cast<VUVUserPreferences*>(gUserPrefs);
    return group && VUVUserSelectionDialog(*group, name, &mask, rename, scope, split, ssopDefault);
}
