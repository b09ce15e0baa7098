// The detail window's own side: its commands, the running balance as lines come and
// go, the totals bar by display mode, the stored column layout, the note and enclosure
// actions with their undo, exported lines and a printed window.
#include "mainwindow/VUVCompteDetail.h"
#include "mainwindow/VUVDetail.h"
#include "mainwindow/VUVDetailActions.h"
#include "mainwindow/VUVDetailViews.h"
#include "mainwindow/VUVPrint.h"
#include "mainwindow/VUVSmallNote.h"
#include "mainwindow/VUVWindow.h"

#include "core/CPFiles.h"
#include "core/CPProgramFiles.h"
#include "core/CPResourceSet.h"
#include "platform/Desktop.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "cocoa/CocoaListViewController.h"
#include "platform/kit/PlatformDrag.h"
#include "platform/kit/PlatformDragSession.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Operation.h"
#include "account/VUVCompteActions.h"
#include "ui/CPListHeaderColumns.h"
#include "ui/CPMenu.h"
#include "ui/CPWindow.h"
#include "tests/accountmodules/UserTotauxTestSupport.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/TestStrings.h"

#include "ui/CPMenuBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace totals_test;
using namespace user_totals_test;

// A sub-window's filter for the tests: the parent's lines of some statuses, signs
// or VAT parts, read once (the filter base follows the parent later).
class TestSubFilter : public VUVDetailFilter {
public:
    TestSubFilter(VUVDetail& parent, short statusMask, MontantType type, TvaFilter tva)
        : VUVDetailFilter(false, true, statusMask, type, tva), mParent(parent) {}
    void Preload() override {
        for (int32_t i = 1; i <= mParent.GetNbOfItems(); ++i) {
            DetailItem item;
            mParent.GetDetailItem(i, &item);
            const double amount = mParent.GetDisplayMontant(item);
            if (!IsGoodStatus(item.status) || !IsGoodType(amount)) continue;
            mDetail->AddItemToDetail(item.type, *item.compte, item.operation, item.sousOperation, item.date, amount,
                                     item.status, false, true);
        }
    }
    unsigned char* GetName(unsigned char* name) override {
        name[0] = 0;
        return name;
    }
    static VUVDetailFilter* Make(VUVDetail& parent, short mask, MontantType type, TvaFilter tva) {
        ++made;
        lastMask = mask;
        return new TestSubFilter(parent, mask, type, tva);
    }
    static inline int made = 0;
    static inline short lastMask = 0;

private:
    VUVDetail& mParent;
};

struct DetailWindow : GroupFixture {
    std::unique_ptr<PlatformHeadlessBackend> backend;
    PlatformScriptedInteraction ui;
    PlatformRecordingDesktop desktop;
    std::unique_ptr<PlatformScopedDesktop> scopedDesktop;
    int32_t loyer = 0, ventes = 0, split = 0, line1 = 0, line2 = 0, courses = 0;
    VUVDetail* detail = nullptr;

    DetailWindow() {
        PlatformEventPump::Shared().Reset();
        PlatformWindowServer::Shared().Reset();
        backend = std::make_unique<PlatformHeadlessBackend>();
        PlatformSetUI(&ui);
        scopedDesktop = std::make_unique<PlatformScopedDesktop>(desktop);
        loyer = Add(*euros, MakeOp(-700, kOpPointe, Day(5, 3), 1));
        ventes = Add(*euros, MakeOp(1500, kOpEngage, Day(10, 4), 2));
        split = Add(*euros, MakeOp(-100, kOpPrevu, Day(2, 4), 0));
        line1 = AddLine(*euros, split, MakeLine(-60, 0, 1, 4));
        line2 = AddLine(*euros, split, MakeLine(-40, 0, 3, 4));
        courses = Add(*euros, MakeOp(-50, kOpPointe, Day(20, 4), 1));
        TestSubFilter::made = 0;
        VUVSetSubDetailFilterMaker(nullptr);
    }
    ~DetailWindow() override {
        VUVSetSubDetailFilterMaker(nullptr);
        if (detail && ModuleOpen(detail)) delete detail;
        scopedDesktop.reset();
        PlatformSetUI(nullptr);
        backend.reset();
        PlatformWindowServer::Shared().Reset();
        PlatformEventPump::Shared().Reset();
    }

