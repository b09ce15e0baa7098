#include "app/CMacFileStream.h"

#include "core/CPException.h"
#include "platform/ForkJournal.h"

CMacFileStream::~CMacFileStream() {
    if (mResRefNum != -1) {
        try {
            CloseResources();
        } catch (...) {
        }
    }
}

int16_t CMacFileStream::OpenResourceFork(int8_t access, int16_t* refNum) {
    return PlatformOpenJournaledFork(mSpec, access, refNum);
}

int16_t CMacFileStream::OpenResources(int8_t access) {
    int16_t refNum = -1;
    int16_t err = OpenResourceFork(access, &refNum);
    // A fork still held by another open gets ten more attempts, at once.
    for (int attempt = 1; err == kPermErr && attempt < 11; ++attempt)
        err = OpenResourceFork(access, &refNum);
    if (err != kNoErr) {
        mResRefNum = -1;
        throw CPException(err);
    }
    mResRefNum = refNum;
    return refNum;
}

void CMacFileStream::CloseResources() {
    if (mResRefNum == -1) throw CPException(short(1));
    const int16_t refNum = int16_t(mResRefNum);
    mResRefNum = -1;
    // Closing folds the journal into the sidecar durably (data synced, folder synced).
    if (int16_t err = PlatformCloseJournaledFork(refNum)) throw CPException(err);
}
