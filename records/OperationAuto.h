// Schedules and templates of an account's operations: scheduled operations and
// their pending occurrences, predefined operations and split templates, cash-flow
// simulation items, and loan or investment calculations.
#pragma once

#include "records/RecordConventions.h"

using TresorSimuDataType = uint8_t;
using PlacementEmpruntType = uint8_t;
using PlacementMontantType = uint8_t;
using AssuranceEmpruntType = uint8_t;

// Time units of schedules and offsets.
enum : TimeUnit {
    kTimeSeconds = 0,
    kTimeMinutes = 1,
    kTimeHours = 2,
    kTimeDays = 3,
    kTimeWeeks = 4,
    kTimeMonths = 5,
    kTimeQuarters = 6,
    kTimeYears = 7,
};

constexpr AutoMonthFilter kAllMonths = 0xFFFFFFFFu;

#pragma pack(push, 2)

// A scheduled operation.
struct OperationAuto {
    explicit OperationAuto(CPResID splitTemplates = 0) : sousOpsID(splitTemplates) {}

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    // The schedule rules of VUVSchedule, as members.
    bool CanBeGenerated() const;
    bool IsValidMonth(uint16_t month) const;
    CPDate SetNextDate();

    CPDate next = 0;      // date of the next occurrence
    uint16_t nextDay = 0; // day of month re-applied to each occurrence; 0 keeps the day of next
    int16_t periode = 1;  // step between occurrences
    TimeUnit periodeUnit = kTimeMonths;
    uint8_t pad1 = 0;
    AutoMonthFilter monthFilter = kAllMonths; // bit m-1: month m
    Boolean hasDateLimit = 0;
    uint8_t pad2 = 0;
    CPDate dateLimit = 0;
    Boolean hasNbrLimit = 0;
    uint8_t pad3 = 0;
    int16_t numberLimit = 0;
    int16_t number = 0; // occurrences produced so far
    Boolean createBefore = 0;
    uint8_t pad4 = 0;
    int16_t before = 2;
    TimeUnit beforeUnit = kTimeWeeks;
    uint8_t pad5 = 0;
    Str255 libelle = {};
    MontantType debCred = kMontantDebit;
    uint8_t pad6 = 0;
    Str255 montant = {}; // the amount as a text, possibly a formula
    CPResID tva = 0;
    CPResID mode = 0;
    CPResID categorie = 0;
    OpAutoMonth mois = kMonthCurrent;
    CPResID sousOpsID = 0;
    CPResID placementEmpruntID = 0;
    Boolean fictive = 0;
    uint8_t pad7 = 0;
    CPResID tiers = 0;
    CPResID affaire = 0;
    CPResID virement = 0;
    CPResID affectation = 0;
    Boolean doNotConvert = 0; // keep the amount in its currency
    uint8_t pad8 = 0;
};
static_assert(sizeof(OperationAuto) == 570);
static_assert(offsetof(OperationAuto, next) == 0);
static_assert(offsetof(OperationAuto, nextDay) == 4);
static_assert(offsetof(OperationAuto, periode) == 6);
static_assert(offsetof(OperationAuto, periodeUnit) == 8);
static_assert(offsetof(OperationAuto, monthFilter) == 10);
static_assert(offsetof(OperationAuto, hasDateLimit) == 14);
static_assert(offsetof(OperationAuto, dateLimit) == 16);
static_assert(offsetof(OperationAuto, hasNbrLimit) == 20);
static_assert(offsetof(OperationAuto, numberLimit) == 22);
static_assert(offsetof(OperationAuto, number) == 24);
static_assert(offsetof(OperationAuto, createBefore) == 26);
static_assert(offsetof(OperationAuto, before) == 28);
static_assert(offsetof(OperationAuto, beforeUnit) == 30);
static_assert(offsetof(OperationAuto, libelle) == 32);
static_assert(offsetof(OperationAuto, debCred) == 288);
static_assert(offsetof(OperationAuto, montant) == 290);
static_assert(offsetof(OperationAuto, tva) == 546);
static_assert(offsetof(OperationAuto, mode) == 548);
static_assert(offsetof(OperationAuto, categorie) == 550);
static_assert(offsetof(OperationAuto, mois) == 552);
static_assert(offsetof(OperationAuto, sousOpsID) == 554);
static_assert(offsetof(OperationAuto, placementEmpruntID) == 556);
static_assert(offsetof(OperationAuto, fictive) == 558);
static_assert(offsetof(OperationAuto, tiers) == 560);
static_assert(offsetof(OperationAuto, affaire) == 562);
static_assert(offsetof(OperationAuto, virement) == 564);
static_assert(offsetof(OperationAuto, affectation) == 566);
static_assert(offsetof(OperationAuto, doNotConvert) == 568);

