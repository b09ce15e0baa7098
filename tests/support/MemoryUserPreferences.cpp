#include "tests/support/MemoryUserPreferences.h"

#include "core/CPCrypt.h"
#include "core/CPString.h"

MemoryUserPreferences::MemoryUserPreferences(const FSSpec& file, MemoryResourceStorage* store)
    : mFile(file),
      mOwnStore(store ? nullptr : new MemoryResourceStorage(CPMacPowerPCEncoding())),
      mStore(store ? store : mOwnStore.get()),
      mSets(new VUVUserRecordSets(*this, *mStore, mProUserPrefs)),
      mPrevious(gUserPrefs) {
    gUserPrefs = this;
}

MemoryUserPreferences::~MemoryUserPreferences() {
    BroadcastIsBeingClosed();
    mSets.reset();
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
