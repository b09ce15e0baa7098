// Three of the group settings' business tabs: the purchase document counters, the
// numbering and comment labels of quotes, delivery notes and invoices, and the VAT
// settings. Each keeps a copy of its record read when it is built; OK or Apply stores
// the record back in the group only when one of the tab's items changed.
#pragma once

#include "records/VUVUserBudgetPrefs.h"
#include "records/VUVUserFacturesPrefs.h"
#include "ui/CPFormViewTemplates.h"

class CPFormViewCheckBox;
class CPFormViewLongField;
class CPFormViewNumField;
class CPFormViewPopUpButton;
class CPFormViewTextField;
class VUVUserPreferences;

// "Achats": three purchase counters, each with its next number and its format.
class VUVUserPrefsAchatFormView : public CPFormViewWithDataOwner_T<VUVUserPreferences, VUVUserAchatsPrefs> {
public:
    VUVUserPrefsAchatFormView(VUVUserPreferences& group, CPWindow* window, CPPane* parent, uint32_t id, long left,
                              long top, long width, long height, long resizing, CPFormView* superForm);
    using CPFormViewWithData_T::LoadData;
    using CPFormViewWithData_T::SaveData;
    void LoadData(const VUVUserAchatsPrefs& prefs) override;
    // Fills the record, then the group keeps it and tells its listeners.
    void SaveData(VUVUserAchatsPrefs* prefs) override;

    // Counters and formats from 1.
    CPFormViewLongField* GetNext(int n) const { return fNext[n - 1]; }
    CPFormViewTextField* GetFormat(int n) const { return fFormat[n - 1]; }

private:
    CPFormViewLongField* fNext[3] = {};
    CPFormViewTextField* fFormat[3] = {};
};

// "Factures": the next quote, delivery-note and invoice numbers with their formats,
// the four comment labels and whether a delivery note plans an operation.
class VUVUserPrefsFacturesFormView
    : public CPFormViewWithDataOwner_T<VUVUserPreferences, VUVUserFacturesPrefs> {
public:
    VUVUserPrefsFacturesFormView(VUVUserPreferences& group, CPWindow* window, CPPane* parent, uint32_t id,
                                 long left, long top, long width, long height, long resizing,
                                 CPFormView* superForm);
    using CPFormViewWithData_T::LoadData;
    using CPFormViewWithData_T::SaveData;
    void LoadData(const VUVUserFacturesPrefs& prefs) override;
    void SaveData(VUVUserFacturesPrefs* prefs) override;

    // Quote, delivery note, invoice: 1 to 3.
    CPFormViewLongField* GetNext(int n) const { return fNext[n - 1]; }
    CPFormViewTextField* GetFormat(int n) const { return fFormat[n - 1]; }
    // Labels from 1 to 4.
    CPFormViewTextField* GetLibelle(int n) const { return fLibelle[n - 1]; }
    CPFormViewCheckBox* GetOpPrevue() const { return fOpPrevue; }

private:
    CPFormViewLongField* fNext[3] = {};
    CPFormViewTextField* fFormat[3] = {};
    CPFormViewTextField* fLibelle[4] = {};
    CPFormViewCheckBox* fOpPrevue = nullptr;
};

// "TVA": the return frequency, the outstanding VAT, VAT on debits and the overseas
// departments. Storing it tells no listener.
class VUVUserPrefsTVAFormView : public CPFormViewWithDataOwner_T<VUVUserPreferences, VUVUserCalculTVAPrefs> {
public:
    VUVUserPrefsTVAFormView(VUVUserPreferences& group, CPWindow* window, CPPane* parent, uint32_t id, long left,
                            long top, long width, long height, long resizing, CPFormView* superForm);
    using CPFormViewWithData_T::LoadData;
    using CPFormViewWithData_T::SaveData;
    void LoadData(const VUVUserCalculTVAPrefs& prefs) override;
    void SaveData(VUVUserCalculTVAPrefs* prefs) override;

    CPFormViewPopUpButton* GetFrequence() const { return fFrequence; }
    CPFormViewNumField* GetEncours() const { return fEncours; }
    CPFormViewCheckBox* GetSurDebits() const { return fSurDebits; }
    CPFormViewCheckBox* GetDom() const { return fDom; }

private:
    CPFormViewPopUpButton* fFrequence = nullptr;
    CPFormViewNumField* fEncours = nullptr;
    CPFormViewCheckBox* fSurDebits = nullptr;
    CPFormViewCheckBox* fDom = nullptr;
};
