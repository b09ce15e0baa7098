#include "register/VUVOpAutomatiqueDialog.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteVariables.h"
#include "core/CPArray.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "records/VUVUserServices.h"
#include "register/VUVEmpruntDialog.h"
#include "register/VUVEntryDialogItems.h"
#include "ui/CPFormulaChoosers.h"
#include "ui/CPResourceSetDialogItems.h"

#include <algorithm>

namespace {

constexpr short kMonthsMenu = 14, kRelativeStrings = 375;
// The relative months listed before January: before, of and after the date.
constexpr short kRelativeTexts[] = {1, 2, 4};

} // namespace

// ---- month combos

VUVMonthComboItem::VUVMonthComboItem(CPDialog* dialog, short textItem, short popUpItem, Point* chooserPosition)
    : CPDialogComboItem(dialog, textItem, popUpItem, kMonthsMenu, 0, chooserPosition, false) {
    for (short i = 2; i >= 0; --i) {
        unsigned char text[256];
        CPString(kRelativeStrings, kRelativeTexts[i]).GetString(text);
        InsertItem(0, text);
    }
}

VUVMonthComboItem::~VUVMonthComboItem() {
    // The months menu is left as it was loaded.
    for (int i = 0; i < 3; ++i) DeleteItem(1);
}

void VUVMonthComboItem::SetUp(short code) {
    SetCode(code);
    SetDirty(false);
}

void VUVMonthComboItem::SetCode(short code) {
    SetValue(PositionOf(code));
}

VUVOpAutoMonthComboItem::VUVOpAutoMonthComboItem(CPDialog* dialog, short textItem, short popUpItem, short code,
                                                 Point* chooserPosition)
    : VUVMonthComboItem(dialog, textItem, popUpItem, chooserPosition) {
    SetUp(code);
}

short VUVOpAutoMonthComboItem::PositionOf(short code) {
    if (code < 0) return short(std::max<short>(code, -3) + 4);
    if (code == 0) return 2;
    return short(std::min<short>(code, 12) + 3);
}

short VUVOpAutoMonthComboItem::CodeOf(short position) {
    return position <= 3 ? short(position - 4) : short(position - 3);
}

VUVCompteTelLibMonthItem::VUVCompteTelLibMonthItem(CPDialog* dialog, short textItem, short popUpItem, short code,
                                                   Point* chooserPosition)
    : VUVMonthComboItem(dialog, textItem, popUpItem, chooserPosition) {
    SetUp(code);
}

// ---- schedule items

VUVLimitDateItem::VUVLimitDateItem(CPDialog* dialog, short item, CPDate date, bool required)
    : CPDialogDateTextItem(dialog, item, date, true, false), mRequired(required) {}

void VUVLimitDateItem::SetRequired(bool required) {
    mRequired = required;
}

bool VUVLimitDateItem::IsValid(unsigned char* message) {
    if (!mRequired && TextIsBlank()) return true;
    SetNotEmpty(mRequired);
    return CPDialogDateTextItem::IsValid(message);
}

short VUVUnitEntry(TimeUnit unit) {
    return unit >= kTimeDays && unit <= kTimeYears ? short(unit - 2) : short(kTimeMonths - 2);
}

void VUVScheduleItems::UpdateDateLimit() {
    mDateLimit->SetDateMini(mHasDateLimit->GetValue() ? mNext->GetDate() : 0);
}

void VUVScheduleItems::DateLimitChanged() {
    const bool on = mHasDateLimit->GetValue();
    if (on) mDateLimit->SelectAllText();
    mDateLimit->SetRequired(on);
}

bool VUVScheduleItems::RunCalculator(PlacementEmprunt& placement, bool showCancel, CPDialogComboItem& depRec) {
    if (!VUVEmpruntPlacementDialog(&placement, showCancel)) return false;
    ApplyCalculator(placement, depRec);
    return true;
}

void VUVScheduleItems::ApplyCalculator(const PlacementEmprunt& placement, CPDialogComboItem& depRec) {
    mPeriode->SetLong(1);
    mUnit->SetValue(short(kTimeMonths - 2));
    mHasNbrLimit->SetValue(true);
    mNumberLimit->SetLong(VUVPlacementEmpruntMonths(placement));
    // Withdrawals bring money in; the other kinds take it out.
    depRec.SetValue(placement.type == 2 ? 2 : 1);
    VUVUserServices* group = VUVGetUserServices();
    unsigned char text[256];
    MacNumToStr(placement.resultat, text, group ? group->GetDecimals() : 2, group ? group->GetThousands() : false);
    mAmount->SetText(text);
}

