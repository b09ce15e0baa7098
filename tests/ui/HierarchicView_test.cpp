#include "cocoa/CocoaHierarchicViewController.h"
#include "core/CPDataEncoding.h"
#include "platform/kit/PlatformTheme.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TestStrings.h"
#include "ui/CPHierarchicView.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

CPHierarchicViewItem Item(int32_t id, const std::string& name, bool selectable = true, short icon = 0) {
    return CPHierarchicViewItem(id, PStr(name).data, icon, selectable);
}

std::string Name(const CPHierarchicViewItem& item) {
    return std::string(reinterpret_cast<const char*>(item.name + 1), item.name[0]);
}

// Records what the controller tells the pane.
class Tree : public CPHierarchicView {
public:
    explicit Tree(CPWindow* window) : CPHierarchicView(window, nullptr, 1, 0, 0, 200, 300, 0) {}
    void ClickInItem(int32_t ref, bool dbl, short mods) override {
        log.push_back("click " + std::to_string(ref) + (dbl ? " double " : " single ") + std::to_string(mods));
    }
    void LongClickInItem(int32_t ref, Point p, short mods) override {
        // The line selected while the menu would be up.
        log.push_back("long " + std::to_string(ref) + " at " + std::to_string(p.v) + "," + std::to_string(p.h) +
                      " mods " + std::to_string(mods) + " on " + std::to_string(Controller()->selectedLine()));
    }
    bool HandleKeyDown(unsigned char c, short mods) override {
        log.push_back("key " + std::to_string(c) + " mods " + std::to_string(mods));
        return c == 'x';
    }
    bool GetHelp(int32_t ref, unsigned char* text) override {
        if (ref != 2) return false;
        std::memcpy(text, PStr("Aide du compte").data, 15);
        return true;
    }
    // The visible lines as "name/level[+]" (+ for an open group).
    std::string Lines() {
        std::string s;
        for (long line = 1; line <= GetNbOfItems(); ++line) {
            CPHierarchicViewItem item;
            short level = -1;
            bool open = false;
            int32_t ref = 0;
            GetNthItem(line, &item, &level, &open, &ref);
            s += (s.empty() ? "" : " ") + Name(item) + "/" + std::to_string(level) + (open ? "+" : "");
        }
        return s;
    }
    std::vector<std::string> log;
};

struct Scene {
    Scene() { tree = std::make_unique<Tree>(&window); }
    ~Scene() { tree->DetachFromParent(); }
    CocoaHierarchicViewController& c() { return *tree->Controller(); }
    CocoaHierarchicOutlineView& outline() { return *c().outlineView(); }
    // The middle of a line, x from the row's left, in window coordinates.
    PlatformFPoint At(long line, float x) {
        const PlatformFRect r = outline().RectOfRow(int(line - 1));
        return outline().ConvertToWindow({r.MinX() + x, r.MinY() + r.size.height / 2});
    }
    // Comptes (group 5) { Courant 7, Épargne (group 8) { Livret 9 } }, space, Cartes (group 0, not selectable).
    void Build() {
        int32_t ref = 0;
        tree->AddGroup(0, Item(5, "Comptes"), &comptes);
        tree->AddItem(comptes, Item(7, "Courant"), &courant);
        tree->AddGroup(comptes, Item(8, "Epargne"), &epargne);
        tree->AddItem(epargne, Item(9, "Livret"), &livret);
        tree->AddSpace(0, 6, &space);
        tree->AddGroup(0, Item(0, "cartes", false), &cartes);
        tree->AddItem(cartes, Item(11, "Visa"), &ref);
    }
    CPWindow window{nullptr, kCPDocumentWindow, nullptr, 0, nullptr};
    std::unique_ptr<Tree> tree;
    int32_t comptes = 0, courant = 0, epargne = 0, livret = 0, space = 0, cartes = 0;
};

}  // namespace

using HierarchicView = HeadlessFixture;

