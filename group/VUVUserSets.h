// The record sets of a group file that the group itself reads and writes: the list
// of accounts, the cache of their scheduled events, the currencies and the 32
// named colours kept in the main settings record.
#pragma once

#include "core/CPArray.h"
#include "core/CPResourceIndex.h"
#include "platform/GrafPort.h"
#include "records/UserCompte.h"
#include "records/VUVEncodedSet_T.h"
#include "records/VUVProUserPrefs.h"

#include <functional>

constexpr uint32_t kVUVUserComptesType = CPFourCC("CPTE");
class VUVUserPreferences;

constexpr uint32_t kVUVUserComptesEventsType = CPFourCC("CEVT");
constexpr uint32_t kVUVUserDevisesType = CPFourCC("DEVI");
constexpr uint32_t kVUVUserColorsType = CPFourCC("COLO");

constexpr uint32_t kVUVUserPreferencesType = CPFourCC("PREF");

// 'PREF': the group's settings records, converted by id as the account's are.
class VUVUserPreferencesSet : public CPResourceSet {
public:
    explicit VUVUserPreferencesSet(CPResourceStorage& storage)
        : CPResourceSet(storage, kVUVUserPreferencesType, kCPVariableResourceSize) {}
    bool HasUniqueNames() override { return false; }
    void GetResource(short id, void* buffer, uint32_t size) override;
    using CPResourceSet::GetResource;
    void EncodeResource(short id, void* data, uint32_t size, const CPDataEncoding& encoding) override;
    void DecodeResource(short id, void* data, uint32_t size, const CPDataEncoding& encoding) override;
};

constexpr uint32_t kVUVUserResIndexesType = CPFourCC("HIER");

// 'HIER': the saved orders and trees of the sortable and hierarchic sets, each
// under its set's sort-index id.
class VUVUserResIndexesSet : public CPResourceSet {
public:
    explicit VUVUserResIndexesSet(CPResourceStorage& storage)
        : CPResourceSet(storage, kVUVUserResIndexesType, kCPVariableResourceSize) {}
    bool HasUniqueNames() override { return false; }
};

// 'CPTE': one record per account of the list, in list order.
class VUVUserComptesSet : public VUVEncodedSet_T<CPHierResourceSet_T<UserCompte>, UserCompte> {
public:
    // The list is a tree saved under its sort-index id in the index set. group: the
    // group whose file the entries' aliases are relative to.
    VUVUserComptesSet(CPResourceStorage& storage, CPResourceSet& indexes, short indexId,
                      VUVUserPreferences* group = nullptr)
        : VUVEncodedSet_T<CPHierResourceSet_T<UserCompte>, UserCompte>(storage, kVUVUserComptesType, indexes,
                                                                       indexId),
          mGroup(group) {}
    unsigned char* GetResourceSetName(unsigned char* name) override;
    unsigned char* GetNewResourceName(unsigned char* name) override;
    // The entry's dialog: its account file found through its alias, or chosen, and its
    // flags; the name becomes the file's.
    using VUVEncodedSet_T<CPHierResourceSet_T<UserCompte>, UserCompte>::EditResource;
    bool EditResource(unsigned char* name, UserCompte* record) override;

private:
    VUVUserPreferences* mGroup;
};

// 'CEVT': per account, a header and its scheduled events, under the account's id.
// The records have no fixed size.
// Follows the accounts set: a record whose account left the list goes at the
// accounts set's next broadcast.
class VUVUserComptesEventsSet : public CPResourceSet, public CPListener {
public:
    explicit VUVUserComptesEventsSet(CPResourceStorage& storage, CPResourceSet* comptes = nullptr);

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // Removes the records of accounts that are no longer in the list.
    void Check();

    // Header and items as one record, converted to the store's encoding.
    void WriteResource(short id, const unsigned char* name, const VUVUserEcheancierHeader& header,
                       const CPArray_T<VUVUserEcheancierItem>& items);
    // false when the record is missing or damaged (its size is no header plus whole items).
    bool ReadResource(short id, VUVUserEcheancierHeader& header, CPArray_T<VUVUserEcheancierItem>& items);
    using CPResourceSet::ReadResource;
    using CPResourceSet::WriteResource;
    // The header and every whole item; a trailing part item is left as it is.
    void EncodeResource(short id, void* data, uint32_t size, const CPDataEncoding& encoding) override;
    void DecodeResource(short id, void* data, uint32_t size, const CPDataEncoding& encoding) override;
    bool HasUniqueNames() override { return false; }

private:
    CPResourceSet* mComptes;
};

