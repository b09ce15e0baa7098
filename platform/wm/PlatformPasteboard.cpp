#include "platform/wm/PlatformPasteboard.h"

#include <memory>

namespace {

bool IsUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const uint8_t c = uint8_t(s[i]);
        size_t n;  // continuation bytes
        uint32_t cp;
        if (c < 0x80) {
            n = 0, cp = c;
        } else if (c >= 0xC2 && c < 0xE0) {
            n = 1, cp = c & 0x1F;
        } else if (c >= 0xE0 && c < 0xF0) {
            n = 2, cp = c & 0x0F;
        } else if (c >= 0xF0 && c < 0xF5) {
            n = 3, cp = c & 0x07;
        } else {
            return false;
        }
        if (i + n >= s.size()) return false;  // cut short
        for (size_t k = 1; k <= n; ++k) {
            const uint8_t cc = uint8_t(s[i + k]);
            if ((cc >> 6) != 2) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point.
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

}  // namespace

PlatformPasteboard& PlatformPasteboard::General() { return Named("general"); }

PlatformPasteboard& PlatformPasteboard::Named(const std::string& name) {
    static std::map<std::string, std::unique_ptr<PlatformPasteboard>> boards;
    auto& board = boards[name];
    if (!board) board.reset(new PlatformPasteboard);
    return *board;
}

std::string PlatformPasteboard::PrivateType(uint32_t flavor) {
    static const char* const kHex = "0123456789abcdef";
    std::string type = "application/x-kambrio-";
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((flavor >> shift) & 0xFF);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            type += c;
        } else {
            type += '%';
            type += kHex[(uint8_t(c) >> 4) & 0xF];
            type += kHex[uint8_t(c) & 0xF];
        }
    }
    return type;
}

int PlatformPasteboard::ClearContents() {
    fData.clear();
    ++fChangeCount;
    Publish();
    return fChangeCount;
}

void PlatformPasteboard::SetData(const std::string& type, std::string bytes) {
    fData[type] = std::move(bytes);
    Publish();
}

void PlatformPasteboard::Publish() {
    if (fBridge) fBridge->Published(fData);
}

void PlatformPasteboard::Refresh() const {
    // The bridge may read the desktop's clipboard through our own calls: once at a time.
    if (!fBridge || fRefreshing) return;
    fRefreshing = true;
    fBridge->Refresh(const_cast<PlatformPasteboard&>(*this));
    fRefreshing = false;
}

void PlatformPasteboard::TakeDesktopContent(std::map<std::string, std::string> content) {
    fData = std::move(content);
    ++fChangeCount;
}

int PlatformPasteboard::ChangeCount() const {
    Refresh();
    return fChangeCount;
}

bool PlatformPasteboard::Has(const std::string& type) const {
    Refresh();
    return fData.count(type) != 0;
}

bool PlatformPasteboard::SetString(const std::string& utf8) {
    if (!IsUtf8(utf8)) return false;
    SetData(kPlatformTextType, utf8);
    return true;
}

std::optional<std::string> PlatformPasteboard::Data(const std::string& type) const {
    Refresh();
    const auto it = fData.find(type);
    if (it == fData.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> PlatformPasteboard::Types() const {
    Refresh();
    std::vector<std::string> types;
    for (const auto& [type, bytes] : fData) types.push_back(type);
    return types;
}
