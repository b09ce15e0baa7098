#include "register/VUVSousOperationDialog.h"

#include "account/VUVCompte.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserPreferences.h"
#include "records/TVA.h"
#include "records/VUVCompteListPrefs.h"
#include "records/VUVOperationAutoSets.h"
#include "records/VUVCompteReferenceSets.h"
#include "register/VUVRecordChoosers.h"
#include "ui/CPDialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr short kSideMenu = 17, kTVAMenu = 13, kCategoriesMenu = 16, kMonthsMenu = 14, kAffectationsMenu = 70,
                kTiersMenu = 58, kAffairesMenu = 59, kPredefiniesMenu = 27;
constexpr short kLibelleMax = 99, kFormulaMax = 255;
constexpr unsigned char kVariableOpen = 0xC7, kVariableClose = 0xC8;
// String list 351 item 22: the amount does not evaluate while the VAT is computed.
constexpr short kCompteAlertsList = 351, kTVAAmountError = 22;
// String list 353 item 4: the amount of a predefined split that asks for it.
constexpr short kComptePromptsList = 353, kAskMontantPrompt = 4;

short Decimals() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? group->GetDecimals() : 2;
}

bool Thousands() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? group->GetThousands() : true;
}

void Format(double value, unsigned char* text) {
    MacNumToStr(value, text, Decimals(), Thousands());
}

// Amounts beyond this are refused: cents stay exact in a double well past it.
constexpr double kMontantMax = 999999999999.99;
constexpr short kMontantMaxAlert = 70; // string list 351

// The month a relative code gives for an operation's month.
short RelativeMonth(short code, short opMonth) {
    switch (code) {
    case kMonthCurrent: return opMonth;
    case kMonthNext: return short(opMonth % 12 + 1);
    case kMonthPrevious: return short(opMonth == 1 ? 12 : opMonth - 1);
    default: return code;
    }
}

} // namespace

VUVCompteSsOperationDialog::VUVCompteSsOperationDialog(VUVCompte& compte, Point* position)
    : CPDialog(kSsOpDialogId, CPUpdateFilter),
      mCompte(compte),
      mPosition(position ? position : &mOwnPosition),
      mPredButton(this, kSsOpPredefinie),
      mLibelle(this, this, kSsOpLibelle, nullptr, true, kLibelleMax, &compte),
      mSide(this, kSsOpSide, kSsOpSidePopUp, kSideMenu, kSideDebit, nullptr, true),
      mMontant(this, kSsOpMontant, nullptr, true, kFormulaMax),
      mResteButton(this, kSsOpReste),
      mMontantTVA(this, kSsOpMontantTVA, nullptr, true, kFormulaMax),
      mHorsTaxes(this, kSsOpHorsTaxes, false),
      mMois(this, kSsOpMois, kSsOpMoisPopUp, kMonthsMenu, 1, nullptr, true) {
    mTVA = std::make_unique<CPResourceSetComboItem>(this, kSsOpTVA, kSsOpTVAPopUp, kTVAMenu, mCompte.GetTVAs(), 0,
                                                    true, true, true, false, nullptr, true);
    mCategorie = std::make_unique<CPResourceSetComboItem>(this, kSsOpCategorie, kSsOpCategoriePopUp, kCategoriesMenu,
                                                          mCompte.GetCategories(), 0, true, true, true, false,
                                                          nullptr, true);
    mAffectation = std::make_unique<CPResourceSetComboItem>(this, kSsOpAffectation, kSsOpAffectationPopUp,
                                                            kAffectationsMenu, mCompte.GetAffectations(), 0, true,
                                                            true, true, false, nullptr, true);
    mTiers = std::make_unique<CPResourceSetComboItem>(this, kSsOpTiers, kSsOpTiersPopUp, kTiersMenu,
                                                      mCompte.GetTiers(), 0, true, true, true, false, nullptr, true);
    mAffaire = std::make_unique<CPResourceSetComboItem>(this, kSsOpAffaire, kSsOpAffairePopUp, kAffairesMenu,
                                                        mCompte.GetAffaires(), 0, true, true, true, false, nullptr,
                                                        true);
    mPredefinies = std::make_unique<CPResourceSetPopUpItem>(this, kSsOpPredefiniesPopUp,
                                                            mCompte.GetSousOpPredefinies(), kPredefiniesMenu, 0,
                                                            false, false, false, false, false);
}

VUVCompteSsOperationDialog::~VUVCompteSsOperationDialog() = default;

void VUVCompteSsOperationDialog::SetDialogTitle(bool add, bool duplicate) {
    const CPString title{kSaisieStrings, duplicate ? kSsOpTitleDuplicate : add ? kSsOpTitleAdd : kSsOpTitleModify};
    const unsigned char* text = title;
    if (text[0]) SetTitle(text);
}

