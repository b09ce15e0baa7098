#include "app/MacResourceStorage.h"

#include "core/CPException.h"
#include "core/CPString.h"
#include "platform/ForkJournal.h"

#include <cstring>
#include <new>
#include <string>

namespace {

// The session reference of this store is the type itself.
PlatformJournaledFork* ForkOf(int16_t refNum) {
    return PlatformJournaledForkOf(refNum);
}

// A lookup that the fork itself cannot answer (no such open fork).
PlatformJournaledFork& ForkOrThrow(int16_t refNum) {
    PlatformJournaledFork* fork = ForkOf(refNum);
    if (!fork) throw CPException(kResFNotFound, kCPErrorStrings, kCPStorageErrorIndex);
    return *fork;
}

// Errors of a write-through are reported: a change that did not reach the disk must not
// look saved.
void CheckWrite(int16_t err) {
    if (err != kNoErr) throw CPException(err, kCPErrorStrings, kCPStorageErrorIndex);
}

enum { kStorageAlertStrings = 702, kForkFullIndex = 2, kForkNamesFullIndex = 3 };

std::string Decimal(int64_t n) {
    return std::to_string(n);
}

// The format cannot hold the change: the user is told how full the document is, once,
// by whoever catches it (what was written before stays as it was).
CPException Full(const PlatformJournaledFork& fork, uint32_t type, bool newRecord) {
    const int64_t limit = fork.RecordLimit(newRecord && fork.Count(type) == 0 ? 1 : 0);
    const bool byCount = newRecord && fork.RecordCount() + 1 > limit;
    CPString text{short(kStorageAlertStrings), short(byCount ? kForkFullIndex : kForkNamesFullIndex)};
    CPStrInsertVar(text, 1, fork.Spec().name);
    CPStrInsertVar(text, 2, CPString(Decimal(fork.RecordCount()).c_str()));
    if (byCount) CPStrInsertVar(text, 3, CPString(Decimal(limit).c_str()));
    return CPException(kAddResFailed, text);
}

std::string_view NameView(const unsigned char* name) {
    return std::string_view(reinterpret_cast<const char*>(name + 1), name[0]);
}

} // namespace

uint32_t MacResourceStorage::OpenResourceSet(uint32_t type) {
    // A record of id 0 would stand for no record: it goes, with the next write-through.
    if (PlatformJournaledFork* fork = ForkOf(mResRefNum))
        if (fork->Find(type, 0)) fork->RemoveLater(type, 0);
    return type;
}

void MacResourceStorage::CloseResourceSet(uint32_t) {}

void MacResourceStorage::GetEncoding(CPDataEncoding& encoding) {
    encoding = CPMacPowerPCEncoding();
}

short MacResourceStorage::GetUniqueID(uint32_t session) {
    // Every id of the type taken would make the platform answer 0 for ever: that is
    // reported rather than asked again without end.
    const int16_t id = ForkOrThrow(mResRefNum).UniqueID(session);
    if (id == 0) throw CPException(kAddResFailed, kCPErrorStrings, kCPStorageErrorIndex);
    return id;
}

bool MacResourceStorage::ResourceExists(uint32_t session, short id) {
    PlatformJournaledFork* fork = ForkOf(mResRefNum);
    return fork && fork->Find(session, id);
}

bool MacResourceStorage::ResourceExists(uint32_t session, const unsigned char* name) {
    PlatformJournaledFork* fork = ForkOf(mResRefNum);
    return fork && name && fork->FindNamed(session, NameView(name));
}

void MacResourceStorage::AddResource(uint32_t session, short id, const CPDataEncoding&,
                                     const unsigned char* name, const void* data, uint32_t size,
                                     short* position) {
    PlatformJournaledFork& fork = ForkOrThrow(mResRefNum);
    std::string block;
    try {
        block.assign(size, '\0');
    } catch (const std::bad_alloc&) {
        throw CPException(kMemFullErr, kCPErrorStrings, kCPMemoryErrorIndex);
    } catch (const std::length_error&) {
        throw CPException(kMemFullErr, kCPErrorStrings, kCPMemoryErrorIndex);
    }
    if (size > 0 && data) std::memcpy(block.data(), data, size);
    static const unsigned char kEmpty[1] = {0};
    const int16_t err = fork.Add(session, id, name ? name : kEmpty, block);
    if (err == kAddResFailed && !fork.Find(session, id)) throw Full(fork, session, true);
    CheckWrite(err);
    if (position) *position = fork.Count(session);
}

