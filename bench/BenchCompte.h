// An in-memory account for the benchmarks: operations in plain vectors, so that
// more than 65,535 of them fit, with the sets and settings of the test account.
#pragma once

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "records/Categorie.h"
#include "tests/support/MemoryCompte.h"

#include <cstring>
#include <random>
#include <string>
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

// The analyses' account: categories of the three kinds by turns, allocations, then
// operations over 2023 to 2026 drawn from seed, one in ten with two split lines, a
// quarter with VAT, some without allocation; the account's totals loaded.
inline void BenchFillAnalysisAccount(BenchCompte& compte, unsigned seed, int operations = 100000,
                                     short categories = 300, short allocations = 40) {
    const auto name = [](const std::string& text, Str255 out) {
        out[0] = uint8_t(text.size());
        std::memcpy(out + 1, text.data(), text.size());
    };
    for (short id = 1; id <= categories; ++id) {
        Categorie record;
        record.type = TypeOfCategorie(1 + id % 3);
        Str255 text = {};
        name("Categorie " + std::to_string(id), text);
        compte.GetCategories()->AddResource(id, text, record, nullptr);
    }
    for (short id = 1; id <= allocations; ++id) {
        Str255 text = {};
        name("Affectation " + std::to_string(id), text);
        compte.GetAffectations()->AddResource(id, text, Affectation(), nullptr);
    }
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int n = 0; n < operations; ++n) {
        Operation op;
        op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
        op.montantTva = pick(4) == 0 ? op.montant * 0.2 : 0;
        op.date = CPGetDate(uint16_t(1 + pick(28)), uint16_t(1 + pick(12)), uint16_t(2023 + pick(4)));
        op.mois = int16_t(1 + pick(12));
        op.status = OpStatus(pick(3));
        op.categorie = short(1 + pick(categories));
        op.affectation = short(pick(allocations + 1));
        std::vector<SousOperation> lines;
        if (n % 10 == 0)
            for (int l = 0; l < 2; ++l) {
                SousOperation line(op);
                line.montant = op.montant / 4;
                line.categorie = short(1 + pick(categories));
                line.affectation = short(pick(allocations + 1));
                line.mois = int16_t(1 + pick(12));
                lines.push_back(line);
            }
        compte.Append(op, lines);
    }
}
