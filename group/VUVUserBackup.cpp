// Automatic backup of the group: once a day at most, when due, a dated folder under the
// user's home folder receives a copy of the group file and of the accounts marked for backup.
#include "app/VUVContainer.h"
#include "core/CPException.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserCopyAlerts.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "records/OperationAuto.h"
#include "records/Schedules.h"

#include <cstdio>
#include <string>

namespace {

enum : short {
    kBackupList = 426,
    kBackupRootIndex = 71,
    kNoHomeIndex = 72,
    kNoRootIndex = 73,
    kNoDatedFolderIndex = 74,
    kAlreadyDoneIndex = 75,
    kBackupFailedIndex = 76,
    kMissingCompteList = 351,
    kMissingCompteIndex = 32,
};

bool SameOrEarlierDay(uint32_t a, uint32_t b) {
    PlatformDateTime da{}, db{};
    PlatformSecondsToDate(a, da);
    PlatformSecondsToDate(b, db);
    if (da.year != db.year) return da.year < db.year;
    if (da.month != db.month) return da.month < db.month;
    return da.day <= db.day;
}

bool IsFolder(const FSSpec& spec, bool* exists) {
    PlatformItemInfo info;
    *exists = PlatformGetItemInfo(spec, &info) == 0;
    return *exists && info.isFolder;
}

// A folder of that name in parent, made when missing; false when there is none.
bool MakeFolder(const FSSpec& parent, const unsigned char* name, FSSpec* folder) {
    if (PlatformMakeSpec(PlatformSpecPath(parent), name, folder) != 0) return false;
    bool exists = false;
    if (IsFolder(*folder, &exists)) return true;
    return !exists && PlatformDirCreate(*folder) == 0;
}

} // namespace

void VUVUserPreferences::AutoBackup() {
    VUVUserBackupPrefs prefs;
    GetPrefs(&prefs);
    if (!prefs.enabled) return;
    const uint32_t now = PlatformNow();
    if (!SameOrEarlierDay(prefs.nextDate, now)) return;

    bool moveOn = true;
    FSSpec home;
    if (PlatformFindFolder(PlatformFolderKind::Home, false, &home) != 0 &&
        PlatformFindFolder(PlatformFolderKind::Documents, false, &home) != 0) {
        CPAlertDialog(kBackupList, kNoHomeIndex);
    } else {
        FSSpec root;
        if (!MakeFolder(home, CPString(kBackupList, kBackupRootIndex), &root)) {
            CPAlertDialog(kBackupList, kNoRootIndex);
        } else {
            moveOn = BackupInto(root);
        }
    }
    if (!moveOn) return;
    GetPrefs(&prefs);
    prefs.nextDate = DateOffset(now, int16_t(prefs.delay), kTimeDays);
    SetPrefs(prefs);
}

bool VUVUserPreferences::BackupInto(const FSSpec& root) {
    const std::vector<short> positions = GetComptesPositions(kModuleSave);
    const short n = short(positions.size());
    CPProgressDial dialog(CPString("Sauvegarde automatique"), 0, 0);

    PlatformDateTime today{};
    PlatformSecondsToDate(PlatformNow(), today);
    char date[48];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d ", int(today.year), int(today.month), int(today.day));
    Str255 groupName = {};
    GetName(groupName);
    std::string dated = date + std::string(reinterpret_cast<const char*>(groupName + 1), groupName[0]);
    if (dated.size() > 31) dated.resize(31);
    const CPString datedName(dated.c_str());

    FSSpec folder;
    if (!MakeFolder(root, datedName, &folder)) {
        CPAlertDialog(kBackupList, kNoDatedFolderIndex);
        return false;
    }
    FSSpec groupCopy;
    bool exists = false;
    if (PlatformMakeSpec(PlatformSpecPath(folder), datedName, &groupCopy) != 0) {
        CPAlertDialog(kBackupList, kNoDatedFolderIndex);
        return false;
    }
    IsFolder(groupCopy, &exists);
    if (exists) {
        CPAlertDialog(kBackupList, kAlreadyDoneIndex);
        return false;
    }

    try {
        // The copy carries backup switched off; the setting comes back whatever the copy does.
        VUVUserBackupPrefs prefs;
        GetPrefs(&prefs);
        prefs.enabled = 0;
        SetPrefs(prefs);
        try {
            dialog.SetValue(0);
            CopyToFile(groupCopy, &dialog, 0, 0);
        } catch (...) {
            // Any failure: what was begun is undone, then the failure goes on.
            GetPrefs(&prefs);
            prefs.enabled = 1;
            SetPrefs(prefs);
            throw;
        }
        GetPrefs(&prefs);
        prefs.enabled = 1;
        SetPrefs(prefs);

        short k = 0;
        for (const short position : positions) {
            ++k;
            dialog.SetValue(short(100 * k / (n + 1)));
            FSSpec file;
            if (!GetNthCompte(position, &file, false)) {
                Str255 text = {}, name = {};
                short id = 0;
                if (GetNthCompte(position, &id) && GetComptes()) GetComptes()->GetResourceName(id, name);
                CPStrCopy(CPString(kMissingCompteList, kMissingCompteIndex), text);
                CPStrInsertVar(text, 1, name);
                CPAlertDialog(text);
                continue;
            }
            FSSpec copy;
            if (PlatformMakeSpec(PlatformSpecPath(folder), file.name, &copy) != 0) continue;
            VUVUserCompteServices* open = nullptr;
            if (GetCompte(file, &open, false) && open) {
                open->CopyToFile(copy, &dialog, 0, open->GetHistoriqueDate());
            } else if (!gContainer || !gContainer->CopyCompteFile(file, copy)) {
                // A closed account's file that could not be copied: the backup is not done,
                // and is tried again at the next opening.
                VUVAlertCompteNotCopied(file.name);
                CPAlertDialog(kBackupList, kBackupFailedIndex);
                return false;
            }
        }
        dialog.SetValue(100);
    } catch (const CPException& e) {
        if (e.GetError() != 0) CPErrorDialog(e.GetError(), e.GetErrorStr());
        return false;
    } catch (short code) {
        if (code != 0) CPErrorDialog(code, kBackupList, kBackupFailedIndex);
        return false;
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (...) {
        // Any other failure is told as the backup's.
        CPAlertDialog(kBackupList, kBackupFailedIndex);
        return false;
    }
    return true;
}
