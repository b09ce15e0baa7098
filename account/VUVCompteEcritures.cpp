// The account's side of the accounting exports: the entries an operation (or one of
// its splits) gives, and the VAT of an amount and of an operation's splits.
#include "account/VUVCompte.h"

#include "records/CPComptaEcriture.h"
#include "records/Categorie.h"
#include "records/TVA.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool IsNull(double amount) {
    return std::fabs(amount) < 0.0001;
}

// Copies a length-prefixed text of a buffer of srcSize bytes into dst, at most max
// characters: a damaged length byte never reads past the source.
template <size_t N> void PutText(unsigned char* dst, size_t max, const unsigned char (&src)[N]) {
    const size_t n = std::min<size_t>({src[0], N - 1, max});
    dst[0] = uint8_t(n);
    std::memcpy(dst + 1, src + 1, n);
}

void PutText(unsigned char* dst, size_t max, const unsigned char* src, size_t srcMax) {
    const size_t n = std::min<size_t>({src[0], srcMax, max});
    dst[0] = uint8_t(n);
    std::memcpy(dst + 1, src + 1, n);
}

void AppendText(unsigned char* dst, size_t max, const unsigned char* src, size_t srcMax) {
    const size_t room = max > dst[0] ? max - dst[0] : 0;
    const size_t n = std::min<size_t>({src[0], srcMax, room});
    std::memcpy(dst + 1 + dst[0], src + 1, n);
    dst[0] = uint8_t(dst[0] + n);
}

void ClearCompte(CPComptaCompte& compte) {
    compte.numero[0] = 0;
    compte.intitule[0] = 0;
}

// A positive amount goes to the credit when creditIfPositive, else to the debit; the
// other side is 0. Zero and undefined amounts count as positive.
void PutAmount(CPComptaEcriture& e, double amount, bool creditIfPositive) {
    const bool positive = !(amount < 0);
    const double magnitude = std::fabs(amount);
    e.debit = e.credit = 0;
    ((positive == creditIfPositive) ? e.credit : e.debit) = magnitude;
}

} // namespace

// Fields every entry of an operation shares. The bank side takes the odd movement
// number and the value date.
static void FillCommon(VUVCompte& compte, const Operation& op, bool banqueSide, CPComptaEcriture& e,
                       const unsigned char* journal) {
    e.mouvement = int32_t(uint32_t(op.header.dataID) * 2u + (banqueSide ? 1u : 0u));
    e.date = banqueSide ? op.GetDatePointe() : op.date;
    PutText(e.journal, 4, journal, 255);
    PutText(e.libelle, 255, op.libelle);
    const uint32_t devise = compte.GetCompteDevise();
    e.devise[0] = 3;
    e.devise[1] = uint8_t(devise >> 24);
    e.devise[2] = uint8_t(devise >> 16);
    e.devise[3] = uint8_t(devise >> 8);
    if (op.noPiece[0] != 0)
        PutText(e.noPiece, 14, op.noPiece);
    else
        PutText(e.noPiece, 14, op.noCheque);
}

static void AppendSousOpLabel(unsigned char* libelle, const SousOperation& sousOp) {
    static const unsigned char kSlash[] = {1, '/'};
    AppendText(libelle, 255, kSlash, 1);
    AppendText(libelle, 255, sousOp.libelle, sizeof(sousOp.libelle) - 1);
}

// The category's chart account, when it has a number.
static bool CategorieCompte(VUVCompte& compte, short id, CPComptaCompte& out) {
    Categorie categorie;
    if (id == 0 || !compte.GetCategories()->ReadResource(id, &categorie) || categorie.noCompte[0] == 0)
        return false;
    PutText(out.numero, 14, categorie.noCompte);
    compte.GetCategories()->GetResourceName(id, out.intitule);
    return true;
}