void VUVCompteSsOperationDialog::RemoveTVABlock() {
    if (mTVARemoved) return;
    mTVARemoved = true;
    short dh = 0, dv = 0;
    GetItemsDeltaPos(kSsOpSide, kSsOpTVA, &dh, &dv);
    MoveItems(kSsOpTVAFirst, kSsOpPredefiniesPopUp, 0, short(-dv));
    MoveItems(kSsOpOK, kSsOpPredefinie, 0, short(-dv));
    short width = 0, height = 0;
    GetSize(&width, &height);
    SetSize(width, short(height - dv));
    ShowHideItems(kSsOpTVAFirst, kSsOpTVALast, false);
}

void VUVCompteSsOperationDialog::BeginEdit(bool add, bool duplicate, const Operation& op, SousOperation& sousOp) {
    mOperation = op;
    mSousOp = sousOp;
    mOpFunctions = std::make_unique<VUVOperationFunctions>(&mCompte, &mOperation);
    mFunctions = std::make_unique<VUVSsOperationFunctions>(mOpFunctions.get(), &mOperation, &mSousOp,
                                                           add ? 0.0 : sousOp.montant);
    mOpVariables = std::make_unique<VUVOperationVariables>(&mCompte, &mOperation);
    mVariables = std::make_unique<VUVSsOperationVariables>(mOpVariables.get(), &mOperation, &mSousOp);
    mDicoVariables = std::make_unique<VUVDicoVariables>(&mCompte, mVariables.get());
    mVariablesButton = std::make_unique<VUVVariablesButtonItem>(this, kSsOpVariables, kSsOpLibelle,
                                                                mDicoVariables.get(), mCompte.GetDico(),
                                                                mNameBuffer, mPosition);

    // What the operation's other splits leave, the edited split's own part included.
    mReste = op.montant - op.montantSousOp + (add ? 0.0 : sousOp.montant);
    SetDialogTitle(add, duplicate);
    mHorsTaxes.SetValue(false);
    if (op.isATitre || !mCompte.HasTVA()) {
        RemoveTVABlock();
        if (op.isATitre) {
            mSousOp.tva = 0;
            mSousOp.montantTva = 0;
        }
    }
    SetSousOperation(mOperation, mSousOp, false);
    // Completion from the account's earlier splits, for a new split not named yet.
    VUVCompteListPrefs prefs;
    mCompte.GetPrefs(prefs);
    mLibelle.SetModeAuto(prefs.saisieRapide && add && mSousOp.libelle[0] == 0, mOperation, mSousOp);
}

void VUVCompteSsOperationDialog::SetSousOperation(const Operation& op, const SousOperation& sousOp, bool keepMonth) {
    mLastMontant = std::fabs(sousOp.montant);
    mLastTVA = sousOp.tva;
    bool credit;
    if (sousOp.montant == 0)
        credit = op.isATitre ? op.montant >= 0 : op.montant > 0;
    else
        credit = sousOp.montant >= 0;
    unsigned char text[256] = {0};
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!(sousOp.deviseOrigine && group &&
          group->GetMontantOrigineStr(std::fabs(sousOp.montantOrigine), sousOp.deviseOrigine, text, Decimals(),
                                      Thousands())))
        Format(std::fabs(sousOp.montant), text);
    mMontant.SetText(text);
    mLibelle.SetText(sousOp.libelle);
    mSide.SetValue(credit ? kSideCredit : kSideDebit);
    mCategorie->SetValue(sousOp.categorie);
    if (!keepMonth) mMois.SetValue(sousOp.mois);
    mTVA->SetValue(sousOp.tva);
    Format(std::fabs(sousOp.montantTva), text);
    mMontantTVA.SetText(text);
    mAffectation->SetValue(sousOp.affectation);
    mAffaire->SetValue(sousOp.affaire);
    mTiers->SetValue(sousOp.tiers);
    if (!keepMonth) mLibelle.SelectAllText();
    UpdateTVAItems();
}

