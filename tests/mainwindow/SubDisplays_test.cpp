// A table display of the main window: a cell's operations or a row's or column's chart
// fill the sub-view under the table, or open in windows of their own that close with
// the document that opened them; the chart-kind strip, the sub-view's menus and the
// prompt when nothing is chosen.
#include "tests/app/ContainerTestSupport.h"

#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "mainwindow/VUVMainWindowTableView.h"
#include "platform/System.h"
#include "platform/kit/PlatformControl.h"
#include "records/VUVCompteDisplaySets.h"
#include "tests/support/CompteTable.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/OpenedCompte.h"
#include "tests/support/TestStrings.h"
#include "ui/CPControl.h"
#include "ui/CPGraphView.h"
#include "ui/CPMenuBar.h"
#include "ui/CPSimplePanes.h"
#include "ui/CPTableSelection.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace compte_table;

constexpr short kTableDisplay = 9700;

// What the table's windows close with: the document that opened them.
struct Document : CPLifeControler {};

class TableWindow : public VUVMainWindow {
public:
    // The sets outlive the window: its display writes its settings as it goes.
    struct Sets {
        VUVTableView::DisplayInfosSet& infos;
        VUVWindowPosSet& positions;
        VUVPageSetupSet& pageSetups;
    };
    TableWindow(VUV3Container& container, CPPlateformWindowOwnerSupervisor& supervisor, CompteTable& table,
                TableModule& module, CPLifeControler* controler, Sets sets)
        : VUVMainWindow(container, supervisor), table(table), module(module), controler(controler), sets(sets) {}
    CompteTable& table;
    TableModule& module;
    CPLifeControler* controler;
    Sets sets;

protected:
    VUVMainWindowDisplay* MakeDisplay(short id, CPContainerView* area) override {
        if (id != kTableDisplay) return VUVMainWindow::MakeDisplay(id, area);
        return new CompteTableDisplay(this, GetSelectedDocumentItem(), id, area, module, controler, table,
                                      sets.infos, sets.positions, sets.pageSetups);
    }
};

class SubDisplays : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        courant.Open();
        AddAmounts(*courant, {2150.0, -780.0, -64.35});
        module = std::make_unique<TableModule>(*app, nullptr, nullptr);
    }
    void TearDown() override {
        window.reset();
        document.reset();
        for (PlatformWindow* w : std::vector<PlatformWindow*>(PlatformWindowServer::Shared().Windows()))
            if (!w->Title().starts_with("Kambrio")) w->PerformClose();
        module.reset();
        HeadlessContainerFixture::TearDown();
    }
    CompteTableDisplay& Open(CPLifeControler* controler) {
        window = std::make_unique<TableWindow>(*app, *app, table, *module, controler,
                                               TableWindow::Sets{infos, positions, pageSetups});
        window->SetContext();
        window->SelectDisplay(kTableDisplay, false);
        auto* display = dynamic_cast<CompteTableDisplay*>(window->GetDisplay());
        EXPECT_NE(display, nullptr);
        return *display;
    }
    static std::set<std::string> Windows() {
        std::set<std::string> titles;
        for (PlatformWindow* w : PlatformWindowServer::Shared().Windows())
            if (w->IsVisible() && !w->Title().starts_with("Kambrio")) titles.insert(w->Title());
        return titles;
    }
    static bool InMenuBar(short id) {
        int32_t menu = 0;
        return CPMenuBar().GetMenuByID(id, &menu);
    }

    OpenedCompte courant{"Compte courant"};
    CompteTable table{{courant.get()}};
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    VUVTableView::DisplayInfosSet infos{store, CPFourCC("tdsp")};
    VUVWindowPosSet positions{store};
    VUVPageSetupSet pageSetups{store};
    std::unique_ptr<TableModule> module;
    std::unique_ptr<Document> document = std::make_unique<Document>();
    std::unique_ptr<TableWindow> window;
};

} // namespace

