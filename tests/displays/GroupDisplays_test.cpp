// The group in the main window: its rows in the displays pane and the sections left
// open (kept in the group's record 10039, also when damaged), the display shown after an
// account's, the go-to commands, the plain template's command order over the group's
// real payment-modes list, and a display whose constructor fails half-way.
#include "account/VUVDocumentHooks.h"
#include "tests/app/ContainerTestSupport.h"

#include "cocoa/CocoaHierarchicViewController.h"
#include "core/CPException.h"
#include "core/CocoaStrings.h"
#include "core/CPResourceSet.h"
#include "cocoa/CocoaListViewController.h"
#include "displays/group/VUVMainWindowGroupeCalculTVADisplay.h"
#include "displays/group/VUVMainWindowGroupeCategoriesDisplays.h"
#include "displays/group/VUVMainWindowGroupeColorsDisplay.h"
#include "displays/group/VUVMainWindowGroupeDeclarationsTVADisplay.h"
#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "displays/group/VUVMainWindowGroupeItem.h"
#include "displays/group/VUVMainWindowGroupeFamillesDisplay.h"
#include "displays/group/VUVMainWindowGroupeModesDisplay.h"
#include "displays/group/VUVMainWindowGroupeTauxTVADisplay.h"
#include "displays/group/VUVMainWindowUpdateDevisesDisplay.h"
#include "group/VUVUserModuleWindows.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserResourceHandler.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVUserDetail.h"
#include "platform/ColourPicker.h"
#include "platform/MacRoman.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVSharedDataStructures.h"
#include "records/VUVUserSynchroPrefs.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPane.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The template over the group's detail list compiles as the detail displays will use it.
template class VUVMainWindowGroupeDisplay_T<VUVUserDetail>;

namespace {

enum : short { kProbeDisplay = 9700, kThrowingDisplay = 9701, kModes = 1907 };

// The group's payment-modes list, telling which commands and states reach it. The
// commands that would print or export are kept from the real list here.
class RecordingModes : public VUVUserTableDataViewer {
public:
    RecordingModes(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group)
        : VUVUserTableDataViewer(supervisor, group, std::make_unique<VUVUserModeHandler>(group),
                                 std::make_unique<VUVUserModeDataStructure>(group.GetModes()), true, 0, 0, 0) {}
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        asked.push_back(command);
        return VUVUserTableDataViewer::GetCommandState(command, enabled, checked);
    }
    bool DoCommand(uint32_t command) override {
        reached.push_back(command);
        if (VUVMainWindowDisplay::KeptFromSubDisplay(command)) return true;
        return VUVUserTableDataViewer::DoCommand(command);
    }
    std::vector<uint32_t> asked, reached;
};

// A sub-display that claims every command.
class GreedySubDisplay : public VUVMainWindowDisplay {
public:
    using VUVMainWindowDisplay::VUVMainWindowDisplay;
    bool GetCommandState(uint32_t, bool* enabled, bool*) override { return *enabled = true; }
    bool DoCommand(uint32_t) override { return true; }
};

class ProbeDisplay : public RecordingModes, public VUVMainWindowGroupeDisplay_T<RecordingModes> {
public:
    ProbeDisplay(VUVMainWindow* window, short item, short id, CPContainerView* area, VUVUserPreferences* group)
        : RecordingModes(window->GetSupervisor(), *group),
          VUVMainWindowGroupeDisplay_T<RecordingModes>(window, item, id, area, group, this) {
        MakeSplit(area);
    }
    VUVMainWindowDisplay* MakeSubView(short id, CPContainerView* container) override {
        if (id == 0) return nullptr;
        return new GreedySubDisplay(GetMainWindow(), GetDocumentID(), 0, container);
    }
};

// Panes that count their deletions.
struct PaneCounts {
    int made = 0, deleted = 0;
};
class CountedPane : public CPContainerView {
public:
    CountedPane(PaneCounts& counts, CPWindow* window, CPPane* parent, uint32_t id, long top)
        : CPContainerView(window, parent, id, 0, top, -1, 20, 16), mCounts(counts) {
        ++mCounts.made;
    }
    ~CountedPane() override { ++mCounts.deleted; }

private:
    PaneCounts& mCounts;
};

// The payment modes' display stopping half-way: its panes and its list made, then a failure.
class ThrowingDisplay : public VUVUserTableDataViewer, public VUVMainWindowGroupeDisplay_T<VUVUserDataViewer> {
public:
    ThrowingDisplay(VUVMainWindow* window, short item, short id, CPContainerView* area, VUVUserPreferences* group,
                    PaneCounts& counts)
        : VUVUserTableDataViewer(window->GetSupervisor(), *group, std::make_unique<VUVUserModeHandler>(*group),
                                 std::make_unique<VUVUserModeDataStructure>(group->GetModes()), true, 0, 0, 0),
          VUVMainWindowGroupeDisplay_T<VUVUserDataViewer>(window, item, id, area, group, this) {
        CPWindow* host = window->GetWindow();
        mTop.reset(new CountedPane(counts, host, area, 1, 0));
        mInner.reset(new CountedPane(counts, host, mTop.get(), 2, 0));
        mList.reset(new CPDataViewerListView(this, host, area, 3, 0, 20, -1, -1, 48, GetListHeader()));
        throw CPException(short(-108));
    }
    ~ThrowingDisplay() override = default;

private:
    VUVDisplayPane<CountedPane> mTop;
    VUVDisplayPane<CountedPane> mInner;
    VUVDisplayPane<CPDataViewerListView> mList;
};

