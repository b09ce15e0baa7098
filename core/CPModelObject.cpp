#include "core/CPModelObject.h"

#include "core/CPDataStructure.h"
#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

CPModelObject::CPModelObject(CPModelObject* parent, uint32_t /*classCode*/) {
    if (parent) parent->GetPlatformModelObject();
}

uint32_t CPModelObject::GetObjectType() {
    return 0;
}

void CPModelObject::GetObjectName(unsigned char* name) {
    name[0] = 0;
}

bool CPModelObject::GetObjectID(uint32_t&) {
    return false;
}

bool CPModelObject::GetObjectIndex(uint32_t&) {
    return false;
}

bool CPModelObject::GetSubModelCount(uint32_t, uint32_t&) {
    return false;
}

bool CPModelObject::GetSubModelByAbsolutePosition(uint32_t, uint32_t, CPModelObject*&) {
    return false;
}

bool CPModelObject::GetSubModelByName(uint32_t, const unsigned char*, CPModelObject*&) {
    return false;
}

bool CPModelObject::SetObjectProperty(uint32_t, const CPModelValue&) {
    return false;
}

bool CPModelObject::GetObjectProperty(uint32_t property, CPModelValue& value) {
    uint32_t number = 0;
    switch (property) {
    case kCPObjectNameProperty: {
        Str255 name;
        GetObjectName(name);
        value = CPModelValue::Text(name);
        return true;
    }
    case kCPObjectIDProperty:
        if (!GetObjectID(number)) return false;
        value = CPModelValue::Unsigned(number);
        return true;
    case kCPObjectIndexProperty:
        if (!GetObjectIndex(number)) return false;
        value = CPModelValue::Unsigned(number);
        return true;
    default:
        return false;
    }
}

bool CPModelObject::GetObjectProperty(uint32_t, CPModelObject*&) {
    return false;
}

bool CPModelObject::MakeNewObject(uint32_t, CPModelObject*&) {
    return false;
}

bool CPModelObject::DeleteMySelf() {
    return false;
}

// ---------------------------------------------------------------------------------

CPDataStructureModelObject::CPDataStructureModelObject(CPModelObject* parent,
                                                       const CPDataStructure* structure, uint32_t classCode)
    : CPTempModelObject(parent, classCode), mStructure(structure) {}

namespace {

// Width in the record of the raw types the lookup handles; 0 for the others.
size_t RawWidth(uint32_t type) {
    switch (type) {
    case kCPLongProperty:
    case kCPDateProperty:
        return 4;
    case kCPBoolProperty:
        return 1;
    case kCPShortProperty:
        return 2;
    case kCPNumProperty:
        return 8;
    default:
        return 0;
    }
}

struct PropertyInfo {
    int16_t index = 0;
    uint32_t type = 0;
    int32_t size = 0;
};

bool Lookup(const CPDataStructure* structure, uint32_t property, PropertyInfo& info) {
    if (!structure || !structure->FindProperty(property, info.index)) return false;
    uint32_t code = 0;
    int32_t offset = 0;
    structure->GetPropertyInfos(info.index, code, info.type, offset, info.size);
    return true;
}

// Room for a raw copy of size bytes: the description's size, at least the type's
// width; a size no record field can have is refused.
bool RawBuffer(const PropertyInfo& info, std::vector<unsigned char>& buffer) {
    if (info.size < 0 || info.size > 0xFFFF) return false;
    buffer.assign(std::max<size_t>(size_t(info.size), 8), 0);
    return true;
}

// The field's bytes as stored, into a buffer of RawBuffer's size; false for a type
// without a raw width or a size RawBuffer refuses.
bool ReadRaw(const CPDataStructure& structure, void* data, const PropertyInfo& info,
             std::vector<unsigned char>& buffer) {
    if (RawWidth(info.type) == 0 || !RawBuffer(info, buffer)) return false;
    structure.GetProperty(data, info.index, buffer.data());
    return true;
}

} // namespace

bool CPDataStructureModelObject::GetDataProperty(void* data, uint32_t property, CPModelValue& value) {
    PropertyInfo info;
    if (!Lookup(mStructure, property, info)) return false;
    if (info.type == kCPPStrProperty) {
        CPString text;
        mStructure->GetProperty(data, info.index, text);
        value = CPModelValue::Text(text);
        return true;
    }
    std::vector<unsigned char> buffer;
    if (!ReadRaw(*mStructure, data, info, buffer)) return false;
    switch (info.type) {
    case kCPLongProperty: {
        int32_t v;
        std::memcpy(&v, buffer.data(), 4);
        value = CPModelValue::Long(v);
        break;
    }
    case kCPDateProperty: {
        uint32_t v;
        std::memcpy(&v, buffer.data(), 4);
        value = CPModelValue::Date(v);
        break;
    }
    case kCPShortProperty: {
        int16_t v;
        std::memcpy(&v, buffer.data(), 2);
        value = CPModelValue::Short(v);
        break;
    }
    case kCPBoolProperty:
        value = CPModelValue::Bool(buffer[0]);
        break;
    default: {
        double v;
        std::memcpy(&v, buffer.data(), 8);
        value = CPModelValue::Num(v);
        break;
    }
    }
    return true;
}

