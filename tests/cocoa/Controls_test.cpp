#include "cocoa/CocoaControls.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "core/CPResourceSet.h"
#include "platform/System.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/TestStrings.h"
#include "ui/CPControl.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPTextField.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Str(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Records the commands it gets; states by command.
class Handler : public CPCommandHandler {
public:
    void BecomeTheTarget() override {}
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        auto it = states.find(command);
        if (it == states.end()) return false;
        *enabled = it->second.first;
        *checked = it->second.second;
        return true;
    }
    bool DoCommand(uint32_t command) override {
        sent.push_back(command);
        return true;
    }
    std::map<uint32_t, std::pair<bool, bool>> states;
    std::vector<uint32_t> sent;
};

class Controls : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
        window->Show();
    }
    void TearDown() override {
        panes.clear();
        window.reset();
        HeadlessFixture::TearDown();
    }
    template <typename T>
    T* Keep(std::unique_ptr<T> pane) {
        T* raw = pane.get();
        panes.push_back(std::unique_ptr<CPPane>(pane.release()));
        return raw;
    }
    void Send(PlatformEvent e) {
        e.window = window->GetCocoaWindow()->Id();
        PlatformWindowServer::Shared().Route(e);
    }
    void Click(PlatformView* v, float x = 5, float y = 5) {
        const PlatformFPoint p = v->ConvertToWindow({x, y});
        Send(Mouse(PlatformEventKind::MouseDown, 0, p.x, p.y));
        Send(Mouse(PlatformEventKind::MouseUp, 0, p.x, p.y));
    }
    void Type(const std::string& text) {
        for (char32_t ch : PlatformTextBuffer::Decode(text)) Send(Key(0, ch, 0));
    }

    Handler handler;
    CPBroadcaster broadcaster;
    std::unique_ptr<CPWindow> window;
    std::vector<std::unique_ptr<CPPane>> panes;
};

}  // namespace

TEST_F(Controls, ButtonSendsItsCommandOnceAndFollowsItsState) {
    auto* button = Keep(std::make_unique<CPButton>(&handler, &broadcaster, 305, window.get(), nullptr, 1, 10, 10, 100,
                                                   24, 0, kCPMomentaryButton, PStr("Payer").data));
    EXPECT_EQ(button->GetCommand(), 305u);
    Click(button->GetCocoaView());
    EXPECT_EQ(handler.sent, (std::vector<uint32_t>{305}));

    // Command state: only 'CMDN' code 1 refreshes; checked shows as on.
    handler.states[305] = {false, true};
    broadcaster.BroadcastMessage(kCPCommandBroadcast, 2, nullptr);
    EXPECT_TRUE(button->IsEnabled());
    broadcaster.BroadcastMessage(kCPCommandBroadcast, kCPCommandStateChanged, nullptr);
    EXPECT_FALSE(button->IsEnabled());

    struct Case {
        CPButtonState set;
        CPButtonState got;
    } cases[] = {{kCPButtonMixed, kCPButtonMixed}, {CPButtonState(5), kCPButtonMixed}, {kCPButtonOn, kCPButtonOn},
                 {kCPButtonOff, kCPButtonOff}};
    button->SetType(kCPPushOnPushOffButton);
    for (const Case& c : cases) {
        button->SetState(c.set);
        EXPECT_EQ(button->GetState(), c.got) << c.set;
    }
}

TEST_F(Controls, ReturnAndEscapePressTheDefaultAndCancelButtons) {
    auto* ok = Keep(std::make_unique<CPButton>(&handler, &broadcaster, 1, window.get(), nullptr, 1, 10, 10, 100, 24, 0,
                                               kCPMomentaryButton, PStr("OK").data));
    auto* cancel = Keep(std::make_unique<CPButton>(&handler, &broadcaster, 2, window.get(), nullptr, 2, 120, 10, 100, 24,
                                                   0, kCPMomentaryButton, PStr("Annuler").data));
    ok->SetDefaultButton(true);
    cancel->SetEscapeButton(true);
    Send(Key(0, U'\r', 0x24));
    Send(Key(0, 0x1B, 0x35));
    Send(Key(0, U'x', 0x07));
    EXPECT_EQ(handler.sent, (std::vector<uint32_t>{1, 2}));
    ok->SetDefaultButton(false);
    Send(Key(0, U'\r', 0x24));
    EXPECT_EQ(handler.sent.size(), 2u);
}

