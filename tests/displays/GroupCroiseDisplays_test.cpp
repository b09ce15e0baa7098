// The group's cross-tracking tables in the main window: each table display reached from
// its bar or its go-to command over its own table; the toolbar following the table's
// mode and period; the cell clicked shown under the table; the divider and the sub-view
// kept per table in the group, the shared settings written when the display goes; what a
// screen reader finds; the income table by allocation as it is drawn.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "core/CocoaStrings.h"
#include "displays/group/VUVMainWindowGroupeCroiseDisplays.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "records/UserCompte.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "cocoa/CocoaTableViewController.h"
#include "ui/CPMenuBar.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"
#include "platform/kit/PlatformControl.h"

#include <algorithm>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

uint32_t Day(int d, int m, int y) { return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + 12 * 3600; }

std::string Utf8(const unsigned char* p) {
    return CPPascalToUTF8(p);
}

struct Pascal {
    explicit Pascal(const char* utf8) { stringToPString(utf8, p); }
    unsigned char p[256] = {};
};

void Walk(PlatformView* view, std::vector<std::pair<std::string, PlatformAccessibleInfo>>& out) {
    if (!view || view->IsHidden()) return;
    out.push_back({view->ClassName(), view->AccessibleInfo()});
    for (PlatformView* sub : view->Subviews()) Walk(sub, out);
}

class GroupCroiseDisplays : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        VUVUserCompteServices* made = nullptr;
        ASSERT_TRUE(app->CreateCompte(dir.Spec("Courant"), &made));
        compte = dynamic_cast<VUVCompte*>(made);
        ASSERT_NE(compte, nullptr);
        // The records, by name in the group and in the account.
        Categorie income, expense;
        income.type = 2;
        expense.type = 1;
        Record(Group().GetCategories(), compte->GetCategories(), 901, "Honoraires", income);
        Record(Group().GetCategories(), compte->GetCategories(), 902, "Ventes", income);
        Record(Group().GetCategories(), compte->GetCategories(), 903, "Loyer", expense);
        Record(Group().GetAffectations(), compte->GetAffectations(), 901, "Projet A", Affectation{});
        Record(Group().GetAffectations(), compte->GetAffectations(), 902, "Projet B", Affectation{});
        ASSERT_GE(Group().AddCompte(dir.Spec("Courant")), 1);
        Add(Day(5, 3, 2026), 1200, 901, 901);
        Add(Day(9, 4, 2026), 800, 901, 902);
        Add(Day(12, 4, 2026), 450, 902, 902);
        Add(Day(20, 5, 2026), 300, 902, 0);
        Add(Day(2, 6, 2026), -700, 903, 901);
        // The tables start on the year of the book.
        VUVCompteBilanCroisePrefs prefs;
        Group().GetPrefs(&prefs);
        prefs.period.begin = Day(1, 1, 2026);
        prefs.period.end = Day(31, 12, 2026);
        Group().SetPrefs(prefs);
    }
    void TearDown() override {
        window.reset();
        HeadlessContainerFixture::TearDown();
    }
    template <class T>
    static void Record(CPResourceSet* group, CPResourceSet* account, short id, const char* name, const T& record) {
        Pascal n(name);
        if (!group->ResourceExists(n.p)) group->AddResource(id, n.p, &record, sizeof record, nullptr);
        if (!account->ResourceExists(n.p)) account->AddResource(id, n.p, &record, sizeof record, nullptr);
    }
    void Add(uint32_t date, double amount, short categorie, short affectation) {
        Operation op;
        op.date = date;
        op.mois = CPGetMonth(date);
        CPStrCopy(CPString("Opération"), op.libelle);
        op.montant = amount;
        op.status = kOpEngage;
        op.categorie = categorie;
        op.affectation = affectation;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
    }
    VUVMainWindow& Open() {
        window = std::make_unique<VUVMainWindow>(*app, *app);
        window->SetContext();
        return *window;
    }
    VUVUserPreferences& Group() { return *VUVGetUserPreferences(); }
    template <class D> D* Shown() { return window ? dynamic_cast<D*>(window->GetDisplay()) : nullptr; }

    VUVCompte* compte = nullptr;
    std::unique_ptr<VUVMainWindow> window;
};

} // namespace

