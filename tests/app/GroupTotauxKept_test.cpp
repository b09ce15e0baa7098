// The group file keeps the group's totals at closing: the next opening takes every
// kind from the file instead of walking the accounts, with the same cells as a
// rebuild, and follows the accounts from there; damaged kept totals, an account
// changed while the group was closed or gone from it, give a rebuild; a look and an
// unchanged closing write nothing.
#include "records/VUVRecordHooks.h"
#include "tests/app/ContainerTestSupport.h"
#include "tests/app/StoreTestSupport.h"
#include "tests/accountmodules/UserTotauxTestSupport.h"

#include "account/VUV3Compte.h"
#include "platform/Hash.h"
#include "platform/StoreCounters.h"
#include "tests/support/LoadAllTotaux.h"

#include <fstream>
#include <functional>
#include <map>

namespace {

using namespace user_totals_test;

std::map<std::string, std::string> Files(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadRaw(entry.path().string());
    return files;
}

uint32_t BE32(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]);
}

void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void PutBE32(std::string& bytes, size_t at, uint32_t value) {
    for (int k = 0; k < 4; ++k)
        bytes[at + size_t(k)] = char(uint8_t(value >> (24 - 8 * k)));
}

class GroupTotauxKept : public ContainerFixture {
protected:
    static constexpr const char* kComptes[] = {"Courant", "Livret"};

    void SetUp() override {
        ContainerFixture::SetUp();
        gRecordHooks.selectionModule = &selection;
        std::filesystem::create_directories(dir.Path("docs"));
        ASSERT_TRUE(app->SwitchUserPreferences(Doc("Famille"), true));
        VUVUserPreferences& group = *VUVGetUserPreferences();
        Categorie income;
        income.type = 2;
        GroupFixture::GroupRecord(group.GetCategories(), 11, "Loyer", Categorie{});
        GroupFixture::GroupRecord(group.GetCategories(), 12, "Ventes", income);
        group.SetCategoriePoste(Pascal("Loyer").b, Pascal("Logement").b, true);
        UserTiers client;
        client.type = 1;
        GroupFixture::GroupRecord(group.GetTiers(), 21, "Client A", client);
        GroupFixture::GroupRecord(group.GetAffaires(), 31, "Chantier", UserAffaire{});
        GroupFixture::GroupRecord(group.GetArticles(), 41, "Article 41", Article{});
        VUVSelectionMask mask;
        mask.libl[0] = 1;
        mask.libl[1] = 12;
        group.GetFilters()->AddResource(1, Pascal("Ventes").b, &mask, sizeof mask, nullptr);

        for (int n = 0; n < 2; ++n) {
            VUVUserCompteServices* services = nullptr;
            ASSERT_TRUE(app->CreateCompte(Doc(kComptes[n]), &services));
            auto* compte = dynamic_cast<VUV3Compte*>(services);
            Categorie c;
            compte->GetCategories()->AddResource(1, Pascal("Loyer").b, c, nullptr);
            c.type = 2;
            compte->GetCategories()->AddResource(2, Pascal("Ventes").b, c, nullptr);
            compte->GetTiers()->AddResource(1, Pascal("Client A").b, UserTiers{}, nullptr);
            compte->GetAffaires()->AddResource(1, Pascal("Chantier").b, UserAffaire{}, nullptr);
            for (int i = 0; i < 60; ++i) {
                // Amounts of quarters: every order of addition gives the same sums.
                Operation op;
                op.montant = (i % 3 == 0 ? 250.0 : -12.25) * (n + 1) + i;
                op.date = kClock - 86400u * 7u * uint32_t(i);
                op.status = OpStatus(i % 3);
                op.categorie = short(1 + i % 2);
                op.tiers = short(i % 4 == 0);
                op.affaire = short(i % 5 == 0);
                int32_t id = 0;
                compte->AddOperation(op, &id, false);
                if (i % 10 == 0) {
                    Operation owner;
                    compte->GetOperation(id, &owner);
                    SousOperation line(owner);
                    line.montant = op.montant / 2;
                    line.categorie = 2;
                    int32_t lineId = 0;
                    compte->AddSousOperation(id, line, &lineId);
                    compte->AddSousOperation(id, line, &lineId);
                }
            }
            ASSERT_GT(group.AddCompte(Doc(kComptes[n])), 0);
        }
        for (int n = 0; n < 3; ++n) {
            Facture f = MakeFacture(3, kClock - 86400u * 40u * uint32_t(n), 21, 100.0 * (n + 1));
            AddLigne(f, 41, n + 1, 100);
            int32_t position = 0;
            group.AddFacture(f, &position, false);
        }
        app->CloseAllComptes();
        app->CloseUserPreferences(&gUserPrefs);
    }
    void TearDown() override {
        ContainerFixture::TearDown();
        gRecordHooks.selectionModule = nullptr;
    }
    FSSpec Doc(const std::string& name) const { return dir.Spec("docs/" + name); }
    std::string GroupPath() const { return dir.Path("docs/Famille"); }

