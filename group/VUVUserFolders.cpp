// Folders of the group's documents and the names of the files kept in them.
#include "group/VUVUserPreferences.h"
#include "platform/FalseRestrict.h"

#include "app/VUVContainer.h"
#include "core/CPQuestions.h"
#include "group/VUVDocumentNames.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "core/CPFiles.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "platform/Collation.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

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

// The file found for a document name is that document itself, not another whose name
// merely starts with it ("Facture 1" is not "Facture 12.pdf"): what follows the
// name's last part, into rest, is nothing or an extension. Renames and deletions act
// only on it.
bool IsTheDocument(const FSSpec& file, const unsigned char* name, std::string* rest = nullptr) {
    const std::string text(reinterpret_cast<const char*>(name + 1), name[0]);
    const size_t slash = text.rfind('\\');
    const size_t base = text.size() - (slash == std::string::npos ? 0 : slash + 1);
    const std::string found(reinterpret_cast<const char*>(file.name + 1), file.name[0]);
    if (found.size() < base || (found.size() > base && found[base] != '.')) return false;
    if (rest) *rest = found.substr(base);
    return true;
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
        if (!GetDocumentsFolder(&documents) || !SubFolder(documents, short(kDevisIndex + index), &found))
            return false;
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
    // A new name the documents could not be found by again (hidden, naming a
    // sub-folder, or no plain name) is refused.
    FSSpec parent;
    std::string plain;
    if (!newName || newName[0] == 0 || newName[1] == '.' ||
        std::find(newName + 1, newName + 1 + newName[0], '\\') != newName + 1 + newName[0] ||
        !VUVSplitDocumentName(folder, newName, &parent, &plain))
        return false;
    FSSpec current, taken;
    std::string extension;
    if (!FindDocument(folder, oldName, &current) || !IsTheDocument(current, oldName, &extension) ||
        FindDocument(folder, newName, &taken))
        return false;
    // The new name must keep the whole extension: a cut name would lose the document.
    if (!VUVDocumentNameFits(std::string(reinterpret_cast<const char*>(newName + 1), newName[0]) + extension))
        return false;
    Str255 name;
    CPStrCopy(newName, name);
    CPStrConcat(name, CPString(extension.c_str()));
    // The files layer keeps any typed name inside the folder.
    if (const int16_t err = PlatformRename(current, name)) throw CPException(err);
    return FindDocument(folder, newName, file);
}

bool VUVUserPreferences::DeleteDocument(const FSSpec& folder, const unsigned char* name) {
    FSSpec file;
    if (!FindDocument(folder, name, &file) || !IsTheDocument(file, name)) return false;
    if (CPIsPackage(file)) {
        if (!CPDeletePackage(file)) throw CPException(kDocumentDeleteFailed);
    } else if (const int16_t err = PlatformDelete(file)) {
        throw CPException(err);
    }
    return true;
}

// ---- models by kind

namespace {

enum : short { kModelNamesStrings = 361, kChooseModelStrings = 353, kChooseModelIndex = 59 };

// The text naming a kind's models folder; empty for a kind without one.
CPString ModelKindName(short kind) {
    if (kind == 1 || kind == 2) return CPString(kModelNamesStrings, short(11 + kind));
    if (kind >= 4 && kind <= 8) return CPString(kModelNamesStrings, short(11 + kind));
    if (kind >= 11 && kind <= 13) return CPString(kModelNamesStrings, short(11 + kind));
    if (kind >= 14 && kind <= 22) return CPString(kFoldersStrings, short(kind - 13));
    return CPString();
}

} // namespace

bool VUVUserPreferences::GetModelsFolder(short kind, FSSpec* folder, bool) {
    const CPString name = ModelKindName(kind);
    FSSpec models, spec;
    if (name[0] == 0 || !GetModelsFolder(&models)) return false;
    if (CPGetSubDirectory(models, name, &spec)) {
        if (!CPIsFolder(spec)) return false;
        *folder = spec;
        return true;
    }
    if (!CPMakeDirectory(models, name, folder)) return false;
    // A new folder starts with the application's own models of the kind.
    FSSpec own;
    if (gContainer && gContainer->GetModelsFolder(kind, &own)) {
        FSSpec item;
        bool isFolder = false;
        for (short n = 1; CPGetNthDirectoryItem(own, n, &item, &isFolder); ++n)
            if (!isFolder && CPFileIsVisible(item)) CPCopyFile(item, *folder, nullptr);
    }
    return true;
}