// The third party's account, even with an empty number (its name still titles it).
static bool TiersCompte(VUVCompte& compte, short id, CPComptaCompte& out) {
    UserTiers tiers;
    if (id == 0 || !compte.GetTiers()->ReadResource(id, &tiers)) return false;
    PutText(out.numero, 14, tiers.noCompte);
    compte.GetTiers()->GetResourceName(id, out.intitule);
    return true;
}

// A VAT rate's account: with allocation 7 only when allocated is asked, with a
// number only when numbered is asked.
static bool TauxCompte(VUVCompte& compte, short id, CPComptaCompte& out, bool allocated, bool numbered,
                       TauxTVA* read = nullptr) {
    TauxTVA taux;
    if (id == 0 || !compte.GetTVAs()->ReadResource(id, &taux)) return false;
    if (allocated && taux.affectation != 7) return false;
    if (numbered && taux.noCompte[0] == 0) return false;
    PutText(out.numero, 14, taux.noCompte);
    compte.GetTVAs()->GetResourceName(id, out.intitule);
    if (read) *read = taux;
    return true;
}

static void Finish(VUVCompte& compte, CPComptaEcriture& e, double amount, bool creditIfPositive,
                   const CPComptaCompte& account, const CPComptaCompte* auxiliary) {
    PutAmount(e, amount, creditIfPositive);
    e.montantEuro = compte.MontantToEuro(amount);
    e.compte = account;
    e.compteCentralisateur = account;
    if (auxiliary)
        e.compteAuxiliaire = *auxiliary;
    else
        ClearCompte(e.compteAuxiliaire);
}

bool VUVCompte::ConvertToEcritureChargeProduit(const Operation& op, const SousOperation& sousOp,
                                               CPComptaEcriture& e, const unsigned char* journal,
                                               const CPComptaCompte& defaut) {
    const double amount = sousOp.montant - sousOp.montantTva;
    if (IsNull(amount)) return false;
    CPComptaCompte account = defaut;
    CategorieCompte(*this, sousOp.categorie, account);
    FillCommon(*this, op, false, e, journal);
    AppendSousOpLabel(e.libelle, sousOp);
    Finish(*this, e, amount, true, account, nullptr);
    return true;
}

bool VUVCompte::ConvertToEcritureChargeProduit(const Operation& op, CPComptaEcriture& e,
                                               const unsigned char* journal, const CPComptaCompte& defaut,
                                               bool subtractSousOps) {
    double amount = op.montant - op.montantTva;
    if (subtractSousOps) amount -= op.montantSousOp - op.montantTvaSousOp;
    if (IsNull(amount)) return false;
    CPComptaCompte account = defaut;
    CategorieCompte(*this, op.categorie, account);
    FillCommon(*this, op, false, e, journal);
    Finish(*this, e, amount, true, account, nullptr);
    return true;
}

bool VUVCompte::ConvertToEcritureBanque(const Operation& op, CPComptaEcriture& e, const unsigned char* journal,
                                        const CPComptaCompte& banque) {
    if (op.fictive || IsNull(op.montant)) return false;
    FillCommon(*this, op, true, e, journal);
    Finish(*this, e, op.montant, false, banque, nullptr);
    return true;
}

static bool TiersEntry(VUVCompte& compte, const Operation& op, const SousOperation* sousOp, double amount,
                       bool banqueSide, CPComptaEcriture& e, const unsigned char* journal,
                       const CPComptaCompte& defaut) {
    // A fictive operation has no operation-level entry, but its splits still move
    // amounts between third parties.
    if ((op.fictive && !sousOp) || IsNull(amount)) return false;
    CPComptaCompte auxiliary = defaut;
    if (sousOp) {
        if (!TiersCompte(compte, sousOp->tiers, auxiliary) &&
            !TauxCompte(compte, sousOp->tva, auxiliary, true, false))
            TiersCompte(compte, op.tiers, auxiliary);
    } else if (!TiersCompte(compte, op.tiers, auxiliary)) {
        TauxCompte(compte, op.tva, auxiliary, true, false);
    }
    FillCommon(compte, op, banqueSide, e, journal);
    if (sousOp) AppendSousOpLabel(e.libelle, *sousOp);
    // Seen from the bank a receipt credits the third party; from the books it debits it.
    Finish(compte, e, amount, banqueSide, defaut, &auxiliary);
    e.compte = auxiliary;
    return true;
}

