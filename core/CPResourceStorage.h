// The record store: records keyed by a four-char type and a 16-bit id, each with a
// unique name of up to 255 characters and an opaque block of bytes held in the
// store's own data encoding. Record sets are its only callers, one session per set.
// Failures are thrown: bare 1 for a missing record, CPException(1) past the last
// record, CPException(platform code, 258, 4) for a storage error, (kMemFullErr, 258, 2)
// when memory runs out while adding.
#pragma once

#include "core/CPDataEncoding.h"
#include "platform/PlatformTypes.h"

enum { kCPStorageErrorIndex = 4 };  // string list 258: the storage error text

class CPResourceStorage {
public:
    virtual ~CPResourceStorage() = default;

    virtual uint32_t OpenResourceSet(uint32_t /*type*/) { return 0; }
    virtual void CloseResourceSet(uint32_t /*session*/) {}
    virtual void GetEncoding(CPDataEncoding& encoding) { encoding = CPMacIntelEncoding(); }
    virtual short GetUniqueID(uint32_t session) = 0;
    virtual bool ResourceExists(uint32_t session, short id) = 0;
    virtual bool ResourceExists(uint32_t session, const unsigned char* name) = 0;
    virtual void AddResource(uint32_t session, short id, const CPDataEncoding& encoding, const unsigned char* name,
                             const void* data, uint32_t size, short* position) = 0;
    virtual void RemoveResource(uint32_t session, short id) = 0;
    virtual short GetResourcesCount(uint32_t session) = 0;
    virtual uint32_t GetResourceSize(uint32_t session, short id) = 0;
    virtual void GetResource(uint32_t session, short id, CPDataEncoding& encoding, void* buffer, uint32_t size) = 0;
    virtual unsigned char* GetResourceName(uint32_t session, short id, unsigned char* name) = 0;
    virtual short GetResourceID(uint32_t session, const unsigned char* name) = 0;
    virtual short GetNthResource(uint32_t session, short n) = 0;
    virtual void SetResource(uint32_t session, short id, const CPDataEncoding& encoding, const void* data,
                             uint32_t size) = 0;
    virtual void SetResourceName(uint32_t session, short id, const unsigned char* name) = 0;
};

// Declares, inside a store's class, its own override of every record operation (the
// pure ones above).
#define CP_RESOURCE_STORAGE_RECORD_OPERATIONS                                                                \
    short GetUniqueID(uint32_t session) override;                                                            \
    bool ResourceExists(uint32_t session, short id) override;                                                \
    bool ResourceExists(uint32_t session, const unsigned char* name) override;                               \
    void AddResource(uint32_t session, short id, const CPDataEncoding& encoding, const unsigned char* name,  \
                     const void* data, uint32_t size, short* position) override;                             \
    void RemoveResource(uint32_t session, short id) override;                                                \
    short GetResourcesCount(uint32_t session) override;                                                      \
    uint32_t GetResourceSize(uint32_t session, short id) override;                                           \
    void GetResource(uint32_t session, short id, CPDataEncoding& encoding, void* buffer,                     \
                     uint32_t size) override;                                                                \
    unsigned char* GetResourceName(uint32_t session, short id, unsigned char* name) override;                \
    short GetResourceID(uint32_t session, const unsigned char* name) override;                               \
    short GetNthResource(uint32_t session, short n) override;                                                \
    void SetResource(uint32_t session, short id, const CPDataEncoding& encoding, const void* data,           \
                     uint32_t size) override;                                                                \
    void SetResourceName(uint32_t session, short id, const unsigned char* name) override

// Forwards every operation to another store; derived stores override what they change.
class CPResourceStoragePatcher : public CPResourceStorage {
public:
    explicit CPResourceStoragePatcher(CPResourceStorage& storage) : mStorage(storage) {}

    uint32_t OpenResourceSet(uint32_t type) override { return mStorage.OpenResourceSet(type); }
    void CloseResourceSet(uint32_t session) override { mStorage.CloseResourceSet(session); }
    void GetEncoding(CPDataEncoding& encoding) override { mStorage.GetEncoding(encoding); }
    short GetUniqueID(uint32_t session) override { return mStorage.GetUniqueID(session); }
    bool ResourceExists(uint32_t session, short id) override { return mStorage.ResourceExists(session, id); }
    bool ResourceExists(uint32_t session, const unsigned char* name) override {
        return mStorage.ResourceExists(session, name);
    }
    void AddResource(uint32_t session, short id, const CPDataEncoding& encoding, const unsigned char* name,
                     const void* data, uint32_t size, short* position) override {
        mStorage.AddResource(session, id, encoding, name, data, size, position);
    }
    void RemoveResource(uint32_t session, short id) override { mStorage.RemoveResource(session, id); }
    short GetResourcesCount(uint32_t session) override { return mStorage.GetResourcesCount(session); }
    uint32_t GetResourceSize(uint32_t session, short id) override { return mStorage.GetResourceSize(session, id); }
    void GetResource(uint32_t session, short id, CPDataEncoding& encoding, void* buffer, uint32_t size) override {
        mStorage.GetResource(session, id, encoding, buffer, size);
    }
    unsigned char* GetResourceName(uint32_t session, short id, unsigned char* name) override {
        return mStorage.GetResourceName(session, id, name);
    }
    short GetResourceID(uint32_t session, const unsigned char* name) override {
        return mStorage.GetResourceID(session, name);
    }
    short GetNthResource(uint32_t session, short n) override { return mStorage.GetNthResource(session, n); }
    void SetResource(uint32_t session, short id, const CPDataEncoding& encoding, const void* data,
                     uint32_t size) override {
        mStorage.SetResource(session, id, encoding, data, size);
    }
    void SetResourceName(uint32_t session, short id, const unsigned char* name) override {
        mStorage.SetResourceName(session, id, name);
    }

protected:
    CPResourceStorage& mStorage;
};
