// An account's cash-flow forecast: the simulation curve against balances worked out by
// hand (overdue occurrences, a month filter, a number limit, a weekly objective, a free
// simulation from today, lines off and on), what removed records take with them, one
// alert per failing formula, schedules that cannot advance, the zooms at their bounds,
// the scale helpers, and the account's command opening it.
#include "accountmodules/VUVCompteTresor.h"
#include "accountmodules/VUVCompteTresorSimu.h"
#include "accountmodules/VUVCompteTresorViews.h"
#include "accountmodules/VUVInstallAccountModules.h"
#include "mainwindow/VUVPrint.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "records/VUVCompteSettingsSets.h"
#include "records/VUVCompteReferenceSets.h"
#include "records/VUVOperationAutoSets.h"
#include "tests/mainwindow/DetailFilterTestSupport.h"
#include "cocoa/CocoaScrollerViewController.h"
#include "records/VUVCompteTotaux.h"
#include "ui/CPControl.h"
#include "ui/CPMenu.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPWindow.h"

#include <cmath>

using namespace detail_filters_test;

namespace {

constexpr uint32_t kOneDay = 86400;

struct Tresor : DetailFilterFixture {
    std::unique_ptr<VUVCompteTresor> module;

    ~Tresor() override { module.reset(); }

    VUVCompteTresor& Open(bool simulation = false) {
        module = std::make_unique<VUVCompteTresor>(*euros, true);
        CPWindowPos pos{Rect{40, 40, 640, 1240}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, Pascal("Tresor").b, 0, &pos);
        module->ICompteTresor(window.get());
        if (simulation) module->ShowSimulation(true);
        return *module;
    }
    short AddAuto(const char* name, OperationAuto a) {
        auto* set = euros->GetOpAutomatiques();
        const short id = set->GetUniqueID();
        set->AddResource(id, Pascal(name).b, a, nullptr);
        return id;
    }
    short AddSimulation(const char* name, Simulation s) {
        auto* set = euros->GetSimulations();
        const short id = set->GetUniqueID();
        set->AddResource(id, Pascal(name).b, s, nullptr);
        return id;
    }
    short AddCategorie(const char* name, double objectif) {
        Categorie c;
        c.objectif = objectif;
        auto* set = euros->GetCategories();
        const short id = set->GetUniqueID();
        set->AddResource(id, Pascal(name).b, c, nullptr);
        return id;
    }
    static void SetText(unsigned char* field, const char* text) {
        field[0] = uint8_t(std::strlen(text));
        std::memcpy(field + 1, text, field[0]);
    }
    double At(int d, int m, int y = 2026) { return module->GetSimulatedBalance(Day(d, m, y)); }
    size_t Alerts() const {
        size_t n = 0;
        for (const auto& r : ui.requests)
            n += r.kind == PlatformRequestKind::Alert || r.kind == PlatformRequestKind::Warning;
        return n;
    }

    std::unique_ptr<CPWindow> window;
};

// Monthly 100 out from 1 May (overdue on 15 June), July left out by the month filter,
// four occurrences at most: May, June, August, September.
OperationAuto Loyer() {
    OperationAuto a;
    a.next = Day(1, 5);
    Tresor::SetText(a.montant, "100");
    a.debCred = kMontantDebit;
    a.monthFilter = kAllMonths & ~(1u << 6);
    a.hasNbrLimit = 1;
    a.numberLimit = 4;
    return a;
}

// 50 in every month from today, twice.
Simulation Prime() {
    Simulation s;
    s.next = 0;
    Tresor::SetText(s.montant, "50");
    s.debCred = 1;
    s.hasNbrLimit = 1;
    s.numberLimit = 2;
    return s;
}

TEST_F(Tresor, SimulationFollowsItsLines) {
    Add(*euros, MakeOp(1000, kOpPointe, Day(1, 6)));
    const short loyer = AddAuto("Loyer", Loyer());
    const short courses = AddCategorie("Courses", 520);
    AddSimulation("Prime", Prime());
    VUVCompteTresor& t = Open(true);
    ASSERT_TRUE(t.IsSimulationInitialised());
    const size_t autoLine = t.FindSimulation(kTresorSimuAuto, loyer);
    const size_t categorieLine = t.FindSimulation(kTresorSimuCategorie, courses);
    ASSERT_NE(autoLine, 0u);
    ASSERT_NE(categorieLine, 0u);
    // Lines present when built start off, except the free simulation's own state.
    EXPECT_FALSE(t.GetSimulationItem(autoLine)->enabled);
    EXPECT_FALSE(t.GetSimulationItem(categorieLine)->enabled);

    struct Case {
        const char* what;
        int day, month;
        double balance;
    };
    auto check = [&](const char* step, std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(step) + ": " + c.what);
            EXPECT_DOUBLE_EQ(At(c.day, c.month), c.balance);
        }
    };
    check("free simulation only", {{"before today", 14, 6, 1000},
                                   {"first occurrence today", 15, 6, 1050},
                                   {"second a month later", 15, 7, 1100},
                                   {"no third", 31, 12, 1100}});

    EXPECT_FALSE(t.SetSimulationItemState(autoLine, true));
    check("schedule on", {{"May and June overdue", 14, 6, 800},
                          {"July filtered out", 31, 7, 900},
                          {"August", 1, 8, 800},
                          {"September, the fourth and last", 30, 9, 700},
                          {"nothing after the limit", 31, 12, 700}});
    // Its state is kept as a simulation record of the schedule.
    Simulation state;
    const short stateId = t.GetSimulationItem(autoLine)->simulationId;
    ASSERT_TRUE(euros->GetSimulations()->ReadResource(stateId, &state));
    EXPECT_EQ(state.type, kTresorSimuAuto);
    EXPECT_EQ(state.resID, loyer);
    EXPECT_EQ(state.enabled, 1);

    t.SetSimulationItemState(categorieLine, true);
    check("objective on: 120 every 7 days from today", {{"the day before", 14, 6, 800},
                                                         {"today", 15, 6, 800 + 50 + 120},
                                                         {"six days on", 21, 6, 800 + 50 + 120},
                                                         {"a week on", 22, 6, 800 + 50 + 240}});
    t.SetSimulationItemState(categorieLine, false);
    t.SetSimulationItemState(autoLine, false);
    check("both off again", {{"today", 15, 6, 1050}, {"year end", 31, 12, 1100}});
    t.SetSimulationItemState(autoLine, true);
    t.SetSimulationItemState(autoLine, true);
    check("on twice counts once", {{"year end", 31, 12, 700}});

    // An operation of the account moves the simulation as it moves the balances.
    const int32_t id = Add(*euros, MakeOp(-30, kOpPrevu, Day(1, 7)));
    check("operation added", {{"year end", 31, 12, 670}});
    euros->DeleteOperation(id);
    check("operation deleted", {{"year end", 31, 12, 700}});
}

