#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformTextEditing.h"
#include "tests/support/DialogResources.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/ScopedPreferences.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogTextItem.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {

using testdlg::Item;

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

constexpr uint8_t kButton = kPlatformCtrlItem | kPlatformBtnCtrl;
constexpr uint8_t kCheck = kPlatformCtrlItem | kPlatformChkCtrl;
constexpr uint8_t kRadio = kPlatformCtrlItem | kPlatformRadCtrl;
constexpr uint8_t kResControl = kPlatformCtrlItem | kPlatformResCtrl;

class DialogTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        ASSERT_TRUE(res.Ok());
        res.AddDialog(9010, {100, 100, 230, 480}, testdlg::PromptItems());
    }
    // Events aimed at a window; keys by character.
    void Type(uint32_t window, const std::string& ascii) {
        for (char c : ascii) input.push_back(Key(window, char32_t(uint8_t(c)), 0));
    }
    void Press(uint32_t window, char32_t ch, uint16_t mods = 0) { input.push_back(Key(window, ch, 0, mods)); }
    void Click(uint32_t window, const PlatformRect& r) {
        const float x = (r.left + r.right) / 2.0f, y = (r.top + r.bottom) / 2.0f;
        input.push_back(Mouse(PlatformEventKind::MouseDown, window, x, y));
        input.push_back(Mouse(PlatformEventKind::MouseUp, window, x, y));
    }
    // The caller's loop: until OK or Cancel.
    static short RunUntilEnd(CPDialog& d) {
        for (;;) {
            const short item = d.WaitForAction();
            if (item == 1 && d.IsValidDialog()) return 1;
            if (item == 2) return 2;
            if (item > 2 && d.HandleDefaultAction(item)) return item;
        }
    }

    // Dialog 360: OK, Annuler, two tabs (item 3), a field and a check box on the first
    // page, a field laid out below for the second.
    void AddTabsDialog() {
        res.Add("tab#", 400, testdlg::TabList({"G\x8En\x8Eral", "Options"}));
        res.Add("CNTL", 400, testdlg::CNTL({10, 10, 200, 380}, kPlatformTabProc, 400));
        res.AddDialog(360, {50, 50, 300, 400},
                      {{kButton, {220, 300, 240, 380}, "OK"},
                       {kButton, {220, 200, 240, 280}, "Annuler"},
                       {kResControl, {10, 10, 200, 380}, testdlg::CntlId(400)},
                       {kPlatformEditText, {50, 30, 66, 200}, "page 1"},
                       {kCheck, {80, 30, 100, 200}, "page 1 aussi"},
                       {kPlatformEditText, {450, 30, 466, 200}, "page 2"}});
    }

    ScopedPreferences prefs;  // dialogs keep their places there
    testdlg::Resources res;
};

TEST_F(DialogTest, BadResourcesGiveNoHalfDialog) {
    // An item list that is missing or cut throws; a missing dialog leaves no window.
    res.Add("DLOG", 300, testdlg::DLOG({0, 0, 100, 100}, 301));
    res.Add("DLOG", 302, testdlg::DLOG({0, 0, 100, 100}, 302));
    std::string cut = testdlg::DITL(testdlg::PromptItems());
    cut.resize(cut.size() - 9);
    res.Add("DITL", 302, cut);
    res.Add("DLOG", 303, testdlg::DLOG({0, 0, 100, 100}, 303));
    res.Add("DITL", 303, testdlg::DITL({{kResControl, {0, 0, 20, 20}, testdlg::CntlId(999)}}));
    const struct {
        short id;
        short code;
    } cases[] = {{300, kResNotFound}, {302, kMapReadErr}, {303, kResNotFound}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        try {
            CPDialog d(c.id);
            ADD_FAILURE() << "no exception";
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetError(), c.code);
        }
        EXPECT_TRUE(PlatformWindowServer::Shared().Windows().empty());
    }
    CPDialog missing(777);
    EXPECT_EQ(missing.GetDialog(), nullptr);
    EXPECT_EQ(missing.GetNbOfItems(), 0);
}

