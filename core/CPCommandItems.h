// The menu items that carry commands, as the menu bar the user interface keeps: the
// names CPCommandHandler sets and reads. The user interface installs them at start-up
// (gCoreHooks.commandItems, core/CPCoreHooks.h); without them no item carries a command.
#pragma once

#include <cstdint>

class CPCommandItems {
public:
    virtual ~CPCommandItems() = default;
    // false when no item carries the command.
    virtual bool SetCommandName(uint32_t command, const unsigned char* text) = 0;
    virtual bool GetCommandName(uint32_t command, unsigned char* text) = 0;
};