bool CPDataStructureModelObject::SetDataProperty(void* data, uint32_t property, const CPModelValue& value) {
    PropertyInfo info;
    if (!Lookup(mStructure, property, info) || value.GetType() != info.type) return false;
    if (info.type == kCPPStrProperty) {
        CPString text(value.GetText());
        mStructure->SetProperty(data, info.index, text);
        return true;
    }
    // Bytes of a wider field beyond the value's width are kept as they are.
    std::vector<unsigned char> buffer;
    if (!ReadRaw(*mStructure, data, info, buffer)) return false;
    switch (info.type) {
    case kCPLongProperty: {
        const int32_t v = value.GetLong();
        std::memcpy(buffer.data(), &v, 4);
        break;
    }
    case kCPDateProperty: {
        const uint32_t v = value.GetDate();
        std::memcpy(buffer.data(), &v, 4);
        break;
    }
    case kCPShortProperty: {
        const int16_t v = value.GetShort();
        std::memcpy(buffer.data(), &v, 2);
        break;
    }
    case kCPBoolProperty:
        buffer[0] = value.GetBool();
        break;
    default: {
        const double v = value.GetNum();
        std::memcpy(buffer.data(), &v, 8);
        break;
    }
    }
    mStructure->SetProperty(data, info.index, buffer.data());
    return true;
}

// ---------------------------------------------------------------------------------

CPResourceModelObject::CPResourceModelObject(CPModelObject* parent, CPResourceSet* set,
                                             const CPDataStructure* structure, uint32_t classCode)
    : CPDataStructureModelObject(parent, structure, classCode), mSet(set) {}

CPResourceModelObject::CPResourceModelObject(CPModelObject* parent, CPResourceSet* set,
                                             const CPDataStructure* structure, uint32_t classCode,
                                             ByPosition position)
    : CPResourceModelObject(parent, set, structure, classCode) {
    if (position.position >= 1 &&
        position.position <= uint32_t(std::max<short>(mSet->GetResourcesCount(), 0)))
        mID = mSet->GetNthResource(short(position.position), true);
}

CPResourceModelObject::CPResourceModelObject(CPModelObject* parent, CPResourceSet* set,
                                             const CPDataStructure* structure, uint32_t classCode,
                                             ByName name)
    : CPResourceModelObject(parent, set, structure, classCode) {
    if (name.name && mSet->ResourceExists(name.name)) mID = mSet->GetResourceID(name.name);
}

CPResourceModelObject::CPResourceModelObject(CPModelObject* parent, CPResourceSet* set,
                                             const CPDataStructure* structure, uint32_t classCode, ByID id)
    : CPResourceModelObject(parent, set, structure, classCode) {
    mID = id.id;
}

namespace {
// Adds a record with the set's default contents under its new-record name made
// unique; gives its id.
short AddNewRecord(CPResourceSet& set) {
    const short id = set.GetUniqueID();
    const uint32_t room = std::max(set.GetDefaultSize(), set.GetDefaultBufferSize());
    // Never empty, so data() is a real block.
    std::vector<unsigned char> buffer(size_t(room) + 1, 0);
    set.GetDefaultResource(id, buffer.data());
    Str255 name;
    set.GetNewResourceName(name);
    set.MakeUniqueName(name);
    // A set without fixed size gets its default record whole (a typed header alone).
    set.AddResource(id, name, buffer.data(), set.GetDefaultSize() ? set.GetDefaultSize() : room, nullptr);
    return id;
}
} // namespace

CPResourceModelObject::CPResourceModelObject(CPModelObject* parent, CPResourceSet* set,
                                             const CPDataStructure* structure, uint32_t classCode, New)
    : CPResourceModelObject(parent, set, structure, classCode) {
    mID = AddNewRecord(*mSet);
}

bool CPResourceModelObject::Exists() {
    return mID != 0 && mSet && mSet->ResourceExists(mID);
}

void CPResourceModelObject::GetObjectName(unsigned char* name) {
    name[0] = 0;
    if (mID == 0)
        mSet->GetUndefinedName(name);
    else if (Exists())
        mSet->GetResourceName(mID, name);
}

bool CPResourceModelObject::GetObjectID(uint32_t& id) {
    id = uint32_t(int32_t(mID));
    return true;
}

bool CPResourceModelObject::GetObjectIndex(uint32_t& index) {
    if (mID == 0) {
        index = uint32_t(mSet->GetResourcesCount() + 1);
        return true;
    }
    if (!Exists()) return false;
    index = uint32_t(mSet->GetResourceIndex(mID));
    return true;
}

bool CPResourceModelObject::GetObjectProperty(uint32_t property, CPModelValue& value) {
    if (Exists()) {
        short id = mID; // the record-set descriptions read the record through its id
        if (GetDataProperty(&id, property, value)) return true;
    }
    return CPModelObject::GetObjectProperty(property, value);
}

