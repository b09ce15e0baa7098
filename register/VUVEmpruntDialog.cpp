#include "register/VUVEmpruntDialog.h"

#include "core/CPClipboard.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "records/VUVUserServices.h"
#include "register/VUVAmortissementItems.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"

#include <cmath>
#include <memory>
#include <string>

double compound(double r, double n) {
    return std::pow(1 + r, n);
}

double annuity(double r, double n) {
    if (r == 0) return n;
    return (1 - std::pow(1 + r, -n)) / r;
}

double VUVPlacementFactor(short kind, double r, short n) {
    switch (kind) {
    case 1: return compound(r, n);
    case 2: return -(1 + r) * annuity(r, -n);
    case 3: return -annuity(r, -n) / compound(r, n);
    default: return 0;
    }
}

VUVEmpruntFigures VUVEmpruntCompute(double capital, double r, short n, double insuranceAmount) {
    VUVEmpruntFigures f;
    f.instalment = -capital * compound(r, n) / annuity(r, -n);
    f.total = n * (f.instalment + insuranceAmount);
    f.cost = f.total - capital;
    return f;
}

namespace {

constexpr long kMaxDuration = 999;

short Months(long duration, bool years) {
    if (duration < 1 || duration > kMaxDuration) return 0;
    return short(years ? duration * 12 : duration);
}

} // namespace

VUVCalculTerms VUVPlacementTerms(double ratePercent, bool yearlyRate, long duration, bool years) {
    VUVCalculTerms t;
    t.rate = ratePercent / 100;
    if (yearlyRate) t.rate = std::pow(1 + t.rate, 1.0 / 12) - 1;
    t.months = Months(duration, years);
    return t;
}

VUVCalculTerms VUVEmpruntTerms(double ratePercent, bool yearlyRate, long duration, bool years,
                                double insuranceRatePercent) {
    VUVCalculTerms t;
    t.rate = (ratePercent + insuranceRatePercent) / 100;
    if (yearlyRate) t.rate /= 12;
    t.months = Months(duration, years);
    return t;
}

short VUVPlacementEmpruntMonths(const PlacementEmprunt& record) {
    const long months = record.dureeUnit == kTimeYears ? long(record.duree) * 12 : long(record.duree);
    return short(std::clamp<long>(months, 0, kMaxDuration * 12));
}

