// The operations of one of the group's VAT rates in every account counted for VAT. A
// rate is known by its name: an account's rate of the same name, whatever its case,
// accents or id there, is the group's rate.
#pragma once

#include "account/VUVDetailFilterAddOn.h"
#include "group/VUVUserDetailFilters.h"

enum : short { kDetailKindUserTauxTVA = 43 };

class VUVUserTauxTVAFilterAddOn : public VUVDetailFilterAddOn, public CPListener {
public:
    // One rate of the group (0: the lines without a rate).
    VUVUserTauxTVAFilterAddOn(VUVUserPreferences& group, short taux);
    // Every line with a rate, and with withoutTaux those without one too.
    VUVUserTauxTVAFilterAddOn(VUVUserPreferences& group, bool withoutTaux);

    unsigned char* AddToFilterName(unsigned char* title) override;
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    bool SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                  SousOperation& sousOp) override;
    // A renamed or deleted rate: its name is read again (empty once deleted).
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

private:
    bool Concerned(VUVCompte& compte, short taux);
    void ReadName();

    CPResourceSet* mTVAs;
    bool mAll;
    bool mWithoutTaux;
    short mTaux = 0;
    unsigned char mName[256] = {0};
};

// The filters of the rates: the add-on over a group filter of the VAT module's accounts,
// split lines one by one. The key is a rate id (short) or, for every rate, whether the
// lines without a rate count too (bool); period gives the base's month or months.
template <class Base> class VUVUserTauxTVAFilter_T : public VUVUserTauxTVAFilterAddOn, public Base {
public:
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override {
        VUVUserTauxTVAFilterAddOn::ListenTo(sender, broadcastClass, code, data);
        Base::ListenTo(sender, broadcastClass, code, data);
    }

protected:
    template <class Key, class... Period>
    VUVUserTauxTVAFilter_T(VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType,
                           TvaFilter tvaFilter, Key key, Period... period)
        : VUVUserTauxTVAFilterAddOn(group, key),
          Base(group, kModuleTVA, tvaSplit, true, statusMask, montantType, period..., tvaFilter) {
        this->mKind = kDetailKindUserTauxTVA;
        this->SetFilterAddOn(*this);
    }
};

// The lines of one rate.
class VUVUserTauxTVADetailFilter : public VUVUserTauxTVAFilter_T<VUVUserModuleDetailFilter> {
public:
    VUVUserTauxTVADetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType,
                               TvaFilter tvaFilter, short taux);
};

// The lines of one rate in one accounting month, or in a range of months.
class VUVUserTauxTVATauxTVAMonthDetailFilter : public VUVUserTauxTVAFilter_T<VUVUserMonthDetailFilter> {
public:
    VUVUserTauxTVATauxTVAMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                           MontantType montantType, TvaFilter tvaFilter, short taux, uint16_t month,
                                           uint16_t year);
};

class VUVUserTauxTVATauxTVAMonthsDetailFilter : public VUVUserTauxTVAFilter_T<VUVUserMonthsDetailFilter> {
public:
    VUVUserTauxTVATauxTVAMonthsDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                            MontantType montantType, TvaFilter tvaFilter, short taux,
                                            uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                            uint16_t lastYear);
};

// The lines with a rate (and with withoutTaux those without one) in one accounting
// month, or in a range of months.
class VUVUserTauxTVAMonthDetailFilter : public VUVUserTauxTVAFilter_T<VUVUserMonthDetailFilter> {
public:
    VUVUserTauxTVAMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                    MontantType montantType, TvaFilter tvaFilter, bool withoutTaux, uint16_t month,
                                    uint16_t year);
};

class VUVUserTauxTVAMonthsDetailFilter : public VUVUserTauxTVAFilter_T<VUVUserMonthsDetailFilter> {
public:
    VUVUserTauxTVAMonthsDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                     MontantType montantType, TvaFilter tvaFilter, bool withoutTaux,
                                     uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear);
};
