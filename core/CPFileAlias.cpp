#include "core/CPFileAlias.h"

#include "core/CPException.h"
#include "core/CPFileStream.h"
#include "core/CPQuestions.h"
#include "platform/Aliases.h"
#include "platform/Files.h"
#include "platform/PathQueries.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// A name of at most 63 characters, as the location keeps it.
void SetLocationName(CPFileSpec& spec, const unsigned char* name) {
    const int length = name[0] > 63 ? 63 : name[0];
    spec.name[0] = (unsigned char)length;
    std::memcpy(spec.name + 1, name + 1, size_t(length));
}

CPFileSpec LocationOf(const FSSpec& file) {
    CPFileSpec spec;
    PlatformGetVolumeRef(file, &spec.vRefNum);
    FSSpec folder;
    int32_t dirID = 0;
    if (PlatformPathToSpec(file.folder, &folder) == kNoErr &&
        PlatformGetFolderDirID(folder, &dirID) == kNoErr)
        spec.parID = dirID;
    SetLocationName(spec, file.name);
    return spec;
}

void ReadCreatorAndType(const FSSpec& file, CPAliasResource& record) {
    CPFileStream stream(file);
    record.fileCreator = stream.GetFileCreator();
    record.fileType = stream.GetFileType();
}

// Writes or adds, letting the store's failures through.
void PutRecord(CPResourceSet& set, short id, const unsigned char* name, const void* data, uint32_t size) {
    Str255 wanted;
    std::memcpy(wanted, name, size_t(name[0]) + 1);
    if (set.ResourceExists(id)) {
        set.SetResource(id, data, size);
        Str255 stored = {};
        set.GetResourceName(id, stored);
        if (!CPEqualString(stored, wanted, false)) set.SetResourceName(id, wanted);
    } else {
        set.AddResource(id, wanted, data, size, nullptr);
    }
}

bool ReadAliasData(CPResourceSet& aliases, const CPAliasResource& record, std::string* data) {
    if (!record.hasAlias || !aliases.ResourceExists(record.aliasID)) return false;
    try {
        const uint32_t size = aliases.GetResourceSize(record.aliasID);
        data->assign(size, '\0');
        if (size) aliases.GetResource(record.aliasID, data->data(), size);
        return true;
    } catch (short) {
        return false; // a bare code (a record gone meanwhile) is no alias; the rest goes to the caller
    }
}

// New alias data for the target, stored under the record's alias id (a new one when it
// had none); nothing when the alias service fails.
void StoreNewAlias(CPResourceSet& aliases, CPAliasResource& record, const FSSpec* document,
                   const FSSpec& target) {
    std::string data;
    if (PlatformNewAlias(document, target, &data) != kNoErr) return;
    const short aliasID = record.hasAlias ? record.aliasID : aliases.GetUniqueID();
    PutRecord(aliases, aliasID, target.name, data.data(), uint32_t(data.size()));
    record.hasAlias = 1;
    record.aliasID = aliasID;
}

// An alias's two records as the store holds them: the location record and, when it has
// one, the alias data.
struct StoredAlias {
    explicit StoredAlias(CPResourceStorage& storage)
        : set(storage), aliases(storage, kCPAliasDataType, kCPVariableResourceSize) {}
    // False when the store has no alias of this id.
    bool Read(short id) {
        if (!set.ResourceExists(id)) return false;
        set.GetResource(id, &record);
        hasData = ReadAliasData(aliases, record, &data);
        return true;
    }
    const std::string* Data() const { return hasData ? &data : nullptr; }

    CPAliasResourceSet set;
    CPResourceSet aliases;
    CPAliasResource record;
    std::string data;
    bool hasData = false;
};

// Where the stored location can be checked: the folders the alias data names and the
// document's folder.
std::vector<std::string> StoredLocationFolders(const std::string* aliasData, const FSSpec* document) {
    std::vector<std::string> folders;
    PlatformAliasInfo info;
    if (aliasData && PlatformParseAlias(*aliasData, &info)) {
        if (!info.absolutePath.empty())
            folders.push_back(std::filesystem::path(info.absolutePath).parent_path().string());
        if (document && !info.relativePath.empty())
            folders.push_back((std::filesystem::path(document->folder) / info.relativePath)
                                  .lexically_normal()
                                  .parent_path()
                                  .string());
    }
    if (document) folders.push_back(document->folder);
    return folders;
}

