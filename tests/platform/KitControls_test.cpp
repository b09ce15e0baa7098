#include "platform/System.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/kit/PlatformSplitView.h"
#include "platform/kit/PlatformTextEditing.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformPasteboard.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr char32_t kLeftKey = 0xF702, kDownKey = 0xF701;

::testing::AssertionResult MatchesKitGolden(const PlatformImage& image, const std::string& name) {
    std::string message;
    if (PlatformCheckGolden(image, std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/kit/" + name + ".png",
                            std::string(KAMBRIO_BINARY_DIR) + "/golden-output/kit/" + name + "-", {}, message))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << message;
}

// A shown window holding the views under test, with events routed as the server does.
class KitTest : public HeadlessFixture {
protected:
    void Open(float width = 320, float height = 200) {
        window = std::make_unique<PlatformWindow>(PlatformWindowKind::Document, PlatformMakeRect(100, 100, width, height),
                                                  "Contrôles");
        window->SetContentView(&content);
        window->OrderFront();
    }
    void TearDown() override {
        if (window) window->SetContentView(nullptr);
        window.reset();
        HeadlessFixture::TearDown();
    }
    void Send(PlatformEvent e) {
        e.window = window->Id();
        PlatformWindowServer::Shared().Route(e);
    }
    void Click(float x, float y, int16_t clicks = 1, uint16_t mods = 0) {
        Send(Mouse(PlatformEventKind::MouseDown, 0, x, y, clicks, mods));
        Send(Mouse(PlatformEventKind::MouseUp, 0, x, y, clicks, mods));
    }
    void Type(const std::string& text) {
        for (char32_t ch : PlatformTextBuffer::Decode(text)) Send(Key(0, ch, 0));
    }
    void Press(char32_t ch, uint16_t mods = 0) { Send(Key(0, ch, 0, mods)); }
    void Focus(PlatformTextField& field) { ASSERT_TRUE(window->MakeFirstResponder(&field)); }
    PlatformImage Picture() {
        window->Display();
        return window->Backing();
    }

    PlatformView content;
    std::unique_ptr<PlatformWindow> window;
};

}  // namespace

TEST_F(KitTest, ButtonsMoveTheirStateThenCallTheAction) {
    struct Case {
        PlatformButtonType type;
        int start;
        int after;
    } cases[] = {
        {PlatformButtonType::MomentaryLight, 0, 0},
        {PlatformButtonType::PushOnPushOff, 0, 1},
        {PlatformButtonType::PushOnPushOff, 1, 0},
        {PlatformButtonType::Switch, 1, 0},
        {PlatformButtonType::Switch, -1, 0},
        {PlatformButtonType::Radio, 1, 1},
    };
    Open();
    for (const Case& c : cases) {
        PlatformButton button(PlatformMakeRect(10, 10, 100, 24), "OK");
        button.SetButtonType(c.type);
        button.SetState(c.start);
        int calls = 0, seen = 99;
        button.SetAction([&](PlatformControl& b) {
            ++calls;
            seen = b.IntValue();
        });
        content.AddSubview(&button);
        Click(50, 20);
        EXPECT_EQ(calls, 1) << int(c.type);
        EXPECT_EQ(seen, c.after) << int(c.type) << " from " << c.start;
        button.RemoveFromSuperview();
    }
}

TEST_F(KitTest, ButtonClicksThatDoNotCount) {
    Open();
    PlatformButton button(PlatformMakeRect(10, 10, 100, 24), "OK");
    int calls = 0;
    button.SetAction([&](PlatformControl&) { ++calls; });
    content.AddSubview(&button);
    // Released outside the button: no click.
    Send(Mouse(PlatformEventKind::MouseDown, 0, 50, 20));
    Send(Mouse(PlatformEventKind::MouseDragged, 0, 200, 100));
    Send(Mouse(PlatformEventKind::MouseUp, 0, 200, 100));
    // Disabled: no click.
    button.SetEnabled(false);
    Click(50, 20);
    EXPECT_EQ(calls, 0);
    // Return reaches a default button through its key equivalent; Escape does not.
    button.SetEnabled(true);
    button.SetKeyEquivalent("\r");
    PlatformEvent escape = Key(window->Id(), 0x1B, 0x35);
    EXPECT_FALSE(PlatformPerformKeyEquivalent(&content, escape));
    EXPECT_TRUE(PlatformPerformKeyEquivalent(&content, Key(window->Id(), U'\r', 0x24)));
    EXPECT_EQ(calls, 1);
}

TEST_F(KitTest, AnActionThatThrowsStaysInTheKit) {
    Open();
    PlatformButton button(PlatformMakeRect(10, 10, 100, 24), "OK");
    button.SetAction([](PlatformControl&) { throw std::runtime_error("program fault"); });
    content.AddSubview(&button);
    const uint32_t beeps = PlatformBeepCount();
    EXPECT_NO_THROW(Click(50, 20));
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    EXPECT_FALSE(button.SendAction());
}

