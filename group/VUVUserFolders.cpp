// Folders of the group's documents and the names of the files kept in them.
#include "group/VUVUserPreferences.h"

#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPFiles.h"
#include "core/CPString.h"
#include "platform/Collation.h"

#include <cstdio>

namespace {

enum : short {
    kFoldersStrings = 602,
    kDocumentsIndex = 10,
    kModelsIndex = 11,
    kDevisIndex = 12, // then delivery notes, invoices, reminders, carried-forward files
};
// The platform's file-in-use code, for a package that could not be deleted.
enum : int16_t { kDocumentDeleteFailed = -47 };

// The sub-folder of that name, made when missing.
bool SubFolder(const FSSpec& parent, short index, FSSpec* folder) {
    CPString name(kFoldersStrings, index);
    if (name[0] == 0) return false;
    FSSpec spec;
    if (CPGetSubDirectory(parent, name, &spec)) {
        if (!CPIsFolder(spec)) return false;
        *folder = spec;
        return true;
    }
    return CPMakeDirectory(parent, name, folder);
}

} // namespace

bool VUVUserPreferences::GetDocumentsFolder(FSSpec* folder) {
    FSSpec file, parent;
    GetFileSpec(&file);
    if (file.folder.empty() || PlatformPathToSpec(file.folder, &parent) != 0) return false;
    return SubFolder(parent, kDocumentsIndex, folder);
}

bool VUVUserPreferences::GetModelsFolder(FSSpec* folder) {
    FSSpec documents;
    return GetDocumentsFolder(&documents) && SubFolder(documents, kModelsIndex, folder);
}

bool VUVUserPreferences::GetCachedFolder(int index, FSSpec* folder) {
    std::unique_ptr<FSSpec>& cached = mDocumentFolders[size_t(index)];
    if (!cached) {
        FSSpec documents, found;
        if (!GetDocumentsFolder(&documents) || !SubFolder(documents, short(kDevisIndex + index), &found)) return false;
        cached = std::make_unique<FSSpec>(found);
    }
    *folder = *cached;
    return true;
}

bool VUVUserPreferences::GetDevisFolder(FSSpec* folder) {
    return GetCachedFolder(0, folder);
}
bool VUVUserPreferences::GetBLFolder(FSSpec* folder) {
    return GetCachedFolder(1, folder);
}
bool VUVUserPreferences::GetFacturesFolder(FSSpec* folder) {
    return GetCachedFolder(2, folder);
}
bool VUVUserPreferences::GetRelancesFolder(FSSpec* folder) {
    return GetCachedFolder(3, folder);
}
bool VUVUserPreferences::GetANouveauxFolder(FSSpec* folder) {
    return GetCachedFolder(4, folder);
}

bool VUVUserPreferences::GetANouveauxFile(uint32_t date, FSSpec* file) {
    FSSpec folder;
    if (!GetANouveauxFolder(&folder)) return false;
    char text[32];
    std::snprintf(text, sizeof text, "AN %04d-%02d-%02d.txt", int(CPGetYear(date)), int(CPGetMonth(date)),
                  int(CPGetDayOfMonth(date)));
    const std::string path = PlatformSpecPath(folder);
    return PlatformMakeSpec(path, CPString(text), file) == 0;
}

int32_t sSortFileSpecArray(const void* key, const FSSpec& item, uint32_t, void*) {
    return PlatformCompareText(static_cast<const FSSpec*>(key)->name, item.name);
}

bool VUVUserPreferences::RenameDocument(const FSSpec& folder, const unsigned char* oldName,
                                        const unsigned char* newName, FSSpec* file) {
    FSSpec current, taken;
    if (!FindDocument(folder, oldName, &current) || FindDocument(folder, newName, &taken)) return false;
    Str255 name;
    CPStrCopy(newName, name);
    if (current.name[0] > oldName[0]) {
        Str255 rest;
        CPStrCopy(current.name, short(oldName[0] + 1), rest);
        CPStrConcat(name, rest);
    }
    // The files layer keeps any typed name inside the folder.
    if (const int16_t err = PlatformRename(current, name)) throw CPException(err);
    return FindDocument(folder, newName, file);
}

bool VUVUserPreferences::DeleteDocument(const FSSpec& folder, const unsigned char* name) {
    FSSpec file;
    if (!FindDocument(folder, name, &file)) return false;
    if (CPIsPackage(file)) {
        if (!CPDeletePackage(file)) throw CPException(kDocumentDeleteFailed);
    } else if (const int16_t err = PlatformDelete(file)) {
        throw CPException(err);
    }
    return true;
}