    VUVDetail* Open(bool solde = true) {
        auto* filter = new VUVCompteDetailFilter(*euros, false, true, 7, 2, 2);
        filter->SetShowSolde(solde);
        detail = VUVDetail::sCreateDetail(*euros, filter, 0, euros->GetWindowPos(), euros->GetPageSetup(), true);
        return detail;
    }
    bool ModuleOpen(VUVDetail* d) {
        short index = 0;
        return euros->GetModuleIndex(d, &index);
    }
    static size_t Windows() { return PlatformWindowServer::Shared().Windows().size(); }
    VUVDetailListView& List() { return *detail->GetListView(); }
    std::string Cell(short line, short column) {
        Str255 text = {};
        List().BeforeDrawingLine(line);
        List().GetLineString(line, column, text);
        return std::string(reinterpret_cast<char*>(text + 1), text[0]);
    }
    bool Enabled(uint32_t command, bool* checked = nullptr) {
        bool enabled = false, c = false;
        EXPECT_TRUE(detail->GetCommandState(command, &enabled, &c)) << command;
        if (checked) *checked = c;
        return enabled;
    }
    // Each line's running balance against the sum of the lines it covers.
    void ExpectBalances() {
        bool ascending = true;
        detail->GetClassement(nullptr, &ascending);
        const int32_t n = detail->GetNbOfItems();
        for (int32_t i = 1; i <= n; ++i) {
            double sum = 0;
            for (int32_t k = ascending ? 1 : i; k <= (ascending ? i : n); ++k) {
                DetailItem item;
                detail->GetDetailItem(k, &item);
                sum += detail->GetDisplayMontant(item);
            }
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(List().GetLineSolde(i), sum);
        }
    }
    void Select(std::vector<short> rows) { List().SetSelection(rows); }
    static std::string Slurp(const FSSpec& spec) {
        std::ifstream in(PlatformSpecPath(spec), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(DetailWindow, CommandsFollowTheSelectionAndTheTotalsBarGivesItsRoomToTheList) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_NE(detail->GetTotauxView(), nullptr);
    ASSERT_NE(detail->GetBottomView(), nullptr);
    // Nothing selected: the line commands wait, the window's own are there.
    for (uint32_t command : {13u, 501u, 9000u, 9001u, 9003u, 9005u, 9006u, 9009u, 9010u}) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(Enabled(command));
    }
    for (uint32_t command : {16u, 9002u, 9004u}) EXPECT_TRUE(Enabled(command)) << command;
    for (uint32_t command : {5u, 6u, 12u, 14u, 18u, 500u}) EXPECT_FALSE(Enabled(command)) << command;

    // In front, the edit menu (undo among its items) and the detail menu are in the bar.
    detail->InstallMenus();
    {
        CPMenuBar bar;
        int32_t menu = 0;
        short item = 0;
        EXPECT_TRUE(bar.GetMenuByID(131, &menu));
        EXPECT_TRUE(bar.GetMenuByID(9000, &menu));
        EXPECT_TRUE(bar.FindMenuItem(11, menu, item));
        detail->CleanUpMenus();
        EXPECT_FALSE(bar.GetMenuByID(131, &menu));
        EXPECT_FALSE(bar.GetMenuByID(9000, &menu));
    }

    EXPECT_TRUE(detail->ExecuteCommand(16));
    EXPECT_EQ(detail->GetUserSelectionNbr(), detail->GetNbOfItems());
    for (uint32_t command : {13u, 501u, 9000u, 9001u, 9005u}) EXPECT_TRUE(Enabled(command)) << command;
    // No search yet: find-next waits for one.
    EXPECT_FALSE(Enabled(9003));

    // The bar hides and the list moves up into its room, then back.
    short width = 0, before = 0, after = 0;
    List().GetSize(&width, &before);
    bool checked = false;
    EXPECT_TRUE(Enabled(9004, &checked));
    EXPECT_TRUE(checked);
    EXPECT_TRUE(detail->ExecuteCommand(9004));
    EXPECT_FALSE(detail->GetShowTotaux());
    List().GetSize(&width, &after);
    EXPECT_EQ(after, before + 34);
    Enabled(9004, &checked);
    EXPECT_FALSE(checked);
    detail->ExecuteCommand(9004);
    List().GetSize(&width, &after);
    EXPECT_EQ(after, before);

    // Return edits, option-return shows in the register; both are the window's keys.
    EXPECT_TRUE(detail->HandleKeyDown(13, 0));
    EXPECT_TRUE(detail->HandleKeyDown(3, kPlatformOptionKey));
    EXPECT_FALSE(detail->HandleKeyDown('a', 0));
}

// A group colour changed (the colours list's picker) redraws the lines drawn in the
// group's colours; a colour renamed draws the same and redraws nothing.
TEST_F(DetailWindow, AChangedGroupColourRedrawsTheLines) {
    Open();
    detail->GetWindow()->Show();
    detail->GetWindow()->GetCocoaWindow()->Display();
    PlatformView* lines = List().GetCocoaView();
    ASSERT_FALSE(lines->NeedsDisplay());
    group->GetColors()->SetResourceName(3, Pascal("Autre").b);
    EXPECT_FALSE(lines->NeedsDisplay());
    group->GetColors()->SetResource(3, CPRGBColor{0x1212, 0x3434, 0x5656});
    EXPECT_TRUE(lines->NeedsDisplay());
}

TEST_F(DetailWindow, RunningBalancesFollowChangesAndTheDirection) {
    ASSERT_NE(Open(), nullptr);
    ExpectBalances();
    EXPECT_EQ(Cell(1, kVUVDetColSolde), "-700,00");
    // A line comes in the middle, another goes: the balances after them move.
    Add(*euros, MakeOp(-25, kOpEngage, Day(1, 4), 1));
    ExpectBalances();
    // Among lines of the same date, in and out again.
    const int32_t twin = Add(*euros, MakeOp(-33, kOpPrevu, Day(2, 4), 1));
    ExpectBalances();
    euros->DeleteOperation(twin);
    ExpectBalances();
    euros->DeleteOperation(courses);
    ExpectBalances();
    Operation op;
    euros->GetOperation(loyer, &op);
    op.montant = -650;
    euros->ModifyOperation(loyer, op);
    ExpectBalances();
    // Descending, the first line carries the sum of all lines.
    detail->SetClassement(kClassementDate, false);
    ExpectBalances();
    ExtMontantSet totals;
    detail->GetTotaux(&totals);
    EXPECT_DOUBLE_EQ(List().GetLineSolde(1), double(totals));
}

TEST_F(DetailWindow, TheTotalsBarShowsTheValuesOfEachModeAndOpensSubWindows) {
    ASSERT_NE(Open(), nullptr);
    VUVDetailTotauxView& bar = *detail->GetTotauxView();
    struct Case {
        ListTotauxViewMode mode;
        short value;
        double amount;
        short label;
        short colour;
    };
    // Reconciled -750, committed 1500, planned -100; expenses -850, income 1500.
    const Case cases[] = {
        {0, 1, -750, 31, 5}, {0, 2, 1500, 30, 4}, {0, 3, -100, 29, 3}, {0, 4, 650, 32, 2},
        {1, 1, -850, 8, 1},  {1, 2, 1500, 9, 2},  {1, 3, 650, 32, 2},  {2, 3, 650, 50, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " value " << c.value);
        detail->SetDisplayMode(c.mode);
        EXPECT_EQ(bar.GetCurrentPanel(), c.mode + 1);
        double amount = 0;
        short label = 0, colour = 0;
        bar.GetPanelValues(bar.GetCurrentPanel(), c.value, &amount, &label, &colour);
        EXPECT_DOUBLE_EQ(amount, c.amount);
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(colour, c.colour);
    }
    // A panel chosen in the bar's menu is the window's mode; the last item hides it.
    bar.HandleMenuChoice(2);
    EXPECT_EQ(detail->GetDisplayMode(), 1);
    bar.HandleMenuChoice(5);
    EXPECT_FALSE(detail->GetShowTotaux());

    // The totals never open; a status opens the parent's lines of that status.
    const uint32_t beeps = PlatformBeepCount();
    detail->SetDisplayMode(0);
    const size_t windows = Windows();
    EXPECT_EQ(detail->OpenSubDetail(4), nullptr);
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    VUVDetail* reconciled = detail->OpenSubDetail(1);
    ASSERT_NE(reconciled, nullptr);
    EXPECT_EQ(reconciled->GetNbOfItems(), 2);
    EXPECT_EQ(Windows(), windows + 1);
    delete reconciled;
    // A maker installed in place of the filter base's gets the status mask.
    VUVSetSubDetailFilterMaker(&TestSubFilter::Make);
    detail->OpenSubDetail(4);
    EXPECT_EQ(TestSubFilter::made, 0);
    VUVDetail* sub = detail->OpenSubDetail(1);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(TestSubFilter::made, 1);
    EXPECT_EQ(TestSubFilter::lastMask, 4);
    EXPECT_EQ(Windows(), windows + 1);
    // The reconciled lines only: the rent and the shopping.
    EXPECT_EQ(sub->GetNbOfItems(), 2);
    delete sub;
    detail->SetDisplayMode(1);
    detail->OpenSubDetail(3);
    EXPECT_EQ(TestSubFilter::made, 1);
}

TEST_F(DetailWindow, TheBottomBarCountsLinesAndTotalsTheSelection) {
    ASSERT_NE(Open(), nullptr);
    Select({0, 4});
    EXPECT_EQ(detail->GetUserSelectionNbr(), 2);
    const ExtMontant total = detail->GetUserSelectionTotal();
    // The rent and the shopping.
    EXPECT_DOUBLE_EQ(double(total), -750);
    EXPECT_DOUBLE_EQ(total.depense, 750);
    EXPECT_DOUBLE_EQ(total.recette, 0);
    const std::string text = detail->GetBottomView()->GetText();
    EXPECT_EQ(text.rfind("5 lignes, 2 s", 0), 0u) << text;
    // Sorting keeps the same lines selected.
    std::vector<DetailItem> before, after;
    detail->GetUserSelection(before);
    detail->GetListHeader()->SetSortColumn(kVUVDetColMontant, false, 0, true);
    detail->GetUserSelection(after);
    std::sort(before.begin(), before.end(), [](auto& a, auto& b) { return a.operation < b.operation; });
    std::sort(after.begin(), after.end(), [](auto& a, auto& b) { return a.operation < b.operation; });
    EXPECT_EQ(before, after);
}

TEST_F(DetailWindow, FindSelectsTheNextLineTheCriteriaAdmit) {
    ASSERT_NE(Open(), nullptr);
    VUVSelectionMask mask;
    mask.libl[0] = 1; // category 1: the rent, its split line and the shopping
    mask.libl[1] = 1;
    detail->Find(mask);
    EXPECT_TRUE(detail->FindDefined());
    short line = -1;
    ASSERT_TRUE(List().GetFirstSelectedLine(&line));
    EXPECT_EQ(line, 0);
    EXPECT_TRUE(Enabled(9003));
    detail->ExecuteCommand(9003);
    List().GetFirstSelectedLine(&line);
    DetailItem item;
    detail->GetDetailItem(line + 1, &item);
    EXPECT_EQ(item.sousOperation, line1);
    detail->ExecuteCommand(9003);
    List().GetFirstSelectedLine(&line);
    detail->GetDetailItem(line + 1, &item);
    EXPECT_EQ(item.operation, courses);
    // Nothing after the last match: a beep, the selection stays.
    const uint32_t beeps = PlatformBeepCount();
    detail->ExecuteCommand(9003);
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    List().GetFirstSelectedLine(&line);
    detail->GetDetailItem(line + 1, &item);
    EXPECT_EQ(item.operation, courses);
}

// The table hands a double-clicked row over from 0: the first row is line 1 of the detail,
// and the line acted on is the one clicked, not the one above it.
TEST_F(DetailWindow, ADoubleClickActsOnTheRowClicked) {
    ASSERT_NE(Open(), nullptr);
    for (short row : {short(0), short(2)}) {
        List().ClickInLineItem(row, kVUVDetColNote, Point{}, true, 0);
        std::vector<short> selected;
        List().GetSelection(selected);
        EXPECT_EQ(selected, std::vector<short>{row});
    }
}

TEST_F(DetailWindow, AStoredLayoutKeepsColumnsItDoesNotKnowAndGainsTheMissingOnes) {
    CPResourceSet* set = group->GetListColumns();
    ASSERT_NE(set, nullptr);
    // A layout from another version: an unknown column 99, no column 31, the
    // amount hidden.
    std::vector<CPListHeaderItem> stored;
    const auto column = [](short id, bool visible) {
        CPListHeaderItem c{};
        c.columnId = id;
        c.visible = visible;
        c.width = 80;
        c.minWidth = 10;
        c.maxWidth = 400;
        return c;
    };
    stored.push_back(column(2, true));
    stored.push_back(column(99, true));
    stored.push_back(column(7, true));
    stored.push_back(column(20, false));
    CPEncodableArray_T<CPListHeaderItem> items;
    items.LoadItems(uint32_t(stored.size()), stored.data());
    Str255 name;
    CPStrCopy(CPString(363, 2), name);
    ASSERT_GT(name[0], 0);
    set->AddResource(set->GetUniqueID(), name, nullptr, 0, nullptr);
    ASSERT_TRUE(set->SaveArray(set->GetResourceID(name), name, items));

    ASSERT_NE(Open(), nullptr);
    VUVDetailListHeader& header = *detail->GetListHeader();
    EXPECT_NE(header.IdToColumn(99), 0);
    EXPECT_EQ(header.IdToColumn(31) + 1, header.IdToColumn(7));
    // The amount hidden shows debit and credit.
    EXPECT_FALSE(header.ColumnIdIsVisible(kVUVDetColMontant));
    EXPECT_TRUE(header.ColumnIdIsVisible(kVUVDetColDebit));
    EXPECT_TRUE(header.ColumnIdIsVisible(kVUVDetColCredit));
    EXPECT_EQ(Cell(1, kVUVDetColDebit), "700,00");
    EXPECT_EQ(Cell(2, kVUVDetColCredit), "");
    // The balance the filter asks for shows.
    EXPECT_TRUE(header.ColumnIdIsVisible(kVUVDetColSolde));

    // A window of income only shows one amount column, and the column its filter
    // hides stays hidden.
    delete detail;
    auto* income = new VUVCompteDetailFilter(*euros, false, true, 7, 1, 2);
    income->SetHideColumn(kVUVDetColCategorie);
    detail = VUVDetail::sCreateDetail(*euros, income, 0, euros->GetWindowPos(), euros->GetPageSetup(), true);
    VUVDetailListHeader& incomeHeader = *detail->GetListHeader();
    EXPECT_TRUE(incomeHeader.ColumnIdIsVisible(kVUVDetColMontant));
    EXPECT_FALSE(incomeHeader.ColumnIdIsVisible(kVUVDetColDebit));
    EXPECT_FALSE(incomeHeader.ColumnIdIsVisible(kVUVDetColCredit));
    EXPECT_FALSE(incomeHeader.ColumnIdIsVisible(kVUVDetColCategorie));

    // A layout that is not one (damaged bytes) leaves the default columns.
    delete detail;
    detail = nullptr;
    const short id = set->GetResourceID(name);
    const char junk[] = "\x00\x07xx";
    set->SetResource(id, junk, sizeof junk);
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(detail->GetListHeader()->ColumnIdIsVisible(kVUVDetColMontant));
    EXPECT_NE(detail->GetListHeader()->IdToColumn(kVUVDetColLibelle), 0);
}

TEST_F(DetailWindow, ANarrowListKeepsItsLabelAndAmountsReadableAndEveryColumn) {
    ASSERT_NE(Open(false), nullptr);
    VUVDetailListHeader& header = *detail->GetListHeader();
    const short visible = header.GetNbOfVisibleColumns();
    for (short width : {1400, 1000, 800}) {
        SCOPED_TRACE(width);
        header.CalculateColumns(width);
        EXPECT_EQ(header.GetNbOfVisibleColumns(), visible);
        int32_t total = 0;
        for (const CPListHeaderItem& c : header.GetColumns()) {
            if (!c.visible) continue;
            total += c.width;
            EXPECT_GE(c.width, c.minWidth) << c.columnId;
        }
        EXPECT_EQ(total, width - 1);
        const CPListHeaderItem& label = header.GetColumns()[size_t(header.IdToColumn(kVUVDetColLibelle) - 1)];
        EXPECT_GE(label.width, std::min<int32_t>(label.wantedWidth, (width - 1) / 5));
        const CPListHeaderItem& amount = header.GetColumns()[size_t(header.IdToColumn(kVUVDetColMontant) - 1)];
        EXPECT_EQ(amount.width, amount.wantedWidth);
    }
}

TEST_F(DetailWindow, TheColumnMenusSortHideAndChooseTheCurrencyAndTheUsersLayoutIsKept) {
    ASSERT_NE(Open(), nullptr);
    VUVDetailListHeader& header = *detail->GetListHeader();
    // Sorted by amount, descending: the date the window was sorted by comes second.
    header.HandleColumnMenuChoice(kVUVDetColCredit, kVUVColumnMenuDescending);
    Classement key = 0;
    bool ascending = true;
    detail->GetClassement(&key, &ascending);
    EXPECT_EQ(key, kClassementMontant);
    EXPECT_FALSE(ascending);
    EXPECT_EQ(Cell(1, kVUVDetColMontant), "1500,00");
    // The amount column's menu: its order checked and disabled; a column of no sort
    // key has none.
    {
        CPMenu menu(kVUVDetailColumnMenu, false, false);
        header.SetupColumnMenu(menu, kVUVDetColMontant);
        EXPECT_EQ(menu.GetNbOfItems(), 6);
        CPMenu currencies(kVUVDetailColumnMenu, false, false);
        header.SetupColumnMenu(currencies, kVUVDetColMontantDevise);
        EXPECT_EQ(currencies.GetNbOfItems(), 6 + 1 + 2);
    }
    EXPECT_FALSE(header.LongClick(nullptr, nullptr, header.IdToColumn(kVUVDetColSolde), Point{}));

    // Hiding the amount shows debit and credit; hiding one of those brings it back.
    header.HandleColumnMenuChoice(kVUVDetColMontant, kVUVColumnMenuHide);
    EXPECT_FALSE(header.ColumnIdIsVisible(kVUVDetColMontant));
    EXPECT_TRUE(header.ColumnIdIsVisible(kVUVDetColDebit) && header.ColumnIdIsVisible(kVUVDetColCredit));
    header.HandleColumnMenuChoice(kVUVDetColDebit, kVUVColumnMenuHide);
    EXPECT_TRUE(header.ColumnIdIsVisible(kVUVDetColMontant));
    EXPECT_FALSE(header.ColumnIdIsVisible(kVUVDetColDebit) || header.ColumnIdIsVisible(kVUVDetColCredit));
    // The status column stays.
    header.HandleColumnMenuChoice(kVUVDetColStatus, kVUVColumnMenuHide);
    EXPECT_TRUE(header.ColumnIdIsVisible(kVUVDetColStatus));

    // The second currency of the group, after the hide item and a separator.
    header.HandleColumnMenuChoice(kVUVDetColMontantDevise, kVUVColumnMenuHide + 3);
    EXPECT_EQ(detail->GetDeviseCode(), group->GetNthDevise(2));
    // Without a currency menu the currency command changes nothing.
    EXPECT_TRUE(Enabled(kVUVDetailDeviseMenuCommand));
    EXPECT_TRUE(detail->ExecuteCommand(kVUVDetailDeviseMenuCommand));
    EXPECT_EQ(detail->GetDeviseCode(), group->GetNthDevise(2));

    // The corner button's menu: a column item toggles it, with the amount pairing.
    std::vector<short> columns;
    CPMenu corner(false);
    ASSERT_NE(detail->GetDisplayView(), nullptr);
    detail->GetDisplayView()->BuildMenu(corner, columns);
    const auto at = std::find(columns.begin(), columns.end(), kVUVDetColMontant);
    ASSERT_NE(at, columns.end());
    detail->GetDisplayView()->HandleChoice(short(at - columns.begin() + 1), 0, 0, columns);
    EXPECT_FALSE(header.ColumnIdIsVisible(kVUVDetColMontant));
    EXPECT_TRUE(header.ColumnIdIsVisible(kVUVDetColCredit));

    // A width the user sets is every window's; the balance this window's filter shows
    // is not.
    const short label = header.IdToColumn(kVUVDetColLibelle);
    header.ResizeColumn(label, 222);
    delete detail;
    detail = nullptr;
    ASSERT_NE(Open(false), nullptr);
    VUVDetailListHeader& next = *detail->GetListHeader();
    EXPECT_EQ(next.GetColumns()[size_t(next.IdToColumn(kVUVDetColLibelle) - 1)].wantedWidth, 222);
    EXPECT_FALSE(next.ColumnIdIsVisible(kVUVDetColSolde));
    EXPECT_TRUE(next.ColumnIdIsVisible(kVUVDetColCredit));
}

TEST_F(DetailWindow, TheLineMenuAndAccountActionsTakeTheSelectedLines) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(List().LineMenuCommands(), (std::vector<uint32_t>{13, 501, 0, 9000, 9001}));
    // Every line: the operations, and the split lines unless operations only.
    detail->ExecuteCommand(16);
    struct Collect : VUVComptesDataAction {
        Collect() : VUVComptesDataAction(0, 0, 0, 0) {}
        std::vector<std::pair<int32_t, int32_t>> Items() const {
            std::vector<std::pair<int32_t, int32_t>> out;
            for (short n = 1; n <= GetDataNbr(); ++n) {
                VUVComptesActionData data;
                GetNthData(n, data);
                out.emplace_back(data.operationId, data.sousOpId);
            }
            std::sort(out.begin(), out.end());
            return out;
        }
    };
    Collect all, operations;
    detail->SelectionToComptesAction(all, false);
    detail->SelectionToComptesAction(operations, true);
    std::vector<std::pair<int32_t, int32_t>> expected = {{loyer, 0}, {ventes, 0}, {courses, 0}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(operations.Items(), expected);
    expected.insert(expected.end(), {{split, line1}, {split, line2}});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all.Items(), expected);
    // No pop-ups in a window of its own: their commands follow the selection and do nothing.
    EXPECT_TRUE(Enabled(kVUVDetailEnclosurePopUpCommand));
    EXPECT_TRUE(detail->ExecuteCommand(kVUVDetailEnclosurePopUpCommand));
    EXPECT_EQ(detail->GetEnclosuresPopUpAction(), 0);
}

