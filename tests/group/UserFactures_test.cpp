// The group's invoices over a real group file: undoable edits (with the operations
// that name an invoice), invoices turned into operations of an account, the group's
// references to its shared tables, budget extras, and address-book events.
#include "app/VUV3UserPreferences.h"
#include "core/CPString.h"
#include "graphics/CPPrintable.h"
#include "platform/Desktop.h"
#include "platform/Process.h"
#include "platform/gfx/PlatformImage.h"
#include "group/VUVUserExternIDs.h"
#include "group/VUVUserFactures.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "records/Categorie.h"
#include "records/Depreciation.h"
#include "records/FactureVariables.h"
#include "records/Identifiers.h"
#include "records/TVA.h"
#include "records/UserCompte.h"
#include "tests/support/FakeAddressBook.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

enum : short { kVentes = 10, kServices = 11, kMateriel = 12 };
enum : short { kTVA20 = 1, kTVA55 = 2 };
enum : short { kArtConseil = 1, kArtFormation = 2, kArtPoste = 3, kArtLivre = 4 };
enum : short { kClient = 5 };

// Packed record fields, copied for the checks that take references.
template <class T> T V(T v) {
    return v;
}
template <class T> const T& Val(const T& v) {
    return v;
}

std::string ListText(short list, short index) {
    return Text(CPString(list, index));
}

class UserFactures : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformSetTestClock(3900000000u);
        PlatformSetUI(&ui);
        group = std::make_unique<VUV3UserPreferences>(dir.Spec("Groupe"));
        group->IUserPreferences(true, true, false, false);
        previous = gUserPrefs;
        gUserPrefs = group.get();
        compte.Open();

        AddNamed(group->GetCategories(), kVentes, "Ventes", Categorie());
        AddNamed(group->GetCategories(), kServices, "Services", Categorie());
        AddNamed(group->GetCategories(), kMateriel, "Matériel", Categorie());
        TauxTVA t20, t55;
        t20.taux = 20;
        t55.taux = 5.5;
        AddNamed(group->GetTVAs(), kTVA20, "TVA 20", t20);
        AddNamed(group->GetTVAs(), kTVA55, "TVA 5,5", t55);
        AddArticle(kArtConseil, "Conseil", kServices, kTVA20);
        AddArticle(kArtFormation, "Formation", kServices, kTVA55);
        AddArticle(kArtPoste, "Poste", kMateriel, kTVA20);
        AddArticle(kArtLivre, "Livre", kVentes, kTVA55);
        AddNamed(group->GetTiers(), kClient, "Dupont SARL", UserTiers());
    }
    void TearDown() override {
        gUserPrefs = previous;
        group.reset();
        PlatformSetUI(nullptr);
        PlatformSetTestClock(std::nullopt);
    }

    template <class T> static void AddNamed(CPResourceSet* set, short id, const std::string& name, const T& r) {
        set->AddResource(id, Pascal(name), &r, sizeof r, nullptr);
    }
    void AddArticle(short id, const std::string& name, short categorie, short tva) {
        Article a;
        a.categorie = categorie;
        a.tva = tva;
        AddNamed(group->GetArticles(), id, name, a);
    }
    static void AddLigne(Facture& f, short article, short tva, double pu, double qty = 1) {
        LigneFacture l;
        l.article = article;
        l.tauxTVA = tva;
        l.pu = pu;
        l.quantity = qty;
        CPStrCopy(Pascal("=REF"), l.reference);
        f.lignes.AddItem(l);
    }
    // An invoice with its totals filled as the editor would.
    static Facture MakeFacture(const std::vector<std::tuple<short, short, double>>& lignes, double totalTVA,
                               const std::string& numero = "F2026-0001") {
        Facture f;
        f.header.etat = 3;
        f.header.date = 3900000000u;
        f.header.echeance = 3902592000u;
        f.header.client = kClient;
        f.header.mois = 6;
        CPStrCopy(Pascal("Prestations juin"), f.header.libelle);
        CPStrCopy(Pascal(numero), f.header.numero);
        double ht = 0;
        for (auto& [article, tva, pu] : lignes) {
            AddLigne(f, article, tva, pu);
            ht += pu;
        }
        f.header.total_ht = ht;
        f.header.total_tva = totalTVA;
        f.header.total_ttc = f.header.solde = ht + totalTVA;
        return f;
    }

    struct Booked {
        Operation op;
        std::vector<SousOperation> splits;
    };
    Booked Read(int32_t id) {
        Booked b;
        compte.GetOperation(id, &b.op);
        SousOperation s;
        int32_t sid = 0;
        for (bool more = compte.GetFirstSousOperation(b.op, &s, &sid); more;
             more = compte.GetNextSousOperation(b.op, &s, &sid))
            b.splits.push_back(s);
        return b;
    }
    std::string CompteName(CPResourceSet* set, short id) {
        Str255 name = {0};
        if (id != 0 && set->ResourceExists(id)) set->GetResourceName(id, name);
        return Text(name);
    }

    TempFolder dir;
    PlatformScriptedInteraction ui;
    FakeContainer container;
    std::unique_ptr<VUV3UserPreferences> group;
    VUVUserPreferencesServices* previous = nullptr;
    MemoryCompte compte;
};

// ---- invoice to operation

