// The calendar plug-in alone, loaded by path as the program loads it.
#include "contacts/CalendarBridgeInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <csignal>
#include <dlfcn.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* kPlugIn = KAMBRIO_BINARY_DIR "/program/kambrio-calendarbridge.so";

// Releases what a method answered.
template <class T>
struct Ref {
    T* p = nullptr;
    Ref(T* p = nullptr) : p(p) {}
    Ref(const Ref&) = delete;
    ~Ref() {
        if (p) p->Release();
    }
    T* operator->() const { return p; }
    operator T*() const { return p; }
};

std::string S(CBString* s) {
    Ref<CBString> r(s);
    return s ? s->UTF8() : "<nil>";
}

int64_t Midnight(int y, int m, int d) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

int ThisYear() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t.tm_year + 1900;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CalendarBridge : public ::testing::Test {
protected:
    void SetUp() override {
        library = dlopen(kPlugIn, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        entry = reinterpret_cast<CalendarBridgeEntryProc>(dlsym(library, "CalendarBridgeEntry"));
        ASSERT_NE(entry, nullptr);
        root = fs::temp_directory_path() / ("kambrio-bridge-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        CalendarBridgeBundle* made = nullptr;
        ASSERT_EQ(entry(kCalendarBridgeABIVersion, root.c_str(), &made), kCalendarBridgeABIVersion);
        bundle.reset(made);
        ASSERT_NE(bundle, nullptr);
    }
    void TearDown() override {
        bundle.reset();
        if (library) dlclose(library);
        fs::remove_all(root);
    }
    CBCalendar* Open(const std::string& title, CBError** err = nullptr) {
        CBError* error = nullptr;
        Ref<CBString> t(new CBString(title));
        CBCalendar* cal = bundle->openError(t, err ? err : &error);
        if (error) error->Release();
        return cal;
    }
    CBEvent* AddEvent(CBCalendar* cal, const std::string& summary, int64_t date) {
        CBEvent* ev = bundle->newEvent(cal);
        Ref<CBString> s(new CBString(summary));
        Ref<CBDate> d(new CBDate(date));
        bundle->setEventSummaryWithString(ev, s);
        bundle->setEventDateDate(ev, d);
        CBError* err = nullptr;
        bundle->eventFlushError(ev, &err);
        EXPECT_EQ(err, nullptr);
        return ev;
    }

    void* library = nullptr;
    CalendarBridgeEntryProc entry = nullptr;
    std::unique_ptr<CalendarBridgeBundle> bundle;
    fs::path root;
};

TEST_F(CalendarBridge, EntryAnswersItsVersionAndRefusesAnother) {
    CalendarBridgeBundle* made = reinterpret_cast<CalendarBridgeBundle*>(1);
    EXPECT_EQ(entry(kCalendarBridgeABIVersion + 1, root.c_str(), &made), kCalendarBridgeABIVersion);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(entry(kCalendarBridgeABIVersion, root.c_str(), nullptr), kCalendarBridgeABIVersion);
}

TEST_F(CalendarBridge, CalendarsFoundByTitleIgnoringAccentsNotCase) {
    Ref<CBCalendar> a(Open("Société"));
    ASSERT_NE(a.p, nullptr);
    ASSERT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
    const fs::path folder = fs::directory_iterator(root)->path();
    EXPECT_EQ(ReadAll(folder / "displayname"), "Société");
    Ref<CBEvent> ev(AddEvent(a, "un", Midnight(ThisYear(), 3, 4)));
    {
        Ref<CBCalendar> same(Open("Societe"));
        EXPECT_EQ(bundle->nbOfEvents(same), 1);
    }
    Ref<CBCalendar> other(Open("société"));
    EXPECT_EQ(bundle->nbOfEvents(other), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 2);
    bundle->close(nullptr);

    // A calendar that cannot be made is not answered: the error says why.
    fs::remove_all(root);
    std::ofstream(root.string()) << "not a folder";
    CBError* err = nullptr;
    EXPECT_EQ(Open("Autre", &err), nullptr);
    ASSERT_NE(err, nullptr);
    EXPECT_NE(err->Code(), 0);
    err->Release();
    fs::remove(root);
}

TEST_F(CalendarBridge, EventsOfThisYear) {
    Ref<CBCalendar> cal(Open("Groupe"));
    const int year = ThisYear();
    Ref<CBEvent> a(AddEvent(cal, "Banque, Société; \"x\"", Midnight(year, 7, 14) + 15 * 3600));
    Ref<CBEvent> b(AddEvent(cal, "deux", Midnight(year, 1, 1)));
    Ref<CBEvent> old(AddEvent(cal, "ancien", Midnight(year - 1, 12, 31)));
    EXPECT_EQ(bundle->nbOfEvents(cal), 2);

    // Read back through a fresh handle: the day kept, an all-day event ending the same day.
    Ref<CBArray> all(bundle->allEvents(cal));
    ASSERT_EQ(all->Count(), 2u);
    const std::string idA = S(bundle->eventID(a));
    Ref<CBEvent> again;
    for (int32_t i = 0; i < 2; ++i) {
        Ref<CBEvent> e(bundle->nthEventOfCalendar(i, cal));
        if (S(bundle->eventID(e)) == idA) {
            e.p->Retain();
            again.p = e.p;
        }
    }
    ASSERT_NE(again.p, nullptr);
    EXPECT_EQ(S(bundle->eventSummary(again)), "Banque, Société; \"x\"");
    EXPECT_EQ(Ref<CBDate>(bundle->eventBeginDate(again))->Seconds(), Midnight(year, 7, 14));
    EXPECT_EQ(Ref<CBDate>(bundle->eventEndDate(again))->Seconds(), Midnight(year, 7, 14));
    EXPECT_EQ(bundle->eventEntireDay(again), 1);

    // Comment, end, a timed event.
    Ref<CBString> note(new CBString("ligne 1\nligne 2"));
    bundle->setEventCommentWithString(again, note);
    Ref<CBDate> end(new CBDate(Midnight(year, 7, 16)));
    bundle->setEventEndDateDate(again, end);
    bundle->setEventEntireDayWithValue(again, 0);
    Ref<CBDate> at(new CBDate(Midnight(year, 7, 14) + 9 * 3600));
    bundle->setEventBeginDateDate(again, at);
    CBError* err = nullptr;
    bundle->eventFlushError(again, &err);
    EXPECT_EQ(err, nullptr);
    {
        Ref<CBCalendar> reopened(Open("Groupe"));
        Ref<CBArray> events(bundle->allEvents(reopened));
        bool found = false;
        for (size_t i = 0; i < events->Count(); ++i) {
            auto* e = static_cast<CBEvent*>(events->At(i));
            if (S(bundle->eventID(e)) != idA) continue;
            found = true;
            EXPECT_EQ(S(bundle->eventComment(e)), "ligne 1\nligne 2");
            EXPECT_EQ(bundle->eventEntireDay(e), 0);
            EXPECT_EQ(Ref<CBDate>(bundle->eventBeginDate(e))->Seconds(), Midnight(year, 7, 14) + 9 * 3600);
            EXPECT_EQ(Ref<CBDate>(bundle->eventEndDate(e))->Seconds(), Midnight(year, 7, 16));
        }
        EXPECT_TRUE(found);
    }

    // Out of range and nil.
    EXPECT_EQ(bundle->nthEventOfCalendar(-1, cal), nullptr);
    EXPECT_EQ(bundle->nthEventOfCalendar(2, cal), nullptr);
    EXPECT_EQ(bundle->deleteEventOfCalendarError(-1, cal, &err), 0);
    EXPECT_EQ(bundle->deleteEventOfCalendarError(2, cal, &err), 0);
    EXPECT_EQ(err, nullptr);
    EXPECT_EQ(bundle->allEvents(nullptr), nullptr);
    EXPECT_EQ(bundle->nbOfEvents(nullptr), 0);
    EXPECT_EQ(bundle->nthEventOfCalendar(0, nullptr), nullptr);
    EXPECT_EQ(bundle->newEvent(nullptr), nullptr);
    EXPECT_EQ(bundle->deleteAllEventsError(nullptr, &err), 0);
    EXPECT_EQ(bundle->eventID(nullptr), nullptr);
    EXPECT_EQ(bundle->eventSummary(nullptr), nullptr);
    EXPECT_EQ(bundle->eventComment(nullptr), nullptr);
    EXPECT_EQ(bundle->eventBeginDate(nullptr), nullptr);
    EXPECT_EQ(bundle->eventEndDate(nullptr), nullptr);
    EXPECT_EQ(bundle->eventEntireDay(nullptr), 0);
    bundle->setEventSummaryWithString(nullptr, note);
    bundle->setEventCommentWithString(nullptr, note);
    bundle->setEventBeginDateDate(nullptr, end);
    bundle->setEventEndDateDate(nullptr, end);
    bundle->setEventDateDate(nullptr, end);
    bundle->setEventEntireDayWithValue(nullptr, 1);
    bundle->eventFlushError(nullptr, &err);
    EXPECT_EQ(err, nullptr);

    // Deletions: one, then the rest of this year; last year's event stays.
    EXPECT_EQ(bundle->deleteEventOfCalendarError(0, cal, &err), 1);
    EXPECT_EQ(bundle->nbOfEvents(cal), 1);
    EXPECT_EQ(bundle->deleteAllEventsError(cal, &err), 1);
    EXPECT_EQ(bundle->nbOfEvents(cal), 0);
    EXPECT_EQ(bundle->deleteAllEventsError(cal, &err), 1);
    EXPECT_EQ(err, nullptr);
    size_t files = 0;
    for (const auto& dir : fs::directory_iterator(root))
        for (const auto& f : fs::directory_iterator(dir.path())) files += f.path().extension() == ".ics";
    EXPECT_EQ(files, 1u);
}

// An all-day event begins at the local midnight of its day, also on a day whose midnight
// the clock passes twice (Paris, 1976: the first, in summer time, whatever mktime's
// guess) or skips (Santiago, 2022: as mktime puts it).
TEST_F(CalendarBridge, AllDayEventsBeginAtTheLocalMidnight) {
    const char* zone = std::getenv("TZ");
    const std::string saved = zone ? zone : "";
    struct Case {
        const char* zone;
        int year, month, day;
        int64_t expected; // 0: as mktime gives it
    };
    for (const Case& c : {Case{"Europe/Paris", 1976, 9, 26, 212536800}, Case{"America/Santiago", 2022, 9, 11, 0},
                          Case{"Europe/Paris", 2026, 3, 29, 0}, Case{"Europe/Paris", 2026, 10, 25, 0},
                          Case{"UTC", 2026, 1, 1, 0}}) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.year));
        ::setenv("TZ", c.zone, 1);
        ::tzset();
        Ref<CBCalendar> cal(Open("Groupe"));
        const int64_t midnight = c.expected ? c.expected : Midnight(c.year, c.month, c.day);
        Ref<CBEvent> ev(AddEvent(cal, "jour", midnight + 12 * 3600));
        EXPECT_EQ(Ref<CBDate>(bundle->eventBeginDate(ev))->Seconds(), midnight);
        Ref<CBArray> all(bundle->allEvents(cal)); // read back from the file
        bundle->deleteAllEventsError(cal, nullptr);
    }
    if (zone) ::setenv("TZ", saved.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

// A batch of new events is synced to the disk once, not event by event; each event is in
// the store, under its own name and with nothing left aside, as soon as it is flushed.
TEST_F(CalendarBridge, BatchOfEventsSeenAtOnceByAnotherReader) {
    Ref<CBCalendar> cal(Open("Groupe"));
    const int64_t day = Midnight(ThisYear(), 3, 1);
    Ref<CBEvent> made[30];
    for (int i = 0; i < 30; ++i) made[i].p = AddEvent(cal, "Virement " + std::to_string(i), day);
    // A rewrite replaces the file whole.
    Ref<CBString> changed(new CBString("Virement changé"));
    bundle->setEventSummaryWithString(made[3], changed);
    CBError* err = nullptr;
    bundle->eventFlushError(made[3], &err);
    EXPECT_EQ(err, nullptr);

    CalendarBridgeBundle* other = nullptr;
    entry(kCalendarBridgeABIVersion, root.c_str(), &other);
    std::unique_ptr<CalendarBridgeBundle> second(other);
    Ref<CBString> title(new CBString("Groupe"));
    Ref<CBCalendar> seen(second->openError(title, &err));
    ASSERT_NE(seen.p, nullptr);
    ASSERT_EQ(second->nbOfEvents(seen), 30);
    std::vector<std::string> summaries;
    for (int32_t i = 0; i < 30; ++i) {
        Ref<CBEvent> e(second->nthEventOfCalendar(i, seen));
        summaries.push_back(S(second->eventSummary(e)));
    }
    EXPECT_EQ(std::count(summaries.begin(), summaries.end(), "Virement changé"), 1);
    EXPECT_EQ(std::count(summaries.begin(), summaries.end(), "Virement 3"), 0);
    size_t files = 0, aside = 0;
    for (const auto& dir : fs::directory_iterator(root))
        for (const auto& f : fs::directory_iterator(dir.path())) {
            files += f.path().extension() == ".ics";
            aside += f.path().filename().string()[0] == '.';
        }
    EXPECT_EQ(files, 30u);
    EXPECT_EQ(aside, 0u);
    second->close(seen.p);
    seen.p = nullptr;
    bundle->close(cal.p);
    cal.p = nullptr;
}

// A writer stopped in the middle of a batch, while one of its files is half written
// (here by the file-size limit, which ends the process), leaves whole event files only:
// every file under an event's name is a whole calendar that another reader takes, and
// the piece of the last stays hidden.
TEST_F(CalendarBridge, ABatchCutMidwayLeavesOnlyWholeFiles) {
    Ref<CBCalendar> cal(Open("Groupe"));
    ASSERT_NE(cal.p, nullptr);
    const fs::path folder = fs::directory_iterator(root)->path();
    const int64_t day = Midnight(ThisYear(), 3, 1);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{60000, 60000}, noCore{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::setrlimit(RLIMIT_CORE, &noCore);
        for (size_t length : {10, 10, 10, 10, 10, 200000}) {
            CBEvent* ev = bundle->newEvent(cal);
            Ref<CBString> s(new CBString("Virement " + std::string(length, 'x')));
            Ref<CBDate> d(new CBDate(day));
            bundle->setEventSummaryWithString(ev, s);
            bundle->setEventDateDate(ev, d);
            CBError* err = nullptr;
            bundle->eventFlushError(ev, &err);
            ev->Release();
        }
        ::_exit(0); // not reached: the last event is over the limit
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    size_t whole = 0, hidden = 0;
    for (const auto& f : fs::directory_iterator(folder)) {
        const std::string name = f.path().filename().string();
        if (name == "displayname") continue;
        if (name[0] == '.') {
            ++hidden;
            continue;
        }
        SCOPED_TRACE(name);
        EXPECT_EQ(f.path().extension(), ".ics");
        const std::string text = ReadAll(f.path());
        ASSERT_GE(text.size(), 15u);
        EXPECT_EQ(text.substr(0, 15), "BEGIN:VCALENDAR");
        EXPECT_EQ(text.substr(text.size() - 15), "END:VCALENDAR\r\n");
        ++whole;
    }
    EXPECT_EQ(whole, 5u);
    EXPECT_EQ(hidden, 1u);
    CalendarBridgeBundle* other = nullptr;
    entry(kCalendarBridgeABIVersion, root.c_str(), &other);
    std::unique_ptr<CalendarBridgeBundle> second(other);
    Ref<CBString> title(new CBString("Groupe"));
    CBError* err = nullptr;
    Ref<CBCalendar> seen(second->openError(title, &err));
    ASSERT_NE(seen.p, nullptr);
    EXPECT_EQ(second->nbOfEvents(seen), 5);
}

// The calendar reads back what it wrote without opening the files again, but a file
// another program replaced, or changed in place, is read anew.
TEST_F(CalendarBridge, FilesChangedByAnotherProgramAreReadAgain) {
    Ref<CBCalendar> cal(Open("Groupe"));
    const int64_t day = Midnight(ThisYear(), 4, 2);
    Ref<CBEvent> a(AddEvent(cal, "premier", day));
    Ref<CBEvent> b(AddEvent(cal, "second", day));
    ASSERT_EQ(bundle->nbOfEvents(cal), 2);
    const fs::path folder = fs::directory_iterator(root)->path();
    const auto summaries = [&] {
        std::vector<std::string> all;
        for (int32_t i = 0; i < bundle->nbOfEvents(cal); ++i) {
            Ref<CBEvent> e(bundle->nthEventOfCalendar(i, cal));
            all.push_back(S(bundle->eventSummary(e)));
        }
        std::sort(all.begin(), all.end());
        return all;
    };
    const auto fileOf = [&](CBEvent* e) { return folder / (S(bundle->eventID(e)) + ".ics"); };
    const auto changed = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find("SUMMARY:" + from), 8 + from.size(), "SUMMARY:" + to);
    };
    // Replaced through a temporary and a rename.
    const fs::path first = fileOf(a);
    std::ofstream(folder / ".autre", std::ios::binary) << changed(ReadAll(first), "premier", "remplacé");
    fs::rename(folder / ".autre", first);
    EXPECT_EQ(summaries(), (std::vector<std::string>{"remplacé", "second"}));
    // Rewritten in place, with the same length, then noticed with a file added beside.
    const fs::path second = fileOf(b);
    std::fstream(second, std::ios::in | std::ios::out | std::ios::binary) << changed(ReadAll(second), "second", "modifi");
    std::ofstream(folder / "autre.txt") << "x";
    EXPECT_EQ(summaries(), (std::vector<std::string>{"modifi", "remplacé"}));
}

