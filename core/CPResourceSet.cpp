#include "core/CPResourceSet.h"
#include "platform/Hash.h"

#include "core/CPException.h"
#include "core/CPHandle.h"
#include "core/CPQuestions.h"
#include "core/CPResourceIndex.h"
#include "core/CPResourcePositions.h"
#include "core/CPString.h"
#include "platform/Collation.h"
#include "platform/Fallback.h"

#include <algorithm>

#include <cstring>
#include <vector>

namespace {

void CopyName(const unsigned char* from, unsigned char* to) {
    if (!from) {
        to[0] = 0;
        return;
    }
    std::memmove(to, from, size_t(from[0]) + 1);
}

// The name at that place of the sets' string list.
unsigned char* ListedName(short index, unsigned char* name) {
    CopyName(CPString(short(kCPResourceSetStrings), index), name);
    return name;
}

// f(), a failure of any kind but running out of memory answered as false: a record that
// cannot be read is answered as missing, one that cannot be written or moved as not
// written or not moved.
template <class F> bool FalseOnFailure(F f) {
    return PlatformOrFallback<bool>(f, false);
}

// A scratch block of at least one byte, so that an empty record still has an address.
struct Scratch {
    explicit Scratch(uint32_t size) : bytes(size ? size : 1, 0) {}
    Scratch(const void* data, uint32_t size) : bytes(size ? size : 1, 0) {
        if (size && data) std::memcpy(bytes.data(), data, size);
    }
    char* get() { return bytes.data(); }
    std::vector<char> bytes;
};

} // namespace

CPResourceSet::CPResourceSet(CPResourceStorage& storage, uint32_t type, uint32_t resourceSize)
    : mStorage(storage), mSessionRef(0), mType(type), mResourceSize(resourceSize) {
    mSessionRef = mStorage.OpenResourceSet(type);
}

CPResourceSet::~CPResourceSet() {
    try {
        mStorage.CloseResourceSet(mSessionRef);
    } catch (...) {
        // A destructor passes nothing on: a failure to close here is dropped.
    }
}

uint32_t CPResourceSet::GetType() {
    return mType;
}
CPResourceStorage& CPResourceSet::GetStorage() {
    return mStorage;
}
uint32_t CPResourceSet::GetSessionRef() {
    return mSessionRef;
}
void CPResourceSet::SetResourceSize(uint32_t size) {
    mResourceSize = size;
}
uint32_t CPResourceSet::GetResourceSize() {
    return mResourceSize;
}
void CPResourceSet::SetDirty(bool dirty) {
    mDirty = dirty;
}
bool CPResourceSet::IsDirty() {
    return mDirty;
}

unsigned char* CPResourceSet::GetResourceSetName(unsigned char* name) {
    return ListedName(short(kCPResourceSetNameIndex), name);
}

short CPResourceSet::GetResourcesCount() {
    return mStorage.GetResourcesCount(mSessionRef);
}

unsigned char* CPResourceSet::GetUndefinedName(unsigned char* name) {
    return ListedName(short(kCPUndefinedNameIndex), name);
}

short CPResourceSet::GetUniqueID() {
    return mStorage.GetUniqueID(mSessionRef);
}
bool CPResourceSet::HasUniqueNames() {
    return true;
}

void CPResourceSet::MakeUniqueName(unsigned char* name) {
    Str255 copy;
    CopyName(name, copy);
    const int baseLength = name[0] > 250 ? 250 : name[0];
    // 1 to 9 as one digit, then a tens character (the digits, then what follows '9'
    // in the character set) and a units digit.
    for (unsigned counter = 1; ResourceExists(copy); ++counter) {
        if (counter / 10 + '0' > 255) throw CPException(kAddResFailed, kCPErrorStrings, kCPStorageErrorIndex);
        std::memcpy(copy + 1, name + 1, size_t(baseLength));
        int length = baseLength;
        copy[++length] = ' ';
        if (counter >= 10) copy[++length] = (unsigned char)(counter / 10 + '0');
        copy[++length] = (unsigned char)(counter % 10 + '0');
        copy[0] = (unsigned char)length;
    }
    CopyName(copy, name);
}

