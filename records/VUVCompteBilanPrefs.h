// Settings of an account's analysis modules: income and expense, allocations,
// cross table, filter sets, securities and the cash-flow forecast. They share
// the layout of the group's module settings.
#pragma once

#include "records/RecordConventions.h"
#include "records/VUVUserBudgetPrefs.h"

#pragma pack(push, 2)

// Income and expense.
struct VUVCompteBilanPrefs : VUVPeriodModulePrefs {
    VUVCompteBilanPrefs() = default;
};
static_assert(sizeof(VUVCompteBilanPrefs) == 20);
static_assert(offsetof(VUVCompteBilanPrefs, devise) == 0);
static_assert(offsetof(VUVCompteBilanPrefs, showPrevu) == 4);
static_assert(offsetof(VUVCompteBilanPrefs, showEngage) == 5);
static_assert(offsetof(VUVCompteBilanPrefs, showPointe) == 6);
static_assert(offsetof(VUVCompteBilanPrefs, showCumul) == 7);
static_assert(offsetof(VUVCompteBilanPrefs, showObjectifs) == 8);
static_assert(offsetof(VUVCompteBilanPrefs, displayMode) == 10);
static_assert(offsetof(VUVCompteBilanPrefs, period) == 12);

// Allocations.
struct VUVCompteAffectationsPrefs : VUVPeriodModuleTTCPrefs {
    VUVCompteAffectationsPrefs() = default;
};
static_assert(sizeof(VUVCompteAffectationsPrefs) == 22);
static_assert(offsetof(VUVCompteAffectationsPrefs, devise) == 0);
static_assert(offsetof(VUVCompteAffectationsPrefs, showPrevu) == 4);
static_assert(offsetof(VUVCompteAffectationsPrefs, showEngage) == 5);
static_assert(offsetof(VUVCompteAffectationsPrefs, showPointe) == 6);
static_assert(offsetof(VUVCompteAffectationsPrefs, showCumul) == 7);
static_assert(offsetof(VUVCompteAffectationsPrefs, showObjectifs) == 8);
static_assert(offsetof(VUVCompteAffectationsPrefs, displayMode) == 10);
static_assert(offsetof(VUVCompteAffectationsPrefs, period) == 12);
static_assert(offsetof(VUVCompteAffectationsPrefs, display_ttc) == 20);

// Cross table.
struct VUVCompteBilanCroisePrefs : VUVPeriodModuleTTCPrefs {
    VUVCompteBilanCroisePrefs() = default;
};
static_assert(sizeof(VUVCompteBilanCroisePrefs) == 22);
static_assert(offsetof(VUVCompteBilanCroisePrefs, devise) == 0);
static_assert(offsetof(VUVCompteBilanCroisePrefs, showPrevu) == 4);
static_assert(offsetof(VUVCompteBilanCroisePrefs, showEngage) == 5);
static_assert(offsetof(VUVCompteBilanCroisePrefs, showPointe) == 6);
static_assert(offsetof(VUVCompteBilanCroisePrefs, showCumul) == 7);
static_assert(offsetof(VUVCompteBilanCroisePrefs, showObjectifs) == 8);
static_assert(offsetof(VUVCompteBilanCroisePrefs, displayMode) == 10);
static_assert(offsetof(VUVCompteBilanCroisePrefs, period) == 12);
static_assert(offsetof(VUVCompteBilanCroisePrefs, display_ttc) == 20);

// Filter sets.
struct VUVCompteFiltresPrefs {
    VUVCompteFiltresPrefs() = default;

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    DeviseCode devise = 0;
    Boolean showPrevu = 1;
    Boolean showEngage = 1;
    Boolean showPointe = 1;
    Boolean showCumul = 1;
    Boolean showAverage = 0;
    uint8_t pad1 = 0;
    int16_t displayMode = 1;
    PeriodRec period = VUVCurrentYearPeriod();
    CPResID setID = 0; // the filter set shown
};
static_assert(sizeof(VUVCompteFiltresPrefs) == 22);
static_assert(offsetof(VUVCompteFiltresPrefs, devise) == 0);
static_assert(offsetof(VUVCompteFiltresPrefs, showPrevu) == 4);
static_assert(offsetof(VUVCompteFiltresPrefs, showEngage) == 5);
static_assert(offsetof(VUVCompteFiltresPrefs, showPointe) == 6);
static_assert(offsetof(VUVCompteFiltresPrefs, showCumul) == 7);
static_assert(offsetof(VUVCompteFiltresPrefs, showAverage) == 8);
static_assert(offsetof(VUVCompteFiltresPrefs, displayMode) == 10);
static_assert(offsetof(VUVCompteFiltresPrefs, period) == 12);
static_assert(offsetof(VUVCompteFiltresPrefs, setID) == 20);

// Securities.
struct VUVCompteTitresPrefs {
    VUVCompteTitresPrefs() = default;

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    DeviseCode devise = 0;
    Boolean showPrevu = 1;
    Boolean showEngage = 1;
    Boolean showPointe = 1;
    Boolean showFisc = 0;
    Boolean autoUpdate = 0;
    uint8_t pad1 = 0;
    CPResID autoFileRefID = 0;
    PeriodRec period = VUVCurrentYearPeriod();
};
static_assert(sizeof(VUVCompteTitresPrefs) == 20);
static_assert(offsetof(VUVCompteTitresPrefs, devise) == 0);
static_assert(offsetof(VUVCompteTitresPrefs, showPrevu) == 4);
static_assert(offsetof(VUVCompteTitresPrefs, showEngage) == 5);
static_assert(offsetof(VUVCompteTitresPrefs, showPointe) == 6);
static_assert(offsetof(VUVCompteTitresPrefs, showFisc) == 7);
static_assert(offsetof(VUVCompteTitresPrefs, autoUpdate) == 8);
static_assert(offsetof(VUVCompteTitresPrefs, autoFileRefID) == 10);
static_assert(offsetof(VUVCompteTitresPrefs, period) == 12);

// The cash-flow forecast.
struct VUVCompteTresorPrefs {
    VUVCompteTresorPrefs() = default;

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    DeviseCode devise = 0;
    Boolean showPrevu = 1;
    Boolean showEngage = 1;
    Boolean showPointe = 1;
    uint8_t pad1 = 0;
    int16_t horizZoom = 1;
    int16_t vertZoom = 50;
    PeriodRec period = VUVCurrentYearPeriod();
    Boolean showGrid = 0;
    Boolean showSimulation = 0;
    int16_t simuOffset = 200;
    CPDate simuDate = 0;
};
static_assert(sizeof(VUVCompteTresorPrefs) == 28);
static_assert(offsetof(VUVCompteTresorPrefs, devise) == 0);
static_assert(offsetof(VUVCompteTresorPrefs, showPrevu) == 4);
static_assert(offsetof(VUVCompteTresorPrefs, showEngage) == 5);
static_assert(offsetof(VUVCompteTresorPrefs, showPointe) == 6);
static_assert(offsetof(VUVCompteTresorPrefs, horizZoom) == 8);
static_assert(offsetof(VUVCompteTresorPrefs, vertZoom) == 10);
static_assert(offsetof(VUVCompteTresorPrefs, period) == 12);
static_assert(offsetof(VUVCompteTresorPrefs, showGrid) == 20);
static_assert(offsetof(VUVCompteTresorPrefs, showSimulation) == 21);
static_assert(offsetof(VUVCompteTresorPrefs, simuOffset) == 22);
static_assert(offsetof(VUVCompteTresorPrefs, simuDate) == 24);

#pragma pack(pop)
