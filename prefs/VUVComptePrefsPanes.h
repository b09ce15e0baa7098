// The panels of an account's settings: the account itself (type, currency, carried-
// forward amounts, password, entry options, lock date, RIB), its bank with three
// contacts, the holder's identity, the defaults of new operations and the register's
// options, the bank's web site and the schedule's thresholds. Each is a form over the
// account that the settings tabs embed; a panel saves only when one of its items
// changed, and "Par défaut" shows new records without writing anything.
#pragma once

#include "records/UserCompte.h"
#include "records/VUVCompteBanqueInfos.h"
#include "records/VUVCompteDefaultValues.h"
#include "records/VUVCompteListPrefs.h"
#include "ui/CPFormViewTemplates.h"

#include <memory>
#include <string>

class CPFormViewBox;
class CPFormViewCheckBox;
class CPFormViewDateField;
class CPFormViewNumField;
class CPFormViewResSetPopUpButton;
class CPFormViewStaticText;
class CPFormViewTab;
class CPFormViewTextField;
class CPResourceSet;
class VUVCompte;

// String lists of the panels.
enum : short {
    kVUVComptePasswordStrings = 378, // prompts and alerts of the opening password
    kVUVComptePasswordWrongIndex = 3,
    kVUVComptePasswordOldIndex = 4,
    kVUVComptePasswordNewIndex = 5,
    kVUVComptePasswordAgainIndex = 6,
    kVUVComptePasswordDifferIndex = 7,
    kVUVComptePasswordStoredIndex = 8,
    kVUVComptePasswordRemovedIndex = 9,
    kVUVCompteBankCopyStrings = 448, // labels of the bank details put on the clipboard
};

// ---------------------------------------------------------------- "Compte"

class VUVComptePrefsCompteFormView : public CPFormView {
public:
    VUVComptePrefsCompteFormView(VUVCompte& compte, CPWindow* window, CPPane* parent, uint32_t id, long left,
                                 long top, long width, long height, long resizing, CPFormView* superForm);
    ~VUVComptePrefsCompteFormView() override;
    void LoadData() override;
    void SaveData() override;
    void LoadDefault() override;
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override;

    // The four parts of the RIB run together and read in groups of four.
    static std::string sGroupRIB(const std::string& joined);
    // "RIB correct !", "RIB incorrect !", or empty when all four parts are.
    static std::string sRIBStatus(const unsigned char* banque, const unsigned char* guichet,
                                  const unsigned char* compte, const unsigned char* cle);

    CPPopUpButton* GetTypeItem() const { return fType; }
    CPFormViewCheckBox* GetTitres() const { return fTitres; }
    CPFormViewResSetPopUpButton* GetDevise() const { return fDevise; }
    CPFormViewNumField* GetReport(int status) const {
        return fReports[status];
    } // 0 planned, 1 committed, 2 reconciled
    CPFormViewCheckBox* GetHasPassword() const { return fHasPassword; }
    CPFormViewButton* GetPasswordButton() const { return fPasswordButton; }
    CPFormViewCheckBox* GetGenerate() const { return fGenerate; }
    CPFormViewCheckBox* GetTVA() const { return fTVA; }
    CPFormViewCheckBox* GetNoPiece() const { return fNoPiece; }
    CPFormViewDateField* GetLockDate() const { return fLockDate; }
    CPFormViewTextField* GetEmetteur() const { return fEmetteur; }
    // 0 bank code, 1 branch code, 2 account number, 3 key, 4 IBAN key, 5 BIC.
    CPFormViewTextField* GetBankField(int n) const { return fBank[n]; }
    CPFormViewStaticText* GetRIBStatus() const { return fStatus; }
    CPFormViewStaticText* GetGrouped() const { return fGrouped; }
    CPFormViewButton* GetCopyButton() const { return fCopy; }
    // The password as this panel will store it.
    bool PasswordIs(const unsigned char* password) const;

private:
    // The check box turned on or off, or the button: asks, and keeps the answer.
    void PasswordBoxChanged();
    void PasswordButton();
    // Status, grouped number and the button's state, from the items as they stand.
    void UpdateRIB();
    void CopyRIB();
    std::string FieldText(int n) const;

    VUVCompte& fCompte;
    std::unique_ptr<CPResourceSet> fMonnaies;
    Str255 fPassword = {};
    CPFormViewPopUpButton* fType = nullptr;
    CPFormViewCheckBox* fTitres = nullptr;
    CPFormViewResSetPopUpButton* fDevise = nullptr;
    CPFormViewNumField* fReports[3] = {};
    CPFormViewCheckBox* fHasPassword = nullptr;
    CPFormViewButton* fPasswordButton = nullptr;
    CPFormViewCheckBox* fGenerate = nullptr;
    CPFormViewCheckBox* fTVA = nullptr;
    CPFormViewCheckBox* fNoPiece = nullptr;
    CPFormViewDateField* fLockDate = nullptr;
    CPFormViewTextField* fEmetteur = nullptr;
    CPFormViewTextField* fBank[6] = {};
    CPFormViewStaticText* fStatus = nullptr;
    CPFormViewStaticText* fGrouped = nullptr;
    CPFormViewButton* fCopy = nullptr;
    std::string fShownStatus, fShownGrouped;
};

