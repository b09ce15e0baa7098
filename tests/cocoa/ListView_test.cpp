#include "cocoa/CocoaListViewController.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TestStrings.h"
#include "ui/CPListView.h"
#include "platform/System.h"
#include "core/CPFieldStream.h"
#include "core/CPStream.h"
#include "graphics/CPPrintable.h"
#include "graphics/CPQuartzGraphicEnv.h"
#include "platform/event/PlatformKeys.h"
#include "platform/kit/PlatformMenu.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Header : public CPListHeader {
public:
    Header() {
        AddColumn(10, true, 100, 40, 200, PStr("Date").data, 0);
        AddColumn(20, true, 150, 40, 300, PStr("Libellé").data, 0);
        AddColumn(30, true, 100, 40, 200, PStr("Montant").data, 0x0100);
    }
    bool GetSortColumn(short* p, bool* pa, short* s, bool* sa) override {
        if (!fSorted) return false;
        *p = fPrimary;
        *pa = fAscending;
        *s = 0;
        *sa = true;
        return true;
    }
    void SetSortColumn(short p, bool pa, short s, bool sa) override {
        fSorted = true;
        fPrimary = p;
        fAscending = pa;
        CPListHeader::SetSortColumn(p, pa, s, sa);
    }
    bool LongClick(CPPane* pane, CPGraphicEnv* env, short position, Point where) override {
        longClicks += std::to_string(position) + "@" + std::to_string(where.h) + (pane && env ? "" : "?") + "; ";
        return true;
    }
    std::string longClicks;
    bool fSorted = false;
    short fPrimary = 0;
    bool fAscending = true;
};

// A list of operations that records what the table asks of it.
class Lines : public CPListWithHeaderView {
public:
    Lines(CPWindow* w, Header* h) : CPListWithHeaderView(w, nullptr, 1, 0, 0, 360, 200, 0, h), header(h) {}
    CPListHeader* GetHeader() override { return header; }
    void BeforeDrawingLine(short line) override { log += "before " + std::to_string(line) + "; "; }
    void DrawLineBackGround(CPGraphicEnv*, short line, Rect r, bool) override {
        log += "back " + std::to_string(line) + " " + std::to_string(r.top) + "," + std::to_string(r.left) + "; ";
    }
    void DrawLineItem(CPGraphicEnv*, short line, short id, Rect r, uint16_t, bool selected) override {
        log += "item " + std::to_string(line) + ":" + std::to_string(id) + "@" + std::to_string(r.left) + (selected ? "*" : "") + "; ";
        if (throwInItem) throw 1;
    }
    bool ClickInLine(short line, Point where, bool twice, short modifiers) override {
        log += std::string("click ") + std::to_string(line) + (twice ? " double" : "") + " m=" + std::to_string(modifiers) +
               " h=" + std::to_string(where.h) + "; ";
        return clickAnswer;
    }
    void LongClickInLine(short line, Point where) override {
        log += "long " + std::to_string(line) + "; ";
        clickedAt.push_back(where);
        Point place{};
        GetContextMenuPlace(&place);
        menuPlaces.push_back(place);
    }
    bool HandleKeyDown(unsigned char c, short m) override {
        if (c == 8) {
            log += "delete; ";
            return true;
        }
        return CPListWithHeaderView::HandleKeyDown(c, m);
    }
    void GetLineString(short line, short id, unsigned char* text) override {
        if (id == 20 && line == 2) throw 7;
        const std::string t = std::to_string(line) + "." + std::to_string(id);
        text[0] = uint8_t(t.size());
        std::copy(t.begin(), t.end(), text + 1);
    }
    void DrawLine(CPGraphicEnv* env, short line, Rect r, bool selected) override {
        printed += std::to_string(line) + "@" + std::to_string(r.top) + " ";
        CPListWithHeaderView::DrawLine(env, line, r, selected);
    }
    bool UpdateCursor(Point where, Rect* valid) override {
        ++cursorAsks;
        *valid = Rect{0, 0, 100, 100};
        PlatformWindowServer::Shared().SetCursor(where.h < 100 ? 3 : 0);
        return true;
    }
    bool GetHelp(Point where, unsigned char* text, Rect* r) override {
        if (where.v < 24 || where.v >= 44) return false;
        *r = Rect{24, 0, 44, 360};
        const std::string t = "Aide ligne";
        text[0] = uint8_t(t.size());
        std::copy(t.begin(), t.end(), text + 1);
        return true;
    }
    void MoveLine(short from, short to) override { log += "move " + std::to_string(from) + ">" + std::to_string(to) + "; "; }
    void SelectionChanged() override {
        log += "changed; ";
        CPListWithHeaderView::SelectionChanged();
    }

