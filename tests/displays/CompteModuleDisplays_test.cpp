// An account's displays over its modules in the main window: the securities list with
// the operations of the one security chosen below it, the portfolio whose lower pane
// follows the table's selection (a cell's operations, a security's quote page, or the
// prompt), the detail that asks for its criteria and keeps them across visits, the
// bank's web site, and the reconciliation of the downloaded bank lines.
#include "records/VUVRecordHooks.h"
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "app/VUVContainer.h"
#include "core/CPDates.h"
#include "core/CPResourceSet.h"
#include "account/VUVCompteWindows.h"
#include "displays/account/VUVMainWindowCompteDetailDisplay.h"
#include "displays/account/VUVMainWindowCompteInternetDisplay.h"
#include "displays/account/VUVMainWindowCompteItem.h"
#include "displays/account/VUVMainWindowCompteListDisplay.h"
#include "displays/account/VUVMainWindowCompteListeDisplay.h"
#include "displays/account/VUVMainWindowComptePortefeuilleDisplay.h"
#include "displays/account/VUVMainWindowCompteWebDisplay.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVDetailViews.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "mainwindow/VUVMainWindowWeb.h"
#include "platform/MacRoman.h"
#include "platform/event/PlatformEvent.h"
#include "platform/kit/PlatformControl.h"
#include "platform/web/PlatformFakeWebEngine.h"
#include "records/VUVCompteListPrefs.h"
#include "ui/CPTextField.h"
#include "records/Operation.h"
#include "register/VUVCompteListView.h"
#include "records/Titre.h"
#include "records/VUVCompteDisplaySets.h"
#include "records/VUVCompteReferenceSets.h"
#include "records/VUVFilterSets.h"
#include "records/VUVSelectionCriteria.h"
#include "records/VUVSelectionMask.h"
#include "platform/System.h"
#include "ui/CPControl.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPTableSelection.h"
#include "ui/CPViewToolbarView.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

uint32_t Day(int d, int m, int y) { return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + 12 * 3600; }

class CompteModuleDisplays : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        VUVUserCompteServices* made = nullptr;
        ASSERT_TRUE(app->CreateCompte(dir.Spec("Titres"), &made));
        compte = dynamic_cast<VUVCompte*>(made);
        ASSERT_NE(compte, nullptr);
        ASSERT_EQ(VUVGetUserPreferences()->AddCompte(dir.Spec("Titres")), 1);
        compte->SetHasTitres(true);
        // Two securities: two operations of the first, one of the second, one of neither.
        alpha = AddTitre("Alpha");
        zeta = AddTitre("Zeta");
        for (short titre : {alpha, zeta, alpha, short(0)}) Add(titre, -100);
    }
    void TearDown() override {
        window.reset();
        HeadlessContainerFixture::TearDown();
    }
    short AddTitre(const char* name) {
        VUVCompteTitresSet& set = *compte->GetTitres();
        const short id = set.GetUniqueID();
        Titre titre;
        titre.coursAchat = titre.coursVente = 10;
        set.AddResource(id, CPString(name), titre, nullptr);
        return id;
    }
    int32_t Add(short titre, double amount) {
        Operation op;
        op.date = Day(3, 2, 2027);
        op.mois = CPGetMonth(op.date);
        op.montant = amount;
        op.status = kOpEngage;
        op.titre = titre;
        op.isATitre = titre != 0;
        op.quantity = titre ? 1 : 0;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
        return id;
    }
    VUVMainWindow& Open() {
        window = std::make_unique<VUVMainWindow>(*app, *app);
        window->SetContext();
        EXPECT_TRUE(window->SelectDocumentItem(1001, false, true));
        return *window;
    }
    // The window's idle tick: a display asked for by another shows then.
    static void Idle() {
        PlatformEventPump& pump = PlatformEventPump::Shared();
        pump.AdvanceTo(pump.Now() + 30, PlatformRunLoopMode::Default);
    }
    template <class D> D* Shown() { return window ? dynamic_cast<D*>(window->GetDisplay()) : nullptr; }
    // The list's line (from 0) of a record.
    static short LineOf(VUVMainWindowCompteListeDisplay& list, short id) {
        for (unsigned long p = 1; p <= list.GetNbOfShownLines(); ++p)
            if (list.DataIndexToDataRef(list.ListToDataIndex(p)) == id) return short(p - 1);
        ADD_FAILURE() << "no line for " << id;
        return short(0);
    }
    static std::string Tip(CPPane* pane) {
        auto* button = dynamic_cast<CPButton*>(pane);
        return button && button->GetPlatformButton() ? button->GetPlatformButton()->ToolTip() : std::string("?");
    }

    VUVCompte* compte = nullptr;
    short alpha = 0, zeta = 0;
    std::unique_ptr<VUVMainWindow> window;
};

} // namespace

