// The e-mail form: one message for one or several recipients (sender, subject, text,
// attachments per recipient, variables to insert, saved message models, a copy for the
// sender) and the small dialog of the outgoing mail server. The form sends nothing
// itself: "Envoyer" closes it and hands everything to its caller's send function.
#pragma once

#include "core/CPArray.h"
#include "platform/Files.h"
#include "platform/MemoryHandle.h"
#include "script/mail/VUVSendMailForm.h"
#include "ui/CPFormViewFields.h"
#include "ui/CPSimpleFormViewDialog.h"

#include <cstdint>
#include <string>
#include <vector>

class CPVariablesProvider;

// The form's record; copies hold their own copy of the body.
class VUVSendMailDialogData {
public:
    VUVSendMailDialogData() = default;
    VUVSendMailDialogData(const VUVSendMailDialogData& other);
    VUVSendMailDialogData& operator=(const VUVSendMailDialogData& other);
    ~VUVSendMailDialogData();
    // Takes the handle (null for no text), freeing the old one.
    void SetBody(Handle body);

    unsigned char subject[256] = {};
    unsigned char sender[256] = {};
    CPArray_T<VUVSendMailDestinataire> recipients;
    Handle body = nullptr; // Mac Roman text, owned
    std::vector<VUVSendMailEnclosure> enclosures;
    bool showCopyOption = true;
    bool receiveCopy = true;
    bool showModels = false;
    FSSpec modelsFolder;
    unsigned char smtpServer[256] = {};
    bool authentication = false;
    unsigned char login[256] = {};
    unsigned char password[256] = {};
    int32_t port = 25;
};

// The mail server settings confirmed in the settings dialog.
using VUVSendMailSetupFunction = void (*)(void* reference, const unsigned char* server, int32_t port,
                                          bool authentication, const unsigned char* login,
                                          const unsigned char* password);

// Item ids of the settings dialog.
enum : uint32_t {
    kSMTPServerLabel = 1,
    kSMTPServer = 2,
    kSMTPPortLabel = 3,
    kSMTPPort = 4,
    kSMTPDefaultPort = 5,
    kSMTPAuthLabel = 6,
    kSMTPAuth = 7,
    kSMTPLoginLabel = 8,
    kSMTPLogin = 9,
    kSMTPPasswordLabel = 10,
    kSMTPPassword = 11,
    kSMTPOK = 12,
    kSMTPCancel = 13,
};

class VUVSendMailSetupDialog : public CPSimpleFormViewDialog_T<VUVSendMailDialogData> {
public:
    // Shows itself; deletes itself when it closes.
    VUVSendMailSetupDialog(CPPlateformWindowOwnerSupervisor& supervisor, const VUVSendMailDialogData& data,
                           void* reference, VUVSendMailSetupFunction function);

    using CPSimpleFormViewDialog_T::LoadData;
    using CPSimpleFormViewDialog_T::SaveData;
    void LoadData(const VUVSendMailDialogData& data) override;
    void SaveData(VUVSendMailDialogData* data) override;
    void DoOK() override;
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override;
    bool CanOK() override;

    CPFormViewTextField* fServer;
    CPFormViewLongField* fPort;
    CPFormViewCheckBox* fDefaultPort;
    CPFormViewCheckBox* fAuth;
    CPFormViewStaticText* fLoginLabel;
    CPFormViewTextField* fLogin;
    CPFormViewPasswordField* fPassword;
    CPFormViewButton* fOK;

private:
    void SetStates();

    void* fReference;
    VUVSendMailSetupFunction fFunction;
};

// Item ids of the e-mail form.
enum : uint32_t {
    kMailSenderLabel = 1,
    kMailSender = 2,
    kMailSubjectLabel = 3,
    kMailSubject = 4,
    kMailRecipientLabel = 5,
    kMailRecipient = 6,
    kMailRecipients = 7,
    kMailRecipientEdit = 8,
    kMailBodyLabel = 9,
    kMailBody = 10,
    kMailVariablesLabel = 11,
    kMailVariables = 12,
    kMailEnclosuresLabel = 13,
    kMailEnclosures = 14,
    kMailEnclosureEdit = 15,
    kMailEnclosureOpen = 16,
    kMailEnclosureDelete = 17,
    kMailModelsLabel = 18,
    kMailModels = 19,
    kMailModelAdd = 20,
    kMailModelDelete = 21,
    kMailCopy = 22,
    kMailSend = 23,
    kMailCancel = 24,
    kMailSettings = 25,
};

