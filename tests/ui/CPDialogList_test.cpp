#include "core/CPString.h"
#include "platform/System.h"
#include "tests/support/HeadlessFixture.h"
#include "ui/CPDialogListItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A list that keeps its marks, as the record-set lists do.
class MarkedList : public CPDialogTextListItem {
public:
    using CPDialogTextListItem::CPDialogTextListItem;
    void MarkRow(short row, bool mark) override {
        if (row >= 0 && size_t(row) >= marks.size()) marks.resize(size_t(row) + 1, false);
        if (row >= 0) marks[size_t(row)] = mark;
    }
    bool RowIsMarked(short row) override { return row >= 0 && size_t(row) < marks.size() && marks[size_t(row)]; }
    std::vector<bool> marks;
};

class DialogListTest : public HeadlessFixture {
protected:
    // Dialog 908 of the program: OK, Annuler and the list (item 3).
    void Fill(CPDialogTextListItem& list, int count, const std::vector<std::string>& names = {}) {
        list.StartLoading();
        for (int i = 0; i < count; ++i) {
            const std::string name = size_t(i) < names.size() ? names[size_t(i)] : "Ligne " + std::to_string(i);
            list.AddStringRow(CPString(name.c_str()), false);
        }
        list.EndLoading();
    }
    static std::vector<std::string> Order(CPDialogTextListItem& list) {
        std::vector<std::string> out;
        for (short r = 0; r < list.GetNbOfRows(); ++r) {
            unsigned char s[256];
            list.GetStringRow(r, s);
            out.emplace_back(reinterpret_cast<char*>(s + 1), s[0]);
        }
        return out;
    }
    static short Selected(CPDialogListItem& list) {
        short row = -1;
        return list.GetFirstSelectedRow(&row) ? row : -1;
    }
    PlatformPoint RowCenter(CPDialogListItem& list, short row, short h = 0) {
        const Rect v = list.GetListRect();
        return {short(v.top + (row - list.GetScroll()) * list.GetCellHeight() + list.GetCellHeight() / 2),
                short(h ? h : (v.left + v.right) / 2)};
    }
};

