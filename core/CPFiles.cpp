#include "core/CPFiles.h"

#include "core/CPException.h"
#include "core/CPOutsideApps.h"
#include "core/CPString.h"
#include "platform/FileReplace.h"
#include "platform/MacRoman.h"
#include "platform/PathQueries.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool FindFolder(PlatformFolderKind kind, bool create, FSSpec* folder) {
    FSSpec f;
    if (PlatformFindFolder(kind, create, &f) != kNoErr) return false;
    *folder = std::move(f);
    return true;
}

std::string_view Text(const unsigned char* s) {
    return std::string_view(reinterpret_cast<const char*>(s + 1), s[0]);
}

void SetText(unsigned char* out, std::string_view text) {
    const size_t n = std::min<size_t>(255, text.size());
    out[0] = uint8_t(n);
    std::memcpy(out + 1, text.data(), n);
}

// The item at a relative path of names separated by ':' inside a folder. Empty names
// (which would climb to a parent) are refused: the path stays inside the folder.
bool ResolveRelative(const FSSpec& folder, std::string relative, FSSpec* spec) {
    if (!relative.empty() && relative.front() == ':') relative.erase(0, 1);
    if (!relative.empty() && relative.back() == ':') relative.pop_back();
    if (relative.empty()) return false;
    std::string path = PlatformSpecPath(folder);
    FSSpec result;
    size_t start = 0;
    for (;;) {
        const size_t colon = relative.find(':', start);
        const std::string name =
            relative.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (name.empty() || name.size() > 255) return false;
        unsigned char pname[256];
        SetText(pname, name);
        if (PlatformMakeSpec(path, pname, &result) != kNoErr) return false;
        if (colon == std::string::npos) break;
        path = PlatformSpecPath(result);
        start = colon + 1;
    }
    *spec = std::move(result);
    return true;
}

bool Exists(const FSSpec& spec) {
    PlatformItemInfo info;
    return PlatformGetItemInfo(spec, &info) == kNoErr;
}

bool IsFolderItem(const FSSpec& spec) {
    PlatformItemInfo info;
    return PlatformGetItemInfo(spec, &info) == kNoErr && info.isFolder;
}

bool MakeURL(const FSSpec& spec, bool isFolder, unsigned char* url) {
    const std::string text = PlatformFileURL(PlatformSpecPath(spec), isFolder);
    if (text.size() > 255) return false;
    SetText(url, text);
    return true;
}

} // namespace

CPString::CPString(const FSSpec& spec) : CPString() {
    CPFileSpecToString(spec, mText);
}

// ---------------------------------------------------------------- standard folders

bool CPGetPreferencesFolder(FSSpec* folder) {
    return FindFolder(PlatformFolderKind::Preferences, true, folder);
}

bool CPGetApplicationsDataFolder(FSSpec* folder) {
    return FindFolder(PlatformFolderKind::ApplicationSupport, true, folder);
}

bool CPGetCacheFolder(FSSpec* folder) {
    return FindFolder(PlatformFolderKind::Caches, true, folder);
}

bool CPGetDesktopFolder(FSSpec* folder) {
    return FindFolder(PlatformFolderKind::Desktop, true, folder);
}

bool CPGetDocumentsFolder(FSSpec* folder) {
    return FindFolder(PlatformFolderKind::Documents, true, folder);
}

bool CPGetUserFolder(FSSpec* folder) {
    return FindFolder(PlatformFolderKind::Home, false, folder) || CPGetDocumentsFolder(folder);
}

bool CPGetApplicationsFolder(FSSpec* folder) {
    return FindFolder(PlatformFolderKind::Applications, false, folder);
}

bool CPGetApplicationFileSpec(FSSpec* application) {
    FSSpec spec;
    if (PlatformGetExecutable(&spec) != kNoErr) return false;
    for (int level = 0; level < 3; ++level) {
        FSSpec parent;
        if (PlatformGetParent(spec, &parent) != kNoErr) return false;
        spec = std::move(parent);
    }
    *application = std::move(spec);
    return true;
}

// ---------------------------------------------------------------- names, paths and URLs

bool CPFileSpecToString(const FSSpec& spec, unsigned char* out, bool) {
    const std::string path = PlatformSpecPath(spec);
    if (path.size() > 254) {
        CPStrCopy(spec.name, out);
        return false;
    }
    std::string mac;
    SetText(out, PlatformUTF8ToMacRoman(path, mac) ? mac : path);
    return true;
}