TEST_F(KitTest, SegmentsByTrackingMode) {
    Open();
    PlatformSegmentedControl seg(PlatformMakeRect(10, 10, 300, 24));
    seg.SetSegmentCount(3);
    const char* labels[] = {"Jour", "Mois", "Année"};
    for (int i = 0; i < 3; ++i) {
        seg.SetLabel(i, labels[i]);
        seg.SetTag(i, 10 * (i + 1));
    }
    std::vector<int32_t> sent;
    seg.SetAction([&](PlatformControl& c) {
        auto& s = static_cast<PlatformSegmentedControl&>(c);
        sent.push_back(s.TagOf(s.SelectedSegment()));
    });
    content.AddSubview(&seg);

    Click(160, 20);  // the second segment
    EXPECT_EQ(sent, (std::vector<int32_t>{20}));
    EXPECT_EQ(seg.SelectedSegment(), 1);

    seg.SetTrackingMode(PlatformSegmentTracking::Momentary);
    seg.SetSelectedSegment(-1);
    Click(260, 20);
    EXPECT_EQ(sent.back(), 30);
    EXPECT_EQ(seg.SelectedSegment(), -1);
    EXPECT_FALSE(seg.IsSelected(2));

    seg.SetTrackingMode(PlatformSegmentTracking::SelectAny);
    Click(60, 20);
    Click(260, 20);
    Click(60, 20);
    EXPECT_FALSE(seg.IsSelected(0));
    EXPECT_TRUE(seg.IsSelected(2));

    // A disabled segment takes no click.
    seg.SetEnabled(1, false);
    const size_t before = sent.size();
    Click(160, 20);
    EXPECT_EQ(sent.size(), before);
}

TEST_F(KitTest, PopUpListAnsweredByClickKeysOrDismissed) {
    Open(320, 300);
    PlatformPopUpButton popup(PlatformMakeRect(10, 10, 160, 24));
    popup.AddItem("Débit", 1);
    popup.AddItem("Crédit", 2);
    popup.AddSeparator();
    popup.AddItem("Virement", 3);
    popup.ItemAt(3)->SetEnabled(false);
    int calls = 0;
    popup.SetAction([&](PlatformControl&) { ++calls; });
    content.AddSubview(&popup);
    ASSERT_EQ(popup.IndexOfSelectedItem(), 0);

    // The list opens 2 px below the button, items 22 px high from 1 px down.
    input.push_back(Mouse(PlatformEventKind::MouseUp, window->Id(), 50, 20));
    input.push_back(Mouse(PlatformEventKind::MouseDown, window->Id(), 50, 36 + 1 + 22 + 5));
    Send(Mouse(PlatformEventKind::MouseDown, 0, 50, 20));
    EXPECT_EQ(popup.IndexOfSelectedItem(), 1);
    EXPECT_EQ(calls, 1);

    // A disabled item or a separator does not answer; Escape dismisses.
    input.push_back(Mouse(PlatformEventKind::MouseDown, window->Id(), 50, 36 + 1 + 44 + 9 + 5));
    input.push_back(Key(window->Id(), 0x1B, 0x35));
    Send(Mouse(PlatformEventKind::MouseDown, 0, 50, 20));
    EXPECT_EQ(popup.IndexOfSelectedItem(), 1);
    EXPECT_EQ(calls, 1);

    // Keys: Down moves past the separator to nothing choosable, Up goes back.
    window->MakeFirstResponder(&popup);
    input.push_back(Key(window->Id(), 0xF700, 0x7E));
    input.push_back(Key(window->Id(), U'\r', 0x24));
    Press(kDownKey);
    EXPECT_EQ(popup.IndexOfSelectedItem(), 0);
    EXPECT_EQ(calls, 2);

    // A pull-down shows its first item and never keeps a choice.
    popup.SetPullsDown(true);
    input.push_back(Mouse(PlatformEventKind::MouseDown, window->Id(), 50, 36 + 1 + 5));
    Send(Mouse(PlatformEventKind::MouseDown, 0, 50, 20));
    EXPECT_EQ(popup.IndexOfSelectedItem(), -1);
    EXPECT_EQ(popup.LastChosenIndex(), 1);
}

