// The description of a record set's records typed over the record T. As for every
// record-set description, the record argument of the untyped operations is the
// address of the record's 16-bit id and property 1 is the record's name. A property
// is changed by reading the whole record from the typed set, changing that one field
// and writing the whole record back; a record the set lacks fails as the set's read
// fails, and nothing is written then. The swap and conversion forms work on a record
// in memory.
#pragma once

#include "core/CPCharset.h"
#include "core/CPResourceSet_T.h"
#include "records/VUVSharedDataStructures.h"

#include <algorithm>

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
    // Every stored number of the record, at its own width.
    virtual void EndianSwap(T* record) const {
        for (int16_t i = 1, n = GetNbOfProperties(); i <= n; ++i) {
            const VUVPropertyRow& row = Table().Row(i);
            if (row.kind != VUVPropertyKind::kStored) continue;
            const int32_t width = NumberWidth(row.type);
            if (width < 2 || row.field < width || row.offset + width > int32_t(sizeof(T))) continue;
            unsigned char* field = reinterpret_cast<unsigned char*>(record) + row.offset;
            std::reverse(field, field + width);
        }
    }
    virtual void MacWinSwap(T* record) const { EndianSwap(record); }
    virtual void MacToWin(T* record) const {
        MacWinSwap(record);
        ConvertTexts(record, CPMacToWin);
    }
    virtual void WinToMac(T* record) const {
        MacWinSwap(record);
        ConvertTexts(record, CPWinToMac);
    }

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
    static int32_t NumberWidth(uint32_t type) {
        switch (type) {
        case kCPShortProperty: case kCPRsidProperty: return 2;
        case kCPLongProperty: case kCPDateProperty: return 4;
        case kCPNumProperty: return 8;
        default: return 0;
        }
    }
    // The stored texts, within their fields.
    void ConvertTexts(T* record, unsigned char (*convert)(unsigned char)) const {
        for (int16_t i = 1, n = GetNbOfProperties(); i <= n; ++i) {
            const VUVPropertyRow& row = Table().Row(i);
            if (row.kind != VUVPropertyKind::kStored || row.type != kCPPStrProperty) continue;
            if (row.offset + row.field > int32_t(sizeof(T))) continue;
            unsigned char* text = reinterpret_cast<unsigned char*>(record) + row.offset;
            const int length = std::min<int>(text[0], row.field - 1);
            for (int c = 1; c <= length; ++c) text[c] = convert(text[c]);
        }
    }

    CPResourceSet_T<T>* mTypedSet;
};
