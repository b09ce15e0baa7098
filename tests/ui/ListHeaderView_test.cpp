#include "core/CPArray.h"
#include "core/CPResourceSet.h"
#include "graphics/CPQuartzGraphicEnv.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "platform/event/PlatformEvent.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/TestStrings.h"
#include "ui/CPListHeaderColumns.h"
#include "ui/CPListHeaderView.h"
#include "ui/CPListView.h"
#include "ui/CPMenu.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Title(CPListHeader& h, short index) {
    unsigned char t[256] = {};
    h.GetColumn(index, t);
    return std::string(reinterpret_cast<char*>(t + 1), t[0]);
}

std::string TextPart(CPListHeader& h, short index) {
    unsigned char t[256] = {};
    h.GetColumn(index, nullptr, nullptr, t);
    return std::string(reinterpret_cast<char*>(t + 1), t[0]);
}

// Notes the header's broadcasts.
struct Noting : CPListener {
    void ListenTo(CPBroadcaster*, uint32_t cls, uint32_t code, void* data) override {
        if (cls == kCPListHeaderMessage) log += std::to_string(code) + (data ? "@" + std::to_string(*static_cast<uint32_t*>(data)) : "") + " ";
    }
    std::string log;
};

class SortingHeader : public CPListHeader {
public:
    bool GetSortColumn(short* p, bool* pa, short* s, bool* sa) override {
        if (!primary) return false;
        *p = primary;
        *pa = primaryUp;
        *s = secondary;
        *sa = secondaryUp;
        return true;
    }
    using CPListHeader::SetSortColumn;
    void SetSortColumn(short p, bool pa, short s, bool sa) override {
        primary = p;
        primaryUp = pa;
        secondary = s;
        secondaryUp = sa;
    }
    std::string Sort() const {
        return std::to_string(primary) + (primaryUp ? "+" : "-") + std::to_string(secondary) + (secondaryUp ? "+" : "-");
    }
    short primary = 0, secondary = 0;
    bool primaryUp = true, secondaryUp = true;
};

}  // namespace

TEST(ListHeader, ImageTitlesKeepTheirTextPart) {
    CPListHeader h;
    h.AddColumn(1, true, 80, 20, 200, PStr("Montant [x]"), 0);
    h.AddColumn(2, true, 80, 20, 200, PStr("Solde"), 0);
    h.AddColumn(3, true, 80, 20, 200, PStr("Libell\x8E tr\x8Fs long [abcdefghijklmnop]"), 0);
    Noting n;
    h.AddListener(&n, false);
    EXPECT_TRUE(h.SetColumnImage(1, PStr("y")));
    EXPECT_EQ(Title(h, 1), "Montant [y]");
    EXPECT_EQ(TextPart(h, 1), "Montant");
    uint16_t style = 0;
    h.GetColumn(1, nullptr, nullptr, nullptr, &style);
    EXPECT_EQ(style & kCPColumnImageMask, kCPColumnImageTitle);
    // Without brackets the title becomes the name; a result cut to 31 characters has
    // no room for the closing bracket.
    EXPECT_TRUE(h.SetColumnImage(2, PStr("euro")));
    EXPECT_EQ(Title(h, 2), "euro");
    EXPECT_TRUE(h.SetColumnImage(3, PStr("0123456789abcdef")));
    EXPECT_EQ(Title(h, 3), "Libell\x8E tr\x8Fs long [0123456789ab");
    EXPECT_EQ(Title(h, 3).size(), 31u);
    EXPECT_FALSE(h.SetColumnImage(4, PStr("z")));
    EXPECT_EQ(n.log, "8 7@1 8 7@2 8 7@3 ");
    // A plain title clears the image bits, so the whole title is its text.
    EXPECT_TRUE(h.SetColumn(1, PStr("Montant [EUR]")));
    EXPECT_EQ(TextPart(h, 1), "Montant [EUR]");
    h.RemoveListener(&n);
}

TEST(ListHeader, ShowsHidesAndDeclaresColumns) {
    CPListHeader h;
    h.AddColumn(1, true, 100, 20, 200, PStr("Date"), 0);
    h.AddColumn(2, true, 120, 30, 80, PStr("Libell\x8E"), 0);
    h.AddColumn(3, false, 50, 20, 200, PStr("Note"), 0);
    Noting n;
    h.AddListener(&n, false);
    EXPECT_FALSE(h.ShowColumn(1, true));  // already shown
    EXPECT_TRUE(h.ShowColumn(3, true));
    EXPECT_TRUE(h.ShowColumn(1, false));
    EXPECT_FALSE(h.ShowColumn(0, true));
    EXPECT_EQ(n.log, "5@3 8 6@1 8 ");
    EXPECT_EQ(h.GetNbOfVisibleColumns(), 2);
    EXPECT_EQ(h.GetVisibleColumnPosition(3), 2);
    EXPECT_EQ(h.GetVisibleColumnPosition(1), 0);
    EXPECT_EQ(h.ColumnOffset(3), 120);  // column 1 hidden
    EXPECT_EQ(h.ColumnToId(2), 2);
    EXPECT_EQ(h.ColumnToId(9), 0);

    // New limits clamp both widths; visibility is kept unless forced; a new column
    // goes before the one named.
    n.log.clear();
    h.CheckColumn(2, false, true, 999, 30, 80, PStr("Libell\x8E"), 0, 0);
    CPListHeaderItem c;
    ASSERT_TRUE(h.GetColumn(2, &c));
    EXPECT_EQ(c.width, 80);
    EXPECT_EQ(c.wantedWidth, 80);
    h.CheckColumn(1, false, true, 100, 20, 200, PStr("Date"), 0, 0);
    EXPECT_FALSE(h.ColumnIsVisible(1));
    h.CheckColumn(4, false, true, 60, 20, 200, PStr("Tiers"), 0, 2);
    EXPECT_EQ(h.IdToColumn(4), 2);
    EXPECT_TRUE(h.ColumnIsVisible(2));
    EXPECT_EQ(n.log, "7@2 7@1 1@2 8 ");
    h.RemoveListener(&n);
}

