// The group document over a record store in memory: every record set the file layer
// would make, the main settings record kept in the object, the password scrambled
// there, and the group file a test names (aliases of account files are relative to it).
// With KAMBRIO_GROUP_ON_FILE set in the environment, a group given no store keeps its
// records in the resource fork of a temporary file instead, through the live store,
// so that the same tests run once more over a real file.
#pragma once

#include "group/VUVUserPreferences.h"
#include "group/VUVUserRecordSets.h"
#include "platform/Files.h"
#include "records/VUVCompteDisplaySets.h"
#include "tests/support/MemoryResourceStorage.h"

#include <memory>

class MemoryUserPreferences : public VUVUserPreferences {
public:
    // Makes itself the open group until it goes; the store may be the test's own (a
    // FailingResourceStorage over one, for writes that fail).
    explicit MemoryUserPreferences(const FSSpec& file = FSSpec(), CPResourceStorage* store = nullptr);
    ~MemoryUserPreferences() override;

    unsigned char* GetName(unsigned char* name) override;
    void GetFileSpec(FSSpec* file) override { *file = mFile; }
    CPResourceStorage& GetResourceStorage() override { return *mStore; }
    CPResourceSet* GetResourcesIndexes() override { return mSets->indexes; }
    CPResourceSet* GetPreferences() override { return mSets->preferences; }
    VUVUserColorsSet* GetColors() override { return mSets->colors; }
    VUVUserComptesSet* GetComptes() override { return mSets->comptes; }
    VUVUserComptesEventsSet* GetComptesEvents() override { return mSets->comptesEvents; }
    VUVUserDevisesSet* GetDevises() override { return mSets->devises; }
    CPResourceSet* GetCategories() override { return mSets->categories; }
    CPResourceSet* GetAffectations() override { return mSets->affectations; }
    CPResourceSet* GetModes() override { return mSets->modes; }
    CPResourceSet* GetPostes() override { return mSets->postes; }
    CPResourceSet* GetPostesExtra() override { return mSets->postesExtra; }
    CPResourceSet* GetFilters() override { return mSets->filters; }
    CPResourceSet* GetFiltersSets() override { return mSets->filtersSets; }
    CPResourceSet* GetDico() override { return mSets->dico; }
    CPResourceSet* GetOpSelections() override { return mSets->opSelections; }
    CPResourceSet* GetUserColumns() override { return mSets->userColumns; }
    CPResourceSet* GetListColumns() override { return mSets->listColumns; }
    CPResourceSet* GetModuleDisplayPrefs() override { return mSets->moduleDisplayPrefs; }
    CPResourceSet* GetTablePrefs() override { return mSets->tablePrefs; }
    CPResourceSet* GetWindowPos() override { return mSets->windowPos; }
    VUVDialogPosSet* GetDialogPos() override { return mSets->dialogPos; }
    CPResourceSet* GetPageSetup() override { return mSets->pageSetup; }
    CPResourceSet* GetSmallNotesText() override { return mSets->smallNotesText; }
    CPResourceSet* GetSmallNotesStyle() override { return mSets->smallNotesStyle; }
    CPResourceSet* GetSmallNotesInfos() override { return mSets->smallNotesInfos; }
    CPResourceSet* GetTVAs() override { return mSets->tvas; }
    CPResourceSet* GetDeclarationsTVA() override { return mSets->declarationsTVA; }
    CPResourceSet* GetTiers() override { return mSets->tiers; }
    CPResourceSet* GetAffaires() override { return mSets->affaires; }
    CPResourceSet* GetArticles() override { return mSets->articles; }
    CPResourceSet* GetImmobilisations() override { return mSets->immobilisations; }
    CPResourceSet* GetCatFamilies() override { return mSets->catFamilies; }
    CPResourceSet* GetFacSelections() override { return mSets->facSelections; }
    CPResourceSet* GetFacturesColumns() override { return mSets->facturesColumns; }
    CPResourceSet* GetExternLinks() override { return mSets->externLinks; }
    CPResourceSet* GetExternIDs() override { return mSets->externIDs; }
    CPResourceStorage& GetAliasHandler() override { return *mStore; }
    void GetAliasRelativeFileSpec(FSSpec* file) override { *file = mFile; }
    // The memory group keeps no invoices.
    bool GetFirstFacture(FactureHeader*, int32_t*) override { return false; }
    bool GetNextFacture(FactureHeader*, int32_t*) override { return false; }
    bool GetPassword(unsigned char* password) override;
    void SetPassword(const unsigned char* password) override;
    using VUVUserPreferences::GetTiers;

    CPResourceStorage& Store() { return *mStore; }
    VUVUserRecordSets& Sets() { return *mSets; }

private:
    FSSpec mFile;
    struct FileStore;
    std::unique_ptr<CPResourceStorage> mOwnStore;
    std::unique_ptr<FileStore> mFileStore;
    CPResourceStorage* mStore;
    std::unique_ptr<VUVUserRecordSets> mSets;
    VUVUserPreferencesServices* mPrevious;
};
