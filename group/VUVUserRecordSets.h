// The record sets of a group over its record store, made in the order the group file
// opens them and deleted in the reverse order (the saved indexes last, since the
// sortable sets write their order there when they go). Both the file layer and the
// in-memory test group build their sets here so that types and index ids agree.
#pragma once

#include "core/CPResourceSet_T.h"
#include "core/CPString.h"
#include "group/VUVUserSets.h"
#include "records/Categorie.h"
#include "records/Mode.h"
#include "records/VUVFilterSets.h"
#include "records/VUVCompteDisplaySets.h"

#include "platform/GrafPort.h"

#include <memory>
#include <vector>

// Sort-index ids of the group's sets in its index set ('HIER'); part of the file format.
enum : short {
    kVUVUserComptesIndexId = 1000,
    kVUVUserCategoriesIndexId = 1001,
    kVUVUserModesIndexId = 1002,
    kVUVUserPostesIndexId = 1003,
    kVUVUserTVAsIndexId = 1004,
    kVUVUserDevisesIndexId = 1005,
    kVUVUserSelectionsIndexId = 1012,
    kVUVUserDicoIndexId = 1013,
    kVUVUserFiltersSetsIndexId = 1015,
    kVUVUserTiersIndexId = 1016,
    kVUVUserDeclarationsTVAIndexId = 1017,
    kVUVUserAffairesIndexId = 1018,
    kVUVUserArticlesIndexId = 1019,
    kVUVUserImmobilisationsIndexId = 1020,
    kVUVUserFamiliesIndexId = 1021,
    kVUVUserAffectationsIndexId = 1023,
    // The invoice selections keep their order apart from the operation selections': in one
    // record, each set's saving wrote over the other's order (and renamed the record).
    kVUVUserFacturesSelIndexId = 1024,
};

class VUVUserPreferences;

// The group's entries shared with the accounts (categories, allocations, payment
// modes): one is removed only when nothing uses it, and the group is told first so
// that the accounts drop their own copies; its colour is the group colour of its id.
template <class T> class VUVUserSharedSet_T : public VUVEncodedSortableSet_T<T> {
public:
    using IsUsed = bool (VUVUserPreferences::*)(short, unsigned char*);
    using ToBeDeleted = void (VUVUserPreferences::*)(short);
    VUVUserSharedSet_T(VUVUserPreferences& group, CPResourceStorage& storage, uint32_t type, CPResourceSet& indexes,
                       short indexId, IsUsed isUsed, ToBeDeleted toBeDeleted, short nameIndex)
        : VUVEncodedSortableSet_T<T>(storage, type, indexes, indexId), mGroup(group), mIsUsed(isUsed),
          mToBeDeleted(toBeDeleted), mNameIndex(nameIndex) {}

    // The set's name and the new record's, items n and n + 1 of list 359.
    unsigned char* GetResourceSetName(unsigned char* name) override;
    unsigned char* GetNewResourceName(unsigned char* name) override;

    using VUVEncodedSortableSet_T<T>::CanRemoveResource;
    using VUVEncodedSortableSet_T<T>::RemoveResource;
    bool CanRemoveResource(short id) override {
        Str255 scratch = {};
        return !(mGroup.*mIsUsed)(id, scratch);
    }
    void RemoveResource(short id, short position) override {
        (mGroup.*mToBeDeleted)(id);
        VUVEncodedSortableSet_T<T>::RemoveResource(id, position);
    }
    bool GetResourceColor(short id, PlatformRGBColor& colour) override;

protected:
    VUVUserPreferences& mGroup;

private:
    IsUsed mIsUsed;
    ToBeDeleted mToBeDeleted;
    short mNameIndex;
};

// 'MODE': a payment mode of the group is edited by its name alone, asked under the
// set's name.
class VUVUserModesSet : public VUVUserSharedSet_T<Mode> {
public:
    VUVUserModesSet(VUVUserPreferences& group, CPResourceStorage& storage, CPResourceSet& indexes);
    using VUVUserSharedSet_T<Mode>::EditResource;
    bool EditResource(unsigned char* name, Mode* record) override;
};

