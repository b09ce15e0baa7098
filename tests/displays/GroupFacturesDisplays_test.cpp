// The group's invoicing, sales and outstanding-amount displays in the main window: the
// invoice list a hand-over leaves (an article opened, a sales cell opened, a record since
// deleted) against a direct query of the group's documents, taken once; the strips, the
// menus and the saved states; the outstanding lines of each kind, in and out as their
// operations are planned and committed; the go-to commands that reach each display.
#include "script/CPScriptHooks.h"
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "app/VUV3Container.h"
#include "business/VUVFactureDialog.h"
#include "business/VUVUserFactures.h"
#include "core/CPDates.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "core/CocoaStrings.h"
#include "displays/group/VUVMainWindowGroupeEncoursDisplays.h"
#include "displays/group/VUVMainWindowGroupeFacturesDisplays.h"
#include "displays/group/VUVMainWindowGroupeVentesDisplays.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVSmallNote.h"
#include "platform/Desktop.h"
#include "platform/MacRoman.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "records/Facture.h"
#include "records/FactureTotals.h"
#include "records/Identifiers.h"
#include "records/UserCompte.h"
#include "records/VUVUserFacturesPrefs.h"
#include "script/mail/VUVSendMailForm.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/RunCommand.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPTableSelection.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Pascal {
    explicit Pascal(const char* utf8) { stringToPString(utf8, p); }
    unsigned char p[256] = {};
};

class GroupFacturesDisplays : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        VUVUserCompteServices* made = nullptr;
        ASSERT_TRUE(app->CreateCompte(dir.Spec("Courant"), &made));
        compte = dynamic_cast<VUVCompte*>(made);
        ASSERT_NE(compte, nullptr);
        UserTiers client, supplier;
        client.type = 1;
        supplier.type = 2;
        dupont = Record(Group().GetTiers(), compte->GetTiers(), 21, "Dupont", client);
        martin = Record(Group().GetTiers(), compte->GetTiers(), 22, "Martin", client);
        papeterie = Record(Group().GetTiers(), compte->GetTiers(), 23, "Papeterie", supplier);
        Article article;
        conseil = Record(Group().GetArticles(), nullptr, 41, "Conseil", article);
        licence = Record(Group().GetArticles(), nullptr, 42, "Licence", article);
        Categorie income, expense;
        income.type = 2;
        expense.type = 1;
        Record(Group().GetCategories(), compte->GetCategories(), 901, "Honoraires", income);
        Record(Group().GetCategories(), compte->GetCategories(), 902, "Loyer", expense);
        const short position = Group().AddCompte(dir.Spec("Courant"));
        ASSERT_GE(position, 1);
        Group().CheckModule(position, kModulePro, true);
        // Quotes, a delivery note and invoices over two years, one naming both articles.
        struct Doc {
            EtatFacture etat;
            int day, month, year;
            short client;
            std::vector<std::pair<short, double>> lines; // article, quantity (at 100)
        } docs[] = {
            {3, 10, 1, 2025, dupont, {{conseil, 2}}},
            {3, 12, 3, 2025, martin, {{licence, 1}, {conseil, 1}}},
            {1, 5, 4, 2025, dupont, {{licence, 3}}},
            {2, 6, 5, 2025, martin, {{conseil, 4}}},
            {3, 10, 1, 2026, dupont, {{licence, 2}}},
            {3, 20, 1, 2026, martin, {{conseil, 5}}},
        };
        int number = 0;
        for (const Doc& d : docs) {
            Facture f;
            const std::string numero = "F-" + std::to_string(++number);
            stringToPString(numero, f.header.numero);
            f.header.etat = d.etat;
            f.header.date = CPGetDate(uint16_t(d.day), uint16_t(d.month), uint16_t(d.year)) + 12 * 3600;
            f.header.mois = CPMonth(d.month);
            f.header.client = d.client;
            if (d.etat == 1) {
                stringToPString(numero, f.header.no_devis);
                f.header.date_devis = f.header.date;
            }
            if (d.etat == 2) {
                stringToPString(numero, f.header.no_bl);
                f.header.date_bl = f.header.date;
            }
            for (const auto& [a, q] : d.lines) {
                LigneFacture ligne;
                ligne.article = a;
                ligne.quantity = q;
                ligne.pu = 100;
                f.lignes.AddItem(ligne);
                f.header.total_ht += q * 100;
            }
            f.header.solde = f.header.total_ht;
            int32_t key = 0;
            Group().AddFacture(f, &key, false);
        }
        // The sales tables on 2026, amounts against the year before.
        VUVUserVentesParArticlesPrefs articles;
        VUVUserVentesParClientsPrefs clients;
        for (VUVVentesPrefs* ventes : {static_cast<VUVVentesPrefs*>(&articles), static_cast<VUVVentesPrefs*>(&clients)}) {
            ventes->period.begin = CPGetDate(1, 1, 2026);
            ventes->period.end = CPGetDate(31, 12, 2026);
            ventes->displayMode = 4;
        }
        Group().SetPrefs(articles);
        Group().SetPrefs(clients);
    }
    void TearDown() override {
        window.reset();
        HeadlessContainerFixture::TearDown();
    }
    template <class T>
    static short Record(CPResourceSet* group, CPResourceSet* account, short id, const char* name, const T& record) {
        Pascal n(name);
        group->AddResource(id, n.p, &record, sizeof record, nullptr);
        if (account) account->AddResource(id, n.p, &record, sizeof record, nullptr);
        return id;
    }
    VUVMainWindow& Open() {
        window = std::make_unique<VUVMainWindow>(*app, *app);
        window->SetContext();
        return *window;
    }
    static void Idle() {
        PlatformEventPump& pump = PlatformEventPump::Shared();
        pump.AdvanceTo(pump.Now() + 30, PlatformRunLoopMode::Default);
    }
    VUVUserPreferences& Group() { return *VUVGetUserPreferences(); }
    // The main window showing the invoice list; null when it does not show.
    VUVMainWindowGroupeFacturesDisplay* OpenInvoices() {
        return Open().DoCommand(2023) ? Shown<VUVMainWindowGroupeFacturesDisplay>() : nullptr;
    }
    template <class D> D* Shown() { return window ? dynamic_cast<D*>(window->GetDisplay()) : nullptr; }

    // The documents a request admits, read from the group directly.
    std::vector<int32_t> Query(const VUVFacturesRequest& request) {
        std::vector<int32_t> out;
        CPResourceSet* articles = Group().GetArticles();
        CPResourceSet* tiers = Group().GetTiers();
        if ((request.article && !articles->ResourceExists(request.article)) ||
            (request.client && !tiers->ResourceExists(request.client)))
            return out;
        FactureHeader header;
        int32_t key = 0;
        for (bool more = Group().GetFirstFacture(&header, &key); more; more = Group().GetNextFacture(&header, &key)) {
            Facture facture;
            Group().GetFacture(key, &facture);
            if (request.Admits(facture, CPGetDate())) out.push_back(key);
        }
        return out;
    }
    int32_t AddOperation(short tiers, short categorie, double amount, OpStatus status) {
        Operation op;
        op.date = CPGetDate(15, 2, 2026) + 12 * 3600;
        op.mois = CPGetMonth(op.date);
        CPStrCopy(CPString("Opération"), op.libelle);
        op.montant = amount;
        op.status = status;
        op.tiers = tiers;
        op.categorie = categorie;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
        return id;
    }
    static std::vector<int32_t> Operations(VUVDetail& detail) {
        std::vector<int32_t> out;
        for (int32_t i = 1; i <= detail.GetNbOfItems(); ++i) {
            DetailItem item;
            detail.GetDetailItem(i, &item);
            if (item.operation) out.push_back(item.operation);
        }
        return out;
    }

    VUVCompte* compte = nullptr;
    std::unique_ptr<VUVMainWindow> window;
    short dupont = 0, martin = 0, papeterie = 0, conseil = 0, licence = 0;
};

} // namespace

