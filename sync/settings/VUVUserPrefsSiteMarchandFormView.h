// The group settings' merchant-site tab: one tab, "Pimbrel", holding the online shop's
// form: the switch, the site's address and access key (checked in the browser and
// tested against the site), the next order to fetch, the two payment accounts and
// whether orders become invoices or operations only.
#pragma once

#include "records/VUVUserSynchroPrefs.h"
#include "ui/CPFormViewTemplates.h"

class CPFormViewCheckBox;
class CPFormViewLongField;
class CPFormViewRadioButton;
class CPFormViewResSetPopUpButton;
class CPFormViewStaticText;
class CPFormViewTab;
class CPFormViewTextField;
class VUVUserPreferences;

class VUVUserPrefsPimbrelFormView
    : public CPFormViewWithDataOwner_T<VUVUserPreferences, VUVUserSiteMarchandPrefs> {
public:
    VUVUserPrefsPimbrelFormView(VUVUserPreferences& group, CPWindow* window, CPPane* parent, uint32_t id,
                                long left, long top, long width, long height, long resizing,
                                CPFormView* superForm);
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override;
    using CPFormViewWithData_T::LoadData;
    using CPFormViewWithData_T::SaveData;
    // Takes the tab's record: the payment accounts default to the group's first account.
    void LoadData(const VUVUserSiteMarchandPrefs& prefs) override;
    void LoadPrefs(VUVUserSiteMarchandPrefs& prefs);
    void SaveData(VUVUserSiteMarchandPrefs* prefs) override;

    CPFormViewCheckBox* GetEnabled() const { return fEnabled; }
    CPFormViewTextField* GetSite() const { return fSite; }
    CPFormViewTextField* GetKey() const { return fKey; }
    CPFormViewLongField* GetIndex() const { return fIndex; }
    CPFormViewResSetPopUpButton* GetPaypal() const { return fPaypal; }
    CPFormViewResSetPopUpButton* GetOgone() const { return fOgone; }
    CPFormViewRadioButton* GetFactures() const { return fFactures; }
    CPFormViewRadioButton* GetOperations() const { return fOperations; }
    CPFormViewStaticText* GetHint() const { return fHint; }
    CPFormViewButton* GetCreateSite() const { return fCreateSite; }
    CPFormViewButton* GetCheckSite() const { return fCheckSite; }
    CPFormViewButton* GetTestKey() const { return fTestKey; }

private:
    void ShowHint();

    CPFormViewButton* fCreateSite = nullptr;
    CPFormViewCheckBox* fEnabled = nullptr;
    CPFormViewTextField* fSite = nullptr;
    CPFormViewButton* fCheckSite = nullptr;
    CPFormViewTextField* fKey = nullptr;
    CPFormViewButton* fTestKey = nullptr;
    CPFormViewLongField* fIndex = nullptr;
    CPFormViewResSetPopUpButton* fPaypal = nullptr;
    CPFormViewResSetPopUpButton* fOgone = nullptr;
    CPFormViewRadioButton* fFactures = nullptr;
    CPFormViewRadioButton* fOperations = nullptr;
    CPFormViewStaticText* fHint = nullptr;
};

class VUVUserPrefsSiteMarchandFormView
    : public CPFormViewWithDataOwner_T<VUVUserPreferences, VUVUserSiteMarchandPrefs> {
public:
    VUVUserPrefsSiteMarchandFormView(VUVUserPreferences& group, CPWindow* window, CPPane* parent, uint32_t id,
                                     long left, long top, long width, long height, long resizing,
                                     CPFormView* superForm);
    using CPFormViewWithData_T::LoadData;
    using CPFormViewWithData_T::SaveData;
    void LoadData(const VUVUserSiteMarchandPrefs& prefs) override;
    // The shop's form fills the record, then the group keeps it.
    void SaveData(VUVUserSiteMarchandPrefs* prefs) override;

    VUVUserPrefsPimbrelFormView* GetPimbrel() const { return fPimbrel; }

private:
    CPFormViewTab* fTab = nullptr;
    VUVUserPrefsPimbrelFormView* fPimbrel = nullptr;
};
