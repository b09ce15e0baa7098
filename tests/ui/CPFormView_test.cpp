// Forms: items placed by layout codes, the editing cycle with its commands, radio
// groups across boxes, fields filtering keys and refusing values with the validation
// messages, text lists, box styles and sub-forms whose events reach the outer form.
#include "core/CPDates.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "platform/kit/PlatformTextEditing.h"
#include "platform/toolbox/PlatformDialogs.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TestStrings.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPFormViewFields.h"
#include "ui/CPValueRules.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Supervisor : public CPPlateformWindowOwnerSupervisor {};

struct Event {
    CPFormView* form;
    uint32_t id;
    CPFormViewEvent event;
};

// An empty form that logs the events reaching it and counts its data operations.
class TestForm : public CPFormView {
public:
    TestForm(CPCommandHandler* handler, CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
             long height, long resizing, CPFormView* superForm)
        : CPFormView(window, parent, id, left, top, width, height, resizing, superForm), fHandler(handler) {}
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        events.push_back({form, item->GetID(), event});
        CPFormView::HandleItemEvent(form, item, event);
    }
    void LoadData() override {
        ++loads;
        if (check) check->SetValue(loaded);
        CPFormView::LoadData();
    }
    void LoadDefault() override {
        if (check) check->SetValue(1);
        CPFormView::LoadDefault();
    }
    CPCommandHandler* fHandler;
    std::vector<Event> events;
    int loads = 0;
    long loaded = 0;
    CPFormViewCheckBox* check = nullptr;
};

// A sub-form item whose embedded form is a test form of its own.
class TestSubForm : public CPFormViewSubForm {
public:
    TestSubForm(CPFormView* form, CPFormViewItemsArranger* arranger, uint32_t id)
        : CPFormViewSubForm(form, arranger, id, kCPFormDefault, kCPFormAfter, 200, 100, 12) {
        inner = new TestForm(nullptr, form->GetWindow(), this, 1, 0, 0, -1, -1, 12, form);
    }
    ~TestSubForm() override {
        inner->DetachFromParent();
        delete inner;
    }
    CPFormView* GetSubForm() override { return inner; }
    TestForm* inner;
};

class FormFixture : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        dialog = new CPFormViewDialog_T<TestForm>(supervisor, PStr("Fiche"), nullptr);
        form = dialog->GetForm();
        form->SetPosition(Rect{0, 0, 300, 400}, false);
    }
    void TearDown() override {
        delete dialog;
        HeadlessFixture::TearDown();
    }
    static Rect Pos(CPPane* pane) {
        Rect r{};
        pane->GetPosition(&r);
        return r;
    }
    Supervisor supervisor;
    CPFormViewDialog_T<TestForm>* dialog = nullptr;
    TestForm* form = nullptr;
};

std::string Message(short index) { return CPValidationText(index); }
int W(const Rect& r) { return r.right - r.left; }
int H(const Rect& r) { return r.bottom - r.top; }

}  // namespace

using FormView = FormFixture;

