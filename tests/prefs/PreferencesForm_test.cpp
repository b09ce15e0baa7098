// The application's preferences form: OK writes the four values shown, "Par défaut"
// shows the defaults without writing, Annuler writes nothing, and the delay in days
// admits only 1 to 365 (a typed 40000 would have wrapped to a negative 16-bit delay).
#include "tests/app/ContainerTestSupport.h"

#include "app/VUVGlobalPreferences.h"
#include "platform/kit/PlatformControl.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "prefs/VUVPreferencesForm.h"
#include "ui/CPControl.h"
#include "ui/CPWindow.h"
#include "tests/support/TestStrings.h"

namespace {

class PreferencesForm : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_NE(gGlobalPrefs, nullptr);
        gGlobalPrefs->SetCheckForNewVersion(false);
        gGlobalPrefs->SetNewVersionCheckDelay(30);
        gGlobalPrefs->SetWelcomeSound(false);
        gGlobalPrefs->SetWebViewHasUserAgent(true);
        dialog = new CPFormViewDialog_T<VUVPreferencesFormView>(*app, Pascal("Pr\x8E" "f\x8Erences"), nullptr);
        form = dialog->GetForm();
        form->BeginEdition();
    }
    void TearDown() override {
        delete dialog;
        PlatformEventPump::Shared().RunMain();
        HeadlessContainerFixture::TearDown();
    }
    bool OKEnabled() {
        bool enabled = false, checked = false;
        dialog->GetCommandState(kCPFormOKCommand, &enabled, &checked);
        return enabled;
    }
    void TypeDelay(const char* text) {
        form->fDelay->SetText(Pascal(text), 255, false);
        form->fDelay->HandleTextChanged(nullptr);
    }
    CPFormViewDialog_T<VUVPreferencesFormView>* dialog = nullptr;
    VUVPreferencesFormView* form = nullptr;
};

TEST_F(PreferencesForm, ShowsTheStoredValuesAndOKWritesAllFour) {
    EXPECT_EQ(form->fCheck->GetValue(), 0);
    EXPECT_EQ(form->fDelay->GetLong(), 30);
    EXPECT_EQ(form->fWelcome->GetValue(), 0);
    EXPECT_EQ(form->fUserAgent->GetValue(), 1);
    EXPECT_FALSE(OKEnabled()) << "nothing changed yet";
    form->fWelcome->SetValue(1);
    form->fWelcome->HandleValueChanged();
    EXPECT_TRUE(OKEnabled());
    form->DoOK();
    EXPECT_FALSE(gGlobalPrefs->GetCheckForNewVersion());
    EXPECT_EQ(gGlobalPrefs->GetNewVersionCheckDelay(), 30);
    EXPECT_TRUE(gGlobalPrefs->GetWelcomeSound());
    EXPECT_TRUE(gGlobalPrefs->GetWebViewHasUserAgent());
}

TEST_F(PreferencesForm, DefaultsAreShownThenWrittenOnlyAtOK) {
    dialog->DoCommand(kCPFormDefaultCommand);
    EXPECT_EQ(gGlobalPrefs->GetNewVersionCheckDelay(), 30) << "nothing written yet";
    form->DoOK();
    EXPECT_TRUE(gGlobalPrefs->GetCheckForNewVersion());
    EXPECT_EQ(gGlobalPrefs->GetNewVersionCheckDelay(), 7);
    EXPECT_TRUE(gGlobalPrefs->GetWelcomeSound());
    EXPECT_FALSE(gGlobalPrefs->GetWebViewHasUserAgent());
}

TEST_F(PreferencesForm, CancelWritesNothing) {
    form->fCheck->SetValue(1);
    form->fCheck->HandleValueChanged();
    TypeDelay("3");
    form->DoCancel();
    EXPECT_FALSE(gGlobalPrefs->GetCheckForNewVersion());
    EXPECT_EQ(gGlobalPrefs->GetNewVersionCheckDelay(), 30);
}

TEST_F(PreferencesForm, TheDelayIsBoundedToAYear) {
    const struct {
        const char* typed;
        bool valid;
    } cases[] = {{"1", true}, {"365", true}, {"0", false}, {"366", false}, {"40000", false}, {"-5", false}};
    for (const auto& c : cases) {
        TypeDelay(c.typed);
        unsigned char message[256] = {};
        EXPECT_EQ(form->fDelay->IsValid(message), c.valid) << c.typed;
        EXPECT_EQ(OKEnabled(), c.valid) << c.typed;
    }
}

} // namespace

// The bar of a form's buttons: from the right "Enregistrer", "Revenir" and "Par défaut",
// 100 wide at the top of the bar, each commanding the form: "Par défaut" shows the
// defaults, "Revenir" the stored values again, "Enregistrer" writes what is shown.
TEST_F(PreferencesForm, TheButtonsBarCommandsItsForm) {
    CPWindow* host = dialog->GetWindow();
    ASSERT_NE(host, nullptr);
    auto* bar = new VUVPrefsButtonsView(form, host, nullptr, 7, 0, 0, 420, 34, 2);
    const struct {
        CPButton* button;
        const char* title;
        short left;
    } buttons[] = {{bar->GetSaveButton(), "Enregistrer", 320},
                   {bar->GetRevertButton(), "Revenir", 220},
                   {bar->GetDefaultButton(), "Par défaut", 120}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.title);
        ASSERT_NE(b.button, nullptr);
        Rect r{};
        b.button->GetPosition(&r);
        EXPECT_EQ(r.left, b.left);
        EXPECT_EQ(r.top, 5);
        EXPECT_EQ(r.right - r.left, 100);
        EXPECT_EQ(r.bottom - r.top, 24);
        EXPECT_EQ(b.button->GetPlatformButton()->Title(), b.title);
    }
    // The bar alone in the picture: the form it serves is put out of sight meanwhile.
    if (PlatformWindow* w = host->GetCocoaWindow()) {
        form->Hide();
        w->Display();
        std::string message;
        EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                        std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/prefs/preferences-boutons.png",
                                        std::string(KAMBRIO_BINARY_DIR) + "/golden-output/prefs/preferences-boutons-",
                                        {}, message))
            << message;
        form->Show();
    }
    bar->GetDefaultButton()->HandleClick();
    EXPECT_EQ(form->fDelay->GetLong(), kVUVPrefsDefaultDelay);
    EXPECT_EQ(form->fUserAgent->GetValue(), 0);
    bar->GetRevertButton()->HandleClick();
    EXPECT_EQ(form->fDelay->GetLong(), 30);
    EXPECT_EQ(form->fUserAgent->GetValue(), 1);
    form->fWelcome->SetValue(1);
    form->fWelcome->HandleValueChanged();
    bar->GetSaveButton()->HandleClick();
    EXPECT_TRUE(gGlobalPrefs->GetWelcomeSound());
    bar->DetachFromParent();
    delete bar;
}
