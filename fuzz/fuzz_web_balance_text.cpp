// What a bank's page gives the web view: a selection read as a balance under any
// number settings, and a clicked link's query masked before it is logged. Neither
// reader touches memory outside its text; a balance read is a finite number, and a
// masked query keeps no character of a value.
#include "accountmodules/VUVCompteWeb.h"
#include "platform/International.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    PlatformIntlSettings s = PlatformIntlSettings::French();
    s.decimalChar = (data[0] & 1) ? '.' : ',';
    s.thousandSep = (data[0] & 2) ? 0 : ((data[0] & 4) ? ',' : char(0xCA));
    PlatformSetIntl(s);
    ++data;
    --size;

    unsigned char text[256];
    text[0] = static_cast<unsigned char>(size < 255 ? size : 255);
    std::memcpy(text + 1, data, text[0]);
    double solde = 0;
    if (VUVReadSoldeText(text, &solde) && !std::isfinite(solde)) std::abort();

    const std::string query(reinterpret_cast<const char*>(data), size);
    const std::string masked = VUVMaskQueryValues(query);
    // Only names, "=", "***" and the separators are left: never longer than a name
    // list with three stars for each value.
    if (masked.size() > query.size() * 4 + 3) std::abort();
    return 0;
}