    Header* header;
    std::string log;
    std::vector<Point> clickedAt, menuPlaces;
    std::string printed;
    int cursorAsks = 0;
    bool clickAnswer = true;
    bool throwInItem = false;
};

class ListView : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
        header = std::make_unique<Header>();
        list = std::make_unique<Lines>(window.get(), header.get());
        platform = window->GetCocoaWindow();
        platform->SetFrame(PlatformMakeRect(0, 0, 360, 200));
        list->GetCocoaView()->SetFrame(PlatformMakeRect(0, 0, 360, 200));
        platform->OrderFront();
        list->SetLineHeight(18);
        list->SetNbOfLines(10);
        header->ColumnsChanged();
        table = list->GetListController()->tableView();
        list->log.clear();
    }
    void TearDown() override {
        list.reset();
        header.reset();
        window.reset();
        HeadlessFixture::TearDown();
    }
    // Row r lies at y = 24 + 20 r in the window (18 + spacing 2).
    void Send(PlatformEventKind kind, int row, int16_t clicks = 1, uint16_t mods = 0, float x = 30) {
        PlatformEvent e = Mouse(kind, platform->Id(), x, 24 + 20 * float(row) + 5, clicks, mods);
        e.global = {platform->Frame().origin.x + e.where.x, platform->Frame().origin.y + e.where.y};
        PlatformWindowServer::Shared().Route(e);
    }
    void Click(int row, uint16_t mods = 0) {
        Send(PlatformEventKind::MouseDown, row, 1, mods);
        Send(PlatformEventKind::MouseUp, row, 1, mods);
    }

    std::unique_ptr<CPWindow> window;
    std::unique_ptr<Header> header;
    std::unique_ptr<Lines> list;
    PlatformWindow* platform = nullptr;
    CocoaNSTableView* table = nullptr;
};

TEST(ListHeader, DistributesTheWidthAmongVisibleColumns) {
    Header h;
    h.CalculateColumns(401);
    // Shared columns keep their wanted widths; the filling one takes the rest.
    std::vector<short> widths;
    for (const CPListHeaderItem& c : h.GetColumns()) widths.push_back(c.width);
    EXPECT_EQ(widths, (std::vector<short>{100, 150, 150}));
    EXPECT_EQ(h.OffsetColumn(99), 1);
    EXPECT_EQ(h.OffsetColumn(100), 2);
    EXPECT_EQ(h.OffsetColumn(1000), 4);
    EXPECT_EQ(h.IdToColumn(30), 3);
    EXPECT_EQ(h.IdToColumn(99), 0);
    // Too narrow for the minimums: the last column goes.
    h.CalculateColumns(100);
    EXPECT_FALSE(h.GetColumns()[2].visible);
}

TEST(ListTitles, ShortFormsFollowTheAutoTruncationRules) {
    const struct {
        const char* stored;
        bool truncate;
        const char* shown;
    } cases[] = {
        {"Montant [EUR]", true, "EUR"},
        {"Montant [EUR]", false, "Montant [EUR]"},
        {"Solde (calculé)", true, "Solde"},
        {"Débit (x) [D]", true, "D"},  // the bracket rule wins
        {"Libellé", true, "Libellé"},
    };
    for (const auto& c : cases) {
        unsigned char p[256];
        stringToPString(c.stored, p);
        EXPECT_EQ(CocoaListViewController::DisplayedTitle(p, c.truncate), c.shown) << c.stored;
    }
}