// 'TIER': the dictionary of third-party names; an entry is its name (its record, one
// byte, carries nothing) and is edited through the name prompt.
class VUVUserDicoSet : public CPSortableResourceSet {
public:
    VUVUserDicoSet(CPResourceStorage& storage, CPResourceSet& indexes, short indexId)
        : CPSortableResourceSet(storage, CPFourCC("TIER"), indexes, indexId, kCPVariableResourceSize) {}
    uint32_t GetDefaultSize() override { return 1; }
    bool EditResource(unsigned char* name, void* data, uint32_t size) override;
};

// 'UCOL' and 'LCOL': saved column layouts, written by the lists; the set only asks
// for a layout's name.
class VUVUserColumnsSet : public CPSortedResourceSet {
public:
    VUVUserColumnsSet(CPResourceStorage& storage, uint32_t type)
        : CPSortedResourceSet(storage, type, kCPVariableResourceSize) {}
    // The column layouts ('UCOL') or the list column layouts ('LCOL').
    unsigned char* GetResourceSetName(unsigned char* name) override;
    bool EditResource(unsigned char* name, void* data, uint32_t size) override;
};
using VUVUserListColumnsSet = VUVUserColumnsSet;

// The categories of one kind (expense 1, income 2, savings 3), following the set.
class VUVUserKindCategoriesSet : public CPSubResourceSet_T<Categorie> {
public:
    VUVUserKindCategoriesSet(CPResourceSet_T<Categorie>& categories, uint8_t type, short nameIndex)
        : CPSubResourceSet_T<Categorie>(categories), mType(type), mNameIndex(nameIndex) {}
    using CPSubResourceSet_T<Categorie>::IsConcerned;
    bool IsConcerned(const unsigned char*, Categorie& record) override { return record.type == mType; }
    unsigned char* GetResourceSetName(unsigned char* name) override;
    unsigned char* GetNewResourceName(unsigned char* name) override;

private:
    uint8_t mType;
    short mNameIndex;
};
class VUVUserDepensesCategoriesSet : public VUVUserKindCategoriesSet {
public:
    explicit VUVUserDepensesCategoriesSet(CPResourceSet_T<Categorie>& c) : VUVUserKindCategoriesSet(c, 1, 6) {}
};
class VUVUserRecettesCategoriesSet : public VUVUserKindCategoriesSet {
public:
    explicit VUVUserRecettesCategoriesSet(CPResourceSet_T<Categorie>& c) : VUVUserKindCategoriesSet(c, 2, 8) {}
};
class VUVUserEpargneCategoriesSet : public VUVUserKindCategoriesSet {
public:
    explicit VUVUserEpargneCategoriesSet(CPResourceSet_T<Categorie>& c) : VUVUserKindCategoriesSet(c, 3, 10) {}
};

// 'IMMO': the group's fixed assets, stored in the file's byte order; a new one is
// proposed under the name (657, 19) and edited in the fixed-asset editor with the
// group's decimals.
class VUVUserImmobilisationsSet : public VUVEncodedSortableSet_T<Immobilisation> {
public:
    VUVUserImmobilisationsSet(VUVUserPreferences& group, CPResourceStorage& storage, CPResourceSet& indexes);
    unsigned char* GetNewResourceName(unsigned char* name) override;
    using VUVEncodedSortableSet_T<Immobilisation>::EditResource;
    bool EditResource(unsigned char* name, Immobilisation* record) override;

private:
    VUVUserPreferences& mGroup;
};

// 'TVA ': the group's VAT rates, named and proposed as an account's are, and edited in
// the VAT rate form with the group's decimals.
class VUVUserTauxTVASet : public VUVEncodedSortableSet_T<TauxTVA> {
public:
    VUVUserTauxTVASet(VUVUserPreferences& group, CPResourceStorage& storage, CPResourceSet& indexes);
    unsigned char* GetResourceSetName(unsigned char* name) override;
    unsigned char* GetNewResourceName(unsigned char* name) override;
    using VUVEncodedSortableSet_T<TauxTVA>::EditResource;
    bool EditResource(unsigned char* name, TauxTVA* record) override;

private:
    VUVUserPreferences& mGroup;
};

