// The group's lists of categories, allocations and families: renames carried into
// three accounts (one closed) with merges, an empty name refused, the kind and colour
// columns, the kinds' lists following a category's type, a family's categories chosen
// and moved, and the group's commands that open the lists.
#include "groupreports/VUVUserCategoriesListes.h"

#include "account/VUVCompte.h"
#include "core/CPResourceSet.h"
#include "group/VUVUserPreferences.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "records/UserCompte.h"
#include "tests/group/OpeningContainer.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

class CategoriesListes : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetUI(&ui);
        container.keepsClosedComptes = true;
        folder.Write("Groupe", "g");
        group = std::make_unique<MemoryUserPreferences>(folder.Spec("Groupe"));
        loyer = AddCategorie(*group->GetCategories(), "Loyer", 1);
        AddCategorie(*group->GetCategories(), "Logement", 1);
        AddCategorie(*group->GetCategories(), "Ventes", 2);
        travaux = AddAffectation(*group->GetAffectations(), "Travaux");
        AddAffectation(*group->GetAffectations(), "Chantier");
        // Each account has Loyer and Travaux on an operation; Epargne also has Logement
        // and Chantier; Livret is closed.
        for (const char* name : {"Courant", "Epargne", "Livret"}) {
            folder.Write(name, "c");
            group->AddCompte(folder.Spec(name));
            VUVCompte& compte = Compte(name);
            Operation op;
            op.categorie = AddCategorie(*compte.GetCategories(), "Loyer", 1);
            op.affectation = AddAffectation(*compte.GetAffectations(), "Travaux");
            if (std::string(name) == "Epargne") {
                AddCategorie(*compte.GetCategories(), "Logement", 1);
                AddAffectation(*compte.GetAffectations(), "Chantier");
            }
            int32_t id = 0;
            compte.AddOperation(op, &id, false);
        }
        delete &Compte("Livret");
    }
    void TearDown() override {
        group.reset();
        PlatformSetUI(nullptr);
        HeadlessFixture::TearDown();
    }
    static short AddCategorie(CPResourceSet& set, const char* name, uint8_t type) {
        Categorie record;
        record.type = type;
        const short id = set.GetUniqueID();
        set.AddResource(id, Pascal(name), &record, sizeof record, nullptr);
        return id;
    }
    static short AddAffectation(CPResourceSet& set, const char* name) {
        Affectation record;
        const short id = set.GetUniqueID();
        set.AddResource(id, Pascal(name), &record, sizeof record, nullptr);
        return id;
    }
    VUVCompte& Compte(const char* name) {
        VUVUserCompteServices* open = nullptr;
        if (!group->GetCompte(folder.Spec(name), &open, false))
            container.OpenCompte(folder.Spec(name), &open, false, false);
        return dynamic_cast<VUVCompte&>(*open);
    }
    // The names of the account's operation's category and allocation, and whether it
    // holds a record of each name; read from the file when the account is closed.
    struct Seen {
        std::string categorie, affectation;
        Names categories, affectations;
    };
    Seen Look(const char* name) {
        VUVUserCompteServices* open = nullptr;
        const bool wasOpen = group->GetCompte(folder.Spec(name), &open, false);
        VUVCompte& compte = Compte(name);
        Seen seen;
        Operation op;
        int32_t id = 0;
        Str255 text = {};
        if (compte.GetFirstOperation(op, id)) {
            compte.GetCategories()->GetResourceName(op.categorie, text);
            seen.categorie = Text(text);
            compte.GetAffectations()->GetResourceName(op.affectation, text);
            seen.affectation = Text(text);
        }
        for (auto [set, names] : {std::pair<CPResourceSet*, Names*>{compte.GetCategories(), &seen.categories},
                                  std::pair<CPResourceSet*, Names*>{compte.GetAffectations(), &seen.affectations}})
            for (short n = 1; n <= set->GetResourcesCount(); ++n) {
                set->GetResourceName(set->GetNthResource(n, true), text);
                names->push_back(Text(text));
            }
        if (!wasOpen) delete &compte;
        return seen;
    }
    static std::string Line(VUVUserDataViewer& liste, unsigned long index, short column) {
        unsigned char text[256] = {0};
        liste.GetDataProvider()->GetNthLine(index, column, text);
        return PlatformMacRomanToUTF8(std::string(reinterpret_cast<char*>(text + 1), text[0]));
    }
    static std::vector<std::string> Column(VUVUserDataViewer& liste, short column) {
        std::vector<std::string> texts;
        for (unsigned long n = 1; n <= liste.GetDataProvider()->GetNbOfLines(); ++n)
            texts.push_back(Line(liste, n, column));
        return texts;
    }

    PlatformScriptedInteraction ui;
    TempFolder folder;
    OpeningContainer container;
    std::unique_ptr<MemoryUserPreferences> group;
    short loyer = 0, travaux = 0;
};

