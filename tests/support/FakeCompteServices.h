// A stand-in account that answers its default values of new operations from a
// record the test sets, and counts the calls.
#pragma once

#include "records/VUVCompteDefaultValues.h"
#include "records/VUVCompteServices.h"
// ---- reference tables, schedules and saved selections
#include "core/CPArray.h"
#include "core/CPBroadcaster.h"
#include "core/CPResourceSet.h"
#include "platform/Files.h"
#include "records/MontantSet.h"
#include "records/Operation.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>
// ---- end

class FakeCompteServices : public VUVCompteServices {
public:
    void GetDefaultValues(VUVCompteDefaultValues* values) override {
        ++getDefaultValuesCalls;
        *values = defaults;
    }

    VUVCompteDefaultValues defaults;
    int getDefaultValuesCalls = 0;

    // ---- the account's record sets: the index set the test hands in (none by default)
    CPResourceSet* GetResourcesIndexes() override { return indexes; }
    CPResourceSet* indexes = nullptr;
    // ---- end of the account's record sets
    // ---- reference tables, schedules and saved selections
    // Ids the account's data still use, per table; the checks answer from them and
    // each ...ToBeDeleted call is recorded as (table, id) and drops the id.
    enum Table { kCategorie, kAffectation, kMode, kTauxTVA, kTitre, kChequier, kTarget, kTableCount };
    std::set<short> used[kTableCount];
    std::vector<std::pair<int, short>> deleted;
    unsigned char compteName[256] = {7, 'C', 'o', 'u', 'r', 'a', 'n', 't'};
    CPBroadcaster broadcaster;
    CPResourceSet* placements = nullptr; // 'PLEM'
    CPResourceSet* autoLists = nullptr;  // 'AUSO'
    CPResourceSet* predLists = nullptr;  // 'PDSO'
    MontantSet reportValues;
    int reportWrites = 0;
    std::vector<Operation> operations; // in the account's order; position = index + 1
    int modifyCalls = 0;
    FSSpec ownFile;

    CPBroadcaster& GetCompteBroadcaster() override { return broadcaster; }
    CPResourceSet& GetPlacementEmprunts() override { return *placements; }
    bool CategorieIsUsed(short id, unsigned char* text) override { return IsUsed(kCategorie, id, text); }
    bool AffectationIsUsed(short id, unsigned char* text) override { return IsUsed(kAffectation, id, text); }
    bool ModeIsUsed(short id, unsigned char* text) override { return IsUsed(kMode, id, text); }
    bool TauxTVAIsUsed(short id, unsigned char* text) override { return IsUsed(kTauxTVA, id, text); }
    bool TitreIsUsed(short id, unsigned char* text) override { return IsUsed(kTitre, id, text); }
    bool ChequierIsUsed(short id, unsigned char* text) override { return IsUsed(kChequier, id, text); }
    bool TargetIsUsed(short id, unsigned char* text) override { return IsUsed(kTarget, id, text); }
    void CategorieToBeDeleted(short id) override { ToBeDeleted(kCategorie, id); }
    void AffectationToBeDeleted(short id) override { ToBeDeleted(kAffectation, id); }
    void ModeToBeDeleted(short id) override { ToBeDeleted(kMode, id); }
    void TauxTVAToBeDeleted(short id) override { ToBeDeleted(kTauxTVA, id); }
    void TitreToBeDeleted(short id) override { ToBeDeleted(kTitre, id); }
    void ChequierToBeDeleted(short id) override { ToBeDeleted(kChequier, id); }
    void TargetToBeDeleted(short id) override { ToBeDeleted(kTarget, id); }
    void GetReportValues(MontantSet& values) override { values = reportValues; }
    void SetReportValues(const MontantSet& values) override {
        reportValues = values;
        ++reportWrites;
    }
    bool GetOpAutoSousOpsArray(short id, CPArray& list) override { return autoLists->LoadArray(id, list); }
    void SetOpAutoSousOpsArray(short id, const unsigned char* name, const CPArray& list) override {
        autoLists->SaveArray(id, name, list);
    }
    bool GetOpPredSousOpsArray(short id, CPArray& list) override { return predLists->LoadArray(id, list); }
    void SetOpPredSousOpsArray(short id, const unsigned char* name, const CPArray& list) override {
        predLists->SaveArray(id, name, list);
    }
    bool GetFirstOperation(Operation& operation, int32_t& position) override {
        position = 0;
        return GetNextOperation(operation, position);
    }
    bool GetNextOperation(Operation& operation, int32_t& position) override {
        if (position < 0 || size_t(position) >= operations.size()) return false;
        operation = operations[size_t(position++)];
        return true;
    }
    void ModifyOperation(int32_t position, const Operation& operation) override {
        ++modifyCalls;
        operations.at(size_t(position - 1)) = operation;
    }
    void GetCompteIdentifier(FSSpec& file) override { file = ownFile; }
    bool IsTheSameCompte(const FSSpec& file) override {
        return file.folder == ownFile.folder && std::memcmp(file.name, ownFile.name, ownFile.name[0] + 1u) == 0;
    }
    bool IsUsed(int table, short id, unsigned char* text) {
        std::memcpy(text, compteName, compteName[0] + 1u);
        return used[table].count(id) != 0;
    }
    void ToBeDeleted(int table, short id) {
        deleted.emplace_back(table, id);
        used[table].erase(id);
    }
    // ---- end
};