TEST_F(HierarchicView, RefsAndInsertionPlaces) {
    Scene s;
    int32_t ref = -1;
    // An unknown group, or a leaf named as a group, takes nothing and uses no ref.
    EXPECT_FALSE(s.tree->AddItem(42, Item(1, "Perdu"), &ref));
    EXPECT_EQ(ref, -1);
    EXPECT_TRUE(s.tree->AddItem(0, Item(1, "B"), &ref));
    EXPECT_EQ(ref, 1);
    EXPECT_FALSE(s.tree->AddItem(1, Item(1, "Sous une feuille"), &ref));
    EXPECT_TRUE(s.tree->AddSpace(0, 6, &ref));
    EXPECT_EQ(ref, 2);
    EXPECT_TRUE(s.tree->InsertItem(0, 1, Item(2, "A"), &ref));  // first
    EXPECT_TRUE(s.tree->InsertItem(0, 4, Item(3, "D"), &ref));  // count + 1: last
    EXPECT_TRUE(s.tree->InsertItem(0, 9, Item(4, "E"), &ref));  // past the end: last
    EXPECT_TRUE(s.tree->InsertItem(0, 3, Item(5, "C"), &ref));
    EXPECT_EQ(ref, 6);
    EXPECT_EQ(s.tree->Lines(), "A/0 B/0 C/0 /0 D/0 E/0");
    // A space has no name, ID 0, and cannot be selected; a search for ID 0 finds it.
    int32_t found = 0;
    long line = 0;
    EXPECT_TRUE(s.tree->FindItemByID(0, &found, &line));
    EXPECT_EQ(found, 2);
    EXPECT_EQ(line, 4);
    CPHierarchicViewItem item;
    EXPECT_TRUE(s.tree->GetNthItem(4, &item, nullptr, nullptr, nullptr));
    EXPECT_FALSE(item.selectable);
    EXPECT_TRUE(s.tree->DeleteItem(2));
    EXPECT_FALSE(s.tree->DeleteItem(2));
    EXPECT_EQ(s.tree->GetNbOfItems(), 5);
    EXPECT_FALSE(s.tree->GetNthItem(6, &item, nullptr, nullptr, nullptr));
    EXPECT_EQ(s.c().getNthItemRef(0), 0);
}

