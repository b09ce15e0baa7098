// Copies of a group file: save-as of a group with its accounts into a new folder,
// compared record by record once reopened; a copy into another reference currency;
// a copy that leaves older invoices archived; save-as over an existing folder; a copy's
// records written together.
#include "account/VUV3Compte.h"
#include "app/VUV3UserPreferences.h"
#include "core/CPException.h"
#include "core/CPFileStream.h"
#include "core/CPString.h"
#include "group/VUVUserSets.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/StoreCounters.h"
#include "platform/UserInteraction.h"
#include "records/Categorie.h"
#include "records/FactureTotals.h"
#include "records/VUVCompteDisplaySets.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kClock = 3900000000u; // 2027-08-01 in seconds since 1904
constexpr uint32_t kDay = 86400;

// A container whose copies of closed account files are real.
struct CopyingContainer : FakeContainer {
    bool CopyCompteFile(const FSSpec& source, const FSSpec& dest) override {
        if (Text(dest.name) == refused) return false;
        FSSpec folder;
        EXPECT_EQ(PlatformPathToSpec(dest.folder, &folder), 0);
        EXPECT_EQ(PlatformCopyFile(source, folder, dest.name), 0);
        copied.push_back(Text(dest.name));
        return true;
    }
    void ChangeUserPreferences(const FSSpec& file, bool remember) override {
        changed.push_back(PlatformSpecPath(file) + (remember ? " (remembered)" : ""));
    }
    std::vector<std::string> copied;
    std::vector<std::string> changed;
    std::string refused; // the copy of the file of that name fails
};

// The 'USER' codes a group sends.
struct UserCodes : CPListener {
    std::vector<uint32_t> codes;
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) override {
        if (broadcastClass == kVUVUserMessage) codes.push_back(code);
    }
};

Facture MakeFacture(const char* client, uint32_t date, int lines) {
    Facture f;
    CPStrCopy(Pascal(client), f.header.libelle);
    CPStrCopy(Pascal(client), f.facturation.societe);
    f.header.etat = 3;
    f.header.date = date;
    f.header.total_ttc = 10.0 * lines;
    for (int n = 0; n < lines; ++n) {
        LigneFacture ligne;
        CPStrCopy(Pascal("Ligne " + std::to_string(n + 1)), ligne.libelle);
        ligne.quantity = n + 1;
        f.lignes.AddItem(ligne);
    }
    return f;
}

struct Invoice {
    std::string client;
    uint32_t date;
    uint32_t id;
    uint32_t lines;
    bool operator==(const Invoice&) const = default;
};

std::vector<Invoice> Invoices(VUV3UserPreferences& group) {
    std::vector<Invoice> all;
    FactureHeader header;
    int32_t position = 0;
    for (bool more = group.GetFirstFacture(&header, &position); more; more = group.GetNextFacture(&header, &position)) {
        Facture f;
        group.GetFacture(position, &f);
        all.push_back({Text(f.facturation.societe), GetDate(f), f.header.header.dataID, f.lignes.GetNumItems()});
    }
    return all;
}

// Every record of every set: id, name and bytes, in the set's order.
std::vector<std::string> Records(CPResourceSet* set) {
    std::vector<std::string> all;
    if (!set) return all;
    const short count = set->GetResourcesCount();
    for (short n = 1; n <= count; ++n) {
        const short id = set->GetNthResource(n, true);
        Str255 name = {};
        set->GetResourceName(id, name);
        std::string bytes(set->GetResourceSize(id), '\0');
        set->GetResource(id, bytes.data(), uint32_t(bytes.size()));
        all.push_back(std::to_string(id) + "|" + Text(name) + "|" + bytes);
    }
    return all;
}

