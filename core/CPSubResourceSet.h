// A filtered record set: a live view of the records of another set (its parent) that
// pass a predicate, in the parent's order. It owns no data: reads of members and every
// write go to the parent; the parent's 'RSRC' broadcasts are passed on in the view's
// own terms. The member list is built at the first query after a change.
#pragma once

#include "core/CPResourceSet.h"
#include "core/CPString.h"

#include <cstring>

class CPSubResourceSetFilter {
public:
    virtual ~CPSubResourceSetFilter() = default;
    virtual bool IsConcerned(const unsigned char* name, const void* data, uint32_t size) = 0;
};

#pragma pack(push, 2)
struct CPSubResourceItem {
    int16_t id = 0;
    int16_t parentPosition = 0; // in the parent's order when the list was built
};
#pragma pack(pop)
static_assert(sizeof(CPSubResourceItem) == 4);

class CPSubResourceSetArray : public CPArray_T<CPSubResourceItem> {
public:
    CPSubResourceSetArray(CPResourceSet& parent, CPSubResourceSetFilter& filter)
        : mParent(parent), mFilter(filter) {}

    void BuildArray();
    void CheckArray() {
        if (!mBuilt) BuildArray();
    }
    void UnloadArray() { mBuilt = false; }
    bool IsBuilt() const { return mBuilt; }

    short GetCount();
    // Throw 1 for a non-member.
    short GetResourceIndex(short id);
    short GetNthResource(short n);
    unsigned char* GetNthResource(short n, unsigned char* name);
    short GetResourceID(const unsigned char* name);
    bool ResourceExists(const unsigned char* name);
    bool FindIndex(short parentPosition, short& memberPosition);
    bool FindIndex(short id, short& memberPosition, short* parentPosition);

private:
    CPResourceSet& mParent;
    CPSubResourceSetFilter& mFilter;
    bool mBuilt = false;
};

// The filtered view over any record-set class Base (the plain or the typed set);
// Filter is the predicate interface the derived class implements.
template <class Base, class Filter>
class CPSubResourceSetBase_T : public Base, public Filter, public CPListener {
public:
    template <class Parent>
    explicit CPSubResourceSetBase_T(Parent& parent)
        : Base(parent.GetStorage(), parent.GetType(), parent.GetResourceSize()), mMembers(parent, *this),
          mParent(&parent) {
        parent.AddListener(this, true);
    }

    CPResourceSet* GetParent() const { return mParent; }
    void BuildArray() {
        mMembers.UnloadArray();
        mMembers.BuildArray();
    }

    // The record of the parent passes the predicate.
    virtual bool IsConcerned(short id) {
        const uint32_t size = mParent->GetResourceSize(id);
        std::vector<char> data(size ? size : 1);
        mParent->GetResource(id, data.data(), size);
        Str255 name = {};
        mParent->GetResourceName(id, name);
        return Filter::IsConcerned(name, data.data(), size);
    }
    using Filter::IsConcerned;

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override {
        if (sender != mParent || broadcastClass != kCPResourceSetMessage || code == 0 || code > 11) return;
        auto pass = [this](uint32_t c, void* d) { this->BroadcastMessage(kCPResourceSetMessage, c, d); };
        switch (code) {
        case kCPResourcesReplaced:
        case kCPEndLoading:
            mMembers.UnloadArray();
            pass(code, nullptr);
            break;
        case kCPStartLoading:
            pass(code, nullptr);
            break;
        case kCPResourceAdded:
            if (IsConcerned(*static_cast<short*>(data))) {
                mMembers.UnloadArray();
                pass(kCPResourceAdded, data);
            }
            break;
        case kCPResourceChanged:
        case kCPResourceRenamed: {
            short id = *static_cast<short*>(data);
            // Without the former list the former membership is unknown: the whole
            // view is announced as replaced rather than guessed at.
            if (!mMembers.IsBuilt()) {
                pass(kCPResourcesReplaced, nullptr);
                break;
            }
            short member = 0;
            const bool wasMember = mMembers.FindIndex(id, member, nullptr);
            const bool passes = IsConcerned(id);
            if (wasMember && passes) {
                mMembers.UnloadArray();
                pass(code, &id);
            } else if (passes) {
                mMembers.UnloadArray();
                pass(kCPResourceAdded, &id);
            } else if (wasMember) {
                mMembers.UnloadArray();
                pass(kCPResourceRemoved, &member);
            }
            break;
        }
        case kCPResourceRemoved: {
            if (!mMembers.IsBuilt()) {
                pass(kCPResourcesReplaced, nullptr);
                break;
            }
            short member = 0;
            if (mMembers.FindIndex(*static_cast<short*>(data), member)) {
                mMembers.UnloadArray();
                pass(kCPResourceRemoved, &member);
            }
            break;
        }
        case kCPResourceMoved:
        case kCPResourcesSorted:
            mMembers.UnloadArray();
            pass(kCPResourcesSorted, nullptr);
            break;
        default: // moving brackets
            break;
        }
    }