TEST_F(DialogTest, ItemNumbersPastTheListAreRefused) {
    CPDialog d(9010);
    ASSERT_EQ(d.GetNbOfItems(), 4);
    CPDialogItem* fake = reinterpret_cast<CPDialogItem*>(&d);
    for (short n : {short(0), short(-1), short(5), short(200)}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(d.SetDialogItem(fake, n), nullptr);
        EXPECT_EQ(d.GetDialogItem(n), nullptr);
        uint8_t type;
        EXPECT_FALSE(PlatformGetDialogItem(d.GetDialog(), n, &type, nullptr));
        EXPECT_EQ(PlatformGetDialogItemAsControl(d.GetDialog(), n), nullptr);
    }
    // A temporary item over a registered one gives the registration back.
    CPDialogTextItem answer(&d, 4);
    {
        CPDialogItem temp(&d, 4);
        EXPECT_EQ(d.GetDialogItem(4), &temp);
    }
    EXPECT_EQ(d.GetDialogItem(4), &answer);
}

TEST_F(DialogTest, PromptTakesTheTypedTextOnOkAndNothingOnEscape) {
    PlatformParamText("Nom du nouveau compte :");
    const struct {
        std::string typed;
        char32_t end;
        short item;
    } cases[] = {{"Epargne", '\r', 1}, {"Livret", 3, 1}, {"Rien", 27, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CPDialog d(901);  // the program's own prompt
        CPDialogTextItem answer(&d, 4, CPString(""), true, true, short(40));
        d.Show();
        const uint32_t w = d.GetWindow()->Id();
        Type(w, c.typed);
        Press(w, c.end);
        EXPECT_EQ(RunUntilEnd(d), c.item);
        unsigned char text[256];
        answer.GetText(text);
        EXPECT_EQ(Text(text), c.typed);
        EXPECT_TRUE(input.empty());
        std::string question;
        PlatformGetDialogItemText(d.GetDialog(), 3, question);
        auto* label = dynamic_cast<PlatformStaticText*>(PlatformGetDialogItemView(d.GetDialog(), 3));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->StringValue(), "Nom du nouveau compte :");
    }
}

TEST_F(DialogTest, DefaultAndCancelKeysFollowTheButtonsState) {
    CPDialog d(9010);
    d.Show();
    const uint32_t w = d.GetWindow()->Id();
    d.SetButtonState(1, false);
    d.SetButtonState(2, false);
    // Disabled buttons swallow their keys; the typed letter comes through as a hit.
    Press(w, '\r');
    Press(w, 27);
    Press(w, '.', kPlatformCmdKey);
    Press(w, 'x');
    EXPECT_EQ(d.WaitForAction(), -1);
    EXPECT_EQ(d.WaitForAction(), -1);
    EXPECT_EQ(d.WaitForAction(), -1);
    EXPECT_EQ(d.WaitForAction(), 4);
    d.SetButtonState(2, true);
    Press(w, '.', kPlatformCmdKey);
    EXPECT_EQ(d.WaitForAction(), 2);
    // The press flashes the button for 8 ticks.
    const uint32_t before = PlatformEventPump::Shared().Now();
    d.SetButtonState(1, true);
    Press(w, 3);
    EXPECT_EQ(d.WaitForAction(), 1);
    EXPECT_GE(PlatformEventPump::Shared().Now() - before, 8u);
}

TEST_F(DialogTest, ShortcutsPressAButtonWhoseTitleHoldsTheCapital) {
    res.AddDialog(310, {50, 50, 200, 400},
                  {{kButton, {100, 300, 120, 380}, "OK"},
                   {kButton, {100, 200, 120, 280}, "Annuler"},
                   {kButton, {10, 10, 30, 90}, "sans"},
                   {kButton, {40, 10, 60, 90}, "Sauver"},
                   {kButton, {70, 10, 90, 90}, "Supprimer"}});
    for (bool shortcuts : {true, false}) {
        SCOPED_TRACE(shortcuts);
        CPDialog d(310, nullptr, nullptr, 1, 2, shortcuts ? 1 : 0);
        d.Show();
        const uint32_t w = d.GetWindow()->Id();
        d.SetButtonState(4, false);  // the first with an S is disabled: the next is pressed
        Press(w, 's', kPlatformCmdKey | kPlatformShiftKey);
        EXPECT_EQ(d.WaitForAction(), shortcuts ? 5 : -1);
        Press(w, 'o', kPlatformCmdKey | kPlatformShiftKey);  // items 1 and 2 never match
        EXPECT_EQ(d.WaitForAction(), -1);
    }
}