using SetGetter = std::function<CPResourceSet*(VUVUserPreferences&)>;
const std::vector<std::pair<const char*, SetGetter>>& GroupSets() {
    static const std::vector<std::pair<const char*, SetGetter>> sets = {
        {"colours", [](VUVUserPreferences& g) { return g.GetColors(); }},
        {"accounts", [](VUVUserPreferences& g) { return g.GetComptes(); }},
        {"currencies", [](VUVUserPreferences& g) { return g.GetDevises(); }},
        {"categories", [](VUVUserPreferences& g) { return g.GetCategories(); }},
        {"allocations", [](VUVUserPreferences& g) { return g.GetAffectations(); }},
        {"modes", [](VUVUserPreferences& g) { return g.GetModes(); }},
        {"posts", [](VUVUserPreferences& g) { return g.GetPostes(); }},
        {"third parties", [](VUVUserPreferences& g) { return g.GetTiers(); }},
        {"articles", [](VUVUserPreferences& g) { return g.GetArticles(); }},
        {"VAT rates", [](VUVUserPreferences& g) { return g.GetTVAs(); }},
        {"settings", [](VUVUserPreferences& g) { return g.GetPreferences(); }},
    };
    return sets;
}

struct GroupCopy : ::testing::Test {
    GroupCopy() : scoped(ui) { PlatformSetTestClock(kClock); }
    ~GroupCopy() override { PlatformSetTestClock(std::nullopt); }

    std::unique_ptr<VUV3UserPreferences> OpenGroup(const std::string& path, bool create = false) {
        auto g = std::make_unique<VUV3UserPreferences>(dir.Spec(path));
        g->IUserPreferences(create, create, false, false);
        return g;
    }
    // A group with tables, settings, a password and three invoices (two on one day).
    std::unique_ptr<VUV3UserPreferences> MakeGroup() {
        auto g = OpenGroup("Mon groupe", true);
        g->SetDecimals(2);
        g->SetThousands(true);
        g->SetPassword(Pascal("sésame"));
        Categorie loyer;
        loyer.objectif = 900.0;
        g->GetCategories()->AddResource(20, Pascal("Loyer"), &loyer, sizeof loyer, nullptr);
        Devise usd;
        usd.taux = 0.8; // one dollar is worth 0.80 euro
        g->GetDevises()->AddResource(2, Pascal("USD"), &usd, sizeof usd, nullptr);
        Article article;
        article.pu = 40.0;
        g->GetArticles()->AddResource(3, Pascal("Conseil"), &article, sizeof article, nullptr);
        UserTiers tiers;
        tiers.objectif = 80.0;
        g->GetTiers()->AddResource(4, Pascal("Durand"), &tiers, sizeof tiers, nullptr);
        g->SetCategoriePoste(Pascal("Loyer"), Pascal("Logement"), true);
        int32_t position = 0;
        Facture late = MakeFacture("Tardif", kClock - 1 * kDay, 2);
        g->AddFacture(late, &position, false);
        Facture b = MakeFacture("Second", kClock - 5 * kDay, 1);
        g->AddFacture(b, &position, false);
        Facture a = MakeFacture("Premier", kClock - 5 * kDay, 3);
        g->AddFacture(a, &position, false);
        return g;
    }

    TempFolder dir;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped;
    CopyingContainer container;
};

