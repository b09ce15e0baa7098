// The register's lines under the mouse and the keys: what a double click does and which
// cursor shows by click mode and Option key, clicks on group lines, the arrow keys,
// the contextual menu (its shared values checked, a record chosen applied to every
// selected line in one undo, a command sent), lines dragged out as text with their
// splits and split lines as the register's own items, a split moved onto an operation
// of another group and put back by one undo, and what a drop from elsewhere is taken.
#include "account/VUV3Compte.h"
#include "cocoa/CocoaListViewController.h"
#include "core/CPArray.h"
#include "core/CPDataEncoding.h"
#include "core/CPDesktopClipboard.h"
#include "core/CPFileStream.h"
#include "core/CPResourceSet.h"
#include "core/CPStream.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/event/PlatformKeys.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "platform/kit/PlatformDrag.h"
#include "platform/kit/PlatformDragSession.h"
#include "platform/toolbox/PlatformMenus.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "register/VUVCompteListContextMenu.h"
#include "register/VUVCompteListHeader.h"
#include "register/VUVCompteListView.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

uint32_t Day(int d, int m, int y) { return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + 12 * 3600; }

enum : short { kAlimentation = 1, kSalaire = 2, kLoyer = 3 };
constexpr uint16_t kOption = 0x0800;

// A register whose double-click commands are only noted: the view's choice is what
// these tests read.
class NotingList : public TestCompteList {
public:
    using TestCompteList::TestCompteList;
    std::set<uint32_t> noted;
    std::vector<uint32_t> sent;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        if (!noted.count(command)) return TestCompteList::GetCommandState(command, enabled, checked);
        *enabled = true;
        *checked = false;
        return true;
    }
    bool DoCommand(uint32_t command) override {
        if (!noted.count(command)) return TestCompteList::DoCommand(command);
        sent.push_back(command);
        return true;
    }
};

class RegisterMouse : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(Day(14, 3, 2026));
        PlatformSetScreenBounds(PlatformRect{0, 0, 900, 1440});
        scoped = std::make_unique<PlatformScopedUI>(ui);
        group = std::make_unique<MemoryUserPreferences>();
        compte = new MemoryCompte("Courant");
        compte->Open();
        for (auto [id, name] : {std::pair{kAlimentation, "Alimentation"}, {kSalaire, "Salaire"}, {kLoyer, "Loyer"}})
            compte->GetCategories()->AddResource(id, Pascal(name), Categorie(), nullptr);
    }
    void TearDown() override {
        delete compte; // its register with it
        group.reset();
        scoped.reset();
        PlatformSetModifierKeys(0);
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }

    int32_t Add(const char* label, uint32_t date, double amount, short categorie = kAlimentation) {
        Operation op;
        op.date = date;
        op.mois = CPGetMonth(date);
        std::memcpy(op.libelle, Pascal(label).b, size_t(Pascal(label).b[0]) + 1);
        op.montant = amount;
        op.categorie = categorie;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
        return id;
    }
    void Split(int32_t opId, const char* label, double amount) {
        SousOperation line;
        std::memcpy(line.libelle, Pascal(label).b, size_t(Pascal(label).b[0]) + 1);
        line.montant = amount;
        int32_t id = 0;
        compte->AddSousOperation(opId, line, &id);
    }
    // Numbered 1, 3, 5 and 7: Loyer février (February), then in March Loyer,
    // Courses (two splits) and Salaire.
    void Sample() {
        ids = {Add("Loyer f\x8Evrier", Day(5, 2, 2026), -850, kLoyer), Add("Loyer", Day(5, 3, 2026), -850, kLoyer),
               Add("Courses", Day(6, 3, 2026), -60), Add("Salaire", Day(12, 3, 2026), 2500, kSalaire)};
        Split(ids[2], "Pain", -10);
        Split(ids[2], "Viande", -50);
    }
    template <class List = TestCompteList> List* Open() {
        auto* list = new List(*compte);
        list->ICompteList(nullptr);
        return list;
    }
    void Select(VUVCompteListView& view, std::initializer_list<uint32_t> lines) {
        view.GetListController()->selectAllLines(false);
        for (uint32_t line : lines) view.GetListController()->selectLine(int(line - 1), true);
    }
    // Each operation of the account: label, category and its splits' labels.
    std::string Stored() {
        std::string text;
        Operation op;
        int32_t id = 0;
        for (bool more = compte->GetFirstOperation(op, id); more; more = compte->GetNextOperation(op, id)) {
            Str255 name = {};
            if (op.categorie) compte->GetCategories()->GetResourceName(op.categorie, name);
            text += (text.empty() ? "" : " | ") + Text(op.libelle) + " [" + Text(name) + "]";
            SousOperation s;
            int32_t sid = 0;
            for (bool split = compte->GetFirstSousOperation(op, &s, &sid); split;
                 split = compte->GetNextSousOperation(op, &s, &sid))
                text += " /" + Text(s.libelle);
        }
        return text;
    }

    PlatformScriptedInteraction ui;
    std::unique_ptr<PlatformScopedUI> scoped;
    std::unique_ptr<MemoryUserPreferences> group;
    MemoryCompte* compte = nullptr;
    std::vector<int32_t> ids;
};

