// The group's settings: the form templates over the real panes, each pane's load,
// save and defaults with the broadcasts that follow, the opening password written
// into the group file's header at once, and the nine tabs in a dialog and in the main
// window (pages, pane ids, saving only what changed, in page order).
#include "app/VUV3UserPreferences.h"
#include "core/CPCrypt.h"
#include "core/CPString.h"
#include "group/VUVUserModuleWindows.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "platform/kit/PlatformTextEditing.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "prefs/VUVUserPrefsPanes.h"
#include "prefs/VUVUserPrefsTabFormView.h"
#include "records/VUVProUserPrefs.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPFormViewFields.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kClock = 3900000000u; // 2027

std::string Mac(const std::string& utf8) {
    return CPMacRomanFromUTF8(utf8);
}
std::string Utf8(const unsigned char* text) {
    return CPPascalToUTF8(text);
}
std::string FieldText(CPFormViewTextField& field) {
    Str255 text = {};
    field.GetText(text, 255);
    return Utf8(text);
}
void Type(CPFormViewTextField& field, const std::string& utf8) {
    field.SetText(Pascal(Mac(utf8)), -1, false);
}

// The group's broadcasts, in order.
struct Heard : CPListener {
    std::vector<uint32_t> codes;
    void ListenTo(CPBroadcaster*, uint32_t cls, uint32_t code, void*) override {
        if (cls == kVUVUserMessage) codes.push_back(code);
    }
};

template <class Form> Form* PaneOf(CPFormViewSubForm* page) {
    return static_cast<CPFormViewSubForm_T<VUVUserPreferences, Form>*>(page)->GetForm();
}

class GroupPrefs : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(kClock);
        PlatformSetUI(&ui);
        group = Open(true);
        group->AddListener(&heard, true);
    }
    void TearDown() override {
        Close();
        group.reset();
        PlatformSetUI(nullptr);
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }
    std::unique_ptr<VUV3UserPreferences> Open(bool create = false) {
        auto g = std::make_unique<VUV3UserPreferences>(dir.Spec(kName));
        g->IUserPreferences(create, create, false, false);
        return g;
    }
    void Reopen() {
        Close();
        group.reset();
        group = Open();
        group->AddListener(&heard, true);
    }
    VUVUserPrefsTabFormDialog* OpenDialog() {
        dialog = new VUVUserPrefsTabFormDialog(*group, &pane, nullptr);
        heard.codes.clear();
        return dialog;
    }
    VUVPrefsTabsFormView& Tabs() { return *dialog->GetForm(); }
    template <class Form> Form& Pane(short page) { return *PaneOf<Form>(Tabs().GetPanel(page)); }
    bool Enabled(uint32_t command) {
        bool on = false, checked = false;
        dialog->GetCommandState(command, &on, &checked);
        return on;
    }
    // The dialog goes once no event of it runs.
    void Command(uint32_t command) {
        dialog->DoCommand(command);
        if (dialog->IsClosing()) {
            dialog = nullptr;
            PlatformEventPump::Shared().RunMain();
        }
    }
    void Close() {
        if (dialog && !dialog->IsClosing()) dialog->DoCommand(kCPFormCancelCommand);
        dialog = nullptr;
        PlatformEventPump::Shared().RunMain();
    }
    // The password as the group file's header holds it, unscrambled.
    std::string StoredPassword() const {
        const std::string bytes = dir.Read(kName);
        Str255 scrambled = {}, clear = {};
        std::memcpy(scrambled, bytes.data() + offsetof(VUVProUserPrefs, passWord), sizeof scrambled);
        CPUncryptString(scrambled, kCPCryptV1, clear);
        return Utf8(clear);
    }

    static constexpr const char* kName = "Famille";
    TempFolder dir;
    PlatformScriptedInteraction ui;
    std::unique_ptr<VUV3UserPreferences> group;
    Heard heard;
    VUVUserPrefsTabFormDialog* dialog = nullptr;
    short pane = 0;
};

} // namespace

