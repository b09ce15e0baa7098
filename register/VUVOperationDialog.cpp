#include "register/VUVOperationDialog.h"
#include "register/VUVRecordChoosers.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteVariables.h"
#include "core/CPDates.h"
#include "core/CPFormula.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "core/CPVariables.h"
#include "group/VUVUserPreferences.h"
#include "platform/System.h"
#include "platform/TextUtils.h"
#include "records/MonthCode.h"
#include "records/TVA.h"
#include "records/Titre.h"
#include "records/VUVCompteListPrefs.h"
#include "records/VUVCompteReferenceSets.h"
#include "register/VUVOperationProposals.h"
#include "ui/CPDialogs.h"
#include "ui/CPPaneAccessibility.h"
#include "ui/CPValueRules.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace {

enum : short {
    kOK = 1, kCancel = 2, kSplits = 3, kPrevious = 4, kNext = 5,
    kPieceCaption = 6, kPiece = 7, kLabelCaption = 8, kLabel = 9, kVariables = 10,
    kDate = 12, kSideText = 13, kSidePopUp = 14, kAmount = 16, kAmountShown = 17, kNoAmount = 18,
    kQuantity = 19, kTVAFirst = 20, kTVAText = 21, kTVAPopUp = 22, kTVAAmount = 24, kTVAZero = 25,
    kExcludingTVA = 26, kAfterTVA = 27, kModeText = 28, kModePopUp = 29, kCheque = 31, kVirement = 32,
    kStatusText = 35, kStatusPopUp = 36, kCategoryText = 38, kCategoryPopUp = 39, kMonthText = 41,
    kMonthPopUp = 42, kAffectationText = 44, kAffectationPopUp = 45, kTiersText = 47, kTiersPopUp = 48,
    kAffaireText = 50, kAffairePopUp = 51, kReconciledCaption = 53, kValueDateCaption = 54,
    kDatePointe = 55, kReleve = 57, kPredefinies = 58, kApplyPredefinie = 100,
};
enum : short { kSideMenu = 17, kStatusMenu = 18, kTVAMenu = 13, kModeMenu = 15, kCategoryMenu = 16,
               kMonthMenu = 14, kAffectationMenu = 70, kTiersMenu = 58, kAffaireMenu = 59, kPredMenu = 20 };
// Texts: entry captions (375), account alerts (351), prompts (353), titles and
// cheque warnings (444).
enum : short { kEntryTexts = 375, kAlerts = 351, kPrompts = 353, kOpTexts = 444 };
enum : short {
    kCreditTitreIndex = 6, kDebitTitreIndex = 7,     kNoAmountIndex = 37, kNoAmountTitreIndex = 38,
    kFormulaErrorIndex = 22,
    kPredAmountPromptIndex = 4, kPredSplitsPromptIndex = 6, kQuantityPromptIndex = 7, kNotANumberIndex = 9,
    kMoveChequierIndex = 92, kAfterReconciliationIndex = 93,
    kAddTitleIndex = 1, kDuplicateTitleIndex = 2, kModifyTitleIndex = 3, kTargetTitleIndex = 4,
    kChequeUsedConfirmIndex = 18, kChequeUsedWarningIndex = 19,
};
constexpr double kNull = 0.0001;
// The largest amount the register's columns show whole.
constexpr double kMaxAmount = 999999999999.99;

std::string PText(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

std::string FieldText(const void* field, size_t size) {
    unsigned char text[256];
    CPGetFieldText(field, size, text);
    return PText(text);
}

} // namespace

// One EditOperation call's formulas, variables and variables button.
struct VUVCompteOperationDialog::Context {
    Context(VUVCompteOperationDialog* dialog, VUVCompte* compte, Operation* op, Point* position)
        : functions(compte, op), variables(compte, op), dico(compte, &variables),
          button(dialog, kVariables, kLabel, &dico, compte->GetDico(), nameBuffer, position) {}
    VUVOperationFunctions functions;
    VUVOperationVariables variables;
    VUVDicoVariables dico;
    unsigned char nameBuffer[256] = {0};
    VUVVariablesButtonItem button;
    CPArray_T<KMBTVAMultipleItem> rateLines;
};

