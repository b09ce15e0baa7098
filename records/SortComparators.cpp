#include "records/SortComparators.h"

#include "core/CPDates.h"
#include "core/CPString.h"
#include "platform/TextUtils.h"
#include "records/FactureTotals.h"
#include "records/Schedules.h"

#include <algorithm>

namespace {

int32_t CompareNumbers(int32_t a, int32_t b) {
    return a - b;
}

int32_t CompareTextPass(const unsigned char* a, const unsigned char* b, bool caseSensitive,
                        bool diacSensitive) {
    int la = a[0];
    int lb = b[0];
    int n = std::min(la, lb);
    for (int i = 1; i <= n; ++i) {
        unsigned char ca = PlatformFoldChar(a[i], caseSensitive, diacSensitive);
        unsigned char cb = PlatformFoldChar(b[i], caseSensitive, diacSensitive);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return (la > lb) - (la < lb);
}

int32_t CompareMonths(CPMonth moisA, CPDate dateA, CPMonth moisB, CPDate dateB) {
    int32_t years =
        int32_t(MonthDateToYear(uint16_t(moisA), dateA)) - MonthDateToYear(uint16_t(moisB), dateB);
    if (years != 0) return years;
    return CompareNumbers(moisA, moisB);
}

double VATPercentage(Montant montant, Montant montantTva) {
    double net = montant - montantTva;
    if (net < 0.0001 && net > -0.0001) return 0;
    return montantTva * 100 / net;
}

// Two text fields of size bytes (a length byte first) compared as the texts they
// hold, cut to the field's capacity.
int32_t CompareTextFields(const unsigned char* a, const unsigned char* b, size_t size) {
    Str255 ta = {}, tb = {};
    CPStrCopy(a, ta, short(size - 1));
    CPStrCopy(b, tb, short(size - 1));
    return VUVSortCompareText(ta, tb);
}

bool HasValue(CPResID id) {
    return id != 0;
}

CPDate LastReminder(const FactureHeader& h) {
    if (h.relance3 != 0) return h.relance3;
    if (h.relance2 != 0) return h.relance2;
    return h.relance1;
}

unsigned char* Fill(const unsigned char* in, unsigned char* out, short width) {
    Str255 text;
    CPStrCopy(in, text);
    int length = text[0];
    int blanks = std::max(0, width - length);
    out[0] = static_cast<unsigned char>(length + blanks);
    std::fill(out + 1, out + 1 + blanks, ' ');
    std::copy(text + 1, text + 1 + length, out + 1 + blanks);
    return out;
}

} // namespace

int16_t VUVSortCompareText(const unsigned char* a, const unsigned char* b) {
    if (int32_t r = CompareTextPass(a, b, false, false)) return int16_t(r);
    if (int32_t r = CompareTextPass(a, b, false, true)) return int16_t(r);
    return int16_t(CompareTextPass(a, b, true, true));
}

int32_t VUVSortCompareAmounts(double a, double b) {
    bool negativeA = a < 0;
    bool negativeB = b < 0;
    if (negativeA != negativeB) return negativeA ? -1 : 1;
    if (a == b) return 0;
    // Two expenses: the smaller magnitude first.
    if (negativeA) return a > b ? -1 : 1;
    return a < b ? -1 : 1;
}

// ---------------------------------------------------------------------------
// Operations

unsigned char* OperationSort::sGetFilledReleve(const unsigned char* in, unsigned char* out) {
    return Fill(in, out, kFilledReleveWidth);
}

unsigned char* OperationSort::sGetFilledNoCheque(const unsigned char* in, unsigned char* out) {
    return Fill(in, out, kFilledNoChequeWidth);
}

unsigned char* OperationSort::GetFilledReleve(const Operation& op, unsigned char* out) {
    Str255 text = {};
    CPStrCopy(op.releve, text, sizeof(Releve) - 1);
    return sGetFilledReleve(text, out);
}

unsigned char* OperationSort::GetFilledNoCheque(const Operation& op, unsigned char* out) {
    Str255 text = {};
    CPStrCopy(op.noCheque, text, sizeof(NoCheque) - 1);
    return sGetFilledNoCheque(text, out);
}

int32_t OperationSort::sCompareFields(const Operation& a, const Operation& b, Classement key, bool& handled) {
    handled = true;
    switch (key) {
    case kClassementDate:
        return VUVSortCompareDates(a.date, b.date);
    case kClassementDatePointe:
        return VUVSortCompareDates(a.datePointe ? a.datePointe : a.date,
                                   b.datePointe ? b.datePointe : b.date);
    case kClassementNoCheque: {
        Str255 fa, fb;
        return VUVSortCompareText(GetFilledNoCheque(a, fa), GetFilledNoCheque(b, fb));
    }
    case kClassementLibelle:
        return CompareTextFields(a.libelle, b.libelle, sizeof(Libelle));
    case kClassementMois:
        return CompareMonths(a.mois, a.date, b.mois, b.date);
    case kClassementMontant:
    case kClassementMontantOperation:
        return VUVSortCompareAmounts(a.montant, b.montant);
    case kClassementStatus:
        return CompareNumbers(b.status, a.status); // reconciled first
    case kClassementReleve: {
        Str255 fa, fb;
        return VUVSortCompareText(GetFilledReleve(a, fa), GetFilledReleve(b, fb));
    }
    case kClassementMontantTva:
        return VUVSortCompareAmounts(a.montantTva, b.montantTva);
    case kClassementMontantHT:
        return VUVSortCompareAmounts(a.montant - a.montantTva, b.montant - b.montantTva);
    case kClassementCreation:
        return VUVSortCompareDates(a.header.creation, b.header.creation);
    case kClassementModification:
        return VUVSortCompareDates(a.header.modification, b.header.modification);
    case kClassementQuantite:
        return VUVSortCompareAmounts(a.isATitre ? a.quantity : 0, b.isATitre ? b.quantity : 0);
    case kClassementNote:
        return CompareNumbers(HasValue(a.note), HasValue(b.note));
    case kClassementPieceJointe:
        return CompareNumbers(HasValue(a.pj), HasValue(b.pj));
    case kClassementNoPiece:
        return CompareTextFields(a.noPiece, b.noPiece, sizeof(NumeroPiece));
    case kClassementPourcentageTVA:
        return VUVSortCompareAmounts(VATPercentage(a.montant, a.montantTva),
                                     VATPercentage(b.montant, b.montantTva));
    case kClassementCategorie:
    case kClassementMode:
    case kClassementTauxTVA:
    case kClassementVirement:
    case kClassementTiers:
    case kClassementAffaire:
    case kClassementAffectation:
    case kClassementCompte:
    case kClassementTitre:
        handled = false;
        return 0;
    default:
        return 0; // unknown keys leave the order alone
    }
}

// ---------------------------------------------------------------------------
// Split lines

bool SousOperationSort::sUsesSplitField(Classement key) {
    switch (key) {
    case kClassementLibelle:
    case kClassementCategorie:
    case kClassementMois:
    case kClassementMontant:
    case kClassementTauxTVA:
    case kClassementMontantTva:
    case kClassementMontantHT:
    case kClassementTiers:
    case kClassementAffaire:
    case kClassementAffectation:
    case kClassementPourcentageTVA:
        return true;
    default:
        return false;
    }
}

int32_t SousOperationSort::sCompareFields(const Side& a, const Side& b, Classement key, bool& handled) {
    auto montant = [](const Side& s) { return s.sousOp ? s.sousOp->montant : s.op->montant; };
    auto montantTva = [](const Side& s) { return s.sousOp ? s.sousOp->montantTva : s.op->montantTva; };
    auto mois = [](const Side& s) { return s.sousOp ? s.sousOp->mois : s.op->mois; };
    handled = true;
    switch (key) {
    case kClassementLibelle:
        return CompareTextFields(a.sousOp ? a.sousOp->libelle : a.op->libelle,
                                 b.sousOp ? b.sousOp->libelle : b.op->libelle, sizeof(Libelle));
    case kClassementMois: // a split's month counts from its operation's date
        return CompareMonths(mois(a), a.op->date, mois(b), b.op->date);
    case kClassementMontant:
        return VUVSortCompareAmounts(montant(a), montant(b));
    case kClassementMontantTva:
        return VUVSortCompareAmounts(montantTva(a), montantTva(b));
    case kClassementMontantHT:
        return VUVSortCompareAmounts(montant(a) - montantTva(a), montant(b) - montantTva(b));
    case kClassementPourcentageTVA:
        return VUVSortCompareAmounts(VATPercentage(montant(a), montantTva(a)),
                                     VATPercentage(montant(b), montantTva(b)));
    default:
        handled = false;
        return 0;
    }
}

// ---------------------------------------------------------------------------
// Invoices

int32_t FactureHeaderSort::sCompareFields(const FactureHeader& a, const FactureHeader& b,
                                          ClassementFactures key, bool& handled) {
    Str255 ta, tb;
    handled = true;
    switch (key) {
    case kClassementFactureDateEtat:
        return VUVSortCompareDates(GetDate(a), GetDate(b));
    case kClassementFactureNumeroEtat:
        return VUVSortCompareText(GetNumero(a, ta), GetNumero(b, tb));
    case kClassementFactureLibelle:
        return CompareTextFields(a.libelle, b.libelle, sizeof(Libelle));
    case kClassementFactureReference:
        return CompareTextFields(a.reference, b.reference, sizeof(ReferenceFacture));
    case kClassementFactureEtat:
        if (a.etat == 1 && b.etat == 1) return CompareNumbers(a.etatDevis, b.etatDevis);
        return CompareNumbers(a.etat, b.etat);
    case kClassementFactureDateDevis:
        return VUVSortCompareDates(a.date_devis, b.date_devis);
    case kClassementFactureNoDevis:
        return CompareTextFields(a.no_devis, b.no_devis, sizeof(NumeroDevis));
    case kClassementFactureDateBL:
        return VUVSortCompareDates(a.date_bl, b.date_bl);
    case kClassementFactureNoBL:
        return CompareTextFields(a.no_bl, b.no_bl, sizeof(NumeroBonLivraison));
    case kClassementFactureDate:
        return VUVSortCompareDates(a.date, b.date);
    case kClassementFactureNumero:
        return CompareTextFields(a.numero, b.numero, sizeof(NumeroFacture));
    case kClassementFactureCreation:
        return VUVSortCompareDates(a.header.creation, b.header.creation);
    case kClassementFactureModification:
        return VUVSortCompareDates(a.header.modification, b.header.modification);
    case kClassementFactureEcheance:
        return VUVSortCompareDates(a.echeance, b.echeance);
    case kClassementFactureSolde:
        return VUVSortCompareAmounts(a.solde, b.solde);
    case kClassementFactureSoldee:
        return CompareNumbers(a.soldee, b.soldee);
    case kClassementFactureRelances:
        return CompareNumbers(a.relances, b.relances);
    case kClassementFactureDerniereRelance:
        return VUVSortCompareDates(LastReminder(a), LastReminder(b));
    case kClassementFactureMois:
        return CompareNumbers(uint16_t(a.mois), uint16_t(b.mois));
    case kClassementFactureNote:
        return CompareNumbers(HasValue(a.note), HasValue(b.note));
    case kClassementFacturePieceJointe:
        return CompareNumbers(HasValue(a.pj), HasValue(b.pj));
    case kClassementFactureTotalHT:
        return VUVSortCompareAmounts(a.total_ht, b.total_ht);
    case kClassementFactureTotalTVA:
        return VUVSortCompareAmounts(a.total_tva, b.total_tva);
    case kClassementFactureTotalTTC:
        return VUVSortCompareAmounts(a.total_ttc, b.total_ttc);
    case kClassementFactureClient:
    case kClassementFactureMode:
    case kClassementFactureCompte:
    case kClassementFactureAffaire:
    case kClassementFactureDevise:
        handled = false;
        return 0;
    default:
        return 0; // key 0 and unknown keys leave the order alone
    }
}

// ---------------------------------------------------------------------------
// Group headings and rows

namespace {

bool SameBytes(const unsigned char* a, const unsigned char* b, size_t n) {
    return std::equal(a, a + n, b);
}

// Exact equality of two texts kept in a value of capacity characters.
bool SameText(const unsigned char* a, const unsigned char* b, short capacity) {
    Str255 ta, tb;
    CPStrCopy(a, ta, capacity);
    CPStrCopy(b, tb, capacity);
    return PlatformEqualString(ta, tb, true, true);
}

} // namespace

bool VUVGroupEquality::sEqualCompteGroups(Classement keyA, const unsigned char* valueA, Classement keyB,
                                          const unsigned char* valueB) {
    if (keyA != keyB || keyA >= 25) return false;
    switch (keyA) {
    case kClassementDate:
    case kClassementDatePointe:
    case kClassementCreation:
    case kClassementModification:
    case kClassementStatus:
        return valueA[0] == valueB[0];
    case kClassementNoCheque:
        return SameText(valueA, valueB, sizeof(NoCheque) - 1);
    case kClassementReleve:
        return SameText(valueA, valueB, sizeof(Releve) - 1);
    case kClassementCategorie:
    case kClassementMode:
    case kClassementTauxTVA:
    case kClassementVirement:
    case kClassementTiers:
    case kClassementAffaire:
    case kClassementAffectation:
    case kClassementTitre:
        return SameBytes(valueA, valueB, 2);
    case kClassementMois:             // month and year
    case kClassementMontantOperation: // currency code
        return SameBytes(valueA, valueB, 4);
    default:
        return false;
    }
}

bool VUVGroupEquality::sEqualFacturesGroups(ClassementFactures keyA, const unsigned char* valueA,
                                            ClassementFactures keyB, const unsigned char* valueB) {
    if (keyA != keyB || keyA > 30) return false;
    switch (keyA) {
    case kClassementFactureDateEtat:
    case kClassementFactureDateDevis:
    case kClassementFactureDateBL:
    case kClassementFactureDate:
    case kClassementFactureCreation:
    case kClassementFactureModification:
    case kClassementFactureEcheance:
    case kClassementFactureDerniereRelance:
    case kClassementFactureSoldee:
        return valueA[0] == valueB[0];
    case kClassementFactureClient:
    case kClassementFactureRelances:
    case kClassementFactureMode:
    case kClassementFactureCompte:
    case kClassementFactureMois:
    case kClassementFactureAffaire:
    case 30: // allocation
        return SameBytes(valueA, valueB, 2);
    case kClassementFactureEtat: // state and quote state
        return SameBytes(valueA, valueB, 2);
    case kClassementFactureDevise:
        return SameBytes(valueA, valueB, 4);
    default:
        return false;
    }
}

bool VUVGroupEquality::sEqualListRows(uint8_t typeA, uint32_t firstA, uint32_t secondA, uint8_t typeB,
                                      uint32_t firstB, uint32_t secondB) {
    if (typeA != typeB) return false;
    switch (typeA) {
    case 1:
    case 2:
    case 4:
        return firstA == firstB;
    case 3:
        return secondA == secondB;
    default:
        return false;
    }
}

bool VUVGroupEquality::sEqualFacturesRows(uint8_t typeA, uint32_t refA, uint8_t typeB, uint32_t refB) {
    return typeA == typeB && (typeA == 1 || typeA == 2) && refA == refB;
}

bool VUVGroupEquality::sEqualItems(const VUVCompteListGroupPref* a, const VUVCompteListGroupPref* b) {
    return sEqualCompteGroups(a->classement, a->data.bytes, b->classement, b->data.bytes);
}

bool VUVGroupEquality::sEqualItems(const VUVFacturesGroupPref* a, const VUVFacturesGroupPref* b) {
    return sEqualFacturesGroups(a->classement, a->data.bytes, b->classement, b->data.bytes);
}

bool VUVGroupEquality::sEqualItems(const ListDataItem* a, const ListDataItem* b) {
    return sEqualListRows(a->type, a->data.refs[0], a->data.refs[1], b->type, b->data.refs[0],
                          b->data.refs[1]);
}

bool VUVGroupEquality::sEqualItems(const FacturesDataItem* a, const FacturesDataItem* b) {
    return sEqualFacturesRows(a->type, a->data, b->type, b->data);
}