TEST_F(Controls, ControlWithoutCommandOrHandlerKeepsItsState) {
    auto* free = Keep(std::make_unique<CPCheckBox>(nullptr, &broadcaster, 0, nullptr, nullptr, 1, 0, 0, 10, 10, 0,
                                                   PStr("Seul").data, true));
    EXPECT_EQ(free->GetCocoaView()->Superview(), nullptr);
    handler.states[0] = {false, false};
    free->SetEnabled(true);
    broadcaster.BroadcastMessage(kCPCommandBroadcast, kCPCommandStateChanged, nullptr);
    EXPECT_TRUE(free->IsEnabled());
    EXPECT_FALSE(free->SendCommandToHandler(1));
    EXPECT_FALSE(free->GetControlState());
}

TEST_F(Controls, CheckBoxShowsItsValueAndFitsItsTitle) {
    CocoaCheckBoxController shortBox(nullptr, PlatformMakeRect(0, 0, 300, 20), "Un", 1);
    CocoaCheckBoxController longBox(nullptr, PlatformMakeRect(0, 0, 300, 20), "Un titre bien plus long", 0);
    EXPECT_EQ(shortBox.checkBox()->State(), 1);
    EXPECT_EQ(longBox.checkBox()->State(), 0);
    EXPECT_LT(shortBox.checkBox()->Frame().size.width, longBox.checkBox()->Frame().size.width);
    EXPECT_LT(longBox.checkBox()->Frame().size.width, 300);

    auto* box = Keep(std::make_unique<CPCheckBox>(&handler, &broadcaster, 8, window.get(), nullptr, 2, 10, 40, 300, 20,
                                                  0, PStr("Point\x8E").data, false));
    Click(box->GetCocoaView());
    EXPECT_EQ(box->GetValue(), 1);
    EXPECT_EQ(box->GetPlatformCheckBox()->Title(), "Pointé");
    EXPECT_EQ(handler.sent, (std::vector<uint32_t>{8}));
}

TEST_F(Controls, SegmentsCarryTheirOwnCommands) {
    auto* seg = Keep(std::make_unique<CPSegmentedControl>(&handler, &broadcaster, window.get(), nullptr, 1, 10, 10, 300,
                                                          24, 0, kCPSegmentMomentary, kCPSegmentedPlain));
    EXPECT_EQ(seg->GetCommand(), 0u);
    for (auto [label, command] : {std::pair{"Jour", 10u}, {"Mois", 20u}, {"Année", 30u}})
        seg->AddTextSegment(PStr(label).data, command, false);
    EXPECT_EQ(seg->GetNbOfSegments(), 3);
    Click(seg->GetCocoaView(), 150, 10);
    EXPECT_EQ(handler.sent, (std::vector<uint32_t>{20}));
    // Momentary: nothing stays selected.
    EXPECT_EQ(seg->GetSelectedSegment(), 0);

    for (short bad : {short(0), short(4)}) {
        seg->SelectSegment(bad);
        EXPECT_EQ(seg->GetSelectedSegment(), 0) << bad;
    }
    seg->SetCommand(3, 31);
    EXPECT_EQ(seg->GetCommand(3), 31u);
}

TEST_F(Controls, StaticTextColourAndSize) {
    auto* text = Keep(std::make_unique<CPStaticText>(&handler, &broadcaster, 0, window.get(), nullptr, 1, 10, 10, 10, 10,
                                                     0, PStr("Solde au 31/12").data));
    EXPECT_GT(text->GetCocoaView()->Frame().size.width, 60);  // sized to fit at creation
    text->SetTextColor(RGBColor{65535, 32768, 0});
    const PlatformRGBA c = text->GetPlatformStaticText()->TextColor();
    EXPECT_FLOAT_EQ(c.r, 65535.f / 65536.f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 0);
    unsigned char title[256];
    text->GetTitle(title);
    EXPECT_EQ(Str(title), "Solde au 31/12");
}

