#include "records/VUVUserBackupPrefs.h"

#include "platform/Clock.h"

// ---------------------------------------------------------------------------
// VUVUserBackupPrefs

VUVUserBackupPrefs::VUVUserBackupPrefs() : nextDate(PlatformNow()) {}

void VUVUserBackupPrefs::ByteSwap() {
    nextDate = CPByteSwap(nextDate);
    delay = CPByteSwap(delay);
}

static void VUVUserBackupPrefsFields(VUVUserBackupPrefs& r, const CPRecordCoder& code) {
    r.nextDate = code.Date(r.nextDate);
}

KAMBRIO_RECORD_CODING(VUVUserBackupPrefs, VUVUserBackupPrefsFields)

// ---------------------------------------------------------------------------
// VUVUserSendSoldesPrefs

void VUVUserSendSoldesPrefs::ByteSwap() {
    emailNextDate = CPByteSwap(emailNextDate);
    emailDelay = CPByteSwap(emailDelay);
}

static void VUVUserSendSoldesPrefsFields(VUVUserSendSoldesPrefs& r, const CPRecordCoder& code) {
    code.Texts(r.email, r.emailSMTP, r.addressID, r.taskID, r.phoneID);
    r.emailNextDate = code.Date(r.emailNextDate);
}

KAMBRIO_RECORD_CODING(VUVUserSendSoldesPrefs, VUVUserSendSoldesPrefsFields)
