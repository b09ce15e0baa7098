// The group's list of accounts: new records, module flags, aliases of the account
// files, the 'USER' broadcasts of the list and the figures cached from an account.
#include "core/CPCrypt.h"
#include "core/CPException.h"
#include "platform/System.h"
#include "records/Categorie.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Every 'USER' message, with what its data says.
struct Recorder : CPListener {
    struct Message {
        uint32_t code;
        std::string detail;
    };
    std::vector<Message> messages;
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void* data) override {
        if (broadcastClass != kVUVUserMessage) return;
        std::string detail;
        if (code == kVUVUserCompteAdded) detail = Text(static_cast<FSSpec*>(data)->name);
        if (code == kVUVUserCompteRemoved) detail = std::to_string(*static_cast<short*>(data));
        if (code == kVUVUserCompteOpened || code == kVUVUserCompteClosing) {
            unsigned char name[256];
            static_cast<VUVUserCompteServices*>(data)->GetName(name);
            detail = Text(name);
        }
        if (code == kVUVUserModuleChecked) {
            auto* check = static_cast<VUVUserModuleCheck*>(data);
            detail = std::to_string(check->position) + "/" + std::to_string(check->module) + "/" +
                     std::to_string(check->value);
        }
        messages.push_back({code, detail});
    }
    std::vector<uint32_t> Codes() const {
        std::vector<uint32_t> codes;
        for (const Message& m : messages)
            codes.push_back(m.code);
        return codes;
    }
};

// A table whose records may share a name (several without one).
struct LooseSet : CPResourceSet {
    using CPResourceSet::CPResourceSet;
    bool HasUniqueNames() override { return false; }
};

struct Comptes : ::testing::Test {
    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<MemoryUserPreferences> group;
    Recorder recorder;

    Comptes() {
        folder.Write("Groupe", "g");
        folder.Write("Courant", "c");
        folder.Write("Epargne", "e");
        group = std::make_unique<MemoryUserPreferences>(folder.Spec("Groupe"));
        Devise d;
        group->GetDevises()->AddResource(1, Pascal("EUR"), d, nullptr);
        group->AddListener(&recorder, true);
    }
    UserCompte Record(short position) {
        UserCompte record;
        EXPECT_TRUE(group->GetCompteInfos(position, &record));
        return record;
    }
};

} // namespace

TEST_F(Comptes, ANewAccountRecordHasItsDefaults) {
    ASSERT_EQ(group->AddCompte(folder.Spec("Courant")), 1);
    const UserCompte r = Record(1);
    EXPECT_EQ(+r.historique, 0u);
    EXPECT_NE(+r.alias, 0);
    for (Boolean flag :
         {r.save, r.solde, r.bilan, r.filters, r.budget, r.tresor, r.titres, r.pro, r.echeancier})
        EXPECT_EQ(+flag, 1);
    EXPECT_TRUE(r.reports.IsNull() && r.sums.IsNull() && r.plusValues.IsNull());
    EXPECT_EQ(+r.devise, 0);
    EXPECT_EQ(+r.hasPassword, 0);
    EXPECT_EQ(+r.crypt, 1);
    EXPECT_EQ(r.password[0], 0);
    EXPECT_EQ(double(r.encours), 0.0);
    EXPECT_EQ(+r.type, 1);
    EXPECT_EQ(r.ownerName[0], 0);
    EXPECT_EQ(r.bankName[0], 0);
    EXPECT_EQ(+r.lockDate, 0u);
    EXPECT_EQ(double(r.soldeInternet), 0.0);
    unsigned char name[256];
    short id = 0;
    ASSERT_TRUE(group->GetNthCompte(1, &id));
    EXPECT_EQ(Text(group->GetComptes()->GetResourceName(id, name)), "Courant");
    FSSpec file;
    ASSERT_TRUE(group->GetNthCompte(1, &file, false));
    EXPECT_EQ(Text(file.name), "Courant");
    EXPECT_FALSE(group->GetNthCompte(2, &file, false));
}

