// The module table view: display settings kept in the document under the table's id,
// one cell-menu item per value line opening that line's detail, charts that close with
// their table, the cells cursor, and the three values of the application's buffer.
#include "mainwindow/VUVTableView.h"

#include "mainwindow/VUVMainWindowTableView.h"

#include "graphics/CPGraphicEnv.h"
#include "platform/MacRoman.h"
#include "records/VUVCompteDisplaySets.h"
#include "tests/support/CompteTable.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/OpenedCompte.h"
#include "tests/support/TestStrings.h"
#include "ui/CPMenu.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace compte_table;

struct Supervisor : CPPlateformWindowOwnerSupervisor {};

// A grid whose framework puts nothing in a cell's menu.
class BareTableView : public VUVTableView {
public:
    using VUVTableView::VUVTableView;
    short GetNbOfLines() override { return 0; }
};

// Cells of one value only.
class OneLineBuffer : public CPTableBuffer {
public:
    OneLineBuffer() : CPTableBuffer(sizeof(double)) { SetDefaultItem(&fZero); }
    short GetNbOfLines() override { return 1; }

private:
    double fZero = 0;
};

class TableView : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        courant.Open();
        AddAmounts(*courant, {2150.0, -780.0, -64.35});
        CPWindowPos pos{Rect{40, 40, 340, 540}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, PStr("Tableau").data, 0, &pos);
        window->Show();
    }
    void TearDown() override {
        // Detail windows opened by the tests.
        for (PlatformWindow* w : std::vector<PlatformWindow*>(PlatformWindowServer::Shared().Windows()))
            if (w->Title() != "Tableau") w->PerformClose();
        view.reset();
        window.reset();
        HeadlessFixture::TearDown();
    }
    template <class View = VUVTableView>
    View& Open(CompteTable& shown) {
        auto* made = new View(module, shown, infos, kInfosID, positions, pageSetups, shown.corner, shown.columns,
                              shown.rows, window.get(), nullptr, 1, 0, 0, 500, 300, 0);
        view.reset(made);
        made->ITableView();
        return *made;
    }
    std::string Item(CPMenu& menu, short item) {
        unsigned char name[256] = {0};
        menu.GetItem(item, name);
        return PlatformMacRomanToUTF8(Text(name));
    }

    static constexpr short kInfosID = 5;
    OpenedCompte courant{"Compte courant"};
    CompteTable table{{courant.get()}};
    Supervisor supervisor;
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    VUVWindowPosSet positions{store};
    VUVPageSetupSet pageSetups{store};
    VUVTableView::DisplayInfosSet infos{store, CPFourCC("tdsp")};
    TableModule module{supervisor, &positions, &pageSetups};
    std::unique_ptr<CPWindow> window;
    std::unique_ptr<VUVTableView> view;
};

} // namespace

TEST_F(TableView, MissingSettingsGiveTheDefaultsAndARecordIsWrittenWhenTheViewGoes) {
    VUVTableView& grid = Open(table);
    CPTableDisplayInfos shown, defaults;
    grid.GetDisplayInfos(&shown);
    EXPECT_EQ(shown, defaults);
    EXPECT_FALSE(infos.ResourceExists(kInfosID));

    grid.SetCellWidth(0, 133);
    view.reset();
    ASSERT_TRUE(infos.ResourceExists(kInfosID));
    // Stored in the document's byte order: the width reads back big-endian.
    uint8_t stored[CPTableDisplayInfos::kStoredSize] = {};
    CPDataEncoding encoding;
    infos.GetResource(kInfosID, encoding, stored, sizeof stored);
    EXPECT_EQ(stored[4] * 256 + stored[5], 133);

    // The next view of the same table finds it.
    EXPECT_EQ(Open(table).GetCellWidth(), 133);
}

TEST_F(TableView, ADamagedSettingsRecordGivesTheDefaults) {
    const uint8_t shortRecord[6] = {0, 1, 0, 2, 0, 3};
    unsigned char empty[256] = {0};
    short position = 0;
    infos.AddResource(kInfosID, CPMacPowerPCEncoding(), empty, shortRecord, sizeof shortRecord, &position);
    CPTableDisplayInfos shown, defaults;
    Open(table).GetDisplayInfos(&shown);
    EXPECT_EQ(shown, defaults);
}

TEST_F(TableView, ACellMenuHasOneItemPerValueLineAfterTheFrameworksItems) {
    VUVTableView& grid = Open(table);
    CPMenu menu(false);
    // The framework's copy and export items of the one line shown, then a separator.
    const short last = grid.AddMenuItems(CPCell{2, 1}, menu);
    ASSERT_EQ(grid.GetBaseMenuItems(), 3);
    EXPECT_EQ(last, 7);
    EXPECT_EQ(menu.GetNbOfItems(), 7);
    EXPECT_EQ(Item(menu, 4), "-");
    EXPECT_EQ(Item(menu, 5), "Détail de Montant");
    EXPECT_EQ(Item(menu, 7), "Détail de Plus grand");
    struct Case {
        short item;
        short line;
    };
    for (const Case& c : {Case{5, 1}, Case{7, 3}}) {
        SCOPED_TRACE(c.item);
        const int opened = table.opened;
        grid.HandleMenuItem(CPCell{2, 1}, true, menu, 0, c.item);
        EXPECT_EQ(table.opened, opened + 1);
        EXPECT_EQ(table.lastLine, c.line);
    }
    // A framework item stays the framework's: no detail.
    const int opened = table.opened;
    grid.HandleMenuItem(CPCell{2, 1}, false, menu, 0, 5);
    EXPECT_EQ(table.opened, opened);
}