VUVCompteOperationDialog::VUVCompteOperationDialog(VUVCompte* compte, Point* position)
    : CPDialog(kVUVOperationDialog),
      mCompte(compte),
      mPosition(position),
      mPiece(this, kPiece, CPString(""), false, 12),
      mLabel(this, this, kLabel, CPString(""), true, 99, compte),
      mDate(this, kDate, 0, false, false),
      mSideCombo(this, kSideText, kSidePopUp, kSideMenu, 1, position, false),
      mAmount(this, kAmount, CPString(""), false, 255),
      mAmountShown(this, kAmountShown, true),
      mTVAAmount(this, kTVAAmount, CPString(""), false, 255),
      mTVAZero(this, kTVAZero, true),
      mTVACombo(this, kTVAText, kTVAPopUp, kTVAMenu, compte->GetTVAs(), 0, false, false, false, false, position,
                false),
      mModes(this, kModeText, kModePopUp, kModeMenu, compte->GetModes(), 0, false, false, false, false, position,
             false),
      mCheque(this, kCheque, CPString(""), false, 7),
      mStatusCombo(this, kStatusText, kStatusPopUp, kStatusMenu, 2, position, false),
      mCategories(this, kCategoryText, kCategoryPopUp, kCategoryMenu, compte->GetCategories(), 0, false, false,
                  false, false, position, false),
      mMonths(this, kMonthText, kMonthPopUp, kMonthMenu, 1, position, false),
      mAffectations(this, kAffectationText, kAffectationPopUp, kAffectationMenu, compte->GetAffectations(), 0,
                    false, false, false, false, position, false),
      mTiers(this, kTiersText, kTiersPopUp, kTiersMenu, compte->GetTiers(), 0, false, false, false, false, position,
             false),
      mAffaires(this, kAffaireText, kAffairePopUp, kAffaireMenu, compte->GetAffaires(), 0, false, false, false,
                false, position, false),
      mDatePointe(this, kDatePointe, 0, false, false),
      mReleve(this, kReleve, CPString(""), false, 5),
      mPredefinies(this, kPredefinies, compte->GetOpPredefinies(), kPredMenu, 0, false, false, false, false, true) {
    // The side menu's own entries, put back after a securities operation.
    mSideCombo.GetItem(1, mSideTexts[0]);
    mSideCombo.GetItem(2, mSideTexts[1]);
    mDate.SetNotEmpty(true);
    // Dates the 32-bit clock of the files can hold.
    mDate.SetDateMini(CPGetDate(1, 1, 1905));
    mDate.SetDateMaxi(CPGetDate(31, 12, 2039));
    mDatePointe.SetDateMini(CPGetDate(1, 1, 1905));
    mDatePointe.SetDateMaxi(CPGetDate(31, 12, 2039));
    // The fields with no label beside them tell screen readers what they hold; the
    // others are called by their labels.
    const std::pair<short, short> unlabelled[] = {
        {kSideText, kCPAccessibleEntrySide}, {kModeText, kCPAccessibleEntryMode}, {kPredefinies, kCPAccessibleEntryPredefined}};
    for (const auto& [item, name] : unlabelled)
        PlatformSetControlAccessibleName(PlatformGetDialogItemAsControl(GetDialog(), item), CPAccessibleName(name));
    if (VUVUserPreferences* group = VUVGetUserPreferences()) {
        mDecimals = group->GetDecimals();
        mThousands = group->GetThousands();
    }
    unsigned char title[256] = {0};
    GetTitle(title);
    SetDialogTitle(title);
}

VUVCompteOperationDialog::~VUVCompteOperationDialog() = default;

void VUVCompteOperationDialog::ItemText(short item, unsigned char* text) {
    CPDialogTextItem field(this, item);
    field.GetText(text);
}

void VUVCompteOperationDialog::SetItemText(short item, const std::string& text) {
    unsigned char p[256];
    CPDialogSetPString(text, p);
    CPDialogTextItem field(this, item);
    field.SetText(p);
}

std::string VUVCompteOperationDialog::AmountText(double amount) {
    unsigned char text[256];
    MacNumToStr(amount, text, mDecimals, mThousands);
    return PText(text);
}

// ---------------------------------------------------------------------------------
// Filling

void VUVCompteOperationDialog::SetOperation(const Operation& op, bool keepIdentity, bool selectPiece,
                                            const unsigned char* amountText, bool severalRates) {
    const bool keepAmounts = keepIdentity && mKeepImported;
    VUVCompteDefaultValues defaults;
    mCompte->GetDefaultValues(&defaults);
    mLastMontant = std::fabs(op.montant);
    mLastTVA = op.tva;
    mMode = 0;
    mSide = 0;
    mStatus = op.status;
    mMonth = op.mois;
    mChequier = 0;
    mVirement = op.virementId;

    const bool titre = op.isATitre != 0;
    if (titre) {
        mTitreId = op.titre;
        SetTitreQuantity(op.quantity);
    }
    if (titre) {
        mSideCombo.SetItem(1, CPString(kEntryTexts, kDebitTitreIndex));
        mSideCombo.SetItem(2, CPString(kEntryTexts, kCreditTitreIndex));
    } else {
        mSideCombo.SetItem(1, mSideTexts[0]);
        mSideCombo.SetItem(2, mSideTexts[1]);
    }
    CPDialogCheckBox noAmount(this, kNoAmount);
    noAmount.SetTitle(CPString(kEntryTexts, titre ? kNoAmountTitreIndex : kNoAmountIndex));
    ShowHideItem(kQuantity, titre);
    ShowHideItem(kVariables, !titre);

    if (!keepAmounts) {
        short side = defaults.debCred == kMontantDebit ? 0 : 1;
        if (op.montant > 0) side = 1;
        else if (op.montant < 0) side = 0;
        else if (titre) side = 1;
        unsigned char foreign[256] = {0};
        VUVUserPreferences* group = VUVGetUserPreferences();
        if (op.deviseOrigine != 0 && group &&
            group->GetMontantOrigineStr(std::fabs(op.montantOrigine), op.deviseOrigine, foreign, mDecimals, mThousands))
            SetItemText(kAmount, PText(foreign));
        else
            SetItemText(kAmount, AmountText(std::fabs(op.montant)));
        mSideCombo.SetValue(short(side + 1));
        mSide = side;
        noAmount.SetValue(op.fictive != 0);
    }
    if (severalRates) mTVACombo.SetTVAMultiples();
    else mTVACombo.SetValue(op.tva);
    SetItemText(kTVAAmount, AmountText(std::fabs(op.montantTva)));
    if (!keepAmounts) {
        SetItemText(kCheque, FieldText(op.noCheque, sizeof op.noCheque));
        mStatusCombo.SetValue(short(op.status + 1));
        mDatePointe.SetDate(op.datePointe);
        SetItemText(kReleve, FieldText(op.releve, sizeof op.releve));
    }
    mCategories.SetValue(op.categorie);
    mAffectations.SetValue(op.affectation);
    mAffaires.SetValue(op.affaire);
    mTiers.SetValue(op.tiers);
    if (!keepIdentity) {
        SetItemText(kPiece, FieldText(op.noPiece, sizeof op.noPiece));
        mDate.SetDate(op.date);
        mMonths.SetValue(op.mois);
    }
    SetMode(op.mode, mAdd && !keepIdentity);
    // An equal label is left alone, and with it a completion in progress.
    unsigned char shown[256];
    mLabel.GetText(shown);
    if (!PlatformEqualString(shown, op.libelle, true, true)) mLabel.SetText(op.libelle);
    if (op.noCheque[0] == 0) {
        if (keepIdentity) mForceMode = true;
        else CalculateNoCheque();
    }
    SetDialogTitle(nullptr);
    if (!keepIdentity) {
        CPDialogTextItem field(this, selectPiece ? kPiece : kLabel);
        field.SelectAllText();
    }
    if (amountText && amountText[0] > 0) SetItemText(kAmount, PText(amountText));
}