TEST_F(ListView, RowsDrawCellByCellWithOneRowStep) {
    ASSERT_EQ(table->NumberOfColumns(), 3);
    // Column widths are the header's less the spacing.
    EXPECT_EQ(table->TableColumns()[0].width, 97);
    list->SelectOneLine(1);
    list->log.clear();
    platform->Display();
    const std::string& log = list->log;
    EXPECT_NE(log.find("before 1; back 1 0,0; item 1:10@1; item 1:20@101; item 1:30@251; before 2"), std::string::npos) << log;
    EXPECT_NE(log.find("item 2:10@1*"), std::string::npos) << log;
    EXPECT_EQ(log.find("before 11"), std::string::npos);
    // Redrawing the row drawn last skips its row step; a refresh brings it back.
    size_t before = 0;
    for (size_t at = 0; (at = log.find("before ", at)) != std::string::npos; ++at) ++before;
    EXPECT_EQ(before, 9u);  // 176 pixels show rows 0 to 8
    // A cell that throws does not stop the others.
    list->throwInItem = true;
    list->log.clear();
    list->GetListController()->refresh();
    EXPECT_NO_THROW(platform->Display());
    EXPECT_NE(list->log.find("item 9:30"), std::string::npos);
}

TEST_F(ListView, ClicksReachThePaneAsTheListNumbersThem) {
    Click(2);
    EXPECT_EQ(list->log, "changed; click 2 m=0 h=30; ");
    list->log.clear();
    // On the selected row the pane answers first; false keeps the table from tracking.
    list->SelectLine(5, true);
    list->clickAnswer = false;
    list->log.clear();
    Click(5);
    EXPECT_EQ(list->log, "click 5 m=0 h=30; ");
    EXPECT_EQ(table->SelectedRowIndexes().ToString(), "2,5");
    list->clickAnswer = true;
    list->log.clear();
    Click(5);
    EXPECT_EQ(list->log, "click 5 m=0 h=30; changed; ");
    list->log.clear();
    // A double click: the pane hears of it once, at the second release.
    Send(PlatformEventKind::MouseDown, 3, 1);
    Send(PlatformEventKind::MouseUp, 3, 1);
    Send(PlatformEventKind::MouseDown, 3, 2);
    Send(PlatformEventKind::MouseUp, 3, 2);
    EXPECT_EQ(list->log, "changed; click 3 m=0 h=30; click 3 double m=0 h=30; ");
    list->log.clear();
    // Control-click: the table selects, then the context click; no plain click.
    Click(7, kPlatformControlKey);
    EXPECT_EQ(list->log, "changed; long 7; ");
    list->log.clear();
    // Right click on a selected row keeps the selection.
    list->SelectLine(8, true);
    list->log.clear();
    PlatformEvent e = Mouse(PlatformEventKind::RightMouseDown, platform->Id(), 30, 24 + 20 * 7 + 5);
    PlatformWindowServer::Shared().Route(e);
    EXPECT_EQ(list->log, "long 7; ");
    EXPECT_EQ(table->SelectedRowIndexes().ToString(), "7-8");
}

