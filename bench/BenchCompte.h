// An in-memory account for the benchmarks: operations in plain vectors, so that
// more than 65,535 of them fit, with the sets and settings of the test account.
#pragma once

#include "account/VUVCompte.h"
#include "tests/support/MemoryCompte.h"

#include <vector>

// The operations kept in plain vectors: 100,000 operations pass the 16-bit
// numbers of an account file, and the engine reads no number anyway. The sets
// and settings are those of the in-memory account.
class BenchCompte : public MemoryCompte {
public:
    using MemoryCompte::MemoryCompte;

    // Operations are numbered 1..n by their position; split lines sit beside them.
    void Append(Operation op, const std::vector<SousOperation>& lines) {
        op.header.dataID = DataID(mOps.size() + 1);
        op.sousOpsNbr = int16_t(lines.size());
        op.montantSousOp = op.montantTvaSousOp = 0;
        for (const SousOperation& line : lines) {
            op.montantSousOp += line.montant;
            op.montantTvaSousOp += line.montantTva;
        }
        mOps.push_back(op);
        mLines.push_back(lines);
    }
    size_t Count() const { return mOps.size(); }
    // Counted as an account counts its operations: the register sizes its copies by it
    // and tells by it whether every operation is shown.
    int32_t GetNbOfOperations() override { return int32_t(mOps.size()); }
    // An operation added goes where the walk below finds it, then is booked as the
    // account books it.
    using MemoryCompte::AddOperation;
    void AddOperation(Operation& op, int32_t* id, bool) override {
        Append(op, {});
        op = mOps.back();
        *id = int32_t(mOps.size());
        VUVCompte::AddOperation(op, id, false);
    }

    bool GetFirstOperation(Operation& op, int32_t& id) override {
        id = 0;
        return GetNextOperation(op, id);
    }
    bool GetNextOperation(Operation& op, int32_t& id) override {
        if (size_t(id) >= mOps.size()) return false;
        op = mOps[size_t(id++)];
        return true;
    }
    using MemoryCompte::GetOperation;
    void GetOperation(int32_t id, Operation* op) override { *op = mOps.at(size_t(id - 1)); }
    // The record number is the position, as the walk above hands it out.
    bool FindOperation(DataID number, Operation* op, int32_t* id) override {
        if (number < 1 || number > mOps.size()) return false;
        *op = mOps[number - 1];
        *id = int32_t(number);
        return true;
    }
    using VUVCompte::ModifyOperation;
    void ModifyOperation(int32_t id, const Operation& op) override {
        Operation oldOp = mOps.at(size_t(id - 1)), newOp = op;
        mOps[size_t(id - 1)] = newOp;
        VUVCompte::ModifyOperation(id, oldOp, newOp);
    }
    using MemoryCompte::GetFirstSousOperation;
    using MemoryCompte::GetNextSousOperation;
    bool GetFirstSousOperation(const Operation& op, SousOperation* line, int32_t* id) override {
        *id = 0;
        return GetNextSousOperation(op, line, id);
    }
    bool GetNextSousOperation(const Operation& op, SousOperation* line, int32_t* id) override {
        const size_t n = size_t(op.header.dataID) - 1;
        if (n >= mLines.size() || size_t(*id) >= mLines[n].size()) return false;
        *line = mLines[n][size_t((*id)++)];
        return true;
    }

private:
    std::vector<Operation> mOps;
    std::vector<std::vector<SousOperation>> mLines;
};