// Every table display by its id: its bar, the segment selected, its table's make-up (the
// member it is built on), the table named by its title, the main window keeping the
// group's name; the go-to command of the menus shows the same display.
TEST_F(GroupCroiseDisplays, EachTableDisplayComesUnderItsBarOverItsTable) {
    const struct {
        short id;
        uint32_t command;
        short bar;
        short segment; // 0: under the bar without a segment
        const std::type_info& member;
        const char* title;
    } cases[] = {
        {3083, 2136, 3080, 2, typeid(VUVUserRecettesAffectationsSuiviCroise), "Recettes par affectations"},
        {3084, 2137, 3080, 3, typeid(VUVUserRecettesAffairesSuiviCroise), "Recettes par affaires"},
        {3085, 2138, 3080, 4, typeid(VUVUserRecettesClientsSuiviCroise), "Recettes par clients"},
        {3093, 2142, 3090, 2, typeid(VUVUserDepensesAffectationsSuiviCroise), "Dépenses par affectations"},
        {3094, 2143, 3090, 3, typeid(VUVUserDepensesAffairesSuiviCroise), "Dépenses par affaires"},
        {3095, 2144, 3090, 4, typeid(VUVUserDepensesFournisseursSuiviCroise), "Dépenses par fournisseurs"},
        {3103, 2148, 3100, 2, typeid(VUVUserCategoriesAffectationsSuiviCroise), "Résultat par affectations"},
        {3104, 2149, 3100, 3, typeid(VUVUserCategoriesAffairesSuiviCroise), "Résultat par affaires"},
        {3073, 2131, 3070, 2, typeid(VUVUserAffectationsCategoriesSuiviCroise), "Affectations par catégories"},
        {3074, 2132, 3070, 3, typeid(VUVUserAffectationsAffairesSuiviCroise), "Affectations par affaires"},
        {3075, 2133, 3070, 0, typeid(VUVUserAffectationsTiersSuiviCroise), "Affectations par tiers"},
    };
    VUVMainWindow& w = Open();
    unsigned char groupName[256] = {0};
    Group().GetName(groupName);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        w.SelectDisplay(3001, false); // away from the family
        ASSERT_TRUE(w.DoCommand(c.command));
        ASSERT_EQ(w.GetSelectedDisplayItem(), c.id);
        VUVMainWindowDisplay* shown = w.GetDisplay();
        auto* croise = dynamic_cast<VUVUserSuiviCroise*>(shown);
        ASSERT_NE(croise, nullptr);
        // The member's own class, the display's derived from it.
        bool isMember = false;
        if (c.member == typeid(VUVUserRecettesAffectationsSuiviCroise))
            isMember = dynamic_cast<VUVUserRecettesAffectationsSuiviCroise*>(shown) != nullptr;
        else if (c.member == typeid(VUVUserRecettesAffairesSuiviCroise))
            isMember = dynamic_cast<VUVUserRecettesAffairesSuiviCroise*>(shown) != nullptr;
        else if (c.member == typeid(VUVUserRecettesClientsSuiviCroise))
            isMember = dynamic_cast<VUVUserRecettesClientsSuiviCroise*>(shown) != nullptr;
        else if (c.member == typeid(VUVUserDepensesAffectationsSuiviCroise))
            isMember = dynamic_cast<VUVUserDepensesAffectationsSuiviCroise*>(shown) != nullptr;
        else if (c.member == typeid(VUVUserDepensesAffairesSuiviCroise))
            isMember = dynamic_cast<VUVUserDepensesAffairesSuiviCroise*>(shown) != nullptr;
        else if (c.member == typeid(VUVUserDepensesFournisseursSuiviCroise))
            isMember = dynamic_cast<VUVUserDepensesFournisseursSuiviCroise*>(shown) != nullptr;
        else if (c.member == typeid(VUVUserCategoriesAffectationsSuiviCroise))
            isMember = dynamic_cast<VUVUserCategoriesAffectationsSuiviCroise*>(shown) != nullptr;
        else if (c.member == typeid(VUVUserCategoriesAffairesSuiviCroise))
            isMember = dynamic_cast<VUVUserCategoriesAffairesSuiviCroise*>(shown) != nullptr;
        else if (c.member == typeid(VUVUserAffectationsCategoriesSuiviCroise))
            isMember = dynamic_cast<VUVUserAffectationsCategoriesSuiviCroise*>(shown) != nullptr;
        else if (c.member == typeid(VUVUserAffectationsAffairesSuiviCroise))
            isMember = dynamic_cast<VUVUserAffectationsAffairesSuiviCroise*>(shown) != nullptr;
        else if (c.member == typeid(VUVUserAffectationsTiersSuiviCroise))
            isMember = dynamic_cast<VUVUserAffectationsTiersSuiviCroise*>(shown) != nullptr;
        EXPECT_TRUE(isMember);
        // The group's shared record is the main window's: the table writes it back.
        EXPECT_TRUE(croise->IsRegistered());

        VUVMainWindowSegmentTopView* bar = w.GetSegmentBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetMainDisplayID(), c.bar);
        if (c.segment) EXPECT_EQ(bar->GetSegmentedControl()->GetSelectedSegment(), c.segment);

        CPTableView* view = croise->GetFrontTableView();
        ASSERT_NE(view, nullptr);
        const std::string name = view->GetAccessibleName();
        EXPECT_EQ(name.rfind(std::string(c.title) + " de " + Utf8(groupName) + " - ", 0), 0u) << name;
        // The window keeps the group's name, whatever the table's title.
        unsigned char title[256] = {0};
        w.GetWindow()->GetName(title);
        EXPECT_EQ(Utf8(title).find(c.title), std::string::npos) << Utf8(title);
        // Under the table, the prompt.
        EXPECT_NE(dynamic_cast<VUVMainWindowMessageSubDisplay*>(shown->GetSubDisplay()), nullptr);
    }
}

