// Incremental totals of operations and split lines for the analysis tables: by one
// resource and month (VUVOperationResTimeTotalizer), or by two resources over a
// period (VUVOperation2ResTotalizer). A derived class says which resource an
// operation or a split line belongs to and where the operations come from, and
// feeds every change in; each moved cell is broadcast as 'TOTO' 21.
#pragma once

#include "core/CPArray.h"
#include "core/CPBroadcaster.h"
#include "records/MontantSet.h"
#include "records/VUVTotalCells.h"
#include "records/VUVTotaux.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

#pragma pack(push, 2)
struct VUVResTimeTotalItem {
    VUVResTimeTotalItem() = default;
    VUVResTimeTotalItem(uint16_t m, uint16_t y, int16_t r) : month(m), year(y), resource(r) {}
    uint16_t month = 0;
    uint16_t year = 0;
    int16_t resource = 0;
    ExtMontantSet montant;
};

struct VUV2ResTotalItem {
    VUV2ResTotalItem() = default;
    VUV2ResTotalItem(int16_t r1, int16_t r2) : resource1(r1), resource2(r2) {}
    int16_t resource1 = 0;
    int16_t resource2 = 0;
    ExtMontantSet montant;
};
#pragma pack(pop)

// A cell's place in one number, in the order of the cells' sorted array.
inline uint64_t VUVCellKey(const VUVResTimeTotalItem& item) {
    return uint64_t(uint16_t(item.resource) ^ 0x8000u) << 32 | uint64_t(item.year) << 16 | item.month;
}
inline uint64_t VUVCellKey(const VUV2ResTotalItem& item) {
    return uint64_t(uint16_t(item.resource1) ^ 0x8000u) << 16 | (uint16_t(item.resource2) ^ 0x8000u);
}

// The cells of a totalizer while a whole account is walked, found through a hash table:
// those already in its sorted array change in place, the new ones are kept aside and
// merged into the array once, when the walk ends (a cell inserted in place moved the
// array's tail each time: quadratic in the cells). Each cell adds the same amounts in
// the same order as one kept sorted all along.
template <class Item> class VUVTotalWalk_T {
public:
    bool IsWalking() const { return mWalking; }
    void Begin(const CPArray_T<Item>& totals) {
        mWalking = true;
        mKept = totals.GetNumItems();
        mCells.clear();
        mCells.reserve(mKept);
        Item item;
        for (uint32_t i = 1; i <= mKept; ++i) {
            totals.GetArrayItem(i, item);
            mCells.emplace(VUVCellKey(item), i - 1);
        }
    }
    // change applied to the cell at blank's place; blank itself, added, when there is
    // none there yet.
    template <class Change> void Apply(CPArray_T<Item>& totals, const Item& blank, Change change) {
        const auto [cell, added] = mCells.try_emplace(VUVCellKey(blank), mKept + mItems.size());
        if (added) mItems.push_back(blank);
        if (cell->second >= mKept) {
            change(mItems[cell->second - mKept]);
            return;
        }
        const uint32_t index = uint32_t(cell->second + 1);
        Item item;
        totals.GetArrayItem(index, item);
        change(item);
        totals.SetArrayItem(index, item);
    }
    // change applied to key's cell: through the walk while it runs, else at once at
    // the cell's sorted place (see VUVChangeCell).
    template <class Change>
    void ChangeCell(CPArray_T<Item>& totals, const Item& key, typename CPArray_T<Item>::Comparator compare,
                    Change change) {
        if (mWalking)
            Apply(totals, key, change);
        else
            VUVChangeCell(totals, key, compare, change);
    }
    void End(CPArray_T<Item>& totals) {
        mWalking = false;
        if (!mItems.empty()) {
            const auto before = [](const Item& a, const Item& b) { return VUVCellKey(a) < VUVCellKey(b); };
            std::sort(mItems.begin(), mItems.end(), before);
            std::vector<Item> kept(totals.GetNumItems());
            for (uint32_t i = 1; i <= totals.GetNumItems(); ++i)
                totals.GetArrayItem(i, kept[i - 1]);
            std::vector<Item> merged(kept.size() + mItems.size());
            std::merge(kept.begin(), kept.end(), mItems.begin(), mItems.end(), merged.begin(), before);
            totals.Clear();
            totals.LoadItems(uint32_t(merged.size()), merged.data());
        }
        Clear();
    }
    void Clear() {
        mKept = 0;
        mItems = {};
        mCells = {};
    }

private:
    bool mWalking = false;
    uint32_t mKept = 0;                          // the array's cells when the walk began
    std::vector<Item> mItems;                    // the cells the walk made
    std::unordered_map<uint64_t, size_t> mCells; // below mKept the array's, then the walk's
};

