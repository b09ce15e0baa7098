#include "contacts/MacAppleiCalCalendar.h"
#include "core/CPDates.h"
#include "core/CPString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>

namespace fs = std::filesystem;

namespace {

struct P {
    explicit P(const std::string& s) {
        text[0] = static_cast<unsigned char>(s.size());
        std::copy(s.begin(), s.end(), text + 1);
    }
    operator const unsigned char*() const { return text; }
    Str255 text = {};
};

std::string Text(const unsigned char* s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Identifiers and stamps change from run to run.
std::string Masked(const std::string& text) {
    std::string out = std::regex_replace(text, std::regex("\\d+-\\d+-\\d+"), "ID");
    out = std::regex_replace(out, std::regex("DTSTAMP:\\d{8}T\\d{6}Z"), "DTSTAMP:STAMP");
    return std::regex_replace(out, std::regex(":\\d{8}\r"), ":DATE\r");
}

std::vector<std::string> ReadFields(const std::string& bytes) {
    std::string copy = bytes;
    CPPtrStream stream(copy.data(), static_cast<uint32_t>(copy.size()));
    MacAppleiCalStream ical(stream);
    std::vector<std::string> out;
    std::string name, value;
    for (;;) {
        const auto field = ical.ReadField(name, value);
        if (field == MacAppleiCalStream::Field::kEnd) break;
        out.push_back(field == MacAppleiCalStream::Field::kNoColon ? "?" + name : name + "=" + value);
    }
    return out;
}

const std::string kThree = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:other\r\n"
                           "BEGIN:VTIMEZONE\r\nTZID:Europe/Paris\r\nEND:VTIMEZONE\r\n"
                           "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:One\r\nEND:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:Two\r\nBEGIN:VALARM\r\nDESCRIPTION:ring\r\n"
                           "END:VALARM\r\nEND:VEVENT\r\n"
                           "BEGIN:VTODO\r\nUID:t\r\nX-KMBID:k1\r\nEND:VTODO\r\n"
                           "BEGIN:VEVENT\r\nUID:c\r\nSUMMARY:Three\r\nEND:VEVENT\r\n"
                           "END:VCALENDAR\r\n";

class ICalFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("kambrio-ical-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::unique_ptr<MacAppleiCalCalendar> Calendar(const std::string& title = "Groupe") {
        return std::make_unique<MacAppleiCalCalendar>(P(title), P("X-KMBID"), folder.string());
    }
    fs::path File(const std::string& title = "Groupe") { return folder / (title + ".ics"); }
    fs::path folder;
};

TEST(ICalStream, ReadsWholeFieldsWithAnyLineEnd) {
    const std::string longValue(600, 'x');
    const std::string text = "A:1\nB;X=\"p:q\":2\r\nC:3\rD:" + longValue + "\r\nE:fol\r\n ded\r\n\tagain\r\nno colon\r\nF:\\\\\\;\\,\\N\\n\\x\\";
    EXPECT_EQ(ReadFields(text), (std::vector<std::string>{"A=1", "B;X=\"p:q\"=2", "C=3", "D=" + longValue,
                                                          "E=foldedagain", "?no colon", "F=\\;,\n\nx\\"}));
}

TEST(ICalStream, WritesEscapedFoldedUTF8) {
    std::string out;
    struct Sink : CPStream {
        std::string& s;
        explicit Sink(std::string& s) : s(s) {}
        void SetMarker(int32_t, CPStreamFrom) override {}
        int32_t GetMarker() override { return int32_t(s.size()); }
        void SetLength(int32_t) override {}
        int32_t GetLength() override { return int32_t(s.size()); }
        void WriteData(const void* b, int32_t* n) override { s.append(static_cast<const char*>(b), *n); }
        void ReadData(void*, int32_t* n) override { *n = 0; }
    } sink(out);
    MacAppleiCalStream ical(sink);
    ical.WriteField("SUMMARY", "a,b;c\\d\r\ne\u00e9");
    EXPECT_EQ(out, "SUMMARY:a\\,b\\;c\\\\d\\ne\xc3\xa9\r\n");
    // 100 bytes: 67 on the first line (name and colon make 8), then a space and 33.
    out.clear();
    ical.WriteField("SUMMARY", std::string(100, 'y'));
    EXPECT_EQ(out, "SUMMARY:" + std::string(67, 'y') + "\r\n " + std::string(33, 'y') + "\r\n");
    // A fold never splits a character; every line stays within 75 bytes; it reads back.
    out.clear();
    std::string accents;
    for (int i = 0; i < 60; ++i) accents += "\u00e9";
    ical.WriteField("DESCRIPTION", accents);
    size_t start = 0;
    for (size_t end; (end = out.find("\r\n", start)) != std::string::npos; start = end + 2) {
        EXPECT_LE(end - start, 75u);
        EXPECT_NE(static_cast<unsigned char>(out[start + 1]) & 0xC0, 0x80u);
    }
    EXPECT_EQ(ReadFields(out), std::vector<std::string>{"DESCRIPTION=" + accents});
}

// A file of two calendars, the second cut short, is written back as it was read.
TEST(ICalCalendar, TwoCalendarsTheSecondCutAreWrittenBackAsRead) {
    const unsigned char title[] = "\x06Groupe";
    const unsigned char property[] = "\x07X-KMBID";
    for (const std::string& bytes : {std::string("BEGIN:VCALENDAR\nEND:VCALENDAR\nBEGIN:VCALENDAR\nBEGIN:VEVENT\nEND:VEVENT"),
                                    std::string("BEGIN:VCALENDAR\nEND:VCALENDAR\nBEGIN:VCALENDAR\nBEGIN:VEVENT\nEND:VEVENT\n"
                                                "END:VCALENDAR\n")}) {
        SCOPED_TRACE(bytes);
        MacAppleiCalCalendar calendar(title, property, std::string());
        calendar.Read(bytes);
        EXPECT_EQ(calendar.Write(), bytes);
        EXPECT_EQ(calendar.GetNbOfEvents(), 1u);
    }
}

// The bytes each way of working leaves in the file, from a given old file (or none).
TEST_F(ICalFile, WrittenBytes) {
    struct Case {
        const char* name;
        std::optional<std::string> old;
        std::function<void(MacAppleiCalCalendar&)> work;
        std::string expected; // masked; empty: the file is not written
    };
    const auto addEvent = [](MacAppleiCalCalendar& cal) {
        CPCalendarEvent* event = nullptr;
        ASSERT_TRUE(cal.AddEvent(&event));
        event->SetSummary(P("Solde, comptes; caf\x8e"));
        EXPECT_TRUE(event->Flush());
        delete event;
    };
    const std::string added = "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:DATE\r\nDTEND;VALUE=DATE:DATE\r\n"
                              "SUMMARY:Solde\\, comptes\\; caf\xc3\xa9\r\nUID:ID\r\nSEQUENCE:1\r\n"
                              "DTSTAMP:STAMP\r\nX-KMBID:ID\r\nEND:VEVENT\r\n";
    const std::string header = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kambrio//Kambrio//FR\r\n"
                               "X-WR-CALNAME:Groupe\r\nX-WR-TIMEZONE;VALUE=TEXT:Europe/Paris\r\nCALSCALE:GREGORIAN\r\n";
    const std::string twoRest = kThree.substr(0, kThree.find("BEGIN:VEVENT")) +
                                kThree.substr(kThree.find("BEGIN:VEVENT\r\nUID:b"));
    const std::string malformed = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:a\r\nEND:VEVENT\r\n"
                                  "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const std::string cut = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:a\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:cu";
    const std::vector<Case> cases = {
        {"new file", std::nullopt, addEvent, header + added + "END:VCALENDAR\r\n"},
        {"no change", kThree, [](MacAppleiCalCalendar&) {}, ""},
        {"read and added to", kThree, addEvent,
         kThree.substr(0, kThree.find("END:VCALENDAR")) + added + "END:VCALENDAR\r\n"},
        {"flushed twice keeps the second text", kThree,
         [](MacAppleiCalCalendar& cal) {
             CPCalendarEvent* event = nullptr;
             ASSERT_TRUE(cal.GetNthEvent(2, &event));
             event->SetSummary(P("First"));
             event->Flush();
             event->SetSummary(P("Deux"));
             event->Flush();
             delete event;
         },
         std::regex_replace(kThree, std::regex("SUMMARY:Two"), "SUMMARY:Deux")},
        {"delete event 1 of 3", kThree,
         [](MacAppleiCalCalendar& cal) {
             ASSERT_TRUE(cal.DeleteEvent(1));
             EXPECT_EQ(cal.GetNbOfEvents(), 2u);
             CPCalendarEvent* event = nullptr;
             ASSERT_TRUE(cal.GetNthEvent(1, &event));
             Str255 s;
             EXPECT_EQ(Text(event->GetSummary(s)), "Two");
             delete event;
         },
         twoRest},
        {"added and never flushed", kThree,
         [](MacAppleiCalCalendar& cal) {
             CPCalendarEvent* event = nullptr;
             ASSERT_TRUE(cal.AddEvent(&event));
             delete event;
         },
         kThree},
        // The second calendar block is left as it stands, the added item goes before it.
        {"malformed block", malformed, addEvent,
         malformed.substr(0, malformed.rfind("BEGIN:VCALENDAR")) + added +
             malformed.substr(malformed.rfind("BEGIN:VCALENDAR"))},
        {"cut inside an item", cut, addEvent,
         cut.substr(0, cut.rfind("BEGIN:VEVENT")) + added + cut.substr(cut.rfind("BEGIN:VEVENT"))},
        {"not a calendar", std::string("hello\r\n"), addEvent, "hello\r\n" + header + added + "END:VCALENDAR\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(File());
        if (c.old) WriteAll(File(), *c.old);
        auto cal = Calendar();
        ASSERT_TRUE(cal->Open(nullptr, nullptr));
        EXPECT_TRUE(fs::exists(folder / "Groupe.temp") == c.old.has_value());
        c.work(*cal);
        cal->Close();
        EXPECT_FALSE(fs::exists(folder / "Groupe.temp"));
        if (c.expected.empty()) {
            EXPECT_EQ(ReadAll(File()), c.old.value_or(""));
            if (!c.old) EXPECT_FALSE(fs::exists(File()));
        } else {
            EXPECT_EQ(Masked(ReadAll(File())), c.expected);
        }
    }
}

TEST_F(ICalFile, ItemsReadAndFoundAgain) {
    WriteAll(File(), kThree);
    auto cal = Calendar();
    ASSERT_TRUE(cal->Open(nullptr, nullptr));
    EXPECT_TRUE(cal->ReadToTheEnd());
    EXPECT_EQ(cal->GetNbOfEvents(), 3u);
    EXPECT_EQ(cal->GetNbOfToDo(), 1u);
    CPCalendarEvent* event = nullptr;
    EXPECT_FALSE(cal->GetNthEvent(0, &event));
    EXPECT_FALSE(cal->GetNthEvent(4, &event));
    EXPECT_FALSE(cal->DeleteEvent(4));
    // The alarm's DESCRIPTION is not the event's.
    ASSERT_TRUE(cal->GetNthEvent(2, &event));
    Str255 s;
    EXPECT_EQ(Text(event->GetComment(s)), "");
    event->SetComment(P("Note\rline 2"));
    EXPECT_EQ(Text(event->GetComment(s)), "Note\rline 2");
    EXPECT_TRUE(event->Flush());
    delete event;
    CPCalendarToDo* todo = nullptr;
    ASSERT_TRUE(cal->FindToDo(P("k1"), &todo));
    delete todo;

    // A to-do added is found again by its id after the file was written and read again.
    ASSERT_TRUE(cal->AddToDo(&todo));
    Str255 id;
    todo->GetID(id);
    ASSERT_GT(id[0], 0);
    todo->SetDate(CPGetDate(3, 2, 2026));
    todo->SetSummary(P("Soldes"));
    EXPECT_TRUE(todo->Flush());
    delete todo;
    cal->Close();
    const std::string bytes = ReadAll(File());
    EXPECT_NE(bytes.find("DESCRIPTION:Note\\nline 2\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("DTSTART;VALUE=DATE:20260203\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("TZID=Europe/Paris:"), std::string::npos);
    EXPECT_TRUE(std::regex_search(bytes, std::regex("DTSTAMP:\\d{8}T\\d{6}Z\r\n")));

    cal = Calendar();
    ASSERT_TRUE(cal->Open(nullptr, nullptr));
    ASSERT_TRUE(cal->FindToDo(id, &todo));
    EXPECT_EQ(Text(todo->GetSummary(s)), "Soldes");
    delete todo;
    EXPECT_TRUE(cal->DeleteAllEvents());
    EXPECT_EQ(cal->GetNbOfEvents(), 0u);
    cal->Close();
    EXPECT_EQ(ReadAll(File()).find("VEVENT"), std::string::npos);
    EXPECT_NE(ReadAll(File()).find("VTIMEZONE"), std::string::npos);
}

TEST_F(ICalFile, TitleNamesAFileInTheFolderOnly) {
    EXPECT_EQ(MacAppleiCalCalendar::FilePath("/c", P("../x/y")), "/c/_.._x_y.ics");
    EXPECT_EQ(MacAppleiCalCalendar::FilePath("/c", P("")), "/c/_.ics");
    EXPECT_EQ(MacAppleiCalCalendar::FilePath("/c", P("Caf\x8e")), "/c/Caf\xc3\xa9.ics");
}

// Every file written is read by a second iCalendar reader.
TEST_F(ICalFile, ReadByPythonICalendar) {
    if (std::system("/usr/bin/python3 -c 'import icalendar' 2>/dev/null") != 0) GTEST_SKIP() << "no python3-icalendar";
    auto cal = Calendar("Caf\x8e");
    ASSERT_TRUE(cal->Open(nullptr, nullptr));
    CPCalendarEvent* event = nullptr;
    ASSERT_TRUE(cal->AddEvent(&event));
    event->SetDate(CPGetDate(14, 7, 2026));
    event->SetSummary(P("Banque, Soci\x8et\x8e; \"x\" \\ " + std::string(150, 'z')));
    event->SetComment(P("ligne 1\rligne 2"));
    event->Flush();
    delete event;
    CPCalendarToDo* todo = nullptr;
    ASSERT_TRUE(cal->AddToDo(&todo));
    todo->SetDate(CPGetDate(1, 1, 2027));
    todo->SetSummary(P("Soldes"));
    todo->Flush();
    delete todo;
    cal->Close();
    const std::string script =
        "import icalendar,sys\n"
        "c=icalendar.Calendar.from_ical(open(sys.argv[1],'rb').read())\n"
        "e=c.walk('VEVENT')[0]; t=c.walk('VTODO')[0]\n"
        "assert str(c['X-WR-CALNAME'])=='Caf\\u00e9', c['X-WR-CALNAME']\n"
        "assert str(e['SUMMARY'])=='Banque, Soci\\u00e9t\\u00e9; \"x\" \\\\ '+'z'*150, repr(e['SUMMARY'])\n"
        "assert str(e['DESCRIPTION'])=='ligne 1\\nligne 2', repr(e['DESCRIPTION'])\n"
        "assert str(e.decoded('DTSTART'))=='2026-07-14' and str(e.decoded('DTEND'))=='2026-07-15'\n"
        "assert e.decoded('DTSTAMP').tzinfo is not None\n"
        "assert str(t.decoded('DTSTART'))=='2027-01-01'\n"
        "assert str(e['UID'])==str(e['X-KMBID']) and str(t['UID'])==str(t['X-KMBID'])\n";
    const fs::path py = folder / "check.py";
    WriteAll(py, script);
    const std::string command = "/usr/bin/python3 " + py.string() + " '" + (folder / "Caf\xc3\xa9.ics").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

} // namespace
