#include "records/FactureTotals.h"

#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "records/Categorie.h"
#include "records/TVA.h"
#include "records/UserCompte.h"

namespace {

constexpr unsigned char kZero[] = "\005=ZERO";
constexpr unsigned char kSousTotal[] = "\006=SSTOT";
constexpr unsigned char kTotal[] = "\006=TOTAL";

LigneFacture GetLigne(const Facture& facture, uint32_t n) {
    LigneFacture ligne;
    facture.lignes.GetArrayItem(n, ligne);
    return ligne;
}

// Appends a text, cut at 255 characters.
void Append(unsigned char* out, const unsigned char* text) {
    CPStrConcat(out, text);
}

// "first last", with the blank only when both parts are given.
void JoinTwo(unsigned char* out, const unsigned char* first, const unsigned char* second) {
    out[0] = 0;
    Append(out, first);
    if (first[0] && second[0]) Append(out, reinterpret_cast<const unsigned char*>("\001 "));
    Append(out, second);
}

} // namespace

double GetTotalHT(const LigneFacture& ligne, int16_t decimals) {
    const double eco = ligne.ecoParticipation;
    const double total = (eco + (ligne.pu - eco) * (100.0 - ligne.remise) / 100.0) * ligne.quantity;
    return CPArrondi(total, uint16_t(decimals));
}

bool IsSpecialItem(const LigneFacture& ligne) {
    return ligne.reference[0] == 0 || ligne.reference[1] == '=';
}

int16_t GetSpecialItem(const LigneFacture& ligne) {
    if (ligne.reference[0] == 0) return kLigneTexte;
    if (CPEqualString(ligne.reference, kZero, false)) return kLigneZero;
    if (CPEqualString(ligne.reference, kSousTotal, false)) return kLigneSousTotal;
    if (CPEqualString(ligne.reference, kTotal, false)) return kLigneTotal;
    return kLigneArticle;
}

double CalculateTotal(const Facture& facture, const VUVFactureArticles& articles,
                      const VUVFactureTauxTVA& tvas, CPArray_T<FactureTVATotal>& breakdown, double& totalHT,
                      double& totalTVA, double& totalTTC, double& totalEco, double& totalAchat,
                      int16_t decimals) {
    breakdown.Clear();
    totalHT = totalTVA = totalTTC = totalEco = totalAchat = 0;

    const uint32_t count = facture.lignes.GetNumItems();
    for (uint32_t i = 1; i <= count; ++i) {
        const LigneFacture ligne = GetLigne(facture, i);

        Article article;
        if (ligne.article != 0 && articles.GetArticle(ligne.article, article)) {
            totalEco += CPArrondi(ligne.quantity * ligne.ecoParticipation, uint16_t(decimals));
            totalAchat += CPArrondi(ligne.quantity * article.prixAchat, uint16_t(decimals));
        }

        TauxTVA tva;
        const double taux = tvas.GetTauxTVA(ligne.tauxTVA, tva) ? GetTaux(tva) : 0.0;
        const double ht = GetTotalHT(ligne, decimals);

        // Rates are grouped on exact equality, as they are stored.
        bool found = false;
        const uint32_t rows = breakdown.GetNumItems();
        for (uint32_t r = 1; r <= rows && !found; ++r) {
            FactureTVATotal row;
            breakdown.GetArrayItem(r, row);
            if (row.taux == taux) {
                row.totalHT += ht;
                breakdown.SetArrayItem(r, row);
                found = true;
            }
        }
        if (!found) {
            FactureTVATotal row;
            row.taux = taux;
            row.totalHT = ht;
            breakdown.AddItem(row);
        }
    }

    // VAT once per rate on the rate's summed net, not line by line.
    const uint32_t rows = breakdown.GetNumItems();
    for (uint32_t r = 1; r <= rows; ++r) {
        FactureTVATotal row;
        breakdown.GetArrayItem(r, row);
        row.totalTVA = CPArrondi(row.totalHT * row.taux / 100.0, uint16_t(decimals));
        breakdown.SetArrayItem(r, row);
        totalHT += row.totalHT;
        totalTVA += row.totalTVA;
    }
    totalTTC = totalHT + totalTVA;
    return totalTTC;
}

double GetSpecialItemTotal(const Facture& facture, uint32_t n, int16_t decimals) {
    if (n == 0 || facture.lignes.GetNumItems() < n) return 0;
    double total = 0;
    double sousTotal = 0;
    for (uint32_t i = 1; i <= n; ++i) {
        const LigneFacture ligne = GetLigne(facture, i);
        if (ligne.article != 0) {
            const double ht = GetTotalHT(ligne, decimals);
            total += ht;
            sousTotal += ht;
        } else if (IsSpecialItem(ligne)) {
            switch (GetSpecialItem(ligne)) {
            case kLigneSousTotal:
                if (i == n) return sousTotal;
                sousTotal = 0;
                break;
            case kLigneTotal:
                if (i == n) return total;
                break;
            case kLigneZero:
                sousTotal = 0;
                break;
            default:
                break;
            }
        }
    }
    return 0;
}

CPDate GetDate(const FactureHeader& header) {
    switch (header.etat) {
    case 1:
        return header.date_devis;
    case 2:
        return header.date_bl;
    default:
        return header.date;
    }
}

CPDate GetDate(const Facture& facture) {
    return GetDate(facture.header);
}

unsigned char* GetNumero(const FactureHeader& header, unsigned char* out) {
    const unsigned char* numero = nullptr;
    switch (header.etat) {
    case 0:
        break;
    case 1:
        numero = header.no_devis;
        break;
    case 2:
        numero = header.no_bl;
        break;
    default:
        numero = header.numero;
        break;
    }
    out[0] = 0;
    if (numero) CPStrCopy(numero, out, 12);
    return out;
}

unsigned char* GetNumero(const Facture& facture, unsigned char* out) {
    return GetNumero(facture.header, out);
}

bool HasExtra(const Facture& facture) {
    return !facture.extra.IsEmpty();
}

bool GetAddressLine(const FactureAddress& address, int16_t n, unsigned char* out) {
    Str255 lines[6];
    CPStrCopy(address.societe, lines[0]);
    JoinTwo(lines[1], address.prenom, address.nom);
    CPStrCopy(address.adresse1, lines[2]);
    CPStrCopy(address.adresse2, lines[3]);
    JoinTwo(lines[4], address.cp, address.ville);
    CPStrCopy(address.pays, lines[5]);

    out[0] = 0;
    int16_t seen = 0;
    for (const Str255& line : lines) {
        if (line[0] == 0) continue;
        if (++seen == n) {
            CPStrCopy(line, out);
            break;
        }
    }
    return true;
}

bool operator==(const FactureAddress& a, const FactureAddress& b) {
    return CPEqualString(a.societe, b.societe, true) && CPEqualString(a.nom, b.nom, true) &&
           CPEqualString(a.prenom, b.prenom, true) && CPEqualString(a.adresse1, b.adresse1, true) &&
           CPEqualString(a.adresse2, b.adresse2, true) && CPEqualString(a.cp, b.cp, true) &&
           CPEqualString(a.ville, b.ville, true) && CPEqualString(a.pays, b.pays, true);
}

bool operator!=(const FactureAddress& a, const FactureAddress& b) {
    return !(a == b);
}

double LigneFacture::GetTotalHT(int16_t decimals) const {
    return ::GetTotalHT(*this, decimals);
}

CPDate Facture::GetDate() const {
    return ::GetDate(header);
}

unsigned char* Facture::GetNumero(unsigned char* out) const {
    return ::GetNumero(header, out);
}