// ---------------------------------------------------------------- "Banque"

// One contact at the bank: name, function, telephone. It only fills the record it is
// given; the bank panel stores the whole bank record.
class VUVComptePrefsBanqueContactFormView
    : public CPFormViewWithDataOwner_T<VUVCompteBanqueContact, VUVCompteBanqueContact> {
public:
    VUVComptePrefsBanqueContactFormView(VUVCompteBanqueContact& contact, CPWindow* window, CPPane* parent,
                                        uint32_t id, long left, long top, long width, long height,
                                        long resizing, CPFormView* superForm);
    using CPFormViewWithData_T::LoadData;
    using CPFormViewWithData_T::SaveData;
    void LoadData(const VUVCompteBanqueContact& contact) override;
    void SaveData(VUVCompteBanqueContact* contact) override;
    // The working copy becomes this record (after the bank panel saved it).
    void Keep(const VUVCompteBanqueContact& contact) { fData = contact; }

    // 0 name, 1 function, 2 telephone.
    CPFormViewTextField* GetField(int n) const { return fFields[n]; }

private:
    CPFormViewTextField* fFields[3] = {};
};

class VUVComptePrefsBanqueFormView : public CPFormViewWithDataOwner_T<VUVCompte, VUVCompteBanqueInfos> {
public:
    // tabs: the three contacts in tabs, else in boxes one under the other.
    VUVComptePrefsBanqueFormView(VUVCompte& compte, bool tabs, CPWindow* window, CPPane* parent, uint32_t id,
                                 long left, long top, long width, long height, long resizing,
                                 CPFormView* superForm);
    using CPFormViewWithData_T::LoadData;
    using CPFormViewWithData_T::SaveData;
    void LoadData(const VUVCompteBanqueInfos& infos) override;
    void SaveData(VUVCompteBanqueInfos* infos) override;
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override;

    // 0 bank, 1 address, 2 postal code, 3 town, 4 hours.
    CPFormViewTextField* GetField(int n) const { return fFields[n]; }
    VUVComptePrefsBanqueContactFormView* GetContact(int n) const;
    CPFormViewTab* GetContactsTab() const { return fTab; }
    CPFormViewButton* GetCopyButton() const { return fCopy; }

private:
    CPFormViewTextField* fFields[5] = {};
    CPFormViewButton* fCopy = nullptr;
    CPFormViewTab* fTab = nullptr;
    CPFormViewSubForm* fContacts[VUVCompteBanqueInfos::kContactsCount] = {};
};

class VUVComptePrefsBanqueWithTabsFormView : public VUVComptePrefsBanqueFormView {
public:
    VUVComptePrefsBanqueWithTabsFormView(VUVCompte& compte, CPWindow* window, CPPane* parent, uint32_t id,
                                         long left, long top, long width, long height, long resizing,
                                         CPFormView* superForm)
        : VUVComptePrefsBanqueFormView(compte, true, window, parent, id, left, top, width, height, resizing,
                                       superForm) {}
};

class VUVComptePrefsBanqueFlatFormView : public VUVComptePrefsBanqueFormView {
public:
    VUVComptePrefsBanqueFlatFormView(VUVCompte& compte, CPWindow* window, CPPane* parent, uint32_t id,
                                     long left, long top, long width, long height, long resizing,
                                     CPFormView* superForm)
        : VUVComptePrefsBanqueFormView(compte, false, window, parent, id, left, top, width, height, resizing,
                                       superForm) {}
};

// ---------------------------------------------------------------- "Identité"

class VUVComptePrefsIdentityFormView : public CPFormViewWithDataOwner_T<VUVCompte, VUVUserAddress> {
public:
    static constexpr int kRows = 11;

    VUVComptePrefsIdentityFormView(VUVCompte& compte, CPWindow* window, CPPane* parent, uint32_t id,
                                   long left, long top, long width, long height, long resizing,
                                   CPFormView* superForm);
    using CPFormViewWithData_T::LoadData;
    using CPFormViewWithData_T::SaveData;
    void LoadData(const VUVUserAddress& address) override;
    void SaveData(VUVUserAddress* address) override;
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override;