bool VUVUserPreferences::ChooseModelFile(short kind, FSSpec* file, bool create, bool pickSingle) {
    FSSpec folder;
    if (!GetModelsFolder(kind, &folder, create)) return false;
    std::vector<FSSpec> files;
    FSSpec item;
    bool isFolder = false;
    for (short n = 1; CPGetNthDirectoryItem(folder, n, &item, &isFolder); ++n) {
        if (isFolder) {
            if (CPIsPackage(item)) files.push_back(item);
            continue;
        }
        if (!CPFileIsVisible(item) || item.name[0] == 0 || item.name[1] == '.' || item.name[1] == '_')
            continue;
        PlatformFInfo info;
        if (PlatformGetFInfo(item, &info) == 0 && info.fdCreator == CPFourCC("aplt")) continue;
        files.push_back(item);
    }
    std::stable_sort(files.begin(), files.end(), [](const FSSpec& a, const FSSpec& b) {
        return sSortFileSpecArray(&a, b, 0, nullptr) < 0;
    });
    if (files.empty()) return false;
    if (pickSingle && files.size() == 1) {
        *file = files[0];
        return true;
    }
    CPRowChooser dialog(CPString(kChooseModelStrings, kChooseModelIndex));
    for (const FSSpec& f : files)
        dialog.AddStringRow(f.name);
    short row = -1;
    if (!dialog.ChooseOneItem(&row, GetEnumerationPos()) || row < 0 || size_t(row) >= files.size())
        return false;
    *file = files[size_t(row)];
    return true;
}

// ---- files of an account's bank downloads

namespace {

enum : short {
    kRelevesStrings = 426,
    kRelevesFolderSuffix = 85,
    kRelevesInternetFolder = 86,
    kRelevesPDFFolder = 87,
    kReleveName = 88,
    kReleveCarteName = 89,
    kSoldeName = 90,
};

// The account's statements folder beside its file: the file's name cut so that the
// name and the suffix fit in 31 characters.
bool StatementsFolder(const FSSpec& compte, bool create, FSSpec* folder) {
    FSSpec parent;
    if (compte.folder.empty() || PlatformPathToSpec(compte.folder, &parent) != 0) return false;
    const CPString suffix(kRelevesStrings, kRelevesFolderSuffix);
    Str255 name;
    CPStrCopy(compte.name, name);
    if (name[0] + suffix.GetLength() > 31) name[0] = uint8_t(std::max(0, 31 - suffix.GetLength()));
    CPStrConcat(name, suffix);
    FSSpec spec;
    if (CPGetSubDirectory(parent, name, &spec)) {
        *folder = spec;
        return CPIsFolder(spec);
    }
    return create && CPMakeDirectory(parent, name, folder);
}

bool StatementsSubFolder(const FSSpec& compte, short index, bool create, FSSpec* folder) {
    FSSpec statements, spec;
    if (!StatementsFolder(compte, create, &statements)) return false;
    const CPString name(kRelevesStrings, index);
    if (CPGetSubDirectory(statements, name, &spec)) {
        *folder = spec;
        return CPIsFolder(spec);
    }
    return create && CPMakeDirectory(statements, name, folder);
}

// The first "<prefix><n><extension>" under which the folder holds nothing.
bool FreeName(const FSSpec& folder, const unsigned char* prefix, const unsigned char* proposed,
              unsigned char* name, FSSpec* file) {
    const std::string text(reinterpret_cast<const char*>(proposed + 1), proposed[0]);
    const size_t dot = text.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : text.substr(dot);
    const std::string start(reinterpret_cast<const char*>(prefix + 1), prefix[0]);
    const std::string path = PlatformSpecPath(folder);
    for (int n = 1; n < 100000; ++n) {
        const std::string candidate = start + std::to_string(n) + extension;
        if (candidate.size() > 255) return false;
        Str255 tried;
        CPStrCopy(CPString(candidate.c_str()), tried);
        FSSpec spec;
        PlatformItemInfo info;
        if (PlatformMakeSpec(path, tried, &spec) == 0 && PlatformGetItemInfo(spec, &info) != 0) {
            CPStrCopy(tried, name);
            *file = spec;
            return true;
        }
    }
    return false;
}

bool SoldeFile(const FSSpec& compte, bool create, FSSpec* file) {
    FSSpec folder;
    if (!StatementsSubFolder(compte, kRelevesInternetFolder, create, &folder)) return false;
    Str255 name;
    CPStrCopy(CPString(kRelevesStrings, kSoldeName), name);
    CPStrConcat(name, CPString(".txt"));
    CPGetSubFile(folder, name, file);
    return true;
}

} // namespace