TEST_F(SubDisplays, TheSubViewFollowsTheCellOrTitleChosenAndOpensNoWindow) {
    CompteTableDisplay& display = Open(document.get());
    VUVMainWindowTableView* grid = display.GetTableView();
    ASSERT_NE(grid, nullptr);
    // Nothing chosen yet: the prompt.
    auto* prompt = dynamic_cast<VUVMainWindowMessageSubDisplay*>(display.GetSubDisplay());
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(display.IsSubViewVisible());

    // The expenses of the current account: two lines under the table.
    grid->GetSelection()->SelectCell(2, 1, 0);
    ASSERT_TRUE(display.DoCommand(kVUVViewCellCommand));
    auto* detail = dynamic_cast<VUVMainWindowDetailSubDisplay*>(display.GetSubDisplay());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(display.GetSubViewID(), 1);
    EXPECT_EQ(detail->GetNbOfItems(), 2);
    EXPECT_EQ(detail->GetWindow(), window->GetWindow());
    EXPECT_TRUE(InMenuBar(kVUVDetailSubViewMenuID));
    // Commands reach the detail first, but closing is not the detail's to do.
    bool enabled = true, checked = false;
    EXPECT_TRUE(display.GetCommandState(kVUVNewDetailCommand, &enabled, &checked));
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(detail->DoCommand(kCPCloseCommand));
    EXPECT_EQ(display.GetSubDisplay(), detail);

    // The chart of the account's row, with its kinds.
    grid->GetSelection()->SelectRow(1, 0);
    ASSERT_TRUE(display.DoCommand(kVUVViewRowCommand));
    auto* chart = dynamic_cast<VUVMainWindowGraphSubDisplay*>(display.GetSubDisplay());
    ASSERT_NE(chart, nullptr);
    EXPECT_FALSE(InMenuBar(kVUVDetailSubViewMenuID));
    EXPECT_TRUE(InMenuBar(kVUVGraphMenuID));
    ASSERT_NE(chart->GetKindControl(), nullptr);
    EXPECT_EQ(chart->GetKindControl()->GetNbOfSegments(), 6);
    EXPECT_EQ(chart->GetKindControl()->GetSelectedSegment(), chart->GetGraphView()->GetGraphicType() + 1);
    EXPECT_EQ(chart->GetGraphContainer()->GetHeight() + 34, display.GetSubViewContainer()->GetHeight());
    EXPECT_EQ(Windows(), std::set<std::string>{});

    // A kind chosen from the menu moves the strip; one outside the six selects none.
    chart->GetGraphView()->SetGraphicType(1);
    EXPECT_EQ(chart->GetKindControl()->GetSelectedSegment(), 2);
    chart->GetGraphView()->SetGraphicType(9);
    EXPECT_EQ(chart->GetKindControl()->GetSelectedSegment(), 0);
    chart->GetGraphView()->SetGraphicType(4);
    EXPECT_FALSE(chart->GetCommandState(kCPCloseCommand, &enabled, &checked));
    EXPECT_FALSE(chart->DoCommand(kCPCloseCommand));

    // A row chosen does not fit the column command: the sub-view is left empty.
    ASSERT_TRUE(display.DoCommand(kVUVViewColumnCommand));
    EXPECT_FALSE(display.HasSubView());
    EXPECT_FALSE(InMenuBar(kVUVGraphMenuID));
}

TEST_F(SubDisplays, TheSameClickOpensAWindowWhenAWindowIsAskedFor) {
    CompteTableDisplay& display = Open(document.get());
    VUVMainWindowTableView* grid = display.GetTableView();
    grid->GetSelection()->SelectCell(2, 1, 0);
    ASSERT_TRUE(grid->DoCommand(kCPTableViewCellCommand));
    EXPECT_EQ(Windows().size(), 1u);
    // The sub-view still asks for a click.
    EXPECT_NE(dynamic_cast<VUVMainWindowMessageSubDisplay*>(display.GetSubDisplay()), nullptr);
    grid->GetSelection()->SelectRow(1, 0);
    ASSERT_TRUE(grid->DoCommand(kCPTableViewRowCommand));
    EXPECT_EQ(Windows().size(), 2u);
    EXPECT_TRUE(Windows().count("Graphique de Compte courant (Kambrio)")) << *Windows().begin();
}

TEST_F(SubDisplays, WindowsCloseWithTheirDocument) {
    CompteTableDisplay& display = Open(document.get());
    VUVMainWindowTableView* grid = display.GetTableView();
    grid->GetSelection()->SelectCell(1, 1, 0);
    grid->DoCommand(kCPTableViewCellCommand);
    grid->GetSelection()->SelectColumn(1, 0);
    grid->DoCommand(kCPTableViewColumnCommand);
    ASSERT_EQ(Windows().size(), 2u);
    document.reset();
    EXPECT_EQ(Windows().size(), 0u);
}

TEST_F(SubDisplays, WithoutADocumentADetailOutlivesTheDisplayAndAChartClosesWithItsTable) {
    CompteTableDisplay& display = Open(nullptr);
    VUVMainWindowTableView* grid = display.GetTableView();
    grid->GetSelection()->SelectCell(1, 1, 0);
    grid->DoCommand(kCPTableViewCellCommand);
    const std::set<std::string> detail = Windows();
    ASSERT_EQ(detail.size(), 1u);
    grid->GetSelection()->SelectRow(1, 0);
    grid->DoCommand(kCPTableViewRowCommand);
    ASSERT_EQ(Windows().size(), 2u);
    window->SelectDisplay(1, false);
    EXPECT_EQ(Windows(), detail);
}

