#include "records/TVA.h"

#include "core/CPNumbers.h"
#include "records/Categorie.h"
#include "records/UserCompte.h"

#include <iterator>

namespace {

struct MenuItemFields {
    uint8_t affectation;
    uint8_t typeOfTaux;
    uint8_t typeOfTVA;
    bool immobilisation;
};

// Items 1 to 20 of the rate-kind menu, in order.
constexpr MenuItemFields kMenuItems[] = {
    {1, 1, 1, false}, {1, 2, 1, false}, {1, 1, 2, false}, {1, 2, 2, false}, {1, 3, 1, false},
    {1, 4, 1, false}, {1, 3, 2, false}, {1, 4, 2, false}, {4, 1, 1, false}, {4, 1, 1, true},
    {4, 1, 2, false}, {4, 1, 2, true},  {2, 0, 1, false}, {5, 1, 1, false}, {5, 1, 1, true},
    {5, 2, 1, false}, {5, 2, 1, true},  {3, 0, 0, false}, {6, 0, 0, false}, {7, 0, 0, false},
};
static_assert(std::size(kMenuItems) == kTVALastMenuItem);

double WholeUnits(double amount) {
    return CPArrondi(amount, 0);
}

} // namespace

bool HasTVA(const TauxTVA& taux) {
    switch (taux.affectation) {
    case kTVALivraisonsCEE:
    case kTVAExportsHorsCEE:
    case kTVAAcquisitionsCEE:
    case kTVAImports:
    case kTVAVersements:
        return false;
    default:
        return true;
    }
}

double GetTaux(const TauxTVA& taux) {
    return HasTVA(taux) ? taux.taux : 0.0;
}

void SetAffectation(TauxTVA& taux, int16_t item) {
    if (item < kTVAFirstMenuItem || item > kTVALastMenuItem) return;
    const MenuItemFields& fields = kMenuItems[item - 1];
    taux.affectation = fields.affectation;
    taux.typeOfTaux = fields.typeOfTaux;
    taux.typeOfTVA = fields.typeOfTVA;
    taux.immobilisation = fields.immobilisation;
}

int16_t GetAffectation(const TauxTVA& taux) {
    // Only what tells the items of one kind apart is looked at.
    const uint8_t tva = taux.typeOfTVA;
    const uint8_t type = taux.typeOfTaux;
    const bool immo = taux.immobilisation != 0;
    switch (taux.affectation) {
    case kTVAVentes:
        if (tva == 1 && type == 1) return 1;
        if (tva == 1 && type == 2) return 2;
        if (tva == 2 && type == 1) return 3;
        if (tva == 2 && type == 2) return 4;
        if (tva == 1 && type == 3) return 5;
        if (tva == 1 && type == 4) return 6;
        if (tva == 2 && type == 3) return 7;
        if (tva == 2 && type == 4) return 8;
        break;
    case kTVADeductible:
        if (tva == 1) return immo ? 10 : 9;
        if (tva == 2) return immo ? 12 : 11;
        break;
    case kTVALivraisonsCEE:
        return 13;
    case kTVAAcquisitionsCEE:
        if (type == 1) return immo ? 15 : 14;
        if (type == 2) return immo ? 17 : 16;
        break;
    case kTVAExportsHorsCEE:
        return 18;
    case kTVAImports:
        return 19;
    case kTVAVersements:
        return 20;
    default:
        break;
    }
    return 1;
}

double Calculate(DeclarationTVA& d, bool wholeUnits) {
    if (wholeUnits) {
        d.baseN = WholeUnits(d.baseN);
        d.baseR = WholeUnits(d.baseR);
        d.tvaN = WholeUnits(d.tvaN);
        d.tvaR = WholeUnits(d.tvaR);
        d.baseN_dom = WholeUnits(d.baseN_dom);
        d.baseR_dom = WholeUnits(d.baseR_dom);
        d.tvaN_dom = WholeUnits(d.tvaN_dom);
        d.tvaR_dom = WholeUnits(d.tvaR_dom);
        d.tvaDed = WholeUnits(d.tvaDed);
        d.tvaDedImmo = WholeUnits(d.tvaDedImmo);
        d.tvaCredit = WholeUnits(d.tvaCredit);
        d.tvaDemandeRemboursement = WholeUnits(d.tvaDemandeRemboursement);
    }

    d.tvaDue = d.tvaN + d.tvaR + d.tvaN_dom + d.tvaR_dom - d.tvaDed - d.tvaDedImmo - d.tvaCredit;
    if (d.tvaDue < 0) {
        d.tvaCreditAReporter = -d.tvaDue - d.tvaDemandeRemboursement;
        d.tvaAReverser = 0;
    } else if (d.tvaDue > 0) {
        d.tvaCreditAReporter = 0;
        d.tvaAReverser = d.tvaDue;
    } else {
        d.tvaCreditAReporter = 0;
        d.tvaAReverser = 0;
    }
    return d.tvaDue;
}

double TauxTVA::GetTaux() const {
    return ::GetTaux(*this);
}
