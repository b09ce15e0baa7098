// An account in the main window: its rows in the displays pane (greyed while their
// display is not built) and the sections left open (kept in the account's record 10039,
// also when it closes while shown), the display shown after the group's or another
// account's, the account's go-to commands, and its operations list: the pop-ups the
// register fills, what the list shows kept between visits with the operations added
// meanwhile, and the offer to adjust the reconciliation dates.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "app/VUVContainer.h"
#include "cocoa/CocoaListViewController.h"
#include "core/CPDates.h"
#include "core/CPResourceSet.h"
#include "displays/account/VUVMainWindowComptePrefsDisplay.h"
#include "prefs/VUVComptePrefsTabFormView.h"
#include "ui/CPFormView.h"
#include "ui/CPFormViewContainers.h"
#include "displays/account/VUVMainWindowCompteDisplay.h"
#include "displays/account/VUVMainWindowCompteInternetDisplay.h"
#include "displays/account/VUVMainWindowCompteItem.h"
#include "displays/account/VUVMainWindowCompteListDisplay.h"
#include "displays/account/VUVMainWindowCompteListeDisplay.h"
#include "displays/group/VUVMainWindowGroupeItem.h"
#include "graphics/CPQuickDrawGraphicEnv.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "import/VUVInstallImport.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "platform/MacRoman.h"
#include "platform/event/PlatformEvent.h"
#include "platform/gfx/PlatformQuickDraw.h"
#include "platform/kit/PlatformControl.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "records/Identifiers.h"
#include "records/Mode.h"
#include "records/Operation.h"
#include "records/OperationAuto.h"
#include "records/VUVCompteDisplaySets.h"
#include "records/VUVCompteSettingsSets.h"
#include "register/VUVCompteListView.h"
#include "ui/CPControl.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

// The sub-display form compiles over the register as another display would use it.
template class VUVMainWindowCompteSubDisplay_T<VUVCompteList>;

namespace {

uint32_t Day(int d, int m, int y) { return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + 12 * 3600; }

// The group's payment modes, whose counterpart is the account's; and the group's VAT
// rates, whose counterpart is not built: coming back from them shows the operations list.
constexpr short kModes = 1907, kTauxTVA = 3001;

class CompteDisplays : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        courant = Create("Courant");
        livret = Create("Livret");
        ASSERT_TRUE(courant && livret);
        ASSERT_EQ(Group().AddCompte(dir.Spec("Courant")), 1);
        ASSERT_EQ(Group().AddCompte(dir.Spec("Livret")), 2);
    }
    void TearDown() override {
        window.reset();
        HeadlessContainerFixture::TearDown();
    }
    VUVCompte* Create(const char* name) {
        VUVUserCompteServices* made = nullptr;
        EXPECT_TRUE(app->CreateCompte(dir.Spec(name), &made));
        return dynamic_cast<VUVCompte*>(made);
    }
    VUVMainWindow& Open() {
        window = std::make_unique<VUVMainWindow>(*app, *app);
        window->SetContext();
        return *window;
    }
    VUVUserPreferences& Group() { return *VUVGetUserPreferences(); }
    int32_t Add(VUVCompte& compte, const char* label, uint32_t date, double amount, OpStatus status = kOpEngage) {
        Operation op;
        op.date = date;
        op.mois = CPGetMonth(date);
        CPStrCopy(CPString(label), op.libelle);
        op.montant = amount;
        op.status = status;
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        return id;
    }
    VUVMainWindowCompteListDisplay* List() {
        return window ? dynamic_cast<VUVMainWindowCompteListDisplay*>(window->GetDisplay()) : nullptr;
    }
    // The rows shown: "id title", children indented, "+" before an open section, "~"
    // before a row that cannot be chosen.
    std::string Rows() {
        CPHierarchicView& view = *window->GetDisplaysView();
        std::string text;
        for (long line = 1; line <= view.GetNbOfItems(); ++line) {
            CPHierarchicViewItem item;
            short level = 0;
            bool expanded = false;
            int32_t ref = 0;
            if (!view.GetNthItem(line, &item, &level, &expanded, &ref) || item.id == 0) continue;
            const bool group = item.id == 2000 || item.id == 2100 || item.id == 2200 || item.id == 2900;
            text += std::string(size_t(std::max<short>(level, 0)) * 2, ' ') + (expanded ? "+" : "") +
                    (!group && !item.selectable ? "~" : "") + std::to_string(item.id) + " " +
                    PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<char*>(item.name + 1), item.name[0])) +
                    "\n";
        }
        return text;
    }
    std::string Opened() {
        CPHierViewState state;
        window->GetDisplaysView()->GetState(state);
        std::string text;
        for (uint32_t n = 1; n <= state.GetNumItems(); ++n) {
            CPHierViewItemState item;
            state.GetArrayItem(n, item);
            text += (text.empty() ? "" : " ") + std::to_string(item.id);
        }
        return text;
    }
    void Expand(short id, bool open) {
        int32_t ref = 0;
        ASSERT_TRUE(window->GetDisplaysView()->FindItemByID(id, &ref, nullptr)) << id;
        window->GetDisplaysView()->ExpandItem(ref, open);
    }
    // The register's lines as "type:operation" in order.
    static std::string Lines(VUVCompteList& list) {
        std::string text;
        for (uint32_t n = 1; n <= list.GetNumLines(); ++n) {
            ListDataItem item;
            list.GetListItem(n, &item);
            text += std::to_string(item.type) + ":" + std::to_string(item.data.op.op) + " ";
        }
        return text;
    }
    struct State {
        bool handled, enabled, checked;
        bool operator==(const State&) const = default;
    };
    State StateOf(uint32_t command) {
        bool enabled = false, checked = false;
        const bool handled = window->GetCommandState(command, &enabled, &checked);
        return {handled, enabled, checked};
    }

    VUVCompte* courant = nullptr;
    VUVCompte* livret = nullptr;
    std::unique_ptr<VUVMainWindow> window;
};

const char* const kRows = "+2000 Suivi de trésorerie\n"
                          "  2001 Liste des opérations\n"
                          "  2002 Courbe de trésorerie\n"
                          "  2003 Site web de la banque\n"
                          "  2004 Rapprochement Internet\n"
                          "  2005 Relevés bancaires\n"
                          "  2500 Notes\n"
                          "+2100 Analyse\n"
                          "  2201 Filtres\n"
                          "  2300 Détail\n"
                          "2900 Paramètres du compte\n";

} // namespace

