#include "records/VUVUserBackupPrefs.h"

#include "platform/Clock.h"

// ---------------------------------------------------------------------------
// VUVUserBackupPrefs

VUVUserBackupPrefs::VUVUserBackupPrefs() : nextDate(PlatformNow()) {}

void VUVUserBackupPrefs::ByteSwap() {
    nextDate = CPByteSwap(nextDate);
    delay = CPByteSwap(delay);
}

void VUVUserBackupPrefs::Encode(const CPDataEncoding& encoding) {
    nextDate = CPEncodeDate(nextDate, encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void VUVUserBackupPrefs::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    nextDate = CPDecodeDate(nextDate, encoding);
}

// ---------------------------------------------------------------------------
// VUVUserSendSoldesPrefs

void VUVUserSendSoldesPrefs::ByteSwap() {
    emailNextDate = CPByteSwap(emailNextDate);
    emailDelay = CPByteSwap(emailDelay);
}

void VUVUserSendSoldesPrefs::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(email, sizeof(email), encoding);
    CPRecordEncodeText(emailSMTP, sizeof(emailSMTP), encoding);
    CPRecordEncodeText(addressID, sizeof(addressID), encoding);
    CPRecordEncodeText(taskID, sizeof(taskID), encoding);
    CPRecordEncodeText(phoneID, sizeof(phoneID), encoding);
    emailNextDate = CPEncodeDate(emailNextDate, encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void VUVUserSendSoldesPrefs::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    CPRecordDecodeText(email, sizeof(email), encoding);
    CPRecordDecodeText(emailSMTP, sizeof(emailSMTP), encoding);
    CPRecordDecodeText(addressID, sizeof(addressID), encoding);
    CPRecordDecodeText(taskID, sizeof(taskID), encoding);
    CPRecordDecodeText(phoneID, sizeof(phoneID), encoding);
    emailNextDate = CPDecodeDate(emailNextDate, encoding);
}
