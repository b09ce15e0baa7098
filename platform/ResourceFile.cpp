#include "platform/ResourceFile.h"
#include "platform/FileCalls.h"

#include "platform/GrafPort.h"
#include "platform/ResourceFork.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <set>
#include <unistd.h>
#include <vector>

namespace {

using Key = std::pair<uint32_t, int16_t>;

struct ResFile {
    int16_t refNum = 0;
    FSSpec spec;
    std::string path;
    int lockFd = -1; // data file held open for the fork's in-use lock
    bool writable = false;
    bool dirty = false;
    PlatformResourceFork fork;
    std::map<Key, Handle> handles;
    std::set<Key> changed;

    // The application's file is never closed: what it loaded goes with it at exit.
    ~ResFile() {
        for (auto& [key, h] : handles)
            PlatformDisposeHandle(h);
    }
};

int16_t sResError = kNoErr;
std::vector<std::unique_ptr<ResFile>> sChain; // in opening order
std::unique_ptr<ResFile> sAppFile;
std::map<Handle, std::pair<ResFile*, Key>> sOwners;

int16_t SetError(int16_t err) {
    sResError = err;
    return err;
}

ResFile* AppFile() {
    if (!sAppFile) {
        sAppFile = std::make_unique<ResFile>();
        sAppFile->fork = PlatformAppResources();
    }
    return sAppFile.get();
}

ResFile* FindFile(int16_t refNum) {
    if (refNum == 0) return AppFile();
    for (auto& f : sChain)
        if (f->refNum == refNum) return f.get();
    return nullptr;
}

ResFile* CurrentFile() {
    ResFile* f = FindFile(PlatformCurResFile());
    if (!f) SetError(kResFNotFound);
    return f;
}

Handle LoadHandle(ResFile* file, const PlatformResource& res) {
    const Key key{res.type, res.id};
    if (auto it = file->handles.find(key); it != file->handles.end()) return it->second;
    Handle h = PlatformNewHandle(res.data.size());
    if (!h) {
        SetError(kMemFullErr);
        return nullptr;
    }
    if (!res.data.empty()) std::memcpy(*h, res.data.data(), res.data.size());
    file->handles[key] = h;
    sOwners[h] = {file, key};
    return h;
}

// The resource for a handle: null (with resNotFound) when it is not one.
PlatformResource* ResourceOf(Handle h, ResFile** file) {
    auto it = sOwners.find(h);
    if (it == sOwners.end()) {
        SetError(kResNotFound);
        return nullptr;
    }
    *file = it->second.first;
    PlatformResource* res = (*file)->fork.Find(it->second.second.first, it->second.second.second);
    if (!res) SetError(kResNotFound);
    return res;
}

// The same for a change: null (kWrPermErr) when its file is read only.
PlatformResource* WritableResourceOf(Handle h, ResFile** file) {
    PlatformResource* res = ResourceOf(h, file);
    if (res && !(*file)->writable) {
        SetError(kWrPermErr);
        return nullptr;
    }
    return res;
}

int16_t WriteBack(ResFile* file) {
    if (!file->dirty && file->changed.empty()) return kNoErr;
    if (!file->writable) return kWrPermErr;
    for (const Key& key : file->changed) {
        PlatformResource* res = file->fork.Find(key.first, key.second);
        auto it = file->handles.find(key);
        if (res && it != file->handles.end()) {
            const size_t size = PlatformGetHandleSize(it->second);
            res->data.assign(size ? *it->second : "", size);
        }
    }
    if (int16_t err = PlatformWriteOwnResourceForkBytes(file->spec, file->fork.Serialize(), file->lockFd))
        return err;
    file->changed.clear();
    file->dirty = false;
    return kNoErr;
}

bool IdTaken(const ResFile* file, uint32_t type, int16_t id) {
    return file->fork.Find(type, id) != nullptr;
}

} // namespace

int16_t PlatformResError() {
    return sResError;
}

