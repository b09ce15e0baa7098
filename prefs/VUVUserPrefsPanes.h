// The panes of the group's settings that this folder builds: the identity, the number
// formats with the opening password and the fiscal year ("Groupe"), the display of
// lists and the automatic backup. Each is a form over the group that the settings tabs
// embed; a pane saves only when the tabs find one of its items changed.
#pragma once

#include "records/UserCompte.h"
#include "records/VUVUserBackupPrefs.h"
#include "ui/CPFormViewTemplates.h"

class CPFormViewBox;
class CPFormViewCheckBox;
class CPFormViewDateField;
class CPFormViewMinMaxLongField;
class CPFormViewTextField;
class VUVUserPreferences;

// Item ids and string lists of the panes.
enum : short {
    kVUVPrefsPaneTitleStrings = 373,  // the panes' own titles
    kVUVGroupPrefsTitleStrings = 604, // the group tabs' titles
    kVUVPasswordOldIndex = 4,         // list 378
    kVUVPasswordNewIndex = 5,
    kVUVPasswordAgainIndex = 6,
    kVUVPasswordDifferIndex = 7,
    kVUVPasswordWrongIndex = 3,
    kVUVPasswordMessageStrings = 603, // the group file's messages
    kVUVPasswordStoredIndex = 9,
    kVUVPasswordRemovedIndex = 10,
};

// The group's identity: fourteen texts of the group's address record.
class VUVUserPrefsIdentityFormView : public CPFormViewWithDataOwner_T<VUVUserPreferences, VUVUserAddress> {
public:
    static constexpr int kRows = 14;

    VUVUserPrefsIdentityFormView(VUVUserPreferences& group, CPWindow* window, CPPane* parent, uint32_t id,
                                 long left, long top, long width, long height, long resizing,
                                 CPFormView* superForm);
    using CPFormViewWithData_T::LoadData;
    using CPFormViewWithData_T::SaveData;
    void LoadData(const VUVUserAddress& address) override;
    void SaveData(VUVUserAddress* address) override;

    CPFormViewTextField* GetField(int row) const { return fFields[row]; }

private:
    CPFormViewTextField* fFields[kRows] = {};
};

// Number formats, opening password and fiscal year end.
class VUVUserPrefsGroupeFormView : public CPFormView {
public:
    VUVUserPrefsGroupeFormView(VUVUserPreferences& group, CPWindow* window, CPPane* parent, uint32_t id,
                               long left, long top, long width, long height, long resizing,
                               CPFormView* superForm);
    void LoadData() override;
    void SaveData() override;
    void LoadDefault() override;
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override;

    CPFormViewCheckBox* GetThousands() const { return fThousands; }
    CPFormViewMinMaxLongField* GetDecimals() const { return fDecimals; }
    CPFormViewMinMaxLongField* GetResultsDecimals() const { return fResultsDecimals; }
    CPFormViewMinMaxLongField* GetTitresQtyDecimals() const { return fTitresQtyDecimals; }
    CPFormViewButton* GetPasswordButton() const { return fPassword; }
    CPFormViewDateField* GetFinExercice() const { return fFinExercice; }

private:
    // Sets, changes or removes the group's opening password at once.
    void EditPassword();

    VUVUserPreferences& fGroup;
    CPFormViewBox* fNumbers = nullptr;
    CPFormViewBox* fOpening = nullptr;
    CPFormViewBox* fActivity = nullptr;
    CPFormViewCheckBox* fThousands = nullptr;
    CPFormViewMinMaxLongField* fDecimals = nullptr;
    CPFormViewMinMaxLongField* fResultsDecimals = nullptr;
    CPFormViewMinMaxLongField* fTitresQtyDecimals = nullptr;
    CPFormViewButton* fPassword = nullptr;
    CPFormViewDateField* fFinExercice = nullptr;
};

// How every list is drawn: column and line separators, alternate shading.
class VUVUserPrefsListsFormView : public CPFormView {
public:
    VUVUserPrefsListsFormView(VUVUserPreferences& group, CPWindow* window, CPPane* parent, uint32_t id,
                              long left, long top, long width, long height, long resizing,
                              CPFormView* superForm);
    void LoadData() override;
    void SaveData() override;
    void LoadDefault() override;

    CPFormViewCheckBox* GetColumnsSep() const { return fColumnsSep; }
    CPFormViewCheckBox* GetLinesSep() const { return fLinesSep; }
    CPFormViewCheckBox* GetLinesListing() const { return fLinesListing; }

private:
    VUVUserPreferences& fGroup;
    CPFormViewCheckBox* fColumnsSep = nullptr;
    CPFormViewCheckBox* fLinesSep = nullptr;
    CPFormViewCheckBox* fLinesListing = nullptr;
};

// The automatic backup: on or off, next date, days between two.
class VUVUserPrefsBackupFormView : public CPFormViewWithDataOwner_T<VUVUserPreferences, VUVUserBackupPrefs> {
public:
    VUVUserPrefsBackupFormView(VUVUserPreferences& group, CPWindow* window, CPPane* parent, uint32_t id,
                               long left, long top, long width, long height, long resizing,
                               CPFormView* superForm);
    using CPFormViewWithData_T::LoadData;
    using CPFormViewWithData_T::SaveData;
    void LoadData(const VUVUserBackupPrefs& prefs) override;
    void SaveData(VUVUserBackupPrefs* prefs) override;

    CPFormViewCheckBox* GetEnabled() const { return fEnabled; }
    CPFormViewDateField* GetNextDate() const { return fNextDate; }
    CPFormViewMinMaxLongField* GetDelay() const { return fDelay; }

private:
    CPFormViewCheckBox* fEnabled = nullptr;
    CPFormViewDateField* fNextDate = nullptr;
    CPFormViewMinMaxLongField* fDelay = nullptr;
};

// The place of a pane whose form belongs to the business settings and is not built
// yet: an empty form, so the tabs keep their pages and order.
class VUVUserPrefsPendingFormView : public CPFormView {
public:
    VUVUserPrefsPendingFormView(VUVUserPreferences&, CPWindow* window, CPPane* parent, uint32_t id, long left,
                                long top, long width, long height, long resizing, CPFormView* superForm)
        : CPFormView(window, parent, id, left, top, width, height, resizing, superForm) {}
};
