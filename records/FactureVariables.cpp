#include "records/FactureVariables.h"

#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "platform/TextUtils.h"
#include "records/Categorie.h"
#include "records/Identifiers.h"
#include "records/UserCompte.h"
#include "records/VUVUserPreferencesServices.h"

#include <cstdint>
#include <iterator>

namespace {

struct Entry {
    int16_t index; // in the list of variable names
    bool numbered; // followed by a line or row number
};

// The order in which names are tried, the first match winning: some names begin
// with another entry's name, so the longer one comes first.
constexpr Entry kOrder[] = {
    {1, false},  {2, false},  {3, false},  {4, false},  {5, false},  {6, false},  {7, false},  {8, false},
    {9, false},  {10, false}, {11, false}, {12, true},  {13, false}, {14, false}, {15, false}, {16, false},
    {17, true},  {32, false}, {33, false}, {34, false}, {35, false}, {36, false}, {37, false}, {18, true},
    {19, true},  {20, true},  {22, true},  {21, true},  {23, true},  {24, true},  {26, true},  {25, true},
    {27, true},  {28, true},  {29, true},  {30, true},  {31, true},  {38, false}, {39, false}, {40, false},
    {42, false}, {43, false}, {41, false}, {44, true},  {45, false}, {46, false}, {47, false}, {48, false},
    {49, false}, {50, false}, {51, false}, {52, false}, {53, false}, {54, false}, {55, false}, {56, false},
    {57, false}, {58, false}, {59, false}, {60, false}, {61, false}, {62, false}, {63, false}, {64, false},
    {65, false}, {66, false}, {67, false}, {68, false}, {69, false}, {70, false}, {71, false},
};
static_assert(std::size(kOrder) == 71);

// Appends a text, cut at 255 characters.
void Append(unsigned char* out, const unsigned char* text) {
    CPStrConcat(out, text);
}

// Appends one character while the text has room.
void AppendChar(unsigned char* out, unsigned char c) {
    if (out[0] < 255) out[++out[0]] = c;
}

// "first last", with the blank only when both parts are given.
void JoinTwo(unsigned char* out, const unsigned char* first, const unsigned char* second) {
    out[0] = 0;
    Append(out, first);
    if (first[0] && second[0]) AppendChar(out, ' ');
    Append(out, second);
}

// One lookup: the document, the group and what it asked for, and the totals,
// computed the first time an entry needs them.
class Evaluation {
public:
    Evaluation(const Facture& facture, const VUVFactureGroup& group, uint32_t format)
        : mFacture(facture), mGroup(group), mDecimals(group.GetDecimals()),
          mThousands(group.GetThousands() && format != kFactureFormatSansMilliers) {}

    void Evaluate(int16_t entry, int32_t n, unsigned char* out);

private:
    void Amount(double value, unsigned char* out) const { MacNumToStr(value, out, mDecimals, mThousands); }
    void Percent(double value, int32_t decimals, unsigned char* out) const {
        MacNumToStr(value, out, decimals, false);
        AppendChar(out, '%');
    }
    void Totals();
    bool GetLigne(int32_t n, LigneFacture& ligne) const;
    bool GetRow(int32_t n, FactureTVATotal& row);
    void EvaluateHeader(int16_t entry, int32_t n, unsigned char* out) const;
    void EvaluateFooter(int16_t entry, int32_t n, unsigned char* out);
    void EvaluateLigne(int16_t entry, int32_t n, unsigned char* out);
    void EvaluateRow(int16_t entry, int32_t n, unsigned char* out);
    void EvaluateClient(int16_t entry, unsigned char* out) const;
    void EvaluateEmetteur(int16_t entry, unsigned char* out) const;
    void Modalite(unsigned char* out) const;

    const Facture& mFacture;
    const VUVFactureGroup& mGroup;
    const int16_t mDecimals;
    const bool mThousands;

