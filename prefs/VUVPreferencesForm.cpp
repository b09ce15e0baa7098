#include "prefs/VUVPreferencesForm.h"

#include "app/VUVGlobalPreferences.h"
#include "core/CPString.h"
#include "ui/CPControl.h"
#include "ui/CPSimplePanes.h"

namespace {

enum : short { kAboutStrings = 731, kProductNameIndex = 2 };

// Texts written here in Mac Roman.
CPString Mac(const char* text) { return CPString(text); }

} // namespace

VUVPreferencesFormView::VUVPreferencesFormView(CPCommandHandler* handler, CPWindow* window, CPPane* parent,
                                               uint32_t id, long left, long top, long width, long height,
                                               long resizing, CPFormView* superForm)
    : CPFormView(window, parent, id, left, top, width, height, resizing, superForm) {
    fCheck = new CPFormViewCheckBox(this, this, Mac("V\x8Erifier la pr\x8Esence de nouvelles versions tous les"), true,
                                    10, kCPFormDefault, kCPFormFirstLine, 315, kCPFormDefault, 12);
    fDelay = new CPFormViewMinMaxLongField(this, this, kVUVPrefsDefaultDelay, kVUVPrefsMinDelay, kVUVPrefsMaxDelay, 11,
                                           kCPFormAfter, kCPFormSameLine, 30, kCPFormDefault, 12);
    new CPFormViewStaticText(this, this, Mac("jours"), 12, kCPFormAfter, kCPFormSameLine, 100, kCPFormDefault, 12);
    fWelcome = new CPFormViewCheckBox(this, this, Mac("Accueil musical \x88 l'ouverture du logiciel"), true, 13,
                                      kCPFormDefault, kCPFormNextLine, 500, kCPFormDefault, 12);
    fUserAgent = new CPFormViewCheckBox(this, this, Mac("Simuler Safari pour l'acc\x8Es au site web des banques"),
                                        false, 14, kCPFormDefault, kCPFormNextLine, 500, kCPFormDefault, 12);
    fOK = new CPFormViewButton(this, this, handler, kCPFormOKCommand, kCPMomentaryButton, Mac("OK"), 1,
                               kCPFormSameLine, kCPFormAfter, 120, kCPFormDefault, 12);
    fCancel = new CPFormViewButton(this, this, handler, kCPFormCancelCommand, kCPMomentaryButton, Mac("Annuler"), 2,
                                   kCPFormBefore, kCPFormSameLeft, 120, kCPFormDefault, 12);
    fDefault = new CPFormViewButton(this, this, handler, kCPFormDefaultCommand, kCPMomentaryButton,
                                    Mac("Par d\x8E" "faut"), 3, kCPFormBefore, kCPFormSameLeft, 120, kCPFormDefault, 12);
    fOK->SetDefaultButton(true);
    fCancel->SetEscapeButton(true);
}

void VUVPreferencesFormView::LoadData() {
    if (gGlobalPrefs) {
        fCheck->SetValue(gGlobalPrefs->GetCheckForNewVersion() ? 1 : 0);
        fDelay->SetLong(gGlobalPrefs->GetNewVersionCheckDelay());
        fWelcome->SetValue(gGlobalPrefs->GetWelcomeSound() ? 1 : 0);
        fUserAgent->SetValue(gGlobalPrefs->GetWebViewHasUserAgent() ? 1 : 0);
    }
    CPFormView::LoadData();
}

void VUVPreferencesFormView::SaveData() {
    if (gGlobalPrefs) {
        gGlobalPrefs->SetCheckForNewVersion(fCheck->GetValue() != 0);
        // The field admits only 1 to 365, which a 16-bit count holds.
        gGlobalPrefs->SetNewVersionCheckDelay(int16_t(fDelay->GetLong()));
        gGlobalPrefs->SetWelcomeSound(fWelcome->GetValue() != 0);
        gGlobalPrefs->SetWebViewHasUserAgent(fUserAgent->GetValue() != 0);
    }
    CPFormView::SaveData();
}

void VUVPreferencesFormView::LoadDefault() {
    fCheck->SetValue(1);
    fDelay->SetLong(kVUVPrefsDefaultDelay);
    fWelcome->SetValue(1);
    fUserAgent->SetValue(0);
    CPFormView::LoadDefault();
}

void VUVPreferencesFormView::HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) {
    CPFormView::HandleItemEvent(form, item, event);
}

bool VUVDisplayPreferencesForm(CPPlateformWindowOwnerSupervisor& supervisor) {
    CPString title = Mac("Pr\x8E" "f\x8Erences ^1");
    CPStrInsertVar(title, 1, CPString(kAboutStrings, kProductNameIndex));
    auto* dialog = new CPFormViewDialog_T<VUVPreferencesFormView>(supervisor, title, nullptr);
    dialog->BeginEdition();
    return true;
}

// ---- the bar of a form's buttons

VUVPrefsButtonsView::VUVPrefsButtonsView(CPFormView* form, CPWindow* window, CPPane* parent, uint32_t id, long left,
                                         long top, long width, long height, long resizing)
    : CPView(window, parent, id, left, top, width, height, resizing), fForm(form) {
    constexpr long kButtonWidth = 100, kButtonHeight = 24, kButtonTop = 5, kFollowRight = 2;
    constexpr uint32_t kButtonID = 1;
    const long w = GetWidth();
    const auto button = [&](uint32_t command, long right, const CPString& title) {
        return new CPButton(fForm, fForm, command, window, this, kButtonID, w - right, kButtonTop, kButtonWidth,
                            kButtonHeight, kFollowRight, kCPMomentaryButton, title);
    };
    fSave = button(kCPFormOKCommand, 100, Mac("Enregistrer"));
    fRevert = button(kCPFormRevertCommand, 200, Mac("Revenir"));
    fDefault = button(kCPFormDefaultCommand, 300, Mac("Par d\x8E" "faut"));
}

VUVPrefsButtonsView::~VUVPrefsButtonsView() {
    delete fDefault;
    delete fRevert;
    delete fSave;
}

void VUVPrefsButtonsView::DrawContents(CPGraphicEnv* env, Rect, Rect) {
    CPDrawApplicationImage(env, "viewtoolbar_background.png", Rect{0, 0, GetHeight(), GetWidth()});
}