TEST_F(Tresor, RemovedRecordsTakeTheirOccurrencesOut) {
    Add(*euros, MakeOp(1000, kOpPointe, Day(1, 6)));
    const short loyer = AddAuto("Loyer", Loyer());
    const short courses = AddCategorie("Courses", 520);
    const short prime = AddSimulation("Prime", Prime());
    VUVCompteTresor& t = Open(true);
    t.SetSimulationItemState(t.FindSimulation(kTresorSimuAuto, loyer), true);
    t.SetSimulationItemState(t.FindSimulation(kTresorSimuCategorie, courses), true);
    const size_t lines = t.GetNbOfSimulationItems();

    euros->GetOpAutomatiques()->RemoveResource(loyer);
    euros->GetCategories()->RemoveResource(courses);
    EXPECT_EQ(t.GetNbOfSimulationItems(), lines - 2);
    EXPECT_DOUBLE_EQ(At(31, 12), 1100);

    // Deleting lines: one question, the free simulation goes, any other line stays.
    const size_t free = t.FindSimulation(prime);
    ASSERT_NE(free, 0u);
    size_t other = free == 1 ? 2 : 1;
    ui.yesNoAnswers = {false};
    t.DoDeleteSimulation({free, other});
    EXPECT_EQ(t.GetNbOfSimulationItems(), lines - 2);
    ui.yesNoAnswers = {true};
    t.DoDeleteSimulation({free, other});
    EXPECT_EQ(t.GetNbOfSimulationItems(), lines - 3);
    EXPECT_FALSE(euros->GetSimulations()->ResourceExists(prime));
    EXPECT_DOUBLE_EQ(At(31, 12), 1000);
}

TEST_F(Tresor, RecordsMadeLaterCountAtOnce) {
    VUVCompteTresor& t = Open(true);
    const size_t before = t.GetNbOfSimulationItems();
    const short loyer = AddAuto("Loyer", Loyer());
    const size_t line = t.FindSimulation(kTresorSimuAuto, loyer);
    ASSERT_EQ(line, before + 1);
    EXPECT_TRUE(t.GetSimulationItem(line)->enabled);
    EXPECT_DOUBLE_EQ(At(31, 12), -400);
    // A changed amount moves the curve by the difference only.
    OperationAuto changed = Loyer();
    SetText(changed.montant, "10");
    euros->GetOpAutomatiques()->SetResource(loyer, changed);
    EXPECT_DOUBLE_EQ(At(31, 12), -40);
    // A category whose objective falls to 0 loses its line.
    const short courses = AddCategorie("Courses", 520);
    ASSERT_NE(t.FindSimulation(kTresorSimuCategorie, courses), 0u);
    Categorie c;
    euros->GetCategories()->SetResource(courses, c);
    EXPECT_EQ(t.FindSimulation(kTresorSimuCategorie, courses), 0u);
    EXPECT_DOUBLE_EQ(At(31, 12), -40);
}

