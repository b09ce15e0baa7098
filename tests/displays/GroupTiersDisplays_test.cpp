// The group's third parties in the main window: each kind's list under its bar (and every
// third party under the parameters), its strip, the hint below; the one third party
// selected over its operations (matched by name in the accounts ticked for the third
// parties), a partner's current account by date; several or none selected bring the hint
// back; a kept selection naming lines gone restores what exists; the go-to commands.
#include "script/CPScriptHooks.h"
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "account/VUVDetailFilter.h"
#include "business/VUVUserFactures.h"
#include "business/VUVUserTiersDetailFilters.h"
#include "core/CPDates.h"
#include "core/CPString.h"
#include "core/CPQuestions.h"
#include "core/CocoaStrings.h"
#include "contacts/VUVSendMailDialog.h"
#include "script/mail/CPMailSender.h"
#include "tests/support/TempFolder.h"
#include "displays/group/VUVMainWindowGroupeCalculTVADisplay.h"
#include "displays/group/VUVMainWindowGroupeFacturesDisplays.h"
#include "displays/group/VUVMainWindowGroupeReportDisplays.h"
#include "displays/group/VUVMainWindowGroupeTableauDeBordDisplay.h"
#include "displays/group/VUVMainWindowGroupeTiersDisplays.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "platform/MacRoman.h"
#include "platform/event/PlatformEvent.h"
#include "platform/kit/PlatformControl.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "records/Facture.h"
#include "records/UserCompte.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPMenuBar.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

uint32_t Day(int d, int m, int y) { return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + 12 * 3600; }

struct Pascal {
    explicit Pascal(const char* utf8) { stringToPString(utf8, p); }
    unsigned char p[256] = {};
};

void Walk(PlatformView* view, std::vector<PlatformView*>& out) {
    if (!view) return;
    out.push_back(view);
    for (PlatformView* sub : view->Subviews()) Walk(sub, out);
}

// The group's ids; each account numbers its own copies apart (id + 10).
enum : short { kDurand = 1, kMartin = 2, kBois = 3, kAlice = 4, kPaul = 5 };

class GroupTiersDisplays : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        VUVUserCompteServices* made = nullptr;
        ASSERT_TRUE(app->CreateCompte(dir.Spec("Courant"), &made));
        compte = dynamic_cast<VUVCompte*>(made);
        ASSERT_NE(compte, nullptr);
        Tiers(kDurand, "Durand", kTiersClient, "durand@exemple.org");
        Tiers(kMartin, "Martin", kTiersClient, "martin@exemple.org");
        Tiers(kBois, "Bois SA", kTiersFournisseur);
        Tiers(kAlice, "Alice", kTiersAssocie);
        Tiers(kPaul, "Paul", kTiersSalarie, "  ");
        const short position = Group().AddCompte(dir.Spec("Courant"));
        ASSERT_GE(position, 1);
        Group().CheckModule(position, kVUVModuleTiers, true);
        Add(Day(9, 4, 2026), 800, kDurand);
        Add(Day(5, 3, 2026), 1200, kDurand);
        Add(Day(12, 4, 2026), 450, kMartin);
        Add(Day(2, 6, 2026), -700, kBois);
        Add(Day(20, 5, 2026), -300, kAlice);
        Add(Day(1, 2, 2026), 5000, kAlice);
        Add(Day(3, 2, 2026), 90, 0);
    }
    void TearDown() override {
        window.reset();
        HeadlessContainerFixture::TearDown();
    }
    void Tiers(short id, const char* name, TypeOfTiers type, const char* email = "") {
        UserTiers record;
        record.type = type;
        CPSetFieldText(record.email, sizeof record.email, Pascal(email).p);
        Pascal n(name);
        Group().GetTiers()->AddResource(id, n.p, &record, sizeof record, nullptr);
        compte->GetTiers()->AddResource(short(id + 10), n.p, &record, sizeof record, nullptr);
    }
    void Add(uint32_t date, double amount, short tiers) {
        Operation op;
        op.date = date;
        op.mois = CPGetMonth(date);
        CPStrCopy(Pascal("Opération").p, op.libelle);
        op.montant = amount;
        op.status = kOpEngage;
        op.tiers = tiers ? short(tiers + 10) : short(0);
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
    }
    VUVMainWindow& Open() {
        window = std::make_unique<VUVMainWindow>(*app, *app);
        window->SetContext();
        return *window;
    }
    VUVUserPreferences& Group() { return *VUVGetUserPreferences(); }
    // The main window's next idle tick: a display asked for shows.
    void Idle() { PlatformEventPump::Shared().AdvanceTo(backend->Ticks() + 12, PlatformRunLoopMode::Default); }
    template <class D> D* Shown() { return window ? dynamic_cast<D*>(window->GetDisplay()) : nullptr; }
    VUVUserListeTiers* Liste() { return dynamic_cast<VUVUserListeTiers*>(window->GetDisplay()); }
    // Lines as the list shows them, by record id.
    std::vector<short> Records(VUVUserListeTiers& liste) {
        std::vector<short> ids;
        for (unsigned long p = 1; p <= liste.GetNbOfShownLines(); ++p)
            ids.push_back(short(liste.DataIndexToDataRef(liste.ListToDataIndex(p))));
        return ids;
    }
    short LineOf(VUVUserListeTiers& liste, short id) {
        const std::vector<short> ids = Records(liste);
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id) return short(i);
        ADD_FAILURE() << "no line for " << id;
        return 0;
    }

    VUVCompte* compte = nullptr;
    std::unique_ptr<VUVMainWindow> window;
};

