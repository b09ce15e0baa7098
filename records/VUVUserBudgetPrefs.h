// Settings of the group-wide modules: budget, dashboard, third parties, deals,
// sales analyses, accounts overview, balances, fixed assets and VAT.
#pragma once

#include "records/RecordConventions.h"

using UserComptesSortOrder = uint8_t;
using TypeDeclarationTVA = uint8_t; // frequency of the VAT returns

// 1 January to 31 December of the current year, both at midnight.
PeriodRec VUVCurrentYearPeriod();

// The texts and dates of the module settings that show a period: the period's
// two dates (for CPRecordEncode and CPRecordDecode).
template <class T> void VUVPeriodDates(T& r, const CPRecordCoder& code) {
    code.Dates(r.period);
}

#pragma pack(push, 2)

// The layout that several modules share: the amounts shown by status, cumulated
// or not, with their objectives, in one display mode over a period.
struct VUVPeriodModulePrefs {
    VUVPeriodModulePrefs() = default;

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    DeviseCode devise = 0; // currency of display, never swapped
    Boolean showPrevu = 1;
    Boolean showEngage = 1;
    Boolean showPointe = 1;
    Boolean showCumul = 1;
    Boolean showObjectifs = 0;
    uint8_t pad1 = 0;
    int16_t displayMode = 1;
    PeriodRec period = VUVCurrentYearPeriod();
};
static_assert(sizeof(VUVPeriodModulePrefs) == 20);

// The places of the fields that the settings of a period module keep in common;
// the fourth flag (at 8) is the module's own.
template <class T>
constexpr bool VUVPeriodModuleLayout = offsetof(T, devise) == 0 && offsetof(T, showPrevu) == 4 &&
                                       offsetof(T, showEngage) == 5 && offsetof(T, showPointe) == 6 &&
                                       offsetof(T, showCumul) == 7 && offsetof(T, displayMode) == 10 &&
                                       offsetof(T, period) == 12;
static_assert(VUVPeriodModuleLayout<VUVPeriodModulePrefs> &&
              offsetof(VUVPeriodModulePrefs, showObjectifs) == 8);

// The same, followed by the choice of amounts including tax.
struct VUVPeriodModuleTTCPrefs {
    VUVPeriodModuleTTCPrefs() = default;

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    DeviseCode devise = 0;
    Boolean showPrevu = 1;
    Boolean showEngage = 1;
    Boolean showPointe = 1;
    Boolean showCumul = 1;
    Boolean showObjectifs = 0;
    uint8_t pad1 = 0;
    int16_t displayMode = 1;
    PeriodRec period = VUVCurrentYearPeriod();
    Boolean display_ttc = 0; // amounts including tax
    uint8_t pad2 = 0;
};
static_assert(sizeof(VUVPeriodModuleTTCPrefs) == 22 && VUVPeriodModuleLayout<VUVPeriodModuleTTCPrefs>);
static_assert(offsetof(VUVPeriodModuleTTCPrefs, showObjectifs) == 8 &&
              offsetof(VUVPeriodModuleTTCPrefs, display_ttc) == 20);

struct VUVUserBudgetPrefs : VUVPeriodModulePrefs {
    VUVUserBudgetPrefs() = default;
};
static_assert(sizeof(VUVUserBudgetPrefs) == 20 && VUVPeriodModuleLayout<VUVUserBudgetPrefs>);

// The dashboard.
struct VUVUserTdBPrefs {
    VUVUserTdBPrefs() = default;

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    DeviseCode devise = 0;
    Boolean showPrevu = 1;
    Boolean showEngage = 1;
    Boolean showPointe = 1;
    Boolean showCumul = 1;
    Boolean showMoyenne = 0; // show averages
    uint8_t pad1 = 0;
    int16_t displayMode = 1;
    PeriodRec period = VUVCurrentYearPeriod();
};
static_assert(sizeof(VUVUserTdBPrefs) == 20 && VUVPeriodModuleLayout<VUVUserTdBPrefs>);
static_assert(offsetof(VUVUserTdBPrefs, showMoyenne) == 8);

struct VUVUserTiersPrefs : VUVPeriodModuleTTCPrefs {
    VUVUserTiersPrefs() = default;
};
static_assert(sizeof(VUVUserTiersPrefs) == 22 && VUVPeriodModuleLayout<VUVUserTiersPrefs>);

struct VUVUserAffairesPrefs : VUVPeriodModuleTTCPrefs {
    VUVUserAffairesPrefs() = default;
};
static_assert(sizeof(VUVUserAffairesPrefs) == 22 && VUVPeriodModuleLayout<VUVUserAffairesPrefs>);

// The sales analyses, by article and by client.
struct VUVVentesPrefs {
    VUVVentesPrefs() = default;

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    PeriodRec period = VUVCurrentYearPeriod();
    int16_t displayMode = 1;
    Boolean showCumul = 1;
    Boolean showMoyenne = 0;
    DeviseCode devise = 0;
};
static_assert(sizeof(VUVVentesPrefs) == 16);