    // The group and the accounts it can open.
    VUVUserTotaux& OpenAll() {
        EXPECT_TRUE(app->OpenDocument(Doc("Famille")));
        for (const char* name : kComptes) {
            VUVUserCompteServices* services = nullptr;
            if (std::filesystem::exists(dir.Path(std::string("docs/") + name))) {
                EXPECT_TRUE(app->OpenCompte(Doc(name), &services, false, false));
            }
        }
        return *VUVGetUserPreferences()->GetUserTotaux();
    }
    // The engine's cells against an engine built afresh over the same open group.
    static void ExpectSameAsRebuild(VUVUserTotaux& totaux) {
        VUVUserTotaux rebuilt(*VUVGetUserPreferences());
        rebuilt.IUserTotaux();
        LoadAllTotaux(rebuilt);
        EXPECT_FALSE(rebuilt.KeptTotauxTaken());
        ASSERT_GT(rebuilt.GetCategoriesItems().GetNumItems(), 0u);
        ASSERT_GT(rebuilt.GetTdBItems().GetNumItems(), 0u);
        ExpectSameGroupTotals(totaux, rebuilt);
    }
    // As the program quits: the group keeps its totals as its closing starts.
    void CloseAll() {
        app.reset();
        app = std::make_unique<TestContainer>(dir.Path("app"));
        app->IContainer();
    }
    // A session that loads every kind, leaving its totals kept in the file.
    void KeepEverything() {
        LoadAllTotaux(OpenAll());
        CloseAll();
    }

    RuleSelectionModule selection;
};

TEST_F(GroupTotauxKept, TheKeptTotalsGiveTheCellsOfARebuildAndFollowTheAccounts) {
    KeepEverything();
    VUVUserTotaux& totaux = OpenAll();
    EXPECT_TRUE(totaux.HasKeptTotaux());
    LoadAllTotaux(totaux);
    EXPECT_TRUE(totaux.KeptTotauxTaken());
    EXPECT_TRUE(totaux.IsTdBLoaded() && totaux.IsVentesLoaded() && totaux.IsFiltresLoaded());
    ExpectSameAsRebuild(totaux);

    // Taken from the file, the totals follow the changes as walked ones do.
    VUVUserCompteServices* services = nullptr;
    ASSERT_TRUE(app->GetCompte(Doc("Livret"), &services));
    Operation op;
    op.montant = -80.5;
    op.date = kClock - 86400u * 3u;
    op.categorie = 1;
    op.tiers = 1;
    int32_t id = 0;
    dynamic_cast<VUVCompte*>(services)->AddOperation(op, &id, false);
    Facture f = MakeFacture(3, kClock, 21, 30);
    AddLigne(f, 41, 3, 10);
    int32_t position = 0;
    VUVGetUserPreferences()->AddFacture(f, &position, false);
    ExpectSameAsRebuild(totaux);
    CloseAll();

    // What that session kept holds its changes.
    VUVUserTotaux& again = OpenAll();
    LoadAllTotaux(again);
    EXPECT_TRUE(again.KeptTotauxTaken());
    ExpectSameAsRebuild(again);
    CloseAll();
}