// A folder is the stored one when its volume and id match.
bool FindStoredLocation(const CPAliasResource& record, const std::string* aliasData, const FSSpec* document,
                        FSSpec* found) {
    for (const std::string& path : StoredLocationFolders(aliasData, document)) {
        FSSpec folder, file;
        int32_t dirID = 0;
        int16_t vRefNum = 0;
        if (PlatformPathToSpec(path, &folder) != kNoErr || PlatformGetFolderDirID(folder, &dirID) != kNoErr)
            continue;
        if (PlatformGetVolumeRef(folder, &vRefNum) != kNoErr) continue;
        if (dirID != record.fileSpec.parID || vRefNum != record.fileSpec.vRefNum) continue;
        if (PlatformMakeSpec(path, record.fileSpec.name, &file) != kNoErr) continue;
        if (PlatformKindOfPath(PlatformSpecPath(file)) != PlatformPathKind::File) continue;
        *found = file;
        return true;
    }
    return false;
}

bool IsRegular(const std::string& path) {
    return !path.empty() && PlatformKindOfPath(path) == PlatformPathKind::File;
}

// The alias's relative path taken from the document's folder, when that is not where
// the alias was made for (the document has moved), and the absolute place it was made for.
bool MovedRelativePath(const std::string& aliasData, const FSSpec* document, std::filesystem::path* relative,
                       std::filesystem::path* absolute) {
    PlatformAliasInfo info;
    if (!document || !PlatformParseAlias(aliasData, &info) || info.relativePath.empty()) return false;
    *relative = (std::filesystem::path(document->folder) / info.relativePath).lexically_normal();
    *absolute = std::filesystem::path(info.absolutePath).lexically_normal();
    return *relative != *absolute;
}

// The file at the moved relative path when there is one; passedOver is the old
// absolute place when a file is still there.
bool MovedRelativeTarget(const std::string& aliasData, const FSSpec* document, FSSpec* found,
                         std::string* passedOver) {
    std::filesystem::path relative, absolute;
    if (!MovedRelativePath(aliasData, document, &relative, &absolute) || !IsRegular(relative.string()))
        return false;
    if (PlatformPathToSpec(relative.string(), found) != kNoErr) return false;
    if (passedOver) *passedOver = IsRegular(absolute.string()) ? absolute.string() : std::string();
    return true;
}

} // namespace

void CPAliasResource::Encode(const CPDataEncoding& encoding) {
    CPEncodeString(fileSpec.name, encoding);
    if (fileSpec.name[0] > 63) fileSpec.name[0] = 63;
    if (CPNeedByteSwapping(encoding)) {
        fileSpec.vRefNum = int16_t(__builtin_bswap16(uint16_t(fileSpec.vRefNum)));
        fileSpec.parID = int32_t(__builtin_bswap32(uint32_t(fileSpec.parID)));
        aliasID = int16_t(__builtin_bswap16(uint16_t(aliasID)));
    }
}

void CPAliasResource::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) {
        fileSpec.vRefNum = int16_t(__builtin_bswap16(uint16_t(fileSpec.vRefNum)));
        fileSpec.parID = int32_t(__builtin_bswap32(uint32_t(fileSpec.parID)));
        aliasID = int16_t(__builtin_bswap16(uint16_t(aliasID)));
    }
    // A stored length past the field is damage: keep what the field holds.
    if (fileSpec.name[0] > 63) fileSpec.name[0] = 63;
    CPDecodeString(fileSpec.name, encoding);
    if (fileSpec.name[0] > 63) fileSpec.name[0] = 63;
}

bool CPMakeAliasResource(const FSSpec* document, const FSSpec& target, CPResourceStorage& storage,
                         short* id) {
    CPAliasResourceSet set(storage);
    const short newId = set.GetUniqueID();
    if (id) *id = newId;
    return CPMakeAliasResourceWithID(document, target, storage, newId);
}