// ---------------------------------------------------------------------------------
// Proposals

void VUVCompteOperationDialog::SetMode(short mode, bool recompute) {
    mModes.SetValue(mode);
    if (mode == mMode && !recompute && !mForceMode) return;
    if (recompute || mForceMode) {
        CalculateDatePointe(CPDate(mDate.GetDate()));
        if (mStatusCombo.GetValue() - 1 != kOpPrevu) {
            short book = 0;
            unsigned char number[256] = {0};
            if (mSideCombo.GetValue() - 1 == 0 && mCompte->GetNextNoCheque(mode, &book, number, 0)) {
                mChequier = book;
                CalculateNoCheque();
            } else {
                mChequier = 0;
                if (!mKeepImported) SetItemText(kCheque, "");
            }
        }
        short target = 0;
        if (mCompte->GetVirementTarget(mode, &target, 0, false) && target != 0) {
            mVirement = target;
            SetDialogTitle(nullptr);
        }
    }
    mMode = mode;
    mForceMode = false;
}

void VUVCompteOperationDialog::SetType(short side) {
    if (side == mSide) return;
    mSideCombo.SetValue(short(side + 1));
    mSide = side;
    unsigned char cheque[256];
    ItemText(kCheque, cheque);
    if (cheque[0] == 0) CalculateNoCheque();
    CalculateDatePointe(CPDate(mDate.GetDate()));
}

void VUVCompteOperationDialog::SetStatus(short status) {
    if (status == mStatus) return;
    mStatusCombo.SetValue(short(status + 1));
    const short old = mStatus;
    mStatus = status;
    unsigned char cheque[256];
    ItemText(kCheque, cheque);
    if (old == kOpPrevu && cheque[0] == 0) CalculateNoCheque();
    if (status == kOpPrevu) {
        unsigned char next[256] = {0};
        if (mChequier && mCompte->GetNextNoCheque(mChequier, next) && PText(next) == PText(cheque))
            SetItemText(kCheque, "");
        if (mDate.GetDate() == 0) {
            mDate.SetDate(CPGetDate());
            mDate.SelectAllText();
        }
        return;
    }
    if (status == kOpPointe) {
        unsigned char releve[256];
        ItemText(kReleve, releve);
        if (releve[0] == 0) {
            VUVCompteListPrefs prefs;
            mCompte->GetPrefs(prefs);
            SetItemText(kReleve, FieldText(prefs.pointageReleve, sizeof prefs.pointageReleve));
        }
        if (mDatePointe.GetDate() == 0 && mDate.GetDate() != 0) {
            mDatePointe.SetDate(mDate.GetDate());
            mDatePointe.SelectAllText();
        }
    } else if (status == kOpEngage && mDate.GetDate() == 0) {
        mDate.SetDate(CPGetDate());
        mDate.SelectAllText();
    }
}

void VUVCompteOperationDialog::SetTVA(short rate) {
    if (rate == mLastTVA) return;
    CalculateTVA(false);
    mLastTVA = rate;
}

void VUVCompteOperationDialog::SetMonth(short month) {
    if (month != mMonth) mMonthByHand = true;
}

void VUVCompteOperationDialog::CalculateNoCheque() {
    unsigned char number[256] = {0};
    short book = mChequier;
    if (!VUVProposeNoCheque(*mCompte, OpStatus(mStatusCombo.GetValue() - 1),
                            mSideCombo.GetValue() == 1 ? kMontantDebit : kMontantCredit, mModes.GetValue(), &book,
                            number, mRecordNumber, 0))
        return;
    mChequier = book;
    unsigned char shown[256];
    ItemText(kCheque, shown);
    if (mKeepImported && shown[0] > 0) return;
    SetItemText(kCheque, PText(number));
}

