// The register's own commands: its Edit and Operations menus in the bar while its
// window is in front, the edit command's text by selection size, select all, the
// click modes, the keys that edit, reconcile, settle, add and clear, and the transfer
// counterpart refused for a line that is no transfer.
#include "cocoa/CocoaListViewController.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "platform/event/PlatformEvent.h"
#include "cocoa/CocoaMenuBar.h"
#include "register/VUVCompteListView.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TestStrings.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A register that records the commands its keys send, every command enabled.
class KeyedCompteList : public TestCompteList {
public:
    using TestCompteList::TestCompteList;
    using VUVCompteList::GetListClickMode;
    using VUVCompteList::SetListClickMode;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        if (recording) {
            *enabled = true;
            *checked = false;
            return true;
        }
        return TestCompteList::GetCommandState(command, enabled, checked);
    }
    bool DoCommand(uint32_t command) override {
        if (!recording) return TestCompteList::DoCommand(command);
        sent.push_back(command);
        return true;
    }
    bool recording = false;
    std::vector<uint32_t> sent;
};

class RegisterCommands : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(CPGetDate(14, 3, 2026) + 12 * 3600);
        group = std::make_unique<MemoryUserPreferences>();
        compte = new MemoryCompte("Courant");
        compte->Open();
        for (int day = 1; day <= 4; ++day) {
            Operation op;
            op.date = CPGetDate(uint16_t(day), 3, 2026) + 12 * 3600;
            op.montant = -10.0 * day;
            int32_t id = 0;
            compte->AddOperation(op, &id, false);
        }
    }
    void TearDown() override {
        delete compte;
        group.reset();
        PlatformMenuBar::Shared().Reset();
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }
    KeyedCompteList* Open() {
        auto* list = new KeyedCompteList(*compte);
        list->ICompteList(nullptr);
        return list;
    }
    static std::vector<int32_t> MenuIds() {
        CPMenuBar bar;
        std::vector<int32_t> ids;
        for (short n = 1; n <= bar.GetNbOfMenus(); ++n) {
            int32_t menu = 0;
            if (bar.GetNthMenu(n, &menu)) ids.push_back(bar.GetMenuID(menu));
        }
        return ids;
    }
    static std::string ItemName(uint32_t command) {
        CPMenuBar bar;
        int32_t menu = 0;
        short item = 0;
        unsigned char name[256] = {};
        if (!bar.FindMenuItem(command, menu, item) || !bar.GetMenuItemName(menu, item, name)) return "";
        return Text(name);
    }

    std::unique_ptr<MemoryUserPreferences> group;
    MemoryCompte* compte = nullptr;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped{ui};
};

TEST_F(RegisterCommands, TheEditAndOperationsMenusFollowTheWindow) {
    KeyedCompteList* list = Open();
    CPWindow* window = list->GetWindow();
    ASSERT_NE(window, nullptr);
    // Shown, the window came to the front: its menus are in; behind, they go.
    window->MovedToBack();
    const std::vector<int32_t> before = MenuIds();
    ASSERT_GE(before.size(), 3u);
    EXPECT_EQ(std::count(before.begin(), before.end(), 132), 0);
    window->MovedToFront();
    // In front of the bar's third menu; undo, select all, new operation and the actions reachable.
    std::vector<int32_t> expected = before;
    expected.insert(expected.begin() + 2, {131, 132});
    EXPECT_EQ(MenuIds(), expected);
    CPMenuBar bar;
    int32_t menu = 0;
    short item = 0;
    for (uint32_t command : {11u, 16u, 3100u, 3000u, 3001u, 15u, 3015u, 3107u, 3118u, 500u}) {
        EXPECT_TRUE(bar.FindMenuItem(command, menu, item)) << command;
    }
    // In front once more: not twice.
    window->MovedToFront();
    EXPECT_EQ(MenuIds(), expected);
    window->MovedToBack();
    EXPECT_EQ(MenuIds(), before);
}

TEST_F(RegisterCommands, SelectAllTheEditTextAndTheClickModes) {
    KeyedCompteList* list = Open();
    list->GetWindow()->MovedToFront();
    VUVCompteListView* view = list->GetListView();
    ASSERT_NE(view, nullptr);
    bool enabled = false, checked = false;
    view->SelectOneLine32(2);
    list->GetCommandState(3000, &enabled, &checked);
    EXPECT_EQ(ItemName(3000), "Modifier\xC9");
    ASSERT_TRUE(list->DoCommand(16));
    EXPECT_EQ(view->GetSelectedLines().size(), list->GetNumLines());
    list->GetCommandState(3000, &enabled, &checked);
    EXPECT_EQ(ItemName(3000), "Modifier les op\x8Erations\xC9");

    // Reconciliation mode on and off; settlement leaves it for its own.
    ASSERT_TRUE(list->DoCommand(3107));
    ASSERT_TRUE(list->GetCommandState(3107, &enabled, &checked));
    EXPECT_TRUE(enabled && checked);
    ASSERT_TRUE(list->DoCommand(3122));
    list->GetCommandState(3107, &enabled, &checked);
    EXPECT_FALSE(checked);
    list->GetCommandState(3122, &enabled, &checked);
    EXPECT_TRUE(checked);
    ASSERT_TRUE(list->DoCommand(3122));
    EXPECT_EQ(list->GetListClickMode(), kListClickEdition);
}