// The data of 'TOTO' 21.
struct VUVResTimeTotalChange {
    uint16_t month;
    uint16_t year;
    int16_t resource;
};
struct VUV2ResTotalChange {
    int16_t resource1;
    int16_t resource2;
};

class VUVOperationTotalizer : public CPListener, public CPBroadcaster {
public:
    VUVOperationTotalizer() = default;
    ~VUVOperationTotalizer() override = default;

    void ListenTo(CPBroadcaster*, uint32_t, uint32_t, void*) override {}
    // 'TOTO' 1; the kept totals are emptied by the derived classes.
    virtual void Reset();
    // 'TOTO' 2; the derived classes load their operations first.
    virtual void Preload();
    // A change of the flag reloads every total.
    virtual void SetTotalTTC(bool ttc);
    virtual bool GetTotalTTC() const { return mTotalTTC; }
    virtual bool IsConcerned(VUVCompteServices&, Operation&) { return true; }
    // The changes of operations and split lines, booked through BookOperation and
    // BookSousOperation wherever IsConcerned admits them. A split line's amount moves
    // from its operation's cell to its own.
    virtual void AddOperation(VUVCompteServices& compte, Operation& op, bool quiet);
    virtual void ModifyOperation(VUVCompteServices& compte, Operation& oldOp, Operation& newOp);
    virtual void RemoveOperation(VUVCompteServices& compte, Operation& op, bool quiet);
    virtual bool IsConcerned(VUVCompteServices&, Operation&, SousOperation&) { return true; }
    virtual void AddSousOperation(VUVCompteServices& compte, Operation& op, SousOperation& sousOp,
                                  bool quiet);
    virtual void ModifySousOperation(VUVCompteServices& compte, Operation& op, SousOperation& oldSousOp,
                                     SousOperation& newSousOp);
    virtual void RemoveSousOperation(VUVCompteServices& compte, Operation& op, SousOperation& sousOp,
                                     bool quiet);
    virtual bool IsConcerned(VUVCompteServices&) { return true; }

    void Reload();
    // One operation or split-line change an account broadcast ('CPTE' 5 to 10, with
    // its data) handed to the record operation of the same name; false, nothing done,
    // for any other code or without data.
    bool ApplyCompteChange(VUVCompteServices& compte, uint32_t code, void* data);
    // Every operation and split line of the account, quietly; 'TOTO' 20 unless quiet.
    void AddCompte(VUVCompteServices& compte, bool quiet);
    void RemoveCompte(VUVCompteServices& compte, bool quiet);

protected:
    // Bracket a walk of a whole account (AddCompte, RemoveCompte): every change inside
    // is quiet, and a totalizer may gather them its own way until the walk ends.
    virtual void BeginCompteWalk() {}
    virtual void EndCompteWalk() {}
    class CompteWalk {
    public:
        explicit CompteWalk(VUVOperationTotalizer& totalizer) : mTotalizer(totalizer) {
            totalizer.BeginCompteWalk();
        }
        ~CompteWalk() { mTotalizer.EndCompteWalk(); }
        CompteWalk(const CompteWalk&) = delete;
        CompteWalk& operator=(const CompteWalk&) = delete;

    private:
        VUVOperationTotalizer& mTotalizer;
    };
    // amount added to the cell of the operation, or of the split line; the base
    // class keeps no cells.
    virtual void BookOperation(VUVCompteServices&, Operation&, double, bool) {}
    virtual void BookSousOperation(VUVCompteServices&, Operation&, SousOperation&, double, bool) {}
    // The amounts as the VAT flag takes them.
    double OwnAmount(const Operation& op) const;
    double SousOpAmount(const SousOperation& sousOp) const;
    double Remainder(const Operation& op) const;

    bool mTotalTTC = true;
};

// A totalizer whose cells are kept in one array of Item sorted by its comparator,
// gathered through a VUVTotalWalk_T while a whole account is walked.
template <class Item> class VUVCellTotalizer_T : public VUVOperationTotalizer {
public:
    void Reset() override {
        mTotals.Clear();
        mWalk.Clear();
        VUVOperationTotalizer::Reset();
    }
    const CPArray_T<Item>& GetItems() const { return mTotals; }

protected:
    void BeginCompteWalk() override { mWalk.Begin(mTotals); }
    void EndCompteWalk() override { mWalk.End(mTotals); }

    CPArray_T<Item> mTotals;
    VUVTotalWalk_T<Item> mWalk;
};

