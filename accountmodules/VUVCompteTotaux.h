// The totals engine of one account: totals by category, allocation, filter,
// security, third party and deal, kept up to date from the account's broadcasts.
// The incremental engine comes with the account modules; until then this engine keeps
// only the carried-forward values it is given, links itself to its account, and
// refuses every totals query and its stream form (CPException kVUVTotauxUnavailable),
// so that nothing reads totals that were never computed.
#pragma once

#include "core/CPArray.h"
#include "core/CPBroadcaster.h"
#include "records/MontantSet.h"
#include "records/VUVTotauxServices.h"

class VUVCompte;

// The unimplemented-operation code of the platform.
enum : short { kVUVTotauxUnavailable = -4 };

class VUVCompteTotaux : public CPListener, public CPPersistent, public VUVTotauxServices {
public:
    // Constructed by the account with itself; nothing is read here.
    explicit VUVCompteTotaux(VUVCompte& compte) : mCompte(compte) {}

    // Links the engine to its account.
    virtual void ICompteTotaux();
    virtual void SetReportValues(const MontantSet& values) { mReportValues = values; }
    const MontantSet& GetReportValues() const { return mReportValues; }

    void ListenTo(CPBroadcaster*, uint32_t, uint32_t, void*) override {}

    void GetCategorieTotaux(short, short, short, ExtMontantSet&) override { Unavailable(); }
    void GetPosteTotaux(short, short, short, ExtMontantSet&) override { Unavailable(); }
    void GetFiltreMonthTotaux(short, short, short, ExtMontantSet&) override { Unavailable(); }
    double GetBudgetValue(short, short, short) override { Unavailable(); }
    void SetBudgetValue(short, short, short, double) override { Unavailable(); }
    void GetFrom(CPStream&, const CPDataEncoding&) override { Unavailable(); }
    void PutTo(CPStream&, const CPDataEncoding&) const override { Unavailable(); }

protected:
    [[noreturn]] static void Unavailable();

    VUVCompte& mCompte;
    MontantSet mReportValues;
};
