// What a screen reader finds in the register's and the detail's windows: the panes the
// program draws itself (balances, totals, placard, title bands, column titles, the
// detail's bars) each with a role, a French name and a value reading what they show,
// the value following the account as it changes.
#include "account/VUVCompteDetailFilters.h"
#include "mainwindow/VUVDetail.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/wm/PlatformWindow.h"
#include "register/VUVCompteListPanels.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Found {
    std::string className;
    PlatformAccessibleInfo info;
};

// The window's accessible tree as a reader walks it: every shown view, depth first.
void Walk(PlatformView* view, std::vector<Found>& out) {
    if (!view || view->IsHidden()) return;
    out.push_back({view->ClassName(), view->AccessibleInfo()});
    for (PlatformView* sub : view->Subviews()) Walk(sub, out);
}

// Below the window's content view, which only holds the panes.
std::vector<Found> Tree(PlatformWindow* window) {
    std::vector<Found> out;
    for (PlatformView* view : window->ContentView()->Subviews()) Walk(view, out);
    return out;
}

// The one object of that name; an empty description when there is none or several.
PlatformAccessibleInfo Named(const std::vector<Found>& tree, const std::string& name) {
    PlatformAccessibleInfo found;
    int count = 0;
    for (const Found& f : tree)
        if (f.info.name == name) {
            found = f.info;
            ++count;
        }
    EXPECT_EQ(count, 1) << name;
    return count == 1 ? found : PlatformAccessibleInfo{};
}

struct Expected {
    std::string name;
    PlatformAccessibleRole role;
    std::string value;
};

void ExpectPanes(const std::vector<Found>& tree, const std::vector<Expected>& panes) {
    for (const Expected& e : panes) {
        SCOPED_TRACE(e.name);
        const PlatformAccessibleInfo info = Named(tree, e.name);
        EXPECT_EQ(info.role, e.role);
        EXPECT_EQ(info.value, e.value);
    }
}

// Every pane drawn by the program, and every list, has a name a reader can say.
void ExpectAllNamed(const std::vector<Found>& tree) {
    for (const Found& f : tree) {
        // Panes, lists, and whatever Tab can reach.
        if (f.className != "CocoaCustomView" && f.info.role != PlatformAccessibleRole::Table && !f.info.focusable)
            continue;
        EXPECT_FALSE(f.info.name.empty()) << "an unnamed pane or list: " << f.className;
    }
}

// Thousands as the detail windows group them, with a non-breaking space.
const std::string kNbsp = "\u00a0";
constexpr auto kGroup = PlatformAccessibleRole::Group;
constexpr auto kLabel = PlatformAccessibleRole::Label;

class PaneAccessibility : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(D(2026, 3, 14) + 12 * 3600);
        compte = std::make_unique<MemoryCompte>("Courant");
        compte->Open();
        Add(1200, kOpPointe);
        Add(-50, kOpEngage);
        Add(-30, kOpPrevu);
        list = new TestCompteList(*compte);
        list->ICompteList(nullptr);
    }
    void TearDown() override {
        compte.reset();  // closes its modules
        PlatformMenuBar::Shared().Reset();
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }
    int32_t Add(double montant, OpStatus status) {
        Operation op;
        op.date = D(2026, 3, 2);
        op.montant = montant;
        op.status = status;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
        return id;
    }
    PlatformWindow* RegisterWindow() { return list->GetWindow()->GetCocoaWindow(); }
    VUVDetail* OpenDetail() {
        auto* filter = new VUVCompteDetailFilter(*compte, false, true, 7, 2, 2);
        return VUVDetail::sCreateDetail(*compte, *list, filter, 0, compte->GetWindowPos(), compte->GetPageSetup(),
                                        true);
    }

    std::unique_ptr<MemoryCompte> compte;
    TestCompteList* list = nullptr;  // the account's module
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped{ui};
};

}  // namespace