TEST_F(Comptes, AnAccountWhoseFileCannotBeFoundIsNotAdded) {
    EXPECT_EQ(group->AddCompte(folder.Spec("Absent")), 0);
    EXPECT_EQ(group->GetNbOfComptes(), 0);
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(Comptes, BroadcastsOfAddingOpeningCheckingClosingAndRemoving) {
    ASSERT_EQ(group->AddCompte(folder.Spec("Courant")), 1);
    ASSERT_EQ(group->AddCompte(folder.Spec("Epargne")), 2);
    FakeGroupCompte courant(folder.Spec("Courant"));
    FakeGroupCompte ailleurs(folder.Spec("Groupe")); // open but not listed
    container.Open(courant);
    container.Open(ailleurs);
    EXPECT_TRUE(group->CheckModule(1, kModuleBudget, false));
    EXPECT_FALSE(group->CheckModule(1, kModuleBudget, false)); // unchanged: silent
    EXPECT_FALSE(group->CheckModule(1, 22, true));             // a module that has no flag
    container.Close(courant);
    container.Close(ailleurs);
    short courantId = 0;
    ASSERT_TRUE(group->GetNthCompte(1, &courantId));
    group->RemoveCompte(1, false);

    ASSERT_EQ(recorder.messages.size(), 6u);
    EXPECT_EQ(recorder.Codes(), (std::vector<uint32_t>{5, 5, 7, 9, 8, 6}));
    EXPECT_EQ(recorder.messages[0].detail, "Courant");
    EXPECT_EQ(recorder.messages[1].detail, "Epargne");
    EXPECT_EQ(recorder.messages[2].detail, "Courant");
    EXPECT_EQ(recorder.messages[3].detail, "1/8/0");
    EXPECT_EQ(recorder.messages[4].detail, "Courant");
    EXPECT_EQ(recorder.messages[5].detail, std::to_string(courantId));
    EXPECT_EQ(group->GetNbOfComptes(), 1);
    // The alias of the removed account went with it.
    FSSpec file;
    ASSERT_TRUE(group->GetNthCompte(1, &file, false));
    EXPECT_EQ(Text(file.name), "Epargne");
}

TEST_F(Comptes, TheGroupFollowsAnOpenAccountsBroadcasts) {
    group->AddCompte(folder.Spec("Courant"));
    FakeGroupCompte courant(folder.Spec("Courant"));
    container.Open(courant);
    VUVUserCompteServices* open = nullptr;
    ASSERT_TRUE(group->GetNthCompte(1, &open, false));
    EXPECT_EQ(open, &courant);
    EXPECT_TRUE(courant.broadcaster.IsListening(group.get()));

    // 'CPTE' 2 (bank data) refreshes the cache at once.
    courant.sums = MontantSet(1, 2, 3);
    courant.broadcaster.BroadcastMessage(CPFourCC("CPTE"), 2, nullptr);
    EXPECT_EQ(double(Record(1).sums.engage), 2.0);
    // 'CPTE' 14 (a new table entry) brings the account's entries into the group.
    MemoryResourceStorage store;
    CPResourceSet modes(store, CPFourCC("MODE"), kCPVariableResourceSize);
    const char blob[4] = {1, 2, 3, 4};
    modes.AddResource(5, Pascal("Virement"), blob, 4, nullptr);
    courant.modes = &modes;
    courant.broadcaster.BroadcastMessage(CPFourCC("CPTE"), 14, nullptr);
    EXPECT_TRUE(group->GetModes()->ResourceExists(Pascal("Virement")));
    courant.modes = nullptr;

    container.Close(courant);
    EXPECT_FALSE(courant.broadcaster.IsListening(group.get()));
    EXPECT_FALSE(group->GetNthCompte(1, &open, false));
}

// Whether an entry is open is asked afresh each time (only the alias's records are read
// when no open account can be its file): it follows an account closing or opening and
// an open account's file leaving the place the alias leads to.
TEST_F(Comptes, WhetherAnEntryIsOpenFollowsTheAccountsAndTheirFiles) {
    group->AddCompte(folder.Spec("Courant"));
    group->AddCompte(folder.Spec("Epargne"));
    FakeGroupCompte courant(folder.Spec("Courant"));
    FakeGroupCompte epargne(folder.Spec("Epargne"));
    const auto openAt = [&](short position) {
        VUVUserCompteServices* open = nullptr;
        return group->GetNthCompte(position, &open, false) ? open : nullptr;
    };
    EXPECT_EQ(openAt(1), nullptr);
    container.Open(courant);
    EXPECT_EQ(openAt(1), &courant);
    EXPECT_EQ(openAt(2), nullptr);
    short position = 0;
    ASSERT_TRUE(group->GetCompteIndex(courant, &position));
    EXPECT_EQ(position, 1);

    // The open account's file moved elsewhere: the entry no longer leads to it, until
    // its alias follows the file.
    std::filesystem::create_directory(folder.Path("archives"));
    std::filesystem::rename(folder.Path("Courant"), folder.Path("archives/Courant"));
    courant.file = folder.Spec("archives/Courant");
    EXPECT_EQ(openAt(1), nullptr);
    EXPECT_FALSE(group->GetCompteIndex(courant, &position));
    group->SetNthCompte(1, courant.file);
    EXPECT_EQ(openAt(1), &courant);
    ASSERT_TRUE(group->GetCompteIndex(courant, &position));
    EXPECT_EQ(position, 1);

    container.Open(epargne);
    EXPECT_EQ(openAt(2), &epargne);
    container.Close(courant);
    EXPECT_EQ(openAt(1), nullptr);
    EXPECT_EQ(openAt(2), &epargne);
    container.Close(epargne);
}

TEST_F(Comptes, ModuleFlags) {
    group->AddCompte(folder.Spec("Courant"));
    group->AddCompte(folder.Spec("Epargne"));
    EXPECT_EQ(group->GetNbOfComptes(kModuleAll), 2);
    EXPECT_EQ(group->GetNbOfComptes(kModuleComptes), group->GetNbOfComptes());
    EXPECT_EQ(group->GetNbOfComptes(22), 0);
    EXPECT_EQ(group->GetNbOfComptes(26), 0);
    // save and echeancier do not count for module 0; any of the seven others does.
    EXPECT_TRUE(group->CheckModule(1, kModuleSave, false));
    EXPECT_TRUE(group->CheckModule(1, kModuleEcheancier, false));
    EXPECT_TRUE(group->ModuleIsChecked(1, kModuleAll));
    EXPECT_TRUE(group->CheckModule(2, 25, false)); // the business flag
    EXPECT_FALSE(group->ModuleIsChecked(2, kModuleAll));
    EXPECT_FALSE(group->ModuleIsChecked(2, kModuleTVA));
    EXPECT_TRUE(group->ModuleIsChecked(2, kModulePlan)); // every account
    short position = 0;
    ASSERT_TRUE(group->GetNthCompte(1, kModulePro, &position));
    EXPECT_EQ(position, 1);
    EXPECT_FALSE(group->GetNthCompte(2, kModulePro, &position));
    EXPECT_FALSE(group->CheckModule(1, kModuleAll, false));
    EXPECT_FALSE(group->CheckModule(1, kModulePlan, false));
    EXPECT_FALSE(group->ModuleIsChecked(3, kModuleComptes)); // out of range
}

TEST_F(Comptes, WithoutInvoicesAnAccountIsFreeToDeleteAndDetachingRemovesIt) {
    group->AddCompte(folder.Spec("Courant"));
    short id = 0;
    ASSERT_TRUE(group->GetNthCompte(1, &id));
    EXPECT_TRUE(group->CanDeleteCompte(id));
    group->RemoveCompte(1, true);
    EXPECT_EQ(group->GetNbOfComptes(), 0);
    group->RemoveCompte(1, true); // out of range: nothing
    EXPECT_EQ(recorder.Codes(), (std::vector<uint32_t>{kVUVUserCompteAdded, kVUVUserCompteRemoved}));
}

TEST_F(Comptes, RefreshingTheCacheOfAnAccount) {
    group->AddCompte(folder.Spec("Courant"));
    FakeGroupCompte courant(folder.Spec("Courant"));
    courant.reports = MontantSet(1, 2, 3);
    courant.sums = MontantSet(4, 5, 6);
    courant.plusValues = MontantSet(7, 8, 9);
    courant.historique = 1000;
    courant.lockDate = 2000;
    courant.soldeInternet = 12.5;
    courant.encours = -40;
    courant.type = 3;
    courant.devise = CPFourCC("EUR ");
    std::memcpy(courant.password, "\004abcd", 5);
    std::memcpy(courant.address.firstName, "\004Jean", 5);
    std::memcpy(courant.banque.banque, "\006Banque", 7);
    VUVUserEcheancierItem item;
    item.montant = 99;
    courant.events = {item, item};

    group->SaveCompteInfos(courant, 1);
    UserCompte r = Record(1);
    EXPECT_EQ(double(r.reports.pointe), 3.0);
    EXPECT_EQ(double(r.sums.prevu), 4.0);
    EXPECT_EQ(double(r.plusValues.engage), 8.0);
    EXPECT_EQ(+r.historique, 1000u);
    EXPECT_EQ(+r.lockDate, 2000u);
    EXPECT_EQ(double(r.soldeInternet), 12.5);
    EXPECT_EQ(double(r.encours), -40.0);
    EXPECT_EQ(+r.type, 3);
    EXPECT_EQ(+r.devise, 1);
    EXPECT_EQ(Text(r.ownerName), "Jean"); // no trailing blank without a last name
    EXPECT_EQ(Text(r.bankName), "Banque");
    EXPECT_EQ(+r.hasPassword, 1);
    EXPECT_EQ(+r.crypt, 1);
    unsigned char clear[256];
    CPUncryptString(r.password, 1, clear);
    EXPECT_EQ(Text(clear), "abcd");
    EXPECT_NE(Text(r.password), "abcd"); // never kept in the clear
    short id = 0;
    group->GetNthCompte(1, &id);
    VUVUserEcheancierHeader header;
    CPArray_T<VUVUserEcheancierItem> events;
    ASSERT_TRUE(group->GetComptesEvents()->ReadResource(id, header, events));
    EXPECT_EQ(+header.version, 1);
    ASSERT_EQ(events.GetNumItems(), 2u);
    VUVUserEcheancierItem back;
    events.GetArrayItem(2, back);
    EXPECT_EQ(double(back.montant), 99.0);

    std::memcpy(courant.address.lastName, "\006Dupont", 7);
    group->CheckModule(1, kModuleEcheancier, false);
    group->SaveCompteInfos(courant, 1);
    EXPECT_EQ(Text(Record(1).ownerName), "Jean Dupont");
    EXPECT_FALSE(group->GetComptesEvents()->ResourceExists(id));

    // An account not loaded yet leaves the cache alone.
    courant.loaded = false;
    courant.sums = MontantSet();
    group->SaveCompteInfos(courant, 1);
    EXPECT_EQ(double(Record(1).sums.prevu), 4.0);
}

// A schedule the group's file does not take (a full disk) is a cache nobody waits on:
// it is noted in the system log, and nothing of it is left half-written.
TEST_F(Comptes, AScheduleCacheNotWrittenIsLogged) {
    MemoryResourceStorage memory;
    FailingResourceStorage store{memory};
    group = std::make_unique<MemoryUserPreferences>(folder.Spec("Groupe"), &store);
    struct Release {  // the group goes before its store, whatever stops the test
        std::unique_ptr<MemoryUserPreferences>& group;
        ~Release() { group.reset(); }
    } release{group};
    group->AddCompte(folder.Spec("Courant"));
    FakeGroupCompte courant(folder.Spec("Courant"));
    courant.events = {VUVUserEcheancierItem()};
    std::vector<std::string> logged;
    PlatformSetLogSink([&](std::string_view line) { logged.emplace_back(line); });
    store.failWrites = true;
    group->SaveCompteInfos(courant, 1);
    store.failWrites = false;
    PlatformSetLogSink(nullptr);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("Courant"), std::string::npos) << logged[0];
    short id = 0;
    group->GetNthCompte(1, &id);
    EXPECT_FALSE(group->GetComptesEvents()->ResourceExists(id));
}