class ProbeWindow : public VUVMainWindow {
public:
    ProbeWindow(VUV3Container& container, CPPlateformWindowOwnerSupervisor& supervisor, PaneCounts& counts)
        : VUVMainWindow(container, supervisor), mCounts(counts) {}

protected:
    VUVMainWindowDisplay* MakeDisplay(short id, CPContainerView* area) override {
        if (id == kProbeDisplay)
            return new ProbeDisplay(this, GetSelectedDocumentItem(), id, area, GetUserPreferences());
        if (id == kThrowingDisplay)
            return new ThrowingDisplay(this, GetSelectedDocumentItem(), id, area, GetUserPreferences(), mCounts);
        return VUVMainWindow::MakeDisplay(id, area);
    }

private:
    PaneCounts& mCounts;
};

class GroupDisplays : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    }
    void TearDown() override {
        window.reset();
        HeadlessContainerFixture::TearDown();
    }
    ProbeWindow& Open() {
        window = std::make_unique<ProbeWindow>(*app, *app, counts);
        window->SetContext();
        return *window;
    }
    VUVUserPreferences& Group() { return *VUVGetUserPreferences(); }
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
            const bool section = level == 0 || item.id == 1300;
            text += std::string(size_t(std::max<short>(level, 0)) * 2, ' ') + (expanded ? "+" : "") +
                    (!section && !item.selectable ? "~" : "") + std::to_string(item.id) + " " +
                    PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<char*>(item.name + 1), item.name[0])) +
                    "\n";
        }
        return text;
    }
    // The sections open, by id, in order.
    std::string Opened(std::initializer_list<short> ids = {}) {
        CPHierarchicView& view = *window->GetDisplaysView();
        for (short id : ids) {
            int32_t ref = 0;
            EXPECT_TRUE(view.FindItemByID(id, &ref, nullptr)) << id;
            view.ExpandItem(ref, true);
        }
        std::string text;
        CPHierViewState state;
        view.GetState(state);
        for (uint32_t n = 1; n <= state.GetNumItems(); ++n) {
            CPHierViewItemState item;
            state.GetArrayItem(n, item);
            text += (text.empty() ? "" : " ") + std::to_string(item.id);
        }
        return text;
    }
    void Collapse(short id) {
        int32_t ref = 0;
        ASSERT_TRUE(window->GetDisplaysView()->FindItemByID(id, &ref, nullptr));
        window->GetDisplaysView()->ExpandItem(ref, false);
    }
    std::vector<unsigned char> Record() {
        CPResourceSet& settings = *Group().GetPreferences();
        if (!settings.ResourceExists(kVUVDisplayListStateID)) return {};
        std::vector<unsigned char> bytes(settings.GetResourceSize(kVUVDisplayListStateID));
        CPDataEncoding encoding;
        settings.GetResource(kVUVDisplayListStateID, encoding, bytes.data(), uint32_t(bytes.size()));
        return bytes;
    }
    void WriteRecord(const std::vector<unsigned char>& bytes) {
        const unsigned char empty[1] = {0};
        Group().GetPreferences()->WriteResource(kVUVDisplayListStateID, empty, bytes.data(), uint32_t(bytes.size()));
    }
    struct State {
        bool handled, enabled, checked;
    };
    State StateOf(uint32_t command) {
        bool enabled = false, checked = false;
        const bool handled = window->GetCommandState(command, &enabled, &checked);
        return {handled, enabled, checked};
    }

    PaneCounts counts;
    std::unique_ptr<ProbeWindow> window;
};

const char* const kAccountsRows = "+1000 Comptes\n"
                                  "  1001 Liste des comptes\n"
                                  "  1004 Echéancier\n"
                                  "  1005 Courbe de trésorerie\n"
                                  "  1600 Portefeuille\n"
                                  "  1500 Détail\n"
                                  "  1501 Recherche d'opérations\n";
const char* const kActivityRows = "+1200 Activité\n"
                                  "  3080 Recettes\n"
                                  "  3090 Dépenses\n"
                                  "  3100 Résultat\n"
                                  "  3110 Budget\n"
                                  "  3070 Affectations\n"
                                  "  3060 Affaires\n"
                                  "  1301 Filtres\n";
const std::string kDefaultRows = std::string(kAccountsRows) + "3010 Facturation\n1200 Activité\n"
                                 "3050 Tiers\n"
                                 "3120 Extras\n"
                                 "1900 Paramètres du groupe\n";

} // namespace

