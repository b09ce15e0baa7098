// The e-mail form and the mail server settings: one recipient or several, attachments
// paired with recipients or shared, variables inserted where the focus was, models
// saved and read back, "Envoyer" and "OK" enabled as the texts allow, and both dialogs
// driven from the keyboard with their pictures.
#include "app/VUVGlobalPreferences.h"
#include "contacts/VUVSendMailDialog.h"
#include "core/CPString.h"
#include "core/CPVariables.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/testkit/PlatformScript.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/ScopedPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

class Supervisor : public CPPlateformWindowOwnerSupervisor {};

std::string Mac(const std::string& utf8) {
    return CPMacRomanFromUTF8(utf8);
}

std::string Utf8(const unsigned char* p) {
    return CPPascalToUTF8(p);
}

std::string Field(CPTextFieldBase& field) {
    unsigned char text[256] = {};
    field.GetText(text, 255);
    return Utf8(text);
}

std::string BodyOf(VUVSendMailDialog& dialog) {
    Handle h = dialog.fBody->GetText();
    std::string text = h ? std::string(*h, PlatformGetHandleSize(h)) : std::string();
    PlatformDisposeHandle(h);
    return text;
}

// The entries of a pop-up; a separator reads as an empty text.
std::vector<std::string> Entries(CPPopUpButton& popUp) {
    std::vector<std::string> out;
    for (short n = 1; n <= popUp.GetNbOfItems(); ++n) {
        unsigned char text[256] = {};
        popUp.GetItem(n, text);
        out.push_back(Utf8(text));
    }
    return out;
}

// Chooses an entry as a click in the open menu does.
void Choose(CPFormViewPopUpButton& popUp, long entry) {
    popUp.SetValue(entry);
    popUp.HandleMenuChanged();
}

// What the send function received.
struct Sent {
    int calls = 0;
    void* reference = nullptr;
    std::string sender, subject, body, server, login, password;
    std::vector<std::pair<uint32_t, std::string>> recipients;
    std::vector<std::pair<uint32_t, std::string>> enclosures;
    int32_t port = 0;
    bool authentication = false, copy = false;
};
Sent* gSent = nullptr;

void Record(void* reference, const unsigned char* sender, const unsigned char* subject,
            const CPArray_T<VUVSendMailDestinataire>& recipients, Handle body,
            const std::vector<VUVSendMailEnclosure>& enclosures, const unsigned char* server, int32_t port,
            bool authentication, const unsigned char* login, const unsigned char* password, bool copy) {
    Sent& s = *gSent;
    ++s.calls;
    s.reference = reference;
    s.sender = Utf8(sender);
    s.subject = Utf8(subject);
    s.body = body ? std::string(*body, PlatformGetHandleSize(body)) : std::string();
    for (uint32_t n = 1; n <= recipients.GetNumItems(); ++n) {
        VUVSendMailDestinataire d;
        recipients.GetArrayItem(n, d);
        s.recipients.push_back({d.number, Utf8(d.address)});
    }
    for (const auto& e : enclosures) s.enclosures.push_back({e.recipient, Utf8(e.file.name)});
    s.server = Utf8(server);
    s.port = port;
    s.authentication = authentication;
    s.login = Utf8(login);
    s.password = Utf8(password);
    s.copy = copy;
}

// Two variables, one described.
class TwoVariables : public CPVariablesProvider {
public:
    TwoVariables() : CPVariablesProvider(nullptr, int16_t(2)) {}
    void GetVariablesInfos(int16_t n, VariablesInfos& infos) override {
        infos = {};
        CPStrCopy(CPString(n == 1 ? "NOM" : "MONTANT"), infos.name);
        if (n == 1) CPStrCopy(CPString("Nom du tiers"), infos.comments);
    }
};

