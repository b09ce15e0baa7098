// The orders in which the operations register, the detail windows and the invoice
// lists sort their rows, and the padded forms of cheque and statement numbers.
//
// Every comparator answers negative when A sorts first, 0 when equal, positive
// after. They keep no state. The sides may belong to different accounts (or
// groups): each side's names are looked up in its own account's sets.
//
// An account is any type with the getters GetCategories, GetModes, GetTVAs,
// GetTargets, GetTiers, GetAffaires, GetAffectations, GetTitres (each a record set)
// and GetName(unsigned char* out); a group is any type with GetTiers, GetModes,
// GetComptes, GetAffaires, GetDevises and DeviseCodeToId(code). A record set is any
// type with ResourceExists(CPResID) and GetResourceName(CPResID, unsigned char* out).
#pragma once

#include "records/Facture.h"
#include "records/Operation.h"
#include "records/VUVCompteListGroupPref.h"

#include <cstdint>

// The localized order of two Mac Roman names: letters first without regard to case
// or accents, then accents, then case; a name that is a prefix of another sorts first.
// Answers -1, 0 or 1.
int16_t VUVSortCompareText(const unsigned char* a, const unsigned char* b);

// Dates are unsigned seconds since 1904; their difference does not fit 32 bits.
inline int32_t VUVSortCompareDates(CPDate a, CPDate b) {
    return (a > b) - (a < b);
}

// Expenses first from the smallest to the largest magnitude, then income ascending.
int32_t VUVSortCompareAmounts(double a, double b);

// Record names: a missing record (id 0 or not in its set) sorts before a present one.
template <class SetA, class SetB>
int32_t VUVSortCompareRecordNames(SetA* setA, CPResID idA, SetB* setB, CPResID idB) {
    bool presentA = idA != 0 && setA != nullptr && setA->ResourceExists(idA);
    bool presentB = idB != 0 && setB != nullptr && setB->ResourceExists(idB);
    if (presentA && presentB) {
        Str255 nameA = {};
        Str255 nameB = {};
        setA->GetResourceName(idA, nameA);
        setB->GetResourceName(idB, nameB);
        return VUVSortCompareText(nameA, nameB);
    }
    return int32_t(presentA) - int32_t(presentB);
}

// Sort keys of the operations register (Classement).
enum : Classement {
    kClassementDate = 0,
    kClassementDatePointe = 1,
    kClassementNoCheque = 2,
    kClassementLibelle = 3,
    kClassementCategorie = 4,
    kClassementMode = 5,
    kClassementMois = 6,
    kClassementMontant = 7,
    kClassementStatus = 8,
    kClassementReleve = 9,
    kClassementTauxTVA = 10,
    kClassementMontantTva = 11,
    kClassementMontantHT = 12,
    kClassementVirement = 13,
    kClassementMontantOperation = 14,
    kClassementCreation = 15,
    kClassementModification = 16,
    kClassementQuantite = 17,
    kClassementNote = 18,
    kClassementPieceJointe = 19,
    kClassementTiers = 20,
    kClassementAffaire = 21,
    kClassementAffectation = 22,
    kClassementCompte = 23,
    kClassementTitre = 24,
    kClassementNoPiece = 25,
    kClassementPourcentageTVA = 26,
};

// Operations and the padded numbers of an operation.
struct OperationSort {
    static constexpr short kFilledReleveWidth = 5;
    static constexpr short kFilledNoChequeWidth = 7;

    // Any text left-filled with blanks to the width; longer texts unchanged. Returns out.
    static unsigned char* sGetFilledReleve(const unsigned char* in, unsigned char* out);
    static unsigned char* sGetFilledNoCheque(const unsigned char* in, unsigned char* out);
    static unsigned char* GetFilledReleve(const Operation& op, unsigned char* out);
    static unsigned char* GetFilledNoCheque(const Operation& op, unsigned char* out);

    // Keys that need nothing of the accounts; `handled` is false for the others.
    static int32_t sCompareFields(const Operation& a, const Operation& b, Classement key, bool& handled);

