#include "platform/kit/PlatformIndexSet.h"

#include <algorithm>

PlatformIndexSet PlatformIndexSet::Range(int first, int count) {
    PlatformIndexSet s;
    s.AddRange(first, count);
    return s;
}

int64_t PlatformIndexSet::Count() const {
    int64_t n = 0;
    for (const Run& r : fRuns) n += r.end - r.first;
    return n;
}

bool PlatformIndexSet::Contains(int index) const {
    // The first run that ends after index.
    auto it = std::upper_bound(fRuns.begin(), fRuns.end(), index, [](int i, const Run& r) { return i < r.end; });
    return it != fRuns.end() && it->first <= index;
}

int PlatformIndexSet::After(int index) const {
    auto it = std::upper_bound(fRuns.begin(), fRuns.end(), index + 1, [](int i, const Run& r) { return i < r.end; });
    if (it == fRuns.end()) return -1;
    return std::max(it->first, index + 1);
}

void PlatformIndexSet::AddRange(int first, int count) {
    if (count <= 0) return;
    if (first < 0) {
        count += first;
        first = 0;
        if (count <= 0) return;
    }
    Run run{first, int(std::min<int64_t>(int64_t(first) + count, INT32_MAX))};
    // Merge with every run that touches or overlaps the new one.
    auto lo = std::lower_bound(fRuns.begin(), fRuns.end(), run.first, [](const Run& r, int i) { return r.end < i; });
    auto hi = lo;
    while (hi != fRuns.end() && hi->first <= run.end) {
        run.first = std::min(run.first, hi->first);
        run.end = std::max(run.end, hi->end);
        ++hi;
    }
    lo = fRuns.erase(lo, hi);
    fRuns.insert(lo, run);
}

void PlatformIndexSet::RemoveRange(int first, int count) {
    if (count <= 0) return;
    const int end = int(std::min<int64_t>(int64_t(first) + count, INT32_MAX));
    std::vector<Run> out;
    out.reserve(fRuns.size() + 1);
    for (const Run& r : fRuns) {
        if (r.end <= first || r.first >= end) {
            out.push_back(r);
            continue;
        }
        if (r.first < first) out.push_back({r.first, first});
        if (r.end > end) out.push_back({end, r.end});
    }
    fRuns = std::move(out);
}

void PlatformIndexSet::Truncate(int limit) {
    if (limit <= 0) {
        fRuns.clear();
        return;
    }
    RemoveRange(limit, INT32_MAX - limit);
}

std::vector<int> PlatformIndexSet::ToVector() const {
    std::vector<int> v;
    for (const Run& r : fRuns)
        for (int i = r.first; i < r.end; ++i) v.push_back(i);
    return v;
}

std::string PlatformIndexSet::ToString() const {
    std::string s;
    for (const Run& r : fRuns) {
        if (!s.empty()) s += ',';
        s += std::to_string(r.first);
        if (r.end - r.first > 1) s += '-' + std::to_string(r.end - 1);
    }
    return s;
}