TEST_F(Comptes, AccountTablesReachTheGroupByName) {
    group->AddCompte(folder.Spec("Courant"));
    FakeGroupCompte courant(folder.Spec("Courant"));
    MemoryResourceStorage store;
    LooseSet categories(store, CPFourCC("CATE"), kCPVariableResourceSize);
    const char data[3] = {7, 8, 9};
    categories.AddResource(3, Pascal("Loyer"), data, 3, nullptr);
    categories.AddResource(4, Pascal("Courses"), data, 3, nullptr);
    categories.AddResource(6, Pascal(""), data, 3, nullptr);
    categories.AddResource(7, Pascal(""), data, 3, nullptr);
    courant.categories = &categories;
    Categorie existing;
    group->GetCategories()->AddResource(1, Pascal("Loyer"), &existing, sizeof existing, nullptr);

    group->CheckCompte(courant);
    EXPECT_EQ(group->GetCategories()->GetResourcesCount(), 2);
    EXPECT_TRUE(group->GetCategories()->ResourceExists(Pascal("Courses")));
    EXPECT_EQ(categories.GetResourcesCount(), 2); // both unnamed entries went
}

TEST_F(Comptes, SharedEntriesLeaveTheAccountsThatDoNotUseThem) {
    group->AddCompte(folder.Spec("Courant"));
    FakeGroupCompte courant(folder.Spec("Courant"));
    container.Open(courant);
    MemoryResourceStorage store;
    CPResourceSet modes(store, CPFourCC("MODE"), kCPVariableResourceSize);
    const char data[2] = {1, 2};
    modes.AddResource(9, Pascal("Carte"), data, 2, nullptr);
    courant.modes = &modes;
    group->CheckCompte(courant);
    const short mine = group->GetModes()->GetResourceID(Pascal("Carte"));

    unsigned char name[256];
    courant.used = {9};
    EXPECT_TRUE(group->ModeIsUsed(mine, name));
    EXPECT_EQ(Text(name), "Courant");
    group->ModeToBeDeleted(mine);
    EXPECT_TRUE(modes.ResourceExists(short(9)));
    // Not used by the account (nor by the group's invoices): its entry goes.
    courant.used.clear();
    EXPECT_FALSE(group->ModeIsUsed(mine, name));
    group->ModeToBeDeleted(mine);
    EXPECT_FALSE(modes.ResourceExists(short(9)));
    EXPECT_EQ(courant.dropped, (std::vector<short>{9}));
    courant.modes = nullptr;
    container.Close(courant);
}

