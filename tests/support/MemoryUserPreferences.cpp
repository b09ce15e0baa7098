#include "tests/support/MemoryUserPreferences.h"

#include "app/CMacFileStream.h"
#include "app/MacResourceStorage.h"
#include "core/CPCrypt.h"
#include "core/CPString.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <string>

struct MemoryUserPreferences::FileStore {
    FileStore() : stream(folder.Spec("Groupe")) {
        stream.Create(CPFourCC("VuvP"), CPFourCC("SOC3"), false);
        store.SetResRefnum(stream.OpenResources(kCPReadWriteAccess));
    }
    TempFolder folder;
    CMacFileStream stream;
    MacResourceStorage store;
};

namespace {

bool OnFile() {
    const char* flag = std::getenv("KAMBRIO_GROUP_ON_FILE");
    return flag && *flag && std::string(flag) != "0";
}

} // namespace

MemoryUserPreferences::MemoryUserPreferences(const FSSpec& file, CPResourceStorage* store)
    : mFile(file), mPrevious(gUserPrefs) {
    if (store) {
        mStore = store;
    } else if (OnFile()) {
        mFileStore = std::make_unique<FileStore>();
        mStore = &mFileStore->store;
    } else {
        mOwnStore = std::make_unique<MemoryResourceStorage>(CPMacPowerPCEncoding());
        mStore = mOwnStore.get();
    }
    mSets = std::make_unique<VUVUserRecordSets>(*this, *mStore, mProUserPrefs);
    gUserPrefs = this;
}

MemoryUserPreferences::~MemoryUserPreferences() {
    // As the file group does: the synchroniser lets go of the sets before they go.
    StopSynchronisation();
    BroadcastIsBeingClosed();
    mSets.reset();
    mFileStore.reset();
    if (gUserPrefs == this) gUserPrefs = mPrevious;
}

unsigned char* MemoryUserPreferences::GetName(unsigned char* name) {
    return CPStrCopy(mFile.name, name);
}

bool MemoryUserPreferences::GetPassword(unsigned char* password) {
    CPUncryptString(mProUserPrefs.passWord, mProUserPrefs.crypt, password);
    return password[0] != 0;
}

void MemoryUserPreferences::SetPassword(const unsigned char* password) {
    mProUserPrefs.crypt = kCPCryptV1;
    CPCryptString(password, kCPCryptV1, mProUserPrefs.passWord);
}
