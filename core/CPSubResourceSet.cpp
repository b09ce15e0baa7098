#include "core/CPSubResourceSet.h"

#include "core/CPString.h"

#include <vector>

// The views over the plain record set reach the predicate by a qualified call, which
// needs a body even though every view gives its own: a record no view knows of
// passes none.
bool CPSubResourceSetFilter::IsConcerned(const unsigned char*, const void*, uint32_t) { return false; }

void CPSubResourceSetArray::BuildArray() {
    Clear();
    const short count = mParent.GetResourcesCount();
    std::vector<char> data;
    for (short n = 1; n <= count && n > 0; ++n) {
        const short id = mParent.GetNthResource(n, true);
        Str255 name = {};
        mParent.GetResourceName(id, name);
        const uint32_t size = mParent.GetResourceSize(id);
        data.assign(size ? size : 1, 0);
        mParent.GetResource(id, data.data(), size);
        if (mFilter.IsConcerned(name, data.data(), size)) AddItem(CPSubResourceItem{id, n});
    }
    mBuilt = true;
}

short CPSubResourceSetArray::GetCount() {
    CheckArray();
    return short(GetNumItems());
}

short CPSubResourceSetArray::GetResourceIndex(short id) {
    short member = 0;
    if (!FindIndex(id, member, nullptr)) throw short(1);
    return member;
}

short CPSubResourceSetArray::GetNthResource(short n) {
    CheckArray();
    if (n < 1 || uint32_t(n) > GetNumItems()) throw short(1);
    CPSubResourceItem item;
    GetArrayItem(uint32_t(n), item);
    return item.id;
}

unsigned char* CPSubResourceSetArray::GetNthResource(short n, unsigned char* name) {
    return mParent.GetResourceName(GetNthResource(n), name);
}

short CPSubResourceSetArray::GetResourceID(const unsigned char* name) {
    CheckArray();
    Str255 other = {};
    for (uint32_t n = 1; n <= GetNumItems(); ++n) {
        CPSubResourceItem item;
        GetArrayItem(n, item);
        mParent.GetResourceName(item.id, other);
        if (CPEqualString(other, name, false)) return item.id;
    }
    throw short(1);
}

bool CPSubResourceSetArray::ResourceExists(const unsigned char* name) {
    try {
        GetResourceID(name);
        return true;
    } catch (short) {
        return false;
    }
}

bool CPSubResourceSetArray::FindIndex(short parentPosition, short& memberPosition) {
    CheckArray();
    for (uint32_t n = 1; n <= GetNumItems(); ++n) {
        CPSubResourceItem item;
        GetArrayItem(n, item);
        if (item.parentPosition == parentPosition) {
            memberPosition = short(n);
            return true;
        }
    }
    return false;
}

bool CPSubResourceSetArray::FindIndex(short id, short& memberPosition, short* parentPosition) {
    CheckArray();
    for (uint32_t n = 1; n <= GetNumItems(); ++n) {
        CPSubResourceItem item;
        GetArrayItem(n, item);
        if (item.id == id) {
            memberPosition = short(n);
            if (parentPosition) *parentPosition = item.parentPosition;
            return true;
        }
    }
    return false;
}
