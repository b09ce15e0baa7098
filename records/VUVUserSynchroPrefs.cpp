#include "records/VUVUserSynchroPrefs.h"

namespace {

constexpr char kPimbrelDefaultSite[] = "https://www.pimbrel.fr/";

} // namespace

// ---------------------------------------------------------------------------
// VUVUserSynchroPrefs

void VUVUserSynchroPrefs::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(networkKey, sizeof(networkKey), encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void VUVUserSynchroPrefs::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    CPRecordDecodeText(networkKey, sizeof(networkKey), encoding);
}

// ---------------------------------------------------------------------------
// VUVUserSiteMarchandPrefs

VUVUserSiteMarchandPrefs::VUVUserSiteMarchandPrefs() {
    CPRecordSetText(pimbrelWebSite, sizeof(pimbrelWebSite), kPimbrelDefaultSite);
}

void VUVUserSiteMarchandPrefs::ByteSwap() {
    pimbrelIndex = CPByteSwap(pimbrelIndex);
    pimbrelComptePaypal = CPByteSwap(pimbrelComptePaypal);
    pimbrelCompteOgone = CPByteSwap(pimbrelCompteOgone);
}

void VUVUserSiteMarchandPrefs::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(pimbrelWebSite, sizeof(pimbrelWebSite), encoding);
    CPRecordEncodeText(pimbrelKey, sizeof(pimbrelKey), encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void VUVUserSiteMarchandPrefs::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    CPRecordDecodeText(pimbrelWebSite, sizeof(pimbrelWebSite), encoding);
    CPRecordDecodeText(pimbrelKey, sizeof(pimbrelKey), encoding);
}

// ---------------------------------------------------------------------------
// KMBM6boutiquePrefs

void KMBM6boutiquePrefs::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(login, sizeof(login), encoding);
    CPRecordEncodeText(password, sizeof(password), encoding);
    CPRecordEncodeText(folderName, sizeof(folderName), encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void KMBM6boutiquePrefs::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    CPRecordDecodeText(login, sizeof(login), encoding);
    CPRecordDecodeText(password, sizeof(password), encoding);
    CPRecordDecodeText(folderName, sizeof(folderName), encoding);
}