TEST_F(RegisterCommands, KeysSendTheCommandOfTheClickMode) {
    KeyedCompteList* list = Open();
    list->recording = true;
    constexpr short cmd = kPlatformCmdKey, opt = kPlatformOptionKey, shift = kPlatformShiftKey;
    const struct {
        unsigned char key;
        short modifiers;
        ListClickMode mode;
        uint32_t command; // 0: the key is not used
    } cases[] = {
        {8, 0, kListClickEdition, 15},         {8, opt, kListClickPointage, 15},
        {13, 0, kListClickEdition, 3000},      {13, opt, kListClickEdition, 3015},
        {3, 0, kListClickPointage, 3015},      {13, opt, kListClickPointage, 3000},
        {13, 0, kListClickReglement, 3016},    {13, opt, kListClickReglement, 3000},
        {13, cmd, kListClickReglement, 3100},  {3, cmd | opt, kListClickEdition, 3101},
        {13, cmd | shift, kListClickEdition, 3102}, {13, cmd | shift | opt, kListClickEdition, 0},
        {'a', 0, kListClickEdition, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " " + std::to_string(c.modifiers) + " " + std::to_string(c.mode));
        list->recording = false;
        list->SetListClickMode(c.mode);
        list->recording = true;
        list->sent.clear();
        EXPECT_EQ(list->HandleKeyDown(c.key, c.modifiers), c.command != 0);
        EXPECT_EQ(list->sent, c.command ? std::vector<uint32_t>{c.command} : std::vector<uint32_t>{});
    }
}

TEST_F(RegisterCommands, EditingGoesOnWithTheNextOperationLineUntilTheLast) {
    KeyedCompteList* list = Open();
    uint32_t first = 1;
    while (list->GetListItemType(first) != kVUVListOperationItem) ++first;
    list->GetListView()->SelectOneLine32(first);
    // Each dialog: a new label, then "Suivante" (item 5), moved up with the VAT block;
    // on the last line it only validates.
    std::vector<std::string> labels;
    for (int n = 0; n < 4; ++n) {
        const std::string label = "Ligne " + std::to_string(n + 1);
        for (char c : label) input.push_back(Key(0, char32_t(uint8_t(c)), 0));
        input.push_back(Mouse(PlatformEventKind::MouseDown, 0, 282, 418 - 32));
        input.push_back(Mouse(PlatformEventKind::MouseUp, 0, 282, 418 - 32));
    }
    ASSERT_TRUE(list->DoCommand(3000));
    EXPECT_TRUE(input.empty());
    // The register's order, top to bottom: each line edited once.
    std::vector<std::string> shown;
    for (uint32_t n = 1; n <= list->GetNumLines(); ++n) {
        ListDataItem item;
        Operation op;
        int32_t id = 0;
        if (list->GetListItem(n, &item) && item.type == kVUVListOperationItem &&
            compte->FindOperation(item.data.op.op, &op, &id))
            shown.push_back(Text(op.libelle));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Ligne 1", "Ligne 2", "Ligne 3", "Ligne 4"}));
    const std::vector<uint32_t> selected = list->GetListView()->GetSelectedLines();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(list->GetListItemType(selected.front()), kVUVListOperationItem);
}

TEST_F(RegisterCommands, ShowingATransferNeedsOneTransferLine) {
    KeyedCompteList* list = Open();
    bool enabled = true, checked = false;
    list->GetListView()->SelectNone();
    ASSERT_TRUE(list->GetCommandState(3017, &enabled, &checked));
    EXPECT_FALSE(enabled);
    uint32_t line = 1;
    while (list->GetListItemType(line) != kVUVListOperationItem) ++line;
    list->GetListView()->SelectOneLine32(line);
    list->GetCommandState(3017, &enabled, &checked);
    EXPECT_TRUE(enabled);
    // An operation that is no transfer: the alert, nothing opened.
    EXPECT_FALSE(list->DoUserShowVirement());
    const auto alerts = ui.Of(PlatformRequestKind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message.listId, 438);
    EXPECT_EQ(alerts[0].message.index, 33);
}

}  // namespace