// ---------------------------------------------------------------- templates over the panes

// The record templates: load shows the working copy, save hands the items to the group
// and keeps them as the copy, revert shows the copy again, default shows a new record
// and leaves the copy alone.
TEST_F(GroupPrefs, RecordFormsLoadSaveRevertAndDefault) {
    VUVUserAddress address;
    CPStrCopy(Pascal("Paris"), address.town);
    CPStrCopy(Pascal("Durand"), address.lastName);
    group->SetUserAddress(address);
    VUVUserBackupPrefs backup;
    backup.enabled = 1;
    backup.delay = 30;
    group->SetPrefs(backup);

    OpenDialog();
    auto& identity = Pane<VUVUserPrefsIdentityFormView>(2);
    auto& saving = Pane<VUVUserPrefsBackupFormView>(7);
    CPFormViewTextField& town = *identity.GetField(6);
    EXPECT_EQ(FieldText(town), "Paris");
    EXPECT_EQ(saving.GetDelay()->GetLong(), 30);

    Type(town, "Lyon");
    saving.GetDelay()->SetLong(14);
    identity.SaveData();
    saving.SaveData();
    VUVUserAddress stored;
    group->GetUserAddress(&stored);
    EXPECT_EQ(Text(stored.town), "Lyon");
    EXPECT_EQ(Text(stored.lastName), "Durand");
    EXPECT_EQ(Text(identity.GetData().town), "Lyon");
    VUVUserBackupPrefs storedBackup;
    group->GetPrefs(&storedBackup);
    EXPECT_EQ(+storedBackup.delay, 14u);

    // Default: empty fields, the backup off every 7 days; the copies unchanged.
    identity.LoadDefault();
    saving.LoadDefault();
    EXPECT_EQ(FieldText(town), "");
    EXPECT_EQ(FieldText(*identity.GetField(0)), "");
    EXPECT_EQ(saving.GetEnabled()->GetValue(), 0);
    EXPECT_EQ(saving.GetDelay()->GetLong(), 7);
    EXPECT_EQ(Text(identity.GetData().town), "Lyon");
    EXPECT_EQ(+saving.GetData().delay, 14u);

    identity.RevertData();
    saving.RevertData();
    EXPECT_EQ(FieldText(town), "Lyon");
    EXPECT_EQ(saving.GetDelay()->GetLong(), 14);
    EXPECT_EQ(saving.GetEnabled()->GetValue(), 1);
}

// The sub-form item takes its form's size and is the tab's previous item; deleting the
// tabs deletes every pane.
TEST_F(GroupPrefs, SubFormItemsTakeTheirFormsSize) {
    OpenDialog();
    for (short page = 1; page <= kVUVUserPrefsPages; ++page) {
        SCOPED_TRACE(page);
        CPFormViewSubForm* item = Tabs().GetPanel(page);
        ASSERT_NE(item, nullptr);
        CPFormView* form = item->GetSubForm();
        EXPECT_EQ(item->GetWidth(), form->GetWidth());
        EXPECT_EQ(item->GetHeight(), form->GetHeight());
        EXPECT_EQ(form->GetSuperForm(), &Tabs());
    }
    // The identity holds its fourteen fields in rows, wider than the 100 it was given.
    EXPECT_GT(Tabs().GetPanel(2)->GetHeight(), 300);
    EXPECT_GT(Tabs().GetPanel(2)->GetWidth(), 600);
}

// ---------------------------------------------------------------- panes