// ---------------------------------------------------------------- clicks and cursor

TEST_F(RegisterMouse, DoubleClicksAndTheCursorFollowTheClickModeAndTheOptionKey) {
    Sample();
    auto* list = Open<NotingList>();
    list->noted = {3000, 3015, 3016, 3101, 3114, 3115, 3118};
    list->ShowGroups(false);
    list->ExtendOperations(true);
    VUVCompteListView& view = *list->GetListView();
    ASSERT_EQ(Words(list->GetLines()), "O1+ O3+ O5+ S5.1 S5.2 O7+");
    struct Case {
        ListClickMode mode;
        uint16_t modifiers;
        uint32_t command;
        int16_t cursor; // 0: the pane's own
    };
    const Case cases[] = {
        {kListClickEdition, 0, 3000, 0},      {kListClickEdition, kOption, 3015, 1002},
        {kListClickPointage, 0, 3015, 1002},  {kListClickPointage, kOption, 3000, 0},
        {kListClickSelection, 0, 3000, 0},    {kListClickSelection, kOption, 3015, 1002},
        {kListClickCount, 0, 3000, 0},        {kListClickCount, kOption, 3015, 1002},
        {kListClickReglement, 0, 3016, 1003}, {kListClickReglement, kOption, 3000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.modifiers ? " option" : ""));
        list->GetPrefs()->clickMode = c.mode;
        list->sent.clear();
        view.SelectOneLine32(2);
        EXPECT_TRUE(view.ClickInLineItem32(2, kVUVStdColLibelle, true, short(c.modifiers)));
        EXPECT_EQ(list->sent, std::vector<uint32_t>{c.command});
        // A split line takes the same double click.
        list->sent.clear();
        view.ClickInLineItem32(4, kVUVStdColMontant, true, short(c.modifiers));
        EXPECT_EQ(list->sent, std::vector<uint32_t>{c.command});
        PlatformSetModifierKeys(c.modifiers);
        PlatformWindowServer::Shared().SetCursor(-1);
        Rect valid{};
        EXPECT_TRUE(view.UpdateCursor(Point{10, 10}, &valid));
        EXPECT_EQ(PlatformWindowServer::Shared().Cursor(), c.cursor);
        EXPECT_EQ(valid.bottom - valid.top, view.GetHeight()) << "the whole pane";
        PlatformSetModifierKeys(0);
    }
    // Whatever the mode: the note and enclosure columns, and a remainder adds splits.
    list->GetPrefs()->clickMode = kListClickReglement;
    const struct {
        uint32_t line;
        short column;
        bool doubleClick;
        uint16_t modifiers;
        std::vector<uint32_t> sent;
    } cells[] = {
        {2, kVUVStdColNote, true, 0, {3118}},
        {2, kVUVStdColPieceJointe, true, 0, {3115}},
        {2, kVUVStdColPieceJointe, true, kOption, {3114}},
        {2, kVUVStdColLibelle, false, 0, {}},
        {4, kVUVStdColNote, true, 0, {3118}},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(std::to_string(c.line) + "/" + std::to_string(c.column));
        list->sent.clear();
        view.ClickInLineItem32(c.line, c.column, c.doubleClick, short(c.modifiers));
        EXPECT_EQ(list->sent, c.sent);
    }
    // The splits of Courses leave 0 of its amount: the remainder line shows once they
    // do not cover it.
    Operation op;
    compte->GetOperation(ids[2], &op);
    op.montant = -80;
    compte->ModifyOperation(ids[2], op);
    ASSERT_EQ(Words(list->GetLines()), "O1+ O3+ O5+ S5.1 S5.2 R5 O7+");
    list->sent.clear();
    view.ClickInLineItem32(6, kVUVStdColLibelle, true, 0);
    EXPECT_EQ(list->sent, std::vector<uint32_t>{3101});
}