TEST_F(Tresor, AFailingFormulaIsToldOncePerComputation) {
    Simulation s = Prime();
    SetText(s.montant, "2*(");
    AddSimulation("Cassée", s);
    OperationAuto a = Loyer();
    SetText(a.montant, "(4*");
    const short loyer = AddAuto("Cassé", a);
    VUVCompteTresor& t = Open();
    t.ShowSimulation(true);
    EXPECT_EQ(Alerts(), 1u);
    t.SetSimulationItemState(t.FindSimulation(kTresorSimuAuto, loyer), true);
    EXPECT_EQ(Alerts(), 2u);
    EXPECT_DOUBLE_EQ(At(31, 12), 0);
}

TEST_F(Tresor, SchedulesThatCannotAdvanceYieldOneOccurrence) {
    struct Case {
        const char* what;
        int16_t periode;
        TimeUnit unit;
    };
    const Case cases[] = {{"period 0", 0, kTimeMonths}, {"unknown unit", 1, TimeUnit(9)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        module.reset();
        for (short id = euros->GetSimulations()->GetResourcesCount(); id > 0; --id)
            euros->GetSimulations()->RemoveResource(euros->GetSimulations()->GetNthResource(id, true));
        Simulation s = Prime();
        s.hasNbrLimit = 0;
        s.periode = c.periode;
        s.periodeUnit = c.unit;
        AddSimulation("Figée", s);
        Open(true);
        EXPECT_DOUBLE_EQ(At(31, 12, 2030), 50);
    }
}

TEST_F(Tresor, ZoomsAtTheirBounds) {
    // Stored zooms out of range take the defaults.
    VUVCompteTresorPrefs prefs;
    prefs.horizZoom = 99;
    prefs.vertZoom = -500;
    euros->SetPrefs(prefs);
    VUVCompteTresor& t = Open();
    EXPECT_EQ(t.GetPrefs().horizZoom, 1);
    EXPECT_EQ(t.GetPrefs().vertZoom, 50);
    EXPECT_DOUBLE_EQ(t.GetDrawingData().verticalScale, 0.025);
    bool enabled = true, checked = false;
    t.GetCommandState(kVUVCompteTresorRetrecirCommand, &enabled, &checked);
    EXPECT_FALSE(enabled);
    for (int i = 0; i < 60; ++i) t.DoCommand(kVUVCompteTresorElargirCommand);
    EXPECT_EQ(t.GetPrefs().horizZoom, 40);
    t.GetCommandState(kVUVCompteTresorElargirCommand, &enabled, &checked);
    EXPECT_FALSE(enabled);
    struct Case {
        short vertZoom;
        double scale;
    };
    for (const Case& c : {Case{0, 0.00025}, Case{-10, 0.0005 / 12}}) {
        while (t.GetPrefs().vertZoom > c.vertZoom) t.DoCommand(kVUVCompteTresorReduireCommand);
        EXPECT_EQ(t.GetPrefs().vertZoom, c.vertZoom);
        EXPECT_NEAR(t.GetDrawingData().verticalScale, c.scale, 1e-12) << c.vertZoom;
    }
    t.GetCommandState(kVUVCompteTresorReduireCommand, &enabled, &checked);
    EXPECT_FALSE(enabled);
    t.DoCommand(kVUVCompteTresorReduireCommand);
    EXPECT_EQ(t.GetPrefs().vertZoom, -10);
    // The arrows: alone a day, with the command key the zooms.
    constexpr short kCommand = 0x100;
    const uint32_t day = t.GetCursorDate();
    EXPECT_TRUE(t.HandleKeyDown(29, 0));
    EXPECT_EQ(t.GetCursorDate(), day + kOneDay);
    EXPECT_TRUE(t.HandleKeyDown(28, kCommand));
    EXPECT_EQ(t.GetPrefs().horizZoom, 39);
    EXPECT_TRUE(t.HandleKeyDown(30, kCommand));
    EXPECT_EQ(t.GetPrefs().vertZoom, -8);
}

TEST_F(Tresor, ShorterPeriodPullsTheCursorIn) {
    VUVCompteTresor& t = Open();
    EXPECT_EQ(t.GetCursorDate(), Day(15, 6));
    t.DoCommand(9110); // three months from January
    EXPECT_EQ(t.GetPeriod().GetNbOfMonths(), 3);
    EXPECT_EQ(t.GetCursorDate(), Day(31, 3));
    bool enabled = false, checked = false;
    t.GetCommandState(9110, &enabled, &checked);
    EXPECT_TRUE(checked);
    t.GetCommandState(9113, &enabled, &checked);
    EXPECT_FALSE(checked);
}

TEST(TresorScale, GraphMaxAndCoefficient) {
    struct Case {
        double x, max, coefficient;
    };
    const Case cases[] = {{0, 0, 0},       {1234, 2000, 2},  {950, 1000, 10}, {0.37, 0.4, 4},
                          {1000, 1000, 1}, {99999, 100000, 10}, {7, 7, 7}};
    for (const Case& c : cases) {
        EXPECT_NEAR(GetGraphMax(c.x), c.max, 1e-9) << c.x;
        EXPECT_NEAR(GetCoefficient(c.x), c.coefficient, 1e-9) << c.x;
    }
}

std::vector<std::pair<short, bool>> Columns(VUVCompteTresorSimuHeader& header) {
    std::vector<std::pair<short, bool>> out;
    for (const CPListHeaderItem& c : header.GetColumns()) out.emplace_back(c.columnId, c.visible != 0);
    return out;
}

TEST_F(Tresor, TheSimulationColumnsAreCheckedKeptInTheAccountAndReadBack) {
    using Shown = std::vector<std::pair<short, bool>>;
    VUVCompteTresorSimuHeader* header = Open().GetSimulationHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(Columns(*header), (Shown{{1, true}, {3, true}, {2, true}, {4, false}, {5, false}, {6, true}, {7, true}}));
    module.reset();
    // Saved with the module: a stored layout that hid the check column, widened the
    // name past its limit, knew only three columns and one no longer ours.
    VUVComptePreferencesSet* prefs = euros->GetPreferences();
    unsigned char name[256] = {0};
    ASSERT_TRUE(prefs->ResourceExists(kVUVTresorSimuColumnsRecord));
    prefs->GetResourceName(kVUVTresorSimuColumnsRecord, name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Simulations (colonnes)");
    auto item = [](short id, bool visible, short width) {
        CPListHeaderItem c;
        c.columnId = id;
        c.visible = visible;
        c.width = c.wantedWidth = width;
        return c;
    };
    CPEncodableArray_T<CPListHeaderItem> stored;
    const CPListHeaderItem layout[] = {item(1, false, 17), item(3, true, 1000), item(42, true, 50), item(6, false, 70)};
    stored.LoadItems(4, layout);
    prefs->SaveArray(kVUVTresorSimuColumnsRecord, name, stored);
    header = Open().GetSimulationHeader();
    EXPECT_EQ(Columns(*header), (Shown{{1, true}, {3, true}, {6, false}, {2, true}, {4, false}, {5, false}, {7, true}}));
    CPListHeaderItem nameColumn;
    ASSERT_TRUE(header->GetColumn(header->IdToColumn(3), &nameColumn));
    EXPECT_EQ(nameColumn.width, 400);
    unsigned char help[256] = {0};
    EXPECT_TRUE(header->GetColumnHelp(1, 7, help));
    EXPECT_GT(help[0], 0);
}

TEST(TresorSimuHeader, ColumnsMapToTheOperationsSortKeys) {
    struct Case {
        short id;
        bool known;
        short key;
    };
    const Case cases[] = {{2, true, 0},   {3, true, 1},   {6, true, 2},   {11, true, 10}, {14, true, 9},
                          {19, true, 14}, {20, true, 7},  {22, true, 7},  {23, true, 8},  {25, true, 21},
                          {31, true, 25}, {1, false, 0},  {4, false, 0},  {26, false, 0}, {32, false, 0}};
    for (const Case& c : cases) {
        short key = -1;
        EXPECT_EQ(VUVCompteTresorSimuHeader::ColumnIdToClassement(c.id, &key), c.known) << c.id;
        if (c.known) {
            EXPECT_EQ(key, c.key) << c.id;
        }
    }
}

TEST_F(Tresor, TheAccountsCommandOpensItsOwnWindow) {
    VUVInstallAccountModules();
    bool enabled = false, checked = false;
    ASSERT_TRUE(euros->GetCommandState(kVUVCompteTresorShowCommand, &enabled, &checked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(euros->DoCommand(kVUVCompteTresorShowCommand));
    auto* open = dynamic_cast<VUVCompteTresor*>(euros->GetCompteTresor());
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->OwnsWindow());
    ASSERT_NE(open->GetCurveView(), nullptr);
    // Once open, the command brings the same one to front; scripts find it as 'eTre'.
    EXPECT_TRUE(euros->DoCommand(kVUVCompteTresorShowCommand));
    EXPECT_EQ(euros->GetCompteTresor(), open);
    EXPECT_EQ(open->GetModuleType(), CPFourCC("eTre"));
    auto* header = dynamic_cast<VUVCompteTresorHeaderView*>(open->GetHeaderView());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetText().rfind("Le 15/06/2026 :", 0), 0u) << header->GetText();
    delete open;
    EXPECT_EQ(euros->GetCompteTresor(), nullptr);
}

} // namespace

// ---------------------------------------------------------------- what it looks like

namespace {

struct TresorPictures : Tresor {
    TresorPictures() {
        VUVInstallAccountModules();
        // Reconciled, committed and planned operations around today (15 June), and a
        // schedule and a simulated entry for the fourth curve.
        Add(*euros, MakeOp(2500, kOpPointe, Day(5, 1)));
        Add(*euros, MakeOp(-800, kOpPointe, Day(2, 3)));
        Add(*euros, MakeOp(1200, kOpPointe, Day(28, 4)));
        Add(*euros, MakeOp(-1500, kOpEngage, Day(10, 6)));
        Add(*euros, MakeOp(-600, kOpPrevu, Day(3, 8)));
        Add(*euros, MakeOp(900, kOpPrevu, Day(20, 9)));
        loyer = AddAuto("Loyer", Loyer());
        AddSimulation("Prime", Prime());
    }
    short loyer = 0;
    VUVCompteTresor& Show(bool grid, bool simulation, short horizZoom = 2) {
        VUVCompteTresorPrefs prefs;
        prefs.showGrid = grid ? 1 : 0;
        prefs.showSimulation = simulation ? 1 : 0;
        prefs.vertZoom = 90;
        prefs.horizZoom = horizZoom;
        euros->SetPrefs(prefs);
        EXPECT_TRUE(euros->DoCommand(kVUVCompteTresorShowCommand));
        auto* open = dynamic_cast<VUVCompteTresor*>(euros->GetCompteTresor());
        EXPECT_NE(open, nullptr);
        return *open;
    }
    void ExpectGolden(VUVCompteTresor& t, const std::string& name) {
        PlatformWindow* w = t.GetWindow() ? t.GetWindow()->GetCocoaWindow() : nullptr;
        ASSERT_NE(w, nullptr);
        w->Display();
        std::string message;
        EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                        std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/accountmodules/" + name +
                                            ".png",
                                        std::string(KAMBRIO_BINARY_DIR) + "/golden-output/accountmodules/" + name + "-",
                                        {}, message))
            << message;
    }
    ~TresorPictures() override { delete euros->GetCompteTresor(); }
};

