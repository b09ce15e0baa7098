// The outside quotes application, through which prices of securities could come by
// inter-application messages. No such application exists on this system: it is never
// present and no quote is ever answered.
#pragma once

#include "core/CPString.h"

#include <cstdint>

struct VUVQuotaviaValeur {
    VUVQuotaviaValeur(const unsigned char* code, const unsigned char* name);
    Str255 code = {};
    Str255 name = {};
};

// A quote of one date: five values (the fourth is the closing price), all 0 when made.
struct VUVQuotaviaCotation {
    uint32_t date = 0;
    double values[5] = {};
};

bool VUVQuotaviaIsPresent();
bool VUVQuotaviaGetCotation(const VUVQuotaviaValeur& valeur, unsigned long date, bool flag,
                            VUVQuotaviaCotation* cotation);
