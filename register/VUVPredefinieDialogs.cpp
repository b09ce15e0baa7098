#include "register/VUVPredefinieDialogs.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "records/VUVCompteReferenceSets.h"
#include "records/VUVOperationAutoSets.h"
#include "register/VUVEntryDialogs.h"

#include <cstring>
#include <functional>

namespace {

constexpr short kSideMenu = 17, kStatusMenu = 21, kModesMenu = 15, kVirementsMenu = 55, kCategoriesMenu = 16,
                kMonthsMenu = 14, kAffectationsMenu = 70, kTVAMenu = 13, kTiersMenu = 58, kAffairesMenu = 59;
constexpr short kTextMax = 255;

Point* EnumerationPos() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? group->GetEnumerationPos() : nullptr;
}

void CopyText(const unsigned char* from, unsigned char* to) {
    std::memcpy(to, from, size_t(from[0]) + 1);
}

CPArray_T<short> Ids(const CPArray& list) {
    CPArray_T<short> ids;
    for (uint32_t n = 1; n <= list.GetNumItems(); ++n) {
        short id = 0;
        list.GetArrayItem(n, &id);
        ids.AddItem(id);
    }
    return ids;
}

std::unique_ptr<CPResourceSetComboItem> Combo(CPDialog* dialog, short text, short popUp, short menu,
                                              CPResourceSet* set) {
    return std::make_unique<CPResourceSetComboItem>(dialog, text, popUp, menu, set, 0, true, true, true, false,
                                                    EnumerationPos(), true);
}

// Shows the dialog and hands it each item hit until one ends it; true when confirmed.
bool RunEditor(CPDialog& dialog, const std::function<bool(short, bool*)>& handle) {
    dialog.Show();
    for (;;) {
        bool confirmed = false;
        if (!handle(dialog.WaitForAction(), &confirmed)) continue;
        dialog.Hide();
        return confirmed;
    }
}

// A fixed or own box shows its field when checked and its placeholder otherwise.
void ShowEither(CPDialog& dialog, bool checked, std::initializer_list<short> field, short holder) {
    for (short item : field) dialog.ShowHideItem(item, checked);
    if (holder) dialog.ShowHideItem(holder, !checked);
}

} // namespace

// ---------------------------------------------------------------------------------
// The predefined operation editor

VUVOpPredefinieDialog::VUVOpPredefinieDialog(VUVCompte& compte, Point* position)
    : CPDialog(kOpPredDialogId, CPUpdateFilter),
      mCompte(compte),
      mPosition(position ? position : &mOwnPosition),
      mOperation(&compte, false),
      mName(this, kOpPredName, nullptr, true, true, kTextMax),
      mTabs(this, kOpPredTabs),
      mLibelle(this, kOpPredLibelle, nullptr, true, kTextMax),
      mFixedDate(this, kOpPredFixedDate, false),
      mDate(this, kOpPredDate),
      mSide(this, kOpPredSide, kOpPredSidePopUp, kSideMenu, 1, nullptr, true),
      mStatus(this, kOpPredStatus, kOpPredStatusPopUp, kStatusMenu, 2, nullptr, true),
      mFixedMontant(this, kOpPredFixedMontant, false),
      mMontant(this, kOpPredMontant, nullptr, true, kTextMax),
      mFictive(this, kOpPredFictive, false),
      mMois(this, kOpPredMois, kOpPredMoisPopUp, kMonthsMenu, kMonthCurrent, nullptr, true) {
    mFunctions = std::make_unique<VUVOperationFunctions>(&mCompte, &mOperation);
    mOpVariables = std::make_unique<VUVOperationVariables>(&mCompte, &mOperation);
    mVariables = std::make_unique<VUVDicoVariables>(&mCompte, mOpVariables.get());
    mVariablesButton = std::make_unique<VUVVariablesButtonItem>(this, kOpPredVariables, kOpPredLibelle,
                                                                mVariables.get(), mCompte.GetDico(), mNameBuffer,
                                                                mPosition);
    mFunctionsButton = std::make_unique<CPFunctionButtonItem>(this, kOpPredFunctions, kOpPredMontant,
                                                              mFunctions.get(), mPosition);
    mMode = Combo(this, kOpPredMode, kOpPredModePopUp, kModesMenu, mCompte.GetModes());
    mVirement = Combo(this, kOpPredVirement, kOpPredVirementPopUp, kVirementsMenu, mCompte.GetTargets());
    mCategorie = Combo(this, kOpPredCategorie, kOpPredCategoriePopUp, kCategoriesMenu, mCompte.GetCategories());
    mAffectation =
        Combo(this, kOpPredAffectation, kOpPredAffectationPopUp, kAffectationsMenu, mCompte.GetAffectations());
    mTVA = Combo(this, kOpPredTVA, kOpPredTVAPopUp, kTVAMenu, mCompte.GetTVAs());
    mTiers = Combo(this, kOpPredTiers, kOpPredTiersPopUp, kTiersMenu, mCompte.GetTiers());
    mAffaire = Combo(this, kOpPredAffaire, kOpPredAffairePopUp, kAffairesMenu, mCompte.GetAffaires());
    mSousOps = std::make_unique<CPResourceSetListItem>(this, mCompte.GetSousOpPredefinies(), false, nullptr,
                                                       kOpPredSousOps, false);
    mSousOps->SetSelectionMode(0);
    mSousOps->EnableMarks(true);
    mTabs.SetTabItems(1, 6, 38);
    mTabs.SetTabItems(2, 39, 48);
    mTabs.SetTabItems(3, 49, 50);
    mTabs.SetValue(1);
}

