#include "app/VUVMacUserPreferences.h"

#include "app/VUVGlobalPreferences.h"
#include "core/CPString.h"

void VUVMacUserPreferences::IUserPreferences(bool newFile, bool initialise, bool rememberAsLast, bool flag4) {
    VUVUserPreferences::IUserPreferences(newFile, initialise, rememberAsLast, flag4);
    if (rememberAsLast && gGlobalPrefs) gGlobalPrefs->SetUserFileSpec(mFileSpec);
}

unsigned char* VUVMacUserPreferences::GetName(unsigned char* name) {
    return CPStrCopy(mFileSpec.name, name);
}

void VUVMacUserPreferences::SavePreferences() {
    constexpr uint32_t kVers = CPFourCC("vers");
    if (mStorage.ResourceExists(kVers, 2)) mStorage.RemoveResource(kVers, 2);
    VUVUserPreferences::SavePreferences();
}