void VUVCompteOperationDialog::CalculateDatePointe(CPDate date) {
    if (mStatusCombo.GetValue() - 1 == kOpPointe) {
        if (mCompte->GetType() == 5) mDatePointe.SetDate(date);
        return;
    }
    if (mKeepImported) return;
    mDatePointe.SetDate(VUVProposeDatePointe(*mCompte, date, mModes.GetValue(),
                                             mSideCombo.GetValue() == 1 ? kMontantDebit : kMontantCredit));
}

void VUVCompteOperationDialog::CalculateMonth(CPDate date) {
    if (mMonthByHand) return;
    CPMonth month = 0;
    if (!VUVProposeMonth(*mCompte, date, &month)) return;
    mMonths.SetValue(month);
    mMonth = month;
}

bool VUVCompteOperationDialog::Evaluate(short item, double* value) {
    unsigned char text[256];
    ItemText(item, text);
    // A plain number rounds on its own digits; a formula on its result.
    switch (VUVReadTypedAmount(text, uint16_t(mDecimals), *value)) {
    case VUVTypedAmount::kRead: return true;
    case VUVTypedAmount::kMistyped: CPDialogTextItem(this, item).SelectAllText(); return false;
    case VUVTypedAmount::kNotPlain: break;
    }
    int16_t error = 0, position = 0, length = 0;
    double result = 0;
    CPFunctionsProvider* functions = mContext ? &mContext->functions : nullptr;
    if (!CPEvaluateFormule(text, functions, result, error, position, length)) {
        CPDialogTextItem field(this, item);
        field.SelectText(short(position - 1), short(position - 1 + length));
        CPErrorDialog(error, kAlerts, kFormulaErrorIndex);
        return false;
    }
    *value = CPArrondi(result, uint16_t(mDecimals));
    return true;
}

bool VUVCompteOperationDialog::CalculateTVA(bool force) {
    const short rate = mTVACombo.GetValue();
    double amount = 0;
    if (!Evaluate(kAmount, &amount)) return false;
    if (!force && rate == mLastTVA && amount == mLastMontant) return true;
    mLastTVA = rate;
    mLastMontant = amount;
    if (rate == 0) return true;
    CPDialogCheckBox excluding(this, kExcludingTVA);
    const double tva = mCompte->CalculateTVA(amount, rate, excluding.GetValue());
    SetItemText(kTVAAmount, AmountText(std::fabs(tva)));
    return true;
}

bool VUVCompteOperationDialog::DisplayTVAMultiplesDialog() {
    // The several-rates splitter belongs to invoicing, which does not offer it yet.
    return false;
}

void VUVCompteOperationDialog::SetTitreQuantity(double quantity) {
    const bool credit = quantity > 0;
    mQuantity = std::fabs(quantity);
    SetType(credit ? 1 : 0);
    double amount = 0;
    if (mTitreId != 0 && mStatus != kOpPointe &&
        VUVProposeTitreMontant(*mCompte, mTitreId, mQuantity, credit, &amount)) {
        SetItemText(kAmount, VUVShortAmountText(std::fabs(amount), mDecimals, mThousands));
        mAmount.SelectAllText();
    }
    SetDialogTitle(nullptr);
}

bool VUVCompteOperationDialog::AskTitreQuantity() {
    unsigned char text[256];
    CPDialogSetPString(VUVShortAmountText(mQuantity, 4, mThousands), text);
    for (;;) {
        if (!CPAskDialog(kPrompts, kQuantityPromptIndex, text)) return false;
        double quantity = 0;
        if (MacStrToNum(text, quantity)) {
            SetTitreQuantity(mSide == 1 ? quantity : -quantity);
            return true;
        }
        CPAlertDialog(kAlerts, kNotANumberIndex);
    }
}

void VUVCompteOperationDialog::SetDialogTitle(const unsigned char* title) {
    std::string text;
    if (title) text = PText(title);
    else if (mAdd && mDuplicate) text = PText(CPString(kOpTexts, kDuplicateTitleIndex));
    else if (mAdd) text = PText(CPString(kOpTexts, kAddTitleIndex));
    else text = PText(CPString(kOpTexts, kModifyTitleIndex));
    if (mVirement != 0 && mCompte->GetTargets() && mCompte->GetTargets()->ResourceExists(mVirement)) {
        unsigned char name[256] = {0};
        mCompte->GetTargets()->GetResourceName(mVirement, name);
        unsigned char suffix[256];
        CPDialogSetPString(PText(CPString(kOpTexts, kTargetTitleIndex)), suffix);
        std::string s = PText(suffix);
        const size_t at = s.find("^1");
        if (at != std::string::npos) s.replace(at, 2, PText(name));
        text += s;
    }
    if (text.size() > 255) text.resize(255);
    unsigned char p[256];
    CPDialogSetPString(text, p);
    SetTitle(p);
}