VUVOpPredefinieDialog::~VUVOpPredefinieDialog() = default;

void VUVOpPredefinieDialog::SetOpPredefinie(const unsigned char* name, const OpPredefinie& r,
                                            const CPArray& splitIds) {
    mName.SetText(name);
    mLibelle.SetText(r.libelle);
    mFixedDate.SetValue(!r.askForDate);
    mDate.SetDate(r.date ? r.date : CPGetDate());
    mSide.SetValue(short(r.debCred + 1));
    mStatus.SetValue(short(r.status + 1));
    mFixedMontant.SetValue(!r.askForMontant);
    mMontant.SetText(r.montant);
    mFictive.SetValue(r.fictive != 0);
    mMode->SetValue(r.mode);
    mVirement->SetValue(r.virement);
    mCategorie->SetValue(r.categorie);
    mMois.SetValue(r.mois);
    mAffectation->SetValue(r.affectation);
    mTVA->SetValue(r.tva);
    mTiers->SetValue(r.tiers);
    mAffaire->SetValue(r.affaire);
    CPArray_T<short> ids = Ids(splitIds);
    mSousOps->SetSelection(ids);
    mName.SelectAllText();
    UpdateItems();
}

void VUVOpPredefinieDialog::UpdateItems() {
    const short tab = mTabs.GetCurrentTab();
    ShowHideItem(kOpPredNewSousOp, tab == 3);
    if (tab != 1) return;
    const bool fixedDate = mFixedDate.GetValue();
    ShowEither(*this, fixedDate, {kOpPredDate}, kOpPredDateHolder);
    mDate.SetNotEmpty(fixedDate);
    const bool fixed = mFixedMontant.GetValue(), fictive = mFictive.GetValue();
    ShowHideItem(kOpPredMontant, fixed && !fictive);
    ShowHideItem(kOpPredNoMontant, fixed && fictive);
    ShowHideItem(kOpPredMontantHolder, !fixed);
    mMontant.SetNotEmpty(fixed && !fictive);
    SetItemEnable(kOpPredFictive, fixed);
    SetItemEnable(kOpPredFunctions, fixed);
}

bool VUVOpPredefinieDialog::Validate(unsigned char* name, OpPredefinie& r, CPArray& splitIds) {
    UpdateItems();
    // A hidden field is checked only when its box asks for it.
    if (!IsValidDialog(kOpPredName, kOpPredName)) return false;
    if (!IsValidDialog(6, 38)) {
        if (mTabs.GetCurrentTab() != 1) mTabs.SetValue(1);
        UpdateItems();
        return false;
    }
    if (!IsValidDialog(39, 48)) {
        if (mTabs.GetCurrentTab() != 2) mTabs.SetValue(2);
        UpdateItems();
        return false;
    }
    mName.GetText(name);
    mLibelle.GetText(r.libelle);
    r.debCred = MontantType(mSide.GetValue() - 1);
    r.askForMontant = !mFixedMontant.GetValue();
    mMontant.GetText(r.montant);
    r.fictive = mFictive.GetValue();
    r.askForDate = !mFixedDate.GetValue();
    r.date = mFixedDate.GetValue() ? uint32_t(mDate.GetDate()) : r.date;
    r.status = OpStatus(mStatus.GetValue() - 1);
    r.mode = mMode->GetValue();
    r.virement = mVirement->GetValue();
    r.categorie = mCategorie->GetValue();
    r.mois = mMois.GetValue();
    r.affectation = mAffectation->GetValue();
    r.affaire = mAffaire->GetValue();
    r.tva = mTVA->GetValue();
    r.tiers = mTiers->GetValue();
    // A template without cash movement carries a zero amount, whatever was typed.
    if (r.fictive) {
        VUVUserPreferences* group = VUVGetUserPreferences();
        MacNumToStr(0, r.montant, group ? group->GetDecimals() : 2, group ? group->GetThousands() : true);
    }
    CPArray_T<short> ids;
    mSousOps->GetSelection(ids);
    splitIds.Clear();
    for (uint32_t n = 1; n <= ids.GetNumItems(); ++n) {
        short id = 0;
        ids.GetArrayItem(n, id);
        splitIds.AddItem(&id);
    }
    return true;
}