// The VAT rates that apply to sales (allocation kinds 1 to 3).
class VUVVenteTauxTVASubResourceSet : public CPSubResourceSet_T<TauxTVA> {
public:
    explicit VUVVenteTauxTVASubResourceSet(CPResourceSet_T<TauxTVA>& tvas) : CPSubResourceSet_T<TauxTVA>(tvas) {}
    using CPSubResourceSet_T<TauxTVA>::IsConcerned;
    bool IsConcerned(const unsigned char*, TauxTVA& taux) override {
        return taux.affectation >= 1 && taux.affectation <= 3;
    }
};

// The articles whose name (or, by reference, reference or bar code) begins with the
// text typed so far, case and accents aside; optionally only catalogue articles.
// Shown by name or by reference, with the other text in brackets on request.
class VUVArticlesSubResourceSet : public CPSubResourceSet_T<Article> {
public:
    VUVArticlesSubResourceSet(CPResourceSet_T<Article>& articles, bool catalogueOnly, bool byReference,
                              bool bothTexts, const unsigned char* filter = nullptr);
    // Rebuilt at once, so that the count asked next is current.
    void SetFilter(const unsigned char* filter);
    using CPSubResourceSet_T<Article>::IsConcerned;
    using CPSubResourceSet_T<Article>::GetResourceName;
    bool IsConcerned(const unsigned char* name, Article& article) override;
    unsigned char* GetResourceName(short id, unsigned char* name) override;

private:
    bool mCatalogueOnly;
    bool mByReference;
    bool mBothTexts;
    Str255 mFilter = {};
};

// Every currency, named by its full name.
class VUVUserMonnaiesSet : public CPSubResourceSet_T<Devise> {
public:
    explicit VUVUserMonnaiesSet(VUVUserDevisesSet* devises) : CPSubResourceSet_T<Devise>(*devises) {}
    using CPSubResourceSet_T<Devise>::IsConcerned;
    using CPSubResourceSet_T<Devise>::GetResourceName;
    bool IsConcerned(const unsigned char*, Devise&) override { return true; }
    unsigned char* GetResourceName(short id, unsigned char* name) override;
};

// 'CATE': income first, then expense, savings and untyped categories, each kind in
// the localised order of names; a type byte outside 0 to 3 sorts before them all.
// Adding or removing one makes the budget posts and the families check their trees.
class VUVUserCategoriesSet : public VUVUserSharedSet_T<Categorie> {
public:
    VUVUserCategoriesSet(VUVUserPreferences& group, CPResourceStorage& storage, CPResourceSet& indexes);
    using VUVUserSharedSet_T<Categorie>::CompareResources;
    using VUVUserSharedSet_T<Categorie>::AddResource;
    using VUVUserSharedSet_T<Categorie>::RemoveResource;
    using VUVUserSharedSet_T<Categorie>::EditResource;
    void AddResource(short id, unsigned char* name, const Categorie& record, short* position) override;
    void RemoveResource(short id, short position) override;
    // Between them (nested calls count) the budget posts' and families' trees, whose
    // leaves are the categories, are brought up to date once at the end rather than
    // rebuilt at each addition or removal.
    void StartLoading() override;
    void EndLoading() override;
    int32_t CompareResources(const unsigned char* name1, const Categorie& record1, const unsigned char* name2,
                             const Categorie& record2) override;
    // The category dialog; for a category already in the set also its budget post and
    // family, written into the two trees when the user changed them.
    bool EditResource(unsigned char* name, Categorie* record) override;

private:
    int mLoading = 0;
};

// 'AFFE': an allocation is edited in the allocation dialog.
class VUVUserAffectationsSet : public VUVUserSharedSet_T<Affectation> {
public:
    VUVUserAffectationsSet(VUVUserPreferences& group, CPResourceStorage& storage, CPResourceSet& indexes);
    using VUVUserSharedSet_T<Affectation>::EditResource;
    bool EditResource(unsigned char* name, Affectation* record) override;
};