TEST_F(DetailWindow, NoteAndEnclosureActionsWorkOnTheSelectedLinesAndUndoPutsThingsBack) {
    folder.Write("facture.pdf", "%PDF-1.4\n");
    folder.Write("lanceur.desktop", "[Desktop Entry]\nExec=true\n");
    CPText note{CPString("Quittance de mars")};
    VUVSmallNoteInfos infos;
    euros->SetNote(kVUVOperationNote, loyer, 0, note, infos);
    ASSERT_TRUE(euros->HasNote(loyer));
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Cell(1, kVUVDetColNote), "N");

    // Remove note, then undo: the note is back and the line selected again.
    Select({0});
    detail->ExecuteCommand(kVUVDetailRemoveNoteCommand);
    if (!VUVSmallNotesAvailable()) detail->DoUserRemoveNote();
    EXPECT_FALSE(euros->HasNote(loyer));
    List().SelectAllLines(false);
    EXPECT_TRUE(detail->GetActionHandler().UndoLastAction());
    EXPECT_TRUE(euros->HasNote(loyer));
    CPText read;
    ASSERT_TRUE(euros->GetNote(kVUVOperationNote, loyer, 0, read, infos));
    EXPECT_EQ(detail->GetUserSelectionNbr(), 1);

    // One file for the rent, a split line and the sales after a single dialog.
    Select({0, 1, 3});
    ui.chooseFileAnswers.push_back(folder.Spec("facture.pdf"));
    detail->ExecuteCommand(kVUVDetailSetEnclosureCommand);
    EXPECT_EQ(ui.Of(PlatformRequestKind::ChooseFile).size(), 1u);
    EXPECT_TRUE(euros->HasEnclosure(loyer));
    EXPECT_TRUE(euros->HasEnclosure(split, line1));
    EXPECT_TRUE(euros->HasEnclosure(ventes));
    EXPECT_EQ(Cell(1, kVUVDetColPieceJointe), "P");
    // Undo takes the new enclosures away again.
    EXPECT_TRUE(detail->GetActionHandler().UndoLastAction());
    EXPECT_FALSE(euros->HasEnclosure(loyer));
    EXPECT_FALSE(euros->HasEnclosure(split, line1));
    EXPECT_FALSE(euros->HasEnclosure(ventes));
    // Set again, then opened with the desktop's opener: one request a file.
    ui.chooseFileAnswers.push_back(folder.Spec("facture.pdf"));
    detail->ExecuteCommand(kVUVDetailSetEnclosureCommand);
    desktop.sent.clear();
    detail->ExecuteCommand(kVUVDetailOpenEnclosureCommand);
    EXPECT_EQ(desktop.sent.size(), 3u);
    for (const auto& sent : desktop.sent) EXPECT_EQ(sent.event.eventID, CPFourCC("odoc"));

    // A cancelled dialog changes nothing; a launcher enclosed is shown, never opened.
    Select({4});
    ui.chooseFileAnswers.push_back(std::nullopt);
    detail->ExecuteCommand(kVUVDetailSetEnclosureCommand);
    EXPECT_FALSE(euros->HasEnclosure(courses));
    ui.chooseFileAnswers.push_back(folder.Spec("lanceur.desktop"));
    detail->ExecuteCommand(kVUVDetailSetEnclosureCommand);
    ASSERT_TRUE(euros->HasEnclosure(courses));
    desktop.sent.clear();
    detail->ExecuteCommand(kVUVDetailOpenEnclosureCommand);
    ASSERT_EQ(desktop.sent.size(), 1u);
    EXPECT_EQ(desktop.sent[0].event.eventID, CPFourCC("mvis"));

    // Removing enclosures from lines that have none changes nothing and says nothing.
    Select({2});
    const size_t asked = ui.requests.size();
    detail->ExecuteCommand(kVUVDetailRemoveEnclosureCommand);
    EXPECT_EQ(ui.requests.size(), asked);
    Select({4});
    detail->ExecuteCommand(kVUVDetailRemoveEnclosureCommand);
    EXPECT_FALSE(euros->HasEnclosure(courses));
    detail->GetActionHandler().UndoLastAction();
    EXPECT_TRUE(euros->HasEnclosure(courses));
}

