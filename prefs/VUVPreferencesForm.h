// The application's own preferences, those of the installation rather than of a group
// or an account: the new-version check and its delay in days, the welcome music, and
// whether the bank web views present themselves as a common desktop browser.
#pragma once

#include "ui/CPFormView.h"
#include "ui/CPFormViewFields.h"
#include "ui/CPPane.h"

class CPButton;
class CPCommandHandler;

enum : short { kVUVPrefsMinDelay = 1, kVUVPrefsMaxDelay = 365, kVUVPrefsDefaultDelay = 7 };

class VUVPreferencesFormView : public CPFormView {
public:
    VUVPreferencesFormView(CPCommandHandler* handler, CPWindow* window, CPPane* parent, uint32_t id, long left,
                           long top, long width, long height, long resizing, CPFormView* superForm);

    void LoadData() override;
    void SaveData() override;
    void LoadDefault() override;
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override;

    CPFormViewCheckBox* fCheck;
    CPFormViewMinMaxLongField* fDelay; // 1 to 365: a typed count never wraps to a negative delay
    CPFormViewCheckBox* fWelcome;
    CPFormViewCheckBox* fUserAgent;
    CPFormViewButton *fOK, *fCancel, *fDefault;
};

// The modal preferences dialog; false when there is no window to show it in.
bool VUVDisplayPreferencesForm(CPPlateformWindowOwnerSupervisor& supervisor);

// A bar of a form's buttons over the toolbar picture: "Par défaut", "Revenir" and
// "Enregistrer" from the left, each commanding the form.
class VUVPrefsButtonsView : public CPView {
public:
    VUVPrefsButtonsView(CPFormView* form, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                        long width, long height, long resizing);
    ~VUVPrefsButtonsView() override;

    void DrawContents(CPGraphicEnv* env, Rect update, Rect frame) override;

    CPButton* GetSaveButton() const { return fSave; }
    CPButton* GetRevertButton() const { return fRevert; }
    CPButton* GetDefaultButton() const { return fDefault; }

private:
    CPFormView* fForm;
    CPButton *fSave = nullptr, *fRevert = nullptr, *fDefault = nullptr;
};
