// The group's accounts as lists and the user's choice of one; third parties and deals
// checked and removed across the group's invoices and the open accounts; renames and
// merges of the shared tables; saved filters and selections stored as selections.
#include "account/VUVCompte.h"
#include "core/CPException.h"
#include "core/CPHandle.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserRecordSets.h"
#include "platform/UserInteraction.h"
#include "records/VUVRecordHooks.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/InvoiceGroup.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

struct SharedRecords : ::testing::Test {
    PlatformScriptedInteraction ui;
    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<InvoiceGroup> group;
    std::vector<std::unique_ptr<MemoryCompte>> accounts;

    SharedRecords() {
        PlatformSetUI(&ui);
        folder.Write("Groupe", "g");
        group = std::make_unique<InvoiceGroup>(folder.Spec("Groupe"));
    }
    ~SharedRecords() override {
        for (auto& account : accounts) container.CompteBeingClosed(*account);
        PlatformSetUI(nullptr);
    }
    // An account of the list; opened unless told otherwise.
    MemoryCompte* Add(const char* name, bool open = true) {
        folder.Write(name, "c");
        EXPECT_GT(group->AddCompte(folder.Spec(name)), 0);
        if (!open) return nullptr;
        accounts.push_back(std::make_unique<MemoryCompte>(name, folder.Spec(name).folder.c_str()));
        accounts.back()->Open();
        container.CompteOpened(*accounts.back());
        return accounts.back().get();
    }
    static short AddNamed(CPResourceSet* set, const char* name) {
        std::vector<char> data(set->GetDefaultBufferSize());
        const short id = set->GetUniqueID();
        set->AddResource(id, Pascal(name), data.data(), uint32_t(data.size()), nullptr);
        return id;
    }
    int32_t AddFacture(CPResID client, CPResID affaire) {
        Facture facture;
        facture.header.client = client;
        facture.header.affaire = affaire;
        return group->Add(facture);
    }
};

} // namespace

TEST_F(SharedRecords, AccountFilesOpenAccountsAndTheUsersChoice) {
    Add("Courant");
    Add("Epargne", false);
    Add("Joint");
    std::filesystem::remove(folder.Path("Epargne"));

    std::vector<FSSpec> files;
    VUVUserPreferences& base = *group; // the set getter hides the list form
    ASSERT_EQ(base.GetComptes(files, false), 2);
    EXPECT_EQ(Text(files[0].name), "Courant");
    EXPECT_EQ(Text(files[1].name), "Joint");
    std::vector<VUVUserCompteServices*> open;
    ASSERT_EQ(group->GetOpenComptes(open), 2);
    EXPECT_EQ(open[1], accounts[1].get());

    short id = 0, third = 0;
    ASSERT_TRUE(group->GetNthCompte(3, &third));
    VUVUserCompteServices* found = nullptr;
    ASSERT_TRUE(group->GetCompte(third, &found, false));
    EXPECT_EQ(found, accounts[1].get());
    EXPECT_FALSE(group->GetCompte(short(999), &found, false));

    // The missing file shows as an empty row: the rows are "Courant", "", "Joint".
    using Rows = std::vector<int16_t>;
    ui.chooseAnswers = {Rows{2}, std::nullopt, Rows{3}};
    EXPECT_TRUE(group->ChooseCompte(Pascal("Choisir"), &id));
    EXPECT_EQ(id, third);
    EXPECT_EQ(ui.requests.back().message.text, "Choisir");
    EXPECT_EQ(ui.choiceRequests.back().rows, (std::vector<std::string>{"Courant", "", "Joint"}));
    EXPECT_FALSE(group->ChooseCompte(Pascal("Choisir"), &id)); // cancelled
    EXPECT_FALSE(group->ChooseCompte(Pascal("Choisir"), &id)); // no such row
}

