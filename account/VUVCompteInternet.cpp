// Where an account keeps the lines its bank gave it: a text file in the folder of the
// account file, named after the account file.
#include "account/VUVCompte.h"

#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/Files.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr short kFoldersStrings = 361;
constexpr short kOldDataNameIndex = 2;
constexpr short kDataNameIndex = 3;
constexpr short kNameMax = 31;

// The text with "^1" replaced by the account file's name, the name shortened so that
// the whole stays within 31 characters.
void MakeName(short index, const unsigned char* compteName, unsigned char* name) {
    Str255 pattern;
    CPString(kFoldersStrings, index).GetString(pattern);
    const short room = short(std::max(0, kNameMax - (pattern[0] - 2)));
    Str255 shortName;
    CPStrCopy(compteName, shortName);
    if (shortName[0] > room) shortName[0] = uint8_t(room);
    CPStrCopy(pattern, name);
    CPStrInsertVar(name, 1, shortName);
    if (name[0] > kNameMax) name[0] = kNameMax;
}

} // namespace

bool VUVCompte::GetInternetDataFileSpec(FSSpec* file) {
    FSSpec compte;
    GetCompteIdentifier(compte);
    if (compte.name[0] == 0) return false;
    FSSpec older;
    file->folder = older.folder = compte.folder;
    MakeName(kDataNameIndex, compte.name, file->name);
    MakeName(kOldDataNameIndex, compte.name, older.name);
    PlatformItemInfo info;
    if (PlatformGetItemInfo(*file, &info) != kNoErr && PlatformGetItemInfo(older, &info) == kNoErr)
        PlatformRename(older, file->name);
    return true;
}

bool VUVCompte::GetRelevesPDFFolder(FSSpec* folder, bool create) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    FSSpec compte;
    GetCompteIdentifier(compte);
    if (!group || compte.name[0] == 0) return false;
    return group->GetRelevePDFFolder(compte, folder, create);
}

bool VUVCompte::GetRelevePDFFileSpec(const unsigned char* number, FSSpec* file) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    FSSpec compte;
    GetCompteIdentifier(compte);
    if (!group || compte.name[0] == 0) return false;
    return group->GetRelevePDFFileSpec(compte, number, file);
}
