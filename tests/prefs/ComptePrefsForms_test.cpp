// An account's settings: the RIB check and its grouped display, the bank details on the
// desktop clipboard, the opening password set, changed and removed through the panel
// and asked (or not) at the next opening, each panel's load, save and defaults with the
// broadcasts that follow, and the six tabs in a dialog (reached from the account's
// settings command) and in the main window.
#include "account/VUV3Compte.h"
#include "account/VUVCompteWindows.h"
#include "account/VUVDocumentHooks.h"
#include "core/CPCoreHooks.h"
#include "core/CPDesktopClipboard.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "platform/kit/PlatformTextEditing.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformPasteboard.h"
#include "platform/wm/PlatformWindow.h"
#include "prefs/VUVComptePrefsForms.h"
#include "prefs/VUVComptePrefsPanes.h"
#include "prefs/VUVComptePrefsTabFormView.h"
#include "records/MontantSet.h"
#include "records/VUVCompteMessages.h"
#include "records/VUVCompteReferenceSets.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "tests/support/ThrownCode.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPFormViewFields.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kClock = 3900000000u; // 2027

std::string Mac(const std::string& utf8) {
    return CPMacRomanFromUTF8(utf8);
}
std::string Utf8(const unsigned char* text) {
    return CPPascalToUTF8(text);
}
std::string FieldText(CPFormViewTextField& field) {
    Str255 text = {};
    field.GetText(text, 255);
    return Utf8(text);
}
std::string StaticText(CPStaticText& text) {
    return text.GetPlatformStaticText()->StringValue();
}
void Type(CPFormViewTextField& field, const std::string& utf8) {
    field.SetText(Pascal(Mac(utf8)), -1, false);
    field.HandleTextChanged(nullptr);
}
void Click(CPFormViewCheckBox& box, bool on) {
    box.SetValue(on ? 1 : 0);
    box.HandleValueChanged();
}

// The account's broadcasts, in order.
struct Heard : CPListener {
    std::vector<uint32_t> codes;
    void ListenTo(CPBroadcaster*, uint32_t cls, uint32_t code, void*) override {
        if (cls == kVUVCompteMessage) codes.push_back(code);
    }
};

template <class Form> Form* PanelOf(CPFormViewSubForm* panel) {
    auto* form = dynamic_cast<Form*>(panel->GetSubForm());
    EXPECT_NE(form, nullptr);
    return form;
}

class ComptePrefs : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(kClock);
        PlatformSetUI(&ui);
        savedWindows = gDocumentHooks.compte;
        VUVInstallComptePrefs();
        spec = dir.Spec(kName);
        compte = std::make_unique<VUV3Compte>(spec);
        compte->ICompte(true, false, true);
        compte->AddListener(&heard, true);
    }
    void TearDown() override {
        Close();
        compte.reset();
        // The account windows as the tests that run after these expect them.
        gDocumentHooks.compte = savedWindows;
        PlatformSetUI(nullptr);
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }
    // Closes the account file and opens it again, as the user would.
    void Reopen() {
        Close();
        compte.reset();
        compte = std::make_unique<VUV3Compte>(spec);
        compte->ICompte(false, true, true);
        compte->AddListener(&heard, true);
    }
    VUVComptePrefsTabFormDialog* OpenDialog() {
        dialog = new VUVComptePrefsTabFormDialog(*compte, &pane, nullptr);
        heard.codes.clear();
        return dialog;
    }
    VUVPrefsTabsFormView& Tabs() { return *dialog->GetForm(); }
    template <class Form> Form& Panel(short panel) { return *PanelOf<Form>(Tabs().GetPanel(panel)); }
    VUVComptePrefsCompteFormView& ComptePanel() { return Panel<VUVComptePrefsCompteFormView>(1); }
    bool Enabled(uint32_t command) {
        bool on = false, checked = false;
        dialog->GetCommandState(command, &on, &checked);
        return on;
    }
    void Command(uint32_t command) {
        dialog->DoCommand(command);
        if (dialog->IsClosing()) {
            dialog = nullptr;
            PlatformEventPump::Shared().RunMain();
        }
    }
    void Close() {
        if (dialog && !dialog->IsClosing()) dialog->DoCommand(kCPFormCancelCommand);
        dialog = nullptr;
        PlatformEventPump::Shared().RunMain();
    }
    std::vector<std::pair<short, short>> Asked(PlatformRequestKind kind) {
        std::vector<std::pair<short, short>> asked;
        for (const auto& r : ui.Of(kind))
            asked.emplace_back(r.message.listId, r.message.index);
        return asked;
    }

    static constexpr const char* kName = "Compte courant";
    MemoryUserPreferences group;
    TempFolder dir;
    FSSpec spec;
    PlatformScriptedInteraction ui;
    std::unique_ptr<VUV3Compte> compte;
    Heard heard;
    VUVComptePrefsTabFormDialog* dialog = nullptr;
    short pane = 0;
    VUVCompteWindows savedWindows;
};

} // namespace