// 'FLTR' and 'SEL ': masks in memory, stored as the selections they convert to
// against the group's tables (no account); a mask that cannot be converted is not
// stored and the write fails. Named from list 359, items n and n + 1.
template <class Base> class VUVUserMaskSet_T : public VUVCompteMaskSet_T<Base> {
public:
    template <class... IndexArgs>
    VUVUserMaskSet_T(CPResourceStorage& storage, uint32_t type, bool isSelection, short nameIndex,
                     IndexArgs&&... indexArgs)
        : VUVCompteMaskSet_T<Base>(nullptr, storage, type, isSelection, nameIndex, short(nameIndex + 1),
                                   indexArgs...) {}
    unsigned char* GetResourceSetName(unsigned char* name) override {
        return CPStrCopy(CPString{short(359), this->mNameIndex}, name);
    }
    unsigned char* GetNewResourceName(unsigned char* name) override {
        return CPStrCopy(CPString{short(359), this->mNewNameIndex}, name);
    }
};
using VUVUserFiltersSet = VUVUserMaskSet_T<CPSortedResourceSet_T<VUVSelectionMask>>;
using VUVUserOpSelectionsSet = VUVUserMaskSet_T<CPSortableResourceSet_T<VUVSelectionMask>>;

// 'EXTL': the links to outside directories, converted by the record's own coding.
class VUVUserExternLinksSet : public VUVEncodedResourceSet_T<VUVExternLink> {
public:
    explicit VUVUserExternLinksSet(CPResourceStorage& storage)
        : VUVEncodedResourceSet_T<VUVExternLink>(storage, CPFourCC("EXTL")) {}
};

class VUVUserRecordSets {
public:
    VUVUserRecordSets(VUVUserPreferences& group, CPResourceStorage& store, VUVProUserPrefs& prefs);
    ~VUVUserRecordSets();
    VUVUserRecordSets(const VUVUserRecordSets&) = delete;
    VUVUserRecordSets& operator=(const VUVUserRecordSets&) = delete;

    // The three small-note sets go first when a group closes.
    void DeleteSmallNotes();
    // Number of sets made over the store (the colours included).
    size_t Count() const { return mSets.size(); }

    CPResourceSet* indexes;
    VUVUserPreferencesSet* preferences;
    VUVUserComptesSet* comptes;
    VUVUserComptesEventsSet* comptesEvents;
    VUVUserDevisesSet* devises;
    VUVUserModesSet* modes;
    VUVUserCategoriesSet* categories;
    VUVUserAffectationsSet* affectations;
    VUVUserPostesSet* postes;
    VUVUserPostesExtraSet* postesExtra;
    CPResourceSet* filters;
    VUVUserFiltersSetsSet* filtersSets;
    VUVUserDicoSet* dico;
    CPResourceSet* opSelections;
    CPResourceSet* facSelections;
    VUVUserColumnsSet* userColumns;
    VUVUserListColumnsSet* listColumns;
    CPResourceSet* facturesColumns;
    VUVModuleDisplayPrefsSet* moduleDisplayPrefs;
    VUVUserExternLinksSet* externLinks;
    CPResourceSet* externIDs;
    VUVTablePrefsSet* tablePrefs;
    VUVWindowPosSet* windowPos;
    VUVDialogPosSet* dialogPos;
    VUVPageSetupSet* pageSetup;
    VUVSmallNotesTextSet* smallNotesText;
    VUVSmallNotesStyleSet* smallNotesStyle;
    VUVSmallNotesInfosSet* smallNotesInfos;
    CPResourceSet* tvas;
    CPResourceSet* declarationsTVA;
    CPResourceSet* tiers;
    CPResourceSet* affaires;
    CPResourceSet* articles;
    VUVUserImmobilisationsSet* immobilisations;
    CPHierarchicResourceSet* catFamilies;
    // Over the main settings record, not the store.
    VUVUserColorsSet* colors;

private:
    template <class S, class... A> S* Make(A&&... args) {
        S* set = new S(std::forward<A>(args)...);
        mSets.emplace_back(set);
        return set;
    }
    void Delete(CPResourceSet* set);
    std::vector<std::unique_ptr<CPResourceSet>> mSets;
};