TEST_F(UserFactures, LinesOfOneCategoryAndRateGiveAnOperationWithoutSplits) {
    Facture f = MakeFacture({{kArtConseil, kTVA20, 100}, {kArtConseil, kTVA20, 50}}, 30);
    int32_t key = 0;
    group->AddFacture(f, &key, false);
    int32_t id = 0;
    EXPECT_TRUE(group->FactureToOperation(f, compte, &id, kOpPrevu, false, false, 0));
    const Booked b = Read(id);
    EXPECT_TRUE(b.splits.empty());
    EXPECT_DOUBLE_EQ(V(b.op.montant), 180);
    EXPECT_DOUBLE_EQ(V(b.op.montantTva), 30);
    EXPECT_EQ(V(b.op.facture), V(f.header.header.dataID));
    EXPECT_EQ(V(b.op.status), kOpPrevu);
    EXPECT_EQ(V(b.op.date), 3900000000u);
    EXPECT_EQ(V(b.op.datePointe), 3902592000u);
    EXPECT_EQ(V(b.op.mois), 6);
    EXPECT_EQ(Text(b.op.libelle), "Prestations juin");
    EXPECT_EQ(Text(b.op.noPiece), "F2026-0001");
    // The group's entries reach the account by name.
    EXPECT_EQ(CompteName(compte.GetCategories(), b.op.categorie), "Services");
    EXPECT_EQ(CompteName(compte.GetTVAs(), b.op.tva), "TVA 20");
    EXPECT_EQ(CompteName(compte.GetTiers(), b.op.tiers), "Dupont SARL");
}

TEST_F(UserFactures, DistinctPairsGiveSplitsInDecreasingOrderOfTheirNetAmount) {
    // Conseil (Services, 20 %) 100; Poste (Matériel, 20 %) 300; Formation (Services,
    // 5,5 %) 200 + 50; a line without article takes no part.
    Facture f = MakeFacture({{kArtConseil, kTVA20, 100}, {kArtPoste, kTVA20, 300}, {kArtFormation, kTVA55, 200}},
                            0);
    AddLigne(f, kArtFormation, kTVA55, 50);
    AddLigne(f, 0, kTVA20, 999);
    f.header.total_ht = 650;
    f.header.total_tva = 20 + 60 + 13.75;
    f.header.total_ttc = f.header.solde = 650 + 93.75;
    int32_t id = 0;
    group->FactureToOperation(f, compte, &id, kOpEngage, false, false, 0);
    const Booked b = Read(id);
    EXPECT_EQ(CompteName(compte.GetCategories(), b.op.categorie), "Matériel");
    EXPECT_DOUBLE_EQ(V(b.op.montant), 743.75);
    ASSERT_EQ(b.splits.size(), 2u);
    EXPECT_DOUBLE_EQ(V(b.splits[0].montant), 250 + 13.75);
    EXPECT_DOUBLE_EQ(V(b.splits[0].montantTva), 13.75);
    EXPECT_EQ(Text(b.splits[0].libelle), "Services - TVA 5,5");
    EXPECT_DOUBLE_EQ(V(b.splits[1].montant), 120);
    EXPECT_EQ(Text(b.splits[1].libelle), "Services - TVA 20");
    for (const SousOperation& s : b.splits) {
        EXPECT_EQ(V(s.tiers), b.op.tiers);
        EXPECT_EQ(V(s.mois), 6);
    }
}

