// The account's default values of new operations (a settings record of the account).
#pragma once

#include "records/RecordConventions.h"

#pragma pack(push, 2)

struct VUVCompteDefaultValues : CPSwapOnlyRecord<VUVCompteDefaultValues> {
    VUVCompteDefaultValues() = default;

    void ByteSwap() {
        mode = CPByteSwap(mode);
        categorie = CPByteSwap(categorie);
        mois = CPByteSwap(mois);
        tvaDep = CPByteSwap(tvaDep);
        tvaRec = CPByteSwap(tvaRec);
        affectation = CPByteSwap(affectation);
    }
    // No texts or dates: both only swap.

    MontantType debCred = kMontantDebit;
    OpStatus status = kOpEngage;
    CPResID mode = 0;
    CPResID categorie = 0;
    DefaultMonth mois = kMonthCurrent;
    CPResID tvaDep = 0; // VAT rate of expenses
    CPResID tvaRec = 0; // VAT rate of income
    CPResID affectation = 0;
};
static_assert(sizeof(VUVCompteDefaultValues) == 14);
static_assert(offsetof(VUVCompteDefaultValues, debCred) == 0);
static_assert(offsetof(VUVCompteDefaultValues, status) == 1);
static_assert(offsetof(VUVCompteDefaultValues, mode) == 2);
static_assert(offsetof(VUVCompteDefaultValues, categorie) == 4);
static_assert(offsetof(VUVCompteDefaultValues, mois) == 6);
static_assert(offsetof(VUVCompteDefaultValues, tvaDep) == 8);
static_assert(offsetof(VUVCompteDefaultValues, tvaRec) == 10);
static_assert(offsetof(VUVCompteDefaultValues, affectation) == 12);

#pragma pack(pop)
