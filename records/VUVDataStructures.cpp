#include "records/VUVDataStructures.h"

#include "core/CPResourceSet.h"

#include <algorithm>
#include <cstring>
#include <utility>

// ---- Helpers

unsigned char* VUVReferenceName(CPResourceSet* set, short id, unsigned char* name) {
    name[0] = 0;
    if (set && id != 0 && set->ResourceExists(id)) set->GetResourceName(id, name);
    return name;
}

short VUVReferenceID(CPResourceSet* set, const unsigned char* name) {
    if (!set || !name || name[0] == 0 || !set->ResourceExists(name)) return 0;
    return set->GetResourceID(name);
}

unsigned char* VUVListText(CPResourceSet* set, const std::vector<short>& ids, unsigned char* text) {
    text[0] = 0;
    for (short id : ids) {
        Str255 name;
        VUVReferenceName(set, id, name);
        if (!set || id == 0 || !set->ResourceExists(id)) continue;
        const int comma = text[0] ? 1 : 0;
        if (text[0] + comma + name[0] > 255) break;
        if (comma) text[++text[0]] = ',';
        std::memcpy(text + 1 + text[0], name + 1, name[0]);
        text[0] = uint8_t(text[0] + name[0]);
    }
    return text;
}

std::vector<short> VUVListIDs(CPResourceSet* set, const unsigned char* text) {
    std::vector<short> ids;
    const int n = text ? text[0] : 0;
    int start = 1;
    while (start <= n) {
        int end = start;
        while (end <= n && text[end] != ',')
            ++end;
        Str255 name;
        name[0] = uint8_t(end - start);
        std::memcpy(name + 1, text + start, name[0]);
        if (const short id = VUVReferenceID(set, name)) ids.push_back(id);
        start = end + 1;
    }
    return ids;
}

unsigned char* VUVMonthFilterText(uint32_t mask, unsigned char* text) {
    text[0] = 12;
    for (int m = 0; m < 12; ++m)
        text[1 + m] = (mask & (1u << m)) ? 'O' : 'N';
    return text;
}

uint32_t VUVMonthFilterMask(const unsigned char* text) {
    uint32_t mask = 0;
    for (int m = 1; m <= 12; ++m)
        if (m <= text[0] && text[m] != 'N') mask |= 1u << (m - 1);
    return mask;
}

// ---- VUVPropertyTable

namespace {
const VUVPropertyRow kUndefined = VUVUndefinedRow();
}

VUVPropertyTable::VUVPropertyTable(const VUVPropertyRow* rows, int16_t count, short nameList,
                                   uint32_t recordSize, VUVTextSize textSize)
    : mRows(rows), mCount(count), mNameList(nameList), mRecordSize(recordSize), mTextSize(textSize) {}

const VUVPropertyRow& VUVPropertyTable::Row(int16_t index) const {
    if (index < 1 || index > mCount) return kUndefined;
    return mRows[index - 1];
}

int32_t VUVPropertyTable::FieldWidth(const VUVPropertyRow& row, size_t dataSize) const {
    if (row.offset < 0 || row.offset == kCPComputedPropertyOffset || size_t(row.offset) >= dataSize) return 0;
    int32_t width = std::min<int32_t>(row.field, int32_t(dataSize - size_t(row.offset)));
    if (row.type != kCPPStrProperty) width = std::min(width, row.size);
    return std::max(width, 0);
}

int32_t VUVPropertyTable::MaxCharacters(const VUVPropertyRow& row, size_t dataSize) const {
    const int32_t width = FieldWidth(row, dataSize);
    if (width <= 0) return 0;
    const int32_t limit = mTextSize == VUVTextSize::kBytes ? row.size - 1 : row.size;
    return std::clamp(std::min(limit, width - 1), 0, 255);
}

void VUVPropertyTable::GetStored(const unsigned char* data, size_t dataSize, const VUVPropertyRow& row,
                                 void* value) const {
    auto* to = static_cast<unsigned char*>(value);
    const int32_t width = FieldWidth(row, dataSize);
    if (row.type == kCPPStrProperty) {
        to[0] = 0;
        if (width <= 0) return;
        const unsigned char* from = data + row.offset;
        to[0] = uint8_t(std::min<int32_t>(from[0], MaxCharacters(row, dataSize)));
        std::memcpy(to + 1, from + 1, to[0]);
        return;
    }
    std::memset(to, 0, size_t(std::clamp(row.size, 0, 256)));
    if (width > 0) std::memcpy(to, data + row.offset, size_t(width));
}