// The rows of an account with securities are chosen, and the commands reach them.
TEST_F(CompteModuleDisplays, ThePortfolioAndSecuritiesRowsShowTheirDisplays) {
    VUVMainWindow& w = Open();
    for (short id : {short(2400), short(2401), short(2300)}) EXPECT_TRUE(VUVMainWindowCompteItem::HasDisplay(id)) << id;
    w.SelectDisplay(2401, false);
    ASSERT_NE(Shown<VUVMainWindowCompteListeDisplay>(), nullptr);
    EXPECT_TRUE(w.DoCommand(1107));
    EXPECT_EQ(w.GetSelectedDisplayItem(), 2400);
    ASSERT_NE(Shown<VUVMainWindowComptePortefeuilleDisplay>(), nullptr);
    // The account knows the display as its portfolio while it shows, and no longer after.
    EXPECT_EQ(compte->GetCompteTitres(), static_cast<VUVModule*>(Shown<VUVMainWindowComptePortefeuilleDisplay>()));
    // The portfolio's list command goes to the securities list once the command is over.
    EXPECT_TRUE(w.DoCommand(kVUVTitresListCommand));
    EXPECT_EQ(w.GetSelectedDisplayItem(), 2400);
    Idle();
    EXPECT_EQ(w.GetSelectedDisplayItem(), 2401);
    EXPECT_EQ(compte->GetCompteTitres(), nullptr);
}

// The securities list: its strip, the prompt below, the one security chosen listing its
// operations with a running balance; the same line again keeps what is below, two lines
// or none bring the prompt back; the divider starts at two thirds.
TEST_F(CompteModuleDisplays, TheSecuritiesListShowsTheOperationsOfTheSecurityChosen) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(2401, false);
    auto* display = Shown<VUVMainWindowCompteListeDisplay>();
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(display->IsSplit());
    const auto& items = display->GetStrip()->GetItems();
    std::vector<std::string> tips;
    for (const auto& item : items) tips.push_back(Tip(item.control));
    EXPECT_EQ(tips, (std::vector<std::string>{"Ajouter un nouveau titre", "Supprimer un titre", "Modifier un titre",
                                              "Trier par ordre alphabétique", "Présentation d'origine",
                                              "Mettre à jour les cours des titres"}));
    auto* prompt = dynamic_cast<VUVMainWindowMessageSubDisplay*>(display->GetSubDisplay());
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(display->GetNbOfShownLines(), 2u);

    const auto lineOf = [&](short id) { return LineOf(*display, id); };
    const struct {
        std::vector<short> lines;
        short shown;      // the security whose operations show below; 0: the prompt
        int32_t count = 0;
    } cases[] = {
        {{lineOf(alpha)}, alpha, 2},
        {{lineOf(zeta)}, zeta, 1},
        {{lineOf(alpha), lineOf(zeta)}, 0},
        {{}, 0},
    };
    CPDataViewerListView& list = *display->GetList();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        list.SetSelection(c.lines);
        EXPECT_EQ(display->GetSelectedRecord(), c.shown);
        auto* detail = dynamic_cast<VUVMainWindowDetailSubDisplay*>(display->GetSubDisplay());
        if (!c.shown) {
            EXPECT_NE(dynamic_cast<VUVMainWindowMessageSubDisplay*>(display->GetSubDisplay()), nullptr);
            continue;
        }
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->GetNbOfItems(), c.count);
        EXPECT_TRUE(detail->GetFilter()->GetShowSolde());
        display->UserSelectionChanged();
        EXPECT_EQ(display->GetSubDisplay(), detail);
    }
}