bool CPFullPathToFileSpec(const unsigned char* path, FSSpec* spec) {
    if (!path || path[0] == 0) return false;
    FSSpec result;
    if (path[1] == '/') {
        const std::string utf8 = PlatformMacRomanToUTF8(Text(path));
        if (utf8.size() > 1023 || PlatformPathToSpec(utf8, &result) != kNoErr) return false;
    } else {
        // A colon path: its first name is a folder of the root, the others follow.
        FSSpec root;
        if (PlatformPathToSpec("/", &root) != kNoErr) return false;
        std::string relative(Text(path));
        if (relative.front() == ':') {
            std::string cwd;
            if (!PlatformCurrentFolder(&cwd) || PlatformPathToSpec(cwd, &root) != kNoErr) return false;
        }
        if (!ResolveRelative(root, relative, &result)) return false;
    }
    if (!Exists(result)) return false;
    *spec = std::move(result);
    return true;
}

bool CPGetFileName(const FSSpec& spec, unsigned char* name, bool withExtension) {
    CPStrCopy(spec.name, name);
    if (!withExtension) {
        for (int i = name[0]; i >= 1; --i)
            if (name[i] == '.') {
                name[0] = uint8_t(i - 1);
                break;
            }
    }
    return true;
}

bool CPGetFolderURL(const FSSpec& spec, unsigned char* url) {
    return MakeURL(spec, true, url);
}

bool CPGetFileURL(const FSSpec& spec, unsigned char* url) {
    return MakeURL(spec, IsFolderItem(spec), url);
}

bool CPGetSubDirectory(const FSSpec& folder, const unsigned char* name, FSSpec* spec) {
    if (!name) return false;
    FSSpec result;
    if (!ResolveRelative(folder, std::string(Text(name)), &result)) return false;
    const bool exists = Exists(result);
    *spec = std::move(result);
    return exists;
}

bool CPGetSubFile(const FSSpec& folder, const unsigned char* relativePath, FSSpec* spec, uint32_t) {
    if (!relativePath) return false;
    std::string relative(Text(relativePath));
    std::replace(relative.begin(), relative.end(), '\\', ':');
    FSSpec result;
    if (!ResolveRelative(folder, relative, &result)) return false;
    const bool exists = Exists(result);
    *spec = std::move(result);
    return exists;
}

bool CPEqualFileSpec(const FSSpec& a, const FSSpec& b) {
    return PlatformEqualSpecs(a, b);
}

// ---------------------------------------------------------------- tests

bool CPIsFile(const FSSpec& spec) {
    PlatformFInfo info;
    return PlatformGetFInfo(spec, &info) == kNoErr;
}

bool CPIsFolder(const FSSpec& spec) {
    PlatformFInfo info;
    return PlatformGetFInfo(spec, &info) == kFnfErr;
}

bool CPFileIsVisible(const FSSpec& spec) {
    PlatformFInfo info;
    if (PlatformGetFInfo(spec, &info) != kNoErr) return true;
    return (info.fdFlags & kFinderFlagInvisible) == 0;
}

bool CPIsPackage(const FSSpec& spec) {
    uint16_t flags = 0;
    return CPIsFolder(spec) && PlatformGetFinderFlags(spec, &flags) == kNoErr &&
           (flags & kFinderFlagHasBundle);
}

// ---------------------------------------------------------------- operations

bool CPMakeDirectory(const FSSpec& folder, const unsigned char* name, FSSpec* spec) {
    FSSpec sub;
    if (CPGetSubDirectory(folder, name, &sub)) {
        *spec = std::move(sub);
        return true;
    }
    if (sub.name[0] == 0 || PlatformDirCreate(sub) != kNoErr) return false;
    *spec = std::move(sub);
    return true;
}

bool CPMakeDirectory(const FSSpec& spec) {
    return PlatformDirCreate(spec) == kNoErr;
}

bool CPMakeDirectory(const FSSpec& spec, FSSpec* folder) {
    if (int16_t err = PlatformDirCreate(spec)) throw CPException(err);
    *folder = spec;
    return true;
}

bool CPMakePackage(const FSSpec& spec, bool on) {
    if (!IsFolderItem(spec)) return false;
    uint16_t flags = 0;
    if (PlatformGetFinderFlags(spec, &flags) != kNoErr) return false;
    flags = on ? uint16_t(flags | kFinderFlagHasBundle) : uint16_t(flags & ~kFinderFlagHasBundle);
    return PlatformSetFinderFlags(spec, flags) == kNoErr;
}