// Each hand-over to the invoice list, as the user makes it, leaves the list showing what a
// direct query of the group's documents finds; a record deleted meanwhile leaves it empty
// rather than listing documents that still carry its number. The hand-over is taken once.
TEST_F(GroupFacturesDisplays, HandOversListWhatADirectQueryFinds) {
    VUVMainWindow& w = Open();
    const struct {
        const char* name;
        short display;            // where the hand-over starts
        bool deleteArticle = false;
        bool deleteClient = false;
        bool changeDocuments = false; // one of the article's documents goes, another comes
    } cases[] = {
        {"an article opened", kVUVGroupeArticlesSegment},
        {"an article cell opened", kVUVGroupeVentesParArticlesDisplay},
        {"a client cell opened", kVUVGroupeVentesParClientsDisplay},
        {"an article deleted before the list shows", kVUVGroupeArticlesSegment, true},
        {"a client deleted before the list shows", kVUVGroupeVentesParClientsDisplay, false, true},
        {"an article opened after its documents changed", kVUVGroupeArticlesSegment, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(w.SelectDisplay(c.display, false));
        VUVFacturesRequest request;
        if (auto* articles = Shown<VUVMainWindowGroupeArticlesDisplay>()) {
            // The first line, opened as a double click does.
            const unsigned long index = articles->ListToDataIndex(1);
            request.article = short(articles->DataIndexToDataRef(index));
            articles->DoOpenDetail(index);
        } else {
            auto* ventes = dynamic_cast<VUVUserVentes*>(w.GetDisplay());
            ASSERT_NE(ventes, nullptr);
            // January of the period, the first row, the amounts' line.
            ASSERT_TRUE(ventes->GetVentesTable().CellRequest(1, 1, 1, &request));
            ventes->GetVentesTable().OpenCell(1, 1, 1, false);
        }
        ASSERT_TRUE(request.article || request.client);
        if (c.deleteArticle) Group().GetArticles()->RemoveResource(request.article);
        if (c.deleteClient) Group().GetTiers()->RemoveResource(request.client);
        if (c.changeDocuments) {
            const std::vector<int32_t> before = Query(request);
            ASSERT_FALSE(before.empty());
            Group().DeleteFacture(before.front());
            Facture added;
            LigneFacture ligne;
            ligne.article = request.article;
            ligne.quantity = 1;
            ligne.pu = 100;
            added.lignes.AddItem(ligne);
            added.header.client = dupont;
            added.header.date = CPGetDate(2, 2, 2026) + 12 * 3600;
            int32_t key = 0;
            Group().AddFacture(added, &key, false);
        }
        Idle();
        auto* factures = Shown<VUVMainWindowGroupeFacturesDisplay>();
        ASSERT_NE(factures, nullptr);
        EXPECT_EQ(w.GetSelectedDisplayItem(), kVUVGroupeFacturesDisplay);
        EXPECT_EQ(factures->GetFactures().GetRequest(), request);
        const std::vector<int32_t> expected = Query(request);
        EXPECT_EQ(factures->GetFactures().GetKeys(), expected);
        if (c.deleteArticle || c.deleteClient) EXPECT_TRUE(expected.empty());
        else EXPECT_FALSE(expected.empty());
        EXPECT_EQ(factures->GetList()->GetNbOfLines(), long(expected.size()));
        // Taken once: nothing waits for the next showing.
        VUVFacturesRequest left;
        EXPECT_FALSE(w.TakeFacturesDetail(&left));
        if (c.deleteArticle) Record(Group().GetArticles(), nullptr, request.article, "Conseil", Article{});
        if (c.deleteClient) {
            UserTiers client;
            client.type = 1;
            Record(Group().GetTiers(), nullptr, request.client, "Dupont", client);
        }
    }
}

// The invoice list's strip narrows it by kind and by client; the totals under it count
// and add up what is listed; leaving and coming back keeps what was listed, its place and
// selected lines; a stale saved content is dropped for every document.
TEST_F(GroupFacturesDisplays, TheStripNarrowsTheListAndTheTotalsFollow) {
    VUVMainWindow& w = Open();
    ASSERT_TRUE(w.DoCommand(2023));
    auto* shown = Shown<VUVMainWindowGroupeFacturesDisplay>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetFactures().GetKeys().size(), 6u);
    ASSERT_NE(shown->GetTotals(), nullptr);
    unsigned char text[256] = {0};
    shown->GetTotals()->GetStatusText(text);
    std::string totals = CPPascalToUTF8(text);
    EXPECT_EQ(totals.rfind("6 documents, total HT : 1", 0), 0u) << totals;
    EXPECT_NE(totals.find("800,00"), std::string::npos) << totals;
    // Strip: no shop, no currency; adding a document is offered.
    EXPECT_EQ(shown->GetStrip()->GetItems().size(), 10u);
    EXPECT_EQ(shown->GetNewDocumentMenuControl(), nullptr);
    EXPECT_EQ(shown->GetActionsMenuControl(), nullptr);
    EXPECT_EQ(shown->GetDeviseMenuControl(), nullptr);
    ASSERT_NE(shown->GetSelectionsMenuControl(), nullptr);
    bool enabled = true, checked = false;
    ASSERT_TRUE(shown->GetCommandState(kVUVFacturesAddCommand, &enabled, &checked));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(shown->DoCommand(kVUVFacturesPrintDocCommand));

    // Invoices only (item 11 of the selections), then one client (item 2 + its place).
    auto* selections = dynamic_cast<CPControl*>(shown->GetSelectionsMenuControl());
    selections->SetValue(11);
    ASSERT_TRUE(shown->DoCommand(kVUVFacturesSelectionsCommand));
    VUVFacturesRequest invoices;
    invoices.etat = 3;
    EXPECT_EQ(shown->GetFactures().GetKeys(), Query(invoices));
    ASSERT_EQ(shown->GetClientItems(), (std::vector<short>{dupont, martin}));
    shown->GetClientsMenuControl()->SetValue(3);
    ASSERT_TRUE(shown->DoCommand(kVUVFacturesClientsCommand));
    VUVFacturesRequest ofMartin;
    ofMartin.client = martin;
    EXPECT_EQ(shown->GetFactures().GetKeys(), Query(ofMartin));
    shown->GetTotals()->GetStatusText(text);
    totals = CPPascalToUTF8(text);
    EXPECT_EQ(totals.rfind("3 documents, total HT : 1", 0), 0u) << totals;
    EXPECT_NE(totals.find("100,00"), std::string::npos) << totals;

    // Away and back: the same documents, the line selected again.
    shown->GetList()->SetSelection({1});
    w.SelectDisplay(3001, false);
    ASSERT_TRUE(w.DoCommand(2023));
    shown = Shown<VUVMainWindowGroupeFacturesDisplay>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetFactures().GetKeys(), Query(ofMartin));
    std::vector<short> selected;
    shown->GetList()->GetSelection(selected);
    EXPECT_EQ(selected, (std::vector<short>{1}));

    // A saved content naming a place that holds no document: every document again.
    w.SelectDisplay(3001, false);
    CPArray_T<FacturesDataItem> rows;
    FacturesDataItem stale;
    stale.type = kFacturesRowFacture;
    stale.data = 0x7FFFFFF0u;
    rows.AddItem(stale);
    Group().GetUserTotaux()->SetPreloadFacturesArray(rows);
    VUVUserFactures fresh(Group(), false);
    EXPECT_EQ(fresh.GetKeys(), Query(VUVFacturesRequest{}));
}