// ---------------------------------------------------------------- RIB

// Status and grouped display, from the helpers and as the panel shows them while the
// user types.
TEST_F(ComptePrefs, RIBStatusAndGroupedNumber) {
    struct Case {
        const char* what;
        const char* parts[4];
        const char* status;
        const char* grouped;
    } cases[] = {
        {"right key",
         {"12345", "67890", "12345678901", "04"},
         "RIB correct !",
         "1234 5678 9012 3456 7890 104"},
        {"wrong key",
         {"12345", "67890", "12345678901", "05"},
         "RIB incorrect !",
         "1234 5678 9012 3456 7890 105"},
        {"short", {"1234", "", "", ""}, "RIB incorrect !", "1234"},
        {"five characters", {"12345", "", "", ""}, "RIB incorrect !", "1234 5"},
        {"letters in the account number",
         {"20041", "01005", "0500013M026", "06"},
         "RIB correct !",
         "2004 1010 0505 0001 3M02 606"},
        {"letters and a wrong key",
         {"30002", "00550", "0000157845Z", "03"},
         "RIB incorrect !",
         "3000 2005 5000 0015 7845 Z03"},
        {"all empty", {"", "", "", ""}, "", ""},
    };
    OpenDialog();
    auto& panel = ComptePanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string joined;
        for (const char* part : c.parts)
            joined += part;
        EXPECT_EQ(VUVComptePrefsCompteFormView::sGroupRIB(joined), c.grouped);
        EXPECT_EQ(VUVComptePrefsCompteFormView::sRIBStatus(Pascal(c.parts[0]), Pascal(c.parts[1]),
                                                           Pascal(c.parts[2]), Pascal(c.parts[3])),
                  c.status);
        for (int n = 0; n < 4; ++n)
            Type(*panel.GetBankField(n), c.parts[n]);
        EXPECT_EQ(StaticText(*panel.GetRIBStatus()), c.status);
        EXPECT_EQ(StaticText(*panel.GetGrouped()), c.grouped);
    }
    // A wrong key does not stop the settings from being saved.
    for (int n = 0; n < 4; ++n)
        Type(*panel.GetBankField(n), cases[1].parts[n]);
    EXPECT_TRUE(Enabled(kCPFormOKCommand));
}

// Both copy buttons put UTF-8 text with line feeds on the desktop's clipboard.
TEST_F(ComptePrefs, CopyButtonsPutTheBankDetailsOnTheClipboard) {
    PlatformPasteboard& board = PlatformPasteboard::Named("prefs-test");
    CPDesktopClipboard desktop(board);
    gCoreHooks.clipboard = &desktop;
    OpenDialog();
    auto& panel = ComptePanel();
    const char* parts[6] = {"20041", "01005", "0500013M026", "06", "FR76", "PSSTFRPPXXX"};
    for (int n = 0; n < 6; ++n)
        Type(*panel.GetBankField(n), parts[n]);
    panel.GetCopyButton()->HandleClick();
    EXPECT_EQ(board.String(), std::optional<std::string>("RIB : 20041 01005 0500013M026 06\n"
                                                         "IBAN : FR76 2004 1010 0505 0001 3M02 606\n"
                                                         "BIC : PSSTFRPPXXX"));

    auto& bank = Panel<VUVComptePrefsBanqueFormView>(2);
    Type(*bank.GetField(0), "Banque Générale");
    Type(*bank.GetField(2), "75001");
    Type(*bank.GetField(3), "Paris");
    bank.GetCopyButton()->HandleClick();
    // An empty address: two line ends in a row.
    EXPECT_EQ(board.String(), std::optional<std::string>("Banque Générale\n\n75001 Paris"));
    gCoreHooks.clipboard = nullptr;
}

// ---------------------------------------------------------------- password

