// A file stream over a document's data fork that also opens and closes the same file's
// resource fork (journaled, see platform/ForkJournal.h) and hands out its reference for
// the document's MacResourceStorage. The stream owns an open fork: destroying it closes
// the fork, then the data fork.
#pragma once

#include "core/CPFileStream.h"

class CMacFileStream : public CPFileStream {
public:
    explicit CMacFileStream(const FSSpec& spec) : CPFileStream(spec) {}
    CMacFileStream(const FSSpec& spec, int16_t dataRefNum) : CPFileStream(spec, dataRefNum) {}
    CMacFileStream(const FSSpec& spec, int16_t dataRefNum, int16_t resRefNum)
        : CPFileStream(spec, dataRefNum), mResRefNum(resRefNum) {}
    ~CMacFileStream() override;

    // Opens the resource fork with that access and answers its reference. While the fork
    // is in use elsewhere (kPermErr) the opening is tried again at once, 11 attempts in all.
    virtual int16_t OpenResources(int8_t access);
    // Closes the fork (which folds its journal into the file) and flushes the volume.
    virtual void CloseResources();
    virtual int16_t GetResourcesFileRef() const { return int16_t(mResRefNum); }

protected:
    // One attempt at opening the fork.
    virtual int16_t OpenResourceFork(int8_t access, int16_t* refNum);

    int32_t mResRefNum = -1;
};
