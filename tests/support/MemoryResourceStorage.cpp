#include "tests/support/MemoryResourceStorage.h"

#include "core/CPException.h"

#include <algorithm>
#include <cstring>

namespace {
std::string Name(const unsigned char* name) {
    return name ? std::string(reinterpret_cast<const char*>(name + 1), name[0]) : std::string();
}
} // namespace

MemoryResourceStorage::Record& MemoryResourceStorage::Find(uint32_t type, short id) {
    auto table = mTables.find(type);
    if (table == mTables.end()) throw short(1);
    auto record = table->second.records.find(id);
    if (record == table->second.records.end()) throw short(1);
    return record->second;
}

void MemoryResourceStorage::Unname(Table& table, const std::string& name, short id) {
    auto it = table.names.find(name);
    if (it == table.names.end()) return;
    auto& ids = it->second;
    ids.erase(std::find(ids.begin(), ids.end(), id));
    if (ids.empty()) table.names.erase(it);
}

short MemoryResourceStorage::GetUniqueID(uint32_t session) {
    Table& table = mTables[session];
    if (table.records.size() >= 65535)
        throw CPException(kAddResFailed, kCPErrorStrings, kCPStorageErrorIndex);
    for (;;) {
        short id = short(table.nextId);
        table.nextId = table.nextId >= 32767 ? -32768 : table.nextId + 1;
        if (id != 0 && !table.records.count(id)) return id;
    }
}

bool MemoryResourceStorage::ResourceExists(uint32_t session, short id) {
    auto table = mTables.find(session);
    return table != mTables.end() && table->second.records.count(id) != 0;
}

bool MemoryResourceStorage::ResourceExists(uint32_t session, const unsigned char* name) {
    auto table = mTables.find(session);
    return name && table != mTables.end() && table->second.names.count(Name(name)) != 0;
}

void MemoryResourceStorage::AddResource(uint32_t session, short id, const CPDataEncoding&,
                                        const unsigned char* name, const void* data, uint32_t size,
                                        short* position) {
    Table& table = mTables[session];
    if (table.records.count(id) || table.order.size() >= 32767)
        throw CPException(kAddResFailed, kCPErrorStrings, kCPStorageErrorIndex);
    ++writes;
    Record record{Name(name), std::string(static_cast<const char*>(data), data ? size : 0)};
    table.names[record.name].push_back(id);
    table.records.emplace(id, std::move(record));
    table.order.push_back(id);
    if (position) *position = short(table.order.size());
}

void MemoryResourceStorage::RemoveResource(uint32_t session, short id) {
    auto table = mTables.find(session);
    if (table == mTables.end() || !table->second.records.count(id))
        throw CPException(kResNotFound, kCPErrorStrings, kCPStorageErrorIndex);
    ++writes;
    Table& t = table->second;
    Unname(t, t.records[id].name, id);
    t.records.erase(id);
    t.order.erase(std::find(t.order.begin(), t.order.end(), id));
}

short MemoryResourceStorage::GetResourcesCount(uint32_t session) {
    auto table = mTables.find(session);
    return table == mTables.end() ? 0 : short(table->second.order.size());
}

uint32_t MemoryResourceStorage::GetResourceSize(uint32_t session, short id) {
    return uint32_t(Find(session, id).data.size());
}

void MemoryResourceStorage::GetResource(uint32_t session, short id, CPDataEncoding& encoding, void* buffer,
                                        uint32_t size) {
    const Record& record = Find(session, id);
    encoding = mEncoding;
    const size_t count = std::min<size_t>(record.data.size(), size);
    if (count) std::memcpy(buffer, record.data.data(), count);
}

unsigned char* MemoryResourceStorage::GetResourceName(uint32_t session, short id, unsigned char* name) {
    const Record& record = Find(session, id);
    name[0] = (unsigned char)record.name.size();
    std::memcpy(name + 1, record.name.data(), record.name.size());
    return name;
}

short MemoryResourceStorage::GetResourceID(uint32_t session, const unsigned char* name) {
    auto table = mTables.find(session);
    if (!name || table == mTables.end()) throw short(1);
    auto it = table->second.names.find(Name(name));
    if (it == table->second.names.end()) throw short(1);
    return it->second.front();
}

short MemoryResourceStorage::GetNthResource(uint32_t session, short n) {
    auto table = mTables.find(session);
    if (table == mTables.end() || n < 1 || size_t(n) > table->second.order.size())
        throw CPException(short(1));
    return table->second.order[size_t(n - 1)];
}

void MemoryResourceStorage::SetResource(uint32_t session, short id, const CPDataEncoding&, const void* data,
                                        uint32_t size) {
    Record& record = Find(session, id);
    ++writes;
    record.data.assign(static_cast<const char*>(data), data ? size : 0);
}

void MemoryResourceStorage::SetResourceName(uint32_t session, short id, const unsigned char* name) {
    Record& record = Find(session, id);
    ++writes;
    Table& table = mTables[session];
    Unname(table, record.name, id);
    record.name = Name(name);
    table.names[record.name].push_back(id);
}

std::string MemoryResourceStorage::Bytes(uint32_t type, short id) const {
    auto table = mTables.find(type);
    if (table == mTables.end()) return {};
    auto record = table->second.records.find(id);
    return record == table->second.records.end() ? std::string() : record->second.data;
}

void FailingResourceStorage::Check() const {
    if (failWrites) throw CPException(kIoErr, kCPErrorStrings, kCPStorageErrorIndex);
}

void FailingResourceStorage::AddResource(uint32_t session, short id, const CPDataEncoding& encoding,
                                         const unsigned char* name, const void* data, uint32_t size,
                                         short* position) {
    Check();
    CPResourceStoragePatcher::AddResource(session, id, encoding, name, data, size, position);
}

void FailingResourceStorage::RemoveResource(uint32_t session, short id) {
    Check();
    CPResourceStoragePatcher::RemoveResource(session, id);
}

void FailingResourceStorage::SetResource(uint32_t session, short id, const CPDataEncoding& encoding,
                                         const void* data, uint32_t size) {
    Check();
    CPResourceStoragePatcher::SetResource(session, id, encoding, data, size);
}

void FailingResourceStorage::SetResourceName(uint32_t session, short id, const unsigned char* name) {
    Check();
    CPResourceStoragePatcher::SetResourceName(session, id, name);
}