void VUVPropertyTable::SetStored(unsigned char* data, size_t dataSize, const VUVPropertyRow& row,
                                 const void* value) const {
    const auto* from = static_cast<const unsigned char*>(value);
    const int32_t width = FieldWidth(row, dataSize);
    if (width <= 0) return;
    unsigned char* to = data + row.offset;
    if (row.type == kCPPStrProperty) {
        const int32_t length = std::min<int32_t>(from[0], MaxCharacters(row, dataSize));
        to[0] = uint8_t(length);
        std::memmove(to + 1, from + 1, size_t(length));
        return;
    }
    std::memmove(to, from, size_t(width));
}

short VUVPropertyTable::GetID(const unsigned char* data, size_t dataSize, const VUVPropertyRow& row) const {
    short id = 0;
    if (FieldWidth(row, dataSize) >= int32_t(sizeof id)) std::memcpy(&id, data + row.offset, sizeof id);
    return id;
}

void VUVPropertyTable::SetID(unsigned char* data, size_t dataSize, const VUVPropertyRow& row,
                             short id) const {
    if (FieldWidth(row, dataSize) >= int32_t(sizeof id)) std::memcpy(data + row.offset, &id, sizeof id);
}

// ---- Shared by both kinds of table

namespace {

void RowInfos(const VUVPropertyRow& row, uint32_t& code, uint32_t& type, int32_t& offset, int32_t& size) {
    code = row.code;
    type = row.type;
    offset = row.offset;
    size = row.size;
}

// An empty raw value of the row's type.
void ClearValue(const VUVPropertyRow& row, void* value) {
    auto* v = static_cast<unsigned char*>(value);
    if (row.type == kCPPStrProperty)
        v[0] = 0;
    else
        std::memset(v, 0, size_t(std::clamp(row.size, 0, 8)));
}

// The id that a reference set to name stores: the record bearing it, 0 for an
// empty name, or, when create is set, a new record of that name.
short ReferenceToStore(CPResourceSet* set, const unsigned char* name, bool create) {
    if (!set || name[0] == 0) return 0;
    if (set->ResourceExists(name)) return set->GetResourceID(name);
    if (!create) return 0;
    const short id = set->GetUniqueID();
    const uint32_t size = set->GetDefaultSize();
    std::vector<unsigned char> data(std::max({size, set->GetDefaultBufferSize(), uint32_t(1)}), 0);
    set->GetDefaultResource(id, data.data());
    Str255 unique;
    CPStrCopy(name, unique);
    short position = 0;
    set->AddResource(id, unique, data.data(), size, &position);
    return id;
}

// A text as a stored row of the table keeps it: cut to its field's characters.
void CutText(const VUVPropertyTable& table, const VUVPropertyRow& row, CPString& text) {
    const int32_t max =
        row.kind == VUVPropertyKind::kStored ? table.MaxCharacters(row, table.RecordSize()) : 255;
    if (text.GetLength() > max) text.SetLength(short(max));
}

} // namespace

// ---- VUVDataStructure

VUVDataStructure::VUVDataStructure(const VUVPropertyRow* rows, int16_t count, short nameList,
                                   uint32_t recordSize, VUVTextSize textSize)
    : CPDataStructure(count), mTable(rows, count, nameList, recordSize, textSize) {}

unsigned char* VUVDataStructure::GetPropertyName(int16_t index, unsigned char* name) const {
    return CPStrCopy(CPString{mTable.NameList(), index}, name);
}

void VUVDataStructure::GetPropertyInfos(int16_t index, uint32_t& code, uint32_t& type, int32_t& offset,
                                        int32_t& size) const {
    RowInfos(mTable.Row(index), code, type, offset, size);
}