class VUVOperationResTimeTotalizer : public VUVCellTotalizer_T<VUVResTimeTotalItem> {
public:
    static int32_t sCompareTotalItem(const void* key, const VUVResTimeTotalItem& item, uint32_t, void*);
    static bool sSearchTotalItem(const void* key, const VUVResTimeTotalItem& item, uint32_t, void*);

    ~VUVOperationResTimeTotalizer() override;

    // 'RSRC' 7 from the rows' set drops the dead cells.
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    virtual short GetResourceID(VUVCompteServices& compte, Operation& op) = 0;
    virtual short GetResourceID(VUVCompteServices& compte, Operation& op, SousOperation& sousOp) = 0;
    // Drops the cells that add up to zero and those of records that are gone.
    virtual void CheckArrayItems();

    // Listens to the set (not owned) and reloads, also for the same set.
    void SetResourceSet(CPResourceSet* set);
    CPResourceSet* GetResourceSet() const { return mResources; }
    void AddToTotaux(VUVCompteServices& compte, OpStatus status, short resource, uint32_t date,
                     uint16_t month, bool income, double amount, bool quiet);
    void GetTotaux(short resource, uint16_t month, uint16_t year, ExtMontantSet* out) const;
    // One item per month of the range, zero where nothing was booked.
    void TotauxToArray(short resource, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth,
                       uint16_t toYear, CPArray_T<VUVResTimeTotalItem>& out, ExtMontantSet* total) const;

protected:
    void BookOperation(VUVCompteServices& compte, Operation& op, double amount, bool quiet) override;
    void BookSousOperation(VUVCompteServices& compte, Operation& op, SousOperation& sousOp, double amount,
                           bool quiet) override;

private:
    CPResourceSet* mResources = nullptr;
};

class VUVOperation2ResTotalizer : public VUVCellTotalizer_T<VUV2ResTotalItem> {
public:
    static int32_t sCompareTotalItem(const void* key, const VUV2ResTotalItem& item, uint32_t, void*);
    static bool sSearchTotalItem(const void* key, const VUV2ResTotalItem& item, uint32_t, void*);

    ~VUVOperation2ResTotalizer() override;

    using VUVOperationTotalizer::IsConcerned;
    // Within the period, both ends included.
    bool IsConcerned(VUVCompteServices& compte, Operation& op) override;
    bool IsConcerned(VUVCompteServices& compte, Operation& op, SousOperation& sousOp) override;
    virtual short GetResourceID1(VUVCompteServices& compte, Operation& op) = 0;
    virtual short GetResourceID2(VUVCompteServices& compte, Operation& op) = 0;
    virtual short GetResourceID1(VUVCompteServices& compte, Operation& op, SousOperation& sousOp) = 0;
    virtual short GetResourceID2(VUVCompteServices& compte, Operation& op, SousOperation& sousOp) = 0;

    void SetResourceSet(CPResourceSet* set1, CPResourceSet* set2);
    void SetPeriod(uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth, uint16_t toYear);
    // False while no range was set: nothing is concerned.
    bool HasPeriod() const { return mFromMonth != 0; }
    void AddToTotaux(VUVCompteServices& compte, OpStatus status, short resource1, short resource2,
                     bool income, double amount, bool quiet);
    void GetTotaux(short resource1, short resource2, ExtMontantSet* out) const;
    // The cells (resource1, each id of the list) in list order.
    void TotauxToArray(short resource1, const CPArray_T<short>& resources2, CPArray_T<VUV2ResTotalItem>& out,
                       ExtMontantSet* total) const;

protected:
    void BookOperation(VUVCompteServices& compte, Operation& op, double amount, bool quiet) override;
    void BookSousOperation(VUVCompteServices& compte, Operation& op, SousOperation& sousOp, double amount,
                           bool quiet) override;

private:
    bool InPeriod(uint16_t month, uint32_t date) const;

    CPResourceSet* mResources1 = nullptr;
    CPResourceSet* mResources2 = nullptr;
    uint16_t mFromMonth = 0, mFromYear = 0, mToMonth = 0, mToYear = 0;
};