    // ---- the member list
    using Base::GetResourcesCount;
    short GetResourcesCount() override { return mMembers.GetCount(); }
    bool ResourceExists(short id) override {
        short member = 0;
        return id != 0 && mMembers.FindIndex(id, member, nullptr);
    }
    bool ResourceExists(const unsigned char* name) override { return name && mMembers.ResourceExists(name); }
    short GetResourceID(const unsigned char* name) override { return mMembers.GetResourceID(name); }
    using Base::GetNthResource;
    short GetNthResource(short n, bool) override { return mMembers.GetNthResource(n); }
    unsigned char* GetNthResource(short n, unsigned char* name) override {
        return mMembers.GetNthResource(n, name);
    }
    using Base::GetResourceIndex;
    short GetResourceIndex(short id) override { return mMembers.GetResourceIndex(id); }

    // ---- writes go to the parent, the list built first so that removals can be mapped
    using Base::AddResource;
    void AddResource(short id, unsigned char* name, const void* data, uint32_t size,
                     short* position) override {
        mMembers.CheckArray();
        mParent->AddResource(id, name, data, size, position);
    }
    void AddResource(short id, const CPDataEncoding& encoding, unsigned char* name, const void* data,
                     uint32_t size, short* position) override {
        mMembers.CheckArray();
        mParent->AddResource(id, encoding, name, data, size, position);
    }
    using Base::DuplicateResource;
    void DuplicateResource(short sourceId, short newId, unsigned char* name, const void* data, uint32_t size,
                           short* position) override {
        mMembers.CheckArray();
        mParent->DuplicateResource(sourceId, newId, name, data, size, position);
    }
    void RemoveResource(short id, short parentPosition) override {
        mMembers.CheckArray();
        mParent->RemoveResource(id, parentPosition);
    }
    void RemoveResource(short id) override {
        mMembers.CheckArray();
        mParent->RemoveResource(id);
    }
    bool AddNewResource(short* id, unsigned char* name, short* position) override {
        short created = 0;
        if (!mParent->AddNewResource(&created, name, nullptr)) return false;
        if (id) *id = created;
        if (position) *position = mMembers.GetResourceIndex(created);
        return true;
    }
    bool ModifyResource(short id, unsigned char* name, short* position) override {
        if (!mParent->ModifyResource(id, name, nullptr)) return false;
        if (position) *position = mMembers.GetResourceIndex(id);
        return true;
    }
    bool DuplicateResource(short id, unsigned char* name, bool editFirst, short* newId,
                           short* position) override {
        short created = 0;
        if (!mParent->DuplicateResource(id, name, editFirst, &created, nullptr)) return false;
        if (newId) *newId = created;
        if (position) *position = mMembers.GetResourceIndex(created);
        return true;
    }
    void SetResourceSize(uint32_t size) override {
        Base::SetResourceSize(size);
        mParent->SetResourceSize(size);
    }
    void SetDirty(bool dirty) override {
        Base::SetDirty(dirty);
        mParent->SetDirty(dirty);
    }
    using Base::GetResourceSize;
    uint32_t GetResourceSize() override {
        const uint32_t size = mParent->GetResourceSize();
        Base::SetResourceSize(size);
        return size;
    }
    bool IsDirty() override {
        const bool dirty = mParent->IsDirty();
        Base::SetDirty(dirty);
        return dirty;
    }