TEST_F(Controls, PullDownTitleItem) {
    handler.states[40] = {true, false};
    CPStaticText owner(&handler, &broadcaster, 40, nullptr, nullptr, 1, 0, 0, 1, 1, 0, nullptr);
    CocoaPullDownButtonController pull(&owner, PlatformMakeRect(0, 0, 120, 24));
    EXPECT_EQ(pull.command(), 0u);
    pull.setTitle("Actions");
    pull.pullDownButton()->AddItem("Copier");
    EXPECT_EQ(pull.pullDownButton()->ItemAt(0)->Title(), "Actions");
    // The title item's state follows the owner's command, and nothing without an owner.
    EXPECT_TRUE(pull.validateTitleItem());
    pull.setCPPane(nullptr);
    EXPECT_FALSE(pull.validateTitleItem());
    pull.handleAction();
    EXPECT_TRUE(handler.sent.empty());
}

TEST_F(Controls, TextFieldSendsOnReturnOrOnEveryChange) {
    auto* field = Keep(std::make_unique<CPTextField>(&handler, &broadcaster, 50, window.get(), nullptr, 1, 10, 10, 200,
                                                     24, 0, PStr("Loyer").data, false, -1, false));
    Click(field->GetCocoaView());
    EXPECT_TRUE(field->IsEditing());
    Type("ab");
    EXPECT_TRUE(handler.sent.empty());
    EXPECT_TRUE(field->GetEditingFlag());
    Send(Key(0, U'\r', 0x24));
    EXPECT_EQ(handler.sent, (std::vector<uint32_t>{50}));
    EXPECT_FALSE(field->GetEditingFlag());

    field->SetSendCommandOnValidation(false);
    Type("xyz");
    Send(Key(0, U'\r', 0x24));
    EXPECT_EQ(handler.sent.size(), 4u);
    unsigned char text[256];
    field->GetText(text, 3);
    EXPECT_EQ(Str(text), "xyz");
}

TEST_F(Controls, TextFieldSelectionAndEditMenu) {
    auto* field = Keep(std::make_unique<CPTextField>(&handler, &broadcaster, 50, window.get(), nullptr, 1, 10, 10, 200,
                                                     24, 0, PStr("abcdef").data, false, -1, false));
    // Not editing: selection requests do nothing and read as empty at 0.
    short start = 9, end = 9;
    field->SelectText(2, 5);
    field->GetSelectionPos(&start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);

    Click(field->GetCocoaView());
    field->SelectText(2, 5);
    unsigned char sel[256];
    field->GetSelectedText(sel);
    EXPECT_EQ(Str(sel), "cde");
    auto* controller = static_cast<CocoaTextFieldController*>(field->GetCocoaController());
    for (uint32_t tag : {12u, 13u, 15u}) EXPECT_EQ(controller->validateEditTag(tag), true) << tag;
    EXPECT_EQ(controller->validateEditTag(16), true);
    EXPECT_EQ(controller->validateEditTag(11), std::nullopt);
    field->SelectText(4, 4);
    for (uint32_t tag : {12u, 13u, 15u}) EXPECT_EQ(controller->validateEditTag(tag), false) << tag;
    field->GetSelectionPos(&start, &end);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 4);

    field->SetText(PStr("\x83pargne").data, 10, true);
    EXPECT_EQ(field->GetMaxLength(), 10);
    field->GetSelectedText(sel);
    EXPECT_EQ(Str(sel), "\x83pargne");  // Mac Roman É
    field->SetText(PStr("x").data, -1, false);
    EXPECT_EQ(field->GetMaxLength(), 10);
}

TEST_F(Controls, NotEmptyValidation) {
    auto* field = Keep(std::make_unique<CPTextField>(&handler, &broadcaster, 50, window.get(), nullptr, 1, 10, 10, 200,
                                                     24, 0, nullptr, false, -1, false));
    struct Case {
        const char* text;
        bool notEmpty;
        bool valid;
    } cases[] = {{"   ", true, false}, {"a", true, true}, {"", false, true}};
    for (const Case& c : cases) {
        field->SetNotEmpty(c.notEmpty);
        field->SetText(PStr(c.text).data, -1, false);
        PStr message("inchangé");
        EXPECT_EQ(field->TextIsValid(message.data), c.valid) << c.text;
        if (c.valid) EXPECT_EQ(Str(message.data), "inchangé");
        else EXPECT_EQ(Str(message.data), "Ce champ ne peut pas \x90tre vide.");
    }
}