// Adding, deleting (after a yes) and sorting (after a yes) in the list; the portfolio's
// table follows each change of the securities.
TEST_F(CompteModuleDisplays, TheSecuritiesChangedInTheListShowInThePortfolio) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(2400, false);
    auto* portfolio = Shown<VUVMainWindowComptePortefeuilleDisplay>();
    ASSERT_NE(portfolio, nullptr);
    EXPECT_EQ(portfolio->GetTable().GetRows().GetNbOfDataHeaders(), 2);

    w.SelectDisplay(2401, false);
    auto* list = Shown<VUVMainWindowCompteListeDisplay>();
    ASSERT_NE(list, nullptr);
    VUVCompteTitresSet& set = *compte->GetTitres();
    // Added and renamed as the security's editor does: the list follows.
    const short omega = AddTitre("Omega");
    EXPECT_EQ(list->GetNbOfShownLines(), 3u);
    set.SetResourceName(omega, CPString("Beta"));
    // Deleting asks first: no keeps the security.
    list->GetList()->SetSelection({LineOf(*list, omega)});
    ui.yesNoAnswers = {false};
    EXPECT_TRUE(w.DoCommand(952));
    EXPECT_EQ(set.GetResourcesCount(), 3);
    ui.yesNoAnswers = {true};
    EXPECT_TRUE(w.DoCommand(952));
    EXPECT_EQ(set.GetResourcesCount(), 2);
    // Sorting asks too; the list then runs in alphabetical order.
    ui.yesNoAnswers = {true};
    EXPECT_TRUE(w.DoCommand(955));
    std::vector<std::string> names;
    for (unsigned long p = 1; p <= list->GetNbOfShownLines(); ++p) {
        Str255 name = {};
        set.GetResourceName(short(list->DataIndexToDataRef(list->ListToDataIndex(p))), name);
        names.push_back(PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<char*>(name + 1), name[0])));
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << testing::PrintToString(names);

    w.SelectDisplay(2400, false);
    portfolio = Shown<VUVMainWindowComptePortefeuilleDisplay>();
    ASSERT_NE(portfolio, nullptr);
    EXPECT_EQ(portfolio->GetTable().GetRows().GetNbOfDataHeaders(), 2);
    // A security added while the portfolio shows is a row at once.
    AddTitre("Omega");
    EXPECT_EQ(portfolio->GetTable().GetRows().GetNbOfDataHeaders(), 3);
}