TEST_F(CompteDisplays, AnAccountsRowShowsItsRowsAndItsOperationsList) {
    VUVMainWindow& w = Open();
    ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
    EXPECT_EQ(Rows(), kRows);
    EXPECT_EQ(w.GetSelectedDisplayItem(), 2001);
    VUVMainWindowCompteListDisplay* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(&list->VUVCompteList::GetCompte(), courant);
    EXPECT_EQ(list->GetModule(), static_cast<VUVCompteList*>(list));
    Str255 title = {};
    w.GetWindow()->GetName(title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Kambrio - Courant");

    // With securities, the portfolio and the securities list; the parameters opened.
    livret->SetHasTitres(true);
    ASSERT_TRUE(w.SelectDocumentItem(1002, false, true));
    Expand(2900, true);
    const std::string rows = Rows();
    EXPECT_NE(rows.find("  2005 Relevés bancaires\n  2400 Portefeuille\n  2500 Notes\n"), std::string::npos)
        << rows;
    EXPECT_NE(rows.find("+2900 Paramètres du compte\n  2901 Préférences\n  2902 Catégories\n"), std::string::npos)
        << rows;
    EXPECT_NE(rows.find("  2910 Libellés bancaires\n  2401 Titres\n"), std::string::npos) << rows;
    // Between two accounts the display stays; each account opens its sections as it left them.
    EXPECT_EQ(w.GetSelectedDisplayItem(), 2001);
    ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
    EXPECT_EQ(w.GetSelectedDisplayItem(), 2001);
    EXPECT_EQ(Opened(), "2000 2100");

    // The first filter set turns the filters leaf into a section, open, its new row there.
    CPResourceSet& sets = *courant->GetFiltersSets();
    const char data[4] = {};
    sets.AddResource(sets.GetUniqueID(), CPString("Courses"), data, sizeof data, nullptr);
    w.GetDocumentItem()->RefreshSubDisplayList(2201, 0);
    EXPECT_NE(Rows().find("+2100 Analyse\n  2200 Filtres\n"), std::string::npos) << Rows();
    w.GetDocumentItem()->RefreshSubDisplayList(2201, 2202);
    EXPECT_NE(Rows().find("  +2200 Filtres\n    2201 Sans groupe\n    2202 Courses\n  2300"), std::string::npos)
        << Rows();
}

TEST_F(CompteDisplays, TheDisplayShownFollowsTheOneLeft) {
    const struct {
        short item, display, expected;
    } cases[] = {
        {kVUVGroupItem, 1001, 2001}, {kVUVGroupItem, 1005, 2002}, {kVUVGroupItem, 1203, 2103},
        {kVUVGroupItem, 1301, 2201}, {kVUVGroupItem, 1500, 2300}, {kVUVGroupItem, 1600, 2400},
        {kVUVGroupItem, 1900, 2900}, {kVUVGroupItem, 1903, 2902}, {kVUVGroupItem, 1904, 2903},
        {kVUVGroupItem, 1907, 2905}, {kVUVGroupItem, 3000, 2920}, {kVUVGroupItem, 3001, 2921},
        {kVUVGroupItem, 3051, 2922}, {kVUVGroupItem, 1207, 2001}, {kVUVHomeItem, 104, 2001},
        {1002, 2005, 2005},          {1002, 0, 2001},             {2001, 2921, 2921},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + ":" + std::to_string(c.display));
        EXPECT_EQ(VUVMainWindowCompteItem::MapDisplay(c.item, c.display), c.expected);
    }
    // Each pair the other way round: the group's item maps the account's display back.
    for (const auto& c : cases)
        if (c.item == kVUVGroupItem && c.expected != 2001) {
            EXPECT_EQ(VUVMainWindowGroupeItem::MapDisplay(1001, c.expected), c.display) << c.expected;
        }
    // The group's receipts left for the account: its own receipts, their counterpart.
    VUVMainWindow& w = Open();
    w.SelectDisplay(1203, false);
    ASSERT_TRUE(w.SelectDocumentItem(1002, false, true));
    EXPECT_EQ(w.GetSelectedDisplayItem(), 2103);
    ASSERT_NE(w.GetDisplay(), nullptr);
    EXPECT_EQ(w.GetDisplay()->GetDisplayID(), 2103);
}