// Each display: its bar (none for every third party), the third parties of its kind,
// the strip's buttons, the list's name, the hint below and the divider a third down;
// the e-mail and statement buttons disabled.
TEST_F(GroupTiersDisplays, EachListShowsItsKindOverTheHint) {
    const struct {
        short id, bar;
        std::vector<short> records;
        std::vector<std::string> extra; // buttons after sort
        const char* add;
        const char* remove;
        const char* edit;
        const char* name;
    } cases[] = {
        {3030, 3030, {kDurand, kMartin}, {"Envoyer un email", "Extrait de compte"}, "Ajouter un nouveau client",
         "Supprimer un client", "Modifier un client", "Clients du groupe "},
        {3041, 3040, {kBois}, {"Envoyer un email", "Extrait de compte"}, "Ajouter un nouveau fournisseur",
         "Supprimer un fournisseur", "Modifier un fournisseur", "Fournisseurs du groupe "},
        {3054, 3053, {kPaul}, {"Envoyer un email"}, "Ajouter un nouvel employé", "Supprimer un employé",
         "Modifier un employé", "Employés du groupe "},
        {3056, 3056, {kAlice}, {}, "Ajouter un nouvel associé", "Supprimer un associé",
         "Modifier un associé", "Associés du groupe "},
        {3058, 3057, {}, {}, "Ajouter un nouveau tiers", "Supprimer un tiers", "Modifier un tiers",
         "Autres tiers du groupe "},
        {3051, 0, {kDurand, kMartin, kBois, kAlice, kPaul}, {"Envoyer un email"}, "Ajouter un nouveau tiers",
         "Supprimer un tiers", "Modifier un tiers", "Tiers du groupe "},
    };
    VUVMainWindow& w = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        w.SelectDisplay(3001, false);
        w.SelectDisplay(c.id, false);
        VUVUserListeTiers* liste = Liste();
        ASSERT_NE(liste, nullptr);
        if (c.bar) {
            ASSERT_NE(w.GetSegmentBar(), nullptr);
            EXPECT_EQ(w.GetSegmentBar()->GetMainDisplayID(), c.bar);
            EXPECT_EQ(w.GetSegmentBar()->GetSegmentedControl()->GetSelectedSegment(), 1);
        } else {
            EXPECT_EQ(w.GetSegmentBar(), nullptr);
        }
        std::vector<short> shown = Records(*liste);
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, c.records);
        VUVMainWindowDisplay* display = w.GetDisplay();
        EXPECT_NE(dynamic_cast<VUVMainWindowMessageSubDisplay*>(display->GetSubDisplay()), nullptr);
        VUVMainWindowSplitView* split = display->GetSplitView();
        ASSERT_NE(split, nullptr);
        EXPECT_NEAR(split->GetDividerPosition(), split->GetHeight() / 3, 12);
        std::vector<PlatformView*> views;
        Walk(split->GetCocoaView(), views);
        std::vector<std::string> buttons;
        std::string list;
        for (PlatformView* v : views) {
            const PlatformAccessibleInfo info = v->AccessibleInfo();
            if (info.role == PlatformAccessibleRole::PushButton) buttons.push_back(info.name);
            if (info.role == PlatformAccessibleRole::Table) list = info.name;
        }
        std::vector<std::string> expected{c.add, c.remove, c.edit, "Trier par ordre alphabétique"};
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        expected.insert(expected.end(), {"Présentation d'origine", "Affichage de la liste"});
        EXPECT_EQ(buttons, expected);
        EXPECT_EQ(list.rfind(c.name, 0), 0u) << list;
        // The mail is offered with a line selected; the statement only by the clients
        // and the suppliers, to one third party selected (the statements' own test
        // follows it).
        ASSERT_NE(liste->GetListView(), nullptr);
        bool enabled = true, checked = false;
        EXPECT_TRUE(liste->GetCommandState(kVUVTiersEmailCommand, &enabled, &checked));
        EXPECT_FALSE(enabled);
        if (!c.records.empty()) liste->GetListView()->SetSelection({0});
        EXPECT_TRUE(liste->GetCommandState(kVUVTiersEmailCommand, &enabled, &checked));
        EXPECT_EQ(enabled, !c.records.empty());
        const bool statement = c.extra.size() == 2;
        enabled = !statement;
        EXPECT_TRUE(liste->GetCommandState(kVUVTiersExtraitCommand, &enabled, &checked));
        EXPECT_EQ(enabled, statement);
        if (!statement) EXPECT_FALSE(liste->DoCommand(kVUVTiersExtraitCommand));
    }
}