TEST_F(TresorPictures, TheCurvesFillTheirViewAndZoomFromWhatIsShown) {
    VUVCompteTresor& t = Show(false, false, 1);
    t.GetWindow()->GetCocoaWindow()->Display();
    CPView* curve = t.GetCurveView();
    ASSERT_NE(curve, nullptr);
    const TresorDrawingData& d = t.GetDrawingData();
    // The whole height and the whole width the scroller shows right of the scale.
    short visibleWidth = 0, visibleHeight = 0;
    t.VisibleCurveSize(&visibleWidth, &visibleHeight);
    EXPECT_EQ(visibleWidth, short(t.GetWindow()->GetCocoaWindow()->ContentView()->Frame().size.width) - short(kVUVCompteTresorRuleWidth));
    EXPECT_EQ(d.height, visibleHeight);
    EXPECT_EQ(d.width, visibleWidth);
    EXPECT_EQ(t.GetCursorDate(), Day(15, 6));
    auto enabled = [&](uint32_t command) {
        bool on = false, checked = false;
        t.GetCommandState(command, &on, &checked);
        return on;
    };
    EXPECT_FALSE(enabled(kVUVCompteTresorRetrecirCommand));
    EXPECT_FALSE(enabled(kVUVCompteTresorReduireCommand));
    // Zooming in starts from the scale shown, not from the smaller one asked for.
    const uint16_t shown = d.horizontalScale, height = d.height;
    t.DoCommand(kVUVCompteTresorElargirCommand);
    EXPECT_EQ(t.GetDrawingData().horizontalScale, shown + 1);
    EXPECT_EQ(t.GetCursorDate(), Day(15, 6));
    EXPECT_TRUE(enabled(kVUVCompteTresorRetrecirCommand));
    t.DoCommand(kVUVCompteTresorAgrandirCommand);
    EXPECT_GT(t.GetDrawingData().height, height);
    EXPECT_TRUE(enabled(kVUVCompteTresorReduireCommand));
    // A larger window: the curves follow it.
    t.GetWindow()->GetCocoaWindow()->Display();
    t.DoCommand(kVUVCompteTresorRetrecirCommand);
    t.DoCommand(kVUVCompteTresorReduireCommand);
    Rect frame{};
    t.GetWindow()->GetPosition(&frame);
    t.GetWindow()->SetPosition(Rect{frame.top, frame.left, short(frame.bottom + 100), short(frame.right + 200)});
    t.GetWindow()->GetCocoaWindow()->Display();
    t.VisibleCurveSize(&visibleWidth, &visibleHeight);
    EXPECT_EQ(visibleHeight, height + 100);
    EXPECT_EQ(t.GetDrawingData().height, visibleHeight);
    EXPECT_EQ(t.GetDrawingData().width, visibleWidth);
    EXPECT_EQ(t.GetCursorDate(), Day(15, 6));
}

