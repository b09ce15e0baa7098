// One channel of the multi-station synchronisation: the remote station it exchanges
// with and how. Kept in memory only (its stored form is the synchronisation setup
// file), so it has no byte layout and no conversions.
#pragma once

#include "platform/Files.h"
#include "records/RecordConventions.h"

#include <type_traits>

struct VUVProSynchroChannelInfos {
    // The shared folder's file reference from its full path; false when the path
    // names nothing that exists.
    bool GetByFileFolder(FSSpec* folder) const;

    int32_t numero = 0;  // the remote station's number
    Str255 nom = {};     // the remote station's name
    Boolean lecture = 0; // only receive from that station
    int32_t methode = 0; // 0 not set, 1 shared folder, 2 mail
    Str255 dossier = {}; // full path of the shared folder (method 1)
};

// The setup's channels are kept in persistent arrays, which copy items as bytes.
static_assert(std::is_trivially_copyable_v<VUVProSynchroChannelInfos>);