TEST_F(HierarchicView, LinesFollowTheOpenGroups) {
    Scene s;
    s.Build();
    EXPECT_EQ(s.tree->Lines(), "Comptes/0 /0 cartes/0");
    // Inside a closed group: found, on no line (the pane's value is the line plus one).
    long value = -1;
    EXPECT_TRUE(s.tree->FindItemByRef(s.livret, &value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(s.tree->FindItemByRef(99, &value));
    EXPECT_FALSE(s.tree->ExpandAllItems(0, true));  // the whole tree: always false
    EXPECT_EQ(s.tree->Lines(), "Comptes/0+ Courant/1 Epargne/1+ Livret/2 /0 cartes/0+ Visa/1");
    EXPECT_TRUE(s.tree->FindItemByRef(s.livret, &value));
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(s.tree->ExpandItem(s.comptes, true));  // already open
    EXPECT_FALSE(s.tree->ExpandItem(s.courant, true));  // a leaf
    EXPECT_TRUE(s.tree->ExpandItem(s.comptes, false));
    EXPECT_FALSE(s.tree->ExpandItem(s.comptes, false));
    EXPECT_EQ(s.tree->Lines(), "Comptes/0 /0 cartes/0+ Visa/1");
    EXPECT_TRUE(s.tree->IsExpanded(s.epargne));  // kept open inside its closed parent
    EXPECT_TRUE(s.tree->ExpandAllItems(s.comptes, false));
    EXPECT_FALSE(s.tree->IsExpanded(s.epargne));
    // Names are found only as stored; the lower-case group keeps its case.
    int32_t ref = 0;
    EXPECT_TRUE(s.tree->FindItemByName(PStr("cartes").data, &ref, nullptr));
    EXPECT_EQ(ref, s.cartes);
    EXPECT_FALSE(s.tree->FindItemByName(PStr("CARTES").data, &ref, nullptr));
    // Children by position, and by ref or ID.
    EXPECT_EQ(s.tree->GetNbOfChildItems(s.comptes), 2);
    EXPECT_EQ(s.tree->GetNbOfChildItems(77), 0);
    long n = 0;
    CPHierarchicViewItem item;
    EXPECT_TRUE(s.tree->GetChildIndexByID(s.comptes, 8, &n, &item, nullptr, &ref));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(ref, s.epargne);
    EXPECT_TRUE(s.tree->GetChildIndexByRef(0, s.cartes, &n, nullptr, nullptr));
    EXPECT_EQ(n, 3);
    EXPECT_FALSE(s.tree->GetNthChildItem(s.comptes, 3, &item, nullptr, nullptr));
    EXPECT_FALSE(s.tree->GetNthChildItem(s.comptes, 0, &item, nullptr, nullptr));
    // Renaming answers false, as it always has, and renames.
    EXPECT_FALSE(s.tree->SetItem(s.comptes, Item(0, "Banques")));
    EXPECT_TRUE(s.tree->GetItem(s.comptes, &item));
    EXPECT_EQ(Name(item), "Banques");
    EXPECT_EQ(item.id, 5);
}

TEST_F(HierarchicView, SelectionTellsThePane) {
    Scene s;
    s.Build();
    s.tree->ExpandAllItems(0, true);
    int32_t id = -5;
    long line = -5;
    EXPECT_FALSE(s.tree->GetSelectedItemID(&id, &line));
    EXPECT_EQ(id, -5);
    EXPECT_EQ(line, -5);
    s.c().selectLine(3, true);
    EXPECT_EQ(s.c().selectedLine(), 3);
    EXPECT_TRUE(s.tree->GetSelectedItemID(&id, &line));
    EXPECT_EQ(id, 8);
    EXPECT_TRUE(s.tree->SelectItemByID(9));
    EXPECT_TRUE(s.tree->SelectItemByRef(s.courant));
    EXPECT_FALSE(s.tree->SelectItemByID(1234));
    s.tree->ClearSelection();
    EXPECT_EQ(s.c().selectedLine(), 0);
    EXPECT_EQ(s.tree->log, (std::vector<std::string>{"click 3 single 0", "click 4 single 0", "click 2 single 0"}));
    // Closing the group of the selected entry takes the selection away, silently.
    s.tree->SelectItemByRef(s.livret);
    s.tree->ExpandItem(s.epargne, false);
    EXPECT_EQ(s.c().selectedLine(), 0);
    EXPECT_EQ(s.tree->log.size(), 4u);
}

TEST_F(HierarchicView, ClicksKeysAndToolTipsReachThePane) {
    Scene s;
    s.Build();
    s.tree->ExpandItem(s.comptes, true);
    s.window.Show();
    const uint32_t w = s.window.GetCocoaWindow()->Id();
    auto click = [&](PlatformFPoint p, int16_t clicks = 1, uint16_t mods = 0) {
        return std::vector<PlatformEvent>{Mouse(PlatformEventKind::MouseDown, w, p.x, p.y, clicks, mods),
                                          Mouse(PlatformEventKind::MouseUp, w, p.x, p.y, clicks, mods)};
    };
    // Double click on a leaf: the selection change, then the double click with its modifiers.
    for (auto& e : click(s.At(2, 60))) input.push_back(e);
    for (auto& e : click(s.At(2, 60), 2, kPlatformShiftKey)) input.push_back(e);
    // The body of the group that cannot be selected opens it; its triangle closes it, once.
    for (auto& e : click(s.At(5, 80))) input.push_back(e);
    PlatformEventPump::Shared().RunMain();
    EXPECT_TRUE(s.tree->IsExpanded(s.cartes));
    EXPECT_EQ(s.c().selectedLine(), 2);  // the group took no selection
    for (auto& e : click(s.At(5, 7))) input.push_back(e);
    PlatformEventPump::Shared().RunMain();
    EXPECT_FALSE(s.tree->IsExpanded(s.cartes));
    // Control-click and right click: the menu's request with the row under the point
    // selected while it is up, the pane not told of that selection, and the selection
    // given back afterwards; on the row already selected, nothing moves.
    const PlatformFPoint p = s.At(3, 60);
    input = {Mouse(PlatformEventKind::MouseDown, w, p.x, p.y, 1, kPlatformControlKey),
             Mouse(PlatformEventKind::MouseUp, w, p.x, p.y, 1, kPlatformControlKey),
             Mouse(PlatformEventKind::RightMouseDown, w, p.x, p.y, 1, kPlatformOptionKey),
             Mouse(PlatformEventKind::RightMouseUp, w, p.x, p.y, 1, kPlatformOptionKey)};
    const PlatformFPoint q = s.At(2, 60);
    input.push_back(Mouse(PlatformEventKind::RightMouseDown, w, q.x, q.y, 1, 0));
    input.push_back(Mouse(PlatformEventKind::RightMouseUp, w, q.x, q.y, 1, 0));
    PlatformEventPump::Shared().RunMain();
    EXPECT_EQ(s.c().selectedLine(), 2);
    // The point reaches the pane in its own view (the list's header at its top), where the
    // pane places its menu.
    const PlatformView& pane = *s.tree->GetCocoaView();
    const PlatformFPoint local = pane.ConvertFromWindow(p), local2 = pane.ConvertFromWindow(q);
    const std::string at = std::to_string(int(local.y)) + "," + std::to_string(int(local.x));
    const std::string at2 = std::to_string(int(local2.y)) + "," + std::to_string(int(local2.x));
    EXPECT_EQ(s.tree->log, (std::vector<std::string>{"click 2 single 0", "click 2 double 512",
                                                    "long 3 at " + at + " mods 0 on 3",
                                                    "long 3 at " + at + " mods 2048 on 3",
                                                    "long 2 at " + at2 + " mods 0 on 2"}));

    // Keys: navigation keys by their classic codes, Delete as 8, others as their character;
    // what the pane declines moves the selection.
    s.tree->log.clear();
    PlatformEvent down = Key(w, 0xF701, 0);
    down.numericPad = true;
    input = {down, Key(w, 0x7F, 0), Key(w, U'x', 0, kPlatformCmdKey), Key(w, U'é', 0)};
    s.window.GetCocoaWindow()->MakeFirstResponder(&s.outline());
    PlatformEventPump::Shared().RunMain();
    EXPECT_EQ(s.tree->log, (std::vector<std::string>{"key 31 mods 0", "click 3 single 0", "key 8 mods 0",
                                                    "key 120 mods 256", "key 142 mods 0"}));
    // Tool tips come from the pane's help.
    const PlatformFPoint tip = s.outline().ConvertFromWindow(s.At(2, 60));
    EXPECT_EQ(s.outline().ToolTipAt(tip), "Aide du compte");
    EXPECT_EQ(s.outline().ToolTipAt(s.outline().ConvertFromWindow(s.At(1, 60))), "");
}

TEST_F(HierarchicView, IconNumbersStayWithinTheList) {
    Scene s;
    std::vector<std::string> asked;
    CocoaHierarchicViewController::setImageProvider([&](const std::string& name) {
        asked.push_back(name);
        return name == "doc.png" ? PlatformImage(32, 32) : PlatformImage();
    });
    CPHierViewIconListItem icons[1];
    std::strcpy(icons[0].imageName, "doc.png");
    s.tree->SetIconesList(icons, 1);
    int32_t a = 0, b = 0, c = 0;
    s.tree->AddItem(0, Item(1, "Un", true, 1), &a);
    s.tree->AddItem(0, Item(2, "Deux", true, 2), &b);  // past the end of the list
    s.tree->AddItem(0, Item(3, "Trois", true, 0), &c);
    EXPECT_FALSE(s.c().iconForItem(*s.c().itemForRef(a)).IsNull());
    EXPECT_TRUE(s.c().iconForItem(*s.c().itemForRef(b)).IsNull());
    EXPECT_TRUE(s.c().iconForItem(*s.c().itemForRef(c)).IsNull());
    EXPECT_EQ(asked, std::vector<std::string>{"doc.png"});
    CocoaHierarchicViewController::setImageProvider(nullptr);
}

TEST_F(HierarchicView, OpenStateSavedAndRestored) {
    // A (5) open with B (7) open inside; C (9) closed; a group without an ID open.
    auto build = [](Tree& t) {
        int32_t a = 0, b = 0, c = 0, z = 0, ref = 0;
        t.AddGroup(0, Item(5, "A"), &a);
        t.AddGroup(a, Item(7, "B"), &b);
        t.AddItem(b, Item(70, "b1"), &ref);
        t.AddGroup(0, Item(9, "C"), &c);
        t.AddGroup(c, Item(10, "C1"), &ref);
        t.AddGroup(0, Item(0, "Z"), &z);
        t.AddGroup(z, Item(12, "Z1"), &ref);
        return std::vector<int32_t>{a, b, c, z, ref};
    };
    Scene s;
    auto refs = build(*s.tree);
    s.tree->ExpandItem(refs[0], true);
    s.tree->ExpandItem(refs[1], true);
    s.tree->ExpandItem(refs[3], true);
    s.tree->ExpandItem(refs[4], true);  // Z1 open inside Z: Z has no ID, so neither is walked
    CPHierViewState state;
    s.tree->GetState(state);
    ASSERT_EQ(state.GetNumItems(), 2u);
    CPHierViewItemState e;
    state.GetArrayItem(1, e);
    EXPECT_EQ(e.id, 5);
    EXPECT_EQ(e.expanded, 1);
    state.GetArrayItem(2, e);
    EXPECT_EQ(e.id, 7);

    // Stored big-endian: the id is swapped, the rest written as is.
    CPHierViewItemState stored = e;
    stored.Encode(CPMacPowerPCEncoding());
    const auto* bytes = reinterpret_cast<const uint8_t*>(&stored);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 6), (std::vector<uint8_t>{0, 0, 0, 7, 1, 0}));
    stored.Decode(CPMacPowerPCEncoding());
    EXPECT_EQ(stored.id, 7);

    // A fresh tree: only A and B open; an ID no longer there is skipped.
    CPHierViewItemState gone;
    gone.id = 404;
    state.AddItem(gone);
    Scene fresh;
    auto other = build(*fresh.tree);
    fresh.tree->ExpandItem(other[2], true);
    fresh.tree->SetState(state);
    EXPECT_EQ(fresh.tree->Lines(), "A/0+ B/1+ b1/2 C/0 Z/0");
}

