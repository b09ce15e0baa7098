// Drawing a month of the calendar view over 200 events (goal: under 5 ms), and the
// band of column titles of a 40-column list laid out and drawn.
#include "core/CPDates.h"
#include "graphics/CPQuartzGraphicEnv.h"
#include "tests/support/IcsCalendar.h"
#include "ui/CPCalendarView.h"
#include "ui/CPListHeaderView.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_DrawMonthOf200Events(benchmark::State& state) {
    IcsCalendar calendar;
    const uint32_t first = CPGetDate(1, 3, 2024);
    for (int i = 0; i < 200; ++i) {
        IcsEvent e;
        e.uid = "e" + std::to_string(i);
        e.summary = "\x83v\x8Enement " + std::to_string(i);
        e.begin = first + uint32_t((i * 7) % 35) * 86400 - 3 * 86400;
        e.end = e.begin + uint32_t(1 + i % 3) * 86400;
        calendar.events.push_back(e);
    }
    CPCalendarView view(&calendar, nullptr, nullptr, 1, 0, 0, 703, 622, 0);
    view.SetDate(first);
    PlatformImage image(703, 622);
    auto context = PlatformCGContext::ForImage(image, true);
    CPQuartzGraphicEnv env(context.get(), Rect{0, 0, 622, 703}, true);
    const Rect f{0, 0, 622, 703};
    for (auto _ : state) view.DrawContents(&env, f, f);
}
BENCHMARK(BM_DrawMonthOf200Events)->Unit(benchmark::kMillisecond);

class Band : public CPListHeaderView {
public:
    explicit Band(CPListHeader* h) : CPListHeaderView(h, nullptr, nullptr, 1, 0, 0, 1600, 20, 0) {}
    CPListView* GetListView() override { return nullptr; }
};

void BM_TitlesOf40Columns(benchmark::State& state) {
    CPListHeader header;
    for (short i = 1; i <= 40; ++i) {
        const std::string t = "Colonne " + std::to_string(i);
        unsigned char title[64] = {uint8_t(t.size())};
        std::copy(t.begin(), t.end(), title + 1);
        header.AddColumn(i, true, 60, 30, 200, title, i % 5 == 0 ? 0x0100 : uint16_t(i % 3));
    }
    Band band(&header);
    PlatformImage image(1600, 20);
    auto context = PlatformCGContext::ForImage(image, true);
    CPQuartzGraphicEnv env(context.get(), Rect{0, 0, 20, 1600}, true);
    const Rect f{0, 0, 20, 1600};
    for (auto _ : state) {
        header.CalculateColumns(1600);
        band.DrawContents(&env, f, f);
    }
}
BENCHMARK(BM_TitlesOf40Columns)->Unit(benchmark::kMillisecond);

}  // namespace
