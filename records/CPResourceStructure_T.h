// The description of a record set's records typed over the record T. As for every
// record-set description, the record argument of the untyped operations is the
// address of the record's 16-bit id and property 1 is the record's name. A property
// is changed by reading the whole record from the typed set, changing that one field
// and writing the whole record back; a record the set lacks fails as the set's read
// fails, and nothing is written then. The swap and conversion forms work on a record
// in memory.
#pragma once

#include "core/CPResourceSet_T.h"
#include "records/VUVSharedDataStructures.h"

template <class T> class CPResourceStructure_T : public VUVSharedDataStructure {
public:
    CPResourceStructure_T(const VUVPropertyRow* rows, int16_t count, short nameList, CPResourceSet_T<T>* set)
        : VUVSharedDataStructure(rows, count, nameList, sizeof(T), set, {}), mTypedSet(set) {}

    CPResourceSet_T<T>* GetTypedSet() const { return mTypedSet; }

    // ---- one field of a record in memory (the name is not in the record)
    virtual void GetProperty(const T* record, int16_t index, void* value) const {
        const VUVPropertyRow& row = Table().Row(index);
        if (row.kind != VUVPropertyKind::kStored) return;
        Table().GetStored(reinterpret_cast<const unsigned char*>(record), sizeof(T), row, value);
    }
    virtual void SetProperty(T* record, int16_t index, const void* value) const {
        const VUVPropertyRow& row = Table().Row(index);
        if (row.kind != VUVPropertyKind::kStored) return;
        Table().SetStored(reinterpret_cast<unsigned char*>(record), sizeof(T), row, value);
    }
    virtual void EndianSwap(T* record) const { VUVSharedDataStructure::EndianSwap(record); }
    virtual void MacWinSwap(T* record) const { VUVSharedDataStructure::MacWinSwap(record); }
    virtual void MacToWin(T* record) const { VUVSharedDataStructure::MacToWin(record); }
    virtual void WinToMac(T* record) const { VUVSharedDataStructure::WinToMac(record); }

    // ---- by the address of the record's id
    using VUVSharedDataStructure::GetProperty;
    using VUVSharedDataStructure::SetProperty;
    void GetProperty(const void* id, int16_t index, void* value) const override {
        T record;
        mTypedSet->GetResource(IdOf(id), &record);
        if (Table().Row(index).kind == VUVPropertyKind::kName)
            VUVSharedDataStructure::GetProperty(id, index, value);
        else
            GetProperty(&record, index, value);
    }
    void SetProperty(void* id, int16_t index, const void* value) const override {
        T record;
        mTypedSet->GetResource(IdOf(id), &record);
        if (Table().Row(index).kind == VUVPropertyKind::kName)
            VUVSharedDataStructure::SetProperty(id, index, value); // renames; the data stay
        else
            SetProperty(&record, index, value);
        mTypedSet->SetResource(IdOf(id), record);
    }
    // The untyped conversions take a record in memory.
    void EndianSwap(void* record) const override { EndianSwap(static_cast<T*>(record)); }
    void MacWinSwap(void* record) const override { MacWinSwap(static_cast<T*>(record)); }
    void MacToWin(void* record) const override { MacToWin(static_cast<T*>(record)); }
    void WinToMac(void* record) const override { WinToMac(static_cast<T*>(record)); }

private:
    CPResourceSet_T<T>* mTypedSet;
};