TEST_F(GroupPrefs, IdentityTextsAreCutToTheirFields) {
    OpenDialog();
    auto& identity = Pane<VUVUserPrefsIdentityFormView>(2);
    struct Case {
        int row;
        std::string typed;
        size_t kept;
    } cases[] = {{10, std::string(60, 'a') + "@bc", 62},
                 {11, "123456789012", 9},
                 {12, "1234567", 5},
                 {13, "62010ZZ", 5},
                 {0, std::string(40, 'e') + "é", 31}};
    for (const Case& c : cases)
        Type(*identity.GetField(c.row), c.typed);
    Command(kCPFormOKCommand);
    VUVUserAddress stored;
    group->GetUserAddress(&stored);
    const unsigned char* fields[] = {stored.lastName, stored.email, stored.siren, stored.etablissement,
                                     stored.codeAPE};
    const int rows[] = {0, 10, 11, 12, 13};
    for (size_t n = 0; n < std::size(rows); ++n) {
        for (const Case& c : cases) {
            if (c.row != rows[n]) continue;
            SCOPED_TRACE(c.row);
            EXPECT_EQ(Text(fields[n]), Mac(c.typed).substr(0, c.kept));
        }
    }
}

// A field read into a record's short text writes nothing past it.
TEST_F(GroupPrefs, ReadingAFieldStopsAtItsMaximum) {
    OpenDialog();
    CPFormViewTextField& ape = *Pane<VUVUserPrefsIdentityFormView>(2).GetField(13);
    Type(ape, "62010ZZZZZZZ");
    unsigned char buffer[12];
    std::memset(buffer, 0xEE, sizeof buffer);
    ape.GetText(buffer, 5);
    EXPECT_EQ(Text(buffer), "62010");
    for (size_t n = 6; n < sizeof buffer; ++n)
        EXPECT_EQ(buffer[n], 0xEE) << n;
}