TEST_F(KitTest, TabsKeepTheirOrderAndTellTheSelection) {
    Open();
    PlatformTabView tabs(PlatformMakeRect(0, 0, 320, 200));
    int told = 0;
    tabs.SetDidSelect([&](PlatformTabView&, int) { ++told; });
    tabs.AddTab(10, "Général");
    tabs.AddTab(20, "Options");
    tabs.AddTab(30, "Avancé");
    tabs.InsertTab(15, "Comptes", tabs.IndexOfIdentifier(20));
    content.AddSubview(&tabs);
    EXPECT_EQ(tabs.DumpValue(), "tabs=10,15,20,30 selected=0");
    EXPECT_FALSE(tabs.TabViewAt(0)->IsHidden());
    EXPECT_TRUE(tabs.TabViewAt(1)->IsHidden());

    const PlatformFRect second = tabs.TabRect(1);
    Click(second.origin.x + 5, 10);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(tabs.SelectedIndex(), 1);
    EXPECT_TRUE(tabs.TabViewAt(0)->IsHidden());
    Click(second.origin.x + 5, 10);  // already chosen
    EXPECT_EQ(told, 1);

    // Control with the page keys or with Tab turns the pages, round the ends, wherever
    // the focus is.
    const struct {
        char32_t ch;
        uint16_t mods;
        int selected;
    } turns[] = {{0xF72D, kPlatformControlKey, 2}, {0xF72D, kPlatformControlKey, 3}, {0xF72D, kPlatformControlKey, 0},
                 {0xF72C, kPlatformControlKey, 3}, {U'\t', kPlatformControlKey, 0}, {0xF72D, 0, 0}};
    for (const auto& t : turns) {
        SCOPED_TRACE(int(t.ch));
        Press(t.ch, t.mods);
        EXPECT_EQ(tabs.SelectedIndex(), t.selected);
    }
    // A reader finds the strip and its tabs, the chosen one selected, and chooses one.
    EXPECT_EQ(tabs.AccessibleInfo().role, PlatformAccessibleRole::TabList);
    ASSERT_EQ(tabs.AccessibleItemCount(), 4);
    EXPECT_EQ(tabs.AccessibleItem(2).name, "Options");
    EXPECT_EQ(tabs.AccessibleItem(2).role, PlatformAccessibleRole::Tab);
    EXPECT_TRUE(tabs.AccessibleItem(0).selected);
    EXPECT_TRUE(tabs.AccessibleItemAction(1, "press"));
    EXPECT_EQ(tabs.SelectedIndex(), 1);
    EXPECT_TRUE(tabs.AccessibleItem(1).selected && !tabs.AccessibleItem(0).selected);
    EXPECT_FALSE(tabs.AccessibleItemAction(9, "press"));

    // The chosen tab going away chooses its neighbour.
    tabs.RemoveTab(1);
    EXPECT_EQ(tabs.IdentifierAt(tabs.SelectedIndex()), 20);
    EXPECT_EQ(tabs.ContentRect(), tabs.TabViewAt(0)->Frame());
}

TEST_F(KitTest, FieldEditingReportsEachChangeWithTheFullText) {
    Open();
    PlatformTextField field(PlatformMakeRect(10, 10, 200, 24));
    field.SetStringValue("Loyer");
    std::vector<std::string> log;
    field.SetDidBeginEditing([&](PlatformTextField&, PlatformFieldEditor&) { log.push_back("begin"); });
    field.SetDidChange([&](PlatformTextField&, PlatformFieldEditor& ed) { log.push_back(ed.Text()); });
    field.SetDidEndEditing([&](PlatformTextField& f, PlatformFieldEditor&) { log.push_back("end " + f.StringValue()); });
    field.SetAction([&](PlatformControl& f) { log.push_back("action " + f.StringValue()); });
    content.AddSubview(&field);

    Focus(field);
    ASSERT_TRUE(field.IsEditing());
    EXPECT_EQ(field.CurrentEditor()->SelectedText(), "Loyer");  // focus selects all
    Press(0xF72B);  // End
    Type(" mä");
    Press(U'\r');
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "Loyer ", "Loyer m", "Loyer mä", "end Loyer mä",
                                             "action Loyer mä"}));
    // Still focused after Return, with the text selected.
    EXPECT_EQ(field.CurrentEditor()->SelectedText(), "Loyer mä");
}