// The securities editor run from the list's add and edit commands, fed keys as a person
// types them: the list and the portfolio's rows (what a screen reader hears of them)
// follow each change, the portfolio in the list's order once it is sorted, and an edit
// made from the portfolio shows in its row at once.
TEST_F(CompteModuleDisplays, TheSecuritiesEditorChangesTheListAndThePortfolio) {
    std::deque<PlatformEvent> input;
    backend->SetInputSource([&input](uint32_t) {
        if (input.empty()) return false;
        PlatformEventPump::Shared().Post(input.front());
        input.pop_front();
        return true;
    });
    // Keys for the front dialog: '\t' moves to the next field, '\r' is OK.
    const auto type = [&](const std::string& keys) {
        for (char c : keys) {
            PlatformEvent e;
            e.kind = PlatformEventKind::KeyDown;
            e.ch = char32_t(uint8_t(c));
            e.classicKey = c == '\t' ? 0x30 : 0;
            input.push_back(e);
        }
    };
    const auto text = [](const unsigned char* p) {
        return PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(p + 1), p[0]));
    };
    VUVCompteTitresSet& set = *compte->GetTitres();
    VUVMainWindow& w = Open();
    w.SelectDisplay(2401, false);
    auto* list = Shown<VUVMainWindowCompteListeDisplay>();
    ASSERT_NE(list, nullptr);
    const auto listed = [&] {
        std::vector<std::string> names;
        for (unsigned long p = 1; p <= list->GetNbOfShownLines(); ++p) {
            Str255 name = {};
            set.GetResourceName(short(list->DataIndexToDataRef(list->ListToDataIndex(p))), name);
            names.push_back(text(name));
        }
        return names;
    };

    // Added: the editor opens on the proposed name, typed over.
    type("Delta\r");
    EXPECT_TRUE(w.DoCommand(950));
    EXPECT_TRUE(input.empty());
    EXPECT_EQ(listed(), (std::vector<std::string>{"Alpha", "Zeta", "Delta"}));
    // Zeta renamed and its selling quote, the seventh field after the name, typed.
    list->GetList()->SetSelection({LineOf(*list, zeta)});
    type("Omega\t\t\t\t\t\t\t12\r");
    EXPECT_TRUE(w.DoCommand(951));
    EXPECT_TRUE(input.empty());
    Titre titre;
    set.GetResource(zeta, &titre);
    EXPECT_DOUBLE_EQ(titre.coursVente, 12);
    // Cancelled: nothing changes.
    type("Autre\x1b");
    EXPECT_TRUE(w.DoCommand(951));
    EXPECT_EQ(listed(), (std::vector<std::string>{"Alpha", "Omega", "Delta"}));
    ui.yesNoAnswers = {true};
    EXPECT_TRUE(w.DoCommand(955));
    EXPECT_EQ(listed(), (std::vector<std::string>{"Alpha", "Delta", "Omega"}));

    w.SelectDisplay(2400, false);
    auto* portfolio = Shown<VUVMainWindowComptePortefeuilleDisplay>();
    ASSERT_NE(portfolio, nullptr);
    VUVMainWindowTableView& table = *portfolio->GetTableView();
    const auto rows = [&] {
        std::vector<std::string> read;
        for (short r = 1, n = portfolio->GetTable().GetRows().GetNbOfDataHeaders(); r <= n; ++r)
            read.push_back(table.AccessibleRow(r));
        return read;
    };
    const auto startsWith = [](const std::string& s, const char* head) { return s.rfind(head, 0) == 0; };
    std::vector<std::string> read = rows();
    ASSERT_EQ(read.size(), 3u) << testing::PrintToString(read);
    EXPECT_TRUE(startsWith(read[0], "Alpha") && startsWith(read[1], "Delta") && startsWith(read[2], "Omega"))
        << testing::PrintToString(read);
    EXPECT_NE(read[2].find("12,00"), std::string::npos) << read[2];
    // From the portfolio: the editor on Omega, renamed again and requoted.
    type("Sigma\t\t\t\t\t\t\t15\r");
    EXPECT_TRUE(portfolio->EditTitre(zeta));
    EXPECT_TRUE(input.empty());
    read = rows();
    ASSERT_EQ(read.size(), 3u);
    EXPECT_TRUE(startsWith(read[2], "Sigma")) << read[2];
    EXPECT_NE(read[2].find("15,00"), std::string::npos) << read[2];
}

// The portfolio's lower pane by what the table selects: one cell of an amount column
// lists its operations, one of a quote column shows the quote page, one of the other
// columns the prompt; a whole row the quote page; folded, nothing is built, and unfolding
// builds what the selection asks for. The divider starts at half the height; a stored
// one too high comes down to 50.
TEST_F(CompteModuleDisplays, ThePortfoliosLowerPaneFollowsTheSelection) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(2400, false);
    auto* display = Shown<VUVMainWindowComptePortefeuilleDisplay>();
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->GetSplitView(), nullptr);
    CPTableSelection& selection = *display->GetTableView()->GetSelection();
    enum class Shows { kPrompt, kOperations, kQuotePage };
    const struct {
        const char* what;
        CPTableSelectionKind kind;
        CPTableSelectionItem item; // (column, row)
        Shows shows;
    } cases[] = {
        {"cell of column 3", kCPCellsSelection, {3, 1}, Shows::kOperations},
        {"cell of column 12", kCPCellsSelection, {12, 1}, Shows::kQuotePage},
        {"cell of column 7", kCPCellsSelection, {7, 1}, Shows::kPrompt},
        {"row of a security", kCPRowsSelection, {0, 2}, Shows::kQuotePage},
    };
    const auto shows = [&] {
        VUVMainWindowDisplay* sub = display->GetSubDisplay();
        if (dynamic_cast<VUVMainWindowDetailSubDisplay*>(sub)) return Shows::kOperations;
        if (dynamic_cast<VUVMainWindowWebDisplay*>(sub)) return Shows::kQuotePage;
        EXPECT_NE(dynamic_cast<VUVMainWindowMessageSubDisplay*>(sub), nullptr);
        return Shows::kPrompt;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        selection.ClearSelection();
        if (c.kind == kCPRowsSelection) selection.SelectRow(c.item.row, 0);
        else selection.SelectCell(c.item.column, c.item.row, 0);
        EXPECT_EQ(shows(), c.shows);
    }
    // Folded: the selection builds nothing; unfolded, the cell's operations come.
    display->GetSplitView()->CollapseSubView(2, false);
    selection.ClearSelection();
    selection.SelectCell(3, 1, 0);
    EXPECT_EQ(shows(), Shows::kPrompt);
    display->GetSplitView()->UncollapseSubView(2, false);
    EXPECT_EQ(shows(), Shows::kOperations);

    // The layout is the account's: a divider stored at 10 comes back at 50.
    VUVModuleDisplayPrefs kept;
    kept.mode = 1;
    kept.options = 10;
    ASSERT_TRUE(compte->GetModuleDisplayPrefs()->WriteResource(kVUVCompteTitresNumber, CPString(""), &kept,
                                                               sizeof kept));
    window.reset();
    Open().SelectDisplay(2400, false);
    display = Shown<VUVMainWindowComptePortefeuilleDisplay>();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetSplitView()->GetPosition(1), 50);
}