// Each change reads the invoice list again: what was selected stays selected, document by
// document wherever its line went; a document deleted or no longer listed leaves it.
TEST_F(GroupFacturesDisplays, AReloadedListKeepsItsSelectedDocuments) {
    auto* shown = OpenInvoices();
    ASSERT_NE(shown, nullptr);
    const std::vector<int32_t> keys = shown->GetFactures().GetKeys();
    ASSERT_EQ(keys.size(), 6u);
    CPArray_T<unsigned long> chosen;
    for (unsigned long index : {2ul, 4ul, 5ul}) chosen.AddItem(index);
    shown->SetUserSelection(chosen);
    const auto selected = [&] {
        CPArray_T<unsigned long> indexes;
        shown->GetUserSelection(indexes);
        const std::vector<int32_t>& now = shown->GetFactures().GetKeys();
        std::vector<int32_t> out;
        for (uint32_t n = 1; n <= indexes.GetNumItems(); ++n) {
            unsigned long index = 0;
            indexes.GetArrayItem(n, index);
            if (index >= 1 && index <= now.size()) out.push_back(now[index - 1]);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    ASSERT_EQ(selected(), (std::vector<int32_t>{keys[1], keys[3], keys[4]}));
    // A document before them goes: their lines move up, the same documents stay chosen.
    Group().DeleteFacture(keys[0]);
    ASSERT_EQ(shown->GetFactures().GetKeys().size(), 5u);
    EXPECT_EQ(selected(), (std::vector<int32_t>{keys[1], keys[3], keys[4]}));
    // One of them changed: still chosen.
    Facture changed;
    Group().GetFacture(keys[4], &changed);
    changed.header.total_ht += 10;
    Group().ModifyFacture(keys[4], changed);
    EXPECT_EQ(selected(), (std::vector<int32_t>{keys[1], keys[3], keys[4]}));
    // One of them deleted: left out.
    Group().DeleteFacture(keys[3]);
    EXPECT_EQ(selected(), (std::vector<int32_t>{keys[1], keys[4]}));
    // Dupont's documents only: Martin's invoice is no longer listed.
    ASSERT_EQ(shown->GetClientItems(), (std::vector<short>{dupont, martin}));
    shown->GetClientsMenuControl()->SetValue(2);
    ASSERT_TRUE(shown->DoCommand(kVUVFacturesClientsCommand));
    EXPECT_EQ(selected(), (std::vector<int32_t>{keys[4]}));

    // The articles read anew, one of the two chosen gone and one come before them.
    ASSERT_TRUE(window->SelectDisplay(kVUVGroupeArticlesDisplay, false));
    auto* articles = Shown<VUVMainWindowGroupeArticlesDisplay>();
    ASSERT_NE(articles, nullptr);
    CPArray_T<unsigned long> both;
    for (short id : {conseil, licence}) both.AddItem(articles->DataRefToDataIndex(id));
    articles->SetUserSelection(both);
    CPResourceSet* set = Group().GetArticles();
    set->StartLoading();
    set->RemoveResource(licence);
    Record(set, nullptr, 43, "Audit", Article());
    set->EndLoading();
    CPArray_T<unsigned long> left;
    articles->GetUserSelection(left);
    ASSERT_EQ(left.GetNumItems(), 1u);
    unsigned long index = 0;
    left.GetArrayItem(1, index);
    EXPECT_EQ(articles->DataIndexToDataRef(index), conseil);
}

// The menus while each display shows: the invoice list's and the sales menu before the
// display menu, the articles' list menu titled with its records' name and without the
// copy into the accounts; all taken out again on leaving.
TEST_F(GroupFacturesDisplays, EachDisplayPutsItsMenuAndTakesItOut) {
    VUVMainWindow& w = Open();
    const struct {
        short display;
        short menu;
    } cases[] = {{kVUVGroupeFacturesDisplay, 6100}, {kVUVGroupeVentesParClientsDisplay, 9021},
                 {kVUVGroupeArticlesDisplay, 9200}, {kVUVGroupeEncoursClientsDisplay, 9000}};
    CPMenuBar bar;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        ASSERT_TRUE(w.SelectDisplay(c.display, false));
        int32_t menu = 0;
        ASSERT_TRUE(bar.GetMenuByID(c.menu, &menu));
        if (c.display == kVUVGroupeArticlesDisplay) {
            short item = 0;
            EXPECT_FALSE(bar.FindMenuItem(menu, 9051, &item));
            EXPECT_TRUE(bar.FindMenuItem(menu, 9050, &item));
        }
        // Away to a display that puts no menu of its own.
        w.SelectDisplay(1901, false);
        EXPECT_FALSE(bar.GetMenuByID(c.menu, &menu));
    }
}

// The sales displays' mode controls follow the table's mode whichever is clicked, and
// the period text its period; the table's selection comes back with the display.
TEST_F(GroupFacturesDisplays, TheSalesControlsFollowTheTable) {
    VUVMainWindow& w = Open();
    ASSERT_TRUE(w.DoCommand(2030));
    auto* shown = Shown<VUVMainWindowGroupeVentesParClientsDisplay>();
    ASSERT_NE(shown, nullptr);
    const VUVTablePanes& panes = shown->GetPanes();
    // Mode 4: amounts over two years.
    EXPECT_EQ(shown->GetMQControl()->GetSelectedSegment(), 1);
    EXPECT_EQ(shown->GetYearsControl()->GetSelectedSegment(), 2);
    const struct {
        uint32_t command;
        short mode, mq, lines;
    } steps[] = {{kVUVVentesOneYearCommand, 1, 1, 1}, {kVUVVentesBothCommand, 3, 3, 1},
                 {kVUVVentesThreeYearsCommand, 6, 1, 3}, {kVUVVentesQuantitiesCommand, 7, 2, 3}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.command);
        ASSERT_TRUE(w.DoCommand(s.command));
        EXPECT_EQ(shown->GetDisplayMode(), s.mode);
        EXPECT_EQ(shown->GetMQControl()->GetSelectedSegment(), s.mq);
        EXPECT_EQ(shown->GetYearsControl()->GetSelectedSegment(), s.lines);
    }
    const std::string dates = panes.GetPeriodText()->GetPlatformStaticText()->StringValue();
    EXPECT_NE(dates.find("01/01/26"), std::string::npos) << dates;
    // A cell selected, away and back: the same cell; the mode kept by the group.
    CPTableSelection* selection = panes.GetTableView()->GetSelection();
    selection->SelectCell(2, 1, 0);
    CPTableSelectionItems before;
    CPTableSelectionItem anchor;
    selection->SaveSelection(before, anchor);
    w.SelectDisplay(3001, false);
    w.GoBackward();
    shown = Shown<VUVMainWindowGroupeVentesParClientsDisplay>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetDisplayMode(), 7);
    CPTableSelectionItems after;
    shown->GetPanes().GetTableView()->GetSelection()->SaveSelection(after, anchor);
    ASSERT_EQ(after.GetNumItems(), 1u);
    CPTableSelectionItem kept, was;
    after.GetArrayItem(1, kept);
    before.GetArrayItem(1, was);
    EXPECT_EQ(std::memcmp(&kept, &was, sizeof kept), 0);
}