// An occurrence waiting to be generated or confirmed.
struct GenerateAuto {
    GenerateAuto() = default;

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    Boolean toBeDeleted = 0;
    uint8_t pad1 = 0;
    CPDate dateEngage = 0; // date at which it becomes committed
    Boolean confirmation = 0;
    uint8_t pad2 = 0;
    int16_t dataID = 0;
    Str255 libelle = {};
};
static_assert(sizeof(GenerateAuto) == 266);
static_assert(offsetof(GenerateAuto, toBeDeleted) == 0);
static_assert(offsetof(GenerateAuto, dateEngage) == 2);
static_assert(offsetof(GenerateAuto, confirmation) == 6);
static_assert(offsetof(GenerateAuto, dataID) == 8);
static_assert(offsetof(GenerateAuto, libelle) == 10);

// A predefined operation.
struct OpPredefinie {
    explicit OpPredefinie(CPResID splitTemplates = 0) : sousOpsID(splitTemplates) {}

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    Str255 libelle = {};
    MontantType debCred = kMontantDebit;
    Boolean askForMontant = 1;
    Str255 montant = {};
    Boolean fictive = 0;
    uint8_t pad1 = 0;
    CPResID tva = 0;
    Boolean askForDate = 1;
    uint8_t pad2 = 0;
    CPDate date = 0;
    OpStatus status = kOpEngage;
    uint8_t pad3 = 0;
    CPResID mode = 0;
    CPResID categorie = 0;
    OpPredMonth mois = kMonthCurrent;
    CPResID sousOpsID = 0;
    CPResID tiers = 0;
    CPResID affaire = 0;
    CPResID virement = 0;
    CPResID affectation = 0;
};
static_assert(sizeof(OpPredefinie) == 542);
static_assert(offsetof(OpPredefinie, libelle) == 0);
static_assert(offsetof(OpPredefinie, debCred) == 256);
static_assert(offsetof(OpPredefinie, askForMontant) == 257);
static_assert(offsetof(OpPredefinie, montant) == 258);
static_assert(offsetof(OpPredefinie, fictive) == 514);
static_assert(offsetof(OpPredefinie, tva) == 516);
static_assert(offsetof(OpPredefinie, askForDate) == 518);
static_assert(offsetof(OpPredefinie, date) == 520);
static_assert(offsetof(OpPredefinie, status) == 524);
static_assert(offsetof(OpPredefinie, mode) == 526);
static_assert(offsetof(OpPredefinie, categorie) == 528);
static_assert(offsetof(OpPredefinie, mois) == 530);
static_assert(offsetof(OpPredefinie, sousOpsID) == 532);
static_assert(offsetof(OpPredefinie, tiers) == 534);
static_assert(offsetof(OpPredefinie, affaire) == 536);
static_assert(offsetof(OpPredefinie, virement) == 538);
static_assert(offsetof(OpPredefinie, affectation) == 540);

// A split template of a predefined or scheduled operation. The op... flags make the
// line take that value from its operation instead of its own.
struct SousOpPredefinie {
    SousOpPredefinie() = default;

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    Str255 libelle = {};
    MontantType debCred = 2;
    Boolean askForMontant = 1;
    Str255 montant = {};
    CPResID tva = 0;
    Boolean opCategorie = 1;
    uint8_t pad1 = 0;
    CPResID categorie = 0;
    SsOpPredMonth mois = kMonthCurrent;
    Boolean opTiers = 1;
    uint8_t pad2 = 0;
    CPResID tiers = 0;
    Boolean opAffaire = 1;
    uint8_t pad3 = 0;
    CPResID affaire = 0;
    Boolean opTva = 1;
    Boolean opAffectation = 1;
    CPResID affectation = 0;
};
static_assert(sizeof(SousOpPredefinie) == 534);
static_assert(offsetof(SousOpPredefinie, libelle) == 0);
static_assert(offsetof(SousOpPredefinie, debCred) == 256);
static_assert(offsetof(SousOpPredefinie, askForMontant) == 257);
static_assert(offsetof(SousOpPredefinie, montant) == 258);
static_assert(offsetof(SousOpPredefinie, tva) == 514);
static_assert(offsetof(SousOpPredefinie, opCategorie) == 516);
static_assert(offsetof(SousOpPredefinie, categorie) == 518);
static_assert(offsetof(SousOpPredefinie, mois) == 520);
static_assert(offsetof(SousOpPredefinie, opTiers) == 522);
static_assert(offsetof(SousOpPredefinie, tiers) == 524);
static_assert(offsetof(SousOpPredefinie, opAffaire) == 526);
static_assert(offsetof(SousOpPredefinie, affaire) == 528);
static_assert(offsetof(SousOpPredefinie, opTva) == 530);
static_assert(offsetof(SousOpPredefinie, opAffectation) == 531);
static_assert(offsetof(SousOpPredefinie, affectation) == 532);