namespace {

// The criteria dialog: counts its showings and gives the mask set, or cancels.
int gAsked = 0;
std::optional<VUVSelectionMask> gGiven;
bool GiveCriteria(VUVCompteServices*, unsigned char*, VUVSelectionMask& mask, bool, bool, bool, bool) {
    ++gAsked;
    if (!gGiven) return false;
    mask = *gGiven;
    return true;
}

} // namespace

// The detail asks for its criteria when first shown (cancelled: it lists nothing, as the
// window gave it); criteria given list their operations; leaving and coming back by the
// history applies them again with the place and lines selected, without asking; the
// strip's first button asks again; the new-window button is on without criteria.
TEST_F(CompteModuleDisplays, TheDetailKeepsItsCriteriaAcrossVisits) {
    gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
    gRecordHooks.selectionEditor = &GiveCriteria;
    gAsked = 0;
    gGiven.reset();
    VUVMainWindow& w = Open();
    w.SelectDisplay(2300, false);
    auto* display = Shown<VUVMainWindowCompteDetailDisplay>();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(gAsked, 1);
    EXPECT_FALSE(display->CriteriaDefined());
    EXPECT_EQ(display->GetNbOfItems(), 0);
    bool enabled = false, checked = true;
    ASSERT_TRUE(w.GetCommandState(kVUVDetailNewWindowCommand, &enabled, &checked));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(checked);

    // Every operation with an amount under zero: the three of the securities and the fourth.
    VUVSelectionMask every;
    gGiven = every;
    EXPECT_TRUE(w.DoCommand(kVUVDetailCriteriaCommand));
    EXPECT_EQ(gAsked, 2);
    ASSERT_TRUE(display->CriteriaDefined());
    const int32_t listed = display->GetNbOfItems();
    EXPECT_EQ(listed, 4);
    display->GetListView()->SetSelection({1, 2});

    w.SelectDisplay(2001, false);
    w.GoBackward();
    display = Shown<VUVMainWindowCompteDetailDisplay>();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(gAsked, 2);
    EXPECT_TRUE(display->CriteriaDefined());
    EXPECT_EQ(display->GetNbOfItems(), listed);
    std::vector<short> lines;
    display->GetListView()->GetSelection(lines);
    EXPECT_EQ(lines, (std::vector<short>{1, 2}));
    // Back to the list before it, then forward: the same again, still without asking.
    w.GoBackward();
    EXPECT_EQ(w.GetSelectedDisplayItem(), 2001);
    w.GoForward();
    display = Shown<VUVMainWindowCompteDetailDisplay>();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(gAsked, 2);
    EXPECT_EQ(display->GetNbOfItems(), listed);
    lines.clear();
    display->GetListView()->GetSelection(lines);
    EXPECT_EQ(lines, (std::vector<short>{1, 2}));

    // A line shown from the detail's command: the register, on its operation, once the
    // command is over.
    DetailItem item;
    ASSERT_TRUE(display->GetDetailItem(2, &item));
    display->GetListView()->SetSelection({1});
    EXPECT_TRUE(w.DoCommand(kVUVDetailShowLineCommand));
    EXPECT_EQ(w.GetSelectedDisplayItem(), 2300);
    Idle();
    EXPECT_EQ(w.GetSelectedDisplayItem(), 2001);
    auto* list = Shown<VUVMainWindowCompteListDisplay>();
    ASSERT_NE(list, nullptr);
    Operation op;
    compte->GetOperation(item.operation, &op);
    uint32_t line = 0;
    ASSERT_TRUE(list->FindOperation(OpRefnum(op.header.dataID), &line));
    EXPECT_EQ(list->GetListView()->GetSelectedLines(), std::vector<uint32_t>{line});
    gRecordHooks.selectionEditor = nullptr;
    gRecordHooks.selectionModule = nullptr;
}