void PlatformCreateResFile(const FSSpec& spec) {
    PlatformItemInfo info;
    int16_t err = PlatformGetItemInfo(spec, &info);
    if (err == kFnfErr) {
        err = PlatformCreate(spec, 0, 0);
        if (!err) err = PlatformGetItemInfo(spec, &info);
    }
    if (err) {
        SetError(err);
        return;
    }
    if (info.isFolder) {
        SetError(kNotAFileErr);
        return;
    }
    if (info.resourceLength > 0) {
        SetError(kDupFNErr); // the fork is there already
        return;
    }
    SetError(PlatformWriteResourceForkBytes(spec, PlatformResourceFork().Serialize()));
}

int16_t PlatformOpenResFile(const FSSpec& spec, int8_t permission) {
    const std::string path = PlatformSpecPath(spec);
    for (auto& f : sChain) {
        if (f->path == path) {
            PlatformUseResFile(f->refNum);
            SetError(kNoErr);
            return f->refNum;
        }
    }
    std::string bytes;
    if (int16_t err = PlatformReadResourceForkBytes(spec, &bytes)) {
        SetError(err);
        return -1;
    }
    if (bytes.empty()) {
        SetError(kEofErr);
        return -1;
    }
    auto file = std::make_unique<ResFile>();
    int16_t err = kNoErr;
    if (!PlatformResourceFork::Parse(bytes, file->fork, err)) {
        SetError(err ? err : int16_t(kMapReadErr));
        return -1;
    }
    if (permission != kPlatformRdPerm) {
        const int fd = PlatformSysOpen(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0 && PlatformLockFork(fd, true)) {
            file->lockFd = fd;
            file->writable = true;
        } else {
            if (fd >= 0) PlatformSysClose(fd);
            if (permission != kPlatformCurPerm) {
                SetError(fd >= 0 ? int16_t(kPermErr) : int16_t(kAfpAccessDenied));
                return -1;
            }
        }
    }
    file->refNum = PlatformAllocateFileRefNum();
    if (file->refNum == 0) {
        if (file->lockFd >= 0) PlatformSysClose(file->lockFd);
        SetError(kTmfoErr);
        return -1;
    }
    file->spec = spec;
    file->path = path;
    const int16_t ref = file->refNum;
    sChain.push_back(std::move(file));
    PlatformUseResFile(ref);
    SetError(kNoErr);
    return ref;
}

void PlatformUpdateResFile(int16_t refNum) {
    ResFile* file = refNum == 0 ? nullptr : FindFile(refNum);
    if (!file) {
        SetError(kResFNotFound);
        return;
    }
    SetError(WriteBack(file));
}

void PlatformCloseResFile(int16_t refNum) {
    auto it = std::find_if(sChain.begin(), sChain.end(), [&](const auto& f) { return f->refNum == refNum; });
    if (it == sChain.end()) {
        SetError(kResFNotFound);
        return;
    }
    ResFile* file = it->get();
    const int16_t err = file->writable ? WriteBack(file) : int16_t(kNoErr);
    for (auto& [key, h] : file->handles) {
        sOwners.erase(h);
        PlatformDisposeHandle(h);
    }
    file->handles.clear();
    if (file->lockFd >= 0) PlatformSysClose(file->lockFd);
    PlatformReleaseFileRefNum(refNum);
    sChain.erase(it);
    if (PlatformCurResFile() == refNum) PlatformUseResFile(sChain.empty() ? 0 : sChain.back()->refNum);
    SetError(err);
}

Handle PlatformGet1Resource(uint32_t type, int16_t id) {
    ResFile* file = CurrentFile();
    if (!file) return nullptr;
    const PlatformResource* res = file->fork.Find(type, id);
    if (!res) {
        SetError(kResNotFound);
        return nullptr;
    }
    SetError(kNoErr);
    return LoadHandle(file, *res);
}