TEST_F(TresorPictures, TheCurvesWithTheGridAndTheCursor) {
    VUVCompteTresor& t = Show(true, false);
    ExpectGolden(t, "tresor-grille-curseur");
}

TEST_F(TresorPictures, AtOnePixelADayMonthsTakeTheirShortNames) {
    VUVCompteTresor& t = Show(false, false, 1);
    ExpectGolden(t, "tresor-mois-courts");
}

TEST_F(TresorPictures, ARangeOfDays) {
    VUVCompteTresor& t = Show(false, false);
    t.SetSelection(Day(1, 5), Day(30, 6));
    t.SelectionChanged();
    ExpectGolden(t, "tresor-plage");
}

TEST_F(TresorPictures, TheSimulationAndItsLines) {
    VUVCompteTresor& t = Show(true, true);
    ASSERT_TRUE(t.FindSimulation(kTresorSimuAuto, loyer));
    t.SetSimulationItemState(t.FindSimulation(kTresorSimuAuto, loyer), true);
    auto* list = dynamic_cast<VUVCompteTresorSimuListView*>(t.GetSimulationListView());
    ASSERT_NE(list, nullptr);
    list->Select(1);
    ExpectGolden(t, "tresor-simulation");
}

TEST_F(TresorPictures, TheListsCornerAndBarChangeItsColumnsAndOpenTheSettings) {
    VUVCompteTresor& t = Show(false, true);
    auto* corner = dynamic_cast<VUVCompteTresorSimuDisplayView*>(t.GetSimulationDisplayView());
    auto* bar = dynamic_cast<VUVCompteTresorSimuBottomView*>(t.GetSimulationBottomView());
    auto* list = dynamic_cast<VUVCompteTresorSimuListView*>(t.GetSimulationListView());
    ASSERT_NE(corner, nullptr);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(list, nullptr);
    VUVCompteTresorSimuHeader& header = *t.GetSimulationHeader();
    CPMenu menu(false);
    std::vector<short> columns;
    corner->BuildMenu(menu, columns);
    EXPECT_EQ(columns, (std::vector<short>{1, 3, 2, 4, 5, 6, 7}));
    auto choose = [&](short id) {
        const auto at = std::find(columns.begin(), columns.end(), id);
        ASSERT_NE(at, columns.end());
        corner->HandleChoice(short(at - columns.begin() + 1), columns);
    };
    choose(4);
    EXPECT_TRUE(header.ColumnIsVisible(header.IdToColumn(4)));
    choose(7);
    EXPECT_FALSE(header.ColumnIsVisible(header.IdToColumn(7)));
    // The check column stays.
    choose(1);
    EXPECT_TRUE(header.ColumnIsVisible(header.IdToColumn(1)));
    // A click on the name's title sorts by it, a second the other way round.
    CPGraphicEnv* none = nullptr;
    list->ClickInside(none, Point{5, 30}, 1, 1, 0);
    short primary = 0, secondary = 0;
    bool ascending = false, secondAscending = false;
    t.GetSortColumn(&primary, &ascending, &secondary, &secondAscending);
    EXPECT_EQ(primary, 3);
    EXPECT_TRUE(ascending);
    list->ClickInside(none, Point{5, 30}, 1, 1, 0);
    t.GetSortColumn(&primary, &ascending, &secondary, &secondAscending);
    EXPECT_EQ(primary, 3);
    EXPECT_FALSE(ascending);
    // The bar's pop-up: schedules, then simulations; nothing else changes the pane.
    bar->HandleChoice(1);
    EXPECT_EQ(euros->GetDefaultPrefsPane(), 4);
    bar->HandleChoice(2);
    EXPECT_EQ(euros->GetDefaultPrefsPane(), 10);
    EXPECT_FALSE(bar->HandleChoice(3));
    EXPECT_EQ(euros->GetDefaultPrefsPane(), 10);
    EXPECT_EQ(bar->GetAskedSelectionId(), 0);
    // Hiding the simulation takes the three away.
    t.ShowSimulation(false);
    EXPECT_EQ(t.GetSimulationListView(), nullptr);
    EXPECT_EQ(t.GetSimulationDisplayView(), nullptr);
    EXPECT_EQ(t.GetSimulationBottomView(), nullptr);
}

