// A set of non-negative indexes kept as sorted, disjoint runs, so that selecting every
// row of a long list costs one run rather than one entry per row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PlatformIndexSet {
public:
    PlatformIndexSet() = default;
    static PlatformIndexSet Range(int first, int count);

    bool Empty() const { return fRuns.empty(); }
    int64_t Count() const;
    bool Contains(int index) const;
    // -1 when empty.
    int First() const { return fRuns.empty() ? -1 : fRuns.front().first; }
    int Last() const { return fRuns.empty() ? -1 : fRuns.back().end - 1; }
    // The first index after index, or -1.
    int After(int index) const;

    void Add(int index) { AddRange(index, 1); }
    void AddRange(int first, int count);
    void Remove(int index) { RemoveRange(index, 1); }
    void RemoveRange(int first, int count);
    // Keeps only the indexes below limit.
    void Truncate(int limit);
    void Clear() { fRuns.clear(); }

    std::vector<int> ToVector() const;
    // "1,3-5": empty text for an empty set.
    std::string ToString() const;

    bool operator==(const PlatformIndexSet&) const = default;

private:
    struct Run {
        int first;
        int end;  // exclusive
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> fRuns;
};