TEST_F(DetailWindow, NoteEditedFromTheWindowIsUndoneAndRedone) {
    CPText before{CPString("Quittance")};
    VUVSmallNoteInfos infos;
    euros->SetNote(kVUVOperationNote, loyer, 0, before, infos);
    ASSERT_NE(Open(), nullptr);
    const auto noteOf = [&](int32_t op, int32_t sousOp) {
        CPText text;
        VUVSmallNoteInfos read;
        const bool has = sousOp ? euros->HasNote(op, sousOp) : euros->HasNote(op);
        if (!has || !euros->GetNote(sousOp ? kVUVSousOperationNote : kVUVOperationNote, op, sousOp, text, read))
            return std::string("-");
        Str255 p = {};
        text.GetAsString(p);
        return std::string(reinterpret_cast<char*>(p + 1), p[0]);
    };
    // The rent (a note already) and a split line (none): both edited while their
    // windows are open, as the user types.
    Select({0, 1});
    detail->DoUserShowNote();
    CPText typed{CPString("Quittance de mars")};
    euros->SetNote(kVUVOperationNote, loyer, 0, typed, infos);
    CPText added{CPString("Ticket")};
    euros->SetNote(kVUVSousOperationNote, split, line1, added, infos);
    List().SelectAllLines(false);
    // Undo: the rent's note as it was, the split line without one, both selected again.
    EXPECT_TRUE(detail->GetActionHandler().UndoLastAction());
    EXPECT_EQ(noteOf(loyer, 0), "Quittance");
    EXPECT_EQ(noteOf(split, line1), "-");
    EXPECT_EQ(detail->GetUserSelectionNbr(), 2);
    // Redo: the notes as the user left them.
    EXPECT_TRUE(detail->GetActionHandler().RedoLastAction());
    EXPECT_EQ(noteOf(loyer, 0), "Quittance de mars");
    EXPECT_EQ(noteOf(split, line1), "Ticket");
}

