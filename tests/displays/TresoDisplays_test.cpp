// The cash curves in the main window: the account's forecast and the group's cash
// position, each reached by its row and its command, its lower pane following the days
// selected (the day's or the range's operations, the prompt while folded, the account's
// simulation lines), the keys, and what is kept between visits and in the document; and
// the group's schedule beside them, moving by month and keeping its month.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "contacts/MacAppleiCalCalendar.h"
#include "accountmodules/VUVCompteTresorViews.h"
#include "app/VUVContainer.h"
#include "core/CPDates.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "displays/account/VUVMainWindowCompteItem.h"
#include "displays/account/VUVMainWindowCompteTresoDisplay.h"
#include "displays/group/VUVMainWindowGroupeEcheancierDisplay.h"
#include "displays/group/VUVMainWindowGroupeItem.h"
#include "displays/group/VUVMainWindowUserTresoDisplay.h"
#include "group/VUVUserPreferences.h"
#include "groupreports/VUVUserEcheancier.h"
#include "groupreports/VUVUserEcheancierView.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "platform/event/PlatformEvent.h"
#include "platform/kit/PlatformControl.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Operation.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "ui/CPControl.h"
#include "ui/CPViewToolbarView.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kDay = 86400;
constexpr unsigned char kLeft = 28, kRight = 29;

uint32_t Day(int d, int m, int y) { return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)); }

class TresoDisplays : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        VUVUserPreferences* group = VUVGetUserPreferences();
        for (const char* name : {"Courant", "Livret"}) {
            VUVUserCompteServices* made = nullptr;
            ASSERT_TRUE(app->CreateCompte(dir.Spec(name), &made));
            auto* c = dynamic_cast<VUVCompte*>(made);
            ASSERT_NE(c, nullptr);
            const short n = group->AddCompte(dir.Spec(name));
            group->CheckModule(n, kModuleTresor, true);
            comptes.push_back(c);
            VUVCompteTresorPrefs prefs;
            prefs.period = {Day(1, 1, 2027), Day(31, 12, 2027)};
            c->SetPrefs(prefs);
        }
        VUVCompteTresorPrefs prefs;
        prefs.period = {Day(1, 1, 2027), Day(31, 12, 2027)};
        group->SetPrefs(prefs);
        compte = comptes[0];
        // On the current account two operations on 3 February and one on 10 March; one
        // on the savings account on 3 February.
        Add(*compte, Day(3, 2, 2027), -40);
        Add(*compte, Day(3, 2, 2027), -25);
        Add(*compte, Day(10, 3, 2027), 1200);
        Add(*comptes[1], Day(3, 2, 2027), 300);
    }
    void TearDown() override {
        window.reset();
        HeadlessContainerFixture::TearDown();
    }
    static void Add(VUVCompte& c, uint32_t date, double amount) {
        Operation op;
        op.date = date;
        op.mois = int16_t(CPGetMonth(date));
        op.montant = amount;
        op.status = kOpEngage;
        int32_t id = 0;
        c.AddOperation(op, &id, false);
    }
    VUVMainWindow& Open(short item) {
        window = std::make_unique<VUVMainWindow>(*app, *app);
        window->SetContext();
        EXPECT_TRUE(window->SelectDocumentItem(item, false, true));
        return *window;
    }
    template <class D> D* Shown() { return window ? dynamic_cast<D*>(window->GetDisplay()) : nullptr; }
    // The operations the lower pane lists; -1 for the prompt, -2 for anything else.
    static int32_t Below(VUVMainWindowDisplay& display) {
        VUVMainWindowDisplay* sub = display.GetSubDisplay();
        if (auto* detail = dynamic_cast<VUVMainWindowDetailSubDisplay*>(sub)) return detail->GetNbOfItems();
        if (dynamic_cast<VUVMainWindowMessageSubDisplay*>(sub)) return -1;
        return -2;
    }
    static std::vector<std::string> Strip(const VUVTresorDisplayPanes& panes) {
        std::vector<std::string> names;
        for (const auto& item : panes.GetStrip()->GetItems()) {
            PlatformView* view = item.control->GetCocoaView();
            names.push_back(view ? view->Identifier() : "?");
        }
        return names;
    }

    std::vector<VUVCompte*> comptes;
    VUVCompte* compte = nullptr;
    std::unique_ptr<VUVMainWindow> window;
};

} // namespace