TEST_F(PaneAccessibility, TheRegistersPanesHaveRolesNamesAndTheirFiguresAsValues) {
    if (!list->GetTotauxView()->IsVisible()) list->DoUserSwitchTotaux();
    ASSERT_TRUE(list->GetTotauxView()->IsVisible());
    const std::vector<Found> tree = Tree(RegisterWindow());
    ExpectAllNamed(tree);
    ExpectPanes(tree, {
        {"Soldes", kGroup, "Solde pointé 1200,00, Solde engagé 1150,00, Solde prévu 1120,00"},
        {"Totaux", kGroup, "pointé 1200,00, engagé -50,00, prévu -30,00, total 1120,00"},
        {"Mode de clic", kLabel, "Saisie, Total saisi : 1120,00 (dépenses 80,00, recettes 1200,00)"},
        {"Affichage de la liste", kLabel, ""},
    });
}

TEST_F(PaneAccessibility, TheRegistersValuesFollowTheAccountThePanelAndTheClickMode) {
    if (!list->GetTotauxView()->IsVisible()) list->DoUserSwitchTotaux();
    Add(-200, kOpPointe);
    list->GetTotauxView()->SetCurrentPanel(2);
    list->SetListClickMode(kListClickCount);
    ExpectPanes(Tree(RegisterWindow()), {
        {"Soldes", kGroup, "Solde pointé 1000,00, Solde engagé 950,00, Solde prévu 920,00"},
        {"Totaux", kGroup, "dépenses -280,00, recettes 1200,00, total 920,00"},
        {"Mode de clic", kLabel, "Lignes, 0 sélectionnées sur 4 affichées (4 au compte)"},
    });
}

TEST_F(PaneAccessibility, TheDetailsPanesReadItsTotalsAndLinesAndFollowTheAccount) {
    VUVDetail* detail = OpenDetail();
    ASSERT_NE(detail, nullptr);
    PlatformWindow* window = detail->GetWindow()->GetCocoaWindow();
    const std::vector<Found> tree = Tree(window);
    ExpectAllNamed(tree);
    ExpectPanes(tree, {
        {"Totaux du détail", kGroup,
         "pointé 1" + kNbsp + "200,00, engagé -50,00, prévu -30,00, total 1" + kNbsp + "120,00"},
        {"Lignes du détail", kLabel, "3 lignes, 0 sélectionnées : 0,00 (dépenses 0,00, recettes 0,00)"},
        {"Affichage de la liste", kLabel, ""},
    });
    Add(-1000, kOpEngage);
    ExpectPanes(Tree(window), {
        {"Totaux du détail", kGroup,
         "pointé 1" + kNbsp + "200,00, engagé -1" + kNbsp + "050,00, prévu -30,00, total 120,00"},
        {"Lignes du détail", kLabel, "4 lignes, 0 sélectionnées : 0,00 (dépenses 0,00, recettes 0,00)"},
    });
}

TEST_F(PaneAccessibility, TheListsAndTheirTitlesAreNamedAfterWhatTheyShowAndFollowTheAccountsName) {
    constexpr auto kTable = PlatformAccessibleRole::Table;
    const std::vector<Found> tree = Tree(RegisterWindow());
    ExpectAllNamed(tree);
    EXPECT_EQ(Named(tree, "Opérations du compte Courant").role, kTable);
    const PlatformAccessibleInfo titles = Named(tree, "Titres des colonnes de « Opérations du compte Courant »");
    EXPECT_EQ(titles.role, kGroup);
    EXPECT_NE(titles.value.find("Date"), std::string::npos) << titles.value;
    // Columns titled by a picture read their words, never the picture's file name.
    EXPECT_EQ(titles.value.find(".tiff"), std::string::npos) << titles.value;
    EXPECT_EQ(titles.value.find('['), std::string::npos) << titles.value;
    EXPECT_NE(titles.value.find("Note"), std::string::npos) << titles.value;

    compte->Rename("Livret");
    const std::vector<Found> renamed = Tree(RegisterWindow());
    EXPECT_EQ(Named(renamed, "Opérations du compte Livret").role, kTable);
    Named(renamed, "Titres des colonnes de « Opérations du compte Livret »");
    for (const Found& f : renamed) EXPECT_EQ(f.info.name.find("Courant"), std::string::npos) << f.info.name;

    VUVDetail* detail = OpenDetail();
    ASSERT_NE(detail, nullptr);
    const std::vector<Found> inDetail = Tree(detail->GetWindow()->GetCocoaWindow());
    ExpectAllNamed(inDetail);
    EXPECT_EQ(Named(inDetail, "Opérations du détail").role, kTable);
}