// A register far taller than 16 bits of points: scrolled to its end, its last lines
// are drawn and a click on the last selects it.
TEST_F(RegisterMouse, AHundredThousandLinesScrollToTheirEndAndTheLastTakesAClick) {
    // An account numbers at most 32,767 operations: three splits each, opened, make the rest.
    {
        MemoryCompte::Bulk bulk(*compte);
        for (int n = 0; n < 25000; ++n) {
            const int32_t id = Add("Ligne", Day(1 + n % 28, 1 + n / 28 % 12, 2000 + n / 336 % 25), -3);
            for (const char* split : {"Un", "Deux", "Trois"}) Split(id, split, -1);
        }
    }
    auto* list = Open();
    list->ShowGroups(false);
    list->ExtendOperations(true);
    list->GetWindow()->SetPosition(Rect{0, 0, 700, 1200});
    VUVCompteListView& view = *list->GetListView();
    const uint32_t last = view.GetLineCount();
    ASSERT_GE(last, 100000u);
    view.ScrollToLine(last);
    PlatformWindow* window = list->GetWindow()->GetCocoaWindow();
    window->OrderFront();
    window->Display();
    EXPECT_EQ(view.GetLastVisibleLine32(), last);
    CocoaNSTableView* table = view.GetListController()->tableView();
    const PlatformFRect row = table->RectOfRow(int(last - 1));
    ASSERT_GT(row.origin.y, 32767.f * 8);
    const PlatformFPoint at = table->ConvertToWindow({row.origin.x + 30, row.origin.y + row.size.height / 2});
    // Handed to the table as the window hands a click over.
    table->MouseDown(Mouse(PlatformEventKind::MouseDown, window->Id(), at.x, at.y));
    table->MouseUp(Mouse(PlatformEventKind::MouseUp, window->Id(), at.x, at.y));
    EXPECT_EQ(view.GetSelectedLines(), std::vector<uint32_t>{last});
}

TEST_F(RegisterMouse, GroupLinesCarryTheirLinesAndTheArrowKeysOpenAndClose) {
    Sample();
    TestCompteList* list = Open();
    VUVCompteListView& view = *list->GetListView();
    CocoaListViewController& table = *view.GetListController();
    ASSERT_EQ(Words(list->GetLines()), "H1 O1 H3 O3 O5 O7");
    // The title of a selected group selects its lines; of an unselected one deselects them.
    Select(view, {3, 5});
    EXPECT_FALSE(view.ClickInLineItem32(3, kVUVStdColLibelle, false, 0));
    EXPECT_EQ(view.GetSelectedLines(), (std::vector<uint32_t>{3, 4, 5, 6}));
    table.selectLine(2, false);
    EXPECT_FALSE(view.ClickInLineItem32(3, kVUVStdColLibelle, false, 0));
    EXPECT_TRUE(view.GetSelectedLines().empty());
    // A double click on the title closes it, one in the first column opens it again.
    view.SelectOneLine32(3);
    EXPECT_TRUE(view.ClickInLineItem32(3, kVUVStdColLibelle, true, 0));
    EXPECT_EQ(Words(list->GetLines()), "H1 O1 H3-");
    EXPECT_TRUE(view.ClickInLineItem32(3, kVUVStdColDisclosure, false, 0));
    EXPECT_EQ(Words(list->GetLines()), "H1 O1 H3 O3 O5 O7");
    // Arrows on a group: left closes, right opens.
    view.SelectOneLine32(1);
    EXPECT_TRUE(view.HandleKeyDown(28, 0));
    EXPECT_EQ(Words(list->GetLines()), "H1- H3 O3 O5 O7");
    EXPECT_TRUE(view.HandleKeyDown(29, 0));
    EXPECT_EQ(Words(list->GetLines()), "H1 O1 H3 O3 O5 O7");
    // On an operation: right shows its splits, left hides them; the first selected
    // line decides.
    Select(view, {5, 6});
    EXPECT_TRUE(view.HandleKeyDown(29, 0));
    EXPECT_EQ(Words(list->GetLines()), "H1 O1 H3 O3 O5+ S5.1 S5.2 O7+");
    view.SelectOneLine32(5);
    EXPECT_TRUE(view.HandleKeyDown(28, 0));
    EXPECT_EQ(Words(list->GetLines()), "H1 O1 H3 O3 O5 O7+");
}

