// A totalizer of the analysis tables bound to one account: it loads the account's
// operations and split lines quietly, then applies each change the account
// broadcasts, one at a time, so that its cells always equal a fresh load.
#pragma once

#include "account/VUVCompte.h"
#include "records/Operation.h"
#include "records/VUVOperationTotalizer.h"

template <class T>
class VUVCompteOperationTotalizer_T : public T {
public:
    // Listens to the account at once; loads nothing. The links go with the listener.
    explicit VUVCompteOperationTotalizer_T(VUVCompte& compte) : mCompte(compte) { mCompte.AddListener(this, true); }

    VUVCompte& GetCompte() const { return mCompte; }

    void Preload() override {
        this->AddCompte(mCompte, true);
        if (!mCompte.IsListening(this)) mCompte.AddListener(this, true);
        T::Preload();
    }

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override {
        if (broadcastClass == kVUVCompteMessage && sender == static_cast<CPBroadcaster*>(&mCompte) &&
            this->ApplyCompteChange(mCompte, code, data))
            return;
        T::ListenTo(sender, broadcastClass, code, data);
    }

private:
    VUVCompte& mCompte;
};

// Totals by allocation and month over the whole account; allocation 0 gathers what
// has none.
class VUVCompteAffectationsTotaux : public VUVCompteOperationTotalizer_T<VUVOperationResTimeTotalizer> {
public:
    // Complete when it returns.
    explicit VUVCompteAffectationsTotaux(VUVCompte& compte);

    short GetResourceID(VUVCompteServices&, Operation& op) override { return op.affectation; }
    short GetResourceID(VUVCompteServices&, Operation&, SousOperation& sousOp) override {
        return sousOp.affectation;
    }
};

// Totals by category and allocation over a month range; empty until the range is set
// (SetPeriod reloads). Id 0 stands for no category or no allocation.
class VUVCompteBilanCroiseTotaux : public VUVCompteOperationTotalizer_T<VUVOperation2ResTotalizer> {
public:
    explicit VUVCompteBilanCroiseTotaux(VUVCompte& compte);

    // Without a range nothing is concerned: the account is not walked.
    void Preload() override {
        if (HasPeriod()) return VUVCompteOperationTotalizer_T::Preload();
        if (!GetCompte().IsListening(this)) GetCompte().AddListener(this, true);
        VUVOperation2ResTotalizer::Preload();
    }

    short GetResourceID1(VUVCompteServices&, Operation& op) override { return op.categorie; }
    short GetResourceID2(VUVCompteServices&, Operation& op) override { return op.affectation; }
    short GetResourceID1(VUVCompteServices&, Operation&, SousOperation& sousOp) override {
        return sousOp.categorie;
    }
    short GetResourceID2(VUVCompteServices&, Operation&, SousOperation& sousOp) override {
        return sousOp.affectation;
    }
};