// A cash-flow simulation item; its schedule fields mean what they mean in OperationAuto.
struct Simulation {
    Simulation() = default;

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    TresorSimuDataType type = 0;
    Boolean enabled = 1;
    CPResID resID = 0;
    CPDate next = 0;
    uint16_t nextDay = 0;
    int16_t periode = 1;
    TimeUnit periodeUnit = kTimeMonths;
    uint8_t pad1 = 0;
    AutoMonthFilter monthFilter = kAllMonths;
    Boolean hasDateLimit = 0;
    uint8_t pad2 = 0;
    CPDate dateLimit = 0;
    Boolean hasNbrLimit = 0;
    uint8_t pad3 = 0;
    int16_t numberLimit = 0;
    int16_t number = 0;
    Str255 libelle = {};
    MontantType debCred = kMontantDebit;
    uint8_t pad4 = 0;
    Str255 montant = {};
    CPResID placementEmpruntID = 0;
};
static_assert(sizeof(Simulation) == 546);
static_assert(offsetof(Simulation, type) == 0);
static_assert(offsetof(Simulation, enabled) == 1);
static_assert(offsetof(Simulation, resID) == 2);
static_assert(offsetof(Simulation, next) == 4);
static_assert(offsetof(Simulation, nextDay) == 8);
static_assert(offsetof(Simulation, periode) == 10);
static_assert(offsetof(Simulation, periodeUnit) == 12);
static_assert(offsetof(Simulation, monthFilter) == 14);
static_assert(offsetof(Simulation, hasDateLimit) == 18);
static_assert(offsetof(Simulation, dateLimit) == 20);
static_assert(offsetof(Simulation, hasNbrLimit) == 24);
static_assert(offsetof(Simulation, numberLimit) == 26);
static_assert(offsetof(Simulation, number) == 28);
static_assert(offsetof(Simulation, libelle) == 30);
static_assert(offsetof(Simulation, debCred) == 286);
static_assert(offsetof(Simulation, montant) == 288);
static_assert(offsetof(Simulation, placementEmpruntID) == 544);

// A loan or investment calculation.
struct PlacementEmprunt : CPSwapOnlyRecord<PlacementEmprunt> {
    PlacementEmprunt() = default;

    void ByteSwap();

    PlacementEmpruntType type = 3;
    uint8_t pad1 = 0;
    Montant montant = 100000; // capital
    PlacementMontantType montantType = 0;
    uint8_t pad2 = 0;
    numeric taux = 5.0; // interest rate in percent
    TimeUnit tauxUnit = kTimeYears;
    uint8_t pad3 = 0;
    int32_t duree = 12;
    TimeUnit dureeUnit = kTimeYears;
    uint8_t pad4 = 0;
    Montant frais = 0;
    numeric assurance = 0;
    AssuranceEmpruntType assuranceType = 0;
    uint8_t pad5 = 0;
    Montant resultat = 0;
};
static_assert(sizeof(PlacementEmprunt) == 54);
static_assert(offsetof(PlacementEmprunt, type) == 0);
static_assert(offsetof(PlacementEmprunt, montant) == 2);
static_assert(offsetof(PlacementEmprunt, montantType) == 10);
static_assert(offsetof(PlacementEmprunt, taux) == 12);
static_assert(offsetof(PlacementEmprunt, tauxUnit) == 20);
static_assert(offsetof(PlacementEmprunt, duree) == 22);
static_assert(offsetof(PlacementEmprunt, dureeUnit) == 26);
static_assert(offsetof(PlacementEmprunt, frais) == 28);
static_assert(offsetof(PlacementEmprunt, assurance) == 36);
static_assert(offsetof(PlacementEmprunt, assuranceType) == 44);
static_assert(offsetof(PlacementEmprunt, resultat) == 46);

#pragma pack(pop)
