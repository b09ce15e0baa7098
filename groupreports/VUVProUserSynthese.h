// The monthly business summary: for each month of the current fiscal year (or the
// previous one) the receipts, the expenses, the result and its running sum; the
// balances of the accounts by kind as the bank shows them, as they really are and as
// the bank's web site last gave them; and what is still outstanding with clients,
// suppliers, committed payments and deferred cards. The figures are computed once and
// kept until an account, a record or the fiscal year changes.
#pragma once

#include "core/CPBroadcaster.h"
#include "records/MontantSet.h"
#include "records/RecordConventions.h"

class VUVUserPreferences;

struct VUVProUserSyntheseMonthItem {
    double recettes = 0;
    double depenses = 0; // negative
    double resultat = 0;
    double cumul = 0;
};

struct VUVProUserSyntheseInfos {
    CPDate finExercice = 0;
    uint16_t startMonth = 0, startYear = 0, endMonth = 0, endYear = 0;
    // By calendar month, January first.
    VUVProUserSyntheseMonthItem months[12];
    VUVProUserSyntheseMonthItem monthsN1[12];
    VUVProUserSyntheseMonthItem total;
    VUVProUserSyntheseMonthItem totalN1;
    // prevu: the final balance, engage: the real one, pointe: the bank's.
    MontantSet especes;
    MontantSet liquidites;
    double liquiditesInternet = 0;
    MontantSet epargne;
    double epargneInternet = 0;
    MontantSet placements;
    double placementsInternet = 0;
    double prevuClients = 0;
    double prevuFournisseurs = 0;
    double encaissements = 0;
    double decaissements = 0; // negative
    double cartes = 0;
    bool locked = false;
};

// The fiscal year that holds today's month, for a fiscal year ending in finMonth.
void VUVSyntheseFiscalYear(uint16_t finMonth, CPDate today, uint16_t* startMonth, uint16_t* startYear,
                           uint16_t* endMonth, uint16_t* endYear);

class VUVProUserSynthese : public CPListener {
public:
    explicit VUVProUserSynthese(VUVUserPreferences& group);
    ~VUVProUserSynthese() override;

    // The figures, computed when they are not yet or no longer valid.
    void GetInfos(VUVProUserSyntheseInfos* infos);
    // Links the listener (when given) to everything whose change makes them stale.
    static void sCalculate(VUVUserPreferences& group, CPListener* listener, VUVProUserSyntheseInfos* infos);
    bool IsComputed() const { return mComputed; }

    // The fiscal-year end one month earlier or later, for the whole group.
    void DoMoveMonthsLeft();
    void DoMoveMonthsRight();

    // Told when the figures go stale (the view redraws).
    void SetInvalidated(void (*changed)(void*), void* context) {
        mChanged = changed;
        mContext = context;
    }
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

private:
    VUVUserPreferences& mGroup;
    VUVProUserSyntheseInfos mInfos;
    bool mComputed = false;
    void (*mChanged)(void*) = nullptr;
    void* mContext = nullptr;
};