// What the account keeps: the open sections, also when it closes while its rows show.
TEST_F(CompteDisplays, TheOpenSectionsAreKeptInTheAccountAlsoWhenItClosesWhileShown) {
    VUVMainWindow& w = Open();
    ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
    Expand(2100, false);
    ASSERT_TRUE(w.SelectDocumentItem(kVUVGroupItem, false, true));
    ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
    EXPECT_EQ(Opened(), "2000");
    Expand(2900, true);
    Expand(2000, false);
    // The item may hear of the closing before the window takes it away: it keeps the
    // sections then, as the account is still whole.
    w.GetDocumentItem()->ListenTo(gContainer, kVUVContainerMessage, kVUVContainerCompteClosing,
                                  static_cast<VUVUserCompteServices*>(courant));
    delete courant;
    courant = nullptr;
    EXPECT_EQ(w.GetDisplay(), nullptr);
    // Its menus went with it.
    int32_t menu = 0;
    EXPECT_FALSE(CPMenuBar().GetMenuByID(kVUVCompteMenuID, &menu));
    ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
    EXPECT_EQ(Opened(), "2900");
    ASSERT_NE(List(), nullptr);

    // A damaged record: whatever sections it names that this tree has.
    const struct {
        const char* what;
        std::vector<unsigned char> record;
        const char* open;
    } cases[] = {
        {"a count past its items", {0, 3, 0, 0, 0x08, 0x34, 1, 0, 0, 0}, "2100"},
        {"unknown ids only", {0, 1, 0, 0, 0x03, 0xE9, 1, 0, 0, 0}, "2000 2100"},
        {"one byte", {7}, "2000 2100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(w.SelectDocumentItem(kVUVGroupItem, false, true));
        const unsigned char empty[1] = {0};
        w.SetCompteParametersExpanded(false);
        CPResourceSet& settings = *dynamic_cast<VUVCompte*>(w.GetCompteEntries()[0].compte)->GetPreferences();
        settings.WriteResource(kVUVDisplayListStateID, empty, c.record.data(), uint32_t(c.record.size()));
        ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
        EXPECT_EQ(Opened(), c.open);
    }
}

// The account's go-to commands from the operations list, and the group's beside them.
TEST_F(CompteDisplays, GoToCommandsFromTheOperationsList) {
    VUVMainWindow& w = Open();
    ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
    ASSERT_NE(List(), nullptr);
    // A go-to whose display is not built opens the account's module in its own window
    // (opened: the module the command leaves behind, when it opens one without asking).
    using Opened = VUVModule* (*)(const VUVCompte&);
    const struct {
        uint32_t command;
        State state;
        Opened opened;
    } cases[] = {
        {1100, {true, true, true}, nullptr}, // the operations list: shown
        {1101, {true, true, false}, nullptr}, // the forecast curve: shown
        {1102, {true, true, false}, nullptr}, // the bank data: shown
        {1103, {true, true, false}, nullptr}, // the statements: shown
        {1104, {true, true, false}, nullptr}, // an analysis: shown
        {1105, {true, true, false}, nullptr}, // an analysis: shown
        {1106, {true, true, false}, nullptr},  // the detail asks its settings first
        {1107, {true, false, false}, nullptr}, // the portfolio: an account without securities has none
        {1108, {true, true, false}, nullptr}, // the notes: shown
        {1113, {true, true, false}, nullptr}, // the preferences: the account's dialog
        {1116, {true, true, false}, nullptr}, // an analysis: shown
        {1117, {true, true, false}, nullptr}, // an analysis: shown
        {1118, {true, true, false}, nullptr}, // an analysis: shown
        {1119, {true, true, false}, nullptr}, // an analysis: shown
        {1120, {true, true, false}, nullptr}, // an analysis: shown
        {1121, {true, true, false}, nullptr}, // the bank's site
        {3026, {true, true, false}, nullptr}, // the group's payment modes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(StateOf(c.command), c.state);
        if (!c.opened) continue;
        EXPECT_TRUE(w.DoCommand(c.command));
        EXPECT_NE(c.opened(*w.GetCompte()), nullptr);
        EXPECT_EQ(w.GetSelectedDisplayItem(), 2001);
    }
    EXPECT_TRUE(w.DoCommand(1100));
    EXPECT_EQ(w.GetSelectedDisplayItem(), 2001);
    // A group go-to command selects the group's row, then its display.
    EXPECT_TRUE(w.DoCommand(3026));
    EXPECT_EQ(w.GetSelectedDocumentItem(), kVUVGroupItem);
    EXPECT_EQ(w.GetSelectedDisplayItem(), kModes);
    // Back to the account: the group's modes lead to the account's modes.
    ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
    EXPECT_EQ(w.GetSelectedDisplayItem(), 2905);
    auto* display = dynamic_cast<VUVMainWindowCompteDisplay*>(w.GetDisplay());
    ASSERT_NE(display, nullptr);
    display->GoBackToGroupe();
    EXPECT_EQ(w.GetSelectedDocumentItem(), kVUVGroupItem);
}

// The display's pop-ups: each command is on and does its work through the register.
TEST_F(CompteDisplays, ThePopUpsTheRegisterFillsAreThereAndWork) {
    Add(*courant, "Salaire", Day(27, 2, 2026), 2500);
    Add(*courant, "Loyer", Day(5, 3, 2026), -850);
    VUVMainWindow& w = Open();
    ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
    VUVMainWindowCompteListDisplay* list = List();
    ASSERT_NE(list, nullptr);
    for (uint32_t command : {3110u, 3124u, 3125u, 3126u, 9200u}) EXPECT_EQ(StateOf(command), (State{true, true, false}))
        << command;
    // Those on the selection wait for one.
    for (uint32_t command : {3111u, 3112u}) EXPECT_EQ(StateOf(command).enabled, false) << command;
    auto* view = list->GetListView();
    ASSERT_NE(view, nullptr);
    view->SelectOneLine32(1);
    for (uint32_t command : {3111u, 3112u}) EXPECT_EQ(StateOf(command).enabled, true) << command;
    // The colours pull-down sets the colour mode by its item.
    ASSERT_NE(list->GetColorsMenuControl(), nullptr);
    list->GetColorsMenuControl()->SetValue(2);
    EXPECT_TRUE(w.DoCommand(3125));
    EXPECT_EQ(list->GetPrefs()->colorMode, VUVMenuItem2OperationColor(2));
    // The currency pop-up lists the group's currencies.
    ASSERT_NE(list->GetDevisePopUp(), nullptr);
    EXPECT_GE(list->GetDevisePopUp()->GetNbOfItems(), 1);
    EXPECT_TRUE(w.DoCommand(9200));
    // The search pull-down starts with its own items.
    ASSERT_NE(list->GetSearchPullDown(), nullptr);
    EXPECT_GE(list->GetSearchPullDown()->GetNbOfItems(), 3);
    // The window's search field: the lines that name the text, then all of them again.
    w.GetWindow()->SetToolbarSearchString(CPString("Loyer"));
    EXPECT_TRUE(w.DoCommand(9201));
    EXPECT_TRUE(list->QuickSearchShown());
    EXPECT_EQ(Lines(*list).find("1:"), Lines(*list).rfind("1:")) << Lines(*list);
    EXPECT_TRUE(w.DoCommand(3103));
    Str255 search = {};
    w.GetWindow()->GetToolbarSearchString(search);
    EXPECT_EQ(search[0], 0);
    // The pointing toggle follows the click mode.
    EXPECT_TRUE(w.DoCommand(3107));
    EXPECT_EQ(StateOf(3107), (State{true, true, true}));
}

// Away and back: the first line shown and the selection come back, and an operation added
// meanwhile is there, the lines as a fresh load lays them out.
TEST_F(CompteDisplays, ComingBackShowsTheListAsLeftWithTheOperationsAddedMeanwhile) {
    for (int n = 1; n <= 80; ++n) Add(*courant, "Courses", Day(1 + n % 28, 1 + n / 28, 2026), -10 - n);
    VUVMainWindow& w = Open();
    ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
    VUVMainWindowCompteListDisplay* list = List();
    ASSERT_NE(list, nullptr);
    VUVCompteListView* view = list->GetListView();
    ASSERT_NE(view->GetListController(), nullptr);
    view->GetListController()->scrollTo(20);
    view->SelectOneLine32(30);
    ListDataItem selected;
    list->GetListItem(30, &selected);
    const uint32_t first = view->GetFirstVisibleLine32();
    ASSERT_GT(first, 1u);

    ASSERT_TRUE(w.SelectDocumentItem(kVUVGroupItem, false, true));
    w.SelectDisplay(kTauxTVA, false);
    const int32_t added = Add(*courant, "Cinéma", Day(15, 2, 2026), -12);
    Operation op;
    courant->GetOperation(added, &op);
    w.GoBackward();
    w.GoBackward();
    ASSERT_EQ(w.GetSelectedDocumentItem(), 1001);
    list = List();
    ASSERT_NE(list, nullptr);
    view = list->GetListView();
    EXPECT_EQ(view->GetFirstVisibleLine32(), first);
    ASSERT_EQ(view->GetSelectedLines().size(), 1u);
    ListDataItem now;
    list->GetListItem(view->GetSelectedLines().front(), &now);
    const uint32_t was = selected.data.op.op, is = now.data.op.op;
    EXPECT_EQ(is, was);
    uint32_t line = 0;
    EXPECT_TRUE(list->FindOperation(OpRefnum(op.header.dataID), &line));

    VUVCompteList fresh(*courant);
    fresh.ShowGroups(list->GroupsShown());
    fresh.Preload();
    EXPECT_EQ(Lines(*list), Lines(fresh));
}

// The list left for the statements, the account changed meanwhile (or not), the list
// shown again: its lines, groups (one collapsed), totals and count are those of a list
// loaded afresh.
TEST_F(CompteDisplays, ComingBackAfterAnyChangeShowsWhatAFreshLoadShows) {
    enum Change { kNothing, kAdd, kEditDate, kEditAmount, kDelete, kSortByAmount, kRenameCategory };
    const struct {
        const char* name;
        Change change;
        Classement key; // the order the list is left in
    } cases[] = {
        {"nothing", kNothing, kClassementDatePointe},
        {"an operation added", kAdd, kClassementDatePointe},
        {"a date changed", kEditDate, kClassementDatePointe},
        {"an amount changed", kEditAmount, kClassementMontant},
        {"the selected operation deleted", kDelete, kClassementDatePointe},
        {"sorted by amount meanwhile", kSortByAmount, kClassementDatePointe},
        {"a category renamed", kRenameCategory, kClassementCategorie},
    };
    CPResourceSet& categories = *courant->GetCategories();
    short ids[3] = {};
    for (short& id : ids) {
        id = categories.GetUniqueID();
        Categorie record;
        categories.AddResource(id, CPString(("Categorie " + std::to_string(&id - ids)).c_str()), &record,
                               sizeof record, nullptr);
    }
    for (int n = 1; n <= 90; ++n) {
        const int32_t id = Add(*courant, "Courses", Day(1 + n % 28, 1 + n % 12, 2024 + n % 3), -10 - n % 17,
                               OpStatus(n % 3));
        Operation op;
        courant->GetOperation(id, &op);
        op.categorie = ids[n % 3];
        courant->ModifyOperation(id, op);
    }
    VUVMainWindow& w = Open();
    ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.SelectDisplay(2001, false);
        VUVMainWindowCompteListDisplay* list = List();
        ASSERT_NE(list, nullptr);
        list->SetClassement(c.key, true, kClassementDate, true);
        list->ExpandGroupsBeforeSave();
        uint32_t header = 0;
        for (uint32_t n = list->GetNumLines(); n >= 1 && !header; --n)
            if (list->GetListItemType(n) == kVUVListGroupItem) header = n;
        // Orders by amount have no groups.
        if (header > 1) list->CollapseGroup(header, true);
        uint32_t line = std::max<uint32_t>((header > 1 ? header : list->GetNumLines()) / 2, 1);
        while (list->GetListItemType(line) != kVUVListOperationItem) ++line;
        ListDataItem selected;
        list->GetListItem(line, &selected);
        const OpRefnum chosen = selected.data.op.op;

        w.SelectDisplay(2005, false);
        int32_t id = 0;
        Operation op;
        for (bool more = courant->GetFirstOperation(op, id); more && op.header.dataID != chosen;)
            more = courant->GetNextOperation(op, id);
        ASSERT_EQ(OpRefnum(op.header.dataID), chosen);
        switch (c.change) {
        case kNothing: break;
        case kAdd: Add(*courant, "Cinéma", Day(15, 2, 2025), -12); break;
        case kEditDate: op.date = Day(3, 9, 2023); courant->ModifyOperation(id, op); break;
        case kEditAmount: op.montant = -1000; courant->ModifyOperation(id, op); break;
        case kDelete: courant->DeleteOperation(id); break;
        case kSortByAmount: {
            VUVCompteListPrefs prefs;
            courant->GetPrefs(prefs);
            prefs.classement1 = kClassementMontant;
            courant->SetPrefs(prefs);
            break;
        }
        case kRenameCategory: categories.SetResourceName(ids[0], CPString("Zoo")); break;
        }
        w.SelectDisplay(2001, false);
        list = List();
        ASSERT_NE(list, nullptr);

        VUVCompteList fresh(*courant);
        fresh.Preload();
        EXPECT_EQ(Lines(*list), Lines(fresh));
        ASSERT_EQ(list->GetHiddenLines().GetNumItems(), fresh.GetHiddenLines().GetNumItems());
        for (uint32_t n = 1; n <= fresh.GetHiddenLines().GetNumItems(); ++n) {
            ListDataItem a, b;
            list->GetHiddenLines().GetArrayItem(n, &a);
            fresh.GetHiddenLines().GetArrayItem(n, &b);
            EXPECT_TRUE(VUVGroupEquality::sEqualItems(&a, &b)) << n;
        }
        ExtMontantSet shown, loaded;
        list->GetTotaux(&shown);
        fresh.GetTotaux(&loaded);
        EXPECT_EQ(shown.Prevu(), loaded.Prevu());
        EXPECT_EQ(shown.Engage(), loaded.Engage());
        EXPECT_EQ(shown.Pointe(), loaded.Pointe());
        EXPECT_EQ(list->GetOperationsNbr(), fresh.GetOperationsNbr());
        TvaMontant shownTva, loadedTva;
        list->GetTvaTotaux(&shownTva);
        fresh.GetTvaTotaux(&loadedTva);
        EXPECT_EQ(shownTva.ht, loadedTva.ht);
        EXPECT_EQ(shownTva.tva, loadedTva.tva);
    }
}

