// Assistants: items placed by the relative scheme with per-kind ids, the navigation
// buttons and their enabling, and a whole run driven by an event script (radio group,
// check box, pop-up, next, back, quit) with a picture of the first page.
#include "core/CPString.h"
#include "platform/event/PlatformEvent.h"
#include "platform/testkit/PlatformScript.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TestStrings.h"
#include "ui/CPAssistantForm.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Log {
    std::vector<std::string> events;
    bool deleted = false;
};

class Supervisor : public CPPlateformWindowOwnerSupervisor {};

class TestAssistant;

// Page 1: a comment, two radio buttons of one group, a check box beside the second, a
// pop-up and a button; what they hold is logged when the user goes on.
class ChoicesPanel : public CPAssistantFormPanel {
public:
    ChoicesPanel(CPAssistantForm* form, Log& log) : CPAssistantFormPanel(form, 40), fLog(log) {
        SetTitle(PStr("Choix"));
        SetComment(PStr("Commentaire"));
        a = new CPAssistantFormRadioBtn(this, 3, 10, 200, 10, 5, 20, PStr("Option A"), 1, true);
        b = new CPAssistantFormRadioBtn(this, 3, 10, 200, 10, 4, 20, PStr("Option B"), 1, false);
        check = new CPAssistantFormCheckBox(this, 14, 8, 150, 19, 0, 20, PStr("Cocher"), false);
        popUp = new CPAssistantFormPopUp(this, 3, 10, 200, 10, 8, 24);
        for (const char* name : {"Un", "Deux", "Trois"}) popUp->AddItem(PStr(name), true, false, false);
        button = new CPAssistantFormButton(this, 4, 0, 120, 6, 0, 24, PStr("Action"));
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (item == button) fLog.events.push_back("action");
        if (item && item->GetID() == kCPAssistantNextButton)
            fLog.events.push_back("next b=" + std::to_string(b->IsOn()) + " a=" + std::to_string(a->IsOn()) +
                                  " check=" + std::to_string(check->IsChecked()) +
                                  " popup=" + std::to_string(popUp->GetValue()));
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }
    CPAssistantFormRadioBtn *a, *b;
    CPAssistantFormCheckBox* check;
    CPAssistantFormPopUp* popUp;
    CPAssistantFormButton* button;

private:
    Log& fLog;
};

class TestAssistant : public CPAssistantForm {
public:
    TestAssistant(Supervisor& s, Log& log, bool lastFinishes)
        : CPAssistantForm(s, PStr("Essai")), fLog(log), fLastFinishes(lastFinishes) {}
    ~TestAssistant() override { fLog.deleted = true; }
    CPAssistantFormPanel* GetPanel(short n) override {
        fLog.events.push_back("panel " + std::to_string(n));
        if (n == 1) return new ChoicesPanel(this, fLog);
        if (n == 2) {
            auto* panel = new CPAssistantFormPanel(this, 20);
            new CPAssistantFormStaticText(panel, 1, 0, 200, 1, 0, 20, PStr("Fini"));
            return panel;
        }
        return nullptr;
    }
    bool GetNextPanel(short* n) override {
        if (*n == 1) return *n = 2, true;
        if (*n == 2 && fLastFinishes) return *n = -1, true;
        return false;
    }
    bool GetPreviousPanel(short* n) override {
        if (*n != 2) return false;
        *n = 1;
        return true;
    }
    void DoQuit(bool finished) override {
        fLog.events.push_back(finished ? "quit finished" : "quit");
        CPAssistantForm::DoQuit(finished);
    }

private:
    Log& fLog;
    bool fLastFinishes;
};

// Builds nothing itself: a shell to reach the placement state.
class BareAssistant : public CPAssistantForm {
public:
    explicit BareAssistant(Supervisor& s) : CPAssistantForm(s, PStr("Nu")) {}
    CPAssistantFormPanel* GetPanel(short) override { return new CPAssistantFormPanel(this, 40); }
};

Rect RectOf(CPAssistantFormItem& item) {
    Rect r{};
    item.GetRect(&r);
    return r;
}

}  // namespace

using AssistantForm = HeadlessFixture;