Handle PlatformGet1IndResource(uint32_t type, int16_t index) {
    ResFile* file = CurrentFile();
    if (!file) return nullptr;
    int16_t n = 0;
    for (const PlatformResource& res : file->fork.resources) {
        if (res.type == type && ++n == index) {
            SetError(kNoErr);
            return LoadHandle(file, res);
        }
    }
    SetError(kResNotFound);
    return nullptr;
}

Handle PlatformGet1NamedResource(uint32_t type, const unsigned char* name) {
    ResFile* file = CurrentFile();
    if (!file || !name) return nullptr;
    const PlatformResource* res =
        file->fork.FindNamed(type, std::string_view(reinterpret_cast<const char*>(name + 1), name[0]));
    if (!res) {
        SetError(kResNotFound);
        return nullptr;
    }
    SetError(kNoErr);
    return LoadHandle(file, *res);
}

int16_t PlatformCount1Resources(uint32_t type) {
    ResFile* file = CurrentFile();
    if (!file) return 0;
    SetError(kNoErr);
    return int16_t(std::min<size_t>(
        32767, size_t(std::count_if(file->fork.resources.begin(), file->fork.resources.end(),
                                    [&](const PlatformResource& r) { return r.type == type; }))));
}

int16_t PlatformUnique1ID(uint32_t type) {
    ResFile* file = CurrentFile();
    if (!file) return 0;
    SetError(kNoErr);
    for (int id = 128; id <= 32767; ++id)
        if (!IdTaken(file, type, int16_t(id))) return int16_t(id);
    for (int id = 1; id < 128; ++id)
        if (!IdTaken(file, type, int16_t(id))) return int16_t(id);
    for (int id = -32768; id < 0; ++id)
        if (!IdTaken(file, type, int16_t(id))) return int16_t(id);
    SetError(kAddResFailed);
    return 0;
}

Handle PlatformGetResource(uint32_t type, int16_t id) {
    const int16_t current = PlatformCurResFile();
    auto it =
        std::find_if(sChain.rbegin(), sChain.rend(), [&](const auto& f) { return f->refNum == current; });
    for (; it != sChain.rend(); ++it) {
        if (const PlatformResource* res = (*it)->fork.Find(type, id)) {
            SetError(kNoErr);
            return LoadHandle(it->get(), *res);
        }
    }
    if (const PlatformResource* res = AppFile()->fork.Find(type, id)) {
        SetError(kNoErr);
        return LoadHandle(AppFile(), *res);
    }
    SetError(kResNotFound);
    return nullptr;
}

bool PlatformGetResourceNameByID(uint32_t type, int16_t id, bool oneDeep, unsigned char* name) {
    auto found = [&](const PlatformResource* res) {
        const size_t n = std::min<size_t>(255, res->name.size());
        name[0] = uint8_t(res->hasName ? n : 0);
        if (res->hasName) std::memcpy(name + 1, res->name.data(), n);
        SetError(kNoErr);
        return true;
    };
    const int16_t current = PlatformCurResFile();
    if (oneDeep) {
        ResFile* file = CurrentFile();
        if (!file) return false;
        if (const PlatformResource* res = file->fork.Find(type, id)) return found(res);
        SetError(kResNotFound);
        return false;
    }
    auto it =
        std::find_if(sChain.rbegin(), sChain.rend(), [&](const auto& f) { return f->refNum == current; });
    for (; it != sChain.rend(); ++it)
        if (const PlatformResource* res = (*it)->fork.Find(type, id)) return found(res);
    if (const PlatformResource* res = AppFile()->fork.Find(type, id)) return found(res);
    SetError(kResNotFound);
    return false;
}

void PlatformAddResource(Handle data, uint32_t type, int16_t id, const unsigned char* name) {
    ResFile* file = CurrentFile();
    if (!file) return;
    if (!data || sOwners.count(data) || IdTaken(file, type, id)) {
        SetError(kAddResFailed);
        return;
    }
    if (!file->writable) {
        SetError(kWrPermErr);
        return;
    }
    PlatformResource res;
    res.type = type;
    res.id = id;
    if (name) {
        res.hasName = true;
        res.name.assign(reinterpret_cast<const char*>(name + 1), name[0]);
    }
    file->fork.Put(res);
    const Key key{type, id};
    file->handles[key] = data;
    file->changed.insert(key);
    file->dirty = true;
    sOwners[data] = {file, key};
    SetError(kNoErr);
}