bool VUVCompteOperationDialog::SetOpPredefinie(const OpPredefinie& pred, bool askAmountNow) {
    CPDate date = pred.date;
    if (pred.askForDate) date = mKeepImported ? CPDate(mDate.GetDate()) : CPGetDate();
    std::string amountText = PText(pred.montant);
    if (pred.askForMontant && !mKeepImported) {
        amountText.clear();
        if (askAmountNow) {
            unsigned char answer[256] = {0};
            if (!CPAskDialog(kPrompts, kPredAmountPromptIndex, answer) || answer[0] == 0) {
                PlatformBeep();
                return false;
            }
            amountText = PText(answer);
        }
    }
    const CPMonth month = MonthOfDefaultCode(pred.mois, date);
    if (!mKeepImported) {
        if (pred.debCred < 2) mSideCombo.SetValue(short(pred.debCred + 1));
        SetItemText(kAmount, amountText);
        mStatusCombo.SetValue(short(pred.status + 1));
        mSide = short(mSideCombo.GetValue() - 1);
    }
    mDate.SetDate(date);
    CPDialogCheckBox(this, kNoAmount).SetValue(pred.fictive != 0);
    mModes.SetValue(pred.mode);
    mMonths.SetValue(month);
    mCategories.SetValue(pred.categorie);
    mTVACombo.SetValue(pred.tva);
    mAffectations.SetValue(pred.affectation);
    mAffaires.SetValue(pred.affaire);
    mTiers.SetValue(pred.tiers);
    mMode = pred.mode;
    mStatus = pred.status;
    mLastTVA = pred.tva;
    mChequier = 0;
    mVirement = 0;
    SetItemText(kCheque, "");
    CalculateNoCheque();
    if (!mKeepImported) CalculateDatePointe(date);
    CalculateTVA(false);
    unsigned char label[256];
    std::memcpy(label, pred.libelle, size_t(pred.libelle[0]) + 1);
    if (mContext) CPEvaluateString(label, true, &mContext->dico, kCPVariableOpen, kCPVariableClose);
    if (label[0] > 99) label[0] = 99;
    mLabel.SetText(label);
    short target = pred.virement;
    if (target == 0 && !mCompte->GetVirementTarget(pred.mode, &target, 0, false)) target = 0;
    mVirement = target;
    SetDialogTitle(nullptr);
    CPDialogTextItem field(this, pred.askForDate ? kDate : (pred.askForMontant && !mKeepImported) ? kAmount : kLabel);
    field.SelectAllText();
    return true;
}

// ---------------------------------------------------------------------------------
// Dialog loop

bool VUVCompteOperationDialog::AmountIsValid() {
    if (CPDialogCheckBox(this, kNoAmount).GetValue() || mTitre) return true;
    unsigned char text[256];
    ItemText(kAmount, text);
    const std::string s = PText(text);
    return !s.empty() && s != "0" && s != AmountText(0);
}

void VUVCompteOperationDialog::UpdateItems() {
    const bool noAmount = CPDialogCheckBox(this, kNoAmount).GetValue();
    const bool reconciled = mStatusCombo.GetValue() == 3;
    const bool readOnly =
        noAmount || (reconciled && std::fabs(mStartMontant) >= kNull && !(mAdd && mCompte->GetType() == 5));
    const bool valid = AmountIsValid();
    unsigned char text[256];
    ItemText(kAmount, text);
    if (noAmount) CPDialogSetPString(AmountText(0), text);
    mAmountShown.SetText(text);
    ShowHideItem(kAmountShown, readOnly);
    ShowHideItem(kAmount, !readOnly);
    ShowHideItem(kReconciledCaption, reconciled);
    ShowHideItem(kValueDateCaption, !reconciled);
    SetItemEnable(kNoAmount, !reconciled);
    mTVAZero.SetText(CPString(AmountText(0).c_str()));
    if (!mTVAHidden) {
        const short rate = mTVACombo.GetValue();
        bool rateHasTVA = true;
        TauxTVA taux;
        if (rate != 0 && mCompte->GetTVAs()->ReadResource(rate, &taux)) rateHasTVA = HasTVA(taux);
        ShowHideItem(kTVAZero, !rateHasTVA);
        ShowHideItem(kTVAAmount, rateHasTVA);
    }
    CPDialogCheckBox(this, kVirement).SetValue(mVirement != 0);
    SetButtonState(kOK, valid);
    SetButtonState(kSplits, mSplitsWanted && valid && !mTVACombo.IsTVAMultiples());
    SetButtonState(kPrevious, mNavigation);
    SetButtonState(kNext, mNavigation);
    mDatePointe.SetNotEmpty(reconciled);
}

bool VUVCompteOperationDialog::LeaveField(short previous, short next) {
    if (previous == next || next == kCancel) return true;
    switch (previous) {
    case kPiece: {
        unsigned char piece[256], expanded[256] = {0};
        ItemText(kPiece, piece);
        VUVUserPreferences* group = VUVGetUserPreferences();
        if (group && piece[0] > 0 && group->GetNextNoPiece(piece, CPGetDate(), expanded)) SetItemText(kPiece, PText(expanded));
        break;
    }
    case kCheque: {
        unsigned char cheque[256];
        ItemText(kCheque, cheque);
        const std::string s = PText(cheque);
        size_t digits = 0;
        for (char c : s) digits += (c >= '0' && c <= '9') ? 1 : 0;
        if (mKeepImported || s.empty() || digits < 2) break;
        int32_t other = 0;
        if (!mCompte->NoChequeIsUsed(cheque, &other, mRecordNumber)) break;
        if (next == kOK) return CPConfirmDialog(kOpTexts, kChequeUsedConfirmIndex);
        CPAlertDialog(kOpTexts, kChequeUsedWarningIndex);
        break;
    }
    case kDate: {
        VUVCompteListPrefs prefs;
        mCompte->GetPrefs(prefs);
        unsigned char text[256];
        ItemText(kDate, text);
        uint32_t date = 0;
        const bool read = CPStrToDate(text, date, false);
        if (prefs.dateParDefautPassee && (!read || date == 0 || date > CPGetDate())) {
            uint32_t past = 0;
            if (CPStrToDate(text, past, true) && past != 0) date = past;
        }
        unsigned char message[256] = {0};
        if (date == 0 && !mDate.IsValid(message)) {
            CPAlertDialog(message);
            mDate.SelectAllText();
            SetNextFocusItem(kDate);
            return false;
        }
        mDate.SetDate(date);
        if (!mDate.IsValid(message)) {
            CPAlertDialog(message);
            mDate.SelectAllText();
            SetNextFocusItem(kDate);
            return false;
        }
        CalculateDatePointe(date);
        CalculateMonth(date);
        break;
    }
    case kAmount:
        CalculateTVA(false);
        break;
    case kLabel:
        mLabel.SetModeAuto(false, Operation(), true);
        break;
    default:
        break;
    }
    return true;
}