    // ---- everything else is the parent's
    // The per-record forms stay callable on the filtered set.
    using CPResourceSet::GetFrom;
    using CPResourceSet::PutTo;
    void GetFrom(CPStream& stream, const CPDataEncoding& encoding) override {
        mParent->GetFrom(stream, encoding);
    }
    void PutTo(CPStream& stream, const CPDataEncoding& encoding) const override {
        mParent->PutTo(stream, encoding);
    }
    uint32_t GetType() override { return mParent->GetType(); }
    CPResourceStorage& GetStorage() override { return mParent->GetStorage(); }
    uint32_t GetSessionRef() override { return mParent->GetSessionRef(); }
    unsigned char* GetResourceSetName(unsigned char* name) override {
        return mParent->GetResourceSetName(name);
    }
    unsigned char* GetUndefinedName(unsigned char* name) override { return mParent->GetUndefinedName(name); }
    short GetUniqueID() override { return mParent->GetUniqueID(); }
    bool HasUniqueNames() override { return mParent->HasUniqueNames(); }
    void MakeUniqueName(unsigned char* name) override { mParent->MakeUniqueName(name); }
    uint32_t GetDefaultSize() override { return mParent->GetDefaultSize(); }
    using Base::GetDefaultResource;
    void GetDefaultResource(short id, void* buffer) override { mParent->GetDefaultResource(id, buffer); }
    void GetDefaultEncoding(CPDataEncoding& encoding) override { mParent->GetDefaultEncoding(encoding); }
    bool CanAddResource() override { return mParent->CanAddResource(); }
    unsigned char* GetNewResourceName(unsigned char* name) override {
        return mParent->GetNewResourceName(name);
    }
    bool CanRemoveResource() override { return mParent->CanRemoveResource(); }
    bool CanRemoveResource(short id) override { return mParent->CanRemoveResource(id); }
    uint32_t GetResourceSize(short id) override { return mParent->GetResourceSize(id); }
    using Base::GetResource;
    void GetResource(short id, void* buffer, uint32_t size) override {
        mParent->GetResource(id, buffer, size);
    }
    void GetResource(short id, CPDataEncoding& encoding, void* buffer, uint32_t size) override {
        mParent->GetResource(id, encoding, buffer, size);
    }
    unsigned char* GetResourceName(short id, unsigned char* name) override {
        return mParent->GetResourceName(id, name);
    }
    bool GetResourceColor(short id, PlatformRGBColor& colour) override {
        return mParent->GetResourceColor(id, colour);
    }
    bool CanChangeResource() override { return mParent->CanChangeResource(); }
    using Base::SetResource;
    void SetResource(short id, const void* data, uint32_t size) override {
        mParent->SetResource(id, data, size);
    }
    void SetResource(short id, const CPDataEncoding& encoding, const void* data, uint32_t size) override {
        mParent->SetResource(id, encoding, data, size);
    }
    void SetResourceName(short id, const unsigned char* name) override { mParent->SetResourceName(id, name); }
    using Base::EncodeResource;
    void EncodeResource(short id, void* data, uint32_t size, const CPDataEncoding& encoding) override {
        mParent->EncodeResource(id, data, size, encoding);
    }
    using Base::DecodeResource;
    void DecodeResource(short id, void* data, uint32_t size, const CPDataEncoding& encoding) override {
        mParent->DecodeResource(id, data, size, encoding);
    }
    void StartLoading() override { mParent->StartLoading(); }
    void EndLoading() override { mParent->EndLoading(); }
    bool CopyResource(short id, CPResourceSet& target) override { return mParent->CopyResource(id, target); }
    using Base::ReadResource;
    bool ReadResource(short id, void* buffer, uint32_t size) override {
        return mParent->ReadResource(id, buffer, size);
    }
    bool ReadResource(const unsigned char* name, short* id, void* buffer, uint32_t size) override {
        return mParent->ReadResource(name, id, buffer, size);
    }
    bool ReadResource(short id, Handle& handle) override { return mParent->ReadResource(id, handle); }
    using Base::WriteResource;
    bool WriteResource(short id, const unsigned char* name, const void* data, uint32_t size) override {
        return mParent->WriteResource(id, name, data, size);
    }
    bool WriteResource(short id, const unsigned char* name, Handle handle) override {
        return mParent->WriteResource(id, name, handle);
    }
    bool LoadArray(short id, CPArray& array) override { return mParent->LoadArray(id, array); }
    bool SaveArray(short id, const unsigned char* name, const CPArray& array) override {
        return mParent->SaveArray(id, name, array);
    }
    bool CanMoveResource() override { return mParent->CanMoveResource(); }
    void StartMovingResources() override { mParent->StartMovingResources(); }
    void EndMovingResources() override { mParent->EndMovingResources(); }
    void MoveResourceTo(short from, short to) override { mParent->MoveResourceTo(from, to); }
    bool CanSortResources() override { return mParent->CanSortResources(); }
    void SortResources() override { mParent->SortResources(); }
    bool IsSorted() override { return mParent->IsSorted(); }
    using Base::CompareResources;
    int32_t CompareResources(const unsigned char* name1, const void* data1, uint32_t size1,
                             const unsigned char* name2, const void* data2, uint32_t size2) override {
        return mParent->CompareResources(name1, data1, size1, name2, data2, size2);
    }
    void EditResources(const unsigned char* title) override { mParent->EditResources(title); }
    bool ChooseResource(const unsigned char* title, short& id, bool flag) override {
        return mParent->ChooseResource(title, id, flag);
    }
    bool ChooseAndEditResource(const unsigned char* title, short& id, bool flag) override {
        return mParent->ChooseAndEditResource(title, id, flag);
    }
    using Base::EditResource;
    bool EditResource(unsigned char* name, void* data, uint32_t size) override {
        return mParent->EditResource(name, data, size);
    }
    bool RenameResource(short id, unsigned char* name) override { return mParent->RenameResource(id, name); }
    short GetResourceImportMode() override { return mParent->GetResourceImportMode(); }
    void SetSubResources(CPResourceSet* set) override { mParent->SetSubResources(set); }
    bool HasSubResources() override { return mParent->HasSubResources(); }
    CPResourceSet* GetSubResources() override { return mParent->GetSubResources(); }
    short GetSubResourcesCount(short id) override { return mParent->GetSubResourcesCount(id); }
    short GetNthSubResource(short id, short n) override { return mParent->GetNthSubResource(id, n); }
    using Base::GetSubResourceIndex;
    bool GetSubResourceIndex(short id, short childId, short& n) override {
        return mParent->GetSubResourceIndex(id, childId, n);
    }
    bool GetSubResourceIndex(short childId, short& line) override {
        return mParent->GetSubResourceIndex(childId, line);
    }
    bool SetSupResourceID(short childId, short parentId) override {
        return mParent->SetSupResourceID(childId, parentId);
    }
    bool GetSupResourceID(short childId, short& parentId) override {
        return mParent->GetSupResourceID(childId, parentId);
    }
    bool GetSupResourceIndex(short childId, short& n) override {
        return mParent->GetSupResourceIndex(childId, n);
    }
    short GetResourcesCount(bool withChildren) override { return mParent->GetResourcesCount(withChildren); }
    short GetNthResource(short line, bool withChildren, bool* isChild) override {
        return mParent->GetNthResource(line, withChildren, isChild);
    }
    short GetResourceIndex(short id, bool withChildren) override {
        return mParent->GetResourceIndex(id, withChildren);
    }

protected:
    CPSubResourceSetArray mMembers;
    CPResourceSet* mParent;
};

class CPSubResourceSet : public CPSubResourceSetBase_T<CPResourceSet, CPSubResourceSetFilter> {
public:
    explicit CPSubResourceSet(CPResourceSet& parent) : CPSubResourceSetBase_T(parent) {}
};
