#include "platform/Collation.h"

#include "platform/MacRoman.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <cstring>
#include <memory>

namespace {

icu::Collator* FrenchCollator() {
    static std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale::getFrench(), status));
        if (U_FAILURE(status)) c.reset();
        return c;
    }();
    return collator.get();
}

int CompareBytes(const unsigned char* a, const unsigned char* b) {
    const int common = a[0] < b[0] ? a[0] : b[0];
    if (int r = std::memcmp(a + 1, b + 1, size_t(common))) return r < 0 ? -1 : 1;
    return (a[0] > b[0]) - (a[0] < b[0]);
}

} // namespace

int PlatformCompareText(const unsigned char* a, const unsigned char* b) {
    icu::Collator* collator = FrenchCollator();
    if (collator) {
        char16_t ua[255], ub[255];
        for (int i = 0; i < a[0]; ++i)
            ua[i] = char16_t(PlatformMacRomanToUnicode(a[i + 1]));
        for (int i = 0; i < b[0]; ++i)
            ub[i] = char16_t(PlatformMacRomanToUnicode(b[i + 1]));
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r = collator->compare(ua, a[0], ub, b[0], status);
        if (U_SUCCESS(status) && r != UCOL_EQUAL) return r == UCOL_LESS ? -1 : 1;
    }
    return CompareBytes(a, b);
}
