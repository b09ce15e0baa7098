#include "platform/Clock.h"

#include <chrono>
#include <ctime>

namespace {

std::optional<uint32_t> sTestClock;
std::function<uint32_t()> sTickSource;

// Days from 1 January 1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

constexpr int64_t kDays1904 = DaysFromCivil(1904, 1, 1);

}  // namespace

uint32_t PlatformDateToSeconds(const PlatformDateTime& f) {
    // Month overflow carries into the year; day, hour, minute and second carry through the count.
    int64_t month0 = int64_t(f.month) - 1;
    int64_t year = f.year + (month0 >= 0 ? month0 / 12 : -((11 - month0) / 12));
    month0 -= (year - f.year) * 12;
    int64_t days = DaysFromCivil(year, month0 + 1, 1) - kDays1904 + (int64_t(f.day) - 1);
    int64_t secs = days * 86400 + int64_t(f.hour) * 3600 + int64_t(f.minute) * 60 + f.second;
    return uint32_t(uint64_t(secs));
}

void PlatformSecondsToDate(uint32_t seconds, PlatformDateTime& f) {
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    int64_t y, m, d;
    CivilFromDays(days + kDays1904, y, m, d);
    f.year = int16_t(y);
    f.month = int16_t(m);
    f.day = int16_t(d);
    f.hour = int16_t(rest / 3600);
    f.minute = int16_t(rest / 60 % 60);
    f.second = int16_t(rest % 60);
    // 1 January 1904 was a Friday (6).
    f.dayOfWeek = int16_t((days + 5) % 7 + 1);
}

uint32_t PlatformNow() {
    if (sTestClock) return *sTestClock;
    std::time_t now = std::time(nullptr);
    // Turning the clock into local time takes the time-zone lock; lists ask for today
    // once per line, so the answer is kept for the second it was worked out in.
    thread_local std::time_t keptAt = -1;
    thread_local uint32_t kept = 0;
    if (now == keptAt) return kept;
    std::tm local{};
    localtime_r(&now, &local);
    PlatformDateTime f{int16_t(local.tm_year + 1900), int16_t(local.tm_mon + 1), int16_t(local.tm_mday),
                       int16_t(local.tm_hour),        int16_t(local.tm_min),     int16_t(local.tm_sec), 0};
    kept = PlatformDateToSeconds(f);
    keptAt = now;
    return kept;
}

uint32_t PlatformTickCount() {
    if (sTickSource) return sTickSource();
    if (sTestClock) return uint32_t(uint64_t(*sTestClock) * 60);
    static const auto start = std::chrono::steady_clock::now();
    auto elapsed = std::chrono::steady_clock::now() - start;
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() * 60 / 1000);
}

void PlatformSetTickSource(std::function<uint32_t()> source) {
    sTickSource = std::move(source);
}

void PlatformSetTestClock(std::optional<uint32_t> seconds1904) {
    sTestClock = seconds1904;
}