// What the selection shows below: none, several or a line gone bring the hint and no
// record; one third party its operations, with their balance.
TEST_F(GroupTiersDisplays, TheSelectionChoosesWhatShowsBelow) {
    const struct {
        const char* name;
        std::vector<short> records; // selected, by record (0: a line past the list)
        short subView, selected;
        int items; // operations below
    } cases[] = {
        {"none", {}, 0, 0, 0},
        {"one client", {kDurand}, 1, kDurand, 2},
        {"another client", {kMartin}, 1, kMartin, 1},
        {"two clients", {kDurand, kMartin}, 0, 0, 0},
        {"one again after two", {kMartin}, 1, kMartin, 1},
        {"a line past the list", {0}, 0, 0, 0},
    };
    VUVMainWindow& w = Open();
    w.SelectDisplay(3031, false);
    auto* display = dynamic_cast<VUVMainWindowGroupeClientsDisplay*>(w.GetDisplay());
    ASSERT_NE(display, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<short> lines;
        for (short r : c.records) lines.push_back(r ? LineOf(*display, r) : short(7));
        display->GetList()->SetSelection(lines);
        EXPECT_EQ(display->GetSubViewID(), c.subView);
        EXPECT_EQ(display->GetSelectedRecord(), c.selected);
        auto* detail = dynamic_cast<VUVMainWindowDetailSubDisplay*>(display->GetSubDisplay());
        EXPECT_EQ(detail != nullptr, c.items > 0);
        if (!detail) continue;
        EXPECT_EQ(detail->GetNbOfItems(), c.items);
        EXPECT_TRUE(detail->GetFilter()->GetShowSolde());
        EXPECT_EQ(detail->GetFilter()->GetKind(), kDetailFilterUserTiers);
    }
}

// A partner: its current account, by date, with its balance.
TEST_F(GroupTiersDisplays, APartnerShowsItsCurrentAccount) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(3056, false);
    auto* display = dynamic_cast<VUVMainWindowGroupeAssociesDisplay*>(w.GetDisplay());
    ASSERT_NE(display, nullptr);
    display->GetList()->SetSelection({LineOf(*display, kAlice)});
    auto* detail = dynamic_cast<VUVMainWindowDetailSubDisplay*>(display->GetSubDisplay());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->GetNbOfItems(), 2);
    EXPECT_EQ(detail->GetFilter()->GetKind(), kDetailFilterUserCompteCourant);
    EXPECT_EQ(detail->GetFilter()->GetSortColumn(), 2);
    EXPECT_TRUE(detail->GetFilter()->GetShowSolde());
}

// A kept state naming lines that are gone restores the lines that exist; a third party
// deleted while selected leaves the hint.
TEST_F(GroupTiersDisplays, AKeptSelectionRestoresWhatExists) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(3031, false);
    auto* display = dynamic_cast<VUVMainWindowGroupeClientsDisplay*>(w.GetDisplay());
    ASSERT_NE(display, nullptr);
    const short martin = LineOf(*display, kMartin);
    VUVDisplayState state;
    state.listSelection = {martin, 9};
    display->SetState(&state);
    std::vector<short> kept;
    display->GetList()->GetSelection(kept);
    EXPECT_EQ(kept, std::vector<short>{martin});
    EXPECT_EQ(display->GetSelectedRecord(), kMartin);
    Group().GetTiers()->RemoveResource(kMartin);
    display->UserSelectionChanged();
    EXPECT_EQ(display->GetSelectedRecord(), 0);
    EXPECT_EQ(display->GetSubViewID(), 0);
}

