// What opening and closing documents costs the disk, counted by the store itself: a
// look writes nothing, a reopening for writing with no change writes nothing, and the
// records an older file lacks are added with one sync per document.
#include "tests/app/ContainerTestSupport.h"
#include "tests/app/StoreTestSupport.h"

#include "account/VUV3Compte.h"
#include "platform/StoreCounters.h"
#include "tests/support/ThrownCode.h"

#include <algorithm>
#include <map>

namespace {

constexpr uint32_t kPREF = CPFourCC("PREF");

// Every file of the folder (sidecars and journals included) with its bytes.
std::map<std::string, std::string> Files(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadRaw(entry.path().string());
    return files;
}

class StoreLook : public ContainerFixture {
protected:
    void SetUp() override {
        ContainerFixture::SetUp();
        std::filesystem::create_directories(dir.Path("docs"));
        ASSERT_TRUE(app->SwitchUserPreferences(Doc("Famille"), true));
        for (const char* name : {"Courant", "Livret"}) {
            VUVUserCompteServices* services = nullptr;
            ASSERT_TRUE(app->CreateCompte(Doc(name), &services));
            auto* compte = dynamic_cast<VUV3Compte*>(services);
            for (int i = 0; i < 20; ++i) {
                Operation op;
                op.montant = 10.0 + i;
                op.date = kClock - 86400u * uint32_t(i);
                int32_t id = 0;
                compte->AddOperation(op, &id, false);
            }
            ASSERT_GT(VUVGetUserPreferences()->AddCompte(Doc(name)), 0);
        }
        app->CloseAllComptes();
        app->CloseUserPreferences(&gUserPrefs);
    }
    FSSpec Doc(const std::string& name) const { return dir.Spec("docs/" + name); }