TEST_F(DetailWindow, TheNoteOfALineIsItsHelpAndSelectedLinesDragOutAsText) {
    CPText note{CPString("Quittance de mars")};
    VUVSmallNoteInfos infos;
    euros->SetNote(kVUVOperationNote, loyer, 0, note, infos);
    ASSERT_NE(Open(), nullptr);
    VUVDetailListHeader& header = *detail->GetListHeader();
    // The middle of a column, in the list's coordinates.
    const auto middleOf = [&](short id) {
        short left = 0;
        for (short c = 1; c <= header.GetNbOfColumns(); ++c) {
            short columnId = 0, width = 0;
            bool visible = false;
            header.GetColumn(c, &columnId, &visible, &width, nullptr);
            if (!visible) continue;
            if (columnId == id) return short(left + width / 2);
            left = short(left + width);
        }
        return short(-1);
    };
    const auto help = [&](short row, short id, Rect* area = nullptr) {
        Rect line{};
        EXPECT_TRUE(List().LineToRect(row, &line));
        Str255 text = {};
        Rect r{};
        EXPECT_TRUE(List().GetHelp(Point{short((line.top + line.bottom) / 2), middleOf(id)}, text, &r));
        if (area) *area = r;
        return std::string(reinterpret_cast<char*>(text + 1), text[0]);
    };
    Str255 general = {};
    CPStrCopy(CPString(kVUVDetailListHelpTexts, kVUVDetailListHelpIndex), general);
    const std::string listHelp(reinterpret_cast<char*>(general + 1), general[0]);
    ASSERT_FALSE(listHelp.empty());
    // Over the rent's note: its text, for the rent's line only.
    Rect area{}, line{};
    EXPECT_EQ(help(0, kVUVDetColNote, &area), "Quittance de mars");
    List().LineToRect(0, &line);
    EXPECT_EQ(area.top, line.top);
    EXPECT_EQ(area.bottom, line.bottom);
    // Beside it, or over a line without a note: the list's help.
    EXPECT_EQ(help(0, kVUVDetColLibelle), listHelp);
    EXPECT_EQ(help(3, kVUVDetColNote), listHelp);

    // The rent and the sales dragged out: their lines as copied, in the drag records
    // (one item for all) and on the desktop's pasteboard (UTF-8, one line each).
    Select({0, 3});
    ASSERT_TRUE(List().CanDragLinesOut());
    EXPECT_EQ(List().GetDragItemsCountForSelection(), 1);
    PlatformDrag drag;
    List().FillDragData(&drag, 1);
    const PlatformDrag::Flavor* text = drag.FindFlavor(1, CPFourCC("TEXT"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->data, List().LinesText({0, 3}));
    EXPECT_EQ(std::count(text->data.begin(), text->data.end(), '\r'), 2) << text->data;
    EXPECT_NE(text->data.find("\t-700,00"), std::string::npos) << text->data;
    PlatformTableView* table = List().GetListController()->tableView();
    PlatformDragSession out(table);
    PlatformIndexSet rows;
    rows.Add(0);
    rows.Add(3);
    ASSERT_TRUE(List().GetListController()->WriteRows(*table, rows, out));
    const std::string desktop = out.Pasteboard().String().value_or("");
    EXPECT_EQ(std::count(desktop.begin(), desktop.end(), '\n'), 2) << desktop;
    EXPECT_EQ(desktop.find('\r'), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("-700,00"), std::string::npos) << desktop;
}

// The title band of the window's own: icons over the note and enclosure columns, the
// amount's sort mark on debit and credit; it follows the totals bar and goes with the
// window.
TEST_F(DetailWindow, TitleBand) {
    ASSERT_NE(Open(false), nullptr);
    VUVDetailListHeader& header = *detail->GetListHeader();
    header.SetColumnIdShown(kVUVDetColPieceJointe, true);
    header.SetColumnIdShown(kVUVDetColMontant, false);
    header.SetSortColumn(kVUVDetColMontant, false, 0, true);
    header.CalculateColumns(1000);
    CPWindowPos pos{Rect{300, 40, 322, 1040}};
    CPWindow band(nullptr, kCPDocumentWindow, PStr("Titres").data, 0, &pos);
    {
        VUVDetailListHeaderView titles(*detail, &band, nullptr, 1, 0, 0, 1000, 20, 0);
        EXPECT_EQ(detail->GetHeaderView(), &titles);
        EXPECT_EQ(titles.GetListView(), detail->GetListView());
        band.Show();
        PlatformWindow* w = band.GetCocoaWindow();
        w->Display();
        std::string message;
        EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                        std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/mainwindow/detail-titles.png",
                                        std::string(KAMBRIO_BINARY_DIR) + "/golden-output/mainwindow/detail-titles-", {},
                                        message))
            << message;
    }
    EXPECT_EQ(detail->GetHeaderView(), nullptr);

    // In the window, above the list: it moves up with the list when the totals bar hides.
    CPWindow* window = detail->GetWindow();
    auto* titles = new VUVDetailListHeaderView(*detail, window, nullptr, 5, 0, 35, 600, 20, 0);
    auto* top = new VUVDetailTopView(*detail, window, nullptr, 6, 0, 0, 600, 10, 0);
    EXPECT_EQ(detail->GetTopView(), top);
    short h = 0, before = 0, after = 0, topBefore = 0, topAfter = 0;
    titles->GetPosition(&h, &before);
    top->GetPosition(&h, &topBefore);
    detail->SetShowTotaux(false);
    titles->GetPosition(&h, &after);
    top->GetPosition(&h, &topAfter);
    EXPECT_EQ(after, before - 34);
    EXPECT_EQ(topAfter, topBefore - 34);
    detail->SetShowTotaux(true);
    titles->GetPosition(&h, &after);
    EXPECT_EQ(after, before);
    // Deleted with the window.
    delete detail;
    detail = nullptr;
}

