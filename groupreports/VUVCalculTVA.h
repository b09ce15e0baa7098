// The figures of the group's VAT returns, period by period: what the operations and
// split lines of the accounts counted for VAT add up to (computed), what the recorded
// returns declare (declared, or a forecast for the current and coming periods), and
// what is still to be declared (outstanding, cumulated from the first period).
//
// The computation only reads its accounts and the group; the VAT module feeds it from
// the accounts' broadcasts and shows it in its table. Every counted line remembers
// what it added, so that taking it out takes off exactly that, whatever changed since
// (its rate, the settings or the day).
#pragma once

#include "records/Categorie.h"
#include "records/RecordConventions.h"
#include "records/UserCompte.h"
#include "records/VUVUserBudgetPrefs.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

class VUVCompteServices;
class VUVUserCompteServices;
class VUVUserPreferences;
struct Operation;
struct SousOperation;

// Period kinds of the returns (the settings' `frequence`).
enum : TypeDeclarationTVA { kTVAMensuelle = 0, kTVATrimestrielle = 1, kTVAAnnuelle = 2 };

// Texts of the VAT table: line labels, period titles (31 year, 32 month, 33-36
// quarters) and the self-assessment alert.
enum : short {
    kVUVTVAStrings = 630,
    kVUVTVAYearTitleIndex = 31,
    kVUVTVAMonthTitleIndex = 32,
    kVUVTVAAlertIndex = 37,
};

// A figure of a return named by its offset: the record is packed, so its amounts are
// read and written byte-wise rather than through member pointers.
using VUVTVAField = size_t;
#define VUV_TVA_FIELD(name) VUVTVAField(offsetof(DeclarationTVA, name))
class VUVTVAFigure {
public:
    explicit VUVTVAFigure(unsigned char* at) : mAt(at) {}
    operator double() const {
        double value;
        std::memcpy(&value, mAt, sizeof value);
        return value;
    }
    VUVTVAFigure& operator=(double value) {
        std::memcpy(mAt, &value, sizeof value);
        return *this;
    }
    VUVTVAFigure& operator=(const VUVTVAFigure& other) { return *this = double(other); }
    VUVTVAFigure& operator+=(double value) { return *this = double(*this) + value; }
    VUVTVAFigure& operator-=(double value) { return *this = double(*this) - value; }

private:
    unsigned char* mAt;
};
inline VUVTVAFigure Fig(DeclarationTVA& d, VUVTVAField field) {
    return VUVTVAFigure(reinterpret_cast<unsigned char*>(&d) + field);
}
inline double Fig(const DeclarationTVA& d, VUVTVAField field) {
    double value;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&d) + field, sizeof value);
    return value;
}

// One period of the computation.
struct VUVCalculTVAItem {
    // Kind 0, this month.
    VUVCalculTVAItem();
    // The period of that kind containing the month.
    VUVCalculTVAItem(TypeDeclarationTVA kind, uint16_t year, int16_t month);

    // The period number of the month under the item's kind (0 for an unknown kind).
    int16_t CalculatePeriod(int16_t month) const;
    bool IsConcerned(int16_t month, int16_t year) const;
    bool IsConcerned(CPDate date) const;
    // First day, first day of the next period, last day; 0 for an unknown kind.
    CPDate GetFirstDay() const;
    CPDate GetFirstNextDay() const;
    CPDate GetLastDay() const;
    // The period's title; an unknown kind leaves the text as it was.
    unsigned char* GetName(unsigned char* text) const;

    TypeDeclarationTVA type = 0;
    uint16_t annee = 0;
    uint16_t periode = 0;
    bool autoLiquidation = false; // self-assessed VAT of an intra-EU acquisition is in
    DeclarationTVA calculee;
    DeclarationTVA declaree;
    DeclarationTVA restant;
    int16_t declarationID = 0; // the period's last return record, 0 none
    bool prevision = false;    // a forecast period
};

// Which date a VAT line of the operation counts under: the operation's date when VAT
// is due on debits (the settings', or the rate's own typeOfTVA 1); the reconciliation
// date of a reconciled operation; for an unreconciled one, with forecasts on, the
// later of today and its reconciliation date; otherwise 0, the line does not count.
CPDate VUVTVALineDate(const VUVUserCalculTVAPrefs& prefs, const TauxTVA& taux, const Operation& op, CPDate today);
// The year of a booking month of an operation dated `date`.
uint16_t VUVTVAPaymentYear(int16_t month, CPDate date);
// `value` when its magnitude is at least 0.0001, else 0.
double VUVTVAAmount(double value);

class VUVCalculTVA {
public:
    // Reads the group's VAT settings.
    explicit VUVCalculTVA(VUVUserPreferences& group);

