#include "app/CMacFileStream.h"

#include "core/CPException.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "platform/ForkJournal.h"

#include <string>

namespace {

enum { kStorageAlertStrings = 702, kDamagedJournalIndex = 1 };

// Changes that the fork's journal held but that could not be replayed: the user hears of
// it, with the name under which the journal was kept.
void ReportDamagedJournal(const FSSpec& spec, const std::string& keptPath) {
    CPString text{short(kStorageAlertStrings), short(kDamagedJournalIndex)};
    unsigned char kept[256];
    PlatformNameFromDisk(keptPath.substr(keptPath.rfind('/') + 1), kept);
    CPStrInsertVar(text, 1, spec.name);
    CPStrInsertVar(text, 2, kept);
    CPErrorDialog(kMapReadErr, text);
}

} // namespace

CMacFileStream::~CMacFileStream() {
    if (mResRefNum != -1) {
        try {
            CloseResources();
        } catch (...) {
            // A destructor passes nothing on: a failure to close here is dropped.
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
    for (const std::string& kept : PlatformTakeForkJournalDamage(mSpec))
        ReportDamagedJournal(mSpec, kept);
    return refNum;
}

void CMacFileStream::CloseResources() {
    if (mResRefNum == -1) throw CPException(short(1));
    const int16_t refNum = int16_t(mResRefNum);
    mResRefNum = -1;
    // Closing folds the journal into the sidecar durably (data synced, folder synced).
    if (int16_t err = PlatformCloseJournaledFork(refNum)) throw CPException(err);
}