TEST_F(UserFactures, PartlyPaidInvoicesCreditNotesAndPayments) {
    struct Case {
        const char* what;
        double solde;           // what is still due (the total is 360: 300 + 60 VAT)
        bool credit;            // the same lines as a credit note
        bool payment;
        double amount;
        double montant, montantTva;
        short labelIndex;       // 0: the invoice's label alone
        size_t items;           // the operation's own part plus its splits
        double splits;          // their total
    };
    // Poste (Matériel) 180 + 36 VAT and Conseil (Services) 120 + 24 VAT.
    const Case cases[] = {
        // 180 paid comes off the larger group: 150 of its net amount.
        {"half paid already", 180, false, false, 0, 180, 30, 30, 2, 144},
        // Booked whole with the header's VAT; the smaller magnitude comes first.
        {"credit note", 0, true, false, 0, -360, -60, 0, 2, -216},
        {"part payment", 360, false, true, 120, 120, 20, 29, 1, 0},
        {"payment above the total", 360, false, true, 1000, 360, 60, 29, 2, 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double sign = c.credit ? -1 : 1;
        Facture f = MakeFacture({{kArtPoste, kTVA20, 180 * sign}, {kArtConseil, kTVA20, 120 * sign}}, 60 * sign);
        f.header.solde = c.credit ? -360 : c.solde;
        int32_t id = 0;
        group->FactureToOperation(f, compte, &id, kOpEngage, c.payment, c.payment, c.amount);
        const Booked b = Read(id);
        EXPECT_NEAR(V(b.op.montant), c.montant, 1e-9);
        EXPECT_NEAR(V(b.op.montantTva), c.montantTva, 1e-9);
        const std::string suffix = c.labelIndex ? ListText(606, c.labelIndex) : "";
        EXPECT_EQ(Text(b.op.libelle), "Prestations juin" + suffix);
        EXPECT_EQ(1 + b.splits.size(), c.items);
        double splits = 0;
        for (const SousOperation& s : b.splits) splits += s.montant;
        EXPECT_NEAR(splits, c.splits, 1e-9);
        EXPECT_NEAR(V(b.op.montantSousOp), splits, 1e-9);
    }
}

TEST_F(UserFactures, QuotesAndDeliveryNotesTakeTheirOwnDateAndNumber) {
    Facture f = MakeFacture({{kArtConseil, kTVA20, 10}}, 2);
    f.header.date_devis = 3899000000u;
    CPStrCopy(Pascal("D-7"), f.header.no_devis);
    f.header.date_bl = 3899500000u;
    CPStrCopy(Pascal("BL-2026-0012"), f.header.no_bl);
    const struct {
        EtatFacture etat;
        CPDate date;
        const char* numero;
    } cases[] = {{1, 3899000000u, "D-7"}, {2, 3899500000u, "BL-2026-0012"}, {3, 3900000000u, "F2026-0001"}};
    for (const auto& c : cases) {
        f.header.etat = c.etat;
        int32_t id = 0;
        group->FactureToOperation(f, compte, &id, kOpEngage, false, false, 0);
        EXPECT_EQ(Text(Read(id).op.noPiece), c.numero);
        EXPECT_EQ(V(Read(id).op.date), c.date);
    }
    // Another program's invoice whose number of 15 characters runs past its field:
    // the operation keeps its last 12, where numbers differ.
    f.header.etat = 3;
    const std::string longNumber = "F-2026-00000123";
    auto* bytes = reinterpret_cast<unsigned char*>(&f.header) + offsetof(FactureHeader, numero);
    bytes[0] = uint8_t(longNumber.size());
    std::memcpy(bytes + 1, longNumber.data(), longNumber.size());
    int32_t id = 0;
    group->FactureToOperation(f, compte, &id, kOpEngage, false, false, 0);
    EXPECT_EQ(Text(Read(id).op.noPiece), "026-00000123");
}

TEST_F(UserFactures, TheGroupsDecimalsRoundTheLinesAndTheirVAT) {
    group->SetDecimals(0);
    // 33.335 without VAT rounds to 33; its 5,5 % VAT (1.8315) to 2.
    Facture f = MakeFacture({{kArtLivre, kTVA55, 33.335}}, 2);
    f.header.total_ttc = f.header.solde = 35;
    int32_t id = 0;
    group->FactureToOperation(f, compte, &id, kOpEngage, true, true, 35);
    EXPECT_DOUBLE_EQ(V(Read(id).op.montant), 35);
    EXPECT_DOUBLE_EQ(V(Read(id).op.montantTva), 2);
}

// A storage failure while the splits are written leaves no operation behind.
class FailingCompte : public MemoryCompte {
public:
    using MemoryCompte::AddSousOperation;
    void AddSousOperation(int32_t operationId, SousOperation& sousOp, int32_t* sousOpId) override {
        if (++calls == failAt) throw CPException(-34);
        MemoryCompte::AddSousOperation(operationId, sousOp, sousOpId);
    }
    int calls = 0;
    int failAt = 2;
};

TEST_F(UserFactures, AnOperationWhoseSplitsCannotBeWrittenIsRemoved) {
    FailingCompte failing;
    failing.Open();
    Facture f = MakeFacture({{kArtPoste, kTVA20, 300}, {kArtFormation, kTVA55, 200}, {kArtConseil, kTVA20, 100}}, 0);
    int32_t id = 7;
    EXPECT_THROW(group->FactureToOperation(f, failing, &id, kOpEngage, false, false, 0), CPException);
    EXPECT_EQ(id, 0);
    Operation op;
    int32_t at = 0;
    EXPECT_FALSE(failing.GetFirstOperation(op, at));
}

// ---- undo and redo

TEST_F(UserFactures, UndoingADeletionBringsTheInvoiceBackUnderItsIdSoOperationsStillFindIt) {
    Facture f = MakeFacture({{kArtConseil, kTVA20, 100}, {kArtPoste, kTVA20, 300}}, 80);
    int32_t key = 0;
    group->AddFacture(f, &key, false);
    const DataID invoiceId = f.header.header.dataID;
    int32_t opId = 0;
    group->FactureToOperation(f, compte, &opId, kOpEngage, false, false, 0);
    ASSERT_EQ(V(Read(opId).op.facture), invoiceId);

    std::vector<uint32_t> codes;
    struct Recorder : CPListener {
        std::vector<uint32_t>* codes;
        void ListenTo(CPBroadcaster*, uint32_t cls, uint32_t code, void*) override {
            if (cls == kVUVUserMessage) codes->push_back(code);
        }
    } recorder;
    recorder.codes = &codes;
    group->AddListener(&recorder, true);

    VUVUserAction action(*group, 0, 0, 0, 0);
    action.DeleteFacture(key);
    int32_t found = 0;
    EXPECT_FALSE(group->FindFacture(invoiceId, &found));
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(action.UndoAction());
        ASSERT_TRUE(group->FindFacture(Read(opId).op.facture, &found)) << round;
        Facture back;
        group->GetFacture(found, &back);
        EXPECT_EQ(back.lignes.GetNumItems(), 2u);
        EXPECT_EQ(Text(back.header.libelle), "Prestations juin");
        // Redo deletes the invoice that came back, under its new key.
        ASSERT_TRUE(action.RedoAction());
        EXPECT_FALSE(group->FindFacture(invoiceId, &found));
        EXPECT_EQ(group->GetNbOfFactures(), 0u);
    }
    const std::vector<uint32_t> want = {kVUVUserFactureDeleted, kVUVUserStartLoad, kVUVUserFactureAdded,
                                        kVUVUserEndLoad, kVUVUserStartLoad, kVUVUserFactureDeleted,
                                        kVUVUserEndLoad};
    EXPECT_EQ(std::vector<uint32_t>(codes.begin(), codes.begin() + 7), want);
    // A new invoice does not take the id of the one deleted.
    Facture g = MakeFacture({{kArtConseil, kTVA20, 1}}, 0);
    group->AddFacture(g, &key, false);
    EXPECT_GT(V(g.header.header.dataID), invoiceId);
    group->RemoveListener(&recorder);
}