TEST_F(DialogListTest, KeysMoveTheSelection) {
    CPDialog d(908);
    CPDialogTextListItem list(&d, 3);
    Fill(list, 30);
    d.Show();
    const struct {
        char32_t key;
        short from, to;
    } cases[] = {{0xF72D, 5, 15}, {0xF72D, 25, 29}, {0xF72B, 5, 29}, {0xF700, 5, 4}, {0xF700, 0, 0},
                 {0xF701, 29, 29}, {0xF729, 5, 0},  {0xF72C, 5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        list.SelectOneRow(c.from);
        input.push_back(Key(0, c.key, 0));
        EXPECT_EQ(d.WaitForAction(), 3);
        EXPECT_EQ(Selected(list), c.to);
    }
    list.ClearSelection();
    input.push_back(Key(0, 0xF701, 0));  // down with nothing selected does nothing
    d.WaitForAction();
    EXPECT_EQ(Selected(list), -1);
    input.push_back(Key(0, 0xF72D, 0));  // Page Down from nothing goes to row 10
    d.WaitForAction();
    EXPECT_EQ(Selected(list), 10);
    // The selected row comes into view.
    input.push_back(Key(0, 0xF72B, 0));
    d.WaitForAction();
    Rect r;
    EXPECT_TRUE(list.GetRowRect(29, &r));
}

TEST_F(DialogListTest, TypingFindsRowsByTheirStart) {
    CPDialog d(908);
    CPDialogTextListItem list(&d, 3);
    Fill(list, 5, {"Banque", "Bar", "Caisse", "Carte", "Epargne"});
    d.Show();
    input.push_back(Key(0, 'c', 0));
    input.push_back(Key(0, 'a', 0));
    input.push_back(Key(0, 'r', 0));
    for (int i = 0; i < 3; ++i) d.WaitForAction();
    EXPECT_EQ(Selected(list), 3);  // "car": Carte
    EXPECT_EQ(list.TypeAhead(), "car");
    PlatformDelay(61);  // a pause starts a new search
    input.push_back(Key(0, 'b', 0));
    d.WaitForAction();
    EXPECT_EQ(Selected(list), 0);
    EXPECT_EQ(list.TypeAhead(), "b");
    PlatformDelay(61);
    const struct {
        char key;
        short row;
    } digits[] = {{'3', 2}, {'0', 2}, {'9', 2}};
    for (const auto& c : digits) {
        SCOPED_TRACE(c.key);
        PlatformDelay(61);
        input.push_back(Key(0, char32_t(c.key), 0));
        d.WaitForAction();
        EXPECT_EQ(Selected(list), c.row);  // 0 and 9 select nothing new
    }
    // The 32nd character in a row beeps and the buffer keeps 31.
    PlatformDelay(61);
    const uint32_t beeps = PlatformBeepCount();
    for (int i = 0; i < 32; ++i) list.HandleKeyDown('z', 0);
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    EXPECT_EQ(list.TypeAhead().size(), 31u);
}

TEST_F(DialogListTest, SelectAllOnlyInMultipleMode) {
    CPDialog d(908);
    CPDialogTextListItem list(&d, 3);
    Fill(list, 12);
    list.HandleKeyDown('a', kPlatformCmdKey);
    short count = 0;
    for (short r = 0; r < 12; ++r) count = short(count + (list.IsSelected(r) ? 1 : 0));
    EXPECT_EQ(count, 12);
    list.SetSelectionMode(char(kPlatformListOnlyOne));
    EXPECT_EQ(Selected(list), 0);
    EXPECT_FALSE(list.IsSelected(1));  // only the first stays
    list.HandleKeyDown('A', kPlatformCmdKey);
    EXPECT_FALSE(list.IsSelected(1));
}

TEST_F(DialogListTest, SelectedRowsMoveTogether) {
    CPDialog d(908);
    CPDialogTextListItem list(&d, 3);
    const struct {
        std::vector<short> selected;
        short target;
        std::vector<std::string> order;
    } cases[] = {
        {{2, 5}, 8, {"0", "1", "3", "4", "6", "7", "2", "5", "8", "9"}},
        {{2, 5}, 0, {"2", "5", "0", "1", "3", "4", "6", "7", "8", "9"}},
        {{2, 5}, 10, {"0", "1", "3", "4", "6", "7", "8", "9", "2", "5"}},
        {{2}, 6, {"0", "1", "3", "4", "5", "2", "6", "7", "8", "9"}},
    };
    for (const auto& c : cases) {
        list.RemoveRows();
        Fill(list, 10, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
        list.ClearSelection();
        for (short r : c.selected) list.SelectRow(r, true);
        list.MoveCellsTo(c.target);
        EXPECT_EQ(Order(list), c.order) << c.target;
    }
}

TEST_F(DialogListTest, RowsAreDraggedByTheirGrip) {
    CPDialog d(908);
    CPDialogTextListItem list(&d, 3);
    list.EnableCellsMove(true);
    d.Show();
    const uint32_t w = d.GetWindow()->Id();
    const short gripX = short(list.GetListRect().left + 5);
    for (short release : {short(6), short(2)}) {
        list.RemoveRows();
        Fill(list, 10, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
        const PlatformPoint from = RowCenter(list, 2, gripX), to = RowCenter(list, release);
        input.push_back(Mouse(PlatformEventKind::MouseDown, w, from.h, from.v));
        input.push_back(Mouse(PlatformEventKind::MouseDragged, w, to.h, to.v));
        input.push_back(Mouse(PlatformEventKind::MouseUp, w, to.h, to.v));
        short item = -1;
        while ((item = d.WaitForAction()) == -1) {
        }
        EXPECT_EQ(item, 3);
        EXPECT_FALSE(d.HandleDefaultAction(item));
        if (release == 6) {
            EXPECT_EQ(Order(list), (std::vector<std::string>{"0", "1", "3", "4", "5", "2", "6", "7", "8", "9"}));
        } else {
            EXPECT_EQ(Order(list), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
        }
    }
}

TEST_F(DialogListTest, MarksToggleAndDoubleClicksEndOnlyWhenAsked) {
    CPDialog d(908);
    MarkedList list(&d, 3);
    list.EnableMarks(true);
    Fill(list, 6);
    d.Show();
    const uint32_t w = d.GetWindow()->Id();
    auto click = [&](short row, int16_t clicks) {
        const PlatformPoint p = RowCenter(list, row);
        input.push_back(Mouse(PlatformEventKind::MouseDown, w, p.h, p.v, clicks));
        input.push_back(Mouse(PlatformEventKind::MouseUp, w, p.h, p.v, clicks));
        short item = -1;
        while ((item = d.WaitForAction()) == -1) {
        }
        return d.HandleDefaultAction(item);
    };
    EXPECT_FALSE(click(1, 1));
    EXPECT_TRUE(list.RowIsMarked(1));
    EXPECT_EQ(Selected(list), 1);
    EXPECT_FALSE(click(1, 2));  // a double click does not end the dialog by default
    list.QuitOnDoubleClick(true);
    EXPECT_FALSE(click(3, 1));
    EXPECT_TRUE(click(3, 2));
    // The view holds whole rows; the scroll bar takes 15 pixels on the right.
    Rect item;
    list.GetRect(&item);
    const Rect view = list.GetListRect();
    EXPECT_EQ((view.bottom - view.top) % list.GetCellHeight(), 0);
    EXPECT_EQ(view.right, item.right - 1 - 15);
}

}  // namespace