// Renaming Loyer onto Logement after both questions: Epargne, which has both, moves its
// operation to Logement; the others (the closed one too) rename theirs.
TEST_F(CategoriesListes, ARenameOntoAnotherCategoryMergesItInTheAccountsThatHaveBoth) {
    VUVUserCategoriesListe liste(*group);
    ui.textAnswers = {std::string("Logement")};
    ui.yesNoAnswers = {true, true};
    liste.RenameLine(loyer);
    // The open accounts' operations (a closed account in memory keeps its tables alone).
    for (const char* name : {"Courant", "Epargne"}) EXPECT_EQ(Look(name).categorie, "Logement") << name;
    EXPECT_EQ(Look("Courant").categories, (Names{"Logement"}));
    EXPECT_EQ(Look("Epargne").categories, (Names{"Logement"}));
    EXPECT_EQ(Look("Livret").categories, (Names{"Logement"}));
    EXPECT_FALSE(group->GetCategories()->ResourceExists(Pascal("Loyer")));
}

// Allocations the same way, through the accounts' allocation tables.
TEST_F(CategoriesListes, AnAllocationRenameReachesEveryAccount) {
    VUVUserAffectationsListe liste(*group);
    ui.textAnswers = {std::string("Chantier")};
    ui.yesNoAnswers = {true, true};
    liste.RenameLine(travaux);
    for (const char* name : {"Courant", "Epargne"}) EXPECT_EQ(Look(name).affectation, "Chantier") << name;
    EXPECT_EQ(Look("Livret").affectations, (Names{"Chantier"}));
}

// An empty name, a cancelled prompt, the same name, or a declined merge: nothing changes
// anywhere and nothing more is asked.
TEST_F(CategoriesListes, AnEmptyCancelledSameOrDeclinedRenameChangesNothing) {
    VUVUserCategoriesListe liste(*group);
    struct Case {
        const char* what;
        std::optional<std::string> name;
        bool confirm;
    };
    for (const Case& c : {Case{"empty", std::string(), true}, Case{"cancelled", std::nullopt, true},
                          Case{"same", std::string("Loyer"), true}, Case{"merge declined", std::string("Logement"), false}}) {
        SCOPED_TRACE(c.what);
        ui.textAnswers = {c.name};
        ui.yesNoAnswers = {c.confirm, true};
        ui.requests.clear();
        EXPECT_FALSE(liste.RenameLine(loyer));
        // Never the question about the accounts.
        for (const auto& asked : ui.Of(PlatformRequestKind::YesNo)) EXPECT_NE(asked.message.index, 12);
        EXPECT_TRUE(group->GetCategories()->ResourceExists(Pascal("Loyer")));
        EXPECT_EQ(Look("Livret").categories, (Names{"Loyer"}));
        EXPECT_EQ(Look("Courant").categorie, "Loyer");
    }
}