void VUVDataStructure::GetProperty(const void* record, int16_t index, void* value) const {
    const VUVPropertyRow& row = mTable.Row(index);
    const auto* data = static_cast<const unsigned char*>(record);
    switch (row.kind) {
    case VUVPropertyKind::kStored:
        mTable.GetStored(data, mTable.RecordSize(), row, value);
        break;
    case VUVPropertyKind::kReference:
        VUVReferenceName(GetTargetSet(row.target), mTable.GetID(data, mTable.RecordSize(), row),
                         static_cast<unsigned char*>(value));
        break;
    case VUVPropertyKind::kList:
    case VUVPropertyKind::kSpecial:
        GetSpecial(record, index, value);
        break;
    case VUVPropertyKind::kName:
        ClearValue(row, value);
        break;
    case VUVPropertyKind::kUndefined:
        break;
    }
}

void VUVDataStructure::SetProperty(void* record, int16_t index, const void* value) const {
    const VUVPropertyRow& row = mTable.Row(index);
    auto* data = static_cast<unsigned char*>(record);
    switch (row.kind) {
    case VUVPropertyKind::kStored:
        mTable.SetStored(data, mTable.RecordSize(), row, value);
        break;
    case VUVPropertyKind::kReference: {
        const short id = ReferenceToStore(GetTargetSet(row.target), static_cast<const unsigned char*>(value),
                                          CreatesMissingReferences());
        mTable.SetID(data, mTable.RecordSize(), row, id);
        break;
    }
    case VUVPropertyKind::kList:
    case VUVPropertyKind::kSpecial:
        SetSpecial(record, index, value);
        break;
    case VUVPropertyKind::kName:
    case VUVPropertyKind::kUndefined:
        break;
    }
}

void VUVDataStructure::SetProperty(void* record, int16_t index, CPString& text) const {
    const VUVPropertyRow& row = mTable.Row(index);
    if (row.type != kCPPStrProperty || row.kind == VUVPropertyKind::kUndefined) {
        CPDataStructure::SetProperty(record, index, text);
        return;
    }
    CutText(mTable, row, text);
    Str255 value;
    CPStrCopy(text, value);
    SetProperty(record, index, static_cast<const void*>(value));
}

void VUVDataStructure::GetSpecial(const void*, int16_t index, void* value) const {
    ClearValue(mTable.Row(index), value);
}

void VUVDataStructure::SetSpecial(void*, int16_t, const void*) const {}

// ---- VUVResourceDataStructure

VUVResourceDataStructure::VUVResourceDataStructure(const VUVPropertyRow* rows, int16_t count, short nameList,
                                                   uint32_t recordSize, CPResourceSet* set,
                                                   std::vector<CPResourceSet*> targets, VUVTextSize textSize)
    : CPResourceStructure(count, set), mTable(rows, count, nameList, recordSize, textSize),
      mTargets(std::move(targets)) {}

unsigned char* VUVResourceDataStructure::GetPropertyName(int16_t index, unsigned char* name) const {
    return CPStrCopy(CPString{mTable.NameList(), index}, name);
}

void VUVResourceDataStructure::GetPropertyInfos(int16_t index, uint32_t& code, uint32_t& type,
                                                int32_t& offset, int32_t& size) const {
    RowInfos(mTable.Row(index), code, type, offset, size);
}

CPResourceSet* VUVResourceDataStructure::GetTargetSet(int16_t target) const {
    if (target < 0 || size_t(target) >= mTargets.size()) return nullptr;
    return mTargets[size_t(target)];
}

short VUVResourceDataStructure::IdOf(const void* record) {
    short id;
    std::memcpy(&id, record, sizeof id);
    return id;
}

bool VUVResourceDataStructure::ReadRecord(short id, std::vector<unsigned char>& data) const {
    const bool held = mHeld.active && mHeld.id == id;
    if (held && mHeld.loaded) {
        if (mHeld.exists) data = mHeld.data;
        return mHeld.exists;
    }
    CPResourceSet* set = GetResourceSet();
    if (!set || id == 0 || !set->ResourceExists(id)) {
        if (held) {
            mHeld.loaded = true;
            mHeld.exists = false;
        }
        return false;
    }
    data.assign(mTable.RecordSize(), 0);
    set->GetResource(id, data.data(), mTable.RecordSize());
    if (held) {
        mHeld.loaded = mHeld.exists = true;
        mHeld.data = data;
    }
    return true;
}

