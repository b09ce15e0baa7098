#include "account/KMBSDBCompteCopyMaker.h"

namespace {

// Brackets a bulk change of a version-5 account.
struct Bulk {
    explicit Bulk(KMBSDBCompte& compte) : compte(compte) { compte.BeginBulk(); }
    ~Bulk() {
        try {
            compte.EndBulk();
        } catch (...) {
            // A destructor passes nothing on: a failure to close here is dropped.
        }
    }
    KMBSDBCompte& compte;
};

} // namespace

void KMBSDBCompteCopyMaker::Copy(KMBSDBCompte& target, uint32_t devise, uint32_t historyDate) {
    MontantSet sourceTotals;
    mSource.GetTotauxValues(&sourceTotals);
    if (mSource.GetHistoriqueDate() != historyDate) mSource.SetReportLink(false, FSSpec{});
    {
        Bulk bulk(target);
        VUVCompteCopyMaker::Copy(target, devise, 0);
    }
    MontantSet targetTotals, report;
    target.GetTotauxValues(&targetTotals);
    target.GetReportValues(&report);
    report.prevu += ConvertToDevise(sourceTotals.prevu) - targetTotals.prevu;
    report.engage += ConvertToDevise(sourceTotals.engage) - targetTotals.engage;
    report.pointe += ConvertToDevise(sourceTotals.pointe) - targetTotals.pointe;
    target.SetReportValues(report);
    target.mInfos.reload = 1;
    target.WriteInformations();
    if (Converting()) mSource.SetConverted(true);
}
