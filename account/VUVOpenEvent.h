// What has fallen due in an account when its operations list is first shown: one
// item of the list the user confirms. Kept in memory only, never stored.
#pragma once

#include "records/RecordConventions.h"

// What an event is about.
using OpenEventKind = uint8_t;
enum : OpenEventKind {
    kOpenEventOperation = 0, // scheduled or generated operation
    kOpenEventVirement = 1,  // transfer event left by another account
    kOpenEventTitres = 2,    // securities quotes update
};
// What carrying it out does.
using OpenEventAction = uint8_t;
enum : OpenEventAction {
    kOpenEventCreatePrevu = 0,
    kOpenEventCreateEngage = 1,
    kOpenEventCommitGenerated = 2,
    kOpenEventVirementCreate = 3,
    kOpenEventVirementUpdate = 4,
    kOpenEventVirementCommit = 5,
    kOpenEventVirementDelete = 6,
};

// Carried out unless skip or postpone is set.
struct VUVOpenEvent {
    VUVOpenEvent() = default;
    VUVOpenEvent(OpenEventKind k, OpenEventAction a) : kind(k), action(a) {}

    OpenEventKind kind = kOpenEventOperation;
    OpenEventAction action = kOpenEventCreatePrevu;
    uint8_t followUp = 0; // a second or later occurrence of one schedule
    uint8_t skip = 0;     // refused in the dialog
    uint8_t postpone = 0; // left for a later opening in the dialog
    uint32_t date = 0;
    Str255 libelle = {};
    OpStatus status = kOpPrevu;
    int32_t sourceID = 0; // the scheduled operation, generated record or transfer event
    int32_t key = 0;      // transfer key
    Str255 text = {};
};
