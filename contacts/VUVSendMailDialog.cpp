#include "contacts/VUVSendMailDialog.h"

#include "app/VUVGlobalPreferences.h"
#include "core/CPDataEncoding.h"
#include "core/CPException.h"
#include "core/CPFiles.h"
#include "core/CPFileStream.h"
#include "core/CPProgramFiles.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPVariables.h"
#include "core/CPXMLDocument.h"
#include "core/CPXMLWriter.h"
#include "ui/CPDialogs.h"
#include "ui/CPFileDialogs.h"
#include "ui/CPFormViewContainers.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr short kLabelWidth = 100;
// "Authentification" needs more than 100 in our fonts.
constexpr short kSetupLabelWidth = 115;
constexpr short kFieldWidth = 600;
constexpr short kSetupFieldWidth = 250;
constexpr uint32_t kModelType = CPFourCC("XML ");
constexpr uint32_t kModelCreator = CPFourCC("text");
constexpr int32_t kDefaultPort = 25;

std::string Bytes(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

void Copy(const unsigned char* from, unsigned char* to) { std::memcpy(to, from, size_t(from[0]) + 1); }

Handle CopyHandle(Handle h) {
    if (!h) return nullptr;
    const size_t n = PlatformGetHandleSize(h);
    Handle copy = PlatformNewHandle(n);
    if (!copy) throw CPException(kMemFullErr);
    if (n) std::memcpy(*copy, *h, n);
    return copy;
}

bool EndsWithXml(const unsigned char* name) {
    if (name[0] < 4) return false;
    std::string tail = Bytes(name).substr(name[0] - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return tail == ".xml";
}

CPString FileName(const FSSpec& file, bool withExtension) {
    Str255 name = {};
    CPGetFileName(file, name, withExtension);
    return CPString(name);
}

// Static texts 100 wide, the field after them on the same line.
CPFormViewStaticText* Label(CPFormView* form, uint32_t id, const char* text, bool firstLine,
                            short width = kLabelWidth) {
    return new CPFormViewStaticText(form, form, CPStringFromUTF8(text), id, kCPFormDefault,
                                    firstLine ? kCPFormFirstLine : kCPFormNextLine, width, kCPFormDefault, 0);
}

// The question (UTF-8, naming its subject with ^1) asked with the name put in.
bool ConfirmNamed(const char* question, const unsigned char* name) {
    Str255 asked = {};
    CPStrCopy(CPStringFromUTF8(question), asked);
    CPStrInsertVar(asked, 1, name);
    return CPConfirmDialog(asked);
}

} // namespace

// ---------------------------------------------------------------- the record

VUVSendMailDialogData::VUVSendMailDialogData(const VUVSendMailDialogData& other) { *this = other; }

VUVSendMailDialogData& VUVSendMailDialogData::operator=(const VUVSendMailDialogData& other) {
    if (this == &other) return *this;
    Handle copy = CopyHandle(other.body);
    Copy(other.subject, subject);
    Copy(other.sender, sender);
    recipients = other.recipients;
    SetBody(copy);
    enclosures = other.enclosures;
    showCopyOption = other.showCopyOption;
    receiveCopy = other.receiveCopy;
    showModels = other.showModels;
    modelsFolder = other.modelsFolder;
    Copy(other.smtpServer, smtpServer);
    authentication = other.authentication;
    Copy(other.login, login);
    Copy(other.password, password);
    port = other.port;
    return *this;
}

VUVSendMailDialogData::~VUVSendMailDialogData() { PlatformDisposeHandle(body); }

void VUVSendMailDialogData::SetBody(Handle h) {
    if (h == body) return;
    PlatformDisposeHandle(body);
    body = h;
}

// ---------------------------------------------------------------- the settings dialog

VUVSendMailSetupDialog::VUVSendMailSetupDialog(CPPlateformWindowOwnerSupervisor& supervisor,
                                               const VUVSendMailDialogData& data, void* reference,
                                               VUVSendMailSetupFunction function)
    : CPSimpleFormViewDialog_T(supervisor, data, CPStringFromUTF8("Paramètres d'envoi des emails"), nullptr),
      fReference(reference), fFunction(function) {
    CPFormView* form = GetForm();
    Label(form, kSMTPServerLabel, "Serveur SMTP", true, kSetupLabelWidth);
    fServer = new CPFormViewTextField(form, form, CPStringFromUTF8(""), kSMTPServer, kCPFormAfter, kCPFormSameLine,
                                      kSetupFieldWidth, kCPFormDefault, 0);
    Label(form, kSMTPPortLabel, "Port", false, kSetupLabelWidth);
    fPort = new CPFormViewLongField(form, form, kDefaultPort, kSMTPPort, kCPFormAfter, kCPFormSameLine, 40,
                                    kCPFormDefault, 0);
    fDefaultPort = new CPFormViewCheckBox(form, form, CPStringFromUTF8("Port par défaut"), true, kSMTPDefaultPort, kCPFormAfter,
                                          kCPFormSameLine, 150, kCPFormDefault, 0);
    Label(form, kSMTPAuthLabel, "Authentification", false, kSetupLabelWidth);
    fAuth = new CPFormViewCheckBox(form, form, CPStringFromUTF8("Active"), false, kSMTPAuth, kCPFormAfter, kCPFormSameLine, 150,
                                   kCPFormDefault, 0);
    fLoginLabel = Label(form, kSMTPLoginLabel, "Identifiant", false, kSetupLabelWidth);
    fLogin = new CPFormViewTextField(form, form, CPStringFromUTF8(""), kSMTPLogin, kCPFormAfter, kCPFormSameLine,
                                     kSetupFieldWidth, kCPFormDefault, 0);
    Label(form, kSMTPPasswordLabel, "Mot de passe", false, kSetupLabelWidth);
    fPassword = new CPFormViewPasswordField(form, form, kSMTPPassword, kCPFormAfter, kCPFormSameLine,
                                            kSetupFieldWidth, kCPFormDefault, 0);
    form->JumpNextLine(0.5);
    auto* cancel = new CPFormViewButton(form, form, this, kCPFormCancelCommand, kCPMomentaryButton, CPStringFromUTF8("Annuler"),
                                        kSMTPCancel, 150, kCPFormNextLine, kCPFormDefault, kCPFormDefault, 0);
    cancel->SetEscapeButton(true);
    fOK = new CPFormViewButton(form, form, this, kCPFormOKCommand, kCPMomentaryButton, CPStringFromUTF8("OK"), kSMTPOK,
                               kCPFormAfter, kCPFormSameLine, kCPFormDefault, kCPFormDefault, 0);
    fOK->SetDefaultButton(true);
    form->SetFirstTextField(fServer);
    BeginEdition();
}

void VUVSendMailSetupDialog::LoadData(const VUVSendMailDialogData& data) {
    fServer->SetText(data.smtpServer, 255, false);
    fPort->SetLong(data.port);
    fDefaultPort->SetValue(data.port == kDefaultPort ? 1 : 0);
    fAuth->SetValue(data.authentication ? 1 : 0);
    fLogin->SetText(data.login, 255, false);
    fPassword->SetText(data.password, 255, false);
    fServer->SelectAllText();
    SetStates();
}

void VUVSendMailSetupDialog::SaveData(VUVSendMailDialogData* data) {
    fServer->GetText(data->smtpServer, 255);
    data->port = int32_t(fPort->GetLong());
    data->authentication = fAuth->GetValue() != 0;
    fLogin->GetText(data->login, 255);
    fPassword->GetText(data->password, 255);
}

bool VUVSendMailSetupDialog::CanOK() {
    Str255 server = {};
    fServer->GetText(server, 255);
    return server[0] > 0 && fPort->GetLong() > 0;
}

void VUVSendMailSetupDialog::SetStates() {
    fPort->SetEnabled(fDefaultPort->GetValue() == 0);
    const bool auth = fAuth->GetValue() != 0;
    fLoginLabel->SetEnabled(auth);
    fLogin->SetEnabled(auth);
    fPassword->SetEnabled(auth);
    fOK->SetEnabled(CanOK());
}

void VUVSendMailSetupDialog::HandleItemEvent(CPFormView*, CPFormViewItem* item, CPFormViewEvent event) {
    if (item && item->GetID() == kSMTPDefaultPort && event == kCPFormValueChanged && fDefaultPort->GetValue())
        fPort->SetLong(kDefaultPort);
    SetStates();
}

void VUVSendMailSetupDialog::DoOK() {
    VUVSendMailDialogData data = fData;
    SaveData(&data);
    void* reference = fReference;
    VUVSendMailSetupFunction function = fFunction;
    Close();
    if (function)
        function(reference, data.smtpServer, data.port, data.authentication, data.login, data.password);
}

// ---------------------------------------------------------------- the e-mail form

VUVSendMailDialog::VUVSendMailDialog(CPPlateformWindowOwnerSupervisor& supervisor, const unsigned char* title,
                                     const VUVSendMailDialogData& data, CPVariablesProvider* variables,
                                     void* reference, VUVSendMailFunction function, CPWindowPos* position)
    : CPSimpleFormViewDialog_T(supervisor, data, title, position), fSupervisor(supervisor), fReference(reference), fFunction(function),
      fProvider(variables) {
    CPFormView* form = GetForm();
    Label(form, kMailSenderLabel, "Expéditeur", true);
    fSender = new CPFormViewTextField(form, form, CPStringFromUTF8(""), kMailSender, kCPFormAfter, kCPFormSameLine, kFieldWidth,
                                      kCPFormDefault, 0);
    Label(form, kMailSubjectLabel, "Sujet", false);
    fSubject = new CPFormViewTextField(form, form, CPStringFromUTF8(""), kMailSubject, kCPFormAfter, kCPFormSameLine,
                                       kFieldWidth, kCPFormDefault, 0);
    if (fData.recipients.GetNumItems() < 2) {
        Label(form, kMailRecipientLabel, "Destinataire", false);
        fRecipient = new CPFormViewTextField(form, form, CPStringFromUTF8(""), kMailRecipient, kCPFormAfter, kCPFormSameLine,
                                             kFieldWidth, kCPFormDefault, 0);
    } else {
        Label(form, kMailRecipientLabel, "Destinataires", false);
        fRecipients = new CPFormViewPopUpButton(form, form, 0, 1, kMailRecipients, kCPFormAfter, kCPFormSameLine, 470,
                                                kCPFormDefault, 0);
        fRecipientEdit = new CPFormViewButton(form, form, kCPMomentaryButton, CPStringFromUTF8("Modifier"), kMailRecipientEdit,
                                              kCPFormAfter, kCPFormSameLine, kCPFormDefault, kCPFormDefault, 0);
    }
    Label(form, kMailBodyLabel, "Message", false);
    fBody = new CPFormViewEditField(form, form, CPStringFromUTF8(""), kMailBody, kCPFormAfter, kCPFormSameLine, kFieldWidth, 400,
                                    0);
    {
        // The next lines go below the message.
        Rect r{};
        fBody->GetPosition(&r);
        form->SetLastTopLine(short(r.bottom + 10 - form->GetDefaultLineHeight()));
    }
    if (fProvider) {
        Label(form, kMailVariablesLabel, "Variables", false);
        fVariables = new CPFormViewPopUpButton(form, form, 0, 1, kMailVariables, kCPFormAfter, kCPFormSameLine, 345,
                                               kCPFormDefault, 0);
        fVariables->AddItem(CPStringFromUTF8("Choisissez la variable à insérer..."), true, false, false);
        fVariables->AddSeparator(false);
        const int16_t count = fProvider->GetNbOfVariables();
        for (int16_t n = 1; n <= count; ++n) {
            VariablesInfos infos{};
            fProvider->GetVariablesInfos(n, infos);
            Str255 entry = {};
            CPStrCopy(CPString("<"), entry);
            CPStrConcat(entry, infos.name);
            CPStrConcat(entry, CPString(">"));
            if (infos.comments[0] > 0) {
                CPStrConcat(entry, CPString(" : "));
                CPStrConcat(entry, infos.comments);
            }
            fVariables->AddItem(entry, true, false, false);
        }
    }
    Label(form, kMailEnclosuresLabel, "Pièces jointes", false);
    fEnclosures = new CPFormViewPopUpButton(form, form, 0, 1, kMailEnclosures, kCPFormAfter, kCPFormSameLine, 280,
                                            kCPFormDefault, 0);
    fEnclosureEdit = new CPFormViewButton(form, form, kCPMomentaryButton, CPStringFromUTF8("Modifier"), kMailEnclosureEdit,
                                          kCPFormAfter, kCPFormSameLine, kCPFormDefault, kCPFormDefault, 0);
    fEnclosureOpen = new CPFormViewButton(form, form, kCPMomentaryButton, CPStringFromUTF8("Ouvrir"), kMailEnclosureOpen,
                                          kCPFormAfter, kCPFormSameLine, kCPFormDefault, kCPFormDefault, 0);
    fEnclosureDelete = new CPFormViewButton(form, form, kCPMomentaryButton, CPStringFromUTF8("Supprimer"), kMailEnclosureDelete,
                                            kCPFormAfter, kCPFormSameLine, kCPFormDefault, kCPFormDefault, 0);
    if (fData.showModels) {
        Label(form, kMailModelsLabel, "Modèles", false);
        fModels = new CPFormViewPopUpButton(form, form, 0, 1, kMailModels, kCPFormAfter, kCPFormSameLine, 345,
                                            kCPFormDefault, 0);
        fModelAdd = new CPFormViewButton(form, form, kCPMomentaryButton, CPStringFromUTF8("Ajouter"), kMailModelAdd, kCPFormAfter,
                                         kCPFormSameLine, kCPFormDefault, kCPFormDefault, 0);
        fModelDelete = new CPFormViewButton(form, form, kCPMomentaryButton, CPStringFromUTF8("Supprimer"), kMailModelDelete,
                                            kCPFormAfter, kCPFormSameLine, kCPFormDefault, kCPFormDefault, 0);
    }
    if (fData.showCopyOption)
        fCopy = new CPFormViewCheckBox(form, form, CPStringFromUTF8("Recevoir une copie des messages envoyés"), true, kMailCopy,
                                       kCPFormDefault, kCPFormNextLine, 400, kCPFormDefault, 0);
    form->JumpNextLine(0.5);
    new CPFormViewButton(form, form, kCPMomentaryButton, CPStringFromUTF8("Réglages"), kMailSettings, kCPFormDefault,
                         kCPFormNextLine, kCPFormDefault, kCPFormDefault, 0);
    auto* cancel = new CPFormViewButton(form, form, this, kCPFormCancelCommand, kCPMomentaryButton, CPStringFromUTF8("Annuler"),
                                        kMailCancel, 510, kCPFormSameLine, kCPFormDefault, kCPFormDefault, 0);
    cancel->SetEscapeButton(true);
    fSend = new CPFormViewButton(form, form, this, kCPFormOKCommand, kCPMomentaryButton, CPStringFromUTF8("Envoyer"), kMailSend,
                                 kCPFormAfter, kCPFormSameLine, kCPFormDefault, kCPFormDefault, 0);
    fSend->SetDefaultButton(true);
    form->SetFirstTextField(fSubject);
    BeginEdition();
}

void VUVSendMailDialog::LoadData(const VUVSendMailDialogData& data) {
    fSender->SetText(data.sender, 255, false);
    fSubject->SetText(data.subject, 255, false);
    const uint32_t count = data.recipients.GetNumItems();
    if (fRecipients) {
        const long selected = std::max<long>(1, fRecipients->GetValue());
        fRecipients->RemoveItems();
        for (uint32_t n = 1; n <= count; ++n) {
            VUVSendMailDestinataire d;
            data.recipients.GetArrayItem(n, d);
            fRecipients->AddItem(d.address, true, false, false);
        }
        fRecipients->SetValue(std::min<long>(selected, long(count)));
    }
    if (fRecipient) {
        VUVSendMailDestinataire d;
        if (count == 1) data.recipients.GetArrayItem(1, d);
        fRecipient->SetText(d.address, 255, false);
    }
    if (data.body)
        fBody->SetText(data.body, -1, false);
    else
        fBody->ClearText();
    if (fEnclosures && count > 0) LoadEnclosures(GetCurrentRecipient());
    else if (fEnclosures) {
        fEnclosures->RemoveItems();
        fEnclosures->AddItem(CPStringFromUTF8("Aucune pièce jointe"), false, false, false);
        fShownEnclosures = 0;
    }
    if (fModels) {
        const long chosen = fModels->GetValue();
        LoadModels(data.modelsFolder);
        if (chosen > 2 && chosen <= fModels->GetNbOfItems()) fModels->SetValue(chosen);
    }
    if (fCopy) fCopy->SetValue(data.receiveCopy ? 1 : 0);
    fSubject->SelectAllText();
}

void VUVSendMailDialog::SaveData(VUVSendMailDialogData* data) {
    fSender->GetText(data->sender, 255);
    fSubject->GetText(data->subject, 255);
    if (fRecipient && data->recipients.GetNumItems() == 1) {
        VUVSendMailDestinataire d;
        data->recipients.GetArrayItem(1, d);
        fRecipient->GetText(d.address, 255);
        data->recipients.SetArrayItem(1, d);
    }
    data->SetBody(fBody->GetText());
    data->receiveCopy = fCopy ? fCopy->GetValue() != 0 : false;
}

uint32_t VUVSendMailDialog::GetCurrentRecipient() {
    if (!fRecipients) return 1;
    return uint32_t(std::max<long>(1, fRecipients->GetValue()));
}

long VUVSendMailDialog::FindEnclosure(uint32_t k) {
    const uint32_t current = GetCurrentRecipient();
    if (current > fData.recipients.GetNumItems() || k == 0) return -1;
    VUVSendMailDestinataire d;
    fData.recipients.GetArrayItem(current, d);
    uint32_t seen = 0;
    for (size_t i = 0; i < fData.enclosures.size(); ++i) {
        const uint32_t to = fData.enclosures[i].recipient;
        if ((to == 0 || to == d.number) && ++seen == k) return long(i);
    }
    return -1;
}

void VUVSendMailDialog::LoadEnclosures(uint32_t n) {
    fEnclosures->RemoveItems();
    fShownEnclosures = 0;
    if (fData.recipients.GetNumItems() < n || n == 0) return;
    VUVSendMailDestinataire d;
    fData.recipients.GetArrayItem(n, d);
    for (const VUVSendMailEnclosure& e : fData.enclosures)
        if (e.recipient == 0 || e.recipient == d.number) {
            fEnclosures->AddItem(FileName(e.file, true), true, false, false);
            ++fShownEnclosures;
        }
    if (fShownEnclosures == 0) fEnclosures->AddItem(CPStringFromUTF8("Aucune pièce jointe"), false, false, false);
    fEnclosures->AddSeparator(false);
    fEnclosures->AddItem(CPStringFromUTF8("Ajouter une pièce jointe…"), true, false, false);
    fEnclosures->SetValue(1);
}

void VUVSendMailDialog::LoadModels(const FSSpec& folder) {
    fModels->RemoveItems();
    std::vector<FSSpec> models;
    FSSpec item;
    bool isFolder = false;
    for (short n = 1; CPGetNthDirectoryItem(folder, n, &item, &isFolder); ++n) {
        if (isFolder) continue;
        PlatformFInfo info;
        const bool typed = PlatformGetFInfo(item, &info) == 0 && info.fdType == kModelType;
        if (typed || EndsWithXml(item.name)) models.push_back(item);
    }
    if (models.empty()) {
        fModels->AddItem(CPStringFromUTF8("Aucun modèle"), false, false, false);
    } else {
        fModels->AddItem(CPStringFromUTF8("Choisissez un modèle..."), false, false, false);
        fModels->AddSeparator(false);
        for (const FSSpec& m : models) fModels->AddItem(FileName(m, false), true, false, false);
    }
    fModels->SetValue(1);
    fModelFiles.swap(models);
}

bool VUVSendMailDialog::LoadModel(uint32_t m) {
    if (m == 0 || m > fModelFiles.size()) return false;
    return LoadModel(fModelFiles[m - 1]);
}

bool VUVSendMailDialog::LoadModel(const FSSpec& file) {
    std::string bytes;
    {
        CPFileStream stream(file);
        stream.Open(kCPReadAccess);
        const int32_t length = stream.GetLength();
        bytes.resize(size_t(std::max<int32_t>(length, 0)));
        int32_t count = length;
        if (count > 0) stream.ReadData(bytes.data(), &count);
        stream.Close();
    }
    Handle xml = PlatformNewHandle(bytes.size());
    if (!xml && !bytes.empty()) throw CPException(kMemFullErr);
    if (!bytes.empty()) std::memcpy(*xml, bytes.data(), bytes.size());
    std::unique_ptr<CPXMLDocument> document;
    try {
        document = std::make_unique<CPXMLDocument>(xml);
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        PlatformDisposeHandle(xml);
        throw;
    }
    PlatformDisposeHandle(xml);
    CPXMLNode* root = nullptr;
    if (document->IsValid() && document->GetNode(CPString("mail"), root) && root) {
        std::unique_ptr<CPXMLNode> mail(root);
        Str255 subject = {};
        if (mail->GetNodeValue(CPString("subject"), subject)) Copy(subject, fData.subject);
        CPXMLNode* bodyNode = nullptr;
        if (mail->GetNode(CPString("body"), bodyNode) && bodyNode) {
            std::unique_ptr<CPXMLNode> body(bodyNode);
            Handle text = body->GetValue(true);
            fData.SetBody(text);
        }
        Copy(FileName(file, false), fModelName);
    }
    LoadData();
    return true;
}

void VUVSendMailDialog::SaveModel(const FSSpec& file) {
    CPHandleStream stream;
    {
        CPXMLWriterDocument doc(stream, CPString("mail"));
        doc.WriteHeader();
        CPXMLWriterValue(&doc, CPString("subject"), fData.subject, false, false).WriteXML();
        Handle body = fData.body ? fData.body : PlatformNewHandle(0);
        CPXMLWriterValue(&doc, CPString("body"), body, true, false, false).WriteXML();
        if (body != fData.body) PlatformDisposeHandle(body);
        doc.WriteFooter();
    }
    const int32_t length = stream.GetLength();
    Handle h = stream;
    std::string bytes(length > 0 && h ? *h : "", size_t(std::max<int32_t>(length, 0)));
    // Written whole and renamed over the old model: a failure keeps the old one.
    CPWriteWholeFile(file, bytes, kModelCreator, kModelType);
}

bool VUVSendMailDialog::DeleteModel(const FSSpec& file) { return CPDeleteFile(file); }

void VUVSendMailDialog::SetSMTPSetup(const unsigned char* server, int32_t port, bool authentication,
                                     const unsigned char* login, const unsigned char* password) {
    Copy(server, fData.smtpServer);
    fData.port = port;
    fData.authentication = authentication;
    Copy(login, fData.login);
    Copy(password, fData.password);
    if (gGlobalPrefs) gGlobalPrefs->SetSMTPPreferences(server, port, authentication, login, password);
}

void VUVSendMailDialog::sSetSMTPSetup(void* reference, const unsigned char* server, int32_t port,
                                      bool authentication, const unsigned char* login,
                                      const unsigned char* password) {
    static_cast<VUVSendMailDialog*>(reference)->SetSMTPSetup(server, port, authentication, login, password);
}

bool VUVSendMailDialog::CanOK() {
    Str255 subject = {};
    fSubject->GetText(subject, 255);
    return subject[0] > 0;
}

void VUVSendMailDialog::SetStates() {
    Str255 subject = {};
    fSubject->GetText(subject, 255);
    if (fModelAdd) {
        Handle body = fBody->GetText();
        const bool hasBody = body && PlatformGetHandleSize(body) > 0;
        PlatformDisposeHandle(body);
        fModelAdd->SetEnabled(subject[0] > 0 && hasBody);
    }
    if (fModelDelete) fModelDelete->SetEnabled(fModels->GetValue() > 1);
    if (fVariables) fVariables->SetEnabled(fTarget != nullptr);
    const bool any = fShownEnclosures > 0;
    fEnclosureEdit->SetEnabled(any);
    fEnclosureOpen->SetEnabled(any);
    fEnclosureDelete->SetEnabled(any);
    fSend->SetEnabled(subject[0] > 0);
}

void VUVSendMailDialog::HandleItemEvent(CPFormView*, CPFormViewItem* item, CPFormViewEvent event) {
    // A model that cannot be written or read ends this event only, the form staying open.
    CPTryAction([&] { Event(item, event); });
    if (!IsClosing()) SetStates();
}

void VUVSendMailDialog::ChooseVariable() {
    const long chosen = fVariables->GetValue();
    if (chosen >= 3 && fTarget) {
        Str255 entry = {};
        fVariables->GetItem(short(chosen), entry);
        std::string text = Bytes(entry);
        const size_t close = text.find('>');
        if (close != std::string::npos) text.resize(close + 1);
        text = CPTrimmed(text);
        Str255 insert = {};
        insert[0] = uint8_t(std::min<size_t>(text.size(), 255));
        std::memcpy(insert + 1, text.data(), insert[0]);
        fTarget->InsertText(insert);
    }
    fVariables->SetValue(1);
}

void VUVSendMailDialog::AddEnclosure() {
    FSSpec file;
    if (!CPStandardOpenFile(nullptr, nullptr, nullptr, -1, false, nullptr, &file)) {
        LoadEnclosures(GetCurrentRecipient());
        return;
    }
    const uint32_t current = GetCurrentRecipient();
    VUVSendMailEnclosure e;
    e.file = file;
    if (fData.recipients.GetNumItems() >= current) {
        if (!CPYesOrNotDialog(CPStringFromUTF8("Ajouter à tous les destinataires ?"))) {
            VUVSendMailDestinataire d;
            fData.recipients.GetArrayItem(current, d);
            e.recipient = d.number;
        }
    }
    fData.enclosures.push_back(e);
    LoadEnclosures(current);
}

void VUVSendMailDialog::Event(CPFormViewItem* item, CPFormViewEvent event) {
    if (!item) return;
    const uint32_t id = item->GetID();
    switch (event) {
    case kCPFormBecameKeyResponder:
    case kCPFormBeganEditing:
        if (id == kMailSubject) fTarget = fSubject;
        if (id == kMailBody) fTarget = fBody;
        break;
    case kCPFormTextChanged:
        if ((id == kMailSubject || id == kMailBody) && fModels) fModels->SetValue(1);
        break;
    case kCPFormValueChanged:
        ValueChanged(id);
        break;
    case kCPFormButtonClicked:
        ButtonClicked(id);
        break;
    default:
        break;
    }
}

void VUVSendMailDialog::ValueChanged(uint32_t id) {
    if (id == kMailRecipients) {
        LoadEnclosures(GetCurrentRecipient());
    } else if (id == kMailVariables) {
        ChooseVariable();
    } else if (id == kMailEnclosures) {
        const long chosen = fEnclosures->GetValue();
        if (chosen == fEnclosures->GetNbOfItems()) AddEnclosure();
    } else if (id == kMailModels) {
        const long chosen = fModels->GetValue();
        if (chosen >= 3) {
            LoadModel(uint32_t(chosen - 2));
            fModels->SetValue(chosen);
        }
    }
}

void VUVSendMailDialog::ButtonClicked(uint32_t id) {
    switch (id) {
    case kMailRecipientEdit:
        EditRecipient();
        break;
    case kMailEnclosureEdit:
        ReplaceEnclosure();
        break;
    case kMailEnclosureOpen: {
        const long index = FindEnclosure(uint32_t(fEnclosures->GetValue()));
        // A program among the attachments is shown, never run.
        if (index >= 0) CPOpenDocumentFile(fData.enclosures[size_t(index)].file);
        break;
    }
    case kMailEnclosureDelete:
        DeleteEnclosure();
        break;
    case kMailModelAdd:
        AddModel();
        break;
    case kMailModelDelete:
        DeleteChosenModel();
        break;
    case kMailSettings:
        new VUVSendMailSetupDialog(fSupervisor, fData, this, &VUVSendMailDialog::sSetSMTPSetup);
        break;
    default:
        break;
    }
}

void VUVSendMailDialog::EditRecipient() {
    const uint32_t current = GetCurrentRecipient();
    if (current > fData.recipients.GetNumItems()) return;
    VUVSendMailDestinataire d;
    fData.recipients.GetArrayItem(current, d);
    Str255 answer = {};
    Copy(d.address, answer);
    if (!CPAskDialog(CPStringFromUTF8("Adresse email :"), answer)) return;
    Copy(answer, d.address);
    fData.recipients.SetArrayItem(current, d);
    fRecipients->SetItem(short(current), d.address);
    fRecipients->SetValue(current);
}

void VUVSendMailDialog::ReplaceEnclosure() {
    const long index = FindEnclosure(uint32_t(fEnclosures->GetValue()));
    if (index < 0) return;
    FSSpec file;
    if (!CPStandardOpenFile(nullptr, nullptr, nullptr, -1, false, nullptr, &file)) return;
    fData.enclosures[size_t(index)].file = file;
    fEnclosures->SetItem(short(fEnclosures->GetValue()), FileName(file, true));
}

void VUVSendMailDialog::DeleteEnclosure() {
    const long index = FindEnclosure(uint32_t(fEnclosures->GetValue()));
    if (index < 0) return;
    if (!ConfirmNamed("Supprimer la pièce jointe ^1 ?", FileName(fData.enclosures[size_t(index)].file, true)))
        return;
    fData.enclosures.erase(fData.enclosures.begin() + index);
    LoadEnclosures(GetCurrentRecipient());
}

void VUVSendMailDialog::AddModel() {
    Str255 name = {};
    Copy(fModelName, name);
    if (!CPAskDialog(CPStringFromUTF8("Veuillez indiquer un nom pour ce modèle :"), name) || name[0] == 0) return;
    SaveData();
    Str255 fileName = {};
    Copy(name, fileName);
    if (!EndsWithXml(fileName)) CPStrConcat(fileName, CPString(".xml"));
    FSSpec file;
    if (PlatformMakeSpec(PlatformSpecPath(fData.modelsFolder), fileName, &file) != 0) throw CPException(kBdNamErr);
    SaveModel(file);
    Copy(FileName(file, false), fModelName);
    LoadModels(fData.modelsFolder);
    for (size_t m = 0; m < fModelFiles.size(); ++m)
        if (CPEqualString(fModelFiles[m].name, file.name, true)) fModels->SetValue(long(m + 3));
}

void VUVSendMailDialog::DeleteChosenModel() {
    const long chosen = fModels->GetValue();
    if (chosen < 3 || size_t(chosen - 2) > fModelFiles.size()) return;
    if (!ConfirmNamed("Supprimer le modèle ^1 ?", fModelName)) return;
    DeleteModel(fModelFiles[size_t(chosen - 3)]);
    LoadModels(fData.modelsFolder);
}

void VUVSendMailDialog::DoOK() {
    VUVSendMailDialogData data = fData;
    SaveData(&data);
    void* reference = fReference;
    VUVSendMailFunction function = fFunction;
    Close();
    if (function)
        function(reference, data.sender, data.subject, data.recipients, data.body, data.enclosures, data.smtpServer,
                 data.port, data.authentication, data.login, data.password, data.receiveCopy);
}

VUVSendMailDialog* VUVDisplaySendMailDialog(CPPlateformWindowOwnerSupervisor& supervisor,
                                            const unsigned char* title, const unsigned char* sender,
                                            const unsigned char* subject,
                                            const std::vector<std::string>& recipients, Handle body,
                                            CPVariablesProvider* variables, const std::vector<FSSpec>& attachments,
                                            const VUVSendMailOptions& options, const FSSpec& modelsFolder,
                                            const VUVSendMailServer& server, void* reference,
                                            VUVSendMailFunction function, CPWindowPos* position) {
    VUVSendMailDialogData data;
    Copy(subject, data.subject);
    Copy(sender, data.sender);
    data.SetBody(CopyHandle(body));
    for (size_t i = 0; i < recipients.size(); ++i) {
        VUVSendMailDestinataire d;
        d.number = uint32_t(i + 1);
        d.address[0] = uint8_t(std::min<size_t>(recipients[i].size(), 255));
        std::memcpy(d.address + 1, recipients[i].data(), d.address[0]);
        data.recipients.AddItem(d);
    }
    if (!options.pairAttachments || attachments.size() == recipients.size())
        for (size_t i = 0; i < attachments.size(); ++i)
            data.enclosures.push_back({options.pairAttachments ? uint32_t(i + 1) : 0u, attachments[i]});
    data.showCopyOption = options.showCopyOption;
    data.receiveCopy = options.receiveCopy;
    data.showModels = options.showModels;
    data.modelsFolder = modelsFolder;
    Copy(server.server, data.smtpServer);
    data.port = server.port;
    data.authentication = server.authentication;
    Copy(server.login, data.login);
    Copy(server.password, data.password);
    return new VUVSendMailDialog(supervisor, title, data, variables, reference, function, position);
}
