// The classic drawing calls over a 1000 × 1000 port picture: 10,000 to 100,000 lines
// (up to 60 pixels long, pens of 1 to 3), ovals and arcs (framed and painted, up to
// 24 pixels across) and labels. Goals at 100,000: lines under 150 ms, ovals under
// 300 ms (each pixel was once a flush of the picture), labels linear in their number.
#include "platform/gfx/PlatformImage.h"
#include "platform/gfx/PlatformQuickDraw.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

struct Port {
    Port() {
        port.bounds = port.clip = PlatformRect{0, 0, 1000, 1000};
        image = PlatformImage(1000, 1000);
        image.Fill(0xFFFFFFFF);
        PlatformAttachPortImage(&port, image);
        previous = PlatformGetPort();
        PlatformSetPort(&port);
    }
    ~Port() {
        PlatformSetPort(previous);
        PlatformDetachPortImage(&port);
    }
    PlatformGrafPort port;
    PlatformGrafPort* previous = nullptr;
    PlatformImage image;
};

void BM_Lines(benchmark::State& state) {
    Port port;
    std::mt19937 rng(1);
    auto pick = [&](int n) { return int16_t(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    for (auto _ : state)
        for (int64_t n = 0; n < state.range(0); ++n) {
            const int16_t h = pick(940), v = pick(940);
            PlatformPenSize(int16_t(1 + n % 3), int16_t(1 + n % 2));
            PlatformPenMode(n % 5 == 0 ? kPlatformPatXor : kPlatformPatCopy);
            PlatformMoveTo(h, v);
            PlatformLineTo(int16_t(h + pick(60)), int16_t(v + pick(60)));
        }
    PlatformPenNormal();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Lines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Ovals(benchmark::State& state) {
    Port port;
    std::mt19937 rng(2);
    auto pick = [&](int n) { return int16_t(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    for (auto _ : state)
        for (int64_t n = 0; n < state.range(0); ++n) {
            const int16_t h = pick(970), v = pick(970), size = int16_t(6 + pick(19));
            const PlatformRect r{v, h, int16_t(v + size), int16_t(h + size)};
            switch (n % 4) {
            case 0: PlatformFrameOval(r); break;
            case 1: PlatformPaintOval(r); break;
            case 2: PlatformPaintArc(r, 30, 120); break;
            default: PlatformFrameArc(r, 200, -90); break;
            }
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Ovals)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Labels(benchmark::State& state) {
    Port port;
    PlatformTextSize(10);
    std::mt19937 rng(3);
    auto pick = [&](int n) { return int16_t(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    for (auto _ : state)
        for (int64_t n = 0; n < state.range(0); ++n) {
            PlatformMoveTo(pick(900), int16_t(12 + pick(980)));
            PlatformDrawText("D\x8Ep\x99t " + std::to_string(n % 1000));
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Labels)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
