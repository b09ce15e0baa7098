// Operations of an account and their split lines, as kept in the account's data area.
#pragma once

#include "records/RecordConventions.h"

class VUVCompteServices;

#pragma pack(push, 2)

struct Operation {
    // Blank operation dated now: committed, month 1, quantity 1.
    Operation();
    // An operation ready for entry in the account, from the account's defaults.
    Operation(VUVCompteServices* compte, bool isATitre);

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    // The value date: datePointe, or date when there is none.
    CPDate GetDatePointe() const;

    CompteDataHeader header{kOperationDataType}; // dataID: the operation's number
    CPDate date = 0;
    Libelle libelle = {};
    Boolean fictive = 0;
    uint8_t pad1 = 0;
    Montant montant = 0; // negative for a debit, positive for a credit
    CPResID tva = 0;
    Montant montantTva = 0;
    int16_t sousOpsNbr = 0;
    Montant montantSousOp = 0;
    CPResID mode = 0;
    NoCheque noCheque = {};
    CPResID categorie = 0;
    CPMonth mois = 1;
    OpStatus status = kOpEngage;
    uint8_t pad2 = 0;
    CPDate datePointe = 0;
    Releve releve = {};
    Boolean isATitre = 0;
    uint8_t pad3 = 0;
    CPResID titre = 0;
    numeric quantity = 1.0;
    CPResID virementId = 0;
    VirementKey virementKey = 0;
    VirementKey virementTargetKey = 0;
    CPResID note = 0;
    CPResID pj = 0;
    Montant montantTvaSousOp = 0;
    CPResID tiers = 0;
    CPResID affaire = 0;
    DeviseCode deviseOrigine = 0; // never swapped
    numeric montantOrigine = 0;
    DataID facture = 0;
    CPResID affectation = 0;
    CPResID automatique = 0;
    NumeroPiece noPiece = {};
    uint8_t pad4 = 0;
    uint16_t pourcentagePerso = 0;
};

static_assert(sizeof(Operation) == 252);
static_assert(offsetof(Operation, header) == 0);
static_assert(offsetof(Operation, date) == 18);
static_assert(offsetof(Operation, libelle) == 22);
static_assert(offsetof(Operation, fictive) == 122);
static_assert(offsetof(Operation, montant) == 124);
static_assert(offsetof(Operation, tva) == 132);
static_assert(offsetof(Operation, montantTva) == 134);
static_assert(offsetof(Operation, sousOpsNbr) == 142);
static_assert(offsetof(Operation, montantSousOp) == 144);
static_assert(offsetof(Operation, mode) == 152);
static_assert(offsetof(Operation, noCheque) == 154);
static_assert(offsetof(Operation, categorie) == 162);
static_assert(offsetof(Operation, mois) == 164);
static_assert(offsetof(Operation, status) == 166);
static_assert(offsetof(Operation, datePointe) == 168);
static_assert(offsetof(Operation, releve) == 172);
static_assert(offsetof(Operation, isATitre) == 178);
static_assert(offsetof(Operation, titre) == 180);
static_assert(offsetof(Operation, quantity) == 182);
static_assert(offsetof(Operation, virementId) == 190);
static_assert(offsetof(Operation, virementKey) == 192);
static_assert(offsetof(Operation, virementTargetKey) == 196);
static_assert(offsetof(Operation, note) == 200);
static_assert(offsetof(Operation, pj) == 202);
static_assert(offsetof(Operation, montantTvaSousOp) == 204);
static_assert(offsetof(Operation, tiers) == 212);
static_assert(offsetof(Operation, affaire) == 214);
static_assert(offsetof(Operation, deviseOrigine) == 216);
static_assert(offsetof(Operation, montantOrigine) == 220);
static_assert(offsetof(Operation, facture) == 228);
static_assert(offsetof(Operation, affectation) == 232);
static_assert(offsetof(Operation, automatique) == 234);
static_assert(offsetof(Operation, noPiece) == 236);
static_assert(offsetof(Operation, pourcentagePerso) == 250);

// A split line of an operation.
struct SousOperation {
    SousOperation() = default;
    // The next split line of `op`: numbered after its lines, carrying its category,
    // month, VAT rate, third party, deal and allocation. `operation` is 16 bits
    // wide: throws CPException(kParamErr) when the operation's number does not fit.
    explicit SousOperation(const Operation& op);

    // Largest operation number a split line can refer to.
    static constexpr DataID kMaxOperationNumber = 0xFFFF;

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    CompteDataHeader header{kSousOperationDataType}; // dataID: the line's number in its operation
    uint16_t operation = 0;                          // number of the operation
    Libelle libelle = {};
    Montant montant = 0;
    CPResID tva = 0;
    Montant montantTva = 0;
    CPResID categorie = 0;
    CPMonth mois = 1;
    Boolean pieceJointe = 0;
    uint8_t pad1 = 0;
    CPResID tiers = 0;
    CPResID affaire = 0;
    DeviseCode deviseOrigine = 0; // never swapped
    numeric montantOrigine = 0;
    CPResID affectation = 0;
    CPResID note = 0;
    CPResID pj = 0;
    uint16_t pourcentagePerso = 0;
};

static_assert(sizeof(SousOperation) == 168);
static_assert(offsetof(SousOperation, header) == 0);
static_assert(offsetof(SousOperation, operation) == 18);
static_assert(offsetof(SousOperation, libelle) == 20);
static_assert(offsetof(SousOperation, montant) == 120);
static_assert(offsetof(SousOperation, tva) == 128);
static_assert(offsetof(SousOperation, montantTva) == 130);
static_assert(offsetof(SousOperation, categorie) == 138);
static_assert(offsetof(SousOperation, mois) == 140);
static_assert(offsetof(SousOperation, pieceJointe) == 142);
static_assert(offsetof(SousOperation, tiers) == 144);
static_assert(offsetof(SousOperation, affaire) == 146);
static_assert(offsetof(SousOperation, deviseOrigine) == 148);
static_assert(offsetof(SousOperation, montantOrigine) == 152);
static_assert(offsetof(SousOperation, affectation) == 160);
static_assert(offsetof(SousOperation, note) == 162);
static_assert(offsetof(SousOperation, pj) == 164);
static_assert(offsetof(SousOperation, pourcentagePerso) == 166);

#pragma pack(pop)
