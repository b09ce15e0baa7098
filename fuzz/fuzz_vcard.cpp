// vCard text from outside (the address-book folder, other programs' cards): every
// card read is written and read again to the same properties.
#include "platform/VCard.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int skipped = 0;
    for (const PlatformVCard& card : PlatformReadVCards(text, &skipped)) {
        for (const PlatformVCardProperty& p : card.properties) {
            (void)p.Text();
            (void)p.Components();
            (void)p.Types();
        }
        const std::vector<PlatformVCard> again = PlatformReadVCards(PlatformWriteVCard(card));
        if (again.size() != 1) abort();
        // VERSION may be added; every property read comes back with its value.
        size_t i = 0;
        for (const PlatformVCardProperty& p : again[0].properties) {
            if (i < card.properties.size() && p.name == card.properties[i].name) {
                if (p.Text() != card.properties[i].Text()) abort();
                ++i;
            }
        }
        if (i != card.properties.size()) abort();
    }
    return 0;
}