TEST_F(GroupPrefs, DecimalCountsOutOfBoundsKeepOKDisabled) {
    OpenDialog();
    auto& groupe = Pane<VUVUserPrefsGroupeFormView>(1);
    auto& saving = Pane<VUVUserPrefsBackupFormView>(7);
    struct Case {
        const char* what;
        CPFormViewMinMaxLongField* field;
        long value;
        bool valid;
    } cases[] = {{"default 4", groupe.GetDecimals(), 4, true},
                 {"default 5", groupe.GetDecimals(), 5, false},
                 {"analysis 5", groupe.GetResultsDecimals(), 5, false},
                 {"securities 5", groupe.GetTitresQtyDecimals(), 5, true},
                 {"securities 6", groupe.GetTitresQtyDecimals(), 6, false},
                 {"days 0", saving.GetDelay(), 0, false},
                 {"days 1", saving.GetDelay(), 1, true},
                 {"days 90", saving.GetDelay(), 90, true},
                 {"days 91", saving.GetDelay(), 91, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const long before = c.field->GetLong();
        c.field->SetLong(c.value);
        unsigned char message[256] = {0};
        EXPECT_EQ(c.field->IsValid(message), c.valid);
        if (!c.valid) {
            EXPECT_NE(Utf8(message).find("compris entre"), std::string::npos);
        }
        EXPECT_EQ(Enabled(kCPFormOKCommand), c.valid && Tabs().IsChanged());
        c.field->SetLong(before);
    }
}

// Whatever changed, each pane writes all its settings: five broadcasts for the numbers,
// three for the lists; the backup and the identity broadcast nothing.
TEST_F(GroupPrefs, PanesSaveEverySettingAndTheGroupTells) {
    OpenDialog();
    Pane<VUVUserPrefsGroupeFormView>(1).GetThousands()->SetValue(1);
    Pane<VUVUserPrefsListsFormView>(5).GetLinesListing()->SetValue(0);
    Command(kCPFormOKCommand);
    EXPECT_EQ(heard.codes, (std::vector<uint32_t>{kVUVUserThousandsChanged, kVUVUserDecimalsChanged,
                                                  kVUVUserDecimalsChanged, kVUVUserDecimalsChanged,
                                                  kVUVUserImmosChanged, kVUVUserColumnsSepChanged,
                                                  kVUVUserLinesSepChanged, kVUVUserLinesListingChanged}));
    EXPECT_TRUE(group->GetThousands());
    EXPECT_TRUE(group->GetColumnsSep());
    EXPECT_FALSE(group->GetLinesListing());
}

TEST_F(GroupPrefs, DefaultsShowNewRecordsAndWriteNothing) {
    group->SetDecimals(3);
    group->SetColumnsSep(false);
    VUVUserImmosPrefs immos;
    immos.finExercice = CPDate(kClock - 400u * 86400u);
    group->SetPrefs(immos);
    OpenDialog();
    Command(kCPFormDefaultCommand);
    auto& groupe = Pane<VUVUserPrefsGroupeFormView>(1);
    EXPECT_EQ(groupe.GetDecimals()->GetLong(), 2);
    EXPECT_EQ(groupe.GetResultsDecimals()->GetLong(), 0);
    EXPECT_EQ(groupe.GetTitresQtyDecimals()->GetLong(), 5);
    EXPECT_EQ(groupe.GetFinExercice()->GetDate(), +VUVUserImmosPrefs().finExercice);
    EXPECT_EQ(Pane<VUVUserPrefsListsFormView>(5).GetColumnsSep()->GetValue(), 1);
    EXPECT_TRUE(heard.codes.empty());
    // Annuler then leaves every setting as it was.
    Command(kCPFormCancelCommand);
    EXPECT_EQ(group->GetDecimals(), 3);
    EXPECT_FALSE(group->GetColumnsSep());
    VUVUserImmosPrefs after;
    group->GetPrefs(&after);
    EXPECT_EQ(+after.finExercice, +immos.finExercice);
    EXPECT_TRUE(heard.codes.empty());
}

// ---------------------------------------------------------------- password

// Every way through the three prompts, the group file's header read back after each.
// Cancelling any prompt changes nothing; an empty new password confirmed removes it.
TEST_F(GroupPrefs, PasswordCases) {
    using Answers = std::vector<std::optional<std::string>>;
    struct Case {
        const char* what;
        std::string before;
        Answers answers;
        std::vector<short> prompts; // list 378 indexes asked
        std::string after;
        std::pair<short, short> alert; // (list, index), (0, 0) for none
    } cases[] = {
        {"none set", "", {"Secret", "SECRET"}, {5, 6}, "Secret", {603, 9}},
        {"none set, new one cancelled", "", {std::nullopt}, {5}, "", {0, 0}},
        {"none set, empty new one", "", {""}, {5}, "", {0, 0}},
        {"another case, no accents", "Élan", {"ELAN", "neuf", "neuf"}, {4, 5, 6}, "neuf", {603, 9}},
        {"wrong old password", "Élan", {"faux"}, {4}, "Élan", {378, 3}},
        {"two different new entries", "Élan", {"élan", "un", "deux"}, {4, 5, 6}, "Élan", {378, 7}},
        {"empty new one", "Élan", {"élan", ""}, {4, 5}, "", {603, 10}},
        {"old prompt cancelled", "Élan", {std::nullopt}, {4}, "Élan", {0, 0}},
        {"new prompt cancelled", "Élan", {"élan", std::nullopt}, {4, 5}, "Élan", {0, 0}},
        {"second entry cancelled", "Élan", {"élan", "neuf", std::nullopt}, {4, 5, 6}, "Élan", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        group->SetPassword(Pascal(Mac(c.before)));
        ui.requests.clear();
        for (const auto& a : c.answers)
            ui.passwordAnswers.push_back(a ? std::optional(Mac(*a)) : std::nullopt);
        OpenDialog();
        auto& groupe = Pane<VUVUserPrefsGroupeFormView>(1);
        groupe.GetPasswordButton()->HandleClick();
        EXPECT_TRUE(ui.passwordAnswers.empty());
        std::vector<short> prompts;
        for (const auto& r : ui.Of(PlatformRequestKind::Password)) {
            EXPECT_EQ(r.message.listId, 378);
            prompts.push_back(r.message.index);
        }
        EXPECT_EQ(prompts, c.prompts);
        EXPECT_EQ(StoredPassword(), c.after);
        std::vector<std::pair<short, short>> alerts;
        for (const auto& r : ui.Of(PlatformRequestKind::Alert))
            alerts.emplace_back(r.message.listId, r.message.index);
        if (c.alert.first) {
            EXPECT_EQ(alerts, (std::vector<std::pair<short, short>>{c.alert}));
        } else {
            EXPECT_TRUE(alerts.empty());
        }
        // Stored at once, outside the tabs' cycle: the pane is not changed, and Annuler
        // keeps it.
        EXPECT_FALSE(Tabs().IsChanged());
        Command(kCPFormCancelCommand);
        EXPECT_EQ(StoredPassword(), c.after);
        ui.passwordAnswers.clear();
    }
}

// ---------------------------------------------------------------- tabs

TEST_F(GroupPrefs, PaneIdsNameThePages) {
    OpenDialog();
    VUVPrefsTabsFormView& tabs = Tabs();
    struct Case {
        short set;
        short page; // selected afterwards
        short read;
    } cases[] = {{12, 5, 12}, {3, 5, 12},  {0, 5, 12},  {2, 1, 2},
                 {1, 2, 1},   {11, 7, 11}, {26, 9, 26}, {-4, 9, 26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        tabs.SetPaneID(c.set);
        EXPECT_EQ(tabs.GetTab()->GetSelectedTabItem(), uint32_t(c.page));
        EXPECT_EQ(tabs.GetPaneID(), c.read);
    }
}

// The dialog opens on the stored pane (page 1 for one no page has); OK stores the pane
// shown, Annuler does not.
TEST_F(GroupPrefs, TheDialogRemembersItsPaneAtOK) {
    for (short stored : {short(3), short(0)}) {
        pane = stored;
        OpenDialog();
        EXPECT_EQ(Tabs().GetTab()->GetSelectedTabItem(), 1u);
        Close();
    }
    OpenDialog();
    Tabs().GetTab()->SelectTabItem(7);
    Command(kCPFormCancelCommand);
    EXPECT_EQ(pane, 0);
    OpenDialog();
    Tabs().GetTab()->SelectTabItem(7);
    // OK is disabled until something changes; Return on it then does nothing.
    EXPECT_FALSE(Enabled(kCPFormOKCommand));
    Command(kCPFormOKCommand);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(pane, 0);
    Pane<VUVUserPrefsBackupFormView>(7).GetEnabled()->SetValue(1);
    EXPECT_TRUE(Enabled(kCPFormOKCommand));
    Command(kCPFormOKCommand);
    EXPECT_EQ(pane, kVUVUserPrefsBackupPane);
    EXPECT_EQ(dialog, nullptr);
}

// Through the group's settings command: the dialog titled with the group's name; three
// panes changed and OK; the reopened file holds exactly those changes.
TEST_F(GroupPrefs, TheSettingsCommandEditsTheGroupFile) {
    bool enabled = false, checked = false;
    ASSERT_TRUE(group->GetCommandState(2002, &enabled, &checked));
    EXPECT_TRUE(enabled);
    group->DoCommand(2002);
    CPWindow* window = CPWindow::ModalWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetCocoaWindow(), nullptr);
    EXPECT_EQ(window->GetCocoaWindow()->Title(), "Préférences de Famille");
    dialog = dynamic_cast<VUVUserPrefsTabFormDialog*>(window->GetWindowOwner());
    ASSERT_NE(dialog, nullptr);
    heard.codes.clear();

    VUVUserAddress address0;
    group->GetUserAddress(&address0);
    VUVUserBackupPrefs backup0;
    group->GetPrefs(&backup0);
    Pane<VUVUserPrefsGroupeFormView>(1).GetDecimals()->SetLong(3);
    Type(*Pane<VUVUserPrefsIdentityFormView>(2).GetField(6), "Lyon");
    Pane<VUVUserPrefsBackupFormView>(7).GetDelay()->SetLong(30);
    Tabs().GetTab()->SelectTabItem(5);
    Command(kCPFormOKCommand);
    // The numbers broadcast; the identity and the backup are kept without a word; the
    // lists, unchanged, say nothing.
    EXPECT_EQ(heard.codes, (std::vector<uint32_t>{kVUVUserThousandsChanged, kVUVUserDecimalsChanged,
                                                  kVUVUserDecimalsChanged, kVUVUserDecimalsChanged,
                                                  kVUVUserImmosChanged}));
    EXPECT_EQ(group->GetDefaultPrefsPane(), kVUVUserPrefsListsPane);

    const VUVProUserPrefs prefs0 = group->GetProUserPrefs();
    Reopen();
    EXPECT_EQ(group->GetDecimals(), 3);
    VUVUserAddress address;
    group->GetUserAddress(&address);
    EXPECT_EQ(Text(address.town), "Lyon");
    CPStrCopy(Pascal("Lyon"), address0.town);
    EXPECT_EQ(std::memcmp(&address, &address0, sizeof address), 0);
    VUVUserBackupPrefs backup;
    group->GetPrefs(&backup);
    EXPECT_EQ(+backup.delay, 30u);
    EXPECT_EQ(+backup.enabled, +backup0.enabled);
    // The date as the field shows it: the day, without the time.
    EXPECT_EQ(backup.nextDate / 86400, backup0.nextDate / 86400);
    EXPECT_EQ(group->GetThousands(), prefs0.milliers != 0);
    EXPECT_EQ(group->GetTitresQtyDecimals(), prefs0.titresQtyDecimals);
    EXPECT_EQ(group->GetColumnsSep(), prefs0.columnsSep != 0);
}

// The embedded presentation: its buttons follow the tab item page by page, and its pane
// survives the display being built again.
TEST_F(GroupPrefs, TheWindowFormFollowsItsPages) {
    auto* host = new CPWindow(nullptr, kCPDocumentWindow, PStr("Kambrio"), 1, nullptr);
    auto* form = new VUVUserPrefsTabForWindowFormView(*group, host, nullptr, 1, 0, 0, -1, -1, 14, nullptr);
    form->AdjustSize(true);
    form->BeginEdition();
    auto top = [](CPPane* p) {
        Rect r{};
        p->GetPosition(&r);
        return r.top;
    };
    auto bottom = [](CPPane* p) {
        Rect r{};
        p->GetPosition(&r);
        return r.bottom;
    };
    short saveTop = top(form->GetSave());
    for (short page : {short(2), short(5), short(1)}) {
        SCOPED_TRACE(page);
        const short tabBottom = bottom(form->GetTab());
        form->GetTab()->SelectTabItem(uint32_t(page));
        const short growth = short(bottom(form->GetTab()) - tabBottom);
        EXPECT_EQ(top(form->GetSave()) - saveTop, growth);
        EXPECT_EQ(top(form->GetDefault()), top(form->GetSave()));
        saveTop = top(form->GetSave());
    }
    form->GetTab()->SelectTabItem(7);
    const short kept = form->GetPaneID();
    // Enregistrer saves and keeps editing.
    PaneOf<VUVUserPrefsBackupFormView>(form->GetPanel(7))->GetDelay()->SetLong(21);
    bool on = false, checked = false;
    ASSERT_TRUE(form->GetCommandState(kCPFormApplyCommand, &on, &checked));
    EXPECT_TRUE(on);
    form->DoCommand(kCPFormApplyCommand);
    VUVUserBackupPrefs backup;
    group->GetPrefs(&backup);
    EXPECT_EQ(+backup.delay, 21u);
    EXPECT_FALSE(form->IsChanged());
    form->DetachFromParent();
    delete form;
    form = new VUVUserPrefsTabForWindowFormView(*group, host, nullptr, 1, 0, 0, -1, -1, 14, nullptr);
    form->SetPaneID(kept);
    EXPECT_EQ(form->GetTab()->GetSelectedTabItem(), 7u);
    form->DetachFromParent();
    delete form;
    delete host;
}

// Every tab of the dialog as the user sees it.
TEST_F(GroupPrefs, TabsLookRight) {
    VUVUserAddress address;
    CPStrCopy(Pascal(Mac("Société Durand")), address.company);
    CPStrCopy(Pascal("Durand"), address.lastName);
    CPStrCopy(Pascal("Paris"), address.town);
    group->SetUserAddress(address);
    OpenDialog();
    PlatformWindow* w = dialog->GetWindow()->GetCocoaWindow();
    ASSERT_NE(w, nullptr);
    for (short page = 1; page <= kVUVUserPrefsPages; ++page) {
        SCOPED_TRACE(page);
        Tabs().GetTab()->SelectTabItem(uint32_t(page));
        w->Display();
        std::string message;
        const std::string name = "groupe-onglet-" + std::to_string(page);
        EXPECT_TRUE(PlatformCheckGolden(
            w->Backing(), std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/prefs/" + name + ".png",
            std::string(KAMBRIO_BINARY_DIR) + "/golden-output/prefs/" + name + "-", {}, message))
            << message;
    }
}

// The stacked presentation: nine titled boxes one under the other, the identity first,
// each fitted to the pane it holds.
TEST_F(GroupPrefs, TheFlatFormStacksTheNinePanes) {
    auto* host = new CPWindow(nullptr, kCPDocumentWindow, PStr("Kambrio"), 1, nullptr);
    auto* flat = new VUVUserPrefsFlatFormView(*group, host, nullptr, 1, 0, 0, -1, -1, 14, nullptr);
    short previousBottom = 0;
    for (short n = 1; n <= kVUVUserPrefsPages; ++n) {
        SCOPED_TRACE(n);
        CPFormViewBox* box = flat->GetBox(n);
        ASSERT_NE(box, nullptr);
        Rect r{};
        box->GetPosition(&r);
        EXPECT_GT(r.top, previousBottom);
        previousBottom = r.bottom;
        ASSERT_EQ(box->CountItems(), 1);
        auto* item = dynamic_cast<CPFormViewSubForm*>(box->GetNthItem(1));
        ASSERT_NE(item, nullptr);
        EXPECT_LE(item->GetHeight(), box->GetHeight());
    }
    EXPECT_NE(dynamic_cast<VUVUserPrefsIdentityFormView*>(
                  dynamic_cast<CPFormViewSubForm*>(flat->GetBox(1)->GetNthItem(1))->GetSubForm()),
              nullptr);
    EXPECT_EQ(flat->GetSubForms().size(), size_t(kVUVUserPrefsPages));
    flat->DetachFromParent();
    delete flat;
    delete host;
}

// A screen reader names every field by its label.
TEST_F(GroupPrefs, FieldsAreNamedForScreenReaders) {
    OpenDialog();
    auto name = [](CPTextField* field) { return field->GetPlatformTextField()->AccessibleInfo().name; };
    auto& identity = Pane<VUVUserPrefsIdentityFormView>(2);
    EXPECT_EQ(name(identity.GetField(0)), "Nom");
    EXPECT_EQ(name(identity.GetField(8)), "Téléphone");
    EXPECT_EQ(name(identity.GetField(13)), "Code APE");
    auto& groupe = Pane<VUVUserPrefsGroupeFormView>(1);
    EXPECT_EQ(name(groupe.GetResultsDecimals()), "Nombre de décimales pour les montants d'analyse");
    EXPECT_EQ(name(groupe.GetFinExercice()), "Date de fin d'exercice");
    auto& saving = Pane<VUVUserPrefsBackupFormView>(7);
    EXPECT_EQ(name(saving.GetNextDate()), "Prochaine sauvegarde le");
    EXPECT_EQ(name(saving.GetDelay()), "Intervalle en jours");
}