class SendMail : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        gSent = &sent;
        PlatformSetUI(&ui);
        PlatformPathToSpec(models.path, &modelsFolder);
    }
    void TearDown() override {
        Close();
        PlatformSetUI(nullptr);
        gSent = nullptr;
        HeadlessFixture::TearDown();
    }
    FSSpec File(const std::string& name, const std::string& bytes = "x") {
        std::ofstream(files.path + "/" + name) << bytes;
        FSSpec spec;
        PlatformPathToSpec(files.path + "/" + name, &spec);
        return spec;
    }
    VUVSendMailDialog* Open(const std::vector<std::string>& to, const std::vector<FSSpec>& attachments = {},
                            bool pair = false, CPVariablesProvider* variables = nullptr) {
        std::vector<std::string> recipients;
        for (const auto& r : to) recipients.push_back(Mac(r));
        VUVSendMailOptions options;
        options.pairAttachments = pair;
        options.showModels = true;
        VUVSendMailServer server;
        CPStrCopy(CPString("smtp.exemple.org"), server.server);
        server.port = 587;
        dialog = VUVDisplaySendMailDialog(supervisor, PStr(Mac("Envoi d'emails")).data, CPString("moi@exemple.org"),
                                          CPString(""), recipients, nullptr, variables, attachments, options,
                                          modelsFolder, server, &sent, &Record, nullptr);
        return dialog;
    }
    // The form goes once no event of it runs.
    void Close() {
        if (dialog && !dialog->IsClosing()) dialog->DoCommand(kCPFormCancelCommand);
        dialog = nullptr;
        PlatformEventPump::Shared().RunMain();
    }
    std::vector<std::string> Asked(PlatformRequestKind kind) {
        std::vector<std::string> out;
        for (const auto& r : ui.Of(kind)) out.push_back(PlatformMacRomanToUTF8(r.message.text));
        return out;
    }
    void ExpectGolden(CPWindow* window, const std::string& name) {
        PlatformWindow* w = window ? window->GetCocoaWindow() : nullptr;
        ASSERT_NE(w, nullptr);
        w->Display();
        std::string message;
        EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                        std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/contacts/" + name + ".png",
                                        std::string(KAMBRIO_BINARY_DIR) + "/golden-output/contacts/" + name + "-",
                                        {}, message))
            << message;
    }

    Supervisor supervisor;
    PlatformScriptedInteraction ui;
    TempFolder models, files;
    FSSpec modelsFolder;
    Sent sent;
    VUVSendMailDialog* dialog = nullptr;
};

} // namespace

TEST_F(SendMail, OneRecipientHasAFieldSeveralAPopUp) {
    VUVSendMailDialog* one = Open({"jean@exemple.org"});
    ASSERT_NE(one->fRecipient, nullptr);
    EXPECT_EQ(one->fRecipients, nullptr);
    EXPECT_EQ(Field(*one->fRecipient), "jean@exemple.org");
    // The field edits that recipient.
    one->fRecipient->SetText(CPString("jean.dupont@exemple.org"), 255, false);
    one->fSubject->SetText(CPString("Avis"), 255, false);
    one->DoCommand(kCPFormOKCommand);
    ASSERT_EQ(sent.calls, 1);
    ASSERT_EQ(sent.recipients.size(), 1u);
    EXPECT_EQ(sent.recipients[0], (std::pair<uint32_t, std::string>{1, "jean.dupont@exemple.org"}));
    EXPECT_EQ(sent.sender, "moi@exemple.org");
    EXPECT_EQ(sent.subject, "Avis");
    EXPECT_EQ(sent.reference, &sent);
    EXPECT_EQ(sent.port, 587);
    EXPECT_TRUE(sent.copy);
    Close();

    VUVSendMailDialog* three = Open({"a@exemple.org", "Bé <b@exemple.org>", "c@exemple.org"});
    EXPECT_EQ(three->fRecipient, nullptr);
    ASSERT_NE(three->fRecipients, nullptr);
    EXPECT_EQ(Entries(*three->fRecipients),
              (std::vector<std::string>{"a@exemple.org", "Bé <b@exemple.org>", "c@exemple.org"}));
    // "Modifier" asks for the current recipient's address.
    Choose(*three->fRecipients, 2);
    ui.textAnswers.push_back(std::string("bernard@exemple.org"));
    ASSERT_NE(three->fRecipientEdit, nullptr);
    three->fRecipientEdit->HandleClick();
    EXPECT_EQ(Asked(PlatformRequestKind::AskText).back(), "Adresse email :");
    EXPECT_EQ(Entries(*three->fRecipients)[1], "bernard@exemple.org");
    three->fSubject->SetText(CPString("Avis"), 255, false);
    three->DoCommand(kCPFormOKCommand);
    ASSERT_EQ(sent.calls, 2);
    EXPECT_EQ(sent.recipients.back(), (std::pair<uint32_t, std::string>{3, "c@exemple.org"}));
    EXPECT_EQ(sent.recipients[sent.recipients.size() - 2],
              (std::pair<uint32_t, std::string>{2, "bernard@exemple.org"}));
}