TEST_F(SharedRecords, ThirdPartiesAndDealsUsedByInvoicesOrOpenAccounts) {
    MemoryCompte* courant = Add("Courant");
    const short client = AddNamed(group->GetTiers(), "Dupont");
    const short fournisseur = AddNamed(group->GetTiers(), "Martin");
    const short libre = AddNamed(group->GetTiers(), "Durand");
    const short affaire = AddNamed(group->GetAffaires(), "Chantier");
    const short autre = AddNamed(group->GetAffaires(), "Toiture");
    AddFacture(client, affaire);

    // The account's own copies, one used by an operation.
    const short theirMartin = AddNamed(courant->GetTiers(), "Martin");
    const short theirDurand = AddNamed(courant->GetTiers(), "Durand");
    AddNamed(courant->GetAffaires(), "Toiture");
    Operation op;
    op.tiers = theirMartin;
    int32_t opId = 0;
    courant->AddOperation(op, &opId, false);

    unsigned char where[256];
    std::strcpy(reinterpret_cast<char*>(where), "\x03" "abc");
    EXPECT_TRUE(group->TiersIsUsed(client, where));
    EXPECT_EQ(Text(where), "abc"); // used by the group's invoice: left as given
    EXPECT_TRUE(group->AffaireIsUsed(affaire, where));
    EXPECT_TRUE(group->TiersIsUsed(fournisseur, where));
    EXPECT_EQ(Text(where), "Courant");
    EXPECT_FALSE(group->TiersIsUsed(libre, where));
    EXPECT_FALSE(group->AffaireIsUsed(autre, where));
    EXPECT_FALSE(group->TiersIsUsed(short(99), where));

    // Before the group drops them, the account drops its unused copies only.
    group->TiersToBeDeleted(fournisseur);
    group->TiersToBeDeleted(libre);
    group->AffaireToBeDeleted(autre);
    EXPECT_TRUE(courant->GetTiers()->ResourceExists(theirMartin));
    EXPECT_FALSE(courant->GetTiers()->ResourceExists(theirDurand));
    EXPECT_EQ(courant->GetAffaires()->GetResourcesCount(), 0);
    // The group's invoice lets go of a third party about to go.
    group->TiersToBeDeleted(client);
    EXPECT_EQ(group->factures[0].header.client, 0);
    EXPECT_EQ(group->factures[0].header.affaire, affaire);
}

TEST_F(SharedRecords, RenamesAndMergesReachTheGroupAndTheOpenAccounts) {
    MemoryCompte* courant = Add("Courant");
    CPResourceSet* categories = group->GetCategories();
    const short loyer = AddNamed(categories, "Loyer");
    const short charges = AddNamed(categories, "Charges");
    Article article;
    article.categorie = loyer;
    group->GetArticles()->AddResource(1, Pascal("Vis"), &article, sizeof article, nullptr);
    const short theirLoyer = AddNamed(courant->GetCategories(), "Loyer");
    AddNamed(courant->GetCategories(), "Charges");

    // Its own name: nothing changes anywhere.
    group->RenameCategorie(loyer, Pascal("Loyer"));
    EXPECT_TRUE(categories->ResourceExists(loyer));
    EXPECT_TRUE(courant->GetCategories()->ResourceExists(Pascal("Loyer")));

    group->RenameCategorie(loyer, Pascal("Logement"));
    unsigned char name[256];
    EXPECT_EQ(Text(categories->GetResourceName(loyer, name)), "Logement");
    EXPECT_EQ(Text(courant->GetCategories()->GetResourceName(theirLoyer, name)), "Logement");

    // Onto another's name: the group's uses move to it and the renamed one goes.
    group->RenameCategorie(loyer, Pascal("Charges"));
    EXPECT_FALSE(categories->ResourceExists(loyer));
    Article read;
    group->GetArticles()->ReadResource(1, &read, sizeof read);
    EXPECT_EQ(read.categorie, charges);
    EXPECT_FALSE(courant->GetCategories()->ResourceExists(Pascal("Logement")));
    EXPECT_TRUE(courant->GetCategories()->ResourceExists(Pascal("Charges")));

    // The group's invoices follow a merge of third parties; the VAT rates of their
    // lines and of the articles follow a merge of rates.
    const short dupont = AddNamed(group->GetTiers(), "Dupont");
    const short dupond = AddNamed(group->GetTiers(), "Dupond");
    const short normal = AddNamed(group->GetTVAs(), "Normal");
    const short taux = AddNamed(group->GetTVAs(), "Taux plein");
    Facture facture;
    facture.header.client = dupont;
    LigneFacture ligne;
    ligne.tauxTVA = normal;
    facture.lignes.AddItem(ligne);
    group->Add(facture);
    article.tva = normal;
    group->GetArticles()->SetResource(1, &article, sizeof article);
    group->RenameTiers(dupont, Pascal("Dupond"));
    group->RenameTauxTVA(normal, Pascal("Taux plein"));
    EXPECT_FALSE(group->GetTiers()->ResourceExists(dupont));
    const Facture& merged = group->factures.back();
    EXPECT_EQ(merged.header.client, dupond);
    merged.lignes.GetArrayItem(1, ligne);
    EXPECT_EQ(ligne.tauxTVA, taux);
    group->GetArticles()->ReadResource(1, &read, sizeof read);
    EXPECT_EQ(read.tva, taux);
}