    // Opens the group and both accounts, reads their balances and closes them all.
    double LookAtEverything() {
        double balance = 0;
        EXPECT_TRUE(app->OpenDocument(Doc("Famille")));
        for (const char* name : {"Courant", "Livret"}) {
            VUVUserCompteServices* services = nullptr;
            EXPECT_TRUE(app->OpenCompte(Doc(name), &services, false, false));
            auto* compte = dynamic_cast<VUVCompte*>(services);
            if (!compte) continue;
            MontantSet sums;
            compte->GetSumsValues(&sums);
            balance += sums.Total();
        }
        app->CloseAllComptes();
        app->CloseUserPreferences(&gUserPrefs);
        return balance;
    }
};

TEST_F(StoreLook, AReadOnlyLookWritesAndSyncsNothing) {
    LookAtEverything(); // settled as the program leaves documents
    const auto before = Files(dir.Path("docs"));
    app->SetReadOnly(true);
    PlatformResetStoreCounters();
    EXPECT_DOUBLE_EQ(LookAtEverything(), 2 * (20 * 10.0 + 190));
    const PlatformStoreCounters c = PlatformGetStoreCounters();
    EXPECT_EQ(c.syncs, 0u);
    EXPECT_EQ(c.bytesWritten, 0u);
    EXPECT_EQ(c.writes, 0u);
    EXPECT_EQ(Files(dir.Path("docs")), before); // no journal either

    // A change to a document opened for a look is refused and leaves the file alone.
    VUVUserCompteServices* services = nullptr;
    ASSERT_TRUE(app->OpenCompte(Doc("Courant"), &services, false, false));
    auto* compte = dynamic_cast<VUV3Compte*>(services);
    Operation op;
    int32_t id = 0;
    EXPECT_EQ(ThrownCode([&] { compte->AddOperation(op, &id, false); }), kWrPermErr);
    EXPECT_EQ(compte->GetNbOfOperations(), 20);
    static const unsigned char kLoyer[] = "\005Loyer";
    EXPECT_EQ(ThrownCode([&] {
                  compte->GetResourceStorage()->AddResource(kCATE, 7, CPMacPowerPCEncoding(), kLoyer, "abcd", 4,
                                                            nullptr);
              }),
              kWrPermErr);
    app->CloseAllComptes();
    // A look creates no group.
    EXPECT_FALSE(app->SwitchUserPreferences(Doc("Nouveau"), true));
    EXPECT_EQ(Files(dir.Path("docs")), before);
}

TEST_F(StoreLook, ReopeningForWritingWithoutAChangeWritesNothing) {
    LookAtEverything(); // the first reopening may still record its full check
    const auto before = Files(dir.Path("docs"));
    PlatformResetStoreCounters();
    LookAtEverything();
    const PlatformStoreCounters c = PlatformGetStoreCounters();
    EXPECT_EQ(c.syncs, 0u);
    EXPECT_EQ(c.bytesWritten, 0u);
    EXPECT_EQ(Files(dir.Path("docs")), before);
}

TEST_F(StoreLook, RecordsAnOlderFileLacksCostOneSyncPerDocument) {
    LookAtEverything();
    for (const char* name : {"Famille", "Courant", "Livret"}) {
        std::string bytes;
        ASSERT_EQ(PlatformReadResourceForkBytes(Doc(name), &bytes), kNoErr);
        PlatformResourceFork fork;
        int16_t error = 0;
        ASSERT_TRUE(PlatformResourceFork::Parse(bytes, fork, error));
        const size_t settings = std::erase_if(fork.resources, [](const PlatformResource& r) { return r.type == kPREF; });
        ASSERT_GT(settings, 5u) << name;
        ASSERT_EQ(PlatformWriteResourceForkBytes(Doc(name), fork.Serialize()), kNoErr);
    }
    PlatformResetStoreCounters();
    LookAtEverything();
    EXPECT_LE(PlatformGetStoreCounters().syncs, 3u);
    // The records are back in the files' forks, with no journal left.
    for (const char* name : {"Famille", "Courant", "Livret"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(std::filesystem::exists(PlatformForkJournalPath(Doc(name))));
        std::string bytes;
        ASSERT_EQ(PlatformReadResourceForkBytes(Doc(name), &bytes), kNoErr);
        PlatformResourceFork fork;
        int16_t error = 0;
        ASSERT_TRUE(PlatformResourceFork::Parse(bytes, fork, error));
        EXPECT_GT(std::count_if(fork.resources.begin(), fork.resources.end(),
                                [](const PlatformResource& r) { return r.type == kPREF; }),
                  5);
    }
}

TEST(StoreBatch, ChangesOfABatchGoTogetherAndAJournalGrowsAsWritten) {
    TempFolder dir;
    OpenDocument doc(dir, "Compte");
    // Opened for writing, nothing changed: no journal yet.
    EXPECT_FALSE(std::filesystem::exists(PlatformForkJournalPath(doc.spec)));
    // Without a journal a batch rewrites the fork: its copy's sync and, when durable,
    // its folder's; what the next opening would redo needs only the first.
    for (bool durable : {false, true}) {
        SCOPED_TRACE(durable);
        PlatformResetStoreCounters();
        {
            MacResourceBatch batch(doc.store, durable);
            for (short id = 1; id <= 15; ++id)
                doc.store.AddResource(kCATE, short(id + (durable ? 15 : 0)), CPMacPowerPCEncoding(), CPString("Cat"),
                                      "abcd", 4, nullptr);
            EXPECT_EQ(PlatformGetStoreCounters().syncs, 0u);
        }
        EXPECT_EQ(PlatformGetStoreCounters().syncs, durable ? 2u : 1u);
    }
    EXPECT_EQ(DurableFork(dir, "Compte").resources.size(), 30u);
    EXPECT_FALSE(std::filesystem::exists(PlatformForkJournalPath(doc.spec)));

    // The same bytes again write nothing; a change after the batch is journaled with
    // its own sync, and the journal holds only what was written (no zeros ahead).
    PlatformResetStoreCounters();
    doc.store.SetResource(kCATE, 3, CPMacPowerPCEncoding(), "abcd", 4);
    EXPECT_EQ(PlatformGetStoreCounters().bytesWritten, 0u);
    doc.store.SetResource(kCATE, 3, CPMacPowerPCEncoding(), "wxyz", 4);
    EXPECT_LT(std::filesystem::file_size(PlatformForkJournalPath(doc.spec)), 200u);
    EXPECT_EQ(DurableFork(dir, "Compte").resources.at(2).data, "wxyz");
}

TEST(StoreBatch, TheNoSyncModeSkipsSyncsAndCountsThem) {
    TempFolder dir;
    OpenDocument doc(dir, "Compte");
    PlatformSetStoreSyncs(false);
    PlatformResetStoreCounters();
    doc.store.AddResource(kCATE, 1, CPMacPowerPCEncoding(), CPString("Cat"), "abcd", 4, nullptr);
    const PlatformStoreCounters c = PlatformGetStoreCounters();
    PlatformSetStoreSyncs(true);
    EXPECT_EQ(c.syncs, 0u);
    EXPECT_GT(c.skippedSyncs, 0u);
    EXPECT_GT(c.bytesWritten, 0u);
    EXPECT_EQ(DurableFork(dir, "Compte").resources.size(), 1u);
}

} // namespace