TEST_F(SendMail, PairedAttachmentsNeedOnePerRecipient) {
    const FSSpec a = File("a.pdf"), b = File("b.pdf");
    VUVSendMailDialog* form = Open({"x@exemple.org", "y@exemple.org", "z@exemple.org"}, {a, b}, true);
    EXPECT_TRUE(form->GetData().enclosures.empty()) << "three recipients, two attachments: none kept";
    EXPECT_EQ(Entries(*form->fEnclosures), (std::vector<std::string>{"Aucune pièce jointe", "", "Ajouter une pièce jointe…"}));
    EXPECT_FALSE(form->fEnclosureDelete->IsEnabled());
    Close();

    form = Open({"x@exemple.org", "y@exemple.org"}, {a, b}, true);
    EXPECT_EQ(Entries(*form->fEnclosures)[0], "a.pdf");
    EXPECT_TRUE(form->fEnclosureOpen->IsEnabled());
    Choose(*form->fRecipients, 2);
    EXPECT_EQ(Entries(*form->fEnclosures)[0], "b.pdf");
    Close();

    // Not paired: every attachment goes to every recipient.
    form = Open({"x@exemple.org", "y@exemple.org"}, {a, b}, false);
    Choose(*form->fRecipients, 2);
    EXPECT_EQ(Entries(*form->fEnclosures), (std::vector<std::string>{"a.pdf", "b.pdf", "", "Ajouter une pièce jointe…"}));
}

TEST_F(SendMail, AnAttachmentSharedByAllIsDeletedForAll) {
    const FSSpec shared = File("conditions.pdf"), own = File("facture.pdf");
    VUVSendMailDialog* form = Open({"x@exemple.org", "y@exemple.org"});
    auto add = [&](const FSSpec& file, bool all) {
        ui.chooseFileAnswers.push_back(file);
        ui.yesNoAnswers.push_back(all);
        Choose(*form->fEnclosures, form->fEnclosures->GetNbOfItems());
    };
    add(shared, true);
    Choose(*form->fRecipients, 2);
    add(own, false);
    EXPECT_EQ(Entries(*form->fEnclosures)[0], "conditions.pdf");
    EXPECT_EQ(Entries(*form->fEnclosures)[1], "facture.pdf");
    Choose(*form->fRecipients, 1);
    EXPECT_EQ(Entries(*form->fEnclosures), (std::vector<std::string>{"conditions.pdf", "", "Ajouter une pièce jointe…"}));
    // A cancelled file dialog adds nothing.
    ui.chooseFileAnswers.push_back(std::nullopt);
    Choose(*form->fEnclosures, form->fEnclosures->GetNbOfItems());
    EXPECT_EQ(form->GetData().enclosures.size(), 2u);

    // Deleted while the second recipient is current: gone for both.
    Choose(*form->fRecipients, 2);
    Choose(*form->fEnclosures, 1);
    ui.yesNoAnswers.push_back(true);
    form->fEnclosureDelete->HandleClick();
    EXPECT_EQ(Asked(PlatformRequestKind::YesNo).back(), "Supprimer la pièce jointe conditions.pdf ?");
    EXPECT_EQ(Entries(*form->fEnclosures)[0], "facture.pdf");
    Choose(*form->fRecipients, 1);
    EXPECT_EQ(Entries(*form->fEnclosures)[0], "Aucune pièce jointe");
    EXPECT_FALSE(form->fEnclosureDelete->IsEnabled());

    form->fSubject->SetText(CPString("Factures"), 255, false);
    form->DoCommand(kCPFormOKCommand);
    ASSERT_EQ(sent.calls, 1);
    EXPECT_EQ(sent.enclosures, (std::vector<std::pair<uint32_t, std::string>>{{2, "facture.pdf"}}));
}