namespace {

// Stores the first byte of the criteria as the selection; a first byte 0xFF cannot
// be converted.
struct ByteSelections : VUVSelectionModule {
    bool ConvertMaskToSelection(const VUVSelectionMask& mask, Handle& selection, const CPDataEncoding&,
                                VUVCompteServices* compte) override {
        seenCompte = compte;
        if (mask.libl[0] == 0xFF) return false;
        selection = CPNewHandle(mask.libl, 3);
        return true;
    }
    void ConvertSelectionToMask(VUVSelectionMask& mask, Handle selection, const CPDataEncoding&,
                                VUVCompteServices*) override {
        mask = VUVSelectionMask();
        std::memcpy(mask.libl, *selection, CPGetHandleSize(selection));
    }
    bool SelectionDialog(VUVCompteServices*, unsigned char*, VUVSelectionMask&, bool, bool, bool, bool) override {
        return false;
    }
    VUVCompteServices* seenCompte = reinterpret_cast<VUVCompteServices*>(1);
};

} // namespace

TEST_F(SharedRecords, SavedFiltersAndSelectionsAreStoredAsSelections) {
    ByteSelections module;
    gRecordHooks.selectionModule = &module;
    for (auto* set : {static_cast<CPResourceSet_T<VUVSelectionMask>*>(
                          static_cast<VUVUserFiltersSet*>(group->GetFilters())),
                      static_cast<CPResourceSet_T<VUVSelectionMask>*>(
                          static_cast<VUVUserOpSelectionsSet*>(group->GetOpSelections()))}) {
        VUVSelectionMask mask;
        mask.libl[0] = 7;
        mask.libl[1] = 8;
        mask.libl[2] = 9;
        set->AddResource(1, Pascal("Gros montants"), mask, nullptr);
        EXPECT_EQ(module.seenCompte, nullptr); // the group's tables, no account
        EXPECT_EQ(set->GetResourceSize(short(1)), sizeof(VUVSelectionMask));
        VUVSelectionMask read;
        set->GetResource(1, &read);
        EXPECT_EQ(read.libl[2], 9);

        VUVSelectionMask bad;
        bad.libl[0] = 0xFF;
        EXPECT_EQ(ThrownCode([&] { set->SetResource(1, bad); }), kParamErr);
        EXPECT_EQ(ThrownCode([&] { set->AddResource(2, Pascal("Autre"), bad, nullptr); }), kParamErr);
        set->GetResource(1, &read);
        EXPECT_EQ(read.libl[0], 7); // the stored one stays
        EXPECT_FALSE(set->ResourceExists(short(2)));
    }
    gRecordHooks.selectionModule = nullptr;
}
