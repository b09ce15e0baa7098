// The live record store: records kept in the resource fork of an open document file
// (account or group), one fork per store. Record data is stored as the caller hands it,
// in the big-endian Mac encoding. Every add, change, renaming and removal is on disk
// when the call returns (inside a batch, with its end); the removal of a stray record of
// id 0 when a record set opens rides on the next such change or on the closing.
//
// The fork is a journaled fork of platform/ForkJournal.h, opened by CMacFileStream; the
// store does not own it. Several stores work on their own forks side by side.
#pragma once

#include "core/CPResourceStorage.h"

#include <exception>

class MacResourceStorage : public CPResourceStorage {
public:
    explicit MacResourceStorage(int16_t resRefNum = -1) : mResRefNum(resRefNum) {}
    ~MacResourceStorage() override = default;

    uint32_t OpenResourceSet(uint32_t type) override;
    void CloseResourceSet(uint32_t session) override;
    void GetEncoding(CPDataEncoding& encoding) override;
    CP_RESOURCE_STORAGE_RECORD_OPERATIONS;

    // Changes between them reach the disk together, with one sync, at the last end
    // (nested calls count); the end throws when they could not be written, and they then
    // go with the next change or the closing.
    // durable false: what the next opening would make again (one sync, see
    // PlatformJournaledFork::EndBatch).
    void BeginBatch();
    void EndBatch(bool durable = true);
    // For a fork open for reading: while set, changes are kept in memory only (what an
    // opening for a look adds); otherwise they are refused.
    void KeepChangesInMemory(bool keep);

    void SetResRefnum(int16_t resRefNum) { mResRefNum = resRefNum; }
    int16_t GetResRefnum() const { return mResRefNum; }

private:
    int16_t mResRefNum;
};

// Brackets a batch of changes of a store; an exception on the way out leaves the
// batch's changes pending without a second error.
class MacResourceBatch {
public:
    explicit MacResourceBatch(MacResourceStorage& store, bool durable = true) : mStore(store), mDurable(durable) {
        mStore.BeginBatch();
    }
    ~MacResourceBatch() noexcept(false) {
        if (std::uncaught_exceptions() > mUncaught) {
            try {
                mStore.EndBatch(mDurable);
            } catch (...) {
                // Unwinding already: the first failure is the one passed on.
            }
        } else {
            mStore.EndBatch(mDurable);
        }
    }
    MacResourceBatch(const MacResourceBatch&) = delete;
    MacResourceBatch& operator=(const MacResourceBatch&) = delete;

private:
    MacResourceStorage& mStore;
    bool mDurable;
    int mUncaught = std::uncaught_exceptions();
};
