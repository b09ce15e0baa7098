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

class PlatformPasteboard;

// Where a pasteboard meets the desktop's clipboard (the desktop presenter installs one
// on the general pasteboard): told of each new content, and asked before each read to
// bring in what another program copied since.
class PlatformClipboardBridge {
public:
    virtual ~PlatformClipboardBridge() = default;
    virtual void Published(const std::map<std::string, std::string>& content) = 0;
    virtual void Refresh(PlatformPasteboard& pasteboard) = 0;
};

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
    int ChangeCount() const;
    // Adds one type to the content (replacing data of the same type).
    void SetData(const std::string& type, std::string bytes);
    // Text must be UTF-8: false (nothing put) otherwise.
    bool SetString(const std::string& utf8);
    std::optional<std::string> Data(const std::string& type) const;
    std::optional<std::string> String() const { return Data(kPlatformTextType); }
    bool Has(const std::string& type) const;
    std::vector<std::string> Types() const;

    // Null removes it.
    void SetClipboardBridge(PlatformClipboardBridge* bridge) { fBridge = bridge; }
    // From the bridge: what another program copied becomes the content (not told back).
    void TakeDesktopContent(std::map<std::string, std::string> content);

private:
    PlatformPasteboard() = default;
    void Refresh() const;
    void Publish();
    std::map<std::string, std::string> fData;
    int fChangeCount = 0;
    PlatformClipboardBridge* fBridge = nullptr;
    mutable bool fRefreshing = false;
};
