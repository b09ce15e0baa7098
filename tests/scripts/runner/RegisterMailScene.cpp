// One account, "Courant", in its register window with the settle command in the menu
// bar, three planned cheque payments (two to third parties with an e-mail address, one
// without third party), and a local mail server that the application's mail settings
// name. Hidden views: "status" lists the account's operations as stored (number,
// label, amount, planned or settled, cheque number), "mails" what the server received (recipient,
// subject, the text's lines as sent).
#include "Scenes.h"

#include "account/VUVCompte.h"
#include "app/VUVGlobalPreferences.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "records/UserCompte.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListView.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/LocalSmtpServer.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/ScopedPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

#include <memory>
#include <string>
#include <vector>

namespace {

std::string Utf8(const unsigned char* p) {
    return CPPascalToUTF8(p);
}

template <size_t N> void SetField(unsigned char (&field)[N], const std::string& utf8) {
    std::string mac;
    PlatformUTF8ToMacRoman(utf8, mac);
    CPSetFieldText(field, N, Pascal(mac));
}

class MailCompteList : public VUVCompteList {
public:
    using VUVCompteList::VUVCompteList;
    uint32_t GetModuleType() override { return CPFourCC("mLis"); }
    bool DoUserImport(const FSSpec&, bool) override { return false; }
};

class MailStatus : public PlatformView {
public:
    explicit MailStatus(MemoryCompte& compte) : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fCompte(compte) {
        SetIdentifier("status");
        SetHidden(true);
    }
    std::string DumpValue() const override {
        std::string text;
        Operation op;
        int32_t id = 0;
        for (bool more = fCompte.GetFirstOperation(op, id); more; more = fCompte.GetNextOperation(op, id)) {
            unsigned char amount[256];
            MacNumToStr(op.montant, amount, 2, false);
            text += (text.empty() ? "" : " | ") + std::to_string(op.header.dataID) + " " + Utf8(op.libelle) + " " +
                    Utf8(amount) + (op.status == kOpPrevu ? " prévu" : " réglé");
            if (op.noCheque[0]) text += " n°" + Utf8(op.noCheque);
        }
        return text;
    }

private:
    MemoryCompte& fCompte;
};

class MailsReceived : public PlatformView {
public:
    explicit MailsReceived(LocalSmtpServer& server) : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fServer(server) {
        SetIdentifier("mails");
        SetHidden(true);
    }
    std::string DumpValue() const override {
        std::string text = "reçus=" + std::to_string(fServer.Messages().size());
        for (const auto& m : fServer.Messages()) {
            text += " | " + m.mailFrom + " > ";
            for (const auto& to : m.rcptTo) text += to;
            // The subject header, then the text's lines after the blank line.
            const size_t subject = m.data.find("Subject: ");
            if (subject != std::string::npos)
                text += " : " + m.data.substr(subject + 9, m.data.find("\r\n", subject) - subject - 9);
            const size_t body = m.data.find("\r\n\r\n");
            if (body != std::string::npos) {
                std::string rest = m.data.substr(body + 4);
                while (rest.size() >= 2 && rest.compare(rest.size() - 2, 2, "\r\n") == 0) rest.resize(rest.size() - 2);
                for (size_t at; (at = rest.find("\r\n")) != std::string::npos;) rest.replace(at, 2, " / ");
                text += " : " + rest;
            }
        }
        return text;
    }

private:
    LocalSmtpServer& fServer;
};

struct RegisterMailScene : ScriptScene {
    RegisterMailScene() {
        gGlobalPrefs = &globals;
        globals.SetSMTPPreferences(CPString("127.0.0.1"), server.Port(), false, CPString(""), CPString(""));
        folder.Write("Courant", "Courant");
        PlatformFInfo info;
        info.fdType = CPFourCC("CPT3");
        PlatformSetFInfo(folder.Spec("Courant"), info);
        compte = std::make_unique<MemoryCompte>("Courant", folder.path.c_str());
        compte->Open();
        Chequier book;
        book.first = 3000000;
        book.number = 25;
        compte->GetChequiers()->AddResource(1, Pascal("Carnet"), &book, sizeof book, nullptr);
        Mode cheque;
        cheque.chequierID = 1;
        compte->GetModes()->AddResource(1, PStr("Ch\x8Fque").data, &cheque, sizeof cheque, nullptr);
        const short dupont = Tiers("Dupont SA", "Jean", "Dupont", "jean@exemple.org");
        const short durand = Tiers("Durand", "", "Durand", "durand@exemple.org");
        Add("Loyer", 2, -850, dupont, "F12");
        Add("Travaux", 3, -1234.5, durand, "F13");
        Add("Eau", 4, -42, 0, "");

        CPMenuBar bar;
        const int32_t edit = bar.AddMenu(PStr("\x83" "dition").data, 1301);
        bar.AddMenuItem(edit, PStr("Annuler").data, 11, 'Z');
        const int32_t ops = bar.AddMenu(PStr("Op\x8Erations").data, 1302);
        bar.AddMenuItem(ops, PStr("R\x8Egler\xC9").data, 3016, 0);
        PlatformMenuBar::Shared().Install();

        auto* list = new MailCompteList(*compte); // the account deletes it
        list->ICompteList(nullptr);
        list->ShowGroups(false);
        list->GetWindow()->SetPosition(Rect{60, 20, 400, 1000});
        status = std::make_unique<MailStatus>(*compte);
        mails = std::make_unique<MailsReceived>(server);
        list->GetListView()->GetCocoaView()->AddSubview(status.get());
        list->GetListView()->GetCocoaView()->AddSubview(mails.get());
    }
    ~RegisterMailScene() override {
        status.reset();
        mails.reset();
        compte.reset(); // its register with it
        PlatformMenuBar::Shared().Reset();
        gGlobalPrefs = nullptr;
    }

    short Tiers(const char* name, const std::string& prenom, const std::string& nom, const std::string& email) {
        CPResourceSet& set = *compte->GetTiers();
        std::vector<char> data(set.GetDefaultBufferSize(), 0);
        const short id = set.GetUniqueID();
        set.GetDefaultResource(id, data.data());
        UserTiers tiers;
        std::memcpy(&tiers, data.data(), sizeof tiers);
        SetField(tiers.prenom, prenom);
        SetField(tiers.nom, nom);
        SetField(tiers.email, email);
        set.AddResource(id, Pascal(name), &tiers, sizeof tiers, nullptr);
        return id;
    }
    void Add(const char* label, int day, double amount, short tiers, const char* piece) {
        Operation op;
        op.date = CPGetDate(uint16_t(day), 3, 2026) + 12 * 3600;
        op.mois = 3;
        op.status = kOpPrevu;
        op.mode = 1;
        op.tiers = tiers;
        SetField(op.libelle, label);
        SetField(op.noPiece, piece);
        op.montant = amount;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
    }

    ScopedPreferences preferences; // the user's own are never touched
    VUVGlobalPreferences globals;
    LocalSmtpServer server;
    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<MemoryCompte> compte;
    std::unique_ptr<MailStatus> status;
    std::unique_ptr<MailsReceived> mails;
};

SceneRegistration sRegisterMail("registre-mails", [] { return std::make_unique<RegisterMailScene>(); });

} // namespace