TEST_F(HierarchicView, TallIconsAreBroughtDownToTheRowInProportion) {
    auto solid = [](int w, int h) {
        PlatformImage image(w, h);
        image.Fill(0xFFFF0000);
        return image;
    };
    CocoaHierarchicViewController::setImageProvider([&](const std::string& name) {
        return name == "grand.png" ? solid(32, 32) : name == "petit.png" ? solid(10, 10) : PlatformImage();
    });
    CPHierViewIconListItem icons[2];
    std::strcpy(icons[0].imageName, "grand.png");
    std::strcpy(icons[1].imageName, "petit.png");
    // The red pixels' box on a line.
    auto box = [](Scene& s, long line) {
        s.window.GetCocoaWindow()->Display();
        const PlatformImage& img = s.window.GetCocoaWindow()->Backing();
        const PlatformFRect row = s.outline().RectOfRow(int(line - 1));
        const PlatformFPoint top = s.outline().ConvertToWindow(row.origin);
        int x0 = 1000, y0 = 1000, x1 = -1, y1 = -1;
        for (int y = int(top.y); y < int(top.y + row.size.height); ++y)
            for (int x = 0; x < img.Width(); ++x)
                if (img.Pixel(x, y) == 0xFFFF0000) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        return std::to_string(x1 - x0 + 1) + "x" + std::to_string(y1 - y0 + 1);
    };
    Scene s;
    s.tree->SetIconesList(icons, 2);
    s.tree->SetLineHeight(16);
    int32_t ref = 0;
    s.tree->AddItem(0, Item(1, "Grand", true, 1), &ref);
    s.tree->AddItem(0, Item(2, "Petit", true, 2), &ref);
    s.window.Show();
    // Half its width, as high as the row: its bottom edge sits a point above the row's, so
    // the cell cuts its top line.
    EXPECT_EQ(box(s, 1), "16x15");
    EXPECT_EQ(box(s, 2), "10x10");  // at its own size
    s.tree->SetIconHeight(8);
    EXPECT_EQ(box(s, 1), "8x8");
    CocoaHierarchicViewController::setImageProvider(nullptr);
}