TEST_F(Comptes, ARenamedAccountFileRenamesItsRecordUnlessTheNameIsTaken) {
    group->AddCompte(folder.Spec("Courant"));
    group->AddCompte(folder.Spec("Epargne"));
    std::filesystem::rename(folder.Path("Courant"), folder.Path("Compte joint"));
    FSSpec file;
    // Without interaction only the stored location is tried; the alias data finds
    // the renamed file without asking anybody.
    EXPECT_FALSE(group->GetNthCompte(1, &file, false));
    ASSERT_TRUE(group->GetNthCompte(1, &file, true));
    EXPECT_EQ(Text(file.name), "Compte joint");
    short id = 0;
    group->GetNthCompte(1, &id);
    unsigned char name[256];
    EXPECT_EQ(Text(group->GetComptes()->GetResourceName(id, name)), "Compte joint");

    // A file renamed to the name of another record: that record keeps its own.
    std::filesystem::create_directory(folder.Path("archives"));
    std::filesystem::rename(folder.Path("Epargne"), folder.Path("archives/Epargne"));
    std::filesystem::rename(folder.Path("Compte joint"), folder.Path("Epargne"));
    ASSERT_TRUE(group->GetNthCompte(1, &file, true));
    EXPECT_EQ(Text(file.name), "Epargne");
    EXPECT_EQ(Text(group->GetComptes()->GetResourceName(id, name)), "Compte joint");
    short position = 0;
    ASSERT_TRUE(group->GetCompteIndex(folder.Spec("Epargne"), &position));
    EXPECT_EQ(position, 1);
}

