// The account's saved search criteria: filters ('FLTR', in name order) grouped under
// named filter groups ('FLTS'), and saved selections ('SEL ', in the user's order).
// Callers see masks only: the two mask sets convert a mask to its stored selection
// on every write and back on every read.
#pragma once

#include "core/CPHandle.h"
#include "records/VUVCompteSetHelpers.h"
#include "records/VUVSelectionMask.h"

// Both mask sets: Base is the sorted or the sortable typed set over the mask.
template <class Base> class VUVCompteMaskSet_T : public Base {
public:
    template <class... IndexArgs>
    VUVCompteMaskSet_T(VUVCompteServices& compte, CPResourceStorage& storage, uint32_t type, bool isSelection,
                       short nameIndex, short newNameIndex, IndexArgs&&... indexArgs)
        : Base(storage, type, indexArgs...), mCompte(&compte), mIsSelection(isSelection),
          mNameIndex(nameIndex), mNewNameIndex(newNameIndex) {}
    // The group's sets convert against the group's tables: no account.
    template <class... IndexArgs>
    VUVCompteMaskSet_T(std::nullptr_t, CPResourceStorage& storage, uint32_t type, bool isSelection,
                       short nameIndex, short newNameIndex, IndexArgs&&... indexArgs)
        : Base(storage, type, indexArgs...), mCompte(nullptr), mIsSelection(isSelection),
          mNameIndex(nameIndex), mNewNameIndex(newNameIndex) {}

    unsigned char* GetResourceSetName(unsigned char* name) override {
        return VUVCopySetText(kVUVCompteTableStrings, mNameIndex, name);
    }
    unsigned char* GetNewResourceName(unsigned char* name) override {
        return VUVCopySetText(kVUVCompteTableStrings, mNewNameIndex, name);
    }

    // Room for a mask, whatever the stored length.
    using CPResourceSet::GetResourceSize;
    uint32_t GetResourceSize(short) override { return sizeof(VUVSelectionMask); }

    // A mask that cannot be converted is not written, and the write fails
    // (CPException kParamErr) so that no caller takes it for stored.
    using CPResourceSet_T<VUVSelectionMask>::SetResource;
    void SetResource(short id, const VUVSelectionMask& mask) override {
        Write(mask, [&](const void* data, uint32_t size) { CPResourceSet::SetResource(id, data, size); });
    }
    using CPResourceSet_T<VUVSelectionMask>::AddResource;
    void AddResource(short id, unsigned char* name, const VUVSelectionMask& mask, short* position) override {
        Write(mask, [&](const void* data, uint32_t size) {
            CPResourceSet::AddResource(id, name, data, size, position);
        });
    }
    using CPResourceSet_T<VUVSelectionMask>::GetResource;
    void GetResource(short id, VUVSelectionMask* mask) override {
        VUVStackResourceSize guard(*this);
        const uint32_t size = CPResourceSet::GetResourceSize(id);
        CPStackHandle selection(CPNewHandle(size));
        CPDataEncoding encoding;
        {
            CPStackHandleLock lock(selection.Get());
            CPResourceSet::GetResource(id, encoding, *selection.Get(), size);
        }
        ConvertSelectionToMask(*mask, selection.Get(), encoding, mCompte);
    }

    // A mask owns its lists, so it never passes as raw bytes: every read makes a new
    // mask and every byte buffer is copied into one (its lists duplicated). A buffer
    // read into keeps the lists it is given, as its owner's.
    using CPResourceSet_T<VUVSelectionMask>::ReadResource;
    bool ReadResource(short id, VUVSelectionMask* mask) override {
        return Read([&] {
            if (id == 0 || !this->ResourceExists(id)) return false;
            GetResource(id, mask);
            return true;
        });
    }
    bool ReadResource(const unsigned char* name, short* id, VUVSelectionMask* mask) override {
        return Read([&] {
            if (!name || !this->ResourceExists(name)) return false;
            const short found = this->GetResourceID(name);
            if (id) *id = found;
            GetResource(found, mask);
            return true;
        });
    }
    void GetDefaultResource(short id, void* buffer) override {
        VUVSelectionMask mask;
        CPResourceSet_T<VUVSelectionMask>::GetDefaultResource(id, &mask);
        mask.MoveToBytes(buffer, sizeof mask);
    }
    void AddResource(short id, unsigned char* name, const void* data, uint32_t size, short* position) override {
        AddResource(id, name, VUVSelectionMask::FromBytes(data, size), position);
    }
    void DuplicateResource(short sourceId, short newId, unsigned char* name, const void* data, uint32_t size,
                           short* position) override {
        VUVSelectionMask mask = VUVSelectionMask::FromBytes(data, size);
        CPResourceSet_T<VUVSelectionMask>::DuplicateResource(sourceId, newId, name, &mask, position);
    }
    using CPResourceSet_T<VUVSelectionMask>::DuplicateResource;
    void GetResource(short id, void* buffer, uint32_t size) override {
        VUVSelectionMask mask;
        GetResource(id, &mask);
        mask.MoveToBytes(buffer, size);
    }
    void SetResource(short id, const void* data, uint32_t size) override {
        SetResource(id, VUVSelectionMask::FromBytes(data, size));
    }
    bool ReadResource(short id, void* buffer, uint32_t size) override {
        VUVSelectionMask mask;
        if (!ReadResource(id, &mask)) return false;
        mask.MoveToBytes(buffer, size);
        return true;
    }
    bool ReadResource(const unsigned char* name, short* id, void* buffer, uint32_t size) override {
        VUVSelectionMask mask;
        if (!ReadResource(name, id, &mask)) return false;
        mask.MoveToBytes(buffer, size);
        return true;
    }
    using CPResourceSet_T<VUVSelectionMask>::WriteResource;
    bool WriteResource(short id, const unsigned char* name, const void* data, uint32_t size) override {
        return WriteResource(id, name, VUVSelectionMask::FromBytes(data, size));
    }
    using CPResourceSet_T<VUVSelectionMask>::CompareResources;
    int32_t CompareResources(const unsigned char* name1, const void* data1, uint32_t size1,
                             const unsigned char* name2, const void* data2, uint32_t size2) override {
        return CompareResources(name1, VUVSelectionMask::FromBytes(data1, size1), name2,
                                VUVSelectionMask::FromBytes(data2, size2));
    }
    bool EditResource(unsigned char* name, void* data, uint32_t size) override {
        VUVSelectionMask mask = VUVSelectionMask::FromBytes(data, size);
        if (!EditResource(name, &mask)) return false;
        mask.MoveToBytes(data, size);
        return true;
    }

    using CPResourceSet_T<VUVSelectionMask>::EditResource;
    bool EditResource(unsigned char* name, VUVSelectionMask* mask) override {
        return VUVCompteSelectionDialog(mCompte, name, *mask, mIsSelection, false, true, false);
    }

    // The stored form is made in the store's encoding by the conversion itself.
    using CPResourceSet_T<VUVSelectionMask>::EncodeResource;
    using CPResourceSet_T<VUVSelectionMask>::DecodeResource;
    void EncodeResource(short, void*, uint32_t, const CPDataEncoding&) override {}
    void DecodeResource(short, void*, uint32_t, const CPDataEncoding&) override {}

protected:
    // A read that fails answers false, as the plain sets' reads do.
    template <class F> static bool Read(F read) {
        try {
            return read();
        } catch (const CPException&) {
            return false;
        } catch (int16_t) {
            return false;
        }
    }
    template <class Store> void Write(const VUVSelectionMask& mask, Store store) {
        CPDataEncoding encoding;
        this->GetStorage().GetEncoding(encoding);
        Handle converted = nullptr;
        if (!ConvertMaskToSelection(mask, converted, encoding, mCompte)) throw CPException(kParamErr);
        CPStackHandle selection(converted);
        VUVStackResourceSize guard(*this);
        CPStackHandleLock lock(selection.Get());
        store(*selection.Get(), uint32_t(CPGetHandleSize(selection.Get())));
    }

    VUVCompteServices* mCompte;
    bool mIsSelection;
    short mNameIndex, mNewNameIndex;
};