bool VUVOpPredefinieDialog::HandleItem(short item, bool* confirmed) {
    *confirmed = false;
    switch (item) {
    case kOpPredTabs:
        HandleDefaultAction(item);
        switch (mTabs.GetCurrentTab()) {
        case 1: mLibelle.SelectAllText(); break;
        case 2: SetFocusItem(kOpPredTVA); break;
        default: mName.SelectAllText(); break;
        }
        UpdateItems();
        return false;
    case kOpPredVariables:
        // A new dictionary entry made in the chooser is named after the selected text.
        mLibelle.GetSelectedText(mNameBuffer);
        HandleDefaultAction(item);
        return false;
    case kOpPredNewSousOp: {
        CPResourceSet* set = mCompte.GetSousOpPredefinies();
        unsigned char name[256];
        set->GetNewResourceName(name);
        short id = 0, position = 0;
        set->AddNewResource(&id, name, &position);
        return false;
    }
    case kOpPredOK:
        if (!Validate(mValidatedName, mValidated, mValidatedIds)) return false;
        *confirmed = true;
        return true;
    default: {
        const bool ends = HandleDefaultAction(item);
        UpdateItems();
        return ends && item != kOpPredOK;
    }
    }
}

bool VUVOpPredefinieDialog::Run(unsigned char* name, OpPredefinie& record, CPArray& splitIds) {
    CPStackDialogPos place(this, mPosition);
    mValidated = record;
    mValidatedIds.Clear();
    SetOpPredefinie(name, record, splitIds);
    if (!RunEditor(*this, [this](short item, bool* confirmed) { return HandleItem(item, confirmed); }))
        return false;
    CopyText(mValidatedName, name);
    record = mValidated;
    splitIds.Clear();
    for (uint32_t n = 1; n <= mValidatedIds.GetNumItems(); ++n) {
        short id = 0;
        mValidatedIds.GetArrayItem(n, id);
        splitIds.AddItem(&id);
    }
    return true;
}

// ---------------------------------------------------------------------------------
// The predefined split editor

VUVSsOpPredefinieDialog::VUVSsOpPredefinieDialog(VUVCompte& compte, Point* position)
    : CPDialog(kSsOpPredDialogId, CPUpdateFilter),
      mCompte(compte),
      mPosition(position ? position : &mOwnPosition),
      mOperation(&compte, false),
      mName(this, kSsOpPredName, nullptr, true, true, kTextMax),
      mTabs(this, kSsOpPredTabs),
      mLibelle(this, kSsOpPredLibelle, nullptr, true, kTextMax),
      mFixedSide(this, kSsOpPredFixedSide, false),
      mSide(this, kSsOpPredSide, kSsOpPredSidePopUp, kSideMenu, 1, nullptr, true),
      mMois(this, kSsOpPredMois, kSsOpPredMoisPopUp, kMonthsMenu, kMonthCurrent, nullptr, true),
      mFixedMontant(this, kSsOpPredFixedMontant, false),
      mMontant(this, kSsOpPredMontant, nullptr, true, kTextMax),
      mOwnCategorie(this, kSsOpPredOwnCategorie, false),
      mOwnAffectation(this, kSsOpPredOwnAffectation, false),
      mOwnTVA(this, kSsOpPredOwnTVA, false),
      mOwnTiers(this, kSsOpPredOwnTiers, false),
      mOwnAffaire(this, kSsOpPredOwnAffaire, false) {
    mSousOp = SousOperation(mOperation);
    mOpFunctions = std::make_unique<VUVOperationFunctions>(&mCompte, &mOperation);
    mFunctions = std::make_unique<VUVSsOperationFunctions>(mOpFunctions.get(), &mOperation, &mSousOp, 0.0);
    mOpVariables = std::make_unique<VUVOperationVariables>(&mCompte, &mOperation);
    mSsOpVariables = std::make_unique<VUVSsOperationVariables>(mOpVariables.get(), &mOperation, &mSousOp);
    mVariables = std::make_unique<VUVDicoVariables>(&mCompte, mSsOpVariables.get());
    mVariablesButton = std::make_unique<VUVVariablesButtonItem>(this, kSsOpPredVariables, kSsOpPredLibelle,
                                                                mVariables.get(), mCompte.GetDico(), mNameBuffer,
                                                                mPosition);
    mFunctionsButton = std::make_unique<CPFunctionButtonItem>(this, kSsOpPredFunctions, kSsOpPredMontant,
                                                              mFunctions.get(), mPosition);
    mCategorie =
        Combo(this, kSsOpPredCategorie, kSsOpPredCategoriePopUp, kCategoriesMenu, mCompte.GetCategories());
    mAffectation = Combo(this, kSsOpPredAffectation, kSsOpPredAffectationPopUp, kAffectationsMenu,
                         mCompte.GetAffectations());
    mTVA = Combo(this, kSsOpPredTVA, kSsOpPredTVAPopUp, kTVAMenu, mCompte.GetTVAs());
    mTiers = Combo(this, kSsOpPredTiers, kSsOpPredTiersPopUp, kTiersMenu, mCompte.GetTiers());
    mAffaire = Combo(this, kSsOpPredAffaire, kSsOpPredAffairePopUp, kAffairesMenu, mCompte.GetAffaires());
    mTabs.SetTabItems(1, 6, 28);
    mTabs.SetTabItems(2, 29, 41);
    mTabs.SetValue(1);
}