TEST(ListHeader, ATitleClickSortsByItsColumn) {
    SortingHeader h;
    h.AddColumn(1, true, 100, 20, 200, PStr("Date"), 0);
    h.AddColumn(2, true, 100, 20, 200, PStr("Montant"), 0);
    struct Case {
        short id;
        uint16_t mods;
        const char* sort;
    } cases[] = {
        {1, 0, "1+0+"},                   // no sort yet: ascending
        {1, 0, "1-1+"},                   // the primary again: reversed
        {1, 0, "1+1-"},
        {2, 0, "2+1+"},                   // a new primary keeps the direction
        {3, kPlatformOptionKey, "2+3+"},  // with option: the secondary key
        {3, kPlatformOptionKey, "2+3-"},  // again: the secondary reversed
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sort);
        PlatformSetModifierKeys(k.mods);
        EXPECT_TRUE(h.SetSortColumn(k.id));
        EXPECT_EQ(h.Sort(), k.sort);
    }
    PlatformSetModifierKeys(0);
}

// The titles' shown text: inside brackets, before a parenthesis, else whole.
TEST(ListHeaderView, ShowsTheShortFormOfATitle) {
    struct Case {
        const char* title;
        const char* shown;
    } cases[] = {{"Solde [icone]", "icone"}, {"Montant (EUR)", "Montant"}, {"  Tiers  (nom)", "Tiers"}, {"Date", "Date"}, {"[", ""}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.title);
        unsigned char shown[256] = {};
        CPListHeaderView::GetShownTitle(PStr(k.title), shown);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(shown + 1), shown[0]), k.shown);
    }
}

namespace {

struct LayoutSets {
    LayoutSets() : account(store1, CPFourCC("LCOL"), 0), group(store2, CPFourCC("LCOL"), 0) {
        header.AddColumn(1, true, 100, 20, 200, PStr("Date"), 0);
        header.AddColumn(2, true, 100, 20, 200, PStr("Libell\x8E"), 0);
        header.AddColumn(3, true, 100, 20, 200, PStr("Montant"), 0);
        for (const char* name : {"Courte", "Large", "Tout"}) Save(account, name);
        Save(group, "Groupe");
    }
    void Save(CPResourceSet& set, const char* name) {
        const short id = set.GetUniqueID();
        set.AddResource(id, PStr(name).data, nullptr, 0, nullptr);
        CPEncodableArray_T<CPListHeaderItem> items;
        items.LoadItems(uint32_t(header.GetColumns().size()), header.GetColumns().data());
        set.SaveArray(id, PStr(name), items);
    }
    std::string Order() {
        std::string s;
        for (const CPListHeaderItem& c : header.GetColumns()) s += std::to_string(c.columnId) + (c.visible ? "" : "h") + ",";
        return s;
    }
    MemoryResourceStorage store1, store2;
    CPResourceSet account, group;
    CPListHeader header;
};

}  // namespace

TEST(ListHeaderColumns, TheMenuNumbersTheLayoutsOfBothSets) {
    LayoutSets t;
    CPMenu menu(false);
    SetupHeaderMenuManager(menu, &t.account, &t.group);
    ASSERT_EQ(menu.GetNbOfItems(), 10);
    unsigned char text[256] = {};
    const auto item = [&](short n) {
        menu.GetItem(n, text);
        return std::string(reinterpret_cast<char*>(text + 1), text[0]);
    };
    EXPECT_EQ(item(2), "Modifier les colonnes\xC9");
    EXPECT_EQ(item(5), "Courte");
    EXPECT_EQ(item(7), "Tout");
    EXPECT_EQ(item(10), "Groupe");

    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    bool edit = false;
    PlatformPoint at{};
    EXPECT_TRUE(HandleHeaderMenuChoice(t.header, &t.account, &t.group, 2, nullptr, &edit, &at));
    EXPECT_TRUE(edit);
    // Item 8 is the separator before the group's set; 11 is past its last layout.
    for (short n : {1, 3, 8, 11}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(HandleHeaderMenuChoice(t.header, &t.account, &t.group, n, nullptr, &edit, &at));
        EXPECT_FALSE(edit);
    }
    // Item 9 opens the group's editor: cancelled, not handled.
    ui.textAnswers = {std::nullopt};
    EXPECT_FALSE(HandleHeaderMenuChoice(t.header, &t.account, &t.group, 9, nullptr, &edit, &at));
    EXPECT_EQ(ui.requests.size(), 1u);
}