void PlatformRemoveResource(Handle resource) {
    ResFile* file = nullptr;
    PlatformResource* res = ResourceOf(resource, &file);
    if (!res) {
        SetError(kRmvResFailed);
        return;
    }
    if (!file->writable) {
        SetError(kWrPermErr);
        return;
    }
    const Key key{res->type, res->id};
    file->fork.Remove(key.first, key.second);
    file->handles.erase(key);
    file->changed.erase(key);
    file->dirty = true;
    sOwners.erase(resource);
    SetError(kNoErr);
}

void PlatformGetResInfo(Handle resource, int16_t* id, uint32_t* type, unsigned char* name) {
    ResFile* file = nullptr;
    const PlatformResource* res = ResourceOf(resource, &file);
    if (!res) return;
    if (id) *id = res->id;
    if (type) *type = res->type;
    if (name) {
        const size_t n = res->hasName ? std::min<size_t>(255, res->name.size()) : 0;
        name[0] = uint8_t(n);
        std::memcpy(name + 1, res->name.data(), n);
    }
    SetError(kNoErr);
}

void PlatformSetResInfo(Handle resource, int16_t id, const unsigned char* name) {
    ResFile* file = nullptr;
    PlatformResource* res = WritableResourceOf(resource, &file);
    if (!res) return;
    const Key oldKey{res->type, res->id}, newKey{res->type, id};
    if (oldKey != newKey && IdTaken(file, res->type, id)) {
        SetError(kAddResFailed);
        return;
    }
    res->id = id;
    if (name) {
        res->hasName = true;
        res->name.assign(reinterpret_cast<const char*>(name + 1), name[0]);
    }
    if (oldKey != newKey) {
        file->handles.erase(oldKey);
        file->handles[newKey] = resource;
        if (file->changed.erase(oldKey)) file->changed.insert(newKey);
        sOwners[resource] = {file, newKey};
    }
    file->dirty = true;
    SetError(kNoErr);
}

void PlatformChangedResource(Handle resource) {
    ResFile* file = nullptr;
    PlatformResource* res = WritableResourceOf(resource, &file);
    if (!res) return;
    file->changed.insert(Key{res->type, res->id});
    SetError(kNoErr);
}

void PlatformWriteResource(Handle resource) {
    ResFile* file = nullptr;
    PlatformResource* res = ResourceOf(resource, &file);
    if (!res) return;
    if (!file->changed.count(Key{res->type, res->id})) {
        SetError(kNoErr);
        return;
    }
    SetError(WriteBack(file));
}

void PlatformReleaseResource(Handle resource) {
    ResFile* file = nullptr;
    PlatformResource* res = ResourceOf(resource, &file);
    if (!res) return;
    const Key key{res->type, res->id};
    if (file->changed.count(key)) {
        SetError(kResAttrErr); // its changes would be lost
        return;
    }
    file->handles.erase(key);
    sOwners.erase(resource);
    PlatformDisposeHandle(resource);
    SetError(kNoErr);
}

void PlatformDetachResource(Handle resource) {
    ResFile* file = nullptr;
    PlatformResource* res = ResourceOf(resource, &file);
    if (!res) return;
    const Key key{res->type, res->id};
    if (file->changed.count(key)) {
        SetError(kResAttrErr);
        return;
    }
    file->handles.erase(key);
    sOwners.erase(resource);
    SetError(kNoErr);
}

int16_t PlatformHomeResFile(Handle resource) {
    auto it = sOwners.find(resource);
    if (it == sOwners.end()) {
        SetError(kResNotFound);
        return -1;
    }
    SetError(kNoErr);
    return it->second.first->refNum;
}
