// The operations behind one figure of the VAT table: for one period and one line of
// the return, the lines of the accounts counted for VAT whose rate the line covers and
// whose date, by the computation's own rule, falls in the period.
#pragma once

#include "group/VUVUserDetailFilters.h"
#include "groupreports/VUVCalculTVA.h"
#include "records/TVA.h"
#include "ui/CPTableView.h"

enum : short { kDetailKindUserTVA = 29 };

class VUVUserTVADetailFilter : public VUVUserModuleDetailFilter, public CPCellViewer {
public:
    // part: 0 net amounts, 1 VAT, 2 both.
    VUVUserTVADetailFilter(VUVUserPreferences& group, const VUVCalculTVAItem& item, TvaFilter part, bool prevision);

    // The period's title.
    unsigned char* GetFilterName(unsigned char* name) override;
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    bool OperationTvaIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    bool SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                  SousOperation& sousOp) override;
    bool SousOperationTvaIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                     SousOperation& sousOp) override;
    // The rates of the filter's line; every rate here.
    virtual bool TauxIsConcerned(const TauxTVA&) { return true; }

    const VUVCalculTVAItem& GetItem() const { return mItem; }

protected:
    // The line of that rate of an operation dated into the period.
    bool LineIsConcerned(VUVCompte& compte, const Operation& op, CPResID tva);

    VUVCalculTVAItem mItem;
    VUVUserCalculTVAPrefs mPrefs;
    bool mPrevision;
};

// One line's filter: the rates by allocation (a bit per allocation 1 to 7) and, when
// given, by rate type, or by the fixed-asset flag (0 no, 1 yes, -1 either).
template <unsigned kAffectations, int kTypeOfTaux, int kImmo, TvaFilter kPart>
class VUVUserTVALineDetailFilter : public VUVUserTVADetailFilter {
public:
    VUVUserTVALineDetailFilter(VUVUserPreferences& group, const VUVCalculTVAItem& item, bool prevision)
        : VUVUserTVADetailFilter(group, item, kPart, prevision) {}
    bool TauxIsConcerned(const TauxTVA& taux) override {
        if (taux.affectation > 7 || !(kAffectations & (1u << taux.affectation))) return false;
        if (kTypeOfTaux && taux.typeOfTaux != kTypeOfTaux) return false;
        if (kImmo >= 0 && (taux.immobilisation != 0) != (kImmo == 1)) return false;
        return true;
    }
};

constexpr unsigned VUVTVABit(unsigned affectation) { return 1u << affectation; }

using VUVUserTVAVentesDetailFilter = VUVUserTVALineDetailFilter<VUVTVABit(1), 0, -1, 0>;
using VUVUserTVABaseAcquiCEEDetailFilter = VUVUserTVALineDetailFilter<VUVTVABit(5), 0, -1, 0>;
using VUVUserTVATaxeAcquiCEEDetailFilter = VUVUserTVALineDetailFilter<VUVTVABit(5), 0, -1, 1>;
using VUVUserTVALivraisonsCEEDetailFilter = VUVUserTVALineDetailFilter<VUVTVABit(2), 0, -1, 0>;
using VUVUserTVAExportHorsCEEDetailFilter = VUVUserTVALineDetailFilter<VUVTVABit(3), 0, -1, 0>;
using VUVUserTVABaseNDetailFilter = VUVUserTVALineDetailFilter<VUVTVABit(1) | VUVTVABit(5), 1, -1, 0>;
using VUVUserTVATaxeNDetailFilter = VUVUserTVALineDetailFilter<VUVTVABit(1) | VUVTVABit(5), 1, -1, 1>;
using VUVUserTVABaseRDetailFilter = VUVUserTVALineDetailFilter<VUVTVABit(1) | VUVTVABit(5), 2, -1, 0>;
using VUVUserTVATaxeRDetailFilter = VUVUserTVALineDetailFilter<VUVTVABit(1) | VUVTVABit(5), 2, -1, 1>;
using VUVUserTVADOMBaseNDetailFilter = VUVUserTVALineDetailFilter<VUVTVABit(1) | VUVTVABit(5), 3, -1, 0>;
using VUVUserTVADOMTaxeNDetailFilter = VUVUserTVALineDetailFilter<VUVTVABit(1) | VUVTVABit(5), 3, -1, 1>;
using VUVUserTVADOMBaseRDetailFilter = VUVUserTVALineDetailFilter<VUVTVABit(1) | VUVTVABit(5), 4, -1, 0>;
using VUVUserTVADOMTaxeRDetailFilter = VUVUserTVALineDetailFilter<VUVTVABit(1) | VUVTVABit(5), 4, -1, 1>;
using VUVUserTVATotalTaxesDetailFilter = VUVUserTVALineDetailFilter<VUVTVABit(1) | VUVTVABit(5), 0, -1, 1>;
using VUVUserTVADedDetailFilter = VUVUserTVALineDetailFilter<VUVTVABit(4) | VUVTVABit(5), 0, 0, 1>;
using VUVUserTVADedImmoDetailFilter = VUVUserTVALineDetailFilter<VUVTVABit(4) | VUVTVABit(5), 0, 1, 1>;
using VUVUserTVATotalDedDetailFilter = VUVUserTVALineDetailFilter<VUVTVABit(4) | VUVTVABit(5), 0, -1, 1>;
using VUVUserTVADueDetailFilter = VUVUserTVALineDetailFilter<VUVTVABit(1) | VUVTVABit(4), 0, -1, 1>;

// VAT payments and refunds, by their booking month whatever their status; only their
// amounts are listed.
class VUVUserTVAReverseeDetailFilter : public VUVUserTVADetailFilter {
public:
    VUVUserTVAReverseeDetailFilter(VUVUserPreferences& group, const VUVCalculTVAItem& item, bool prevision);
    bool TauxIsConcerned(const TauxTVA& taux) override { return taux.affectation == kTVAVersements; }
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    bool OperationTvaIsConcerned(VUVCompte&, int32_t, Operation&) override { return false; }
    bool SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                  SousOperation& sousOp) override;
    bool SousOperationTvaIsConcerned(VUVCompte&, int32_t, Operation&, int32_t, SousOperation&) override {
        return false;
    }

private:
    bool PaymentIsConcerned(VUVCompte& compte, const Operation& op, CPResID tva, int16_t month);
};