TEST_F(DialogTest, TabWalksTheItemsInTheirOrderAndSkipsHiddenOnes) {
    res.AddDialog(320, {50, 50, 250, 400},
                  {{kButton, {160, 300, 180, 380}, "OK"},
                   {kButton, {160, 200, 180, 280}, "Annuler"},
                   {kPlatformEditText, {70, 10, 86, 150}, "b"},  // below the next, yet before it
                   {kPlatformEditText, {10, 10, 26, 150}, "a"},
                   {kPlatformEditText, {40, 10, 56, 150}, "c"}});
    CPDialog d(320);
    CPDialogTextItem a(&d, 3), b(&d, 4), c(&d, 5);
    d.Show();
    const uint32_t w = d.GetWindow()->Id();
    ASSERT_TRUE(d.SetFocusItem(3));
    EXPECT_EQ(d.GetFocusItem(), 3);
    const short expected[] = {4, 5, 1, 2, 3};
    for (short e : expected) {
        Press(w, '\t');
        d.WaitForAction();
        EXPECT_EQ(d.GetFocusItem(), e == 1 || e == 2 ? -1 : e);  // buttons have no object here
        if (e == 1 || e == 2) {
            PlatformControlRef focused = nullptr;
            PlatformGetKeyboardFocus(d.GetDialog(), &focused);
            EXPECT_EQ(focused, PlatformGetDialogItemAsControl(d.GetDialog(), e));
        }
    }
    d.HideItem(4);
    short next = 3;
    EXPECT_TRUE(d.FindNextFocusItem(&next, false));
    EXPECT_EQ(next, 5);
    next = 5;
    EXPECT_TRUE(d.FindNextFocusItem(&next, false));  // wraps to the first candidate
    EXPECT_EQ(next, 3);
    Press(w, '\t', kPlatformShiftKey);
    ASSERT_TRUE(d.SetFocusItem(5));
    d.WaitForAction();
    PlatformControlRef focused = nullptr;
    PlatformGetKeyboardFocus(d.GetDialog(), &focused);
    EXPECT_EQ(focused, PlatformGetDialogItemAsControl(d.GetDialog(), 3));  // item 4 is hidden
    Rect r;
    d.GetItemRect(4, &r);
    EXPECT_GE(r.left, 16384);
    d.ShowItem(4);
    d.GetItemRect(4, &r);
    EXPECT_EQ(r.left, 10);
}

TEST_F(DialogTest, KeysRefusedByTheFocusedItemComeBackAsItsHit) {
    res.AddDialog(330, {50, 50, 200, 400},
                  {{kButton, {100, 300, 120, 380}, "OK"},
                   {kButton, {100, 200, 120, 280}, "Annuler"},
                   {kPlatformEditText, {10, 10, 26, 150}, ""}});
    CPDialog d(330);
    CPDialogLongTextItem number(&d, 3, 12, true);
    d.Show();
    const uint32_t w = d.GetWindow()->Id();
    const uint32_t beeps = PlatformBeepCount();
    Type(w, "4x5");
    EXPECT_EQ(d.WaitForAction(), 3);
    EXPECT_EQ(d.WaitForAction(), 3);  // refused, with a beep
    EXPECT_EQ(d.WaitForAction(), 3);
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    EXPECT_EQ(number.GetLong(), 45);
    EXPECT_TRUE(number.IsDirty());
}