TEST_F(GroupDisplays, TheGroupsRowListsItsSectionsWithTheAccountsOpen) {
    ProbeWindow& w = Open();
    EXPECT_EQ(w.GetSelectedDocumentItem(), kVUVGroupItem);
    EXPECT_EQ(Rows(), kDefaultRows);
    // The group opens on its accounts list, the group's menu in the bar, the window titled
    // with the group's name. Going home takes the menu out.
    EXPECT_EQ(w.GetSelectedDisplayItem(), 1001);
    ASSERT_NE(dynamic_cast<VUVMainWindowGroupeDisplay*>(w.GetDisplay()), nullptr);
    EXPECT_EQ(w.GetDisplay()->GetDisplayID(), 1001);
    int32_t groupMenu = 0;
    EXPECT_TRUE(CPMenuBar().GetMenuByID(kVUVGroupeMenuID, &groupMenu));
    Str255 title = {};
    w.GetWindow()->GetName(title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Kambrio - Famille");
    w.GoHome();
    EXPECT_FALSE(CPMenuBar().GetMenuByID(kVUVGroupeMenuID, &groupMenu));
    ASSERT_TRUE(w.SelectDocumentItem(kVUVGroupItem, true, true));
    EXPECT_TRUE(CPMenuBar().GetMenuByID(kVUVGroupeMenuID, &groupMenu));
    EXPECT_EQ(Opened({3010, 1200, 3050, 3120, 1900}), "1000 3010 1200 3050 3120 1900");
    EXPECT_EQ(Rows(), std::string(kAccountsRows) +
                          "+3010 Facturation\n  3011 Devis / BL / Factures\n  3020 Ventes\n" + kActivityRows +
                          "+3050 Tiers\n  3030 Clients\n  3040 Fournisseurs\n  3053 Employés\n  3056 Associés\n"
                          "  3057 Autres\n"
                          "+3120 Extras\n  3121 TVA\n  3130 Clôture\n  3138 Divers\n"
                          "+1900 Paramètres du groupe\n  1901 Préférences\n  1902 Devises\n  1907 Modes de paiement\n"
                          "  3001 Taux de TVA\n  1903 Catégories\n  1905 Postes budgétaires\n"
                          "  1906 Familles comptables\n  1904 Affectations\n  3000 Affaires\n  3051 Tiers\n"
                          "  1910 Répertoires\n  3200 Articles\n  1908 Couleurs\n");

    // The first filter set turns the filters leaf into a section, open, a row per set.
    CPResourceSet& sets = *Group().GetFiltersSets();
    const char data[4] = {};
    Str255 name = {};
    CPStrCopy(CPString("D\x8Epenses fixes"), name);
    sets.AddResource(sets.GetUniqueID(), name, data, sizeof data, nullptr);
    w.GetDocumentItem()->RefreshSubDisplayList(1301, 1302);
    const std::string rows = Rows();
    EXPECT_NE(rows.find("  3060 Affaires\n  +1300 Filtres\n    1301 Sans groupe\n    1302 D"), std::string::npos)
        << rows;

    // With the online shop on, its section stands between invoicing and activity.
    VUVUserSiteMarchandPrefs shop;
    Group().GetPrefs(&shop);
    shop.pimbrel = 1;
    Group().SetPrefs(shop);
    ASSERT_TRUE(w.SelectDocumentItem(kVUVGroupItem, true, true));
    EXPECT_EQ(Opened({3150}), "1000 3010 3150 1200 1300 3050 3120 1900");
    const std::string withShop = Rows();
    EXPECT_NE(withShop.find("  3020 Ventes\n+3150 Site marchand\n  ~3151 Pimbrel - Site web\n  ~3152 Pimbrel - Admin\n"
                            "+1200 Activité\n"),
              std::string::npos)
        << withShop;
}

// A row whose display is not built is greyed and reads so; a family's row shows its default,
// else its first segment built; the arrows pass over the greyed rows.
TEST_F(GroupDisplays, RowsOfDisplaysNotBuiltAreGreyedAndPassedOver) {
    ProbeWindow& w = Open();
    CPHierarchicView& view = *w.GetDisplaysView();
    const auto selectedRow = [&] {
        int32_t id = 0;
        return view.GetSelectedItemID(&id, nullptr) ? id : 0;
    };
    Opened({3010, 1200, 3050, 3120, 1900});
    // What a screen reader reads of each row, by id.
    CocoaHierarchicViewController* controller = view.Controller();
    ASSERT_NE(controller, nullptr);
    CocoaHierarchicOutlineView& outline = *controller->outlineView();
    std::map<int32_t, std::string> read;
    for (long line = 1; line <= view.GetNbOfItems(); ++line) {
        CPHierarchicViewItem item;
        short level = 0;
        bool expanded = false;
        int32_t ref = 0;
        if (view.GetNthItem(line, &item, &level, &expanded, &ref) && item.id != 0)
            read[item.id] = controller->AccessibleCellText(outline, outline.OutlineColumn(), int(line - 1));
    }
    const struct {
        short row, shown;
        const char* name;
    } cases[] = {
        {1001, 1001, "Liste des comptes"}, {3011, 3011, "Devis / BL / Factures"}, {3080, 3080, "Recettes"},
        {3090, 3090, "Dépenses"},          {3100, 3100, "Résultat"},            {3110, 3110, "Budget"},
        {3070, 3070, "Affectations"},   {1301, 1301, "Filtres"},               {3121, 3122, "TVA"},
        {3030, 3030, "Clients"},        {1907, 1907, "Modes de paiement"},   {1908, 1908, "Couleurs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(VUVMainWindowGroupeItem::RowDisplay(c.row), c.shown);
        EXPECT_EQ(read[c.row], c.shown ? std::string(c.name) : std::string(c.name) + ", indisponible");
        if (!c.shown) continue;
        // Chosen, the row shows its display and stays the one selected.
        ASSERT_TRUE(w.SelectRowDisplay(c.row));
        EXPECT_EQ(w.GetSelectedDisplayItem(), c.shown);
        ASSERT_NE(w.GetDisplay(), nullptr);
        EXPECT_EQ(w.GetDisplay()->GetDisplayID(), c.shown);
        EXPECT_EQ(selectedRow(), c.row);
    }

    // Down from the income row goes through the expenses, the result, the budget and the
    // allocations, each showing its own table; Up comes back.
    ASSERT_TRUE(w.SelectRowDisplay(3080));
    enum : unsigned char { kUp = 30, kDown = 31 };
    std::string path;
    for (int n = 0; n < 4; ++n) {
        view.HandleKeyDown(kDown, 0);
        path += std::to_string(selectedRow()) + ":" + std::to_string(w.GetSelectedDisplayItem()) + " ";
    }
    view.HandleKeyDown(kUp, 0);
    path += std::to_string(selectedRow());
    EXPECT_EQ(path, "3090:3090 3100:3100 3110:3110 3070:3070 3110");
    // Through the VAT row: its calculation, never the justification's assistant.
    ASSERT_TRUE(w.SelectRowDisplay(3130));
    view.HandleKeyDown(kUp, 0);
    EXPECT_EQ(selectedRow(), 3121);
    EXPECT_EQ(w.GetSelectedDisplayItem(), kVUVGroupeCalculTVADisplay);
    EXPECT_NE(dynamic_cast<VUVMainWindowGroupeCalculTVADisplay*>(w.GetDisplay()), nullptr);
    view.HandleKeyDown(kDown, 0);
    EXPECT_EQ(selectedRow(), 3130);
    // The assistant the VAT row's report opened went with it.
    PlatformEventPump::Shared().RunMain();
}

// What the group keeps: the open sections in display order, each as its id (big-endian,
// the file's order), 1, 0 and two bytes of padding, after a two-byte count.
TEST_F(GroupDisplays, TheOpenSectionsAreKeptInTheGroupAndComeBack) {
    ProbeWindow& w = Open();
    Opened({1200, 3050});
    Collapse(1000);
    w.GoHome();
    EXPECT_EQ(Record(), (std::vector<unsigned char>{0, 2, 0, 0, 0x04, 0xB0, 1, 0, 0, 0, 0, 0, 0x0B, 0xEA, 1, 0, 0, 0}));
    ASSERT_TRUE(w.SelectDocumentItem(kVUVGroupItem, false, true));
    EXPECT_EQ(Opened(), "1200 3050");

    // Shown while the group closes: the display goes with the group, the sections are
    // kept, and the group opened again finds them.
    w.SelectDisplay(kModes, false);
    ASSERT_NE(w.GetDisplay(), nullptr);
    Opened({1900});
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Autre"), true));
    // A new group: the accounts open, and the parameters as the window last had them.
    EXPECT_EQ(Opened(), "1000 1900");
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    EXPECT_EQ(w.GetSelectedDocumentItem(), kVUVGroupItem);
    EXPECT_EQ(Opened(), "1200 3050 1900");

    // Without a record, the parameters open as the window last left them.
    Group().GetPreferences()->RemoveResource(kVUVDisplayListStateID);
    w.GoHome();
    Group().GetPreferences()->RemoveResource(kVUVDisplayListStateID);
    ASSERT_TRUE(w.SelectDocumentItem(kVUVGroupItem, false, true));
    EXPECT_EQ(Opened(), "1000 1900");
}

TEST_F(GroupDisplays, ADamagedRecordOpensWhatItCanName) {
    using Bytes = std::vector<unsigned char>;
    const Bytes activity = {0, 0, 0x04, 0xB0, 1, 0, 0, 0}, tiers = {0, 0, 0x0B, 0xEA, 1, 0, 0, 0};
    const auto join = [](std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const struct {
        const char* what;
        Bytes record;
        const char* open;
    } cases[] = {
        {"one byte", {0}, "1000"},
        {"empty", {}, "1000"},
        {"a count past its items", join({{0, 3}, activity, tiers}), "1200 3050"},
        {"odd-sized", join({{0, 2}, activity, tiers, {7, 7, 7}}), "1200 3050"},
        {"rows that are no section, unknown ids, twice the same",
         join({{0, 5}, {0, 1, 0x86, 0x9F, 1, 0, 0, 0}, {0, 0, 0x05, 0x15, 1, 0, 0, 0}, tiers, tiers,
               {0, 0, 0x0C, 0x30, 1, 0, 0, 0}}),
         "3050 3120"},
        {"nothing this tree has", join({{0, 1}, {0, 0, 0, 42, 1, 0, 0, 0}}), "1000"},
        {"a four-byte count", join({{0, 0, 0, 1}, {0, 0, 0x07, 0x6C, 1, 0, 0, 0}}), "1900"},
        {"a section closed by its flag", join({{0, 1}, {0, 0, 0x04, 0xB0, 0, 0, 0, 0}}), ""},
    };
    ProbeWindow& w = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.GoHome();
        WriteRecord(c.record);
        ASSERT_TRUE(w.SelectDocumentItem(kVUVGroupItem, false, true));
        EXPECT_EQ(Opened(), c.open);
    }
}

// The accounting families' leaf shows the families list, named for screen readers,
// the keyboard given to it.
TEST_F(GroupDisplays, TheFamiliesLeafShowsTheFamiliesList) {
    ProbeWindow& w = Open();
    w.SelectDisplay(1906, false);
    auto* shown = dynamic_cast<VUVMainWindowGroupeFamillesDisplay*>(w.GetDisplay());
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->GetFamillesList(), nullptr);
    EXPECT_EQ(shown->GetFamillesList()->GetAccessibleName().rfind("Familles comptables du groupe ", 0), 0u);
    EXPECT_EQ(shown->GetDataProvider()->GetNbOfHeaders(), 4);
    w.SelectDisplay(kModes, false);
    EXPECT_NE(dynamic_cast<VUVMainWindowGroupeModesDisplay*>(w.GetDisplay()), nullptr);
}

// The VAT rates' leaf shows the rates list, named for screen readers, its lines movable.
TEST_F(GroupDisplays, TheVATRatesLeafShowsTheRatesList) {
    ProbeWindow& w = Open();
    w.SelectDisplay(3001, false);
    auto* shown = dynamic_cast<VUVMainWindowGroupeTauxTVADisplay*>(w.GetDisplay());
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(dynamic_cast<VUVUserTauxTVAListView*>(shown->GetList()), nullptr);
    EXPECT_EQ(shown->GetList()->GetAccessibleName().rfind("Taux de TVA du groupe ", 0), 0u);
    EXPECT_TRUE(shown->GetList()->CanMoveSelection());
    // The rate's seven properties and the order column.
    EXPECT_EQ(shown->GetDataProvider()->GetNbOfHeaders(), 8);
}

// The VAT row shows its bar of three segments over the calculation; the third segment
// shows the returns list under the same bar, the VAT row staying selected; a display of
// no family takes the bar away.
TEST_F(GroupDisplays, TheVATBarLeadsToTheReturnsList) {
    DeclarationTVA d{};
    d.annee = 2026;
    d.periode = 3;
    d.ventes = 12000;
    d.tvaDue = 2352;
    unsigned char name[256] = {0};
    stringToPString("Mars 2026", name);
    Group().GetDeclarationsTVA()->AddResource(1, name, &d, sizeof d, nullptr);
    ProbeWindow& w = Open();
    w.SelectDisplay(3121, false);
    VUVMainWindowSegmentTopView* bar = w.GetSegmentBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetMainDisplayID(), 3121);
    EXPECT_EQ(bar->GetDisplayID(), 3122);
    CPSegmentedControl* control = bar->GetSegmentedControl();
    ASSERT_EQ(control->GetNbOfSegments(), 3);
    EXPECT_EQ(control->GetSelectedSegment(), 1);
    // The VAT row stays the one selected in the displays pane.
    auto selectedRow = [&] {
        int32_t id = 0;
        long line = 0;
        return w.GetDisplaysView()->GetSelectedItemID(&id, &line) ? id : 0;
    };
    EXPECT_EQ(selectedRow(), 3121);
    short left = 0, top = 0;
    control->GetPosition(&left, &top);
    EXPECT_EQ(left, (bar->GetWidth() - control->GetWidth()) / 2);

    // The third segment, as a click gives it.
    control->HandleSegmentSelection(3);
    EXPECT_EQ(w.GetSegmentBar(), bar);
    auto* shown = dynamic_cast<VUVMainWindowGroupeDeclarationsTVADisplay*>(w.GetDisplay());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(control->GetSelectedSegment(), 3);
    EXPECT_EQ(w.GetSelectedDisplayItem(), 3124);
    EXPECT_EQ(selectedRow(), 3121);
    ASSERT_NE(dynamic_cast<VUVUserTauxTVAListView*>(shown->GetList()), nullptr);
    EXPECT_EQ(shown->GetList()->GetAccessibleName().rfind("Déclarations de TVA du groupe ", 0), 0u);
    PlatformWindow* platform = w.GetWindow()->GetCocoaWindow();
    ASSERT_NE(platform, nullptr);
    platform->Display();
    std::string message;
    const std::string golden = "groupe-declarations-tva";
    EXPECT_TRUE(PlatformCheckGolden(platform->Backing(),
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/displays/" + golden + ".png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/displays/" + golden + "-", {},
                                    message))
        << message;

    // Back to the first segment, then to a display of no family.
    w.SelectDisplay(3122, false);
    EXPECT_EQ(w.GetSegmentBar(), bar);
    EXPECT_EQ(control->GetSelectedSegment(), 1);
    w.SelectDisplay(3001, false);
    EXPECT_EQ(w.GetSegmentBar(), nullptr);
    EXPECT_NE(dynamic_cast<VUVMainWindowGroupeTauxTVADisplay*>(w.GetDisplay()), nullptr);
    // The go-to command of the VAT calculation comes under a new bar.
    w.SelectDisplay(3124, false);
    ASSERT_NE(w.GetSegmentBar(), nullptr);
    EXPECT_EQ(w.GetSegmentBar()->GetSegmentedControl()->GetSelectedSegment(), 3);
}