    CPFormViewTextField* GetField(int row) const { return fFields[row]; }
    CPFormViewButton* GetFromGroup() const { return fFromGroup; }
    CPFormViewButton* GetToGroup() const { return fToGroup; }

private:
    CPFormViewTextField* fFields[kRows] = {};
    CPFormViewButton* fFromGroup = nullptr;
    CPFormViewButton* fToGroup = nullptr;
};

// ---------------------------------------------------------------- "Liste"

// The month of new operations: the previous, current and next month, then January to
// December; its value is the month code (-3, -2, -1, 1 to 12), 0 showing as -2.
class VUVComptePrefsListeMonthPopUpButton : public CPFormViewPopUpButton {
public:
    VUVComptePrefsListeMonthPopUpButton(CPFormView* form, CPFormViewItemsArranger* arranger, short menuId,
                                        long value, uint32_t id, short left, short top, short width,
                                        short height, long resizing);
    void SetValue(long code) override;
    long GetValue() override;
    using CPFormViewPopUpButton::GetValue;
};

class VUVComptePrefsListeFormView : public CPFormView {
public:
    VUVComptePrefsListeFormView(VUVCompte& compte, CPWindow* window, CPPane* parent, uint32_t id, long left,
                                long top, long width, long height, long resizing, CPFormView* superForm);
    void LoadData() override;
    void SaveData() override;
    void LoadDefault() override;
    // Showing the pane, beside the private Show that fills the controls.
    using CPFormView::Show;

    enum Pop { kType, kCategorie, kStatus, kMois, kMode, kAffectation, kTvaDep, kTvaRec, kPops };
    enum Box { kSaisieRapide, kDatePassee, kControleDate, kPrintTotaux, kRupture1, kRupture2, kBoxes };
    CPPopUpButton* GetPop(Pop n) const { return fPops[n]; }
    CPFormViewCheckBox* GetBox(Box n) const { return fBoxes[n]; }

private:
    void Show(const VUVCompteDefaultValues& values, const VUVCompteListPrefs& prefs, bool withPrint);

    VUVCompte& fCompte;
    VUVCompteDefaultValues fValues;
    VUVCompteListPrefs fPrefs;
    CPPopUpButton* fPops[kPops] = {};
    CPFormViewCheckBox* fBoxes[kBoxes] = {};
};

// ---------------------------------------------------------------- "Echéancier"

class VUVComptePrefsEcheancierFormView
    : public CPFormViewWithDataOwner_T<VUVCompte, VUVCompteEcheancierPrefs> {
public:
    VUVComptePrefsEcheancierFormView(VUVCompte& compte, CPWindow* window, CPPane* parent, uint32_t id,
                                     long left, long top, long width, long height, long resizing,
                                     CPFormView* superForm);
    using CPFormViewWithData_T::LoadData;
    using CPFormViewWithData_T::SaveData;
    void LoadData(const VUVCompteEcheancierPrefs& prefs) override;
    void SaveData(VUVCompteEcheancierPrefs* prefs) override;

    // 0 expenses above, 1 receipts above, 2 balance below, 3 balance above.
    CPFormViewCheckBox* GetBox(int n) const { return fBoxes[n]; }
    CPFormViewNumField* GetAmount(int n) const { return fAmounts[n]; }

private:
    CPFormViewCheckBox* fBoxes[4] = {};
    CPFormViewNumField* fAmounts[4] = {};
};

// ---------------------------------------------------------------- "Relevé Internet"

class VUVComptePrefsInternetFormView : public CPFormView {
public:
    VUVComptePrefsInternetFormView(VUVCompte& compte, CPWindow* window, CPPane* parent, uint32_t id,
                                   long left, long top, long width, long height, long resizing,
                                   CPFormView* superForm);
    ~VUVComptePrefsInternetFormView() override;
    void LoadData() override;
    void SaveData() override;
    void LoadDefault() override;

    CPFormViewTextField* GetUrl() const { return fUrl; }
    CPFormViewTextField* GetLogin() const { return fLogin; }
    CPFormViewDateField* GetImportDate() const { return fDate; }
    CPFormViewCheckBox* GetAskSolde() const { return fAskSolde; }
    CPFormViewCheckBox* GetDeleteFile() const { return fDeleteFile; }

private:
    VUVCompte& fCompte;
    // The web access record is large and holds the bank password: kept on the heap
    // and wiped when the panel goes.
    std::unique_ptr<VUVComptePointagePrefs> fPointage;
    VUVCompteInternetPrefs fInternet;
    CPFormViewTextField* fUrl = nullptr;
    CPFormViewTextField* fLogin = nullptr;
    CPFormViewDateField* fDate = nullptr;
    CPFormViewCheckBox* fAskSolde = nullptr;
    CPFormViewCheckBox* fDeleteFile = nullptr;
};