bool CPMakeAliasResourceWithID(const FSSpec* document, const FSSpec& target, CPResourceStorage& storage,
                               short id) {
    CPAliasResourceSet set(storage);
    CPResourceSet aliases(storage, kCPAliasDataType, kCPVariableResourceSize);
    CPAliasResource record;
    ReadCreatorAndType(target, record);
    record.fileSpec = LocationOf(target);
    std::string data;
    bool added = false;
    if (PlatformNewAlias(document, target, &data) == kNoErr) {
        const short aliasID = aliases.GetUniqueID();
        PutRecord(aliases, aliasID, target.name, data.data(), uint32_t(data.size()));
        added = true;
        record.hasAlias = 1;
        record.aliasID = aliasID;
    }
    try {
        PutRecord(set, id, target.name, &record, sizeof record);
    } catch (...) {
        // No file record points to the alias data just written: take it back.
        if (added) {
            try {
                aliases.RemoveResource(record.aliasID);
            } catch (...) {
                // Undoing after a failure: the first failure is the one passed on.
            }
        }
        throw;
    }
    return true;
}

bool CPUpdateAliasResource(CPResourceStorage& storage, short id, const FSSpec* document,
                           const FSSpec& target) {
    StoredAlias alias(storage);
    if (!alias.Read(id)) return false;
    CPAliasResource& record = alias.record;
    record.fileSpec = LocationOf(target);
    ReadCreatorAndType(target, record);
    if (alias.hasData) {
        bool changed = false;
        if (PlatformUpdateAlias(document, target, &alias.data, &changed) == kNoErr && changed)
            PutRecord(alias.aliases, record.aliasID, target.name, alias.data.data(), uint32_t(alias.data.size()));
    } else {
        StoreNewAlias(alias.aliases, record, document, target);
    }
    PutRecord(alias.set, id, target.name, &record, sizeof record);
    return true;
}

bool CPResolveAliasResource(CPResourceStorage& storage, short id, bool ask, const unsigned char* prompt,
                            const uint32_t* types, short typeCount, const FSSpec* document, FSSpec* target,
                            std::string* passedOver) {
    if (passedOver) passedOver->clear();
    StoredAlias alias(storage);
    if (!alias.Read(id)) return false;
    CPAliasResourceSet& set = alias.set;
    CPResourceSet& aliases = alias.aliases;
    CPAliasResource& record = alias.record;
    std::string& data = alias.data;
    const bool hasData = alias.hasData;
    FSSpec found;
    bool resolved = false;
    // The file beside the moved document, before the stored location, which may still
    // name the original; the alias follows it (a store that cannot be written, as a
    // read-only look's, keeps the alias as it was).
    if (hasData && MovedRelativeTarget(data, document, &found, passedOver)) {
        try {
            if (PlatformNewAlias(document, found, &data) == kNoErr)
                PutRecord(aliases, record.aliasID, found.name, data.data(), uint32_t(data.size()));
            record.fileSpec = LocationOf(found);
            PutRecord(set, id, found.name, &record, sizeof record);
        } catch (const CPException&) {
            if (ask) throw;
        }
        *target = found;
        return true;
    }
    if (ask && hasData) {
        bool changed = false;
        if (PlatformResolveAlias(document, data, &found, &changed) == kNoErr) {
            resolved = true;
            if (changed && PlatformNewAlias(document, found, &data) == kNoErr)
                PutRecord(aliases, record.aliasID, found.name, data.data(), uint32_t(data.size()));
        }
    }
    if (!resolved) {
        if (FindStoredLocation(record, hasData ? &data : nullptr, document, target)) return true;
        if (!ask) return false;
        const uint32_t storedType = record.fileType;
        const bool ownTypes = types != nullptr;
        if (!CPStandardChooseFile(prompt ? prompt : (const unsigned char*)"", nullptr,
                                  ownTypes ? types : &storedType,
                                  ownTypes ? typeCount : short(storedType ? 1 : -1), false, nullptr, &found))
            return false;
        bool changed = false;
        if (hasData) {
            if (PlatformUpdateAlias(document, found, &data, &changed) == kNoErr && changed)
                PutRecord(aliases, record.aliasID, found.name, data.data(), uint32_t(data.size()));
        } else {
            StoreNewAlias(aliases, record, document, found);
        }
    }
    record.fileSpec = LocationOf(found);
    ReadCreatorAndType(found, record);
    PutRecord(set, id, found.name, &record, sizeof record);
    *target = found;
    return true;
}