TEST_F(GroupDisplays, AnAccountsDisplayLeadsToTheGroupsCounterpart) {
    const struct {
        short item, display, expected;
    } cases[] = {
        {1001, 2001, 1001}, {1001, 2002, 1005}, {1002, 2103, 1203}, {1001, 2201, 1301}, {1001, 2300, 1500},
        {1001, 2400, 1600}, {1001, 2900, 1900}, {1001, 2902, 1903}, {1001, 2903, 1904}, {1001, 2905, 1907},
        {1001, 2920, 3000}, {1001, 2921, 3001}, {1001, 2922, 3051}, {1001, 2005, 1001}, {1, 104, 1001},
        {kVUVGroupItem, 3051, 3051}, {kVUVGroupItem, 1908, 1908}, {kVUVGroupItem, 0, 1001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + ":" + std::to_string(c.display));
        EXPECT_EQ(VUVMainWindowGroupeItem::MapDisplay(c.item, c.display), c.expected);
    }
    // Re-installed over itself, the group keeps the payment modes it shows.
    ProbeWindow& w = Open();
    w.SelectDisplay(kModes, false);
    ASSERT_TRUE(w.SelectDocumentItem(kVUVGroupItem, true, true));
    EXPECT_EQ(w.GetSelectedDisplayItem(), kModes);
    EXPECT_NE(dynamic_cast<VUVMainWindowGroupeModesDisplay*>(w.GetDisplay()), nullptr);
}