TEST_F(DialogTest, ValidationShowsTheFirstBadItemAndSelectsIt) {
    res.AddDialog(340, {50, 50, 250, 400},
                  {{kButton, {160, 300, 180, 380}, "OK"},
                   {kButton, {160, 200, 180, 280}, "Annuler"},
                   {kPlatformEditText, {10, 10, 26, 150}, ""},
                   {kPlatformEditText, {40, 10, 56, 150}, ""},
                   {kPlatformEditText, {70, 10, 86, 150}, ""}});
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    CPDialog d(340);
    CPDialogMinMaxLongTextItem count(&d, 3, 0, 1, 32000, false);
    CPDialogPosNumTextItem amount(&d, 4, 0, 2, true, false);
    CPDialogDateTextItem date(&d, 5);
    d.Show();
    EXPECT_FALSE(d.IsValidDialog());
    ASSERT_EQ(ui.Of(PlatformRequestKind::Warning).size() + ui.Of(PlatformRequestKind::Alert).size(), 1u);
    EXPECT_EQ(d.GetFocusItem(), 3);
    count.SetLong(12);
    EXPECT_FALSE(d.IsValidDialog());  // now the amount
    EXPECT_EQ(d.GetFocusItem(), 4);
    amount.SetNum(12.5);
    date.SetText(CPString("31/02/2x"));
    EXPECT_FALSE(d.IsValidDialog());  // a date that is no date
    EXPECT_EQ(d.GetFocusItem(), 5);
    PlatformTextEditState te;
    ASSERT_TRUE(PlatformGetDialogTextEdit(d.GetDialog(), te));
    EXPECT_EQ(te.selStart, 0);
    EXPECT_EQ(te.selEnd, 8);
    date.SetText(CPString("31/01/08"));
    EXPECT_TRUE(d.IsValidDialog());
}

TEST_F(DialogTest, RadioGroupsAreFoundAndCheckBoxesMarkDirty) {
    res.AddDialog(350, {50, 50, 300, 400},
                  {{kButton, {200, 300, 220, 380}, "OK"},
                   {kButton, {200, 200, 220, 280}, "Annuler"},
                   {kRadio, {10, 10, 30, 100}, "un"},
                   {kRadio, {40, 10, 60, 100}, "deux"},
                   {kRadio, {70, 10, 90, 100}, "trois"},
                   {kRadio, {100, 10, 120, 100}, "quatre"},
                   {kRadio, {130, 10, 150, 100}, "cinq"},
                   {kCheck, {160, 10, 180, 100}, "option"}});
    CPDialog d(350);
    CPDialogRadioButton r5(&d, 5, true);
    EXPECT_EQ(r5.GetFirst(), 3);
    EXPECT_EQ(r5.GetLast(), 7);
    for (short i = 3; i <= 7; ++i)
        EXPECT_EQ(PlatformGetControlValue(PlatformGetDialogItemAsControl(d.GetDialog(), i)), i == 5 ? 1 : 0) << i;
    CPDialogCheckBox option(&d, 8, false);
    d.Show();
    const uint32_t w = d.GetWindow()->Id();
    Click(w, {160, 10, 180, 100});
    Click(w, {100, 10, 120, 100});  // radio 6, no object: the dialog selects it
    for (int hits = 0; hits < 2;) {
        const short item = d.WaitForAction();
        if (item < 0) continue;
        ++hits;
        d.HandleDefaultAction(item);
    }
    EXPECT_TRUE(option.GetValue());
    EXPECT_TRUE(option.IsDirty());
    option.SetValue(false);
    EXPECT_FALSE(option.IsDirty());
    EXPECT_FALSE(r5.GetValue());
    EXPECT_EQ(PlatformGetControlValue(PlatformGetDialogItemAsControl(d.GetDialog(), 6)), 1);
}

TEST_F(DialogTest, TabsShowTheItemsOfTheChosenTab) {
    AddTabsDialog();
    CPDialog d(360);
    CPDialogTabItem tabs(&d, 3);
    tabs.SetTabItems(1, 4, 5);
    tabs.SetTabItems(2, 6, 6, 6, 4);  // laid out below, brought onto the tab's area
    tabs.SetValue(1);
    EXPECT_EQ(tabs.GetNbOfTabs(), 2);
    unsigned char title[256];
    tabs.GetTab(2, title);
    EXPECT_EQ(Text(title), "Options");
    Rect r6;
    d.GetItemRect(6, &r6);
    EXPECT_GE(r6.left, 16384);  // hidden
    d.Show();
    const uint32_t w = d.GetWindow()->Id();
    auto* tv = dynamic_cast<PlatformTabView*>(PlatformGetDialogItemView(d.GetDialog(), 3));
    ASSERT_NE(tv, nullptr);
    const PlatformFRect tab2 = tv->TabRect(1);
    const float tx = 10 + tab2.MinX() + tab2.size.width / 2, ty = 10 + tab2.MinY() + tab2.size.height / 2;
    input.push_back(Mouse(PlatformEventKind::MouseDown, w, tx, ty));
    input.push_back(Mouse(PlatformEventKind::MouseUp, w, tx, ty));
    short item = -1;
    while ((item = d.WaitForAction()) == -1) {
    }
    EXPECT_EQ(item, 3);
    EXPECT_FALSE(d.HandleDefaultAction(item));
    EXPECT_EQ(tabs.GetCurrentTab(), 2);
    d.GetItemRect(6, &r6);
    EXPECT_EQ(r6.left, 30);
    EXPECT_EQ(r6.top, 50);
    Rect r4;
    d.GetItemRect(4, &r4);
    EXPECT_GE(r4.left, 16384);
    EXPECT_FALSE(d.IsItemHidden(6));
    EXPECT_TRUE(d.IsItemHidden(5));
}