// Through the panel and OK: set, changed with "Mot de passe...", removed; the account
// reopened asks for the password only while one is set.
TEST_F(ComptePrefs, PasswordSetChangedAndRemoved) {
    auto answers = [&](std::vector<std::optional<std::string>> a) {
        ui.requests.clear();
        ui.passwordAnswers.clear();
        for (auto& s : a)
            ui.passwordAnswers.push_back(s ? std::optional(Mac(*s)) : std::nullopt);
    };
    auto opensWith = [&](std::vector<std::optional<std::string>> a) {
        answers(a);
        Reopen();
        EXPECT_TRUE(ui.passwordAnswers.empty());
        return ui.Of(PlatformRequestKind::Password).size();
    };

    // Set: the box asks twice; OK writes it.
    OpenDialog();
    answers({"Secret", "SECRET"});
    Click(*ComptePanel().GetHasPassword(), true);
    EXPECT_EQ(Asked(PlatformRequestKind::Password),
              (std::vector<std::pair<short, short>>{{378, 5}, {378, 6}}));
    EXPECT_EQ(Asked(PlatformRequestKind::Alert), (std::vector<std::pair<short, short>>{{378, 8}}));
    EXPECT_TRUE(ComptePanel().GetPasswordButton()->IsEnabled());
    Command(kCPFormOKCommand);
    EXPECT_EQ(opensWith({"Secret"}), 1u);
    Str255 stored = {};
    ASSERT_TRUE(compte->GetPassword(stored));
    EXPECT_EQ(Utf8(stored), "Secret");

    // Changed through the button only: no item changed, yet the panel saves it.
    OpenDialog();
    EXPECT_EQ(ComptePanel().GetHasPassword()->GetValue(), 1);
    answers({"Neuf", "neuf"});
    ComptePanel().GetPasswordButton()->HandleClick();
    EXPECT_TRUE(Enabled(kCPFormOKCommand));
    Command(kCPFormOKCommand);
    EXPECT_EQ(opensWith({"Secret", "Neuf"}), 2u);

    // A wrong current password keeps the box on and the password.
    OpenDialog();
    answers({"faux"});
    Click(*ComptePanel().GetHasPassword(), false);
    EXPECT_EQ(ComptePanel().GetHasPassword()->GetValue(), 1);
    EXPECT_EQ(Asked(PlatformRequestKind::Alert), (std::vector<std::pair<short, short>>{{378, 3}}));
    // Cancelling the first prompt of a new password leaves it as it was.
    answers({std::nullopt});
    ComptePanel().GetPasswordButton()->HandleClick();
    EXPECT_TRUE(ComptePanel().PasswordIs(Pascal("Neuf")));
    // The right one removes it at OK.
    answers({"NEUF"});
    Click(*ComptePanel().GetHasPassword(), false);
    EXPECT_EQ(Asked(PlatformRequestKind::Alert), (std::vector<std::pair<short, short>>{{378, 9}}));
    EXPECT_FALSE(ComptePanel().GetPasswordButton()->IsEnabled());
    Command(kCPFormOKCommand);
    EXPECT_EQ(opensWith({}), 0u);
    EXPECT_FALSE(compte->GetPassword(stored));
}