// ---- the automatic operation dialog

namespace {

enum : short {
    kOK = 1, kName = 4, kTabs = 5, kNext = 7, kPeriode = 9, kUnit = 10, kFirstMonth = 12, kCreateBefore = 24,
    kBefore = 25, kBeforeUnit = 26, kConvert = 28, kHasDateLimit = 29, kDateLimit = 30, kHasNbrLimit = 31,
    kNumberLimit = 32, kNumber = 34, kLibelle = 37, kVariables = 38, kDepRecText = 39, kDepRecPopUp = 40,
    kAmount = 42, kFunctions = 43, kModeText = 45, kTargetText = 48, kCategorieText = 51, kMonthText = 54,
    kAffectationText = 57, kFictive = 59, kCalculator = 61, kTVAText = 63, kTiersText = 66, kAffaireText = 69,
    kSplits = 72, kNewSplit = 74,
};
constexpr short kDepRecMenu = 17;

// Tabs: the items of each, and the range validated on OK (the last tab has nothing to check).
struct TabRange {
    short first, last;
};
constexpr TabRange kTabRanges[] = {{6, 35}, {36, 60}, {62, 71}, {72, 73}};

class OpAutomatique : public CPDialog {
public:
    OpAutomatique(VUVCompte* compte, unsigned char* name, OperationAuto& record, CPArray& splitLines,
                  bool& hasPlacement, PlacementEmprunt& placement);
    bool Run();

private:
    std::unique_ptr<CPResourceSetComboItem> Combo(short text, CPResourceSet* set, short menu, short value);
    void TabChanged();
    void NewSplit();
    bool Validate();
    void Store();

    VUVCompte* mCompte;
    unsigned char* mName;
    OperationAuto& mRecord;
    CPArray& mSplitLines;
    bool& mHasPlacement;
    PlacementEmprunt& mPlacementOut;
    PlacementEmprunt mPlacement;
    bool mCalculated;
    Point mWhere{-1, -1};

    // The formulas of the label and the amount, over a blank operation of the account.
    Operation mBlank;
    OperationAuto mWorking;
    VUVOperationVariables mOpVariables;
    VUVOpAutoVariables mAutoVariables;
    VUVDicoVariables mDicoVariables;
    VUVOperationFunctions mOpFunctions;
    VUVOpAutoFunctions mAutoFunctions;