TEST_F(GroupTotauxKept, DamagedKeptTotalsAreRebuilt) {
    KeepEverything();
    const std::string kept = ReadRaw(GroupPath());
    // The kept record is the last block run of the data fork: its kind byte is 7.
    size_t record = 2048;
    while (record < kept.size() && uint8_t(kept[record + 4]) != 7) record += 352;
    ASSERT_LT(record, kept.size());
    const size_t payload = record + 30;
    const size_t totals = payload + 4 + BE32(kept, payload);

    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        {"cut", [&](std::string& b) { b.resize(b.size() - 100); }},
        {"flipped byte", [&](std::string& b) { b[totals + 20] = char(b[totals + 20] ^ 0x40); }},
        {"other version",
         [&](std::string& b) {
             PutBE32(b, totals, 2);
             const uint32_t length = BE32(b, record + 18);
             const uint64_t hash = PlatformHash64(0, b.data() + payload, length);
             PutBE32(b, record + 22, uint32_t(hash >> 32));
             PutBE32(b, record + 26, uint32_t(hash));
         }},
        {"cut record frame", [&](std::string& b) { b.resize(record + 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = kept;
        c.damage(bytes);
        WriteRaw(GroupPath(), bytes);
        VUVUserTotaux& totaux = OpenAll();
        LoadAllTotaux(totaux);
        EXPECT_FALSE(totaux.KeptTotauxTaken());
        ExpectSameAsRebuild(totaux);
        EXPECT_EQ(VUVGetUserPreferences()->GetNbOfFactures(), 3u);
        CloseAll();
    }
}

TEST_F(GroupTotauxKept, AnAccountChangedOrGoneWhileTheGroupWasClosedGivesARebuild) {
    const auto income = [](VUVUserTotaux& totaux) {
        const MontantSet r = totaux.GetCategoriesGrandTotal().recette;
        return r.prevu + r.engage + r.pointe;
    };
    KeepEverything();
    VUVUserTotaux& before = OpenAll();
    LoadAllTotaux(before);
    ASSERT_TRUE(before.KeptTotauxTaken());
    const double was = income(before);
    CloseAll();
    {
        // Changed by itself, its group closed.
        VUV3Compte compte(Doc("Courant"), VUV3CompteOptions());
        compte.ICompte(false, true, true);
        Operation op;
        op.montant = 1000;
        op.date = kClock;
        op.categorie = 2;
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
    }
    VUVUserTotaux& totaux = OpenAll();
    LoadAllTotaux(totaux);
    EXPECT_FALSE(totaux.KeptTotauxTaken());
    ExpectSameAsRebuild(totaux);
    EXPECT_DOUBLE_EQ(income(totaux), was + 1000);
    CloseAll();

    // Kept again with the change, then the account is gone.
    KeepEverything();
    std::filesystem::rename(dir.Path("docs/Livret"), dir.Path("Livret"));
    VUVUserTotaux& without = OpenAll();
    LoadAllTotaux(without);
    EXPECT_FALSE(without.KeptTotauxTaken());
    ExpectSameAsRebuild(without);
    CloseAll();
}

TEST_F(GroupTotauxKept, ALookAndAnUnchangedClosingWriteNothing) {
    KeepEverything();
    KeepEverything(); // the accounts' own first reopening may still settle
    const auto before = Files(dir.Path("docs"));
    PlatformResetStoreCounters();
    KeepEverything();
    EXPECT_EQ(PlatformGetStoreCounters().bytesWritten, 0u);
    EXPECT_EQ(Files(dir.Path("docs")), before);

    // A session that asks for nothing keeps what the file holds.
    OpenAll();
    CloseAll();
    EXPECT_EQ(Files(dir.Path("docs")), before);

    // A look takes the kept totals and writes nothing, not even after a change.
    app->SetReadOnly(true);
    PlatformResetStoreCounters();
    VUVUserTotaux& totaux = OpenAll();
    LoadAllTotaux(totaux);
    EXPECT_TRUE(totaux.KeptTotauxTaken());
    CloseAll();
    const PlatformStoreCounters c = PlatformGetStoreCounters();
    EXPECT_EQ(c.writes, 0u);
    EXPECT_EQ(c.syncs, 0u);
    EXPECT_EQ(Files(dir.Path("docs")), before);
}

} // namespace