TEST_F(Controls, SecureFieldNeverOffersItsTextToTheClipboard) {
    auto* field = Keep(std::make_unique<CPSecureTextField>(&handler, &broadcaster, 60, window.get(), nullptr, 1, 10, 10,
                                                           200, 24, 0, PStr("s\x8Esame").data, false, -1, false));
    Click(field->GetCocoaView());
    field->SelectAllText();
    auto* controller = static_cast<CocoaTextFieldController*>(field->GetCocoaController());
    EXPECT_EQ(controller->validateEditTag(12), false);
    EXPECT_EQ(controller->validateEditTag(13), false);
    EXPECT_EQ(controller->validateEditTag(15), true);
    unsigned char text[256];
    field->GetText(text, 255);
    EXPECT_EQ(Str(text), "s\x8Esame");
    EXPECT_EQ(field->GetPlatformSecureTextField()->DumpValue().find("same"), std::string::npos);
}

TEST_F(Controls, EditFieldReportsTheTextAfterEachChange) {
    struct Recorder : CPEditField {
        using CPEditField::CPEditField;
        void HandleTextChanged(unsigned char* text) override {
            seen.push_back(Str(text));
            CPEditField::HandleTextChanged(text);
        }
        std::vector<std::string> seen;
    };
    auto* field = Keep(std::make_unique<Recorder>(&handler, &broadcaster, 70, window.get(), nullptr, 1, 10, 10, 200, 100,
                                                  0, PStr("abc").data, false, -1, false));
    EXPECT_EQ(field->GetCommand(), 0u);
    Handle h = field->GetText();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(PlatformGetHandleSize(h), 3);
    PlatformDisposeHandle(h);

    field->SetSendCommandOnValidation(false);
    Click(field->GetPlatformEditField(), 150, 10);
    Type("de");
    EXPECT_EQ(field->seen, (std::vector<std::string>{"abcd", "abcde"}));
    // Its command events carry command 0.
    EXPECT_EQ(handler.sent, (std::vector<uint32_t>{0, 0}));
}

TEST_F(Controls, PopUpValuesAndCommandStates) {
    auto* popup = Keep(std::make_unique<CPPopUpButton>(&handler, &broadcaster, 80, window.get(), nullptr, 1, 10, 10, 160,
                                                       24, 0, 0));
    for (const char* name : {"Jour", "Semaine", "Mois"}) popup->AddItem(PStr(name).data, true, false, false);
    EXPECT_EQ(popup->GetValue(), 1);
    popup->SetValue(3);
    EXPECT_EQ(popup->GetValue(), 3);
    for (long bad : {0L, 4L}) {
        popup->SetValue(bad);
        EXPECT_EQ(popup->GetValue(), 3) << bad;
    }
    unsigned char text[256];
    popup->GetValue(text);
    EXPECT_EQ(Str(text), "Mois");

    // The list opens with every item in the command's state; Escape closes it.
    PlatformPopUpButton* button = popup->GetPlatformPopUpButton();
    handler.states[80] = {false, false};
    input.push_back(Key(window->GetCocoaWindow()->Id(), 0x1B, 0x35));
    Click(button);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(button->ItemAt(i)->IsEnabled()) << i;
    EXPECT_TRUE(handler.sent.empty());

    // Enabled: choosing the second item sends the command once.
    handler.states[80] = {true, false};
    const PlatformFPoint at = button->ConvertToWindow({20, 24 + 2 + 1 + 22 + 5});
    input.push_back(Mouse(PlatformEventKind::MouseDown, window->GetCocoaWindow()->Id(), at.x, at.y));
    Click(button);
    EXPECT_EQ(popup->GetValue(), 2);
    EXPECT_EQ(handler.sent, (std::vector<uint32_t>{80}));
}