TEST_F(TresorPictures, AForeignCurrencyPutsTheGridOnRoundAmounts) {
    auto* devises = group->GetDevises();
    const short id = devises->GetResourceID(Pascal("USD").b);
    Devise dollar;
    ASSERT_TRUE(devises->ReadResource(id, &dollar));
    dollar.symbol[0] = 1;
    dollar.symbol[1] = '$';
    SetText(dollar.monnaie, "Dollar US");
    devises->SetResource(id, dollar);
    VUVCompteTresor& t = Show(true, false);
    t.SetDeviseCode(usd);
    // The header's pop-up shows the currency by its name.
    unsigned char shown[256] = {0};
    static_cast<CPPopUpButton*>(t.GetDeviseMenuControl())->GetValue(shown);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(shown + 1), shown[0]), "Dollar US");
    ExpectGolden(t, "tresor-devise");
}

TEST_F(TresorPictures, AWideCurveTakesSeveralPages) {
    VUVCompteTresor& t = Show(false, false);
    for (int i = 0; i < 4; ++i) t.DoCommand(kVUVCompteTresorElargirCommand);
    short across = 0, down = 0;
    bool first = false;
    const Rect page{0, 0, 700, 500};
    t.Paginate(page, &across, &down, &first);
    // Each page holds the amount scale on the left of its body, the curves beside it.
    const Rect body = VUVGetDefaultContentRect(page);
    const int curves = body.right - body.left - kVUVCompteTresorRuleWidth;
    EXPECT_EQ(across, short((t.GetDrawingData().width + curves - 1) / curves));
    EXPECT_GE(across, 4);
    EXPECT_EQ(down, 1);
}