// The statement from the clients' and suppliers' lists shows the one third party
// selected, without asking; the third party is handed over once, and the statement shown
// again keeps it. The other lists offer none, nor does a list with no one line selected.
TEST_F(GroupTiersDisplays, TheListsStatementShowsTheSelectedThirdParty) {
    struct Answers : CPQuestions {
        int asked = 0;
        bool ChooseRecord(const unsigned char*, CPResourceSet&, short&, bool, bool, PlatformPoint&) override {
            ++asked;
            return false;
        }
    } answers;
    CPScopedQuestions scoped(&answers);
    const struct {
        short list, tiers, statement;
        size_t lines;
    } cases[] = {{3031, kDurand, 3034, 2}, {3031, kMartin, 3034, 1}, {3041, kBois, 3044, 1}};
    VUVMainWindow& w = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tiers);
        w.SelectDisplay(c.list, false);
        VUVUserListeTiers* liste = Liste();
        ASSERT_NE(liste, nullptr);
        liste->GetListView()->SetSelection({});
        bool enabled = true, checked = false;
        ASSERT_TRUE(w.GetCommandState(kVUVTiersExtraitCommand, &enabled, &checked));
        EXPECT_FALSE(enabled) << "no one selected";
        EXPECT_FALSE(w.DoCommand(kVUVTiersExtraitCommand));
        liste->GetListView()->SetSelection({LineOf(*liste, c.tiers)});
        ASSERT_TRUE(w.GetCommandState(kVUVTiersExtraitCommand, &enabled, &checked));
        EXPECT_TRUE(enabled);
        EXPECT_TRUE(w.DoCommand(kVUVTiersExtraitCommand));
        PlatformEventPump::Shared().AdvanceTo(backend->Ticks() + 12, PlatformRunLoopMode::Default);
        EXPECT_EQ(w.GetSelectedDisplayItem(), c.statement);
        auto* shown = dynamic_cast<VUVCompteTiersReport*>(w.GetDisplay());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetTiersID(), c.tiers);
        EXPECT_EQ(w.GetCurrentID(), 0) << "taken once";
        ASSERT_EQ(shown->GetItems().size(), c.lines);
        for (const auto& line : shown->GetItems()) EXPECT_EQ(line.groupID, c.tiers);
        EXPECT_GE(shown->GetNbOfPages(), 1);
        // Left and shown again: the same third party, nothing asked.
        w.SelectDisplay(3001, false);
        PlatformEventPump::Shared().RunMain();
        w.SelectDisplay(c.statement, false);
        shown = dynamic_cast<VUVCompteTiersReport*>(w.GetDisplay());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetTiersID(), c.tiers);
    }
    EXPECT_EQ(answers.asked, 0);
    // The employees' list has no statement.
    w.SelectDisplay(3054, false);
    Liste()->GetListView()->SetSelection({0});
    bool enabled = true, checked = false;
    if (w.GetCommandState(kVUVTiersExtraitCommand, &enabled, &checked)) EXPECT_FALSE(enabled);
    EXPECT_FALSE(w.DoCommand(kVUVTiersExtraitCommand));
}

// A statement with no third party to show asks for one in the list of its kind rather
// than showing an empty statement: one handed over that the group no longer has, or none
// at all. The chosen one is shown; a cancelled choice leaves the statement without pages.
TEST_F(GroupTiersDisplays, AStatementWithoutItsThirdPartyAsksForOne) {
    struct Answers : CPQuestions {
        std::vector<std::string> titles;
        short chosen = 0;
        bool ChooseRecord(const unsigned char* title, CPResourceSet& set, short& id, bool, bool,
                          PlatformPoint&) override {
            titles.push_back(PlatformMacRomanToUTF8(std::string(reinterpret_cast<const char*>(title + 1), title[0])));
            offered = set.GetResourcesCount();
            id = chosen;
            return chosen != 0;
        }
        long offered = 0;
    } answers;
    CPScopedQuestions scoped(&answers);
    VUVMainWindow& w = Open();
    w.SelectDisplay(3001, false);
    Group().GetTiers()->RemoveResource(kMartin);
    w.SetCurrentID(kMartin);
    answers.chosen = kDurand;
    w.SelectDisplay(kVUVGroupeCompteClientDisplay, false);
    auto* shown = dynamic_cast<VUVCompteTiersReport*>(w.GetDisplay());
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(answers.titles.size(), 1u);
    EXPECT_EQ(answers.titles[0], "Choisissez le client de l'extrait de compte :");
    EXPECT_EQ(answers.offered, 1) << "the clients left";
    EXPECT_EQ(shown->GetTiersID(), kDurand);
    EXPECT_EQ(shown->GetItems().size(), 2u);
    // The supplier's statement, nothing handed over, the choice cancelled.
    answers.chosen = 0;
    w.SelectDisplay(kVUVGroupeCompteFournisseurDisplay, false);
    shown = dynamic_cast<VUVCompteTiersReport*>(w.GetDisplay());
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(answers.titles.size(), 2u);
    EXPECT_EQ(answers.titles[1], "Choisissez le fournisseur de l'extrait de compte :");
    EXPECT_EQ(shown->GetTiersID(), 0);
    EXPECT_EQ(shown->GetNbOfPages(), 0);
}

// The e-mail form the lists open, kept to be read.
VUVSendMailDialog* gMailForm = nullptr;
bool KeepMailForm(CPPlateformWindowOwnerSupervisor& supervisor, const unsigned char* title, const unsigned char* sender,
                  const unsigned char* subject, const std::vector<std::string>& recipients, Handle body,
                  CPVariablesProvider* variables, const std::vector<FSSpec>& attachments,
                  const VUVSendMailOptions& options, const FSSpec& models, const VUVSendMailServer& server,
                  void* reference, VUVSendMailFunction function, CPWindowPos* position) {
    gMailForm = VUVDisplaySendMailDialog(supervisor, title, sender, subject, recipients, body, variables,
                                         attachments, options, models, server, reference, function, position);
    return gMailForm != nullptr;
}

struct Told : CPQuestions {
    std::vector<std::string> messages;
    int asked = 0;
    void Message(const PlatformMessage& message) override {
        messages.push_back(PlatformMacRomanToUTF8(message.text));
    }
    bool YesNo(const PlatformMessage&) override {
        ++asked;
        return false;
    }
};

