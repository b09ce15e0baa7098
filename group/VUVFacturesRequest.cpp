#include "group/VUVFacturesRequest.h"

#include "core/CPDates.h"
#include "records/Schedules.h"

namespace {

constexpr EtatFacture kEtatDevis = 1, kEtatLivraison = 2, kEtatFactureFinale = 3;

bool HasDevis(const FactureHeader& h) { return h.no_devis[0] != 0 && h.date_devis != 0; }
bool HasLivraison(const FactureHeader& h) { return h.no_bl[0] != 0 && h.date_bl != 0; }

} // namespace

bool VUVFacturesRequest::AdmitsHeader(const FactureHeader& h, CPDate today) const {
    if (h.header.deleted) return false;
    switch (etat) {
    case 0: break;
    case kEtatDevis:
        if (!HasDevis(h)) return false;
        break;
    case kEtatLivraison:
        if (!HasLivraison(h)) return false;
        break;
    default:
        if (h.etat != etat) return false;
        break;
    }
    const bool facture = h.etat == kEtatFactureFinale;
    if (devisConvertis && !(facture && HasDevis(h))) return false;
    if ((nonSoldees || echues) && !(facture && !h.soldee)) return false;
    if (echues && !(h.echeance < today)) return false;
    if (client != 0 && h.client != client) return false;
    if (fromYear == 0 || fromMonth < 1 || fromMonth > 12) return true;
    // A quote counts under its quote's date and a delivery note under its own, as the
    // dashboard files them, so that a cell and the documents it opens agree.
    uint16_t month = 0, year = 0;
    if (moisVente) {
        if (h.mois < 1 || h.mois > 12) return false;
        month = uint16_t(h.mois);
        year = MonthDateToYear(month, h.date);
    } else {
        const CPDate date = etat == kEtatDevis || devisConvertis ? h.date_devis
                            : etat == kEtatLivraison            ? h.date_bl
                                                                : h.date;
        month = uint16_t(CPGetMonth(date));
        year = uint16_t(CPGetYear(date));
    }
    const int32_t at = int32_t(year) * 12 + month;
    const int32_t first = int32_t(fromYear) * 12 + fromMonth;
    const bool range = toYear != 0 && toMonth >= 1 && toMonth <= 12;
    const int32_t last = range ? int32_t(toYear) * 12 + toMonth : first;
    return at >= first && at <= last;
}

bool VUVFacturesRequest::Admits(const Facture& facture, CPDate today) const {
    if (!AdmitsHeader(facture.header, today)) return false;
    if (article == 0) return true;
    for (uint32_t n = 1, count = facture.lignes.GetNumItems(); n <= count; ++n) {
        LigneFacture ligne;
        facture.lignes.GetArrayItem(n, ligne);
        if (ligne.article == article) return true;
    }
    return false;
}