PlatformView* Child(PlatformView& view, const std::string& className) {
    for (PlatformView* v : view.Subviews())
        if (v->ClassName() == className) return v;
    return nullptr;
}

// An image larger than what the scroller shows gets scroll bars (the sideways one clear
// of the amount scale), and its bottom is reached with the scale alongside; back to
// fitting, the bars go.
TEST_F(TresorPictures, TheScrollerReachesWhatDoesNotFit) {
    VUVCompteTresor& t = Show(true, false, 1);
    auto* scroller = dynamic_cast<VUVCompteTresorScrollView*>(t.GetTresorScrollView());
    ASSERT_NE(scroller, nullptr);
    CocoaScrollerView* bars = scroller->Controller()->scrollView();
    PlatformView* sideways = Child(*bars, "PlatformScroller.h");
    ASSERT_NE(sideways, nullptr);
    t.GetWindow()->GetCocoaWindow()->Display();
    EXPECT_FALSE(bars->VerticalScrollerShown());
    EXPECT_FALSE(bars->HorizontalScrollerShown());
    short width = 0, height = 0;
    t.VisibleCurveSize(&width, &height);
    for (int i = 0; i < 20; ++i) t.DoCommand(kVUVCompteTresorAgrandirCommand);
    t.DoCommand(kVUVCompteTresorElargirCommand);
    t.GetWindow()->GetCocoaWindow()->Display();
    const TresorDrawingData& d = t.GetDrawingData();
    ASSERT_GT(d.height, height);
    ASSERT_GT(d.width, width);
    EXPECT_TRUE(bars->VerticalScrollerShown());
    EXPECT_TRUE(bars->HorizontalScrollerShown());
    EXPECT_EQ(sideways->Frame().origin.x, kVUVCompteTresorRuleWidth);
    PlatformView* upright = Child(*bars, "PlatformScroller.v");
    ASSERT_NE(upright, nullptr);
    // The cursor (today) stays in sight after the zoom.
    auto* curve = dynamic_cast<VUVCompteTresorView*>(t.GetCurveView());
    ASSERT_NE(curve, nullptr);
    const Rect visible = curve->GetVisibleImage();
    EXPECT_GE(t.GetCursorPos(), visible.left);
    EXPECT_LT(t.GetCursorPos(), visible.right);
    // Down to the image's bottom: the scale goes down with the curves.
    scroller->ScrollTo(visible.left, 30000, true);
    long h = 0, v = 0;
    scroller->GetScrollPosition(&h, &v);
    EXPECT_EQ(v, d.height - height);
    EXPECT_EQ(curve->GetVisibleImage().bottom, d.height);
    PlatformView* scale = t.GetTresorRuleView()->GetCocoaView();
    EXPECT_EQ(scale->FrameInWindow().origin.y, curve->GetCocoaView()->FrameInWindow().origin.y);
    EXPECT_EQ(scale->FrameInWindow().origin.x, 0);
    ExpectGolden(t, "tresor-defilement");
    for (int i = 0; i < 20; ++i) t.DoCommand(kVUVCompteTresorReduireCommand);
    t.DoCommand(kVUVCompteTresorRetrecirCommand);
    t.GetWindow()->GetCocoaWindow()->Display();
    EXPECT_EQ(t.GetDrawingData().height, height);
    EXPECT_FALSE(bars->VerticalScrollerShown());
    EXPECT_FALSE(bars->HorizontalScrollerShown());
}

