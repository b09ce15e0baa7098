#include "contacts/MacAppleCalendarBundleCalendar.h"
#include "core/CPDates.h"
#include "core/CPString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kPlugIn = KAMBRIO_BINARY_DIR "/program/kambrio-calendarbridge.so";

struct P {
    explicit P(const std::string& s) {
        text[0] = static_cast<unsigned char>(std::min<size_t>(s.size(), 255));
        std::copy(s.begin(), s.begin() + text[0], text + 1);
    }
    operator const unsigned char*() const { return text; }
    Str255 text = {};
};

std::string Text(const unsigned char* s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

class CalendarBundle : public ::testing::Test {
protected:
    void SetUp() override {
        store = fs::temp_directory_path() / ("kambrio-bundle-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(store);
    }
    void TearDown() override { fs::remove_all(store); }
    std::unique_ptr<MacAppleCalendarBundleCalendar> Calendar(const std::string& plugIn = kPlugIn) {
        return std::make_unique<MacAppleCalendarBundleCalendar>(P("Groupe Caf\x8e"), plugIn, store.string());
    }
    fs::path store;
};

TEST_F(CalendarBundle, OpenFailsWithoutAUsablePlugIn) {
    for (const std::string& path : {std::string("/nonexistent/kambrio-calendarbridge.so"),
                                    std::string("/lib/x86_64-linux-gnu/libm.so.6"),
                                    std::string(KAMBRIO_BINARY_DIR "/tests/old-calendarbridge.so")}) {
        ASSERT_TRUE(fs::exists(path) || path.find("nonexistent") != std::string::npos) << path;
        auto cal = Calendar(path);
        EXPECT_FALSE(cal->Open(nullptr, nullptr)) << path;
        CPCalendarEvent* event = nullptr;
        EXPECT_FALSE(cal->AddEvent(&event));
        EXPECT_EQ(cal->GetNbOfEvents(), 0u);
        EXPECT_FALSE(cal->DeleteAllEvents());
        cal->Close();
    }
    // A store that cannot be made: no calendar, Open false.
    fs::create_directories(store.parent_path());
    {
        std::ofstream(store.string()) << "x";
    }
    EXPECT_FALSE(Calendar()->Open(nullptr, nullptr));
    fs::remove(store);
    // The plug-in beside the program is found where the build put it.
    EXPECT_EQ(fs::path(MacAppleCalendarBundleCalendar::DefaultPlugInPath()).filename(), "kambrio-calendarbridge.so");
}

TEST_F(CalendarBundle, ToDoFoundAgainByItsID) {
    Str255 id, text;
    {
        auto cal = Calendar();
        ASSERT_TRUE(cal->Open(nullptr, nullptr));
        CPCalendarToDo* todo = nullptr;
        ASSERT_TRUE(cal->AddToDo(&todo));
        todo->SetDate(CPGetDate(3, 2, 2030) + 15 * 3600 + 1800);
        todo->SetSummary(P("Soldes : caf\x8e"));
        todo->SetComment(P("ligne 1\rligne 2"));
        todo->GetID(id);
        EXPECT_TRUE(todo->Flush());
        delete todo;
        cal->Close();
    }
    ASSERT_GT(id[0], 0);
    auto cal = Calendar();
    ASSERT_TRUE(cal->Open(nullptr, nullptr));
    CPCalendarToDo* todo = nullptr;
    ASSERT_TRUE(cal->FindToDo(id, &todo));
    EXPECT_EQ(Text(todo->GetSummary(text)), "Soldes : caf\x8e");
    EXPECT_EQ(Text(todo->GetComment(text)), "ligne 1\rligne 2");
    EXPECT_EQ(todo->GetDate(), CPGetDate(3, 2, 2030));
    delete todo;
    EXPECT_FALSE(cal->GetNthToDo(0, &todo));
    EXPECT_FALSE(cal->GetNthToDo(2, &todo));
    EXPECT_FALSE(cal->DeleteToDo(2));
    EXPECT_TRUE(cal->DeleteToDo(1));
    EXPECT_EQ(cal->GetNbOfToDo(), 0u);
    EXPECT_TRUE(cal->DeleteAllToDo());
    cal->Close();
    EXPECT_EQ(cal->GetNbOfToDo(), 0u);
}

TEST_F(CalendarBundle, EventsKeepTheirDayAndText) {
    auto cal = Calendar();
    ASSERT_TRUE(cal->Open(nullptr, nullptr));
    const uint32_t day = CPGetDate(14, 7, static_cast<uint16_t>(CPGetCurrentYear()));
    for (int i = 0; i < 3; ++i) {
        CPCalendarEvent* event = nullptr;
        ASSERT_TRUE(cal->AddEvent(&event));
        event->SetDate(day + 15 * 3600 + 1800);
        event->SetSummary(P(std::string(255, 'a' + i)));
        event->SetComment(P("Compte courant"));
        EXPECT_TRUE(event->Flush());
        delete event;
    }
    ASSERT_EQ(cal->GetNbOfEvents(), 3u);
    CPCalendarEvent* event = nullptr;
    EXPECT_FALSE(cal->GetNthEvent(0, &event));
    ASSERT_TRUE(cal->GetNthEvent(1, &event));
    Str255 text;
    EXPECT_EQ(event->GetBegin(), day);
    EXPECT_EQ(event->GetEnd(), day);
    EXPECT_TRUE(event->GetEntireDay());
    EXPECT_EQ(Text(event->GetSummary(text)).size(), 255u);
    EXPECT_EQ(Text(event->GetComment(text)), "Compte courant");
    delete event;
    EXPECT_TRUE(cal->DeleteEvent(2));
    EXPECT_EQ(cal->GetNbOfEvents(), 2u);
    EXPECT_TRUE(cal->DeleteAllEvents());
    EXPECT_EQ(cal->GetNbOfEvents(), 0u);
    cal->Close();
}

} // namespace