// The e-mail to the selected third parties: the addresses of those that have one (blanks
// only: none), the others left out; none with an address says so and shows no
// form.
TEST_F(GroupTiersDisplays, TheMailGoesToTheSelectedThirdPartiesWithAnAddress) {
    const struct {
        const char* what;
        short list;
        std::vector<short> selected;
        std::vector<std::string> recipients; // empty: no form
        const char* told;
    } cases[] = {
        {"two clients", 3031, {kDurand, kMartin}, {"durand@exemple.org", "martin@exemple.org"}, nullptr},
        {"one with, one without", 3051, {kBois, kMartin}, {"martin@exemple.org"}, nullptr},
        {"none with one", 3051, {kBois, kPaul}, {}, "Aucun des tiers sélectionnés n'a d'adresse email."},
        {"one without", 3041, {kBois}, {}, "Ce tiers n'a pas d'adresse email."},
    };
    Told told;
    CPScopedQuestions scoped(&told);
    const VUVSendMailFormFunction installed = gScriptHooks.sendMailForm;
    gScriptHooks.sendMailForm = &KeepMailForm;
    VUVMainWindow& w = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        told.messages.clear();
        gMailForm = nullptr;
        w.SelectDisplay(c.list, false);
        VUVUserListeTiers* liste = Liste();
        ASSERT_NE(liste, nullptr);
        std::vector<short> lines;
        for (short r : c.selected) lines.push_back(LineOf(*liste, r));
        liste->GetListView()->SetSelection(lines);
        bool enabled = false, checked = false;
        ASSERT_TRUE(w.GetCommandState(kVUVTiersEmailCommand, &enabled, &checked));
        EXPECT_TRUE(enabled);
        EXPECT_EQ(w.DoCommand(kVUVTiersEmailCommand), !c.recipients.empty());
        EXPECT_EQ(told.messages, c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{});
        if (c.recipients.empty()) {
            EXPECT_EQ(gMailForm, nullptr);
            continue;
        }
        ASSERT_NE(gMailForm, nullptr);
        std::vector<std::string> shown;
        if (gMailForm->fRecipients) {
            for (short n = 1; n <= gMailForm->fRecipients->GetNbOfItems(); ++n) {
                unsigned char text[256] = {};
                gMailForm->fRecipients->GetItem(n, text);
                shown.push_back(PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<char*>(text + 1), text[0])));
            }
        } else {
            ASSERT_NE(gMailForm->fRecipient, nullptr);
            unsigned char text[256] = {};
            gMailForm->fRecipient->GetText(text, 255);
            shown.push_back(PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<char*>(text + 1), text[0])));
        }
        EXPECT_EQ(shown, c.recipients);
        gMailForm->DoCommand(kCPFormCancelCommand);
        PlatformEventPump::Shared().RunMain();
    }
    // Sent: each address its own message, from the group's address (here through the
    // local mail program, no server being set).
    TempFolder dir;
    dir.Write("sendmail", "#!/bin/sh\nfor a in \"$@\"; do last=\"$a\"; done\necho \"$last\" >> \"$0.to\"\n"
                          "cat > /dev/null\nexit 0\n");
    chmod(dir.Path("sendmail").c_str(), 0755);
    CPSetSendmailProgram(dir.Path("sendmail"));
    VUVUserAddress address;
    CPStrCopy(Pascal("compta@exemple.org").p, address.email);
    Group().SetUserAddress(address);
    told.messages.clear();
    gMailForm = nullptr;
    w.SelectDisplay(3031, false);
    Liste()->GetListView()->SetSelection({LineOf(*Liste(), kDurand), LineOf(*Liste(), kMartin)});
    ASSERT_TRUE(w.DoCommand(kVUVTiersEmailCommand));
    ASSERT_NE(gMailForm, nullptr);
    gMailForm->fSubject->SetText(Pascal("Relance").p, 255, false);
    gMailForm->DoCommand(kCPFormOKCommand);
    PlatformEventPump::Shared().RunMain();
    EXPECT_EQ(dir.Read("sendmail.to"), "durand@exemple.org\nmartin@exemple.org\n");
    EXPECT_EQ(told.messages, std::vector<std::string>{"2 mails envoyés."});
    CPSetSendmailProgram(std::nullopt);
    gScriptHooks.sendMailForm = installed;
}

