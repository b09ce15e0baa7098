#include "core/CPDevise.h"

namespace {

struct FixedRate {
    uint32_t code;
    double rate;
};

constexpr FixedRate kEuroRates[] = {
    {CPFourCC("FRF "), 6.55957},  {CPFourCC("BEF "), 40.3399},  {CPFourCC("LUF "), 40.3399},
    {CPFourCC("DEM "), 1.95583},  {CPFourCC("GRD "), 340.75},   {CPFourCC("ESP "), 166.386},
    {CPFourCC("IEP "), 0.787564}, {CPFourCC("ITL "), 1936.27},  {CPFourCC("NLG "), 2.20371},
    {CPFourCC("ATS "), 13.7603},  {CPFourCC("PTE "), 200.482},  {CPFourCC("FIM "), 5.94573},
};

} // namespace

bool CPIsDeviseZoneEuro(uint32_t code, double* rate) {
    for (const FixedRate& entry : kEuroRates) {
        if (entry.code != code) continue;
        if (rate) *rate = entry.rate;
        return true;
    }
    return false;
}