TEST_F(KitTest, FieldSelectionUndoAndClipboard) {
    Open();
    PlatformTextField field(PlatformMakeRect(10, 10, 200, 24));
    PlatformTextField other(PlatformMakeRect(10, 50, 200, 24));
    field.SetStringValue("abcdef");
    content.AddSubview(&field);
    content.AddSubview(&other);
    Focus(field);
    PlatformFieldEditor& ed = *field.CurrentEditor();

    ed.SetSelection(2, 5);
    EXPECT_EQ(ed.SelectedText(), "cde");
    struct Check {
        PlatformEditAction action;
        bool withSelection;
        bool without;
    } checks[] = {
        {PlatformEditAction::Cut, true, false},      {PlatformEditAction::Copy, true, false},
        {PlatformEditAction::Delete, true, false},   {PlatformEditAction::SelectAll, true, true},
    };
    for (const Check& c : checks) {
        ed.SetSelection(2, 4);
        EXPECT_EQ(field.ValidateEditAction(c.action), c.withSelection) << int(c.action);
        ed.SetSelection(4, 4);
        EXPECT_EQ(field.ValidateEditAction(c.action), c.without) << int(c.action);
    }

    // Shift-arrows extend from the caret; cut, paste elsewhere, undo both.
    ed.SetSelection(4, 4);
    Press(kLeftKey, kPlatformShiftKey);
    Press(kLeftKey, kPlatformShiftKey);
    EXPECT_EQ(ed.SelectedText(), "cd");
    Press(U'x', kPlatformCmdKey);
    EXPECT_EQ(field.StringValue(), "abef");
    Type("XY");
    Press(U'z', kPlatformCmdKey);  // the typing goes as one step
    EXPECT_EQ(field.StringValue(), "abef");
    Press(U'z', kPlatformCmdKey);
    EXPECT_EQ(field.StringValue(), "abcdef");
    EXPECT_EQ(ed.SelectedText(), "cd");
    Press(U'z', kPlatformCmdKey | kPlatformShiftKey);
    EXPECT_EQ(field.StringValue(), "abef");

    Focus(other);
    EXPECT_FALSE(field.IsEditing());
    EXPECT_EQ(field.StringValue(), "abef");
    Press(U'v', kPlatformCmdKey);
    EXPECT_EQ(other.StringValue(), "cd");
}

TEST_F(KitTest, EditMenuActsOnTheFocusedFieldThroughTheChain) {
    Open();
    PlatformTextField field(PlatformMakeRect(10, 10, 200, 24));
    field.SetStringValue("Loyer mars");
    content.AddSubview(&field);
    PlatformMenu edit("Édition");
    PlatformMenuItem* copy = edit.AddItem(std::make_unique<PlatformMenuItem>("Copier", 13, "c", kPlatformCmdKey));
    PlatformMenuItem* paste = edit.AddItem(std::make_unique<PlatformMenuItem>("Coller", 14, "v", kPlatformCmdKey));
    PlatformMenuItem* all = edit.AddItem(std::make_unique<PlatformMenuItem>("Tout sélectionner", 16));
    // Nothing focused: no responder knows the items.
    EXPECT_FALSE(copy->Validate());
    Focus(field);
    field.CurrentEditor()->SetSelection(6, 6);
    EXPECT_FALSE(copy->Validate());
    EXPECT_TRUE(all->Validate());
    field.CurrentEditor()->SetSelection(0, 5);
    EXPECT_TRUE(copy->Validate());
    EXPECT_TRUE(copy->Perform());
    field.CurrentEditor()->SetSelection(10, 10);
    EXPECT_TRUE(paste->Perform());
    EXPECT_EQ(field.StringValue(), "Loyer marsLoyer");
}

TEST_F(KitTest, DraggingSelectsFromThePressEitherWay) {
    Open();
    PlatformTextField field(PlatformMakeRect(10, 10, 200, 24));
    field.SetStringValue("abcdef");
    content.AddSubview(&field);
    Focus(field);
    Send(Mouse(PlatformEventKind::MouseDown, 0, 205, 20));
    Send(Mouse(PlatformEventKind::MouseDragged, 0, 12, 20));
    Send(Mouse(PlatformEventKind::MouseUp, 0, 12, 20));
    EXPECT_EQ(field.CurrentEditor()->SelectedText(), "abcdef");
    Send(Mouse(PlatformEventKind::MouseDown, 0, 12, 20));
    Send(Mouse(PlatformEventKind::MouseDragged, 0, 205, 20));
    Send(Mouse(PlatformEventKind::MouseUp, 0, 205, 20));
    EXPECT_EQ(field.CurrentEditor()->SelectedText(), "abcdef");
}

TEST_F(KitTest, SecureFieldHidesItsTextAndKeepsItOffTheClipboard) {
    Open();
    PlatformSecureTextField secret(PlatformMakeRect(10, 10, 200, 24));
    PlatformTextField plain(PlatformMakeRect(10, 50, 200, 24));
    content.AddSubview(&secret);
    content.AddSubview(&plain);
    PlatformPasteboard::General().ClearContents();
    PlatformPasteboard::General().SetString("avant");
    Focus(secret);
    Type("sésame");
    Press(U'a', kPlatformCmdKey);
    EXPECT_EQ(secret.ValidateEditAction(PlatformEditAction::Copy), false);
    Press(U'c', kPlatformCmdKey);
    Press(U'x', kPlatformCmdKey);
    EXPECT_EQ(secret.StringValue(), "sésame");
    EXPECT_EQ(PlatformPasteboard::General().String(), "avant");
    EXPECT_EQ(secret.DumpValue().find("sésame"), std::string::npos);
    // The shared editor forgets the secret once the next field takes it.
    Focus(plain);
    EXPECT_FALSE(plain.CurrentEditor()->CanUndo());
    EXPECT_FALSE(plain.CurrentEditor()->IsSecure());
}