TEST_F(AssistantForm, ItemsArePlacedByCodeAndNumberedByKind) {
    Supervisor supervisor;
    auto* form = new BareAssistant(supervisor);
    form->DisplayPanel(1);
    CPAssistantFormPanel* panel = form->GetCurrentPanel();
    ASSERT_NE(panel, nullptr);
    // The comment takes static text 5 and the top of the free area down to 61.
    const Rect comment = RectOf(*panel->GetComment());
    EXPECT_EQ(panel->GetComment()->GetID(), 5u);
    EXPECT_EQ(comment.top, 21);
    EXPECT_EQ(comment.bottom, 61);
    EXPECT_EQ(comment.left, 17);
    EXPECT_EQ(comment.right, 414);

    auto* text = new CPAssistantFormStaticText(panel, 3, 0, 183, 10, 5, 20, PStr("a"));
    EXPECT_EQ(text->GetID(), 6u);
    EXPECT_EQ(RectOf(*text).top, 66);
    EXPECT_EQ(RectOf(*text).right, 200);
    auto* box = new CPAssistantFormCheckBox(panel, 14, 8, 100, 19, 0, 20, PStr("b"), false);
    EXPECT_EQ(box->GetID(), 65u);
    EXPECT_EQ(RectOf(*box).left, 208);
    EXPECT_EQ(RectOf(*box).top, 66);
    EXPECT_EQ((new CPAssistantFormButton(panel, 3, 0, 80, 5, 0, 20, PStr("c")))->GetID(), 43u);
    EXPECT_EQ((new CPAssistantFormRadioBtn(panel, 3, 0, 80, 5, 0, 20, PStr("d"), 1, false))->GetID(), 50u);
    EXPECT_EQ((new CPAssistantFormPopUp(panel, 3, 0, 80, 5, 0, 20))->GetID(), 85u);
    // The counters are not bounded: the 26th static text after the comment takes 31.
    for (int i = 2; i < 26; ++i) new CPAssistantFormStaticText(panel, 3, 0, 10, 5, 0, 10);
    EXPECT_EQ((new CPAssistantFormStaticText(panel, 3, 0, 10, 5, 0, 10))->GetID(), 31u);

    struct Case {
        short hCode, hOffset, width, vCode, vOffset, height;
        Rect previous, expected;
    } cases[] = {
        // centred in the full area; full width and height
        {1, 0, 100, 1, 0, 50, {}, {133, 165, 183, 265}},
        {2, 5, 0, 2, 5, 0, {}, {16, 22, 305, 414}},
        // from the right and the bottom of the full area
        {4, 4, 50, 6, 5, 20, {}, {280, 360, 300, 410}},
        // against the previous item: left of, above, centred on, right edges and bottoms aligned
        {13, 2, 30, 15, 3, 10, {100, 100, 120, 200}, {87, 68, 97, 98}},
        {12, 0, 20, 12, 0, 10, {100, 100, 120, 200}, {105, 140, 115, 160}},
        {18, -1, 40, 20, 2, 10, {100, 100, 120, 200}, {112, 159, 122, 199}},
        {17, 3, 40, 16, 4, 10, {100, 100, 120, 200}, {124, 103, 134, 143}},
    };
    for (const Case& c : cases) {
        form->ResetPositions();
        form->SetPreviousItemRect(c.previous);
        const Rect r = CPAssistantFormItem::Place(*form, c.hCode, c.hOffset, c.width, c.vCode, c.vOffset, c.height);
        EXPECT_EQ(r.top, c.expected.top) << c.hCode << "/" << c.vCode;
        EXPECT_EQ(r.left, c.expected.left) << c.hCode << "/" << c.vCode;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.hCode << "/" << c.vCode;
        EXPECT_EQ(r.right, c.expected.right) << c.hCode << "/" << c.vCode;
    }
    // The free area shrinks from the bottom with code 11, and a code 7 centres in what is left.
    form->ResetPositions();
    CPAssistantFormItem::Place(*form, 3, 0, 10, 11, 5, 100);
    const Rect centred = CPAssistantFormItem::Place(*form, 7, 0, 100, 7, 0, 50);
    EXPECT_EQ(centred.top, 80);  // free area 11..200
    EXPECT_EQ(centred.left, 165);

    // Displaying the same number again makes a new panel with the same ids.
    form->DisplayPanel(1);
    EXPECT_EQ(form->GetCurrentPanel()->GetComment()->GetID(), 5u);
    EXPECT_EQ((new CPAssistantFormButton(form->GetCurrentPanel(), 3, 0, 80, 5, 0, 20, PStr("c")))->GetID(), 43u);
    form->Quit();
    PlatformEventPump::Shared().RunMain();  // the assistant goes once no event of it runs
}