TEST_F(GroupCopy, SaveAsOfAGroupWithTwoAccountsReopensEqualRecordByRecord) {
    auto group = MakeGroup();
    std::vector<Operation> courantOps, epargneOps;
    auto courant = std::make_unique<VUV3Compte>(dir.Spec("Courant"));
    courant->ICompte(true, false, true);
    {
        auto epargne = std::make_unique<VUV3Compte>(dir.Spec("Epargne"));
        epargne->ICompte(true, false, true);
        Operation op;
        op.montant = 250.0;
        op.date = kClock - kDay;
        int32_t id = 0;
        epargne->AddOperation(op, &id, false);
        epargne->GetOperation(id, &op);
        epargneOps.push_back(op);
    }
    for (double montant : {-12.5, 1800.0}) {
        Operation op;
        op.montant = montant;
        op.date = kClock - 2 * kDay;
        int32_t id = 0;
        courant->AddOperation(op, &id, false);
        courant->GetOperation(id, &op);
        courantOps.push_back(op);
    }
    ASSERT_EQ(group->AddCompte(dir.Spec("Courant")), 1);
    ASSERT_EQ(group->AddCompte(dir.Spec("Epargne")), 2);

    ui.saveFileAnswers.push_back(dir.Spec("Sauvegarde"));
    ASSERT_TRUE(group->DoUserSaveAs());
    EXPECT_EQ(container.copied, std::vector<std::string>{"Epargne"}) << "the closed account's file is copied";
    // The group as it was copied, its settings records saved as on closing.
    group->SavePreferences();
    std::vector<std::vector<std::string>> before;
    for (const auto& [name, get] : GroupSets())
        before.push_back(Records(get(*group)));
    courant.reset();

    ui.passwordAnswers.push_back("sésame");
    auto copy = OpenGroup("Sauvegarde/Mon groupe");
    for (size_t i = 0; i < GroupSets().size(); ++i) {
        SCOPED_TRACE(GroupSets()[i].first);
        EXPECT_EQ(Records(GroupSets()[i].second(*copy)), before[i]);
    }
    short poste = 0;
    ASSERT_TRUE(copy->GetCategoriePoste(Pascal("Loyer"), poste));
    Str255 posteName = {};
    copy->GetPostes()->GetResourceName(poste, posteName);
    EXPECT_EQ(Text(posteName), "Logement");
    EXPECT_EQ(copy->GetDecimals(), 2);
    EXPECT_TRUE(copy->GetThousands());
    Str255 password = {};
    ASSERT_TRUE(copy->GetPassword(password));
    EXPECT_EQ(Text(password), "sésame");

    // The invoices keep their ids and lie in date order, equal dates by their place.
    const std::vector<Invoice> copied = Invoices(*copy);
    ASSERT_EQ(copied.size(), 3u);
    EXPECT_EQ(copied[0].client, "Second");
    EXPECT_EQ(copied[1].client, "Premier");
    EXPECT_EQ(copied[2].client, "Tardif");
    std::vector<Invoice> source = Invoices(*group);
    std::sort(source.begin(), source.end(), [](const Invoice& a, const Invoice& b) { return a.id < b.id; });
    std::vector<Invoice> byId = copied;
    std::sort(byId.begin(), byId.end(), [](const Invoice& a, const Invoice& b) { return a.id < b.id; });
    EXPECT_EQ(byId, source);

    // Each account copy sits beside the group copy, operation by operation equal.
    for (const auto& [name, ops] : {std::pair{"Courant", &courantOps}, std::pair{"Epargne", &epargneOps}}) {
        SCOPED_TRACE(name);
        VUV3Compte saved(dir.Spec(std::string("Sauvegarde/") + name));
        saved.ICompte(false, true, true);
        std::vector<Operation> read;
        Operation op;
        int32_t id = 0;
        for (bool more = saved.GetFirstOperation(op, id); more; more = saved.GetNextOperation(op, id))
            read.push_back(op);
        ASSERT_EQ(read.size(), ops->size());
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(uint32_t(read[i].header.dataID), uint32_t((*ops)[i].header.dataID));
            EXPECT_EQ(double(read[i].montant), double((*ops)[i].montant));
            EXPECT_EQ(uint32_t(read[i].date), uint32_t((*ops)[i].date));
        }
    }
}