// Opening by list position: an open account comes to the front (the container says so)
// and is answered; a closed one goes through the container's opening.
TEST_F(Comptes, OpeningByPositionBringsAnOpenAccountToTheFront) {
    ASSERT_EQ(group->AddCompte(folder.Spec("Courant")), 1);
    ASSERT_EQ(group->AddCompte(folder.Spec("Epargne")), 2);
    FakeGroupCompte courant(folder.Spec("Courant"));
    container.Open(courant);
    struct FrontRecorder : CPListener {
        std::vector<VUVUserCompteServices*> fronts;
        void ListenTo(CPBroadcaster*, uint32_t c, uint32_t code, void* data) override {
            if (c == kVUVContainerMessage && code == kVUVContainerCompteToFront)
                fronts.push_back(static_cast<VUVUserCompteServices*>(data));
        }
    } front;
    container.AddListener(&front, true);
    EXPECT_EQ(group->OpenCompte(short(1), false, false), &courant);
    EXPECT_EQ(front.fronts, (std::vector<VUVUserCompteServices*>{&courant}));
    // The alias still leads to the account's file.
    FSSpec file;
    ASSERT_TRUE(group->GetNthCompte(1, &file, false));
    EXPECT_EQ(Text(file.name), "Courant");
    // Closed, and the container cannot open it: none.
    EXPECT_EQ(group->OpenCompte(short(2), false, false), nullptr);
    EXPECT_EQ(front.fronts.size(), 1u);
    container.Close(courant);
}