TEST_F(HierarchicView, SpacesKeepTheirHeightAndTheHeaderItsFont) {
    Scene s;
    s.Build();
    s.tree->SetLineHeight(18);
    // Lines: Comptes, space (6 high), cartes; with the spacing each row is 2 higher.
    EXPECT_EQ(s.outline().RectOfRow(1).size.height, 8);
    EXPECT_EQ(s.outline().RectOfRow(2).MinY(), 20 + 8);
    EXPECT_EQ(s.outline().RectOfRow(0).size.height, 20);
    // Opening a group moves the space down with its height.
    s.tree->ExpandItem(s.comptes, true);
    EXPECT_EQ(s.outline().RectOfRow(3).size.height, 8);
    EXPECT_EQ(s.outline().RectOfRow(4).MinY(), 3 * 20 + 8);
    // Rows follow a new line height; the space keeps its own.
    s.tree->SetLineHeight(22);
    EXPECT_EQ(s.outline().RectOfRow(4).MinY(), 3 * 24 + 8);

    PlatformTableHeaderView* header = s.outline().HeaderView();
    ASSERT_TRUE(header);
    s.c().setHeaderFont("Helvetica", 14);
    EXPECT_EQ(header->Font().family, "Helvetica");
    EXPECT_EQ(header->Font().size, 14);
    s.c().setHeaderFontSize(10);
    s.c().setHeaderFontName("");  // no name: the font stays
    EXPECT_EQ(header->Font().family, "Helvetica");
    EXPECT_EQ(header->Font().size, 10);
}