TEST_F(SendMail, AVariableGoesWhereTheFocusWas) {
    TwoVariables variables;
    VUVSendMailDialog* form = Open({"x@exemple.org"}, {}, false, &variables);
    ASSERT_NE(form->fVariables, nullptr);
    EXPECT_EQ(Entries(*form->fVariables),
              (std::vector<std::string>{"Choisissez la variable à insérer...", "", "<NOM> : Nom du tiers", "<MONTANT>"}));
    // The subject has the focus at first; the sender's field takes nothing.
    EXPECT_TRUE(form->fVariables->IsEnabled());
    form->GetForm()->HandleItemEvent(form->GetForm(), form->fSender, kCPFormBecameKeyResponder);
    Choose(*form->fVariables, 4);
    EXPECT_EQ(Field(*form->fSubject), "<MONTANT>");
    EXPECT_EQ(Field(*form->fSender), "moi@exemple.org");

    form->fBody->SetText(CPString("Bonjour "), -1, false);
    form->fBody->SelectText(8, 8);
    form->GetForm()->HandleItemEvent(form->GetForm(), form->fBody, kCPFormBecameKeyResponder);
    EXPECT_TRUE(form->fVariables->IsEnabled());
    Choose(*form->fVariables, 3);
    EXPECT_EQ(BodyOf(*form), "Bonjour <NOM>");
    EXPECT_EQ(form->fVariables->GetValue(), 1);
    Choose(*form->fVariables, 1); // the prompt and the separator insert nothing
    Choose(*form->fVariables, 2);
    EXPECT_EQ(BodyOf(*form), "Bonjour <NOM>");
    EXPECT_EQ(Field(*form->fSubject), "<MONTANT>");
}

TEST_F(SendMail, ModelsAreSavedAndReadBackByteForByte) {
    VUVSendMailDialog* form = Open({"x@exemple.org"});
    EXPECT_EQ(Entries(*form->fModels), (std::vector<std::string>{"Aucun modèle"}));
    EXPECT_FALSE(form->fModelDelete->IsEnabled());
    EXPECT_FALSE(form->fModelAdd->IsEnabled()) << "no subject, no text";

    const std::string body = Mac("Bonjour <NOM>,\rvotre règlement de <MONTANT> € est parti.\r\r\tMerci.\n");
    form->fSubject->SetText(PStr(Mac("Règlement")).data, 255, false);
    Handle h = PlatformNewHandle(body.size());
    std::memcpy(*h, body.data(), body.size());
    form->fBody->SetText(h, -1, false);
    PlatformDisposeHandle(h);
    form->GetForm()->HandleItemEvent(form->GetForm(), form->fBody, kCPFormTextChanged);
    EXPECT_TRUE(form->fModelAdd->IsEnabled());
    ui.textAnswers.push_back(std::string("Avis.XML"));
    form->fModelAdd->HandleClick();
    EXPECT_EQ(Asked(PlatformRequestKind::AskText).back(), "Veuillez indiquer un nom pour ce modèle :");
    std::ifstream saved(models.path + "/Avis.XML");
    ASSERT_TRUE(saved.good()) << "one extension, as typed";
    EXPECT_FALSE(std::ifstream(models.path + "/Avis.XML.xml").good());
    EXPECT_EQ(Entries(*form->fModels), (std::vector<std::string>{"Choisissez un modèle...", "", "Avis"}));
    EXPECT_EQ(form->fModels->GetValue(), 3);
    EXPECT_TRUE(form->fModelDelete->IsEnabled());
    PlatformFInfo info;
    ASSERT_EQ(PlatformGetFInfo(form->GetModelFiles()[0], &info), 0);
    EXPECT_EQ(info.fdType, CPFourCC("XML "));

    // Another text typed, then the model chosen: subject and text come back whole.
    form->fSubject->SetText(CPString("Autre"), 255, false);
    form->fBody->SetText(CPString("autre"), -1, false);
    form->GetForm()->HandleItemEvent(form->GetForm(), form->fBody, kCPFormTextChanged);
    EXPECT_EQ(form->fModels->GetValue(), 1);
    Choose(*form->fModels, 3);
    EXPECT_EQ(BodyOf(*form), body);
    EXPECT_EQ(Field(*form->fSubject), "Règlement");
    EXPECT_EQ(Utf8(form->GetModelName()), "Avis");
    EXPECT_EQ(form->fModels->GetValue(), 3);

    // Deleted after confirmation.
    ui.yesNoAnswers.push_back(true);
    form->fModelDelete->HandleClick();
    EXPECT_EQ(Asked(PlatformRequestKind::YesNo).back(), "Supprimer le modèle Avis ?");
    EXPECT_FALSE(std::ifstream(models.path + "/Avis.XML").good());
    EXPECT_EQ(Entries(*form->fModels), (std::vector<std::string>{"Aucun modèle"}));
}