TEST_F(ComptePrefs, PasswordPromptsThatChangeNothing) {
    struct Case {
        const char* what;
        std::vector<std::optional<std::string>> answers;
        std::vector<std::pair<short, short>> alerts;
    } cases[] = {
        {"first prompt cancelled", {std::nullopt}, {}},
        {"second prompt cancelled", {"un", std::nullopt}, {}},
        {"two different entries", {"un", "deux"}, {{378, 7}}},
        {"both empty", {"", ""}, {{378, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenDialog();
        ui.requests.clear();
        for (auto& a : c.answers)
            ui.passwordAnswers.push_back(a);
        Click(*ComptePanel().GetHasPassword(), true);
        EXPECT_EQ(ComptePanel().GetHasPassword()->GetValue(), 0);
        EXPECT_EQ(Asked(PlatformRequestKind::Alert), c.alerts);
        Command(kCPFormCancelCommand);
        Str255 stored = {};
        EXPECT_FALSE(compte->GetPassword(stored));
    }
}

// ---------------------------------------------------------------- the save cycle

// One change in three panels: those three save, in panel order, with their broadcasts;
// the reopened file holds exactly those changes.
TEST_F(ComptePrefs, OKSavesTheChangedPanelsInOrder) {
    VUVCompteBanqueInfos infos;
    CPStrCopy(Pascal("Banque Populaire"), infos.banque);
    CPStrCopy(Pascal("12345"), infos.etablissement);
    compte->SetBanqueInfos(infos);
    VUVUserAddress address0;
    compte->GetUserAddress(&address0);
    VUVCompteEcheancierPrefs echeancier0;
    compte->GetPrefs(echeancier0);

    pane = kVUVComptePrefsIdentityPane;
    OpenDialog();
    EXPECT_EQ(Tabs().GetTab()->GetSelectedTabItem(), 3u);
    EXPECT_FALSE(Enabled(kCPFormOKCommand));
    Type(*ComptePanel().GetBankField(1), "67890");
    Type(*ComptePanel().GetBankField(4), "FR76");
    // A lock date after today is taken as it is.
    ComptePanel().GetLockDate()->SetDate(kClock + 30u * 86400u);
    Type(*Panel<VUVComptePrefsBanqueFormView>(2).GetContact(1)->GetField(2), "01 02 03 04 05");
    Panel<VUVComptePrefsEcheancierFormView>(6).GetAmount(3)->SetNum(2500);
    EXPECT_TRUE(Enabled(kCPFormOKCommand));
    Tabs().GetTab()->SelectTabItem(4);
    Command(kCPFormOKCommand);
    ASSERT_EQ(dialog, nullptr);
    EXPECT_EQ(pane, kVUVComptePrefsListePane);
    // "Compte" first (its bank record last), then "Banque", then the schedule.
    ASSERT_FALSE(heard.codes.empty());
    EXPECT_EQ(heard.codes.back(), uint32_t(kVUVCompteEcheancierChanged));
    std::vector<uint32_t> bank;
    for (uint32_t code : heard.codes)
        if (code == kVUVCompteBanqueChanged || code == kVUVCompteEcheancierChanged) bank.push_back(code);
    EXPECT_EQ(bank, (std::vector<uint32_t>{kVUVCompteBanqueChanged, kVUVCompteBanqueChanged,
                                           kVUVCompteEcheancierChanged}));

    Reopen();
    VUVCompteBanqueInfos after;
    compte->GetBanqueInfos(&after);
    EXPECT_EQ(Text(after.banque), "Banque Populaire");
    EXPECT_EQ(Text(after.etablissement), "12345");
    EXPECT_EQ(Text(after.guichet), "67890");
    EXPECT_EQ(Text(after.contacts[1].Phone), "01 02 03 04 05");
    EXPECT_EQ(Text(after.contacts[0].Phone), "");
    VUVCompteEcheancierPrefs echeancier;
    compte->GetPrefs(echeancier);
    EXPECT_EQ(double(echeancier.seuilSoldePositif), 2500.0);
    EXPECT_EQ(double(echeancier.seuilOpNegatif), double(echeancier0.seuilOpNegatif));
    VUVUserAddress address;
    compte->GetUserAddress(&address);
    EXPECT_EQ(std::memcmp(&address, &address0, sizeof address), 0);
    // The document variables read the new numbers.
    Str255 rib = {};
    compte->GetCompteRIB(rib);
    EXPECT_NE(Utf8(rib).find("12345 67890"), std::string::npos) << Utf8(rib);
    Str255 iban = {};
    compte->GetCompteIBAN(iban);
    EXPECT_EQ(Utf8(iban).substr(0, 14), "FR76 1234 5678") << Utf8(iban);
    EXPECT_EQ(uint32_t(compte->GetLockDate()) / 86400u, (kClock + 30u * 86400u) / 86400u);
}

// "Par défaut" shows new records and writes nothing; Annuler leaves everything.
TEST_F(ComptePrefs, DefaultsThenCancelWriteNothing) {
    compte->SetHasTVA(false);
    VUVCompteBanqueInfos infos;
    CPStrCopy(Pascal("Banque"), infos.banque);
    CPStrCopy(Pascal("12345"), infos.etablissement);
    CPStrCopy(Pascal("Durand"), infos.contacts[2].Name);
    compte->SetBanqueInfos(infos);
    VUVCompteListPrefs list;
    list.printTotaux = 0;
    list.saisieRapide = 0;
    compte->SetPrefs(list);
    VUVCompteEcheancierPrefs sched;
    sched.hasSeuilOpPositif = 0;
    sched.seuilSoldePositif = 99;
    compte->SetPrefs(sched);

    OpenDialog();
    Command(kCPFormDefaultCommand);
    auto& panel = ComptePanel();
    EXPECT_EQ(panel.GetTVA()->GetValue(), 1);
    EXPECT_EQ(panel.GetGenerate()->GetValue(), 1);
    EXPECT_EQ(FieldText(*panel.GetBankField(0)), "");
    EXPECT_EQ(StaticText(*panel.GetRIBStatus()), "");
    auto& bank = Panel<VUVComptePrefsBanqueFormView>(2);
    EXPECT_EQ(FieldText(*bank.GetField(0)), "");
    EXPECT_EQ(FieldText(*bank.GetContact(2)->GetField(0)), "");
    auto& liste = Panel<VUVComptePrefsListeFormView>(4);
    EXPECT_EQ(liste.GetBox(VUVComptePrefsListeFormView::kSaisieRapide)->GetValue(), 1);
    EXPECT_EQ(liste.GetBox(VUVComptePrefsListeFormView::kPrintTotaux)->GetValue(), 0);
    EXPECT_EQ(liste.GetPop(VUVComptePrefsListeFormView::kMois)->GetValue(), kMonthCurrent);
    auto& echeancier = Panel<VUVComptePrefsEcheancierFormView>(6);
    const double shown[4] = {20, 20, 0, 1500};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(echeancier.GetBox(n)->GetValue(), 1) << n;
        EXPECT_EQ(echeancier.GetAmount(n)->GetNum(), shown[n]) << n;
    }
    EXPECT_TRUE(heard.codes.empty());
    Command(kCPFormCancelCommand);
    EXPECT_TRUE(heard.codes.empty());
    EXPECT_FALSE(compte->HasTVA());
    VUVCompteBanqueInfos after;
    compte->GetBanqueInfos(&after);
    EXPECT_EQ(std::memcmp(&after, &infos, sizeof infos), 0);
    VUVCompteEcheancierPrefs schedAfter;
    compte->GetPrefs(schedAfter);
    EXPECT_EQ(double(schedAfter.seuilSoldePositif), 99.0);
}

// ---------------------------------------------------------------- panels

TEST_F(ComptePrefs, ListPanelMonthsRatesAndOpenRegister) {
    auto& tvas = *compte->GetTVAs();
    std::vector<short> ids;
    for (const char* name : {"Normal", "Réduit"}) {
        std::vector<unsigned char> record(tvas.GetDefaultBufferSize());
        tvas.GetDefaultResource(0, record.data());
        const short id = tvas.GetUniqueID();
        tvas.AddResource(id, Pascal(Mac(name)), record.data(), uint32_t(record.size()), nullptr);
        ids.push_back(id);
    }
    struct Case {
        short item;
        int16_t code;
    } months[] = {{1, -3}, {2, -2}, {3, -1}, {4, 1}, {6, 3}, {15, 12}};
    for (const Case& m : months) {
        SCOPED_TRACE(m.item);
        OpenDialog();
        auto& liste = Panel<VUVComptePrefsListeFormView>(4);
        CPPopUpButton* month = liste.GetPop(VUVComptePrefsListeFormView::kMois);
        month->CPPopUpButton::SetValue(m.item);
        EXPECT_EQ(month->GetValue(), m.code);
        liste.GetPop(VUVComptePrefsListeFormView::kTvaDep)->SetValue(ids[0]);
        liste.GetPop(VUVComptePrefsListeFormView::kTvaRec)->SetValue(ids[1]);
        liste.GetPop(VUVComptePrefsListeFormView::kType)->SetValue(2);
        Command(kCPFormOKCommand);
        VUVCompteDefaultValues values;
        compte->GetDefaultValues(&values);
        EXPECT_EQ(int(values.mois), m.code);
        EXPECT_EQ(short(values.tvaDep), ids[0]);
        EXPECT_EQ(short(values.tvaRec), ids[1]);
        EXPECT_EQ(int(values.debCred), int(kMontantCredit));
    }
    // A stored 0 shows as the current month.
    VUVCompteDefaultValues zero;
    zero.mois = 0;
    compte->SetDefaultValues(zero);
    OpenDialog();
    EXPECT_EQ(Panel<VUVComptePrefsListeFormView>(4).GetPop(VUVComptePrefsListeFormView::kMois)->GetValue(),
              kMonthCurrent);
}

TEST_F(ComptePrefs, InternetPanelForcesItsFlagsOnlyWhenChanged) {
    VUVCompteInternetPrefs internet;
    internet.showPrevu = 0;
    internet.deleteAfterDater = 0;
    compte->SetPrefs(internet);
    OpenDialog();
    Panel<VUVComptePrefsEcheancierFormView>(6).GetAmount(0)->SetNum(5);
    Command(kCPFormOKCommand);
    VUVCompteInternetPrefs after;
    compte->GetPrefs(after);
    EXPECT_EQ(after.showPrevu, 0);

    OpenDialog();
    auto& web = Panel<VUVComptePrefsInternetFormView>(5);
    Type(*web.GetUrl(), "https://banque.example/" + std::string(300, 'x'));
    Type(*web.GetLogin(), "martin");
    const std::string shown = Mac(FieldText(*web.GetUrl()));
    ASSERT_GT(shown.size(), 250u);
    Command(kCPFormOKCommand);
    compte->GetPrefs(after);
    EXPECT_EQ(after.showPrevu, 1);
    EXPECT_EQ(after.defaultActionPointer, 1);
    EXPECT_EQ(after.deleteAfterDater, 1);
    VUVComptePointagePrefs pointage;
    compte->GetPrefs(pointage);
    EXPECT_EQ(Text(pointage.url), shown.substr(0, 255));
    EXPECT_EQ(Text(pointage.login), "martin");
}

TEST_F(ComptePrefs, NegativeThresholdKeepsOKDisabled) {
    OpenDialog();
    auto& echeancier = Panel<VUVComptePrefsEcheancierFormView>(6);
    struct Case {
        int field;
        double value;
        bool ok;
    } cases[] = {{0, -5, false}, {0, 0, true}, {1, -0.5, false}, {2, -100, true}, {3, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field * 1000 + c.value);
        echeancier.GetAmount(c.field)->SetNum(c.value);
        EXPECT_EQ(Enabled(kCPFormOKCommand), c.ok);
        echeancier.GetAmount(c.field)->SetNum(1);
    }
}

TEST_F(ComptePrefs, IdentityCopiesFromAndToTheGroup) {
    VUVUserAddress groupAddress;
    CPStrCopy(Pascal("Groupe"), groupAddress.lastName);
    CPStrCopy(Pascal("123456789"), groupAddress.siren);
    group.SetUserAddress(groupAddress);
    VUVUserAddress mine;
    CPStrCopy(Pascal("Compte"), mine.lastName);
    CPStrCopy(Pascal("987654321"), mine.siren);
    compte->SetUserAddress(mine);

    // From the group: on screen only.
    OpenDialog();
    auto& identity = Panel<VUVComptePrefsIdentityFormView>(3);
    identity.GetFromGroup()->HandleClick();
    EXPECT_EQ(FieldText(*identity.GetField(0)), "Groupe");
    Command(kCPFormCancelCommand);
    VUVUserAddress stored;
    compte->GetUserAddress(&stored);
    EXPECT_EQ(Text(stored.lastName), "Compte");

    // To the group: both at once, even when the dialog is then cancelled; the company
    // numbers the panel does not show stay as each had them.
    OpenDialog();
    auto& again = Panel<VUVComptePrefsIdentityFormView>(3);
    Type(*again.GetField(0), "Martin");
    Type(*again.GetField(10), std::string(70, 'm'));
    again.GetToGroup()->HandleClick();
    Command(kCPFormCancelCommand);
    compte->GetUserAddress(&stored);
    EXPECT_EQ(Text(stored.lastName), "Martin");
    EXPECT_EQ(stored.email[0], 62);
    EXPECT_EQ(Text(stored.siren), "987654321");
    VUVUserAddress groupAfter;
    group.GetUserAddress(&groupAfter);
    EXPECT_EQ(Text(groupAfter.lastName), "Martin");
    EXPECT_EQ(Text(groupAfter.siren), "123456789");
}

// Texts longer than a field holds are cut to it; an unknown currency stays unwritten.
TEST_F(ComptePrefs, TextsAreCutAndAnUnknownCurrencyIsKept) {
    const uint32_t unknown = CPFourCC("ZZZ ");
    compte->SetCompteDevise(unknown);
    OpenDialog();
    auto& panel = ComptePanel();
    Type(*panel.GetBankField(2), "1234567890123456");
    Type(*panel.GetEmetteur(), "12345678");
    Type(*Panel<VUVComptePrefsBanqueFormView>(2).GetField(4), std::string(120, 'h'));
    Command(kCPFormOKCommand);
    VUVCompteBanqueInfos infos;
    compte->GetBanqueInfos(&infos);
    EXPECT_EQ(Text(infos.numeroCompte), "12345678901");
    EXPECT_EQ(Text(infos.noEmetteur), "123456");
    EXPECT_EQ(infos.horaires[0], 100);
    EXPECT_EQ(compte->GetCompteDevise(), unknown);
}

// ---------------------------------------------------------------- tabs

TEST_F(ComptePrefs, PaneIdsNameThePanels) {
    OpenDialog();
    VUVPrefsTabsFormView& tabs = Tabs();
    EXPECT_EQ(tabs.GetPaneID(), kVUVComptePrefsComptePane);
    struct Case {
        short set;
        short panel;
        short read;
    } cases[] = {{13, 4, 13}, {7, 4, 13},  {0, 4, 13},  {1, 3, 1},
                 {3, 2, 3},   {14, 5, 14}, {18, 6, 18}, {2, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        tabs.SetPaneID(c.set);
        EXPECT_EQ(tabs.GetTab()->GetSelectedTabItem(), uint32_t(c.panel));
        EXPECT_EQ(tabs.GetPaneID(), c.read);
    }
    // Annuler after turning to "Liste" keeps the stored pane.
    tabs.GetTab()->SelectTabItem(4);
    Command(kCPFormCancelCommand);
    EXPECT_EQ(pane, 0);
}

// The account's settings command opens the dialog on the account's remembered pane.
TEST_F(ComptePrefs, TheSettingsCommandOpensTheDialog) {
    compte->SetDefaultPrefsPane(kVUVComptePrefsEcheancierPane);
    EXPECT_TRUE(compte->DoCommand(1113));
    CPWindow* window = CPWindow::ModalWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetCocoaWindow()->Title(), "Préférences de Compte courant");
    dialog = dynamic_cast<VUVComptePrefsTabFormDialog*>(window->GetWindowOwner());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Tabs().GetTab()->GetSelectedTabItem(), 6u);
    Panel<VUVComptePrefsEcheancierFormView>(6).GetBox(0)->SetValue(0);
    Tabs().GetTab()->SelectTabItem(2);
    Command(kCPFormOKCommand);
    EXPECT_EQ(compte->GetDefaultPrefsPane(), kVUVComptePrefsBanquePane);
    // Without the window floors nothing opens.
    gDocumentHooks.compte = {};
    EXPECT_FALSE(compte->EditParametres());
}

TEST_F(ComptePrefs, TheWindowFormFollowsItsPanels) {
    auto* host = new CPWindow(nullptr, kCPDocumentWindow, PStr("Kambrio"), 1, nullptr);
    auto* form = new VUVComptePrefsTabForWindowFormView(*compte, host, nullptr, 1, 0, 0, -1, -1, 14, nullptr);
    form->AdjustSize(true);
    form->BeginEdition();
    auto edge = [](CPPane* p, bool top) {
        Rect r{};
        p->GetPosition(&r);
        return top ? r.top : r.bottom;
    };
    short saveTop = edge(form->GetSave(), true);
    for (short panel : {short(4), short(6), short(1)}) {
        SCOPED_TRACE(panel);
        const short tabBottom = edge(form->GetTab(), false);
        form->GetTab()->SelectTabItem(uint32_t(panel));
        const short growth = short(edge(form->GetTab(), false) - tabBottom);
        EXPECT_EQ(edge(form->GetSave(), true) - saveTop, growth);
        EXPECT_EQ(edge(form->GetDefault(), true), edge(form->GetSave(), true));
        saveTop = edge(form->GetSave(), true);
    }
    // "Enregistrer" is enabled by a change, saves and keeps editing.
    bool on = true, checked = false;
    ASSERT_TRUE(form->GetCommandState(kCPFormApplyCommand, &on, &checked));
    EXPECT_FALSE(on);
    PanelOf<VUVComptePrefsCompteFormView>(form->GetPanel(1))->GetReport(2)->SetNum(125.5);
    form->GetCommandState(kCPFormApplyCommand, &on, &checked);
    EXPECT_TRUE(on);
    form->DoCommand(kCPFormApplyCommand);
    MontantSet reports;
    compte->GetReportValues(&reports);
    EXPECT_EQ(reports.pointe, 125.5);
    EXPECT_FALSE(form->IsChanged());
    form->DetachFromParent();
    delete form;
    delete host;
}

// The stacked form the new-account assistant embeds: six boxes, the contacts in boxes.
TEST_F(ComptePrefs, TheFlatFormStacksTheSixPanels) {
    auto* host = new CPWindow(nullptr, kCPDocumentWindow, PStr("Kambrio"), 1, nullptr);
    CPFormView* flat = VUVMakeComptePrefsFlatForm(*compte, host, nullptr, 1, 0, 0, -1, -1, 14, nullptr);
    auto* stacked = dynamic_cast<VUVComptePrefsFlatFormView*>(flat);
    ASSERT_NE(stacked, nullptr);
    short previousBottom = 0;
    for (short n = 1; n <= kVUVComptePrefsPanels; ++n) {
        SCOPED_TRACE(n);
        Rect r{};
        stacked->GetBox(n)->GetPosition(&r);
        EXPECT_GT(r.top, previousBottom);
        previousBottom = r.bottom;
    }
    auto* bankItem = dynamic_cast<CPFormViewSubForm*>(stacked->GetBox(2)->GetNthItem(1));
    ASSERT_NE(bankItem, nullptr);
    auto* bank = dynamic_cast<VUVComptePrefsBanqueFlatFormView*>(bankItem->GetSubForm());
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->GetContactsTab(), nullptr);
    flat->BeginEdition();
    Type(*bank->GetField(0), "Crédit Municipal");
    flat->DoOK();
    VUVCompteBanqueInfos infos;
    compte->GetBanqueInfos(&infos);
    EXPECT_EQ(Utf8(infos.banque), "Crédit Municipal");
    flat->DetachFromParent();
    delete flat;
    delete host;
}