// ---------------------------------------------------------------- contextual menu

TEST_F(RegisterMouse, TheContextMenuChecksWhatTheLinesShareAndAppliesAChoiceInOneUndo) {
    Sample();
    TestCompteList* list = Open();
    list->ShowGroups(false);
    VUVCompteListView& view = *list->GetListView();
    ASSERT_EQ(Words(list->GetLines()), "O1 O3 O5 O7");
    const auto mark = [](CPSubMenu& menu, short item) {
        uint8_t m = 0;
        PlatformGetItemMark(menu.GetMenuHandle(), item, &m);
        return m;
    };
    const auto marked = [&](CPSubMenu& menu) {
        std::vector<short> items;
        for (short i = 1; i <= menu.GetNbOfItems(); ++i)
            if (mark(menu, i)) items.push_back(i);
        return items;
    };
    const short loyer = short(compte->GetCategories()->GetResourceIndex(kLoyer) + 1);
    const short alimentation = short(compte->GetCategories()->GetResourceIndex(kAlimentation) + 1);
    {
        // Both rents: their category and their mode (none) are checked; their months differ.
        Select(view, {1, 2});
        VUVCompteListContextMenu menu(*list);
        CPSubMenu* categories = menu.GetSubMenu(kVUVContextCategoriesMenu);
        ASSERT_NE(categories, nullptr);
        EXPECT_EQ(categories->GetNbOfItems(), 4) << "no category, then the set's three";
        EXPECT_EQ(marked(*categories), std::vector<short>{loyer});
        EXPECT_EQ(marked(*menu.GetSubMenu(kVUVContextModesMenu)), std::vector<short>{1});
        EXPECT_TRUE(marked(*menu.GetSubMenu(kVUVContextMoisMenu)).empty());
        for (short id : {kVUVContextAffectationsMenu, kVUVContextTiersMenu, kVUVContextAffairesMenu, kVUVContextTvaMenu})
            EXPECT_NE(menu.GetSubMenu(id), nullptr) << id;
        // The commands in their order, each named.
        std::vector<uint32_t> commands;
        for (short i = 1; i <= menu.GetMenu().GetNbOfItems(); ++i) {
            if (!menu.GetCommand(i)) continue;
            commands.push_back(menu.GetCommand(i));
            Str255 name = {};
            menu.GetMenu().GetItem(i, name);
            EXPECT_GT(name[0], 0) << menu.GetCommand(i);
        }
        ASSERT_GE(commands.size(), 4u);
        EXPECT_EQ(std::vector<uint32_t>(commands.begin(), commands.begin() + 4),
                  (std::vector<uint32_t>{3000, 3001, 3016, 3015}));
        // Alimentation chosen: both lines change, one undo puts both back.
        short at = 0;
        for (short i = 1; i <= menu.GetMenu().GetNbOfItems(); ++i) {
            uint8_t m = 0;
            PlatformGetItemMark(menu.GetMenu().GetMenuHandle(), i, &m);
            if (m == kVUVContextCategoriesMenu) at = i;
        }
        ASSERT_GT(at, 0);
        EXPECT_TRUE(menu.Choose(at, kVUVContextCategoriesMenu, alimentation));
    }
    EXPECT_EQ(Stored(), "Loyer f\x8Evrier [Alimentation] | Loyer [Alimentation] | Courses [Alimentation] /Pain /Viande "
                        "| Salaire [Salaire]");
    ASSERT_TRUE(list->GetActionHandler().UndoLastAction());
    EXPECT_EQ(Stored(), "Loyer f\x8Evrier [Loyer] | Loyer [Loyer] | Courses [Alimentation] /Pain /Viande "
                        "| Salaire [Salaire]");
    {
        // Lines of different categories in one month: no category checked, March is;
        // "no category" chosen clears it on both.
        Select(view, {2, 3});
        VUVCompteListContextMenu menu(*list);
        EXPECT_TRUE(marked(*menu.GetSubMenu(kVUVContextCategoriesMenu)).empty());
        EXPECT_EQ(marked(*menu.GetSubMenu(kVUVContextMoisMenu)), std::vector<short>{3});
        EXPECT_TRUE(menu.Choose(1, kVUVContextCategoriesMenu, 1));
        EXPECT_EQ(Stored(), "Loyer f\x8Evrier [Loyer] | Loyer [] | Courses [] /Pain /Viande | Salaire [Salaire]");
        EXPECT_FALSE(menu.Choose(1, kVUVContextCategoriesMenu, 9)) << "no such record";
    }
    {
        // A command item is sent: "Masquer la sélection" hides the selected line.
        view.SelectOneLine32(4);
        VUVCompteListContextMenu menu(*list);
        short hide = 0;
        for (short i = 1; i <= menu.GetMenu().GetNbOfItems(); ++i)
            if (menu.GetCommand(i) == 3008) hide = i;
        ASSERT_GT(hide, 0);
        EXPECT_TRUE(menu.Choose(hide, menu.GetMenu().GetMenuID(), hide));
        EXPECT_EQ(Words(list->GetLines()), "O1 O3 O5");
    }
    {
        // With nothing selected the commands that need lines are disabled, and a
        // disabled one chosen does nothing.
        view.SelectNone();
        VUVCompteListContextMenu menu(*list);
        short edit = 0;
        for (short i = 1; i <= menu.GetMenu().GetNbOfItems(); ++i)
            if (menu.GetCommand(i) == 3000) edit = i;
        ASSERT_GT(edit, 0);
        EXPECT_FALSE(PlatformIsMenuItemEnabled(menu.GetMenu().GetMenuHandle(), edit));
        EXPECT_FALSE(menu.Choose(edit, menu.GetMenu().GetMenuID(), edit));
    }
}

