// What the account's tables ask of the group document: colours and the settings of
// the entry dialogs. The group implements it beside VUVUserPreferencesServices; the
// tables reach it through the open group, gUserPrefs.
#pragma once

#include "records/VUVUserPreferencesServices.h"
#include "platform/GrafPort.h"

class VUVUserServices {
public:
    virtual ~VUVUserServices() = default;

    // ---- colours and entry dialogs of the account's tables
    // The colour of the group's colour table for the index; name (may be null) gets its name.
    virtual void GetColor(short index, PlatformRGBColor& colour, unsigned char* name) = 0;
    // Number of decimals of amounts, and whether amounts show a thousands separator.
    virtual short GetDecimals() = 0;
    virtual bool GetThousands() = 0;
    // The saved position of the entry dialogs; the dialogs write it back there.
    virtual PlatformPoint* GetEnumerationPos() = 0;
    // ---- end
};

// These services of the open group, read at each call; null while no group is open.
inline VUVUserServices* VUVGetUserServices() {
    return dynamic_cast<VUVUserServices*>(gUserPrefs);
}