TEST_F(SendMail, AModelThatCannotBeWrittenIsReportedAndTheFormStays) {
    PlatformPathToSpec(models.path + "/absent", &modelsFolder);
    VUVSendMailDialog* form = Open({"x@exemple.org"});
    form->fSubject->SetText(CPString("Avis"), 255, false);
    form->fBody->SetText(CPString("Texte"), -1, false);
    form->GetForm()->HandleItemEvent(form->GetForm(), form->fBody, kCPFormTextChanged);
    ui.textAnswers.push_back(std::string("Avis"));
    form->fModelAdd->HandleClick();
    EXPECT_EQ(ui.Of(PlatformRequestKind::Alert).size(), 1u) << "the file layer's error";
    EXPECT_FALSE(form->IsClosing());
    EXPECT_EQ(Entries(*form->fModels), (std::vector<std::string>{"Aucun modèle"}));
}

TEST_F(SendMail, AModelWithoutItsElementsChangesNothing) {
    std::ofstream(models.path + "/vide.xml") << "<?xml version=\"1.0\"?><autre><subject>x</subject></autre>";
    std::ofstream(models.path + "/notes.txt") << "pas un modèle";
    VUVSendMailDialog* form = Open({"x@exemple.org"});
    EXPECT_EQ(Entries(*form->fModels), (std::vector<std::string>{"Choisissez un modèle...", "", "vide"}));
    form->fSubject->SetText(CPString("Garde"), 255, false);
    form->SaveData();
    Choose(*form->fModels, 3);
    EXPECT_EQ(Field(*form->fSubject), "Garde");
}

TEST_F(SendMail, SendIsOffWhileTheSubjectIsEmpty) {
    VUVSendMailDialog* form = Open({"x@exemple.org"});
    form->GetForm()->SendInitEvent();
    EXPECT_FALSE(form->fSend->IsEnabled());
    form->fBody->SetText(CPString("Du texte"), -1, false);
    form->GetForm()->HandleItemEvent(form->GetForm(), form->fBody, kCPFormTextChanged);
    EXPECT_FALSE(form->fSend->IsEnabled());
    form->DoCommand(kCPFormOKCommand); // Return on the greyed button
    EXPECT_EQ(sent.calls, 0);
    EXPECT_FALSE(form->IsClosing());
    form->fSubject->SetText(CPString("S"), 255, false);
    form->GetForm()->HandleItemEvent(form->GetForm(), form->fSubject, kCPFormTextChanged);
    EXPECT_TRUE(form->fSend->IsEnabled());
}

TEST_F(SendMail, TheKeyboardFillsAndSendsTheForm) {
    VUVSendMailDialog* form = Open({"x@exemple.org", "y@exemple.org"});
    (void)form;
    PlatformScriptOptions options;
    options.goldenDir = std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/contacts";
    options.outDir = std::string(KAMBRIO_BINARY_DIR) + "/test-output/sendmail";
    PlatformScriptRunner runner(*backend, options);
    std::string error;
    ASSERT_TRUE(runner.Load(R"(
wait 10
assert view "item-23" value="Envoyer disabled"
type "Avis de règlement"
assert view "item-23" value="Envoyer"
snapshot "sendmail-form"
key Tab
key Tab
key Tab
type "Bonjour"
key Return
type "Jean"
click 665,643
)",
                            error))
        << error;
    EXPECT_TRUE(runner.Run([] { PlatformEventPump::Shared().RunMain(); }))
        << (runner.Failures().empty() ? "" : runner.Failures().front());
    dialog = nullptr;
    ASSERT_EQ(sent.calls, 1);
    EXPECT_EQ(sent.subject, "Avis de règlement");
    EXPECT_EQ(sent.recipients.size(), 2u);
    EXPECT_EQ(sent.body, "Bonjour\nJean") << "Return in the message is a line break";
}