// Every panel of the dialog as the user sees it.
TEST_F(ComptePrefs, PanelsLookRight) {
    VUVCompteBanqueInfos infos;
    CPStrCopy(Pascal("Banque Populaire"), infos.banque);
    CPStrCopy(Pascal("12345"), infos.etablissement);
    CPStrCopy(Pascal("67890"), infos.guichet);
    CPStrCopy(Pascal("12345678901"), infos.numeroCompte);
    CPStrCopy(Pascal("04"), infos.cleRIB);
    CPStrCopy(Pascal("FR76"), infos.prefixIBAN);
    CPStrCopy(Pascal("CCBPFRPPXXX"), infos.bic);
    CPStrCopy(Pascal("Durand"), infos.contacts[0].Name);
    compte->SetBanqueInfos(infos);
    VUVUserAddress address;
    CPStrCopy(Pascal("Durand"), address.lastName);
    CPStrCopy(Pascal("Paris"), address.town);
    compte->SetUserAddress(address);
    OpenDialog();
    PlatformWindow* w = dialog->GetWindow()->GetCocoaWindow();
    ASSERT_NE(w, nullptr);
    for (short panel = 1; panel <= kVUVComptePrefsPanels; ++panel) {
        SCOPED_TRACE(panel);
        Tabs().GetTab()->SelectTabItem(uint32_t(panel));
        w->Display();
        std::string message;
        const std::string name = "compte-onglet-" + std::to_string(panel);
        EXPECT_TRUE(PlatformCheckGolden(
            w->Backing(), std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/prefs/" + name + ".png",
            std::string(KAMBRIO_BINARY_DIR) + "/golden-output/prefs/" + name + "-", {}, message))
            << message;
    }
}

// A screen reader names every field by its label, and reads the RIB's status.
TEST_F(ComptePrefs, FieldsAreNamedForScreenReaders) {
    OpenDialog();
    auto name = [](CPTextField* field) { return field->GetPlatformTextField()->AccessibleInfo().name; };
    auto& panel = ComptePanel();
    EXPECT_EQ(name(panel.GetBankField(0)), "Établissement");
    EXPECT_EQ(name(panel.GetBankField(5)), "BIC");
    EXPECT_EQ(name(panel.GetLockDate()), "Date de verrouillage");
    EXPECT_EQ(name(Panel<VUVComptePrefsBanqueFormView>(2).GetContact(0)->GetField(2)), "Téléphone");
    EXPECT_EQ(name(Panel<VUVComptePrefsInternetFormView>(5).GetUrl()), "Site web de votre banque");
    EXPECT_EQ(name(Panel<VUVComptePrefsEcheancierFormView>(6).GetAmount(2)), "Solde réel inférieur à");
}
