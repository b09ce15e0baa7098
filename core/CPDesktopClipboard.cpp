#include "core/CPDesktopClipboard.h"

#include "platform/MacRoman.h"
#include "platform/wm/PlatformPasteboard.h"

#include <new>

namespace {

constexpr uint32_t kText = CPFourCC("TEXT");

}  // namespace

CPDesktopClipboard::CPDesktopClipboard() : mBoard(PlatformPasteboard::General()) {}

int16_t CPDesktopClipboard::Clear() {
    mBoard.ClearContents();
    return kNoErr;
}

int16_t CPDesktopClipboard::Put(uint32_t flavor, const void* data, uint32_t size) {
    if (!data && size) return kParamErr;
    try {
        std::string bytes(static_cast<const char*>(data), data ? size : 0);
        if (flavor != kText) {
            mBoard.SetData(PlatformPasteboard::PrivateType(flavor), std::move(bytes));
            return kNoErr;
        }
        // Every Mac Roman byte has a Unicode form, so the text always goes out.
        std::string text = PlatformMacRomanToUTF8(bytes);
        for (char& c : text)
            if (c == '\r') c = '\n';
        mBoard.SetString(text);
    } catch (const std::bad_alloc&) {
        return kMemFullErr;
    }
    return kNoErr;
}

bool CPDesktopClipboard::Has(uint32_t flavor) {
    return mBoard.Has(flavor == kText ? std::string(kPlatformTextType) : PlatformPasteboard::PrivateType(flavor));
}

bool CPDesktopClipboard::Get(uint32_t flavor, std::string& bytes) {
    if (flavor != kText) {
        auto data = mBoard.Data(PlatformPasteboard::PrivateType(flavor));
        if (!data) return false;
        bytes = std::move(*data);
        return true;
    }
    const auto text = mBoard.String();
    if (!text) return false;
    // Line ends of the desktop (LF, CRLF) become the program's CR.
    std::string lines;
    lines.reserve(text->size());
    for (size_t i = 0; i < text->size(); ++i) {
        if ((*text)[i] == '\r' && i + 1 < text->size() && (*text)[i + 1] == '\n') continue;
        lines += (*text)[i] == '\n' ? '\r' : (*text)[i];
    }
    std::string roman;
    PlatformUTF8ToMacRoman(lines, roman);  // what Mac Roman lacks is '?'
    bytes = std::move(roman);
    return true;
}