uint32_t CPResourceSet::GetDefaultSize() {
    return mResourceSize == kCPVariableResourceSize ? 0 : mResourceSize;
}
void CPResourceSet::GetDefaultResource(short, void*) {}
void CPResourceSet::GetDefaultEncoding(CPDataEncoding& encoding) {
    mStorage.GetEncoding(encoding);
}
bool CPResourceSet::ResourceExists(short id) {
    return id != 0 && mStorage.ResourceExists(mSessionRef, id);
}
bool CPResourceSet::ResourceExists(const unsigned char* name) {
    return name && mStorage.ResourceExists(mSessionRef, name);
}
bool CPResourceSet::CanAddResource() {
    return true;
}

unsigned char* CPResourceSet::GetNewResourceName(unsigned char* name) {
    return ListedName(short(kCPNewResourceNameIndex), name);
}

void CPResourceSet::AddResource(short id, unsigned char* name, const void* data, uint32_t size,
                                short* position) {
    if (size == kCPVariableResourceSize) size = GetDefaultSize();
    CPDataEncoding encoding;
    mStorage.GetEncoding(encoding);
    if (CPNeedEncoding(encoding)) {
        Scratch copy(data, size);
        EncodeResource(id, copy.get(), size, encoding);
        AddResource(id, encoding, name, copy.get(), size, position);
    } else {
        AddResource(id, CPMacIntelEncoding(), name, data, size, position);
    }
}

void CPResourceSet::AddResource(short id, const CPDataEncoding& encoding, unsigned char* name,
                                const void* data, uint32_t size, short* position) {
    if (HasUniqueNames()) MakeUniqueName(name);
    WillChange(kCPResourceAdded, id);
    short where = 0;
    bool indexed = false;
    if (mIndex) {
        indexed = !mIndex->HasEntry(id);
        mIndex->Add(id, name, 0, &where);
    }
    try {
        mStorage.AddResource(mSessionRef, id, encoding, name, data, size, mIndex ? nullptr : &where);
    } catch (...) {
        // The record was not written: its index entry must not outlive the failure.
        if (indexed) mIndex->Remove(id);
        throw;
    }
    if (!mIndex && mPositions) {
        // A record the store put after the others is listed at once; one it put
        // elsewhere makes the places be read again when next asked.
        if (where == mPositions->Count() + 1 && mPositions->PlaceOf(id) == 0)
            mPositions->Append(id);
        else
            mPositions.reset();
    }
    if (position) *position = where;
    mDirty = true;
    short message = id;
    Broadcast(kCPResourceAdded, &message);
}

void CPResourceSet::DuplicateResource(short, short newId, unsigned char* name, const void* data,
                                      uint32_t size, short* position) {
    AddResource(newId, name, data, size, position);
}

bool CPResourceSet::CanRemoveResource() {
    return true;
}
bool CPResourceSet::CanRemoveResource(short) {
    return CanRemoveResource();
}

void CPResourceSet::RemoveResource(short id, short position) {
    WillChange(kCPResourceRemoved, id);
    // The store first: when it fails, the index still lists the record it keeps.
    mStorage.RemoveResource(mSessionRef, id);
    if (mIndex) mIndex->Remove(id);
    if (mPositions && !mPositions->Remove(id)) mPositions.reset();
    mDirty = true;
    short message = position;
    Broadcast(kCPResourceRemoved, &message);
}

void CPResourceSet::RemoveResource(short id) {
    RemoveResource(id, GetResourceIndex(id));
}

uint32_t CPResourceSet::GetResourceSize(short id) {
    return mStorage.GetResourceSize(mSessionRef, id);
}

void CPResourceSet::GetResource(short id, void* buffer, uint32_t size) {
    uint32_t count = mStorage.GetResourceSize(mSessionRef, id);
    if (size != kCPVariableResourceSize && count > size) count = size;
    if (mResourceSize != kCPVariableResourceSize && count > mResourceSize) count = mResourceSize;
    CPDataEncoding encoding;
    mStorage.GetResource(mSessionRef, id, encoding, buffer, count);
    DecodeResource(id, buffer, count, encoding);
}