TEST_F(Controls, PullDownKeepsItsTitleAndCountsActionsFromOne) {
    auto* pull = Keep(std::make_unique<CPPullDownButton>(&handler, &broadcaster, 0, window.get(), nullptr, 1, 10, 10, 160,
                                                         24, 0, 0));
    pull->SetTitle(PStr("Actions").data);
    pull->AddItem(PStr("Copier").data, true, false, false);
    pull->AddItem(PStr("Coller").data, true, false, false);
    PlatformPopUpButton* button = pull->GetPlatformPullDownButton();
    EXPECT_EQ(button->NumberOfItems(), 3);
    // Items open below the button, the title item left out.
    const PlatformFPoint at = button->ConvertToWindow({20, 24 + 2 + 1 + 22 + 5});
    input.push_back(Mouse(PlatformEventKind::MouseDown, window->GetCocoaWindow()->Id(), at.x, at.y));
    Click(button);
    EXPECT_EQ(pull->GetValue(), 2);
    unsigned char text[256];
    pull->GetValue(text);
    EXPECT_EQ(Str(text), "Coller");
    EXPECT_EQ(button->ItemAt(0)->Title(), "Actions");
    // Without a command every item is enabled, and choosing sends command 0.
    EXPECT_EQ(handler.sent, (std::vector<uint32_t>{0}));
    // Set back to the title (0 or below), the choice is forgotten.
    for (long none : {0L, -1L}) {
        pull->SetValue(2);
        pull->SetValue(none);
        EXPECT_EQ(pull->GetValue(), 0) << none;
    }
}

