#include "core/CocoaStrings.h"

#include "platform/MacRoman.h"

#include <algorithm>
#include <cstring>

namespace {

Handle NewHandleWith(const void* data, size_t size) {
    Handle h = PlatformNewHandle(size);
    if (h && size) std::memcpy(*h, data, size);
    return h;
}

std::string_view HandleBytes(Handle h) {
    if (!h || !*h) return {};
    return std::string_view(*h, PlatformGetHandleSize(h));
}

} // namespace

CocoaString stringWithPString(const unsigned char* s) {
    if (!s) return {};
    return PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(s + 1), s[0]));
}

unsigned char* stringToPString(const CocoaString& string, unsigned char* buffer) {
    std::string macRoman;
    if (!PlatformUTF8ToMacRoman(string, macRoman)) macRoman.clear();
    const size_t n = std::min<size_t>(macRoman.size(), 254);
    buffer[0] = static_cast<unsigned char>(n);
    std::memcpy(buffer + 1, macRoman.data(), n);
    return buffer;
}

CocoaString stringWithHandle(Handle h, CocoaStringEncoding encoding) {
    const std::string_view bytes = HandleBytes(h);
    if (encoding == kCocoaMacRomanStringEncoding) return PlatformMacRomanToUTF8(bytes);
    // Bytes that are not UTF-8 make no string.
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > bytes.size()) return {};
        uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; k < n; ++k) {
            const auto d = static_cast<unsigned char>(bytes[i + k]);
            if ((d & 0xC0) != 0x80) return {};
            cp = (cp << 6) | (d & 0x3F);
        }
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
        i += n;
    }
    return CocoaString(bytes);
}

Handle stringToHandleWithEncoding(const CocoaString& string, CocoaStringEncoding encoding) {
    if (encoding == kCocoaUTF8StringEncoding) return NewHandleWith(string.data(), string.size());
    std::string macRoman;
    PlatformUTF8ToMacRoman(string, macRoman); // lossy: '?' for what Mac Roman lacks
    return NewHandleWith(macRoman.data(), macRoman.size());
}

Handle stringToHandle(const CocoaString& string) {
    if (string.empty()) return nullptr;
    return stringToHandleWithEncoding(string, kCocoaMacRomanStringEncoding);
}

CocoaData dataWithHandle(Handle h) {
    const std::string_view bytes = HandleBytes(h);
    return CocoaData(bytes.begin(), bytes.end());
}

Handle dataToHandle(const CocoaData& data) {
    return NewHandleWith(data.data(), data.size());
}
