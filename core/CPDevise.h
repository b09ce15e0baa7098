// Currencies as the core knows them: the legacy currencies of the euro zone and
// their fixed rates.
#pragma once

#include "platform/PlatformTypes.h"

constexpr uint32_t kCPDeviseEuro = CPFourCC("EUR ");

// true for a legacy currency of the euro zone, with the fixed number of its units
// for one euro; false for any other code, the rate then left unchanged.
bool CPIsDeviseZoneEuro(uint32_t code, double* rate);