// A screen reader acts while the loop waits, between events: its text in a field, its
// choice of a tab and its press on a button reach the caller as typing and clicks do.
TEST_F(DialogTest, AReadersTextTabAndPressReachTheModalLoop) {
    AddTabsDialog();
    CPDialog d(360);
    CPDialogTabItem tabs(&d, 3);
    CPDialogTextItem answer(&d, 4, CPString(""), true, true, short(40));
    tabs.SetValue(1);
    d.Show();
    PlatformView* field = PlatformGetDialogItemView(d.GetDialog(), 4);
    PlatformView* tabView = PlatformGetDialogItemView(d.GetDialog(), 3);
    PlatformView* ok = PlatformGetDialogItemView(d.GetDialog(), 1);
    ASSERT_TRUE(field && tabView && ok);
    // Each wait for input runs the reader's next act; none left, no input can come.
    std::deque<std::function<void()>> reader = {
        [&] { EXPECT_TRUE(field->AccessibleSetText("Livret A")); },
        [&] { EXPECT_TRUE(tabView->AccessibleItemAction(1, "press")); },
        [&] { EXPECT_TRUE(ok->AccessibleAction("press")); },
    };
    backend->SetInputSource([&](uint32_t) {
        if (reader.empty()) return false;
        auto act = reader.front();
        reader.pop_front();
        act();
        return true;
    });
    std::vector<short> hits;
    for (short item = 0; item != 1;) {
        item = d.WaitForAction();
        if (item > 0) hits.push_back(item);
        if (item == 3) d.HandleDefaultAction(item);  // the page turns
    }
    EXPECT_EQ(hits, (std::vector<short>{4, 3, 1}));
    EXPECT_EQ(tabs.GetCurrentTab(), 2);
    unsigned char text[256];
    answer.GetText(text);
    EXPECT_EQ(Text(text), "Livret A");
}

TEST_F(DialogTest, PositionsAreKeptAndAWindowOffTheLeftKeepsFivePixels) {
    static Point sPosition{-1, -1};
    {
        CPDialog d(9010);
        CPStackDialogPos pos(&d, &sPosition);
        EXPECT_EQ(d.GetPosition().h, 100);  // the resource's place
        EXPECT_EQ(d.GetPosition().v, 100);
        d.SetPosition({300, 420});
    }
    EXPECT_EQ(sPosition.h, 420);
    EXPECT_EQ(sPosition.v, 300);
    {
        CPDialog d(9010);
        CPStackDialogPos pos(&d, &sPosition);
        EXPECT_EQ(d.GetPosition().h, 420);
        d.SetPosition({40, -5000});
        EXPECT_EQ(d.GetPosition().h, 5 - 380);
    }
    try {
        CPStackDialog holder(nullptr);
        ADD_FAILURE();
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetError(), 2);
    }
}