// Unadjusted reconciliation dates: the message once; adjusting them takes it away.
TEST_F(CompteDisplays, TheReconciliationDatesAreOfferedOnceForAdjusting) {
    Add(*courant, "Relevé", Day(10, 3, 2026), -20, kOpPointe);
    Add(*courant, "Oublié", Day(1, 3, 2026), -5);
    ASSERT_FALSE(courant->DatesPointageAjustees());
    VUVMainWindow& w = Open();
    ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
    ASSERT_NE(List(), nullptr);
    // The first showing makes no offer; coming back does.
    EXPECT_FALSE(w.MessageVisible());
    w.SelectDisplay(kTauxTVA, false);
    ASSERT_TRUE(w.SelectDocumentItem(kVUVGroupItem, false, true));
    ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
    ASSERT_TRUE(w.MessageVisible());
    EXPECT_EQ(w.GetMessageID(), 1);
    EXPECT_FALSE(List()->IsAdjustOfferArmed());
    // The display area sits under the bar.
    short left = 0, top = 0;
    w.GetDisplayArea()->GetPosition(&left, &top);
    EXPECT_EQ(top, 25);
    // Closed by the user, it does not come back with the next action.
    w.HideMessage();
    EXPECT_TRUE(w.DoCommand(1100));
    EXPECT_FALSE(w.MessageVisible());
    // Its button asks the register to adjust the dates; the bar goes and the offer is armed again.
    w.SelectDisplay(kTauxTVA, false);
    ASSERT_TRUE(w.SelectDocumentItem(kVUVGroupItem, false, true));
    ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
    ASSERT_TRUE(w.MessageVisible());
    ASSERT_NE(w.GetMessageHandler(), nullptr);
    w.GetMessageHandler()->DoCommand(1);
    EXPECT_FALSE(w.MessageVisible());
    EXPECT_TRUE(List()->IsAdjustOfferArmed());
    w.GetDisplayArea()->GetPosition(&left, &top);
    EXPECT_EQ(top, 0);
}

// The reconciliation row shows the bank lines in the window, the display being the
// account's bank-data module while it shows; while the bank data are open in a window of
// their own, that window keeps them (one module writes the lines' file).
TEST_F(CompteDisplays, TheReconciliationRowShowsTheBankLinesUnlessTheirWindowHasThem) {
    VUVInstallImport();
    VUVMainWindow& w = Open();
    ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
    EXPECT_EQ(courant->GetCompteInternet(), nullptr);
    w.SelectDisplay(2004, false);
    auto* display = dynamic_cast<VUVMainWindowCompteInternetDisplay*>(w.GetDisplay());
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(courant->GetCompteInternet(), static_cast<VUVModule*>(display));
    EXPECT_EQ(display->GetWindow(), w.GetWindow());
    w.SelectDisplay(2001, false);
    EXPECT_EQ(courant->GetCompteInternet(), nullptr);
    VUVCompteTel* own = VUVShowCompteTel(*courant);
    ASSERT_NE(own, nullptr);
    w.SelectDisplay(2004, false);
    EXPECT_EQ(dynamic_cast<VUVMainWindowCompteInternetDisplay*>(w.GetDisplay()), nullptr);
    EXPECT_EQ(courant->GetCompteInternet(), static_cast<VUVModule*>(own));
}