TEST_F(GroupCopy, CopyIntoAnotherReferenceCurrencyRebasesRatesAndConvertsAmounts) {
    auto group = MakeGroup();
    auto target = OpenGroup("Dollars", true);
    group->CopyToUserPrefs(*target, nullptr, CPFourCC("USD "), 0);

    Devise reference, euro;
    ASSERT_TRUE(target->GetDevises()->ReadResource(1, &reference));
    EXPECT_EQ(target->GetDeviseRef(), CPFourCC("USD "));
    EXPECT_EQ(reference.taux, 1.0);
    EXPECT_EQ(reference.base, 1.0);
    const short euroId = target->DeviseCodeToId(CPFourCC("EUR "));
    ASSERT_EQ(euroId, 2);
    ASSERT_TRUE(target->GetDevises()->ReadResource(euroId, &euro));
    EXPECT_DOUBLE_EQ(euro.taux / euro.base, 1.25); // one euro is worth 1.25 dollars

    Categorie loyer;
    ASSERT_TRUE(target->GetCategories()->ReadResource(20, &loyer, sizeof loyer));
    EXPECT_DOUBLE_EQ(loyer.objectif, 1125.0);
    Article article;
    ASSERT_TRUE(target->GetArticles()->ReadResource(3, &article, sizeof article));
    EXPECT_DOUBLE_EQ(article.pu, 50.0);

    // Into the source's own reference currency nothing is converted.
    auto same = OpenGroup("Euros", true);
    group->CopyToUserPrefs(*same, nullptr, CPFourCC("EUR "), 0);
    EXPECT_EQ(Records(same->GetCategories()), Records(group->GetCategories()));
    EXPECT_EQ(Records(same->GetDevises()), Records(group->GetDevises()));
}

TEST_F(GroupCopy, CutDateLeavesOlderInvoicesArchivedInTheCopy) {
    auto group = MakeGroup();
    const FSSpec file = dir.Spec("Archive");
    group->CopyToFile(file, nullptr, 0, kClock - 3 * kDay);
    ui.passwordAnswers.push_back("sésame");
    auto copy = OpenGroup("Archive");
    const std::vector<Invoice> loaded = Invoices(*copy);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].client, "Tardif");
    EXPECT_EQ(copy->GetNbOfFactures(), 1u);
    EXPECT_EQ(copy->GetHistoriqueDate(), kClock - 3 * kDay);
    EXPECT_EQ(uint32_t(copy->GetProUserPrefs().historiqueOffset), 8u * 352) << "the two older invoices: 3 and 5 blocks";
}

TEST_F(GroupCopy, SaveAsOverAnExistingFolderDeletesOnlyItsFiles) {
    auto group = MakeGroup();
    std::filesystem::create_directories(dir.Path("Ancienne/Garder"));
    dir.Write("Ancienne/vieux.txt", "x");
    dir.Write("Ancienne/Garder/dedans.txt", "y");
    // An account whose file is gone is reported and skipped.
    dir.Write("Disparu", "");
    ASSERT_EQ(group->AddCompte(dir.Spec("Disparu")), 1);
    std::filesystem::remove(dir.Path("Disparu"));
    ui.saveFileAnswers.push_back(dir.Spec("Ancienne"));
    ASSERT_TRUE(group->DoUserSaveAs());
    const auto alerts = ui.Of(PlatformRequestKind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].message.text.find("Disparu"), std::string::npos);
    EXPECT_FALSE(CPFileStream(dir.Spec("Ancienne/vieux.txt")).Exists());
    EXPECT_EQ(dir.Read("Ancienne/Garder/dedans.txt"), "y");
    EXPECT_TRUE(CPFileStream(dir.Spec("Ancienne/Mon groupe")).Exists());

    // A cancelled dialog writes nothing.
    EXPECT_FALSE(group->DoUserSaveAs());
}

TEST_F(GroupCopy, SaveAsWhoseAccountCopyFailsSaysSoAndIsNotDone) {
    auto group = MakeGroup();
    for (const char* name : {"Courant", "Epargne"}) {
        dir.Write(name, "");
        ASSERT_GT(group->AddCompte(dir.Spec(name)), 0);
    }
    container.refused = "Epargne";
    ui.saveFileAnswers.push_back(dir.Spec("Copie"));
    EXPECT_FALSE(group->DoUserSaveAs());
    const auto alerts = ui.Of(PlatformRequestKind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message.index, 33);
    EXPECT_NE(PlatformMacRomanToUTF8(alerts[0].message.text).find("« Epargne »"), std::string::npos);
    EXPECT_EQ(container.copied, (std::vector<std::string>{"Courant"}));
}

} // namespace