struct VUVUserVentesParArticlesPrefs : VUVVentesPrefs {
    VUVUserVentesParArticlesPrefs() = default;
};
static_assert(sizeof(VUVUserVentesParArticlesPrefs) == 16);
static_assert(offsetof(VUVUserVentesParArticlesPrefs, period) == 0);
static_assert(offsetof(VUVUserVentesParArticlesPrefs, displayMode) == 8);
static_assert(offsetof(VUVUserVentesParArticlesPrefs, showCumul) == 10);
static_assert(offsetof(VUVUserVentesParArticlesPrefs, showMoyenne) == 11);
static_assert(offsetof(VUVUserVentesParArticlesPrefs, devise) == 12);

struct VUVUserVentesParClientsPrefs : VUVVentesPrefs {
    VUVUserVentesParClientsPrefs() = default;
};
static_assert(sizeof(VUVUserVentesParClientsPrefs) == 16);
static_assert(offsetof(VUVUserVentesParClientsPrefs, period) == 0);
static_assert(offsetof(VUVUserVentesParClientsPrefs, displayMode) == 8);
static_assert(offsetof(VUVUserVentesParClientsPrefs, showCumul) == 10);
static_assert(offsetof(VUVUserVentesParClientsPrefs, showMoyenne) == 11);
static_assert(offsetof(VUVUserVentesParClientsPrefs, devise) == 12);

// The accounts overview: nothing to swap or convert.
struct VUVUserComptesPrefs {
    VUVUserComptesPrefs() = default;

    void ByteSwap() {}
    void Encode(const CPDataEncoding&) {}
    void Decode(const CPDataEncoding&) {}

    DeviseCode devise = 0;
    UserComptesSortOrder sortOrder = 1;
    uint8_t pad1 = 0;
};
static_assert(sizeof(VUVUserComptesPrefs) == 6);
static_assert(offsetof(VUVUserComptesPrefs, devise) == 0);
static_assert(offsetof(VUVUserComptesPrefs, sortOrder) == 4);

// Balances.
struct VUVUserSoldesPrefs : CPSwapOnlyRecord<VUVUserSoldesPrefs> {
    VUVUserSoldesPrefs() = default;

    void ByteSwap() { display = CPByteSwap(display); }

    DeviseCode devise = 0;
    int16_t display = 1;
};
static_assert(sizeof(VUVUserSoldesPrefs) == 6);
static_assert(offsetof(VUVUserSoldesPrefs, devise) == 0);
static_assert(offsetof(VUVUserSoldesPrefs, display) == 4);

// Fixed assets.
struct VUVUserImmosPrefs {
    VUVUserImmosPrefs() = default;

    void ByteSwap() { finExercice = CPByteSwap(finExercice); }
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    DeviseCode devise = 0;
    CPDate finExercice = VUVCurrentYearPeriod().end; // end of the financial year
};
static_assert(sizeof(VUVUserImmosPrefs) == 8);
static_assert(offsetof(VUVUserImmosPrefs, devise) == 0);
static_assert(offsetof(VUVUserImmosPrefs, finExercice) == 4);

// VAT computation.
struct VUVUserCalculTVAPrefs : CPSwapOnlyRecord<VUVUserCalculTVAPrefs> {
    VUVUserCalculTVAPrefs() = default;

    void ByteSwap() { encours = CPByteSwap(encours); }

    DeviseCode devise = 0;
    Boolean tvaSurDebits = 0; // VAT due on invoicing rather than on payment
    uint8_t pad1 = 0;
    Montant encours = 0; // outstanding VAT credit
    TypeDeclarationTVA frequence = 0;
    Boolean showDeclarations = 1;
    Boolean showEncours = 1;
    Boolean previsionnel = 0; // include planned operations
    Boolean dom = 0;          // overseas-department rates
    Boolean showTaux = 0;
};
static_assert(sizeof(VUVUserCalculTVAPrefs) == 20);
static_assert(offsetof(VUVUserCalculTVAPrefs, devise) == 0);
static_assert(offsetof(VUVUserCalculTVAPrefs, tvaSurDebits) == 4);
static_assert(offsetof(VUVUserCalculTVAPrefs, encours) == 6);
static_assert(offsetof(VUVUserCalculTVAPrefs, frequence) == 14);
static_assert(offsetof(VUVUserCalculTVAPrefs, showDeclarations) == 15);
static_assert(offsetof(VUVUserCalculTVAPrefs, showEncours) == 16);
static_assert(offsetof(VUVUserCalculTVAPrefs, previsionnel) == 17);
static_assert(offsetof(VUVUserCalculTVAPrefs, dom) == 18);
static_assert(offsetof(VUVUserCalculTVAPrefs, showTaux) == 19);

#pragma pack(pop)