bool VUVCompteOperationDialog::ApplyPredefinie(short item) {
    short id = 0;
    if (item == kApplyPredefinie) {
        id = mPredefinedId;
        if (id == 0 && !VUVCompteChooseOpPredefinieDialog(*mCompte, &id, mPosition)) {
            mPredefinedId = 0;
            return false;
        }
    } else {
        if (!mCompte->GetOpPredefinies() || mCompte->GetOpPredefinies()->GetResourcesCount() == 0) return false;
        id = mPredefinies.GetValue();
        mPredefinies.SetValue(0);
        if (id == 0) return false;
    }
    OpPredefinie pred;
    if (!mCompte->GetOpPredefinies()->ReadResource(id, &pred)) {
        mPredefinedId = 0;
        return false;
    }
    const bool withSplits = mSplitsWanted && pred.sousOpsID != 0;
    if (!SetOpPredefinie(pred, withSplits)) {
        mPredefinedId = 0;
        return false;
    }
    bool validate = false;
    if (withSplits) {
        CPArray list(sizeof(int16_t));
        if (mCompte->GetOpPredSousOpsArray(pred.sousOpsID, list) && list.GetNumItems() > 0 &&
            CPYesOrNotDialog(kPrompts, kPredSplitsPromptIndex)) {
            if (mResult) mResult->predefinedOut = id;
            validate = true;
        }
    }
    mLabel.SetModeAuto(false, Operation(), true);
    mPredefinedId = 0;
    return validate;
}

bool VUVCompteOperationDialog::Validate(Operation& op) {
    const short side = short(mSideCombo.GetValue() - 1);
    if (!IsValidDialog()) return false;
    Operation out = op;
    unsigned char text[256];
    ItemText(kCheque, text);
    CPSetFieldText(out.noCheque, sizeof out.noCheque, text);
    ItemText(kReleve, text);
    CPSetFieldText(out.releve, sizeof out.releve, text);
    out.date = CPDate(mDate.GetDate());
    out.datePointe = CPDate(mDatePointe.GetDate());
    const bool noAmount = CPDialogCheckBox(this, kNoAmount).GetValue();
    out.fictive = noAmount ? 1 : 0;
    out.mode = mModes.GetValue();
    out.mois = mMonths.GetValue();
    out.categorie = mCategories.GetValue();
    out.status = OpStatus(mStatusCombo.GetValue() - 1);
    out.tva = mTVACombo.GetValue();
    out.affectation = mAffectations.GetValue();
    out.affaire = mAffaires.GetValue();
    out.tiers = mTiers.GetValue();
    out.virementId = mVirement;
    if (mVirement == 0) out.virementKey = 0;
    if (!mPieceHidden) {
        ItemText(kPiece, text);
        CPSetFieldText(out.noPiece, sizeof out.noPiece, text);
        if (VUVUserPreferences* group = VUVGetUserPreferences()) group->ValidateNextNoPiece(text, CPGetDate());
    }
    double montant = 0;
    if (!noAmount && !Evaluate(kAmount, &montant)) return false;
    if (std::fabs(montant) > kMaxAmount) {
        unsigned char message[256];
        CPDialogSetPString(CPMinMaxNumMessage(AmountText(-kMaxAmount), AmountText(kMaxAmount)), message);
        CPAlertDialog(message);
        mAmount.SelectAllText();
        return false;
    }
    out.montant = side == 0 ? -montant : montant;
    double tva = 0;
    if (!mTVAHidden && !Evaluate(kTVAAmount, &tva)) return false;
    out.montantTva = side == 0 ? -tva : tva;
    if (CPDialogCheckBox(this, kExcludingTVA).GetValue()) {
        out.montant += out.montantTva;
        SetItemText(kAmount, AmountText(std::fabs(out.montant)));
        CPDialogCheckBox(this, kExcludingTVA).SetValue(false);
    }
    out.montantOrigine = 0;
    out.deviseOrigine = 0;
    ItemText(kAmount, text);
    double foreign = 0;
    uint32_t code = 0;
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!noAmount && group && group->FindMontantOrigine(text, &foreign, &code) && code != 0) {
        out.montantOrigine = side == 0 ? -std::fabs(foreign) : std::fabs(foreign);
        out.deviseOrigine = code;
        if (code == mCompte->GetCompteDevise()) out.montant = out.montantOrigine;
    }
    // The cheque book follows the number used.
    if (out.noCheque[0] > 0) {
        short index = 0;
        if (mChequier && mCompte->GetNoChequeIndex(mChequier, out.noCheque, &index))
            mCompte->MarkNoCheque(mChequier, out.noCheque);
        else if (mChequier && out.status != kOpPrevu && CPYesOrNotDialog(kPrompts, kMoveChequierIndex))
            mCompte->UpdateChequier(mChequier, out.noCheque);
    }
    VUVCompteListPrefs prefs;
    mCompte->GetPrefs(prefs);
    uint32_t last = 0;
    if (prefs.controleDatePointage && out.status != kOpPointe && mCompte->GetLastDatePointe(&last) && last != 0 &&
        out.GetDatePointe() <= last && CPYesOrNotDialog(kPrompts, kAfterReconciliationIndex))
        out.datePointe = last + 86400;
    if (mTitre) {
        out.isATitre = 1;
        out.titre = mTitreId;
        out.quantity = mQuantity;
    }
    mLabel.GetText(text);
    if (mContext) CPEvaluateString(text, true, &mContext->variables, kCPVariableOpen, kCPVariableClose);
    if (text[0] > 99) text[0] = 99;
    std::memcpy(out.libelle, text, size_t(text[0]) + 1);
    out.montant = CPArrondi(out.montant, uint16_t(mDecimals));
    out.montantOrigine = CPArrondi(out.montantOrigine, uint16_t(mDecimals));
    out.montantTva = CPArrondi(out.montantTva, uint16_t(mDecimals));
    if (out.status == kOpPointe && out.releve[0] > 0 &&
        FieldText(out.releve, sizeof out.releve) != FieldText(op.releve, sizeof op.releve)) {
        std::memcpy(prefs.pointageReleve, out.releve, sizeof prefs.pointageReleve);
        mCompte->SetPrefs(prefs);
    }
    op = out;
    return true;
}