TEST_F(RegisterMouse, ShiftF10OpensTheMenuOfTheSelectedLinesAndItsChoiceIsOneUndo) {
    Sample();
    TestCompteList* list = Open();
    list->ShowGroups(false);
    VUVCompteListView& view = *list->GetListView();
    ASSERT_EQ(Words(list->GetLines()), "O1 O3 O5 O7");
    PlatformWindow& w = *list->GetWindow()->GetCocoaWindow();
    w.OrderFront();
    CocoaNSTableView* table = view.GetListController()->tableView();
    ASSERT_TRUE(w.MakeFirstResponder(table));

    // The categories submenu's title, as the menu shows it.
    Select(view, {1, 2});
    std::string categoriesTitle;
    {
        VUVCompteListContextMenu menu(*list);
        for (short i = 1; i <= menu.GetMenu().GetNbOfItems(); ++i) {
            uint8_t m = 0;
            PlatformGetItemMark(menu.GetMenu().GetMenuHandle(), i, &m);
            if (m != kVUVContextCategoriesMenu) continue;
            Str255 name = {};
            menu.GetMenu().GetItem(i, name);
            categoriesTitle = PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(name + 1), name[0]));
        }
    }
    ASSERT_FALSE(categoriesTitle.empty());

    // Each wait of an open list runs the next step: it reads the list as a screen
    // reader would, then types.
    std::deque<std::function<void()>> steps;
    backend->SetInputSource([&](uint32_t) {
        if (steps.empty()) return false;
        const std::function<void()> step = std::move(steps.front());
        steps.pop_front();
        step();
        return true;
    });
    const auto openList = []() -> PlatformView* {
        for (PlatformWindow* p : PlatformWindowServer::Shared().Windows())
            if (p->IsVisible() && p->Kind() == PlatformWindowKind::Popup) return p->ContentView();
        return nullptr;
    };
    const auto type = [&](const char* name, int times = 1) {
        const PlatformKeyName* k = PlatformFindKeyName(name);
        for (int n = 0; n < times; ++n) PlatformEventPump::Shared().Post(Key(0, k->ch, k->code));
    };
    // Down presses from the highlighted item (-1: none) to another: one per choosable
    // item on the way. A menu opens with none, a submenu on its first item.
    const auto downsTo = [](PlatformView& open, int index, int from) {
        int downs = 0;
        for (int i = from + 1; i <= index; ++i) downs += open.AccessibleItem(i).actions.empty() ? 0 : 1;
        return downs;
    };
    const auto itemNamed = [](PlatformView& open, const std::string& name) {
        for (int i = 0; i < open.AccessibleItemCount(); ++i)
            if (open.AccessibleItem(i).name == name) return i;
        return -1;
    };
    const auto checkedItems = [](PlatformView& open) {
        std::vector<std::string> names;
        for (int i = 0; i < open.AccessibleItemCount(); ++i)
            if (open.AccessibleItem(i).checked) names.push_back(open.AccessibleItem(i).name);
        return names;
    };
    const PlatformKeyName* f10 = PlatformFindKeyName("F10");
    const auto shiftF10 = [&] {
        PlatformWindowServer::Shared().Route(Key(w.Id(), f10->ch, f10->code, kPlatformShiftKey));
    };
    const std::string before = Stored();

    // Escape closes the menu; nothing changes. The menu opens under the first line.
    PlatformFRect frame{};
    steps.push_back([&] {
        PlatformView* open = openList();
        ASSERT_NE(open, nullptr);
        frame = open->Window()->Frame();
        EXPECT_EQ(open->AccessibleInfo().role, PlatformAccessibleRole::Menu);
        ASSERT_GE(itemNamed(*open, categoriesTitle), 0);
        EXPECT_EQ(open->AccessibleItem(itemNamed(*open, categoriesTitle)).role, PlatformAccessibleRole::MenuItem);
        type("Escape");
    });
    shiftF10();
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(openList(), nullptr);
    EXPECT_EQ(Stored(), before);
    // A contextual menu's corner lies 2 points past the place it opens at.
    const PlatformFPoint rowBottom = table->ConvertToWindow({0, table->RectOfRow(0).MaxY()});
    EXPECT_NEAR(frame.origin.y, w.Frame().origin.y + rowBottom.y + 2, 1);
    EXPECT_NEAR(frame.origin.x, w.Frame().origin.x + rowBottom.x + 9 + 2, 1);

    // Both rents share Loyer, checked; Alimentation chosen with the arrows and Return
    // goes on both, and one undo gives both theirs back.
    std::vector<std::string> checked;
    steps.push_back([&] {
        PlatformView* open = openList();
        ASSERT_NE(open, nullptr);
        EXPECT_FALSE(open->AccessibleItem(0).selected);
        type("Down", downsTo(*open, itemNamed(*open, categoriesTitle), -1));
        type("Right");
    });
    steps.push_back([&] {
        PlatformView* open = openList();
        ASSERT_NE(open, nullptr);
        checked = checkedItems(*open);
        EXPECT_TRUE(open->AccessibleItem(0).selected);
        type("Down", downsTo(*open, itemNamed(*open, "Alimentation"), 0));
        type("Return");
    });
    shiftF10();
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(checked, std::vector<std::string>{"Loyer"});
    EXPECT_EQ(Stored(), "Loyer f\x8Evrier [Alimentation] | Loyer [Alimentation] | Courses [Alimentation] /Pain /Viande "
                        "| Salaire [Salaire]");
    ASSERT_TRUE(list->GetActionHandler().UndoLastAction());
    EXPECT_EQ(Stored(), before);

    // Nothing selected: no menu, a beep.
    view.SelectNone();
    const uint32_t beeps = PlatformBeepCount();
    shiftF10();
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    EXPECT_EQ(openList(), nullptr);
}