// The account's own tables under "Paramètres du compte": each row shows its list of the
// account's records under the strip of buttons, with its tips, the list named for a
// screen reader; the strip's add button adds a record through the list.
TEST_F(CompteDisplays, TheAccountsTablesShowAsListsUnderTheirButtons) {
    const struct {
        short display;
        const char* name; // the spoken name, before the account's
        const char* add;
        const char* remove;
        uint32_t command = 0; // without a row, the account menu's command that shows it
    } cases[] = {
        {2904, "Chéquiers", "Ajouter un nouveau chéquier", "Supprimer un chéquier"},
        {2905, "Modes de paiement", "Ajouter un mode de paiement", "Supprimer un mode de paiement"},
        {2906, "Opérations automatiques", "Ajouter une opération automatique", "Supprimer une opération automatique"},
        {2907, "Opérations prédéfinies", "Ajouter une nouvelle opération prédéfinie",
         "Supprimer une opération prédéfinie"},
        {2908, "Sous-opérations prédéfinies", "Ajouter une sous-opération prédéfinie",
         "Supprimer une sous-opération prédéfinie"},
        {2909, "Destinations de virements", "Ajouter un nouveau compte de destination de virement",
         "Supprimer un compte de detination de virement"},
        {2910, "Libellés bancaires", "Ajouter un nouveau libellé bancaire", "Supprimer un libellé bancaire"},
        {2911, "Sélections", "Ajouter une nouvelle sélection", "Supprimer une sélection", 1122},
        {2912, "Dictionnaire", "Ajouter un nouveau nom au dictionnaire", "Supprimer un nom du dictionnaire", 1123},
    };
    VUVMainWindow& w = Open();
    ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
    Expand(2900, true);
    const auto tip = [](CPPane* pane) {
        auto* button = dynamic_cast<CPButton*>(pane);
        return button && button->GetPlatformButton() ? button->GetPlatformButton()->ToolTip() : std::string("?");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        if (c.command) {
            EXPECT_EQ(Rows().find(" " + std::to_string(c.display) + " "), std::string::npos) << Rows();
            EXPECT_EQ(StateOf(c.command), (State{true, true, false}));
            EXPECT_TRUE(w.DoCommand(c.command));
            EXPECT_EQ(StateOf(c.command), (State{true, true, true}));
        } else {
            EXPECT_NE(Rows().find("  " + std::to_string(c.display) + " "), std::string::npos) << Rows();
            w.SelectDisplay(c.display, false);
        }
        ASSERT_EQ(w.GetSelectedDisplayItem(), c.display);
        auto* display = dynamic_cast<VUVMainWindowCompteListeDisplay*>(w.GetDisplay());
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->VUVMainWindowCompteDisplay::GetCompte(), courant);
        CPResourceSet& set = *display->GetDef().set(*courant);
        EXPECT_EQ(display->GetNbOfShownLines(), (unsigned long)set.GetResourcesCount());
        ASSERT_NE(display->GetList(), nullptr);
        EXPECT_EQ(display->GetList()->GetAccessibleName(), std::string(c.name) + " du compte Courant");
        const auto& items = display->GetStrip()->GetItems();
        ASSERT_EQ(items.size(), 5u);
        EXPECT_EQ(tip(items[0].control), c.add);
        EXPECT_EQ(tip(items[1].control), c.remove);
        EXPECT_EQ(tip(items[3].control), "Trier par ordre alphabétique");
        EXPECT_EQ(tip(items[4].control), "Présentation d'origine");
        // The window's title names the account; the account's go-to commands still answer.
        Str255 title = {};
        w.GetWindow()->GetName(title);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Kambrio - Courant");
        EXPECT_EQ(StateOf(1100), (State{true, true, false}));
    }
    // The strip's commands reach the list through the window: adding is on, editing and
    // deleting wait for a selected line.
    w.SelectDisplay(2910, false);
    EXPECT_EQ(StateOf(950), (State{true, true, false}));
    EXPECT_EQ(StateOf(951), (State{true, false, false}));
    EXPECT_EQ(StateOf(952), (State{true, false, false}));
    // Back to the operations list by its go-to command.
    EXPECT_TRUE(w.DoCommand(1100));
    EXPECT_EQ(w.GetSelectedDisplayItem(), 2001);
}