// The type column names the kind (0 stays a number); a kind's list follows a category
// whose type changes; the colour column names the group's colour, or shows the number.
TEST_F(CategoriesListes, KindsAndColoursShowByName) {
    AddCategorie(*group->GetCategories(), "Divers", 0);
    const short livret = AddCategorie(*group->GetCategories(), "Livret A", 3);
    VUVUserCategoriesListe all(*group), depenses(*group, 1), recettes(*group, 2);
    EXPECT_EQ(Column(all, kVUVCategorieTypeColumn), (Names{"Dépenses", "Dépenses", "Recettes", "0", "Epargne"}));
    EXPECT_EQ(Column(depenses, 1), (Names{"Loyer", "Logement"}));

    auto& categories = dynamic_cast<CPResourceSet_T<Categorie>&>(*group->GetCategories());
    Categorie record;
    categories.GetResource(loyer, &record);
    record.type = 2;
    categories.SetResource(loyer, record);
    EXPECT_EQ(Column(depenses, 1), (Names{"Logement"}));
    EXPECT_EQ(Column(recettes, 1), (Names{"Loyer", "Ventes"}));

    // Colour 0 stands for none.
    const short colour = group->GetColors()->GetNthResource(2, true);
    Str255 colourName = {};
    group->GetColors()->GetResourceName(colour, colourName);
    categories.GetResource(livret, &record);
    record.colorID = colour;
    categories.SetResource(livret, record);
    categories.GetResource(loyer, &record);
    record.colorID = 999;
    categories.SetResource(loyer, record);
    const Names colours = Column(all, kVUVCategorieColorColumn);
    EXPECT_EQ(colours[0], "999");
    EXPECT_EQ(colours[4], PlatformMacRomanToUTF8(Text(colourName)));
}

// A family's categories column, and choosing: a category taken from another family
// leaves it; a double click in the categories column asks, elsewhere it does not.
TEST_F(CategoriesListes, AFamilysCategoriesAreChosenAndMovedFromTheirFamily) {
    CPResourceSet& families = *group->GetCatFamilies();
    const UserCatFamily empty;
    for (const char* name : {"Charges", "Produits"})
        families.AddResource(families.GetUniqueID(), Pascal(name), &empty, sizeof empty, nullptr);
    group->SetCategorieFamily(Pascal("Loyer"), Pascal("Charges"), true);
    group->SetCategorieFamily(Pascal("Logement"), Pascal("Charges"), true);
    VUVUserFamillesListe* liste = VUVOpenUserFamillesListe(*group);
    EXPECT_EQ(liste->GetDataProvider()->GetNbOfHeaders(), 4);
    EXPECT_EQ(Column(*liste, kVUVFamilleCategoriesColumn), (Names{"Loyer, Logement", ""}));

    // Produits takes Logement and Ventes (rows 1 and 2 of the group's categories).
    CPArray_T<unsigned long> line;
    line.AddItem(2);
    liste->SetUserSelection(line);
    ui.choiceRequests.clear();
    ui.chooseAnswers = {std::vector<int16_t>{1, 2}};
    liste->ClickInLineItem(2, 1, Point{0, 0}, true, 0);
    EXPECT_TRUE(ui.choiceRequests.empty());
    liste->ClickInLineItem(2, kVUVFamilleCategoriesColumn, Point{0, 0}, true, 0);
    ASSERT_EQ(ui.choiceRequests.size(), 1u);
    EXPECT_EQ(Column(*liste, kVUVFamilleCategoriesColumn), (Names{"Loyer", "Logement, Ventes"}));
    // Cancelled: nothing moves.
    ui.chooseAnswers = {std::nullopt};
    EXPECT_TRUE(liste->DoCommand(kVUVSelectCategoriesCommand));
    EXPECT_EQ(Column(*liste, kVUVFamilleCategoriesColumn), (Names{"Loyer", "Logement, Ventes"}));
    liste->GetWindow()->GetCocoaWindow()->PerformClose();
}

// The group's commands open each list in a window titled with the group's name.
TEST_F(CategoriesListes, TheGroupsCommandsOpenTheLists) {
    Str255 name = {};
    group->GetName(name);
    for (auto [command, title] : {std::pair<uint32_t, std::string>{kVUVCategoriesListCommand, "Catégories de "},
                                  {kVUVAffectationsListCommand, "Affectations de "}}) {
        SCOPED_TRACE(title);
        bool enabled = false;
        ASSERT_TRUE(group->GetCommandState(command, &enabled, nullptr));
        EXPECT_TRUE(enabled);
        ASSERT_TRUE(group->DoCommand(command));
        bool shown = false;
        for (PlatformWindow* w : std::vector<PlatformWindow*>(PlatformWindowServer::Shared().Windows()))
            if (w->Title() == title + Text(name)) {
                shown = true;
                w->PerformClose();
            }
        EXPECT_TRUE(shown);
    }
}

} // namespace