// ---------------------------------------------------------------- drags

TEST_F(RegisterMouse, LinesDragOutAsTextWithTheirSplitsAndSplitLinesAsTheirItems) {
    Sample();
    TestCompteList* list = Open();
    list->ShowGroups(false);
    list->ExtendOperations(true);
    VUVCompteListView& view = *list->GetListView();
    ASSERT_EQ(Words(list->GetLines()), "O1+ O3+ O5+ S5.1 S5.2 O7+");
    const auto drag = [&](std::initializer_list<uint32_t> lines, std::string* text, std::string* splits) {
        Select(view, lines);
        PlatformDrag d;
        view.FillDragData(&d, 1, std::vector<short>{});
        const PlatformDrag::Flavor* t = d.FindFlavor(1, CPFourCC("TEXT"));
        const PlatformDrag::Flavor* s = d.FindFlavor(1, CPFourCC("ssOp"));
        *text = t ? t->data : "";
        *splits = s ? s->data : "";
        return s != nullptr;
    };
    const auto records = [](const std::string& text) {
        std::vector<std::string> labels;
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\r', at);
            if (end == std::string::npos) end = text.size();
            labels.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        return labels;
    };
    const auto holds = [](const std::string& record, const std::string& word) {
        return record.find(word) != std::string::npos;
    };
    std::string text, splits;
    // Two operations: each followed by its splits, no items of the register's own.
    EXPECT_FALSE(drag({2, 3}, &text, &splits));
    std::vector<std::string> lines = records(text);
    ASSERT_EQ(lines.size(), 4u) << text;
    EXPECT_TRUE(holds(lines[0], "Loyer"));
    EXPECT_TRUE(holds(lines[1], "Courses"));
    EXPECT_TRUE(holds(lines[2], "Pain"));
    EXPECT_TRUE(holds(lines[3], "Viande"));
    // That text dropped on another account's register gives both, splits and all.
    {
        MemoryCompte other("Epargne");
        other.Open();
        TestCompteList target(other);
        target.ICompteModule();
        target.Preload();
        auto* stream = new CPHandleStream();
        int32_t count = int32_t(text.size());
        stream->WriteData(text.data(), &count);
        std::unique_ptr<CPHandleStream> owned(stream);
        ASSERT_TRUE(target.DoUserDropText(*stream));
        Operation op;
        int32_t id = 0, found = 0, splitCount = 0;
        for (bool more = other.GetFirstOperation(op, id); more; more = other.GetNextOperation(op, id)) {
            ++found;
            SousOperation s;
            int32_t sid = 0;
            for (bool split = other.GetFirstSousOperation(op, &s, &sid); split;
                 split = other.GetNextSousOperation(op, &s, &sid))
                ++splitCount;
        }
        EXPECT_EQ(found, 2);
        EXPECT_EQ(splitCount, 2);
    }
    // A split and an operation: the operation's text, no items.
    EXPECT_FALSE(drag({4, 6}, &text, &splits));
    lines = records(text);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(holds(lines[0], "Salaire"));
    // Split lines only: their items, in the array's stream form.
    EXPECT_TRUE(drag({5}, &text, &splits));
    CPHandleStream stream;
    int32_t count = int32_t(splits.size());
    stream.WriteData(splits.data(), &count);
    stream.SetMarker(0, kCPFromStart);
    CPEncodableArray_T<ListDataItem> items;
    items.GetFrom(stream, CPDataEncoding());
    ASSERT_EQ(items.GetNumItems(), 1u);
    ListDataItem item;
    items.GetArrayItem(1, item);
    EXPECT_EQ(Word(item), "S5.2");
    // Only one split line alone can move.
    EXPECT_TRUE(view.CanMoveSelection());
    for (auto selection : {std::vector<uint32_t>{4, 5}, std::vector<uint32_t>{3}, std::vector<uint32_t>{}}) {
        view.GetListController()->selectAllLines(false);
        for (uint32_t line : selection) view.GetListController()->selectLine(int(line - 1), true);
        EXPECT_FALSE(view.CanMoveSelection());
    }
}