TEST_F(KitTest, SearchFieldRemembersSearchesAndClears) {
    Open(320, 300);
    PlatformSearchField search(PlatformMakeRect(10, 10, 200, 24));
    search.SetMaximumRecents(2);
    int searches = 0;
    search.SetAction([&](PlatformControl&) { ++searches; });
    content.AddSubview(&search);
    Focus(search);
    for (const char* text : {"loyer", "edf", "loyer"}) {
        Press(U'a', kPlatformCmdKey);
        Type(text);
        Press(U'\r');
    }
    EXPECT_EQ(search.RecentSearches(), (std::vector<std::string>{"loyer", "edf"}));
    Click(200, 20);  // the clear button
    EXPECT_EQ(search.StringValue(), "");
    EXPECT_EQ(searches, 4);
    // A recent search chosen from the search mark.
    input.push_back(Mouse(PlatformEventKind::MouseDown, window->Id(), 50, 36 + 1 + 22 + 5));
    Send(Mouse(PlatformEventKind::MouseDown, 0, 16, 20));
    EXPECT_EQ(search.StringValue(), "edf");
    EXPECT_EQ(searches, 5);
}

TEST_F(KitTest, SearchMenuShowsRecentsOnlyWhenThereAreSome) {
    Open(320, 400);
    PlatformSearchField search(PlatformMakeRect(10, 10, 200, 24));
    content.AddSubview(&search);
    struct All : PlatformResponder {
        bool MenuAction(PlatformMenuItem&) override {
            ++shown;
            return true;
        }
        int shown = 0;
    } all;
    auto menu = std::make_unique<PlatformMenu>("Search Menu");
    menu->AddItem(std::make_unique<PlatformMenuItem>("Tout montrer", 1))->SetTarget(&all);
    menu->AddItem(PlatformMenuItem::Separator())->SetTag(kPlatformSearchFieldRecentsTitleMenuItemTag);
    menu->AddItem(std::make_unique<PlatformMenuItem>("Recherches récentes", kPlatformSearchFieldRecentsTitleMenuItemTag));
    menu->AddItem(std::make_unique<PlatformMenuItem>("Recents", kPlatformSearchFieldRecentsMenuItemTag));
    menu->AddItem(PlatformMenuItem::Separator())->SetTag(kPlatformSearchFieldRecentsTitleMenuItemTag);
    menu->AddItem(std::make_unique<PlatformMenuItem>("Effacer", kPlatformSearchFieldClearRecentsMenuItemTag));
    search.SetSearchMenuTemplate(std::move(menu));
    int searches = 0;
    search.SetAction([&](PlatformControl&) { ++searches; });
    // The list opens under the field (y 36, a 1-pixel border): items 22 high, separators 9.
    const auto choose = [&](float y) {
        input.push_back(Mouse(PlatformEventKind::MouseDown, window->Id(), 50, 37 + y));
        Send(Mouse(PlatformEventKind::MouseDown, 0, 16, 20));
    };
    choose(5);  // no recents: "Tout montrer" alone, first
    EXPECT_EQ(all.shown, 1);
    search.SetRecentSearches({"loyer", "edf"});
    // Tout montrer, separator, heading, loyer, edf, separator, Effacer.
    choose(22 + 9 + 22 + 22 + 5);
    EXPECT_EQ(search.StringValue(), "edf");
    EXPECT_EQ(searches, 1);
    // The heading is not a choice: the list stays open until a click outside it.
    input.push_back(Mouse(PlatformEventKind::MouseDown, window->Id(), 50, 37 + 22 + 9 + 5));
    input.push_back(Mouse(PlatformEventKind::MouseDown, window->Id(), 300, 390));
    Send(Mouse(PlatformEventKind::MouseDown, 0, 16, 20));
    EXPECT_EQ(search.StringValue(), "edf");
    EXPECT_EQ(searches, 1);
    choose(22 + 9 + 22 * 3 + 9 + 5);
    EXPECT_TRUE(search.RecentSearches().empty());
    EXPECT_EQ(all.shown, 1);
}

TEST_F(KitTest, TextViewWrapsEditsLinesAndRefusesWhatItsOwnerRefuses) {
    Open();
    PlatformTextView view(PlatformMakeRect(0, 0, 120, 150));
    content.AddSubview(&view);
    window->MakeFirstResponder(&view);
    Type("un deux trois quatre cinq");
    Press(U'\r');
    Type("six");
    const auto lines = view.Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(view.Text().substr(lines.back().start, lines.back().length), "six");
    // No line but the last ends in the middle of a word.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string text = view.Text();
        const size_t end = lines[i].start + lines[i].length;
        EXPECT_TRUE(text[end - 1] == ' ' || text[end] == '\n') << i;
    }
    Press(U'z', kPlatformCmdKey);
    EXPECT_EQ(view.Text(), "un deux trois quatre cinq\n");

    view.shouldChange = [](size_t, size_t, const std::string& s) { return s != "!"; };
    Type("!?");
    EXPECT_EQ(view.Text(), "un deux trois quatre cinq\n?");
    // Up goes to the line above.
    Press(0xF700);
    EXPECT_LT(view.SelectionStart(), 26u);
}