bool VUVCompteSsOperationDialog::SetSousOpPredefinie(const Operation& op, const SousOpPredefinie& pred,
                                                     VUVSsOperationFunctions* functions) {
    unsigned char amount[256];
    if (pred.askForMontant) {
        amount[0] = 0;
        if (!CPAskDialog(kComptePromptsList, kAskMontantPrompt, amount) || amount[0] == 0) {
            CPBeep();
            return false;
        }
    } else {
        std::memcpy(amount, pred.montant, size_t(pred.montant[0]) + 1);
    }
    const bool credit = pred.debCred == 0 ? false : pred.debCred == 1 ? true : op.montant > 0;
    mSide.SetValue(credit ? kSideCredit : kSideDebit);
    mMontant.SetText(amount);
    mMois.SetValue(RelativeMonth(pred.mois, op.mois));
    mCategorie->SetValue(pred.opCategorie ? op.categorie : pred.categorie);
    const short rate = pred.opTva ? op.tva : pred.tva;
    mTVA->SetValue(rate);
    mAffectation->SetValue(pred.opAffectation ? op.affectation : pred.affectation);
    mTiers->SetValue(pred.opTiers ? op.tiers : pred.tiers);
    mAffaire->SetValue(pred.opAffaire ? op.affaire : pred.affaire);
    mLastTVA = rate;
    CalculateTVA(functions, false);
    unsigned char label[256];
    std::memcpy(label, pred.libelle, size_t(pred.libelle[0]) + 1);
    CPEvaluateString(label, true, &mCompte, kVariableOpen, kVariableClose);
    label[0] = uint8_t(std::min<short>(label[0], kLibelleMax));
    mLibelle.SetText(label);
    mLibelle.SelectAllText();
    UpdateTVAItems();
    return true;
}

bool VUVCompteSsOperationDialog::Evaluate(CPDialogTextItem& item, double& value, short errorList, short errorIndex) {
    unsigned char text[256];
    item.GetText(text);
    int16_t error = 0, position = 0, length = 0;
    // A plain number typed rounds on its own digits ("0,015" at 2 decimals is 0.02); a
    // formula's result is rounded later like any amount.
    const VUVTypedAmount typed = VUVReadTypedAmount(text, uint16_t(Decimals()), value);
    if (typed == VUVTypedAmount::kMistyped) {
        item.SelectAllText();
        return false;
    }
    if (typed == VUVTypedAmount::kRead || CPEvaluateFormule(text, mFunctions.get(), value, error, position, length)) {
        if (std::isfinite(value) && std::fabs(value) <= kMontantMax) return true;
        item.SelectAllText();
        CPAlertDialog(kCompteAlertsList, kMontantMaxAlert);
        return false;
    }
    item.SelectText(short(position - 1), short(position - 1 + length));
    const CPString message{errorList, errorIndex};
    CPErrorDialog(error, message);
    return false;
}

bool VUVCompteSsOperationDialog::CalculateTVA(VUVSsOperationFunctions*, bool force) {
    const short rate = mTVA->GetValue();
    double amount = 0;
    if (!Evaluate(mMontant, amount, kCompteAlertsList, kTVAAmountError)) return false;
    if (!force && rate == mLastTVA && amount == mLastMontant) return true;
    mLastTVA = rate;
    mLastMontant = amount;
    unsigned char text[256];
    Format(rate == 0 ? 0.0 : std::fabs(mCompte.CalculateTVA(amount, rate, mHorsTaxes.GetValue())), text);
    mMontantTVA.SetText(text);
    return true;
}

void VUVCompteSsOperationDialog::SetTVA(short rate, VUVSsOperationFunctions* functions) {
    if (rate == mLastTVA) return;
    CalculateTVA(functions, false);
    mLastTVA = rate;
}

void VUVCompteSsOperationDialog::UpdateTVAItems() {
    if (mTVARemoved) return;
    unsigned char zero[256];
    Format(0, zero);
    PlatformSetDialogItemText(GetDialog(), kSsOpTVAZero, CPDialogPString(zero));
    const short rate = mTVA->GetValue();
    bool rateHasTVA = rate == 0;
    if (!rateHasTVA) {
        TauxTVA record;
        rateHasTVA = mCompte.GetTVAs()->ReadResource(rate, &record) && HasTVA(record);
    }
    ShowHideItem(kSsOpTVAZero, !rateHasTVA);
    ShowHideItem(kSsOpMontantTVA, rateHasTVA);
}

void VUVCompteSsOperationDialog::EndCompletion() {
    // What the items show now is what a later completion would put back.
    SousOperation shown = mSousOp;
    mLibelle.GetText(shown.libelle);
    mLibelle.SetModeAuto(false, mOperation, shown);
}

short VUVCompteSsOperationDialog::ApplyPredefinie(short predId) {
    SousOpPredefinie pred;
    if (!mCompte.GetSousOpPredefinies()->ReadResource(predId, &pred)) return 0;
    SetSousOpPredefinie(mOperation, pred, mFunctions.get());
    return predId;
}