    VUVUserCalculTVAPrefs& GetPrefs() { return mPrefs; }
    const VUVUserCalculTVAPrefs& GetPrefs() const { return mPrefs; }

    // Empties the periods and what the lines remember; the day of dating becomes today.
    void Reset();
    // The day unreconciled lines were dated by, under forecasts.
    CPDate GetFeedDay() const { return mFeedDay; }
    // true when forecasts are on and the day has changed since the last Reset: the
    // lines already counted would be dated otherwise now.
    bool DayChanged() const;

    // The account whose lines are fed next (its currency converts its amounts).
    void SetCompte(VUVUserCompteServices& compte);
    // Feeds every operation and split line of the account.
    void PreloadCompte(VUVUserCompteServices& compte);

    // One operation's own line (what its split lines do not cover), one split line; an
    // operation deleted takes its split lines with it.
    void AddOperation(VUVCompteServices& compte, int32_t id, const Operation& op);
    void DeleteOperation(VUVCompteServices& compte, int32_t id);
    void AddSousOperation(VUVCompteServices& compte, int32_t opId, const Operation& op, int32_t sousOpId,
                          const SousOperation& sousOp);
    void DeleteSousOperation(VUVCompteServices& compte, int32_t opId, int32_t sousOpId);
    // Every line of the account that was counted.
    void ForgetCompte(const VUVCompteServices& compte);
    // An account's 'CPTE' message: the operation and split-line changes are fed (the
    // old records are not needed: each line takes off what it added).
    void CompteMessage(VUVUserCompteServices& compte, uint32_t code, void* data);

    // One VAT line (amount with VAT, VAT) into the period of the date, one payment or
    // refund into the period of the booking month; amounts in the account's currency.
    void AddTVAItem(const TauxTVA& taux, CPDate date, double amount, double tva);
    void AddPaymentItem(const TauxTVA& taux, CPDate date, int16_t month, double amount, bool outflow);

    // Declared, forecast and outstanding figures from the computed ones and the
    // group's return records.
    void Update();

    short GetNbOfTVAItems() const { return short(mItems.size()); }
    // From 1; false outside.
    bool GetTVAItem(short index, VUVCalculTVAItem& item) const;
    const std::vector<VUVCalculTVAItem>& Items() const { return mItems; }
    // Index from 0 of the period, or -1.
    int FindItem(uint16_t year, uint16_t period) const;
    // Any overseas figure computed.
    bool HasDOM() const { return mDOM; }
    // A new structure of periods since the last call (a column appeared).
    bool TakeNewPeriods() {
        const bool changed = mNewPeriods;
        mNewPeriods = false;
        return changed;
    }

private:
    struct Key {
        const void* compte;
        int32_t operation;
        int32_t sousOperation; // -1: the operation's own line
        bool operator<(const Key& o) const {
            if (compte != o.compte) return compte < o.compte;
            if (operation != o.operation) return operation < o.operation;
            return sousOperation < o.sousOperation;
        }
    };
    // What one line adds to one period's computed figures: its amounts in the reference
    // currency and what of its rate they went by, so that it comes off exactly.
    struct Added {
        uint16_t annee = 0;
        uint16_t periode = 0;
        uint8_t affectation = 0;
        uint8_t typeOfTaux = 0;
        bool immobilisation = false;
        bool payment = false;
        bool outflow = false;
        bool autoLiquidation = false;
        double taux = 0;
        double a = 0; // amount with VAT (a payment's amount)
        double t = 0; // VAT
    };

    // The line's contribution, or false when it counts nowhere.
    // A payment or refund counts `payment`, a VAT line `amount` and `tva`.
    bool LineContribution(VUVCompteServices& compte, const Operation& op, CPResID tvaId, double payment,
                          double amount, double tva, int16_t month, Added& added);
    void Contribute(const TauxTVA& taux, CPDate date, double amount, double tva, Added& added);
    void ContributePayment(CPDate date, int16_t month, double amount, bool outflow, Added& added);
    VUVCalculTVAItem& ItemFor(uint16_t year, uint16_t period, int16_t month);
    void Apply(const Added& added, double sign);
    void Remember(const Key& key, const Added& added);
    void ForgetSousOperations(const VUVCompteServices& compte, int32_t id);
    void RefeedOwnLine(VUVCompteServices& compte, int32_t id, const Operation* op);
    void Forget(const Key& key);

    VUVUserPreferences& mGroup;
    VUVUserCalculTVAPrefs mPrefs;
    std::vector<VUVCalculTVAItem> mItems;
    std::map<Key, Added> mLines;
    std::map<std::pair<uint16_t, uint16_t>, int> mAutoLiquidations;
    uint32_t mDevise = 0;
    CPDate mFeedDay = 0;
    bool mDOM = false;
    bool mNewPeriods = false;
};
