#include "group/VUVUserLedgerMakers.h"

#include "account/VUVDocumentHooks.h"
#include "group/VUVUserPreferences.h"

namespace {
CPPrintable* MakeLedger(VUVUserLedgerKind kind, VUVUserPreferences& group, const VUVExportComptableInfos& settings,
                        CPPrintFormat& format) {
    VUVUserLedgerMaker maker = gDocumentHooks.userLedgers[size_t(kind)];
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
