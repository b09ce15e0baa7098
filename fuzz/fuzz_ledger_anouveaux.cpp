// The opening-balances file a user prepares for a trial balance: whatever it holds,
// every record read keeps its number within 14 characters, finite amounts, and each
// account once.
#include "accounting/VUVUserLedgers.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<VUVANouveauRecord> records = VUVReadANouveaux(data, size);
    std::set<std::string> seen;
    for (const VUVANouveauRecord& r : records) {
        if (r.compte.numero[0] > 14) abort();
        if (!std::isfinite(r.debit) || !std::isfinite(r.credit)) abort();
        if (!seen.insert(std::string(reinterpret_cast<const char*>(r.compte.numero + 1), r.compte.numero[0])).second)
            abort();
    }
    return 0;
}