namespace {

// The places of CPAliasResourcePlaces from the alias's records as read.
void PlacesOf(const CPAliasResource& record, const std::string* data, const FSSpec* document,
              std::vector<FSSpec>* places) {
    places->clear();
    // The same places, in the same order, as the resolution above looks at.
    FSSpec place;
    std::filesystem::path relative, absolute;
    if (data && MovedRelativePath(*data, document, &relative, &absolute) &&
        PlatformPathToSpec(relative.string(), &place) == kNoErr)
        places->push_back(place);
    for (const std::string& folder : StoredLocationFolders(data, document))
        if (PlatformMakeSpec(folder, record.fileSpec.name, &place) == kNoErr) places->push_back(place);
}

} // namespace

bool CPAliasResourcePlaces(CPResourceStorage& storage, short id, const FSSpec* document,
                           std::vector<FSSpec>* places) {
    places->clear();
    StoredAlias alias(storage);
    if (!alias.Read(id)) return false;
    PlacesOf(alias.record, alias.Data(), document, places);
    return true;
}

bool CPAliasPlacesCache::Places(CPResourceStorage& storage, short id, const FSSpec* document,
                                const std::vector<FSSpec>** places) {
    if (mStorage != &storage) {
        mEntries.clear();
        mStorage = &storage;
    }
    StoredAlias alias(storage);
    if (!alias.Read(id)) {
        mEntries.erase(id);
        return false;
    }
    const CPAliasResource& record = alias.record;
    std::string& data = alias.data;
    const bool hasData = alias.hasData;
    auto [at, added] = mEntries.try_emplace(id);
    Entry& entry = at->second;
    // Whatever the places are worked out from is compared whole, so that any change
    // (a moved file, an updated alias, a moved document) works them out afresh.
    if (added || std::memcmp(&entry.record, &record, sizeof record) != 0 || entry.hasData != hasData ||
        entry.data != data || entry.hasDocument != (document != nullptr) ||
        (document && entry.folder != document->folder)) {
        entry.record = record;
        entry.hasData = hasData;
        entry.data = std::move(data);
        entry.hasDocument = document != nullptr;
        entry.folder = document ? document->folder : std::string();
        PlacesOf(entry.record, entry.hasData ? &entry.data : nullptr, document, &entry.places);
    }
    *places = &entry.places;
    return true;
}

bool CPDeleteAliasResource(CPResourceStorage& storage, short id) {
    CPAliasResourceSet set(storage);
    if (!set.ResourceExists(id)) return false;
    CPAliasResource record;
    set.GetResource(id, &record);
    set.RemoveResource(id);
    CPResourceSet aliases(storage, kCPAliasDataType, kCPVariableResourceSize);
    if (record.hasAlias && aliases.ResourceExists(record.aliasID)) aliases.RemoveResource(record.aliasID);
    return true;
}

bool CPCopyAliasResource(CPResourceStorage& storage, short id, CPAliasCopy* copy) {
    CPAliasResourceSet set(storage);
    if (id == 0 || !set.ResourceExists(id)) return false;
    set.GetResource(id, &copy->record);
    set.GetResourceName(id, copy->name);
    CPResourceSet aliases(storage, kCPAliasDataType, kCPVariableResourceSize);
    copy->data.clear();
    copy->dataName[0] = 0;
    if (ReadAliasData(aliases, copy->record, &copy->data))
        aliases.GetResourceName(copy->record.aliasID, copy->dataName);
    else
        copy->record.hasAlias = 0;
    return true;
}

short CPPutBackAliasResource(CPResourceStorage& storage, short id, const CPAliasCopy& copy) {
    CPAliasResourceSet set(storage);
    CPResourceSet aliases(storage, kCPAliasDataType, kCPVariableResourceSize);
    if (id == 0 || set.ResourceExists(id)) id = set.GetUniqueID();
    CPAliasResource record = copy.record;
    if (record.hasAlias) {
        if (aliases.ResourceExists(record.aliasID)) record.aliasID = aliases.GetUniqueID();
        PutRecord(aliases, record.aliasID, copy.dataName, copy.data.data(), uint32_t(copy.data.size()));
    }
    try {
        PutRecord(set, id, copy.name, &record, sizeof record);
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        if (record.hasAlias) {
            try {
                aliases.RemoveResource(record.aliasID);
            } catch (...) {
                // Undoing after a failure: the first failure is the one passed on.
            }
        }
        throw;
    }
    return id;
}

bool CPAliasResourceIsPresent(CPResourceStorage& storage, short id) {
    CPAliasResourceSet set(storage);
    return set.ResourceExists(id);
}