// The income row shows its bar over the month table's place; the segment of the tables
// by allocation shows the first cross table, its lines and period controls set from the
// table, its sub-view under the table pane's two thirds; the cell clicked fills the
// sub-view with its lines; the table drawn.
TEST_F(GroupCroiseDisplays, TheIncomeBarLeadsToTheTableByAllocation) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(3080, false);
    VUVMainWindowSegmentTopView* bar = w.GetSegmentBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetSegmentedControl()->GetNbOfSegments(), 6);
    EXPECT_EQ(bar->GetSegmentedControl()->GetSelectedSegment(), 1);
    bar->GetSegmentedControl()->HandleSegmentSelection(2);
    auto* shown = Shown<VUVMainWindowGroupeRecettesParAffectationsDisplay>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(w.GetSegmentBar(), bar);
    const VUVGroupeTablePanes& panes = shown->GetPanes();
    ASSERT_NE(panes.GetLinesControl(), nullptr);
    EXPECT_EQ(panes.GetLinesControl()->GetSelectedSegment(), shown->GetDisplayMode());
    // Twelve months, from the shared record.
    EXPECT_EQ(panes.GetPeriodControl()->GetSelectedSegment(), 5);
    const std::string dates = panes.GetPeriodText()->GetPlatformStaticText()->StringValue();
    EXPECT_EQ(dates.rfind("Période du ", 0), 0u) << dates;
    EXPECT_NE(dates.find("01/01/26"), std::string::npos) << dates;
    // The table pane's two thirds.
    VUVMainWindowSplitView* split = shown->GetSplitView();
    ASSERT_NE(split, nullptr);
    EXPECT_NEAR(split->GetDividerPosition(), split->GetHeight() * 2 / 3, 12);

    // The table's make-up: the income categories by the allocations and the lines of none.
    VUVUserSuiviCroiseTable& croise = shown->GetCroiseTable();
    EXPECT_EQ(croise.GetNbOfRowRecords(), 2);
    EXPECT_EQ(croise.GetNbOfColumnRecords(), 2);
    short row = 0, column = 0;
    ASSERT_TRUE(croise.DataToCell(901, 902, &row, &column));
    const double cell = croise.GetNumData(row, column, 1, nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(cell, 800);

    // A click on that cell: its lines under the table.
    CPTableView* view = shown->GetFrontTableView();
    view->GetSelection()->SelectCell(column, row, 0);
    auto* detail = dynamic_cast<VUVMainWindowDetailSubDisplay*>(shown->GetSubDisplay());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(shown->GetSubViewID(), 1);
    // Nothing selected: the prompt again.
    view->GetSelection()->SelectAll();
    EXPECT_NE(dynamic_cast<VUVMainWindowMessageSubDisplay*>(shown->GetSubDisplay()), nullptr);

    PlatformWindow* platform = w.GetWindow()->GetCocoaWindow();
    ASSERT_NE(platform, nullptr);
    platform->Display();
    std::string message;
    const std::string golden = "groupe-recettes-par-affectations";
    EXPECT_TRUE(PlatformCheckGolden(platform->Backing(),
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/displays/" + golden + ".png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/displays/" + golden + "-", {},
                                    message))
        << message;
}

