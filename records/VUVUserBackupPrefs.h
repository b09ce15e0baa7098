// The group's own settings records: its address, backups, the sending of its
// balances and its schedule calendar.
#pragma once

#include "records/RecordConventions.h"
#include "records/UserCompte.h"

using VUVSendSoldesMethod = uint8_t;

#pragma pack(push, 2)

// The user's own address and company numbers: fourteen texts, all empty at first.
struct VUVUserAddressPrefs : VUVUserAddress {
    VUVUserAddressPrefs() = default;
};
static_assert(sizeof(VUVUserAddressPrefs) == 406);

// Automatic backup.
struct VUVUserBackupPrefs {
    VUVUserBackupPrefs();

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    Boolean enabled = 0;
    uint8_t pad1 = 0;
    CPDate nextDate = 0; // date of the next backup; now when constructed
    uint32_t delay = 7;  // days between backups
};
static_assert(sizeof(VUVUserBackupPrefs) == 10);
static_assert(offsetof(VUVUserBackupPrefs, enabled) == 0);
static_assert(offsetof(VUVUserBackupPrefs, nextDate) == 2);
static_assert(offsetof(VUVUserBackupPrefs, delay) == 6);

// Sending the balances.
struct VUVUserSendSoldesPrefs {
    VUVUserSendSoldesPrefs() = default;

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    VUVSendSoldesMethod sendMethod = 4;
    uint8_t pad1 = 0;
    Str255 email = {};     // address to send to
    Str255 emailSMTP = {}; // mail server
    Boolean emailAuto = 0;
    uint8_t pad2 = 0;
    CPDate emailNextDate = 0;
    int16_t emailDelay = 8; // days between sendings
    Str255 addressID = {};  // address-book entry to update
    Boolean addressUpdateAuto = 0;
    uint8_t pad3 = 0;
    Str255 taskID = {}; // calendar task to update
    Boolean taskUpdateAuto = 0;
    // Phone key and its automatic flag; their meaning is the sending module's.
    Str255 phoneID = {};
    Boolean phoneUpdateAuto = 0;
};
static_assert(sizeof(VUVUserSendSoldesPrefs) == 1294);
static_assert(offsetof(VUVUserSendSoldesPrefs, sendMethod) == 0);
static_assert(offsetof(VUVUserSendSoldesPrefs, email) == 2);
static_assert(offsetof(VUVUserSendSoldesPrefs, emailSMTP) == 258);
static_assert(offsetof(VUVUserSendSoldesPrefs, emailAuto) == 514);
static_assert(offsetof(VUVUserSendSoldesPrefs, emailNextDate) == 516);
static_assert(offsetof(VUVUserSendSoldesPrefs, emailDelay) == 520);
static_assert(offsetof(VUVUserSendSoldesPrefs, addressID) == 522);
static_assert(offsetof(VUVUserSendSoldesPrefs, addressUpdateAuto) == 778);
static_assert(offsetof(VUVUserSendSoldesPrefs, taskID) == 780);
static_assert(offsetof(VUVUserSendSoldesPrefs, taskUpdateAuto) == 1036);
static_assert(offsetof(VUVUserSendSoldesPrefs, phoneID) == 1037);
static_assert(offsetof(VUVUserSendSoldesPrefs, phoneUpdateAuto) == 1293);

// The schedule calendar: no numbers, nothing to convert.
struct VUVUserEcheancierPrefs {
    VUVUserEcheancierPrefs() = default;

    void ByteSwap() {}
    void Encode(const CPDataEncoding&) {}
    void Decode(const CPDataEncoding&) {}

    Boolean synchronize = 0; // keep the system calendar in step
    uint8_t pad1 = 0;
};
static_assert(sizeof(VUVUserEcheancierPrefs) == 2);
static_assert(offsetof(VUVUserEcheancierPrefs, synchronize) == 0);

// A settings record without fields, stored as two bytes.
struct VUVUserPlanPrefs {
    VUVUserPlanPrefs() = default;

    void ByteSwap() {}
    void Encode(const CPDataEncoding&) {}
    void Decode(const CPDataEncoding&) {}

    uint8_t pad1[2] = {};
};
static_assert(sizeof(VUVUserPlanPrefs) == 2);

#pragma pack(pop)