TEST_F(UserFactures, UndoAndRedoOfEditsToggleAndAnAddWithoutKeyIsNotJournalled) {
    Facture f = MakeFacture({{kArtConseil, kTVA20, 100}}, 20);
    VUVUserAction action(*group, 0, 0, 0, 0);
    int32_t key = 0;
    action.AddFacture(f, &key);
    const DataID id = f.header.header.dataID;
    ASSERT_NE(V(id), 0u);
    Facture edited = f;
    CPStrCopy(Pascal("Modifiée"), edited.header.libelle);
    AddLigne(edited, kArtPoste, kTVA20, 5);
    action.ModifyFacture(key, edited);

    const auto label = [&] {
        int32_t k = 0;
        if (!group->FindFacture(id, &k)) return std::string("absente");
        Facture read;
        group->GetFacture(k, &read);
        return Text(read.header.libelle) + "/" + std::to_string(read.lignes.GetNumItems());
    };
    EXPECT_EQ(label(), "Modifiée/2");
    for (int round = 0; round < 3; ++round) {
        action.UndoAction();
        EXPECT_EQ(label(), "absente");
        action.RedoAction();
        EXPECT_EQ(label(), "Modifiée/2");
    }
    EXPECT_EQ(action.GetItems().size(), 2u);

    // A storage that hands back no key: nothing is journalled, undo changes nothing.
    struct NoKeyGroup : VUV3UserPreferences {
        using VUV3UserPreferences::VUV3UserPreferences;
        void AddFacture(Facture&, int32_t* key, bool) override { *key = 0; }
    } other(dir.Spec("Autre"));
    other.IUserPreferences(true, true, false, false);
    VUVUserAction refused(other, 0, 0, 0, 0);
    int32_t none = 5;
    refused.AddFacture(f, &none);
    EXPECT_EQ(none, 0);
    EXPECT_TRUE(refused.GetItems().empty());
    EXPECT_TRUE(refused.UndoAction());
    EXPECT_EQ(other.GetNbOfFactures(), 0u);
}

TEST_F(UserFactures, FindFactureWithAnUnknownIdLeavesTheKey) {
    Facture f = MakeFacture({{kArtConseil, kTVA20, 100}}, 20);
    int32_t key = 0;
    group->AddFacture(f, &key, false);
    int32_t found = -5;
    EXPECT_FALSE(group->FindFacture(V(f.header.header.dataID) + 100, &found));
    EXPECT_EQ(found, -5);
    EXPECT_TRUE(group->FindFacture(V(f.header.header.dataID), &found));
    EXPECT_EQ(found, key);
}

TEST_F(UserFactures, DataActionsHandBackTheirItems) {
    VUVUserDataAction action(*group, 0, 0, 0, 0);
    VUVUserActionData a{kUserDataFacture, 12}, b{kUserDataFacture, 40}, out;
    action.AddData(&a);
    action.AddData(&b);
    EXPECT_EQ(action.GetDataNbr(), 2);
    EXPECT_EQ(action.GetNthData(2, &out), kUserDataFacture);
    EXPECT_EQ(out.id, 40);
    EXPECT_EQ(action.GetNthData(3, &out), 0);
}

// ---- shared tables

struct ModifiedCounter : CPListener {
    int modified = 0;
    void ListenTo(CPBroadcaster*, uint32_t cls, uint32_t code, void*) override {
        if (cls == kVUVUserMessage && code == kVUVUserFactureModified) ++modified;
    }
};

TEST_F(UserFactures, ReplacingARateRewritesEachInvoiceThatHasItOnceAndItsArticles) {
    Facture twice = MakeFacture({{kArtConseil, kTVA20, 10}, {kArtPoste, kTVA20, 20}}, 6);
    Facture other = MakeFacture({{kArtLivre, kTVA55, 10}}, 0.55);
    int32_t k1 = 0, k2 = 0;
    group->AddFacture(twice, &k1, false);
    group->AddFacture(other, &k2, false);
    ModifiedCounter counter;
    group->AddListener(&counter, true);
    group->ChangeTauxTVA(kTVA20, kTVA55);
    group->RemoveListener(&counter);
    EXPECT_EQ(counter.modified, 1);
    int32_t key = 0;
    ASSERT_TRUE(group->FindFacture(V(twice.header.header.dataID), &key));
    Facture read;
    group->GetFacture(key, &read);
    for (uint32_t n = 1; n <= read.lignes.GetNumItems(); ++n) {
        LigneFacture l;
        read.lignes.GetArrayItem(n, l);
        EXPECT_EQ(V(l.tauxTVA), kTVA55);
    }
    Article a;
    group->GetArticles()->ReadResource(kArtConseil, &a, sizeof a);
    EXPECT_EQ(V(a.tva), kTVA55);
}