// The piece number, when the account shows none, and the VAT items, when the operation
// has no VAT, give their room to the items after them (once for the dialog's life).
void VUVCompteOperationDialog::HideUnusedItems(bool showPiece, bool showTVA) {
    if (!showPiece && !mPieceHidden) {
        short dh = 0, dv = 0;
        GetItemsDeltaPos(kPieceCaption, kLabelCaption, &dh, &dv);
        MoveItem(kLabelCaption, short(-dh), 0);
        GetItemsDeltaPos(kPiece, kLabel, &dh, &dv);
        MoveItem(kLabel, short(-dh), 0);
        ChangeItemSize(kLabel, dh, 0);
        HideItem(kPieceCaption);
        HideItem(kPiece);
        mPieceHidden = true;
    }
    if (!showTVA && !mTVAHidden) {
        short dh = 0, dv = 0;
        GetItemsDeltaPos(kTVAFirst, kAfterTVA, &dh, &dv);
        MoveItems(kAfterTVA, kPredefinies, 0, short(-dv));
        MoveItems(kOK, kNext, 0, short(-dv));
        short width = 0, height = 0;
        GetSize(&width, &height);
        SetSize(width, short(height - dv));
        ShowHideItems(kTVAFirst, kExcludingTVA, false);
        mTVAHidden = true;
    }
}

// A new operation's status in a cash account (reconciled) and in a transit account (the
// one that brings it back to zero).
void VUVCompteOperationDialog::ProposeNewStatus(Operation& op) {
    if (mCompte->GetType() == 5) {
        op.status = kOpPointe;
        if (op.datePointe == 0) op.datePointe = op.date;
    } else if (mCompte->GetType() == 7) {
        // The new operation proposes to bring the account back to zero: the first total
        // that is not, reconciled then committed then planned, with its status.
        MontantSet totals;
        mCompte->GetTotauxValues(&totals);
        const std::pair<OpStatus, double> byStatus[] = {
            {kOpPointe, totals.pointe}, {kOpEngage, totals.engage}, {kOpPrevu, totals.prevu}};
        for (const auto& [status, total] : byStatus) {
            if (std::fabs(total) < kNull) continue;
            op.status = status;
            op.montant = -total;
            if (status == kOpPointe && op.datePointe == 0) op.datePointe = op.date;
            break;
        }
    }
}

// What an item changed by the person brings about in the others.
void VUVCompteOperationDialog::ItemChanged(short item) {
    switch (item) {
    case kSideText:
    case kSidePopUp:
        if (mTitre) SetTitreQuantity(mSideCombo.GetValue() == 2 ? mQuantity : -mQuantity);
        else SetType(short(mSideCombo.GetValue() - 1));
        break;
    case kModeText:
    case kModePopUp:
        SetMode(mModes.GetValue(), true);
        break;
    case kStatusText:
    case kStatusPopUp:
        SetStatus(short(mStatusCombo.GetValue() - 1));
        break;
    case kTVAText:
    case kTVAPopUp:
        if (mSeveralRatesGiven && mTVACombo.IsTVAMultiples()) {
            if (!DisplayTVAMultiplesDialog() && mLastTVA != 0) {
                CalculateTVA(false);
                mLastTVA = 0;
            }
        } else if (mTVACombo.GetValue() != mLastTVA) {
            CalculateTVA(false);
            mLastTVA = mTVACombo.GetValue();
        }
        break;
    case kExcludingTVA:
        CalculateTVA(true);
        break;
    case kVirement:
        if (CPDialogCheckBox(this, kVirement).GetValue()) {
            short target = 0;
            if (mCompte->GetVirementTarget(&target, 0, true) && target != 0) mVirement = target;
        } else {
            mVirement = 0;
        }
        SetDialogTitle(nullptr);
        break;
    case kMonthText:
    case kMonthPopUp:
        SetMonth(mMonths.GetValue());
        break;
    default:
        break;
    }
}