TEST_F(SubDisplays, ALineOfAnAccountOutsideTheGroupChangesNothing) {
    CompteTableDisplay& display = Open(document.get());
    display.GetTableView()->GetSelection()->SelectCell(2, 1, 0);
    display.DoCommand(kVUVViewCellCommand);
    auto* detail = dynamic_cast<VUVMainWindowDetailSubDisplay*>(display.GetSubDisplay());
    ASSERT_NE(detail, nullptr);
    const short item = window->GetSelectedDocumentItem();
    detail->DoUserShowLine(*courant, 3);
    PlatformEventPump::Shared().AdvanceTo(backend->Ticks() + 12, PlatformRunLoopMode::Default);
    EXPECT_EQ(window->GetDisplay(), &display);
    EXPECT_EQ(window->GetSelectedDocumentItem(), item);
}

TEST_F(SubDisplays, ALineOfAGroupAccountWithoutItsRegisterShowsTheAccountsRegisterDisplayAndBeeps) {
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    VUVUserCompteServices* made = nullptr;
    ASSERT_TRUE(app->CreateCompte(dir.Spec("Courant"), &made));
    auto* compte = dynamic_cast<VUVCompte*>(made);
    ASSERT_NE(compte, nullptr);
    ASSERT_EQ(VUVGetUserPreferences()->AddCompte(dir.Spec("Courant")), 1);
    CompteTableDisplay& display = Open(document.get());
    display.GetTableView()->GetSelection()->SelectCell(2, 1, 0);
    display.DoCommand(kVUVViewCellCommand);
    auto* detail = dynamic_cast<VUVMainWindowDetailSubDisplay*>(display.GetSubDisplay());
    ASSERT_NE(detail, nullptr);
    const uint32_t beeps = PlatformBeepCount();
    detail->DoUserShowLine(*compte, 1);
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    // The switch waits for the next idle tick: the list clicked is not deleted under its click.
    EXPECT_EQ(window->GetDisplay(), &display);
    PlatformEventPump::Shared().AdvanceTo(backend->Ticks() + 12, PlatformRunLoopMode::Default);
    EXPECT_EQ(window->GetSelectedDocumentItem(), 1001);
    EXPECT_EQ(window->GetSelectedDisplayItem(), kVUVRegisterDisplayID);
}

TEST_F(SubDisplays, MessagesShrinkWithTheViewButNotBelow14AndTheButtonSitsInTheMiddle) {
    CompteTableDisplay& display = Open(document.get());
    auto* prompt = dynamic_cast<VUVMainWindowMessageSubDisplay*>(display.GetSubDisplay());
    ASSERT_NE(prompt, nullptr);
    CPMessageView* view = prompt->GetMessageView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetWidth(), display.GetSubViewContainer()->GetWidth());
    struct Case {
        short width, size;
    };
    for (const Case& c : {Case{2048, 30}, Case{1024, 30}, Case{512, 15}, Case{300, 14}}) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(view->TextSizeFor(c.width), c.size);
    }

    CPContainerView area(window->GetWindow(), display.GetSubViewContainer(), 9, 0, 0, 600, 200, 0);
    Document handler;
    VUVMainWindowMessageWithButtonSubDisplay withButton(window.get(), 0, 0, &area, Pascal("Aucun compte").b,
                                                       Pascal("Ouvrir").b, nullptr, nullptr, 2003, 40, 30, 1024);
    Rect frame{0, 0, 0, 0};
    withButton.GetButton()->GetPosition(&frame);
    EXPECT_EQ(frame.left, (600 - 240) / 2);
    EXPECT_EQ(frame.top, (200 - 26) / 2 + 40);
    EXPECT_EQ(withButton.GetButton()->GetPlatformButton()->BezelStyle(), PlatformBezelStyle::TexturedRounded);
}

TEST_F(SubDisplays, AMainWindowGoingWithItsChartInFrontIsNotLeftTheFrontMainWindow) {
    CompteTableDisplay& display = Open(nullptr);
    window->GetWindow()->Show();
    display.GetTableView()->GetSelection()->SelectRow(1, 0);
    ASSERT_TRUE(display.GetTableView()->DoCommand(kCPTableViewRowCommand));
    ASSERT_EQ(Windows().size(), 1u);
    // The chart goes with the window's display: the window behind it, going too, hears
    // nothing of the front on its way.
    window.reset();
    EXPECT_EQ(VUVMainWindow::GetFrontMainWindow(), nullptr);
    EXPECT_EQ(Windows().size(), 0u);
    EXPECT_FALSE(InMenuBar(kVUVGraphMenuID));
}
