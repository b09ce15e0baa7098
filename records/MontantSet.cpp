#include "records/MontantSet.h"

// MontantSet

void MontantSet::Add(OpStatus status, double amount) {
    switch (status) {
    case kOpPrevu:
        prevu += amount;
        break;
    case kOpEngage:
        engage += amount;
        break;
    case kOpPointe:
        pointe += amount;
        break;
    default:
        break;
    }
}

void MontantSet::Filter(bool keepPrevu, bool keepEngage, bool keepPointe) {
    if (!keepPrevu) prevu = 0;
    if (!keepEngage) engage = 0;
    if (!keepPointe) pointe = 0;
}

void MontantSet::ByteSwap() {
    prevu = CPByteSwap(prevu);
    engage = CPByteSwap(engage);
    pointe = CPByteSwap(pointe);
}

MontantSet operator+(const MontantSet& a, const MontantSet& b) {
    return MontantSet(a.prevu + b.prevu, a.engage + b.engage, a.pointe + b.pointe);
}

MontantSet operator-(const MontantSet& a, const MontantSet& b) {
    return MontantSet(a.prevu - b.prevu, a.engage - b.engage, a.pointe - b.pointe);
}

MontantSet operator*(const MontantSet& a, const MontantSet& b) {
    return MontantSet(a.prevu * b.prevu, a.engage * b.engage, a.pointe * b.pointe);
}

static double GuardedDivide(double a, double b) {
    return MontantIsNull(b) ? 0 : a / b;
}

MontantSet operator/(const MontantSet& a, const MontantSet& b) {
    return MontantSet(GuardedDivide(a.prevu, b.prevu), GuardedDivide(a.engage, b.engage),
                      GuardedDivide(a.pointe, b.pointe));
}

MontantSet operator+(const MontantSet& a, double v) {
    return MontantSet(a.prevu + v, a.engage + v, a.pointe + v);
}
MontantSet operator-(const MontantSet& a, double v) {
    return MontantSet(a.prevu - v, a.engage - v, a.pointe - v);
}
MontantSet operator*(const MontantSet& a, double v) {
    return MontantSet(a.prevu * v, a.engage * v, a.pointe * v);
}
MontantSet operator/(const MontantSet& a, double v) {
    return MontantSet(a.prevu / v, a.engage / v, a.pointe / v);
}
MontantSet operator-(const MontantSet& a) {
    return MontantSet(-a.prevu, -a.engage, -a.pointe);
}

// ExtMontant

ExtMontant& ExtMontant::operator=(double amount) {
    recette = amount > 0 ? amount : 0;
    depense = amount < 0 ? -amount : 0;
    return *this;
}

ExtMontant& ExtMontant::operator+=(double amount) {
    if (amount > 0)
        recette += amount;
    else if (amount < 0)
        depense -= amount;
    return *this;
}

ExtMontant& ExtMontant::operator-=(double amount) {
    if (amount > 0)
        recette -= amount;
    else if (amount < 0)
        depense += amount;
    return *this;
}

ExtMontant& ExtMontant::operator-() {
    recette = -recette;
    depense = -depense;
    return *this;
}

void ExtMontant::ByteSwap() {
    recette = CPByteSwap(recette);
    depense = CPByteSwap(depense);
}

ExtMontant operator+(ExtMontant a, const ExtMontant& b) {
    return ExtMontant(a.recette + b.recette, a.depense + b.depense);
}

ExtMontant operator*(const ExtMontant& a, double v) {
    return ExtMontant(a.recette * v, a.depense * v);
}

// ExtMontantSet

void ExtMontantSet::Add(OpStatus status, double amount, bool isRecette) {
    (isRecette ? recette : depense).Add(status, amount);
}

ExtMontantSet operator+(const ExtMontantSet& a, const ExtMontantSet& b) {
    return ExtMontantSet(a.recette + b.recette, a.depense + b.depense);
}

ExtMontantSet operator*(const ExtMontantSet& a, double v) {
    return ExtMontantSet(a.recette * v, a.depense * v);
}

// YearExtMontant

void YearExtMontant::Clear() {
    for (auto& m : montants)
        m.Clear();
}

void YearExtMontant::ByteSwap() {
    for (auto& m : montants)
        m.ByteSwap();
}

YearExtMontant operator+(const YearExtMontant& a, const YearExtMontant& b) {
    YearExtMontant r;
    for (int i = 0; i < 12; ++i)
        r[i] = a[i] + b[i];
    return r;
}

YearExtMontant operator*(const YearExtMontant& a, double v) {
    YearExtMontant r;
    for (int i = 0; i < 12; ++i)
        r[i] = a[i] * v;
    return r;
}

YearExtMontant operator-(const YearExtMontant& a) {
    YearExtMontant r = a;
    for (auto& m : r.montants)
        -m;
    return r;
}

// TvaMontant

void TvaMontant::ByteSwap() {
    ht = CPByteSwap(ht);
    tva = CPByteSwap(tva);
}

TvaMontant operator+(const TvaMontant& a, const TvaMontant& b) {
    return TvaMontant(a.ht + b.ht, a.tva + b.tva);
}
TvaMontant operator*(const TvaMontant& a, double v) {
    return TvaMontant(a.ht * v, a.tva * v);
}