void CPResourceSet::GetResource(short id, CPDataEncoding& encoding, void* buffer, uint32_t size) {
    uint32_t count = mStorage.GetResourceSize(mSessionRef, id);
    if (size != kCPVariableResourceSize && count > size) count = size;
    if (mResourceSize != kCPVariableResourceSize && count > mResourceSize) count = mResourceSize;
    mStorage.GetResource(mSessionRef, id, encoding, buffer, count);
}

unsigned char* CPResourceSet::GetResourceName(short id, unsigned char* name) {
    return mStorage.GetResourceName(mSessionRef, id, name);
}

short CPResourceSet::GetResourceID(const unsigned char* name) {
    return mStorage.GetResourceID(mSessionRef, name);
}
bool CPResourceSet::GetResourceColor(short, PlatformRGBColor&) {
    return false;
}
bool CPResourceSet::CanChangeResource() {
    return true;
}

void CPResourceSet::SetResource(short id, const void* data, uint32_t size) {
    CPDataEncoding encoding;
    mStorage.GetEncoding(encoding);
    if (CPNeedEncoding(encoding)) {
        uint32_t length = size == kCPVariableResourceSize ? GetDefaultSize() : size;
        Scratch copy(data, length);
        EncodeResource(id, copy.get(), length, encoding);
        SetResource(id, encoding, copy.get(), size);
    } else {
        SetResource(id, CPMacIntelEncoding(), data, size);
    }
}

void CPResourceSet::SetResource(short id, const CPDataEncoding& encoding, const void* data, uint32_t size) {
    if (size == kCPVariableResourceSize) size = GetDefaultSize();
    WillChange(kCPResourceChanged, id);
    mStorage.SetResource(mSessionRef, id, encoding, data, size);
    mDirty = true;
    short message = id;
    Broadcast(kCPResourceChanged, &message);
}

void CPResourceSet::SetResourceName(short id, const unsigned char* name) {
    Str255 current = {}, wanted;
    CopyName(name, wanted);
    mStorage.GetResourceName(mSessionRef, id, current);
    if (!CPEqualString(wanted, current, true)) MakeUniqueName(wanted);
    WillChange(kCPResourceRenamed, id);
    mStorage.SetResourceName(mSessionRef, id, wanted);
    mDirty = true;
    short message = id;
    Broadcast(kCPResourceRenamed, &message);
}

void CPResourceSet::EncodeResource(short, void*, uint32_t, const CPDataEncoding&) {}
void CPResourceSet::DecodeResource(short, void*, uint32_t, const CPDataEncoding&) {}
void CPResourceSet::StartLoading() {
    Broadcast(kCPStartLoading, nullptr);
}
void CPResourceSet::EndLoading() {
    Broadcast(kCPEndLoading, nullptr);
}

Handle CPResourceSet::ReadWhole(short id, uint32_t* size) {
    uint32_t length = GetResourceSize(id);
    if (mResourceSize != kCPVariableResourceSize && length > mResourceSize) length = mResourceSize;
    Handle h = CPNewHandle(length ? length : 1);
    try {
        GetResource(id, *h, length);
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        CPDisposeHandle(h);
        throw;
    }
    *size = length;
    return h;
}

bool CPResourceSet::CopyResource(short id, CPResourceSet& target) {
    if (!ResourceExists(id)) return false;
    uint32_t size = 0;
    CPStackHandle data(ReadWhole(id, &size));
    Str255 name = {};
    GetResourceName(id, name);
    return target.WriteResource(id, name, *data.Get(), size);
}

bool CPResourceSet::ReadResource(short id, void* buffer, uint32_t size) {
    if (id == 0) return false;
    return FalseOnFailure([&] {
        if (!ResourceExists(id)) return false;
        GetResource(id, buffer, size);
        return true;
    });
}

bool CPResourceSet::ReadResource(const unsigned char* name, short* id, void* buffer, uint32_t size) {
    if (!name) return false;
    return FalseOnFailure([&] {
        if (!ResourceExists(name)) return false;
        short found = GetResourceID(name);
        if (id) *id = found;
        GetResource(found, buffer, size);
        return true;
    });
}