// A line added to a kind's list is a third party of that kind, under the name new third
// parties take, selected; asked whether it goes into the accounts too.
TEST_F(GroupTiersDisplays, AddingALineMakesAThirdPartyOfTheListsKind) {
    Told told;
    CPScopedQuestions scoped(&told);
    VUVMainWindow& w = Open();
    w.SelectDisplay(3031, false);
    VUVUserListeTiers* liste = Liste();
    ASSERT_NE(liste, nullptr);
    CPResourceSet& tiers = *Group().GetTiers();
    const short before = tiers.GetResourcesCount();
    bool enabled = false, checked = false;
    ASSERT_TRUE(w.GetCommandState(kCPAddLineCommand, &enabled, &checked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(w.DoCommand(kCPAddLineCommand));
    ASSERT_EQ(tiers.GetResourcesCount(), before + 1);
    EXPECT_EQ(told.asked, 1);
    const short made = tiers.GetResourceID(Pascal("Nouveau tiers").p);
    ASSERT_GT(made, kPaul);
    UserTiers record;
    ASSERT_TRUE(tiers.ReadResource(made, &record, sizeof record));
    EXPECT_EQ(record.type, kTiersClient);
    std::vector<short> shown = Records(*liste);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<short>{kDurand, kMartin, made}));
    CPArray_T<unsigned long> selected;
    liste->GetUserSelection(selected);
    ASSERT_EQ(selected.GetNumItems(), 1u);
    unsigned long index = 0;
    selected.GetArrayItem(1, index);
    EXPECT_EQ(liste->DataIndexToDataRef(index), made);
}

// The go-to commands choose the lists, the partners' too.
TEST_F(GroupTiersDisplays, TheGoToCommandsChooseTheLists) {
    const struct {
        uint32_t command;
        short display;
    } cases[] = {{2117, 3031}, {2120, 3041}, {2161, 3054}, {2162, 3058}, {2116, 3056}, {2123, 3051}};
    VUVMainWindow& w = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        w.SelectDisplay(3001, false);
        bool enabled = false, checked = false;
        ASSERT_TRUE(w.GetCommandState(c.command, &enabled, &checked));
        EXPECT_TRUE(enabled);
        EXPECT_TRUE(w.DoCommand(c.command));
        EXPECT_EQ(w.GetSelectedDisplayItem(), c.display);
        EXPECT_NE(Liste(), nullptr);
    }
}

// The help menu offers help on the third parties over the clients, suppliers, employees
// and all third parties, the lists' usual help over the others; the list menu shows with
// each and both go with the list.
TEST_F(GroupTiersDisplays, TheHelpAndListMenusFollowTheList) {
    const struct {
        short id;
        const char* help;
    } cases[] = {{3056, "Aide sur les listes"}, {3041, "Aide sur les tiers"}, {3058, "Aide sur les listes"},
                 {3051, "Aide sur les tiers"}};
    CPMenuBar bar;
    const auto firstHelpItem = [&] {
        int32_t help = 0;
        Str255 name = {};
        if (!bar.GetMenuByID(2, &help) || !bar.GetMenuItemName(help, 1, name)) return std::string("?");
        return PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<char*>(name + 1), name[0]));
    };
    VUVMainWindow& w = Open();
    w.SelectDisplay(kVUVGroupeTableauDeBordDisplay, false);
    const std::string usual = firstHelpItem();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        w.SelectDisplay(c.id, false);
        EXPECT_EQ(firstHelpItem(), c.help);
        int32_t menu = 0;
        EXPECT_TRUE(bar.GetMenuByID(9200, &menu));
    }
    w.SelectDisplay(kVUVGroupeTableauDeBordDisplay, false);
    EXPECT_EQ(firstHelpItem(), usual);
    int32_t menu = 0;
    EXPECT_FALSE(bar.GetMenuByID(9200, &menu));
}

// The dashboard from the group's command, under the result bar, its own module's table;
// the invoices behind a figure open in place, in the invoice list given that request.
TEST_F(GroupTiersDisplays, TheDashboardShowsInTheMainWindow) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(3001, false);
    EXPECT_TRUE(w.DoCommand(2022));
    EXPECT_EQ(w.GetSelectedDisplayItem(), kVUVGroupeTableauDeBordDisplay);
    auto* tdb = dynamic_cast<VUVMainWindowGroupeTableauDeBordDisplay*>(w.GetDisplay());
    ASSERT_NE(tdb, nullptr);
    ASSERT_NE(w.GetSegmentBar(), nullptr);
    EXPECT_EQ(w.GetSegmentBar()->GetMainDisplayID(), 3100);
    EXPECT_EQ(w.GetSegmentBar()->GetSegmentedControl()->GetSelectedSegment(), 4);
    EXPECT_NE(tdb->GetTableView(), nullptr);
    EXPECT_GT(tdb->GetRowsHeader().GetNbOfDataHeaders(), 0);
    VUVFacturesRequest request;
    request.etat = 3;
    request.nonSoldees = true;
    request.fromYear = 2026;
    request.fromMonth = 4;
    tdb->ShowFactures(request);
    Idle();
    auto* factures = Shown<VUVMainWindowGroupeFacturesDisplay>();
    ASSERT_NE(factures, nullptr);
    EXPECT_EQ(w.GetSelectedDisplayItem(), kVUVGroupeFacturesDisplay);
    EXPECT_EQ(factures->GetFactures().GetRequest(), request);
    VUVFacturesRequest left;
    EXPECT_FALSE(w.TakeFacturesDetail(&left)) << "taken once";
}