TEST_F(TableView, WithoutFrameworkItemsTheLineItemsComeFirstAndTheFirstOpensLineOne) {
    BareTableView& grid = Open<BareTableView>(table);
    CPMenu menu(false);
    EXPECT_EQ(grid.AddMenuItems(CPCell{1, 1}, menu), 3);
    EXPECT_EQ(Item(menu, 1), "Détail de Montant");
    grid.HandleMenuItem(CPCell{1, 1}, true, menu, 0, 1);
    EXPECT_EQ(table.lastLine, 1);
    // The detail of the account's income opened in a window of its own, loaded.
    size_t others = 0;
    for (PlatformWindow* w : PlatformWindowServer::Shared().Windows())
        if (w->Title() != "Tableau" && w->IsVisible()) ++others;
    EXPECT_EQ(others, 1u);
}

TEST_F(TableView, ATableWithOneValueLineAddsOneItem) {
    OneLineBuffer one;
    CompteTable single{{courant.get()}};
    single.UseBuffer(&one);
    BareTableView& grid = Open<BareTableView>(single);
    CPMenu menu(false);
    EXPECT_EQ(grid.AddMenuItems(CPCell{1, 1}, menu), 1);
    EXPECT_EQ(menu.GetNbOfItems(), 1);
}

TEST_F(TableView, AChartOfTheSelectionOpensInItsOwnWindowAndClosesWithTheTable) {
    VUVTableView& grid = Open(table);
    grid.GetSelection()->SelectRow(1, 0);
    ASSERT_TRUE(grid.DoCommand(kCPTableViewRowCommand));
    PlatformWindow* chart = PlatformWindowServer::Shared().FindByTitle("Graphique de Compte courant (Tableau)");
    ASSERT_NE(chart, nullptr);
    const uint32_t id = chart->Id();
    view.reset();
    EXPECT_EQ(PlatformWindowServer::Shared().FindById(id), nullptr);
}

TEST_F(TableView, ReturnOpensWhatADoubleClickOpens) {
    VUVTableView& grid = Open(table);
    EXPECT_FALSE(grid.HandleKeyDown(13, 0));
    grid.GetSelection()->SelectCell(1, 1, 0);
    EXPECT_TRUE(grid.HandleKeyDown(13, 0));
    EXPECT_EQ(table.opened, 1);
    grid.GetSelection()->SelectColumn(2, 0);
    EXPECT_TRUE(grid.HandleKeyDown(3, 0));
    EXPECT_NE(PlatformWindowServer::Shared().FindByTitle("Graphique de Dépenses (Tableau)"), nullptr);
}

TEST_F(TableView, AMainWindowTableWithoutCellViewerOpensWindowsAsAModuleTableDoes) {
    VUVMainWindowTableView& grid = Open<VUVMainWindowTableView>(table);
    grid.GetSelection()->SelectCell(2, 1, 0);
    ASSERT_TRUE(grid.DoCommand(kVUVViewCellCommand));
    EXPECT_EQ(table.opened, 1);
    EXPECT_NE(PlatformWindowServer::Shared().FindByTitle("Compte courant : Opérations (dépenses,TVA comprise)"),
              nullptr);
}

TEST_F(TableView, TheCellsShowTheCellsCursor) {
    VUVTableView& grid = Open(table);
    Rect valid{0, 0, 0, 0}, frame{0, 0, 0, 0};
    ASSERT_NE(grid.GetCellsView(), nullptr);
    EXPECT_TRUE(grid.GetCellsView()->UpdateCursor(Point{5, 5}, &valid));
    grid.GetCellsView()->GetFrame(&frame);
    EXPECT_EQ(valid.right - valid.left, frame.right - frame.left);
    ASSERT_FALSE(backend->CursorRequests().empty());
    EXPECT_EQ(backend->CursorRequests().back(), kVUVTableCellsCursor);
}

TEST(VUVTableBuffer, HoldsThreeValuesACellAndNothingBeyond) {
    VUVTableBuffer buffer;
    double item[3] = {0, 0, 0};
    for (short line = 1; line <= 3; ++line) buffer.ValueToItem(item, line, line * 1.5);
    buffer.ValueToItem(item, 4, 99);
    EXPECT_EQ(buffer.GetNbOfLines(), 3);
    for (short line : {short(0), short(1), short(3), short(4)}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(buffer.ItemToValue(item, line), line >= 1 && line <= 3 ? line * 1.5 : 0);
    }
}