// The cheque books, payment modes, automatic operations and transfer destinations: the one line chosen
// lists, below the list, the account's operations that use its record with a running
// balance; another line, two lines or none bring back the prompt; the same line chosen
// again keeps what is below. The split (lower pane folded, divider's place) is written
// into the account when the display is left and comes back with it, and after the
// window is made anew; a divider stored too high is lowered to 50.
TEST_F(CompteDisplays, OneLineChosenListsItsOperationsBelowAndTheSplitIsKeptInTheAccount) {
    const struct {
        short display;
        CPResourceSet* (*set)(VUVCompte&);
        void (*use)(Operation&, short);
        // The record of that id, when the set's default will not do.
        void (*fill)(std::vector<unsigned char>&, short) = nullptr;
    } cases[] = {
        // A cheque book holds the cheques numbered from its first: 100 × its id on.
        {2904, [](VUVCompte& c) -> CPResourceSet* { return c.GetChequiers(); },
         [](Operation& op, short id) {
             CPSetFieldText(op.noCheque, sizeof op.noCheque, CPString(std::to_string(id * 100).c_str()));
         },
         [](std::vector<unsigned char>& record, short id) {
             Chequier book;
             book.first = id * 100;
             book.number = 25;
             record.assign(reinterpret_cast<unsigned char*>(&book),
                           reinterpret_cast<unsigned char*>(&book + 1));
         }},
        {2905, [](VUVCompte& c) -> CPResourceSet* { return c.GetModes(); },
         [](Operation& op, short id) { op.mode = id; }},
        {2906, [](VUVCompte& c) -> CPResourceSet* { return c.GetOpAutomatiques(); },
         [](Operation& op, short id) { op.automatique = id; }},
        {2909, [](VUVCompte& c) -> CPResourceSet* { return c.GetTargets(); },
         [](Operation& op, short id) { op.virementId = id; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        CPResourceSet& set = *c.set(*courant);
        short ids[2] = {};
        for (int n = 0; n < 2; ++n) {
            std::vector<unsigned char> record(set.GetDefaultBufferSize());
            if (!record.empty()) set.GetDefaultResource(0, record.data());
            ids[n] = set.GetUniqueID();
            if (c.fill) c.fill(record, ids[n]);
            const std::string name = std::string(n ? "Zeta " : "Alpha ") + std::to_string(c.display);
            set.AddResource(ids[n], CPString(name.c_str()), record.data(), uint32_t(record.size()), nullptr);
        }
        // Two operations of the first record, one of the second, one of neither.
        for (short record : {ids[0], ids[1], ids[0], short(0)}) {
            Operation op;
            op.date = Day(3, 2, 2024);
            op.mois = CPGetMonth(op.date);
            op.montant = -10;
            op.status = kOpEngage;
            c.use(op, record);
            int32_t id = 0;
            courant->AddOperation(op, &id, false);
        }

        Open();
        ASSERT_TRUE(window->SelectDocumentItem(1001, false, true));
        window->SelectDisplay(c.display, false);
        auto* display = dynamic_cast<VUVMainWindowCompteListeDisplay*>(window->GetDisplay());
        ASSERT_NE(display, nullptr);
        ASSERT_TRUE(display->IsSplit());
        ASSERT_NE(display->GetSplitView(), nullptr);
        EXPECT_NE(dynamic_cast<VUVMainWindowMessageSubDisplay*>(display->GetSubDisplay()), nullptr);
        // The list's line of each record.
        const auto lineOf = [&](short id) {
            for (unsigned long p = 1; p <= display->GetNbOfShownLines(); ++p)
                if (display->DataIndexToDataRef(display->ListToDataIndex(p)) == id) return short(p - 1);
            ADD_FAILURE() << "no line for " << id;
            return short(0);
        };
        CPDataViewerListView& list = *display->GetList();
        list.SetSelection({lineOf(ids[0])});
        EXPECT_EQ(display->GetSelectedRecord(), ids[0]);
        auto* detail = dynamic_cast<VUVMainWindowDetailSubDisplay*>(display->GetSubDisplay());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->GetNbOfItems(), 2);
        // Told again of the same line (a click on it): what is below stays.
        display->UserSelectionChanged();
        EXPECT_EQ(display->GetSubDisplay(), detail);
        list.SetSelection({lineOf(ids[1])});
        detail = dynamic_cast<VUVMainWindowDetailSubDisplay*>(display->GetSubDisplay());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->GetNbOfItems(), 1);
        list.SetSelection({lineOf(ids[0]), lineOf(ids[1])});
        EXPECT_EQ(display->GetSelectedRecord(), 0);
        EXPECT_NE(dynamic_cast<VUVMainWindowMessageSubDisplay*>(display->GetSubDisplay()), nullptr);
        list.SetSelection({});
        EXPECT_NE(dynamic_cast<VUVMainWindowMessageSubDisplay*>(display->GetSubDisplay()), nullptr);

        // Folded with the divider at 200, left, then shown again by back.
        list.SetSelection({lineOf(ids[0])});
        display->GetSplitView()->SetPosition(1, 200);
        display->GetSplitView()->CollapseSubView(2, false);
        window->SelectDisplay(2001, false);
        window->SelectDisplay(c.display, false);
        display = dynamic_cast<VUVMainWindowCompteListeDisplay*>(window->GetDisplay());
        ASSERT_NE(display, nullptr);
        const short settings = display->GetSettingsID();
        VUVModuleDisplayPrefs kept;
        ASSERT_TRUE(courant->GetModuleDisplayPrefs()->ReadResource(settings, &kept, sizeof kept));
        EXPECT_EQ(kept.mode, 0);
        EXPECT_EQ(int32_t(kept.options), 200);
        EXPECT_TRUE(display->GetSplitView()->IsSubViewCollapsed(2));
        EXPECT_EQ(display->GetSplitView()->GetDividerPosition(), 200);
        // The line left selected is selected again, its operations below.
        EXPECT_EQ(display->GetSelectedRecord(), ids[0]);
        EXPECT_NE(dynamic_cast<VUVMainWindowDetailSubDisplay*>(display->GetSubDisplay()), nullptr);

        // A new window reads the account's record alone; a divider at 10 comes down to 50.
        window.reset();
        kept.mode = 1;
        kept.options = 10;
        ASSERT_TRUE(courant->GetModuleDisplayPrefs()->WriteResource(settings, CPString(""), &kept, sizeof kept));
        Open();
        ASSERT_TRUE(window->SelectDocumentItem(1001, false, true));
        window->SelectDisplay(c.display, false);
        display = dynamic_cast<VUVMainWindowCompteListeDisplay*>(window->GetDisplay());
        ASSERT_NE(display, nullptr);
        EXPECT_FALSE(display->GetSplitView()->IsSubViewCollapsed(2));
        EXPECT_EQ(display->GetSplitView()->GetPosition(1), 50);
        EXPECT_EQ(display->GetSelectedRecord(), 0);
        window.reset();
    }
}

// The lists without a lower pane keep the default split record all the same.
TEST_F(CompteDisplays, AListWithoutLowerPaneWritesTheDefaultLayout) {
    VUVMainWindow& w = Open();
    ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
    w.SelectDisplay(2910, false);
    auto* display = dynamic_cast<VUVMainWindowCompteListeDisplay*>(w.GetDisplay());
    ASSERT_NE(display, nullptr);
    EXPECT_FALSE(display->IsSplit());
    EXPECT_EQ(display->GetSplitView(), nullptr);
    const short settings = display->GetSettingsID();
    w.SelectDisplay(2001, false);
    VUVModuleDisplayPrefs kept;
    ASSERT_TRUE(courant->GetModuleDisplayPrefs()->ReadResource(settings, &kept, sizeof kept));
    EXPECT_EQ(kept.mode, 1);
    EXPECT_EQ(int32_t(kept.options), -1);
}

namespace {

// A record's bytes.
template <class Record> std::vector<unsigned char> Bytes(const Record& r) {
    const auto* at = reinterpret_cast<const unsigned char*>(&r);
    return std::vector<unsigned char>(at, at + sizeof r);
}

// A drawing environment that keeps the colours it is given.
class ColourRecorder : public CPQuickDrawGraphicEnv {
public:
    ColourRecorder(PlatformGrafPort* port, Rect frame) : CPQuickDrawGraphicEnv(port, frame) {}
    void SetForeColor(const RGBColor& c) override {
        colours.push_back(c);
        CPQuickDrawGraphicEnv::SetForeColor(c);
    }
    std::vector<RGBColor> colours;
};

} // namespace

