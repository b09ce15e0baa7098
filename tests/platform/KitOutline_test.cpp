#include "platform/kit/PlatformOutlineView.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Node {
    std::string name;
    std::vector<Node*> children;
    bool group = false;
    bool selectable = true;
};

// A tree over plain nodes; it can be told to fail or to loop back on itself.
struct Source : PlatformOutlineDataSource, PlatformOutlineDelegate {
    int NumberOfChildren(PlatformOutlineView&, void* item) override {
        if (failing) throw std::runtime_error("program failure");
        return int((item ? static_cast<Node*>(item)->children : roots).size());
    }
    void* Child(PlatformOutlineView&, int index, void* item) override {
        return (item ? static_cast<Node*>(item)->children : roots)[size_t(index)];
    }
    bool IsItemExpandable(PlatformOutlineView&, void* item) override { return static_cast<Node*>(item)->group; }
    bool ShouldSelectItem(PlatformOutlineView&, void* item) override { return static_cast<Node*>(item)->selectable; }
    void SelectionDidChange(PlatformTableView&) override { ++changes; }
    void ItemDidExpand(PlatformOutlineView&, void* item) override { log += "+" + static_cast<Node*>(item)->name; }
    void ItemDidCollapse(PlatformOutlineView&, void* item) override { log += "-" + static_cast<Node*>(item)->name; }
    std::vector<Node*> roots;
    bool failing = false;
    int changes = 0;
    std::string log;
};

std::string Rows(PlatformOutlineView& o) {
    std::string s;
    for (int r = 0; r < o.NumberOfRows(); ++r)
        s += (r ? " " : "") + static_cast<Node*>(o.ItemAtRow(r))->name + std::to_string(o.LevelForRow(r));
    return s;
}

PlatformEvent Arrow(char32_t ch) {
    PlatformEvent e;
    e.kind = PlatformEventKind::KeyDown;
    e.ch = ch;
    e.numericPad = true;
    return e;
}

}  // namespace

using KitOutline = HeadlessFixture;

TEST_F(KitOutline, RowsFollowOpenGroupsAndTheSelectionFollowsItsItems) {
    Node a{"a", {}, true}, a1{"a1", {}}, b{"b", {}, true, false}, b1{"b1", {}}, b2{"b2", {}};
    a.children = {&a1};
    b.children = {&b1, &b2};
    Source src;
    src.roots = {&a, &b};
    PlatformOutlineView o;
    o.AddTableColumn(PlatformTableColumn{});
    o.SetOutlineDataSource(&src);
    o.SetOutlineDelegate(&src);
    o.ReloadData();
    EXPECT_EQ(Rows(o), "a0 b0");
    o.ExpandItem(&b);
    EXPECT_EQ(Rows(o), "a0 b0 b11 b21");
    o.SelectRowIndexes(PlatformIndexSet::Range(3, 1), false);
    EXPECT_EQ(src.changes, 1);
    // Opening a group above moves the selected row with its item, and nobody is told.
    o.ExpandItem(&a);
    EXPECT_EQ(o.SelectedRow(), 4);
    EXPECT_EQ(src.changes, 1);
    EXPECT_EQ(src.log, "+b+a");
    // Left closes the selected group, right opens it; up onto a row the delegate refuses
    // leaves nothing selected there.
    o.SelectRowIndexes(PlatformIndexSet::Range(0, 1), false);
    EXPECT_TRUE(o.KeyDown(Arrow(0xF702)));
    EXPECT_EQ(Rows(o), "a0 b0 b11 b21");
    EXPECT_TRUE(o.KeyDown(Arrow(0xF703)));
    EXPECT_EQ(Rows(o), "a0 a11 b0 b11 b21");
    o.SelectRowIndexes(PlatformIndexSet::Range(3, 1), false);
    o.KeyDown(Arrow(0xF700));
    EXPECT_FALSE(o.IsRowSelected(2));
    // Collapsing everything from the root, children too.
    o.CollapseItem(nullptr, true);
    EXPECT_EQ(Rows(o), "a0 b0");
    EXPECT_FALSE(o.IsItemExpanded(&b));
}

TEST_F(KitOutline, FailingOrLoopingSourcesStayInTheKit) {
    Node g{"g", {}, true}, c{"c", {}};
    g.children = {&c, &g};  // the group holds itself
    Source src;
    src.roots = {&g};
    PlatformOutlineView o;
    o.AddTableColumn(PlatformTableColumn{});
    o.SetOutlineDataSource(&src);
    o.SetOutlineDelegate(&src);
    o.ReloadData();
    o.ExpandItem(&g, true);
    EXPECT_EQ(Rows(o), "g0 c1");
    src.failing = true;
    EXPECT_NO_THROW(o.ReloadData());
    EXPECT_EQ(o.NumberOfRows(), 0);
    // Items gone from the tree lose their open state.
    src.failing = false;
    src.roots.clear();
    o.ReloadData();
    src.roots = {&g};
    o.ReloadData();
    EXPECT_EQ(Rows(o), "g0");
}