TEST_F(ListView, KeysMoveTheSelectionAsTheListSays) {
    platform->MakeFirstResponder(table);
    auto key = [&](char32_t ch, uint16_t mods = 0, bool pad = true) {
        PlatformEvent e = Key(platform->Id(), ch, 0, mods);
        e.numericPad = pad;
        PlatformWindowServer::Shared().Route(e);
    };
    key(0xF701);
    EXPECT_EQ(table->SelectedRowIndexes().ToString(), "9");  // nothing selected: Down takes the last line
    key(0xF700);
    EXPECT_EQ(table->SelectedRowIndexes().ToString(), "8");
    // Shift with the arrows: one run from the anchor (the line selected last), which
    // grows and shrinks back as the keys go down and up.
    list->SetSelection({2, 5});
    key(0xF701, kPlatformShiftKey);
    EXPECT_EQ(table->SelectedRowIndexes().ToString(), "5-6");
    key(0xF701, kPlatformShiftKey);
    key(0xF700, kPlatformShiftKey);
    EXPECT_EQ(table->SelectedRowIndexes().ToString(), "5-6");
    key(0xF700, kPlatformShiftKey);
    key(0xF700, kPlatformShiftKey);
    EXPECT_EQ(table->SelectedRowIndexes().ToString(), "4-5");
    list->log.clear();
    key(0x7F, 0, false);
    EXPECT_EQ(list->log, "delete; ");
    // A page is the pane's height over the line height: 200 / 18 = 11 lines.
    list->SetNbOfLines(40);
    list->SelectOneLine(3);
    key(0xF72D);
    EXPECT_EQ(table->SelectedRowIndexes().ToString(), "14");
    key(0xF72C);
    key(0xF72C);
    EXPECT_EQ(table->SelectedRowIndexes().ToString(), "0");
    key(0xF72B);
    EXPECT_EQ(list->GetFirstVisibleLine(), (40 * 20 - 176) / 18);
}

TEST_F(ListView, MenuKeysOpenTheFirstSelectedLinesMenuUnderIt) {
    platform->MakeFirstResponder(table);
    const char32_t f10 = PlatformFindKeyName("F10")->ch, menuKey = PlatformFindKeyName("Menu")->ch;
    auto key = [&](char32_t ch, uint16_t mods = 0) {
        PlatformWindowServer::Shared().Route(Key(platform->Id(), ch, 0, mods));
    };
    list->SetNbOfLines(40);
    // Nothing selected: no menu, a beep.
    list->SelectAllLines(false);
    list->log.clear();
    const uint32_t beeps = PlatformBeepCount();
    key(f10, kPlatformShiftKey);
    EXPECT_EQ(list->log, "");
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);

    // The first selected line, off screen, comes into view and its menu opens under it;
    // the point handed over is the row's as a click at the list's left would give it.
    list->SetSelection({30, 12});
    list->log.clear();
    key(f10, kPlatformShiftKey);
    EXPECT_EQ(list->log, "long 12; ");
    EXPECT_LE(list->GetFirstVisibleLine(), 12);
    EXPECT_GE(list->GetLastVisibleLine(), 12);
    const PlatformFRect row = table->RectOfRow(12);
    ASSERT_EQ(list->clickedAt.size(), 1u);
    EXPECT_EQ(list->clickedAt[0].h, 1);
    EXPECT_EQ(list->clickedAt[0].v, int16_t(table->Frame().size.height - (row.origin.y + row.size.height / 2)));
    const PlatformFPoint bottom = list->GetCocoaView()->ConvertFromWindow(table->ConvertToWindow({0, row.MaxY()}));
    EXPECT_EQ(list->menuPlaces[0].v, int16_t(bottom.y));
    EXPECT_GT(list->menuPlaces[0].v, 24);
    EXPECT_LE(list->menuPlaces[0].v, 200);
    EXPECT_EQ(list->menuPlaces[0].h, 9);
    EXPECT_EQ(table->SelectedRowIndexes().ToString(), "12,30");

    // The Menu key alone does the same; F10 alone is the menu bar's, and other
    // modifiers leave both keys alone.
    list->log.clear();
    key(menuKey);
    key(f10);
    key(f10, kPlatformShiftKey | kPlatformCmdKey);
    key(menuKey, kPlatformOptionKey);
    EXPECT_EQ(list->log, "long 12; ");
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);

    // Once the menu is gone, a click's menu goes to the mouse again.
    Point place{}, mouse{};
    list->GetContextMenuPlace(&place);
    list->GetMousePos(&mouse);
    EXPECT_EQ(place.h, mouse.h);
    EXPECT_EQ(place.v, mouse.v);
}

TEST_F(ListView, SelectedLinesMoveAsOneBlock) {
    list->SetNbOfLines(6);
    list->SetSelection({3, 1});
    list->log.clear();
    list->SelectionMoved(short(5));
    EXPECT_EQ(list->log, "changed; changed; move 1>4; move 2>4; ");
    EXPECT_FALSE(list->HasSelectedLines());
    // Rows after the target move up to it one by one.
    list->log.clear();
    list->SelectionMoved({4, 5}, 1);
    EXPECT_EQ(list->log, "move 4>1; move 5>2; ");
}