bool CPResourceSet::ReadResource(short id, Handle& handle) {
    // A handle made here is disposed of again when the read fails, so a caller that
    // passed none gets none back.
    const bool made = handle == nullptr;
    bool ok = false;
    try {
        if (ResourceExists(id)) {
            uint32_t size = GetResourceSize(id);
            if (made)
                handle = CPNewHandle(size);
            else
                CPSetHandleSize(handle, size);
            if (CPGetHandleSize(handle) == size) {
                CPStackHandleLock lock(handle);
                ok = ReadResource(id, *handle, size);
            }
        }
    } catch (const std::bad_alloc&) {
        if (made) CPDisposeHandle(handle);
        throw; // out of memory is never answered by a default
    } catch (...) {
        // A record that cannot be read is answered as missing.
        ok = false;
    }
    if (!ok && made) CPDisposeHandle(handle);
    return ok;
}

namespace {
// Adds or replaces the record and gives it the name; bytes in memory form are encoded
// by the set, bytes already in the storage's form (encoding given) are stored as they are.
bool WriteNamed(CPResourceSet& set, short id, const unsigned char* name, const void* data, uint32_t size,
                const CPDataEncoding* stored) {
    // Id 0 never names a record.
    if (id == 0) return false;
    Str255 wanted;
    CopyName(name, wanted);
    return FalseOnFailure([&] {
        if (set.ResourceExists(id)) {
            if (stored)
                set.SetResource(id, *stored, data, size);
            else
                set.SetResource(id, data, size);
            Str255 current = {};
            set.GetResourceName(id, current);
            if (!CPEqualString(current, wanted, false)) set.SetResourceName(id, wanted);
        } else if (stored) {
            set.AddResource(id, *stored, wanted, data, size, nullptr);
        } else {
            set.AddResource(id, wanted, data, size, nullptr);
        }
        return true;
    });
}
}  // namespace

bool CPResourceSet::WriteResource(short id, const unsigned char* name, const void* data, uint32_t size) {
    return WriteNamed(*this, id, name, data, size, nullptr);
}

bool CPResourceSet::WriteResource(short id, const unsigned char* name, Handle handle) {
    if (!handle) return WriteResource(id, name, nullptr, 0);
    CPStackHandleLock lock(handle);
    return WriteResource(id, name, *handle, uint32_t(CPGetHandleSize(handle)));
}

bool CPResourceSet::LoadArray(short id, CPArray& array) {
    array.Clear();
    if (id == 0 || !ResourceExists(id)) return false;
    uint32_t size = GetResourceSize(id);
    Scratch bytes(size);
    CPDataEncoding encoding;
    mStorage.GetResource(mSessionRef, id, encoding, bytes.get(), size);
    array.LoadFromPtr(bytes.get(), size, encoding);
    return true;
}

bool CPResourceSet::SaveArray(short id, const unsigned char* name, const CPArray& array) {
    const uint32_t size = array.GetSaveSize(kCPArrayShortCount);
    Scratch bytes(size);
    // Written in the storage's form and stored as it is, as LoadArray reads it: the
    // set's own record conversion is not for arrays.
    CPDataEncoding encoding;
    mStorage.GetEncoding(encoding);
    array.SaveToPtr(bytes.get(), size, encoding);
    return WriteNamed(*this, id, name, bytes.get(), size, &encoding);
}

uint64_t CPResourceSet::GetContentHash(uint64_t seed) {
    uint64_t h = PlatformHashMix(seed, GetType());
    std::vector<unsigned char> data;
    for (short n = 1, count = GetResourcesCount(); n <= count; ++n) {
        const short id = GetNthResource(n, false);
        Str255 name = {};
        GetResourceName(id, name);
        data.assign(GetResourceSize(id), 0);
        if (!data.empty()) GetResource(id, data.data(), uint32_t(data.size()));
        h = PlatformHashMix(h, uint16_t(id));
        h = PlatformHash64(h, name, size_t(name[0]) + 1);
        h = PlatformHash64(h, data.data(), data.size());
    }
    return h;
}

short CPResourceSet::GetNthResource(short n, bool useIndex) {
    if (useIndex && mIndex) return mIndex->GetNth(n);
    return mStorage.GetNthResource(mSessionRef, n);
}

