#include "records/VUVCompteBilanPrefs.h"

namespace {

// Each record's ByteSwap covers its own numbers; the period's dates are converted
// here, before the swap on the way out and after it on the way in.
template <class T> void EncodeWithPeriod(T& r, const CPDataEncoding& encoding) {
    r.period.EncodeDates(encoding);
    if (CPNeedByteSwapping(encoding)) r.ByteSwap();
}

template <class T> void DecodeWithPeriod(T& r, const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) r.ByteSwap();
    r.period.DecodeDates(encoding);
}

} // namespace

void VUVCompteBilanPrefs::ByteSwap() {
    displayMode = CPByteSwap(displayMode);
    period.ByteSwap();
}
void VUVCompteBilanPrefs::Encode(const CPDataEncoding& encoding) {
    EncodeWithPeriod(*this, encoding);
}
void VUVCompteBilanPrefs::Decode(const CPDataEncoding& encoding) {
    DecodeWithPeriod(*this, encoding);
}

void VUVCompteAffectationsPrefs::ByteSwap() {
    displayMode = CPByteSwap(displayMode);
    period.ByteSwap();
}
void VUVCompteAffectationsPrefs::Encode(const CPDataEncoding& encoding) {
    EncodeWithPeriod(*this, encoding);
}
void VUVCompteAffectationsPrefs::Decode(const CPDataEncoding& encoding) {
    DecodeWithPeriod(*this, encoding);
}

void VUVCompteBilanCroisePrefs::ByteSwap() {
    displayMode = CPByteSwap(displayMode);
    period.ByteSwap();
}
void VUVCompteBilanCroisePrefs::Encode(const CPDataEncoding& encoding) {
    EncodeWithPeriod(*this, encoding);
}
void VUVCompteBilanCroisePrefs::Decode(const CPDataEncoding& encoding) {
    DecodeWithPeriod(*this, encoding);
}

void VUVCompteFiltresPrefs::ByteSwap() {
    displayMode = CPByteSwap(displayMode);
    period.ByteSwap();
    setID = CPByteSwap(setID);
}
void VUVCompteFiltresPrefs::Encode(const CPDataEncoding& encoding) {
    EncodeWithPeriod(*this, encoding);
}
void VUVCompteFiltresPrefs::Decode(const CPDataEncoding& encoding) {
    DecodeWithPeriod(*this, encoding);
}

void VUVCompteTitresPrefs::ByteSwap() {
    autoFileRefID = CPByteSwap(autoFileRefID);
    period.ByteSwap();
}
void VUVCompteTitresPrefs::Encode(const CPDataEncoding& encoding) {
    EncodeWithPeriod(*this, encoding);
}
void VUVCompteTitresPrefs::Decode(const CPDataEncoding& encoding) {
    DecodeWithPeriod(*this, encoding);
}

void VUVCompteTresorPrefs::ByteSwap() {
    horizZoom = CPByteSwap(horizZoom);
    vertZoom = CPByteSwap(vertZoom);
    period.ByteSwap();
    simuOffset = CPByteSwap(simuOffset);
    simuDate = CPByteSwap(simuDate);
}

void VUVCompteTresorPrefs::Encode(const CPDataEncoding& encoding) {
    simuDate = CPEncodeDate(simuDate, encoding);
    EncodeWithPeriod(*this, encoding);
}

void VUVCompteTresorPrefs::Decode(const CPDataEncoding& encoding) {
    DecodeWithPeriod(*this, encoding);
    simuDate = CPDecodeDate(simuDate, encoding);
}