namespace {

// Shows a control pressed without the click going anywhere.
template <typename T>
struct Held : T {
    using T::T;
    void Hold() {
        this->fPressed = true;
        this->SetNeedsDisplay();
    }
};

}  // namespace

TEST_F(KitTest, ControlStatesMatchTheirGoldens) {
    // One picture per kind, left to right: normal, pressed, disabled, focused, selected.
    using Make = std::function<std::unique_ptr<PlatformControl>(PlatformFRect)>;
    auto button = [](PlatformButtonType type, const char* title, float h) {
        return std::make_pair(Make([=](PlatformFRect r) {
                                  r.size.height = h;
                                  auto b = std::make_unique<Held<PlatformButton>>(r, title);
                                  b->SetButtonType(type);
                                  return std::unique_ptr<PlatformControl>(std::move(b));
                              }),
                              h);
    };
    struct Kind {
        std::string name;
        std::pair<Make, float> make;
    } kinds[] = {
        {"push", button(PlatformButtonType::MomentaryLight, "Valider", PlatformTheme::kButtonHeight)},
        {"check", button(PlatformButtonType::Switch, "Pointé", 20)},
        {"radio", button(PlatformButtonType::Radio, "Crédit", 20)},
        {"popup", {[](PlatformFRect r) {
                       auto p = std::make_unique<Held<PlatformPopUpButton>>(r);
                       p->AddItem("Chèque");
                       p->AddItem("Carte");
                       return std::unique_ptr<PlatformControl>(std::move(p));
                   },
                   PlatformTheme::kButtonHeight}},
        {"segmented", {[](PlatformFRect r) {
                           auto s = std::make_unique<PlatformSegmentedControl>(r);
                           s->SetSegmentCount(2);
                           s->SetLabel(0, "Jour");
                           s->SetLabel(1, "Mois");
                           return std::unique_ptr<PlatformControl>(std::move(s));
                       },
                       24}},
        {"textfield", {[](PlatformFRect r) {
                           auto f = std::make_unique<PlatformTextField>(r);
                           f->SetStringValue("12,50");
                           return std::unique_ptr<PlatformControl>(std::move(f));
                       },
                       24}},
    };
    for (Kind& kind : kinds) {
        PlatformView root;
        PlatformWindow w(PlatformWindowKind::Document, PlatformMakeRect(50, 50, 5 * 96 + 8, kind.make.second + 16),
                         kind.name);
        w.SetContentView(&root);
        w.OrderFront();
        std::vector<std::unique_ptr<PlatformControl>> row;
        for (int state = 0; state < 5; ++state) {
            row.push_back(kind.make.first(PlatformMakeRect(8 + 96 * float(state), 8, 88, kind.make.second)));
            root.AddSubview(row.back().get());
        }
        PlatformEvent press = Mouse(PlatformEventKind::MouseDown, w.Id(), 0, 0);
        press.where = row[1]->ConvertToWindow({10, 10});
        if (auto* b = dynamic_cast<Held<PlatformButton>*>(row[1].get())) b->Hold();
        else if (auto* p = dynamic_cast<Held<PlatformPopUpButton>*>(row[1].get())) p->Hold();
        else if (kind.name == "segmented") row[1]->MouseDown(press);
        else if (auto* f = dynamic_cast<PlatformTextField*>(row[1].get())) {
            // Fields have no pressed look: an empty one shows its placeholder.
            f->SetStringValue("");
            f->SetPlaceholder("Montant");
        }
        row[2]->SetEnabled(false);
        w.MakeFirstResponder(row[3].get());
        if (auto* f = dynamic_cast<PlatformTextField*>(row[3].get())) f->CurrentEditor()->SetSelection(2, 2);
        // A push button's lasting look is the default button's.
        if (auto* b = dynamic_cast<PlatformButton*>(row[4].get()))
            kind.name == "push" ? b->SetKeyEquivalent("\r") : b->SetState(1);
        if (auto* s = dynamic_cast<PlatformSegmentedControl*>(row[4].get())) s->SetSelectedSegment(0);
        // A pop-up's lasting state is the item chosen in it.
        if (auto* p = dynamic_cast<PlatformPopUpButton*>(row[4].get())) p->SelectItem(1);
        if (kind.name == "textfield") {
            // The last place shows a secure field instead.
            row[4]->RemoveFromSuperview();
            auto secure = std::make_unique<PlatformSecureTextField>(row[4]->Frame());
            secure->SetStringValue("sésame");
            row[4] = std::move(secure);
            root.AddSubview(row[4].get());
        }
        w.Display();
        EXPECT_TRUE(MatchesKitGolden(w.Backing(), "states-" + kind.name)) << kind.name;
        w.SetContentView(nullptr);
    }
}

