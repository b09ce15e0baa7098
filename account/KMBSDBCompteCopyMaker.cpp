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

bool KMBSDBCompteCopyMaker::GetFirstOperation(Operation* op, int32_t* id) {
    return mSource.GetFirstOperation(*op, *id);
}

bool KMBSDBCompteCopyMaker::GetNextOperation(Operation* op, int32_t* id) {
    return mSource.GetNextOperation(*op, *id);
}

bool KMBSDBCompteCopyMaker::GetFirstSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) {
    return mSource.GetFirstSousOperation(operationNumber, sousOp, id);
}

bool KMBSDBCompteCopyMaker::GetNextSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) {
    return mSource.GetNextSousOperation(operationNumber, sousOp, id);
}

void KMBSDBCompteCopyMaker::GetOperation(int32_t id, Operation* op) { mSource.GetOperation(id, op); }

void KMBSDBCompteCopyMaker::GetSousOperation(int32_t id, SousOperation* sousOp) {
    mSource.GetSousOperation(id, sousOp);
}

void KMBSDBCompteCopyMaker::AddOperation(Operation& op, int32_t* id) { VUVCompteCopyMaker::AddOperation(op, id); }