void MacResourceStorage::RemoveResource(uint32_t session, short id) {
    PlatformJournaledFork& fork = ForkOrThrow(mResRefNum);
    if (!fork.Find(session, id)) throw CPException(kResNotFound);
    CheckWrite(fork.Remove(session, id));
}

short MacResourceStorage::GetResourcesCount(uint32_t session) {
    PlatformJournaledFork* fork = ForkOf(mResRefNum);
    return fork ? fork->Count(session) : 0;
}

uint32_t MacResourceStorage::GetResourceSize(uint32_t session, short id) {
    const PlatformJournaledFork::Record* r = ForkOrThrow(mResRefNum).Find(session, id);
    if (!r) throw short(1);
    return uint32_t(r->data.size());
}

void MacResourceStorage::GetResource(uint32_t session, short id, CPDataEncoding& encoding, void* buffer,
                                     uint32_t size) {
    encoding = CPMacPowerPCEncoding();
    const PlatformJournaledFork::Record* r = ForkOrThrow(mResRefNum).Find(session, id);
    if (!r) throw short(1);
    const size_t n = std::min<size_t>(r->data.size(), size);
    if (n > 0) std::memcpy(buffer, r->data.data(), n);
}

unsigned char* MacResourceStorage::GetResourceName(uint32_t session, short id, unsigned char* name) {
    PlatformJournaledFork* fork = ForkOf(mResRefNum);
    const PlatformJournaledFork::Record* r = fork ? fork->Find(session, id) : nullptr;
    if (r) {
        const size_t n = std::min<size_t>(255, r->name.size());
        name[0] = uint8_t(n);
        std::memcpy(name + 1, r->name.data(), n);
    }
    return name;
}

short MacResourceStorage::GetResourceID(uint32_t session, const unsigned char* name) {
    const PlatformJournaledFork::Record* r = ForkOrThrow(mResRefNum).FindNamed(session, NameView(name));
    if (!r) throw short(1);
    return r->id;
}

short MacResourceStorage::GetNthResource(uint32_t session, short n) {
    PlatformJournaledFork* fork = ForkOf(mResRefNum);
    const PlatformJournaledFork::Record* r = fork ? fork->Nth(session, n) : nullptr;
    if (!r || r->id == 0) throw CPException(short(1));
    return r->id;
}

void MacResourceStorage::SetResource(uint32_t session, short id, const CPDataEncoding&, const void* data,
                                     uint32_t size) {
    PlatformJournaledFork& fork = ForkOrThrow(mResRefNum);
    if (!fork.Find(session, id)) throw short(1);
    const int16_t err = fork.Set(session, id, std::string_view(static_cast<const char*>(data), data ? size : 0));
    if (err == kAddResFailed) throw Full(fork, session, false);
    CheckWrite(err);
}

void MacResourceStorage::SetResourceName(uint32_t session, short id, const unsigned char* name) {
    PlatformJournaledFork& fork = ForkOrThrow(mResRefNum);
    if (!fork.Find(session, id)) throw short(1);
    CheckWrite(fork.Rename(session, id, name));
}

void MacResourceStorage::BeginBatch() {
    if (PlatformJournaledFork* fork = ForkOf(mResRefNum)) fork->BeginBatch();
}

void MacResourceStorage::EndBatch(bool durable) {
    if (PlatformJournaledFork* fork = ForkOf(mResRefNum)) CheckWrite(fork->EndBatch(durable));
}

void MacResourceStorage::KeepChangesInMemory(bool keep) {
    if (PlatformJournaledFork* fork = ForkOf(mResRefNum)) fork->KeepChangesInMemory(keep);
}
