// The parts of the record descriptions that work on record sets.
#include "core/CPDataStructure.h"
#include "core/CPResourceSet.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

short IdOf(const void* record) {
    short id;
    std::memcpy(&id, record, sizeof id);
    return id;
}

// The record that id names, in memory form; empty when the set has none.
std::vector<unsigned char> ReadRecord(CPResourceSet& set, short id) {
    if (id == 0 || !set.ResourceExists(id)) return {};
    uint32_t size = set.GetResourceSize(id);
    const uint32_t fixed = set.GetResourceSize();
    if (fixed != kCPVariableResourceSize) size = std::min(size, fixed);
    std::vector<unsigned char> data(size);
    if (size) set.GetResource(id, data.data(), size);
    return data;
}

} // namespace

void CPDataStructure::GetProperty(CPResourceSet& set, short id, CPString& text) const {
    Str255 name;
    name[0] = 0;
    if (id != 0 && set.ResourceExists(id)) set.GetResourceName(id, name);
    text = name;
}

void CPDataStructure::SetProperty(CPResourceSet& set, const unsigned char* name, short& id, bool create,
                                  const void* data) const {
    id = 0;
    if (!name || name[0] == 0) return;
    if (set.ResourceExists(name)) {
        id = set.GetResourceID(name);
        return;
    }
    if (!create || !data) return;
    const short newId = set.GetUniqueID();
    Str255 unique;
    CPStrCopy(name, unique);
    short position = 0;
    set.AddResource(newId, unique, data, set.GetDefaultSize(), &position);
    id = newId;
}

unsigned char* CPResourceStructure::GetPropertyName(int16_t index, unsigned char* name) const {
    return CPStrCopy(CPString{kCPResourcePropertyNames, index}, name);
}

void CPResourceStructure::GetPropertyInfos(int16_t index, uint32_t& code, uint32_t& type, int32_t& offset,
                                           int32_t& size) const {
    if (index == 1) {
        code = kCPNameProperty;
        type = kCPPStrProperty;
        offset = -1;
        size = 256;
        return;
    }
    CPDataStructure::GetPropertyInfos(index, code, type, offset, size);
}

void CPResourceStructure::GetProperty(const void* record, int16_t index, void* value) const {
    if (!mSet) return;
    const short id = IdOf(record);
    if (index == 1) {
        auto* name = static_cast<unsigned char*>(value);
        name[0] = 0;
        if (id != 0 && mSet->ResourceExists(id)) mSet->GetResourceName(id, name);
        return;
    }
    uint32_t code, type;
    int32_t offset, size;
    GetPropertyInfos(index, code, type, offset, size);
    const std::vector<unsigned char> data = ReadRecord(*mSet, id);
    if (offset < 0 || offset == kCPComputedPropertyOffset || size <= 0 ||
        size_t(offset) + size_t(size) > data.size())
        return;
    CPDataStructure::GetProperty(data.data(), index, value);
}

void CPResourceStructure::SetProperty(void* record, int16_t index, const void* value) const {
    if (!mSet) return;
    const short id = IdOf(record);
    if (index == 1) {
        if (id == 0 || !mSet->ResourceExists(id)) return;
        Str255 name;
        CPStrCopy(static_cast<const unsigned char*>(value), name);
        mSet->SetResourceName(id, name);
        return;
    }
    uint32_t code, type;
    int32_t offset, size;
    GetPropertyInfos(index, code, type, offset, size);
    std::vector<unsigned char> data = ReadRecord(*mSet, id);
    if (offset < 0 || offset == kCPComputedPropertyOffset || size <= 0 ||
        size_t(offset) + size_t(size) > data.size())
        return;
    CPDataStructure::SetProperty(data.data(), index, value);
    mSet->SetResource(id, data.data(), uint32_t(data.size()));
}