TEST_F(KitTest, BoxAndTabsMatchTheirGolden) {
    // A titled primary box, a secondary one without title, and tabs with the second
    // chosen and focused.
    Open(420, 150);
    PlatformBox primary(PlatformMakeRect(8, 8, 120, 60));
    primary.SetTitle("Options");
    PlatformBox secondary(PlatformMakeRect(8, 78, 120, 60));
    secondary.SetBoxType(PlatformBoxType::Secondary);
    secondary.SetShowsTitle(false);
    PlatformStaticText inside(PlatformMakeRect(4, 4, 100, 20), "Contenu");
    primary.ContentView()->AddSubview(&inside);
    PlatformTabView tabs(PlatformMakeRect(140, 8, 270, 130));
    tabs.AddTab(1, "Général");
    tabs.AddTab(2, "Comptes");
    tabs.AddTab(3, "Avancé");
    for (PlatformView* v : {static_cast<PlatformView*>(&primary), static_cast<PlatformView*>(&secondary),
                            static_cast<PlatformView*>(&tabs)})
        content.AddSubview(v);
    tabs.SelectTab(1);
    window->MakeFirstResponder(&tabs);
    EXPECT_TRUE(MatchesKitGolden(Picture(), "box-tabs"));
}

TEST(KitTextBuffer, BrokenUtf8BecomesReplacementCharacters) {
    // Pasted text comes from outside: every broken sequence stands as one U+FFFD per
    // byte it could not use, and what goes out again is valid UTF-8.
    struct Case {
        std::string in;
        std::u32string chars;
    } cases[] = {
        {"é", U"é"},
        {"a\xC3", U"a\uFFFD"},                      // cut short
        {"\xC3(", U"\uFFFD("},                       // bad continuation
        {"\xC0\xAF", U"\uFFFD\uFFFD"},               // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},      // surrogate
        {"\xF7\xBF\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past Unicode
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlatformTextBuffer::Decode(c.in), c.chars) << c.in;
        PlatformTextBuffer buffer;
        buffer.SetText(c.in);
        EXPECT_TRUE(PlatformPasteboard::General().SetString(buffer.Text())) << c.in;
    }
}

TEST_F(KitTest, SearchFieldsAndTextViewMatchTheirGolden) {
    // An empty search field with its placeholder, one holding text with its clear
    // button, and a focused text view wrapping its text with a selection.
    Open(420, 120);
    PlatformSearchField empty(PlatformMakeRect(8, 8, 180, 24));
    PlatformSearchField full(PlatformMakeRect(8, 40, 180, 24));
    full.SetStringValue("loyer");
    PlatformTextView view(PlatformMakeRect(200, 8, 210, 100));
    for (PlatformView* v : {static_cast<PlatformView*>(&empty), static_cast<PlatformView*>(&full),
                            static_cast<PlatformView*>(&view)})
        content.AddSubview(v);
    window->MakeFirstResponder(&view);
    view.SetText("Virement permanent vers le livret d'épargne chaque mois.\nSecond paragraphe.");
    view.SetSelection(9, 18);
    EXPECT_TRUE(MatchesKitGolden(Picture(), "search-textview"));
}

// A tab strip takes the focus and holds its page: Tab reaches the strip, then the page's
// fields line by line, and the button beside the strip after them; never the fields in
// columns because the strip is tall.
TEST_F(KitTest, TabGoesThroughAPageUnderItsStripLineByLine) {
    Open(420, 360);
    PlatformTabView tabs(PlatformMakeRect(10, 10, 300, 300));
    tabs.AddTab(1, "Compte");
    tabs.AddTab(2, "Banque");
    content.AddSubview(&tabs);
    PlatformView* page = tabs.TabViewAt(0);
    PlatformTextField a(PlatformMakeRect(10, 40, 100, 22)), b(PlatformMakeRect(150, 40, 100, 22)),
        c(PlatformMakeRect(10, 80, 100, 22)), d(PlatformMakeRect(150, 80, 100, 22));
    for (PlatformTextField* f : {&a, &b, &c, &d}) page->AddSubview(f);
    PlatformButton beside(PlatformMakeRect(320, 100, 80, 24), "Copier");
    content.AddSubview(&beside);
    const std::vector<PlatformView*> expected = {&tabs, &a, &b, &beside, &c, &d};
    EXPECT_EQ(window->KeyViewOrder(), expected);
}