TEST_F(DetailWindow, ProgramFilesAreKnownAsSuch) {
    folder.Write("script.sh", "#!/bin/sh\n");
    chmod(folder.Path("script.sh").c_str(), 0755);
    folder.Write("lanceur.DESKTOP", "[Desktop Entry]\n");
    folder.Write("releve.pdf", "%PDF-1.4\n");
    EXPECT_TRUE(CPIsProgramFile(folder.Spec("script.sh")));
    EXPECT_TRUE(CPIsProgramFile(folder.Spec("lanceur.DESKTOP")));
    EXPECT_FALSE(CPIsProgramFile(folder.Spec("releve.pdf")));
    EXPECT_FALSE(CPOpenDocumentFile(folder.Spec("absent.pdf")));
}

TEST_F(DetailWindow, ExportedLinesReadBackAsTheListShowsThem) {
    ASSERT_NE(Open(), nullptr);
    folder.Write("ancien.txt", "ancien contenu");
    Select({0, 3});
    ui.saveFileAnswers.push_back(folder.Spec("ancien.txt"));
    EXPECT_TRUE(detail->ExecuteCommand(501));
    const std::string text = Slurp(folder.Spec("ancien.txt"));
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find('\r', start)) != std::string::npos; start = at + 1)
        lines.push_back(text.substr(start, at - start));
    ASSERT_EQ(lines.size(), 2u) << text;
    EXPECT_NE(lines[0].find("/03/"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\t-700,00"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("500,00"), std::string::npos) << lines[1];
    EXPECT_EQ(text.find("ancien"), std::string::npos);
}

TEST_F(DetailWindow, APrintedWindowCarriesItsTitleTotalsAndLines) {
    for (int n = 0; n < 80; ++n) Add(*euros, MakeOp(-1, kOpPointe, Day(1 + n % 28, 5), 1));
    ASSERT_NE(Open(), nullptr);
    auto* positions = dynamic_cast<VUVWindowPosSet*>(euros->GetWindowPos());
    ASSERT_NE(positions, nullptr);
    CPPrintFormat format;
    auto* preview = detail->MakePrintPreview(*detail, format);
    ASSERT_NE(preview, nullptr);
    preview->IPrintPreview(nullptr, nullptr, true);
    const short pages = preview->GetNbOfPages();
    ASSERT_GE(pages, 2);
    TempFolder out;
    out.Write("detail.pdf", std::string(preview->PdfData().begin(), preview->PdfData().end()));
    const std::string first = PdfText(out.Path("detail.pdf"), 1);
    Str255 title;
    detail->GetName(title);
    EXPECT_NE(first.find(std::string(reinterpret_cast<char*>(title + 1), 5)), std::string::npos) << first;
    // The totals on the first page only: reconciled -830, committed 1 500.
    EXPECT_NE(first.find("-830,00"), std::string::npos) << first;
    EXPECT_NE(first.find("500,00"), std::string::npos) << first;
    EXPECT_NE(first.find("Page 1 sur"), std::string::npos) << first;
    const std::string second = PdfText(out.Path("detail.pdf"), 2);
    EXPECT_EQ(second.find("-830,00"), std::string::npos) << second;
    // Amounts too wide for the page's narrow column (here the running balance) are cut with an
    // ellipsis after their first digits.
    bool cutAmount = false;
    for (size_t at = second.find("\u2026"); at != std::string::npos && !cutAmount; at = second.find("\u2026", at + 1))
        cutAmount = at > 0 && std::isdigit(static_cast<unsigned char>(second[at - 1]));
    EXPECT_TRUE(cutAmount) << second;
}

} // namespace