// Over a generated year of quotes and invoices, each document figure of the dashboard
// opens the invoice list on documents whose amounts sum to that figure.
TEST_F(GroupTiersDisplays, EachDashboardFigureOpensDocumentsSummingToIt) {
    const uint32_t today = CPGetDate();
    uint32_t seed = 12345;
    const auto pick = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int i = 0; i < 60; ++i) {
        Facture f;
        const uint16_t month = uint16_t(1 + pick(12));
        f.header.etat = pick(3) == 0 ? 1 : 3;
        f.header.date = CPGetDate(uint16_t(1 + pick(28)), month, uint16_t(CPGetYear(today))) + 12 * 3600;
        f.header.mois = CPMonth(month);
        f.header.client = pick(2) ? kDurand : kMartin;
        f.header.total_ht = 50.0 + pick(2000) / 4.0;
        f.header.soldee = pick(3) == 0;
        f.header.solde = f.header.soldee ? 0 : f.header.total_ht - pick(40);
        f.header.echeance = pick(2) ? today - 86400u * (1 + pick(60)) : today + 86400u * (1 + pick(60));
        if (f.header.etat == 1 || pick(2)) {
            stringToPString("D-" + std::to_string(i), f.header.no_devis);
            f.header.date_devis = f.header.date;
        }
        int32_t key = 0;
        Group().AddFacture(f, &key, false);
    }
    VUVMainWindow& w = Open();
    // Invoices at their amount, quotes at theirs, the unsettled and overdue at what is owed.
    enum : short { kInvoices = 14, kQuotes = 15, kUnsettled = 17, kOverdue = 18 };
    int opened = 0;
    for (short row : {kInvoices, kQuotes, kUnsettled, kOverdue}) {
        for (short column = 1; column <= 12; ++column) {
            SCOPED_TRACE(::testing::Message() << "row " << row << " month " << column);
            w.SelectDisplay(kVUVGroupeTableauDeBordDisplay, false);
            auto* tdb = Shown<VUVMainWindowGroupeTableauDeBordDisplay>();
            ASSERT_NE(tdb, nullptr);
            ASSERT_EQ(tdb->GetDisplayMode(), 1);
            CPTable& table = tdb->GetTable();
            if (!table.BufferIsValid()) table.UpdateBuffer();
            const double figure = table.GetNumData(row, column, 1, nullptr, nullptr, nullptr);
            EXPECT_EQ(table.OpenCell(row, column, 1, true), nullptr);
            Idle();
            auto* factures = Shown<VUVMainWindowGroupeFacturesDisplay>();
            ASSERT_NE(factures, nullptr);
            double sum = 0;
            for (int32_t key : factures->GetFactures().GetKeys()) {
                FactureHeader header;
                Group().GetFacture(key, &header);
                sum += row == kUnsettled || row == kOverdue ? header.solde : header.total_ht;
            }
            EXPECT_NEAR(sum, figure, 1e-6);
            if (figure != 0) ++opened;
        }
    }
    EXPECT_GT(opened, 24) << "the generated year fills most cells";
}

// The VAT calculation from the group's command, under the VAT bar: its two buttons of text
// on the left; the returns' list is the bar's third segment.
TEST_F(GroupTiersDisplays, TheVATCalculationShowsInTheMainWindow) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(3001, false);
    EXPECT_TRUE(w.DoCommand(2106));
    EXPECT_EQ(w.GetSelectedDisplayItem(), kVUVGroupeCalculTVADisplay);
    auto* tva = dynamic_cast<VUVMainWindowGroupeCalculTVADisplay*>(w.GetDisplay());
    ASSERT_NE(tva, nullptr);
    ASSERT_NE(w.GetSegmentBar(), nullptr);
    EXPECT_EQ(w.GetSegmentBar()->GetMainDisplayID(), 3121);
    EXPECT_EQ(w.GetSegmentBar()->GetSegmentedControl()->GetSelectedSegment(), 1);
    std::vector<PlatformView*> views;
    Walk(tva->GetSplitView()->GetCocoaView(), views);
    std::vector<std::string> buttons;
    for (PlatformView* v : views)
        if (v->AccessibleInfo().role == PlatformAccessibleRole::PushButton) buttons.push_back(v->AccessibleInfo().name);
    ASSERT_GE(buttons.size(), 2u);
    EXPECT_EQ(buttons[0], "Justification");
    EXPECT_EQ(buttons[1], "Nouvelle déclaration");
    tva->DoCmdEditDeclarations();
    PlatformEventPump::Shared().AdvanceTo(backend->Ticks() + 12, PlatformRunLoopMode::Default);
    EXPECT_EQ(w.GetSelectedDisplayItem(), 3124);
}