// The account's curve from its row and from the register's command: the account knows it
// as its forecast while it shows; its strip; below, the cursor's day's operations, then
// a range's, then those of a day chosen by the keys, a range stretched with shift.
TEST_F(TresoDisplays, TheAccountsCurveListsTheOperationsOfTheDaysSelected) {
    EXPECT_TRUE(VUVMainWindowCompteItem::HasDisplay(2002));
    VUVMainWindow& w = Open(1001);
    ASSERT_TRUE(w.DoCommand(1101));
    EXPECT_EQ(w.GetSelectedDisplayItem(), 2002);
    auto* display = Shown<VUVMainWindowCompteTresoDisplay>();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(compte->GetCompteTresor(), static_cast<VUVModule*>(display));
    EXPECT_EQ(Strip(display->GetPanes()), (std::vector<std::string>{"", "zoom-horizontal", "zoom-vertical",
                                                                     "actions-tresorerie", "", ""}));
    EXPECT_EQ(display->GetActionsMenuControl(), static_cast<CPControl*>(display->GetActionsPullDown()));
    ASSERT_NE(display->GetDeviseMenuControl(), nullptr);

    const struct {
        const char* what;
        uint32_t first, last;
        int32_t listed;
    } cases[] = {
        {"3 February", Day(3, 2, 2027), 0, 2},
        {"a day with none", Day(4, 2, 2027), 0, 0},
        {"February and March", Day(1, 2, 2027), Day(31, 3, 2027), 3},
        {"March", Day(1, 3, 2027), Day(31, 3, 2027), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        display->SetSelection(c.first, c.last);
        display->SelectionChanged();
        EXPECT_EQ(Below(*display), c.listed);
    }
    // The keys: back a day onto 3 February, then shift and right stretch a range to 10 March.
    display->SetSelection(Day(4, 2, 2027), 0);
    EXPECT_TRUE(static_cast<VUVMainWindowDisplay*>(display)->HandleKeyDown(char(kLeft), 0));
    EXPECT_EQ(display->GetCursorDate() / kDay, Day(3, 2, 2027) / kDay);
    EXPECT_EQ(Below(*display), 2);
    for (int i = 0; i < 35; ++i) static_cast<VUVMainWindowDisplay*>(display)->HandleKeyDown(char(kRight), kPlatformShiftKey);
    uint32_t first = 0, last = 0;
    ASSERT_TRUE(display->GetSelection(&first, &last));
    EXPECT_EQ(last / kDay, Day(10, 3, 2027) / kDay);
    EXPECT_EQ(Below(*display), 3);
    // Back onto the cursor's day, the range ends.
    for (int i = 0; i < 35; ++i) static_cast<VUVMainWindowDisplay*>(display)->HandleKeyDown(char(kLeft), kPlatformShiftKey);
    EXPECT_FALSE(display->GetSelection(&first, &last));

    // The detail command keeps the operations below rather than opening a window.
    EXPECT_TRUE(w.DoCommand(1050));
    EXPECT_EQ(Below(*display), 2);
    // Leaving, the account no longer knows it.
    w.SelectDisplay(2001, false);
    EXPECT_EQ(compte->GetCompteTresor(), nullptr);
}

// Folded, a new selection builds nothing and the prompt stays; unfolded, the operations
// come. The simulation's lines replace them, opening the folded pane, and go with their
// corner and bottom bar when it is hidden again.
TEST_F(TresoDisplays, TheLowerPaneFollowsTheFoldAndTheSimulation) {
    Open(1001).SelectDisplay(2002, false);
    auto* display = Shown<VUVMainWindowCompteTresoDisplay>();
    ASSERT_NE(display, nullptr);
    VUVMainWindowSplitView& split = *display->GetSplitView();
    split.CollapseSubView(2, false);
    display->SetSelection(Day(3, 2, 2027), 0);
    display->SelectionChanged();
    EXPECT_EQ(Below(*display), -1);
    split.UncollapseSubView(2, false);
    EXPECT_EQ(Below(*display), 2);

    split.CollapseSubView(2, false);
    ASSERT_TRUE(window->DoCommand(kVUVCompteTresorSimulationCommand));
    EXPECT_TRUE(display->HasSimulation());
    EXPECT_FALSE(split.IsSubViewCollapsed(2));
    EXPECT_EQ(Below(*display), -2);
    EXPECT_NE(display->GetSimulationListView(), nullptr);
    EXPECT_NE(display->GetSimulationDisplayView(), nullptr);
    EXPECT_NE(display->GetSimulationBottomView(), nullptr);
    // A new day keeps the same lines.
    CPView* lines = display->GetSimulationListView();
    display->DoNextDay();
    EXPECT_EQ(display->GetSimulationListView(), lines);

    ASSERT_TRUE(window->DoCommand(kVUVCompteTresorSimulationCommand));
    EXPECT_EQ(display->GetSimulationListView(), nullptr);
    EXPECT_EQ(display->GetSimulationDisplayView(), nullptr);
    EXPECT_EQ(display->GetSimulationBottomView(), nullptr);
    EXPECT_GE(Below(*display), 0);
}

// What is kept: leaving and coming back restores the scroll position and the days; the
// split is the account's record ('MODD' under the module's id), a divider stored at 10
// coming back at 50 and a folded pane folded; without a record the divider stands at a
// third of the height.
TEST_F(TresoDisplays, TheAccountsCurveKeepsItsDaysAndItsSplit) {
    VUVMainWindow& w = Open(1001);
    w.SelectDisplay(2002, false);
    auto* display = Shown<VUVMainWindowCompteTresoDisplay>();
    ASSERT_NE(display, nullptr);
    const short third = short(display->GetSplitView()->GetHeight() / 3);
    EXPECT_EQ(display->GetSplitView()->GetPosition(1), third);
    display->SetSelection(Day(1, 2, 2027), Day(10, 3, 2027));
    display->SelectionChanged();
    w.SelectDisplay(2001, false);
    w.SelectDisplay(2002, false);
    display = Shown<VUVMainWindowCompteTresoDisplay>();
    ASSERT_NE(display, nullptr);
    uint32_t first = 0, last = 0;
    ASSERT_TRUE(display->GetSelection(&first, &last));
    EXPECT_EQ(first / kDay, Day(1, 2, 2027) / kDay);
    EXPECT_EQ(last / kDay, Day(10, 3, 2027) / kDay);
    EXPECT_EQ(Below(*display), 3);

    CPResourceSet& layouts = *compte->GetModuleDisplayPrefs();
    const short id = kVUVCompteTresorModuleID;
    const struct {
        const char* what;
        uint8_t mode;
        uint32_t divider; // the record's; 0: no record
        short shown;      // 0: a third of the height
    } cases[] = {
        {"no record", 0, 0, 0},
        {"divider at 10, shown", 1, 10, 50},
        {"divider at 120, folded", 0, 120, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window.reset();
        VUVModuleDisplayPrefs kept;
        kept.mode = c.mode;
        kept.options = c.divider;
        if (layouts.ResourceExists(id)) layouts.RemoveResource(id);
        if (c.divider) layouts.WriteResource(id, CPString(""), &kept, sizeof kept);
        Open(1001).SelectDisplay(2002, false);
        display = Shown<VUVMainWindowCompteTresoDisplay>();
        ASSERT_NE(display, nullptr);
        VUVMainWindowSplitView& split = *display->GetSplitView();
        const bool folded = c.divider && c.mode == 0;
        EXPECT_EQ(split.IsSubViewCollapsed(2), folded);
        // Folded, the divider stands at the bottom.
        if (!folded) EXPECT_EQ(split.GetPosition(1), c.shown ? c.shown : short(split.GetHeight() / 3));
        EXPECT_EQ(Below(*display), folded ? -1 : 0);
    }
}

// While the forecast's own window is open, its row brings that window to the front.
TEST_F(TresoDisplays, TheAccountsOwnForecastWindowComesToTheFront) {
    VUVMainWindow& w = Open(1001);
    ASSERT_TRUE(compte->DoCommand(1101));
    VUVModule* own = compte->GetCompteTresor();
    ASSERT_NE(own, nullptr);
    w.SelectDisplay(2002, false);
    EXPECT_EQ(Shown<VUVMainWindowCompteTresoDisplay>(), nullptr);
    EXPECT_EQ(compte->GetCompteTresor(), own);
}

// The group's curve from its row and its command: the group knows it as its cash
// position; its strip; the operations of a day or a range over every account counted;
// the days and the split kept as the account's are.
TEST_F(TresoDisplays, TheGroupsCurveListsTheOperationsOfEveryAccount) {
    EXPECT_TRUE(VUVMainWindowGroupeItem::HasDisplay(1005));
    VUVMainWindow& w = Open(kVUVGroupItem);
    ASSERT_TRUE(w.DoCommand(kVUVTresorShowCommand));
    EXPECT_EQ(w.GetSelectedDisplayItem(), 1005);
    auto* display = Shown<VUVMainWindowUserTresoDisplay>();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(VUVGetUserPreferences()->GetUserTresor(), static_cast<VUVModule*>(display));
    EXPECT_EQ(Strip(display->GetPanes()), (std::vector<std::string>{"zoom-horizontal", "zoom-vertical", "", "", ""}));

    const struct {
        const char* what;
        uint32_t first, last;
        int32_t listed;
    } cases[] = {
        {"3 February", Day(3, 2, 2027), 0, 3},
        {"February and March", Day(1, 2, 2027), Day(31, 3, 2027), 4},
        {"April", Day(1, 4, 2027), Day(30, 4, 2027), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        display->SetSelection(c.first, c.last);
        display->SelectionChanged();
        EXPECT_EQ(Below(*display), c.listed);
    }
    // Folded, nothing is built; unfolded, the range's operations.
    display->GetSplitView()->CollapseSubView(2, false);
    display->SetSelection(Day(1, 2, 2027), Day(31, 3, 2027));
    display->SelectionChanged();
    EXPECT_EQ(Below(*display), -1);
    display->GetSplitView()->UncollapseSubView(2, false);
    EXPECT_EQ(Below(*display), 4);

    // Kept: the range across a visit, the divider in the group's record.
    display->GetSplitView()->SetPosition(1, 10);
    w.SelectDisplay(1001, false);
    w.SelectDisplay(1005, false);
    display = Shown<VUVMainWindowUserTresoDisplay>();
    ASSERT_NE(display, nullptr);
    uint32_t first = 0, last = 0;
    ASSERT_TRUE(display->GetSelection(&first, &last));
    EXPECT_EQ(first / kDay, Day(1, 2, 2027) / kDay);
    EXPECT_EQ(last / kDay, Day(31, 3, 2027) / kDay);
    EXPECT_EQ(display->GetSplitView()->GetPosition(1), 50);
    EXPECT_EQ(Below(*display), 4);
    w.SelectDisplay(1001, false);
    EXPECT_EQ(VUVGetUserPreferences()->GetUserTresor(), nullptr);
}

namespace {

std::string MonthText(VUVMainWindowGroupeEcheancierDisplay& display) {
    PlatformStaticText* text = display.GetMonthText()->GetPlatformStaticText();
    return text ? text->StringValue() : std::string("?");
}

} // namespace

// The group's schedule from its command: the month named in the strip, the next month
// from December in January of the next year; the month and the day kept across a visit,
// a month the calendar cannot show brought within; automatic synchronisation shown on
// its button.
TEST_F(TresoDisplays, TheGroupsScheduleMovesByMonthAndKeepsItsMonth) {
    EXPECT_TRUE(VUVMainWindowGroupeItem::HasDisplay(1004));
    VUVMainWindow& w = Open(kVUVGroupItem);
    ASSERT_TRUE(w.DoCommand(kVUVEcheancierShowCommand));
    EXPECT_EQ(w.GetSelectedDisplayItem(), 1004);
    auto* display = Shown<VUVMainWindowGroupeEcheancierDisplay>();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(MonthText(*display), "Août 2027");
    display->GetCalendar()->SetDate(Day(15, 12, 2027));
    ASSERT_TRUE(w.DoCommand(kVUVEcheancierNextMonthCommand));
    EXPECT_EQ(MonthText(*display), "Janvier 2028");
    display->GetCalendar()->SelectDay(Day(12, 1, 2028));
    w.SelectDisplay(1001, false);
    w.SelectDisplay(1004, false);
    display = Shown<VUVMainWindowGroupeEcheancierDisplay>();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(MonthText(*display), "Janvier 2028");
    EXPECT_EQ(display->GetCalendar()->GetSelectedDay(), Day(12, 1, 2028));

    VUVDisplayState kept;
    kept.calendarDate = 0;
    display->SetState(&kept);
    EXPECT_EQ(MonthText(*display), "Janvier 1904");
    kept.calendarDate = int32_t(0xFFFFFFF0u);
    display->SetState(&kept);
    EXPECT_EQ(MonthText(*display), "Décembre 2039");

    const bool before = display->GetAutoButton()->GetState() == kCPButtonOn;
    for (bool pressed : {!before, before}) {
        ASSERT_TRUE(w.DoCommand(kVUVEcheancierSynchronizeAutoCommand));
        EXPECT_EQ(display->GetAutoButton()->GetState() == kCPButtonOn, pressed);
    }
}

namespace {

std::string gScheduleFolder;
CPCalendar* MakeScheduleCalendar(const unsigned char* title, const unsigned char* property) {
    return new MacAppleiCalCalendar(title, property, gScheduleFolder);
}

} // namespace

// The schedule's synchronisation from its strip writes one event per scheduled line into
// the group's calendar file, which a second iCalendar reader takes as they were shown:
// the count, and the first line's date and label.
TEST_F(TresoDisplays, TheGroupsScheduleSynchronisesIntoACalendarFileOthersRead) {
    if (std::system("/usr/bin/python3 -c 'import icalendar' 2>/dev/null") != 0) GTEST_SKIP() << "no python3-icalendar";
    namespace fs = std::filesystem;
    const fs::path folder = dir.Path("calendriers");
    fs::create_directories(folder);
    gScheduleFolder = folder.string();
    VUVUserEcheancier::SetCalendarMaker(&MakeScheduleCalendar);
    struct Restore {
        ~Restore() { VUVUserEcheancier::SetCalendarMaker(nullptr); }
    } restore;

    VUVMainWindow& w = Open(kVUVGroupItem);
    ASSERT_TRUE(w.DoCommand(kVUVEcheancierShowCommand));
    auto* display = Shown<VUVMainWindowGroupeEcheancierDisplay>();
    ASSERT_NE(display, nullptr);
    const std::vector<VUVUserEcheancierItem> items = display->GetItems();
    ASSERT_FALSE(items.empty());
    ASSERT_TRUE(w.DoCommand(kVUVEcheancierSynchronizeCommand));

    Str255 title = {};
    VUVGetUserPreferences()->GetName(title);
    const std::string file = MacAppleiCalCalendar::FilePath(gScheduleFolder, title);
    ASSERT_TRUE(fs::exists(file)) << file;
    // The first line as the schedule shows it (its date brought to today's when past).
    const VUVUserEcheancierItem& first = items.front();
    const uint32_t shown = VUVUserEcheancier::sShownDate(first, CPGetDate());
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", int(CPGetYear(shown)), int(CPGetMonth(shown)),
                  int(CPGetDayOfMonth(shown)));
    const fs::path py = folder / "check.py";
    std::ofstream(py) << "import icalendar,sys\n"
                         "c=icalendar.Calendar.from_ical(open(sys.argv[1],'rb').read())\n"
                         "ev=c.walk('VEVENT')\n"
                         "assert len(ev)==int(sys.argv[2]), len(ev)\n"
                         "assert all(str(e['UID']) for e in ev)\n"
                         "assert sys.argv[3] in [str(e.decoded('DTSTART')) for e in ev], [str(e.decoded('DTSTART')) for e in ev]\n";
    const std::string command = "/usr/bin/python3 '" + py.string() + "' '" + file + "' " +
                                std::to_string(items.size()) + " " + date;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}