TEST_F(ListView, ContextClicksInTheHeaderNameTheColumnUnderTheMouse) {
    // Control-click acts as a right click; "Montant" starts at 250.
    PlatformEvent e = Mouse(PlatformEventKind::MouseDown, platform->Id(), 260, 10, 1, kPlatformControlKey);
    PlatformWindowServer::Shared().Route(e);
    PlatformWindowServer::Shared().Route(Mouse(PlatformEventKind::MouseUp, platform->Id(), 260, 10));
    e = Mouse(PlatformEventKind::RightMouseDown, platform->Id(), 20, 10);
    PlatformWindowServer::Shared().Route(e);
    EXPECT_EQ(header->longClicks, "3@260; 1@20; ");
}

TEST_F(ListView, RebuildingColumnsKeepsSelectionAndScrollQuietly) {
    list->SetNbOfLines(100);
    list->SetSelection({3, 40});
    list->ScrollTo(30);
    const float scrolled = list->GetListController()->scrollView()->ContentView()->Bounds().origin.y;
    list->log.clear();
    header->MoveColumn(3, 1);
    EXPECT_EQ(list->log, "");
    EXPECT_EQ(table->TableColumns()[0].identifier, "30");
    EXPECT_EQ(table->SelectedRowIndexes().ToString(), "3,40");
    EXPECT_EQ(list->GetListController()->scrollView()->ContentView()->Bounds().origin.y, scrolled);
    EXPECT_EQ(list->GetFirstVisibleLine(), 30);
}

TEST_F(ListView, HeaderClicksSortAndMovesReachTheHeader) {
    // A click on "Libellé" (x 100 to 250) sorts by its id.
    PlatformEvent e = Mouse(PlatformEventKind::MouseDown, platform->Id(), 150, 10);
    PlatformWindowServer::Shared().Route(e);
    e.kind = PlatformEventKind::MouseUp;
    PlatformWindowServer::Shared().Route(e);
    EXPECT_EQ(header->fPrimary, 20);
    EXPECT_TRUE(header->fAscending);
    ASSERT_EQ(table->SortDescriptors().size(), 1u);
    EXPECT_EQ(table->SortDescriptors()[0].key, "20");
    e.kind = PlatformEventKind::MouseDown;
    PlatformWindowServer::Shared().Route(e);
    e.kind = PlatformEventKind::MouseUp;
    PlatformWindowServer::Shared().Route(e);
    EXPECT_FALSE(header->fAscending);
    // "Date" dragged past the middle of "Libellé".
    e = Mouse(PlatformEventKind::MouseDown, platform->Id(), 30, 10);
    PlatformWindowServer::Shared().Route(e);
    e.kind = PlatformEventKind::MouseDragged;
    e.where.x = 190;
    PlatformWindowServer::Shared().Route(e);
    e.kind = PlatformEventKind::MouseUp;
    PlatformWindowServer::Shared().Route(e);
    EXPECT_EQ(header->GetColumns()[0].columnId, 20);
    EXPECT_EQ(header->GetColumns()[1].columnId, 10);
}

TEST_F(ListView, OnlyItsOwnRowsDropOnTheList) {
    list->SetCanMoveSelection(true);
    list->SetSelection({3, 1});
    list->log.clear();
    // Rows 1 and 3 dragged onto the edge above row 5.
    Send(PlatformEventKind::MouseDown, 3);
    Send(PlatformEventKind::MouseDragged, 4);
    PlatformEvent e = Mouse(PlatformEventKind::MouseUp, platform->Id(), 30, 24 + 20 * 5 - 2);
    e.global = {platform->Frame().origin.x + 30, platform->Frame().origin.y + 24 + 20 * 5 - 2};
    PlatformWindowServer::Shared().Route(e);
    EXPECT_EQ(list->log, "click 3 m=0 h=30; move 1>4; move 2>4; ");

    // A second list's drag is refused here: its row numbers mean nothing to this one.
    PlatformDragSession foreign(nullptr);
    foreign.SetData(kCocoaDragDropOneLine, std::string("\0\0\0\1", 4));
    EXPECT_EQ(list->GetListController()->ValidateDrop(*table, foreign, 2), kPlatformDragOperationNone);
    EXPECT_FALSE(list->GetListController()->AcceptDrop(*table, foreign, 2));
    // Without moving lines, no drag starts.
    list->SetCanMoveSelection(false);
    EXPECT_FALSE(table->CanDragRows(table->SelectedRowIndexes(), {}));
}

