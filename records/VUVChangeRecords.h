// Rewrites every record of a set in place: change() gets each record and answers
// whether it changed, and only changed records are written back.
#pragma once

#include "core/CPResourceSet.h"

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