namespace {

enum : short {
    kOK = 1, kCancel = 2, kKind = 3,
    kKnownFirst = 6, kKnownSecond = 7, kKnownFirstLabel = 8, kKnownSecondLabel = 9, kResultLabel = 10,
    kPlacementAmount = 11, kPlacementRate = 13, kPlacementYearlyRate = 14, kPlacementMonthlyRate = 15,
    kPlacementDuration = 17, kPlacementYears = 18, kPlacementMonths = 19, kPlacementResult = 20,
    kEmpruntAmount = 23, kEmpruntRate = 25, kEmpruntYearlyRate = 26, kEmpruntMonthlyRate = 27,
    kEmpruntDuration = 29, kEmpruntYears = 30, kEmpruntMonths = 31, kFees = 33, kInsurance = 35,
    kInsuranceRate = 36, kInsurancePerInstalment = 37, kInstalmentText = 38, kCostText = 39, kTotalText = 40,
    kCalculate = 41, kTable = 42, kCopy = 43, kTableHeading = 45, kTableHeader = 46, kTableList = 47,
};
enum : short { kLoan = 4 };
constexpr short kStrings = 370, kLabelStrings = 444;
constexpr double kMaxRate = 100;

// The fewest decimals (2 at least) that show a value as it is.
short DecimalsOf(double value) {
    for (short d = 2; d < 8; ++d) {
        const double scale = std::pow(10.0, d);
        if (std::fabs(std::round(value * scale) / scale - value) < 1e-12) return d;
    }
    return 8;
}

std::string MacText(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

class EmpruntPlacement : public CPDialog {
public:
    EmpruntPlacement(PlacementEmprunt* record, bool showCancel);
    bool Run();

private:
    short Kind() { return mKind->GetValue(); }
    void ReadInputs(short v);
    void LayOut(short v);
    void ShowResults(short v);
    void SetButtons(short v);
    void SetResultLabel();
    void Copy(short v);
    void Store(short v);
    bool ValidNow(short v);
    void SetText(short item, const unsigned char* text) { PlatformSetDialogItemText(GetDialog(), item, MacText(text)); }

    PlacementEmprunt* mRecord;
    short mDecimals = 2;
    bool mThousands = false;

    std::unique_ptr<CPDialogPopUpItem> mKind;
    std::unique_ptr<CPDialogRadioButton> mKnownFirst, mKnownSecond;
    std::unique_ptr<CPDialogNumTextItem> mPlacementAmount, mPlacementRate, mEmpruntAmount, mEmpruntRate, mFees,
        mInsurance;
    std::unique_ptr<CPDialogMinMaxLongTextItem> mPlacementDuration, mEmpruntDuration;
    std::unique_ptr<CPDialogRadioButton> mPlacementYearly, mPlacementMonthly, mPlacementYears, mPlacementMonthsRadio,
        mEmpruntYearly, mEmpruntMonthly, mEmpruntYears, mEmpruntMonthsRadio, mInsuranceRate, mInsuranceAmount;
    std::unique_ptr<CPDialogControlItem> mTableButton;
    std::unique_ptr<VUVAmortissementHeader> mHeader;
    std::unique_ptr<VUVAmortissementTable> mTableList;

    // The working values of the current pass.
    double mM = 0, mR = 0, mF = 0, mA = 0, mResult = 0, mP = 0, mT = 0, mC = 0;
    short mN = 0;
    bool mAmountInsurance = false;
    bool mPlacementRequested = false, mEmpruntRequested = false, mTableShown = false;
    short mLaidOut = 0;
};

EmpruntPlacement::EmpruntPlacement(PlacementEmprunt* record, bool showCancel) : CPDialog(1033), mRecord(record) {
    if (!GetDialog()) return;
    VUVAmortissementFormat(&mDecimals, &mThousands);
    mKind = std::make_unique<CPDialogPopUpItem>(this, kKind, 52, 1);
    mKnownFirst = std::make_unique<CPDialogRadioButton>(this, kKnownFirst, kKnownFirst, kKnownSecond, true);
    mKnownSecond = std::make_unique<CPDialogRadioButton>(this, kKnownSecond, kKnownFirst, kKnownSecond, false);
    mPlacementAmount =
        std::make_unique<CPDialogPosNumTextItem>(this, kPlacementAmount, 100000.0, mDecimals, mThousands, true);
    mPlacementRate =
        std::make_unique<CPDialogMinMaxNumTextItem>(this, kPlacementRate, 5.0, 2, false, 0.0, kMaxRate, false);
    mPlacementYearly = std::make_unique<CPDialogRadioButton>(this, kPlacementYearlyRate, kPlacementYearlyRate,
                                                             kPlacementMonthlyRate, true);
    mPlacementMonthly = std::make_unique<CPDialogRadioButton>(this, kPlacementMonthlyRate, kPlacementYearlyRate,
                                                              kPlacementMonthlyRate, false);
    mPlacementDuration =
        std::make_unique<CPDialogMinMaxLongTextItem>(this, kPlacementDuration, 1, 1, kMaxDuration, false);
    mPlacementYears =
        std::make_unique<CPDialogRadioButton>(this, kPlacementYears, kPlacementYears, kPlacementMonths, true);
    mPlacementMonthsRadio =
        std::make_unique<CPDialogRadioButton>(this, kPlacementMonths, kPlacementYears, kPlacementMonths, false);
    mEmpruntAmount =
        std::make_unique<CPDialogPosNumTextItem>(this, kEmpruntAmount, 100000.0, mDecimals, mThousands, true);
    mEmpruntRate =
        std::make_unique<CPDialogMinMaxNumTextItem>(this, kEmpruntRate, 10.0, 2, false, 0.0, kMaxRate, false);
    mEmpruntYearly =
        std::make_unique<CPDialogRadioButton>(this, kEmpruntYearlyRate, kEmpruntYearlyRate, kEmpruntMonthlyRate, true);
    mEmpruntMonthly = std::make_unique<CPDialogRadioButton>(this, kEmpruntMonthlyRate, kEmpruntYearlyRate,
                                                            kEmpruntMonthlyRate, false);
    mEmpruntDuration =
        std::make_unique<CPDialogMinMaxLongTextItem>(this, kEmpruntDuration, 10, 1, kMaxDuration, false);
    mEmpruntYears = std::make_unique<CPDialogRadioButton>(this, kEmpruntYears, kEmpruntYears, kEmpruntMonths, true);
    mEmpruntMonthsRadio =
        std::make_unique<CPDialogRadioButton>(this, kEmpruntMonths, kEmpruntYears, kEmpruntMonths, false);
    mFees = std::make_unique<CPDialogPosOrNullNumTextItem>(this, kFees, 0.0, mDecimals, mThousands, true);
    mInsurance = std::make_unique<CPDialogPosOrNullNumTextItem>(
        this, kInsurance, 0.0, record ? DecimalsOf(record->assurance) : short(2), false, true);
    mInsuranceRate =
        std::make_unique<CPDialogRadioButton>(this, kInsuranceRate, kInsuranceRate, kInsurancePerInstalment, true);
    mInsuranceAmount = std::make_unique<CPDialogRadioButton>(this, kInsurancePerInstalment, kInsuranceRate,
                                                             kInsurancePerInstalment, false);
    mTableButton = std::make_unique<CPDialogControlItem>(this, kTable);
    mHeader = std::make_unique<VUVAmortissementHeader>(this, kTableHeader);
    mTableList = std::make_unique<VUVAmortissementTable>(this, kTableList, false, mM, mR, mP, mC);
    HideItem(kCopy);
    if (!showCancel) {
        HideItem(kCancel);
        SetCancelItem(0);
    }
    unsigned char text[256];
    CPString(kLabelStrings, 10).GetString(text);
    SetText(kKnownFirstLabel, text);
    CPString(kLabelStrings, 11).GetString(text);
    SetText(kKnownSecondLabel, text);

    if (!record) return;
    const PlacementEmprunt& r = *record;
    mPlacementAmount->SetNum(r.montant);
    mEmpruntAmount->SetNum(r.montant);
    mPlacementRate->SetNum(r.taux);
    mEmpruntRate->SetNum(r.taux);
    mPlacementDuration->SetLong(r.duree);
    mEmpruntDuration->SetLong(r.duree);
    mFees->SetNum(r.frais);
    mInsurance->SetNum(r.assurance);
    const bool yearlyRate = r.tauxUnit == kTimeYears, years = r.dureeUnit == kTimeYears;
    (yearlyRate ? mPlacementYearly : mPlacementMonthly)->SetValue(true);
    (yearlyRate ? mEmpruntYearly : mEmpruntMonthly)->SetValue(true);
    (years ? mPlacementYears : mPlacementMonthsRadio)->SetValue(true);
    (years ? mEmpruntYears : mEmpruntMonthsRadio)->SetValue(true);
    (r.assuranceType == 0 ? mInsuranceRate : mInsuranceAmount)->SetValue(true);
    if (r.type <= 2) {
        const bool first = ((r.type == 1 || r.type == 2) && r.montantType == 2) || (r.type == 0 && r.montantType == 0);
        (first ? mKnownFirst : mKnownSecond)->SetValue(true);
    }
    mKind->SetValue(short(std::min<int>(r.type, 3) + 1));
}

void EmpruntPlacement::ReadInputs(short v) {
    VUVCalculTerms terms;
    if (v < kLoan) {
        mM = mPlacementAmount->GetNum();
        terms = VUVPlacementTerms(mPlacementRate->GetNum(), mPlacementYearly->GetValue(),
                                  mPlacementDuration->GetLong(), mPlacementYears->GetValue());
    } else {
        mF = mFees->GetNum();
        mA = mInsurance->GetNum();
        mAmountInsurance = mInsuranceAmount->GetValue();
        mM = mEmpruntAmount->GetNum();
        terms = VUVEmpruntTerms(mEmpruntRate->GetNum(), mEmpruntYearly->GetValue(), mEmpruntDuration->GetLong(),
                                mEmpruntYears->GetValue(), mAmountInsurance ? 0.0 : mA);
    }
    mR = terms.rate;
    mN = terms.months;
}

void EmpruntPlacement::LayOut(short v) {
    ShowHideItems(5, 20, v < kLoan);
    ShowHideItems(21, 40, v == kLoan && !mTableShown);
    ShowHideItems(44, 47, v == kLoan && mTableShown);
    unsigned char text[256];
    if (v < kLoan) {
        CPString(kStrings, short(2 * v - 1)).GetString(text);
        SetText(kKnownFirstLabel, text);
        CPString(kStrings, short(2 * v)).GetString(text);
        SetText(kKnownSecondLabel, text);
        mPlacementAmount->SelectAllText();
        return;
    }
    if (mTableShown) {
        CPString(kStrings, 19).GetString(text);
        unsigned char value[256];
        CPStrInsertVar(text, 1, MacNumToStr(mM, value, mDecimals, mThousands));
        CPStrInsertVar(text, 2, MacNumToStr(100 * mR, value, mDecimals, false));
        CPStrInsertVar(text, 3, MacNumToStr(mN, value, 0, false));
        SetText(kTableHeading, text);
        // The rows carry nothing: only their number has to be n.
        if (mTableList->GetNbOfRows() != mN) {
            mTableList->StartLoading();
            mTableList->RemoveRows();
            if (mN > 0) mTableList->AddRows(mN);
            mTableList->EndLoading();
        }
        CPString(kStrings, 17).GetString(text);
    } else {
        mEmpruntAmount->SelectAllText();
        CPString(kStrings, 18).GetString(text);
    }
    mTableButton->SetTitle(text);
}

void EmpruntPlacement::ShowResults(short v) {
    unsigned char text[256], value[256];
    bool valid = mM > 0 && mN >= 1 && mR > -1;
    if (valid && mPlacementRequested && v < kLoan) {
        const double g = VUVPlacementFactor(v, mR, mN);
        mResult = mKnownFirst->GetValue() ? g * mM : mM / g;
        if (std::isfinite(mResult)) {
            text[0] = 0;
            if (mResult != 0) {
                CPString(kStrings, 9).GetString(text);
                CPStrInsertVar(text, 1, MacNumToStr(mResult, value, mDecimals, mThousands));
            }
            SetText(kPlacementResult, text);
            return;
        }
        valid = false;
    } else if (valid && mEmpruntRequested && !(mPlacementRequested && v < kLoan)) {
        const VUVEmpruntFigures f = VUVEmpruntCompute(mM, mR, mN, mAmountInsurance ? mA : 0.0);
        if (std::isfinite(f.total)) {
            mP = f.instalment, mT = f.total, mC = f.cost;
            const bool withInsurance = mAmountInsurance && mA != 0;
            CPString(kStrings, withInsurance ? 12 : 11).GetString(text);
            CPStrInsertVar(text, 1, MacNumToStr(mP, value, mDecimals, mThousands));
            CPStrInsertVar(text, 2, MacNumToStr(mA, value, mDecimals, mThousands));
            CPStrInsertVar(text, 3, MacNumToStr(mA + mP, value, mDecimals, mThousands));
            SetText(kInstalmentText, text);
            CPString(kStrings, 13).GetString(text);
            CPStrInsertVar(text, 1, MacNumToStr(mC, value, mDecimals, mThousands));
            CPStrInsertVar(text, 2, MacNumToStr(100 * mC / mM, value, 0, false));
            SetText(kCostText, text);
            CPString(kStrings, mF != 0 ? 15 : 14).GetString(text);
            CPStrInsertVar(text, 1, MacNumToStr(mT, value, mDecimals, mThousands));
            CPStrInsertVar(text, 2, MacNumToStr(mF, value, mDecimals, mThousands));
            CPStrInsertVar(text, 3, MacNumToStr(mT + mF, value, mDecimals, mThousands));
            SetText(kTotalText, text);
            return;
        }
        valid = false;
    }
    if (valid) return;
    // Without a capital or a duration the results go; Calculate brings them back.
    text[0] = 0;
    if (mPlacementRequested && v < kLoan) {
        SetText(kPlacementResult, text);
        mPlacementRequested = false;
        mResult = 0;
    } else if (mEmpruntRequested) {
        SetText(kInstalmentText, text);
        SetText(kCostText, text);
        SetText(kTotalText, text);
        mEmpruntRequested = false;
        mP = mT = mC = 0;
    }
}

void EmpruntPlacement::SetButtons(short v) {
    ShowHideItem(kTable, v == kLoan);
    SetButtonState(kTable, mEmpruntRequested);
    ShowHideItem(kCalculate, v < kLoan || !mTableShown);
    ShowHideItem(kCopy, v == kLoan && mTableShown);
}

void EmpruntPlacement::SetResultLabel() {
    unsigned char text[256];
    CPString(kStrings, mKnownFirst->GetValue() ? 7 : 8).GetString(text);
    SetText(kResultLabel, text);
}

void EmpruntPlacement::Copy(short v) {
    unsigned char text[256], value[256];
    std::string out;
    if (v < kLoan) {
        CPString(kStrings, 10).GetString(text);
        CPStrInsertVar(text, 1, MacNumToStr(mResult, value, mDecimals, mThousands));
        out = MacText(text);
    } else if (!mTableShown) {
        CPString(kStrings, 16).GetString(text);
        const double paid = mP + (mAmountInsurance && mA != 0 ? mA : 0);
        CPStrInsertVar(text, 1, MacNumToStr(paid, value, mDecimals, mThousands));
        CPStrInsertVar(text, 2, MacNumToStr(mC, value, mDecimals, mThousands));
        CPStrInsertVar(text, 3, MacNumToStr(mT + mF, value, mDecimals, mThousands));
        out = MacText(text);
    } else {
        CPString line(kStrings, 26);
        const auto append = [&](VUVAmortissementTexts& t) {
            line.GetString(text);
            unsigned char* fields[] = {t.month, t.year, t.interest, t.principal, t.cost, t.capital};
            for (short i = 0; i < 6; ++i) CPStrInsertVar(text, short(i + 1), fields[i]);
            out += MacText(text);
        };
        VUVAmortissementTexts t;
        VUVAmortissementTitles(t);
        append(t);
        VUVAmortissementStep step(mM, mC);
        for (short k = 1; k <= mN; ++k) {
            step.Next(mR, mP);
            step.month = k;
            VUVAmortissementRowTexts(step, mDecimals, mThousands, t);
            append(t);
        }
    }
    CPPutToScrap(CPFourCC("TEXT"), out.data(), uint32_t(out.size()));
}

// Typed values out of bounds are refused before anything is stored.
bool EmpruntPlacement::ValidNow(short v) {
    if (v < kLoan) return IsValidDialog(kPlacementAmount, kPlacementDuration);
    if (IsValidDialog(kEmpruntAmount, kInsurance)) return true;
    if (mTableShown) {
        // The wrong value is on the loan's panel, behind the table.
        mTableShown = false;
        mLaidOut = 0;
    }
    return false;
}

void EmpruntPlacement::Store(short v) {
    if (!mRecord) return;
    PlacementEmprunt& r = *mRecord;
    r.type = PlacementEmpruntType(v - 1);
    r.frais = mFees->GetNum();
    r.assurance = mInsurance->GetNum();
    r.assuranceType = mInsuranceRate->GetValue() ? 0 : 1;
    if (v < kLoan) {
        r.montant = mPlacementAmount->GetNum();
        r.taux = mPlacementRate->GetNum();
        r.tauxUnit = mPlacementYearly->GetValue() ? kTimeYears : kTimeMonths;
        r.duree = int32_t(mPlacementDuration->GetLong());
        r.dureeUnit = mPlacementYears->GetValue() ? kTimeYears : kTimeMonths;
        r.resultat = mResult;
        const bool first = mKnownFirst->GetValue();
        static constexpr PlacementMontantType kFirst[] = {0, 2, 2}, kSecond[] = {1, 1, 0};
        r.montantType = first ? kFirst[v - 1] : kSecond[v - 1];
    } else {
        r.montant = mEmpruntAmount->GetNum();
        r.montantType = 0;
        r.taux = mEmpruntRate->GetNum();
        r.tauxUnit = mEmpruntYearly->GetValue() ? kTimeYears : kTimeMonths;
        r.duree = int32_t(mEmpruntDuration->GetLong());
        r.dureeUnit = mEmpruntYears->GetValue() ? kTimeYears : kTimeMonths;
        r.resultat = mP + (mAmountInsurance && mA != 0 ? mA : 0);
    }
}

bool EmpruntPlacement::Run() {
    if (!GetDialog()) return false;
    Show();
    for (;;) {
        const short v = Kind();
        ReadInputs(v);
        if (v != mLaidOut) LayOut(v);
        ShowResults(v);
        SetButtons(v);
        mLaidOut = v;
        const short item = WaitForAction();
        switch (item) {
        case kOK:
            if (!ValidNow(v)) break;
            Store(v);
            Hide();
            return true;
        case kCancel:
            if (GetCancelItem() != kCancel) break;
            Hide();
            return false;
        case kKnownFirst:
        case kKnownSecond:
        case kKnownFirstLabel:
        case kKnownSecondLabel:
            if (item == kKnownFirstLabel) mKnownFirst->SetValue(true);
            if (item == kKnownSecondLabel) mKnownSecond->SetValue(true);
            HandleDefaultAction(item);
            SetResultLabel();
            break;
        case kCalculate:
            (v < kLoan ? mPlacementRequested : mEmpruntRequested) = true;
            break;
        case kTable:
            if (v == kLoan && mEmpruntRequested) {
                mTableShown = !mTableShown;
                mLaidOut = 0;
            }
            break;
        case kCopy: Copy(v); break;
        default: HandleDefaultAction(item); break;
        }
    }
}

} // namespace

bool VUVEmpruntPlacementDialog(PlacementEmprunt* record, bool showCancel) {
    EmpruntPlacement dialog(record, showCancel);
    return dialog.Run();
}

bool VUVEmpruntPlacementDialog(PlacementEmpruntType type) {
    PlacementEmprunt record;
    record.type = type;
    return VUVEmpruntPlacementDialog(&record, false);
}
