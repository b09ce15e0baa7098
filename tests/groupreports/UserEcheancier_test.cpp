// The group's schedule: which events the accounts give and where the month shows
// them (late planned operations on today, crossings of the balance thresholds, lines
// that do not fit), ticking accounts off and on, the month commands, the help tags,
// and the copy into a calendar: descriptions, repeated runs, the run at closing.
#include "contacts/MacAppleCalendarBundleCalendar.h"
#include "core/CPString.h"
#include "contacts/MacAppleiCalCalendar.h"
#include "core/CPNumbers.h"
#include "group/VUVUserModuleWindows.h"
#include "groupreports/VUVInstallGroupReports.h"
#include "groupreports/VUVUserEcheancier.h"
#include "groupreports/VUVUserEcheancierView.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/mainwindow/DetailFilterTestSupport.h"
#include "ui/CPWindow.h"

#include <cstring>
#include <ctime>

using namespace detail_filters_test;

namespace {

constexpr uint32_t kOneDay = 86400;

std::string Mac(const std::string& utf8) {
    return CPMacRomanFromUTF8(utf8);
}
std::string Str(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// A calendar in memory that keeps what is written to it, its events stamped with an
// id when the program adds them; shared by every calendar the maker makes.
struct Recorded {
    std::string id, summary, comment;
    uint32_t date = 0;
};
std::vector<Recorded> gRecorded;
int gMade = 0;
bool gRefuseOpen = false;

class RecordingEvent : public CPCalendarEvent {
public:
    explicit RecordingEvent(size_t index) : fIndex(index) {}
    void GetID(unsigned char* id) override {
        const std::string& s = gRecorded[fIndex].id;
        id[0] = uint8_t(s.size());
        std::memcpy(id + 1, s.data(), s.size());
    }
    void SetDate(uint32_t date) override { fPending.date = date; }
    const unsigned char* SetSummary(const unsigned char* text) override {
        fPending.summary = Str(text);
        return text;
    }
    const unsigned char* SetComment(const unsigned char* text) override {
        fPending.comment = Str(text);
        return text;
    }
    bool Flush() override {
        fPending.id = gRecorded[fIndex].id;
        gRecorded[fIndex] = fPending;
        return true;
    }

private:
    size_t fIndex;
    Recorded fPending;
};

class RecordingCalendar : public CPCalendar {
public:
    bool Open(const unsigned char*, const unsigned char*) override { return !gRefuseOpen; }
    unsigned long GetNbOfEvents() override { return gRecorded.size(); }
    bool GetNthEvent(unsigned long n, CPCalendarEvent** event) override {
        if (n < 1 || n > gRecorded.size()) return false;
        *event = new RecordingEvent(n - 1);
        return true;
    }
    bool AddEvent(CPCalendarEvent** event) override {
        static int next = 0;
        gRecorded.push_back(Recorded{"kmb-" + std::to_string(++next), "", "", 0});
        *event = new RecordingEvent(gRecorded.size() - 1);
        return true;
    }
    bool DeleteEvent(unsigned long n) override {
        if (n < 1 || n > gRecorded.size()) return false;
        gRecorded.erase(gRecorded.begin() + long(n - 1));
        return true;
    }
};

CPCalendar* MakeRecording(const unsigned char*, const unsigned char*) {
    ++gMade;
    return new RecordingCalendar;
}

std::string gICalFolder;
CPCalendar* MakeICal(const unsigned char* title, const unsigned char* property) {
    return new MacAppleiCalCalendar(title, property, gICalFolder);
}

std::string gStoreFolder;
CPCalendar* MakeBundle(const unsigned char* title, const unsigned char*) {
    return new MacAppleCalendarBundleCalendar(title, KAMBRIO_BINARY_DIR "/program/kambrio-calendarbridge.so",
                                              gStoreFolder);
}

struct Echeancier : DetailFilterFixture {
    std::unique_ptr<CPWindow> window;
    std::unique_ptr<VUVUserEcheancier> module;
    VUVUserEcheancierView* view = nullptr;

    Echeancier() {
        gRecorded.clear();
        gMade = 0;
        gRefuseOpen = false;
        VUVUserEcheancier::SetCalendarMaker(&MakeRecording);
    }
    ~Echeancier() override {
        Close();
        VUVUserEcheancier::SetCalendarMaker(nullptr);
    }

    // In a window, the view of the given height (cells of (height - 22) / 6).
    VUVUserEcheancier& Open(short height = 600) {
        Close();
        CPWindowPos pos{Rect{40, 40, short(40 + height), 740}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, Pascal("Echeancier").b, 0, &pos);
        module = std::make_unique<VUVUserEcheancier>(*group);
        module->IUserEcheancier(window.get());
        view = new VUVUserEcheancierView(*module, window.get(), nullptr, 1, 0, 0, 700, height, 0);
        return *module;
    }
    void Close() {
        if (view) {
            view->DetachFromParent();
            delete view;
            view = nullptr;
        }
        module.reset();
        window.reset();
    }
    static int32_t AddNamed(MemoryCompte& compte, double amount, OpStatus status, uint32_t date, const char* label) {
        Operation op = MakeOp(amount, status, date);
        CPStrCopy(Pascal(label).b, op.libelle);
        return Add(compte, op);
    }
    short ID(MemoryCompte& compte) {
        short id = 0;
        group->GetCompteID(compte, &id);
        return id;
    }
    std::vector<VUVUserEcheancierItem> Items() { return module->GetItems(); }
    // Draws the month in an off-screen picture, as the window would.
    void Draw() {
        PlatformWindow* w = window->GetCocoaWindow();
        window->Show();
        w->Display();
    }
};

TEST_F(Echeancier, WhatTheAccountsGiveAndWhereItShows) {
    // Today is 15 June. Thresholds by default: operations beyond 20, balance above
    // 1,500 or below 0.
    AddNamed(*euros, -100, kOpPrevu, Day(12, 6), "Loyer en retard");
    AddNamed(*euros, -80, kOpEngage, Day(12, 6), "Cheque");
    AddNamed(*euros, 0, kOpPrevu, Day(20, 6), "Rien");
    AddNamed(*euros, 10, kOpPrevu, Day(20, 6), "Petit");
    AddNamed(*euros, 1580, kOpEngage, Day(1, 7), "Prime");
    AddNamed(*euros, 300, kOpEngage, Day(2, 7), "Vente");
    AddNamed(*euros, 100, kOpEngage, Day(3, 7), "Vente 2");
    AddNamed(*dollars, 100, kOpEngage, Day(1, 7), "Depot");
    AddNamed(*dollars, -150, kOpPrevu, Day(5, 7), "Achat");
    Open();
    struct Case {
        short compte;
        uint8_t type, status;
        int32_t extra;
        double montant;
        uint32_t shownOn;
        const char* comment;
    };
    const short e = ID(*euros), d = ID(*dollars);
    // Crossings first, then operations by date and by size.
    const Case cases[] = {
        // The committed -80 takes the real balance of euros below 0 on 12 June; the final
        // balance crosses there too, and only the real crossing is kept.
        {e, kVUVEcheancierSeuil, 1, -1, -80, Day(12, 6), "Le solde réel a dépassé le seuil négatif"},
        // From 1,500 to 1,800 on 2 July: above 1,500 (reaching 1,500 is not crossing).
        {e, kVUVEcheancierSeuil, 1, 1, 1800, Day(2, 7), "Le solde réel a dépassé le seuil positif"},
        // The final balance of dollars goes from 100 to -50 on 5 July.
        {d, kVUVEcheancierSeuil, 0, -1, -50, Day(5, 7), "Le solde final a dépassé le seuil négatif"},
        {e, kVUVEcheancierOperation, 0, 0, -100, Day(15, 6), "Opération prévue avec date de règlement passée"},
        {e, kVUVEcheancierOperation, 1, 0, -80, Day(12, 6), "Dépense engagée"},
        {e, kVUVEcheancierOperation, 1, 0, 1580, Day(1, 7), "Recette engagée"},
        {d, kVUVEcheancierOperation, 1, 0, 100, Day(1, 7), "Recette engagée"},
        {e, kVUVEcheancierOperation, 1, 0, 300, Day(2, 7), "Recette engagée"},
        {e, kVUVEcheancierOperation, 1, 0, 100, Day(3, 7), "Recette engagée"},
        {d, kVUVEcheancierOperation, 0, 0, -150, Day(5, 7), "Dépense prévue"},
    };
    const auto items = Items();
    ASSERT_EQ(items.size(), std::size(cases));
    for (size_t i = 0; i < items.size(); ++i) {
        const Case& c = cases[i];
        const VUVUserEcheancierItem& it = items[i];
        SCOPED_TRACE(testing::Message() << "item " << i);
        EXPECT_EQ(int(it.compteID), c.compte);
        EXPECT_EQ(int(it.type), c.type);
        EXPECT_EQ(int(it.status), c.status);
        EXPECT_EQ(int32_t(it.extra), c.extra);
        EXPECT_DOUBLE_EQ(double(it.montant), c.montant);
        EXPECT_EQ(VUVUserEcheancier::sShownDate(it, Day(15, 6) + 3600) / kOneDay, c.shownOn / kOneDay);
        unsigned char comment[256];
        VUVUserEcheancier::GetItemComment(it, comment);
        EXPECT_EQ(Str(comment), Mac(c.comment));
    }
    // A crossing with no direction has no comment.
    VUVUserEcheancierItem flat = items[0];
    flat.extra = 0;
    unsigned char comment[256];
    VUVUserEcheancier::GetItemComment(flat, comment);
    EXPECT_EQ(comment[0], 0);
}

TEST_F(Echeancier, AClosedAccountShowsTheGroupsCopy) {
    // An account of the group that is not open: its events come from the group's copy.
    folder.Write("Ferme", "x");
    group->AddCompte(folder.Spec("Ferme"));
    short id = 0;
    ASSERT_TRUE(group->GetNthCompte(group->GetNbOfComptes(), &id));
    VUVUserEcheancierItem copied{kVUVEcheancierOperation};
    copied.date = Day(20, 6);
    copied.montant = -500;
    CPStrCopy(Pascal("Copie").b, copied.libelle);
    CPArray_T<VUVUserEcheancierItem> items;
    items.AddItem(copied);
    items.AddItem(copied);
    VUVUserComptesEventsSet& set = *group->GetComptesEvents();
    struct Case {
        const char* what;
        uint32_t version;
        uint32_t size; // 0: header and items as written
        size_t shown;
    };
    const Case cases[] = {
        {"a copy of version 1", 1, 0, 2},
        {"another version", 2, 0, 0},
        {"shorter than its header", 1, 20, 0},
        {"a part item", 1, 40 + 66 + 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VUVUserEcheancierHeader header;
        header.version = c.version;
        if (set.ResourceExists(id)) set.RemoveResource(id);
        if (c.size == 0) {
            set.WriteResource(id, Pascal("Ferme").b, header, items);
        } else {
            std::vector<unsigned char> bytes(c.size, 0);
            set.AddResource(id, Pascal("Ferme").b, bytes.data(), c.size, nullptr);
        }
        container.opened.clear();
        VUVUserEcheancier& m = Open();
        size_t shown = 0;
        for (const VUVUserEcheancierItem& item : m.GetItems())
            if (item.compteID == id) {
                ++shown;
                EXPECT_EQ(Str(item.libelle), "Copie");
            }
        EXPECT_EQ(shown, c.shown);
        // Without a copy the account is asked to open (it cannot be here); with one, never.
        EXPECT_EQ(container.opened.empty(), c.shown != 0);
    }
}

TEST_F(Echeancier, OrderWithinADay) {
    const VUVUserEcheancierItem seuil{kVUVEcheancierSeuil}, op{kVUVEcheancierOperation};
    auto make = [](VUVUserEcheancierItem i, uint32_t date, double amount, short compte, int32_t data) {
        i.date = date;
        i.montant = amount;
        i.compteID = compte;
        i.dataID = data;
        return i;
    };
    struct Case {
        VUVUserEcheancierItem a, b;
        int expected;
    };
    const Case cases[] = {
        {make(seuil, Day(9, 9), 0, 1, 0), make(op, Day(1, 1), 5000, 1, 1), -1},
        {make(op, Day(1, 7), 10, 1, 1), make(op, Day(2, 7), 5000, 1, 2), -1},
        {make(op, Day(1, 7), -500, 1, 1), make(op, Day(1, 7), 200, 1, 2), -1},
        {make(op, Day(1, 7), 200, 2, 1), make(op, Day(1, 7), -200, 1, 9), 1},
        {make(op, Day(1, 7), 200, 1, 3), make(op, Day(1, 7), 200, 1, 2), 1},
        {make(op, Day(1, 7), 200, 1, 3), make(op, Day(1, 7), 200, 1, 3), 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(VUVUserEcheancier::sSortItems(cases[i].a, cases[i].b), cases[i].expected) << i;
}

TEST_F(Echeancier, ALineThatDoesNotFitHasNoPlaceAndNoHelp) {
    // Cells of 50 pixels: lines at 30 and 45 fit, the third does not.
    AddNamed(*euros, 300, kOpPrevu, Day(20, 6), "Un");
    AddNamed(*euros, 200, kOpPrevu, Day(20, 6), "Deux");
    AddNamed(*euros, 100, kOpPrevu, Day(20, 6), "Trois");
    Open(322);
    Draw();
    const auto items = Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(int(items[0].position), 15);
    EXPECT_EQ(int(items[1].position), 30);
    EXPECT_EQ(int(items[2].position), -1);
    Rect cell{};
    const Rect frame{0, 0, 322, 700};
    ASSERT_TRUE(view->GetDayRect(frame, Day(20, 6), &cell, nullptr, nullptr));
    unsigned char text[256] = {0};
    Rect r{};
    ASSERT_TRUE(view->GetDayHelpTag(Point{short(cell.top + 31), short(cell.left + 5)}, Day(20, 6), frame, text, &r,
                                    false));
    EXPECT_EQ(Str(text), Mac("Euros, Deux : Recette prévue."));
    EXPECT_EQ(r.top, cell.top + 30);
    EXPECT_EQ(r.bottom, cell.top + 45);
    EXPECT_FALSE(view->GetDayHelpTag(Point{short(cell.top + 47), short(cell.left + 5)}, Day(20, 6), frame, text, &r,
                                     false));
}

TEST_F(Echeancier, AccountsTickedOffAndOnAndChanged) {
    AddNamed(*euros, 300, kOpPrevu, Day(20, 6), "Euros");
    AddNamed(*dollars, 200, kOpPrevu, Day(21, 6), "Dollars");
    VUVUserEcheancier& m = Open();
    ASSERT_EQ(m.GetItems().size(), 2u);
    group->CheckModule(Position(*euros), kModuleEcheancier, false);
    ASSERT_EQ(m.GetItems().size(), 1u);
    EXPECT_EQ(int(m.GetItems()[0].compteID), ID(*dollars));
    group->CheckModule(Position(*euros), kModuleEcheancier, true);
    EXPECT_EQ(m.GetItems().size(), 2u);
    // A change only marks the account: its events come at the next drawing.
    AddNamed(*euros, 400, kOpPrevu, Day(22, 6), "Nouvelle");
    EXPECT_EQ(m.GetItems().size(), 2u);
    Draw();
    EXPECT_EQ(m.GetItems().size(), 3u);
}

TEST_F(Echeancier, MonthCommandsAndTitle) {
    VUVUserEcheancier& m = Open();
    struct Case {
        uint32_t command;
        int month;
    };
    const Case cases[] = {{kVUVEcheancierNextMonthCommand, 7}, {kVUVEcheancierNextMonthCommand, 8},
                          {kVUVEcheancierCurrentMonthCommand, 6}, {kVUVEcheancierPrevMonthCommand, 5}};
    for (const Case& c : cases) {
        bool enabled = false, checked = true;
        ASSERT_TRUE(m.GetCommandState(c.command, &enabled, &checked));
        EXPECT_TRUE(enabled);
        ASSERT_TRUE(m.DoCommand(c.command));
        EXPECT_EQ(CPGetMonth(view->GetDate()), c.month) << c.command;
    }
    unsigned char title[256];
    m.GetTitle(title);
    EXPECT_EQ(Str(title), Mac("Echéancier de Groupe - Mai 2026"));
    // From the keyboard: Home goes back to today, Page Down a month on from the day selected.
    EXPECT_TRUE(view->HandleKeyDown(1, 0));
    EXPECT_EQ(CPGetMonth(view->GetDate()), 6);
    EXPECT_TRUE(view->HandleKeyDown(12, 0));
    EXPECT_EQ(CPGetMonth(view->GetDate()), 7);
    EXPECT_EQ(CPGetDayOfMonth(view->GetSelectedDay()), 15);
}

TEST_F(Echeancier, DescriptionsAsWritten) {
    AddNamed(*euros, 100, kOpPrevu, Day(20, 6), "Loyer");
    AddNamed(*euros, 1600, kOpEngage, Day(1, 7), "Prime");
    VUVUserEcheancier& m = Open();
    const auto items = Items();
    ASSERT_EQ(items.size(), 3u);
    unsigned char text[256];
    m.GetItemDescription(items[0], text);
    unsigned char number[256];
    MacNumToStr(1600, number, group->GetDecimals(), group->GetThousands());
    const std::string balance = Str(number);
    EXPECT_EQ(Str(text), Mac("Compte : Euros\rSolde : ") + balance + Mac("\r\rLe solde réel a dépassé le seuil positif.\r"))
        << "(balance " << balance << ")";
    m.GetItemDescription(items[1], text);
    EXPECT_EQ(Str(text), Mac("Compte : Euros\rLibellé : Loyer\rMontant : 100,00\r\rRecette prévue.\r"));
    // An account no longer in the list, and an item of no known kind.
    VUVUserEcheancierItem gone = items[1];
    gone.compteID = 999;
    gone.type = 7;
    m.GetItemDescription(gone, text);
    EXPECT_EQ(Str(text), Mac("Montant : 100,00\r\r.\r"));
    // An account name that fills the text: cut at 255 characters.
    group->GetComptes()->SetResourceName(ID(*euros), Pascal(std::string(250, 'A')).b);
    m.GetItemDescription(items[1], text);
    EXPECT_EQ(text[0], 255);
    EXPECT_EQ(Str(text), "Compte : " + std::string(246, 'A'));
}

TEST_F(Echeancier, SynchronisingTwiceLeavesTheSameEvents) {
    AddNamed(*euros, -100, kOpPrevu, Day(12, 6), "En retard");
    AddNamed(*euros, -50, kOpPrevu, Day(20, 8, 2027), "L'an prochain");
    VUVUserEcheancier& m = Open();
    // What the user put there without the program's id stays.
    gRecorded.push_back(Recorded{"", "A moi", "", Day(1, 6)});
    m.DoUserSynchronize();
    m.DoUserSynchronize();
    // The final balance's fall below 0, titled with the account, then the operations.
    ASSERT_EQ(gRecorded.size(), 4u);
    EXPECT_EQ(gRecorded[0].summary, "A moi");
    EXPECT_EQ(gRecorded[1].summary, "Euros");
    EXPECT_EQ(gRecorded[2].summary, "En retard");
    // The late planned operation goes on today.
    EXPECT_EQ(gRecorded[2].date / kOneDay, Day(15, 6) / kOneDay);
    EXPECT_EQ(gRecorded[3].summary, Mac("L'an prochain"));
    EXPECT_EQ(gRecorded[3].date / kOneDay, Day(20, 8, 2027) / kOneDay);
    // A schedule with no events still empties the calendar.
    group->CheckModule(Position(*euros), kModuleEcheancier, false);
    ASSERT_TRUE(m.GetItems().empty());
    m.DoCommand(kVUVEcheancierSynchronizeCommand);
    ASSERT_EQ(gRecorded.size(), 1u);
    // A calendar that does not open is left alone.
    group->CheckModule(Position(*euros), kModuleEcheancier, true);
    gRefuseOpen = true;
    m.DoUserSynchronize();
    EXPECT_EQ(gRecorded.size(), 1u);
}

TEST_F(Echeancier, TheCalendarFileHoldsOneCopy) {
    gICalFolder = folder.path + "/Calendars";
    VUVUserEcheancier::SetCalendarMaker(&MakeICal);
    AddNamed(*euros, -100, kOpPrevu, Day(20, 6), "Loyer");
    AddNamed(*euros, -50, kOpPrevu, Day(20, 8, 2027), "Plus tard");
    VUVUserEcheancier& m = Open();
    for (int run = 0; run < 2; ++run) m.DoUserSynchronize();
    unsigned char title[256];
    group->GetName(title);
    MacAppleiCalCalendar calendar(title, Pascal("X-KMBID").b, gICalFolder);
    ASSERT_TRUE(calendar.Open(nullptr, nullptr));
    ASSERT_EQ(calendar.GetNbOfEvents(), 3u);
    std::vector<std::string> summaries;
    for (unsigned long n = 1; n <= 3; ++n) {
        CPCalendarEvent* event = nullptr;
        ASSERT_TRUE(calendar.GetNthEvent(n, &event));
        unsigned char s[256];
        event->GetSummary(s);
        summaries.push_back(Str(s));
        delete event;
    }
    calendar.Close();
    std::sort(summaries.begin(), summaries.end());
    EXPECT_EQ(summaries, (std::vector<std::string>{"Euros", "Loyer", "Plus tard"}));
}

TEST_F(Echeancier, ThePlugInsStoreHoldsOneCopy) {
    gStoreFolder = folder.path + "/Store";
    VUVUserEcheancier::SetCalendarMaker(&MakeBundle);
    // The plug-in's store answers the events of the machine's current year.
    const std::time_t now = std::time(nullptr);
    std::tm fields{};
    localtime_r(&now, &fields);
    const int year = std::max(2026, fields.tm_year + 1900);
    AddNamed(*euros, 100, kOpPrevu, Day(20, 6, year), "Loyer");
    AddNamed(*euros, 50, kOpPrevu, Day(20, 8, year), "Plus tard");
    VUVUserEcheancier& m = Open();
    unsigned char title[256];
    group->GetName(title);
    MacAppleCalendarBundleCalendar probe(title, KAMBRIO_BINARY_DIR "/program/kambrio-calendarbridge.so", gStoreFolder);
    if (!probe.Open(nullptr, nullptr)) GTEST_SKIP() << "the calendar plug-in is not built";
    probe.Close();
    for (int run = 0; run < 2; ++run) m.DoUserSynchronize();
    MacAppleCalendarBundleCalendar calendar(title, KAMBRIO_BINARY_DIR "/program/kambrio-calendarbridge.so",
                                            gStoreFolder);
    ASSERT_TRUE(calendar.Open(nullptr, nullptr));
    std::vector<std::string> summaries;
    for (unsigned long n = 1; n <= calendar.GetNbOfEvents(); ++n) {
        CPCalendarEvent* event = nullptr;
        ASSERT_TRUE(calendar.GetNthEvent(n, &event));
        unsigned char s[256];
        event->GetSummary(s);
        summaries.push_back(Str(s));
        delete event;
    }
    calendar.Close();
    std::sort(summaries.begin(), summaries.end());
    EXPECT_EQ(summaries, (std::vector<std::string>{"Loyer", "Plus tard"}));
}

TEST_F(Echeancier, TheRunAtClosingFollowsTheSetting) {
    AddNamed(*euros, 100, kOpPrevu, Day(20, 6), "Loyer");
    Open();
    Close();
    EXPECT_EQ(gMade, 0);
    VUVUserEcheancier& m = Open();
    bool enabled = false, checked = true;
    m.GetCommandState(kVUVEcheancierSynchronizeAutoCommand, &enabled, &checked);
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(checked);
    m.DoCommand(kVUVEcheancierSynchronizeAutoCommand);
    m.GetCommandState(kVUVEcheancierSynchronizeAutoCommand, &enabled, &checked);
    EXPECT_TRUE(checked);
    VUVUserEcheancierPrefs prefs;
    group->GetPrefs(&prefs);
    EXPECT_EQ(int(prefs.synchronize), 1);
    Close();
    EXPECT_EQ(gMade, 1);
    ASSERT_EQ(gRecorded.size(), 1u);
    EXPECT_EQ(gRecorded[0].summary, "Loyer");
}

TEST_F(Echeancier, TheGroupMenuOpensItsWindow) {
    VUVInstallGroupReports();
    AddNamed(*euros, 100, kOpPrevu, Day(20, 6), "Loyer");
    const size_t before = Windows();
    ASSERT_TRUE(group->DoCommand(kVUVEcheancierShowCommand));
    VUVUserEcheancier* shown = VUVUserEcheancier::sFindOwnWindow(*group);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Windows(), before + 1);
    EXPECT_EQ(shown->GetItems().size(), 1u);
    // Asked again, the same window comes forward.
    ASSERT_TRUE(group->DoCommand(kVUVEcheancierShowCommand));
    EXPECT_EQ(Windows(), before + 1);
    // Read to a screen reader: the selected day (today) and its events.
    AddNamed(*euros, -70, kOpPrevu, Day(10, 6), "En retard");
    auto* view = shown->GetView();
    ASSERT_NE(view, nullptr);
    view->DrawContents(nullptr, Rect{0, 0, 600, 700}, Rect{0, 0, 600, 700});
    PlatformAccessibleInfo info;
    view->DescribeAccessibility(info);
    EXPECT_EQ(info.name, "Echéancier");
    EXPECT_NE(info.value.find("15 juin 2026"), std::string::npos) << info.value;
    EXPECT_NE(info.value.find("Euros, En retard -70,00 : Opération prévue avec date de règlement passée"),
              std::string::npos)
        << info.value;
    delete shown;
}

TEST_F(Echeancier, AMonthLooksRight) {
    AddNamed(*euros, -100, kOpPrevu, Day(12, 6), "Loyer en retard");
    AddNamed(*euros, -80, kOpEngage, Day(12, 6), "Cheque");
    AddNamed(*euros, 1580, kOpEngage, Day(1, 7), "Prime");
    AddNamed(*euros, 300, kOpEngage, Day(22, 6), "Vente de juin");
    AddNamed(*euros, -45, kOpPrevu, Day(22, 6), "Assurance habitation");
    AddNamed(*dollars, 100, kOpEngage, Day(18, 6), "Depot");
    AddNamed(*dollars, -150, kOpPrevu, Day(26, 6), "Achat");
    Open(622);
    Draw();
    PlatformWindow* w = window->GetCocoaWindow();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/groupreports/echeancier-mois.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/groupreports/echeancier-mois-", {},
                                    message))
        << message;
}

} // namespace