// The mode and period commands of the menus reach the table; its toolbar follows; the
// display that goes writes the shared settings the next table starts with, and keeps
// its divider and hidden sub-view in the group for its kind of table.
TEST_F(GroupCroiseDisplays, TheTableKeepsItsSettingsAndItsLayout) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(3094, false);
    auto* first = Shown<VUVMainWindowGroupeDepensesParAffairesDisplay>();
    ASSERT_NE(first, nullptr);
    bool enabled = false, checked = false;
    ASSERT_TRUE(w.GetCommandState(kVUVCroiseMode1Command + 3, &enabled, &checked));
    EXPECT_TRUE(enabled);
    ASSERT_TRUE(w.DoCommand(kVUVCroiseMode1Command + 3)); // years N and N-1
    EXPECT_EQ(first->GetDisplayMode(), 4);
    EXPECT_EQ(first->GetPanes().GetLinesControl()->GetSelectedSegment(), 4);
    ASSERT_TRUE(w.DoCommand(kVUVPeriod6Command));
    EXPECT_EQ(first->GetPeriod().GetNbOfMonths(), 6);
    EXPECT_EQ(first->GetPanes().GetPeriodControl()->GetSelectedSegment(), 3);
    // The sub-view hidden, the divider lower.
    first->GetSplitView()->SetPosition(1, 260);
    first->GetSplitView()->CollapseSubView(2, false);

    // Another table of the expense bar: the settings of the one that went.
    w.SelectDisplay(3095, false);
    auto* second = Shown<VUVMainWindowGroupeDepensesParFournisseursDisplay>();
    ASSERT_NE(second, nullptr);
    VUVCompteBilanCroisePrefs prefs;
    Group().GetPrefs(&prefs);
    EXPECT_EQ(prefs.displayMode, 4);
    EXPECT_EQ(second->GetDisplayMode(), 4);
    EXPECT_EQ(second->GetPeriod().GetNbOfMonths(), 6);
    EXPECT_EQ(second->GetPanes().GetLinesControl()->GetSelectedSegment(), 4);
    // The layout kept for the expense tables: the divider, the sub-view hidden.
    VUVModuleDisplayPrefs layout;
    CPResourceSet* layouts = Group().GetModuleDisplayPrefs();
    ASSERT_TRUE(layouts->ReadResource(1050, &layout, sizeof layout));
    EXPECT_EQ(layout.mode, 0);
    EXPECT_EQ(int32_t(layout.options), 260);
    EXPECT_FALSE(second->IsSubViewVisible());
    EXPECT_EQ(second->GetSplitView()->GetDividerPosition(), 260);

    // A kept divider above the least height is raised to it.
    w.SelectDisplay(3001, false);
    layout.mode = 1;
    layout.options = 10;
    const unsigned char empty[1] = {0};
    layouts->WriteResource(1050, empty, &layout, sizeof layout);
    w.SelectDisplay(3093, false);
    auto* third = Shown<VUVMainWindowGroupeDepensesParAffectationsDisplay>();
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->IsSubViewVisible());
    EXPECT_EQ(third->GetSplitView()->GetDividerPosition(), 50);
}