// The group converted into another currency: a copy beside it under its converted
// name, amounts and rates converted, as long work; opened in place of the group when
// asked. Into the euro the place is asked first, and the copy is always opened.
TEST_F(GroupCopy, ConvertedCopiesBesideTheGroupOrWhereTheUserSays) {
    auto group = MakeGroup();
    UserCodes listener;
    group->AddListener(&listener, true);
    group->DoUserConvertToDevise(CPFourCC("USD "), false);
    group->RemoveListener(&listener);
    EXPECT_EQ(listener.codes, (std::vector<uint32_t>{kVUVUserStartLongWork, kVUVUserEndLongWork}));
    EXPECT_TRUE(container.changed.empty());
    Str255 name = {};
    group->MakeConvertedName(CPFourCC("USD "), false, name);
    ui.passwordAnswers.push_back("sésame");
    {
        auto dollars = OpenGroup(PlatformMacRomanToUTF8(Text(name)));
        EXPECT_EQ(dollars->GetDeviseRef(), CPFourCC("USD "));
        Categorie loyer;
        ASSERT_TRUE(dollars->GetCategories()->ReadResource(20, &loyer, sizeof loyer));
        EXPECT_DOUBLE_EQ(loyer.objectif, 1125.0);
        EXPECT_EQ(Invoices(*dollars).size(), 3u);
    }
    group->DoUserConvertToDevise(CPFourCC("USD "), true);
    EXPECT_EQ(container.changed,
              (std::vector<std::string>{dir.Path(PlatformMacRomanToUTF8(Text(name))) + " (remembered)"}));

    // Into the euro: cancelled, nothing is written; then at the chosen place.
    container.changed.clear();
    EXPECT_FALSE(group->DoUserConvertToEuro());
    EXPECT_TRUE(container.changed.empty());
    ui.saveFileAnswers.push_back(dir.Spec("En euros"));
    EXPECT_TRUE(group->DoUserConvertToEuro());
    const auto asked = ui.Of(PlatformRequestKind::SaveFile);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[1].message.text.find("euros"), std::string::npos);
    EXPECT_EQ(container.changed, (std::vector<std::string>{dir.Path("En euros") + " (remembered)"}));
    ui.passwordAnswers.push_back("sésame");
    auto euros = OpenGroup("En euros");
    EXPECT_EQ(euros->GetDeviseRef(), CPFourCC("EUR "));
    EXPECT_EQ(Records(euros->GetCategories()), Records(group->GetCategories()));

    // The group's own file is never the place of its copy.
    FSSpec mine;
    group->GetFileSpec(&mine);
    ui.saveFileAnswers.push_back(mine);
    EXPECT_THROW(group->DoUserConvertToEuro(), CPException);
}

// The copy is a new file: its records go to the disk together, so that the syncs it
// costs do not grow with the group's tables.
TEST_F(GroupCopy, CopyWritesItsRecordsWithAFewSyncsWhateverTheirNumber) {
    auto group = MakeGroup();
    auto syncsOfACopy = [&](const char* name) {
        PlatformResetStoreCounters();
        group->CopyToFile(dir.Spec(name), nullptr, CPFourCC("USD "), 0);
        const PlatformStoreCounters written = PlatformGetStoreCounters();
        return written.syncs + written.skippedSyncs;
    };
    const uint64_t small = syncsOfACopy("Petit");
    for (short id = 100; id < 300; ++id) {
        Categorie categorie;
        categorie.objectif = double(id);
        group->GetCategories()->AddResource(id, Pascal("Poste " + std::to_string(id)), &categorie,
                                            sizeof categorie, nullptr);
    }
    // The first copy also writes the settings the group had not written yet.
    EXPECT_LE(syncsOfACopy("Dollars"), small);
    ui.passwordAnswers.push_back("sésame");
    auto copy = OpenGroup("Dollars");
    EXPECT_EQ(copy->GetCategories()->GetResourcesCount(), 201);
    Categorie last;
    ASSERT_TRUE(copy->GetCategories()->ReadResource(299, &last, sizeof last));
    EXPECT_DOUBLE_EQ(last.objectif, 299 * 1.25);
    EXPECT_EQ(Invoices(*copy).size(), 3u);
}