// The panes of a split are read each whole in turn: a side list before the display
// beside it, though the display's strip starts higher than the list's first row.
TEST_F(KitTest, TabReadsEachPaneOfASplitWhole) {
    Open(420, 360);
    PlatformButton above(PlatformMakeRect(10, 4, 80, 24), "Outils");
    content.AddSubview(&above);
    PlatformSplitView split(PlatformMakeRect(0, 40, 420, 300));
    split.SetVertical(true);
    content.AddSubview(&split);
    PlatformView left(PlatformMakeRect(0, 0, 140, 300)), right(PlatformMakeRect(141, 0, 279, 300));
    split.AddSubview(&left);
    split.AddSubview(&right);
    PlatformTextField list(PlatformMakeRect(4, 24, 130, 22)), under(PlatformMakeRect(4, 200, 130, 22));
    left.AddSubview(&list);
    left.AddSubview(&under);
    PlatformButton strip(PlatformMakeRect(4, 2, 80, 24), "Ajouter");
    PlatformTextField field(PlatformMakeRect(4, 60, 200, 22));
    right.AddSubview(&field);
    right.AddSubview(&strip);
    const std::vector<PlatformView*> expected = {&above, &list, &under, &strip, &field};
    EXPECT_EQ(window->KeyViewOrder(), expected);
}

TEST_F(KitTest, NamedNextKeyViewsLeadTabAndLeaveTheLoopWhenDeleted) {
    PlatformButton a(PlatformMakeRect(10, 10, 80, 24), "A"), b(PlatformMakeRect(100, 10, 80, 24), "B"),
        c(PlatformMakeRect(190, 10, 80, 24), "C");
    for (PlatformButton* v : {&a, &b, &c}) content.AddSubview(v);
    auto d = std::make_unique<PlatformButton>(PlatformMakeRect(10, 60, 80, 24), "D");
    content.AddSubview(d.get());
    Open();
    // a names c, whose turn passes to d while c is disabled; d names a back.
    a.SetNextKeyView(&c);
    c.SetNextKeyView(d.get());
    d->SetNextKeyView(&a);
    ASSERT_TRUE(window->MakeFirstResponder(&a));
    Press(U'\t');
    EXPECT_EQ(window->FirstResponder(), &c);
    Press(U'\t', kPlatformShiftKey);
    EXPECT_EQ(window->FirstResponder(), &a);
    c.SetEnabled(false);
    Press(U'\t');
    EXPECT_EQ(window->FirstResponder(), d.get());
    // d's named previous is c, which cannot take it: the turn goes back to a, which names c.
    Press(U'\t', kPlatformShiftKey);
    EXPECT_EQ(window->FirstResponder(), &a);
    // A deleted view leaves no link behind: c's named next is gone, Tab falls back on the
    // reading order, where c, named by a, comes right after a: on to b, then round to a.
    d.reset();
    c.SetEnabled(true);
    EXPECT_EQ(a.PreviousKeyViews().size(), 0u);
    EXPECT_EQ(c.NextKeyView(), nullptr);
    const std::vector<PlatformView*> read = {&a, &c, &b};
    EXPECT_EQ(window->KeyViewOrder(), read);
    ASSERT_TRUE(window->MakeFirstResponder(&c));
    Press(U'\t');
    EXPECT_EQ(window->FirstResponder(), &b);
    Press(U'\t');
    EXPECT_EQ(window->FirstResponder(), &a);
}

TEST_F(KitTest, NoFocusRingOnADisabledControl) {
    PlatformButton push(PlatformMakeRect(10, 10, 100, 30), "Valider"), check(PlatformMakeRect(10, 50, 120, 20), "Pointé");
    check.SetButtonType(PlatformButtonType::Switch);
    PlatformPopUpButton popUp(PlatformMakeRect(10, 80, 120, 26));
    popUp.AddItem("Chèque");
    PlatformTextField field(PlatformMakeRect(10, 120, 150, 24));
    field.SetStringValue("Loyer");
    std::vector<PlatformControl*> controls{&push, &check, &popUp, &field};
    for (PlatformControl* c : controls) content.AddSubview(c);
    content.SetFrame(PlatformMakeRect(0, 0, 320, 200));
    Open();
    for (PlatformControl* c : controls) c->SetEnabled(false);
    ASSERT_TRUE(window->MakeFirstResponder(nullptr));
    // A copy: the window's image is shared and drawn over.
    const PlatformImage unfocused = *PlatformImage::FromPngData(Picture().PngData());
    for (PlatformControl* c : controls) {
        SCOPED_TRACE(c->ClassName());
        const auto differing = [&] {
            const PlatformImage now = Picture();
            int count = 0;
            for (int y = 0; y < now.Height(); ++y)
                for (int x = 0; x < now.Width(); ++x) count += now.Pixel(x, y) != unfocused.Pixel(x, y);
            return count;
        };
        c->SetEnabled(true);
        ASSERT_TRUE(window->MakeFirstResponder(c));
        EXPECT_GT(differing(), 0);  // enabled and focused: the ring shows
        c->SetEnabled(false);
        EXPECT_EQ(window->FirstResponder(), nullptr);
        content.SetNeedsDisplay();
        EXPECT_EQ(differing(), 0);
        ASSERT_TRUE(window->MakeFirstResponder(nullptr));
    }
}