// With the option key the criteria button offers the account's saved selections in place
// of the criteria dialog: the one chosen is applied; the chooser cancelled, or the
// selection chosen deleted meanwhile, leaves the criteria as they were.
TEST_F(CompteModuleDisplays, TheOptionKeyAppliesASavedSelection) {
    gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
    gRecordHooks.selectionEditor = &GiveCriteria;
    gAsked = 0;
    gGiven.reset();
    Add(0, 250);
    VUVSelectionMask income;
    income.mntT = kSelIncome;
    VUVCompteSelectionsSet& saved = *compte->GetSelections();
    const short recettes = saved.GetUniqueID();
    saved.AddResource(recettes, CPString("Recettes"), income, nullptr);
    VUVMainWindow& w = Open();
    w.SelectDisplay(2300, false);
    auto* display = Shown<VUVMainWindowCompteDetailDisplay>();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(gAsked, 1);

    PlatformSetModifierKeys(kPlatformOptionKey);
    ui.chooseAnswers = {std::vector<int16_t>{0}};
    EXPECT_TRUE(w.DoCommand(kVUVDetailCriteriaCommand));
    EXPECT_EQ(gAsked, 1) << "the criteria dialog is not shown";
    ASSERT_TRUE(display->CriteriaDefined());
    EXPECT_EQ(display->GetNbOfItems(), 1);
    const int16_t direction = display->GetCriteria().mntT;
    EXPECT_EQ(direction, kSelIncome);
    ui.chooseAnswers = {std::nullopt};
    EXPECT_TRUE(w.DoCommand(kVUVDetailCriteriaCommand));
    EXPECT_EQ(display->GetNbOfItems(), 1);
    PlatformSetModifierKeys(0);
    EXPECT_TRUE(ui.chooseAnswers.empty());
    gRecordHooks.selectionEditor = nullptr;
    gRecordHooks.selectionModule = nullptr;
}