// 'PBDG': the budget posts, each a header and its amounts by month, with the
// categories placed under them; id 0 is the root, for categories under no post.
class VUVUserPostesSet : public CPResourceSetArray_T<Poste, BudgetItem>, public CPHierarchicResourceIndex {
public:
    VUVUserPostesSet(VUVUserPreferences& group, CPResourceStorage& storage, CPResourceSet& indexes, short indexId);
    using CPResourceSetArray_T<Poste, BudgetItem>::GetIndex;
    using CPHierarchicResourceIndex::GetIndex;
    using CPResourceSetArray_T<Poste, BudgetItem>::CanRemoveResource;
    using CPResourceSetArray_T<Poste, BudgetItem>::GetResourceName;
    using CPResourceSetArray_T<Poste, BudgetItem>::EditResource;

    unsigned char* GetResourceSetName(unsigned char* name) override;
    unsigned char* GetNewResourceName(unsigned char* name) override;
    bool CanRemoveResource(short id) override { return id != 0; }
    unsigned char* GetResourceName(short id, unsigned char* name) override;
    bool GetResourceColor(short id, PlatformRGBColor& colour) override;
    // The post dialog, at the group's place for list dialogs.
    bool EditResource(unsigned char* name, Poste* record) override;
    void EncodeResource(short, Poste* header, const CPDataEncoding& encoding) override { header->Encode(encoding); }
    void DecodeResource(short, Poste* header, const CPDataEncoding& encoding) override { header->Decode(encoding); }
    void EncodeItem(short, BudgetItem* item, const CPDataEncoding& encoding) override { item->Encode(encoding); }
    void DecodeItem(short, BudgetItem* item, const CPDataEncoding& encoding) override { item->Decode(encoding); }
    using CPResourceSetArray_T<Poste, BudgetItem>::EncodeResource;
    using CPResourceSetArray_T<Poste, BudgetItem>::DecodeResource;
    using CPHierarchicResourceIndex::EncodeItem;
    using CPHierarchicResourceIndex::DecodeItem;

    // Every post's monthly amount passed through change() and written back (a copy in
    // another currency, a conversion to the euro).
    void ChangeEachAmount(const std::function<double(double)>& change);

private:
    VUVUserPreferences& mGroup;
};

// 'PBDX': extra data of each post by month, under the post's id and name; follows
// the posts set's renamings and removals.
class VUVUserPostesExtraSet : public CPResourceSetArray_T<PosteExtra, PosteExtraItem>, public CPListener {
public:
    VUVUserPostesExtraSet(CPResourceStorage& storage, VUVUserPostesSet& postes);

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // Renames each record to its post's name; removes those whose post is gone.
    void CheckResources();

    void EncodeResource(short, PosteExtra* header, const CPDataEncoding& encoding) override {
        header->Encode(encoding);
    }
    void DecodeResource(short, PosteExtra* header, const CPDataEncoding& encoding) override {
        header->Decode(encoding);
    }
    void EncodeItem(short, PosteExtraItem* item, const CPDataEncoding& encoding) override {
        item->Encode(encoding);
    }
    void DecodeItem(short, PosteExtraItem* item, const CPDataEncoding& encoding) override {
        item->Decode(encoding);
    }
    using CPResourceSetArray_T<PosteExtra, PosteExtraItem>::EncodeResource;
    using CPResourceSetArray_T<PosteExtra, PosteExtraItem>::DecodeResource;

private:
    VUVUserPostesSet& mPostes;
};

// 'FLTS': named sets of the saved filters, the filters under them; id 0 is the root,
// for filters in no set.
class VUVUserFiltersSetsSet : public CPHierarchicResourceSet {
public:
    VUVUserFiltersSetsSet(CPResourceStorage& storage, CPResourceSet& indexes, short indexId)
        : CPHierarchicResourceSet(storage, CPFourCC("FLTS"), indexes, indexId, kCPVariableResourceSize) {}
    using CPHierarchicResourceSet::CanRemoveResource;
    using CPHierarchicResourceSet::GetResourceName;
    unsigned char* GetResourceSetName(unsigned char* name) override;
    unsigned char* GetUndefinedName(unsigned char* name) override;
    unsigned char* GetNewResourceName(unsigned char* name) override;
    bool CanRemoveResource(short id) override { return id != 0; }
    unsigned char* GetResourceName(short id, unsigned char* name) override;
    // A filter set is its name alone, asked under the set's name.
    bool EditResource(unsigned char* name, void* data, uint32_t size) override;
};

