// The application's preferences form: OK writes the four values shown, "Par défaut"
// shows the defaults without writing, Annuler writes nothing, and the delay in days
// admits only 1 to 365 (a typed 40000 would have wrapped to a negative 16-bit delay).
#include "tests/app/ContainerTestSupport.h"

#include "app/VUVGlobalPreferences.h"
#include "prefs/VUVPreferencesForm.h"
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