bool VUVCompte::ConvertToEcritureTiers(const Operation& op, const SousOperation& sousOp, bool banqueSide,
                                       CPComptaEcriture& e, const unsigned char* journal,
                                       const CPComptaCompte& defaut) {
    return TiersEntry(*this, op, &sousOp, sousOp.montant, banqueSide, e, journal, defaut);
}

bool VUVCompte::ConvertToEcritureTiers(const Operation& op, bool banqueSide, CPComptaEcriture& e,
                                       const unsigned char* journal, const CPComptaCompte& defaut,
                                       bool subtractSousOps) {
    const double amount = op.montant - (subtractSousOps ? op.montantSousOp : 0);
    return TiersEntry(*this, op, nullptr, amount, banqueSide, e, journal, defaut);
}

static bool AcquiCEEEntry(VUVCompte& compte, const Operation& op, const SousOperation* sousOp, double base,
                          short tva, CPComptaEcriture& e, const unsigned char* journal) {
    CPComptaCompte account;
    TauxTVA taux;
    if (!TauxCompte(compte, tva, account, false, true, &taux) || IsNull(base)) return false;
    FillCommon(compte, op, false, e, journal);
    if (sousOp) AppendSousOpLabel(e.libelle, *sousOp);
    Finish(compte, e, base * taux.taux / 100, true, account, nullptr);
    return true;
}

bool VUVCompte::ConvertToEcritureTvaAcquiCEE(const Operation& op, const SousOperation& sousOp,
                                             CPComptaEcriture& e, const unsigned char* journal) {
    return AcquiCEEEntry(*this, op, &sousOp, sousOp.montant, sousOp.tva, e, journal);
}

bool VUVCompte::ConvertToEcritureTvaAcquiCEE(const Operation& op, CPComptaEcriture& e,
                                             const unsigned char* journal, bool subtractSousOps) {
    const double base = op.montant - (subtractSousOps ? op.montantSousOp : 0);
    return AcquiCEEEntry(*this, op, nullptr, base, op.tva, e, journal);
}

static bool TvaEntry(VUVCompte& compte, const Operation& op, const SousOperation* sousOp, double amount,
                     short tva, CPComptaEcriture& e, const unsigned char* journal, const CPComptaCompte& defaut) {
    if (IsNull(amount)) return false;
    CPComptaCompte account = defaut;
    TauxCompte(compte, tva, account, false, true);
    FillCommon(compte, op, false, e, journal);
    if (sousOp) AppendSousOpLabel(e.libelle, *sousOp);
    Finish(compte, e, amount, true, account, nullptr);
    return true;
}

bool VUVCompte::ConvertToEcritureTva(const Operation& op, const SousOperation& sousOp, CPComptaEcriture& e,
                                     const unsigned char* journal, const CPComptaCompte& defaut) {
    return TvaEntry(*this, op, &sousOp, sousOp.montantTva, sousOp.tva, e, journal, defaut);
}

bool VUVCompte::ConvertToEcritureTva(const Operation& op, CPComptaEcriture& e, const unsigned char* journal,
                                     const CPComptaCompte& defaut, bool subtractSousOps) {
    const double amount = op.montantTva - (subtractSousOps ? op.montantTvaSousOp : 0);
    return TvaEntry(*this, op, nullptr, amount, op.tva, e, journal, defaut);
}