TEST_F(DialogTest, SplashWaitsItsTimeOrAnItemHit) {
    res.AddDialog(999, {100, 100, 300, 500},
                  {{kButton, {170, 400, 190, 480}, "OK"},
                   {kPlatformStatText, {10, 10, 30, 300}, "Kambrio"},
                   {kPlatformUserItem, {40, 10, 160, 390}, ""}});
    {
        CPSplashDialog splash(999, 240);
        const uint32_t start = PlatformEventPump::Shared().Now();
        input.push_back(Key(0, '\r', 0));  // not taken while it shows
        splash.Process();
        EXPECT_GE(PlatformEventPump::Shared().Now() - start, 240u);
        EXPECT_LT(PlatformEventPump::Shared().Now() - start, 260u);
        Rect r;
        splash.GetItemRect(1, &r);
        EXPECT_GE(r.left, 16384);  // its button hidden
        short w = 0, h = 0;
        splash.GetSize(&w, &h);
        EXPECT_EQ(w, 399);
    }
    EXPECT_EQ(input.size(), 1u);  // the key was never taken
    input.clear();
    {
        CPSplashDialog splash(999, 0);
        CPDialogCustomItem picture(&splash, 3);
        input.push_back(Key(0, 'x', 0));
        input.push_back(Mouse(PlatformEventKind::MouseDown, 0, 50, 50));
        splash.Process();  // ends on the click on item 3
        EXPECT_TRUE(input.empty());
    }
    {
        // Return dismisses it too: its hidden button stays the default.
        CPSplashDialog splash(999, 0);
        input.push_back(Key(0, '\r', 0));
        splash.Process();
        EXPECT_TRUE(input.empty());
    }
    EXPECT_TRUE(PlatformWindowServer::Shared().Windows().empty());
}

}  // namespace

namespace {

class TextItemTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        res.AddDialog(370, {50, 50, 300, 400},
                      {{kButton, {200, 300, 220, 380}, "OK"},
                       {kButton, {200, 200, 220, 280}, "Annuler"},
                       {kPlatformEditText, {10, 10, 26, 150}, ""},
                       {kPlatformEditText, {40, 10, 56, 150}, ""}});
    }
    static std::string DateText(uint32_t date) {
        unsigned char s[256];
        return Text(CPDateToStr(date, s));
    }
};

TEST_F(TextItemTest, DateKeysMoveTheDate) {
    CPDialog d(370);
    d.Show();
    const uint32_t start = CPGetDate(31, 1, 2008);
    const struct {
        unsigned char key;
        uint16_t mods;
        uint32_t expected;
    } cases[] = {
        {kPlatformPageUpChar, kPlatformOptionKey, CPGetDate(31, 1, 2009)},
        {kPlatformPageDownChar, kPlatformOptionKey, CPGetDate(31, 1, 2007)},
        {kPlatformEndChar, 0, CPGetDate(31, 1, 2008)},
        {kPlatformEndChar, kPlatformOptionKey, CPGetDate(31, 12, 2008)},
        {kPlatformHomeChar, 0, CPGetDate(1, 1, 2008)},
        {kPlatformHomeChar, kPlatformOptionKey, CPGetDate(1, 1, 2008)},
        {'+', 0, CPGetDate(1, 2, 2008)},
        {'+', kPlatformOptionKey, CPGetDate(7, 2, 2008)},
        {kPlatformDownArrowChar, 0, CPGetDate(30, 1, 2008)},
        {kPlatformPageUpChar, 0, CPGetDate(31, 2, 2008)},  // the day the month lacks carries over
        {'j', 0, CPGetDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.key));
        CPDialogDateTextItem date(&d, 3, start, false, true);
        unsigned char key = c.key;
        EXPECT_FALSE(date.CharFilter(short(c.mods), &key));  // consumed
        EXPECT_EQ(DateText(uint32_t(date.GetDate())), DateText(c.expected));
    }
    CPDialogDateTextItem date(&d, 3, start, false, true);
    const uint32_t beeps = PlatformBeepCount();
    for (unsigned char key : {(unsigned char)'5', (unsigned char)'/', (unsigned char)kPlatformBackspaceChar}) {
        EXPECT_TRUE(date.CharFilter(0, &key));
    }
    unsigned char letter = 'q';
    EXPECT_FALSE(date.CharFilter(0, &letter));
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
}