unsigned char* CPResourceSet::GetNthResource(short n, unsigned char* name) {
    return GetResourceName(GetNthResource(n, true), name);
}

short CPResourceSet::GetResourceIndex(short id) {
    if (mIndex) return mIndex->GetIndex(id);
    // The kept places answer when the store agrees (one read): a store changed behind
    // the set's back makes them be read again, so that the answer is always the store's.
    const short count = GetResourcesCount();
    if (mPositions && mPositions->Count() == count) {
        const short n = mPositions->PlaceOf(id);
        if (n > 0 && GetNthResource(n, true) == id) return n;
    }
    if (!mPositions) mPositions = std::make_unique<CPResourcePositions>();
    mPositions->Clear();
    for (short n = 1; n <= count && n > 0; ++n) mPositions->Append(GetNthResource(n, true));
    const short n = mPositions->PlaceOf(id);
    if (n > 0) return n;
    throw short(1);
}

bool CPResourceSet::CanMoveResource() {
    return mIndex && mIndex->CanMove();
}
void CPResourceSet::StartMovingResources() {
    Broadcast(kCPStartMoving, nullptr);
}
void CPResourceSet::EndMovingResources() {
    Broadcast(kCPEndMoving, nullptr);
}

void CPResourceSet::MoveResourceTo(short from, short to) {
    if (!CanMoveResource()) return;
    mIndex->MoveTo(from, to);
    mDirty = true;
    short message[2] = {from, to};
    Broadcast(kCPResourceMoved, message);
}

bool CPResourceSet::CanSortResources() {
    return mIndex && mIndex->CanSort();
}

void CPResourceSet::SortResources() {
    if (!CanSortResources()) return;
    mIndex->Sort();
    mDirty = true;
    Broadcast(kCPResourcesSorted, nullptr);
}

bool CPResourceSet::IsSorted() {
    const short count = GetResourcesCount();
    for (short n = 1; n < count; ++n) {
        const short a = GetNthResource(n, true), b = GetNthResource(short(n + 1), true);
        uint32_t sizeA = 0, sizeB = 0;
        CPStackHandle dataA(ReadWhole(a, &sizeA)), dataB(ReadWhole(b, &sizeB));
        Str255 nameA = {}, nameB = {};
        GetResourceName(a, nameA);
        GetResourceName(b, nameB);
        if (CompareResources(nameA, *dataA.Get(), sizeA, nameB, *dataB.Get(), sizeB) > 0) return false;
    }
    return true;
}

int32_t CPResourceSet::CompareResources(const unsigned char* name1, const void*, uint32_t,
                                        const unsigned char* name2, const void*, uint32_t) {
    return PlatformCompareText(name1, name2);
}

void CPResourceSet::EditResources(const unsigned char*) {}

bool CPResourceSet::ChooseResource(const unsigned char* title, short& id, bool flag) {
    return CPChooseResource(title, this, id, flag, gResourceSetDialogPos);
}

bool CPResourceSet::ChooseAndEditResource(const unsigned char* title, short& id, bool flag) {
    return CPChooseAndEditResource(title, this, id, flag, gResourceSetDialogPos);
}

bool CPResourceSet::EditResource(unsigned char*, void*, uint32_t) {
    return false;
}

bool CPResourceSet::AddNewResource(short* id, unsigned char* name, short* position) {
    const short newId = GetUniqueID();
    const uint32_t size = GetDefaultSize();
    Scratch buffer(std::max(size, GetDefaultBufferSize()));
    GetDefaultResource(newId, buffer.get());
    if (HasUniqueNames()) MakeUniqueName(name);
    if (!EditResource(name, buffer.get(), size)) return false;
    if (id) *id = newId;
    AddResource(newId, name, buffer.get(), size, position);
    return true;
}

bool CPResourceSet::ModifyResource(short id, unsigned char* name, short* position) {
    if (!ResourceExists(id)) return false;
    const uint32_t size = mResourceSize == kCPVariableResourceSize ? GetResourceSize(id) : mResourceSize;
    Scratch buffer(size);
    GetResource(id, buffer.get(), size);
    GetResourceName(id, name);
    if (!EditResource(name, buffer.get(), size)) return false;
    SetResource(id, buffer.get(), size);
    SetResourceName(id, name);
    if (position) *position = GetResourceIndex(id);
    return true;
}

