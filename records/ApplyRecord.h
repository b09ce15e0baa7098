// Choices of the operations register that travel with a selection: deposit-slip
// and reconciliation choices, and the values a selection of operations has in
// common for the bulk-change dialog. None converts itself: RemiseInfos is
// converted by the list settings that hold it, the others live in memory.
#pragma once

#include "records/RecordConventions.h"

#pragma pack(push, 2)

// Deposit-slip choices.
struct RemiseInfos {
    RemiseInfos() = default;

    NoCheque no = {};         // slip number
    Boolean group = 1;        // one operation for the whole slip
    Boolean copyNoRemise = 0; // copy the slip number to the operations
    Boolean copyNoPiece = 0;
    Boolean edit = 0;
};
static_assert(sizeof(RemiseInfos) == 12);
static_assert(offsetof(RemiseInfos, no) == 0);
static_assert(offsetof(RemiseInfos, group) == 8);
static_assert(offsetof(RemiseInfos, copyNoRemise) == 9);
static_assert(offsetof(RemiseInfos, copyNoPiece) == 10);
static_assert(offsetof(RemiseInfos, edit) == 11);

// Reconciliation choices.
struct PointageInfos {
    PointageInfos() = default;

    Boolean removeOp = 0;
    Boolean keepDate = 0;
    CPDate date = 0;
    Releve releve = {};
};
static_assert(sizeof(PointageInfos) == 12);
static_assert(offsetof(PointageInfos, removeOp) == 0);
static_assert(offsetof(PointageInfos, keepDate) == 1);
static_assert(offsetof(PointageInfos, date) == 2);
static_assert(offsetof(PointageInfos, releve) == 6);

// Each value follows a flag that is true when every selected line has that value
// (and, after the dialog, when the value is to be applied).
struct ApplyRecord {
    ApplyRecord() = default;

    Boolean hasLibelle = 0;
    Str255 libelle = {};
    Boolean hasDebCred = 0;
    MontantType debCred = kMontantDebit;
    Boolean hasStatus = 0;
    OpStatus status = kOpEngage;
    Boolean hasMode = 0;
    CPResID mode = 0;
    Boolean hasTva = 0;
    uint8_t pad1 = 0;
    CPResID tva = 0;
    Boolean hasDate = 0;
    uint8_t pad2 = 0;
    CPDate date = 0;
    Boolean hasDatePointe = 0;
    uint8_t pad3 = 0;
    CPDate datePointe = 0;
    Boolean hasReleve = 0;
    Releve releve = {};
    Boolean hasCategorie = 0;
    CPResID categorie = 0;
    Boolean hasAffectation = 0;
    uint8_t pad4 = 0;
    CPResID affectation = 0;
    Boolean hasMois = 0;
    uint8_t pad5 = 0;
    CPMonth mois = 1;
    Boolean hasVirement = 0;
    uint8_t pad6 = 0;
    CPResID virement = 0;
    Boolean hasTiers = 0;
    uint8_t pad7 = 0;
    CPResID tiers = 0;
    Boolean hasAffaire = 0;
    uint8_t pad8 = 0;
    CPResID affaire = 0;
};
static_assert(sizeof(ApplyRecord) == 310);
static_assert(offsetof(ApplyRecord, hasLibelle) == 0);
static_assert(offsetof(ApplyRecord, libelle) == 1);
static_assert(offsetof(ApplyRecord, hasDebCred) == 257);
static_assert(offsetof(ApplyRecord, debCred) == 258);
static_assert(offsetof(ApplyRecord, hasStatus) == 259);
static_assert(offsetof(ApplyRecord, status) == 260);
static_assert(offsetof(ApplyRecord, hasMode) == 261);
static_assert(offsetof(ApplyRecord, mode) == 262);
static_assert(offsetof(ApplyRecord, hasTva) == 264);
static_assert(offsetof(ApplyRecord, tva) == 266);
static_assert(offsetof(ApplyRecord, hasDate) == 268);
static_assert(offsetof(ApplyRecord, date) == 270);
static_assert(offsetof(ApplyRecord, hasDatePointe) == 274);
static_assert(offsetof(ApplyRecord, datePointe) == 276);
static_assert(offsetof(ApplyRecord, hasReleve) == 280);
static_assert(offsetof(ApplyRecord, releve) == 281);
static_assert(offsetof(ApplyRecord, hasCategorie) == 287);
static_assert(offsetof(ApplyRecord, categorie) == 288);
static_assert(offsetof(ApplyRecord, hasAffectation) == 290);
static_assert(offsetof(ApplyRecord, affectation) == 292);
static_assert(offsetof(ApplyRecord, hasMois) == 294);
static_assert(offsetof(ApplyRecord, mois) == 296);
static_assert(offsetof(ApplyRecord, hasVirement) == 298);
static_assert(offsetof(ApplyRecord, virement) == 300);
static_assert(offsetof(ApplyRecord, hasTiers) == 302);
static_assert(offsetof(ApplyRecord, tiers) == 304);
static_assert(offsetof(ApplyRecord, hasAffaire) == 306);
static_assert(offsetof(ApplyRecord, affaire) == 308);

#pragma pack(pop)