TEST_F(SendMail, ReturnInTheSubjectSends) {
    Open({"x@exemple.org"});
    PlatformScriptRunner runner(*backend, {});
    std::string error;
    ASSERT_TRUE(runner.Load("wait 10\nkey Return\ntype \"Avis\"\nkey Return\nwait 2\n", error)) << error;
    EXPECT_TRUE(runner.Run([] { PlatformEventPump::Shared().RunMain(); }))
        << (runner.Failures().empty() ? "" : runner.Failures().front());
    dialog = nullptr;
    ASSERT_EQ(sent.calls, 1) << "the first Return, with no subject, sent nothing";
    EXPECT_EQ(sent.subject, "Avis");
}

TEST_F(SendMail, EscapeSendsNothing) {
    Open({"x@exemple.org"});
    dialog->fSubject->SetText(CPString("Avis"), 255, false);
    PlatformScriptOptions o;
    o.outDir = std::string(KAMBRIO_BINARY_DIR) + "/test-output/sendmail";
    PlatformScriptRunner runner(*backend, o);
    std::string error;
    ASSERT_TRUE(runner.Load("wait 10\nkey Escape\nwait 2\n", error)) << error;
    EXPECT_TRUE(runner.Run([] { PlatformEventPump::Shared().RunMain(); }))
        << (runner.Failures().empty() ? "" : runner.Failures().front());
    dialog = nullptr;
    EXPECT_EQ(sent.calls, 0);
}

// ---- the mail server settings

namespace {

struct Settings {
    int calls = 0;
    std::string server, login, password;
    int32_t port = 0;
    bool authentication = false;
};
Settings* gSetup = nullptr;

void RecordSetup(void*, const unsigned char* server, int32_t port, bool authentication, const unsigned char* login,
                 const unsigned char* password) {
    ++gSetup->calls;
    gSetup->server = Utf8(server);
    gSetup->port = port;
    gSetup->authentication = authentication;
    gSetup->login = Utf8(login);
    gSetup->password = Utf8(password);
}

class SMTPSetup : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        gSetup = &setup;
    }
    void TearDown() override {
        if (dialog && !dialog->IsClosing()) dialog->DoCommand(kCPFormCancelCommand);
        PlatformEventPump::Shared().RunMain();
        gSetup = nullptr;
        HeadlessFixture::TearDown();
    }
    VUVSendMailSetupDialog* Open(const char* server, int32_t port, bool auth) {
        VUVSendMailDialogData data;
        CPStrCopy(CPString(server), data.smtpServer);
        data.port = port;
        data.authentication = auth;
        CPStrCopy(CPString("jean"), data.login);
        CPStrCopy(CPString("s3cr3t"), data.password);
        dialog = new VUVSendMailSetupDialog(supervisor, data, nullptr, &RecordSetup);
        return dialog;
    }
    static void Click(CPFormViewCheckBox& box) {
        box.SetValue(box.GetValue() ? 0 : 1);
        box.HandleValueChanged();
    }
    static void Typed(CPFormView* form, CPFormViewTextField& field, const char* text) {
        field.SetText(CPString(text), 255, false);
        form->HandleItemEvent(form, &field, kCPFormTextChanged);
    }

    Supervisor supervisor;
    Settings setup;
    VUVSendMailSetupDialog* dialog = nullptr;
};

} // namespace

TEST_F(SMTPSetup, TheDefaultPortBoxDrivesThePortField) {
    VUVSendMailSetupDialog* d = Open("smtp.exemple.org", 587, true);
    EXPECT_EQ(d->fDefaultPort->GetValue(), 0);
    EXPECT_TRUE(d->fPort->IsEnabled());
    Click(*d->fDefaultPort);
    EXPECT_EQ(d->fPort->GetLong(), 25);
    EXPECT_FALSE(d->fPort->IsEnabled());
    Click(*d->fDefaultPort);
    EXPECT_EQ(d->fPort->GetLong(), 25);
    EXPECT_TRUE(d->fPort->IsEnabled());

    // OK wants a server and a port above 0.
    EXPECT_TRUE(d->fOK->IsEnabled());
    Typed(d->GetForm(), *d->fServer, "");
    EXPECT_FALSE(d->fOK->IsEnabled());
    Typed(d->GetForm(), *d->fServer, "smtp.exemple.org");
    d->fPort->SetLong(0);
    d->GetForm()->HandleItemEvent(d->GetForm(), d->fPort, kCPFormTextChanged);
    EXPECT_FALSE(d->fOK->IsEnabled());
}