bool CPResourceSet::DuplicateResource(short id, unsigned char* name, bool editFirst, short* newId,
                                      short* position) {
    if (!ResourceExists(id)) return false;
    const uint32_t size = mResourceSize == kCPVariableResourceSize ? GetResourceSize(id) : mResourceSize;
    Scratch buffer(size);
    GetResource(id, buffer.get(), size);
    if (HasUniqueNames()) MakeUniqueName(name);
    if (editFirst && !EditResource(name, buffer.get(), size)) return false;
    const short created = GetUniqueID();
    if (newId) *newId = created;
    DuplicateResource(id, created, name, buffer.get(), size, position);
    return true;
}

bool CPResourceSet::RenameResource(short id, unsigned char* name) {
    if (!ResourceExists(id)) return false;
    if (!CPAskDialog(kCPResourceSetPromptStrings, kCPRenamePromptIndex, name)) return false;
    SetResourceName(id, name);
    GetResourceName(id, name);
    return true;
}

short CPResourceSet::GetResourceImportMode() {
    return 0;
}

void CPResourceSet::SetIndex(CPResourceSetIndex* index) {
    mIndex = index;
}
CPResourceSetIndex* CPResourceSet::GetIndex() {
    return mIndex;
}
void CPResourceSet::LoadIndex() {
    if (mIndex) mIndex->Load();
}
void CPResourceSet::SaveIndex() {
    if (mIndex) mIndex->Save();
}
void CPResourceSet::CheckIndex() {
    if (mIndex) mIndex->Check();
}

void CPResourceSet::SetSubResources(CPResourceSet* set) {
    mSubResources = set;
    if (mIndex) mIndex->Build();
}

bool CPResourceSet::HasSubResources() {
    return mSubResources != nullptr;
}
CPResourceSet* CPResourceSet::GetSubResources() {
    return mSubResources;
}
short CPResourceSet::GetSubResourcesCount(short id) {
    return mIndex ? mIndex->GetSubCount(id) : 0;
}

short CPResourceSet::GetNthSubResource(short id, short n) {
    if (!mIndex) throw short(1);
    return mIndex->GetNthSub(id, n);
}

bool CPResourceSet::GetSubResourceIndex(short id, short childId, short& n) {
    if (!mIndex) throw short(1);
    return mIndex->GetSubIndex(id, childId, n);
}

bool CPResourceSet::SetSupResourceID(short childId, short parentId) {
    return FalseOnFailure([&] {
        if (parentId != 0 && !ResourceExists(parentId)) return false;
        const short parentLine = GetResourceIndex(parentId, true);
        short childLine = 0;
        if (!GetSubResourceIndex(childId, childLine)) return false;
        const short target =
            short(parentLine + GetSubResourcesCount(parentId) + (parentLine < childLine ? 1 : 0));
        MoveResourceTo(childLine, target);
        return true;
    });
}

bool CPResourceSet::GetSupResourceID(short childId, short& parentId) {
    if (!mIndex) throw short(1);
    return mIndex->GetSupID(childId, parentId);
}

bool CPResourceSet::GetSupResourceIndex(short childId, short& n) {
    if (!mIndex) throw short(1);
    return mIndex->GetSupIndex(childId, n);
}

short CPResourceSet::GetResourcesCount(bool withChildren) {
    return mIndex ? mIndex->GetCount(withChildren) : GetResourcesCount();
}

short CPResourceSet::GetNthResource(short line, bool withChildren, bool* isChild) {
    if (mIndex) return mIndex->GetNth(line, withChildren, isChild);
    if (isChild) *isChild = false;
    return GetNthResource(line, true);
}

short CPResourceSet::GetResourceIndex(short id, bool withChildren) {
    return mIndex ? mIndex->GetIndex(id, withChildren) : GetResourceIndex(id);
}

bool CPResourceSet::GetSubResourceIndex(short childId, short& line) {
    if (!mIndex) throw short(1);
    return mIndex->GetSubIndex(childId, line);
}
