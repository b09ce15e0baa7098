// The live record store: records kept in the resource fork of an open document file
// (account or group), one fork per store. Record data is stored as the caller hands it,
// in the big-endian Mac encoding. Every add, change and removal is on disk when the
// call returns; a renaming, and the removal of a stray record of id 0 when a record set
// opens, ride on the next such change or on the closing of the fork.
//
// The fork is a journaled fork of platform/ForkJournal.h, opened by CMacFileStream; the
// store does not own it. Several stores work on their own forks side by side.
#pragma once

#include "core/CPResourceStorage.h"

class MacResourceStorage : public CPResourceStorage {
public:
    explicit MacResourceStorage(int16_t resRefNum = -1) : mResRefNum(resRefNum) {}
    ~MacResourceStorage() override = default;

    uint32_t OpenResourceSet(uint32_t type) override;
    void CloseResourceSet(uint32_t session) override;
    void GetEncoding(CPDataEncoding& encoding) override;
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

    void SetResRefnum(int16_t resRefNum) { mResRefNum = resRefNum; }
    int16_t GetResRefnum() const { return mResRefNum; }

private:
    int16_t mResRefNum;
};
