#include "records/FiltreItem.h"

#include "records/VUVCompteServices.h"
#include "records/VUVSelectionMask.h"
#include "core/CPException.h"
#include "core/CPHandle.h"
#include "core/CPResourceSet_T.h"
#include "core/CPStream.h"
#include "records/RecordConventions.h"

void FiltreTotalItem::ByteSwap() {
    month = CPByteSwap(month);
    year = CPByteSwap(year);
    montant.ByteSwap();
}


FiltreItem::FiltreItem(CPResourceSet& filters, VUVCompteServices* compte, short id) : mId(id) {
    // The set keeps the criteria stored; its typed read gives the mask back.
    auto* masks = dynamic_cast<CPResourceSet_T<VUVSelectionMask>*>(&filters);
    VUVSelectionMask mask;
    if (!masks || !masks->ReadResource(id, &mask)) return;
    mEncoding = CPMacIntelEncoding();
    Handle criteria = nullptr;
    if (!ConvertMaskToSelection(mask, criteria, mEncoding, compte) || !criteria) return;
    mCriteria = criteria;
    mSousOperations = RemoveSousOperationCriteria(mCriteria, mEncoding);
}

int32_t FiltreItem::sCompareFiltreTotalItem(const void* key, const FiltreTotalItem& item, uint32_t, void*) {
    const auto* k = static_cast<const FiltreTotalItem*>(key);
    if (k->year != item.year) return int32_t(k->year) - int32_t(item.year);
    return int32_t(k->month) - int32_t(item.month);
}

int32_t FiltreItem::sCompareFiltreItem(const void* key, const FiltreItem& item, uint32_t, void*) {
    return int32_t(static_cast<const FiltreItem*>(key)->mId) - int32_t(item.mId);
}

uint32_t FiltreItem::GetNbOfTotalItems() const {
    return mTotals ? mTotals->GetNumItems() : 0;
}

bool FiltreItem::GetTotalItem(uint32_t index, FiltreTotalItem& item) const {
    if (index == 0 || !mTotals || index > mTotals->GetNumItems()) return false;
    mTotals->GetArrayItem(index, item);
    return true;
}

bool FiltreItem::SetTotalItem(uint32_t index, const FiltreTotalItem& item) {
    if (index == 0 || !mTotals || index > mTotals->GetNumItems()) return false;
    mTotals->SetArrayItem(index, item);
    return true;
}

bool FiltreItem::FindTotalItem(uint16_t month, uint16_t year, uint32_t* index, bool* found) const {
    *found = false;
    if (!mTotals) return false;
    if (mTotals->GetNumItems() == 0) {
        *index = 1;
        return true;
    }
    const FiltreTotalItem key(month, year);
    if (!mTotals->FindSortedItem(&key, nullptr, &sCompareFiltreTotalItem, index, found)) {
        *index = mTotals->GetNumItems() + 1;
        *found = false;
    }
    return true;
}

void FiltreItem::InsertTotalItem(const FiltreTotalItem& item, uint32_t* index) {
    if (!mTotals) mTotals = new CPEncodableArray_T<FiltreTotalItem>();
    mTotals->InsertSortedItem(item, nullptr, &sCompareFiltreTotalItem, index);
}

void FiltreItem::CheckValues() {
    if (!mTotals) return;
    for (uint32_t i = mTotals->GetNumItems(); i >= 1; --i) {
        FiltreTotalItem item;
        mTotals->GetArrayItem(i, item);
        if (double(item.montant) == 0.0) mTotals->DeleteItem(i);
    }
}

bool FiltreItem::OperationIsSelected(VUVCompteServices& compte, Operation& op) const {
    return ::OperationIsSelected(&compte, op, mCriteria, mEncoding);
}

bool FiltreItem::SousOperationIsSelected(VUVCompteServices& compte, Operation& op,
                                         SousOperation& sousOp) const {
    return ::SousOperationIsSelected(&compte, op, sousOp, mCriteria, mEncoding);
}

void FiltreItem::CleanUp() {
    CPDisposeHandle(mCriteria);
    delete mTotals;
    mTotals = nullptr;
}

void FiltreItem::PutTo(CPStream& stream, const CPDataEncoding& encoding) const {
    const bool swap = CPNeedByteSwapping(encoding);
    stream.WriteShort(swap ? CPByteSwap(mId) : mId);
    stream.WriteBool(mToCompute);
    stream.WriteBool(mSousOperations);
    stream.WriteHandle(mCriteria, encoding);
    stream.WriteBool(mTotals != nullptr);
    if (mTotals) mTotals->PutTo(stream, encoding);
}

void FiltreItem::GetFrom(CPStream& stream, const CPDataEncoding& encoding) {
    int16_t id = 0;
    stream.ReadShort(id);
    mId = CPNeedByteSwapping(encoding) ? CPByteSwap(id) : id;
    stream.ReadBool(mToCompute);
    stream.ReadBool(mSousOperations);
    stream.ReadHandle(&mCriteria, encoding);
    // An empty criteria block is no criteria at all.
    if (mCriteria && PlatformGetHandleSize(mCriteria) == 0) CPDisposeHandle(mCriteria);
    mEncoding = encoding;
    bool hasTotals = false;
    stream.ReadBool(hasTotals);
    if (hasTotals) {
        if (!mTotals) mTotals = new CPEncodableArray_T<FiltreTotalItem>();
        mTotals->GetFrom(stream, encoding);
    } else {
        delete mTotals;
        mTotals = nullptr;
    }
}

void FiltresArray::CleanUpItems() {
    while (GetNumItems()) {
        FiltreItem item;
        GetArrayItem(1, item);
        item.CleanUp();
        DeleteItem(1);
    }
}

void FiltresArray::PutTo(CPStream& stream, const CPDataEncoding& encoding) const {
    const bool swap = CPNeedByteSwapping(encoding);
    stream.WriteLong(swap ? CPByteSwap(GetNumItems()) : GetNumItems());
    for (uint32_t i = 1; i <= GetNumItems(); ++i) {
        FiltreItem item;
        GetArrayItem(i, item);
        item.PutTo(stream, encoding);
    }
}

void FiltresArray::GetFrom(CPStream& stream, const CPDataEncoding& encoding) {
    CleanUpItems();
    uint32_t count = 0;
    stream.ReadLong(count);
    if (CPNeedByteSwapping(encoding)) count = CPByteSwap(count);
    // An entry takes at least 9 bytes: a count beyond the stream is damaged data.
    if (uint64_t(count) * 9 > uint64_t(stream.GetRemaining())) throw CPException(kEofErr);
    for (uint32_t i = 0; i < count; ++i) {
        FiltreItem item;
        try {
            item.GetFrom(stream, encoding);
        } catch (...) {
            // Any failure: what was begun is undone, then the failure goes on.
            item.CleanUp();
            throw;
        }
        AddItem(item);
    }
}