    std::unique_ptr<CPDialogTextItem> mNameItem, mLibelle;
    std::unique_ptr<CPDialogTabItem> mTabs;
    std::unique_ptr<VUVScheduleItems> mSchedule;
    std::unique_ptr<CPDialogCheckBox> mCreateBefore, mConvert, mFictive;
    std::unique_ptr<CPDialogMinMaxLongTextItem> mBefore, mNumber;
    std::unique_ptr<CPDialogPopUpItem> mBeforeUnit;
    std::unique_ptr<VUVVariablesButtonItem> mVariablesButton;
    // The label's selected text, the name of a dictionary entry made from the chooser.
    unsigned char mVariableName[256] = {0};
    std::unique_ptr<CPFunctionButtonItem> mFunctionsButton;
    std::unique_ptr<CPDialogComboItem> mDepRec;
    std::unique_ptr<CPResourceSetComboItem> mMode, mTarget, mCategorie, mAffectation, mTVA, mTiers, mAffaire;
    std::unique_ptr<VUVOpAutoMonthComboItem> mMonth;
    std::unique_ptr<CPResourceSetListItem> mSplits;
    short mTab = 1;
};

OpAutomatique::OpAutomatique(VUVCompte* compte, unsigned char* name, OperationAuto& record, CPArray& splitLines,
                             bool& hasPlacement, PlacementEmprunt& placement)
    : CPDialog(1002), mCompte(compte), mName(name), mRecord(record), mSplitLines(splitLines),
      mHasPlacement(hasPlacement), mPlacementOut(placement), mPlacement(placement), mCalculated(hasPlacement),
      mWorking(record), mOpVariables(compte, &mBlank), mAutoVariables(compte, &mOpVariables, &mWorking),
      mDicoVariables(compte, &mAutoVariables), mOpFunctions(compte, &mBlank),
      mAutoFunctions(compte, &mOpFunctions, &mWorking) {
    if (!GetDialog()) return;
    mNameItem = std::make_unique<CPDialogTextItem>(this, kName, name, true, short(255));
    mTabs = std::make_unique<CPDialogTabItem>(this, kTabs);
    for (short tab = 1; tab <= 4; ++tab) mTabs->SetTabItems(tab, kTabRanges[tab - 1].first, kTabRanges[tab - 1].last);

    mSchedule = std::make_unique<VUVScheduleItems>(
        this,
        VUVScheduleItemNumbers{kNext, kPeriode, kUnit, kFirstMonth, kHasDateLimit, kDateLimit, kHasNbrLimit,
                               kNumberLimit, kAmount},
        record);
    mCreateBefore = std::make_unique<CPDialogCheckBox>(this, kCreateBefore, bool(record.createBefore));
    mBefore = std::make_unique<CPDialogMinMaxLongTextItem>(this, kBefore, long(record.before), 1, 32000, false);
    mBeforeUnit = std::make_unique<CPDialogPopUpItem>(this, kBeforeUnit, 19, VUVUnitEntry(record.beforeUnit));
    mConvert = std::make_unique<CPDialogCheckBox>(this, kConvert, !record.doNotConvert);
    mNumber = std::make_unique<CPDialogMinMaxLongTextItem>(this, kNumber, long(record.number), 0, 32000, false);

    mLibelle = std::make_unique<CPDialogTextItem>(this, kLibelle, record.libelle, false, short(255));
    mVariablesButton = std::make_unique<VUVVariablesButtonItem>(
        this, kVariables, kLibelle, &mDicoVariables, compte ? compte->GetDico() : nullptr, mVariableName, &mWhere);
    mDepRec = std::make_unique<VUVDepRecComboItem>(this, kDepRecText, kDepRecPopUp, kDepRecMenu,
                                                  short(record.debCred + 1), &mWhere, false);
    mFunctionsButton = std::make_unique<CPFunctionButtonItem>(this, kFunctions, kAmount, &mAutoFunctions, &mWhere);
    mMode = Combo(kModeText, compte ? compte->GetModes() : nullptr, 15, record.mode);
    mTarget = Combo(kTargetText, compte ? compte->GetTargets() : nullptr, 55, record.virement);
    mCategorie = Combo(kCategorieText, compte ? compte->GetCategories() : nullptr, 16, record.categorie);
    mMonth = std::make_unique<VUVOpAutoMonthComboItem>(this, kMonthText, short(kMonthText + 1), record.mois, &mWhere);
    mAffectation = Combo(kAffectationText, compte ? compte->GetAffectations() : nullptr, 70, record.affectation);
    mFictive = std::make_unique<CPDialogCheckBox>(this, kFictive, bool(record.fictive));

    mTVA = Combo(kTVAText, compte ? compte->GetTVAs() : nullptr, 13, record.tva);
    mTiers = Combo(kTiersText, compte ? compte->GetTiers() : nullptr, 58, record.tiers);
    mAffaire = Combo(kAffaireText, compte ? compte->GetAffaires() : nullptr, 59, record.affaire);

    mSplits = std::make_unique<CPResourceSetListItem>(this, compte ? compte->GetSousOpPredefinies() : nullptr, false,
                                                      nullptr, kSplits, true);
    mSplits->EnableMarks(true);
    mSplits->SetSelectionMode(-128);
    CPArray_T<short> ids;
    for (uint32_t i = 1; i <= splitLines.GetNumItems(); ++i) {
        short id = 0;
        splitLines.GetArrayItem(i, &id);
        ids.AddItem(&id);
    }
    mSplits->SetSelection(ids);

    mTabs->SetValue(1);
    mTabs->TabChanged(1);
    mSchedule->DateLimitChanged();
}

std::unique_ptr<CPResourceSetComboItem> OpAutomatique::Combo(short text, CPResourceSet* set, short menu,
                                                             short value) {
    return std::make_unique<CPResourceSetComboItem>(this, text, short(text + 1), menu, set, value, true, true, true,
                                                    true, &mWhere, false);
}

void OpAutomatique::TabChanged() {
    mTab = mTabs->GetValue();
    switch (mTab) {
    case 1: mSchedule->Next().SelectAllText(); break;
    case 2: mLibelle->SelectAllText(); break;
    case 3: SetFocusItem(kTVAText); break;
    default: mNameItem->SelectAllText(); break;
    }
}

void OpAutomatique::NewSplit() {
    if (!mCompte) return;
    CPResourceSet* set = mCompte->GetSousOpPredefinies();
    unsigned char name[256];
    set->GetNewResourceName(name);
    short id = 0, position = 0;
    set->AddNewResource(&id, name, &position);
}

bool OpAutomatique::Validate() {
    for (short tab = 1; tab <= 3; ++tab) {
        if (IsValidDialog(kTabRanges[tab - 1].first, kTabRanges[tab - 1].last)) continue;
        // The wrong value is brought to the front, selected to be typed over.
        mTabs->SetValue(tab);
        mTabs->TabChanged(tab);
        mTab = tab;
        for (short i = kTabRanges[tab - 1].first; i <= kTabRanges[tab - 1].last; ++i) {
            CPDialogItem* o = GetDialogItem(i);
            unsigned char message[256] = {0};
            if (!o || o->IsValid(message)) continue;
            if (IsEditText(i)) CPDialogTextItem(this, i).SelectAllText();
            break;
        }
        return false;
    }
    return true;
}

void OpAutomatique::Store() {
    OperationAuto& r = mRecord;
    mNameItem->GetText(mName);
    mSchedule->Store(r);
    r.createBefore = mCreateBefore->GetValue();
    r.before = int16_t(mBefore->GetLong());
    r.beforeUnit = TimeUnit(mBeforeUnit->GetValue() + 2);
    r.doNotConvert = !mConvert->GetValue();
    r.number = int16_t(mNumber->GetLong());
    r.debCred = MontantType(mDepRec->GetValue() - 1);
    r.fictive = mFictive->GetValue();
    mLibelle->GetText(r.libelle);
    r.mode = mMode->GetValue();
    r.virement = mTarget->GetValue();
    r.categorie = mCategorie->GetValue();
    r.affectation = mAffectation->GetValue();
    r.tva = mTVA->GetValue();
    r.affaire = mAffaire->GetValue();
    r.tiers = mTiers->GetValue();
    r.mois = mMonth->GetCode();
    CPArray_T<short> ids;
    mSplits->GetSelection(ids);
    mSplitLines.Clear();
    for (uint32_t i = 1; i <= ids.GetNumItems(); ++i) {
        short id = 0;
        ids.GetArrayItem(i, &id);
        mSplitLines.AddItem(&id);
    }
    if (mCalculated) {
        mHasPlacement = true;
        mPlacementOut = mPlacement;
    }
}

bool OpAutomatique::Run() {
    if (!GetDialog()) return false;
    Show();
    for (;;) {
        mSchedule->UpdateDateLimit();
        SetItemEnable(kConvert, mCreateBefore->GetValue());
        ShowHideItem(kCalculator, mTab == 2);
        ShowHideItem(kNewSplit, mTab == 4);
        const short item = WaitForAction();
        switch (item) {
        case kOK:
            if (!Validate()) break;
            Store();
            Hide();
            return true;
        case kHasDateLimit:
            HandleDefaultAction(item);
            mSchedule->DateLimitChanged();
            break;
        case kTabs:
            HandleDefaultAction(item);
            TabChanged();
            break;
        case kVariables:
            mLibelle->GetSelectedText(mVariableName);
            HandleDefaultAction(item);
            break;
        case kCreateBefore:
            HandleDefaultAction(item);
            if (mCreateBefore->GetValue()) mBefore->SelectAllText();
            break;
        case kCalculator:
            // Opened from here the calculator has no Cancel.
            if (mSchedule->RunCalculator(mPlacement, false, *mDepRec)) mCalculated = true;
            break;
        case kNewSplit: NewSplit(); break;
        default:
            if (item == GetCancelItem()) {
                Hide();
                return false;
            }
            HandleDefaultAction(item);
            break;
        }
    }
}

} // namespace

bool VUVCompteOpAutomatiqueDialog(VUVCompteServices* compte, unsigned char* name, OperationAuto& record,
                                  CPArray& splitLines, bool& hasPlacement, PlacementEmprunt& placement) {
    OpAutomatique dialog(dynamic_cast<VUVCompte*>(compte), name, record, splitLines, hasPlacement, placement);
    return dialog.Run();
}