TEST_F(UserFactures, HeaderReferencesFollowMergedEntriesAllocationsIncluded) {
    Facture f = MakeFacture({{kArtConseil, kTVA20, 10}}, 2);
    f.header.affectation = 3;
    f.header.affaire = 4;
    f.header.mode = 2;
    int32_t key = 0;
    group->AddFacture(f, &key, false);
    group->ChangeAffectation(3, 8);
    group->ChangeAffaire(4, 9);
    group->ChangeMode(2, 0);
    group->ChangeTiers(kClient, 6);
    ASSERT_TRUE(group->FindFacture(V(f.header.header.dataID), &key));
    FactureHeader h;
    group->GetFacture(key, &h);
    EXPECT_EQ(V(h.affectation), 8);
    EXPECT_EQ(V(h.affaire), 9);
    EXPECT_EQ(V(h.mode), 0);
    EXPECT_EQ(V(h.client), 6);
}

TEST_F(UserFactures, RenamingAnArticleOntoAnotherMergesThemAndOntoItselfChangesNothing) {
    Facture f = MakeFacture({{kArtConseil, kTVA20, 10}, {kArtPoste, kTVA20, 5}}, 3);
    int32_t key = 0;
    group->AddFacture(f, &key, false);
    EXPECT_TRUE(group->ArticleIsUsed(kArtConseil, nullptr));
    EXPECT_FALSE(group->ArticleIsUsed(kArtLivre, nullptr));
    group->RenameArticle(kArtConseil, Pascal("Conseil"));
    EXPECT_TRUE(group->GetArticles()->ResourceExists(kArtConseil));
    group->RenameArticle(kArtConseil, Pascal("Formation"));
    EXPECT_FALSE(group->GetArticles()->ResourceExists(kArtConseil));
    EXPECT_FALSE(group->ArticleIsUsed(kArtConseil, nullptr));
    EXPECT_TRUE(group->ArticleIsUsed(kArtFormation, nullptr));
    group->ArticleToBeDeleted(kArtPoste);
    EXPECT_FALSE(group->ArticleIsUsed(kArtPoste, nullptr));
}

TEST_F(UserFactures, DeletingALinkClearsBothFieldsAndTheThirdPartysIdentifiers) {
    VUVUserExternIDs set(*group->GetExternIDs());
    VUVUserExternIDs* ids = &set;
    UserTiers t;
    group->GetTiers()->ReadResource(kClient, &t, sizeof t);
    t.externLinkID = 3;
    t.directoryID = 3;
    t.SetPersonExternID(*ids, Pascal("P-17"));
    t.SetCompanyExternID(*ids, Pascal("C-4"));
    group->GetTiers()->SetResource(kClient, &t, sizeof t);
    Str255 read;
    ASSERT_TRUE(t.GetPersonExternID(*ids, read));
    EXPECT_EQ(Text(read), "P-17");
    EXPECT_TRUE(group->ExternLinkIsUsed(3, nullptr));

    group->ExternLinkToBeDeleted(3);
    group->GetTiers()->ReadResource(kClient, &t, sizeof t);
    EXPECT_EQ(V(t.externLinkID), 0);
    EXPECT_EQ(V(t.directoryID), 0);
    EXPECT_FALSE(t.GetPersonExternID(*ids, read));
    EXPECT_FALSE(t.GetCompanyExternID(*ids, read));
    EXPECT_EQ(group->GetExternIDs()->GetResourcesCount(), 0);
    EXPECT_FALSE(group->ExternLinkIsUsed(3, nullptr));
}

TEST_F(UserFactures, BudgetExtrasAreMadeOnFirstUseAndKeptOnePerMonthInOrder) {
    Poste poste;
    group->GetPostes()->AddResource(20, Pascal("Loisirs"), &poste, sizeof poste, nullptr);
    PosteExtraItem item(3, 2026);
    CPStrCopy(Pascal("100"), item.formula);
    EXPECT_FALSE(group->GetBudgetExtra(20, 3, 2026, &item));
    group->SetBudgetExtra(20, 3, 2026, item);
    CPStrCopy(Pascal("120"), item.formula);
    group->SetBudgetExtra(20, 3, 2026, item);
    group->SetBudgetExtra(20, 1, 2026, PosteExtraItem(1, 2026));
    group->SetBudgetExtra(20, 12, 2025, PosteExtraItem(12, 2025));
    Str255 name;
    group->GetPostesExtra()->GetResourceName(20, name);
    EXPECT_EQ(Text(name), "Loisirs");
    PosteExtraItem read;
    ASSERT_TRUE(group->GetBudgetExtra(20, 3, 2026, &read));
    EXPECT_EQ(Text(read.formula), "120");
    auto* extras = dynamic_cast<CPResourceSetArray_T<PosteExtra, PosteExtraItem>*>(group->GetPostesExtra());
    ASSERT_NE(extras, nullptr);
    PosteExtra header;
    CPArray_T<PosteExtraItem> list;
    extras->GetResource(20, &header, list);
    ASSERT_EQ(list.GetNumItems(), 3u);
    std::vector<std::pair<int, int>> order;
    for (uint32_t n = 1; n <= 3; ++n) {
        PosteExtraItem i;
        list.GetArrayItem(n, i);
        order.emplace_back(i.year, i.month);
    }
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{2025, 12}, {2026, 1}, {2026, 3}}));
}

