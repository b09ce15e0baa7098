#include "group/VUVUserLedgerMakers.h"

#include "group/VUVUserPreferences.h"

namespace {
// Filled at start-up, before any group opens.
VUVUserLedgerMaker gMakers[3] = {};
} // namespace

void VUVSetUserLedgerMaker(VUVUserLedgerKind kind, VUVUserLedgerMaker maker) { gMakers[size_t(kind)] = maker; }

VUVUserLedgerMaker VUVGetUserLedgerMaker(VUVUserLedgerKind kind) { return gMakers[size_t(kind)]; }

namespace {
CPPrintable* MakeLedger(VUVUserLedgerKind kind, VUVUserPreferences& group, const VUVExportComptableInfos& settings,
                        CPPrintFormat& format) {
    VUVUserLedgerMaker maker = VUVGetUserLedgerMaker(kind);
    return maker ? maker(group, settings, format) : nullptr;
}
} // namespace

CPPrintable* VUVUserPreferences::MakeBalance(const VUVExportComptableInfos& settings, CPPrintFormat& format) {
    return MakeLedger(VUVUserLedgerKind::kBalance, *this, settings, format);
}

CPPrintable* VUVUserPreferences::MakeGrandLivre(const VUVExportComptableInfos& settings, CPPrintFormat& format) {
    return MakeLedger(VUVUserLedgerKind::kGrandLivre, *this, settings, format);
}

CPPrintable* VUVUserPreferences::MakeJournaux(const VUVExportComptableInfos& settings, CPPrintFormat& format) {
    return MakeLedger(VUVUserLedgerKind::kJournaux, *this, settings, format);
}