// Coming back to a table shows the cell it was left on, with its lines under the table.
TEST_F(GroupCroiseDisplays, ComingBackShowsTheCellLeft) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(3083, false);
    auto* shown = Shown<VUVMainWindowGroupeRecettesParAffectationsDisplay>();
    ASSERT_NE(shown, nullptr);
    shown->GetFrontTableView()->GetSelection()->SelectCell(2, 1, 0);
    w.SelectDisplay(3001, false);
    w.SelectDisplay(3083, false);
    shown = Shown<VUVMainWindowGroupeRecettesParAffectationsDisplay>();
    ASSERT_NE(shown, nullptr);
    CPTableSelectionItems items;
    CPTableSelectionItem anchor;
    shown->GetFrontTableView()->GetSelection()->SaveSelection(items, anchor);
    ASSERT_EQ(items.GetNumItems(), 1u);
    CPTableSelectionItem item;
    items.GetArrayItem(1, item);
    EXPECT_EQ(item.column, 2);
    EXPECT_EQ(item.row, 1);
    EXPECT_NE(dynamic_cast<VUVMainWindowDetailSubDisplay*>(shown->GetSubDisplay()), nullptr);
}

// A currency the group gains comes into the table's pop-up.
TEST_F(GroupCroiseDisplays, TheCurrencyPopUpFollowsTheGroup) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(3093, false);
    auto* shown = Shown<VUVMainWindowGroupeDepensesParAffectationsDisplay>();
    ASSERT_NE(shown, nullptr);
    VUVDevisesPopUpButton* popup = shown->GetPanes().GetDevisePopUp();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(shown->GetDeviseMenuControl(), popup);
    const short before = popup->GetNbOfItems();
    Devise devise;
    CPSetFieldText(devise.monnaie, sizeof devise.monnaie, Pascal("USD").p);
    Group().GetDevises()->AddResource(Group().GetDevises()->GetUniqueID(), Pascal("Dollar").p, &devise, sizeof devise,
                                      nullptr);
    EXPECT_EQ(popup->GetNbOfItems(), before + 1);

    // Under the address sanitizer: once the table goes, with its toolbar and the pop-up,
    // the group's next currency reaches neither.
    w.SelectDisplay(3001, false);
    Group().GetDevises()->AddResource(Group().GetDevises()->GetUniqueID(), Pascal("Livre").p, &devise, sizeof devise,
                                      nullptr);
}

namespace {

// The income table by allocation stopping once its toolbar and table are made.
class ThrowingTable : public VUVMainWindowGroupeCroiseDisplay_T<VUVUserRecettesAffectationsSuiviCroise> {
public:
    ThrowingTable(VUVMainWindow* window, short item, CPContainerView* area, VUVUserPreferences* group)
        : VUVMainWindowGroupeCroiseDisplay_T(window, item, 3083, area, group, VUVGroupeTableLayout{1035, 3081, 1904, 6600}) {
        throw CPException(short(-108));
    }
};

} // namespace

