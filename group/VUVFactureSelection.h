// The search form of the invoice list as one structure, turned into saved selection
// criteria and back, and the test of an invoice header against such criteria.
#pragma once

#include "core/CPSelection.h"
#include "records/Facture.h"

class VUVUserPreferences;

// Criterion subjects of invoice headers.
enum : CPSelectionSubject {
    kFacCritDate = 1000, // the document's own date
    kFacCritNumero,      // the document's own number
    kFacCritLibelle,
    kFacCritEtat,
    kFacCritDateDevis,
    kFacCritNoDevis,
    kFacCritDateBL,
    kFacCritNoBL,
    kFacCritDateFacture,
    kFacCritNoFacture,
    kFacCritReference,
    kFacCritTotalHT,
    kFacCritTotalTTC,
    kFacCritEcheance,
    kFacCritSolde,
    kFacCritSoldee,
    kFacCritRelances,
    kFacCritMois,
    kFacCritClient,
    kFacCritAffaire,
    kFacCritMode,
    kFacCritAffectation,
    kFacCritEtatDevis,
};

// A condition on a text or date field: the kind (1 none ... 7 up to) and two bounds.
template <size_t N> struct VUVSelTextRange {
    int16_t kind = 1;
    unsigned char from[N + 1] = {};
    unsigned char to[N + 1] = {};
};
struct VUVSelMontantRange {
    int16_t kind = 1;
    double min = 0;
    double max = 0;
};

class VUVFacturesSelMask {
public:
    VUVFacturesSelMask() = default;
    VUVFacturesSelMask(const VUVFacturesSelMask& other);
    VUVFacturesSelMask& operator=(const VUVFacturesSelMask& other);
    ~VUVFacturesSelMask();

    // Every field back to its default; the name lists are released.
    void ISelectionMask();
    // Copies every field but the leading word; the lists are duplicated.
    void CopySelectionMask(const VUVFacturesSelMask& source);

    // A new selection in the encoding (its handle in selection, the caller's, even
    // when the answer is false); false when building failed.
    bool ConvertMaskToSelection(Handle* selection, const CPDataEncoding& encoding, VUVUserPreferences& group) const;
    // false for a selection that is not valid; otherwise the mask read back.
    bool ConvertSelectionToMask(Handle selection, const CPDataEncoding& encoding, VUVUserPreferences& group);

    int16_t leading = 1; // not converted, not copied
    VUVSelTextRange<32> date;
    VUVSelTextRange<12> numero;
    int16_t spare = 1;
    uint8_t libelleOperator = 1;
    unsigned char libelle[256] = {};
    bool etats[3] = {true, true, true};       // quote, delivery note, invoice
    bool etatsDevis[3] = {true, true, true};
    VUVSelTextRange<32> dateDevis;
    VUVSelTextRange<12> noDevis;
    VUVSelTextRange<32> dateBL;
    VUVSelTextRange<12> noBL;
    VUVSelTextRange<32> dateFacture;
    VUVSelTextRange<12> noFacture;
    unsigned char reference[13] = {};
    VUVSelMontantRange totalHT;
    VUVSelMontantRange totalTTC;
    VUVSelTextRange<32> echeance;
    VUVSelMontantRange solde;
    bool soldee = true;
    bool nonSoldee = true;
    int16_t relancesKind = 1;
    int32_t relancesFrom = 0;
    int32_t relancesTo = 0;
    bool mois[12] = {true, true, true, true, true, true, true, true, true, true, true, true};
    // Id lists (16-bit count, then ids) of the accepted entries, owned; null for all.
    Handle modes = nullptr;
    Handle tiers = nullptr;
    Handle affaires = nullptr;
    Handle affectations = nullptr;

private:
    void ReleaseLists();
};

// The test of one criterion on an invoice header: reads the criterion's parameter
// (advancing the offset) and answers the test, inverted by the negation. An unknown
// subject passes.
bool IsValidFactureCriteria(VUVUserPreferences& group, const FactureHeader& header, Handle selection,
                            const CPDataEncoding& encoding, CPSelectionSubject subject, bool negative,
                            CPSelectionComparator comparator, const CPSelectionParam& param, uint32_t* offset);

// Whether the selection admits the header; false when it cannot be read.
bool FactureIsSelected(VUVUserPreferences& group, const FactureHeader& header, Handle selection,
                       const CPDataEncoding& encoding);