TEST_F(HierarchicView, TheSelectedLineReadsOnItsBandWhetherTheListHasTheFocusOrNot) {
    EXPECT_NEAR(PlatformTheme::ContrastRatio({0, 0, 0, 1}, {1, 1, 1, 1}), 21, 0.01);
    EXPECT_NEAR(PlatformTheme::ContrastRatio({0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}), 1, 0.01);
    Scene s;
    int32_t ref = 0;
    s.tree->AddItem(0, Item(1, "Courant"), &ref);
    s.tree->AddItem(0, Item(2, "Livret"), &ref);
    s.window.Show();
    PlatformWindow& window = *s.window.GetCocoaWindow();
    s.outline().SelectRowIndexes(PlatformIndexSet::Range(1, 1), false);
    ASSERT_EQ(s.outline().SelectedRow(), 1);
    for (const bool focused : {true, false}) {
        SCOPED_TRACE(focused ? "focused" : "not focused");
        window.MakeFirstResponder(focused ? static_cast<PlatformView*>(&s.outline()) : nullptr);
        const PlatformImage band = s.outline().selectionBand();
        ASSERT_FALSE(band.IsNull());
        const PlatformRGBA text = s.outline().selectedTextColor();
        for (int y = 0; y < band.Height(); ++y) {
            const uint32_t p = band.Pixel(0, y);
            const PlatformRGBA back{float((p >> 16) & 0xFF) / 255, float((p >> 8) & 0xFF) / 255, float(p & 0xFF) / 255, 1};
            EXPECT_GE(PlatformTheme::ContrastRatio(text, back), 4.5) << "band row " << y;
        }
        // The name on the selected line is drawn in that colour.
        s.outline().SetNeedsDisplay();
        window.Display();
        const PlatformImage& shown = window.Backing();
        const PlatformFRect row = s.outline().RectOfRow(1);
        const PlatformFPoint top = s.outline().ConvertToWindow(row.origin);
        // Glyph pixels: within a few shades of the text colour (their edges are blended).
        const auto near = [&](uint32_t p) {
            const float channels[] = {text.r, text.g, text.b};
            for (int i = 0; i < 3; ++i)
                if (std::abs(int((p >> (16 - 8 * i)) & 0xFF) - int(std::lround(channels[i] * 255))) > 40) return false;
            return true;
        };
        int inked = 0;
        for (int y = int(top.y); y < int(top.y + row.size.height); ++y)
            for (int x = int(top.x); x < int(top.x + row.size.width) && x < shown.Width(); ++x) inked += near(shown.Pixel(x, y));
        EXPECT_GT(inked, 5);
    }
}