// The dialog answering the person until the operation is validated (true) or the
// dialog cancelled.
bool VUVCompteOperationDialog::RunDialog(Operation& op, VUVOperationDialogResult& result, bool* severalRates,
                                         CPArray_T<KMBTVAMultipleItem>* rateLines) {
    short previous = GetFocusItem();
    bool validated = false;
    for (;;) {
        UpdateItems();
        short item = mPredefinedId != 0 ? short(kApplyPredefinie) : WaitForAction();
        const short focus = GetFocusItem();
        const short next = item == kOK || item == kSplits || item == kPrevious || item == kNext || item == kCancel
                               ? item
                               : focus;
        if (previous > 0 && previous != next) {
            if (!LeaveField(previous, next)) {
                previous = GetFocusItem();
                continue;
            }
            if (next == kLabel && previous > kLabel) mLabel.SetModeAuto(false, Operation(), true);
        }
        previous = focus;
        if (item == kVariables) {
            mLabel.GetSelectedText(mContext->nameBuffer);
            HandleDefaultAction(item);
            continue;
        }
        if (item == kNoAmount) SetItemText(kAmount, AmountText(0));
        if (item == kQuantity) {
            AskTitreQuantity();
            continue;
        }
        if (item == kCancel) {
            result.splitsWanted = false;
            result.splitButton = false;
            break;
        }
        if (item == kApplyPredefinie || item == kPredefinies) {
            if (item == kPredefinies) {
                HandleDefaultAction(item);
                mSplitsWanted = true;
                result.splitButton = false;
            }
            if (!ApplyPredefinie(item)) continue;
            item = kSplits;
        }
        if (item == kOK || item == kSplits || item == kPrevious || item == kNext) {
            if (item == kPrevious || item == kNext) result.navigation = item == kPrevious ? -1 : 1;
            result.splitsWanted = item == kSplits;
            result.splitButton = item == kSplits && result.predefinedOut == 0;
            if (!Validate(op)) continue;
            if (severalRates) *severalRates = mTVACombo.IsTVAMultiples();
            if (rateLines) *rateLines = mContext->rateLines;
            validated = true;
            break;
        }
        HandleDefaultAction(item);
        ItemChanged(item);
    }
    return validated;
}

bool VUVCompteOperationDialog::EditOperation(const VUVOperationDialogMode& mode, short predefinedId,
                                             int32_t recordNumber, Operation& op, VUVOperationDialogResult& result,
                                             bool* severalRates, CPArray_T<KMBTVAMultipleItem>* rateLines,
                                             unsigned char* amountText, bool withNavigation) {
    mContext = std::make_unique<Context>(this, mCompte, &op, mPosition);
    CPStackDialogPos place(this, mPosition);
    mAdd = mode.add;
    // A recomputation left pending by the previous run (a label completion that found no
    // cheque number) is not this one's: it would propose a new number for a stored one.
    mForceMode = false;
    mDuplicate = mode.duplicate;
    mKeepImported = mode.keepImported;
    mRecordNumber = recordNumber;
    mPredefinedId = predefinedId;
    mSplitsWanted = result.splitsWanted;
    mResult = &result;
    mSeveralRatesGiven = severalRates != nullptr;
    const bool hasTVA = mCompte->HasTVA();
    const bool showPiece = mCompte->HasNoPiece() || op.noPiece[0] > 0;
    mTitre = op.isATitre != 0;
    mTitreId = op.titre;
    mQuantity = op.quantity;
    mMonthByHand = !mAdd && op.mois != CPGetMonth(op.date);
    mStartMontant = op.montant;
    CPDialogCheckBox(this, kExcludingTVA).SetValue(false);
    if (severalRates && *severalRates && rateLines) mContext->rateLines = *rateLines;

    HideUnusedItems(showPiece, !mTitre && hasTVA);
    if (mTitre) {
        op.tva = 0;
        op.montantTva = 0;
    }
    mNavigation = withNavigation;
    if (mAdd) ProposeNewStatus(op);
    SetOperation(op, false, mAdd && showPiece, amountText, severalRates && *severalRates);
    Show();
    VUVCompteListPrefs prefs;
    mCompte->GetPrefs(prefs);
    if (prefs.saisieRapide && mAdd && (op.libelle[0] == 0 || mKeepImported)) {
        Operation copy = op;
        if (!mKeepImported) copy.libelle[0] = 0;
        mLabel.SetModeAuto(true, copy, mKeepImported);
    } else {
        mLabel.SetModeAuto(false, op, true);
    }

    const bool validated = RunDialog(op, result, severalRates, rateLines);
    Hide();
    mResult = nullptr;
    mContext.reset();
    return validated;
}