// The automatic operations, predefined operations and predefined split lines draw a line
// in the group's colour of its category; a line without category, or whose category has
// no colour of the group, keeps the list's colour.
TEST_F(CompteDisplays, TheOperationTemplatesTakeTheirCategorysColour) {
    VUVUserColorsSet& colours = *Group().GetColors();
    ASSERT_TRUE(colours.ResourceExists(3));
    RGBColor three{};
    Group().GetColor(3, &three, nullptr);
    CPResourceSet& categories = *courant->GetCategories();
    const auto category = [&](const char* name, short colour) {
        Categorie record;
        record.colorID = colour;
        const short id = categories.GetUniqueID();
        categories.AddResource(id, CPString(name), &record, sizeof record, nullptr);
        return id;
    };
    const short coloured = category("Loisirs", 3), beyond = category("Divers", 40);
    const struct {
        short display;
        CPResourceSet* (*set)(VUVCompte&);
        // A record of that category.
        std::vector<unsigned char> (*record)(short);
    } cases[] = {
        {2906, [](VUVCompte& c) -> CPResourceSet* { return c.GetOpAutomatiques(); },
         [](short cat) {
             OperationAuto r;
             r.categorie = cat;
             return Bytes(r);
         }},
        {2907, [](VUVCompte& c) -> CPResourceSet* { return c.GetOpPredefinies(); },
         [](short cat) {
             OpPredefinie r;
             r.categorie = cat;
             return Bytes(r);
         }},
        {2908, [](VUVCompte& c) -> CPResourceSet* { return c.GetSousOpPredefinies(); },
         [](short cat) {
             SousOpPredefinie r;
             r.categorie = cat;
             return Bytes(r);
         }},
    };
    PlatformGrafPort port;
    port.bounds = port.clip = Rect{0, 0, 20, 20};
    PlatformImage image(20, 20);
    PlatformAttachPortImage(&port, image);
    PlatformGrafPort* previous = PlatformGetPort();
    PlatformSetPort(&port);
    VUVMainWindow& w = Open();
    ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        CPResourceSet& set = *c.set(*courant);
        // "A" in colour 3, "B" without category, "C" in a colour the group has not.
        short ids[3] = {};
        const short cats[3] = {coloured, 0, beyond};
        for (int n = 0; n < 3; ++n) {
            std::vector<unsigned char> record = c.record(cats[n]);
            ids[n] = set.GetUniqueID();
            const char name[2] = {char('A' + n), 0};
            set.AddResource(ids[n], CPString(name), record.data(), uint32_t(record.size()), nullptr);
        }
        w.SelectDisplay(c.display, false);
        auto* display = dynamic_cast<VUVMainWindowCompteListeDisplay*>(w.GetDisplay());
        ASSERT_NE(display, nullptr);
        for (int n = 0; n < 3; ++n) {
            unsigned long position = 0;
            for (unsigned long p = 1; p <= display->GetNbOfShownLines(); ++p)
                if (display->DataIndexToDataRef(display->ListToDataIndex(p)) == ids[n]) position = p;
            ASSERT_NE(position, 0u) << n;
            ColourRecorder env(&port, port.bounds);
            display->SetLineStyle(env, position);
            if (n == 0) {
                ASSERT_EQ(env.colours.size(), 1u);
                EXPECT_EQ(env.colours[0].red, three.red);
                EXPECT_EQ(env.colours[0].green, three.green);
                EXPECT_EQ(env.colours[0].blue, three.blue);
            } else {
                EXPECT_TRUE(env.colours.empty()) << n;
            }
        }
    }
    w.SelectDisplay(2001, false);
    PlatformSetPort(previous);
    PlatformDetachPortImage(&port);
}

// Every list display has, at the right end of its column titles, the corner button that
// chooses the columns: Tab reaches it, a screen reader reads it as a button, Space opens
// its menu and Return there hides the first column. While a list shows, the help menu
// offers help on the lists, and gives its usual items back when the list goes.
TEST_F(CompteDisplays, TheListsCornerChoosesItsColumnsFromTheKeyboardAndHelpTalksOfLists) {
    std::deque<PlatformEvent> input;
    backend->SetInputSource([&input](uint32_t) {
        if (input.empty()) return false;
        PlatformEventPump::Shared().Post(input.front());
        input.pop_front();
        return true;
    });
    VUVMainWindow& w = Open();
    ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
    CPMenuBar bar;
    int32_t help = 0;
    const auto firstHelpItem = [&] {
        Str255 name = {};
        uint32_t command = 0;
        if (!bar.GetMenuByID(2, &help) || !bar.GetMenuItemName(help, 1, name) ||
            !bar.GetMenuItem(help, 1, &command, nullptr, nullptr))
            return std::string("?");
        return PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<char*>(name + 1), name[0])) + " " +
               std::to_string(command);
    };
    const std::string usual = firstHelpItem();
    for (short id : {2904, 2907}) {
        SCOPED_TRACE(id);
        w.SelectDisplay(id, false);
        auto* display = dynamic_cast<VUVMainWindowCompteListeDisplay*>(w.GetDisplay());
        ASSERT_NE(display, nullptr);
        CPDataViewerDisplayView* corner = display->GetDisplayView();
        ASSERT_NE(corner, nullptr);
        CPDataViewerListView& list = *display->GetList();
        // Over the list's titles, at their right end.
        short left = 0, top = 0, listLeft = 0, listTop = 0;
        corner->GetPosition(&left, &top);
        list.GetPosition(&listLeft, &listTop);
        EXPECT_EQ(top, listTop);
        EXPECT_EQ(left + corner->GetWidth(), listLeft + list.GetWidth());
        EXPECT_EQ(corner->GetHeight(), list.GetHeaderHeight());
        PlatformView* view = corner->GetCocoaView();
        ASSERT_NE(view, nullptr);
        const PlatformAccessibleInfo info = view->AccessibleInfo();
        EXPECT_EQ(info.name, "Affichage de la liste");
        EXPECT_EQ(info.role, PlatformAccessibleRole::PushButton);
        EXPECT_TRUE(info.focusable);
        // Tab from the lines reaches it.
        PlatformWindow& window = *w.GetWindow()->GetCocoaWindow();
        ASSERT_TRUE(window.MakeFirstResponder(list.GetListController()->tableView()));
        bool reached = false;
        for (int step = 0; step < 12 && !reached; ++step)
            reached = window.SelectNextKeyView() && window.FirstResponder() == view;
        EXPECT_TRUE(reached);
        // Space opens the menu on the first column's item; Return takes it.
        CPListHeader& header = *display->GetListHeader();
        short first = 0;
        for (short k = 1; k <= header.GetNbOfColumns() && !first; ++k) {
            short column = 0;
            bool visible = false;
            unsigned char title[256] = {0};
            header.GetColumn(k, &column, &visible, title);
            if (column > 0 && title[0]) first = k;
        }
        ASSERT_NE(first, 0);
        const bool shown = header.ColumnIsVisible(first);
        PlatformEvent enter;
        enter.kind = PlatformEventKind::KeyDown;
        enter.ch = U'\r';
        input = {enter};
        Key(&window, U' ');
        EXPECT_NE(header.ColumnIsVisible(first), shown);
        // Help on the lists, first in the help menu.
        EXPECT_EQ(firstHelpItem(), "Aide sur les listes 100");
        EXPECT_EQ(StateOf(100), (State{true, true, false}));
    }
    w.SelectDisplay(2001, false);
    EXPECT_EQ(firstHelpItem(), usual);
}

