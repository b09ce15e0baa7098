// What the records ask of an account. The account document implements it; the
// records see the account only through this interface.
#pragma once

#include <cstdint>

struct VUVCompteDefaultValues;
// ---- reference tables, schedules and saved selections (forward declarations)
class CPArray;
class CPBroadcaster;
struct FSSpec;
struct MontantSet;
struct Operation;
// ---- end
struct SousOperation; // scripting objects
class CPResourceSet;
class VUVCompteFiltersSet;
class VUVCompteFiltersSetsSet;

class VUVCompteServices {
public:
    virtual ~VUVCompteServices() = default;

    // Copies the account's stored defaults of new operations into `values`.
    virtual void GetDefaultValues(VUVCompteDefaultValues* values) = 0;

    // ---- reference tables, schedules and saved selections
    // The account's broadcaster: the tables make it send 'CPTE' 14, 15, 16 and 21.
    virtual CPBroadcaster& GetCompteBroadcaster() = 0;
    // The loan and investment calculations ('PLEM').
    virtual CPResourceSet& GetPlacementEmprunts() = 0;
    // true when the account's data refer to the entry; text receives the account's name.
    virtual bool CategorieIsUsed(short id, unsigned char* text) = 0;
    virtual bool AffectationIsUsed(short id, unsigned char* text) = 0;
    virtual bool ModeIsUsed(short id, unsigned char* text) = 0;
    virtual bool TauxTVAIsUsed(short id, unsigned char* text) = 0;
    virtual bool TitreIsUsed(short id, unsigned char* text) = 0;
    virtual bool ChequierIsUsed(short id, unsigned char* text) = 0;
    virtual bool TargetIsUsed(short id, unsigned char* text) = 0;
    // Each replaces every reference to the entry by 0 in the account's data.
    virtual void CategorieToBeDeleted(short id) = 0;
    virtual void AffectationToBeDeleted(short id) = 0;
    virtual void ModeToBeDeleted(short id) = 0;
    virtual void TauxTVAToBeDeleted(short id) = 0;
    virtual void TitreToBeDeleted(short id) = 0;
    virtual void ChequierToBeDeleted(short id) = 0;
    virtual void TargetToBeDeleted(short id) = 0;
    // The amounts carried into the account, by status.
    virtual void GetReportValues(MontantSet& values) = 0;
    virtual void SetReportValues(const MontantSet& values) = 0;
    // Split-line lists of scheduled ('AUSO') and predefined ('PDSO') operations: lists
    // of 16-bit 'SPDF' ids. Get clears the list; false for id 0 or a missing record.
    virtual bool GetOpAutoSousOpsArray(short id, CPArray& list) = 0;
    virtual void SetOpAutoSousOpsArray(short id, const unsigned char* name, const CPArray& list) = 0;
    virtual bool GetOpPredSousOpsArray(short id, CPArray& list) = 0;
    virtual void SetOpPredSousOpsArray(short id, const unsigned char* name, const CPArray& list) = 0;
    // The operations in the account's order; false when there is none left.
    virtual bool GetFirstOperation(Operation& operation, int32_t& position) = 0;
    virtual bool GetNextOperation(Operation& operation, int32_t& position) = 0;
    virtual void ModifyOperation(int32_t position, const Operation& operation) = 0;
    // The account's own file.
    virtual void GetCompteIdentifier(FSSpec& file) = 0;
    virtual bool IsTheSameCompte(const FSSpec& file) = 0;
    // ---- end

    // ---- the account's record sets
    // The index set ('HIER') that keeps the saved orders of the sortable sets; the
    // account owns it and creates it before any set that loads its order from it.
    virtual CPResourceSet* GetResourcesIndexes() = 0;
    // ---- end of the account's record sets

    // ---- property tables of operations: the shared tables that references of
    // operations and split lines name (null where the account has none)
    virtual CPResourceSet* GetCategories() { return nullptr; }
    virtual CPResourceSet* GetAffectations() { return nullptr; }
    virtual CPResourceSet* GetTiers() { return nullptr; }
    virtual CPResourceSet* GetAffaires() { return nullptr; }
    virtual CPResourceSet* GetModes() { return nullptr; }
    virtual CPResourceSet* GetTVAs() { return nullptr; }
    virtual CPResourceSet* GetTitres() { return nullptr; }
    // ---- end of property tables of operations

    // ---- scripting objects: operations and split lines by number (an operation's
    // number is its header's dataID, a split line's its number in its operation).
    // Each answers false when the account has no such operation or line, or did not
    // do what was asked.
    virtual bool GetOperation(uint32_t /*number*/, Operation& /*operation*/) { return false; }
    virtual bool DeleteOperation(uint32_t /*number*/) { return false; }
    virtual bool GetSousOperation(uint32_t /*operation*/, uint32_t /*number*/, SousOperation& /*line*/) {
        return false;
    }
    virtual bool ModifySousOperation(uint32_t /*operation*/, const SousOperation& /*line*/, uint32_t /*number*/) {
        return false;
    }
    virtual bool DeleteSousOperation(uint32_t /*operation*/, uint32_t /*number*/) { return false; }
    // Adds the line to the operation; number receives the new line's number.
    virtual bool AddSousOperation(uint32_t /*operation*/, const SousOperation& /*line*/, uint32_t& /*number*/) {
        return false;
    }
    // The split lines of an operation in its order; false when there is none left.
    virtual bool GetFirstSousOperation(const Operation& /*operation*/, SousOperation& /*line*/,
                                       uint32_t& /*number*/) {
        return false;
    }
    virtual bool GetNextSousOperation(const Operation& /*operation*/, SousOperation& /*line*/,
                                      uint32_t& /*number*/) {
        return false;
    }
    // Where the operation of that number lies: position (for ModifyOperation) and, when
    // index is given, its place from 1 in the account's order. kUnknown when the account
    // cannot tell without walking its operations: the caller walks them.
    enum class Located { kFound, kMissing, kUnknown };
    virtual Located LocateOperation(uint32_t /*number*/, Operation& /*operation*/, int32_t& /*position*/,
                                    uint32_t* /*index*/) {
        return Located::kUnknown;
    }
    // ---- end of scripting objects

    // ---- what the totals engine and the selection criteria read of an account
    // The split lines of an operation with the storage's id cursor; false when none is left
    // (an account that keeps none answers false at once).
    virtual bool GetFirstSousOperation(const Operation& /*op*/, SousOperation* /*sousOp*/, int32_t* /*id*/) {
        return false;
    }
    virtual bool GetNextSousOperation(const Operation& /*op*/, SousOperation* /*sousOp*/, int32_t* /*id*/) {
        return false;
    }
    // The account's filters and their folders (null where the account has none).
    virtual VUVCompteFiltersSet* GetFilters() { return nullptr; }
    virtual VUVCompteFiltersSetsSet* GetFiltersSets() { return nullptr; }
    // ---- end of what the totals engine reads
};