// Each outstanding-amount display, reached by its command, lists the planned lines of its
// kind only; a line committed leaves the list.
TEST_F(GroupFacturesDisplays, OutstandingDisplaysListPlannedLinesOfTheirKind) {
    const int32_t clientPlanned = AddOperation(dupont, 0, 500, kOpPrevu);
    const int32_t clientCommitted = AddOperation(martin, 0, 300, kOpEngage);
    const int32_t supplierPlanned = AddOperation(papeterie, 0, -200, kOpPrevu);
    const int32_t incomePlanned = AddOperation(0, 901, 700, kOpPrevu);
    const int32_t expensePlanned = AddOperation(0, 902, -400, kOpPrevu);
    VUVMainWindow& w = Open();
    const struct {
        uint32_t command;
        short display;
        int32_t planned;
    } cases[] = {{2118, kVUVGroupeEncoursClientsDisplay, clientPlanned},
                 {2121, kVUVGroupeEncoursFournisseursDisplay, supplierPlanned},
                 {2139, kVUVGroupeEncoursRecettesDisplay, incomePlanned},
                 {2145, kVUVGroupeEncoursDepensesDisplay, expensePlanned}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        w.SelectDisplay(3001, false);
        bool enabled = false, checked = false;
        ASSERT_TRUE(w.GetCommandState(c.command, &enabled, &checked));
        EXPECT_TRUE(enabled);
        ASSERT_TRUE(w.DoCommand(c.command));
        EXPECT_EQ(w.GetSelectedDisplayItem(), c.display);
        auto* detail = dynamic_cast<VUVUserDetail*>(w.GetDisplay());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(Operations(*detail), (std::vector<int32_t>{c.planned}));
        EXPECT_NE(detail->GetNotesPopUpMenuControl(), nullptr);
        EXPECT_NE(detail->GetDeviseMenuControl(), nullptr);
    }
    (void)clientCommitted;
    // Committed, the client's line leaves the clients' list.
    w.SelectDisplay(kVUVGroupeEncoursClientsDisplay, false);
    auto* detail = dynamic_cast<VUVUserDetail*>(w.GetDisplay());
    ASSERT_NE(detail, nullptr);
    Operation op;
    compte->GetOperation(clientPlanned, &op);
    op.status = kOpEngage;
    compte->ModifyOperation(clientPlanned, op);
    EXPECT_TRUE(Operations(*detail).empty());
}

