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
static_assert(sizeof(VUVCompteBilanPrefs) == 20 && VUVPeriodModuleLayout<VUVCompteBilanPrefs>);

// Allocations.
struct VUVCompteAffectationsPrefs : VUVPeriodModuleTTCPrefs {
    VUVCompteAffectationsPrefs() = default;
};
static_assert(sizeof(VUVCompteAffectationsPrefs) == 22 && VUVPeriodModuleLayout<VUVCompteAffectationsPrefs>);

// Cross table.
struct VUVCompteBilanCroisePrefs : VUVPeriodModuleTTCPrefs {
    VUVCompteBilanCroisePrefs() = default;
};
static_assert(sizeof(VUVCompteBilanCroisePrefs) == 22 && VUVPeriodModuleLayout<VUVCompteBilanCroisePrefs>);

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
static_assert(sizeof(VUVCompteFiltresPrefs) == 22 && VUVPeriodModuleLayout<VUVCompteFiltresPrefs>);
static_assert(offsetof(VUVCompteFiltresPrefs, showAverage) == 8 &&
              offsetof(VUVCompteFiltresPrefs, setID) == 20);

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
