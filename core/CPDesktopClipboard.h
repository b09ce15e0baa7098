// The clipboard of the desktop behind CPClipboard: text ('TEXT', Mac Roman with CR line
// ends in the program) goes out as UTF-8 with LF line ends, so other applications read
// it; every other flavour goes under the program's private type, bytes as they are.
// The in-process clipboard stays the default (tests); the program installs this one.
#pragma once

#include "core/CPClipboard.h"

class PlatformPasteboard;

class CPDesktopClipboard : public CPClipboard {
public:
    CPDesktopClipboard();  // the general pasteboard
    explicit CPDesktopClipboard(PlatformPasteboard& board) : mBoard(board) {}

    int16_t Clear() override;
    int16_t Put(uint32_t flavor, const void* data, uint32_t size) override;
    bool Has(uint32_t flavor) override;
    // Text from other applications: characters Mac Roman lacks become '?'.
    bool Get(uint32_t flavor, std::string& bytes) override;

private:
    PlatformPasteboard& mBoard;
};