TEST_F(UserFactures, AnAccountsTablesJoinTheGroupsByNameAndUnnamedRecordsGo) {
    CPResourceSet* theirs = compte.GetCategories();
    theirs->AddResource(40, Pascal("Ventes"), &Val(Categorie()), sizeof(Categorie), nullptr);
    theirs->AddResource(41, Pascal("Loyers"), &Val(Categorie()), sizeof(Categorie), nullptr);
    theirs->AddResource(42, Pascal(""), &Val(Categorie()), sizeof(Categorie), nullptr);
    const short before = group->GetCategories()->GetResourcesCount();
    Categorie buffer;
    group->CheckResources(CPFourCC("CATE"), group->GetCategories(), theirs, &buffer, sizeof buffer);
    EXPECT_EQ(group->GetCategories()->GetResourcesCount(), before + 1);
    EXPECT_TRUE(group->GetCategories()->ResourceExists(Pascal("Loyers")));
    EXPECT_EQ(theirs->GetResourcesCount(), 2);
}

// ---- address book

TEST_F(UserFactures, AddressBookEventsNeedAClientWithALinkAndTheUsersYes) {
    FakeAddressBookBackEnds books;
    ui.requests.clear();
    Facture f = MakeFacture({{kArtConseil, kTVA20, 10}}, 2);
    // No link on the client: nothing asked, no book made.
    EXPECT_FALSE(group->FactureToAddressBook(f, true, false, false, 0));
    EXPECT_TRUE(books.log->made.empty());
    EXPECT_TRUE(ui.requests.empty());

    VUVExternLink link;
    link.type = 1;
    group->GetExternLinks()->AddResource(3, Pascal("Contacts"), &link, sizeof link, nullptr);
    UserTiers t;
    group->GetTiers()->ReadResource(kClient, &t, sizeof t);
    t.externLinkID = 3;
    group->GetTiers()->SetResource(kClient, &t, sizeof t);

    ui.yesNoAnswers = {false};
    EXPECT_FALSE(group->FactureToAddressBook(f, true, false, false, 0));
    ASSERT_EQ(ui.requests.size(), 1u);
    EXPECT_EQ(ui.requests[0].message.index, 34);
    EXPECT_NE(ui.requests[0].message.text.find("Dupont SARL"), std::string::npos);
    EXPECT_NE(ui.requests[0].message.text.find("Contacts"), std::string::npos);
    EXPECT_TRUE(books.log->made.empty());

    // Yes: the link's book is made and opened, but no back end can take events yet,
    // so nothing is reported as written.
    ui.yesNoAnswers = {true};
    EXPECT_FALSE(group->FactureToAddressBook(f, true, true, true, 12));
    ASSERT_EQ(books.log->made.size(), 1u);
    EXPECT_EQ(books.log->made[0].backEnd, "apple");
    EXPECT_EQ(books.log->deleted, 1);
}

// ---- the invoice as a document's variables

TEST_F(UserFactures, TheInvoiceAnswersItsVariablesThroughTheProviderOfTheOpenGroup) {
    Facture f = MakeFacture({{kArtConseil, kTVA20, 100}}, 20);
    CPDocVariablesProvider& provider = f;
    unsigned char value[256];
    Str255 name;
    CPStrCopy(CPString(kFactureVariablesListID, 1), name);
    ASSERT_GT(name[0], 0);
    unsigned char direct[256];
    EXPECT_EQ(provider.EvaluateVariable(name, value, 0), EvaluateVariable(f, *group, name, direct, 0));
    EXPECT_EQ(Text(value), Text(direct));
    EXPECT_FALSE(provider.EvaluateVariable(Pascal("pas une variable"), value, 0));
    EXPECT_EQ(value[0], 0);
    EXPECT_TRUE(CPDocVariablesProvider::sCheckDocVariableNameProc(name, value, &provider, 0));
    // A model filled in by the invoice: the placeholder keeps its length, the value in place.
    const std::string placeholder = "\xC7" + Text(name) + "\xC8";
    dir.Write("modele", "[" + placeholder + "]");
    FSSpec out = dir.Spec("Facture 1");
    ASSERT_TRUE(provider.MakeDoc(dir.Spec("modele"), &out));
    std::string expected = Text(direct).substr(0, placeholder.size());
    expected.resize(placeholder.size(), ' ');
    EXPECT_EQ(dir.Read("Facture 1"), "[" + expected + "]");
    gUserPrefs = nullptr;
    EXPECT_FALSE(provider.EvaluateVariable(name, value, 0));
}

TEST_F(UserFactures, RecordForwardsAnswerAsTheRules) {
    TauxTVA t;
    t.taux = 20;
    EXPECT_EQ(t.GetTaux(), GetTaux(t));
    SetAffectation(t, 2);
    EXPECT_EQ(t.GetTaux(), GetTaux(t));
    Facture f = MakeFacture({{kArtConseil, kTVA20, 33.335}}, 0);
    LigneFacture l;
    f.lignes.GetArrayItem(1, l);
    EXPECT_DOUBLE_EQ(l.GetTotalHT(2), 33.34);
    EXPECT_DOUBLE_EQ(l.GetTotalHT(0), 33);
    f.header.etat = 1;
    f.header.date_devis = 12345;
    EXPECT_EQ(f.GetDate(), 12345u);
    CPStrCopy(Pascal("D-1"), f.header.no_devis);
    Str255 numero;
    EXPECT_EQ(Text(f.GetNumero(numero)), "D-1");
}

