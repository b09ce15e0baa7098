// A group whose content lies in one record database file (type 'USR5'): its main
// settings record as the one 'USRI' record, every table as records of the record store
// kept in the same file. The file is shared: another process's change of the settings
// record replaces the one in memory when this group next takes the file.
//
// The group password is kept scrambled in the settings record, as in the other group
// format. Invoices have no version-5 form and say so rather than pretending: none are
// listed, a key names none, and adding one throws kUnimpErr. Nothing in the application makes or
// opens these files; tests and tools do.
#pragma once

#include "database/CPSimpleDBDataHandler_T.h"
#include "database/CPSimpleDBFullMemoryFile.h"
#include "database/CPSimpleDBResourceStorage.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserPrefsOverSets.h"
#include "records/VUVProUserPrefs.h"

#include <memory>

constexpr uint32_t kKMBSDBUserType = CPFourCC("USR5");
constexpr uint32_t kKMBSDBUserInfosType = CPFourCC("USRI");

class KMBSDBUserPreferences;

// The group's main settings record, stored as the encoded structure.
class KMBSDBUserInfosHandler : public CPSimpleDBDataHandler_T<VUVProUserPrefs> {
public:
    KMBSDBUserInfosHandler(KMBSDBUserPreferences* owner, CPSimpleDBDataProvider& provider);
    explicit KMBSDBUserInfosHandler(CPSimpleDBDataProvider& provider) : KMBSDBUserInfosHandler(nullptr, provider) {}

    bool WantsChange(bool local) const override { return !local && mOwner; }
    // Another process's record replaces the group's; nothing is written back.
    void RecordModified(const CPSimpleDBDataInfo& info, uint32_t oldRefnum, const VUVProUserPrefs& oldRecord,
                        uint32_t newRefnum, const VUVProUserPrefs& newRecord, bool local) override;

private:
    KMBSDBUserPreferences* mOwner;
};

class KMBSDBUserPreferences : public VUVUserPrefsOverSets_T<VUVUserPreferences> {
public:
    explicit KMBSDBUserPreferences(const FSSpec& file);
    // Saves the settings (record and settings records) when the opening had completed.
    ~KMBSDBUserPreferences() override;

    void IUserPreferences(bool newFile, bool initialise, bool rememberAsLast, bool flag4) override;

    unsigned char* GetName(unsigned char* name) override;
    void GetFileSpec(FSSpec* file) override { *file = mFileSpec; }
    CPResourceStorage& GetResourceStorage() override { return *mStore; }
    CPResourceStorage& GetAliasHandler() override { return *mStore; }
    void GetAliasRelativeFileSpec(FSSpec* file) override { *file = mFileSpec; }


    // A password set is stored at once.
    void SetPassword(const unsigned char* password) override;
    CPDate GetHistoriqueDate() override { return mProUserPrefs.historiqueDate; }

    // No invoices in this format: none listed, a key names none (bare 1).
    uint32_t GetNbOfFactures() override { return 0; }
    void GetFacture(int32_t key, FactureHeader* header) override;
    void GetFacture(int32_t key, Facture* facture) override;
    bool GetFirstFacture(FactureHeader*, int32_t*) override { return false; }
    bool GetNextFacture(FactureHeader*, int32_t*) override { return false; }
    bool GetPreviousFacture(FactureHeader*, int32_t*) override { return false; }
    bool GetNthFacture(uint32_t, FactureHeader*, int32_t*) override { return false; }

    // The settings record is stored (the only 'USRI' record), then the settings records.
    void SavePreferences() override;
    // Replaces the main settings record; written at the next SavePreferences.
    void SetPreferences(const VUVProUserPrefs& prefs) { mProUserPrefs = prefs; }
    // Replays the changes other processes made to the file.
    void UpdateSharedData();
    // Stores the settings record (the only 'USRI' record of the file).
    void WriteInformations();
    CPSimpleDBFullMemoryFile* GetDatabase() const { return mDatabase.get(); }

private:
    friend class KMBSDBUserInfosHandler;

    FSSpec mFileSpec;
    std::unique_ptr<CPSimpleDBFullMemoryFile> mDatabase;
    std::unique_ptr<CPSimpleDBResourceStorage> mStore;
    std::unique_ptr<KMBSDBUserInfosHandler> mInfosHandler;
    bool mOpened = false;
};