TEST_F(RegisterMouse, ASplitDroppedOnAnOperationOfAnotherGroupMovesThereAndOneUndoPutsItBack) {
    Sample();
    TestCompteList* list = Open();
    VUVCompteListView& view = *list->GetListView();
    view.SelectOneLine32(5);
    list->ExtendOperation(5, true);
    ASSERT_EQ(Words(list->GetLines()), "H1 O1 H3 O3 O5+ S5.1 S5.2 O7");
    // "Viande" (line 7) dropped before row 1, the February rent's line: up, onto it.
    view.SelectOneLine32(7);
    view.SelectionMoved(std::vector<short>{6}, 1);
    EXPECT_EQ(Stored(), "Loyer f\x8Evrier [Loyer] /Viande | Loyer [Loyer] | Courses [Alimentation] /Pain "
                        "| Salaire [Salaire]");
    ASSERT_TRUE(list->GetActionHandler().UndoLastAction());
    EXPECT_EQ(Stored(), "Loyer f\x8Evrier [Loyer] | Loyer [Loyer] | Courses [Alimentation] /Pain /Viande "
                        "| Salaire [Salaire]");
    list->ExtendOperations(false);
    list->ExtendOperation(5, true);
    ASSERT_EQ(Words(list->GetLines()).size(), std::string("H1 O1 H3 O3 O5+ S5.1 S5.2 O7").size());
    const auto lineOf = [&](const char* label) {
        for (uint32_t line = 1; line <= list->GetNumLines(); ++line) {
            unsigned char text[256] = {};
            view.LineString(line, kVUVStdColLibelle, text);
            if (Text(text) == label) return line;
        }
        return 0u;
    };
    // Down: "Pain" dropped before Salaire's row, onto Salaire.
    const uint32_t pain = lineOf("Pain"), salaire = lineOf("Salaire");
    ASSERT_EQ(pain + 1 + (pain == 6 ? 1 : 0), salaire);
    view.SelectOneLine32(pain);
    view.SelectionMoved(std::vector<short>{short(pain - 1)}, short(salaire - 1));
    EXPECT_EQ(Stored(), "Loyer f\x8Evrier [Loyer] | Loyer [Loyer] | Courses [Alimentation] /Viande "
                        "| Salaire [Salaire] /Pain");
    ASSERT_TRUE(list->GetActionHandler().UndoLastAction());
    const std::string before = Stored();
    // Onto a group's title, its own operation, itself or past the end: nothing moves; nor
    // does an operation line.
    list->ExtendOperations(false);
    list->ExtendOperation(5, true);
    ASSERT_EQ(Words(list->GetLines()).size(), std::string("H1 O1 H3 O3 O5+ S5.1 S5.2 O7").size());
    const uint32_t split = lineOf("Pain");
    for (short row : {2, 4, 5, 6, 8}) {
        view.SelectOneLine32(split);
        view.SelectionMoved(std::vector<short>{short(split - 1)}, row);
        EXPECT_EQ(Stored(), before) << row;
    }
    view.SelectOneLine32(4);
    view.SelectionMoved(std::vector<short>{3}, 1);
    EXPECT_EQ(Stored(), before);
}