    template <class Compte>
    static int32_t sCompare(Compte* compteA, const Operation& a, Compte* compteB, const Operation& b,
                            Classement key) {
        bool handled = false;
        int32_t result = sCompareFields(a, b, key, handled);
        if (handled) return result;
        switch (key) {
        case kClassementCategorie:
            return VUVSortCompareRecordNames(compteA->GetCategories(), a.categorie, compteB->GetCategories(),
                                             b.categorie);
        case kClassementMode:
            return VUVSortCompareRecordNames(compteA->GetModes(), a.mode, compteB->GetModes(), b.mode);
        case kClassementTauxTVA:
            return VUVSortCompareRecordNames(compteA->GetTVAs(), a.tva, compteB->GetTVAs(), b.tva);
        case kClassementVirement:
            return VUVSortCompareRecordNames(compteA->GetTargets(), a.virementId, compteB->GetTargets(),
                                             b.virementId);
        case kClassementTiers:
            return VUVSortCompareRecordNames(compteA->GetTiers(), a.tiers, compteB->GetTiers(), b.tiers);
        case kClassementAffaire:
            return VUVSortCompareRecordNames(compteA->GetAffaires(), a.affaire, compteB->GetAffaires(),
                                             b.affaire);
        case kClassementAffectation:
            return VUVSortCompareRecordNames(compteA->GetAffectations(), a.affectation,
                                             compteB->GetAffectations(), b.affectation);
        case kClassementTitre:
            return VUVSortCompareRecordNames(compteA->GetTitres(), a.titre, compteB->GetTitres(), b.titre);
        case kClassementCompte: {
            Str255 nameA = {};
            Str255 nameB = {};
            compteA->GetName(nameA);
            compteB->GetName(nameB);
            return VUVSortCompareText(nameA, nameB);
        }
        default:
            return 0;
        }
    }
};

// Split lines: on the keys that have a split rule the split's own field stands for
// its operation's; on the others the two parent operations are compared.
struct SousOperationSort {
    // Whether the key compares the split's own field rather than its operation's.
    static bool sUsesSplitField(Classement key);

    // One side of a comparison: an operation, or a split line of it.
    struct Side {
        const Operation* op;
        const SousOperation* sousOp; // null for the operation itself
    };
    static int32_t sCompareFields(const Side& a, const Side& b, Classement key, bool& handled);

    template <class Compte>
    static int32_t sCompare(Compte* compteA, const Operation& opA, const SousOperation& a, Compte* compteB,
                            const Operation& opB, Classement key) {
        return sCompareSides(compteA, Side{&opA, &a}, compteB, Side{&opB, nullptr}, key);
    }
    // An operation against a split: minus the split-against-operation form.
    template <class Compte>
    static int32_t sCompare(Compte* compteA, const Operation& opA, Compte* compteB, const Operation& opB,
                            const SousOperation& b, Classement key) {
        return -sCompare(compteB, opB, b, compteA, opA, key);
    }
    template <class Compte>
    static int32_t sCompare(Compte* compteA, const Operation& opA, const SousOperation& a, Compte* compteB,
                            const Operation& opB, const SousOperation& b, Classement key) {
        return sCompareSides(compteA, Side{&opA, &a}, compteB, Side{&opB, &b}, key);
    }

private:
    template <class Compte>
    static int32_t sCompareSides(Compte* compteA, const Side& a, Compte* compteB, const Side& b,
                                 Classement key) {
        if (!sUsesSplitField(key)) return OperationSort::sCompare(compteA, *a.op, compteB, *b.op, key);
        bool handled = false;
        int32_t result = sCompareFields(a, b, key, handled);
        if (handled) return result;
        switch (key) {
        case kClassementCategorie:
            return VUVSortCompareRecordNames(compteA->GetCategories(), Categorie(a), compteB->GetCategories(),
                                             Categorie(b));
        case kClassementTauxTVA:
            return VUVSortCompareRecordNames(compteA->GetTVAs(), Tva(a), compteB->GetTVAs(), Tva(b));
        case kClassementTiers:
            return VUVSortCompareRecordNames(compteA->GetTiers(), Tiers(a), compteB->GetTiers(), Tiers(b));
        case kClassementAffaire:
            return VUVSortCompareRecordNames(compteA->GetAffaires(), Affaire(a), compteB->GetAffaires(),
                                             Affaire(b));
        case kClassementAffectation:
            return VUVSortCompareRecordNames(compteA->GetAffectations(), Affectation(a),
                                             compteB->GetAffectations(), Affectation(b));
        default:
            return 0;
        }
    }
    static CPResID Categorie(const Side& s) { return s.sousOp ? s.sousOp->categorie : s.op->categorie; }
    static CPResID Tva(const Side& s) { return s.sousOp ? s.sousOp->tva : s.op->tva; }
    static CPResID Tiers(const Side& s) { return s.sousOp ? s.sousOp->tiers : s.op->tiers; }
    static CPResID Affaire(const Side& s) { return s.sousOp ? s.sousOp->affaire : s.op->affaire; }
    static CPResID Affectation(const Side& s) { return s.sousOp ? s.sousOp->affectation : s.op->affectation; }
};

