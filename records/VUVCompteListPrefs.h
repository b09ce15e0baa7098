// An account's own settings records: the operations list, notes and statements,
// downloaded statements and the bank's web access, schedule thresholds, and the
// phone and handheld synchronisation flags.
#pragma once

#include "records/ApplyRecord.h"
#include "records/RecordConventions.h"

using ListTotauxViewMode = uint8_t;
using ListClickMode = uint8_t;
using PointageTelematiqueType = uint8_t;

#pragma pack(push, 2)

// The operations list.
struct VUVCompteListPrefs {
    VUVCompteListPrefs() = default;

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    DeviseCode devise = 0; // currency of display, never swapped
    Classement classement1 = 1;
    Classement classement2 = 0;
    Boolean rupture1 = 0; // group by the first key
    Boolean rupture2 = 0;
    ColorMode colorMode = 2;
    Boolean showSoldes = 1; // running balances
    int16_t soldesMode = 5;
    Boolean showTotaux = 0;
    ListTotauxViewMode showMode = 0;
    CPTextFont printFont = 3;
    CPTextSize printSize = 9;
    Boolean printTotaux = 1;
    Boolean pointageRemoveOp = 0; // reconciliation: remove reconciled operations from view
    Boolean pointageKeepDate = 0; // reconciliation: keep the last date
    uint8_t pad1 = 0;
    CPDate pointageDate = 0;
    Releve pointageReleve = {};
    RemiseInfos remiseInfos;
    ListClickMode clickMode = 0;
    Boolean saisieRapide = 1; // quick entry
    Boolean controleDatePointage = 0;
    Boolean displayGroups = 1;
    Boolean ascendant1 = 1;
    Boolean ascendant2 = 1;
    Boolean dateParDefautPassee = 1; // a new operation takes the last date entered
    uint8_t pad2 = 0;
};
static_assert(sizeof(VUVCompteListPrefs) == 52);
static_assert(offsetof(VUVCompteListPrefs, devise) == 0);
static_assert(offsetof(VUVCompteListPrefs, classement1) == 4);
static_assert(offsetof(VUVCompteListPrefs, classement2) == 5);
static_assert(offsetof(VUVCompteListPrefs, rupture1) == 6);
static_assert(offsetof(VUVCompteListPrefs, rupture2) == 7);
static_assert(offsetof(VUVCompteListPrefs, colorMode) == 8);
static_assert(offsetof(VUVCompteListPrefs, showSoldes) == 9);
static_assert(offsetof(VUVCompteListPrefs, soldesMode) == 10);
static_assert(offsetof(VUVCompteListPrefs, showTotaux) == 12);
static_assert(offsetof(VUVCompteListPrefs, showMode) == 13);
static_assert(offsetof(VUVCompteListPrefs, printFont) == 14);
static_assert(offsetof(VUVCompteListPrefs, printSize) == 16);
static_assert(offsetof(VUVCompteListPrefs, printTotaux) == 18);
static_assert(offsetof(VUVCompteListPrefs, pointageRemoveOp) == 19);
static_assert(offsetof(VUVCompteListPrefs, pointageKeepDate) == 20);
static_assert(offsetof(VUVCompteListPrefs, pointageDate) == 22);
static_assert(offsetof(VUVCompteListPrefs, pointageReleve) == 26);
static_assert(offsetof(VUVCompteListPrefs, remiseInfos) == 32);
static_assert(offsetof(VUVCompteListPrefs, clickMode) == 44);
static_assert(offsetof(VUVCompteListPrefs, saisieRapide) == 45);
static_assert(offsetof(VUVCompteListPrefs, controleDatePointage) == 46);
static_assert(offsetof(VUVCompteListPrefs, displayGroups) == 47);
static_assert(offsetof(VUVCompteListPrefs, ascendant1) == 48);
static_assert(offsetof(VUVCompteListPrefs, ascendant2) == 49);
static_assert(offsetof(VUVCompteListPrefs, dateParDefautPassee) == 50);

struct VUVCompteNotesPrefs : CPSwapOnlyRecord<VUVCompteNotesPrefs> {
    VUVCompteNotesPrefs() = default;

    void ByteSwap() { defaultNote = CPByteSwap(defaultNote); }

    CPResID defaultNote = 1000; // the note shown first
};
static_assert(sizeof(VUVCompteNotesPrefs) == 2);
static_assert(offsetof(VUVCompteNotesPrefs, defaultNote) == 0);