// The keyboard in the operations list: Tab goes from the lines through the strip's
// controls as they read, then the panels, and back to the lines; Shift-Tab the other way.
// Each stop is named as a screen reader reads it.
TEST_F(CompteDisplays, TabGoesFromTheLinesThroughTheStripAndThePanelsBackToTheLines) {
    Add(*courant, "Loyer", Day(5, 3, 2026), -850);
    VUVMainWindow& w = Open();
    ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
    VUVMainWindowCompteListDisplay* list = List();
    ASSERT_NE(list, nullptr);
    PlatformWindow& window = *w.GetWindow()->GetCocoaWindow();
    PlatformView* lines = list->GetListView()->GetListController()->tableView();
    ASSERT_TRUE(window.MakeFirstResponder(lines));
    const auto walk = [&](bool forward) -> std::string {
        std::string names;
        for (int step = 0; step < 20; ++step) {
            if (!(forward ? window.SelectNextKeyView() : window.SelectPreviousKeyView())) return names + "(stuck)";
            PlatformView* now = window.FirstResponder();
            names += now->AccessibleInfo().name + "\n";
            if (now == lines) return names;
        }
        return names + "(no way back)";
    };
    EXPECT_EQ(walk(true), "Rechercher des opérations\n"
                          "Choisir la couleur d'affichage des opérations\n"
                          "Ajouter de nouvelles opérations\n"
                          "Actions applicables aux opérations\n"
                          "Basculer du mode Édition au mode Pointage\n"
                          "Présentation d'origine\n"
                          "Devise\n"
                          "Soldes\n"
                          "Affichage de la liste\n"
                          "Mode de clic\n"
                          "Opérations du compte Courant\n");
    EXPECT_EQ(walk(false), "Mode de clic\n"
                           "Affichage de la liste\n"
                           "Soldes\n"
                           "Devise\n"
                           "Présentation d'origine\n"
                           "Basculer du mode Édition au mode Pointage\n"
                           "Actions applicables aux opérations\n"
                           "Ajouter de nouvelles opérations\n"
                           "Choisir la couleur d'affichage des opérations\n"
                           "Rechercher des opérations\n"
                           "Opérations du compte Courant\n");
    // A line selected, the pull-downs on the selection take their turns; the totals
    // shown, theirs comes after the corner's.
    list->GetListView()->SelectOneLine32(1);
    ASSERT_TRUE(w.DoCommand(3106));
    EXPECT_EQ(walk(true), "Rechercher des opérations\n"
                          "Choisir la couleur d'affichage des opérations\n"
                          "Ajouter de nouvelles opérations\n"
                          "Ajouter des sous-opérations aux opérations\n"
                          "Associer des notes aux opérations\n"
                          "Associer des pièces jointes aux opérations\n"
                          "Actions applicables aux opérations\n"
                          "Basculer du mode Édition au mode Pointage\n"
                          "Présentation d'origine\n"
                          "Devise\n"
                          "Soldes\n"
                          "Affichage de la liste\n"
                          "Totaux\n"
                          "Mode de clic\n"
                          "Opérations du compte Courant\n");
}

// The other side of a transfer: the window switches to the other account's operations
// list at the next idle tick (the list asking is deleted by the switch), that account's
// row chosen in the documents pane and the operation selected; an account the window
// does not list answers false and nothing moves.
TEST_F(CompteDisplays, TheOtherSideOfATransferShowsInTheOtherAccountsList) {
    Add(*courant, "Virement vers le livret", Day(5, 3, 2026), -100);
    for (int n = 1; n <= 60; ++n) Add(*livret, "Intérêts", Day(1 + n % 28, 1 + n / 28, 2025), 1);
    const int32_t received = Add(*livret, "Virement du courant", Day(5, 3, 2026), 100);
    Operation op;
    livret->GetOperation(received, &op);
    VUVCompte* outside = Create("Ailleurs");
    ASSERT_NE(outside, nullptr);
    VUVMainWindow& w = Open();
    ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
    VUVMainWindowCompteListDisplay* list = List();
    ASSERT_NE(list, nullptr);

    EXPECT_FALSE(list->DoUserShowVirement(*outside, 1));
    EXPECT_TRUE(list->DoUserShowVirement(*livret, op.header.dataID));
    EXPECT_EQ(List(), list); // nothing yet: the command is still running
    PlatformEventPump::Shared().AdvanceTo(backend->Ticks() + 12, PlatformRunLoopMode::Default);
    EXPECT_EQ(w.GetSelectedDocumentItem(), 1002);
    EXPECT_EQ(w.GetSelectedDisplayItem(), 2001);
    int32_t row = 0;
    ASSERT_TRUE(w.GetDocumentsView()->GetSelectedItemID(&row, nullptr));
    EXPECT_EQ(row, 1002);
    list = List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(&list->VUVCompteList::GetCompte(), livret);
    uint32_t line = 0;
    ASSERT_TRUE(list->FindOperation(OpRefnum(op.header.dataID), &line));
    EXPECT_EQ(list->GetListView()->GetSelectedLines(), std::vector<uint32_t>{line});
}

// The register as a sub-display of another display: under the parent's own controls,
// its strip without the reconciliation toggle, no balances or totals; it keeps its
// first line and selection in the state's sub-view fields.
TEST_F(CompteDisplays, TheRegisterAsASubDisplayKeepsItsLinesAndSelection) {
    for (int n = 1; n <= 80; ++n) Add(*courant, "Courses", Day(1 + n % 28, 1 + n / 28, 2026), -10 - n);
    VUVMainWindow& w = Open();
    ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
    VUVMainWindowDisplay* parent = w.GetDisplay();
    ASSERT_NE(parent, nullptr);
    CPContainerView area(w.GetWindow(), w.GetBottomView(), 90, 0, 0, 600, 400, 0);
    auto sub = std::make_unique<VUVMainWindowCompteListSubDisplay>(&w, short(1001), short(2001), &area, courant,
                                                                   parent);
    EXPECT_EQ(sub->GetParentDisplay(), parent);
    EXPECT_EQ(sub->GetPointerToggle(), nullptr);
    ASSERT_NE(sub->GetSearchPullDown(), nullptr);
    ASSERT_NE(sub->GetDevisePopUp(), nullptr);
    // Seven pull-downs, the currency pop-up and the default-columns button.
    EXPECT_EQ(sub->GetStrip()->GetItems().size(), 9u);
    EXPECT_EQ(sub->GetListView()->GetSelectedLines().size(), 0u);

    sub->GetListView()->GetListController()->scrollTo(20);
    sub->GetListView()->SelectOneLine32(30);
    std::unique_ptr<VUVDisplayState> state(sub->GetState());
    ASSERT_NE(state, nullptr);
    EXPECT_GT(state->subListPosition, 0);
    EXPECT_EQ(state->subListSelection, std::vector<short>{29});
    auto again = std::make_unique<VUVMainWindowCompteListSubDisplay>(&w, short(1001), short(2001), &area, courant,
                                                                     parent);
    sub.reset();
    again->SetState(state.get());
    EXPECT_EQ(again->GetListView()->GetSelectedLines(), std::vector<uint32_t>{30});
    EXPECT_EQ(again->GetListView()->GetFirstVisibleLine32(), uint32_t(state->subListPosition) + 1);
}

// The account's settings in the main window: the tab left comes back with the same
// account, a kept tab the form has no longer shows the first, the form's commands are
// answered, and the strip is empty.
TEST_F(CompteDisplays, ThePreferencesShowTheTabLeft) {
    VUVMainWindow& w = Open();
    ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
    ASSERT_TRUE(w.SelectDisplay(kVUVComptePrefsDisplay, false));
    auto shown = [&] { return dynamic_cast<VUVMainWindowComptePrefsDisplay*>(w.GetDisplay()); };
    ASSERT_NE(shown(), nullptr);
    EXPECT_NE(shown()->GetScroller(), nullptr);
    shown()->GetForm()->GetTab()->SelectTabItem(3);
    w.SelectDisplay(kVUVCompteListDisplay, false);
    w.SelectDisplay(kVUVComptePrefsDisplay, false);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->GetForm()->GetTab()->GetSelectedTabItem(), 3u);
    VUVDisplayState stale;
    stale.formPane = 999;
    shown()->SetState(&stale);
    EXPECT_EQ(shown()->GetForm()->GetTab()->GetSelectedTabItem(), 1u);
    bool enabled = false, checked = false;
    EXPECT_TRUE(w.GetCommandState(kCPFormApplyCommand, &enabled, &checked));
}
