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

static void ModeFields(Mode& r, const CPRecordCoder& code) {
    code.Texts(r.noCarte, r.titulaireCarte, r.noAppelCarte);
    r.expirationCarte = code.Date(r.expirationCarte);
}

KAMBRIO_RECORD_CODING(Mode, ModeFields)

// ---------------------------------------------------------------------------
// Chequier

void Chequier::ByteSwap() {
    first = CPByteSwap(first);
    number = CPByteSwap(number);
    next = CPByteSwap(next);
}

static void ChequierFields(Chequier& r, const CPRecordCoder& code) {
    code.Texts(r.prefix);
}

KAMBRIO_RECORD_CODING(Chequier, ChequierFields)
