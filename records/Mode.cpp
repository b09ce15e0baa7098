#include "records/Mode.h"

namespace {

// Both rules share the two 16-bit slots, whichever of them is in force.
void SwapModeTypeInfo(ModeTypeInfo& info) {
    info.Types.Differed.MonthDay = CPByteSwap(info.Types.Differed.MonthDay);
    info.Types.Differed.StopDay = CPByteSwap(info.Types.Differed.StopDay);
}

} // namespace

// ---------------------------------------------------------------------------
// Mode

void Mode::ByteSwap() {
    chequierID = CPByteSwap(chequierID);
    virementID = CPByteSwap(virementID);
    colorID = CPByteSwap(colorID);
    SwapModeTypeInfo(debitModeType);
    SwapModeTypeInfo(creditModeType);
    expirationCarte = CPByteSwap(expirationCarte);
}

void Mode::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(noCarte, sizeof(noCarte), encoding);
    CPRecordEncodeText(titulaireCarte, sizeof(titulaireCarte), encoding);
    CPRecordEncodeText(noAppelCarte, sizeof(noAppelCarte), encoding);
    expirationCarte = CPEncodeDate(expirationCarte, encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void Mode::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    CPRecordDecodeText(noCarte, sizeof(noCarte), encoding);
    CPRecordDecodeText(titulaireCarte, sizeof(titulaireCarte), encoding);
    CPRecordDecodeText(noAppelCarte, sizeof(noAppelCarte), encoding);
    expirationCarte = CPDecodeDate(expirationCarte, encoding);
}

// ---------------------------------------------------------------------------
// Chequier

void Chequier::ByteSwap() {
    first = CPByteSwap(first);
    number = CPByteSwap(number);
    next = CPByteSwap(next);
}

void Chequier::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(prefix, sizeof(prefix), encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void Chequier::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    CPRecordDecodeText(prefix, sizeof(prefix), encoding);
}