// Statements: only a currency code, which is never swapped.
struct VUVCompteRelevesPrefs {
    VUVCompteRelevesPrefs() = default;

    void ByteSwap() {}
    void Encode(const CPDataEncoding&) {}
    void Decode(const CPDataEncoding&) {}

    DeviseCode devise = 0;
};
static_assert(sizeof(VUVCompteRelevesPrefs) == 4);
static_assert(offsetof(VUVCompteRelevesPrefs, devise) == 0);

// The bank's web site and downloaded statements.
struct VUVCompteInternetPrefs {
    VUVCompteInternetPrefs() = default;

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    Montant solde = 0; // balance read from the bank
    CPDate date = 0;   // date of that balance
    Boolean showPrevu = 1;
    Boolean defaultActionPointer = 1; // matched lines are reconciled by default
    Boolean deleteAfterDater = 0;
    uint8_t pad1 = 0;
    CPResID encoursMode = 0; // mode of outstanding card payments
    CPDate importDate = 0;   // date of the last import
    Boolean askImportSolde = 1;
    Boolean deleteImportFile = 0;
    CPResID scriptAliasId = 0; // alias of the web-access script
    int16_t dividerPos = 0;
    Classement classement1 = 1;
    Classement classement2 = 1;
    ColorMode colorMode = 2;
    Boolean ascendant1 = 1;
    Boolean ascendant2 = 1;
    uint8_t pad2 = 0;
};
static_assert(sizeof(VUVCompteInternetPrefs) == 34);
static_assert(offsetof(VUVCompteInternetPrefs, solde) == 0);
static_assert(offsetof(VUVCompteInternetPrefs, date) == 8);
static_assert(offsetof(VUVCompteInternetPrefs, showPrevu) == 12);
static_assert(offsetof(VUVCompteInternetPrefs, defaultActionPointer) == 13);
static_assert(offsetof(VUVCompteInternetPrefs, deleteAfterDater) == 14);
static_assert(offsetof(VUVCompteInternetPrefs, encoursMode) == 16);
static_assert(offsetof(VUVCompteInternetPrefs, importDate) == 18);
static_assert(offsetof(VUVCompteInternetPrefs, askImportSolde) == 22);
static_assert(offsetof(VUVCompteInternetPrefs, deleteImportFile) == 23);
static_assert(offsetof(VUVCompteInternetPrefs, scriptAliasId) == 24);
static_assert(offsetof(VUVCompteInternetPrefs, dividerPos) == 26);
static_assert(offsetof(VUVCompteInternetPrefs, classement1) == 28);
static_assert(offsetof(VUVCompteInternetPrefs, classement2) == 29);
static_assert(offsetof(VUVCompteInternetPrefs, colorMode) == 30);
static_assert(offsetof(VUVCompteInternetPrefs, ascendant1) == 31);
static_assert(offsetof(VUVCompteInternetPrefs, ascendant2) == 32);

// Thresholds of the account's schedule.
struct VUVCompteEcheancierPrefs : CPSwapOnlyRecord<VUVCompteEcheancierPrefs> {
    VUVCompteEcheancierPrefs() = default;

    void ByteSwap();

    Boolean hasSeuilOpPositif = 1;
    uint8_t pad1 = 0;
    Montant seuilOpPositif = 20; // income operations from this amount
    Boolean hasSeuilOpNegatif = 1;
    uint8_t pad2 = 0;
    Montant seuilOpNegatif = 20; // expense operations from this amount
    Boolean hasSeuilSoldePositif = 1;
    uint8_t pad3 = 0;
    Montant seuilSoldePositif = 1500; // balance above this amount
    Boolean hasSeuilSoldeNegatif = 1;
    uint8_t pad4 = 0;
    Montant seuilSoldeNegatif = 0; // balance below this amount
};
static_assert(sizeof(VUVCompteEcheancierPrefs) == 40);
static_assert(offsetof(VUVCompteEcheancierPrefs, hasSeuilOpPositif) == 0);
static_assert(offsetof(VUVCompteEcheancierPrefs, seuilOpPositif) == 2);
static_assert(offsetof(VUVCompteEcheancierPrefs, hasSeuilOpNegatif) == 10);
static_assert(offsetof(VUVCompteEcheancierPrefs, seuilOpNegatif) == 12);
static_assert(offsetof(VUVCompteEcheancierPrefs, hasSeuilSoldePositif) == 20);
static_assert(offsetof(VUVCompteEcheancierPrefs, seuilSoldePositif) == 22);
static_assert(offsetof(VUVCompteEcheancierPrefs, hasSeuilSoldeNegatif) == 30);
static_assert(offsetof(VUVCompteEcheancierPrefs, seuilSoldeNegatif) == 32);