TEST_F(AssistantForm, ScriptedRunThroughThePages) {
    Supervisor supervisor;
    Log log;
    auto* form = new TestAssistant(supervisor, log, false);
    PlatformScriptOptions options;
    options.goldenDir = std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/ui";
    options.outDir = std::string(KAMBRIO_BINARY_DIR) + "/test-output/assistant";
    PlatformScriptRunner runner(*backend, options);
    // Window content coordinates: the panel lies at (150, 45); its navigation buttons
    // at top 345, "Quitter" from 131, "Retour" from 231, "Suite" from 331.
    std::string error;
    ASSERT_TRUE(runner.Load(R"(
screen 1440x900
wait 10
window "Essai"
assert view "title" value="Choix"
assert view "item-5" value="Commentaire"
assert view "item-2" value="Suite"
assert view "item-4" value="Retour disabled"
assert view "item-3" value="Quitter"
assert view "item-50" value="Option A state=1"
# The second radio button turns the first off; the check box sits right of it.
click 185,145
assert view "item-50" value="Option A state=0"
assert view "item-51" value="Option B state=1"
click 393,145
assert view "item-65" value="Cocher state=1"
click 277,175
click 277,215
assert view "item-85" value="pop-up items=3 selected=1 Deux"
click 504,338
dump "assistant.json"
snapshot "assistant-panel"
key Return
assert view "item-6" value="Fini"
assert view "item-2" value="Fin disabled"
assert view "item-4" value="Retour"
click 431,402
assert view "item-50" value="Option A state=1"
key Escape
wait 2
expect no window "Essai"
)",
                            error))
        << error;
    form->Start(true);
    EXPECT_TRUE(runner.Run([] { PlatformEventPump::Shared().RunMain(); }))
        << (runner.Failures().empty() ? "" : runner.Failures().front());
    const std::vector<std::string> expected = {"panel 1", "action", "next b=1 a=0 check=1 popup=2",
                                               "panel 2", "panel 1",  "quit"};
    EXPECT_EQ(log.events, expected);
    EXPECT_TRUE(log.deleted);
}

TEST_F(AssistantForm, NextFinishesWhenTheLastPageSaysSo) {
    Supervisor supervisor;
    for (bool finishes : {true, false}) {
        Log log;
        auto* form = new TestAssistant(supervisor, log, finishes);
        form->Start(false);
        form->GetNextButtonItem()->HandleClick();
        ASSERT_EQ(form->GetCurrentPanelNumber(), 2);
        // A last page that finishes keeps "Suite" (enabled); one with no next step says "Fin" (disabled).
        unsigned char title[256] = {0};
        form->GetNextButtonItem()->GetTitle(title);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), finishes ? "Suite" : "Fin");
        EXPECT_EQ(form->GetNextButtonItem()->IsEnabled(), finishes);
        bool enabled = false, checked = false;
        EXPECT_TRUE(form->GetCurrentPanel()->GetCommandState(kCPAssistantNextButton, &enabled, &checked));
        EXPECT_EQ(enabled, finishes);
        // Turning "Retour" off takes effect at the next item event.
        form->GetCurrentPanel()->SetButtonState(kCPAssistantBackButton, false);
        EXPECT_TRUE(form->GetBackButtonItem()->IsEnabled());
        form->GetCurrentPanel()->SendInitEvent();
        EXPECT_FALSE(form->GetBackButtonItem()->IsEnabled());
        if (finishes)
            form->GetNextButtonItem()->HandleClick();
        else
            form->GetQuitButtonItem()->HandleClick();
        EXPECT_EQ(log.events.back(), finishes ? "quit finished" : "quit");
        PlatformEventPump::Shared().RunMain();
        EXPECT_TRUE(log.deleted);
    }
}

TEST_F(AssistantForm, TabStopsAreTheItemsThatTakeTheKeyboard) {
    Supervisor supervisor;
    Log log;
    auto* form = new TestAssistant(supervisor, log, true);
    form->Start(false);
    const std::vector<PlatformView*> order = form->GetWindow()->GetCocoaWindow()->KeyViewOrder();
    ASSERT_FALSE(order.empty());
    // The background picture and the title take no keys: the first Tab reaches a named item.
    EXPECT_FALSE(order.front()->AccessibleInfo().name.empty()) << order.front()->ClassName();
    for (PlatformView* view : order)
        EXPECT_NE(view->AccessibleInfo().role, PlatformAccessibleRole::Decoration) << view->ClassName();
    form->Quit();
    PlatformEventPump::Shared().RunMain();
}