namespace {

// The group's settings dialog, here only told which pane to open on.
struct PrefsEditor {
    PrefsEditor() : previous(gDocumentHooks.userPrefs) {
        sPanes.clear();
        gDocumentHooks.userPrefs = [](VUVUserPreferences&, short* pane) { sPanes.push_back(*pane); };
    }
    ~PrefsEditor() { gDocumentHooks.userPrefs = previous; }
    VUVUserPrefsEditor previous;
    static inline std::vector<short> sPanes;
};

} // namespace

// Each go-to command from the payment modes' display: the display reached, or the
// command disabled while its display is not built; its menu state after the command.
TEST_F(GroupDisplays, GoToCommandsSwitchToBuiltDisplaysAndAreOffForTheOthers) {
    const struct {
        uint32_t command;
        bool handled; // by the main window's routing
        short shown;  // afterwards
        State state;  // afterwards
    } cases[] = {
        {3026, true, kModes, {true, true, true}},    // payment modes: there already
        {2011, true, 1005, {true, true, true}},      // the cash curve: shown
        {2106, true, 3122, {true, true, true}},      // the VAT calculation: shown
        {2101, true, 3032, {true, true, true}},      // the clients by month: shown
        {2028, true, 1001, {true, true, true}},      // the accounts list: shown
        {2100, true, kModes, {true, false, false}},  // an id with no display: the group prepares the module
        {2010, true, kModes, {true, true, false}},   // the balances, no display: the group shows them
        {3029, true, kModes, {true, true, false}},   // consumed; the group's settings say it is on
        {2023, true, 3012, {true, true, true}},      // invoices: their list
        {3025, true, 1902, {true, true, true}},      // currencies: their list
        {2002, false, kModes, {true, true, false}},  // the group's preferences: always on
    };
    PrefsEditor editor;
    ProbeWindow& w = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        w.SelectDisplay(kModes, false);
        ASSERT_NE(dynamic_cast<VUVMainWindowGroupeModesDisplay*>(w.GetDisplay()), nullptr);
        if (c.command != 2002) {
            EXPECT_EQ(w.DoCommand(c.command), c.handled);
        }
        EXPECT_EQ(w.GetSelectedDisplayItem(), c.shown);
        const State s = StateOf(c.command);
        EXPECT_EQ(s.handled, c.state.handled);
        EXPECT_EQ(s.enabled, c.state.enabled);
        EXPECT_EQ(s.checked, c.state.checked);
    }
    // Each command has a display: the group's settings never open.
    EXPECT_TRUE(PrefsEditor::sPanes.empty());
    // From the home page the command selects the group's row, then its display.
    w.GoHome();
    EXPECT_EQ(StateOf(3026).enabled, true);
    EXPECT_EQ(StateOf(3026).checked, false);
    EXPECT_TRUE(w.DoCommand(3026));
    EXPECT_EQ(w.GetSelectedDocumentItem(), kVUVGroupItem);
    EXPECT_EQ(w.GetSelectedDisplayItem(), kModes);
}

