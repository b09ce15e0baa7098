// What has fallen due in an account when its operations list is first shown: one
// item of the list the user confirms. Kept in memory only, never stored.
#pragma once

#include "records/RecordConventions.h"

enum : uint8_t {
    kOpenEventOperation = 0, // scheduled or generated operation
    kOpenEventVirement = 1,  // transfer event left by another account
    kOpenEventTitres = 2,    // securities quotes update
};
enum : uint8_t {
    kOpenEventCreatePrevu = 0,
    kOpenEventCreateEngage = 1,
    kOpenEventCommitGenerated = 2,
    kOpenEventVirementCreate = 3,
    kOpenEventVirementUpdate = 4,
    kOpenEventVirementCommit = 5,
    kOpenEventVirementDelete = 6,
};

struct VUVOpenEvent {
    uint8_t kind = kOpenEventOperation;
    uint8_t action = 0;
    uint8_t repeat = 0; // a second or later occurrence of one schedule
    uint8_t drop = 0;   // refused in the dialog
    uint8_t keep = 0;   // postponed in the dialog
    uint32_t date = 0;
    Str255 libelle = {};
    OpStatus status = kOpPrevu;
    int32_t id = 0;  // the scheduled operation, generated record or transfer event
    int32_t key = 0; // transfer key
    Str255 text = {};
};