    bool mHasTotals = false;
    CPArray_T<FactureTVATotal> mBreakdown;
    double mTotalHT = 0, mTotalTVA = 0, mTotalTTC = 0, mTotalEco = 0, mTotalAchat = 0;
};

void Evaluation::Totals() {
    if (mHasTotals) return;
    CalculateTotal(mFacture, mGroup, mGroup, mBreakdown, mTotalHT, mTotalTVA, mTotalTTC, mTotalEco,
                   mTotalAchat, mDecimals);
    mHasTotals = true;
}

bool Evaluation::GetLigne(int32_t n, LigneFacture& ligne) const {
    if (n < 1 || uint32_t(n) > mFacture.lignes.GetNumItems()) return false;
    mFacture.lignes.GetArrayItem(uint32_t(n), ligne);
    return true;
}

bool Evaluation::GetRow(int32_t n, FactureTVATotal& row) {
    Totals();
    if (n < 1 || uint32_t(n) > mBreakdown.GetNumItems()) return false;
    mBreakdown.GetArrayItem(uint32_t(n), row);
    return true;
}

void Evaluation::Evaluate(int16_t entry, int32_t n, unsigned char* out) {
    if (entry >= 1 && entry <= 17)
        EvaluateHeader(entry, n, out);
    else if (entry >= 18 && entry <= 27)
        EvaluateLigne(entry, n, out);
    else if (entry >= 28 && entry <= 31)
        EvaluateRow(entry, n, out);
    else if (entry >= 32 && entry <= 45)
        EvaluateFooter(entry, n, out);
    else if (entry >= 46 && entry <= 62)
        EvaluateClient(entry, out);
    else if (entry >= 63 && entry <= 71)
        EvaluateEmetteur(entry, out);
}

// The document's numbers and dates, its billing and delivery addresses.
void Evaluation::EvaluateHeader(int16_t entry, int32_t n, unsigned char* out) const {
    const FactureHeader& h = mFacture.header;
    const FactureAddress& livraison = h.hasLivraison ? mFacture.livraison : mFacture.facturation;
    switch (entry) {
    case 1:
        CPStrCopy(h.numero, out);
        break;
    case 2:
        MacDateToString(h.date, out);
        break;
    case 3:
        CPStrCopy(h.no_devis, out);
        break;
    case 4:
        MacDateToString(h.date_devis, out);
        break;
    case 5:
        CPStrCopy(h.no_bl, out);
        break;
    case 6:
        MacDateToString(h.date_bl, out);
        break;
    case 7:
        CPStrCopy(h.reference, out);
        break;
    case 8:
        CPStrCopy(mFacture.facturation.societe, out);
        break;
    case 9:
        CPStrCopy(mFacture.facturation.prenom, out);
        break;
    case 10:
        CPStrCopy(mFacture.facturation.nom, out);
        break;
    case 11:
        JoinTwo(out, mFacture.facturation.prenom, mFacture.facturation.nom);
        break;
    case 12:
        if (n >= 1 && n <= INT16_MAX) GetAddressLine(mFacture.facturation, int16_t(n), out);
        break;
    case 13:
        CPStrCopy(livraison.societe, out);
        break;
    case 14:
        CPStrCopy(livraison.prenom, out);
        break;
    case 15:
        CPStrCopy(livraison.nom, out);
        break;
    case 16:
        JoinTwo(out, livraison.prenom, livraison.nom);
        break;
    case 17:
        if (n >= 1 && n <= INT16_MAX) GetAddressLine(livraison, int16_t(n), out);
        break;
    default:
        break;
    }
}

// The totals, the payment terms and the document's other fields.
void Evaluation::EvaluateFooter(int16_t entry, int32_t n, unsigned char* out) {
    const FactureHeader& h = mFacture.header;
    switch (entry) {
    case 32:
        Totals();
        Amount(mTotalHT, out);
        break;
    case 33:
        Totals();
        Amount(mTotalTVA, out);
        break;
    case 34:
        Totals();
        Amount(mTotalTTC, out);
        break;
    case 35:
        Totals();
        Amount(mTotalEco, out);
        break;
    case 36:
        Totals();
        Amount(mTotalTTC - h.solde, out);
        break;
    case 37:
        Amount(h.solde, out);
        break;
    case 38:
        MacDateToString(h.echeance, out);
        break;
    case 39:
        Modalite(out);
        break;
    case 40:
        if (!mGroup.GetModeName(h.mode, out)) out[0] = 0;
        break;
    case 41:
        CPGetMonthName(h.mois, out);
        break;
    case 42:
        if (!mGroup.GetAffaireName(h.affaire, out)) out[0] = 0;
        break;
    case 43:
        if (!mGroup.GetAffectationName(h.affectation, out)) out[0] = 0;
        break;
    case 44: {
        const unsigned char* comments[] = {mFacture.extra.commentaire1, mFacture.extra.commentaire2,
                                           mFacture.extra.commentaire3, mFacture.extra.commentaire4};
        if (n >= 1 && n <= 4) CPStrCopy(comments[n - 1], out);
        break;
    }
    case 45:
        CPStrCopy(mFacture.extra.nii, out);
        break;
    default:
        break;
    }
}

void Evaluation::EvaluateLigne(int16_t entry, int32_t n, unsigned char* out) {
    LigneFacture ligne;
    if (!GetLigne(n, ligne)) return;
    const bool special = IsSpecialItem(ligne);
    const bool isArticle = ligne.article != 0 && !special;

    switch (entry) {
    case 18:
        if (!special) CPStrCopy(ligne.reference, out);
        return;
    case 19:
        CPStrCopy(ligne.libelle, out);
        return;
    case 27:
        if (!special) {
            if (ligne.article != 0) Amount(GetTotalHT(ligne, mDecimals), out);
        } else {
            const int16_t kind = GetSpecialItem(ligne);
            if (kind != kLigneTexte && kind != kLigneZero)
                Amount(GetSpecialItemTotal(mFacture, uint32_t(n), mDecimals), out);
        }
        return;
    default:
        break;
    }

    if (!isArticle) return;
    switch (entry) {
    case 20:
        MacNumToStr(ligne.quantity, out, -1, mThousands);
        break;
    case 21:
        MacNumToStr(ligne.pu, out, mGroup.GetArticlesPUDecimals(), mThousands);
        break;
    case 22:
        MacNumToStr(ligne.pu, out, 2, mThousands);
        break;
    case 23:
        Amount(ligne.ecoParticipation, out);
        break;
    case 24:
        Percent(ligne.remise, 0, out);
        break;
    case 25:
    case 26: {
        TauxTVA tva;
        if (!mGroup.GetTauxTVA(ligne.tauxTVA, tva)) break;
        const double taux = tva.taux;
        if (entry == 25) {
            if (taux != 0) Percent(taux, 1, out);
            break;
        }
        Totals();
        for (uint32_t r = 1; r <= mBreakdown.GetNumItems(); ++r) {
            FactureTVATotal row;
            mBreakdown.GetArrayItem(r, row);
            if (row.taux == taux) {
                MacNumToStr(double(r), out, 0, false);
                break;
            }
        }
        break;
    }
    default:
        break;
    }
}

void Evaluation::EvaluateRow(int16_t entry, int32_t n, unsigned char* out) {
    FactureTVATotal row;
    if (!GetRow(n, row)) return;
    switch (entry) {
    case 28:
        MacNumToStr(double(n), out, 0, false);
        break;
    case 29:
        Percent(row.taux, 1, out);
        break;
    case 30:
        Amount(row.totalHT, out);
        break;
    case 31:
        Amount(row.totalTVA, out);
        break;
    default:
        break;
    }
}

void Evaluation::EvaluateClient(int16_t entry, unsigned char* out) const {
    UserTiers tiers;
    Str255 name = {};
    if (!mGroup.GetTiers(mFacture.header.client, tiers, name)) return;
    switch (entry) {
    case 46:
        CPStrCopy(name, out);
        break;
    case 47:
        CPStrCopy(tiers.code, out);
        break;
    case 48:
        CPStrCopy(tiers.conditions, out);
        break;
    case 49:
        CPStrCopy(tiers.siren, out);
        break;
    case 50:
        UserTiersIdentifiers::GetSIRET(tiers, out);
        break;
    case 51:
        CPStrCopy(tiers.telephone, out);
        break;
    case 52:
        CPStrCopy(tiers.fax, out);
        break;
    case 53:
        CPStrCopy(tiers.email, out);
        break;
    case 54:
        CPStrCopy(tiers.web, out);
        break;
    case 55:
        CPStrCopy(tiers.banqueName, out);
        break;
    case 56:
        CPStrCopy(tiers.banqueBIC, out);
        break;
    case 57:
        UserTiersIdentifiers::GetRIB(tiers, out);
        break;
    case 58:
        CPStrCopy(tiers.banqueEtablissement, out);
        break;
    case 59:
        CPStrCopy(tiers.banqueGuichet, out);
        break;
    case 60:
        CPStrCopy(tiers.banqueNoCompte, out);
        break;
    case 61:
        CPStrCopy(tiers.banqueCleRIB, out);
        break;
    case 62:
        UserTiersIdentifiers::GetIBAN(tiers, out);
        break;
    default:
        break;
    }
}

void Evaluation::EvaluateEmetteur(int16_t entry, unsigned char* out) const {
    VUVUserAddress address;
    mGroup.GetUserAddress(&address);
    switch (entry) {
    case 63:
        if (address.company[0]) {
            CPStrCopy(address.company, out);
            break;
        }
        [[fallthrough]];
    case 64:
        CPStrCopy(address.firstName, out);
        if (address.firstName[0]) AppendChar(out, ' ');
        Append(out, address.lastName);
        break;
    case 65:
        for (const unsigned char* part : {address.address1, address.address2, address.cp, address.town}) {
            if (!part[0]) continue;
            if (out[0]) AppendChar(out, ' ');
            Append(out, part);
        }
        break;
    case 66:
        CPStrCopy(address.phone, out);
        break;
    case 67:
        CPStrCopy(address.fax, out);
        break;
    case 68:
        CPStrCopy(address.email, out);
        break;
    case 69:
        CPStrCopy(address.siren, out);
        break;
    case 70:
        CPStrCopy(address.etablissement, out);
        break;
    case 71:
        CPStrCopy(address.codeAPE, out);
        break;
    default:
        break;
    }
}

void Evaluation::Modalite(unsigned char* out) const {
    const FactureHeader& h = mFacture.header;
    CPStrCopy(CPString{kModalitesReglementListID, int16_t(h.modalite)}, out);
    // The terms that fall on a date show it on an invoice.
    const int m = h.modalite;
    if (h.etat == 3 && (m == 1 || (m >= 3 && m <= 11) || m == 15)) {
        Str255 date;
        MacDateToString(h.echeance, date);
        AppendChar(out, ' ');
        AppendChar(out, '(');
        for (int i = 1; i <= date[0]; ++i)
            AppendChar(out, date[i]);
        AppendChar(out, ')');
    }
    AppendChar(out, '.');
}

} // namespace

bool EvaluateVariable(const Facture& facture, const VUVFactureGroup& group, const unsigned char* name,
                      unsigned char* out, uint32_t format) {
    out[0] = 0;
    for (const Entry& e : kOrder) {
        const CPString entryName{kFactureVariablesListID, e.index};
        if (entryName.GetLength() == 0) continue; // a missing name matches nothing
        int32_t n = 0;
        if (e.numbered) {
            if (!CPStrBeginsWith(name, entryName, false)) continue;
            Str255 rest;
            CPStrCopy(name, short(entryName.GetLength() + 1), rest);
            n = PlatformStringToNum(rest);
        } else if (!CPEqualString(name, entryName, false)) {
            continue;
        }
        Evaluation(facture, group, format).Evaluate(e.index, n, out);
        return true;
    }
    return false;
}

bool Facture::EvaluateVariable(const unsigned char* name, unsigned char* value, uint32_t kind) const {
    value[0] = 0;
    const auto* group = dynamic_cast<const VUVFactureGroup*>(gUserPrefs);
    if (!group) return false;
    return ::EvaluateVariable(*this, *group, name, value, kind);
}
