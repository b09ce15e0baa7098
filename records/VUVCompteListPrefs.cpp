#include "records/VUVCompteListPrefs.h"

#include "core/CPString.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr short kComptaDefaultsList = 421;
constexpr short kBankSiteIndex = 22;

// paramsNbr comes from the file: never let it take the conversions past the
// five parameters that the record holds.
int ParamsInUse(int16_t paramsNbr) {
    return std::clamp<int>(paramsNbr, 0, VUVComptePointagePrefs::kMaxParams);
}

} // namespace

// ---------------------------------------------------------------------------
// VUVCompteListPrefs

void VUVCompteListPrefs::ByteSwap() {
    soldesMode = CPByteSwap(soldesMode);
    printFont = CPByteSwap(printFont);
    printSize = CPByteSwap(printSize);
    pointageDate = CPByteSwap(pointageDate);
}

void VUVCompteListPrefs::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(pointageReleve, sizeof(pointageReleve), encoding);
    CPRecordEncodeText(remiseInfos.no, sizeof(remiseInfos.no), encoding);
    pointageDate = CPEncodeDate(pointageDate, encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void VUVCompteListPrefs::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    CPRecordDecodeText(pointageReleve, sizeof(pointageReleve), encoding);
    CPRecordDecodeText(remiseInfos.no, sizeof(remiseInfos.no), encoding);
    pointageDate = CPDecodeDate(pointageDate, encoding);
}

// ---------------------------------------------------------------------------
// VUVCompteInternetPrefs

void VUVCompteInternetPrefs::ByteSwap() {
    solde = CPByteSwap(solde);
    date = CPByteSwap(date);
    encoursMode = CPByteSwap(encoursMode);
    importDate = CPByteSwap(importDate);
    scriptAliasId = CPByteSwap(scriptAliasId);
    dividerPos = CPByteSwap(dividerPos);
}

static void VUVCompteInternetPrefsFields(VUVCompteInternetPrefs& r, const CPRecordCoder& code) {
    r.date = code.Date(r.date);
    r.importDate = code.Date(r.importDate);
}

KAMBRIO_RECORD_CODING(VUVCompteInternetPrefs, VUVCompteInternetPrefsFields)

// ---------------------------------------------------------------------------
// VUVCompteEcheancierPrefs

void VUVCompteEcheancierPrefs::ByteSwap() {
    seuilOpPositif = CPByteSwap(seuilOpPositif);
    seuilOpNegatif = CPByteSwap(seuilOpNegatif);
    seuilSoldePositif = CPByteSwap(seuilSoldePositif);
    seuilSoldeNegatif = CPByteSwap(seuilSoldeNegatif);
}

// ---------------------------------------------------------------------------
// VUVComptePalmPrefs

void VUVComptePalmPrefs::ByteSwap() {
    linkID = CPByteSwap(linkID);
    lastUpdate = CPByteSwap(lastUpdate);
}

static void VUVComptePalmPrefsFields(VUVComptePalmPrefs& r, const CPRecordCoder& code) {
    code.Texts(r.userName);
    r.lastUpdate = code.Date(r.lastUpdate);
}

KAMBRIO_RECORD_CODING(VUVComptePalmPrefs, VUVComptePalmPrefsFields)

// ---------------------------------------------------------------------------
// VUVComptePointagePrefs

VUVComptePointagePrefs::VUVComptePointagePrefs() {
    const CPString site(kComptaDefaultsList, kBankSiteIndex);
    std::memcpy(url, static_cast<const unsigned char*>(site), size_t(site.GetLength()) + 1);
}

void VUVComptePointagePrefs::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(url, sizeof(url), encoding);
    CPRecordEncodeText(script, sizeof(script), encoding);
    for (int i = 0, n = ParamsInUse(paramsNbr); i < n; ++i)
        CPRecordEncodeText(params[i], sizeof(params[i]), encoding);
    CPRecordEncodeText(login, sizeof(login), encoding);
    CPRecordEncodeText(password, sizeof(password), encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void VUVComptePointagePrefs::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    CPRecordDecodeText(url, sizeof(url), encoding);
    CPRecordDecodeText(script, sizeof(script), encoding);
    for (int i = 0, n = ParamsInUse(paramsNbr); i < n; ++i)
        CPRecordDecodeText(params[i], sizeof(params[i]), encoding);
    CPRecordDecodeText(login, sizeof(login), encoding);
    CPRecordDecodeText(password, sizeof(password), encoding);
}
