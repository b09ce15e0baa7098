// The totals of one saved filter: its selection criteria and its month totals of
// the operations and split lines it admits. Entries are copied by value into and
// out of their array and share their criteria and totals; CleanUp releases them,
// once, when the entry leaves the engine.
#pragma once

#include "core/CPArray.h"
#include "platform/MemoryHandle.h"
#include "records/MontantSet.h"

class CPResourceSet;
class VUVCompteServices;
struct Operation;
struct SousOperation;

#pragma pack(push, 2)
struct FiltreTotalItem : CPSwapOnlyRecord<FiltreTotalItem> {
    FiltreTotalItem() = default;
    FiltreTotalItem(uint16_t m, uint16_t y) : month(m), year(y) {}
    void ByteSwap();

    uint16_t month = 0;
    uint16_t year = 0;
    ExtMontantSet montant;
};
#pragma pack(pop)
static_assert(sizeof(FiltreTotalItem) == 52);
static_assert(offsetof(FiltreTotalItem, montant) == 4);

// The data of a 'TOTO' 6 message.
struct FiltreMonthItemChange {
    uint16_t month;
    uint16_t year;
    int16_t id;
};

// A plain value (no virtual table): the array moves it byte for byte.
class FiltreItem {
public:
    FiltreItem() = default;
    explicit FiltreItem(short id) : mId(id) {}
    // Reads the filter record and compiles its criteria with the account's tables;
    // a split-line criterion is taken out and remembered in the split-line flag.
    FiltreItem(CPResourceSet& filters, VUVCompteServices* compte, short id);

    static int32_t sCompareFiltreTotalItem(const void* key, const FiltreTotalItem& item, uint32_t, void*);
    static int32_t sCompareFiltreItem(const void* key, const FiltreItem& item, uint32_t, void*);

    // id (2 bytes), the two flags, the criteria handle, a has-totals byte and the totals.
    void GetFrom(CPStream& stream, const CPDataEncoding& encoding);
    void PutTo(CPStream& stream, const CPDataEncoding& encoding) const;

    short GetId() const { return mId; }
    bool IsToCompute() const { return mToCompute; }
    void SetToCompute(bool toCompute) { mToCompute = toCompute; }
    bool HasSousOperations() const { return mSousOperations; }
    Handle GetCriteria() const { return mCriteria; }

    uint32_t GetNbOfTotalItems() const;
    bool GetTotalItem(uint32_t index, FiltreTotalItem& item) const;
    bool SetTotalItem(uint32_t index, const FiltreTotalItem& item);
    bool FindTotalItem(uint16_t month, uint16_t year, uint32_t* index, bool* found) const;
    void InsertTotalItem(const FiltreTotalItem& item, uint32_t* index);
    // Drops the month totals whose six amounts add up to exactly 0.
    void CheckValues();
    bool OperationIsSelected(VUVCompteServices& compte, Operation& op) const;
    bool SousOperationIsSelected(VUVCompteServices& compte, Operation& op, SousOperation& sousOp) const;
    void CleanUp();

private:
    int16_t mId = 0;
    bool mToCompute = true;
    bool mSousOperations = false;
    Handle mCriteria = nullptr;
    CPDataEncoding mEncoding;
    CPEncodableArray_T<FiltreTotalItem>* mTotals = nullptr;
};

// The entries of one engine, sorted by id; its stream form is a 32-bit count and
// the entries.
class FiltresArray : public CPArray_T<FiltreItem> {
public:
    void GetFrom(CPStream& stream, const CPDataEncoding& encoding) override;
    void PutTo(CPStream& stream, const CPDataEncoding& encoding) const override;
    // Cleans every entry up and empties the array.
    void CleanUpItems();
};