// The bank's site in the window: the home page at first, an address typed and loaded, a
// file address refused with its message and nothing loaded; the page left comes back
// with the display; the login typed only into the bank's https pages; a statement taken
// over goes to the reconciliation display of the account.
TEST_F(CompteModuleDisplays, TheBankSiteShowsItsPagesAndKeepsTheLoginToTheBank) {
    PlatformFakeWebSite site;
    site.Serve("https://banque.test/", "<html><head><title>Ma banque</title></head><body>Accueil</body></html>");
    site.Serve("https://banque.test/comptes.html", "<html><head><title>Comptes</title></head><body>x</body></html>");
    site.Serve("http://banque.test/clair.html", "<html><head><title>Clair</title></head><body>x</body></html>");
    PlatformFakeWebSite::Install(&site);
    VUVComptePointagePrefs prefs;
    compte->GetPrefs(prefs);
    CPStrCopy(CPString("https://banque.test/"), prefs.url);
    CPStrCopy(CPString("jdupont"), prefs.login);
    compte->SetPrefs(prefs);
    VUVMainWindow& w = Open();
    w.SelectDisplay(2003, false);
    auto* display = Shown<VUVMainWindowCompteWebDisplay>();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(compte->GetCompteWeb(), static_cast<VUVModule*>(display));
    auto& page = dynamic_cast<PlatformFakeWebEngine&>(display->GetWebView()->GetPlatformWebView());
    EXPECT_EQ(page.Title(), "Ma banque");
    unsigned char typed[256] = {0};
    display->GetURLEditField(typed);
    EXPECT_EQ(PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<char*>(typed + 1), typed[0])),
              "https://banque.test/");

    const struct {
        const char* address;
        const char* title; // the page then shown
        std::vector<short> told;
    } cases[] = {
        {"https://banque.test/comptes.html", "Comptes", {}},
        {"file:///etc/passwd", "Comptes", {kVUVCompteWebBadAddressIndex}},
        {"javascript:alert(1)", "Comptes", {kVUVCompteWebBadAddressIndex}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        ui.requests.clear();
        display->GetAddressField()->SetText(CPString(c.address), -1, false);
        EXPECT_TRUE(w.DoCommand(kVUVCompteWebLoadURL));
        EXPECT_EQ(page.Title(), c.title);
        std::vector<short> told;
        for (const auto& r : ui.requests)
            if (r.message.listId == kVUVCompteWebStrings) told.push_back(r.message.index);
        EXPECT_EQ(told, c.told);
    }
    // The login goes to the bank's https page; not to a page in clear.
    display->GetAddressField()->SetText(CPString("https://banque.test/comptes.html"), -1, false);
    w.DoCommand(kVUVCompteWebLoadURL);
    EXPECT_TRUE(w.DoCommand(kVUVCompteWebWriteLogin));
    EXPECT_EQ(page.TypedText(), "jdupont");
    page.LoadURL("http://banque.test/clair.html");
    EXPECT_TRUE(w.DoCommand(kVUVCompteWebWriteLogin));
    EXPECT_EQ(page.TypedText(), "jdupont");

    // Back from the register: the page left, not the home page.
    page.LoadURL("https://banque.test/comptes.html");
    w.SelectDisplay(2001, false);
    EXPECT_EQ(compte->GetCompteWeb(), nullptr);
    w.GoBackward();
    display = Shown<VUVMainWindowCompteWebDisplay>();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(dynamic_cast<PlatformFakeWebEngine&>(display->GetWebView()->GetPlatformWebView()).Title(), "Comptes");

    display->GoToRapprochementInternet();
    Idle();
    EXPECT_EQ(w.GetSelectedDisplayItem(), 2004);
    ASSERT_NE(Shown<VUVMainWindowCompteInternetDisplay>(), nullptr);
    PlatformFakeWebSite::Install(nullptr);
}

// The bank lines beside the operations: the strip's controls, the cards pop-up only in
// the card views, and both lists' places kept across a visit elsewhere.
TEST_F(CompteModuleDisplays, TheReconciliationShowsTheCardsPopUpOnlyInTheCardViews) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(2004, false);
    auto* display = Shown<VUVMainWindowCompteInternetDisplay>();
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->GetSplitView(), nullptr);
    const size_t controls = display->GetStrip()->GetItems().size();
    EXPECT_EQ(controls, 11u);
    EXPECT_EQ(display->GetCartesPopUp(), nullptr);
    display->ShowEncours();
    ASSERT_NE(display->GetCartesPopUp(), nullptr);
    EXPECT_EQ(display->GetStrip()->GetItems().size(), controls + 1);
    display->ShowDebitDiffere(1);
    EXPECT_EQ(display->GetStrip()->GetItems().size(), controls + 1);
    display->ShowOperations();
    EXPECT_EQ(display->GetCartesPopUp(), nullptr);
    EXPECT_EQ(display->GetStrip()->GetItems().size(), controls);
    // The operations' pane folded with the divider at 120: so again after a visit.
    display->GetSplitView()->SetPosition(1, 120);
    display->GetSplitView()->CollapseSubView(2, false);
    w.SelectDisplay(2001, false);
    w.GoBackward();
    display = Shown<VUVMainWindowCompteInternetDisplay>();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->GetSplitView()->IsSubViewCollapsed(2));
    EXPECT_EQ(display->GetSplitView()->GetDividerPosition(), 120);
}
