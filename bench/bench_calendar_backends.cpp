// The calendar back ends with many items: 2,000 events written through the plug-in's
// store and read back (goal 400 ms); a calendar file of 20,000 events (about 5 MB)
// read, and rewritten after one event changed (goal 300 ms each).
#include "contacts/MacAppleCalendarBundleCalendar.h"
#include "contacts/MacAppleiCalCalendar.h"
#include "core/CPDates.h"
#include "core/CPString.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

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

fs::path Scratch(const std::string& what) {
    return fs::temp_directory_path() / ("kambrio-bench-" + what + "-" + std::to_string(::getpid()));
}

void PlugInWriteAndReadBack(benchmark::State& state) {
    const fs::path store = Scratch("calstore");
    const std::string plugIn = KAMBRIO_BINARY_DIR "/program/kambrio-calendarbridge.so";
    const uint32_t day = CPGetDate(1, 6, static_cast<uint16_t>(CPGetCurrentYear()));
    for (auto _ : state) {
        // The store of the last round goes before the timing: only the writing and the
        // reading back are measured.
        state.PauseTiming();
        fs::remove_all(store);
        state.ResumeTiming();
        MacAppleCalendarBundleCalendar calendar(P("Groupe"), plugIn, store.string());
        if (!calendar.Open(nullptr, nullptr)) {
            state.SkipWithError("plug-in not loaded");
            break;
        }
        for (int i = 0; i < 2000; ++i) {
            CPCalendarEvent* event = nullptr;
            calendar.AddEvent(&event);
            event->SetDate(day + static_cast<uint32_t>(i % 150) * 86400);
            event->SetSummary(P("Virement " + std::to_string(i)));
            event->SetComment(P("Compte courant, 125,00"));
            event->Flush();
            delete event;
        }
        const unsigned long n = calendar.GetNbOfEvents();
        Str255 text;
        for (unsigned long i = 1; i <= n; ++i) {
            CPCalendarEvent* event = nullptr;
            calendar.GetNthEvent(i, &event);
            benchmark::DoNotOptimize(event->GetSummary(text));
            benchmark::DoNotOptimize(event->GetBegin());
            delete event;
        }
        if (n != 2000) state.SkipWithError("events lost");
        calendar.Close();
    }
    fs::remove_all(store);
}
BENCHMARK(PlugInWriteAndReadBack)->Unit(benchmark::kMillisecond);

class BigFile {
public:
    BigFile() : fFolder(Scratch("icalfile")) {
        fs::create_directories(fFolder);
        std::string bytes = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:bench\r\n";
        for (int i = 0; i < 20000; ++i) {
            const std::string n = std::to_string(i);
            bytes += "BEGIN:VEVENT\r\nUID:event-" + n + "@bench\r\nDTSTAMP:20260101T000000Z\r\n"
                     "DTSTART;VALUE=DATE:20260" + std::to_string(1 + i % 9) + "15\r\nDTEND;VALUE=DATE:20260" +
                     std::to_string(1 + i % 9) + "16\r\nSUMMARY:Virement permanent num\xc3\xa9ro " + n +
                     "\\, loyer\r\nDESCRIPTION:Compte courant de la soci\xc3\xa9t\xc3\xa9\\, pr\xc3\xa9l\xc3\xa8vement "
                     "mensuel du loyer et des charges\r\n  suite de la note " + n +
                     "\r\nX-KMBID:event-" + n + "@bench\r\nSEQUENCE:1\r\nEND:VEVENT\r\n";
        }
        bytes += "END:VCALENDAR\r\n";
        fBytes = bytes;
    }
    ~BigFile() { fs::remove_all(fFolder); }
    void Reset() const { std::ofstream(fFolder / "Groupe.ics", std::ios::binary) << fBytes; }
    std::string Folder() const { return fFolder.string(); }

private:
    fs::path fFolder;
    std::string fBytes;
};

const BigFile& File() {
    static const BigFile file;
    return file;
}

void FileRead(benchmark::State& state) {
    File().Reset();
    for (auto _ : state) {
        MacAppleiCalCalendar calendar(P("Groupe"), P("X-KMBID"), File().Folder());
        calendar.Open(nullptr, nullptr);
        if (calendar.GetNbOfEvents() != 20000) state.SkipWithError("events lost");
        calendar.Close();
    }
}
BENCHMARK(FileRead)->Unit(benchmark::kMillisecond);

void FileRewrite(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        File().Reset();
        MacAppleiCalCalendar calendar(P("Groupe"), P("X-KMBID"), File().Folder());
        calendar.Open(nullptr, nullptr);
        state.ResumeTiming();
        CPCalendarEvent* event = nullptr;
        calendar.GetNthEvent(10000, &event);
        event->SetSummary(P("Chang\x8e"));
        event->Flush();
        delete event;
        calendar.Close();
    }
}
BENCHMARK(FileRewrite)->Unit(benchmark::kMillisecond);

} // namespace