bool CPResourceModelObject::SetObjectProperty(uint32_t property, const CPModelValue& value) {
    if (!Exists()) return false;
    if (property == kCPObjectNameProperty) {
        if (value.GetType() != kCPTextValue) return false;
        mSet->SetResourceName(mID, value.GetText()); // made unique by the set
        return true;
    }
    short id = mID;
    return SetDataProperty(&id, property, value);
}

bool CPResourceModelObject::DeleteMySelf() {
    if (!Exists() || !mSet->CanRemoveResource(mID)) return false;
    mSet->RemoveResource(mID, mSet->GetResourceIndex(mID));
    return true;
}

// ---------------------------------------------------------------------------------

CPSubResourceModelObject::CPSubResourceModelObject(CPModelObject* parent, CPResourceSet* set,
                                                   const CPDataStructure* structure, uint32_t classCode,
                                                   CPResourceSet* parentSet, short parentID,
                                                   ByPosition position)
    : CPResourceModelObject(parent, set, structure, classCode), mParentSet(parentSet), mParentID(parentID) {
    const short count = mParentSet->GetSubResourcesCount(mParentID);
    if (position.position >= 1 && position.position <= uint32_t(std::max<short>(count, 0)))
        mID = mParentSet->GetNthSubResource(mParentID, short(position.position));
}

CPSubResourceModelObject::CPSubResourceModelObject(CPModelObject* parent, CPResourceSet* set,
                                                   const CPDataStructure* structure, uint32_t classCode,
                                                   CPResourceSet* parentSet, short parentID, ByName name)
    : CPResourceModelObject(parent, set, structure, classCode, name), mParentSet(parentSet),
      mParentID(parentID) {}

CPSubResourceModelObject::CPSubResourceModelObject(CPModelObject* parent, CPResourceSet* set,
                                                   const CPDataStructure* structure, uint32_t classCode,
                                                   CPResourceSet* parentSet, short parentID, ByID id)
    : CPResourceModelObject(parent, set, structure, classCode, id), mParentSet(parentSet),
      mParentID(parentID) {}

CPSubResourceModelObject::CPSubResourceModelObject(CPModelObject* parent, CPResourceSet* set,
                                                   const CPDataStructure* structure, uint32_t classCode,
                                                   CPResourceSet* parentSet, short parentID, New created)
    : CPResourceModelObject(parent, set, structure, classCode, created), mParentSet(parentSet),
      mParentID(parentID) {}

bool CPSubResourceModelObject::GetObjectIndex(uint32_t& index) {
    short n = 0;
    if (!mParentSet->GetSubResourceIndex(mParentID, mID, n)) return false;
    index = uint32_t(n);
    return true;
}

// ---------------------------------------------------------------------------------
// Descriptor helpers

namespace {

[[noreturn]] void CoercionFailed() {
    throw CPException(kCPCoercionError);
}

template <class T> bool Read(const AEDesc& desc, T& value) {
    if (desc.data.size() != sizeof(T)) return false;
    std::memcpy(&value, desc.data.data(), sizeof(T));
    return true;
}

// A stored number of type T, as a double.
template <class T> bool ReadNumber(const AEDesc& desc, double& number) {
    T v;
    if (!Read(desc, v)) return false;
    number = double(v);
    return true;
}

// The binary number types and how each is read.
struct NumberReader {
    uint32_t type;
    bool (*read)(const AEDesc&, double&);
};
constexpr NumberReader kNumberReaders[] = {
    {CPFourCC("doub"), ReadNumber<double>},   {CPFourCC("sing"), ReadNumber<float>},
    {CPFourCC("shor"), ReadNumber<int16_t>},  {CPFourCC("long"), ReadNumber<int32_t>},
    {CPFourCC("magn"), ReadNumber<uint32_t>}, {CPFourCC("comp"), ReadNumber<int64_t>},
};

// The whole text must be one number.
bool ReadTextNumber(const AEDesc& desc, double& number) {
    const char* begin = desc.data.data();
    const char* end = begin + desc.data.size();
    auto [stop, error] = std::from_chars(begin, end, number);
    return error == std::errc() && stop == end && begin != end;
}

} // namespace

double AEExtractNum(const AEDesc& desc) {
    double number = 0;
    bool read = false;
    if (desc.descriptorType == CPFourCC("TEXT")) read = ReadTextNumber(desc, number);
    for (const NumberReader& reader : kNumberReaders)
        if (desc.descriptorType == reader.type) read = reader.read(desc, number);
    if (!read) CoercionFailed();
    return number;
}

uint32_t AEExtractDate(const AEDesc& desc) {
    int64_t seconds = 0;
    if (desc.descriptorType != kCPTypeLongDateTime || !Read(desc, seconds)) CoercionFailed();
    // Through calendar fields the 32-bit date is the long date modulo 2^32.
    return uint32_t(uint64_t(seconds));
}

void AESetDate(uint32_t date, AEDesc& desc) {
    const int64_t seconds = date;
    PlatformAECreateDesc(kCPTypeLongDateTime, &seconds, sizeof seconds, &desc);
}

uint32_t AEExtractEnum(const AEDesc& desc) {
    uint32_t code = 0;
    std::memcpy(&code, desc.data.data(), std::min<size_t>(desc.data.size(), 4));
    return code;
}