// Changes to send to the phone: flags only, nothing to convert.
struct VUVCompteSynchroMobilePrefs {
    VUVCompteSynchroMobilePrefs() = default;

    void ByteSwap() {}
    void Encode(const CPDataEncoding&) {}
    void Decode(const CPDataEncoding&) {}

    Boolean synchronized = 0;
    Boolean opAdded = 0;
    Boolean opModified = 0;
    Boolean opDeleted = 0;
    Boolean sousOpAdded = 0;
    Boolean sousOpModified = 0;
    Boolean sousOpDeleted = 0;
    uint8_t pad1 = 0;
};
static_assert(sizeof(VUVCompteSynchroMobilePrefs) == 8);
static_assert(offsetof(VUVCompteSynchroMobilePrefs, synchronized) == 0);
static_assert(offsetof(VUVCompteSynchroMobilePrefs, opAdded) == 1);
static_assert(offsetof(VUVCompteSynchroMobilePrefs, opModified) == 2);
static_assert(offsetof(VUVCompteSynchroMobilePrefs, opDeleted) == 3);
static_assert(offsetof(VUVCompteSynchroMobilePrefs, sousOpAdded) == 4);
static_assert(offsetof(VUVCompteSynchroMobilePrefs, sousOpModified) == 5);
static_assert(offsetof(VUVCompteSynchroMobilePrefs, sousOpDeleted) == 6);

// Handheld synchronisation.
struct VUVComptePalmPrefs {
    VUVComptePalmPrefs() = default;

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    Boolean enabled = 0;
    uint8_t pad1 = 0;
    int32_t linkID = 0;
    CPDate lastUpdate = 0;
    Str255 userName = {};
    Boolean exportEnBanque = 1;
    Boolean exportReel = 1;
    Boolean exportFinal = 1;
    uint8_t pad2 = 0;
};
static_assert(sizeof(VUVComptePalmPrefs) == 270);
static_assert(offsetof(VUVComptePalmPrefs, enabled) == 0);
static_assert(offsetof(VUVComptePalmPrefs, linkID) == 2);
static_assert(offsetof(VUVComptePalmPrefs, lastUpdate) == 6);
static_assert(offsetof(VUVComptePalmPrefs, userName) == 10);
static_assert(offsetof(VUVComptePalmPrefs, exportEnBanque) == 266);
static_assert(offsetof(VUVComptePalmPrefs, exportReel) == 267);
static_assert(offsetof(VUVComptePalmPrefs, exportFinal) == 268);

// Web access to the bank for downloads. The site's address comes from string
// list 421.
struct VUVComptePointagePrefs {
    static constexpr int kMaxParams = 5;

    VUVComptePointagePrefs();

    void ByteSwap() { paramsNbr = CPByteSwap(paramsNbr); }
    // Only the parameters in use are converted; a count outside 0 to 5 (a damaged
    // record) converts no more than the five that the record holds.
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    PointageTelematiqueType type = 0;
    uint8_t pad1 = 0;
    Str255 url = {};
    Str255 script = {}; // web-access script
    int16_t paramsNbr = kMaxParams;
    Str255 params[kMaxParams] = {};
    Str255 login = {};
    CPCryptVersion crypt = 1;
    uint8_t pad2 = 0;
    Str255 password = {}; // scrambled
};
static_assert(sizeof(VUVComptePointagePrefs) == 2310);
static_assert(offsetof(VUVComptePointagePrefs, type) == 0);
static_assert(offsetof(VUVComptePointagePrefs, url) == 2);
static_assert(offsetof(VUVComptePointagePrefs, script) == 258);
static_assert(offsetof(VUVComptePointagePrefs, paramsNbr) == 514);
static_assert(offsetof(VUVComptePointagePrefs, params) == 516);
static_assert(offsetof(VUVComptePointagePrefs, login) == 1796);
static_assert(offsetof(VUVComptePointagePrefs, crypt) == 2052);
static_assert(offsetof(VUVComptePointagePrefs, password) == 2054);

#pragma pack(pop)
