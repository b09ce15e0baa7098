#include "group/KMBSDBUserPreferences.h"

#include "core/CPCrypt.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "group/VUVUserModuleWindows.h"

#include <cstring>

namespace {

const CPDataEncoding& Native() {
    static const CPMacIntelEncoding encoding;
    return encoding;
}

} // namespace

KMBSDBUserInfosHandler::KMBSDBUserInfosHandler(KMBSDBUserPreferences* owner, CPSimpleDBDataProvider& provider)
    : CPSimpleDBDataHandler_T(provider, kKMBSDBUserInfosType, kCPSimpleDBBinaryFormat, 0), mOwner(owner) {}

void KMBSDBUserInfosHandler::RecordModified(const CPSimpleDBDataInfo&, uint32_t, const VUVProUserPrefs&, uint32_t,
                                            const VUVProUserPrefs& newRecord, bool local) {
    if (!local && mOwner) mOwner->mProUserPrefs = newRecord;
}

KMBSDBUserPreferences::KMBSDBUserPreferences(const FSSpec& file) : mFileSpec(file) {}

KMBSDBUserPreferences::~KMBSDBUserPreferences() {
    // The synchroniser watches the group's sets: it lets go of them before they go.
    StopSynchronisation();
    // The balances go out as the settings ask, before the group closes; settings the
    // sending changes (the next date, a new card's id) are saved below.
    if (mOpened) {
        try {
            AutoSendSoldes();
        } catch (...) {
            // Closing passes nothing on: a sending that fails is dropped.
        }
    }
    try {
        BroadcastIsBeingClosed();
    } catch (...) {
        // A destructor passes nothing on: a failure to close here is dropped.
    }
    if (mSets) mSets->DeleteSmallNotes();
    // Opened read-only (its event log cut and not made again), it has nothing to save.
    if (mOpened && !mDatabase->IsReadOnly()) {
        try {
            SavePreferences();
        } catch (...) {
            // Closing passes nothing on: settings that cannot be written are dropped.
        }
    }
    mSets.reset();
    mInfosHandler.reset();
    mStore.reset();
    mDatabase.reset();
}

void KMBSDBUserPreferences::IUserPreferences(bool newFile, bool initialise, bool rememberAsLast, bool flag4) {
    mDatabase = std::make_unique<CPSimpleDBFullMemoryFile>(mFileSpec);
    if (newFile)
        mDatabase->Create(CPFourCC("VuvP"), kKMBSDBUserType, "vuv_grp1", 1, true);
    else
        CPSimpleDBOpenOfferingNewLog(*mDatabase, 1, true, true); // declined, the group is only read
    mStore = std::make_unique<CPSimpleDBResourceStorage>(*mDatabase);
    mInfosHandler = std::make_unique<KMBSDBUserInfosHandler>(this, *mDatabase);
    mSets = std::make_unique<VUVUserRecordSets>(*this, *mStore, mProUserPrefs);
    LoadPreferences();
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    if (mInfosHandler->GetFirstData(&info, &refnum)) mInfosHandler->GetRecord(refnum, nullptr, &mProUserPrefs);
    VUVUserPreferences::IUserPreferences(newFile, initialise, rememberAsLast, flag4);
    mOpened = true;
    VUVDoUserShowComptes(*this);
}

unsigned char* KMBSDBUserPreferences::GetName(unsigned char* name) {
    std::memcpy(name, mFileSpec.name, mFileSpec.name[0] + 1u);
    return name;
}

void KMBSDBUserPreferences::SetPassword(const unsigned char* password) {
    ScramblePassword(password);
    mProUserPrefs.crypt = kCPCryptV1;
    WriteInformations();
}

void KMBSDBUserPreferences::WriteInformations() {
    if (!mInfosHandler || mDatabase->UpdatingSharedData()) return;
    CPSimpleDBDataInfo info(*mInfosHandler);
    uint32_t refnum = 0;
    if (mInfosHandler->GetFirstData(&info, &refnum)) {
        uint32_t moved = refnum;
        mInfosHandler->ModifyRecord(refnum, &info, Native(), mProUserPrefs, &moved);
    } else {
        mInfosHandler->AddRecord(&info, Native(), mProUserPrefs, &refnum);
    }
}

void KMBSDBUserPreferences::GetFacture(int32_t, FactureHeader*) { throw short(1); }

void KMBSDBUserPreferences::GetFacture(int32_t, Facture*) { throw short(1); }

void KMBSDBUserPreferences::SavePreferences() {
    WriteInformations();
    VUVUserPreferences::SavePreferences();
}

void KMBSDBUserPreferences::UpdateSharedData() {
    if (mDatabase) mDatabase->UpdateSharedData();
}