// The divider between the curves and the simulation's lines: the lines come back at the
// height they were left at, neither side goes below 100 pixels, and hidden, the curves
// take the whole height.
TEST_F(TresorPictures, TheDividerKeepsItsPlaceAndItsMinimums) {
    VUVCompteTresorPrefs prefs;
    euros->GetPrefs(prefs);
    EXPECT_EQ(prefs.simuOffset, 200);
    VUVCompteTresor& t = Show(false, true);
    auto* divider = dynamic_cast<VUVCompteTresorViewDivider*>(t.GetDivider());
    ASSERT_NE(divider, nullptr);
    EXPECT_EQ(divider->GetFirstView(), t.GetTresorScrollView());
    EXPECT_EQ(divider->GetSecondView(), t.GetSimulationPane());
    EXPECT_EQ(divider->GetSecondHeight(), 200);
    divider->SetSecondHeight(10000);
    EXPECT_EQ(divider->GetPosition(1), kVUVCompteTresorDividerMinSize);
    divider->SetSecondHeight(3);
    EXPECT_GE(divider->GetSecondHeight(), kVUVCompteTresorDividerMinSize);
    divider->SetSecondHeight(150);
    EXPECT_EQ(divider->GetSecondHeight(), 150);
    t.GetWindow()->GetCocoaWindow()->Display();
    short width = 0, height = 0;
    t.VisibleCurveSize(&width, &height);
    EXPECT_EQ(t.GetDrawingData().height, height);
    // Hidden: no second view, and the curves refill the height.
    t.DoCommand(kVUVCompteTresorSimulationCommand);
    EXPECT_EQ(divider->GetSecondView(), nullptr);
    t.GetWindow()->GetCocoaWindow()->Display();
    t.VisibleCurveSize(&width, &height);
    EXPECT_GE(height, divider->GetHeight() - 1);
    EXPECT_EQ(t.GetDrawingData().height, height);
    t.DoCommand(kVUVCompteTresorSimulationCommand);
    EXPECT_EQ(divider->GetSecondHeight(), 150);
    delete euros->GetCompteTresor();
    euros->GetPrefs(prefs);
    EXPECT_EQ(prefs.simuOffset, 150);
}

// The lines' font and size (the header's: 11 points) give their height, each change is
// told, and the list has its help.
TEST_F(TresorPictures, TheLinesFollowTheModulesFontAndHaveTheirHelp) {
    VUVCompteTresor& t = Show(false, true);
    EXPECT_EQ(t.GetTextFont(), 0);
    EXPECT_EQ(t.GetTextSize(), 11);
    EXPECT_EQ(t.GetLineHeight(), 16);
    struct Told : CPListener {
        int fonts = 0;
        void ListenTo(CPBroadcaster*, uint32_t c, uint32_t code, void*) override {
            fonts += c == kVUVCompteTresorMessage && code == kVUVCompteTresorFontChanged;
        }
    } told;
    t.AddListener(&told, true);
    t.SetTextSize(14);
    t.SetTextSize(14);
    t.SetTextFont(3);
    EXPECT_EQ(told.fonts, 2);
    EXPECT_EQ(t.GetLineHeight(), 19);
    t.RemoveListener(&told);
    auto* list = dynamic_cast<VUVCompteTresorSimuListView*>(t.GetSimulationListView());
    ASSERT_NE(list, nullptr);
    unsigned char help[256] = {0};
    Rect area{};
    EXPECT_TRUE(list->GetHelp(Point{30, 30}, help, &area));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(help + 1), help[0]).rfind("Les lignes de la simulation", 0), 0u);
    EXPECT_EQ(area, (Rect{0, 0, list->GetHeight(), list->GetWidth()}));
    // A title row over the module's columns writes itself into the module, and out.
    {
        VUVCompteTresorSimuHeaderView titles(*euros, t, t.GetWindow(), nullptr, 20, 0, 0, 300, 17, 0);
        EXPECT_EQ(t.GetSimulationHeaderView(), &titles);
        EXPECT_EQ(titles.GetListHeader(), t.GetSimulationHeader());
        titles.DetachFromParent();
    }
    EXPECT_EQ(t.GetSimulationHeaderView(), nullptr);
}

// The header's pop-ups: the currency chosen (9200) becomes the display currency; an
// action chosen (3310) runs and the pop-up goes back to no choice.
TEST_F(TresorPictures, TheHeadersPopUpsChooseTheCurrencyAndRunTheActions) {
    Add(*euros, MakeOp(-70, kOpPrevu, Day(2, 6)));
    VUVCompteTresor& t = Show(false, false);
    CPControl* devise = t.GetDeviseMenuControl();
    CPControl* actions = t.GetActionsMenuControl();
    ASSERT_NE(devise, nullptr);
    ASSERT_NE(actions, nullptr);
    t.SetDeviseCode(usd);
    const long dollarItem = devise->GetValue();
    t.SetDeviseCode(0);
    devise->SetValue(dollarItem);
    EXPECT_TRUE(t.DoCommand(kVUVCompteTresorDeviseCommand));
    EXPECT_EQ(t.GetDeviseCode(), usd);
    // The planned operation of 2 June moves past today, after the question.
    const double before = euros->GetTotaux()->GetFinalTresorCumul().GetBalanceAt(Day(3, 6));
    ui.yesNoAnswers = {true};
    actions->SetValue(2);
    EXPECT_TRUE(t.DoCommand(kVUVCompteTresorActionsCommand));
    EXPECT_EQ(actions->GetValue(), 0);
    EXPECT_DOUBLE_EQ(euros->GetTotaux()->GetFinalTresorCumul().GetBalanceAt(Day(3, 6)), before + 70);
    actions->SetValue(7);
    EXPECT_TRUE(t.DoCommand(kVUVCompteTresorActionsCommand));
    EXPECT_EQ(actions->GetValue(), 0);
}

} // namespace
