// The group document over a record store in memory: every record set the file layer
// would make, the main settings record kept in the object, the password scrambled
// there, and the group file a test names (aliases of account files are relative to it).
#pragma once

#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "platform/Files.h"
#include "records/VUVCompteDisplaySets.h"
#include "tests/support/MemoryResourceStorage.h"

#include <memory>
#include <vector>

class MemoryUserPreferences : public VUVUserPreferences {
public:
    // Makes itself the open group until it goes; the store may be the test's own.
    explicit MemoryUserPreferences(const FSSpec& file = FSSpec(), MemoryResourceStorage* store = nullptr);
    ~MemoryUserPreferences() override;

    unsigned char* GetName(unsigned char* name) override;
    void GetFileSpec(FSSpec* file) override { *file = mFile; }
    CPResourceStorage& GetResourceStorage() override { return *mStore; }
    CPResourceSet* GetResourcesIndexes() override { return mIndexes; }
    CPResourceSet* GetPreferences() override { return mPreferences; }
    VUVUserColorsSet* GetColors() override { return mColors; }
    VUVUserComptesSet* GetComptes() override { return mComptes; }
    VUVUserComptesEventsSet* GetComptesEvents() override { return mComptesEvents; }
    VUVUserDevisesSet* GetDevises() override { return mDevises; }
    CPResourceSet* GetCategories() override { return mCategories; }
    CPResourceSet* GetAffectations() override { return mAffectations; }
    CPResourceSet* GetModes() override { return mModes; }
    CPResourceSet* GetPostes() override { return mPostes; }
    CPResourceSet* GetPostesExtra() override { return mPostesExtra; }
    CPResourceSet* GetFilters() override { return mFilters; }
    CPResourceSet* GetFiltersSets() override { return mFiltersSets; }
    CPResourceSet* GetDico() override { return mDico; }
    CPResourceSet* GetOpSelections() override { return mOpSelections; }
    CPResourceSet* GetUserColumns() override { return mUserColumns; }
    CPResourceSet* GetListColumns() override { return mListColumns; }
    CPResourceSet* GetModuleDisplayPrefs() override { return mModuleDisplayPrefs; }
    CPResourceSet* GetTablePrefs() override { return mTablePrefs; }
    CPResourceSet* GetWindowPos() override { return mWindowPos; }
    VUVDialogPosSet* GetDialogPos() override { return mDialogPos; }
    CPResourceSet* GetPageSetup() override { return mPageSetup; }
    CPResourceSet* GetSmallNotesText() override { return mSmallNotesText; }
    CPResourceSet* GetSmallNotesStyle() override { return mSmallNotesStyle; }
    CPResourceSet* GetSmallNotesInfos() override { return mSmallNotesInfos; }
    CPResourceSet* GetTVAs() override { return mTVAs; }
    CPResourceSet* GetDeclarationsTVA() override { return mDeclarationsTVA; }
    CPResourceSet* GetTiers() override { return mTiers; }
    CPResourceSet* GetAffaires() override { return mAffaires; }
    CPResourceSet* GetArticles() override { return mArticles; }
    CPResourceSet* GetImmobilisations() override { return mImmobilisations; }
    CPResourceSet* GetCatFamilies() override { return mCatFamilies; }
    CPResourceSet* GetFacSelections() override { return mFacSelections; }
    CPResourceSet* GetFacturesColumns() override { return mFacturesColumns; }
    CPResourceSet* GetExternLinks() override { return mExternLinks; }
    CPResourceSet* GetExternIDs() override { return mExternIDs; }
    CPResourceStorage& GetAliasHandler() override { return *mStore; }
    void GetAliasRelativeFileSpec(FSSpec* file) override { *file = mFile; }
    bool GetPassword(unsigned char* password) override;
    void SetPassword(const unsigned char* password) override;
    using VUVUserPreferences::GetTiers;

    MemoryResourceStorage& Store() { return *mStore; }

private:
    template <class S, class... A> S* Make(A&&... args) {
        S* set = new S(std::forward<A>(args)...);
        mSets.emplace_back(set);
        return set;
    }

    FSSpec mFile;
    std::unique_ptr<MemoryResourceStorage> mOwnStore;
    MemoryResourceStorage* mStore;
    std::vector<std::unique_ptr<CPResourceSet>> mSets; // deleted in reverse, the index set last
    VUVUserPreferencesServices* mPrevious;

    CPResourceSet* mIndexes;
    VUVUserPreferencesSet* mPreferences;
    VUVUserColorsSet* mColors;
    VUVUserComptesSet* mComptes;
    VUVUserComptesEventsSet* mComptesEvents;
    VUVUserDevisesSet* mDevises;
    CPResourceSet* mCategories;
    CPResourceSet* mAffectations;
    CPResourceSet* mModes;
    CPHierarchicResourceSet* mPostes;
    CPResourceSet* mPostesExtra;
    CPResourceSet* mFilters;
    CPResourceSet* mFiltersSets;
    CPResourceSet* mDico;
    CPResourceSet* mOpSelections;
    CPResourceSet* mUserColumns;
    CPResourceSet* mListColumns;
    VUVModuleDisplayPrefsSet* mModuleDisplayPrefs;
    VUVTablePrefsSet* mTablePrefs;
    VUVWindowPosSet* mWindowPos;
    VUVDialogPosSet* mDialogPos;
    VUVPageSetupSet* mPageSetup;
    VUVSmallNotesTextSet* mSmallNotesText;
    VUVSmallNotesStyleSet* mSmallNotesStyle;
    VUVSmallNotesInfosSet* mSmallNotesInfos;
    CPResourceSet* mTVAs;
    CPResourceSet* mDeclarationsTVA;
    CPResourceSet* mTiers;
    CPResourceSet* mAffaires;
    CPResourceSet* mArticles;
    CPResourceSet* mImmobilisations;
    CPHierarchicResourceSet* mCatFamilies;
    CPResourceSet* mFacSelections;
    CPResourceSet* mFacturesColumns;
    CPResourceSet* mExternLinks;
    CPResourceSet* mExternIDs;
};