VUVSsOpPredefinieDialog::~VUVSsOpPredefinieDialog() = default;

CPDialogCheckBox& VUVSsOpPredefinieDialog::GetOwnItem(short box) {
    switch (box) {
    case kSsOpPredOwnAffectation: return mOwnAffectation;
    case kSsOpPredOwnTVA: return mOwnTVA;
    case kSsOpPredOwnTiers: return mOwnTiers;
    case kSsOpPredOwnAffaire: return mOwnAffaire;
    default: return mOwnCategorie;
    }
}

void VUVSsOpPredefinieDialog::SetSousOpPredefinie(const unsigned char* name, const SousOpPredefinie& r) {
    mName.SetText(name);
    mLibelle.SetText(r.libelle);
    mFixedSide.SetValue(r.debCred != 2);
    mSide.SetValue(short(r.debCred == 2 ? 1 : r.debCred + 1));
    mMois.SetValue(r.mois);
    mFixedMontant.SetValue(!r.askForMontant);
    mMontant.SetText(r.montant);
    mOwnCategorie.SetValue(!r.opCategorie);
    mCategorie->SetValue(r.categorie);
    mOwnAffectation.SetValue(!r.opAffectation);
    mAffectation->SetValue(r.affectation);
    mOwnTVA.SetValue(!r.opTva);
    mTVA->SetValue(r.tva);
    mOwnTiers.SetValue(!r.opTiers);
    mTiers->SetValue(r.tiers);
    mOwnAffaire.SetValue(!r.opAffaire);
    mAffaire->SetValue(r.affaire);
    mName.SelectAllText();
    UpdateItems();
}

void VUVSsOpPredefinieDialog::UpdateItems() {
    const short tab = mTabs.GetCurrentTab();
    if (tab == 1) {
        ShowEither(*this, mFixedSide.GetValue(), {kSsOpPredSide, kSsOpPredSidePopUp}, kSsOpPredSideHolder);
        ShowEither(*this, mFixedMontant.GetValue(), {kSsOpPredMontant}, kSsOpPredMontantHolder);
        ShowEither(*this, mOwnCategorie.GetValue(), {kSsOpPredCategorie, kSsOpPredCategoriePopUp},
                   kSsOpPredCategorieHolder);
        ShowEither(*this, mOwnAffectation.GetValue(), {kSsOpPredAffectation, kSsOpPredAffectationPopUp},
                   kSsOpPredAffectationHolder);
        SetItemEnable(kSsOpPredFunctions, mFixedMontant.GetValue());
        mMontant.SetNotEmpty(mFixedMontant.GetValue());
    } else {
        ShowEither(*this, mOwnTVA.GetValue(), {kSsOpPredTVA, kSsOpPredTVAPopUp}, kSsOpPredTVAHolder);
        ShowEither(*this, mOwnTiers.GetValue(), {kSsOpPredTiers, kSsOpPredTiersPopUp}, kSsOpPredTiersHolder);
        ShowEither(*this, mOwnAffaire.GetValue(), {kSsOpPredAffaire, kSsOpPredAffairePopUp}, kSsOpPredAffaireHolder);
    }
}