TEST_F(UserFactures, DepreciationFiguresTakeTheGroupsDecimals) {
    Immobilisation asset;
    asset.type = 1;
    asset.montantAchat = 1000;
    asset.duree = 36;
    asset.dateAchat = 3900000000u;
    const CPDate yearEnd = 3900000000u + 86400u * 200;
    double a = 0, c = 0, v = 0;
    for (short decimals : {0, 3}) {
        group->SetDecimals(decimals);
        ASSERT_TRUE(asset.GetAmortissement(yearEnd, yearEnd, &a, &c, &v));
        double ra = 0, rc = 0, rv = 0;
        VUVDepreciation::GetAmortissement(VUVDepreciation::AssetOf(asset), yearEnd, yearEnd, decimals, ra, rc, rv);
        EXPECT_EQ(a, ra);
        EXPECT_EQ(v, rv);
        if (decimals == 0) EXPECT_EQ(a, std::round(a));
        else EXPECT_NE(a, std::round(a));
    }
    gUserPrefs = nullptr;
    EXPECT_FALSE(asset.GetAmortissement(yearEnd, yearEnd, &a, &c, &v));
}

// ---- notes, enclosures and documents

TEST_F(UserFactures, AnInvoiceNoteIsReadBackAndGoesWithTheInvoice) {
    Facture f = MakeFacture({{kArtConseil, kTVA20, 10}}, 2);
    int32_t key = 0;
    group->AddFacture(f, &key, false);
    EXPECT_FALSE(group->HasFactureNote(key));
    CPText text(Pascal("Relancer en mai"));
    VUVSmallNoteInfos infos;
    group->SetNote(kVUVFactureNote, uint32_t(key), 0, text, infos);
    ASSERT_TRUE(group->HasFactureNote(key));
    CPText read;
    ASSERT_TRUE(group->GetNote(kVUVFactureNote, uint32_t(key), 0, read, infos));
    Str255 s;
    read.GetAsString(s);
    EXPECT_EQ(Text(s), "Relancer en mai");
    FactureHeader h;
    group->GetFacture(key, &h);
    const short noteId = h.note;
    EXPECT_TRUE(group->GetSmallNotesText()->ResourceExists(noteId));
    // Deleting the invoice takes its note along.
    group->DeleteFacture(key);
    EXPECT_FALSE(group->GetSmallNotesText()->ResourceExists(noteId));
    EXPECT_FALSE(group->GetSmallNotesInfos()->ResourceExists(noteId));
}

TEST_F(UserFactures, EnclosuresKeepTheirAliasAndClearingAlwaysRewrites) {
    Facture f = MakeFacture({{kArtConseil, kTVA20, 10}}, 2);
    int32_t key = 0;
    group->AddFacture(f, &key, false);
    dir.Write("bon.pdf", "%PDF");
    dir.Write("bon2.pdf", "%PDF");
    ModifiedCounter counter;
    group->AddListener(&counter, true);
    group->SetFactureEnclosure(key, dir.Spec("bon.pdf"));
    EXPECT_EQ(counter.modified, 1);
    FactureHeader h;
    group->GetFacture(key, &h);
    const short alias = h.pj;
    ASSERT_NE(alias, 0);
    group->SetFactureEnclosure(key, dir.Spec("bon2.pdf"));
    EXPECT_EQ(counter.modified, 1);
    group->GetFacture(key, &h);
    EXPECT_EQ(V(h.pj), alias);
    FSSpec file;
    ASSERT_TRUE(group->GetFactureEnclosure(key, &file));
    EXPECT_EQ(Text(file.name), "bon2.pdf");
    group->ClearFactureEnclosure(key);
    EXPECT_FALSE(group->HasFactureEnclosure(key));
    EXPECT_FALSE(group->GetFactureEnclosure(key, &file));
    group->ClearFactureEnclosure(key);
    EXPECT_EQ(counter.modified, 3);
    group->RemoveListener(&counter);
}

TEST_F(UserFactures, DocumentsAreFoundByNameAndNotMadeWithoutCreate) {
    FSSpec folder;
    ASSERT_TRUE(group->GetFacturesFolder(&folder));
    {
        std::ofstream(PlatformSpecPath(folder) + "/F-12.pdf", std::ios::binary) << "%PDF";
    }
    FSSpec file;
    EXPECT_TRUE(group->HasFacture(Pascal("F-12"), &file));
    EXPECT_EQ(Text(file.name), "F-12.pdf");
    EXPECT_FALSE(group->HasFacture(Pascal(""), &file));
    EXPECT_FALSE(group->HasDevis(Pascal("F-12"), &file));
    ui.requests.clear();
    Facture f = MakeFacture({{kArtConseil, kTVA20, 10}}, 2);
    EXPECT_FALSE(group->OpenDevis(Pascal("D-3"), true, false, nullptr, &f));
    EXPECT_TRUE(ui.requests.empty());
}

// A container whose model chooser hands over one model file.
struct ModelContainer : FakeContainer {
    FSSpec model;
    short kind = 0;
    bool ChooseModelFile(short k, FSSpec* file) override {
        kind = k;
        *file = model;
        return true;
    }
};

std::string Poppler(const std::vector<std::string>& argv) {
    const PlatformProcessResult r = PlatformRunAndWait(argv);
    EXPECT_TRUE(r.started && r.status == 0) << argv[0] << ": " << r.errors;
    return r.output;
}