TEST_F(CalendarBridge, Tasks) {
    Ref<CBCalendar> cal(Open("Groupe"));
    Ref<CBTask> task(bundle->newTask(cal));
    ASSERT_NE(task.p, nullptr);
    EXPECT_EQ(bundle->nbOfTasks(cal), 0); // nothing stored before the flush
    Ref<CBString> summary(new CBString("Soldes"));
    Ref<CBString> comment(new CBString("Compte courant : 12,50 €"));
    Ref<CBDate> date(new CBDate(Midnight(2030, 2, 3)));
    bundle->setTaskSummaryWithString(task, summary);
    bundle->setTaskCommentWithString(task, comment);
    bundle->setTaskDateDate(task, date);
    CBError* err = nullptr;
    bundle->taskFlushError(task, &err);
    ASSERT_EQ(err, nullptr);
    const std::string id = S(bundle->taskID(task));
    EXPECT_EQ(id, S(bundle->eventID(task)));

    ASSERT_EQ(bundle->nbOfTasks(cal), 1);
    Ref<CBTask> read(bundle->nthTaskOfCalendar(0, cal));
    EXPECT_EQ(S(bundle->taskID(read)), id);
    EXPECT_EQ(S(bundle->taskSummary(read)), "Soldes");
    EXPECT_EQ(S(bundle->taskComment(read)), "Compte courant : 12,50 €");
    EXPECT_EQ(Ref<CBDate>(bundle->taskDate(read))->Seconds(), Midnight(2030, 2, 3));
    EXPECT_EQ(bundle->nthTaskOfCalendar(1, cal), nullptr);
    EXPECT_EQ(bundle->allTasks(nullptr), nullptr);
    EXPECT_EQ(bundle->nbOfTasks(nullptr), 0);
    EXPECT_EQ(bundle->newTask(nullptr), nullptr);
    EXPECT_EQ(bundle->taskID(nullptr), nullptr);
    EXPECT_EQ(bundle->taskDate(nullptr), nullptr);
    EXPECT_EQ(bundle->taskSummary(nullptr), nullptr);
    EXPECT_EQ(bundle->taskComment(nullptr), nullptr);
    bundle->setTaskDateDate(nullptr, date);
    bundle->setTaskSummaryWithString(nullptr, summary);
    bundle->setTaskCommentWithString(nullptr, comment);
    bundle->taskFlushError(nullptr, &err);
    EXPECT_EQ(bundle->deleteTaskOfCalendarError(1, cal, &err), 0);
    EXPECT_EQ(bundle->deleteAllTasksError(nullptr, &err), 0);
    EXPECT_EQ(err, nullptr);

    // The files are read by a second iCalendar reader, and the calendar by a calendar program.
    const fs::path folder = fs::directory_iterator(root)->path();
    Ref<CBEvent> ev(AddEvent(cal, "Virement, loyer; caf\u00e9 " + std::string(120, 'z'), Midnight(ThisYear(), 5, 6)));
    if (std::system("/usr/bin/python3 -c 'import icalendar' 2>/dev/null") == 0) {
        const std::string check =
            "/usr/bin/python3 -c \"import icalendar,sys,glob\n"
            "for f in glob.glob(sys.argv[1]+'/*.ics'):\n"
            "  c=icalendar.Calendar.from_ical(open(f,'rb').read())\n"
            "  for i in c.walk():\n"
            "    if i.name in ('VEVENT','VTODO'): assert str(i['UID'])+'.ics'==f.split('/')[-1]; print(i['SUMMARY'])\n"
            "\" '" + folder.string() + "' > '" + (root / "py.txt").string() + "'";
        EXPECT_EQ(std::system(check.c_str()), 0);
        const std::string listed = ReadAll(root / "py.txt");
        EXPECT_NE(listed.find("Soldes"), std::string::npos);
        EXPECT_NE(listed.find("Virement, loyer; caf\u00e9 " + std::string(120, 'z')), std::string::npos);
    }
    if (std::system("command -v khal >/dev/null 2>&1") == 0) {
        const fs::path config = root / "khal.conf";
        std::ofstream(config) << "[calendars]\n[[groupe]]\npath = " << folder.string()
                              << "\ntype = calendar\n[sqlite]\npath = " << (root / "khal.db").string()
                              << "\n[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
                                 "longdateformat = %Y-%m-%d\ndatetimeformat = %Y-%m-%d %H:%M\n"
                                 "longdatetimeformat = %Y-%m-%d %H:%M\n";
        const std::string list = "HOME='" + root.string() + "' khal -c '" + config.string() + "' list " +
                                 std::to_string(ThisYear()) + "-01-01 365d > '" + (root / "khal.txt").string() +
                                 "' 2>&1";
        EXPECT_EQ(std::system(list.c_str()), 0) << ReadAll(root / "khal.txt");
        EXPECT_NE(ReadAll(root / "khal.txt").find("Virement, loyer"), std::string::npos) << ReadAll(root / "khal.txt");
    }

    // A flush into a calendar gone from the store fails with the store's error.
    fs::remove_all(folder);
    bundle->taskFlushError(task, &err);
    ASSERT_NE(err, nullptr);
    err->Release();
    err = nullptr;
    EXPECT_EQ(bundle->deleteAllTasksError(cal, &err), 1); // nothing left to remove
}

} // namespace