bool VUVSsOpPredefinieDialog::Validate(unsigned char* name, SousOpPredefinie& r) {
    UpdateItems();
    if (!IsValidDialog(kSsOpPredName, kSsOpPredName)) return false;
    if (!IsValidDialog(6, 28)) {
        if (mTabs.GetCurrentTab() != 1) mTabs.SetValue(1);
        UpdateItems();
        return false;
    }
    mName.GetText(name);
    mLibelle.GetText(r.libelle);
    mMontant.GetText(r.montant);
    r.debCred = MontantType(mFixedSide.GetValue() ? mSide.GetValue() - 1 : 2);
    r.askForMontant = !mFixedMontant.GetValue();
    r.opCategorie = !mOwnCategorie.GetValue();
    r.opAffectation = !mOwnAffectation.GetValue();
    r.opTva = !mOwnTVA.GetValue();
    r.opTiers = !mOwnTiers.GetValue();
    r.opAffaire = !mOwnAffaire.GetValue();
    r.categorie = mCategorie->GetValue();
    r.affectation = mAffectation->GetValue();
    r.tva = mTVA->GetValue();
    r.tiers = mTiers->GetValue();
    r.affaire = mAffaire->GetValue();
    r.mois = mMois.GetValue();
    return true;
}

bool VUVSsOpPredefinieDialog::HandleItem(short item, bool* confirmed) {
    *confirmed = false;
    // A click on a placeholder is a click on its box.
    switch (item) {
    case kSsOpPredCategorieHolder: item = kSsOpPredOwnCategorie; break;
    case kSsOpPredAffectationHolder: item = kSsOpPredOwnAffectation; break;
    case kSsOpPredTVAHolder: item = kSsOpPredOwnTVA; break;
    case kSsOpPredTiersHolder: item = kSsOpPredOwnTiers; break;
    case kSsOpPredAffaireHolder: item = kSsOpPredOwnAffaire; break;
    default: break;
    }
    switch (item) {
    case kSsOpPredOwnCategorie:
    case kSsOpPredOwnAffectation:
    case kSsOpPredOwnTVA:
    case kSsOpPredOwnTiers:
    case kSsOpPredOwnAffaire: {
        CPDialogCheckBox& box = GetOwnItem(item);
        box.HandleMouseDown();
        UpdateItems();
        if (box.GetValue() && (item == kSsOpPredOwnTVA || item == kSsOpPredOwnTiers || item == kSsOpPredOwnAffaire))
            SetFocusItem(short(item + 2));
        return false;
    }
    case kSsOpPredVariables:
        mLibelle.GetSelectedText(mNameBuffer);
        HandleDefaultAction(item);
        return false;
    case kSsOpPredTabs:
        HandleDefaultAction(item);
        UpdateItems();
        if (mTabs.GetCurrentTab() == 1) {
            mLibelle.SelectAllText();
        } else {
            bool focused = false;
            for (short box : {kSsOpPredOwnTVA, kSsOpPredOwnTiers, kSsOpPredOwnAffaire})
                if (!focused && GetOwnItem(box).GetValue()) focused = SetFocusItem(short(box + 2));
            if (!focused) mName.SelectAllText();
        }
        return false;
    case kSsOpPredOK:
        if (!Validate(mValidatedName, mValidated)) return false;
        *confirmed = true;
        return true;
    default: {
        const bool ends = HandleDefaultAction(item);
        UpdateItems();
        return ends;
    }
    }
}

bool VUVSsOpPredefinieDialog::Run(unsigned char* name, SousOpPredefinie& record) {
    CPStackDialogPos place(this, mPosition);
    mValidated = record;
    SetSousOpPredefinie(name, record);
    if (!RunEditor(*this, [this](short item, bool* confirmed) { return HandleItem(item, confirmed); }))
        return false;
    CopyText(mValidatedName, name);
    record = mValidated;
    return true;
}

// ---------------------------------------------------------------------------------
// As the record sets call them

bool VUVCompteOpPredefinieDialog(VUVCompteServices* services, unsigned char* name, OpPredefinie& record,
                                 CPArray& splitLines) {
    // The editors need the account's own tables: other services have nothing to edit.
    auto* compte = dynamic_cast<VUVCompte*>(services);
    if (!compte) return false;
    VUVOpPredefinieDialog dialog(*compte, EnumerationPos());
    return dialog.Run(name, record, splitLines);
}

bool VUVCompteSousOpPredefinieDialog(VUVCompteServices* services, unsigned char* name, SousOpPredefinie& record) {
    auto* compte = dynamic_cast<VUVCompte*>(services);
    if (!compte) return false;
    VUVSsOpPredefinieDialog dialog(*compte, EnumerationPos());
    return dialog.Run(name, record);
}