TEST_F(UserFactures, ALayoutScriptModelMakesTheInvoiceAOnePagePdfOfTheChosenFormat) {
    ModelContainer models;
    std::filesystem::create_directories(dir.Path("Modeles"));
    PlatformImage logo(30, 10);
    logo.Fill(0xFF2040A0);
    ASSERT_TRUE(logo.WritePng(dir.Path("Modeles/logo.png")));
    // '|' the TAB after a command word, '/' a line's end.
    std::string script = "STYLE|NAME=titre,FONT=Helvetica,SIZE=18,FACE=B/"
                         "PICT|FILE=logo.png,HPOS=20,VPOS=20/"
                         "TEXT|LEFT=20,RIGHT=500,TOP=60,BOTTOM=90,STYLE=titre,TEXT=Facture <NUMERO>/"
                         "TEXT|LEFT=20,RIGHT=500,TOP=100,BOTTOM=120,TEXT=Total HT : <TOTAL_HT>/";
    for (char& c : script) c = c == '|' ? '\t' : c == '/' ? '\r' : c;
    dir.Write("Modeles/facture.txt", script);
    models.model = dir.Spec("Modeles/facture.txt");
    RecordingLauncher desktop;
    PlatformScopedDesktop scoped(desktop);
    Facture f = MakeFacture({{kArtConseil, kTVA20, 100}}, 20, "F2026-0042");
    CPPrintFormat format;

    // The page set-up cancelled makes nothing.
    ui.pageSetupAnswers.push_back(std::nullopt);
    EXPECT_FALSE(group->OpenFacture(Pascal("F-42"), true, true, &format, &f));
    FSSpec made;
    EXPECT_FALSE(group->HasFacture(Pascal("F-42"), &made));

    ui.pageSetupAnswers.push_back(PlatformPageSetupChoice{"A4", 1, 100});
    ASSERT_TRUE(group->OpenFacture(Pascal("F-42"), true, true, &format, &f));
    EXPECT_EQ(models.kind, 18);
    ASSERT_TRUE(group->HasFacture(Pascal("F-42"), &made));
    EXPECT_EQ(Text(made.name), "F-42.pdf");
    const std::string path = PlatformSpecPath(made);
    const std::string info = Poppler({"pdfinfo", path});
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    const std::string text = Poppler({"pdftotext", "-layout", path, "-"});
    EXPECT_NE(text.find("Facture F2026-0042"), std::string::npos) << text;
    EXPECT_NE(text.find("Total HT : 100"), std::string::npos) << text;
    ASSERT_EQ(desktop.runs.size(), 1u);
    EXPECT_EQ(desktop.runs[0].back(), path);

    // Without a format the same text model is filled in as a template.
    EXPECT_TRUE(group->OpenFacture(Pascal("F-43"), true, true, nullptr, &f));
    ASSERT_TRUE(group->HasFacture(Pascal("F-43"), &made));
    EXPECT_EQ(Text(made.name), "F-43");
}

} // namespace

// ---- the accounts list

// An account leaves the list with its invoices detached: they stay, without account
// or payment operation, the others untouched; only then may the account be deleted.
TEST_F(UserFactures, RemovingAnAccountDetachesItsInvoices) {
    dir.Write("Courant", "c");
    dir.Write("Epargne", "e");
    ASSERT_EQ(group->AddCompte(dir.Spec("Courant")), 1);
    ASSERT_EQ(group->AddCompte(dir.Spec("Epargne")), 2);
    short courant = 0, epargne = 0;
    ASSERT_TRUE(group->GetNthCompte(1, &courant));
    ASSERT_TRUE(group->GetNthCompte(2, &epargne));
    struct Paid {
        short compte;
        int32_t operation;
        int32_t key = 0;
    };
    std::vector<Paid> paid = {{courant, 42}, {epargne, 7}, {courant, 43}};
    for (size_t n = 0; n < paid.size(); ++n) {
        Facture f = MakeFacture({{kArtConseil, kTVA20, 100.0 * double(n + 1)}}, 20, "F-" + std::to_string(n));
        f.header.compte = paid[n].compte;
        f.header.operation = paid[n].operation;
        group->AddFacture(f, &paid[n].key, false);
    }
    EXPECT_FALSE(group->CanDeleteCompte(courant));
    EXPECT_FALSE(group->CanDeleteCompte(epargne));
    EXPECT_TRUE(group->CanDeleteCompte(short(courant + epargne + 1)));
    EXPECT_EQ(group->GetComptesFactures(courant), (std::vector<int32_t>{paid[0].key, paid[2].key}));

    ModifiedCounter counter;
    group->AddListener(&counter, true);
    group->RemoveCompte(1, true);
    group->RemoveListener(&counter);
    EXPECT_EQ(counter.modified, 2);
    EXPECT_EQ(group->GetNbOfComptes(), 1);
    for (size_t n = 0; n < paid.size(); ++n) {
        SCOPED_TRACE(n);
        Facture back;
        group->GetFacture(paid[n].key, &back);
        const bool detached = paid[n].compte == courant;
        EXPECT_EQ(V(back.header.compte), detached ? 0 : epargne);
        EXPECT_EQ(V(back.header.operation), detached ? 0 : paid[n].operation);
        EXPECT_EQ(Text(back.header.numero), "F-" + std::to_string(n));
        EXPECT_DOUBLE_EQ(V(back.header.total_ht), 100.0 * double(n + 1));
        EXPECT_EQ(back.lignes.GetNumItems(), 1u);
    }
    EXPECT_TRUE(group->CanDeleteCompte(courant));

    // Without the flag, the invoices keep naming the account that went.
    group->RemoveCompte(1, false);
    EXPECT_EQ(group->GetNbOfComptes(), 0);
    Facture kept;
    group->GetFacture(paid[1].key, &kept);
    EXPECT_EQ(V(kept.header.compte), epargne);
    EXPECT_FALSE(group->CanDeleteCompte(epargne));
}