class VUVCompteFiltersSet : public VUVCompteMaskSet_T<CPSortedResourceSet_T<VUVSelectionMask>> {
public:
    VUVCompteFiltersSet(VUVCompteServices& compte, CPResourceStorage& storage);
};

class VUVCompteSelectionsSet : public VUVCompteMaskSet_T<CPSortableResourceSet_T<VUVSelectionMask>> {
public:
    VUVCompteSelectionsSet(VUVCompteServices& compte, CPResourceStorage& storage);
};

// Filter groups: names only, each with its filters under it; id 0 stands for the
// filters of no group.
class VUVCompteFiltersSetsSet : public CPHierarchicResourceSet {
public:
    VUVCompteFiltersSetsSet(VUVCompteServices& compte, CPResourceStorage& storage,
                            VUVCompteFiltersSet& filters);

    unsigned char* GetResourceSetName(unsigned char* name) override;
    unsigned char* GetNewResourceName(unsigned char* name) override;
    unsigned char* GetUndefinedName(unsigned char* name) override;
    unsigned char* GetResourceName(short id, unsigned char* name) override;
    using CPResourceSet::CanRemoveResource;
    bool CanRemoveResource(short id) override { return id != 0; }
    // Asks for the name alone; the data are not touched.
    bool EditResource(unsigned char* name, void* data, uint32_t size) override;
};