// The strip's document, note and enclosure commands act on the one document selected:
// none or several selected leaves them off; the document's file is opened from the
// folder of its kind; an enclosure is chosen, opened and removed; the note is opened
// for editing, then removed.
TEST_F(GroupFacturesDisplays, DocumentNoteAndEnclosureActOnTheOneDocumentSelected) {
    PlatformRecordingDesktop desktop;
    PlatformScopedDesktop scopedDesktop(desktop);
    auto* shown = OpenInvoices();
    ASSERT_NE(shown, nullptr);
    const std::vector<int32_t> keys = shown->GetFactures().GetKeys();
    ASSERT_EQ(keys.size(), 6u);
    const auto select = [&](std::vector<unsigned long> indexes) {
        CPArray_T<unsigned long> selection;
        for (unsigned long index : indexes) selection.AddItem(index);
        shown->SetUserSelection(selection);
    };
    const auto enabled = [&](uint32_t command) {
        bool on = false, checked = false;
        return shown->GetCommandState(command, &on, &checked) && on;
    };
    const uint32_t commands[] = {kVUVFacturesOpenDocCommand, kVUVFacturesNoteCommand, kVUVFacturesEnclosureCommand};
    for (const std::vector<unsigned long>& lines : {std::vector<unsigned long>{}, std::vector<unsigned long>{1, 2}}) {
        select(lines);
        for (uint32_t command : commands) EXPECT_FALSE(enabled(command)) << command << " with " << lines.size();
        EXPECT_FALSE(shown->DoCommand(kVUVFacturesOpenDocCommand));
    }
    EXPECT_TRUE(desktop.sent.empty());

    // An invoice whose document is already in the invoices' folder.
    size_t at = 0;
    Facture facture;
    for (; at < keys.size(); ++at) {
        Group().GetFacture(keys[at], &facture);
        if (facture.header.etat == 3) break;
    }
    ASSERT_LT(at, keys.size());
    const int32_t key = keys[at];
    FSSpec folder;
    ASSERT_TRUE(Group().GetFacturesFolder(&folder));
    Str255 numero = {};
    GetNumero(facture, numero);
    const std::string name(reinterpret_cast<const char*>(numero + 1), numero[0]);
    std::ofstream(PlatformSpecPath(folder) + "/" + name + ".pdf", std::ios::binary) << "%PDF";
    select({at + 1});
    for (uint32_t command : commands) EXPECT_TRUE(enabled(command)) << command;
    ASSERT_TRUE(shown->DoCommand(kVUVFacturesOpenDocCommand));
    ASSERT_EQ(desktop.sent.size(), 1u);
    EXPECT_EQ(desktop.sent[0].event.eventID, CPFourCC("odoc"));

    // The list reloads when a document changes: the line is selected again each time.
    const auto choose = [&](CPControl* control, long item, uint32_t command) {
        select({at + 1});
        control->SetValue(item);
        EXPECT_TRUE(shown->DoCommand(command));
        EXPECT_EQ(control->GetValue(), 0) << "back to no choice";
    };
    dir.Write("bon.pdf", "%PDF");
    ui.chooseFileAnswers.push_back(dir.Spec("bon.pdf"));
    choose(shown->GetEnclosuresPopUpMenuControl(), 1, kVUVFacturesEnclosureCommand);
    FSSpec enclosure;
    ASSERT_TRUE(Group().GetFactureEnclosure(key, &enclosure));
    choose(shown->GetEnclosuresPopUpMenuControl(), 3, kVUVFacturesEnclosureCommand);
    ASSERT_EQ(desktop.sent.size(), 2u);
    EXPECT_EQ(desktop.sent[1].event.eventID, CPFourCC("odoc"));
    choose(shown->GetEnclosuresPopUpMenuControl(), 4, kVUVFacturesEnclosureCommand);
    EXPECT_FALSE(Group().HasFactureEnclosure(key));

    choose(shown->GetNotesPopUpMenuControl(), 1, kVUVFacturesNoteCommand);
    SmallNoteItem note;
    note.handler = Group().GetSmallNoteHandler();
    note.kind = kVUVFactureNote;
    note.id = key;
    int32_t reference = 0;
    EXPECT_TRUE(app->FindSmallNote(note, &reference));
    CPText text;
    text.text = CPNewHandle("Relancer", 8);
    VUVSmallNoteInfos infos;
    Group().SetNote(kVUVFactureNote, uint32_t(key), 0, text, infos);
    ASSERT_TRUE(Group().HasFactureNote(key));
    choose(shown->GetNotesPopUpMenuControl(), 2, kVUVFacturesNoteCommand);
    EXPECT_FALSE(Group().HasFactureNote(key));
}

namespace {

// What the mail form was shown with.
struct ShownMail {
    int shown = 0;
    std::string subject;
    std::vector<std::string> recipients;
    std::vector<FSSpec> attachments;
};
ShownMail gShownMail;

bool RecordMailForm(CPPlateformWindowOwnerSupervisor&, const unsigned char*, const unsigned char*,
                    const unsigned char* subject, const std::vector<std::string>& recipients, Handle,
                    CPVariablesProvider*, const std::vector<FSSpec>& attachments, const VUVSendMailOptions&,
                    const FSSpec&, const VUVSendMailServer&, void*, VUVSendMailFunction, CPWindowPos*) {
    ++gShownMail.shown;
    gShownMail.subject = CPPascalToUTF8(subject);
    gShownMail.recipients = recipients;
    gShownMail.attachments = attachments;
    return true;
}

struct ToldMessages : CPQuestions {
    std::vector<std::string> messages;
    void Message(const PlatformMessage& message) override {
        messages.push_back(PlatformMacRomanToUTF8(message.text));
    }
};

std::string MenuItems(CPMenuControl& pullDown) {
    PlatformPopUpButton* button = pullDown.GetPlatformMenuControl();
    std::string text;
    for (int i = button->PullsDown() ? 1 : 0; i < button->NumberOfItems(); ++i) {
        const PlatformMenuItem* item = button->ItemAt(i);
        text += text.empty() ? "" : "|";
        text += item->Title() + (item->State() != 0 ? "*" : "");
    }
    return text;
}

} // namespace