// The justification of the one period chosen in the VAT calculation shows in place, under
// the same bar, on that period: handed over once through the main window, before any
// state the justification kept; without exactly one period it is off and does nothing.
TEST_F(GroupTiersDisplays, TheVATCalculationJustifiesThePeriodChosen) {
    // Sales at the normal rate in April and June, the account counted for VAT.
    TauxTVA rate;
    rate.taux = 20;
    rate.affectation = 1;
    rate.typeOfTaux = 1;
    rate.typeOfTVA = 2;
    Group().GetTVAs()->AddResource(1, Pascal("TVA NORMALE").p, &rate, sizeof rate, nullptr);
    compte->GetTVAs()->AddResource(1, Pascal("tva normale").p, &rate, sizeof rate, nullptr);
    for (short n = 1; n <= Group().GetNbOfComptes(); ++n) Group().CheckModule(n, kModuleTVA, true);
    for (int month : {4, 6}) {
        Operation op;
        op.date = Day(10, month, 2026);
        op.mois = CPGetMonth(op.date);
        CPStrCopy(Pascal("Vente").p, op.libelle);
        op.montant = 1200;
        op.montantTva = 200;
        op.tva = 1;
        op.status = kOpPointe;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
    }
    VUVMainWindow& w = Open();
    w.SelectDisplay(kVUVGroupeCalculTVADisplay, false);
    auto* tva = Shown<VUVMainWindowGroupeCalculTVADisplay>();
    ASSERT_NE(tva, nullptr);
    const auto period = [&](uint16_t month) { return short(tva->GetCalcul().FindItem(2026, month) + 1); };
    ASSERT_GT(period(4), 0);
    ASSERT_GT(period(6), 0);
    const auto choose = [&](std::vector<short> columns) {
        CPTableSelectionItems items;
        for (short c : columns) items.AddItem(CPTableSelectionItem{c, 0});
        tva->GetTableView()->GetSelection()->LoadSelection(items, CPTableSelectionItem{columns.front(), 0});
    };
    const auto enabled = [&] {
        bool on = false, checked = false;
        EXPECT_TRUE(tva->GetCommandState(kVUVTVAJustificationCommand, &on, &checked));
        return on;
    };
    EXPECT_FALSE(enabled());
    EXPECT_FALSE(tva->DoCommand(kVUVTVAJustificationCommand));
    choose({period(4), period(6)});
    EXPECT_FALSE(enabled());
    EXPECT_FALSE(tva->DoCommand(kVUVTVAJustificationCommand));
    Idle();
    ASSERT_EQ(Shown<VUVMainWindowGroupeCalculTVADisplay>(), tva);

    // The first time from its default state, the second over the state it kept.
    for (uint16_t month : {uint16_t(4), uint16_t(6)}) {
        SCOPED_TRACE(month);
        choose({period(month)});
        EXPECT_TRUE(enabled());
        ASSERT_TRUE(tva->DoCommand(kVUVTVAJustificationCommand));
        Idle();
        auto* justification = Shown<VUVMainWindowGroupeJustificationTVADisplay>();
        ASSERT_NE(justification, nullptr);
        EXPECT_EQ(w.GetSelectedDisplayItem(), kVUVGroupeJustificationTVADisplay);
        ASSERT_NE(w.GetSegmentBar(), nullptr);
        EXPECT_EQ(w.GetSegmentBar()->GetMainDisplayID(), 3121);
        EXPECT_EQ(w.GetSegmentBar()->GetSegmentedControl()->GetSelectedSegment(), 2);
        EXPECT_EQ(justification->GetAssistant(), nullptr) << "the period was handed over";
        const KMBTVAReportInfos& shown = justification->GetReport().GetSettings();
        EXPECT_EQ(CPGetDayOfMonth(shown.debut), 1);
        EXPECT_EQ(CPGetMonth(shown.debut), month);
        EXPECT_EQ(CPGetDayOfMonth(shown.fin), 30);
        EXPECT_EQ(CPGetMonth(shown.fin), month);
        EXPECT_EQ(shown.whichComptes, 1);
        EXPECT_EQ(shown.sortByDateTva, 1);
        KMBTVAReportInfos left;
        EXPECT_FALSE(w.GetJustificationTVAInfos(&left)) << "taken once";
        w.SelectDisplay(kVUVGroupeCalculTVADisplay, false);
        tva = Shown<VUVMainWindowGroupeCalculTVADisplay>();
        ASSERT_NE(tva, nullptr);
    }
    // Shown again without a hand-over: the period it showed last, no assistant.
    w.SelectDisplay(kVUVGroupeJustificationTVADisplay, false);
    auto* again = Shown<VUVMainWindowGroupeJustificationTVADisplay>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetAssistant(), nullptr);
    EXPECT_EQ(CPGetMonth(again->GetReport().GetSettings().debut), 6);
}

// One client chosen, its operations below.
TEST_F(GroupTiersDisplays, AClientsOperationsLookRight) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(3031, false);
    auto* display = dynamic_cast<VUVMainWindowGroupeClientsDisplay*>(w.GetDisplay());
    ASSERT_NE(display, nullptr);
    display->GetList()->SetSelection({LineOf(*display, kDurand)});
    PlatformWindow* platform = w.GetWindow()->GetCocoaWindow();
    ASSERT_NE(platform, nullptr);
    platform->Display();
    std::string message;
    const std::string golden = "groupe-clients-detail";
    EXPECT_TRUE(PlatformCheckGolden(platform->Backing(),
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/displays/" + golden + ".png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/displays/" + golden + "-", {},
                                    message))
        << message;
}

} // namespace