TEST_F(Controls, TopOfViewSegmentsMatchTheirGolden) {
    // Three segments, the second chosen: pushed with its mark; the others on the band
    // with their edges; white bold labels from each segment's corner.
    auto* bar = Keep(std::make_unique<CPSegmentedControl>(&handler, &broadcaster, window.get(), nullptr, 1, 0, 0, 500, 25,
                                                          0, kCPSegmentSelectOne, kCPSegmentedTopOfView));
    for (auto [label, command] : {std::pair{"Comptes", 1u}, {"Budget", 2u}, {"Rapports", 3u}})
        bar->AddTextSegment(PStr(label).data, command, false);
    bar->SelectSegment(2);
    PlatformWindow* w = window->GetCocoaWindow();
    w->SetFrame(PlatformMakeRect(100, 100, 500, 25));
    bar->GetCocoaView()->SetFrame(PlatformMakeRect(0, 0, 500, 25));
    w->Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(w->Backing(), std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/kit/top-of-view.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/kit/top-of-view-", {}, message))
        << message;
    // Choosing another redraws both in their new looks.
    Click(bar->GetCocoaView(), 420, 10);
    EXPECT_EQ(bar->GetSelectedSegment(), 3);
    EXPECT_EQ(handler.sent, (std::vector<uint32_t>{3}));
}

namespace {

// A set that allows every edit; adding a record may fail.
class EditableSet : public CPResourceSet {
public:
    explicit EditableSet(CPResourceStorage& store) : CPResourceSet(store, CPFourCC("MODE"), 2) {}
    bool CanAddResource() override { return true; }
    bool CanSortResources() override { return true; }
    bool CanChangeResource() override { return true; }
    bool AddNewResource(short*, unsigned char*, short*) override {
        if (failAdd) throw std::runtime_error("full");
        return false;
    }
    bool failAdd = false;
};

}  // namespace

TEST_F(Controls, RecordSetPopUpItemsAndValues) {
    MemoryResourceStorage store;
    EditableSet set(store);
    const char data[2] = {};
    set.AddResource(4, PStr("Carte").data, data, 2, nullptr);
    set.AddResource(7, PStr("Ch\x8Fque").data, data, 2, nullptr);
    set.AddResource(9, PStr("Virement").data, data, 2, nullptr);
    auto* popup = Keep(std::make_unique<CPResourceSetPopUpButton>(
        &set, 0, CPResourceSetPopUpButton::kAddItem | CPResourceSetPopUpButton::kSortItem, &handler, &broadcaster, 90,
        window.get(), nullptr, 1, 10, 10, 200, 24, 0, 0));
    // Add, sort, separator, then the three records.
    ASSERT_EQ(popup->GetNbOfItems(), 6);
    EXPECT_TRUE(popup->GetPlatformPopUpButton()->ItemAt(2)->IsSeparator());
    EXPECT_EQ(popup->GetFirstItem(), 3);
    EXPECT_EQ(popup->GetLastItem(), 6);
    popup->CPPopUpButton::SetValue(5);
    EXPECT_EQ(popup->GetValue(), 7);

    // No record: the separator is chosen and the value reads 0.
    popup->SetValue(0);
    EXPECT_EQ(popup->CPPopUpButton::GetValue(), 3);
    EXPECT_EQ(popup->GetValue(), 0);
    popup->SetValue(9);
    EXPECT_EQ(popup->GetCurrentRecord(), 9);

    // Adding fails: back on the current record with a beep, and the command still goes.
    set.failAdd = true;
    const uint32_t beeps = PlatformBeepCount();
    popup->CPPopUpButton::SetValue(1);
    EXPECT_TRUE(popup->DoMenuItemAction(1));
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    EXPECT_EQ(popup->GetValue(), 9);
    EXPECT_EQ(handler.sent, (std::vector<uint32_t>{90}));

    // An added or a renamed record reloads the items; a changed one does not.
    set.AddResource(12, PStr("Esp\x8F" "ces").data, data, 2, nullptr);
    EXPECT_EQ(popup->GetLastItem(), 7);
    set.SetResourceName(9, PStr("Virement SEPA").data);
    EXPECT_EQ(popup->GetPlatformPopUpButton()->ItemAt(5)->Title(), "Virement SEPA");
    const int before = popup->GetPlatformPopUpButton()->NumberOfItems();
    short id = 4;
    set.BroadcastMessage(kCPResourceSetMessage, kCPResourceChanged, &id);
    EXPECT_EQ(popup->GetPlatformPopUpButton()->NumberOfItems(), before);
}

TEST_F(Controls, ImageControlsShowTheApplicationPictures) {
    auto* add = Keep(std::make_unique<CPImageButton>(PStr("vtb_add.tiff").data, PStr("Ajouter").data, &handler,
                                                     &broadcaster, 1, window.get(), nullptr, 1, 8, 8, 30, 24, 0,
                                                     kCPMomentaryButton, PStr("").data));
    auto* note = Keep(std::make_unique<CPPictureButton>(PStr("vtb_smallNote.tiff").data, PStr("Note").data, &handler,
                                                        &broadcaster, 2, window.get(), nullptr, 2, 44, 8, 30, 24, 0,
                                                        kCPPushOnPushOffButton, PStr("").data));
    auto* actions = Keep(std::make_unique<CPImagePullDownButton>(PStr("vtb_action_arrow.tiff").data, PStr("Actions").data,
                                                                 &handler, &broadcaster, 3, window.get(), nullptr, 3, 80,
                                                                 8, 44, 24, 0, 0));
    auto* graphs = Keep(std::make_unique<CPSegmentedControl>(&handler, &broadcaster, window.get(), nullptr, 4, 132, 8, 80,
                                                             24, 0, kCPSegmentSelectOne, kCPSegmentedPlain));
    graphs->AddImageSegment(PStr("vtb_graph_histo.tiff").data, 10, true);
    graphs->AddImageSegment(PStr("vtb_graph_lines.tiff").data, 11, true);
    graphs->SelectSegment(1);
    // A name the resources lack gives no picture rather than another one.
    auto* unknown = Keep(std::make_unique<CPImageButton>(PStr("absente.tiff").data, PStr("").data, &handler, &broadcaster,
                                                         5, window.get(), nullptr, 5, 220, 8, 30, 24, 0,
                                                         kCPMomentaryButton, PStr("").data));
    auto* addButton = dynamic_cast<PlatformButton*>(add->GetCocoaView());
    ASSERT_TRUE(addButton);
    EXPECT_EQ(addButton->Image().Width(), 16);
    EXPECT_TRUE(dynamic_cast<PlatformButton*>(unknown->GetCocoaView())->Image().IsNull());
    EXPECT_FALSE(graphs->GetPlatformSegmentedControl()->Image(1).IsNull());
    (void)note;
    (void)actions;

    PlatformWindow* w = window->GetCocoaWindow();
    w->SetFrame(PlatformMakeRect(100, 100, 260, 40));
    w->Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(w->Backing(), std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/kit/image-controls.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/kit/image-controls-", {}, message))
        << message;
}