// The colours pull-down: each item becomes the list's colour mode, kept in the group's
// invoice settings and checked alone in the pull-down, and found again when the list
// comes back; the lines take the colour of their kind, their client or none.
TEST_F(GroupFacturesDisplays, TheColoursPullDownSetsTheListsColourMode) {
    auto* shown = OpenInvoices();
    ASSERT_NE(shown, nullptr);
    bool enabled = false, checked = false;
    ASSERT_TRUE(shown->GetCommandState(kVUVFacturesColorsCommand, &enabled, &checked));
    EXPECT_TRUE(enabled);
    auto* colours = dynamic_cast<CPImagePullDownButton*>(shown->GetColorsMenuControl());
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(MenuItems(*colours), "Unie*|Selon dépense/recette|Selon devis/BL/facture|Selon le client|"
                                   "Selon l'affaire|Selon l'affectation");
    for (short item = 1; item <= 6; ++item) {
        SCOPED_TRACE(item);
        colours->SetValue(item);
        ASSERT_TRUE(shown->DoCommand(kVUVFacturesColorsCommand));
        VUVUserFacturesPrefs prefs;
        Group().GetPrefs(&prefs);
        EXPECT_EQ(prefs.colorMode, VUVMenuItem2FactureColor(item));
        const std::string items = MenuItems(*colours);
        EXPECT_EQ(std::count(items.begin(), items.end(), '*'), 1) << items;
        EXPECT_NE(items.find("*"), std::string::npos);
    }
    // By kind, then back on the list after another display: the stored mode is checked.
    colours->SetValue(3);
    ASSERT_TRUE(shown->DoCommand(kVUVFacturesColorsCommand));
    window->SelectDisplay(3001, false);
    ASSERT_TRUE(window->DoCommand(2023));
    shown = Shown<VUVMainWindowGroupeFacturesDisplay>();
    ASSERT_NE(shown, nullptr);
    colours = dynamic_cast<CPImagePullDownButton*>(shown->GetColorsMenuControl());
    EXPECT_NE(MenuItems(*colours).find("Selon devis/BL/facture*"), std::string::npos) << MenuItems(*colours);

    // The lines' colours: the three kinds apart, a client's own colour, black for none.
    FactureHeader h;
    const auto colour = [&](EtatFacture etat, short client, ColorMode mode) {
        h.etat = etat;
        h.client = client;
        const PlatformRGBColor c = VUVFactureLineColour(Group(), h, mode);
        return std::vector<int>{c.red, c.green, c.blue};
    };
    EXPECT_NE(colour(1, 0, 5), colour(2, 0, 5));
    EXPECT_NE(colour(2, 0, 5), colour(3, 0, 5));
    UserTiers record;
    Group().GetTiers()->ReadResource(dupont, &record, sizeof record);
    record.colorID = 4;
    Group().GetTiers()->SetResource(dupont, &record, sizeof record);
    PlatformRGBColor own{};
    Group().GetColor(4, own, nullptr);
    EXPECT_EQ(colour(3, dupont, 6), (std::vector<int>{own.red, own.green, own.blue}));
    EXPECT_NE(colour(3, dupont, 6), colour(3, 0, 6));
    EXPECT_EQ(colour(3, 0, 6), (std::vector<int>{0, 0, 0}));
}

// The selected document printed: through the print dialog to a PDF that reads the
// issuer, the client, the number, each line (article, quantity, unit price, VAT) and the
// totals of the record; opened, its page in a preview window; nothing selected, both off.
TEST_F(GroupFacturesDisplays, TheSelectedDocumentPrintsWithItsLinesAndTotals) {
    TauxTVA vingt;
    vingt.taux = 20;
    Record(Group().GetTVAs(), nullptr, 61, "Normal", vingt);
    VUVUserAddress issuer;
    stringToPString(std::string("Atelier Lefèvre"), issuer.company);
    stringToPString(std::string("12 rue des Lilas"), issuer.address1);
    stringToPString(std::string("Lyon"), issuer.town);
    Group().SetUserAddress(issuer);
    // Martin's invoice of two lines, the second at 20 % VAT.
    auto* shown = OpenInvoices();
    ASSERT_NE(shown, nullptr);
    const std::vector<int32_t> keys = shown->GetFactures().GetKeys();
    int32_t key = 0;
    unsigned long line = 0;
    Facture facture;
    for (size_t i = 0; i < keys.size() && key == 0; ++i) {
        Group().GetFacture(keys[i], &facture);
        if (facture.lignes.GetNumItems() == 2) key = keys[i], line = i + 1;
    }
    ASSERT_NE(key, 0);
    LigneFacture second;
    facture.lignes.GetArrayItem(2, second);
    second.tauxTVA = 61;
    second.quantity = 1.5;
    facture.lignes.SetArrayItem(2, second);
    Group().ModifyFacture(key, facture);

    const auto enabled = [&](uint32_t command) {
        bool on = false, checked = false;
        return shown->GetCommandState(command, &on, &checked) && on;
    };
    shown->SetUserSelection(CPArray_T<unsigned long>());
    EXPECT_FALSE(enabled(kVUVFacturesPrintDocCommand));
    EXPECT_FALSE(shown->DoCommand(kVUVFacturesPrintDocCommand));
    CPArray_T<unsigned long> selection;
    selection.AddItem(line);
    shown->SetUserSelection(selection);
    ASSERT_TRUE(enabled(kVUVFacturesPrintDocCommand));
    ASSERT_TRUE(enabled(kVUVFacturesOpenDocCommand));

    PlatformPrintChoice toPdf;
    toPdf.pdfPath = dir.Path("facture.pdf");
    ui.printAnswers = {toPdf};
    ASSERT_TRUE(shown->DoCommand(kVUVFacturesPrintDocCommand));
    ASSERT_EQ(PdfPageCount(toPdf.pdfPath), 1);
    const std::string text = RunCommand("pdftotext -layout '" + toPdf.pdfPath + "' -");
    Group().GetFacture(key, &facture);
    Str255 numero = {};
    GetNumero(facture, numero);
    for (const std::string& expected :
         {std::string("Atelier Lefèvre"), std::string("12 rue des Lilas"), std::string("Martin"),
          "Facture " + CPPascalToUTF8(numero), std::string("Licence"), std::string("Conseil"),
          std::string("100,00"), std::string("1,5"), std::string("20,0%")})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // 100 + 150 without VAT, 30 of VAT on the second line; the last "Total HT" is the
    // totals' (the first heads the lines' column).
    const auto total = [&](const char* label, const char* amount) {
        const size_t at = text.rfind(label);
        return at != std::string::npos &&
               text.find(amount, at) == text.find_first_not_of(" ", at + strlen(label));
    };
    EXPECT_TRUE(total("Total HT", "250,00")) << text;
    EXPECT_TRUE(total("Total TVA", "30,00")) << text;
    EXPECT_TRUE(total("Total TTC", "280,00")) << text;

    // Opened with no file of its own in the invoices' folder: its page in a preview.
    ASSERT_TRUE(shown->DoCommand(kVUVFacturesOpenDocCommand));
    EXPECT_NE(PlatformWindowServer::Shared().FindByTitle("Aperçu de Facture " + CPPascalToUTF8(numero)),
              nullptr);
}

