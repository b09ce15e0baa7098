#include "records/VUVUserSynchroPrefs.h"

namespace {

constexpr char kPimbrelDefaultSite[] = "https://www.pimbrel.fr/";

} // namespace

// ---------------------------------------------------------------------------
// VUVUserSynchroPrefs

static void VUVUserSynchroPrefsFields(VUVUserSynchroPrefs& r, const CPRecordCoder& code) {
    code.Texts(r.networkKey);
}

KAMBRIO_RECORD_CODING(VUVUserSynchroPrefs, VUVUserSynchroPrefsFields)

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

static void VUVUserSiteMarchandPrefsFields(VUVUserSiteMarchandPrefs& r, const CPRecordCoder& code) {
    code.Texts(r.pimbrelWebSite, r.pimbrelKey);
}

KAMBRIO_RECORD_CODING(VUVUserSiteMarchandPrefs, VUVUserSiteMarchandPrefsFields)

// ---------------------------------------------------------------------------
// KMBM6boutiquePrefs

static void KMBM6boutiquePrefsFields(KMBM6boutiquePrefs& r, const CPRecordCoder& code) {
    code.Texts(r.login, r.password, r.folderName);
}

KAMBRIO_RECORD_CODING(KMBM6boutiquePrefs, KMBM6boutiquePrefsFields)