class VUVSendMailDialog : public CPSimpleFormViewDialog_T<VUVSendMailDialogData> {
public:
    // The form over data; it shows itself and deletes itself when it closes.
    VUVSendMailDialog(CPPlateformWindowOwnerSupervisor& supervisor, const unsigned char* title,
                      const VUVSendMailDialogData& data, CPVariablesProvider* variables, void* reference,
                      VUVSendMailFunction function, CPWindowPos* position);

    using CPSimpleFormViewDialog_T::LoadData;
    using CPSimpleFormViewDialog_T::SaveData;
    void LoadData(const VUVSendMailDialogData& data) override;
    void SaveData(VUVSendMailDialogData* data) override;
    void DoOK() override;
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override;
    bool CanOK() override;

    // Lists the attachments of recipient n (from 1).
    void LoadEnclosures(uint32_t n);
    void LoadModels(const FSSpec& folder);
    // Model m of the list (from 1), or a file; false when there is no such model.
    bool LoadModel(uint32_t m);
    bool LoadModel(const FSSpec& file);
    // Writes the subject and the body as a model file; errors are thrown.
    void SaveModel(const FSSpec& file);
    bool DeleteModel(const FSSpec& file);

    void SetSMTPSetup(const unsigned char* server, int32_t port, bool authentication, const unsigned char* login,
                      const unsigned char* password);
    static void sSetSMTPSetup(void* reference, const unsigned char* server, int32_t port, bool authentication,
                              const unsigned char* login, const unsigned char* password);

    // The current recipient (from 1) and the k-th enclosure (from 1) that belongs to it,
    // as an index of the data's enclosures; -1 when none.
    uint32_t GetCurrentRecipient();
    long FindEnclosure(uint32_t k);
    const std::vector<FSSpec>& GetModelFiles() const { return fModelFiles; }
    const unsigned char* GetModelName() const { return fModelName; }

    CPFormViewTextField* fSender = nullptr;
    CPFormViewTextField* fSubject = nullptr;
    CPFormViewTextField* fRecipient = nullptr;
    CPFormViewPopUpButton* fRecipients = nullptr;
    CPFormViewButton* fRecipientEdit = nullptr;
    CPFormViewEditField* fBody = nullptr;
    CPFormViewPopUpButton* fVariables = nullptr;
    CPFormViewPopUpButton* fEnclosures = nullptr;
    CPFormViewButton *fEnclosureEdit = nullptr, *fEnclosureOpen = nullptr, *fEnclosureDelete = nullptr;
    CPFormViewPopUpButton* fModels = nullptr;
    CPFormViewButton *fModelAdd = nullptr, *fModelDelete = nullptr;
    CPFormViewCheckBox* fCopy = nullptr;
    CPFormViewButton* fSend = nullptr;

private:
    void SetStates();
    void Event(CPFormViewItem* item, CPFormViewEvent event);
    void ValueChanged(uint32_t id);
    void ButtonClicked(uint32_t id);
    // The buttons' work.
    void EditRecipient();
    void ReplaceEnclosure();
    void DeleteEnclosure();
    void AddModel();
    void DeleteChosenModel();
    void AddEnclosure();
    void ChooseVariable();

    CPPlateformWindowOwnerSupervisor& fSupervisor;
    void* fReference;
    VUVSendMailFunction fFunction;
    CPVariablesProvider* fProvider;
    std::vector<FSSpec> fModelFiles;
    unsigned char fModelName[256] = {};
    CPTextFieldBase* fTarget = nullptr;
    uint32_t fShownEnclosures = 0;
};

// Fills the form's record from the caller's arguments (recipients numbered from 1; the
// attachments paired with the recipients only when there are as many) and shows it.
VUVSendMailDialog* VUVDisplaySendMailDialog(CPPlateformWindowOwnerSupervisor& supervisor,
                                            const unsigned char* title, const unsigned char* sender,
                                            const unsigned char* subject,
                                            const std::vector<std::string>& recipients, Handle body,
                                            CPVariablesProvider* variables, const std::vector<FSSpec>& attachments,
                                            const VUVSendMailOptions& options, const FSSpec& modelsFolder,
                                            const VUVSendMailServer& server, void* reference,
                                            VUVSendMailFunction function, CPWindowPos* position);
