// The program's preferences kept in a folder of the test's own while the object lives
// (the user's own file is never read or written by a test).
#pragma once

#include "platform/Files.h"
#include "platform/Preferences.h"
#include "tests/support/TempFolder.h"

class ScopedPreferences {
public:
    ScopedPreferences() {
        PlatformSetStandardFolder(PlatformFolderKind::Preferences, fFolder.path);
        PlatformPreferences::ResetShared();
    }
    ~ScopedPreferences() {
        PlatformPreferences::ResetShared();
        PlatformSetStandardFolder(PlatformFolderKind::Preferences, std::nullopt);
    }
    ScopedPreferences(const ScopedPreferences&) = delete;
    ScopedPreferences& operator=(const ScopedPreferences&) = delete;

private:
    TempFolder fFolder;
};
