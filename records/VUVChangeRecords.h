// What the copies of a document share: rewriting every record of a set in place, and
// copying record sets with their orders.
#pragma once

#include "core/CPResourceSet.h"

#include <functional>
#include <initializer_list>

// Rewrites every record of a set in place: change() gets each record and answers
// whether it changed, and only changed records are written back.
template <class T, class F> void VUVChangeEachRecord(CPResourceSet* set, F change) {
    if (!set) return;
    const short count = set->GetResourcesCount();
    for (short n = 1; n <= count && n > 0; ++n) {
        const short id = set->GetNthResource(n, false);
        if (id == 0) continue;
        T record;
        set->GetResource(id, &record, sizeof(T));
        if (change(record)) set->SetResource(id, &record, sizeof(T));
    }
}

// One set of a copy: its records go from `from` to `to`; an ordered set's order travels
// through the documents' index sets.
struct VUVCopiedSet {
    CPResourceSet* from;
    CPResourceSet* to;
    bool ordered;
};

// Copies every set present on both sides (advance() after each), then the orders:
// the source's ordered sets save their orders, the index set is copied and the
// target's ordered sets read theirs back.
inline void VUVCopySets(std::initializer_list<VUVCopiedSet> sets, CPResourceSet* fromIndexes,
                        CPResourceSet* toIndexes, const std::function<void()>& advance = {}) {
    for (const VUVCopiedSet& set : sets) {
        if (set.from && set.to) set.from->CopyResources(*set.to);
        if (advance) advance();
    }
    for (const VUVCopiedSet& set : sets)
        if (set.ordered && set.from) set.from->SaveIndex();
    if (fromIndexes && toIndexes) fromIndexes->CopyResources(*toIndexes);
    if (advance) advance();
    for (const VUVCopiedSet& set : sets)
        if (set.ordered && set.to) set.to->LoadIndex();
}