// Under the address sanitizer: a table display failing in its constructor leaves its area
// as it found it, each pane deleted once, and no currency of the group reaches its pop-up.
TEST_F(GroupCroiseDisplays, ATableFailingHalfWayLeavesNothingBehind) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(3001, false);
    CPContainerView* area = w.GetDisplayArea();
    const size_t before = area->GetCocoaView()->Subviews().size();
    EXPECT_THROW(ThrowingTable(&w, w.GetSelectedDocumentItem(), area, &Group()), CPException);
    EXPECT_EQ(area->GetCocoaView()->Subviews().size(), before);
    Devise devise;
    CPSetFieldText(devise.monnaie, sizeof devise.monnaie, Pascal("CHF").p);
    Group().GetDevises()->AddResource(Group().GetDevises()->GetUniqueID(), Pascal("Franc").p, &devise, sizeof devise,
                                      nullptr);
    w.SelectDisplay(3083, false);
    EXPECT_NE(Shown<VUVMainWindowGroupeRecettesParAffectationsDisplay>(), nullptr);
}

// The cross table's menu follows the group's while a table shows, and leaves with it; the
// table prints.
TEST_F(GroupCroiseDisplays, TheTablesMenuComesWithTheDisplay) {
    VUVMainWindow& w = Open();
    CPMenuBar bar;
    int32_t menu = 0;
    w.SelectDisplay(3085, false);
    w.GetDisplay()->InstallMenus();
    EXPECT_TRUE(bar.GetMenuByID(6600, &menu));
    EXPECT_TRUE(bar.GetMenuByID(1000, &menu));
    // Printing the table is the table's own.
    bool enabled = false, checked = false;
    EXPECT_TRUE(w.GetCommandState(9, &enabled, &checked));
    EXPECT_TRUE(enabled);
    w.GetDisplay()->UninstallMenus();
    EXPECT_FALSE(bar.GetMenuByID(6600, &menu));
}

// What a screen reader finds of a table display: the toolbar's controls named, the table
// named by its title, no pane of the display unnamed but the headers' pictures; the
// keyboard goes to the table.
TEST_F(GroupCroiseDisplays, TheTableDisplayReadsByName) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(3084, false);
    auto* shown = Shown<VUVMainWindowGroupeRecettesParAffairesDisplay>();
    ASSERT_NE(shown, nullptr);
    std::vector<std::pair<std::string, PlatformAccessibleInfo>> tree;
    Walk(w.GetDisplayArea()->GetCocoaView(), tree);
    std::vector<std::string> buttons, tables;
    for (const auto& [className, info] : tree) {
        if (info.role == PlatformAccessibleRole::PushButton) buttons.push_back(info.name);
        if (info.role == PlatformAccessibleRole::Table) tables.push_back(info.name);
        if (className == "CocoaCustomView" && info.role != PlatformAccessibleRole::Decoration) {
            EXPECT_FALSE(info.name.empty()) << "an unnamed pane";
        }
        // Every control is named.
        if (className.rfind("Platform", 0) == 0) {
            EXPECT_FALSE(info.name.empty()) << className;
        }
    }
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "Ajuster les colonnes et les lignes"), buttons.end());
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].rfind("Recettes par affaires de Famille - ", 0), 0u) << tables[0];

    shown->BecomeTheTarget();
    PlatformWindow* platform = w.GetWindow()->GetCocoaWindow();
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform->FirstResponder(), shown->GetFrontTableView()->GetTableController()->tableView());
    // From a cell, the down arrow goes to the one below, whose lines come under the table.
    CPTableSelection* selection = shown->GetFrontTableView()->GetSelection();
    selection->SelectCell(1, 1, 0);
    Key(platform, 0xF701);
    CPTableSelectionItems items;
    CPTableSelectionItem anchor;
    selection->SaveSelection(items, anchor);
    ASSERT_EQ(items.GetNumItems(), 1u);
    CPTableSelectionItem item;
    items.GetArrayItem(1, item);
    EXPECT_EQ(item.row, 2);
    EXPECT_EQ(item.column, 1);
    EXPECT_NE(dynamic_cast<VUVMainWindowDetailSubDisplay*>(shown->GetSubDisplay()), nullptr);
    // The cell reads as its row's and its column's titles, then its amount.
    const std::string read = platform->FirstResponder()->AccessibleInfo().value;
    EXPECT_EQ(read.rfind("Ventes, Sans affaire, ", 0), 0u) << read;
    EXPECT_NE(read.find("750"), std::string::npos) << read;
}
