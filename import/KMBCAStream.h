// A bank's statement export: a nine-line header (account number, previous balance,
// current balance, column titles) and a line passed over, then one ';' line per
// operation: date; value date; label; amount; currency. Text taken byte for byte.
#pragma once

#include "core/CPString.h"
#include "import/KMBDialectFields.h"

#include <cstdint>

class CPTabCrStream;

struct CAHeader {
    Str255 numero = {};
    double solde = 0;
};

struct CAEcriture {
    uint32_t date = 0;
    Str255 libelle = {};
    double montant = 0;
    uint32_t devise = 0;
};

class KMBCAStream {
public:
    explicit KMBCAStream(CPTabCrStream* stream);
    // Never throws; leaves the stream at its start.
    static bool IsCAStream(CPTabCrStream& stream);
    // false when the header does not match; an unreadable balance throws.
    bool GetHeader(CAHeader* header);
    // false at the end of the data or at a line of fewer than five columns; an
    // unreadable date or amount throws.
    bool GetEcriture(CAEcriture* ecriture);

private:
    KMBDialectFields mFields;
};
