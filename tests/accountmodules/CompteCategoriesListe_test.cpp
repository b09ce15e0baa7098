// The account's categories list: the columns it shows, the type read as a word and the
// colour as its name, the detail a line opens (every status, split lines and VAT lines
// apart, with a running balance) and the account's command.
#include "account/VUVDocumentHooks.h"
#include "accountmodules/VUVCompteCategoriesListe.h"
#include "accountmodules/VUVInstallAccountModules.h"

#include "account/VUVDetailFilter.h"
#include "account/VUVDetailWindows.h"
#include "core/CPDates.h"
#include "core/CPResourceSet.h"
#include "group/VUVUserSets.h"
#include "records/Categorie.h"
#include "records/Operation.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TestStrings.h"
#include "ui/CPListHeader.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <map>

namespace {

std::vector<std::string> gOpened;
std::vector<std::pair<DetailItemType, double>> gLines;

// What a detail window would list.
struct Feed : VUVDetailFeed {
    CPBroadcaster broadcaster;
    void AddItemToDetail(DetailItemType type, VUVCompte&, int32_t, int32_t, uint32_t, double amount, OpStatus, bool,
                         bool) override {
        gLines.emplace_back(type, amount);
    }
    void RemoveItemFromDetail(DetailItemType, VUVCompte&, int32_t, int32_t, uint32_t, double, OpStatus,
                              bool) override {}
    void Reset() override { gLines.clear(); }
    void Preload() override {}
    void FilterMustDie() override {}
    void BeginLoad() override {}
    void EndLoad() override {}
    VUVDetail* GetDetailWindow() override { return nullptr; }
    CPBroadcaster& GetDetailBroadcaster() override { return broadcaster; }
};

bool Opened(VUVCompte&, VUVDetailFilter* filter, ListTotauxViewMode mode, VUVWindowPosSet*, VUVPageSetupSet*,
            bool owns) {
    Str255 name = {};
    filter->GetFilterName(name);
    gOpened.push_back(Text(name) + (filter->GetShowSolde() ? " solde" : "") + " kind " +
                      std::to_string(filter->GetKind()) + " mode " + std::to_string(mode));
    Feed feed;
    gLines.clear();
    filter->SetDetail(feed);
    filter->Preload();
    filter->DetailGone(feed);
    if (owns) delete filter;
    return true;
}

class CategoriesListe : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        group = std::make_unique<MemoryUserPreferences>();
        compte = std::make_unique<MemoryCompte>("Courant");
        compte->Open();
        gOpened.clear();
        gDocumentHooks.detail = {&Opened, nullptr};
    }
    void TearDown() override {
        if (liste) {
            compte->RemoveLifeDependant(liste);
            delete liste;
        }
        gDocumentHooks.detail = {};
        compte.reset();
        group.reset();
        HeadlessFixture::TearDown();
    }
    short AddCategorie(const char* name, TypeOfCategorie type, short colour = 0) {
        Categorie record;
        record.type = type;
        record.colorID = colour;
        const short id = compte->GetCategories()->GetUniqueID();
        compte->GetCategories()->AddResource(id, Pascal(name), record, nullptr);
        return id;
    }
    std::string Cell(unsigned long line, short column) {
        Str255 text = {};
        liste->BeforeGettingLine(line);
        liste->GetLineString(line, column, text);
        return Text(text);
    }
    unsigned long LineOf(const char* name) {
        for (unsigned long line = 1; line <= liste->GetNbOfShownLines(); ++line)
            if (Cell(line, 1) == name) return line;
        return 0;
    }

    std::unique_ptr<MemoryUserPreferences> group;
    std::unique_ptr<MemoryCompte> compte;
    VUVCompteCategoriesListe* liste = nullptr;
};

TEST_F(CategoriesListe, TheListShowsItsColumnsTheTypesAsWordsAndTheColours) {
    short colour = 0;
    for (short n = 1; colour == 0 && n <= group->GetColors()->GetResourcesCount(); ++n)
        colour = group->GetColors()->GetNthResource(n, true);
    ASSERT_NE(colour, 0);
    Str255 colourName = {};
    group->GetColors()->GetResourceName(colour, colourName);
    short absent = 900;
    while (group->GetColors()->ResourceExists(absent)) ++absent;
    AddCategorie("Divers", 0);
    AddCategorie("Loyer", 1, colour);
    AddCategorie("Salaire", 2, absent);
    AddCategorie("Livret", 3);

    liste = VUVOpenCompteCategoriesListe(*compte);
    ASSERT_EQ(liste->GetNbOfShownLines(), 4u);
    std::vector<short> shown;
    for (const CPListHeaderItem& c : liste->GetListHeader()->GetColumns())
        if (c.visible && c.columnId != kCPCustomOrderHeaderID) shown.push_back(c.columnId);
    EXPECT_EQ(shown, (std::vector<short>{1, 2, 4, 5, 7}));
    struct Case {
        const char* name;
        std::string type, colour;
    };
    const Case cases[] = {
        {"Divers", "0", "0"},
        {"Loyer", "D\x8Epenses", Text(colourName)},
        {"Salaire", "Recettes", std::to_string(absent)},
        {"Livret", "Epargne", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned long line = LineOf(c.name);
        ASSERT_NE(line, 0u);
        EXPECT_EQ(Cell(line, 2), c.type);
        EXPECT_EQ(Cell(line, 5), c.colour);
    }
    unsigned char title[256] = {0};
    liste->GetWindow()->GetName(title);
    EXPECT_EQ(Text(title), "Cat\x8Egories du compte Courant");
}

TEST_F(CategoriesListe, ALineOpensEveryLineOfItsCategoryWithARunningBalance) {
    const short loyer = AddCategorie("Loyer", 1), autre = AddCategorie("Autre", 1);
    auto add = [&](double montant, double tva, OpStatus status, short categorie) {
        Operation op;
        op.montant = montant;
        op.montantTva = tva;
        op.status = status;
        op.categorie = categorie;
        op.date = CPGetDate(3, 3, 2026);
        op.mois = 3;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
        return id;
    };
    add(-780, 0, kOpPrevu, loyer);
    add(-120, -20, kOpPointe, loyer);
    const int32_t other = add(-100, 0, kOpEngage, autre);
    // A split line of another category's operation.
    Operation op;
    compte->GetOperation(other, &op);
    SousOperation line(op);
    line.montant = -40;
    line.categorie = loyer;
    line.operation = uint16_t(op.header.dataID);
    int32_t lineId = 0;
    compte->AddSousOperation(other, line, &lineId);

    liste = VUVOpenCompteCategoriesListe(*compte);
    liste->DoOpenDetail(LineOf("Loyer"));
    ASSERT_EQ(gOpened.size(), 1u);
    EXPECT_NE(gOpened[0].find("Loyer solde kind 16 mode 1"), std::string::npos) << gOpened[0];
    // Every status; the VAT apart from its net amount; the split line on its own.
    double sum = 0;
    std::map<DetailItemType, int> kinds;
    for (const auto& [type, amount] : gLines) {
        sum += amount;
        ++kinds[type];
    }
    EXPECT_NEAR(sum, -780 - 120 - 40, 1e-9);
    EXPECT_EQ(gLines.size(), 4u);
    EXPECT_GE(kinds.size(), 3u);
}

TEST_F(CategoriesListe, TheAccountsCommandOpensTheList) {
    VUVInstallAccountModules();
    bool enabled = false;
    ASSERT_TRUE(compte->GetCommandState(kVUVShowCategoriesCommand, &enabled, nullptr));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(compte->DoCommand(kVUVShowCategoriesCommand));
}

} // namespace