TEST_F(FormView, FirstLinePlacesEachKindAtItsOffset) {
    struct Case {
        const char* kind;
        short top;
    } cases[] = {{"button", 16}, {"check box", 19}, {"text field", 17}, {"static text", 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CPPane* pane = nullptr;
        const std::string kind = c.kind;
        if (kind == "button")
            pane = new CPFormViewButton(form, form, kCPMomentaryButton, PStr("B"), 1, kCPFormDefault,
                                        kCPFormFirstLine, kCPFormDefault, kCPFormDefault, 0);
        else if (kind == "check box")
            pane = new CPFormViewCheckBox(form, form, PStr("C"), false, 2, kCPFormDefault, kCPFormFirstLine,
                                          kCPFormDefault, kCPFormDefault, 0);
        else if (kind == "text field")
            pane = new CPFormViewTextField(form, form, PStr("t"), 3, kCPFormDefault, kCPFormFirstLine, kCPFormDefault,
                                           kCPFormDefault, 0);
        else
            pane = new CPFormViewStaticText(form, form, PStr("S"), 4, kCPFormDefault, kCPFormFirstLine,
                                            kCPFormDefault, kCPFormDefault, 0);
        EXPECT_EQ(Pos(pane).top, c.top);
        EXPECT_EQ(Pos(pane).left, 15);
        EXPECT_EQ(form->GetLastTopLine(), 20);
    }
}

TEST_F(FormView, ItemsFollowThePreviousOneByCode) {
    // Two buttons on one line are 5 apart; a static text then a field 10; other pairs 15.
    auto* b1 = new CPFormViewButton(form, form, kCPMomentaryButton, PStr("Un"), 1, kCPFormDefault, kCPFormFirstLine,
                                    kCPFormDefault, kCPFormDefault, 0);
    auto* b2 = new CPFormViewButton(form, form, kCPMomentaryButton, PStr("Deux"), 2, kCPFormAfter, kCPFormSameLine,
                                    kCPFormDefault, kCPFormDefault, 0);
    EXPECT_EQ(Pos(b2).left, Pos(b1).right + 5);
    EXPECT_EQ(W(Pos(b2)), 100);
    auto* label = new CPFormViewStaticText(form, form, PStr("Nom"), 3, kCPFormDefault, kCPFormNextLine, 60,
                                           kCPFormDefault, 0);
    EXPECT_EQ(form->GetLastTopLine(), 52);
    auto* field = new CPFormViewTextField(form, form, PStr(""), 4, kCPFormAfter, kCPFormSameLine, kCPFormSameLeft,
                                          kCPFormDefault, 0);
    EXPECT_EQ(Pos(field).left, Pos(label).right + 10);
    EXPECT_EQ(Pos(field).top, 49);
    EXPECT_EQ(Pos(field).right, 400 - 15);  // up to the right margin
    auto* check = new CPFormViewCheckBox(form, form, PStr("C"), false, 5, kCPFormAfter, kCPFormSameLine,
                                         kCPFormDefault, kCPFormDefault, 0);
    EXPECT_EQ(Pos(check).left, Pos(field).right + 15);

    // Below a box: 15 for most, 5 for a box, 0 for a sub-form.
    auto* box = new CPFormViewBox(form, form, PStr("Boîte"), 6, kCPFormDefault, kCPFormAfter, 200, 40, 0);
    auto* text = new CPFormViewStaticText(form, form, PStr("x"), 7, kCPFormDefault, kCPFormAfter, kCPFormDefault,
                                          kCPFormDefault, 0);
    EXPECT_EQ(Pos(text).top, Pos(box).bottom + 15);
    auto* box2 = new CPFormViewBox(form, form, PStr("A"), 8, kCPFormDefault, kCPFormAfter, 200, 40, 0);
    auto* box3 = new CPFormViewBox(form, form, PStr("B"), 9, kCPFormDefault, kCPFormAfter, 200, 40, 0);
    EXPECT_EQ(Pos(box3).top, Pos(box2).bottom + 5);
    auto* sub = new TestSubForm(form, form, 10);
    EXPECT_EQ(Pos(sub).top, Pos(box3).bottom);

    // Lines move by the line height times a factor, truncated.
    form->SetLastTopLine(20);
    form->JumpNextLine(0.5);
    EXPECT_EQ(form->GetLastTopLine(), 36);
    form->JumpNextLine(-1);
    EXPECT_EQ(form->GetLastTopLine(), 4);
    form->JumpNextLine(1.5);
    EXPECT_EQ(form->GetLastTopLine(), 52);

    // Centred: half the room left by the margins; nothing below -1 of room.
    EXPECT_EQ(form->GetItemLeft(kCPFormPushButton, kCPFormCentred, 100), (400 - 30 - 100) / 2);
    EXPECT_EQ(form->GetItemLeft(kCPFormPushButton, kCPFormCentred, 371), 0);
    EXPECT_EQ(form->GetItemLeft(kCPFormPushButton, kCPFormCentred, 371 - 1), 0);  // room -1 halves to 0
    EXPECT_EQ(form->GetItemLeft(kCPFormPushButton, kCPFormCentred, 368), 1);
    // A code outside the range is a pixel value.
    EXPECT_EQ(form->GetItemTop(kCPFormTextField, -18, 0), -18);
    EXPECT_EQ(form->GetItemHeight(kCPFormTextField, -11, 0), -11);
}

TEST_F(FormView, HiddenItemsEncloseNothingAndFitGivesTheMargins) {
    auto* a = new CPFormViewStaticText(form, form, PStr("a"), 1, 30, 40, 50, 17, 0);
    auto* b = new CPFormViewStaticText(form, form, PStr("b"), 2, 100, 80, 50, 17, 0);
    Rect all{};
    form->GetAllItemsRect(&all);
    EXPECT_EQ(all.top, 40);
    EXPECT_EQ(all.left, 30);
    EXPECT_EQ(all.bottom, 97);
    EXPECT_EQ(all.right, 150);
    a->Hide();
    b->Hide();
    form->GetAllItemsRect(&all);
    EXPECT_EQ(all.top, 0);
    EXPECT_EQ(all.right, 0);
    form->AdjustSize(true);
    EXPECT_EQ(form->GetWidth(), 15);
    EXPECT_EQ(form->GetHeight(), 15);
}

TEST_F(FormView, CommandsFollowTheEditingState) {
    form->check = new CPFormViewCheckBox(form, form, PStr("C"), false, 1, kCPFormDefault, kCPFormFirstLine,
                                         kCPFormDefault, kCPFormDefault, 0);
    form->BeginEdition();
    EXPECT_EQ(form->loads, 1);
    ASSERT_EQ(form->events.size(), 1u);
    EXPECT_EQ(form->events[0].event, kCPFormInitEvent);
    EXPECT_EQ(form->events[0].id, 0u);
    auto enabled = [&](uint32_t command) {
        bool on = false, checked = false;
        EXPECT_TRUE(form->GetCommandState(command, &on, &checked)) << command;
        return on;
    };
    EXPECT_FALSE(enabled(kCPFormOKCommand));
    EXPECT_FALSE(enabled(kCPFormRevertCommand));
    EXPECT_TRUE(enabled(kCPFormCancelCommand));
    EXPECT_FALSE(enabled(kCPFormNextCommand));
    EXPECT_FALSE(enabled(kCPFormPreviousCommand));
    EXPECT_TRUE(enabled(kCPFormFirstCommand));
    EXPECT_TRUE(enabled(kCPFormLastCommand));
    bool on = false, checked = false;
    EXPECT_FALSE(form->GetCommandState(900, &on, &checked));

    // The defaults differ from what was loaded: the form is changed and can go back.
    EXPECT_TRUE(form->DoCommand(kCPFormDefaultCommand));
    EXPECT_TRUE(form->IsChanged());
    EXPECT_TRUE(enabled(kCPFormOKCommand));
    EXPECT_TRUE(enabled(kCPFormRevertCommand));
    EXPECT_TRUE(form->DoCommand(kCPFormRevertCommand));
    EXPECT_FALSE(form->IsChanged());
    EXPECT_EQ(form->check->GetValue(), 0);

    // A check box: unchecked is a change, checked again is none.
    form->check->SetValue(1);
    EXPECT_TRUE(form->check->IsChanged());
    form->check->SetValue(0);
    EXPECT_FALSE(form->check->IsChanged());
    EXPECT_TRUE(form->check->IsValid(nullptr));
}

TEST_F(FormView, AnEmbeddedFormAnswersNoFormCommandAndPassesEventsUp) {
    auto* sub = new TestSubForm(form, form, 7);
    TestForm* inner = sub->inner;
    auto* check = new CPFormViewCheckBox(inner, inner, PStr("Dedans"), false, 3, kCPFormDefault, kCPFormFirstLine,
                                         kCPFormDefault, kCPFormDefault, 0);
    form->BeginEdition();
    EXPECT_EQ(inner->loads, 1);  // loaded through the outer form
    // The embedded form sees the outer form's initial event.
    ASSERT_EQ(inner->events.size(), 1u);
    EXPECT_EQ(inner->events[0].form, form);
    bool on = false, checked = false;
    EXPECT_FALSE(inner->GetCommandState(kCPFormOKCommand, &on, &checked));
    EXPECT_FALSE(inner->DoCommand(kCPFormOKCommand));

    form->events.clear();
    check->SetValue(1);
    check->HandleValueChanged();
    ASSERT_EQ(form->events.size(), 1u);
    EXPECT_EQ(form->events[0].form, inner);
    EXPECT_EQ(form->events[0].id, 3u);
    EXPECT_EQ(form->events[0].event, kCPFormValueChanged);
    EXPECT_TRUE(form->IsChanged());  // through the sub-form item

    // Fitted to its own children, of which it has none visible: no size at its place.
    const Rect before = Pos(sub);
    sub->AdjustSize(true);
    EXPECT_EQ(Pos(sub).top, before.top);
    EXPECT_EQ(W(Pos(sub)), 0);
    EXPECT_EQ(H(Pos(sub)), 0);
    EXPECT_EQ(form->GetLastTopLine(), before.top);
}

TEST_F(FormView, RadioGroupsSpanBoxesAndTabs) {
    auto* outside = new CPFormViewRadioButton(form, form, 5, PStr("A"), true, 1, kCPFormDefault, kCPFormFirstLine,
                                              kCPFormDefault, kCPFormDefault, 0);
    auto* box = new CPFormViewBox(form, form, PStr("Boîte"), 2, kCPFormDefault, kCPFormAfter, 300, 120, 0);
    auto* inBox = new CPFormViewRadioButton(form, box, 5, PStr("B"), false, 3, kCPFormDefault, kCPFormFirstLine,
                                            kCPFormDefault, kCPFormDefault, 0);
    auto* inner = new CPFormViewBox(form, box, PStr("Dedans"), 4, kCPFormDefault, kCPFormAfter, 200, 50, 0);
    auto* deep = new CPFormViewRadioButton(form, inner, 5, PStr("C"), true, 5, kCPFormDefault, kCPFormFirstLine,
                                           kCPFormDefault, kCPFormDefault, 0);
    auto* free1 = new CPFormViewRadioButton(form, form, 0, PStr("D"), true, 6, kCPFormDefault, kCPFormAfter,
                                            kCPFormDefault, kCPFormDefault, 0);
    auto* free2 = new CPFormViewRadioButton(form, form, 0, PStr("E"), true, 7, kCPFormDefault, kCPFormAfter,
                                            kCPFormDefault, kCPFormDefault, 0);
    form->BeginEdition();
    form->events.clear();
    inBox->CPRadioButton::SetValue(1);
    inBox->HandleValueChanged();
    EXPECT_EQ(outside->GetValue(), 0);
    EXPECT_EQ(deep->GetValue(), 0);
    EXPECT_EQ(inBox->GetValue(), 1);
    EXPECT_EQ(free1->GetValue(), 1);
    EXPECT_EQ(free2->GetValue(), 1);
    ASSERT_EQ(form->events.size(), 1u);  // the ones switched off report nothing
    EXPECT_EQ(form->events[0].id, 3u);
    // From code: on switches the group off, off touches nothing else.
    outside->SetValue(1);
    EXPECT_EQ(inBox->GetValue(), 0);
    outside->SetValue(0);
    EXPECT_EQ(inBox->GetValue(), 0);
    EXPECT_EQ(deep->GetValue(), 0);
    EXPECT_EQ(form->events.size(), 1u);

    // Box styles: 0 in the form, then 1, then 2, then 0 again.
    EXPECT_EQ(form->GetBoxType(), 0);
    EXPECT_EQ(box->GetBoxType(), 1);
    EXPECT_EQ(inner->GetBoxType(), 2);
    auto* third = new CPFormViewBox(form, inner, PStr("3"), 8, 0, 0, 50, 20, 0);
    EXPECT_EQ(third->GetBoxType(), 0);
}

TEST_F(FormView, ButtonsSendTheirCommandOrAnEvent) {
    struct Handler : CPCommandHandler {
        void BecomeTheTarget() override {}
        bool GetCommandState(uint32_t, bool* enabled, bool*) override { return *enabled = true; }
        bool DoCommand(uint32_t command) override {
            commands.push_back(command);
            return true;
        }
        std::vector<uint32_t> commands;
    } handler;
    auto* withCommand = new CPFormViewButton(form, form, &handler, kCPFormOKCommand, kCPMomentaryButton, PStr("OK"), 1,
                                             kCPFormDefault, kCPFormFirstLine, kCPFormDefault, kCPFormDefault, 0);
    auto* plain = new CPFormViewButton(form, form, kCPMomentaryButton, PStr("Action"), 2, kCPFormAfter,
                                       kCPFormSameLine, kCPFormDefault, kCPFormDefault, 0);
    form->BeginEdition();
    form->events.clear();
    withCommand->HandleClick();
    EXPECT_EQ(handler.commands, std::vector<uint32_t>{kCPFormOKCommand});
    EXPECT_TRUE(form->events.empty());
    plain->HandleClick();
    ASSERT_EQ(form->events.size(), 1u);
    EXPECT_EQ(form->events[0].event, kCPFormButtonClicked);
    EXPECT_FALSE(plain->IsChanged());
}

TEST_F(FormView, NumberFieldsFilterKeysAndRefuseOutOfBounds) {
    auto* min0max4 = new CPFormViewMinMaxLongField(form, form, 2, 0, 4, 1, kCPFormDefault, kCPFormFirstLine,
                                                   kCPFormDefault, kCPFormDefault, 0);
    // Keys: a letter beeps and is refused; digits, minus, arrows and erasing go through.
    const uint32_t beeps = PlatformBeepCount();
    unsigned char key = 'a';
    EXPECT_FALSE(min0max4->CharFilter(0, &key));
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    for (unsigned char ok : {(unsigned char)'7', (unsigned char)'-', (unsigned char)kPlatformBackspaceChar, (unsigned char)kPlatformLeftArrowChar}) {
        key = ok;
        EXPECT_TRUE(min0max4->CharFilter(0, &key)) << int(ok);
    }
    unsigned char message[256] = {0};
    min0max4->SetLong(5);
    EXPECT_FALSE(min0max4->IsValid(message));
    EXPECT_EQ(Text(message), Message(8) + "0" + Message(9) + "4" + Message(10));
    min0max4->SetLong(4);
    EXPECT_TRUE(min0max4->IsValid(message));

    struct Case {
        const char* name;
        CPFormViewNumField* field;
        const char* text;
        bool valid;
        std::string message;
    };
    auto* posOrNull = new CPFormViewPosOrNullNumField(form, form, 0, 2, false, 2, kCPFormDefault, kCPFormNextLine,
                                                      kCPFormDefault, kCPFormDefault, 0);
    auto* notNull = new CPFormViewNotNullNumField(form, form, 1, 2, false, 3, kCPFormDefault, kCPFormNextLine,
                                                  kCPFormDefault, kCPFormDefault, 0);
    auto* pos = new CPFormViewPosNumField(form, form, 1, 2, false, 4, kCPFormDefault, kCPFormNextLine,
                                          kCPFormDefault, kCPFormDefault, 0);
    auto* minMax = new CPFormViewMinMaxNumField(form, form, 1, 1, 10, 2, false, 5, kCPFormDefault, kCPFormNextLine,
                                                kCPFormDefault, kCPFormDefault, 0);
    auto* plain = new CPFormViewNumField(form, form, 1, 2, false, 6, kCPFormDefault, kCPFormNextLine, kCPFormDefault,
                                         kCPFormDefault, 0);
    Case cases[] = {
        {"zero is neither positive nor negative", posOrNull, "0", true, ""},
        {"below zero", posOrNull, "-0,01", false, Message(12)},
        {"empty reads as zero", plain, "", true, ""},
        {"empty is null", notNull, "", false, ""},
        {"not a number", plain, "1,2,3", false, ""},
        {"not a number passes the bounds", minMax, "1,2,3", false, ""},
        {"zero is not positive", pos, "0", false, Message(11)},
        {"above the maximum", minMax, "10,5", false, Message(14) + "1,00" + Message(15) + "10,00" + Message(16)},
        {"within the bounds", minMax, "10", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.field->SetText(Pascal(c.text), -1, false);
        message[0] = 0;
        EXPECT_EQ(c.field->IsValid(message), c.valid);
        EXPECT_EQ(Text(message), c.message);
    }
    // Both marks are let in; the number reader decides.
    for (unsigned char mark : {(unsigned char)'.', (unsigned char)','}) {
        key = mark;
        EXPECT_TRUE(plain->CharFilter(0, &key));
    }
    // The first field refusing stops the form's validation.
    form->BeginEdition();
    min0max4->SetLong(9);
    EXPECT_FALSE(form->IsValid());
    bool on = true, checked = false;
    form->GetCommandState(kCPFormOKCommand, &on, &checked);
    EXPECT_FALSE(on);
}

TEST_F(FormView, DateKeysMoveTheDate) {
    PlatformSetTestClock(CPGetDate(14, 3, 2024) + 3600);
    auto* field = new CPFormViewDateField(form, form, CPGetDate(31, 1, 2024), 1, kCPFormDefault, kCPFormFirstLine,
                                          kCPFormDefault, kCPFormDefault, 0);
    struct Case {
        uint32_t from;
        unsigned char key;
        short modifiers;
        uint32_t to;
    } cases[] = {
        {CPGetDate(31, 1, 2024), kPlatformPageUpChar, 0, CPGetDate(31, 2, 2024)},
        {CPGetDate(31, 1, 2024), kPlatformPageUpChar, kPlatformOptionKey, CPGetDate(31, 1, 2025)},
        {CPGetDate(10, 12, 2023), kPlatformEndChar, 0, CPGetDate(31, 12, 2023)},
        {CPGetDate(10, 12, 2023), kPlatformEndChar, kPlatformOptionKey, CPGetDate(31, 12, 2023)},
        {CPGetDate(15, 1, 2024), kPlatformPageDownChar, 0, CPGetDate(15, 12, 2023)},
        {CPGetDate(15, 5, 2024), kPlatformHomeChar, kPlatformOptionKey, CPGetDate(1, 1, 2024)},
        {CPGetDate(15, 5, 2024), '+', kPlatformOptionKey, CPGetDate(22, 5, 2024)},
        {CPGetDate(15, 5, 2024), kPlatformDownArrowChar, 0, CPGetDate(14, 5, 2024)},
        {CPGetDate(15, 5, 2020), 'a', 0, CPGetDate(15, 5, 2024)},
        {CPGetDate(15, 5, 2020), 'm', 0, CPGetDate(15, 3, 2024)},
        {CPGetDate(15, 5, 2020), 'j', 0, CPGetDate(14, 3, 2024)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        field->SetDate(c.from);
        unsigned char key = c.key;
        EXPECT_FALSE(field->CharFilter(c.modifiers, &key));
        EXPECT_TRUE(CPAreSameDates(uint32_t(field->GetDate()), c.to));
    }
    unsigned char key = 'z';
    EXPECT_FALSE(field->CharFilter(0, &key));
    key = '/';
    EXPECT_TRUE(field->CharFilter(0, &key));

    // Bounds and the required date.
    unsigned char message[256] = {0};
    field->SetDateMini(CPGetDate(1, 3, 2024));
    field->SetDate(CPGetDate(28, 2, 2024));
    EXPECT_FALSE(field->IsValid(message));
    unsigned char bound[256];
    EXPECT_EQ(Text(message), Message(5) + Text(CPDateToStr(CPGetDate(1, 3, 2024), bound)));
    field->SetDateMini(0);
    EXPECT_TRUE(field->IsValid(message));
    field->SetNotEmpty(true);
    field->SetText(PStr(""), -1, false);
    EXPECT_FALSE(field->IsValid(message));
    EXPECT_EQ(Text(message), Message(2));
    EXPECT_TRUE(CPAreSameDates(uint32_t(field->GetDate()), CPGetDate(14, 3, 2024)));
    PlatformSetTestClock(std::nullopt);
}

TEST_F(FormView, ADateFollowsTheTypingBeforeTheFieldIsLeft) {
    auto* field = new CPFormViewDateField(form, form, CPGetDate(31, 1, 2024), 1, kCPFormDefault, kCPFormFirstLine,
                                          kCPFormDefault, kCPFormDefault, 0);
    new CPFormViewDateField(form, form, 0, 2, kCPFormDefault, kCPFormNextLine, kCPFormDefault, kCPFormDefault, 0);
    form->BeginEdition();
    PlatformWindow* window = form->GetWindow()->GetCocoaWindow();
    window->OrderFront();
    ASSERT_TRUE(window->MakeFirstResponder(field->GetPlatformTextField()));
    field->SelectAllText();
    const auto type = [&](const std::string& text) {
        for (char c : text) PlatformWindowServer::Shared().Route(Key(window->Id(), char32_t(c), 0));
    };
    type("15/03/24");
    EXPECT_TRUE(CPAreSameDates(uint32_t(field->GetDate()), CPGetDate(15, 3, 2024)));
    EXPECT_TRUE(field->IsChanged());
    // Erasing the text: no date, while the field still has the keyboard.
    field->SelectAllText();
    PlatformWindowServer::Shared().Route(Key(window->Id(), char32_t(0x7F), 0x33));
    EXPECT_EQ(field->GetDate(), 0u);
}

TEST_F(FormView, LeavingABadFieldShowsTheAlertAndSelectsTheText) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    auto* field = new CPFormViewPosLongField(form, form, 3, 1, kCPFormDefault, kCPFormFirstLine, kCPFormDefault,
                                             kCPFormDefault, 0);
    form->BeginEdition();
    form->events.clear();
    field->SetLong(0);
    unsigned char text[256];
    field->GetText(text, 255);
    field->HandleEndEditing(text);
    ASSERT_EQ(ui.requests.size(), 1u);
    EXPECT_EQ(ui.requests[0].message.text, Message(11));
    short start = -1, end = -1;
    field->GetSelectionPos(&start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 1);
    EXPECT_TRUE(form->events.empty());
    field->SetLong(2);
    field->HandleEndEditing(text);
    ASSERT_EQ(form->events.size(), 1u);
    EXPECT_EQ(form->events[0].event, kCPFormEndedEditing);
    EXPECT_EQ(ui.requests.size(), 1u);
}

TEST_F(FormView, TextFieldsCompareTheirTextExactly) {
    auto* field = new CPFormViewTextField(form, form, PStr("Dupont"), 1, kCPFormDefault, kCPFormFirstLine,
                                          kCPFormDefault, kCPFormDefault, 0);
    auto* secret = new CPFormViewPasswordField(form, form, 2, kCPFormDefault, kCPFormNextLine, kCPFormDefault,
                                               kCPFormDefault, 0);
    EXPECT_EQ(form->GetFirstTextField(), field);
    form->BeginEdition();
    field->SetText(PStr("dupont"), -1, false);
    EXPECT_TRUE(field->IsChanged());
    field->SetText(PStr("Dupont"), -1, false);
    EXPECT_FALSE(field->IsChanged());
    // A password is typed unseen.
    EXPECT_NE(dynamic_cast<PlatformSecureTextField*>(secret->GetPlatformTextField()), nullptr);
    EXPECT_EQ(dynamic_cast<PlatformSecureTextField*>(field->GetPlatformTextField()), nullptr);
}

TEST_F(FormView, TextListsKeepTheirRowsSorted) {
    auto* list = new CPFormViewSimpleTextList(form, form, PStr("Noms"), 1, kCPFormDefault, kCPFormFirstLine, 200, 120,
                                              0);
    ASSERT_EQ(list->GetNbOfColumns(), 1);
    short id = 0, width = 0;
    bool visible = false;
    uint16_t style = 0;
    ASSERT_TRUE(list->GetColumn(1, &id, &visible, &width, &style));
    EXPECT_EQ(width, 200);
    EXPECT_EQ(list->AddStringRow(PStr("b"), true), 1);
    EXPECT_EQ(list->AddStringRow(PStr("a"), true), 1);
    EXPECT_EQ(list->AddStringRow(PStr("c"), true), 3);
    EXPECT_EQ(list->GetNbOfRows(), 3);
    unsigned char text[256];
    EXPECT_EQ(Text(list->GetStringRow(0, text)), "a");
    list->GetLineString(3, 1, text);
    EXPECT_EQ(Text(text), "c");
    short row = -1;
    EXPECT_TRUE(list->FindStringRow(PStr("b"), &row, true));
    EXPECT_EQ(row, 1);
    EXPECT_FALSE(list->FindStringRow(PStr("bb"), &row, true));
    EXPECT_TRUE(list->FindStringRow(PStr("bb"), &row, false));
    EXPECT_EQ(row, 2);

    // Selecting before editing reports nothing; while editing it is event 4.
    list->SelectOneRow(1);
    EXPECT_TRUE(form->events.empty());
    form->BeginEdition();
    form->events.clear();
    list->SelectOneRow(2);
    ASSERT_FALSE(form->events.empty());
    for (const Event& e : form->events) EXPECT_EQ(e.event, kCPFormSelectionChanged);
    EXPECT_FALSE(form->IsChanged());

    list->Clear();
    EXPECT_EQ(list->GetNbOfRows(), 0);
    EXPECT_EQ(list->GetRows().GetNumItems(), 0u);
}