bool VUVUserPreferences::GetRelevesInternetFolder(const FSSpec& compte, FSSpec* folder, bool create) {
    return StatementsSubFolder(compte, kRelevesInternetFolder, create, folder);
}

bool VUVUserPreferences::GetRelevePDFFolder(const FSSpec& compte, FSSpec* folder, bool create) {
    return StatementsSubFolder(compte, kRelevesPDFFolder, create, folder);
}

bool VUVUserPreferences::GetRelevePDFFileSpec(const FSSpec& compte, const unsigned char* name, FSSpec* file) {
    FSSpec folder, parent;
    std::string base;
    if (!name || name[0] == 0 || !GetRelevePDFFolder(compte, &folder, true) ||
        !VUVSplitDocumentName(folder, name, &parent, &base))
        return false;
    // Never cut: the name with its ".pdf", whole, or nothing.
    base += ".pdf";
    if (!VUVDocumentNameFits(base)) return false;
    Str255 full;
    CPStrCopy(CPString(base.c_str()), full);
    return PlatformMakeSpec(PlatformSpecPath(parent), full, file) == kNoErr;
}

bool VUVUserPreferences::GetReleveInternetFileSpec(const FSSpec& compte, unsigned char* name, FSSpec* file) {
    FSSpec folder;
    if (!GetRelevesInternetFolder(compte, &folder, true)) return false;
    return FreeName(folder, CPString(kRelevesStrings, kReleveName), name, name, file);
}

bool VUVUserPreferences::GetReleveCarteFileSpec(const FSSpec& compte, const unsigned char* card,
                                                unsigned char* name, FSSpec* file) {
    FSSpec folder;
    if (card[0] == 0 || !GetRelevesInternetFolder(compte, &folder, false)) return false;
    Str255 prefix;
    CPStrCopy(CPString(kRelevesStrings, kReleveCarteName), prefix);
    const int room = std::max(0, 25 - int(prefix[0]));
    CPStrConcat(prefix, CPString(card, short(std::min<int>(card[0], room))));
    return FreeName(folder, prefix, name, name, file);
}

void VUVUserPreferences::SetReleveInternetSolde(const FSSpec& compte, uint32_t date, double balance) {
    FSSpec spec;
    if (!SoldeFile(compte, true, &spec)) throw CPException(kDirNFErr);
    CPFileStream file(spec);
    file.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true);
    file.Open(kCPWriteAccess);
    Str255 dateText, amount;
    CPDateToShortString(date, dateText);
    MacNumToStr(balance, amount, GetDecimals(), GetThousands());
    std::string text(reinterpret_cast<const char*>(dateText + 1), dateText[0]);
    KAMBRIO_FALSE_RESTRICT_BEGIN
    text += "\r" + std::string(reinterpret_cast<const char*>(amount + 1), amount[0]) + "\r";
    KAMBRIO_FALSE_RESTRICT_END
    int32_t n = int32_t(text.size());
    file.WriteData(text.data(), &n);
    file.Close();
}

bool VUVUserPreferences::GetReleveInternetSolde(const FSSpec& compte, uint32_t* date, double* balance,
                                                bool remove) {
    FSSpec spec;
    if (!SoldeFile(compte, false, &spec) || !CPIsFile(spec)) return false;
    try {
        CPFileStream file(spec);
        file.Open(kCPReadAccess);
        CPTabCrStream fields(file, true);
        Str255 dateText = {}, amount = {};
        bool end = false;
        if (fields.ReadField(dateText, &end)) return false;
        fields.ReadField(amount, &end);
        uint32_t readDate = 0;
        double readBalance = 0;
        if (!CPStrToDate(dateText, readDate, false) || !MacStrToNum(amount, readBalance)) return false;
        file.Close();
        *date = readDate;
        *balance = readBalance;
    } catch (const CPException&) {
        return false;
    }
    if (remove) PlatformDelete(spec);
    return true;
}

void VUVUserPreferences::DeleteRelevesInternetFiles(std::vector<FSSpec>& files) {
    for (const FSSpec& file : files)
        PlatformDelete(file);
}

int32_t CompareRelevesFilesProc(const void* key, const FSSpec& item, uint32_t, void*) {
    PlatformItemInfo a, b;
    PlatformGetItemInfo(*static_cast<const FSSpec*>(key), &a);
    PlatformGetItemInfo(item, &b);
    return CPCompareDates(a.creationDate, b.creationDate);
}