static bool DepenseRecetteLine(VUVCompte& compte, const Operation& op, const SousOperation* sousOp, double amount,
                               double vat, CPComptaDepenseRecette& ligne, const unsigned char* journal,
                               const CPComptaCompte& categorie, const CPComptaCompte& tiers,
                               const CPComptaCompte& banque) {
    if (IsNull(amount) && IsNull(vat)) return false;
    ligne.mouvement = int32_t(op.header.dataID);
    ligne.date = op.date;
    PutText(ligne.journal, 4, journal, 255);
    PutText(ligne.libelle, 255, op.libelle);
    if (sousOp) AppendSousOpLabel(ligne.libelle, *sousOp);
    ligne.compte = categorie;
    CategorieCompte(compte, sousOp ? sousOp->categorie : op.categorie, ligne.compte);
    ligne.montant = amount;
    ligne.montantTva = vat;
    ligne.tauxTva = 0;
    ligne.nomTva[0] = 0;
    TauxTVA taux;
    const short tva = sousOp ? sousOp->tva : op.tva;
    if (tva != 0 && compte.GetTVAs()->ReadResource(tva, &taux)) {
        ligne.tauxTva = GetTaux(taux);
        compte.GetTVAs()->GetResourceName(tva, ligne.nomTva);
    }
    ligne.compteTiers = tiers;
    TiersCompte(compte, sousOp ? sousOp->tiers : op.tiers, ligne.compteTiers);
    ligne.pourcentagePro = 100;
    ligne.mode[0] = 0;
    if (op.mode != 0) compte.GetModes()->GetResourceName(op.mode, ligne.mode);
    if (op.noPiece[0] != 0)
        PutText(ligne.noPiece, 14, op.noPiece);
    else
        PutText(ligne.noPiece, 14, op.noCheque);
    ligne.compteBanque = banque;
    ligne.pointe = op.status == kOpPointe;
    return true;
}

bool VUVCompte::ConvertToDepenseRecette(const Operation& op, const SousOperation& sousOp,
                                        CPComptaDepenseRecette& ligne, const unsigned char* journal,
                                        const CPComptaCompte& categorie, const CPComptaCompte& tiers,
                                        const CPComptaCompte& banque) {
    // A split's amount is kept as stored, VAT included.
    return DepenseRecetteLine(*this, op, &sousOp, sousOp.montant, sousOp.montantTva, ligne, journal, categorie,
                              tiers, banque);
}

bool VUVCompte::ConvertToDepenseRecette(const Operation& op, CPComptaDepenseRecette& ligne,
                                        const unsigned char* journal, const CPComptaCompte& categorie,
                                        const CPComptaCompte& tiers, const CPComptaCompte& banque,
                                        bool subtractSousOps) {
    double amount = op.montant - op.montantTva;
    double vat = op.montantTva;
    if (subtractSousOps) {
        amount -= op.montantSousOp - op.montantTvaSousOp;
        vat -= op.montantTvaSousOp;
    }
    return DepenseRecetteLine(*this, op, nullptr, amount, vat, ligne, journal, categorie, tiers, banque);
}

bool VUVCompte::GetTVAMultiples(int32_t opId, CPArray_T<KMBTVAMultipleItem>& items) {
    Operation op;
    GetOperation(opId, &op);
    if (op.tva != 0 || IsNull(op.montantTva)) return false;
    CPArray_T<KMBTVAMultipleItem> lines;
    bool anyRate = false;
    SousOperation sousOp;
    int32_t sousOpId = 0;
    for (bool more = GetFirstSousOperation(op, &sousOp, &sousOpId); more;
         more = GetNextSousOperation(op, &sousOp, &sousOpId)) {
        KMBTVAMultipleItem item;
        item.tva = sousOp.tva;
        item.taxe = std::fabs(sousOp.montantTva);
        item.base = std::fabs(sousOp.montant - sousOp.montantTva);
        lines.AddItem(item);
        anyRate = anyRate || sousOp.tva != 0;
    }
    if (!anyRate) return false;
    items.Clear();
    for (uint32_t i = 1; i <= lines.GetNumItems(); ++i) {
        KMBTVAMultipleItem item;
        lines.GetArrayItem(i, item);
        items.AddItem(item);
    }
    return true;
}
