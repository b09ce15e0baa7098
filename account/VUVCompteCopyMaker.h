// Copies of an account. VUVCompteCopyMaker writes one account whole (header
// settings, stored settings, record sets, every operation with its split lines) into
// a new, empty, open account, and can convert every amount into another currency on
// the way. The storage classes derive from it to read their own blocks.
// VUVCopyCompteOptions chooses what a selective import takes from another account.
#pragma once

#include "account/VUVCompte.h"
#include "account/VUVCopyMaker.h"

#include <vector>

// Texts: the three joins between a bracketed amount formula and the conversion ratio
// (431/45-47).
enum : short {
    kVUVAutoRatioIndex = 45,
    kVUVPredRatioIndex = 46,
    kVUVSsOpPredRatioIndex = 47,
};

struct VUVCopyCompteOptions {
    FSSpec source;
    bool copyCategories = true;
    bool copyAffectations = true;
    bool copyModes = true;
    bool copyChequiers = true;
    bool copyOpAutomatiques = true;
    bool copyOpPredefinies = true;
    bool copySousOpPredefinies = true;
    bool copyLibelles = true;
    bool copySelections = true;
    bool copyFilters = true;
    bool copyPrefs = true;
    bool copyReport = false;
};

// One line of the copy list: an operation (sousOp 0) or one of its split lines.
struct CompteCopyDataItem {
    uint32_t date = 0;
    int32_t operation = 0;
    int32_t sousOp = 0;
};
// By date, then operation id, then split id: an operation comes right before its lines.
bool CompareItems(const CompteCopyDataItem& a, const CompteCopyDataItem& b);

class VUVCompteCopyMaker : public VUVCopyMaker {
public:
    VUVCompteCopyMaker(VUVCompte& source, CPProgress* dialog);

    // The whole copy into target (devise 0: the source's currency). A failure is
    // shown once, then thrown as CPException 0; the target keeps what was copied.
    virtual void Copy(VUVCompte& target, uint32_t devise, uint32_t historyDate);
    // Rounded by the group.
    double ConvertToDevise(double amount) override;

protected:
    void CopyInfos() override;
    void CopyPrefs() override;
    void CopyResources() override;
    virtual void SetUpReportValues();
    void MakeDataArray() override;
    virtual bool GetFirstOperation(Operation* op, int32_t* id);
    virtual bool GetNextOperation(Operation* op, int32_t* id);
    virtual void AddDataOperation(uint32_t date, int32_t id);
    virtual bool GetFirstSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id);
    virtual bool GetNextSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id);
    virtual bool GetFirstSousOperation(Operation& op, SousOperation* sousOp, int32_t* id);
    virtual bool GetNextSousOperation(Operation& op, SousOperation* sousOp, int32_t* id);
    virtual void AddDataSousOperation(uint32_t date, int32_t id, int32_t sousOpId);
    void CopyDataArray() override;
    virtual void GetOperation(int32_t id, Operation* op);
    virtual void AddOperation(Operation& op, int32_t* id);
    virtual void GetSousOperation(int32_t id, SousOperation* sousOp);
    virtual void AddSousOperation(int32_t operationId, SousOperation& sousOp, int32_t* id);

    // The conversion part of CopyResources: amounts and amount formulas of the
    // target's tables, when a currency is given.
    void ConvertResources();
    // The origin currency and amount of a copied record (see the .cpp); before is
    // its amount before conversion.
    struct Origine {
        DeviseCode code;
        double amount;
    };
    Origine NewOrigine(DeviseCode code, double amount, double before) const;
    bool Converting() const { return mDevise != 0 && mDevise != mSourceDevise; }
    void Advance();

    VUVCompte& mSource;
    VUVCompte* mTarget = nullptr;
    uint32_t mSourceDevise = 0;
    std::vector<CompteCopyDataItem> mItems;
    // The target's opening values as the header copy left them.
    MontantSet mReport;
};