TEST_F(SMTPSetup, WithoutAuthenticationTheLoginIsKeptButGreyed) {
    VUVSendMailSetupDialog* d = Open("smtp.exemple.org", 25, true);
    EXPECT_EQ(d->fDefaultPort->GetValue(), 1);
    EXPECT_FALSE(d->fPort->IsEnabled());
    EXPECT_TRUE(d->fLogin->IsEnabled());
    Click(*d->fAuth);
    EXPECT_FALSE(d->fLogin->IsEnabled());
    EXPECT_FALSE(d->fPassword->IsEnabled());
    EXPECT_FALSE(d->fLoginLabel->IsEnabled());
    EXPECT_EQ(Field(*d->fPassword), "s3cr3t");
    d->DoCommand(kCPFormOKCommand);
    ASSERT_EQ(setup.calls, 1);
    EXPECT_EQ(setup.server, "smtp.exemple.org");
    EXPECT_EQ(setup.port, 25);
    EXPECT_FALSE(setup.authentication);
    EXPECT_EQ(setup.login, "jean");
    EXPECT_EQ(setup.password, "s3cr3t");
    dialog = nullptr;
}

TEST_F(SMTPSetup, ReturnConfirmsAndEscapeCancels) {
    for (const char* key : {"Escape", "Return"}) {
        SCOPED_TRACE(key);
        setup = {};
        Open("smtp.exemple.org", 465, true);
        PlatformScriptOptions options;
        options.goldenDir = std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/contacts";
        options.outDir = std::string(KAMBRIO_BINARY_DIR) + "/test-output/smtpsetup";
        PlatformScriptRunner runner(*backend, options);
        std::string error;
        const std::string picture = std::string(key) == "Return" ? "snapshot \"smtp-setup\"\n" : "";
        ASSERT_TRUE(runner.Load("wait 10\n" + picture + "type \"mail.exemple.org\"\nkey " + key + "\nwait 2\n", error))
            << error;
        EXPECT_TRUE(runner.Run([] { PlatformEventPump::Shared().RunMain(); }))
            << (runner.Failures().empty() ? "" : runner.Failures().front());
        dialog = nullptr;
        if (std::string(key) == "Escape") {
            EXPECT_EQ(setup.calls, 0);
        } else {
            ASSERT_EQ(setup.calls, 1);
            EXPECT_EQ(setup.server, "mail.exemple.org") << "the server text starts selected";
            EXPECT_EQ(setup.port, 465);
        }
    }
}

TEST_F(SMTPSetup, TheFormKeepsTheSettingsAndStoresThemAsPreferences) {
    ScopedPreferences scoped;
    VUVGlobalPreferences prefs;
    gGlobalPrefs = &prefs;
    Supervisor s;
    auto* form = new VUVSendMailDialog(s, CPString("Mail"), VUVSendMailDialogData(), nullptr, nullptr, nullptr,
                                       nullptr);
    VUVSendMailDialog::sSetSMTPSetup(form, CPString("smtp.exemple.org"), 587, true, CPString("jean"),
                                     CPString("s3cr3t"));
    EXPECT_EQ(Utf8(form->GetData().smtpServer), "smtp.exemple.org");
    EXPECT_EQ(form->GetData().port, 587);
    Str255 server = {}, login = {}, password = {};
    int32_t port = 0;
    bool auth = false;
    prefs.GetSMTPPreferences(server, &port, &auth, login, password);
    EXPECT_EQ(Utf8(server), "smtp.exemple.org");
    EXPECT_EQ(port, 587);
    EXPECT_TRUE(auth);
    EXPECT_EQ(Utf8(password), "s3cr3t");
    form->DoCommand(kCPFormCancelCommand);
    PlatformEventPump::Shared().RunMain();
    gGlobalPrefs = nullptr;
}
