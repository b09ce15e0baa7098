// A group bound to one file on disk: its name and reference, and the record store
// over the file's resource fork, which also keeps the aliases of the group's
// accounts (made relative to the group file). The version-3 class opens the forks.
#pragma once

#include "app/CMacFileStream.h"
#include "app/MacResourceStorage.h"
#include "group/VUVUserPreferences.h"

class VUVMacUserPreferences : public VUVUserPreferences {
public:
    explicit VUVMacUserPreferences(const FSSpec& file) : mFileSpec(file) {}

    // There are no global preferences yet to remember the group in: the
    // remember-as-last flag is not acted on.
    void IUserPreferences(bool newFile, bool initialise, bool rememberAsLast, bool flag4) override;
    unsigned char* GetName(unsigned char* name) override;
    void GetFileSpec(FSSpec* file) override { *file = mFileSpec; }
    CPResourceStorage& GetResourceStorage() override { return mStorage; }
    CPResourceStorage& GetAliasHandler() override { return mStorage; }
    void GetAliasRelativeFileSpec(FSSpec* file) override { *file = mFileSpec; }
    // An old version record ('vers' 2) goes first: it would name the wrong version.
    void SavePreferences() override;

protected:
    MacResourceStorage mStorage;
    FSSpec mFileSpec;
    CMacFileStream* mDataStream = nullptr; // made and owned by the version-3 class
};