// 'DEVI': the currencies; the record name is the currency code, record 1 the
// group's reference currency.
class VUVUserDevisesSet : public VUVEncodedSortableSet_T<Devise> {
public:
    // In the user's order, saved under its sort-index id in the index set.
    VUVUserDevisesSet(CPResourceStorage& storage, CPResourceSet& indexes, short indexId)
        : VUVEncodedSortableSet_T<Devise>(storage, kVUVUserDevisesType, indexes, indexId) {}
    using VUVEncodedSortableSet_T<Devise>::CanRemoveResource;
    // The reference currency stays.
    bool CanRemoveResource(short id) override { return id != 1; }
    unsigned char* GetResourceSetName(unsigned char* name) override;
    unsigned char* GetNewResourceName(unsigned char* name) override;
    // The reference currency shows in red; the others have no colour.
    bool GetResourceColor(short id, PlatformRGBColor& colour) override;
    // The currency dialog, with the open group's thousands setting.
    using VUVEncodedSortableSet_T<Devise>::EditResource;
    bool EditResource(unsigned char* name, Devise* record) override;
};

// The currencies as the list shows them: every record, named "code (name)" with a
// mark for the legacy euro-zone currencies and the reference; the reference in red,
// the legacy euro-zone currencies in blue.
class VUVDevisesCustomResourceSet : public CPSubResourceSet_T<Devise> {
public:
    explicit VUVDevisesCustomResourceSet(VUVUserDevisesSet& devises) : CPSubResourceSet_T<Devise>(devises) {}
    using CPSubResourceSet_T<Devise>::IsConcerned;
    bool IsConcerned(const unsigned char*, Devise&) override { return true; }
    unsigned char* GetResourceName(short id, unsigned char* name) override;
    bool GetResourceColor(short id, PlatformRGBColor& colour) override;
};

// The 32 colours of the main settings record as a set and its own store: ids 0 to
// 31, the n-th record has id n - 1, none added or removed. The records stay in
// memory form (the main record is converted as a whole by the file layer).
class VUVUserColorsSet : public CPResourceStorage, public CPResourceSet_T<CPRGBColor> {
public:
    explicit VUVUserColorsSet(VUVProUserPrefs& prefs);

    // ---- the store
    void GetEncoding(CPDataEncoding& encoding) override;
    CP_RESOURCE_STORAGE_RECORD_OPERATIONS;

    // ---- the set
    unsigned char* GetResourceSetName(unsigned char* name) override;
    bool CanAddResource() override { return false; }
    bool CanRemoveResource() override { return false; }
    bool CanRemoveResource(short) override { return false; }
    bool CanMoveResource() override { return false; }
    void GetDefaultResource(short, CPRGBColor* colour) override { *colour = CPRGBColor(); }
    bool GetResourceColor(short id, PlatformRGBColor& colour) override;
    // The entry's colour asked with the colour picker under its name; with the option
    // key held, its name asked instead (the colour kept). false when cancelled.
    bool EditResource(unsigned char* name, CPRGBColor* colour) override;
    // Imported colours match by name (0) when the user says so, else by position (1).
    short GetResourceImportMode() override;
    // The three components, swapped for the other byte order.
    void EncodeResource(short, CPRGBColor* colour, const CPDataEncoding& encoding) override;
    void DecodeResource(short, CPRGBColor* colour, const CPDataEncoding& encoding) override;
    // Ids count from 0 here.
    bool ResourceExists(short id) override;
    using CPResourceSet_T<CPRGBColor>::GetResourcesCount;
    using CPResourceSet_T<CPRGBColor>::ResourceExists;
    using CPResourceSet_T<CPRGBColor>::GetResource;
    using CPResourceSet_T<CPRGBColor>::SetResource;
    using CPResourceSet_T<CPRGBColor>::AddResource;
    using CPResourceSet_T<CPRGBColor>::RemoveResource;
    using CPResourceSet_T<CPRGBColor>::GetResourceName;
    using CPResourceSet_T<CPRGBColor>::GetResourceID;
    using CPResourceSet_T<CPRGBColor>::GetResourceSize;
    using CPResourceSet_T<CPRGBColor>::GetNthResource;
    using CPResourceSet_T<CPRGBColor>::GetUniqueID;
    using CPResourceSet_T<CPRGBColor>::SetResourceName;
    using CPResourceSet_T<CPRGBColor>::GetDefaultResource;
    using CPResourceSet_T<CPRGBColor>::EditResource;
    using CPResourceSet_T<CPRGBColor>::EncodeResource;
    using CPResourceSet_T<CPRGBColor>::DecodeResource;

private:
    UserColorItem& Item(short id);
    VUVProUserPrefs& mPrefs;
};