// The e-mail of the selected document goes to its client with the document attached as
// a PDF; a client without an address is told so in French and no form shows.
TEST_F(GroupFacturesDisplays, TheSelectedDocumentIsMailedToItsClientWithItsPdf) {
    ToldMessages told;
    CPScopedQuestions scoped(&told);
    const VUVSendMailFormFunction installed = gScriptHooks.sendMailForm;
    gScriptHooks.sendMailForm = &RecordMailForm;
    gShownMail = ShownMail();
    auto* shown = OpenInvoices();
    ASSERT_NE(shown, nullptr);
    const std::vector<int32_t> keys = shown->GetFactures().GetKeys();
    CPArray_T<unsigned long> selection;
    selection.AddItem(1);
    shown->SetUserSelection(selection);
    Facture facture;
    Group().GetFacture(keys[0], &facture);
    ASSERT_EQ(facture.header.client, dupont);
    bool on = false, checked = false;
    ASSERT_TRUE(shown->GetCommandState(kVUVFacturesMailCommand, &on, &checked));
    EXPECT_TRUE(on);

    EXPECT_FALSE(shown->DoCommand(kVUVFacturesMailCommand));
    EXPECT_EQ(told.messages, std::vector<std::string>{"Ce client n'a pas d'adresse email."});
    EXPECT_EQ(gShownMail.shown, 0);

    UserTiers record;
    Group().GetTiers()->ReadResource(dupont, &record, sizeof record);
    Str255 address = {};
    stringToPString(std::string("  dupont@example.fr "), address);
    CPSetFieldText(record.email, sizeof record.email, address);
    Group().GetTiers()->SetResource(dupont, &record, sizeof record);
    told.messages.clear();
    ASSERT_TRUE(shown->DoCommand(kVUVFacturesMailCommand));
    EXPECT_TRUE(told.messages.empty());
    ASSERT_EQ(gShownMail.shown, 1);
    Str255 numero = {};
    GetNumero(facture, numero);
    EXPECT_EQ(gShownMail.subject, "Facture " + CPPascalToUTF8(numero));
    EXPECT_EQ(gShownMail.recipients, std::vector<std::string>{"dupont@example.fr"});
    ASSERT_EQ(gShownMail.attachments.size(), 1u);
    const std::string pdf = PlatformSpecPath(gShownMail.attachments[0]);
    EXPECT_EQ(PdfPageCount(pdf), 1);
    const std::string text = RunCommand("pdftotext '" + pdf + "' -");
    EXPECT_NE(text.find("Dupont"), std::string::npos) << text;
    EXPECT_NE(text.find("Conseil"), std::string::npos) << text;
    std::remove(pdf.c_str());
    gScriptHooks.sendMailForm = installed;
}

namespace {

// Keys typed into whatever modal dialog waits for input next.
struct TypedKeys {
    explicit TypedKeys(PlatformHeadlessBackend& backend) {
        backend.SetInputSource([this](uint32_t) {
            if (keys.empty()) return false;
            PlatformEvent e;
            e.kind = PlatformEventKind::KeyDown;
            e.ch = keys.front().first;
            e.modifiers = keys.front().second;
            e.window = PlatformWindowServer::Shared().KeyWindow() ? PlatformWindowServer::Shared().KeyWindow()->Id() : 0;
            PlatformEventPump::Shared().Post(e);
            keys.pop_front();
            return true;
        });
    }
    void Type(const std::string& text) {
        for (char c : text) keys.push_back({char32_t(uint8_t(c)), 0});
    }
    void Tab(int n = 1) {
        while (n-- > 0) keys.push_back({U'\t', 0});
    }
    void Return() { keys.push_back({U'\r', 0}); }
    void Escape() { keys.push_back({char32_t(27), 0}); }
    std::deque<std::pair<char32_t, uint16_t>> keys;
};

size_t CountFactures(VUVUserPreferences& group) {
    size_t n = 0;
    FactureHeader header;
    int32_t key = 0;
    for (bool more = group.GetFirstFacture(&header, &key); more; more = group.GetNextFacture(&header, &key)) ++n;
    return n;
}

std::string Text(const unsigned char* p) { return CPPascalToUTF8(p); }

} // namespace

// The strip's first button adds a document of the kind and client the list shows, with
// the next number of its kind and today's date, selected in the list and opened in the
// editor. Escape removes it and takes no number; typed lines and Return write it once,
// its totals those of its lines, and the number is taken.
TEST_F(GroupFacturesDisplays, TheStripAddsADocumentThroughTheEditor) {
    auto* shown = OpenInvoices();
    ASSERT_NE(shown, nullptr);
    TypedKeys typed(*backend);
    struct Case {
        EtatFacture shownKind, madeKind;
        bool ofMartin;
    } cases[] = {{0, 3, false}, {1, 1, false}, {2, 2, true}, {3, 3, true}};
    for (const Case& c : cases) {
        VUVFacturesRequest request;
        request.etat = c.shownKind;
        if (c.ofMartin) request.client = martin;
        shown->GetFactures().ShowDetail(request);
        const size_t before = CountFactures(Group());
        const size_t listed = shown->GetFactures().GetKeys().size();
        unsigned char expected[256] = {};
        const unsigned long today = CPGetDate();
        if (c.madeKind == 1) Group().GetNextNoDevis(nullptr, today, expected, false);
        else if (c.madeKind == 2) Group().GetNextNoBL(nullptr, today, expected, false);
        else Group().GetNextNoFacture(nullptr, today, expected, false);

        // Cancelled: the group as it was, the same number offered next time.
        typed.Escape();
        EXPECT_FALSE(shown->DoCommand(kVUVFacturesAddCommand));
        EXPECT_EQ(CountFactures(Group()), before) << int(c.shownKind);
        EXPECT_EQ(shown->GetFactures().GetKeys().size(), listed);
        unsigned char again[256] = {};
        if (c.madeKind == 1) Group().GetNextNoDevis(nullptr, today, again, false);
        else if (c.madeKind == 2) Group().GetNextNoBL(nullptr, today, again, false);
        else Group().GetNextNoFacture(nullptr, today, again, false);
        EXPECT_EQ(Text(again), Text(expected));

        // Confirmed: object, one line typed (article left free), Return.
        typed.Type("Travaux");
        typed.Tab(2);
        typed.Type("Pose");
        typed.Tab();
        typed.Type("2");
        typed.Tab();
        typed.Type("150");
        typed.Return();
        EXPECT_TRUE(shown->DoCommand(kVUVFacturesAddCommand));
        ASSERT_EQ(CountFactures(Group()), before + 1) << int(c.shownKind);
        ASSERT_EQ(shown->GetFactures().GetKeys().size(), listed + 1);
        CPArray_T<unsigned long> selected;
        shown->GetUserSelection(selected);
        ASSERT_EQ(selected.GetNumItems(), 1u);
        unsigned long index = 0;
        selected.GetArrayItem(1, index);
        ASSERT_GE(index, 1u);
        const int32_t key = shown->GetFactures().GetKeys()[index - 1];
        Facture made;
        Group().GetFacture(key, &made);
        EXPECT_EQ(made.header.etat, c.madeKind);
        EXPECT_EQ(made.header.client, c.ofMartin ? martin : 0);
        unsigned char numero[256] = {};
        EXPECT_EQ(Text(GetNumero(made, numero)), Text(expected));
        EXPECT_LE(std::abs(double(GetDate(made)) - double(today)), 86400.0);
        EXPECT_EQ(Text(made.header.libelle), "Travaux");
        ASSERT_EQ(made.lignes.GetNumItems(), 1u);
        LigneFacture ligne;
        made.lignes.GetArrayItem(1, ligne);
        EXPECT_EQ(Text(ligne.libelle), "Pose");
        EXPECT_DOUBLE_EQ(double(ligne.quantity), 2);
        EXPECT_DOUBLE_EQ(double(ligne.pu), 150);
        EXPECT_DOUBLE_EQ(double(made.header.total_ht), 300);
        EXPECT_DOUBLE_EQ(double(made.header.total_ttc), 300);
        // The number is taken: the next one differs.
        if (c.madeKind == 1) Group().GetNextNoDevis(nullptr, today, again, false);
        else if (c.madeKind == 2) Group().GetNextNoBL(nullptr, today, again, false);
        else Group().GetNextNoFacture(nullptr, today, again, false);
        EXPECT_NE(Text(again), Text(expected));

        // Return on the list opens it again; Escape leaves it as it is.
        typed.Escape();
        EXPECT_FALSE(shown->DoCommand(kVUVFacturesEditCommand));
        Facture after;
        Group().GetFacture(key, &after);
        EXPECT_EQ(Text(after.header.libelle), "Travaux");
        EXPECT_EQ(after.lignes.GetNumItems(), 1u);
    }
    EXPECT_TRUE(typed.keys.empty());

    // The keys the main window hands the display: command-Return adds (here cancelled),
    // Return opens the selected document in the editor (here confirmed unchanged).
    const size_t before = CountFactures(Group());
    typed.Escape();
    EXPECT_TRUE(static_cast<VUVMainWindowDisplay*>(shown)->HandleKeyDown(char(13), kPlatformCmdKey));
    EXPECT_TRUE(typed.keys.empty());
    EXPECT_EQ(CountFactures(Group()), before);
    CPArray_T<unsigned long> first;
    first.AddItem(1);
    shown->SetUserSelection(first);
    typed.Return();
    EXPECT_TRUE(static_cast<VUVMainWindowDisplay*>(shown)->HandleKeyDown(char(13), 0));
    EXPECT_TRUE(typed.keys.empty());
    EXPECT_EQ(CountFactures(Group()), before);

    // The group's file read back holds the documents added, each with its line.
    window.reset();
    app->CloseAllComptes();
    app->CloseUserPreferences(&gUserPrefs);
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    EXPECT_EQ(CountFactures(Group()), before);
    size_t added = 0;
    FactureHeader header;
    int32_t key = 0;
    for (bool more = Group().GetFirstFacture(&header, &key); more; more = Group().GetNextFacture(&header, &key)) {
        Facture facture;
        Group().GetFacture(key, &facture);
        if (Text(facture.header.libelle) != "Travaux") continue;
        ++added;
        EXPECT_EQ(facture.lignes.GetNumItems(), 1u);
        EXPECT_DOUBLE_EQ(double(facture.header.total_ht), 300);
    }
    EXPECT_EQ(added, std::size(cases));
}