TEST(ListHeaderColumns, LayoutsAreLoadedOrReplacedOnceConfirmed) {
    LayoutSets t;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    PlatformPoint at{};
    bool edit = false;
    t.header.MoveColumn(3, 1);
    t.header.ShowColumn(t.header.IdToColumn(2), false);
    // With option and no: the layout is as it was.
    PlatformSetModifierKeys(kPlatformOptionKey);
    ui.yesNoAnswers = {false, true};
    EXPECT_TRUE(HandleHeaderMenuChoice(t.header, &t.account, &t.group, 6, nullptr, &edit, &at));
    ASSERT_EQ(ui.requests.size(), 1u);
    EXPECT_NE(ui.requests[0].message.text.find("Large"), std::string::npos) << ui.requests[0].message.text;
    PlatformSetModifierKeys(0);
    EXPECT_TRUE(HandleHeaderMenuChoice(t.header, &t.account, &t.group, 6, nullptr, &edit, &at));
    EXPECT_EQ(t.Order(), "1,2,3,");
    // With option and yes: "Tout" takes the current columns.
    t.header.MoveColumn(3, 1);
    t.header.ShowColumn(t.header.IdToColumn(2), false);
    PlatformSetModifierKeys(kPlatformOptionKey);
    EXPECT_TRUE(HandleHeaderMenuChoice(t.header, &t.account, &t.group, 7, nullptr, &edit, &at));
    PlatformSetModifierKeys(0);
    t.header.MoveColumn(1, 3);
    EXPECT_TRUE(HandleHeaderMenuChoice(t.header, &t.account, &t.group, 7, nullptr, &edit, &at));
    EXPECT_EQ(t.Order(), "3,1,2h,");
}

TEST(ListHeaderColumns, ALayoutNamingUnknownColumnsKeepsTheKnownOnes) {
    LayoutSets t;
    // A layout from elsewhere: column 9 unknown, column 2 twice, column 3 missing.
    CPListHeader other;
    other.AddColumn(9, true, 50, 20, 200, PStr("Ancienne"), 0);
    other.AddColumn(2, true, 70, 20, 200, PStr("Libell\x8E"), 0);
    other.AddColumn(2, true, 90, 20, 200, PStr("Libell\x8E"), 0);
    other.AddColumn(1, false, 60, 20, 200, PStr("Date"), 0);
    CPEncodableArray_T<CPListHeaderItem> items;
    items.LoadItems(uint32_t(other.GetColumns().size()), other.GetColumns().data());
    const short id = t.account.GetUniqueID();
    t.account.AddResource(id, PStr("Ancienne").data, nullptr, 0, nullptr);
    t.account.SaveArray(id, PStr("Ancienne"), items);
    ASSERT_TRUE(LoadListHeaderLayout(t.header, t.account, id));
    EXPECT_EQ(t.Order(), "2,1h,3,");
    EXPECT_FALSE(LoadListHeaderLayout(t.header, t.account, 999));
}

TEST(ListHeaderColumns, TheEditorAddsReplacesDuplicatesAndDeletes) {
    LayoutSets t;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    CPEditListHeaderColumnsDialog editor(t.header, t.account, nullptr);
    t.header.ShowColumn(3, false);
    ui.textAnswers = {std::string("Sans montant"), std::string("Courte"), std::nullopt};
    EXPECT_TRUE(editor.AddLayout());
    const short made = t.account.GetResourceID(PStr("Sans montant"));
    ASSERT_NE(made, 0);
    EXPECT_EQ(t.account.GetResourcesCount(), 4);
    EXPECT_TRUE(editor.AddLayout());  // an existing name: that layout replaced
    EXPECT_EQ(t.account.GetResourcesCount(), 4);
    EXPECT_FALSE(editor.AddLayout());  // cancelled
    EXPECT_TRUE(editor.DuplicateLayout(made));
    EXPECT_EQ(t.account.GetResourcesCount(), 5);
    ui.yesNoAnswers = {false, true};
    EXPECT_FALSE(editor.DeleteLayout(made));
    EXPECT_TRUE(editor.DeleteLayout(made));
    EXPECT_EQ(t.account.GetResourcesCount(), 4);
    EXPECT_FALSE(editor.ModifyLayout(made));  // gone
    t.header.ShowColumn(3, true);
    const short courte = t.account.GetResourceID(PStr("Courte"));
    ASSERT_TRUE(LoadListHeaderLayout(t.header, t.account, courte));
    EXPECT_EQ(t.Order(), "1,2,3h,");
}
