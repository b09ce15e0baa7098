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

    VUVUserPreferences* mGroup;
    CPResourceSet* mTVAs;
    bool mAll;
    bool mWithoutTaux;
    short mTaux = 0;
    unsigned char mName[256] = {0};
};

// The lines of one rate, split lines one by one.
class VUVUserTauxTVADetailFilter : public VUVUserTauxTVAFilterAddOn, public VUVUserModuleDetailFilter {
public:
    VUVUserTauxTVADetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType,
                               TvaFilter tvaFilter, short taux);
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
};