TEST_F(RegisterMouse, FromElsewhereTextAndTextOrAccountFilesAreTakenAndOtherFilesRefused) {
    TempFolder folder;
    TestCompteList* list = Open();
    VUVCompteListView& view = *list->GetListView();
    struct Case {
        const char* name;
        uint32_t type; // 0: none
        bool taken;
    };
    const Case cases[] = {
        {"releve.txt", CPFourCC("TEXT"), true}, {"Livret", CPFourCC("CPT3"), true},
        {"export.qif", 0, true},                {"notes.txt", 0, true},
        {"facture.pdf", CPFourCC("PDF "), false}, {"donnees.dat", 0, false},
        {"Groupe", CPFourCC("SOC3"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write(c.name, "x");
        if (c.type) {
            PlatformFInfo info;
            info.fdType = c.type;
            PlatformSetFInfo(folder.Spec(c.name), info);
        }
        PlatformDrag files;
        ASSERT_TRUE(files.AddFile(1, folder.Spec(c.name), false));
        PlatformDragSession session(nullptr);
        session.SetItems(&files);
        EXPECT_EQ(view.AcceptsForeignDrag(session), c.taken);
        EXPECT_EQ(view.AcceptDrop(&files, 1), c.taken);
    }
    // Nothing at all, or a flavour of no use: refused.
    {
        PlatformDragSession session(nullptr);
        EXPECT_FALSE(view.AcceptsForeignDrag(session));
        CPDesktopClipboard(session.Pasteboard()).Put(CPFourCC("PICT"), "x", 1);
        EXPECT_FALSE(view.AcceptsForeignDrag(session));
        CPDesktopClipboard(session.Pasteboard()).Put(CPFourCC("TEXT"), "x", 1);
        EXPECT_TRUE(view.AcceptsForeignDrag(session));
    }
    // The register's own drag carries only its split line back: text from itself is
    // no drop.
    PlatformDrag own;
    const uint32_t self = view.GetDragIdentity();
    own.AddFlavor(1, CPFourCC("Self"), std::string(reinterpret_cast<const char*>(&self), sizeof self), true);
    own.AddFlavor(1, CPFourCC("TEXT"), "Loyer", false);
    EXPECT_FALSE(view.AcceptDrop(&own, 1));
    EXPECT_FALSE(view.Drop(&own, 1, true, true, false));
    EXPECT_EQ(compte->GetNbOfOperations(), 0);
}

} // namespace