// A command the container runs and answers "not handled" runs once through the main
// window, whether the display's module hands it on to the container itself (the accounts
// list, the cash curve) or not (the payment modes), and with no display.
TEST_F(GroupDisplays, AContainerCommandRunsOnceThroughTheMainWindow) {
    constexpr uint32_t kCounted = TestContainer::kCountedCommand;
    ProbeWindow& w = Open();
    for (const short display : {short(1001), short(1005), short(kModes)}) {
        SCOPED_TRACE(display);
        w.SelectDisplay(display, false);
        ASSERT_EQ(w.GetSelectedDisplayItem(), display);
        ASSERT_NE(w.GetDisplay(), nullptr);
        app->countedRuns = 0;
        EXPECT_FALSE(w.DoCommand(kCounted));
        EXPECT_EQ(app->countedRuns, 1);
        // Handed again later, it runs again: only one routing's second hand-on is dropped.
        EXPECT_FALSE(w.DoCommand(kCounted));
        EXPECT_EQ(app->countedRuns, 2);
    }
    // The accounts list's module hands the command on by itself, as its own window needs.
    w.SelectDisplay(1001, false);
    app->countedRuns = 0;
    EXPECT_FALSE(w.GetDisplay()->DoCommand(kCounted));
    EXPECT_EQ(app->countedRuns, 1);
    w.GoHome();
    app->countedRuns = 0;
    EXPECT_FALSE(w.DoCommand(kCounted));
    EXPECT_EQ(app->countedRuns, 1);
}