TEST_F(TextItemTest, NumbersAndTheirRules) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    CPDialog d(370);
    d.Show();
    {
        CPDialogNumTextItem num(&d, 3, 0, 2, true, false);
        num.SetText(CPString("1 234,5"));
        EXPECT_DOUBLE_EQ(num.GetNum(), 1234.5);
        // Read at the decimals shown, rounded on the digits typed.
        for (const auto& [text, value] : {std::pair{"0,015", 0.02}, {"-1,005", -1.01}, {"0,0149", 0.01}}) {
            SCOPED_TRACE(text);
            num.SetText(CPString(text));
            EXPECT_EQ(num.GetNum(), value);
        }
        num.SetText(CPString("1a2"));
        unsigned char message[256] = {3, 'x', 'y', 'z'};
        EXPECT_FALSE(num.IsValid(message));
        EXPECT_EQ(message[0], 0);  // an alert without text
        unsigned char key = 'a';
        EXPECT_FALSE(num.CharFilter(0, &key));
        key = kPlatformUpArrowChar;
        EXPECT_FALSE(num.CharFilter(0, &key));
        key = ',';
        EXPECT_TRUE(num.CharFilter(0, &key));
    }
    const struct {
        const char* text;
        bool pos, posOrNull;
    } cases[] = {{"0", false, true}, {"-1", false, false}, {"0,01", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CPDialogPosNumTextItem pos(&d, 3, 0, 2, false, false);
        CPDialogPosOrNullNumTextItem posOrNull(&d, 4, 0, 2, false, false);
        pos.SetText(CPString(c.text));
        posOrNull.SetText(CPString(c.text));
        unsigned char message[256];
        EXPECT_EQ(pos.IsValid(message), c.pos);
        if (!c.pos) {
            EXPECT_EQ(Text(message), "Le nombre doit \x90tre sup\x8Erieur \x88 z\x8Ero.");
        }
        EXPECT_EQ(posOrNull.IsValid(message), c.posOrNull);
    }
    CPDialogMinMaxLongTextItem count(&d, 3, 0, 1, 32000, false);
    unsigned char message[256];
    EXPECT_FALSE(count.IsValid(message));
    EXPECT_EQ(Text(message), "Le nombre doit \x90tre compris entre 1 et 32000.");
}

TEST_F(TextItemTest, PasswordsShowMasksAndLongTextsAreCut) {
    CPDialog d(370);
    d.Show();
    const uint32_t w = d.GetWindow()->Id();
    {
        CPDialogPasswordItem password(&d, 3, true, 20);
        ASSERT_TRUE(d.SetFocusItem(3));
        Type(w, "abc");
        for (int i = 0; i < 3; ++i) EXPECT_EQ(d.WaitForAction(), 3);
        unsigned char text[256];
        password.GetText(text);
        EXPECT_EQ(Text(text), "abc");
        std::string shown;
        PlatformGetDialogItemText(d.GetDialog(), 3, shown);
        EXPECT_EQ(shown, "\xA5\xA5\xA5");
        Press(w, 0x7F);  // backspace
        EXPECT_EQ(d.WaitForAction(), 3);
        password.GetText(text);
        EXPECT_EQ(text[0], 0);
        PlatformGetDialogItemText(d.GetDialog(), 3, shown);
        EXPECT_EQ(shown, "");
    }
    CPDialogTextItem label(&d, 4, CPString("douze lettre"), false, short(10));
    const uint32_t beeps = PlatformBeepCount();
    label.HandleMouseDown();
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    std::string kept;
    PlatformGetDialogItemText(d.GetDialog(), 4, kept);
    EXPECT_EQ(kept, "douze lett");
    label.HandleMouseDown();
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
}

TEST_F(TextItemTest, ARequiredEmptyDateBecomesTodayAndBoundsAreNamed) {
    CPDialog d(370);
    CPDialogDateTextItem date(&d, 3);
    date.SetNotEmpty(true);
    unsigned char message[256];
    EXPECT_FALSE(date.IsValid(message));
    EXPECT_EQ(Text(message), "La date ne peut pas \x90tre vide.");
    EXPECT_EQ(DateText(uint32_t(date.GetDate())), DateText(CPGetDate()));
    date.SetDate(CPGetDate(1, 1, 2008));
    date.SetDateMini(CPGetDate(2, 1, 2008));
    EXPECT_FALSE(date.IsValid(message));
    EXPECT_EQ(Text(message), "La date ne peut pas \x90tre ant\x8Erieure au " + DateText(CPGetDate(2, 1, 2008)));
    // Left out where it may be: valid, the bounds being for a date given.
    date.SetNotEmpty(false);
    date.SetDate(0);
    EXPECT_TRUE(date.IsValid(message));
    EXPECT_EQ(date.GetDate(), 0u);
}

}  // namespace