// Sort keys of the invoice lists (ClassementFactures).
enum : ClassementFactures {
    kClassementFactureDateEtat = 1,
    kClassementFactureNumeroEtat = 2,
    kClassementFactureLibelle = 3,
    kClassementFactureClient = 4,
    kClassementFactureReference = 5,
    kClassementFactureEtat = 6,
    kClassementFactureDateDevis = 7,
    kClassementFactureNoDevis = 8,
    kClassementFactureDateBL = 9,
    kClassementFactureNoBL = 10,
    kClassementFactureDate = 11,
    kClassementFactureNumero = 12,
    kClassementFactureCreation = 13,
    kClassementFactureModification = 14,
    kClassementFactureEcheance = 15,
    kClassementFactureSolde = 16,
    kClassementFactureSoldee = 17,
    kClassementFactureRelances = 18,
    kClassementFactureDerniereRelance = 19,
    kClassementFactureMode = 20,
    kClassementFactureCompte = 21,
    kClassementFactureMois = 22,
    kClassementFactureAffaire = 23,
    kClassementFactureNote = 24,
    kClassementFacturePieceJointe = 25,
    kClassementFactureDevise = 26,
    kClassementFactureTotalHT = 27,
    kClassementFactureTotalTVA = 28,
    kClassementFactureTotalTTC = 29,
};

struct FactureHeaderSort {
    static int32_t sCompareFields(const FactureHeader& a, const FactureHeader& b, ClassementFactures key,
                                  bool& handled);

    template <class Groupe>
    static int32_t sCompare(Groupe* groupeA, const FactureHeader& a, Groupe* groupeB, const FactureHeader& b,
                            ClassementFactures key) {
        bool handled = false;
        int32_t result = sCompareFields(a, b, key, handled);
        if (handled) return result;
        switch (key) {
        case kClassementFactureClient:
            return VUVSortCompareRecordNames(groupeA->GetTiers(), a.client, groupeB->GetTiers(), b.client);
        case kClassementFactureMode:
            return VUVSortCompareRecordNames(groupeA->GetModes(), a.mode, groupeB->GetModes(), b.mode);
        case kClassementFactureCompte:
            return VUVSortCompareRecordNames(groupeA->GetComptes(), a.compte, groupeB->GetComptes(),
                                             b.compte);
        case kClassementFactureAffaire:
            return VUVSortCompareRecordNames(groupeA->GetAffaires(), a.affaire, groupeB->GetAffaires(),
                                             b.affaire);
        case kClassementFactureDevise:
            return VUVSortCompareRecordNames(
                groupeA->GetDevises(), CPResID(groupeA->DeviseCodeToId(a.devise)), groupeB->GetDevises(),
                CPResID(groupeB->DeviseCodeToId(b.devise)));
        default:
            return 0;
        }
    }
};

// Whether two rows of a list fall under the same group heading, or are the same row.
// The grouping records are read through views of their stored bytes: the key and the
// value that follows it (8 bytes for the operations register, 4 for invoice lists).
struct VUVGroupEquality {
    static constexpr size_t kCompteValueSize = 8;
    static constexpr size_t kFacturesValueSize = 4;

    static bool sEqualCompteGroups(Classement keyA, const unsigned char* valueA, Classement keyB,
                                   const unsigned char* valueB);
    static bool sEqualFacturesGroups(ClassementFactures keyA, const unsigned char* valueA,
                                     ClassementFactures keyB, const unsigned char* valueB);
    // Operations-register rows: a kind and two record numbers.
    static bool sEqualListRows(uint8_t typeA, uint32_t firstA, uint32_t secondA, uint8_t typeB,
                               uint32_t firstB, uint32_t secondB);
    // Invoice-list rows: a kind and one record number.
    static bool sEqualFacturesRows(uint8_t typeA, uint32_t refA, uint8_t typeB, uint32_t refB);

    // The same on the records.
    static bool sEqualItems(const VUVCompteListGroupPref* a, const VUVCompteListGroupPref* b);
    static bool sEqualItems(const VUVFacturesGroupPref* a, const VUVFacturesGroupPref* b);
    static bool sEqualItems(const ListDataItem* a, const ListDataItem* b);
    static bool sEqualItems(const FacturesDataItem* a, const FacturesDataItem* b);
};