// The template's order: the group display first (go-to commands, then the sub-view),
// then the real list, called directly.
TEST_F(GroupDisplays, TheTemplateGivesTheGroupDisplayTheFirstTurnAndTheListTheRest) {
    ProbeWindow& w = Open();
    w.SelectDisplay(kProbeDisplay, false);
    auto* probe = dynamic_cast<ProbeDisplay*>(w.GetDisplay());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->GetModule(), static_cast<RecordingModes*>(probe));
    EXPECT_EQ(probe->GetViewerCommandHandler(), static_cast<CPCommandHandler*>(static_cast<RecordingModes*>(probe)));
    const uint32_t kept[] = {8, 9, 17, 18, 500, 501, 930};
    const struct {
        const char* what;
        uint32_t command;
        bool subView;
        bool handled;
        bool reachesList;
    } cases[] = {
        {"a go-to command the group runs", 2010, false, true, false},
        {"another one", 3029, true, true, false},
        {"print with the sub-view shown", 9, true, true, true},
        {"page setup", 8, false, true, true},
        {"a list command with the sub-view shown goes to it", 950, true, true, false},
        {"a command nobody knows", 47474, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        probe->SetSubView(c.subView ? 1 : 0, false);
        probe->asked.clear();
        probe->reached.clear();
        VUVMainWindowDisplay& display = *probe;
        EXPECT_EQ(display.DoCommand(c.command), c.handled);
        EXPECT_EQ(probe->reached == std::vector<uint32_t>{c.command}, c.reachesList);
        bool enabled = false, checked = true;
        display.GetCommandState(c.command, &enabled, &checked);
        EXPECT_EQ(probe->asked == std::vector<uint32_t>{c.command}, c.reachesList);
    }
    // The seven kept commands reach the list whatever the sub-view claims.
    probe->SetSubView(1, false);
    for (uint32_t command : kept) {
        SCOPED_TRACE(command);
        probe->asked.clear();
        probe->reached.clear();
        VUVMainWindowDisplay& display = *probe;
        display.DoCommand(command);
        bool enabled = false, checked = false;
        display.GetCommandState(command, &enabled, &checked);
        EXPECT_EQ(probe->reached, std::vector<uint32_t>{command});
        EXPECT_EQ(probe->asked, std::vector<uint32_t>{command});
    }
    // A command nobody knows leaves the flags as they were.
    probe->SetSubView(0, false);
    bool enabled = true, checked = true;
    EXPECT_FALSE(static_cast<VUVMainWindowDisplay&>(*probe).GetCommandState(47474, &enabled, &checked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(checked);
    // A go-to command's state is the group display's: the list is not asked.
    probe->asked.clear();
    enabled = false;
    EXPECT_TRUE(static_cast<VUVMainWindowDisplay&>(*probe).GetCommandState(2010, &enabled, &checked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(probe->asked.empty());
}

// Under the address sanitizer: a display whose constructor fails after making its panes
// and its list leaves nothing behind, each pane deleted once; the window goes on.
TEST_F(GroupDisplays, ADisplayFailingHalfWayDeletesEachPaneOnce) {
    ProbeWindow& w = Open();
    w.SelectDisplay(kModes, false);
    EXPECT_THROW(w.SelectDisplay(kThrowingDisplay, false), CPException);
    EXPECT_EQ(counts.made, 2);
    EXPECT_EQ(counts.deleted, 2);
    // The payment modes still show and can be left and shown again.
    EXPECT_EQ(w.GetSelectedDisplayItem(), kModes);
    ASSERT_NE(w.GetDisplay(), nullptr);
    w.GoHome();
    w.SelectDocumentItem(kVUVGroupItem, false, true);
    w.SelectDisplay(kModes, false);
    EXPECT_NE(dynamic_cast<VUVMainWindowGroupeModesDisplay*>(w.GetDisplay()), nullptr);
}

namespace {
void Walk(PlatformView* view, std::vector<std::pair<std::string, PlatformAccessibleInfo>>& out) {
    if (!view || view->IsHidden()) return;
    out.push_back({view->ClassName(), view->AccessibleInfo()});
    for (PlatformView* sub : view->Subviews()) Walk(sub, out);
}
} // namespace

// What a screen reader finds of the payment modes' display: the strip's buttons named by
// what they do, the list named, no pane of the display left unnamed.
TEST_F(GroupDisplays, ThePaymentModesReadByName) {
    ProbeWindow& w = Open();
    w.SelectDisplay(kModes, false);
    std::vector<std::pair<std::string, PlatformAccessibleInfo>> tree;
    Walk(w.GetDisplayArea()->GetCocoaView(), tree);
    std::vector<std::string> buttons, tables;
    for (const auto& [className, info] : tree) {
        if (info.role == PlatformAccessibleRole::PushButton) buttons.push_back(info.name);
        if (info.role == PlatformAccessibleRole::Table) tables.push_back(info.name);
        if (className == "CocoaCustomView") {
            EXPECT_FALSE(info.name.empty()) << "an unnamed pane";
        }
    }
    EXPECT_EQ(buttons, (std::vector<std::string>{"Ajouter un nouveau mode de paiement", "Supprimer un mode de paiement",
                                                 "Modifier un mode de paiement", "Trier par ordre alphabétique",
                                                 "Présentation d'origine", "Affichage de la liste"}));
    EXPECT_EQ(tables, (std::vector<std::string>{"Modes de paiement du groupe Famille"}));
}

// The group's colours under "Paramètres du groupe": the 32 colours named for a screen
// reader under the default-columns button alone, no list menu but help on the lists;
// Return on a line asks its colour, which the group keeps.
TEST_F(GroupDisplays, TheColoursAreAskedFromTheirList) {
    ProbeWindow& w = Open();
    w.SelectDisplay(1908, false);
    ASSERT_EQ(w.GetSelectedDisplayItem(), 1908);
    auto* display = dynamic_cast<VUVMainWindowGroupeColorsDisplay*>(w.GetDisplay());
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetNbOfShownLines(), 32u);
    EXPECT_EQ(display->GetList()->GetAccessibleName(), "Couleurs du groupe Famille");
    ASSERT_EQ(display->GetStrip()->GetItems().size(), 1u);
    EXPECT_NE(display->GetDisplayView(), nullptr);
    CPMenuBar bar;
    int32_t menu = 0;
    EXPECT_FALSE(bar.GetMenuByID(9200, &menu));
    ASSERT_TRUE(bar.GetMenuByID(2, &menu));
    uint32_t command = 0;
    ASSERT_TRUE(bar.GetMenuItem(menu, 1, &command, nullptr, nullptr));
    EXPECT_EQ(command, 100u);

    PlatformScriptedColourPicker picker;
    PlatformColourPicker* previous = PlatformSetColourPicker(&picker);
    picker.answers = {PlatformRGBColor{0x1212, 0x3434, 0x5656}};
    display->GetList()->SetSelection({4});
    const short colour = short(display->DataIndexToDataRef(display->ListToDataIndex(5)) - 1);
    PlatformWindow& window = *w.GetWindow()->GetCocoaWindow();
    ASSERT_TRUE(window.MakeFirstResponder(display->GetList()->GetListController()->tableView()));
    Key(&window, U'\r');
    EXPECT_EQ(picker.asked.size(), 1u);
    PlatformRGBColor kept{};
    Group().GetColor(colour, &kept, nullptr);
    EXPECT_EQ(kept, (PlatformRGBColor{0x1212, 0x3434, 0x5656}));
    PlatformSetColourPicker(previous);
}

// The update command shows the rate update in the display area: its web view is where the
// rate script's pages go, and its options assistant opens at once. There the command
// leads back to the currencies; so does the result page left by its button that asks for
// the list, once the updater is done with the page, while the page quit otherwise leaves
// the update shown. Leaving the display while its assistant is open closes the assistant
// with it.
TEST_F(GroupDisplays, TheUpdateCommandShowsTheRateUpdateWithItsAssistant) {
    const auto assistants = [] {
        int open = 0;
        for (PlatformWindow* w : PlatformWindowServer::Shared().Windows()) open += w->Title() == "Mise à jour des cours";
        return open;
    };
    ProbeWindow& w = Open();
    w.SelectDisplay(kModes, false);
    EXPECT_EQ(assistants(), 0);
    EXPECT_TRUE(w.DoCommand(2021));
    EXPECT_EQ(w.GetSelectedDisplayItem(), kVUVUpdateDevisesDisplay);
    auto* update = dynamic_cast<VUVMainWindowUpdateDevisesDisplay*>(w.GetDisplay());
    ASSERT_NE(update, nullptr);
    ASSERT_NE(update->GetWebView(), nullptr);
    EXPECT_EQ(assistants(), 1);
    const State on = StateOf(2021);
    EXPECT_TRUE(on.handled);
    EXPECT_TRUE(on.enabled);
    EXPECT_TRUE(w.DoCommand(2021));
    EXPECT_EQ(w.GetSelectedDisplayItem(), kVUVGroupeDevisesDisplay);

    const struct {
        bool ok, acknowledged;
        short shown; // after the next idle moment
    } closings[] = {
        {true, true, kVUVGroupeDevisesDisplay},
        {false, false, kVUVUpdateDevisesDisplay},
        {true, false, kVUVUpdateDevisesDisplay},
    };
    for (const auto& c : closings) {
        SCOPED_TRACE(c.ok * 10 + c.acknowledged);
        w.SelectDisplay(kVUVUpdateDevisesDisplay, false);
        update = dynamic_cast<VUVMainWindowUpdateDevisesDisplay*>(w.GetDisplay());
        ASSERT_NE(update, nullptr);
        // The options page is gone by the time the result page closes.
        for (PlatformWindow* page : PlatformWindowServer::Shared().Windows())
            if (page->Title() == "Mise à jour des cours") page->PerformClose();
        PlatformEventPump::Shared().RunMain();
        ASSERT_EQ(assistants(), 0);
        VUVUserDevisesUpdateParams params;
        params.resultAcknowledged = c.acknowledged;
        update->DialogClosed(VUVUserDevisesUpdater::kResultDialog, params, c.ok);
        // The updater is done with its page before the display goes.
        EXPECT_EQ(w.GetDisplay(), update);
        PlatformEventPump::Shared().AdvanceTo(backend->Ticks() + 12, PlatformRunLoopMode::Default);
        EXPECT_EQ(w.GetSelectedDisplayItem(), c.shown);
    }

    w.SelectDisplay(kModes, false);
    PlatformEventPump::Shared().RunMain();
    EXPECT_EQ(assistants(), 0);
}