void VUVResourceDataStructure::WriteRecord(short id, const std::vector<unsigned char>& data) const {
    if (mHeld.active && mHeld.id == id && mHeld.loaded && mHeld.exists) {
        mHeld.data = data;
        mHeld.changed = true;
        return;
    }
    GetResourceSet()->SetResource(id, data.data(), uint32_t(data.size()));
}

void VUVResourceDataStructure::StoreHeld() const {
    const bool store = mHeld.changed;
    mHeld.loaded = mHeld.exists = mHeld.changed = false;
    if (store) GetResourceSet()->SetResource(mHeld.id, mHeld.data.data(), uint32_t(mHeld.data.size()));
}

void VUVResourceDataStructure::BeginChanges(const void* record) const {
    mHeld = Held();
    mHeld.active = true;
    mHeld.id = IdOf(record);
}

void VUVResourceDataStructure::EndChanges() const {
    if (!mHeld.active) return;
    mHeld.active = false;
    StoreHeld();
}

void VUVResourceDataStructure::GetProperty(const void* record, int16_t index, void* value) const {
    const VUVPropertyRow& row = mTable.Row(index);
    if (row.kind == VUVPropertyKind::kUndefined) return;
    ClearValue(row, value);
    const short id = IdOf(record);
    if (row.kind == VUVPropertyKind::kName) {
        VUVReferenceName(GetResourceSet(), id, static_cast<unsigned char*>(value));
        return;
    }
    std::vector<unsigned char> data;
    if (!ReadRecord(id, data)) return;
    switch (row.kind) {
    case VUVPropertyKind::kStored:
        mTable.GetStored(data.data(), data.size(), row, value);
        break;
    case VUVPropertyKind::kReference:
        VUVReferenceName(GetTargetSet(row.target), mTable.GetID(data.data(), data.size(), row),
                         static_cast<unsigned char*>(value));
        break;
    default:
        GetSpecial(id, data, index, value);
        break;
    }
}

void VUVResourceDataStructure::SetProperty(void* record, int16_t index, const void* value) const {
    const VUVPropertyRow& row = mTable.Row(index);
    if (row.kind == VUVPropertyKind::kUndefined) return;
    const short id = IdOf(record);
    CPResourceSet* set = GetResourceSet();
    if (row.kind == VUVPropertyKind::kName) {
        if (set && id != 0 && set->ResourceExists(id))
            set->SetResourceName(id, static_cast<const unsigned char*>(value));
        return;
    }
    std::vector<unsigned char> data;
    if (!ReadRecord(id, data)) return;
    switch (row.kind) {
    case VUVPropertyKind::kStored:
        mTable.SetStored(data.data(), data.size(), row, value);
        break;
    case VUVPropertyKind::kReference:
        mTable.SetID(data.data(), data.size(), row,
                     ReferenceToStore(GetTargetSet(row.target), static_cast<const unsigned char*>(value),
                                      CreatesMissingReferences()));
        break;
    default: {
        // The setter may reach the set by other ways: it sees the record as stored, and
        // what it stores is read again afterwards.
        const bool held = mHeld.active && mHeld.id == id;
        if (held && mHeld.changed) {
            StoreHeld();
            if (!ReadRecord(id, data)) return;
        }
        const bool write = SetSpecial(id, data, index, value);
        if (held) {
            if (write) GetResourceSet()->SetResource(id, data.data(), uint32_t(data.size()));
            mHeld.loaded = mHeld.exists = mHeld.changed = false;
            return;
        }
        if (!write) return;
        break;
    }
    }
    WriteRecord(id, data);
}

void VUVResourceDataStructure::SetProperty(void* record, int16_t index, CPString& text) const {
    const VUVPropertyRow& row = mTable.Row(index);
    if (row.type != kCPPStrProperty || row.kind == VUVPropertyKind::kUndefined) {
        CPResourceStructure::SetProperty(record, index, text);
        return;
    }
    CutText(mTable, row, text);
    Str255 value;
    CPStrCopy(text, value);
    SetProperty(record, index, static_cast<const void*>(value));
}

void VUVResourceDataStructure::GetSpecial(short, const std::vector<unsigned char>&, int16_t index,
                                          void* value) const {
    ClearValue(mTable.Row(index), value);
}

bool VUVResourceDataStructure::SetSpecial(short, std::vector<unsigned char>&, int16_t, const void*) const {
    return false;
}
