// The amount types: plain values of doubles kept inside stored records, so their
// layouts are part of the file formats. Sums are kept per operation status
// (planned, committed, reconciled) or split into income and expense.
#pragma once

#include "records/RecordConventions.h"

#pragma pack(push, 2)

// An amount counts as zero strictly inside (-0.0001, 0.0001).
constexpr double kMontantEpsilon = 0.0001;
constexpr bool MontantIsNull(double v) {
    return v > -kMontantEpsilon && v < kMontantEpsilon;
}

// One amount per status (OpStatus).
struct MontantSet {
    MontantSet() : prevu(0), engage(0), pointe(0) {}
    MontantSet(double p, double e, double po) : prevu(p), engage(e), pointe(po) {}

    void Clear() { prevu = engage = pointe = 0; }
    void Add(OpStatus status, double amount); // other statuses: no change
    void Filter(bool keepPrevu, bool keepEngage, bool keepPointe);
    double Total() const { return prevu + engage + pointe; }
    bool IsNull() const { return MontantIsNull(prevu) && MontantIsNull(engage) && MontantIsNull(pointe); }
    void ByteSwap();

    Montant prevu;
    Montant engage;
    Montant pointe;
};
static_assert(sizeof(MontantSet) == 24);
static_assert(offsetof(MontantSet, prevu) == 0 && offsetof(MontantSet, engage) == 8 &&
              offsetof(MontantSet, pointe) == 16);

MontantSet operator+(const MontantSet& a, const MontantSet& b);
MontantSet operator-(const MontantSet& a, const MontantSet& b);
MontantSet operator*(const MontantSet& a, const MontantSet& b);
// Member by member; a divisor member that counts as zero gives 0.
MontantSet operator/(const MontantSet& a, const MontantSet& b);
MontantSet operator+(const MontantSet& a, double v);
MontantSet operator-(const MontantSet& a, double v);
MontantSet operator*(const MontantSet& a, double v);
MontantSet operator/(const MontantSet& a, double v); // plain floating-point division
MontantSet operator-(const MontantSet& a);

// Income and expense of one amount, both kept non-negative.
struct ExtMontant {
    ExtMontant() : recette(0), depense(0) {}
    ExtMontant(double r, double d) : recette(r), depense(d) {}

    void Clear() { recette = depense = 0; }
    operator double() const { return recette - depense; }
    ExtMontant& operator=(double amount);
    // Both forms add to the pair itself: positive amounts to income, the magnitude
    // of negative ones to expense.
    ExtMontant& operator+=(double amount);
    ExtMontant& operator+(double amount) { return *this += amount; }
    // The exact reverse of the addition.
    ExtMontant& operator-=(double amount);
    ExtMontant& operator-(double amount) { return *this -= amount; }
    // Negates both members of the pair itself.
    ExtMontant& operator-();
    void ByteSwap();

    Montant recette;
    Montant depense;
};
static_assert(sizeof(ExtMontant) == 16);
static_assert(offsetof(ExtMontant, recette) == 0 && offsetof(ExtMontant, depense) == 8);

// `a` by value so that the sum of two pairs is never taken for the member + with a
// double (through the conversion to double).
ExtMontant operator+(ExtMontant a, const ExtMontant& b);
ExtMontant operator*(const ExtMontant& a, double v);

// An expense triple (negative amounts) and an income triple; their sum is the net.
struct ExtMontantSet {
    ExtMontantSet() = default;
    // Income first, expense second (the reverse of the stored order).
    ExtMontantSet(const MontantSet& recettes, const MontantSet& depenses)
        : depense(depenses), recette(recettes) {}

    void Clear() {
        depense.Clear();
        recette.Clear();
    }
    // Adds the amount with its sign to the income triple when `isRecette`, else to
    // the expense triple; other statuses: no change.
    void Add(OpStatus status, double amount, bool isRecette);
    double Prevu() const { return depense.prevu + recette.prevu; }
    double Engage() const { return depense.engage + recette.engage; }
    double Pointe() const { return depense.pointe + recette.pointe; }
    operator MontantSet() const { return MontantSet(Prevu(), Engage(), Pointe()); }
    operator double() const { return depense.Total() + recette.Total(); }
    bool IsNull() const { return depense.IsNull() && recette.IsNull(); }
    void ByteSwap() {
        depense.ByteSwap();
        recette.ByteSwap();
    }

    MontantSet depense;
    MontantSet recette;
};
static_assert(sizeof(ExtMontantSet) == 48);
static_assert(offsetof(ExtMontantSet, depense) == 0 && offsetof(ExtMontantSet, recette) == 24);

ExtMontantSet operator+(const ExtMontantSet& a, const ExtMontantSet& b);
ExtMontantSet operator*(const ExtMontantSet& a, double v);

// Twelve months of income and expense, index 0 to 11.
struct YearExtMontant {
    YearExtMontant() = default;
    void Clear();
    // No bounds check: callers keep the month index in 0..11.
    ExtMontant& operator[](int month) { return montants[month]; }
    const ExtMontant& operator[](int month) const { return montants[month]; }
    void ByteSwap();

    ExtMontant montants[12];
};
static_assert(sizeof(YearExtMontant) == 192);

YearExtMontant operator+(const YearExtMontant& a, const YearExtMontant& b);
YearExtMontant operator*(const YearExtMontant& a, double v);
YearExtMontant operator-(const YearExtMontant& a);

// An amount excluding tax and its VAT.
struct TvaMontant {
    TvaMontant() : ht(0), tva(0) {}
    TvaMontant(double h, double t) : ht(h), tva(t) {}

    void Add(double h, double t) {
        ht += h;
        tva += t;
    }
    double TTC() const { return ht + tva; }
    operator double() const { return TTC(); }
    void ByteSwap();

    Montant ht;
    Montant tva;
};
static_assert(sizeof(TvaMontant) == 16);
static_assert(offsetof(TvaMontant, ht) == 0 && offsetof(TvaMontant, tva) == 8);

TvaMontant operator+(const TvaMontant& a, const TvaMontant& b);
TvaMontant operator*(const TvaMontant& a, double v);

#pragma pack(pop)
