// Pasteboards: the desktop's clipboard (General) and named ones (drags). Each holds one
// set of typed data at a time; text travels as UTF-8 under kPlatformTextType, the
// program's own flavours under a private type made from their four-char code. The
// change count moves with every new content, so readers can tell a fresh one.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kPlatformTextType = "text/plain;charset=utf-8";

class PlatformPasteboard {
public:
    static PlatformPasteboard& General();
    // A pasteboard of that name, made on first use (drag sessions).
    static PlatformPasteboard& Named(const std::string& name);
    // The private type of a four-char flavour: "application/x-kambrio-" and its
    // characters, hex-escaped when they are not plain letters or digits.
    static std::string PrivateType(uint32_t flavor);

    // Empties the pasteboard for new content; answers the new change count.
    int ClearContents();
    int ChangeCount() const { return fChangeCount; }
    // Adds one type to the content (replacing data of the same type).
    void SetData(const std::string& type, std::string bytes);
    // Text must be UTF-8: false (nothing put) otherwise.
    bool SetString(const std::string& utf8);
    std::optional<std::string> Data(const std::string& type) const;
    std::optional<std::string> String() const { return Data(kPlatformTextType); }
    bool Has(const std::string& type) const { return fData.count(type) != 0; }
    std::vector<std::string> Types() const;

private:
    PlatformPasteboard() = default;
    std::map<std::string, std::string> fData;
    int fChangeCount = 0;
};