bool CPDeleteFile(const FSSpec& spec) {
    return PlatformDelete(spec) == kNoErr;
}

bool CPDeleteFolder(const FSSpec& spec) {
    FSSpec item;
    bool isFolder = false;
    int16_t err;
    while ((err = PlatformGetNthFolderItem(spec, 1, &item, &isFolder)) == kNoErr) {
        if (!(isFolder ? CPDeleteFolder(item) : CPDeleteFile(item))) return false;
    }
    return err == kFnfErr && PlatformDelete(spec) == kNoErr;
}

bool CPDeletePackage(const FSSpec& spec) {
    return CPDeleteFolder(spec);
}

bool CPCopyFile(const FSSpec& source, const FSSpec& destFolder, const unsigned char* newName) {
    if (PlatformCopyFile(source, destFolder, newName) != kNoErr) return false;
    FSSpec copy;
    const unsigned char* name = newName && newName[0] ? newName : source.name;
    if (PlatformMakeSpec(PlatformSpecPath(destFolder), name, &copy) == kNoErr)
        PlatformCopyPermissions(source, copy); // a failure here still leaves a good copy
    return true;
}

bool CPCopyFolder(const FSSpec& source, const FSSpec& destFolder, const unsigned char* newName) {
    if (!IsFolderItem(source)) return false;
    const unsigned char* name = newName && newName[0] ? newName : source.name;
    // A copy inside its own source would grow for ever.
    const std::string from = PlatformRealPath(PlatformSpecPath(source));
    const std::string into = PlatformRealPath(PlatformSpecPath(destFolder));
    if (into == from || into.compare(0, from.size() + 1, from + "/") == 0 || from == "/") return false;
    FSSpec copy;
    if (!CPMakeDirectory(destFolder, name, &copy) || !IsFolderItem(copy)) return false;
    FSSpec item;
    bool isFolder = false;
    int16_t err;
    for (short n = 1; (err = PlatformGetNthFolderItem(source, n, &item, &isFolder)) == kNoErr; ++n) {
        if (!(isFolder ? CPCopyFolder(item, copy, item.name) : CPCopyFile(item, copy, item.name)))
            return false;
        if (n == SHRT_MAX) return false;
    }
    return err == kFnfErr;
}

bool CPCopyPackage(const FSSpec& source, const FSSpec& destFolder, const unsigned char* newName) {
    if (!CPCopyFolder(source, destFolder, newName)) return false;
    FSSpec copy;
    const unsigned char* name = newName && newName[0] ? newName : source.name;
    return PlatformMakeSpec(PlatformSpecPath(destFolder), name, &copy) == kNoErr && CPMakePackage(copy, true);
}

bool CPSwapFiles(const FSSpec& a, const FSSpec& b) {
    return PlatformExchangeFiles(a, b) == kNoErr;
}

bool CPMoveFile(const FSSpec& spec, const FSSpec& destFolder) {
    return PlatformCatMove(spec, destFolder) == kNoErr;
}

bool CPGetNthDirectoryItem(const FSSpec& folder, short n, FSSpec* item, bool* isFolder) {
    return PlatformGetNthFolderItem(folder, n, item, isFolder) == kNoErr;
}

bool CPGetDirectory(const FSSpec& spec, FSSpec* folder) {
    return PlatformGetParent(spec, folder) == kNoErr;
}

bool CPOpenFile(const FSSpec& spec, bool print) {
    return print ? PrintFinderItem(spec, false) : OpenFinderItem(spec, false);
}

bool CPShowFile(const FSSpec& spec) {
    return RevealFinderItem(spec, false);
}

bool CPShowFolderContent(const FSSpec& spec) {
    return RevealFinderItem(spec, false);
}

void CPWriteTextFile(const FSSpec& file, std::string_view bytes) {
    CPWriteWholeFile(file, bytes, CPFourCC("ttxt"), CPFourCC("TEXT"));
}

void CPWriteWholeFile(const FSSpec& file, std::string_view bytes, uint32_t creator, uint32_t type) {
    if (const int16_t err = PlatformReplaceFile(PlatformSpecPath(file), bytes, 0644)) throw CPException(err);
    PlatformFInfo info;
    PlatformGetFInfo(file, &info);
    info.fdType = type;
    info.fdCreator = creator;
    if (const int16_t err = PlatformSetFInfo(file, info)) throw CPException(err);
}
