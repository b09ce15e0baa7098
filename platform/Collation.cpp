#include "platform/Collation.h"

#include "platform/MacRoman.h"
#include "platform/System.h"

#include <unicode/ucol.h>

#include <cstring>
#include <dlfcn.h>
#include <string>

namespace {

// ICU's collators are loaded on the first comparison: their library is large and
// much work never sorts a name.
#define KAMBRIO_ICU_NAME2(name) #name
#define KAMBRIO_ICU_NAME(name) KAMBRIO_ICU_NAME2(name) // the versioned name ICU exports

struct Collator {
    UCollator* collator = nullptr;
    decltype(&::ucol_strcoll) strcoll = nullptr;
    decltype(&::ucol_getSortKey) sortKey = nullptr;
};

Collator OpenFrench() {
    Collator result;
    void* library = dlopen(KAMBRIO_ICU_I18N_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        std::string message = "collation: ";
        message += why ? why : KAMBRIO_ICU_I18N_LIBRARY;
        PlatformLog(message);
        return result;
    }
    auto open = reinterpret_cast<decltype(&::ucol_open)>(dlsym(library, KAMBRIO_ICU_NAME(ucol_open)));
    auto strcoll = reinterpret_cast<decltype(&::ucol_strcoll)>(dlsym(library, KAMBRIO_ICU_NAME(ucol_strcoll)));
    auto sortKey = reinterpret_cast<decltype(&::ucol_getSortKey)>(dlsym(library, KAMBRIO_ICU_NAME(ucol_getSortKey)));
    if (!open || !strcoll || !sortKey) {
        PlatformLog("collation: " KAMBRIO_ICU_I18N_LIBRARY " is incomplete");
        return result;
    }
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = open("fr", &status);
    if (U_FAILURE(status) || !collator) return result;
    // Kept, with its library, for the life of the process.
    result.collator = collator;
    result.strcoll = strcoll;
    result.sortKey = sortKey;
    return result;
}

const Collator& FrenchCollator() {
    static const Collator collator = OpenFrench();
    return collator;
}

void ToUnicode(const unsigned char* s, UChar* out) {
    for (int i = 0; i < s[0]; ++i) out[i] = UChar(PlatformMacRomanToUnicode(s[i + 1]));
}

int CompareBytes(const unsigned char* a, const unsigned char* b) {
    const int common = a[0] < b[0] ? a[0] : b[0];
    if (int r = std::memcmp(a + 1, b + 1, size_t(common))) return r < 0 ? -1 : 1;
    return (a[0] > b[0]) - (a[0] < b[0]);
}

} // namespace

int PlatformCompareText(const unsigned char* a, const unsigned char* b) {
    const Collator& french = FrenchCollator();
    if (french.collator) {
        UChar ua[255], ub[255];
        ToUnicode(a, ua);
        ToUnicode(b, ub);
        const UCollationResult r = french.strcoll(french.collator, ua, a[0], ub, b[0]);
        if (r != UCOL_EQUAL) return r == UCOL_LESS ? -1 : 1;
    }
    return CompareBytes(a, b);
}

std::string PlatformCollationKey(const unsigned char* text) {
    std::string key;
    const Collator& french = FrenchCollator();
    if (french.collator) {
        UChar u[255];
        ToUnicode(text, u);
        std::string buffer(1024, '\0');
        int32_t size = french.sortKey(french.collator, u, text[0], reinterpret_cast<uint8_t*>(buffer.data()),
                                      int32_t(buffer.size()));
        if (size > int32_t(buffer.size())) {
            buffer.resize(size_t(size));
            size = french.sortKey(french.collator, u, text[0], reinterpret_cast<uint8_t*>(buffer.data()), size);
        }
        // The key ends with its only zero byte: the bytes follow it, for names that
        // collate equal.
        if (size > 0 && size <= int32_t(buffer.size())) key.assign(buffer.data(), size_t(size));
    }
    key.append(reinterpret_cast<const char*>(text + 1), text[0]);
    return key;
}
