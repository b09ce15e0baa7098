// A record store in memory that keeps the store contract: sessions are the type,
// missing records throw the bare 1 (CPException(1) past the last record), storage
// errors CPException(code, 258, 4). Ids and names are found in constant time, so
// benchmarks measure the sets, not the store. Names compare byte for byte, as the
// resource-fork store does. The encoding it reports can be chosen.
#pragma once

#include "core/CPResourceStorage.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class MemoryResourceStorage : public CPResourceStorage {
public:
    explicit MemoryResourceStorage(CPDataEncoding encoding = CPMacIntelEncoding()) : mEncoding(encoding) {}

    uint32_t OpenResourceSet(uint32_t type) override { return type; }
    void GetEncoding(CPDataEncoding& encoding) override { encoding = mEncoding; }
    short GetUniqueID(uint32_t session) override;
    bool ResourceExists(uint32_t session, short id) override;
    bool ResourceExists(uint32_t session, const unsigned char* name) override;
    void AddResource(uint32_t session, short id, const CPDataEncoding& encoding, const unsigned char* name,
                     const void* data, uint32_t size, short* position) override;
    void RemoveResource(uint32_t session, short id) override;
    short GetResourcesCount(uint32_t session) override;
    uint32_t GetResourceSize(uint32_t session, short id) override;
    void GetResource(uint32_t session, short id, CPDataEncoding& encoding, void* buffer,
                     uint32_t size) override;
    unsigned char* GetResourceName(uint32_t session, short id, unsigned char* name) override;
    short GetResourceID(uint32_t session, const unsigned char* name) override;
    short GetNthResource(uint32_t session, short n) override;
    void SetResource(uint32_t session, short id, const CPDataEncoding& encoding, const void* data,
                     uint32_t size) override;
    void SetResourceName(uint32_t session, short id, const unsigned char* name) override;

    // For tests: the raw bytes of a record, and the number of write calls.
    std::string Bytes(uint32_t type, short id) const;
    int writes = 0;

private:
    struct Record {
        std::string name;
        std::string data;
    };
    struct Table {
        std::vector<short> order;
        std::unordered_map<short, Record> records;
        std::unordered_map<std::string, std::vector<short>> names;
        int nextId = 128;
    };
    Record& Find(uint32_t type, short id);
    void Unname(Table& table, const std::string& name, short id);

    CPDataEncoding mEncoding;
    std::map<uint32_t, Table> mTables;
};

// Passes every call to another store; while failWrites is set, every write (add,
// remove, set, rename) throws CPException(kIoErr, 258, 4) before touching the store,
// as a full or failing disk would.
class FailingResourceStorage : public CPResourceStoragePatcher {
public:
    using CPResourceStoragePatcher::CPResourceStoragePatcher;
    bool failWrites = false;

    void AddResource(uint32_t session, short id, const CPDataEncoding& encoding, const unsigned char* name,
                     const void* data, uint32_t size, short* position) override;
    void RemoveResource(uint32_t session, short id) override;
    void SetResource(uint32_t session, short id, const CPDataEncoding& encoding, const void* data,
                     uint32_t size) override;
    void SetResourceName(uint32_t session, short id, const unsigned char* name) override;

private:
    void Check() const;
};