// The editor's totals are those of its lines, each rate's VAT on the rate's sum; lines
// beyond those shown are kept and counted. Every field is called by its label; a
// picture of the editor.
TEST_F(GroupFacturesDisplays, TheEditorsTotalsAreThoseOfItsLines) {
    TauxTVA normal, reduit;
    normal.taux = 20;
    reduit.taux = 5.5;
    const short tva20 = Record(Group().GetTVAs(), nullptr, 61, "Normal", normal);
    const short tva55 = Record(Group().GetTVAs(), nullptr, 62, "Réduit", reduit);
    struct Line {
        double quantity, pu;
        short tva;
    };
    struct Case {
        std::vector<Line> lines;
        double ht, tva;
    } cases[] = {
        {{}, 0, 0},
        {{{2, 150, 0}}, 300, 0},
        {{{1, 100, tva20}, {3, 10, tva55}}, 130, 21.65},
        {{{1, 100, tva20}, {1, 50, tva20}, {2, -25, tva20}, {1, 1000, tva55}}, 1100, 75},
    };
    for (const Case& c : cases) {
        Facture facture;
        facture.header.etat = 3;
        facture.header.date = CPGetDate(1, 2, 2026);
        for (const Line& l : c.lines) {
            LigneFacture ligne;
            stringToPString("Ligne", ligne.libelle);
            ligne.quantity = l.quantity;
            ligne.pu = l.pu;
            ligne.tauxTVA = l.tva;
            facture.lignes.AddItem(ligne);
        }
        VUVFactureDlg dialog(Group(), facture);
        Facture read = dialog.Read();
        EXPECT_EQ(read.lignes.GetNumItems(), c.lines.size());
        EXPECT_NEAR(double(read.header.total_ht), c.ht, 0.001) << c.lines.size();
        EXPECT_NEAR(double(read.header.total_tva), c.tva, 0.001) << c.lines.size();
        EXPECT_NEAR(double(read.header.total_ttc), c.ht + c.tva, 0.001) << c.lines.size();
    }

    Facture facture;
    facture.header.etat = 3;
    facture.header.client = dupont;
    facture.header.date = CPGetDate(1, 2, 2026);
    stringToPString("F-7", facture.header.numero);
    stringToPString("Installation", facture.header.libelle);
    LigneFacture ligne;
    ligne.article = conseil;
    stringToPString("Conseil", ligne.libelle);
    ligne.quantity = 2;
    ligne.pu = 450;
    ligne.tauxTVA = tva20;
    facture.lignes.AddItem(ligne);
    VUVFactureDlg dialog(Group(), facture);
    std::vector<std::string> names, unnamed;
    for (PlatformView* view : dialog.GetWindow()->ContentView()->Subviews()) {
        const PlatformAccessibleInfo info = view->AccessibleInfo();
        if (info.focusable && info.name.empty()) unnamed.push_back(view->Identifier());
        if (info.role == PlatformAccessibleRole::TextField || info.role == PlatformAccessibleRole::ComboBox)
            names.push_back(info.name);
    }
    EXPECT_TRUE(unnamed.empty()) << unnamed.front();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "Client");
    EXPECT_EQ(names[1], "Date");
    EXPECT_EQ(names[2], "Objet");
    PlatformWindow* w = dialog.GetWindow();
    dialog.Show();
    w->Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/displays/facture-editeur.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/displays/facture-editeur-", {},
                                    message))
        << message;
}