bool VUVCompteSsOperationDialog::HandleItem(short item, bool* confirmed) {
    *confirmed = false;
    switch (item) {
    case kSsOpVariables:
        // A new dictionary entry made in the chooser is named after the selected text.
        mLibelle.GetSelectedText(mNameBuffer);
        HandleDefaultAction(item);
        return false;
    case kSsOpReste: {
        unsigned char text[256];
        Format(std::fabs(mReste), text);
        mMontant.SetText(text);
        mSide.SetValue(mReste < 0 ? kSideDebit : kSideCredit);
        return false;
    }
    case kSsOpTVA:
    case kSsOpTVAPopUp: {
        HandleDefaultAction(item);
        const short rate = mTVA->GetValue();
        if (rate != mLastTVA) {
            CalculateTVA(mFunctions.get(), false);
            mLastTVA = rate;
        }
        UpdateTVAItems();
        return false;
    }
    case kSsOpHorsTaxes:
        HandleDefaultAction(item);
        CalculateTVA(mFunctions.get(), true);
        return false;
    case kSsOpPredefinie: {
        short id = mPendingPred;
        mPendingPred = 0;
        if (id == 0) {
            Point where = *mPosition;
            if (!VUVCompteChooseSsOpPredefinieDialog(mCompte, &id, &where) || id == 0) return false;
        }
        ApplyPredefinie(id);
        EndCompletion();
        return false;
    }
    case kSsOpPredefiniesPopUp: {
        if (mCompte.GetSousOpPredefinies()->GetResourcesCount() == 0) return false;
        mPredefinies->CPDialogPopUpItem::SetValue(0);
        HandleDefaultAction(item);
        const short id = mPredefinies->GetValue();
        if (id != 0) ApplyPredefinie(id);
        mPredefinies->CPDialogPopUpItem::SetValue(0);
        EndCompletion();
        return false;
    }
    case kSsOpOK:
        if (!Validate()) return false;
        *confirmed = true;
        return true;
    default:
        return HandleDefaultAction(item);
    }
}

bool VUVCompteSsOperationDialog::Validate() {
    if (!IsValidDialog()) return false;
    const bool debit = mSide.GetValue() == kSideDebit;
    double amount = 0, tva = 0;
    if (!Evaluate(mMontant, amount, kSaisieStrings, kSaisieMontantError)) return false;
    const short rate = mTVARemoved ? mSousOp.tva : mTVA->GetValue();
    if (!mTVARemoved && !Evaluate(mMontantTVA, tva, kSaisieStrings, kSaisieTVAError)) return false;
    if (mTVARemoved) tva = std::fabs(mSousOp.montantTva);
    if (!mTVARemoved && mHorsTaxes.GetValue()) {
        amount += tva;
        unsigned char text[256];
        Format(std::fabs(amount), text);
        mMontant.SetText(text);
        mHorsTaxes.SetValue(false);
    }
    // An amount typed in another of the group's currencies is kept in it as well.
    double origine = 0;
    uint32_t devise = 0;
    unsigned char typed[256];
    mMontant.GetText(typed);
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!(group && group->FindMontantOrigine(typed, &origine, &devise))) origine = 0, devise = 0;
    if (devise != 0 && devise == mCompte.GetCompteDevise()) amount = origine;
    SousOperation& s = mSousOp;
    s.montant = debit ? -amount : amount;
    s.montantOrigine = debit ? -origine : origine;
    s.montantTva = debit ? -tva : tva;
    s.deviseOrigine = devise;
    s.tva = rate;
    s.categorie = mCategorie->GetValue();
    s.mois = mMois.GetValue();
    s.affectation = mAffectation->GetValue();
    s.affaire = mAffaire->GetValue();
    s.tiers = mTiers->GetValue();
    unsigned char label[256];
    mLibelle.GetText(label);
    CPEvaluateString(label, true, mVariables.get(), kVariableOpen, kVariableClose);
    label[0] = uint8_t(std::min<short>(label[0], kLibelleMax));
    std::memcpy(s.libelle, label, size_t(label[0]) + 1);
    const uint16_t decimals = uint16_t(Decimals());
    s.montant = CPArrondi(s.montant, decimals);
    s.montantOrigine = CPArrondi(s.montantOrigine, decimals);
    s.montantTva = CPArrondi(s.montantTva, decimals);
    return true;
}

bool VUVCompteSsOperationDialog::EditSousOperation(bool add, bool duplicate, const Operation& op, short predId,
                                                   SousOperation& sousOp) {
    CPStackDialogPos place(this, mPosition);
    BeginEdit(add, duplicate, op, sousOp);
    mPendingPred = predId;
    Show();
    short previous = GetFocusItem();
    for (;;) {
        const short item = mPendingPred ? short(kSsOpPredefinie) : WaitForAction();
        if (item != previous && item != kSsOpCancel) {
            if (previous == kSsOpMontant) CalculateTVA(mFunctions.get(), false);
            if (previous == kSsOpLibelle) mLibelle.CPDialogAutoTextItem::SetModeAuto(false, false);
        }
        if (item > 0 && IsEditText(item)) previous = item;
        bool confirmed = false;
        if (HandleItem(item, &confirmed)) {
            Hide();
            if (confirmed) sousOp = mSousOp;
            return confirmed;
        }
        if (!mTVARemoved) UpdateTVAItems();
    }
}