TEST_F(ListView, DragRecordsCarryTheListAndComeBackOnlyToIt) {
    list->SetSelection({1, 2, 4});
    PlatformDrag drag;
    // One item per selected line, each naming the list.
    ASSERT_EQ(list->GetDragItemsCountForSelection(), 3);
    for (short item = 1; item <= 3; ++item) list->FillDragData(&drag, item);
    EXPECT_EQ(drag.CountItems(), 3);
    EXPECT_EQ(drag.FlavorType(2, 1), CPFourCC("Self"));
    EXPECT_TRUE(drag.FindFlavor(3, CPFourCC("Self"))->senderOnly);
    // Taken back only while lines move, and only from this same list.
    EXPECT_FALSE(list->AcceptDrop(&drag, 1));
    list->SetCanMoveSelection(true);
    EXPECT_TRUE(list->AcceptDrop(&drag, 1));
    Lines other(window.get(), header.get());
    other.SetCanMoveSelection(true);
    EXPECT_NE(other.GetDragIdentity(), list->GetDragIdentity());
    EXPECT_FALSE(other.AcceptDrop(&drag, 1));
    PlatformDrag bare;
    EXPECT_FALSE(list->AcceptDrop(&bare, 1));
    EXPECT_FALSE(list->Drop(&drag, 1, false, false, false));

    // Outlines: the item's line, or one frame per run of lines when grouped.
    CPDragRegion region;
    list->DrawDragItem(&drag, Rect{}, 3, region, nullptr);
    Rect line4;
    ASSERT_TRUE(list->LineToRect(4, &line4));
    ASSERT_EQ(region.size(), 1u);
    EXPECT_EQ(region[0].top, line4.top);
    list->SetDragItemsGrouped(true);
    EXPECT_EQ(list->GetDragItemsCountForSelection(), 1);
    region.clear();
    list->DrawDragItem(&drag, Rect{}, 1, region, nullptr);
    Rect line1, line2;
    ASSERT_TRUE(list->LineToRect(1, &line1) && list->LineToRect(2, &line2));
    ASSERT_EQ(region.size(), 2u);
    EXPECT_EQ(region[0].top, line1.top);
    EXPECT_EQ(region[0].bottom, line2.bottom);
    EXPECT_EQ(region[1].top, line4.top);
    // Lines out of sight have no outline; a run partly shown is framed where it shows.
    list->SetNbOfLines(40);
    list->SetSelection({5, 6, 7, 8, 9, 10, 11, 12, 30, 31});
    list->ScrollToTop();
    region.clear();
    list->DrawDragItem(&drag, Rect{}, 1, region, nullptr);
    ASSERT_EQ(region.size(), 1u);
    Rect lastShown;
    ASSERT_TRUE(list->LineToRect(list->GetLastVisibleLine(), &lastShown));
    EXPECT_EQ(region[0].bottom, lastShown.bottom);

    const uint32_t beeps = PlatformBeepCount();
    list->SelectionDraggedToTrash();
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    other.DetachFromParent();
}

}  // namespace

TEST_F(ListView, PagesPrintTheirLinesInTurn) {
    list->SetNbOfLines(25);
    // 180 pixels of lines of 18 below a header of 20: 10 lines a page.
    const Rect page{0, 0, 200, 300};
    short first = 0, count = 0;
    bool flag = true;
    list->Paginate(page, &first, &count, &flag);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(flag);
    list->CPListView::Paginate(Rect{0, 0, 10, 300}, &first, &count, &flag);
    EXPECT_EQ(count, 0);  // no line fits

    PlatformImage image(300, 200);
    auto context = PlatformCGContext::ForImage(image, true);
    CPQuartzGraphicEnv env(context.get(), page, true);
    CPPrintDoc doc(1, 3, 1, 3);
    std::string pages;
    // Each page: the titles in its top 20 pixels, the lines from the titles' last one.
    for (short p : {1, 2, 3, 1}) {
        CPPrintPage printPage(doc, p, 1, p, page, &env);
        list->printed.clear();
        list->Print(doc, printPage, &env, page);
        pages += list->printed.substr(0, list->printed.find(' ')) + ".." +
                 list->printed.substr(list->printed.rfind(' ', list->printed.size() - 2) + 1);
        pages += "| ";
    }
    EXPECT_EQ(pages, "1@19..10@181 | 11@19..20@181 | 21@19..25@91 | 1@19..10@181 | ");
}

TEST_F(ListView, LinesExportAsTabSeparatedText) {
    CPHandleStream out;
    CPTabCrStream tabs(out, true);
    list->SetSelection({0, 1});
    list->UserSelectionToTabCrStream(tabs);
    std::string text(*static_cast<char**>(out), size_t(out.GetLength()));
    // The cell that cannot give its text is left out.
    EXPECT_EQ(text, "1.10\t1.20\t1.30\r2.10\t2.30\r");
}

TEST_F(ListView, MovesAskThePaneForCursorAndHelp) {
    auto move = [&](float x, float y) {
        PlatformEvent e = Mouse(PlatformEventKind::MouseMoved, platform->Id(), x, y);
        PlatformWindowServer::Shared().Route(e);
    };
    move(30, 30);
    move(40, 35);  // still inside the cursor's area: not asked again
    EXPECT_EQ(list->cursorAsks, 1);
    EXPECT_EQ(PlatformWindowServer::Shared().Cursor(), 3);
    PlatformEventPump::Shared().AdvanceTo(PlatformEventPump::Shared().Now() + 61, PlatformRunLoopMode::Default);
    EXPECT_EQ(PlatformWindowServer::Shared().VisibleToolTip(), "Aide ligne");
    list->CursorChanged();
    move(40, 36);
    EXPECT_EQ(list->cursorAsks, 2);
}

TEST_F(ListView, MenuItemsValidateAndActThroughTheFocusedList) {
    ASSERT_TRUE(platform->MakeFirstResponder(table));
    PlatformWindowServer& server = PlatformWindowServer::Shared();
    PlatformMenuItem selectAll("Tout sélectionner", 16), columns("Colonnes par défaut", 600), other("Autre", 4242);
    EXPECT_TRUE(server.ValidateMenuItem(selectAll));
    EXPECT_TRUE(server.ValidateMenuItem(columns));
    EXPECT_FALSE(server.ValidateMenuItem(other));  // nobody up the chain knows it
    EXPECT_TRUE(server.SendMenuAction(selectAll));
    EXPECT_EQ(table->SelectedRowIndexes().ToString(), "0-9");
    EXPECT_FALSE(server.SendMenuAction(other));
}

TEST_F(ListView, AWiderListGivesTheRoomToItsFillingColumn) {
    EXPECT_EQ(table->DumpValue(), "rows=10 selected= columns=10:97,20:147,30:107 sort=0+");
    list->SelectLine(4, true);
    list->log.clear();
    platform->SetFrame(PlatformMakeRect(0, 0, 460, 200));
    list->GetCocoaView()->SetFrame(PlatformMakeRect(0, 0, 460, 200));
    // The header gives it 210; the table holds it at its maximum (200 less the spacing).
    EXPECT_EQ(header->GetColumns()[2].width, 210);
    EXPECT_EQ(table->DumpValue(), "rows=10 selected=4 columns=10:97,20:147,30:197 sort=0+");
    EXPECT_EQ(list->GetWidth(), 460);
    EXPECT_EQ(list->log, "");  // the rebuild keeps the selection without telling
}
